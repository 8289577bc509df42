// Tools, "Shooter's Views" and "Make Fly-Through...": the current stage's pictures from each
// shooting box in a strip, and its fly-through written to a video file the user names.
#pragma once

#include "app/Prompter.h"
#include "app/Workspace.h"
#include "reports/FlyThroughVideo.h"
#include "reports/PictureSource.h"
#include "reports/ShooterViews.h"

#include <functional>
#include <string>
#include <vector>

namespace mervanto {

// The strip's pictures and what a double click on one does while the window is open.
struct ShooterViewsData {
    std::string Title;
    std::vector<ShooterPicture> Pictures;
    std::function<void(int index)> Show;
};

// The size the strip's pictures are drawn at.
inline constexpr int kStripPictureWidth = 480, kStripPictureHeight = 270;

// Puts the 3D view of the stage at the picture's camera: walk mode at the box's eye, turned to its
// targets. The lens stays the view's own.
void ShowShooterView(Workspace& ws, int stage, const ShooterView& view);

// "Shooter's Views": says so when the current stage has no shooting box, else shows the strip.
void ShooterViewsCommand(Workspace& ws, Prompter& prompter, PictureSource& pictures);

// "Make Fly-Through...": asks for an .mp4 or .webm file (.mp4 added to a name with neither), then
// writes the current stage's fly-through (30 seconds at 1280 x 720 unless told) with a progress bar
// that can cancel it; a cancelled or failed video leaves no file.
void MakeFlyThroughCommand(Workspace& ws, Prompter& prompter, PictureSource& pictures,
                           const VideoOptions& options = {});

} // namespace mervanto
