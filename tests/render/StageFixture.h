// A workspace with the built-in catalogue, bound draw routines and a rectangular bay on stage 0,
// for the render tests and the redraw benchmark.
#pragma once

#include "app/Workspace.h"
#include "render/SceneRenderer.h"

#include <memory>
#include <string>

namespace mervanto::testing {

// The nine paper and six steel target types the renderer draws, paper first.
inline constexpr const char* kTargetTypes[] = {"Classic Target",
                                               "Classic No Shoot",
                                               "Metric Target",
                                               "Metric No Shoot",
                                               "Classic; One Hardcover",
                                               "Metric; One Hardcover",
                                               "Classic; Double Hardcover",
                                               "Swinger",
                                               "Twister",
                                               "Popper Full Size",
                                               "Popper Mini Size",
                                               "Popper; Classic",
                                               "Popper; Classic Mini",
                                               "IPSC Plate",
                                               "IPSC Plate; Square"};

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
        const int type = ws->catalogue.FindByName(name);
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
