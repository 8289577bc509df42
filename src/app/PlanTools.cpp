// The rubber band and the measure of the plan view, and the distance texts the readouts of both
// views share.
#include "app/PlanTools.h"

#include "app/GroupSelection.h"
#include "model/Units.h"
#include "render/RayShooting.h"

#include <cmath>

namespace mervanto {

// Turns plan points and pick numbers into two tools, a band that selects and a line that measures,
// and words the distances for both views. Each tool is a struct the caller keeps and passes
// through start, drag and release; a drag without a start before it changes nothing. Only the
// band's release touches the match, through the selection. A pick is matched by Number against the
// props in use of the current stage, so it is no slot index.
const Prop* PickedProp(const Workspace& ws, int pickedName) {
    if (pickedName <= 0) return nullptr; // the range, grid and marks carry -1
    for (const Prop& p : ws.Match.Current().Props)
        if (p.InUse && p.Number == pickedName) return &p;
    return nullptr;
}

bool StartsBand(const Workspace& ws, const MouseButtons& press, int pickedName) {
    return press.Left && press.Shift && !press.Alt && !press.Right && StageOpen(ws) &&
           !PickedProp(ws, pickedName);
}

void StartBand(RubberBand& band, PlanPoint at) {
    band.Active = true;
    band.Start = band.End = at;
}

bool DragBand(RubberBand& band, PlanPoint at) {
    if (!band.Active) return false;
    band.End = at;
    return true;
}

int FinishBand(Workspace& ws, RubberBand& band) {
    if (!band.Active) return 0;
    band.Active = false;
    const PlanPoint a = band.Start, b = band.End;
    // The comparison is exact: a band from (100, 200) to (100, 350) has no width and ends here.
    // Active is already down, so further drags are refused until the next StartBand.
    if (a.X == b.X || a.Z == b.Z) return 0;
    const int before = SelectionCount(ws);
    if (!SelectInRectangle(ws, a.X, a.Z, b.X, b.Z)) return 0;
    return SelectionCount(ws) - before;
}

void SetMeasuring(Measure& m, bool on) {
    // Both directions reset the whole struct, so switching on starts without an old line and
    // switching off in mid-drag ends the drag too.
    m = Measure{};
    m.On = on;
}

bool StartMeasure(const Workspace& ws, Measure& m, PlanPoint at, int pickedName) {
    if (!m.On) return false;
    m.Dragging = m.Shown = true;
    m.From.clear();
    m.FromTag.clear();
    m.Start = m.End = at;
    if (const Prop* p = PickedProp(ws, pickedName)) {
        m.From = PropLabel(*p);
        m.FromTag = PropTag(*p);
        // Only the start moves to the prop; the end stays at the press. A press 3 cm across and 4
        // cm downrange of the reference point therefore reads 5 cm before the pointer moves.
        m.Start = {p->X, p->Z};
    }
    return true;
}

bool DragMeasure(Measure& m, PlanPoint at) {
    if (!m.Dragging) return false;
    m.End = at;
    return true;
}

void EndMeasure(Measure& m) {
    m.Dragging = false;
}

float MeasureLength(const Measure& m) {
    return std::hypot(m.End.X - m.Start.X, m.End.Z - m.Start.Z);
}

std::string MeasureText(const Workspace& ws, const Measure& m) {
    if (!m.Shown) return {};
    return DistanceText(m.From, MeasureLength(m), ws.Settings.Imperial);
}

std::string MeasureMark(const Workspace& ws, const Measure& m) {
    if (!m.Shown) return {};
    return DistanceText(m.FromTag, MeasureLength(m), ws.Settings.Imperial);
}

std::string PropLabel(const Prop& p) {
    if (!p.Scored) return p.ObjectName;
    return p.ObjectName + " " + p.ObjectShortName + std::to_string(p.On);
}

std::string PropTag(const Prop& p) {
    if (p.Scored) return p.ObjectShortName + std::to_string(p.On);
    return p.ObjectShortName.empty() ? p.ObjectName : p.ObjectShortName;
}

std::string DistanceText(const std::string& from, float cm, bool imperial) {
    std::string length = FormatLength(cm, imperial);
    // Feet and inches leave out a zero part, so under half an inch nothing would be left.
    if (imperial && length.empty()) length = std::string("0") + kInchMark;
    if (!imperial) length += " m";
    return from.empty() ? length : from + ": " + length;
}

std::string DragHintText(const Workspace& ws) {
    const Stage& st = ws.Match.Current();
    if (!st.View.SelectionActive || st.SelectedProp < 0 || st.SelectedProp >= kPropSlots) return {};
    const int count = SelectionCount(ws);
    const std::string what =
        count > 1 ? "the " + std::to_string(count) + " selected props" : PropLabel(st.Props[st.SelectedProp]);
    return "Dragging moves " + what + "; Esc to let go";
}

std::string EyeDistanceText(const Workspace& ws, int pickedName) {
    const Prop* p = PickedProp(ws, pickedName);
    if (!p) return {};
    const Vec3 eye = ShotEye(ws.Match.Current().View);
    // The eye's space has Z running the other way from a prop's, so the prop's Z is negated first;
    // otherwise the prop would be measured as if mirrored to the other side of the origin.
    const float cm = Length(Vec3{p->X, p->Y, -p->Z} - eye);
    return DistanceText(PropLabel(*p), cm, ws.Settings.Imperial);
}

} // namespace mervanto
