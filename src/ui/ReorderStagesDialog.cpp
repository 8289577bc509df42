// The list is rebuilt after every move so the positions stay 1, 2, 3...; the moved line stays
// selected, so a stage can be walked up or down with repeated clicks (or Ctrl+Up, Ctrl+Down).
#include "ui/ReorderStagesDialog.h"

#include "app/Startup.h"
#include "ui/DialogKit.h"
#include "ui/HelpKey.h"

#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace mervanto {

// Lets the user move stages up and down in a list and hands the new order back. load copies the
// order into order_, and showOrder draws the list from it, so the list itself is never read for
// the order. A click or shortcut goes to move, which changes order_ first and then redraws with
// the moved line selected. store copies order_ out again.
TReOrderStage::TReOrderStage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ReOrderStage");
    setWindowTitle("Re-Order Stages");
    setFixedSize(421, 318);

    stageList = new QListWidget(this);
    stageList->setObjectName("ReOrderListBox");
    stageList->setGeometry(8, 8, 320, 302);

    const auto button = [this](const char* name, const QIcon& icon, const QString& text, const char* hint,
                               int y) {
        auto* b = new QPushButton(icon, text, this);
        b->setObjectName(name);
        if (hint) b->setToolTip(hint);
        b->setGeometry(336, y, 77, 30);
        return b;
    };
    promoteButton =
        button("PromoteButton", style()->standardIcon(QStyle::SP_ArrowUp), "Up", "Promote this Stage", 8);
    demoteButton =
        button("DemoteButton", style()->standardIcon(QStyle::SP_ArrowDown), "Down", "Demote this Stage", 44);
    okButton = button("BitBtn1", style()->standardIcon(QStyle::SP_DialogOkButton), "OK", nullptr, 244);
    cancelButton =
        button("BitBtn2", style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", nullptr, 280);
    // An auto-default button takes Enter over from OK while it has the focus; with this off, Enter
    // still means OK after a click on Up or Down.
    for (QPushButton* b : {promoteButton, demoteButton, cancelButton}) b->setAutoDefault(false);
    okButton->setDefault(true);

    connect(promoteButton, &QPushButton::clicked, this, [this] { move(true); });
    connect(demoteButton, &QPushButton::clicked, this, [this] { move(false); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), this), &QShortcut::activated, this,
            [this] { move(true); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), this), &QShortcut::activated, this,
            [this] { move(false); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AddHelpKey(*this, kHelpReorderStages);
}

void TReOrderStage::load(const ReorderStagesData& data) {
    order_ = data.Order;
    showOrder(-1); // nothing selected: Promote and Demote wait for a choice
    stageList->setFocus();
}

void TReOrderStage::store(ReorderStagesData& data) const {
    data.Order = order_;
}

void TReOrderStage::move(bool up) {
    // Asks for the selection and not the current row, because a list view can have a current row
    // while nothing is selected.
    const auto items = stageList->selectedItems();
    if (items.isEmpty()) return;
    const int row = stageList->row(items.front());
    // A false result ends the move here, with the list and its selection left as they are.
    if (!(up ? PromoteStage(order_, row) : DemoteStage(order_, row))) return;
    // Row 2 moved up is redrawn with row 1 selected, so the next click carries the same stage on
    // to row 0.
    showOrder(up ? row - 1 : row + 1);
}

void TReOrderStage::showOrder(int selectedRow) {
    // Clearing drops the selection too, so it has to be set again below; -1 leaves none.
    stageList->clear();
    for (int row = 0; row < static_cast<int>(order_.size()); ++row)
        stageList->addItem(QString::fromStdString(ReorderLine(row, order_[row])));
    if (selectedRow >= 0) stageList->setCurrentRow(selectedRow);
}

bool RunReorderStages(QWidget* parent, ReorderStagesData& data) {
    return RunModal<TReOrderStage>(parent, data);
}

} // namespace mervanto
