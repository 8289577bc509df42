// The range as drawable geometry, computed once per range change: the line table of floor outline,
// walls, grid and wall lines, and the four surfaces that ray shooting and the wall facing test read.
#pragma once

#include "model/Kit.h"

#include <array>
#include <cstdint>

namespace mervanto {

struct Range;

struct RangeLineEntry {
    float X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
    std::uint8_t PlanVisible = 0;
    std::uint8_t Quad = 0; // with the next entry, a four-sided outline
    int WallId = 0;        // 0 floor item, 1 left, 2 back, 3 right wall
};

struct WallQuad {
    std::array<Vec3, 4> Corners{};
    Vec3 Normal; // into the range (up for the floor)
    Vec3 Point;  // one point on the surface
};

enum Surface { LeftWall = 0, BackWall = 1, RightWall = 2, FloorSurface = 3 };

inline constexpr int kRangeLineSlots = 5000;
inline constexpr float kMetricStep = 100.0f;
inline constexpr float kImperialStep = 91.44f;

struct RangeGeometry {
    std::array<RangeLineEntry, kRangeLineSlots> Lines{};
    int Count = 0;
    std::array<WallQuad, 4> Quads{};  // indexed by Surface
    std::array<bool, 3> FacingAway{}; // left, back, right: the eye is outside the wall
};

// 0: the segments do not meet; 1: they meet at (x, y); 2: they are collinear.
int SegmentIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                     float& y);

// Unit normal (p3 - p2) x (p1 - p2) of the plane through three points; zero for collinear points.
Vec3 PlaneNormal(const Vec3& p1, const Vec3& p2, const Vec3& p3);

// Where the floor grid's first line across lies: the front-left corner, or further left when the
// back-left corner is; the lines downrange start at the front edge.
float GridStartX(const Range& range);

// Fills the table and the surfaces. Wall angles below 0.1 degree in magnitude are first raised to
// 0.1 in the range itself, so the slant stays finite.
void BuildRangeLines(RangeGeometry& geometry, Range& range, float step);

// Recomputes which walls the eye sees from outside.
void UpdateFacing(RangeGeometry& geometry, const Vec3& eye);

} // namespace mervanto
