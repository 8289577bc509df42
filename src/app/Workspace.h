// Everything the main window owns for the life of the program, in one object allocated once:
// the match with its fixed tables, the catalogue, the range library, settings and view state.
#pragma once

#include "app/History.h"
#include "app/MainPanel.h"
#include "app/Prompter.h"
#include "app/RecentFiles.h"
#include "app/Settings.h"
#include "model/Model.h"
#include "model/PropCatalogue.h"
#include "persist/RangeLibrary.h"
#include "render/SceneRenderer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace mervanto {

// View values the main window keeps for the 3D and plan views.
struct ViewState {
    float ViewDepth = 10000; // far clipping distance of the 3D view
    Vec3 CurrentEye{};
    bool CursorTracking = true;
    bool ShowShots = false;
    bool ShootMode = false;
    bool Monochrome = false;
    // The views' last client sizes, for the booklets' pictures.
    int RealViewClientWidth = 0;
    int RealViewClientHeight = 0;
    int PlanViewClientWidth = 0;
    int PlanViewClientHeight = 0;
};

struct Workspace {
    Workspace();
    // Qualified types: the members carry the names of their types.
    mervanto::Match Match;
    PropCatalogue Catalogue;
    RangeLibrary Ranges;
    mervanto::Settings Settings;
    ViewState View;
    ShotTable Shots;        // the shots fired in shoot mode
    SceneCaches Caches;     // the drawing's, shared by both views and marked stale by commands
    mervanto::Views* Views; // the open windows to refresh; no-ops until the window layer sets its own
    MainPanel Panel;        // what the main window's boxes show
    std::string HeaderText; // the header lines of the stage or match file written last
    RecentFiles Recent;     // the files opened or saved last, for the File menu
    std::string MatchPath;  // the match file opened or saved last; empty when none
    // Values read from files are held to the fields' bounds (app/Bounds.h); the tool's dump shows
    // them as the file has them.
    bool HoldReadValues = true;
    mervanto::History History; // undo and redo of the match's changes
    // A copy of several props, the lead first (app/GroupSelection.h).
    std::vector<Prop> ClipboardGroup;

    // The model at its fixed size with the catalogue built, as the main window makes it.
    static std::unique_ptr<Workspace> Create();
};

// The start-up reset: clears the document and editing state, reads the settings and the range
// library, and ends with a Deselect (which marks the workspace changed). Returns what the caller
// shows in one warning: that a stored install folder gave way to installDefault, and what the range
// library's file held that was not read.
// installDefault, when given, is the install folder a first start takes instead of currentDir.
std::vector<std::string> ResetWorkspace(Workspace& ws, SettingsStore& store, const std::string& currentDir,
                                        const std::string& installDefault = {});

// A stage is open to work on: commands that need one are refused (and disabled) otherwise.
bool StageOpen(const Workspace& ws);

// Clears every selection of the current stage and the move history, and blanks and disables the
// position boxes and the parameter panel; the views then track the cursor.
void Deselect(Workspace& ws);

// Computed stage round counts (steel 1, other scored props 2) and the match total, shown in the
// round boxes.
void RecountRounds(Workspace& ws);
// What RecountRounds gives a stage that is not counted by hand: the rounds its targets need.
std::int32_t AutoRoundCount(const Stage& stage, const PropCatalogue& catalogue);

} // namespace mervanto
