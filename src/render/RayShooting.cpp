// Ray shooting against the range surfaces recorded by the range drawing: three surface tests at
// most, the counter's wraps, and the five splash lines a delicate wall shows around an impact.
#include "render/RayShooting.h"
#include "model/Kit.h"

#include "persist/RangeLibrary.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {

// Traces one shot along a straight ray and records it in a fixed table. FireShot takes the slot at
// the counter, tests the back wall, then one side wall, then the floor, and stops at the first
// hit. SurfaceHit finds the point on the plane and InsideQuad checks it against the outline;
// AddSplash then adds lines on a delicate wall. Shots and splash lines share one counter: a wall
// hit or a miss resets it at this limit, while floor shots and splash lines run on to the table's
// end.
constexpr int kPrimaryWrap = 256;

// Clamps the stored counter itself, so a value of 5000 becomes 4999 before it serves as an index.
int& Count(ShotTable& shots) {
    shots.Count = std::clamp(shots.Count, 0, kShotSlots - 1);
    return shots.Count;
}

void Advance(ShotTable& shots, int wrap) {
    if (++shots.Count >= wrap) shots.Count = 0;
}

void AddSplash(ShotTable& shots, const Vec3& normal, const Vec3& hit, const Vec3& eye) {
    const Vec3 d = Normalised(hit - eye);
    const float alpha = Degrees(std::acos(std::clamp(-Dot(normal, d), -1.0f, 1.0f)));
    const Vec3 axis = Normalised(Cross(d, normal));
    // Turns the shot's direction towards the normal until it lies in the wall. At alpha 30 the
    // direction is 150 degrees from the normal, so a turn of 60 leaves the required 90.
    Vec3 along = RotateAbout(d, axis, 180 - (alpha + 90));
    // A shot square to the wall has no path along it; splash downwards (or sideways on a floor-like
    // wall) so the five lines keep their lengths.
    if (Length(along) < 0.5f) {
        along = Normalised(Vec3{0, -1, 0} - normal * Dot(normal, Vec3{0, -1, 0}));
        if (Length(along) < 0.5f) along = Normalised(Vec3{1, 0, 0} - normal * Dot(normal, Vec3{1, 0, 0}));
    }
    static constexpr struct {
        float Turn, Length;
    } kRays[] = {{0, 100}, {15, 70}, {-15, 70}, {30, 40}, {-30, 40}};
    for (const auto& ray : kRays) {
        ShotSegment& s = shots.Segments[Count(shots)];
        s.Start = hit;
        s.End = hit + RotateAbout(along, normal, ray.Turn) * ray.Length;
        Advance(shots, kShotSlots);
    }
}

} // namespace

Vec3 RotateAbout(const Vec3& v, const Vec3& k, float degrees) {
    const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees)), t = 1 - c;
    const float a = k.X, b = k.Y, d = k.Z;
    return {v.X * (c + a * a * t) + v.Y * (a * b * t - d * s) + v.Z * (a * d * t + b * s),
            v.X * (a * b * t + d * s) + v.Y * (c + b * b * t) + v.Z * (b * d * t - a * s),
            v.X * (a * d * t - b * s) + v.Y * (b * d * t + a * s) + v.Z * (c + d * d * t)};
}

bool InsideQuad(const std::array<Vec3, 4>& corners, const Vec3& n, const Vec3& point) {
    const float ax = std::fabs(n.X), ay = std::fabs(n.Y), az = std::fabs(n.Z);
    // Keep the two axes other than the normal's main one, lower-numbered first.
    auto project = [&](const Vec3& p) -> std::array<float, 2> {
        if (az > ax && az > ay) return {p.X, p.Y};
        if (ay >= ax) return {p.X, p.Z};
        return {p.Y, p.Z};
    };
    const auto q = project(point);
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const auto pi = project(corners[i]), pj = project(corners[j]);
        // The half-open ranges count a corner shared by two edges once and leave out edges level
        // with the point, so the division below never has a zero divisor.
        const bool spans = (pi[1] <= q[1] && q[1] < pj[1]) || (pj[1] <= q[1] && q[1] < pi[1]);
        if (spans && q[0] < (pj[0] - pi[0]) * (q[1] - pi[1]) / (pj[1] - pi[1]) + pi[0]) inside = !inside;
    }
    return inside;
}

bool SurfaceHit(const WallQuad& s, const Vec3& e, const Vec3& d, Vec3& hit) {
    const float nd = Dot(s.Normal, d);
    if (nd == 0) return false;
    const float t = (Dot(s.Normal, s.Corners[0]) - Dot(s.Normal, e)) / nd;
    // Written as a negation so that NaN is rejected too, along with surfaces behind the eye. From
    // 150 above a floor at 0, a direction of -50 in Y gives t = 3.
    if (!(t > 0)) return false;
    hit = e + d * t;
    return InsideQuad(s.Corners, s.Normal, hit);
}

Vec3 ShotEye(const ViewPoint& vp) {
    if (vp.WalkMode) return {vp.WalkX, vp.EyeHeight, vp.WalkZ};
    return vp.FlyEye;
}

Vec3 ShotFarEnd(const Vec3& eye, const Vec3& pointFar, float viewDepth) {
    const Vec3 d = pointFar - eye;
    const float len = Length(d);
    return len > 0 ? eye + d * (viewDepth / len) : pointFar;
}

ShotHit FireShot(ShotTable& shots, const RangeGeometry& g, const Range& range, const Vec3& eye,
                 const Vec3& farEnd) {
    ShotSegment& seg = shots.Segments[Count(shots)];
    seg.Start = eye;
    seg.End = farEnd;
    const Vec3 d = farEnd - eye;
    // The sign follows X, except that X = 0 with negative Z yields pi and counts as right.
    const bool goesRight = std::atan2(d.X, d.Z) > 0;

    struct Wall {
        mervanto::Surface Surface;
        ShotHit Hit;
        bool Delicate;
    };
    const Wall back{BackWall, ShotHit::BackWall, range.BackDelicate != 0};
    const Wall side = goesRight ? Wall{RightWall, ShotHit::RightWall, range.RightDelicate != 0}
                                : Wall{LeftWall, ShotHit::LeftWall, range.LeftDelicate != 0};
    for (const Wall& w : {back, side}) {
        Vec3 h;
        if (g.FacingAway[w.Surface] || !SurfaceHit(g.Quads[w.Surface], eye, d, h)) continue;
        seg.End = h;
        // Moves past the shot's own slot first, otherwise the first splash line would overwrite
        // it.
        Advance(shots, kPrimaryWrap);
        if (w.Delicate) AddSplash(shots, g.Quads[w.Surface].Normal, h, eye);
        return w.Hit;
    }
    Vec3 h;
    if (SurfaceHit(g.Quads[FloorSurface], eye, d, h)) {
        seg.End = h;
        Advance(shots, kShotSlots);
        return ShotHit::Floor;
    }
    Advance(shots, kPrimaryWrap);
    return ShotHit::Nothing;
}

} // namespace mervanto
