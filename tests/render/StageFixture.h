// A workspace with the built-in catalogue, a renderer of its types and a rectangular bay on stage 0,
// for the render tests and the redraw benchmark.
#pragma once

#include "app/ViewScene.h"
#include "app/Workspace.h"
#include "render/SceneRenderer.h"

#include <memory>
#include <optional>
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

// The walls, barricades, tunnel and timber.
inline constexpr const char* kWallTypes[] = {
    "Wall; Simple",    "Wall; Doorway",         "Wall; One Port",
    "Wall; Two Ports", "Wall; Three Ports",     "Wall; Four Ports",
    "Wall; Portable",  "NRA Barricade",         "NRA Barricade with Port",
    "Cooper Tunnel",   "Timber; Generic Sheet", "Timber; Generic 4x2"};

// The lines and boxes, furniture, construction material, vehicles and the rest the renderer draws.
inline constexpr const char* kOtherPropTypes[] = {"Charge Line",
                                                  "Fault Line",
                                                  "Shooting Box",
                                                  "Table",
                                                  "Chair",
                                                  "Chain",
                                                  "Hay Bale",
                                                  "Small Gun",
                                                  "Drum; 44Gal",
                                                  "Barrel; 200 Litre",
                                                  "Tyres; Stack",
                                                  "Tyres; Stack on Side",
                                                  "Pipe; Horizontal",
                                                  "Soil; Pile",
                                                  "Bowling Pin",
                                                  "Tent",
                                                  "Car; Sedan",
                                                  "Car; Station Wagon",
                                                  "Truck; Light"};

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
    SceneRenderer renderer{ws->Catalogue};
    bool realPainted = false; // as the 3D view's flag: the range table is kept once it is set

    explicit StageFixture(const Range& range = RectangularRange(1000, 2000)) {
        ws->Ranges.Main[0] = range;
        ws->Ranges.RangeCount = 1;
        ws->Ranges.LinesStale = true;
        ws->Settings.GlobalShowWalls = true;
        BuildSoilMesh(ws->Caches.Soil); // as the workspace reset does
        Match& m = ws->Match;
        m.CurrentStage = 0;
        m.StageReady = 1;
        m.Stages[0].InUse = 1;
        m.Stages[0].RangeIndex = 0;
    }

    Stage& stage() { return ws->Match.Current(); }

    // The 3D picture as the view draws it, the range geometry brought up to date first.
    void DrawScene(Gl& gl) {
        PrepareRealPaint(*ws, realPainted);
        renderer.DrawScene(gl, SceneOf(*ws), ws->Caches);
    }
    void DrawPlan(Gl& gl) { renderer.DrawPlanObjects(gl, SceneOf(*ws), ws->Caches); }

    // A draw routine's context over the workspace as it is now.
    RenderContext Context(Gl& gl) {
        scene.emplace(SceneOf(*ws));
        return {gl, *scene, ws->Catalogue, ws->Caches};
    }
    DrawRoutine Routine(int slot) { return renderer.Routines()[stage().Props[slot].TypeIndex]; }

    // Adds a prop of the named type at (x, z), not selected.
    int Add(const std::string& name, float x, float z, float r = 0) {
        const int type = ws->Catalogue.FindByName(name);
        const int slot = *FindFreePropSlot(ws->Match, 0);
        InitPropFromType(ws->Match, 0, slot, ws->Catalogue.Types[type], type, x, z);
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

private:
    std::optional<Scene> scene;
};

} // namespace mervanto::testing
