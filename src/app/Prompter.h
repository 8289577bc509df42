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
struct RangeEditorData;   // app/RangeEditor.h
struct OptionsData;       // app/Options.h
struct AboutData;         // app/About.h
// Match Details, Re-Order Stages, Find Props, Move Props:
struct MatchDetailsData;  // app/MatchCommands.h
struct ReorderStagesData; // app/MatchCommands.h
struct FindPropsData;     // app/PropFinder.h
struct MovePropsData;     // app/MoveProps.h

// Every dialog call hands the dialog its data struct, which the dialog loads on opening and stores
// into on OK; it returns whether the user accepted (true for dialogs that have only OK). The report
// commands' dialogs are reports/ReportPrompter.h's, beside the structs they take.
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
    // A closing question about unsaved work: Save, Discard or Cancel (also a closed box).
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer SaveDiscardCancel(const std::string& text) {
        return OkCancel(text) ? SaveAnswer::Discard : SaveAnswer::Cancel;
    }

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

    // ---- Range Editor, Options and About ----
    // "Range Editor" over the working copy; its Save button runs data.Save, and a true answer means
    // a Save succeeded and closed it (false: Cancel).
    virtual bool EditRanges(RangeEditorData& data) {
        (void)data;
        return false;
    }
    // "Options": true on "Save", with the controls' values in data; the dialog closes on Save only
    // once CheckOptions passes.
    virtual bool EditOptions(OptionsData& data) {
        (void)data;
        return false;
    }
    // "About": only OK.
    virtual void ShowAbout(const AboutData& data) { (void)data; }
    // ---- Match Details, Re-Order Stages, Find Props, Move Props (Setup and Tools menus) ----
    // Without a window these answer Cancel.
    // "Match Details": on "Save" the texts and the assumption box's lines as edited are in data.
    virtual bool MatchDetails(MatchDetailsData& data) {
        (void)data;
        return false;
    }
    // "Re-Order Stages": on OK data.Order holds the stages in their new order.
    virtual bool ReorderStages(ReorderStagesData& data) {
        (void)data;
        return false;
    }
    // "FindProp": shows data.Tree and runs its Select and CheckOffRange while open; true once closed.
    virtual bool FindProps(FindPropsData& data) {
        (void)data;
        return false;
    }
    // "Move Props": on OK the offsets are in data.MoveX and data.MoveZ.
    virtual bool MoveProps(MovePropsData& data) {
        (void)data;
        return false;
    }
    // ---- A long write's progress bar ----
    // Shows caption with a bar at done of count, opening it at the first call; done == count
    // closes it. Without windows nothing is shown.
    virtual void Progress(const std::string& caption, int done, int count) {
        (void)caption, (void)done, (void)count;
    }
    // The same bar with a Cancel button: false once the user has pressed it. done == count closes
    // it. Without windows nothing is shown and nothing cancels.
    virtual bool CancellableProgress(const std::string& caption, int done, int count) {
        Progress(caption, done, count);
        return true;
    }
    // ---- TCheckStages, "Check Stages" (Tools menu) ----
    // Lists data.Findings per stage and runs data.Select on a double click while open; true once
    // closed. The struct is app/StageChecks.h's, declared by its use here.
    virtual bool CheckStages(struct CheckStagesData& data) {
        (void)data;
        return false;
    }
    // ---- "Shooter's Views" (Tools menu) ----
    // The strip of data.Pictures, running data.Show on a double click while open; true once
    // closed. The struct is reports/FlyThroughCommands.h's.
    virtual bool ShooterViews(struct ShooterViewsData& data) {
        (void)data;
        return false;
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

    // --- Reports (booklet dialogs) ---
    // The hourglass while a booklet is written.
    virtual void ShowBusy(bool busy) { (void)busy; }
    // The plan view shows the current stage's whole range (a stage opened or switched to).
    virtual void FitPlanView() {}
};

} // namespace mervanto
