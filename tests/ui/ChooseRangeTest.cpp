// "Choose Range": OK waits for a range to be picked, Cancel hands nothing back, OK hands back the
// three texts as edited.
#include "ui/ChooseRangeDialog.h"

#include "ModalHelper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace mervanto {
namespace {

// These tests drive the dialog through RunChooseRange, which blocks while the dialog is open. Each
// one therefore hands WhenModal a lambda first, and the lambda works the widgets and ends the
// dialog. The result then shows in the return value and in the RangeChoice passed in. Flags
// captured by reference carry button states out of the lambda, to be checked after the call.
TEST(ChooseRange, OkWaitsForARangeAndCancelHandsNothingBack) {
    RangeChoice choice{"", "", "", {"Bay 1", "Bay 2"}};
    bool okBeforePick = true, okAfterPick = false;
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TChooseRange*>(w);
        ASSERT_NE(d, nullptr);
        okBeforePick = d->okButton->isEnabled();
        // Picks by position in the list given above: index 1 is "Bay 2", the name expected back
        // after OK.
        d->rangeCombo->setCurrentIndex(1);
        okAfterPick = d->okButton->isEnabled();
        d->stageNameBox->setText("Typed");
        QTest::mouseClick(d->cancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(RunChooseRange(nullptr, choice));
    EXPECT_FALSE(okBeforePick);
    EXPECT_TRUE(okAfterPick);
    EXPECT_EQ(choice.StageName, "");
    EXPECT_EQ(choice.RangeName, "");

    // The second run reuses the same choice, still empty because Cancel wrote nothing to it.
    test::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TChooseRange*>(w);
        ASSERT_NE(d, nullptr);
        d->rangeCombo->setCurrentIndex(1);
        d->stageNameBox->setText("Box Drill");
        d->stageNumberBox->setText("4");
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    ASSERT_TRUE(RunChooseRange(nullptr, choice));
    EXPECT_EQ(choice.StageName, "Box Drill");
    EXPECT_EQ(choice.StageNumber, "4");
    EXPECT_EQ(choice.RangeName, "Bay 2");
}

TEST(ChooseRange, AStageWithARangeCanBeConfirmedAtOnce) {
    RangeChoice choice{"Stage A", "1", "Bay 1", {"Bay 1", "Bay 2"}};
    test::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TChooseRange*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->okButton->isEnabled());
        // The key goes to the text box, not the dialog, so Escape must work while a field is being
        // edited.
        QTest::keyClick(d->stageNameBox, Qt::Key_Escape);
    });
    EXPECT_FALSE(RunChooseRange(nullptr, choice)); // Escape is Cancel
    EXPECT_EQ(choice.StageName, "Stage A");
}

} // namespace
} // namespace mervanto
