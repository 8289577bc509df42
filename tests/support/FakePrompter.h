// A scripted Prompter: records every message and answers questions from queues
// (OK / Yes when a queue is empty).
#pragma once

#include "model/Prompter.h"

#include <deque>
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

    void warning(const std::string& t) override { messages.push_back({"warning", t}); }
    void information(const std::string& t) override { messages.push_back({"information", t}); }
    void error(const std::string& t) override { messages.push_back({"error", t}); }
    bool okCancel(const std::string& t) override { return ask("okCancel", t); }
    bool yesNo(const std::string& t) override { return ask("yesNo", t); }

    // --- Dialogs of the stage and match commands ---
    // "Choose Range" takes the next queued texts (none queued: leaves them as shown); shownChoices
    // records what the dialog was opened with.
    std::deque<RangeChoice> rangeChoices;
    std::vector<RangeChoice> shownChoices;
    std::deque<std::string> matchNames;

    void chooseRange(RangeChoice& pending, const std::vector<std::string>&) override {
        shownChoices.push_back(pending);
        messages.push_back({"chooseRange", pending.StageName});
        if (rangeChoices.empty()) return;
        pending = rangeChoices.front();
        rangeChoices.pop_front();
    }
    std::string enterMatchName(const std::string& current) override {
        messages.push_back({"enterMatchName", current});
        if (matchNames.empty()) return current;
        std::string name = matchNames.front();
        matchNames.pop_front();
        return name;
    }

private:
    bool ask(const char* kind, const std::string& t) {
        messages.push_back({kind, t});
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace mervanto::test
