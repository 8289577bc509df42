// The booklet dialogs: every stage's line ticked on each showing; "&Make" stores the ticks and runs
// the core's Make, which asks for the file and writes it while the progress bar follows.
#include "ui/BookletDialog.h"

#include "ui/DialogKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace mervanto {

namespace {

// Builds one window for two kinds of booklet, with the wording and the optional check box chosen
// by BookletKind. RunBooklet creates the subclass for the kind and calls load, which keeps a
// pointer to the caller's data and fills the controls. Each press of Make copies the controls back
// into that data before calling its Make function, whose position callback drives the progress
// bar. The window stays open afterwards, so several booklets can be made in one showing.
struct BookletTexts {
    const char *objectName, *caption, *label, *listHint, *makeHint;
};

// The texts are string literals, which live as long as the program, so the returned struct can
// hold bare pointers to them.
BookletTexts TextsOf(BookletKind kind) {
    if (kind == BookletKind::Profile)
        return {"RtfWrite", "Profile booklet", "Stages to be included in Profile(s)",
                "Tick to include stages in booklet", ""};
    return {"RtfPlanWrite", "Construction Booklet", "Stages to be included in Booklet",
            "Tick stages to be included in the Booklet", "Make Stocklists and Construction Booklet"};
}

// Holds the count to the size of the slot arrays, so load and store cannot index past Ticked
// whatever the list says.
int LineCount(const BookletStageList& list) {
    return std::clamp<int>(list.Count, 0, kStageSlots);
}

} // namespace

TBookletWindow::TBookletWindow(BookletKind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    const BookletTexts t = TextsOf(kind);
    setObjectName(t.objectName);
    setWindowTitle(t.caption);
    stagesLabel = new QLabel(t.label, this);
    stagesLabel->setObjectName("Label1");
    stageList = new QListWidget(this);
    stageList->setObjectName("CheckListBox1");
    stageList->setToolTip(t.listHint);
    makeButton = new QPushButton("&Make", this);
    makeButton->setObjectName("RwOkButton");
    if (*t.makeHint) makeButton->setToolTip(t.makeHint);
    // Enter anywhere in the dialog that does not use the key itself presses Make.
    makeButton->setDefault(true);
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("BitBtn2");
    cancelButton->setToolTip("Cancel and return to editing");
    progressBar = new QProgressBar(this);
    progressBar->setObjectName("ProgressBar1");
    progressBar->setRange(0, kBookletProgressMax);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(makeButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(stageList, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stagesLabel);
    layout->addLayout(row, 1);
    // Created for the profile booklet alone; for the other kind the pointer stays null, which load
    // and store test before using it.
    if (kind == BookletKind::Profile) {
        checkSummaryBox = new QCheckBox("Add minimum rounds and the stage checks", this);
        checkSummaryBox->setObjectName("CheckSummaryBox");
        checkSummaryBox->setToolTip("Each stage page also lists what Tools, Check Stages finds");
        layout->addWidget(checkSummaryBox);
    }
    cameraBox = new QComboBox(this);
    cameraBox->setObjectName("CameraBox");
    // Each entry carries its enum value as item data. load and store go by that value, so the
    // entries can be reordered without changing what a choice means.
    cameraBox->addItem("Overview showing every target", static_cast<int>(PictureCamera::Overview));
    cameraBox->addItem("The stage's saved camera", static_cast<int>(PictureCamera::Saved));
    cameraBox->setToolTip("Where the 3D pictures are taken from; plans always show the whole stage");
    auto* cameraLabel = new QLabel("&3D pictures:", this);
    cameraLabel->setBuddy(cameraBox);
    auto* cameraRow = new QHBoxLayout;
    cameraRow->addWidget(cameraLabel);
    cameraRow->addWidget(cameraBox, 1);
    layout->addLayout(cameraRow);
    fallbackBox = new QCheckBox("Also write pictures for older word processors (larger files)", this);
    fallbackBox->setObjectName("FallbackBox");
    fallbackBox->setToolTip("Adds a bitmap copy of each picture for readers that show no PNG pictures");
    layout->addWidget(fallbackBox);
    layout->addWidget(progressBar);
    resize(420, 340);

    connect(makeButton, &QPushButton::clicked, this, &TBookletWindow::makeClick);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the address of data for makeClick, so data must live as long as the dialog can be used.
// RunBooklet meets this by blocking in exec.
void TBookletWindow::load(BookletDialogData& data) {
    data_ = &data;
    stageList->clear();
    // Stops at the shorter of the count and the texts: with a count of 5 and 3 lines, 3 items
    // appear. Item i always stands for slot i, which store relies on.
    for (int i = 0; i < LineCount(data.Stages) && i < int(data.Lines.size()); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(data.Lines[i]), stageList);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(data.Stages.Ticked[i] ? Qt::Checked : Qt::Unchecked);
    }
    if (checkSummaryBox) checkSummaryBox->setChecked(data.Stages.CheckSummary != 0);
    // findData gives -1 for a camera that is not in the box; max turns that into 0, the overview
    // entry, so something is always selected.
    cameraBox->setCurrentIndex(std::max(0, cameraBox->findData(static_cast<int>(data.Stages.Camera))));
    fallbackBox->setChecked(data.BitmapFallback);
}

void TBookletWindow::store(BookletStageList& list) const {
    for (int i = 0; i < LineCount(list); ++i) {
        // item(i) is null for a slot that got no line in load, and such a slot is stored as not
        // ticked.
        const QListWidgetItem* item = stageList->item(i);
        list.Ticked[i] = item && item->checkState() == Qt::Checked ? 1 : 0;
    }
    list.CheckSummary = checkSummaryBox && checkSummaryBox->isChecked() ? 1 : 0;
    list.Camera = static_cast<PictureCamera>(cameraBox->currentData().toInt());
}

// The ticks, camera and fallback choice go into the data first, because Make is handed
// data_->Stages and not the controls. They stay there after the dialog closes, even by Cancel.
// Without data or a Make function the press does nothing.
void TBookletWindow::makeClick() {
    if (!data_ || !data_->Make) return;
    store(data_->Stages);
    data_->BitmapFallback = fallbackBox->isChecked();
    data_->Make(data_->Stages, [this](int position) {
        progressBar->setValue(position);
        // The bar moves while the pictures are taken; user input waits for the booklet.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

// The result of exec is not used: Make has done its work while the dialog was open, so nothing is
// left to apply on closing.
bool RunBooklet(QWidget* parent, BookletDialogData& data) {
    std::unique_ptr<TBookletWindow> dialog;
    if (data.Kind == BookletKind::Profile)
        dialog = std::make_unique<TRtfWrite>(parent);
    else
        dialog = std::make_unique<TRtfPlanWrite>(parent);
    dialog->load(data);
    CentreOnScreen(*dialog);
    dialog->exec();
    return false;
}

} // namespace mervanto
