// The range drawing in both modes, the shots, the colour and label rules and the shared box,
// panel and text helpers that every prop family draws with.
#include "render/SceneRenderer.h"

#include "model/Units.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mervanto {

namespace {

constexpr const char* kNoStageText = "No Stage / Range loaded";
constexpr float kCursorHeight = 0.2f;

// Normal of an upright face looking towards the given angle.
void FaceNormal(Gl& gl, float degrees) {
    gl.Normal3f(std::sin(Radians(degrees)), 0, -std::cos(Radians(degrees)));
}

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kPropSlots;
}

// The selected prop of the current stage, or null when there is none to show.
Prop* SelectedProp(RenderContext& ctx) {
    Stage& st = ctx.stage();
    if (!st.View.SelectionActive || !ValidSlot(st.SelectedProp)) return nullptr;
    Prop& p = st.Props[st.SelectedProp];
    return p.InUse ? &p : nullptr;
}

bool IsNumberedSteel(RenderContext& ctx, const Prop& p) {
    if (p.TypeIndex < 0 || p.TypeIndex >= kTypeSlots) return false;
    const PropType& t = ctx.ws.Catalogue.Types[p.TypeIndex];
    return t.Scored && t.Steel;
}

} // namespace

Turn::Turn(float degrees) : c(std::cos(Radians(degrees))), s(std::sin(Radians(degrees))) {}

Rgb8 PropColour(RenderContext& ctx, int slot, int r, int g, int b) {
    if (ctx.ws.View.Monochrome) return {0, 0, 0};
    if (ctx.realPrint()) {
        const double d = ctx.ws.Settings.PrinterDarken;
        return {int(r * d), int(g * d), int(b * d)};
    }
    if (ctx.prop(slot).Selected) return {255, 0, 0};
    return {r, g, b};
}

void SetPropColour(RenderContext& ctx, int slot, int r, int g, int b) {
    const Rgb8 c = PropColour(ctx, slot, r, g, b);
    ctx.gl.Color3ub(std::uint8_t(std::clamp(c.r, 0, 255)), std::uint8_t(std::clamp(c.g, 0, 255)),
                    std::uint8_t(std::clamp(c.b, 0, 255)));
}

void ApplyWireFrame(RenderContext& ctx) {
    ctx.gl.PolygonMode(ctx.viewPoint().WireFrame ? PolyMode::Line : PolyMode::Fill);
}

void DrawBox(RenderContext& ctx, bool cull, float x1, float z1, float x2, float z2, float x3, float z3,
             float x4, float z4, float centreX, float baseY, float centreZ, float height, float angle) {
    Gl& gl = ctx.gl;
    cull ? gl.Enable(Cap::CullFace) : gl.Disable(Cap::CullFace);
    gl.FrontFace(Winding::CW);
    const Turn t(angle);
    const float u[4] = {x1, x2, x3, x4}, w[4] = {z1, z2, z3, z4};
    float x[4], z[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = centreX + u[i] * t.c - w[i] * t.s;
        z[i] = centreZ + u[i] * t.s + w[i] * t.c;
    }
    const float top = baseY + height;
    const bool lit = ctx.lighting();
    if (lit) gl.Normal3f(0, 1, 0);
    gl.Begin(Prim::Polygon);
    for (int i = 0; i < 4; ++i) gl.Vertex3f(x[i], top, z[i]);
    gl.End();
    // Corners of each side in drawing order, with the angle its face looks to.
    static constexpr int kSides[4][2] = {{0, 3}, {3, 2}, {2, 1}, {1, 0}};
    static constexpr float kSideAngle[4] = {180, 90, 0, 270};
    gl.Begin(Prim::Quads);
    for (int s = 0; s < 4; ++s) {
        const int a = kSides[s][0], b = kSides[s][1];
        if (lit) FaceNormal(gl, angle + kSideAngle[s]);
        gl.Vertex3f(x[a], baseY, z[a]);
        gl.Vertex3f(x[a], top, z[a]);
        gl.Vertex3f(x[b], top, z[b]);
        gl.Vertex3f(x[b], baseY, z[b]);
    }
    gl.End();
    gl.Enable(Cap::CullFace);
}

void DrawPanel(RenderContext& ctx, float x1, float z1, float, float, float, float, float x4, float z4,
               float centreX, float baseY, float centreZ, float height, float angle) {
    Gl& gl = ctx.gl;
    gl.Disable(Cap::CullFace);
    const Turn t(angle);
    const float ax = centreX + x1 * t.c - z1 * t.s, az = centreZ + x1 * t.s + z1 * t.c;
    const float bx = centreX + x4 * t.c - z4 * t.s, bz = centreZ + x4 * t.s + z4 * t.c;
    if (ctx.lighting()) FaceNormal(gl, angle + 180);
    gl.Begin(Prim::Quads);
    gl.Vertex3f(ax, baseY, az);
    gl.Vertex3f(ax, baseY + height, az);
    gl.Vertex3f(bx, baseY + height, bz);
    gl.Vertex3f(bx, baseY, bz);
    gl.End();
    gl.Enable(Cap::CullFace);
}

void DrawPlanText(RenderContext& ctx, std::string_view text, float x, float y, float size) {
    Gl& gl = ctx.gl;
    gl.PushMatrix();
    gl.ListBase(ctx.ws.View.PlanFontListBase);
    gl.Translatef(x, y, 0);
    gl.Scalef(size, size, 0);
    gl.CallLists(text);
    gl.PopMatrix();
}

void ChooseCircleDetail(RenderContext& ctx, float x, float y, float z) {
    const ViewPoint& vp = ctx.viewPoint();
    const Vec3 eye =
        vp.WalkMode ? Vec3{vp.WalkX, vp.EyeHeight, vp.WalkZ} : Vec3{vp.FlyEye[0], vp.FlyEye[1], vp.FlyEye[2]};
    const float dist = Length(eye - Vec3{x, y, z});
    static constexpr struct {
        float upTo;
        int detail;
    } kLevels[] = {{250, 10}, {300, 8}, {500, 6}, {1000, 5}};
    ViewState& v = ctx.ws.View;
    v.DetailNear = true;
    for (const auto& level : kLevels)
        if (dist <= level.upTo) {
            v.DetailSegments = level.detail;
            return;
        }
    v.DetailSegments = 4;
    v.DetailNear = false;
}

void Draw3DLabel(RenderContext& ctx, int slot, float x, float y, float z, float scale) {
    const Prop& p = ctx.prop(slot);
    const ViewPoint& vp = ctx.viewPoint();
    const std::string text = p.ObjectShortName + std::to_string(p.On);
    Gl& gl = ctx.gl;
    gl.PushMatrix();
    gl.ListBase(ctx.ws.View.RealFontListBase);
    gl.Translatef(x, y, z);
    gl.Rotatef(vp.WalkMode ? -vp.WalkHeading : -(vp.FlyAzimuth - 90), 0, 1, 0);
    gl.Scalef(scale, scale, 0);
    gl.CallLists(text);
    gl.PopMatrix();
}

void DrawHeightTag(RenderContext& ctx, int slot, bool noShoot) {
    const Prop& p = ctx.prop(slot);
    if (!ctx.type(slot).HeightTag || !p.To) return;
    const std::string text = (noShoot ? "X" : "") + FormatLength(p.Y, ctx.ws.Settings.Imperial);
    DrawPlanText(ctx, text, p.X - 27 + p.Tx, p.Z + 6 + p.Ty, ctx.viewPoint().PlanHeight / 37);
}

void SceneRenderer::DrawScene(Gl& gl) {
    RenderContext ctx{gl, ws_, geometry_};
    if (ws_.Match.StageReady) {
        DrawRange(gl, ctx.stage().RangeIndex, 0);
    } else {
        gl.Color3ub(255, 255, 255);
        gl.PushMatrix();
        gl.ListBase(ws_.View.RealFontListBase);
        gl.Translatef(-100, 150, -2000);
        gl.Scalef(120, 120, 0);
        gl.CallLists(kNoStageText);
        gl.PopMatrix();
    }
    if (ws_.View.ShootMode && !ws_.View.RealPrintMode) {
        const int count = std::clamp(ws_.View.ShotCount, 0, kShotSlots);
        gl.Color3ub(255, 0, 0);
        gl.Begin(Prim::Lines);
        for (int i = 0; i < count; ++i) {
            const ShotSegment& s = ws_.View.ShotTable[i];
            gl.Vertex3f(s.Start[0], s.Start[1], s.Start[2]);
            gl.Vertex3f(s.End[0], s.End[1], s.End[2]);
        }
        gl.End();
    }
    DrawProps(ctx, false);
}

void SceneRenderer::DrawPlanObjects(Gl& gl) {
    RenderContext ctx{gl, ws_, geometry_};
    // Without a stage the table still holds the range of the stage last shown.
    if (ws_.Match.StageReady) DrawRange(gl, ctx.stage().RangeIndex, 1);
    DrawProps(ctx, true);
}

void SceneRenderer::DrawProps(RenderContext& ctx, bool plan) {
    Stage& st = ctx.stage();
    for (int slot = 0; slot < kPropSlots; ++slot) {
        const Prop& p = st.Props[slot];
        if (!p.InUse || p.TypeIndex < 0 || p.TypeIndex >= kTypeSlots) continue;
        const DrawRoutine draw = ws_.Catalogue.Types[p.TypeIndex].Draw;
        if (draw) draw(ctx, slot, plan);
    }
}

void SceneRenderer::DrawRange(Gl& gl, int rangeIndex, int mode) {
    if (rangeIndex < 0 || rangeIndex >= kRangeSlots) return;
    RenderContext ctx{gl, ws_, geometry_};
    Range& range = ws_.Ranges.Main[rangeIndex];
    gl.LoadName(-1);
    const float step = ws_.Settings.Imperial ? kImperialStep : kMetricStep;
    const bool printed = ws_.View.Monochrome || ws_.View.RealPrintMode || ws_.View.PlanPrintMode;
    if (printed) {
        gl.Enable(Cap::LineStipple);
        gl.LineStipple(1, 0x1111);
    }
    if (ctx.lighting()) gl.Normal3f(0, 1, 0);
    if (mode == 0)
        DrawRange3D(ctx, range, rangeIndex, step);
    else
        DrawRangePlan(ctx, range, step);
    if (printed) gl.Disable(Cap::LineStipple);
}

void SceneRenderer::DrawSteelArc(RenderContext& ctx, bool plan) {
    const Prop* p = SelectedProp(ctx);
    if (!p || !IsNumberedSteel(ctx, *p)) return;
    Gl& gl = ctx.gl;
    gl.Color3f(0, 1, 0);
    gl.Begin(Prim::LineStrip);
    for (int a = 15; a >= -15; a -= 5) {
        const float s = 1000 * std::sin(Radians<float>(a)), c = 1000 * std::cos(Radians<float>(a));
        if (plan)
            gl.Vertex2f(p->X + s, p->Z - c);
        else
            gl.Vertex3f(p->X + s, kCursorHeight, -p->Z + c);
    }
    gl.End();
}

void SceneRenderer::DrawRange3D(RenderContext& ctx, Range& range, int, float step) {
    Gl& gl = ctx.gl;
    ViewState& v = ws_.View;
    const Match& m = ws_.Match;
    if (!v.ShootMode) {
        v.CursorTracking ? gl.Color3f(1, 1, 0) : gl.Color3f(0, 1, 1);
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
    const float grey = v.RealPrintMode ? 0.25f : 0.5f;
    gl.Color3f(grey, grey, grey);
    if (ws_.Ranges.LinesStale) {
        BuildRangeLines(geometry_, range, step);
        // Until the first paint the table is rebuilt every time.
        ws_.Ranges.LinesStale = !v.RealPainted;
    }
    UpdateFacing(geometry_, {v.CurrentEye[0], v.CurrentEye[1], v.CurrentEye[2]});
    DrawLineTable(ctx, range, false);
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

void SceneRenderer::DrawLineTable(RenderContext& ctx, const Range& range, bool plan) {
    Gl& gl = ctx.gl;
    const ViewState& v = ws_.View;
    const bool showWalls = range.ShowWalls && ws_.Settings.GlobalShowWalls;
    const float printGrey = 0.25f, grey = (plan && v.PlanPrintMode) || v.RealPrintMode ? printGrey : 0.5f;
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
    const int count = std::min(geometry_.Count, kRangeLineSlots);
    for (int i = 0; i < count; ++i) {
        const RangeLineEntry& l = geometry_.Lines[i];
        const bool isQuad = l.Quad && i + 1 < count;
        // Pick the entry's colour, or skip it (with its partner when it is a quad).
        if (plan) {
            if (!l.PlanVisible) {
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
            closeLines();
            const RangeLineEntry& n = geometry_.Lines[++i];
            gl.FrontFace(Winding::CW);
            gl.PolygonMode(PolyMode::Line);
            gl.Enable(Cap::CullFace);
            gl.Begin(Prim::Polygon);
            point(l.x1, l.y1, l.z1);
            point(l.x2, l.y2, l.z2);
            point(n.x1, n.y1, n.z1);
            point(n.x2, n.y2, n.z2);
            gl.End();
            gl.PolygonMode(PolyMode::Fill);
            continue;
        }
        if (!plan && l.WallId >= 1 && l.WallId <= 3 && geometry_.FacingAway[l.WallId - 1]) continue;
        if (!linesOpen) gl.Begin(Prim::Lines);
        linesOpen = true;
        point(l.x1, l.y1, l.z1);
        point(l.x2, l.y2, l.z2);
    }
    closeLines();
}

void SceneRenderer::DrawRangePlan(RenderContext& ctx, const Range& range, float step) {
    Gl& gl = ctx.gl;
    ViewPoint& vp = ctx.viewPoint();
    DrawLineTable(ctx, range, true);
    gl.Color3f(1, 0, 0);
    gl.Begin(Prim::Triangles);
    gl.Vertex2f(0, 0);
    gl.Vertex2f(0, 100);
    gl.Vertex2f(100, 0);
    gl.End();
    if (vp.RulerDrag) {
        vp.RulerOriginX = static_cast<std::int32_t>(ws_.Match.CursorX);
        vp.RulerOriginY = static_cast<std::int32_t>(ws_.Match.CursorZ);
    }
    DrawSteelArc(ctx, true);
    if (vp.RulerOn) DrawRulers(ctx, range, step);
}

void SceneRenderer::DrawRulers(RenderContext& ctx, const Range& range, float step) {
    Gl& gl = ctx.gl;
    const ViewPoint& vp = ctx.viewPoint();
    ctx.anyPrint() ? gl.Color3f(0, 0, 0) : gl.Color3f(0, 1, 0);
    const float size = vp.PlanHeight / 37;
    const float startX = vp.RulerFromCursor ? float(vp.RulerOriginX / 100 * 100) : 0.0f;
    const float startD = vp.RulerFromCursor ? float(vp.RulerOriginY / 100 * 100) : 0.0f;
    const float across = range.FrontWidth, downrange = std::max(range.BackLeftY, range.BackRightY);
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

void BindByName(PropCatalogue& catalogue, std::string_view name, DrawRoutine draw) {
    for (int i = 0; i < std::min(catalogue.Count, kTypeSlots); ++i)
        if (catalogue.Types[i].InUse && catalogue.Types[i].Name == name) catalogue.Types[i].Draw = draw;
}

void BindDrawRoutines(PropCatalogue& catalogue) {
    BindPaperTargets(catalogue);
    BindSteelTargets(catalogue);
}

} // namespace mervanto
