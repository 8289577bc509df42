// The range as drawable geometry, computed once per range change: the line table of floor outline,
// walls, grid and wall lines, and the four surfaces that ray shooting and the wall facing test read.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace mervanto {

struct Range;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
};
inline float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const Vec3& v) {
    return std::sqrt(Dot(v, v));
}
// Unit length; a zero vector stays zero.
inline Vec3 Normalised(const Vec3& v) {
    const float len = Length(v);
    return v * (1.0f / (len == 0 ? 1.0f : len));
}

struct RangeLineEntry {
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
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

// Fills the table and the surfaces. Wall angles below 0.1 degree in magnitude are first raised to
// 0.1 in the range itself, so the slant stays finite.
void BuildRangeLines(RangeGeometry& geometry, Range& range, float step);

// Recomputes which walls the eye sees from outside.
void UpdateFacing(RangeGeometry& geometry, const Vec3& eye);

} // namespace mervanto
