// The start-up floor: the program's own window set, empty. A plain main window of its fixed size
// and the two view windows at their first-start sizes, each with its picture's GL window in a
// window container, in the views' surface format; timed to every window's first frame the same
// way the program is (scripts/bench-startup.sh).
#include "render/ViewFrames.h"
#include "ui/FirstFrames.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWindow>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// As the views' canvas: a widget holding a GL window that clears and swaps, and says so.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent) : QWidget(parent) {
        auto* surface = new Surface;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(QWidget::createWindowContainer(surface, this));
        connect(surface, &QOpenGLWindow::frameSwapped, this, &Canvas::frameSwapped);
    }

signals:
    void frameSwapped();

private:
    class Surface : public QOpenGLWindow {
    protected:
        void paintGL() override {
            QOpenGLFunctions* f = context()->functions();
            f->glClearColor(0, 0, 0, 1);
            f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    };
};

// A tool window over the main one, its picture below where the toolbars would be and above the
// status line, as the view windows lay theirs out.
QWidget* ViewWindow(QWidget& main, int pictureWidth, int pictureHeight, int windowHeight) {
    auto* window = new QWidget(&main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->resize(pictureWidth, windowHeight);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int rest = windowHeight - pictureHeight;
    layout->addSpacing(rest - rest / 3);
    layout->addWidget(new Canvas(window), 1);
    layout->addSpacing(rest / 3);
    return window;
}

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
    QWidget main;
    main.setFixedSize(250, 506);
    main.show();
    // The program's first-start window heights: two toolbar rows and a status line around each picture.
    ViewWindow(main, mervanto::kRealViewDefaultWidth, mervanto::kRealViewDefaultHeight, 431)->show();
    ViewWindow(main, mervanto::kPlanViewDefaultWidth, mervanto::kPlanViewDefaultHeight, 647)->show();
    mervanto::ExitAfterFirstFrames();
    return app.exec();
}

#include "BareWindow.moc"
