// The stage checks on stages built in code: each limit with a finding just over it and none just
// under, the lines of sight through walls, ports and no-shoots, and the settings of the limits.
#include "app/StageChecks.h"

#include "app/AppFixture.h"

#include <algorithm>

namespace mervanto::test {
namespace {

class StageChecksTest : public AppTest {
protected:
    StageRules rules;

    void SetUp() override {
        AppTest::SetUp();
        // Bay 1 as a real bay: 10 m by 20 m, upright walls 3 m high.
        Range& r = ws->Ranges.Main[0];
        r.LeftHeight = r.RightHeight = r.BackHeight = 300;
        r.LeftAngle = r.RightAngle = r.BackAngle = 90;
    }

    int place(const std::string& type, float x, float z, std::vector<float> params = {}, float y = -1) {
        Prop& p = add(type, x, z);
        for (std::size_t k = 0; k < params.size(); ++k) p.P[k] = params[k];
        if (y >= 0) p.Y = y;
        return stage().SelectedProp;
    }
    // A shooting box at the front middle of the bay.
    int box() { return place("Shooting Box", 500, 200, {100}); }

    std::vector<StageFinding> findings(const char* rule) {
        std::vector<StageFinding> found = CheckStage(*ws, ws->Match.CurrentStage, rules);
        std::erase_if(found, [rule](const StageFinding& f) { return f.Rule != rule; });
        return found;
    }
    Range& bay() { return ws->Ranges.Main[0]; }
};

TEST_F(StageChecksTest, RoundCountsAgainstTheCourseLimits) {
    struct Case {
        std::int32_t course;
        std::int32_t typed; // a manual count, with no target on the stage
        bool finding;
    } cases[] = {
        {ShortShoot, 12, false},     {ShortShoot, 13, true},     {MediumCourse, 24, false},
        {MediumCourse, 25, true},    {LongCourse, 32, false},    {LongCourse, 33, true},
        {StandardCourse, 24, false}, {StandardCourse, 25, true},
    };
    for (const Case& c : cases) {
        stage().CourseType = c.course;
        stage().RoundManual = 1;
        stage().RoundCount = c.typed;
        const auto found = findings(kRuleRounds);
        EXPECT_EQ(found.size(), c.finding ? 1u : 0u) << kCourseTypeNames[c.course] << " " << c.typed;
        if (!found.empty()) {
            EXPECT_EQ(found[0].Prop, -1);
            EXPECT_EQ(found[0].Stage, ws->Match.CurrentStage);
        }
    }
    // The limits are the settings': a club's own Short Course of 10.
    rules.ShortCourseRounds = 10;
    stage().CourseType = ShortShoot;
    stage().RoundCount = 11;
    EXPECT_EQ(findings(kRuleRounds).size(), 1u);
}

TEST_F(StageChecksTest, AutomaticCountsAndATypedCountBelowWhatTheTargetsNeed) {
    stage().CourseType = ShortShoot;
    for (int i = 0; i < 6; ++i) place("Classic Target", 100 + 100 * i, 1500);
    EXPECT_TRUE(findings(kRuleRounds).empty()) << "12 rounds on a Short Course";
    place("Popper Full Size", 500, 1800);
    EXPECT_EQ(findings(kRuleRounds).size(), 1u) << "13 rounds";

    stage().CourseType = MediumCourse;
    stage().RoundManual = 1;
    stage().RoundCount = 13;
    EXPECT_TRUE(findings(kRuleRounds).empty());
    stage().RoundCount = 12;
    const auto found = findings(kRuleRounds);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Text, "The round count typed, 12, is below the 13 the targets need");
}

TEST_F(StageChecksTest, HitsFromOnePlaceCountTwoPerPaperAndOnePerSteelInSight) {
    const int b = box();
    for (int i = 0; i < 4; ++i) place("Classic Target", 200 + 200 * i, 1500);
    place("Popper Full Size", 300, 1800);
    EXPECT_TRUE(findings(kRuleHits).empty()) << "9 hits";
    place("IPSC Plate", 700, 1800, {20});
    auto found = findings(kRuleHits);
    ASSERT_EQ(found.size(), 1u) << "10 hits";
    EXPECT_EQ(found[0].Prop, b);
    EXPECT_NE(found[0].Text.find("sees 10 hits, more than 9"), std::string::npos) << found[0].Text;
    // A wall in front of one paper target takes its two hits away.
    place("Wall; Simple", 270, 1000, {100, 180, 5});
    EXPECT_TRUE(findings(kRuleHits).empty()) << "8 hits";
    rules.HitsFromOnePlace = 7;
    EXPECT_EQ(findings(kRuleHits).size(), 1u);
}

TEST_F(StageChecksTest, SteelCloserThanTheLimitToAnyBox) {
    box();
    struct Case {
        float z;
        bool finding;
    } cases[] = {{200 + 699, true}, {200 + 701, false}};
    for (const Case& c : cases) {
        const int popper = place("Popper Full Size", 500, c.z);
        const auto found = findings(kRuleSteelDistance);
        ASSERT_EQ(found.size(), c.finding ? 1u : 0u) << c.z;
        if (c.finding) {
            EXPECT_EQ(found[0].Prop, popper);
            EXPECT_EQ(found[0].Text, "P1 is 6.99 from a shooting box, closer than 7.00");
        }
        stage().Props[popper].InUse = 0;
    }
    // A second box nearer the plate counts; paper is never too close.
    place("IPSC Plate", 500, 1500, {20});
    place("Classic Target", 600, 1500);
    EXPECT_TRUE(findings(kRuleSteelDistance).empty());
    place("Shooting Box", 500, 1000, {100});
    EXPECT_EQ(findings(kRuleSteelDistance).size(), 1u);
    rules.SteelDistance = 400;
    EXPECT_TRUE(findings(kRuleSteelDistance).empty());
}

TEST_F(StageChecksTest, PropsOffTheRangeAsFindPropsFindsThem) {
    struct Case {
        float x;
        bool finding;
    } cases[] = {{-99, false}, {-101, true}, {1099, false}, {1101, true}};
    for (const Case& c : cases) {
        const int drum = place("Drum; 44Gal", c.x, 1000);
        const auto found = findings(kRuleOffRange);
        ASSERT_EQ(found.size(), c.finding ? 1u : 0u) << c.x;
        if (c.finding) {
            EXPECT_EQ(found[0].Prop, drum);
        }
        stage().Props[drum].InUse = 0;
    }
}

TEST_F(StageChecksTest, ShotsOverTheBackWallOrIntoADelicateOne) {
    box();
    // The target's centre at eye height 8 m downrange: the shot through its top edge (28.5 cm
    // higher) rises 28.5 cm every 8 m, so it is 214.125 cm high at the back wall, 18 m from the box.
    const int t = place("Classic Target", 500, 1000, {}, 158.5f);
    struct Case {
        float backHeight;
        bool delicate;
        const char* text; // "" for no finding
    } cases[] = {
        {215, false, ""},
        {213, false, "A shot through T1 goes over the walls"},
        {300, true, "A shot through T1 hits the delicate back wall"},
    };
    for (const Case& c : cases) {
        bay().BackHeight = c.backHeight;
        bay().BackDelicate = c.delicate;
        const auto found = findings(kRuleShotLeaves);
        ASSERT_EQ(found.size(), *c.text ? 1u : 0u) << c.backHeight;
        if (*c.text) {
            EXPECT_EQ(found[0].Text, c.text);
            EXPECT_EQ(found[0].Prop, t);
        }
    }
    // A delicate side wall only counts where a shot reaches it.
    bay().BackHeight = 300;
    bay().BackDelicate = 0;
    bay().LeftDelicate = 1;
    EXPECT_TRUE(findings(kRuleShotLeaves).empty());
}

TEST_F(StageChecksTest, TargetsNoBoxCanSee) {
    box();
    const int t = place("Classic Target", 500, 1500, {}, 158.5f); // centre at eye height, 150
    const int wall = place("Wall; Simple", 400, 1000, {200, 152, 5});
    auto found = findings(kRuleUnseen);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Prop, t);
    EXPECT_EQ(found[0].Text, "T1 cannot be seen from any shooting box");
    stage().Props[wall].P[1] = 149;
    EXPECT_TRUE(findings(kRuleUnseen).empty()) << "over the wall";
    stage().Props[wall].P[1] = 152;
    // A second box off to the side sees past the wall's end.
    place("Shooting Box", 900, 200, {100});
    EXPECT_TRUE(findings(kRuleUnseen).empty());
}

TEST_F(StageChecksTest, PortsAndDoorwaysAreOpenNoShootsAreNot) {
    const Vec3 eye{500, 150, 200}, target{500, 150, 1500};
    struct Case {
        const char* type;
        std::vector<float> params;
        float x;
        bool blocks;
    } cases[] = {
        // A one-port wall from x 400 with its port 90..110 across and 140..160 up: at x 500.
        {"Wall; One Port", {300, 180, 5, 1, 90, 140, 20, 20}, 400, false},
        {"Wall; One Port", {300, 180, 5, 1, 120, 140, 20, 20}, 400, true},
        {"Wall; Doorway", {300, 200, 5, 50, 90, 190}, 400, false},
        {"Wall; Doorway", {300, 200, 5, 150, 90, 190}, 400, true},
        {"Wall; Portable", {185, 70, 190}, 450, true},
        {"Wall; Portable", {185, 155, 190}, 450, false}, // the sight passes under the panel
        {"NRA Barricade with Port", {}, 500, false},     // through its port, 140..155 up
        {"NRA Barricade", {}, 500, true},
        {"Classic No Shoot", {}, 500, true},
        {"Classic No Shoot", {}, 560, false},
        {"Barrel; 200 Litre", {}, 500, false}, // only walls and no-shoots are counted as blockers
    };
    for (const Case& c : cases) {
        const int k = place(c.type, c.x, 1000, c.params);
        EXPECT_EQ(SightBlocked(stage(), ws->Catalogue, eye, target), c.blocks) << c.type << " " << c.x;
        EXPECT_FALSE(SightBlocked(stage(), ws->Catalogue, eye, target, k)) << "the prop itself is skipped";
        stage().Props[k].InUse = 0;
    }
}

TEST_F(StageChecksTest, PortWallsTurnAsTheyAreDrawn) {
    // Walls with ports and doorways turn the other way from the simple wall: turned by 90 degrees the
    // simple wall runs downrange from its corner, the port wall uprange.
    const Vec3 eye{100, 150, 500};
    for (const auto& [type, blockedZ] :
         {std::pair{"Wall; Simple", 400.0f}, std::pair{"Wall; One Port", 600.0f}}) {
        const int k = place(type, 300, 500, {200, 180, 5, 1, 5, 5, 5, 5});
        stage().Props[k].R = 90;
        EXPECT_TRUE(SightBlocked(stage(), ws->Catalogue, eye, {500, 150, blockedZ})) << type;
        EXPECT_FALSE(SightBlocked(stage(), ws->Catalogue, eye, {500, 150, 1000 - blockedZ})) << type;
        stage().Props[k].InUse = 0;
    }
}

TEST_F(StageChecksTest, WithoutAShootingBoxOnlyThePlaceFreeChecksRun) {
    stage().CourseType = ShortShoot;
    for (int i = 0; i < 7; ++i) place("Classic Target", 100 + 100 * i, 1500);
    place("Popper Full Size", 500, 300);
    place("Drum; 44Gal", -200, 1000);
    const auto found = CheckStage(*ws, ws->Match.CurrentStage, rules);
    std::vector<std::string> ruleIds;
    for (const StageFinding& f : found) ruleIds.push_back(f.Rule);
    EXPECT_EQ(ruleIds, (std::vector<std::string>{kRuleRounds, kRuleNoPosition, kRuleOffRange}));
    EXPECT_EQ(found[1].Prop, -1);
    // Stage slots not in use have nothing to say.
    EXPECT_TRUE(CheckStage(*ws, 5, rules).empty());
    EXPECT_TRUE(CheckStage(*ws, -1, rules).empty());
}

TEST_F(StageChecksTest, ChecksEveryStageInSlotOrderAndSelectsAFindingsProp) {
    place("Drum; 44Gal", -200, 1000);
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 1"});
    NewStage(*ws, prompter);
    const int drum = place("Drum; 44Gal", 2000, 1000);
    const auto all = CheckStages(*ws, rules);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].Stage, 0);
    EXPECT_EQ(all[3].Stage, 1);

    SwitchToStage(*ws, 0);
    SelectFinding(*ws, all[3]);
    EXPECT_EQ(ws->Match.CurrentStage, 1);
    EXPECT_TRUE(hasSelection());
    EXPECT_EQ(stage().SelectedProp, drum);
    // A finding of the whole stage switches to it with nothing selected.
    SelectFinding(*ws, all[0]);
    EXPECT_EQ(ws->Match.CurrentStage, 0);
    EXPECT_FALSE(hasSelection());
}

TEST_F(StageChecksTest, TheCommandShowsTheFindingsWithTheRulebookNote) {
    place("Drum; 44Gal", -200, 1000);
    ws->Settings.Rules.SteelDistance = 100;
    int shown = 0;
    prompter.checkStagesAction = [&](CheckStagesData& data) {
        ++shown;
        EXPECT_EQ(data.Findings, CheckStages(*ws, ws->Settings.Rules));
        EXPECT_EQ(data.Stages, std::vector<int>{0});
        EXPECT_EQ(data.StageNames[0], "Stage A");
        EXPECT_NE(data.Note.find("IPSC Handgun Competition Rules"), std::string::npos);
        data.Select(data.Findings.back());
    };
    CheckStagesCommand(*ws, prompter);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(hasSelection()) << "the double click selected the drum";
}

TEST(StageRules, DefaultsForMissingOrZeroSettingsAndARoundTrip) {
    MemorySettingsStore store;
    EXPECT_EQ(ReadStageRules(store), StageRules{});
    EXPECT_EQ(StageRules{}.SteelDistance, 700);
    EXPECT_EQ(CourseRoundLimit(StageRules{}, ShortShoot), 12);
    EXPECT_EQ(CourseRoundLimit(StageRules{}, MediumCourse), 24);
    EXPECT_EQ(CourseRoundLimit(StageRules{}, LongCourse), 32);
    EXPECT_EQ(CourseRoundLimit(StageRules{}, 7), 0);
    StageRules club;
    club.ShortCourseRounds = 10;
    club.HitsFromOnePlace = 8;
    club.SteelDistance = 800;
    WriteStageRules(store, club);
    EXPECT_EQ(ReadStageRules(store), club);
    store.WriteIntSetting("RuleLongCourseRounds", 0);
    store.WriteIntSetting("RuleMediumCourseRounds", -3);
    const StageRules read = ReadStageRules(store);
    EXPECT_EQ(read.LongCourseRounds, 32);
    EXPECT_EQ(read.MediumCourseRounds, 24);
}

} // namespace
} // namespace mervanto::test
