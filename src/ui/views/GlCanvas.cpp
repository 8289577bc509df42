// The views' drawing surface: a GL window in a window container with a compatibility-profile
// context, mouse tracking without a button held (the blue cursor follows the pointer), pixel
// positions for unprojection, and the start-up hold on the GL windows.
#include "ui/views/GlCanvas.h"

#include "render/OpenGlBackend.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QOpenGLWindow>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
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

} // namespace

// The GL window inside the canvas: one context of its own, where a QOpenGLWidget would bring the
// window's composition context and a shared one too, each costing its shaders at start. Input on
// the screen comes here, not to the widget, so it goes on to the client; keys go to the canvas
// widget, to reach the view window as a widget's keys do.
class GlCanvas::Surface final : public QOpenGLWindow {
public:
    explicit Surface(GlCanvas& canvas) : QOpenGLWindow(g_shareRoot), canvas_(canvas) {
        setFormat(ViewSurfaceFormat());
    }

protected:
    bool event(QEvent* event) override {
        // With no context to be had (the client has said so) there is nothing to paint or swap.
        const QEvent::Type type = event->type();
        const bool painting =
            type == QEvent::Expose || type == QEvent::Paint || type == QEvent::UpdateRequest;
        if (painting && context() && !context()->isValid()) return true;
        if (type == QEvent::Leave) canvas_.client_.canvasLeave();
        return QOpenGLWindow::event(event);
    }
    void initializeGL() override { canvas_.client_.canvasInit(); }
    void resizeGL(int width, int height) override {
        canvas_.fresh_ = false;
        canvas_.client_.canvasResize(width, height);
    }
    void paintGL() override {
        // Swapped right after this returns.
        if (std::exchange(canvas_.fresh_, false)) return;
        canvas_.client_.canvasPaint();
    }
    void mousePressEvent(QMouseEvent* event) override { canvas_.client_.canvasPress(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { canvas_.client_.canvasRelease(event); }
    void mouseMoveEvent(QMouseEvent* event) override { canvas_.client_.canvasMove(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { canvas_.client_.canvasDoubleClick(event); }
    void wheelEvent(QWheelEvent* event) override { canvas_.wheelEvent(event); }
    void keyPressEvent(QKeyEvent* event) override { QCoreApplication::sendEvent(&canvas_, event); }
    void keyReleaseEvent(QKeyEvent* event) override { QCoreApplication::sendEvent(&canvas_, event); }

private:
    GlCanvas& canvas_;
};

GlCanvas::GlCanvas(CanvasClient& client, QWidget* parent) : QWidget(parent), client_(client) {
    surface_ = new Surface(*this);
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
    connect(surface_, &QOpenGLWindow::frameSwapped, this, &GlCanvas::frameSwapped);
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
    g_shareRoot = root;
    g_sharedGlyphLists = 0;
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
