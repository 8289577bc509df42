// Draw routines of the lines and boxes, the furniture, the construction material (drums, barrels,
// tyres, bales, chain, pipe, soil), the tent, the bowling pin and the small gun, in 3D and on the plan.
#include "render/PropShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace mervanto {

namespace {

// Draws props, one routine for a type or a pair of like types, all with the same signature so that
// the table at the end can pair them with type names. A routine fetches its prop by slot, loads
// the prop's number as the selection name so that a pick can find it, and then draws either a flat
// plan figure or a 3D shape, with -p.Z as the scene's z. Those that call Begin3D set fill mode
// again before they return. Winding and culling live in the shared Gl and stay as the last routine
// left them, so a routine must set what it depends on.
constexpr float kPi = std::numbers::pi_v<float>;

// A count stored times 100 ("Stack Height" = tyres x 100) as whole items, never more than the most
// a file could sensibly hold, so a damaged value cannot stall a paint.
int WholeCount(float hundredths, int most) {
    // Written as a negated test so that NaN gives 0 too, along with negative values and those
    // below one whole item.
    if (!(hundredths >= 100)) return 0;
    // The cap is applied before the cast, since a float too large for an int has no defined
    // conversion. With most = 100, 350 gives 3 and 25000 is cut to 10000 and gives 100.
    return int(std::min(hundredths, most * 100.0f)) / 100;
}

// The start of every 3D routine that follows the stage's wire-frame switch.
void Begin3D(RenderContext& ctx, int slot) {
    // Must be matched by PolygonMode(Fill) at the end of the caller, or a wire frame would carry
    // over to whatever is drawn next.
    ctx.Gl.LoadName(ctx.Prop(slot).Number);
    ApplyWireFrame(ctx);
}

// A closed outline of local (u, w) corners on the plan.
template <std::size_t N> void PlanLoop(Gl& gl, const Frame& f, const float (&corners)[N][2]) {
    // A line loop joins the last corner to the first by itself, so callers list each corner once.
    gl.Begin(Prim::LineLoop);
    for (const auto& c : corners) f.PlanVertex(gl, c[0], c[1]);
    gl.End();
}

// An upright box on the local rectangle u0..u1, w0..w1 (w towards the front) from height v0 to v1,
// with DrawBox's corner order so every side gets its own normal.
void LocalBox(RenderContext& ctx, bool cull, const Prop& p, float degrees, float u0, float u1, float w0,
              float w1, float v0, float v1) {
    // DrawBox wants a base and a height, not two heights: v0 = 73 and v1 = 75 become a base of p.Y
    // + 73 and a height of 2.
    DrawBox(ctx, cull, u0, w1, u0, w0, u1, w0, u1, w1, p.X, p.Y + v0, -p.Z, v1 - v0, degrees);
}

// Charge and fault lines: a board along the face with its name lying on the ground before it.
void DrawLine(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    gl.LoadName(p.Number);
    SetPropColour(ctx, slot, 214, 163, 69);
    const float half = p.P[0] / 2;
    if (plan) {
        const Turn t(p.R);
        gl.Begin(Prim::Lines);
        gl.Vertex2f(p.X + half * t.C, p.Z - half * t.S);
        gl.Vertex2f(p.X - half * t.C, p.Z + half * t.S);
        gl.End();
        return;
    }
    // Corners in DrawBox's order, front-left first, so each lit side gets its own normal.
    DrawBox(ctx, true, -half, 2.5f, -half, -2.5f, half, -2.5f, half, 2.5f, p.X, p.Y, -p.Z, 5, p.R);
    // Everything below draws the name alone, so a line without a ground label is finished here.
    if (!p.GroundLabel) return;
    // The type's own name: the file's copy may hold bytes no glyph list exists for.
    gl.PushMatrix();
    gl.ListBase(ctx.Caches.RealFontListBase);
    // The transforms reach the text from the last to the first: it is scaled to 20 units an em,
    // shifted, laid flat, turned with the line and moved to it. The baseline at y = -20 comes to
    // lie 20 units in front of the line, and a point one em above it on the line itself.
    gl.Translatef(p.X, p.Y, -p.Z);
    gl.Rotatef(-p.R, 0, 1, 0);
    gl.Rotatef(270, 1, 0, 0);
    gl.Translatef(-50, -20, 0);
    gl.Scalef(20, 20, 20);
    gl.CallLists(ctx.Type(slot).ShortName);
    // Also undoes the advances that the glyph lists added to the matrix.
    gl.PopMatrix();
}

// A flat frame 5 units wide and 5 high around a square opening. A p.P[0] of 100 gives an inner
// half-width r of 50 and an outer one of 55; the plan shows the inner square alone.
void DrawShootingBox(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    gl.FrontFace(Winding::CCW);
    gl.LoadName(p.Number);
    SetPropColour(ctx, slot, 214, 163, 69);
    const float r = p.P[0] / 2, out = r + 5;
    const Frame f(p.X, p.Y, -p.Z, p.R);
    if (plan) {
        const float square[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
        gl.Begin(Prim::Lines);
        // Prim::Lines takes its points in pairs, so each corner is sent twice; the remainder makes
        // k = 3 join the last corner to the first.
        for (int k = 0; k < 4; ++k) {
            f.PlanVertex(gl, square[k][0], square[k][1]);
            f.PlanVertex(gl, square[(k + 1) % 4][0], square[(k + 1) % 4][1]);
        }
        gl.End();
        // Both ways out leave the winding at CW, although the routine draws with CCW.
        gl.FrontFace(Winding::CW);
        return;
    }
    const bool lit = ctx.Lighting();
    // The four sides are the front one turned by quarter turns about the centre.
    static constexpr float kQuarter[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}; // cos, sin
    for (const auto& q : kQuarter) {
        // Turns a point of the front side by the quarter turn q. With q = (0, 1), (u, w) becomes
        // (-w, u), so the corner (-r, r) lands on (-r, -r), the next corner of the square.
        auto at = [&](float u, float v, float w) {
            f.Vertex(gl, u * q[0] - w * q[1], v, u * q[1] + w * q[0]);
        };
        if (lit) gl.Normal3f(0, 1, 0);
        // The top of one side is cut slantwise from the inner to the outer corner, so the four
        // tops meet along the diagonals without overlapping.
        gl.Begin(Prim::TriangleStrip);
        at(-r, 5, r);
        at(-out, 5, out);
        at(r, 5, r);
        at(out, 5, out);
        gl.End();
        // The front side's normal (0, 0, 1) under the same turn; for q = (0, 1) it is (-1, 0, 0).
        if (lit) f.Normal(gl, -q[1], 0, q[0]);
        gl.Begin(Prim::Quads);
        at(-out, 0, out);
        at(out, 0, out);
        at(out, 5, out);
        at(-out, 5, out);
        gl.End();
    }
    gl.FrontFace(Winding::CW);
}

// The table is drawn from one corner, not from its centre: it spans 0 to length and 0 to width in
// its turned frame, on the plan as in 3D.
void DrawTableProp(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const float width = p.P[0], length = p.P[1], height = p.P[2];
    if (plan) {
        gl.LoadName(p.Number);
        SetPropColour(ctx, slot, 52, 130, 152);
        PlanLoop(gl, Frame(p.X, p.Y, -p.Z, p.R), {{0, 0}, {length, 0}, {length, width}, {0, width}});
        return;
    }
    Begin3D(ctx, slot);
    SetPropColour(ctx, slot, 52, 130, 152);
    // The top is a slab 2 units thick and the legs stop at its underside. A height of 75 gives a
    // top from 73 to 75 and legs from 0 to 73.
    LocalBox(ctx, false, p, p.R, 0, length, 0, width, height - 2, height);
    SetPropColour(ctx, slot, 35, 100, 142);
    // The two loops give the four legs, each 5 by 5 and flush with the outer corners of the top.
    for (const float u : {0.0f, length - 5})
        for (const float w : {0.0f, width - 5})
            LocalBox(ctx, true, p, p.R, u, u + 5, w, w + 5, 0, height - 2);
    gl.PolygonMode(PolyMode::Fill);
}

// The chair faces the other way to the table: its back lies at w = 0 after a turn of R + 180.
void DrawChair(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    // The seat lies at half of p.P[2] and the back rises to all of it. For 90, the legs reach 43,
    // the seat lies from 43 to 45, the posts go from 45 to 90 and the board between them from 80
    // to 90.
    const float length = p.P[0], width = p.P[1], seat = p.P[2] / 2, turn = p.R + 180;
    if (plan) {
        gl.LoadName(p.Number);
        SetPropColour(ctx, slot, 52, 130, 152);
        const Frame f(p.X, p.Y, -p.Z, turn);
        PlanLoop(gl, f, {{0, 0}, {width, 0}, {width, length}, {0, length}});
        // This line marks the inner side of the back, whose posts take up w = 0 to 5, so the plan
        // shows which way the chair faces.
        gl.Begin(Prim::Lines);
        f.PlanVertex(gl, 0, 5);
        f.PlanVertex(gl, width, 5);
        gl.End();
        return;
    }
    Begin3D(ctx, slot);
    SetPropColour(ctx, slot, 52, 130, 192);
    LocalBox(ctx, false, p, turn, 0, width, 0, length, seat - 2, seat);
    SetPropColour(ctx, slot, 35, 100, 142);
    for (const float u : {0.0f, width - 5})
        for (const float w : {0.0f, length - 5})
            LocalBox(ctx, true, p, turn, u, u + 5, w, w + 5, 0, seat - 2);
    SetPropColour(ctx, slot, 35, 100, 192);
    for (const float u : {0.0f, width - 5}) LocalBox(ctx, true, p, turn, u, u + 5, 0, 5, seat, 2 * seat);
    SetPropColour(ctx, slot, 85, 100, 192);
    // Fits between the two posts, hence 5 to width - 5, and sits midway in their depth of 5.
    LocalBox(ctx, true, p, turn, 5, width - 5, 1.5f, 3.5f, 2 * seat - 10, 2 * seat);
    gl.PolygonMode(PolyMode::Fill);
}

// Points along a catenary, lowest at the prop's height halfway along.
void DrawChain(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    gl.LoadName(p.Number);
    const float length = p.P[0];
    // A chain of no length has nothing to draw, and its step would divide by zero.
    if (!(std::fabs(length) > 0)) return;
    gl.Disable(Cap::CullFace);
    SetPropColour(ctx, slot, 192, 192, 192);
    const float s = std::sin(Radians(p.R)), c = std::cos(Radians(p.R));
    if (plan) {
        gl.Begin(Prim::Lines);
        gl.Vertex2f(p.X, p.Z);
        gl.Vertex2f(p.X + length * s, p.Z + length * c);
        gl.End();
        return;
    }
    // Skips more table entries the shorter the chain is, which keeps the dots about equally far
    // apart: a length of 100 uses each fourth entry, and one above 400 uses them all. The lower
    // limit of 1 also covers a negative length and keeps the loop moving.
    const float steps = std::clamp(std::trunc(400 / length), 1.0f, float(kChainSagEntries));
    const int step = int(steps);
    const auto& sag = ctx.Catalogue.ChainSag;
    gl.Begin(Prim::Points);
    for (int i = 0; i < kChainSagEntries; i += step) {
        const float d = i * length / kChainSagEntries;
        // The table value multiplies p.Y, so the curve flattens as the chain hangs lower, and at
        // p.Y = 0 it lies on the ground.
        gl.Vertex3f(p.X + d * s, p.Y * sag[i], -p.Z - d * c);
    }
    gl.End();
}

// Centred on its place, unlike the table and the chair, with the same four corners for the plan
// outline and the box.
void DrawBale(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const float hw = p.P[0] / 2, hl = p.P[1] / 2;
    if (plan) {
        gl.LoadName(p.Number);
        SetPropColour(ctx, slot, 214, 185, 97);
        PlanLoop(gl, Frame(p.X, p.Y, -p.Z, p.R), {{-hw, hl}, {-hw, -hl}, {hw, -hl}, {hw, hl}});
        return;
    }
    Begin3D(ctx, slot);
    SetPropColour(ctx, slot, 214, 185, 97);
    gl.Disable(Cap::CullFace);
    DrawBox(ctx, true, -hw, hl, -hw, -hl, hw, -hl, hw, hl, p.X, p.Y, -p.Z, p.P[2], p.R);
    gl.PolygonMode(PolyMode::Fill);
}

// A pistol lying flat, as on a table top: the slide and the grip.
void DrawGun(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    if (plan) {
        gl.LoadName(p.Number);
        SetPropColour(ctx, slot, 180, 180, 180);
        PlanLoop(gl, Frame(p.X, p.Y, -p.Z, p.R),
                 {{-12.5f, 1.5f}, {-12.5f, -1.5f}, {12.5f, -1.5f}, {12.5f, 1.5f}});
        return;
    }
    Begin3D(ctx, slot);
    SetPropColour(ctx, slot, 180, 180, 180);
    DrawBox(ctx, true, -12.5f, 1.5f, -12.5f, -1.5f, 12.5f, -1.5f, 12.5f, 1.5f, p.X, p.Y, -p.Z, 2.5f, p.R);
    // The grip is a slanted block 3 units wide that starts at the slide's edge, w = 1.5, and leans
    // back by 5 on its way to w = 8. Its corners keep DrawBox's order, front-left first.
    DrawBox(ctx, true, -8, 8, -3, 1.5f, 0, 1.5f, -5, 8, p.X, p.Y, -p.Z, 2.5f, p.R);
    gl.PolygonMode(PolyMode::Fill);
}

// "Drum Diameter" has always been used as the radius.
void DrawDrum(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const float r = p.P[0], h = p.P[1];
    if (plan) {
        gl.LoadName(p.Number);
        ChooseCircleDetail(ctx, p.X, p.Y, -p.Z);
        DirectPlanColour(ctx, slot, 130, 72, 9);
        PlanDisc(gl, ClosedRing(kPi / ctx.Caches.DetailSegments), p.X, p.Z, r);
        return;
    }
    Begin3D(ctx, slot);
    // The detail is chosen for this prop's place before DetailSegments is read for the ring below;
    // the plan branch keeps the same order.
    ChooseCircleDetail(ctx, p.X, p.Y, -p.Z);
    const Ring ring = ClosedRing(kPi / ctx.Caches.DetailSegments);
    const bool lit = ctx.Lighting();
    gl.FrontFace(Winding::CCW);
    SetPropColour(ctx, slot, 7, 131, 94);
    gl.Enable(Cap::CullFace);
    Band(gl, lit, ring, p.X, p.Y, -p.Z, {r, 0}, {r, h}, false, 1, 0);
    // Lid is drawn under CW and Band under CCW, here and in the barrel. With culling on, the wrong
    // winding would hide the lid from above.
    gl.FrontFace(Winding::CW);
    SetPropColour(ctx, slot, 130, 72, 9);
    Lid(gl, lit, ring, p.X, p.Y + h, -p.Z, r);
    gl.FrontFace(Winding::CCW);
    gl.PolygonMode(PolyMode::Fill);
}

// Fixed measures, three bands of 29.5 each: the wall widens from 25.25 to 29.25, runs straight,
// and narrows again to 25.25 at 88.5, where the lid lies. The plan disc uses the widest radius.
void DrawBarrel(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const bool lit = ctx.Lighting();
    // Made before the branch because the plan and the 3D shape share it; the angle is finer when
    // lighting is on.
    const Ring ring = ClosedRing(lit ? kPi / 10 : kPi / 6);
    if (plan) {
        gl.LoadName(p.Number);
        DirectPlanColour(ctx, slot, 198, 233, 244);
        PlanDisc(gl, ring, p.X, p.Z, 29.25f);
        return;
    }
    Begin3D(ctx, slot);
    const float x = p.X, y = p.Y, z = -p.Z;
    gl.FrontFace(Winding::CW);
    SetPropColour(ctx, slot, 168, 221, 238);
    Lid(gl, lit, ring, x, y + 88.5f, z, 25.25f);
    gl.FrontFace(Winding::CCW);
    gl.Enable(Cap::CullFace);
    SetPropColour(ctx, slot, 37, 145, 233);
    // The last two numbers are the outward and upward parts of the normal. It tips up a little
    // where the wall draws in towards the top, and the lowest band mirrors it with a minus sign.
    Band(gl, lit, ring, x, y, z, {29.25f, 59}, {25.25f, 88.5f}, false, 0.9889f, 0.1485f);
    SetPropColour(ctx, slot, 22, 130, 218);
    Band(gl, lit, ring, x, y, z, {29.25f, 29.5f}, {29.25f, 59}, false, 1, 0);
    SetPropColour(ctx, slot, 37, 145, 233);
    Band(gl, lit, ring, x, y, z, {25.25f, 0}, {29.25f, 29.5f}, false, 0.9889f, -0.1485f);
    gl.PolygonMode(PolyMode::Fill);
}

// One tyre of the common profile, its axis along +y from its base at (x, y, z) in the current frame.
void DrawTyre(Gl& gl, bool lit, const Ring& ring, float x, float y, float z) {
    // The sine and cosine of 45 degrees, since both bevels go 2.5 outwards over a height of 2.5.
    // Changing the bevel radii or heights means changing this as well.
    constexpr float kTilt = 0.7071f;
    // Each pair is a radius and a height. This slope drops 2.5 while going in by 7.5, so its
    // normal points mostly up and slightly towards the axis.
    Band(gl, lit, ring, x, y, z, {26.5f, 20}, {19, 17.5f}, false, -0.325f, 0.945f); // inner slope
    Band(gl, lit, ring, x, y, z, {29, 17.5f}, {26.5f, 20}, false, kTilt, kTilt);    // upper bevel
    Band(gl, lit, ring, x, y, z, {29, 2.5f}, {29, 17.5f}, false, 1, 0);             // tread
    Band(gl, lit, ring, x, y, z, {26.5f, 0}, {29, 2.5f}, false, kTilt, -kTilt);     // lower bevel
}

// Limits both tyre routines. At 20 units a tyre, a stack ends at 2000 and a row is no longer than
// that.
constexpr int kMostTyres = 100;

void DrawTyreStack(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    if (plan) {
        gl.LoadName(p.Number);
        DirectPlanColour(ctx, slot, 100, 100, 100);
        gl.Disable(Cap::CullFace);
        const Ring ring = TyreRing(kPi / 8);
        gl.Begin(Prim::TriangleStrip);
        // The strip alternates between the inner radius 19 and the outer 29, which leaves the hole
        // open. The count plays no part, so a stack of no tyres still shows on the plan.
        for (int k = 0; k < ring.Count; ++k)
            for (const float r : {19.0f, 29.0f}) gl.Vertex2f(p.X + r * ring.Sin[k], p.Z - r * ring.Cos[k]);
        gl.End();
        return;
    }
    Begin3D(ctx, slot);
    ChooseCircleDetail(ctx, p.X, p.Y, -p.Z);
    const Ring ring = TyreRing(kPi / ctx.Caches.DetailSegments);
    gl.Disable(Cap::CullFace);
    gl.FrontFace(Winding::CCW);
    SetPropColour(ctx, slot, 90, 90, 90);
    const int tyres = WholeCount(p.P[0], kMostTyres);
    // Each tyre is 20 high, so the next one stands right on it: three have their bases at 0, 20
    // and 40 above p.Y.
    for (int i = 0; i < tyres; ++i) DrawTyre(gl, ctx.Lighting(), ring, p.X, p.Y + 20 * i, -p.Z);
    gl.PolygonMode(PolyMode::Fill);
}

// Tyres lying on their side in a row downrange; turned by +R.
void DrawTyresOnSide(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const int tyres = WholeCount(p.P[0], kMostTyres);
    if (plan) {
        gl.LoadName(p.Number);
        SetPropColour(ctx, slot, 0, 255, 0);
        const Frame f(p.X, p.Y, -p.Z, -p.R);
        // Negative because w grows towards the front and the row runs away from it; three tyres
        // reach back to -60.
        const float back = -20.0f * tyres;
        // The first corner is repeated at the end so that the loop can read k + 1 without wrapping
        // round.
        const float corners[5][2] = {{-29, 0}, {29, 0}, {29, back}, {-29, back}, {-29, 0}};
        gl.Begin(Prim::Lines);
        for (int k = 0; k < 4; ++k) {
            f.PlanVertex(gl, corners[k][0], corners[k][1]);
            f.PlanVertex(gl, corners[k + 1][0], corners[k + 1][1]);
        }
        gl.End();
        return;
    }
    Begin3D(ctx, slot);
    const bool lit = ctx.Lighting();
    const Ring ring = TyreRing(lit ? kPi / 50 : kPi / 8);
    gl.Disable(Cap::CullFace);
    gl.FrontFace(Winding::CCW);
    SetPropColour(ctx, slot, 90, 90, 90);
    gl.PushMatrix();
    // Lifts the axis by the outer radius of a tyre, 29, so that the treads rest on the ground.
    gl.Translatef(p.X, p.Y + 29, -p.Z);
    // Tips the tyres' axis from +y to -z, downrange. The turn on the next line acts first, about
    // the axis that this tilt makes vertical, so it swings the row over the ground: at p.R = 90
    // the row runs towards -x. Swapping the two would roll the tyres instead.
    gl.Rotatef(-90, 1, 0, 0);
    gl.Rotatef(p.R, 0, 0, 1);
    for (int i = 0; i < tyres; ++i) DrawTyre(gl, lit, ring, 0, 20.0f * i, 0);
    gl.PopMatrix();
    gl.PolygonMode(PolyMode::Fill);
}

// An open tube lying on the ground, from its near end downrange; turned by +R.
void DrawPipe(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const float d = p.P[0], length = p.P[1];
    // Both sides of the wall must be drawn, since the inside shows through the open ends.
    gl.Disable(Cap::CullFace);
    gl.FrontFace(Winding::CCW);
    if (plan) {
        gl.LoadName(p.Number);
        SetPropColour(ctx, slot, 150, 150, 150);
        gl.PushMatrix();
        // The plan's second axis is p.Z, not its negative, so here a positive turn swings the far
        // end towards -x, as the turn in the 3D branch does.
        gl.Translatef(p.X, p.Z, 0);
        gl.Rotatef(p.R, 0, 0, 1);
        gl.Begin(Prim::Quads);
        gl.Vertex2f(-d / 2, 0);
        gl.Vertex2f(d / 2, 0);
        gl.Vertex2f(d / 2, length);
        gl.Vertex2f(-d / 2, length);
        gl.End();
        gl.PopMatrix();
        return;
    }
    Begin3D(ctx, slot);
    const bool lit = ctx.Lighting();
    gl.PushMatrix();
    // Raised by its radius so that the tube touches the ground along its length instead of being
    // sunk in half way.
    gl.Translatef(p.X, p.Y + d / 2, -p.Z);
    gl.Rotatef(-90, 1, 0, 0);
    gl.Rotatef(p.R, 0, 0, 1);
    SetPropColour(ctx, slot, 90, 90, 90);
    Band(gl, lit, ClosedRing(lit ? kPi / 20 : kPi / 8), 0, 0, 0, {d / 2, 0}, {d / 2, length}, false, 1, 0);
    gl.PopMatrix();
    gl.PolygonMode(PolyMode::Fill);
}

// The mound of the start-up mesh stretched over the pile's footprint, corners cut on the plan.
void DrawSoil(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    // Each size is held to 0..1000 for the plan and the 3D shape alike, so a negative or huge
    // value cannot turn the pile inside out or fill the scene.
    const float width = std::clamp(p.P[0], 0.0f, 1000.0f), length = std::clamp(p.P[1], 0.0f, 1000.0f);
    const float height = std::clamp(p.P[2], 0.0f, 1000.0f);
    if (plan) {
        gl.LoadName(p.Number);
        // A pile narrower than two corner cuts keeps its size; the cuts shrink so the outline stays convex.
        const float cu = std::min(30.0f, width / 2), cw = std::min(30.0f, length / 2);
        gl.Disable(Cap::CullFace);
        gl.PushMatrix();
        gl.Translatef(p.X, p.Z, 0);
        gl.Rotatef(-p.R, 0, 0, 1);
        SetPropColour(ctx, slot, 109, 128, 103);
        // With a width of 100 and a length of 40 the cuts are cu = 30 and cw = 20. The first two
        // points then coincide at (0, 20) and the side comes to a point; longer cuts would cross
        // over, and Prim::Polygon needs a convex outline.
        const float octagon[8][2] = {
            {0, cw},     {0, length - cw}, {cu, length}, {width - cu, length}, {width, length - cw},
            {width, cw}, {width - cu, 0},  {cu, 0}};
        gl.Begin(Prim::Polygon);
        for (const auto& v : octagon) gl.Vertex2f(v[0], v[1]);
        gl.End();
        gl.PopMatrix();
        return;
    }
    Begin3D(ctx, slot);
    gl.Enable(Cap::CullFace);
    gl.PushMatrix();
    gl.Translatef(p.X, p.Y, -p.Z);
    gl.Rotatef(-p.R, 0, 1, 0);
    gl.FrontFace(Winding::CCW);
    // Worked out once before the loops. The first index tells the two vertices of a node apart,
    // the one on the next row (0) from the one on its own row (1); the second is a bit of the
    // node's Shade.
    const Rgb8 shades[2][2] = {{PropColour(ctx, slot, 129, 116, 96), PropColour(ctx, slot, 119, 118, 113)},
                               {PropColour(ctx, slot, 46, 123, 19), PropColour(ctx, slot, 128, 115, 87)}};
    auto colour = [&gl](Rgb8 c) { gl.Color3ub(std::uint8_t(c.R), std::uint8_t(c.G), std::uint8_t(c.B)); };
    const bool lit = ctx.Lighting();
    const auto& mesh = ctx.Caches.Soil.Points;
    // A grid of kSoilGrid nodes has one interval fewer, so the last node falls exactly on the far
    // edge.
    const float du = width / (kSoilGrid - 1), dw = length / (kSoilGrid - 1);
    // Each strip joins a row to the next, so the last row starts none of its own.
    for (int row = 0; row + 1 < kSoilGrid; ++row) {
        gl.Begin(Prim::TriangleStrip);
        for (int c = 0; c < kSoilGrid; ++c) {
            const SoilPoint& node = mesh[row][c];
            // Leaves out both vertices of the node; the strip then runs on from the last visible
            // node to the next one.
            if (!node.Visible) continue;
            // One normal, that of the node on this row, serves both vertices that follow.
            if (lit) gl.Normal3f(node.Normal.X, node.Normal.Y, node.Normal.Z);
            colour(shades[0][node.Shade & 1]);
            gl.Vertex3f(du * c, mesh[row + 1][c].Height * height, -dw * (row + 1));
            // Bit 1 chooses the colour here and bit 0 the one above. A Shade of 2 gives
            // shades[0][0] for the next row's vertex and shades[1][1] for this one.
            colour(shades[1][(node.Shade >> 1) & 1]);
            gl.Vertex3f(du * c, node.Height * height, -dw * row);
        }
        gl.End();
    }
    gl.PopMatrix();
    gl.PolygonMode(PolyMode::Fill);
}

// A solid of revolution of (height, radius) bands, white with one red stripe at the neck.
void DrawBowlingPin(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const bool lit = ctx.Lighting();
    if (plan) {
        gl.LoadName(p.Number);
        DirectPlanColour(ctx, slot, 100, 100, 100);
        PlanDisc(gl, ClosedRing(lit ? 2 * kPi / 28 : kPi / 8), p.X, p.Z, 7);
        return;
    }
    Begin3D(ctx, slot);
    gl.Enable(Cap::CullFace);
    // Opposite to the CCW used for the bands of the drum and barrel; it goes with the last
    // argument of Band below, which is true here and false there. Change them together.
    gl.FrontFace(Winding::CW);
    const Ring ring = ClosedRing(lit ? 2 * kPi / 28 : kPi / 8);
    // Each pair is a radius and then a height, from the base up to 38.1. The first and last radius
    // of 0.01 close the pin almost to a point, so it needs no lids.
    static constexpr RingEdge kProfile[] = {
        {0.01f, 0},      {5.16f, 0},      {7.08f, 8.57f},  {7.08f, 14.92f}, {3.08f, 23.81f},
        {3.08f, 27.62f}, {3.75f, 32.07f}, {3.75f, 35.29f}, {2, 37.1f},      {0.01f, 38.1f}};
    // Counts from 0: band 4 joins the points at heights 23.81 and 27.62, both of radius 3.08. A
    // point added or removed before it shifts the stripe.
    constexpr int kRedBand = 4;
    for (int k = 0; k + 1 < int(std::size(kProfile)); ++k) {
        k == kRedBand ? SetPropColour(ctx, slot, 200, 0, 0) : SetPropColour(ctx, slot, 200, 200, 200);
        Band(gl, lit, ring, p.X, p.Y, -p.Z, kProfile[k], kProfile[k + 1], true);
    }
    gl.PolygonMode(PolyMode::Fill);
}

// A ridge tent from the middle of its front edge back downrange, with a door in each gable.
void DrawTent(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const float wall = p.P[0], roof = p.P[1], side = p.P[2], front = p.P[3], half = front / 2;
    // The walls and roof are single sheets that can be seen from inside through the doors, so
    // neither side may be culled.
    gl.Disable(Cap::CullFace);
    gl.FrontFace(Winding::CW);
    if (plan) {
        gl.LoadName(p.Number);
        gl.PushMatrix();
        // Line mode draws the filled quad as an outline. It has to be set back to fill before this
        // branch returns, as the plan does not pass the reset at the end.
        gl.PolygonMode(PolyMode::Line);
        gl.Translatef(p.X, p.Z, 0);
        gl.Rotatef(-p.R, 0, 0, 1);
        SetPropColour(ctx, slot, 149, 115, 64);
        gl.Begin(Prim::Quads);
        gl.Vertex2f(-half, 0);
        gl.Vertex2f(-half, side);
        gl.Vertex2f(half, side);
        gl.Vertex2f(half, 0);
        gl.End();
        gl.PolygonMode(PolyMode::Fill);
        gl.PopMatrix();
        return;
    }
    Begin3D(ctx, slot);
    const bool lit = ctx.Lighting();
    gl.PushMatrix();
    gl.Translatef(p.X, p.Y, -p.Z);
    gl.Rotatef(-p.R, 0, 1, 0);
    // An upright panel between two ground points, from height v0 to v1. Equal u values make a side
    // wall and equal w values a piece of a gable.
    auto quad = [&gl](float u0, float v0, float w0, float u1, float v1, float w1) {
        gl.Vertex3f(u0, v0, w0);
        gl.Vertex3f(u0, v1, w0);
        gl.Vertex3f(u1, v1, w1);
        gl.Vertex3f(u1, v0, w1);
    };
    SetPropColour(ctx, slot, 122, 95, 54);
    gl.Begin(Prim::Quads);
    for (const float u : {-half, half}) {
        if (lit) gl.Normal3f(u < 0 ? -1.0f : 1.0f, 0, 0);
        quad(u, 0, 0, u, wall, -side);
    }
    gl.End();
    SetPropColour(ctx, slot, 149, 115, 64);
    gl.Begin(Prim::Quads);
    for (const float u : {-half, half}) {
        if (lit) gl.Normal3f(u < 0 ? -0.7071f : 0.7071f, 0.7071f, 0);
        // From the eaves up to the ridge at u = 0 and along it to the back. The loop draws one
        // slope for each side, and both meet at wall + roof.
        gl.Vertex3f(u, wall, 0);
        gl.Vertex3f(0, wall + roof, 0);
        gl.Vertex3f(0, wall + roof, -side);
        gl.Vertex3f(u, wall, -side);
    }
    gl.End();
    SetPropColour(ctx, slot, 140, 125, 64);
    // Doors wider than the front open the whole gable below the eaves.
    for (const auto& [w, door, facing] : {std::tuple{0.0f, p.P[4], 1.0f}, std::tuple{-side, p.P[5], -1.0f}}) {
        // Half the door's width, held within the front. With a front of 200, a door of 80 gives d
        // = 40 and panels from -100 to -40 and from 40 to 100; a negative door gives 0, so the
        // panels meet in the middle and close the gable.
        const float d = std::clamp(door, 0.0f, front) / 2;
        if (lit) gl.Normal3f(0, 0, facing);
        gl.Begin(Prim::Triangles);
        gl.Vertex3f(-half, wall, w);
        gl.Vertex3f(0, wall + roof, w);
        gl.Vertex3f(half, wall, w);
        gl.End();
        // A door as wide as the front leaves no panels, only the triangle above the eaves that is
        // already drawn.
        if (d >= half) continue;
        gl.Begin(Prim::Quads);
        quad(-half, 0, w, -d, wall, w);
        quad(d, 0, w, half, wall, w);
        gl.End();
    }
    gl.PopMatrix();
    gl.PolygonMode(PolyMode::Fill);
}

} // namespace

// The span refers to a static array, so it stays valid for the whole run. The two line types share
// one routine and differ only in their ShapeRole; a new prop needs its routine above and a row
// here.
std::span<const NamedRoutine> OtherPropRoutines() {
    static constexpr NamedRoutine kRoutines[] = {
        {"Charge Line", DrawLine, ShapeRole::Blocking},
        {"Fault Line", DrawLine, ShapeRole::AreaBoundary},
        {"Shooting Box", DrawShootingBox, ShapeRole::ShootingBox},
        {"Table", DrawTableProp, ShapeRole::Blocking},
        {"Chair", DrawChair, ShapeRole::Blocking},
        {"Chain", DrawChain, ShapeRole::Ignored},
        {"Hay Bale", DrawBale, ShapeRole::Blocking},
        {"Small Gun", DrawGun, ShapeRole::Blocking},
        {"Drum; 44Gal", DrawDrum, ShapeRole::Blocking},
        {"Barrel; 200 Litre", DrawBarrel, ShapeRole::Blocking},
        {"Tyres; Stack", DrawTyreStack, ShapeRole::Blocking},
        {"Tyres; Stack on Side", DrawTyresOnSide, ShapeRole::Blocking},
        {"Pipe; Horizontal", DrawPipe, ShapeRole::Blocking},
        {"Soil; Pile", DrawSoil, ShapeRole::Blocking},
        {"Bowling Pin", DrawBowlingPin, ShapeRole::Blocking},
        {"Tent", DrawTent, ShapeRole::Blocking},
    };
    return kRoutines;
}

} // namespace mervanto
