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

struct SettingsLoad : ::testing::Test {
    MemorySettingsStore store;
    Settings settings;
    std::unique_ptr<Match> match = std::make_unique<Match>();
    DecimalSeparatorScope keep{'.'};

    void Load() { LoadSettings(settings, *match, store, "/home/user/stages/"); }
};

TEST_F(SettingsLoad, FirstRunUsesTheCurrentFolderAndWritesItBack) {
    Load();
    EXPECT_EQ(settings.InstallDirectory, "/home/user/stages/");
    EXPECT_EQ(settings.WorkingDirectory, "/home/user/stages/");
    EXPECT_EQ(store.ReadStringSetting("InstallDirectory"), "/home/user/stages/");
    EXPECT_EQ(store.ReadStringSetting("WorkingDirectory"), "/home/user/stages/");
    EXPECT_EQ(settings.HelpFile, "/home/user/stages/Mervanto.hlp");
    EXPECT_FALSE(settings.ReadOnly || settings.Imperial || settings.Comma);
    EXPECT_FALSE(settings.GlobalShowWalls || settings.GlobalShowTags);
    EXPECT_DOUBLE_EQ(settings.PrinterDarken, 0.3);
    EXPECT_EQ(ReadMainWindowPlace(store).Top, 154);
    EXPECT_EQ(ReadMainWindowPlace(store).Left, 9);
}

TEST_F(SettingsLoad, StoredValuesReachMemory) {
    store.WriteStringSetting("InstallDirectory", "/opt/mervanto/");
    store.WriteStringSetting("AuthorsName", "R. Designer");
    store.WriteStringSetting("AuthorsClub", "Valley Club");
    store.WriteStringSetting("LocalRules", "No holsters");
    store.WriteStringSetting(DefaultAssumptionKey(0), "  Eyes and ears  ");
    store.WriteStringSetting(DefaultAssumptionKey(31), "last");
    store.WriteBoolSetting("Comma", true);
    store.WriteFloatSetting("PrinterDarken", 0.05);
    Load();
    EXPECT_EQ(settings.InstallDirectory, "/opt/mervanto/");
    EXPECT_EQ(match->MatchCompiler, "R. Designer");
    EXPECT_EQ(match->MatchVenue, "Valley Club");
    EXPECT_EQ(match->LocalRules, "No holsters");
    EXPECT_EQ(match->DefaultAssumptions[0], "Eyes and ears");
    EXPECT_EQ(match->DefaultAssumptions[31], "last");
    EXPECT_DOUBLE_EQ(settings.PrinterDarken, 0.05);
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST_F(SettingsLoad, AStoredZeroDarkeningReadsAsThirtyPercent) {
    store.WriteFloatSetting("PrinterDarken", 0);
    Load();
    EXPECT_DOUBLE_EQ(settings.PrinterDarken, 0.3);
}

TEST_F(SettingsLoad, AValueOfAnotherTypeReadsAsTheDefault) {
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
    store.Unavailable = false;
    EXPECT_EQ(store.ReadStringSetting("InstallDirectory"), "");
}

TEST(WindowPlaces, EachWindowHasItsOwnDefaultRule) {
    MemorySettingsStore store;
    const std::pair<int, int> mainTop[] = {{0, 154}, {2000, 154}, {-5, 154}, {1, 1}, {1999, 1999}};
    for (auto [stored, read] : mainTop) {
        store.WriteIntSetting("MervantoTop", stored);
        EXPECT_EQ(ReadMainWindowPlace(store).Top, read) << stored;
    }
    // The 3D view and the stage details replace only an exact 0.
    store.WriteIntSetting("RealViewWidth", 2500);
    EXPECT_EQ(ReadRealViewPlace(store).Width, 2500);
    EXPECT_EQ(ReadRealViewPlace(store).Height, 413);
    store.WriteIntSetting("PlanViewWidth", 2500);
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
    // What a first start stored wins on the next.
    LoadSettings(settings, *match, store, "/elsewhere/", "/other/share/");
    EXPECT_EQ(settings.InstallDirectory, shared);
    fs::remove_all(prefix);
}

} // namespace
} // namespace mervanto
