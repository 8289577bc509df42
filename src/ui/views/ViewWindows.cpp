// Forwards the core's refresh hooks: view repaints, toolbar syncs and lighting to the view windows,
// the rest to the main window.
#include "ui/views/ViewWindows.h"

#include "ui/views/PlanView.h"
#include "ui/views/RealView.h"

namespace mervanto {

void ViewWindows::repaintRealView() {
    real_.FormPaint();
}
void ViewWindows::repaintPlanView() {
    plan_.FormPaint();
}

void ViewWindows::syncToolbars() {
    real_.SyncToolbar();
    plan_.SyncRulerButtons();
    if (main_) main_->syncToolbars();
}

void ViewWindows::applyLighting() {
    real_.ApplyLighting();
}

void ViewWindows::refreshMainWindow() {
    if (main_) main_->refreshMainWindow();
}
void ViewWindows::repaintStageDetails() {
    if (main_) main_->repaintStageDetails();
}
void ViewWindows::showStageDetails(bool visible) {
    if (main_) main_->showStageDetails(visible);
}
void ViewWindows::beep() {
    if (main_) main_->beep();
}
void ViewWindows::processPendingEvents() {
    if (main_) main_->processPendingEvents();
}

} // namespace mervanto
