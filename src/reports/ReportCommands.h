// The Tools menu's reports as core commands: the two booklet dialogs (tick stages, "&Make" as often
// as wanted) and the stock take window, each through its Prompter call and data struct.
#pragma once

#include "app/Settings.h"
#include "app/Workspace.h"
#include "reports/Booklets.h"
#include "reports/PictureSource.h"
#include "reports/ReportPrompter.h"
#include "reports/StockCount.h"

#include <functional>
#include <string>
#include <vector>

namespace mervanto {

enum class BookletKind { Profile, Construction };

inline constexpr int kBookletProgressMax = 10000;

// What a booklet dialog shows and does: the check list (every stage in use, all ticked on each
// showing) and the "&Make" action, run with the ticks as they are then. The dialog stays open
// after a Make; Make reports progress from 0 to kBookletProgressMax.
struct BookletDialogData {
    BookletKind Kind = BookletKind::Profile;
    std::vector<std::string> Lines; // StageName + ", Stage " + StageNumber, one per list entry
    BookletStageList Stages;        // the ticks and the 3D pictures' camera
    // "Also write pictures for older word processors (larger files)": the setting, which a Make
    // with another choice stores.
    bool BitmapFallback = false;
    std::function<void(const BookletStageList& ticked, const std::function<void(int position)>& progress)>
        Make;
};

// "Make RTF Profile Book" and "Make RTF Construction Book": shows the dialog; each Make asks for the
// file in the working folder, writes it with the hourglass up, then makes the stage that was
// current before current again and repaints both views.
// A changed picture choice is stored in the settings store when one is given.
void MakeRtfBook(Workspace& ws, ReportPrompter& prompter, PictureSource& pictures, BookletKind kind,
                 SettingsStore* store = nullptr);

// "Prop Quick Report": the stock take of every stage in use, counted afresh for each showing.
void PropQuickReport(Workspace& ws, ReportPrompter& prompter);

} // namespace mervanto
