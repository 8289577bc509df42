// Save Stage, Open Stage, Save Match and Open Match: the File menu's file commands over the
// workspace, talking to the user only through the Prompter.
#pragma once

#include "app/Workspace.h"
#include "persist/MatchFile.h"
#include "persist/StageFile.h"

#include <functional>
#include <string>
#include <vector>

namespace mervanto {

// One open or save dialog as the file commands describe it, and the file chosen; the window layer
// maps it onto its file dialog.
struct FileDialogRequest {
    bool Save = false;            // a save dialog, else an open dialog
    std::string Title;            // empty: the platform's own caption
    std::string Filter;           // caption|pattern pairs: "Stage Files (*.mvs)|*.mvs"
    std::string DefaultExtension; // "mvs": added to a typed name that has none
    std::string InitialFolder;
    std::string ProposedName;
    bool ConfirmOverwrite = false; // ask before replacing an existing file
    // Fills the preview panel for the selected path; empty: the dialog has no preview panel.
    std::function<std::string(const std::string& path)> Preview;
    std::string ChosenPath; // set on OK
};

inline constexpr const char* kNoMatchingRange =
    "Cannot find a matching range, choose the range that you wish to use, optionally move the props to fit";

enum class FileOutcome {
    Done,       // written, or read to its end
    Incomplete, // read to its end, but some of it did not fit or was not known; a warning said what
    Cancelled,  // the user stopped it at a question or a dialog
    Failed,     // a file could not be created or opened, or an error stopped the read
};

FileOutcome SaveStage(Workspace& ws, Prompter& prompter);
// File, Save: writes back to the file last opened or saved (the match file, or the stage file of a
// match that is that one stage); with none, Save As.
FileOutcome SaveDocument(Workspace& ws, Prompter& prompter);
// File, Save As: the save dialog of the document's kind, proposing its file.
FileOutcome SaveDocumentAs(Workspace& ws, Prompter& prompter);
// A recovery copy of the match, written through the safe save; no file name, mark or list changes.
bool WriteRecoveryCopy(Workspace& ws, const std::string& path);
// Opens a recovery copy as the match, every stage of it, with no picker; the match then belongs to
// no file.
FileOutcome OpenRecoveryCopy(Workspace& ws, Prompter& prompter, const std::string& path);
// Before work would be lost (Exit, Close Match, Open Match, New Match): "Save changes to ...?"
// with Save, Discard and Cancel. True when the caller may go on: nothing to lose, discarded, or
// saved.
bool SaveChangesFirst(Workspace& ws, Prompter& prompter);
// The stage file that holds the whole document: the one stage's file when the match is that stage
// alone and no match file was opened or saved; empty otherwise.
std::string StageDocumentPath(const Workspace& ws);
// Given a path (the command line, Recent Files), the opens take it in place of the file dialog's
// answer and ask every other question as they would.
FileOutcome OpenStage(Workspace& ws, Prompter& prompter, const std::string& givenPath = {});
FileOutcome SaveMatch(Workspace& ws, Prompter& prompter);
FileOutcome OpenMatch(Workspace& ws, Prompter& prompter, const std::string& givenPath = {});

// The readers' context over the workspace. A stage block with no library range gets the
// information kNoMatchingRange, then (with a non-empty library) "Assign Range"; the windows are
// refreshed as the read goes.
ReadContext ReadContextOf(Workspace& ws, Prompter& prompter);
// Shows why a read stopped, at the point where the reader stopped, then in one warning what it did
// not read.
void ReportReadEnd(Prompter& prompter, const ReadResult& result);

// Several messages as one box's text, a line each.
std::string JoinedLines(const std::vector<std::string>& lines);

// The name a save dialog proposes: the file name's extension (from its last dot) replaced by
// extension, or extension appended when it has none. Dots in folder names are left alone.
std::string ProposedFileName(const std::string& name, const std::string& extension);

// The program's version text for file headers; "Unknown" when the build carries none.
std::string ProgramVersionText();

} // namespace mervanto
