// TAssignRange: shows where a stage's props fall on a library range and lets the user shift them
// before taking the range. It only chooses; the reader that opened it moves the props.
#include "ui/AssignRangeDialog.h"

#include "model/Model.h"
#include "model/Units.h"
#include "persist/RangeLibrary.h"
#include "ui/DialogKit.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mervanto {
namespace {

// Runs one modal choice around a working copy, choice_. load fills it from the caller's data, the
// boxes, spin buttons and combo change it, and store copies it back once the dialog is accepted.
// Each change ends in repaint, which has LayoutAssignPicture work out new pixels, hands them to
// TAssignPicture and brings the combo into line. Two flags, syncing_ and complaining_, keep the
// dialog from reacting to signals that it caused itself.
const QColor kOutline(255, 0, 0);
const QColor kHull(0, 128, 128);
const QColor kGuide(0, 128, 0);

QLabel* MakeLabel(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// A spin button beside its box.
QHBoxLayout* Beside(QWidget* box, QWidget* spin) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(box, 1);
    row->addWidget(spin);
    return row;
}

QPoint At(Pixel p) {
    return {p.X, p.Y};
}

} // namespace

TAssignPicture::TAssignPicture(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedSize(kAssignArea, kAssignArea);
}

// Keeps its own copy of the picture, so the caller's may go away; update() only queues the paint,
// and paintEvent later works from that copy.
void TAssignPicture::show(const AssignPicture& picture) {
    picture_ = picture;
    update();
}

// The base class paints first so that the sunken frame is there even when the picture is marked as
// not drawn; in that case the area stays otherwise empty.
void TAssignPicture::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!picture_.Drawn) return;
    QPainter painter(this);
    painter.setPen(kOutline);
    const auto& o = picture_.Outline;
    // The outline has four corners: the loop joins 0-1, 1-2 and 2-3, and the line after it closes
    // the shape from 0 to 3.
    for (int k = 0; k < 3; ++k) painter.drawLine(At(o[k]), At(o[k + 1]));
    painter.drawLine(At(o[0]), At(o[3]));

    const PixelTable& hull = picture_.Hull;
    painter.setPen(kHull);
    painter.setBrush(kHull);
    // A hull of one point has no area, so it is set as a single pixel. From two points on the
    // polygon serves, and with exactly two it comes out as a line. A count of zero draws nothing.
    if (hull.Count == 1) painter.drawPoint(At(hull.Points[0]));
    if (hull.Count > 1) {
        QPolygon polygon;
        for (int i = 0; i < hull.Count; ++i) polygon << At(hull.Points[i]);
        painter.drawPolygon(polygon);
    }

    if (!picture_.Guides) return;
    painter.setPen(kGuide);
    painter.drawLine(At(picture_.AcrossFrom), At(picture_.AcrossTo));
    painter.drawLine(At(picture_.UpFrom), At(picture_.UpTo));
}

TAssignRange::TAssignRange(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("AssignRange");
    setWindowTitle("Assign Range");
    outlinePicture = new TAssignPicture(this);
    outlinePicture->setObjectName("outlinePicture");
    moveRightBox = new QLineEdit(this);
    moveRightBox->setObjectName("moveRightBox");
    moveRightSpin = new TSpinButton(this);
    moveRightSpin->setFixedSize(16, 22);
    moveRightSpin->setObjectName("moveRightSpin");
    moveRightSpin->setToolTip("Click to move Right or Left");
    moveDownrangeBox = new QLineEdit(this);
    moveDownrangeBox->setObjectName("moveDownrangeBox");
    moveDownrangeSpin = new TSpinButton(this);
    moveDownrangeSpin->setFixedSize(16, 22);
    moveDownrangeSpin->setObjectName("moveDownrangeSpin");
    moveDownrangeSpin->setToolTip("Click to move Up or Down range");
    rangeCombo = new QComboBox(this);
    rangeCombo->setObjectName("rangeCombo");
    rangeSpin = new TSpinButton(this);
    rangeSpin->setFixedSize(16, 22);
    rangeSpin->setObjectName("rangeSpin");
    useRangeButton = new QPushButton("Use Range", this);
    useRangeButton->setObjectName("useRangeButton");
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("cancelButton");
    // Enter in an offset box finishes the number; it must not take the range as well.
    for (QPushButton* b : {useRangeButton, cancelButton}) b->setAutoDefault(false);

    auto* offsets = new QVBoxLayout;
    offsets->addWidget(MakeLabel(this, "Move Right by", moveRightBox));
    offsets->addLayout(Beside(moveRightBox, moveRightSpin));
    offsets->addSpacing(12);
    offsets->addWidget(MakeLabel(this, "Move Downrange By", moveDownrangeBox));
    offsets->addLayout(Beside(moveDownrangeBox, moveDownrangeSpin));
    offsets->addStretch();
    // itemAt(k)->widget() is null for the nested rows and the spacing, and qobject_cast passes
    // null through, so only the labels are given word wrap.
    for (int k = 0; k < offsets->count(); ++k)
        if (auto* label = qobject_cast<QLabel*>(offsets->itemAt(k)->widget())) label->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(useRangeButton);
    buttons->addWidget(cancelButton);

    auto* grid = new QGridLayout(this);
    grid->addWidget(outlinePicture, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(offsets, 0, 1);
    grid->addWidget(MakeLabel(this, "Range", rangeCombo), 1, 0, 1, 2);
    grid->addLayout(Beside(rangeCombo, rangeSpin), 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setFixedSize(354, 382);

    // textEdited fires for the user's typing but not for setText, so repaint can rewrite the boxes
    // without the text being parsed back into the offset. The lambdas pass the member of choice_
    // itself, which offsetTyped then writes to.
    connect(moveRightBox, &QLineEdit::textEdited, this, [this] { offsetTyped(moveRightBox, choice_.MoveX); });
    connect(moveDownrangeBox, &QLineEdit::textEdited, this,
            [this] { offsetTyped(moveDownrangeBox, choice_.MoveZ); });
    connect(moveRightBox, &QLineEdit::editingFinished, this, [this] { offsetLeft(moveRightBox); });
    connect(moveDownrangeBox, &QLineEdit::editingFinished, this, [this] { offsetLeft(moveDownrangeBox); });
    connect(moveRightSpin, &TSpinButton::upClicked, this, [this] { stepOffset(choice_.MoveX, +1); });
    connect(moveRightSpin, &TSpinButton::downClicked, this, [this] { stepOffset(choice_.MoveX, -1); });
    connect(moveDownrangeSpin, &TSpinButton::upClicked, this, [this] { stepOffset(choice_.MoveZ, +1); });
    connect(moveDownrangeSpin, &TSpinButton::downClicked, this, [this] { stepOffset(choice_.MoveZ, -1); });
    connect(rangeSpin, &TSpinButton::upClicked, this,
            [this] { chooseRange(ranges_ ? StepRange(*ranges_, choice_.ChosenRange, +1) : 0); });
    connect(rangeSpin, &TSpinButton::downClicked, this,
            [this] { chooseRange(ranges_ ? StepRange(*ranges_, choice_.ChosenRange, -1) : 0); });
    // Ignores changes made by load and repaint, which set syncing_, and the index -1 of an empty
    // combo. The slot is looked up by the name shown, not taken from the index.
    connect(rangeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (syncing_ || !ranges_ || index < 0) return;
        chooseRange(RangeSlotNamed(*ranges_, rangeCombo->itemText(index).toStdString()));
    });
    connect(useRangeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The stage and library are kept as pointers, while the choice is copied and can be edited freely
// until store.
void TAssignRange::load(const AssignRangeData& data) {
    stage_ = data.ForStage;
    ranges_ = data.Ranges;
    imperial_ = data.Imperial;
    choice_ = data.Choice;
    // Adding the first item to an empty combo makes it current and emits currentIndexChanged.
    // Without the flag that signal would reach chooseRange and replace the slot just taken from
    // data.Choice.
    syncing_ = true;
    rangeCombo->clear();
    // The count is held within the slot array, so a negative or too large RangeCount cannot lead
    // the loop outside Main. With no library the combo stays empty.
    const int count = ranges_ ? std::clamp(ranges_->RangeCount, 0, kRangeSlots) : 0;
    for (int k = 0; k < count; ++k) rangeCombo->addItem(QString::fromStdString(ranges_->Main[k].Name));
    syncing_ = false;
    repaint(true);
}

void TAssignRange::store(AssignRangeData& data) const {
    data.Choice = choice_;
}

// Parses on each keystroke, so the picture follows the typing. Empty or unreadable text leaves the
// offset at the last value that parsed. The boxes are not rewritten here, as that would replace
// the text under the user's cursor.
void TAssignRange::offsetTyped(QLineEdit* box, float& offset) {
    const std::string text = box->text().toStdString();
    if (text.empty()) return;
    try {
        offset = ParseLength(text, imperial_);
    } catch (const ConversionError&) {
        // Half-typed numbers ("-", "1'") are normal while typing; the box complains when left.
        return;
    }
    repaint(false);
}

void TAssignRange::offsetLeft(QLineEdit* box) {
    // Only the user's own text: the dialog's "3'" does not read back in feet and inches.
    if (!box->isModified() || complaining_) return;
    // Cleared before the check so that the same text is examined once; the next keystroke sets it
    // again.
    box->setModified(false);
    const std::string text = box->text().toStdString();
    if (text.empty()) return;
    try {
        ParseLength(text, imperial_);
    } catch (const ConversionError& e) {
        // The message box takes the focus from the edit box, which can emit editingFinished again
        // while the message is still up; the flag stops a second complaint.
        complaining_ = true;
        ShowMessageBox(this, QMessageBox::Critical, QString::fromStdString(e.what()));
        complaining_ = false;
        // Puts the last good offsets back into both boxes in place of the text that was refused.
        repaint(true);
    }
}

// direction is +1 or -1, and the step size depends on the units in use. Both boxes are rewritten,
// since the new value came from the button and not from their text.
void TAssignRange::stepOffset(float& offset, int direction) {
    offset += direction * OffsetStep(imperial_);
    repaint(true);
}

void TAssignRange::chooseRange(int slot) {
    choice_.ChosenRange = slot;
    repaint(false);
}

void TAssignRange::repaint(bool rewriteOffsets) {
    if (!stage_ || !ranges_) return;
    // Main is indexed with a clamped copy, so a choice outside the slots still gives a valid
    // element; choice_ itself is left as it is.
    const int slot = std::clamp(choice_.ChosenRange, 0, kRangeSlots - 1);
    outlinePicture->show(LayoutAssignPicture(ranges_->Main[slot], *stage_, choice_.MoveX, choice_.MoveZ));
    if (rewriteOffsets) {
        moveRightBox->setText(QString::fromStdString(FormatLength(choice_.MoveX, imperial_)));
        moveDownrangeBox->setText(QString::fromStdString(FormatLength(choice_.MoveZ, imperial_)));
    }
    syncing_ = true;
    // A slot beyond the listed names shows as no selection: with 3 names, slot 2 selects the last
    // one and slot 3 gives -1. The flag around the call keeps this from coming back as a user's
    // choice.
    rangeCombo->setCurrentIndex(choice_.ChosenRange < rangeCombo->count() ? choice_.ChosenRange : -1);
    syncing_ = false;
}

bool RunAssignRange(QWidget* parent, AssignRangeData& data) {
    // Nothing to choose from: the reader falls back to its placeholder range.
    if (!data.ForStage || !data.Ranges || data.Ranges->RangeCount <= 0) return false;
    TAssignRange dialog(parent);
    dialog.load(data);
    CentreOnScreen(dialog);
    // Leaving before store means that Cancel and the close box keep data.Choice as the caller
    // passed it.
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.store(data);
    return true;
}

} // namespace mervanto
