// The file commands: dialogs and questions through the Prompter, the stage and match readers and
// writers from persist, and what the program runs after an open.
#include "app/FileCommands.h"

#include "app/Bounds.h"
#include "app/History.h"
#include "app/Prompter.h"
#include "app/Version.h"
#include "model/Kit.h"
#include "persist/AtomicFile.h"
#include "persist/FileText.h"

#include <ctime>
#include <filesystem>
#include <optional>

namespace mervanto {

namespace {

constexpr const char* kNoFreeStage =
    "There are no free buffers for a Stage, Click OK to overwrite the current one, or Cancel to do nothing";

// The same file whatever the path's spelling; a path that does not resolve is compared as it is.
std::string SameFileKey(const std::string& path) {
    std::error_code error;
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, error);
    return error ? path : p.string();
}

// The stage in use that was opened from or saved to path, or -1.
int StageFromFile(const Match& m, const std::string& path) {
    const std::string key = SameFileKey(path);
    for (int s = 0; s < kStageSlots; ++s)
        if (m.Stages[s].InUse && !m.Stages[s].FilePath.empty() && SameFileKey(m.Stages[s].FilePath) == key)
            return s;
    return -1;
}

int StagesInUse(const Match& m) {
    int n = 0;
    for (const Stage& st : m.Stages) n += st.InUse ? 1 : 0;
    return n;
}

// Empties HeaderText for the writer that gets it next and refreshes the match's program version
// before copying it into the header. Save calls this after the dialog, so the time is that of the
// write and a cancel changes neither.
FileHeader HeaderOf(Workspace& ws) {
    ws.HeaderText.clear();
    ws.Match.ProgramVersion = ProgramVersionText();
    return {ws.Match.ProgramVersion, ws.Settings.ReadOnly, ws.Settings.AuthorsName, ws.Settings.AuthorsClub,
            LocalDateTime(std::time(nullptr))};
}

// The file's text, or the warning that says why there is none.
struct OpenedFile {
    // Text is looked at only when End is Read.
    FileTextEnd End;
    std::string Text;
};

// kMaxFileBytes bounds what is read. Having the whole text first lets the open commands check its
// kind and scan its stage names before any slot is reset.
OpenedFile ReadWhole(const std::string& path) {
    OpenedFile f;
    f.End = ReadFileText(path, f.Text, kMaxFileBytes);
    return f;
}

std::string CannotRead(const std::string& path) {
    return "File [" + path + "] cannot be read";
}

// The refusals that come before anything changes: a file that is not a stage or match file at all.
std::optional<std::string> Refusal(const OpenedFile& f, const std::string& path,
                                   bool (*isKind)(std::string_view), const char* kind) {
    switch (f.End) {
    case FileTextEnd::NotRegular:
        return "File [" + path + "] is not a regular file and cannot be read";
    case FileTextEnd::TooLarge:
        return "File [" + path + "] is too large to be a Mervanto " + kind + " file";
    case FileTextEnd::Read:
        if (!isKind(f.Text)) return "File [" + path + "] is not a Mervanto " + kind + " file";
        return std::nullopt;
    case FileTextEnd::Missing:
    case FileTextEnd::Folder:
    case FileTextEnd::CannotOpen:
        break;
    }
    return std::nullopt;
}

// Called for reads that reached the end. Such a read may still have lost parts, and those turn
// Done into Incomplete.
FileOutcome OutcomeOf(const ReadResult& read) {
    return read.Lost.empty() ? FileOutcome::Done : FileOutcome::Incomplete;
}

// The 3D view's ApplyLighting: the model half here, the GL half in the window.
void ApplyLighting(Workspace& ws) {
    ws.Match.Current().View.WalkTilt = 0;
    ws.Views->ApplyLighting();
    RecountRounds(ws);
}

// What follows every open that was not stopped by an error: the range drawing rebuilt, the
// windows brought in line with the current stage's view switches.
void AfterOpen(Workspace& ws) {
    ws.Panel.StageNameText = ws.Match.Current().StageName;
    ws.Panel.StatusText = ws.Match.MatchName;
    ws.Ranges.LinesStale = true;
    ws.Views->SyncToolbars();
    // Once each: a second lighting or paint would give the same picture again.
    ApplyLighting(ws);
}

// After a read, whole or stopped: what was read stays, and the main window, the stage box and both
// views all show the same stage, the lowest one read when the current slot holds none.
void AfterRead(Workspace& ws) {
    Match& m = ws.Match;
    // Changing CurrentStage also changes what Current() returns, which ends the loop. With slots 2
    // and 5 in use and the current slot 0 free, s = 2 makes slot 2 current and slot 5 is not
    // reached. With no slot in use CurrentStage stays as it was.
    for (int s = 0; s < kStageSlots && !m.Current().InUse; ++s)
        if (m.Stages[s].InUse) m.CurrentStage = s;
    m.Current().View.SelectionActive = 0;
    AfterOpen(ws);
    ws.Views->FitPlanView();
}

// What a read held to the fields' bounds, in one warning.
void WarnHeld(Prompter& prompter, const std::vector<std::string>& held) {
    if (!held.empty()) prompter.Warning(HeldValuesMessage(held));
}

void HoldMatchToBounds(Workspace& ws, Prompter& prompter) {
    if (!ws.HoldReadValues) return;
    std::vector<std::string> held;
    const ReadBounds bounds = MakeReadBounds(ws.Catalogue);
    for (int s = 0; s < kStageSlots; ++s)
        if (ws.Match.Stages[s].InUse)
            for (std::string& h : HoldStageToBounds(ws, s, bounds)) held.push_back(std::move(h));
    WarnHeld(prompter, held);
}

// The open dialog's answer, or the path the open was given without one.
bool ChooseOrTake(Prompter& prompter, FileDialogRequest& request, const std::string& givenPath) {
    // A given path skips the dialog, so the request's title, filter and preview play no part then.
    if (givenPath.empty()) return prompter.ChooseFile(request);
    request.ChosenPath = givenPath;
    return true;
}

// Writes through the safe save; given a path, without the dialog.
template <class Write>
FileOutcome Save(Workspace& ws, Prompter& prompter, FileDialogRequest& request, Write write,
                 const std::string& givenPath = {}) {
    request.Save = true;
    if (!givenPath.empty())
        request.ChosenPath = givenPath;
    else if (!prompter.ChooseFile(request))
        return FileOutcome::Cancelled;
    const std::string& path = request.ChosenPath;
    const FileHeader header = HeaderOf(ws);
    const WriteResult written = WriteFileSafely(path, [&](std::ostream& out) { write(out, header); });
    if (written != WriteOutcome::Written) {
        prompter.Warning(SaveFailureText(path, written));
        return FileOutcome::Failed;
    }
    NoteRecentFile(ws.Recent, path);
    return FileOutcome::Done;
}

} // namespace

// The two callbacks hold references to the workspace, its views and the prompter, so the context
// must not outlive them. The open commands build it just before the read and drop it on return.
ReadContext ReadContextOf(Workspace& ws, Prompter& prompter) {
    Views& views = *ws.Views;
    const auto missingRange = [&ws, &prompter](const Stage& stage) -> std::optional<RangeAssignment> {
        prompter.Information(kNoMatchingRange);
        // With an empty library there is nothing to choose from.
        if (ws.Ranges.RangeCount <= 0) return std::nullopt;
        // The dialog gets pointers to the stage and the range library and leaves its answer in
        // Choice. A cancel gives nullopt, the same answer as an empty library.
        AssignRangeData data{&stage, &ws.Ranges, ws.Settings.Imperial, {}};
        if (!prompter.AssignRange(data)) return std::nullopt;
        return data.Choice;
    };
    // Each step refreshes just the windows it names, so the user sees the stage fill while the
    // read is still running.
    const auto stepped = [&views](ReadStep step) {
        switch (step) {
        case ReadStep::StageNamed:
            views.RefreshMainWindow();
            views.RepaintStageDetails();
            break;
        case ReadStep::RangeNamed:
            views.RepaintStageDetails();
            break;
        case ReadStep::RangeAssigned:
            views.RepaintRealView();
            views.RepaintPlanView();
            break;
        }
    };
    return {ws.Match,
            ws.Catalogue,
            ws.Ranges,
            ws.Settings.AuthorsName,
            ws.Settings.AuthorsClub,
            ws.Settings.ReadOnly,
            missingRange,
            stepped};
}

// The two parts are independent: a read that stopped early and also lost items brings two
// messages, a complete one without losses brings none.
void ReportReadEnd(Prompter& prompter, const ReadResult& result) {
    if (result.End == ReadEnd::DamagedHeader)
        prompter.Warning(result.Message);
    else if (result.End != ReadEnd::Complete)
        prompter.Error(result.Message);
    if (!result.Lost.empty()) prompter.Warning(JoinedLines(result.Lost));
}

// The break goes before each line but the first, so "a" and "b" give "a\nb" with no break at the
// end, and an empty list gives "".
std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    return text;
}

std::string ProgramVersionText() {
    const std::string v = kProgramFileVersion;
    return v.empty() ? "Unknown" : v;
}

std::string ProposedFileName(const std::string& name, const std::string& extension) {
    if (name.empty()) return name;
    const std::size_t base = name.find_last_of('/') + 1; // npos + 1 = 0
    const std::size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder. In "/a.b/stage" the dot is at 2 and the
    // base at 5, so the extension is appended: "/a.b/stage.mvs". "club.mvm" with ".mvs" becomes
    // "club.mvs".
    if (dot == std::string::npos || dot < base) return name + extension;
    return name.substr(0, dot) + extension;
}

namespace {

FileOutcome WriteStage(Workspace& ws, Prompter& prompter, const std::string& givenPath) {
    Match& m = ws.Match;
    // With no stage there is nothing to write but a free slot's leftovers.
    if (!StageOpen(ws)) return FileOutcome::Cancelled;
    // The selection stays: the writer keeps it out of the file (P22 is always 0 there).
    Stage& st = m.Current();
    FileDialogRequest request;
    request.Filter = "Mervanto Files (*.mvs)|*.mvs|All Files (*.*)|*.*";
    request.DefaultExtension = "mvs";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    request.ProposedName = ProposedFileName(st.FilePath.empty() ? m.StageFileName : st.FilePath, ".mvs");
    request.ConfirmOverwrite = true;
    const bool wholeDocument = ws.MatchPath.empty() && StagesInUse(m) == 1;
    const FileOutcome outcome = Save(
        ws, prompter, request,
        [&](std::ostream& out, const FileHeader& header) {
            WriteStageFile(out, ws.HeaderText, header, st, ws.Ranges, ws.Catalogue);
        },
        givenPath);
    if (outcome != FileOutcome::Done) return outcome;
    st.FilePath = request.ChosenPath;
    // A match that is this one stage is saved whole; with other stages the match is still unsaved.
    if (wholeDocument) MarkSaved(ws);
    return outcome;
}

FileOutcome WriteMatch(Workspace& ws, Prompter& prompter, const std::string& givenPath) {
    Match& m = ws.Match;
    FileDialogRequest request;
    request.Filter = "Mervanto Match Files (*.mvm)|*.mvm|All Files (*.*)|*.*";
    request.DefaultExtension = "mvm";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    request.ProposedName = ProposedFileName(ws.MatchPath.empty() ? m.MatchFileName : ws.MatchPath, ".mvm");
    request.ConfirmOverwrite = true;
    // A cancelled save leaves the match unsaved.
    const FileOutcome outcome = Save(
        ws, prompter, request,
        [&](std::ostream& out, const FileHeader& header) {
            WriteMatchFile(out, ws.HeaderText, header, m, ws.Ranges, ws.Catalogue);
        },
        givenPath);
    if (outcome == FileOutcome::Done) {
        ws.MatchPath = request.ChosenPath;
        MarkSaved(ws);
    }
    return outcome;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

FileOutcome SaveStage(Workspace& ws, Prompter& prompter) {
    return WriteStage(ws, prompter, {});
}

FileOutcome SaveMatch(Workspace& ws, Prompter& prompter) {
    return WriteMatch(ws, prompter, {});
}

std::string StageDocumentPath(const Workspace& ws) {
    if (!ws.MatchPath.empty() || StagesInUse(ws.Match) != 1 || !ws.Match.Current().InUse) return {};
    return ws.Match.Current().FilePath;
}

FileOutcome SaveDocument(Workspace& ws, Prompter& prompter) {
    if (!ws.MatchPath.empty()) return WriteMatch(ws, prompter, ws.MatchPath);
    if (const std::string stagePath = StageDocumentPath(ws); !stagePath.empty())
        return WriteStage(ws, prompter, stagePath);
    return SaveDocumentAs(ws, prompter);
}

FileOutcome SaveDocumentAs(Workspace& ws, Prompter& prompter) {
    if (!StageDocumentPath(ws).empty()) return WriteStage(ws, prompter, {});
    return WriteMatch(ws, prompter, {});
}

bool WriteRecoveryCopy(Workspace& ws, const std::string& path) {
    const FileHeader header = HeaderOf(ws);
    std::string headerText;
    return WriteFileSafely(path, [&](std::ostream& out) {
               WriteMatchFile(out, headerText, header, ws.Match, ws.Ranges, ws.Catalogue);
           }).Outcome == WriteOutcome::Written;
}

FileOutcome OpenRecoveryCopy(Workspace& ws, Prompter& prompter, const std::string& path) {
    Match& m = ws.Match;
    Deselect(ws);
    OpenedFile file = ReadWhole(path);
    if (file.End != FileTextEnd::Read || !IsMatchFileText(file.Text)) {
        prompter.Warning(CannotRead(path));
        return FileOutcome::Failed;
    }
    const StagePickerList every = ScanStageNames(file.Text);
    ResetStagesForMatchRead(m);
    ReleaseAllWalls(*ws.Caches.Walls);
    ReadContext ctx = ReadContextOf(ws, prompter);
    const ReadResult read = ReadMatchFile(file.Text, ctx, every);
    ReportReadEnd(prompter, read);
    HoldMatchToBounds(ws, prompter);
    AfterRead(ws);
    ws.MatchPath.clear();
    m.MatchFileName = m.MatchName;
    return read.End == ReadEnd::Complete ? OutcomeOf(read) : FileOutcome::Failed;
}

bool SaveChangesFirst(Workspace& ws, Prompter& prompter) {
    if (!HasUnsavedChanges(ws)) return true;
    const std::string stagePath = StageDocumentPath(ws);
    const std::string& m = ws.Match.MatchName;
    const std::string name = !ws.MatchPath.empty()    ? FileNameOf(ws.MatchPath)
                             : !stagePath.empty()     ? FileNameOf(stagePath)
                             : !TrimBlanks(m).empty() ? "the match " + m
                                                      : "the new match";
    switch (prompter.SaveDiscardCancel("Save changes to " + name + "?")) {
    case Prompter::SaveAnswer::Save:
        return SaveDocument(ws, prompter) == FileOutcome::Done;
    case Prompter::SaveAnswer::Discard:
        return true;
    case Prompter::SaveAnswer::Cancel:
        break;
    }
    return false;
}

FileOutcome OpenStage(Workspace& ws, Prompter& prompter, const std::string& givenPath) {
    Match& m = ws.Match;
    Deselect(ws);
    int target = -1;
    for (int s = 0; s < kStageSlots && target < 0; ++s)
        if (!m.Stages[s].InUse) target = s;
    if (target < 0) {
        if (!prompter.OkCancel(kNoFreeStage)) return FileOutcome::Cancelled;
        target = m.CurrentStage;
    }
    FileDialogRequest request;
    request.Title = "Open Stage";
    request.Filter = "Stage Files (*.mvs)|*.mvs";
    request.DefaultExtension = "mvs";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    request.ProposedName = m.StageFileName;
    request.Preview = [](const std::string& path) { return StagePreviewText(path); };
    if (!ChooseOrTake(prompter, request, givenPath)) {
        AfterOpen(ws);
        return FileOutcome::Cancelled;
    }
    const std::string& path = request.ChosenPath;
    OpenedFile file = ReadWhole(path);
    if (const auto refusal = Refusal(file, path, IsStageFileText, "stage")) {
        prompter.Warning(*refusal); // before anything changed
        return FileOutcome::Failed;
    }
    if (const int open = StageFromFile(m, path);
        open >= 0 && !prompter.OkCancel("The stage file " + path + " is open in the match already, as \"" +
                                        m.Stages[open].StageName + "\". Add it again?"))
        return FileOutcome::Cancelled;
    m.CurrentStage = target;
    m.StageFileName = path;
    ResetStageForRead(m, target);
    ReleaseStageWalls(*ws.Caches.Walls, target);
    // Now: the cleared slot is what the window shows while the read may ask for a range.
    ws.Views->RepaintStageDetails();

    if (file.End != FileTextEnd::Read) {
        prompter.Warning(CannotRead(path));
        AfterRead(ws);
        return FileOutcome::Failed;
    }
    ReadContext ctx = ReadContextOf(ws, prompter);
    const ReadResult read = ReadStageFile(file.Text, ctx, target);
    ReportReadEnd(prompter, read);
    WarnHeld(prompter, HoldStageToBounds(ws, target));
    AfterRead(ws);
    if (read.End != ReadEnd::Complete) return FileOutcome::Failed;
    m.Stages[target].FilePath = path;
    // A match that is just this stage is the file as it stands: nothing to save yet.
    if (ws.MatchPath.empty() && StagesInUse(m) == 1) MarkSaved(ws);
    NoteRecentFile(ws.Recent, path);
    return OutcomeOf(read);
}

FileOutcome OpenMatch(Workspace& ws, Prompter& prompter, const std::string& givenPath) {
    Match& m = ws.Match;
    Deselect(ws);
    bool anyInUse = false;
    for (const Stage& st : m.Stages) anyInUse = anyInUse || st.InUse;
    // Only unsaved work is asked about: a match as its files hold it is opened over at once.
    if (!SaveChangesFirst(ws, prompter)) return FileOutcome::Cancelled;
    if (!anyInUse) m.CurrentStage = 0;
    FileDialogRequest request;
    request.Title = "Open Match";
    request.Filter = "Match Files (*.mvm)|*.mvm";
    request.DefaultExtension = "mvm";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    request.Preview = [](const std::string& path) { return MatchPreviewText(path); };
    if (!ChooseOrTake(prompter, request, givenPath)) {
        AfterOpen(ws);
        return FileOutcome::Cancelled;
    }
    const std::string& path = request.ChosenPath;
    OpenedFile file = ReadWhole(path);
    if (const auto refusal = Refusal(file, path, IsMatchFileText, "match")) {
        prompter.Warning(*refusal); // before anything changed
        return FileOutcome::Failed;
    }
    StagePickerList picker;
    if (file.End == FileTextEnd::Read) picker = ScanStageNames(file.Text);
    if (!prompter.PickStages(picker)) return FileOutcome::Cancelled;
    ResetStagesForMatchRead(m);
    ReleaseAllWalls(*ws.Caches.Walls);

    if (file.End != FileTextEnd::Read) {
        prompter.Warning(CannotRead(path));
        AfterRead(ws);
        return FileOutcome::Failed;
    }
    m.MatchFileName = path;
    ws.MatchPath.clear();
    ReadContext ctx = ReadContextOf(ws, prompter);
    const ReadResult read = ReadMatchFile(file.Text, ctx, picker);
    ReportReadEnd(prompter, read);
    HoldMatchToBounds(ws, prompter);
    AfterRead(ws);
    if (read.End == ReadEnd::Complete) {
        NoteRecentFile(ws.Recent, path);
        ws.MatchPath = path;
        MarkSaved(ws);
    }
    return read.End == ReadEnd::Complete ? OutcomeOf(read) : FileOutcome::Failed;
}

} // namespace mervanto
