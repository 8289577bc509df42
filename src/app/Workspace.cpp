// The workspace reset run once at start-up, in the order the rest of the program relies on:
// settings before the range library, the range library before the first paint.
#include "app/Workspace.h"

#include <cfenv>

namespace mervanto {

namespace {
Views g_noViews;
}

Workspace::Workspace() : views(&g_noViews) {}

std::unique_ptr<Workspace> Workspace::Create() {
    auto ws = std::make_unique<Workspace>();
    BuildCatalogue(ws->catalogue);
    return ws;
}

void ResetWorkspace(Workspace& ws, SettingsStore& store, const std::string& currentDir) {
    Match& m = ws.match;
    // Drawing code relies on divisions by zero giving infinities, never traps.
    std::fesetenv(FE_DFL_ENV);
    ClearMoveHistory(m);
    BuildSoilMesh(ws.soil);

    ws.view.CurrentEye = {0, 0, 0};
    ws.view.DetailSegments = 8;
    ws.view.DetailNear = true;
    ws.view.ShowShots = false;
    ws.view.ShotCount = 0;
    ws.ranges.LinesStale = true;
    ws.settings.GlobalShowWalls = true;
    ws.settings.GlobalShowTags = true;

    m.Changed = 0;
    m.CurrentStage = 0;
    m.StageReady = 0;
    m.ClipboardFull = 0;
    m.ProgramVersion.clear();
    m.StageFileName.clear();
    m.MatchFileName.clear();
    ws.settings.AuthorsName.clear();
    ws.settings.AuthorsClub.clear();
    m.LocalRules.clear();
    m.MatchCompiler.clear();
    m.MatchDate.clear();
    m.MatchVenue.clear();
    ws.ranges.Clear();
    for (auto& a : m.Assumptions) a.clear();

    for (int s = 0; s < kStageSlots; ++s) ResetStageSlot(m, s);

    ws.WallStale.fill(1);

    ws.settings.ReadOnly = false;
    ws.settings.Imperial = false;
    ws.view.Monochrome = false;

    LoadSettings(ws.settings, m, store, currentDir);
    // A missing library leaves the far plane where it was.
    if (LoadRangeLibrary(ws.ranges, ws.settings.InstallDirectory))
        ws.view.ViewDepth = ViewDepthFor(ws.ranges);
    ws.panel.PropComboText = kChooseProps;
    Deselect(ws);
}

void Deselect(Workspace& ws) {
    Match& m = ws.match;
    Stage& st = m.Current();
    ClearMoveHistory(m);
    ws.view.CursorTracking = true;
    for (auto& p : st.Props) p.Selected = 0;
    // The position boxes keep their last texts, disabled.
    MainPanel& panel = ws.panel;
    panel.ParameterText.clear();
    panel.SliderEnabled = false;
    panel.PositionEnabled = false;
    panel.ItemButtonsEnabled = false;
    panel.CartoonVisible = false;
    st.View.SelectionActive = 0;
    m.Changed = 1;
    RecountRounds(ws);
    ws.views->refreshMainWindow();
    ws.views->repaintRealView();
    ws.views->repaintPlanView();
}

void RecountRounds(Workspace& ws) {
    Match& m = ws.match;
    m.MatchRoundCount = 0;
    for (Stage& st : m.Stages) {
        if (!st.InUse) continue;
        if (!st.RoundManual) {
            st.RoundCount = 0;
            for (const Prop& p : st.Props) {
                if (!p.InUse || !p.Scored) continue;
                const bool steel = p.TypeIndex >= 0 && p.TypeIndex < ws.catalogue.Count &&
                                   ws.catalogue.Types[p.TypeIndex].Steel;
                st.RoundCount += steel ? 1 : 2;
            }
        }
        m.MatchRoundCount += st.RoundCount;
    }
    const Stage& current = m.Current();
    ws.panel.MatchRoundText = std::to_string(m.MatchRoundCount);
    ws.panel.StageRoundText = std::to_string(current.RoundCount);
    ws.panel.StageRoundEnabled = current.RoundManual == 1;
    ws.panel.StageRoundManual = current.RoundManual == 1;
    ws.views->refreshMainWindow();
}

} // namespace mervanto
