// mervanto-tool: the headless front door to the core, for scripts and regression tests.
// Its output is an interface; keep it stable.
#include "app/FileCommands.h"
#include "app/StageChecks.h"
#include "app/Version.h"
#include "model/Kit.h"
#include "persist/AtomicFile.h"
#include "render/Png.h"
#include "reports/Booklets.h"
#include "reports/OffscreenPictures.h"
#include "reports/PlanExport.h"
#include "reports/StockCount.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

constexpr const char* kUsage =
    "usage: mervanto-tool dump [--install-dir DIR] FILE...\n"
    "       mervanto-tool resave [--install-dir DIR] IN OUT\n"
    "       mervanto-tool stock [--install-dir DIR] FILE...\n"
    "       mervanto-tool render [--install-dir DIR] [--view 3d|plan] [--size WxH] "
    "[--stage K] [--print] FILE OUT.png\n"
    "       mervanto-tool booklet profile|construction [--install-dir DIR] "
    "[--stages LIST] FILE... OUT.rtf\n"
    "       mervanto-tool plan [--install-dir DIR] [--stage K] [--scale 100] "
    "[--paper a4|a3] [--portrait] FILE OUT.pdf|OUT.svg\n"
    "       mervanto-tool check [--install-dir DIR] FILE...\n"
    "       mervanto-tool --version\n";

// Answers like a user who presses Cancel at every question and dialog, except that it opens and
// saves the files it is given and takes every stage the match picker offers.
class ToolPrompter : public Prompter {
public:
    Json messages = Json::array();
    std::string openPath;
    std::string savePath;

    void Warning(const std::string& t) override { record("warning", t); }
    void Information(const std::string& t) override { record("information", t); }
    void Error(const std::string& t) override { record("error", t); }
    // Questions are warning boxes with two buttons.
    bool OkCancel(const std::string& t) override { return record("warning", t), false; }
    bool YesNo(const std::string& t) override { return record("warning", t), false; }
    bool ChooseFile(FileDialogRequest& request) override {
        request.ChosenPath = request.Save ? savePath : openPath;
        return true;
    }
    bool AssignRange(AssignRangeData&) override { return false; }
    bool PickStages(StagePickerList&) override { return true; }

private:
    void record(const char* kind, const std::string& text) {
        messages.push_back({{"kind", kind}, {"text", text}});
    }
};

double D(float v) {
    return static_cast<double>(v);
}

Json Vec3(const std::array<float, 3>& v) {
    return Json::array({D(v[0]), D(v[1]), D(v[2])});
}

Json MatchJson(const Workspace& ws) {
    const Match& m = ws.Match;
    Json assumptions = Json::array();
    for (const auto& a : m.Assumptions) assumptions.push_back(a);
    return {{"MatchName", m.MatchName},
            {"MatchCompiler", m.MatchCompiler},
            {"MatchDate", m.MatchDate},
            {"MatchVenue", m.MatchVenue},
            {"LocalRules", m.LocalRules},
            {"Assumptions", assumptions},
            {"CurrentStage", m.CurrentStage},
            {"StageReady", m.StageReady},
            {"Changed", m.Changed},
            {"MatchFileName", m.MatchFileName},
            {"StageFileName", m.StageFileName},
            {"MatchRoundCount", m.MatchRoundCount},
            {"AuthorsName", ws.Settings.AuthorsName},
            {"AuthorsClub", ws.Settings.AuthorsClub},
            {"ReadOnly", ws.Settings.ReadOnly}};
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
    return {{"FlyAzimuth", D(v.FlyAzimuth)},
            {"FlyElevation", D(v.FlyElevation)},
            {"FlyDistance", D(v.FlyDistance)},
            {"FlyTarget", Vec3(v.FlyTarget)},
            {"FlyEye", Vec3(v.FlyEye)},
            {"WalkX", D(v.WalkX)},
            {"WalkZ", D(v.WalkZ)},
            {"WalkHeading", D(v.WalkHeading)},
            {"EyeHeight", D(v.EyeHeight)},
            {"WalkTilt", D(v.WalkTilt)},
            {"Lighting", v.Lighting},
            {"PlanCentreX", D(v.PlanCentreX)},
            {"PlanCentreY", D(v.PlanCentreY)},
            {"PlanHeight", D(v.PlanHeight)},
            {"RulerOriginX", v.RulerOriginX},
            {"RulerOriginY", v.RulerOriginY},
            {"RulerDrag", v.RulerDrag},
            {"RulerOn", v.RulerOn},
            {"SelectionActive", v.SelectionActive},
            {"WalkMode", v.WalkMode},
            {"WireFrame", v.WireFrame},
            {"RulerFromCursor", v.RulerFromCursor}};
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

void WriteProp(JsonStream& j, const Workspace& ws, const Prop& p, int slot) {
    const PropCatalogue& c = ws.Catalogue;
    const int params = p.TypeIndex >= 0 && p.TypeIndex < c.Count ? c.Types[p.TypeIndex].ParamCount : 0;
    j.BeginObject();
    j.Member("slot", slot);
    j.Member("Number", p.Number);
    j.Member("ObjectName", p.ObjectName);
    j.Member("ObjectShortName", p.ObjectShortName);
    j.Member("TypeIndex", p.TypeIndex);
    j.Member("Scored", p.Scored);
    j.Member("X", D(p.X));
    j.Member("Y", D(p.Y));
    j.Member("Z", D(p.Z));
    j.Member("R", D(p.R));
    j.Member("Tx", D(p.Tx));
    j.Member("Ty", D(p.Ty));
    j.Member("To", p.To);
    j.Member("On", p.On);
    j.Member("Ci", p.Ci);
    j.Key("P");
    j.BeginArray();
    for (int k = 0; k < params && k < kParamSlots; ++k) j.Number(D(p.P[k]));
    j.EndArray();
    j.EndObject();
}

void WriteStage(JsonStream& j, const Workspace& ws, const Stage& st, int slot) {
    j.BeginObject();
    j.Member("slot", slot);
    j.Member("StageName", st.StageName);
    j.Member("StageNumber", st.StageNumber);
    j.Member("PropCount", st.PropCount);
    j.Member("PaperCount", st.PaperCount);
    j.Member("SteelCount", st.SteelCount);
    j.Member("RangeName", st.RangeName);
    j.Member("RangeIndex", st.RangeIndex);
    j.Member("InUse", st.InUse);
    j.Member("RoundCount", st.RoundCount);
    j.Member("RoundManual", st.RoundManual);
    j.Member("Instructions", st.Instructions);
    j.Member("StartPosition", st.StartPosition);
    j.Member("CourseType", st.CourseType);
    j.Member("DesignersName", st.DesignersName);
    j.Member("ScoringType", st.ScoringType);
    j.Member("SelectedProp", st.SelectedProp);
    j.Member("Index", st.Index);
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
    j.Value(prompter.messages);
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

struct Session {
    Workspace* ws = &ToolWorkspace();
    MemorySettingsStore store;
    ToolPrompter prompter;
    bool complete = true; // every file, "Ranges.dat" included, was read whole

    explicit Session(std::string installDir) {
        ws->History.Off = true; // nothing is undone here
        if (installDir.empty()) installDir = InstalledDataDirectory();
        if (installDir.empty()) installDir = CurrentDirectoryWithDelimiter();
        if (installDir.back() != '/') installDir += '/';
        const std::vector<std::string> lost = ResetWorkspace(*ws, store, installDir);
        if (!lost.empty()) {
            prompter.Warning(JoinedLines(lost));
            complete = false;
        }
    }

    // True when the file was read to its end and nothing of it was left out.
    bool Open(const std::string& path) {
        prompter.openPath = path;
        const FileOutcome outcome =
            KindOf(path) == Kind::Stage ? OpenStage(*ws, prompter) : OpenMatch(*ws, prompter);
        complete = outcome == FileOutcome::Done && complete;
        return outcome == FileOutcome::Done;
    }
};

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// The stock take as the program's grid shows it: a count per stage in use, 0 for an empty cell.
int StockCommand(const std::string& installDir, const std::vector<std::string>& files) {
    if (files.empty()) return Usage();
    for (const auto& f : files)
        if (KindOf(f) == Kind::Other) return Usage();
    Session session(installDir);
    for (const auto& f : files) session.Open(f);
    const bool complete = session.complete;
    const StockTake take = BuildStockTake(session.ws->Match, session.ws->Catalogue);
    Json rows = Json::array();
    for (const StockTakeRow& row : take.Rows)
        rows.push_back({{"Name", row.Name}, {"counts", row.Counts}, {"Totals", row.Total}});
    Print(Json{{"stages", take.StageNames}, {"rows", rows}});
    return complete ? 0 : 1;
}

// Options of the commands that take several: "--name value" or a "--flag", in any order before
// and between the files; anything else starting with "--" is bad usage.
struct Options {
    std::map<std::string, std::string> Values;
    std::set<std::string> Flags;
    std::vector<std::string> Files;
};
std::optional<Options> ParseOptions(const std::vector<std::string>& args, const std::set<std::string>& valued,
                                    const std::set<std::string>& flags) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            o.Files.push_back(a);
        } else if (valued.count(a)) {
            if (i + 1 >= args.size() || args[i + 1].empty() || o.Values.count(a)) return std::nullopt;
            o.Values[a] = args[++i];
        } else if (flags.count(a)) {
            o.Flags.insert(a);
        } else {
            return std::nullopt;
        }
    }
    return o;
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

// The messages the files raised, for a command whose output is a file.
void ReportMessages(const ToolPrompter& prompter) {
    for (const auto& m : prompter.messages)
        std::cerr << m["kind"].get<std::string>() << ": " << m["text"].get<std::string>() << '\n';
}

// Opens every file; false (with the messages on stderr) when a read stopped.
bool OpenAll(Session& session, const std::vector<std::string>& files) {
    bool complete = true;
    for (const auto& f : files) complete = session.Open(f) && complete;
    ReportMessages(session.prompter);
    if (!complete) std::cerr << "mervanto-tool: a file could not be read to its end; nothing written\n";
    return complete;
}

int Failure(const std::string& text) {
    std::cerr << "mervanto-tool: " << text << '\n';
    return 1;
}

// A stage slot the files filled, or nothing.
bool StageInUse(const Workspace& ws, int slot) {
    return slot >= 0 && slot < kStageSlots && ws.Match.Stages[slot].InUse;
}

// One picture of one stage as a PNG, drawn offscreen with no display.
int RenderCommand(const std::vector<std::string>& args) {
    const auto o = ParseOptions(args, {"--install-dir", "--view", "--size", "--stage"}, {"--print"});
    if (!o || o->Files.size() != 2 || KindOf(o->Files[0]) == Kind::Other || !EndsWith(o->Files[1], ".png"))
        return Usage();
    const std::string view = o->Values.count("--view") ? o->Values.at("--view") : "3d";
    if (view != "3d" && view != "plan") return Usage();
    const PictureKind kind = view == "3d" ? PictureKind::RealView : PictureKind::PlanView;
    PictureSize size = DefaultPictureSize(kind);
    if (o->Values.count("--size")) {
        const std::string& text = o->Values.at("--size");
        const auto x = text.find('x');
        if (x == std::string::npos) return Usage();
        const auto w = ParseCount(text.substr(0, x)), h = ParseCount(text.substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192) return Usage();
        size = {*w, *h};
    }
    std::optional<int> stage;
    if (o->Values.count("--stage")) {
        stage = ParseCount(o->Values.at("--stage"));
        if (!stage) return Usage();
    }
    Session session(o->Values.count("--install-dir") ? o->Values.at("--install-dir") : "");
    if (!OpenAll(session, {o->Files[0]})) return 1;
    Workspace& ws = *session.ws;
    if (!stage)
        for (int s = kStageSlots - 1; s >= 0; --s)
            if (StageInUse(ws, s)) stage = s;
    if (!stage || !StageInUse(ws, *stage)) {
        std::cerr << "mervanto-tool: no stage in slot " << (stage ? std::to_string(*stage) : "0") << '\n';
        return 2;
    }
    OffscreenPictures pictures(ws);
    const Picture picture = pictures.Draw(*stage, kind, size, o->Flags.count("--print") > 0);
    if (picture.Empty()) return Failure("cannot draw: " + pictures.Error());
    bool encoded = false;
    if (!WriteFileAtomically(o->Files[1], [&](std::ostream& out) { encoded = WritePng(out, picture); }) ||
        !encoded)
        return Failure("cannot write " + o->Files[1]);
    return 0;
}

// A booklet of the files' stages (all, or the listed slots) with offscreen pictures.
int BookletCommand(std::vector<std::string> args) {
    if (args.empty() || (args[0] != "profile" && args[0] != "construction")) return Usage();
    const bool profile = args[0] == "profile";
    args.erase(args.begin());
    const auto o = ParseOptions(args, {"--install-dir", "--stages"}, {});
    if (!o || o->Files.size() < 2 || !EndsWith(o->Files.back(), ".rtf")) return Usage();
    const std::vector<std::string> files(o->Files.begin(), o->Files.end() - 1);
    for (const auto& f : files)
        if (KindOf(f) == Kind::Other) return Usage();
    std::vector<int> listed;
    if (o->Values.count("--stages")) {
        std::stringstream list(o->Values.at("--stages"));
        for (std::string item; std::getline(list, item, ',');) {
            const auto slot = ParseCount(TrimmedCopy(item));
            if (!slot) return Usage();
            listed.push_back(*slot);
        }
        if (listed.empty()) return Usage();
    }
    Session session(o->Values.count("--install-dir") ? o->Values.at("--install-dir") : "");
    if (!OpenAll(session, files)) return 1;
    Workspace& ws = *session.ws;
    BookletStageList stages = BookletStages(ws.Match);
    if (!listed.empty()) {
        for (const int slot : listed)
            if (!StageInUse(ws, slot)) {
                std::cerr << "mervanto-tool: no stage in slot " << slot << '\n';
                return 2;
            }
        for (int i = 0; i < stages.Count; ++i)
            stages.Ticked[i] = std::find(listed.begin(), listed.end(), stages.Slots[i]) != listed.end();
    }
    OffscreenPictures pictures(ws);
    const int current = ws.Match.CurrentStage;
    const bool written = WriteFileAtomically(o->Files.back(), [&](std::ostream& out) {
        profile ? WriteProfileBooklet(out, ws, stages, pictures)
                : WriteConstructionBooklet(out, ws, stages, pictures);
    });
    ws.Match.CurrentStage = current;
    ws.Ranges.LinesStale = true;
    if (!pictures.Error().empty()) return Failure("cannot draw: " + pictures.Error());
    if (!written) return Failure("cannot write " + o->Files.back());
    return 0;
}

// The plan of the stage in slot K (as dump numbers them; the first stage read when none is given) as
// a PDF or SVG sheet; prints the messages of the read and the sheet written.
int PlanCommand(const std::string& installDir, const std::vector<std::string>& args) {
    PlanSheet sheet;
    int stage = -1;
    std::vector<std::string> files;
    const auto number = [](const std::string& text, int lo, int hi) -> std::optional<int> {
        const std::optional<int> n = ParseCount(text);
        return n && *n >= lo && *n <= hi ? n : std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--portrait") {
            sheet.Portrait = true;
        } else if (a == "--stage" && hasValue) {
            const auto k = number(args[++i], 0, kStageSlots - 1);
            if (!k) return Usage();
            stage = *k;
        } else if (a == "--scale" && hasValue) {
            const auto n = number(args[++i], 1, 10000);
            if (!n) return Usage();
            sheet.Scale = *n;
        } else if (a == "--paper" && hasValue) {
            const std::string paper = args[++i];
            if (paper != "a4" && paper != "a3") return Usage();
            sheet.Paper = paper == "a3" ? PlanPaper::A3 : PlanPaper::A4;
        } else if (a.rfind("--", 0) == 0) {
            return Usage();
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2 || KindOf(files[0]) == Kind::Other) return Usage();
    const std::string& out = files[1];
    if (!EndsWith(out, ".pdf") && !EndsWith(out, ".svg")) return Usage();
    Session session(installDir);
    bool complete = session.Open(files[0]);
    Workspace& ws = *session.ws;
    int slot = -1;
    for (int s = 0; s < kStageSlots && slot < 0; ++s)
        if (ws.Match.Stages[s].InUse && (stage < 0 || s == stage)) slot = s;
    Json plan = nullptr;
    if (slot < 0) {
        session.prompter.Error("No stage in slot " + std::to_string(std::max(stage, 0)) + " of " + files[0]);
        complete = false;
    } else if (complete) {
        ws.Match.CurrentStage = slot;
        RecordingGl gl;
        RecordPlan(ws, gl);
        const VectorPage page = PlanPage(gl, sheet, PlanTitleOf(ws, PlanDate(std::time(nullptr))));
        const PlanFormat format = PlanFormatOf(out, PlanFormat::Pdf);
        if (WriteFileSafely(out, [&](std::ostream& o) { WritePlan(o, page, format); }) ==
            WriteOutcome::Written) {
            plan = {{"StageName", ws.Match.Current().StageName},
                    {"scale", sheet.Scale},
                    {"width", page.Width},
                    {"height", page.Height},
                    {"fits", LayOutPlan(gl, sheet).Fits}};
        } else {
            session.prompter.Warning("Cannot create file: " + out);
            complete = false;
        }
    }
    Print(Json{{"messages", session.prompter.messages}, {"plan", plan}});
    return complete ? 0 : 1;
}

// mervanto-tool check (TCheckStages' findings): every stage the files hold checked against the
// default limits, as [{"stage", "prop" (null for the whole stage), "rule", "text"}]; the files'
// messages go to stderr. 1 when there are findings or a read stopped, so a script can gate on it.
int CheckCommand(const std::string& installDir, const std::vector<std::string>& files) {
    if (files.empty()) return Usage();
    for (const auto& f : files)
        if (KindOf(f) == Kind::Other) return Usage();
    Session session(installDir);
    for (const auto& f : files) session.Open(f);
    ReportMessages(session.prompter);
    Json findings = Json::array();
    for (const StageFinding& f : CheckStages(*session.ws, session.ws->Settings.Rules))
        findings.push_back({{"stage", f.Stage},
                            {"prop", f.Prop >= 0 ? Json(f.Prop) : Json(nullptr)},
                            {"rule", f.Rule},
                            {"text", f.Text}});
    Print(findings);
    return session.complete && findings.empty() ? 0 : 1;
}

int Run(std::vector<std::string> args) {
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("%s\n", kProgramFileVersion);
        return 0;
    }
    if (args.empty()) return Usage();
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "render") return RenderCommand(args);
    if (command == "booklet") return BookletCommand(args);
    std::string installDir;
    if (args.size() >= 2 && args[0] == "--install-dir") {
        installDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
        if (installDir.empty()) return Usage();
    }
    if (command == "dump") {
        if (args.empty()) return Usage();
        for (const auto& f : args)
            if (KindOf(f) == Kind::Other) return Usage();
        Session session(installDir);
        for (const auto& f : args) session.Open(f);
        PrintDump(*session.ws, session.prompter);
        return session.complete ? 0 : 1;
    }
    if (command == "resave") {
        if (args.size() != 2 || KindOf(args[0]) == Kind::Other || KindOf(args[1]) == Kind::Other)
            return Usage();
        Session session(installDir);
        // A read that stopped early or left something out would write less than IN over OUT.
        bool complete = session.Open(args[0]) && session.complete;
        if (complete) {
            session.prompter.savePath = args[1];
            const FileOutcome saved = KindOf(args[1]) == Kind::Stage
                                          ? SaveStage(*session.ws, session.prompter)
                                          : SaveMatch(*session.ws, session.prompter);
            complete = saved == FileOutcome::Done;
        }
        Print(Json{{"messages", session.prompter.messages}});
        return complete ? 0 : 1;
    }
    if (command == "stock") return StockCommand(installDir, args);
    if (command == "plan") return PlanCommand(installDir, args);
    // TCheckStages' command line.
    if (command == "check") return CheckCommand(installDir, args);
    return Usage();
}

} // namespace
} // namespace mervanto

int main(int argc, char** argv) {
    mervanto::RemoveTemporaryOnSignals();
    return mervanto::Run(std::vector<std::string>(argv + 1, argv + argc));
}
