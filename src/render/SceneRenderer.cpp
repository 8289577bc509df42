// The range drawing in both modes, the shots, the colour and label rules and the shared box,
// panel and text helpers that every prop family draws with.
#include "render/SceneRenderer.h"

#include "model/Units.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mervanto {

namespace {

// Draws the range, the shots and the props through the Gl interface, for the 3D view and the plan.
// The constructor matches catalogue types to registered routines by name, and DrawProps later
// looks them up by type index. DrawScene and DrawPlanObjects bundle their inputs in a
// RenderContext that the helpers pass along. The range lines come from the geometry in the caches,
// which PrepareRangeGeometry has to bring up to date before drawing. Scene coordinates run
// downrange along negative Z, so plan positions change sign on that axis.
constexpr const char* kNoStageText = "No Stage / Range loaded";
constexpr float kCursorHeight = 0.2f;

// Normal of an upright face looking towards the given angle.
void FaceNormal(Gl& gl, float degrees) {
    // Angle 0 looks along negative Z, which is downrange, and 90 looks along positive X.
    gl.Normal3f(std::sin(Radians(degrees)), 0, -std::cos(Radians(degrees)));
}

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kPropSlots;
}

// The selected prop of the current stage, or null when there is none to show.
const Prop* SelectedProp(const RenderContext& ctx) {
    const Stage& st = ctx.Stage();
    if (!st.View.SelectionActive || !ValidSlot(st.SelectedProp)) return nullptr;
    const Prop& p = st.Props[st.SelectedProp];
    return p.InUse ? &p : nullptr;
}

bool IsNumberedSteel(const RenderContext& ctx, const Prop& p) {
    // The index is checked before the catalogue is read, so a prop without a valid type simply
    // does not count.
    if (p.TypeIndex < 0 || p.TypeIndex >= kTypeSlots) return false;
    const PropType& t = ctx.Catalogue.Types[p.TypeIndex];
    return t.Scored && t.Steel;
}

void DrawRange(RenderContext& ctx, int rangeIndex, int mode);

} // namespace

Turn::Turn(float degrees) : C(std::cos(Radians(degrees))), S(std::sin(Radians(degrees))) {}

// The order of the tests sets the priority: monochrome beats print darkening, and both beat the
// selection red, which therefore stays off printouts. With a darkening factor of 0.5, a value of
// 200 becomes 100.
Rgb8 PropColour(RenderContext& ctx, int slot, int r, int g, int b) {
    if (ctx.Options().Monochrome) return {0, 0, 0};
    if (ctx.RealPrint()) {
        const double d = ctx.Options().PrinterDarken;
        return {int(r * d), int(g * d), int(b * d)};
    }
    if (ctx.Prop(slot).Selected) return {255, 0, 0};
    return {r, g, b};
}

void SetPropColour(RenderContext& ctx, int slot, int r, int g, int b) {
    const Rgb8 c = PropColour(ctx, slot, r, g, b);
    // Clamped before the narrowing cast, since 256 would otherwise wrap round to 0.
    ctx.Gl.Color3ub(std::uint8_t(std::clamp(c.R, 0, 255)), std::uint8_t(std::clamp(c.G, 0, 255)),
                    std::uint8_t(std::clamp(c.B, 0, 255)));
}

void ApplyWireFrame(RenderContext& ctx) {
    ctx.Gl.PolygonMode(ctx.ViewPoint().WireFrame ? PolyMode::Line : PolyMode::Fill);
}

// Leaves culling off, so the face that follows shows from both sides. The prop's number becomes
// the pick name for what is drawn next.
void BeginTargetFace(RenderContext& ctx, int slot) {
    Gl& gl = ctx.Gl;
    gl.FrontFace(Winding::CW);
    ApplyWireFrame(ctx);
    gl.LoadName(ctx.Prop(slot).Number);
    gl.Disable(Cap::CullFace);
}

// The corners are offsets from the centre, turned by angle and then shifted. They must run
// clockwise seen from above, starting at the left corner nearest the front, because clockwise
// faces count as front faces and the side angles below assume that order. No bottom face is drawn.
void DrawBox(RenderContext& ctx, bool cull, float x1, float z1, float x2, float z2, float x3, float z3,
             float x4, float z4, float centreX, float baseY, float centreZ, float height, float angle) {
    Gl& gl = ctx.Gl;
    cull ? gl.Enable(Cap::CullFace) : gl.Disable(Cap::CullFace);
    gl.FrontFace(Winding::CW);
    const Turn t(angle);
    const float u[4] = {x1, x2, x3, x4}, w[4] = {z1, z2, z3, z4};
    float x[4], z[4];
    for (int i = 0; i < 4; ++i) {
        // At 90 degrees an offset of (10, 0) ends up at 10 along positive Z from the centre.
        x[i] = centreX + u[i] * t.C - w[i] * t.S;
        z[i] = centreZ + u[i] * t.S + w[i] * t.C;
    }
    const float top = baseY + height;
    const bool lit = ctx.Lighting();
    if (lit) gl.Normal3f(0, 1, 0);
    gl.Begin(Prim::Polygon);
    for (int i = 0; i < 4; ++i) gl.Vertex3f(x[i], top, z[i]);
    gl.End();
    // Corners of each side in drawing order, with the angle its face looks to.
    static constexpr int kSides[4][2] = {{0, 3}, {3, 2}, {2, 1}, {1, 0}};
    // Added to the box's own angle. At angle 0 the first side, between corners 1 and 4, gets 180
    // and so looks along positive Z, back towards the front of the range.
    static constexpr float kSideAngle[4] = {180, 90, 0, 270};
    gl.Begin(Prim::Quads);
    for (int s = 0; s < 4; ++s) {
        const int a = kSides[s][0], b = kSides[s][1];
        // One normal serves the four vertices that follow, which gives the side flat shading.
        if (lit) FaceNormal(gl, angle + kSideAngle[s]);
        gl.Vertex3f(x[a], baseY, z[a]);
        gl.Vertex3f(x[a], top, z[a]);
        gl.Vertex3f(x[b], top, z[b]);
        gl.Vertex3f(x[b], baseY, z[b]);
    }
    gl.End();
    // Culling is switched on again whatever cull was, so a box drawn without it does not affect
    // later drawing.
    gl.Enable(Cap::CullFace);
}

// Takes the same parameters as DrawBox but uses only corners 1 and 4, and draws the single side
// between them. Culling is off so that the panel is visible from behind as well.
void DrawPanel(RenderContext& ctx, float x1, float z1, float, float, float, float, float x4, float z4,
               float centreX, float baseY, float centreZ, float height, float angle) {
    Gl& gl = ctx.Gl;
    gl.Disable(Cap::CullFace);
    const Turn t(angle);
    const float ax = centreX + x1 * t.C - z1 * t.S, az = centreZ + x1 * t.S + z1 * t.C;
    const float bx = centreX + x4 * t.C - z4 * t.S, bz = centreZ + x4 * t.S + z4 * t.C;
    if (ctx.Lighting()) FaceNormal(gl, angle + 180);
    gl.Begin(Prim::Quads);
    gl.Vertex3f(ax, baseY, az);
    gl.Vertex3f(ax, baseY + height, az);
    gl.Vertex3f(bx, baseY + height, bz);
    gl.Vertex3f(bx, baseY, bz);
    gl.End();
    gl.Enable(Cap::CullFace);
}

void DrawPlanText(RenderContext& ctx, std::string_view text, float x, float y, float size) {
    Gl& gl = ctx.Gl;
    gl.PushMatrix();
    gl.ListBase(ctx.Caches.PlanFontListBase);
    // Translation comes before the scale, so the position stays in plan units and only the glyphs
    // are resized.
    gl.Translatef(x, y, 0);
    gl.Scalef(size, size, 0);
    gl.CallLists(text);
    gl.PopMatrix();
}

// Stores its choice in the caches for the routine that draws next. The position must be in scene
// coordinates, like the eye it is measured against.
void ChooseCircleDetail(RenderContext& ctx, float x, float y, float z) {
    SceneCaches& v = ctx.Caches;
    // A shape must not depend on where the camera stands: the coarsest round the views draw, with
    // every face a near prop has.
    if (ctx.ShapeOnly) {
        v.DetailSegments = 4;
        v.DetailNear = true;
        return;
    }
    const ViewPoint& vp = ctx.ViewPoint();
    const Vec3 eye = vp.WalkMode ? Vec3{vp.WalkX, vp.EyeHeight, vp.WalkZ} : vp.FlyEye;
    const float dist = Length(eye - Vec3{x, y, z});
    static constexpr struct {
        float UpTo;
        int Detail;
    } kLevels[] = {{250, 10}, {300, 8}, {500, 6}, {1000, 5}};
    v.DetailNear = true;
    // The limits ascend and are inclusive, so the first match wins: a distance of 250 gives 10
    // segments, 251 gives 8, and anything over 1000 falls through to 4 with the near flag cleared.
    for (const auto& level : kLevels)
        if (dist <= level.UpTo) {
            v.DetailSegments = level.Detail;
            return;
        }
    v.DetailSegments = 4;
    v.DetailNear = false;
}

void Draw3DLabel(RenderContext& ctx, int slot, float x, float y, float z, float scale) {
    const Prop& p = ctx.Prop(slot);
    const ViewPoint& vp = ctx.ViewPoint();
    const std::string text = p.ObjectShortName + std::to_string(p.On);
    Gl& gl = ctx.Gl;
    gl.PushMatrix();
    gl.ListBase(ctx.Caches.RealFontListBase);
    gl.Translatef(x, y, z);
    // Turns the text about the vertical axis only, so it follows the camera's heading but stays
    // upright. An azimuth of 90 needs no turn.
    gl.Rotatef(vp.WalkMode ? -vp.WalkHeading : -(vp.FlyAzimuth - 90), 0, 1, 0);
    gl.Scalef(scale, scale, 0);
    gl.CallLists(text);
    gl.PopMatrix();
}

void DrawHeightTag(RenderContext& ctx, int slot, bool noShoot) {
    const Prop& p = ctx.Prop(slot);
    if (!ctx.Type(slot).HeightTag || !p.To) return;
    const std::string text = (noShoot ? "X" : "") + FormatLength(p.Y, ctx.Options().Imperial);
    // The text size is a fixed fraction of the plan height, so a height of 3700 gives size 100.
    // DrawRulers uses the same ratio.
    DrawPlanText(ctx, text, p.X - 27 + p.Tx, p.Z + 6 + p.Ty, ctx.ViewPoint().PlanHeight / 37);
}

namespace {

void DrawSteelArc(RenderContext& ctx, bool plan) {
    const Prop* p = SelectedProp(ctx);
    if (!p || !IsNumberedSteel(ctx, *p)) return;
    Gl& gl = ctx.Gl;
    // At the steel-distance rule's distance, so the arc shows where a box may go.
    const float r = ctx.Options().SteelArc;
    gl.Color3f(0, 1, 0);
    gl.Begin(Prim::LineStrip);
    // Seven points from 15 to -15 degrees, on the side of the prop towards the front of the range.
    // For a distance of 1000, the middle point lies at Z - 1000 on the plan and at -Z + 1000 in
    // the scene.
    for (int a = 15; a >= -15; a -= 5) {
        const float s = r * std::sin(Radians<float>(a)), c = r * std::cos(Radians<float>(a));
        if (plan)
            gl.Vertex2f(p->X + s, p->Z - c);
        else
            gl.Vertex3f(p->X + s, kCursorHeight, -p->Z + c);
    }
    gl.End();
}

// Walks the table once and gathers consecutive plain lines into one Lines primitive. A four-sided
// outline takes two entries, so wherever one is drawn or skipped the index has to move past its
// partner too.
void DrawLineTable(RenderContext& ctx, const Range& range, bool plan) {
    Gl& gl = ctx.Gl;
    const SceneCaches& v = ctx.Caches;
    const RangeGeometry& geometry = v.Geometry;
    const bool showWalls = range.ShowWalls && ctx.Options().ShowWalls;
    const float printGrey = 0.25f, grey = (plan && v.PlanPrintMode) || v.RealPrintMode ? printGrey : 0.5f;
    // The table is in scene coordinates, so the plan negates Z to make downrange positive.
    auto point = [plan, &gl](float x, float y, float z) { plan ? gl.Vertex2f(x, -z) : gl.Vertex3f(x, y, z); };
    bool linesOpen = false;
    auto closeLines = [&] {
        if (linesOpen) gl.End();
        linesOpen = false;
    };
    // Only two colours occur; set one only when it changes.
    int colourNow = plan ? -1 : 0; // the 3D range has just set its grey
    auto colour = [&](int which) {
        if (which == colourNow) return;
        colourNow = which;
        which == 0 ? gl.Color3f(grey, grey, grey) : gl.Color3f(0.45f, 0.55f, 0.45f);
    };
    const int count = std::min(geometry.Count, kRangeLineSlots);
    for (int i = 0; i < count; ++i) {
        const RangeLineEntry& l = geometry.Lines[i];
        // An outline flag on the last entry has no partner to read, so that entry is drawn as a
        // plain line.
        const bool isQuad = l.Quad && i + 1 < count;
        // Pick the entry's colour, or skip it (with its partner when it is a quad).
        if (plan) {
            if (!l.PlanVisible) {
                // Without this step the second half of the outline would be treated as an entry of
                // its own.
                if (isQuad) ++i;
                continue;
            }
            colour(0);
        } else if (v.RealPrintMode || l.PlanVisible) {
            colour(0);
        } else if (showWalls) {
            colour(1);
        } else {
            if (isQuad) ++i;
            continue;
        }
        if (isQuad) {
            // Begin must not be nested, so the open run of lines ends before the polygon starts.
            closeLines();
            const RangeLineEntry& n = geometry.Lines[++i];
            gl.FrontFace(Winding::CW);
            gl.PolygonMode(PolyMode::Line);
            // Culling removes outlines seen from behind. Plain lines have no winding, which is why
            // they need the wall test further down.
            gl.Enable(Cap::CullFace);
            gl.Begin(Prim::Polygon);
            point(l.X1, l.Y1, l.Z1);
            point(l.X2, l.Y2, l.Z2);
            point(n.X1, n.Y1, n.Z1);
            point(n.X2, n.Y2, n.Z2);
            gl.End();
            gl.PolygonMode(PolyMode::Fill);
            continue;
        }
        // Wall ids start at 1 and the flags at 0, so the right wall, id 3, reads flag 2.
        if (!plan && l.WallId >= 1 && l.WallId <= 3 && geometry.FacingAway[l.WallId - 1]) continue;
        if (!linesOpen) gl.Begin(Prim::Lines);
        linesOpen = true;
        point(l.X1, l.Y1, l.Z1);
        point(l.X2, l.Y2, l.Z2);
    }
    closeLines();
}

void DrawRange3D(RenderContext& ctx, const Range& range) {
    Gl& gl = ctx.Gl;
    const Match& m = ctx.Scene.Match;
    // The cross marks the cursor and is left out in shoot mode. Its height of 0.2 lifts it just
    // clear of height 0.
    if (!ctx.Options().ShootMode && ctx.Options().Cursor) {
        ctx.Options().CursorTracking ? gl.Color3f(1, 1, 0) : gl.Color3f(0, 1, 1);
        gl.Begin(Prim::Lines);
        gl.Vertex3f(m.CursorX - 25, kCursorHeight, -m.CursorZ);
        gl.Vertex3f(m.CursorX + 25, kCursorHeight, -m.CursorZ);
        gl.Vertex3f(m.CursorX, kCursorHeight, -m.CursorZ + 25);
        gl.Vertex3f(m.CursorX, kCursorHeight, -m.CursorZ - 25);
        gl.End();
    }
    if (const Prop* p = SelectedProp(ctx)) {
        gl.Color3f(0, 0, 1);
        gl.Begin(Prim::Lines);
        gl.Vertex3f(p->X - 100, kCursorHeight, -p->Z);
        gl.Vertex3f(p->X + 100, kCursorHeight, -p->Z);
        gl.Vertex3f(p->X, kCursorHeight, -p->Z + 100);
        gl.Vertex3f(p->X, kCursorHeight, -p->Z - 100);
        gl.End();
        DrawSteelArc(ctx, false);
    }
    const float grey = ctx.Caches.RealPrintMode ? 0.25f : 0.5f;
    // DrawLineTable assumes this grey is already set and does not send it again, so the two values
    // must agree and no other colour may come between.
    gl.Color3f(grey, grey, grey);
    DrawLineTable(ctx, range, false);
    // The two red triangles stand upright at the origin, one along positive X and one pointing
    // downrange. Without culling they can be seen from either side.
    gl.Disable(Cap::CullFace);
    gl.Color3f(1, 0, 0);
    gl.Begin(Prim::Triangles);
    gl.Vertex3f(0, 0, 0);
    gl.Vertex3f(0, 50, 0);
    gl.Vertex3f(50, 0, 0);
    gl.Vertex3f(0, 0, 0);
    gl.Vertex3f(0, 50, 0);
    gl.Vertex3f(0, 0, -50);
    gl.End();
}

void DrawRulers(RenderContext& ctx, const Range& range, float step) {
    Gl& gl = ctx.Gl;
    const ViewPoint& vp = ctx.ViewPoint();
    ctx.AnyPrint() ? gl.Color3f(0, 0, 0) : gl.Color3f(0, 1, 0);
    const float size = vp.PlanHeight / 37;
    // From the whole metre at or before the ruler's origin.
    const int wholeX = vp.RulerOriginX / 100 * 100, wholeD = vp.RulerOriginY / 100 * 100;
    const float startX = vp.RulerFromCursor ? float(wholeX) : 0.0f;
    const float startD = vp.RulerFromCursor ? float(wholeD) : 0.0f;
    const float across = range.FrontWidth, downrange = std::max(range.BackLeftY, range.BackRightY);
    // Labels start one step from the origin and stop at the front width. With a step of 100 and a
    // width of 950 the last one belongs to 900. The step must be positive or the loop would not
    // end.
    for (int k = 1;; ++k) {
        const float n = k * step;
        if (startX + n > across) break;
        DrawPlanText(ctx, FormatNumber(n / 100, "0"), startX + n + 1, float(vp.RulerOriginY), size);
    }
    for (int k = 1;; ++k) {
        const float n = k * step;
        if (startD + n > downrange) break;
        DrawPlanText(ctx, FormatNumber(n / 100, "0"), float(vp.RulerOriginX), startD + n + 1, size);
    }
}

void DrawRangePlan(RenderContext& ctx, const Range& range, float step) {
    Gl& gl = ctx.Gl;
    DrawLineTable(ctx, range, true);
    gl.Color3f(1, 0, 0);
    gl.Begin(Prim::Triangles);
    gl.Vertex2f(0, 0);
    gl.Vertex2f(0, 100);
    gl.Vertex2f(100, 0);
    gl.End();
    DrawSteelArc(ctx, true);
    if (ctx.ViewPoint().RulerOn) DrawRulers(ctx, range, step);
}

// mode 0 for the 3D view, 1 for the plan.
void DrawRange(RenderContext& ctx, int rangeIndex, int mode) {
    // An index outside the table draws nothing, so a stage without a valid range is allowed.
    if (rangeIndex < 0 || rangeIndex >= kRangeSlots) return;
    Gl& gl = ctx.Gl;
    const Range& range = ctx.Scene.Ranges.Main[rangeIndex];
    // Replaces the pick name, so the range's lines are not taken for a prop whose number was
    // loaded earlier.
    gl.LoadName(-1);
    const float step = ctx.Options().Imperial ? kImperialStep : kMetricStep;
    const bool printed = ctx.Options().Monochrome || ctx.AnyPrint();
    if (printed) {
        gl.Enable(Cap::LineStipple);
        // The pattern sets one bit in four, which prints the lines as sparse dots.
        gl.LineStipple(1, 0x1111);
    }
    if (ctx.Lighting()) gl.Normal3f(0, 1, 0);
    if (mode == 0)
        DrawRange3D(ctx, range);
    else
        DrawRangePlan(ctx, range, step);
    // Switched off again so that props drawn afterwards get solid lines.
    if (printed) gl.Disable(Cap::LineStipple);
}

// The prop families, each registering its routines in its own file.
constexpr std::span<const NamedRoutine> (*kFamilies[])() = {
    PaperTargetRoutines, SteelTargetRoutines, WallRoutines, OtherPropRoutines, VehicleRoutines,
};

} // namespace

std::vector<NamedRoutine> RegisteredRoutines() {
    std::vector<NamedRoutine> all;
    for (const auto family : kFamilies)
        for (const NamedRoutine& r : family()) all.push_back(r);
    return all;
}

DrawTable BuildDrawTable(const PropCatalogue& catalogue) {
    // Types without a matching routine keep a null entry, which DrawProps skips. If two routines
    // carry the same type name, the one registered later wins.
    DrawTable table{};
    for (const NamedRoutine& r : RegisteredRoutines())
        for (int i = 0; i < std::min(catalogue.Count, kTypeSlots); ++i)
            if (catalogue.Types[i].InUse && catalogue.Types[i].Name == r.Type) table[i] = r.Draw;
    return table;
}

ShapeTable BuildShapeTable(const PropCatalogue& catalogue) {
    // Filled by the same matching as the draw table, so a type index means the same in both.
    ShapeTable table{};
    for (const NamedRoutine& r : RegisteredRoutines())
        for (int i = 0; i < std::min(catalogue.Count, kTypeSlots); ++i)
            if (catalogue.Types[i].InUse && catalogue.Types[i].Name == r.Type) table[i] = r.Shape;
    return table;
}

SceneRenderer::SceneRenderer(const PropCatalogue& catalogue)
    : catalogue_(catalogue), routines_(BuildDrawTable(catalogue)) {}

void SceneRenderer::DrawScene(Gl& gl, const Scene& scene, SceneCaches& caches) const {
    RenderContext ctx{gl, scene, catalogue_, caches};
    if (scene.Match.StageReady) {
        DrawRange(ctx, ctx.Stage().RangeIndex, 0);
    } else {
        gl.Color3ub(255, 255, 255);
        gl.PushMatrix();
        gl.ListBase(caches.RealFontListBase);
        gl.Translatef(-100, 150, -2000);
        gl.Scalef(120, 120, 0);
        gl.CallLists(kNoStageText);
        gl.PopMatrix();
    }
    if (scene.Options.ShootMode && !caches.RealPrintMode) {
        // Here the counter is a number of segments rather than an index, so the full table size is
        // allowed. Only slots below the counter are drawn, so segments left above it after a wrap
        // do not show.
        const int count = std::clamp(scene.Shots.Count, 0, kShotSlots);
        gl.Color3ub(255, 0, 0);
        gl.Begin(Prim::Lines);
        for (int i = 0; i < count; ++i) {
            const ShotSegment& s = scene.Shots.Segments[i];
            gl.Vertex3f(s.Start.X, s.Start.Y, s.Start.Z);
            gl.Vertex3f(s.End.X, s.End.Y, s.End.Z);
        }
        gl.End();
    }
    DrawProps(ctx, false);
}

void SceneRenderer::DrawPlanObjects(Gl& gl, const Scene& scene, SceneCaches& caches) const {
    RenderContext ctx{gl, scene, catalogue_, caches};
    // Without a stage the table still holds the range of the stage last shown.
    if (scene.Match.StageReady) DrawRange(ctx, ctx.Stage().RangeIndex, 1);
    DrawProps(ctx, true);
}

void SceneRenderer::DrawProps(RenderContext& ctx, bool plan) const {
    const Stage& st = ctx.Stage();
    for (int slot = 0; slot < kPropSlots; ++slot) {
        const Prop& p = st.Props[slot];
        // Free slots can lie between used ones, so the loop skips them and carries on.
        if (!p.InUse || p.TypeIndex < 0 || p.TypeIndex >= kTypeSlots) continue;
        if (const DrawRoutine draw = routines_[p.TypeIndex]) draw(ctx, slot, plan);
    }
}

// Has to run before the range is drawn or a shot is fired. The rebuild may also raise very small
// wall angles in the range itself.
void PrepareRangeGeometry(RangeGeometry& geometry, Range& range, float step, bool& stale, bool keep,
                          const Vec3& eye) {
    if (stale) {
        BuildRangeLines(geometry, range, step);
        // With keep false the flag stays set, so the next call builds the lines again.
        stale = !keep;
    }
    // Runs on every call because the eye can move while the range stays the same, and after the
    // rebuild because it depends on the wall surfaces.
    UpdateFacing(geometry, eye);
}

} // namespace mervanto
