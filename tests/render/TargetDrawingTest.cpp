// The paper and steel targets through the recording backend: sizes, labels, colours under the
// selection and print rules, the hardcover splits, plan symbols and the draw-routine contract.
#include "DrawTest.h"
#include "Recorded.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mervanto {
namespace {

using namespace testing;

// Each test puts targets on a stage fixture, draws them through a recording GL and compares the
// captured primitives and texts with worked-out numbers. Draw starts from an empty recording, so
// the checks after it concern that draw alone, while selection, print and view settings stay on
// the fixture and build up through a test. Fills are picked by the prop's name and then by colour
// or extent. In the front view stage y becomes -z, so a target at y 1000 stands at z -1000, and in
// plan everything lies at z 0.
const Rgb kFace = RgbUb(214, 163, 69);
const Rgb kSteel = RgbUb(200, 200, 220);
const Rgb kRed = RgbUb(255, 0, 0);
const Rgb kBlack = RgbUb(0, 0, 0);
const Rgb kWhite = RgbUb(255, 255, 255);

struct Targets : DrawTest {
    // Returns the last text of the current recording, or null when the draw wrote none. The
    // pointer leads into the recording, so the tests call this again after each draw instead of
    // keeping it.
    const RecordedText* Label() { return gl.Texts.empty() ? nullptr : &gl.Texts.back(); }
};

TEST(TargetContract, EveryTargetTypeKeepsTheDrawContractInBothModes) {
    for (const char* type : kTargetTypes) {
        StageFixture f;
        RecordingGl gl;
        const int slot = f.Add(type, 500, 1000, 30);
        f.Select(slot);
        const Prop& prop = f.stage().Props[slot];
        const DrawRoutine draw = f.Routine(slot);
        ASSERT_NE(draw, nullptr) << type;
        for (bool plan : {false, true})
            for (bool wire : {false, true}) {
                f.stage().View.WireFrame = wire;
                // The routine is called directly here, so the recording is emptied by hand;
                // otherwise the plan checks would also meet the filled primitives of the front
                // view drawn before them.
                gl.Clear();
                RenderContext ctx = f.Context(gl);
                draw(ctx, slot, plan);
                ASSERT_FALSE(gl.Primitives.empty()) << type;
                for (const auto& p : gl.Primitives) {
                    // Every primitive, outlines and lines included, has to carry the prop's
                    // number, because the name is what ties it back to its prop.
                    EXPECT_EQ(p.Name, prop.Number) << type;
                    if (plan) {
                        EXPECT_FALSE(IsFilled(p.Kind)) << type;
                        for (const auto& v : p.Vertices) EXPECT_EQ(v.Z, 0) << type;
                    } else if (IsFilled(p.Kind)) {
                        // The polygon mode matters for filled primitives alone, so lines are left
                        // out of this check.
                        EXPECT_EQ(p.Mode, wire ? PolyMode::Line : PolyMode::Fill) << type;
                    }
                }
                // State the routine must hand back whichever mode it drew in. A mode left at Line
                // after a wireframe draw would turn the fills of the next prop into outlines.
                EXPECT_EQ(gl.MatrixDepth(), 0) << type;
                EXPECT_EQ(gl.CurrentPolygonMode(), PolyMode::Fill) << type;
                EXPECT_EQ(gl.UnbalancedBegins(), 0) << type;
            }
    }
}

TEST_F(Targets, NormalsOnlyWithLighting) {
    const int t = f.Add("Popper Full Size", 500, 1000, 90);
    Draw(t);
    for (const auto* p : Fills(gl, name(t)))
        for (const auto& n : p->Normals) EXPECT_EQ(n, (Vec3{0, 0, 1})); // never set
    f.stage().View.Lighting = 1;
    Draw(t);
    // An unturned face looks towards +z, and a turn by a gives (-sin a, 0, cos a), which is (-1,
    // 0, 0) at 90 degrees.
    const auto& n = Fills(gl, name(t))[0]->Normals[0];
    EXPECT_NEAR(n.X, -1, 1e-5); // turned by 90, the face looks towards -x
    EXPECT_NEAR(n.Z, 0, 1e-5);
}

TEST_F(Targets, ClassicAndMetricHeights) {
    const int classic = f.Add("Classic Target", 500, 1000);
    Draw(classic);
    Extent e = ExtentOf(Fills(gl, name(classic)));
    // The card is 57 high about a centre at 159.5 - 8.5 = 151, so it spans 151 + 28.5 = 179.5 down
    // to 151 - 28.5 = 122.5. The label sits 45 above that centre, at 196.
    EXPECT_NEAR(e.MaxY, 179.5, 1e-3);
    EXPECT_NEAR(e.MinY, 122.5, 1e-3);
    EXPECT_NEAR(e.MaxX - e.MinX, 45, 1e-3);
    ASSERT_NE(Label(), nullptr);
    EXPECT_EQ(Label()->Text, "T1");
    EXPECT_NEAR(Label()->Origin.Y, 159.5 - 8.5 + 45, 1e-3);
    EXPECT_NEAR(Label()->XAxis.X, 20, 1e-4);
    EXPECT_EQ(Label()->YAxis.Y, 20);

    const int metric = f.Add("Metric Target", 700, 1000);
    Draw(metric);
    e = ExtentOf(Fills(gl, name(metric)));
    EXPECT_NEAR(e.MaxY, 179.5, 1e-3);
    EXPECT_NEAR(e.MinY, 179.5 - 75, 1e-3); // 75 high: head top 34, foot 41 below the centre
    // The second target is T2 although its type differs, so classic and metric targets share one
    // run of numbers.
    EXPECT_EQ(Label()->Text, "T2");
    EXPECT_NEAR(Label()->Origin.Y, 159.5 - 14 + 45, 1e-3);
}

TEST_F(Targets, SelectedIsRedButPrintComesFirstAndMonochromeIsBlack) {
    const int t = f.Add("Classic Target", 500, 1000);
    Draw(t);
    EXPECT_FALSE(VerticesIn(gl, name(t), kFace).empty());
    EXPECT_EQ(Label()->Colour, kFace);
    f.Select(t);
    Draw(t);
    EXPECT_FALSE(VerticesIn(gl, name(t), kRed).empty());
    EXPECT_TRUE(VerticesIn(gl, name(t), kFace).empty());
    EXPECT_EQ(Label()->Colour, kRed);

    // The target is still selected here, so finding the darkened face colour and no red shows that
    // print mode wins over the selection. The label turns plain black instead of a darkened
    // colour.
    f.ws->Caches.RealPrintMode = true;
    f.ws->Settings.PrinterDarken = 0.3;
    Draw(t);
    // trunc(214 * 0.3), trunc(163 * 0.3), trunc(69 * 0.3)
    EXPECT_FALSE(VerticesIn(gl, name(t), RgbUb(64, 48, 20)).empty());
    EXPECT_TRUE(VerticesIn(gl, name(t), kRed).empty());
    EXPECT_EQ(Label()->Colour, kBlack);

    // With print mode off again the target is still selected, so a black plan line shows that
    // monochrome wins over the red as well.
    f.ws->Caches.RealPrintMode = false;
    f.ws->View.Monochrome = true;
    Draw(t, true);
    ASSERT_EQ(gl.Primitives.size(), 1u);
    EXPECT_EQ(gl.Primitives[0].Colour, kBlack);
    EXPECT_EQ(gl.Texts.back().Colour, kBlack); // the height tag
}

TEST_F(Targets, SelectedNoShootIsRedWithBlackBarsAndTheWhiteOutline) {
    const int t = f.Add("Classic No Shoot", 500, 1000);
    f.Select(t);
    Draw(t);
    EXPECT_FALSE(VerticesIn(gl, name(t), kRed).empty());
    EXPECT_FALSE(VerticesIn(gl, name(t), kBlack).empty());
    // This Select filters the recorded primitives by a predicate; f.Select above is the one that
    // marks the prop as selected.
    const auto loops = Select(gl, [](const RecordedPrimitive& p) { return p.Kind == Prim::LineLoop; });
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0]->Colour, kWhite);
    // The loops stand 1 and 0.5 in front of the target's plane at z -1000, so neither shares its
    // depth with that plane or with the other loop.
    EXPECT_NEAR(loops[0]->Vertices[0].Z, -1000 + 1, 1e-4);
    EXPECT_EQ(loops[1]->Colour, kBlack);
    EXPECT_NEAR(loops[1]->Vertices[0].Z, -1000 + 0.5, 1e-4);
    EXPECT_TRUE(gl.Texts.empty()); // no-shoots are not numbered
}

TEST_F(Targets, PitchNinetyLaysTheClassicFlat) {
    const int t = f.Add("Classic Target", 500, 1000);
    // Angles are stored in hundredths of a degree, so 9000 is 90 degrees. The 57 of height then
    // moves wholly into z and nothing is left in y.
    prop(t).P[0] = 9000;
    f.stage().View.Lighting = 1;
    Draw(t);
    const Extent e = ExtentOf(Fills(gl, name(t)));
    EXPECT_NEAR(e.MaxY - e.MinY, 0, 1e-3);
    EXPECT_NEAR(e.MaxZ - e.MinZ, 57, 1e-3);
    const auto& n = Fills(gl, name(t))[0]->Normals[0];
    // The sign is left open: a normal straight up or straight down passes.
    EXPECT_NEAR(std::fabs(n[1]), 1, 1e-5);
}

TEST_F(Targets, PlanLineAlongTheFaceWithTheHeightTag) {
    const int t = f.Add("Classic No Shoot", 500, 1000, 90);
    prop(t).Y = 150;
    f.stage().View.PlanHeight = 370;
    prop(t).Tx = 3;
    Draw(t, true);
    ASSERT_EQ(gl.Primitives.size(), 1u);
    const auto& line = gl.Primitives[0].Vertices;
    EXPECT_NEAR(line[0].X, 500, 1e-3);
    // Turned by 90, the 45-wide face runs along plan y, from 1000 - 22.5 = 977.5 to 1022.5, while
    // x stays at 500.
    EXPECT_NEAR(line[0].Y, 1000 - 22.5, 1e-3);
    EXPECT_NEAR(line[1].Y, 1000 + 22.5, 1e-3);
    ASSERT_EQ(gl.Texts.size(), 1u);
    EXPECT_EQ(gl.Texts[0].Text, "X1.50");
    EXPECT_NEAR(gl.Texts[0].Origin.X, 500 - 27 + 3, 1e-3);
    EXPECT_NEAR(gl.Texts[0].Origin.Y, 1000 + 6, 1e-3);
    EXPECT_NEAR(gl.Texts[0].XAxis.X, 10, 1e-4);
    prop(t).To = 0;
    Draw(t, true);
    EXPECT_TRUE(gl.Texts.empty());
}

// The u coordinates (across the face, from the centre) of the vertices in one colour.
std::pair<float, float> AcrossRange(const std::vector<RecordedVertex>& vs, float centreX) {
    // The bounds start inverted, so a colour with no vertices returns (1e9, -1e9) and fails the
    // range checks instead of looking like a strip of no width. Distances are taken along world x,
    // so the result holds for unturned targets.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : vs) lo = std::min(lo, v.X - centreX), hi = std::max(hi, v.X - centreX);
    return {lo, hi};
}

TEST_F(Targets, OneHardcoverSplits) {
    const Rgb cover = RgbUb(50, 50, 50);
    const int classic = f.Add("Classic; One Hardcover", 500, 1000);
    prop(classic).P[0] = 0;
    prop(classic).P[1] = 0;
    Draw(classic);
    // The same zero settings cover opposite halves: the right half of the classic here, and the
    // left half of the metric body below.
    auto [lo, hi] = AcrossRange(VerticesIn(gl, name(classic), cover), 500);
    EXPECT_NEAR(lo, 0, 1e-3);
    EXPECT_NEAR(hi, 22.5, 1e-3);
    std::tie(lo, hi) = AcrossRange(VerticesIn(gl, name(classic), kFace), 500);
    EXPECT_NEAR(lo, -22.5, 1e-3);
    EXPECT_NEAR(hi, 0, 1e-3);

    const int metric = f.Add("Metric; One Hardcover", 700, 1000);
    prop(metric).P[0] = 0;
    prop(metric).P[1] = 0;
    Draw(metric);
    std::tie(lo, hi) = AcrossRange(VerticesIn(gl, name(metric), cover), 700);
    EXPECT_NEAR(lo, -22.5, 1e-3);
    EXPECT_NEAR(hi, 0, 1e-3);
    // The extent takes in all the fills, but its top edge belongs to the head, 34 above a centre
    // at 160 - 14 = 146.
    const Extent head = ExtentOf(Fills(gl, name(metric)));
    EXPECT_NEAR(head.MaxY, 160 - 14 + 34, 1e-3);
    std::tie(lo, hi) = AcrossRange(VerticesIn(gl, name(metric), kFace), 700);
    EXPECT_NEAR(lo, -7.5, 1e-3); // the head stays uncovered
    EXPECT_NEAR(hi, 22.5, 1e-3);

    // A cover line off the target: the classic is bare, the metric body fully covered.
    prop(classic).P[1] = 4000;
    // 4000 is 40 in hundredths, well past the half width of 22.5, so the line misses the face
    // completely.
    prop(metric).P[1] = 4000;
    Draw(classic);
    EXPECT_TRUE(VerticesIn(gl, name(classic), cover).empty());
    // The pairs are compared exactly, without a tolerance, so a cover line that misses the target
    // must leave the corner coordinates untouched.
    EXPECT_EQ(AcrossRange(VerticesIn(gl, name(classic), kFace), 500), std::make_pair(-22.5f, 22.5f));
    Draw(metric);
    EXPECT_EQ(AcrossRange(VerticesIn(gl, name(metric), cover), 700), std::make_pair(-22.5f, 22.5f));
    EXPECT_EQ(AcrossRange(VerticesIn(gl, name(metric), kFace), 700), std::make_pair(-7.5f, 7.5f));
}

TEST_F(Targets, OneHardcoverAtAnAngleCutsAlongTheCoverLine) {
    // 90 degrees: the cover line runs across the face, 5 below the centre; the lower part is covered.
    const int t = f.Add("Classic; One Hardcover", 500, 1000);
    prop(t).P[0] = 9000;
    prop(t).P[1] = 500;
    Draw(t);
    const float centre = 160 - 8.5f;
    const auto covered = VerticesIn(gl, name(t), RgbUb(50, 50, 50));
    ASSERT_FALSE(covered.empty());
    float top = -1e9f;
    // With u across and v up from the centre, the cases here fit one rule: a point is covered
    // where u cos a - v sin a is at least the offset. At 90 degrees and offset 5 that is v <= -5,
    // at 0 degrees and 7.5 it is u >= 7.5, and at 270 degrees and 5 it is v >= 5.
    for (const auto& v : covered) top = std::max(top, v.Y - centre);
    EXPECT_NEAR(top, -5, 1e-3);
    // A cover line through two corners (u = 7.5) still cuts the target there.
    prop(t).P[0] = 0;
    prop(t).P[1] = 750;
    Draw(t);
    // Both colours include the vertices on the cut, so the two ranges meet at 7.5 with no gap or
    // overlap.
    EXPECT_EQ(AcrossRange(VerticesIn(gl, name(t), RgbUb(50, 50, 50)), 500), std::make_pair(7.5f, 22.5f));
    EXPECT_EQ(AcrossRange(VerticesIn(gl, name(t), kFace), 500), std::make_pair(-22.5f, 7.5f));
    // A negative angle covers the same part as the turn it equals: -90 as 270, the upper part.
    prop(t).P[1] = 500;
    for (float angle : {-9000.0f, 27000.0f}) {
        prop(t).P[0] = angle;
        Draw(t);
        float bottom = 1e9f;
        for (const auto& v : VerticesIn(gl, name(t), RgbUb(50, 50, 50)))
            bottom = std::min(bottom, v.Y - centre);
        EXPECT_NEAR(bottom, 5, 1e-3) << angle;
    }
}

TEST_F(Targets, HardcoverColoursIgnoreDarkening) {
    const int t = f.Add("Classic; One Hardcover", 500, 1000);
    prop(t).P[1] = 0;
    f.ws->Caches.RealPrintMode = true;
    // A factor of 0.9 would turn 214 into 192. The expected colours are instead a third of the
    // screen ones, cut to whole numbers: 214 / 3 = 71, 163 / 3 = 54, 69 / 3 = 23 and 50 / 3 = 16.
    f.ws->Settings.PrinterDarken = 0.9;
    Draw(t);
    EXPECT_FALSE(VerticesIn(gl, name(t), RgbUb(16, 16, 16)).empty());
    EXPECT_FALSE(VerticesIn(gl, name(t), RgbUb(71, 54, 23)).empty());
    f.ws->Caches.RealPrintMode = false;
    f.Select(t);
    Draw(t);
    // Selected, the covered part is a darker red than the open part, so the split can still be
    // seen.
    EXPECT_FALSE(VerticesIn(gl, name(t), RgbUb(155, 0, 0)).empty());
    EXPECT_FALSE(VerticesIn(gl, name(t), kRed).empty());
}

TEST_F(Targets, DoubleHardcoverOpenStrip) {
    const Rgb cover = RgbUb(50, 50, 50);
    const int t = f.Add("Classic; Double Hardcover", 500, 1000);
    struct Case {
        float width, openHalf;
    } cases[] = {{1500, 7.5f}, {3000, 7.5f}, {800, 4}, {0, 0}};
    // Widths are in hundredths: 800 is 8, or 4 either side. 3000 would be 15 either side but is
    // held at 7.5, the same as 1500. Width 0 must still record face vertices at the centre, since
    // an empty set would give 1e9 and fail.
    for (const Case& c : cases) {
        prop(t).P[0] = c.width;
        Draw(t);
        const auto open = AcrossRange(VerticesIn(gl, name(t), kFace), 500);
        EXPECT_NEAR(open.first, -c.openHalf, 1e-4) << c.width;
        EXPECT_NEAR(open.second, c.openHalf, 1e-4) << c.width;
        // This range proves that the cover reaches both edges at every width; the gap in the
        // middle shows in the open range above.
        EXPECT_EQ(AcrossRange(VerticesIn(gl, name(t), cover), 500), std::make_pair(-22.5f, 22.5f));
    }
}

TEST_F(Targets, TwisterTurnsEverythingByItsRotation) {
    const int t = f.Add("Twister", 500, 1000, 30);
    Draw(t);
    // The arm (grey) runs along the turned face direction (cos 30, 0, sin 30).
    const auto arm = VerticesIn(gl, name(t), RgbUb(160, 160, 160));
    ASSERT_EQ(arm.size(), 4u);
    // Vertices 0 and 3 are the two ends of one long edge of the arm. At 30 degrees its length of
    // 54 splits into dx = 46.77 and dz = 27, and a turn the wrong way would give -30.
    const float dx = arm[3].X - arm[0].X, dz = arm[3].Z - arm[0].Z;
    EXPECT_NEAR(Degrees(std::atan2(dz, dx)), 30, 1e-3);
    EXPECT_NEAR(std::hypot(dx, dz), 54, 1e-3);
    // The card's top is 54 + 90 + 28.5 above the base.
    EXPECT_NEAR(ExtentOf(Fills(gl, name(t))).MaxY, 172.5, 1e-3);
    EXPECT_TRUE(gl.Texts.empty());
    EXPECT_TRUE(gl.IsEnabled(Cap::CullFace));
}

TEST_F(Targets, PopperSizesAndLabelHeights) {
    struct Case {
        const char* type;
        float height, width, label;
    } cases[] = {
        // The fill reaches the disc's widest profile point, 5.979 either side.
        {"Popper Full Size", 105.36f, 30.373f, 114.3f},
        {"Popper Mini Size", 70.236f, 20.249f, 76.2f},
        {"Popper; Classic", 83.637f, 30.373f, 114.3f},
    };
    // The mini is two thirds of the full size: 105.36 becomes 70.24, 30.373 becomes 20.249 and
    // 114.3 becomes 76.2. The classic is shorter but keeps the full size's width and label height,
    // so its label does not follow its top edge.
    for (const Case& c : cases) {
        const int t = f.Add(c.type, 500, 1000);
        Draw(t);
        const Extent e = ExtentOf(Fills(gl, name(t)));
        EXPECT_NEAR(e.MinY, 0, 1e-4) << c.type;
        EXPECT_NEAR(e.MaxY, c.height, 0.01) << c.type;
        EXPECT_NEAR(e.MaxX - e.MinX, c.width, 0.01) << c.type;
        ASSERT_NE(Label(), nullptr);
        EXPECT_NEAR(Label()->Origin.Y, c.label, 1e-3) << c.type;
        EXPECT_NEAR(Label()->XAxis.X, 15, 1e-4);
        EXPECT_EQ(Label()->Text[0], 'P');
    }
}

TEST_F(Targets, PopperCapIsSymmetricAndOutlinedInBlack) {
    const int t = f.Add("Popper Full Size", 500, 1000);
    f.Select(t);
    Draw(t);
    const auto fill = VerticesIn(gl, name(t), kRed);
    ASSERT_FALSE(fill.empty());
    const Extent e = ExtentOf(Fills(gl, name(t)));
    // The prop's x is the axis of symmetry, so the fill must reach equally far to both sides of
    // 500.
    EXPECT_NEAR(e.MaxX - 500, 500 - e.MinX, 1e-3);
    const auto outline = Select(gl, [](const RecordedPrimitive& p) { return p.Kind == Prim::LineLoop; });
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0]->Colour, kBlack);
    // A line loop closes itself, so the 20 points do not repeat the first one.
    EXPECT_EQ(outline[0]->Vertices.size(), 20u);
    EXPECT_NEAR(outline[0]->Vertices[0].Z, -1000 + 0.5, 1e-4);

    f.ws->Caches.RealPrintMode = true;
    Draw(t);
    // The popper is still selected, yet it prints as its steel colour of 200, 200, 220 times 0.3,
    // which is 60, 60, 66.
    EXPECT_FALSE(VerticesIn(gl, name(t), RgbUb(60, 60, 66)).empty());
    EXPECT_EQ(Label()->Colour, kBlack);
}

TEST_F(Targets, PopperPlanLineAcrossTheDisc) {
    const int t = f.Add("Popper Full Size", 500, 1000, 90);
    Draw(t, true);
    const auto& v = gl.Primitives.at(0).Vertices;
    EXPECT_NEAR(v[0].X, 500, 1e-3);
    // The plan line has the width of the fill in the front view, 2 * 5.979 * 2.54 = 30.37, and may
    // run in either direction.
    EXPECT_NEAR(std::fabs(v[1].Y - v[0].Y), 2 * 5.979 * 2.54, 1e-3);
}

TEST_F(Targets, RoundPlateIsADiscOfItsDiameter) {
    const int t = f.Add("IPSC Plate", 500, 1000, 90);
    prop(t).P[0] = 20;
    Draw(t);
    const auto fan = Fills(gl, name(t));
    ASSERT_EQ(fan.size(), 1u);
    EXPECT_EQ(fan[0]->Kind, Prim::TriangleFan);
    // The centre, 16 rim points, and the first rim point again to close the fan.
    EXPECT_EQ(fan[0]->Vertices.size(), 1u + 16u + 1u);
    const Extent e = ExtentOf(fan);
    EXPECT_NEAR(e.MaxY - e.MinY, 20, 0.05);
    EXPECT_NEAR(e.MaxX - e.MinX, 0, 1e-3); // turned by 90 it is edge-on across
    EXPECT_NEAR(e.MaxZ - e.MinZ, 20, 0.05);
    // The plate's centre is at 100; its radius of 10 and a gap of 10 put the label at 120.
    EXPECT_NEAR(Label()->Origin.Y, 100 + 10 + 10, 1e-3);
    Draw(t, true);
    const auto& line = gl.Primitives.at(0).Vertices;
    EXPECT_NEAR(std::hypot(line[1].X - line[0].X, line[1].Y - line[0].Y), 20, 1e-3);

    f.ws->Caches.RealPrintMode = true;
    Draw(t);
    // The round plate prints in plain black, unlike the square one, which prints in darkened
    // steel.
    EXPECT_EQ(Fills(gl, name(t))[0]->Colour, kBlack);
}

TEST_F(Targets, SquarePlateIsABoxBehindItsFace) {
    const int t = f.Add("IPSC Plate; Square", 500, 1000);
    Draw(t);
    const Extent e = ExtentOf(Fills(gl, name(t)));
    // The prop's x is the plate's left edge, not its middle, so 40 of width runs from 500 to 540.
    // The front lies at z -1000 and the body goes 1 back, to -1001.
    EXPECT_NEAR(e.MinX, 500, 1e-4);
    EXPECT_NEAR(e.MaxX, 540, 1e-4);
    EXPECT_NEAR(e.MinY, 60, 1e-4);
    EXPECT_NEAR(e.MaxY, 120, 1e-4);
    EXPECT_NEAR(e.MaxZ, -1000, 1e-4);
    EXPECT_NEAR(e.MinZ, -1001, 1e-4);
    EXPECT_TRUE(gl.Texts.empty());
    f.ws->Caches.RealPrintMode = true;
    Draw(t);
    EXPECT_FALSE(VerticesIn(gl, name(t), RgbUb(60, 60, 66)).empty());
    Draw(t, true);
    int segments = 0;
    // Vertices are counted in pairs, so the four lines may come in one primitive or in several.
    for (const auto& p : gl.Primitives) segments += int(p.Vertices.size()) / 2;
    EXPECT_EQ(segments, 4);
}

TEST_F(Targets, BoxSidesFaceOutwards) {
    RenderContext ctx = f.Context(gl);
    f.stage().View.Lighting = 1;
    DrawBox(ctx, false, -10, 10, -10, -10, 10, -10, 10, 10, 0, 0, 0, 5, 0);
    EXPECT_TRUE(gl.IsEnabled(Cap::CullFace));
    ASSERT_EQ(gl.Primitives.size(), 2u);
    // Culling is off for the first face and back on once the box is done, so props drawn later are
    // not affected.
    EXPECT_FALSE(gl.Primitives[0].Culling);
    EXPECT_EQ(gl.Primitives[0].Normals[0], (Vec3{0, 1, 0}));
    const auto& sides = gl.Primitives[1];
    ASSERT_EQ(sides.Vertices.size(), 16u);
    for (int s = 0; s < 4; ++s) {
        const auto& n = sides.Normals[s * 4];
        const float cx = (sides.Vertices[s * 4].X + sides.Vertices[s * 4 + 3].X) / 2;
        const float cz = (sides.Vertices[s * 4].Z + sides.Vertices[s * 4 + 3].Z) / 2;
        // The middle of the edge lies 10 from the box's axis along the normal, so an outward
        // normal gives about 10 and an inward one about -10.
        EXPECT_GT(n[0] * cx + n[2] * cz, 9.9f) << s;
    }
}

TEST_F(Targets, PanelIsTheFrontFaceOnlyDrawnFromBothSides) {
    RenderContext ctx = f.Context(gl);
    DrawPanel(ctx, 0, 0, 0, -5, 100, -5, 100, 0, 200, 10, -300, 150, 90);
    ASSERT_EQ(gl.Primitives.size(), 1u);
    const auto& face = gl.Primitives[0];
    EXPECT_FALSE(face.Culling);
    EXPECT_TRUE(gl.IsEnabled(Cap::CullFace));
    ASSERT_EQ(face.Vertices.size(), 4u);
    // Turned by 90 the front edge runs from (200, -300) along +z to (200, -200).
    EXPECT_NEAR(face.Vertices[0].X, 200, 1e-3);
    EXPECT_NEAR(face.Vertices[3].Z, -200, 1e-3);
    // The panel's base is at 10 and it is 150 high, so its top is at 160.
    EXPECT_NEAR(face.Vertices[1].Y, 160, 1e-4);
}

TEST_F(Targets, LabelTurnsToFaceTheCamera) {
    const int t = f.Add("Classic Target", 500, 1000);
    ViewPoint& vp = f.stage().View;
    vp.WalkMode = 1;
    vp.WalkHeading = 90;
    Draw(t);
    EXPECT_NEAR(Label()->XAxis.X, 0, 1e-4);
    // The axis keeps the text size of 20 as its length, so turning the label does not change its
    // scale.
    EXPECT_NEAR(Label()->XAxis.Z, 20, 1e-4);
    vp.WalkMode = 0;
    vp.FlyAzimuth = 90;
    Draw(t);
    // The walk heading is still 90 but no longer counts. An azimuth of 90 puts the text along x
    // where a walk heading of 90 put it along z, so the two angles are measured from different
    // directions.
    EXPECT_NEAR(Label()->XAxis.X, 20, 1e-4);
}

} // namespace
} // namespace mervanto
