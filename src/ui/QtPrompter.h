// The window layer's Prompter: message boxes and dialogs. The Views hooks are the view windows'
// (ui/views/ViewWindows.h).
#pragma once

#include "model/Prompter.h"

#include <memory>

class QWidget;

namespace mervanto {

class TChooseRange;
class TGetMatchName;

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

} // namespace mervanto
