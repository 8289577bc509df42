// Pieces are timed in proportion: the turn takes two fifths of the video, the rest is shared
// between the walks to each position and the pauses there.
#include "reports/FlyThrough.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The fastest an eased piece goes, over its mean speed: Eased'(1/2).
constexpr double kPeakSpeed = 1.875;
// How high the turn looks down on the bay, above the horizontal.
constexpr double kOrbitDegrees = 35;

Vec3 Lerp(const Vec3& a, const Vec3& b, double t) {
    return a + (b - a) * float(t);
}

Vec3 OrbitEye(const FlyThroughPath::Piece& p, double turn) {
    const double a = (p.Azimuth + 360 * turn) * kPi / 180;
    return {p.Centre.X + float(std::sin(a) * p.Radius), p.Centre.Y + float(p.Height),
            p.Centre.Z - float(std::cos(a) * p.Radius)};
}

// The bay's plan box: its range, widened by every prop in use.
struct Box {
    float X0 = 0, Z0 = 0, X1 = 1000, Z1 = 1000;
};
Box BayBox(const Workspace& ws, int stage) {
    const Stage& st = ws.Match.Stages[stage];
    Box b;
    bool any = false;
    if (st.RangeIndex >= 0 && st.RangeIndex < kRangeSlots) {
        const Range& r = ws.Ranges.Main[st.RangeIndex];
        if (r.FrontWidth > 0 && r.Length > 0) {
            b = {0, 0, r.FrontWidth, r.Length};
            any = true;
        }
    }
    for (int k = 0; k < st.PropScanEnd(); ++k) {
        const Prop& p = st.Props[k];
        if (!p.InUse) continue;
        if (!any) b = {p.X, p.Z, p.X, p.Z};
        any = true;
        b.X0 = std::min(b.X0, p.X);
        b.X1 = std::max(b.X1, p.X);
        b.Z0 = std::min(b.Z0, p.Z);
        b.Z1 = std::max(b.Z1, p.Z);
    }
    return b;
}

FlyThroughPath::Pose PoseOf(const ShooterView& v, const Vec3& eye) {
    const double h = v.View.WalkHeading * kPi / 180;
    const float down = v.View.WalkTilt;
    return {eye, eye + Vec3{float(std::sin(h)), -down, float(std::cos(h))} * 1000, v.FovY};
}

} // namespace

double Eased(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * t * (t * (6 * t - 15) + 10);
}

double FlyThroughPath::Seconds() const {
    double s = 0;
    for (const Piece& p : pieces_) s += p.Seconds;
    return s;
}

PathCamera FlyThroughPath::At(double t) const {
    if (pieces_.empty()) return {};
    const Piece* piece = &pieces_.back();
    double local = piece->Seconds;
    for (const Piece& p : pieces_) {
        if (t < p.Seconds) {
            piece = &p;
            local = std::max(0.0, t);
            break;
        }
        t -= p.Seconds;
    }
    const double e = Eased(piece->Seconds > 0 ? local / piece->Seconds : 1);
    if (piece->Orbit) return {OrbitEye(*piece, e), piece->Centre, 45, piece->Caption};
    return {Lerp(piece->From.Eye, piece->To.Eye, e), Lerp(piece->From.Look, piece->To.Look, e),
            piece->From.FovY + (piece->To.FovY - piece->From.FovY) * e, piece->Caption};
}

double FlyThroughPath::Step(double fps) const {
    double fastest = 0;
    for (const Piece& p : pieces_) {
        if (p.Seconds <= 0) continue;
        const double way = p.Orbit ? 2 * kPi * p.Radius
                                   : std::max(Length(p.To.Eye - p.From.Eye), Length(p.To.Look - p.From.Look));
        fastest = std::max(fastest, kPeakSpeed * way / p.Seconds);
    }
    return fastest / std::max(1.0, fps);
}

FlyThroughPath BuildFlyThrough(const Workspace& ws, int stage, double seconds, double aspect) {
    FlyThroughPath path;
    if (stage < 0 || stage >= kStageSlots || !ws.Match.Stages[stage].InUse) return path;
    const Stage& st = ws.Match.Stages[stage];
    const Box bay = BayBox(ws, stage);
    const std::vector<ShooterPosition> positions = ShooterPositions(ws, stage);
    const std::vector<ShooterView> views = PlanShooterViews(ws, stage, positions, aspect);

    FlyThroughPath::Piece orbit;
    orbit.Orbit = true;
    orbit.Centre = {(bay.X0 + bay.X1) / 2, 0, (bay.Z0 + bay.Z1) / 2};
    // Far enough out that the whole bay stays in the lens, high enough to read it from above.
    const double span = std::hypot(bay.X1 - bay.X0, bay.Z1 - bay.Z0);
    orbit.Radius = std::max(400.0, 0.6 * span);
    orbit.Height = orbit.Radius * std::tan(kOrbitDegrees * kPi / 180);
    orbit.Azimuth = 0; // starts behind the front edge, looking downrange
    orbit.Caption = st.StageName;
    orbit.Seconds = positions.empty() ? seconds : 0.4 * seconds;
    path.Add(orbit);
    if (positions.empty()) return path;

    // Each position: a walk to it, then a pause that pans across its pictures' directions.
    const double share = (seconds - orbit.Seconds) / double(positions.size());
    FlyThroughPath::Pose at{OrbitEye(orbit, 1), orbit.Centre, 45};
    for (const ShooterPosition& pos : positions) {
        std::vector<FlyThroughPath::Pose> looks;
        std::string seen;
        for (const ShooterView& v : views)
            if (v.Position == pos.Number) {
                looks.push_back(PoseOf(v, pos.Eye));
                if (v.Group == 0) seen = v.Caption;
            }
        const std::string name = "Position " + std::to_string(pos.Number);
        FlyThroughPath::Piece walk;
        walk.Seconds = share / 2;
        walk.From = at;
        walk.To = looks.front();
        walk.Caption = name;
        path.Add(walk);
        const double pause = share / 2 / double(std::max<std::size_t>(1, looks.size()));
        for (std::size_t k = 0; k < looks.size(); ++k) {
            FlyThroughPath::Piece look;
            look.Seconds = pause;
            look.From = k == 0 ? looks.front() : looks[k - 1];
            look.To = looks[k];
            look.Caption = looks.size() > 1 ? name : seen;
            path.Add(look);
        }
        at = looks.back();
    }
    return path;
}

ViewPoint CameraView(const ViewPoint& base, const PathCamera& camera) {
    return LookingAt(base, camera.Eye, camera.Look);
}

} // namespace mervanto
