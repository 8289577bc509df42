// The range box takes no typing (every key but Tab is swallowed), so a range is always picked from
// the list the library gives.
#include "ui/ChooseRangeDialog.h"
#include "model/Limits.h"

#include "ui/DialogKit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace mervanto {

// Data makes one round trip here: load copies a RangeChoice into the widgets, and store copies the
// widgets back. RunModal calls store only after OK, so a cancelled dialog leaves the choice alone.
// In between, eventFilter limits what the keyboard can do to the range box, and enableOk ties the
// OK button to the box's current index. The index signal drives enableOk while the user picks, and
// load calls it once itself for the opening state.
TChooseRange::TChooseRange(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      rangeCombo(new QComboBox(this)), stageNameBox(new QLineEdit(this)), stageNumberBox(new QLineEdit(this)),
      okButton(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this)),
      cancelButton(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this)) {
    setObjectName("ChooseRange");
    setWindowTitle("Choose Range");
    setFixedSize(387, 86);
    auto label = [this](const char* text, int x, int y) {
        (new QLabel(text, this))->setGeometry(x, y, 90, 16);
    };
    label("Range", 8, 4);
    rangeCombo->setObjectName("ComboBox1");
    rangeCombo->setToolTip("Range for this stage");
    rangeCombo->setGeometry(8, 20, 180, 24);
    rangeCombo->installEventFilter(this);
    label("Stage Name", 196, 4);
    stageNameBox->setObjectName("ChooseStage");
    // The limit also cuts text set by load, so a longer name would be stored back shortened.
    stageNameBox->setMaxLength(int(kNameLength));
    stageNameBox->setToolTip("Name for this stage");
    stageNameBox->setGeometry(196, 20, 183, 24);
    label("Stage Number", 8, 54);
    stageNumberBox->setObjectName("ChooseNumber");
    stageNumberBox->setMaxLength(int(kNameLength));
    stageNumberBox->setToolTip("Stage number");
    stageNumberBox->setGeometry(96, 50, 92, 24);
    okButton->setObjectName("BitBtn1");
    okButton->setToolTip("Save Changes");
    okButton->setDefault(true);
    okButton->setGeometry(222, 52, 75, 26);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    cancelButton->setObjectName("CancelButton");
    cancelButton->setToolTip("Discard changes");
    cancelButton->setGeometry(304, 52, 75, 26);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(rangeCombo, &QComboBox::currentIndexChanged, this, [this] { enableOk(); });
}

bool TChooseRange::eventFilter(QObject* watched, QEvent* event) {
    // Only presses delivered to the box itself are swallowed, so Enter and Escape do not reach the
    // dialog while it has the focus. Shift+Tab arrives as Key_Backtab, hence both keys are let
    // through to move the focus either way.
    if (watched == rangeCombo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    return QDialog::eventFilter(watched, event);
}

void TChooseRange::enableOk() {
    // An empty list enables OK; names with index -1 disable it until one is picked.
    okButton->setEnabled(rangeCombo->count() == 0 || rangeCombo->currentIndex() >= 0);
}

void TChooseRange::load(const RangeChoice& choice) {
    // Clearing first lets load run again without doubling the names. Qt selects the first item
    // added to an empty box, so the index has to be set explicitly below, even to -1.
    rangeCombo->clear();
    for (const std::string& name : choice.RangeNames) rangeCombo->addItem(QString::fromStdString(name));
    const int shown = rangeCombo->findText(QString::fromStdString(choice.RangeName));
    // A range the library does not hold still shows as the stage has it.
    if (shown < 0 && !choice.RangeName.empty())
        rangeCombo->insertItem(0, QString::fromStdString(choice.RangeName));
    // With the names A and B, a stage range of B shows index 1, C is put in front and shows index
    // 0, and an empty range gives -1, so nothing is picked for the user.
    rangeCombo->setCurrentIndex(shown >= 0 ? shown : (choice.RangeName.empty() ? -1 : 0));
    stageNameBox->setText(QString::fromStdString(choice.StageName));
    stageNumberBox->setText(QString::fromStdString(choice.StageNumber));
    stageNameBox->setFocus();
    // The signal comes only when the index changes, so an index that stays at -1 would leave the
    // button's state unset without this call.
    enableOk();
}

// With nothing picked, currentText is empty, and so is the stored range name. The stage number
// stays text and is not parsed here.
void TChooseRange::store(RangeChoice& choice) const {
    choice.StageName = stageNameBox->text().toStdString();
    choice.StageNumber = stageNumberBox->text().toStdString();
    choice.RangeName = rangeCombo->currentText().toStdString();
}

bool RunChooseRange(QWidget* parent, RangeChoice& choice) {
    return RunModal<TChooseRange>(parent, choice);
}

} // namespace mervanto
