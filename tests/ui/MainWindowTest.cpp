// The main window's wiring that only the widgets show: keys a position box gives to the commands,
// the chooser tree, what Deselect disables, the stage details toggle and the two ways out.
#include "ui/MainWindow.h"
#include "ui/StageDetailsWindow.h"
// Match Details, Re-Order Stages, Find Props, Move Props:
#include "ModalHelper.h"
#include "app/GroupSelection.h"
#include "model/Units.h"
#include "support/FakePrompter.h"
#include "ui/HelpWindow.h"
#include "ui/QtPrompter.h"
#include "ui/StageDetailsWindow.h"
#include "ui/views/GlCanvas.h"
#include "ui/views/PlanView.h"
#include "ui/views/RealView.h"
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <cstdio>
#include <fstream>

namespace mervanto {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    MemorySettingsStore store;
    test::FakePrompter prompter;
    std::unique_ptr<TMervanto> window;

    void SetUp() override {
        store.Values["InstallDirectory"] = std::string(MERVANTO_DATA_DIR) + "/";
        store.Values["WorkingDirectory"] = std::string("/tmp/");
        window = std::make_unique<TMervanto>(Workspace::Create(), store);
        window->usePrompter(prompter);
        window->reset("/tmp/");
    }

    Workspace& ws() { return window->workspace(); }
    template <class W = QWidget> W* control(const char* name) {
        W* w = window->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAction* menuItem(const QString& caption) {
        for (QAction* a : window->menuBar()->findChildren<QAction*>())
            if (a->text() == caption) return a;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    // New Stage through the menu, then one classic target at the cursor, selected.
    Prop& stageWithTarget() {
        prompter.rangeChoices.push_back({"Stage A", "1", "Bay 1"});
        menuItem("New Stage")->trigger();
        ws().Match.CursorX = 123.456f;
        ws().Match.CursorZ = 78.9f;
        control<QPushButton>("ClassicButton")->click();
        Stage& st = ws().Match.Current();
        EXPECT_EQ(st.View.SelectionActive, 1);
        return st.Props[st.SelectedProp];
    }
};

// A position box holding text keeps the editing keys and checks what was typed when Enter is pressed
// (or the box is left): "-" can be typed, a bad number is refused and the old value shown again.
TEST_F(MainWindowTest, PositionBoxKeepsItsEditingKeysAndChecksOnEnter) {
    Prop& p = stageWithTarget();
    auto* x = control<QLineEdit>("SelectedX");
    EXPECT_EQ(x->text(), "1.23");
    EXPECT_FLOAT_EQ(p.X, 123.456f); // shown rounded, kept as placed

    // Home, Delete and the arrows edit the text; the prop stays, unrotated.
    x->setCursorPosition(2);
    QTest::keyClick(x, Qt::Key_Left);
    EXPECT_EQ(x->cursorPosition(), 1);
    QTest::keyClick(x, Qt::Key_Home);
    QTest::keyClick(x, Qt::Key_Delete);
    EXPECT_EQ(x->text(), ".23");
    EXPECT_EQ(p.InUse, 1);
    EXPECT_FLOAT_EQ(p.R, 0);

    // A negative number typed key by key, taken on Enter.
    prompter.messages.clear();
    x->selectAll();
    QTest::keyClicks(x, "-2.5");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FLOAT_EQ(p.X, 123.456f); // the box's rounded text was never written back
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_FLOAT_EQ(p.X, -250);
    EXPECT_EQ(x->text(), "-2.50");

    // Text that does not convert brings the error box on Enter and the old value comes back.
    QTest::keyClicks(x, "m");
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(prompter.messages.back(),
              (test::Message{"error", "'-2.50m' is not a valid floating point value"}));
    EXPECT_FLOAT_EQ(p.X, -250);
    EXPECT_EQ(x->text(), "-2.50");

    // Emptied (as a prop at From Left 0 may show), the box keeps Delete all the same.
    x->clear();
    QTest::keyClick(x, Qt::Key_Delete);
    EXPECT_EQ(p.InUse, 1);
}

// Every key typed into a box is the box's: none reaches the props, the clipboard or the history.
// Esc drops the typing and leaves the box for the panel, where the keys act on props again.
TEST_F(MainWindowTest, KeysInABoxAreTheBoxsAndEscLeavesIt) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Prop& p = stageWithTarget();
    auto* x = control<QLineEdit>("SelectedX");
    auto* stageBox = control<QComboBox>("StageNameEdit");
    const int tag = p.To;
    x->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x->hasFocus(); }));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text; // the box's text afterwards, from "1.23" with the cursor at its end
    } cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, "1.23"}, {Qt::Key_Backspace, Qt::NoModifier, "1.2"},
        {Qt::Key_Insert, Qt::NoModifier, "1.23"}, {Qt::Key_Space, Qt::NoModifier, "1.23 "},
        {Qt::Key_Left, Qt::NoModifier, "1.23"},   {Qt::Key_Right, Qt::NoModifier, "1.23"},
        {Qt::Key_C, Qt::ControlModifier, "1.23"}, {Qt::Key_V, Qt::ControlModifier, "1.231.23"},
        {Qt::Key_A, Qt::ControlModifier, "1.23"}, {Qt::Key_Z, Qt::ControlModifier, "1.23"},
        {Qt::Key_Y, Qt::ControlModifier, "1.23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        x->setText("1.23");
        x->end(false);
        QApplication::clipboard()->setText("1.23");
        QTest::keyClick(x, c.key, c.modifiers);
        EXPECT_EQ(x->text(), c.text);
        EXPECT_EQ(p.InUse, 1);
        EXPECT_FLOAT_EQ(p.R, 0);
        EXPECT_EQ(p.To, tag);
        EXPECT_EQ(ws().Match.Current().PropCount, 1);
        EXPECT_EQ(ws().Match.ClipboardFull, 0);
        EXPECT_EQ(ws().Match.Current().View.SelectionActive, 1);
    }
    // Ctrl+Z and Ctrl+Y take back and bring back the typing.
    x->setText("1.23");
    x->end(false);
    QTest::keyClicks(x, "9");
    QTest::keyClick(x, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(x->text(), "1.23");
    QTest::keyClick(x, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(x->text(), "1.239");

    // Esc: the typing goes, and the focus with it, into no other box.
    QTest::keyClick(x, Qt::Key_Escape);
    EXPECT_EQ(x->text(), "1.23");
    EXPECT_FLOAT_EQ(p.X, 123.456f);
    EXPECT_EQ(ws().Match.Current().View.SelectionActive, 1);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(focus)) << focus->objectName().toStdString();
    // At the panel Esc deselects; the focus stays out of the boxes, the stage keeps its name.
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_EQ(ws().Match.Current().View.SelectionActive, 0);
    focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(focus)) << focus->objectName().toStdString();
    QTest::keyClick(focus, Qt::Key_Delete);
    QTest::keyClicks(focus, "x");
    EXPECT_EQ(stageBox->currentText(), "Stage A");
    EXPECT_EQ(ws().Match.Current().StageName, "Stage A");
}

// Adding disables the position boxes for a moment; the box being typed in keeps the focus rather
// than handing it, text selected, to the stage box.
TEST_F(MainWindowTest, QuickAddLeavesTheFocusInThePositionBox) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    stageWithTarget();
    auto* x = control<QLineEdit>("SelectedX");
    x->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x->hasFocus(); }));
    QTest::mouseClick(control<QPushButton>("PopperFull"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), x);
}

TEST_F(MainWindowTest, ArrowsInThePropChooserDoNotRotate) {
    Prop& p = stageWithTarget();
    QTest::keyClick(control("PropComboBox"), Qt::Key_Left);
    EXPECT_FLOAT_EQ(p.R, 0);
    const int tag = p.To;
    QTest::keyClick(control("PropComboBox"), Qt::Key_Space); // the height tag still turns over
    EXPECT_EQ(p.To, 1 - tag);
}

TEST_F(MainWindowTest, CtrlVPastesAndPlainVDoesNot) {
    stageWithTarget();
    QWidget* chooser = control("PropComboBox");
    QTest::keyClick(chooser, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prompter.messages.back(),
              (test::Message{"warning", "Nothing in Clipboard, Select and Copy a prop first"}));
    QTest::keyClick(chooser, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(ws().Match.ClipboardFull, 1);
    prompter.messages.clear();
    QTest::keyClick(chooser, Qt::Key_V);
    QTest::keyClick(chooser, Qt::Key_C);
    EXPECT_EQ(ws().Match.Current().PropCount, 1);
    EXPECT_TRUE(prompter.messages.empty());
    ws().Match.CursorX = 400;
    QTest::keyClick(chooser, Qt::Key_V, Qt::ControlModifier);
    const Stage& st = ws().Match.Current();
    EXPECT_EQ(st.PropCount, 2);
    EXPECT_EQ(st.SelectedProp, 1);
    EXPECT_FLOAT_EQ(st.Props[1].X, 400);
    EXPECT_EQ(st.Props[1].On, 2); // a pasted target gets the next number
}

TEST_F(MainWindowTest, ChooserTreeHasSevenSortedCategories) {
    auto* tree = control<QTreeWidget>("PropView");
    const QStringList expected{"Construction Material", "Lines & Boxes", "Miscellaneous", "Paper Targets",
                               "Steel Targets",         "Vehicles",      "Walls"};
    ASSERT_EQ(tree->topLevelItemCount(), expected.size());
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        EXPECT_EQ(tree->topLevelItem(i)->text(0), expected[i]);
    EXPECT_EQ(tree->topLevelItem(3)->childCount(), 9);
    EXPECT_EQ(tree->topLevelItem(4)->childCount(), 6);
    EXPECT_EQ(tree->size(), QSize(238, 261));
}

TEST_F(MainWindowTest, ChooserPicksTypesNotCategories) {
    window->show();
    auto* combo = control<QComboBox>("PropComboBox");
    auto* tree = control<QTreeWidget>("PropView");
    combo->showPopup();
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(combo->isVisible());
    QTreeWidgetItem* walls = tree->topLevelItem(6);
    tree->setCurrentItem(walls);
    EXPECT_TRUE(tree->isVisible()); // a category does nothing
    tree->setCurrentItem(walls->child(0));
    EXPECT_FALSE(tree->isVisible());
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentText(), walls->child(0)->text(0));
    EXPECT_EQ(ws().Panel.PropComboText, walls->child(0)->text(0).toStdString());
    // Opened again, the tree is as it was left, the walls open; the same type can be picked again.
    walls->setExpanded(true);
    combo->showPopup();
    EXPECT_TRUE(walls->isExpanded());
    tree->setCurrentItem(walls->child(0));
    EXPECT_FALSE(tree->isVisible());
}

TEST_F(MainWindowTest, DeselectDisablesAndEmptiesThePanel) {
    stageWithTarget();
    control<QPushButton>("DeselectButton")->click();
    for (const char* name :
         {"SelectedX", "SelectedZ", "SelectedY", "SelectedRot", "HeightSpin", "Slider", "SliderValue",
          "SliderMinimum", "SliderMaximum", "ConstructionItemButton", "StockItemButton"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    for (const char* name : {"SelectedX", "SelectedZ", "SelectedY", "SelectedRot", "ParameterEdit",
                             "SliderMinimum", "SliderValue", "SliderMaximum"})
        EXPECT_TRUE(control<QLineEdit>(name)->text().isEmpty()) << name;
    EXPECT_TRUE(control("Cartoon")->isHidden());
}

TEST_F(MainWindowTest, CartoonDoubleClickSetsUpTheParameter) {
    window->show();
    stageWithTarget();
    QWidget* cartoon = control("Cartoon");
    ASSERT_TRUE(cartoon->isVisible());
    QTest::mouseDClick(cartoon, Qt::LeftButton, {}, QPoint(159, 111)); // "Roll"
    EXPECT_EQ(control<QLineEdit>("ParameterEdit")->text(), "Roll");
    EXPECT_TRUE(control<QSlider>("Slider")->isEnabled());
    EXPECT_EQ(control<QSlider>("Slider")->maximum(), 9000);
}

TEST_F(MainWindowTest, StageDetailsShowTheStageAndWriteEdits) {
    stageWithTarget();
    ws().Match.Current().CourseType = 3;
    control<QPushButton>("StageDetailsButton")->click();
    TInstructions* details = window->stageDetails();
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(menuItem("Stage Details")->isChecked());
    EXPECT_TRUE(details->findChild<QRadioButton*>("StandardButton")->isChecked());
    EXPECT_EQ(ws().Match.Current().CourseType, 3);
    // The captions carry the limits the checks hold the stage to.
    EXPECT_EQ(details->findChild<QRadioButton*>("ShortCourseButton")->text(),
              "Short Course, <= 12 Rounds, <= 2 Pos.");
    ws().Settings.Rules.ShortCourseRounds = 10;
    details->refresh();
    EXPECT_EQ(details->findChild<QRadioButton*>("ShortCourseButton")->text(),
              "Short Course, <= 10 Rounds, <= 2 Pos.");

    details->findChild<QPlainTextEdit*>("InstructionsMemo")->setPlainText("Start\nstanding");
    EXPECT_EQ(ws().Match.Current().Instructions, "Start\nstanding");

    details->close();
    EXPECT_EQ(ws().Match.InstructionsVisible, 0);
    EXPECT_FALSE(control<QPushButton>("StageDetailsButton")->isChecked());
    EXPECT_FALSE(menuItem("Stage Details")->isChecked());
}

TEST_F(MainWindowTest, CloseBoxWithChangesLeavesWindowPlacesAlone) {
    EXPECT_EQ(ws().Match.Changed, 0); // nothing to lose at start-up
    stageWithTarget();
    prompter.saveAnswers = {Prompter::SaveAnswer::Cancel};
    QCloseEvent refused;
    QCoreApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(prompter.messages.back(),
              (test::Message{"saveDiscardCancel", "Save changes to the new match?"}));
    // Save with the dialog cancelled saves nothing and stays.
    prompter.saveAnswers = {Prompter::SaveAnswer::Save};
    QCloseEvent unsaved;
    QCoreApplication::sendEvent(window.get(), &unsaved);
    EXPECT_FALSE(unsaved.isAccepted());
    EXPECT_TRUE(prompter.fileRequests.back().Save);
    prompter.saveAnswers = {Prompter::SaveAnswer::Discard};
    QCloseEvent accepted;
    QCoreApplication::sendEvent(window.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(store.Values.count("MervantoTop"), 0u);
}

// The views stay open beside the main window and refuse to be closed on their own; leaving must
// still end the program.
TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramWhileTheViewsAreOpen) {
    window->showAll();
    prompter.answers = {true};
    bool stuck = false;
    QTimer::singleShot(0, window.get(), [this] { window->close(); });
    QTimer::singleShot(3000, window.get(), [&stuck] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(stuck);
}

TEST_F(MainWindowTest, ExitStoresWindowPlaces) {
    prompter.answers = {true};
    menuItem("Exit")->trigger();
    EXPECT_EQ(store.Values.count("MervantoTop"), 1u);
    EXPECT_EQ(store.Values.count("InstructionsWidth"), 1u);
}

TEST_F(MainWindowTest, RangesOpensTheRangeEditorOnTheLibrary) {
    std::vector<std::string> shown;
    prompter.rangeEditorRuns.push_back([&](RangeEditorData& data) {
        shown = RangeEditorNames(data);
        return false;
    });
    menuItem("Ranges")->trigger();
    EXPECT_EQ(shown, RangeNames(ws().Ranges));
    EXPECT_FALSE(shown.empty());
}

TEST_F(MainWindowTest, AboutAsksTheOpenViewForItsDriver) {
    window->showAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->realView()));
    menuItem("About")->trigger();
    ASSERT_EQ(prompter.aboutShown.size(), 1u);
    const auto& facts = prompter.aboutShown[0].Facts;
    ASSERT_EQ(facts.size(), 10u);
    EXPECT_EQ(facts[2].find("unavailable"), std::string::npos) << facts[2];
}

TEST_F(MainWindowTest, MenuHasEveryItemAndEveryOneWorks) {
    for (const char* caption : {"New Stage",
                                "New Match",
                                "Close Match",
                                "Open Stage",
                                "Open Match",
                                "Save Match",
                                "Save",
                                "Save As...",
                                "Exit",
                                "Stage Details",
                                "Help",
                                "BenchMark",
                                "Ranges",
                                "Options",
                                "About",
                                "Color Picker",
                                "Match Details",
                                "ReOrder Stages",
                                "Find or Select Props",
                                "Move All Props in a Stage",
                                "Prop Quick Report",
                                "Make RTF Profile Book",
                                "Make RTF Construction Book"})
        EXPECT_TRUE(menuItem(caption)->isEnabled()) << caption;
    // The commands that need a stage wait for one, and go again when the match is closed.
    const char* stageItems[] = {"Clear Stage", "Save Stage", "Renumber Targets"};
    const char* stageButtons[] = {"AddButton", "ClassicButton", "DrumButton"};
    for (const char* caption : stageItems) EXPECT_FALSE(menuItem(caption)->isEnabled()) << caption;
    for (const char* name : stageButtons) EXPECT_FALSE(control(name)->isEnabled()) << name;
    stageWithTarget();
    for (const char* caption : stageItems) EXPECT_TRUE(menuItem(caption)->isEnabled()) << caption;
    for (const char* name : stageButtons) EXPECT_TRUE(control(name)->isEnabled()) << name;
    prompter.answers = {true};
    menuItem("Close Match")->trigger();
    for (const char* caption : stageItems) EXPECT_FALSE(menuItem(caption)->isEnabled()) << caption;
    // The desktop's file keys are shown beside their entries.
    const std::pair<const char*, QKeySequence> keys[] = {{"New Match", QKeySequence(Qt::CTRL | Qt::Key_N)},
                                                         {"Open Match", QKeySequence(Qt::CTRL | Qt::Key_O)},
                                                         {"Save", QKeySequence(Qt::CTRL | Qt::Key_S)}};
    for (const auto& [caption, key] : keys) EXPECT_EQ(menuItem(caption)->shortcut(), key) << caption;
}

// Ctrl+S writes back to the file last opened, with no dialog; the first save of a new match asks.
TEST_F(MainWindowTest, CtrlSSavesBackAndTheEditMenuHasThePropCommands) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    stageWithTarget();
    const std::string file =
        "/tmp/mervanto-ctrl-s-" + std::to_string(QCoreApplication::applicationPid()) + ".mvm";
    prompter.saveFiles.push_back(file);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(prompter.fileRequests.size(), 1u);
    EXPECT_EQ(ws().MatchPath, file);
    EXPECT_EQ(window->windowTitle(), "Mervanto");
    control<QPushButton>("PopperFull")->click();
    EXPECT_EQ(window->windowTitle(), "*Mervanto");
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompter.fileRequests.size(), 1u) << "written back without a dialog";
    EXPECT_EQ(window->windowTitle(), "Mervanto");
    std::remove(file.c_str());

    // Copy, Paste and Delete from the Edit menu, wherever the focus is.
    control<QLineEdit>("SelectedX")->setFocus();
    control<QAction>("CopyAction")->trigger();
    EXPECT_EQ(ws().Match.ClipboardFull, 1);
    control<QAction>("PasteAction")->trigger();
    EXPECT_EQ(ws().Match.Current().PropCount, 3);
    control<QAction>("DeleteAction")->trigger();
    EXPECT_EQ(ws().Match.Current().View.SelectionActive, 0);
}

// With a stage, a step to undo and one to redo, no entry of the menu bar waits for anything: none
// is a placeholder. Each has a name of its own, and its keys work in every window of the program.
TEST_F(MainWindowTest, EveryMenuEntryIsLiveNamedOnceAndItsKeysWorkEverywhere) {
    stageWithTarget();
    menuItem("Undo Add")->trigger();
    QStringList titles, names;
    for (QAction* top : window->menuBar()->actions()) {
        titles << top->text();
        for (QAction* a : top->menu()->actions()) {
            if (a->isSeparator()) continue;
            SCOPED_TRACE(a->text().toStdString());
            const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            EXPECT_FALSE(name.isEmpty());
            EXPECT_FALSE(names.contains(name));
            names << name;
            if (!a->menu()) {
                EXPECT_TRUE(a->isEnabled());
            }
            if (!a->shortcuts().isEmpty()) {
                EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut);
            }
        }
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "Setup", "Tools", "Help"}));
    EXPECT_EQ(window->findChild<QAction*>("RedoAction")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

TEST_F(MainWindowTest, ReportEntriesShowTheStockTakeAndMakeABookletWithTheViewsPictures) {
    window->showAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->realView()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->planView()));
    for (int i = 0; i < 50 && !(window->realView()->hasContext() && window->planView()->hasContext()); ++i)
        QTest::qWait(20);
    prompter.answers = {true}; // start-up left the workspace changed
    prompter.openFiles.push_back(std::string(MERVANTO_DATA_DIR) + "/WinterLeague.mvm");
    menuItem("Open Match")->trigger();
    ws().Match.CurrentStage = 1;
    menuItem("Prop Quick Report")->trigger();
    ASSERT_EQ(prompter.stockTakesShown.size(), 1u);
    EXPECT_EQ(prompter.stockTakesShown[0].StageNames.size(), 3u);

    const std::string path = ::testing::TempDir() + "mervanto-window-booklet.rtf";
    prompter.saveFiles.push_back(path);
    prompter.bookletMakes.push_back({true, false, true});
    menuItem("Make RTF Construction Book")->trigger();
    ASSERT_EQ(prompter.bookletsShown.size(), 1u);
    EXPECT_EQ(prompter.bookletsShown[0].Lines[2], "Car Park, Stage 3");
    std::ifstream in(path);
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    // Two PNG pictures per ticked stage, drawn for print (larger than the views show them) and
    // printed in their own proportions.
    const ViewState& v = ws().View;
    ASSERT_GT(v.RealViewClientWidth * v.PlanViewClientWidth, 0);
    const std::regex block(R"(\\pngblip\\picw([0-9]+)\\pich([0-9]+)\\picwgoal([0-9]+)\\pichgoal([0-9]+))");
    int pictures = 0;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), block); it != std::sregex_iterator(); ++it) {
        const double w = std::stoi((*it)[1]), h = std::stoi((*it)[2]);
        const double goalW = std::stoi((*it)[3]), goalH = std::stoi((*it)[4]);
        EXPECT_GT(std::max(w, h), std::max(v.RealViewClientWidth, v.PlanViewClientHeight)) << pictures;
        EXPECT_NEAR(goalW / goalH, w / h, 0.01 * w / h) << pictures;
        ++pictures;
    }
    EXPECT_EQ(pictures, 4);
    EXPECT_EQ(ws().Match.CurrentStage, 1) << "the stage current before the booklet";
    EXPECT_FALSE(ws().Caches.RealPrintMode || ws().Caches.PlanPrintMode);
}

TEST_F(MainWindowTest, OpenStageShowsTheStageItRead) {
    prompter.openFiles.push_back(std::string(MERVANTO_DATA_DIR) + "/BoxDrill.mvs");
    menuItem("Open Stage")->trigger();
    ASSERT_EQ(ws().Match.StageReady, 1);
    EXPECT_EQ(ws().Match.Current().StageName, "Box Drill");
    EXPECT_EQ(control<QComboBox>("StageNameEdit")->currentText(), "Box Drill");
    EXPECT_EQ(control<QLineEdit>("MatchRoundEdit")->text(), "10");
}

TEST_F(MainWindowTest, OpenMatchListsItsStagesInTheStageBox) {
    prompter.answers = {true}; // start-up left the workspace changed
    prompter.openFiles.push_back(std::string(MERVANTO_DATA_DIR) + "/WinterLeague.mvm");
    menuItem("Open Match")->trigger();
    auto* box = control<QComboBox>("StageNameEdit");
    box->showPopup();
    EXPECT_GE(box->count(), 2);
    box->hidePopup();
    // Picking the second stage makes it current.
    const QString second = box->itemText(1);
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(QString::fromStdString(ws().Match.Current().StageName), second);
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

// The stage box holds text: Delete edits it; typing plus Enter renames the current stage, and
// leaving the box without Enter renames nothing.
TEST_F(MainWindowTest, StageBoxEditsItsTextAndEnterRenamesTheStage) {
    window->show();
    // No window manager under Xvfb: the test takes the focus itself.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Prop& p = stageWithTarget();
    auto* box = control<QComboBox>("StageNameEdit");
    box->setFocus();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    box->lineEdit()->setCursorPosition(0);
    QTest::keyClick(focus, Qt::Key_Delete);
    EXPECT_EQ(p.InUse, 1);
    EXPECT_EQ(box->currentText(), "tage A");
    EXPECT_EQ(ws().Match.Current().StageName, "Stage A");

    box->lineEdit()->selectAll();
    QTest::keyClicks(focus, "Box Drill");
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(ws().Match.Current().StageName, "Box Drill");
    EXPECT_EQ(box->currentText(), "Box Drill");

    box->lineEdit()->selectAll();
    QTest::keyClicks(focus, "Not taken");
    control<QLineEdit>("SelectedX")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->hasFocus(); }));
    EXPECT_EQ(ws().Match.Current().StageName, "Box Drill");
    EXPECT_EQ(box->currentText(), "Box Drill");

    // Another stage's name and Enter switch to that stage; no second stage takes the name.
    prompter.rangeChoices.push_back({"Car Park", "2", "Bay 1"});
    menuItem("New Stage")->trigger();
    box->setFocus();
    focus = QApplication::focusWidget();
    box->lineEdit()->selectAll();
    QTest::keyClicks(focus, "Box Drill");
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(ws().Match.CurrentStage, 0);
    EXPECT_EQ(ws().Match.Stages[1].StageName, "Car Park");
    EXPECT_EQ(box->currentText(), "Box Drill");
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

TEST_F(MainWindowTest, StageBoxDoubleClickRenamesAndRoundsCanBeTyped) {
    stageWithTarget();
    auto* box = control<QComboBox>("StageNameEdit");
    prompter.rangeChoices.push_back({"Stage Z", "9", "Bay 2 Narrow"});
    QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(ws().Match.Current().StageName, "Stage Z");
    EXPECT_EQ(ws().Match.Current().RangeName, "Bay 2 Narrow");
    EXPECT_EQ(box->currentText(), "Stage Z");

    auto* rounds = control<QLineEdit>("StageRoundEdit");
    EXPECT_EQ(rounds->text(), "2");
    EXPECT_FALSE(rounds->isEnabled());
    control<QCheckBox>("StageRoundManual")->click();
    ASSERT_TRUE(rounds->isEnabled());
    rounds->selectAll();
    QTest::keyClicks(rounds, "12");
    QTest::keyClick(rounds, Qt::Key_Return);
    EXPECT_EQ(ws().Match.Current().RoundCount, 12);
    EXPECT_EQ(control<QLineEdit>("MatchRoundEdit")->text(), "12");
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

// Tool windows count their parent as active too, so a second F1 shortcut anywhere in the program
// would make the key ambiguous in them and fire none: one shortcut serves every window.
TEST_F(MainWindowTest, OneHelpKeyServesEveryWindowWithItsTopic) {
    int helpKeys = 0;
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::Key_F1)) {
            ++helpKeys;
            EXPECT_EQ(shortcut->context(), Qt::ApplicationShortcut);
        }
    EXPECT_EQ(helpKeys, 1);
    EXPECT_EQ(window->helpTopicOf(window.get()), 13);
    EXPECT_EQ(window->helpTopicOf(window->planView()), 11);
    EXPECT_EQ(window->helpTopicOf(window->realView()), 12);
    EXPECT_EQ(window->helpTopicOf(window->stageDetails()), 27);
    EXPECT_EQ(window->helpTopicOf(nullptr), -1);
}

} // namespace
} // namespace mervanto

// Match Details, Re-Order Stages, Find Props, Move Props: the menu reaches them, and F1 in a modal
// dialog opens its own topic although the main window's help key is blocked behind it.
namespace mervanto {
namespace {

TEST_F(MainWindowTest, MatchAndPropToolEntriesOpenTheirDialogs) {
    stageWithTarget();
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 1"});
    menuItem("New Stage")->trigger();
    ws().Match.Changed = 0;
    menuItem("Match Details")->trigger();
    EXPECT_EQ(prompter.matchDetailsShown.size(), 1u);
    EXPECT_EQ(ws().Match.Changed, 1);
    prompter.reorderAction = [](ReorderStagesData& d) { DemoteStage(d.Order, 0); };
    menuItem("ReOrder Stages")->trigger();
    EXPECT_EQ(ws().Match.CurrentStage, 0); // Stage B moved to the front and is still edited
    EXPECT_EQ(control<QComboBox>("StageNameEdit")->currentText(), "Stage B");
    menuItem("Move All Props in a Stage")->trigger();
    EXPECT_EQ(prompter.moveShown.size(), 1u);
    prompter.findAction = [](FindPropsData& d) { d.Select({1, 0}); };
    menuItem("Find or Select Props")->trigger();
    EXPECT_EQ(ws().Match.CurrentStage, 1);
    EXPECT_EQ(control<QComboBox>("StageNameEdit")->currentText(), "Stage A");
    EXPECT_TRUE(control<QLineEdit>("SelectedX")->isEnabled());
}

TEST_F(MainWindowTest, HelpKeyInAModalDialogOpensItsTopic) {
    QtPrompter real(window.get());
    window->usePrompter(real);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QString shown;
    bool lent = false;
    test::WhenModal([&](QWidget* dialog) {
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_F1);
        // Lent to the dialog, so the modal dialog does not block it.
        if (auto* help = dialog->findChild<THelpWindow*>()) {
            shown = help->browser()->source().fileName();
            lent = help->isVisible();
        }
        dialog->close();
    });
    menuItem("Match Details")->trigger();
    EXPECT_EQ(shown, "22.html");
    EXPECT_TRUE(lent);
    // Home again afterwards, still open.
    auto* help = window->findChild<THelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
}

// TExportPlan: the File menu item, between the saves and Exit, writes the current stage's plan; the
// entries after it the pack, the stage's glTF and the published pages.
TEST_F(MainWindowTest, ExportPlanAndMatchPackWriteTheirPdfs) {
    QStringList file;
    for (QAction* a : window->menuBar()->actions())
        if (a->menu() && a->text() == "&File")
            for (QAction* item : a->menu()->actions()) file << item->text();
    ASSERT_GE(file.size(), 7);
    EXPECT_EQ(file.mid(file.size() - 6),
              (QStringList{"Export Plan...", "Export Match Pack (PDF)...", "Export Stage 3D (glTF)...",
                           "Publish Match...", "", "Exit"}));
    EXPECT_EQ(file[file.indexOf("Save Match") + 1], "");

    prompter.openFiles.push_back(std::string(MERVANTO_DATA_DIR) + "/BoxDrill.mvs");
    menuItem("Open Stage")->trigger();
    const std::string out = "/tmp/export-plan-" + std::to_string(QCoreApplication::applicationPid()) + ".pdf";
    prompter.saveFiles.push_back(out);
    menuItem("Export Plan...")->trigger();
    ASSERT_EQ(prompter.planSheetsShown.size(), 1u);
    EXPECT_EQ(prompter.fileRequests.back().ProposedName, "Box Drill.pdf");
    std::ifstream in(out, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    std::remove(out.c_str());

    // The pack of the open stage, its pictures from the view windows.
    const std::string pack =
        "/tmp/export-pack-" + std::to_string(QCoreApplication::applicationPid()) + ".pdf";
    prompter.saveFiles.push_back(pack);
    menuItem("Export Match Pack (PDF)...")->trigger();
    std::ifstream packIn(pack, std::ios::binary);
    std::string packHead(5, '\0');
    packIn.read(packHead.data(), 5);
    EXPECT_EQ(packHead, "%PDF-");
    EXPECT_EQ(prompter.fileRequests.back().DefaultExtension, "pdf");
    std::remove(pack.c_str());

    const std::string glb = "/tmp/export-gltf-" + std::to_string(QCoreApplication::applicationPid()) + ".glb";
    prompter.saveFiles.push_back(glb);
    menuItem("Export Stage 3D (glTF)...")->trigger();
    EXPECT_EQ(prompter.fileRequests.back().ProposedName, "Box Drill.glb");
    std::ifstream glbIn(glb, std::ios::binary);
    std::string glbHead(4, '\0');
    glbIn.read(glbHead.data(), 4);
    EXPECT_EQ(glbHead, "glTF");
    std::remove(glb.c_str());

    // The pages, their overview picture from the view windows; a second time replaces them on a yes.
    window->showAll(); // the pictures come from the view windows
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->realView()));
    const std::filesystem::path pages = "/tmp/publish-" + std::to_string(QCoreApplication::applicationPid());
    for (int time = 0; time < 2; ++time) {
        prompter.saveFiles.push_back(pages.string());
        if (time == 1) prompter.answers.push_back(true); // yes, replace the folder
        menuItem("Publish Match...")->trigger();
        EXPECT_TRUE(std::filesystem::is_regular_file(pages / "stage-1.html")) << time;
        EXPECT_GT(std::filesystem::file_size(pages / "stage-1.png"), 1000u) << time;
        EXPECT_TRUE(prompter.answers.empty()) << time;
    }
    EXPECT_EQ(prompter.messages.back().kind, "information");
    std::filesystem::remove_all(pages);
}

// A report of several stages takes each stage's picture through the views, each made current in
// turn: afterwards the views show the stage that is current again, not the last one drawn.
TEST_F(MainWindowTest, AReportOfSeveralStagesLeavesTheViewsOnTheCurrentStage) {
    prompter.openFiles.push_back(std::string(MERVANTO_DATA_DIR) + "/WinterLeague.mvm");
    menuItem("Open Match")->trigger();
    window->showAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->realView()));
    ASSERT_TRUE(ws().Match.Stages[1].InUse);
    const int current = ws().Match.CurrentStage;
    const std::string out = "/tmp/several-stages-" + std::to_string(QCoreApplication::applicationPid());
    for (const char* report : {"Export Match Pack (PDF)...", "Publish Match..."}) {
        prompter.saveFiles.push_back(out);
        menuItem(report)->trigger();
        EXPECT_EQ(ws().Match.CurrentStage, current) << report;
        const SavedView shown = window->realView()->savedView();
        window->realView()->formPaint();
        EXPECT_EQ(shown.Modelview, window->realView()->savedView().Modelview) << report;
        std::filesystem::remove_all(out);
    }
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A first start lays the windows side by side inside the screen: the plan view covers no part of the
// 3D view's toolbar.
TEST_F(MainWindowTest, FirstStartPlacesTheWindowsSideBySideOnTheScreen) {
    window->showAll();
    const QRect main = window->frameGeometry(), real = window->realView()->frameGeometry(),
                plan = window->planView()->frameGeometry();
    for (const QRect& r : {main, real, plan}) EXPECT_TRUE(Area().contains(r)) << r.x() << "," << r.y();
    EXPECT_FALSE(main.intersects(plan));
    EXPECT_FALSE(plan.intersects(real));
    EXPECT_FALSE(main.intersects(real));
}

// Places stored on a larger screen come back inside this one; any dialog shown off the screen is
// brought back too.
TEST_F(MainWindowTest, StoredPlacesAndDialogsAreKeptOnTheScreen) {
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, int>>{{"MervantoTop", 1900},
                                                            {"MervantoLeft", 1990},
                                                            {"RealViewTop", 3000},
                                                            {"RealViewLeft", 4000},
                                                            {"RealViewWidth", 3000},
                                                            {"RealViewHeight", 2000},
                                                            {"PlanViewTop", 1500},
                                                            {"PlanViewLeft", 1700}})
        store.Values[name] = value;
    window = std::make_unique<TMervanto>(Workspace::Create(), store);
    window->usePrompter(prompter);
    window->reset("/tmp/");
    window->showAll();
    for (QWidget* w : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(window->realView()),
                       static_cast<QWidget*>(window->planView())})
        EXPECT_TRUE(Area().contains(w->frameGeometry())) << w->objectName().toStdString();

    QWidget dialog(window.get(), Qt::Dialog);
    dialog.resize(300, 200);
    dialog.move(Area().right() - 50, Area().bottom() - 20);
    dialog.show();
    EXPECT_TRUE(Area().contains(dialog.frameGeometry()));
}

} // namespace
} // namespace mervanto

// Undo and Redo: the Edit menu names the change, and its keys reach it from a text box, whose own
// undo would only take back the text.
namespace mervanto {
namespace {

TEST_F(MainWindowTest, UndoKeysOutsideTheBoxesTakeBackTheCommands) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* undo = control<QAction>("UndoAction");
    auto* redo = control<QAction>("RedoAction");
    ASSERT_TRUE(undo && redo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    Prop& p = stageWithTarget();
    EXPECT_EQ(undo->text(), "Undo Add");
    auto* x = control<QLineEdit>("SelectedX");
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, "2.5");
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_FLOAT_EQ(p.X, 250);
    EXPECT_EQ(undo->text(), "Undo Move");
    // Delete in a box that holds text edits the text; the Del button deletes the prop.
    control<QPushButton>("DelButton")->click();
    ASSERT_EQ(p.InUse, 0);
    EXPECT_EQ(undo->text(), "Undo Delete");

    // The box is disabled with the selection gone; the keys go where the focus went, out of the
    // boxes, where Ctrl+Z is the menu's.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.InUse, 1);
    EXPECT_EQ(ws().Match.Current().View.SelectionActive, 1);
    EXPECT_TRUE(x->isEnabled());
    EXPECT_EQ(redo->text(), "Redo Delete");
    // In a box Ctrl+Z is the box's: the typed position stays until the menu takes it back.
    x->setFocus();
    QTest::keyClick(x, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(p.X, 250);
    undo->trigger();
    EXPECT_FLOAT_EQ(p.X, 123.456f);
    EXPECT_EQ(x->text(), "1.23");
    redo->trigger();
    redo->trigger();
    EXPECT_EQ(p.InUse, 0);
    EXPECT_FALSE(redo->isEnabled());

    // New Match starts the history afresh.
    menuItem("New Match")->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo");
}

TEST_F(MainWindowTest, StageDetailsEditsAreUndoneFromTheMenu) {
    stageWithTarget();
    control<QPushButton>("StageDetailsButton")->click();
    auto* memo = window->stageDetails()->findChild<QPlainTextEdit*>("InstructionsMemo");
    memo->setFocus();
    QTest::keyClicks(memo, "Start");
    // The window runs no command of the main window's: its input is recorded once handled.
    QApplication::processEvents();
    auto* undo = control<QAction>("UndoAction");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "Undo Stage Details");
    undo->trigger();
    EXPECT_EQ(ws().Match.Current().Instructions, "");
    EXPECT_EQ(memo->toPlainText(), "");
}

} // namespace
} // namespace mervanto

// Several props at once through the window: Ctrl+A selects the stage, the status line counts it, the
// rotate key and Mirror Left-Right move all of it as one undo step, Escape ends it.
namespace mervanto {
namespace {

TEST_F(MainWindowTest, SelectAllMirrorAndOneUndoForTheGroup) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    stageWithTarget();
    ws().Match.CursorX = 300;
    ws().Match.CursorZ = 400;
    control<QPushButton>("PopperFull")->click();
    auto* count = control<QLabel>("SelectionCount");
    EXPECT_EQ(count->text(), "");

    QWidget* chooser = control("PropComboBox");
    QTest::keyClick(chooser, Qt::Key_A, Qt::ControlModifier);
    const Stage& st = ws().Match.Current();
    EXPECT_EQ(st.Props[0].Selected + st.Props[1].Selected, 2);
    EXPECT_EQ(st.SelectedProp, 1); // the popper stays the one the boxes show
    EXPECT_EQ(count->text(), "2 props selected");

    const float targetX = st.Props[0].X, popperX = st.Props[1].X;
    auto* mirror = control<QAction>("MirrorAction");
    mirror->trigger();
    const float centre = 0.5f * ws().Ranges.Main[st.RangeIndex].FrontWidth;
    EXPECT_FLOAT_EQ(st.Props[0].X, 2 * centre - targetX);
    EXPECT_FLOAT_EQ(st.Props[1].X, 2 * centre - popperX);
    EXPECT_EQ(control<QLineEdit>("SelectedX")->text(),
              QString::fromStdString(FormatLength(st.Props[1].X, false)));
    auto* undo = control<QAction>("UndoAction");
    EXPECT_EQ(undo->text(), "Undo Move Props");
    undo->trigger();
    EXPECT_FLOAT_EQ(st.Props[0].X, targetX);
    EXPECT_FLOAT_EQ(st.Props[1].X, popperX);
    EXPECT_EQ(count->text(), "2 props selected");

    QTest::keyClick(chooser, Qt::Key_Escape);
    EXPECT_EQ(st.View.SelectionActive, 0);
    EXPECT_EQ(count->text(), "");
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

// A drag in the 3D view is a step the Edit menu offers at once, for a group as for one prop.
TEST_F(MainWindowTest, AGroupDragInThe3DViewCanBeUndoneFromTheMenu) {
    window->showAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->realView()));
    stageWithTarget();
    ws().Match.CursorX = 400;
    control<QPushButton>("PopperFull")->click();
    menuItem("Select All")->trigger();
    ASSERT_EQ(SelectionCount(ws()), 2);
    auto* undo = control<QAction>("UndoAction");
    const float x0 = ws().Match.Current().Props[0].X;
    QWindow* surface = window->realView()->canvas()->surface();
    for (int i = 0; i < 50 && !window->realView()->hasContext(); ++i) QTest::qWait(20);
    window->realView()->formPaint();
    const QPoint middle(surface->width() / 2, surface->height() / 2);
    QTest::mousePress(surface, Qt::LeftButton, Qt::ControlModifier, middle + QPoint(0, 80));
    for (int dy : {70, 60, 50}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(middle + QPoint(30, dy)),
                         surface->mapToGlobal(QPointF(middle + QPoint(30, dy))), Qt::NoButton, Qt::LeftButton,
                         Qt::ControlModifier);
        QApplication::sendEvent(surface, &move);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::ControlModifier, middle + QPoint(30, 50));
    ASSERT_NE(ws().Match.Current().Props[0].X, x0) << "the drag moved the group";
    QTest::qWait(50);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo Move Props");
    undo->trigger();
    EXPECT_FLOAT_EQ(ws().Match.Current().Props[0].X, x0);
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

// Stage Details shown near the bottom of the screen keeps room for its title bar, so its bottom
// stays on the screen once the window manager frames it.
TEST_F(MainWindowTest, StageDetailsOpensWholeOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TInstructions* details = window->stageDetails();
    details->move(area.left() + 100, area.bottom() - details->height());
    window->showStageDetails(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(details));
    const int titleBar = details->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_LE(details->geometry().bottom(), area.bottom());
    EXPECT_GE(details->geometry().top() - titleBar, area.top());
    EXPECT_LE(details->frameGeometry().top() + titleBar + details->height() - 1, area.bottom());
    window->showStageDetails(false);
}

} // namespace
} // namespace mervanto
