// What the shooter sees: a picture from standing eye height above each shooting box, turned to
// the targets the stage checks' sight lines reach from there, with their labels. The fly-through
// video walks through the same places.
#pragma once

#include "app/Workspace.h"
#include "reports/PictureSource.h"

#include <string>
#include <vector>

namespace mervanto {

// A shooting box as a place the shooter stands: its number in the stage (1 the first, in the
// order of the boxes' numbers, then of their slots), the eye in stage coordinates (x across, y up,
// z downrange) and the targets' slots whose face it sees, left to right.
struct ShooterPosition {
    int Number = 0;
    int Box = -1; // the box's prop slot
    Vec3 Eye;
    std::vector<int> Targets;
};

// Every shooting box of the stage slot, with what it sees; none for a slot not in use.
std::vector<ShooterPosition> ShooterPositions(const Workspace& ws, int stage);

// One picture of a position: the walk camera at the eye turned to the middle of its targets, the
// lens widened from the 3D view's 45 degrees as far as kWidestShooterFov to hold them all. A
// position whose targets do not fit gets one picture per group of targets side by side.
inline constexpr double kWidestShooterFov = 90;
struct ShooterView {
    int Position = 0;          // the position's number
    int Group = 0, Groups = 1; // which of the position's pictures, from 0
    std::vector<int> Targets;  // the targets' slots this picture holds
    ViewPoint View;            // the stage's record with the walk camera set
    double FovY = 45;          // vertical, degrees
    std::string Caption;       // "Position 1: T1 T2 P3", the group "(2 of 3)" when split
};
// The views of every position, for pictures of width over height aspect.
std::vector<ShooterView> PlanShooterViews(const Workspace& ws, int stage, double aspect);
// The views of the positions given.
std::vector<ShooterView> PlanShooterViews(const Workspace& ws, int stage,
                                          const std::vector<ShooterPosition>& positions, double aspect);

// The walk camera at eye (stage coordinates) looking at the point, in the stage's record.
ViewPoint LookingAt(const ViewPoint& base, const Vec3& eye, const Vec3& point);

struct ShooterPicture {
    ShooterView View;
    Picture Image; // empty when the source could not draw
};
// The stage's shooter's views drawn through the picture source at width x height, each with its
// caption written across its top; print: the booklets' colours on white, else the 3D view's.
std::vector<ShooterPicture> TakeShooterViews(Workspace& ws, PictureSource& source, int stage, int width,
                                             int height, bool print = false);

// A target's label as the views write it over the target: "T3", "P1".
std::string TargetLabel(const Prop& target);

// Writes text in a band across the top of the picture (white on a dark band), or at its foot.
void WriteCaption(Picture& picture, const std::string& text, bool foot = false);

} // namespace mervanto
