// One help window for the whole program, owned by the main window, which opens it at the topic of
// the window that has the help key. Links between pages stay inside the browser, links to the web
// open nowhere.
#include "ui/HelpWindow.h"

#include "app/Startup.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace mervanto {

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName("Help");
    setWindowTitle("Mervanto Help");
    resize(460, 520);
    browser_->setObjectName("HelpBrowser");
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

void THelpWindow::showTopic(int topic) {
    const QString path = QString::fromStdString(HelpPagePath(installDirectory_, topic));
    if (QFileInfo::exists(path)) {
        browser_->setSource(QUrl::fromLocalFile(path));
    } else {
        browser_->setHtml("<h2>Help not found</h2><p>The help page <tt>" + path.toHtmlEscaped() +
                          "</tt> is missing. Check the install folder in Setup, Options.</p>");
    }
    show();
    raise();
    activateWindow();
}

} // namespace mervanto
