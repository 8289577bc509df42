// Save Stage, Open Stage, Save Match and Open Match through a scripted prompter and real files:
// the dialogs they ask for, their questions and messages, the slots they take, and saves that fail.
#include "app/FileCommands.h"
#include "support/FileFaults.h"
#include "support/PeakMemory.h"

#include "app/AppFixture.h"
#include "persist/MatchFile.h"
#include "persist/StageFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace mervanto::test {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that files can be compared byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Adds a scratch folder and a known start to the base fixture: stage 0 holds one Classic Target at
// (150, 400), worth two rounds, with two lines of instructions, nothing selected and no messages.
// The prompter takes its file names from queues; with an empty queue a dialog counts as cancelled,
// which many tests use on purpose.
class FileCommandsTest : public AppTest {
protected:
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Tests within one process share the name, which works because TearDown removes the folder
    // after each.
    fs::path dir = fs::temp_directory_path() / ("file-commands-" + std::to_string(::getpid()));

    void SetUp() override {
        // The base has to run first: it opens the stage that the lines below write to.
        AppTest::SetUp();
        fs::create_directories(dir);
        stage().Instructions = "Line one\nLine two";
        add("Classic Target", 150, 400);
        Deselect(*ws);
        prompter.messages.clear();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char* name) { return (dir / name).string(); }

    // Queues the name before the command runs, since the dialog is answered from that queue, and
    // returns the full path for later checks. The outcome is checked here, so a test that expects
    // a save to fail calls SaveStage or SaveMatch itself.
    std::string saveStage(const char* name) {
        prompter.saveFiles.push_back(path(name));
        EXPECT_EQ(SaveStage(*ws, prompter), FileOutcome::Done);
        return path(name);
    }
    std::string saveMatch(const char* name) {
        prompter.saveFiles.push_back(path(name));
        EXPECT_EQ(SaveMatch(*ws, prompter), FileOutcome::Done);
        return path(name);
    }
    // Unlike the save helpers this hands the outcome back, because many tests open files that must
    // be refused.
    FileOutcome openStage(const std::string& file) {
        prompter.openFiles.push_back(file);
        return OpenStage(*ws, prompter);
    }
    FileOutcome openMatch(const std::string& file) {
        prompter.openFiles.push_back(file);
        return OpenMatch(*ws, prompter);
    }
};

TEST_F(FileCommandsTest, SaveStageAsksForAFileAndChangesNothingElse) {
    // The folder name contains a dot and the file has the match extension, so the proposal must
    // swap the last extension and leave "old.name" as it is.
    ws->Match.StageFileName = "/tmp/old.name/stage.mvm";
    ws->Match.Changed = 1;
    stage().View.SelectionActive = 1;
    // No name is queued, so the dialog is cancelled, yet the request is recorded and can be
    // examined.
    EXPECT_EQ(SaveStage(*ws, prompter), FileOutcome::Cancelled);
    ASSERT_EQ(prompter.fileRequests.size(), 1u);
    const FileDialogRequest& r = prompter.fileRequests[0];
    EXPECT_EQ(r.Filter, "Mervanto Files (*.mvs)|*.mvs|All Files (*.*)|*.*");
    EXPECT_EQ(r.DefaultExtension, "mvs");
    EXPECT_EQ(r.ProposedName, "/tmp/old.name/stage.mvs");
    EXPECT_EQ(r.InitialFolder, ws->Settings.WorkingDirectory);
    EXPECT_TRUE(r.ConfirmOverwrite);
    EXPECT_FALSE(r.Preview);
    EXPECT_EQ(stage().View.SelectionActive, 1); // a save leaves the selection; the file holds none

    const std::string file = saveStage("s.mvs");
    EXPECT_EQ(ws->Match.Changed, 0); // the match is this one stage: all of it is in the file
    EXPECT_EQ(stage().FilePath, file);
    // P22 is the selection flag in the file. It is written as 0 although SelectionActive is 1 in
    // memory at this moment.
    EXPECT_NE(ReadAll(file).find(",P22=0,"), std::string::npos);
    // The path of the save goes into the stage's own FilePath; StageFileName keeps its old value.
    EXPECT_EQ(ws->Match.StageFileName, "/tmp/old.name/stage.mvm");
    EXPECT_TRUE(
        ReadAll(file).starts_with("Mervanto Stage file written with version " + ProgramVersionText()));
    EXPECT_TRUE(ws->HeaderText.starts_with("Mervanto Stage"));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FileCommandsTest, ProposedNamesReplaceTheExtensionOfTheFileOnly) {
    const struct {
        const char *name, *proposed;
    } cases[] = {{"stage", "stage.mvs"},
                 {"stage.mvm", "stage.mvs"},
                 {"a.b.c", "a.b.mvs"},
                 {"/x/dir.d/stage", "/x/dir.d/stage.mvs"},
                 {"", ""}};
    // Just the part after the last dot of the file name is replaced: "a.b.c" gives "a.b.mvs". A
    // dot in a folder is not an extension, a name without one gets it appended, and an empty name
    // stays empty, so that no bare ".mvs" is proposed.
    for (const auto& c : cases) EXPECT_EQ(ProposedFileName(c.name, ".mvs"), c.proposed) << c.name;
}

TEST_F(FileCommandsTest, FailedSavesWarnAndKeepTheFileThatWasThere) {
    const std::string file = saveStage("keep.mvs");
    const std::string before = ReadAll(file);
    // Makes the new content differ from the saved one; otherwise a file that was overwritten could
    // not be told from one that was kept.
    stage().StageName = "Changed since";
    prompter.saveFiles.push_back(file);
    {
        // The limit of 16 bytes is far below the size of a stage file, so the write starts and
        // then fails. The inner block ends the limit before the rest of the test needs the disk
        // again.
        test::FileSizeLimit full(16); // the disk fills up part-way through the save
        EXPECT_EQ(SaveStage(*ws, prompter), FileOutcome::Failed);
    }
    EXPECT_EQ(prompter.messages,
              warnings("Cannot create file: " + file + " (the file is too large for the disk)"));
    EXPECT_EQ(ReadAll(file), before);

    ws->Match.Changed = 1;
    prompter.messages.clear();
    prompter.saveFiles.push_back(path("no/such/folder/m.mvm"));
    EXPECT_EQ(SaveMatch(*ws, prompter), FileOutcome::Failed);
    EXPECT_EQ(prompter.messages, warnings("Cannot create file: " + path("no/such/folder/m.mvm") +
                                          " (the folder does not exist)"));
    // A failed save must leave the match marked as changed, or closing would drop the edits
    // without a question.
    EXPECT_EQ(ws->Match.Changed, 1);
}

TEST_F(FileCommandsTest, SaveMatchClearsChangedOnlyWhenItWrote) {
    ws->Match.Changed = 1;
    ws->Match.MatchFileName = "cup";
    EXPECT_EQ(SaveMatch(*ws, prompter), FileOutcome::Cancelled);
    EXPECT_EQ(prompter.fileRequests.back().ProposedName, "cup.mvm");
    EXPECT_EQ(prompter.fileRequests.back().Filter, "Mervanto Match Files (*.mvm)|*.mvm|All Files (*.*)|*.*");
    EXPECT_EQ(ws->Match.Changed, 1); // a cancelled save leaves the match unsaved
    saveMatch("cup.mvm");
    EXPECT_EQ(ws->Match.Changed, 0);
    // MatchFileName stays "cup", without extension or folder; the full path of the save is kept in
    // MatchPath.
    EXPECT_EQ(ws->Match.MatchFileName, "cup");
}

TEST_F(FileCommandsTest, OpenStageTakesTheNextFreeSlotAndTheFileHeader) {
    // The read-only mark and the author are saved with the file and then changed in the workspace,
    // so the values found after opening can have come from the file alone.
    ws->Settings.ReadOnly = true;
    ws->Settings.AuthorsName = "Writer";
    const std::string file = saveStage("s.mvs");
    ws->Settings.ReadOnly = false;
    ws->Settings.AuthorsName = "Someone else";
    // The file is written with a point. Opening must read it correctly under a comma and then
    // leave the user's separator as it was, which is why both the X of 150 and the separator are
    // checked.
    SetDecimalSeparator(',');
    prompter.answers = {true}; // the stage saved there is open: added again all the same
    ASSERT_EQ(openStage(file), FileOutcome::Done);
    EXPECT_EQ(DecimalSeparator(), ',');
    SetDecimalSeparator('.');
    EXPECT_EQ(ws->Match.CurrentStage, 1);
    EXPECT_EQ(ws->Match.StageFileName, file);
    const Stage& st = ws->Match.Stages[1];
    EXPECT_EQ(st.StageName, "Stage A");
    EXPECT_EQ(st.Instructions, "Line one\nLine two");
    EXPECT_EQ(st.Props[0].X, 150);
    // Two copies of the same stage, each with one target of two rounds.
    EXPECT_EQ(ws->Match.MatchRoundCount, 4); // recounted after the open
    EXPECT_EQ(ws->Panel.StageNameText, "Stage A");
    EXPECT_TRUE(ws->Settings.ReadOnly);
    EXPECT_EQ(ws->Settings.AuthorsName, "Writer");
    EXPECT_EQ(ws->Match.Changed, 1);
    const FileDialogRequest& r = prompter.fileRequests.back();
    EXPECT_EQ(r.Title, "Open Stage");
    EXPECT_EQ(r.Filter, "Stage Files (*.mvs)|*.mvs");
    ASSERT_TRUE(r.Preview);
    EXPECT_TRUE(r.Preview(file).starts_with("Mervanto Stage file"));
    EXPECT_EQ(prompter.messages,
              (std::vector<Message>{
                  {"okCancel", "The stage file " + file +
                                   " is open in the match already, as \"Stage A\". Add it again?"}}));
}

TEST_F(FileCommandsTest, OpenStageWithEverySlotTakenAsksToOverwriteTheCurrentOne) {
    const std::string file = saveStage("s.mvs");
    // Marks every slot as taken without giving the others any content, so the empty name of slot 4
    // shows whether it has been written to.
    for (Stage& st : ws->Match.Stages) st.InUse = 1;
    ws->Match.CurrentStage = 4;
    const char* question = "There are no free buffers for a Stage, Click OK to overwrite the current one, or "
                           "Cancel to do nothing";
    prompter.answers = {false};
    EXPECT_EQ(openStage(file), FileOutcome::Cancelled);
    // Cancel ends the command with this one question, although stage 0 was saved to the same file
    // and would be a reason for another.
    EXPECT_EQ(prompter.messages, (std::vector<Message>{{"okCancel", question}}));
    EXPECT_EQ(ws->Match.Stages[4].StageName, "");
    prompter.answers = {true};
    EXPECT_EQ(openStage(file), FileOutcome::Done);
    EXPECT_EQ(ws->Match.Stages[4].StageName, "Stage A");
}

TEST_F(FileCommandsTest, OpenStageCancelledOrUnreadable) {
    EXPECT_EQ(OpenStage(*ws, prompter), FileOutcome::Cancelled);
    EXPECT_EQ(ws->Match.CurrentStage, 0);
    EXPECT_EQ(ws->Match.Stages[1].InUse, 0);
    const std::string missing = path("missing.mvs");
    // A missing file is noticed after the target slot has been cleared and made current, unlike a
    // file of the wrong kind, which is refused before any slot is touched.
    EXPECT_EQ(openStage(missing), FileOutcome::Failed);
    EXPECT_EQ(prompter.messages, warnings("File [" + missing + "] cannot be read"));
    EXPECT_EQ(ws->Match.Stages[1].InUse, 1); // the target stays cleared and in use
    EXPECT_EQ(ws->Match.CurrentStage, 1);
}

TEST_F(FileCommandsTest, AStoppedReadLeavesNoSelectionForDeleteToFollow) {
    const std::string file = path("stopped.mvs");
    // P22=1 claims a selection, and X=abc then stops the read. The flag from the file must not
    // survive, because SelectedProp is still -1 in this slot and an active selection would make
    // Delete use it as an index.
    std::ofstream(file) << "Range: Bay 1\nViewPoint,P22=1\nObjectName=Fault Line,X=abc,\n";
    ws->Match.Stages[1].SelectedProp = -1; // as a Delete in that slot left it
    EXPECT_EQ(openStage(file), FileOutcome::Failed);
    ASSERT_EQ(ws->Match.CurrentStage, 1);
    EXPECT_EQ(stage().View.SelectionActive, 0);
    DeleteSelected(*ws); // would write Props[-1]
    EXPECT_EQ(ws->Match.Stages[0].Props[0].InUse, 1);
}

TEST_F(FileCommandsTest, WhatIsNoStageOrMatchFileIsRefusedBeforeAnythingChanges) {
    const std::string stageFile = saveStage("s.mvs");
    // Puts a second stage in place and makes it current, so that a refused file has something to
    // damage: the current stage, the file name, the stage's content and the next free slot are
    // compared after each case.
    ASSERT_EQ(openStage(stageFile), FileOutcome::Done);
    ws->Match.MatchName = "Kept";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"nul", std::string(64, '\0')},
        {"random", "\x9c\xfe\x01\x7f\x80 junk\n\xff"},
        {"other format", "<?xml version=\"1.0\"?>\n<stage name=\"x\"/>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        std::ofstream(file, std::ios::binary) << c.text;
        prompter.messages.clear();
        EXPECT_EQ(openStage(file), FileOutcome::Failed);
        EXPECT_EQ(prompter.messages, warnings("File [" + file + "] is not a Mervanto stage file"));
        prompter.messages.clear();
        // The question about changes comes before the file is looked at, so it appears even for a
        // file that is then refused. It names the match because the match has no file yet.
        EXPECT_EQ(openMatch(file), FileOutcome::Failed);
        EXPECT_EQ(prompter.messages,
                  (std::vector<Message>{{"saveDiscardCancel", "Save changes to the match Kept?"},
                                        {"warning", "File [" + file + "] is not a Mervanto match file"}}));
        EXPECT_TRUE(prompter.pickerShown.empty());
        EXPECT_EQ(ws->Match.CurrentStage, 1);
        EXPECT_EQ(ws->Match.StageFileName, stageFile);
        EXPECT_EQ(ws->Match.Stages[1].StageName, "Stage A");
        EXPECT_EQ(ws->Match.Stages[0].PropCount, 1);
        EXPECT_EQ(ws->Match.Stages[2].InUse, 0);
        EXPECT_EQ(ws->Match.MatchName, "Kept");
    }
}

TEST_F(FileCommandsTest, OnlyRegularFilesAreRead) {
    const std::string fifo = path("pipe.mvs");
    // Opening a FIFO for reading blocks until somebody writes to it, so the kind of file has to be
    // known before it is opened in the usual way. The link to /dev/zero shows that the target of a
    // link counts, not the link.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = path("zero.mvm");
    fs::create_symlink("/dev/zero", zero);
    // Neither returns when read as a file: a FIFO with no writer, and a device without end.
    for (const std::string& file : {fifo, zero}) {
        prompter.messages.clear();
        EXPECT_EQ(openStage(file), FileOutcome::Failed);
        EXPECT_EQ(prompter.messages,
                  warnings("File [" + file + "] is not a regular file and cannot be read"));
        EXPECT_EQ(ws->Match.Stages[1].InUse, 0);
        prompter.answers = {true};
        EXPECT_EQ(openMatch(file), FileOutcome::Failed);
        EXPECT_EQ(prompter.messages.back(),
                  (Message{"warning", "File [" + file + "] is not a regular file and cannot be read"}));
        // The previews read files on their own path, outside the open commands, so they need the
        // same check; they have no place for a message and give an empty text.
        EXPECT_EQ(StagePreviewText(file), "");
        EXPECT_EQ(MatchPreviewText(file), "");
    }
    EXPECT_EQ(ws->Match.Stages[0].PropCount, 1);
}

// Told by its size before any of it is read: no quarter of a gigabyte read only to be dropped.
TEST_F(FileCommandsTest, AFileOverTheLimitIsRefusedByItsSize) {
    const std::string file = path("huge.mvs");
    // The first line is that of a proper stage file, so a look at the content would accept it and
    // the size is the one reason left to refuse.
    std::ofstream(file) << "Mervanto Stage file written with version 1\n";
    // Sets the length to 1 GiB without writing that much data; on most file systems the file takes
    // up hardly any space.
    fs::resize_file(file, std::uintmax_t{1} << 30);
    EXPECT_EQ(openStage(file), FileOutcome::Failed);
    EXPECT_EQ(prompter.messages, warnings("File [" + file + "] is too large to be a Mervanto stage file"));
    // The bound is 16384 KB, or 16 MiB, far below the file's size but wide enough for what a
    // refused open uses itself.
    EXPECT_LT(PeakRiseKb([&] { openStage(file); }), 16 << 10) << "KB read only to be dropped";
}

TEST_F(FileCommandsTest, ThePreviewReadsTheFirst64KiBOnly) {
    const std::string file = path("long.mvm");
    {
        std::ofstream out(file, std::ios::binary);
        // The filler of 70000 bytes is longer than 64 KiB, which is 65536, so the stage line lies
        // past the end of what the preview reads. Were it read, "Far" would turn up in the text.
        out << "Mervanto Match file\n" << std::string(70000, 'x') << "\nStage: Far,Number=1\n";
    }
    const std::string preview = MatchPreviewText(file);
    EXPECT_TRUE(preview.starts_with("Mervanto Match file\n")) << preview.substr(0, 40);
    EXPECT_EQ(preview.find("Far"), std::string::npos);
}

TEST_F(FileCommandsTest, AReadThatLeftSomethingOutSaysWhatAndIsIncomplete) {
    const std::string file = path("unknown.mvs");
    std::ofstream(file) << "Stage: Odd,Number=1\nRange: Bay 1\nObjectName=Flying Saucer,X=1,\n"
                           "ObjectName=Fault Line,X=2,P00=100,\n";
    // Incomplete stands between Done and Failed: the stage is open and usable, but the user has to
    // know that saving it would lose what was left out.
    EXPECT_EQ(openStage(file), FileOutcome::Incomplete);
    EXPECT_EQ(prompter.messages, warnings("1 prop of an unknown type was not read: Flying Saucer"));
    EXPECT_EQ(stage().StageName, "Odd"); // the rest is open as usual
    // The unknown prop uses up no slot: the Fault Line, second in the file, ends up in slot 0.
    EXPECT_EQ(stage().Props[0].X, 2);
    EXPECT_EQ(ws->Panel.StageNameText, "Odd");
}

TEST_F(FileCommandsTest, AReadOnlyFileIsNotSavedOver) {
    const std::string file = saveStage("locked.mvs");
    const std::string before = ReadAll(file);
    // The file loses its write permission but the folder does not, so TearDown can still delete
    // it: removing a file needs write access to its folder.
    fs::permissions(file, fs::perms(0444));
    stage().StageName = "Changed";
    for (const bool match : {false, true}) {
        prompter.messages.clear();
        prompter.saveFiles.push_back(file);
        // Set again for each round, so that a save which wrongly counted as done would show by
        // clearing it.
        ws->Match.Changed = 1;
        EXPECT_EQ(match ? SaveMatch(*ws, prompter) : SaveStage(*ws, prompter), FileOutcome::Failed);
        EXPECT_EQ(prompter.messages, warnings("Cannot create file: " + file + " (the file is read-only)"));
        EXPECT_EQ(ws->Match.Changed, 1);
    }
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(FileCommandsTest, MatchRoundTripThroughTheCommands) {
    ws->Match.MatchName = "Cup";
    ws->Match.LocalRules = "Rule 1\nRule 2";
    // Slot 4 is filled and the ones before it are left empty. The text comes back in slot 0, so
    // the position of an assumption is not kept, just its text.
    ws->Match.Assumptions[4] = "Eye and ear protection";
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    add("Popper Full Size", 300, 900).Ci = 1;
    const std::string file = saveMatch("m.mvm");

    EXPECT_EQ(ws->Match.Changed, 0);
    EXPECT_EQ(ws->MatchPath, file);
    ws->Match.LocalRules = "forgotten";
    // Without this mark there would be no question about saving, and the first Cancel below would
    // have nothing to answer.
    ws->Match.Changed = 1;
    prompter.messages.clear();
    prompter.saveAnswers = {Prompter::SaveAnswer::Cancel};
    EXPECT_EQ(openMatch(file), FileOutcome::Cancelled);
    EXPECT_EQ(prompter.messages, (std::vector<Message>{{"saveDiscardCancel", "Save changes to m.mvm?"}}));
    // An empty answer is the picker's own Cancel. It comes after the file has been read for its
    // list of two stages, so this checks that the list is made without touching the open match.
    prompter.pickerAnswers.push_back(std::nullopt);
    EXPECT_EQ(openMatch(file), FileOutcome::Cancelled);
    EXPECT_EQ(ws->Match.LocalRules, "forgotten"); // the picker's Cancel changes nothing
    EXPECT_EQ(prompter.pickerShown.back().Count, 2);

    ws->Match.CurrentStage = 1;
    // No answer is queued for the picker this time, and both stages are read.
    ASSERT_EQ(openMatch(file), FileOutcome::Done);
    const FileDialogRequest& r = prompter.fileRequests.back();
    EXPECT_EQ(r.Title, "Open Match");
    EXPECT_EQ(r.Filter, "Match Files (*.mvm)|*.mvm");
    // This is the name of the match, "Cup", and not that of the file, which is m.mvm.
    EXPECT_EQ(ws->Match.MatchFileName, "Cup");
    EXPECT_EQ(ws->Match.LocalRules, "Rule 1\nRule 2");
    EXPECT_EQ(ws->Match.Assumptions[0], "Eye and ear protection");
    EXPECT_EQ(ws->Match.CurrentStage, 1);
    EXPECT_EQ(ws->Match.Stages[0].Instructions, "Line one\nLine two");
    EXPECT_EQ(ws->Match.Stages[1].StageName, "Stage B");
    EXPECT_EQ(ws->Match.Stages[1].RangeName, "Bay 2");
    EXPECT_EQ(ws->Match.Stages[1].Props[0].Ci, 1);
    EXPECT_EQ(ws->Match.MatchRoundCount, 3); // a classic target and a popper
    EXPECT_EQ(ws->Panel.StageNameText, "Stage B");
}

// A read stopped by a bad number keeps what was read, and the stage box shows the stage the views
// draw: the current one.
TEST_F(FileCommandsTest, AStoppedReadLeavesTheBoxesOnTheStageTheViewsShow) {
    std::string text = ReadAll(saveStage("s.mvs"));
    const std::size_t x = text.find(",X=");
    // Without a match x would be npos, and the insert below would land at a wrong place.
    ASSERT_NE(x, std::string::npos);
    // Goes in right after the three characters ",X=", so the number starts with letters and the
    // read stops at the first prop, after the stage's name has been read.
    text.insert(x + 3, "abc");
    const std::string bad = path("bad.mvs");
    std::ofstream(bad, std::ios::binary) << text;
    // A text that no stage has, so the box can show "Stage A" just when the failed open has
    // refreshed it too.
    ws->Panel.StageNameText = "stale";
    EXPECT_EQ(openStage(bad), FileOutcome::Failed);
    EXPECT_EQ(prompter.messages.back().kind, "error");
    EXPECT_EQ(ws->Match.CurrentStage, 1);
    EXPECT_EQ(ws->Match.Current().StageName, "Stage A");
    EXPECT_EQ(ws->Panel.StageNameText, "Stage A");

    // A stopped match read leaves the lowest stage read current.
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    const std::string match = saveMatch("m.mvm");
    std::string m = ReadAll(match);
    // The last X in the file is spoiled, so that as much as possible is read before the stop.
    m.insert(m.rfind(",X=") + 3, "abc");
    std::ofstream(match, std::ios::binary) << m;
    // Slot 5 holds no stage. Had the stopped read left the current stage alone, the views would
    // draw an empty slot.
    ws->Match.CurrentStage = 5;
    EXPECT_EQ(openMatch(match), FileOutcome::Failed);
    EXPECT_EQ(ws->Match.CurrentStage, 0);
    EXPECT_EQ(ws->Panel.StageNameText, ws->Match.Stages[0].StageName);
    EXPECT_EQ(ws->Match.Stages[0].InUse, 1);
}

TEST_F(FileCommandsTest, OpenMatchOfAnUnreadableFileLeavesTheMatchCleared) {
    const std::string missing = path("missing.mvm");
    EXPECT_EQ(openMatch(missing), FileOutcome::Failed);
    EXPECT_EQ(prompter.messages.back(), (Message{"warning", "File [" + missing + "] cannot be read"}));
    // The old match is gone by the time the file turns out to be missing. StageReady stays 1 with
    // no stage in use, the same state that NewMatch leaves, so commands must not take StageReady
    // alone as proof of a stage.
    for (const Stage& st : ws->Match.Stages) EXPECT_EQ(st.InUse, 0);
    EXPECT_EQ(ws->Match.StageReady, 1);
}

} // namespace
} // namespace mervanto::test

namespace mervanto::test {
namespace {

// Save writes back to the file last opened or saved, without a dialog; Save As asks, proposing it.
// A stage file is the document only while the match is that one stage.
TEST_F(FileCommandsTest, SaveWritesBackToTheFileLastOpenedOrSaved) {
    EXPECT_EQ(SaveDocument(*ws, prompter), FileOutcome::Cancelled); // never saved: Save As
    ASSERT_EQ(prompter.fileRequests.size(), 1u);
    // A match that was never saved is offered as a match file, even with a single stage in it.
    EXPECT_EQ(prompter.fileRequests[0].DefaultExtension, "mvm");
    const std::string stageFile = saveStage("one.mvs");
    stage().Instructions = "edited";
    EXPECT_EQ(SaveDocument(*ws, prompter), FileOutcome::Done);
    // Two dialogs so far: the cancelled one and the one in saveStage. The save in between added
    // none.
    EXPECT_EQ(prompter.fileRequests.size(), 2u); // written back, no dialog
    EXPECT_NE(ReadAll(stageFile).find("Instructions: edited"), std::string::npos);
    EXPECT_EQ(SaveDocumentAs(*ws, prompter), FileOutcome::Cancelled);
    EXPECT_EQ(prompter.fileRequests.back().ProposedName, stageFile);

    // A second stage makes the document a match: a stage save leaves the match unsaved.
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    ws->Match.Changed = 1;
    // This writes Stage B alone; Stage A and the match's own texts are not in that file, so
    // clearing Changed would lose them.
    saveStage("two.mvs");
    EXPECT_EQ(ws->Match.Changed, 1);
    const std::string matchFile = saveMatch("m.mvm");
    EXPECT_EQ(ws->Match.Changed, 0);
    ws->Match.Changed = 1;
    const std::size_t dialogs = prompter.fileRequests.size();
    EXPECT_EQ(SaveDocument(*ws, prompter), FileOutcome::Done);
    EXPECT_EQ(prompter.fileRequests.size(), dialogs);
    // SaveMatch asks every time, even right after a save without a dialog, and proposes the full
    // path of the last one.
    EXPECT_EQ(SaveMatch(*ws, prompter), FileOutcome::Cancelled);
    EXPECT_EQ(prompter.fileRequests.back().ProposedName, matchFile);

    // The closing question saves when asked to, and names the file.
    ws->Match.Changed = 1;
    prompter.messages.clear();
    prompter.saveAnswers = {Prompter::SaveAnswer::Save};
    // True means that the caller may go on, either because the changes were saved or because there
    // were none.
    EXPECT_TRUE(SaveChangesFirst(*ws, prompter));
    EXPECT_EQ(prompter.messages, (std::vector<Message>{{"saveDiscardCancel", "Save changes to m.mvm?"}}));
    EXPECT_EQ(ws->Match.Changed, 0);
    EXPECT_TRUE(SaveChangesFirst(*ws, prompter)); // nothing to lose: no question
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// A stage file open in the match already is added again only when the user says so.
TEST_F(FileCommandsTest, OpeningAnOpenStageFileAgainAsks) {
    const std::string file = saveStage("s.mvs");
    prompter.answers = {false};
    EXPECT_EQ(openStage(file), FileOutcome::Cancelled);
    EXPECT_EQ(ws->Match.Stages[1].InUse, 0);
    EXPECT_EQ(ws->Match.MatchRoundCount, 2);
    prompter.answers = {true};
    // The extra "/./" makes the text of the path differ while it names the same file, so comparing
    // the strings would miss it. Two messages at the end mean that the question came both times.
    EXPECT_EQ(openStage(dir.string() + "/./s.mvs"), FileOutcome::Done); // the same file spelled otherwise
    EXPECT_EQ(ws->Match.Stages[1].InUse, 1);
    EXPECT_EQ(prompter.messages.size(), 2u);
}

} // namespace
} // namespace mervanto::test

#include "render/WallGeometry.h"

namespace mervanto::test {
namespace {

// A hand-edited file's values are held to what a prop can be, with one warning naming each change:
// a Cooper Tunnel 10 000 km long, a target 10 km off, a four-port wall whose ports lie outside it
// (it then draws its face with the ports cut in).
TEST_F(FileCommandsTest, ValuesNoPropCanHaveAreHeldOnReadingWithOneWarning) {
    const std::string file = path("hand.mvs");
    std::ofstream(file) << "Stage: Edited,Number=1\nRange: Bay 1\n"
                           "ObjectName=Cooper Tunnel,X=300,Y=0,Z=500,R=0,P00=80,P01=1000000000,P02=80,\n"
                           "ObjectName=Classic Target,X=1000000,Y=0,Z=-5000,R=0,\n"
                           "ObjectName=Wall; Four Ports,X=500,Y=0,Z=900,R=0,P00=200,P01=180,P02=5,P03=9,"
                           "P04=190,P05=50,P06=40,P07=20,P08=10,P09=50,P10=10,P11=400,"
                           "P12=-30,P13=50,P14=10,P15=10,P16=100,P17=150,P18=10,P19=10,\n";
    // The outcome is Done and not Incomplete: a value that was held still leaves its prop in the
    // stage, so nothing was left out.
    ASSERT_EQ(openStage(file), FileOutcome::Done);
    ASSERT_EQ(prompter.messages.size(), 1u);
    const std::string& text = prompter.messages[0].text;
    EXPECT_EQ(prompter.messages[0].kind, "warning");
    EXPECT_TRUE(text.starts_with("Values no prop can have were held to the nearest they can:")) << text;
    // The message gives metres, the file centimetres. The bay is 10 by 20 m and a prop may stand
    // 10 m beyond it, so X stops at 20.00 and Z at -10.00. Port 1 is 40 wide in a wall of 200, so
    // its left edge can be at most 160; a port height of 400 is held to the wall's 180.
    for (const char* named : {"Stage \"Edited\", Cooper Tunnel: Tunnel Length 10000000.00 held to 100.00",
                              "Classic Target", "From Left 10000.00 held to 20.00",
                              "From Back -50.00 held to -10.00", "Port 1 Left 1.90 held to 1.60",
                              "Port 2 Height 4.00 held to 1.80", "Port 3 Left -0.30 held to 0.01"})
        EXPECT_NE(text.find(named), std::string::npos) << named << "\n" << text;
    const Stage& st = ws->Match.Stages[1];
    EXPECT_FLOAT_EQ(st.Props[0].P[1], 10000);
    EXPECT_FLOAT_EQ(st.Props[1].X, 2000);
    EXPECT_FLOAT_EQ(st.Props[1].Z, -1000);
    const Prop& wall = st.Props[2];
    // The file says 9 ports for a type with four. Taken as given, it would have ports counted for
    // which the prop has no values.
    EXPECT_FLOAT_EQ(wall.P[3], 4); // the port count is the type's
    WallRecord record;
    FillWallRecord(record, ws->Catalogue.Types[wall.TypeIndex], wall);
    EXPECT_EQ(record.PortCount, 4);
    WallEdgeTable edges;
    TriangulateWall(record, edges, 1);
    // Triangles show that the held ports can really be cut into the face; ports reaching outside
    // the wall are what the holding is meant to keep away from this step.
    EXPECT_GT(record.TriangleCount, 0);

    // A file within the bounds says nothing.
    prompter.messages.clear();
    prompter.answers = {true};
    // This saves the stage just read, with its held values, and opens it again. They lie on the
    // limits, so a second read must not hold them once more, and the answer queued above goes to
    // the question about a file that is open already.
    EXPECT_EQ(openStage(saveStage("fine.mvs")), FileOutcome::Done);
    EXPECT_EQ(prompter.messages.size(), 1u)
        << "only the question whether to open it again: " << prompter.messages.back();
}

} // namespace
} // namespace mervanto::test
