// TAssignRange, the "Assign Range" dialog: picks a library range for a stage whose own range is not in
// the library, with the offsets to move its props by.
#pragma once

#include "persist/RangeAssignment.h"

#include <QDialog>
#include <QFrame>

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
    void show(const AssignPicture& picture);
    const AssignPicture& shown() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AssignPicture picture_;
};

// TAssignRange: the "Assign Range" dialog over an AssignRangeData.
class TAssignRange : public QDialog {
    Q_OBJECT
public:
    explicit TAssignRange(QWidget* parent = nullptr);

    // Shows the data's stage on its library, starting from data.Choice. The stage and the library
    // must outlive the showing.
    void load(const AssignRangeData& data);
    // The range and offsets as the controls hold them, into data.Choice.
    void store(AssignRangeData& data) const;
    const RangeAssignment& choice() const { return choice_; }

    TAssignPicture* outlinePicture; // the range's outline and the props' hull
    QLineEdit* moveRightBox;
    TSpinButton* moveRightSpin;
    QLineEdit* moveDownrangeBox;
    TSpinButton* moveDownrangeSpin;
    QComboBox* rangeCombo;
    TSpinButton* rangeSpin;
    QPushButton* useRangeButton;
    QPushButton* cancelButton;

private:
    void offsetTyped(QLineEdit* box, float& offset);
    void offsetLeft(QLineEdit* box);
    void stepOffset(float& offset, int direction);
    void chooseRange(int slot);
    // Redraws the area; the offset boxes are rewritten only when the change did not come from them.
    void repaint(bool rewriteOffsets);

    RangeAssignment choice_;
    const Stage* stage_ = nullptr;
    const RangeLibrary* ranges_ = nullptr;
    bool imperial_ = false;
    bool syncing_ = false;
    bool complaining_ = false;
};

// true on "Use Range" with the choice in data.Choice; false on Cancel, the close box, or a data
// without a stage or ranges to choose from.
bool RunAssignRange(QWidget* parent, AssignRangeData& data);

} // namespace mervanto
