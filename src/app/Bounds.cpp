// The bay's reach and the parameters' physical limits.
#include "app/Bounds.h"

#include "app/GroupSelection.h"
#include "app/ParameterPanel.h"
#include "app/PlanTools.h"
#include "app/PropFinder.h"
#include "model/Units.h"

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

namespace {

// The walls with ports: width and height in parameters 0 and 1, the port count in 3, then four
// parameters a port (left, from the ground, width, height).
constexpr int kPortCount = 3, kFirstPort = 4, kPerPort = 4;

bool HasPorts(const PropType& type) {
    return type.ParamCount > kFirstPort && type.ParamName[kFirstPort].starts_with("Port 1");
}

// The notes of one prop; its name is put together only for a note, as nearly every prop of a
// read file is within bounds and an open holds thousands of them.
struct Holding {
    const Workspace& Ws;
    const std::string& StageName;
    const mervanto::Prop& Prop;
    std::vector<std::string>& Held;
    void Note(const std::string& what, const std::string& from, const std::string& to) {
        Held.push_back(StageName + PropLabel(Prop) + ": " + what + " " + from + " held to " + to);
    }
};

std::string Shown(const Workspace& ws, float value, bool length) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "infinity" : "-infinity";
    return length ? FormatLength(value, ws.Settings.Imperial) : FormatNumber(value, "##0.00");
}

TypeBounds BoundsOfType(const PropType& type) {
    TypeBounds b;
    b.ParamCount = std::clamp<int>(type.ParamCount, 0, kParamSlots);
    for (int k = 0; k < b.ParamCount; ++k) {
        b.Params[k] = ParamBounds(type, k);
        b.Least[k] = HeldToBounds(b.Params[k], -1);
    }
    if (HasPorts(type)) b.Ports = (type.ParamCount - kFirstPort) / kPerPort;
    return b;
}

void HoldParams(Holding& h, Prop& p, const PropType& type, const TypeBounds& b) {
    for (int k = 0; k < b.ParamCount; ++k) {
        if (WithinBounds(b.Params[k], p.P[k])) continue; // nearly every value of a file
        const float held = HeldToBounds(b.Params[k], p.P[k]);
        if (held == p.P[k] || (std::isnan(held) && std::isnan(p.P[k]))) continue;
        h.Note(type.ParamName[k].empty() ? "P" + std::to_string(k) : type.ParamName[k],
               FormatParamValue(h.Ws, type, k, p.P[k]), FormatParamValue(h.Ws, type, k, held));
        p.P[k] = held;
    }
    if (b.Ports < 0) return;
    // A port lies within its wall: what reaches beyond is no opening of it.
    const int ports = b.Ports;
    p.P[kPortCount] = static_cast<float>(ports);
    const float wall[2] = {p.P[0], p.P[1]};
    for (int i = 0; i < ports; ++i) {
        const int k = kFirstPort + kPerPort * i;
        const auto hold = [&](int j, float lo, float hi) {
            const float to = std::clamp(p.P[k + j], lo, std::max(lo, hi));
            if (to == p.P[k + j]) return;
            h.Note(type.ParamName[k + j], FormatParamValue(h.Ws, type, k + j, p.P[k + j]),
                   FormatParamValue(h.Ws, type, k + j, to));
            p.P[k + j] = to;
        };
        // The least place the parameters' own bounds allow (above 0 for a length).
        const float left = b.Least[k], ground = b.Least[k + 1];
        hold(2, 1, wall[0] - left);            // width
        hold(3, 1, wall[1] - ground);          // height
        hold(0, left, wall[0] - p.P[k + 2]);   // left
        hold(1, ground, wall[1] - p.P[k + 3]); // from the ground
    }
}

// One bounded row of a prop, the row fixed where it is compiled: a match holds thousands of props.
template <std::size_t I>
void HoldPropRow(Holding& h, Prop& p, const PropType& type, const TypeBounds& tb, const Range* range,
                 const BayBox& bay) {
    constexpr const PropField& f = kPropFields[I];
    if constexpr (!f.Limits.Bounded) {
        return;
    } else if constexpr (f.Limits.Rule == BoundsRule::Fixed) {
        if constexpr (f.Ref.Kind == FieldKind::Float) {
            float& v = p.*f.Ref.Float;
            constexpr auto lo = static_cast<float>(f.Limits.Min), hi = static_cast<float>(f.Limits.Max);
            const float to = std::isnan(v) ? std::clamp(0.0f, lo, hi) : std::clamp(v, lo, hi);
            if (to == v) return;
            h.Note(std::string(f.Member), Shown(h.Ws, v, true), Shown(h.Ws, to, true));
            v = to;
        }
    } else if constexpr (f.Limits.Rule == BoundsRule::NearTheBay) {
        // With no bay in the library there is nothing to be near.
        if constexpr (f.Ref.Kind == FieldKind::Float) {
            if (!range) return;
            float& v = p.*f.Ref.Float;
            constexpr bool across = f.Ref.Float == &Prop::X;
            // Nearly every place of a file is within reach: one test, no note.
            if (across ? v >= bay.MinX - kBayReach && v <= bay.MaxX + kBayReach
                       : v >= bay.MinZ - kBayReach && v <= bay.MaxZ + kBayReach)
                return;
            float x = across ? v : bay.MinX, z = across ? bay.MinZ : v;
            HoldNearBay(bay, x, z);
            const float to = across ? x : z;
            if (to == v) return;
            h.Note(across ? "From Left" : "From Back", Shown(h.Ws, v, true), Shown(h.Ws, to, true));
            v = to;
        }
    } else {
        static_assert(f.Limits.Rule == BoundsRule::TypeParams);
        HoldParams(h, p, type, tb);
    }
}

} // namespace

ReadBounds MakeReadBounds(const PropCatalogue& catalogue) {
    ReadBounds bounds;
    const int count = std::clamp(catalogue.Count, 0, kTypeSlots);
    bounds.Types.reserve(static_cast<std::size_t>(count));
    for (int t = 0; t < count; ++t) bounds.Types.push_back(BoundsOfType(catalogue.Types[t]));
    return bounds;
}

std::vector<std::string> HoldStageToBounds(Workspace& ws, int stage) {
    if (!ws.HoldReadValues) return {};
    return HoldStageToBounds(ws, stage, MakeReadBounds(ws.Catalogue));
}

std::vector<std::string> HoldStageToBounds(Workspace& ws, int stage, const ReadBounds& bounds) {
    std::vector<std::string> held;
    if (!ws.HoldReadValues) return held;
    Stage& st = ws.Match.Stages[stage];
    const Range* range = StageRange(ws, st);
    const BayBox bay = range ? BayOf(*range) : BayBox{};
    const std::string stageName = "Stage \"" + st.StageName + "\", ";
    for (const StageField& f : kStageFields) {
        if (!f.Limits.Bounded || f.Ref.Kind != FieldKind::Int) continue;
        std::int32_t& v = st.*f.Ref.Int;
        const auto lo = static_cast<std::int32_t>(f.Limits.Min), hi = static_cast<std::int32_t>(f.Limits.Max);
        if (v >= lo && v <= hi) continue;
        const std::int32_t to = std::clamp(v, lo, hi);
        held.push_back(stageName + std::string(f.Member) + " " + std::to_string(v) + " held to " +
                       std::to_string(to));
        v = to;
    }
    TypeBounds other; // a type the catalogue gained after the bounds were made
    for (Prop& p : st.Props) {
        if (!p.InUse || p.TypeIndex < 0 || p.TypeIndex >= ws.Catalogue.Count) continue;
        const PropType& type = ws.Catalogue.Types[p.TypeIndex];
        const auto index = static_cast<std::size_t>(p.TypeIndex);
        const TypeBounds& tb =
            index < bounds.Types.size() ? bounds.Types[index] : (other = BoundsOfType(type));
        Holding h{ws, stageName, p, held};
        ForEachField<kPropFields>([&](auto i) {
            HoldPropRow<i>(h, p, type, tb, range, bay);
            return false;
        });
    }
    return held;
}

std::string HeldValuesMessage(const std::vector<std::string>& held) {
    if (held.empty()) return {};
    constexpr std::size_t kShown = 12;
    std::string text = "Values no prop can have were held to the nearest they can:";
    for (std::size_t i = 0; i < held.size() && i < kShown; ++i) text += "\n" + held[i];
    if (held.size() > kShown) text += "\nand " + std::to_string(held.size() - kShown) + " more";
    return text;
}

} // namespace mervanto
