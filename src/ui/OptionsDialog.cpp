// TOptions: each tab a small form; "Save" runs the core's check and stays open when it refuses.
#include "ui/OptionsDialog.h"

#include "app/Prompter.h"
#include "app/Startup.h"
#include "reports/Paper.h"
#include "ui/DialogKit.h"
#include "ui/HelpKey.h"
#include "ui/QtPrompter.h"
#include "ui/RulesTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mervanto {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// NoWrap keeps one line on screen equal to one line of the stored text, so a long rule scrolls
// sideways instead of looking like two. The caller still has to put the box into a layout.
QPlainTextEdit* Memo(QWidget* parent, const char* name) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// Returns the widget under its own type, so a control can be created, named and stored in its
// member in one expression. A null hint leaves the tooltip unset.
template <class W> W* Named(W* w, const char* name, const char* hint = nullptr) {
    w->setObjectName(name);
    if (hint) w->setToolTip(hint);
    return w;
}

} // namespace

// Builds one page per tab, then the button row and the connections. Most controls are created
// without a parent: they get one when their layout belongs to a page, and addTab then hands the
// page to the tab widget, so Qt deletes them all with the dialog. No values are filled in here;
// load does that.
TOptions::TOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("Options");
    setWindowTitle("Options");
    tabs = new QTabWidget(this);
    tabs->setObjectName("OptionsTabs");

    auto* profiles = new QWidget;
    localRulesMemo = Memo(profiles, "LocalRulesMemo");
    defaultAssumptionsMemo = Memo(profiles, "DefaultAssumptionsMemo");
    auto* profilesLayout = new QVBoxLayout(profiles);
    profilesLayout->addWidget(new QLabel("Local Rules and Notes for profiles"));
    profilesLayout->addWidget(localRulesMemo);
    profilesLayout->addWidget(new QLabel("Default Assumptions for profiles"));
    profilesLayout->addWidget(defaultAssumptionsMemo);
    // The order of the addTab calls matters: save goes to Profiles as index 0 and Printing as
    // index 1. A tab inserted before either would make it open the wrong page.
    tabs->addTab(profiles, "Profiles");

    auto* printing = new QWidget;
    darkenPrinting = Named(new QLineEdit, "DarkenPrinting",
                           "Darken printed output to this percentage, 10% is very dark, 100% is full color");
    darkenPrinting->setMaximumWidth(60);
    paperBox = Named(new QComboBox, "PaperBox", "The paper booklets and plans are laid out on");
    // The caption tells the user which paper the locale gives at present, while the item's data
    // stays empty. store reads the data, so the choice is kept as "follow the locale" and not as
    // the paper shown.
    paperBox->addItem(QString("From the locale (%1)").arg(PaperName(PaperOfLocale(PaperLocaleName()))), "");
    // The name serves as both caption and data, which lets load find the entry again with
    // findData.
    for (const PaperKind paper : {PaperKind::A4, PaperKind::A3, PaperKind::Letter})
        paperBox->addItem(PaperName(paper), PaperName(paper));
    bitmapFallbackCheck = Named(new QCheckBox("Also write pictures for older word processors (larger files)"),
                                "BitmapFallbackCheck",
                                "Booklets carry a bitmap copy of each picture for readers that show no PNG");
    auto* printingLayout = new QFormLayout(printing);
    printingLayout->addRow("Darken Printing Percent", darkenPrinting);
    printingLayout->addRow("Paper", paperBox);
    printingLayout->addRow(bitmapFallbackCheck);
    tabs->addTab(printing, "Printing");

    auto* international = new QWidget;
    auto* units = new QGroupBox("Dimensional Units", international);
    metresRadioButton =
        Named(new QRadioButton("Metres"), "MetresRadioButton", "Use metres in all measurements");
    feetRadioButton = Named(new QRadioButton("Feet and Inches"), "FeetRadioButton",
                            "use Imperial measure (feet amd inches)");
    // Both buttons end up with the group box as parent, which makes them exclusive: checking one
    // clears the other. That is why store needs to ask only the feet button.
    auto* unitsLayout = new QVBoxLayout(units);
    unitsLayout->addWidget(metresRadioButton);
    unitsLayout->addWidget(feetRadioButton);
    commaCheckBox = Named(new QCheckBox("Use Comma in Numbers"), "CommaCheckBox",
                          "Use comma if Checked instead of decimal point");
    auto* internationalLayout = new QVBoxLayout(international);
    internationalLayout->addWidget(units);
    internationalLayout->addWidget(commaCheckBox);
    internationalLayout->addStretch();
    tabs->addTab(international, "International");

    auto* author = new QWidget;
    authorsName = Named(new QLineEdit, "AuthorsName", "Your name");
    authorsClub = Named(new QLineEdit, "AuthorsClub", "Your club");
    auto* authorLayout = new QFormLayout(author);
    authorLayout->addRow("Authors Name", authorsName);
    authorLayout->addRow("Authors Club", authorsClub);
    tabs->addTab(author, "Author");

    auto* general = new QWidget;
    isReadOnlyCheck =
        Named(new QCheckBox("Saved files are read-only"), "IsReadOnlyCheck", "Saved files cannot be changed");
    globalShowWallsCheck = Named(new QCheckBox("Show walls in Fly mode"), "GlobalShowWallsCheck",
                                 "Walls will be shown when flying, always shown when shooting");
    globalShowTagsCheck =
        Named(new QCheckBox("Show Paper Target Heights on Plan View"), "GlobalShowTagsCheck");
    snapCheck = Named(new QCheckBox("Snap to the grid"), "SnapCheck",
                      "Dragged and typed positions go to the grid, rotations to 15 degrees");
    autosaveMinutes = Named(new QLineEdit, "AutosaveMinutes",
                            "Unsaved work is written aside this often, to be offered back after a crash");
    autosaveMinutes->setMaximumWidth(60);
    workingDirectory = Named(new QLineEdit, "WorkingDirectory", "Working Folder for match and print files");
    installDirectory = Named(new QLineEdit, "InstallDirectory", "Install folder, normally left alone");
    browseWorkingButton = Named(new QPushButton("Browse"), "BrowseWorkingButton");
    browseInstallButton = Named(new QPushButton("Browse"), "BrowseInstallButton");
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(isReadOnlyCheck);
    generalLayout->addWidget(globalShowWallsCheck);
    generalLayout->addWidget(globalShowTagsCheck);
    generalLayout->addWidget(snapCheck);
    auto* autosaveRow = new QHBoxLayout;
    auto* autosaveLabel = new QLabel("Autosave every");
    autosaveLabel->setBuddy(autosaveMinutes);
    autosaveRow->addWidget(autosaveLabel);
    autosaveRow->addWidget(autosaveMinutes);
    autosaveRow->addWidget(new QLabel("minutes"));
    autosaveRow->addStretch();
    // Adding the row to the page's layout gives its widgets the page as their parent. save relies
    // on this when it finds the tab through autosaveMinutes->parentWidget(); wrapping the row in a
    // widget of its own would break that lookup.
    generalLayout->addLayout(autosaveRow);
    auto folderRow = [generalLayout](const char* label, QLineEdit* box, QPushButton* browse) {
        // Typed text would be ignored, so the box only shows what Browse chose.
        box->setReadOnly(true);
        generalLayout->addWidget(new QLabel(label));
        auto* row = new QHBoxLayout;
        // The stretch of 1 gives the path all the spare width and leaves the button at its natural
        // size.
        row->addWidget(box, 1);
        row->addWidget(browse);
        generalLayout->addLayout(row);
    };
    folderRow("Folder where Stage and Match files are stored", workingDirectory, browseWorkingButton);
    folderRow("Folder where the Mervanto program is installed", installDirectory, browseInstallButton);
    generalLayout->addStretch();
    tabs->addTab(general, "General");

    // The "Rules" tab: the stage checks' limits.
    rulesTab = new TRulesTab;
    // The rules form is itself the page, with no wrapper around it, so save can pass it straight
    // to setCurrentWidget.
    tabs->addTab(rulesTab, "Rules");

    saveButton = Named(new QPushButton("&Save"), "SaveButton", "Save changes");
    cancelButton = Named(new QPushButton("Cancel"), "CancelButton", "Discard changes");
    // Enter in a one-line box presses Save; in the two memos it still starts a new line.
    saveButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    resize(500, 400); // every tab's caption in view

    // browse asks for a folder through this member and takes an empty answer as a cancel, which is
    // what getExistingDirectory returns when the user backs out.
    browseFolder = [this](const QString& title, const QString& from) {
        return QFileDialog::getExistingDirectory(this, title, from);
    };
    // The box and the data_ field are passed as a pair: browse writes the chosen path to both.
    // load assigns into the same data_ object, so the field is current whenever the button is
    // clicked.
    connect(browseWorkingButton, &QPushButton::clicked, this,
            [this] { browse(workingDirectory, data_.WorkingDirectory); });
    connect(browseInstallButton, &QPushButton::clicked, this,
            [this] { browse(installDirectory, data_.InstallDirectory); });
    connect(saveButton, &QPushButton::clicked, this, &TOptions::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The caller's prompter comes first. Without one, a prompter on this dialog is made at the first
// message and kept for later ones.
Prompter& TOptions::messages() {
    if (data_.Messages) return *data_.Messages;
    if (!ownMessages_) ownMessages_ = std::make_unique<QtPrompter>(this);
    return *ownMessages_;
}

void TOptions::load(const OptionsData& data) {
    // The whole record is kept, not just what the controls show: browse starts from its folders,
    // messages looks in it for a prompter, and store uses it as the base of its result.
    data_ = data;
    AddHelpKey(*this, kHelpOptions);
    localRulesMemo->setPlainText(Q(data.LocalRules));
    defaultAssumptionsMemo->setPlainText(Q(data.DefaultAssumptions));
    darkenPrinting->setText(Q(data.DarkenPrinting));
    (data.Imperial ? feetRadioButton : metresRadioButton)->setChecked(true);
    commaCheckBox->setChecked(data.Comma);
    authorsName->setText(Q(data.AuthorsName));
    authorsClub->setText(Q(data.AuthorsClub));
    isReadOnlyCheck->setChecked(data.ReadOnly);
    globalShowWallsCheck->setChecked(data.GlobalShowWalls);
    globalShowTagsCheck->setChecked(data.GlobalShowTags);
    snapCheck->setChecked(data.Snap);
    // A setting that names no paper follows the locale, as the reports read it.
    const std::optional<PaperKind> paper = ParsePaperName(data.Paper);
    // findData gives -1 when no entry matches, and max turns that into 0, the locale entry. With
    // A3 the index is 2, after the locale and A4.
    paperBox->setCurrentIndex(std::max(0, paperBox->findData(paper ? PaperName(*paper) : "")));
    bitmapFallbackCheck->setChecked(data.BitmapFallback);
    autosaveMinutes->setText(Q(data.AutosaveMinutes));
    workingDirectory->setText(Q(data.WorkingDirectory));
    installDirectory->setText(Q(data.InstallDirectory));
    rulesTab->load(data);
}

// Reads the controls as they stand, with no checking; numbers such as the darkening percentage
// stay text, so CheckOptions sees exactly what was typed.
void TOptions::store(OptionsData& data) const {
    // This must come first, since it overwrites all of data. It brings along what is not read from
    // a control below, such as the two folders, which browse has already put into data_.
    data = data_;
    data.LocalRules = localRulesMemo->toPlainText().toStdString();
    data.DefaultAssumptions = defaultAssumptionsMemo->toPlainText().toStdString();
    data.DarkenPrinting = darkenPrinting->text().toStdString();
    data.Imperial = feetRadioButton->isChecked();
    data.Comma = commaCheckBox->isChecked();
    data.AuthorsName = authorsName->text().toStdString();
    data.AuthorsClub = authorsClub->text().toStdString();
    data.ReadOnly = isReadOnlyCheck->isChecked();
    data.GlobalShowWalls = globalShowWallsCheck->isChecked();
    data.GlobalShowTags = globalShowTagsCheck->isChecked();
    data.Snap = snapCheck->isChecked();
    // The item's data and not its caption, because the locale entry's caption is a sentence and no
    // paper name.
    data.Paper = paperBox->currentData().toString().toStdString();
    data.BitmapFallback = bitmapFallbackCheck->isChecked();
    data.AutosaveMinutes = autosaveMinutes->text().toStdString();
    rulesTab->store(data);
}

// pending is the data_ field behind the box and also the folder the chooser opens at. A cancelled
// chooser leaves both untouched.
void TOptions::browse(QLineEdit* box, std::string& pending) {
    QString folder = browseFolder("Browse Folders", Q(pending));
    if (folder.isEmpty()) return;
    // Stored folders end in one slash: "/home/matches" becomes "/home/matches/", while the root
    // "/" stays as it is.
    if (!folder.endsWith('/')) folder += '/';
    pending = folder.toStdString();
    box->setText(folder);
}

// Checks a scratch copy, so a refusal changes neither data_ nor the controls, and the user goes on
// from what was typed.
void TOptions::save() {
    OptionsData typed;
    store(typed);
    if (const std::string problem = CheckOptions(typed); !problem.empty()) {
        messages().Warning(problem);
        // The box to correct is picked by how the message begins; rfind with position 0 matches
        // only at the very start. Rewording a message in CheckOptions therefore means changing the
        // matching prefix here.
        const bool darken = problem.rfind("Darken", 0) == 0;
        tabs->setCurrentIndex(darken ? 1 : 0);
        // The cast gives both branches a common type; a line edit and a plain text edit pointer do
        // not convert to each other.
        QWidget* fix = darken ? static_cast<QWidget*>(darkenPrinting) : defaultAssumptionsMemo;
        fix->setFocus();
        if (darken) darkenPrinting->selectAll();
        // This test and the next run after the general choice above and override it. A message
        // starting with "Autosave" first selects tab 0 and the assumptions memo, then moves on to
        // the minutes box, and the last focus set wins.
        if (problem.rfind("Autosave", 0) == 0) { // the "General" tab's
            tabs->setCurrentWidget(autosaveMinutes->parentWidget());
            autosaveMinutes->setFocus();
            autosaveMinutes->selectAll();
        }
        if (problem.rfind("Steel", 0) == 0) { // the "Rules" tab's
            tabs->setCurrentWidget(rulesTab);
            rulesTab->steelDistance->setFocus();
            rulesTab->steelDistance->selectAll();
        }
        return;
    }
    accept();
}

bool RunOptions(QWidget* parent, OptionsData& data) {
    return RunModal<TOptions>(parent, data);
}

} // namespace mervanto
