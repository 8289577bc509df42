// Message boxes carry the program's title; every confirmation the commands ask is a warning, with
// the buttons the command names. Every dialog is its own RunX over the data struct.
#include "ui/QtPrompter.h"

#include "ui/AssignRangeDialog.h"
#include "ui/BookletDialog.h"
#include "ui/ChooseRangeDialog.h"
#include "ui/FileDialog.h"
#include "ui/LoadMatchDialog.h"
#include "ui/MainWindow.h"
#include "ui/MatchNameDialog.h"
#include "ui/StockTakeWindow.h"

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

QtPrompter::QtPrompter(QWidget* parent) : parent_(parent) {}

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

// Reports: the booklet dialogs (TRtfWrite, TRtfPlanWrite) and the stock take (TStockTake).
bool QtPrompter::BookletDialog(BookletDialogData& data) {
    return RunBooklet(parent_, data);
}

void QtPrompter::ShowStockTake(const StockTake& take) {
    RunStockTake(parent_, take);
}

} // namespace mervanto
