// TLoadMatch: lists the stages a match file holds so the user ticks the ones Open Match loads;
// the ticks reach the picker list only on OK.
#include "ui/LoadMatchDialog.h"

#include "ui/DialogKit.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mervanto {
namespace {

// Lets the user pick stages by tick box in a modal dialog. load() makes one row per name, the
// buttons and clicks change only the rows, and store() turns the rows into flags in the list. Rows
// and entries are matched by index alone, so store() needs the list in the same order load() saw.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

// Both load() and store() loop up to this bound, which keeps their indexes below kStageSlots
// whatever Count holds: a Count of -1 gives 0 rows, and kStageSlots + 5 gives kStageSlots.
int NameCount(const StagePickerList& list) {
    return std::clamp<int>(list.Count, 0, kStageSlots);
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons and only the title is asked for again,
// so no close button is requested.
TLoadMatch::TLoadMatch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("LoadMatch");
    setWindowTitle("Open Match");
    stageList = new QListWidget(this);
    stageList->setObjectName("LoadMatchCheckBox");
    stageList->setToolTip("Tick to open these stages");
    tickAllButton = MakeButton(this, "TickAll", "&Tick All", "Tick all choices");
    tickNoneButton = MakeButton(this, "BitBtn1", "&Tick None", "Remove all ticks");
    okButton = MakeButton(this, "OkButton", "OK", {});
    cancelButton = MakeButton(this, "CancelButton", "Cancel", {});
    okButton->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(tickAllButton);
    buttons->addWidget(tickNoneButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(stageList, 1);
    layout->addLayout(buttons);
    setFixedSize(333, 224);

    connect(tickAllButton, &QPushButton::clicked, this, &TLoadMatch::tickAllClick);
    connect(tickNoneButton, &QPushButton::clicked, this, &TLoadMatch::tickNoneClick);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TLoadMatch::load(const StagePickerList& list) {
    stageList->clear();
    for (int i = 0; i < NameCount(list); ++i) {
        // Passing the list widget as parent appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(QString::fromStdString(list.Names[i]), stageList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The flag above only lets the user change a box; the box itself appears once a check
        // state is set.
        item->setCheckState(Qt::Checked);
    }
    if (stageList->count() > 0) stageList->setCurrentRow(0);
}

void TLoadMatch::store(StagePickerList& list) const {
    for (int i = 0; i < NameCount(list); ++i) {
        // item() returns null past the last row, so an entry without a row is stored as 0. Flags
        // beyond NameCount are left untouched.
        const QListWidgetItem* item = stageList->item(i);
        list.Ticked[i] = item && item->checkState() == Qt::Checked ? 1 : 0;
    }
}

void TLoadMatch::tickAllClick() {
    setAllTicks(true);
}

void TLoadMatch::tickNoneClick() {
    setAllTicks(false);
}

// Changes the rows only; the picker list keeps its old flags until store() runs.
void TLoadMatch::setAllTicks(bool ticked) {
    for (int i = 0; i < stageList->count(); ++i)
        stageList->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool RunLoadMatch(QWidget* parent, StagePickerList& list) {
    return RunModal<TLoadMatch>(parent, list, CentreOnScreen);
}

} // namespace mervanto
