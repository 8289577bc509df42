// TAssumptionsWindow, "Match Details": the match's name, compiler, date and venue, and the
// assumption lines the profile booklet prints on its front page.
#pragma once

#include "app/MatchCommands.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mervanto {

// TAssumptionsWindow: the "Match Details" dialog over a MatchDetailsData.
class TAssumptionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit TAssumptionsWindow(QWidget* parent = nullptr);
    // Fills the boxes and the assumption lines; keeps the default lines for the paste button.
    void load(const MatchDetailsData& data);
    // The four boxes and the assumption box's lines as edited.
    void store(MatchDetailsData& data) const;

    QPlainTextEdit* assumptionsBox;
    QPushButton* pasteDefaultsButton;
    QLineEdit* matchNameBox;
    QLineEdit* compilerBox;
    QLineEdit* dateBox;
    QLineEdit* venueBox;
    QPushButton* saveButton;
    QPushButton* cancelButton;

private:
    void showLines(const std::vector<std::string>& lines);

    std::vector<std::string> defaults_;
};

// true on "Save" with the edits in data; false on Cancel or Escape, data left as it was.
bool RunMatchDetails(QWidget* parent, MatchDetailsData& data);

} // namespace mervanto
