// How core commands talk to the user without opening windows: the window layer shows real
// message boxes and dialogs, tests script the answers.
#pragma once

#include <string>

namespace mervanto {

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void warning(const std::string& text) = 0;
    virtual void information(const std::string& text) = 0;
    virtual void error(const std::string& text) = 0;
    // true for OK, false for Cancel or a closed box.
    virtual bool okCancel(const std::string& text) = 0;
    // true for Yes.
    virtual bool yesNo(const std::string& text) = 0;
};

// Refreshes the windows after a command; does nothing when there are none.
class Views {
public:
    virtual ~Views() = default;
    virtual void repaintRealView() {}
    virtual void repaintPlanView() {}
    virtual void syncToolbars() {}
    virtual void refreshMainWindow() {}
};

} // namespace mervanto
