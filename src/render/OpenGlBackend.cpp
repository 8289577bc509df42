// Forwards the Gl interface to OpenGL 1.1 and wraps the views' camera set-up, the selection pass
// and glyph tessellation, so no other core source but the offscreen context needs the GL headers.
#include "render/OpenGlBackend.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <deque>

#ifndef CALLBACK
#define CALLBACK
#endif

namespace mervanto {

namespace {

// Passes the Gl interface's calls on to the matching OpenGL calls, turning the program's enums
// into GL constants through two tables, and adds the free functions a view needs around its
// drawing. The GL calls act on whichever context is current on the calling thread; cutting glyphs
// into triangles and scanning hit records need none. A pick draws the scene in selection mode and
// then scans the records for the nearest name, while a text goes from outlines to triangles to
// display lists. Much of the state set here stays set after the call, so set-up, light, camera and
// drawing depend on their order.
constexpr GLenum kPrims[] = {GL_POINTS,         GL_LINES,        GL_LINE_LOOP, GL_LINE_STRIP, GL_TRIANGLES,
                             GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS,     GL_POLYGON};
constexpr GLenum kCaps[] = {GL_CULL_FACE,      GL_LIGHTING,     GL_LIGHT0,
                            GL_COLOR_MATERIAL, GL_LINE_STIPPLE, GL_DEPTH_TEST};

// The enum's value is the index and its range is not checked, so the table must follow the order
// in which Prim declares its values; ToGl(Cap) relies on the same match with kCaps.
GLenum ToGl(Prim p) {
    return kPrims[static_cast<int>(p)];
}
GLenum ToGl(Cap c) {
    return kCaps[static_cast<int>(c)];
}

} // namespace

void OpenGlBackend::Begin(Prim kind) {
    glBegin(ToGl(kind));
}
void OpenGlBackend::End() {
    glEnd();
}
void OpenGlBackend::Vertex3f(float x, float y, float z) {
    glVertex3f(x, y, z);
}
void OpenGlBackend::Normal3f(float x, float y, float z) {
    glNormal3f(x, y, z);
}
void OpenGlBackend::Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    glColor3ub(r, g, b);
}
void OpenGlBackend::Color3f(float r, float g, float b) {
    glColor3f(r, g, b);
}
void OpenGlBackend::InitNames() {
    glInitNames();
}
void OpenGlBackend::PushName(int name) {
    glPushName(static_cast<GLuint>(name));
}
// Replaces the top of the name stack, so in selection mode a name must have been pushed first; on
// an empty stack OpenGL reports an error and changes nothing.
void OpenGlBackend::LoadName(int name) {
    glLoadName(static_cast<GLuint>(name));
}
void OpenGlBackend::FrontFace(Winding w) {
    glFrontFace(w == Winding::CW ? GL_CW : GL_CCW);
}
void OpenGlBackend::PolygonMode(PolyMode mode) {
    glPolygonMode(GL_FRONT_AND_BACK, mode == PolyMode::Line ? GL_LINE : GL_FILL);
}
void OpenGlBackend::LineStipple(int factor, std::uint16_t pattern) {
    glLineStipple(factor, pattern);
}
void OpenGlBackend::Enable(Cap cap) {
    glEnable(ToGl(cap));
}
void OpenGlBackend::Disable(Cap cap) {
    glDisable(ToGl(cap));
}
void OpenGlBackend::PushMatrix() {
    glPushMatrix();
}
void OpenGlBackend::PopMatrix() {
    glPopMatrix();
}
void OpenGlBackend::LoadIdentity() {
    glLoadIdentity();
}
void OpenGlBackend::Translatef(float x, float y, float z) {
    glTranslatef(x, y, z);
}
void OpenGlBackend::Rotatef(float degrees, float x, float y, float z) {
    glRotatef(degrees, x, y, z);
}
void OpenGlBackend::Scalef(float x, float y, float z) {
    glScalef(x, y, z);
}
void OpenGlBackend::ListBase(unsigned base) {
    glListBase(base);
}
// Each byte is taken as unsigned and added to the list base, so a byte of 128 or more points
// beyond a font's glyph lists. The length is passed along, so the text needs no terminator.
void OpenGlBackend::CallLists(std::string_view text) {
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}
void OpenGlBackend::CallList(unsigned list) {
    glCallList(list);
}
void OpenGlBackend::NewList(unsigned list) {
    glNewList(list, GL_COMPILE);
}
void OpenGlBackend::EndList() {
    glEndList();
}

// Walks the records one after another: a count of names, the nearest and farthest depth, then the
// names, outermost first. The words {1, 1073741824, d, 7} give names = 1, depth = 0.25 and last =
// 3, so 7 is picked and the next record starts at word 4.
int NearestHitName(const std::uint32_t* buffer, int bufferWords, int hitCount) {
    int picked = -1;
    // A depth word divided by 2^32 stays below 1, so the first named record beats this start
    // value. The strict comparison then keeps the earlier of two equal depths.
    double nearest = 1.0;
    long at = 0;
    for (int h = 0; h < hitCount; ++h) {
        if (at + 3 > bufferWords) break;
        const long names = buffer[at];
        const double depth = buffer[at + 1] / 4294967296.0;
        const long last = at + 2 + names; // the innermost name of the record
        // A record that runs past the buffer ends the scan, since no later record could be
        // located; the best name so far still counts.
        if (last >= bufferWords) break;
        // A record made with an empty name stack has no name to return, but its three words are
        // still stepped over.
        if (names > 0 && depth < nearest) {
            nearest = depth;
            picked = static_cast<int>(buffer[last]);
        }
        at = last + 1;
    }
    return picked;
}

int SelectionPass(const PickRequest& request, const std::function<void()>& drawScene,
                  std::array<std::uint32_t, kSelectionWords>& buffer) {
    static_assert(sizeof(GLuint) == sizeof(std::uint32_t));
    buffer.fill(0);
    // The buffer has to be given before selection mode is entered; OpenGL refuses it afterwards.
    glSelectBuffer(kSelectionWords, buffer.data());
    GLint viewport[4] = {request.Viewport[0], request.Viewport[1], request.Viewport[2], request.Viewport[3]};
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glRenderMode(GL_SELECT);
    glLoadIdentity();
    // The pick matrix must be multiplied in before the perspective, so that it enlarges the small
    // region after projection. Swapped, it would distort the view instead of narrowing it.
    gluPickMatrix(request.X, request.Y, request.RegionWidth, request.RegionHeight, viewport);
    gluPerspective(request.FovY, request.Aspect, request.Near, request.Far);
    glMatrixMode(GL_MODELVIEW);
    drawScene();
    // Leaving selection mode is what yields the hit count, or -1 when the records did not fit. The
    // projection mode is selected again before the pop because drawScene may have left another
    // one.
    const GLint hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return hits;
}

int PickInSelectionMode(const PickRequest& request, const std::function<void()>& drawScene) {
    std::array<std::uint32_t, kSelectionWords> buffer{};
    const int hits = SelectionPass(request, drawScene, buffer);
    return NearestHitName(buffer.data(), kSelectionWords, hits);
}

namespace {

// The tessellator's triangles of one glyph, gathered with no GL context current.
struct TessOut {
    GlyphTriangles* Glyph;
    std::deque<std::array<GLdouble, 3>> Combined; // keeps its elements in place
};

// Begin and end carry nothing worth keeping: with plain triangles, each three corners in a row are
// one triangle.
void CALLBACK TessBegin(GLenum, void*) {}
void CALLBACK TessEnd(void*) {}
void CALLBACK TessVertex(void* vertex, void* data) {
    const auto* p = static_cast<const GLdouble*>(vertex);
    static_cast<TessOut*>(data)->Glyph->Corners.push_back({p[0], p[1]});
}
// Registering an edge-flag callback makes the tessellator emit plain triangles only.
void CALLBACK TessEdgeFlag(GLboolean, void*) {}
// Called where contours cross or touch and a new point is needed. The tessellator keeps the
// returned address until the polygon ends, so the point lives in the pool; the weights are unused
// because a corner holds nothing but its position.
void CALLBACK TessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    auto& pool = static_cast<TessOut*>(data)->Combined;
    pool.push_back({coords[0], coords[1], coords[2]});
    *out = pool.back().data();
}

} // namespace

GlyphMeshes TessellateGlyphs(const GlyphSet& glyphs) {
    GlyphMeshes meshes;
    GLUtesselator* tess = gluNewTess();
    // Without a tessellator each glyph has no corners and a zero advance, so texts draw nothing.
    if (!tess) return meshes;
    using Callback = void(CALLBACK*)();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(TessBegin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(TessEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(TessVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(TessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(TessCombine));
    // The odd rule makes a contour inside another a hole whichever way either is traced: a point
    // in the ring of an O lies in one contour and is filled, a point in its middle lies in two and
    // stays empty.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0, 0, 1);
    for (int c = 0; c < kGlyphCount; ++c) {
        const GlyphOutline& glyph = glyphs[c];
        // Set before the test for contours, so that a blank without an outline still moves the
        // text on.
        meshes[c].Advance = glyph.Advance;
        if (glyph.Contours.empty()) continue;
        TessOut out{&meshes[c], {}};
        std::deque<std::array<GLdouble, 3>> points; // keeps its elements in place
        gluTessBeginPolygon(tess, &out);
        for (const auto& contour : glyph.Contours) {
            gluTessBeginContour(tess);
            for (const auto& p : contour) {
                points.push_back({p[0], p[1], 0});
                // The same address serves as the position and as the data handed to TessVertex
                // later, so it must stay valid until gluTessEndPolygon.
                gluTessVertex(tess, points.back().data(), points.back().data());
            }
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
    }
    gluDeleteTess(tess);
    return meshes;
}

// A static local is initialised once even when several threads arrive together; the later ones
// wait for the first to finish.
const GlyphMeshes& ViewGlyphMeshes() {
    static const GlyphMeshes meshes = TessellateGlyphs(ViewGlyphs());
    return meshes;
}

unsigned BuildViewGlyphLists() {
    return BuildGlyphLists(ViewGlyphMeshes());
}

unsigned BuildGlyphLists(const GlyphSet& glyphs) {
    return BuildGlyphLists(TessellateGlyphs(glyphs));
}

// The list for character code c is base + c, which is what lets CallLists use the bytes of a text
// directly. The lists belong to the context current here.
unsigned BuildGlyphLists(const GlyphMeshes& meshes) {
    const GLuint base = glGenLists(kGlyphCount);
    if (base == 0) return 0;
    for (int c = 0; c < kGlyphCount; ++c) {
        const GlyphTriangles& glyph = meshes[c];
        glNewList(base + c, GL_COMPILE);
        // Flat one-sided glyphs: keep them visible whatever culling the drawing left on.
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_CULL_FACE);
        if (!glyph.Corners.empty()) {
            glBegin(GL_TRIANGLES);
            for (const auto& p : glyph.Corners) glVertex3d(p[0], p[1], 0);
            glEnd();
        }
        glPopAttrib();
        // The move is left in the matrix on purpose for the next glyph: after advances of 0.5 and
        // 0.6 the third glyph starts at x = 1.1. Callers must push and pop the matrix around a
        // text.
        glTranslated(glyph.Advance, 0, 0);
        glEndList();
    }
    return base;
}

void LoadProjection(int width, int height, double fovY, double nearPlane, double farPlane) {
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovY, double(width) / double(height), nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void InitViewState(bool depthTest) {
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glShadeModel(GL_SMOOTH);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glClearColor(0, 0, 0, 1);
}

// Sets its own clear colour at each call, so the one from InitViewState does not reach this clear.
void ClearView(bool printMode) {
    if (printMode)
        glClearColor(1, 1, 1, 0);
    else
        glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void LoadIdentityModelview() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The position is transformed by the modelview matrix current at the call, so the light stays
// fixed to the viewer only if this runs before the camera is loaded. With w = 0 only the direction
// counts, the same as (-1, 1, 1).
void PlaceLight0() {
    const GLfloat position[4] = {-1000, 1000, 1000, 0};
    glEnable(GL_LIGHTING);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}

// Multiplies onto the current modelview, so load the identity first. The eye must differ from the
// centre and not look straight up or down, since up is +y.
void LookAt(const Vec3& eye, const Vec3& centre) {
    gluLookAt(eye.X, eye.Y, eye.Z, centre.X, centre.Y, centre.Z, 0, 1, 0);
}

void SetLighting(bool on) {
    if (!on) {
        DisableLighting();
        return;
    }
    // The two ambient parts add up to the full colour, 0.5 + 0.5, on a front face turned away from
    // the light; diffuse light adds up to half as much again, so 0.4 can rise to 0.6.
    const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 1};
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, grey);
    glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, grey);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
}

void SetLineWidth(float pixels) {
    glLineWidth(pixels);
}

void DisableLighting() {
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
}

SavedView CaptureView() {
    SavedView v;
    glGetDoublev(GL_MODELVIEW_MATRIX, v.Modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, v.Projection.data());
    glGetIntegerv(GL_VIEWPORT, v.Viewport.data());
    return v;
}

// Depth 0 gives the point on the near plane and depth 1 the one on the far plane, which together
// make a ray. When the matrices cannot be inverted, as in a SavedView that was never filled, the
// result is the origin.
Vec3 UnProject(const SavedView& view, double x, double y, double depth) {
    GLdouble px = 0, py = 0, pz = 0;
    gluUnProject(x, y, depth, view.Modelview.data(), view.Projection.data(), view.Viewport.data(), &px, &py,
                 &pz);
    return {float(px), float(py), float(pz)};
}

void FinishFrame() {
    glFinish();
}

void WarmViewContext(bool depthTest, unsigned glyphLists) {
    // The attribute stack does not cover the matrices, so both are pushed separately and popped in
    // reverse order at the end.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    InitViewState(depthTest);
    LoadProjection(1, 1, 45, 1, 100);
    ClearView(false);
    // Puts the shapes between the near plane at 1 and the far plane at 100, where they are not
    // clipped away.
    glTranslatef(0, 0, -10);
    OpenGlBackend gl;
    // Colours changed between the primitives of one batch, as the drawing does, make the driver
    // carry a colour with every vertex: other shaders than for one colour for all.
    const auto draw = [&gl, glyphLists](bool recolour) {
        gl.Color3ub(200, 180, 160);
        gl.Begin(Prim::Triangles);
        gl.Vertex3f(-1, -1, 0);
        gl.Vertex3f(1, -1, 0);
        gl.Vertex3f(0, 1, 0);
        gl.End();
        if (recolour) gl.Color3f(0, 1, 1);
        gl.Begin(Prim::Quads);
        gl.Normal3f(0, 0, 1);
        gl.Vertex3f(-1, -1, 0);
        gl.Vertex3f(1, -1, 0);
        gl.Vertex3f(1, 1, 0);
        gl.Vertex3f(-1, 1, 0);
        gl.End();
        if (recolour) gl.Color3f(1, 1, 0);
        gl.Begin(Prim::Lines);
        gl.Vertex3f(-1, -1, 0);
        gl.Vertex3f(1, 1, 0);
        gl.End();
        if (recolour) gl.Color3f(1, 1, 1);
        gl.Begin(Prim::LineLoop);
        gl.Vertex3f(-1, -1, 0);
        gl.Vertex3f(1, -1, 0);
        gl.Vertex3f(0, 1, 0);
        gl.End();
        if (glyphLists != 0) {
            gl.ListBase(glyphLists);
            gl.CallLists("A");
        }
        glFlush();
    };
    for (const bool lit : {false, true}) {
        // The plan is drawn without lighting, so it needs the unlit pass alone.
        if (lit && !depthTest) break;
        SetLighting(lit);
        draw(true);
    }
    glFinish();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

Picture ReadFramebuffer(int width, int height) {
    Picture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Format = PixelFormat::Bgr24;
    picture.Rows = RowOrder::BottomUp;
    picture.Pixels.resize(std::size_t(width) * height * 3);
    glFinish();
    // Rows are packed with no padding. With the default alignment of 4, a row 3 pixels wide would
    // take 12 bytes instead of 9 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // This attachment exists only on a framebuffer object, so one must be bound, not a window's
    // own surface.
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, picture.Pixels.data());
    return picture;
}

std::string GlInfo(int which) {
    static constexpr GLenum kNames[3] = {GL_VENDOR, GL_RENDERER, GL_VERSION};
    if (which < 0 || which > 2) return {};
    const auto* text = reinterpret_cast<const char*>(glGetString(kNames[which]));
    // glGetString gives null when no context is current, and a string must not be built from null.
    return text ? text : "";
}

} // namespace mervanto
