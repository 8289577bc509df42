// The "Range Editor" window over its data: every box on the picture and none over another, the
// dialog's own fill never read back, typed boxes and names taken when the user is done, and a Save
// that fails keeping the dialog open at the box to correct.
#include "ui/RangeEditorDialog.h"

#include "ModalHelper.h"
#include "model/Units.h"
#include "support/FakePrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <optional>

#include <gtest/gtest.h>

namespace mervanto {
namespace {

// Drives the range editor with two ranges that SetUp puts in the working list. Most tests load the
// fixture's own dialog, which is never shown, send it keys and clicks, and then compare
// dialog.data() with the text in the boxes. The save test instead runs RunRangeEditor on a copy of
// the data and acts from inside its modal loop. Complaints are collected in prompter.messages, so
// an empty list is how a test shows that nothing was refused.
struct RangeEditorWindow : ::testing::Test {
    // Declared first, so it is in place before dialog is built and goes away after it.
    DecimalSeparatorScope dot{'.'};
    test::FakePrompter prompter;
    RangeEditorData data;
    TRangeEdit dialog;

    void SetUp() override {
        for (const char* name : {"Bay 1", "Bay 2"}) {
            // TakenOver serves as both next index and count: after the loop slots 0 and 1 are
            // filled and it stands at 2.
            Range& r = data.Working[data.TakenOver++];
            r.InUse = 1;
            r.Name = name;
            // Lengths are whole hundredths of the metric figure shown: 1000 appears as 10.00. With
            // three right angles this makes a plain rectangle, 1000 wide and 2000 deep.
            r.FrontWidth = r.BackWidth = 1000;
            r.BackLeftY = r.BackRightY = r.Length = 2000;
            r.LeftAngle = r.BackAngle = r.RightAngle = 90;
        }
        // Set on the second range alone, so the tick box tells which range is on show.
        data.Working[1].LeftDelicate = 1;
        data.Messages = &prompter;
    }
    QString Text(RangeBox b) { return dialog.box(b)->text(); }
    // Selecting all first makes the keys replace the old text; Return then ends the edit, which is
    // when the dialog reads the box.
    void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(RangeEditorWindow, EveryBoxLiesOnThePictureClearOfTheOthers) {
    dialog.load(data);
    EXPECT_EQ(dialog.windowTitle(), "Range Editor");
    EXPECT_EQ(dialog.size(), QSize(585, 392));
    EXPECT_EQ(dialog.picture->size(), QSize(500, 350));
    QList<QWidget*> onPicture;
    // Walks the enum by number, so RangeBox values must run from 0 to kRangeBoxes - 1 without a
    // gap.
    for (int b = 0; b < kRangeBoxes; ++b) onPicture << dialog.box(static_cast<RangeBox>(b));
    onPicture << dialog.leftDelicateCheck << dialog.backDelicateCheck << dialog.rightDelicateCheck
              << dialog.showWallsCheck;
    for (QWidget* w : onPicture) {
        EXPECT_EQ(w->parentWidget(), dialog.picture) << w->objectName().toStdString();
        // Geometry is relative to the parent, so this and the overlap test below mean something
        // only because the parent was checked first.
        EXPECT_TRUE(dialog.picture->rect().contains(w->geometry())) << w->objectName().toStdString();
        for (QWidget* other : onPicture)
            if (other != w) {
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << w->objectName().toStdString() << " " << other->objectName().toStdString();
            }
    }
    EXPECT_FALSE(dialog.hasRoofCheck->isVisible());
}

TEST_F(RangeEditorWindow, PickingShowsARangeAndTheFillIsNotReadBack) {
    // Feet and inches: the back left offset 0 shows as an empty box, which must not fail or change it.
    data.Imperial = true;
    dialog.load(data);
    EXPECT_EQ(dialog.rangeNameCombo->currentText(), "Bay 1");
    EXPECT_EQ(dialog.rangeNameCombo->count(), 2);
    EXPECT_EQ(Text(RangeBox::BackLeftX), "");
    // 1000 hundredths are 393.7 inches, rounded to 394, which is 32 feet 10.
    EXPECT_EQ(Text(RangeBox::FrontWidth), "32'10\"");
    dialog.rangeNameCombo->setCurrentIndex(1);
    // QComboBox sends activated only for a user's pick, not for setCurrentIndex, so the test sends
    // it by hand.
    emit dialog.rangeNameCombo->activated(1);
    EXPECT_EQ(dialog.data().Current, 1);
    EXPECT_TRUE(dialog.leftDelicateCheck->isChecked());
    EXPECT_TRUE(prompter.messages.empty());
    // Reading 32'10" back would give 394 x 2.54 = 1000.76, so an exact 1000 shows the stored value
    // was left alone.
    EXPECT_EQ(dialog.data().Working[0].FrontWidth, 1000) << "showing rounds nothing";
}

TEST_F(RangeEditorWindow, TypedBoxesUseTheUsersSeparatorAndComplainOnlyWhenLeft) {
    data.Separator = ',';
    dialog.load(data);
    EXPECT_EQ(Text(RangeBox::FrontWidth), "10,00");
    Type(dialog.box(RangeBox::FrontWidth), "12,35");
    EXPECT_EQ(dialog.data().Working[0].FrontWidth, 1235);
    EXPECT_EQ(Text(RangeBox::FrontWidth), "12,35");
    QLineEdit* width = dialog.box(RangeBox::BackWidth);
    width->selectAll();
    QTest::keyClicks(width, "12.5.");
    EXPECT_TRUE(prompter.messages.empty()) << "no complaint while typing";
    EXPECT_EQ(dialog.data().Working[0].BackWidth, 1000) << "nothing read while typing";
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(prompter.messages,
              (std::vector<test::Message>{{"error", "'12.5.' is not a valid floating point value"}}));
    EXPECT_EQ(dialog.data().Working[0].BackWidth, 1000);
    EXPECT_EQ(width->text(), "10,00");
    // The other separator reads as well.
    Type(width, "12.5");
    EXPECT_EQ(dialog.data().Working[0].BackWidth, 1250);
}

TEST_F(RangeEditorWindow, TheNameIsTakenWhenTheUserIsDoneAndTheButtonsActOnIt) {
    dialog.load(data);
    QLineEdit* name = dialog.rangeNameCombo->lineEdit();
    // Typing "Bay 2" into the box switches to that range only on Enter, and renames nothing.
    name->selectAll();
    QTest::keyClicks(name, "Bay 2");
    EXPECT_EQ(dialog.data().Current, 0);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dialog.data().Current, 1);
    EXPECT_EQ(dialog.data().Working[0].Name, "Bay 1");

    // A new name in the box: Add makes a copy under it, Delete takes it away again.
    name->selectAll();
    QTest::keyClicks(name, "Bay 3");
    QTest::mouseClick(dialog.addRangeButton, Qt::LeftButton);
    // The copy goes into the next slot, 2, and becomes current; the range that was current keeps
    // its own name.
    EXPECT_EQ(dialog.data().Current, 2);
    EXPECT_EQ(dialog.data().Working[2].Name, "Bay 3");
    EXPECT_EQ(dialog.data().Working[1].Name, "Bay 2");
    EXPECT_EQ(dialog.rangeNameCombo->count(), 3);
    QTest::mouseClick(dialog.deleteRangeButton, Qt::LeftButton);
    EXPECT_EQ(RangeEditorNames(dialog.data()), (std::vector<std::string>{"Bay 1", "Bay 2"}));

    // Only width and length are given: the length 20 becomes the back left offset, the heights
    // start at 0 and the angles at 90.
    dialog.simpleWidth->setText("10");
    dialog.simpleLength->setText("20");
    QTest::mouseClick(dialog.makeSimpleButton, Qt::LeftButton);
    EXPECT_EQ(dialog.rangeNameCombo->currentText(), "Your Range Name");
    EXPECT_EQ(Text(RangeBox::BackLeftY), "20.00");
    EXPECT_EQ(Text(RangeBox::LeftHeight), "0.00");
    EXPECT_EQ(Text(RangeBox::RightAngle), "90");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RangeEditorWindow, ARefusedSaveStaysOpenAtTheBoxAndAGoodOneCloses) {
    int saves = 0;
    data.Save = [&](RangeEditorData& d) {
        ++saves;
        if (d.Working[1].BackAngle < 30) {
            d.Current = 1;
            d.Focus = static_cast<int>(RangeBox::BackAngle);
            return false;
        }
        return true;
    };
    data.Working[1].BackAngle = 10;
    bool stillOpen = false;
    // The name only: the widget goes with the dialog when RunRangeEditor returns.
    std::optional<QString> focused;
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TRangeEdit*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->saveButton, Qt::LeftButton);
        stillOpen = d->isVisible();
        if (const QWidget* f = QApplication::focusWidget()) focused = f->objectName();
        EXPECT_EQ(d->rangeNameCombo->currentText(), "Bay 2");
        Type(d->box(RangeBox::BackAngle), "45");
        QTest::mouseClick(d->saveButton, Qt::LeftButton);
    });
    RangeEditorData shown = data;
    EXPECT_TRUE(RunRangeEditor(nullptr, shown));
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(shown.Working[1].BackAngle, 45);
    // Offscreen windows may not take the focus; when they do, it is the box at fault.
    if (focused) {
        EXPECT_EQ(*focused, "BackAngleEdit");
    }

    test::WhenModal(
        [](QWidget* w) { QTest::mouseClick(qobject_cast<TRangeEdit*>(w)->cancelButton, Qt::LeftButton); });
    EXPECT_FALSE(RunRangeEditor(nullptr, shown));
    EXPECT_EQ(saves, 2);
}

} // namespace
} // namespace mervanto
