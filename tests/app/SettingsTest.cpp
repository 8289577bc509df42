// Settings defaults, range rules and the first-run write-back.
#include "app/Settings.h"
#include "model/Model.h"
#include "model/Units.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace mervanto {
namespace {

// Checks which value wins when settings load from an in-memory store: the stored one, or a default
// when it is missing, out of range or of another type. A test fills the store, calls Load, then
// looks at the settings, the match and the store, since loading can change all three. The window
// place tests need no match: they read and write places through a store of their own, or pass
// plain rectangles to KeepInside and SideBySide and check the geometry that comes back.
struct SettingsLoad : ::testing::Test {
    MemorySettingsStore store;
    Settings settings;
    std::unique_ptr<Match> match = std::make_unique<Match>();
    // Loading a stored Comma switches the separator that DecimalSeparator() reports, which lives
    // outside this fixture. As a member, the scope lasts for one test and starts it from '.'.
    DecimalSeparatorScope keep{'.'};

    void Load() { LoadSettings(settings, *match, store, "/home/user/stages/"); }
};

TEST_F(SettingsLoad, FirstRunUsesTheCurrentFolderAndWritesItBack) {
    Load();
    EXPECT_EQ(settings.InstallDirectory, "/home/user/stages/");
    EXPECT_EQ(settings.WorkingDirectory, "/home/user/stages/");
    // The store began empty, so these values can only have been written by the load itself.
    EXPECT_EQ(store.ReadStringSetting("InstallDirectory"), "/home/user/stages/");
    EXPECT_EQ(store.ReadStringSetting("WorkingDirectory"), "/home/user/stages/");
    EXPECT_EQ(settings.HelpFile, "/home/user/stages/Mervanto.hlp");
    EXPECT_FALSE(settings.ReadOnly || settings.Imperial || settings.Comma);
    EXPECT_FALSE(settings.GlobalShowWalls || settings.GlobalShowTags || settings.Snap);
    EXPECT_DOUBLE_EQ(settings.PrinterDarken, 0.3);
    EXPECT_EQ(ReadMainWindowPlace(store).Top, 154);
    EXPECT_EQ(ReadMainWindowPlace(store).Left, 9);
}

TEST_F(SettingsLoad, StoredValuesReachMemory) {
    store.WriteStringSetting("InstallDirectory", "/opt/mervanto/");
    store.WriteStringSetting("AuthorsName", "R. Designer");
    store.WriteStringSetting("AuthorsClub", "Valley Club");
    store.WriteStringSetting("LocalRules", "No holsters");
    // The surrounding spaces are trimmed on loading. Slots 0 and 31 together catch a loop that
    // starts late or stops early.
    store.WriteStringSetting(DefaultAssumptionKey(0), "  Eyes and ears  ");
    store.WriteStringSetting(DefaultAssumptionKey(31), "last");
    store.WriteBoolSetting("Comma", true);
    store.WriteFloatSetting("PrinterDarken", 0.05);
    store.WriteBoolSetting("Snap", true);
    Load();
    EXPECT_EQ(settings.InstallDirectory, "/opt/mervanto/");
    // The author's name and club are expected in the match, as its compiler and venue, not only in
    // the settings.
    EXPECT_EQ(match->MatchCompiler, "R. Designer");
    EXPECT_EQ(match->MatchVenue, "Valley Club");
    EXPECT_EQ(match->LocalRules, "No holsters");
    EXPECT_EQ(match->DefaultAssumptions[0], "Eyes and ears");
    EXPECT_EQ(match->DefaultAssumptions[31], "last");
    EXPECT_DOUBLE_EQ(settings.PrinterDarken, 0.05);
    EXPECT_TRUE(settings.Snap);
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST_F(SettingsLoad, AStoredZeroDarkeningReadsAsThirtyPercent) {
    // A stored 0 is treated like a missing number, while a small value such as the 0.05 above is
    // kept.
    store.WriteFloatSetting("PrinterDarken", 0);
    Load();
    EXPECT_DOUBLE_EQ(settings.PrinterDarken, 0.3);
}

TEST_F(SettingsLoad, AValueOfAnotherTypeReadsAsTheDefault) {
    // Each key gets the wrong type: text for a bool, an integer for text, text for a float.
    // Nothing is converted, so "0.5" does not become 0.5 and 5 does not become "5".
    store.WriteStringSetting("Imperial", "true");
    store.WriteIntSetting("AuthorsName", 5);
    store.WriteStringSetting("PrinterDarken", "0.5");
    Load();
    EXPECT_FALSE(settings.Imperial);
    EXPECT_EQ(settings.AuthorsName, "");
    EXPECT_DOUBLE_EQ(settings.PrinterDarken, 0.3);
}

TEST_F(SettingsLoad, AStoreThatCannotBeOpenedGivesDefaultsAndDropsWrites) {
    store.Unavailable = true;
    Load();
    EXPECT_EQ(settings.InstallDirectory, "/home/user/stages/");
    // The store must be readable again before this check. Otherwise the empty answer could come
    // from the failed read and would not show that the write was dropped.
    store.Unavailable = false;
    EXPECT_EQ(store.ReadStringSetting("InstallDirectory"), "");
}

TEST(WindowPlaces, EachWindowHasItsOwnDefaultRule) {
    MemorySettingsStore store;
    // Each pair is the stored value and the value read. Only 1 to 1999 is kept, so 0, -5 and 2000
    // all fall back to 154.
    const std::pair<int, int> mainTop[] = {{0, 154}, {2000, 154}, {-5, 154}, {1, 1}, {1999, 1999}};
    for (auto [stored, read] : mainTop) {
        store.WriteIntSetting("MervantoTop", stored);
        EXPECT_EQ(ReadMainWindowPlace(store).Top, read) << stored;
    }
    // The 3D view and the stage details replace only an exact 0.
    store.WriteIntSetting("RealViewWidth", 2500);
    EXPECT_EQ(ReadRealViewPlace(store).Width, 2500);
    EXPECT_EQ(ReadRealViewPlace(store).Height, 431);
    store.WriteIntSetting("PlanViewWidth", 2500);
    // The plan view follows the range rule of the main window: 2500 is too large and gives 228,
    // though the 3D view accepted the same number.
    EXPECT_EQ(ReadPlanViewPlace(store).Width, 228);
    EXPECT_EQ(ReadInstructionsPlace(store).Top, 482);
    EXPECT_EQ(ReadInstructionsPlace(store).Left, 130);
}

TEST(WindowPlaces, WrittenAndReadBack) {
    MemorySettingsStore store;
    WindowPlaces places;
    places.Main = {100, 200, 506, 250};
    places.RealView = {10, 20, 30, 40};
    places.PlanView = {50, 60, 70, 80};
    places.Instructions = {1, 2, 3, 4};
    WriteWindowPlaces(store, places);
    // Four places of four numbers would make 16 keys, so two of the numbers are not stored.
    EXPECT_EQ(store.Values.size(), 14u);
    EXPECT_EQ(ReadMainWindowPlace(store).Left, 200);
    EXPECT_EQ(ReadPlanViewPlace(store).Width, 80);
    EXPECT_EQ(store.ReadIntSetting("InstructionsWidth"), 4);
}

// An installed program takes <prefix>/share/mervanto on a first start; one run from its build folder
// (no such folder beside it) keeps the current folder.
TEST_F(SettingsLoad, AFirstStartOfAnInstalledProgramTakesItsSharedData) {
    namespace fs = std::filesystem;
    const fs::path prefix = fs::temp_directory_path() / ("mervanto-prefix-" + std::to_string(::getpid()));
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "mervanto");
    EXPECT_EQ(InstalledDataDirectory(prefix / "bin" / "mervanto"), "");
    std::ofstream(prefix / "share" / "mervanto" / "Ranges.dat") << "";
    const std::string shared = fs::canonical(prefix).string() + "/share/mervanto/";
    EXPECT_EQ(InstalledDataDirectory(prefix / "bin" / "mervanto"), shared);

    LoadSettings(settings, *match, store, "/home/user/", shared);
    EXPECT_EQ(settings.InstallDirectory, shared);
    EXPECT_EQ(settings.WorkingDirectory, "/home/user/");
    // What a first start stored wins on the next, while it holds the ranges.
    EXPECT_EQ(LoadSettings(settings, *match, store, "/elsewhere/", "/other/share/"), "");
    EXPECT_EQ(settings.InstallDirectory, shared);

    // The build tree: the programs in src/ beside the link data/.
    fs::create_directories(prefix / "build" / "src");
    fs::create_directory_symlink(prefix / "share" / "mervanto", prefix / "build" / "data");
    EXPECT_EQ(InstalledDataDirectory(prefix / "build" / "src" / "mervanto-tool"), shared);
    fs::remove_all(prefix);
}

// A stored install folder without "Ranges.dat" (an older first start took the folder it was started
// in) gives way to the data beside the program, with one message, and for good; with no data
// beside the program it stays.
TEST_F(SettingsLoad, AnInstallFolderWithoutRangesGivesWayToTheDataBesideTheProgram) {
    store.WriteStringSetting("InstallDirectory", "/home/user/Downloads/");
    EXPECT_EQ(LoadSettings(settings, *match, store, "/home/user/", ""), "");
    EXPECT_EQ(settings.InstallDirectory, "/home/user/Downloads/");

    const std::string note = LoadSettings(settings, *match, store, "/home/user/", "/usr/share/mervanto/");
    EXPECT_EQ(note, "The install folder /home/user/Downloads/ holds no range library (Ranges.dat); Mervanto "
                    "uses /usr/share/mervanto/ from now on");
    EXPECT_EQ(settings.InstallDirectory, "/usr/share/mervanto/");
    EXPECT_EQ(settings.HelpFile, "/usr/share/mervanto/Mervanto.hlp");
    EXPECT_EQ(store.ReadStringSetting("InstallDirectory"), "/usr/share/mervanto/");
    EXPECT_EQ(settings.WorkingDirectory, "/home/user/");
    // The default itself is never questioned, even when it lost its ranges too.
    EXPECT_EQ(LoadSettings(settings, *match, store, "/home/user/", "/usr/share/mervanto/"), "");
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

// Touching edges count as inside, which a window filling the whole area needs.
bool Inside(const WindowPlace& p, const ScreenArea& a) {
    return p.Left >= a.Left && p.Top >= a.Top && p.Left + p.Width <= a.Left + a.Width &&
           p.Top + p.Height <= a.Top + a.Height;
}

// A place from a larger screen, or one hanging over an edge, comes back inside the area whole.
TEST(WindowPlaces, KeepInsideShrinksThenMovesIn) {
    const ScreenArea area{0, 30, 1280, 994}; // a panel across the top
    struct Case {
        WindowPlace in, out; // Top, Left, Height, Width
    };
    // The area ends at 30 + 994 = 1024 down and 1280 across, so the second place moves to 1024 -
    // 400 = 624 and 1280 - 500 = 780. The last one must shrink to 994 by 1280 first, as no move
    // could make its old size fit.
    const Case cases[] = {
        {{100, 100, 400, 500}, {100, 100, 400, 500}},   // already inside
        {{900, 1000, 400, 500}, {624, 780, 400, 500}},  // over the bottom-right corner
        {{0, -50, 400, 500}, {30, 0, 400, 500}},        // under the panel, off the left
        {{1500, 2500, 1400, 2400}, {30, 0, 994, 1280}}, // from a larger screen
    };
    for (const Case& c : cases) {
        const WindowPlace p = KeepInside(c.in, area);
        EXPECT_EQ(std::tie(p.Top, p.Left, p.Height, p.Width),
                  std::tie(c.out.Top, c.out.Left, c.out.Height, c.out.Width))
            << c.in.Left << "," << c.in.Top;
        EXPECT_TRUE(Inside(p, area));
    }
}

// The first start lays the windows side by side, none covering another, all inside the area.
TEST(WindowPlaces, FirstStartPutsTheWindowsSideBySide) {
    // Only the heights and widths matter here; the positions are left at 0 for SideBySide to
    // choose.
    WindowPlaces frames;
    frames.Main = {0, 0, 540, 250};
    frames.PlanView = {0, 0, 630, 228};
    frames.RealView = {0, 0, 440, 542};
    frames.Instructions = {0, 0, 370, 390};
    for (const ScreenArea& area :
         {ScreenArea{0, 0, 1280, 1024}, ScreenArea{0, 27, 1920, 1053}, ScreenArea{0, 0, 1024, 740}}) {
        const WindowPlaces w = SideBySide(frames, area);
        // The comparisons are strict, so windows that merely share an edge do not overlap.
        const auto overlap = [](const WindowPlace& a, const WindowPlace& b) {
            return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
                   b.Top < a.Top + a.Height;
        };
        for (const WindowPlace* p : {&w.Main, &w.PlanView, &w.RealView, &w.Instructions})
            EXPECT_TRUE(Inside(*p, area)) << area.Width;
        EXPECT_EQ(w.Main.Left, area.Left);
        EXPECT_FALSE(overlap(w.Main, w.PlanView)) << area.Width;
        EXPECT_FALSE(overlap(w.Instructions, w.PlanView)) << area.Width;
        EXPECT_FALSE(overlap(w.Main, w.Instructions)) << area.Width;
        // Instructions, plan and 3D view abreast need 390 + 228 + 542 = 1160, more than the 1024
        // of the narrow area, so there the 3D view may cover the others.
        if (area.Width >= 1280) {
            EXPECT_FALSE(overlap(w.PlanView, w.RealView)) << area.Width;
            EXPECT_FALSE(overlap(w.Instructions, w.RealView)) << area.Width;
        }
        // The 3D view may grow but must not become narrower than its frame.
        EXPECT_GE(w.RealView.Width, 542);
    }
}

} // namespace
} // namespace mervanto
