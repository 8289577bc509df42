// TExportPlan, "Export Plan": the scale, paper, orientation and file format of a plan to scale,
// asked before the save dialog.
#pragma once

#include "reports/PlanExport.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace mervanto {

// TExportPlan: the Export Plan dialog over a PlanExportData.
class TExportPlan : public QDialog {
    Q_OBJECT
public:
    explicit TExportPlan(QWidget* parent = nullptr);
    // Shows the data's choices; a scale the list lacks is added to it.
    void load(const PlanExportData& data);
    // The choices as left.
    void store(PlanExportData& data) const;

    QComboBox* scaleBox;         // Whole Stage, 1:50 ... 1:500
    QComboBox* paperBox;         // A4, A3, Letter
    QRadioButton* fitTurnButton; // whichever way round shows the whole stage
    QRadioButton* landscapeButton;
    QRadioButton* portraitButton;
    QComboBox* formatBox; // PDF, SVG
    QPushButton* okButton;
    QPushButton* cancelButton;
};

// true on OK with the choices in data, false on Cancel (data as it came).
bool RunExportPlan(QWidget* parent, PlanExportData& data);

} // namespace mervanto
