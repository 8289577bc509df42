// Find and Move Props: the find tree and its order, the off-range test at its margin, the search
// that goes on after the prop it found, selecting a prop on another stage with the whole stage
// switch, and moving every prop of a stage.
#include "app/PropFinder.h"
#include "app/AppFixture.h"
#include "app/MoveProps.h"

namespace mervanto::test {
namespace {

class PropFinderTest : public AppTest {
protected:
    // Stage A (slot 0, Bay 1: 1000 x 2000) and "alpha" (slot 1, Bay 2).
    void SetUp() override {
        AppTest::SetUp();
        // NewStage takes its name and range from this queued answer, so it has to be in place
        // before the call.
        prompter.rangeChoices.push_back({"alpha", "2", "Bay 2"});
        NewStage(*ws, prompter);
        // A new stage becomes the current one. Switching back makes the tests' first adds go to
        // Stage A.
        SwitchToStage(*ws, 0);
        prompter.messages.clear();
    }
    Prop& propAt(int stage, int slot) { return ws->Match.Stages[stage].Props[slot]; }
    // Builds a list holding exactly one message, so comparing it with the prompter's list also
    // fails when something extra was said.
    std::vector<Message> information(const std::string& text) { return {{"information", text}}; }
};

TEST_F(PropFinderTest, TreeListsStagesPropsAndPositionsSortedAtEveryLevel) {
    // Added out of alphabetical order on purpose: the line goes into slot 0 and the targets into 1
    // and 2, so the sorted tree and the slot order differ.
    add("Fault Line", 150, 250);
    add("Classic Target", 100, 200).Y = 30;
    add("Classic Target", 300, 400);
    const auto tree = BuildFindTree(*ws);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].Text, "alpha"); // case does not count
    // A stage line names no prop. Its stage of -1 is what lets a selection on such a line be
    // ignored.
    EXPECT_EQ(tree[0].Prop.Stage, -1);
    EXPECT_TRUE(tree[0].Children.empty());
    const FindNode& a = tree[1];
    EXPECT_EQ(a.Text, "Stage A");
    ASSERT_EQ(a.Children.size(), 3u);
    EXPECT_EQ(a.Children[0].Text, "Classic Target,T1");
    EXPECT_EQ(a.Children[1].Text, "Classic Target,T2");
    EXPECT_EQ(a.Children[2].Text, "Fault Line");
    // The reference holds stage and slot, not the place in the tree: the first line listed is the
    // prop in slot 1.
    EXPECT_EQ(a.Children[0].Prop, (PropRef{0, 1}));
    const auto& lines = a.Children[0].Children;
    ASSERT_EQ(lines.size(), 3u);
    // The lines are sorted by their text too, so Z (200) comes before X (100) and the height (30)
    // is last.
    EXPECT_EQ(lines[0].Text, "From Back = 2.00");
    EXPECT_EQ(lines[1].Text, "From Left = 1.00");
    EXPECT_EQ(lines[2].Text, "Height    = 0.30");
    // Position lines carry the reference of the prop above them, so picking one of them picks that
    // prop.
    for (const auto& l : lines) EXPECT_EQ(l.Prop, (PropRef{0, 1}));
    // Although the position lines repeat their prop's reference, the flat list has each prop once,
    // and stage lines are left out.
    EXPECT_EQ(PropsInTreeOrder(tree), (std::vector<PropRef>{{0, 1}, {0, 2}, {0, 0}}));

    ws->Settings.Imperial = true;
    EXPECT_EQ(BuildFindTree(*ws)[1].Children[0].Children[1].Text, "From Left = " + FormatLength(100, true));
}

TEST(OffRange, TheRangeWidenedByAMetreOnEverySide) {
    Range bay; // 10 m across, 20 m deep
    bay.FrontWidth = bay.BackWidth = 1000;
    bay.BackLeftY = bay.BackRightY = 2000;
    Range trapezoid; // the back edge from x 200 to 1000, the left side 1800 and the right 2000 deep
    // The left edge runs from (0,0) to (200,1800), so at z 900 it is at x 100 and the margin ends
    // at about 0. The back edge at x 600 is at z 1900, so the limit is 2000. The right edge at z
    // 1000 is at x 1100, so the limit is 1200. The back margin is counted along the depth: taken
    // square to the slanted edge it would reach about 2003, and 2001 would still be on.
    trapezoid.FrontWidth = 1200;
    trapezoid.BackLeftX = 200;
    trapezoid.BackLeftY = 1800;
    trapezoid.BackWidth = 800;
    trapezoid.BackRightY = 2000;
    // Most rows come in pairs just inside and just outside a limit. The corner (-100,-100) lies
    // exactly on two limits and still counts as on the range, and huge coordinates must come out
    // as off, not upset the arithmetic.
    const struct {
        const Range& range;
        float x, z;
        bool off;
    } cases[] = {
        {bay, 500, 1000, false},      {bay, -99, 500, false},         {bay, -101, 500, true},
        {bay, 1099, 500, false},      {bay, 1101, 500, true},         {bay, 500, 2099, false},
        {bay, 500, 2101, true},       {bay, 500, -99, false},         {bay, 500, -101, true},
        {bay, -100, -100, false},     {bay, 1e20f, 100, true},        {bay, 500, -1e20f, true},
        {trapezoid, 1, 900, false},   {trapezoid, -1, 900, true},     {trapezoid, 600, 1999, false},
        {trapezoid, 600, 2001, true}, {trapezoid, 1199, 1000, false}, {trapezoid, 1201, 1000, true},
    };
    for (const auto& c : cases) EXPECT_EQ(PropIsOffRange(c.range, c.x, c.z), c.off) << c.x << ", " << c.z;
}

TEST_F(PropFinderTest, CheckGoesOnAfterThePropItFoundAndSaysWhenThereAreNoMore) {
    // The search object remembers where it stopped, so the same one must serve the whole test; the
    // tree is handed in anew for each call.
    OffRangeSearch search;
    add("Fault Line", 500, 500);
    // With no prop off at all the message differs from the one at the end of a round, so the user
    // can tell "none" from "no more".
    EXPECT_EQ(search.Next(*ws, prompter, BuildFindTree(*ws)), std::nullopt);
    EXPECT_EQ(prompter.messages, information("Every prop is on its stage's range"));

    // The limits of this bay are 1100 to the right, 2100 at the back and -100 in front, so 1101,
    // 2101 and -150 are each just or clearly past one of them. The Fault Line at (500,500) stays
    // on.
    add("Classic Target", 1101, 500); // off to the right
    add("Drum; 44Gal", 500, 2101);    // off the back
    // Props are added to the current stage, so the switch has to come before the next add.
    SwitchToStage(*ws, 1);
    add("Classic Target", 500, -150); // off the front of alpha
    const auto tree = BuildFindTree(*ws);
    prompter.messages.clear();
    // Tree order: alpha's target, then Stage A's target and drum.
    EXPECT_EQ(search.Next(*ws, prompter, tree), (PropRef{1, 0}));
    EXPECT_EQ(search.Next(*ws, prompter, tree), (PropRef{0, 1}));
    EXPECT_EQ(search.Next(*ws, prompter, tree), (PropRef{0, 2}));
    EXPECT_TRUE(prompter.messages.empty());
    // The fourth call runs past the last prop, reports it and resets the search, which is why the
    // call after it finds alpha's target again.
    EXPECT_EQ(search.Next(*ws, prompter, tree), std::nullopt);
    EXPECT_EQ(prompter.messages,
              information("No more props off their stage's range; the next check starts again at the top"));
    EXPECT_EQ(search.Next(*ws, prompter, tree), (PropRef{1, 0}));
}

TEST_F(PropFinderTest, SelectingAPropOfAnotherStageSwitchesToItAsTheStageBoxDoes) {
    add("Fault Line", 10, 20); // selected on Stage A
    SwitchToStage(*ws, 1);
    add("Fault Line", 30, 40);
    add("Classic Target", 50, 60);
    SwitchToStage(*ws, 0);
    // The shot count and the file name are set to values that belong to neither stage. Changing
    // just the stage number would leave them behind, so the checks below show that the full switch
    // ran.
    ws->Shots.Count = 4;
    ws->Match.StageFileName = "elsewhere";
    prompter.findAction = [](FindPropsData& d) {
        d.Select({-1, -1}); // a stage line: nothing
        d.Select({1, 7});   // a free slot: nothing
        d.Select({1, 0});
    };
    FindProps(*ws, prompter);
    EXPECT_EQ(prompter.findCalls, 1);
    const Match& m = ws->Match;
    EXPECT_EQ(m.CurrentStage, 1);
    EXPECT_EQ(m.StageFileName, "alpha");
    EXPECT_EQ(ws->Panel.StageNameText, "alpha");
    // The switch clears the shots, as they were counted on the stage that was left.
    EXPECT_EQ(ws->Shots.Count, 0);
    EXPECT_EQ(m.Stages[1].View.SelectionActive, 1);
    EXPECT_EQ(m.Stages[1].SelectedProp, 0);
    EXPECT_EQ(propAt(1, 0).Selected, 1);
    // The target was added last on alpha and so was its selected prop; selecting slot 0 has to let
    // it go.
    EXPECT_EQ(propAt(1, 1).Selected, 0);
    EXPECT_EQ(propAt(0, 0).Selected, 0);
    EXPECT_EQ(m.Stages[0].View.SelectionActive, 0);
    EXPECT_TRUE(ws->Panel.PositionEnabled);
    // The position boxes must be refilled for the new prop: its X of 30 reads 0.30.
    EXPECT_EQ(ws->Panel.XText, "0.30");

    // On the stage being edited: the other prop is let go.
    prompter.findAction = [](FindPropsData& d) { d.Select({1, 1}); };
    FindProps(*ws, prompter);
    EXPECT_EQ(propAt(1, 0).Selected, 0);
    EXPECT_EQ(propAt(1, 1).Selected, 1);
    EXPECT_EQ(ws->Panel.XText, "0.50");
}

TEST_F(PropFinderTest, TheWindowsCheckWalksItsOwnTree) {
    // X 2000 is past the limit of 1100, so the first check finds it. The second goes on from there
    // within the same window and finds nothing more.
    add("Fault Line", 2000, 10);
    std::vector<std::optional<PropRef>> found;
    prompter.findAction = [&found](FindPropsData& d) {
        // An ASSERT inside the lambda leaves just the lambda; FindProps and the comparison after
        // it still run.
        ASSERT_EQ(d.Tree.size(), 2u);
        found.push_back(d.CheckOffRange());
        found.push_back(d.CheckOffRange());
    };
    FindProps(*ws, prompter);
    EXPECT_EQ(found, (std::vector<std::optional<PropRef>>{PropRef{0, 0}, std::nullopt}));
}

// Takes over the two-stage setup unchanged; the separate name just groups these tests.
class MovePropsTest : public PropFinderTest {};

TEST_F(MovePropsTest, OkMovesEveryPropOfTheStageMarksTheMatchChangedAndCanPushPropsOff) {
    add("Fault Line", 100, 200);
    add("Classic Target", 900, 1900);
    SwitchToStage(*ws, 1);
    add("Fault Line", 100, 200);
    SwitchToStage(*ws, 0);
    // Cleared after the adds and switches, so the 1 checked below can come only from the move.
    ws->Match.Changed = 0;
    // Plays the user typing the offsets. With no answer queued the dialog ends with OK.
    prompter.moveAction = [](MovePropsData& d) {
        d.MoveX = 250;
        d.MoveZ = -50;
    };
    MoveAllProps(*ws, prompter);
    ASSERT_EQ(prompter.moveShown.size(), 1u);
    // The prompter keeps the data as the dialog opened, before the action typed into it. That is
    // why the offsets are still 0 here although 250 and -50 were entered.
    const MovePropsData& shown = prompter.moveShown[0];
    EXPECT_EQ(shown.ForStage, &ws->Match.Stages[0]);
    EXPECT_EQ(shown.OnRange, &ws->Ranges.Main[0]);
    EXPECT_EQ(shown.MoveX, 0);
    EXPECT_EQ(shown.MoveZ, 0);
    // 100 + 250 is 350, 200 - 50 is 150, and the target's 900 + 250 is 1150, which no range limit
    // holds back.
    EXPECT_EQ(propAt(0, 0).X, 350);
    EXPECT_EQ(propAt(0, 0).Z, 150);
    EXPECT_EQ(propAt(0, 1).X, 1150);
    EXPECT_EQ(propAt(1, 0).X, 100); // another stage stays
    EXPECT_EQ(ws->Match.Changed, 1);
    // The target now stands 150 past the right wall: the check finds it.
    OffRangeSearch search;
    EXPECT_EQ(search.Next(*ws, prompter, BuildFindTree(*ws)), (PropRef{0, 1}));
}

TEST_F(MovePropsTest, TheSelectedPropsBoxesFollowTheMove) {
    add("Fault Line", 100, 200);
    prompter.moveAction = [](MovePropsData& d) { d.MoveX = 100; };
    MoveAllProps(*ws, prompter);
    // The added prop is still selected, so its X box must be filled again after the move: 100 +
    // 100 reads 2.00.
    EXPECT_EQ(ws->Panel.XText, "2.00");
    EXPECT_EQ(selected().X, 200);
}

TEST_F(MovePropsTest, CancelAZeroMoveAndNoStageChangeNothing) {
    add("Fault Line", 100, 200);
    ws->Match.Changed = 0;
    prompter.moveAction = [](MovePropsData& d) { d.MoveX = 500; };
    // The offset of 500 is typed but the dialog is refused, so it must not reach the prop. The
    // answer is used up by this call, and the next one gets OK again.
    prompter.dialogAnswers = {false};
    MoveAllProps(*ws, prompter); // Cancel
    prompter.moveAction = nullptr;
    MoveAllProps(*ws, prompter); // OK with no offsets
    EXPECT_EQ(propAt(0, 0).X, 100);
    EXPECT_EQ(ws->Match.Changed, 0);

    ws->Match.Stages[0].RangeIndex = 9; // no such range: no preview, the move still works
    MoveAllProps(*ws, prompter);
    EXPECT_EQ(prompter.moveShown.back().OnRange, nullptr);

    CloseMatch(*ws, prompter);
    prompter.messages.clear();
    // The count is taken after the match is closed, so the check below shows that no dialog opened
    // at all: without a stage there is just the warning.
    const auto shown = prompter.moveShown.size();
    MoveAllProps(*ws, prompter);
    EXPECT_EQ(prompter.moveShown.size(), shown);
    EXPECT_EQ(prompter.messages, warnings("Use File->New Stage to install a range first"));
}

} // namespace
} // namespace mervanto::test
