// The report commands' dialogs: the Prompter calls of the reports layer, declared here beside the
// data structs they take, so the app layer's Prompter names no report type.
#pragma once

#include "app/Prompter.h"

namespace mervanto {

struct PlanExportData;    // reports/PlanExport.h
struct BookletDialogData; // reports/ReportCommands.h
struct StockTake;         // reports/StockCount.h

class ReportPrompter : public Prompter {
public:
    // ---- TExportPlan, "Export Plan" (File menu) ----
    // Scale, paper, orientation and format of the plan, starting from data; false for Cancel.
    // Without a window the plan goes out as data came in.
    virtual bool ChoosePlanSheet(PlanExportData& data) {
        (void)data;
        return true;
    }
    // ---- Reports: the booklet dialogs "Profile booklet" and "Construction Booklet", and the
    // "Stock Take" window ----
    // The booklet dialog over data: the check list as loaded, data.Make run for each "&Make" with
    // the ticks then; closing it (Cancel) returns false. Without windows nothing is shown.
    virtual bool BookletDialog(BookletDialogData& data) {
        (void)data;
        return false;
    }
    // The stock take grid, shown modally until closed.
    virtual void ShowStockTake(const StockTake& take) { (void)take; }
};

} // namespace mervanto
