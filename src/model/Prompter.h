// How core commands talk to the user without opening windows: the window layer shows real
// message boxes and dialogs, tests script the answers.
#pragma once

#include "model/Limits.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mervanto {

struct Stage;
struct RangeLibrary;

// ---- File commands: what the stage and match file dialogs exchange with the core ----

// One open or save dialog as the file commands describe it; the window layer maps it onto its
// file dialog.
struct FileDialogRequest {
    std::string Title;            // empty: the platform's own caption
    std::string Filter;           // caption|pattern pairs: "Stage Files (*.mvs)|*.mvs"
    std::string DefaultExtension; // "mvs": added to a typed name that has none
    std::string InitialFolder;
    std::string ProposedName;
    bool ConfirmOverwrite = false; // ask before replacing an existing file
    // Fills the preview panel for the selected path; empty: the dialog has no preview panel.
    std::function<std::string(const std::string& path)> Preview;
};

// What "Use Range" of the "Assign Range" dialog hands back. The dialog only chooses; the caller
// moves the props by the offsets and gives the stage the range.
struct RangeAssignment {
    int ChosenRange = 0; // main-table slot
    float MoveX = 0;     // cm across
    float MoveZ = 0;     // cm downrange
};

// The stage names of a match file with their tick boxes, for the Open Match picker.
struct StagePickerList {
    std::array<std::string, kStageSlots> Names{};
    std::array<std::uint8_t, kStageSlots> Ticked{};
    std::int32_t Count = 0;
};

// The three texts the "Choose Range" dialog edits; they reach the stage only when it closes.
struct RangeChoice {
    std::string StageName;
    std::string StageNumber;
    std::string RangeName;
};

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
    // The save dialog; the chosen path, or nullopt on Cancel.
    virtual std::optional<std::string> FileToSave(const FileDialogRequest& request) = 0;
    // The open dialog with its preview panel; the chosen path, or nullopt on Cancel.
    virtual std::optional<std::string> FileToOpen(const FileDialogRequest& request) = 0;
    // "Assign Range" for the stage being read, whose range the library does not hold; the choice
    // on "Use Range", nullopt on Cancel or the close box. Only called with a non-empty library.
    virtual std::optional<RangeAssignment> AssignRange(const Stage& stage, const RangeLibrary& ranges) = 0;
    // The Open Match picker, every box ticked on entry; true on OK with the boxes' states in
    // list.Ticked, false on Cancel (list.Ticked is then unspecified).
    virtual bool PickStages(StagePickerList& list) = 0;

    // --- Dialogs of the stage and match commands (main window) ---
    // "Choose Range": the user edits the pending texts, picking the range from rangeNames.
    // The dialog has only OK, so it always returns with the texts as left.
    virtual void ChooseRange(RangeChoice& pending, const std::vector<std::string>& rangeNames) {
        (void)pending;
        (void)rangeNames;
    }
    // "Enter Match Name": the name as typed, starting from current.
    virtual std::string EnterMatchName(const std::string& current) { return current; }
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
};

} // namespace mervanto
