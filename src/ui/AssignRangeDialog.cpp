// TAssignRange: shows where a stage's props fall on a library range and lets the user shift them
// before taking the range. It only chooses; the reader that opened it moves the props.
#include "ui/AssignRangeDialog.h"

#include "ui/SpinButton.h"
#include "model/Model.h"
#include "model/Units.h"
#include "ui/DialogPlacement.h"
#include "persist/RangeLibrary.h"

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

void TAssignPicture::Show(const AssignPicture& picture) {
    picture_ = picture;
    update();
}

void TAssignPicture::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!picture_.Drawn) return;
    QPainter painter(this);
    painter.setPen(kOutline);
    const auto& o = picture_.Outline;
    for (int k = 0; k < 3; ++k) painter.drawLine(At(o[k]), At(o[k + 1]));
    painter.drawLine(At(o[0]), At(o[3]));

    const PixelTable& hull = picture_.Hull;
    painter.setPen(kHull);
    painter.setBrush(kHull);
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
    Bevel1 = new TAssignPicture(this);
    Bevel1->setObjectName("Bevel1");
    XMove = new QLineEdit(this);
    XMove->setObjectName("XMove");
    XSpinButton = new TSpinButton(this);
    XSpinButton->setFixedSize(16, 22);
    XSpinButton->setObjectName("XSpinButton");
    XSpinButton->setToolTip("Click to move Right or Left");
    ZMove = new QLineEdit(this);
    ZMove->setObjectName("ZMove");
    ZSpinButton = new TSpinButton(this);
    ZSpinButton->setFixedSize(16, 22);
    ZSpinButton->setObjectName("ZSpinButton");
    ZSpinButton->setToolTip("Click to move Up or Down range");
    RangeChooseCombo = new QComboBox(this);
    RangeChooseCombo->setObjectName("RangeChooseCombo");
    CSpinButton1 = new TSpinButton(this);
    CSpinButton1->setFixedSize(16, 22);
    CSpinButton1->setObjectName("CSpinButton1");
    BitBtn2 = new QPushButton("Use Range", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn1 = new QPushButton("Cancel", this);
    BitBtn1->setObjectName("BitBtn1");
    // Enter in an offset box finishes the number; it must not take the range as well.
    for (QPushButton* b : {BitBtn2, BitBtn1}) b->setAutoDefault(false);

    auto* offsets = new QVBoxLayout;
    offsets->addWidget(MakeLabel(this, "Move Right by", XMove));
    offsets->addLayout(Beside(XMove, XSpinButton));
    offsets->addSpacing(12);
    offsets->addWidget(MakeLabel(this, "Move Downrange By", ZMove));
    offsets->addLayout(Beside(ZMove, ZSpinButton));
    offsets->addStretch();
    for (int k = 0; k < offsets->count(); ++k)
        if (auto* label = qobject_cast<QLabel*>(offsets->itemAt(k)->widget())) label->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Bevel1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(offsets, 0, 1);
    grid->addWidget(MakeLabel(this, "Range", RangeChooseCombo), 1, 0, 1, 2);
    grid->addLayout(Beside(RangeChooseCombo, CSpinButton1), 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setFixedSize(354, 382);

    connect(XMove, &QLineEdit::textEdited, this, [this] { OffsetTyped(XMove, XOffset); });
    connect(ZMove, &QLineEdit::textEdited, this, [this] { OffsetTyped(ZMove, ZOffset); });
    connect(XMove, &QLineEdit::editingFinished, this, [this] { OffsetLeft(XMove); });
    connect(ZMove, &QLineEdit::editingFinished, this, [this] { OffsetLeft(ZMove); });
    connect(XSpinButton, &TSpinButton::upClicked, this, [this] { StepOffset(XOffset, +1); });
    connect(XSpinButton, &TSpinButton::downClicked, this, [this] { StepOffset(XOffset, -1); });
    connect(ZSpinButton, &TSpinButton::upClicked, this, [this] { StepOffset(ZOffset, +1); });
    connect(ZSpinButton, &TSpinButton::downClicked, this, [this] { StepOffset(ZOffset, -1); });
    connect(CSpinButton1, &TSpinButton::upClicked, this,
            [this] { ChooseRange(ranges_ ? StepRange(*ranges_, ChosenRange, +1) : 0); });
    connect(CSpinButton1, &TSpinButton::downClicked, this,
            [this] { ChooseRange(ranges_ ? StepRange(*ranges_, ChosenRange, -1) : 0); });
    connect(RangeChooseCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (syncing_ || !ranges_ || index < 0) return;
        ChooseRange(RangeSlotNamed(*ranges_, RangeChooseCombo->itemText(index).toStdString()));
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TAssignRange::Open(const Stage& stage, const RangeLibrary& ranges, bool imperial) {
    stage_ = &stage;
    ranges_ = &ranges;
    imperial_ = imperial;
    ChosenRange = 0;
    XOffset = ZOffset = 0;
    syncing_ = true;
    RangeChooseCombo->clear();
    for (int k = 0; k < std::clamp(ranges.RangeCount, 0, kRangeSlots); ++k)
        RangeChooseCombo->addItem(QString::fromStdString(ranges.Main[k].Name));
    syncing_ = false;
    Repaint(true);
}

void TAssignRange::OffsetTyped(QLineEdit* box, float& offset) {
    const std::string text = box->text().toStdString();
    if (text.empty()) return;
    try {
        offset = ParseLength(text, imperial_);
    } catch (const ConversionError&) {
        // Half-typed numbers ("-", "1'") are normal while typing; the box complains when left.
        return;
    }
    Repaint(false);
}

void TAssignRange::OffsetLeft(QLineEdit* box) {
    // Only the user's own text: the dialog's "3'" does not read back in feet and inches.
    if (!box->isModified() || complaining_) return;
    box->setModified(false);
    const std::string text = box->text().toStdString();
    if (text.empty()) return;
    try {
        ParseLength(text, imperial_);
    } catch (const ConversionError& e) {
        complaining_ = true;
        QMessageBox::critical(this, QApplication::applicationName(), QString::fromStdString(e.what()));
        complaining_ = false;
        Repaint(true);
    }
}

void TAssignRange::StepOffset(float& offset, int direction) {
    offset += direction * OffsetStep(imperial_);
    Repaint(true);
}

void TAssignRange::ChooseRange(int slot) {
    ChosenRange = slot;
    Repaint(false);
}

void TAssignRange::Repaint(bool rewriteOffsets) {
    if (!stage_ || !ranges_) return;
    const int slot = std::clamp(ChosenRange, 0, kRangeSlots - 1);
    Bevel1->Show(LayoutAssignPicture(ranges_->Main[slot], *stage_, XOffset, ZOffset));
    if (rewriteOffsets) {
        XMove->setText(QString::fromStdString(FormatLength(XOffset, imperial_)));
        ZMove->setText(QString::fromStdString(FormatLength(ZOffset, imperial_)));
    }
    syncing_ = true;
    RangeChooseCombo->setCurrentIndex(ChosenRange < RangeChooseCombo->count() ? ChosenRange : -1);
    syncing_ = false;
}

std::optional<RangeAssignment> RunAssignRange(QWidget* parent, const Stage& stage,
                                              const RangeLibrary& ranges) {
    return RunAssignRange(parent, stage, ranges, false);
}

std::optional<RangeAssignment> RunAssignRange(QWidget* parent, const Stage& stage, const RangeLibrary& ranges,
                                              bool imperial) {
    // Nothing to choose from: the reader falls back to its placeholder range.
    if (ranges.RangeCount <= 0) return std::nullopt;
    TAssignRange dialog(parent);
    dialog.Open(stage, ranges, imperial);
    CentreOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Assignment();
}

} // namespace mervanto
