// Entry of the widget tests: one application object for every test, on whatever platform
// QT_QPA_PLATFORM names (the suite sets offscreen).
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Listing the tests runs this too, without the suite's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The file dialog keeps its last folder in Qt's own settings; keep the user's out of the tests.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setApplicationName("Mervanto");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
