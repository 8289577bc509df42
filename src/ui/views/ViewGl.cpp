// Fixed-function OpenGL 1.1 state of the views: what the renderer expects to find set up when it
// draws, and the read-backs the mouse handlers need.
#include "ui/views/ViewGl.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace mervanto {

void LoadProjection(int width, int height, double fovY, double nearPlane, double farPlane) {
    // Keeps the aspect ratio below from dividing by zero. A view of 800 by 600 gets 1.333.
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovY, double(width) / double(height), nearPlane, farPlane);
    // Leaves the modelview matrix selected and at identity, ready for LookAt, which multiplies
    // onto whatever is there.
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

void ClearView(bool printMode) {
    // Paper pictures get a white ground and the screen a black one. The colour is set at each
    // clear, so a print leaves nothing behind for the next screen paint.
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

void PlaceLight0() {
    // The last 0 makes this a direction, not a place. OpenGL transforms it by the modelview matrix
    // of the moment, so the light stays fixed to the viewer only if this is called before LookAt.
    const GLfloat position[4] = {-1000, 1000, 1000, 0};
    glEnable(GL_LIGHTING);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}

void LookAt(const Vec3& eye, const Vec3& centre) {
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0, 1, 0);
}

void SetLighting(bool on) {
    if (!on) {
        DisableLighting();
        return;
    }
    const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 1};
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, grey);
    glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, grey);
    glEnable(GL_LIGHT0);
    // Colour material lets the scene's plain colour calls drive the lit surfaces; without it they
    // would all show the same material.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
}

void DisableLighting() {
    // Light 0 itself stays enabled, which has no effect while GL_LIGHTING is off.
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

Vec3 UnProject(const SavedView& view, double x, double y, double depth) {
    // Starting from zero gives the scene origin when the matrices cannot be inverted.
    GLdouble px = 0, py = 0, pz = 0;
    gluUnProject(x, y, depth, view.Modelview.data(), view.Projection.data(), view.Viewport.data(), &px, &py,
                 &pz);
    return {float(px), float(py), float(pz)};
}

void FinishFrame() {
    glFinish();
}

std::string GlInfo(int which) {
    static constexpr GLenum kNames[3] = {GL_VENDOR, GL_RENDERER, GL_VERSION};
    if (which < 0 || which > 2) return {};
    const auto* text = reinterpret_cast<const char*>(glGetString(kNames[which]));
    // glGetString returns null without a current context, and a string must not be built from
    // null.
    return text ? text : "";
}

} // namespace mervanto
