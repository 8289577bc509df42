// Camera, cursor and drag maths of the two views, with the clamps that keep every navigation value
// in range; the windows only feed events in and repaint.
#include "app/ViewMotion.h"
#include "app/Bounds.h"
#include "app/GroupSelection.h"
#include "app/History.h"
#include "app/Snap.h"
#include "model/Kit.h"

#include "model/Units.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {

constexpr float kZoomIn = 0.8333f;
constexpr float kZoomOut = 1.2f;
constexpr float kMinFlyDistance = 100;
constexpr float kMinPlanHeight = 100, kMaxPlanHeight = 10000;
constexpr float kPlanCentreLimit = 20000;
constexpr float kTagMin = -150, kTagMax = 100;

// Headings and azimuths: 360 or more becomes 0, below 0 becomes 360.
float WrapTurn(float degrees) {
    if (degrees >= 360) return 0;
    if (degrees < 0) return 360;
    return degrees;
}

float ClampFlyDistance(float d, float viewDepth) {
    if (d < kMinFlyDistance) return kMinFlyDistance;
    if (d > viewDepth) return viewDepth;
    return d;
}

Prop* Selected(Workspace& ws) {
    Stage& st = ws.Match.Current();
    if (!st.View.SelectionActive || st.SelectedProp < 0 || st.SelectedProp >= kPropSlots) return nullptr;
    return &st.Props[st.SelectedProp];
}

// The selected prop follows the blue cursor, or with snap on the grid point nearest it; the
// position boxes show where it went.
void DragToCursor(Workspace& ws, Prop& p, const MouseButtons& b) {
    float x = ws.Match.CursorX, z = ws.Match.CursorZ;
    // Alt reaches here only as a prop drag: wherever Alt with the left button zooms it never does.
    if (!b.Ctrl && !b.Alt) {
        x = SnapAcross(ws, x);
        z = SnapDownrange(ws, z);
    }
    // A pointer near the horizon would throw the prop hundreds of metres: the drag stops 10 m
    // beyond the bay, for the whole group.
    HoldSelectionNearBay(ws, x, z);
    PlaceSelection(ws, x, z); // the others keep their offsets
    const bool imperial = ws.Settings.Imperial;
    ws.Panel.XText = FormatLength(p.X, imperial);
    ws.Panel.ZText = FormatLength(p.Z, imperial);
    ws.Panel.YText = FormatLength(p.Y, imperial);
}

void WalkMotion(Workspace& ws, ViewPoint& s, const MotionFilter& m, const MouseButtons& b, bool& dragged) {
    if (b.Shift && (b.Left || b.Right)) {
        s.WalkTilt = std::clamp(static_cast<float>(s.WalkTilt - m.Sdy / 300), -1.0f, 1.0f);
        return;
    }
    if (b.Right) {
        s.WalkHeading = WrapTurn(static_cast<float>(s.WalkHeading + 0.1 * m.Sdx));
        const double h = Radians<double>(s.WalkHeading);
        s.WalkZ -= static_cast<float>(std::cos(h) * 0.8 * m.Sdy);
        s.WalkX += static_cast<float>(std::sin(h) * 0.8 * m.Sdy);
        ws.Match.Changed = 1;
    }
    if (b.Left) {
        if (Prop* p = Selected(ws)) {
            DragToCursor(ws, *p, b);
            dragged = true;
        } else {
            const double step = 0.8 * m.Length(), a = Radians<double>(m.Angle - s.WalkHeading);
            s.WalkX += static_cast<float>(step * std::cos(a));
            s.WalkZ -= static_cast<float>(step * std::sin(a));
        }
        ws.Match.Changed = 1;
    }
    ws.View.CurrentEye = {s.WalkX, s.EyeHeight, s.WalkZ};
}

void FlyMotion(Workspace& ws, ViewPoint& s, const MotionFilter& m, const MouseButtons& b, bool& dragged) {
    if (b.Left && b.Alt) {
        s.FlyDistance = ClampFlyDistance(static_cast<float>(s.FlyDistance - 5 * m.Sdy), ws.View.ViewDepth);
    } else {
        if (b.Right) {
            s.FlyAzimuth = WrapTurn(static_cast<float>(s.FlyAzimuth + 0.125 * m.Sdx));
            s.FlyElevation = std::clamp(static_cast<float>(s.FlyElevation + 0.2 * m.Sdy), 10.0f, 89.0f);
        }
        if (b.Left) {
            if (Prop* p = Selected(ws)) {
                DragToCursor(ws, *p, b);
                dragged = true;
            } else {
                const double step = 1.5 * 0.8 * m.Length(), a = Radians<double>(m.Angle - s.FlyAzimuth);
                s.FlyTarget.Z += static_cast<float>(step * std::cos(a));
                s.FlyTarget.X += static_cast<float>(step * std::sin(a));
            }
        }
    }
    if (b.Left || b.Right) RecomputeFlyEye(s);
    ws.View.CurrentEye = s.FlyEye;
}

} // namespace

bool MotionFilter::Feed(double x, double negY, bool stopWhenStill) {
    const double dx = x - LastX, dy = negY - LastY;
    const bool moved = dx != 0 || dy != 0;
    if (!moved && stopWhenStill) return false;
    Dx = dx;
    Dy = dy;
    LastX = x;
    LastY = negY;
    Sdx = 0.5 * dx + 0.5 * PrevDx;
    Sdy = 0.5 * dy + 0.5 * PrevDy;
    PrevDx = dx;
    PrevDy = dy;
    // A zero component would leave the direction undefined.
    if (Sdx == 0) Sdx = 0.000001;
    if (Sdy == 0) Sdy = 0.000001;
    double a = Degrees<double>(std::atan2(Sdx, -Sdy));
    if (a < 0) a += 360;
    a -= 90;
    if (a < 0) a += 360;
    Angle = static_cast<float>(a);
    return moved;
}

double MotionFilter::Length() const {
    return std::sqrt(Sdx * Sdx + Sdy * Sdy);
}

bool RayPlanePoint(const Vec3& nearPoint, const Vec3& farPoint, const Vec3& normal, const Vec3& point,
                   Vec3& hit) {
    const Vec3 d = nearPoint - farPoint;
    const float across = Dot(normal, d);
    if (across == 0) return false;
    const float t = (Dot(normal, point) - Dot(normal, nearPoint)) / across;
    // d points back at the eye: a positive t meets the plane behind the viewer, where a pointer
    // over the sky would otherwise fling the cursor, and a prop dragged on it.
    if (t > 0) return false;
    hit = nearPoint + d * t;
    return true;
}

bool RealViewMotion(Workspace& ws, const MotionFilter& motion, const MouseButtons& buttons) {
    ViewPoint& s = ws.Match.Current().View;
    bool dragged = false;
    if (s.WalkMode)
        WalkMotion(ws, s, motion, buttons, dragged);
    else
        FlyMotion(ws, s, motion, buttons, dragged);
    return dragged;
}

bool PlanViewMotion(Workspace& ws, const MotionFilter& m, const MouseButtons& b) {
    ViewPoint& s = ws.Match.Current().View;
    s.RulerDrag = b.Right && !b.Shift;
    Prop* selected = Selected(ws);
    if (b.Right && b.Shift && selected) {
        selected->Tx = std::clamp(static_cast<float>(selected->Tx + 0.2 * m.Sdx), kTagMin, kTagMax);
        selected->Ty = std::clamp(static_cast<float>(selected->Ty + 0.2 * m.Sdy), kTagMin, kTagMax);
    }
    if (b.Left && b.Alt)
        s.PlanHeight =
            std::clamp(static_cast<float>(s.PlanHeight - 5 * m.Sdy), kMinPlanHeight, kMaxPlanHeight);
    if (b.Left && !b.Alt) {
        if (selected) {
            DragToCursor(ws, *selected, b);
            return true;
        }
        s.PlanCentreX =
            std::clamp(static_cast<float>(s.PlanCentreX - m.Sdx), -kPlanCentreLimit, kPlanCentreLimit);
        s.PlanCentreY =
            std::clamp(static_cast<float>(s.PlanCentreY - m.Sdy), -kPlanCentreLimit, kPlanCentreLimit);
    }
    return false;
}

void FollowRulerDrag(Workspace& ws) {
    ViewPoint& vp = ws.Match.Current().View;
    const int rangeIndex = ws.Match.Current().RangeIndex;
    // The ruler belongs to the range drawing: no stage or no range, no ruler to move.
    if (!vp.RulerDrag || !ws.Match.StageReady || rangeIndex < 0 || rangeIndex >= kRangeSlots) return;
    vp.RulerOriginX = static_cast<std::int32_t>(ws.Match.CursorX);
    vp.RulerOriginY = static_cast<std::int32_t>(ws.Match.CursorZ);
}

void SetEyeHeight(Workspace& ws, int tag) {
    ViewPoint& s = ws.Match.Current().View;
    s.EyeHeight = static_cast<float>(tag);
    s.WalkTilt = 0;
}

void SetWalkMode(Workspace& ws, bool walk) {
    ViewPoint& s = ws.Match.Current().View;
    s.WalkMode = walk ? 1 : 0;
    s.WalkTilt = 0;
}

void SetWireFrame(Workspace& ws, bool wireFrame) {
    ws.Match.Current().View.WireFrame = wireFrame ? 1 : 0;
}

bool ToggleLighting(Workspace& ws) {
    ViewPoint& s = ws.Match.Current().View;
    s.Lighting = s.Lighting ? 0 : 1;
    return s.Lighting != 0;
}

void ZoomFly(Workspace& ws, bool in) {
    ViewPoint& s = ws.Match.Current().View;
    s.FlyDistance = ClampFlyDistance(s.FlyDistance * (in ? kZoomIn : kZoomOut), ws.View.ViewDepth);
    RecomputeFlyEye(s);
}

void SetShootMode(Workspace& ws, bool shoot) {
    ws.View.ShootMode = shoot;
    ws.Shots.Count = 0;
    Deselect(ws);
}

// The history's top is the prop's own place after a drag; an undo goes back to the place before.
bool UndoLastMove(Workspace& ws) {
    Prop* p = Selected(ws);
    if (!p) return false;
    std::optional<MoveEntry> entry;
    do entry = PopMove(ws.Match);
    while (entry && entry->X == p->X && entry->Z == p->Z);
    if (!entry) {
        // Nothing older: the place the prop stands at stays the one to come back to.
        PushMove(ws.Match, p->X, p->Z);
        return false;
    }
    PlaceSelection(ws, entry->X, entry->Z);
    // Later undos go on from here, and a drag after them must still come back here.
    PushMove(ws.Match, p->X, p->Z);
    const bool imperial = ws.Settings.Imperial;
    ws.Panel.XText = FormatLength(p->X, imperial);
    ws.Panel.ZText = FormatLength(p->Z, imperial);
    ws.Match.Changed = 1;
    return true;
}

bool JumpToCursor(Workspace& ws) {
    ViewPoint& s = ws.Match.Current().View;
    if (ws.View.CursorTracking || !s.WalkMode) return false;
    s.WalkX = ws.Match.CursorX;
    s.WalkZ = -ws.Match.CursorZ;
    ws.View.CursorTracking = true;
    return true;
}

RealToolbar RealToolbarFor(const ViewPoint& vp) {
    RealToolbar t;
    t.Stand = vp.EyeHeight > 125;
    t.Kneel = !t.Stand && vp.EyeHeight > 50;
    t.LieDown = !t.Stand && !t.Kneel;
    t.Light = vp.Lighting != 0;
    t.Walk = vp.WalkMode != 0;
    t.OverHead = !t.Walk;
    t.WireFrame = vp.WireFrame != 0;
    t.Solid = !t.WireFrame;
    t.JumpEnabled = t.Walk;
    return t;
}

void ZoomPlan(Workspace& ws, bool in) {
    ViewPoint& s = ws.Match.Current().View;
    s.PlanHeight = std::clamp(s.PlanHeight * (in ? kZoomIn : kZoomOut), kMinPlanHeight, kMaxPlanHeight);
}

bool StageBounds(const Workspace& ws, PlanBounds& b) {
    if (!StageOpen(ws)) return false;
    const Stage& st = ws.Match.Current();
    const auto grow = [&b](float x, float y) {
        b.MinX = std::min(b.MinX, x);
        b.MaxX = std::max(b.MaxX, x);
        b.MinY = std::min(b.MinY, y);
        b.MaxY = std::max(b.MaxY, y);
    };
    b = {};
    if (st.RangeIndex >= 0 && st.RangeIndex < ws.Ranges.RangeCount) {
        const Range& r = ws.Ranges.Main[st.RangeIndex];
        grow(r.FrontWidth, 0);
        grow(r.BackLeftX, r.BackLeftY);
        grow(r.BackLeftX + r.BackWidth, r.BackRightY);
    }
    for (const Prop& p : st.Props)
        if (p.InUse) grow(p.X, p.Z);
    // A stage of one point still gets a view of some size.
    if (b.MaxX - b.MinX < kMinPlanHeight) b.MaxX = b.MinX + kMinPlanHeight;
    if (b.MaxY - b.MinY < kMinPlanHeight) b.MaxY = b.MinY + kMinPlanHeight;
    return true;
}

namespace {
constexpr double kFitMargin = 1.1;
constexpr double kPlanHalfFov = 35, kRealHalfFov = 22.5;
constexpr float kWheelIn = kZoomIn, kWheelOut = kZoomOut;
} // namespace

void FitPlan(Workspace& ws, double aspect) {
    PlanBounds b;
    if (!StageBounds(ws, b)) return;
    ViewPoint& s = ws.Match.Current().View;
    const double t = std::tan(Radians(kPlanHalfFov));
    const double halfW = 0.5 * (b.MaxX - b.MinX), halfH = 0.5 * (b.MaxY - b.MinY);
    const double h = kFitMargin * std::max(halfH / t, halfW / (t * std::max(aspect, 0.01)));
    s.PlanCentreX = 0.5f * (b.MinX + b.MaxX);
    s.PlanCentreY = 0.5f * (b.MinY + b.MaxY);
    s.PlanHeight = std::clamp(static_cast<float>(h), kMinPlanHeight, kMaxPlanHeight);
}

void FitRealView(Workspace& ws, double aspect) {
    PlanBounds b;
    if (!StageBounds(ws, b)) return;
    ViewPoint& s = ws.Match.Current().View;
    const double halfV = Radians(kRealHalfFov);
    const double halfH = std::atan(std::tan(halfV) * std::max(aspect, 0.01));
    const double radius = 0.5 * std::hypot(b.MaxX - b.MinX, b.MaxY - b.MinY);
    s.WalkMode = 0;
    s.WalkTilt = 0;
    s.FlyAzimuth = 90; // from the front edge, looking downrange
    s.FlyElevation = 45;
    s.FlyTarget = {0.5f * (b.MinX + b.MaxX), 0, -0.5f * (b.MinY + b.MaxY)};
    s.FlyDistance = ClampFlyDistance(
        static_cast<float>(kFitMargin * radius / std::sin(std::min(halfV, halfH))), ws.View.ViewDepth);
    RecomputeFlyEye(s);
    ws.View.CurrentEye = s.FlyEye;
}

void StandAtTheFront(Workspace& ws) {
    const BayBox bay = CurrentBay(ws);
    ViewPoint& s = ws.Match.Current().View;
    const ViewPoint fresh = DefaultViewPoint();
    const float middle = 0.5f * (bay.MinX + bay.MaxX);
    s.WalkMode = 1;
    s.WalkX = middle;
    s.WalkZ = 300; // scene z: in front of the front edge
    s.WalkHeading = 0;
    s.WalkTilt = 0;
    s.EyeHeight = fresh.EyeHeight;
    s.FlyAzimuth = 90;
    s.FlyElevation = fresh.FlyElevation;
    s.FlyDistance = fresh.FlyDistance;
    s.FlyTarget = {middle, 0, -0.5f * (bay.MinZ + bay.MaxZ)};
    RecomputeFlyEye(s);
    ws.View.CurrentEye = {s.WalkX, s.EyeHeight, s.WalkZ};
}

void WheelZoomPlan(Workspace& ws, bool in, const Vec3* underPointer) {
    ViewPoint& s = ws.Match.Current().View;
    const float before = s.PlanHeight;
    s.PlanHeight = std::clamp(before * (in ? kWheelIn : kWheelOut), kMinPlanHeight, kMaxPlanHeight);
    if (!underPointer) return;
    // Scaling about the point keeps it where it was on the screen.
    const float ratio = s.PlanHeight / before;
    s.PlanCentreX = std::clamp(underPointer->X + (s.PlanCentreX - underPointer->X) * ratio, -kPlanCentreLimit,
                               kPlanCentreLimit);
    s.PlanCentreY = std::clamp(underPointer->Y + (s.PlanCentreY - underPointer->Y) * ratio, -kPlanCentreLimit,
                               kPlanCentreLimit);
}

void WheelZoomRealView(Workspace& ws, bool in, const Vec3* underPointer) {
    ViewPoint& s = ws.Match.Current().View;
    const float factor = in ? kWheelIn : kWheelOut;
    if (s.WalkMode) {
        // The walker steps toward or away from the point, keeping the eye height.
        if (!underPointer) return;
        s.WalkX = underPointer->X + (s.WalkX - underPointer->X) * factor;
        s.WalkZ = underPointer->Z + (s.WalkZ - underPointer->Z) * factor;
        ws.View.CurrentEye = {s.WalkX, s.EyeHeight, s.WalkZ};
        return;
    }
    const float before = s.FlyDistance;
    s.FlyDistance = ClampFlyDistance(before * factor, ws.View.ViewDepth);
    if (underPointer) {
        const float ratio = s.FlyDistance / before;
        for (int i = 0; i < 3; ++i) {
            const float p = i == 0 ? underPointer->X : i == 1 ? underPointer->Y : underPointer->Z;
            s.FlyTarget[i] = p + (s.FlyTarget[i] - p) * ratio;
        }
    }
    RecomputeFlyEye(s);
    ws.View.CurrentEye = s.FlyEye;
}

void SetRulers(Workspace& ws, bool zeroDown, bool cursorDown) {
    ViewPoint& s = ws.Match.Current().View;
    s.RulerOn = zeroDown || cursorDown;
    s.RulerFromCursor = cursorDown;
}

RulerButtons RulerButtonsFor(const ViewPoint& vp) {
    if (!vp.RulerOn) return {};
    return {!vp.RulerFromCursor, vp.RulerFromCursor != 0};
}

void ButtonPressed(HoldState& hold) {
    hold.PressPending = true;
}

void HoldTimerFired(HoldState& hold) {
    hold.PressPending = false;
    hold.TimerFired = true;
}

void ButtonReleased(Workspace& ws, HoldState& hold) {
    ws.View.CursorTracking = hold.TimerFired ? !hold.PressPending : true;
    // The release that ends a double click moved nothing: the selection has just pushed the
    // prop's place, and the cursor then lies on the ground far behind the clicked target.
    if (!hold.TimerFired) return;
    // Where the prop stands now, once per place: a click that dragged nothing adds no undo step,
    // and the cursor may lie elsewhere.
    const Prop* p = Selected(ws);
    if (!p) return;
    const MoveEntry& top = ws.Match.MoveHistory[0];
    if (!top.Valid || top.X != p->X || top.Z != p->Z) PushMove(ws.Match, p->X, p->Z);
}

void ApplyPick(Workspace& ws, int picked) {
    Stage& st = ws.Match.Current();
    const bool before = st.View.SelectionActive != 0;
    st.View.SelectionActive = 0;
    for (int slot = 0; slot < st.PropScanEnd(); ++slot) {
        Prop& p = st.Props[slot];
        p.Selected = 0;
        ws.Panel.SliderEnabled = false;
        if (picked >= 0 && p.InUse && picked == p.Number) {
            p.Selected = 1;
            st.View.SelectionActive = 1;
            st.SelectedProp = slot;
        }
    }
    if (st.View.SelectionActive)
        ShowSelection(ws);
    else if (before)
        Deselect(ws);
}

int PlanPickedName(const std::uint32_t* buffer, int bufferWords, int hitCount) {
    long at = 0;
    for (int h = 0; h < hitCount; ++h) {
        if (at + 3 > bufferWords) break;
        const long names = buffer[at];
        const long last = at + 2 + names; // the innermost name of the record
        if (last >= bufferWords) break;
        const auto name = static_cast<std::int32_t>(buffer[last]);
        if (names > 0 && name > 0) return name; // prop numbers start at 1
        at = last + 1;
    }
    return -1;
}

bool ViewKey(Workspace& ws, Prompter& prompter, Key key, bool ctrl, bool planView) {
    const bool arrow = key == Key::Left || key == Key::Right;
    if (!planView || !arrow) return HandleKey(ws, prompter, key, ctrl, KeyFocus::Main);
    Prop* p = Selected(ws);
    if (!p) return false;
    const bool left = key == Key::Left;
    // With snap on a press goes to the next multiple of 15 that way.
    const float turn = ws.Settings.Snap ? SnapTurn(p->R, left) : left ? 3.0f : -3.0f;
    if (SelectionCount(ws) > 1) {
        RotateSelection(ws, turn);
        return false;
    }
    p->R += turn;
    if (ws.Settings.Snap) {
        p->R = SnapDegrees(p->R);
    } else {
        if (p->R >= 360) p->R = 0;
        if (p->R < 0) p->R = 360;
    }
    ws.Panel.RotText = FormatNumber(p->R, "##0");
    ws.Match.Changed = 1;
    return false;
}

} // namespace mervanto
