// The two arrow buttons share the widget's height; they repeat while held, like a spin box's arrows.
#include "ui/DialogKit.h"

#include "app/Settings.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace mervanto {

namespace {
// Builds the arrow pair and decides where windows appear. A caller centres its window before
// showing it; once KeepWindowsOnScreen has run, an application-wide filter also passes each
// top-level window to KeepOnScreen as it is shown, apart from popups and tooltips. The two steps
// share no state, so a window that was never centred is still kept inside the free area.
QToolButton* Arrow(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    // A click on an arrow leaves the keyboard focus where it was, for instance in the box beside
    // it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent), up_(Arrow(this, Qt::UpArrow, "Up")), down_(Arrow(this, Qt::DownArrow, "Down")) {
    // Auto-repeat emits clicked again and again while the arrow is held, and each one is passed on
    // as a separate upClicked.
    connect(up_, &QToolButton::clicked, this, &TSpinButton::upClicked);
    connect(down_, &QToolButton::clicked, this, &TSpinButton::downClicked);
}

void TSpinButton::resizeEvent(QResizeEvent*) {
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    // The lower arrow takes the odd pixel: a height of 25 gives 12 above and 13 below, with no
    // gap.
    down_->setGeometry(0, h, width(), height() - h);
}

void CentreOnScreen(QWidget& window) {
    QScreen* screen =
        window.parentWidget() ? window.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The size must be final before it is centred.
    window.adjustSize();
    window.setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(), screen->availableGeometry()));
}

void CentreOnDesktop(QWidget& window) {
    // The window keeps the size it has. On a 1920 x 1080 screen at the origin, a 520 x 420 window
    // goes to (959 - 259, 539 - 209) = (700, 330).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->geometry().center() - window.rect().center());
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QStringLiteral("Mervanto"), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setObjectName("MessageBox");
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect a = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    // The fit is worked out for the whole frame, but resize takes the size without it. With a
    // frame of 820 x 640 around a window of 800 x 600, a fitted frame of 700 x 500 means resizing
    // to 680 x 460.
    const QSize decoration = frame.size() - window.size();
    // The two braces differ in order: the frame goes in as top, left, height, width, the area as
    // left, top, width, height.
    const WindowPlace p = KeepInside({frame.top(), frame.left(), frame.height(), frame.width()},
                                     {a.left(), a.top(), a.width(), a.height()});
    if (p.Width < frame.width() || p.Height < frame.height())
        window.resize(p.Width - decoration.width(), p.Height - decoration.height());
    if (p.Left != frame.left() || p.Top != frame.top()) window.move(p.Left, p.Top);
}

namespace {
class ScreenKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees the events of all kinds of objects, so the widget test must come before
        // the cast.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Menus, tooltips and drop-down lists place themselves.
            if (w->isWindow() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
                KeepOnScreen(*w);
        }
        // The event is never consumed, so the window still handles its own showing.
        return false;
    }
};
} // namespace

void KeepWindowsOnScreen() {
    static ScreenKeeper* keeper = nullptr;
    // Further calls do nothing, so only one filter is installed. Without an application object
    // nothing is remembered, and a later call can still succeed.
    if (keeper || !qApp) return;
    keeper = new ScreenKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace mervanto
