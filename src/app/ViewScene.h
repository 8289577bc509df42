// The scene the two views draw, read from the workspace, and the steps around a paint that do
// write to it: the range geometry before a 3D draw and the shot of a double click.
#pragma once

#include "app/Workspace.h"

namespace mervanto {

// The current stage's scene with the display options the workspace holds.
Scene SceneOf(const Workspace& ws);

// Run before every 3D draw: rebuilds a stale range geometry of the current stage's range (kept
// once the 3D view has painted) and turns the walls' facing to the current eye.
void PrepareRealPaint(Workspace& ws, bool realPainted);

// The whole shot of a double click once the view has unprojected the pointer to pointerFar (any
// point beyond the eye on the pointer's ray): from the current stage's eye, ViewDepth long, against
// the current stage's range as the last 3D paint left its geometry and facing flags, or as it is
// now when it changed since that paint.
ShotHit ShootFromView(Workspace& ws, const Vec3& pointerFar);

} // namespace mervanto
