// Records primitives with the modelview stack applied, so geometry tests read world coordinates
// and the same stream can later be written out as vector drawings.
#include "render/RecordingGl.h"
#include "model/Kit.h"

#include <cmath>

namespace mervanto {

namespace {
// Keeps a small model of OpenGL's state and turns draw calls into lists that can be inspected.
// Begin copies the current state into an open primitive, Vertex3f adds points and normals carried
// through the top matrix, and End moves the result to the list. Text is stored at once, as an
// origin and two axes. The matrix stack must hold at least one entry, because the transforms read
// its top without checking.
constexpr std::array<double, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

RecordingGl::RecordingGl() {
    Clear();
}

void RecordingGl::Clear() {
    Primitives.clear();
    Texts.clear();
    // One identity matrix is the base entry that PushMatrix, Multiply and Apply rely on. Colour,
    // normal and modes are not reset here.
    stack_.assign(1, kIdentity);
    names_.clear();
}

void RecordingGl::Begin(Prim kind) {
    // Starts from a fresh record, so a primitive still open from an earlier Begin is dropped.
    // State changed after this point does not reach the primitive, except colour and normal, which
    // are taken per vertex.
    current_ = RecordedPrimitive{};
    current_.Kind = kind;
    current_.Colour = colour_;
    current_.Name = names_.empty() ? 0 : names_.back();
    current_.Front = front_;
    current_.Mode = mode_;
    current_.Culling = IsEnabled(Cap::CullFace);
    current_.Stippled = IsEnabled(Cap::LineStipple);
    current_.Lit = IsEnabled(Cap::Lighting);
    open_ = true;
}

void RecordingGl::End() {
    if (!open_) return;
    Primitives.push_back(std::move(current_));
    open_ = false;
}

void RecordingGl::Vertex3f(float x, float y, float z) {
    if (!open_) return;
    const auto p = Apply(x, y, z, 1);
    current_.Vertices.push_back({p.X, p.Y, p.Z, colour_});
    // With w = 0 the translation has no effect on the normal; the length is then restored because
    // a scale would change it.
    Vec3 n = Apply(normal_.X, normal_.Y, normal_.Z, 0);
    const float len = Length(n);
    if (len > 0) n = {n.X / len, n.Y / len, n.Z / len};
    current_.Normals.push_back(n);
}

void RecordingGl::Normal3f(float x, float y, float z) {
    normal_ = {x, y, z};
}
void RecordingGl::Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    colour_ = RgbUb(r, g, b);
}
void RecordingGl::Color3f(float r, float g, float b) {
    colour_ = {r, g, b};
}

void RecordingGl::InitNames() {
    names_.clear();
}
void RecordingGl::PushName(int name) {
    names_.push_back(name);
}
void RecordingGl::LoadName(int name) {
    // Outside selection mode OpenGL ignores an empty stack; keep the name anyway for tests.
    if (names_.empty())
        names_.push_back(name);
    else
        names_.back() = name;
}

void RecordingGl::PushMatrix() {
    stack_.push_back(stack_.back());
}
void RecordingGl::PopMatrix() {
    // The base entry stays even when there are more pops than pushes.
    if (stack_.size() > 1) stack_.pop_back();
}
void RecordingGl::LoadIdentity() {
    stack_.back() = kIdentity;
}

// Puts m to the right of the top matrix, so the latest call acts on a vertex first: a translation
// by 10 followed by a scale by 2 takes x = 1 to 12.
void RecordingGl::Multiply(const Matrix& m) {
    const Matrix a = stack_.back();
    Matrix r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * m[col * 4 + k];
            r[col * 4 + row] = s;
        }
    stack_.back() = r;
}

Vec3 RecordingGl::Apply(double x, double y, double z, double w) const {
    const Matrix& m = stack_.back();
    return {static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12] * w),
            static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13] * w),
            static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14] * w)};
}

void RecordingGl::Translatef(float x, float y, float z) {
    Matrix m = kIdentity;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    Multiply(m);
}

void RecordingGl::Rotatef(float degrees, float x, float y, float z) {
    // The matrix glRotate documents, about the normalised axis.
    double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (len == 0) return;
    const double a = x / len, b = y / len, c = z / len;
    const double t = Radians<double>(degrees);
    const double co = std::cos(t), si = std::sin(t), k = 1 - co;
    // Listed column by column, so the first four values are the image of the X axis.
    Matrix m = {a * a * k + co,
                b * a * k + c * si,
                a * c * k - b * si,
                0,
                a * b * k - c * si,
                b * b * k + co,
                b * c * k + a * si,
                0,
                a * c * k + b * si,
                b * c * k - a * si,
                c * c * k + co,
                0,
                0,
                0,
                0,
                1};
    Multiply(m);
}

void RecordingGl::Scalef(float x, float y, float z) {
    Matrix m = kIdentity;
    m[0] = x;
    m[5] = y;
    m[10] = z;
    Multiply(m);
}

void RecordingGl::CallLists(std::string_view text) {
    RecordedText t;
    t.Text = std::string(text);
    t.Origin = Apply(0, 0, 0, 1);
    // The axes keep the scale, so text scaled by 12 has axes of length 12.
    t.XAxis = Apply(1, 0, 0, 0);
    t.YAxis = Apply(0, 1, 0, 0);
    t.ListBase = listBase_;
    t.Colour = colour_;
    t.Name = names_.empty() ? 0 : names_.back();
    Texts.push_back(std::move(t));
}

} // namespace mervanto
