// The range editor's work on the library's working copy: picking, renaming, adding, deleting and
// simple ranges, the boxes' texts in the user's units, and the checked Save that the stages follow.
#pragma once

#include "persist/RangeLibrary.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mervanto {

class Prompter;
struct Workspace;

// The editor's boxes, in their tab order.
enum class RangeBox {
    FrontWidth,
    BackLeftX,
    BackLeftY,
    BackWidth,
    BackRightY,
    LeftHeight,
    LeftAngle,
    BackHeight,
    BackAngle,
    RightHeight,
    RightAngle,
};
inline constexpr int kRangeBoxes = 11;
inline constexpr int kRangeNameBox = kRangeBoxes; // the name combo, as a place to put the focus
bool IsAngleBox(RangeBox box);
float& RangeField(Range& range, RangeBox box);

enum class RangeFlag { LeftDelicate, BackDelicate, RightDelicate, ShowWalls };
std::uint8_t& RangeFlagField(Range& range, RangeFlag flag);

inline constexpr const char* kSimpleRangeName = "Your Range Name";

// The "Range Editor" dialog's data: the working copy it edits and the slot its boxes show.
struct RangeEditorData {
    std::array<Range, kRangeSlots> Working{};
    int TakenOver = 0; // ranges copied from the main table when the dialog opened
    int Current = 0;   // the working-copy slot the boxes show
    bool Imperial = false;
    char Separator = '.'; // the user's decimal separator, for every box
    std::string InstallDirectory;
    Prompter* Messages = nullptr; // warnings and errors of the dialog's buttons
    // The "Save" button: checks and writes; false keeps the dialog open with Focus on the box
    // (kRangeNameBox for the name, -1 for none) that needs correcting.
    std::function<bool(RangeEditorData&)> Save;
    int Focus = -1;

    Range& CurrentRange() { return Working[Current]; }
    const Range& CurrentRange() const { return Working[Current]; }
};

// Names of the in-use slots in slot order, as the name combo lists them.
std::vector<std::string> RangeEditorNames(const RangeEditorData& data);
// First in-use slot with exactly this name, or -1.
int WorkingRangeNamed(const RangeEditorData& data, const std::string& name);

// The current range's value as its box shows it: lengths in the user's units, angles whole degrees.
std::string RangeBoxText(const RangeEditorData& data, RangeBox box);
// Text the user typed into a box, read with the user's separator into the current range. Empty text
// changes nothing. Throws ConversionError for text that is not a number.
void EnterRangeBox(RangeEditorData& data, RangeBox box, const std::string& text);
void SetRangeFlag(RangeEditorData& data, RangeFlag flag, bool on);

// Why a name cannot be a range's name ("" when it can): empty, a comma or a line break, or another
// in-use slot than exceptSlot has it.
std::string RangeNameProblem(const RangeEditorData& data, const std::string& name, int exceptSlot);

// Picks the range of that name; false when no range has it.
bool PickRange(RangeEditorData& data, const std::string& name);
// The name box's text once the user is done with it (Enter, leaving it, Save): picks the range of
// that name, else renames the current range. False, after a warning, for a name that cannot be one.
bool CommitRangeName(RangeEditorData& data, Prompter& prompter, const std::string& text);
// "Add": a copy of the current range under the name box's name in the lowest free slot, which becomes
// the current range.
bool AddRange(RangeEditorData& data, Prompter& prompter, const std::string& name);
// "Delete": frees the first range of that name; the highest range left becomes the current one.
bool DeleteRange(RangeEditorData& data, const std::string& name);
// "Make Simple": a rectangle of the typed width and length with upright walls 0 high, named
// kSimpleRangeName, in the lowest free slot. Nothing changes when a size does not convert.
bool MakeSimpleRange(RangeEditorData& data, Prompter& prompter, const std::string& widthText,
                     const std::string& lengthText);

// The first range that cannot be saved: a bad or repeated name, a width or side that is not above 0,
// a negative height, or a wall angle outside 30 (inclusive) to 180.
struct RangeProblem {
    int Slot = -1;
    int Box = -1; // a RangeBox, or kRangeNameBox
    std::string Message;
};
std::optional<RangeProblem> CheckRanges(const RangeEditorData& data);

// The dialog's data as the "Ranges" menu item opens it, its Save doing SaveRanges.
RangeEditorData OpenRangeEditor(Workspace& ws, Prompter& prompter);
// The Save button: checks every range, writes "Ranges.dat" and the main table, and moves every
// stage to its range's new slot and name. False, after a warning, when something stopped it.
bool SaveRanges(Workspace& ws, Prompter& prompter, RangeEditorData& data);
// The "Ranges" menu item.
void EditRanges(Workspace& ws, Prompter& prompter);

} // namespace mervanto
