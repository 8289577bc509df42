// Queries over what the recording backend kept, shared by the render tests: primitives by pick
// name, kind and colour, and the extent of their vertices.
#pragma once

#include "render/RecordingGl.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace mervanto::testing {

using PrimFilter = std::function<bool(const RecordedPrimitive&)>;

inline std::vector<const RecordedPrimitive*> Select(const RecordingGl& gl, const PrimFilter& keep) {
    std::vector<const RecordedPrimitive*> out;
    for (const auto& p : gl.Primitives)
        if (keep(p)) out.push_back(&p);
    return out;
}

inline std::vector<const RecordedPrimitive*> Named(const RecordingGl& gl, int name) {
    return Select(gl, [name](const RecordedPrimitive& p) { return p.Name == name; });
}

inline bool IsFilled(Prim k) {
    return k == Prim::Triangles || k == Prim::TriangleFan || k == Prim::TriangleStrip || k == Prim::Quads ||
           k == Prim::Polygon;
}

struct Extent {
    float MinX = std::numeric_limits<float>::max(), MinY = MinX, MinZ = MinX;
    float MaxX = std::numeric_limits<float>::lowest(), MaxY = MaxX, MaxZ = MaxX;
    int Vertices = 0;
    void Add(const RecordedVertex& v) {
        MinX = std::min(MinX, v.X), MinY = std::min(MinY, v.Y), MinZ = std::min(MinZ, v.Z);
        MaxX = std::max(MaxX, v.X), MaxY = std::max(MaxY, v.Y), MaxZ = std::max(MaxZ, v.Z);
        ++Vertices;
    }
};

inline Extent ExtentOf(const std::vector<const RecordedPrimitive*>& prims) {
    Extent e;
    for (const auto* p : prims)
        for (const auto& v : p->Vertices) e.Add(v);
    return e;
}

// Filled geometry of one prop, optionally only in one colour.
inline std::vector<const RecordedPrimitive*> Fills(const RecordingGl& gl, int name) {
    return Select(gl, [name](const RecordedPrimitive& p) { return p.Name == name && IsFilled(p.Kind); });
}

// Every vertex of the prop's filled geometry drawn in the colour.
inline std::vector<RecordedVertex> VerticesIn(const RecordingGl& gl, int name, Rgb colour) {
    std::vector<RecordedVertex> out;
    for (const auto* p : Fills(gl, name))
        for (const auto& v : p->Vertices)
            if (v.Colour == colour) out.push_back(v);
    return out;
}

} // namespace mervanto::testing
