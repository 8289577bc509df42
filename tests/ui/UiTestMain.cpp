// Entry of the widget tests: one application object for every test, on whatever platform
// QT_QPA_PLATFORM names (the suite sets offscreen).
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Listing the tests runs this too, without the suite's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The file dialog keeps its last folder in Qt's own settings; keep the user's out of the tests.
    QStandardPaths::setTestModeEnabled(true);
    // The autosave's recovery copies go to a folder of the run's own, never the user's.
    qputenv("XDG_DATA_HOME",
            (QDir::tempPath() + "/mervanto-ui-tests-" + QString::number(QCoreApplication::applicationPid()))
                .toLocal8Bit());
    QApplication app(argc, argv);
    app.setApplicationName("Mervanto");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
