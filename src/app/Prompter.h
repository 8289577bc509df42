// How core commands talk to the user without opening windows: the window layer shows real
// message boxes and dialogs, tests script the answers.
#pragma once

#include <string>

namespace mervanto {

struct AssignRangeData;   // persist/RangeAssignment.h
struct FileDialogRequest; // app/FileCommands.h
struct MatchNameData;     // app/StageCommands.h
struct RangeChoice;       // app/StageCommands.h
struct StagePickerList;   // persist/MatchFile.h

// Every dialog call hands the dialog its data struct, which the dialog loads on opening and stores
// into on OK; it returns whether the user accepted (true for dialogs that have only OK).
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void Warning(const std::string& text) = 0;
    virtual void Information(const std::string& text) = 0;
    virtual void Error(const std::string& text) = 0;
    // true for OK, false for Cancel or a closed box.
    virtual bool OkCancel(const std::string& text) = 0;
    // true for Yes.
    virtual bool YesNo(const std::string& text) = 0;

    // ---- File commands (stage and match files) ----
    // The open or save dialog the request describes; on OK the path is in request.ChosenPath.
    virtual bool ChooseFile(FileDialogRequest& request) = 0;
    // "Assign Range" for a stage being read whose range the library does not hold; on "Use Range"
    // the choice is in data.Choice. Only called with a non-empty library.
    virtual bool AssignRange(AssignRangeData& data) = 0;
    // The Open Match picker, every box ticked on entry; on OK the boxes' states are in list.Ticked
    // (on Cancel they are unspecified).
    virtual bool PickStages(StagePickerList& list) = 0;

    // ---- Dialogs of the stage and match commands (main window) ----
    // "Choose Range": the user edits the texts, picking the range from choice.RangeNames; false for
    // Cancel.
    virtual bool ChooseRange(RangeChoice& choice) {
        (void)choice;
        return true;
    }
    // "Enter Match Name": the name as typed, starting from data.Name; only OK.
    virtual bool EnterMatchName(MatchNameData& data) {
        (void)data;
        return true;
    }
};

// Refreshes the windows after a command; does nothing when there are none.
class Views {
public:
    virtual ~Views() = default;
    virtual void RepaintRealView() {}
    virtual void RepaintPlanView() {}
    virtual void SyncToolbars() {}
    virtual void RefreshMainWindow() {}

    // --- Main window commands ---
    virtual void RepaintStageDetails() {}
    virtual void ShowStageDetails(bool visible) { (void)visible; }
    // The 3D view applies the current stage's lighting switch (and resets its tilt).
    virtual void ApplyLighting() {}
    virtual void Beep() {}
    // Lets pending window messages through before a long repaint.
    virtual void ProcessPendingEvents() {}
    // The plan view shows the current stage's whole range (a stage opened or switched to).
    virtual void FitPlanView() {}
};

} // namespace mervanto
