// What the dialogs and the main window share: the up/down arrow pair beside a box, where a modal
// dialog opens, and the rule that keeps every window on the screen.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QWidget>

class QToolButton;

namespace mervanto {

// An up/down pair of arrow buttons without a value of its own, as beside the height box and in the
// range dialogs: it only says which way was clicked. The arrows are called "Up" and "Down".
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent = nullptr);

signals:
    void upClicked();
    void downClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

// Every message box of the program: texts from files are shown as they are, never as rich text
// (Qt would take a text that looks like HTML for markup). Returns the button pressed.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Centred in the free area of the screen the dialog will show on (its parent's, else the primary),
// as the file commands' dialogs open.
void CentreOnScreen(QWidget& window);
// Centred on the whole primary screen, not over the narrow main window, as the main window's own
// small dialogs open.
void CentreOnDesktop(QWidget& window);

// The one shape of a modal dialog: it loads the data on opening, opens where place puts it, and
// stores into the data on OK. True on OK.
template <class Dialog, class Data>
bool RunModal(QWidget* parent, Data& data, void (*place)(QWidget&) = CentreOnDesktop) {
    Dialog dialog(parent);
    dialog.load(data);
    place(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.store(data);
    return true;
}

// Keeps a window inside the free area of its screen (without panels and docks): shrunk to fit, then
// moved in.
void KeepOnScreen(QWidget& window);
// From now on every window and dialog of the program is kept on screen each time it is shown.
void KeepWindowsOnScreen();

} // namespace mervanto
