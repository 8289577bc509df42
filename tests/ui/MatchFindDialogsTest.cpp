// Match Details, Re-Order Stages, FindProp and Move Props as a user drives them: what each shows
// on opening, what its buttons do, and what OK or Cancel hands back; the Stage Details window with
// no stage in use.
#include "ui/AssignRangeDialog.h"
#include "ui/DialogKit.h"
#include "ui/FindPropsWindow.h"
#include "ui/MatchDetailsDialog.h"
#include "ui/MovePropsDialog.h"
#include "ui/ReorderStagesDialog.h"
#include "ui/StageDetailsWindow.h"

#include "ModalHelper.h"
#include "model/Units.h"
#include "persist/RangeLibrary.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace mervanto {
namespace {

// Checks dialogs in two ways. Some tests build the window themselves, load data, press buttons and
// read the widgets or a stored copy. The others call a Run function that does not return until its
// dialog closes, so the test arms WhenModal first; its timer fires inside the dialog's own event
// loop, where the lambda plays the user and has to end by closing the dialog. What was handed back
// is then read from the data struct passed to the call.
TEST(MatchDetailsDialog, PasteFillsOnlyTheBoxAndSaveHandsBackWhatIsShown) {
    MatchDetailsData data{"Cup", "Carl", "12 Feb", "North", {"one", "two"}, {"Default A", "Default B"}};
    test::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TAssumptionsWindow*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Match Details");
        EXPECT_EQ(d->size(), QSize(421, 198));
        EXPECT_EQ(d->assumptionsBox->toPlainText(), "one\ntwo");
        EXPECT_EQ(d->compilerBox->text(), "Carl");
        QTest::mouseClick(d->pasteDefaultsButton, Qt::LeftButton);
        EXPECT_EQ(d->assumptionsBox->toPlainText(), "Default A\nDefault B");
        d->venueBox->setText("South");
        QTest::mouseClick(d->cancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(RunMatchDetails(nullptr, data));
    // The paste and the typed venue had both reached the boxes before Cancel, so these two checks
    // prove that edits live in the widgets until Save. The next pass relies on it, as it starts
    // from the same data.
    EXPECT_EQ(data.AssumptionLines, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(data.MatchVenue, "North");

    test::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TAssumptionsWindow*>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->pasteDefaultsButton, Qt::LeftButton);
        d->venueBox->setText("South");
        QTest::keyClick(d->matchNameBox, Qt::Key_Return); // Enter in a box is Save
    });
    ASSERT_TRUE(RunMatchDetails(nullptr, data));
    EXPECT_EQ(data.AssumptionLines, (std::vector<std::string>{"Default A", "Default B"}));
    EXPECT_EQ(data.MatchVenue, "South");
    EXPECT_EQ(data.MatchName, "Cup");

    TAssumptionsWindow dialog;
    dialog.load(data);
    // An emptied box has to store no lines at all, not a single blank one.
    dialog.assumptionsBox->clear();
    dialog.store(data);
    EXPECT_TRUE(data.AssumptionLines.empty());
}

TEST(ReorderStagesDialog, PromoteAndDemoteRenumberTheLinesAndKeepTheMovedOneSelected) {
    // The slots 0, 3 and 7 have gaps so that they cannot be confused with positions. The number in
    // a row's text is its place in the list: B has slot 3 but shows 2.
    ReorderStagesData data{{{0, "A", "Bay 1"}, {3, "B", "Bay 2"}, {7, "C", "Bay 1"}}};
    TReOrderStage dialog;
    dialog.load(data);
    EXPECT_EQ(dialog.windowTitle(), "Re-Order Stages");
    EXPECT_EQ(dialog.size(), QSize(421, 318));
    ASSERT_EQ(dialog.stageList->count(), 3);
    EXPECT_EQ(dialog.stageList->item(1)->text(), "2,    B ,    Bay 2");
    QTest::mouseClick(dialog.promoteButton, Qt::LeftButton); // nothing selected: nothing moves
    EXPECT_EQ(dialog.stageList->item(0)->text(), "1,    A ,    Bay 1");

    // From A, B, C the first click gives A, C, B and the second C, A, B. The third must change
    // nothing. The row is selected only once, so the later clicks work only if the selection
    // follows the moved stage.
    dialog.stageList->setCurrentRow(2);
    QTest::mouseClick(dialog.promoteButton, Qt::LeftButton);
    QTest::mouseClick(dialog.promoteButton, Qt::LeftButton);
    QTest::mouseClick(dialog.promoteButton, Qt::LeftButton); // already first
    EXPECT_EQ(dialog.stageList->item(0)->text(), "1,    C ,    Bay 1");
    EXPECT_EQ(dialog.stageList->item(1)->text(), "2,    A ,    Bay 1");
    EXPECT_EQ(dialog.stageList->currentRow(), 0);
    // Row 1 is now A. One demote gives C, B, A, which is slots 7, 3, 0, and the second has no
    // further row to go to.
    dialog.stageList->setCurrentRow(1);
    QTest::mouseClick(dialog.demoteButton, Qt::LeftButton);
    QTest::mouseClick(dialog.demoteButton, Qt::LeftButton); // already last
    // Stored into a separate struct, so data keeps its original order for the Cancel check below.
    ReorderStagesData stored;
    dialog.store(stored);
    ASSERT_EQ(stored.Order.size(), 3u);
    EXPECT_EQ(stored.Order[0].Slot, 7);
    EXPECT_EQ(stored.Order[1].Slot, 3);
    EXPECT_EQ(stored.Order[2].Slot, 0);

    test::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TReOrderStage*>(w);
        ASSERT_NE(d, nullptr);
        d->stageList->setCurrentRow(1);
        QTest::mouseClick(d->promoteButton, Qt::LeftButton);
        QTest::mouseClick(d->cancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(RunReorderStages(nullptr, data));
    EXPECT_EQ(data.Order[0].Slot, 0);
}

TEST(FindPropWindow, DoubleClickOnAPropOrItsLinesSelectsItAndTheCheckShowsTheFoundProp) {
    FindPropsData data;
    // Each detail line carries the same PropRef as the prop above it, which is why a double click
    // on either selects the same prop. The stage row has an empty one.
    data.Tree = {
        {"Stage A",
         {},
         {{"Fault Line", {0, 4}, {{"From Back = 1.00", {0, 4}, {}}, {"From Left = 2.00", {0, 4}, {}}}},
          {"Popper", {0, 2}, {{"From Back = 3.00", {0, 2}, {}}}}}}};
    std::vector<PropRef> selected;
    data.Select = [&selected](PropRef p) { selected.push_back(p); };
    data.CheckOffRange = [] { return std::optional<PropRef>{PropRef{0, 2}}; };
    TFindProp window;
    window.load(data);
    window.show();
    // Item rectangles and mouse positions mean something only once the window is on screen and
    // laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Find or Select Props");
    QTreeWidget* tree = window.stageTree;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* stage = tree->topLevelItem(0);
    ASSERT_EQ(stage->childCount(), 2);
    EXPECT_EQ(stage->child(1)->text(0), "Popper"); // in the core's order, not re-sorted
    // Rows under a folded parent have no rectangle to click, so the whole tree is opened first.
    tree->expandAll();
    // The events go to the viewport, since item rectangles are in its coordinates. The plain click
    // comes first because the view accepts a double click only on the item that was pressed just
    // before.
    const auto doubleClick = [tree](QTreeWidgetItem* item) {
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(stage);
    // A stage row stands for no prop, so Select must not be called for it.
    EXPECT_TRUE(selected.empty());
    tree->expandAll(); // the double click folded the stage
    // The From Left line yields its prop's {0, 4}, then the Popper row itself yields {0, 2}.
    doubleClick(stage->child(0)->child(1));
    doubleClick(stage->child(1));
    EXPECT_EQ(selected, (std::vector<PropRef>{{0, 4}, {0, 2}}));

    // With everything folded, the check has to find its prop inside a closed branch. It reports
    // {0, 2}, and the current item becomes the first line under Popper, not the Popper row.
    tree->collapseAll();
    QTest::mouseClick(window.rangeCheckButton, Qt::LeftButton);
    EXPECT_EQ(tree->currentItem(), stage->child(1)->child(0));
}

// A bay 1000 cm wide and 2000 cm deep with three props in use, shared by the Move Props tests.
// Members are destroyed in reverse order, so the dialog goes before the stage and bay that its
// data points to.
struct MovePropsDialog : ::testing::Test {
    // Declared first so that it is in place before the dialog is built and outlasts it; the
    // expected texts, such as 3.00, are written with a point.
    DecimalSeparatorScope dot{'.'};
    Range bay;
    Stage stage;
    TMoveProps dialog;

    void SetUp() override {
        bay.FrontWidth = bay.BackWidth = 1000;
        bay.BackLeftY = bay.BackRightY = 2000;
        // Pairs of X (across) and Z (downrange) in centimetres. The three spots are not on one
        // line, so their hull keeps all three corners.
        const float spots[][2] = {{200, 100}, {800, 100}, {800, 1500}};
        for (int i = 0; i < 3; ++i) {
            stage.Props[i].InUse = 1;
            stage.Props[i].X = spots[i][0];
            stage.Props[i].Z = spots[i][1];
        }
    }
    // Holds pointers to the fixture's own stage and bay, not copies, with both offsets starting at
    // zero.
    MovePropsData Data(bool imperial = false) { return {&stage, &bay, imperial, 0, 0}; }
    // The button is looked up by object name inside the given spin, so the two spins can both have
    // a child called Up.
    void Up(TSpinButton* s) { QTest::mouseClick(s->findChild<QToolButton*>("Up"), Qt::LeftButton); }
    const AssignPicture& Shown() { return dialog.previewPicture->shown(); }
};

TEST_F(MovePropsDialog, SpinsStepAMetreAndTypedOffsetsCountOnEnterOnly) {
    dialog.load(Data());
    EXPECT_EQ(dialog.windowTitle(), "Move Props");
    EXPECT_EQ(dialog.moveRightBox->text(), "0.00");
    ASSERT_TRUE(Shown().Drawn);
    EXPECT_EQ(Shown().Hull.Count, 3);
    // Kept as a plain number, because the picture changes with each click that follows.
    const int left = Shown().UpFrom.X;
    // Each click adds 100 cm, shown as 1.00. Three make 300 cm, and 300 * 240 / 2000 = 36 pixels.
    for (int i = 0; i < 3; ++i) Up(dialog.moveRightSpin);
    EXPECT_EQ(dialog.moveRightBox->text(), "3.00");
    EXPECT_EQ(Shown().UpFrom.X, left + 36); // 2000 cm over 240 pixels

    dialog.moveDownrangeBox->clear();
    // Taken after the box is cleared, as the starting point for the typed offset. At the same
    // scale -150 cm is 18 pixels, and Y grows because downrange is drawn upwards.
    const int front = Shown().AcrossFrom.Y;
    QTest::keyClicks(dialog.moveDownrangeBox, "-1.5");
    EXPECT_EQ(dialog.moveZ(), 0); // still typing
    EXPECT_EQ(Shown().AcrossFrom.Y, front + 18) << "the picture follows the typing";
    QTest::keyClick(dialog.moveDownrangeBox, Qt::Key_Return);
    EXPECT_FLOAT_EQ(dialog.moveZ(), -150);
    EXPECT_EQ(dialog.moveDownrangeBox->text(), "-1.50");

    QString complaint;
    // Armed before the key press, which does not return while the error box is open. It closes
    // whatever modal window appears, so an unexpected one cannot hang the test.
    test::WhenModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) complaint = box->text();
        w->close();
    });
    dialog.moveRightBox->clear();
    QTest::keyClicks(dialog.moveRightBox, "1x");
    QTest::keyClick(dialog.moveRightBox, Qt::Key_Return);
    EXPECT_EQ(complaint, "'1x' is not a valid floating point value");
    // Refused text leaves the last accepted offset of 300 cm in force, and the box goes back to
    // showing it.
    EXPECT_FLOAT_EQ(dialog.moveX(), 300);
    EXPECT_EQ(dialog.moveRightBox->text(), "3.00");
}

TEST_F(MovePropsDialog, ABadNumberKeepsTheDialogOpenAndOkHandsBackTheOffsets) {
    test::WhenModal([this](QWidget* w) {
        auto* d = qobject_cast<TMoveProps*>(w);
        ASSERT_NE(d, nullptr);
        d->moveRightBox->clear();
        QTest::keyClicks(d->moveRightBox, "abc");
        // The move dialog is itself the active modal widget here. Passing d makes this second
        // watcher wait for another one; without it the dialog would be closed instead of the error
        // box.
        test::WhenModal([](QWidget* box) { box->close(); }, d); // the error box
        QTest::mouseClick(d->okButton, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        // The 2 is typed without Enter, so OK itself must read the box: 2 metres come back as 200
        // cm. The single Up click gives the 100 in MoveZ.
        d->moveRightBox->clear();
        QTest::keyClicks(d->moveRightBox, "2");
        Up(d->moveDownrangeSpin);
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    MovePropsData data = Data();
    ASSERT_TRUE(RunMoveProps(nullptr, data));
    EXPECT_FLOAT_EQ(data.MoveX, 200);
    EXPECT_FLOAT_EQ(data.MoveZ, 100);
    EXPECT_EQ(stage.Props[0].X, 200); // the dialog only chooses
}

TEST_F(MovePropsDialog, NoPropsOrNoRangeDrawOnlyWhatThereIs) {
    // With a range but no props the bay is still drawn, without guides and with an empty hull.
    Stage empty;
    MovePropsData data{&empty, &bay, false, 0, 0};
    dialog.load(data);
    EXPECT_TRUE(Shown().Drawn);
    EXPECT_FALSE(Shown().Guides);
    EXPECT_EQ(Shown().Hull.Count, 0);
    // A default Range and, further down, a null one must both leave the picture undrawn.
    const Range none;
    data = {&stage, &none, false, 0, 0};
    dialog.load(data);
    EXPECT_FALSE(Shown().Drawn);
    data.OnRange = nullptr;
    dialog.load(data);
    EXPECT_FALSE(Shown().Drawn);
    Up(dialog.moveRightSpin); // still moves
    // The offset does not depend on the picture: loading set it to 0 and one click makes it 100
    // cm.
    EXPECT_FLOAT_EQ(dialog.moveX(), 100);
}

TEST(StageDetailsWindow, ControlsAreDisabledWhileNoStageIsInUse) {
    auto ws = Workspace::Create();
    TInstructions window(*ws);
    // A new workspace has no stage in use, and refresh is what brings the controls in line with
    // that.
    window.refresh();
    auto* designer = window.findChild<QLineEdit*>("DesignersNameEdit");
    auto* instructions = window.findChild<QPlainTextEdit*>("InstructionsMemo");
    ASSERT_NE(designer, nullptr);
    EXPECT_FALSE(designer->isEnabled());
    EXPECT_FALSE(instructions->isEnabled());
    // The flag is set straight on the model, so the window is refreshed again before its controls
    // are checked.
    ws->Match.Current().InUse = 1;
    window.refresh();
    EXPECT_TRUE(designer->isEnabled());
    EXPECT_TRUE(instructions->isEnabled());
}

} // namespace
} // namespace mervanto
