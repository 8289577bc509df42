// The Options command: the dialog only edits a copy; nothing reaches memory or the store until the
// copy has passed its checks, so a refused Save leaves everything as it was.
#include "app/Options.h"
#include "app/History.h"

#include "app/EditCommands.h"
#include "app/Prompter.h"
#include "app/Settings.h"
#include "app/Workspace.h"
#include "model/Kit.h"
#include "model/Units.h"

#include <cmath>

namespace mervanto {

namespace {

constexpr const char* kBadDarken = "Darken Printing Percent must be a number from 1 to 100";
constexpr const char* kBadSteelDistance = "Steel no closer than must be a length above 0";
constexpr const char* kBadAutosave = "Autosave every must be a number of minutes above 0 and at most 1440";

// The autosave interval typed, in minutes: blank gives the default, NAN what is not a number.
double AutosaveMinutes(const OptionsData& data) {
    if (TrimBlanks(data.AutosaveMinutes).empty()) return kDefaultAutosaveMinutes;
    DecimalSeparatorScope user(data.Separator);
    try {
        return ParseNumber(data.AutosaveMinutes);
    } catch (const ConversionError&) {
        return NAN;
    }
}

// The darkening percent typed, or NAN when it is not a number.
double DarkenPercent(const OptionsData& data) {
    DecimalSeparatorScope user(data.Separator);
    try {
        return ParseNumber(data.DarkenPrinting);
    } catch (const ConversionError&) {
        return NAN;
    }
}

// The "Rules" tab's steel distance typed, in cm, or NAN when it is not a length; a blank box keeps
// the distance it was loaded with.
float SteelDistance(const OptionsData& data) {
    if (TrimBlanks(data.SteelDistance).empty()) return data.Rules.SteelDistance;
    DecimalSeparatorScope user(data.Separator);
    try {
        return ParseLength(data.SteelDistance, data.RulesImperial);
    } catch (const ConversionError&) {
        return NAN;
    }
}

// Points every stage at its range by name in a newly read library; the stages it has no range for
// are drawn on the first one and named in the message.
void ResolveStageRanges(Workspace& ws, Prompter& prompter) {
    std::string missing;
    for (Stage& st : ws.Match.Stages) {
        if (!st.InUse) continue;
        const int slot = ws.Ranges.FindByName(st.RangeName);
        st.RangeIndex = slot >= 0 ? slot : 0;
        if (slot < 0) missing += "\n" + st.StageName + " (" + st.RangeName + ")";
    }
    if (!missing.empty())
        prompter.Information(
            "The Ranges.dat of the new install folder has no range of these stages; they are "
            "drawn on its first range until you choose a range for them:" +
            missing);
}

// The new install folder's ranges replace the ones in memory, so a later range Save does not write
// the old folder's ranges over its file.
void TakeInstallFolder(Workspace& ws, Prompter& prompter) {
    ws.Settings.HelpFile = ws.Settings.InstallDirectory + "Mervanto.hlp";
    const RangeFileRead ranges = LoadRangeLibrary(ws.Ranges, ws.Settings.InstallDirectory);
    if (!ranges.Read) {
        prompter.Information((ranges.Lost.empty() ? std::string("The new install folder has no Ranges.dat")
                                                  : ranges.Lost.front()) +
                             "; the ranges in use are kept, and Save in Setup, Ranges writes them there");
        return;
    }
    ws.Ranges.EditedRange = 0;
    ws.View.ViewDepth = ViewDepthFor(ws.Ranges);
    ResolveStageRanges(ws, prompter);
}

} // namespace

OptionsData LoadOptions(const Workspace& ws) {
    const Settings& s = ws.Settings;
    OptionsData d;
    d.LocalRules = ws.Match.LocalRules;
    for (const std::string& line : ws.Match.DefaultAssumptions) {
        const std::string trimmed = TrimmedCopy(line);
        if (!trimmed.empty()) d.DefaultAssumptions += trimmed + "\n";
    }
    d.Separator = SeparatorFor(s.Comma);
    {
        DecimalSeparatorScope user(d.Separator);
        d.DarkenPrinting = FormatNumber(s.PrinterDarken * 100, "00");
    }
    d.Imperial = s.Imperial;
    d.Comma = s.Comma;
    d.AuthorsName = s.AuthorsName;
    d.AuthorsClub = s.AuthorsClub;
    d.ReadOnly = s.ReadOnly;
    d.GlobalShowWalls = s.GlobalShowWalls;
    d.GlobalShowTags = s.GlobalShowTags;
    d.Snap = s.Snap;
    d.Paper = s.Paper;
    d.BitmapFallback = s.BitmapFallback;
    {
        DecimalSeparatorScope user(d.Separator);
        // "2", "0.5": two places at most, and none that are zeros.
        d.AutosaveMinutes = FormatNumber(s.AutosaveMinutes, "0.00");
        while (d.AutosaveMinutes.back() == '0') d.AutosaveMinutes.pop_back();
        if (d.AutosaveMinutes.back() == d.Separator) d.AutosaveMinutes.pop_back();
    }
    d.WorkingDirectory = s.WorkingDirectory;
    d.InstallDirectory = s.InstallDirectory;
    d.HelpDirectory = s.InstallDirectory;
    // The "Rules" tab.
    d.Rules = s.Rules;
    d.RulesImperial = s.Imperial;
    {
        DecimalSeparatorScope user(d.Separator);
        d.SteelDistance = FormatLength(s.Rules.SteelDistance, s.Imperial);
    }
    return d;
}

std::vector<std::string> AssumptionLines(const std::string& memo) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= memo.size()) {
        const std::size_t end = std::min(memo.find('\n', start), memo.size());
        lines.push_back(TrimmedCopy(std::string_view(memo).substr(start, end - start)));
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string CheckOptions(const OptionsData& data) {
    const double percent = DarkenPercent(data);
    if (!(percent >= 1 && percent <= 100)) return kBadDarken;
    if (const std::size_t n = AssumptionLines(data.DefaultAssumptions).size(); n > kAssumptionLines)
        return "There is room for " + std::to_string(kAssumptionLines) +
               " Default Assumptions, the list has " + std::to_string(n) +
               " lines; shorten it and save again";
    if (const double minutes = AutosaveMinutes(data); !(minutes > 0 && minutes <= kMostAutosaveMinutes))
        return kBadAutosave;
    // The "Rules" tab.
    if (!(SteelDistance(data) > 0)) return kBadSteelDistance;
    const StageRules& r = data.Rules;
    for (const std::int32_t limit : {r.ShortCourseRounds, r.MediumCourseRounds, r.LongCourseRounds,
                                     r.StandardRounds, r.HitsFromOnePlace})
        if (limit < 1) return "Every round limit of the Rules must be at least 1";
    return "";
}

void ApplyOptions(Workspace& ws, SettingsStore& store, Prompter& prompter, const OptionsData& data) {
    Settings& s = ws.Settings;
    Match& m = ws.Match;
    const bool unitsChanged = s.Imperial != data.Imperial || s.Comma != data.Comma;
    const bool newInstall = s.InstallDirectory != data.InstallDirectory;
    s.AuthorsName = data.AuthorsName;
    s.AuthorsClub = data.AuthorsClub;
    m.LocalRules = data.LocalRules;
    s.ReadOnly = data.ReadOnly;
    s.Comma = data.Comma;
    s.Imperial = data.Imperial;
    s.PrinterDarken = DarkenPercent(data) * 0.01;
    s.GlobalShowWalls = data.GlobalShowWalls;
    s.GlobalShowTags = data.GlobalShowTags;
    s.Snap = data.Snap;
    s.Paper = data.Paper;
    s.BitmapFallback = data.BitmapFallback;
    s.AutosaveMinutes = AutosaveMinutes(data);
    for (auto& a : m.DefaultAssumptions) a.clear();
    const auto lines = AssumptionLines(data.DefaultAssumptions);
    for (std::size_t i = 0; i < lines.size() && i < m.DefaultAssumptions.size(); ++i)
        m.DefaultAssumptions[i] = lines[i];

    store.WriteStringSetting("AuthorsName", s.AuthorsName);
    store.WriteStringSetting("AuthorsClub", s.AuthorsClub);
    store.WriteStringSetting("LocalRules", m.LocalRules);
    store.WriteBoolSetting("ReadOnly", s.ReadOnly);
    store.WriteBoolSetting("Comma", s.Comma);
    store.WriteBoolSetting("Imperial", s.Imperial);
    store.WriteFloatSetting("PrinterDarken", s.PrinterDarken);
    store.WriteBoolSetting("GlobalShowWalls", s.GlobalShowWalls);
    store.WriteBoolSetting("GlobalShowTags", s.GlobalShowTags);
    store.WriteBoolSetting("Snap", s.Snap);
    store.WriteStringSetting("Paper", s.Paper);
    store.WriteBoolSetting("BitmapFallback", s.BitmapFallback);
    store.WriteFloatSetting("AutosaveMinutes", s.AutosaveMinutes);
    s.WorkingDirectory = data.WorkingDirectory;
    s.InstallDirectory = data.InstallDirectory;
    store.WriteStringSetting("WorkingDirectory", s.WorkingDirectory);
    store.WriteStringSetting("InstallDirectory", s.InstallDirectory);
    for (int i = 0; i < kAssumptionLines; ++i)
        store.WriteStringSetting(DefaultAssumptionKey(i), m.DefaultAssumptions[i]);
    // The "Rules" tab.
    s.Rules = data.Rules;
    s.Rules.SteelDistance = SteelDistance(data);
    WriteStageRules(store, s.Rules);

    SetDecimalSeparator(SeparatorFor(s.Comma));
    if (newInstall) TakeInstallFolder(ws, prompter);
    Deselect(ws);
    if (unitsChanged) {
        // The disabled boxes would go on showing the last prop in the old units.
        MainPanel& panel = ws.Panel;
        for (std::string* text : {&panel.XText, &panel.ZText, &panel.YText, &panel.MinimumText,
                                  &panel.ValueText, &panel.MaximumText})
            text->clear();
    }
    ws.Views->SyncToolbars(); // the views' "Snap" buttons
    ShowLater(ws, kShowStageDetails);
}

void ShowOptions(Workspace& ws, Prompter& prompter, SettingsStore& store) {
    OptionsData data = LoadOptions(ws);
    data.Messages = &prompter;
    SetDecimalSeparator(data.Separator);
    if (!prompter.EditOptions(data)) return;
    // The dialog checks before it closes; a scripted or careless caller is checked here too.
    if (const std::string problem = CheckOptions(data); !problem.empty()) {
        prompter.Warning(problem);
        return;
    }
    ApplyOptions(ws, store, prompter, data);
}

} // namespace mervanto
