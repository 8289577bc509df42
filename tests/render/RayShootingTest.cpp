// Shots against the bay's surfaces: which surface stops a shot, the counter and its wraps, the
// splash lines on delicate walls, and the vector helpers beneath.
#include "render/RayShooting.h"

#include "StageFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mervanto {
namespace {

using testing::RectangularRange;

struct Shooting : ::testing::Test {
    std::unique_ptr<Workspace> ws = Workspace::Create();
    ShotTable& shots = ws->Shots;
    Range range = RectangularRange(1000, 2000); // walls 200 high
    RangeGeometry g;

    void SetUp() override {
        BuildRangeLines(g, range, kMetricStep);
        UpdateFacing(g, eye);
    }
    Vec3 eye{500, 150, -200};
    ShotHit Fire(const Vec3& towards) {
        return FireShot(shots, g, range, eye, eye + Normalised(towards) * 10000);
    }
    const ShotSegment& Segment(int i) { return shots.Segments[i]; }
};

TEST_F(Shooting, FloorShotEndsOnTheFloorAndCountsOne) {
    EXPECT_EQ(Fire({0, -1, -1}), ShotHit::Floor);
    EXPECT_EQ(shots.Count, 1);
    EXPECT_NEAR(Segment(0).End[1], 0, 1e-3);
    EXPECT_NEAR(Segment(0).End[2], -350, 1e-2);
    EXPECT_EQ(Segment(0).Start, eye);
}

TEST_F(Shooting, SkyShotKeepsItsFarEnd) {
    // Upwards over the back wall: the floor plane lies behind the shooter and must not count.
    EXPECT_EQ(Fire({0, 1, -1}), ShotHit::Nothing);
    EXPECT_EQ(shots.Count, 1);
    EXPECT_NEAR(Length(Segment(0).End - eye), 10000, 0.5);
}

TEST_F(Shooting, WallsStopShotsOnTheirSide) {
    struct Case {
        Vec3 dir;
        ShotHit hit;
    } cases[] = {
        {{0, 0, -1}, ShotHit::BackWall},   {{1, 0, 0}, ShotHit::RightWall},
        {{-1, 0, 0}, ShotHit::LeftWall},   {{1, 0.01f, -0.3f}, ShotHit::RightWall},
        {{-1, 0.3f, 0}, ShotHit::Nothing}, // over the left wall
    };
    for (const Case& c : cases) {
        shots.Count = 0;
        EXPECT_EQ(Fire(c.dir), c.hit) << c.dir.X << "," << c.dir.Y << "," << c.dir.Z;
        EXPECT_EQ(shots.Count, 1);
    }
    shots.Count = 0;
    Fire({1, 0, 0});
    EXPECT_NEAR(Segment(0).End[0], 1000, 1e-3);
}

TEST_F(Shooting, DelicateBackWallAddsFiveSplashLinesInItsPlane) {
    range.BackDelicate = 1;
    EXPECT_EQ(Fire({0.2f, -0.02f, -1}), ShotHit::BackWall);
    ASSERT_EQ(shots.Count, 6);
    const Vec3 hit = Segment(0).End;
    EXPECT_NEAR(hit.Z, -2000, 1e-2);
    const float lengths[] = {100, 70, 70, 40, 40};
    const float turns[] = {0, 15, 15, 30, 30};
    const Vec3 main = Segment(1).End - hit;
    for (int i = 0; i < 5; ++i) {
        const ShotSegment& s = Segment(1 + i);
        EXPECT_EQ(s.Start, hit) << i;
        const Vec3 d = s.End - hit;
        EXPECT_NEAR(Length(d), lengths[i], 1e-2) << i;
        EXPECT_NEAR(d.Z, 0, 1e-2) << i; // in the wall's plane
        const float angle = Degrees(std::acos(Dot(d, main) / (Length(d) * Length(main))));
        EXPECT_NEAR(angle, turns[i], 0.05) << i;
    }
    // The main splash line carries on the way the shot travelled along the wall.
    EXPECT_GT(main.X, 0);
    EXPECT_LT(main.Y, 0);
}

TEST_F(Shooting, SquareOnHitStillSplashesFullLength) {
    range.BackDelicate = 1;
    Fire({0, 0, -1});
    ASSERT_EQ(shots.Count, 6);
    EXPECT_NEAR(Length(Segment(1).End - Segment(1).Start), 100, 1e-2);
}

TEST_F(Shooting, CounterWrapsAt256ForShotsAnd5000ForFloorAndSplash) {
    // From 254 one shot takes the last slot and the next wraps: a wrap at 255 would lose a slot.
    shots.Count = 254;
    Fire({0, 0, -1});
    EXPECT_EQ(shots.Count, 255);
    Fire({0, 0, -1});
    EXPECT_EQ(shots.Count, 0);

    shots.Count = 255;
    EXPECT_EQ(Fire({0, 0, -1}), ShotHit::BackWall);
    EXPECT_EQ(shots.Count, 0);
    EXPECT_NEAR(Segment(255).End[2], -2000, 1e-2); // kept in the table, no longer drawn

    range.BackDelicate = 1;
    shots.Count = 255;
    Fire({0.1f, 0, -1});
    EXPECT_EQ(shots.Count, 5); // only the splash lines, in slots 0-4
    EXPECT_EQ(Segment(0).Start, Segment(255).End);

    shots.Count = 255;
    EXPECT_EQ(Fire({0, 1, -1}), ShotHit::Nothing);
    EXPECT_EQ(shots.Count, 0);

    shots.Count = 300;
    EXPECT_EQ(Fire({0, -1, -1}), ShotHit::Floor);
    EXPECT_EQ(shots.Count, 301);
    shots.Count = 4999;
    Fire({0, -1, -1});
    EXPECT_EQ(shots.Count, 0);
}

TEST_F(Shooting, WallFacingAwayIsNotHit) {
    // The eye behind the back wall, looking into the bay: the back wall is passed through and the
    // shot lands on the floor.
    eye = {500, 150, -2300};
    UpdateFacing(g, eye);
    ASSERT_TRUE(g.FacingAway[BackWall]);
    EXPECT_EQ(Fire({0, -0.1f, 1}), ShotHit::Floor);
    // From outside the left wall a shot into the bay goes right and meets the right wall.
    eye = {-300, 100, -1000};
    UpdateFacing(g, eye);
    ASSERT_TRUE(g.FacingAway[LeftWall]);
    EXPECT_EQ(Fire({1, 0, 0}), ShotHit::RightWall);
}

TEST(ShotGeometry, RotationMatchesGlRotateAndSideTest) {
    const Vec3 r = RotateAbout({1, 0, 0}, {0, 0, 1}, 90);
    EXPECT_NEAR(r.X, 0, 1e-6);
    EXPECT_NEAR(r.Y, 1, 1e-6);
    const Vec3 y = RotateAbout({0, 0, -1}, {0, 1, 0}, 90); // downrange turned left
    EXPECT_NEAR(y.X, -1, 1e-6);
    EXPECT_EQ(RotateAbout({1, 2, 3}, {0, 0, 0}, 0), (Vec3{1, 2, 3}));
}

TEST(ShotGeometry, InsideQuadAlongEachMainAxis) {
    const std::array<Vec3, 4> floor{{{0, 0, 0}, {0, 0, -100}, {100, 0, -100}, {100, 0, 0}}};
    EXPECT_TRUE(InsideQuad(floor, {0, 1, 0}, {50, 0, -50}));
    EXPECT_FALSE(InsideQuad(floor, {0, 1, 0}, {150, 0, -50}));
    EXPECT_FALSE(InsideQuad(floor, {0, 1, 0}, {50, 0, 10}));
    const std::array<Vec3, 4> back{{{0, 0, -100}, {0, 50, -100}, {100, 50, -100}, {100, 0, -100}}};
    EXPECT_TRUE(InsideQuad(back, {0, 0, 1}, {10, 10, -100}));
    EXPECT_FALSE(InsideQuad(back, {0, 0, 1}, {10, 60, -100}));
    const std::array<Vec3, 4> side{{{0, 0, 0}, {0, 50, 0}, {0, 50, -100}, {0, 0, -100}}};
    EXPECT_TRUE(InsideQuad(side, {1, 0, 0}, {0, 25, -50}));
    EXPECT_FALSE(InsideQuad(side, {1, 0, 0}, {0, 25, -150}));
}

TEST(ShotGeometry, ParallelRayMissesAndSurfaceBehindIsIgnored) {
    WallQuad floor;
    floor.Corners = {{{0, 0, 0}, {0, 0, -100}, {100, 0, -100}, {100, 0, 0}}};
    floor.Normal = {0, 1, 0};
    Vec3 hit;
    EXPECT_FALSE(SurfaceHit(floor, {50, 10, -50}, {1, 0, 0}, hit));
    EXPECT_FALSE(SurfaceHit(floor, {50, 10, -50}, {0, 1, 0}, hit));
    EXPECT_TRUE(SurfaceHit(floor, {50, 10, -50}, {0, -1, 0}, hit));
    EXPECT_EQ(hit, (Vec3{50, 0, -50}));
}

} // namespace
} // namespace mervanto
