// The core's refresh hooks: view repaints, toolbar syncs and lighting on the view windows, the
// boxes and the stage details on the main window, the beep and the event pass on the application.
#include "ui/views/ViewWindows.h"

#include "ui/views/PlanView.h"
#include "ui/views/RealView.h"

#include <QApplication>

namespace mervanto {

void ViewWindows::RepaintRealView() {
    real_.formPaint();
}
void ViewWindows::RepaintPlanView() {
    // A plan that already shows the picture keeps it.
    if (!plan_.painted() || plan_.pictureChanged()) plan_.formPaint();
}

void ViewWindows::SyncToolbars() {
    real_.syncToolbar();
    plan_.syncRulerButtons();
    real_.syncSnapButton();
    plan_.syncSnapButton();
}

void ViewWindows::ApplyLighting() {
    real_.applyLighting();
}

void ViewWindows::RefreshMainWindow() {
    if (main_.refresh) main_.refresh();
}
void ViewWindows::RepaintStageDetails() {
    if (main_.repaintStageDetails) main_.repaintStageDetails();
}
void ViewWindows::ShowStageDetails(bool visible) {
    if (main_.showStageDetails) main_.showStageDetails(visible);
}

void ViewWindows::Beep() {
    QApplication::beep();
}

void ViewWindows::FitPlanView() {
    plan_.fit();
}

void ViewWindows::ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ViewWindows::ShowBusy(bool busy) {
    busy ? QApplication::setOverrideCursor(Qt::WaitCursor) : QApplication::restoreOverrideCursor();
}

Picture ViewWindows::Take(int stageSlot, PictureKind kind, const PictureRequest& request) {
    return kind == PictureKind::RealView ? real_.takePicture(stageSlot, request)
                                         : plan_.takePicture(stageSlot, request);
}

} // namespace mervanto
