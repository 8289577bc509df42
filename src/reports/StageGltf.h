// A stage as a glTF 2.0 model for other 3D tools and the published pages: the 3D view's drawing
// recorded through RecordingGl (so every draw routine is covered with no second geometry), one
// node per prop, the bay's floor, walls and grid in one more; metres, Y up, binary (.glb).
#pragma once

#include "app/FileCommands.h"
#include "app/Prompter.h"
#include "app/Workspace.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace mervanto {

// Where a shooter stands in a shooting box, in the model's frame (metres, Y up, downrange -Z).
struct ShooterView {
    std::string Label;          // the box's node name
    std::array<float, 3> Eye{}; // the box's centre at standing eye height
    float Heading = 0;          // degrees from downrange, turning right; 0 faces downrange
};

// The node names of a stage's props: a scored prop's short name and number with its type
// ("T3 Paper Target"), any other its type and slot number ("Shooting Box 4").
std::string PropNodeName(const Workspace& ws, int stageSlot, int slot);

// The views from the stage's shooting boxes, in prop order.
std::vector<ShooterView> ShooterViews(const Workspace& ws, int stageSlot);

// Stage stageSlot drawn as the 3D view draws it (screen colours, no cursor, no shots), written as a
// binary glTF; the workspace's current stage and caches are put back. False when out failed.
bool WriteStageGltf(std::ostream& out, Workspace& ws, int stageSlot);

// File, "Export Stage 3D (glTF)...": the current stage through the save dialog, written safely.
FileOutcome ExportStageGltf(Workspace& ws, Prompter& prompter);

} // namespace mervanto
