// Everything the main window owns for the life of the program, in one object allocated once:
// the match with its fixed tables, the catalogue, the range library, settings and view state.
#pragma once

#include "app/MainPanel.h"
#include "app/Prompter.h"
#include "app/Settings.h"
#include "model/Model.h"
#include "model/PropCatalogue.h"
#include "persist/RangeLibrary.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace mervanto {

// One recorded shot segment, scene coordinates.
struct ShotSegment {
    std::array<float, 3> Start{};
    std::array<float, 3> End{};
};
inline constexpr int kShotSlots = 5000;

// View values the main window keeps for the 3D and plan views.
struct ViewState {
    float ViewDepth = 10000; // far clipping distance of the 3D view
    std::array<float, 3> CurrentEye{};
    bool CursorTracking = true;
    int DetailSegments = 8; // circle detail, with its "near" flag
    bool DetailNear = true;
    bool ShowShots = false;
    int ShotCount = 0;
    bool ShootMode = false;
    bool Monochrome = false;
    int RealViewClientWidth = 0;
    int RealViewClientHeight = 0;
    // Read by the scene drawing: white-background pictures, first paints, glyph list bases.
    bool RealPrintMode = false;
    bool PlanPrintMode = false;
    bool RealPainted = false;
    bool PlanPainted = false;
    unsigned RealFontListBase = 0;
    unsigned PlanFontListBase = 0;
    std::array<ShotSegment, kShotSlots> ShotTable{};
    // The plan view's last client size, for the construction booklet.
    int PlanViewClientWidth = 0;
    int PlanViewClientHeight = 0;
};

struct Workspace {
    Workspace();
    // Qualified types: the members carry the names of their types.
    mervanto::Match Match;
    PropCatalogue Catalogue;
    SoilMesh Soil;
    RangeLibrary Ranges;
    mervanto::Settings Settings;
    ViewState View;
    mervanto::Views* Views; // the open windows to refresh; no-ops until the window layer sets its own
    MainPanel Panel;        // what the main window's boxes show
    // Cached wall geometry that a parameter change made stale, by the prop's WallSlot.
    std::array<std::uint8_t, kPropSlots> WallStale{};
    std::string HeaderText; // the header lines of the stage or match file written last

    // The model at its fixed size with the catalogue built, as the main window makes it.
    static std::unique_ptr<Workspace> Create();
};

// The start-up reset: clears the document and editing state, reads the settings and the range
// library, and ends with a Deselect (which marks the workspace changed). Returns what the range
// library's file held that was not read, for the caller to show.
// installDefault, when given, is the install folder a first start takes instead of currentDir.
std::vector<std::string> ResetWorkspace(Workspace& ws, SettingsStore& store, const std::string& currentDir,
                                        const std::string& installDefault = {});

// Clears every selection of the current stage and the move history, and blanks and disables the
// position boxes and the parameter panel; the views then track the cursor.
void Deselect(Workspace& ws);

// Computed stage round counts (steel 1, other scored props 2) and the match total, shown in the
// round boxes.
void RecountRounds(Workspace& ws);

} // namespace mervanto
