// Several props selected: how the selection grows and shrinks, and the group geometry of drag,
// typed offsets, rotation, mirror and copy and paste, each from the command a user reaches.
#include "app/GroupSelection.h"
#include "app/AppFixture.h"
#include "app/ParameterPanel.h"
#include "app/ViewMotion.h"
#include "app/ViewScene.h"
#include "render/Recorded.h"
#include "render/SceneRenderer.h"

#include <cmath>

namespace mervanto::test {
namespace {

class GroupSelection : public AppTest {
protected:
    // Three props picked one by one with Ctrl held: a target (the lead), a popper and a wall.
    void SetUp() override {
        AppTest::SetUp();
        add("Classic Target", 100, 200);
        add("Popper Full Size", 300, 200);
        add("Wall; Two Ports", 200, 500);
        Deselect(*ws);
        for (int slot : {0, 1, 2}) ToggleInSelection(*ws, stage().Props[slot].Number);
    }

    Prop& prop(int slot) { return stage().Props[slot]; }

    static float Distance(const Prop& a, const Prop& b) { return std::hypot(a.X - b.X, a.Z - b.Z); }
};

TEST_F(GroupSelection, CtrlPicksGrowAndShrinkTheSelectionTheFirstLeading) {
    EXPECT_EQ(SelectedSlots(*ws), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(stage().SelectedProp, 0);
    EXPECT_EQ(SelectionCountText(*ws), "3 props selected");
    // A pick on the floor keeps the selection; a second pick of a member takes it out.
    ToggleInSelection(*ws, -1);
    EXPECT_EQ(SelectionCount(*ws), 3);
    ToggleInSelection(*ws, prop(1).Number);
    EXPECT_EQ(SelectedSlots(*ws), (std::vector<int>{0, 2}));
    EXPECT_EQ(prop(1).Selected, 0);
    // The lead leaving hands the boxes to the first prop still selected.
    ToggleInSelection(*ws, prop(0).Number);
    EXPECT_EQ(stage().SelectedProp, 2);
    EXPECT_EQ(ws->Panel.XText, FormatLength(200, false));
    EXPECT_EQ(SelectionCountText(*ws), "");
    ToggleInSelection(*ws, prop(2).Number);
    EXPECT_FALSE(hasSelection());
    EXPECT_TRUE(SelectedSlots(*ws).empty());
    // Without a selection a Ctrl pick is a plain pick.
    ToggleInSelection(*ws, prop(1).Number);
    EXPECT_EQ(SelectedSlots(*ws), std::vector<int>{1});
}

TEST_F(GroupSelection, SelectAllAndTheRubberBand) {
    Deselect(*ws);
    add("Drum; 44Gal", 900, 900);
    Deselect(*ws);
    // Corners in either order; a reference point on the edge is inside.
    EXPECT_TRUE(SelectInRectangle(*ws, 350, 150, 100, 500));
    EXPECT_EQ(SelectedSlots(*ws), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(stage().SelectedProp, 0);
    EXPECT_FALSE(SelectInRectangle(*ws, 1000, 1000, 1200, 1200));
    EXPECT_EQ(SelectionCount(*ws), 3);
    SelectAll(*ws);
    EXPECT_EQ(SelectedSlots(*ws), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(stage().SelectedProp, 0);
    Deselect(*ws);
    EXPECT_TRUE(SelectedSlots(*ws).empty());
    SelectAll(*ws);
    EXPECT_EQ(stage().SelectedProp, 0);
}

TEST_F(GroupSelection, FlagsLeftFromAnotherTimeAreNoSelection) {
    // A stage switched away from and back keeps its flags but no selection.
    stage().View.SelectionActive = 0;
    EXPECT_TRUE(SelectedSlots(*ws).empty());
    EXPECT_TRUE(SelectInRectangle(*ws, 0, 0, 150, 250));
    EXPECT_EQ(SelectedSlots(*ws), std::vector<int>{0});
}

TEST_F(GroupSelection, DragsAndTypedPositionsMoveTheGroupByTheLeadsOffset) {
    ws->Match.CursorX = 150;
    ws->Match.CursorZ = 260;
    PlanViewMotion(*ws, MotionFilter{}, MouseButtons{.Left = true});
    EXPECT_EQ(prop(0).X, 150);
    EXPECT_EQ(prop(0).Z, 260);
    EXPECT_EQ(prop(1).X, 350);
    EXPECT_EQ(prop(1).Z, 260);
    EXPECT_EQ(prop(2).X, 250);
    EXPECT_EQ(prop(2).Z, 560);
    ws->Match.CursorX = 100;
    ws->Match.CursorZ = 200;
    RealViewMotion(*ws, MotionFilter{}, MouseButtons{.Left = true});
    EXPECT_EQ(prop(1).X, 300);
    EXPECT_EQ(prop(2).Z, 500);

    PositionTextChanged(*ws, PositionBox::X, "2.00");
    EXPECT_EQ(prop(0).X, 200);
    EXPECT_EQ(prop(1).X, 400);
    EXPECT_EQ(prop(2).X, 300);
    const float wallY = prop(2).Y;
    PositionTextChanged(*ws, PositionBox::Y, "0.50");
    EXPECT_EQ(prop(0).Y, 50);
    EXPECT_FLOAT_EQ(prop(2).Y, wallY + 50 - ws->Catalogue.Types[prop(0).TypeIndex].DefaultY);
    HeightStep(*ws, true);
    EXPECT_EQ(prop(0).Y, 60);
}

TEST_F(GroupSelection, RotationTurnsTheLayoutAboutItsMiddle) {
    // About the middle of the reference points, (200, 350), the way a prop's own shape turns: a
    // quarter turn takes what lay across to the right of it to the front.
    RotateSelection(*ws, 90);
    EXPECT_NEAR(prop(0).X, 50, 1e-3);
    EXPECT_NEAR(prop(0).Z, 450, 1e-3);
    EXPECT_NEAR(prop(1).X, 50, 1e-3);
    EXPECT_NEAR(prop(1).Z, 250, 1e-3);
    EXPECT_NEAR(prop(2).X, 350, 1e-3);
    EXPECT_NEAR(prop(2).Z, 350, 1e-3);
    EXPECT_EQ(prop(0).R, 90);
    // The keys of both views step every prop by 3 degrees, keeping the distances, wrapping the
    // rotation properly (the single-prop 357 rule would bend the layout).
    const float d01 = Distance(prop(0), prop(1)), d02 = Distance(prop(0), prop(2));
    prop(1).R = 1;
    RotateStep(*ws, false);
    ViewKey(*ws, prompter, Key::Right, false, /*planView=*/true);
    EXPECT_FLOAT_EQ(prop(0).R, 84);
    EXPECT_FLOAT_EQ(prop(1).R, 355);
    EXPECT_NEAR(Distance(prop(0), prop(1)), d01, 1e-2);
    EXPECT_NEAR(Distance(prop(0), prop(2)), d02, 1e-2);
    EXPECT_EQ(ws->Panel.RotText, "84");
    // A typed rotation turns the group by the lead's change.
    PositionTextChanged(*ws, PositionBox::Rot, "174");
    EXPECT_FLOAT_EQ(prop(0).R, 174);
    EXPECT_FLOAT_EQ(prop(1).R, 85);
}

TEST_F(GroupSelection, MirrorAboutTheRangesCentreLine) {
    // The fixture's range is 1000 wide at its front.
    prop(1).R = 30;
    MirrorSelection(*ws);
    EXPECT_EQ(prop(0).X, 900);
    EXPECT_EQ(prop(1).X, 700);
    // The wall is drawn from its left end, 200 to the right: 200..400 becomes 600..800.
    EXPECT_EQ(prop(2).X, 600);
    EXPECT_EQ(prop(2).Z, 500);
    EXPECT_EQ(prop(0).R, 0);
    EXPECT_EQ(prop(1).R, 330);
    MirrorSelection(*ws);
    EXPECT_EQ(prop(1).X, 300);
    EXPECT_EQ(prop(1).R, 30);
    EXPECT_EQ(prop(2).X, 200);
}

// The plan box of what the plan view draws for the prop.
testing::Extent PlanFootprint(Workspace& ws, const Prop& p) {
    RecordingGl gl;
    SceneRenderer(ws.Catalogue).DrawPlanObjects(gl, SceneOf(ws), ws.Caches);
    return testing::ExtentOf(testing::Named(gl, p.Number));
}

TEST_F(GroupSelection, AMirroredPropCoversTheMirrorImageOfItsFootprint) {
    // Types drawn from one end or corner, one drawn behind its reference point, and centred ones,
    // each turned so its footprint runs slantwise.
    const struct {
        const char* type;
        float r;
    } cases[] = {
        {"Wall; Simple", 30},  {"Wall; Doorway", 30}, {"Wall; Three Ports", 200},  {"Wall; Portable", 75},
        {"Table", 30},         {"Chair", 300},        {"Timber; Generic 4x2", 30}, {"IPSC Plate; Square", 30},
        {"Truck; Light", 120}, {"Soil; Pile", 30},    {"NRA Barricade", 30},       {"Fault Line", 30},
        {"Drum; 44Gal", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Deselect(*ws);
        Prop& p = add(c.type, 250, 700);
        p.R = c.r;
        const Prop before = p;
        const testing::Extent was = PlanFootprint(*ws, p);
        ASSERT_GT(was.Vertices, 0);
        MirrorSelection(*ws);
        const testing::Extent is = PlanFootprint(*ws, p);
        EXPECT_NEAR(is.MinX, 1000 - was.MaxX, 1e-2);
        EXPECT_NEAR(is.MaxX, 1000 - was.MinX, 1e-2);
        EXPECT_NEAR(is.MinY, was.MinY, 1e-2); // downrange stays
        EXPECT_NEAR(is.MaxY, was.MaxY, 1e-2);
        EXPECT_FLOAT_EQ(p.R, c.r == 0 ? 0 : 360 - c.r);
        MirrorSelection(*ws);
        EXPECT_NEAR(p.X, before.X, 1e-2);
        EXPECT_NEAR(p.Z, before.Z, 1e-2);
        EXPECT_FLOAT_EQ(p.R, before.R);
        DeleteSelected(*ws);
    }
}

TEST_F(GroupSelection, WithoutARangeTheMirrorLineIsTheMiddleOfTheFootprints) {
    stage().RangeIndex = -1;
    prop(2).R = 30;
    const Prop target = prop(0), wall = prop(2);
    const testing::Extent was = PlanFootprint(*ws, prop(2));
    MirrorSelection(*ws);
    // The line runs through the middle of the footprints: from the target's at 100 to the popper's at
    // 300 or the slanting wall's, whichever lies further right.
    const float middle = 0.5f * (100 + std::max(300.0f, 0.5f * (was.MinX + was.MaxX)));
    EXPECT_NEAR(prop(0).X, 2 * middle - 100, 1e-2);
    const testing::Extent is = PlanFootprint(*ws, prop(2));
    EXPECT_NEAR(is.MinX, 2 * middle - was.MaxX, 1e-2);
    MirrorSelection(*ws);
    EXPECT_NEAR(prop(0).X, target.X, 1e-2);
    EXPECT_NEAR(prop(2).X, wall.X, 1e-2);
    EXPECT_NEAR(prop(2).Z, wall.Z, 1e-2);
}

TEST_F(GroupSelection, CopyAndPasteKeepTheLayoutAtTheCursor) {
    Copy(*ws, prompter);
    ws->Match.CursorX = 1000;
    ws->Match.CursorZ = 1000;
    Paste(*ws, prompter);
    EXPECT_EQ(SelectedSlots(*ws), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(stage().SelectedProp, 3);
    EXPECT_EQ(prop(3).X, 1000);
    EXPECT_EQ(prop(4).X, 1200);
    EXPECT_EQ(prop(4).Z, 1000);
    EXPECT_EQ(prop(5).Z, 1300);
    EXPECT_EQ(prop(5).ObjectName, "Wall; Two Ports");
    EXPECT_EQ(prop(3).On, 2); // the next paper number; the popper the next steel number
    EXPECT_EQ(prop(4).On, 2);
    EXPECT_EQ(prop(0).Selected, 0);
    EXPECT_EQ(prop(5).WallSlot, -1);
    // Too few free slots: nothing is placed.
    while (FindFreePropSlot(ws->Match, ws->Match.CurrentStage).value_or(kPropSlots) < kPropSlots - 2)
        add("Fault Line");
    Paste(*ws, prompter);
    EXPECT_EQ(prompter.messages, warnings("Too many Props (Limit: 256)"));
    EXPECT_FALSE(prop(kPropSlots - 2).InUse);
    // A copy of one prop pastes one again.
    ShowSelectionOf(0);
    Copy(*ws, prompter);
    EXPECT_TRUE(ws->ClipboardGroup.empty());
}

TEST_F(GroupSelection, DeleteConstAndParametersActOnTheSelection) {
    SetConstructionItem(*ws, true);
    EXPECT_EQ(prop(2).Ci, 1); // the wall is constructible
    EXPECT_EQ(prop(0).Ci, 0);
    // A parameter goes to the selected props of the lead's type only.
    add("Classic Target", 600, 600);
    add("Classic Target", 700, 600);
    Deselect(*ws);
    for (int slot : {3, 4, 1}) ToggleInSelection(*ws, prop(slot).Number);
    const float popperParam = prop(1).P[0];
    ws->Match.CurrentParam = 0;
    SliderMoved(*ws, 4321);
    EXPECT_EQ(prop(4).P[0], 4321);
    EXPECT_EQ(prop(1).P[0], popperParam);
    EXPECT_NE(prop(0).P[0], 4321); // not selected
    DeleteSelected(*ws);
    EXPECT_FALSE(prop(1).InUse);
    EXPECT_FALSE(prop(3).InUse);
    EXPECT_FALSE(prop(4).InUse);
    EXPECT_TRUE(prop(0).InUse);
    EXPECT_FALSE(hasSelection());
    EXPECT_EQ(stage().RoundCount, 2);
}

} // namespace
} // namespace mervanto::test
