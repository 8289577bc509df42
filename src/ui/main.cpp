// Program entry: the splash first, then the main window with its workspace and dialogs, the
// start-up reset and the message loop; what reaches the loop is shown and the program goes on.
#include "app/Version.h"
#include "persist/AtomicFile.h"
#include "render/OpenGlBackend.h"
#include "ui/DialogKit.h"
#include "ui/FirstFrames.h"
#include "ui/MainWindow.h"
#include "ui/QtSettingsStore.h"
#include "ui/SplashWindow.h"
#include "ui/TimedOpen.h"
#include "ui/views/GlCanvas.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QMessageBox>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// After Qt: Xlib's macros (KeyPress, Expose, None...) would rename Qt's own names.
#include <GL/glx.h>

namespace {

void ShowError(const char* text) {
    mervanto::ShowMessageBox(QApplication::activeWindow(), QMessageBox::Critical, QString::fromUtf8(text));
}

// Shows what reaches the event loop in the standard error box and carries on.
class MervantoApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            ShowError(e.what());
        }
        return false;
    }
};

// Where Qt trusts no GLX pixel buffer it makes a hidden window for an offscreen surface instead,
// which must not happen off the GUI thread; the vendors are Qt's own list.
bool PixelBuffersTrusted() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const char* vendor = x11 && x11->display() ? glXGetClientString(x11->display(), GLX_VENDOR) : nullptr;
    return vendor && std::strcmp(vendor, "ATI") != 0 && std::strcmp(vendor, "Chromium") != 0;
}

// The process's first GL context loads the GL driver and sets up its screen, the largest single
// cost of start-up. That context is made on a thread while the splash and the main window are
// built; only on X11, where Qt's GLX contexts may be made off the GUI thread. Nothing else may
// touch GL while the driver loads, so the views' canvases are held without their GL windows till
// then, while every other part of every window comes up. The context stays as the root of the
// views' share group, compiles their glyph lists, and is warmed as the 3D view's own context (a
// context's first draws compile the driver's shaders for it), while the plan's is made and warmed
// on a second thread. Each is handed to its view as it is ready: the two warm at once, and the
// first view paints while the other still warms.
class GlDriverAside {
public:
    GlDriverAside() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        mervanto::GlCanvas::holdSurfaces();
        root_ = std::make_shared<QOpenGLContext>();
        root_->setFormat(mervanto::ViewSurfaceFormat());
        mervanto::GlCanvas::shareWith(root_.get());
        QThread* gui = QThread::currentThread();
        // The 3D view's context is the root, warmed after the glyph lists it draws with.
        mervanto::GlCanvas::awaitContext(true);
        driver_.reset(QThread::create([this, gui] {
            const bool usable = root_->create() && PixelBuffersTrusted();
            rootReady_.set_value(usable);
            post([] { mervanto::GlCanvas::showHeldSurfaces(); });
            std::unique_ptr<QOffscreenSurface> surface;
            if (usable) {
                surface = std::make_unique<QOffscreenSurface>();
                surface->setFormat(root_->format());
                surface->create();
            }
            if (surface && root_->makeCurrent(surface.get())) {
                glyphLists_ = mervanto::BuildViewGlyphLists();
                root_->doneCurrent();
                post([lists = glyphLists_] { mervanto::GlCanvas::shareGlyphLists(lists); });
            }
            listsShared_.set_value();
            // The root itself is the 3D view's context: one fewer to make.
            const bool warmed =
                surface && mervanto::GlCanvas::warmContext(*root_, true, *surface, glyphLists_);
            root_->moveToThread(gui);
            post([this, warmed] { mervanto::GlCanvas::offerContext(true, warmed ? root_ : nullptr); });
        }));
        root_->moveToThread(driver_.get());
        // The plan's, beside it once the driver is loaded.
        mervanto::GlCanvas::awaitContext(false);
        plan_.reset(QThread::create(
            [this, gui, ready = rootReady_.get_future(), lists = listsShared_.get_future()]() mutable {
                std::unique_ptr<QOpenGLContext> view;
                if (ready.get()) {
                    QOffscreenSurface surface;
                    surface.setFormat(mervanto::ViewSurfaceFormat());
                    surface.create();
                    view = mervanto::GlCanvas::prepareContext(false, surface, 0, gui);
                }
                // After the glyph lists, which the plan draws with too.
                lists.wait();
                offer(false, std::move(view));
            }));
        driver_->start();
        plan_->start();
    }
    ~GlDriverAside() {
        if (plan_) plan_->wait();
        if (driver_) driver_->wait();
        if (root_) mervanto::GlCanvas::shareWith(nullptr); // unused prepared contexts go first
    }

private:
    // Runs on the GUI thread from its event loop, unless the program has ended by then.
    template <class F> void post(F f) {
        QMetaObject::invokeMethod(&guard_, std::move(f), Qt::QueuedConnection);
    }
    void offer(bool depthTest, std::unique_ptr<QOpenGLContext> context) {
        post([depthTest, c = context.release()] {
            mervanto::GlCanvas::offerContext(depthTest, std::shared_ptr<QOpenGLContext>(c));
        });
    }

    std::shared_ptr<QOpenGLContext> root_; // outlives every view: declared before the windows
    std::promise<bool> rootReady_;         // made, with pixel buffers to warm on
    std::promise<void> listsShared_;       // posted to the GUI thread, or none to be made
    std::unique_ptr<QThread> driver_, plan_;
    unsigned glyphLists_ = 0; // in root_'s group, written by the driver's thread
    QObject guard_;           // nothing posted reaches a loader that has gone
};

constexpr const char* kHelp =
    "usage: mervanto [OPTION...] [FILE...]\n"
    "\n"
    "Designs practical-shooting stages and matches: the stages on their bays in a 3D and a plan\n"
    "view, saved as stage (.mvs) and match (.mvm) files, and the match paperwork.\n"
    "Each FILE given is opened in order, as File, Open Stage or Open Match would.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "Qt's own options (-platform NAME, -display DISPLAY, -style NAME...) are taken as well.\n"
    "\n"
    "Exit status: 0 when the program ended normally, 1 when it could not start, 2 on a usage error.\n";

// --help and --version are answered before Qt is started, so they work with no display; an
// argument after "--" is a file, whatever its name.
int AnswerEarly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "--help" || a == "-h" || a == "-?") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (a == "--version" || a == "-v") {
            std::printf("mervanto %s\n", mervanto::kProgramFileVersion);
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (const int answered = AnswerEarly(argc, argv); answered >= 0) return answered;
    mervanto::RemoveTemporaryOnSignals();
    // The views' texts: fontconfig, FreeType and the tessellator need no window, so they run while
    // Qt and the X connection start, and the views' first paints only compile the lists.
    const std::jthread glyphs([] { mervanto::ViewGlyphMeshes(); });
    QSurfaceFormat::setDefaultFormat(mervanto::ViewSurfaceFormat());

    MervantoApplication app(argc, argv);
    app.setApplicationName("Mervanto");
    app.setApplicationVersion(mervanto::kProgramFileVersion);
    mervanto::WatchFirstFrames();

    // Before the splash: a usage error shows nothing else.
    QCommandLineParser arguments;
    arguments.addPositionalArgument("files", "Stage (.mvs) and match (.mvm) files to open, in order.",
                                    "[FILE...]");
    if (!arguments.parse(QApplication::arguments())) {
        std::fprintf(stderr,
                     "mervanto: %s\nusage: mervanto [OPTION...] [FILE...]\n"
                     "Run 'mervanto --help' for the options.\n",
                     qPrintable(arguments.errorText()));
        return 2;
    }
    std::vector<std::string> files;
    for (const QString& f : arguments.positionalArguments())
        files.push_back(QFile::encodeName(f).toStdString());

    GlDriverAside glDriver;

    mervanto::TSplash splash(mervanto::kProgramFileVersion);
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    mervanto::QtSettingsStore store;
    std::unique_ptr<mervanto::TMervanto> window;
    try {
        window = std::make_unique<mervanto::TMervanto>(mervanto::Workspace::Create(), store, nullptr,
                                                       [&splash](int k) { splash.mark(k); });
        // An installed program finds its sample data under <prefix>/share/mervanto on a first start.
        window->reset(mervanto::CurrentDirectoryWithDelimiter(), mervanto::InstalledDataDirectory());
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    if (!window) return 1;
    window->showAll();
    splash.raise();
    splash.mark(6);
    if (mervanto::TimedOpenRequested())
        mervanto::TimeOpenAfterFirstFrames(*window);
    else
        mervanto::ExitAfterFirstFrames();
    // Opened from the event loop, so their questions come up over the shown windows: first what a
    // crash left, then the files named.
    QTimer::singleShot(0, window.get(), [w = window.get(), files] {
        w->offerRecovery();
        if (!files.empty()) w->openFiles(files);
    });
    return app.exec();
}
