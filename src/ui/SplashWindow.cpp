// The splash paints synchronously at each mark, since the start-up runs before the event loop;
// it closes itself three seconds after the loop starts.
#include "ui/SplashWindow.h"

#include "app/Startup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace mervanto {

// In the program's outline style.
QImage SplashPicture(double ratio) {
    // The size is in device pixels, rounded to the nearest: a ratio of 1.5 gives 144 x 108.
    QImage image(std::lround(96 * ratio), std::lround(72 * ratio), QImage::Format_RGB32);
    // Set before the painter opens, so the coordinates below stay in the 96 x 72 system at any
    // ratio.
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(236, 226, 196));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(90, 60, 30), 1.5));
    p.setBrush(QColor(200, 160, 110));
    p.drawPolygon(QPolygonF{QPointF(14, 12), QPointF(30, 12), QPointF(36, 20), QPointF(36, 44),
                            QPointF(30, 52), QPointF(14, 52), QPointF(8, 44), QPointF(8, 20)});
    p.drawRect(QRectF(18, 4, 8, 8));
    p.drawLine(QPointF(19, 52), QPointF(19, 68));
    p.drawLine(QPointF(25, 52), QPointF(25, 68));
    p.setBrush(QColor(150, 150, 160));
    p.setPen(QPen(QColor(50, 50, 60), 1.5));
    p.drawEllipse(QPointF(72, 18), 8, 8);
    p.drawPolygon(QPolygonF{QPointF(69, 25), QPointF(75, 25), QPointF(84, 64), QPointF(60, 64)});
    p.drawRect(QRectF(56, 64, 32, 5));
    return image;
}

// The picture is drawn at the application's device pixel ratio to stay sharp on a scaled screen,
// so the QGuiApplication must exist before a splash is built.
TSplash::TSplash(const QString& fileVersion, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen),
      picture_(SplashPicture(qGuiApp->devicePixelRatio())), pictureLabel_(new QLabel(this)) {
    setObjectName("Splash");
    setFixedSize(260, 130);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(250, 246, 232));
    setPalette(pal);

    auto* name = new QLabel("Mervanto", this);
    name->setObjectName("SplashName");
    QFont f = name->font();
    f.setPixelSize(24);
    f.setBold(true);
    name->setFont(f);
    name->setGeometry(116, 20, 142, 40);
    auto* version = new QLabel(QString::fromStdString(SplashVersionText(fileVersion.toStdString())), this);
    version->setObjectName("SplashVersion");
    version->setGeometry(118, 70, 140, 20);
    pictureLabel_->setObjectName("SplashPicture");
    // The label takes the size in window pixels: 144 x 108 at ratio 1.5 is again 96 x 72.
    pictureLabel_->setGeometry(QRect(QPoint(12, 28), picture_.deviceIndependentSize().toSize()));
    pictureLabel_->setPixmap(QPixmap::fromImage(picture_));

    // Without a primary screen the window keeps its default position; otherwise its middle is put
    // on the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplash::mark(int k) {
    const SplashPoint at = SplashMarkPoint(k);
    // The temporary painter ends with this statement, before the image is converted below. Marks
    // are drawn into picture_ itself, so earlier ones stay. The 2 x 2 is in window pixels and
    // covers 3 x 3 device pixels at ratio 1.5.
    QPainter(&picture_).fillRect(at.X, at.Y, 2, 2, Qt::black);
    // The label holds its own pixmap, so it shows a new mark only after being given the picture
    // again.
    pictureLabel_->setPixmap(QPixmap::fromImage(picture_));
    repaint();
    // Marks count from 0, so the last is kSplashMarks - 1; without that call no timer is started.
    // Passing this as the context drops the timer if the splash is destroyed first.
    if (k == kSplashMarks - 1)
        QTimer::singleShot(kSplashMilliseconds, this, [this] {
            hide();
            close();
        });
}

} // namespace mervanto
