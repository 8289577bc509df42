// TMoveProps draws with the Assign Range picture: the same frame, hull and guide lines, so a stage
// without props or a range of no size draws only what it can. Offsets are read when a box is
// left or Enter is pressed in it, never half-typed.
#include "ui/MovePropsDialog.h"

#include "app/Startup.h"
#include "model/Units.h"
#include "persist/RangeAssignment.h"
#include "persist/RangeLibrary.h"
#include "ui/AssignRangeDialog.h"
#include "ui/DialogKit.h"
#include "ui/HelpKey.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace mervanto {

TMoveProps::TMoveProps(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("MoveProps");
    setWindowTitle("Move Props");
    setFixedSize(386, 262);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    previewPicture = new TAssignPicture(this);
    previewPicture->setObjectName("Bevel1");
    previewPicture->move(4, 4);

    const auto offset = [this](const char* boxName, const char* spinName, const char* label, const char* hint,
                               int y, QLineEdit*& box, TSpinButton*& spin) {
        box = new QLineEdit(this);
        box->setObjectName(boxName);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(264, y + 16, 70, 22);
        spin = new TSpinButton(this);
        spin->setObjectName(spinName);
        spin->setToolTip(hint);
        spin->setGeometry(336, y + 16, 16, 22);
        auto* l = new QLabel(label, this);
        l->setGeometry(264, y, 120, 16);
        l->setBuddy(box);
    };
    offset("XMove", "XSpinButton", "Move Right by", "Click to move Right or Left", 8, moveRightBox,
           moveRightSpin);
    offset("ZMove", "ZSpinButton", "Move Downrange By", "Click to move Up or Down range", 56,
           moveDownrangeBox, moveDownrangeSpin);

    okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    okButton->setObjectName("BitBtn2");
    okButton->setGeometry(264, 196, 88, 26);
    cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    cancelButton->setObjectName("BitBtn1");
    cancelButton->setGeometry(264, 230, 88, 26);
    // Enter in an offset box takes the number; it must not move the props as well.
    // A click leaves the focus in the box, so a bad number there is not reported twice.
    for (QPushButton* b : {okButton, cancelButton}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }

    // The picture follows the numbers as they are typed; they are taken on Enter.
    for (QLineEdit* box : {moveRightBox, moveDownrangeBox})
        connect(box, &QLineEdit::textEdited, this, [this] { previewTyped(); });
    connect(moveRightBox, &QLineEdit::editingFinished, this, [this] { takeOffset(moveRightBox, moveX_); });
    connect(moveDownrangeBox, &QLineEdit::editingFinished, this,
            [this] { takeOffset(moveDownrangeBox, moveZ_); });
    connect(moveRightSpin, &TSpinButton::upClicked, this, [this] { step(moveX_, +1); });
    connect(moveRightSpin, &TSpinButton::downClicked, this, [this] { step(moveX_, -1); });
    connect(moveDownrangeSpin, &TSpinButton::upClicked, this, [this] { step(moveZ_, +1); });
    connect(moveDownrangeSpin, &TSpinButton::downClicked, this, [this] { step(moveZ_, -1); });
    connect(okButton, &QPushButton::clicked, this, &TMoveProps::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AddHelpKey(*this, kHelpMoveProps);
}

void TMoveProps::load(const MovePropsData& data) {
    stage_ = data.ForStage;
    range_ = data.OnRange;
    imperial_ = data.Imperial;
    moveX_ = data.MoveX;
    moveZ_ = data.MoveZ;
    repaint();
    moveRightBox->setFocus();
    moveRightBox->selectAll();
}

void TMoveProps::store(MovePropsData& data) const {
    data.MoveX = moveX_;
    data.MoveZ = moveZ_;
}

bool TMoveProps::takeOffset(QLineEdit* box, float& offset) {
    // Only the user's own text: the dialog's "3'" does not read back in feet and inches.
    if (!box->isModified() || complaining_) return true;
    box->setModified(false);
    const std::string text = box->text().toStdString();
    if (!text.empty()) {
        try {
            offset = ParseLength(text, imperial_);
        } catch (const ConversionError& e) {
            complaining_ = true;
            QMessageBox::critical(this, QApplication::applicationName(), QString::fromStdString(e.what()));
            complaining_ = false;
            repaint();
            box->setFocus();
            box->selectAll();
            return false;
        }
    }
    repaint();
    return true;
}

void TMoveProps::step(float& offset, int direction) {
    // A number typed but not yet entered counts before the step.
    takeOffset(moveRightBox, moveX_);
    takeOffset(moveDownrangeBox, moveZ_);
    offset += direction * OffsetStep(imperial_);
    repaint();
}

void TMoveProps::repaint() {
    static const Range kNoRange;
    if (stage_)
        previewPicture->show(LayoutAssignPicture(range_ ? *range_ : kNoRange, *stage_, moveX_, moveZ_));
    moveRightBox->setText(QString::fromStdString(FormatLength(moveX_, imperial_)));
    moveDownrangeBox->setText(QString::fromStdString(FormatLength(moveZ_, imperial_)));
}

void TMoveProps::previewTyped() {
    static const Range kNoRange;
    if (!stage_) return;
    // What is typed so far, where it reads; a number on its way ("-", "1.") keeps the last offset.
    const auto typed = [this](const QLineEdit* box, float offset) {
        try {
            return box->text().trimmed().isEmpty() ? offset
                                                   : ParseLength(box->text().toStdString(), imperial_);
        } catch (const ConversionError&) {
            return offset;
        }
    };
    previewPicture->show(LayoutAssignPicture(range_ ? *range_ : kNoRange, *stage_,
                                             typed(moveRightBox, moveX_), typed(moveDownrangeBox, moveZ_)));
}

void TMoveProps::accept() {
    if (!takeOffset(moveRightBox, moveX_) || !takeOffset(moveDownrangeBox, moveZ_)) return;
    QDialog::accept();
}

bool RunMoveProps(QWidget* parent, MovePropsData& data) {
    return data.ForStage && RunModal<TMoveProps>(parent, data);
}

} // namespace mervanto
