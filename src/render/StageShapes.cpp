// A Gl backend that keeps only what the checks need of a drawing: surfaces as triangles by role,
// plan lines as segments, with the modelview stack applied; nothing of colour, light or text. It
// is a lean relative of RecordingGl because a full match draws about a million vertices here.
#include "render/StageShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mervanto {

namespace {

class ShapeRecorder final : public Gl {
public:
    // Column-major as OpenGL's; the flag spares the many routines that place vertices themselves.
    struct Matrix {
        std::array<double, 16> M = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::array<float, 12> F{}; // its first three rows, as vertices are placed with
        bool Identity = true;
    };

    ShapeRecorder(bool plan, ShapeRole role, std::vector<ShapeTriangle>& scoring,
                  std::vector<ShapeTriangle>& blocking, std::vector<PlanSegment>& lines,
                  std::vector<Matrix>& stack, std::vector<Vec3>& points)
        : plan_(plan), role_(role), scoring_(scoring), blocking_(blocking), lines_(lines), stack_(stack),
          points_(points) {
        stack_.assign(1, {});
    }

    // Keeps only a box round the blocking surfaces, in place of the surfaces (each primitive's own
    // box taken into the stage, so it may be a little larger); false when there were none.
    void BoundsOnly() { boundsOnly_ = true; }
    bool Bounds(Vec3& low, Vec3& high) const {
        low = low_;
        high = high_;
        return any_;
    }

    void Begin(Prim kind) override {
        kind_ = kind;
        points_.clear();
        open_ = true;
        // Only what the checks read: surfaces of a role that counts in 3D, lines on the plan.
        const bool lines = kind == Prim::Lines || kind == Prim::LineStrip || kind == Prim::LineLoop;
        const bool surface = !lines && kind != Prim::Points;
        keep_ = plan_         ? lines
                : boundsOnly_ ? surface && role_ == ShapeRole::Blocking
                              : surface && (role_ == ShapeRole::Scoring || role_ == ShapeRole::Blocking);
    }
    void End() override;
    void Vertex3f(float x, float y, float z) override;
    void Normal3f(float, float, float) override {}
    void Color3ub(std::uint8_t, std::uint8_t, std::uint8_t) override {}
    void Color3f(float, float, float) override {}
    void InitNames() override {}
    void PushName(int) override {}
    void LoadName(int) override {}
    void FrontFace(Winding) override {}
    void PolygonMode(PolyMode) override {}
    void LineStipple(int, std::uint16_t) override {}
    void Enable(Cap) override {}
    void Disable(Cap) override {}
    void PushMatrix() override { stack_.push_back(stack_.back()); }
    void PopMatrix() override {
        if (stack_.size() > 1) stack_.pop_back();
    }
    void LoadIdentity() override { stack_.back() = {}; }
    void Translatef(float x, float y, float z) override;
    void Rotatef(float degrees, float x, float y, float z) override;
    void Scalef(float x, float y, float z) override;
    void ListBase(unsigned) override {}
    void CallLists(std::string_view) override {}
    void CallList(unsigned) override {}
    void NewList(unsigned) override {}
    void EndList() override {}
    void Role(ShapeRole role) override { role_ = role; }

private:
    void Multiply(const std::array<double, 16>& m);
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c);
    void Segment(const Vec3& a, const Vec3& b);
    void GrowBounds();

    bool plan_;
    ShapeRole role_;
    std::vector<ShapeTriangle>& scoring_;
    std::vector<ShapeTriangle>& blocking_;
    std::vector<PlanSegment>& lines_;
    std::vector<Matrix>& stack_;
    std::vector<Vec3>& points_;
    Prim kind_ = Prim::Points;
    bool open_ = false;
    bool keep_ = false; // the open primitive is one the checks read
    bool boundsOnly_ = false;
    Vec3 low_{}, high_{};
    bool any_ = false;
    Vec3 localLow_{}, localHigh_{}; // of the open primitive, in the drawing's frame
    bool localAny_ = false;
};

void ShapeRecorder::Multiply(const std::array<double, 16>& m) {
    Matrix& top = stack_.back();
    std::array<double, 16> r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += top.M[k * 4 + row] * m[col * 4 + k];
            r[col * 4 + row] = s;
        }
    top.M = r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            top.F[std::size_t(col * 3 + row)] = float(r[std::size_t(col * 4 + row)]);
    top.Identity = false;
}

void ShapeRecorder::Translatef(float x, float y, float z) {
    Multiply({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

void ShapeRecorder::Scalef(float x, float y, float z) {
    Multiply({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1});
}

void ShapeRecorder::Rotatef(float degrees, float x, float y, float z) {
    const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (len == 0) return;
    const double a = x / len, b = y / len, c = z / len, t = Radians<double>(degrees);
    const double co = std::cos(t), si = std::sin(t), k = 1 - co;
    Multiply({a * a * k + co, b * a * k + c * si, a * c * k - b * si, 0, a * b * k - c * si, b * b * k + co,
              b * c * k + a * si, 0, a * c * k + b * si, b * c * k - a * si, c * c * k + co, 0, 0, 0, 0, 1});
}

void ShapeRecorder::Vertex3f(float x, float y, float z) {
    if (!keep_) return;
    if (boundsOnly_) {
        // The primitive's box in its own frame; End takes its corners into the stage's.
        if (!localAny_) localLow_ = localHigh_ = {x, y, z};
        localAny_ = true;
        localLow_ = {std::min(localLow_.X, x), std::min(localLow_.Y, y), std::min(localLow_.Z, z)};
        localHigh_ = {std::max(localHigh_.X, x), std::max(localHigh_.Y, y), std::max(localHigh_.Z, z)};
        return;
    }
    Vec3 p{x, y, z};
    if (const Matrix& m = stack_.back(); !m.Identity) {
        const auto& a = m.F;
        p = {a[0] * x + a[3] * y + a[6] * z + a[9], a[1] * x + a[4] * y + a[7] * z + a[10],
             a[2] * x + a[5] * y + a[8] * z + a[11]};
    }
    // The drawing's frame to the stage's: in 3D depth is -z; on the plan y is the depth.
    points_.push_back(plan_ ? Vec3{p.X, 0, p.Y} : Vec3{p.X, p.Y, -p.Z});
}

void ShapeRecorder::GrowBounds() {
    if (!localAny_) return;
    localAny_ = false;
    auto grow = [this](const Vec3& p) {
        const Vec3 at{p.X, p.Y, -p.Z}; // depth is -z
        if (!any_) low_ = high_ = at;
        any_ = true;
        low_ = {std::min(low_.X, at.X), std::min(low_.Y, at.Y), std::min(low_.Z, at.Z)};
        high_ = {std::max(high_.X, at.X), std::max(high_.Y, at.Y), std::max(high_.Z, at.Z)};
    };
    const Matrix& m = stack_.back();
    if (m.Identity) {
        grow(localLow_);
        grow(localHigh_);
        return;
    }
    // A turned frame: its box's eight corners, which hold every vertex.
    const auto& a = m.F;
    for (int corner = 0; corner < 8; ++corner) {
        const float x = corner & 1 ? localHigh_.X : localLow_.X, y = corner & 2 ? localHigh_.Y : localLow_.Y,
                    z = corner & 4 ? localHigh_.Z : localLow_.Z;
        grow({a[0] * x + a[3] * y + a[6] * z + a[9], a[1] * x + a[4] * y + a[7] * z + a[10],
              a[2] * x + a[5] * y + a[8] * z + a[11]});
    }
}

void ShapeRecorder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    (role_ == ShapeRole::Scoring ? scoring_ : blocking_).push_back({a, b, c});
}

void ShapeRecorder::Segment(const Vec3& a, const Vec3& b) {
    if (plan_) lines_.push_back({a.X, a.Z, b.X, b.Z});
}

void ShapeRecorder::End() {
    if (!open_) return;
    open_ = false;
    if (!keep_) return;
    if (boundsOnly_) return GrowBounds();
    const std::vector<Vec3>& v = points_;
    const std::size_t n = v.size();
    switch (kind_) {
    case Prim::Points:
        break;
    case Prim::Lines:
        for (std::size_t i = 0; i + 1 < n; i += 2) Segment(v[i], v[i + 1]);
        break;
    case Prim::LineStrip:
    case Prim::LineLoop:
        for (std::size_t i = 0; i + 1 < n; ++i) Segment(v[i], v[i + 1]);
        if (kind_ == Prim::LineLoop && n > 2) Segment(v[n - 1], v[0]);
        break;
    case Prim::Triangles:
        for (std::size_t i = 0; i + 2 < n; i += 3) Triangle(v[i], v[i + 1], v[i + 2]);
        break;
    case Prim::TriangleStrip:
        for (std::size_t i = 0; i + 2 < n; ++i) Triangle(v[i], v[i + 1], v[i + 2]);
        break;
    case Prim::TriangleFan:
    case Prim::Polygon: // the routines' polygons are convex
        for (std::size_t i = 1; i + 1 < n; ++i) Triangle(v[0], v[i], v[i + 1]);
        break;
    case Prim::Quads:
        for (std::size_t i = 0; i + 3 < n; i += 4) {
            Triangle(v[i], v[i + 1], v[i + 2]);
            Triangle(v[i], v[i + 2], v[i + 3]);
        }
        break;
    }
}

// A segment a + t d, 0 <= t <= 1, with what every box test along it needs.
struct Ray {
    Vec3 A, B, D;
    Vec3 Inv;
    float Grace; // a millimetre of its length, at either end
    explicit Ray(const Vec3& a, const Vec3& b)
        : A(a), B(b), D(b - a), Grace(0.1f / std::max(Length(D), 0.1f)) {
        // Along a slab, a large finite factor in place of infinity keeps the products off NaN.
        for (int k = 0; k < 3; ++k) Inv[k] = D[k] != 0 ? 1 / D[k] : 1e30f;
    }
};

// Whether the segment meets the box (slabs); a segment along a slab's face counts as meeting it.
bool SegmentMeetsBox(const Ray& r, const Vec3& low, const Vec3& high) {
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        const float ta = (low[k] - r.A[k]) * r.Inv[k], tb = (high[k] - r.A[k]) * r.Inv[k];
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
    }
    return t0 <= t1;
}

// A sight line meets a triangle strictly between its ends (a millimetre's grace at each end, so
// the face aimed at and the eye never stop it); the triangle's edges count as inside.
bool SegmentMeetsTriangle(const Ray& r, const ShapeTriangle& t) {
    const Vec3 &a = r.A, &d = r.D, e1 = t.B - t.A, e2 = t.C - t.A;
    const Vec3 p = Cross(d, e2);
    float det = Dot(e1, p);
    if (det == 0) return false; // along the face: it grazes, it does not pass through
    // The barycentric tests scaled by the determinant, turned positive, so nothing is divided.
    const float sign = det > 0 ? 1.0f : -1.0f;
    det *= sign;
    const Vec3 s = a - t.A;
    const float u = Dot(s, p) * sign;
    if (u < 0 || u > det) return false;
    const Vec3 q = Cross(s, e1);
    const float v = Dot(d, q) * sign;
    if (v < 0 || u + v > det) return false;
    const float along = Dot(e2, q) * sign;
    return along > r.Grace * det && along < (1 - r.Grace) * det;
}

} // namespace

// The recorder's stacks, kept from prop to prop so that they keep their room.
struct ShapeRecorderRoom {
    std::vector<ShapeRecorder::Matrix> Stack;
    std::vector<Vec3> Points;
};

namespace {

// What a shape is drawn from: the scene, the caches the drawing may use, the stage slot.
struct ShapeSource {
    const mervanto::Scene& Scene;
    const PropCatalogue& Catalogue;
    SceneCaches& Caches;
    int Stage = 0;
};

// One draw of a prop: its 3D surfaces sorted by the role in force when each was drawn, or its plan
// lines, appended to the lists.
void Record(const ShapeSource& source, DrawRoutine draw, int slot, bool plan, ShapeRole role,
            std::vector<ShapeTriangle>& scoring, std::vector<ShapeTriangle>& blocking,
            std::vector<PlanSegment>& lines, ShapeRecorderRoom& room) {
    ShapeRecorder recorder(plan, role, scoring, blocking, lines, room.Stack, room.Points);
    RenderContext ctx{recorder, source.Scene, source.Catalogue, source.Caches, source.Stage, true};
    draw(ctx, slot, plan);
}

} // namespace

StageShapes::StageShapes() : room_(std::make_unique<ShapeRecorderRoom>()) {}
StageShapes::~StageShapes() = default;

std::span<const ShapeTriangle> StageShapes::Scoring(int slot) const {
    const PropShape& s = props_[std::size_t(slot)];
    return {scoring_.data() + s.FirstScoring, std::size_t(s.ScoringCount)};
}
std::span<const ShapeTriangle> StageShapes::Blocking(int slot) const {
    DrawWhole(slot);
    const PropShape& s = props_[std::size_t(slot)];
    return {blocking_.data() + s.FirstBlocking, std::size_t(s.BlockingCount)};
}
std::span<const PlanSegment> StageShapes::Lines(int slot) const {
    const PropShape& s = props_[std::size_t(slot)];
    return {lines_.data() + s.FirstLine, std::size_t(s.LineCount)};
}

void StageShapes::DrawWhole(int slot) const {
    Blocker& b = blockers_[std::size_t(slot)];
    PropShape& shape = props_[std::size_t(slot)];
    if (b.Whole || shape.Role != ShapeRole::Blocking) return;
    b.Whole = true;
    const Prop& p = scene_->Match.Stages[stage_].Props[slot];
    const ShapeSource source{*scene_, *catalogue_, *caches_, stage_};
    std::vector<PlanSegment> noLines;
    shape.FirstBlocking = int(blocking_.size());
    Record(source, (*routines_)[p.TypeIndex], slot, false, shape.Role, scoring_, blocking_, noLines, *room_);
    shape.BlockingCount = int(blocking_.size()) - shape.FirstBlocking;
    Chunks(slot);
}

// Boxes round runs of triangles as drawn, which lie together, so a line that passes near a car
// tests a few of its triangles.
void StageShapes::Chunks(int slot) const {
    const PropShape& shape = props_[std::size_t(slot)];
    Blocker& b = blockers_[std::size_t(slot)];
    b.FirstChunk = int(chunks_.size());
    for (int first = shape.FirstBlocking, end = first + shape.BlockingCount; first < end; first += kChunk) {
        Chunk c;
        c.First = first;
        c.Count = std::min(kChunk, end - first);
        Vec3 lo = blocking_[std::size_t(first)].A, hi = lo;
        for (int t = first; t < first + c.Count; ++t) {
            const ShapeTriangle& f = blocking_[std::size_t(t)];
            lo.X = std::min({lo.X, f.A.X, f.B.X, f.C.X});
            lo.Y = std::min({lo.Y, f.A.Y, f.B.Y, f.C.Y});
            lo.Z = std::min({lo.Z, f.A.Z, f.B.Z, f.C.Z});
            hi.X = std::max({hi.X, f.A.X, f.B.X, f.C.X});
            hi.Y = std::max({hi.Y, f.A.Y, f.B.Y, f.C.Y});
            hi.Z = std::max({hi.Z, f.A.Z, f.B.Z, f.C.Z});
        }
        c.Low = lo;
        c.High = hi;
        chunks_.push_back(c);
    }
    b.ChunkCount = int(chunks_.size()) - b.FirstChunk;
}

void StageShapes::Build(const Scene& scene, const PropCatalogue& catalogue, const DrawTable& routines,
                        const ShapeTable& roles, SceneCaches& scratch, int stage) {
    scene_ = &scene;
    catalogue_ = &catalogue;
    routines_ = &routines;
    caches_ = &scratch;
    stage_ = stage;
    props_.assign(kPropSlots, {});
    blockers_.assign(kPropSlots, {});
    scoring_.clear();
    blocking_.clear();
    lines_.clear();
    chunks_.clear();
    query_ = 0;
    const Stage& st = scene.Match.Stages[stage];
    const ShapeSource source{scene, catalogue, scratch, stage};
    std::vector<int> filed;
    for (int slot = 0; slot < st.PropScanEnd(); ++slot) {
        const Prop& p = st.Props[slot];
        if (!p.InUse || p.TypeIndex < 0 || p.TypeIndex >= kTypeSlots || !routines[p.TypeIndex]) continue;
        PropShape& shape = props_[std::size_t(slot)];
        Blocker& b = blockers_[std::size_t(slot)];
        shape.Role = roles[p.TypeIndex];
        shape.FirstScoring = int(scoring_.size());
        shape.FirstBlocking = int(blocking_.size());
        shape.FirstLine = int(lines_.size());
        const bool onPlan = shape.Role == ShapeRole::ShootingBox || shape.Role == ShapeRole::AreaBoundary;
        bool any = false;
        if (shape.Role == ShapeRole::Blocking) {
            ShapeRecorder recorder(false, shape.Role, scoring_, blocking_, lines_, room_->Stack,
                                   room_->Points);
            recorder.BoundsOnly();
            RenderContext ctx{recorder, scene, catalogue, scratch, stage, true};
            routines[p.TypeIndex](ctx, slot, false);
            any = recorder.Bounds(b.Low, b.High);
        } else if (onPlan || shape.Role == ShapeRole::Scoring) {
            Record(source, routines[p.TypeIndex], slot, onPlan, shape.Role, scoring_, blocking_, lines_,
                   *room_);
            shape.ScoringCount = int(scoring_.size()) - shape.FirstScoring;
            shape.BlockingCount = int(blocking_.size()) - shape.FirstBlocking;
            shape.LineCount = int(lines_.size()) - shape.FirstLine;
            b.Whole = true;
            Chunks(slot);
            any = b.ChunkCount > 0;
            for (int c = b.FirstChunk; c < b.FirstChunk + b.ChunkCount; ++c) {
                const Chunk& k = chunks_[std::size_t(c)];
                b.Low = c == b.FirstChunk ? k.Low
                                          : Vec3{std::min(b.Low.X, k.Low.X), std::min(b.Low.Y, k.Low.Y),
                                                 std::min(b.Low.Z, k.Low.Z)};
                b.High = c == b.FirstChunk ? k.High
                                           : Vec3{std::max(b.High.X, k.High.X), std::max(b.High.Y, k.High.Y),
                                                  std::max(b.High.Z, k.High.Z)};
            }
        }
        if (any) filed.push_back(slot);
    }

    // About one prop to a cell over the plan they cover.
    nx_ = nz_ = 0;
    cellStart_.clear();
    cellProps_.clear();
    if (filed.empty()) return;
    x0_ = z0_ = INFINITY;
    float x1 = -INFINITY, z1 = -INFINITY;
    for (int slot : filed) {
        const Blocker& b = blockers_[std::size_t(slot)];
        x0_ = std::min(x0_, b.Low.X);
        z0_ = std::min(z0_, b.Low.Z);
        x1 = std::max(x1, b.High.X);
        z1 = std::max(z1, b.High.Z);
    }
    const float width = std::max(x1 - x0_, 1.0f), depth = std::max(z1 - z0_, 1.0f);
    cell_ = std::max(std::sqrt(width * depth / float(filed.size())), 10.0f);
    nx_ = std::clamp(int(std::ceil(width / cell_)), 1, 512);
    nz_ = std::clamp(int(std::ceil(depth / cell_)), 1, 512);
    auto cellRange = [&](const Blocker& b, int& i0, int& i1, int& k0, int& k1) {
        i0 = std::clamp(int((b.Low.X - x0_) / cell_), 0, nx_ - 1);
        i1 = std::clamp(int((b.High.X - x0_) / cell_), 0, nx_ - 1);
        k0 = std::clamp(int((b.Low.Z - z0_) / cell_), 0, nz_ - 1);
        k1 = std::clamp(int((b.High.Z - z0_) / cell_), 0, nz_ - 1);
    };
    cellStart_.assign(std::size_t(nx_ * nz_ + 1), 0);
    for (int slot : filed) {
        int i0, i1, k0, k1;
        cellRange(blockers_[std::size_t(slot)], i0, i1, k0, k1);
        for (int k = k0; k <= k1; ++k)
            for (int i = i0; i <= i1; ++i) ++cellStart_[std::size_t(k * nx_ + i + 1)];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellProps_.resize(std::size_t(cellStart_.back()));
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int slot : filed) {
        int i0, i1, k0, k1;
        cellRange(blockers_[std::size_t(slot)], i0, i1, k0, k1);
        for (int k = k0; k <= k1; ++k)
            for (int i = i0; i <= i1; ++i) cellProps_[std::size_t(fill[std::size_t(k * nx_ + i)]++)] = slot;
    }
}

bool StageShapes::Blocked(const Vec3& from, const Vec3& to, int except) const {
    return BlockedBy(from, to, except) >= 0;
}

bool StageShapes::PropBlocks(int slot, const void* segment) const {
    const Ray& ray = *static_cast<const Ray*>(segment);
    Blocker& b = blockers_[std::size_t(slot)];
    if (!SegmentMeetsBox(ray, b.Low, b.High)) return false;
    DrawWhole(slot);
    for (int c = b.FirstChunk; c < b.FirstChunk + b.ChunkCount; ++c) {
        const Chunk& chunk = chunks_[std::size_t(c)];
        if (!SegmentMeetsBox(ray, chunk.Low, chunk.High)) continue;
        for (int t = chunk.First; t < chunk.First + chunk.Count; ++t)
            if (SegmentMeetsTriangle(ray, blocking_[std::size_t(t)])) return true;
    }
    return false;
}

int StageShapes::BlockedBy(const Vec3& from, const Vec3& to, int except, int first) const {
    if (nx_ == 0) return -1;
    const Ray ray(from, to);
    // Lines to one target from one eye are mostly stopped by the same prop: ask it first.
    if (first >= 0 && first < kPropSlots && first != except &&
        props_[std::size_t(first)].Role != ShapeRole::Unset && PropBlocks(first, &ray))
        return first;
    if (++query_ == 0) { // wrapped: start the marks afresh
        for (Blocker& b : blockers_) b.Query = 0;
        query_ = 1;
    }
    // The plan segment in cell units, clipped to the grid.
    const float ax = (from.X - x0_) / cell_, az = (from.Z - z0_) / cell_;
    const float dx = (to.X - from.X) / cell_, dz = (to.Z - from.Z) / cell_;
    float t0 = 0, t1 = 1;
    for (const auto& [start, d, size] : {std::array{ax, dx, float(nx_)}, std::array{az, dz, float(nz_)}}) {
        if (d == 0) {
            if (start < 0 || start > size) return -1;
            continue;
        }
        float ta = (0 - start) / d, tb = (size - start) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return -1;
    }
    // Cell by cell from the eye's end, so the first face in the way ends the walk.
    int i = std::clamp(int(ax + t0 * dx), 0, nx_ - 1), k = std::clamp(int(az + t0 * dz), 0, nz_ - 1);
    const int iEnd = std::clamp(int(ax + t1 * dx), 0, nx_ - 1),
              kEnd = std::clamp(int(az + t1 * dz), 0, nz_ - 1);
    const int stepI = dx > 0 ? 1 : -1, stepK = dz > 0 ? 1 : -1;
    auto firstCrossing = [&](float start, float d, int cell, int step) {
        if (d == 0) return INFINITY;
        const float edge = float(step > 0 ? cell + 1 : cell);
        return (edge - start) / d;
    };
    float nextI = firstCrossing(ax, dx, i, stepI), nextK = firstCrossing(az, dz, k, stepK);
    const float deltaI = dx != 0 ? std::fabs(1 / dx) : INFINITY,
                deltaK = dz != 0 ? std::fabs(1 / dz) : INFINITY;
    for (int guard = nx_ + nz_ + 2; guard > 0; --guard) {
        const std::size_t cell = std::size_t(k * nx_ + i);
        for (int at = cellStart_[cell]; at < cellStart_[cell + 1]; ++at) {
            const int slot = cellProps_[std::size_t(at)];
            Blocker& b = blockers_[std::size_t(slot)];
            if (slot == except || b.Query == query_) continue;
            b.Query = query_;
            if (PropBlocks(slot, &ray)) return slot;
        }
        if (i == iEnd && k == kEnd) break;
        if (nextI < nextK) {
            if (nextI > t1) break;
            i += stepI;
            nextI += deltaI;
        } else {
            if (nextK > t1) break;
            k += stepK;
            nextK += deltaK;
        }
        if (i < 0 || i >= nx_ || k < 0 || k >= nz_) break;
    }
    return -1;
}

} // namespace mervanto
