// The scene drawing shared by the 3D view, the plan view and every printed picture: the range in
// both modes, the shots, and the helpers and conventions each prop's draw routine follows.
#pragma once

#include "model/Kit.h"
#include "model/Model.h"
#include "model/PropCatalogue.h"
#include "persist/RangeLibrary.h"
#include "render/Gl.h"
#include "render/RangeGeometry.h"
#include "render/RayShooting.h"
#include "render/WallGeometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace mervanto {

// How the picture is drawn, beside the stage's own camera switches (wire frame, lighting).
struct DisplayOptions {
    bool Monochrome = false;    // every prop black, for printed plans
    bool ShowWalls = true;      // the global switch beside each range's own
    bool Imperial = false;      // ruler steps and height tags in feet and inches
    double PrinterDarken = 1;   // colour factor of 3D print pictures
    bool ShootMode = false;     // the shots shown and the blue cursor hidden
    bool CursorTracking = true; // the cursor's colour: tracking or frozen
    bool Cursor = true;         // the blue cursor drawn (printed pictures leave it out)
    float SteelArc = 700;       // the arc round selected steel, cm: the steel-distance rule's
};

// What one picture draws, all of it read-only: the match (its current stage, the cursor), the
// ranges, the shots and the display options.
struct Scene {
    const mervanto::Match& Match;
    const RangeLibrary& Ranges;
    const ShotTable& Shots;
    DisplayOptions Options;
};

// What the drawing keeps between pictures and between the two views.
struct SceneCaches {
    RangeGeometry Geometry;        // the current range's lines and surfaces, with the walls' facing
    unsigned RealFontListBase = 0; // glyph lists in the 3D view's context
    unsigned PlanFontListBase = 0; // and in the plan view's
    bool RealPrintMode = false;    // a white-background picture of a view is being taken
    bool PlanPrintMode = false;
    int DetailSegments = 8; // circle detail, with its "near" flag
    bool DetailNear = true;
    // The faces of the walls with ports; on the heap, it is about 250 kB.
    std::unique_ptr<WallPool> Walls = std::make_unique<WallPool>();
    SoilMesh Soil; // the mound the soil-pile routine draws
};

// What a draw routine works with: the target of the drawing, the scene, the catalogue and the caches.
struct RenderContext {
    mervanto::Gl& Gl;
    const mervanto::Scene& Scene;
    const PropCatalogue& Catalogue;
    SceneCaches& Caches;
    int StageSlot = -1;     // the stage drawn; -1 for the current one
    bool ShapeOnly = false; // drawn for the checks' shapes: no lighting, one circle detail

    int StageIndex() const { return StageSlot >= 0 ? StageSlot : Scene.Match.CurrentStage; }
    const mervanto::Stage& Stage() const { return Scene.Match.Stages[StageIndex()]; }
    const mervanto::ViewPoint& ViewPoint() const { return Stage().View; }
    const mervanto::Prop& Prop(int slot) const { return Stage().Props[slot]; }
    const PropType& Type(int slot) const { return Catalogue.Types[Prop(slot).TypeIndex]; }
    const DisplayOptions& Options() const { return Scene.Options; }
    bool Lighting() const { return !ShapeOnly && ViewPoint().Lighting != 0; }
    bool RealPrint() const { return Caches.RealPrintMode; }
    bool AnyPrint() const { return Caches.RealPrintMode || Caches.PlanPrintMode; }
};

// Draws one prop of the current stage, in 3D or on the plan.
using DrawRoutine = void (*)(RenderContext&, int slot, bool planMode);

// A draw routine with the name of the catalogue type it draws and what its 3D surfaces are to the
// stage checks where the routine does not say otherwise (Gl::Role).
struct NamedRoutine {
    std::string_view Type;
    DrawRoutine Draw;
    ShapeRole Shape = ShapeRole::Unset;
};

// Each prop family's file registers its routines here; SceneRenderer.cpp lists the families.
std::span<const NamedRoutine> PaperTargetRoutines();
std::span<const NamedRoutine> SteelTargetRoutines();
std::span<const NamedRoutine> WallRoutines();
std::span<const NamedRoutine> OtherPropRoutines();
std::span<const NamedRoutine> VehicleRoutines();
// Every family's routines in one list.
std::vector<NamedRoutine> RegisteredRoutines();

// The routines by type index; null for a type no family draws.
using DrawTable = std::array<DrawRoutine, kTypeSlots>;
DrawTable BuildDrawTable(const PropCatalogue& catalogue);
// The shape roles by type index, Unset for a type no family draws.
using ShapeTable = std::array<ShapeRole, kTypeSlots>;
ShapeTable BuildShapeTable(const PropCatalogue& catalogue);

// Sets the prop's colour: black while printing in monochrome, darkened in 3D print mode, red when
// selected, else the type's own colour.
void SetPropColour(RenderContext& ctx, int slot, int r, int g, int b);

// The colour SetPropColour would choose, for routines that mix it with colours of their own.
struct Rgb8 {
    int R, G, B;
};
Rgb8 PropColour(RenderContext& ctx, int slot, int r, int g, int b);

// An upright box on a footprint of four local corners (u across, w towards the front) around
// (centreX, centreZ), turned by angle degrees; top and four sides, no bottom.
void DrawBox(RenderContext& ctx, bool cull, float x1, float z1, float x2, float z2, float x3, float z3,
             float x4, float z4, float centreX, float baseY, float centreZ, float height, float angle);
// Only the face between corner 1 and corner 4 of the same footprint, drawn from both sides.
void DrawPanel(RenderContext& ctx, float x1, float z1, float x2, float z2, float x3, float z3, float x4,
               float z4, float centreX, float baseY, float centreZ, float height, float angle);

// Text in the plan plane with the plan view's glyph lists.
void DrawPlanText(RenderContext& ctx, std::string_view text, float x, float y, float size);

// The segment count and near flag round props use, from the eye's distance to the point.
void ChooseCircleDetail(RenderContext& ctx, float x, float y, float z);

// A scored prop's short name and number above it, turned to face the camera.
void Draw3DLabel(RenderContext& ctx, int slot, float x, float y, float z, float scale);
// A stand's base height on the plan, beside the prop, moved by the prop's tag offsets.
void DrawHeightTag(RenderContext& ctx, int slot, bool noShoot);

// Polygon mode for the stage's wire-frame switch.
void ApplyWireFrame(RenderContext& ctx);
// Before a target's face (paper or steel): clockwise front faces, the wire-frame switch, the prop's
// pick name, both sides drawn.
void BeginTargetFace(RenderContext& ctx, int slot);

// The same rotation a prop's turn by -R gives a local point (u, v, w), in room coordinates.
struct Turn {
    float C, S;
    explicit Turn(float degrees);
};

// Draws scenes of one catalogue's types; painting writes nothing but the caches.
class SceneRenderer {
public:
    explicit SceneRenderer(const PropCatalogue& catalogue);

    // The 3D view's picture: the range (or the "no stage" text), the shots, every prop. The range
    // geometry in the caches is expected current (PrepareRangeGeometry).
    void DrawScene(Gl& gl, const Scene& scene, SceneCaches& caches) const;
    // The plan view's objects that come from the renderer: the range in plan mode and every prop.
    void DrawPlanObjects(Gl& gl, const Scene& scene, SceneCaches& caches) const;

    const DrawTable& Routines() const { return routines_; }
    const PropCatalogue& Catalogue() const { return catalogue_; }

private:
    void DrawProps(RenderContext& ctx, bool plan) const;

    const PropCatalogue& catalogue_;
    DrawTable routines_;
};

// The step before a 3D draw: a stale geometry is rebuilt from the range (which raises tiny wall
// angles in the range itself) and stays stale until keep is set; the walls' facing follows the eye.
void PrepareRangeGeometry(RangeGeometry& geometry, Range& range, float step, bool& stale, bool keep,
                          const Vec3& eye);

} // namespace mervanto
