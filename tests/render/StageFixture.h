// A workspace with a rectangular bay and the target types, for the render tests and the redraw
// benchmark; fills the types itself while the built-in catalogue is not there.
#pragma once

#include "app/Workspace.h"
#include "render/SceneRenderer.h"

#include <memory>
#include <string>

namespace mervanto::testing {

struct TargetTypeRow {
    int index;
    const char* name;
    const char* shortName;
    bool scored, steel, heightTag;
    float defaultY;
    int paramCount;
    float p0, p1;
};

inline constexpr TargetTypeRow kTargetTypes[] = {
    {0, "Classic Target", "T", true, false, true, 159.5f, 2, 0, 0},
    {2, "Classic No Shoot", "", false, false, true, 159.5f, 2, 0, 0},
    {3, "Popper Full Size", "P", true, true, false, 0, 0, 0, 0},
    {4, "Popper Mini Size", "P", true, true, false, 0, 0, 0, 0},
    {5, "IPSC Plate", "P", true, true, false, 100, 1, 20, 0},
    {11, "Classic; One Hardcover", "T", true, false, true, 160, 2, 0, 10},
    {16, "Classic; Double Hardcover", "T", true, false, true, 160, 1, 800, 0},
    {19, "Swinger", "T", true, false, false, 0, 1, 0, 0},
    {20, "Twister", "T", true, false, false, 0, 1, 0, 0},
    {27, "IPSC Plate; Square", "P", true, true, false, 60, 2, 40, 60},
    {29, "Metric Target", "T", true, false, true, 159.5f, 2, 0, 0},
    {30, "Metric No Shoot", "", false, false, true, 159.5f, 2, 0, 0},
    {31, "Metric; One Hardcover", "T", true, false, true, 160, 2, 0, 10},
    {34, "Popper; Classic", "P", true, true, false, 0, 0, 0, 0},
    {35, "Popper; Classic Mini", "P", true, true, false, 0, 0, 0, 0},
};

inline int FindType(const PropCatalogue& c, const std::string& name) {
    for (int i = 0; i < c.Count; ++i)
        if (c.Types[i].InUse && c.Types[i].Name == name) return i;
    return -1;
}

inline void EnsureTargetTypes(PropCatalogue& c) {
    if (FindType(c, "Classic Target") >= 0) return;
    for (const auto& row : kTargetTypes) {
        PropType& t = c.Types[row.index];
        t = PropType{};
        t.InUse = 1;
        t.Name = row.name;
        t.ShortName = row.shortName;
        t.Scored = row.scored;
        t.Steel = row.steel;
        t.HeightTag = row.heightTag;
        t.DefaultY = row.defaultY;
        t.ParamCount = row.paramCount;
        t.ParamDefault[0] = row.p0;
        t.ParamDefault[1] = row.p1;
    }
    if (c.Count < 46) c.Count = 46;
}

inline Range RectangularRange(float width, float length, float wallHeight = 200, float angle = 90) {
    Range r;
    r.InUse = 1;
    r.Name = "Test Bay";
    r.FrontWidth = r.BackWidth = width;
    r.BackLeftY = r.BackRightY = r.Length = length;
    r.LeftHeight = r.BackHeight = r.RightHeight = wallHeight;
    r.LeftAngle = r.BackAngle = r.RightAngle = angle;
    r.ShowWalls = 1;
    return r;
}

struct StageFixture {
    std::unique_ptr<Workspace> ws = Workspace::Create();
    SceneRenderer renderer{*ws};

    explicit StageFixture(const Range& range = RectangularRange(1000, 2000)) {
        EnsureTargetTypes(ws->catalogue);
        BindDrawRoutines(ws->catalogue);
        ws->ranges.Main[0] = range;
        ws->ranges.RangeCount = 1;
        ws->ranges.LinesStale = true;
        ws->settings.GlobalShowWalls = true;
        Match& m = ws->match;
        m.CurrentStage = 0;
        m.StageReady = 1;
        m.Stages[0].InUse = 1;
        m.Stages[0].RangeIndex = 0;
    }

    Stage& stage() { return ws->match.Current(); }

    // Adds a prop of the named type at (x, z), not selected.
    int Add(const std::string& name, float x, float z, float r = 0) {
        const int type = FindType(ws->catalogue, name);
        const int slot = *FindFreePropSlot(ws->match, 0);
        InitPropFromType(ws->match, 0, slot, ws->catalogue.Types[type], type, x, z);
        Prop& p = stage().Props[slot];
        p.R = r;
        p.Selected = 0;
        stage().View.SelectionActive = 0;
        return slot;
    }

    void Select(int slot) {
        stage().Props[slot].Selected = 1;
        stage().SelectedProp = slot;
        stage().View.SelectionActive = 1;
    }
};

} // namespace mervanto::testing
