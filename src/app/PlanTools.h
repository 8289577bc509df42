// The plan view's two left-button tools beside panning and dragging: the rubber band that selects
// the props it encloses, and the measure that reads off a distance. The window keeps one of each
// and feeds in the pointer's point on the plan and the pick under the press.
#pragma once

#include "app/ViewMotion.h"
#include "app/Workspace.h"
#include "persist/RangeAssignment.h" // PlanPoint: across and downrange, as a prop's X and Z

#include <string>

namespace mervanto {

// The prop of the current stage whose pick name (Number) was picked; null for the floor.
const Prop* PickedProp(const Workspace& ws, int pickedName);

// --- Rubber band ---
// Shift with the left button, pressed on empty floor, draws the band; pressed on a prop it stays
// the ordinary left drag (the selection follows the cursor, or the plan pans). Right+Shift moves a
// height tag and Left+Alt zooms, so neither is taken. The band adds to the selection, as
// Ctrl+double click does; a double click on empty floor (or Esc) clears it first.
struct RubberBand {
    bool Active = false; // from the press that started it to the release
    PlanPoint Start, End;
};

// Whether a left press with these buttons over this pick (a prop's Number, -1 for none) starts a
// band: Shift held, Alt not, a stage open and no prop under the pointer.
bool StartsBand(const Workspace& ws, const MouseButtons& press, int pickedName);
void StartBand(RubberBand& band, PlanPoint at);
// The far corner follows the pointer; false when no band is being drawn.
bool DragBand(RubberBand& band, PlanPoint at);
// The release: every prop whose reference point lies inside joins the selection. A band without
// width or depth (a Shift click) selects nothing. Returns how many props joined.
int FinishBand(Workspace& ws, RubberBand& band);

// --- Measure ---
// While the Measure button is down a left drag draws a line from the press to the pointer, from
// the prop's reference point when the press lands on a prop. Nothing in the match changes. The
// line stays after the release, until the next press or the button going up.
struct Measure {
    bool On = false;       // the Measure button is down
    bool Dragging = false; // the left button is held
    bool Shown = false;    // there is a line to draw
    std::string From;      // the prop the line starts at, empty from the floor
    std::string FromTag;   // and its short form
    PlanPoint Start, End;
};

// The Measure button; going up takes the line away.
void SetMeasuring(Measure& m, bool on);
// A left press at the point over the pick; false (nothing started) with the button up.
bool StartMeasure(const Workspace& ws, Measure& m, PlanPoint at, int pickedName);
// The line's end follows the pointer; false when no measure is being dragged.
bool DragMeasure(Measure& m, PlanPoint at);
// The release ends the drag; the line stays.
void EndMeasure(Measure& m);
// The line's length in cm.
float MeasureLength(const Measure& m);
// "Classic Target T3: 7.25 m", or "7.25 m" from the floor; empty with no line.
std::string MeasureText(const Workspace& ws, const Measure& m);
// The same with the prop's tag, short enough to write beside the line: "T3: 7.25 m".
std::string MeasureMark(const Workspace& ws, const Measure& m);

// --- Readouts shared with the 3D view ---
// How a readout names a prop: its type, with the number the views label a scored prop by
// ("Classic Target T3", "Shooting Box").
std::string PropLabel(const Prop& p);
// The short form: the label the views write beside a scored prop ("T3"), else the type's short
// name, or its name when it has none ("Box", "Wall; Simple").
std::string PropTag(const Prop& p);
// What a left drag in the 3D view moves while props are selected: "Dragging moves Classic Target
// T3; Esc to let go"; empty with nothing selected, when a drag walks or flies.
std::string DragHintText(const Workspace& ws);
// A distance in the user's units, "7.25 m" or "23'9\"", after "from: " when a name is given.
std::string DistanceText(const std::string& from, float cm, bool imperial);
// The 3D view's readout: from the eye to the reference point of the picked prop, empty when the
// pick is no prop.
std::string EyeDistanceText(const Workspace& ws, int pickedName);

} // namespace mervanto
