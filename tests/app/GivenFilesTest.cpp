// A file named on the command line or by a file manager opens as the File menu's open of its kind
// opens the same file picked in the dialog: the same questions and messages, the same result, and
// no dialog. What is neither kind is refused before anything changes.
#include "app/GivenFiles.h"

#include "app/AppFixture.h"
#include "support/PeakMemory.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace mervanto::test {
namespace {

namespace fs = std::filesystem;

// Holds the setting for these tests: a directory of its own, one stage file and one match file
// written by the program's own save commands, and a hand-written stage naming a range. The saved
// stage stays open in ws, which several cases below build on.
class GivenFilesTest : public AppTest {
protected:
    // The process id keeps two runs of the test program at the same time out of each other's
    // files. Tests within one run share the name, so TearDown has to empty it: the copies made
    // below without an overwrite option would fail on leftovers.
    fs::path dir = fs::temp_directory_path() / ("given-files-" + std::to_string(::getpid()));
    std::string stageFile, matchFile, strayRangeFile;

    // The order matters. The prop and the match name go in before the saves so that the files hold
    // them, and the prompter is replaced last so that the scripted save names and their messages
    // do not leak into what a test compares.
    void SetUp() override {
        AppTest::SetUp();
        fs::create_directories(dir);
        add("Classic Target", 150, 400);
        Deselect(*ws);
        ws->Match.MatchName = "Spring Cup";
        stageFile = save("s.mvs", false);
        matchFile = save("m.mvm", true);
        strayRangeFile = path("stray.mvs");
        // The stream is a temporary, closed at the end of the statement, so the text is on file
        // before a test opens it.
        std::ofstream(strayRangeFile) << "Stage: Stray,Number=4\nRange: Bay 9\n";
        prompter = FakePrompter{};
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char* name) { return (dir / name).string(); }
    // Queues the path as the answer to the save dialog, then runs the real command. The check is
    // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::string save(const char* name, bool match) {
        prompter.saveFiles.push_back(path(name));
        EXPECT_EQ(match ? SaveMatch(*ws, prompter) : SaveStage(*ws, prompter), FileOutcome::Done);
        return path(name);
    }
};

// The two ways in, each on a workspace as the fixture left it, with the same scripted answers.
struct Side {
    std::unique_ptr<Workspace> ws;
    FakePrompter prompter;
    FileOutcome outcome;
};

TEST_F(GivenFilesTest, AGivenFileAsksAndSaysWhatTheDialogsPickWould) {
    const struct {
        const char* name;
        // A function and not a string, so that a case can build its file when its turn comes, as
        // the last one does.
        std::function<std::string()> file;
        std::function<void(Workspace&, FakePrompter&)> prepare;
        const char* firstMessage; // the kind of the first box either way shows
    } cases[] = {
        {"stage into a free slot", [this] { return stageFile; },
         [](Workspace& w, FakePrompter&) { w.Match.Stages[0].FilePath.clear(); }, ""},
        {"stage open already", [this] { return stageFile; }, nullptr, "okCancel"},
        {"stage with a range the library lacks", [this] { return strayRangeFile; }, nullptr, "information"},
        {"stage with every slot taken", [this] { return stageFile; },
         [](Workspace& w, FakePrompter&) {
             // With each slot marked in use there is no free one left, so opening has to ask
             // before it replaces a stage.
             for (Stage& st : w.Match.Stages) st.InUse = 1;
         },
         "okCancel"},
        {"stage with every slot taken, Cancel", [this] { return stageFile; },
         [](Workspace& w, FakePrompter& p) {
             for (Stage& st : w.Match.Stages) st.InUse = 1;
             // The scripted answer to the okCancel box. The row above uses the same setup without
             // it, so the two cover both ways out of the question.
             p.answers = {false};
         },
         "okCancel"},
        {"match over unsaved stages", [this] { return matchFile; }, nullptr, "saveDiscardCancel"},
        {"match, picker cancelled", [this] { return matchFile; },
         [](Workspace&, FakePrompter& p) { p.pickerAnswers.push_back(std::nullopt); }, "saveDiscardCancel"},
        {"missing stage file", [this] { return path("gone.mvs"); }, nullptr, "warning"},
        {"match file named as a stage",
         [this] {
             // Match contents under a stage's extension. The extension decides the kind, so both
             // sides take the stage path here.
             const std::string f = path("wrong.mvs");
             fs::copy_file(matchFile, f, fs::copy_options::overwrite_existing);
             return f;
         },
         nullptr, ""}, // its stage lines read as a stage
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.file();
        const bool match = FileKindOf(file) == FileKind::Match;
        // Builds a side from scratch, so that neither run sees what the other changed. Only the
        // ranges and the match are copied from the fixture; the recent files start as a new
        // workspace has them. The case's own preparation comes last because it edits the copied
        // match.
        const auto start = [&] {
            Side r{Workspace::Create(), FakePrompter{}, FileOutcome::Done};
            r.ws->Ranges = ws->Ranges;
            r.ws->Match = ws->Match;
            if (c.prepare) c.prepare(*r.ws, r.prompter);
            return r;
        };
        Side viaDialog = start();
        // Only the dialog's side gets a scripted pick. The given file's side must manage without
        // one, which the empty fileRequests below confirms.
        viaDialog.prompter.openFiles.push_back(file);
        viaDialog.outcome = match ? OpenMatch(*viaDialog.ws, viaDialog.prompter)
                                  : OpenStage(*viaDialog.ws, viaDialog.prompter);
        Side given = start();
        given.outcome = OpenGivenFile(*given.ws, given.prompter, file);

        const std::vector<Message>& shown = viaDialog.prompter.messages;
        // The only fixed expectation in the loop. The checks after it mostly compare the two
        // sides, so without this one a case could pass while both skipped the question it is
        // about.
        EXPECT_EQ(shown.empty() ? "" : shown.front().kind, c.firstMessage);
        EXPECT_EQ(given.outcome, viaDialog.outcome);
        EXPECT_EQ(given.prompter.messages, viaDialog.prompter.messages);
        EXPECT_EQ(given.prompter.pickerShown.size(), viaDialog.prompter.pickerShown.size());
        EXPECT_EQ(given.prompter.assignCalls, viaDialog.prompter.assignCalls);
        EXPECT_TRUE(given.prompter.fileRequests.empty());
        const Match &a = given.ws->Match, &b = viaDialog.ws->Match;
        EXPECT_EQ(a.CurrentStage, b.CurrentStage);
        EXPECT_EQ(a.StageFileName, b.StageFileName);
        EXPECT_EQ(a.MatchFileName, b.MatchFileName);
        EXPECT_EQ(a.MatchName, b.MatchName);
        // Goes through all slots and not just the current one, so a stage that lands in a
        // different slot on one side is noticed.
        for (int s = 0; s < kStageSlots; ++s) {
            EXPECT_EQ(a.Stages[s].InUse, b.Stages[s].InUse) << s;
            EXPECT_EQ(a.Stages[s].StageName, b.Stages[s].StageName) << s;
            EXPECT_EQ(a.Stages[s].RangeName, b.Stages[s].RangeName) << s;
            EXPECT_EQ(a.Stages[s].PropCount, b.Stages[s].PropCount) << s;
        }
        EXPECT_EQ(given.ws->Recent.Paths, viaDialog.ws->Recent.Paths);
    }
}

TEST_F(GivenFilesTest, TheKindComesFromTheExtensionThenTheFirstLine) {
    const std::string noExtension = path("stage-copy"), matchAsText = path("match.txt"),
                      other = path("notes");
    fs::copy_file(stageFile, noExtension);
    fs::copy_file(matchFile, matchAsText);
    std::ofstream(other) << "Mervanto is a stage designer\n";
    // A gigabyte with no line break, read whole, would take a gigabyte of memory to refuse.
    const std::string huge = path("huge"), hugeStage = path("huge-stage");
    std::ofstream(huge).put(0);
    std::ofstream(hugeStage) << "Mervanto Stage file written with version 1";
    // Grows both files to 2^30 bytes. The added bytes read as zeros, so neither file ever gets a
    // line break, while hugeStage keeps its opening words and must still be recognised by them.
    for (const std::string& f : {huge, hugeStage}) fs::resize_file(f, std::uintmax_t{1} << 30);
    // Opening a pipe for reading normally waits for a writer, and none comes here. A check that
    // simply opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    const struct {
        std::string file;
        FileKind kind;
    } cases[] = {
        {stageFile, FileKind::Stage},
        {matchFile, FileKind::Match},
        {path("UPPER.MVS"), FileKind::Stage}, // need not exist
        {path("x.Mvm"), FileKind::Match},
        {noExtension, FileKind::Stage},
        {matchAsText, FileKind::Match},
        {other, FileKind::Other},
        {path("missing"), FileKind::Other},
        {dir.string(), FileKind::Other},
        {huge, FileKind::Other},
        {hugeStage, FileKind::Stage},
        {path("pipe"), FileKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(FileKindOf(c.file), c.kind) << c.file;
    // The limit is 16 << 10 = 16384 KB, or 16 MB, against the 1048576 KB that reading a whole file
    // would take.
    for (const std::string& f : {huge, hugeStage})
        EXPECT_LT(PeakRiseKb([&] { FileKindOf(f); }), 16 << 10) << "KB to sniff " << f;
}

TEST_F(GivenFilesTest, ARelativePathOpensAsItsAbsolutePath) {
    // The current directory belongs to the whole process, so it is put back before any check and
    // before TearDown removes the directory.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    // There is no directory "sub", so the path has to be folded to s.mvs by its text; the system
    // would not find the file by walking through it.
    const FileOutcome outcome = OpenGivenFile(*ws, prompter, "./sub/../s.mvs");
    fs::current_path(before);
    EXPECT_EQ(outcome, FileOutcome::Done);
    EXPECT_EQ(ws->Match.StageFileName, stageFile);
    EXPECT_EQ(ws->Recent.Paths.front(), stageFile);
}

TEST_F(GivenFilesTest, WhatIsNeitherKindIsRefusedBeforeAnyQuestion) {
    const std::string other = path("notes");
    std::ofstream(other) << "shopping list\n";
    const std::vector<std::string> recent = ws->Recent.Paths;
    for (const std::string& file : {other, path("missing"), dir.string()}) {
        // The three files share one prompter. Clearing it lets the exact comparison below also
        // show that no question came with the warning.
        prompter.messages.clear();
        EXPECT_EQ(OpenGivenFile(*ws, prompter, file), FileOutcome::Failed);
        EXPECT_EQ(prompter.messages, warnings("File [" + file + "] is not a Mervanto stage or match file"));
    }
    // Slot 0 still holds the fixture's one target and slot 1 is still free, so nothing was opened
    // over or beside them.
    EXPECT_EQ(ws->Match.Stages[0].PropCount, 1);
    EXPECT_EQ(ws->Match.Stages[1].InUse, 0);
    EXPECT_EQ(ws->Recent.Paths, recent);
}

TEST(MainWindowTitle, TheUnsavedMarkThenTheMatchNameThenTheProgram) {
    const struct {
        const char* name;
        int changed;
        const char* title;
    } cases[] = {
        {"", 0, "Mervanto"},
        {"", 1, "*Mervanto"},
        {"Spring Cup", 0, "Spring Cup - Mervanto"},
        {"Spring Cup", 1, "*Spring Cup - Mervanto"},
    };
    // One workspace serves all rows, since each row sets both of the fields the title is made
    // from.
    auto ws = Workspace::Create();
    for (const auto& c : cases) {
        ws->Match.MatchName = c.name;
        ws->Match.Changed = std::uint8_t(c.changed);
        EXPECT_EQ(MainWindowTitle(ws->Match), c.title) << c.name << c.changed;
    }
}

} // namespace
} // namespace mervanto::test
