// Undo and redo of every change to the match: a shadow of the match as the last step left it, and
// a ring of steps, each keeping the other side of what one command changed.
#pragma once

#include "model/Model.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace mervanto {

struct Workspace;

// The ring keeps at most this many steps and this many bytes of copies; the oldest go first. One
// step that changes a whole stage of 256 props holds about 72 kB, so over 400 such steps fit.
inline constexpr int kHistorySteps = 256;
inline constexpr std::size_t kHistoryBytes = std::size_t{32} << 20;

struct PropChange {
    int Slot = 0;
    Prop Value;
};

// One stage slot a step touched: its header and selection, the props that differ and, when the
// slot took another stage (re-ordered, new, cleared), its cameras.
struct StageChange {
    int Stage = 0;
    StageHeader Header;
    std::uint8_t SelectionActive = 0;
    bool HasView = false;
    ViewPoint View;
    std::vector<PropChange> Props;
};

struct HistoryStep {
    std::string Caption; // "Delete", "Move", ...
    std::int64_t Serial = 0;
    std::int32_t CurrentStage = 0;
    std::uint8_t StageReady = 0;
    bool HasTexts = false;
    MatchTexts Texts;
    std::vector<StageChange> Stages;
    // What changed, by stage, slot and kind of field; typed edits of the same fields merge.
    std::vector<std::uint64_t> Key;
    bool Mergeable = false;
    std::size_t Bytes = 0;
};

struct History {
    bool Started = false;
    // Set before the workspace is reset, where nothing is ever undone (the headless tool): no copy
    // of the match is made and no step is recorded.
    bool Off = false;
    // The match as the last recorded step left it (cameras and editing state aside); made when the
    // history starts, as it is as large as the match.
    std::unique_ptr<Match> Shadow;
    std::deque<HistoryStep> Done;
    std::deque<HistoryStep> Undone;
    std::size_t Bytes = 0;
    std::int64_t NextSerial = 1;
    std::int64_t BaseSerial = 0;   // the position below the oldest step kept
    std::int64_t SavedSerial = -1; // the position the files hold, -1 when none does
    // A new step merges into the last one only while this is false: a press, a focus change or an
    // undo ends an edit.
    bool Sealed = true;
    int Busy = 0;             // commands running; steps are recorded when the outermost ends
    bool LastChanged = false; // the last record found a change
    bool SavePending = false; // the files hold the match as the running command leaves it
    std::uint8_t Shown = 0;   // the windows the running step has changed (ShowFlag bits)
};

// The windows that show the match: what a command step changed is shown once when it ends, in
// this order.
enum ShowFlag : std::uint8_t {
    kShowMainWindow = 1,   // the boxes, copied from the core's panel
    kShowStageDetails = 2, // the current stage's texts
    kShowRealView = 4,
    kShowPlanView = 8,
    kShowViews = kShowRealView | kShowPlanView,
    kShowAll = 15,
};

// For what the history cannot see (ranges, settings, the core's panel): the windows are to show it
// when the running command step ends, or now when none runs. The match's own changes need no call.
void ShowLater(Workspace& ws, std::uint8_t windows);

// A fresh history over the match as it is (start-up, a file opened, a new match).
void StartHistory(Workspace& ws);
// The files now hold the match as the running command leaves it (a save, an open, a new or closed
// match): the changed mark goes once the step is recorded.
void MarkSaved(Workspace& ws);
// Whether closing now would lose work: content changed since the last save or open. Walking
// around and selecting are no change.
bool HasUnsavedChanges(const Workspace& ws);
// The match holds work no file has (a recovery copy taken back): the mark stays until a save.
void MarkUnsaved(Workspace& ws);
// Where the history stands: changes with every step recorded, undone or redone.
std::int64_t HistoryPosition(const History& history);
// Records what changed since the last step as one step (selection changes alone are no step).
// Returns whether a step was recorded or merged.
bool RecordStep(Workspace& ws);
// The next step, however like the last, starts an edit of its own.
void SealHistory(History& history);
// Undo and Redo of the last step; false when there is none.
bool UndoStep(Workspace& ws);
bool RedoStep(Workspace& ws);

// "Undo Delete", or "Undo" when there is nothing to undo.
std::string UndoCaption(const History& history);
std::string RedoCaption(const History& history);
bool CanUndo(const History& history);
bool CanRedo(const History& history);

// One command, one step: recorded when the outermost scope ends, whatever the command did, and
// then shown: the main window always, the views and the stage details as the step's changes ask.
class CommandStep {
public:
    explicit CommandStep(Workspace& ws);
    ~CommandStep();
    CommandStep(const CommandStep&) = delete;
    CommandStep& operator=(const CommandStep&) = delete;

private:
    Workspace& target_;
};

} // namespace mervanto
