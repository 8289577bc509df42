// The "Assign Range" dialog: a fresh start at every opening, the offset and range spin buttons,
// typed offsets with their error box, and what "Use Range" and Cancel hand back.
#include "ui/SpinButton.h"
#include "ui/AssignRangeDialog.h"

#include "ModalHelper.h"
#include "model/Model.h"
#include "model/Units.h"
#include "persist/RangeLibrary.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace mervanto {
namespace {

struct AssignRangeDialog : ::testing::Test {
    DecimalSeparatorScope dot{'.'};
    RangeLibrary ranges;
    Stage stage;
    TAssignRange dialog;

    void SetUp() override {
        for (const char* name : {"Bay 1", "Long Bay", "Bay 1"}) {
            Range& r = ranges.Main[ranges.RangeCount];
            r.InUse = 1;
            r.Name = name;
            r.FrontWidth = r.BackWidth = 1000;
            r.BackLeftY = r.BackRightY = ranges.RangeCount == 1 ? 4000 : 2000;
            ++ranges.RangeCount;
        }
        stage.InUse = 1;
        const float spots[][2] = {{200, 100}, {800, 100}, {800, 1500}, {200, 1500}};
        for (int i = 0; i < 4; ++i) {
            Prop& p = stage.Props[i];
            p.InUse = 1;
            p.X = spots[i][0];
            p.Z = spots[i][1];
        }
        stage.PropCount = 4;
    }
    void Up(TSpinButton* s) { QTest::mouseClick(s->findChild<QToolButton*>("Up"), Qt::LeftButton); }
    void Down(TSpinButton* s) { QTest::mouseClick(s->findChild<QToolButton*>("Down"), Qt::LeftButton); }
    int HullLeft() const { return dialog.Bevel1->Shown().Hull.Points[0].X; }
};

TEST_F(AssignRangeDialog, EveryOpeningStartsAtTheFirstRangeWithNoOffsets) {
    dialog.Open(stage, ranges, false);
    EXPECT_EQ(dialog.windowTitle(), "Assign Range");
    EXPECT_EQ(dialog.RangeChooseCombo->count(), 3);
    EXPECT_EQ(dialog.RangeChooseCombo->currentText(), "Bay 1");
    EXPECT_EQ(dialog.XMove->text(), "0.00");
    EXPECT_EQ(dialog.ZMove->text(), "0.00");
    EXPECT_TRUE(dialog.Bevel1->Shown().Drawn);
    EXPECT_EQ(dialog.Bevel1->Shown().Hull.Count, 4);

    Up(dialog.XSpinButton);
    Up(dialog.CSpinButton1);
    dialog.Open(stage, ranges, false);
    EXPECT_EQ(dialog.ChosenRange, 0);
    EXPECT_EQ(dialog.XOffset, 0);
    EXPECT_EQ(dialog.XMove->text(), "0.00");
    EXPECT_EQ(dialog.RangeChooseCombo->currentIndex(), 0);
}

TEST_F(AssignRangeDialog, OffsetSpinsStepAMetreOrAYardAndMoveTheHull) {
    dialog.Open(stage, ranges, false);
    const int left = HullLeft();
    Up(dialog.XSpinButton);
    EXPECT_FLOAT_EQ(dialog.XOffset, 100);
    EXPECT_EQ(dialog.XMove->text(), "1.00");
    EXPECT_EQ(HullLeft(), left + 12); // 2000 cm over 240 pixels
    Down(dialog.ZSpinButton);
    Down(dialog.ZSpinButton);
    EXPECT_FLOAT_EQ(dialog.ZOffset, -200);
    EXPECT_EQ(dialog.ZMove->text(), "-2.00");

    dialog.Open(stage, ranges, true);
    Up(dialog.XSpinButton);
    EXPECT_FLOAT_EQ(dialog.XOffset, 91.44f);
    EXPECT_EQ(dialog.XMove->text(), "3'");
    // "3'" does not read back in feet and inches; leaving the box must not complain about the
    // dialog's own text.
    QString complaint;
    const auto watcher = test::WhenModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) complaint = box->text();
        w->close();
    });
    QTest::keyClick(dialog.XMove, Qt::Key_Return);
    QTest::qWait(50);
    if (watcher) watcher->deleteLater();
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(dialog.XSpinButton->toolTip(), "Click to move Right or Left");
    EXPECT_EQ(dialog.ZSpinButton->toolTip(), "Click to move Up or Down range");
}

TEST_F(AssignRangeDialog, RangeSpinAndComboStayInTheLibrary) {
    dialog.Open(stage, ranges, false);
    Down(dialog.CSpinButton1);
    EXPECT_EQ(dialog.ChosenRange, 0);
    Up(dialog.CSpinButton1);
    EXPECT_EQ(dialog.ChosenRange, 1);
    EXPECT_EQ(dialog.RangeChooseCombo->currentText(), "Long Bay");
    // The longer range draws at a smaller scale: its back edge is still 6 pixels from the top.
    EXPECT_EQ(dialog.Bevel1->Shown().Outline[1].Y, 6);
    Up(dialog.CSpinButton1);
    Up(dialog.CSpinButton1);
    EXPECT_EQ(dialog.ChosenRange, 2);

    // Picking a name that two ranges share takes the last of them.
    dialog.RangeChooseCombo->setCurrentIndex(1);
    EXPECT_EQ(dialog.ChosenRange, 1);
    dialog.RangeChooseCombo->setCurrentIndex(0);
    EXPECT_EQ(dialog.ChosenRange, 2);
    EXPECT_EQ(dialog.RangeChooseCombo->currentIndex(), 2);
}

TEST_F(AssignRangeDialog, TypedOffsetsFollowAtOnceAndABadOneComplainsOnLeaving) {
    dialog.Open(stage, ranges, false);
    dialog.XMove->clear();
    QTest::keyClicks(dialog.XMove, "2.5");
    EXPECT_FLOAT_EQ(dialog.XOffset, 250);
    EXPECT_EQ(dialog.XMove->text(), "2.5"); // not reformatted under the typing
    EXPECT_EQ(HullLeft(), 30 + 30);

    dialog.XMove->clear();
    QTest::keyClicks(dialog.XMove, "-"); // half typed: no box yet, offset kept
    EXPECT_FLOAT_EQ(dialog.XOffset, 250);
    QString complaint;
    test::WhenModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) complaint = box->text();
        w->close();
    });
    QTest::keyClicks(dialog.XMove, "x");
    QTest::keyClick(dialog.XMove, Qt::Key_Return);
    EXPECT_EQ(complaint, "'-x' is not a valid floating point value");
    EXPECT_FLOAT_EQ(dialog.XOffset, 250);
    EXPECT_EQ(dialog.XMove->text(), "2.50");

    // Return finishes the number; it does not take the range.
    dialog.show();
    QTest::keyClick(dialog.XMove, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(AssignRangeDialog, UseRangeHandsBackTheChoiceCancelNothing) {
    test::WhenModal([this](QWidget* w) {
        auto* d = qobject_cast<TAssignRange*>(w);
        ASSERT_NE(d, nullptr);
        Up(d->CSpinButton1);
        Up(d->XSpinButton);
        Down(d->ZSpinButton);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
    });
    const auto chosen = RunAssignRange(nullptr, stage, ranges);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->ChosenRange, 1);
    EXPECT_FLOAT_EQ(chosen->MoveX, 100);
    EXPECT_FLOAT_EQ(chosen->MoveZ, -100);
    EXPECT_FLOAT_EQ(stage.Props[0].X, 200); // the dialog only chooses

    test::WhenModal([this](QWidget* w) {
        auto* d = qobject_cast<TAssignRange*>(w);
        ASSERT_NE(d, nullptr);
        Up(d->XSpinButton);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    });
    EXPECT_FALSE(RunAssignRange(nullptr, stage, ranges, true).has_value());

    test::WhenModal([](QWidget* w) { w->close(); }); // the close box
    EXPECT_FALSE(RunAssignRange(nullptr, stage, ranges).has_value());

    EXPECT_FALSE(RunAssignRange(nullptr, stage, RangeLibrary{}).has_value()); // nothing to choose from
}

} // namespace
} // namespace mervanto
