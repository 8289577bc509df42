// Write-beside-and-rename for every file the program saves.
// The temporary lives in the target's folder so the rename never crosses file systems.
#include "persist/AtomicFile.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

namespace mervanto {

bool WriteFileAtomically(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write) {
    namespace fs = std::filesystem;
    fs::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        write(out);
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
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
