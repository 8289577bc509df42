// The shot a double click fires in shoot mode: from the eye through the pointer to the first of the
// back wall, one side wall or the floor, with splash lines on delicate walls. No GL needed.
#pragma once

#include "model/Model.h"
#include "render/RangeGeometry.h"

#include <array>

namespace mervanto {

struct Range;

// One recorded shot segment, scene coordinates.
struct ShotSegment {
    Vec3 Start;
    Vec3 End;
};
inline constexpr int kShotSlots = 5000;

// The shots fired in shoot mode, with the counter of the next free segment.
struct ShotTable {
    std::array<ShotSegment, kShotSlots> Segments{};
    int Count = 0;
};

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

// Records the shot (and any splash lines) in the shot table and advances the counter.
ShotHit FireShot(ShotTable& shots, const RangeGeometry& geometry, const Range& range, const Vec3& eye,
                 const Vec3& farEnd);

} // namespace mervanto
