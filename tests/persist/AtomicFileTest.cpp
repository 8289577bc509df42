// Saves: the old file survives every failure, links and permissions are kept, read-only files are
// refused, and no temporary is left behind, not even when a signal ends the program mid-save.
#include "persist/AtomicFile.h"
#include "support/FileFaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace mervanto {
namespace {

namespace fs = std::filesystem;

// These tests save through WriteFileSafely into a scratch folder and judge each save three ways:
// by the returned outcome, by the bytes then in the target, and by the sorted list of names left
// in the folder. WriteAll puts the old content there, Text wraps plain text as the writing
// callback, and callbacks that throw, break the stream or raise a signal stand in for failing
// saves. The fixture empties the folder before each test, so an exact comparison with Names() also
// catches stray temporaries.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

auto Text(const std::string& text) {
    // Captured by copy, so the returned callback owns its text and does not refer to the argument.
    return [text](std::ostream& out) { out << text; };
}

class AtomicFile : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time out of each other's folders;
    // clearing the folder first drops what an earlier process with the same id left.
    fs::path dir = fs::temp_directory_path() / ("mervanto-atomic-" + std::to_string(::getpid()));
    AtomicFile() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~AtomicFile() override { fs::remove_all(dir); }

    // Every name in the folder, so a left temporary shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // directory_iterator gives entries in no fixed order, so the exact comparisons in the
        // tests need the sort.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AtomicFile, ReplacesKeepingPermissionsAndLinks) {
    const fs::path file = dir / "stage.mvs";
    WriteAll(file, "old");
    fs::permissions(file, fs::perms(0640));
    EXPECT_EQ(WriteFileSafely(file, Text("new")), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(file), "new");
    // 0640 is not what a new file gets under the common 022 mask (0644), so a match here points to
    // permissions carried over from the old file.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));

    // Through a link the linked file is saved and the link stays a link.
    const fs::path link = dir / "link.mvs";
    fs::create_symlink(file, link);
    EXPECT_EQ(WriteFileSafely(link, Text("through")), WriteOutcome::Written);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(file), "through");
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.mvs", "stage.mvs"}));
}

TEST_F(AtomicFile, ANewFileTakesTheUsersMask) {
    // The mask belongs to the whole process, so it is put back before the check. With 022, the
    // usual 0666 for a new file becomes 0644.
    const mode_t old = ::umask(022);
    EXPECT_EQ(WriteFileSafely(dir / "new.mvm", Text("x")), WriteOutcome::Written);
    ::umask(old);
    EXPECT_EQ(fs::status(dir / "new.mvm").permissions(), fs::perms(0644));
}

TEST_F(AtomicFile, RefusesAReadOnlyFileAndWhatIsNoFile) {
    const fs::path file = dir / "locked.mvs";
    WriteAll(file, "keep");
    fs::permissions(file, fs::perms(0444));
    // A rename needs write permission on the folder, not on the file it replaces, so a save that
    // ends in a rename has to look at the target's own permissions to refuse it.
    EXPECT_EQ(WriteFileSafely(file, Text("new")), WriteOutcome::ReadOnly);
    EXPECT_EQ(ReadAll(file), "keep");

    fs::create_directory(dir / "folder.mvs");
    EXPECT_EQ(WriteFileSafely(dir / "folder.mvs", Text("new")), WriteOutcome::Failed);
    // The parent folder does not exist and must not be created: the list of names below has no
    // "missing" in it.
    EXPECT_EQ(WriteFileSafely(dir / "missing" / "a.mvs", Text("new")), WriteOutcome::Failed);
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.mvs", "locked.mvs"}));
}

TEST_F(AtomicFile, ALongNameStillSaves) {
    // The name is 244 + 4 = 248 bytes, close to the common limit of 255, so a temporary called
    // after the whole name plus a longer suffix could not be created.
    const fs::path file = dir / (std::string(244, 'n') + ".mvs");
    EXPECT_EQ(WriteFileSafely(file, Text("x")), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(file), "x");
}

TEST_F(AtomicFile, AFailedOrThrowingWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path file = dir / "stage.mvs";
    WriteAll(file, "old");
    {
        test::FileSizeLimit full(16); // as a disk that fills up part-way
        EXPECT_EQ(WriteFileSafely(file, Text(std::string(4096, 'x'))), WriteOutcome::Failed);
    }
    EXPECT_THROW(WriteFileSafely(file, [](std::ostream&) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"stage.mvs"}));
}

TEST_F(AtomicFile, AFailedStreamOrRenameKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path file = dir / "stage.mvs";
    WriteAll(file, "old");
    // Nothing is written and nothing is thrown; the stream's state alone has to turn the save into
    // a failure.
    EXPECT_EQ(WriteFileSafely(file, [](std::ostream& out) { out.setstate(std::ios::badbit); }),
              WriteOutcome::Failed);
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"stage.mvs"}));

    // A folder that takes the target's place while the save is written makes the rename fail.
    EXPECT_EQ(WriteFileSafely(file,
                              [&](std::ostream& out) {
                                  out << "new";
                                  fs::remove(file);
                                  fs::create_directories(file / "inside");
                              }),
              WriteOutcome::Failed);
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    // Here "stage.mvs" is the new folder, since the callback itself removed the old file. The
    // check is that no temporary stands beside it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"stage.mvs"}));
}

TEST_F(AtomicFile, ASignalMidSaveRemovesTheTemporary) {
    const fs::path file = dir / "stage.mvs";
    WriteAll(file, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Called only in the child, so the test program keeps its own signal handling.
        RemoveTemporaryOnSignals();
        WriteFileSafely(file, [](std::ostream& out) {
            out << "half";
            ::raise(SIGTERM);
        });
        ::_exit(0); // not reached: the signal ends the child
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must die of the signal itself. A handler that cleaned up and then exited normally
    // would fail here, because the parent would see an exit code and not SIGTERM.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"stage.mvs"}));
}

} // namespace
} // namespace mervanto
