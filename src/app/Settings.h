// The per-user settings: the store interface with its eight read and write operations, the values
// held in memory, and the rules that turn a missing or out-of-range value into its default.
#pragma once

#include "app/StageRules.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace mervanto {

struct Match;

// One value under the program's settings key. A value that is missing or stored with another type
// reads as the default (false, 0, 0.0, ""); a store that cannot be opened reads defaults and drops
// writes. No operation ever reports an error.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool ReadBoolSetting(const std::string& name) = 0;
    virtual std::int32_t ReadIntSetting(const std::string& name) = 0;
    virtual double ReadFloatSetting(const std::string& name) = 0;
    virtual std::string ReadStringSetting(const std::string& name) = 0;
    virtual void WriteBoolSetting(const std::string& name, bool value) = 0;
    virtual void WriteIntSetting(const std::string& name, std::int32_t value) = 0;
    virtual void WriteFloatSetting(const std::string& name, double value) = 0;
    virtual void WriteStringSetting(const std::string& name, const std::string& value) = 0;
};

// Keeps typed values in memory; for tests and the command-line tool.
class MemorySettingsStore : public SettingsStore {
public:
    using Value = std::variant<bool, std::int32_t, double, std::string>;
    std::map<std::string, Value> Values;
    bool Unavailable = false; // behaves like a key that cannot be opened

    bool ReadBoolSetting(const std::string& name) override { return Read<bool>(name); }
    std::int32_t ReadIntSetting(const std::string& name) override { return Read<std::int32_t>(name); }
    double ReadFloatSetting(const std::string& name) override { return Read<double>(name); }
    std::string ReadStringSetting(const std::string& name) override { return Read<std::string>(name); }
    void WriteBoolSetting(const std::string& name, bool v) override { Write(name, v); }
    void WriteIntSetting(const std::string& name, std::int32_t v) override { Write(name, v); }
    void WriteFloatSetting(const std::string& name, double v) override { Write(name, v); }
    void WriteStringSetting(const std::string& name, const std::string& v) override { Write(name, v); }

private:
    template <class T> T Read(const std::string& name) const {
        if (Unavailable) return T{};
        const auto it = Values.find(name);
        if (it == Values.end()) return T{};
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : T{};
    }
    void Write(const std::string& name, Value v) {
        if (!Unavailable) Values[name] = std::move(v);
    }
};

// "AutosaveMinutes" when the setting is missing or not above 0.
inline constexpr double kDefaultAutosaveMinutes = 2;
// The longest interval the autosave takes: a day.
inline constexpr double kMostAutosaveMinutes = 24 * 60;

// The settings held in memory. LocalRules and the default assumptions live in the Match.
struct Settings {
    std::string InstallDirectory; // always ends in '/'
    std::string WorkingDirectory; // always ends in '/'
    std::string AuthorsName;
    std::string AuthorsClub;
    bool ReadOnly = false;
    bool Imperial = false;
    bool Comma = false;
    double PrinterDarken = 0.3;
    bool GlobalShowWalls = true;
    bool GlobalShowTags = true;
    bool Snap = false; // drags and typed positions to the floor grid, rotations to 15 degrees
    std::string HelpFile;
    std::string Paper;           // "A4", "A3" or "Letter"; empty follows the locale (reports/Paper.h)
    bool BitmapFallback = false; // booklet pictures also as bitmaps, for older word processors
    double AutosaveMinutes = kDefaultAutosaveMinutes; // how often unsaved work is written aside
    StageRules Rules;                                 // the stage checks' limits ("Rules" tab)
};

inline constexpr double kDefaultPrinterDarken = 0.3;

// The name of default assumption line i: "DefaultAssumptions00" .. "DefaultAssumptions31".
std::string DefaultAssumptionKey(int index);

// Reads every start-up setting into memory in the fixed order; empty folders become currentDir
// (given with its trailing '/'), or installDefault for the install folder when given, and are
// written back at once. A stored install folder that holds no "Ranges.dat" gives way to
// installDefault (written back too); the message that says so comes back, "" when there is none.
// Sets the decimal separator.
std::string LoadSettings(Settings& settings, Match& match, SettingsStore& store,
                         const std::string& currentDir, const std::string& installDefault = {});

// A window's stored place, already checked against its own default rule.
struct WindowPlace {
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;
};
WindowPlace ReadMainWindowPlace(SettingsStore& store);
WindowPlace ReadRealViewPlace(SettingsStore& store);
WindowPlace ReadPlanViewPlace(SettingsStore& store);
WindowPlace ReadInstructionsPlace(SettingsStore& store);

struct WindowPlaces {
    WindowPlace Main, RealView, PlanView, Instructions;
};
// Writes all window places in the order the exit path stores them.
void WriteWindowPlaces(SettingsStore& store, const WindowPlaces& places);
// Whether an earlier run stored the window places (the main window's place is the first written).
bool WindowPlacesStored(SettingsStore& store);

// The part of a screen windows may cover: without panels and docks.
struct ScreenArea {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
// A window's outer place (frame included) kept inside the area: shrunk to fit, then moved in. A
// place stored on a larger screen comes back whole on this one.
WindowPlace KeepInside(const WindowPlace& frame, const ScreenArea& area);
// The first start's places: the main window at the area's top-left, the plan view beside it and the
// 3D view beside that, taking the width left; the stage details under the 3D view. The places
// given bring the outer sizes; all come back inside the area.
WindowPlaces SideBySide(const WindowPlaces& frames, const ScreenArea& area);

// The current directory with a trailing '/'.
std::string CurrentDirectoryWithDelimiter();

// The data folder beside the executable, when it holds "Ranges.dat": "<prefix>/share/mervanto/"
// beside "<prefix>/bin" of an installed program, or the build tree's "data/" (a link to the
// sources' data) beside its "src/"; "" when there is neither.
std::string InstalledDataDirectory(const std::filesystem::path& executable);
// The same for the running program.
std::string InstalledDataDirectory();

} // namespace mervanto
