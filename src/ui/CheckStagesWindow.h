// TCheckStages, "Check Stages": the findings of every stage against the rulebook's limits, as a
// tree by stage; a double click (or Enter) on a finding selects its prop on its stage.
#pragma once

#include "app/StageChecks.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace mervanto {

class TCheckStages : public QDialog {
    Q_OBJECT
public:
    explicit TCheckStages(QWidget* parent = nullptr);
    // Shows the data's findings; its Select must outlive the window.
    void load(CheckStagesData& data);

    QLabel* rulebookNote;
    QTreeWidget* findingsTree;

private:
    void activated(QTreeWidgetItem* item);

    CheckStagesData* data_ = nullptr;
};

// Shows the window modally until it is closed; always true.
bool RunCheckStages(QWidget* parent, CheckStagesData& data);

} // namespace mervanto
