// The OpenGL drawing surface inside each view window: a widget holding a GL window of its own that
// hands its GL and input callbacks to the view window that owns it, below the view's toolbar.
#pragma once

#include "app/EditCommands.h"
#include "app/ViewMotion.h"

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWidget>
#include <map>
#include <memory>

class QCloseEvent;
class QSurface;
class QThread;
class QToolBar;
class QWindow;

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
    // The pointer has left the picture.
    virtual void canvasLeave() {}
};

class GlCanvas final : public QWidget {
    Q_OBJECT
public:
    // depthTest: whether the client draws with the depth test, as InitViewState is told.
    GlCanvas(CanvasClient& client, bool depthTest, QWidget* parent);

    // Start-up: canvases made after holdSurfaces are laid out and shown without their GL windows
    // until showHeldSurfaces, so that no GL surface is made before GL may be used.
    static void holdSurfaces();
    static void showHeldSurfaces();
    // Canvases made after this share their contexts' objects with root's (which must outlive them);
    // the view font's lists are then compiled once for all of them.
    static void shareWith(QOpenGLContext* root);
    // The view font's lists, made in root's group before any canvas starts; 0 for none made.
    static void shareGlyphLists(unsigned lists);
    // Start-up, on a thread of its own while the windows are built: a context in root's group for a
    // canvas drawing with or without the depth test, made current on surface and warmed there
    // (WarmViewContext), then given to owner's thread; null when it could not be made.
    static std::unique_ptr<QOpenGLContext> prepareContext(bool depthTest, QSurface& surface,
                                                          unsigned glyphLists, QThread* owner);
    // The warming alone, of a context of the calling thread; false when it could not be made
    // current on surface.
    static bool warmContext(QOpenGLContext& context, bool depthTest, QSurface& surface, unsigned glyphLists);
    // On the GUI thread: a context of the kind is being prepared; a canvas of the kind that starts
    // before it comes holds its first paint for it.
    static void awaitContext(bool depthTest);
    // On the GUI thread: the prepared context for the next canvas of its kind to start (null when
    // none could be made: the canvas makes its own). It may be shared, as the share root is.
    static void offerContext(bool depthTest, std::shared_ptr<QOpenGLContext> context);
    // The view font's glyph lists in the current context (BuildViewGlyphLists), or those of the
    // share group when a canvas of the group has compiled them; 0 when none could be made.
    unsigned glyphLists();

    // Pointer position in framebuffer pixels, y down.
    QPoint pixelPos(const QMouseEvent* event) const;

    // Paints into the back buffer now, so that the picture and everything the paint records are
    // current when this returns; the screen shows it at the next swap, which Qt's update brings.
    void renderNow();
    // A paint at Qt's next update, for changes made while a paint is running.
    void schedule();

    // The GL window's own context, null until the window is first shown; current on it after
    // makeCurrent.
    QOpenGLContext* context() const;
    void makeCurrent();
    void doneCurrent();
    // The GL window that takes the screen's input inside the canvas.
    QWindow* surface() const;
    // The latest picture read back from the back buffer (painted first when it has been swapped).
    QImage grabFramebuffer();

signals:
    // A picture has been put on the screen.
    void frameSwapped();

protected:
    // Events sent to the canvas widget itself (tests, synthesised input); the screen's own input
    // goes to the surface window and reaches the client the same way.
    void mousePressEvent(QMouseEvent* event) override { client_.canvasPress(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { client_.canvasRelease(event); }
    void mouseMoveEvent(QMouseEvent* event) override { client_.canvasMove(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { client_.canvasDoubleClick(event); }
    void wheelEvent(QWheelEvent* event) override;

private:
    class Surface;
    friend class Surface;

    CanvasClient& client_;
    Surface* surface_ = nullptr;
    QWidget* container_ = nullptr;
    bool fresh_ = false; // the back buffer holds the latest picture, not yet swapped
    int wheelAngle_ = 0; // eighths of a degree not yet a whole notch (fine-grained wheels and pads)
};

// A view's toolbar buttons by object name, for the window's handlers and the tests.
class ViewActions {
public:
    // A text button with its hint; the button widget takes the object name too.
    QAction* add(QToolBar* bar, const char* objectName, const char* text, const char* hint, bool checkable);
    QAction* find(const QString& objectName) const;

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
