// TAssignRange, the "Assign Range" dialog: picks a library range for a stage whose own range is not in
// the library, with the offsets to move its props by.
#pragma once

#include "model/Prompter.h"
#include "persist/RangeAssignment.h"

#include <QDialog>
#include <QFrame>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace mervanto {

struct Range;
class TSpinButton;

// The sunken drawing area: the chosen range's outline and the stage's props as the offsets place them.
class TAssignPicture : public QFrame {
public:
    explicit TAssignPicture(QWidget* parent = nullptr);
    void Show(const AssignPicture& picture);
    const AssignPicture& Shown() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AssignPicture picture_;
};

class TAssignRange : public QDialog {
    Q_OBJECT
public:
    explicit TAssignRange(QWidget* parent = nullptr);

    // Every showing starts at the first library range with both offsets 0. The stage and the library
    // must outlive the showing.
    void Open(const Stage& stage, const RangeLibrary& ranges, bool imperial);
    RangeAssignment Assignment() const { return {ChosenRange, XOffset, ZOffset}; }

    int ChosenRange = 0;
    float XOffset = 0; // cm across
    float ZOffset = 0; // cm downrange

    TAssignPicture* Bevel1;
    QLineEdit* XMove;
    TSpinButton* XSpinButton;
    QLineEdit* ZMove;
    TSpinButton* ZSpinButton;
    QComboBox* RangeChooseCombo;
    TSpinButton* CSpinButton1;
    QPushButton* BitBtn2; // "Use Range"
    QPushButton* BitBtn1; // Cancel

private:
    void OffsetTyped(QLineEdit* box, float& offset);
    void OffsetLeft(QLineEdit* box);
    void StepOffset(float& offset, int direction);
    void ChooseRange(int slot);
    // Redraws the area; the offset boxes are rewritten only when the change did not come from them.
    void Repaint(bool rewriteOffsets);

    const Stage* stage_ = nullptr;
    const RangeLibrary* ranges_ = nullptr;
    bool imperial_ = false;
    bool syncing_ = false;
    bool complaining_ = false;
};

// The choice on "Use Range", nullopt on Cancel or the close box.
std::optional<RangeAssignment> RunAssignRange(QWidget* parent, const Stage& stage,
                                              const RangeLibrary& ranges);
// The same with lengths shown and typed in feet and inches when imperial is set.
std::optional<RangeAssignment> RunAssignRange(QWidget* parent, const Stage& stage, const RangeLibrary& ranges,
                                              bool imperial);

} // namespace mervanto
