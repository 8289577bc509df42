// TLoadMatch (placeholder until the dialog lands: behaves as Cancel).
#include "persist/LoadMatchSrc.h"

namespace mervanto {

bool RunLoadMatch(QWidget*, StagePickerList&) {
    return false;
}

} // namespace mervanto
