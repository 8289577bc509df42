// The plan view's rubber band and measure, and the distance readouts both views show.
#include "app/PlanTools.h"
#include "app/AppFixture.h"
#include "app/GroupSelection.h"
#include "app/History.h"

namespace mervanto::test {
namespace {

// The props land in slots 0, 1 and 2 in the order they are added, which is what the slot numbers
// in the tests rest on.
class PlanToolsTest : public AppTest {
protected:
    // A target, a popper and a box on a diagonal; nothing selected.
    void SetUp() override {
        AppTest::SetUp();
        add("Classic Target", 100, 200);
        add("Popper Full Size", 300, 400);
        add("Shooting Box", 500, 600);
        // A prop just added is the selected one, so without this the box would already be selected
        // and the counts the bands return would be off by it.
        Deselect(*ws);
    }

    Prop& prop(int slot) { return stage().Props[slot]; }

    // Runs a whole band from press to release and returns how many props it newly selected. The
    // check inside is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value.
    int band(PlanPoint from, PlanPoint to) {
        RubberBand b;
        StartBand(b, from);
        EXPECT_TRUE(DragBand(b, to));
        return FinishBand(*ws, b);
    }
};

TEST_F(PlanToolsTest, OnlyShiftAndTheLeftButtonOnEmptyFloorStartABand) {
    // A pick hands over a prop's Number, not its slot, so the test reads the number from the prop.
    const int target = prop(0).Number;
    const struct {
        MouseButtons Press;
        int Picked;
        bool Starts;
    } cases[] = {
        {{.Left = true, .Shift = true}, -1, true},
        {{.Left = true, .Shift = true}, 200, true}, // a name no prop carries is floor
        {{.Left = true, .Shift = true}, target, false},
        {{.Left = true}, -1, false},
        {{.Left = true, .Shift = true, .Alt = true}, -1, false},
        {{.Right = true, .Shift = true}, -1, false},
        {{.Left = true, .Right = true, .Shift = true}, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartsBand(*ws, c.Press, c.Picked), c.Starts)
            << c.Press.Left << c.Press.Right << c.Press.Shift << c.Press.Alt << " over " << c.Picked;
    // The same press and pick as the first row, which did start a band, so the refusal can come
    // only from the cleared StageReady.
    ws->Match.StageReady = 0;
    EXPECT_FALSE(StartsBand(*ws, {.Left = true, .Shift = true}, -1)) << "no stage open";
}

TEST_F(PlanToolsTest, TheBandSelectsWhatItEnclosesFromEitherCorner) {
    const PlanPoint corners[][2] = {
        {{50, 150}, {350, 450}},
        {{350, 450}, {50, 150}},
        {{50, 450}, {350, 150}},
        {{350, 150}, {50, 450}},
    };
    // The four drags span the same rectangle, x 50 to 350 and z 150 to 450. It holds (100,200) and
    // (300,400) and leaves out (500,600). Deselecting first matters because a band counts just the
    // props it adds: a repeat over selected props would return 0.
    for (const auto& c : corners) {
        Deselect(*ws);
        EXPECT_EQ(band(c[0], c[1]), 2);
        EXPECT_EQ(SelectedSlots(*ws), (std::vector<int>{0, 1}));
        EXPECT_EQ(stage().SelectedProp, 0);
        EXPECT_EQ(SelectionCountText(*ws), "2 props selected");
    }
    // A reference point on the edge is inside; the band adds to what was selected.
    Deselect(*ws);
    // The box at (500,600) is exactly the near corner of this band, and in the next one the target
    // at (100,200) is exactly the far corner.
    EXPECT_EQ(band({500, 600}, {900, 900}), 1);
    EXPECT_EQ(band({0, 0}, {100, 200}), 1);
    EXPECT_EQ(SelectedSlots(*ws), (std::vector<int>{0, 2}));
    EXPECT_EQ(stage().SelectedProp, 2) << "the lead stays";
    // This band also encloses the target, which is already selected and so is not counted again.
    EXPECT_EQ(band({0, 0}, {400, 500}), 1) << "only the popper is new";
    EXPECT_EQ(SelectionCount(*ws), 3);
}

TEST_F(PlanToolsTest, ABandWithoutWidthOrDepthOrOverEmptyFloorChangesNothing) {
    // Starting with the box selected shows that an empty band neither adds to the selection nor
    // clears it.
    ShowSelectionOf(2);
    // The edge counts as inside, so the target's point would match here; it is the missing width
    // and depth that makes the band select nothing.
    EXPECT_EQ(band({100, 200}, {100, 200}), 0) << "a Shift click on the target's point";
    EXPECT_EQ(band({100, 0}, {100, 900}), 0) << "a line through it";
    EXPECT_EQ(band({0, 200}, {900, 200}), 0);
    // This one has a real area, x 600 to 900 and z 0 to 100, but no prop's point lies in it.
    EXPECT_EQ(band({600, 0}, {900, 100}), 0);
    EXPECT_EQ(SelectedSlots(*ws), std::vector<int>{2});

    // A band that was never started refuses the drag, and finishing it is harmless: it selects
    // nothing.
    RubberBand idle;
    EXPECT_FALSE(DragBand(idle, {5, 5}));
    EXPECT_EQ(FinishBand(*ws, idle), 0);
}

// Selecting is no step of its own, as a pick is; the band's selection comes back with the step of
// the command that follows it.
TEST_F(PlanToolsTest, TheBandIsNoUndoStepButItsSelectionComesBackWithOne) {
    // History starts after the fixture's adds, so those cannot show up as steps to undo.
    StartHistory(*ws);
    {
        // The braces end the step before CanUndo is asked; a step in which nothing but the
        // selection changed leaves no entry.
        const CommandStep step(*ws);
        band({50, 150}, {350, 450});
    }
    EXPECT_FALSE(CanUndo(ws->History));
    {
        const CommandStep step(*ws);
        DeleteSelected(*ws);
    }
    EXPECT_FALSE(prop(0).InUse);
    EXPECT_FALSE(prop(1).InUse);
    // Both props go in one entry, so a single undo must bring back the two of them together with
    // the selection the delete began with.
    ASSERT_EQ(ws->History.Done.size(), 1u);
    ASSERT_TRUE(UndoStep(*ws));
    EXPECT_TRUE(prop(0).InUse && prop(1).InUse);
    EXPECT_EQ(SelectedSlots(*ws), (std::vector<int>{0, 1}));
    EXPECT_FALSE(CanUndo(ws->History));
}

TEST_F(PlanToolsTest, MeasureReadsTheLengthFromThePressOrFromThePropInTheUsersUnits) {
    const int target = prop(0).Number;
    ASSERT_EQ(prop(0).On, 1);
    // With a prop picked, the length runs from its reference point, not from the press: (100,200)
    // to (100,925) is 725, shown as 7.25 m, while from (110,190) it would be about 7.35 m. In
    // inches 725 is 285.4, rounded to 285, or 23'9". On bare floor, 300 by 400 gives 500, or 5.00
    // m.
    const struct {
        PlanPoint Press;
        int Picked;
        PlanPoint Pointer;
        bool Imperial;
        const char* Text;
        const char* Mark; // beside the line
    } cases[] = {
        {{0, 0}, -1, {300, 400}, false, "5.00 m", "5.00 m"},
        {{0, 0}, -1, {304.8f, 0}, true, "10'", "10'"},
        {{110, 190}, target, {100, 925}, false, "Classic Target T1: 7.25 m", "T1: 7.25 m"},
        {{110, 190}, target, {100, 925}, true, "Classic Target T1: 23'9\"", "T1: 23'9\""},
        {{40, 40}, -1, {40, 40}, false, "0.00 m", "0.00 m"},
        {{40, 40}, -1, {40, 40}, true, "0\"", "0\""},
        {{110, 190}, target, {100, 200}, true, "Classic Target T1: 0\"", "T1: 0\""},
        {{500, 600}, prop(2).Number, {500, 650}, false, "Shooting Box: 0.50 m", "Box: 0.50 m"},
    };
    // One Measure serves all rows, so a floor press after a prop press must also drop the prop's
    // name from the text.
    Measure m;
    SetMeasuring(m, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        ws->Settings.Imperial = c.Imperial;
        ASSERT_TRUE(StartMeasure(*ws, m, c.Press, c.Picked));
        EXPECT_TRUE(DragMeasure(m, c.Pointer));
        // The texts are read after the release on purpose: ending the drag must keep the line and
        // its length.
        EndMeasure(m);
        EXPECT_EQ(MeasureText(*ws, m), c.Text);
        EXPECT_EQ(MeasureMark(*ws, m), c.Mark);
    }
    // A type with no short name is tagged by its name.
    Prop wall = prop(2);
    // The change is made on a copy, so the stage's own box keeps its names.
    wall.ObjectShortName.clear();
    wall.ObjectName = "Wall; Simple";
    EXPECT_EQ(PropTag(wall), "Wall; Simple");
}

TEST_F(PlanToolsTest, TheMeasureLineStaysAfterTheReleaseUntilTheNextPressOrTheButtonGoingUp) {
    Measure m;
    EXPECT_FALSE(StartMeasure(*ws, m, {0, 0}, -1)) << "the button is up";
    EXPECT_EQ(MeasureText(*ws, m), "");

    SetMeasuring(m, true);
    // The line starts at the target's (100,200), so dragging to (100,500) measures 300. From the
    // press at (0,0) it would be about 5.10 m.
    ASSERT_TRUE(StartMeasure(*ws, m, {0, 0}, prop(0).Number));
    DragMeasure(m, {100, 500});
    EndMeasure(m);
    EXPECT_FALSE(DragMeasure(m, {900, 900})) << "moves after the release leave the line";
    EXPECT_EQ(MeasureText(*ws, m), "Classic Target T1: 3.00 m");

    ASSERT_TRUE(StartMeasure(*ws, m, {700, 700}, -1));
    EXPECT_EQ(MeasureText(*ws, m), "0.00 m") << "a press on the floor starts afresh";

    // Switching the tool off hides the line at once, even though the last measure was never ended.
    SetMeasuring(m, false);
    EXPECT_FALSE(m.Shown);
    EXPECT_EQ(MeasureText(*ws, m), "");
}

TEST_F(PlanToolsTest, TheEyeDistanceIsToThePickedPropsReferencePoint) {
    // With the target's point at height 0, the eye is 150 above it and 200 in front, so the
    // distance is the square root of 22500 + 40000, which is 250. That is 98.4 inches, shown as
    // 8'2".
    prop(0).Y = 0;
    ViewPoint& vp = stage().View;
    vp.WalkMode = 1;
    vp.WalkX = 100;
    vp.WalkZ = 0; // 200 in front of the target
    vp.EyeHeight = 150;
    EXPECT_EQ(EyeDistanceText(*ws, prop(0).Number), "Classic Target T1: 2.50 m");
    ws->Settings.Imperial = true;
    EXPECT_EQ(EyeDistanceText(*ws, prop(0).Number), "Classic Target T1: 8'2\"");
    ws->Settings.Imperial = false;

    vp.WalkMode = 0;
    // The eye's third coordinate has the opposite sign to the plan's Z: -200 here is the target's
    // 200. Only the height of 1200 is left as distance.
    vp.FlyEye = {100, 1200, -200}; // straight above it
    EXPECT_EQ(EyeDistanceText(*ws, prop(0).Number), "Classic Target T1: 12.00 m");
    // With nothing picked, or a number no prop has, there is no distance and the text is empty.
    EXPECT_EQ(EyeDistanceText(*ws, -1), "");
    EXPECT_EQ(EyeDistanceText(*ws, 200), "");
}

} // namespace
} // namespace mervanto::test
