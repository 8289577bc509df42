// Moving every prop of a stage at once. The dialog only chooses the offsets; the props move here,
// after its OK.
#include "app/MoveProps.h"

#include "app/EditCommands.h"
#include "app/Prompter.h"
#include "app/PropFinder.h"

namespace mervanto {

void MoveStageProps(Workspace& ws, float moveX, float moveZ) {
    Match& m = ws.Match;
    Stage& st = m.Current();
    for (Prop& p : st.Props) {
        if (!p.InUse) continue;
        p.X += moveX;
        p.Z += moveZ;
    }
    m.Changed = 1;
    // The boxes show the selected prop where it now stands.
    if (st.View.SelectionActive) ShowSelection(ws);
}

void MoveAllProps(Workspace& ws, Prompter& prompter) {
    const Match& m = ws.Match;
    if (!m.StageReady || !m.Current().InUse) {
        prompter.Warning("Use File->New Stage to install a range first");
        return;
    }
    MovePropsData data{&m.Current(), StageRange(ws, m.Current()), ws.Settings.Imperial, 0, 0};
    if (!prompter.MoveProps(data)) return;
    if (data.MoveX == 0 && data.MoveZ == 0) return;
    MoveStageProps(ws, data.MoveX, data.MoveZ);
}

} // namespace mervanto
