// The OpenGL drawing surface inside each view window: a QOpenGLWidget that hands its GL and mouse
// callbacks to the window that owns it, so the window can keep its toolbar above the picture.
#pragma once

#include "app/EditCommands.h"
#include "app/ViewMotion.h"

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <map>

class QCloseEvent;
class QToolBar;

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
    // One wheel notch in (true) or out at a framebuffer pixel.
    virtual void canvasWheel(bool in, QPoint pixel) = 0;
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
    void wheelEvent(QWheelEvent* event) override;

private:
    CanvasClient& client_;
    bool fresh_ = false; // the framebuffer already holds the latest picture
    int wheelAngle_ = 0; // eighths of a degree not yet a whole notch (fine-grained wheels and pads)
};

// A view's toolbar buttons by object name, for the window's handlers and the tests.
class ViewActions {
public:
    // A text button with its hint; the button widget takes the object name too.
    QAction* Add(QToolBar* bar, const char* objectName, const char* text, const char* hint, bool checkable);
    QAction* Find(const QString& objectName) const;

private:
    std::map<QString, QAction*> actions_;
};

// Paints the canvas once with printMode set and reads the picture back, its width cut down to whole
// 4-byte words per 24-bit row, as the picture formats expect; printMode is clear again afterwards.
QImage PrintModePicture(GlCanvas& canvas, bool& printMode);

// The views live as long as the main window: a close the user asks for is refused, but not the
// program's quit, which closes every window and gives up when one refuses.
void RefuseUserClose(QWidget& window, QCloseEvent* event);

// A double-buffered compatibility context with a depth buffer, as the fixed-function drawing needs.
QSurfaceFormat ViewSurfaceFormat();

// The buttons and keys held during a mouse event.
MouseButtons ButtonsOf(const QMouseEvent* event);
// A key as the editing commands' keyboard table knows it (main window and views alike).
Key ViewKeyOf(const QKeyEvent* event);

} // namespace mervanto
