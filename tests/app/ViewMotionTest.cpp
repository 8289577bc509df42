// The views' movement rules without a display: the motion filter, the walk, fly and plan clamps,
// the press-and-hold cursor freeze, undo and jump, toolbar syncing, picking and the benchmark text.
#include "app/ViewMotion.h"
#include "app/BenchMark.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>

namespace mervanto {
namespace {

class ViewMotionTest : public ::testing::Test {
protected:
    // A new fixture object is built for each test, so a test may leave the workspace in any state.
    std::unique_ptr<Workspace> ws = Workspace::Create();
    test::FakePrompter prompter;

    // Returns a reference into the current stage, so a write through it is what the functions
    // under test read.
    ViewPoint& vp() { return ws->Match.Current().View; }

    // A prop in slot 0 of the current stage, selected.
    Prop& SelectedProp(float x = 300, float z = 800) {
        // The prop goes into stage 0 while the flags go to the current stage, so the helper works
        // only while the current stage is stage 0.
        Match& m = ws->Match;
        m.StageReady = 1;
        m.Current().InUse = 1;
        InitPropFromType(m, 0, 0, ws->Catalogue.Types[0], 0, x, z);
        m.Current().SelectedProp = 0;
        vp().SelectionActive = 1;
        return m.Current().Props[0];
    }

    // A filter that has seen one step of (dx, dy) after a step of (pdx, pdy), in the view's frame.
    static MotionFilter Step(double dx, double dy, double pdx = 0, double pdy = 0) {
        // Feed takes pointer positions, not steps, and works out the steps itself. The first call
        // makes the step (pdx, pdy) and the second (dx, dy), and the filter averages the two.
        // Passing the same pair twice therefore gives that full step, while leaving out the last
        // two arguments gives half of (dx, dy).
        MotionFilter f;
        f.Feed(pdx, pdy, false);
        f.Feed(pdx + dx, pdy + dy, false);
        return f;
    }
};

TEST_F(ViewMotionTest, StillPointerIsNoMotionAndSmoothingAveragesTwoSteps) {
    MotionFilter f;
    EXPECT_TRUE(f.Feed(10, -20, true));
    // A copy taken before the repeated position shows that the still pointer changed nothing in
    // the filter. PrevDx has to stay 10: had the zero step been stored, the next average would be
    // 2 and not 7.
    const MotionFilter before = f;
    EXPECT_FALSE(f.Feed(10, -20, true));
    EXPECT_EQ(f.Sdx, before.Sdx);
    EXPECT_EQ(f.PrevDx, before.PrevDx);

    f.Feed(14, -20, true); // raw (4, 0) after (10, -20)
    EXPECT_DOUBLE_EQ(f.Sdx, 0.5 * 4 + 0.5 * 10);
    EXPECT_DOUBLE_EQ(f.Sdy, 0.5 * 0 + 0.5 * -20);

    // The plan view keeps smoothing on a zero step; a zero average is nudged off zero.
    MotionFilter still;
    // Even where smoothing goes on, the return value still reports that the pointer did not move.
    EXPECT_FALSE(still.Feed(0, 0, false));
    EXPECT_EQ(still.Sdx, 0.000001);
    EXPECT_EQ(still.Sdy, 0.000001);
}

TEST_F(ViewMotionTest, MotionAngleRunsCounterClockwiseFromRight) {
    const struct {
        double dx, dy;
        float angle;
    } cases[] = {{10, 0, 0}, {0, 10, 90}, {-10, 0, 180}, {0, -10, 270}};
    // Each step is fed twice, so the average equals the step and the length is 10 in all four
    // directions. Positive dy points up, which is why (0, 10) gives 90 degrees.
    for (const auto& c : cases) {
        const MotionFilter f = Step(c.dx, c.dy, c.dx, c.dy);
        EXPECT_NEAR(f.Angle, c.angle, 0.001) << c.dx << "," << c.dy;
        EXPECT_NEAR(f.Length(), 10, 1e-5);
    }
}

// Passing an end of the circle sets the heading to that end and drops the excess: 359 + 2 gives 0,
// not 1, and 1 - 2 gives 360, not 359. Code that reads the heading must accept both 0 and 360.
TEST_F(ViewMotionTest, WalkHeadingWrapsToExactlyZeroOrThreeSixty) {
    MouseButtons right;
    right.Right = true;
    vp().WalkHeading = 359;
    RealViewMotion(*ws, Step(20, 0, 20, 0), right); // +2 degrees
    EXPECT_EQ(vp().WalkHeading, 0);
    vp().WalkHeading = 1;
    RealViewMotion(*ws, Step(-20, 0, -20, 0), right);
    EXPECT_EQ(vp().WalkHeading, 360);
    // Turning the walker counts as a change to the document, unlike the drag in fly mode tested
    // further down.
    EXPECT_TRUE(ws->Match.Changed);
}

TEST_F(ViewMotionTest, WalkLeftDragStepsAlongTheDragAndTiltIsClamped) {
    MouseButtons left;
    left.Left = true;
    vp().WalkX = 0;
    vp().WalkZ = 1000;
    RealViewMotion(*ws, Step(0, 10, 0, 10), left); // dragged up: forward, along -z at heading 0
    EXPECT_NEAR(vp().WalkX, 0, 1e-3);
    // The averaged drag is 10 long and moves the walker 8, from 1000 to 992, so one unit of drag
    // is 0.8 of ground.
    EXPECT_NEAR(vp().WalkZ, 992, 1e-3);
    // The motion must refresh the eye used for drawing as well as the stage's own walk position,
    // or the picture would lag behind the stored place.
    EXPECT_EQ(ws->View.CurrentEye, (Vec3{vp().WalkX, 150, vp().WalkZ}));

    // With Shift held the same button tilts instead of walking. Dragging down raises WalkTilt and
    // dragging up lowers it, and the huge steps show that it stops at 1 and -1.
    left.Shift = true;
    RealViewMotion(*ws, Step(0, -1000, 0, -1000), left);
    EXPECT_EQ(vp().WalkTilt, 1);
    RealViewMotion(*ws, Step(0, 1000, 0, 1000), left);
    EXPECT_EQ(vp().WalkTilt, -1);
}

TEST_F(ViewMotionTest, FlyClampsDistanceAndElevation) {
    vp().WalkMode = 0;
    MouseButtons b;
    // Alt turns the left drag into a change of distance: up comes nearer, as far as 100, and down
    // goes away, as far as the view depth.
    b.Left = b.Alt = true;
    RealViewMotion(*ws, Step(0, 1000, 0, 1000), b);
    EXPECT_EQ(vp().FlyDistance, 100);
    RealViewMotion(*ws, Step(0, -100000, 0, -100000), b);
    EXPECT_EQ(vp().FlyDistance, ws->View.ViewDepth);

    MouseButtons right;
    right.Right = true;
    RealViewMotion(*ws, Step(0, 1000, 0, 1000), right);
    // The elevation is held between 10 and 89 degrees, so the fly camera reaches neither the floor
    // nor the point straight above its target.
    EXPECT_EQ(vp().FlyElevation, 89);
    RealViewMotion(*ws, Step(0, -1000, 0, -1000), right);
    EXPECT_EQ(vp().FlyElevation, 10);
    // FlyEye is derived from the angles and the distance. Recomputing it on a copy shows that the
    // motion had already done so after its last change; a stale eye would differ from the copy.
    ViewPoint expected = vp();
    RecomputeFlyEye(expected);
    EXPECT_EQ(vp().FlyEye, expected.FlyEye);
    EXPECT_EQ(ws->View.CurrentEye, vp().FlyEye);
}

TEST_F(ViewMotionTest, LeftDragMovesTheSelectedPropOntoTheCursorAndFillsTheBoxes) {
    Prop& p = SelectedProp();
    ws->Match.CursorX = 412;
    ws->Match.CursorZ = 655;
    // Cleared after the setup, so that the check below sees the effect of the drag alone.
    ws->Match.Changed = 0;
    vp().WalkMode = 0;
    MouseButtons left;
    left.Left = true;
    // The size of the step does not matter here: the prop takes the cursor's ground position, not
    // its old place plus the step. The boxes show hundredths of that position, so 412 reads
    // "4.12".
    EXPECT_TRUE(RealViewMotion(*ws, Step(5, 5), left));
    EXPECT_EQ(p.X, 412);
    EXPECT_EQ(p.Z, 655);
    EXPECT_EQ(ws->Panel.XText, "4.12");
    EXPECT_EQ(ws->Panel.ZText, "6.55");
    EXPECT_FALSE(ws->Match.Changed); // fly mode drags leave the document unmarked

    // The plan view follows the same rule, so a new cursor X is enough to move the prop.
    ws->Match.CursorX = 100;
    EXPECT_TRUE(PlanViewMotion(*ws, Step(5, 5), left));
    EXPECT_EQ(p.X, 100);
}

TEST_F(ViewMotionTest, ZoomButtonsStopAtTheirLimits) {
    // Starting at 120, close to the limit, a single step in must stop at exactly 100.
    vp().FlyDistance = 120;
    ZoomFly(*ws, true);
    EXPECT_EQ(vp().FlyDistance, 100);
    // A hundred steps are more than enough to reach the far limit, and the later ones must leave
    // the distance there.
    for (int i = 0; i < 100; ++i) ZoomFly(*ws, false);
    EXPECT_EQ(vp().FlyDistance, ws->View.ViewDepth);

    vp().PlanHeight = 120;
    ZoomPlan(*ws, true);
    EXPECT_EQ(vp().PlanHeight, 100);
    vp().PlanHeight = 9000;
    ZoomPlan(*ws, false);
    EXPECT_EQ(vp().PlanHeight, 10000);
}

TEST_F(ViewMotionTest, DraggedRulerSitsOnTheCursorOnlyWithAStageAndItsRange) {
    ws->Match.CursorX = 345.9f;
    ws->Match.CursorZ = 1210.5f;
    // The value 7 marks an untouched origin. Each of the first three calls fails one condition: no
    // drag, no stage, then a range index one past the last slot.
    vp().RulerOriginX = vp().RulerOriginY = 7;
    ws->Match.StageReady = 1;
    FollowRulerDrag(*ws); // not dragged
    EXPECT_EQ(vp().RulerOriginX, 7);
    vp().RulerDrag = 1;
    ws->Match.StageReady = 0;
    FollowRulerDrag(*ws);
    EXPECT_EQ(vp().RulerOriginX, 7);
    ws->Match.StageReady = 1;
    ws->Match.Current().RangeIndex = kRangeSlots;
    FollowRulerDrag(*ws);
    EXPECT_EQ(vp().RulerOriginX, 7);
    ws->Match.Current().RangeIndex = 0;
    FollowRulerDrag(*ws);
    // The fraction is dropped, not rounded: 345.9 becomes 345. The origin's Y comes from the
    // cursor's Z, because the plan's vertical axis is the depth of the range.
    EXPECT_EQ(vp().RulerOriginX, 345);
    EXPECT_EQ(vp().RulerOriginY, 1210);
}

TEST_F(ViewMotionTest, PlanRightDragMovesRulerOrTagAndPanIsClamped) {
    Prop& p = SelectedProp();
    MouseButtons right;
    right.Right = true;
    PlanViewMotion(*ws, Step(10, 10), right);
    // A plain right drag starts the ruler and must leave the selected prop's tag where it is.
    EXPECT_TRUE(vp().RulerDrag);
    EXPECT_EQ(p.Tx, 0);

    // Shift hands the right drag to the tag and ends the ruler drag. The tag's offset stops at 100
    // in Tx and at -150 in Ty, so the two axes have different limits.
    right.Shift = true;
    PlanViewMotion(*ws, Step(10000, -10000, 10000, -10000), right);
    EXPECT_FALSE(vp().RulerDrag);
    EXPECT_EQ(p.Tx, 100);
    EXPECT_EQ(p.Ty, -150);

    // With a prop selected a left drag would move that prop, so the selection is dropped to reach
    // panning.
    vp().SelectionActive = 0;
    MouseButtons left;
    left.Left = true;
    PlanViewMotion(*ws, Step(100000, -100000, 100000, -100000), left);
    // The centre moves against the drag, so the drawing follows the pointer: a drag to the right
    // lowers PlanCentreX. Both axes stop at 20000 from zero.
    EXPECT_EQ(vp().PlanCentreX, -20000);
    EXPECT_EQ(vp().PlanCentreY, 20000);
    left.Alt = true;
    PlanViewMotion(*ws, Step(0, 10000, 0, 10000), left);
    // Alt with the left button changes the height instead of panning, and dragging up lowers it to
    // the limit of 100.
    EXPECT_EQ(vp().PlanHeight, 100);
}

TEST_F(ViewMotionTest, QuickClickFreezesTheCursorLongPressAndDoubleClickTrack) {
    HoldState hold;
    ButtonPressed(hold);
    ButtonReleased(*ws, hold); // before the timer
    EXPECT_FALSE(ws->View.CursorTracking);

    ButtonPressed(hold);
    // The timer runs out between press and release, which makes this a long press, and its release
    // sets the cursor tracking again.
    HoldTimerFired(hold);
    ButtonReleased(*ws, hold);
    EXPECT_TRUE(ws->View.CursorTracking);

    // Frozen again by hand, so that the true below can only come from the release.
    ws->View.CursorTracking = false;
    ButtonPressed(hold);
    hold.TimerFired = false; // the double click
    ButtonReleased(*ws, hold);
    EXPECT_TRUE(ws->View.CursorTracking);
}

// One press after a drag brings the prop back to where it stood before it, exactly, with the boxes
// showing it; a click that dragged nothing (the cursor elsewhere) adds no step.
TEST_F(ViewMotionTest, UndoAfterADragRestoresThePlaceBeforeItInOnePress) {
    Prop& p = SelectedProp(1417, 800);
    // The history must already hold the starting place, because a release records where a drag
    // ended and not where it began.
    PushMove(ws->Match, p.X, p.Z); // as the selection shows it
    HoldState hold;
    const auto dragTo = [&](float x, float z) {
        ButtonPressed(hold);
        HoldTimerFired(hold);
        // Prop and cursor get the same place, as a real drag leaves them. The release tells a drag
        // from a plain click by this match.
        p.X = ws->Match.CursorX = x;
        p.Z = ws->Match.CursorZ = z;
        ButtonReleased(*ws, hold);
    };
    dragTo(500, 900);
    dragTo(612.5f, 950);
    // The prop stands at 612.5 and the cursor at 40, so the release adds nothing. Were it
    // recorded, the first undo would not lead back to 500.
    ws->Match.CursorX = 40; // a click on empty ground with the prop selected
    ButtonPressed(hold);
    HoldTimerFired(hold);
    ButtonReleased(*ws, hold);

    // The history now reads 1417, 500, 612.5. The first undo leaves 612.5 for 500 and the second
    // leaves 500 for 1417. The third finds no earlier place, so it returns false and the prop
    // stays.
    EXPECT_TRUE(UndoLastMove(*ws));
    EXPECT_EQ(p.X, 500);
    EXPECT_EQ(p.Z, 900);
    EXPECT_EQ(ws->Panel.XText, "5.00");
    EXPECT_EQ(ws->Panel.ZText, "9.00");
    EXPECT_TRUE(UndoLastMove(*ws));
    EXPECT_EQ(p.X, 1417);
    EXPECT_EQ(p.Z, 800);
    EXPECT_EQ(ws->Panel.XText, "14.17");
    EXPECT_FALSE(UndoLastMove(*ws));
    EXPECT_EQ(p.X, 1417);

    // A drag after an undo comes back to the undone place.
    dragTo(100, 100);
    // This works only if the undo kept 1417 in the history as the current place; otherwise the new
    // drag would have nothing to go back to.
    EXPECT_TRUE(UndoLastMove(*ws));
    EXPECT_EQ(p.X, 1417);
}

TEST_F(ViewMotionTest, ReleaseOfTheSelectingDoubleClickPushesNoMove) {
    Prop& p = SelectedProp(300, 800);
    PushMove(ws->Match, p.X, p.Z); // as the selection shows it
    ws->Match.CursorX = -16000;    // the ground far behind the target that was clicked
    ws->Match.CursorZ = 130000;
    HoldState hold;
    ButtonPressed(hold);
    hold.TimerFired = false; // the double click
    ButtonReleased(*ws, hold);

    // The history still holds just the place pushed at selection, so there is nothing to undo. A
    // recorded release would make this call succeed.
    EXPECT_FALSE(UndoLastMove(*ws));
    EXPECT_EQ(p.X, 300);
    EXPECT_EQ(p.Z, 800);
}

TEST_F(ViewMotionTest, JumpMovesTheWalkerOntoAFrozenCursorOnlyInWalkMode) {
    ws->Match.CursorX = 250;
    ws->Match.CursorZ = 700;
    ws->View.CursorTracking = true;
    // A tracking cursor is no chosen place, so the jump is refused.
    EXPECT_FALSE(JumpToCursor(*ws));

    ws->View.CursorTracking = false;
    vp().WalkMode = 0;
    EXPECT_FALSE(JumpToCursor(*ws));
    // The refusal in fly mode leaves the cursor frozen, so the place is still there after a change
    // to walk mode.
    EXPECT_FALSE(ws->View.CursorTracking);

    vp().WalkMode = 1;
    EXPECT_TRUE(JumpToCursor(*ws));
    EXPECT_EQ(vp().WalkX, 250);
    // The cursor's Z grows downrange while the walker's Z runs negative in that direction, so the
    // sign is turned: 700 becomes -700.
    EXPECT_EQ(vp().WalkZ, -700);
    EXPECT_TRUE(ws->View.CursorTracking);
}

TEST_F(ViewMotionTest, ToolbarFollowsTheStageCamera) {
    const struct {
        float eye;
        // The limit of 125 belongs to kneeling: 125 kneels and 125.5 stands. Exactly one of the
        // three buttons is down for each height.
        bool stand, kneel, lie;
    } heights[] = {{150, 1, 0, 0}, {125.5f, 1, 0, 0}, {125, 0, 1, 0},
                   {100, 0, 1, 0}, {50, 0, 0, 1},     {10, 0, 0, 1}};
    for (const auto& h : heights) {
        vp().EyeHeight = h.eye;
        const RealToolbar t = RealToolbarFor(vp());
        EXPECT_EQ(t.Stand, h.stand) << h.eye;
        EXPECT_EQ(t.Kneel, h.kneel) << h.eye;
        EXPECT_EQ(t.LieDown, h.lie) << h.eye;
    }
    // The setters change the stage's view and RealToolbarFor reads the buttons back from it, so
    // the toolbar keeps no state that could differ. Leaving walk mode also disables the jump
    // button.
    SetWalkMode(*ws, false);
    SetWireFrame(*ws, true);
    EXPECT_TRUE(ToggleLighting(*ws));
    const RealToolbar t = RealToolbarFor(vp());
    EXPECT_TRUE(t.OverHead && !t.Walk && !t.JumpEnabled);
    EXPECT_TRUE(t.WireFrame && !t.Solid && t.Light);

    EXPECT_FALSE(RulerButtonsFor(vp()).Zero || RulerButtonsFor(vp()).Cursor);
    // The arguments are the zero ruler and the cursor ruler, in that order. The view stores them
    // as one on/off flag and one flag for the origin, so the two buttons are not down together.
    SetRulers(*ws, false, true);
    EXPECT_TRUE(vp().RulerOn && vp().RulerFromCursor);
    EXPECT_TRUE(RulerButtonsFor(vp()).Cursor && !RulerButtonsFor(vp()).Zero);
    SetRulers(*ws, true, false);
    EXPECT_TRUE(RulerButtonsFor(vp()).Zero && !RulerButtonsFor(vp()).Cursor);
}

TEST_F(ViewMotionTest, SwitchingBetweenSelectAndShootForgetsShotsAndSelection) {
    Prop& p = SelectedProp();
    // The prop's own mark and the view's SelectionActive are separate flags, and the switch has to
    // clear both.
    p.Selected = 1;
    ws->Shots.Count = 12;
    SetShootMode(*ws, true);
    EXPECT_TRUE(ws->View.ShootMode);
    EXPECT_EQ(ws->Shots.Count, 0);
    EXPECT_FALSE(vp().SelectionActive);
    EXPECT_FALSE(p.Selected);
    // Going back to selecting must drop the shots as well, so the count is set again first.
    ws->Shots.Count = 3;
    SetShootMode(*ws, false);
    EXPECT_FALSE(ws->View.ShootMode);
    EXPECT_EQ(ws->Shots.Count, 0);
}

TEST_F(ViewMotionTest, PickSelectsByNumberAndEmptyFloorDeselects) {
    Prop& p = SelectedProp();
    p.Selected = 0;
    vp().SelectionActive = 0;
    ws->View.CursorTracking = false;
    // ApplyPick takes the prop's number, not its slot; it must find the slot itself, here 0. A
    // pick also ends a frozen cursor.
    ApplyPick(*ws, p.Number);
    EXPECT_TRUE(p.Selected);
    EXPECT_TRUE(vp().SelectionActive);
    EXPECT_EQ(ws->Match.Current().SelectedProp, 0);
    EXPECT_TRUE(ws->View.CursorTracking);

    ApplyPick(*ws, -1);
    EXPECT_FALSE(p.Selected);
    EXPECT_FALSE(vp().SelectionActive);
    EXPECT_FALSE(ws->Panel.PositionEnabled);
}

TEST_F(ViewMotionTest, PlanPickTakesTheFirstPropOverTheRangeAtTheSameDepth) {
    constexpr std::uint32_t kRange = 0xFFFFFFFFu, kDepth = 0x80000000u;
    // name count, min depth, max depth, names...
    const std::uint32_t rangeThenProps[] = {1, kDepth, kDepth, kRange, 1, kDepth, kDepth, 7,
                                            1, kDepth, kDepth, 3,      1, kDepth, kDepth, kRange};
    EXPECT_EQ(PlanPickedName(rangeThenProps, 16, 4), 7);
    EXPECT_EQ(PlanPickedName(rangeThenProps, 16, 1), -1);  // only the grid under the pointer
    EXPECT_EQ(PlanPickedName(rangeThenProps, 16, 0), -1);  // nothing
    EXPECT_EQ(PlanPickedName(rangeThenProps, 16, -1), -1); // overflow
    // Six words hold the whole first record and half of the second. Name 7 is the eighth word,
    // past the end, so the walk must stop there even though four hits are reported.
    EXPECT_EQ(PlanPickedName(rangeThenProps, 6, 4), -1);   // records cut off by the buffer end
}

TEST_F(ViewMotionTest, ArrowKeysWrapDifferentlyInThePlan) {
    Prop& p = SelectedProp();
    const struct {
        bool plan;
        Key key;
        // Right turns by -3 and Left by +3. From 0, Right gives 357 in the 3D view but stops at
        // 360 in the plan; from 357, Left gives 0 in both.
        float from, to;
    } cases[] = {{false, Key::Right, 0, 357},
                 {true, Key::Right, 0, 360},
                 {false, Key::Left, 357, 0},
                 {true, Key::Left, 357, 0},
                 {true, Key::Left, 90, 93}};
    for (const auto& c : cases) {
        p.R = c.from;
        EXPECT_FALSE(ViewKey(*ws, prompter, c.key, false, c.plan));
        EXPECT_EQ(p.R, c.to) << c.plan << " " << c.from;
    }
    // The box shows the last case, 90 + 3.
    EXPECT_EQ(ws->Panel.RotText, "93");
}

TEST_F(ViewMotionTest, BenchMarkReportsRedrawsPerSecond) {
    // The rate is 100 divided by the seconds taken: 100 / 2.0 is 50.00 and 100 / 0.3 is 333.33.
    EXPECT_EQ(BenchMarkText(2.0, true), "Realview Redraws per Second = 50.00");
    EXPECT_EQ(BenchMarkText(0.3, true), "Realview Redraws per Second = 333.33");
    int paints = 0;
    BenchMark([&] { ++paints; }, true);
    EXPECT_EQ(paints, kBenchMarkPaints);
    // Without an open view the paint function is not called, so the count stays as the first run
    // left it.
    EXPECT_EQ(BenchMark([&] { ++paints; }, false), "Open the 3D view first");
    EXPECT_EQ(paints, kBenchMarkPaints);
}

TEST_F(ViewMotionTest, RayParallelToTheFloorOrIntoTheSkyLeavesNoGroundPoint) {
    Vec3 hit;
    EXPECT_FALSE(RayPlanePoint({0, 100, 0}, {0, 100, -1000}, {0, 1, 0}, {0, 0, 0}, hit));
    // Rising toward the sky: the floor plane lies only behind the eye.
    EXPECT_FALSE(RayPlanePoint({0, 100, 0}, {0, 101, -1000}, {0, 1, 0}, {0, 0, 0}, hit));
    // The second argument is a point on the ray, not a direction. From height 100 to -100 the
    // floor is met halfway, which gives X 50 and Z -500. The assertion ends the test on a miss,
    // because hit would then hold no result.
    ASSERT_TRUE(RayPlanePoint({0, 100, 0}, {100, -100, -1000}, {0, 1, 0}, {0, 0, 0}, hit));
    EXPECT_NEAR(hit.X, 50, 1e-3);
    EXPECT_NEAR(hit.Z, -500, 1e-3);
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

// A 1000 x 2000 bay with a prop standing past its back-right corner.
class FitTest : public ViewMotionTest {
protected:
    void SetUp() override {
        Range& r = ws->Ranges.Main[0];
        r.InUse = 1;
        r.Name = "Bay";
        r.FrontWidth = r.BackWidth = 1000;
        r.BackLeftY = r.BackRightY = 2000;
        ws->Ranges.RangeCount = 1;
        SelectedProp(1500, 2200);
        // Deselected again, so that the fit must take in the prop because it stands on the stage
        // and not because it is selected.
        vp().SelectionActive = 0;
    }
    // The bay's own back-right corner (1000, 2000) is left out because it lies inside the outline
    // of these four points.
    static constexpr float kCorners[][2] = {{0, 0}, {1000, 0}, {0, 2000}, {1500, 2200}};
};

TEST_F(FitTest, FitPlanShowsTheRangeAndEveryPropInATallOrWideView) {
    for (const double aspect : {0.38, 1.0, 2.5}) {
        // The same starting view for each aspect, so that one fit cannot profit from the one
        // before.
        vp().PlanCentreX = vp().PlanCentreY = 500;
        vp().PlanHeight = 1000;
        FitPlan(*ws, aspect);
        // Half the depth seen from the plan height with a lens of 70 degrees; times the aspect it
        // is half the width. At aspect 0.38 the width decides and the height must reach about
        // 2819, while at 1.0 and 2.5 the depth decides and about 1571 is enough.
        const double halfH = vp().PlanHeight * std::tan(Radians(35.0));
        for (const auto& c : kCorners) {
            EXPECT_LE(std::abs(c[1] - vp().PlanCentreY), halfH) << aspect;
            EXPECT_LE(std::abs(c[0] - vp().PlanCentreX), halfH * aspect) << aspect;
        }
        // The centre of the box around bay and prop: 0 to 1500 across and 0 to 2200 deep.
        EXPECT_FLOAT_EQ(vp().PlanCentreX, 750);
        EXPECT_FLOAT_EQ(vp().PlanCentreY, 1100);
    }
    ws->Match.StageReady = 0; // no stage: nothing to fit
    vp().PlanHeight = 1000;
    FitPlan(*ws, 1);
    EXPECT_EQ(vp().PlanHeight, 1000);
}

TEST_F(FitTest, FitRealViewFliesOverTheRangeWithEveryCornerInTheLens) {
    FitRealView(*ws, 542.0 / 413);
    EXPECT_EQ(vp().WalkMode, 0);
    const Vec3 eye = vp().FlyEye;
    const Vec3 target{vp().FlyTarget.X, vp().FlyTarget.Y, vp().FlyTarget.Z};
    // The same centre as in the plan, laid on the floor, with the depth turned into negative Z.
    EXPECT_EQ(target, (Vec3{750, 0, -1100}));
    EXPECT_GT(eye.Z, target.Z); // from the front edge, looking downrange
    const Vec3 axis = target - eye;
    for (const auto& c : kCorners) {
        const Vec3 to = Vec3{c[0], 0, -c[1]} - eye;
        const double cosAngle = Dot(axis, to) / std::sqrt(Dot(axis, axis) * Dot(to, to));
        // The cosine falls as the angle grows, so a larger cosine means that the corner lies
        // within 22.5 degrees of the line of sight.
        EXPECT_GT(cosAngle, std::cos(Radians(22.5))) << c[0] << "," << c[1];
    }
}

// The wheel zooms about the point under the pointer: it stays where it was on the screen.
TEST_F(FitTest, WheelZoomKeepsThePointUnderThePointer) {
    const Vec3 under{200, 1600, 0};
    const auto screenOffset = [&] {
        // The visible extent grows in step with PlanHeight, so the distance from the centre
        // divided by the height stands for the place on the screen. With the height cut to five
        // sixths, the centre must move a sixth of the way to the point to keep this ratio.
        return std::pair((under.X - vp().PlanCentreX) / vp().PlanHeight,
                         (under.Y - vp().PlanCentreY) / vp().PlanHeight);
    };
    const auto before = screenOffset();
    WheelZoomPlan(*ws, true, &under);
    EXPECT_NEAR(vp().PlanHeight, 833.3, 0.1);
    EXPECT_NEAR(screenOffset().first, before.first, 1e-6);
    EXPECT_NEAR(screenOffset().second, before.second, 1e-6);
    for (int i = 0; i < 40; ++i) WheelZoomPlan(*ws, false, &under);
    EXPECT_EQ(vp().PlanHeight, 10000);
    EXPECT_NEAR(screenOffset().first, before.first, 1e-5); // the clamp scales about the point too

    // The fly camera: the eye slides along the line to the point, which so stays in line.
    vp().WalkMode = 0;
    // The eye is derived from angles and distance, so it is computed before the first direction is
    // taken.
    RecomputeFlyEye(vp());
    const Vec3 ground{300, 0, -900};
    const auto direction = [&] {
        const Vec3 d = ground - vp().FlyEye;
        return d * (1 / std::sqrt(Dot(d, d)));
    };
    const Vec3 d0 = direction();
    const float distance = vp().FlyDistance;
    WheelZoomRealView(*ws, true, &ground);
    EXPECT_NEAR(vp().FlyDistance, distance * 0.8333f, 0.01);
    const Vec3 d1 = direction();
    // The dot product of two unit vectors is 1 only when they point the same way, so the eye has
    // moved without turning the ground point out of its line.
    EXPECT_NEAR(Dot(d0, d1), 1, 1e-5);
}

} // namespace
} // namespace mervanto
