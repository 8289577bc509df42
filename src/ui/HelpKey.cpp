// The help window belongs to the main window; a modal dialog borrows it, because Qt lets input
// reach only the modal window and the windows it owns.
#include "ui/HelpKey.h"

#include "ui/HelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QShortcut>

namespace mervanto {

namespace {

THelpWindow* ProgramHelp() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<THelpWindow*>(w)) return help;
    return nullptr;
}

void ShowHelpOver(QDialog& dialog, int topic) {
    THelpWindow* help = ProgramHelp();
    if (!help) return;
    if (help->parentWidget() != &dialog) {
        const QPointer<QWidget> home = help->parentWidget();
        const QRect place = help->geometry();
        help->setParent(&dialog, Qt::Window);
        help->setGeometry(place);
        QObject::connect(
            &dialog, &QDialog::finished, help,
            [help, home] {
                const bool shown = help->isVisible();
                const QRect at = help->geometry();
                help->setParent(home, Qt::Window);
                help->setGeometry(at);
                if (shown) help->show();
            },
            Qt::SingleShotConnection);
    }
    help->showTopic(topic);
}

} // namespace

void AddHelpKey(QDialog& dialog, int topic) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &dialog, [&dialog, topic] { ShowHelpOver(dialog, topic); });
}

} // namespace mervanto
