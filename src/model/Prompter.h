// How core commands talk to the user without opening windows: the window layer shows real
// message boxes and dialogs, tests script the answers.
#pragma once

#include <string>
#include <vector>

namespace mervanto {

// The three texts the "Choose Range" dialog edits; they reach the stage only when it closes.
struct RangeChoice {
    std::string StageName;
    std::string StageNumber;
    std::string RangeName;
};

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

    // --- Dialogs of the stage and match commands (main window) ---
    // "Choose Range": the user edits the pending texts, picking the range from rangeNames.
    // The dialog has only OK, so it always returns with the texts as left.
    virtual void chooseRange(RangeChoice& pending, const std::vector<std::string>& rangeNames) {
        (void)pending;
        (void)rangeNames;
    }
    // "Enter Match Name": the name as typed, starting from current.
    virtual std::string enterMatchName(const std::string& current) { return current; }
};

// Refreshes the windows after a command; does nothing when there are none.
class Views {
public:
    virtual ~Views() = default;
    virtual void repaintRealView() {}
    virtual void repaintPlanView() {}
    virtual void syncToolbars() {}
    virtual void refreshMainWindow() {}

    // --- Main window commands ---
    virtual void repaintStageDetails() {}
    virtual void showStageDetails(bool visible) { (void)visible; }
    // The 3D view applies the current stage's lighting switch (and resets its tilt).
    virtual void applyLighting() {}
    virtual void beep() {}
    // Lets pending window messages through before a long repaint.
    virtual void processPendingEvents() {}
};

} // namespace mervanto
