// The stage and match commands: New and Clear Stage with the range choice, stage switching,
// New and Close Match, Renumber Targets and the round counts.
#include "app/AppFixture.h"
#include "app/History.h"

namespace mervanto::test {
namespace {

using StageCommands = AppTest;

// Runs no command of its own: the stage it reads is the one the fixture has already made, and the
// single recorded choice shows that the range dialog came up once for it.
TEST_F(StageCommands, NewStageTakesTheChosenNameNumberAndRange) {
    EXPECT_EQ(prompter.shownChoices.size(), 1u);
    EXPECT_EQ(ws->Match.CurrentStage, 0);
    EXPECT_EQ(stage().InUse, 1);
    EXPECT_EQ(stage().StageName, "Stage A");
    EXPECT_EQ(stage().StageNumber, "1");
    EXPECT_EQ(stage().RangeName, "Bay 1");
    EXPECT_EQ(ws->Match.StageFileName, "Stage A");
    EXPECT_EQ(ws->Panel.StageNameText, "Stage A");
    EXPECT_EQ(ws->Match.StageReady, 1);
}

// A new stage is seen from the middle of its bay's front, looking downrange, whatever the slot's
// last stage left.
TEST_F(StageCommands, NewStageStandsAtTheFrontOfItsBay) {
    // Clearing first frees slot 0, so the new stage lands in the same slot. The odd view is
    // written after the clearing, which leaves New Stage itself as the only step that can replace
    // it.
    ClearStage(*ws, prompter);
    stage().View.WalkX = -700;
    stage().View.WalkHeading = 90;
    stage().View.WalkMode = 0;
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    const ViewPoint& v = stage().View;
    EXPECT_EQ(v.WalkMode, 1);
    EXPECT_FLOAT_EQ(v.WalkX, 500); // the middle of a 10 m front
    EXPECT_GT(v.WalkZ, 0);         // in front of it
    EXPECT_FLOAT_EQ(v.WalkHeading, 0);
    EXPECT_FLOAT_EQ(v.FlyTarget.X, 500);
}

// Covers three gaps in the dialog's answer: no name, no number, and a range the library lacks.
// Blanks around a typed text count as nothing, so "  " is an empty name and " 7 " is the number 7.
TEST_F(StageCommands, NewStageNamesWhatTheDialogLeftEmpty) {
    struct Case {
        RangeChoice choice;
        std::string name;
        std::string range;
    };
    // The order matters, since each case adds a stage to the same match. The fixture holds the
    // first, so the cases make the second, third and fourth, and a name made up without a typed
    // number carries that count: 2 for the first case, 4 for the last. The middle one has its own
    // number and becomes "Stage 7".
    const Case cases[] = {
        {{"", "", ""}, "Stage 2 Temp. Name", "Unknown"},
        {{"  ", " 7 ", "No such bay"}, "Stage 7", "Unknown"},
        {{"", "", "Bay 2"}, "Stage 4 Temp. Name", "Bay 2"},
    };
    for (const Case& c : cases) {
        prompter.rangeChoices.push_back(c.choice);
        NewStage(*ws, prompter);
        EXPECT_EQ(stage().StageName, c.name);
        EXPECT_EQ(stage().RangeName, c.range);
    }
    // The index counts from 0, so "Bay 2", the second range of the library, is 1.
    EXPECT_EQ(stage().RangeIndex, 1);
}

TEST_F(StageCommands, NewStageWithAnEmptyLibraryWarnsAndStillGivesDefaultNames) {
    ws->Ranges.RangeCount = 0;
    // This answer is complete and would name the stage "Named" if it were used. The default names
    // expected below show that an empty library leaves it aside.
    prompter.rangeChoices.push_back({"Named", "3", "Bay 1"});
    NewStage(*ws, prompter);
    EXPECT_EQ(prompter.messages.back(),
              (Message{"warning", "No Ranges Loaded, Use Edit->Ranges to create some"}));
    EXPECT_EQ(stage().StageName, "Stage 2 Temp. Name");
    EXPECT_EQ(stage().RangeName, "Unknown");
}

TEST_F(StageCommands, NewStageStartsFromAClearedHeaderWithTheAuthor) {
    ws->Settings.AuthorsName = "Pat";
    add("Classic Target");
    // A manual count, instructions and a target are left behind on purpose, so that each reset
    // below has something to reset.
    stage().RoundManual = 1;
    stage().Instructions = "old";
    ClearStage(*ws, prompter);
    NewStage(*ws, prompter);
    EXPECT_EQ(ws->Match.CurrentStage, 0);
    // The dialog is offered an empty number, not the "1" of the stage that stood in this slot
    // before.
    EXPECT_EQ(prompter.shownChoices.back().StageNumber, "");
    EXPECT_EQ(stage().DesignersName, "Pat");
    EXPECT_EQ(stage().Instructions, "");
    EXPECT_EQ(stage().RoundManual, 0);
    EXPECT_EQ(stage().RoundCount, 0);
    EXPECT_EQ(stage().PropCount, 0);
    EXPECT_EQ(stage().Props[0].InUse, 0);
}

TEST_F(StageCommands, ThirtyThreeStagesAreRefused) {
    // Starts at 1 because the fixture's stage already fills slot 0; the loop fills the others up
    // to kStageSlots - 1.
    for (int i = 1; i < kStageSlots; ++i) NewStage(*ws, prompter);
    // The check below compares the whole list of messages, so whatever came up while filling the
    // slots has to go first.
    prompter.messages.clear();
    NewStage(*ws, prompter);
    EXPECT_EQ(prompter.messages, warnings("Too many Stages loaded, clear some"));
    // The refused command leaves the last stage made as the current one.
    EXPECT_EQ(ws->Match.CurrentStage, kStageSlots - 1);
}

// Differs from a new stage, where an unmatched range gives "Unknown": here the stage already has a
// range, and a bad name must not take it away. Name and number are taken independently of the
// range.
TEST_F(StageCommands, RangeChoiceMatchingNoRangeKeepsTheRangeButTakesTheNames) {
    ApplyRangeChoice(*ws, prompter, {"Renamed", "9", "Nowhere"});
    EXPECT_EQ(stage().RangeName, "Bay 1");
    EXPECT_EQ(stage().StageName, "Renamed");
    EXPECT_EQ(stage().StageNumber, "9");
}

TEST_F(StageCommands, ChooseRangeOnAFreeSlotMakesAnEmptyStage) {
    // The slot is chosen by hand, without New Stage, so it is current but not in use. The leftover
    // count of 12 props must not show up in the stage made there.
    ws->Match.CurrentStage = 5;
    Stage& st = ws->Match.Stages[5];
    st.PropCount = 12;
    ChooseRange(*ws, prompter);
    EXPECT_EQ(st.InUse, 1);
    EXPECT_EQ(st.PropCount, 0);
}

TEST_F(StageCommands, ClearStageAsksAndMovesToTheLowestStageLeft) {
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    add("Classic Target");
    prompter.messages.clear();
    // One refusal is queued for the first call only. The later calls find the queue empty, and the
    // prompter then lets the clearing go ahead.
    prompter.answers.push_back(false);
    ClearStage(*ws, prompter);
    EXPECT_EQ(prompter.messages, (std::vector<Message>{{"okCancel", "Confirm Clear this Stage"}}));
    EXPECT_EQ(stage().InUse, 1);
    EXPECT_EQ(stage().Props[0].InUse, 1);

    ClearStage(*ws, prompter);
    EXPECT_EQ(ws->Match.Stages[1].InUse, 0);
    EXPECT_EQ(ws->Match.Stages[1].DesignersName, "");
    EXPECT_EQ(ws->Match.CurrentStage, 0);
    EXPECT_EQ(ws->Panel.StageNameText, "Stage A");
    EXPECT_EQ(ws->Match.StageReady, 1);
    // This clears the last stage left. With no other to move to, the match stops being ready,
    // whereas the clearing before it fell back to slot 0 and stayed ready.
    ClearStage(*ws, prompter);
    EXPECT_EQ(ws->Match.StageReady, 0);
}

TEST_F(StageCommands, SwitchingTakesTheFirstStageInUseOfThatName) {
    add("Classic Target");
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    // Shots belong to the stage on view, so a made-up count shows whether switching drops them.
    ws->Shots.Count = 4;
    EXPECT_EQ(StageNames(*ws), (std::vector<std::string>{"Stage A", "Stage B"}));
    EXPECT_TRUE(SwitchStage(*ws, "Stage A"));
    EXPECT_EQ(ws->Match.CurrentStage, 0);
    EXPECT_EQ(ws->Match.StageFileName, "Stage A");
    EXPECT_EQ(ws->Shots.Count, 0);
    EXPECT_FALSE(hasSelection());
    // The target was selected when it was added to Stage A. Coming back must not bring that
    // selection along, neither in the stage nor as a flag on the prop.
    EXPECT_EQ(stage().Props[0].Selected, 0);
    // An empty or unknown name returns false and leaves the current stage where it is.
    EXPECT_FALSE(SwitchStage(*ws, ""));
    EXPECT_FALSE(SwitchStage(*ws, "Stage C"));
    EXPECT_EQ(ws->Match.CurrentStage, 0);
}

TEST_F(StageCommands, RenumberBandsAreTenCentimetresNotOneMetre) {
    // In one metre band the left target would come first; in 10 cm bands the nearer one does.
    add("Classic Target", 500, 95);
    // The two stand 10 cm apart downrange, so they cannot share a band: the one at 95 gets number
    // 1 although the one at 105 is 4 m further left.
    add("Classic Target", 100, 105);
    RenumberTargets(*ws);
    EXPECT_EQ(stage().Props[0].On, 1);
    EXPECT_EQ(stage().Props[1].On, 2);
}

// Two stages may share a name: the stage box works by line, each line naming one slot.
TEST_F(StageCommands, SwitchingBySlotReachesTheSecondOfTwoNamesakes) {
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    // Written straight into the stage, because the commands that take a name keep names unique and
    // would not let this one through.
    stage().StageName = "Stage A"; // as two files of one name read into the match
    EXPECT_EQ(StageNames(*ws), (std::vector<std::string>{"Stage A", "Stage A"}));
    EXPECT_EQ(StageSlots(*ws), (std::vector<int>{0, 1}));
    EXPECT_TRUE(SwitchToStage(*ws, 0));
    EXPECT_EQ(ws->Match.CurrentStage, 0);
    EXPECT_TRUE(SwitchToStage(*ws, 1));
    EXPECT_EQ(ws->Match.CurrentStage, 1);
    // The names are alike, so the range is what proves that the second slot was reached.
    EXPECT_EQ(stage().RangeName, "Bay 2");
    // Slot 2 holds no stage and -1 is no slot at all. Both are refused, and the current stage
    // stays.
    EXPECT_FALSE(SwitchToStage(*ws, 2));
    EXPECT_FALSE(SwitchToStage(*ws, -1));
    EXPECT_EQ(ws->Match.CurrentStage, 1);
}

// Enter in the stage box: another stage's name switches to it, a new name renames the current one,
// trimmed; an empty name is refused with a word; names stay unique.
TEST_F(StageCommands, EnterInTheStageBoxSwitchesOrRenames) {
    prompter.rangeChoices.push_back({"Car Park", "2", "Bay 2"});
    NewStage(*ws, prompter);
    ASSERT_EQ(ws->Match.CurrentStage, 1);
    ws->Match.Changed = 0;
    struct Case {
        std::string typed;
        int current;
        std::vector<std::string> names;
        bool warned;
    };
    // The cases build on each other. The second goes back to slot 1, which the third then renames,
    // and the last two expect the new name. Typing the current stage's own name, as the last case
    // does, is neither a rename nor an error.
    const Case cases[] = {
        {"Stage A", 0, {"Stage A", "Car Park"}, false},
        {"  Car Park ", 1, {"Stage A", "Car Park"}, false},
        {" Box Drill ", 1, {"Stage A", "Box Drill"}, false},
        {"  ", 1, {"Stage A", "Box Drill"}, true},
        {"Box Drill", 1, {"Stage A", "Box Drill"}, false},
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        StageNameEntered(*ws, prompter, c.typed);
        EXPECT_EQ(ws->Match.CurrentStage, c.current) << c.typed;
        EXPECT_EQ(StageNames(*ws), c.names) << c.typed;
        // Holds after the refused blank entry too: the box shows the stage's name again, not what
        // was typed.
        EXPECT_EQ(ws->Panel.StageNameText, stage().StageName) << c.typed;
        EXPECT_EQ(!prompter.messages.empty(), c.warned) << c.typed;
    }
    EXPECT_EQ(ws->Match.StageFileName, "Box Drill");
    // "Choose Range" keeps the names unique too.
    prompter.rangeChoices.push_back({"Stage A", "", "Bay 1"});
    // "Stage A" is taken by slot 0, so the current stage keeps "Box Drill".
    ChooseRange(*ws, prompter);
    EXPECT_EQ(stage().StageName, "Box Drill");
    CloseMatch(*ws, prompter);
    // With the match closed there is no stage to rename, so the typed name must not end up in an
    // empty slot.
    StageNameEntered(*ws, prompter, "Ghost");
    EXPECT_EQ(stage().StageName, "");
}

// Cancel in "Choose Range" leaves everything as it was: no stage is made, the current one stays.
TEST_F(StageCommands, CancelInChooseRangeChangesNothing) {
    add("Classic Target");
    // A false here is Cancel in the range dialog. Without it the prompter accepts the dialog, as
    // the other tests rely on.
    prompter.rangeChoiceAnswers = {false};
    NewStage(*ws, prompter);
    EXPECT_EQ(ws->Match.CurrentStage, 0);
    EXPECT_EQ(ws->Match.Stages[1].InUse, 0);
    EXPECT_EQ(stage().StageName, "Stage A");
    EXPECT_TRUE(hasSelection());

    prompter.rangeChoiceAnswers = {false};
    // A full answer is queued along with the Cancel, to show that nothing of it is taken over.
    prompter.rangeChoices.push_back({"Renamed", "9", "Bay 2"});
    EXPECT_FALSE(ChooseRange(*ws, prompter));
    EXPECT_EQ(stage().StageName, "Stage A");
    EXPECT_EQ(stage().RangeName, "Bay 1");
}

// With no stage open the commands that need one do nothing: Save Stage asks for no file, Clear
// Stage asks nothing.
TEST_F(StageCommands, CommandsThatNeedAStageDoNothingWithoutOne) {
    EXPECT_TRUE(StageOpen(*ws));
    CloseMatch(*ws, prompter);
    EXPECT_FALSE(StageOpen(*ws));
    // Drops any question Close Match asked, so that a message found below can only come from the
    // commands under test.
    prompter.messages.clear();
    ClearStage(*ws, prompter);
    EXPECT_EQ(SaveStage(*ws, prompter), FileOutcome::Cancelled);
    RenumberTargets(*ws);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(prompter.fileRequests.empty());
    NewMatch(*ws, prompter); // a match with no stage yet
    EXPECT_FALSE(StageOpen(*ws));
}

// Close Match leaves nothing of the closed match in the boxes or the status bar.
TEST_F(StageCommands, CloseMatchBlanksTheStatusBarAndTheBoxes) {
    ws->Match.MatchName = "Winter League";
    add("Classic Target", 250, 300);
    // The name was set directly on the match and reaches the status bar with the add. Without this
    // check the empty texts below could pass having never been filled.
    ASSERT_EQ(ws->Panel.StatusText, "Winter League");
    CloseMatch(*ws, prompter);
    EXPECT_TRUE(ws->Panel.StatusText.empty());
    EXPECT_TRUE(ws->Panel.XText.empty());
    EXPECT_TRUE(ws->Panel.StageNameText.empty());
}

TEST_F(StageCommands, RenumberOrdersByTenCentimetreBandsThenLeftToRight) {
    add("Classic Target", 500, 95);
    add("Classic Target", 100, 99);
    add("Popper Full Size", 50, 500);
    add("Classic Target", 300, 200);
    add("Fault Line", 0, 0);
    // The targets at 95 and 99 share a band, so the one at x 100 gets 1 and the one at x 500 gets
    // 2; the one at 200 follows as 3. Steel is numbered on its own, so the popper is 1 again, and
    // the fault line, being no target, has 0.
    RenumberTargets(*ws);
    EXPECT_EQ(stage().Props[1].On, 1);
    EXPECT_EQ(stage().Props[0].On, 2);
    EXPECT_EQ(stage().Props[3].On, 3);
    EXPECT_EQ(stage().Props[2].On, 1);
    EXPECT_EQ(stage().Props[4].On, 0);
    EXPECT_EQ(stage().PaperCount, 3);
    EXPECT_EQ(stage().SteelCount, 1);
}

TEST_F(StageCommands, AManualRoundCountSurvivesNewTargets) {
    add("Classic Target");
    SetRoundManual(*ws, true);
    EXPECT_TRUE(ws->Panel.StageRoundEnabled);
    StageRoundTextChanged(*ws, "11");
    // The paper target alone needs 2 rounds. Typing changes only the text, and the count follows
    // when the entry is made.
    EXPECT_EQ(stage().RoundCount, 2); // held until the box is left
    StageRoundEntered(*ws, prompter);
    add("Popper Full Size");
    // The targets now need 2 + 1 = 3 rounds, but the typed count stands until the manual mode is
    // switched off, which brings the 3 back.
    EXPECT_EQ(stage().RoundCount, 11);
    EXPECT_EQ(ws->Match.MatchRoundCount, 11);
    SetRoundManual(*ws, false);
    EXPECT_EQ(stage().RoundCount, 3);
    // In automatic mode a typed count is dropped without a message and the box returns to the
    // count of the targets.
    StageRoundTextChanged(*ws, "40");
    StageRoundEntered(*ws, prompter);
    EXPECT_EQ(stage().RoundCount, 3);
    EXPECT_EQ(ws->Panel.StageRoundText, "3");
    EXPECT_TRUE(prompter.messages.empty());
}

// A count that is not a whole number is refused with the conversion message; the count stays.
TEST_F(StageCommands, AManualRoundCountRefusesTextThatIsNoWholeNumber) {
    SetRoundManual(*ws, true);
    // A valid count comes first, so there is something to fall back on. With no target on the
    // stage the automatic count would be 0, which tells the kept 7 apart from a recount.
    StageRoundTextChanged(*ws, "7");
    StageRoundEntered(*ws, prompter);
    for (const char* typed : {"x1", "1.5", "", "-"}) {
        StageRoundTextChanged(*ws, typed);
        StageRoundEntered(*ws, prompter);
        EXPECT_EQ(stage().RoundCount, 7) << typed;
        EXPECT_EQ(ws->Panel.StageRoundText, "7") << typed;
    }
    EXPECT_EQ(prompter.messages.front(), (Message{"error", "'x1' is not a valid integer value"}));
    // One message for each of the four texts; the valid 7 gave none.
    EXPECT_EQ(prompter.messages.size(), 4u);
}

TEST_F(StageCommands, TypedTextsStopWhereTheFilesStop) {
    // Longer texts would be cut on the next open; a cut never splits a character.
    const std::string longName = std::string(99, 'a') + "\xC3\xA9" + "rest";
    prompter.rangeChoices.push_back({longName, std::string(300, '7'), "Bay 1"});
    ChooseRange(*ws, prompter);
    // The two-byte character takes bytes 100 and 101. A cut after 100 bytes would leave half of
    // it, so it goes as a whole and 99 letters remain.
    EXPECT_EQ(stage().StageName, std::string(99, 'a'));
    EXPECT_EQ(stage().StageNumber, std::string(kNameLength, '7'));
    // This text has a limit of its own, longer than that of names and numbers.
    SetStageDetailText(*ws, StageDetailText::DesignersName, std::string(5000, 'd'));
    EXPECT_EQ(stage().DesignersName.size(), kLongLineLength);
    SetStageDetailText(*ws, StageDetailText::StageNumber, "12");
    EXPECT_EQ(stage().StageNumber, "12");
    prompter.matchNames.push_back(std::string(101, 'm'));
    NewMatch(*ws, prompter);
    EXPECT_EQ(ws->Match.MatchName, std::string(kNameLength, 'm'));
}

TEST_F(StageCommands, NewMatchAsksWhenStagesExistAndTakesTheName) {
    ws->Settings.AuthorsName = "Pat";
    ws->Settings.AuthorsClub = "Club";
    ws->Match.LocalRules = "rules";
    ws->Match.Assumptions[0] = "kept";
    add("Classic Target");
    // Fills the clipboard, which must outlive the change of match.
    Copy(*ws, prompter);
    prompter.saveAnswers.push_back(Prompter::SaveAnswer::Cancel);
    NewMatch(*ws, prompter);
    EXPECT_EQ(stage().InUse, 1);

    prompter.matchNames.push_back("Autumn Cup");
    NewMatch(*ws, prompter);
    // The save question came up twice but the name was asked for once: the cancelled call stopped
    // before that step.
    EXPECT_EQ(prompter.messages,
              (std::vector<Message>{{"saveDiscardCancel", "Save changes to the new match?"},
                                    {"saveDiscardCancel", "Save changes to the new match?"},
                                    {"enterMatchName", ""}}));
    const Match& m = ws->Match;
    EXPECT_EQ(m.MatchName, "Autumn Cup");
    EXPECT_EQ(m.MatchFileName, "Autumn Cup");
    EXPECT_EQ(ws->Panel.StatusText, "Autumn Cup");
    EXPECT_EQ(m.MatchCompiler, "Pat");
    EXPECT_EQ(m.MatchVenue, "Club");
    EXPECT_EQ(m.LocalRules, "");
    // The assumptions carry over into a new match while the local rules are blanked. Close Match
    // empties the assumptions as well.
    EXPECT_EQ(m.Assumptions[0], "kept");
    EXPECT_EQ(m.StageReady, 1);
    EXPECT_EQ(m.ClipboardFull, 1);
    EXPECT_EQ(m.Stages[0].InUse, 0);
    EXPECT_EQ(m.Stages[0].Props[0].InUse, 0);
    // The slot is not in use, yet it already carries the author's name for the stage to come.
    EXPECT_EQ(m.Stages[0].DesignersName, "Pat");
    EXPECT_EQ(m.MatchRoundCount, 0);
}

TEST_F(StageCommands, CloseMatchAsksAboutChangesAndLeavesNothingToSave) {
    add("Classic Target");
    Copy(*ws, prompter);
    ws->Match.Assumptions[3] = "a";
    ws->Match.MatchName = "Autumn Cup";
    prompter.saveAnswers.push_back(Prompter::SaveAnswer::Cancel);
    CloseMatch(*ws, prompter);
    EXPECT_EQ(stage().InUse, 1);
    CloseMatch(*ws, prompter);
    const Match& m = ws->Match;
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, "Save changes to the match Autumn Cup?");
    EXPECT_EQ(m.MatchName, ""); // no title names a closed match
    EXPECT_EQ(m.Changed, 0);
    EXPECT_EQ(m.StageReady, 0);
    // Unlike New Match, closing empties the clipboard too.
    EXPECT_EQ(m.ClipboardFull, 0);
    EXPECT_EQ(m.Assumptions[3], "");
    EXPECT_EQ(m.Stages[0].InUse, 0);
    EXPECT_EQ(m.Stages[0].Props[0].InUse, 0);
    EXPECT_FALSE(hasSelection());
    prompter.messages.clear();
    // The first close that went through left Changed at 0, so closing once more has nothing to ask
    // about.
    CloseMatch(*ws, prompter);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(StageCommands, CloseMatchRepaintsTheStageDetails) {
    struct DetailsRepaints : Views {
        int count = 0;
        void RepaintStageDetails() override { ++count; }
    } views;
    Views* const before = ws->Views;
    // The counter is a local object while the workspace belongs to the fixture, so the old pointer
    // has to be put back before this test returns.
    ws->Views = &views;
    ws->Match.Changed = 0;
    {
        // Repaints wait while the step is alive. The inner block ends it, and its destructor lets
        // the single repaint through.
        const CommandStep step(*ws);
        CloseMatch(*ws, prompter);
        EXPECT_EQ(views.count, 0); // once the step ends
    }
    EXPECT_EQ(views.count, 1);
    ws->Views = before;
}

TEST_F(StageCommands, StageDetailsToggleAndCloseBox) {
    ToggleStageDetails(*ws);
    EXPECT_EQ(ws->Match.InstructionsVisible, 1);
    // The window's close box clears the same flag the toggle sets, so the two cannot disagree
    // about whether the details are shown.
    StageDetailsClosed(*ws);
    EXPECT_EQ(ws->Match.InstructionsVisible, 0);
}

TEST_F(StageCommands, StageDetailsRangeBoxTakesOnlyLibraryNames) {
    // An unknown name returns false and changes nothing; there is no fallback to "Unknown" here. A
    // known one sets name and index together, since both point to the same range.
    EXPECT_FALSE(SetStageRange(*ws, "Bay 9"));
    EXPECT_EQ(stage().RangeName, "Bay 1");
    EXPECT_TRUE(SetStageRange(*ws, "Bay 2"));
    EXPECT_EQ(stage().RangeName, "Bay 2");
    EXPECT_EQ(stage().RangeIndex, 1);
}

} // namespace
} // namespace mervanto::test
