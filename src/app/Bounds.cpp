// The bay's reach and the parameters' physical limits.
#include "app/Bounds.h"

#include "app/GroupSelection.h"
#include "app/ParameterPanel.h"
#include "app/PropFinder.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {

// The smallest length kept above 0: whole centimetres and inches round to nothing below it.
constexpr float kLeastLength = 0.5f;

} // namespace

BayBox BayOf(const Range& r) {
    BayBox b;
    b.MinX = std::min(0.0f, r.BackLeftX);
    b.MaxX = std::max(r.FrontWidth, r.BackLeftX + r.BackWidth);
    b.MinZ = 0;
    b.MaxZ = std::max({r.BackLeftY, r.BackRightY, 0.0f});
    return b;
}

BayBox CurrentBay(const Workspace& ws) {
    if (const Range* r = StageRange(ws, ws.Match.Current())) return BayOf(*r);
    return {};
}

void HoldNearBay(const BayBox& bay, float& x, float& z, float reach) {
    if (!std::isfinite(x)) x = bay.MinX;
    if (!std::isfinite(z)) z = bay.MinZ;
    x = std::clamp(x, bay.MinX - reach, bay.MaxX + reach);
    z = std::clamp(z, bay.MinZ - reach, bay.MaxZ + reach);
}

void HoldSelectionNearBay(const Workspace& ws, float& x, float& z) {
    const Stage& st = ws.Match.Current();
    const BayBox bay = CurrentBay(ws);
    if (st.SelectedProp < 0 || st.SelectedProp >= kPropSlots) return HoldNearBay(bay, x, z);
    const Prop& lead = st.Props[st.SelectedProp];
    // The group's extent around its lead: the lead may go only where all of it still fits.
    float left = 0, right = 0, front = 0, back = 0;
    for (int slot : SelectedSlots(ws)) {
        const Prop& p = st.Props[slot];
        left = std::min(left, p.X - lead.X);
        right = std::max(right, p.X - lead.X);
        front = std::min(front, p.Z - lead.Z);
        back = std::max(back, p.Z - lead.Z);
    }
    BayBox inner{bay.MinX - left, bay.MaxX - right, bay.MinZ - front, bay.MaxZ - back};
    // A group wider than the reach allows stays centred on where it is held from.
    if (inner.MinX - kBayReach > inner.MaxX + kBayReach)
        inner.MinX = inner.MaxX = (inner.MinX + inner.MaxX) / 2;
    if (inner.MinZ - kBayReach > inner.MaxZ + kBayReach)
        inner.MinZ = inner.MaxZ = (inner.MinZ + inner.MaxZ) / 2;
    HoldNearBay(inner, x, z);
}

ParamBound ParamBounds(const PropType& type, int k) {
    const float min = type.ParamMin[k], max = type.ParamMax[k];
    if (type.ParamIsLength[k]) {
        if (min > 0) return {0, kMaxPropLength, true};
        // Openings and offsets that may be 0; a length that may go below 0 is a tilt in disguise.
        if (min == 0) return {0, kMaxPropLength, false};
    }
    // Counts (ports, tyres) and angles keep the catalogue's own range.
    return {min, max, false};
}

bool WithinBounds(const ParamBound& b, float value) {
    if (!std::isfinite(value)) return false;
    if (b.AboveMin ? value <= b.Min : value < b.Min) return false;
    return value <= b.Max;
}

float HeldToBounds(const ParamBound& b, float value) {
    if (std::isnan(value)) return b.AboveMin ? b.Min + kLeastLength : b.Min;
    if (WithinBounds(b, value)) return value;
    if (value > b.Max) return b.Max;
    return b.AboveMin ? b.Min + kLeastLength : b.Min;
}

std::string BoundsMessage(const Workspace& ws, const PropType& type, int k) {
    const ParamBound b = ParamBounds(type, k);
    const std::string max = FormatParamValue(ws, type, k, b.Max);
    if (b.AboveMin) return type.ParamName[k] + " must be above 0 and at most " + max;
    return type.ParamName[k] + " must be between " + FormatParamValue(ws, type, k, b.Min) + " and " + max;
}

} // namespace mervanto
