// How far a prop may stand from its bay and how large its parameters may be: the limits the boxes,
// the drags and the readers all hold values to.
#pragma once

#include "app/Workspace.h"
#include "model/Fields.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace mervanto {

// A prop may stand at most this far outside its bay's edges (cm): room to park props beside the
// bay, and no further, so a slip of the mouse or a typing error cannot throw one kilometres off.
inline constexpr float kBayReach = 1000;
// No length a prop can have is longer (cm).
inline constexpr float kMaxPropLength = static_cast<float>(kLongestProp);

// The bay's extent on the floor: across from its left edge, downrange from its front.
struct BayBox {
    float MinX = 0, MaxX = 0, MinZ = 0, MaxZ = 0;
};
// The current stage's bay; a stage with no library range gets a box around the origin.
BayBox CurrentBay(const Workspace& ws);
BayBox BayOf(const Range& range);

// The nearest point to (x, z) within reach of the bay, or inside it with reach 0.
void HoldNearBay(const BayBox& bay, float& x, float& z, float reach = kBayReach);
// The lead's place for the selection moved with its lead to (x, z), held so that every selected
// prop stays within reach of the current bay.
void HoldSelectionNearBay(const Workspace& ws, float& x, float& z);

// The values a parameter can take: lengths above 0 (from 0 where the catalogue allows 0) up to
// kMaxPropLength, counts, angles and tilts within the catalogue's own limits.
struct ParamBound {
    float Min = 0;
    float Max = 0;
    bool AboveMin = false; // Min itself is not allowed (a length of 0)
};
ParamBound ParamBounds(const PropType& type, int k);
bool WithinBounds(const ParamBound& bound, float value);
// The nearest allowed value.
float HeldToBounds(const ParamBound& bound, float value);
// "Wall Width must be above 0 and at most 100.00"; the limits shown as the panel shows values.
std::string BoundsMessage(const Workspace& ws, const PropType& type, int k);

// What a read holds the props of one catalogue type to: its parameters' bounds and the least each
// may be, and for a wall with ports how many its parameters make. Worked out once for a read, as a
// match holds thousands of props of a few dozen types.
struct TypeBounds {
    int ParamCount = 0; // at most kParamSlots
    std::array<ParamBound, kParamSlots> Params{};
    std::array<float, kParamSlots> Least{}; // the least value Params[k] holds anything to
    int Ports = -1;                         // a wall's ports, -1: no wall with ports
};
struct ReadBounds {
    std::vector<TypeBounds> Types; // by catalogue index
};
ReadBounds MakeReadBounds(const PropCatalogue& catalogue);

// A stage read from a file held to the fields' bounds (model/Fields.h) and its walls' ports to
// their walls: each value changed, named ("Stage \"Bay 3\", Cooper Tunnel: Tunnel Length
// 10000000.00 held to 100.00"). `bounds` is MakeReadBounds of the workspace's catalogue.
std::vector<std::string> HoldStageToBounds(Workspace& ws, int stage, const ReadBounds& bounds);
std::vector<std::string> HoldStageToBounds(Workspace& ws, int stage);
// The one warning after a read that held values; empty when none was.
std::string HeldValuesMessage(const std::vector<std::string>& held);

} // namespace mervanto
