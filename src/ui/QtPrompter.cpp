// Message boxes carry the program's title; every confirmation the commands ask is a warning, with
// the buttons the command names. The file dialogs and pickers are the dialogs' own functions.
#include "ui/QtPrompter.h"

#include "ui/FileDialog.h"
#include "ui/MainWindow.h"
#include "ui/AssignRangeDialog.h"
#include "ui/ChooseRangeDialog.h"
#include "ui/MatchNameDialog.h"
#include "ui/LoadMatchDialog.h"

#include <QApplication>
#include <QMessageBox>

namespace mervanto {

namespace {
const QString kTitle = QStringLiteral("Mervanto");

QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, kTitle, QString::fromStdString(text), buttons, parent);
    box.setObjectName("MessageBox");
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
} // namespace

QtPrompter::QtPrompter(QWidget* parent, const bool* imperial)
    : parent_(parent), imperial_(imperial), chooseRange_(std::make_unique<TChooseRange>(parent)),
      matchName_(std::make_unique<TGetMatchName>(parent)) {}

QtPrompter::~QtPrompter() = default;

void QtPrompter::warning(const std::string& text) {
    Ask(parent_, QMessageBox::Warning, text, QMessageBox::Ok);
}

void QtPrompter::information(const std::string& text) {
    Ask(parent_, QMessageBox::Information, text, QMessageBox::Ok);
}

void QtPrompter::error(const std::string& text) {
    Ask(parent_, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool QtPrompter::okCancel(const std::string& text) {
    return Ask(parent_, QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool QtPrompter::yesNo(const std::string& text) {
    return Ask(parent_, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtPrompter::fileToSave(const FileDialogRequest& request) {
    return RunFileDialog(parent_, request, true);
}

std::optional<std::string> QtPrompter::fileToOpen(const FileDialogRequest& request) {
    return RunFileDialog(parent_, request, false);
}

std::optional<RangeAssignment> QtPrompter::assignRange(const Stage& stage, const RangeLibrary& ranges) {
    return RunAssignRange(parent_, stage, ranges, imperial_ && *imperial_);
}

bool QtPrompter::pickStages(StagePickerList& list) {
    return RunLoadMatch(parent_, list);
}

void QtPrompter::chooseRange(RangeChoice& pending, const std::vector<std::string>& rangeNames) {
    chooseRange_->Run(pending, rangeNames);
}

std::string QtPrompter::enterMatchName(const std::string& current) {
    return matchName_->Run(current);
}

void QtViews::refreshMainWindow() {
    main_.RefreshFromPanel();
}

void QtViews::repaintStageDetails() {
    main_.RefreshStageDetails();
}

void QtViews::showStageDetails(bool visible) {
    main_.ShowStageDetails(visible);
}

void QtViews::beep() {
    QApplication::beep();
}

// User input waits, so a click cannot start another command in the middle of this one.
void QtViews::processPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace mervanto
