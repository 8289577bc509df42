// Snap to the grid: while the "Snap" setting is on, a dragged or typed position puts the lead
// prop's reference point on the floor grid the views draw (a metre apart, a yard in feet and
// inches), and typed rotations and the rotate keys go to multiples of 15 degrees.
#pragma once

namespace mervanto {

class SettingsStore;
struct Workspace;

inline constexpr float kSnapDegrees = 15;

// The grid of the current stage's floor: the step of the units setting and where its lines start
// (the first line across, the front edge).
struct SnapGrid {
    float Step = 100;
    float OriginX = 0;
    float OriginZ = 0;
};
SnapGrid GridOf(const Workspace& ws);

// The nearest of the lines origin + k * step. A value exactly half way goes to the line above, so
// every line gathers the same stretch of floor on either side of zero.
float SnapToLine(float value, float step, float origin);
// The nearest multiple of 15 degrees, in [0, 360).
float SnapDegrees(float degrees);
// The rotate keys with snap on: the turn (degrees, positive to the left) that takes a rotation to
// the next multiple of 15 in the key's direction; one between two multiples first goes onto the
// nearer one that way (10 turns left to 15, right to 0).
float SnapTurn(float degrees, bool left);

// With snap on, a position across (x) or downrange (z) on its nearest grid line; as it is with
// snap off.
float SnapAcross(const Workspace& ws, float x);
float SnapDownrange(const Workspace& ws, float z);
// With snap on, a typed rotation on its nearest multiple of 15; as it is with snap off.
float SnapRotation(const Workspace& ws, float degrees);

// The views' "Snap" buttons and the Options check box: the setting in memory and in the store, and
// both views' buttons showing it.
void SetSnap(Workspace& ws, SettingsStore& store, bool on);

} // namespace mervanto
