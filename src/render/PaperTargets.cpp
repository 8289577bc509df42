// Draw routines of the paper targets: classic and metric faces with their no-shoot bars, the
// hard-covered forms, and the swinging and turning mechanisms, in 3D and on the plan.
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mervanto {

namespace {

// Draws one prop slot at a time, either as a flat plan symbol or as a 3D face built from the
// constant point tables below. Thin wrappers with one common signature fix the variant flags and
// pass control to the shared drawing functions, and the table at the end pairs a name and a role
// with each wrapper. Faces reach the room either through the matrix stack or through FacePlacer,
// which turns the points itself. Colour, shape role, culling and polygon mode are current state
// rather than arguments, so they have to be set before the shape they belong to. The 3D paths end
// by putting the polygon mode back to fill.
struct P2 {
    // U runs along the face and Y runs up, both measured from the face's local origin, which the
    // draw routines place below the prop's Y.
    float U, Y;
};

constexpr int kTargetR = 214, kTargetG = 163, kTargetB = 69;

// Upper-right quarter of the classic face, cut so that the no-shoot bar is its own piece.
constexpr P2 kClassicFan1[] = {{1.9111f, 0}, {22.5f, 0}, {22.5f, 9.5f}, {15.9556f, 17.7896f}};
// The two fans share their long edges with the bar, so a quarter has no gap or overlap. The bar's
// outer corners lie on the slanted edge: at U 15.9556 that edge is at 9.5 + 6.5444 * 19 / 15 =
// 17.7896.
constexpr P2 kClassicFan2[] = {{0, 2.4207f}, {14.0444f, 20.2104f}, {7.5f, 28.5f}, {0, 28.5f}};
// Three separate triangles rather than a fan, so these points are emitted as they stand. The last
// triangle fills the middle, where the mirrored quarters meet.
constexpr P2 kClassicBar[] = {{1.9111f, 0},
                              {15.9556f, 17.7896f},
                              {14.0444f, 20.2104f},
                              {14.0444f, 20.2104f},
                              {0, 2.4207f},
                              {1.9111f, 0},
                              {0, 0},
                              {0, 2.4207f},
                              {1.9111f, 0}};
// Each corner lies 0.5 outside the matching corner of the face in both directions, so the black
// line frames the card.
constexpr P2 kClassicBorder[] = {{-23, 10}, {-8, 29}, {8, 29},   {23, 10},
                                 {23, -10}, {8, -29}, {-8, -29}, {-23, -10}};
constexpr P2 kClassicInner[] = {{-2.5f, -6.5f}, {-7.5f, 1},   {-7.5f, 9.5f}, {-2.5f, 26},
                                {2.5f, 26},     {7.5f, 9.5f}, {7.5f, 1},     {2.5f, -6.5f}};
constexpr P2 kClassicOutline[] = {{-22.5f, 9.5f}, {-7.5f, 28.5f}, {7.5f, 28.5f},   {22.5f, 9.5f},
                                  {22.5f, -9.5f}, {7.5f, -28.5f}, {-7.5f, -28.5f}, {-22.5f, -9.5f}};

// Right half of the metric face without its bars; the left half mirrors it.
constexpr P2 kMetricHead[] = {{0, 34}, {7.5f, 34}, {7.5f, 19}, {0, -6.0415f}};
constexpr P2 kMetricShoulder[] = {{7.5f, 19}, {17.5f, 19}, {18.5745f, 17.9255f}, {0, -6.0415f}};
constexpr P2 kMetricSide[] = {
    {21.4255f, 15.0745f}, {22.5f, 14}, {22.5f, -26}, {19.7423f, -31.5154f}, {2.5303f, -9.3065f}};
constexpr P2 kMetricFoot[] = {{0, -12.5714f}, {17.7577f, -35.4846f}, {15, -41}, {0, -41}};
// The metric bars run the whole way across, so they are drawn once and not mirrored. They overlap
// at the crossing, which does no harm because both have the same colour and depth. The half-face
// pieces leave this area open, so the bars are needed on a plain target too.
constexpr P2 kMetricBar1[] = {
    {18.5745f, 17.9255f}, {21.4255f, 15.0745f}, {-17.7577f, -35.4846f}, {-19.7423f, -31.5154f}};
constexpr P2 kMetricBar2[] = {
    {-18.5745f, 17.9255f}, {-21.4255f, 15.0745f}, {17.7577f, -35.4846f}, {19.7423f, -31.5154f}};
// The eight corners run clockwise, as in kClassicOutline, because SplitOutline walks both tables
// the same way. The head is left out and drawn separately, which keeps this outline convex.
constexpr P2 kMetricBody[] = {{17.5f, 19}, {22.5f, 14},   {22.5f, -26}, {15, -41},
                              {-15, -41},  {-22.5f, -26}, {-22.5f, 14}, {-17.5f, 19}};
constexpr P2 kMetricHeadRect[] = {{-7.5f, 19}, {-7.5f, 34}, {7.5f, 34}, {7.5f, 19}};
constexpr P2 kMetricInner1[] = {{-7.5f, -14}, {-7.5f, 14}, {7.5f, 14}, {7.5f, -14}};
constexpr P2 kMetricInner2[] = {{-5, 26.5f}, {-5, 31.5f}, {5, 31.5f}, {5, 26.5f}};

// Takes the length from the array type, so a table can grow or shrink without a count to update.
// It does not accept a plain pointer.
template <std::size_t N> constexpr int Count(const P2 (&)[N]) {
    return int(N);
}

// A convex piece as triangles into an open GL_TRIANGLES batch.
template <class Emit> void FanAsTriangles(const P2* pts, int n, Emit emit) {
    // Gives n - 2 triangles, all sharing the first point: the five points of kMetricSide become
    // 0-1-2, 0-2-3 and 0-3-4. Fewer than three points emit nothing.
    for (int i = 1; i + 1 < n; ++i) {
        emit(pts[0]);
        emit(pts[i]);
        emit(pts[i + 1]);
    }
}

void FaceNormalFor(RenderContext& ctx, float r) {
    // The half turn makes this (-sin r, 0, cos r), square to the face's own direction. At r = 0 it
    // is (0, 0, 1), at r = 90 it is (-1, 0, 0).
    if (ctx.Lighting()) ctx.Gl.Normal3f(std::sin(Radians(r + 180)), 0, -std::cos(Radians(r + 180)));
}

void SetColour(Gl& gl, Rgb8 c) {
    gl.Color3ub(std::uint8_t(c.R), std::uint8_t(c.G), std::uint8_t(c.B));
}

// The loop closes itself, so the tables do not repeat their first point. The callback has to emit
// exactly one vertex for each point.
void DrawLoop(Gl& gl, const P2* pts, int n, auto place) {
    gl.Begin(Prim::LineLoop);
    for (int i = 0; i < n; ++i) place(pts[i]);
    gl.End();
}

// The plan symbol every face target shares: a line 45 long along the face, and the height tag.
void DrawFacePlan(RenderContext& ctx, int slot, bool noShoot) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    // The name must be loaded before Begin, since OpenGL rejects a name change inside a primitive.
    gl.LoadName(p.Number);
    SetPropColour(ctx, slot, kTargetR, kTargetG, kTargetB);
    const Turn t(p.R);
    gl.Begin(Prim::Lines);
    // The plan uses Z as it is while the 3D view uses -Z, so the sine term has the opposite sign
    // here from the one in FacePlacer. Both views then show the same turn.
    gl.Vertex2f(p.X + 22.5f * t.C, p.Z - 22.5f * t.S);
    gl.Vertex2f(p.X - 22.5f * t.C, p.Z + 22.5f * t.S);
    gl.End();
    DrawHeightTag(ctx, slot, noShoot);
}

// Called after the face is drawn because the face and its border change the current colour, often
// to black, and the label needs its own.
void LabelColour(RenderContext& ctx, int slot) {
    if (ctx.RealPrint())
        SetPropColour(ctx, slot, 0, 0, 0);
    else
        SetPropColour(ctx, slot, kTargetR, kTargetG, kTargetB);
}

void DrawClassic(RenderContext& ctx, int slot, bool plan, bool noShoot) {
    if (plan) return DrawFacePlan(ctx, slot, noShoot);
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    BeginTargetFace(ctx, slot);
    gl.PushMatrix();
    gl.Translatef(p.X, p.Y - 8.5f, -p.Z);
    // The rotation given last acts first on the points: roll, then pitch, then the turn about the
    // vertical. Swapping these lines would tilt the card about different axes. P holds hundredths
    // of a degree, so 4500 means 45 degrees.
    gl.Rotatef(-p.R, 0, 1, 0);
    gl.Rotatef(-p.P[0] / 100, 1, 0, 0);
    gl.Rotatef(-p.P[1] / 100, 0, 0, 1);
    static constexpr float kQuarters[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    // Kept in a variable because the colour has to be set again for every quarter, after a
    // no-shoot bar has left it black.
    const Rgb8 face = PropColour(ctx, slot, kTargetR, kTargetG, kTargetB);
    if (ctx.Lighting()) gl.Normal3f(0, 0, 1);
    gl.Begin(Prim::Triangles);
    for (const auto& q : kQuarters) {
        // Mirroring one axis reverses the winding, so two of the four quarters face the other way
        // from the rest and would vanish if back faces were culled.
        auto emit = [&](P2 v) { gl.Vertex3f(q[0] * v.U, q[1] * v.Y, 0); };
        SetColour(gl, face);
        FanAsTriangles(kClassicFan1, Count(kClassicFan1), emit);
        FanAsTriangles(kClassicFan2, Count(kClassicFan2), emit);
        if (noShoot) gl.Color3ub(0, 0, 0);
        // On a plain target the colour is still that of the face, so the bar merges into it and
        // both variants share one set of points.
        for (const P2& v : kClassicBar) emit(v);
    }
    gl.End();
    if (p.Selected) {
        gl.Color3ub(255, 255, 255);
        // Drawn 1 in front of the card, and the border 0.5 in front, so the lines do not fight the
        // face for the same depth.
        DrawLoop(gl, kClassicInner, Count(kClassicInner), [&](P2 v) { gl.Vertex3f(v.U, v.Y, 1); });
    }
    gl.Color3ub(0, 0, 0);
    DrawLoop(gl, kClassicBorder, Count(kClassicBorder), [&](P2 v) { gl.Vertex3f(v.U, v.Y, 0.5f); });
    gl.PopMatrix();
    LabelColour(ctx, slot);
    if (p.Scored) Draw3DLabel(ctx, slot, p.X, p.Y - 8.5f + 45, -p.Z, 20);
    gl.PolygonMode(PolyMode::Fill);
}

void DrawMetric(RenderContext& ctx, int slot, bool plan, bool noShoot) {
    if (plan) return DrawFacePlan(ctx, slot, noShoot);
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    BeginTargetFace(ctx, slot);
    gl.PushMatrix();
    gl.Translatef(p.X, p.Y - 14, -p.Z);
    gl.Rotatef(-p.P[0] / 100, 1, 0, 0);
    gl.Rotatef(-p.P[1] / 100, 0, 0, 1);
    // The turn is applied to the vertices, so pitch and roll act about the room's axes.
    const Turn t(p.R);
    SetPropColour(ctx, slot, kTargetR, kTargetG, kTargetB);
    // The turn is not in the matrix here, so the normal has to be turned by hand, unlike in
    // DrawClassic, where a fixed normal is enough.
    FaceNormalFor(ctx, p.R);
    gl.Begin(Prim::Triangles);
    for (float side : {1.0f, -1.0f}) {
        auto emit = [&](P2 v) { gl.Vertex3f(side * v.U * t.C, v.Y, side * v.U * t.S); };
        FanAsTriangles(kMetricHead, Count(kMetricHead), emit);
        FanAsTriangles(kMetricShoulder, Count(kMetricShoulder), emit);
        FanAsTriangles(kMetricSide, Count(kMetricSide), emit);
        FanAsTriangles(kMetricFoot, Count(kMetricFoot), emit);
    }
    // Must come after both halves, since they take the colour set before Begin. The emitter below
    // has no side factor because the bars already span the full width.
    if (noShoot) gl.Color3ub(0, 0, 0);
    auto emit = [&](P2 v) { gl.Vertex3f(v.U * t.C, v.Y, v.U * t.S); };
    FanAsTriangles(kMetricBar1, Count(kMetricBar1), emit);
    FanAsTriangles(kMetricBar2, Count(kMetricBar2), emit);
    gl.End();
    gl.PopMatrix();
    LabelColour(ctx, slot);
    if (p.Scored) Draw3DLabel(ctx, slot, p.X, p.Y - 14 + 45, -p.Z, 20);
    gl.PolygonMode(PolyMode::Fill);
}

// Colours of the hard-covered targets, set directly so the print darkening does not apply.
Rgb8 CoverColour(RenderContext& ctx, int slot) {
    // The order of the tests is the priority: monochrome beats print, and print beats selection,
    // so a selected target prints like any other. The print shade is a third of the normal one, 50
    // / 3 giving 16.
    if (ctx.Options().Monochrome) return {0, 0, 0};
    if (ctx.RealPrint()) return {16, 16, 16};
    if (ctx.Prop(slot).Selected) return {155, 0, 0};
    return {50, 50, 50};
}
Rgb8 TargetColour(RenderContext& ctx, int slot) {
    if (ctx.Options().Monochrome) return {0, 0, 0};
    if (ctx.RealPrint()) return {71, 54, 23};
    if (ctx.Prop(slot).Selected) return {255, 0, 0};
    return {kTargetR, kTargetG, kTargetB};
}

// Room-coordinate placement of a face point for the types drawn without pitch or roll.
struct FacePlacer {
    // Cy is the height of the face's local origin, already lowered by 8.5 or 14 by the caller, and
    // Z is the negated prop Z.
    float X, Cy, Z;
    Turn T;
    float Front = 0;
    void operator()(Gl& gl, P2 v) const { gl.Vertex3f(X + v.U * T.C, Cy + v.Y, Z + v.U * T.S + Front); }
};

// The polygon primitive is only defined for convex shapes. Cutting a convex outline with a
// straight line leaves two convex parts, so the pieces from SplitOutline qualify.
void DrawPolygon(Gl& gl, const std::vector<P2>& pts, const FacePlacer& place) {
    gl.Begin(Prim::Polygon);
    for (const P2& v : pts) place(gl, v);
    gl.End();
}
void DrawPolygon(Gl& gl, const P2* pts, int n, const FacePlacer& place) {
    DrawPolygon(gl, std::vector<P2>(pts, pts + n), place);
}

// Cuts the eight-sided outline along the cover line. A is the part walked first from edge start;
// false when the line does not cross the outline twice.
bool SplitOutline(const P2* v, int start, float degrees, float offset, std::vector<P2>& a,
                  std::vector<P2>& b) {
    const float t = Radians(degrees);
    // The line passes through c, which lies offset away from the origin, and runs along d, at
    // right angles to that offset. At 0 degrees it is the upright line U = offset; at 90 degrees
    // it is the level line Y = -offset.
    const P2 c{offset * std::cos(t), -offset * std::sin(t)};
    const P2 d{std::sin(t), std::cos(t)};
    // Reaching 50 both ways is enough to cross either outline, whose farthest corner, (15, -41) on
    // the metric body, is about 43.7 from the origin. A larger outline would need a longer line.
    const P2 s0{c.U - 50 * d.U, c.Y - 50 * d.Y}, s1{c.U + 50 * d.U, c.Y + 50 * d.Y};
    bool hit[8];
    P2 at[8];
    // Edge k runs from corner k to corner k + 1, wrapping after the last.
    for (int k = 0; k < 8; ++k) {
        const P2 &e0 = v[k], &e1 = v[(k + 1) % 8];
        hit[k] = SegmentIntersect(s0.U, s0.Y, s1.U, s1.Y, e0.U, e0.Y, e1.U, e1.Y, at[k].U, at[k].Y) == 1;
    }
    a.clear();
    b.clear();
    int open = -1, close = -1;
    // The first edge hit from start opens part A, and the next one at a different point closes it.
    // For the classic outline with start, angle and offset all 0, edge 1 is hit at (0, 28.5) and
    // edge 5 at (0, -28.5), so A takes corners 2 to 5, the right half. Another start can swap the
    // two parts.
    for (int i = 0; i < 8 && close < 0; ++i) {
        const int k = (start + i) % 8;
        if (open < 0) {
            if (hit[k]) {
                open = k;
                a.push_back(at[k]);
            }
        } else {
            // The corner at the beginning of an edge belongs to A even when that edge also closes
            // it, so it goes in before the crossing.
            a.push_back(v[k]);
            // A line through a corner meets both edges there; the second meeting is no crossing.
            const bool sameCorner =
                std::fabs(at[k].U - at[open].U) < 1e-3f && std::fabs(at[k].Y - at[open].Y) < 1e-3f;
            if (hit[k] && !sameCorner) {
                a.push_back(at[k]);
                close = k;
            }
        }
    }
    if (close < 0) return false;
    b.push_back(at[close]);
    // Part B takes the corners after the closing edge, up to and including the corner where the
    // opening edge begins. Open and close are different edges here, so the loop always ends.
    for (int k = (close + 1) % 8;; k = (k + 1) % 8) {
        b.push_back(v[k]);
        if (k == open) break;
    }
    b.push_back(at[open]);
    return true;
}

void DrawOneHardcover(RenderContext& ctx, int slot, bool plan, bool metric) {
    if (plan) return DrawFacePlan(ctx, slot, false);
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    gl.FrontFace(Winding::CW);
    ApplyWireFrame(ctx);
    gl.LoadName(p.Number);
    FaceNormalFor(ctx, p.R);
    // The pieces are single flat sheets, so with culling on they would disappear from one side.
    gl.Disable(Cap::CullFace);
    const float cy = p.Y - (metric ? 14 : 8.5f);
    const FacePlacer place{p.X, cy, -p.Z, Turn(p.R)};
    // Both settings are stored in hundredths. The start edge moves on by one for every 45 degrees
    // so that the walk follows the turning line: 90 degrees gives edge 2 on the classic and, with
    // its shift of 7, edge 1 on the metric. At -90 degrees the classic starts on edge 6.
    const float degrees = p.P[0] / 100, offset = p.P[1] / 100;
    const P2* outline = metric ? kMetricBody : kClassicOutline;
    // Negative angles still start on one of the eight edges.
    const int start = ((int(degrees / 45) + (metric ? 7 : 0)) % 8 + 8) % 8;
    const Rgb8 cover = CoverColour(ctx, slot), target = TargetColour(ctx, slot);
    // The classic is covered on the part walked first, the metric on the rest. The cover stops
    // sight and shots; only the rest scores.
    const Rgb8 first = metric ? target : cover, second = metric ? cover : target;
    const ShapeRole firstRole = metric ? ShapeRole::Scoring : ShapeRole::Blocking;
    const ShapeRole secondRole = metric ? ShapeRole::Blocking : ShapeRole::Scoring;
    std::vector<P2> a, b;
    if (SplitOutline(outline, start, degrees, offset, a, b)) {
        SetColour(gl, first);
        gl.Role(firstRole);
        DrawPolygon(gl, a, place);
        SetColour(gl, second);
        gl.Role(secondRole);
        DrawPolygon(gl, b, place);
    } else {
        // Without two crossings the whole outline takes the second role: the classic is left fully
        // open and the metric body fully covered. On the classic, for example, a stored offset of
        // 3000 at 0 degrees puts the line at U = 30, beyond the edge at 22.5.
        SetColour(gl, second);
        gl.Role(secondRole);
        DrawPolygon(gl, outline, 8, place);
    }
    if (metric) {
        SetColour(gl, target);
        gl.Role(ShapeRole::Scoring);
        // The head is not part of the outline that was cut, so it scores wherever the cover line
        // lies.
        DrawPolygon(gl, kMetricHeadRect, 4, place);
    }
    gl.Role(ShapeRole::Scoring);
    if (p.Selected) {
        gl.Color3ub(255, 255, 255);
        FacePlacer front = place;
        front.Front = 1;
        auto loop = [&](const P2* pts, int n) { DrawLoop(gl, pts, n, [&](P2 v) { front(gl, v); }); };
        if (metric) {
            loop(kMetricInner1, 4);
            loop(kMetricInner2, 4);
        } else {
            loop(kClassicInner, Count(kClassicInner));
        }
    }
    // A selected classic keeps the white left by the loop above, so its colour is set only when it
    // is not selected.
    if (p.Scored) {
        if (metric)
            gl.Color3ub(kTargetR, kTargetG, kTargetB);
        else if (!p.Selected)
            SetColour(gl, target);
        Draw3DLabel(ctx, slot, p.X, cy + 45, -p.Z, 20);
    }
    gl.PolygonMode(PolyMode::Fill);
}

void DrawDoubleHardcover(RenderContext& ctx, int slot, bool plan) {
    if (plan) return DrawFacePlan(ctx, slot, false);
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    gl.FrontFace(Winding::CW);
    ApplyWireFrame(ctx);
    gl.LoadName(p.Number);
    FaceNormalFor(ctx, p.R);
    gl.Disable(Cap::CullFace);
    const FacePlacer place{p.X, p.Y - 8.5f, -p.Z, Turn(p.R)};
    // Half the width of the open strip: a stored 800 gives 4, so the strip runs from -4 to 4. The
    // limits keep it within the middle part, where the outline has its full height. At 7.5 the
    // inner cover strips have no width, and at 0 the scoring strip has none.
    const float h = std::clamp(p.P[0] / 200, 0.0f, 7.5f);
    Rgb8 cover{50, 50, 50};
    if (ctx.Options().Monochrome)
        cover = {0, 0, 0};
    else if (p.Selected)
        cover = {150, 0, 0};
    SetColour(gl, cover);
    gl.Role(ShapeRole::Blocking);
    // The face is cut at U = -7.5 and 7.5, where its top and bottom edges begin to slope. The ends
    // are therefore fixed shapes, and everything between them is plain rectangles.
    const P2 leftEnd[] = {{-7.5f, -28.5f}, {-22.5f, -9.5f}, {-22.5f, 9.5f}, {-7.5f, 28.5f}};
    const P2 rightEnd[] = {{7.5f, 28.5f}, {22.5f, 9.5f}, {22.5f, -9.5f}, {7.5f, -28.5f}};
    auto strip = [&](float u0, float u1) {
        const P2 r[] = {{u0, -28.5f}, {u0, 28.5f}, {u1, 28.5f}, {u1, -28.5f}};
        DrawPolygon(gl, r, 4, place);
    };
    DrawPolygon(gl, leftEnd, 4, place);
    DrawPolygon(gl, rightEnd, 4, place);
    strip(-7.5f, -h);
    strip(h, 7.5f);
    // Colour and role change together before the last strip, since both still belong to the cover
    // at this point.
    SetPropColour(ctx, slot, kTargetR, kTargetG, kTargetB);
    gl.Role(ShapeRole::Scoring);
    strip(-h, h);
    if (p.Selected) {
        gl.Color3ub(255, 255, 255);
        FacePlacer front = place;
        front.Front = 1;
        DrawLoop(gl, kClassicInner, Count(kClassicInner), [&](P2 v) { front(gl, v); });
    }
    if (p.Scored) Draw3DLabel(ctx, slot, p.X, p.Y - 8.5f + 45, -p.Z, 20);
    gl.PolygonMode(PolyMode::Fill);
}

// The base plate and post footprints of the mechanisms, as plan outlines.
void DrawMechanismPlan(RenderContext& ctx, int slot) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    gl.LoadName(p.Number);
    SetPropColour(ctx, slot, 52, 130, 152);
    const Turn t(p.R);
    // Half sides of 25 and 5 match the base and post boxes in DrawMechanism, so a change there has
    // to be made here too. The current swing or twist is not shown on the plan.
    for (float half : {25.0f, 5.0f}) {
        const P2 corners[] = {{-half, half}, {-half, -half}, {half, -half}, {half, half}};
        gl.Begin(Prim::LineLoop);
        for (const P2& c : corners) gl.Vertex2f(p.X + c.U * t.C - c.Y * t.S, p.Z - c.U * t.S - c.Y * t.C);
        gl.End();
    }
}

void DrawMechanism(RenderContext& ctx, int slot, bool plan, bool twister) {
    if (plan) return DrawMechanismPlan(ctx, slot);
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    gl.FrontFace(Winding::CW);
    // Set rather than assumed, because the hard-covered routines leave culling off. The closed
    // boxes can use it; the arm, sticks and card are open sheets, so it is switched off again
    // before them.
    gl.Enable(Cap::CullFace);
    ApplyWireFrame(ctx);
    gl.LoadName(p.Number);
    // Base, post, arm and sticks are timber in the way of what stands behind; the card scores.
    gl.Role(ShapeRole::Blocking);
    SetPropColour(ctx, slot, 125, 130, 192);
    DrawBox(ctx, true, -25, 25, -25, -25, 25, -25, 25, 25, p.X, p.Y, -p.Z, 2, p.R);
    SetPropColour(ctx, slot, 105, 100, 142);
    DrawBox(ctx, true, -5, 5, -5, -5, 5, -5, 5, 5, p.X, p.Y + 2, -p.Z, 50, p.R);
    gl.Disable(Cap::CullFace);
    gl.PushMatrix();
    // The pivot is 54 above the prop: 2 for the base, 50 for the post and 2 more. The arm reaches
    // 3 either side of it, so it overlaps the top of the post by 1.
    gl.Translatef(p.X, p.Y + 54, -p.Z);
    if (twister) {
        // Both turns are about the vertical axis, so the angles can simply be added.
        gl.Rotatef(-(p.R + p.P[0] / 100), 0, 1, 0);
    } else {
        gl.Rotatef(-p.R, 0, 1, 0);
        // Given after the turn, so it acts first and the card swings within its own plane. A
        // stored 4500 leans it 45 degrees clockwise as seen from the front, moving the card's
        // centre from (0, 90) to about (63.6, 63.6).
        gl.Rotatef(-p.P[0] / 100, 0, 0, 1);
    }
    if (ctx.Lighting()) gl.Normal3f(0, 0, 1);
    // This helper and the next emit four corners each and must be called between Begin and End of
    // the quad batch.
    auto rect = [&](float u0, float y0, float u1, float y1, float w) {
        gl.Vertex3f(u0, y0, w);
        gl.Vertex3f(u0, y1, w);
        gl.Vertex3f(u1, y1, w);
        gl.Vertex3f(u1, y0, w);
    };
    auto side = [&](float u, float y0, float y1) {
        gl.Vertex3f(u, y0, -2.5f);
        gl.Vertex3f(u, y1, -2.5f);
        gl.Vertex3f(u, y1, 0);
        gl.Vertex3f(u, y0, 0);
    };
    gl.Begin(Prim::Quads);
    gl.Color3ub(160, 160, 160);
    rect(-27, -3, 27, 3, 0);
    gl.Color3ub(131, 119, 82);
    rect(-22.5f, 0, -20, 100, 0);
    side(-22.5f, 0, 100);
    rect(20, 0, 22.5f, 100, 0);
    side(22.5f, 0, 100);
    gl.End();
    // The card hangs a hair in front of its sticks so the two never fight for the same depth.
    constexpr float kCardFront = 0.1f;
    SetPropColour(ctx, slot, kTargetR, kTargetG, kTargetB);
    gl.Role(ShapeRole::Scoring);
    gl.Begin(Prim::Polygon);
    // The card spans 61.5 to 118.5 above the pivot while the sticks end at 100, so they overlap
    // behind its lower part.
    for (const P2& v : kClassicOutline) gl.Vertex3f(v.U, v.Y + 90, kCardFront);
    gl.End();
    if (p.Selected) {
        gl.Color3ub(255, 255, 255);
        DrawLoop(gl, kClassicInner, Count(kClassicInner), [&](P2 v) { gl.Vertex3f(v.U, v.Y + 90, 1); });
    }
    gl.PopMatrix();
    gl.Enable(Cap::CullFace);
    gl.PolygonMode(PolyMode::Fill);
}

// These wrappers give the variants the one signature that the routine table needs, with the
// variant flag fixed in each.
void ClassicTarget(RenderContext& c, int s, bool plan) {
    DrawClassic(c, s, plan, false);
}
void ClassicNoShoot(RenderContext& c, int s, bool plan) {
    DrawClassic(c, s, plan, true);
}
void MetricTarget(RenderContext& c, int s, bool plan) {
    DrawMetric(c, s, plan, false);
}
void MetricNoShoot(RenderContext& c, int s, bool plan) {
    DrawMetric(c, s, plan, true);
}
void ClassicHardOne(RenderContext& c, int s, bool plan) {
    DrawOneHardcover(c, s, plan, false);
}
void MetricHardOne(RenderContext& c, int s, bool plan) {
    DrawOneHardcover(c, s, plan, true);
}
void ClassicHardTwo(RenderContext& c, int s, bool plan) {
    DrawDoubleHardcover(c, s, plan);
}
void Swinger(RenderContext& c, int s, bool plan) {
    DrawMechanism(c, s, plan, false);
}
void Twister(RenderContext& c, int s, bool plan) {
    DrawMechanism(c, s, plan, true);
}

} // namespace

std::span<const NamedRoutine> PaperTargetRoutines() {
    // Static storage keeps the table alive after the return, since the span only refers to it.
    // DrawClassic and DrawMetric never call Role themselves, so the role listed here is what
    // separates a no-shoot entry from a target, apart from the flag its wrapper passes.
    static constexpr NamedRoutine kRoutines[] = {
        {"Classic Target", ClassicTarget, ShapeRole::Scoring},
        {"Classic No Shoot", ClassicNoShoot, ShapeRole::Blocking},
        {"Metric Target", MetricTarget, ShapeRole::Scoring},
        {"Metric No Shoot", MetricNoShoot, ShapeRole::Blocking},
        {"Classic; One Hardcover", ClassicHardOne, ShapeRole::Scoring},
        {"Metric; One Hardcover", MetricHardOne, ShapeRole::Scoring},
        {"Classic; Double Hardcover", ClassicHardTwo, ShapeRole::Scoring},
        {"Swinger", Swinger, ShapeRole::Scoring},
        {"Twister", Twister, ShapeRole::Scoring},
    };
    return kRoutines;
}

} // namespace mervanto
