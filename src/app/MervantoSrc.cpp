// The main window shell: menu, status bar and the two ways out of the program.
// Window places are stored on the way out, except when the close box leaves unsaved changes.
#include "app/MervantoSrc.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

namespace mervanto {

// The parameter is empty once moved from, so the body reads workspace_. The store is held by
// reference and must outlive the window.
TMervanto::TMervanto(std::unique_ptr<Workspace> workspace, SettingsStore& store, QWidget* parent)
    : QMainWindow(parent), workspace_(std::move(workspace)), store_(store) {
    setObjectName("Mervanto");
    setWindowTitle("Mervanto");
    resize(250, 506);
    auto* file = menuBar()->addMenu("&File");
    file->addAction("Exit", this, &TMervanto::exitProgram);
    statusBar()->setObjectName("MervantoStatus");
    statusBar()->showMessage(QString::fromStdString(workspace_->match.MatchName));
    // Only the position comes from the store; the size stays as set above.
    const WindowPlace place = ReadMainWindowPlace(store_);
    move(place.Left, place.Top);
}

TMervanto::~TMervanto() = default;

// Asks only when there are unsaved changes; dismissing the box counts as Cancel.
bool TMervanto::confirmExit() {
    if (!workspace_->match.Changed) return true;
    return QMessageBox::warning(this, "Mervanto", "Changes have been made, Exit ?",
                                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// The set is written as a whole, so the other three places are read back from the store and passed
// through unchanged.
void TMervanto::writeWindowPlaces() {
    WindowPlaces places;
    places.Main = {y(), x(), height(), width()};
    places.RealView = ReadRealViewPlace(store_);
    places.PlanView = ReadPlanViewPlace(store_);
    places.Instructions = ReadInstructionsPlace(store_);
    WriteWindowPlaces(store_, places);
}

void TMervanto::exitProgram() {
    if (!confirmExit()) return;
    writeWindowPlaces();
    // Must be set before close(), which runs closeEvent at once and would otherwise ask the same
    // question again.
    leaving_ = true;
    close();
}

void TMervanto::closeEvent(QCloseEvent* event) {
    if (leaving_) {
        event->accept();
        return;
    }
    // Leaving with unsaved changes skips the write below, so the places stored earlier stay.
    if (workspace_->match.Changed) {
        if (!confirmExit()) {
            event->ignore();
            return;
        }
    } else {
        writeWindowPlaces();
    }
    event->accept();
}

} // namespace mervanto
