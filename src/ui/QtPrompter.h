// The window layer's side of the core's two talking interfaces: message boxes and dialogs for the
// Prompter, repaints of the main window, the stage details window and the views for Views.
#pragma once

#include "app/Prompter.h"

class QWidget;

namespace mervanto {

class TMervanto;

// Each dialog call runs the dialog's RunX over the data struct it is handed.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent);

    void Warning(const std::string& text) override;
    void Information(const std::string& text) override;
    void Error(const std::string& text) override;
    bool OkCancel(const std::string& text) override;
    bool YesNo(const std::string& text) override;

    bool ChooseFile(FileDialogRequest& request) override;
    bool AssignRange(AssignRangeData& data) override;
    bool PickStages(StagePickerList& list) override;
    bool ChooseRange(RangeChoice& choice) override;
    bool EnterMatchName(MatchNameData& data) override;

    // Match Details, Re-Order Stages, Find Props, Move Props:
    bool MatchDetails(MatchDetailsData& data) override;
    bool ReorderStages(ReorderStagesData& data) override;
    bool FindProps(FindPropsData& data) override;
    bool MoveProps(MovePropsData& data) override;

private:
    QWidget* parent_;
};

// Views for the main window; the view windows' own forwarder handles the 3D and plan view hooks.
class QtViews : public Views {
public:
    explicit QtViews(TMervanto& main) : main_(main) {}
    void RepaintRealView() override {}
    void RepaintPlanView() override {}
    void SyncToolbars() override {}
    void ApplyLighting() override {}
    void RefreshMainWindow() override;
    void RepaintStageDetails() override;
    void ShowStageDetails(bool visible) override;
    void Beep() override;
    void ProcessPendingEvents() override;

private:
    TMervanto& main_;
};

} // namespace mervanto
