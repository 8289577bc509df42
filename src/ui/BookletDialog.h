// TRtfWrite ("Profile booklet") and TRtfPlanWrite ("Construction Booklet"): the stage check list,
// "&Make" that writes the booklet while the dialog stays open, and its progress bar.
#pragma once

#include "reports/ReportCommands.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace mervanto {

// The window both booklet dialogs share; the kind in the data gives its texts.
class TBookletWindow : public QDialog {
    Q_OBJECT
public:
    // The check list as the data holds it; Make runs data.Make with the ticks of that moment.
    void load(BookletDialogData& data);
    // Each line's tick into the list entry of the same index, and the camera chosen.
    void store(BookletStageList& list) const;
    void makeClick();

    QLabel* stagesLabel;
    QListWidget* stageList; // CheckListBox1
    QPushButton* makeButton;
    QPushButton* cancelButton;
    QProgressBar* progressBar;
    // Profile booklet only: each stage page also gives its minimum rounds and the stage checks'
    // findings. Off on each showing, so the booklet is the plain one unless asked.
    QCheckBox* checkSummaryBox = nullptr;
    QComboBox* cameraBox;   // the 3D pictures: the overview (first) or the stage's saved camera
    QCheckBox* fallbackBox; // "Also write pictures for older word processors (larger files)"

protected:
    TBookletWindow(BookletKind kind, QWidget* parent);

private:
    BookletDialogData* data_ = nullptr;
};

// TRtfWrite: the profile booklet dialog.
class TRtfWrite : public TBookletWindow {
    Q_OBJECT
public:
    explicit TRtfWrite(QWidget* parent = nullptr) : TBookletWindow(BookletKind::Profile, parent) {}
};

// TRtfPlanWrite: the construction booklet dialog.
class TRtfPlanWrite : public TBookletWindow {
    Q_OBJECT
public:
    explicit TRtfPlanWrite(QWidget* parent = nullptr) : TBookletWindow(BookletKind::Construction, parent) {}
};

// Shows the dialog of data.Kind modally until it is closed; false, as closing is its Cancel.
bool RunBooklet(QWidget* parent, BookletDialogData& data);

} // namespace mervanto
