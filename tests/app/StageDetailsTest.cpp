// The stage details edits land on the current stage only, and what the window shows never
// changes the stage.
#include "app/AppFixture.h"

#include <functional>
#include <iterator>

namespace mervanto::test {
namespace {

class StageDetails : public AppTest {};

TEST_F(StageDetails, EditsLandOnTheCurrentStageOnly) {
    // The new stage in slot 1 becomes current, and slot 0 serves as the control that the edits
    // must leave alone.
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    SetStageDetailText(*ws, StageDetailText::Instructions, "Start\nstanding");
    SetStageDetailText(*ws, StageDetailText::StartPosition, "Box A");
    SetStageDetailText(*ws, StageDetailText::StageNumber, "7");
    SetStageDetailText(*ws, StageDetailText::DesignersName, "Ann");
    // Both types get values other than 0, the value a stage starts with, so a lost write would
    // show.
    SetCourseType(*ws, 3);
    SetScoringType(*ws, 2);
    const Stage& b = ws->Match.Stages[1];
    EXPECT_EQ(b.Instructions, "Start\nstanding");
    EXPECT_EQ(b.StartPosition, "Box A");
    EXPECT_EQ(b.StageNumber, "7");
    EXPECT_EQ(b.DesignersName, "Ann");
    EXPECT_EQ(b.CourseType, 3);
    EXPECT_EQ(b.ScoringType, 2);
    const Stage& a = ws->Match.Stages[0];
    EXPECT_EQ(a.StageNumber, "1");
    EXPECT_TRUE(a.Instructions.empty());
    EXPECT_EQ(a.CourseType, 0);
}

// The fallback to 0 is for display only. A stage holding 5 keeps it, so just showing the stage
// does not alter what a later save would write.
TEST_F(StageDetails, UnknownScoringShowsAsComstockAndStays) {
    stage().ScoringType = 5;
    EXPECT_EQ(ShownScoringType(stage()), 0);
    EXPECT_EQ(stage().ScoringType, 5);
    stage().ScoringType = 1;
    EXPECT_EQ(ShownScoringType(stage()), 1);
}

TEST_F(StageDetails, AnEditThatChangesTheStageMarksTheMatchChanged) {
    // The values here must differ from what the fixture's stage holds, such as "9" against "1" and
    // "Bay 2" against "Bay 1". An edit equal to the present value would leave Changed at 0 and
    // fail the first check.
    const std::function<void()> edits[] = {
        [&] { SetStageDetailText(*ws, StageDetailText::Instructions, "Go"); },
        [&] { SetStageDetailText(*ws, StageDetailText::StartPosition, "Box"); },
        [&] { SetStageDetailText(*ws, StageDetailText::StageNumber, "9"); },
        [&] { SetStageDetailText(*ws, StageDetailText::DesignersName, "Bo"); },
        [&] { SetCourseType(*ws, 2); },
        [&] { SetScoringType(*ws, 1); },
        [&] { SetStageRange(*ws, "Bay 2"); },
    };
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE(i);
        ws->Match.Changed = 0;
        edits[i]();
        EXPECT_EQ(ws->Match.Changed, 1);
        // The same value again is no change.
        ws->Match.Changed = 0;
        // Running the same edit twice works because the first run has already stored its value.
        edits[i]();
        EXPECT_EQ(ws->Match.Changed, 0);
    }
}

TEST_F(StageDetails, WithNoStageInUseNothingCanBeEdited) {
    EXPECT_TRUE(StageDetailsEnabled(*ws));
    ClearStage(*ws, prompter);
    ASSERT_EQ(stage().InUse, 0);
    EXPECT_FALSE(StageDetailsEnabled(*ws));
    // Clearing the stage may itself mark the match, so the flag is reset before the edits that
    // must not touch it.
    ws->Match.Changed = 0;
    SetStageDetailText(*ws, StageDetailText::Instructions, "lost");
    SetCourseType(*ws, 3);
    // "Bay 2" is a library name and would be taken with a stage in use; the refusal comes from the
    // free slot.
    EXPECT_FALSE(SetStageRange(*ws, "Bay 2"));
    EXPECT_EQ(stage().Instructions, "");
    EXPECT_EQ(stage().CourseType, 0);
    EXPECT_EQ(stage().RangeName, "");
    EXPECT_EQ(ws->Match.Changed, 0);
}

} // namespace
} // namespace mervanto::test
