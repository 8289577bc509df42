// The limits the stage checks hold stages to, kept as settings and edited on the Options "Rules"
// tab. The defaults are the course limits of the IPSC Handgun Competition Rules; clubs change them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mervanto {

class SettingsStore;

struct StageRules {
    std::int32_t ShortCourseRounds = 12;
    std::int32_t MediumCourseRounds = 24;
    std::int32_t LongCourseRounds = 32;
    std::int32_t StandardRounds = 24; // the rulebook's standard exercises
    std::int32_t HitsFromOnePlace = 9;
    float SteelDistance = 700; // cm; the views' arc round selected steel is drawn at it
    bool operator==(const StageRules&) const = default;
};

// Where the defaults come from, for the Check Stages window, the Rules tab and the help page.
inline constexpr const char* kRulebookNote =
    "Limits from the IPSC Handgun Competition Rules (course round limits, 9 rounds from one place, steel "
    "at 7 m or more); change them on the Rules tab of Setup, Options. The stage designer stays "
    "responsible for the stage.";

// The round limit of a course type (0 Long, 1 Medium, 2 Short, 3 Standard); 0 for no limit.
std::int32_t CourseRoundLimit(const StageRules& rules, std::int32_t courseType);

// The Stage Details window's course captions by course type (0 Long, 1 Medium, 2 Short, 3
// Standard) and the note under them, built from the limits so the window and the checks agree.
std::array<std::string, 4> CourseCaptions(const StageRules& rules);
std::string CourseNote(const StageRules& rules);

// A missing or non-positive setting reads as its default.
StageRules ReadStageRules(SettingsStore& store);
void WriteStageRules(SettingsStore& store, const StageRules& rules);

} // namespace mervanto
