// The stage and match file dialogs: filters, suffix and overwrite question as the request asks, the
// preview box at the bottom of the open dialogs following the selected file, and the chosen path.
#include "ui/FileDialog.h"

#include "ModalHelper.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace mervanto {
namespace {

namespace fs = std::filesystem;

// The tests build a FileDialogRequest, then either inspect the dialog that MakeFileDialog returns
// or run it through RunFileDialog, with a WhenModal lambda acting as the user. The two helpers
// here supply a save and an open request, and each test fills in folder and name. Files live in a
// folder that the fixture makes afresh for each test. The chosen path comes back in the request,
// so a request used twice still carries the earlier answer unless it is cleared.
FileDialogRequest SaveStageRequest() {
    FileDialogRequest r;
    r.Filter = "Mervanto Files (*.mvs)|*.mvs|All Files (*.*)|*.*";
    r.DefaultExtension = "mvs";
    r.ConfirmOverwrite = true;
    r.Save = true;
    return r;
}

FileDialogRequest OpenStageRequest() {
    FileDialogRequest r;
    r.Title = "Open Stage";
    r.Filter = "Stage Files (*.mvs)|*.mvs";
    r.DefaultExtension = "mvs";
    // Stands in for reading a real stage file: the text names the file, so a test can tell which
    // one was previewed. The throw for broken.mvs lets a test check that a failing preview ends as
    // an empty box and not as an exception.
    r.Preview = [](const std::string& path) {
        const std::string name = fs::path(path).filename().string();
        if (name == "broken.mvs") throw std::runtime_error("unreadable");
        return "preview of " + name;
    };
    return r;
}

// Gives each test a folder with three stage files and an empty subfolder. Tests rely on exactly
// these four entries.
struct FileDialogs : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep tests that run at the same time in separate
        // processes out of each other's folder.
        dir = fs::temp_directory_path() /
              ("mervanto-dialogs-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears what an interrupted run with the same process id may have left, so the entry
        // count stays right.
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        for (const char* name : {"a.mvs", "b.mvs", "broken.mvs"}) std::ofstream(dir / name) << "Mervanto\n";
    }
    void TearDown() override { fs::remove_all(dir); }
    QString Path(const char* name) const { return QString::fromStdString((dir / name).string()); }
};

TEST(FileDialogFilters, WindowsPairsBecomeQtNameFilters) {
    // The input alternates caption and pattern. A pattern already in the caption is not added
    // twice, and "*.*" becomes "*", because Qt would take "*.*" to require a dot in the name.
    EXPECT_EQ(NameFilters("Mervanto Files (*.mvs)|*.mvs|All Files (*.*)|*.*"),
              (QStringList{"Mervanto Files (*.mvs)", "All Files (*)"}));
    // Here the caption has no pattern, so it is appended, with the semicolon list turned into Qt's
    // space-separated one.
    EXPECT_EQ(NameFilters("Stages and matches|*.mvs; *.mvm"),
              (QStringList{"Stages and matches (*.mvs *.mvm)"}));
    // A caption with no pattern after it is dropped, and the pairs before it are kept.
    EXPECT_EQ(NameFilters("Texts (*.txt)|*.txt|Dangling"), (QStringList{"Texts (*.txt)"}));
    EXPECT_EQ(NameFilters(""), QStringList{});
}

TEST_F(FileDialogs, SaveDialogAsTheRequestAsks) {
    FileDialogRequest save = SaveStageRequest();
    save.InitialFolder = dir.string();
    save.ProposedName = "Bay 3.mvs";
    // Made without a parent, so the test owns the dialog and must delete it.
    std::unique_ptr<QFileDialog> d(MakeFileDialog(nullptr, save));
    // The other checks need Qt's own dialog: a native one has no child widgets such as
    // fileNameEdit to find.
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d->nameFilters(), (QStringList{"Mervanto Files (*.mvs)", "All Files (*)"}));
    EXPECT_EQ(d->defaultSuffix(), "mvs");
    EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(d->directory(), QDir(QString::fromStdString(dir.string())));
    EXPECT_EQ(d->findChild<QLineEdit*>("fileNameEdit")->text(), "Bay 3.mvs");
    EXPECT_EQ(d->findChild<QPlainTextEdit*>("PreviewMemo"), nullptr);

    save.ConfirmOverwrite = false;
    d.reset(MakeFileDialog(nullptr, save));
    EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));

    // A name typed without an extension gets the default one.
    test::WhenModal([](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        fd->findChild<QLineEdit*>("fileNameEdit")->setText("plan");
        // QFileDialog::accept is protected. Calling it through QDialog, where it is public and
        // virtual, still runs the QFileDialog version, which turns "plan" into plan.mvs.
        static_cast<QDialog*>(fd)->accept(); // the dialog's own accept: suffix, checks
    });
    save.ProposedName.clear();
    ASSERT_TRUE(RunFileDialog(nullptr, save));
    EXPECT_EQ(save.ChosenPath, (dir / "plan.mvs").string());
}

TEST_F(FileDialogs, OpenDialogsPreviewTheSelectedFileAtTheBottom) {
    FileDialogRequest open = OpenStageRequest();
    open.InitialFolder = dir.string();
    std::unique_ptr<QFileDialog> d(MakeFileDialog(nullptr, open));
    EXPECT_EQ(d->windowTitle(), "Open Stage");
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(d->nameFilters(), QStringList{"Stage Files (*.mvs)"});
    EXPECT_EQ(d->defaultSuffix(), "mvs");
    auto* memo = d->findChild<QPlainTextEdit*>("PreviewMemo");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto* grid = qobject_cast<QGridLayout*>(d->layout());
    ASSERT_NE(grid, nullptr);
    // Row starts at -1 so that a memo missing from the grid, which leaves it unset, fails the
    // check below.
    int row = -1, column, rows, columns;
    grid->getItemPosition(grid->indexOf(memo), &row, &column, &rows, &columns);
    // Last row and full width: the preview sits under everything else in the dialog.
    EXPECT_EQ(row, grid->rowCount() - 1);
    EXPECT_EQ(columns, grid->columnCount());

    d->show();
    auto* list = d->findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    // QFileSystemModel reads folders in the background, so rows arrive late. Four are expected:
    // a.mvs, b.mvs, broken.mvs and sub. Picking before that could find no file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) >= 4; }));
    const auto pick = [&](const char* name) { list->setCurrentIndex(model->index(Path(name))); };

    pick("a.mvs");
    EXPECT_EQ(memo->toPlainText(), "preview of a.mvs");
    pick("b.mvs");
    EXPECT_EQ(memo->toPlainText(), "preview of b.mvs");
    pick("broken.mvs");
    EXPECT_EQ(memo->toPlainText(), "");
    // Fills the box again first. It is empty after broken.mvs, so clearing the selection straight
    // away would prove nothing.
    pick("a.mvs");
    list->setCurrentIndex({});
    EXPECT_EQ(memo->toPlainText(), "");

    // Typing a name follows it too, with or without the extension; a name of no file empties the box.
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    const auto type = [&](const char* text) {
        // Starts from an empty field, so the keys spell exactly the given name.
        name->clear();
        QTest::keyClicks(name, text);
    };
    type("b");
    EXPECT_EQ(memo->toPlainText(), "preview of b.mvs");
    type("a.mvs");
    EXPECT_EQ(memo->toPlainText(), "preview of a.mvs");
    type("nothing");
    EXPECT_EQ(memo->toPlainText(), "");
    // This name exists but is a folder, which has no preview either.
    type("sub");
    EXPECT_EQ(memo->toPlainText(), "");
}

TEST_F(FileDialogs, ChosenPathOrNothingOnCancel) {
    FileDialogRequest open = OpenStageRequest();
    // Deliberately a different folder from the one in ProposedName, so the directory check shows
    // which of the two was used.
    open.InitialFolder = "/";
    open.ProposedName = (dir / "b.mvs").string(); // a path from the last open: its folder wins
    test::WhenModal([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->directory(), QDir(QString::fromStdString(dir.string())));
        EXPECT_EQ(fd->findChild<QPlainTextEdit*>("PreviewMemo")->toPlainText(), "preview of b.mvs");
        static_cast<QDialog*>(fd)->accept(); // the dialog's own accept: suffix, checks
    });
    ASSERT_TRUE(RunFileDialog(nullptr, open));
    EXPECT_EQ(open.ChosenPath, (dir / "b.mvs").string());

    test::WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // The run before left b.mvs here; without clearing it, the last check could not show that
    // Cancel stores nothing.
    open.ChosenPath.clear();
    EXPECT_FALSE(RunFileDialog(nullptr, open));
    EXPECT_EQ(open.ChosenPath, ""); // Cancel stores nothing
}

} // namespace
} // namespace mervanto
