// The start-up floor: a bare Qt program with one QOpenGLWidget in the views' surface format, timed
// to its first frame the same way the program is (scripts/bench-startup.sh).
#include "ui/FirstFrames.h"

#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

namespace {

class Canvas : public QOpenGLWidget {
protected:
    void paintGL() override {
        QOpenGLFunctions* f = context()->functions();
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

} // namespace

int main(int argc, char** argv) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication app(argc, argv);
    mervanto::WatchFirstFrames();
    Canvas canvas;
    canvas.resize(540, 440);
    canvas.show();
    mervanto::ExitAfterFirstFrames();
    return app.exec();
}
