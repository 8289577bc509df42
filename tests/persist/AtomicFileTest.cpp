// Saves: the old file survives every failure, links and permissions are kept, read-only files are
// refused, and no temporary is left behind, not even when a signal ends the program mid-save.
#include "persist/AtomicFile.h"
#include "support/FileFaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The order in which a save reaches the disk, seen by standing in for the system's calls in this
// test program; while no log is set they only pass the calls on.
namespace {
std::vector<std::string>* g_diskCalls = nullptr;
}

extern "C" int fsync(int fd) {
    if (g_diskCalls) {
        struct stat st {};
        ::fstat(fd, &st);
        g_diskCalls->push_back(S_ISDIR(st.st_mode)   ? "sync folder"
                               : S_ISREG(st.st_mode) ? "sync file"
                                                     : "sync");
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
    if (g_diskCalls) g_diskCalls->push_back("rename");
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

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
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));

    // Through a link the linked file is saved and the link stays a link.
    const fs::path link = dir / "link.mvs";
    fs::create_symlink(file, link);
    EXPECT_EQ(WriteFileSafely(link, Text("through")), WriteOutcome::Written);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(file), "through");

    // A dangling link, here by a relative name through a second link, names the file to create.
    fs::create_symlink("later.mvs", dir / "dangling.mvs");
    fs::create_symlink("dangling.mvs", dir / "chain.mvs");
    EXPECT_EQ(WriteFileSafely(dir / "chain.mvs", Text("made")), WriteOutcome::Written);
    EXPECT_TRUE(fs::is_symlink(dir / "chain.mvs") && fs::is_symlink(dir / "dangling.mvs"));
    EXPECT_EQ(ReadAll(dir / "later.mvs"), "made");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"chain.mvs", "dangling.mvs", "later.mvs", "link.mvs", "stage.mvs"}));
}

TEST_F(AtomicFile, ANewFileTakesTheUsersMask) {
    for (const auto& [mask, mode] : {std::pair{022, 0644}, {077, 0600}, {002, 0664}}) {
        const fs::path file = dir / ("new" + std::to_string(mask) + ".mvm");
        const mode_t old = ::umask(mask);
        EXPECT_EQ(WriteFileSafely(file, Text("x")), WriteOutcome::Written);
        ::umask(old);
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(mode)) << std::oct << mask;
    }
}

// Each refusal leaves the target as it was, no temporary behind, and says why in the one message.
TEST_F(AtomicFile, RefusesWhatCannotBeSavedOverAndSaysWhy) {
    WriteAll(dir / "locked.mvs", "keep");
    fs::permissions(dir / "locked.mvs", fs::perms(0444));
    fs::create_directory(dir / "folder.mvs");
    ASSERT_EQ(::mkfifo((dir / "pipe.mvs").c_str(), 0644), 0);
    fs::create_symlink("loop-b.mvs", dir / "loop-a.mvs");
    fs::create_symlink("loop-a.mvs", dir / "loop-b.mvs");
    const struct {
        std::string name;
        WriteOutcome outcome;
        const char* reason;
    } cases[] = {
        {"locked.mvs", WriteOutcome::ReadOnly, " (the file is read-only)"},
        {"folder.mvs", WriteOutcome::NotRegular, " (it is not a regular file)"},
        {"pipe.mvs", WriteOutcome::NotRegular, " (it is not a regular file)"},
        {"loop-a.mvs", WriteOutcome::Failed, " (the links loop)"},
        {"missing/a.mvs", WriteOutcome::Failed, " (the folder does not exist)"},
        {"locked.mvs/a.mvs", WriteOutcome::Failed, " (the folder does not exist)"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / c.name).string();
        const WriteResult result = WriteFileSafely(path, Text("new"));
        EXPECT_EQ(result.Outcome, c.outcome) << c.name;
        EXPECT_EQ(SaveFailureText(path, result), "Cannot create file: " + path + c.reason);
    }
    EXPECT_EQ(ReadAll(dir / "locked.mvs"), "keep");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.mvs"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a.mvs") && fs::is_symlink(dir / "loop-b.mvs"));
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"folder.mvs", "locked.mvs", "loop-a.mvs", "loop-b.mvs", "pipe.mvs"}));
}

TEST_F(AtomicFile, TheReasonIsTheSystemsOwn) {
    const struct {
        int error;
        const char* reason;
    } cases[] = {{ENOSPC, " (the disk is full)"},
                 {EFBIG, " (the file is too large for the disk)"},
                 {EDQUOT, " (the disk quota is used up)"},
                 {EACCES, " (permission denied)"},
                 {EROFS, " (the disk is read-only)"},
                 {EIO, " (Input/output error)"},
                 {0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(SaveFailureText("a.mvs", {WriteOutcome::Failed, c.error}),
                  std::string("Cannot create file: a.mvs") + c.reason);
    EXPECT_EQ(SaveFailureText("a.mvs", {}), "");
}

// While the writer runs its data are already in the temporary, which the save holds locked; the
// descriptor is closed afterwards, however the save ends.
TEST_F(AtomicFile, StreamsIntoALockedTemporaryAndClosesIt) {
    const auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto before = openDescriptors();
    const std::string block(1 << 20, 'x');
    EXPECT_EQ(WriteFileSafely(dir / "big.rtf",
                              [&](std::ostream& out) {
                                  out << block;
                                  const std::vector<std::string> names = Names();
                                  ASSERT_EQ(names.size(), 1u);
                                  const fs::path temp = dir / names[0];
                                  EXPECT_GE(fs::file_size(temp), block.size() - (64 << 10))
                                      << "kept in memory";
                                  const int fd = ::open(temp.c_str(), O_RDONLY);
                                  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "not locked";
                                  ::close(fd);
                                  out << block;
                              }),
              WriteOutcome::Written);
    EXPECT_EQ(fs::file_size(dir / "big.rtf"), 2 * block.size());
    EXPECT_EQ(WriteFileSafely(dir / "big.rtf", [](std::ostream& out) { out.setstate(std::ios::badbit); }),
              WriteOutcome::Failed);
    EXPECT_EQ(WriteFileSafely(dir / "missing" / "a.rtf", Text("x")), WriteOutcome::Failed);
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(AtomicFile, TheDataReachTheDiskBeforeTheRenameAndTheFolderAfterIt) {
    std::vector<std::string> calls;
    g_diskCalls = &calls;
    const WriteResult written = WriteFileSafely(dir / "stage.mvs", Text("Stage line\n"));
    g_diskCalls = nullptr;
    EXPECT_TRUE(written == WriteOutcome::Written);
    EXPECT_EQ(calls, (std::vector<std::string>{"sync file", "rename", "sync folder"}));
    EXPECT_EQ(ReadAll(dir / "stage.mvs"), "Stage line\n");
}

// A save removes the temporaries a killed save left in its folder, but not one a save under way
// holds, nor what only looks like one.
TEST_F(AtomicFile, ASaveSweepsStaleTemporariesFromItsFolder) {
    for (const char* name : {".a.mvs.mvtmp-Ab3xYz", ".b.mvm.mvtmp-000000", ".held.mvs.mvtmp-q1w2e3",
                             ".c.mvs.mvtmp-short", "d.mvs.mvtmp-Ab3xYz", ".e.mvs.mvtmp-Ab3xYz.bak"})
        WriteAll(dir / name, "left");
    fs::create_symlink("elsewhere", dir / ".f.mvs.mvtmp-Ab3xYz");
    const int held = ::open((dir / ".held.mvs.mvtmp-q1w2e3").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(WriteFileSafely(dir / "stage.mvs", Text("x")), WriteOutcome::Written);
    ::close(held);
    EXPECT_EQ(Names(), (std::vector<std::string>{".c.mvs.mvtmp-short", ".e.mvs.mvtmp-Ab3xYz.bak",
                                                 ".f.mvs.mvtmp-Ab3xYz", ".held.mvs.mvtmp-q1w2e3",
                                                 "d.mvs.mvtmp-Ab3xYz", "stage.mvs"}));
}

// Saves killed at any moment: the file is always the old one or a whole new one, and what the
// kills leave behind is swept by the next save, so at most the last kill's temporary remains.
TEST_F(AtomicFile, HardKillsDuringSavesLeaveAtMostOneTemporary) {
    const fs::path file = dir / "book.rtf";
    const std::string whole(256 << 10, 'b');
    WriteAll(file, whole);
    std::mt19937 random(7);
    constexpr int kKills = 200;
    for (int k = 0; k < kKills; ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                WriteFileSafely(file, [&](std::ostream& out) {
                    for (std::size_t at = 0; at < whole.size(); at += 4096)
                        out.write(whole.data() + at, 4096).flush();
                });
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(200, 6000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_EQ(ReadAll(file), whole) << "torn after kill " << k;
    }
    EXPECT_LE(Names().size(), 2u) << ::testing::PrintToString(Names());
    EXPECT_EQ(WriteFileSafely(file, Text(whole)), WriteOutcome::Written);
    EXPECT_EQ(Names(), std::vector<std::string>{"book.rtf"});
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
