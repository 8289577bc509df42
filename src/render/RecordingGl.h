// A Gl backend that keeps what would be drawn: each primitive with its vertices in world
// coordinates (the modelview stack applied), colours, pick name and modes; texts likewise.
#pragma once

#include "model/Kit.h"
#include "render/Gl.h"

#include <array>
#include <string>
#include <vector>

namespace mervanto {

struct Rgb {
    float R = 1, G = 1, B = 1;
    bool operator==(const Rgb&) const = default;
};
// A colour given as bytes, as the draw routines mostly do.
inline Rgb RgbUb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}

struct RecordedVertex {
    float X = 0, Y = 0, Z = 0;
    Rgb Colour;
};

struct RecordedPrimitive {
    Prim Kind = Prim::Points;
    std::vector<RecordedVertex> Vertices;
    std::vector<Vec3> Normals; // the normal current at each vertex, world frame
    Rgb Colour;                // current when the primitive began
    int Name = 0;              // top of the name stack
    Winding Front = Winding::CCW;
    PolyMode Mode = PolyMode::Fill;
    bool Culling = false;
    bool Stippled = false;
    bool Lit = false;
};

struct RecordedText {
    std::string Text;
    Vec3 Origin; // where the first glyph starts
    Vec3 XAxis;  // one glyph unit along the text's base line
    Vec3 YAxis;  // one glyph unit up
    unsigned ListBase = 0;
    Rgb Colour;
    int Name = 0;
};

class RecordingGl final : public Gl {
public:
    RecordingGl();

    std::vector<RecordedPrimitive> Primitives;
    std::vector<RecordedText> Texts;
    int MatrixDepth() const { return static_cast<int>(stack_.size()) - 1; }
    bool IsEnabled(Cap cap) const { return caps_[static_cast<int>(cap)]; }
    PolyMode CurrentPolygonMode() const { return mode_; }
    int UnbalancedBegins() const { return open_ ? 1 : 0; }
    void Clear();

    void Begin(Prim kind) override;
    void End() override;
    void Vertex3f(float x, float y, float z) override;
    void Normal3f(float x, float y, float z) override;
    void Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
    void Color3f(float r, float g, float b) override;
    void InitNames() override;
    void PushName(int name) override;
    void LoadName(int name) override;
    void FrontFace(Winding w) override { front_ = w; }
    void PolygonMode(PolyMode mode) override { mode_ = mode; }
    void LineStipple(int, std::uint16_t) override {}
    void Enable(Cap cap) override { caps_[static_cast<int>(cap)] = true; }
    void Disable(Cap cap) override { caps_[static_cast<int>(cap)] = false; }
    void PushMatrix() override;
    void PopMatrix() override;
    void LoadIdentity() override;
    void Translatef(float x, float y, float z) override;
    void Rotatef(float degrees, float x, float y, float z) override;
    void Scalef(float x, float y, float z) override;
    void ListBase(unsigned base) override { listBase_ = base; }
    void CallLists(std::string_view text) override;
    void CallList(unsigned) override {}
    void NewList(unsigned) override {}
    void EndList() override {}

private:
    using Matrix = std::array<double, 16>; // column-major, as OpenGL's
    void Multiply(const Matrix& m);
    Vec3 Apply(double x, double y, double z, double w) const;

    std::vector<Matrix> stack_;
    std::vector<int> names_;
    std::array<bool, 6> caps_{};
    Rgb colour_;
    Vec3 normal_{0, 0, 1};
    Winding front_ = Winding::CCW;
    PolyMode mode_ = PolyMode::Fill;
    unsigned listBase_ = 0;
    bool open_ = false;
    RecordedPrimitive current_;
};

} // namespace mervanto
