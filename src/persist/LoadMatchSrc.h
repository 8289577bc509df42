// TLoadMatch, the "Open Match" stage picker: the match file's stage names with a tick box each.
#pragma once

#include "model/Prompter.h"

class QWidget;

namespace mervanto {

// true on OK with the boxes' states in list.Ticked, false on Cancel.
bool RunLoadMatch(QWidget* parent, StagePickerList& list);

} // namespace mervanto
