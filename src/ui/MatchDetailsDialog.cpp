// A fixed dialog with no close box: "Save" or Cancel (Escape) ends it. Pasting the defaults only
// fills the box, so Cancel still leaves the match as it was.
#include "ui/MatchDetailsDialog.h"

#include "app/Startup.h"
#include "ui/DialogKit.h"
#include "ui/HelpKey.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace mervanto {

namespace {

// Lays the form out by hand and carries text between its boxes and a MatchDetailsData. load fills
// the boxes with the match's values and keeps a copy of the default lines; the paste button sends
// that copy through showLines, the same path load uses for the match's own lines. Edits stay in
// the widgets until store reads them back. The assumption lines sit in the box as one text joined
// by newlines, which store splits into entries again.
QLineEdit* Box(QWidget* parent, const char* name, const char* label, const char* hint, int y) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setGeometry(262, y + 15, 155, 22);
    auto* l = new QLabel(label, parent);
    l->setGeometry(262, y, 155, 14);
    l->setBuddy(box);
    return box;
}

} // namespace

TAssumptionsWindow::TAssumptionsWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("AssumptionsWindow");
    setWindowTitle("Match Details");
    // All positions are plain pixels with no layout, so the size must match them: the right column
    // ends at 262 + 155 = 417 and the buttons at 167 + 26 = 193.
    setFixedSize(421, 198);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    matchNameBox = Box(this, "MatchNameEdit", "Match Name", "Match Name", 2);
    compilerBox = Box(this, "MatchCompilerEdit", "Match Compiler", "Person Compiling match", 40);
    dateBox = Box(this, "MatchDateEdit", "Match Date", "Match Date", 78);
    venueBox = Box(this, "MatchVenueEdit", "Match Venue", "Match venue", 116);

    auto* label = new QLabel("Assumptions for Match Profile front page", this);
    label->setGeometry(4, 2, 250, 14);
    assumptionsBox = new QPlainTextEdit(this);
    assumptionsBox->setObjectName("AssumptionsMemo");
    assumptionsBox->setToolTip("Assumptions");
    assumptionsBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    assumptionsBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab would otherwise type a tab character here and the tab order below would stop at this
    // box.
    assumptionsBox->setTabChangesFocus(true);
    assumptionsBox->setGeometry(4, 17, 250, 145);
    label->setBuddy(assumptionsBox);
    pasteDefaultsButton = new QPushButton("Paste Default Assumptions", this);
    pasteDefaultsButton->setObjectName("Button1");
    pasteDefaultsButton->setToolTip("Paste default assumptions from Options window");
    pasteDefaultsButton->setGeometry(4, 167, 250, 26);
    // Without auto-default the button does not become the default when focused, so Enter on it
    // still goes to Save; Space presses it.
    pasteDefaultsButton->setAutoDefault(false);

    saveButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), "Save", this);
    saveButton->setObjectName("BitBtn1");
    saveButton->setToolTip("Save changes");
    saveButton->setGeometry(262, 167, 75, 26);
    saveButton->setDefault(true);
    cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    cancelButton->setObjectName("BitBtn2");
    cancelButton->setToolTip("Discard changes");
    cancelButton->setGeometry(342, 167, 75, 26);
    cancelButton->setAutoDefault(false);

    setTabOrder(matchNameBox, compilerBox);
    setTabOrder(compilerBox, dateBox);
    setTabOrder(dateBox, venueBox);
    setTabOrder(venueBox, assumptionsBox);
    setTabOrder(assumptionsBox, pasteDefaultsButton);
    setTabOrder(pasteDefaultsButton, saveButton);
    setTabOrder(saveButton, cancelButton);

    // defaults_ is read at the click, not here, where it is still empty until load runs.
    connect(pasteDefaultsButton, &QPushButton::clicked, this, [this] { showLines(defaults_); });
    connect(saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AddHelpKey(*this, kHelpMatchDetails);
}

// Replaces the whole text, and setPlainText also drops the undo history, so a paste over edits
// cannot be undone in the box. An entry that itself holds a newline would come back from store as
// two.
void TAssumptionsWindow::showLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    assumptionsBox->setPlainText(text.join('\n'));
}

void TAssumptionsWindow::load(const MatchDetailsData& data) {
    matchNameBox->setText(QString::fromStdString(data.MatchName));
    compilerBox->setText(QString::fromStdString(data.MatchCompiler));
    dateBox->setText(QString::fromStdString(data.MatchDate));
    venueBox->setText(QString::fromStdString(data.MatchVenue));
    showLines(data.AssumptionLines);
    defaults_ = data.DefaultLines;
    matchNameBox->setFocus();
}

void TAssumptionsWindow::store(MatchDetailsData& data) const {
    data.MatchName = matchNameBox->text().toStdString();
    data.MatchCompiler = compilerBox->text().toStdString();
    data.MatchDate = dateBox->text().toStdString();
    data.MatchVenue = venueBox->text().toStdString();
    // Cleared before the early return, so emptying the box also empties the list.
    data.AssumptionLines.clear();
    const QString text = assumptionsBox->toPlainText();
    // Splitting an empty text gives one empty string, which would be stored as a blank line. Blank
    // lines inside the text are kept: "A", an empty row and "B" give three entries.
    if (text.isEmpty()) return;
    for (const QString& line : text.split('\n')) data.AssumptionLines.push_back(line.toStdString());
}

bool RunMatchDetails(QWidget* parent, MatchDetailsData& data) {
    return RunModal<TAssumptionsWindow>(parent, data);
}

} // namespace mervanto
