// The shot a double click fires in shoot mode: from the eye through the pointer to the first of the
// back wall, one side wall or the floor, with splash lines on delicate walls. No GL needed.
#pragma once

#include "app/Workspace.h"
#include "render/RangeGeometry.h"

namespace mervanto {

enum class ShotHit { Nothing, Floor, LeftWall, BackWall, RightWall };

// Rotation by degrees about a unit axis, right-handed as glRotate.
Vec3 RotateAbout(const Vec3& v, const Vec3& axis, float degrees);

// Where the ray from eye meets the surface ahead of the eye, if inside its quadrilateral.
bool SurfaceHit(const WallQuad& surface, const Vec3& eye, const Vec3& direction, Vec3& hit);

// Even-odd test of a point in the plane of the quadrilateral, seen along the normal's main axis.
bool InsideQuad(const std::array<Vec3, 4>& corners, const Vec3& normal, const Vec3& point);

// The eye the shot starts from: the walker's or the fly camera's.
Vec3 ShotEye(const ViewPoint& vp);

// A far end on the ray from eye through pointFar, viewDepth from the eye.
Vec3 ShotFarEnd(const Vec3& eye, const Vec3& pointFar, float viewDepth);

// Records the shot (and any splash lines) in the view's shot table and advances the counter.
ShotHit FireShot(ViewState& view, const RangeGeometry& geometry, const Range& range, const Vec3& eye,
                 const Vec3& farEnd);

// The whole shot of a double click once the view has unprojected the pointer to pointerFar (any
// point beyond the eye on the pointer's ray): from the current stage's eye, ViewDepth long, against
// the current stage's range as the last 3D paint left its geometry and facing flags.
ShotHit ShootFromView(Workspace& ws, const RangeGeometry& geometry, const Vec3& pointerFar);

} // namespace mervanto
