// The tree comes sorted from the core; the window keeps its order, so the off-range search and
// the user see the props in the same order.
#include "ui/FindPropsWindow.h"

#include "app/Startup.h"
#include "ui/DialogKit.h"
#include "ui/HelpKey.h"

#include <QHeaderView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mervanto {

namespace {

// Presents a tree of stages, props and position lines built elsewhere, and turns a chosen line
// back into a prop reference through two data roles stored on it. load() copies texts and
// references into tree items but keeps only a pointer to the data, whose Select and CheckOffRange
// callbacks do the actual work. Until load() has run, activating a line or pressing the check
// button does nothing.
constexpr int kStageRole = Qt::UserRole;
constexpr int kSlotRole = Qt::UserRole + 1;

// Builds the whole branch by recursion. Each child is owned by its parent item, so the tree frees
// everything once it holds the top one.
QTreeWidgetItem* MakeItem(const FindNode& node) {
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(node.Text)});
    item->setData(0, kStageRole, node.Prop.Stage);
    item->setData(0, kSlotRole, node.Prop.Slot);
    for (const FindNode& child : node.Children) item->addChild(MakeItem(child));
    return item;
}

// toInt() gives 0 for a role that was never set, so an item not built by MakeItem would pass for
// stage 0, slot 0, not for a line without a prop.
PropRef RefOf(const QTreeWidgetItem* item) {
    return {item->data(0, kStageRole).toInt(), item->data(0, kSlotRole).toInt()};
}

} // namespace

TFindProp::TFindProp(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("FindProp");
    setWindowTitle("Find or Select Props"); // as the menu names it
    resize(300, 420);

    auto* toolbar = new QToolBar(this);
    rangeCheckButton = new QToolButton(toolbar);
    rangeCheckButton->setObjectName("RangeCheck");
    rangeCheckButton->setText("Check for Off Range");
    rangeCheckButton->setToolTip("Find a prop that stands outside its stage's range");
    toolbar->addWidget(rangeCheckButton);

    stageTree = new QTreeWidget(this);
    stageTree->setObjectName("StageView");
    stageTree->setHeaderHidden(true);
    stageTree->setIndentation(19);
    stageTree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(stageTree, 1);

    connect(rangeCheckButton, &QToolButton::clicked, this, &TFindProp::checkOffRange);
    connect(stageTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { activated(item); });
    AddHelpKey(*this, kHelpFindProps);
}

void TFindProp::load(FindPropsData& data) {
    data_ = &data;
    // Deletes the items of an earlier load, so loading again replaces the tree instead of adding
    // to it.
    stageTree->clear();
    for (const FindNode& stage : data.Tree) stageTree->addTopLevelItem(MakeItem(stage));
    stageTree->setFocus();
}

void TFindProp::activated(QTreeWidgetItem* item) {
    if (!item || !data_ || !data_->Select) return;
    const PropRef ref = RefOf(item);
    if (ref.Stage < 0) return; // a stage line
    data_->Select(ref);
}

void TFindProp::checkOffRange() {
    if (!data_ || !data_->CheckOffRange) return;
    const std::optional<PropRef> found = data_->CheckOffRange();
    if (!found) return;
    // Props sit on the second level, so only the children of stage lines are compared. If the
    // reported prop is not in the tree, the current line stays as it is.
    for (int s = 0; s < stageTree->topLevelItemCount(); ++s) {
        QTreeWidgetItem* stage = stageTree->topLevelItem(s);
        for (int p = 0; p < stage->childCount(); ++p) {
            QTreeWidgetItem* prop = stage->child(p);
            if (RefOf(prop) != *found) continue;
            QTreeWidgetItem* line = prop->childCount() > 0 ? prop->child(0) : prop;
            // Making a line current does not activate it, so this step does not call Select.
            stageTree->setCurrentItem(line);
            stageTree->scrollToItem(line);
            return;
        }
    }
}

// exec() returns only when the dialog is closed, so the pointer kept by load() is not used after
// the caller's data is gone.
bool RunFindProps(QWidget* parent, FindPropsData& data) {
    TFindProp dialog(parent);
    dialog.load(data);
    CentreOnDesktop(dialog);
    dialog.exec();
    return true;
}

} // namespace mervanto
