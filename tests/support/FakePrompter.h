// A scripted Prompter: records every message and answers questions from queues
// (OK / Yes when a queue is empty).
#pragma once

#include "app/About.h"
#include "app/FileCommands.h"
#include "app/MatchCommands.h"
#include "app/MoveProps.h"
#include "app/Options.h"
#include "app/Prompter.h"
#include "app/PropFinder.h"
#include "app/RangeEditor.h"
#include "app/StageCommands.h"
#include "reports/PlanExport.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPrompter.h"
// TCheckStages
#include "app/StageChecks.h"
// "Shooter's Views"
#include "reports/FlyThroughCommands.h"

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace mervanto::test {

struct Message {
    std::string kind;
    std::string text;
    bool operator==(const Message&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Message& m) {
        return os << m.kind << ": \"" << m.text << "\"";
    }
};

class FakePrompter : public ReportPrompter {
public:
    std::vector<Message> messages;
    std::deque<bool> answers;

    void Warning(const std::string& t) override { messages.push_back({"warning", t}); }
    void Information(const std::string& t) override { messages.push_back({"information", t}); }
    void Error(const std::string& t) override { messages.push_back({"error", t}); }
    bool OkCancel(const std::string& t) override { return ask("okCancel", t); }
    bool YesNo(const std::string& t) override { return ask("yesNo", t); }
    // Closing questions: answers in order; an empty queue means Discard.
    std::deque<SaveAnswer> saveAnswers;
    SaveAnswer SaveDiscardCancel(const std::string& t) override {
        messages.push_back({"saveDiscardCancel", t});
        if (saveAnswers.empty()) return SaveAnswer::Discard;
        const SaveAnswer a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }

    // File commands: answers in order; an empty queue means Cancel.
    std::deque<std::optional<std::string>> saveFiles;
    std::deque<std::optional<std::string>> openFiles;
    std::deque<std::optional<RangeAssignment>> assignments;
    // Picker answers: nullopt = Cancel; a vector = OK with those ticks (missing entries stay ticked).
    std::deque<std::optional<std::vector<bool>>> pickerAnswers;
    std::vector<FileDialogRequest> fileRequests; // every dialog asked for, in order
    std::vector<StagePickerList> pickerShown;    // the lists as the picker received them
    int assignCalls = 0;

    bool ChooseFile(FileDialogRequest& r) override {
        fileRequests.push_back(r);
        const auto path = pop(r.Save ? saveFiles : openFiles);
        if (path) r.ChosenPath = *path;
        return path.has_value();
    }
    bool AssignRange(AssignRangeData& data) override {
        ++assignCalls;
        const auto a = pop(assignments);
        if (a) data.Choice = *a;
        return a.has_value();
    }
    bool PickStages(StagePickerList& list) override {
        pickerShown.push_back(list);
        if (pickerAnswers.empty()) return true;
        const auto answer = pickerAnswers.front();
        pickerAnswers.pop_front();
        if (!answer) return false;
        for (std::size_t i = 0; i < answer->size() && i < list.Ticked.size(); ++i)
            list.Ticked[i] = (*answer)[i];
        return true;
    }

    // --- Dialogs of the stage and match commands ---
    // "Choose Range" takes the next queued texts (none queued: leaves them as shown); shownChoices
    // records what the dialog was opened with.
    std::deque<RangeChoice> rangeChoices;
    std::deque<bool> rangeChoiceAnswers; // false: Cancel; empty: OK
    std::vector<RangeChoice> shownChoices;
    std::deque<std::string> matchNames;

    bool ChooseRange(RangeChoice& pending) override {
        shownChoices.push_back(pending);
        messages.push_back({"chooseRange", pending.StageName});
        if (!rangeChoiceAnswers.empty()) {
            const bool ok = rangeChoiceAnswers.front();
            rangeChoiceAnswers.pop_front();
            if (!ok) return false;
        }
        if (rangeChoices.empty()) return true;
        pending = rangeChoices.front();
        rangeChoices.pop_front();
        return true;
    }
    bool EnterMatchName(MatchNameData& data) override {
        messages.push_back({"enterMatchName", data.Name});
        if (matchNames.empty()) return true;
        data.Name = matchNames.front();
        matchNames.pop_front();
        return true;
    }

    // --- Range Editor, Options and About ---
    // Each showing of the range editor or Options runs the next script, which plays the user on the
    // data and returns the dialog's answer; with none queued the dialog is cancelled.
    std::deque<std::function<bool(RangeEditorData&)>> rangeEditorRuns;
    std::deque<std::function<bool(OptionsData&)>> optionsRuns;
    std::vector<OptionsData> optionsShown;
    std::vector<AboutData> aboutShown;

    bool EditRanges(RangeEditorData& data) override {
        messages.push_back({"rangeEditor", ""});
        if (rangeEditorRuns.empty()) return false;
        auto run = std::move(rangeEditorRuns.front());
        rangeEditorRuns.pop_front();
        return run(data);
    }
    bool EditOptions(OptionsData& data) override {
        optionsShown.push_back(data);
        if (optionsRuns.empty()) return false;
        auto run = std::move(optionsRuns.front());
        optionsRuns.pop_front();
        return run(data);
    }
    void ShowAbout(const AboutData& data) override { aboutShown.push_back(data); }
    // --- Match Details, Re-Order Stages, Find Props, Move Props ---
    // Each dialog runs its scripted action on the data (none: it is left as shown) and answers the
    // queued result (none queued: OK). The shown copies record what the dialog was opened with.
    std::function<void(MatchDetailsData&)> matchDetailsAction;
    std::function<void(ReorderStagesData&)> reorderAction;
    std::function<void(FindPropsData&)> findAction;
    std::function<void(MovePropsData&)> moveAction;
    std::deque<bool> dialogAnswers;
    std::vector<MatchDetailsData> matchDetailsShown;
    std::vector<ReorderStagesData> reorderShown;
    std::vector<MovePropsData> moveShown;
    int findCalls = 0;

    bool MatchDetails(MatchDetailsData& data) override {
        matchDetailsShown.push_back(data);
        return runDialog(matchDetailsAction, data);
    }
    bool ReorderStages(ReorderStagesData& data) override {
        reorderShown.push_back(data);
        return runDialog(reorderAction, data);
    }
    bool FindProps(FindPropsData& data) override {
        ++findCalls;
        if (findAction) findAction(data);
        return true;
    }
    bool MoveProps(MovePropsData& data) override {
        moveShown.push_back(data);
        return runDialog(moveAction, data);
    }
    // --- Reports: the booklet dialogs and the stock take window ---
    // Each booklet showing records its data as loaded, then presses "&Make" once per queued tick
    // list (missing entries stay as shown) and closes; progress positions are recorded per Make.
    std::vector<BookletDialogData> bookletsShown;
    std::deque<std::vector<bool>> bookletMakes;
    std::function<void(BookletDialogData&)> bookletChoices; // the user's other choices before each Make
    std::vector<std::vector<int>> bookletProgress;
    std::vector<StockTake> stockTakesShown;

    bool BookletDialog(BookletDialogData& data) override {
        bookletsShown.push_back(data);
        messages.push_back({"bookletDialog", data.Kind == BookletKind::Profile ? "profile" : "construction"});
        while (!bookletMakes.empty()) {
            const std::vector<bool> ticks = bookletMakes.front();
            bookletMakes.pop_front();
            for (std::size_t i = 0; i < ticks.size() && int(i) < data.Stages.Count; ++i)
                data.Stages.Ticked[i] = ticks[i];
            if (bookletChoices) bookletChoices(data);
            bookletProgress.emplace_back();
            data.Make(data.Stages, [this](int position) { bookletProgress.back().push_back(position); });
        }
        return false;
    }
    void ShowStockTake(const StockTake& take) override { stockTakesShown.push_back(take); }

private:
    template <class D> bool runDialog(const std::function<void(D&)>& action, D& data) {
        if (action) action(data);
        if (dialogAnswers.empty()) return true;
        const bool a = dialogAnswers.front();
        dialogAnswers.pop_front();
        return a;
    }
    template <class T> static std::optional<T> pop(std::deque<std::optional<T>>& q) {
        if (q.empty()) return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
    bool ask(const char* kind, const std::string& t) {
        messages.push_back({kind, t});
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }

public:
    // --- TExportPlan, "Export Plan" ---
    // Answers in order: nullopt = Cancel, a value = OK with it; an empty queue = OK as shown.
    std::deque<std::optional<PlanExportData>> planSheets;
    std::vector<PlanExportData> planSheetsShown; // the data each showing started from

    bool ChoosePlanSheet(PlanExportData& data) override {
        planSheetsShown.push_back(data);
        if (planSheets.empty()) return true;
        const auto answer = pop(planSheets);
        if (answer) data = *answer;
        return answer.has_value();
    }

    // --- TCheckStages, "Check Stages" ---
    // Runs the scripted action on the data (the user double-clicking findings); true once closed.
    std::function<void(CheckStagesData&)> checkStagesAction;
    bool CheckStages(CheckStagesData& data) override {
        if (checkStagesAction) checkStagesAction(data);
        return true;
    }
    // --- "Shooter's Views" ---
    // Runs the scripted action on the strip (the user double-clicking pictures); true once closed.
    std::function<void(ShooterViewsData&)> shooterViewsAction;
    bool ShooterViews(ShooterViewsData& data) override {
        messages.push_back({"shooterViews", data.Title});
        if (shooterViewsAction) shooterViewsAction(data);
        return true;
    }
    // A cancellable bar: the calls made, and false (Cancel) once cancelAfter calls were answered.
    int progressCalls = 0, cancelAfter = -1;
    bool CancellableProgress(const std::string& caption, int done, int count) override {
        Progress(caption, done, count);
        return cancelAfter < 0 || ++progressCalls <= cancelAfter;
    }
};

} // namespace mervanto::test
