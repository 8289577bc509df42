// Model operations shared by every command, reader and view: slot search, numbering,
// prop creation from a type and the move history behind "Undo Last Move".
#include "model/Model.h"

#include "model/PropCatalogue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mervanto {

const std::array<const char*, kCourseTypes> kCourseTypeNames{"Long Course", "Medium Course", "Short Shoot",
                                                             "Standard"};
const std::array<const char*, kScoringTypes> kScoringTypeNames{"Comstock", "Virginia Count", "Fixed Time"};

void RecomputeFlyEye(ViewPoint& vp) {
    constexpr double kRad = std::numbers::pi / 180.0;
    const double a = vp.FlyAzimuth * kRad;
    const double e = vp.FlyElevation * kRad;
    const double d = vp.FlyDistance;
    vp.FlyEye[0] = static_cast<float>(std::cos(a) * (std::sin(e) * d) + vp.FlyTarget[0]);
    vp.FlyEye[1] = static_cast<float>(std::cos(e) * d + vp.FlyTarget[1]);
    vp.FlyEye[2] = static_cast<float>(std::sin(a) * (std::sin(e) * d) + vp.FlyTarget[2]);
}

ViewPoint DefaultViewPoint() {
    ViewPoint vp;
    RecomputeFlyEye(vp);
    return vp;
}

int Stage::PropScanEnd() const {
    return std::clamp<int>(PropCount, 0, kPropSlots);
}

Match::Match() {
    for (int s = 0; s < kStageSlots; ++s) {
        Stage& st = Stages[s];
        st.Index = s;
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
    return type.Steel ? ++st.SteelCount : ++st.PaperCount;
}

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
    p.On = type.Scored ? IssueTargetNumber(m, stage, type) : 0;
    st.PropCount += 1;
    st.SelectedProp = slot;
    st.View.SelectionActive = 1;
}

void ClearPropSlot(Match& m, int stage, int slot) {
    Prop& p = m.Stages[stage].Props[slot];
    p = Prop{};
    p.Number = slot + 1;
    p.StageIndex = stage;
}

void ResetStageSlot(Match& m, int s) {
    Stage& st = m.Stages[s];
    st.Index = s;
    st.InUse = 0;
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
        p.InUse = 0;
        p.StageIndex = s;
        p.WallSlot = -1;
    }
}

void PushMove(Match& m, float x, float z) {
    auto& h = m.MoveHistory;
    std::move_backward(h.begin(), h.end() - 1, h.end());
    h[0] = MoveEntry{x, z, 1};
}

std::optional<MoveEntry> PopMove(Match& m) {
    auto& h = m.MoveHistory;
    if (!h[0].Valid) return std::nullopt;
    const MoveEntry top = h[0];
    std::move(h.begin() + 1, h.end(), h.begin());
    h.back().Valid = 0;
    return top;
}

void ClearMoveHistory(Match& m) {
    for (auto& e : m.MoveHistory) e.Valid = 0;
}

} // namespace mervanto
