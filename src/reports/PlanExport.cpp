// The plan export: the recorded plan drawing drawn with cairo at the chosen scale, its targets
// outlined and numbered, its labels kept apart, the frame and title block round it, and the File
// menu command that chooses a sheet that shows the whole stage and writes it.
#include "reports/PlanExport.h"

#include "app/Prompter.h"
#include "app/ViewScene.h"
#include "persist/AtomicFile.h"
#include "render/SceneRenderer.h"
#include "reports/MatchDate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>

namespace mervanto {

namespace {

// Turns the current stage into one drawn sheet. RecordPlan replays the plan view into a recording,
// and PlanOfDrawing measures it and fits a rectangle to each scored target that drew something.
// SheetForPlan tests scales and page turns against the area LayOutSheet leaves above the title
// band; PlacePlan then maps plan units to page millimetres for DrawPlan, which paints primitives,
// outlines, front edge and labels in that order. ExportPlan runs the dialogs round these steps and
// hands WritePlan to the safe file writer. Plan y runs up and page y runs down, so signs change
// between the two.
constexpr double kMargin = 10;                 // mm round the frame
constexpr double kTitleHeight = 30;            // the title band
constexpr double kTitleWidth = 180;            // the title block, narrower on a narrow sheet
constexpr double kArrowRoom = 40;              // left of it: the downrange arrow
constexpr double kScaleColumn = 70;            // the title block's right part: the scale
constexpr double kPlanLineMm = 0.25;           // every plan line, as the view's one-pixel lines
constexpr double kTagMm = 2.5;                 // one em of the height tags
constexpr double kNumberMm = 3;                // one em of the target numbers, bold
constexpr double kOutlinePad = 0.8;            // mm between a target and its outline
constexpr double kLabelGap = 0.4;              // mm kept free between labels
constexpr double kPointMm = 0.5;               // a GL point
constexpr double kDotOn = 0.35, kDotOff = 0.7; // the dotted range lines
constexpr double kScaleBarMaxMm = 50;          // the longest scale bar
// A plan unit is a centimetre: ScaleBarOf counts 100 of them to the metre.
constexpr double kFootUnits = 30.48;           // plan units per foot
constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double X = 0, Y = 0;
};

// Twice the signed area, positive when the points run counter-clockwise (plan axes, y up).
double TwiceArea(const std::vector<Vec>& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec& u = p[i];
        // The modulo joins the last corner to the first. For (0,0), (2,0), (2,1) the terms are 0,
        // 2 and 0, so the result is 2 for a triangle of area 1.
        const Vec& v = p[(i + 1) % p.size()];
        a += u.X * v.Y - v.X * u.Y;
    }
    return a;
}

// The faces of one filled primitive, each as its corner indices, the way GL splits it.
std::vector<std::vector<std::size_t>> Faces(Prim kind, std::size_t n) {
    std::vector<std::vector<std::size_t>> faces;
    switch (kind) {
    case Prim::Triangles:
        // Corners left over after the last full triple make no face, as in GL.
        for (std::size_t i = 0; i + 3 <= n; i += 3) faces.push_back({i, i + 1, i + 2});
        break;
    case Prim::TriangleStrip:
        // Every other triangle is turned so that the whole strip keeps one winding.
        for (std::size_t i = 0; i + 3 <= n; ++i)
            faces.push_back(i % 2 == 0 ? std::vector<std::size_t>{i, i + 1, i + 2}
                                       : std::vector<std::size_t>{i + 1, i, i + 2});
        break;
    case Prim::TriangleFan:
        // Each face shares corner 0: four corners give {0, 1, 2} and {0, 2, 3}.
        for (std::size_t i = 1; i + 2 <= n; ++i) faces.push_back({0, i, i + 1});
        break;
    case Prim::Quads:
        for (std::size_t i = 0; i + 4 <= n; i += 4) faces.push_back({i, i + 1, i + 2, i + 3});
        break;
    case Prim::Polygon:
        if (n >= 3) {
            faces.emplace_back();
            for (std::size_t i = 0; i < n; ++i) faces.back().push_back(i);
        }
        break;
    // Points and lines have no faces; DrawPrimitive draws them before it asks for any.
    default:
        break;
    }
    return faces;
}

void SetColour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.R, c.G, c.B);
}

void PathThrough(cairo_t* cr, const std::vector<PagePoint>& pts, bool closed) {
    // Starting a new path keeps a leftover path or current point from being joined to this one.
    cairo_new_path(cr);
    for (std::size_t i = 0; i < pts.size(); ++i)
        i == 0 ? cairo_move_to(cr, pts[i].X, pts[i].Y) : cairo_line_to(cr, pts[i].X, pts[i].Y);
    if (closed) cairo_close_path(cr);
}

void Stroke(cairo_t* cr, const std::vector<PagePoint>& pts, bool closed, const Rgb& colour, bool dotted) {
    PathThrough(cr, pts, closed);
    SetColour(cr, colour);
    cairo_set_line_width(cr, kPlanLineMm);
    if (dotted) {
        const double dashes[] = {kDotOn, kDotOff};
        cairo_set_dash(cr, dashes, 2, 0);
    } else {
        // The dash pattern stays set in the cairo context, so a solid line has to clear what an
        // earlier dotted one left.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_stroke(cr);
}

// What one primitive draws. The plan view looks down without mirroring, so culling is judged on
// the plan's own winding.
void DrawPrimitive(cairo_t* cr, const PlanPlacement& at, const RecordedPrimitive& prim) {
    const auto& vs = prim.Vertices;
    // The cases below read vs[0], so a primitive without vertices has to stop here.
    if (vs.empty()) return;
    std::vector<PagePoint> pts;
    pts.reserve(vs.size());
    for (const RecordedVertex& v : vs) pts.push_back(at.ToPage(v.X, v.Y));
    switch (prim.Kind) {
    case Prim::Points:
        for (std::size_t i = 0; i < pts.size(); ++i) {
            cairo_rectangle(cr, pts[i].X - kPointMm / 2, pts[i].Y - kPointMm / 2, kPointMm, kPointMm);
            SetColour(cr, vs[i].Colour);
            cairo_fill(cr);
        }
        return;
    case Prim::Lines:
        // Each pair of vertices is a line of its own in its first vertex's colour; an odd vertex
        // at the end is dropped.
        for (std::size_t i = 0; i + 2 <= pts.size(); i += 2)
            Stroke(cr, {pts[i], pts[i + 1]}, false, vs[i].Colour, prim.Stippled);
        return;
    case Prim::LineStrip:
    case Prim::LineLoop:
        // The whole strip or loop is stroked as one path so its corners join, which leaves room
        // for one colour, the first vertex's.
        if (pts.size() >= 2) Stroke(cr, pts, prim.Kind == Prim::LineLoop, vs[0].Colour, prim.Stippled);
        return;
    default:
        break;
    }
    for (const auto& face : Faces(prim.Kind, pts.size())) {
        // Both sets of corners are kept: the plan's to judge the winding, which the page's
        // downward y would reverse, and the page's to draw.
        std::vector<Vec> plan;
        std::vector<PagePoint> corners;
        for (const std::size_t i : face) {
            plan.push_back({vs[i].X, vs[i].Y});
            corners.push_back(pts[i]);
        }
        const double area = TwiceArea(plan);
        // As GL decides: front when the screen winding matches the front-face setting.
        const bool front = prim.Front == Winding::CCW ? area > 0 : area < 0;
        // A face seen edge-on has area 0 and counts as front under neither winding, so with
        // culling on it is dropped.
        if (prim.Culling && !front) continue;
        const Rgb& colour = vs[face.front()].Colour;
        // In line mode a face without area is still stroked, so an upright surface seen from above
        // shows as a line. Filling one would paint nothing, hence the area test on the other
        // branch.
        if (prim.Mode == PolyMode::Line) {
            Stroke(cr, corners, true, colour, prim.Stippled);
        } else if (area != 0) {
            PathThrough(cr, corners, true);
            SetColour(cr, colour);
            cairo_fill(cr);
        }
    }
}

// The corners of a target's outline, kOutlinePad mm outside what it draws.
std::vector<PagePoint> OutlineOf(const PlanTarget& t, const PlanPlacement& at) {
    // The pad is turned into plan units so that it comes out the same on paper at any scale. At
    // 1:100 a unit is 0.1 mm, so 0.8 mm becomes 8 units.
    const double pad = kOutlinePad / at.MmPerUnit;
    const double hl = t.HalfLength + pad, hw = t.HalfWidth + pad;
    // The second axis is the first turned a quarter turn. The sign pairs below then walk round the
    // rectangle, so the corners join up without crossing.
    const double ux = t.AxisX, uy = t.AxisY, vx = -uy, vy = ux;
    std::vector<PagePoint> out;
    for (const auto& [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
        out.push_back(at.ToPage(t.X + a * hl * ux + b * hw * vx, t.Y + a * hl * uy + b * hw * vy));
    return out;
}

PageRect BoxOf(const std::vector<PagePoint>& pts) {
    // The box starts inside out so that the first point sets all four sides. An empty list would
    // leave it inside out; the outlines passed in have four corners.
    PageRect r{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
               std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const PagePoint& p : pts) {
        r.X0 = std::min(r.X0, p.X), r.X1 = std::max(r.X1, p.X);
        r.Y0 = std::min(r.Y0, p.Y), r.Y1 = std::max(r.Y1, p.Y);
    }
    return r;
}

// The box a text covers with its base line starting at base: from its ascent to its descent.
PageRect TextBox(PagePoint base, double width, double size) {
    // The ascent is taken as 0.75 em and the descent as 0.22 em. PlacePlanLabels relies on the
    // same 0.75 to get from a box back to its base line, and on their sum, 0.97, for the height of
    // a target number.
    return {base.X, base.Y - 0.75 * size, base.X + width, base.Y + 0.22 * size};
}

// Convex hull, counter-clockwise (monotone chain).
std::vector<Vec> Hull(std::vector<Vec> pts) {
    // The chain needs its points from left to right, and std::unique removes only neighbours, so
    // equal points have to be brought together first.
    std::sort(pts.begin(), pts.end(),
              [](const Vec& a, const Vec& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    pts.erase(std::unique(pts.begin(), pts.end(),
                          [](const Vec& a, const Vec& b) { return a.X == b.X && a.Y == b.Y; }),
              pts.end());
    // With fewer than three distinct points there is nothing to wrap, and they are returned as
    // they are: none, one or two.
    if (pts.size() < 3) return pts;
    const auto cross = [](const Vec& o, const Vec& a, const Vec& b) {
        return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
    };
    std::vector<Vec> h(2 * pts.size());
    std::size_t k = 0;
    // The lower chain, left to right. A turn that is not strictly to the left removes the middle
    // point, so points along a straight edge go as well.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The upper chain runs back from right to left. The limit t keeps its removals from eating
    // into the finished lower chain.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped. Three points
    // in a line come out as just their two ends.
    h.resize(k - 1);
    return h;
}

// The smallest rectangle round the points, its sides along one of their hull's edges.
void FitRectangle(const std::vector<Vec>& points, PlanTarget& t) {
    // At least one point is needed; PlanOfDrawing skips targets that drew nothing. The smallest
    // rectangle round a convex shape has a side along one of its edges, so trying the hull's edges
    // is enough.
    const std::vector<Vec> hull = Hull(points);
    double best = std::numeric_limits<double>::max();
    const auto tryAxis = [&](double ux, double uy) {
        double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        double wlo = lo, whi = hi;
        for (const Vec& p : hull) {
            // u is the point's distance along the tried axis and w its distance across it, so
            // their ranges are the sides of the rectangle in that direction.
            const double u = p.X * ux + p.Y * uy, w = -p.X * uy + p.Y * ux;
            lo = std::min(lo, u), hi = std::max(hi, u), wlo = std::min(wlo, w), whi = std::max(whi, w);
        }
        // The small share of the side lengths lets the more compact of two equal areas win, and
        // gives flat shapes a size to compare.
        const double area = (hi - lo) * (whi - wlo) + 1e-9 * (hi - lo + whi - wlo);
        // A new direction has to be better by more than rounding noise, so among equals the
        // earlier one stays.
        if (area >= best - 1e-9) return;
        best = area;
        // The longer side first, so the outline reads the same whatever edge was tried.
        const double cu = (lo + hi) / 2, cw = (wlo + whi) / 2;
        // The centre was found in the turned axes and is turned back here: cu along (ux, uy) plus
        // cw along (-uy, ux).
        t.X = cu * ux - cw * uy;
        t.Y = cu * uy + cw * ux;
        if (hi - lo >= whi - wlo) {
            t.AxisX = ux, t.AxisY = uy, t.HalfLength = (hi - lo) / 2, t.HalfWidth = (whi - wlo) / 2;
        } else {
            t.AxisX = -uy, t.AxisY = ux, t.HalfLength = (whi - wlo) / 2, t.HalfWidth = (hi - lo) / 2;
        }
    };
    // A single point has no edge to follow. It gets a rectangle of no size, which OutlineOf's pad
    // still makes a visible square.
    if (hull.size() == 1) {
        t.X = hull[0].X, t.Y = hull[0].Y, t.AxisX = 1, t.AxisY = 0, t.HalfLength = t.HalfWidth = 0;
        return;
    }
    // The plan's own axes are tried first, so a tie leaves the outline square to the bay.
    tryAxis(1, 0);
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Vec& a = hull[i];
        const Vec& b = hull[(i + 1) % hull.size()];
        const double len = std::hypot(b.X - a.X, b.Y - a.Y);
        // Nearly coincident hull points give no usable direction, and dividing by their distance
        // would blow up.
        if (len > 1e-9) tryAxis((b.X - a.X) / len, (b.Y - a.Y) / len);
    }
}

// Candidate places for a label of size w x h beside rect r, nearest first.
std::vector<PageRect> Beside(const PageRect& r, double w, double h) {
    std::vector<PageRect> out;
    const double cx = (r.X0 + r.X1) / 2, cy = (r.Y0 + r.Y1) / 2;
    // The gap is the outer loop: all eight sides are tried at 0.6 mm before any at 1.8 mm, so a
    // label stays as close as it can. The first entry, directly above, is also the caller's
    // fallback.
    for (const double g : {0.6, 1.8, 3.5, 6.0, 9.0}) {
        const PageRect above{cx - w / 2, r.Y0 - g - h, cx + w / 2, r.Y0 - g};
        const PageRect below{cx - w / 2, r.Y1 + g, cx + w / 2, r.Y1 + g + h};
        const PageRect right{r.X1 + g, cy - h / 2, r.X1 + g + w, cy + h / 2};
        const PageRect left{r.X0 - g - w, cy - h / 2, r.X0 - g, cy + h / 2};
        const PageRect aboveRight{r.X1 + g / 2, r.Y0 - g - h, r.X1 + g / 2 + w, r.Y0 - g};
        const PageRect aboveLeft{r.X0 - g / 2 - w, r.Y0 - g - h, r.X0 - g / 2, r.Y0 - g};
        const PageRect belowRight{r.X1 + g / 2, r.Y1 + g, r.X1 + g / 2 + w, r.Y1 + g + h};
        const PageRect belowLeft{r.X0 - g / 2 - w, r.Y1 + g, r.X0 - g / 2, r.Y1 + g + h};
        for (const PageRect& c : {above, below, right, left, aboveRight, aboveLeft, belowRight, belowLeft})
            out.push_back(c);
    }
    return out;
}

bool Free(const PageRect& box, const std::vector<PageRect>& taken) {
    // An empty list leaves the box free. The gap given to Overlaps keeps labels from merely
    // touching as well as from covering each other.
    return std::none_of(taken.begin(), taken.end(),
                        [&](const PageRect& t) { return box.Overlaps(t, kLabelGap); });
}

PageRect Shifted(const PageRect& r, double dx, double dy) {
    return {r.X0 + dx, r.Y0 + dy, r.X1 + dx, r.Y1 + dy};
}

// The point of r nearest p.
PagePoint Nearest(const PageRect& r, PagePoint p) {
    return {std::clamp(p.X, r.X0, r.X1), std::clamp(p.Y, r.Y0, r.Y1)};
}

// The front edge's mark: its name centred under it, outside the bay.
struct FrontMark {
    PagePoint From, To;
    PagePoint Base;
    PageRect Box;
};
constexpr const char* kFrontEdgeText = "Front edge";
// PlacePlanLabels reserves this mark's box and DrawPlan draws it. Both come through here so that
// the room kept and the text shown agree. The call leaves the tag font set on cr.
FrontMark FrontMarkOf(cairo_t* cr, const StagePlan& plan, const PlanPlacement& at) {
    FrontMark m;
    m.From = at.ToPage(0, 0);
    m.To = at.ToPage(plan.FrontWidth, 0);
    UseFont(cr, kTagMm);
    const double w = TextWidth(cr, kFrontEdgeText);
    // This puts the top of the text box 0.6 mm under the edge line: the base line lies a further
    // 0.75 x 2.5 = 1.875 mm down, which TextBox subtracts again.
    m.Base = {(m.From.X + m.To.X - w) / 2, m.From.Y + 0.6 + 0.75 * kTagMm};
    m.Box = TextBox(m.Base, w, kTagMm);
    return m;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string ScaleText(int scale) {
    return "1:" + std::to_string(scale);
}

} // namespace

// Colour and dash are whatever cr holds at the time, so callers set them first; the line width
// stays changed afterwards.
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void StrokeBox(cairo_t* cr, const PageRect& r, double width) {
    cairo_rectangle(cr, r.X0, r.Y0, r.Width(), r.Height());
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

PaperSize PaperSizeOf(const PlanSheet& sheet) {
    const PaperDimensions d = DimensionsOf(sheet.Paper);
    // DimensionsOf gives upright measures, so a landscape sheet swaps them: A4 becomes 297 x 210.
    return sheet.Portrait ? PaperSize{d.WidthMm, d.HeightMm} : PaperSize{d.HeightMm, d.WidthMm};
}

PlanTitle PlanTitleOf(const Workspace& ws, std::time_t now) {
    const Stage& st = ws.Match.Current();
    PlanTitle t;
    t.Match = ws.Match.MatchName;
    // A stage without a number shows its name alone, with no leading blanks.
    t.Stage = st.StageNumber.empty() ? st.StageName : st.StageNumber + "  " + st.StageName;
    t.Range = st.RangeName;
    t.Date = IsoMatchDate(ws.Match.MatchDate);
    t.Printed = IsoDay(now);
    t.Imperial = ws.Settings.Imperial;
    return t;
}

ScaleBar ScaleBarOf(int scale, bool imperial) {
    const double unit = imperial ? kFootUnits : 100; // plan units of one foot or metre
    // One plan unit is 10 mm in reality. The lower limit of 1 keeps a zero or negative scale from
    // dividing by zero or mirroring the plan.
    const double mmPerUnit = 10.0 / std::max(scale, 1);
    ScaleBar best;
    // Lengths are tried in rising order, 1, 2, 5, 10 and so on, and each that fits replaces the
    // last, so the longest remains. At 1:100 a metre is 10 mm: 5 m makes exactly 50 mm and 10 m is
    // too long. In feet the result is 10 ft at 30.48 mm, as 20 ft would need 60.96.
    for (double decade = 0.01; decade <= 1e5; decade *= 10)
        for (const int lead : {1, 2, 5}) {
            const double length = lead * decade;
            const double mm = length * unit * mmPerUnit;
            // The slight allowance lets a bar of exactly 50 mm through although the decade carries
            // rounding errors from repeated multiplying.
            if (mm > kScaleBarMaxMm * (1 + 1e-9)) continue;
            best.Length = length * unit;
            best.LengthMm = mm;
            // The parts come out as round numbers: a 2 m bar has four of 0.5 m, a 5 m bar five of
            // 1 m and a 1 m bar five of 0.2 m.
            best.Divisions = lead == 2 ? 4 : 5;
            std::ostringstream label;
            // The classic locale keeps the decimal point and leaves out digit grouping, whatever
            // locale the program runs in.
            label.imbue(std::locale::classic());
            label << length << (imperial ? " ft" : " m");
            best.Label = label.str();
        }
    return best;
}

void RecordPlan(const Workspace& ws, RecordingGl& gl) {
    Scene scene = SceneOf(ws);
    scene.Options.Monochrome = true;
    // A private copy of the caches: the plan's range lines are built here from the range record,
    // and the views' tables stay as their last paint left them.
    auto caches = std::make_unique<SceneCaches>();
    caches->PlanFontListBase = ws.Caches.PlanFontListBase;
    caches->DetailSegments = ws.Caches.DetailSegments;
    caches->DetailNear = ws.Caches.DetailNear;
    *caches->Walls = *ws.Caches.Walls;
    caches->Soil = ws.Caches.Soil;
    // Print mode is switched on in the private copy, so the windows' own switches need no putting
    // back.
    caches->PlanPrintMode = true;
    caches->RealPrintMode = false;
    const int rangeIndex = ws.Match.Current().RangeIndex;
    // The index is checked before it reaches the range table. Without a ready stage on a valid
    // range the plan is recorded without range lines.
    if (ws.Match.StageReady && rangeIndex >= 0 && rangeIndex < kRangeSlots) {
        // A copy is handed to the builder, so the workspace's own range record cannot be changed
        // by it.
        Range range = ws.Ranges.Main[rangeIndex];
        BuildRangeLines(caches->Geometry, range, scene.Options.Imperial ? kImperialStep : kMetricStep);
    }
    const SceneRenderer renderer(ws.Catalogue);
    gl.InitNames();
    // GL can replace a name only when the stack holds one. The 0 at the bottom marks what belongs
    // to no prop, and PlacePlanLabels later tells range texts from prop tags by it.
    gl.PushName(0);
    renderer.DrawPlanObjects(gl, scene, *caches);
}

StagePlan PlanOfDrawing(RecordingGl drawing, const Workspace& ws) {
    StagePlan plan;
    plan.Drawing = std::move(drawing);
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const RecordedPrimitive& p : plan.Drawing.Primitives)
        for (const RecordedVertex& v : p.Vertices) {
            minX = std::min(minX, double(v.X)), maxX = std::max(maxX, double(v.X));
            minY = std::min(minY, double(v.Y)), maxY = std::max(maxY, double(v.Y));
        }
    // A drawing without vertices leaves the limits crossed; it becomes an empty extent at the
    // origin, not an enormous negative one. Texts do not count towards the bounds.
    if (minX > maxX) minX = maxX = minY = maxY = 0;
    plan.Bounds = {minX, minY, maxX, maxY};

    const Stage& st = ws.Match.Current();
    const int rangeIndex = st.RangeIndex;
    if (ws.Match.StageReady && rangeIndex >= 0 && rangeIndex < kRangeSlots) {
        plan.HasFront = true;
        plan.FrontWidth = ws.Ranges.Main[rangeIndex].FrontWidth;
    }
    for (int i = 0; i < st.PropScanEnd(); ++i) {
        const Prop& p = st.Props[i];
        // The order matters: the type index is checked at both ends before it is used to look up
        // whether the type is scored.
        if (!p.InUse || p.On <= 0 || p.TypeIndex < 0 ||
            p.TypeIndex >= static_cast<int>(ws.Catalogue.Types.size()) ||
            !ws.Catalogue.Types[p.TypeIndex].Scored)
            continue;
        std::vector<Vec> points;
        for (const RecordedPrimitive& prim : plan.Drawing.Primitives)
            if (prim.Name == p.Number)
                for (const RecordedVertex& v : prim.Vertices) points.push_back({v.X, v.Y});
        // A target that drew nothing has no place on the page, so it gets neither outline nor
        // number, and FitRectangle is never given an empty list.
        if (points.empty()) continue;
        PlanTarget t;
        t.Label = p.ObjectShortName + std::to_string(p.On);
        // The prop's number is kept because its recorded texts carry the same name;
        // PlacePlanLabels matches a height tag to its target through it.
        t.Name = p.Number;
        FitRectangle(points, t);
        plan.Targets.push_back(t);
    }
    return plan;
}

StagePlan PlanOfStage(const Workspace& ws) {
    RecordingGl gl;
    RecordPlan(ws, gl);
    return PlanOfDrawing(std::move(gl), ws);
}

std::vector<int> ScalesThatFit(const PlanExtent& bounds, const PageRect& area) {
    std::vector<int> out;
    for (const int s : kPlanScales)
        if (PlanFits(bounds, area, s)) out.push_back(s);
    return out;
}

bool PlanFits(const PlanExtent& bounds, const PageRect& area, int scale) {
    // A stage 2000 units wide at 1:100 takes 2000 x 0.1 = 200 mm and fits when the area is at
    // least that plus the padding on both sides. The small allowance below accepts an exact fit
    // despite rounding.
    const double k = 10.0 / std::max(scale, 1);
    return bounds.Width() * k <= area.Width() - 2 * kPlanPadding + 1e-9 &&
           bounds.Height() * k <= area.Height() - 2 * kPlanPadding + 1e-9;
}

PlanPlacement PlacePlan(const PlanExtent& bounds, const PageRect& area, int scale) {
    PlanPlacement at;
    at.MmPerUnit = 10.0 / std::max(scale, 1);
    const double k = at.MmPerUnit;
    const double roomX = area.Width() - 2 * kPlanPadding, sizeX = bounds.Width() * k;
    // A plan that fits is centred. One that is too wide starts at the left padding, so what is
    // lost is lost on the right.
    const double left = sizeX > roomX ? area.X0 + kPlanPadding : area.X0 + kPlanPadding + (roomX - sizeX) / 2;
    // Origin is where plan point (0, 0) falls on the page, not the plan's left edge. With the left
    // edge at 30 mm, MinX at -50 and 0.1 mm a unit, it is 35.
    at.Origin.X = left - bounds.MinX * k;
    // The front (the shooter's side) is at the bottom of the page.
    const double roomY = area.Height() - 2 * kPlanPadding, sizeY = bounds.Height() * k;
    // The same rule upwards: a plan that is too long keeps its front edge in view and loses its
    // far end.
    const double front =
        sizeY > roomY ? area.Y1 - kPlanPadding : area.Y1 - kPlanPadding - (roomY - sizeY) / 2;
    // The sign is opposite to X because page y runs down: a point at plan y MinY has to land on
    // the front line, below the origin when MinY is negative.
    at.Origin.Y = front + bounds.MinY * k;
    return at;
}

std::vector<PlanLabel> PlacePlanLabels(cairo_t* cr, const StagePlan& plan, const PlanPlacement& at) {
    std::vector<PlanLabel> labels;
    std::vector<PageRect> taken;
    std::vector<PagePoint> centres; // of the targets, by their place in plan.Targets
    for (const PlanTarget& t : plan.Targets) {
        // Outlines go in first and in target order, because the number loop below reads taken[i]
        // as the outline of target i. Anything else has to be added after them.
        taken.push_back(BoxOf(OutlineOf(t, at)));
        centres.push_back(at.ToPage(t.X, t.Y));
    }
    if (plan.HasFront) taken.push_back(FrontMarkOf(cr, plan, at).Box);

    cairo_save(cr);
    // The texts are measured in the size and weight DrawPlan shows them in; a different font here
    // would make the boxes wrong.
    UseFont(cr, kNumberMm, true);
    for (std::size_t i = 0; i < plan.Targets.size(); ++i) {
        PlanLabel l;
        l.Text = plan.Targets[i].Label;
        l.Size = kNumberMm;
        l.TargetNumber = true;
        l.Anchor = centres[i];
        const double w = TextWidth(cr, l.Text), h = 0.97 * kNumberMm;
        const std::vector<PageRect> places = Beside(taken[i], w, h);
        const auto free =
            std::find_if(places.begin(), places.end(), [&](const PageRect& r) { return Free(r, taken); });
        // A number is never left out: with no free place it goes directly above its target, even
        // over something else.
        l.Box = free != places.end() ? *free : places.front();
        l.Base = {l.Box.X0, l.Box.Y0 + 0.75 * kNumberMm};
        // Each box placed becomes an obstacle for the labels after it, so the order of the three
        // loops is also their rank: target numbers, range texts, then prop tags.
        taken.push_back(l.Box);
        labels.push_back(l);
    }
    UseFont(cr, kTagMm);
    // Texts of the range (ruler numbers) stay where they measure; the props' tags make room.
    for (const RecordedText& text : plan.Drawing.Texts) {
        // Prop tags wait for the next loop, so that they give way to these fixed texts and not the
        // other way round.
        if (text.Name > 0) continue;
        PlanLabel l;
        l.Text = PageUtf8(text.Text);
        l.Size = kTagMm;
        l.Base = l.Anchor = at.ToPage(text.Origin.X, text.Origin.Y);
        l.Box = TextBox(l.Base, TextWidth(cr, l.Text), kTagMm);
        taken.push_back(l.Box);
        labels.push_back(l);
    }
    for (const RecordedText& text : plan.Drawing.Texts) {
        if (text.Name <= 0) continue;
        PlanLabel l;
        l.Text = PageUtf8(text.Text);
        l.Size = kTagMm;
        l.Base = at.ToPage(text.Origin.X, text.Origin.Y);
        l.Anchor = l.Base;
        // A target's tag points to the middle of the target; another prop's tag points to the
        // place where it was recorded.
        for (std::size_t i = 0; i < plan.Targets.size(); ++i)
            if (plan.Targets[i].Name == text.Name) l.Anchor = centres[i];
        const PageRect wanted = TextBox(l.Base, TextWidth(cr, l.Text), kTagMm);
        l.Box = wanted;
        // The nearest free place: rings round the wanted one, a millimetre apart.
        bool placed = Free(wanted, taken);
        // Up to 15 rings of 16 directions are tried, so a tag moves at most 15 mm. If none is free
        // it stays at the wanted place and overlaps.
        for (int ring = 1; ring <= 15 && !placed; ++ring) {
            const double r = ring;
            for (int k = 0; k < 16 && !placed; ++k) {
                // Up and down first: tags sit in rows across the bay.
                static constexpr double kAngles[] = {90,   270,   0,     180,   45,   135,   225,   315,
                                                     67.5, 112.5, 247.5, 292.5, 22.5, 157.5, 202.5, 337.5};
                const double a = kAngles[k] * kPi / 180;
                // The sine is negated because page y runs down, which makes 90 degrees mean
                // straight up.
                const PageRect c = Shifted(wanted, r * std::cos(a), -r * std::sin(a));
                if (Free(c, taken)) {
                    l.Box = c;
                    placed = true;
                }
            }
        }
        // Comparing exactly is sound here: an unmoved box is a plain copy of the wanted one.
        l.Moved = l.Box.X0 != wanted.X0 || l.Box.Y0 != wanted.Y0;
        l.Base = {l.Box.X0, l.Box.Y0 + 0.75 * kTagMm};
        taken.push_back(l.Box);
        labels.push_back(l);
    }
    cairo_restore(cr);
    return labels;
}

void DrawPlan(cairo_t* cr, const StagePlan& plan, const PlanPlacement& at) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Primitives are painted in recorded order, so a later fill covers earlier lines as it does on
    // screen.
    for (const RecordedPrimitive& p : plan.Drawing.Primitives) DrawPrimitive(cr, at, p);
    // A dotted primitive may have been last, and its dash would carry over to the outlines and the
    // front edge.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const PlanTarget& t : plan.Targets) {
        PathThrough(cr, OutlineOf(t, at), true);
        cairo_set_line_width(cr, 0.2);
        cairo_stroke(cr);
    }
    if (plan.HasFront) {
        const FrontMark m = FrontMarkOf(cr, plan, at);
        StrokeLine(cr, m.From.X, m.From.Y, m.To.X, m.To.Y, 0.6);
        UseFont(cr, kTagMm);
        ShowText(cr, m.Base.X, m.Base.Y, kFrontEdgeText);
    }
    // Labels come last because their white grounds have to cover the lines already drawn.
    for (const PlanLabel& l : PlacePlanLabels(cr, plan, at)) {
        if (l.Moved && !l.TargetNumber) {
            const PagePoint from = Nearest(l.Box, l.Anchor);
            // The leader runs from the nearest point of the label to its anchor. Within 2.5 mm the
            // tag is plainly beside its place, and inside the box the distance is 0, so no line is
            // drawn.
            if (std::hypot(from.X - l.Anchor.X, from.Y - l.Anchor.Y) > 2.5) {
                cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
                StrokeLine(cr, from.X, from.Y, l.Anchor.X, l.Anchor.Y, 0.15);
            }
        }
        // Labels are set on a white ground so no line runs through them.
        cairo_rectangle(cr, l.Box.X0 - 0.2, l.Box.Y0 - 0.1, l.Box.Width() + 0.4, l.Box.Height() + 0.2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // The ground left white as the colour and a leader may have set grey before it, so black
        // is restored for the text and for the next label.
        cairo_set_source_rgb(cr, 0, 0, 0);
        UseFont(cr, l.Size, l.TargetNumber);
        ShowText(cr, l.Base.X, l.Base.Y, l.Text);
    }
    cairo_restore(cr);
}

void DrawDownrangeArrow(cairo_t* cr, double x, double y, double length) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The shaft stops 1 mm inside the head. For a length of 20 it ends 16 mm up, while the head
    // reaches from 15 to 20.
    StrokeLine(cr, x, y, x, y - length + 4, 0.35);
    cairo_move_to(cr, x - 1.6, y - length + 5);
    cairo_line_to(cr, x + 1.6, y - length + 5);
    cairo_line_to(cr, x, y - length);
    cairo_close_path(cr);
    cairo_fill(cr);
    UseFont(cr, 3);
    ShowText(cr, x + 3, y - length / 2 + 1, "Downrange");
    cairo_restore(cr);
}

void DrawScaleBar(cairo_t* cr, const ScaleBar& bar, double x, double y) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const double part = bar.LengthMm / bar.Divisions, h = 2;
    for (int i = 0; i < bar.Divisions; ++i) {
        cairo_rectangle(cr, x + i * part, y - h, part, h);
        // Filling with preserve keeps the rectangle as the path, so the stroke below can outline
        // filled and empty parts alike.
        if (i % 2 == 0) cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.2);
        cairo_stroke(cr);
    }
    const double size = 2.5;
    UseFont(cr, size);
    ShowText(cr, x - TextWidth(cr, "0") / 2, y - h - 1.2, "0");
    ShowText(cr, x + bar.LengthMm - TextWidth(cr, bar.Label) / 2, y - h - 1.2, bar.Label);
    cairo_restore(cr);
}

PlanLayout LayOutSheet(const PlanSheet& sheet) {
    const PaperSize paper = PaperSizeOf(sheet);
    PlanLayout l;
    l.Frame = {kMargin, kMargin, paper.Width - kMargin, paper.Height - kMargin};
    // The arrow keeps its 40 mm and the title block gives way. A4 upright has a frame 190 mm wide,
    // leaving 150 for the block; lying, the frame is 277 and the block has its full 180.
    const double titleWidth = std::min(kTitleWidth, l.Frame.Width() - kArrowRoom);
    l.Title = {l.Frame.X1 - titleWidth, l.Frame.Y1 - kTitleHeight, l.Frame.X1, l.Frame.Y1};
    // The plan gets the full frame width above the title band: 190 x 247 mm on upright A4, 277 x
    // 160 on the same sheet lying.
    l.Area = {l.Frame.X0, l.Frame.Y0, l.Frame.X1, l.Title.Y0};
    return l;
}

PlanChoice SheetForPlan(const PlanExtent& bounds, int scale, PaperKind paper, PlanTurn turn) {
    std::vector<bool> turns; // portrait or not, in the order tried
    if (turn == PlanTurn::Portrait) {
        turns = {true};
    } else if (turn == PlanTurn::Landscape) {
        turns = {false};
    } else {
        // A plan longer than it is wide goes on an upright sheet when both would show it.
        const bool tall = bounds.Height() >= bounds.Width();
        turns = {tall, !tall};
    }
    // The answer is the page turn that fits, wrapped in an optional. Test it for having a value,
    // as the loop below does: a fit in landscape holds false and is still a fit.
    const auto fitsAt = [&](int s) -> std::optional<bool> {
        for (const bool portrait : turns)
            if (PlanFits(bounds, LayOutSheet({s, paper, portrait}).Area, s)) return portrait;
        return std::nullopt;
    };
    PlanChoice c;
    for (const int s : kPlanScales)
        if (fitsAt(s)) c.Fitting.push_back(s);
    // A scale asked for is kept even when it does not fit. With none asked for, the first fitting
    // one is taken, or the last in the list when nothing fits.
    const int wanted = scale > 0           ? scale
                       : c.Fitting.empty() ? kPlanScales[std::size(kPlanScales) - 1]
                                           : c.Fitting[0];
    const std::optional<bool> portrait = fitsAt(wanted);
    // When no turn fits, the first one tried is still given, so the sheet can be drawn with the
    // plan cut off if the user accepts that.
    c.Sheet = {wanted, paper, portrait.value_or(turns.front())};
    c.Fits = portrait.has_value();
    return c;
}

std::string PlanCutText(const PlanChoice& choice, int askedScale, PlanTurn turn) {
    const std::string paper = PaperName(choice.Sheet.Paper);
    const std::string sheet = turn == PlanTurn::Fit        ? paper
                              : turn == PlanTurn::Portrait ? paper + " portrait"
                                                           : paper + " landscape";
    // The text is built in two parts: what does not fit, then what would. Asked for 1:50 on
    // upright A4 it begins "At 1:50 the whole stage does not fit on A4 portrait."
    std::string text = askedScale > 0 ? "At " + ScaleText(askedScale) + " the whole stage does not fit on " +
                                            sheet + (turn == PlanTurn::Fit ? " either way round." : ".")
                                      : "The whole stage does not fit on " + sheet + " at any scale up to " +
                                            ScaleText(kPlanScales[std::size(kPlanScales) - 1]) + ".";
    // With no fitting scale the advice is a larger paper. The sentence ends differently in the two
    // cases because one has just been continued with "No scale up to".
    if (choice.Fitting.empty()) {
        if (askedScale > 0)
            text += " No scale up to " + ScaleText(kPlanScales[std::size(kPlanScales) - 1]) + " shows it";
        text += askedScale > 0 ? "; choose a larger paper." : " Choose a larger paper.";
        return text;
    }
    text += " Scales that show the whole stage: ";
    for (std::size_t i = 0; i < choice.Fitting.size(); ++i)
        text += (i ? ", " : "") + ScaleText(choice.Fitting[i]);
    return text + ".";
}

void DrawPlanSheet(cairo_t* cr, const StagePlan& plan, const PlanSheet& sheet, const PlanTitle& title) {
    const PlanLayout l = LayOutSheet(sheet);
    cairo_save(cr);
    cairo_rectangle(cr, l.Area.X0, l.Area.Y0, l.Area.Width(), l.Area.Height());
    // The clip cuts off a plan too large for its area before it can run into the title band. The
    // restore below lifts it again, or the frame and title block would be clipped away too.
    cairo_clip(cr);
    DrawPlan(cr, plan, PlacePlan(plan.Bounds, l.Area, sheet.Scale));
    cairo_restore(cr);

    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    StrokeBox(cr, l.Frame, 0.5);
    StrokeLine(cr, l.Frame.X0, l.Area.Y1, l.Frame.X1, l.Area.Y1, 0.35);
    DrawDownrangeArrow(cr, l.Frame.X0 + 8, l.Frame.Y1 - 5, 20);

    // The title block: four rows of texts, the scale to their right.
    const PageRect& t = l.Title;
    const double split = t.X1 - kScaleColumn;
    StrokeBox(cr, t, 0.35);
    StrokeLine(cr, split, t.Y0, split, t.Y1, 0.35);
    // The rows refer to the title's own strings without copying them, which holds as long as they
    // are used within this call.
    const struct {
        const char* Caption;
        const std::string& Value;
    } rows[] = {{"Match", title.Match}, {"Stage", title.Stage}, {"Range", title.Range}, {"Date", title.Date}};
    const double row = t.Height() / 4, valueX = t.X0 + 16;
    for (int i = 0; i < 4; ++i) {
        const double top = t.Y0 + i * row, base = top + row - 2.2;
        if (i > 0) StrokeLine(cr, t.X0, top, split, top, 0.2);
        UseFont(cr, 2.5);
        ShowText(cr, t.X0 + 2, base - 0.2, rows[i].Caption);
        UseFont(cr, 3.5);
        // The value may run to 2 mm short of the scale column. The font has to be set before
        // FitText, which measures in the current one.
        ShowText(cr, valueX, base, FitText(cr, rows[i].Value, split - valueX - 2));
    }
    const double mid = t.Y0 + t.Height() / 2;
    StrokeLine(cr, split, mid, t.X1, mid, 0.2);
    UseFont(cr, 2.5);
    ShowText(cr, split + 2, t.Y0 + row - 2.4, "Scale");
    UseFont(cr, 6);
    ShowText(cr, split + 16, t.Y0 + 10, ScaleText(sheet.Scale));
    // Read with a ruler only when printed at full size.
    UseFont(cr, 2);
    const std::string actual = FitText(
        cr, std::string("on ") + PaperName(sheet.Paper) + ", printed at actual size", kScaleColumn - 4);
    ShowText(cr, split + (kScaleColumn - TextWidth(cr, actual)) / 2, mid - 1.2, actual);
    // The bar is computed from the sheet's scale, so it stays right when a print is enlarged or
    // shrunk, unlike the written scale.
    const ScaleBar bar = ScaleBarOf(sheet.Scale, title.Imperial);
    DrawScaleBar(cr, bar, split + (kScaleColumn - bar.LengthMm) / 2, t.Y1 - 4);
    // The print date stands in the margin under the frame, in the 2 mm font that DrawScaleBar's
    // restore brings back. An empty date leaves it out.
    if (!title.Printed.empty()) {
        const std::string printed = "Printed " + title.Printed;
        ShowText(cr, l.Frame.X1 - TextWidth(cr, printed), l.Frame.Y1 + 4, printed);
    }
    cairo_restore(cr);
}

bool WritePlan(std::ostream& out, PlanFormat format, const StagePlan& plan, const PlanSheet& sheet,
               const PlanTitle& title) {
    const PaperSize paper = PaperSizeOf(sheet);
    // The document's name is match and stage joined by a dash, or just the one that is filled in,
    // so no stray dash appears.
    const std::string name = title.Stage.empty()   ? title.Match
                             : title.Match.empty() ? title.Stage
                                                   : title.Match + " - " + title.Stage;
    PageDocument doc(out, format, paper.Width, paper.Height, name);
    DrawPlanSheet(doc.Context(), plan, sheet, title);
    return doc.Finish();
}

// The file's extension outranks the format picked in the dialog: "bay.SVG" is written as SVG even
// after PDF was chosen. Any other ending keeps the fallback.
PlanFormat PlanFormatOf(const std::string& path, PlanFormat fallback) {
    const std::string lower = Lower(path);
    if (EndsWith(lower, ".svg")) return PlanFormat::Svg;
    if (EndsWith(lower, ".pdf")) return PlanFormat::Pdf;
    return fallback;
}

FileOutcome ExportPlan(Workspace& ws, ReportPrompter& prompter) {
    if (!ws.Match.StageReady) {
        prompter.Warning("No Stage / Range loaded");
        return FileOutcome::Cancelled;
    }
    // The stage is recorded once, before the dialog loop, because paper, scale and turn change
    // only how the recording is placed.
    const StagePlan plan = PlanOfStage(ws);
    PlanExportData data;
    data.Paper = PaperInUse(ws.Settings);
    PlanChoice choice;
    // The loop ends with a sheet that fits, a cut one the user accepts, or a cancel. The data
    // outlives each round, so the dialog reopens with the earlier choices.
    for (;;) {
        if (!prompter.ChoosePlanSheet(data)) return FileOutcome::Cancelled;
        choice = SheetForPlan(plan.Bounds, data.Scale, data.Paper, data.Turn);
        if (choice.Fits) break;
        std::string question = PlanCutText(choice, data.Scale, data.Turn) + "\n\n" + kPlanCutQuestion;
        if (!choice.Fitting.empty())
            question += " No goes back to the sheet at " + ScaleText(choice.Fitting.front()) + ".";
        if (prompter.YesNo(question)) break;
        // After a No with no fitting scale there is nothing to go back to, so the export ends.
        if (choice.Fitting.empty()) return FileOutcome::Cancelled;
        data.Scale = choice.Fitting.front();
    }
    const bool svg = data.Format == PlanFormat::Svg;
    FileDialogRequest request;
    request.Save = true;
    request.Title = "Export Plan";
    request.Filter =
        svg ? "SVG Files (*.svg)|*.svg|All Files (*.*)|*.*" : "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
    request.DefaultExtension = svg ? "svg" : "pdf";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    std::string name = ws.Match.Current().StageName;
    // A slash in a stage name would be read as a folder separator in the proposed file name.
    std::replace(name.begin(), name.end(), '/', '-');
    request.ProposedName = (name.empty() ? std::string("Plan") : name) + (svg ? ".svg" : ".pdf");
    request.ConfirmOverwrite = true;
    if (!prompter.ChooseFile(request)) return FileOutcome::Cancelled;
    const std::string& path = request.ChosenPath;

    const PlanTitle title = PlanTitleOf(ws, std::time(nullptr));
    // The format is settled after the file dialog, because the user may have typed a different
    // extension there.
    const PlanFormat format = PlanFormatOf(path, data.Format);
    // A drawing cairo could not finish fails the stream, so the old file stays.
    const auto write = [&](std::ostream& out) {
        if (!WritePlan(out, format, plan, choice.Sheet, title)) out.setstate(std::ios::failbit);
    };
    // The writer's result decides the outcome: anything but Written is reported with its reason
    // and returned as Failed, which callers can tell from a cancel.
    if (const WriteResult written = WriteFileSafely(path, write); written != WriteOutcome::Written) {
        prompter.Warning(SaveFailureText(path, written));
        return FileOutcome::Failed;
    }
    return FileOutcome::Done;
}

} // namespace mervanto
