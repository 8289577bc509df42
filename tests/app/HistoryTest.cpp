// Undo and redo over every kind of command: the match comes back field for field, the captions
// name the change, typed edits merge, and the ring stays within its bounds.
#include "app/History.h"
#include "app/AppFixture.h"
#include "app/GroupSelection.h"
#include "app/MatchCommands.h"
#include "app/MoveProps.h"
#include "app/ParameterPanel.h"
#include "app/ViewMotion.h"
#include "app/ViewScene.h"

#include <functional>
#include <memory>
#include <sstream>

namespace mervanto::test {
namespace {

// Every field the history keeps, as "where.field" for each one that differs.
std::vector<std::string> Differences(const Match& a, const Match& b) {
    // An empty result means equal. The unsaved mark, the cursor and the file names are not
    // compared, as they are no part of what a step must bring back. A field added to the match, a
    // stage or a prop is only checked once it has a line here.
    std::vector<std::string> out;
    const auto check = [&out](bool same, const std::string& where) {
        if (!same) out.push_back(where);
    };
// #f turns the field into text, so a nested one such as View.WalkX works too. For stage 0, slot 2,
// SAME(p, q, X, in) reports "stage 0 prop 2.X".
#define SAME(x, y, f, where) check((x).f == (y).f, (where) + "." #f)
    SAME(a, b, MatchName, std::string("match"));
    SAME(a, b, MatchCompiler, std::string("match"));
    SAME(a, b, MatchDate, std::string("match"));
    SAME(a, b, MatchVenue, std::string("match"));
    SAME(a, b, LocalRules, std::string("match"));
    SAME(a, b, Assumptions, std::string("match"));
    SAME(a, b, CurrentStage, std::string("match"));
    SAME(a, b, StageReady, std::string("match"));
    for (int s = 0; s < kStageSlots; ++s) {
        const Stage& x = a.Stages[s];
        const Stage& y = b.Stages[s];
        const std::string at = "stage " + std::to_string(s);
        SAME(x, y, StageName, at);
        SAME(x, y, StageNumber, at);
        SAME(x, y, PropCount, at);
        SAME(x, y, PaperCount, at);
        SAME(x, y, SteelCount, at);
        SAME(x, y, RangeName, at);
        SAME(x, y, RangeIndex, at);
        SAME(x, y, InUse, at);
        SAME(x, y, RoundCount, at);
        SAME(x, y, RoundManual, at);
        SAME(x, y, Instructions, at);
        SAME(x, y, StartPosition, at);
        SAME(x, y, CourseType, at);
        SAME(x, y, DesignersName, at);
        SAME(x, y, ScoringType, at);
        SAME(x, y, SelectedProp, at);
        SAME(x, y, Index, at);
        SAME(x, y, View.SelectionActive, at);
        SAME(x, y, View.WalkX, at);
        SAME(x, y, View.FlyDistance, at);
        // Empty slots are compared as well, so an undone Add must also restore what the slot held
        // before it.
        for (int slot = 0; slot < kPropSlots; ++slot) {
            const Prop& p = x.Props[slot];
            const Prop& q = y.Props[slot];
            const std::string in = at + " prop " + std::to_string(slot);
            SAME(p, q, InUse, in);
            SAME(p, q, Selected, in);
            SAME(p, q, X, in);
            SAME(p, q, Y, in);
            SAME(p, q, Z, in);
            SAME(p, q, R, in);
            SAME(p, q, ObjectName, in);
            SAME(p, q, Scored, in);
            SAME(p, q, GroundLabel, in);
            SAME(p, q, ObjectShortName, in);
            SAME(p, q, On, in);
            SAME(p, q, P, in);
            SAME(p, q, TypeIndex, in);
            SAME(p, q, Number, in);
            SAME(p, q, Tx, in);
            SAME(p, q, Ty, in);
            SAME(p, q, To, in);
            SAME(p, q, StageIndex, in);
            SAME(p, q, Ci, in);
        }
    }
#undef SAME
    return out;
}

// The table of cases below is made of free lambdas that get the fixture as an argument. They can
// only call its public members, which is why ShowSelectionOf is made public here and
// typeWithPreset sits beside it.
class HistoryTest : public AppTest {
public:
    using AppTest::ShowSelectionOf;

    // Gives the first type that has a preset, or -1 if there is none. The case that calls it
    // indexes the catalogue with the result directly, so the catalogue must hold such a type.
    int typeWithPreset() {
        for (int t = 0; t < ws->Catalogue.Count; ++t)
            if (ws->Catalogue.Types[t].PresetCount > 0) return t;
        return -1;
    }

protected:
    // Puts a target in slot 0, a popper in slot 1 and a wall in slot 2, with the target selected.
    // StartHistory comes last so that this setup is not itself something to undo. Tests that loop
    // over commands call this again for each fresh workspace.
    void SetUp() override {
        AppTest::SetUp();
        add("Classic Target", 100, 200);
        add("Popper Full Size", 300, 400);
        add("Wall; Two Ports", 500, 600);
        ShowSelectionOf(0);
        StartHistory(*ws);
    }

    // The step lasts as long as the CommandStep object: it opens before run and ends when the
    // function returns. Changes made to the match outside such a scope are not recorded until
    // something else records them.
    void command(const std::function<void()>& run) {
        const CommandStep step(*ws);
        run();
    }

    // A copy of the match on the heap: it is 2 MB.
    std::unique_ptr<Match> snapshot() { return std::make_unique<Match>(ws->Match); }
};

using Action = std::function<void(HistoryTest&, Workspace&, FakePrompter&)>;
// One row of the table: the caption expected after "Undo " and "Redo ", and the command to run.
// Prepare is empty by default, so only rows that need another starting point give one.
struct Case {
    const char* Caption;
    Action Run;
    Action Prepare = {}; // before the history starts
};

// The command kinds a designer can take back, each run once as the program runs it.
const Case kCases[] = {
    {"Add", [](HistoryTest&, Workspace& ws, FakePrompter& p) { QuickAdd(ws, p, "Metric Target"); }},
    {"Add",
     [](HistoryTest&, Workspace& ws, FakePrompter& p) {
         ws.Panel.PropComboText = "Drum; 44Gal";
         Add(ws, p);
     }},
    {"Delete", [](HistoryTest&, Workspace& ws, FakePrompter&) { DeleteSelected(ws); }},
    {"Paste",
     [](HistoryTest&, Workspace& ws, FakePrompter& p) {
         // Copy runs inside the same command but changes nothing the history keeps, so the step is
         // named for the paste alone.
         Copy(ws, p);
         ws.Match.CursorX = 700;
         Paste(ws, p);
     }},
    {"Move",
     [](HistoryTest&, Workspace& ws, FakePrompter&) { PositionTextChanged(ws, PositionBox::X, "2.50"); }},
    {"Height", [](HistoryTest&, Workspace& ws, FakePrompter&) { HeightStep(ws, true); }},
    {"Rotate", [](HistoryTest&, Workspace& ws, FakePrompter&) { RotateStep(ws, false); }},
    {"Rotate", [](HistoryTest&, Workspace& ws,
                  FakePrompter& p) { ViewKey(ws, p, Key::Left, false, /*planView=*/true); }},
    {"Parameter",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         SetUpParameter(ws, 0);
         ws.Match.CurrentParam = 0;
         SliderMoved(ws, 3000);
     }},
    {"Parameter",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         // Finds the selected prop's type and double-clicks on the spot of its first preset. This
         // relies on the preparation leaving the prop it added selected.
         const Stage& st = ws.Match.Current();
         const PropType& pt = ws.Catalogue.Types[st.Props[st.SelectedProp].TypeIndex];
         CartoonDoubleClick(ws, pt.PresetHotX[0], pt.PresetHotY[0]);
     },
     [](HistoryTest& t, Workspace& ws, FakePrompter& p) {
         const PropType& pt = ws.Catalogue.Types[t.typeWithPreset()];
         QuickAdd(ws, p, pt.Name);
     }},
    {"Const/Prop", [](HistoryTest&, Workspace& ws, FakePrompter&) { SetConstructionItem(ws, true); },
     [](HistoryTest& t, Workspace&, FakePrompter&) { t.ShowSelectionOf(2); }},
    {"Height Tag", [](HistoryTest&, Workspace& ws, FakePrompter&) { ToggleHeightTag(ws); }},
    {"Renumber Targets", [](HistoryTest&, Workspace& ws, FakePrompter&) { RenumberTargets(ws); },
     [](HistoryTest&, Workspace& ws, FakePrompter& p) {
         // The new target takes slot 3 and the next number, then moves to the left of the first
         // one at the same depth: X 50 against 100, Z 200 for both. Renumbering now has something
         // to change; with the targets already in order the check for a difference would fail.
         QuickAdd(ws, p, "Classic Target");
         ws.Match.Current().Props[3].X = 50; // now the leftmost of the front band
         ws.Match.Current().Props[3].Z = 200;
         Deselect(ws);
     }},
    {"Round Count",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         // Switching to a manual count and typing the count are two changes made in one command,
         // so one undo must take back both.
         SetRoundManual(ws, true);
         StageRoundTextChanged(ws, "17");
     }},
    {"Move",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         // A drag in the plan view: moves with the left button, then the release.
         ws.Match.CursorX = 321;
         ws.Match.CursorZ = 654;
         PlanViewMotion(ws, MotionFilter{}, MouseButtons{.Left = true});
         HoldState hold;
         ButtonReleased(ws, hold);
     }},
    {"Move",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         // A snapped drag over two grid points is still one step.
         ws.Settings.Snap = true;
         ws.Match.CursorX = 321;
         ws.Match.CursorZ = 654;
         // Two motions at different cursor positions run before the release, yet the test expects
         // one entry in the history and one caption.
         PlanViewMotion(ws, MotionFilter{}, MouseButtons{.Left = true});
         ws.Match.CursorX = 488;
         PlanViewMotion(ws, MotionFilter{}, MouseButtons{.Left = true});
         HoldState hold;
         ButtonReleased(ws, hold);
     }},
    {"Rotate",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         ws.Settings.Snap = true;
         RotateStep(ws, false);
     }},
    {"Move",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         // The walk mode is a camera setting and is changed inside the command too. The step must
         // still be named for the prop that moved.
         ws.Match.Current().View.WalkMode = 1;
         ws.Match.CursorX = 111;
         RealViewMotion(ws, MotionFilter{}, MouseButtons{.Left = true});
     }},
    {"Move Tag",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         MotionFilter m;
         m.Sdx = 50;
         m.Sdy = 20;
         PlanViewMotion(ws, m, MouseButtons{.Right = true, .Shift = true});
     }},
    {"Move Tag",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         MotionFilter m; // straight up
         m.Sdy = 20;
         PlanViewMotion(ws, m, MouseButtons{.Right = true, .Shift = true});
     }},
    {"Stage Details",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         // A text and a choice from the same window change in one command and share one caption.
         SetStageDetailText(ws, StageDetailText::Instructions, "Start facing uprange.");
         SetCourseType(ws, 2);
     }},
    {"Stage Details",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         SetStageDetailText(ws, StageDetailText::DesignersName, "Dee Signer");
     }},
    {"Range", [](HistoryTest&, Workspace& ws, FakePrompter&) { SetStageRange(ws, "Bay 2"); }},
    {"Stage Name",
     [](HistoryTest&, Workspace& ws, FakePrompter& p) {
         ApplyRangeChoice(ws, p, {"Stage Z", "9", "Bay 1", {}});
     }},
    {"Match Details",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         // Starts from the match's present details and alters two of them, so the fields left
         // alone are written back unchanged.
         MatchDetailsData data = MatchDetailsOf(ws.Match);
         data.MatchVenue = "North Range";
         data.AssumptionLines = {"Eye and ear protection"};
         ApplyMatchDetails(ws, data);
     }},
    {"New Stage",
     [](HistoryTest&, Workspace& ws, FakePrompter& p) {
         p.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
         NewStage(ws, p);
     }},
    {"Clear Stage", [](HistoryTest&, Workspace& ws, FakePrompter& p) { ClearStage(ws, p); }},
    {"Move Props", [](HistoryTest&, Workspace& ws, FakePrompter&) { MoveStageProps(ws, 25, -40); }},
    {"Re-Order Stages",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         // Swaps the two stages that the preparation below leaves in slots 0 and 1.
         ApplyStageOrder(ws, {1, 0});
     },
     [](HistoryTest&, Workspace& ws, FakePrompter& p) {
         // Makes the second stage differ from the first in name, props and camera, so that a swap
         // only half undone shows up as a difference.
         p.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
         NewStage(ws, p);
         QuickAdd(ws, p, "Drum; 44Gal");
         ws.Match.Current().View.WalkX = 1234; // its cameras go with it
     }},
    {"Move",
     [](HistoryTest&, Workspace& ws, FakePrompter&) {
         // The views' "Undo Last Move" is a change like any other.
         PushMove(ws.Match, 10, 20);
         UndoLastMove(ws);
     }},
};

TEST_F(HistoryTest, EveryCommandComesBackFieldForField) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Caption);
        // Each row gets a new workspace and the whole setup again, so no row depends on the one
        // before it.
        ws = Workspace::Create();
        SetUp();
        if (c.Prepare) {
            c.Prepare(*this, *ws, prompter);
            // Starts the history afresh after the preparation; otherwise its changes could be
            // counted in and the check for exactly one step would not hold.
            StartHistory(*ws);
        }
        const auto before = snapshot();
        command([&] { c.Run(*this, *ws, prompter); });
        ASSERT_EQ(ws->History.Done.size(), 1u);
        EXPECT_EQ(UndoCaption(ws->History), std::string("Undo ") + c.Caption);
        const auto after = snapshot();
        // Guards the checks that follow: a command that did nothing would come back field for
        // field without proving anything.
        ASSERT_FALSE(Differences(*before, *after).empty());
        ASSERT_TRUE(UndoStep(*ws));
        EXPECT_EQ(Differences(ws->Match, *before), std::vector<std::string>{});
        EXPECT_FALSE(CanUndo(ws->History));
        EXPECT_EQ(RedoCaption(ws->History), std::string("Redo ") + c.Caption);
        ASSERT_TRUE(RedoStep(*ws));
        EXPECT_EQ(Differences(ws->Match, *after), std::vector<std::string>{});
        // Undoes a second time, since the redo has to leave the step fit to be undone again.
        ASSERT_TRUE(UndoStep(*ws));
        EXPECT_EQ(Differences(ws->Match, *before), std::vector<std::string>{});
    }
}

// A command on several props is one step: one press takes all of it back, selection included.
TEST_F(HistoryTest, AGroupCommandIsOneStep) {
    // The lambdas look up ws when they run and not when they are made, so they act on the
    // workspace the loop has just created.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Delete", [&] { DeleteSelected(*ws); }},
        {"Move Props", [&] { RotateStep(*ws, true); }},
        {"Move Props", [&] { MirrorSelection(*ws); }},
        {"Move Props",
         [&] {
             ws->Match.CursorX = 50;
             PlanViewMotion(*ws, MotionFilter{}, MouseButtons{.Left = true});
         }},
        {"Paste",
         [&] {
             Copy(*ws, prompter);
             Paste(*ws, prompter);
         }},
    };
    for (const auto& [caption, run] : commands) {
        SCOPED_TRACE(caption);
        ws = Workspace::Create();
        SetUp();
        // Selecting all is a command of its own, so the history knows the selection before the
        // group command starts. It adds no step, which is why one step is still expected below.
        command([&] { SelectAll(*ws); });
        ASSERT_EQ(SelectionCount(*ws), 3);
        const auto before = snapshot();
        command(run);
        ASSERT_EQ(ws->History.Done.size(), 1u);
        EXPECT_EQ(UndoCaption(ws->History), std::string("Undo ") + caption);
        ASSERT_TRUE(UndoStep(*ws));
        EXPECT_EQ(Differences(ws->Match, *before), std::vector<std::string>{});
        EXPECT_EQ(SelectionCount(*ws), 3);
    }
}

TEST_F(HistoryTest, UndoRestoresTheStateBeforeTheCommand) {
    const auto before = snapshot();
    command([&] { DeleteSelected(*ws); });
    command([&] { QuickAdd(*ws, prompter, "Drum; 44Gal"); });
    command([&] { RotateStep(*ws, true); });
    // Three commands need three undos, each going back one command: the rotation, the added drum,
    // then the deletion.
    ASSERT_TRUE(UndoStep(*ws));
    ASSERT_TRUE(UndoStep(*ws));
    ASSERT_TRUE(UndoStep(*ws));
    EXPECT_EQ(Differences(ws->Match, *before), std::vector<std::string>{});
    // The deleted prop is back, selected, and shown in the boxes.
    EXPECT_TRUE(hasSelection());
    EXPECT_EQ(stage().SelectedProp, 0);
    EXPECT_TRUE(ws->Panel.PositionEnabled);
    EXPECT_EQ(ws->Panel.XText, FormatLength(100, false));
}

TEST_F(HistoryTest, SelectionAloneIsNoStepButIsRestoredWithOne) {
    command([&] { ShowSelectionOf(1); });
    command([&] { Deselect(*ws); });
    EXPECT_FALSE(CanUndo(ws->History));
    // Prop 2 is selected in one command, raised in the next and deselected in a third. Only the
    // height is a step, and undoing it brings back the selection that was there when it was made.
    command([&] { ShowSelectionOf(2); });
    command([&] { HeightStep(*ws, true); });
    command([&] { Deselect(*ws); });
    ASSERT_TRUE(UndoStep(*ws));
    EXPECT_TRUE(hasSelection());
    EXPECT_EQ(stage().SelectedProp, 2);
    EXPECT_EQ(stage().Props[2].Selected, 1);
    EXPECT_EQ(stage().Props[2].Y, ws->Catalogue.Types[stage().Props[2].TypeIndex].DefaultY);
}

TEST_F(HistoryTest, TypedEditsMergeUntilSealed) {
    // The prop stands at 100, so "1" changes nothing, "1.5" moves it to 150 and "1.50" keeps it
    // there. Together with the three slider moves below that makes two steps: one for X, one for
    // the parameter.
    for (const char* text : {"1", "1.5", "1.50"})
        command([&] { PositionTextChanged(*ws, PositionBox::X, text); });
    const float size = selected().P[0];
    for (int i = 0; i < 3; ++i) command([&] { SliderMoved(*ws, 1000 + i); });
    EXPECT_EQ(ws->History.Done.size(), 2u);
    SealHistory(ws->History);
    // A third step from 150 to 300. The undos below then pass back through 150, the old parameter
    // value and the 100 it all began with.
    command([&] { PositionTextChanged(*ws, PositionBox::X, "3"); });
    ASSERT_EQ(ws->History.Done.size(), 3u);
    ASSERT_TRUE(UndoStep(*ws));
    EXPECT_FLOAT_EQ(selected().X, 150);
    ASSERT_TRUE(UndoStep(*ws));
    EXPECT_FLOAT_EQ(selected().P[0], size);
    ASSERT_TRUE(UndoStep(*ws));
    EXPECT_FLOAT_EQ(selected().X, 100);
    // Adds and deletes never merge, sealed or not.
    command([&] { QuickAdd(*ws, prompter, "Drum; 44Gal"); });
    // The same command with the same caption as the one before, and still a second step. The two
    // counted are both new, as the earlier steps were undone and then dropped.
    command([&] { QuickAdd(*ws, prompter, "Drum; 44Gal"); });
    EXPECT_EQ(ws->History.Done.size(), 2u);
    EXPECT_FALSE(CanRedo(ws->History)) << "a new step drops what was undone";
}

// Only the same fields of the same prop merge: typing on the next prop, or a preset after a slider
// move, is a step of its own.
TEST_F(HistoryTest, EditsOfAnotherPropOrOtherFieldsDoNotMerge) {
    command([&] { PositionTextChanged(*ws, PositionBox::X, "2"); });
    command([&] {
        // The selection moves and the other prop is edited within one command. Both steps change
        // only X, so it must be the prop that keeps them apart: one undo returns prop 1 from 400
        // to 300 and leaves prop 0 at its typed 200.
        ShowSelectionOf(1);
        PositionTextChanged(*ws, PositionBox::X, "4");
    });
    ASSERT_EQ(ws->History.Done.size(), 2u);
    UndoStep(*ws);
    EXPECT_FLOAT_EQ(stage().Props[1].X, 300);
    EXPECT_FLOAT_EQ(stage().Props[0].X, 200);
}

TEST_F(HistoryTest, AnEditTypedBackToItsStartIsNoStep) {
    command([&] { PositionTextChanged(*ws, PositionBox::X, "2"); });
    // X goes from 100 to 200 and back to 100. The second edit merges into the first, and a step
    // left with no change is dropped, not kept as an empty entry.
    command([&] { PositionTextChanged(*ws, PositionBox::X, "1"); });
    EXPECT_FALSE(CanUndo(ws->History));
}

TEST_F(HistoryTest, ChangedFollowsTheSavedState) {
    // A save marks the state the files hold; the mark follows undo and redo to and from it.
    MarkSaved(*ws);
    // In these tests each MarkSaved is followed by RecordStep before the next edit, so that the
    // saved mark is tied to the history's present position.
    RecordStep(*ws);
    EXPECT_EQ(ws->Match.Changed, 0);
    EXPECT_FALSE(HasUnsavedChanges(*ws));
    command([&] { HeightStep(*ws, true); });
    EXPECT_EQ(ws->Match.Changed, 1);
    EXPECT_TRUE(HasUnsavedChanges(*ws));
    UndoStep(*ws);
    EXPECT_EQ(ws->Match.Changed, 0);
    RedoStep(*ws);
    EXPECT_EQ(ws->Match.Changed, 1);
    // Saved after the step: undoing away from it marks the match changed, redoing clears it.
    MarkSaved(*ws);
    // The saved position is now the one after the height step, so undo leads away from it and redo
    // leads back.
    RecordStep(*ws);
    UndoStep(*ws);
    EXPECT_EQ(ws->Match.Changed, 1);
    RedoStep(*ws);
    EXPECT_EQ(ws->Match.Changed, 0);
    // Selecting, deselecting and walking about lose nothing.
    command([&] {
        Deselect(*ws);
        stage().View.WalkX += 500;
        // Sets the unsaved mark by hand, as a command might. When the step ends the history works
        // the mark out again and clears it, because nothing a file would hold has changed.
        ws->Match.Changed = 1;
    });
    EXPECT_EQ(ws->Match.Changed, 0);
    // An edit not yet recorded (a details box) counts before its step.
    stage().Instructions = "typed";
    // The text was written straight into the stage with no command around it, so the answer has to
    // come from the match as it is now and not only from the recorded steps.
    EXPECT_TRUE(HasUnsavedChanges(*ws));
    RecordStep(*ws);
    // Takes back the typed text, which leads to the saved position. The next undo takes back the
    // height step and leaves the saved position ahead, reachable only by redo.
    UndoStep(*ws);
    // Once a new step replaces the saved branch, no position is saved any more.
    UndoStep(*ws);
    // This new step drops the redo branch and the saved position with it. Undoing it returns to
    // the start, which the files do not hold, so the match counts as changed.
    command([&] { RotateStep(*ws, true); });
    UndoStep(*ws);
    EXPECT_EQ(ws->Match.Changed, 1);
}

// Two ways the files can hold a state no position of the history is: an edit merged across a save
// (its step keeps the values from before it), and a history started afresh over unsaved work (a
// stage opened into an edited match). Neither is ever shown as saved.
TEST_F(HistoryTest, NoPositionIsSavedThatTheFilesDoNotHold) {
    MarkSaved(*ws);
    RecordStep(*ws);
    command([&] { PositionTextChanged(*ws, PositionBox::X, "1.2"); });
    MarkSaved(*ws);
    RecordStep(*ws);
    // The files hold X at 120, but this edit merges into the step from before the save, which now
    // runs from 100 to 140. Undo gives 100 and redo gives 140, so neither end matches the files.
    command([&] { PositionTextChanged(*ws, PositionBox::X, "1.4"); });
    ASSERT_EQ(ws->History.Done.size(), 1u) << "merged";
    for (const auto travel : {UndoStep, RedoStep}) {
        travel(*ws);
        EXPECT_EQ(ws->Match.Changed, 1);
        EXPECT_TRUE(HasUnsavedChanges(*ws));
    }

    // A fresh history must not take its starting point for a saved one: the unsaved mark is kept,
    // and coming back to this start later still shows the match as changed.
    StartHistory(*ws);
    EXPECT_EQ(ws->Match.Changed, 1);
    EXPECT_TRUE(HasUnsavedChanges(*ws));
    command([&] { HeightStep(*ws, true); });
    UndoStep(*ws);
    EXPECT_EQ(ws->Match.Changed, 1) << "back at the start of unsaved work";
}

TEST_F(HistoryTest, NestedCommandsAreOneStep) {
    const float height = selected().Y;
    command([&] {
        // The inner command ends here while the outer one is still running, so nothing is recorded
        // yet. Only the end of the outermost command makes the step, and that step holds both the
        // height and the rotation.
        command([&] { HeightStep(*ws, true); });
        EXPECT_FALSE(CanUndo(ws->History));
        RotateStep(*ws, true);
    });
    ASSERT_EQ(ws->History.Done.size(), 1u);
    UndoStep(*ws);
    EXPECT_EQ(selected().Y, height);
    EXPECT_EQ(selected().R, 0);
}

TEST_F(HistoryTest, AFreshHistoryForgetsEverything) {
    command([&] { DeleteSelected(*ws); });
    StartHistory(*ws);
    EXPECT_FALSE(CanUndo(ws->History));
    EXPECT_FALSE(CanRedo(ws->History));
    EXPECT_EQ(UndoCaption(ws->History), "Undo");
    EXPECT_EQ(RedoCaption(ws->History), "Redo");
    // With nothing to undo the call reports false, which loops such as the one in the ring test
    // use to stop.
    EXPECT_FALSE(UndoStep(*ws));
}

// The headless tool's workspace: no copy of the match, no steps, and the commands work as ever.
TEST_F(HistoryTest, AHistoryTurnedOffKeepsNothing) {
    History& h = ws->History;
    h = History{};
    // Has to be set before StartHistory, which would otherwise take its copy of the match. Shadow
    // staying null below shows that no such copy was made.
    h.Off = true;
    StartHistory(*ws);
    command([&] { DeleteSelected(*ws); });
    EXPECT_FALSE(ws->Match.Current().Props[0].InUse);
    EXPECT_EQ(h.Shadow, nullptr);
    EXPECT_FALSE(CanUndo(h));
    EXPECT_FALSE(UndoStep(*ws));
}

TEST_F(HistoryTest, UndoShowsTheStageTheStepChanged) {
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    command([&] { NewStage(*ws, prompter); });
    command([&] { QuickAdd(*ws, prompter, "Drum; 44Gal"); });
    // Switching stages is no step, so the undo below takes back the drum added on Stage B. It must
    // also bring that stage to the front, or the user would not see what changed.
    command([&] { SwitchStage(*ws, "Stage A"); });
    ASSERT_EQ(ws->Match.CurrentStage, 0);
    UndoStep(*ws);
    EXPECT_EQ(ws->Match.CurrentStage, 1);
    EXPECT_FALSE(ws->Match.Stages[1].Props[0].InUse);
    EXPECT_EQ(ws->Panel.StageNameText, "Stage B");
}

// The 3D view painted the range chosen; after the undo the walls drawn and shot at are the old
// range's again, before any paint and after one.
TEST_F(HistoryTest, UndoOfARangeChoiceBringsBackItsWalls) {
    // Gives both ranges the same walls, so that the distance of the back wall, changed for the
    // second range just below, tells which range's walls a shot met.
    for (Range* r : {&ws->Ranges.Main[0], &ws->Ranges.Main[1]}) {
        r->LeftHeight = r->BackHeight = r->RightHeight = 200;
        r->LeftAngle = r->BackAngle = r->RightAngle = 90;
    }
    ws->Ranges.Main[1].BackLeftY = ws->Ranges.Main[1].BackRightY = 2500;
    ASSERT_EQ(stage().RangeName, "Bay 1");
    ViewPoint& v = stage().View;
    v.WalkMode = 1;
    v.WalkX = 300;
    v.EyeHeight = 150;
    v.WalkZ = -200;
    v.WalkHeading = 0;
    ws->View.CurrentEye = {300, 150, -200};
    command([&] { SetStageRange(*ws, "Bay 2"); });
    // Paints once with the new range, so that anything kept for drawing belongs to Bay 2 when the
    // undo comes.
    PrepareRealPaint(*ws, true);
    ASSERT_TRUE(UndoStep(*ws));
    for (const bool painted : {false, true}) {
        if (painted) PrepareRealPaint(*ws, true);
        // Empties the list of shots so that segment 0 is the shot fired in this pass.
        ws->Shots.Count = 0;
        // The eye is at (300, 150, -200) and the aim at (300, 150, -300), so the shot runs
        // straight along Z. It must end at -2000, the first range's back wall, and not at the
        // -2500 of the range undone.
        ASSERT_EQ(ShootFromView(*ws, {300, 150, -300}), ShotHit::BackWall) << painted;
        EXPECT_NEAR(ws->Shots.Segments[0].End.Z, -2000, 1) << painted;
    }
}

TEST_F(HistoryTest, TheRingKeepsItsNewestStepsWithinItsBounds) {
    const float height = selected().Y;
    for (int i = 0; i < kHistorySteps + 50; ++i) {
        // Without the seal the height steps would merge into one and the ring would never fill.
        SealHistory(ws->History);
        command([&] { HeightStep(*ws, true); });
    }
    EXPECT_EQ(static_cast<int>(ws->History.Done.size()), kHistorySteps);
    int undone = 0;
    while (UndoStep(*ws)) ++undone;
    EXPECT_EQ(undone, kHistorySteps);
    // Each step raises the prop by 10. The oldest 50 were pushed out and cannot be undone, so the
    // prop stays 50 * 10 = 500 above where it began.
    EXPECT_FLOAT_EQ(selected().Y, height + 50 * 10.0f) << "the oldest 50 are gone";

    // A step over a whole stage of props is a stage's worth of copies, so 200 of them fit.
    for (int i = 3; i < kPropSlots; ++i) add("Fault Line");
    // Starts over once all the slots are filled, so the bytes counted from here on belong to the
    // moves alone.
    StartHistory(*ws);
    command([&] { MoveStageProps(*ws, 1, 1); });
    const std::size_t step = ws->History.Done.back().Bytes;
    EXPECT_LT(step, sizeof(Stage) + 8 * 1024);
    // Whole-number division gives how many steps of this size fit in the byte limit. Together with
    // the step above, the loop below makes 201 of them, and at least 200 must remain.
    EXPECT_GE(kHistoryBytes / step, 200u);
    for (int i = 0; i < 200; ++i) {
        SealHistory(ws->History);
        command([&] { MoveStageProps(*ws, 1, 1); });
    }
    EXPECT_LE(ws->History.Bytes, kHistoryBytes);
    EXPECT_GE(ws->History.Done.size(), 200u);
}

// Records which windows are told to show the match, in the order told.
struct ShownViews : Views {
    // One letter for each call, so the string shows order and repeats as well as which windows
    // were told: "MRP" is the main window, then the 3D view, then the plan, once each.
    std::string shown;
    void RefreshMainWindow() override { shown += "M"; }
    void RepaintStageDetails() override { shown += "D"; }
    void RepaintRealView() override { shown += "R"; }
    void RepaintPlanView() override { shown += "P"; }
};

// A step shows what it changed once it ends, each window once, whatever the command asked for on
// its way; what the history cannot see is shown when asked for.
TEST_F(HistoryTest, AStepShowsTheWindowsItsChangesAreIn) {
    add("Classic Target", 100, 200);
    StartHistory(*ws);
    ShownViews views;
    // The workspace is given the address of a local object, so no command may use the views after
    // this test has returned.
    ws->Views = &views;
    const struct {
        const char* what;
        std::function<void(Workspace&)> command;
        const char* shown;
    } cases[] = {
        {"nothing", [](Workspace&) {}, "M"},
        {"a prop moved", [](Workspace& w) { w.Match.Current().Props[0].X += 50; }, "MRP"},
        {"the selection", [](Workspace& w) { w.Match.Current().Props[0].Selected ^= 1; }, "MRP"},
        {"a camera", [](Workspace& w) { w.Match.Current().View.WalkX += 10; }, "MRP"},
        {"the cursor", [](Workspace& w) { w.Match.CursorX += 10; }, "MRP"},
        {"the stage's name", [](Workspace& w) { w.Match.Current().StageName += "!"; }, "MDRP"},
        {"the match's texts", [](Workspace& w) { w.Match.MatchVenue = "Range 4"; }, "MD"},
        {"asked twice for a view",
         [](Workspace& w) { ShowLater(w, kShowRealView), ShowLater(w, kShowRealView); }, "MR"},
        {"an undo", [](Workspace& w) { UndoStep(w); }, "MDRP"},
    };
    // The cases run in order on one workspace without a reset. The last one depends on that: it
    // undoes a step that an earlier case recorded.
    for (const auto& c : cases) {
        views.shown.clear();
        {
            // The inner block ends the step before the final check. Within it the command has
            // already run, yet no window may have been told so far.
            const CommandStep step(*ws);
            c.command(*ws);
            EXPECT_EQ(views.shown, "") << c.what << ": nothing before the step ends";
        }
        EXPECT_EQ(views.shown, c.shown) << c.what;
    }
    views.shown.clear();
    // With no step open there is no end to wait for, so the request is carried out during the
    // call, and the main window is not told along with it.
    ShowLater(*ws, kShowStageDetails); // no step running: at once
    EXPECT_EQ(views.shown, "D");
}

} // namespace
} // namespace mervanto::test
