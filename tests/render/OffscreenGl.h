// A real compatibility-profile GL context drawing into a framebuffer object, for the pixel probes
// and the redraw benchmark; needs an X display (xvfb-run), as the suite provides.
#pragma once

#include "StageFixture.h"
#include "render/OpenGlBackend.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include <array>
#include <cstdlib>
#include <memory>

namespace mervanto::testing {

class OffscreenGl {
public:
    OffscreenGl(int width, int height) : width_(width), height_(height) {
        if (!std::getenv("DISPLAY")) return; // no X server: callers skip
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "mervanto-gl";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        surface_ = std::make_unique<QOffscreenSurface>();
        surface_->setFormat(format);
        surface_->create();
        context_ = std::make_unique<QOpenGLContext>();
        context_->setFormat(format);
        if (!context_->create() || !context_->makeCurrent(surface_.get())) return;
        fn_ = context_->functions();
        fn_->glGenFramebuffers(1, &fbo_);
        fn_->glGenRenderbuffers(2, buffers_);
        fn_->glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        fn_->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        fn_->glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        fn_->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        fn_->glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        fn_->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        fn_->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        ready_ = fn_->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glViewport(0, 0, width, height);
    }
    ~OffscreenGl() {
        if (fn_ && context_->makeCurrent(surface_.get())) {
            fn_->glDeleteFramebuffers(1, &fbo_);
            fn_->glDeleteRenderbuffers(2, buffers_);
            context_->doneCurrent();
        }
    }

    bool ready() const { return ready_; }
    // Draws into the w x h corner of the buffer from now on (at most the size it was made with),
    // clearing only that corner, so one context can time several window sizes.
    void UseSize(int w, int h) {
        width_ = w;
        height_ = h;
        glViewport(0, 0, w, h);
        glScissor(0, 0, w, h);
        glEnable(GL_SCISSOR_TEST);
    }
    int width() const { return width_; }
    int height() const { return height_; }

    // What the 3D view does before DrawScene: clear, projection, camera, lighting, names, culling.
    void BeginFrame(const Workspace& ws, const std::array<double, 3>& eye, const std::array<double, 3>& at,
                    bool lighting) {
        const float clear = ws.Caches.RealPrintMode ? 1.0f : 0.0f;
        glClearColor(clear, clear, clear, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45, double(width_) / height_, 10, ws.View.ViewDepth);
        glMatrixMode(GL_MODELVIEW);
        LoadCamera(eye, at);
        if (lighting) {
            const GLfloat position[] = {0.3f, 1, 0.5f, 0};
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            glLightfv(GL_LIGHT0, GL_POSITION, position);
            glEnable(GL_COLOR_MATERIAL);
            glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        } else {
            glDisable(GL_LIGHTING);
        }
        glInitNames();
        glPushName(0);
        glEnable(GL_CULL_FACE);
    }

    static void LoadCamera(const std::array<double, 3>& eye, const std::array<double, 3>& at) {
        glLoadIdentity();
        gluLookAt(eye[0], eye[1], eye[2], at[0], at[1], at[2], 0, 1, 0);
    }

    // The colour at a pixel, origin bottom-left.
    std::array<int, 3> Pixel(int x, int y) const {
        unsigned char rgba[4] = {};
        glFinish();
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    // Window position of a scene point under the current matrices.
    std::array<double, 2> Project(double x, double y, double z) const {
        GLdouble model[16], proj[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx = 0, wy = 0, wz = 0;
        gluProject(x, y, z, model, proj, viewport, &wx, &wy, &wz);
        return {wx, wy};
    }

private:
    int width_, height_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    QOpenGLFunctions* fn_ = nullptr;
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {};
    bool ready_ = false;
};

} // namespace mervanto::testing
