// The range's line table and surfaces built from its record: floor grid, leaning walls, wall lines,
// inward normals, and the segment and plane helpers they rest on.
#include "render/RangeGeometry.h"

#include "StageFixture.h"
#include "persist/RangeLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace mervanto {
namespace {

using testing::RectangularRange;

struct GridLines {
    std::vector<float> across;    // x of lines of constant x
    std::vector<float> downrange; // depth of lines of constant depth
};

// Sorts the floor lines by direction, in table order, so the tests can compare positions directly.
// It relies on grid lines being parallel to an axis, as they are in a rectangular bay.
GridLines FloorGrid(const RangeGeometry& g) {
    GridLines out;
    // Entries 0 and 1 are the floor's outline. They are visible in plan too and would be counted
    // as grid lines.
    for (int i = 2; i < g.Count; ++i) {
        const RangeLineEntry& l = g.Lines[i];
        if (!l.PlanVisible) continue;
        if (l.X1 == l.X2)
            out.across.push_back(l.X1);
        else
            out.downrange.push_back(-l.Z1);
    }
    return out;
}

// Heights of the horizontal lines on one wall.
std::vector<float> WallLineHeights(const RangeGeometry& g, int wallId) {
    std::vector<float> out;
    // The first eight entries are the four surface outlines, two entries each. The lines being
    // collected are level, so one end gives the height.
    for (int i = 8; i < g.Count; ++i)
        if (g.Lines[i].WallId == wallId && !g.Lines[i].Quad) out.push_back(g.Lines[i].Y1);
    return out;
}

TEST(RangeGeometry, MetricGridOfARectangularBayIncludesItsEdges) {
    RangeGeometry g;
    Range r = RectangularRange(1000, 2000);
    BuildRangeLines(g, r, kMetricStep);
    const GridLines grid = FloorGrid(g);
    // Ten steps of 100 across 1000 make 11 lines because both edges are drawn, and 20 steps down
    // 2000 make 21.
    ASSERT_EQ(grid.across.size(), 11u);
    ASSERT_EQ(grid.downrange.size(), 21u);
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(grid.across[i], 100 * i, 1e-3) << i;
    for (int i = 0; i < 21; ++i) EXPECT_NEAR(grid.downrange[i], 100 * i, 1e-3) << i;
    // Every grid line spans the floor from edge to edge.
    for (int i = 8; i < g.Count; ++i) {
        const RangeLineEntry& l = g.Lines[i];
        if (!l.PlanVisible) continue;
        const float len = std::hypot(l.X2 - l.X1, l.Z2 - l.Z1);
        // A line of constant x runs the depth of the bay, 2000, and any other line runs its width,
        // 1000.
        EXPECT_NEAR(len, l.X1 == l.X2 ? 2000 : 1000, 1e-2) << i;
        EXPECT_EQ(l.Y1, 0);
    }
}

TEST(RangeGeometry, ImperialGridIsAYardApart) {
    RangeGeometry g;
    Range r = RectangularRange(1000, 2000);
    BuildRangeLines(g, r, kImperialStep);
    const GridLines grid = FloorGrid(g);
    // A yard is 91.44, so 1000 holds ten whole steps and 2000 holds 21. With the line at 0 that
    // makes 11 and 22, and the far edges get no line of their own.
    EXPECT_EQ(grid.across.size(), 11u); // 0 .. 914.4
    EXPECT_EQ(grid.downrange.size(), 22u);
    EXPECT_NEAR(grid.across[10], 914.4, 1e-2);
}

TEST(RangeGeometry, TableStartsWithTheFourQuadsInOrder) {
    RangeGeometry g;
    Range r = RectangularRange(1000, 2000);
    BuildRangeLines(g, r, kMetricStep);
    // A surface needs four corners and an entry holds two points, so each surface takes a pair of
    // entries. The even one carries the surface's id, 0 for the floor, and only the floor shows in
    // plan.
    for (int i = 0; i < 8; i += 2) {
        EXPECT_TRUE(g.Lines[i].Quad) << i;
        EXPECT_EQ(g.Lines[i].WallId, i / 2) << i;
        EXPECT_EQ(g.Lines[i].PlanVisible, i == 0 ? 1 : 0) << i;
    }
    // Floor outline: front-left, back-left, back-right, front-right.
    EXPECT_EQ((Vec3{g.Lines[0].X2, g.Lines[0].Y2, g.Lines[0].Z2}), (Vec3{0, 0, -2000}));
    EXPECT_EQ((Vec3{g.Lines[1].X1, g.Lines[1].Y1, g.Lines[1].Z1}), (Vec3{1000, 0, -2000}));
    EXPECT_EQ(g.Quads[FloorSurface].Normal, (Vec3{0, 1, 0}));
}

TEST(RangeGeometry, WallLinesEveryStepStrictlyBelowTheTop) {
    // A line at the very top would coincide with the wall's edge, so a wall of 200 has one only at
    // 100. At 250 there are two, and walls of 100 or less have none.
    struct Case {
        float height;
        std::vector<float> lines;
    } cases[] = {{200, {100}}, {250, {100, 200}}, {100, {}}, {99, {}}};
    for (const Case& c : cases) {
        RangeGeometry g;
        Range r = RectangularRange(1000, 2000, c.height);
        BuildRangeLines(g, r, kMetricStep);
        for (int wall = 1; wall <= 3; ++wall)
            EXPECT_EQ(WallLineHeights(g, wall), c.lines) << c.height << " " << wall;
    }
}

TEST(RangeGeometry, LeaningLeftWallMovesItsTopOutwards) {
    RangeGeometry g;
    Range r = RectangularRange(1000, 2000);
    r.LeftAngle = 60;
    BuildRangeLines(g, r, kMetricStep);
    // Corners 1 and 2 are the front and back ends of the wall's top edge. Both must move by the
    // same amount, or the wall would twist.
    const WallQuad& left = g.Quads[LeftWall];
    // Wall angles are measured from the floor, 90 being upright, so the top moves sideways by
    // height over tangent.
    const float lean = 200 / std::tan(60 * 3.14159265f / 180); // 115.47
    EXPECT_NEAR(left.Corners[1].X, -lean, 1e-2);
    EXPECT_NEAR(left.Corners[1].Y, 200, 1e-3);
    EXPECT_NEAR(left.Corners[2].X, -lean, 1e-2);
    EXPECT_NEAR(left.Corners[2].Z, -2000, 1e-2);
    // The line at 100 is halfway out.
    for (int i = 8; i < g.Count; ++i)
        if (g.Lines[i].WallId == 1) {
            EXPECT_NEAR(g.Lines[i].X1, -lean / 2, 1e-2);
        }
    // The normal leans with the wall and still points into the range.
    EXPECT_NEAR(left.Normal.X, std::sin(60 * 3.14159265f / 180), 1e-4);
    // The wall rises along (-0.5, 0.87), and the normal (0.87, 0.5) is square to it, so it tips
    // upwards as the wall leans out.
    EXPECT_NEAR(left.Normal.Y, std::cos(60 * 3.14159265f / 180), 1e-4);
    EXPECT_NEAR(Length(left.Normal), 1, 1e-5);
}

TEST(RangeGeometry, WallNormalsPointIntoTheRange) {
    // A skewed bay: back-left corner moved right and the right side longer.
    Range r = RectangularRange(1000, 2000);
    // The back edge now runs from (100, 2000) to (1200, 2400), so neither the side walls nor the
    // back wall is parallel to an axis.
    r.BackLeftX = 100;
    r.BackWidth = 1100;
    r.BackRightY = 2400;
    RangeGeometry g;
    BuildRangeLines(g, r, kMetricStep);
    const Vec3 middle{600, 100, -1100};
    for (int k = 0; k < 3; ++k) {
        // The vector runs from a point on the wall to one inside the bay, so a positive product
        // means the normal points inwards. Facing and shot tests depend on that direction.
        EXPECT_GT(Dot(g.Quads[k].Normal, middle - g.Quads[k].Point), 0) << k;
        EXPECT_NEAR(Length(g.Quads[k].Normal), 1, 1e-5) << k;
    }
    RangeGeometry upright;
    Range rect = RectangularRange(1000, 2000);
    BuildRangeLines(upright, rect, kMetricStep);
    // In an upright rectangular bay the inward normals are the axes themselves: +x for the left
    // wall, +z for the back wall, towards the shooter, and -x for the right.
    EXPECT_NEAR(upright.Quads[LeftWall].Normal.X, 1, 1e-5);
    EXPECT_NEAR(upright.Quads[BackWall].Normal.Z, 1, 1e-5);
    EXPECT_NEAR(upright.Quads[RightWall].Normal.X, -1, 1e-5);
}

TEST(RangeGeometry, TinyWallAnglesAreRaisedInTheRangeRecord) {
    Range r = RectangularRange(1000, 2000);
    // Zero would divide by a tangent of zero. Angles under 0.1 are raised to 0.1 in the caller's
    // own record, which is why the range is passed by a reference that can be changed, while 0.2
    // stays as it is.
    r.LeftAngle = 0;
    r.BackAngle = -0.05f;
    r.RightAngle = 0.2f;
    RangeGeometry g;
    BuildRangeLines(g, r, kMetricStep);
    EXPECT_FLOAT_EQ(r.LeftAngle, 0.1f);
    EXPECT_FLOAT_EQ(r.BackAngle, 0.1f);
    EXPECT_FLOAT_EQ(r.RightAngle, 0.2f);
    // One sum covers both coordinates, since an infinity or a NaN in either makes the sum
    // non-finite as well.
    for (int i = 0; i < g.Count; ++i) EXPECT_TRUE(std::isfinite(g.Lines[i].X1 + g.Lines[i].Z1)) << i;
}

TEST(RangeGeometry, AHugeRangeStopsAtTheTableSize) {
    // At a step of 100 this asks for about 3000 lines each way, more than the table holds, so
    // building has to stop exactly when the table is full.
    Range r = RectangularRange(300000, 300000);
    RangeGeometry g;
    BuildRangeLines(g, r, kMetricStep);
    EXPECT_EQ(g.Count, kRangeLineSlots);
}

TEST(RangeGeometry, RangesBeyondAnyBayStillEnd) {
    // Before the loops were bounded these counted past INT_MAX, or for ever for a width that is not finite.
    for (const float width : {2e11f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        SCOPED_TRACE(width);
        Range r = RectangularRange(1000, 2000);
        r.FrontWidth = r.BackWidth = width;
        // The height is set as well so that the loop for wall lines meets the same values as the
        // floor grid.
        r.LeftHeight = width;
        RangeGeometry g;
        BuildRangeLines(g, r, kMetricStep);
        // Only the upper bound is checked, because a NaN width gives no definite number of lines.
        EXPECT_LE(g.Count, kRangeLineSlots);
    }
}

TEST(RangeGeometry, FacingFlagsFollowTheEye) {
    Range r = RectangularRange(1000, 2000);
    RangeGeometry g;
    BuildRangeLines(g, r, kMetricStep);
    // The flags belong to one eye position and must be updated again whenever the eye moves. They
    // stand in the order left, back, right.
    UpdateFacing(g, {500, 150, -1000});
    EXPECT_EQ(g.FacingAway, (std::array<bool, 3>{false, false, false}));
    UpdateFacing(g, {-300, 150, -1000});
    EXPECT_EQ(g.FacingAway, (std::array<bool, 3>{true, false, false}));
    // Depth 2500 is beyond the back wall at 2000. The left wall's flag from the previous position
    // must be cleared as well.
    UpdateFacing(g, {500, 150, -2500});
    EXPECT_EQ(g.FacingAway, (std::array<bool, 3>{false, true, false}));
}

TEST(SegmentIntersect, CrossingTouchingMissingAndCollinear) {
    struct Case {
        // The first four numbers are the ends of one segment as x, y pairs, the last four those of
        // the other.
        float s[8];
        int result;
        float x, y;
    } cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, 1, 5, 5},                   // crossing
        {{0, 0, 10, 0, 5, -5, 5, 0}, 1, 5, 0},                     // one ends on the other
        {{0, 0, 10, 0, 0, 1, 10, 1}, 0, 0, 0},                     // parallel apart
        {{0, 0, 10, 0, 12, -1, 12, 1}, 0, 0, 0},                   // beyond the end
        {{0, 0, 10, 0, 5, 0, 20, 0}, 2, 0, 0},                     // collinear
        {{0.5f, 0, 0.5f, 10, 0, 3.25f, 1, 3.25f}, 1, 0.5f, 3.25f}, // exact on fractions
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        const int got =
            SegmentIntersect(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], x, y);
        EXPECT_EQ(got, c.result) << c.s[0] << "," << c.s[4];
        // Only result 1 has a single meeting point. Result 0 has none and result 2 is a shared
        // line, so their coordinates are not compared.
        if (got == 1) {
            EXPECT_NEAR(x, c.x, 1e-5);
            EXPECT_NEAR(y, c.y, 1e-5);
        }
    }
}

TEST(PlaneNormal, UnitLengthOrZeroForCollinearPoints) {
    // The order of the points decides the side: from the first point, the edges (0, -200, -2000)
    // and (0, 0, -2000) have a cross product along +x. Swapping two points would turn the normal
    // round.
    const Vec3 n = PlaneNormal({0, 200, 0}, {0, 0, -2000}, {0, 200, -2000});
    EXPECT_NEAR(n.X, 1, 1e-6);
    // Points on one line have a zero cross product, which is returned as it is, since scaling it
    // to unit length would divide by zero.
    EXPECT_EQ(PlaneNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), (Vec3{0, 0, 0}));
}

} // namespace
} // namespace mervanto
