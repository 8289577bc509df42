// The "Assign Range" dialog: every opening starts from its data, the offset and range spin buttons,
// typed offsets with their error box, and what "Use Range" and Cancel hand back.
#include "ui/AssignRangeDialog.h"
#include "ui/DialogKit.h"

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

// Drives the dialog with simulated clicks and keys, then compares its choice, its box texts and
// the pixel positions in its picture. SetUp builds three ranges and four props for each test, and
// Data hands the dialog pointers to them; they are declared before the dialog, so they outlive it.
// The first four tests load the fixture's own dialog, while the last lets RunAssignRange open one
// modally. Where a modal window is expected, a WhenModal callback is armed first, because the call
// that opens the window returns only after it closes.
struct AssignRangeDialog : ::testing::Test {
    DecimalSeparatorScope dot{'.'};
    RangeLibrary ranges;
    Stage stage;
    TAssignRange dialog;

    void SetUp() override {
        // Two ranges share the name "Bay 1" on purpose, so that picking by name can be told from
        // picking by index.
        for (const char* name : {"Bay 1", "Long Bay", "Bay 1"}) {
            Range& r = ranges.Main[ranges.RangeCount];
            r.InUse = 1;
            r.Name = name;
            r.FrontWidth = r.BackWidth = 1000;
            // RangeCount is also the index being filled, so only the second range, "Long Bay", is
            // 4000 deep; the others are 2000.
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
    // The choice starts empty on each call, so nothing from an earlier opening comes in through
    // the data.
    AssignRangeData Data(bool imperial) { return {&stage, &ranges, imperial, {}}; }
    // Clicks the actual button, found by its object name, so the spin button's own signal path is
    // tested too.
    void Up(TSpinButton* s) { QTest::mouseClick(s->findChild<QToolButton*>("Up"), Qt::LeftButton); }
    void Down(TSpinButton* s) { QTest::mouseClick(s->findChild<QToolButton*>("Down"), Qt::LeftButton); }
    int HullLeft() const { return dialog.outlinePicture->shown().Hull.Points[0].X; }
};

TEST_F(AssignRangeDialog, EveryOpeningStartsAtTheFirstRangeWithNoOffsets) {
    dialog.load(Data(false));
    EXPECT_EQ(dialog.windowTitle(), "Assign Range");
    EXPECT_EQ(dialog.rangeCombo->count(), 3);
    EXPECT_EQ(dialog.rangeCombo->currentText(), "Bay 1");
    EXPECT_EQ(dialog.moveRightBox->text(), "0.00");
    EXPECT_EQ(dialog.moveDownrangeBox->text(), "0.00");
    EXPECT_TRUE(dialog.outlinePicture->shown().Drawn);
    EXPECT_EQ(dialog.outlinePicture->shown().Hull.Count, 4);

    Up(dialog.moveRightSpin);
    Up(dialog.rangeSpin);
    // Both spins were moved before this, so the second load below has a changed range and offset
    // to reset.
    AssignRangeData stored = Data(false);
    dialog.store(stored);
    EXPECT_EQ(stored.Choice.ChosenRange, 1);
    dialog.load(Data(false));
    EXPECT_EQ(dialog.choice().ChosenRange, 0);
    EXPECT_EQ(dialog.choice().MoveX, 0);
    EXPECT_EQ(dialog.moveRightBox->text(), "0.00");
    EXPECT_EQ(dialog.rangeCombo->currentIndex(), 0);
}

TEST_F(AssignRangeDialog, OffsetSpinsStepAMetreOrAYardAndMoveTheHull) {
    dialog.load(Data(false));
    const int left = HullLeft();
    Up(dialog.moveRightSpin);
    EXPECT_FLOAT_EQ(dialog.choice().MoveX, 100);
    EXPECT_EQ(dialog.moveRightBox->text(), "1.00");
    // 2000 cm on 240 pixels is 0.12 pixels per cm, so a step of 100 cm moves the hull 12 pixels.
    EXPECT_EQ(HullLeft(), left + 12); // 2000 cm over 240 pixels
    Down(dialog.moveDownrangeSpin);
    Down(dialog.moveDownrangeSpin);
    EXPECT_FLOAT_EQ(dialog.choice().MoveZ, -200);
    EXPECT_EQ(dialog.moveDownrangeBox->text(), "-2.00");

    dialog.load(Data(true));
    Up(dialog.moveRightSpin);
    // One yard is 91.44 cm; the choice stays in centimetres while the box shows feet.
    EXPECT_FLOAT_EQ(dialog.choice().MoveX, 91.44f);
    EXPECT_EQ(dialog.moveRightBox->text(), "3'");
    // "3'" does not read back in feet and inches; leaving the box must not complain about the
    // dialog's own text.
    QString complaint;
    const auto watcher = test::WhenModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) complaint = box->text();
        w->close();
    });
    QTest::keyClick(dialog.moveRightBox, Qt::Key_Return);
    // Gives a late message box time to appear before the watcher is dropped.
    QTest::qWait(50);
    // No box is expected, so the watcher is normally still waiting. Left alive, it could act on a
    // window of a later test and write to complaint after that is gone.
    if (watcher) watcher->deleteLater();
    EXPECT_EQ(complaint, "");
    EXPECT_EQ(dialog.moveRightSpin->toolTip(), "Click to move Right or Left");
    EXPECT_EQ(dialog.moveDownrangeSpin->toolTip(), "Click to move Up or Down range");
}

TEST_F(AssignRangeDialog, RangeSpinAndComboStayInTheLibrary) {
    dialog.load(Data(false));
    // Already at the first range, so the step down must neither wrap to the last nor go below 0.
    Down(dialog.rangeSpin);
    EXPECT_EQ(dialog.choice().ChosenRange, 0);
    Up(dialog.rangeSpin);
    EXPECT_EQ(dialog.choice().ChosenRange, 1);
    EXPECT_EQ(dialog.rangeCombo->currentText(), "Long Bay");
    // The longer range draws at a smaller scale: its back edge is still 6 pixels from the top.
    EXPECT_EQ(dialog.outlinePicture->shown().Outline[1].Y, 6);
    // The first click reaches index 2, the last range; the second must leave it there.
    Up(dialog.rangeSpin);
    Up(dialog.rangeSpin);
    EXPECT_EQ(dialog.choice().ChosenRange, 2);

    // Picking a name that two ranges share takes the last of them.
    dialog.rangeCombo->setCurrentIndex(1);
    // "Long Bay" occurs once, so the picked index stands.
    EXPECT_EQ(dialog.choice().ChosenRange, 1);
    dialog.rangeCombo->setCurrentIndex(0);
    EXPECT_EQ(dialog.choice().ChosenRange, 2);
    // The combo moves on to entry 2 as well, so the entry shown and the range chosen agree.
    EXPECT_EQ(dialog.rangeCombo->currentIndex(), 2);
}

TEST_F(AssignRangeDialog, TypedOffsetsFollowAtOnceAndABadOneComplainsOnLeaving) {
    dialog.load(Data(false));
    dialog.moveRightBox->clear();
    QTest::keyClicks(dialog.moveRightBox, "2.5");
    // The offset follows each key, before the box is left: 2.5 m is 250 cm.
    EXPECT_FLOAT_EQ(dialog.choice().MoveX, 250);
    EXPECT_EQ(dialog.moveRightBox->text(), "2.5"); // not reformatted under the typing
    // The unmoved hull starts at pixel 30, and 250 cm at 0.12 pixels per cm adds another 30.
    EXPECT_EQ(HullLeft(), 30 + 30);

    dialog.moveRightBox->clear();
    QTest::keyClicks(dialog.moveRightBox, "-"); // half typed: no box yet, offset kept
    EXPECT_FLOAT_EQ(dialog.choice().MoveX, 250);
    QString complaint;
    test::WhenModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) complaint = box->text();
        w->close();
    });
    // Joins the "-" already in the box, which makes the "-x" quoted in the message.
    QTest::keyClicks(dialog.moveRightBox, "x");
    QTest::keyClick(dialog.moveRightBox, Qt::Key_Return);
    EXPECT_EQ(complaint, "'-x' is not a valid floating point value");
    EXPECT_FLOAT_EQ(dialog.choice().MoveX, 250);
    // The refused text gives way to the last good offset, now in the two-decimal form that typing
    // had left alone.
    EXPECT_EQ(dialog.moveRightBox->text(), "2.50");

    // Return finishes the number; it does not take the range.
    dialog.show();
    QTest::keyClick(dialog.moveRightBox, Qt::Key_Return);
    // This check needs the show() above, as a dialog that was never shown is not visible in any
    // case.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(AssignRangeDialog, UseRangeHandsBackTheChoiceCancelNothing) {
    // Works on the dialog that RunAssignRange creates, not on the fixture's own, hence the cast
    // from the widget handed in.
    test::WhenModal([this](QWidget* w) {
        auto* d = qobject_cast<TAssignRange*>(w);
        // A failed ASSERT_NE leaves only this callback, not the test around it.
        ASSERT_NE(d, nullptr);
        Up(d->rangeSpin);
        Up(d->moveRightSpin);
        Down(d->moveDownrangeSpin);
        QTest::mouseClick(d->useRangeButton, Qt::LeftButton);
    });
    AssignRangeData data = Data(false);
    ASSERT_TRUE(RunAssignRange(nullptr, data));
    EXPECT_EQ(data.Choice.ChosenRange, 1);
    EXPECT_FLOAT_EQ(data.Choice.MoveX, 100);
    EXPECT_FLOAT_EQ(data.Choice.MoveZ, -100);
    EXPECT_FLOAT_EQ(stage.Props[0].X, 200); // the dialog only chooses

    test::WhenModal([this](QWidget* w) {
        auto* d = qobject_cast<TAssignRange*>(w);
        ASSERT_NE(d, nullptr);
        Up(d->moveRightSpin);
        QTest::mouseClick(d->cancelButton, Qt::LeftButton);
    });
    // Fresh data clears the offset of 100 taken above; without it, the check for 0 after Cancel
    // would see the old choice.
    data = Data(true);
    EXPECT_FALSE(RunAssignRange(nullptr, data));
    EXPECT_EQ(data.Choice.MoveX, 0); // Cancel stores nothing

    test::WhenModal([](QWidget* w) { w->close(); }); // the close box
    data = Data(false);
    EXPECT_FALSE(RunAssignRange(nullptr, data));

    // No WhenModal is armed here: with an empty library the call must return false without opening
    // a window, which nothing would close.
    const RangeLibrary none;
    data.Ranges = &none;
    EXPECT_FALSE(RunAssignRange(nullptr, data)); // nothing to choose from
}

} // namespace
} // namespace mervanto
