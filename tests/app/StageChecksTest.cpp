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
    // The stage emptied, its target numbers starting again at 1.
    void clear() {
        for (Prop& p : stage().Props) p.InUse = 0;
        stage().SteelCount = stage().PaperCount = 0;
    }
    bool blocked(const Vec3& from, const Vec3& to, int except = -1) {
        ShapeBuilder shapes(*ws);
        return shapes.Build(ws->Match.CurrentStage).Blocked(from, to, except);
    }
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

TEST_F(StageChecksTest, SteelDistanceFromWhereTheShooterMayStand) {
    // The box at (500, 200) is 100 wide: its front edge is at 250, 50 nearer the steel than its
    // middle. Fault lines are 400 long, across unless turned.
    struct Fault {
        float x, z, r;
    };
    struct Case {
        const char* steel;
        float z;
        std::vector<Fault> faults;
        bool imperial;
        const char* text; // "" for no finding
    } cases[] = {
        {"Popper Full Size",
         930,
         {},
         false,
         "P1 is 6.80 m from the edge of the shooting box at 5.00 m, 2.00 m, closer than 7.00 m"},
        {"Popper Full Size",
         930,
         {},
         true,
         "P1 is 22'4\" from the edge of the shooting box at 16'5\", 6'7\", closer than 23'"},
        {"Popper Full Size",
         949,
         {},
         false,
         "P1 is 6.99 m from the edge of the shooting box at 5.00 m, 2.00 m, closer than 7.00 m"},
        {"Popper Full Size", 950, {}, false, ""}, // exactly at the limit
        {"IPSC Plate",
         1250,
         {{500, 600, 0}},
         false,
         "P1 is 6.50 m from the fault line at 5.00 m, 6.00 m, closer than 7.00 m"},
        {"IPSC Plate", 1310, {{500, 600, 0}}, false, ""},
        // Four fault lines closing a square 4 m wide round (500, 1100).
        {"IPSC Plate",
         1100,
         {{500, 900, 0}, {500, 1300, 0}, {300, 1100, 90}, {700, 1100, 90}},
         false,
         "P1 stands inside the area closed by fault lines, closer than 7.00 m"},
        {"Classic Target", 500, {}, false, ""}, // paper is never too close
    };
    for (const Case& c : cases) {
        clear();
        ws->Settings.Imperial = c.imperial;
        box();
        for (const Fault& f : c.faults) stage().Props[place("Fault Line", f.x, f.z, {400})].R = f.r;
        const int steel = place(c.steel, 500, c.z, {20});
        const auto found = findings(kRuleSteelDistance);
        ASSERT_EQ(found.size(), *c.text ? 1u : 0u) << c.steel << " at " << c.z;
        if (*c.text) {
            EXPECT_EQ(found[0].Prop, steel);
            EXPECT_EQ(found[0].Text, c.text);
        }
    }
    ws->Settings.Imperial = false;
    // A second box nearer the plate counts; the limit is the setting's.
    clear();
    box();
    place("IPSC Plate", 500, 1500, {20});
    EXPECT_TRUE(findings(kRuleSteelDistance).empty());
    place("Shooting Box", 500, 1000, {100});
    EXPECT_EQ(findings(kRuleSteelDistance).size(), 1u);
    rules.SteelDistance = 400;
    EXPECT_TRUE(findings(kRuleSteelDistance).empty());
    // Fault lines alone are a shooting area too.
    rules = {};
    clear();
    place("Fault Line", 500, 600, {400});
    place("IPSC Plate", 500, 900, {20});
    EXPECT_EQ(findings(kRuleSteelDistance).size(), 1u);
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
    // The target's centre at eye height 8 m downrange: the shot through its top edge (28.5 cm
    // higher) rises 28.5 cm every 8 m, so it is 214.125 cm high at the back wall, 18 m from the box.
    // 4 m off to a side, a level shot meets that side's wall 12 m downrange.
    struct Case {
        float x;
        float backHeight;
        bool backDelicate, leftDelicate, rightDelicate;
        const char* text; // "" for no finding
    } cases[] = {
        {500, 215, false, false, false, ""},
        {500, 213, false, false, false, "A shot through T1 goes over the walls"},
        {500, 300, true, false, false, "A shot through T1 hits the delicate back wall"},
        {500, 300, false, true, true, ""}, // a delicate side wall only counts where a shot reaches it
        {900, 300, false, false, true, "A shot through T1 hits the delicate right wall"},
        {900, 300, false, true, false, ""},
        {100, 300, false, true, false, "A shot through T1 hits the delicate left wall"},
        {100, 300, false, false, true, ""},
    };
    for (const Case& c : cases) {
        clear();
        box();
        const int t = place("Classic Target", c.x, 1000, {}, 158.5f);
        bay().BackHeight = c.backHeight;
        bay().BackDelicate = c.backDelicate;
        bay().LeftDelicate = c.leftDelicate;
        bay().RightDelicate = c.rightDelicate;
        const auto found = findings(kRuleShotLeaves);
        ASSERT_EQ(found.size(), *c.text ? 1u : 0u) << c.x << " " << c.backHeight;
        if (*c.text) {
            EXPECT_EQ(found[0].Text, c.text);
            EXPECT_EQ(found[0].Prop, t);
        }
    }
}

TEST_F(StageChecksTest, TargetsNoBoxCanSee) {
    box();
    // The target's centre at eye height, 150; its top 28.5 higher, at 167.5 where the wall stands.
    const int t = place("Classic Target", 500, 1500, {}, 158.5f);
    const int wall = place("Wall; Simple", 400, 1000, {200, 170, 5});
    auto found = findings(kRuleUnseen);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Prop, t);
    EXPECT_EQ(found[0].Text, "T1 cannot be seen from any shooting box");
    stage().Props[wall].P[1] = 160;
    EXPECT_TRUE(findings(kRuleUnseen).empty()) << "its top over the wall";
    stage().Props[wall].P[1] = 170;
    // A second box off to the side sees past the wall's end.
    place("Shooting Box", 900, 200, {100});
    EXPECT_TRUE(findings(kRuleUnseen).empty());
}

TEST_F(StageChecksTest, ASquarePlateIsSeenAsItIsDrawn) {
    // The plate is drawn from its corner, 30 across; the wall ends at x 500 between box and plate.
    struct Case {
        float x;
        bool unseen;
    } cases[] = {
        {490, false}, // half of it is past the wall's end though its corner is behind it
        {460, true},  // all of it is behind the wall
    };
    for (const Case& c : cases) {
        clear();
        box();
        place("Wall; Simple", 300, 1000, {200, 200, 5});
        const int plate = place("IPSC Plate; Square", c.x, 1500, {30, 30}, 135);
        const auto found = findings(kRuleUnseen);
        ASSERT_EQ(found.size(), c.unseen ? 1u : 0u) << c.x;
        if (c.unseen) {
            EXPECT_EQ(found[0].Prop, plate);
        }
    }
}

TEST_F(StageChecksTest, WhatStopsASightLineAsTheDrawingHasIt) {
    // A level sight line down the bay at x 500, at the height given; the prop 8 m from the eye.
    struct Case {
        const char* type;
        std::vector<float> params;
        float x;
        float height;
        bool blocks;
        float y = -1; // the prop's height, when not the type's own
    } cases[] = {
        // A one-port wall from x 400 with its port 90..110 across and 140..160 up: at x 500.
        {"Wall; One Port", {300, 180, 5, 1, 90, 140, 20, 20}, 400, 150, false},
        {"Wall; One Port", {300, 180, 5, 1, 90, 140, 20, 20}, 400, 161, true}, // just above the port
        {"Wall; One Port", {300, 180, 5, 1, 90, 140, 20, 20}, 400, 139, true}, // just below it
        {"Wall; One Port", {300, 180, 5, 1, 120, 140, 20, 20}, 400, 150, true},
        {"Wall; Doorway", {300, 200, 5, 50, 90, 190}, 400, 150, false},
        {"Wall; Doorway", {300, 200, 5, 150, 90, 190}, 400, 150, true},
        {"Wall; Portable", {185, 70, 190}, 450, 150, true},
        {"Wall; Portable", {185, 155, 190}, 450, 150, false}, // the sight passes under the panel
        {"NRA Barricade with Port", {}, 500, 150, false},     // through its port, 140..155 up
        {"NRA Barricade", {}, 500, 150, true},
        {"Classic No Shoot", {}, 500, 150, true},
        {"Classic No Shoot", {}, 560, 150, false},
        // Hard covers, vehicles and barrels stop what passes through them, not what passes over.
        {"Barrel; 200 Litre", {}, 500, 150, false},
        {"Barrel; 200 Litre", {}, 500, 60, true},
        {"Car; Sedan", {}, 500, 150, false},
        {"Car; Sedan", {}, 500, 100, true},
        {"Classic; Double Hardcover", {}, 520, 150, true, 158.5f},  // its cover's end
        {"Classic; Double Hardcover", {}, 500, 150, false, 158.5f}, // its card
        // A no-shoot reaching 20 cm above the line stops it upright, not pitched back 60 degrees;
        // 25 cm to the side of the line it stops it only rolled a quarter turn.
        {"Classic No Shoot", {0, 0}, 500, 170, true, 158.5f},
        {"Classic No Shoot", {6000, 0}, 500, 170, false, 158.5f},
        {"Classic No Shoot", {0, 0}, 525, 150, false, 158.5f},
        {"Classic No Shoot", {0, 9000}, 525, 150, true, 158.5f},
    };
    for (const Case& c : cases) {
        clear();
        const int k = place(c.type, c.x, 1000, c.params, c.y);
        const Vec3 eye{500, c.height, 200}, target{500, c.height, 1500};
        EXPECT_EQ(blocked(eye, target), c.blocks) << c.type << " at " << c.x << ", " << c.height;
        EXPECT_FALSE(blocked(eye, target, k)) << "the prop itself is skipped";
    }
}

TEST_F(StageChecksTest, TurnedWallsKeepTheirOpeningsWhereTheyAreDrawn) {
    // Walls with ports and doorways turn the other way from the simple wall: turned by 90 degrees the
    // simple wall runs downrange from its corner, the port wall uprange.
    const Vec3 eye{100, 150, 500};
    for (const auto& [type, blockedZ] :
         {std::pair{"Wall; Simple", 400.0f}, std::pair{"Wall; One Port", 600.0f}}) {
        clear();
        const int k = place(type, 300, 500, {200, 180, 5, 1, 5, 5, 5, 5});
        stage().Props[k].R = 90;
        EXPECT_TRUE(blocked(eye, {500, 150, blockedZ})) << type;
        EXPECT_FALSE(blocked(eye, {500, 150, 1000 - blockedZ})) << type;
    }
    // Turned by 60 degrees they run (cos, sin) across and downrange from their corner; a line across
    // the bay meets them 100 or 200 along. The port is 190..210 along, the door 180..220.
    const float c = 0.5f, s = 0.8660254f;
    struct Case {
        const char* type;
        std::vector<float> params;
        float along; // where the line meets the wall
        bool blocks;
    } cases[] = {
        {"Wall; One Port", {300, 180, 5, 1, 190, 140, 20, 20}, 200, false},
        {"Wall; One Port", {300, 180, 5, 1, 190, 140, 20, 20}, 100, true},
        {"Wall; Doorway", {300, 200, 5, 180, 40, 190}, 200, false},
        {"Wall; Doorway", {300, 200, 5, 180, 40, 190}, 100, true},
    };
    for (const Case& t : cases) {
        clear();
        const int k = place(t.type, 300, 500, t.params);
        stage().Props[k].R = 60;
        const float x = 300 + c * t.along, z = 500 + s * t.along;
        EXPECT_EQ(blocked({x - 400, 150, z}, {x + 400, 150, z}), t.blocks) << t.type << " " << t.along;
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
    // Stage Details' captions carry the same limits, keeping the positions part as it stands.
    const auto captions = CourseCaptions(club);
    EXPECT_EQ(captions[std::size_t(LongCourse)], "Long Course, <= 32 Rounds");
    EXPECT_EQ(captions[std::size_t(MediumCourse)], "Medium Course, <= 24 Rounds, <= 3 Pos.");
    EXPECT_EQ(captions[std::size_t(ShortShoot)], "Short Course, <= 10 Rounds, <= 2 Pos.");
    EXPECT_EQ(captions[std::size_t(StandardCourse)], "Standard, <= 24 Rounds, <= 6 in a string");
    EXPECT_EQ(CourseNote(club), "All courses <= 8 rounds from a position");
    store.WriteIntSetting("RuleLongCourseRounds", 0);
    store.WriteIntSetting("RuleMediumCourseRounds", -3);
    const StageRules read = ReadStageRules(store);
    EXPECT_EQ(read.LongCourseRounds, 32);
    EXPECT_EQ(read.MediumCourseRounds, 24);
}

} // namespace
} // namespace mervanto::test
