// The findings keep the core's order (stages in slot order, rules in their fixed order), so the
// window and mervanto-tool check list them alike.
#include "ui/CheckStagesWindow.h"

#include "app/Startup.h"
#include "ui/DialogKit.h"
#include "ui/HelpKey.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mervanto {

namespace {

// Each item refers to its finding by index; stage lines to none.
constexpr int kFindingRole = Qt::UserRole;
constexpr int kStageRole = Qt::UserRole + 1;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TCheckStages::TCheckStages(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("CheckStages");
    setWindowTitle("Check Stages");
    resize(680, 420); // a steel finding names its distance, the box and where it stands

    rulebookNote = new QLabel(this);
    rulebookNote->setObjectName("RulebookNote");
    rulebookNote->setWordWrap(true);

    findingsTree = new QTreeWidget(this);
    findingsTree->setObjectName("FindingsView");
    findingsTree->setHeaderHidden(true);
    findingsTree->setIndentation(19);
    findingsTree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rulebookNote);
    layout->addWidget(findingsTree, 1);

    connect(findingsTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { activated(item); });
    AddHelpKey(*this, kHelpCheckStages);
}

void TCheckStages::load(CheckStagesData& data) {
    data_ = &data;
    rulebookNote->setText(Q(data.Note));
    findingsTree->clear();
    for (const int s : data.Stages) {
        auto* stage = new QTreeWidgetItem(QStringList{Q(data.StageNames[std::size_t(s)])});
        stage->setData(0, kFindingRole, -1);
        stage->setData(0, kStageRole, s);
        for (std::size_t i = 0; i < data.Findings.size(); ++i) {
            const StageFinding& f = data.Findings[i];
            if (f.Stage != s) continue;
            auto* line = new QTreeWidgetItem(QStringList{Q(f.Rule + ": " + f.Text)});
            line->setToolTip(0, Q(f.Text)); // long texts are cut at the window's edge
            line->setData(0, kFindingRole, int(i));
            line->setData(0, kStageRole, s);
            stage->addChild(line);
        }
        if (stage->childCount() == 0) {
            auto* none = new QTreeWidgetItem(QStringList{"No findings"});
            none->setData(0, kFindingRole, -1);
            none->setData(0, kStageRole, s);
            stage->addChild(none);
        }
        findingsTree->addTopLevelItem(stage);
        stage->setExpanded(true);
    }
    findingsTree->setFocus();
}

void TCheckStages::activated(QTreeWidgetItem* item) {
    if (!item || !data_ || !data_->Select) return;
    const int index = item->data(0, kFindingRole).toInt();
    // A stage's own line switches to the stage, as a finding of the whole stage does.
    if (index < 0 || std::size_t(index) >= data_->Findings.size())
        data_->Select({item->data(0, kStageRole).toInt(), -1, "", ""});
    else
        data_->Select(data_->Findings[std::size_t(index)]);
}

bool RunCheckStages(QWidget* parent, CheckStagesData& data) {
    TCheckStages dialog(parent);
    dialog.load(data);
    CentreOnDesktop(dialog);
    dialog.exec();
    return true;
}

} // namespace mervanto
