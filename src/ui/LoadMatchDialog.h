// TLoadMatch, the "Open Match" stage picker: the match file's stage names with a tick box each.
#pragma once

#include "persist/MatchFile.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QWidget;

namespace mervanto {

// TLoadMatch: the Open Match stage picker over a StagePickerList.
class TLoadMatch : public QDialog {
    Q_OBJECT
public:
    explicit TLoadMatch(QWidget* parent = nullptr);

    // Lists the names in file order, every box ticked whatever the flags say.
    void load(const StagePickerList& list);
    // Each box's state into the tick flag of the same index.
    void store(StagePickerList& list) const;
    void tickAllClick();
    void tickNoneClick();

    QListWidget* stageList; // a tick box per stage name
    QPushButton* tickAllButton;
    QPushButton* tickNoneButton;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void setAllTicks(bool ticked);
};

// true on OK with the boxes' states in list.Ticked, false on Cancel.
bool RunLoadMatch(QWidget* parent, StagePickerList& list);

} // namespace mervanto
