// The window layer's side of the core's two talking interfaces: message boxes and dialogs for the
// Prompter, repaints of the main window, the stage details window and the views for Views.
#pragma once

#include "model/Prompter.h"

#include <memory>

class QWidget;

namespace mervanto {

class TChooseRange;
class TGetMatchName;
class TMervanto;

class QtPrompter : public Prompter {
public:
    // imperial, when given, is the setting that makes dialogs show feet and inches.
    explicit QtPrompter(QWidget* parent, const bool* imperial = nullptr);
    ~QtPrompter() override;

    void Warning(const std::string& text) override;
    void Information(const std::string& text) override;
    void Error(const std::string& text) override;
    bool OkCancel(const std::string& text) override;
    bool YesNo(const std::string& text) override;

    std::optional<std::string> FileToSave(const FileDialogRequest& request) override;
    std::optional<std::string> FileToOpen(const FileDialogRequest& request) override;
    std::optional<RangeAssignment> AssignRange(const Stage& stage, const RangeLibrary& ranges) override;
    bool PickStages(StagePickerList& list) override;

    void ChooseRange(RangeChoice& pending, const std::vector<std::string>& rangeNames) override;
    std::string EnterMatchName(const std::string& current) override;

private:
    QWidget* parent_;
    const bool* imperial_;
    // Made once and kept, so they keep the state of their controls between showings.
    std::unique_ptr<TChooseRange> chooseRange_;
    std::unique_ptr<TGetMatchName> matchName_;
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
