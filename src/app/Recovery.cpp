// The autosave and its offer at start-up, over the safe save and the match reader.
#include "app/Recovery.h"

#include "app/FileCommands.h"
#include "app/History.h"
#include "app/Prompter.h"
#include "app/Settings.h"
#include "persist/FileText.h"
#include "persist/StageFile.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace mervanto {

namespace fs = std::filesystem;

namespace {

// ProcessOf cuts a name by the lengths of these two, 6 and 4, written there as numbers: a change
// here needs them changed too.
constexpr const char* kPrefix = "match-";
constexpr const char* kExtension = ".mvm";

// The process a copy's name gives, or 0.
long ProcessOf(const fs::path& path) {
    const std::string name = path.filename().string();
    if (!name.starts_with(kPrefix) || !name.ends_with(kExtension)) return 0;
    // "match-4711.mvm" has 14 characters, so 14 - 6 - 4 leaves the 4 from position 6, "4711". The
    // shortest name that passes both tests, "match-.mvm", leaves an empty text and gives 0.
    const std::string digits = name.substr(6, name.size() - 6 - 4);
    // Digits only, because strtol would also take leading spaces, a sign, or a number with other
    // text after it.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::strtol(digits.c_str(), nullptr, 10);
}

bool Running(long pid) {
    std::error_code error;
    // A process that exists has a folder of its number under /proc. A lookup that fails does not
    // throw and counts as not running.
    return pid > 0 && (pid == ::getpid() || fs::exists("/proc/" + std::to_string(pid), error));
}

// "Winter League" from the copy's "MatchName: " line, or the file's name.
std::string MatchNameIn(const std::string& path) {
    std::string text;
    ReadFileText(path, text, 1 << 16);
    // The line break in the search text ties the match to the start of a line, so the same words
    // inside another line are passed over.
    const std::size_t at = text.find("\nMatchName: ");
    if (at == std::string::npos) return fs::path(path).filename().string();
    // 12 is the length of the search text, its line break included. Stopping at either character
    // of a line end keeps a "\r" out of the name.
    const std::size_t start = at + 12, end = text.find_first_of("\r\n", start);
    const std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return name.empty() ? "a match without a name" : "\"" + name + "\"";
}

std::string WrittenAt(const std::string& path) {
    std::error_code error;
    const auto when = fs::last_write_time(path, error);
    if (error) return {};
    // The file clock and the system clock differ by a constant: carry the age across.
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        when - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    // A file written 90 seconds ago gives -90 seconds against the file clock's now, and that is
    // added to the system clock's now.
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    return LocalDateTime(t);
}

} // namespace

int AutosaveMilliseconds(SettingsStore& store) {
    double minutes = store.ReadFloatSetting("AutosaveMinutes");
    // Written as a negation so that a value that is not a number also takes the default, as
    // negative ones do.
    if (!(minutes > 0)) minutes = kDefaultAutosaveMinutes;
    // 2 minutes give 120000; 0.001 would give 60 and is raised to 1000. The upper limit, 86400000,
    // still fits an int.
    return static_cast<int>(std::clamp(minutes * 60000, 1000.0, kMostAutosaveMinutes * 60000));
}

std::string RecoveryFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    // Only an absolute path counts; a relative or empty one is treated as if it were not set.
    if (dataHome && *dataHome == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    return base + "/mervanto/recovery/";
}

std::string OwnRecoveryPath(const std::string& folder) {
    // The folder is joined as it is, so it must end in '/'. ProcessOf reads the number back out of
    // this name.
    return folder + kPrefix + std::to_string(::getpid()) + kExtension;
}

bool AutosaveNow(Workspace& ws, Autosave& autosave) {
    if (autosave.Path.empty()) return false;
    if (!HasUnsavedChanges(ws)) {
        RemoveRecoveryCopy(autosave);
        return false;
    }
    const std::int64_t at = HistoryPosition(ws.History);
    // The history has not moved since the last copy, so the file already holds this state.
    if (autosave.Written && autosave.WrittenAt == at) return false;
    std::error_code error;
    // A failure here is not looked at: the write below then fails and reports it.
    fs::create_directories(fs::path(autosave.Path).parent_path(), error);
    if (!WriteRecoveryCopy(ws, autosave.Path)) return false;
    // Set only after the write succeeded, so a failed one is tried again on the next run.
    autosave.Written = true;
    autosave.WrittenAt = at;
    return true;
}

void RemoveRecoveryCopy(Autosave& autosave) {
    // Without a copy written through this Autosave there is nothing to delete, so calling this
    // repeatedly does no harm.
    if (!autosave.Written || autosave.Path.empty()) return;
    std::error_code error;
    fs::remove(autosave.Path, error);
    // Forgetting the position as well lets the next unsaved change be written even when the
    // history stands where it stood before.
    autosave.Written = false;
    autosave.WrittenAt = -1;
}

std::vector<std::string> LeftRecoveryCopies(const std::string& folder) {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code error;
    // A folder that does not exist sets the error and gives an empty loop, so the result is an
    // empty list.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, error)) {
        const long pid = ProcessOf(e.path());
        // Files with other names give 0 and are left alone; copies of running programs, this one
        // included, still belong to them.
        if (pid == 0 || Running(pid) || !e.is_regular_file(error)) continue;
        found.emplace_back(e.last_write_time(error), e.path().string());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> paths;
    for (const auto& f : found) paths.push_back(f.second);
    return paths;
}

bool OfferRecoveryCopies(Workspace& ws, Prompter& prompter, const std::string& folder) {
    bool opened = false;
    // The list is complete before the first question, so removing files in the loop does not
    // disturb the folder's iteration.
    for (const std::string& path : LeftRecoveryCopies(folder)) {
        const bool take =
            !opened && prompter.YesNo("Mervanto ended without saving " + MatchNameIn(path) +
                                      ". A recovery copy from " + WrittenAt(path) + " was kept: open it?");
        if (take && OpenRecoveryCopy(ws, prompter, path) != FileOutcome::Failed) opened = true;
        // Offered once: taken back it lives on in the match, declined it goes.
        std::error_code error;
        fs::remove(path, error);
    }
    return opened;
}

} // namespace mervanto
