// The checks read the stage as the views draw it: walls and no-shoots as the flat panels their draw
// routines put up, ports and doorways left open, and the bay's walls through the ray shooting.
#include "app/StageChecks.h"

#include "app/Prompter.h"
#include "app/StageCommands.h"
#include "model/Units.h"
#include "persist/RangeLibrary.h"
#include "render/RangeGeometry.h"
#include "render/RayShooting.h"
#include "render/WallGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

namespace mervanto {

namespace {

// An upright panel in a prop's frame: u along the prop, v up from its base, with openings.
struct Opening {
    // Both ranges are measured in the owning panel's own u and v, not in stage coordinates.
    float U0 = 0, U1 = 0, V0 = 0, V1 = 0;
};
struct Panel {
    Vec3 Origin;
    Vec3 Along; // unit, in the plan
    float U0 = 0, U1 = 0, V0 = 0, V1 = 0;
    // Only the first OpeningCount entries count; Crosses ignores the rest.
    std::array<Opening, kWallPortSlots> Openings{};
    int OpeningCount = 0;
};

// Null for an index outside the catalogue. Callers then treat the prop as having no type: it
// blocks no sight, is neither a box nor steel, and its face is a single point.
const PropType* TypeOf(const PropCatalogue& catalogue, const Prop& p) {
    if (p.TypeIndex < 0 || p.TypeIndex >= catalogue.Count) return nullptr;
    return &catalogue.Types[p.TypeIndex];
}

// The draw routines turn a prop by -R; the doorway and the walls with ports by its mirror.
Vec3 AlongOf(const Prop& p, bool mirrored) {
    // With R = 90 the plain direction is (0, 0, -1) and the mirrored one (0, 0, 1). It has length
    // 1 and no height, so distances along a panel need no scaling and panels always stand upright.
    const float c = std::cos(Radians(p.R)), s = std::sin(Radians(p.R));
    return {c, 0, mirrored ? s : -s};
}

Panel MakePanel(const Prop& p, bool mirrored, float u0, float u1, float v0, float v1) {
    Panel panel;
    panel.Origin = {p.X, p.Y, p.Z};
    panel.Along = AlongOf(p, mirrored);
    panel.U0 = u0;
    panel.U1 = u1;
    panel.V0 = v0;
    panel.V1 = v1;
    return panel;
}

void Open(Panel& panel, float u0, float u1, float v0, float v1) {
    // An opening beyond the array's size is dropped, and the panel stays solid there.
    if (panel.OpeningCount < int(panel.Openings.size()))
        panel.Openings[panel.OpeningCount++] = {u0, u1, v0, v1};
}

// The panel a prop puts in a line of sight, if it is a wall, a barricade or a no-shoot.
std::optional<Panel> PanelOf(const PropType& type, const Prop& p) {
    const std::string_view name = type.Name;
    // A negative width gives a panel that blocks nothing, since no u is both at least 0 and at
    // most U1.
    if (name == "Wall; Simple") return MakePanel(p, false, 0, p.P[0], 0, p.P[1]);
    if (name == "Wall; Doorway") {
        // Sizes are raised to 0 first because std::clamp needs its lower bound not above its
        // upper. The door is then cut to what is left of the wall: with width 100, P[3] = 80 and
        // P[4] = 50, the opening runs from 80 to 100.
        const float width = std::max(p.P[0], 0.0f), height = std::max(p.P[1], 0.0f);
        const float left = std::clamp(p.P[3], 0.0f, width), door = std::clamp(p.P[4], 0.0f, width - left);
        Panel panel = MakePanel(p, true, 0, width, 0, height);
        Open(panel, left, left + door, 0, std::clamp(p.P[5], 0.0f, height));
        return panel;
    }
    if (name == "Wall; One Port" || name == "Wall; Two Ports" || name == "Wall; Three Ports" ||
        name == "Wall; Four Ports") {
        WallRecord record;
        FillWallRecord(record, type, p);
        Panel panel = MakePanel(p, true, 0, float(record.Width), 0, float(record.Height));
        // Port positions are offsets from the wall's own start and base, so they serve directly as
        // u and v.
        for (int i = 0; i < record.PortCount; ++i) {
            const WallPort& port = record.Ports[i];
            Open(panel, float(port.Left), float(port.Left + port.Width), float(port.Bottom),
                 float(port.Bottom + port.Height));
        }
        return panel;
    }
    if (name == "Wall; Portable") {
        // P[1] is the lower edge and P[2] the upper, so sight passes underneath: with 30 and 200,
        // a line crossing at height 20 is free. A lower edge above the upper one is pulled down to
        // it, which leaves no height.
        const float top = std::max(p.P[2], 0.0f);
        return MakePanel(p, false, 0, p.P[0], std::clamp(p.P[1], 0.0f, top), top);
    }
    if (name == "NRA Barricade") return MakePanel(p, false, -28, 28, 62, 182);
    if (name == "NRA Barricade with Port") {
        Panel panel = MakePanel(p, false, -28, 28, 62, 182);
        Open(panel, -7.5f, 7.5f, 140, 155);
        return panel;
    }
    // The prop's origin lies inside the panel, not at its foot. From -37 to 20 is 57 high with its
    // middle at -8.5, the same shape as the "Classic Target" row of kFaces; the metric panel
    // matches "Metric Target" likewise.
    if (name == "Classic No Shoot") return MakePanel(p, false, -22.5f, 22.5f, -37, 20);
    if (name == "Metric No Shoot") return MakePanel(p, false, -22.5f, 22.5f, -55, 20);
    return std::nullopt;
}

// Where the segment crosses the panel's plane, inside the panel and outside its openings.
bool Crosses(const Panel& panel, const Vec3& a, const Vec3& b) {
    // The normal is Along turned a quarter in the plan, so da and db are signed distances of the
    // two points from the panel's plane.
    const Vec3 normal{-panel.Along.z, 0, panel.Along.x};
    const float da = Dot(a - panel.Origin, normal), db = Dot(b - panel.Origin, normal);
    // The points must lie strictly on opposite sides. A segment that runs parallel to the plane or
    // merely ends on it does not cross, and the division below never has equal distances to
    // subtract.
    if (!(da * db < 0)) return false;
    // With da = 100 and db = -300 the factor is 100 / 400, so the hit lies a quarter of the way
    // from a to b.
    const Vec3 hit = a + (b - a) * (da / (da - db));
    const float u = Dot(hit - panel.Origin, panel.Along), v = hit.y - panel.Origin.y;
    // The panel's outer edge still blocks, and so does the exact rim of an opening, because the
    // opening test below is strict.
    if (u < panel.U0 || u > panel.U1 || v < panel.V0 || v > panel.V1) return false;
    for (int i = 0; i < panel.OpeningCount; ++i) {
        const Opening& o = panel.Openings[i];
        if (u > o.U0 && u < o.U1 && v > o.V0 && v < o.V1) return false;
    }
    return true;
}

// A scoring target's face: centre above the base and size, from the draw routines' geometry.
struct FaceShape {
    const char* Name;
    float Up, HalfWidth, HalfHeight;
};
// FaceOf looks types up here by exact name. Each name must appear once, since every matching row
// adds its Up to the centre.
constexpr FaceShape kFaces[] = {
    {"Classic Target", -8.5f, 22.5f, 28.5f},
    {"Classic; One Hardcover", -8.5f, 22.5f, 28.5f},
    {"Classic; Double Hardcover", -8.5f, 22.5f, 28.5f},
    {"Metric Target", -17.5f, 22.5f, 37.5f},
    {"Metric; One Hardcover", -17.5f, 22.5f, 37.5f},
    {"Swinger", 144, 22.5f, 28.5f},
    {"Twister", 144, 22.5f, 28.5f},
    {"Popper Full Size", 81, 15, 24},
    {"Popper Mini Size", 54, 10, 16},
    {"Popper; Classic", 70.5f, 15, 13},
    {"Popper; Classic Mini", 47, 10, 9},
};

// A scored prop is named by short name and number, so "T" with On = 3 gives "T3"; others go by
// their object name.
std::string PropName(const Prop& p) {
    return p.Scored ? p.ObjectShortName + std::to_string(p.On) : p.ObjectName;
}

bool IsBox(const PropCatalogue& catalogue, const Prop& p) {
    const PropType* t = TypeOf(catalogue, p);
    return t && t->Name == "Shooting Box";
}

// The bay's walls and floor as the ray shooting sees them from one eye.
struct Bay {
    std::unique_ptr<RangeGeometry> Geometry = std::make_unique<RangeGeometry>();
    std::unique_ptr<ShotTable> Shots = std::make_unique<ShotTable>();
    Range Walls;
};

// Scene z runs opposite to stage z. Every point handed to the ray shooting must pass through here,
// the eye as well as the aim.
Vec3 ToScene(const Vec3& p) {
    return {p.x, p.y, -p.z};
}

// Where a shot from the eye through the point ends, as the 3D view's shoot mode finds it.
ShotHit ShotThrough(Bay& bay, const Vec3& eye, const Vec3& point) {
    // Facing depends on the eye, so it is brought up to date before every shot, and the shot table
    // is emptied so that earlier shots do not pile up in it.
    UpdateFacing(*bay.Geometry, ToScene(eye));
    bay.Shots->Count = 0;
    const Vec3 e = ToScene(eye);
    // The aim point only gives the direction. The shot's end is put 100 times as far away, so a
    // target 1000 cm from the eye gives a shot 100000 cm long that carries on to whatever lies
    // behind.
    return FireShot(*bay.Shots, *bay.Geometry, bay.Walls, e, e + (ToScene(point) - e) * 100);
}

// Why a shot that ends so leaves the bay, or "" when the bay stops it.
std::string LeavesBy(ShotHit hit, const Range& r) {
    // The text completes the sentence begun in ShotsLeaving, "A shot through T3 goes over the
    // walls", and an empty one makes the caller try the next point.
    switch (hit) {
    case ShotHit::Nothing:
        return "goes over the walls";
    case ShotHit::BackWall:
        return r.BackDelicate ? "hits the delicate back wall" : "";
    case ShotHit::LeftWall:
        return r.LeftDelicate ? "hits the delicate left wall" : "";
    case ShotHit::RightWall:
        return r.RightDelicate ? "hits the delicate right wall" : "";
    case ShotHit::Floor:
        return "";
    }
    return "";
}

// Checks one stage for one call of Run. It keeps references to the workspace and the rules, so
// both must outlive it, and the stage index must already be valid, which CheckStage sees to.
class StageChecker {
public:
    StageChecker(const Workspace& ws, int s, const StageRules& rules)
        : ws_(ws), cat_(ws.Catalogue), st_(ws.Match.Stages[s]), s_(s), rules_(rules),
          imperial_(ws.Settings.Imperial) {
        // The slots of boxes and scored props are gathered once, in slot order, and that order
        // carries over to the findings of the checks that loop over them.
        for (int k = 0; k < st_.PropScanEnd(); ++k) {
            const Prop& p = st_.Props[k];
            if (!p.InUse) continue;
            if (IsBox(cat_, p)) boxes_.push_back(k);
            if (p.Scored) targets_.push_back(k);
        }
    }

    std::vector<StageFinding> Run() {
        Rounds();
        // Without a box there is no eye to look from. Unseen would then report every target, so
        // the checks that need a position are skipped and one finding says so.
        if (boxes_.empty())
            Add(-1, kRuleNoPosition,
                "No Shooting Box: hits from one place, steel distances, shots leaving the bay and unseen "
                "targets are not checked");
        else {
            Hits();
            SteelDistance();
        }
        OffRange();
        if (!boxes_.empty()) {
            ShotsLeaving();
            Unseen();
        }
        // The findings are moved out, so Run is good for one call per checker.
        return std::move(findings_);
    }

private:
    void Add(int prop, const char* rule, std::string text) {
        findings_.push_back({s_, prop, rule, std::move(text)});
    }

    Vec3 Eye(int box) const {
        const Prop& b = st_.Props[box];
        return {b.X, b.Y + kStandingEyeHeight, b.Z};
    }
    bool Sees(int box, int target) const {
        // Sight is tested to the centre of the face alone: a target whose centre is hidden counts
        // as not seen even if an edge shows. The target's own slot is excepted.
        return !SightBlocked(st_, cat_, Eye(box), FaceOf(cat_, st_.Props[target]).Centre, target);
    }
    bool IsSteel(int slot) const {
        const PropType* t = TypeOf(cat_, st_.Props[slot]);
        return t && t->Steel;
    }
    std::string Length(float cm) const { return FormatLength(cm, imperial_); }

    void Rounds() {
        const std::int32_t needed = AutoRoundCount(st_, cat_);
        // A typed count takes the place of the computed one for the limit, but is also compared
        // with it below. With 14 typed, 16 needed and a limit of 12, both findings appear.
        const std::int32_t count = st_.RoundManual ? st_.RoundCount : needed;
        const std::int32_t limit = CourseRoundLimit(rules_, st_.CourseType);
        // A course type outside the table gets an empty name instead of reading past the array.
        const char* course = st_.CourseType >= 0 && st_.CourseType < kCourseTypes
                                 ? kCourseTypeNames[std::size_t(st_.CourseType)]
                                 : "";
        // A limit of 0 or less means no limit.
        if (limit > 0 && count > limit)
            Add(-1, kRuleRounds,
                std::to_string(count) + " rounds, more than the " + std::to_string(limit) + " of a " +
                    course);
        if (st_.RoundManual && st_.RoundCount < needed)
            Add(-1, kRuleRounds,
                "The round count typed, " + std::to_string(st_.RoundCount) + ", is below the " +
                    std::to_string(needed) + " the targets need");
    }

    void Hits() {
        for (const int box : boxes_) {
            int hits = 0;
            // Steel counts one hit and any other target two, so three paper targets and two steels
            // in sight make 8. Reaching the limit exactly is allowed.
            for (const int t : targets_)
                if (Sees(box, t)) hits += IsSteel(t) ? 1 : 2;
            if (hits > rules_.HitsFromOnePlace)
                Add(box, kRuleHits,
                    "The shooting box at " + Length(st_.Props[box].X) + ", " + Length(st_.Props[box].Z) +
                        " sees " + std::to_string(hits) + " hits, more than " +
                        std::to_string(rules_.HitsFromOnePlace) + " from one place");
        }
    }

    void SteelDistance() {
        for (const int t : targets_) {
            if (!IsSteel(t)) continue;
            const Prop& steel = st_.Props[t];
            float nearest = INFINITY;
            for (const int box : boxes_) {
                const Prop& b = st_.Props[box];
                // The distance is measured in the plan, ignoring height: 300 across and 400
                // downrange give 500. Only the nearest box matters, so a steel gets one finding at
                // most.
                nearest = std::min(nearest, std::hypot(steel.X - b.X, steel.Z - b.Z));
            }
            if (nearest < rules_.SteelDistance)
                Add(t, kRuleSteelDistance,
                    PropName(steel) + " is " + Length(nearest) + " from a shooting box, closer than " +
                        Length(rules_.SteelDistance));
        }
    }

    void OffRange() {
        const Range* range = StageRange(ws_, st_);
        // Without a range for the stage there is nothing to measure against, and the check adds no
        // finding.
        if (!range) return;
        for (int k = 0; k < st_.PropScanEnd(); ++k) {
            const Prop& p = st_.Props[k];
            if (p.InUse && PropIsOffRange(*range, p.X, p.Z))
                Add(k, kRuleOffRange, PropName(p) + " stands off the range");
        }
    }

    void ShotsLeaving() {
        const Range* range = StageRange(ws_, st_);
        if (!range) return;
        Bay bay;
        bay.Walls = *range;
        // The bay is built once and shared by all shots; only its facing and shot table change
        // from shot to shot.
        BuildRangeLines(*bay.Geometry, bay.Walls, kMetricStep);
        for (const int t : targets_) {
            const TargetFace face = FaceOf(cat_, st_.Props[t]);
            const Vec3 up{0, face.HalfHeight, 0}, across = face.Across * face.HalfWidth;
            // Centre, top, bottom and both sides are tried, since a shot at the upper edge can
            // clear a wall that stops one at the centre. A face without size makes all five the
            // same point.
            const std::array<Vec3, 5> points = {face.Centre, face.Centre + up, face.Centre - up,
                                                face.Centre + across, face.Centre - across};
            std::string why;
            // The search ends at the first shot that leaves, so each target is reported once, with
            // the reason from the first box that has one.
            for (std::size_t b = 0; b < boxes_.size() && why.empty(); ++b) {
                const Vec3 eye = Eye(boxes_[b]);
                for (const Vec3& point : points) {
                    // A wall or no-shoot in front of the point rules this shot out, so it is not
                    // followed further.
                    if (SightBlocked(st_, cat_, eye, point, t)) continue;
                    why = LeavesBy(ShotThrough(bay, eye, point), bay.Walls);
                    if (!why.empty()) break;
                }
            }
            if (!why.empty()) Add(t, kRuleShotLeaves, "A shot through " + PropName(st_.Props[t]) + " " + why);
        }
    }

    void Unseen() {
        for (const int t : targets_) {
            const bool seen =
                std::any_of(boxes_.begin(), boxes_.end(), [&](int box) { return Sees(box, t); });
            if (!seen) Add(t, kRuleUnseen, PropName(st_.Props[t]) + " cannot be seen from any shooting box");
        }
    }

    const Workspace& ws_;
    const PropCatalogue& cat_;
    const Stage& st_;
    int s_;
    const StageRules& rules_;
    bool imperial_;
    // Slot indices into st_.Props, not positions in a list of their own.
    std::vector<int> boxes_, targets_;
    std::vector<StageFinding> findings_;
};

} // namespace

TargetFace FaceOf(const PropCatalogue& catalogue, const Prop& p) {
    TargetFace face;
    face.Across = AlongOf(p, false);
    // The prop's own position is the starting point; an unknown type or one without a row in
    // kFaces keeps it, with a face of zero size.
    face.Centre = {p.X, p.Y, p.Z};
    const PropType* type = TypeOf(catalogue, p);
    if (!type) return face;
    if (type->Name == "IPSC Plate") {
        // P[0] is the diameter, and the plate is centred on the prop's position.
        face.HalfWidth = face.HalfHeight = p.P[0] / 2;
        return face;
    }
    if (type->Name == "IPSC Plate; Square") {
        face.HalfWidth = p.P[0] / 2;
        face.HalfHeight = p.P[1] / 2;
        // The square plate's position is a lower corner: one 30 wide and 20 high has its centre 15
        // along the turn and 10 up.
        face.Centre = face.Centre + face.Across * face.HalfWidth + Vec3{0, face.HalfHeight, 0};
        return face;
    }
    for (const FaceShape& shape : kFaces) {
        if (type->Name != shape.Name) continue;
        face.Centre.y += shape.Up;
        face.HalfWidth = shape.HalfWidth;
        face.HalfHeight = shape.HalfHeight;
    }
    return face;
}

bool SightBlocked(const Stage& st, const PropCatalogue& catalogue, const Vec3& from, const Vec3& to,
                  int except) {
    for (int k = 0; k < st.PropScanEnd(); ++k) {
        const Prop& p = st.Props[k];
        // The excepted slot keeps a target from hiding itself; the default of -1 matches no slot.
        if (!p.InUse || k == except) continue;
        const PropType* type = TypeOf(catalogue, p);
        if (!type) continue;
        const std::optional<Panel> panel = PanelOf(*type, p);
        if (panel && Crosses(*panel, from, to)) return true;
    }
    return false;
}

std::vector<StageFinding> CheckStage(const Workspace& ws, int stage, const StageRules& rules) {
    // This must come before the checker is built, because its constructor indexes the stages
    // without a check of its own.
    if (stage < 0 || stage >= kStageSlots || !ws.Match.Stages[stage].InUse) return {};
    return StageChecker(ws, stage, rules).Run();
}

std::vector<StageFinding> CheckStages(const Workspace& ws, const StageRules& rules) {
    std::vector<StageFinding> all;
    for (int s = 0; s < kStageSlots; ++s) {
        std::vector<StageFinding> found = CheckStage(ws, s, rules);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

void SelectFinding(Workspace& ws, const StageFinding& f) {
    // The finding may be older than the match's present state, so its stage is checked again
    // before use.
    if (f.Stage < 0 || f.Stage >= kStageSlots || !ws.Match.Stages[f.Stage].InUse) return;
    if (f.Prop >= 0) return SelectFoundProp(ws, {f.Stage, f.Prop});
    // The selection is cleared while the old stage is still current, and both views are repainted
    // even when the stage stays the same.
    Deselect(ws);
    if (f.Stage != ws.Match.CurrentStage) SwitchToStage(ws, f.Stage);
    ws.Views->RepaintRealView();
    ws.Views->RepaintPlanView();
}

void CheckStagesCommand(Workspace& ws, Prompter& prompter) {
    CheckStagesData data;
    data.Findings = CheckStages(ws, ws.Settings.Rules);
    // Names are indexed by slot while Stages lists only the slots in use: with slots 0 and 2 used,
    // Stages is {0, 2} and StageNames[1] stays empty.
    data.StageNames.resize(kStageSlots);
    for (int s = 0; s < kStageSlots; ++s) {
        const Stage& st = ws.Match.Stages[s];
        if (!st.InUse) continue;
        data.StageNames[std::size_t(s)] = st.StageName;
        data.Stages.push_back(s);
    }
    // The callback holds the workspace by reference, so it must not be called after the workspace
    // is gone. The findings are those of the moment the command ran; selecting one does not check
    // again.
    data.Select = [&ws](const StageFinding& f) { SelectFinding(ws, f); };
    prompter.CheckStages(data);
}

} // namespace mervanto
