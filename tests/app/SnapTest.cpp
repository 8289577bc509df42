// Snap to the grid: the rounding rules, then what a user sees with snap on through the drags of both
// views (Ctrl or Alt held, a group), the typed boxes, the rotate keys and the setting itself.
#include "app/Snap.h"
#include "app/AppFixture.h"
#include "app/GroupSelection.h"
#include "app/ViewMotion.h"

#include <cmath>

namespace mervanto::test {
namespace {

// Tests snapping from the bare arithmetic up to what a user does. The rounding functions are
// called with plain numbers first; then a selected target and wall are dragged, typed at and
// turned with snap on. The handlers take their input from the workspace, such as the cursor in
// Match or the text in Panel, so each case sets that up, calls one handler and reads the props
// back.
TEST(SnapRules, PositionsGoToTheNearestLineAndRotationsToFifteenDegrees) {
    // Half way goes towards the larger number, not away from 0, so -150 gives -100. Lines are
    // counted from the origin: with -250 and step 100, the value 20 lies 270 along, which rounds
    // to 3 steps and gives 50.
    const struct {
        float value, step, origin, snapped;
    } lines[] = {
        {149.9f, 100, 0, 100},
        {150, 100, 0, 200},
        {50, 100, 0, 100}, // half way goes up
        {-149.9f, 100, 0, -100},
        {-150, 100, 0, -100},
        {-50, 100, 0, 0}, // on either side of 0
        {-150.1f, 100, 0, -200},
        {0, 100, 0, 0},
        {137.2f, 91.44f, 0, 182.88f},
        {1000, 91.44f, 0, 1005.84f},
        {-100, 91.44f, 0, -91.44f},
        {-130, 100, -250, -150},
        {20, 100, -250, 50}, // a grid starting left of the front corner
    };
    for (const auto& c : lines)
        EXPECT_NEAR(SnapToLine(c.value, c.step, c.origin), c.snapped, 1e-3)
            << c.value << " step " << c.step << " from " << c.origin;

    // Results stay from 0 to below 360: 352.5 rounds up to 360 and reads as 0, and -8 rounds to
    // -15 and reads as 345.
    const struct {
        float degrees, snapped;
    } angles[] = {{7.4f, 0}, {7.5f, 15}, {52, 45}, {352.5f, 0}, {359, 0}, {-7, 0}, {-8, 345}, {375, 15}};
    for (const auto& c : angles) EXPECT_FLOAT_EQ(SnapDegrees(c.degrees), c.snapped) << c.degrees;

    // SnapTurn gives the signed turn to add, left being positive, not the new angle. From a
    // multiple of 15 it goes a full step. An angle within float error of a multiple counts as on
    // it, so 15.00001 turned right gives -15 and not a tiny turn.
    const struct {
        float degrees;
        bool left;
        float turn;
    } keys[] = {{10, true, 5},   {10, false, -10}, {15, true, 15},          {15, false, -15},
                {0, false, -15}, {350, true, 10},  {15.00001f, false, -15}, {14.99999f, true, 15}};
    for (const auto& c : keys)
        EXPECT_NEAR(SnapTurn(c.degrees, c.left), c.turn, 1e-3) << c.degrees << (c.left ? " left" : " right");
}

class Snap : public AppTest {
protected:
    // A target leading a wall 200 to its right and 300 further downrange.
    void SetUp() override {
        AppTest::SetUp();
        add("Classic Target", 100, 200);
        add("Wall; Simple", 300, 500);
        // Adding a prop leaves it selected, and toggling a selected prop would take it out, so the
        // selection is emptied first.
        Deselect(*ws);
        for (int slot : {0, 1}) ToggleInSelection(*ws, prop(slot).Number);
        ws->Settings.Snap = true;
    }
    Prop& prop(int slot) { return stage().Props[slot]; }
};

TEST_F(Snap, DragsPutTheLeadOnTheGridAndTheGroupFollowsByItsOffset) {
    enum class In { Plan, Walk, Fly };
    // All cases drop at 437, -62. In yards, 437 / 91.44 is about 4.78, which rounds to 5 lines or
    // 457.2. With the grid from -250, 687 / 100 rounds to 7 lines, which is 450; Z keeps its own
    // lines and still lands on -100.
    const struct {
        const char* what;
        In view;
        MouseButtons buttons;
        bool snap, imperial;
        float backLeftX, x, z; // where the lead lands
    } cases[] = {
        {"plan", In::Plan, {.Left = true}, true, false, 0, 400, -100},
        {"plan in yards", In::Plan, {.Left = true}, true, true, 0, 457.2f, -91.44f},
        {"plan, grid from -250", In::Plan, {.Left = true}, true, false, -250, 450, -100},
        {"plan, Ctrl drags freely", In::Plan, {.Left = true, .Ctrl = true}, true, false, 0, 437, -62},
        {"plan, Alt zooms", In::Plan, {.Left = true, .Alt = true}, true, false, 0, 100, 200},
        {"walking", In::Walk, {.Left = true}, true, false, 0, 400, -100},
        {"walking, Alt drags freely", In::Walk, {.Left = true, .Alt = true}, true, false, 0, 437, -62},
        {"flying", In::Fly, {.Left = true}, true, true, 0, 457.2f, -91.44f},
        {"flying, Alt zooms", In::Fly, {.Left = true, .Alt = true}, true, false, 0, 100, 200},
        {"flying, Ctrl drags freely", In::Fly, {.Left = true, .Ctrl = true}, true, false, 0, 437, -62},
        {"snap off", In::Plan, {.Left = true}, false, false, 0, 437, -62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the lead back to the same start, as the case before may have moved it.
        PlaceSelection(*ws, 100, 200);
        ws->Settings.Snap = c.snap;
        ws->Settings.Imperial = c.imperial;
        ws->Ranges.Main[0].BackLeftX = c.backLeftX;
        stage().View.WalkMode = c.view == In::Walk;
        ws->Match.CursorX = 437;
        ws->Match.CursorZ = -62;
        // The key that frees a drag depends on the view: Ctrl in the plan and when flying, Alt
        // when walking. Alt zooms in the other two, so the lead stays at 100, 200.
        if (c.view == In::Plan)
            PlanViewMotion(*ws, MotionFilter{}, c.buttons);
        else
            RealViewMotion(*ws, MotionFilter{}, c.buttons);
        EXPECT_NEAR(prop(0).X, c.x, 1e-3);
        EXPECT_NEAR(prop(0).Z, c.z, 1e-3);
        // The wall must not be snapped by itself: 200 is no multiple of 91.44, so in yards that
        // would change its distance from the lead.
        EXPECT_NEAR(prop(1).X - prop(0).X, 200, 1e-3);
        EXPECT_NEAR(prop(1).Z - prop(0).Z, 300, 1e-3);
        if (c.x != 100) { // moved
            EXPECT_EQ(ws->Panel.XText, FormatLength(prop(0).X, c.imperial));
        }
    }
}

TEST_F(Snap, TypedPositionsAndRotationsSnapButTheHeightDoesNot) {
    // Positions are typed in metres and kept in centimetres: 1.37 becomes 137, then 100. The -1.5
    // is half way and goes up to -100, while the height 0.57 stays 57.
    const struct {
        PositionBox box;
        const char* typed;
        float value;
    } cases[] = {
        {PositionBox::X, "1.37", 100}, {PositionBox::Z, "-1.5", -100}, {PositionBox::Y, "0.57", 57},
        {PositionBox::Rot, "52", 45},  {PositionBox::Rot, "-8", 345},  {PositionBox::Rot, "353", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Leaves slot 0 as the only prop selected, so the typed value does not act on the wall as
        // well.
        ShowSelectionOf(0);
        (c.box == PositionBox::X   ? ws->Panel.XText
         : c.box == PositionBox::Z ? ws->Panel.ZText
         : c.box == PositionBox::Y ? ws->Panel.YText
                                   : ws->Panel.RotText) = c.typed;
        PositionEntered(*ws, prompter, c.box);
        const Prop& p = prop(0);
        const float got = c.box == PositionBox::X   ? p.X
                          : c.box == PositionBox::Z ? p.Z
                          : c.box == PositionBox::Y ? p.Y
                                                    : p.R;
        EXPECT_NEAR(got, c.value, 1e-3);
    }
    // The box shows the snapped position, not the 1.37 that was typed.
    EXPECT_EQ(ws->Panel.XText, "1.00");
}

TEST_F(Snap, RotateKeysGoToTheNextMultipleOfFifteenThatWay) {
    ShowSelectionOf(0);
    Prop& p = prop(0);
    const struct {
        float from;
        Key key;
        bool planView;
        float to;
    } cases[] = {{10, Key::Left, false, 15}, {10, Key::Right, false, 0}, {0, Key::Right, false, 345},
                 {345, Key::Left, true, 0},  {0, Key::Right, true, 345}, {50, Key::Right, true, 45}};
    for (const auto& c : cases) {
        p.R = c.from;
        ViewKey(*ws, prompter, c.key, false, c.planView);
        EXPECT_FLOAT_EQ(p.R, c.to) << c.from << (c.planView ? " in the plan" : " in the 3D view");
    }
    // A group turns by the lead's step, keeping its layout.
    ToggleInSelection(*ws, prop(1).Number);
    // The lead's step to the left is 5, from 10 to 15. The wall takes the same 5 and ends at 105,
    // though its own next multiple that way would also be 105; the unchanged distance shows the
    // pair turned as one.
    prop(0).R = 10;
    prop(1).R = 100;
    const float apart = std::hypot(prop(1).X - prop(0).X, prop(1).Z - prop(0).Z);
    RotateStep(*ws, true);
    EXPECT_NEAR(prop(0).R, 15, 1e-3);
    EXPECT_NEAR(prop(1).R, 105, 1e-3);
    EXPECT_NEAR(std::hypot(prop(1).X - prop(0).X, prop(1).Z - prop(0).Z), apart, 1e-2);
    // Snap off: the 3 degree step as always.
    ws->Settings.Snap = false;
    ShowSelectionOf(0);
    // The group turn left the lead at 15, so it is set back to 10; 13 then shows a plain step with
    // no rounding.
    prop(0).R = 10;
    RotateStep(*ws, true);
    EXPECT_FLOAT_EQ(prop(0).R, 13);
}

TEST_F(Snap, TheSettingIsStoredAndBothViewsButtonsFollowIt) {
    struct Toolbars : Views {
        int syncs = 0;
        void SyncToolbars() override { ++syncs; }
    } views;
    Views* const before = ws->Views;
    ws->Views = &views;
    MemorySettingsStore store;
    // The fixture starts with snap on, so turning it off first makes both calls real changes. Each
    // call must sync the toolbars once, which gives the 2 below.
    SetSnap(*ws, store, false);
    EXPECT_FALSE(ws->Settings.Snap);
    EXPECT_FALSE(store.ReadBoolSetting("Snap"));
    SetSnap(*ws, store, true);
    EXPECT_TRUE(ws->Settings.Snap);
    EXPECT_TRUE(store.ReadBoolSetting("Snap"));
    EXPECT_EQ(views.syncs, 2);
    ws->Views = before;
}

} // namespace
} // namespace mervanto::test
