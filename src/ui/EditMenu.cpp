// Undo and Redo in the Edit menu. Commands record their own steps; this catches what no command
// wraps (the stage details window's boxes, the views' tool buttons) once the input is handled, and
// leaves Ctrl+Z and Ctrl+Y in a text box to the box: they take back typing, the menu takes back commands.
#include "ui/EditMenu.h"

#include "app/History.h"
#include "app/Workspace.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace mervanto {

namespace {

bool IsRedoKey(const QKeyEvent* e) {
    const QKeyCombination key = e->keyCombination();
    return e->matches(QKeySequence::Redo) || key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

// A box being typed in: its undo and redo keys edit its text.
bool IsTextBox(const QObject* o) {
    if (const auto* line = qobject_cast<const QLineEdit*>(o)) return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(o)) return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(o)) return !rich->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(o) != nullptr;
}

void RedoText(QObject* o) {
    if (auto* line = qobject_cast<QLineEdit*>(o)) line->redo();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(o)) plain->redo();
    if (auto* rich = qobject_cast<QTextEdit*>(o)) rich->redo();
}

} // namespace

EditMenu::EditMenu(QAction& undo, QAction& redo, Workspace& ws, std::function<bool(const QWidget*)> ours,
                   std::function<void()> refreshPanel)
    : QObject(&undo), ws_(ws), ours_(std::move(ours)), refresh_(std::move(refreshPanel)), undo_(&undo),
      redo_(&redo) {
    qApp->installEventFilter(this);
    refresh();
}

void EditMenu::refresh() {
    const History& h = ws_.History;
    undo_->setText(QString::fromStdString(UndoCaption(h)));
    undo_->setEnabled(CanUndo(h));
    redo_->setText(QString::fromStdString(RedoCaption(h)));
    redo_->setEnabled(CanRedo(h));
}

void EditMenu::restartIfChanged() {
    if (!ws_.History.LastChanged) return;
    StartHistory(ws_);
    refresh();
}

bool EditMenu::isOurs(QObject* watched) const {
    // The views' GL surfaces are windows of their own, not widgets: a drag there is ours too (a
    // dialog's events are held back by recordSoon while it is open).
    if (watched->isWindowType()) return true;
    if (!watched->isWidgetType()) return false;
    const QWidget* w = static_cast<QWidget*>(watched)->window();
    return ours_(w);
}

void EditMenu::recordSoon() {
    if (recordPosted_) return;
    recordPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        recordPosted_ = false;
        // A dialog open means a command is still on its way; it records when it ends.
        if (QApplication::activeModalWidget()) return;
        if (RecordStep(ws_)) refresh_();
        refresh(); // a view's own record leaves the captions to this
    });
}

bool EditMenu::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Left unaccepted, the key goes to the menu's shortcut instead of the box's own undo; with
        // nothing in the history the box keeps it.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QAction* action = key->matches(QKeySequence::Undo) ? undo_ : IsRedoKey(key) ? redo_ : nullptr;
        if (action && IsTextBox(watched)) {
            event->accept(); // the box's own key
            return false;
        }
        if (action && action->isEnabled() && isOurs(watched)) {
            event->ignore();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        SealHistory(ws_.History);
        break;
    case QEvent::FocusIn:
        // The program hands the focus back after a command (OtherFocusReason); the user moving it
        // ends the edit.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason) SealHistory(ws_.History);
        break;
    case QEvent::KeyPress:
        // Ctrl+Y is no redo key of every box; here it is, as the menu shows it.
        if (const auto* key = static_cast<QKeyEvent*>(event);
            IsTextBox(watched) && IsRedoKey(key) && !key->matches(QKeySequence::Redo)) {
            RedoText(watched);
            return true;
        }
        if (isOurs(watched)) recordSoon();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (isOurs(watched)) recordSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mervanto
