// The "Options" dialog's data and the command that loads it from the settings, checks what the user
// typed and stores it in memory and in the settings store.
#pragma once

#include "app/StageRules.h"

#include <string>
#include <vector>

namespace mervanto {

class Prompter;
class SettingsStore;
struct Workspace;

struct OptionsData {
    std::string LocalRules;
    std::string DefaultAssumptions; // one per line
    std::string DarkenPrinting;     // percent, as typed
    bool Imperial = false;
    bool Comma = false;
    std::string AuthorsName;
    std::string AuthorsClub;
    bool ReadOnly = false;
    bool GlobalShowWalls = false;
    bool GlobalShowTags = false;
    bool Snap = false;
    std::string Paper;           // "A4", "A3", "Letter", or "" for the locale's
    bool BitmapFallback = false; // "Also write pictures for older word processors (larger files)"
    std::string AutosaveMinutes; // as typed; blank gives the default interval
    // The pending folders, each ending in '/'; only "Browse" changes them.
    std::string WorkingDirectory;
    std::string InstallDirectory;

    char Separator = '.';         // the one DarkenPrinting is read with: the setting when the dialog opened
    std::string HelpDirectory;    // where the help pages are while the dialog is open
    Prompter* Messages = nullptr; // the refusals of "Save"

    // The "Rules" tab, the stage checks' limits: the counts as numbers, the steel distance as typed,
    // in the units the dialog opened with.
    StageRules Rules;
    std::string SteelDistance; // blank keeps Rules.SteelDistance
    bool RulesImperial = false;
};

// The settings as the dialog shows them: "PrinterDarken" 0.3 as "30", the non-empty default
// assumptions one per line.
OptionsData LoadOptions(const Workspace& ws);
// The memo's lines, each trimmed, without the empty ones at its end.
std::vector<std::string> AssumptionLines(const std::string& memo);
// Why "Save" cannot store these ("" when it can): a darkening that is not a number from 1 to 100,
// more default assumptions than there is room for, an autosave interval that is not a number of
// minutes above 0 and at most a day.
std::string CheckOptions(const OptionsData& data);
// Stores checked data in memory and in the store, in the settings' fixed order, then shows everything
// again in the units and separator chosen. A new install folder brings its own ranges.
void ApplyOptions(Workspace& ws, SettingsStore& store, Prompter& prompter, const OptionsData& data);
// The "Options" menu item.
void ShowOptions(Workspace& ws, Prompter& prompter, SettingsStore& store);

} // namespace mervanto
