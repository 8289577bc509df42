// Builds the range's line table and surfaces from its Range record: floor outline, the three
// leaning walls, the floor grid clipped to the floor edges and the horizontal lines on each wall.
#include "render/RangeGeometry.h"
#include "model/Kit.h"

#include "persist/RangeLibrary.h"

#include <algorithm>

namespace mervanto {

namespace {

struct Plan {
    float x, d; // across, downrange
};

Vec3 At(Plan p, float y) {
    return {p.x, y, -p.d};
}

bool Append(RangeGeometry& g, const Vec3& a, const Vec3& b, bool planVisible, bool quad, int wallId) {
    // A range large enough to fill the table simply loses its last lines.
    if (g.Count >= kRangeLineSlots) return false;
    RangeLineEntry& l = g.Lines[g.Count++];
    l = RangeLineEntry{a.x, a.y, a.z, b.x, b.y, b.z, std::uint8_t(planVisible), std::uint8_t(quad), wallId};
    return true;
}

struct Wall {
    Plan from, to; // base edge, in the order the quad runs
    Plan outward;  // unit direction the top leans towards
    float height, tanA;
    int id;
};

float LeanAngle(float& angle) {
    if (std::fabs(angle) < 0.1f) angle = 0.1f;
    return angle;
}

// The grid line a-b clipped to the floor: the first two proper crossings with the edges in order.
void ClipToFloor(RangeGeometry& g, Plan a, Plan b, const std::array<std::array<Plan, 2>, 4>& edges) {
    Plan hits[2];
    int n = 0;
    for (const auto& e : edges) {
        float x, y;
        if (SegmentIntersect(a.x, a.d, b.x, b.d, e[0].x, e[0].d, e[1].x, e[1].d, x, y) == 1)
            hits[n++] = {x, y};
        if (n == 2) break;
    }
    if (n == 2) Append(g, At(hits[0], 0), At(hits[1], 0), true, false, 0);
}

} // namespace

int SegmentIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                     float& y) {
    const float a1 = y2 - y1, b1 = x1 - x2, c1 = x2 * y1 - x1 * y2;
    const float r3 = a1 * x3 + b1 * y3 + c1, r4 = a1 * x4 + b1 * y4 + c1;
    if (r3 != 0 && r4 != 0 && (r3 > 0) == (r4 > 0)) return 0;
    const float a2 = y4 - y3, b2 = x3 - x4, c2 = x4 * y3 - x3 * y4;
    const float r1 = a2 * x1 + b2 * y1 + c2, r2 = a2 * x2 + b2 * y2 + c2;
    if (r1 != 0 && r2 != 0 && (r1 > 0) == (r2 > 0)) return 0;
    const float denom = a1 * b2 - a2 * b1;
    if (denom == 0) return 2;
    // Exact on floats: the half-unit rounding offset only makes sense for integer inputs.
    x = (b1 * c2 - b2 * c1) / denom;
    y = (a2 * c1 - a1 * c2) / denom;
    return 1;
}

Vec3 PlaneNormal(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
    return Normalised(Cross(p3 - p2, p1 - p2));
}

float GridStartX(const Range& r) {
    return std::floor(std::min(0.0f, r.BackLeftX));
}

void BuildRangeLines(RangeGeometry& g, Range& r, float step) {
    g.Lines.fill(RangeLineEntry{});
    g.Count = 0;
    const float FW = r.FrontWidth, BX = r.BackLeftX, LL = r.BackLeftY, BW = r.BackWidth, RL = r.BackRightY;
    const Plan frontLeft{0, 0}, frontRight{FW, 0}, backLeft{BX, LL}, backRight{BX + BW, RL};

    Append(g, At(frontLeft, 0), At(backLeft, 0), true, true, 0);
    Append(g, At(backRight, 0), At(frontRight, 0), true, true, 0);
    g.Quads[FloorSurface].Corners = {At(frontLeft, 0), At(backLeft, 0), At(backRight, 0), At(frontRight, 0)};
    g.Quads[FloorSurface].Normal = {0, 1, 0};
    g.Quads[FloorSurface].Point = At(frontLeft, 0);

    auto dir = [](float degrees) { return Plan{std::cos(Radians(degrees)), std::sin(Radians(degrees))}; };
    const float leftL = Degrees(std::atan2(BX, LL));
    const float backL = Degrees(std::atan2(RL - LL, BW)) + 90;
    const float rightL = Degrees(std::atan2(FW - BX - BW, RL));
    const Plan leftDir{-std::cos(Radians(leftL)), std::sin(Radians(leftL))};
    const std::array<Wall, 3> walls = {{
        {frontLeft, backLeft, leftDir, r.LeftHeight, std::tan(Radians(LeanAngle(r.LeftAngle))), 1},
        {backLeft, backRight, dir(backL), r.BackHeight, std::tan(Radians(LeanAngle(r.BackAngle))), 2},
        {backRight, frontRight, dir(rightL), r.RightHeight, std::tan(Radians(LeanAngle(r.RightAngle))), 3},
    }};

    auto raised = [](const Wall& w, Plan base, float t) {
        const float m = t / w.tanA;
        return At(Plan{base.x + w.outward.x * m, base.d + w.outward.d * m}, t);
    };
    for (const Wall& w : walls) {
        const Vec3 b0 = At(w.from, 0), t0 = raised(w, w.from, w.height);
        const Vec3 t1 = raised(w, w.to, w.height), b1 = At(w.to, 0);
        Append(g, b0, t0, false, true, w.id);
        Append(g, t1, b1, false, true, w.id);
        WallQuad& q = g.Quads[w.id - 1];
        q.Corners = {b0, t0, t1, b1};
        switch (w.id) {
        case 1: // left: from the front corner to the back one
            q.Normal = PlaneNormal(t0, b1, t1);
            q.Point = b1;
            break;
        case 2: // back: from the left corner to the right one; the product points out, so turn it
            q.Normal = PlaneNormal(t0, t1, b1) * -1.0f;
            q.Point = t1;
            break;
        default: // right: from the back corner to the front one
            q.Normal = PlaneNormal(b1, t1, t0);
            q.Point = t1;
            break;
        }
    }

    const float minX = GridStartX(r);
    const float maxX = std::ceil(std::max(BX + BW, FW));
    const float maxD = std::ceil(std::max(LL, RL));
    const std::array<Plan, 2> front{frontLeft, frontRight}, back{backLeft, backRight},
        left{frontLeft, backLeft}, right{backRight, frontRight};
    // Each loop is bounded by the table: a range too large for it (or not finite) would otherwise
    // count on for ever.
    for (int i = 0; i <= kRangeLineSlots && g.Count < kRangeLineSlots; ++i) {
        const float x = minX + i * step;
        if (x > maxX) break;
        ClipToFloor(g, {x, -100}, {x, maxD + 100}, {front, back, left, right});
    }
    for (int i = 0; i <= kRangeLineSlots && g.Count < kRangeLineSlots; ++i) {
        const float d = i * step;
        if (d > maxD) break;
        ClipToFloor(g, {minX - 100, d}, {maxX + 100, d}, {left, right, front, back});
    }

    for (const Wall& w : walls)
        for (int i = 1; i <= kRangeLineSlots && g.Count < kRangeLineSlots; ++i) {
            const float t = i * step;
            if (t >= w.height) break;
            Append(g, raised(w, w.from, t), raised(w, w.to, t), false, false, w.id);
        }
}

void UpdateFacing(RangeGeometry& g, const Vec3& eye) {
    for (int k = 0; k < 3; ++k) g.FacingAway[k] = Dot(g.Quads[k].Normal, eye - g.Quads[k].Point) < 0;
}

} // namespace mervanto
