// TFindProp, "FindProp": every stage with its props and their positions as a tree; a double click
// (or Enter) on a prop selects it, "Check for Off Range" finds a prop off its stage's range.
#pragma once

#include "app/PropFinder.h"

#include <QDialog>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mervanto {

// TFindProp: the "FindProp" window over a FindPropsData, open until closed.
class TFindProp : public QDialog {
    Q_OBJECT
public:
    explicit TFindProp(QWidget* parent = nullptr);
    // Shows data.Tree; the data's callbacks must outlive the window.
    void load(FindPropsData& data);
    // Runs the data's check and selects the first position line of the prop it finds.
    void checkOffRange();

    QTreeWidget* stageTree;
    QToolButton* rangeCheckButton;

private:
    void activated(QTreeWidgetItem* item);

    FindPropsData* data_ = nullptr;
};

// Shows the window modally until it is closed; always true.
bool RunFindProps(QWidget* parent, FindPropsData& data);

} // namespace mervanto
