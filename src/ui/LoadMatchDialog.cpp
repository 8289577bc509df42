// TLoadMatch: lists the stages a match file holds so the user ticks the ones Open Match loads;
// the ticks reach the picker list only on OK.
#include "ui/LoadMatchDialog.h"

#include "ui/DialogPlacement.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mervanto {
namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

int NameCount(const StagePickerList& list) {
    return std::clamp<int>(list.Count, 0, kStageSlots);
}

} // namespace

TLoadMatch::TLoadMatch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("LoadMatch");
    setWindowTitle("Open Match");
    LoadMatchCheckBox = new QListWidget(this);
    LoadMatchCheckBox->setObjectName("LoadMatchCheckBox");
    LoadMatchCheckBox->setToolTip("Tick to open these stages");
    TickAll = MakeButton(this, "TickAll", "&Tick All", "Tick all choices");
    BitBtn1 = MakeButton(this, "BitBtn1", "&Tick None", "Remove all ticks");
    OkButton = MakeButton(this, "OkButton", "OK", {});
    CancelButton = MakeButton(this, "CancelButton", "Cancel", {});
    OkButton->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(TickAll);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(LoadMatchCheckBox, 1);
    layout->addLayout(buttons);
    setFixedSize(333, 224);

    connect(TickAll, &QPushButton::clicked, this, &TLoadMatch::TickAllClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TLoadMatch::TickNoneClick);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TLoadMatch::Load(const StagePickerList& list) {
    LoadMatchCheckBox->clear();
    for (int i = 0; i < NameCount(list); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(list.Names[i]), LoadMatchCheckBox);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    if (LoadMatchCheckBox->count() > 0) LoadMatchCheckBox->setCurrentRow(0);
}

void TLoadMatch::StoreTicks(StagePickerList& list) const {
    for (int i = 0; i < NameCount(list); ++i) {
        const QListWidgetItem* item = LoadMatchCheckBox->item(i);
        list.Ticked[i] = item && item->checkState() == Qt::Checked ? 1 : 0;
    }
}

void TLoadMatch::TickAllClick() {
    SetAllTicks(true);
}

void TLoadMatch::TickNoneClick() {
    SetAllTicks(false);
}

void TLoadMatch::SetAllTicks(bool ticked) {
    for (int i = 0; i < LoadMatchCheckBox->count(); ++i)
        LoadMatchCheckBox->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool RunLoadMatch(QWidget* parent, StagePickerList& list) {
    TLoadMatch dialog(parent);
    dialog.Load(list);
    CentreOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.StoreTicks(list);
    return true;
}

} // namespace mervanto
