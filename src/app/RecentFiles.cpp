// The Recent Files rules over the settings store: all eight keys are written on every change, so
// a shorter list leaves no stale entry behind.
#include "app/RecentFiles.h"

#include <algorithm>

namespace mervanto {

namespace {

void Store(const RecentFiles& recent) {
    if (!recent.Store) return;
    // Runs over all the keys, not over the list: with three paths, keys 3 to 7 receive an empty
    // string, which LoadRecentFiles skips.
    for (int i = 0; i < kRecentFileCount; ++i)
        recent.Store->WriteStringSetting(RecentFileKey(i),
                                         i < int(recent.Paths.size()) ? recent.Paths[i] : "");
}

} // namespace

std::string RecentFileKey(int index) {
    return "RecentFile" + std::to_string(index);
}

void LoadRecentFiles(RecentFiles& recent, SettingsStore& store) {
    recent.Paths.clear();
    for (int i = 0; i < kRecentFileCount; ++i) {
        std::string path = store.ReadStringSetting(RecentFileKey(i));
        // Gaps close up while reading: values in keys 0 and 2 alone become entries 0 and 1.
        if (!path.empty() && std::find(recent.Paths.begin(), recent.Paths.end(), path) == recent.Paths.end())
            recent.Paths.push_back(std::move(path));
    }
    // Attached last; loading itself writes nothing back.
    recent.Store = &store;
}

void NoteRecentFile(RecentFiles& recent, const std::string& path) {
    if (path.empty()) return;
    std::vector<std::string>& paths = recent.Paths;
    // Removing the old entry first keeps each path unique. A new path on a full list makes nine
    // entries, and the resize below drops the oldest.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (int(paths.size()) > kRecentFileCount) paths.resize(kRecentFileCount);
    Store(recent);
}

void DropRecentFile(RecentFiles& recent, const std::string& path) {
    std::vector<std::string>& paths = recent.Paths;
    const auto end = std::remove(paths.begin(), paths.end(), path);
    // An unknown path returns before Store, so the settings are not rewritten for nothing.
    if (end == paths.end()) return;
    paths.erase(end, paths.end());
    Store(recent);
}

} // namespace mervanto
