// Message boxes carry the program's title; every confirmation the commands ask is a warning, with
// the buttons the command names. Every dialog is its own RunX over the data struct.
#include "ui/QtPrompter.h"

#include "ui/AboutDialog.h"
#include "ui/AssignRangeDialog.h"
#include "ui/BookletDialog.h"
#include "ui/ChooseRangeDialog.h"
#include "ui/DialogKit.h"
#include "ui/ExportPlanDialog.h"
#include "ui/FileDialog.h"
#include "ui/LoadMatchDialog.h"
#include "ui/MainWindow.h"
#include "ui/MatchNameDialog.h"
#include "ui/OptionsDialog.h"
#include "ui/RangeEditorDialog.h"
// Match Details, Re-Order Stages, Find Props, Move Props:
#include "ui/FindPropsWindow.h"
#include "ui/MatchDetailsDialog.h"
#include "ui/MovePropsDialog.h"
#include "ui/ReorderStagesDialog.h"
#include "ui/StockTakeWindow.h"
// TCheckStages
#include "ui/CheckStagesWindow.h"
// TShooterViews
#include "ui/ShooterViewsWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

namespace mervanto {

namespace {
QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons) {
    return ShowMessageBox(parent, icon, QString::fromStdString(text), buttons);
}
} // namespace

QtPrompter::QtPrompter(QWidget* parent) : parent_(parent) {}
QtPrompter::~QtPrompter() = default;

void QtPrompter::Progress(const std::string& caption, int done, int count) {
    if (done >= count) {
        progress_.reset();
        return;
    }
    if (!progress_) {
        progress_ =
            std::make_unique<QProgressDialog>(QString::fromStdString(caption), QString(), 0, count, parent_);
        progress_->setObjectName("progress");
        progress_->setWindowTitle(QApplication::applicationDisplayName());
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setCancelButton(nullptr);
        progress_->setMinimumDuration(0);
    }
    progress_->setMaximum(count);
    progress_->setValue(done);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtPrompter::CancellableProgress(const std::string& caption, int done, int count) {
    if (done >= count) {
        progress_.reset();
        return true;
    }
    if (!progress_) {
        progress_ =
            std::make_unique<QProgressDialog>(QString::fromStdString(caption), "Cancel", 0, count, parent_);
        progress_->setObjectName("progress");
        progress_->setWindowTitle(QApplication::applicationDisplayName());
        // Input reaches the Cancel button alone: the views are windows of their own, and a drag
        // or a key in them must not change the stage while its video is written.
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setMinimumDuration(0);
    }
    progress_->setMaximum(count);
    progress_->setValue(done);
    // The Cancel button must be pressable, so input is taken here.
    QApplication::processEvents();
    return !progress_->wasCanceled();
}

void QtPrompter::Warning(const std::string& text) {
    Ask(parent_, QMessageBox::Warning, text, QMessageBox::Ok);
}

void QtPrompter::Information(const std::string& text) {
    Ask(parent_, QMessageBox::Information, text, QMessageBox::Ok);
}

void QtPrompter::Error(const std::string& text) {
    Ask(parent_, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool QtPrompter::OkCancel(const std::string& text) {
    return Ask(parent_, QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool QtPrompter::YesNo(const std::string& text) {
    return Ask(parent_, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Prompter::SaveAnswer QtPrompter::SaveDiscardCancel(const std::string& text) {
    switch (Ask(parent_, QMessageBox::Warning, text,
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

bool QtPrompter::ChooseFile(FileDialogRequest& request) {
    return RunFileDialog(parent_, request);
}

bool QtPrompter::AssignRange(AssignRangeData& data) {
    return RunAssignRange(parent_, data);
}

bool QtPrompter::PickStages(StagePickerList& list) {
    return RunLoadMatch(parent_, list);
}

bool QtPrompter::ChooseRange(RangeChoice& choice) {
    return RunChooseRange(parent_, choice);
}

bool QtPrompter::EnterMatchName(MatchNameData& data) {
    return RunMatchName(parent_, data);
}

// Match Details, Re-Order Stages, Find Props, Move Props:
bool QtPrompter::MatchDetails(MatchDetailsData& data) {
    return RunMatchDetails(parent_, data);
}

bool QtPrompter::ReorderStages(ReorderStagesData& data) {
    return RunReorderStages(parent_, data);
}

bool QtPrompter::FindProps(FindPropsData& data) {
    return RunFindProps(parent_, data);
}

bool QtPrompter::MoveProps(MovePropsData& data) {
    return RunMoveProps(parent_, data);
}

// ---- Range Editor, Options and About ----

bool QtPrompter::EditRanges(RangeEditorData& data) {
    return RunRangeEditor(parent_, data);
}

bool QtPrompter::EditOptions(OptionsData& data) {
    return RunOptions(parent_, data);
}

void QtPrompter::ShowAbout(const AboutData& data) {
    RunAbout(parent_, data);
}

// TExportPlan, "Export Plan"
bool QtPrompter::ChoosePlanSheet(PlanExportData& data) {
    return RunExportPlan(parent_, data);
}

// Reports: the booklet dialogs (TRtfWrite, TRtfPlanWrite) and the stock take (TStockTake).
bool QtPrompter::BookletDialog(BookletDialogData& data) {
    return RunBooklet(parent_, data);
}

void QtPrompter::ShowStockTake(const StockTake& take) {
    RunStockTake(parent_, take);
}

// TCheckStages, "Check Stages"
bool QtPrompter::CheckStages(CheckStagesData& data) {
    return RunCheckStages(parent_, data);
}

bool QtPrompter::ShooterViews(ShooterViewsData& data) {
    return RunShooterViews(parent_, data);
}

} // namespace mervanto
