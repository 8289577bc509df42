// The printed picture of a stage, laid out and drawn the same way by both picture sources (the
// view windows in the program, the offscreen contexts in the tool): the camera and pixel size for
// a request, then the drawing into whatever framebuffer the source has bound.
#pragma once

#include "app/Workspace.h"
#include "render/PictureFit.h"
#include "reports/PictureSource.h"
#include "reports/PlanExport.h"

namespace mervanto {

// What one print picture is drawn with.
struct PrintLayout {
    PictureKind Kind = PictureKind::RealView;
    PixelSize Size;
    ViewPoint View;      // the stage's record with the picture's camera and no selection
    double FarPlane = 1; // of the 3D lens
    double FovY = 45;    // of the 3D lens, degrees
    PlanExtents Drawn;   // plan: what the stage draws
    PlanExtents Shown;   // plan: what the picture shows, the margin included
    bool Print = true;   // print colours on white; false: the screen's, on black
};

// The layout of the current stage's picture. viewSize is the view's picture size, for a request
// of zero size and as the saved camera's shape (the shape the designer framed it in).
PrintLayout LayOutPicture(Workspace& ws, const SceneRenderer& renderer, PictureKind kind,
                          const PictureRequest& request, PixelSize viewSize);

// Draws the layout into the bound framebuffer of Size, with the glyph lists from fontBase in the
// current context, and leaves the stage's cameras, selection and eye as they were.
void DrawPrintPicture(Workspace& ws, const SceneRenderer& renderer, Gl& gl, const PrintLayout& layout,
                      unsigned fontBase);

// Where DrawPrintPlan puts the plan: the layout's frame centred in the picture, in millimetres of
// the picture printed at pxPerMm.
PlanPlacement PrintPlanPlacement(const PrintLayout& layout, double pxPerMm);

// The plan's print picture drawn as the plan export draws a sheet, at the layout's frame and size:
// the targets outlined and numbered, the height tags kept apart, the front edge and downrange
// marked, the labels sized for the picture printed at pxPerMm pixels a millimetre. Top row first.
Picture DrawPrintPlan(Workspace& ws, const PrintLayout& layout, double pxPerMm);

} // namespace mervanto
