// A scripted Prompter: records every message and answers questions from queues
// (OK / Yes when a queue is empty).
#pragma once

#include "app/FileCommands.h"
#include "app/Prompter.h"
#include "app/StageCommands.h"

#include <deque>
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

class FakePrompter : public Prompter {
public:
    std::vector<Message> messages;
    std::deque<bool> answers;

    void Warning(const std::string& t) override { messages.push_back({"warning", t}); }
    void Information(const std::string& t) override { messages.push_back({"information", t}); }
    void Error(const std::string& t) override { messages.push_back({"error", t}); }
    bool OkCancel(const std::string& t) override { return ask("okCancel", t); }
    bool YesNo(const std::string& t) override { return ask("yesNo", t); }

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

private:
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
};

} // namespace mervanto::test
