// The "Options" window over its data: five tabs filled from it, a Save the check refuses staying open
// at the box to correct, Browse the only way to change a folder, and Cancel handing nothing back.
#include "ui/OptionsDialog.h"

#include "ModalHelper.h"
#include "support/FakePrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace mervanto {
namespace {

// Runs the Options window against one set of known settings, which gtest builds afresh for each
// test. Data goes in through load and comes out through store, or both happen inside RunOptions
// while a WhenModal lambda presses the buttons. The fixture's prompter is wired in as Messages, so
// a refused Save leaves a recorded message to compare and opens no box that would block the click.
// Tests that call RunOptions pass a copy, which keeps the fixture's values intact for later
// checks.
struct OptionsWindow : ::testing::Test {
    test::FakePrompter prompter;
    OptionsData data;

    void SetUp() override {
        data.DarkenPrinting = "30";
        data.Imperial = true;
        data.AuthorsName = "Ann";
        // The final line break is deliberate: the memo must show the text exactly, without
        // trimming it.
        data.DefaultAssumptions = "First\nSecond\n";
        data.GlobalShowTags = true;
        data.Snap = true;
        data.WorkingDirectory = "/work/";
        data.InstallDirectory = "/opt/mervanto/";
        data.Messages = &prompter;
    }
};

TEST_F(OptionsWindow, SixTabsShowTheData) {
    TOptions dialog;
    dialog.load(data);
    EXPECT_EQ(dialog.windowTitle(), "Options");
    // Stops the test on a wrong count, since the loop below asks for exactly six captions.
    ASSERT_EQ(dialog.tabs->count(), 6);
    QStringList captions;
    for (int i = 0; i < 6; ++i) captions << dialog.tabs->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Profiles", "Printing", "International", "Author", "General", "Rules"}));
    EXPECT_EQ(dialog.darkenPrinting->text(), "30");
    EXPECT_TRUE(dialog.feetRadioButton->isChecked());
    EXPECT_EQ(dialog.authorsName->text(), "Ann");
    EXPECT_EQ(dialog.defaultAssumptionsMemo->toPlainText(), "First\nSecond\n");
    EXPECT_TRUE(dialog.globalShowTagsCheck->isChecked());
    EXPECT_TRUE(dialog.snapCheck->isChecked());
    dialog.snapCheck->setChecked(false);
    // A separate target shows that the cleared box is read from the widget, while the fixture's
    // Snap stays true.
    OptionsData stored;
    dialog.store(stored);
    EXPECT_FALSE(stored.Snap);
    EXPECT_EQ(dialog.installDirectory->text(), "/opt/mervanto/");
    EXPECT_TRUE(dialog.installDirectory->isReadOnly());
    EXPECT_TRUE(dialog.workingDirectory->isReadOnly());
    // The default button is the one Enter presses in a Qt dialog, so Enter means Save.
    EXPECT_TRUE(dialog.saveButton->isDefault());
}

TEST_F(OptionsWindow, PaperAndBitmapCopiesOnThePrintingTab) {
    // The setting in any letter case, or no paper name at all, which follows the locale.
    const struct {
        std::string setting;
        int index;
        std::string stored;
    } cases[] = {{"", 0, ""}, {"a3", 2, "A3"}, {"Letter", 3, "Letter"}, {"B5", 0, ""}};
    // A known name is matched without regard to case and stored in its listed spelling: a3 selects
    // row 2 and comes back as A3. An unknown one such as B5 falls back to row 0, which stores an
    // empty name.
    for (const auto& c : cases) {
        data.Paper = c.setting;
        // True for the Letter case alone, so the loop covers both states of the check box.
        data.BitmapFallback = c.index == 3;
        // A new dialog for each case, so no selection carries over from the one before.
        TOptions dialog;
        dialog.load(data);
        EXPECT_EQ(dialog.paperBox->currentIndex(), c.index) << c.setting;
        EXPECT_TRUE(dialog.paperBox->itemText(0).startsWith("From the locale"));
        EXPECT_EQ(dialog.bitmapFallbackCheck->isChecked(), c.index == 3);
        OptionsData stored;
        dialog.store(stored);
        EXPECT_EQ(stored.Paper, c.stored) << c.setting;
        EXPECT_EQ(stored.BitmapFallback, c.index == 3);
    }
}

TEST_F(OptionsWindow, TheAutosaveIntervalIsABoxOnTheGeneralTab) {
    data.AutosaveMinutes = "2";
    // Starts at a value no tab has, so a lambda that never ran cannot pass for a right answer.
    int tabShown = -1;
    bool focused = false;
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TOptions*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->autosaveMinutes->text(), "2");
        // The box sits directly on its tab page, so its parent is what indexOf can look up. Index
        // 4 is General.
        EXPECT_EQ(d->tabs->indexOf(d->autosaveMinutes->parentWidget()), 4);
        // Zero is just outside the accepted range, which starts above 0 and ends at 1440.
        d->autosaveMinutes->setText("0");
        QTest::mouseClick(d->saveButton, Qt::LeftButton);
        tabShown = d->tabs->currentIndex();
        // focusWidget names the box that has the focus within the dialog even when the window is
        // not the active one, where hasFocus would be false. The selected text lets the user type
        // straight over the bad value.
        focused = d->focusWidget() == d->autosaveMinutes && d->autosaveMinutes->selectedText() == "0";
        d->autosaveMinutes->setText("5");
        QTest::mouseClick(d->saveButton, Qt::LeftButton);
    });
    // Only the second Save succeeds, so the copy ends with 5 and the prompter holds one message,
    // from the first.
    OptionsData shown = data;
    ASSERT_TRUE(RunOptions(nullptr, shown));
    EXPECT_EQ(tabShown, 4) << "the General tab";
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "Autosave every must be a number of minutes above 0 and at most 1440");
    EXPECT_TRUE(focused);
    EXPECT_EQ(shown.AutosaveMinutes, "5");
}

TEST_F(OptionsWindow, ARefusedSaveStaysOpenAndBrowseChangesTheFolder) {
    bool stillOpen = false;
    int tabShown = -1;
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TOptions*>(w);
        ASSERT_NE(d, nullptr);
        d->darkenPrinting->setText("250");
        // Changed before the refused Save and not touched again, so the Imperial check after the
        // run proves that a refusal keeps the other edits.
        d->metresRadioButton->setChecked(true);
        QTest::mouseClick(d->saveButton, Qt::LeftButton);
        stillOpen = d->isVisible();
        tabShown = d->tabs->currentIndex();
        d->darkenPrinting->setText("45");
        // Replaces the folder picker, so no real one opens. It is given the current folder as its
        // starting point and answers without a final slash, which the dialog adds: /srv/mervanto
        // becomes /srv/mervanto/.
        d->browseFolder = [](const QString& title, const QString& from) {
            EXPECT_EQ(title, "Browse Folders");
            EXPECT_EQ(from, "/opt/mervanto/");
            return QString("/srv/mervanto");
        };
        QTest::mouseClick(d->browseInstallButton, Qt::LeftButton);
        EXPECT_EQ(d->installDirectory->text(), "/srv/mervanto/");
        QTest::mouseClick(d->saveButton, Qt::LeftButton);
    });
    OptionsData shown = data;
    ASSERT_TRUE(RunOptions(nullptr, shown));
    EXPECT_TRUE(stillOpen);
    // The refusal brings up the tab that holds the bad box, here Printing.
    EXPECT_EQ(tabShown, 1);
    EXPECT_EQ(prompter.messages, (std::vector<test::Message>{
                                     {"warning", "Darken Printing Percent must be a number from 1 to 100"}}));
    EXPECT_EQ(shown.DarkenPrinting, "45");
    EXPECT_FALSE(shown.Imperial);
    EXPECT_EQ(shown.InstallDirectory, "/srv/mervanto/");
    // Browsing for one folder must leave the other alone.
    EXPECT_EQ(shown.WorkingDirectory, "/work/");

    test::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TOptions*>(w);
        d->authorsName->setText("Bob");
        QTest::mouseClick(d->cancelButton, Qt::LeftButton);
    });
    // Copied from the fixture again, not from shown, so Ann is the name that Cancel has to
    // preserve.
    OptionsData cancelled = data;
    EXPECT_FALSE(RunOptions(nullptr, cancelled));
    EXPECT_EQ(cancelled.AuthorsName, "Ann");
}

} // namespace
} // namespace mervanto
