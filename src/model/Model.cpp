// Model operations shared by every command, reader and view: slot search, numbering,
// prop creation from a type and the move history behind "Undo Last Move".
#include "model/Model.h"
#include "model/Kit.h"

#include "model/PropCatalogue.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

// Elevation is measured from straight up: 0 puts the eye directly above the target, 90 level with
// it. With the defaults (azimuth 135, elevation 45, distance 1000, target 500, 0, -1000) the level
// reach is 707.1, so the eye lands at about 0, 707.1, -500.
void RecomputeFlyEye(ViewPoint& vp) {
    const double a = Radians<double>(vp.FlyAzimuth);
    const double e = Radians<double>(vp.FlyElevation);
    const double d = vp.FlyDistance;
    vp.FlyEye.X = static_cast<float>(std::cos(a) * (std::sin(e) * d) + vp.FlyTarget.X);
    vp.FlyEye.Y = static_cast<float>(std::cos(e) * d + vp.FlyTarget.Y);
    vp.FlyEye.Z = static_cast<float>(std::sin(a) * (std::sin(e) * d) + vp.FlyTarget.Z);
}

ViewPoint DefaultViewPoint() {
    ViewPoint vp;
    RecomputeFlyEye(vp);
    return vp;
}

int Stage::PropScanEnd() const {
    // InitPropFromType raises PropCount without a ceiling, so the clamp keeps loops over Props
    // inside the table: 300 gives 256, -1 gives 0.
    return std::clamp<int>(PropCount, 0, kPropSlots);
}

Match::Match() {
    for (int s = 0; s < kStageSlots; ++s) {
        Stage& st = Stages[s];
        st.Index = s;
        // The member default of FlyEye is the origin, so a plain ViewPoint would not match its own
        // angles and target.
        st.View = DefaultViewPoint();
        for (int p = 0; p < kPropSlots; ++p) {
            st.Props[p].Number = p + 1;
            st.Props[p].StageIndex = s;
        }
    }
}

std::optional<int> FindFreePropSlot(const Match& m, int stage) {
    const auto& props = m.Stages[stage].Props;
    for (int p = 0; p < kPropSlots; ++p)
        if (!props[p].InUse) return p;
    return std::nullopt;
}

std::int32_t IssueTargetNumber(Match& m, int stage, const PropType& type) {
    Stage& st = m.Stages[stage];
    // The count doubles as the last number issued: a PaperCount of 3 becomes 4 and 4 is returned.
    // Zeroing the counts therefore restarts both series at 1.
    return type.Steel ? ++st.SteelCount : ++st.PaperCount;
}

// The slot must be free, which is not checked here. Number, StageIndex and WallSlot are not set,
// so they must already hold the values that the Match constructor or ClearPropSlot left.
void InitPropFromType(Match& m, int stage, int slot, const PropType& type, int typeIndex, float x, float z) {
    Stage& st = m.Stages[stage];
    Prop& p = st.Props[slot];
    p.InUse = 1;
    p.Selected = 1;
    p.X = x;
    p.Z = z;
    p.Y = type.DefaultY;
    p.R = 0;
    p.P = type.ParamDefault;
    p.ObjectName = type.Name;
    p.ObjectShortName = type.ShortName;
    p.TypeIndex = typeIndex;
    p.Scored = type.Scored;
    p.GroundLabel = type.GroundLabel;
    p.Tx = 0;
    p.Ty = 0;
    p.To = 1;
    p.Ci = 0;
    // Unscored props take 0 without touching either series, so they leave no gaps in the target
    // numbers.
    p.On = type.Scored ? IssueTargetNumber(m, stage, type) : 0;
    st.PropCount += 1;
    st.SelectedProp = slot;
    st.View.SelectionActive = 1;
}

void ClearPropSlot(Match& m, int stage, int slot) {
    Prop& p = m.Stages[stage].Props[slot];
    // Assigning a fresh Prop restores To = 1 and WallSlot = -1, but also zeroes Number and
    // StageIndex, hence the two lines below. The stage's counts and SelectedProp stay as they
    // were.
    p = Prop{};
    p.Number = slot + 1;
    p.StageIndex = stage;
}

void ResetStageSlot(Match& m, int s) {
    Stage& st = m.Stages[s];
    st.Index = s;
    st.InUse = 0;
    st.FilePath.clear();
    st.StageName.clear();
    st.RangeName.clear();
    st.StartPosition.clear();
    st.DesignersName.clear();
    st.PaperCount = st.SteelCount = st.RoundCount = st.RangeIndex = 0;
    st.CourseType = st.ScoringType = 0;
    st.RoundManual = 0;
    st.View.RulerOn = 0;
    st.View.RulerFromCursor = 0;
    st.View.RulerDrag = 0;
    for (auto& p : st.Props) {
        // Clearing the flag is enough to free the slot, since FindFreePropSlot tests nothing else;
        // names and positions stay in the record.
        p.InUse = 0;
        p.StageIndex = s;
        p.WallSlot = -1;
    }
}

namespace {

void ClearStageProps(Match& m, int s) {
    for (int p = 0; p < kPropSlots; ++p) ClearPropSlot(m, s, p);
}

// A reader fills every prop it finds; positions and parameters wait for the file's values.
void ClearPropsForRead(Stage& st) {
    for (int j = 0; j < kPropSlots; ++j) {
        Prop& p = st.Props[j];
        p.InUse = p.Selected = p.Ci = p.Scored = p.GroundLabel = 0;
        p.ObjectName.clear();
        p.ObjectShortName.clear();
        p.Number = j + 1;
    }
}

} // namespace

void ResetStageForNewStage(Match& m, int s, const std::string& designer) {
    Stage& st = m.Stages[s];
    st.FilePath.clear();
    st.StageName.clear();
    // A new stage must not inherit the number of the stage that had the slot before.
    st.StageNumber.clear();
    st.RangeName.clear();
    st.RangeIndex = 0;
    st.PropCount = st.PaperCount = st.SteelCount = 0;
    st.RoundCount = 0;
    st.RoundManual = 0;
    st.Instructions.clear();
    st.StartPosition.clear();
    // The designer may be a reference to this stage's own DesignersName, because nothing above
    // clears that text.
    st.DesignersName = designer;
    st.CourseType = 0;
    st.ScoringType = 0;
    st.View.SelectionActive = 0;
    ClearStageProps(m, s);
}

void ResetStagesForNewMatch(Match& m, const std::string& designer) {
    for (int s = 0; s < kStageSlots; ++s) {
        Stage& st = m.Stages[s];
        st.InUse = 0;
        st.FilePath.clear();
        st.StageName.clear();
        st.StageNumber.clear();
        st.Instructions.clear();
        st.StartPosition.clear();
        st.PropCount = st.PaperCount = st.SteelCount = st.RoundCount = 0;
        st.RoundManual = 0;
        st.CourseType = st.ScoringType = 0;
        st.DesignersName = designer;
        ClearStageProps(m, s);
    }
    m.Current().View.SelectionActive = 0;
}

void ResetStageForRead(Match& m, int s) {
    Stage& st = m.Stages[s];
    st.FilePath.clear();
    st.StageName.clear();
    st.RangeName.clear();
    ClearPropsForRead(st);
    st.PaperCount = st.SteelCount = 0;
    st.Instructions.clear();
    st.StartPosition.clear();
    st.DesignersName.clear();
    st.CourseType = st.ScoringType = 0;
    st.View.SelectionActive = 0;
    st.InUse = 1;
    m.StageReady = 1;
}

void ResetStagesForMatchRead(Match& m) {
    for (Stage& st : m.Stages) {
        st.InUse = 0;
        st.FilePath.clear();
        // Every slot's props are cleared, so no slot may keep a selection.
        st.View.SelectionActive = 0;
        st.StageName.clear();
        st.StageNumber.clear();
        st.Instructions.clear();
        st.PropCount = st.PaperCount = st.SteelCount = st.RoundCount = 0;
        st.RoundManual = 0;
        ClearPropsForRead(st);
    }
    m.StageReady = 1;
    m.Current().View.SelectionActive = 0;
    for (auto& a : m.Assumptions) a.clear();
}

void PushMove(Match& m, float x, float z) {
    auto& h = m.MoveHistory;
    // Shifting runs from the back because the ranges overlap; a forward move would overwrite
    // entries before they were copied. With all 20 entries filled, the oldest drops out.
    std::move_backward(h.begin(), h.end() - 1, h.end());
    h[0] = MoveEntry{x, z, 1};
}

std::optional<MoveEntry> PopMove(Match& m) {
    auto& h = m.MoveHistory;
    if (!h[0].Valid) return std::nullopt;
    const MoveEntry top = h[0];
    std::move(h.begin() + 1, h.end(), h.begin());
    // The shift leaves the last entry in place as well as one step forward. Unless it is marked
    // invalid, a full history would never run empty. Valid entries stay packed at the front, so
    // testing h[0] is enough.
    h.back().Valid = 0;
    return top;
}

void ClearMoveHistory(Match& m) {
    // The coordinates can stay, as PopMove checks Valid before it returns an entry.
    for (auto& e : m.MoveHistory) e.Valid = 0;
}

} // namespace mervanto
