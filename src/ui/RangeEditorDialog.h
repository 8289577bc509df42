// TRangeEdit, the "Range Editor" dialog: the library's ranges on a folded-out picture of a bay, each
// box where its dimension is drawn, with Add, Delete, Make Simple and a Save that writes the library.
#pragma once

#include "app/RangeEditor.h"

#include <QDialog>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace mervanto {

// The fixed picture: floor in perspective, walls folded out, blue dimension arrows and red leader
// lines to the boxes that lie on it.
class TRangePicture : public QWidget {
public:
    explicit TRangePicture(QWidget* parent = nullptr);
    // Where a box lies on the picture.
    static QRect boxPlace(RangeBox box);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// TRangeEdit: the "Range Editor" over a RangeEditorData.
class TRangeEdit : public QDialog {
    Q_OBJECT
public:
    explicit TRangeEdit(QWidget* parent = nullptr);

    // Takes the data to edit; every button works on this copy until store.
    void load(const RangeEditorData& data);
    void store(RangeEditorData& data) const;
    const RangeEditorData& data() const { return data_; }
    QLineEdit* box(RangeBox which) const { return boxes_[static_cast<int>(which)]; }

    TRangePicture* picture;
    QComboBox* rangeNameCombo;
    QToolButton* deleteRangeButton;
    QToolButton* addRangeButton;
    QLineEdit* simpleWidth;
    QLineEdit* simpleLength;
    QPushButton* makeSimpleButton;
    QCheckBox* leftDelicateCheck;
    QCheckBox* backDelicateCheck;
    QCheckBox* rightDelicateCheck;
    QCheckBox* showWallsCheck;
    QCheckBox* hasRoofCheck;
    QPushButton* cancelButton;
    QPushButton* saveButton;

private:
    // Every control from the current range, without running their handlers.
    void showRange();
    bool nameDone();
    // A box the user typed into, read into the current range; false after the error box.
    bool boxDone(int which);
    bool boxesDone();
    void addRange();
    void deleteRange();
    void makeSimple();
    void save();
    Prompter& messages();

    RangeEditorData data_;
    QLineEdit* boxes_[kRangeBoxes] = {};
    std::unique_ptr<Prompter> ownMessages_;
    bool complaining_ = false;
};

// true when a Save wrote the library and closed the dialog; false on Cancel. data holds the
// working copy as the dialog left it either way.
bool RunRangeEditor(QWidget* parent, RangeEditorData& data);

} // namespace mervanto
