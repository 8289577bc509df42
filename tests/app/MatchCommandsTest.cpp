// Match Details and Re-Order Stages: what the dialogs open with, what Save and OK store, the
// assumption limit, whole stages moving with the current stage following, and Changed.
#include "app/MatchCommands.h"
#include "app/AppFixture.h"

namespace mervanto::test {
namespace {

// The tests play the user through a scripted prompter: an action edits the data a dialog hands
// out, and `dialogAnswers` supplies OK or Cancel, with OK taken once no answer is left. The
// command under test then writes to the shared workspace `ws`, where the match, its stages and the
// panel are checked. Tests set `Changed` to 0 just before the command, so a later 1 can only come
// from it. The reorder tests also call the list moves and `ApplyStageOrder` directly, without the
// dialog.
class MatchDetailsTest : public AppTest {};

TEST_F(MatchDetailsTest, OpensWithTrimmedLinesEachOnceAndCancelKeepsEverything) {
    Match& m = ws->Match;
    m.Assumptions[0] = "  Eye protection ";
    // Slot 2 holds only spaces, so it must not reach the box: slots 0 and 7 are shown as two
    // adjacent lines.
    m.Assumptions[2] = "   ";
    m.Assumptions[7] = "Ear protection";
    m.DefaultAssumptions[1] = " Default one";
    m.MatchName = "Winter Cup";
    m.Changed = 0;
    // Pasting the defaults and cancelling: the paste reached the box only.
    prompter.matchDetailsAction = [](MatchDetailsData& d) { d.AssumptionLines = d.DefaultLines; };
    // One answer serves two openings: the first takes the Cancel, the second finds none left and
    // is saved. Both recorded openings show the original lines, so the data is recorded before the
    // action edits it.
    prompter.dialogAnswers = {false};
    MatchDetails(*ws, prompter);
    MatchDetails(*ws, prompter);
    ASSERT_EQ(prompter.matchDetailsShown.size(), 2u);
    for (const MatchDetailsData& shown : prompter.matchDetailsShown) {
        EXPECT_EQ(shown.AssumptionLines, (std::vector<std::string>{"Eye protection", "Ear protection"}));
        EXPECT_EQ(shown.DefaultLines, std::vector<std::string>{"Default one"});
        EXPECT_EQ(shown.MatchName, "Winter Cup");
    }
    // The second opening was saved with the pasted defaults.
    EXPECT_EQ(m.Assumptions[0], "Default one");
    // The saved list has one line, yet slot 7 is emptied too: a save rewrites the slots past the
    // end of the list.
    EXPECT_EQ(m.Assumptions[7], "");
    EXPECT_EQ(m.Changed, 1);
}

TEST_F(MatchDetailsTest, CancelLeavesTheMatchUnchanged) {
    Match& m = ws->Match;
    m.Assumptions[0] = "Keep";
    m.Changed = 0;
    prompter.matchDetailsAction = [](MatchDetailsData& d) {
        d.MatchName = "Other";
        d.AssumptionLines = d.DefaultLines;
    };
    prompter.dialogAnswers = {false};
    MatchDetails(*ws, prompter);
    EXPECT_EQ(m.Assumptions[0], "Keep");
    EXPECT_EQ(m.MatchName, "");
    EXPECT_EQ(m.Changed, 0);
}

TEST_F(MatchDetailsTest, SaveStoresTheBoxesAndTheLinesInOrderAndMarksTheMatchChanged) {
    Match& m = ws->Match;
    // Slot 20 lies beyond the three lines saved below, so it shows whether old text survives a
    // shorter list.
    m.Assumptions[20] = "old";
    m.Changed = 0;
    prompter.matchDetailsAction = [](MatchDetailsData& d) {
        // The values go by position: name, compiler, date, venue, assumption lines, default lines.
        // The blank second line keeps slot 1, so "three" lands in slot 2, although an opening
        // leaves blank slots out.
        d = {"Cup", "Carl", "12 Feb", "North", {"one", "", "three"}, {}};
    };
    MatchDetails(*ws, prompter);
    EXPECT_EQ(m.MatchName, "Cup");
    EXPECT_EQ(m.MatchCompiler, "Carl");
    EXPECT_EQ(m.MatchDate, "12 Feb");
    EXPECT_EQ(m.MatchVenue, "North");
    EXPECT_EQ(m.Assumptions[0], "one");
    EXPECT_EQ(m.Assumptions[1], "");
    EXPECT_EQ(m.Assumptions[2], "three");
    EXPECT_EQ(m.Assumptions[20], "");
    EXPECT_EQ(m.Changed, 1);
    EXPECT_EQ(ws->Panel.StatusText, "Cup");
    EXPECT_TRUE(prompter.messages.empty());

    // An empty box empties every assumption.
    prompter.matchDetailsAction = [](MatchDetailsData& d) { d.AssumptionLines.clear(); };
    MatchDetails(*ws, prompter);
    for (const std::string& a : m.Assumptions) EXPECT_EQ(a, "");
}

TEST_F(MatchDetailsTest, LinesPastTheThirtySecondAreDroppedWithAWarning) {
    // The limit is counted after blank lines at the end are taken off: 40 lines lose 8, 33 lose 1
    // with the singular wording, and 32 with 3 blanks after them make 35 lines but give no
    // warning.
    const struct {
        int lines;
        int blankTail; // blank lines after them
        const char* warning;
    } cases[] = {
        {40, 0, "A match keeps 32 assumption lines: the last 8 lines were not saved"},
        {33, 0, "A match keeps 32 assumption lines: the last 1 line was not saved"},
        {32, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        prompter.messages.clear();
        prompter.matchDetailsAction = [&c](MatchDetailsData& d) {
            // Without this, the lines saved by the case before would be in the box already and
            // shift the count.
            d.AssumptionLines.clear();
            for (int i = 0; i < c.lines; ++i) d.AssumptionLines.push_back("line " + std::to_string(i));
            for (int i = 0; i < c.blankTail; ++i) d.AssumptionLines.push_back(" ");
        };
        MatchDetails(*ws, prompter);
        EXPECT_EQ(ws->Match.Assumptions[31], "line 31");
        if (c.warning)
            EXPECT_EQ(prompter.messages, warnings(c.warning));
        else
            EXPECT_TRUE(prompter.messages.empty());
    }
}

class ReorderTest : public AppTest {
protected:
    // Stages A, B, C in slots 0, 1, 2, each with a prop at its own place and its own camera.
    void SetUp() override {
        // The base set-up comes first because it provides `ws`, `prompter` and Stage A, which the
        // rest builds on.
        AppTest::SetUp();
        // The answer has to be queued before `NewStage`, which takes the new stage's name and
        // range from it.
        prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
        NewStage(*ws, prompter);
        prompter.rangeChoices.push_back({"Stage C", "3", "Bay 1"});
        NewStage(*ws, prompter);
        // `add` places its prop on the current stage, so each stage is switched to first. Slot 2,
        // for example, gets a prop at 102, 202 and an azimuth of 20. The loop leaves slot 2
        // current, and the cancel test relies on that.
        for (int s = 0; s < 3; ++s) {
            SwitchToStage(*ws, s);
            add("Classic Target", 100 + s, 200 + s);
            ws->Match.Stages[s].View.FlyAzimuth = 10.0f * s;
        }
        prompter.messages.clear();
    }
    const Stage& slot(int s) { return ws->Match.Stages[s]; }
    // Reduces an order to the slots its stages come from: {2, 0, 1} means that the stage now in
    // slot 2 goes first.
    std::vector<int> slotsOf(const std::vector<ReorderEntry>& order) {
        std::vector<int> slots;
        for (const auto& e : order) slots.push_back(e.Slot);
        return slots;
    }
};

TEST_F(ReorderTest, ListLinesAndMovesThatCannotHappen) {
    const ReorderStagesData data = ReorderStagesOf(ws->Match);
    ASSERT_EQ(data.Order.size(), 3u);
    EXPECT_EQ(ReorderLine(0, data.Order[0]), "1,    Stage A ,    Bay 1");
    EXPECT_EQ(ReorderLine(2, data.Order[2]), "3,    Stage C ,    Bay 1");

    // Refused moves return false and leave the list alone. Then promoting C twice gives A, C, B
    // and C, A, B, and demoting it from the front gives A, C, B again.
    auto order = data.Order;
    EXPECT_FALSE(PromoteStage(order, 0));
    EXPECT_FALSE(DemoteStage(order, 2));
    EXPECT_FALSE(PromoteStage(order, -1)); // nothing selected
    EXPECT_FALSE(DemoteStage(order, -1));
    EXPECT_EQ(order, data.Order);
    EXPECT_TRUE(PromoteStage(order, 2));
    EXPECT_TRUE(PromoteStage(order, 1));
    EXPECT_EQ(slotsOf(order), (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(DemoteStage(order, 0));
    EXPECT_EQ(slotsOf(order), (std::vector<int>{0, 2, 1}));
}

TEST_F(ReorderTest, StageMovedToTheFrontTakesItsPropsAndViewAndTheCurrentStageFollows) {
    SwitchToStage(*ws, 1); // Stage B is being edited
    ws->Match.Changed = 0;
    // A count above zero is needed to see that moving stages clears the shots.
    ws->Shots.Count = 3;
    prompter.reorderAction = [](ReorderStagesData& d) {
        PromoteStage(d.Order, 2);
        PromoteStage(d.Order, 1); // C, A, B
    };
    ReorderStages(*ws, prompter);
    const char* names[] = {"Stage C", "Stage A", "Stage B"};
    // These are indexed by the new slot. Stage C had azimuth 20 and a prop at 102, so both are
    // expected in slot 0.
    const float azimuths[] = {20, 0, 10};
    const float xs[] = {102, 100, 101};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(slot(s).StageName, names[s]);
        EXPECT_EQ(slot(s).Index, s);
        EXPECT_EQ(slot(s).View.FlyAzimuth, azimuths[s]);
        EXPECT_EQ(slot(s).Props[0].X, xs[s]);
        // A prop carries its stage's slot number, which must be rewritten when the stage moves,
        // while its own number stays 1.
        EXPECT_EQ(slot(s).Props[0].StageIndex, s);
        EXPECT_EQ(slot(s).Props[0].Number, 1);
    }
    // Stage B moves from slot 1 to slot 2, so the index has to change for the same stage to stay
    // current.
    EXPECT_EQ(ws->Match.CurrentStage, 2);
    EXPECT_EQ(ws->Match.StageFileName, "Stage B");
    EXPECT_EQ(ws->Panel.StageNameText, "Stage B");
    EXPECT_EQ(ws->Shots.Count, 0);
    EXPECT_EQ(ws->Match.Changed, 1);
}

TEST_F(ReorderTest, OkClosesGapsAndLeavesTheSlotsAfterFree) {
    // Stages in slots 0, 3 and 7.
    ApplyStageOrder(*ws, {0, 1, 2});
    // Each step moves a stage by hand: C from 2 to 7, then B from 1 to 3. The copy still carries
    // the old slot number in the stage and its props, so both are corrected before the source slot
    // is cleared.
    for (const auto& [from, to] : {std::pair{2, 7}, std::pair{1, 3}}) {
        Stage& moved = ws->Match.Stages[to];
        moved = slot(from);
        moved.Index = to;
        for (Prop& p : moved.Props) p.StageIndex = to;
        ResetStageForNewStage(ws->Match, from, "");
        ResetStageSlot(ws->Match, from);
    }
    // Stage C is current in slot 7, so after the gaps close the current stage must be 2.
    SwitchToStage(*ws, 7);
    ReorderStages(*ws, prompter); // OK with the order as shown
    for (int s = 0; s < 3; ++s) EXPECT_EQ(slot(s).InUse, 1) << s;
    EXPECT_EQ(slot(1).StageName, "Stage B");
    EXPECT_EQ(slot(2).StageName, "Stage C");
    EXPECT_EQ(slot(2).Props[0].StageIndex, 2);
    for (int s = 3; s < kStageSlots; ++s) {
        EXPECT_EQ(slot(s).InUse, 0) << s;
        EXPECT_EQ(slot(s).StageName, "") << s;
        EXPECT_EQ(slot(s).Props[0].InUse, 0) << s;
        // Even an unused prop in a free slot must carry that slot's number, not that of the stage
        // which left.
        EXPECT_EQ(slot(s).Props[0].StageIndex, s) << s;
    }
    EXPECT_EQ(ws->Match.CurrentStage, 2);
}

TEST_F(ReorderTest, CancelAndOrdersThatDoNotListEveryStageOnceChangeNothing) {
    ws->Match.Changed = 0;
    prompter.reorderAction = [](ReorderStagesData& d) { DemoteStage(d.Order, 0); };
    prompter.dialogAnswers = {false};
    ReorderStages(*ws, prompter);
    // In turn: stage 2 is missing, stage 1 is listed twice, and the last three list all the stages
    // but add 5, 32 or -1, none of them a stage in use.
    const std::vector<int> bad[] = {{0, 1}, {0, 1, 1}, {0, 1, 2, 5}, {2, 1, 0, 32}, {-1, 0, 1, 2}};
    for (const auto& order : bad) EXPECT_FALSE(ApplyStageOrder(*ws, order));
    // The present order is valid, so the result is true, but `Changed` stays 0 because nothing
    // moved.
    EXPECT_TRUE(ApplyStageOrder(*ws, {0, 1, 2})); // as they are: nothing to do
    EXPECT_EQ(slot(0).StageName, "Stage A");
    EXPECT_EQ(slot(1).StageName, "Stage B");
    EXPECT_EQ(ws->Match.CurrentStage, 2);
    EXPECT_EQ(ws->Match.Changed, 0);
}

} // namespace
} // namespace mervanto::test
