// TMoveProps, "Move Props": one offset across and downrange for every prop of the current stage,
// with the range's outline and the props' outline after the move in a small picture.
#pragma once

#include "app/MoveProps.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace mervanto {

class TAssignPicture;
class TSpinButton;

// TMoveProps: the "Move Props" dialog over a MovePropsData.
class TMoveProps : public QDialog {
    Q_OBJECT
public:
    explicit TMoveProps(QWidget* parent = nullptr);
    // Shows the data's stage on its range, starting from the data's offsets. The stage and the
    // range must outlive the showing.
    void load(const MovePropsData& data);
    // The offsets as the boxes hold them, into data.
    void store(MovePropsData& data) const;
    float moveX() const { return moveX_; }
    float moveZ() const { return moveZ_; }

    TAssignPicture* previewPicture; // Bevel1
    QLineEdit* moveRightBox;        // XMove
    TSpinButton* moveRightSpin;     // XSpinButton
    QLineEdit* moveDownrangeBox;    // ZMove
    TSpinButton* moveDownrangeSpin; // ZSpinButton
    QPushButton* okButton;          // BitBtn2
    QPushButton* cancelButton;      // BitBtn1

public slots:
    void accept() override;

private:
    // Parses a box the user changed; false, after the error box, when its text is no length.
    bool takeOffset(QLineEdit* box, float& offset);
    void step(float& offset, int direction);
    void previewTyped();
    void repaint();

    const Stage* stage_ = nullptr;
    const Range* range_ = nullptr;
    bool imperial_ = false;
    float moveX_ = 0;
    float moveZ_ = 0;
    bool complaining_ = false;
};

// true on OK with the offsets in data; false on Cancel or Escape.
bool RunMoveProps(QWidget* parent, MovePropsData& data);

} // namespace mervanto
