// The start-up reset: settings and range library loaded, document cleared, ends changed.
#include "app/Workspace.h"
#include "model/Units.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace mervanto {
namespace {

namespace fs = std::filesystem;

std::string Folder(const fs::path& p) {
    return p.string() + "/";
}

TEST(ResetWorkspace, LoadsTheSampleLibraryFromTheInstallFolderAndEndsChanged) {
    auto ws = Workspace::Create();
    ws->match.Stages[4].InUse = 1;
    ws->match.StageReady = 1;
    MemorySettingsStore store;
    ResetWorkspace(*ws, store, Folder(MERVANTO_DATA_DIR));
    EXPECT_EQ(ws->ranges.RangeCount, 3);
    EXPECT_EQ(ws->ranges.Main[0].Name, "Bay 1");
    EXPECT_FLOAT_EQ(ws->view.ViewDepth, 12500); // 1.25 x the 10000 floor
    EXPECT_EQ(ws->match.Changed, 1);            // the closing Deselect marks it
    EXPECT_EQ(ws->match.StageReady, 0);
    EXPECT_EQ(ws->match.Stages[4].InUse, 0);
    EXPECT_EQ(ws->catalogue.Count, 46);
    EXPECT_EQ(ws->settings.HelpFile, Folder(MERVANTO_DATA_DIR) + "Mervanto.hlp");
}

TEST(ResetWorkspace, WithoutALibraryTheFarPlaneStaysAndSettingsStillLoad) {
    auto ws = Workspace::Create();
    MemorySettingsStore store;
    store.WriteStringSetting("InstallDirectory", "/nonexistent/mervanto/");
    store.WriteStringSetting("AuthorsName", "R. Designer");
    store.WriteBoolSetting("Comma", true);
    ResetWorkspace(*ws, store, "/tmp/");
    EXPECT_EQ(ws->ranges.RangeCount, 0);
    EXPECT_FLOAT_EQ(ws->view.ViewDepth, 10000);
    EXPECT_EQ(ws->match.MatchCompiler, "R. Designer");
    EXPECT_EQ(DecimalSeparator(), ',');
    SetDecimalSeparator('.');
}

} // namespace
} // namespace mervanto
