// TInstructions, the "Stage Details" window beside the main window: course and scoring type,
// designer, number, range, instructions and start position of the current stage, edited in place.
#pragma once

#include "app/Workspace.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace mervanto {

// TInstructions: the "Stage Details" window.
class TInstructions : public QWidget {
    Q_OBJECT
public:
    TInstructions(Workspace& ws, QWidget* parent = nullptr);
    // Shows the current stage; never writes it.
    void refresh();
    // The main window's keyboard table, for keys pressed while the window itself has the focus.
    // Returns whether the key was consumed.
    std::function<bool(QKeyEvent*)> keyHandler;

signals:
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Stage& stage() { return ws_.Match.Current(); }
    // The course captions and the note under them from the Rules tab's limits.
    void showCourseLimits();

    Workspace& ws_;
    QButtonGroup* course_;
    QLabel* courseNote_;
    QButtonGroup* scoring_;
    QLineEdit* designer_;
    QLineEdit* number_;
    QComboBox* range_;
    QPlainTextEdit* instructions_;
    QPlainTextEdit* start_;
    bool refreshing_ = false;
};

} // namespace mervanto
