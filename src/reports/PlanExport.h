// Plans to scale: the current stage's plan as the plan view prints it, recorded through the
// recording backend, laid out at 1:N on A4 or A3 with a title block and written as PDF or SVG.
#pragma once

#include "app/FileCommands.h"
#include "app/Workspace.h"
#include "render/RecordingGl.h"
#include "reports/VectorPage.h"

#include <ctime>
#include <ostream>
#include <string>

namespace mervanto {

enum class PlanPaper { A4, A3 };
enum class PlanFormat { Pdf, Svg };

// The scales the Export Plan dialog offers.
inline constexpr int kPlanScales[] = {50, 100, 200};

struct PlanSheet {
    int Scale = 100; // the plan is drawn 1:Scale
    PlanPaper Paper = PlanPaper::A4;
    bool Portrait = false;
};

struct PaperSize {
    double Width = 0, Height = 0; // mm, as the sheet is turned
};
PaperSize PaperSizeOf(const PlanSheet& sheet);

// What the title block says.
struct PlanTitle {
    std::string Match, Stage, Range, Date;
    bool Imperial = false; // the scale bar counts feet
};
// The current stage's title: match name, stage number and name, range name.
PlanTitle PlanTitleOf(const Workspace& ws, const std::string& date);
// The day in the user's locale, as the title block shows it.
std::string PlanDate(std::time_t t);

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
// downrange): the range with lines built afresh from its record, every prop, the labels. Black props
// and dotted range lines, as the plan view's copy draws them; the workspace is left as it was.
void RecordPlan(const Workspace& ws, RecordingGl& gl);

// Where things go on the sheet, in page millimetres.
struct PlanLayout {
    PagePoint FrameMin, FrameMax; // the frame inside the margins
    PagePoint AreaMin, AreaMax;   // the drawing area above the title band; the plan is cut at it
    PagePoint TitleMin, TitleMax; // the title block in the band's right corner
    double MmPerUnit = 0.1;       // paper millimetres per plan centimetre
    PagePoint Origin;             // where plan point (0, 0) lies
    bool Fits = true;             // the whole plan lies inside the drawing area

    PagePoint ToPage(double x, double y) const {
        return {Origin.X + x * MmPerUnit, Origin.Y + y * MmPerUnit};
    }
};
// The plan centred in the drawing area when it fits; when it does not, its left and front (shooter's)
// edges are kept on the sheet and the rest is cut.
PlanLayout LayOutPlan(const RecordingGl& plan, const PlanSheet& sheet);

// The page: every recorded primitive as a path (faces culling would drop are left out, polygons
// filled or outlined as their mode says), the texts as text at a fixed paper size, then the frame and
// the title block with its scale bar.
VectorPage PlanPage(const RecordingGl& plan, const PlanSheet& sheet, const PlanTitle& title);

void WritePlan(std::ostream& out, const VectorPage& page, PlanFormat format);
// The format a file name asks for by its extension (any letter case), else fallback.
PlanFormat PlanFormatOf(const std::string& path, PlanFormat fallback);

// The "Export Plan" dialog's data: the sheet and the file format.
struct PlanExportData {
    PlanSheet Sheet;
    PlanFormat Format = PlanFormat::Pdf;
};

// File, "Export Plan...": the sheet dialog, then the save dialog in the working folder, then the plan
// of the current stage written safely to the chosen file.
FileOutcome ExportPlan(Workspace& ws, Prompter& prompter);

inline constexpr const char* kPlanCut =
    "The plan is larger than the drawing area of the paper at this scale; "
    "it is cut at the frame";

} // namespace mervanto
