// Fixed sizes of every table in the document; nothing is allocated per prop or stage.
// Keep them here so readers, writers and commands agree on one set of bounds.
#pragma once

namespace mervanto {

inline constexpr int kStageSlots = 32;
inline constexpr int kPropSlots = 256;
inline constexpr int kTypeSlots = 256;
inline constexpr int kParamSlots = 32;
inline constexpr int kPresetSlots = 4;
inline constexpr int kAssumptionLines = 32;
inline constexpr int kMoveHistory = 20;
inline constexpr int kRangeSlots = 50;

} // namespace mervanto
