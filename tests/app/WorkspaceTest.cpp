// The start-up reset: settings and range library loaded, document cleared, ends changed.
#include "app/Workspace.h"
#include "model/Units.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace mervanto {
namespace {

namespace fs = std::filesystem;

// The folder settings are joined to file names without a separator, as the HelpFile check shows,
// so they must end in a slash.
std::string Folder(const fs::path& p) {
    return p.string() + "/";
}

TEST(ResetWorkspace, LoadsTheSampleLibraryFromTheInstallFolderWithNothingToSave) {
    auto ws = Workspace::Create();
    // Leftovers of an earlier document, which the reset has to clear.
    ws->Match.Stages[4].InUse = 1;
    ws->Match.StageReady = 1;
    MemorySettingsStore store;
    // The store is empty, so the folder passed in serves as the install folder.
    ResetWorkspace(*ws, store, Folder(MERVANTO_DATA_DIR));
    EXPECT_EQ(ws->Ranges.RangeCount, 3);
    EXPECT_EQ(ws->Ranges.Main[0].Name, "Bay 1");
    EXPECT_FLOAT_EQ(ws->View.ViewDepth, 12500); // 1.25 x the 10000 floor
    EXPECT_EQ(ws->Match.Changed, 0);            // an empty match: nothing to lose
    EXPECT_EQ(ws->Match.StageReady, 0);
    EXPECT_EQ(ws->Match.Stages[4].InUse, 0);
    EXPECT_EQ(ws->Catalogue.Count, 46);
    EXPECT_EQ(ws->Settings.HelpFile, Folder(MERVANTO_DATA_DIR) + "Mervanto.hlp");
}

TEST(ResetWorkspace, WithoutALibraryTheFarPlaneStaysAndSettingsStillLoad) {
    auto ws = Workspace::Create();
    MemorySettingsStore store;
    // A stored install folder takes precedence over the one passed in, so the reset looks in a
    // place that does not exist.
    store.WriteStringSetting("InstallDirectory", "/nonexistent/mervanto/");
    store.WriteStringSetting("AuthorsName", "R. Designer");
    store.WriteBoolSetting("Comma", true);
    ResetWorkspace(*ws, store, "/tmp/");
    EXPECT_EQ(ws->Ranges.RangeCount, 0);
    EXPECT_FLOAT_EQ(ws->View.ViewDepth, 10000);
    EXPECT_EQ(ws->Match.MatchCompiler, "R. Designer");
    EXPECT_EQ(DecimalSeparator(), ',');
    // The separator is shared by the whole process, so it is put back before other tests format
    // numbers.
    SetDecimalSeparator('.');

    // A library that is there but cannot be read is no silent empty one.
    const fs::path folder = fs::temp_directory_path() / ("mervanto-reset-" + std::to_string(::getpid()));
    // A folder with the library's name exists but cannot be read as a file. The process id keeps
    // test runs at the same time apart.
    fs::create_directories(folder / "Ranges.dat");
    store.WriteStringSetting("InstallDirectory", Folder(folder));
    // The fault is reported in the returned list, and the reset still finishes with no ranges and
    // the default depth.
    EXPECT_EQ(ResetWorkspace(*ws, store, "/tmp/"),
              std::vector<std::string>{"File [" + (folder / "Ranges.dat").string() +
                                       "] cannot be read (it is a folder)"});
    EXPECT_EQ(ws->Ranges.RangeCount, 0);
    EXPECT_FLOAT_EQ(ws->View.ViewDepth, 10000);
    // Needed a second time, because the store still asks for the comma and the second reset set it
    // again.
    SetDecimalSeparator('.');
    fs::remove_all(folder);
}

} // namespace
} // namespace mervanto
