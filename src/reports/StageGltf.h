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

// Where a shooter stands in a shooting box and looks, in the model's frame (metres, Y up,
// downrange -Z): the shooter's view of that box (turned to the middle of the targets it sees).
struct ShooterCamera {
    int Box = -1;     // the box's prop slot
    int Position = 0; // its number among the stage's shooting positions
    Vec3 Eye;
    float Heading = 0; // degrees from downrange, turning right
    float Tilt = 0;    // the look's drop per metre forward
};

// The node names of a stage's props: a scored prop's short name and number with its type
// ("T3 Paper Target"), any other its type and slot number ("Shooting Box 4").
std::string PropNodeName(const Workspace& ws, int stageSlot, int slot);

// The cameras of the stage's shooting boxes, in the positions' order.
std::vector<ShooterCamera> ShooterCameras(const Workspace& ws, int stageSlot);

// Stage stageSlot drawn as the 3D view draws it (screen colours, no cursor, no shots), written as a
// binary glTF; the workspace's current stage and caches are put back. False when out failed.
bool WriteStageGltf(std::ostream& out, Workspace& ws, int stageSlot);

// File, "Export Stage 3D (glTF)...": the current stage through the save dialog, written safely.
FileOutcome ExportStageGltf(Workspace& ws, Prompter& prompter);

} // namespace mervanto
