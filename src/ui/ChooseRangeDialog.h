// TChooseRange, "Choose Range": names a stage and picks its range from the library. It edits the
// pending texts only; the stage takes them when the dialog closes.
#pragma once

#include "model/Prompter.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

namespace mervanto {

class TChooseRange : public QDialog {
    Q_OBJECT
public:
    explicit TChooseRange(QWidget* parent = nullptr);
    // Shows the pending texts, runs modally and leaves the edited texts in pending.
    void Run(RangeChoice& pending, const std::vector<std::string>& rangeNames);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override {} // only OK closes it

private:
    QComboBox* range_;
    QLineEdit* stage_;
    QLineEdit* number_;
};

} // namespace mervanto
