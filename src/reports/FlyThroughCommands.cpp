// Both commands take the current stage; the pictures are drawn through the view windows' source,
// which puts the stage and the views back as they were.
#include "reports/FlyThroughCommands.h"

#include "app/FileCommands.h"
#include "app/StageCommands.h"

namespace mervanto {

// Also runs from the dialog's callback, so it checks the stage anew. Only the walk fields are
// copied; the rest of the stage's saved view stays as it was.
void ShowShooterView(Workspace& ws, int stage, const ShooterView& view) {
    if (stage < 0 || stage >= kStageSlots || !ws.Match.Stages[stage].InUse) return;
    // The switch comes before the view is changed, so the repaints below show this stage.
    if (ws.Match.CurrentStage != stage) SwitchToStage(ws, stage);
    ViewPoint& v = ws.Match.Stages[stage].View;
    v.WalkMode = 1;
    v.WalkX = view.View.WalkX;
    v.WalkZ = view.View.WalkZ;
    v.EyeHeight = view.View.EyeHeight;
    v.WalkHeading = view.View.WalkHeading;
    v.WalkTilt = view.View.WalkTilt;
    ws.View.CurrentEye = {v.WalkX, v.EyeHeight, v.WalkZ};
    ws.Views->SyncToolbars();
    ws.Views->RepaintRealView();
    ws.Views->RepaintPlanView();
}

void ShooterViewsCommand(Workspace& ws, Prompter& prompter, PictureSource& pictures) {
    if (!StageOpen(ws)) return;
    const int stage = ws.Match.CurrentStage;
    ShooterViewsData data;
    data.Title = "Shooter's Views: " + ws.Match.Current().StageName;
    ws.Views->ShowBusy(true);
    data.Pictures = TakeShooterViews(ws, pictures, stage, kStripPictureWidth, kStripPictureHeight);
    ws.Views->ShowBusy(false);
    ws.Views->RepaintRealView();
    ws.Views->RepaintPlanView();
    // The busy state is already off and the views repainted, so leaving here needs no further
    // tidying.
    if (data.Pictures.empty()) {
        prompter.Information("This stage has no Shooting Box to see it from.");
        return;
    }
    // Holds references to ws and to the local data, so it may be called only while the dialog
    // below is running. The stage number is copied: the pictures stay tied to their stage even if
    // another becomes current.
    data.Show = [&ws, &data, stage](int index) {
        if (index >= 0 && index < int(data.Pictures.size()))
            ShowShooterView(ws, stage, data.Pictures[std::size_t(index)].View);
    };
    prompter.ShooterViews(data);
}

void MakeFlyThroughCommand(Workspace& ws, Prompter& prompter, PictureSource& pictures,
                           const VideoOptions& options) {
    if (!StageOpen(ws)) return;
    FileDialogRequest request;
    request.Save = true;
    request.Title = "Make Fly-Through";
    request.Filter = "MP4 video (*.mp4)|*.mp4|WebM video (*.webm)|*.webm";
    request.DefaultExtension = "mp4";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    request.ProposedName =
        ws.Match.Current().StageName.empty() ? "Fly-Through" : ws.Match.Current().StageName;
    request.ConfirmOverwrite = true;
    if (!prompter.ChooseFile(request)) return;
    std::string path = request.ChosenPath;
    if (!VideoFormatOf(path)) path += ".mp4"; // a name typed without a video extension
    const std::string caption = "Making the fly-through of " + ws.Match.Current().StageName;
    const VideoResult result =
        WriteFlyThroughVideo(ws, pictures, ws.Match.CurrentStage, options, path, [&](int done, int total) {
            // With done - 1 the bar stays short of the end even when done reaches total; the 1 of
            // 1 call below completes it. The answer goes back to the video writer.
            return prompter.CancellableProgress(caption, done - 1, total);
        });
    // Reached after success, failure and cancelling alike, so no bar is left open.
    prompter.CancellableProgress(caption, 1, 1); // closes the bar
    ws.Views->RepaintRealView();
    ws.Views->RepaintPlanView();
    // A cancelled video is the user's own choice and gets no error message.
    if (!result.Written && !result.Cancelled) prompter.Error("Cannot make the fly-through: " + result.Error);
}

} // namespace mervanto
