// The Views hooks the core commands call, forwarded to the two view windows; anything that belongs
// to the main window goes on to the main window's own implementation.
#pragma once

#include "app/Prompter.h"

namespace mervanto {

class TRealView;
class TPlanView;

// The main window makes the views and hands the core this forwarder:
//   auto* real = new TRealView(ws, store, prompter, this);
//   auto* plan = new TPlanView(ws, store, prompter, *real, this);
//   views_ = std::make_unique<ViewWindows>(*real, *plan, &mainWindowViews); ws.Views = views_.get();
class ViewWindows : public Views {
public:
    ViewWindows(TRealView& real, TPlanView& plan, Views* mainWindow = nullptr)
        : real_(real), plan_(plan), main_(mainWindow) {}

    void RepaintRealView() override;
    void RepaintPlanView() override;
    void SyncToolbars() override;
    void ApplyLighting() override;
    void RefreshMainWindow() override;
    void RepaintStageDetails() override;
    void ShowStageDetails(bool visible) override;
    void Beep() override;
    void ProcessPendingEvents() override;

private:
    TRealView& real_;
    TPlanView& plan_;
    Views* main_;
};

} // namespace mervanto
