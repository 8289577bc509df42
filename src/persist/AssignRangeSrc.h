// TAssignRange, the "Assign Range" dialog: picks a library range for a stage whose own range is not in
// the library, with the offsets to move its props by.
#pragma once

#include "model/Prompter.h"

#include <optional>

class QWidget;

namespace mervanto {

// The choice on "Use Range", nullopt on Cancel or the close box.
std::optional<RangeAssignment> RunAssignRange(QWidget* parent, const Stage& stage,
                                              const RangeLibrary& ranges);

} // namespace mervanto
