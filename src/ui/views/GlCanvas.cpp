// The views' drawing surface: a GL window in a window container with a compatibility-profile
// context, mouse tracking without a button held (the blue cursor follows the pointer), pixel
// positions for unprojection, and at start-up the hold on the GL windows and the contexts made and
// warmed for them on other threads.
#include "ui/views/GlCanvas.h"

#include "render/OpenGlBackend.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace mervanto {

QSurfaceFormat ViewSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

namespace {

bool g_holdSurfaces = false;
QOpenGLContext* g_shareRoot = nullptr;
unsigned g_sharedGlyphLists = 0; // in g_shareRoot's group

std::vector<QPointer<QWidget>>& HeldContainers() {
    static std::vector<QPointer<QWidget>> held;
    return held;
}

struct PreparedContext {
    bool depthTest = false;
    std::shared_ptr<QOpenGLContext> context;
};

std::vector<PreparedContext>& PreparedContexts() {
    static std::vector<PreparedContext> prepared;
    return prepared;
}

// Kinds (by depth test) whose prepared context is on its way, and the canvases holding their first
// paint till it comes.
bool g_contextComing[2] = {false, false};
std::vector<QPointer<GlCanvas>>& WaitingCanvases() {
    static std::vector<QPointer<GlCanvas>> waiting;
    return waiting;
}

std::shared_ptr<QOpenGLContext> TakePreparedContext(bool depthTest) {
    std::vector<PreparedContext>& prepared = PreparedContexts();
    for (auto it = prepared.begin(); it != prepared.end(); ++it)
        if (it->depthTest == depthTest) {
            std::shared_ptr<QOpenGLContext> context = std::move(it->context);
            prepared.erase(it);
            return context;
        }
    return nullptr;
}

} // namespace

// The GL window inside the canvas: a window of its own with one context, where a QOpenGLWidget
// would bring the window's composition context and a shared one too, each costing its shaders at
// start. It paints as QOpenGLWindow does without partial updates (at each expose and at each
// update asked for, straight into the back buffer, then swaps), but its context may have been made
// and warmed before the window was (prepareContext). Input on the screen comes here, not to
// the widget, so it goes on to the client; keys go to the canvas widget, to reach the view window
// as a widget's keys do.
class GlCanvas::Surface final : public QWindow {
public:
    Surface(GlCanvas& canvas, bool depthTest) : canvas_(canvas), depthTest_(depthTest) {
        setSurfaceType(QSurface::OpenGLSurface);
        setFormat(ViewSurfaceFormat());
    }
    ~Surface() override {
        // The context may live on (a prepared one may be shared); it is current on no window gone.
        if (context_ && QOpenGLContext::currentContext() == context_.get()) context_->doneCurrent();
    }

    QOpenGLContext* context() const { return context_.get(); }
    void makeCurrent() {
        if (context_ && context_->isValid()) context_->makeCurrent(this);
    }
    void doneCurrent() {
        if (context_) context_->doneCurrent();
    }
    void update() {
        dirty_ = true;
        if (isExposed()) postUpdate();
    }
    QImage grabFramebuffer() {
        if (!context_ || !context_->isValid()) return {};
        makeCurrent();
        // As QOpenGLWindow reads it back: 32-bit pixels, top row first.
        const qreal ratio = devicePixelRatio();
        const QSize pixels = size() * ratio;
        QImage image(pixels,
                     format().hasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        if (image.isNull()) return {};
        context_->functions()->glReadPixels(0, 0, pixels.width(), pixels.height(), GL_BGRA,
                                            GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
        image = std::move(image).mirrored();
        image.setDevicePixelRatio(ratio);
        return image;
    }

    // The prepared context of this kind has come (or will not): the first paint held for it.
    void contextCame() {
        initialize();
        if (context_ && isExposed()) {
            dirty_ = true;
            paintAndSwap();
        }
    }

protected:
    bool event(QEvent* event) override {
        // With no context to be had (the client has said so) there is nothing to paint or swap.
        const QEvent::Type type = event->type();
        const bool painting =
            type == QEvent::Expose || type == QEvent::Paint || type == QEvent::UpdateRequest;
        if (type == QEvent::UpdateRequest) updatePosted_ = false;
        if (painting && context_ && !context_->isValid()) return true;
        if (type == QEvent::Leave) canvas_.client_.canvasLeave();
        if (type == QEvent::UpdateRequest) {
            // The platform window may be gone when the window is closed during the program's exit;
            // a hidden window paints when it is shown.
            if (handle() && dirty_ && isExposed()) paintAndSwap();
            return true;
        }
        return QWindow::event(event);
    }
    void exposeEvent(QExposeEvent*) override {
        if (!isExposed()) return;
        dirty_ = true;
        paintAndSwap();
    }
    void resizeEvent(QResizeEvent*) override {
        initialize();
        canvas_.fresh_ = false;
        canvas_.client_.canvasResize(width(), height());
    }
    void mousePressEvent(QMouseEvent* event) override { canvas_.client_.canvasPress(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { canvas_.client_.canvasRelease(event); }
    void mouseMoveEvent(QMouseEvent* event) override { canvas_.client_.canvasMove(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { canvas_.client_.canvasDoubleClick(event); }
    void wheelEvent(QWheelEvent* event) override { canvas_.wheelEvent(event); }
    void keyPressEvent(QKeyEvent* event) override { QCoreApplication::sendEvent(&canvas_, event); }
    void keyReleaseEvent(QKeyEvent* event) override { QCoreApplication::sendEvent(&canvas_, event); }

private:
    // The context, once the window has its platform window: one made beforehand for a view of this
    // kind, or a new one in the share group.
    void initialize() {
        if (context_ || !handle()) return;
        context_ = TakePreparedContext(depthTest_);
        if (!context_ && g_contextComing[depthTest_]) {
            std::vector<QPointer<GlCanvas>>& waiting = WaitingCanvases();
            if (std::find(waiting.begin(), waiting.end(), &canvas_) == waiting.end())
                waiting.emplace_back(&canvas_);
            return;
        }
        if (!context_) {
            context_ = std::make_shared<QOpenGLContext>();
            context_->setShareContext(g_shareRoot);
            context_->setFormat(requestedFormat());
            context_->create();
        }
        context_->makeCurrent(this);
        canvas_.client_.canvasInit();
    }
    // The paint asked for, from the event loop once what is queued before it has been handled:
    // where requestUpdate would wait for the screen's next frame (and without one, 5 ms more).
    void postUpdate() {
        if (std::exchange(updatePosted_, true)) return;
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
    void paintAndSwap() {
        initialize();
        if (!context_) return; // painted once its prepared context comes
        dirty_ = false;
        if (!context_->isValid() || !context_->makeCurrent(this)) return;
        const qreal ratio = devicePixelRatio();
        QOpenGLFunctions* f = context_->functions();
        f->glBindFramebuffer(GL_FRAMEBUFFER, context_->defaultFramebufferObject());
        f->glViewport(0, 0, int(width() * ratio), int(height() * ratio));
        // A picture painted by renderNow is in the back buffer already: swapped as it is.
        if (!std::exchange(canvas_.fresh_, false)) canvas_.client_.canvasPaint();
        context_->swapBuffers(this);
        emit canvas_.frameSwapped();
    }

    GlCanvas& canvas_;
    const bool depthTest_;
    std::shared_ptr<QOpenGLContext> context_;
    bool dirty_ = false;        // asked to paint since the last paint
    bool updatePosted_ = false; // an update request is queued
};

GlCanvas::GlCanvas(CanvasClient& client, bool depthTest, QWidget* parent) : QWidget(parent), client_(client) {
    surface_ = new Surface(*this, depthTest);
    container_ = QWidget::createWindowContainer(surface_, this); // owns the surface
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_);
    // Black, as the picture's background, where the GL window is not yet.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    if (g_holdSurfaces) {
        container_->hide();
        HeldContainers().emplace_back(container_);
    }
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QWindow* GlCanvas::surface() const {
    return surface_;
}

void GlCanvas::holdSurfaces() {
    g_holdSurfaces = true;
}

void GlCanvas::showHeldSurfaces() {
    g_holdSurfaces = false;
    for (const QPointer<QWidget>& container : HeldContainers())
        if (container) container->show();
    HeldContainers().clear();
}

void GlCanvas::shareWith(QOpenGLContext* root) {
    PreparedContexts().clear(); // in the old root's group
    g_contextComing[0] = g_contextComing[1] = false;
    g_shareRoot = root;
    g_sharedGlyphLists = 0;
}

std::unique_ptr<QOpenGLContext> GlCanvas::prepareContext(bool depthTest, QSurface& surface,
                                                         unsigned glyphLists, QThread* owner) {
    auto context = std::make_unique<QOpenGLContext>();
    context->setShareContext(g_shareRoot);
    context->setFormat(ViewSurfaceFormat());
    if (!context->create() || !warmContext(*context, depthTest, surface, glyphLists)) return nullptr;
    context->moveToThread(owner);
    return context;
}

bool GlCanvas::warmContext(QOpenGLContext& context, bool depthTest, QSurface& surface, unsigned glyphLists) {
    if (!context.makeCurrent(&surface)) return false;
    WarmViewContext(depthTest, glyphLists);
    context.doneCurrent();
    return true;
}

void GlCanvas::awaitContext(bool depthTest) {
    g_contextComing[depthTest] = true;
}

void GlCanvas::offerContext(bool depthTest, std::shared_ptr<QOpenGLContext> context) {
    g_contextComing[depthTest] = false;
    if (context) PreparedContexts().push_back({depthTest, std::move(context)});
    for (const QPointer<GlCanvas>& canvas : std::exchange(WaitingCanvases(), {}))
        if (canvas) canvas->surface_->contextCame();
}

void GlCanvas::shareGlyphLists(unsigned lists) {
    g_sharedGlyphLists = lists;
}

unsigned GlCanvas::glyphLists() {
    // Only the root's group is known to live as long as the program; a context that could not
    // join it has lists of its own.
    const bool shared = g_shareRoot && context()->shareGroup() == g_shareRoot->shareGroup();
    if (shared && g_sharedGlyphLists) return g_sharedGlyphLists;
    const unsigned lists = BuildViewGlyphLists();
    if (shared) g_sharedGlyphLists = lists;
    return lists;
}

QOpenGLContext* GlCanvas::context() const {
    return surface_->context();
}

void GlCanvas::makeCurrent() {
    surface_->makeCurrent();
}

void GlCanvas::doneCurrent() {
    surface_->doneCurrent();
}

void GlCanvas::renderNow() {
    makeCurrent();
    client_.canvasPaint();
    fresh_ = true;
    surface_->update();
}

void GlCanvas::schedule() {
    fresh_ = false;
    surface_->update();
}

QImage GlCanvas::grabFramebuffer() {
    // After a swap the back buffer holds nothing certain.
    if (!fresh_) renderNow();
    return surface_->grabFramebuffer();
}

void GlCanvas::wheelEvent(QWheelEvent* event) {
    constexpr int kNotch = 120;
    wheelAngle_ += event->angleDelta().y();
    const double ratio = devicePixelRatioF();
    const QPoint pixel{int(std::floor(event->position().x() * ratio)),
                       int(std::floor(event->position().y() * ratio))};
    for (; wheelAngle_ >= kNotch; wheelAngle_ -= kNotch) client_.canvasWheel(true, pixel);
    for (; wheelAngle_ <= -kNotch; wheelAngle_ += kNotch) client_.canvasWheel(false, pixel);
    event->accept();
}

QPoint GlCanvas::pixelPos(const QMouseEvent* event) const {
    const double ratio = devicePixelRatioF();
    const QPointF p = event->position() * ratio;
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

MouseButtons ButtonsOf(const QMouseEvent* e) {
    MouseButtons b;
    b.Left = e->buttons() & Qt::LeftButton;
    b.Right = e->buttons() & Qt::RightButton;
    b.Shift = e->modifiers() & Qt::ShiftModifier;
    b.Alt = e->modifiers() & Qt::AltModifier;
    b.Ctrl = e->modifiers() & Qt::ControlModifier;
    return b;
}

Key ViewKeyOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_C:
        return Key::C;
    case Qt::Key_V:
        return Key::V;
    case Qt::Key_Delete:
        return Key::Delete;
    case Qt::Key_Insert:
        return Key::Insert;
    case Qt::Key_Space:
        return Key::Space;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    default:
        return Key::Other;
    }
}

QAction* ViewActions::add(QToolBar* bar, const char* objectName, const char* text, const char* hint,
                          bool checkable) {
    auto* a = bar->addAction(QString::fromLatin1(text));
    a->setObjectName(QString::fromLatin1(objectName));
    a->setToolTip(QString::fromLatin1(hint));
    a->setStatusTip(a->toolTip());
    a->setCheckable(checkable);
    if (QWidget* button = bar->widgetForAction(a)) button->setObjectName(a->objectName());
    actions_[a->objectName()] = a;
    return a;
}

QAction* ViewActions::find(const QString& objectName) const {
    const auto it = actions_.find(objectName);
    return it == actions_.end() ? nullptr : it->second;
}

QImage PrintModePicture(GlCanvas& canvas, bool& printMode) {
    printMode = true;
    canvas.renderNow();
    QImage image = canvas.grabFramebuffer();
    printMode = false;
    // The print picture is never swapped onto the screen: the next paint draws the view anew.
    canvas.schedule();
    const int width = image.width() / 4 * 4;
    return image.copy(0, 0, width, image.height()).convertToFormat(QImage::Format_RGB888);
}

void RefuseUserClose(QWidget& window, QCloseEvent* event) {
    if (window.parentWidget() && event->spontaneous())
        event->ignore();
    else
        event->accept();
}

} // namespace mervanto
