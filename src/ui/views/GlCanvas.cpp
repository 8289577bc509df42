// The views' drawing surface: a compatibility-profile context, mouse tracking without a button
// held (the blue cursor follows the pointer), and pixel positions for unprojection.
#include "ui/views/GlCanvas.h"

#include <QCloseEvent>
#include <QToolBar>
#include <QWheelEvent>
#include <cmath>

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

GlCanvas::GlCanvas(CanvasClient& client, QWidget* parent) : QOpenGLWidget(parent), client_(client) {
    setFormat(ViewSurfaceFormat());
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The framebuffer keeps its picture between paints, so a Qt paint after renderNow can reuse it.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

void GlCanvas::renderNow() {
    makeCurrent();
    client_.canvasPaint();
    fresh_ = true;
    update();
}

void GlCanvas::schedule() {
    fresh_ = false;
    update();
}

void GlCanvas::resizeGL(int width, int height) {
    fresh_ = false;
    client_.canvasResize(width, height);
}

void GlCanvas::paintGL() {
    if (fresh_) {
        fresh_ = false;
        return;
    }
    client_.canvasPaint();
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

QAction* ViewActions::Add(QToolBar* bar, const char* objectName, const char* text, const char* hint,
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

QAction* ViewActions::Find(const QString& objectName) const {
    const auto it = actions_.find(objectName);
    return it == actions_.end() ? nullptr : it->second;
}

QImage PrintModePicture(GlCanvas& canvas, bool& printMode) {
    printMode = true;
    canvas.renderNow();
    QImage image = canvas.grabFramebuffer();
    printMode = false;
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
