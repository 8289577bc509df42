// The window layer's Prompter: message boxes and dialogs. The Views hooks are the view windows'
// (ui/views/ViewWindows.h).
#pragma once

#include "reports/ReportPrompter.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace mervanto {

// Each dialog call runs the dialog's RunX over the data struct it is handed.
class QtPrompter : public ReportPrompter {
public:
    explicit QtPrompter(QWidget* parent);
    ~QtPrompter() override;

    void Warning(const std::string& text) override;
    void Information(const std::string& text) override;
    void Error(const std::string& text) override;
    bool OkCancel(const std::string& text) override;
    bool YesNo(const std::string& text) override;
    SaveAnswer SaveDiscardCancel(const std::string& text) override;

    bool ChooseFile(FileDialogRequest& request) override;
    bool AssignRange(AssignRangeData& data) override;
    bool PickStages(StagePickerList& list) override;
    bool ChooseRange(RangeChoice& choice) override;
    bool EnterMatchName(MatchNameData& data) override;

    // Range Editor, Options and About
    bool EditRanges(RangeEditorData& data) override;
    bool EditOptions(OptionsData& data) override;
    void ShowAbout(const AboutData& data) override;
    // Match Details, Re-Order Stages, Find Props, Move Props:
    bool MatchDetails(MatchDetailsData& data) override;
    bool ReorderStages(ReorderStagesData& data) override;
    bool FindProps(FindPropsData& data) override;
    bool MoveProps(MovePropsData& data) override;
    // TExportPlan, "Export Plan"
    bool ChoosePlanSheet(PlanExportData& data) override;
    // Reports: the booklet dialogs (TRtfWrite, TRtfPlanWrite) and the stock take (TStockTake).
    bool BookletDialog(BookletDialogData& data) override;
    void ShowStockTake(const StockTake& take) override;
    // TCheckStages, "Check Stages"
    bool CheckStages(CheckStagesData& data) override;
    // A long write's progress: a bar in a window of its own while the write runs.
    void Progress(const std::string& caption, int done, int count) override;
    // The same with a Cancel button (the fly-through video).
    bool CancellableProgress(const std::string& caption, int done, int count) override;
    // "Shooter's Views"
    bool ShooterViews(ShooterViewsData& data) override;

private:
    QWidget* parent_;
    std::unique_ptr<QProgressDialog> progress_;
};

} // namespace mervanto
