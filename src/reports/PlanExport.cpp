// The plan export: the recorded plan drawing turned into page paths and texts at the chosen scale,
// the frame and title block around it, and the File menu command that writes it.
#include "reports/PlanExport.h"

#include "app/Prompter.h"
#include "app/ViewScene.h"
#include "persist/AtomicFile.h"
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>

namespace mervanto {

namespace {

constexpr double kMargin = 10;        // mm around the frame
constexpr double kPadding = 5;        // mm kept free inside the drawing area
constexpr double kTitleHeight = 30;   // the title band
constexpr double kTitleWidth = 180;   // the title block, narrower on a narrow sheet
constexpr double kArrowRoom = 40;     // left of it: the downrange arrow
constexpr double kPlanLineMm = 0.25;  // every plan line, as the view's one-pixel lines
constexpr double kPlanLabelMm = 2.5;  // one em of the plan's labels
constexpr double kPointMm = 0.5;      // a GL point
constexpr double kScaleBarMaxMm = 50; // the longest scale bar
constexpr double kFootUnits = 30.48;  // plan units per foot

PageColour ColourOf(const Rgb& c) {
    return {c.R, c.G, c.B};
}

// Twice the signed area, positive when the points run counter-clockwise.
double TwiceArea(const std::vector<PagePoint>& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const PagePoint& u = p[i];
        const PagePoint& v = p[(i + 1) % p.size()];
        a += u.X * v.Y - v.X * u.Y;
    }
    return a;
}

// The faces of one filled primitive, each as its corner indices, the way GL splits it.
std::vector<std::vector<std::size_t>> Faces(Prim kind, std::size_t n) {
    std::vector<std::vector<std::size_t>> faces;
    switch (kind) {
    case Prim::Triangles:
        for (std::size_t i = 0; i + 3 <= n; i += 3) faces.push_back({i, i + 1, i + 2});
        break;
    case Prim::TriangleStrip:
        // Every other triangle is turned so that the whole strip keeps one winding.
        for (std::size_t i = 0; i + 3 <= n; ++i)
            faces.push_back(i % 2 == 0 ? std::vector<std::size_t>{i, i + 1, i + 2}
                                       : std::vector<std::size_t>{i + 1, i, i + 2});
        break;
    case Prim::TriangleFan:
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
    default:
        break;
    }
    return faces;
}

// Adds what one primitive draws. The plan view looks down without mirroring, so the page keeps
// the winding that culling judged on the screen.
void AddPrimitive(VectorPage& page, const PlanLayout& layout, const RecordedPrimitive& prim) {
    const auto& vs = prim.Vertices;
    if (vs.empty()) return;
    std::vector<PagePoint> pts;
    pts.reserve(vs.size());
    for (const RecordedVertex& v : vs) pts.push_back(layout.ToPage(v.X, v.Y));
    const auto stroke = [&](std::vector<PagePoint> points, bool closed, const Rgb& colour) {
        PagePath path;
        path.Points = std::move(points);
        path.Closed = closed;
        path.Colour = ColourOf(colour);
        path.LineWidth = kPlanLineMm;
        path.Dotted = prim.Stippled;
        page.Add(std::move(path), true);
    };
    switch (prim.Kind) {
    case Prim::Points:
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const double h = kPointMm / 2;
            const PagePoint p = pts[i];
            PagePath dot;
            dot.Points = {{p.X - h, p.Y - h}, {p.X + h, p.Y - h}, {p.X + h, p.Y + h}, {p.X - h, p.Y + h}};
            dot.Filled = dot.Closed = true;
            dot.Colour = ColourOf(vs[i].Colour);
            page.Add(std::move(dot), true);
        }
        return;
    case Prim::Lines:
        for (std::size_t i = 0; i + 2 <= pts.size(); i += 2)
            stroke({pts[i], pts[i + 1]}, false, vs[i].Colour);
        return;
    case Prim::LineStrip:
    case Prim::LineLoop:
        if (pts.size() >= 2) stroke(pts, prim.Kind == Prim::LineLoop, vs[0].Colour);
        return;
    default:
        break;
    }
    for (const auto& face : Faces(prim.Kind, pts.size())) {
        std::vector<PagePoint> corners;
        for (const std::size_t i : face) corners.push_back(pts[i]);
        const double area = TwiceArea(corners);
        // As GL decides: front when the screen winding matches the front-face setting.
        const bool front = prim.Front == Winding::CCW ? area > 0 : area < 0;
        if (prim.Culling && !front) continue;
        const Rgb& colour = vs[face.front()].Colour;
        if (prim.Mode == PolyMode::Line) {
            stroke(std::move(corners), true, colour);
        } else if (area != 0) {
            PagePath fill;
            fill.Points = std::move(corners);
            fill.Filled = fill.Closed = true;
            fill.Colour = ColourOf(colour);
            page.Add(std::move(fill), true);
        }
    }
}

void AddText(VectorPage& page, const PlanLayout& layout, const RecordedText& text) {
    PageText t;
    t.Text = text.Text;
    t.Origin = layout.ToPage(text.Origin[0], text.Origin[1]);
    t.Size = kPlanLabelMm;
    t.Angle = std::atan2(double(text.XAxis[1]), double(text.XAxis[0])) * 180 / 3.14159265358979323846;
    t.Colour = ColourOf(text.Colour);
    page.Add(std::move(t), true);
}

PagePath Rectangle(PagePoint a, PagePoint b, double width) {
    PagePath r;
    r.Points = {{a.X, a.Y}, {b.X, a.Y}, {b.X, b.Y}, {a.X, b.Y}};
    r.Closed = true;
    r.LineWidth = width;
    return r;
}

PagePath Line(PagePoint a, PagePoint b, double width) {
    PagePath l;
    l.Points = {a, b};
    l.LineWidth = width;
    return l;
}

PageText Text(std::string text, double x, double y, double size) {
    PageText t;
    t.Text = std::move(text);
    t.Origin = {x, y};
    t.Size = size;
    return t;
}

void AddScaleBar(VectorPage& page, const ScaleBar& bar, double x, double y) {
    const double part = bar.LengthMm / bar.Divisions, h = 2;
    for (int i = 0; i < bar.Divisions; ++i) {
        PagePath cell = Rectangle({x + i * part, y}, {x + (i + 1) * part, y + h}, 0.2);
        if (i % 2 == 0) {
            cell.Filled = true;
            page.Add(cell);
            cell.Filled = false;
        }
        page.Add(std::move(cell));
    }
    const double size = 2.5;
    page.Add(Text("0", x - HelveticaWidth("0", size) / 2, y - 3.5, size));
    page.Add(Text(bar.Label, x + bar.LengthMm - HelveticaWidth(bar.Label, size) / 2, y - 3.5, size));
}

void AddTitleBlock(VectorPage& page, const PlanLayout& layout, const PlanSheet& sheet,
                   const PlanTitle& title) {
    const PagePoint a = layout.TitleMin, b = layout.TitleMax;
    const double height = b.Y - a.Y;
    const double split = b.X - 70; // the texts left, the scale right
    page.Add(Rectangle(a, b, 0.35));
    page.Add(Line({split, a.Y}, {split, b.Y}, 0.35));
    const struct {
        const char* caption;
        const std::string& value;
    } rows[] = {{"Match", title.Match}, {"Stage", title.Stage}, {"Range", title.Range}, {"Date", title.Date}};
    const double row = height / 4, valueX = a.X + 16;
    for (int i = 0; i < 4; ++i) {
        const double bottom = b.Y - (i + 1) * row;
        if (i > 0) page.Add(Line({a.X, bottom + row}, {split, bottom + row}, 0.2));
        page.Add(Text(rows[i].caption, a.X + 2, bottom + 2.4, 2.5));
        page.Add(Text(FitText(rows[i].value, 3.5, split - valueX - 2), valueX, bottom + 2.2, 3.5));
    }
    const double mid = a.Y + height / 2;
    page.Add(Line({split, mid}, {b.X, mid}, 0.2));
    page.Add(Text("Scale", split + 2, b.Y - row + 2.4, 2.5));
    page.Add(Text("1:" + std::to_string(sheet.Scale), split + 16, mid + 4, 6));
    const ScaleBar bar = ScaleBarOf(sheet.Scale, title.Imperial);
    AddScaleBar(page, bar, split + (b.X - split - bar.LengthMm) / 2, a.Y + 5);
}

// Downrange is up the sheet, as in the plan view: an arrow in the title band's left corner says so.
void AddDownrangeArrow(VectorPage& page, const PlanLayout& layout) {
    const double x = layout.FrameMin.X + 8, y = layout.FrameMin.Y + 5;
    page.Add(Line({x, y}, {x, y + 18}, 0.35));
    PagePath head;
    head.Points = {{x - 1.5, y + 15}, {x + 1.5, y + 15}, {x, y + 20}};
    head.Filled = head.Closed = true;
    page.Add(std::move(head));
    page.Add(Text("Downrange", x + 3, y + 8, 3));
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

PaperSize PaperSizeOf(const PlanSheet& sheet) {
    const PaperSize portrait = sheet.Paper == PlanPaper::A3 ? PaperSize{297, 420} : PaperSize{210, 297};
    return sheet.Portrait ? portrait : PaperSize{portrait.Height, portrait.Width};
}

PlanTitle PlanTitleOf(const Workspace& ws, const std::string& date) {
    const Stage& st = ws.Match.Current();
    PlanTitle t;
    t.Match = ws.Match.MatchName;
    t.Stage = st.StageNumber.empty() ? st.StageName : st.StageNumber + "  " + st.StageName;
    t.Range = st.RangeName;
    t.Date = date;
    t.Imperial = ws.Settings.Imperial;
    return t;
}

std::string PlanDate(std::time_t t) {
    return LocalTimeText(t, "%x");
}

ScaleBar ScaleBarOf(int scale, bool imperial) {
    const double unit = imperial ? kFootUnits : 100; // plan units of one foot or metre
    const double mmPerUnit = 10.0 / std::max(scale, 1);
    ScaleBar best;
    for (double decade = 0.01; decade <= 1e5; decade *= 10)
        for (const int lead : {1, 2, 5}) {
            const double length = lead * decade;
            const double mm = length * unit * mmPerUnit;
            if (mm > kScaleBarMaxMm * (1 + 1e-9)) continue;
            best.Length = length * unit;
            best.LengthMm = mm;
            best.Divisions = lead == 2 ? 4 : 5;
            std::ostringstream label;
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
    caches->PlanPrintMode = true;
    caches->RealPrintMode = false;
    const int rangeIndex = ws.Match.Current().RangeIndex;
    if (ws.Match.StageReady && rangeIndex >= 0 && rangeIndex < kRangeSlots) {
        Range range = ws.Ranges.Main[rangeIndex];
        BuildRangeLines(caches->Geometry, range, scene.Options.Imperial ? kImperialStep : kMetricStep);
    }
    const SceneRenderer renderer(ws.Catalogue);
    gl.InitNames();
    gl.PushName(0);
    renderer.DrawPlanObjects(gl, scene, *caches);
}

PlanLayout LayOutPlan(const RecordingGl& plan, const PlanSheet& sheet) {
    const PaperSize paper = PaperSizeOf(sheet);
    PlanLayout l;
    l.FrameMin = {kMargin, kMargin};
    l.FrameMax = {paper.Width - kMargin, paper.Height - kMargin};
    const double titleWidth = std::min(kTitleWidth, l.FrameMax.X - l.FrameMin.X - kArrowRoom);
    l.TitleMin = {l.FrameMax.X - titleWidth, l.FrameMin.Y};
    l.TitleMax = {l.FrameMax.X, l.FrameMin.Y + kTitleHeight};
    l.AreaMin = {l.FrameMin.X, l.TitleMax.Y};
    l.AreaMax = l.FrameMax;
    l.MmPerUnit = 10.0 / std::max(sheet.Scale, 1);

    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const RecordedPrimitive& p : plan.Primitives)
        for (const RecordedVertex& v : p.Vertices) {
            minX = std::min(minX, double(v.X)), maxX = std::max(maxX, double(v.X));
            minY = std::min(minY, double(v.Y)), maxY = std::max(maxY, double(v.Y));
        }
    if (minX > maxX) minX = maxX = minY = maxY = 0;
    // Per axis: centred when it fits, else from the area's left or lower edge.
    const auto place = [&](double lo, double hi, double areaLo, double areaHi, bool& fits) {
        const double room = areaHi - areaLo - 2 * kPadding, size = (hi - lo) * l.MmPerUnit;
        if (size > room) fits = false;
        const double start = size > room ? areaLo + kPadding : areaLo + kPadding + (room - size) / 2;
        return start - lo * l.MmPerUnit;
    };
    l.Origin.X = place(minX, maxX, l.AreaMin.X, l.AreaMax.X, l.Fits);
    l.Origin.Y = place(minY, maxY, l.AreaMin.Y, l.AreaMax.Y, l.Fits);
    return l;
}

VectorPage PlanPage(const RecordingGl& plan, const PlanSheet& sheet, const PlanTitle& title) {
    const PlanLayout layout = LayOutPlan(plan, sheet);
    const PaperSize paper = PaperSizeOf(sheet);
    VectorPage page;
    page.Width = paper.Width;
    page.Height = paper.Height;
    page.ClipMin = layout.AreaMin;
    page.ClipMax = layout.AreaMax;
    page.Title = title.Stage.empty()   ? title.Match
                 : title.Match.empty() ? title.Stage
                                       : title.Match + " - " + title.Stage;
    for (const RecordedPrimitive& p : plan.Primitives) AddPrimitive(page, layout, p);
    // Labels after the lines, so nothing covers them.
    for (const RecordedText& t : plan.Texts) AddText(page, layout, t);
    page.Add(Rectangle(layout.FrameMin, layout.FrameMax, 0.5));
    page.Add(Line(layout.AreaMin, {layout.AreaMax.X, layout.AreaMin.Y}, 0.35));
    AddDownrangeArrow(page, layout);
    AddTitleBlock(page, layout, sheet, title);
    return page;
}

void WritePlan(std::ostream& out, const VectorPage& page, PlanFormat format) {
    format == PlanFormat::Svg ? WriteSvg(out, page) : WritePdf(out, page);
}

PlanFormat PlanFormatOf(const std::string& path, PlanFormat fallback) {
    const std::string lower = Lower(path);
    if (EndsWith(lower, ".svg")) return PlanFormat::Svg;
    if (EndsWith(lower, ".pdf")) return PlanFormat::Pdf;
    return fallback;
}

FileOutcome ExportPlan(Workspace& ws, Prompter& prompter) {
    if (!ws.Match.StageReady) {
        prompter.Warning("No Stage / Range loaded");
        return FileOutcome::Cancelled;
    }
    PlanExportData data;
    if (!prompter.ChoosePlanSheet(data)) return FileOutcome::Cancelled;
    const bool svg = data.Format == PlanFormat::Svg;
    FileDialogRequest request;
    request.Save = true;
    request.Title = "Export Plan";
    request.Filter =
        svg ? "SVG Files (*.svg)|*.svg|All Files (*.*)|*.*" : "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
    request.DefaultExtension = svg ? "svg" : "pdf";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    std::string name = ws.Match.Current().StageName;
    std::replace(name.begin(), name.end(), '/', '-');
    request.ProposedName = (name.empty() ? std::string("Plan") : name) + (svg ? ".svg" : ".pdf");
    request.ConfirmOverwrite = true;
    if (!prompter.ChooseFile(request)) return FileOutcome::Cancelled;
    const std::string& path = request.ChosenPath;

    RecordingGl gl;
    RecordPlan(ws, gl);
    const VectorPage page = PlanPage(gl, data.Sheet, PlanTitleOf(ws, PlanDate(std::time(nullptr))));
    const PlanFormat format = PlanFormatOf(path, data.Format);
    if (const WriteResult written =
            WriteFileSafely(path, [&](std::ostream& out) { WritePlan(out, page, format); });
        written != WriteOutcome::Written) {
        prompter.Warning(SaveFailureText(path, written));
        return FileOutcome::Failed;
    }
    if (!LayOutPlan(gl, data.Sheet).Fits) prompter.Information(kPlanCut);
    return FileOutcome::Done;
}

} // namespace mervanto
