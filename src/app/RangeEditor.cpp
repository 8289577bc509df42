// The range editor's rules over the working copy. Every box is read with the user's own decimal
// separator and only when the user typed into it, so a shown value never fails to read back.
#include "app/RangeEditor.h"
#include "app/History.h"

#include "app/Prompter.h"
#include "app/Workspace.h"
#include "model/Kit.h"
#include "model/Units.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {

// Edits a copy of the range library and writes it back on Save. OpenRangeEditor takes the copy;
// the box, flag and rename functions work on the slot in data.Current, which picking, adding and
// deleting move. SaveRanges checks the copy, notes which slot each stage follows, writes the
// library and only then moves the stages, because the packed slots differ from the old ones. The
// table here turns a RangeBox value into a field, so its order must match the enum's.
constexpr float Range::*kBoxFields[kRangeBoxes] = {
    &Range::FrontWidth, &Range::BackLeftX,   &Range::BackLeftY,  &Range::BackWidth,
    &Range::BackRightY, &Range::LeftHeight,  &Range::LeftAngle,  &Range::BackHeight,
    &Range::BackAngle,  &Range::RightHeight, &Range::RightAngle,
};

constexpr const char* kAngleFormat = "##0";

// What Save checks, in the order the user reads the picture.
struct SizeRule {
    RangeBox Box;
    const char* What;
    bool ZeroAllowed; // heights may be 0, widths and sides may not
};
// The first broken rule is the one reported, so this order decides which box gets the focus when
// several are wrong.
constexpr SizeRule kSizeRules[] = {
    {RangeBox::FrontWidth, "Front Width", false},       {RangeBox::BackWidth, "Back Width", false},
    {RangeBox::BackLeftY, "Left Side", false},          {RangeBox::BackRightY, "Right Side", false},
    {RangeBox::LeftHeight, "Left Wall height", true},   {RangeBox::BackHeight, "Back Wall height", true},
    {RangeBox::RightHeight, "Right Wall height", true},
};
struct AngleRule {
    RangeBox Box;
    const char* Wall;
};
constexpr AngleRule kAngleRules[] = {
    {RangeBox::LeftAngle, "Left"}, {RangeBox::BackAngle, "Back"}, {RangeBox::RightAngle, "Right"}};

constexpr float kMinAngle = 30;
constexpr float kMaxAngle = 180; // excluded: the wall geometry divides by its sine

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The lowest free slot, or -1 with the warning.
int FreeSlot(const RangeEditorData& data, Prompter& prompter) {
    for (int s = 0; s < kRangeSlots; ++s)
        if (!data.Working[s].InUse) return s;
    prompter.Warning("Too many Ranges in use, the limit is " + std::to_string(kRangeSlots));
    return -1;
}

constexpr const char* kNameExists =
    "A range with this range exists, change the name, or delete the other one first";

float ParseBox(const RangeEditorData& data, RangeBox box, const std::string& text) {
    // Neither parse function is given a separator, so the scope has to be set before they are
    // called.
    DecimalSeparatorScope user(data.Separator);
    const float value =
        IsAngleBox(box) ? static_cast<float>(ParseNumber(text)) : ParseLength(text, data.Imperial);
    // Infinity would otherwise pass the "more than 0" test in CheckRanges. Throwing
    // ConversionError gives callers a single exception for text that cannot be used.
    if (!std::isfinite(value)) throw ConversionError("'" + text + "' is not a valid floating point value");
    return value;
}

float ParseSize(const RangeEditorData& data, const std::string& text) {
    // FrontWidth stands for any length box here; it only steers ParseBox to ParseLength and the
    // user's unit.
    return ParseBox(data, RangeBox::FrontWidth, text);
}

} // namespace

bool IsAngleBox(RangeBox box) {
    return box == RangeBox::LeftAngle || box == RangeBox::BackAngle || box == RangeBox::RightAngle;
}

float& RangeField(Range& range, RangeBox box) {
    // The enum value indexes the table without a check, so a caller starting from a plain number
    // must test it against kRangeBoxes first, as SaveRanges does.
    return range.*kBoxFields[static_cast<int>(box)];
}

std::uint8_t& RangeFlagField(Range& range, RangeFlag flag) {
    switch (flag) {
    case RangeFlag::LeftDelicate:
        return range.LeftDelicate;
    case RangeFlag::BackDelicate:
        return range.BackDelicate;
    case RangeFlag::RightDelicate:
        return range.RightDelicate;
    case RangeFlag::ShowWalls:
        break;
    }
    return range.ShowWalls;
}

std::vector<std::string> RangeEditorNames(const RangeEditorData& data) {
    std::vector<std::string> names;
    for (const Range& r : data.Working)
        if (r.InUse) names.push_back(r.Name);
    return names;
}

int WorkingRangeNamed(const RangeEditorData& data, const std::string& name) {
    for (int s = 0; s < kRangeSlots; ++s)
        if (data.Working[s].InUse && data.Working[s].Name == name) return s;
    return -1;
}

std::string RangeBoxText(const RangeEditorData& data, RangeBox box) {
    DecimalSeparatorScope user(data.Separator);
    // A copy, because RangeField needs a Range it may change and data is const here.
    Range r = data.CurrentRange();
    const float value = RangeField(r, box);
    return IsAngleBox(box) ? FormatNumber(value, kAngleFormat) : FormatLength(value, data.Imperial);
}

void EnterRangeBox(RangeEditorData& data, RangeBox box, const std::string& text) {
    // A blank box keeps the stored value; it does not become 0.
    if (TrimBlanks(text).empty()) return;
    // Parsed before the range is touched, so a ConversionError leaves it as it was. The exception
    // goes on to the caller.
    const float value = ParseBox(data, box, text);
    Range& r = data.CurrentRange();
    RangeField(r, box) = value;
    // Length is derived from the other fields and would be stale after a changed side.
    r.Length = RangeLength(r);
}

void SetRangeFlag(RangeEditorData& data, RangeFlag flag, bool on) {
    RangeFlagField(data.CurrentRange(), flag) = on ? 1 : 0;
}

// Returns an empty text for a usable name. The slot in exceptSlot is left out of the duplicate
// test so that a range does not clash with itself; -1 matches no slot, which compares a new name
// with every range in use. The comparison is exact, so "Hall" and "hall" may stand side by side.
std::string RangeNameProblem(const RangeEditorData& data, const std::string& name, int exceptSlot) {
    // The file splits its lines at commas and ends them at line breaks; blanks at the ends are lost.
    if (name.empty()) return "A range needs a name";
    if (name.find_first_of(",\r\n") != std::string::npos)
        return "A range name cannot contain a comma or a line break: " + Quoted(name);
    for (int s = 0; s < kRangeSlots; ++s)
        if (s != exceptSlot && data.Working[s].InUse && data.Working[s].Name == name)
            return "Two ranges are named " + Quoted(name) + ", rename one of them and save again";
    return "";
}

bool PickRange(RangeEditorData& data, const std::string& name) {
    const int slot = WorkingRangeNamed(data, name);
    if (slot < 0) return false;
    data.Current = slot;
    return true;
}

bool CommitRangeName(RangeEditorData& data, Prompter& prompter, const std::string& text) {
    const std::string name = TrimmedCopy(text);
    // Has to come before PickRange, which takes the lowest slot of that name and could leave the
    // current range if two shared it.
    if (data.CurrentRange().InUse && data.CurrentRange().Name == name) return true;
    // Typing the name of another range switches to that range and renames nothing. What gets past
    // this line is a new name for the current slot.
    if (PickRange(data, name)) return true;
    if (const std::string problem = RangeNameProblem(data, name, data.Current); !problem.empty()) {
        prompter.Warning(problem);
        return false;
    }
    data.CurrentRange().Name = name;
    return true;
}

bool AddRange(RangeEditorData& data, Prompter& prompter, const std::string& text) {
    const std::string name = TrimmedCopy(text);
    if (WorkingRangeNamed(data, name) >= 0) {
        prompter.Warning(kNameExists);
        return false;
    }
    if (const std::string problem = RangeNameProblem(data, name, -1); !problem.empty()) {
        prompter.Warning(problem);
        return false;
    }
    const int slot = FreeSlot(data, prompter);
    if (slot < 0) return false;
    // The new range starts with the current one's sizes, angles and flags, apart from the roof. It
    // is complete before it goes into the slot, and Current moves to it last.
    Range added = data.CurrentRange();
    added.Name = name;
    added.HasRoof = 0;
    added.Length = RangeLength(added);
    added.InUse = 1;
    data.Working[slot] = added;
    data.Current = slot;
    return true;
}

bool DeleteRange(RangeEditorData& data, const std::string& text) {
    const int slot = WorkingRangeNamed(data, TrimmedCopy(text));
    if (slot < 0) return false;
    // Only the flag is cleared; the values stay in the slot until it is filled again, which is why
    // it can still be shown.
    data.Working[slot].InUse = 0;
    int next = slot; // with nothing left the boxes go on showing the freed slot
    // Searches from the top, so with slots 0, 1 and 3 in use, deleting 1 makes 3 the current one.
    for (int s = kRangeSlots - 1; s >= 0; --s)
        if (data.Working[s].InUse) {
            next = s;
            break;
        }
    data.Current = next;
    return true;
}

bool MakeSimpleRange(RangeEditorData& data, Prompter& prompter, const std::string& widthText,
                     const std::string& lengthText) {
    if (WorkingRangeNamed(data, kSimpleRangeName) >= 0) {
        prompter.Warning(kNameExists);
        return false;
    }
    const int slot = FreeSlot(data, prompter);
    if (slot < 0) return false;
    float width = 0, length = 0;
    // Both sizes are read before the slot is written, so one unreadable text leaves the working
    // copy unchanged. FreeSlot has only looked the slot up, and nothing needs giving back.
    try {
        width = ParseSize(data, widthText);
        length = ParseSize(data, lengthText);
    } catch (const ConversionError& e) {
        prompter.Error(e.what());
        return false;
    }
    // Starts from a fresh Range and not from the current one, so fields not set here, the wall
    // heights among them, keep Range's defaults. A width of 800 and a length of 1000 give front
    // and back 800, both sides 1000 and three angles of 90.
    Range r;
    r.Name = kSimpleRangeName;
    r.FrontWidth = r.BackWidth = width;
    r.BackLeftY = r.BackRightY = r.Length = length;
    r.LeftAngle = r.BackAngle = r.RightAngle = 90;
    r.InUse = 1;
    data.Working[slot] = r;
    data.Current = slot;
    return true;
}

// Stops at the first problem, going by slot and then name, sizes and angles, so one Save reports
// one thing. Slots not in use are skipped, whatever values they still hold.
std::optional<RangeProblem> CheckRanges(const RangeEditorData& data) {
    for (int s = 0; s < kRangeSlots; ++s) {
        Range r = data.Working[s];
        if (!r.InUse) continue;
        if (std::string problem = RangeNameProblem(data, r.Name, s); !problem.empty())
            return RangeProblem{s, kRangeNameBox, std::move(problem)};
        for (const auto& rule : kSizeRules) {
            const float v = RangeField(r, rule.Box);
            // Goes on only when the comparison holds, so NaN counts as a problem. A wall height of
            // 0 passes, a Front Width of 0 does not.
            if (rule.ZeroAllowed ? v >= 0 : v > 0) continue;
            return RangeProblem{s, static_cast<int>(rule.Box),
                                std::string("The ") + rule.What + " of " + Quoted(r.Name) + " must be " +
                                    (rule.ZeroAllowed ? "0 or more" : "more than 0") +
                                    ", correct and save again"};
        }
        for (const auto& rule : kAngleRules) {
            const float a = RangeField(r, rule.Box);
            const std::string start = std::string("The ") + rule.Wall + " Wall angle of " + Quoted(r.Name);
            // Written as a negated >= so that NaN is caught as well. Exactly 30 passes here, and
            // exactly 180 is refused below.
            if (!(a >= kMinAngle))
                return RangeProblem{s, static_cast<int>(rule.Box),
                                    start + " cannot be less than 30 deg, correct and save again"};
            if (a >= kMaxAngle)
                return RangeProblem{s, static_cast<int>(rule.Box),
                                    start + " must be less than 180 deg, correct and save again"};
        }
    }
    return std::nullopt;
}

RangeEditorData OpenRangeEditor(Workspace& ws, Prompter& prompter) {
    RangeLibrary& lib = ws.Ranges;
    RangeEditorData data;
    // The dialog edits data.Working, a further copy. Main and the library's own Working are not
    // touched by the edits until SaveRanges copies them back, so Cancel has nothing to undo.
    lib.Working = lib.Main;
    lib.WorkingTakenOver = lib.RangeCount;
    data.Working = lib.Working;
    data.TakenOver = lib.RangeCount;
    data.Current = std::clamp(lib.EditedRange, 0, kRangeSlots - 1);
    // A save may have packed the slot it showed away.
    if (!data.Working[data.Current].InUse && lib.RangeCount > 0) data.Current = 0;
    data.Imperial = ws.Settings.Imperial;
    data.Separator = SeparatorFor(ws.Settings.Comma);
    data.InstallDirectory = ws.Settings.InstallDirectory;
    data.Messages = &prompter;
    // The struct comes in as a parameter and is not captured, because data is a local that is
    // returned and a reference to it would dangle. The workspace and the prompter are captured by
    // reference and must outlive the dialog.
    data.Save = [&ws, &prompter](RangeEditorData& d) { return SaveRanges(ws, prompter, d); };
    return data;
}

namespace {

// Where each stage's range goes when the working copy is saved: the slot it follows (or -1 when the
// stage's index did not name its range), read before the main table is rebuilt.
std::array<int, kStageSlots> FollowedSlots(const Workspace& ws) {
    std::array<int, kStageSlots> followed;
    followed.fill(-1);
    for (int s = 0; s < kStageSlots; ++s) {
        const Stage& st = ws.Match.Stages[s];
        const int i = st.RangeIndex;
        // The index counts only when the name agrees too, and its bounds are tested before it
        // reads Main. A stage with index 2 whose RangeName differs from Main[2].Name gets -1 and
        // is left to the lookup by name in FollowRanges.
        if (st.InUse && i >= 0 && i < ws.Ranges.RangeCount && ws.Ranges.Main[i].Name == st.RangeName)
            followed[s] = i;
    }
    return followed;
}

// Moves every stage to its range's packed slot and new name. A stage whose range was deleted keeps
// the name (its file still says it) and is drawn on the first range; the user is told which.
void FollowRanges(Workspace& ws, Prompter& prompter, const RangeEditorData& data,
                  const std::array<int, kStageSlots>& followed, const std::array<int, kRangeSlots>& packed) {
    std::string orphans;
    for (int s = 0; s < kStageSlots; ++s) {
        Stage& st = ws.Match.Stages[s];
        if (!st.InUse) continue;
        const int from = followed[s];
        // The slot was read from the old main table but indexes the working copy as well, because
        // that began as a copy of it, slot for slot, and editing does not move ranges between
        // slots.
        if (from >= 0 && data.Working[from].InUse) {
            // Compared before the name is overwritten below. Only a rename marks the match as
            // changed; a new slot number alone does not.
            if (st.RangeName != data.Working[from].Name) ws.Match.Changed = 1;
            st.RangeIndex = packed[from];
            st.RangeName = data.Working[from].Name;
            continue;
        }
        // Looks in the library as just saved, so a stage that followed no slot, or whose range was
        // deleted, is joined to a range that now has its name.
        if (const int slot = ws.Ranges.FindByName(st.RangeName); slot >= 0) {
            st.RangeIndex = slot;
            continue;
        }
        if (from < 0) continue; // it was not on a library range before either
        // Only the index changes; RangeName keeps the deleted name, so a later Save that brings a
        // range of that name back will find it through the lookup above.
        st.RangeIndex = 0;
        orphans += "\n" + st.StageName + " (" + st.RangeName + ")";
    }
    if (orphans.empty()) return;
    const std::string drawnOn = ws.Ranges.RangeCount > 0
                                    ? "they are drawn on " + Quoted(ws.Ranges.Main[0].Name)
                                    : "there is no range left";
    prompter.Information("These stages were on a range you deleted; " + drawnOn +
                         " until you choose a range for them:" + orphans);
}

} // namespace

bool SaveRanges(Workspace& ws, Prompter& prompter, RangeEditorData& data) {
    data.Focus = -1;
    if (const auto problem = CheckRanges(data)) {
        prompter.Warning(problem->Message);
        // The faulty range becomes the current one, so the boxes show the values the message
        // speaks of.
        data.Current = problem->Slot;
        data.Focus = problem->Box;
        // The bounds are tested first because the cast value goes on to index the field table. An
        // angle below the minimum is raised to it, so 20 becomes 30, yet this Save still fails and
        // the user has to press it again. An angle of 180 or more stays as entered.
        if (problem->Box >= 0 && problem->Box < kRangeBoxes &&
            IsAngleBox(static_cast<RangeBox>(problem->Box)) &&
            RangeField(data.Working[problem->Slot], static_cast<RangeBox>(problem->Box)) < kMinAngle)
            RangeField(data.Working[problem->Slot], static_cast<RangeBox>(problem->Box)) = kMinAngle;
        return false;
    }
    // Must be read before SaveRangeLibrary, while the stages' indexes still fit the main table.
    const auto followed = FollowedSlots(ws);
    RangeLibrary& lib = ws.Ranges;
    lib.Working = data.Working;
    lib.WorkingTakenOver = data.TakenOver;
    const WriteResult saved = SaveRangeLibrary(lib, ws.Settings.InstallDirectory);
    // A failed write returns before any stage is moved, so the stages keep their old indexes and
    // names and the editor stays open for another try.
    if (saved != WriteOutcome::Written) {
        prompter.Warning(SaveFailureText(RangesFilePath(ws.Settings.InstallDirectory).string(), saved));
        return false;
    }
    std::array<int, kRangeSlots> packed;
    packed.fill(-1);
    int next = 0;
    // Numbers the ranges in use without gaps: slots 0, 2 and 5 become 0, 1 and 2, and the others
    // stay -1.
    for (int s = 0; s < kRangeSlots; ++s)
        if (data.Working[s].InUse) packed[s] = next++;
    FollowRanges(ws, prompter, data, followed, packed);
    // Current still counts in working slots here and is turned into the packed number, which
    // EditRanges then stores as it is. A slot without a range falls back to 0.
    data.Current = packed[data.Current] >= 0 ? packed[data.Current] : 0;
    data.TakenOver = lib.RangeCount;
    return true;
}

void EditRanges(Workspace& ws, Prompter& prompter) {
    RangeEditorData data = OpenRangeEditor(ws, prompter);
    const bool saved = prompter.EditRanges(data);
    // A cancelled session's slot may be one that only the working copy had.
    ws.Ranges.EditedRange = saved || data.Current < ws.Ranges.RangeCount ? data.Current : 0;
    SetDecimalSeparator(SeparatorFor(ws.Settings.Comma));
    ShowLater(ws, kShowStageDetails | kShowViews);
}

} // namespace mervanto
