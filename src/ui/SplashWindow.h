// TSplash, the borderless window shown while the program starts: name, picture, version and the
// progress marks that the start-up steps draw into the picture.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace mervanto {

// A paper target on its stand beside a steel popper: the splash and About picture, 96 x 72 window
// pixels drawn at ratio device pixels to the window pixel.
QImage SplashPicture(double ratio = 1);

// TSplash: the start-up splash window.
class TSplash : public QWidget {
    Q_OBJECT
public:
    explicit TSplash(const QString& fileVersion, QWidget* parent = nullptr);
    // Draws progress mark k and repaints at once; the last mark starts the timer that closes it.
    void mark(int k);
    const QImage& picture() const { return picture_; }

private:
    QImage picture_;
    QLabel* pictureLabel_;
};

} // namespace mervanto
