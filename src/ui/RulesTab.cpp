// Counts are spin boxes, so only the steel distance can be typed wrong; CheckOptions refuses that
// one before Save closes the dialog.
#include "ui/RulesTab.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mervanto {

namespace {

// Builds the form of rule limits and moves its values between the widgets and an OptionsData. The
// count boxes come from one helper and so share the range 1 to 999, while the steel distance is a
// plain line edit whose text passes through unparsed. load fills the widgets and store reads them
// back, so edits stay in the widgets until store is called.
QSpinBox* Count(const char* name, const char* hint) {
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setRange(1, 999);
    box->setMaximumWidth(80);
    return box;
}

} // namespace

TRulesTab::TRulesTab(QWidget* parent) : QWidget(parent) {
    setObjectName("RulesTab");
    shortCourseRounds = Count("ShortCourseRounds", "Most rounds a Short Course may need");
    mediumCourseRounds = Count("MediumCourseRounds", "Most rounds a Medium Course may need");
    longCourseRounds = Count("LongCourseRounds", "Most rounds a Long Course may need");
    standardRounds = Count("StandardRounds", "Most rounds a Standard exercise may need");
    hitsFromOnePlace = Count("HitsFromOnePlace", "Most hits a shooter may fire from one shooting box");
    steelDistance = new QLineEdit;
    steelDistance->setObjectName("SteelDistance");
    steelDistance->setToolTip(
        "Steel targets must be at least this far from every shooting box and fault line");
    steelDistance->setMaximumWidth(80);

    auto* form = new QFormLayout;
    form->addRow("Short Course rounds", shortCourseRounds);
    form->addRow("Medium Course rounds", mediumCourseRounds);
    form->addRow("Long Course rounds", longCourseRounds);
    form->addRow("Standard rounds", standardRounds);
    form->addRow("Hits from one place", hitsFromOnePlace);
    form->addRow("Steel no closer than", steelDistance);
    auto* note = new QLabel(kRulebookNote);
    note->setObjectName("RulebookNote");
    note->setWordWrap(true);
    // Building the layout on this installs it on the tab. The boxes and the note were created
    // without a parent, and the tab takes ownership of them as they join this layout.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    // The stretch takes the spare height, so the rows stay together at the top of a tall tab.
    layout->addStretch();
}

void TRulesTab::load(const OptionsData& data) {
    // setValue clamps to the box's range: a limit of 0 shows as 1 and 1200 as 999, and store would
    // then write back the clamped number.
    shortCourseRounds->setValue(data.Rules.ShortCourseRounds);
    mediumCourseRounds->setValue(data.Rules.MediumCourseRounds);
    longCourseRounds->setValue(data.Rules.LongCourseRounds);
    standardRounds->setValue(data.Rules.StandardRounds);
    hitsFromOnePlace->setValue(data.Rules.HitsFromOnePlace);
    steelDistance->setText(QString::fromStdString(data.SteelDistance));
}

void TRulesTab::store(OptionsData& data) const {
    data.Rules.ShortCourseRounds = shortCourseRounds->value();
    data.Rules.MediumCourseRounds = mediumCourseRounds->value();
    data.Rules.LongCourseRounds = longCourseRounds->value();
    data.Rules.StandardRounds = standardRounds->value();
    data.Rules.HitsFromOnePlace = hitsFromOnePlace->value();
    // The text is copied as typed, so data can hold something that is no distance until it is
    // checked.
    data.SteelDistance = steelDistance->text().toStdString();
}

} // namespace mervanto
