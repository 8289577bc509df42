// Stage checks: what is wrong with each stage against the limits of the rulebook the club shoots
// under (round counts, hits from one place, steel distances, off range, shots leaving, unseen).
#pragma once

#include "app/PropFinder.h"
#include "app/StageRules.h"
#include "app/Workspace.h"
#include "render/StageShapes.h"

#include <array>
#include <functional>
#include <memory>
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

// The shooter's eye at a shooting box: standing eye height above the middle of the box's outline
// as its routine draws it (slot is the box's prop slot in the stage the shapes were built of).
Vec3 ShootingEye(const StageShapes& shapes, const Prop& box, int slot);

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

// The checks' shapes of the workspace's stages, drawn by the props' own routines; one builder per
// check, its scratch caches reused stage after stage.
class ShapeBuilder {
public:
    explicit ShapeBuilder(const Workspace& ws);
    ~ShapeBuilder();
    const StageShapes& Build(int stage);

private:
    const Workspace& ws_;
    Scene scene_;
    DrawTable routines_;
    ShapeTable roles_;
    std::unique_ptr<SceneCaches> scratch_;
    StageShapes shapes_;
};

// A scoring target's face as the checks aim at it, in stage coordinates (x across, y up, z
// downrange): the middle of what scores, and the four points where the face's own across and up
// directions through it reach the face's extent (top, bottom, one end, the other end). A box sees
// the target when it sees one of the sight points: the middle, and those of the four points
// brought a tenth nearer the middle that lie on the face.
struct TargetFace {
    Vec3 Centre;
    std::array<Vec3, 4> Edges{};
    std::array<Vec3, 5> Sights{};
    int SightCount = 0;
    bool Drawn = false; // false: the prop draws no scoring face, its reference point stands in
};
TargetFace FaceOf(const StageShapes& shapes, const Prop& prop, int slot);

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
