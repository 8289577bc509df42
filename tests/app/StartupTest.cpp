// The splash window's version text and marks, and the help pages every window's topic opens.
#include "app/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace mervanto {
namespace {

// The cases fix three rules: the text is cut at the last dot (2391 goes, 1.5.3 stays), a version
// with no dot is kept whole, and an empty version gives an empty text without the word "Version".
TEST(Startup, SplashVersionDropsTheLastDottedPart) {
    const struct {
        const char* version;
        const char* shown;
    } cases[] = {
        {"1.5.3.2391", "Version 1.5.3"},
        {"1.5", "Version 1"},
        {"7", "Version 7"},
        {".5", "Version .5"}, // no dot after the first character: shown whole
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SplashVersionText(c.version), c.shown) << c.version;
}

// Index 5 still has a place of its own at (61, 36); index 6 comes back to the place of index 0.
TEST(Startup, SplashMarksRepeatAfterSix) {
    EXPECT_EQ(SplashMarkPoint(0).X, 19);
    EXPECT_EQ(SplashMarkPoint(0).Y, 28);
    EXPECT_EQ(SplashMarkPoint(5).X, 61);
    EXPECT_EQ(SplashMarkPoint(5).Y, 36);
    EXPECT_EQ(SplashMarkPoint(6).X, SplashMarkPoint(0).X);
    EXPECT_EQ(SplashMarkPoint(6).Y, SplashMarkPoint(0).Y);
}

TEST(Startup, EveryHelpTopicHasAPage) {
    EXPECT_EQ(HelpPagePath("/opt/m/", 13), "/opt/m/help/13.html");
    EXPECT_EQ(HelpPagePath("/opt/m/", kHelpContents), "/opt/m/help/contents.html");
    // HelpPagePath joins the folder and "help/" as they are, so the slash must be added here.
    const std::string data = std::string(MERVANTO_DATA_DIR) + "/";
    for (int topic : {kHelpContents, kHelpMainWindow, kHelpPlanView, kHelpRealView, kHelpOptions,
                      kHelpMatchDetails, kHelpStageDetails, kHelpMoveProps, kHelpRangeEditor})
        EXPECT_TRUE(std::filesystem::is_regular_file(HelpPagePath(data, topic))) << topic;
}

} // namespace
} // namespace mervanto
