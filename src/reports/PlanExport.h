// Plans to scale: the current stage's plan as the plan view prints it, recorded through the
// recording backend, with its targets outlined and numbered and its height tags kept apart, drawn
// with cairo at 1:N on the shared paper with a title block, and written as PDF or SVG.
//
// The pieces stand alone so other printed pages can reuse them: StagePlan holds one stage's plan,
// DrawPlan draws it onto any cairo context at a given place and scale, DrawPlanSheet draws a whole
// sheet, WritePlan opens the file.
#pragma once

#include "app/FileCommands.h"
#include "app/Workspace.h"
#include "render/RecordingGl.h"
#include "reports/CairoPage.h"
#include "reports/Paper.h"
#include "reports/ReportPrompter.h"

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

namespace mervanto {

using PlanFormat = PageFormat;

// The scales offered, the largest first; by default the largest that shows the whole stage.
inline constexpr int kPlanScales[] = {50, 100, 200, 250, 500};

// How the sheet is turned: whichever shows the whole stage, or as asked.
enum class PlanTurn { Fit, Landscape, Portrait };

// A sheet as it is printed.
struct PlanSheet {
    int Scale = 100; // the plan is drawn 1:Scale
    PaperKind Paper = PaperKind::A4;
    bool Portrait = false;
};

struct PaperSize {
    double Width = 0, Height = 0; // mm, as the sheet is turned
};
PaperSize PaperSizeOf(const PlanSheet& sheet);

// Page places: millimetres from the top left corner, y down the page.
struct PagePoint {
    double X = 0, Y = 0;
};
struct PageRect {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; // X0 <= X1, Y0 <= Y1
    double Width() const { return X1 - X0; }
    double Height() const { return Y1 - Y0; }
    bool Overlaps(const PageRect& o, double gap = 0) const {
        return X0 < o.X1 + gap && o.X0 < X1 + gap && Y0 < o.Y1 + gap && o.Y0 < Y1 + gap;
    }
    bool Contains(const PageRect& o) const { return o.X0 >= X0 && o.X1 <= X1 && o.Y0 >= Y0 && o.Y1 <= Y1; }
};

// What the title block says.
struct PlanTitle {
    std::string Match, Stage, Range;
    std::string Date;      // the match date, yyyy-mm-dd where it reads as one
    std::string Printed;   // the day the plan was written, yyyy-mm-dd
    bool Imperial = false; // the scale bar counts feet
};
// The current stage's title: match name, stage number and name, range name, the match date.
PlanTitle PlanTitleOf(const Workspace& ws, std::time_t now);

// The scale bar: Length plan units (cm) in Divisions equal parts, LengthMm long on the paper.
struct ScaleBar {
    double Length = 0;
    int Divisions = 1;
    double LengthMm = 0;
    std::string Label; // its length as written at its end: "5 m", "10 ft"
};
// The longest round length (1, 2 or 5 times a power of ten, in metres or feet) at most 50 mm long.
ScaleBar ScaleBarOf(int scale, bool imperial);

// The plan view's print pass of the current stage into gl, in plan coordinates (x across, y
// downrange, centimetres): the range with lines built afresh from its record, every prop, the
// labels. Black props and dotted range lines; the workspace is left as it was.
void RecordPlan(const Workspace& ws, RecordingGl& gl);

// Plan coordinates of everything drawn.
struct PlanExtent {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    double Width() const { return MaxX - MinX; }
    double Height() const { return MaxY - MinY; }
};

// A scored target: its number as printed and the smallest rectangle round what it draws.
struct PlanTarget {
    std::string Label;           // "T3", "P1": the short name and the target number
    int Name = 0;                // its pick name in the recording
    double X = 0, Y = 0;         // the rectangle's centre, plan units
    double AxisX = 1, AxisY = 0; // the unit direction of its first side
    double HalfLength = 0, HalfWidth = 0;
};

// One stage's plan, ready to draw.
struct StagePlan {
    RecordingGl Drawing;
    std::vector<PlanTarget> Targets;
    bool HasFront = false; // the bay's front edge runs from (0, 0) to (FrontWidth, 0)
    double FrontWidth = 0;
    PlanExtent Bounds; // of the drawing
};
// The current stage's plan.
StagePlan PlanOfStage(const Workspace& ws);
// What the recording draws, with its targets (scored props with a number) and the bay's front.
StagePlan PlanOfDrawing(RecordingGl drawing, const Workspace& ws);

// Where a plan lies on a page: plan point (0, 0) at Origin, MmPerUnit paper mm per plan cm.
struct PlanPlacement {
    PagePoint Origin;
    double MmPerUnit = 0.1;
    PagePoint ToPage(double x, double y) const {
        return {Origin.X + x * MmPerUnit, Origin.Y - y * MmPerUnit};
    }
};
// The room kept free round a plan inside its area, mm: the front edge's mark and the labels.
inline constexpr double kPlanPadding = 6;
// Whether the whole plan fits area at 1:scale with the padding round it.
bool PlanFits(const PlanExtent& bounds, const PageRect& area, int scale);
// The offered scales at which the whole plan fits area, the largest first: a page of its own picks
// the first.
std::vector<int> ScalesThatFit(const PlanExtent& bounds, const PageRect& area);
// The plan centred in area at 1:scale; when it does not fit, its left and front edges are kept.
PlanPlacement PlacePlan(const PlanExtent& bounds, const PageRect& area, int scale);

// A label of the plan as drawn: a target's number or a height tag, with its box on the page.
struct PlanLabel {
    std::string Text;
    PagePoint Base;  // the start of its base line
    PageRect Box;    // what it covers
    double Size = 0; // one em, mm
    bool TargetNumber = false;
    bool Moved = false; // put elsewhere than the drawing asked, with a leader to Anchor
    PagePoint Anchor;
};
// Every label placed so that none covers another or a target: target numbers beside their
// targets, height tags where the drawing puts them or, when that is taken, at the nearest free place.
std::vector<PlanLabel> PlacePlanLabels(cairo_t* cr, const StagePlan& plan, const PlanPlacement& at);

// The plan at its placement: the recorded drawing, each target's outline, the bay's front edge
// marked, the labels. The caller clips.
void DrawPlan(cairo_t* cr, const StagePlan& plan, const PlanPlacement& at);
// An arrow pointing up the page, Length mm long from its foot at (x, y), "Downrange" beside it.
void DrawDownrangeArrow(cairo_t* cr, double x, double y, double length);
// A straight line and a rectangle's outline, stroked at width (mm), for the sheets' own marks.
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width);
void StrokeBox(cairo_t* cr, const PageRect& r, double width);
// The scale bar with its foot's left end at (x, y): cells, "0" and the length at its ends.
void DrawScaleBar(cairo_t* cr, const ScaleBar& bar, double x, double y);

// Where things go on a sheet.
struct PlanLayout {
    PageRect Frame; // inside the margins
    PageRect Area;  // the drawing area above the title band; a cut plan is cut at it
    PageRect Title; // the title block in the band's right corner
};
PlanLayout LayOutSheet(const PlanSheet& sheet);

// A sheet chosen for a plan from what was asked: a scale (0 for the largest that fits), the paper
// and the turn.
struct PlanChoice {
    PlanSheet Sheet;
    bool Fits = false;
    std::vector<int> Fitting; // the offered scales that show the whole stage on this paper as asked
};
PlanChoice SheetForPlan(const PlanExtent& bounds, int scale, PaperKind paper, PlanTurn turn);
// What a refusal says: the sheet that cuts the stage and the scales that fit.
std::string PlanCutText(const PlanChoice& choice, int askedScale, PlanTurn turn);

// The whole sheet onto a page of the sheet's size: the plan clipped to the drawing area, the frame,
// the downrange arrow, the title block with the scale bar.
void DrawPlanSheet(cairo_t* cr, const StagePlan& plan, const PlanSheet& sheet, const PlanTitle& title);
// The sheet as a one-page PDF or SVG; false when it could not be drawn or written.
bool WritePlan(std::ostream& out, PlanFormat format, const StagePlan& plan, const PlanSheet& sheet,
               const PlanTitle& title);
// The format a file name asks for by its extension (any letter case), else fallback.
PlanFormat PlanFormatOf(const std::string& path, PlanFormat fallback);

// The "Export Plan" dialog's data.
struct PlanExportData {
    int Scale = 0; // 0: the largest that shows the whole stage
    PaperKind Paper = PaperKind::A4;
    PlanTurn Turn = PlanTurn::Fit;
    PlanFormat Format = PlanFormat::Pdf;
};

// File, "Export Plan...": the sheet dialog (its paper the "Paper" setting's); a sheet that would cut
// the stage is refused there, naming the scales that fit, unless the user chooses to write it cut;
// then the save dialog in the working folder, then the plan of the current stage written safely.
FileOutcome ExportPlan(Workspace& ws, ReportPrompter& prompter);

inline constexpr const char* kPlanCutQuestion = "Write the plan cut at the frame anyway?";

} // namespace mervanto
