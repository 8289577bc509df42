// mervanto-tool: the headless front door to the core, for scripts and regression tests.
// Its output is an interface; keep it stable.
#include "app/FileCommands.h"
#include "app/StageChecks.h"
#include "app/Version.h"
#include "model/Fields.h"
#include "model/Kit.h"
#include "persist/AtomicFile.h"
#include "reports/StockCount.h"
#include "tool/DrawModule.h"
#include "tool/ToolKit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mervanto::tool {
namespace {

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

// ---- The help and the parser every command goes through. ----

// The exit statuses of ToolKit.h, for the help text and the manual page.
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

struct Command {
    std::string Name;
    std::string Operands; // as the synopsis shows them
    std::string Summary;
    std::vector<OptionSpec> Options; // besides the options of every command
    int (*Run)(const Arguments&);    // null: a command of the drawing module (tool/DrawModule.h)
};

const std::vector<OptionSpec>& CommonOptions() {
    static const std::vector<OptionSpec> options = {
        {"--install-dir", "DIR", "the folder that holds \"Ranges.dat\" (the data folder beside the program)"},
        {"--help", "", "show the help and exit"},
    };
    return options;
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
         nullptr},
        {"views",
         "FILE OUTDIR",
         "What the shooter sees from each shooting position of one stage, one PNG each, as JSON.",
         {{"--stage", "K", "the stage (the first)"},
          {"--size", "WxH", "each picture's size (960x540)"},
          {"--print", "", "in the booklets' colours on white"}},
         nullptr},
        {"video",
         "FILE OUT.mp4|OUT.webm",
         "A fly-through of one stage: a turn round the bay, then a walk through its positions.",
         {{"--stage", "K", "the stage (the first)"},
          {"--size", "WxH", "the frame, even sizes (1280x720)"},
          {"--fps", "N", "frames a second (30)"},
          {"--seconds", "N", "the length (30)"}},
         nullptr},
        {"booklet",
         "profile|construction FILE... OUT.rtf",
         "The profile or construction booklet of the files' stages as RTF.",
         {{"--stages", "LIST", "the stages to print, as 1,3 or 2-4 (all)"},
          {"--paper", "a4|a3|letter", "the paper (from the locale)"},
          {"--camera", "overview|saved", "the 3D pictures' camera (overview: every target shows)"},
          {"--bitmap-fallback", "", "also a bitmap copy of every picture, for older word processors"}},
         nullptr},
        {"plan",
         "FILE OUT.pdf|OUT.svg",
         "The plan of one stage to scale on a sheet of paper, as PDF or SVG.",
         {{"--stage", "K", "the stage to draw (the first)"},
          {"--scale", "fit|N", "the scale 1:N (fit: the largest of 1:50 to 1:500 showing the whole stage)"},
          {"--paper", "a4|a3|letter", "the sheet (the Paper setting, else the locale's)"},
          {"--portrait", "", "the sheet upright (whichever way shows the whole stage)"},
          {"--landscape", "", "the sheet across"},
          {"--allow-cut", "", "write a plan its scale cuts, cut at the frame (refused)"}},
         nullptr},
        {"pack",
         "FILE... OUT.pdf",
         "The match pack as one PDF: cover, a briefing and a build sheet per stage, the stock list.",
         {{"--stages", "LIST", "the stages to take, in the match's order (all)"},
          {"--paper", "a4|a3|letter", "the paper (the Paper setting, else the locale's)"},
          {"--camera", "overview|saved",
           "the briefings' 3D pictures: every target in view, or the stage's own (overview)"},
          {"--checks", "", "a box of the stage-check findings on each briefing"}},
         nullptr},
        {"gltf",
         "FILE OUT.glb",
         "One stage in 3D as binary glTF for other tools: metres, Y up, a named node per prop.",
         {{"--stage", "K", "the stage to write (the first)"}},
         nullptr},
        {"publish",
         "FILE... OUTDIR",
         "The match as a folder of web pages for competitors: briefing, plan, picture and 3D view.",
         {{"--replace", "", "replace an existing OUTDIR whole (refused)"}},
         nullptr},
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
        const Arguments parsed = Parse(*command, rest);
        return command->Run ? command->Run(parsed) : RunDrawCommand(command->Name, parsed);
    } catch (const UsageError& e) {
        return Usage(command, e.Why);
    }
}

} // namespace
} // namespace mervanto::tool

int main(int argc, char** argv) {
    mervanto::RemoveTemporaryOnSignals();
    return mervanto::tool::Run(std::vector<std::string>(argv + 1, argv + argc));
}
