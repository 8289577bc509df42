// The report commands around the writers: the save dialog, the file error, the progress scale and
// putting the current stage back once a booklet's pictures have walked through the stages.
#include "reports/ReportCommands.h"

#include "app/FileCommands.h"
#include "persist/AtomicFile.h"

namespace mervanto {

namespace {

// The booklet of the ticked stages into a file the user names.
void MakeBookletFile(Workspace& ws, ReportPrompter& prompter, PictureSource& pictures, BookletKind kind,
                     BookletStageList stages, const std::function<void(int)>& progress) {
    FileDialogRequest request;
    request.Save = true;
    request.Filter = "RTF files (*.rtf)|*.rtf|All Files (*.*)|*.*";
    request.DefaultExtension = "rtf";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    request.ConfirmOverwrite = true;
    // Cancelling the dialog returns before the stage, the views or the progress have been touched.
    if (!prompter.ChooseFile(request)) return;
    // Kept because the writers may move the current stage while taking pictures.
    const int current = ws.Match.CurrentStage;
    if (progress) progress(0);
    // Turns stages done into a position on the dialog's scale. The division comes first, in whole
    // numbers: with 3 stages the steps are 3333, 6666 and 9999. An empty progress function is
    // skipped, since calling one would throw.
    const BookletProgress stageProgress = [&progress](int done, int count) {
        if (progress) progress(kBookletProgressMax / count * done);
    };
    ws.Views->ShowBusy(true);
    // stages is this function's own copy, so the date does not reach the dialog's list.
    stages.WrittenOn = WrittenNow();
    const WriteResult outcome = WriteFileSafely(request.ChosenPath, [&](std::ostream& out) {
        if (kind == BookletKind::Profile)
            WriteProfileBooklet(out, ws, stages, pictures, stageProgress);
        else
            WriteConstructionBooklet(out, ws, stages, pictures, stageProgress);
    });
    // Runs whatever the outcome, and before the error message, so the user's stage is back when
    // the message appears.
    PutBackCurrentStage(ws, current);
    ws.Views->ShowBusy(false);
    if (outcome != WriteOutcome::Written) prompter.Error(SaveFailureText(request.ChosenPath, outcome));
}

} // namespace

void MakeRtfBook(Workspace& ws, ReportPrompter& prompter, PictureSource& pictures, BookletKind kind,
                 SettingsStore* store) {
    BookletDialogData data;
    data.Kind = kind;
    data.Stages = BookletStages(ws.Match);
    data.BitmapFallback = ws.Settings.BitmapFallback;
    // Line i describes the stage in Slots[i], so both lists must keep the same order.
    for (int i = 0; i < data.Stages.Count; ++i)
        data.Lines.push_back(BookletLineText(ws.Match.Stages[data.Stages.Slots[i]]));
    // data is captured by reference so that a Make sees the choice as the dialog has left it. This
    // holds only while BookletDialog runs, so Make must not be called after it returns.
    data.Make = [&ws, &prompter, &pictures, kind, store, &data](const BookletStageList& ticked,
                                                                const std::function<void(int)>& progress) {
        // Compared with the live setting, so repeating a Make with the same choice stores nothing
        // again.
        if (data.BitmapFallback != ws.Settings.BitmapFallback) {
            ws.Settings.BitmapFallback = data.BitmapFallback;
            if (store) store->WriteBoolSetting("BitmapFallback", data.BitmapFallback);
        }
        MakeBookletFile(ws, prompter, pictures, kind, ticked, progress);
    };
    prompter.BookletDialog(data);
}

void PropQuickReport(Workspace& ws, ReportPrompter& prompter) {
    prompter.ShowStockTake(BuildStockTake(ws.Match, ws.Catalogue));
}

} // namespace mervanto
