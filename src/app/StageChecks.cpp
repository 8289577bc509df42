// The checks read the stage as the views draw it: every prop's faces come from its own draw
// routine (render/StageShapes.h), and the bay's walls from the ray shooting.
#include "app/StageChecks.h"

#include "app/Prompter.h"
#include "app/StageCommands.h"
#include "app/ViewScene.h"
#include "model/Units.h"
#include "persist/RangeLibrary.h"
#include "render/RangeGeometry.h"
#include "render/RayShooting.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace mervanto {

// The eye stands at the middle of the outline's bounding box, at standing height above the box's
// own Y. Lines spanning x 0 to 100 and z 0 to 200 give x 50, z 100. The slot must have at least
// one line, because the first one seeds the bounds.
Vec3 ShootingEye(const StageShapes& shapes, const Prop& box, int slot) {
    const std::span<const PlanSegment> lines = shapes.Lines(slot);
    float x0 = lines[0].X0, x1 = x0, z0 = lines[0].Z0, z1 = z0;
    for (const PlanSegment& l : lines) {
        x0 = std::min({x0, l.X0, l.X1});
        x1 = std::max({x1, l.X0, l.X1});
        z0 = std::min({z0, l.Z0, l.Z1});
        z1 = std::max({z1, l.Z0, l.Z1});
    }
    return {(x0 + x1) / 2, box.Y + kStandingEyeHeight, (z0 + z1) / 2};
}

namespace {

// A scored prop's number follows its short name with no space: "T" with On at 3 reads "T3".
std::string PropName(const Prop& p) {
    return p.Scored ? p.ObjectShortName + std::to_string(p.On) : p.ObjectName;
}

// The bay's walls and floor as the ray shooting sees them from one eye.
struct Bay {
    std::unique_ptr<RangeGeometry> Geometry = std::make_unique<RangeGeometry>();
    std::unique_ptr<ShotTable> Shots = std::make_unique<ShotTable>();
    // ShotsLeaving sets the walls and builds Geometry from them before the first shot of a stage;
    // ShotThrough relies on the two matching.
    Range Walls;
};

// The scene's Z runs opposite to the plan's downrange Z, so eye and point must both pass through
// here before they meet the bay's geometry.
Vec3 ToScene(const Vec3& p) {
    return {p.X, p.Y, -p.Z};
}

// Where a shot from the eye through the point ends, as the 3D view's shoot mode finds it.
ShotHit ShotThrough(Bay& bay, const Vec3& eye, const Vec3& point) {
    // One geometry serves all the boxes, so its facing has to be brought to this eye before the
    // shot is fired.
    UpdateFacing(*bay.Geometry, ToScene(eye));
    // The table is reused from shot to shot; resetting the count keeps earlier shots from piling
    // up in it.
    bay.Shots->Count = 0;
    const Vec3 e = ToScene(eye);
    // The line must run on past the target to reach a wall, so it ends at 100 times the distance:
    // a point 5 m away gives a line of 500 m.
    return FireShot(*bay.Shots, *bay.Geometry, bay.Walls, e, e + (ToScene(point) - e) * 100);
}

// Why a shot that ends so leaves the bay, or "" when the bay stops it.
std::string LeavesBy(ShotHit hit, const Range& r) {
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
    // Reached only by a value outside the cases above, which then counts as stopped.
    return "";
}

struct Plan2 {
    float X = 0, Z = 0;
};

// The point is projected onto the segment and the place is clamped to its ends. For (0,0) to
// (10,0), the point (13,4) gives t = 1.3, clamped to 1, so the nearest is (10,0) and the distance
// 5. A segment of no length takes t = 0, its start, instead of dividing by zero.
float PointToSegment(Plan2 p, const PlanSegment& s, Plan2& nearest) {
    const float dx = s.X1 - s.X0, dz = s.Z1 - s.Z0, len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((p.X - s.X0) * dx + (p.Z - s.Z0) * dz) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    nearest = {s.X0 + t * dx, s.Z0 + t * dz};
    const float ex = p.X - nearest.X, ez = p.Z - nearest.Z; // a bay's sizes never overflow
    return std::sqrt(ex * ex + ez * ez);
}

// Each segment's ends must lie strictly on opposite sides of the other. Segments that merely touch
// or lie along each other give false; SegmentToSegment still finds 0 for those through their ends.
bool SegmentsCross(const PlanSegment& a, const PlanSegment& b) {
    auto side = [](float x0, float z0, float x1, float z1, float x, float z) {
        return (x1 - x0) * (z - z0) - (z1 - z0) * (x - x0);
    };
    const float d1 = side(a.X0, a.Z0, a.X1, a.Z1, b.X0, b.Z0), d2 = side(a.X0, a.Z0, a.X1, a.Z1, b.X1, b.Z1);
    const float d3 = side(b.X0, b.Z0, b.X1, b.Z1, a.X0, a.Z0), d4 = side(b.X0, b.Z0, b.X1, b.Z1, a.X1, a.Z1);
    return ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) && ((d3 < 0 && d4 > 0) || (d3 > 0 && d4 < 0));
}

// The plan distance between two segments.
float SegmentToSegment(const PlanSegment& a, const PlanSegment& b) {
    // Two 10 long lines crossing at their middles have their ends 5 apart from the other line, so
    // the end distances alone would miss the 0. Without a crossing the shortest distance always
    // involves an end, and the four below are enough.
    if (SegmentsCross(a, b)) return 0;
    Plan2 n;
    return std::min({PointToSegment({b.X0, b.Z0}, a, n), PointToSegment({b.X1, b.Z1}, a, n),
                     PointToSegment({a.X0, a.Z0}, b, n), PointToSegment({a.X1, a.Z1}, b, n)});
}

// Even-odd: whether the point lies inside the closed outline the segments make.
bool Inside(Plan2 p, std::span<const PlanSegment> outline) {
    bool inside = false;
    for (const PlanSegment& s : outline) {
        // One end counts and the other does not, so a point level with a corner shared by two
        // lines is not counted twice as the outline passes it. A line of constant Z never spans,
        // which also keeps the division below from being by zero.
        const bool spans = (s.Z0 <= p.Z && p.Z < s.Z1) || (s.Z1 <= p.Z && p.Z < s.Z0);
        // Only crossings at a greater X toggle. In a square from 0 to 10, the point (5,5) passes
        // the side at 10 and not the one at 0: one toggle, inside. The order of the lines does not
        // matter.
        if (spans && p.X < (s.X1 - s.X0) * (p.Z - s.Z0) / (s.Z1 - s.Z0) + s.X0) inside = !inside;
    }
    return inside;
}

// Fault lines meet where their ends lie this close.
constexpr float kFaultJoin = 10;

// Checks one stage once: the constructor sorts the props into lists, Run applies the rules and
// gives the findings away. It holds references to the shapes and the bay, which the next stage
// overwrites, so it must be finished with before another stage is built.
class StageChecker {
public:
    // The stage slot must already be known to be valid, since st_ is bound to it at once. Role and
    // Scored are tested separately, so a prop may enter more than one list.
    StageChecker(const Workspace& ws, int s, const StageRules& rules, const StageShapes& shapes, Bay& bay)
        : ws_(ws), st_(ws.Match.Stages[s]), s_(s), rules_(rules), shapes_(shapes), bay_(bay),
          imperial_(ws.Settings.Imperial) {
        for (int k = 0; k < st_.PropScanEnd(); ++k) {
            const Prop& p = st_.Props[k];
            if (!p.InUse) continue;
            const ShapeRole role = shapes_.Role(k);
            // A box without lines is left out because ShootingEye reads its first line.
            if (role == ShapeRole::ShootingBox && !shapes_.Lines(k).empty()) boxes_.push_back(k);
            if (role == ShapeRole::AreaBoundary) faultLines_.push_back(k);
            if (p.Scored) {
                // Targets and faces are added as a pair; the rules use one index for both.
                targets_.push_back(k);
                faces_.push_back(FaceOf(shapes_, p, k));
            }
        }
    }

    std::vector<StageFinding> Run() {
        Rounds();
        if (boxes_.empty() && faultLines_.empty())
            Add(-1, kRuleNoPosition,
                "No Shooting Box or Fault Line: hits from one place, steel distances, shots leaving the bay "
                "and unseen targets are not checked");
        else if (boxes_.empty())
            Add(-1, kRuleNoPosition,
                "No Shooting Box: hits from one place, shots leaving the bay and unseen targets are not "
                "checked");
        if (!boxes_.empty()) Hits();
        // Needs either a box or a fault line, unlike the rules that need an eye, so it stands
        // outside the box tests and returns by itself when there is neither.
        SteelDistance();
        OffRange();
        if (!boxes_.empty()) {
            ShotsLeaving();
            Unseen();
        }
        return std::move(findings_);
    }

private:
    // A prop of -1 marks a finding about the stage as a whole; SelectFinding then goes to the
    // stage without selecting a prop.
    void Add(int prop, const char* rule, std::string text) {
        findings_.push_back({s_, prop, rule, std::move(text)});
    }

    Vec3 Eye(int box) const { return ShootingEye(shapes_, st_.Props[box], box); }
    // Whether the box sees some of the target's face; each pair is asked once, several rules use it.
    bool Sees(std::size_t box, std::size_t target) {
        // The first call fills the table for all pairs, row by row by box: with 3 targets, box 1
        // and target 2 are at 1 * 3 + 2 = 5. It is not refreshed, as the shapes stay the same
        // during a run.
        if (sees_.empty()) {
            sees_.assign(boxes_.size() * targets_.size(), 0);
            for (std::size_t b = 0; b < boxes_.size(); ++b) {
                const Vec3 eye = Eye(boxes_[b]);
                // What stopped the last line from this eye is asked first: it often stops the next.
                int last = -1;
                for (std::size_t t = 0; t < targets_.size(); ++t) {
                    const TargetFace& face = faces_[t];
                    bool seen = false;
                    // One clear line to one sight point is enough, so the search stops there; a
                    // target is unseen from this box only when all its sight points are blocked.
                    for (int k = 0; k < face.SightCount && !seen; ++k) {
                        const int by = shapes_.BlockedBy(eye, face.Sights[std::size_t(k)], targets_[t], last);
                        seen = by < 0;
                        if (!seen) last = by;
                    }
                    sees_[b * targets_.size() + t] = seen;
                }
            }
        }
        return sees_[box * targets_.size() + target] != 0;
    }
    // A type index outside the catalogue counts as not steel, so such a target adds two hits in
    // Hits and is skipped by SteelDistance.
    bool IsSteel(int slot) const {
        const Prop& p = st_.Props[slot];
        return p.TypeIndex >= 0 && p.TypeIndex < ws_.Catalogue.Count &&
               ws_.Catalogue.Types[p.TypeIndex].Steel;
    }
    std::string Length(float cm) const { return FormatLength(cm, imperial_); }
    // A distance with its unit: metres, or feet and inches.
    std::string Distance(float cm) const {
        const std::string text = FormatLength(cm, imperial_);
        // An empty text in feet and inches is written as 0 with the inch mark, so the messages do
        // not lose their number.
        if (imperial_) return text.empty() ? std::string("0") + kInchMark : text;
        return text + " m";
    }
    std::string Place(const Prop& p) const { return Distance(p.X) + ", " + Distance(p.Z); }

    void Rounds() {
        const std::int32_t needed = AutoRoundCount(st_, ws_.Catalogue);
        // A typed count replaces the computed one against the course's limit, while the second
        // test below compares it with what the targets need. Typed 12 with 14 needed and a limit
        // of 12 gives only the second finding.
        const std::int32_t count = st_.RoundManual ? st_.RoundCount : needed;
        const std::int32_t limit = CourseRoundLimit(rules_, st_.CourseType);
        const char* course = st_.CourseType >= 0 && st_.CourseType < kCourseTypes
                                 ? kCourseTypeNames[std::size_t(st_.CourseType)]
                                 : "";
        // A limit of 0 or less means there is none to exceed, and a count equal to the limit
        // passes.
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
        for (std::size_t b = 0; b < boxes_.size(); ++b) {
            const int box = boxes_[b];
            int hits = 0;
            // Steel adds one hit and other targets two: five others and two steel in view make 12.
            for (std::size_t t = 0; t < targets_.size(); ++t)
                if (Sees(b, t)) hits += IsSteel(targets_[t]) ? 1 : 2;
            if (hits > rules_.HitsFromOnePlace)
                Add(box, kRuleHits,
                    "The shooting box at " + Length(st_.Props[box].X) + ", " + Length(st_.Props[box].Z) +
                        " sees " + std::to_string(hits) + " hits, more than " +
                        std::to_string(rules_.HitsFromOnePlace) + " from one place");
        }
    }

    // The fault lines whose ends all meet another's: the areas they close, each as its lines.
    std::vector<std::vector<PlanSegment>> ClosedAreas() const {
        std::vector<PlanSegment> lines;
        for (const int f : faultLines_)
            for (const PlanSegment& l : shapes_.Lines(f)) lines.push_back(l);
        const std::size_t n = lines.size();
        // Lines that touch are gathered into groups by union-find: each entry points towards its
        // group's root, and a root points to itself.
        std::vector<std::size_t> group(n);
        for (std::size_t i = 0; i < n; ++i) group[i] = i;
        // Each step also points the entry at its grandparent, which shortens the chain for later
        // lookups.
        auto root = [&](std::size_t i) {
            while (group[i] != i) i = group[i] = group[group[i]];
            return i;
        };
        auto meets = [](float x, float z, const PlanSegment& o) {
            return std::hypot(x - o.X0, z - o.Z0) <= kFaultJoin ||
                   std::hypot(x - o.X1, z - o.Z1) <= kFaultJoin;
        };
        std::vector<int> joined(n, 0); // ends that meet another line's
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) {
                // A line always meets its own ends, so testing it against itself would make it
                // look joined.
                if (i == j) continue;
                const bool start = meets(lines[i].X0, lines[i].Z0, lines[j]);
                const bool end = meets(lines[i].X1, lines[i].Z1, lines[j]);
                // Bit 1 stands for the start and bit 2 for the end, so 3 means that both ends meet
                // another line.
                if (start) joined[i] |= 1;
                if (end) joined[i] |= 2;
                if (start || end) group[root(i)] = root(j);
            }
        // Areas are filed under their group's root; the other entries stay empty and fall out at
        // the size test below.
        std::vector<std::vector<PlanSegment>> areas(n);
        std::vector<bool> open(n, false);
        for (std::size_t i = 0; i < n; ++i) {
            areas[root(i)].push_back(lines[i]);
            // One loose end opens the whole group. Four lines forming a rectangle are kept, but
            // with a fifth hanging from a corner the group is dropped.
            if (joined[i] != 3) open[root(i)] = true;
        }
        std::vector<std::vector<PlanSegment>> closed;
        for (std::size_t i = 0; i < n; ++i)
            if (!open[i] && areas[i].size() >= 3) closed.push_back(std::move(areas[i]));
        return closed;
    }

    // The nearest the steel's face comes to where the shooter may stand: any box's outline, any
    // fault line; none when it stands inside a box or an area the fault lines close.
    void SteelDistance() {
        if (boxes_.empty() && faultLines_.empty()) return;
        const std::vector<std::vector<PlanSegment>> areas = ClosedAreas();
        for (std::size_t t = 0; t < targets_.size(); ++t) {
            const int slot = targets_[t];
            if (!IsSteel(slot)) continue;
            const Prop& steel = st_.Props[slot];
            const TargetFace& face = faces_[t];
            // Edges 2 and 3 are the ends across the face, so this is the face's width seen from
            // above, with height ignored. For a face that is not drawn both are the prop's
            // position, and the segment shrinks to a point.
            const PlanSegment foot{face.Edges[2].X, face.Edges[2].Z, face.Edges[3].X, face.Edges[3].Z};
            const Plan2 middle{face.Centre.X, face.Centre.Z};
            const std::string limit = Distance(rules_.SteelDistance);
            std::optional<std::string> inside;
            for (const int box : boxes_)
                if (!inside && Inside(middle, shapes_.Lines(box)))
                    inside = "the shooting box at " + Place(st_.Props[box]);
            for (const auto& area : areas)
                if (!inside && Inside(middle, area)) inside = std::string("the area closed by fault lines");
            // Steel inside an outline may be far from its lines and would pass the distance test,
            // so it is reported here and not measured.
            if (inside) {
                Add(slot, kRuleSteelDistance,
                    PropName(steel) + " stands inside " + *inside + ", closer than " + limit);
                continue;
            }
            float nearest = INFINITY;
            int from = -1;
            // Boxes come first and only a strictly smaller distance replaces the nearest, so a tie
            // names the box.
            for (const std::vector<int>* group : {&boxes_, &faultLines_})
                for (const int k : *group)
                    for (const PlanSegment& l : shapes_.Lines(k)) {
                        const float d = SegmentToSegment(l, foot);
                        if (d < nearest) {
                            nearest = d;
                            from = k;
                        }
                    }
            // To a tenth of a millimetre: the face's middle is an average, and steel placed at the
            // limit must not be reported for a rounding.
            nearest = std::round(nearest * 100) / 100;
            // Steel exactly at the limit passes: with a limit of 700, a measured 699.998 has been
            // rounded to 700 and is not reported.
            if (from < 0 || !(nearest < rules_.SteelDistance)) continue;
            const std::string where = shapes_.Role(from) == ShapeRole::ShootingBox
                                          ? "the edge of the shooting box at "
                                          : "the fault line at ";
            Add(slot, kRuleSteelDistance,
                PropName(steel) + " is " + Distance(nearest) + " from " + where + Place(st_.Props[from]) +
                    ", closer than " + limit);
        }
    }

    // Covers all props in use, scored or not, and needs no shooting position. A stage without a
    // range gives no findings.
    void OffRange() {
        const Range* range = StageRange(ws_, st_);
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
        Bay& bay = bay_;
        bay.Walls = *range;
        // Built once for the stage, after the walls are set; the bay still holds the previous
        // stage's lines until then.
        BuildRangeLines(*bay.Geometry, bay.Walls, kMetricStep);
        for (std::size_t t = 0; t < targets_.size(); ++t) {
            const TargetFace& face = faces_[t];
            const std::array<Vec3, 5> points = {face.Centre, face.Edges[0], face.Edges[1], face.Edges[2],
                                                face.Edges[3]};
            // Shots at a target come from the boxes that see it, through any part of its face
            // they see.
            std::string why;
            // The first reason found ends the search, so a target gets at most one finding however
            // many boxes or points would give one.
            for (std::size_t b = 0; b < boxes_.size() && why.empty(); ++b) {
                if (!Sees(b, t)) continue;
                const Vec3 eye = Eye(boxes_[b]);
                // The bay stops most shots; only one that leaves it needs the sight line's test.
                for (const Vec3& point : points) {
                    why = LeavesBy(ShotThrough(bay, eye, point), bay.Walls);
                    // A point hidden from this eye cannot be shot at from it, so its reason is
                    // dropped and the search goes on with the next point.
                    if (!why.empty() && shapes_.Blocked(eye, point, targets_[t])) why.clear();
                    if (!why.empty()) break;
                }
            }
            if (!why.empty())
                Add(targets_[t], kRuleShotLeaves,
                    "A shot through " + PropName(st_.Props[targets_[t]]) + " " + why);
        }
    }

    // Run calls this only when there is a box; without one, all targets would be reported.
    void Unseen() {
        for (std::size_t t = 0; t < targets_.size(); ++t) {
            bool seen = false;
            for (std::size_t b = 0; b < boxes_.size() && !seen; ++b) seen = Sees(b, t);
            if (!seen)
                Add(targets_[t], kRuleUnseen,
                    PropName(st_.Props[targets_[t]]) + " cannot be seen from any shooting box");
        }
    }

    const Workspace& ws_;
    const Stage& st_;
    int s_;
    const StageRules& rules_;
    const StageShapes& shapes_;
    Bay& bay_;
    bool imperial_;
    std::vector<int> boxes_, faultLines_, targets_;
    std::vector<TargetFace> faces_;  // by place in targets_
    std::vector<std::uint8_t> sees_; // by box and target place
    std::vector<StageFinding> findings_;
};

// Whether the point, taken into the triangle's plane, lies on it.
bool OnTriangle(const Vec3& p, const ShapeTriangle& t) {
    // u and v are the point's weights towards B and C. For A (0,0,0), B (1,0,0), C (0,1,0), the
    // point (0.25,0.25,7) gives 0.25 for both and counts as on it, as its distance from the plane
    // plays no part.
    const Vec3 e1 = t.B - t.A, e2 = t.C - t.A, w = p - t.A;
    const float d11 = Dot(e1, e1), d12 = Dot(e1, e2), d22 = Dot(e2, e2);
    const float det = d11 * d22 - d12 * d12;
    // A triangle without area has no plane to solve in, and holds no point.
    if (det == 0) return false;
    const float u = (d22 * Dot(w, e1) - d12 * Dot(w, e2)) / det,
                v = (d11 * Dot(w, e2) - d12 * Dot(w, e1)) / det;
    // The small margin keeps a point on the edge shared by two triangles from falling between them
    // through rounding.
    return u >= -1e-4f && v >= -1e-4f && u + v <= 1 + 1e-4f;
}

} // namespace

// The scene and both tables are made once here and serve each Build that follows, so a builder is
// worth keeping over several stages.
ShapeBuilder::ShapeBuilder(const Workspace& ws)
    : ws_(ws), scene_(SceneOf(ws)), routines_(BuildDrawTable(ws.Catalogue)),
      roles_(BuildShapeTable(ws.Catalogue)), scratch_(std::make_unique<SceneCaches>()) {
    scratch_->Soil = ws.Caches.Soil;
}

// Defined where SceneCaches is a complete type, as destroying the scratch requires.
ShapeBuilder::~ShapeBuilder() = default;

// The result refers to the builder's own shapes, and the next Build replaces them. A builder
// therefore serves one stage at a time, and each thread needs its own.
const StageShapes& ShapeBuilder::Build(int stage) {
    shapes_.Build(scene_, ws_.Catalogue, routines_, roles_, *scratch_, stage);
    return shapes_;
}

// Without scoring triangles the face collapses to the prop's position, with one sight point and
// Drawn left as it was. Otherwise the middle, the extents and the sight points are measured from
// the triangles.
TargetFace FaceOf(const StageShapes& shapes, const Prop& prop, int slot) {
    TargetFace face;
    face.Centre = {prop.X, prop.Y, prop.Z};
    face.Edges.fill(face.Centre);
    face.Sights[0] = face.Centre;
    face.SightCount = 1;
    const std::span<const ShapeTriangle> scoring = shapes.Scoring(slot);
    if (scoring.empty()) return face;
    // The middle by area, and the face's facing with every triangle turned to agree with the first.
    Vec3 sum{}, normal{}, first{};
    float area = 0;
    for (const ShapeTriangle& t : scoring) {
        Vec3 n = Cross(t.B - t.A, t.C - t.A);
        // The cross product is twice the triangle's area; the factor cancels when the sum is
        // divided by the total.
        const float a = ::mervanto::Length(n);
        // Triangles without area are passed over until one has a direction to compare with.
        if (first == Vec3{}) first = n;
        // Triangles wound the other way would otherwise cancel out in the summed normal.
        if (Dot(n, first) < 0) n = n * -1;
        normal = normal + n;
        sum = sum + (t.A + t.B + t.C) * (a / 3);
        area += a;
    }
    Vec3 centre = area > 0 ? sum * (1 / area) : scoring[0].A;
    // A face with a hole or a bend may have its middle off the face; then the middle of the piece
    // nearest to it.
    if (std::none_of(scoring.begin(), scoring.end(),
                     [&](const ShapeTriangle& t) { return OnTriangle(centre, t); })) {
        float best = INFINITY;
        Vec3 pick = centre;
        for (const ShapeTriangle& t : scoring) {
            const Vec3 m = (t.A + t.B + t.C) * (1.0f / 3);
            const float d = ::mervanto::Length(m - centre);
            if (d < best) {
                best = d;
                pick = m;
            }
        }
        centre = pick;
    }
    const Vec3 up{0, 1, 0};
    Vec3 across = Cross(up, normal);
    // For a face lying flat the normal is parallel to up and their product vanishes, so the X axis
    // serves as across. The test is relative to the normal's length, which grows with the face's
    // area.
    across =
        ::mervanto::Length(across) > 1e-6f * ::mervanto::Length(normal) ? Normalised(across) : Vec3{1, 0, 0};
    Vec3 faceUp = Normalised(Cross(normal, across));
    // Keeps the first edge point the upper one, whichever way the triangles are wound.
    if (faceUp.Y < 0) faceUp = faceUp * -1;
    // The extents start at the centre, so u0 and v0 are never above 0 and u1 and v1 never below
    // it.
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    for (const ShapeTriangle& t : scoring)
        for (const Vec3& p : {t.A, t.B, t.C}) {
            const float u = Dot(p - centre, across), v = Dot(p - centre, faceUp);
            u0 = std::min(u0, u);
            u1 = std::max(u1, u);
            v0 = std::min(v0, v);
            v1 = std::max(v1, v);
        }
    face.Centre = centre;
    // The order matters: top, bottom, then the two ends across, which SteelDistance reads as
    // entries 2 and 3.
    face.Edges = {centre + faceUp * v1, centre + faceUp * v0, centre + across * u0, centre + across * u1};
    face.Sights[0] = centre;
    face.SightCount = 1;
    for (const Vec3& edge : face.Edges) {
        // Sight points are drawn in from the rim: an end 20 above the centre gives one 18 above
        // it. One that misses the triangles, as at a notch or a hole, is left out, so a face has
        // one to five.
        const Vec3 in = centre + (edge - centre) * 0.9f;
        if (std::any_of(scoring.begin(), scoring.end(),
                        [&](const ShapeTriangle& t) { return OnTriangle(in, t); }))
            face.Sights[std::size_t(face.SightCount++)] = in;
    }
    face.Drawn = true;
    return face;
}

namespace {

// What one check reuses stage after stage.
struct CheckScratch {
    ShapeBuilder Shapes;
    Bay ShotBay;
    explicit CheckScratch(const Workspace& ws) : Shapes(ws) {}
};

// The shapes and the checker last for this one expression; the findings are returned by value and
// do not depend on the scratch.
std::vector<StageFinding> CheckWith(CheckScratch& scratch, const Workspace& ws, int stage,
                                    const StageRules& rules) {
    if (stage < 0 || stage >= kStageSlots || !ws.Match.Stages[stage].InUse) return {};
    return StageChecker(ws, stage, rules, scratch.Shapes.Build(stage), scratch.ShotBay).Run();
}

} // namespace

std::vector<StageFinding> CheckStage(const Workspace& ws, int stage, const StageRules& rules) {
    // Tested before the scratch is made, so that an unused slot does not cost the building of its
    // scene and tables.
    if (stage < 0 || stage >= kStageSlots || !ws.Match.Stages[stage].InUse) return {};
    CheckScratch scratch(ws);
    return CheckWith(scratch, ws, stage, rules);
}

// The stages share nothing but the read-only workspace, so they are checked on several threads,
// each with its own scratch, and their findings joined in stage order.
std::vector<StageFinding> CheckStages(const Workspace& ws, const StageRules& rules) {
    std::vector<int> stages;
    for (int s = 0; s < kStageSlots; ++s)
        if (ws.Match.Stages[s].InUse) stages.push_back(s);
    // Sized before the threads start: each writes only the entries whose index it drew, so no lock
    // is needed, and the order of finishing does not matter.
    std::vector<std::vector<StageFinding>> found(stages.size());
    std::atomic<std::size_t> next{0};
    std::mutex failing;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            // Made inside the try, because an exception that escapes a thread's function ends the
            // program.
            CheckScratch scratch(ws);
            for (std::size_t i; (i = next++) < stages.size();)
                found[i] = CheckWith(scratch, ws, stages[i], rules);
        } catch (...) {
            const std::lock_guard lock(failing);
            if (!failure) failure = std::current_exception();
            // Moves the counter to the end, so the other threads finish their current stage and
            // take no more.
            next = stages.size();
        }
    };
    // The count includes the calling thread: 16 hardware threads and 5 stages give 5, so 4
    // helpers. The hardware count may be 0 when it is unknown, and is then taken as 1.
    const std::size_t threads =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), stages.size(), 8});
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one do the rest.
    }
    work();
    // All helpers must be joined before the findings or the failure are read, and a thread
    // destroyed unjoined would end the program.
    for (std::thread& h : helpers) h.join();
    if (failure) std::rethrow_exception(failure);
    std::vector<StageFinding> all;
    for (std::vector<StageFinding>& f : found) all.insert(all.end(), f.begin(), f.end());
    return all;
}

void SelectFinding(Workspace& ws, const StageFinding& f) {
    // A finding holds slot numbers, not the stage itself, so one whose slot is no longer in use is
    // ignored.
    if (f.Stage < 0 || f.Stage >= kStageSlots || !ws.Match.Stages[f.Stage].InUse) return;
    if (f.Prop >= 0) return SelectFoundProp(ws, {f.Stage, f.Prop});
    Deselect(ws);
    // The selection is cleared even when the stage is already the current one; only the switch is
    // skipped.
    if (f.Stage != ws.Match.CurrentStage) SwitchToStage(ws, f.Stage);
}

void CheckStagesCommand(Workspace& ws, Prompter& prompter) {
    CheckStagesData data;
    data.Findings = CheckStages(ws, ws.Settings.Rules);
    // Names are indexed by stage slot, as findings are, and unused slots keep an empty name. With
    // slots 0 and 3 in use, Stages holds 0 and 3 and the names stand at those same indexes.
    data.StageNames.resize(kStageSlots);
    for (int s = 0; s < kStageSlots; ++s) {
        const Stage& st = ws.Match.Stages[s];
        if (!st.InUse) continue;
        data.StageNames[std::size_t(s)] = st.StageName;
        data.Stages.push_back(s);
    }
    // The callback refers to the workspace and must not be called after it is gone.
    data.Select = [&ws](const StageFinding& f) { SelectFinding(ws, f); };
    prompter.CheckStages(data);
}

} // namespace mervanto
