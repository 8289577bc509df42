// The OpenGL drawing surface inside each view window: a QOpenGLWidget that hands its GL and mouse
// callbacks to the window that owns it, so the window can keep its toolbar above the picture.
#pragma once

#include "app/EditCommands.h"
#include "views/ViewMotion.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>

namespace mervanto {

class CanvasClient {
public:
    virtual ~CanvasClient() = default;
    virtual void canvasInit() = 0;
    virtual void canvasResize(int width, int height) = 0;
    virtual void canvasPaint() = 0;
    virtual void canvasPress(QMouseEvent* event) = 0;
    virtual void canvasRelease(QMouseEvent* event) = 0;
    virtual void canvasMove(QMouseEvent* event) = 0;
    virtual void canvasDoubleClick(QMouseEvent* event) = 0;
};

class GlCanvas final : public QOpenGLWidget {
public:
    GlCanvas(CanvasClient& client, QWidget* parent);

    // Pointer position in framebuffer pixels, y down.
    QPoint pixelPos(const QMouseEvent* event) const;

    // Paints into the framebuffer now, so that the picture and everything the paint records are
    // current when this returns; the screen shows it at the next composition. A widget update
    // alone may be deferred by Qt while an earlier frame is still on its way.
    void renderNow();
    // A paint at Qt's next update, for changes made while a paint is running.
    void schedule();

protected:
    void initializeGL() override { client_.canvasInit(); }
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override { client_.canvasPress(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { client_.canvasRelease(event); }
    void mouseMoveEvent(QMouseEvent* event) override { client_.canvasMove(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { client_.canvasDoubleClick(event); }

private:
    CanvasClient& client_;
    bool fresh_ = false; // the framebuffer already holds the latest picture
};

// A double-buffered compatibility context with a depth buffer, as the fixed-function drawing needs.
QSurfaceFormat ViewSurfaceFormat();

// The buttons and keys held during a mouse event.
MouseButtons ButtonsOf(const QMouseEvent* event);
// A key as the editing commands' keyboard table knows it (main window and views alike).
Key ViewKeyOf(const QKeyEvent* event);

} // namespace mervanto
