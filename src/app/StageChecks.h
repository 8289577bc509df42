// Stage checks: what is wrong with each stage against the limits of the rulebook the club shoots
// under (round counts, hits from one place, steel distances, off range, shots leaving, unseen).
#pragma once

#include "app/PropFinder.h"
#include "app/StageRules.h"
#include "app/Workspace.h"

#include <functional>
#include <string>
#include <vector>

namespace mervanto {

class Prompter;

// The rule ids, as mervanto-tool check prints them.
inline constexpr const char* kRuleRounds = "rounds";
inline constexpr const char* kRuleHits = "hits";
inline constexpr const char* kRuleSteelDistance = "steel-distance";
inline constexpr const char* kRuleOffRange = "off-range";
inline constexpr const char* kRuleShotLeaves = "shot-leaves";
inline constexpr const char* kRuleUnseen = "unseen";
inline constexpr const char* kRuleNoPosition = "no-position";

// The walker's standing eye height, where a shooter's eye is above a shooting box.
inline constexpr float kStandingEyeHeight = 150;

struct StageFinding {
    int Stage = -1;
    int Prop = -1; // -1: the stage as a whole
    std::string Rule;
    std::string Text;
    bool operator==(const StageFinding&) const = default;
};

// Every finding of the stage slot, in the order of the rules above; none for a slot not in use.
std::vector<StageFinding> CheckStage(const Workspace& ws, int stage, const StageRules& rules);
// Every stage in use, in slot order.
std::vector<StageFinding> CheckStages(const Workspace& ws, const StageRules& rules);

// A point in stage coordinates: x across, y up, z downrange (the props' X, Y, Z).
// The centre of a scoring target's face, and the face's half width (along the prop's turn) and
// half height, which the shot check aims at besides the centre.
struct TargetFace {
    Vec3 Centre;
    Vec3 Across; // unit, in the plan
    float HalfWidth = 0;
    float HalfHeight = 0;
};
TargetFace FaceOf(const PropCatalogue& catalogue, const Prop& prop);

// Whether a wall (its openings excepted) or a no-shoot of the stage stands between the two points;
// the prop in slot `except` is never in the way.
bool SightBlocked(const Stage& stage, const PropCatalogue& catalogue, const Vec3& from, const Vec3& to,
                  int except = -1);

// The "Check Stages" window's data: the findings, the stage names by slot, where the limits come
// from, and what a double click on a finding does while the window is open (the window has no OK).
struct CheckStagesData {
    std::vector<StageFinding> Findings;
    std::vector<std::string> StageNames; // by stage slot; "" for slots not in use
    std::vector<int> Stages;             // the stages checked, in slot order
    std::string Note = kRulebookNote;
    std::function<void(const StageFinding&)> Select;
};
// A finding's double click: its prop selected on its stage, or for a finding of the whole stage
// the switch to that stage.
void SelectFinding(Workspace& ws, const StageFinding& finding);
// Tools, "Check Stages".
void CheckStagesCommand(Workspace& ws, Prompter& prompter);

} // namespace mervanto
