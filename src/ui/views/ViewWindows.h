// The one Views implementation: the core's refresh hooks carried out on the 3D and plan view
// windows, on the main window through the hooks it hands over, and on the application.
#pragma once

#include "app/Prompter.h"
#include "reports/PictureSource.h"

#include <functional>

namespace mervanto {

class TRealView;
class TPlanView;

// What the main window does for the core's hooks; an empty hook does nothing.
struct MainWindowHooks {
    std::function<void()> refresh;             // copy the core's panel into the controls
    std::function<void()> repaintStageDetails; // the stage details window
    std::function<void(bool)> showStageDetails;
};

// The main window makes the views and hands the core one of these (also the booklets' picture
// source, drawn by the views in print mode):
//   auto* real = new TRealView(ws, store, prompter, this);
//   auto* plan = new TPlanView(ws, store, prompter, *real, this);
//   views_ = std::make_unique<ViewWindows>(*real, *plan, hooks); ws.Views = views_.get();
class ViewWindows : public Views, public PictureSource {
public:
    ViewWindows(TRealView& real, TPlanView& plan, MainWindowHooks mainWindow = {})
        : real_(real), plan_(plan), main_(std::move(mainWindow)) {}

    void RepaintRealView() override;
    void RepaintPlanView() override;
    void SyncToolbars() override;
    void ApplyLighting() override;
    void RefreshMainWindow() override;
    void RepaintStageDetails() override;
    void ShowStageDetails(bool visible) override;
    void Beep() override;
    // User input waits, so a click cannot start another command in the middle of this one.
    void ProcessPendingEvents() override;
    void ShowBusy(bool busy) override;
    // The view's print-mode picture of the stage, which it makes current first.
    using PictureSource::Take;
    Picture Take(int stageSlot, PictureKind kind, const PictureRequest& request) override;
    void FitPlanView() override;

private:
    TRealView& real_;
    TPlanView& plan_;
    MainWindowHooks main_;
};

} // namespace mervanto
