// Saves write a temporary file beside the target and rename it over, so a save that fails
// half-way leaves the old file as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace mervanto {

enum class WriteOutcome {
    Written,
    Failed,     // not created, written or renamed (the system's reason in Error); the target is untouched
    ReadOnly,   // the target exists and may not be written: refused, as a word processor does
    NotRegular, // the target is a folder, a FIFO or a device: refused, it stays what it is
};

// What a save came to. Compares with a WriteOutcome, so callers that only ask "written?" stay short.
struct WriteResult {
    WriteOutcome Outcome = WriteOutcome::Written;
    int Error = 0; // errno of the step that failed, with Failed
    bool operator==(WriteOutcome outcome) const { return Outcome == outcome; }
};

// Runs write into a new temporary in the target's real folder, then renames it over the target.
// Symbolic links are followed, dangling ones too, so the file they name is written and the links
// stay; a link loop is refused. The temporary is made with O_EXCL under an unpredictable name
// ".<name>.mvtmp-XXXXXX", locked with flock while it is written, and carries the target's
// permission bits (a new file's come from the umask); the data are streamed into it, synced before
// the rename, and the folder after it. On any failure it is removed. Each save first removes from
// its folder the temporaries of this user that no process holds, left by a save that was killed.
WriteResult WriteFileSafely(const std::filesystem::path& path,
                            const std::function<void(std::ostream&)>& write);

// The same, true only when written.
bool WriteFileAtomically(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write);

// The one message for a save that wrote nothing, with the reason: "Cannot create file: PATH (the
// disk is full)". Every writer's box and the tool say it in these words.
std::string SaveFailureText(const std::string& path, const WriteResult& result);

// Removes a save's temporary file when SIGINT, SIGTERM or SIGHUP ends the process, then ends it as
// the signal would have. Called once by each program's main.
void RemoveTemporaryOnSignals();

} // namespace mervanto
