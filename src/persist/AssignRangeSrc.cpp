// TAssignRange (placeholder until the dialog lands: behaves as Cancel).
#include "persist/AssignRangeSrc.h"

namespace mervanto {

std::optional<RangeAssignment> RunAssignRange(QWidget*, const Stage&, const RangeLibrary&) {
    return std::nullopt;
}

} // namespace mervanto
