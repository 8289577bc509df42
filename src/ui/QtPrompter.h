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

    void warning(const std::string& text) override;
    void information(const std::string& text) override;
    void error(const std::string& text) override;
    bool okCancel(const std::string& text) override;
    bool yesNo(const std::string& text) override;

    std::optional<std::string> fileToSave(const FileDialogRequest& request) override;
    std::optional<std::string> fileToOpen(const FileDialogRequest& request) override;
    std::optional<RangeAssignment> assignRange(const Stage& stage, const RangeLibrary& ranges) override;
    bool pickStages(StagePickerList& list) override;

    void chooseRange(RangeChoice& pending, const std::vector<std::string>& rangeNames) override;
    std::string enterMatchName(const std::string& current) override;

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
    void repaintRealView() override {}
    void repaintPlanView() override {}
    void syncToolbars() override {}
    void applyLighting() override {}
    void refreshMainWindow() override;
    void repaintStageDetails() override;
    void showStageDetails(bool visible) override;
    void beep() override;
    void processPendingEvents() override;

private:
    TMervanto& main_;
};

} // namespace mervanto
