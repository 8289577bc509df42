// A scripted Prompter: records every message and answers questions from queues
// (OK / Yes when a queue is empty).
#pragma once

#include "model/Prompter.h"

#include <deque>
#include <string>
#include <vector>

namespace mervanto::test {

struct Message {
    std::string kind;
    std::string text;
    bool operator==(const Message&) const = default;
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
