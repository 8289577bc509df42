// The Gl interface over the real OpenGL library, plus the GL-only services the views and the
// offscreen pictures need: projection and camera, selection-mode picking, the glyph display lists.
#pragma once

#include "model/Kit.h"
#include "render/Bitmap.h"
#include "render/Gl.h"
#include "render/Glyphs.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mervanto {

class OpenGlBackend final : public Gl {
public:
    void Begin(Prim kind) override;
    void End() override;
    void Vertex3f(float x, float y, float z) override;
    void Normal3f(float x, float y, float z) override;
    void Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
    void Color3f(float r, float g, float b) override;
    void InitNames() override;
    void PushName(int name) override;
    void LoadName(int name) override;
    void FrontFace(Winding w) override;
    void PolygonMode(PolyMode mode) override;
    void LineStipple(int factor, std::uint16_t pattern) override;
    void Enable(Cap cap) override;
    void Disable(Cap cap) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void LoadIdentity() override;
    void Translatef(float x, float y, float z) override;
    void Rotatef(float degrees, float x, float y, float z) override;
    void Scalef(float x, float y, float z) override;
    void ListBase(unsigned base) override;
    void CallLists(std::string_view text) override;
    void CallList(unsigned list) override;
    void NewList(unsigned list) override;
    void EndList() override;
};

// A pick in selection mode: the projection the view uses, narrowed to a small region around the
// pointer. Window coordinates have their origin bottom-left, as OpenGL's.
struct PickRequest {
    std::array<int, 4> Viewport{};
    double X = 0, Y = 0;
    double RegionWidth = 2, RegionHeight = 2;
    double FovY = 45, Aspect = 1, Near = 10, Far = 10000;
};

inline constexpr int kSelectionWords = 64;

// Renders drawScene (which loads its own camera into the modelview) in selection mode through a
// pick matrix around the request's point into buffer; returns the hit count, negative when the
// buffer overflowed. The projection matrix is left as it was and the modelview matrix is current
// afterwards.
int SelectionPass(const PickRequest& request, const std::function<void()>& drawScene,
                  std::array<std::uint32_t, kSelectionWords>& buffer);

// The same pass, returning the name nearest to the viewer, or -1 for no hit or an overflowing buffer.
int PickInSelectionMode(const PickRequest& request, const std::function<void()>& drawScene);

// The name of the nearest hit record; -1 when there is none or hitCount is negative.
int NearestHitName(const std::uint32_t* buffer, int bufferWords, int hitCount);

// A glyph as plain triangles, three corners each, in ems, and its advance.
struct GlyphTriangles {
    std::vector<std::array<double, 2>> Corners;
    double Advance = 0;
};
using GlyphMeshes = std::array<GlyphTriangles, kGlyphCount>;

// The outlines cut into triangles by the tessellator. Plain triangles, since Mesa's selection mode
// crashed on the tessellator's fans and strips. No GL context is needed.
GlyphMeshes TessellateGlyphs(const GlyphSet& glyphs);
// The view font (ViewGlyphs) tessellated once for the process; safe to ask from any thread, so the
// program starts it on one of its own before the windows need it.
const GlyphMeshes& ViewGlyphMeshes();

// Compiles 128 lists of filled glyphs into the current context, each ending with a translate by
// its advance so that a text is one CallLists. The glyphs are drawn with face culling off, since
// the plan's range outline leaves culling on. Returns the base list, 0 when none could be made.
unsigned BuildGlyphLists(const GlyphMeshes& meshes);
unsigned BuildGlyphLists(const GlyphSet& glyphs);
// The lists of the view font in the current context: what both views and the offscreen pictures
// write their texts with.
unsigned BuildViewGlyphLists();

// ---- The fixed-function state around a view's drawing, shared by the view windows and the
// offscreen pictures ----

// The matrices and viewport of the last paint, for turning pointer positions into rays.
struct SavedView {
    std::array<double, 16> Modelview{};
    std::array<double, 16> Projection{};
    std::array<int, 4> Viewport{0, 0, 1, 1};
};

// Viewport (0, 0, w, h) and a perspective projection; a zero height counts as 1.
void LoadProjection(int width, int height, double fovY, double nearPlane, double farPlane);
// Depth test and smooth shading for the 3D view, neither for the plan; black clear colour.
void InitViewState(bool depthTest);
void ClearView(bool printMode);
void LoadIdentityModelview();
// Light 0 as a directional light fixed to the viewer, from the left, above and behind.
void PlaceLight0();
void LookAt(const Vec3& eye, const Vec3& centre);
// The lighting switch: ambient model, light 0 and colour material, or all off.
void SetLighting(bool on);
void DisableLighting();
// The width of the lines drawn from now on, in pixels (1 in the views).
void SetLineWidth(float pixels);
SavedView CaptureView();
// Window point (origin bottom-left) at a window depth back into scene coordinates.
Vec3 UnProject(const SavedView& view, double x, double y, double depth);
void FinishFrame();

// Draws a few primitives into the current surface in each state a view of the kind sets up (depth
// test and lighting for the 3D view, neither for the plan; triangles with and without normals,
// lines, and the glyph lists when there are any), then puts every state back as it was. The driver
// compiles its shaders for a context at its first draws in a state, so a context warmed this way
// off the GUI thread paints its first picture without that wait.
void WarmViewContext(bool depthTest, unsigned glyphLists);

// The bound framebuffer object's colour, width x height from its corner, as bottom-up BGR rows
// once every drawing command has finished.
Picture ReadFramebuffer(int width, int height);

// The driver's vendor, renderer or version text (0, 1, 2) of the current context.
std::string GlInfo(int which);

} // namespace mervanto
