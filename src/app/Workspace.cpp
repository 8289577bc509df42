// The workspace reset run once at start-up, in the order the rest of the program relies on:
// settings before the range library, the range library before the first paint.
#include "app/Workspace.h"
#include "app/History.h"

#include <cfenv>

namespace mervanto {

namespace {
// One object at namespace scope, so the Views pointer each Workspace starts with is never null and
// stays valid after the constructor returns.
Views g_noViews;
}

Workspace::Workspace() : Views(&g_noViews) {}

// The catalogue is built here because ResetWorkspace makes no BuildCatalogue call of its own, yet
// ends in a round count that looks prop types up in it.
std::unique_ptr<Workspace> Workspace::Create() {
    auto ws = std::make_unique<Workspace>();
    BuildCatalogue(ws->Catalogue);
    return ws;
}

std::vector<std::string> ResetWorkspace(Workspace& ws, SettingsStore& store, const std::string& currentDir,
                                        const std::string& installDefault) {
    Match& m = ws.Match;
    // Drawing code relies on divisions by zero giving infinities, never traps.
    std::fesetenv(FE_DFL_ENV);
    ClearMoveHistory(m);
    BuildSoilMesh(ws.Caches.Soil);

    ws.View.CurrentEye = {0, 0, 0};
    ws.Caches.DetailSegments = 8;
    ws.Caches.DetailNear = true;
    ws.View.ShowShots = false;
    ws.Shots.Count = 0;
    ws.Ranges.LinesStale = true;
    ws.Settings.GlobalShowWalls = true;
    ws.Settings.GlobalShowTags = true;

    m.Changed = 0;
    // Deselect and RecountRounds work on m.Current(), so the index has to be back at a known slot
    // before they run.
    m.CurrentStage = 0;
    m.StageReady = 0;
    m.ClipboardFull = 0;
    m.ProgramVersion.clear();
    m.StageFileName.clear();
    m.MatchFileName.clear();
    ws.Settings.AuthorsName.clear();
    ws.Settings.AuthorsClub.clear();
    m.LocalRules.clear();
    m.MatchCompiler.clear();
    m.MatchDate.clear();
    m.MatchVenue.clear();
    ws.Ranges.Clear();
    for (auto& a : m.Assumptions) a.clear();

    for (int s = 0; s < kStageSlots; ++s) ResetStageSlot(m, s);

    ReleaseAllWalls(*ws.Caches.Walls);

    ws.Settings.ReadOnly = false;
    ws.Settings.Imperial = false;
    ws.View.Monochrome = false;

    // Runs after the defaults above, which would otherwise overwrite what it reads, and before the
    // range library, which is looked for in InstallDirectory.
    const std::string moved = LoadSettings(ws.Settings, m, store, currentDir, installDefault);
    // A missing library leaves the far plane where it was.
    RangeFileRead ranges = LoadRangeLibrary(ws.Ranges, ws.Settings.InstallDirectory);
    if (ranges.Read) ws.View.ViewDepth = ViewDepthFor(ws.Ranges);
    ws.Panel.PropComboText = kChooseProps;
    Deselect(ws);
    StartHistory(ws);
    if (!moved.empty()) ranges.Lost.insert(ranges.Lost.begin(), moved);
    // Lost is a member of a local, not a local itself, so without the move the return would copy
    // it.
    return std::move(ranges.Lost);
}

bool StageOpen(const Workspace& ws) {
    return ws.Match.StageReady && ws.Match.Current().InUse;
}

void Deselect(Workspace& ws) {
    Match& m = ws.Match;
    Stage& st = m.Current();
    ClearMoveHistory(m);
    ws.View.CursorTracking = true;
    for (auto& p : st.Props) p.Selected = 0;
    // Greyed boxes showing a prop that is no longer selected would mislead: they empty.
    MainPanel& panel = ws.Panel;
    // The list holds pointers so that the panel's own strings are cleared; a list of strings would
    // hold copies.
    for (std::string* text : {&panel.XText, &panel.ZText, &panel.YText, &panel.RotText, &panel.ParameterText,
                              &panel.MinimumText, &panel.ValueText, &panel.MaximumText})
        text->clear();
    panel.SliderEnabled = false;
    panel.PositionEnabled = false;
    panel.ItemButtonsEnabled = false;
    panel.CartoonVisible = false;
    st.View.SelectionActive = 0;
    // Set even when nothing was selected, so the match also counts as changed after
    // ResetWorkspace, which zeroed this earlier.
    m.Changed = 1;
    RecountRounds(ws);
}

std::int32_t AutoRoundCount(const Stage& st, const PropCatalogue& catalogue) {
    std::int32_t rounds = 0;
    for (const Prop& p : st.Props) {
        if (!p.InUse || !p.Scored) continue;
        // The range test comes first to keep a bad TypeIndex out of the table; such a prop counts
        // as not steel. Three steel and four other scored props give 3 + 8 = 11.
        const bool steel =
            p.TypeIndex >= 0 && p.TypeIndex < catalogue.Count && catalogue.Types[p.TypeIndex].Steel;
        rounds += steel ? 1 : 2;
    }
    return rounds;
}

void RecountRounds(Workspace& ws) {
    Match& m = ws.Match;
    m.MatchRoundCount = 0;
    for (Stage& st : m.Stages) {
        if (!st.InUse) continue;
        // A manual count is kept but still joins the total: 11 computed and 20 by hand make 31.
        if (!st.RoundManual) st.RoundCount = AutoRoundCount(st, ws.Catalogue);
        m.MatchRoundCount += st.RoundCount;
    }
    // If the current stage is not in use, the loop skipped it and the box shows its stored count.
    const Stage& current = m.Current();
    ws.Panel.MatchRoundText = std::to_string(m.MatchRoundCount);
    ws.Panel.StageRoundText = std::to_string(current.RoundCount);
    ws.Panel.StageRoundEnabled = current.RoundManual == 1;
    ws.Panel.StageRoundManual = current.RoundManual == 1;
}

} // namespace mervanto
