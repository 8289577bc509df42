// Draw routines of the walls and barricades: the simple wall, the doorway, the walls with ports
// (their faces from the wall pool), the portable wall, the NRA barricades, the tunnel and timber.
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mervanto {

namespace {

constexpr int kWallR = 7, kWallG = 103, kWallB = 55;
constexpr int kPlanR = 0, kPlanG = 255, kPlanB = 0;
constexpr Rgb8 kLining{7, 80, 55};
constexpr Rgb8 kPortWallFace{7, 90, 55};
constexpr Rgb8 kPortWallSelected{200, 0, 0};
constexpr Rgb8 kBarricadeUpright{180, 65, 65};
constexpr int kBarricadeR = 52, kBarricadeG = 130, kBarricadeB = 152;
constexpr float kTunnelSlatPitch = 15, kTunnelSlatWidth = 5, kTunnelWallThickness = 5;
constexpr float kPortableBar = 2.5f;

// A prop's own frame: u along it, v up, w towards the shooter when R is 0. The usual turn by -R,
// or its mirror by +R, which the doorway and the walls with ports have always used.
struct Frame {
    Vec3 Origin; // the reference point, GL coordinates
    float C, S, Sign;
    Frame(const Prop& p, bool mirrored)
        : Origin{p.X, p.Y, -p.Z}, C(std::cos(Radians(p.R))), S(std::sin(Radians(p.R))),
          Sign(mirrored ? -1.0f : 1.0f) {}
    Vec3 Direction(float u, float v, float w) const {
        return {u * C - Sign * w * S, v, Sign * u * S + w * C};
    }
    Vec3 At(float u, float v, float w) const { return Origin + Direction(u, v, w); }
    // The plan point (x, downrange) under (u, w).
    void Plan(Gl& gl, float u, float w) const {
        const Vec3 p = At(u, 0, w);
        gl.Vertex2f(p.X, -p.Z);
    }
};

void Vertex(Gl& gl, const Vec3& p) {
    gl.Vertex3f(p.X, p.Y, p.Z);
}

void SetColour(Gl& gl, Rgb8 c) {
    gl.Color3ub(std::uint8_t(c.R), std::uint8_t(c.G), std::uint8_t(c.B));
}

// A rectangle given by its local corners in order around, as a four-vertex strip; nothing when it
// has no area.
void Rect(RenderContext& ctx, const Frame& f, const Vec3 (&q)[4], const Vec3& normal) {
    const Vec3 a = q[1] - q[0], b = q[3] - q[0];
    if (Dot(Cross(a, b), Cross(a, b)) == 0) return;
    Gl& gl = ctx.Gl;
    if (ctx.Lighting()) {
        const Vec3 n = f.Direction(normal.X, normal.Y, normal.Z);
        gl.Normal3f(n.X, n.Y, n.Z);
    }
    gl.Begin(Prim::TriangleStrip);
    for (int i : {0, 1, 3, 2}) Vertex(gl, f.At(q[i].X, q[i].Y, q[i].Z));
    gl.End();
}

// Faces across the frame's three axes: at a fixed w, u or v, spanning the other two.
void FaceAtW(RenderContext& ctx, const Frame& f, float w, float u0, float u1, float v0, float v1,
             float facing) {
    Rect(ctx, f, {{u0, v0, w}, {u0, v1, w}, {u1, v1, w}, {u1, v0, w}}, {0, 0, facing});
}
void FaceAtU(RenderContext& ctx, const Frame& f, float u, float w0, float w1, float v0, float v1,
             float facing) {
    Rect(ctx, f, {{u, v0, w0}, {u, v1, w0}, {u, v1, w1}, {u, v0, w1}}, {facing, 0, 0});
}
void FaceAtV(RenderContext& ctx, const Frame& f, float v, float u0, float u1, float w0, float w1,
             float facing) {
    Rect(ctx, f, {{u0, v, w0}, {u0, v, w1}, {u1, v, w1}, {u1, v, w0}}, {0, facing, 0});
}

// An upright box over u0..u1 and w0..w1 of the prop's usual (-R) frame, base above the prop's Y.
void Box(RenderContext& ctx, const Prop& p, float u0, float u1, float w0, float w1, float base, float height,
         bool cull = true) {
    DrawBox(ctx, cull, u0, w1, u0, w0, u1, w0, u1, w1, p.X, p.Y + base, -p.Z, height, p.R);
}

// A footprint on the plan, as four separate sides or as one loop.
void PlanOutline(RenderContext& ctx, const Frame& f, Prim kind, float u0, float u1, float w0, float w1) {
    Gl& gl = ctx.Gl;
    const float corners[4][2] = {{u0, w1}, {u1, w1}, {u1, w0}, {u0, w0}};
    gl.Begin(kind);
    for (int i = 0; i < 4; ++i) {
        f.Plan(gl, corners[i][0], corners[i][1]);
        if (kind == Prim::Lines) f.Plan(gl, corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
    }
    gl.End();
}

// Every routine names itself for picking and follows the wire-frame switch; all end filled.
const Prop& BeginProp(RenderContext& ctx, int slot) {
    const Prop& p = ctx.Prop(slot);
    ApplyWireFrame(ctx);
    ctx.Gl.LoadName(p.Number);
    return p;
}

void EndProp(RenderContext& ctx) {
    ctx.Gl.PolygonMode(PolyMode::Fill);
}

void DrawSimpleWall(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = BeginProp(ctx, slot);
    const float width = p.P[0], height = p.P[1], thick = p.P[2];
    if (plan) {
        SetPropColour(ctx, slot, kPlanR, kPlanG, kPlanB);
        PlanOutline(ctx, Frame(p, false), Prim::Lines, 0, width, -thick, 0);
    } else {
        SetPropColour(ctx, slot, kWallR, kWallG, kWallB);
        ChooseCircleDetail(ctx, p.X, p.Y, -p.Z);
        // Far away a thin wall is its front face alone.
        if (ctx.Caches.DetailNear || thick > 5)
            DrawBox(ctx, true, 0, 0, 0, -thick, width, -thick, width, 0, p.X, p.Y, -p.Z, height, p.R);
        else
            DrawPanel(ctx, 0, 0, 0, -thick, width, -thick, width, 0, p.X, p.Y, -p.Z, height, p.R);
    }
    EndProp(ctx);
}

// The door is clamped into the wall when drawn; the stored values stay as they are.
void DrawDoorway(RenderContext& ctx, int slot, bool plan) {
    ctx.Gl.FrontFace(Winding::CW);
    const Prop& p = BeginProp(ctx, slot);
    const Frame f(p, true);
    const float width = std::max(p.P[0], 0.0f), height = std::max(p.P[1], 0.0f), thick = p.P[2];
    const float left = std::clamp(p.P[3], 0.0f, width), door = std::clamp(p.P[4], 0.0f, width - left);
    const float doorTop = std::clamp(p.P[5], 0.0f, height), right = left + door;
    if (plan) {
        SetPropColour(ctx, slot, kPlanR, kPlanG, kPlanB);
        PlanOutline(ctx, f, Prim::Lines, 0, width, -thick, 0);
        PlanOutline(ctx, f, Prim::Lines, left, right, -thick, 0);
        EndProp(ctx);
        return;
    }
    SetPropColour(ctx, slot, kWallR, kWallG, kWallB);
    ctx.Gl.Disable(Cap::CullFace);
    FaceAtV(ctx, f, height, 0, width, -thick, 0, 1);
    for (const auto& [w, facing] : {std::pair{0.0f, 1.0f}, std::pair{-thick, -1.0f}}) {
        FaceAtW(ctx, f, w, 0, left, 0, height, facing);
        FaceAtW(ctx, f, w, right, width, 0, height, facing);
        FaceAtW(ctx, f, w, left, right, doorTop, height, facing);
    }
    FaceAtU(ctx, f, 0, 0, -thick, 0, height, -1);
    FaceAtU(ctx, f, width, 0, -thick, 0, height, 1);
    FaceAtU(ctx, f, left, 0, -thick, 0, doorTop, 1);
    FaceAtU(ctx, f, right, 0, -thick, 0, doorTop, -1);
    FaceAtV(ctx, f, doorTop, left, right, -thick, 0, -1);
    EndProp(ctx);
}

// Port walls keep their own colours: no print darkening, and a darker red when selected.
Rgb8 PortWallColour(RenderContext& ctx, int slot, Rgb8 own) {
    if (ctx.Options().Monochrome) return {0, 0, 0};
    if (!ctx.RealPrint() && ctx.Prop(slot).Selected) return kPortWallSelected;
    return own;
}

void DrawPortWall(RenderContext& ctx, int slot, bool plan) {
    Gl& gl = ctx.Gl;
    gl.FrontFace(Winding::CW);
    const Prop& p = BeginProp(ctx, slot);
    const Frame f(p, true);
    const float thick = p.P[2];
    if (plan) {
        // Ports do not show on the plan, so the plan needs no record.
        SetPropColour(ctx, slot, kPlanR, kPlanG, kPlanB);
        PlanOutline(ctx, f, Prim::Lines, 0, p.P[0], -thick, 0);
        EndProp(ctx);
        return;
    }
    WallPool& pool = *ctx.Caches.Walls;
    const WallUse use = WallRecordFor(pool, ctx.Type(slot), p, ctx.StageIndex(), slot);
    if (use.Record < 0) {
        EndProp(ctx);
        return;
    }
    // The face, its ports and its ends are all drawn from the record, so they always agree.
    const WallRecord& r = pool.Records[use.Record];
    const float width = float(r.Width), height = float(r.Height);
    gl.Disable(Cap::CullFace);
    SetColour(gl, PortWallColour(ctx, slot, kLining));
    for (int i = 0; i < r.PortCount; ++i) {
        const WallPort& port = r.Ports[i];
        const float u0 = float(port.Left), u1 = float(port.Left + port.Width);
        const float v0 = float(port.Bottom), v1 = float(port.Bottom + port.Height);
        FaceAtV(ctx, f, v0, u0, u1, -thick, 0, 1);
        FaceAtV(ctx, f, v1, u0, u1, -thick, 0, -1);
        FaceAtU(ctx, f, u0, 0, -thick, v0, v1, 1);
        FaceAtU(ctx, f, u1, 0, -thick, v0, v1, -1);
    }
    SetColour(gl, PortWallColour(ctx, slot, kPortWallFace));
    FaceAtU(ctx, f, 0, 0, -thick, 0, height, -1);
    FaceAtU(ctx, f, width, 0, -thick, 0, height, 1);
    FaceAtV(ctx, f, height, 0, width, -thick, 0, 1);
    gl.Begin(Prim::Triangles);
    for (const auto& [w, facing] : {std::pair{0.0f, 1.0f}, std::pair{-thick, -1.0f}}) {
        if (ctx.Lighting()) {
            const Vec3 n = f.Direction(0, 0, facing);
            gl.Normal3f(n.X, n.Y, n.Z);
        }
        for (int t = 0; t < r.TriangleCount; ++t)
            for (const WallPoint& q : r.Triangles[t]) Vertex(gl, f.At(float(q.X), float(q.Y), w));
    }
    gl.End();
    EndProp(ctx);
}

// Feet, posts and panel are boxes of the prop's frame; the panel is kept within its posts' height.
void DrawPortableWall(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = BeginProp(ctx, slot);
    const float width = p.P[0], top = std::max(p.P[2], 0.0f), under = std::clamp(p.P[1], 0.0f, top);
    constexpr float half = kPortableBar / 2;
    if (plan) {
        SetPropColour(ctx, slot, 30, 0, 200);
        PlanOutline(ctx, Frame(p, false), Prim::LineLoop, 0, width, -kPortableBar, kPortableBar);
        EndProp(ctx);
        return;
    }
    ctx.Gl.FrontFace(Winding::CW);
    SetPropColour(ctx, slot, 133, 160, 175);
    for (float u : {0.0f, width}) {
        Box(ctx, p, u - half, u + half, -50, 50, 0, kPortableBar);
        Box(ctx, p, u - half, u + half, -half, half, 0, top);
    }
    SetPropColour(ctx, slot, 154, 154, 154);
    Box(ctx, p, 0, width, -half, half, under, top - under);
    EndProp(ctx);
}

// The barricade's panel pieces: u from, u to, base, height.
struct Piece {
    float U0, U1, Base, Height;
};
constexpr Piece kPlainPanel[] = {{-28, 28, 62, 120}};
// Around a 15 by 15 port from 140 to 155 above the ground.
constexpr Piece kPortPanel[] = {
    {-28, -7.5f, 62, 120}, {7.5f, 28, 62, 120}, {-7.5f, 7.5f, 62, 78}, {-7.5f, 7.5f, 155, 27}};

void DrawBarricade(RenderContext& ctx, int slot, bool plan, std::span<const Piece> panel) {
    Gl& gl = ctx.Gl;
    gl.FrontFace(Winding::CW);
    gl.Disable(Cap::CullFace);
    const Prop& p = BeginProp(ctx, slot);
    if (plan) {
        const Frame f(p, false);
        SetPropColour(ctx, slot, kBarricadeR, kBarricadeG, kBarricadeB);
        PlanOutline(ctx, f, Prim::LineLoop, -30, 30, 0, 93);
        gl.Begin(Prim::Lines);
        f.Plan(gl, -30, 2);
        f.Plan(gl, 30, 2);
        gl.End();
        EndProp(ctx);
        return;
    }
    SetColour(gl, kBarricadeUpright);
    Box(ctx, p, -30, -28, 0, 2, 0, 182);
    Box(ctx, p, 28, 30, 0, 2, 0, 182);
    SetPropColour(ctx, slot, kBarricadeR, kBarricadeG, kBarricadeB);
    Box(ctx, p, -30, 30, 0, 93, 0, 2);
    for (const Piece& piece : panel) Box(ctx, p, piece.U0, piece.U1, 0, 2, piece.Base, piece.Height);
    EndProp(ctx);
}

void DrawPlainBarricade(RenderContext& ctx, int slot, bool plan) {
    DrawBarricade(ctx, slot, plan, kPlainPanel);
}

void DrawPortBarricade(RenderContext& ctx, int slot, bool plan) {
    DrawBarricade(ctx, slot, plan, kPortPanel);
}

void DrawTunnel(RenderContext& ctx, int slot, bool plan) {
    Gl& gl = ctx.Gl;
    gl.FrontFace(Winding::CW);
    gl.Disable(Cap::CullFace);
    const Prop& p = BeginProp(ctx, slot);
    const float halfWidth = p.P[0] / 2, length = p.P[1], halfLength = length / 2, height = p.P[2];
    if (plan) {
        SetPropColour(ctx, slot, 182, 166, 100);
        PlanOutline(ctx, Frame(p, false), Prim::LineLoop, -halfWidth, halfWidth, -halfLength, halfLength);
        EndProp(ctx);
        return;
    }
    SetPropColour(ctx, slot, 172, 156, 100);
    Box(ctx, p, -halfWidth, -halfWidth + kTunnelWallThickness, -halfLength, halfLength, 0, height);
    Box(ctx, p, halfWidth - kTunnelWallThickness, halfWidth, -halfLength, halfLength, 0, height);
    SetPropColour(ctx, slot, 182, 166, 100);
    for (int i = 0; kTunnelSlatPitch * i < length; ++i) {
        const float front = halfLength - kTunnelSlatPitch * i;
        Box(ctx, p, -halfWidth, halfWidth, front - kTunnelSlatWidth, front, height, 1);
    }
    EndProp(ctx);
}

// A board lying flat, its length along u and its width behind its front edge, its far end raised
// by the tilt (stored in hundredths of a degree); on the plan its length shortens with the tilt.
void DrawBoard(RenderContext& ctx, int slot, bool plan, float width, float length, float thick, Rgb8 colour) {
    const Prop& p = BeginProp(ctx, slot);
    const float tilt = p.P[3] / 100;
    SetPropColour(ctx, slot, colour.R, colour.G, colour.B);
    Gl& gl = ctx.Gl;
    if (plan) {
        PlanOutline(ctx, Frame(p, false), Prim::LineLoop, 0, length * std::cos(Radians(tilt)), -width, 0);
    } else {
        gl.PushMatrix();
        gl.Translatef(p.X, p.Y, -p.Z);
        gl.Rotatef(-p.R, 0, 1, 0);
        gl.Rotatef(tilt, 0, 0, 1);
        DrawBox(ctx, false, 0, 0, 0, -width, length, -width, length, 0, 0, 0, 0, thick, 0);
        gl.PopMatrix();
    }
    EndProp(ctx);
}

void DrawTimberSheet(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    DrawBoard(ctx, slot, plan, p.P[0], p.P[1], p.P[2], {202, 149, 38});
}

void DrawTimber4x2(RenderContext& ctx, int slot, bool plan) {
    const Prop& p = ctx.Prop(slot);
    DrawBoard(ctx, slot, plan, p.P[0], p.P[2], p.P[1], {202, 149, 58});
}

} // namespace

std::span<const NamedRoutine> WallRoutines() {
    static constexpr NamedRoutine kRoutines[] = {
        {"Wall; Simple", DrawSimpleWall, ShapeRole::Blocking},
        {"Wall; Doorway", DrawDoorway, ShapeRole::Blocking},
        {"Wall; One Port", DrawPortWall, ShapeRole::Blocking},
        {"Wall; Two Ports", DrawPortWall, ShapeRole::Blocking},
        {"Wall; Three Ports", DrawPortWall, ShapeRole::Blocking},
        {"Wall; Four Ports", DrawPortWall, ShapeRole::Blocking},
        {"Wall; Portable", DrawPortableWall, ShapeRole::Blocking},
        {"NRA Barricade", DrawPlainBarricade, ShapeRole::Blocking},
        {"NRA Barricade with Port", DrawPortBarricade, ShapeRole::Blocking},
        {"Cooper Tunnel", DrawTunnel, ShapeRole::Blocking},
        {"Timber; Generic Sheet", DrawTimberSheet, ShapeRole::Blocking},
        {"Timber; Generic 4x2", DrawTimber4x2, ShapeRole::Blocking},
    };
    return kRoutines;
}

} // namespace mervanto
