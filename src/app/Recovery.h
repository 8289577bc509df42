// Recovery copies: a changed match written aside every few minutes, so a crash or a kill loses at
// most that much work, and offered back at the next start.
#pragma once

#include "app/Workspace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mervanto {

class Prompter;
class SettingsStore;

// "AutosaveMinutes": how often a changed match is written aside; missing or 0 gives
// kDefaultAutosaveMinutes, and no interval is shorter than a second or longer than a day.
int AutosaveMilliseconds(SettingsStore& store);

// $XDG_DATA_HOME/mervanto/recovery/, or ~/.local/share/mervanto/recovery/ when it is not set; with
// a trailing '/'.
std::string RecoveryFolder();
// This program's own copy in folder: one per running program, named by its process.
std::string OwnRecoveryPath(const std::string& folder);

// The autosave's memory between its runs: the history's position it wrote last.
struct Autosave {
    std::string Path;
    std::int64_t WrittenAt = -1;
    bool Written = false;
};
// Writes the copy when the match holds unsaved work it does not have yet; removes the copy when
// the match holds none (saved, closed, never edited). True when a copy was written.
bool AutosaveNow(Workspace& ws, Autosave& autosave);
// A clean end: the copy goes.
void RemoveRecoveryCopy(Autosave& autosave);

// Copies in folder that programs no longer running left behind, the newest first.
std::vector<std::string> LeftRecoveryCopies(const std::string& folder);
// At start-up: each copy left behind is offered; Yes opens it as the match (unsaved), No lets it
// go. A copy is offered once. True when one was opened.
bool OfferRecoveryCopies(Workspace& ws, Prompter& prompter, const std::string& folder);

} // namespace mervanto
