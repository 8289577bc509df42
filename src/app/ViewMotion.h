// How the 3D and plan views turn pointer motion, buttons, keys and toolbar presses into changes of
// the stage's cameras, the blue cursor and the selected prop. Plain C++ so it is tested headless.
#pragma once

#include "app/EditCommands.h"
#include "app/Workspace.h"
#include "render/RangeGeometry.h"

#include <cstdint>

namespace mervanto {

class Prompter;

// The button and key state reported with a mouse event.
struct MouseButtons {
    bool Left = false;
    bool Right = false;
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
};

// The pointer motion filter both views share: raw steps, a two-sample average, its screen direction.
struct MotionFilter {
    double LastX = 0, LastY = 0; // previous position; y is stored negated (up is positive)
    double PrevDx = 0, PrevDy = 0;
    double Dx = 0, Dy = 0;   // raw step
    double Sdx = 0, Sdy = 0; // smoothed step, never exactly 0
    float Angle = 0;         // degrees: 0 right, 90 up, 180 left, 270 down

    // Feeds a position in the view's frame (x, negated y). A step of exactly zero returns false and,
    // when stopWhenStill is set, leaves the filter untouched.
    bool Feed(double x, double negY, bool stopWhenStill);
    // Length of the smoothed step.
    double Length() const;
};

// Where the pointer ray from near to far meets the plane through point with the given normal;
// false when the ray runs parallel to it or meets it only behind the near point.
bool RayPlanePoint(const Vec3& nearPoint, const Vec3& farPoint, const Vec3& normal, const Vec3& point,
                   Vec3& hit);

// Mouse move in the 3D view after the cursor was tracked: walk, tilt, fly, pan, drag the selected
// prop. Returns true when the selected prop moved, so the position boxes need a refresh.
bool RealViewMotion(Workspace& ws, const MotionFilter& motion, const MouseButtons& buttons);
// Mouse move in the plan view after the cursor was tracked: ruler drag, tag offsets, zoom, pan, drag.
bool PlanViewMotion(Workspace& ws, const MotionFilter& motion, const MouseButtons& buttons);
// In both, a prop drag with snap on puts the lead on the grid point nearest the cursor. Ctrl held
// drags freely in both views; so does Alt where Alt with the left button is a prop drag, the 3D
// view walking (flying, and in the plan, Alt with the left button zooms).
// While the ruler is dragged its origin sits on the blue cursor (with a stage and its range shown);
// the plan view runs this before it draws, so the ruler follows the cursor whichever view moved it.
void FollowRulerDrag(Workspace& ws);

// --- 3D view toolbar ---
void SetEyeHeight(Workspace& ws, int tag);
void SetWalkMode(Workspace& ws, bool walk);
void SetWireFrame(Workspace& ws, bool wireFrame);
// Flips the stage's lighting switch and returns the new state.
bool ToggleLighting(Workspace& ws);
void ZoomFly(Workspace& ws, bool in);
// Select or shoot with the double click; forgets the shots and deselects.
void SetShootMode(Workspace& ws, bool shoot);
// Puts the selected prop back where the move history says; false when nothing changed.
bool UndoLastMove(Workspace& ws);
// Moves the walker onto the frozen blue cursor in walk mode; false when it does not apply.
bool JumpToCursor(Workspace& ws);

struct RealToolbar {
    bool Stand = false, Kneel = false, LieDown = false;
    bool Light = false;
    bool Walk = false, OverHead = false;
    bool WireFrame = false, Solid = false;
    bool JumpEnabled = false;
};
RealToolbar RealToolbarFor(const ViewPoint& vp);

// --- Plan view toolbar ---
void ZoomPlan(Workspace& ws, bool in);
// The two ruler buttons as they stand after a press.
void SetRulers(Workspace& ws, bool zeroDown, bool cursorDown);
struct RulerButtons {
    bool Zero = false, Cursor = false;
};
RulerButtons RulerButtonsFor(const ViewPoint& vp);

// --- Fit and wheel zoom (both views) ---
// What a fit shows: the current stage's range outline and every prop in use, in plan (x across,
// y downrange); false with no stage open.
struct PlanBounds {
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};
bool StageBounds(const Workspace& ws, PlanBounds& bounds);
// "Fit": the plan camera over the middle of the bounds, high enough that they fill a view of the
// given width / height with a margin.
void FitPlan(Workspace& ws, double aspect);
// "Fit" in the 3D view: the fly camera from the front at 45 degrees over the middle of the bounds,
// far enough back that they fit the 45 degree lens; the view switches to fly mode.
void FitRealView(Workspace& ws, double aspect);
// A new stage's 3D cameras: walking, 3 m in front of the middle of its bay's front edge, looking
// downrange at standing height; the fly camera over the middle of the bay.
void StandAtTheFront(Workspace& ws);
// The mouse wheel, one notch in or out about the point under the pointer (plan coordinates for the
// plan view, scene coordinates for the 3D view), which stays under the pointer; without one
// (the pointer off the floor) about the middle of the view.
void WheelZoomPlan(Workspace& ws, bool in, const Vec3* underPointer);
void WheelZoomRealView(Workspace& ws, bool in, const Vec3* underPointer);

// --- Press and hold of the blue cursor ---
struct HoldState {
    bool PressPending = false;
    bool TimerFired = true;
};
void ButtonPressed(HoldState& hold);
void HoldTimerFired(HoldState& hold);
// A quick click freezes the cursor, a long press or a double click lets it track; the selected prop's
// position goes on the move history.
void ButtonReleased(Workspace& ws, HoldState& hold);

// --- Picking ---
// Selects the prop whose pick name is picked (or none for a negative name) as the views' double
// click does, then shows the selection or deselects.
void ApplyPick(Workspace& ws, int picked);

// The plan view's pick from a selection buffer. Everything in the plan lies in one plane, so every
// record has the same depth; the first prop record wins over the range, grid, cursor and camera
// marker (all named -1) that share its depth. -1 for no prop or an overflowing buffer.
int PlanPickedName(const std::uint32_t* buffer, int bufferWords, int hitCount);

// --- Keys ---
// The views' key table; the plan view wraps a rotation below 0 to 360 instead of 357. Returns
// whether the key is consumed.
bool ViewKey(Workspace& ws, Prompter& prompter, Key key, bool ctrl, bool planView);

} // namespace mervanto
