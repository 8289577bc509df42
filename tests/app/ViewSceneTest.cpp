// The workspace's side of the pictures: the shot of a double click from the current stage's eye
// against its range, as the 3D view fires it.
#include "app/ViewScene.h"
#include "render/StageFixture.h"

#include <gtest/gtest.h>

namespace mervanto {
namespace {

TEST(ViewScene, ShootFromViewUsesTheStagesEyeAndRange) {
    std::unique_ptr<Workspace> ws = Workspace::Create();
    const Range range = testing::RectangularRange(1000, 2000); // walls 200 high
    ws->Ranges.Main[0] = range;
    BuildRangeLines(ws->Caches.Geometry, ws->Ranges.Main[0], kMetricStep);
    UpdateFacing(ws->Caches.Geometry, {500, 150, -200});
    Stage& st = ws->Match.Current();
    st.RangeIndex = 0;
    st.View.WalkMode = 1;
    st.View.WalkX = 500;
    st.View.EyeHeight = 150;
    st.View.WalkZ = -200;
    ws->View.ViewDepth = 5000;
    const ShotSegment& first = ws->Shots.Segments[0];
    EXPECT_EQ(ShootFromView(*ws, {500, 150, -300}), ShotHit::BackWall);
    EXPECT_EQ(first.Start, (Vec3{500, 150, -200}));
    ws->Shots.Count = 0;
    EXPECT_EQ(ShootFromView(*ws, {500, 160, -300}), ShotHit::Nothing);
    EXPECT_NEAR(Length(first.End - first.Start), 5000, 0.1);
}

// A range changed since the last paint (a range choice, an undo) is shot at as it is now: the shot
// does not stop at the walls the paint last built.
TEST(ViewScene, AShotAfterARangeChangeMeetsTheNewRangesWalls) {
    std::unique_ptr<Workspace> ws = Workspace::Create();
    ws->Ranges.Main[0] = testing::RectangularRange(1000, 2000);
    ws->Ranges.Main[1] = testing::RectangularRange(1000, 3000);
    ws->Match.StageReady = 1;
    Stage& st = ws->Match.Current();
    st.InUse = 1;
    st.RangeIndex = 1;
    st.View.WalkMode = 1;
    st.View.WalkX = 500;
    st.View.EyeHeight = 150;
    st.View.WalkZ = -200;
    ws->View.ViewDepth = 5000;
    ws->View.CurrentEye = {500, 150, -200};
    ws->Ranges.LinesStale = true;
    PrepareRealPaint(*ws, true); // the paint builds the 3000 long bay
    st.RangeIndex = 0;
    ws->Ranges.LinesStale = true;
    ASSERT_EQ(ShootFromView(*ws, {500, 150, -300}), ShotHit::BackWall);
    EXPECT_NEAR(ws->Shots.Segments[0].End.Z, -2000, 1);
    EXPECT_TRUE(ws->Ranges.LinesStale) << "the next paint builds it for its own eye";
}

} // namespace
} // namespace mervanto
