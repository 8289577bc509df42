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

std::optional<std::string> QtPrompter::FileToSave(const FileDialogRequest& request) {
    return RunFileDialog(parent_, request, true);
}

std::optional<std::string> QtPrompter::FileToOpen(const FileDialogRequest& request) {
    return RunFileDialog(parent_, request, false);
}

std::optional<RangeAssignment> QtPrompter::AssignRange(const Stage& stage, const RangeLibrary& ranges) {
    return RunAssignRange(parent_, stage, ranges, imperial_ && *imperial_);
}

bool QtPrompter::PickStages(StagePickerList& list) {
    return RunLoadMatch(parent_, list);
}

void QtPrompter::ChooseRange(RangeChoice& pending, const std::vector<std::string>& rangeNames) {
    chooseRange_->Run(pending, rangeNames);
}

std::string QtPrompter::EnterMatchName(const std::string& current) {
    return matchName_->Run(current);
}

} // namespace mervanto
