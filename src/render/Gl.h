// The slice of OpenGL 1.1 the scene drawing speaks, as an interface: one backend forwards to the
// real library, another records the primitives in world coordinates for tests and vector output.
#pragma once

#include <cstdint>
#include <string_view>

namespace mervanto {

enum class Prim { Points, Lines, LineLoop, LineStrip, Triangles, TriangleStrip, TriangleFan, Quads, Polygon };
enum class Cap { CullFace, Lighting, Light0, ColorMaterial, LineStipple, DepthTest };
enum class Winding { CW, CCW };
enum class PolyMode { Fill, Line };

// What a prop's surfaces are to the stage checks: a scoring face, something a sight line cannot
// pass, or neither; shooting boxes and fault lines mark where the shooter stands with their plan
// lines. Unset is no answer, so a new type without one fails its test.
enum class ShapeRole : std::uint8_t { Unset, Ignored, Scoring, Blocking, ShootingBox, AreaBoundary };

class Gl {
public:
    virtual ~Gl() = default;

    virtual void Begin(Prim kind) = 0;
    virtual void End() = 0;
    virtual void Vertex3f(float x, float y, float z) = 0;
    virtual void Normal3f(float x, float y, float z) = 0;
    virtual void Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
    virtual void Color3f(float r, float g, float b) = 0;

    virtual void InitNames() = 0;
    virtual void PushName(int name) = 0;
    virtual void LoadName(int name) = 0;

    virtual void FrontFace(Winding w) = 0;
    // Always for front and back faces together.
    virtual void PolygonMode(PolyMode mode) = 0;
    virtual void LineStipple(int factor, std::uint16_t pattern) = 0;
    virtual void Enable(Cap cap) = 0;
    virtual void Disable(Cap cap) = 0;

    // Modelview stack.
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void LoadIdentity() = 0;
    virtual void Translatef(float x, float y, float z) = 0;
    virtual void Rotatef(float degrees, float x, float y, float z) = 0;
    virtual void Scalef(float x, float y, float z) = 0;

    // Glyph display lists: one list per character code from the base.
    virtual void ListBase(unsigned base) = 0;
    virtual void CallLists(std::string_view text) = 0;
    virtual void CallList(unsigned list) = 0;
    virtual void NewList(unsigned list) = 0; // compile only
    virtual void EndList() = 0;

    // What the surfaces drawn from here on are to the stage checks; only the shape recorder
    // listens, a picture ignores it.
    virtual void Role(ShapeRole) {}

    // Convenience for the many two-dimensional plan shapes.
    void Vertex2f(float x, float y) { Vertex3f(x, y, 0); }
};

} // namespace mervanto
