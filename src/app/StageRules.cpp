// The rules' settings: one key per limit; zero, the store's answer for a missing value, and any
// other value below 1 give the default, since no rule can sensibly be zero.
#include "app/StageRules.h"

#include "app/Settings.h"
#include "model/Model.h"

namespace mervanto {

namespace {

// Ties a settings key to the member it fills, so reading and writing walk the same table and
// cannot disagree about a key.
struct IntRule {
    const char* Key;
    std::int32_t StageRules::*Field;
};
// A whole-number limit without a row here is neither loaded nor saved. Changing a key's text
// orphans the value stored under the old one, and the limit reads as its default.
constexpr IntRule kIntRules[] = {
    {"RuleShortCourseRounds", &StageRules::ShortCourseRounds},
    {"RuleMediumCourseRounds", &StageRules::MediumCourseRounds},
    {"RuleLongCourseRounds", &StageRules::LongCourseRounds},
    {"RuleStandardRounds", &StageRules::StandardRounds},
    {"RuleHitsFromOnePlace", &StageRules::HitsFromOnePlace},
};
// Kept out of the table because its member is a float, which an IntRule cannot point to.
constexpr const char* kSteelDistanceKey = "RuleSteelDistance";

} // namespace

std::int32_t CourseRoundLimit(const StageRules& rules, std::int32_t courseType) {
    switch (courseType) {
    case LongCourse:
        return rules.LongCourseRounds;
    case MediumCourse:
        return rules.MediumCourseRounds;
    case ShortShoot:
        return rules.ShortCourseRounds;
    case StandardCourse:
        return rules.StandardRounds;
    // Callers must test for this 0 before comparing, or one round would already exceed it.
    default:
        return 0;
    }
}

// Only the round counts follow the rules; the position and string limits are fixed text.
std::array<std::string, 4> CourseCaptions(const StageRules& r) {
    auto n = [](std::int32_t v) { return std::to_string(v); };
    return {"Long Course, <= " + n(r.LongCourseRounds) + " Rounds",
            "Medium Course, <= " + n(r.MediumCourseRounds) + " Rounds, <= 3 Pos.",
            "Short Course, <= " + n(r.ShortCourseRounds) + " Rounds, <= 2 Pos.",
            "Standard, <= " + n(r.StandardRounds) + " Rounds, <= 6 in a string"};
}

std::string CourseNote(const StageRules& r) {
    return "All courses <= " + std::to_string(r.HitsFromOnePlace) + " rounds from a position";
}

StageRules ReadStageRules(SettingsStore& store) {
    StageRules rules;
    const StageRules defaults;
    for (const IntRule& r : kIntRules) {
        // With ShortCourseRounds, a stored 15 is kept, while 0 or -5 gives 12.
        const std::int32_t v = store.ReadIntSetting(r.Key);
        rules.*r.Field = v > 0 ? v : defaults.*r.Field;
    }
    const double steel = store.ReadFloatSetting(kSteelDistanceKey);
    rules.SteelDistance = steel > 0 ? float(steel) : defaults.SteelDistance;
    return rules;
}

// Nothing is checked here: a limit of 0 is written as 0 and turns into the default when read back.
void WriteStageRules(SettingsStore& store, const StageRules& rules) {
    for (const IntRule& r : kIntRules) store.WriteIntSetting(r.Key, rules.*r.Field);
    store.WriteFloatSetting(kSteelDistanceKey, rules.SteelDistance);
}

} // namespace mervanto
