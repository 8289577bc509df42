// Write-beside-and-rename for every file the program saves.
// The temporary lives in the target's folder so the rename never crosses file systems.
#include "persist/AtomicFile.h"

#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace mervanto {

namespace {

// The data must be on the disk before the rename makes it the file, or a crash could leave an
// empty file where the old one was.
bool SyncToDisk(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write) {
    namespace fs = std::filesystem;
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    std::error_code ec;
    bool written = false;
    try {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        write(out);
        out.close(); // a full disk may only show when the last buffer goes out
        written = !out.fail() && SyncToDisk(temp);
    } catch (...) {
        fs::remove(temp, ec);
        throw;
    }
    if (!written) {
        fs::remove(temp, ec);
        return false;
    }
    // Keep the old file's permission bits, so a save does not silently change them.
    const auto status = fs::status(path, ec);
    if (!ec && fs::exists(status)) fs::permissions(temp, status.permissions(), ec);
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace mervanto
