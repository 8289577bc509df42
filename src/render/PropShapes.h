// Shapes the furniture, construction material and vehicle routines share: a prop's turned local
// frame, rings of angles, bands of solids of revolution and the plan colours set directly.
#pragma once

#include "render/SceneRenderer.h"

#include <array>
#include <cmath>
#include <numbers>

namespace mervanto {

// A prop's local frame: u across, v up, w towards the front, turned as glRotatef(-degrees, 0, 1, 0)
// turns. Pass -R for the types that turn by +R.
struct Frame {
    float X, Y, Z; // the reference point in room coordinates (Z is minus the prop's depth)
    Turn T;
    Frame(float x, float y, float z, float degrees) : X(x), Y(y), Z(z), T(degrees) {}

    void Vertex(Gl& gl, float u, float v, float w) const {
        gl.Vertex3f(X + u * T.C - w * T.S, Y + v, Z + u * T.S + w * T.C);
    }
    void Normal(Gl& gl, float u, float v, float w) const {
        gl.Normal3f(u * T.C - w * T.S, v, u * T.S + w * T.C);
    }
    // The same local point on the plan (x, depth), ignoring its height.
    void PlanVertex(Gl& gl, float u, float w) const {
        gl.Vertex2f(X + u * T.C - w * T.S, -(Z + u * T.S + w * T.C));
    }
};

// The points of a circle as sines and cosines, walked from a full turn downwards.
inline constexpr int kMaxRingPoints = 128;
struct Ring {
    int Count = 0;
    std::array<float, kMaxRingPoints> Sin{}, Cos{};
    void Add(float a) {
        if (Count == kMaxRingPoints) return;
        Sin[Count] = std::sin(a);
        Cos[Count] = std::cos(a);
        ++Count;
    }
};

// From a hair short of a full turn down by the step while above zero, closed at the start again.
inline Ring ClosedRing(float step) {
    constexpr float kStart = 6.283f;
    Ring ring;
    for (int k = 0; kStart - k * step > 0 && ring.Count < kMaxRingPoints - 1; ++k)
        ring.Add(kStart - k * step);
    ring.Add(kStart);
    return ring;
}

// From a full turn down by the step while not below minus half a step, so the last point closes it.
inline Ring TyreRing(float step) {
    const float start = 2 * std::numbers::pi_v<float>;
    Ring ring;
    for (int k = 0; start - k * step >= -step / 2; ++k) ring.Add(start - k * step);
    return ring;
}

// One end of a band of a solid of revolution: radius and height along its axis.
struct RingEdge {
    float R, H;
};

// A quad strip between two rings around the axis through (cx, cy, cz) pointing along +y. With the
// edges given in profile order its outside lies on the side of (dh, -dr); the strip is wound so
// that side is the front for the winding given. The normal is (nr sin a, ny, nr cos a).
inline void Band(Gl& gl, bool lit, const Ring& ring, float cx, float cy, float cz, RingEdge a, RingEdge b,
                 bool cwFront, float nr, float ny) {
    const RingEdge first = cwFront ? b : a, second = cwFront ? a : b;
    gl.Begin(Prim::TriangleStrip); // the same triangles a quad strip would make
    for (int k = 0; k < ring.Count; ++k) {
        const float s = ring.Sin[k], c = ring.Cos[k];
        if (lit) gl.Normal3f(nr * s, ny, nr * c);
        gl.Vertex3f(cx + first.R * s, cy + first.H, cz + first.R * c);
        gl.Vertex3f(cx + second.R * s, cy + second.H, cz + second.R * c);
    }
    gl.End();
}

// The same with the normal of the band's own slope.
inline void Band(Gl& gl, bool lit, const Ring& ring, float cx, float cy, float cz, RingEdge a, RingEdge b,
                 bool cwFront) {
    const float dh = b.H - a.H, dr = b.R - a.R;
    float len = std::sqrt(dh * dh + dr * dr);
    if (len == 0) len = 1;
    Band(gl, lit, ring, cx, cy, cz, a, b, cwFront, dh / len, -dr / len);
}

// A flat disc facing up (clockwise seen from above), as the lids are drawn.
inline void Lid(Gl& gl, bool lit, const Ring& ring, float cx, float cy, float cz, float r) {
    if (lit) gl.Normal3f(0, 1, 0);
    gl.Begin(Prim::TriangleFan);
    gl.Vertex3f(cx, cy, cz);
    for (int k = 0; k < ring.Count; ++k) gl.Vertex3f(cx + r * ring.Sin[k], cy, cz + r * ring.Cos[k]);
    gl.End();
}

// The plan colour of the round props, set directly so printing does not darken it.
inline void DirectPlanColour(RenderContext& ctx, int slot, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (ctx.Options().Monochrome)
        ctx.Gl.Color3ub(0, 0, 0);
    else if (ctx.Prop(slot).Selected)
        ctx.Gl.Color3ub(192, 0, 0);
    else
        ctx.Gl.Color3ub(r, g, b);
}

// A filled circle on the plan around (x, depth). Culling is off: the winding the plan finds left by
// the previous prop must not hide it.
inline void PlanDisc(Gl& gl, const Ring& ring, float x, float depth, float r) {
    gl.Disable(Cap::CullFace);
    gl.Begin(Prim::TriangleFan);
    gl.Vertex2f(x, depth);
    for (int k = 0; k < ring.Count; ++k) gl.Vertex2f(x + r * ring.Sin[k], depth - r * ring.Cos[k]);
    gl.End();
}

} // namespace mervanto
