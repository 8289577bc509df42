// The plan extents and the overview camera from a recorded drawing of the current stage: its
// vertices give the shapes, its pick names tell which prop each belongs to.
#include "render/PictureFit.h"

#include "render/RecordingGl.h"
#include "render/ViewFrames.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace mervanto {

namespace {

constexpr float kPlanMarginShare = 0.05f; // of the larger side, on every side
constexpr float kMinPlanMargin = 50;      // cm, so a small stage still has room for its labels
constexpr float kMinPlanSide = 100;
constexpr double kOverviewMargin = 1.08;
constexpr double kFarSlack = 1.05;

// The caches' circle detail as it was before a measuring pass, put back after it.
class DetailKept {
public:
    explicit DetailKept(SceneCaches& caches)
        : caches_(caches), segments_(caches.DetailSegments), near_(caches.DetailNear) {}
    ~DetailKept() {
        caches_.DetailSegments = segments_;
        caches_.DetailNear = near_;
    }
    DetailKept(const DetailKept&) = delete;
    DetailKept& operator=(const DetailKept&) = delete;

private:
    SceneCaches& caches_;
    int segments_;
    bool near_;
};

struct Box3 {
    Vec3 Min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::max()};
    Vec3 Max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
             -std::numeric_limits<float>::max()};
    bool Empty() const { return Min.X > Max.X; }
    void Grow(const Vec3& p) {
        Min = {std::min(Min.X, p.X), std::min(Min.Y, p.Y), std::min(Min.Z, p.Z)};
        Max = {std::max(Max.X, p.X), std::max(Max.Y, p.Y), std::max(Max.Z, p.Z)};
    }
    Vec3 Middle() const { return (Min + Max) * 0.5f; }
};

struct Triangle {
    Vec3 A, B, C;
};

Vec3 At(const RecordedVertex& v) {
    return {v.X, v.Y, v.Z};
}

// The filled faces of a primitive as triangles; lines and points have none.
void AppendTriangles(const RecordedPrimitive& p, std::vector<Triangle>& out) {
    const auto& v = p.Vertices;
    const std::size_t n = v.size();
    switch (p.Kind) {
    case Prim::Triangles:
        for (std::size_t i = 0; i + 2 < n; i += 3) out.push_back({At(v[i]), At(v[i + 1]), At(v[i + 2])});
        break;
    case Prim::TriangleStrip:
        for (std::size_t i = 0; i + 2 < n; ++i) out.push_back({At(v[i]), At(v[i + 1]), At(v[i + 2])});
        break;
    case Prim::TriangleFan:
    case Prim::Polygon:
        for (std::size_t i = 1; i + 1 < n; ++i) out.push_back({At(v[0]), At(v[i]), At(v[i + 1])});
        break;
    case Prim::Quads:
        for (std::size_t i = 0; i + 3 < n; i += 4) {
            out.push_back({At(v[i]), At(v[i + 1]), At(v[i + 2])});
            out.push_back({At(v[i]), At(v[i + 2]), At(v[i + 3])});
        }
        break;
    default:
        break;
    }
}

// Whether the segment from a to b passes through the triangle (Moller-Trumbore), short of b.
bool SegmentHits(const Vec3& a, const Vec3& b, const Triangle& t) {
    const Vec3 d = b - a;
    const Vec3 e1 = t.B - t.A, e2 = t.C - t.A;
    const Vec3 p = Cross(d, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-9f) return false;
    const float inv = 1 / det;
    const Vec3 s = a - t.A;
    const float u = Dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    const Vec3 q = Cross(s, e1);
    const float w = Dot(d, q) * inv;
    if (w < 0 || u + w > 1) return false;
    const float along = Dot(e2, q) * inv;
    return along > 1e-4f && along < 0.98f; // a face at the point itself does not hide it
}

// Whether the segment from a to b crosses the box (the slab test).
bool SegmentCrosses(const Vec3& a, const Vec3& b, const Box3& box) {
    double lo = 0, hi = 1;
    for (int k = 0; k < 3; ++k) {
        const double d = b[k] - a[k];
        if (std::fabs(d) < 1e-9) {
            if (a[k] < box.Min[k] || a[k] > box.Max[k]) return false;
            continue;
        }
        double t0 = (box.Min[k] - a[k]) / d, t1 = (box.Max[k] - a[k]) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    return true;
}

// A prop that may stand between the camera and a target: its box and its faces.
struct Occluder {
    Box3 Box;
    std::vector<Triangle> Faces;
};

// The 3D drawing of the stage measured by prop: each prop's box and faces.
struct Measured {
    std::map<int, Box3> Props;  // by pick name (slot + 1)
    std::map<int, Box3> Labels; // the numbers above the targets
    std::map<int, std::vector<Triangle>> Faces;
};

Measured MeasureScene(const SceneRenderer& renderer, const Scene& scene, SceneCaches& caches) {
    const DetailKept kept(caches);
    RecordingGl gl;
    renderer.DrawScene(gl, scene, caches);
    Measured m;
    for (const RecordedPrimitive& p : gl.Primitives) {
        if (p.Name <= 0) continue;
        Box3& box = m.Props[p.Name];
        for (const RecordedVertex& v : p.Vertices) box.Grow(At(v));
        AppendTriangles(p, m.Faces[p.Name]);
    }
    // A target's number floats above it: keep it in the picture too.
    for (const RecordedText& t : gl.Texts) {
        if (t.Name <= 0) continue;
        const Vec3 o = t.Origin, x = t.XAxis, y = t.YAxis;
        Box3& box = m.Labels[t.Name];
        box.Grow(o);
        box.Grow(o + x * (0.7f * float(t.Text.size())) + y);
    }
    return m;
}

struct Camera {
    Vec3 Forward, Right, Up;
};

// The look direction of a fly camera at azimuth and elevation (from straight above), as
// RecomputeFlyEye places the eye, with gluLookAt's right and up.
Camera CameraFor(double azimuth, double elevation) {
    const double a = Radians(azimuth), e = Radians(elevation);
    const Vec3 towardsEye{float(std::cos(a) * std::sin(e)), float(std::cos(e)),
                          float(std::sin(a) * std::sin(e))};
    Camera c;
    c.Forward = towardsEye * -1.0f;
    c.Right = Normalised(Cross(c.Forward, {0, 1, 0}));
    c.Up = Cross(c.Right, c.Forward);
    return c;
}

struct Placement {
    Vec3 Target;
    double Distance = 0, Far = 0;
};

// The distance from the look-at point that puts every point inside the lens with the margin,
// the look-at point moved until the points sit in the middle of the picture.
Placement Place(const Camera& c, const std::vector<Vec3>& points, Vec3 target, double tanX, double tanY) {
    Placement best;
    for (int round = 0; round < 4; ++round) {
        double d = 0;
        for (const Vec3& p : points) {
            const Vec3 q = p - target;
            const double along = Dot(q, c.Forward);
            d = std::max({d, kOverviewMargin * std::fabs(Dot(q, c.Right)) / tanX - along,
                          kOverviewMargin * std::fabs(Dot(q, c.Up)) / tanY - along});
        }
        d = std::max(d, 3 * kRealNearPlane);
        double loX = 1e9, hiX = -1e9, loY = 1e9, hiY = -1e9, far = 0;
        for (const Vec3& p : points) {
            const Vec3 q = p - target;
            const double depth = d + Dot(q, c.Forward);
            far = std::max(far, depth);
            const double sx = Dot(q, c.Right) / (depth * tanX), sy = Dot(q, c.Up) / (depth * tanY);
            loX = std::min(loX, sx);
            hiX = std::max(hiX, sx);
            loY = std::min(loY, sy);
            hiY = std::max(hiY, sy);
        }
        best = {target, d, far};
        const double midX = 0.5 * (loX + hiX), midY = 0.5 * (loY + hiY);
        if (std::fabs(midX) < 0.01 && std::fabs(midY) < 0.01) break;
        target = target + c.Right * float(midX * tanX * d) + c.Up * float(midY * tanY * d);
    }
    return best;
}

std::vector<Vec3> Corners(const Box3& b) {
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? b.Max.X : b.Min.X, i & 2 ? b.Max.Y : b.Min.Y, i & 4 ? b.Max.Z : b.Min.Z});
    return corners;
}

} // namespace

PlanExtents PlanDrawingExtents(const SceneRenderer& renderer, const Scene& scene, SceneCaches& caches) {
    const DetailKept kept(caches);
    RecordingGl gl;
    renderer.DrawPlanObjects(gl, scene, caches);
    Box3 box;
    for (const RecordedPrimitive& p : gl.Primitives)
        for (const RecordedVertex& v : p.Vertices) box.Grow(At(v));
    if (box.Empty()) return {0, 0, kMinPlanSide, kMinPlanSide};
    return {box.Min.X, box.Min.Y, box.Max.X, box.Max.Y};
}

PlanFrame FitPlanFrame(const PlanExtents& e) {
    PlanExtents shown = e;
    // A line along one axis still gets a picture of some size.
    const auto widen = [](float& lo, float& hi) {
        if (hi - lo >= kMinPlanSide) return;
        const float mid = 0.5f * (lo + hi);
        lo = mid - 0.5f * kMinPlanSide;
        hi = mid + 0.5f * kMinPlanSide;
    };
    widen(shown.MinX, shown.MaxX);
    widen(shown.MinY, shown.MaxY);
    const float margin = std::max(kMinPlanMargin, kPlanMarginShare * std::max(shown.Width(), shown.Height()));
    shown = {shown.MinX - margin, shown.MinY - margin, shown.MaxX + margin, shown.MaxY + margin};
    PlanFrame f;
    f.Shown = shown;
    f.CentreX = 0.5f * (shown.MinX + shown.MaxX);
    f.CentreY = 0.5f * (shown.MinY + shown.MaxY);
    // The plan lens sees half its height at tan(half the field of view) times the camera height.
    f.Height = float(0.5 * shown.Height() / std::tan(Radians(kPlanFovY / 2)));
    f.Aspect = double(shown.Width()) / shown.Height();
    return f;
}

PixelSize FitPictureSize(double aspect, int maxWidth, int maxHeight) {
    maxWidth = std::max(1, maxWidth);
    maxHeight = std::max(1, maxHeight);
    if (!(aspect > 0)) return {maxWidth, maxHeight};
    if (maxWidth <= maxHeight * aspect)
        return {maxWidth, std::clamp(int(std::lround(maxWidth / aspect)), 1, maxHeight)};
    return {std::clamp(int(std::lround(maxHeight * aspect)), 1, maxWidth), maxHeight};
}

bool IsTargetType(const PropType& type) {
    return type.Scored || type.Category == "Paper Targets" || type.Category == "Steel Targets";
}

OverviewFit FitOverviewCamera(const SceneRenderer& renderer, const Scene& scene, SceneCaches& caches,
                              double aspect, double viewDepth) {
    const Stage& stage = scene.Match.Current();
    const Measured m = MeasureScene(renderer, scene, caches);

    std::vector<Vec3> points;
    std::vector<Box3> targets;
    // Targets and no-shoots in front of each other are the stage's design: only the other props hide.
    std::vector<Occluder> occluders;
    for (const auto& [name, box] : m.Props) {
        if (box.Empty() || name > kPropSlots) continue;
        const Prop& p = stage.Props[name - 1];
        for (const Vec3& c : Corners(box)) points.push_back(c);
        const bool target = p.InUse && p.TypeIndex >= 0 && p.TypeIndex < kTypeSlots &&
                            IsTargetType(renderer.Catalogue().Types[p.TypeIndex]);
        if (target) {
            targets.push_back(box);
        } else if (const auto faces = m.Faces.find(name); faces != m.Faces.end() && !faces->second.empty()) {
            occluders.push_back({box, faces->second});
        }
    }
    for (const auto& [name, box] : m.Labels)
        for (const Vec3& c : Corners(box)) points.push_back(c);
    Box3 all;
    for (const Vec3& p : points) all.Grow(p);
    if (all.Empty() && stage.RangeIndex >= 0 && stage.RangeIndex < kRangeSlots) {
        const Range& r = scene.Ranges.Main[stage.RangeIndex];
        for (const Vec3& c : {Vec3{0, 0, 0}, Vec3{r.FrontWidth, 0, 0}, Vec3{r.BackLeftX, 0, -r.BackLeftY},
                              Vec3{r.BackLeftX + r.BackWidth, 0, -r.BackRightY}})
            points.push_back(c);
    }
    if (points.empty()) points = {{0, 0, 0}, {kMinPlanSide, 0, -kMinPlanSide}};
    for (const Vec3& p : points) all.Grow(p);

    const double tanY = std::tan(Radians(kRealFovY / 2)), tanX = tanY * std::max(aspect, 0.05);
    // From behind the start looking downrange, lowest first; then turned a little to either side.
    static constexpr double kElevations[] = {60, 55, 50, 45, 40, 35, 30, 25};
    static constexpr double kAzimuths[] = {90, 75, 105, 60, 120};
    OverviewFit best{stage.View, viewDepth, std::numeric_limits<int>::max()};
    for (const double elevation : kElevations) {
        for (const double azimuth : kAzimuths) {
            const Camera c = CameraFor(azimuth, elevation);
            const Placement at = Place(c, points, all.Middle(), tanX, tanY);
            const Vec3 eye = at.Target - c.Forward * float(at.Distance);
            const auto hides = [&eye](const Occluder& o, const Vec3& point) {
                return SegmentCrosses(eye, point, o.Box) &&
                       std::any_of(o.Faces.begin(), o.Faces.end(),
                                   [&](const Triangle& t) { return SegmentHits(eye, point, t); });
            };
            int hidden = 0;
            // A camera that cannot beat the best so far is left as soon as that is plain.
            for (std::size_t i = 0; i < targets.size() && hidden < best.HiddenTargets; ++i) {
                // The middle and four points around it: a target that only peeps over a wall is hidden.
                const Box3& box = targets[i];
                const Vec3 mid = box.Middle(), half = (box.Max - box.Min) * 0.3f;
                const float across = std::max(half.X, half.Z);
                bool blocked = false;
                for (const Vec3& point : {mid, mid + Vec3{0, half.Y, 0}, mid - Vec3{0, half.Y, 0},
                                          mid + c.Right * across, mid - c.Right * across})
                    blocked = blocked || std::any_of(occluders.begin(), occluders.end(),
                                                     [&](const Occluder& o) { return hides(o, point); });
                hidden += blocked ? 1 : 0;
            }
            if (hidden < best.HiddenTargets) {
                ViewPoint v = stage.View;
                v.WalkMode = 0;
                v.FlyAzimuth = float(azimuth);
                v.FlyElevation = float(elevation);
                v.FlyDistance = float(at.Distance);
                v.FlyTarget = at.Target;
                RecomputeFlyEye(v);
                best = {v, std::max(viewDepth, kFarSlack * at.Far), hidden};
            }
            if (best.HiddenTargets == 0) return best;
        }
    }
    return best;
}

} // namespace mervanto
