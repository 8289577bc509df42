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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override {} // only OK closes it
};

// Runs the dialog modally and leaves the edited texts in choice. Only OK closes it: always true.
bool RunChooseRange(QWidget* parent, RangeChoice& choice);

} // namespace mervanto
