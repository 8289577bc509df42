// TChooseRange, "Choose Range": names a stage and picks its range from the library. It edits the
// pending texts only; the stage takes them when the dialog closes.
#pragma once

#include "app/StageCommands.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace mervanto {

// TChooseRange: the "Choose Range" dialog over a RangeChoice.
class TChooseRange : public QDialog {
    Q_OBJECT
public:
    explicit TChooseRange(QWidget* parent = nullptr);
    // Shows the texts, the range picked from choice.RangeNames.
    void load(const RangeChoice& choice);
    // The three texts as the boxes hold them.
    void store(RangeChoice& choice) const;

    QComboBox* rangeCombo;
    QLineEdit* stageNameBox;
    QLineEdit* stageNumberBox;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // OK waits for a range to be picked (with an empty library it stays on, to say so).
    void enableOk();
};

// Runs the dialog modally; on OK the edited texts are in choice and it returns true, Cancel leaves
// choice as it was.
bool RunChooseRange(QWidget* parent, RangeChoice& choice);

} // namespace mervanto
