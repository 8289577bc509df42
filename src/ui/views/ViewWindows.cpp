// Forwards the core's refresh hooks: view repaints, toolbar syncs and lighting to the view windows,
// the rest to the main window.
#include "ui/views/ViewWindows.h"

#include "ui/views/PlanView.h"
#include "ui/views/RealView.h"

namespace mervanto {

void ViewWindows::RepaintRealView() {
    real_.FormPaint();
}
void ViewWindows::RepaintPlanView() {
    plan_.FormPaint();
}

void ViewWindows::SyncToolbars() {
    real_.SyncToolbar();
    plan_.SyncRulerButtons();
    if (main_) main_->SyncToolbars();
}

void ViewWindows::ApplyLighting() {
    real_.ApplyLighting();
}

void ViewWindows::RefreshMainWindow() {
    if (main_) main_->RefreshMainWindow();
}
void ViewWindows::RepaintStageDetails() {
    if (main_) main_->RepaintStageDetails();
}
void ViewWindows::ShowStageDetails(bool visible) {
    if (main_) main_->ShowStageDetails(visible);
}
void ViewWindows::Beep() {
    if (main_) main_->Beep();
}
void ViewWindows::ProcessPendingEvents() {
    if (main_) main_->ProcessPendingEvents();
}

} // namespace mervanto
