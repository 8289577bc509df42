// The file commands: dialogs and questions through the Prompter, the stage and match readers and
// writers from persist, and what the program runs after an open.
#include "app/FileCommands.h"

#include "app/Prompter.h"
#include "app/Version.h"
#include "persist/AtomicFile.h"

#include <ctime>
#include <fstream>

namespace mervanto {

namespace {

constexpr const char* kNoFreeStage =
    "There are no free buffers for a Stage, Click OK to overwrite the current one, or Cancel to do nothing";
constexpr const char* kStagesExist = "At least one Stage exists, do you want to overwrite them, or Cancel";

FileHeader HeaderOf(Workspace& ws) {
    ws.HeaderText.clear();
    ws.Match.ProgramVersion = ProgramVersionText();
    return {ws.Match.ProgramVersion, ws.Settings.ReadOnly, ws.Settings.AuthorsName, ws.Settings.AuthorsClub,
            LocalDateTime(std::time(nullptr))};
}

// A folder opens as a stream on Linux but is no file to read.
bool OpenForReading(std::ifstream& in, const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    in.open(path, std::ios::binary);
    return static_cast<bool>(in);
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
    ws.Views->RefreshMainWindow();
    ws.Views->RepaintStageDetails();
    ws.Views->SyncToolbars();
    ApplyLighting(ws);
    ApplyLighting(ws);
    ws.Views->RepaintRealView();
    ws.Views->RepaintRealView();
    ws.Views->RepaintPlanView();
}

// After a read, whole or stopped: what was read stays, and the main window, the stage box and both
// views all show the same stage, the lowest one read when the current slot holds none.
void AfterRead(Workspace& ws) {
    Match& m = ws.Match;
    for (int s = 0; s < kStageSlots && !m.Current().InUse; ++s)
        if (m.Stages[s].InUse) m.CurrentStage = s;
    m.Current().View.SelectionActive = 0;
    AfterOpen(ws);
    ws.Views->FitPlanView();
}

template <class Write>
FileOutcome Save(Workspace& ws, Prompter& prompter, FileDialogRequest& request, Write write) {
    request.Save = true;
    if (!prompter.ChooseFile(request)) return FileOutcome::Cancelled;
    const std::string& path = request.ChosenPath;
    const FileHeader header = HeaderOf(ws);
    if (!WriteFileAtomically(path, [&](std::ostream& out) { write(out, header); })) {
        prompter.Warning("Cannot create file: " + path);
        return FileOutcome::Failed;
    }
    return FileOutcome::Done;
}

} // namespace

ReadContext ReadContextOf(Workspace& ws, Prompter& prompter) {
    Views& views = *ws.Views;
    const auto missingRange = [&ws, &prompter](const Stage& stage) -> std::optional<RangeAssignment> {
        prompter.Information(kNoMatchingRange);
        // With an empty library there is nothing to choose from.
        if (ws.Ranges.RangeCount <= 0) return std::nullopt;
        AssignRangeData data{&stage, &ws.Ranges, ws.Settings.Imperial, {}};
        if (!prompter.AssignRange(data)) return std::nullopt;
        return data.Choice;
    };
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

void ReportReadEnd(Prompter& prompter, const ReadResult& result) {
    if (result.End == ReadEnd::Complete) return;
    if (result.End == ReadEnd::DamagedHeader)
        prompter.Warning(result.Message);
    else
        prompter.Error(result.Message);
}

std::string ProgramVersionText() {
    const std::string v = kProgramFileVersion;
    return v.empty() ? "Unknown" : v;
}

std::string ProposedFileName(const std::string& name, const std::string& extension) {
    if (name.empty()) return name;
    const std::size_t base = name.find_last_of('/') + 1; // npos + 1 = 0
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot < base) return name + extension;
    return name.substr(0, dot) + extension;
}

FileOutcome SaveStage(Workspace& ws, Prompter& prompter) {
    Match& m = ws.Match;
    // With no stage there is nothing to write but a free slot's leftovers.
    if (!StageOpen(ws)) return FileOutcome::Cancelled;
    m.Current().View.SelectionActive = 0;
    FileDialogRequest request;
    request.Filter = "Mervanto Files (*.mvs)|*.mvs|All Files (*.*)|*.*";
    request.DefaultExtension = "mvs";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    request.ProposedName = ProposedFileName(m.StageFileName, ".mvs");
    request.ConfirmOverwrite = true;
    return Save(ws, prompter, request, [&](std::ostream& out, const FileHeader& header) {
        WriteStageFile(out, ws.HeaderText, header, m.Current(), ws.Ranges, ws.Catalogue);
    });
}

FileOutcome SaveMatch(Workspace& ws, Prompter& prompter) {
    Match& m = ws.Match;
    m.Current().View.SelectionActive = 0;
    FileDialogRequest request;
    request.Filter = "Mervanto Match Files (*.mvm)|*.mvm|All Files (*.*)|*.*";
    request.DefaultExtension = "mvm";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    request.ProposedName = ProposedFileName(m.MatchFileName, ".mvm");
    request.ConfirmOverwrite = true;
    // A cancelled save leaves Changed set: the match is still unsaved.
    const FileOutcome outcome = Save(ws, prompter, request, [&](std::ostream& out, const FileHeader& header) {
        WriteMatchFile(out, ws.HeaderText, header, m, ws.Ranges, ws.Catalogue);
    });
    if (outcome == FileOutcome::Done) m.Changed = 0;
    return outcome;
}

FileOutcome OpenStage(Workspace& ws, Prompter& prompter) {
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
    if (!prompter.ChooseFile(request)) {
        AfterOpen(ws);
        return FileOutcome::Cancelled;
    }
    const std::string& path = request.ChosenPath;
    m.CurrentStage = target;
    m.StageFileName = path;
    ResetStageForRead(m, target);
    ws.Views->RepaintStageDetails();

    std::ifstream in;
    if (!OpenForReading(in, path)) {
        prompter.Warning("File [" + path + "] cannot be read");
        AfterRead(ws);
        return FileOutcome::Failed;
    }
    ReadContext ctx = ReadContextOf(ws, prompter);
    const ReadResult read = ReadStageFile(in, ctx, target);
    ReportReadEnd(prompter, read);
    AfterRead(ws);
    return read.End == ReadEnd::Complete ? FileOutcome::Done : FileOutcome::Failed;
}

FileOutcome OpenMatch(Workspace& ws, Prompter& prompter) {
    Match& m = ws.Match;
    Deselect(ws);
    bool anyInUse = false;
    for (const Stage& st : m.Stages) anyInUse = anyInUse || st.InUse;
    if (anyInUse) {
        if (!prompter.OkCancel(kStagesExist)) return FileOutcome::Cancelled;
    } else {
        m.CurrentStage = 0;
    }
    FileDialogRequest request;
    request.Title = "Open Match";
    request.Filter = "Match Files (*.mvm)|*.mvm";
    request.DefaultExtension = "mvm";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    request.Preview = [](const std::string& path) { return MatchPreviewText(path); };
    if (!prompter.ChooseFile(request)) {
        AfterOpen(ws);
        return FileOutcome::Cancelled;
    }
    const std::string& path = request.ChosenPath;
    StagePickerList picker;
    {
        std::ifstream scan;
        if (OpenForReading(scan, path)) picker = ScanStageNames(scan);
    }
    if (!prompter.PickStages(picker)) return FileOutcome::Cancelled;
    ResetStagesForMatchRead(m);

    std::ifstream in;
    if (!OpenForReading(in, path)) {
        prompter.Warning("File [" + path + "] cannot be read");
        AfterRead(ws);
        return FileOutcome::Failed;
    }
    m.MatchFileName = path;
    ReadContext ctx = ReadContextOf(ws, prompter);
    const ReadResult read = ReadMatchFile(in, ctx, picker);
    ReportReadEnd(prompter, read);
    AfterRead(ws);
    return read.End == ReadEnd::Complete ? FileOutcome::Done : FileOutcome::Failed;
}

} // namespace mervanto
