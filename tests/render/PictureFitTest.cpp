// The framing of printed pictures on stages of several shapes: the plan shows the whole bay and
// every prop with a margin, the overview shows every target through the 3D lens, whatever camera
// the stage has stored.
#include "render/PictureFit.h"
#include "StageFixture.h"
#include "render/RecordingGl.h"
#include "render/ViewFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace mervanto {
namespace {

using testing::RectangularRange;
using testing::StageFixture;

// X runs across the bay and Z is the distance downrange as a positive number, the way the stage is
// laid out. The 3D scene turns that into negative z, so the two must not be mixed when a check
// compares scene points.
struct Placed {
    const char* Type;
    float X, Z, R = 0;
};

// One stage to be framed. Name also becomes the suffix of the generated test's name, so two cases
// must still differ once their punctuation and spaces have become underscores.
struct FitCase {
    const char* Name;
    Range Bay;
    std::vector<Placed> Props;
    bool WildCamera = false; // a stored camera looking away from everything
};

// A bay with no right angle at the back: its corners are (0, 0), (1500, 0), (300, 2200) and (1000,
// 1600). The depth of 1800 given to the rectangle is replaced on both sides, so a fit that used
// one depth or the front width for the back edge would fail here.
Range Trapezoid() {
    Range r = RectangularRange(1500, 1800);
    r.BackLeftX = 300;
    r.BackWidth = 700;
    r.BackLeftY = 2200;
    r.BackRightY = 1600;
    return r;
}

const FitCase kCases[] = {
    {"targets behind a wall",
     RectangularRange(1000, 2000),
     {{"Classic Target", 300, 1500},
      {"Popper Full Size", 500, 1550},
      {"Metric Target", 700, 1500},
      {"Wall; Simple", 500, 1200},
      {"Shooting Box", 500, 300}}},
    {"narrow long bay, stored camera elsewhere",
     RectangularRange(400, 3000),
     {{"Classic Target", 100, 2800}, {"IPSC Plate", 300, 2900}, {"Wall; Doorway", 0, 1500}},
     true},
    {"wide trapezoid bay",
     Trapezoid(),
     {{"Classic; One Hardcover", 400, 1900}, {"Swinger", 1100, 1500}, {"Car; Sedan", 700, 600, 30}}},
    {"props outside the bay",
     RectangularRange(1000, 2000),
     {{"Classic Target", -300, 500}, {"Drum; 44Gal", 1300, -200}, {"Wall; Four Ports", 500, 2300}}},
    {"no targets", RectangularRange(800, 1500), {{"Wall; One Port", 400, 800}, {"Hay Bale", 200, 400}}},
    {"no props", RectangularRange(1200, 2500), {}, true},
};

// Every prop's recorded box by pick name, in plan (x, downrange) or in the 3D scene.
struct Box {
    // The box starts inside out, so the first vertex sets both Min and Max without a special case.
    Vec3 Min{1e9f, 1e9f, 1e9f}, Max{-1e9f, -1e9f, -1e9f};
};
std::map<int, Box> PropBoxes(const RecordingGl& gl) {
    std::map<int, Box> boxes;
    for (const RecordedPrimitive& p : gl.Primitives) {
        // Prop names start at 1. The bay draws under a negative name and anything unnamed under 0,
        // and neither may widen a prop's box.
        if (p.Name <= 0) continue;
        // A prop is drawn as several primitives, so its box keeps growing across all those that
        // share its name.
        Box& b = boxes[p.Name];
        for (const RecordedVertex& v : p.Vertices) {
            b.Min = {std::min(b.Min.X, v.X), std::min(b.Min.Y, v.Y), std::min(b.Min.Z, v.Z)};
            b.Max = {std::max(b.Max.X, v.X), std::max(b.Max.Y, v.Y), std::max(b.Max.Z, v.Z)};
        }
    }
    return boxes;
}

class PictureFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    // The parameter is already set when googletest constructs the fixture, so the bay can be
    // chosen in a member initialiser.
    StageFixture f{GetParam().Bay};

    void SetUp() override {
        for (const Placed& p : GetParam().Props) f.Add(p.Type, p.X, p.Z, p.R);
        if (GetParam().WildCamera) {
            // Both stored views point far off the stage, the walker 5000 to the left and the plan
            // centred at 9000. A fit that started from either would leave the bay out of the
            // picture.
            ViewPoint& v = f.stage().View;
            v.WalkMode = 1;
            v.WalkX = -5000;
            v.WalkHeading = 180;
            v.PlanCentreX = 9000;
            v.PlanHeight = 120;
        }
        // This stays last, once the props and the stored camera are in place, because both fits
        // below read the caches of the finished stage.
        PrepareRealPaint(*f.ws, false);
    }
    bool IsTarget(int name) {
        const Prop& p = f.stage().Props[name - 1];
        return IsTargetType(f.ws->Catalogue.Types[p.TypeIndex]);
    }
};

TEST_P(PictureFitTest, PlanShowsTheBayAndEveryPropWithAMargin) {
    const PlanExtents e = PlanDrawingExtents(f.renderer, SceneOf(*f.ws), f.ws->Caches);
    const Range& r = GetParam().Bay;
    // The hundredth of slack on each side absorbs float rounding for points that lie exactly on
    // the extents.
    const auto inside = [&e](float x, float y) {
        return x >= e.MinX - 0.01f && x <= e.MaxX + 0.01f && y >= e.MinY - 0.01f && y <= e.MaxY + 0.01f;
    };
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f},
                               {r.FrontWidth, 0.0f},
                               {r.BackLeftX, r.BackLeftY},
                               {r.BackLeftX + r.BackWidth, r.BackRightY}})
        EXPECT_TRUE(inside(x, y)) << "bay corner " << x << ", " << y;
    RecordingGl plan;
    f.DrawPlan(plan);
    // The extents are computed without the drawing, so they are checked against what is really
    // drawn. Two opposite corners are enough, because both the box and the extents are aligned to
    // the axes.
    for (const auto& [name, box] : PropBoxes(plan))
        EXPECT_TRUE(inside(box.Min.X, box.Min.Y) && inside(box.Max.X, box.Max.Y)) << "prop " << name;

    const PlanFrame frame = FitPlanFrame(e);
    const PlanExtents& s = frame.Shown;
    // The four gaps between the drawing's extents and the shown area, left, right, near and far,
    // must each be at least 50.
    for (const float margin : {e.MinX - s.MinX, s.MaxX - e.MaxX, e.MinY - s.MinY, s.MaxY - e.MaxY})
        EXPECT_GE(margin, 50);
    EXPECT_NEAR(frame.Aspect, s.Width() / s.Height(), 1e-6);
    // The plan lens at that height sees exactly the shown height.
    EXPECT_NEAR(2 * frame.Height * std::tan(Radians(kPlanFovY / 2)), s.Height(), 0.5);
    EXPECT_FLOAT_EQ(frame.CentreX, 0.5f * (s.MinX + s.MaxX));
    EXPECT_FLOAT_EQ(frame.CentreY, 0.5f * (s.MinY + s.MaxY));
}

TEST_P(PictureFitTest, OverviewShowsEveryTargetAndPropFromBehindTheStart) {
    const double aspect = 1.5;
    const OverviewFit fit = FitOverviewCamera(f.renderer, SceneOf(*f.ws), f.ws->Caches, aspect, 10000);
    EXPECT_EQ(fit.HiddenTargets, 0);
    const ViewPoint& v = fit.View;
    // With WalkMode at 0 the view is described by FlyEye and FlyTarget, which the rest of the test
    // reads.
    EXPECT_EQ(v.WalkMode, 0);
    const Vec3 eye = v.FlyEye, at = v.FlyTarget;
    EXPECT_GT(eye.Z, at.Z) << "behind the start, looking downrange";
    EXPECT_GT(eye.Y, 0) << "above the floor";

    // The camera's own axes. Looking along (0, 0, -1), the cross product with world up gives right
    // as (1, 0, 0). A view straight up or down would have no right vector this way.
    const Vec3 forward = Normalised(at - eye), right = Normalised(Cross(forward, {0, 1, 0}));
    const Vec3 up = Cross(right, forward);
    const double tanY = std::tan(Radians(kRealFovY / 2)), tanX = tanY * aspect;
    // A point is seen if it lies between the near and far planes and within the half-width and
    // half-height of the view at its own depth. At aspect 1.5 the half-width is one and a half
    // times the half-height.
    const auto inLens = [&](const Vec3& p) {
        const Vec3 q = p - eye;
        const double depth = Dot(q, forward);
        return depth > kRealNearPlane && depth < fit.FarPlane && std::fabs(Dot(q, right)) <= depth * tanX &&
               std::fabs(Dot(q, up)) <= depth * tanY;
    };
    RecordingGl scene;
    f.DrawScene(scene);
    const std::map<int, Box> boxes = PropBoxes(scene);
    // Without this count a prop that drew nothing would have no box, and the loop below would pass
    // without looking at it.
    EXPECT_EQ(boxes.size(), GetParam().Props.size());
    for (const auto& [name, box] : boxes)
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z, so i = 5 is
            // max x, min y, max z. The lens volume is convex, so eight visible corners mean the
            // whole box is visible.
            const Vec3 corner{i & 1 ? box.Max.X : box.Min.X, i & 2 ? box.Max.Y : box.Min.Y,
                              i & 4 ? box.Max.Z : box.Min.Z};
            EXPECT_TRUE(inLens(corner)) << (IsTarget(name) ? "target " : "prop ") << name << " corner " << i;
        }
    // With no props the loop above checks nothing, so the floor's front-left and back-right
    // corners stand in for them.
    if (GetParam().Props.empty()) {
        const Range& r = GetParam().Bay;
        for (const Vec3& c : {Vec3{0, 0, 0}, Vec3{r.FrontWidth, 0, -r.BackRightY}}) EXPECT_TRUE(inLens(c));
    }
}

// Test names may hold only letters, digits and underscores, so "no props" becomes "no_props". The
// cast matters because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Stages, PictureFitTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(PictureFit, PictureSizeKeepsTheShapeInsideTheRequest) {
    struct Case {
        double Aspect;
        int MaxWidth, MaxHeight;
        PixelSize Expected;
    };
    // At 1.5 the width is the limit and 1600 / 1.5 rounds to 1067. At 0.5 full width would need a
    // height of 3200, so the height of 2400 rules and the width is 1200. A side that would round
    // to 0 becomes 1, an aspect of 0 returns the whole request, and a request without positive
    // sides gives 1 by 1.
    for (const Case& c : {Case{1.5, 1600, 2400, {1600, 1067}}, Case{0.5, 1600, 2400, {1200, 2400}},
                          Case{2, 100, 100, {100, 50}}, Case{1, 300, 300, {300, 300}},
                          Case{1e6, 10, 10, {10, 1}}, Case{0, 10, 20, {10, 20}}, Case{1, 0, -4, {1, 1}}})
        EXPECT_EQ(FitPictureSize(c.Aspect, c.MaxWidth, c.MaxHeight), c.Expected)
            << c.Aspect << " in " << c.MaxWidth << " x " << c.MaxHeight;
}

} // namespace
} // namespace mervanto
