// Recent Files: the list's order and length, its keys in the settings, which opens and saves go
// on it, and a file that is gone coming off it with a message.
#include "app/RecentFiles.h"

#include "app/AppFixture.h"
#include "app/GivenFiles.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mervanto::test {
namespace {

namespace fs = std::filesystem;

// Reads all eight keys, however short the list is, so that entries left over from a longer list
// show up.
std::vector<std::string> Stored(MemorySettingsStore& store) {
    std::vector<std::string> values;
    for (int i = 0; i < kRecentFileCount; ++i) values.push_back(store.ReadStringSetting(RecentFileKey(i)));
    return values;
}

TEST(RecentFiles, NewestFirstEachOnceEightAtMostAndStoredAsTheyChange) {
    MemorySettingsStore store;
    store.Values["RecentFile0"] = std::string("/a.mvs");
    store.Values["RecentFile1"] = std::string("");
    store.Values["RecentFile2"] = std::int32_t{7}; // another type reads as empty
    store.Values["RecentFile3"] = std::string("/b.mvm");
    store.Values["RecentFile4"] = std::string("/a.mvs");
    store.Values["RecentFile8"] = std::string("/ninth.mvs"); // past the list
    RecentFiles recent;
    LoadRecentFiles(recent, store);
    // Of the stored values the empty one, the number, the repeated path and the ninth key are
    // passed over; the two left close up in their stored order.
    EXPECT_EQ(recent.Paths, (std::vector<std::string>{"/a.mvs", "/b.mvm"}));
    EXPECT_EQ(RecentFileKey(7), "RecentFile7");

    NoteRecentFile(recent, "/b.mvm"); // comes to the front, once
    EXPECT_EQ(recent.Paths, (std::vector<std::string>{"/b.mvm", "/a.mvs"}));
    // The store is written as part of noting the file, and the unused keys are made empty.
    EXPECT_EQ(Stored(store), (std::vector<std::string>{"/b.mvm", "/a.mvs", "", "", "", "", "", ""}));

    // Eight new paths fill the list completely, so /b.mvm and /a.mvs are pushed off its end.
    for (int i = 1; i <= 8; ++i) NoteRecentFile(recent, "/f" + std::to_string(i) + ".mvs");
    ASSERT_EQ(recent.Paths.size(), 8u);
    EXPECT_EQ(recent.Paths.front(), "/f8.mvs");
    EXPECT_EQ(recent.Paths.back(), "/f1.mvs"); // the two oldest fell off
    EXPECT_EQ(Stored(store), recent.Paths);

    DropRecentFile(recent, "/f5.mvs");
    // Dropping a path that is not on the list changes nothing.
    DropRecentFile(recent, "/not-there.mvs");
    EXPECT_EQ(recent.Paths.size(), 7u);
    EXPECT_EQ(Stored(store).back(), ""); // no stale eighth entry left behind
    // After the drop the list is f8, f7, f6, f4 and so on, so index 3 holds the path that stood
    // behind the dropped one.
    EXPECT_EQ(Stored(store)[3], "/f4.mvs");

    RecentFiles inMemory; // no store: the tool's and the core tests' workspaces
    NoteRecentFile(inMemory, "/x.mvs");
    // An empty path is ignored.
    NoteRecentFile(inMemory, "");
    EXPECT_EQ(inMemory.Paths, (std::vector<std::string>{"/x.mvs"}));
}

class RecentFilesTest : public AppTest {
protected:
    fs::path dir = fs::temp_directory_path() / ("recent-files-" + std::to_string(::getpid()));
    // Later changes to the list are written to this store without its being passed again, so it is
    // a member and lasts through the test.
    MemorySettingsStore store;

    void SetUp() override {
        AppTest::SetUp();
        fs::create_directories(dir);
        add("Classic Target", 150, 400);
        Deselect(*ws);
        // Connects the workspace's list to the store. It starts empty, so the list holds nothing
        // but what the test itself saves and opens.
        LoadRecentFiles(ws->Recent, store);
        prompter.messages.clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) { return (dir / name).string(); }
    std::vector<std::string>& recent() { return ws->Recent.Paths; }
};

TEST_F(RecentFilesTest, OpensAndSavesThatReachedTheirFileGoOnTheList) {
    // The dialogs take these answers in order: the first goes to the stage, the second to the
    // match.
    prompter.saveFiles = {path("s.mvs"), path("m.mvm")};
    ASSERT_EQ(SaveStage(*ws, prompter), FileOutcome::Done);
    ASSERT_EQ(SaveMatch(*ws, prompter), FileOutcome::Done);
    EXPECT_EQ(recent(), (std::vector<std::string>{path("m.mvm"), path("s.mvs")}));

    prompter.openFiles = {path("s.mvs")};
    ASSERT_EQ(OpenStage(*ws, prompter), FileOutcome::Done);
    // The path is already on the list, so opening the file moves it to the front.
    EXPECT_EQ(recent().front(), path("s.mvs"));
    prompter.openFiles = {path("m.mvm")};
    ASSERT_EQ(OpenMatch(*ws, prompter), FileOutcome::Done);
    EXPECT_EQ(recent().front(), path("m.mvm"));
    EXPECT_EQ(Stored(store)[0], path("m.mvm"));

    // Not: cancelled dialogs, files that could not be written or read, a damaged header.
    const std::vector<std::string> before = recent();
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // OpenStage reads it.
    std::ofstream(path("damaged.mvs"))
        << "Mervanto Stage file written with version 1.5\nHeader Checksum: 0\n";
    // An empty answer is a cancelled dialog. The other path leads into a folder that does not
    // exist, so the write fails after the dialog was answered.
    prompter.saveFiles = {std::nullopt, path("no/such/folder/s.mvs")};
    prompter.openFiles = {std::nullopt, path("missing.mvs"), path("damaged.mvs")};
    EXPECT_EQ(SaveStage(*ws, prompter), FileOutcome::Cancelled);
    EXPECT_EQ(SaveStage(*ws, prompter), FileOutcome::Failed);
    EXPECT_EQ(OpenStage(*ws, prompter), FileOutcome::Cancelled);
    EXPECT_EQ(OpenStage(*ws, prompter), FileOutcome::Failed);
    EXPECT_EQ(OpenStage(*ws, prompter), FileOutcome::Failed);
    EXPECT_EQ(recent(), before);
}

TEST_F(RecentFilesTest, AnEntryOpensAsAGivenFileAndOneThatIsGoneIsDropped) {
    // The saves leave m.mvm, gone.mvs and s.mvs on the list, newest first, so index 1 is the file
    // removed below.
    prompter.saveFiles = {path("s.mvs"), path("gone.mvs"), path("m.mvm")};
    for (int i = 0; i < 2; ++i) ASSERT_EQ(SaveStage(*ws, prompter), FileOutcome::Done);
    ASSERT_EQ(SaveMatch(*ws, prompter), FileOutcome::Done);
    fs::remove(path("gone.mvs"));
    ASSERT_EQ(recent(), (std::vector<std::string>{path("m.mvm"), path("gone.mvs"), path("s.mvs")}));

    // No question about the stages in use: the file is gone before anything is asked.
    EXPECT_EQ(OpenRecentFile(*ws, prompter, 1), FileOutcome::Failed);
    EXPECT_EQ(prompter.messages,
              warnings("File [" + path("gone.mvs") + "] is gone, it is taken off Recent Files"));
    EXPECT_EQ(recent(), (std::vector<std::string>{path("m.mvm"), path("s.mvs")}));
    EXPECT_EQ(Stored(store)[1], path("s.mvs"));
    EXPECT_EQ(Stored(store)[2], "");
    // The failed open took up no stage slot.
    EXPECT_EQ(ws->Match.Stages[1].InUse, 0);

    prompter.messages.clear();
    // Index 1 is now s.mvs, because the dropped entry no longer stands before it.
    EXPECT_EQ(OpenRecentFile(*ws, prompter, 1), FileOutcome::Done);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(prompter.fileRequests.size() == 3u); // the saves' dialogs only
    EXPECT_EQ(ws->Match.StageFileName, path("s.mvs"));
    // The file opens as a second stage in slot 1 and becomes the current one.
    EXPECT_EQ(ws->Match.CurrentStage, 1);
    EXPECT_EQ(recent().front(), path("s.mvs"));

    // The list has two entries here, so 5 is past its end. An index out of range counts as
    // cancelled, not failed, and touches nothing.
    EXPECT_EQ(OpenRecentFile(*ws, prompter, 5), FileOutcome::Cancelled); // no such entry
    EXPECT_EQ(OpenRecentFile(*ws, prompter, -1), FileOutcome::Cancelled);
}

} // namespace
} // namespace mervanto::test
