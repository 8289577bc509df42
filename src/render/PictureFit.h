// The framing of printed pictures: a plan fitted to everything the stage draws, and a 3D overview
// camera that shows every target. Measured on the drawing itself (through RecordingGl), so a prop's
// whole shape counts, whatever its type, and no stored camera is needed.
#pragma once

#include "model/Model.h"
#include "render/SceneRenderer.h"

namespace mervanto {

// A rectangle in plan coordinates (x across from the bay's left edge, y downrange from its front).
struct PlanExtents {
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    float Width() const { return MaxX - MinX; }
    float Height() const { return MaxY - MinY; }
};

// The range outline and every prop as the plan draws them (texts not counted); a stage that draws
// nothing gets a 1 m square at the bay's corner.
PlanExtents PlanDrawingExtents(const SceneRenderer& renderer, const Scene& scene, SceneCaches& caches);

// The plan camera over extents grown by a margin on every side, and the picture's width over height.
struct PlanFrame {
    float CentreX = 0, CentreY = 0, Height = 0; // ViewPoint's PlanCentreX, PlanCentreY, PlanHeight
    PlanExtents Shown;                          // what the picture shows, margin included
    double Aspect = 1;
};
PlanFrame FitPlanFrame(const PlanExtents& extents);

// The largest picture of the given width over height inside maxWidth x maxHeight, at least 1 x 1.
struct PixelSize {
    int Width = 0, Height = 0;
    bool operator==(const PixelSize&) const = default;
};
PixelSize FitPictureSize(double aspect, int maxWidth, int maxHeight);

// Whether a type counts as a target for the overview: scored, or a paper or steel no-shoot.
bool IsTargetType(const PropType& type);

// The 3D overview: a fly camera from behind the front edge, looking downrange, raised until the
// props in front hide no target where it can, far enough back that every prop (the bay when there
// are none) fits the 3D lens at aspect with a margin.
struct OverviewFit {
    ViewPoint View;    // the stage's own record with the fly camera set and walk mode off
    double FarPlane;   // deep enough for the farthest prop
    int HiddenTargets; // targets whose middle the other props still hide from this camera
};
OverviewFit FitOverviewCamera(const SceneRenderer& renderer, const Scene& scene, SceneCaches& caches,
                              double aspect, double viewDepth);

} // namespace mervanto
