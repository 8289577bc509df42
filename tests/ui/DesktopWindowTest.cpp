// The main window as a desktop program: files handed to it open with the File menu's questions,
// Recent Files lists what was opened and saved, and the title follows the match and its changes.
#include "ui/MainWindow.h"

#include "support/FakePrompter.h"
#include "ui/StageDetailsWindow.h"
#include "ui/views/PlanView.h"
#include "ui/views/RealView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <unistd.h>

namespace mervanto {
namespace {

namespace fs = std::filesystem;

const std::string kData = MERVANTO_DATA_DIR;

class DesktopWindowTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("desktop-window-" + std::to_string(::getpid()));
    MemorySettingsStore store;
    test::FakePrompter prompter;
    std::unique_ptr<TMervanto> window;

    void SetUp() override {
        fs::create_directories(dir);
        store.Values["InstallDirectory"] = kData + "/";
        store.Values["WorkingDirectory"] = dir.string() + "/";
        window = std::make_unique<TMervanto>(Workspace::Create(), store);
        window->usePrompter(prompter);
        window->reset(dir.string() + "/");
    }
    void TearDown() override {
        window.reset();
        fs::remove_all(dir);
    }

    Workspace& ws() { return window->workspace(); }
    std::string path(const char* name) { return (dir / name).string(); }
    QMenu* fileMenu() { return window->menuBar()->actions().front()->menu(); }
    QAction* fileItem(const QString& caption) {
        for (QAction* a : fileMenu()->actions())
            if (a->text() == caption) return a;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    // The Recent Files entries as the File menu shows them when it opens.
    QList<QAction*> recentEntries() {
        emit fileMenu()->aboutToShow();
        return window->findChild<QMenu*>("RecentFilesMenu")->actions();
    }
    // Lets the event loop run until it waits for more events, as it does between user actions.
    static void settle() {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

TEST_F(DesktopWindowTest, GivenFilesOpenInOrderWithTheMenusQuestionsAndNoDialog) {
    window->openFiles({kData + "/BoxDrill.mvs", kData + "/WinterLeague.mvm", path("notes.txt")});
    EXPECT_TRUE(prompter.fileRequests.empty());
    EXPECT_EQ(prompter.messages,
              (std::vector<test::Message>{
                  {"warning", "File [" + path("notes.txt") + "] is not a Mervanto stage or match file"}}));
    ASSERT_EQ(prompter.pickerShown.size(), 1u);
    EXPECT_EQ(ws().Match.MatchName, "Winter League Round 1");
    EXPECT_EQ(ws().Recent.Paths,
              (std::vector<std::string>{kData + "/WinterLeague.mvm", kData + "/BoxDrill.mvs"}));
    // An opened file starts a fresh history: the open itself is nothing to undo.
    EXPECT_FALSE(window->findChild<QAction*>("UndoAction")->isEnabled());
}

TEST_F(DesktopWindowTest, RecentFilesListsOpensAndSavesAndDropsAFileThatIsGone) {
    QAction* submenu = window->findChild<QMenu*>("RecentFilesMenu")->menuAction();
    EXPECT_TRUE(recentEntries().isEmpty());
    EXPECT_FALSE(submenu->isEnabled());
    const QList<QAction*> items = fileMenu()->actions();
    const qsizetype at = items.indexOf(submenu);
    ASSERT_GT(at, 1);
    EXPECT_TRUE(items[at - 1]->isSeparator());
    EXPECT_EQ(items[at - 2]->text(), "Save As...");
    EXPECT_TRUE(items[at + 1]->isSeparator());

    prompter.openFiles.push_back(kData + "/BoxDrill.mvs");
    fileItem("Open Stage")->trigger();
    prompter.saveFiles.push_back(path("copy & more.mvs"));
    fileItem("Save Stage")->trigger();
    QList<QAction*> entries = recentEntries();
    EXPECT_TRUE(submenu->isEnabled());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->text().startsWith("&1 ")) << entries[0]->text().toStdString();
    EXPECT_TRUE(entries[0]->text().endsWith("copy && more.mvs")) << entries[0]->text().toStdString();
    EXPECT_EQ(entries[0]->toolTip().toStdString(), path("copy & more.mvs"));
    EXPECT_EQ(entries[1]->toolTip().toStdString(), kData + "/BoxDrill.mvs");
    EXPECT_EQ(store.ReadStringSetting("RecentFile0"), path("copy & more.mvs"));

    // The saved copy goes away: its entry says so and comes off the menu and the settings.
    fs::remove(path("copy & more.mvs"));
    prompter.messages.clear();
    entries[0]->trigger();
    EXPECT_EQ(prompter.messages,
              (std::vector<test::Message>{{"warning", "File [" + path("copy & more.mvs") +
                                                          "] is gone, it is taken off Recent Files"}}));
    entries = recentEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(store.ReadStringSetting("RecentFile0"), kData + "/BoxDrill.mvs");
    EXPECT_EQ(store.ReadStringSetting("RecentFile1"), "");

    // An entry opens as the menu would, with no file dialog.
    const std::size_t dialogs = prompter.fileRequests.size();
    entries[0]->trigger();
    EXPECT_EQ(prompter.fileRequests.size(), dialogs);
    EXPECT_EQ(ws().Match.StageFileName, kData + "/BoxDrill.mvs");
    EXPECT_EQ(ws().Match.CurrentStage, 1);

    // The next start reads the list back.
    store.Values["RecentFile1"] = path("other.mvm");
    window->reset(dir.string() + "/");
    EXPECT_EQ(ws().Recent.Paths, (std::vector<std::string>{kData + "/BoxDrill.mvs", path("other.mvm")}));
}

TEST_F(DesktopWindowTest, TitleShowsTheMatchNameAndAStarWhileUnsaved) {
    EXPECT_EQ(window->windowTitle(), "Mervanto"); // nothing to lose at start-up
    window->openFiles({kData + "/WinterLeague.mvm"});
    EXPECT_EQ(window->windowTitle(), "Winter League Round 1 - Mervanto"); // as the file holds it
    // Looking around and selecting lose nothing.
    ws().Match.Current().Props[0].Selected = 1;
    ws().Match.Current().View.SelectionActive = 1;
    ws().Match.Current().SelectedProp = 0;
    fileItem("Save Match"); // the menu is there
    settle();
    EXPECT_EQ(window->windowTitle(), "Winter League Round 1 - Mervanto");

    // An edit in Stage Details goes past the main window's refresh; the title still follows it.
    window->showStageDetails(true);
    window->stageDetails()->findChild<QPlainTextEdit*>("InstructionsMemo")->setPlainText("Start seated");
    settle();
    EXPECT_EQ(window->windowTitle(), "*Winter League Round 1 - Mervanto");
    prompter.saveFiles.push_back(path("m.mvm"));
    fileItem("Save Match")->trigger();
    EXPECT_EQ(window->windowTitle(), "Winter League Round 1 - Mervanto");

    // Close Match forgets the match, its name too; nothing is left unsaved.
    window->stageDetails()->findChild<QPlainTextEdit*>("InstructionsMemo")->setPlainText("Start standing");
    settle();
    fileItem("Close Match")->trigger();
    EXPECT_EQ(prompter.messages.back(), (test::Message{"saveDiscardCancel", "Save changes to m.mvm?"}));
    EXPECT_EQ(window->windowTitle(), "Mervanto");
}

// A paint before the 3D view has rebuilt the range lines would be painted again after it.
TEST_F(DesktopWindowTest, OpeningAMatchPaintsEachShownViewOnce) {
    window->showAll();
    for (int i = 0; i < 20 && !(window->realView()->painted() && window->planView()->painted()); ++i)
        settle();
    ASSERT_TRUE(window->realView()->painted() && window->planView()->painted());
    const auto reals = window->realView()->paintCount(), plans = window->planView()->paintCount();
    window->openFiles({kData + "/WinterLeague.mvm"});
    settle();
    EXPECT_EQ(window->realView()->paintCount(), reals + 1);
    EXPECT_EQ(window->planView()->paintCount(), plans + 1);
}

} // namespace
} // namespace mervanto

namespace mervanto {
namespace {

// The sample match: "Car Park" typed over "Box Drill" and Enter switch to the Car Park stage; the
// match keeps one stage of each name.
TEST_F(DesktopWindowTest, TypingAnotherStagesNameSwitchesToIt) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->openFiles({kData + "/WinterLeague.mvm"});
    ASSERT_EQ(ws().Match.Current().StageName, "Box Drill");
    auto* box = window->findChild<QComboBox*>("StageNameEdit");
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "Car Park");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(ws().Match.Current().StageName, "Car Park");
    EXPECT_EQ(ws().Match.Stages[0].StageName, "Box Drill");
    EXPECT_EQ(box->currentText(), "Car Park");
}

} // namespace
} // namespace mervanto
