// What every mervanto-tool command keeps to: its arguments, exit statuses, stage numbers, the way
// it opens files and says what it did. Compiled into the tool and into its drawing module alike.
#pragma once

#include "app/FileCommands.h"
#include "app/Settings.h"
#include "app/Workspace.h"
#include "persist/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mervanto::tool {

using Json = nlohmann::ordered_json;

// Answers like a user who presses Cancel at every question and dialog, except that it opens and
// saves the files it is given and takes every stage the match picker offers.
class ToolPrompter : public Prompter {
public:
    Json Messages = Json::array();
    std::string OpenPath;
    std::string SavePath;

    void Warning(const std::string& t) override { Record("warning", t); }
    void Information(const std::string& t) override { Record("information", t); }
    void Error(const std::string& t) override { Record("error", t); }
    // Questions are warning boxes with two buttons.
    bool OkCancel(const std::string& t) override { return Record("warning", t), false; }
    bool YesNo(const std::string& t) override { return Record("warning", t), false; }
    bool ChooseFile(FileDialogRequest& request) override {
        request.ChosenPath = request.Save ? SavePath : OpenPath;
        return true;
    }
    bool AssignRange(AssignRangeData&) override { return false; }
    bool PickStages(StagePickerList&) override { return true; }

private:
    void Record(const char* kind, const std::string& text) {
        Messages.push_back({{"kind", kind}, {"text", text}});
    }
};

void Print(const Json& j);
bool EndsWith(const std::string& s, const std::string& tail);
enum class Kind { Stage, Match, Other };
Kind KindOf(const std::string& path);
Workspace& ToolWorkspace();

// One table of exit statuses for every command; the help text and the manual page show it.
constexpr int kExitDone = 0;
constexpr int kExitRefused = 1; // done with findings, or refused: a read that left something out,
                                // a plan its scale cuts, a refused write, stage-check findings
constexpr int kExitUsage = 2;   // a usage error, or a file that could not be read at all

// What a command was given, options taken apart from the operands.
struct Arguments {
    std::string InstallDir; // "" for the default
    std::map<std::string, std::string> Values;
    std::set<std::string> Flags;
    std::vector<std::string> Operands;

    bool Has(const std::string& name) const { return Values.count(name) > 0 || Flags.count(name) > 0; }
    std::string Value(const std::string& name, const std::string& fallback = {}) const {
        const auto it = Values.find(name);
        return it == Values.end() ? fallback : it->second;
    }
};

// A usage error: what was wrong, said on stderr with the command's synopsis; exit 2.
struct UsageError {
    std::string Why;
};
[[noreturn]] void BadUsage(std::string why);

// Lines of text, the messages of a command that writes a file or refuses: "mervanto-tool: ...".
void Say(const std::string& text);
// A refused write: nothing of OUT was written, and why.
int NothingWritten(const std::string& out, const std::string& why);
// Why a write failed: the one save failure text, without the path the line names already.
std::string WriteFailure(const std::string& out, const std::string& text);
std::string WriteFailure(const std::string& out, const WriteResult& result);
// A whole non-negative decimal number, nothing else.
std::optional<int> ParseCount(const std::string& text);
// A stage number as printed (1 the first) and the slot it names; a usage error for anything else.
int StageSlotOf(const std::string& option, const std::string& text);
// "1,3" or "2-4" (or both, "1,3-5"): the slots, in the order given.
std::vector<int> StageSlotsOf(const std::string& option, const std::string& list);
// A stage slot the files filled, or nothing.
bool StageInUse(const Workspace& ws, int slot);
// A stage number the files do not hold: a usage error of its own, without the synopsis.
int NoStage(const Workspace& ws, int slot);
// Operands that must be stage or match files.
void RequireInputFiles(const std::vector<std::string>& files);
// Files that cannot be read at all (missing, unreadable, a folder, not a Mervanto file of their
// kind) stop the command before anything is read: one line each, exit 2.
int CheckReadable(const std::vector<std::string>& files);

struct Session {
    Workspace* Ws = &ToolWorkspace();
    MemorySettingsStore Store;
    ToolPrompter Prompter;
    bool Complete = true; // every file, "Ranges.dat" included, was read whole

    explicit Session(std::string installDir);
    // True when the file was read to its end and nothing of it was left out.
    bool Open(const std::string& path);
};

// The messages the files raised, for a command whose output is a file.
void ReportMessages(const ToolPrompter& prompter);
// Opens every file for a command that writes OUT; false (with the messages on stderr and the
// refusal said) when a read stopped or left something out.
bool OpenAll(Session& session, const std::vector<std::string>& files, const std::string& out);
int Failure(const std::string& text);

} // namespace mervanto::tool
