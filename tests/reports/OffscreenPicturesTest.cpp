// The offscreen picture source with no X display (the suite unsets DISPLAY for it): the views'
// cameras, print mode and its switches, the stage made current, and the default picture sizes.
#include "reports/OffscreenPictures.h"
#include "render/StageFixture.h"
#include "render/ViewFrames.h"
#include "reports/Booklets.h"
#include "reports/CairoPage.h"
#include "reports/PrintPictures.h"
#include "reports/Rtf.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <sstream>

namespace mervanto {
namespace {

using testing::StageFixture;

// The colour at (x, y) counted from the top, as red, green, blue.
std::array<int, 3> At(const Picture& p, int x, int y) {
    // Counts from the top, so it only suits a bottom-up picture: row y from the top is stored row
    // Height - 1 - y. Rows follow each other without padding, three bytes a pixel in blue, green,
    // red order, turned round on return. In a 200 x 120 picture (100, 60) is stored row 59, byte
    // (59 * 200 + 100) * 3 = 35700.
    const std::uint8_t* px = p.Pixels.data() + (std::size_t(p.Height - 1 - y) * p.Width + x) * 3;
    return {px[2], px[1], px[0]};
}

// Plain arrays of ints, so gtest can compare them with what At returns and print them on a
// mismatch.
constexpr std::array<int, 3> kWhite{255, 255, 255}, kBlack{0, 0, 0};

class OffscreenPicturesTest : public ::testing::Test {
protected:
    // Must stay declared before the picture source, which is built from its workspace; members are
    // made in this order and destroyed in reverse.
    StageFixture f;
    OffscreenPictures pictures{*f.ws};
    // Runs as the fixture is built, so a test body starts with this prop on the stage, in the
    // middle of the 1000 wide bay and 1000 downrange.
    int popper = f.Add("Popper Full Size", 500, 1000);

    ViewPoint& vp() { return f.stage().View; }
    // Aims the 3D camera at the prop. Downrange is negative Z in the 3D view, so the prop's 1000
    // becomes -1000. The eye is recomputed last because it depends on the target and distance set
    // just before.
    void FlyAtPopper() {
        vp().WalkMode = 0;
        vp().FlyTarget = {500, 50, -1000};
        vp().FlyDistance = 400;
        RecomputeFlyEye(vp());
    }
};

// Uses Draw, which takes an exact size and the print switch and looks through the stage's stored
// camera. The same middle pixel is read from the screen, print and walking pictures, so the three
// can be compared directly.
TEST_F(OffscreenPicturesTest, ThreeDPictureFromTheStageCameraInBothModes) {
    FlyAtPopper();
    const Picture shown = pictures.Draw(0, PictureKind::RealView, {200, 120}, false);
    ASSERT_FALSE(shown.Empty()) << pictures.Error();
    EXPECT_EQ(shown.Width, 200);
    EXPECT_EQ(shown.Height, 120);
    EXPECT_EQ(shown.Rows, RowOrder::BottomUp);
    EXPECT_EQ(At(shown, 100, 60), (std::array<int, 3>{200, 200, 220})) << "the popper's steel in the middle";

    const Picture printed = pictures.Draw(0, PictureKind::RealView, {200, 120}, true);
    ASSERT_FALSE(printed.Empty());
    // Not white shows that the prop is still drawn in print mode; the next check shows that it is
    // drawn in another colour.
    EXPECT_NE(At(printed, 100, 60), kWhite);
    EXPECT_NE(At(printed, 100, 60), At(shown, 100, 60)) << "print mode darkens the props";
    // The switch sits in the workspace's shared caches, so it has to be off again once the print
    // picture is done.
    EXPECT_FALSE(f.ws->Caches.RealPrintMode);

    // Walking at the popper from the front, the middle of the picture is the popper too.
    vp().WalkMode = 1;
    // Stands 500 downrange, 500 short of the prop at 1000 and on its centre line, so heading 0
    // looks straight at it.
    vp().WalkX = 500;
    vp().WalkZ = -500;
    vp().WalkHeading = 0;
    vp().EyeHeight = 60;
    const Picture walked = pictures.Draw(0, PictureKind::RealView, {200, 120}, false);
    EXPECT_EQ(At(walked, 100, 60), At(shown, 100, 60));
}

// Reads two pixels of each picture: (5, 5), which is bare background, and (50, 100), the middle of
// 100 x 200, where the prop stands because the plan is centred on it.
TEST_F(OffscreenPicturesTest, PlanPrintPictureIsBlackOnWhiteAndLeavesColourOn) {
    vp().PlanCentreX = 500;
    vp().PlanCentreY = 1000;
    vp().PlanHeight = 1000;
    const Picture shown = pictures.Draw(0, PictureKind::PlanView, {100, 200}, false);
    ASSERT_FALSE(shown.Empty()) << pictures.Error();
    EXPECT_EQ(At(shown, 5, 5), kBlack);
    const Picture printed = pictures.Draw(0, PictureKind::PlanView, {100, 200}, true);
    EXPECT_EQ(At(printed, 5, 5), kWhite);
    EXPECT_EQ(At(printed, 50, 100), kBlack) << "the popper, monochrome";
    EXPECT_NE(At(shown, 50, 100), kBlack);
    // Plan printing depends on two switches, one in the caches and one in the view; both must be
    // off afterwards or later drawing would stay monochrome.
    EXPECT_FALSE(f.ws->Caches.PlanPrintMode);
    EXPECT_FALSE(f.ws->View.Monochrome);
}

TEST_F(OffscreenPicturesTest, PictureOfAnotherStageShowsItOnItsOwnRange) {
    // Range 1 is 300 wide against the 1000 of the fixture's bay, so the floor corner's X tells
    // which range the geometry was built for.
    f.ws->Ranges.Main[1] = testing::RectangularRange(300, 2000);
    f.ws->Ranges.RangeCount = 2;
    Stage& other = f.ws->Match.Stages[3];
    other.InUse = 1;
    other.RangeIndex = 1;
    // Gives the new stage a usable camera by copying the first stage's.
    other.View = vp();
    ASSERT_FALSE(pictures.Take(0, PictureKind::RealView).Empty());
    // Must be read before the next Take, which rebuilds the same shared geometry for stage 3.
    const float wideRight = f.ws->Caches.Geometry.Quads[FloorSurface].Corners[2].X;
    ASSERT_FALSE(pictures.Take(3, PictureKind::PlanView).Empty());
    EXPECT_EQ(f.ws->Match.CurrentStage, 3);
    EXPECT_NE(f.ws->Caches.Geometry.Quads[FloorSurface].Corners[2].X, wideRight);
    // Stage numbers run from 0 to kStageSlots - 1, so this one is just past the end. It gives an
    // empty picture and an error text.
    EXPECT_TRUE(pictures.Draw(kStageSlots, PictureKind::RealView, {10, 10}, false).Empty());
    EXPECT_FALSE(pictures.Error().empty());
}

TEST_F(OffscreenPicturesTest, BookletPicturesTakeTheirOwnShapeInsideTheRequest) {
    // No request: inside the views' default sizes; the 3D picture has the 3D view's shape.
    const Picture real = pictures.Take(0, PictureKind::RealView);
    const Picture plan = pictures.Take(0, PictureKind::PlanView);
    EXPECT_EQ((std::array<int, 2>{real.Width, real.Height}),
              (std::array<int, 2>{kRealViewDefaultWidth, kRealViewDefaultHeight}));
    // The 10 x 20 m bay with a 1 m margin round it, as wide as the plan view.
    EXPECT_EQ(plan.Width, kPlanViewDefaultWidth);
    // 10 m and 20 m with 1 m added on both sides make 1200 x 2200 cm, a ratio of about 0.545. The
    // tolerance covers rounding to whole pixels.
    EXPECT_NEAR(double(plan.Width) / plan.Height, 1200.0 / 2200, 0.01);
    // Print sizes at 150 dpi and more.
    for (const PictureCamera camera : {PictureCamera::Overview, PictureCamera::Saved}) {
        // Either camera gives the same size, since the request is a box to fit inside and the
        // shape belongs to the view. The width of 1600 is reached first, at 1066 rows out of the
        // 2400 allowed.
        const Picture big = pictures.Take(0, PictureKind::RealView, {1600, 2400, camera});
        ASSERT_FALSE(big.Empty()) << pictures.Error();
        EXPECT_EQ((std::array<int, 2>{big.Width, big.Height}), (std::array<int, 2>{1600, 1066}));
    }
    // Here the height is the limit: 2400 * 1200 / 2200 is 1309 in whole numbers, well inside the
    // 1600 asked for.
    const Picture tall = pictures.Take(0, PictureKind::PlanView, {1600, 2400});
    EXPECT_EQ(tall.Height, 2400);
    EXPECT_NEAR(tall.Width, 2400 * 1200 / 2200, 2);
    // The booklet asks for 150 dpi over A4's picture box, 1004 x 1331 pixels, and gets no more.
    f.ws->Settings.Paper = "A4";
    std::ostringstream out;
    WriteConstructionBooklet(out, *f.ws, BookletStages(f.ws->Match), pictures);
    const std::string rtf = out.str();
    // Finds the PNG pictures in the RTF text; the first group is the width in pixels, the second
    // the height.
    const std::regex size(R"(\\pngblip\\picw([0-9]+)\\pich([0-9]+))");
    int n = 0;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), size); it != std::sregex_iterator();
         ++it, ++n) {
        EXPECT_LE(std::stoi((*it)[1]), 1004);
        EXPECT_LE(std::stoi((*it)[2]), 1331);
    }
    // One stage gives one 3D picture and one plan. The count also keeps the loop from passing with
    // no match at all.
    EXPECT_EQ(n, 2);
}

TEST_F(OffscreenPicturesTest, PrintPicturesIgnoreTheStoredCamerasAndTheSelection) {
    const int target = f.Add("Classic Target", 300, 1500);
    f.Add("Wall; Simple", 300, 1200);
    // Takes the 3D picture as element 0 and the plan as element 1, at fixed sizes so that the
    // pixels can be compared byte for byte.
    const auto takeBoth = [this](PictureCamera camera) {
        return std::array<Picture, 2>{pictures.Take(0, PictureKind::RealView, {300, 200, camera}),
                                      pictures.Take(0, PictureKind::PlanView, {300, 300, camera})};
    };
    const std::array<Picture, 2> plain = takeBoth(PictureCamera::Overview);
    ASSERT_FALSE(plain[0].Empty()) << pictures.Error();

    // Another stored camera everywhere (the plan looking at empty ground), and a selected prop.
    FlyAtPopper();
    // Far to the side of the 1000 wide bay, so a plan that followed the stored camera could not
    // match the earlier one.
    vp().PlanCentreX = 8000;
    vp().PlanHeight = 150;
    f.Select(target);
    // A copy, not a reference: vp() is the live view, and comparing it with itself would prove
    // nothing.
    const ViewPoint stored = vp();
    const std::array<Picture, 2> moved = takeBoth(PictureCamera::Overview);
    EXPECT_EQ(moved[0].Pixels, plain[0].Pixels) << "the overview";
    EXPECT_EQ(moved[1].Pixels, plain[1].Pixels) << "the plan";
    EXPECT_TRUE(f.stage().Props[target].Selected) << "the selection is the stage's again";
    EXPECT_TRUE(vp().SelectionActive);
    EXPECT_EQ(vp().PlanCentreX, stored.PlanCentreX);

    // The saved camera is the stage's own, the plan stays fitted; the selection still prints plain.
    const std::array<Picture, 2> saved = takeBoth(PictureCamera::Saved);
    EXPECT_NE(saved[0].Pixels, plain[0].Pixels);
    EXPECT_EQ(saved[1].Pixels, plain[1].Pixels);
    // The selection is held both on the prop and in the view, so both are cleared. An equal
    // picture then shows that the selection had left no mark on the saved-camera print.
    f.stage().Props[target].Selected = 0;
    vp().SelectionActive = 0;
    EXPECT_EQ(takeBoth(PictureCamera::Saved)[0].Pixels, saved[0].Pixels);
}

TEST_F(OffscreenPicturesTest, PrintPlanNumbersItsTargetsAndKeepsTheirTagsApartInsideThePicture) {
    // Four targets 40 cm apart: drawn where the plan view puts them, their tags run into each other.
    for (int i = 0; i < 4; ++i) f.Add("Classic Target", 300 + 40 * i, 1500);
    const PictureRequest booklet{1004, 1331};
    // Take hands the plan over top row first, unlike the bottom-up pictures from Draw, so At
    // cannot be used on it.
    const Picture taken = pictures.Take(0, PictureKind::PlanView, booklet);
    ASSERT_FALSE(taken.Empty()) << pictures.Error();
    EXPECT_EQ(taken.Rows, RowOrder::TopDown);

    const SceneRenderer renderer(f.ws->Catalogue);
    // A picture holds pixels only, so the layout is worked out again from the same request to
    // learn where the labels went. The size check below ties this layout to the picture taken.
    const PrintLayout layout = LayOutPicture(*f.ws, renderer, PictureKind::PlanView, booklet,
                                             {kPlanViewDefaultWidth, kPlanViewDefaultHeight});
    EXPECT_EQ((std::array<int, 2>{taken.Width, taken.Height}),
              (std::array<int, 2>{layout.Size.Width, layout.Size.Height}));
    // Labels are placed in millimetres and the picture is in pixels; dots per inch over 25.4
    // converts between them.
    const double pxPerMm = kPrintDpi / 25.4;
    const ContextPtr cr = MeasuringContext();
    const std::vector<PlanLabel> labels =
        PlacePlanLabels(cr.get(), PlanOfStage(*f.ws), PrintPlanPlacement(layout, pxPerMm));
    std::vector<std::string> numbers;
    int tags = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const PageRect& b = labels[i].Box;
        if (labels[i].TargetNumber) {
            numbers.push_back(labels[i].Text);
        } else {
            ++tags;
        }
        EXPECT_GE(b.X0, 0) << labels[i].Text;
        EXPECT_GE(b.Y0, 0) << labels[i].Text;
        EXPECT_LE(b.X1, taken.Width / pxPerMm) << labels[i].Text;
        EXPECT_LE(b.Y1, taken.Height / pxPerMm) << labels[i].Text;
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(b.Overlaps(labels[j].Box)) << labels[i].Text << " " << labels[j].Text;
    }
    // Poppers and paper targets are numbered in separate series, so the popper added first does
    // not use up T1.
    EXPECT_EQ(numbers, (std::vector<std::string>{"P1", "T1", "T2", "T3", "T4"}));
    EXPECT_EQ(tags, 4) << "a height tag for every paper target";
}

} // namespace
} // namespace mervanto
