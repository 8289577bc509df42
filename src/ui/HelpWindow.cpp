// One help window for the whole program; windows reach it through ShowHelp with their topic number.
// Links between pages stay inside the browser, links to the web open nowhere.
#include "ui/HelpWindow.h"

#include "app/Startup.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace mervanto {

namespace {
THelpWindow* g_help = nullptr;
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName("Help");
    setWindowTitle("Mervanto Help");
    resize(460, 520);
    browser_->setObjectName("HelpBrowser");
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    g_help = this;
}

THelpWindow::~THelpWindow() {
    if (g_help == this) g_help = nullptr;
}

void THelpWindow::ShowTopic(int topic) {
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

void ShowHelp(int topic) {
    if (g_help) g_help->ShowTopic(topic);
}

} // namespace mervanto
