// TCheckStages and the Options "Rules" tab as a user drives them: the findings by stage in the
// core's order, a double click handing its finding back, and the tab loading and storing the limits.
#include "ui/CheckStagesWindow.h"
#include "ui/RulesTab.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace mervanto {
namespace {

// Shows the check results in a real window and clicks through them, then loads and stores the rule
// limits in their Options tab. In the window, load turns the stages and findings into a two-level
// tree, and a double click on a child goes through the data's Select callback, which here collects
// what was handed back. The tab test needs no window on screen, as it sets the controls directly.
TEST(CheckStagesWindow, FindingsByStageAndADoubleClickSelectsTheFinding) {
    CheckStagesData data;
    data.StageNames = {"Box Drill", "", "Car Park"};
    data.Stages = {0, 2};
    // Both findings belong to slot 2, so Box Drill has none and gets a placeholder child. The -1
    // marks a finding about the stage as a whole, not one prop.
    data.Findings = {{2, -1, kRuleRounds, "The round count typed, 4, is below the 6 the targets need"},
                     {2, 5, kRuleUnseen, "P1 cannot be seen from any shooting box"}};
    std::vector<StageFinding> selected;
    data.Select = [&selected](const StageFinding& f) { selected.push_back(f); };
    TCheckStages window;
    window.load(data);
    window.show();
    // The clicks below depend on item positions, so the tree has to be on screen and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Check Stages");
    EXPECT_TRUE(window.rulebookNote->text().contains("IPSC Handgun Competition Rules"));
    QTreeWidget* tree = window.findingsTree;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* boxDrill = tree->topLevelItem(0);
    QTreeWidgetItem* carPark = tree->topLevelItem(1);
    EXPECT_EQ(boxDrill->text(0), "Box Drill");
    ASSERT_EQ(boxDrill->childCount(), 1);
    EXPECT_EQ(boxDrill->child(0)->text(0), "No findings");
    ASSERT_EQ(carPark->childCount(), 2);
    EXPECT_EQ(carPark->child(1)->text(0), "unseen: P1 cannot be seen from any shooting box");

    // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and not to
    // the tree itself.
    const auto doubleClick = [tree](QTreeWidgetItem* item) {
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    };
    // A child of a collapsed stage has no visible rectangle to click, hence the expansion before
    // each double click.
    tree->expandAll();
    doubleClick(carPark->child(1));
    tree->expandAll();
    doubleClick(boxDrill->child(0)); // a stage with nothing found: the switch to it
    // Two double clicks, each preceded by a single one, give two entries, so a single click must
    // not select.
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0], data.Findings[1]);
    EXPECT_EQ(selected[1].Stage, 0);
    EXPECT_EQ(selected[1].Prop, -1);
}

TEST(RulesTab, LoadsAndStoresTheLimits) {
    OptionsData data;
    data.Rules.MediumCourseRounds = 20;
    data.SteelDistance = "7.50";
    TRulesTab tab;
    tab.load(data);
    EXPECT_EQ(tab.shortCourseRounds->value(), 12);
    EXPECT_EQ(tab.mediumCourseRounds->value(), 20);
    EXPECT_EQ(tab.hitsFromOnePlace->value(), 9);
    EXPECT_EQ(tab.steelDistance->text(), "7.50");
    EXPECT_EQ(tab.longCourseRounds->minimum(), 1) << "no limit of zero can be set";
    tab.hitsFromOnePlace->setValue(8);
    tab.steelDistance->setText("9.00");
    // Starts from defaults and not from a copy of data, so the values checked below are the ones
    // store wrote.
    OptionsData stored;
    tab.store(stored);
    EXPECT_EQ(stored.Rules.HitsFromOnePlace, 8);
    EXPECT_EQ(stored.Rules.MediumCourseRounds, 20);
    EXPECT_EQ(stored.SteelDistance, "9.00");
}

} // namespace
} // namespace mervanto
