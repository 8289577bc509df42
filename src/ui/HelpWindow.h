// The help window: a small browser over the HTML help pages in the install folder, opened at a
// window's topic number by the help key or at the contents by the "Help" menu item.
#pragma once

#include <QWidget>
#include <string>

class QTextBrowser;

namespace mervanto {

// THelpWindow: the program's one help window.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);
    void setInstallDirectory(const std::string& folder) { installDirectory_ = folder; }
    // Shows the topic's page, or a short note when the page is missing.
    void showTopic(int topic);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
    std::string installDirectory_;
};

} // namespace mervanto
