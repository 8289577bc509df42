// TReOrderStage, "Re-Order Stages": the stages in use as a list that Promote and Demote reorder;
// OK hands the order back for the stages to move to.
#pragma once

#include "app/MatchCommands.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace mervanto {

// TReOrderStage: the "Re-Order Stages" dialog over a ReorderStagesData.
class TReOrderStage : public QDialog {
    Q_OBJECT
public:
    explicit TReOrderStage(QWidget* parent = nullptr);
    void load(const ReorderStagesData& data);
    // The order as the list shows it.
    void store(ReorderStagesData& data) const;

    QListWidget* stageList;
    QPushButton* promoteButton;
    QPushButton* demoteButton;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void move(bool up);
    void showOrder(int selectedRow);

    std::vector<ReorderEntry> order_;
};

// true on OK with the new order in data; false on Cancel or Escape.
bool RunReorderStages(QWidget* parent, ReorderStagesData& data);

} // namespace mervanto
