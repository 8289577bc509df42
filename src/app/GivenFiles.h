// Stage and match files named outside the file dialogs (on the command line, by a file manager's
// double click, from Recent Files), opened as File, Open Stage or Open Match opens the dialog's pick.
#pragma once

#include "app/FileCommands.h"
#include "app/Workspace.h"

#include <string>

namespace mervanto {

enum class FileKind { Stage, Match, Other };

// By the extension (".mvs", ".mvm", in any case), else by the first line the writers put there,
// so a renamed file still opens as what it is.
FileKind FileKindOf(const std::string& path);

// Opens path (made absolute) with the same questions and messages as the File menu's open of its
// kind; a file of neither kind is refused with a warning before anything changes.
FileOutcome OpenGivenFile(Workspace& ws, Prompter& prompter, const std::string& path);

// Opens entry index of Recent Files as a given file; one that is gone is dropped with a warning.
FileOutcome OpenRecentFile(Workspace& ws, Prompter& prompter, int index);

// The main window's title: a '*' while there are unsaved changes, the match name, then the
// program's name; only the program's name with no match name.
std::string MainWindowTitle(const Match& match);

} // namespace mervanto
