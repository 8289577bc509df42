// Shooter's views and the fly-through: what each box sees, the lens that holds it, the camera
// path's continuity and eased ends, and a cancelled video leaving nothing behind.
#include "reports/ShooterViews.h"
#include "app/StageChecks.h"
#include "render/StageFixture.h"
#include "reports/FlyThrough.h"
#include "reports/FlyThroughCommands.h"
#include "reports/FlyThroughVideo.h"
#include "reports/OffscreenPictures.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace mervanto {
namespace {

using testing::StageFixture;

class ShooterViewsTest : public ::testing::Test {
protected:
    StageFixture f;
    // Two boxes at the front; a wall reaching right from just beside the left box's line to the
    // left target hides the other two from it.
    int left = f.Add("Shooting Box", 250, 200), right = f.Add("Shooting Box", 750, 200);
    int t1 = f.Add("Classic Target", 250, 1500), t2 = f.Add("Classic Target", 500, 1500),
        t3 = f.Add("Classic Target", 750, 1500);
    int wall = f.Add("Wall; Simple", 260, 500);

    ShooterViewsTest() {
        for (int t : {t1, t2, t3}) f.stage().Props[t].On = t - t1 + 1;
        f.stage().Props[right].On = 2;
        f.stage().Props[left].On = 1;
    }
};

TEST_F(ShooterViewsTest, EachBoxSeesWhatItsSightLinesReach) {
    const std::vector<ShooterPosition> positions = ShooterPositions(*f.ws, 0);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].Box, left);
    EXPECT_EQ(positions[0].Targets, (std::vector<int>{t1}));
    EXPECT_EQ(positions[1].Targets, (std::vector<int>{t1, t2, t3})); // left to right
    EXPECT_FLOAT_EQ(positions[0].Eye.Y, kStandingEyeHeight);

    const std::vector<ShooterView> views = PlanShooterViews(*f.ws, 0, 16.0 / 9);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1].Caption, "Position 2: T1 T2 T3");
    // Turned to the middle of what it sees: the right box looks a little left of downrange.
    EXPECT_GT(views[1].View.WalkHeading, 270);
    EXPECT_EQ(views[1].View.WalkMode, 1);
    EXPECT_DOUBLE_EQ(views[1].FovY, 45);
}

TEST_F(ShooterViewsTest, LensWidensToNinetyThenSplitsIntoGroups) {
    struct Case {
        float Near; // how far downrange the targets stand from the right box, 5 m to each side
        bool Widened;
        int Groups;
    };
    // Targets far off fit the 3D view's lens; near ones widen it; almost beside the box they need
    // more than the widest lens and go into pictures of their own.
    for (const Case c : {Case{1300, false, 1}, Case{500, true, 1}, Case{100, true, 2}}) {
        for (int t : {t1, t2, t3}) {
            f.stage().Props[t].Z = 200 + c.Near;
            f.stage().Props[t].X = 750 + 500.0f * float(t - t2);
        }
        f.stage().Props[wall].InUse = 0;
        const std::vector<ShooterPosition> at = ShooterPositions(*f.ws, 0);
        const std::vector<ShooterView> views = PlanShooterViews(*f.ws, 0, {at[1]}, 16.0 / 9);
        ASSERT_FALSE(views.empty());
        EXPECT_EQ(views.back().Groups, c.Groups) << c.Near;
        EXPECT_EQ(views.front().FovY > 45, c.Widened) << c.Near;
        for (const ShooterView& v : views) EXPECT_LE(v.FovY, kWidestShooterFov);
        std::size_t held = 0;
        for (const ShooterView& v : views) held += v.Targets.size();
        EXPECT_EQ(held, at[1].Targets.size()) << c.Near; // every target seen is in one picture
    }
}

TEST_F(ShooterViewsTest, PathMovesInStepsNoLargerThanItsOwnAndEasesAtTheEnds) {
    for (const bool boxes : {true, false}) {
        if (!boxes) f.stage().Props[left].InUse = f.stage().Props[right].InUse = 0;
        const FlyThroughPath path = BuildFlyThrough(*f.ws, 0, 12, 16.0 / 9);
        EXPECT_NEAR(path.Seconds(), 12, 1e-9);
        const double fps = 30, step = path.Step(fps);
        ASSERT_GT(step, 0);
        double first = 0, last = 0;
        PathCamera before = path.At(0);
        for (int i = 1; i <= 12 * 30; ++i) {
            const PathCamera now = path.At(i / fps);
            const double moved = std::max(Length(now.Eye - before.Eye), Length(now.Look - before.Look));
            ASSERT_LE(moved, step * 1.0001) << "frame " << i;
            if (i == 1) first = moved;
            last = moved;
            before = now;
        }
        EXPECT_LT(first, 0.01 * step);
        EXPECT_LT(last, 0.01 * step);
        EXPECT_EQ(path.At(0).Caption, f.stage().StageName);
        if (boxes) {
            EXPECT_EQ(path.At(12).Caption, "Position 2: T1 T2 T3");
            // The walk ends at standing eye height above the last box.
            EXPECT_NEAR(path.At(12).Eye.Y, kStandingEyeHeight, 1e-3);
        }
    }
}

TEST_F(ShooterViewsTest, CancelledOrRefusedVideoLeavesNothingBehind) {
    // A folder of this process's own: other builds' suites may run at the same time.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mervanto-video-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    OffscreenPictures pictures(*f.ws);
    VideoOptions small{64, 36, 10, 2};
    const std::string out = (folder / "cancelled.mp4").string();
    const VideoResult cancelled =
        WriteFlyThroughVideo(*f.ws, pictures, 0, small, out, [](int done, int) { return done < 3; });
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_FALSE(cancelled.Written);
    small.Width = 63;
    EXPECT_FALSE(WriteFlyThroughVideo(*f.ws, pictures, 0, small, (folder / "odd.webm").string()).Written);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    small.Width = 64;
    const VideoResult written =
        WriteFlyThroughVideo(*f.ws, pictures, 0, small, (folder / "whole.webm").string());
    EXPECT_TRUE(written.Written) << written.Error;
    EXPECT_EQ(written.Frames, 20);
    EXPECT_GT(std::filesystem::file_size(folder / "whole.webm"), 0u);
    std::filesystem::remove_all(folder);
}

TEST_F(ShooterViewsTest, StripShowsEachBoxAndDoubleClickPutsTheViewThere) {
    f.stage().StageName = "Alley";
    OffscreenPictures pictures(*f.ws);
    test::FakePrompter prompter;
    std::vector<std::string> captions;
    prompter.shooterViewsAction = [&](ShooterViewsData& data) {
        for (const ShooterPicture& p : data.Pictures) {
            captions.push_back(p.View.Caption);
            EXPECT_EQ(p.Image.Width, kStripPictureWidth);
            EXPECT_EQ(p.Image.Height, kStripPictureHeight);
        }
        data.Show(1);
    };
    f.stage().View.WalkMode = 0;
    ShooterViewsCommand(*f.ws, prompter, pictures);
    EXPECT_EQ(prompter.messages, (std::vector<test::Message>{{"shooterViews", "Shooter's Views: Alley"}}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Position 1: T1", "Position 2: T1 T2 T3"}));
    const ViewPoint& v = f.stage().View;
    EXPECT_EQ(v.WalkMode, 1);
    EXPECT_NEAR(v.WalkX, 750, 1);
    EXPECT_NEAR(v.EyeHeight, kStandingEyeHeight, 1e-3);

    // A stage with no box says so and shows no strip.
    for (int box : {left, right}) f.stage().Props[box].InUse = 0;
    prompter.messages.clear();
    ShooterViewsCommand(*f.ws, prompter, pictures);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, "information");
}

TEST_F(ShooterViewsTest, MakeFlyThroughWritesTheNamedVideoOrNothingWhenCancelled) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mervanto-flythrough-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    OffscreenPictures pictures(*f.ws);
    const VideoOptions small{64, 36, 5, 2};
    test::FakePrompter prompter;
    prompter.saveFiles = {(folder / "typed").string(), (folder / "cancelled.webm").string()};
    MakeFlyThroughCommand(*f.ws, prompter, pictures, small); // a name with no extension gets .mp4
    EXPECT_TRUE(std::filesystem::exists(folder / "typed.mp4"));
    prompter.cancelAfter = 2;
    MakeFlyThroughCommand(*f.ws, prompter, pictures, small);
    EXPECT_FALSE(std::filesystem::exists(folder / "cancelled.webm"));
    for (const test::Message& m : prompter.messages) EXPECT_NE(m.kind, "error") << m;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace mervanto
