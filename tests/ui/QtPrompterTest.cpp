// The message boxes the commands ask for: icon, buttons and text as given, and the answer read back
// from the button pressed.
#include "ui/QtPrompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTextDocument>
#include <QTimer>
#include <functional>

namespace mervanto {
namespace {

// The prompter is driven through real modal boxes. Such a call returns only once its box is
// answered, so the answer has to be queued first as a zero timer, which the box's own event loop
// then runs. The timer finds the active modal widget, records what it shows and clicks a button,
// which ends the loop and lets the call return. The progress bar needs none of this, since each
// Progress call returns while its dialog stays up as a child of the window.
struct Shown {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString text;
};

// Presses `answer` on the next message box and reports what it showed.
Shown AnswerNextBox(QMessageBox::StandardButton answer, const std::function<void()>& ask) {
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // ASSERT_NE needs a function returning void, which this lambda is and AnswerNextBox is
        // not. On failure it leaves the lambda only, and `shown` keeps its NoIcon default.
        ASSERT_NE(box, nullptr);
        shown = {box->icon(), box->standardButtons(), box->text()};
        // `answer` must be one of the buttons the box offers, since button() gives null for any
        // other. The click comes last because it closes the box.
        box->button(answer)->click();
    });
    ask();
    return shown;
}

TEST(QtPrompter, BoxesHaveTheirIconsAndButtons) {
    QtPrompter prompter(nullptr);
    // Starts true so that the Cancel answer has to change it. The answers then alternate, Ok true,
    // No false, Yes true, so a result left over from the call before fails its check.
    bool ok = true;
    Shown s = AnswerNextBox(QMessageBox::Ok, [&] { prompter.Warning("Nothing Selected"); });
    EXPECT_EQ(s.icon, QMessageBox::Warning);
    EXPECT_EQ(s.buttons, QMessageBox::Ok);
    EXPECT_EQ(s.text, "Nothing Selected");

    s = AnswerNextBox(QMessageBox::Ok, [&] { prompter.Information("Saved"); });
    EXPECT_EQ(s.icon, QMessageBox::Information);
    s = AnswerNextBox(QMessageBox::Ok, [&] { prompter.Error("'x' is not a valid integer value"); });
    EXPECT_EQ(s.icon, QMessageBox::Critical);

    s = AnswerNextBox(QMessageBox::Cancel, [&] { ok = prompter.OkCancel("Confirm Clear this Stage"); });
    EXPECT_EQ(s.icon, QMessageBox::Warning);
    EXPECT_EQ(s.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_FALSE(ok);
    AnswerNextBox(QMessageBox::Ok, [&] { ok = prompter.OkCancel("Confirm Clear this Stage"); });
    EXPECT_TRUE(ok);

    s = AnswerNextBox(QMessageBox::No, [&] { ok = prompter.YesNo("Clear?"); });
    EXPECT_EQ(s.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_FALSE(ok);
    AnswerNextBox(QMessageBox::Yes, [&] { ok = prompter.YesNo("Clear?"); });
    EXPECT_TRUE(ok);
}

TEST(QtPrompter, ProgressShowsABarUntilDone) {
    QWidget window;
    QtPrompter prompter(&window);
    // Looked up afresh at each use, because the dialog goes away at the last step. No event loop
    // runs between step 4 of 4 and the null check, so the dialog must be out of the window's
    // children when Progress returns.
    const auto bar = [&] { return window.findChild<QProgressDialog*>("progress"); };
    prompter.Progress("Writing the match pack", 1, 4);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->labelText(), "Writing the match pack");
    EXPECT_EQ(bar()->maximum(), 4);
    EXPECT_EQ(bar()->value(), 1);
    prompter.Progress("Writing the match pack", 3, 4);
    EXPECT_EQ(bar()->value(), 3);
    prompter.Progress("Writing the match pack", 4, 4);
    EXPECT_EQ(bar(), nullptr);
}

TEST(QtPrompter, TextsFromFilesShowAsTheyAre) {
    // A stage name or conversion error from a crafted file must not be taken for markup.
    QtPrompter prompter(nullptr);
    const QString text = "'<h1>Big</h1><img src=x>' is not a valid floating point value";
    // Qt's automatic format would take this text for markup, so only an explicitly plain box
    // passes the check below.
    ASSERT_TRUE(Qt::mightBeRichText(text));
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    prompter.Error(text.toStdString());
    EXPECT_EQ(format, Qt::PlainText);
}

} // namespace
} // namespace mervanto
