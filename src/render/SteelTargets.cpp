// Draw routines of the steel targets: poppers in two profiles and two sizes, and the round and
// square plates, in 3D and on the plan.
#include "render/SceneRenderer.h"

#include <cmath>

namespace mervanto {

namespace {

constexpr int kSteelR = 200, kSteelG = 200, kSteelB = 220;
constexpr float kFullScale = 2.54f;      // inches to centimetres
constexpr float kMiniScale = 1.6933333f; // two thirds of full size
// Must match the largest entry of kProfileU, because the plan line is drawn from this constant and
// not from the table: 5.979 * 2.54 is about 15.19 either side of the prop at full size.
constexpr float kDiscHalfWidth = 5.979f; // widest point of the disc, in profile units

// Points 0 to 19 run round the outline from the foot's left corner over the top to its right
// corner, and point 20 is the disc's centre. The U and Y tables are paired by index, and the index
// lists in DrawPopper rely on this order.
constexpr int kProfilePoints = 21;
constexpr float kProfileU[kProfilePoints] = {-3,      -4,       -5.3743f, -5.979f, -5.7439f, -4.7022f, -3,
                                             -3,      -2.4271f, -0.9271f, 0.9271f, 2.4271f,  3,        3,
                                             4.7022f, 5.7439f,  5.979f,   5.3743f, 4,        3,        0};
constexpr float kPopperY[kProfilePoints] = {0,        22.5279f, 24.3322f, 26.4979f, 28.7342f, 30.7269f,
                                            32.1962f, 38.625f,  40.3884f, 41.4782f, 41.4782f, 40.3884f,
                                            38.625f,  32.1962f, 30.7269f, 28.7342f, 26.4979f, 24.3322f,
                                            22.5279f, 0,        27};
// Points 7 and 12 stand at the height of 6 and 13 here, so the two neck triangles have no area and
// the cap sits straight on the disc. The index lists therefore serve both profiles unchanged.
constexpr float kClassicPopperY[kProfilePoints] = {0,        22.5279f, 24.3322f, 26.4979f, 28.7342f, 30.7269f,
                                                   32.1962f, 32.1962f, 32.4872f, 32.928f,  32.928f,  32.4872f,
                                                   32.1962f, 32.1962f, 30.7269f, 28.7342f, 26.4979f, 24.3322f,
                                                   22.5279f, 0,        27};

// Works out to (-sin R, 0, cos R), at right angles to a popper's across direction (cos R, 0, sin
// R). With R = 0 it is (0, 0, 1).
void FaceNormalFor(RenderContext& ctx, float r) {
    if (ctx.Lighting()) ctx.Gl.Normal3f(std::sin(Radians(r + 180)), 0, -std::cos(Radians(r + 180)));
}

void DrawPopper(RenderContext& ctx, int slot, bool plan, float s, const float* profileY) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const Turn t(p.R);
    if (plan) {
        gl.LoadName(p.Number);
        SetPropColour(ctx, slot, kSteelR, kSteelG, kSteelB);
        const float half = kDiscHalfWidth * s;
        gl.Begin(Prim::Lines);
        // Plan Z is the negative of the 3D z, so the sine terms take the opposite sign to those in
        // the vertex lambda and both views show the same turn.
        gl.Vertex2f(p.X - half * t.C, p.Z + half * t.S);
        gl.Vertex2f(p.X + half * t.C, p.Z - half * t.S);
        gl.End();
        return;
    }
    BeginTargetFace(ctx, slot);
    // Scales about the prop's position, which is the middle of the foot, so a larger grow spreads
    // the profile sideways and upwards but leaves the base at p.Y.
    auto vertex = [&](int i, float grow = 1, float front = 0) {
        const float u = kProfileU[i] * s * grow, y = profileY[i] * s * grow;
        gl.Vertex3f(p.X + u * t.C, p.Y + y, -p.Z + u * t.S + front);
    };
    SetPropColour(ctx, slot, kSteelR, kSteelG, kSteelB);
    FaceNormalFor(ctx, p.R);
    // Body, disc, neck and cap as one batch of triangles.
    static constexpr int kBody[] = {0, 1, 18, 18, 19, 0, 6, 7, 12, 12, 13, 6};
    // Each neighbouring pair makes a triangle with point 20, twelve in all. The step from 6 to 13
    // runs along the neck's base and the last, from 18 to 1, along the top of the body, which
    // closes the disc.
    static constexpr int kDiscRim[] = {1, 2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18, 1};
    gl.Begin(Prim::Triangles);
    for (int i : kBody) vertex(i);
    for (int k = 0; k + 1 < int(std::size(kDiscRim)); ++k) {
        vertex(20);
        vertex(kDiscRim[k]);
        vertex(kDiscRim[k + 1]);
    }
    // The cap is a fan of five triangles from the middle of the neck's top over points 7 to 12.
    const float capY = profileY[7] * s;
    for (int i = 7; i < 12; ++i) {
        gl.Vertex3f(p.X, p.Y + capY, -p.Z);
        vertex(i);
        vertex(i + 1);
    }
    gl.End();
    gl.Color3ub(0, 0, 0);
    gl.Begin(Prim::LineLoop);
    // Stops before point 20, which lies inside the outline. The extra one per cent and the half
    // unit in z keep the line from coinciding with the face's own edge.
    for (int i = 0; i < 20; ++i) vertex(i, 1.01f, 0.5f);
    gl.End();
    // The outline left black as the current colour, so the label's colour has to be set again.
    if (ctx.RealPrint())
        SetPropColour(ctx, slot, 0, 0, 0);
    else
        SetPropColour(ctx, slot, kSteelR, kSteelG, kSteelB);
    // At full size the label stands 45 * 2.54 = 114.3 above the foot, clear of the taller
    // profile's top at about 105.4.
    if (p.Scored) Draw3DLabel(ctx, slot, p.X, p.Y + 45 * s, -p.Z, 15);
    gl.PolygonMode(PolyMode::Fill);
}

// The parameter is the plate's diameter in both views; the disc's radius is half of it.
void DrawRoundPlate(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const Turn t(p.R);
    const float diameter = p.P[0];
    if (plan) {
        gl.LoadName(p.Number);
        SetPropColour(ctx, slot, kSteelR, kSteelG, kSteelB);
        gl.Begin(Prim::Lines);
        gl.Vertex2f(p.X - 0.5f * diameter * t.C, p.Z - 0.5f * diameter * t.S);
        gl.Vertex2f(p.X + 0.5f * diameter * t.C, p.Z + 0.5f * diameter * t.S);
        gl.End();
        return;
    }
    BeginTargetFace(ctx, slot);
    if (ctx.RealPrint())
        SetPropColour(ctx, slot, 0, 0, 0);
    else
        SetPropColour(ctx, slot, kSteelR, kSteelG, kSteelB);
    FaceNormalFor(ctx, p.R);
    // The position is the plate's centre, not its foot, so the disc reaches from p.Y - r to p.Y +
    // r.
    const float r = diameter / 2;
    // The plate's face turns the other way to the other props: across is (cos R, 0, -sin R).
    auto rim = [&](float a) {
        gl.Vertex3f(p.X + r * std::sin(a) * t.C, p.Y + r * std::cos(a), -p.Z - r * std::sin(a) * t.S);
    };
    gl.Begin(Prim::TriangleFan);
    gl.Vertex3f(p.X, p.Y, -p.Z);
    // Sixteenths of a turn, stepping down from a hair short of a full turn while above zero.
    constexpr float kStart = 6.283f, kStep = 0.3926991f;
    // Gives sixteen rim points: k = 15 is at about 0.3925, while k = 16 would fall just below zero
    // and ends the loop. Repeating the first point afterwards closes the sixteenth triangle.
    for (int k = 0; kStart - k * kStep > 0; ++k) rim(kStart - k * kStep);
    rim(kStart);
    gl.End();
    if (p.Scored) Draw3DLabel(ctx, slot, p.X, p.Y + r + 10, -p.Z, 15);
    gl.PolygonMode(PolyMode::Fill);
}

void DrawSquarePlate(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    const float w = p.P[0], h = p.P[1];
    if (!plan) ApplyWireFrame(ctx);
    gl.LoadName(p.Number);
    SetPropColour(ctx, slot, kSteelR, kSteelG, kSteelB);
    if (!plan) {
        DrawBox(ctx, true, 0, 0, 0, -1, w, -1, w, 0, p.X, p.Y, -p.Z, h, p.R);
        gl.PolygonMode(PolyMode::Fill);
        return;
    }
    const Turn t(p.R);
    // The position is one corner here, not the middle. With R = 0 and w = 30 the plan is a strip
    // from X to X + 30, one unit deep towards greater Z.
    const float ax = p.X, az = p.Z, bx = p.X + w * t.C, bz = p.Z - w * t.S;
    const float cx = bx + t.S, cz = bz + t.C, dx = p.X + t.S, dz = p.Z + t.C;
    gl.Begin(Prim::Lines);
    // The first corner is repeated at the end so that the fourth edge needs no special case.
    const float pts[5][2] = {{ax, az}, {bx, bz}, {cx, cz}, {dx, dz}, {ax, az}};
    for (int i = 0; i < 4; ++i) {
        gl.Vertex2f(pts[i][0], pts[i][1]);
        gl.Vertex2f(pts[i + 1][0], pts[i + 1][1]);
    }
    gl.End();
}

void PopperFull(RenderContext& c, int s, bool plan) {
    DrawPopper(c, s, plan, kFullScale, kPopperY);
}
void PopperMini(RenderContext& c, int s, bool plan) {
    DrawPopper(c, s, plan, kMiniScale, kPopperY);
}
void ClassicPopper(RenderContext& c, int s, bool plan) {
    DrawPopper(c, s, plan, kFullScale, kClassicPopperY);
}
void ClassicPopperMini(RenderContext& c, int s, bool plan) {
    DrawPopper(c, s, plan, kMiniScale, kClassicPopperY);
}

} // namespace

std::span<const NamedRoutine> SteelTargetRoutines() {
    // Static because the returned span only points at the table, which must outlive the call.
    static constexpr NamedRoutine kRoutines[] = {
        {"Popper Full Size", PopperFull, ShapeRole::Scoring},
        {"Popper Mini Size", PopperMini, ShapeRole::Scoring},
        {"Popper; Classic", ClassicPopper, ShapeRole::Scoring},
        {"Popper; Classic Mini", ClassicPopperMini, ShapeRole::Scoring},
        {"IPSC Plate", DrawRoundPlate, ShapeRole::Scoring},
        {"IPSC Plate; Square", DrawSquarePlate, ShapeRole::Scoring},
    };
    return kRoutines;
}

} // namespace mervanto
