// Program entry: the GL surface format first, then the main window with its workspace,
// the start-up reset and the message loop.
#include "app/MervantoSrc.h"
#include "app/QtSettingsStore.h"
#include "app/Version.h"

#include <QApplication>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <exception>

namespace {

// Shows what reaches the event loop in the standard error box and carries on.
class MervantoApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(activeWindow(), applicationName(), QString::fromStdString(e.what()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(format);

    MervantoApplication app(argc, argv);
    app.setApplicationName("Mervanto");
    app.setApplicationVersion(mervanto::kProgramFileVersion);

    mervanto::QtSettingsStore store;
    auto workspace = mervanto::Workspace::Create();
    mervanto::ResetWorkspace(*workspace, store, mervanto::CurrentDirectoryWithDelimiter());
    mervanto::TMervanto window(std::move(workspace), store);
    window.show();
    return app.exec();
}
