// Save Stage, Open Stage, Save Match and Open Match: the File menu's file commands over the
// workspace, talking to the user only through the Prompter.
#pragma once

#include "app/Workspace.h"

#include <string>

namespace mervanto {

enum class FileOutcome {
    Done,      // written, or read to its end
    Cancelled, // the user stopped it at a question or a dialog
    Failed,    // a file could not be created or opened, or an error stopped the read
};

FileOutcome SaveStage(Workspace& ws, Prompter& prompter);
FileOutcome OpenStage(Workspace& ws, Prompter& prompter);
FileOutcome SaveMatch(Workspace& ws, Prompter& prompter);
FileOutcome OpenMatch(Workspace& ws, Prompter& prompter);

// The name a save dialog proposes: the file name's extension (from its last dot) replaced by
// extension, or extension appended when it has none. Dots in folder names are left alone.
std::string ProposedFileName(const std::string& name, const std::string& extension);

// The program's version text for file headers; "Unknown" when the build carries none.
std::string ProgramVersionText();

} // namespace mervanto
