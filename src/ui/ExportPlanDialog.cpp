// A small fixed form: three lists and three orientation choices, OK and Cancel. The choices reach the
// data only on OK.
#include "ui/ExportPlanDialog.h"

#include "ui/DialogKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mervanto {

namespace {

// The box comes back empty and belongs to parent; the constructor adds its entries, each with the
// value it stands for as item data.
QComboBox* MakeList(QWidget* parent, const char* name, const char* hint) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    return box;
}

} // namespace

// CustomizeWindowHint without a close button hint leaves the title bar with no close box, so the
// window is left by OK, Cancel or Escape, and Escape rejects just as Cancel does.
TExportPlan::TExportPlan(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      scaleBox(MakeList(this, "ScaleBox", "Plan scale")), paperBox(MakeList(this, "PaperBox", "Paper size")),
      fitTurnButton(new QRadioButton("Best Fit", this)), landscapeButton(new QRadioButton("Landscape", this)),
      portraitButton(new QRadioButton("Portrait", this)),
      formatBox(MakeList(this, "FormatBox", "File format")), okButton(new QPushButton("OK", this)),
      cancelButton(new QPushButton("Cancel", this)) {
    setObjectName("ExportPlan");
    setWindowTitle("Export Plan");
    // Scale 0 is the value for the whole stage; load and store pass it through like any other
    // scale, so it needs no case of its own.
    scaleBox->addItem("Whole Stage", 0);
    for (const int scale : kPlanScales) scaleBox->addItem(QString("1:%1").arg(scale), scale);
    // The enums are kept as int, and load has to search with the same cast for findData to match.
    for (const PaperKind paper : {PaperKind::A4, PaperKind::A3, PaperKind::Letter})
        paperBox->addItem(PaperName(paper), static_cast<int>(paper));
    formatBox->addItem("PDF", static_cast<int>(PlanFormat::Pdf));
    formatBox->addItem("SVG", static_cast<int>(PlanFormat::Svg));
    // The three radio buttons exclude each other because they share this dialog as parent; moving
    // one into another container would break that.
    fitTurnButton->setObjectName("FitTurnButton");
    fitTurnButton->setToolTip("The way round that shows the whole stage");
    landscapeButton->setObjectName("LandscapeButton");
    portraitButton->setObjectName("PortraitButton");
    okButton->setObjectName("OkButton");
    cancelButton->setObjectName("CancelButton");
    okButton->setDefault(true);

    auto* turn = new QHBoxLayout;
    turn->addWidget(fitTurnButton);
    turn->addWidget(landscapeButton);
    turn->addWidget(portraitButton);
    auto* form = new QFormLayout;
    form->addRow("Scale", scaleBox);
    form->addRow("Paper", paperBox);
    form->addRow("Orientation", turn);
    form->addRow("Format", formatBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The window keeps to its layout's size hint, so it can't be resized by hand but still grows
    // if load adds a wider entry.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TExportPlan::load(const PlanExportData& data) {
    int scale = scaleBox->findData(data.Scale);
    // A scale missing from the list is appended, so that OK hands it back unchanged: were 75 not
    // listed, "1:75" would become the last entry, at index count() - 1.
    if (scale < 0) {
        scaleBox->addItem(QString("1:%1").arg(data.Scale), data.Scale);
        scale = scaleBox->count() - 1;
    }
    scaleBox->setCurrentIndex(scale);
    // Paper has to be one of the three listed kinds; for another, findData gives -1 and the box
    // shows no choice.
    paperBox->setCurrentIndex(paperBox->findData(static_cast<int>(data.Paper)));
    (data.Turn == PlanTurn::Portrait    ? portraitButton
     : data.Turn == PlanTurn::Landscape ? landscapeButton
                                        : fitTurnButton)
        ->setChecked(true);
    formatBox->setCurrentIndex(formatBox->findData(static_cast<int>(data.Format)));
    scaleBox->setFocus();
}

void TExportPlan::store(PlanExportData& data) const {
    data.Scale = scaleBox->currentData().toInt();
    data.Paper = static_cast<PaperKind>(paperBox->currentData().toInt());
    // Fit is what remains when neither of the other two is checked, mirroring the fallback in
    // load.
    data.Turn = portraitButton->isChecked()    ? PlanTurn::Portrait
                : landscapeButton->isChecked() ? PlanTurn::Landscape
                                               : PlanTurn::Fit;
    data.Format = static_cast<PlanFormat>(formatBox->currentData().toInt());
}

// CentreOnScreen replaces RunModal's default placement, the primary screen, so the dialog opens on
// its parent's screen.
bool RunExportPlan(QWidget* parent, PlanExportData& data) {
    return RunModal<TExportPlan>(parent, data, CentreOnScreen);
}

} // namespace mervanto
