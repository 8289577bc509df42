// The "Assign Range" picture's sums: the scale onto the drawing area, the props' hull and guide lines
// under the offsets, and the stepping of the range and offset spin buttons.
#include "persist/RangeAssignment.h"

#include "model/Model.h"
#include "model/Units.h"
#include "persist/RangeLibrary.h"

#include <gtest/gtest.h>

#include <vector>

namespace mervanto {
namespace {

// These tests work out by hand where corners, props and guides should land in the picture and
// compare whole pixels. Bay and StageWith build the inputs, LayoutAssignPicture turns them into an
// outline, hull and guide lines, and FrameFor, MoveProps, GiftWrapHull and PseudoAngle are also
// tested alone, so a wrong picture can be traced to one step. Range lengths are in centimetres and
// grow downrange, while pixel rows grow downwards, so a larger Z gives a smaller Y.
Range Bay(float front, float backLeftX, float backWidth, float leftLength, float rightLength) {
    Range r;
    r.InUse = 1;
    r.FrontWidth = front;
    r.BackLeftX = backLeftX;
    r.BackWidth = backWidth;
    r.BackLeftY = leftLength;
    r.BackRightY = rightLength;
    return r;
}

// Puts the positions in slots 3, 5, 7 and so on, in the given order, and leaves the slots between
// unused.
Stage StageWith(const std::vector<PlanPoint>& positions) {
    Stage st;
    st.InUse = 1;
    // Gaps between props must not matter.
    int slot = 3;
    for (const PlanPoint& p : positions) {
        Prop& prop = st.Props[slot];
        slot += 2;
        prop.InUse = 1;
        prop.X = p.X;
        prop.Z = p.Z;
    }
    // This is a bound on the slots to look through, not the number of props: three positions give
    // 9, two past the last used slot, 7.
    st.PropCount = slot;
    return st;
}

// Only the first Count entries of the table belong to the hull, so the rest are cut off before
// comparing.
std::vector<Pixel> HullOf(const AssignPicture& pic) {
    return {pic.Hull.Points.begin(), pic.Hull.Points.begin() + pic.Hull.Count};
}

// Keeps the order of the points, which must fit in the table; the size is not checked here.
PixelTable Table(const std::vector<Pixel>& pts) {
    PixelTable t;
    for (const Pixel& p : pts) t.Points[t.Count++] = p;
    return t;
}

const Range kBay = Bay(1000, 0, 1000, 2000, 2000);
// Four corners of a rectangle, from 200 to 800 across and 100 to 1500 downrange, with one point
// inside it and one, {650, 100}, on its front edge.
const std::vector<PlanPoint> kSpread = {{200, 100},  {800, 100},  {500, 800},
                                        {800, 1500}, {200, 1500}, {650, 100}};

TEST(AssignFrame, LargerExtentFillsTheAreaAndALeftLeaningBackShiftsTheOrigin) {
    const AssignFrame f = FrameFor(kBay);
    // The scale is centimetres per pixel. The depth of 2000 is the larger extent and fills the 240
    // pixels between the margins, so the width of 1000 takes 120, from 6 to 126.
    EXPECT_FLOAT_EQ(f.Scale, 2000.0f / 240);
    const AssignPicture pic = LayoutAssignPicture(kBay, Stage{}, 0, 0);
    ASSERT_TRUE(pic.Drawn);
    const std::array<Pixel, 4> outline = {Pixel{6, 246}, Pixel{6, 6}, Pixel{126, 6}, Pixel{126, 246}};
    EXPECT_EQ(pic.Outline, outline);
    EXPECT_FALSE(pic.Guides);
    EXPECT_EQ(pic.Hull.Count, 0);

    // Back-left corner 200 left of the front-left one: the leftmost point sits on the margin and
    // the front-left corner and the props move right with it.
    const Range lean = Bay(1000, -200, 1400, 1800, 1800);
    // The back runs from -200 to 1200, an extent of 1400. The depth of 1800 is still larger, so
    // the scale is 1800 / 240 = 7.5.
    const AssignFrame g = FrameFor(lean);
    EXPECT_FLOAT_EQ(g.MinX, -200);
    EXPECT_FLOAT_EQ(g.Scale, 7.5f);
    const AssignPicture leaned = LayoutAssignPicture(lean, StageWith({{-200, 0}, {0, 0}}), 0, 0);
    EXPECT_EQ(leaned.Outline[1], (Pixel{6, 6}));
    // The front-left corner lies 200 / 7.5 = 26.67 pixels right of the margin at 6. The sum,
    // 32.67, is cut to 32 and not rounded to 33.
    EXPECT_EQ(leaned.Outline[0], (Pixel{32, 246}));
    EXPECT_EQ(leaned.Hull.Points[0], (Pixel{6, 246}));
    EXPECT_EQ(leaned.UpFrom.X, 6);

    // Drawn into an area placed elsewhere in a window.
    EXPECT_EQ(LayoutAssignPicture(kBay, Stage{}, 0, 0, 10, 300).Outline[0], (Pixel{16, 294}));
}

TEST(AssignFrame, RangeOfNoSizeDrawsNothing) {
    const AssignPicture pic = LayoutAssignPicture(Range{}, StageWith(kSpread), 0, 0);
    EXPECT_FALSE(pic.Drawn);
    EXPECT_EQ(pic.Hull.Count, 0);
    EXPECT_FALSE(pic.Guides);
    // A zero scale marks a range with no extent. It must not be divided by, which is why nothing
    // is laid out even though the stage has props.
    EXPECT_EQ(FrameFor(Range{}).Scale, 0);
}

TEST(AssignPicture, HullInsideTheOutlineFollowsTheAcrossOffset) {
    const AssignPicture still = LayoutAssignPicture(kBay, StageWith(kSpread), 0, 0);
    // Counter-clockwise from the lowest point; the interior prop and the one inside the front
    // edge are not corners.
    const std::vector<Pixel> corners = {{30, 234}, {102, 234}, {102, 66}, {30, 66}};
    // Prop {200, 100} lands at 6 + 24 = 30 across and 246 - 12 = 234 down; {800, 1500} lands at 6
    // + 96 = 102 and 246 - 180 = 66.
    EXPECT_EQ(HullOf(still), corners);
    for (const Pixel& p : HullOf(still)) {
        EXPECT_GT(p.X, still.Outline[0].X);
        EXPECT_LT(p.X, still.Outline[3].X);
        EXPECT_GT(p.Y, still.Outline[1].Y);
        EXPECT_LT(p.Y, still.Outline[0].Y);
    }
    ASSERT_TRUE(still.Guides);
    // Each guide passes through the smallest prop position and runs past the outline at both ends,
    // here from -4 to 256.
    EXPECT_EQ(still.AcrossFrom, (Pixel{-4, 234}));
    EXPECT_EQ(still.AcrossTo, (Pixel{256, 234}));
    EXPECT_EQ(still.UpFrom, (Pixel{30, 256}));
    EXPECT_EQ(still.UpTo, (Pixel{30, -4}));

    // One metre right is 12 pixels at this scale: the hull and the upward guide move, the line
    // across stays.
    const AssignPicture moved = LayoutAssignPicture(kBay, StageWith(kSpread), 100, 0);
    const std::vector<Pixel> shifted = {{42, 234}, {114, 234}, {114, 66}, {42, 66}};
    EXPECT_EQ(HullOf(moved), shifted);
    EXPECT_EQ(moved.UpFrom.X, 42);
    EXPECT_EQ(moved.AcrossFrom, still.AcrossFrom);

    // Downrange offsets move the line across up the window.
    EXPECT_EQ(LayoutAssignPicture(kBay, StageWith(kSpread), 0, 300).AcrossFrom.Y, 234 - 36);
}

TEST(AssignPicture, OnePositionGivesGuidesButNoHull) {
    // Three props on one spot count as a single position, so no hull is drawn for them either.
    for (const auto& positions :
         {std::vector<PlanPoint>{{400, 700}}, std::vector<PlanPoint>{{400, 700}, {400, 700}, {400, 700}}}) {
        const AssignPicture pic = LayoutAssignPicture(kBay, StageWith(positions), 0, 0);
        EXPECT_EQ(pic.Hull.Count, 0);
        ASSERT_TRUE(pic.Guides);
        // At 8.33 centimetres to the pixel, 400 across is 48 pixels and 700 downrange is 84.
        EXPECT_EQ(pic.UpFrom.X, 6 + 48);
        EXPECT_EQ(pic.AcrossFrom.Y, 246 - 84);
    }
    // Two positions make a hull of two points, drawn as a line.
    EXPECT_EQ(LayoutAssignPicture(kBay, StageWith({{400, 700}, {400, 1300}}), 0, 0).Hull.Count, 2);
}

TEST(AssignPicture, GuidesUseTheSmallestPositionsBeforeTheMove) {
    const MovedProps m = MoveProps(StageWith({{300, 900}, {-50, 1200}, {700, 40}}), 25, -10);
    EXPECT_FLOAT_EQ(m.MinX, -50);
    // The two smallest values may come from different props, here the second and the third, and
    // neither includes the offsets of 25 and -10.
    EXPECT_FLOAT_EQ(m.MinZ, 40);
    ASSERT_EQ(m.Positions.Count, 3);
    // Positions come out moved and in slot order: -50 + 25 = -25 and 1200 - 10 = 1190.
    EXPECT_EQ(m.Positions.Points[1], (PlanPoint{-25, 1190}));
}

TEST(GiftWrap, CornersOnlyCounterClockwiseFromTheLowestPoint) {
    struct Case {
        const char* what;
        std::vector<Pixel> in;
        std::vector<Pixel> hull;
    };
    // The lowest point is the one with the largest Y. In the edge-point case {50, 50} and {100, 0}
    // lie in the same direction from the start, so the farther must win. Copies of the start have
    // no direction at all and must not be taken as the next corner.
    const std::vector<Case> cases = {
        {"square with inner and edge points",
         {{5, 5}, {0, 10}, {10, 10}, {10, 0}, {0, 0}, {5, 10}, {10, 5}},
         {{0, 10}, {10, 10}, {10, 0}, {0, 0}}},
        {"lowest row shared: leftmost starts", {{8, 20}, {2, 20}, {5, 1}}, {{2, 20}, {8, 20}, {5, 1}}},
        {"collinear: the two ends", {{1, 1}, {3, 3}, {2, 2}, {4, 4}}, {{4, 4}, {1, 1}}},
        {"an edge point does not hide the corner beyond it",
         {{0, 100}, {50, 50}, {100, 0}, {-80, 0}},
         {{0, 100}, {100, 0}, {-80, 0}}},
        {"duplicates of the start", {{0, 9}, {0, 9}, {9, 9}, {0, 0}, {0, 9}}, {{0, 9}, {9, 9}, {0, 0}}},
        {"triangle pointing down", {{0, 0}, {10, 0}, {5, 10}}, {{5, 10}, {10, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const PixelTable hull = GiftWrapHull(Table(c.in));
        EXPECT_EQ(std::vector<Pixel>(hull.Points.begin(), hull.Points.begin() + hull.Count), c.hull)
            << c.what;
    }
    EXPECT_EQ(GiftWrapHull(PixelTable{}).Count, 0);
}

TEST(GiftWrap, PseudoAngleRisesCounterClockwise) {
    struct Case {
        float dx, dy, angle;
    };
    // At these multiples of 45 degrees the expected values equal the true angles. They start at 0
    // and stay below 360, so a full turn can be put in order by plain comparison.
    for (const Case& c : std::vector<Case>{{1, 0, 0},
                                           {1, 1, 45},
                                           {0, 1, 90},
                                           {-1, 1, 135},
                                           {-1, 0, 180},
                                           {-1, -1, 225},
                                           {0, -1, 270},
                                           {1, -1, 315}})
        EXPECT_FLOAT_EQ(PseudoAngle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST(AssignSpinButtons, RangeStaysInTheLibraryAndOffsetsStepByMetreOrYard) {
    RangeLibrary lib;
    for (const char* name : {"Bay 1", "Bay 2", "Bay 1"}) {
        Range& r = lib.Main[lib.RangeCount++];
        r.InUse = 1;
        r.Name = name;
    }
    // Steps stop at the first and last range and do not wrap round.
    EXPECT_EQ(StepRange(lib, 2, +1), 2);
    EXPECT_EQ(StepRange(lib, 0, -1), 0);
    EXPECT_EQ(StepRange(lib, 0, +1), 1);
    EXPECT_EQ(StepRange(lib, 2, -1), 1);
    // Of two ranges with one name the later slot is found. An unknown name gives 0, which looks
    // the same as a hit in the first slot.
    EXPECT_EQ(RangeSlotNamed(lib, "Bay 1"), 2);
    EXPECT_EQ(RangeSlotNamed(lib, "Bay 2"), 1);
    EXPECT_EQ(RangeSlotNamed(lib, "Bay 9"), 0);

    // Fixes the decimal separator for the formatted text compared below.
    DecimalSeparatorScope dot('.');
    EXPECT_EQ(FormatLength(OffsetStep(false), false), "1.00");
    // One yard, shown as three feet.
    EXPECT_EQ(FormatLength(OffsetStep(true), true), "3'");
}

} // namespace
} // namespace mervanto
