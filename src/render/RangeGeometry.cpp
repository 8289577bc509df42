// Builds the range's line table and surfaces from its Range record: floor outline, the three
// leaning walls, the floor grid clipped to the floor edges and the horizontal lines on each wall.
#include "render/RangeGeometry.h"
#include "model/Kit.h"

#include "persist/RangeLibrary.h"

#include <algorithm>

namespace mervanto {

namespace {

struct Plan {
    float X, D; // across, downrange
};

Vec3 At(Plan p, float y) {
    return {p.X, y, -p.D};
}

bool Append(RangeGeometry& g, const Vec3& a, const Vec3& b, bool planVisible, bool quad, int wallId) {
    // A range large enough to fill the table simply loses its last lines.
    if (g.Count >= kRangeLineSlots) return false;
    RangeLineEntry& l = g.Lines[g.Count++];
    l = RangeLineEntry{a.X, a.Y, a.Z, b.X, b.Y, b.Z, std::uint8_t(planVisible), std::uint8_t(quad), wallId};
    return true;
}

struct Wall {
    Plan From, To; // base edge, in the order the quad runs
    Plan Outward;  // unit direction the top leans towards
    float Height, TanA;
    int Id;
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
        if (SegmentIntersect(a.X, a.D, b.X, b.D, e[0].X, e[0].D, e[1].X, e[1].D, x, y) == 1)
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
    const float frontW = r.FrontWidth, backX = r.BackLeftX, leftY = r.BackLeftY, backW = r.BackWidth,
                rightY = r.BackRightY;
    const Plan frontLeft{0, 0}, frontRight{frontW, 0}, backLeft{backX, leftY},
        backRight{backX + backW, rightY};

    Append(g, At(frontLeft, 0), At(backLeft, 0), true, true, 0);
    Append(g, At(backRight, 0), At(frontRight, 0), true, true, 0);
    g.Quads[FloorSurface].Corners = {At(frontLeft, 0), At(backLeft, 0), At(backRight, 0), At(frontRight, 0)};
    g.Quads[FloorSurface].Normal = {0, 1, 0};
    g.Quads[FloorSurface].Point = At(frontLeft, 0);

    auto dir = [](float degrees) { return Plan{std::cos(Radians(degrees)), std::sin(Radians(degrees))}; };
    const float leftL = Degrees(std::atan2(backX, leftY));
    const float backL = Degrees(std::atan2(rightY - leftY, backW)) + 90;
    const float rightL = Degrees(std::atan2(frontW - backX - backW, rightY));
    const Plan leftDir{-std::cos(Radians(leftL)), std::sin(Radians(leftL))};
    const std::array<Wall, 3> walls = {{
        {frontLeft, backLeft, leftDir, r.LeftHeight, std::tan(Radians(LeanAngle(r.LeftAngle))), 1},
        {backLeft, backRight, dir(backL), r.BackHeight, std::tan(Radians(LeanAngle(r.BackAngle))), 2},
        {backRight, frontRight, dir(rightL), r.RightHeight, std::tan(Radians(LeanAngle(r.RightAngle))), 3},
    }};

    auto raised = [](const Wall& w, Plan base, float t) {
        const float m = t / w.TanA;
        return At(Plan{base.X + w.Outward.X * m, base.D + w.Outward.D * m}, t);
    };
    for (const Wall& w : walls) {
        const Vec3 b0 = At(w.From, 0), t0 = raised(w, w.From, w.Height);
        const Vec3 t1 = raised(w, w.To, w.Height), b1 = At(w.To, 0);
        Append(g, b0, t0, false, true, w.Id);
        Append(g, t1, b1, false, true, w.Id);
        WallQuad& q = g.Quads[w.Id - 1];
        q.Corners = {b0, t0, t1, b1};
        switch (w.Id) {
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
    const float maxX = std::ceil(std::max(backX + backW, frontW));
    const float maxD = std::ceil(std::max(leftY, rightY));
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
            if (t >= w.Height) break;
            Append(g, raised(w, w.From, t), raised(w, w.To, t), false, false, w.Id);
        }
}

void UpdateFacing(RangeGeometry& g, const Vec3& eye) {
    for (int k = 0; k < 3; ++k) g.FacingAway[k] = Dot(g.Quads[k].Normal, eye - g.Quads[k].Point) < 0;
}

} // namespace mervanto
