// The Recent Files list: the last stage and match files opened or saved, newest first, kept in the
// settings as they change so that the next start and every other running copy see them.
#pragma once

#include "app/Settings.h"

#include <string>
#include <vector>

namespace mervanto {

inline constexpr int kRecentFileCount = 8;

struct RecentFiles {
    std::vector<std::string> Paths; // newest first, each once, at most kRecentFileCount
    // Where every change is written; none: the list lives in memory only (the tool, core tests).
    SettingsStore* Store = nullptr;
};

// "RecentFile0" .. "RecentFile7".
std::string RecentFileKey(int index);

// Reads the list (empty values skipped, repeats dropped) and writes every later change to store.
void LoadRecentFiles(RecentFiles& recent, SettingsStore& store);
// Puts path first; an entry further down for the same path goes, the ninth falls off.
void NoteRecentFile(RecentFiles& recent, const std::string& path);
// Takes path off the list.
void DropRecentFile(RecentFiles& recent, const std::string& path);

} // namespace mervanto
