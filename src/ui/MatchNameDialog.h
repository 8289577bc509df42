// TGetMatchName, "Enter Match Name": the one box New Match asks for.
#pragma once

#include "app/StageCommands.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace mervanto {

// TGetMatchName: the "Enter Match Name" dialog over a MatchNameData.
class TGetMatchName : public QDialog {
    Q_OBJECT
public:
    explicit TGetMatchName(QWidget* parent = nullptr);
    // Shows the name, all of it selected.
    void load(const MatchNameData& data);
    // The name as typed.
    void store(MatchNameData& data) const;

    QLineEdit* nameBox;
    QPushButton* okButton;

protected:
    void reject() override {} // only OK closes it
};

// Runs the dialog modally and leaves the name as typed in data. Only OK closes it: always true.
bool RunMatchName(QWidget* parent, MatchNameData& data);

} // namespace mervanto
