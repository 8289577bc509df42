// Fixed sizes of every table in the document; nothing is allocated per prop or stage.
// Keep them here so readers, writers and commands agree on one set of bounds.
#pragma once

#include <cstddef>

namespace mervanto {

inline constexpr int kStageSlots = 32;
inline constexpr int kPropSlots = 256;
inline constexpr int kTypeSlots = 256;
inline constexpr int kParamSlots = 32;
inline constexpr int kPresetSlots = 4;
inline constexpr int kAssumptionLines = 32;
inline constexpr int kMoveHistory = 20;
inline constexpr int kRangeSlots = 50;

// The longest text each field keeps, in bytes: typing stops there, the writers write no more and the
// readers take all of it back.
inline constexpr std::size_t kNameLength = 100;      // stage name and number, range, match, author, club
inline constexpr std::size_t kLongLineLength = 4000; // designer, match date, compiler, venue
inline constexpr std::size_t kShortNameLength = 99;  // a prop's type and short name
inline constexpr std::size_t kAssumptionLength = 500;
inline constexpr std::size_t kLongTextLength = std::size_t{1} << 20; // instructions, start, local rules

} // namespace mervanto
