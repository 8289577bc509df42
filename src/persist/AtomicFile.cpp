// Write-beside-and-rename for every file the program saves.
// The temporary lives in the target's folder so the rename never crosses file systems.
#include "persist/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace mervanto {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporaryMark = ".mvtmp-";
constexpr std::size_t kRandomPart = 6; // the XXXXXX of mkostemp
constexpr int kMaxLinks = 40;          // as the kernel's own limit on a path's links

// The temporary of the save under way, for the signal handler: a plain buffer, since the handler
// may only make async-signal-safe calls.
char g_pending[4096];
volatile std::sig_atomic_t g_hasPending = 0;

void OnEndingSignal(int sig) {
    if (g_hasPending) ::unlink(g_pending);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Where a save really goes: through every link, so the links survive and their file is saved, and
// to the path a dangling link names, which the save then creates. 0, or ELOOP for a chain with no end.
int FollowLinks(fs::path& path) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        std::error_code ec;
        const fs::path to = fs::read_symlink(path, ec);
        if (ec) return ec.value();
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return ELOOP;
}

bool AnyWriteBit(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// The process's umask, read without changing it where the system tells it.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool IsTemporaryName(std::string_view name) {
    const auto mark = name.rfind(kTemporaryMark);
    return name.size() > 1 && name[0] == '.' && mark != std::string_view::npos && mark > 1 &&
           name.size() - mark == std::strlen(kTemporaryMark) + kRandomPart;
}

// Removes this user's temporaries that no save holds: a save that was killed leaves its own, and
// nothing else would ever remove it. A save under way holds the lock on its temporary.
void SweepStaleTemporaries(const fs::path& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const int dirFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsTemporaryName(entry->d_name)) continue;
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        int fd = ::openat(dirFd, entry->d_name, O_RDONLY | kFlags);
        if (fd < 0 && errno == EACCES) fd = ::openat(dirFd, entry->d_name, O_WRONLY | kFlags);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        // Still the same file under that name once it is ours: never another that took its place.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
}

// A new temporary from the pattern, locked. A sweep of another save may take a file in the moment
// between its creation and the lock; then it has no name left, and another is made.
int CreateLockedTemporary(const std::string& pattern, std::string& name, int& error) {
    for (;;) {
        name = pattern;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return -1;
        }
        // A file system with no locks still saves; its sweeps cannot lock either, so they pass by.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
}

// The save's data go straight into the temporary, never whole into memory (a booklet of many
// pictures is large); the first failure of the system is kept for the message.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd), buffer_(new char[kSize]) {
        setp(buffer_.get(), buffer_.get() + kSize);
    }
    int Error() const { return error_; }

protected:
    int_type overflow(int_type ch) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n < static_cast<std::streamsize>(kSize)) return std::streambuf::xsputn(s, n);
        return Drain() && WriteAll(s, static_cast<std::size_t>(n)) ? n : 0;
    }
    int sync() override { return Drain() ? 0 : -1; }
    // Writers that fill in sizes afterwards (the video muxers) go back in the file.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
        if (!(which & std::ios_base::out) || !Drain()) return pos_type(off_type(-1));
        const int whence = dir == std::ios_base::beg   ? SEEK_SET
                           : dir == std::ios_base::cur ? SEEK_CUR
                                                       : SEEK_END;
        const off_t at = ::lseek(fd_, off_t(off), whence);
        return at < 0 ? pos_type(off_type(-1)) : pos_type(off_type(at));
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }

private:
    static constexpr std::size_t kSize = std::size_t{64} * 1024;

    bool Drain() {
        const bool ok = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_.get(), buffer_.get() + kSize);
        return ok;
    }
    bool WriteAll(const char* p, std::size_t left) {
        while (left > 0 && error_ == 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        return error_ == 0;
    }

    int fd_;
    std::unique_ptr<char[]> buffer_;
    int error_ = 0;
};

// The rename is only lasting once the folder's entry is on the disk too.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary until it is renamed: its descriptor closed and its name removed on every way out,
// a throwing writer's included.
class PendingTemporary {
public:
    PendingTemporary(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
        if (name_.size() < sizeof g_pending) {
            std::memcpy(g_pending, name_.c_str(), name_.size() + 1);
            g_hasPending = 1;
        }
    }
    ~PendingTemporary() {
        g_hasPending = 0;
        if (!renamed_) ::unlink(name_.c_str());
        ::close(fd_); // after the unlink: the lock keeps sweeps off until then
    }
    PendingTemporary(const PendingTemporary&) = delete;
    PendingTemporary& operator=(const PendingTemporary&) = delete;
    int Fd() const { return fd_; }
    const std::string& Name() const { return name_; }
    void Renamed() { renamed_ = true; }

private:
    int fd_;
    std::string name_;
    bool renamed_ = false;
};

WriteResult FailedWith(int error) {
    return {WriteOutcome::Failed, error};
}

} // namespace

WriteResult WriteFileSafely(const fs::path& path, const std::function<void(std::ostream&)>& write) {
    fs::path target = path;
    if (const int error = FollowLinks(target)) return FailedWith(error);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode)) return {WriteOutcome::NotRegular, 0};
        if (!AnyWriteBit(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)
            return {WriteOutcome::ReadOnly, 0};
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    SweepStaleTemporaries(folder);
    // A short, unpredictable name made with O_EXCL: nothing planted in a shared folder is followed,
    // and a long file name still leaves room for the suffix.
    const std::string base = target.filename().string().substr(0, 100);
    const std::string pattern =
        (folder / ("." + base + kTemporaryMark + std::string(kRandomPart, 'X'))).string();
    std::string name;
    int error = 0;
    const int fd = CreateLockedTemporary(pattern, name, error);
    if (fd < 0) return FailedWith(error);
    PendingTemporary temp(fd, name);

    DescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    write(out);
    out.flush();
    if (buffer.Error() != 0) return FailedWith(buffer.Error());
    if (out.fail()) return FailedWith(0); // the writer's own failure, with no word from the system
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(fd, mode) != 0) return FailedWith(errno);
    // The data must be on the disk before the rename makes them the file, or a crash could leave an
    // empty file where the old one was. The lock is held through the rename.
    if (::fsync(fd) != 0) return FailedWith(errno);
    if (::rename(name.c_str(), target.c_str()) != 0) return FailedWith(errno);
    temp.Renamed();
    SyncFolder(folder);
    return {};
}

bool WriteFileAtomically(const fs::path& path, const std::function<void(std::ostream&)>& write) {
    return WriteFileSafely(path, write) == WriteOutcome::Written;
}

std::string SaveFailureText(const std::string& path, const WriteResult& result) {
    std::string reason;
    switch (result.Outcome) {
    case WriteOutcome::Written:
        return {};
    case WriteOutcome::ReadOnly:
        reason = "the file is read-only";
        break;
    case WriteOutcome::NotRegular:
        reason = "it is not a regular file";
        break;
    case WriteOutcome::Failed:
        switch (result.Error) {
        case 0:
            break;
        case ENOSPC:
            reason = "the disk is full";
            break;
        case EFBIG:
            reason = "the file is too large for the disk";
            break;
        case EDQUOT:
            reason = "the disk quota is used up";
            break;
        case EACCES:
        case EPERM:
            reason = "permission denied";
            break;
        case EROFS:
            reason = "the disk is read-only";
            break;
        case ENOENT:
        case ENOTDIR:
            reason = "the folder does not exist";
            break;
        case ELOOP:
            reason = "the links loop";
            break;
        case EISDIR:
            reason = "it is a folder";
            break;
        default:
            reason = std::strerror(result.Error);
        }
        break;
    }
    return "Cannot create file: " + path + (reason.empty() ? "" : " (" + reason + ")");
}

void RemoveTemporaryOnSignals() {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue; // started under nohup or the like: stay so
        struct sigaction action {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(sig, &action, nullptr);
    }
}

} // namespace mervanto
