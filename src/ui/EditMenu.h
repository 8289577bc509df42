// The main window's Edit menu: Undo and Redo over the core's history, their keys in every window
// of the program, and the input that ends an edit or a step between the commands' own records.
#pragma once

#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace mervanto {

struct Workspace;

class EditMenu : public QObject {
    Q_OBJECT
public:
    // Undo and redo are the menu's entries, which run the history's steps; this names them and
    // keeps their keys. ours tells the program's own windows (main window, views, stage details)
    // from dialogs; refreshPanel copies the core's panel.
    EditMenu(QAction& undo, QAction& redo, Workspace& ws, std::function<bool(const QWidget*)> ours,
             std::function<void()> refreshPanel);

    // The captions name the next change to undo and to redo; empty sides are disabled.
    void refresh();
    // After a command that may have replaced the document (a file opened, a new or closed match):
    // when it changed the match, the history starts afresh.
    void restartIfChanged();

    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOurs(QObject* watched) const;
    void recordSoon();

    Workspace& ws_;
    std::function<bool(const QWidget*)> ours_;
    std::function<void()> refresh_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    bool recordPosted_ = false;
};

} // namespace mervanto
