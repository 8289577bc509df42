// The stage details edits land on the current stage only, and what the window shows never
// changes the stage.
#include "app/AppFixture.h"

namespace mervanto::test {
namespace {

class StageDetails : public AppTest {};

TEST_F(StageDetails, EditsLandOnTheCurrentStageOnly) {
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    SetStageDetailText(*ws, StageDetailText::Instructions, "Start\nstanding");
    SetStageDetailText(*ws, StageDetailText::StartPosition, "Box A");
    SetStageDetailText(*ws, StageDetailText::StageNumber, "7");
    SetStageDetailText(*ws, StageDetailText::DesignersName, "Ann");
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

TEST_F(StageDetails, UnknownScoringShowsAsComstockAndStays) {
    stage().ScoringType = 5;
    EXPECT_EQ(ShownScoringType(stage()), 0);
    EXPECT_EQ(stage().ScoringType, 5);
    stage().ScoringType = 1;
    EXPECT_EQ(ShownScoringType(stage()), 1);
}

} // namespace
} // namespace mervanto::test
