// Saves write a temporary file beside the target and rename it over, so a save that fails
// half-way leaves the old file as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

namespace mervanto {

enum class WriteOutcome {
    Written,
    Failed,   // not created, written or renamed; the target is untouched
    ReadOnly, // the target exists and may not be written: refused, as a word processor does
};

// Runs write into a new temporary in the target's real folder, then renames it over the target.
// A symbolic link is followed, so the file it names is replaced and the link stays. The temporary
// is made with O_EXCL under an unpredictable name ".<name>.mvtmp-XXXXXX" and carries the target's
// permission bits; on any failure it is removed.
WriteOutcome WriteFileSafely(const std::filesystem::path& path,
                             const std::function<void(std::ostream&)>& write);

// The same, true only when written.
bool WriteFileAtomically(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write);

// Removes a save's temporary file when SIGINT, SIGTERM or SIGHUP ends the process, then ends it as
// the signal would have. Called once by each program's main.
void RemoveTemporaryOnSignals();

} // namespace mervanto
