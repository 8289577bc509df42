// A help window parented to the dialog stays usable while the dialog is modal.
#include "ui/HelpKey.h"

#include "ui/HelpWindow.h"

#include <QShortcut>
#include <QWidget>

namespace mervanto {

void AddHelpKey(QWidget& window, const std::string& installDirectory, int topic) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &window, [&window, installDirectory, topic] {
        auto* help = window.findChild<THelpWindow*>();
        if (!help) help = new THelpWindow(&window);
        help->SetInstallDirectory(installDirectory);
        help->ShowTopic(topic);
    });
}

} // namespace mervanto
