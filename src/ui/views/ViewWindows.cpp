// The core's refresh hooks: view repaints, toolbar syncs and lighting on the view windows, the
// boxes and the stage details on the main window, the beep and the event pass on the application.
#include "ui/views/ViewWindows.h"

#include "ui/views/PlanView.h"
#include "ui/views/RealView.h"

#include <QApplication>

namespace mervanto {

void ViewWindows::RepaintRealView() {
    real_.FormPaint();
}
void ViewWindows::RepaintPlanView() {
    // A plan that already shows the picture keeps it.
    if (!plan_.painted() || plan_.pictureChanged()) plan_.FormPaint();
}

void ViewWindows::SyncToolbars() {
    real_.SyncToolbar();
    plan_.SyncRulerButtons();
    real_.SyncSnapButton();
    plan_.SyncSnapButton();
}

void ViewWindows::ApplyLighting() {
    real_.ApplyLighting();
}

void ViewWindows::RefreshMainWindow() {
    if (main_.Refresh) main_.Refresh();
}
void ViewWindows::RepaintStageDetails() {
    if (main_.RepaintStageDetails) main_.RepaintStageDetails();
}
void ViewWindows::ShowStageDetails(bool visible) {
    if (main_.ShowStageDetails) main_.ShowStageDetails(visible);
}

void ViewWindows::Beep() {
    QApplication::beep();
}

void ViewWindows::FitPlanView() {
    plan_.Fit();
}

void ViewWindows::ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ViewWindows::ShowBusy(bool busy) {
    busy ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor();
}

Picture ViewWindows::Take(int stageSlot, PictureKind kind, const PictureRequest& request) {
    return kind == PictureKind::RealView ? real_.TakePicture(stageSlot, request)
                                         : plan_.TakePicture(stageSlot, request);
}

} // namespace mervanto
