// "Move All Props in a Stage": one offset across and downrange for every prop of the current stage,
// chosen in a dialog that previews the props' outline on the stage's range.
#pragma once

#include "app/Workspace.h"

namespace mervanto {

class Prompter;

// The "Move Props" dialog's data: the stage and its range for the preview (no range: no preview),
// the units to show, and the offsets it starts from (0) and hands back on OK.
struct MovePropsData {
    const Stage* ForStage = nullptr;
    const Range* OnRange = nullptr;
    bool Imperial = false;
    float MoveX = 0; // cm across
    float MoveZ = 0; // cm downrange
};

// Every prop of the current stage moved by the offsets; the match is changed and the views follow.
void MoveStageProps(Workspace& ws, float moveX, float moveZ);
// Tools, "Move All Props in a Stage".
void MoveAllProps(Workspace& ws, Prompter& prompter);

} // namespace mervanto
