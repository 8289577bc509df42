// The splash window's marks and version label, and the help window opening a topic's page.
#include "app/Startup.h"
#include "ui/HelpWindow.h"
#include "ui/SplashWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTextBrowser>

namespace mervanto {
namespace {

// The splash draws its marks into a picture held in memory, so the pixels are read without showing
// the window. The help window loads a page from the install directory at each showTopic call, so
// the directory is set first.
TEST(Splash, MarksPaintDotsAndVersionDropsItsLastPart) {
    TSplash splash("1.5.3.2391");
    EXPECT_EQ(splash.findChild<QLabel*>("SplashVersion")->text(), "Version 1.5.3");
    EXPECT_EQ(splash.findChild<QLabel*>("SplashName")->text(), "Mervanto");
    for (int k = 0; k < 6; ++k) {
        const SplashPoint at = SplashMarkPoint(k);
        // Read before the mark is made: the black below then comes from mark k, and no earlier
        // mark has covered this point.
        EXPECT_NE(splash.picture().pixel(at.X, at.Y), qRgb(0, 0, 0)) << k;
        splash.mark(k);
        for (int dx : {0, 1})
            for (int dy : {0, 1}) EXPECT_EQ(splash.picture().pixel(at.X + dx, at.Y + dy), qRgb(0, 0, 0)) << k;
    }
}

TEST(Help, OpensTheTopicPageOrSaysItIsMissing) {
    THelpWindow help;
    help.setInstallDirectory(std::string(MERVANTO_DATA_DIR) + "/");
    help.showTopic(kHelpMainWindow);
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.browser()->documentTitle(), "The main window");
    help.showTopic(kHelpContents);
    EXPECT_EQ(help.browser()->documentTitle(), "Mervanto Help");
    // The directory changes after pages were shown, so the next topic must be looked up in the new
    // one.
    help.setInstallDirectory("/nonexistent/");
    help.showTopic(kHelpStageDetails);
    EXPECT_TRUE(help.browser()->toPlainText().contains("Help not found"));
}

} // namespace
} // namespace mervanto
