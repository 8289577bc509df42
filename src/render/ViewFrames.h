// The camera and frame set-up of the 3D and plan views, written once for the view windows and the
// offscreen pictures: their lenses, the camera each loads from the stage's ViewPoint, the plan marks.
#pragma once

#include "model/Model.h"
#include "render/Gl.h"
#include "render/PictureFit.h"
#include "render/SceneRenderer.h"

#include <string>

namespace mervanto {

// The perspective each view draws through; the 3D view's far plane is the workspace's ViewDepth.
inline constexpr double kRealFovY = 45, kRealNearPlane = 10;
inline constexpr double kPlanFovY = 70, kPlanNearPlane = 100, kPlanFarPlane = 20000;

// The client sizes of the two views at their default window places (below their toolbars), for
// pictures drawn with no window; the program's own follow its windows.
inline constexpr int kRealViewDefaultWidth = 542, kRealViewDefaultHeight = 361;
inline constexpr int kPlanViewDefaultWidth = 228, kPlanViewDefaultHeight = 577;

// The 3D view's camera from the stage's walk or fly record, light 0 placed with it when the stage
// is lit, the name stack started and back faces culled. The projection is loaded already.
void BeginRealFrame(Gl& gl, const ViewPoint& view);
// The plan view's camera: straight down on the plan centre from the plan height; names started.
void BeginPlanFrame(Gl& gl, const ViewPoint& view);
// The plan's own marks over the renderer's objects: the blue cursor (hidden in shoot mode) and the
// 3D camera's marker with its field of view.
void DrawPlanMarks(Gl& gl, const Scene& scene);

// A printed plan's orientation, in black in the margin: "Front edge" under the bay's front edge
// (from x 0 to frontWidth), and an arrow pointing downrange with its word beside it at the right.
// drawn is what the stage draws, shown what the picture shows.
void DrawPlanPrintMarks(Gl& gl, const PlanExtents& drawn, const PlanExtents& shown, float frontWidth,
                        unsigned fontBase);

// The plan view's tool marks, drawn over everything else in plan coordinates: the rubber band's
// outline, dashed, and the measure's line with its readout beside it.
struct PlanToolMarks {
    bool Band = false;
    float BandX0 = 0, BandY0 = 0, BandX1 = 0, BandY1 = 0;
    bool Line = false;
    float LineX0 = 0, LineY0 = 0, LineX1 = 0, LineY1 = 0;
    std::string Text;
    double TextEms = 0; // the text's advance in ems
};
// The text is written with the glyph lists from fontBase at the size the ruler numbers take, beside
// the line's end on the side of the middle of the view, so that it stays inside the narrow window.
void DrawPlanToolMarks(Gl& gl, const PlanToolMarks& marks, const ViewPoint& view, unsigned fontBase);

} // namespace mervanto
