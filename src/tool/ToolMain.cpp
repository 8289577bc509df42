// mervanto-tool: the headless front door to the core, for scripts and regression tests.
// Its output is an interface; keep it stable.
#include "app/FileCommands.h"
#include "app/StageChecks.h"
#include "app/Version.h"
#include "model/Fields.h"
#include "model/Kit.h"
#include "persist/AtomicFile.h"
#include "persist/FileText.h"
#include "persist/StageFile.h"
#include "render/Png.h"
#include "reports/Booklets.h"
#include "reports/FlyThroughVideo.h"
#include "reports/MatchPack.h"
#include "reports/OffscreenPictures.h"
#include "reports/Paper.h"
#include "reports/PlanExport.h"
#include "reports/Publish.h"
#include "reports/ShooterViews.h"
#include "reports/StageGltf.h"
#include "reports/StockCount.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mervanto {
namespace {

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

double D(float v) {
    return static_cast<double>(v);
}

Json Triple(const Vec3& v) {
    return Json::array({D(v.X), D(v.Y), D(v.Z)});
}

// A row's value as the dump shows it: numbers as numbers, floats as doubles, triples as arrays.
template <class R> Json FieldJson(const R& record, const MemberRef<R>& ref) {
    switch (ref.Kind) {
    case FieldKind::Float:
        return D(record.*ref.Float);
    case FieldKind::Int:
        return record.*ref.Int;
    case FieldKind::Flag:
        return record.*ref.Flag;
    case FieldKind::Text:
        return record.*ref.Text;
    case FieldKind::TextList:
        return record.*ref.TextList;
    case FieldKind::Triple:
        return Triple(record.*ref.Triple);
    case FieldKind::Params:
        break;
    }
    return nullptr;
}

template <class R, std::size_t N>
void AddFields(Json& json, const R& record, const std::array<Field<R>, N>& fields) {
    for (const Field<R>& f : fields)
        if (f.Dumped) json[std::string(f.Member)] = FieldJson(record, f.Ref);
}

Json MatchJson(const Workspace& ws) {
    const Match& m = ws.Match;
    Json json = Json::object();
    AddFields<MatchTexts>(json, m, kMatchFields);
    json.update({{"CurrentStage", m.CurrentStage},
                 {"StageReady", m.StageReady},
                 {"Changed", m.Changed},
                 {"MatchFileName", m.MatchFileName},
                 {"StageFileName", m.StageFileName},
                 {"MatchRoundCount", m.MatchRoundCount},
                 {"AuthorsName", ws.Settings.AuthorsName},
                 {"AuthorsClub", ws.Settings.AuthorsClub},
                 {"ReadOnly", ws.Settings.ReadOnly}});
    return json;
}

Json RangeJson(const Range& r) {
    return {{"InUse", r.InUse},
            {"Name", r.Name},
            {"FrontWidth", D(r.FrontWidth)},
            {"Length", D(r.Length)},
            {"ShowWalls", r.ShowWalls},
            {"BackLeftX", D(r.BackLeftX)},
            {"BackLeftY", D(r.BackLeftY)},
            {"BackWidth", D(r.BackWidth)},
            {"BackRightY", D(r.BackRightY)},
            {"LeftHeight", D(r.LeftHeight)},
            {"LeftAngle", D(r.LeftAngle)},
            {"RightHeight", D(r.RightHeight)},
            {"RightAngle", D(r.RightAngle)},
            {"BackHeight", D(r.BackHeight)},
            {"BackAngle", D(r.BackAngle)},
            {"LeftDelicate", r.LeftDelicate},
            {"BackDelicate", r.BackDelicate},
            {"RightDelicate", r.RightDelicate},
            {"HasRoof", r.HasRoof}};
}

Json ViewPointJson(const ViewPoint& v) {
    Json json = Json::object();
    AddFields(json, v, kViewFields);
    return json;
}

// Writes JSON exactly as Json::dump(2) with replaced invalid UTF-8 would, but a value at a time: a
// full match's props would otherwise be built into a tree only to be printed. Small subtrees go
// through the library's own serializer. The props' leaves, thousands in a match, are written here
// in one piece each: numbers by the library's own routine, texts straight when they need no escape,
// so all come out as they did.
class JsonStream {
public:
    explicit JsonStream(std::ostream& out)
        : out_(out), buffer_(new char[kBufferSize]),
          serializer_(nlohmann::detail::output_adapter<char, std::string>(tree_), ' ',
                      Json::error_handler_t::replace) {}
    JsonStream(const JsonStream&) = delete;
    JsonStream& operator=(const JsonStream&) = delete;

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The next member's key; its value follows.
    void Key(std::string_view key) {
        Separate();
        Put("\"");
        Put(key);
        Put("\": ");
        keyed_ = true;
    }
    void Value(const Json& value) {
        Separate();
        serializer_.dump(value, true, false, kStep, Indent());
        Put(tree_);
        tree_.clear();
    }
    // A number, as Value(Json(v)) writes it.
    template <class T> void Number(T v) {
        Separate();
        char* const start = Room(kNumberRoom);
        size_ += static_cast<std::size_t>(WriteNumber(start, v) - start);
    }
    template <class T> void Member(std::string_view key, const T& value) {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            if (!keyed_ && !empty_.empty() && key.size() <= kMaxKey) return NumberMember(key, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (IsPlain(value)) {
                Key(key);
                return PlainText(value);
            }
        }
        Key(key);
        Value(Json(value));
    }
    // The line end Print gives, and everything out.
    void Finish() {
        Put("\n");
        Flush();
    }

private:
    static constexpr unsigned kStep = 2;
    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;
    static constexpr std::size_t kNumberRoom = 64; // the longest a number is written, and more
    static constexpr std::size_t kMaxKey = 64;

    // Texts the serializer writes as they are, between quotes: printable ASCII but quote and backslash.
    static bool IsPlain(const std::string& text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; });
    }
    static char* WriteNumber(char* p, double v) {
        if (!std::isfinite(v)) return std::copy_n("null", 4, p);
        if (char* end = WriteQuarter(p, v)) return end;
        return nlohmann::detail::to_chars(p, p + kNumberRoom, v);
    }
    // Whole numbers and quarters, most of what a file's two decimals read back as: their shortest
    // digits are their exact ones, as the library's routine gives them ("159.5", "-2.75", "100.0";
    // checked on every quarter below 2^24). Null for any other value, zeros included.
    static char* WriteQuarter(char* p, double v) {
        const double magnitude = std::fabs(v);
        const double quarters = magnitude * 4;
        if (!(magnitude < 16777216.0) || v == 0 || quarters != std::floor(quarters)) return nullptr;
        const auto q = static_cast<std::uint32_t>(quarters);
        if (v < 0) *p++ = '-';
        p = std::to_chars(p, p + kNumberRoom, q / 4).ptr;
        constexpr std::string_view kFractions[] = {".0", ".25", ".5", ".75"};
        return std::copy_n(kFractions[q % 4].data(), kFractions[q % 4].size(), p);
    }
    template <class T> static char* WriteNumber(char* p, T v) {
        return std::to_chars(p, p + kNumberRoom, v).ptr;
    }
    // A text that IsPlain, between its quotes.
    void PlainText(std::string_view text) {
        Separate();
        Put("\"");
        Put(text);
        Put("\"");
    }
    // Separator, indent, key and value written at once: Key then Number, as one piece.
    template <class T> void NumberMember(std::string_view key, T v) {
        const unsigned indent = Indent();
        char* const start = Room(indent + key.size() + kNumberRoom + 8);
        char* p = start;
        if (!empty_.back()) *p++ = ',';
        empty_.back() = false;
        *p++ = '\n';
        p = std::fill_n(p, indent, ' ');
        *p++ = '"';
        p = std::copy(key.begin(), key.end(), p);
        p = std::copy_n("\": ", 3, p);
        p = WriteNumber(p, v);
        size_ += static_cast<std::size_t>(p - start);
    }

    void Open(char bracket) {
        Separate();
        Put(std::string_view(&bracket, 1));
        empty_.push_back(true);
    }
    void Close(char bracket) {
        const bool empty = empty_.back();
        empty_.pop_back();
        if (!empty) NewLine();
        Put(std::string_view(&bracket, 1));
    }
    // Before a value or key: a comma after a sibling, a new line and the indent; nothing after a key.
    void Separate() {
        if (keyed_) {
            keyed_ = false;
            return;
        }
        if (empty_.empty()) return;
        if (!empty_.back()) Put(",");
        empty_.back() = false;
        NewLine();
    }
    unsigned Indent() const { return kStep * static_cast<unsigned>(empty_.size()); }
    void NewLine() {
        const unsigned indent = Indent();
        char* const start = Room(1 + indent);
        *start = '\n';
        std::fill_n(start + 1, indent, ' ');
        size_ += 1 + indent;
    }
    // Room for n more bytes at the buffer's end, flushing it first when it is short of them.
    char* Room(std::size_t n) {
        if (kBufferSize - size_ < n) Flush();
        return buffer_.get() + size_;
    }
    void Put(std::string_view text) {
        if (kBufferSize - size_ < text.size()) {
            Flush();
            if (text.size() > kBufferSize) {
                out_.write(text.data(), static_cast<std::streamsize>(text.size()));
                return;
            }
        }
        std::memcpy(buffer_.get() + size_, text.data(), text.size());
        size_ += text.size();
    }
    void Flush() {
        out_.write(buffer_.get(), static_cast<std::streamsize>(size_));
        size_ = 0;
    }

    std::ostream& out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::string tree_; // before serializer_, which writes a subtree into it
    nlohmann::detail::serializer<Json> serializer_;
    std::vector<char> empty_; // per open object or array: nothing in it yet
    bool keyed_ = false;
};

// The rows of a record the dump shows, as members of the open object; a Params row shows as
// many values as the prop's type has. Compiled per row: a match dumps thousands of props.
template <const auto& Fields, class R> void WriteFields(JsonStream& j, const R& record, int params = 0) {
    ForEachField<Fields>([&](auto i) {
        constexpr const auto& f = Fields[i];
        if constexpr (!f.Dumped) {
            return false;
        } else if constexpr (f.Ref.Kind == FieldKind::Float) {
            j.Member(f.Member, D(record.*f.Ref.Float));
        } else if constexpr (f.Ref.Kind == FieldKind::Int) {
            j.Member(f.Member, record.*f.Ref.Int);
        } else if constexpr (f.Ref.Kind == FieldKind::Flag) {
            j.Member(f.Member, record.*f.Ref.Flag);
        } else if constexpr (f.Ref.Kind == FieldKind::Text) {
            j.Member(f.Member, record.*f.Ref.Text);
        } else if constexpr (f.Ref.Kind == FieldKind::Params) {
            j.Key(f.Member);
            j.BeginArray();
            for (int k = 0; k < params && k < kParamSlots; ++k)
                j.Number(D((record.*f.Ref.Params)[static_cast<std::size_t>(k)]));
            j.EndArray();
        } else {
            j.Key(f.Member);
            j.Value(FieldJson(record, f.Ref));
        }
        return false;
    });
}

void WriteProp(JsonStream& j, const Workspace& ws, const Prop& p, int slot) {
    const PropCatalogue& c = ws.Catalogue;
    const int params = p.TypeIndex >= 0 && p.TypeIndex < c.Count ? c.Types[p.TypeIndex].ParamCount : 0;
    j.BeginObject();
    j.Member("slot", slot);
    WriteFields<kPropFields>(j, p, params);
    j.EndObject();
}

void WriteStage(JsonStream& j, const Workspace& ws, const Stage& st, int slot) {
    j.BeginObject();
    j.Member("slot", slot);
    j.Member("stage", slot + 1); // the number people see
    WriteFields<kStageFields, StageHeader>(j, st);
    j.Key("ViewPoint");
    j.Value(ViewPointJson(st.View));
    j.Key("props");
    j.BeginArray();
    for (int k = 0; k < kPropSlots; ++k)
        if (st.Props[k].InUse) WriteProp(j, ws, st.Props[k], k);
    j.EndArray();
    j.EndObject();
}

// The dump: the messages, the match, the ranges and every stage in use.
void PrintDump(const Workspace& ws, const ToolPrompter& prompter) {
    JsonStream j(std::cout);
    j.BeginObject();
    j.Key("messages");
    j.Value(prompter.Messages);
    j.Key("match");
    j.Value(MatchJson(ws));
    j.Key("ranges");
    j.BeginArray();
    for (int s = 0; s < ws.Ranges.RangeCount && s < kRangeSlots; ++s) j.Value(RangeJson(ws.Ranges.Main[s]));
    j.EndArray();
    j.Key("stages");
    j.BeginArray();
    for (int s = 0; s < kStageSlots; ++s)
        if (ws.Match.Stages[s].InUse) WriteStage(j, ws, ws.Match.Stages[s], s);
    j.EndArray();
    j.EndObject();
    j.Finish();
}

void Print(const Json& j) {
    // Texts are the files' bytes; anything that is not UTF-8 shows as U+FFFD.
    std::cout << j.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

// File kinds go by extension, in any letter case.
bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

enum class Kind { Stage, Match, Other };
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

// ---- The conventions every command keeps: exit statuses, options, stage numbers, messages. ----

// One table of exit statuses for every command; the help text and the manual page show it.
constexpr int kExitDone = 0;
constexpr int kExitRefused = 1; // done with findings, or refused: a read that left something out,
                                // a plan its scale cuts, a refused write, stage-check findings
constexpr int kExitUsage = 2;   // a usage error, or a file that could not be read at all

constexpr const char* kExitTable =
    "Exit status:\n"
    "  0  done\n"
    "  1  done with findings, or refused: a read that left something out, a plan that its scale\n"
    "     cuts, a refused write (nothing written), stage-check findings\n"
    "  2  a usage error, or a file that could not be read at all\n";

constexpr const char* kFilesAndStages =
    "FILE is a stage (.mvs) or match (.mvm) file; several are read in order into one match.\n"
    "Stages are numbered as they are printed, 1 the first stage read: --stage K takes one and\n"
    "--stages LIST several (1,3 or 2-4). The JSON of dump and check gives that number as \"stage\"\n"
    "beside \"slot\", the slot it is kept in (0 the first).\n";

// An option of a command: "--name VALUE" (also "--name=VALUE"), or a flag when Value is empty.
struct OptionSpec {
    std::string Name;
    std::string Value; // the value's placeholder in the help, "" for a flag
    std::string Help;
};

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

struct Command {
    std::string Name;
    std::string Operands; // as the synopsis shows them
    std::string Summary;
    std::vector<OptionSpec> Options; // besides the options of every command
    int (*Run)(const Arguments&);
};

const std::vector<OptionSpec>& CommonOptions() {
    static const std::vector<OptionSpec> options = {
        {"--install-dir", "DIR", "the folder that holds \"Ranges.dat\" (the data folder beside the program)"},
        {"--help", "", "show the help and exit"},
    };
    return options;
}

// A usage error: what was wrong, said on stderr with the command's synopsis; exit 2.
struct UsageError {
    std::string Why;
};
[[noreturn]] void BadUsage(std::string why) {
    throw UsageError{std::move(why)};
}

std::string Synopsis(const Command& c) {
    return "mervanto-tool " + c.Name + " [OPTION...] " + c.Operands;
}

// The help's options, their texts in one column after the widest name and value, wrapped under it
// so no line runs past kHelpWidth.
constexpr std::size_t kHelpWidth = 96;

std::string OptionHead(const OptionSpec& o) {
    return "      " + o.Name + (o.Value.empty() ? "" : " " + o.Value);
}

void PrintOptions(std::ostream& out, const std::vector<OptionSpec>& options, std::size_t column) {
    for (const OptionSpec& o : options) {
        std::string line = OptionHead(o);
        line.resize(column, ' ');
        std::size_t used = column;
        std::istringstream words(o.Help);
        std::string word;
        bool first = true;
        while (words >> word) {
            if (!first && used + 1 + word.size() > kHelpWidth) {
                out << line << '\n';
                line.assign(column, ' ');
                used = column;
                first = true;
            }
            if (!first) line += ' ', ++used;
            line += word;
            used += word.size();
            first = false;
        }
        out << line << '\n';
    }
}

// Lines of text, the messages of a command that writes a file or refuses: "mervanto-tool: ...".
void Say(const std::string& text) {
    std::cerr << "mervanto-tool: " << text << '\n';
}

// A refused write: nothing of OUT was written, and why.
int NothingWritten(const std::string& out, const std::string& why) {
    Say(out + ": nothing written: " + why);
    return kExitRefused;
}

// Why a write failed: the one save failure text, without the path the line names already.
std::string WriteFailure(const std::string& out, const std::string& text) {
    const std::string named = "Cannot create file: " + out + " (";
    if (text.rfind(named, 0) == 0 && text.back() == ')')
        return text.substr(named.size(), text.size() - named.size() - 1);
    return text;
}
std::string WriteFailure(const std::string& out, const WriteResult& result) {
    return WriteFailure(out, SaveFailureText(out, result));
}

// A whole non-negative decimal number, nothing else.
std::optional<int> ParseCount(const std::string& text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    int n = 0;
    for (const char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    return n;
}

// A stage number as printed (1 the first) and the slot it names; a usage error for anything else.
int StageSlotOf(const std::string& option, const std::string& text) {
    const std::optional<int> n = ParseCount(TrimmedCopy(text));
    if (!n || *n < 1 || *n > kStageSlots)
        BadUsage(option + " takes stage numbers from 1 to " + std::to_string(kStageSlots) + ", not '" + text +
                 "'");
    return *n - 1;
}

// "1,3" or "2-4" (or both, "1,3-5"): the slots, in the order given.
std::vector<int> StageSlotsOf(const std::string& option, const std::string& list) {
    std::vector<int> slots;
    std::stringstream items(list);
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
    if (slots.empty()) BadUsage(option + " takes a list of stage numbers, as 1,3 or 2-4");
    return slots;
}

// A stage slot the files filled, or nothing.
bool StageInUse(const Workspace& ws, int slot) {
    return slot >= 0 && slot < kStageSlots && ws.Match.Stages[slot].InUse;
}

// A stage number the files do not hold: a usage error of its own, without the synopsis.
int NoStage(const Workspace& ws, int slot) {
    int held = 0;
    for (const Stage& st : ws.Match.Stages) held += st.InUse ? 1 : 0;
    Say("no stage " + std::to_string(slot + 1) + ": the files hold " + std::to_string(held) +
        (held == 1 ? " stage" : " stages"));
    return kExitUsage;
}

// Operands that must be stage or match files.
void RequireInputFiles(const std::vector<std::string>& files) {
    if (files.empty()) BadUsage("no stage or match file given");
    for (const auto& f : files)
        if (KindOf(f) == Kind::Other) BadUsage("'" + f + "' is not a stage (.mvs) or match (.mvm) file");
}

// Files that cannot be read at all (missing, unreadable, a folder, not a Mervanto file of their
// kind) stop the command before anything is read: one line each, exit 2.
int CheckReadable(const std::vector<std::string>& files) {
    for (const auto& f : files) {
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

struct Session {
    Workspace* Ws = &ToolWorkspace();
    MemorySettingsStore Store;
    ToolPrompter Prompter;
    bool Complete = true; // every file, "Ranges.dat" included, was read whole

    explicit Session(std::string installDir) {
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

    // True when the file was read to its end and nothing of it was left out.
    bool Open(const std::string& path) {
        Prompter.OpenPath = path;
        const FileOutcome outcome =
            KindOf(path) == Kind::Stage ? OpenStage(*Ws, Prompter) : OpenMatch(*Ws, Prompter);
        Complete = outcome == FileOutcome::Done && Complete;
        return outcome == FileOutcome::Done;
    }
};

// The messages the files raised, for a command whose output is a file.
void ReportMessages(const ToolPrompter& prompter) {
    for (const auto& m : prompter.Messages)
        std::cerr << m["kind"].get<std::string>() << ": " << m["text"].get<std::string>() << '\n';
}

// Opens every file for a command that writes OUT; false (with the messages on stderr and the
// refusal said) when a read stopped or left something out.
bool OpenAll(Session& session, const std::vector<std::string>& files, const std::string& out) {
    for (const auto& f : files) session.Open(f);
    ReportMessages(session.Prompter);
    if (!session.Complete) NothingWritten(out, "the files were not read whole");
    return session.Complete;
}

int Failure(const std::string& text) {
    Say(text);
    return kExitRefused;
}

// ---- The commands. ----

// The dump: the messages, the match, the ranges and every stage in use.
int DumpCommand(const Arguments& a) {
    RequireInputFiles(a.Operands);
    if (const int status = CheckReadable(a.Operands)) return status;
    Session session(a.InstallDir);
    session.Ws->HoldReadValues = false; // the values as the files have them
    for (const auto& f : a.Operands) session.Open(f);
    PrintDump(*session.Ws, session.Prompter);
    return session.Complete ? kExitDone : kExitRefused;
}

int ResaveCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("resave takes IN and OUT");
    RequireInputFiles(a.Operands);
    const std::string &in = a.Operands[0], &out = a.Operands[1];
    if (const int status = CheckReadable({in})) return status;
    Session session(a.InstallDir);
    // A read that stopped early or left something out would write less than IN over OUT.
    const bool read = session.Open(in) && session.Complete;
    bool saved = false;
    if (read) {
        session.Prompter.SavePath = out;
        const std::size_t before = session.Prompter.Messages.size();
        saved = (KindOf(out) == Kind::Stage ? SaveStage(*session.Ws, session.Prompter)
                                            : SaveMatch(*session.Ws, session.Prompter)) == FileOutcome::Done;
        if (!saved) {
            const Json& said = session.Prompter.Messages;
            NothingWritten(out, said.size() > before
                                    ? WriteFailure(out, said.back()["text"].get<std::string>())
                                    : "the save stopped");
        }
    } else {
        NothingWritten(out, in + " was not read whole");
    }
    Print(Json{{"messages", session.Prompter.Messages}});
    return saved ? kExitDone : kExitRefused;
}

// The stock take as the program's grid shows it: a count per stage in use, 0 for an empty cell.
int StockCommand(const Arguments& a) {
    RequireInputFiles(a.Operands);
    if (const int status = CheckReadable(a.Operands)) return status;
    Session session(a.InstallDir);
    for (const auto& f : a.Operands) session.Open(f);
    const bool complete = session.Complete;
    const StockTake take = BuildStockTake(session.Ws->Match, session.Ws->Catalogue);
    Json rows = Json::array();
    for (const StockTakeRow& row : take.Rows)
        rows.push_back({{"Name", row.Name}, {"counts", row.Counts}, {"Totals", row.Total}});
    Print(Json{{"stages", take.StageNames}, {"rows", rows}});
    return complete ? kExitDone : kExitRefused;
}

// One picture of one stage as a PNG, drawn offscreen with no display.
int RenderCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("render takes FILE and OUT.png");
    const std::string &in = a.Operands[0], &out = a.Operands[1];
    RequireInputFiles({in});
    if (!EndsWith(out, ".png")) BadUsage("the picture is written as PNG: '" + out + "' does not end in .png");
    const std::string view = a.Value("--view", "3d");
    if (view != "3d" && view != "plan") BadUsage("--view takes 3d or plan, not '" + view + "'");
    const PictureKind kind = view == "3d" ? PictureKind::RealView : PictureKind::PlanView;
    const std::string camera = a.Value("--camera", "overview");
    if (camera != "overview" && camera != "saved")
        BadUsage("--camera takes overview or saved, not '" + camera + "'");
    PictureSize size = DefaultPictureSize(kind);
    if (a.Has("--size")) {
        const std::string text = a.Value("--size");
        const auto x = text.find('x');
        const auto w = ParseCount(text.substr(0, x)),
                   h = ParseCount(x == std::string::npos ? "" : text.substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192)
            BadUsage("--size takes WxH, each from 1 to 8192, as 800x600, not '" + text + "'");
        size = {*w, *h};
    }
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    if (const int status = CheckReadable({in})) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, {in}, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    if (!stage)
        for (int s = kStageSlots - 1; s >= 0; --s)
            if (StageInUse(ws, s)) stage = s;
    if (!stage || !StageInUse(ws, *stage)) return NoStage(ws, stage.value_or(0));
    OffscreenPictures pictures(ws);
    // The booklets' framing: the plan fitted to the stage, the 3D view from the overview camera or
    // the saved one; the saved camera's picture is the view at exactly the size given.
    const PictureRequest request{size.Width, size.Height,
                                 camera == "saved" ? PictureCamera::Saved : PictureCamera::Overview};
    const Picture picture = pictures.Framed(*stage, kind, request, a.Has("--print"), size);
    if (picture.Empty()) return NothingWritten(out, "cannot draw: " + pictures.Error());
    bool encoded = false;
    const WriteResult written =
        WriteFileSafely(out, [&](std::ostream& o) { encoded = WritePng(o, picture); });
    if (written != WriteOutcome::Written) return NothingWritten(out, WriteFailure(out, written));
    if (!encoded) return NothingWritten(out, "the picture could not be encoded");
    return kExitDone;
}

// --size WxH, each from 1 to 8192; the fallback when not given.
PictureSize SizeOption(const Arguments& a, PictureSize fallback) {
    if (!a.Has("--size")) return fallback;
    const std::string text = a.Value("--size");
    const auto x = text.find('x');
    const auto w = ParseCount(text.substr(0, x)),
               h = ParseCount(x == std::string::npos ? "" : text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192)
        BadUsage("--size takes WxH, each from 1 to 8192, as 800x600, not '" + text + "'");
    return {*w, *h};
}

// The --stage given, else the first stage in use; nullopt when the files hold none.
std::optional<int> ChosenStage(const Workspace& ws, std::optional<int> stage) {
    if (!stage)
        for (int s = kStageSlots - 1; s >= 0; --s)
            if (StageInUse(ws, s)) stage = s;
    return stage;
}

// What the shooter sees from each shooting position of one stage, one PNG each in OUTDIR.
int ViewsCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("views takes FILE and OUTDIR");
    const std::string &in = a.Operands[0], &outDir = a.Operands[1];
    RequireInputFiles({in});
    const PictureSize size = SizeOption(a, {960, 540});
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    if (const int status = CheckReadable({in})) return status;
    std::error_code error;
    if (!std::filesystem::exists(outDir, error)) std::filesystem::create_directories(outDir, error);
    if (!std::filesystem::is_directory(outDir, error)) return NothingWritten(outDir, "not a folder");
    Session session(a.InstallDir);
    if (!OpenAll(session, {in}, outDir)) return kExitRefused;
    Workspace& ws = *session.Ws;
    stage = ChosenStage(ws, stage);
    if (!stage || !StageInUse(ws, *stage)) return NoStage(ws, stage.value_or(0));
    OffscreenPictures pictures(ws);
    const std::vector<ShooterPicture> views =
        TakeShooterViews(ws, pictures, *stage, size.Width, size.Height, a.Has("--print"));
    if (views.empty()) return Failure("stage " + std::to_string(*stage + 1) + " has no shooting box");
    Json listed = Json::array();
    for (const ShooterPicture& v : views) {
        std::string name =
            "stage" + std::to_string(*stage + 1) + "-position" + std::to_string(v.View.Position);
        if (v.View.Groups > 1) name += "-" + std::to_string(v.View.Group + 1);
        const std::string out = (std::filesystem::path(outDir) / (name + ".png")).string();
        if (v.Image.Empty()) return NothingWritten(out, "cannot draw: " + pictures.Error());
        bool encoded = false;
        const WriteResult written =
            WriteFileSafely(out, [&](std::ostream& o) { encoded = WritePng(o, v.Image); });
        if (written != WriteOutcome::Written) return NothingWritten(out, WriteFailure(out, written));
        if (!encoded) return NothingWritten(out, "the picture could not be encoded");
        Json targets = Json::array();
        for (const int t : v.View.Targets) targets.push_back(TargetLabel(ws.Match.Stages[*stage].Props[t]));
        listed.push_back({{"file", out},
                          {"position", v.View.Position},
                          {"targets", targets},
                          {"fov", std::round(v.View.FovY * 10) / 10}});
    }
    Print(Json{{"stage", *stage + 1}, {"views", listed}});
    return kExitDone;
}

// The stage's fly-through as an MP4 or WebM video, with a progress line every tenth of the way.
int VideoCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("video takes FILE and OUT.mp4 or OUT.webm");
    const std::string &in = a.Operands[0], &out = a.Operands[1];
    RequireInputFiles({in});
    if (!VideoFormatOf(out))
        BadUsage("videos are written as MP4 or WebM: '" + out + "' ends in neither .mp4 nor .webm");
    const PictureSize size = SizeOption(a, {1280, 720});
    if (size.Width % 2 || size.Height % 2 || size.Width < 16 || size.Height < 16)
        BadUsage("--size takes an even width and height of 16 or more for a video, not '" +
                 a.Value("--size") + "'");
    VideoOptions options;
    options.Width = size.Width;
    options.Height = size.Height;
    if (a.Has("--fps")) {
        const auto fps = ParseCount(a.Value("--fps"));
        if (!fps || *fps < 1 || *fps > 120) BadUsage("--fps takes 1 to 120, not '" + a.Value("--fps") + "'");
        options.Fps = *fps;
    }
    if (a.Has("--seconds")) {
        const auto seconds = ParseCount(a.Value("--seconds"));
        if (!seconds || *seconds < 1 || *seconds > 600)
            BadUsage("--seconds takes 1 to 600, not '" + a.Value("--seconds") + "'");
        options.Seconds = *seconds;
    }
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    if (const int status = CheckReadable({in})) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, {in}, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    stage = ChosenStage(ws, stage);
    if (!stage || !StageInUse(ws, *stage)) return NoStage(ws, stage.value_or(0));
    OffscreenPictures pictures(ws);
    int said = -1;
    const VideoResult result =
        WriteFlyThroughVideo(ws, pictures, *stage, options, out, [&](int done, int total) {
            const int tenth = done * 10 / total;
            if (tenth != said) {
                said = tenth;
                Say(out + ": frame " + std::to_string(done) + " of " + std::to_string(total));
            }
            return true;
        });
    if (!result.Written) return NothingWritten(out, result.Error);
    return kExitDone;
}

// A booklet of the files' stages (all, or the listed ones) with offscreen pictures.
int BookletCommand(const Arguments& a) {
    if (a.Operands.empty() || (a.Operands[0] != "profile" && a.Operands[0] != "construction"))
        BadUsage("booklet takes profile or construction first");
    const bool profile = a.Operands[0] == "profile";
    if (a.Operands.size() < 3) BadUsage("booklet takes FILE... and OUT.rtf");
    const std::string& out = a.Operands.back();
    const std::vector<std::string> files(a.Operands.begin() + 1, a.Operands.end() - 1);
    RequireInputFiles(files);
    if (!EndsWith(out, ".rtf")) BadUsage("booklets are written as RTF: '" + out + "' does not end in .rtf");
    std::optional<PaperKind> paper;
    if (a.Has("--paper") && !(paper = ParsePaperName(a.Value("--paper"))))
        BadUsage("--paper takes a4, a3 or letter, not '" + a.Value("--paper") + "'");
    const std::string camera = a.Value("--camera", "overview");
    if (camera != "overview" && camera != "saved")
        BadUsage("--camera takes overview or saved, not '" + camera + "'");
    std::vector<int> listed;
    if (a.Has("--stages")) listed = StageSlotsOf("--stages", a.Value("--stages"));
    if (const int status = CheckReadable(files)) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, files, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    if (paper) ws.Settings.Paper = PaperName(*paper);
    ws.Settings.BitmapFallback = a.Has("--bitmap-fallback");
    BookletStageList stages = BookletStages(ws.Match);
    stages.Camera = camera == "saved" ? PictureCamera::Saved : PictureCamera::Overview;
    stages.WrittenOn = WrittenNow();
    if (!listed.empty()) {
        for (const int slot : listed)
            if (!StageInUse(ws, slot)) return NoStage(ws, slot);
        for (int i = 0; i < stages.Count; ++i)
            stages.Ticked[i] = std::find(listed.begin(), listed.end(), stages.Slots[i]) != listed.end();
    }
    OffscreenPictures pictures(ws);
    const int current = ws.Match.CurrentStage;
    const WriteResult written = WriteFileSafely(out, [&](std::ostream& o) {
        profile ? WriteProfileBooklet(o, ws, stages, pictures)
                : WriteConstructionBooklet(o, ws, stages, pictures);
    });
    ws.Match.CurrentStage = current;
    ws.Ranges.LinesStale = true;
    if (!pictures.Error().empty()) return Failure("cannot draw: " + pictures.Error());
    if (written != WriteOutcome::Written) return NothingWritten(out, WriteFailure(out, written));
    return kExitDone;
}

// The plan of stage K (the first stage read when none is given) as a PDF or SVG sheet; prints the
// messages of the read and the sheet written. By default the scale and the turn are those that show
// the whole stage; a scale that would cut it is refused (nothing written, the scales that fit named)
// unless --allow-cut.
int PlanCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("plan takes FILE and OUT.pdf or OUT.svg");
    const std::string &in = a.Operands[0], &out = a.Operands[1];
    RequireInputFiles({in});
    if (!EndsWith(out, ".pdf") && !EndsWith(out, ".svg"))
        BadUsage("plans are written as PDF or SVG: '" + out + "' ends in neither .pdf nor .svg");
    if (a.Has("--portrait") && a.Has("--landscape"))
        BadUsage("--portrait and --landscape exclude each other");
    const PlanTurn turn = a.Has("--portrait")    ? PlanTurn::Portrait
                          : a.Has("--landscape") ? PlanTurn::Landscape
                                                 : PlanTurn::Fit;
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    int scale = 0; // the largest that shows the whole stage
    if (a.Has("--scale") && a.Value("--scale") != "fit") {
        const std::optional<int> n = ParseCount(a.Value("--scale"));
        if (!n || *n < 1 || *n > 10000)
            BadUsage("--scale takes fit or 1 to 10000 (1:N), not '" + a.Value("--scale") + "'");
        scale = *n;
    }
    std::optional<PaperKind> paper;
    if (a.Has("--paper")) {
        paper = ParsePaperName(a.Value("--paper"));
        if (!paper) BadUsage("--paper takes a4, a3 or letter, not '" + a.Value("--paper") + "'");
    }
    if (const int status = CheckReadable({in})) return status;
    Session session(a.InstallDir);
    bool complete = session.Open(in);
    Workspace& ws = *session.Ws;
    int slot = -1;
    for (int s = 0; s < kStageSlots && slot < 0; ++s)
        if (ws.Match.Stages[s].InUse && (!stage || s == *stage)) slot = s;
    if (slot < 0) return NoStage(ws, stage.value_or(0));
    Json plan = nullptr;
    Json fitting = Json::array();
    if (!complete) {
        NothingWritten(out, in + " was not read whole");
    } else {
        ws.Match.CurrentStage = slot;
        const StagePlan stagePlan = PlanOfStage(ws);
        const PlanChoice choice =
            SheetForPlan(stagePlan.Bounds, scale, paper ? *paper : PaperInUse(ws.Settings), turn);
        for (const int s : choice.Fitting) fitting.push_back(s);
        if (!choice.Fits && !a.Has("--allow-cut")) {
            const std::string text = PlanCutText(choice, scale, turn);
            session.Prompter.Error(text);
            NothingWritten(out, text + " (--allow-cut writes it cut)");
            complete = false;
        } else {
            const PlanFormat format = PlanFormatOf(out, PlanFormat::Pdf);
            const PlanTitle title = PlanTitleOf(ws, std::time(nullptr));
            // A drawing cairo could not finish fails the stream, so nothing is written.
            const WriteResult written = WriteFileSafely(out, [&](std::ostream& o) {
                if (!WritePlan(o, format, stagePlan, choice.Sheet, title)) o.setstate(std::ios::failbit);
            });
            if (written == WriteOutcome::Written) {
                const PaperSize size = PaperSizeOf(choice.Sheet);
                plan = {{"StageName", ws.Match.Current().StageName},
                        {"scale", choice.Sheet.Scale},
                        {"paper", PaperName(choice.Sheet.Paper)},
                        {"portrait", choice.Sheet.Portrait},
                        {"width", std::round(size.Width * 100) / 100},
                        {"height", std::round(size.Height * 100) / 100},
                        {"fits", choice.Fits}};
            } else {
                session.Prompter.Warning(SaveFailureText(out, written));
                NothingWritten(out, WriteFailure(out, written));
                complete = false;
            }
        }
    }
    Print(Json{{"messages", session.Prompter.Messages}, {"plan", plan}, {"fitting", fitting}});
    return complete ? kExitDone : kExitRefused;
}

// The match pack of the files' stages (all, or the listed ones, in the match's order) as one PDF,
// its 3D pictures drawn offscreen.
int PackCommand(const Arguments& a) {
    if (a.Operands.size() < 2) BadUsage("pack takes FILE... and OUT.pdf");
    const std::string& out = a.Operands.back();
    const std::vector<std::string> files(a.Operands.begin(), a.Operands.end() - 1);
    RequireInputFiles(files);
    if (!EndsWith(out, ".pdf"))
        BadUsage("the match pack is written as PDF: '" + out + "' does not end in .pdf");
    std::vector<int> listed;
    if (a.Has("--stages")) listed = StageSlotsOf("--stages", a.Value("--stages"));
    std::optional<PaperKind> paper;
    if (a.Has("--paper")) {
        paper = ParsePaperName(a.Value("--paper"));
        if (!paper) BadUsage("--paper takes a4, a3 or letter, not '" + a.Value("--paper") + "'");
    }
    const std::string camera = a.Value("--camera", "overview");
    if (camera != "overview" && camera != "saved")
        BadUsage("--camera takes overview or saved, not '" + camera + "'");
    if (const int status = CheckReadable(files)) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, files, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    MatchPackOptions options;
    for (const int slot : listed)
        if (!StageInUse(ws, slot)) return NoStage(ws, slot);
    for (int s = 0; s < kStageSlots; ++s)
        if (StageInUse(ws, s) &&
            (listed.empty() || std::find(listed.begin(), listed.end(), s) != listed.end()))
            options.Slots.push_back(s);
    if (options.Slots.empty()) return NoStage(ws, 0);
    options.Paper = paper ? *paper : PaperInUse(ws.Settings);
    options.Camera = camera == "saved" ? PictureCamera::Saved : PictureCamera::Overview;
    options.Checks = a.Has("--checks");
    OffscreenPictures pictures(ws);
    const int current = ws.Match.CurrentStage;
    const WriteResult written = WriteFileSafely(out, [&](std::ostream& o) {
        if (!WriteMatchPack(o, ws, options, pictures)) o.setstate(std::ios::failbit);
    });
    ws.Match.CurrentStage = current;
    ws.Ranges.LinesStale = true;
    if (!pictures.Error().empty()) return Failure("cannot draw: " + pictures.Error());
    if (written != WriteOutcome::Written) return NothingWritten(out, WriteFailure(out, written));
    return kExitDone;
}

// TCheckStages' command line: every stage the files hold checked against the default limits, as
// [{"stage", "slot", "prop" (null for the whole stage), "rule", "text"}]; the files' messages go
// to stderr. Findings end it with 1 as a refusal does, so a script can stop on them.
int CheckCommand(const Arguments& a) {
    RequireInputFiles(a.Operands);
    if (const int status = CheckReadable(a.Operands)) return status;
    Session session(a.InstallDir);
    for (const auto& f : a.Operands) session.Open(f);
    ReportMessages(session.Prompter);
    const std::vector<StageFinding> found = CheckStages(*session.Ws, session.Ws->Settings.Rules);
    // Streamed as Print would write it: a full match has thousands of findings.
    JsonStream j(std::cout);
    j.BeginArray();
    for (const StageFinding& f : found) {
        j.BeginObject();
        j.Member("stage", f.Stage + 1);
        j.Member("slot", f.Stage);
        if (f.Prop >= 0) {
            j.Member("prop", f.Prop);
        } else {
            j.Key("prop");
            j.Value(Json(nullptr));
        }
        j.Member("rule", f.Rule);
        j.Member("text", f.Text);
        j.EndObject();
    }
    j.EndArray();
    j.Finish();
    return session.Complete && found.empty() ? kExitDone : kExitRefused;
}

// One stage's 3D drawing as a binary glTF (metres, Y up, a named node per prop).
int GltfCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("gltf takes FILE and OUT.glb");
    const std::string &in = a.Operands[0], &out = a.Operands[1];
    RequireInputFiles({in});
    if (!EndsWith(out, ".glb"))
        BadUsage("the model is written as binary glTF: '" + out + "' does not end in .glb");
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    if (const int status = CheckReadable({in})) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, {in}, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    if (!stage)
        for (int s = kStageSlots - 1; s >= 0; --s)
            if (StageInUse(ws, s)) stage = s;
    if (!stage || !StageInUse(ws, *stage)) return NoStage(ws, stage.value_or(0));
    const WriteResult written = WriteFileSafely(out, [&](std::ostream& o) {
        if (!WriteStageGltf(o, ws, *stage)) o.setstate(std::ios::failbit);
    });
    if (written != WriteOutcome::Written) return NothingWritten(out, WriteFailure(out, written));
    return kExitDone;
}

// The files' match as a folder of web pages for competitors; prints the stage pages written.
int PublishCommand(const Arguments& a) {
    if (a.Operands.size() < 2) BadUsage("publish takes FILE... and OUTDIR");
    const std::string& out = a.Operands.back();
    const std::vector<std::string> files(a.Operands.begin(), a.Operands.end() - 1);
    RequireInputFiles(files);
    if (KindOf(out) != Kind::Other)
        BadUsage("'" + out + "' is a stage or match file: the last operand is the folder to write");
    if (const int status = CheckReadable(files)) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, files, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    OffscreenPictures pictures(ws);
    PublishOptions options;
    options.Replace = a.Has("--replace");
    const PublishResult result = PublishMatch(ws, pictures, out, options);
    if (!result.Written) return NothingWritten(out, result.Error);
    for (const std::string& w : result.Warnings) Say(out + ": " + w);
    Print(Json{{"folder", out}, {"index", "index.html"}, {"stages", result.Pages}});
    return kExitDone;
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"dump",
         "FILE...",
         "The files' match, ranges and stages as JSON, with the messages the read raised.",
         {},
         DumpCommand},
        {"resave",
         "IN OUT",
         "Reads IN and writes it again as OUT, a stage (.mvs) or match (.mvm) file.",
         {},
         ResaveCommand},
        {"stock",
         "FILE...",
         "The stock take of the files' stages as JSON: a count of each prop per stage.",
         {},
         StockCommand},
        {"check",
         "FILE...",
         "The stage checks' findings for every stage the files hold, as JSON.",
         {},
         CheckCommand},
        {"render",
         "FILE OUT.png",
         "A picture of one stage as the booklets take it (the plan fitted), drawn with no display.",
         {{"--view", "3d|plan", "the view to draw (3d)"},
          {"--camera", "overview|saved", "every target in view, or the stage's own (overview)"},
          {"--size", "WxH", "the largest picture, in its own shape (the view's own)"},
          {"--stage", "K", "the stage to draw (the first)"},
          {"--print", "", "as printed: the darkened picture the booklets take"}},
         RenderCommand},
        {"views",
         "FILE OUTDIR",
         "What the shooter sees from each shooting position of one stage, one PNG each, as JSON.",
         {{"--stage", "K", "the stage (the first)"},
          {"--size", "WxH", "each picture's size (960x540)"},
          {"--print", "", "in the booklets' colours on white"}},
         ViewsCommand},
        {"video",
         "FILE OUT.mp4|OUT.webm",
         "A fly-through of one stage: a turn round the bay, then a walk through its positions.",
         {{"--stage", "K", "the stage (the first)"},
          {"--size", "WxH", "the frame, even sizes (1280x720)"},
          {"--fps", "N", "frames a second (30)"},
          {"--seconds", "N", "the length (30)"}},
         VideoCommand},
        {"booklet",
         "profile|construction FILE... OUT.rtf",
         "The profile or construction booklet of the files' stages as RTF.",
         {{"--stages", "LIST", "the stages to print, as 1,3 or 2-4 (all)"},
          {"--paper", "a4|a3|letter", "the paper (from the locale)"},
          {"--camera", "overview|saved", "the 3D pictures' camera (overview: every target shows)"},
          {"--bitmap-fallback", "", "also a bitmap copy of every picture, for older word processors"}},
         BookletCommand},
        {"plan",
         "FILE OUT.pdf|OUT.svg",
         "The plan of one stage to scale on a sheet of paper, as PDF or SVG.",
         {{"--stage", "K", "the stage to draw (the first)"},
          {"--scale", "fit|N", "the scale 1:N (fit: the largest of 1:50 to 1:500 showing the whole stage)"},
          {"--paper", "a4|a3|letter", "the sheet (the Paper setting, else the locale's)"},
          {"--portrait", "", "the sheet upright (whichever way shows the whole stage)"},
          {"--landscape", "", "the sheet across"},
          {"--allow-cut", "", "write a plan its scale cuts, cut at the frame (refused)"}},
         PlanCommand},
        {"pack",
         "FILE... OUT.pdf",
         "The match pack as one PDF: cover, a briefing and a build sheet per stage, the stock list.",
         {{"--stages", "LIST", "the stages to take, in the match's order (all)"},
          {"--paper", "a4|a3|letter", "the paper (the Paper setting, else the locale's)"},
          {"--camera", "overview|saved",
           "the briefings' 3D pictures: every target in view, or the stage's own (overview)"},
          {"--checks", "", "a box of the stage-check findings on each briefing"}},
         PackCommand},
        {"gltf",
         "FILE OUT.glb",
         "One stage in 3D as binary glTF for other tools: metres, Y up, a named node per prop.",
         {{"--stage", "K", "the stage to write (the first)"}},
         GltfCommand},
        {"publish",
         "FILE... OUTDIR",
         "The match as a folder of web pages for competitors: briefing, plan, picture and 3D view.",
         {{"--replace", "", "replace an existing OUTDIR whole (refused)"}},
         PublishCommand},
    };
    return commands;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& c : Commands())
        if (c.Name == name) return &c;
    return nullptr;
}

void PrintHelp(std::ostream& out) {
    out << "usage: mervanto-tool COMMAND [OPTION...] FILE...\n"
           "       mervanto-tool --help | --version\n\n"
           "The headless front door to Mervanto's stage and match files: dumps, resaves, stock takes,\n"
           "stage checks, pictures, booklets, plans, glTF models and web pages, with no display.\n\n"
           "Commands:\n";
    std::size_t column = 0;
    for (const Command& c : Commands())
        for (const OptionSpec& o : c.Options) column = std::max(column, OptionHead(o).size() + 2);
    for (const OptionSpec& o : CommonOptions()) column = std::max(column, OptionHead(o).size() + 2);
    for (const Command& c : Commands()) {
        out << "  " << c.Name << ' ' << c.Operands << "\n      " << c.Summary << '\n';
        PrintOptions(out, c.Options, column);
    }
    out << "\nOptions of every command:\n";
    PrintOptions(out, CommonOptions(), column);
    out << "\n" << kFilesAndStages << "\n" << kExitTable;
}

int Usage(const Command* command, const std::string& why) {
    if (!why.empty()) Say(why);
    if (command) {
        std::cerr << "usage: " << Synopsis(*command) << '\n';
    } else {
        std::cerr << "usage: mervanto-tool COMMAND [OPTION...] FILE...   (COMMAND: ";
        for (const Command& c : Commands()) std::cerr << c.Name << (&c == &Commands().back() ? ")\n" : ", ");
    }
    std::cerr << "Run 'mervanto-tool --help' for the options and the exit status.\n";
    return kExitUsage;
}

// Options "--name VALUE", "--name=VALUE" or "--flag" in any order among the operands; "--" ends
// them. A usage error for an option the command does not take or one given twice.
Arguments Parse(const Command& command, const std::vector<std::string>& args) {
    Arguments parsed;
    std::vector<OptionSpec> options = CommonOptions();
    options.insert(options.end(), command.Options.begin(), command.Options.end());
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.rfind("--", 0) != 0) {
            parsed.Operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto spec =
            std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.Name == name; });
        if (spec == options.end()) BadUsage(command.Name + " has no option " + name);
        if (parsed.Has(name)) BadUsage(name + " is given twice");
        if (spec->Value.empty()) {
            if (equals != std::string::npos) BadUsage(name + " takes no value");
            parsed.Flags.insert(name);
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        }
        if (value.empty()) BadUsage(name + " takes " + spec->Value);
        parsed.Values[name] = value;
    }
    parsed.InstallDir = parsed.Value("--install-dir");
    return parsed;
}

int Run(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            PrintHelp(std::cout);
            return kExitDone;
        }
        if (a == "--version") {
            std::cout << "mervanto-tool " << kProgramFileVersion << '\n';
            return kExitDone;
        }
    }
    // The options of every command may also come before it.
    std::vector<std::string> rest;
    std::size_t at = 0;
    for (; at < args.size() && args[at].rfind("--install-dir", 0) == 0; ++at) {
        rest.push_back(args[at]);
        if (args[at] == "--install-dir" && at + 1 < args.size()) rest.push_back(args[++at]);
    }
    if (at == args.size()) return Usage(nullptr, "no command given");
    const Command* command = FindCommand(args[at]);
    if (!command) return Usage(nullptr, "no command '" + args[at] + "'");
    rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end());
    try {
        return command->Run(Parse(*command, rest));
    } catch (const UsageError& e) {
        return Usage(command, e.Why);
    }
}

} // namespace
} // namespace mervanto

int main(int argc, char** argv) {
    mervanto::RemoveTemporaryOnSignals();
    return mervanto::Run(std::vector<std::string>(argv + 1, argv + argc));
}
