// The scene drawing shared by the 3D view, the plan view and every printed picture: the range in
// both modes, the shots, and the helpers and conventions each prop's draw routine follows.
#pragma once

#include "app/Workspace.h"
#include "model/Kit.h"
#include "render/Gl.h"
#include "render/RangeGeometry.h"

#include <string_view>

namespace mervanto {

// What a draw routine works with: the target of the drawing, the document and the range geometry.
struct RenderContext {
    Gl& gl;
    Workspace& ws;
    RangeGeometry& geometry;

    Stage& stage() { return ws.Match.Current(); }
    ViewPoint& viewPoint() { return stage().View; }
    Prop& prop(int slot) { return stage().Props[slot]; }
    const PropType& type(int slot) { return ws.Catalogue.Types[prop(slot).TypeIndex]; }
    bool lighting() { return viewPoint().Lighting != 0; }
    bool realPrint() const { return ws.View.RealPrintMode; }
    bool anyPrint() const { return ws.View.RealPrintMode || ws.View.PlanPrintMode; }
};

// Sets the prop's colour: black while printing in monochrome, darkened in 3D print mode, red when
// selected, else the type's own colour.
void SetPropColour(RenderContext& ctx, int slot, int r, int g, int b);

// The colour SetPropColour would choose, for routines that mix it with colours of their own.
struct Rgb8 {
    int r, g, b;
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

// The same rotation a prop's turn by -R gives a local point (u, v, w), in room coordinates.
struct Turn {
    float c, s;
    explicit Turn(float degrees);
};

class SceneRenderer {
public:
    explicit SceneRenderer(Workspace& ws) : ws_(ws) {}

    // The 3D view's picture: the range (or the "no stage" text), the shots, every prop.
    void DrawScene(Gl& gl);
    // The plan view's objects that come from the renderer: the range in plan mode and every prop.
    void DrawPlanObjects(Gl& gl);
    // mode 0 for the 3D view, 1 for the plan.
    void DrawRange(Gl& gl, int rangeIndex, int mode);

    RangeGeometry& geometry() { return geometry_; }

private:
    void DrawRange3D(RenderContext& ctx, Range& range, int rangeIndex, float step);
    void DrawRangePlan(RenderContext& ctx, const Range& range, float step);
    void DrawLineTable(RenderContext& ctx, const Range& range, bool plan);
    void DrawSteelArc(RenderContext& ctx, bool plan);
    void DrawRulers(RenderContext& ctx, const Range& range, float step);
    void DrawProps(RenderContext& ctx, bool plan);

    Workspace& ws_;
    RangeGeometry geometry_;
};

// Sets PropType::Draw for every type this layer can draw, looked up by name.
void BindDrawRoutines(PropCatalogue& catalogue);

// Shared by the families' files.
void BindByName(PropCatalogue& catalogue, std::string_view name, DrawRoutine draw);
void BindPaperTargets(PropCatalogue& catalogue);
void BindSteelTargets(PropCatalogue& catalogue);

} // namespace mervanto
