// Start-up settings load and the default rules of the stored window places.
// Values are read once, in a fixed order, so a half-written store still gives a usable program.
#include "app/Settings.h"
#include "model/Kit.h"

#include "model/Model.h"
#include "model/Units.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace mervanto {

namespace {

// The fallback is stored at once, so later starts keep this folder even when they begin in another
// directory.
std::string ReadFolder(SettingsStore& store, const char* name, const std::string& currentDir) {
    std::string folder = store.ReadStringSetting(name);
    if (folder.empty()) {
        folder = currentDir;
        store.WriteStringSetting(name, folder);
    }
    return folder;
}

// Two rules guard stored places: "outside 1..1999" and "exactly 0".
int InRangeOr(int value, int fallback) {
    return value >= 1 && value <= 1999 ? value : fallback;
}
// Negative values pass, as a window partly off the left or top edge has them. Only 0, which is
// also what a missing value reads as, is replaced.
int NonZeroOr(int value, int fallback) {
    return value != 0 ? value : fallback;
}

} // namespace

std::string DefaultAssumptionKey(int index) {
    char buf[32];
    // Two digits with a leading zero: 3 gives "DefaultAssumptions03". The 18 letters and the
    // longest int with its sign, 11 characters, still fit the 32 with the closing zero.
    std::snprintf(buf, sizeof buf, "DefaultAssumptions%02d", index);
    return buf;
}

std::string CurrentDirectoryWithDelimiter() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    // When the directory cannot be read the text is empty and the result is "/"; the root itself
    // does not get a second '/'.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string InstalledDataDirectory(const std::filesystem::path& executable) {
    namespace fs = std::filesystem;
    // The first step up drops the program's name, the second its folder: "/opt/m/bin/mervanto"
    // gives "/opt/m", and the places tried are "/opt/m/share/mervanto" and then "/opt/m/data".
    const fs::path above = executable.parent_path().parent_path();
    for (const fs::path& data : {above / "share" / "mervanto", above / "data"}) {
        std::error_code ec;
        if (!fs::is_regular_file(data / "Ranges.dat", ec)) continue;
        // Links are resolved, so the text names the real folder. It comes without a '/' at the
        // end, which callers need because they append file names directly. If resolving fails, the
        // next place is tried.
        const fs::path folder = fs::canonical(data, ec);
        if (!ec) return folder.string() + "/";
    }
    return {};
}

std::string InstalledDataDirectory() {
    std::error_code ec;
    // On Linux this link points at the running program's file, whatever the current directory is.
    // If it cannot be read the answer is "", which LoadSettings takes as no default.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : InstalledDataDirectory(self);
}

std::string LoadSettings(Settings& s, Match& match, SettingsStore& store, const std::string& currentDir,
                         const std::string& installDefault) {
    std::string note;
    s.InstallDirectory =
        ReadFolder(store, "InstallDirectory", installDefault.empty() ? currentDir : installDefault);
    // A folder that lost its ranges (moved, emptied, or the start folder an older first run took)
    // would ask for a range at every open: the data beside the program take its place, for good.
    std::error_code ec;
    // Without a default there is nothing to change to, and a folder equal to it needs no message.
    // A check that fails with an error counts as a missing file.
    if (!installDefault.empty() && s.InstallDirectory != installDefault &&
        !std::filesystem::is_regular_file(s.InstallDirectory + "Ranges.dat", ec)) {
        // Composed before the assignment below, while InstallDirectory still holds the old folder.
        note = "The install folder " + s.InstallDirectory +
               " holds no range library (Ranges.dat); Mervanto uses " + installDefault + " from now on";
        s.InstallDirectory = installDefault;
        store.WriteStringSetting("InstallDirectory", installDefault);
    }
    s.WorkingDirectory = ReadFolder(store, "WorkingDirectory", currentDir);
    // Built only now, as the install folder may just have been replaced.
    s.HelpFile = s.InstallDirectory + "Mervanto.hlp";
    match.LocalRules = store.ReadStringSetting("LocalRules");
    s.AuthorsName = store.ReadStringSetting("AuthorsName");
    s.AuthorsClub = store.ReadStringSetting("AuthorsClub");
    // The match starts with the author's name and club as its compiler and venue, so both must
    // have been read by this point.
    match.MatchCompiler = s.AuthorsName;
    match.MatchVenue = s.AuthorsClub;
    s.ReadOnly = store.ReadBoolSetting("ReadOnly");
    s.Imperial = store.ReadBoolSetting("Imperial");
    for (int i = 0; i < kAssumptionLines; ++i)
        match.DefaultAssumptions[i] = TrimmedCopy(store.ReadStringSetting(DefaultAssumptionKey(i)));
    s.Comma = store.ReadBoolSetting("Comma");
    s.PrinterDarken = store.ReadFloatSetting("PrinterDarken");
    // A missing value reads as 0, so a stored 0 cannot be told from it and also gives 0.3.
    if (s.PrinterDarken == 0) s.PrinterDarken = kDefaultPrinterDarken;
    s.GlobalShowWalls = store.ReadBoolSetting("GlobalShowWalls");
    s.GlobalShowTags = store.ReadBoolSetting("GlobalShowTags");
    s.Rules = ReadStageRules(store);
    s.Snap = store.ReadBoolSetting("Snap");
    s.Paper = store.ReadStringSetting("Paper");
    s.BitmapFallback = store.ReadBoolSetting("BitmapFallback");
    s.AutosaveMinutes = store.ReadFloatSetting("AutosaveMinutes");
    // The same rule as in AutosaveMilliseconds, without its limits: a value of 5000 stays as it is
    // here, while the timer's interval is cut to a day.
    if (!(s.AutosaveMinutes > 0)) s.AutosaveMinutes = kDefaultAutosaveMinutes;
    // Depends on s.Comma, so it has to come after that setting is read.
    SetDecimalSeparator(SeparatorFor(s.Comma));
    return note;
}

// Only the position is stored for this window; Height and Width stay 0, so the caller must take
// the size from elsewhere.
WindowPlace ReadMainWindowPlace(SettingsStore& store) {
    WindowPlace p;
    p.Top = InRangeOr(store.ReadIntSetting("MervantoTop"), 154);
    p.Left = InRangeOr(store.ReadIntSetting("MervantoLeft"), 9);
    return p;
}

WindowPlace ReadRealViewPlace(SettingsStore& store) {
    // The values fill WindowPlace in its field order: Top, Left, Height, Width. Each is judged
    // alone, so a stored Left of -40 stays while a missing Width becomes 542.
    return {NonZeroOr(store.ReadIntSetting("RealViewTop"), 173),
            NonZeroOr(store.ReadIntSetting("RealViewLeft"), 411),
            // Two toolbar rows and the status line around a 361-high picture.
            NonZeroOr(store.ReadIntSetting("RealViewHeight"), 431),
            NonZeroOr(store.ReadIntSetting("RealViewWidth"), 542)};
}

WindowPlace ReadPlanViewPlace(SettingsStore& store) {
    // The stricter rule, for the size too: a stored height of 2100 gives 647, and a Left of -40
    // gives 268.
    return {InRangeOr(store.ReadIntSetting("PlanViewTop"), 14),
            InRangeOr(store.ReadIntSetting("PlanViewLeft"), 268),
            // Two toolbar rows and the status line around a 577-high drawing area, the size the
            // booklets' plans are drawn at.
            InRangeOr(store.ReadIntSetting("PlanViewHeight"), 647),
            InRangeOr(store.ReadIntSetting("PlanViewWidth"), 228)};
}

WindowPlace ReadInstructionsPlace(SettingsStore& store) {
    WindowPlace p;
    // Height and Width are left at 0 here, although WriteWindowPlaces stores them.
    p.Top = NonZeroOr(store.ReadIntSetting("InstructionsTop"), 482);
    p.Left = NonZeroOr(store.ReadIntSetting("InstructionsLeft"), 130);
    return p;
}

bool WindowPlacesStored(SettingsStore& store) {
    // Missing values read as 0, so one of the two being different from 0 shows that places were
    // written.
    return store.ReadIntSetting("MervantoTop") != 0 || store.ReadIntSetting("MervantoLeft") != 0;
}

WindowPlace KeepInside(const WindowPlace& frame, const ScreenArea& area) {
    WindowPlace p = frame;
    // Shrinking must come first: with the size no larger than the area, the upper limit of each
    // clamp below cannot fall under its lower one, which std::clamp requires.
    p.Width = std::min(p.Width, area.Width);
    p.Height = std::min(p.Height, area.Height);
    // In an area from 0 to 1920, a window 600 wide at 2500 moves to 1320, its right edge on the
    // area's.
    p.Left = std::clamp(p.Left, area.Left, area.Left + area.Width - p.Width);
    p.Top = std::clamp(p.Top, area.Top, area.Top + area.Height - p.Height);
    return p;
}

WindowPlaces SideBySide(const WindowPlaces& frames, const ScreenArea& area) {
    constexpr int kGap = 4;
    constexpr int kRealViewMaxWidth = 900; // wider than this only stretches the floor
    WindowPlaces w = frames;
    w.Main.Left = area.Left;
    w.Main.Top = area.Top;
    // Each window starts where the one before it ends, so Main, PlanView and RealView have to be
    // placed in this order.
    w.PlanView.Left = w.Main.Left + w.Main.Width + kGap;
    w.PlanView.Top = area.Top;
    w.PlanView.Height = area.Height;
    w.RealView.Left = w.PlanView.Left + w.PlanView.Width + kGap;
    w.RealView.Top = area.Top;
    const int room = area.Left + area.Width - w.RealView.Left;
    // With 1384 left the view becomes 900 wide. With only 400 left it keeps its given width, say
    // 542, and KeepInside then moves it 142 to the left, over the plan view.
    w.RealView.Width = std::clamp(room, frames.RealView.Width, kRealViewMaxWidth);
    // Three quarters of the width, so 900 gives 675, but never less than the given height.
    w.RealView.Height = std::max(frames.RealView.Height, w.RealView.Width * 3 / 4);
    w.Instructions.Left = w.RealView.Left;
    w.Instructions.Top = w.RealView.Top + w.RealView.Height + kGap;
    // Done last, since the places above are worked out from each other; moving one window earlier
    // would shift those that follow it.
    for (WindowPlace* p : {&w.Main, &w.PlanView, &w.RealView, &w.Instructions}) *p = KeepInside(*p, area);
    return w;
}

void WriteWindowPlaces(SettingsStore& store, const WindowPlaces& w) {
    // These two keys are the ones WindowPlacesStored looks at. The main window's size is not
    // written.
    store.WriteIntSetting("MervantoTop", w.Main.Top);
    store.WriteIntSetting("MervantoLeft", w.Main.Left);
    store.WriteIntSetting("RealViewTop", w.RealView.Top);
    store.WriteIntSetting("RealViewLeft", w.RealView.Left);
    store.WriteIntSetting("RealViewHeight", w.RealView.Height);
    store.WriteIntSetting("RealViewWidth", w.RealView.Width);
    store.WriteIntSetting("PlanViewTop", w.PlanView.Top);
    store.WriteIntSetting("PlanViewLeft", w.PlanView.Left);
    store.WriteIntSetting("PlanViewHeight", w.PlanView.Height);
    store.WriteIntSetting("PlanViewWidth", w.PlanView.Width);
    store.WriteIntSetting("InstructionsTop", w.Instructions.Top);
    store.WriteIntSetting("InstructionsLeft", w.Instructions.Left);
    store.WriteIntSetting("InstructionsHeight", w.Instructions.Height);
    store.WriteIntSetting("InstructionsWidth", w.Instructions.Width);
}

} // namespace mervanto
