// The sums behind the "Assign Range" picture, kept apart from the dialog so they are tested without
// a display.
#include "persist/RangeAssignment.h"

#include "model/Model.h"
#include "persist/RangeLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mervanto {
namespace {

// Turns a range and a stage's props into pixel positions for a picture, and applies the chosen
// range and offsets to the stage. LayoutAssignPicture drives the drawing side: FrameFor picks the
// scale, ToPixel maps the corners and the props moved by MoveProps, and GiftWrapHull outlines the
// props. A scale of 0 marks a range that cannot be drawn. ApplyRangeAssignment is the part that
// changes the stage and the library.
constexpr int kGuideBefore = 10;
constexpr int kGuideAfter = 250;
// Far offsets put props way off the area; keep their pixels well inside int.
constexpr double kPixelLimit = 1e6;

int PixelOffset(double cm, double scale) {
    // Clamped while still a double, because converting a value outside int's range is undefined.
    return static_cast<int>(std::clamp(std::trunc(cm / scale), -kPixelLimit, kPixelLimit));
}

} // namespace

void ApplyRangeAssignment(Stage& stage, RangeLibrary& ranges, const RangeAssignment& a) {
    for (Prop& p : stage.Props) {
        if (!p.InUse) continue;
        p.X += a.MoveX;
        p.Z += a.MoveZ;
    }
    // ChosenRange is used as an index unchecked, so the caller must pass a valid main-table slot.
    stage.RangeName = ranges.Main[a.ChosenRange].Name;
    stage.RangeIndex = a.ChosenRange;
    ranges.LinesStale = true;
}

AssignFrame FrameFor(const Range& r) {
    AssignFrame f;
    // The front-left corner is the origin, so a back wall reaching further left gives a negative
    // MinX. With BackLeftX -200, widths 1000 and 1400 and a depth of 2400, the extent is 1400 by
    // 2400 and the scale 2400 / 240 = 10 cm a pixel.
    f.MinX = std::min(r.BackLeftX, 0.0f);
    f.MaxX = std::max(r.FrontWidth, r.BackLeftX + r.BackWidth);
    f.MaxY = std::max(r.BackLeftY, r.BackRightY);
    f.Scale = std::max(f.MaxX - f.MinX, f.MaxY) / kAssignSpan;
    // Written as a negated test so that NaN also ends up as 0.
    if (!(f.Scale > 0) || !std::isfinite(f.Scale)) f.Scale = 0;
    return f;
}

Pixel ToPixel(const AssignFrame& frame, PlanPoint p, int left, int bottom) {
    if (frame.Scale <= 0) return {left + kAssignMargin, bottom - kAssignMargin};
    // With MinX -200, scale 10, left 0 and bottom 252, the plan origin lands at (26, 246), and a
    // point 2400 cm downrange of it at (26, 6).
    return {left + kAssignMargin + PixelOffset(double(p.X) - frame.MinX, frame.Scale),
            bottom - kAssignMargin - PixelOffset(p.Z, frame.Scale)};
}

// Uses dy / (|dx| + |dy|) per quadrant instead of a trigonometric call. It is exact at multiples
// of 45, (-1, -1) giving 225, but (2, 1) gives 30, so use it for ordering only.
float PseudoAngle(float dx, float dy) {
    const float sum = std::abs(dx) + std::abs(dy);
    float t = sum == 0 ? 0 : dy / sum;
    if (dx < 0)
        t = 2 - t;
    else if (dy < 0)
        t = 4 + t;
    return t * 90;
}

MovedProps MoveProps(const Stage& stage, float moveX, float moveZ) {
    MovedProps m;
    for (const Prop& p : stage.Props) {
        if (!p.InUse) continue;
        // The first prop in use seeds both minima; starting from 0 would be wrong for props that
        // all lie beyond it.
        if (m.Positions.Count == 0 || p.X < m.MinX) m.MinX = p.X;
        if (m.Positions.Count == 0 || p.Z < m.MinZ) m.MinZ = p.Z;
        m.Positions.Points[m.Positions.Count++] = {p.X + moveX, p.Z + moveZ};
    }
    return m;
}

PixelTable GiftWrapHull(const PixelTable& in) {
    PixelTable hull;
    if (in.Count < 1) return hull;
    const auto& pts = in.Points;
    int start = 0;
    // Lowest on the screen, then leftmost, so no other point lies below the start and the search
    // can begin at angle 0.
    for (int i = 1; i < in.Count; ++i)
        if (pts[i].Y > pts[start].Y || (pts[i].Y == pts[start].Y && pts[i].X < pts[start].X)) start = i;
    int current = start;
    float previous = 0;
    while (hull.Count < in.Count) {
        hull.Points[hull.Count++] = pts[current];
        int best = -1;
        float bestAngle = 0;
        long bestReach = 0;
        for (int i = 0; i < in.Count; ++i) {
            // Screen rows grow downwards; turn them round so the angles rise counter-clockwise.
            const long dx = long(pts[i].X) - pts[current].X;
            const long dy = long(pts[current].Y) - pts[i].Y;
            if (dx == 0 && dy == 0) continue;
            const float angle = PseudoAngle(float(dx), float(dy));
            // Edge directions only rise on the way round, so a smaller angle would turn back.
            if (angle < previous) continue;
            const long reach = std::labs(dx) + std::labs(dy);
            // Of points in one direction the farthest, so a corner beyond an edge point is kept.
            if (best < 0 || angle < bestAngle || (angle == bestAngle && reach > bestReach)) {
                best = i;
                bestAngle = angle;
                bestReach = reach;
            }
        }
        // Compared by value, so a duplicate of the start point also closes the hull.
        if (best < 0 || pts[best] == pts[start]) break;
        previous = bestAngle;
        current = best;
    }
    return hull;
}

AssignPicture LayoutAssignPicture(const Range& range, const Stage& stage, float moveX, float moveZ, int left,
                                  int bottom) {
    AssignPicture pic;
    const AssignFrame f = FrameFor(range);
    if (f.Scale <= 0) return pic;
    pic.Drawn = true;
    const auto at = [&](PlanPoint p) { return ToPixel(f, p, left, bottom); };
    pic.Outline = {at({0, 0}), at({range.BackLeftX, range.BackLeftY}),
                   at({range.BackLeftX + range.BackWidth, range.BackRightY}), at({range.FrontWidth, 0})};

    const MovedProps moved = MoveProps(stage, moveX, moveZ);
    const PlanPoints& pos = moved.Positions;
    if (pos.Count == 0) return pic;
    bool distinct = false;
    // Comparing with the first point is enough: if none differs from it, all are equal.
    for (int i = 1; i < pos.Count && !distinct; ++i) distinct = !(pos.Points[i] == pos.Points[0]);
    if (distinct) {
        PixelTable screen;
        for (int i = 0; i < pos.Count; ++i) screen.Points[screen.Count++] = at(pos.Points[i]);
        pic.Hull = GiftWrapHull(screen);
    }

    pic.Guides = true;
    const int originX = left + kAssignMargin;
    const int originY = bottom - kAssignMargin;
    // MoveProps gives the minima before the move, so the offsets are added here.
    const Pixel corner = at({moved.MinX + moveX, moved.MinZ + moveZ});
    pic.AcrossFrom = {originX - kGuideBefore, corner.Y};
    pic.AcrossTo = {originX + kGuideAfter, corner.Y};
    pic.UpFrom = {corner.X, originY + kGuideBefore};
    pic.UpTo = {corner.X, originY - kGuideAfter};
    return pic;
}

float OffsetStep(bool imperial) {
    return imperial ? 91.44f : 100.0f;
}

int RangeSlotNamed(const RangeLibrary& ranges, const std::string& name) {
    // There is no early exit, so the last match wins; a result of 0 may also mean that no name
    // matched.
    int slot = 0;
    for (int k = 0; k < std::min(ranges.RangeCount, kRangeSlots); ++k)
        if (ranges.Main[k].Name == name) slot = k;
    return slot;
}

int StepRange(const RangeLibrary& ranges, int chosen, int delta) {
    // An empty library counts as one slot, since a last slot of -1 would give std::clamp bounds in
    // the wrong order.
    const int last = std::clamp(ranges.RangeCount, 1, kRangeSlots) - 1;
    return std::clamp(chosen + delta, 0, last);
}

} // namespace mervanto
