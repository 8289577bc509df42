/*
 * Holds what the tool's commands share: reading their options, checking their input files, filling
 * the workspace from them and telling the user how it went. A command first checks its operands,
 * then lets CheckReadable try the files, and only then builds a Session and opens them; BadUsage
 * leaves by an exception, while later troubles come back as exit statuses. Results go to standard
 * output as JSON and messages to standard error, so a caller can parse the first alone.
 */
#include "tool/ToolKit.h"

#include "persist/FileText.h"
#include "persist/StageFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

namespace mervanto::tool {

void Print(const Json& j) {
    // Texts are the files' bytes; anything that is not UTF-8 shows as U+FFFD.
    std::cout << j.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

// File kinds go by extension, in any letter case.
bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    // Only s is folded, so tail must be given in lower case: "A.PDF" ends with ".pdf", but nothing
    // ends with ".PDF".
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

Kind KindOf(const std::string& path) {
    if (EndsWith(path, ".mvs")) return Kind::Stage;
    if (EndsWith(path, ".mvm")) return Kind::Match;
    return Kind::Other;
}

// Every command works in one workspace for the life of the process. It is not taken apart at the
// end: its 3 MB of fixed tables cost as much to free as to read a file, and the exit frees them.
Workspace& ToolWorkspace() {
    static Workspace* const ws = Workspace::Create().release();
    return *ws;
}

[[noreturn]] void BadUsage(std::string why) {
    throw UsageError{std::move(why)};
}

void Say(const std::string& text) {
    std::cerr << "mervanto-tool: " << text << '\n';
}

int NothingWritten(const std::string& out, const std::string& why) {
    Say(out + ": nothing written: " + why);
    return kExitRefused;
}

std::string WriteFailure(const std::string& out, const std::string& text) {
    // NothingWritten already names the file, so the wrapping is taken off: for a.pdf, "Cannot
    // create file: a.pdf (disk full)" becomes "disk full". A text of another form is returned
    // whole.
    const std::string named = "Cannot create file: " + out + " (";
    if (text.rfind(named, 0) == 0 && text.back() == ')')
        return text.substr(named.size(), text.size() - named.size() - 1);
    return text;
}
std::string WriteFailure(const std::string& out, const WriteResult& result) {
    return WriteFailure(out, SaveFailureText(out, result));
}

std::optional<int> ParseCount(const std::string& text) {
    // Six digits at most keep the sum within an int (999999). Signs and blanks are refused, while
    // 0 passes, so callers test the lower bound themselves.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int n = 0;
    for (const char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    return n;
}

int StageSlotOf(const std::string& option, const std::string& text) {
    const std::optional<int> n = ParseCount(TrimmedCopy(text));
    if (!n || *n < 1 || *n > kStageSlots)
        BadUsage(option + " takes stage numbers from 1 to " + std::to_string(kStageSlots) + ", not '" + text +
                 "'");
    // Users count stages from 1, slots count from 0: "3" gives slot 2.
    return *n - 1;
}

std::vector<int> StageSlotsOf(const std::string& option, const std::string& list) {
    std::vector<int> slots;
    std::stringstream items(list);
    // "1,3-5" gives slots 0, 2, 3 and 4. An empty item, as in "1,,2", is a usage error through
    // StageSlotOf; repeated numbers stay in the list.
    for (std::string item; std::getline(items, item, ',');) {
        const auto dash = item.find('-');
        if (dash == std::string::npos) {
            slots.push_back(StageSlotOf(option, item));
            continue;
        }
        const int first = StageSlotOf(option, item.substr(0, dash));
        const int last = StageSlotOf(option, item.substr(dash + 1));
        if (last < first) BadUsage(option + ": '" + item + "' runs backwards");
        for (int s = first; s <= last; ++s) slots.push_back(s);
    }
    // Callers read an empty list as the option not given, so it must not be returned from here.
    if (slots.empty()) BadUsage(option + " takes a list of stage numbers, as 1,3 or 2-4");
    return slots;
}

bool StageInUse(const Workspace& ws, int slot) {
    return slot >= 0 && slot < kStageSlots && ws.Match.Stages[slot].InUse;
}

int NoStage(const Workspace& ws, int slot) {
    int held = 0;
    for (const Stage& st : ws.Match.Stages) held += st.InUse ? 1 : 0;
    Say("no stage " + std::to_string(slot + 1) + ": the files hold " + std::to_string(held) +
        (held == 1 ? " stage" : " stages"));
    return kExitUsage;
}

void RequireInputFiles(const std::vector<std::string>& files) {
    if (files.empty()) BadUsage("no stage or match file given");
    for (const auto& f : files)
        if (KindOf(f) == Kind::Other) BadUsage("'" + f + "' is not a stage (.mvs) or match (.mvm) file");
}

int CheckReadable(const std::vector<std::string>& files) {
    for (const auto& f : files) {
        // Opened once just for errno's reason, such as a missing file or no permission;
        // ReadFileText below gives only the kind of outcome.
        std::FILE* file = std::fopen(f.c_str(), "rb");
        if (!file) {
            Say("cannot read " + f + ": " + std::strerror(errno));
            return kExitUsage;
        }
        std::fclose(file);
        std::string text;
        const char* what = KindOf(f) == Kind::Stage ? "stage" : "match";
        switch (ReadFileText(f, text, kMaxFileBytes)) {
        case FileTextEnd::Read:
            // The break leaves the switch and goes on to the next file; the content must match
            // what the extension promised.
            if (KindOf(f) == Kind::Stage ? IsStageFileText(text) : IsMatchFileText(text)) break;
            Say("cannot read " + f + ": not a Mervanto " + what + " file");
            return kExitUsage;
        case FileTextEnd::TooLarge:
            Say("cannot read " + f + ": too large to be a Mervanto " + what + " file");
            return kExitUsage;
        default:
            Say("cannot read " + f + ": not a regular file");
            return kExitUsage;
        }
    }
    return kExitDone;
}

Session::Session(std::string installDir) {
    Ws->History.Off = true; // nothing is undone here
    if (installDir.empty()) installDir = InstalledDataDirectory();
    if (installDir.empty()) installDir = CurrentDirectoryWithDelimiter();
    if (installDir.back() != '/') installDir += '/';
    const std::vector<std::string> lost = ResetWorkspace(*Ws, Store, installDir);
    if (!lost.empty()) {
        Prompter.Warning(JoinedLines(lost));
        Complete = false;
    }
}

bool Session::Open(const std::string& path) {
    // The readers are handed only the prompter, so the path must be in it before they run.
    Prompter.OpenPath = path;
    const FileOutcome outcome =
        KindOf(path) == Kind::Stage ? OpenStage(*Ws, Prompter) : OpenMatch(*Ws, Prompter);
    // Once false, Complete stays false whatever later files do; the return value speaks for this
    // file alone.
    Complete = outcome == FileOutcome::Done && Complete;
    return outcome == FileOutcome::Done;
}

void ReportMessages(const ToolPrompter& prompter) {
    for (const auto& m : prompter.Messages)
        std::cerr << m["kind"].get<std::string>() << ": " << m["text"].get<std::string>() << '\n';
}

bool OpenAll(Session& session, const std::vector<std::string>& files, const std::string& out) {
    // Goes on after a failed file, so the messages of all files are reported together.
    for (const auto& f : files) session.Open(f);
    ReportMessages(session.Prompter);
    if (!session.Complete) NothingWritten(out, "the files were not read whole");
    return session.Complete;
}

int Failure(const std::string& text) {
    Say(text);
    return kExitRefused;
}

} // namespace mervanto::tool
