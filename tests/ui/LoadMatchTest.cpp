// The Open Match picker: every name ticked on opening, the ticks handed back on OK, nothing on
// Cancel, and the Tick All / Tick None buttons.
#include "ui/LoadMatchDialog.h"

#include "ModalHelper.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace mervanto {
namespace {

// A StagePickerList holds names and tick flags in parallel slots, and the tests follow it into the
// dialog and back. Picker fills the names and States reads the boxes in row order, so row i stands
// for slot i. Two tests run the whole dialog through RunLoadMatch with a WhenModal lambda as the
// user. The last one calls load and store on a TLoadMatch directly, with no modal loop, to reach
// the buttons and odd counts.
StagePickerList Picker(std::initializer_list<const char*> names) {
    StagePickerList list;
    for (const char* n : names) list.Names[list.Count++] = n;
    return list; // Ticked all 0, as a previous open may leave them
}

std::vector<Qt::CheckState> States(const TLoadMatch& d) {
    std::vector<Qt::CheckState> s;
    for (int i = 0; i < d.stageList->count(); ++i) s.push_back(d.stageList->item(i)->checkState());
    return s;
}

TEST(LoadMatch, OpensAllTickedAndHandsBackTheBoxesOnOk) {
    // The repeated "Bay 1" matters: flags have to go back by row, since a name does not identify a
    // stage.
    StagePickerList list = Picker({"Bay 1", "Speed Plates", "Bay 1"});
    std::vector<QString> shown;
    std::vector<Qt::CheckState> onOpening;
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TLoadMatch*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Open Match");
        onOpening = States(*d);
        for (int i = 0; i < d->stageList->count(); ++i) shown.push_back(d->stageList->item(i)->text());
        d->stageList->item(1)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    ASSERT_TRUE(RunLoadMatch(nullptr, list));
    EXPECT_EQ(shown, (std::vector<QString>{"Bay 1", "Speed Plates", "Bay 1"}));
    EXPECT_EQ(onOpening, std::vector<Qt::CheckState>(3, Qt::Checked));
    EXPECT_EQ(list.Ticked[0], 1);
    EXPECT_EQ(list.Ticked[1], 0);
    EXPECT_EQ(list.Ticked[2], 1);
    // The slot after the last name stays 0: ticks go only to slots that hold a name.
    EXPECT_EQ(list.Ticked[3], 0);
}

TEST(LoadMatch, CancelReturnsFalseAndLeavesTheFlags) {
    StagePickerList list = Picker({"A", "B"});
    list.Ticked = {};
    // The flags 0, 1 match neither the opening state, all ticked, nor the state after Tick None.
    // Writing back either one would therefore show in the checks below.
    list.Ticked[1] = 1;
    test::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TLoadMatch*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->tickNoneButton, Qt::LeftButton); // Tick None first: Cancel must not store it
        QTest::mouseClick(d->cancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(RunLoadMatch(nullptr, list));
    EXPECT_EQ(list.Ticked[0], 0);
    EXPECT_EQ(list.Ticked[1], 1);

    // Escape is Cancel too.
    test::WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(RunLoadMatch(nullptr, list));
}

TEST(LoadMatch, TickButtonsAndTheListBounds) {
    TLoadMatch d;
    d.load(Picker({"A", "B", "C"}));
    QTest::mouseClick(d.tickNoneButton, Qt::LeftButton);
    EXPECT_EQ(States(d), std::vector<Qt::CheckState>(3, Qt::Unchecked));
    QTest::mouseClick(d.tickAllButton, Qt::LeftButton);
    EXPECT_EQ(States(d), std::vector<Qt::CheckState>(3, Qt::Checked));
    EXPECT_EQ(d.tickAllButton->text(), "&Tick All");
    EXPECT_EQ(d.tickNoneButton->text(), "&Tick None");

    StagePickerList wild;
    // Count is taken out of range on purpose. The list must stop at kStageSlots rows when it is
    // too high and show none when it is negative.
    wild.Count = 40;
    d.load(wild);
    EXPECT_EQ(d.stageList->count(), kStageSlots);
    // Count is still 40 here, so storing has to keep within the slots as well. No value is
    // checked, only that the call gets through.
    d.store(wild);
    wild.Count = -3;
    d.load(wild);
    EXPECT_EQ(d.stageList->count(), 0);
}

} // namespace
} // namespace mervanto
