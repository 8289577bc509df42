// mervanto-tool: the headless front door to the core, for scripts and regression tests.
// Its output is an interface; keep it stable.
#include "app/FileCommands.h"
#include "app/Version.h"
#include "persist/AtomicFile.h"
#include "reports/PlanExport.h"
#include "reports/StockCount.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace mervanto {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kUsage = "usage: mervanto-tool dump [--install-dir DIR] FILE...\n"
                               "       mervanto-tool resave [--install-dir DIR] IN OUT\n"
                               "       mervanto-tool stock [--install-dir DIR] FILE...\n"
                               "       mervanto-tool plan [--install-dir DIR] [--stage K] [--scale 100] "
                               "[--paper a4|a3] [--portrait] FILE OUT.pdf|OUT.svg\n"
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

Json PropJson(const Workspace& ws, const Prop& p, int slot) {
    const PropCatalogue& c = ws.Catalogue;
    const int params = p.TypeIndex >= 0 && p.TypeIndex < c.Count ? c.Types[p.TypeIndex].ParamCount : 0;
    Json values = Json::array();
    for (int k = 0; k < params && k < kParamSlots; ++k) values.push_back(D(p.P[k]));
    return {{"slot", slot},
            {"Number", p.Number},
            {"ObjectName", p.ObjectName},
            {"ObjectShortName", p.ObjectShortName},
            {"TypeIndex", p.TypeIndex},
            {"Scored", p.Scored},
            {"X", D(p.X)},
            {"Y", D(p.Y)},
            {"Z", D(p.Z)},
            {"R", D(p.R)},
            {"Tx", D(p.Tx)},
            {"Ty", D(p.Ty)},
            {"To", p.To},
            {"On", p.On},
            {"Ci", p.Ci},
            {"P", values}};
}

Json StageJson(const Workspace& ws, const Stage& st, int slot) {
    Json props = Json::array();
    for (int j = 0; j < kPropSlots; ++j)
        if (st.Props[j].InUse) props.push_back(PropJson(ws, st.Props[j], j));
    return {{"slot", slot},
            {"StageName", st.StageName},
            {"StageNumber", st.StageNumber},
            {"PropCount", st.PropCount},
            {"PaperCount", st.PaperCount},
            {"SteelCount", st.SteelCount},
            {"RangeName", st.RangeName},
            {"RangeIndex", st.RangeIndex},
            {"InUse", st.InUse},
            {"RoundCount", st.RoundCount},
            {"RoundManual", st.RoundManual},
            {"Instructions", st.Instructions},
            {"StartPosition", st.StartPosition},
            {"CourseType", st.CourseType},
            {"DesignersName", st.DesignersName},
            {"ScoringType", st.ScoringType},
            {"SelectedProp", st.SelectedProp},
            {"Index", st.Index},
            {"ViewPoint", ViewPointJson(st.View)},
            {"props", props}};
}

Json DumpJson(const Workspace& ws, const ToolPrompter& prompter) {
    Json ranges = Json::array();
    for (int s = 0; s < ws.Ranges.RangeCount && s < kRangeSlots; ++s)
        ranges.push_back(RangeJson(ws.Ranges.Main[s]));
    Json stages = Json::array();
    for (int s = 0; s < kStageSlots; ++s)
        if (ws.Match.Stages[s].InUse) stages.push_back(StageJson(ws, ws.Match.Stages[s], s));
    return {
        {"messages", prompter.messages}, {"match", MatchJson(ws)}, {"ranges", ranges}, {"stages", stages}};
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

struct Session {
    std::unique_ptr<Workspace> ws = Workspace::Create();
    MemorySettingsStore store;
    ToolPrompter prompter;

    explicit Session(std::string installDir) {
        if (installDir.empty()) installDir = InstalledDataDirectory();
        if (installDir.empty()) installDir = CurrentDirectoryWithDelimiter();
        if (installDir.back() != '/') installDir += '/';
        ResetWorkspace(*ws, store, installDir);
    }

    // True when the file was read to its end.
    bool Open(const std::string& path) {
        prompter.openPath = path;
        const FileOutcome outcome =
            KindOf(path) == Kind::Stage ? OpenStage(*ws, prompter) : OpenMatch(*ws, prompter);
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
    bool complete = true;
    for (const auto& f : files) complete = session.Open(f) && complete;
    const StockTake take = BuildStockTake(session.ws->Match, session.ws->Catalogue);
    Json rows = Json::array();
    for (const StockTakeRow& row : take.Rows)
        rows.push_back({{"Name", row.Name}, {"counts", row.Counts}, {"Totals", row.Total}});
    Print(Json{{"stages", take.StageNames}, {"rows", rows}});
    return complete ? 0 : 1;
}

// The plan of the K-th stage in use (from 1, in slot order) as a PDF or SVG sheet; prints the
// messages of the read and the sheet written.
int PlanCommand(const std::string& installDir, const std::vector<std::string>& args) {
    PlanSheet sheet;
    int stage = 1;
    std::vector<std::string> files;
    const auto number = [](const std::string& text, int lo, int hi) -> std::optional<int> {
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), digit))
            return std::nullopt;
        const int n = std::stoi(text);
        return n >= lo && n <= hi ? std::optional<int>(n) : std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--portrait") {
            sheet.Portrait = true;
        } else if (a == "--stage" && hasValue) {
            const auto k = number(args[++i], 1, kStageSlots);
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
    for (int s = 0, seen = 0; s < kStageSlots && slot < 0; ++s)
        if (ws.Match.Stages[s].InUse && ++seen == stage) slot = s;
    Json plan = nullptr;
    if (slot < 0) {
        session.prompter.Error("No stage " + std::to_string(stage) + " in " + files[0]);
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

int Run(std::vector<std::string> args) {
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("%s\n", kProgramFileVersion);
        return 0;
    }
    if (args.empty()) return Usage();
    const std::string command = args[0];
    args.erase(args.begin());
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
        bool complete = true;
        for (const auto& f : args) complete = session.Open(f) && complete;
        Print(DumpJson(*session.ws, session.prompter));
        return complete ? 0 : 1;
    }
    if (command == "resave") {
        if (args.size() != 2 || KindOf(args[0]) == Kind::Other || KindOf(args[1]) == Kind::Other)
            return Usage();
        Session session(installDir);
        // A read that stopped early would write half a stage or match over OUT.
        bool complete = session.Open(args[0]);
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
    return Usage();
}

} // namespace
} // namespace mervanto

int main(int argc, char** argv) {
    mervanto::RemoveTemporaryOnSignals();
    return mervanto::Run(std::vector<std::string>(argv + 1, argv + argc));
}
