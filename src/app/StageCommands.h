// The stage and match commands of the main window: switching stages, New and Clear Stage, New and
// Close Match, Renumber Targets, the manual round count and the "Choose Range" choice they share.
#pragma once

#include "app/Workspace.h"

#include <string>
#include <vector>

namespace mervanto {

class Prompter;

// The "Choose Range" dialog's data: the three texts it edits, which reach the stage only when it
// closes, and the library's range names it offers.
struct RangeChoice {
    std::string StageName;
    std::string StageNumber;
    std::string RangeName;
    std::vector<std::string> RangeNames{}; // offered in slot order
};

// The "Enter Match Name" dialog's data: the name it shows and hands back as typed.
struct MatchNameData {
    std::string Name;
};

// The names the stage box lists: every stage slot in use, in slot order.
std::vector<std::string> StageNames(const Workspace& ws);
// The slots of those stages, line for line: the box works by line, since two stages may share a name.
std::vector<int> StageSlots(const Workspace& ws);
// Makes the stage in slot the current stage; false when the slot is not in use.
bool SwitchToStage(Workspace& ws, int slot);
// Makes the first stage in use named text the current stage; false when none is.
bool SwitchStage(Workspace& ws, const std::string& text);
// The stage box's text confirmed with Enter, trimmed: another stage's name switches to that stage,
// a name no stage has renames the current one; an empty text is refused and the name shown again.
void StageNameEntered(Workspace& ws, Prompter& prompter, const std::string& text);
// The first stage in use named name other than slot except, or -1.
int StageNamed(const Workspace& ws, const std::string& name, int except = -1);

// "Choose Range" for the current stage: the pending texts start from the stage, the dialog edits them,
// and OK applies them; Cancel changes nothing. Returns whether OK was pressed.
bool ChooseRange(Workspace& ws, Prompter& prompter);
// The dialog's OK: takes the range when the text names one, then the name and number.
void ApplyRangeChoice(Workspace& ws, Prompter& prompter, const RangeChoice& choice);
// The library's range names in slot order.
std::vector<std::string> RangeNames(const RangeLibrary& library);

void NewStage(Workspace& ws, Prompter& prompter);
void ClearStage(Workspace& ws, Prompter& prompter);
void NewMatch(Workspace& ws, Prompter& prompter);
void CloseMatch(Workspace& ws, Prompter& prompter);
void RenumberTargets(Workspace& ws);

// StageRoundManual checked or unchecked.
void SetRoundManual(Workspace& ws, bool manual);
// A keystroke in StageRoundEdit: the text is held until the box is left or Enter is pressed.
void StageRoundTextChanged(Workspace& ws, const std::string& text);
// StageRoundEdit left or Enter pressed: a manual count takes a whole number; any other text brings
// the conversion message and the box shows the count it had.
void StageRoundEntered(Workspace& ws, Prompter& prompter);

// The "Stage Details" menu item and button: the window shown or hidden.
void ToggleStageDetails(Workspace& ws);
// The stage details window closed by its close box.
void StageDetailsClosed(Workspace& ws);

// Stage Details edits only while the current slot holds a stage; each one that changes the stage
// marks the match changed.
bool StageDetailsEnabled(const Workspace& ws);
// Stage Details edits: the range box takes a text only when it names a library range.
bool SetStageRange(Workspace& ws, const std::string& rangeName);

// Stage Details edits of the current stage; each one lands at once, there is no OK.
enum class StageDetailText { DesignersName, StageNumber, Instructions, StartPosition };
void SetStageDetailText(Workspace& ws, StageDetailText field, const std::string& text);
// The course radio buttons' tags 0..3 and the scoring ones' 0..2.
void SetCourseType(Workspace& ws, int tag);
void SetScoringType(Workspace& ws, int tag);
// The scoring button shown for a stage: an unknown type shows as Comstock (0).
int ShownScoringType(const Stage& stage);

} // namespace mervanto
