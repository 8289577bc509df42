// TOptions, the "Options" dialog: six tabs of the user's settings, loaded from an OptionsData on
// opening and stored into it on "Save", which closes only once the values pass their checks.
#pragma once

#include "app/Options.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mervanto {

class Prompter;
class TRulesTab;

class TOptions : public QDialog {
    Q_OBJECT
public:
    explicit TOptions(QWidget* parent = nullptr);

    void load(const OptionsData& data);
    void store(OptionsData& data) const;

    QTabWidget* tabs;
    QPlainTextEdit* localRulesMemo;
    QPlainTextEdit* defaultAssumptionsMemo;
    QLineEdit* darkenPrinting;
    QComboBox* paperBox;            // "From the locale", A4, A3, Letter; each item's data is the setting
    QCheckBox* bitmapFallbackCheck; // booklet pictures also as bitmaps
    QRadioButton* metresRadioButton;
    QRadioButton* feetRadioButton;
    QCheckBox* commaCheckBox;
    QLineEdit* authorsName;
    QLineEdit* authorsClub;
    QCheckBox* isReadOnlyCheck;
    QCheckBox* globalShowWallsCheck;
    QCheckBox* globalShowTagsCheck;
    QCheckBox* snapCheck;
    QLineEdit* autosaveMinutes;  // how often unsaved work is written aside, in minutes
    QLineEdit* workingDirectory; // shows the pending folder; only Browse changes it
    QPushButton* browseWorkingButton;
    QLineEdit* installDirectory;
    QPushButton* browseInstallButton;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    TRulesTab* rulesTab; // the "Rules" tab, the stage checks' limits

    // The folder browser; a test may answer it. Returns "" when cancelled.
    std::function<QString(const QString& title, const QString& from)> browseFolder;

private:
    void browse(QLineEdit* box, std::string& pending);
    void save();
    Prompter& messages();

    OptionsData data_;
    std::unique_ptr<Prompter> ownMessages_;
};

// true on "Save" with the values in data; false on Cancel.
bool RunOptions(QWidget* parent, OptionsData& data);

} // namespace mervanto
