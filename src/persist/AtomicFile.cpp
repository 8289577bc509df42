// Write-beside-and-rename for every file the program saves.
// The temporary lives in the target's folder so the rename never crosses file systems.
#include "persist/AtomicFile.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace mervanto {

namespace {

namespace fs = std::filesystem;

// The temporary of the save under way, for the signal handler: a plain buffer, since the handler
// may only make async-signal-safe calls.
char g_pending[4096];
volatile std::sig_atomic_t g_hasPending = 0;

void OnEndingSignal(int sig) {
    if (g_hasPending) ::unlink(g_pending);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Where a save really goes: through symbolic links, so the link survives and its file is saved.
fs::path RealTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? path : resolved;
}

bool AnyWriteBit(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only lasting once the folder's entry is on the disk too.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

class PendingTemporary {
public:
    explicit PendingTemporary(std::string name) : name_(std::move(name)) {
        if (name_.size() < sizeof g_pending) {
            std::memcpy(g_pending, name_.c_str(), name_.size() + 1);
            g_hasPending = 1;
        }
    }
    ~PendingTemporary() {
        g_hasPending = 0;
        if (!kept_) ::unlink(name_.c_str());
    }
    void Keep() { kept_ = true; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    bool kept_ = false;
};

} // namespace

WriteOutcome WriteFileSafely(const fs::path& path, const std::function<void(std::ostream&)>& write) {
    const fs::path target = RealTarget(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode)) return WriteOutcome::Failed;
        if (!AnyWriteBit(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)
            return WriteOutcome::ReadOnly;
    }

    // A short, unpredictable name made with O_EXCL: nothing planted in a shared folder is followed,
    // and a long file name still leaves room for the suffix.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string base = target.filename().string().substr(0, 100);
    std::string name = (folder / ("." + base + ".mvtmp-XXXXXX")).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return WriteOutcome::Failed;
    PendingTemporary temp(name);

    std::ostringstream text;
    try {
        write(text);
    } catch (...) {
        ::close(fd);
        throw;
    }
    const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();
    bool ok = !text.fail() && ::fchmod(fd, mode) == 0 && WriteAll(fd, text.str());
    // The data must be on the disk before the rename makes it the file, or a crash could leave an
    // empty file where the old one was.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.Name().c_str(), target.c_str()) != 0) return WriteOutcome::Failed;
    temp.Keep();
    SyncFolder(folder);
    return WriteOutcome::Written;
}

bool WriteFileAtomically(const fs::path& path, const std::function<void(std::ostream&)>& write) {
    return WriteFileSafely(path, write) == WriteOutcome::Written;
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
