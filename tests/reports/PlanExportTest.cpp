// Plans to scale: the sheet a plan is given (the fit rule and the refused scales), lengths and texts
// read back from the written PDF with qpdf and poppler, the labels kept apart, the match date, and
// the Export Plan command.
#include "reports/PlanExport.h"

#include "render/StageFixture.h"
#include "reports/MatchDate.h"
#include "support/FakePrompter.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace mervanto {
namespace {

namespace fs = std::filesystem;
using testing::StageFixture;

using test::Longest;
using test::OfWidth;
using test::Output;
using test::PdfStrokes;
using test::Read;
using test::Segment;
using test::TempDir;

// A bay 1000 wide and 2000 long (10 m x 20 m).
struct PlanFixture : StageFixture {
    // Stays empty unless a test fills it from the workspace.
    PlanTitle title;
    // Chooses the format from the file's extension, with PDF as the fallback. The stream closes on
    // return, so a caller can read the finished file at once. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    void Write(const fs::path& path, const PlanSheet& sheet) {
        std::ofstream out(path, std::ios::binary);
        const PlanFormat format = PlanFormatOf(path.string(), PlanFormat::Pdf);
        ASSERT_TRUE(WritePlan(out, format, PlanOfStage(*ws), sheet, title));
    }
};

// Runs SheetForPlan over a table, then checks each answer against the layout functions: what is
// said to fit must fit the sheet's drawing area. For example 6 x 25 m at 1:100 is 60 x 250 mm, too
// long for the area left on A4 portrait, so 1:200 is chosen, where it is 125 mm long.
TEST(PlanSheet, TheLargestScaleThatShowsTheWholeStageIsChosenAndOthersAreRefused) {
    using P = PaperKind;
    using T = PlanTurn;
    const struct {
        double width, length; // m
        int scale;            // 0: the largest that fits
        PaperKind paper;
        PlanTurn turn;
        bool fits;
        // A scale that was asked for is kept even when it does not fit, as with 1:50 on A3. When
        // none was asked for and none fits, it is the smallest scale on offer, 1:500.
        int chosen;
        bool portrait;
        // With the turn left open, a scale counts if it fits either way round. 25 x 8 m at 1:100
        // is 250 mm wide, so it is listed for A4 with a free turn but not for portrait.
        std::vector<int> fitting;
    } cases[] = {
        {10, 20, 0, P::A4, T::Fit, true, 100, true, {100, 200, 250, 500}},
        {10, 20, 0, P::Letter, T::Fit, true, 100, true, {100, 200, 250, 500}},
        {10, 20, 0, P::A4, T::Landscape, true, 200, false, {200, 250, 500}},
        {10, 20, 50, P::A3, T::Fit, false, 50, true, {100, 200, 250, 500}},
        {6, 25, 0, P::A4, T::Fit, true, 200, true, {200, 250, 500}},
        {6, 25, 100, P::A4, T::Fit, false, 100, true, {200, 250, 500}},
        {6, 25, 100, P::Letter, T::Portrait, false, 100, true, {200, 250, 500}},
        {6, 25, 100, P::A3, T::Fit, true, 100, true, {100, 200, 250, 500}},
        {25, 8, 0, P::A4, T::Fit, true, 100, false, {100, 200, 250, 500}},
        {25, 8, 0, P::A4, T::Portrait, true, 200, true, {200, 250, 500}},
        {25, 8, 250, P::A4, T::Fit, true, 250, false, {100, 200, 250, 500}},
        {150, 150, 0, P::A4, T::Fit, false, 500, true, {}},
        {150, 150, 0, P::A3, T::Fit, false, 500, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.length) + " at " +
                     std::to_string(c.scale) + " on " + PaperName(c.paper));
        // Metres in the table, centimetres in the plan: 10 x 20 becomes 1000 x 2000.
        const PlanExtent extent{0, 0, c.width * 100, c.length * 100};
        const PlanChoice choice = SheetForPlan(extent, c.scale, c.paper, c.turn);
        EXPECT_EQ(choice.Fits, c.fits);
        EXPECT_EQ(choice.Sheet.Scale, c.chosen);
        EXPECT_EQ(choice.Sheet.Portrait, c.portrait);
        EXPECT_EQ(choice.Sheet.Paper, c.paper);
        EXPECT_EQ(choice.Fitting, c.fitting);
        // What fits is whole on the sheet's drawing area, with room round it.
        const PlanLayout layout = LayOutSheet(choice.Sheet);
        EXPECT_EQ(PlanFits(extent, layout.Area, choice.Sheet.Scale), c.fits);
        // A fixed turn has one drawing area, which must give the whole list. With a free turn the
        // other way round may add scales, so the list is not compared with this sheet alone.
        if (c.turn != PlanTurn::Fit) {
            EXPECT_EQ(ScalesThatFit(extent, layout.Area), c.fitting);
        }
        if (c.fits) {
            const PlanPlacement at = PlacePlan(extent, layout.Area, choice.Sheet.Scale);
            // Page Y grows downwards while stage Y grows downrange, so the far corner b is the
            // upper one and supplies the top of the rectangle.
            const PagePoint a = at.ToPage(extent.MinX, extent.MinY), b = at.ToPage(extent.MaxX, extent.MaxY);
            EXPECT_TRUE(layout.Area.Contains({a.X, b.Y, b.X, a.Y}));
        }
    }
    // A refusal names the scales that fit, or says none does.
    const PlanExtent alley{0, 0, 600, 2500};
    EXPECT_EQ(
        PlanCutText(SheetForPlan(alley, 100, PaperKind::A4, PlanTurn::Landscape), 100, PlanTurn::Landscape),
        "At 1:100 the whole stage does not fit on A4 landscape. "
        "Scales that show the whole stage: 1:200, 1:250, 1:500.");
    // 150 m is still 300 mm at 1:500, more than the 297 mm short side of A3, so no scale can be
    // offered.
    const PlanExtent field{0, 0, 15000, 15000};
    EXPECT_EQ(PlanCutText(SheetForPlan(field, 0, PaperKind::A3, PlanTurn::Fit), 0, PlanTurn::Fit),
              "The whole stage does not fit on A3 at any scale up to 1:500. Choose a larger paper.");
}

// Writes the empty bay, reads the strokes back and measures them in millimetres on paper. The
// front edge is 10 m, or 10000 mm, so it must be 100 mm long at 1:100, 50 at 1:200 and 40 at
// 1:250, whatever the paper.
TEST(PlanPdf, TheBayMeasuresItsTrueLengthsAtTheScale) {
    const struct {
        PlanSheet sheet;
        double frontMm;
    } cases[] = {{{100, PaperKind::A4, true}, 100},
                 {{100, PaperKind::Letter, true}, 100},
                 {{250, PaperKind::A4, false}, 40},
                 {{200, PaperKind::A4, false}, 50}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sheet.Scale) + PaperName(c.sheet.Paper));
        PlanFixture f;
        const fs::path pdf = dir.path / "bay.pdf";
        f.Write(pdf, c.sheet);
        const std::vector<Segment> strokes = PdfStrokes(pdf);
        // The front edge's mark, and the dotted bay lines and grid.
        EXPECT_NEAR(Longest(OfWidth(strokes, 0.6), true), c.frontMm, 0.01);
        // Width 0.25 separates the bay lines and grid from the heavier front mark. The bay is
        // twice as long as it is wide, hence the doubled length for the lines that run downrange.
        const std::vector<Segment> lines = OfWidth(strokes, 0.25);
        EXPECT_NEAR(Longest(lines, true), c.frontMm, 0.01);
        EXPECT_NEAR(Longest(lines, false), 2 * c.frontMm, 0.01);
        // Keyed by Y in whole hundredths of a millimetre, so strokes drawn over one another count
        // once. Only lines as wide as the bay are taken.
        std::set<long> rows; // a metre apart downrange
        for (const Segment& s : lines)
            if (s.Horizontal() && s.Length() > c.frontMm - 0.01) rows.insert(std::lround(s.Y1 * 100));
        // 20 m at one line a metre, with both ends included.
        ASSERT_EQ(rows.size(), 21u);
        // Divides by 100 to get back to millimetres. Each end may be rounded by 0.005, which the
        // tolerance covers.
        EXPECT_NEAR((*rows.rbegin() - *rows.begin()) / 100.0, 2 * c.frontMm, 0.02);
        // The page is the paper.
        const std::string info = Output("pdfinfo '" + pdf.string() + "'");
        const PaperSize size = PaperSizeOf(c.sheet);
        std::ostringstream expected;
        expected.precision(6);
        const std::size_t at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos);
        // Skips the ten characters of the heading, leaving text such as "595.276 x 841.89 pts";
        // the x is read only to get past it.
        std::istringstream line(info.substr(at + 10));
        double w = 0, h = 0;
        std::string x;
        line >> w >> x >> h;
        // pdfinfo reports points, so they are converted before the comparison with the paper's
        // millimetres.
        EXPECT_NEAR(w / kPointsPerMm, size.Width, 0.05);
        EXPECT_NEAR(h / kPointsPerMm, size.Height, 0.05);
    }
}

TEST(PlanPdf, TextsComeThroughAsTypedInEmbeddedFonts) {
    TempDir dir;
    PlanFixture f;
    // The literals are split because a hex escape takes in every hex digit after it; without the
    // break the letter d would become part of the escape.
    f.ws->Match.MatchName = "\xC5\x81\xC3\xB3"
                            "d\xC5\xBA \xE2\x80\x94 S\xC3\xBC"
                            "d"; // Łódź — Süd
    f.ws->Match.MatchDate = "Saturday 10th January 2027";
    // These bytes are not valid UTF-8, so they are taken as Windows-1252 letters: an accented e
    // and a pair of curly quotes. The text read back must hold them as UTF-8.
    f.stage().StageName = "Caf\xE9 \x93"
                          "Box\x94"; // a Windows-1252 file's bytes
    f.stage().StageNumber = "3";
    f.Add("Classic Target", 300, 1500);
    // Taken only after the names, date and number are set, since the title is made from them.
    f.title = PlanTitleOf(*f.ws, 0);
    const fs::path pdf = dir.path / "texts.pdf";
    f.Write(pdf, {100, PaperKind::A4, true});

    const std::string fonts = Output("pdffonts '" + pdf.string() + "'");
    std::istringstream rows(fonts);
    std::string row;
    std::getline(rows, row), std::getline(rows, row); // the heading and its rule
    int faces = 0;
    for (; std::getline(rows, row); ++faces) {
        EXPECT_NE(row.find("LiberationSans"), std::string::npos) << row;
        EXPECT_NE(row.find(" yes yes yes "), std::string::npos) << row; // embedded, subset, Unicode map
    }
    EXPECT_GE(faces, 1) << fonts;

    // Checks the words as a reader would copy them. The date was typed in long form and comes out
    // as 2027-01-10, T1 is the number given to the one target, and 1:100 comes from the sheet.
    const std::string text = Output("pdftotext '" + pdf.string() + "' -");
    for (const char* piece : {"\xC5\x81\xC3\xB3"
                              "d\xC5\xBA \xE2\x80\x94 S\xC3\xBC"
                              "d",
                              "Caf\xC3\xA9 \xE2\x80\x9C"
                              "Box\xE2\x80\x9D",
                              "2027-01-10", "T1", "1:100", "Front edge", "Downrange"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
}

TEST(PlanSvg, IsWellFormedAndAsLargeAsThePaper) {
    TempDir dir;
    PlanFixture f;
    // The ampersand and angle brackets would break the XML if they were written unescaped.
    f.ws->Match.MatchName = "A & B <Club>";
    const fs::path svg = dir.path / "plan.svg";
    f.title = PlanTitleOf(*f.ws, 0);
    f.Write(svg, {200, PaperKind::A3, false});
    Output("xmllint --noout '" + svg.string() + "'");
    const std::string text = Read(svg);
    // A3 landscape in points: 420 mm * 72 / 25.4 = 1190.551 and 297 mm gives 841.8898. The
    // searched text stops early, so the number of digits written after that does not matter.
    EXPECT_NE(text.find("width=\"1190.55"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("height=\"841.88"), std::string::npos) << text.substr(0, 300);
}

// A date is rewritten only when it can mean one real day. In 25/12 and 12/25 the number above 12
// has to be the day, and 7/7 is the same either way, but 03/04 stays as typed. Two-digit years,
// day ranges and texts with a further number are left alone too, while weekday names and endings
// such as "th" are passed over.
TEST(MatchDate, ReadsAsOneDayOrStaysAsTyped) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"10 January 2027", "2027-01-10"},
        {"Saturday 10th Jan 2027", "2027-01-10"},
        {"January 10, 2027", "2027-01-10"},
        {"2027-01-10", "2027-01-10"},
        {"2027/1/9", "2027-01-09"},
        {"10.01.2027", "2027-01-10"},
        {"25/12/2027", "2027-12-25"},
        {"12/25/2027", "2027-12-25"},
        {"7/7/2027", "2027-07-07"},
        {"29 Feb 2028", "2028-02-29"},
        {" 3 Sept 2027 ", "2027-09-03"},
        {"03/04/2027", "03/04/2027"},   // either way round
        {"29 Feb 2027", "29 Feb 2027"}, // no such day
        {"10/01/27", "10/01/27"},       // which century
        {"10-11 January 2027", "10-11 January 2027"},
        {"next Saturday", "next Saturday"},
        {"10 Jan 2027 at 9", "10 Jan 2027 at 9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(IsoMatchDate(c.typed), c.shown) << c.typed;
}

TEST(PlanLabels, TagsAndNumbersKeepApartAndNearTheirTargets) {
    PlanFixture f;
    // Six targets 60 cm apart, 3 mm at 1:200: their tags would run into each other as drawn.
    for (int i = 0; i < 6; ++i) f.Add("Classic Target", 200 + 60 * i, 1500, i == 0 ? 30 : 0);
    // Stands alone 1000 nearer than the row, so nothing crowds its labels and its tag has no need
    // to move.
    const int lone = f.Add("Classic Target", 500, 500);
    f.stage().Props[lone].Ty = -80; // its tag moved well in front of it in the plan view
    const StagePlan plan = PlanOfStage(*f.ws);
    ASSERT_EQ(plan.Targets.size(), 7u);
    EXPECT_EQ(plan.Targets[0].Label, "T1");
    EXPECT_EQ(plan.Targets[6].Label, "T7");
    // Outlines lie along their targets, a turned one too.
    const double turned = std::fmod(
        std::atan2(plan.Targets[0].AxisY, plan.Targets[0].AxisX) * 180 / 3.14159265358979 + 360, 180);
    EXPECT_TRUE(std::abs(turned - 30) < 0.5 || std::abs(turned - 150) < 0.5) << turned;
    // Seen from above a paper target is a thin strip, so its axis must run along the long side.
    EXPECT_GT(plan.Targets[1].HalfLength, 5 * plan.Targets[1].HalfWidth);
    EXPECT_NEAR(std::abs(plan.Targets[1].AxisX), 1, 1e-9);

    const ContextPtr cr = MeasuringContext();
    // The smaller scale is the harder case: labels keep their printed size while the targets move
    // closer together.
    for (const int scale : {100, 200}) {
        SCOPED_TRACE(scale);
        const PlanPlacement at =
            PlacePlan(plan.Bounds, LayOutSheet({scale, PaperKind::A4, true}).Area, scale);
        const std::vector<PlanLabel> labels = PlacePlanLabels(cr.get(), plan, at);
        // Seven targets with two labels each, a number and a height tag.
        ASSERT_EQ(labels.size(), 14u);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].Box.Overlaps(labels[j].Box))
                    << labels[i].Text << " " << labels[j].Text;
            // A label must keep clear of every target's outline, not just its own.
            for (const PlanTarget& t : plan.Targets) {
                // Each corner is the centre, plus or minus the half length along the axis, plus or
                // minus the half width along the perpendicular (-AxisY, AxisX).
                std::vector<PagePoint> corners;
                for (const int a : {-1, 1})
                    for (const int b : {-1, 1})
                        corners.push_back(
                            at.ToPage(t.X + a * t.HalfLength * t.AxisX - b * t.HalfWidth * t.AxisY,
                                      t.Y + a * t.HalfLength * t.AxisY + b * t.HalfWidth * t.AxisX));
                // Starts inside out, so the first corner sets all four sides. The upright box
                // round a turned target is larger than the target itself, which makes the test the
                // stricter one.
                PageRect drawn{1e9, 1e9, -1e9, -1e9};
                for (const PagePoint& c : corners)
                    drawn = {std::min(drawn.X0, c.X), std::min(drawn.Y0, c.Y), std::max(drawn.X1, c.X),
                             std::max(drawn.Y1, c.Y)};
                EXPECT_FALSE(labels[i].Box.Overlaps(drawn)) << labels[i].Text;
            }
            const PagePoint mid{(labels[i].Box.X0 + labels[i].Box.X1) / 2,
                                (labels[i].Box.Y0 + labels[i].Box.Y1) / 2};
            // Moving a label out of the way must not take it far: its middle stays within 12 mm of
            // the point it belongs to.
            EXPECT_LT(std::hypot(mid.X - labels[i].Anchor.X, mid.Y - labels[i].Anchor.Y), 12)
                << labels[i].Text;
        }
        // A tag with room stays where the plan view draws it.
        const Prop& p = f.stage().Props[lone];
        // The lone target's tag is found by its anchor's height on the page, as no other target
        // shares that row. Its place is 27 left of the target and 6 beyond it, shifted by Ty: for
        // a target at (500, 500) that is (473, 426).
        for (const PlanLabel& l : labels)
            if (!l.TargetNumber && std::abs(l.Anchor.Y - at.ToPage(p.X, p.Z).Y) < 1e-9) {
                EXPECT_FALSE(l.Moved);
                EXPECT_NEAR(l.Base.X, at.ToPage(p.X - 27, 0).X, 1e-6);
                EXPECT_NEAR(l.Base.Y, at.ToPage(0, p.Z + 6 - 80).Y, 1e-6);
            }
    }
}

// Records one square with a given winding, culling and polygon mode, draws the plan onto a small
// image and looks at two pixels. Fill inks both the middle and the edge, Line only the edge, and a
// culled back face neither.
TEST(PlanDrawing, CullingAndPolygonModeDecideWhatIsDrawn) {
    const struct {
        bool clockwise, culling;
        PolyMode mode;
        bool centreInk, edgeInk;
    } cases[] = {
        {true, true, PolyMode::Fill, true, true},    // front (clockwise is front)
        {false, true, PolyMode::Fill, false, false}, // back, culled
        {false, false, PolyMode::Fill, true, true},  // back, no culling
        {true, true, PolyMode::Line, false, true},   // the range outline's way
        {false, true, PolyMode::Line, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clockwise) + std::to_string(c.culling));
        // A fresh recorder for each case, so no culling or polygon state carries over from the one
        // before.
        RecordingGl gl;
        gl.FrontFace(Winding::CW);
        c.culling ? gl.Enable(Cap::CullFace) : gl.Disable(Cap::CullFace);
        gl.PolygonMode(c.mode);
        gl.Color3f(0, 0, 0);
        gl.Begin(Prim::Quads);
        const float xs[] = {0, 0, 100, 100}, ys[] = {0, 100, 100, 0}; // clockwise on the plan
        // Walking the same four corners backwards reverses the winding without moving the square.
        for (int i = 0; i < 4; ++i) gl.Vertex2f(xs[c.clockwise ? i : 3 - i], ys[c.clockwise ? i : 3 - i]);
        gl.End();
        // Only the recorded drawing is set, so there are no targets and no labels that could leave
        // ink at the pixels read.
        StagePlan plan;
        plan.Drawing = gl;
        // 10 px per mm: the 100 x 100 square 10 mm across, from (5, 15) up to (15, 5).
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 200);
        cairo_t* cr = cairo_create(image);
        // A new cairo image starts out black, which would count as ink everywhere, so it is
        // painted white first.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, 10, 10);
        // 0.1 mm per unit makes the square 10 mm; at 10 px per mm it covers pixels 50 to 150 both
        // ways. So (100, 100) is its middle and (50, 100) lies on its left edge.
        DrawPlan(cr, plan, {{5, 15}, 0.1});
        // Cairo requires a flush before the pixel memory is read directly.
        cairo_surface_flush(image);
        // The stride is in bytes and may be more than the width needs, so the row is found in
        // bytes and only then read as 32-bit pixels. The top byte is unused in RGB24 and is masked
        // off.
        const auto ink = [&](int x, int y) {
            const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
            return (reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu) != 0xFFFFFFu;
        };
        EXPECT_EQ(ink(100, 100), c.centreInk);
        EXPECT_EQ(ink(50, 100), c.edgeInk);
        // Released only after both pixels have been read, because ink looks into the image's own
        // memory.
        cairo_destroy(cr);
        cairo_surface_destroy(image);
    }
}

// A length in centimetres is units * 10 / scale millimetres on paper. At 1:500, 50 mm would be 25
// m, which is not a round step, so the bar is 20 m and 40 mm long. In feet at 1:100, 10 ft is
// 30.48 mm, while 20 ft would be 60.96 mm and too long.
TEST(PlanToScale, ScaleBarIsTheLongestRoundLengthUpToFiftyMillimetres) {
    const struct {
        int scale;
        bool imperial;
        double units, mm;
        int divisions;
        const char* label;
    } cases[] = {{50, false, 200, 40, 4, "2 m"},        {100, false, 500, 50, 5, "5 m"},
                 {200, false, 1000, 50, 5, "10 m"},     {500, false, 2000, 40, 4, "20 m"},
                 {100, true, 304.8, 30.48, 5, "10 ft"}, {20, false, 100, 50, 5, "1 m"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ScaleBar bar = ScaleBarOf(c.scale, c.imperial);
        EXPECT_NEAR(bar.Length, c.units, 1e-6);
        EXPECT_NEAR(bar.LengthMm, c.mm, 1e-6);
        EXPECT_EQ(bar.Divisions, c.divisions);
        EXPECT_EQ(bar.Label, c.label);
    }
}

TEST(PageText, ModelBytesBecomeUtf8AndLongTextsAreCutToFit) {
    EXPECT_EQ(PageUtf8("Caf\xC3\xA9"), "Caf\xC3\xA9");
    // Byte 80 is the euro sign in Windows-1252, and the tab comes out as a space.
    EXPECT_EQ(PageUtf8("Caf\xE9 \x80"
                       "5\tm"),
              "Caf\xC3\xA9 \xE2\x82\xAC"
              "5 m");
    EXPECT_EQ(PageUtf8("\xC3"), "\xC3\x83"); // a lone lead byte is a Windows-1252 letter
    const ContextPtr cr = MeasuringContext();
    // Widths depend on the font chosen in the context, so it is set before anything is measured.
    UseFont(cr.get(), 3.5);
    EXPECT_EQ(FitText(cr.get(), "Bay 1", 100), "Bay 1");
    // Sixty wide letters overrun 50 mm by far, so the text must be cut and end in dots.
    const std::string cut = FitText(cr.get(), std::string(60, 'W') + "\xC5\x81", 50);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LE(TextWidth(cr.get(), cut), 50);
    // The cut text must also use most of the room, so cutting far too much would fail here.
    EXPECT_GT(TextWidth(cr.get(), cut), 45);
}

// Gives each page its own size in one document, then checks that a bad stream is reported by
// Finish.
TEST(PageDocument, WritesPagesOfTheirOwnSizesAndFailsOnAFailedStream) {
    TempDir dir;
    const fs::path pdf = dir.path / "pages.pdf";
    {
        // The inner block closes the stream before pdfinfo opens the file.
        std::ofstream out(pdf, std::ios::binary);
        PageDocument doc(out, PageFormat::Pdf, 210, 297, "Two pages");
        ShowText(doc.Context(), 20, 20, "one");
        doc.NextPage(420, 297);
        ShowText(doc.Context(), 20, 20, "two");
        EXPECT_TRUE(doc.Finish());
    }
    const std::string info = Output("pdfinfo -f 1 -l 2 '" + pdf.string() + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Two pages"), std::string::npos) << info;
    // pdfinfo gives sizes in points: 210 mm * 72 / 25.4 = 595.276. The second page is 420 mm wide,
    // or 1190.55 points, with the height unchanged.
    EXPECT_NE(info.find("Page    1 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  1190.55 x 841.89 pts (A3)"), std::string::npos) << info;

    std::ostringstream broken;
    // The stream is bad before the document is made, so nothing can be written; the failure comes
    // back as false from Finish.
    broken.setstate(std::ios::badbit);
    PageDocument doc(broken, PageFormat::Pdf, 210, 297);
    EXPECT_FALSE(doc.Finish());
}

TEST(RecordPlan, DrawsThePrintPassAndLeavesTheWorkspaceAsItWas) {
    PlanFixture f;
    RecordingGl gl;
    const int slot = f.Add("Classic Target", 250, 1500);
    // A selected prop would show its own colour on screen, so this proves that the recording
    // ignores the selection.
    f.Select(slot);
    const int countBefore = f.ws->Caches.Geometry.Count;
    RecordPlan(*f.ws, gl);
    EXPECT_EQ(f.ws->Caches.Geometry.Count, countBefore);
    // The range lines are marked to be made again, so the next drawing does not reuse those left
    // from the print pass.
    EXPECT_TRUE(f.ws->Ranges.LinesStale);
    EXPECT_FALSE(f.ws->Caches.PlanPrintMode);
    EXPECT_FALSE(f.ws->View.Monochrome);
    int rangeLines = 0, targetPieces = 0;
    for (const RecordedPrimitive& p : gl.Primitives) {
        // Primitives named -1 belong to no prop. Leaving out the triangles keeps the range's
        // lines, which must be dotted.
        if (p.Name == -1 && p.Kind != Prim::Triangles) {
            ++rangeLines;
            EXPECT_TRUE(p.Stippled);
        }
        // A prop's primitives carry its Number as their name, which is how its pieces are picked
        // out here.
        if (p.Name == f.stage().Props[slot].Number) {
            ++targetPieces;
            EXPECT_EQ(p.Vertices.front().Colour, RgbUb(0, 0, 0)); // black although selected
        }
    }
    // Without these two counts the checks inside the loop would pass on an empty recording.
    EXPECT_GT(rangeLines, 0);
    EXPECT_GT(targetPieces, 0);
}

class ExportPlanTest : public ::testing::Test {
protected:
    PlanFixture f;
    test::FakePrompter prompter;
    TempDir dir;

    ExportPlanTest() {
        // The trailing slash is kept, as the save dialog's first folder is later compared with
        // exactly this text.
        f.ws->Settings.WorkingDirectory = dir.path.string() + "/";
        f.stage().StageName = "Box Drill";
    }
};

TEST_F(ExportPlanTest, CancelAtTheSheetDialogAsksForNoFile) {
    f.ws->Settings.Paper = "Letter";
    // An empty answer stands for Cancel in the sheet dialog.
    prompter.planSheets.push_back(std::nullopt);
    EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Cancelled);
    // Stops the test here if no dialog was shown, as the lines below index the first one.
    ASSERT_EQ(prompter.planSheetsShown.size(), 1u);
    // Scale 0 asks for the largest scale that fits, so the dialog opens without a fixed one.
    EXPECT_EQ(prompter.planSheetsShown[0].Scale, 0);
    EXPECT_EQ(prompter.planSheetsShown[0].Paper, PaperKind::Letter); // the setting's
    EXPECT_EQ(prompter.planSheetsShown[0].Turn, PlanTurn::Fit);
    EXPECT_EQ(prompter.planSheetsShown[0].Format, PlanFormat::Pdf);
    EXPECT_TRUE(prompter.fileRequests.empty());
}

TEST_F(ExportPlanTest, TheSaveDialogFollowsTheFormatAndTheFileIsWritten) {
    const struct {
        PlanFormat format;
        const char* filter;
        const char* extension;
        const char* start;
    } cases[] = {{PlanFormat::Pdf, "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*", "pdf", "%PDF-"},
                 {PlanFormat::Svg, "SVG Files (*.svg)|*.svg|All Files (*.*)|*.*", "svg", "<?xml"}};
    for (const auto& c : cases) {
        const fs::path out = dir.path / (std::string("plan.") + c.extension);
        // Queues one answer for each dialog of the coming export: first the sheet, then the file
        // name.
        prompter.planSheets.push_back(PlanExportData{0, PaperKind::A4, PlanTurn::Fit, c.format});
        prompter.saveFiles.push_back(out.string());
        EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Done);
        const FileDialogRequest& r = prompter.fileRequests.back();
        EXPECT_TRUE(r.Save);
        EXPECT_EQ(r.Title, "Export Plan");
        EXPECT_EQ(r.Filter, c.filter);
        EXPECT_EQ(r.DefaultExtension, c.extension);
        EXPECT_EQ(r.InitialFolder, dir.path.string() + "/");
        EXPECT_EQ(r.ProposedName, std::string("Box Drill.") + c.extension);
        EXPECT_TRUE(r.ConfirmOverwrite);
        // rfind with position 0 matches only at the very start, so this tests the file's opening
        // bytes and not just its extension.
        EXPECT_EQ(Read(out).rfind(c.start, 0), 0u) << out;
    }
    EXPECT_TRUE(prompter.messages.empty());
    // The sheet was asked for at scale 0, and 1:100 is the largest that shows the 10 x 20 m bay on
    // A4.
    EXPECT_NE(Output("pdftotext '" + (dir.path / "plan.pdf").string() + "' -").find("1:100"),
              std::string::npos);
}

TEST_F(ExportPlanTest, AScaleThatCutsTheStageIsRefusedBeforeTheSaveDialogUnlessWantedCut) {
    // 1:50 on A4 cuts the 20 m bay. "No": the sheet again, on the largest scale that fits.
    const std::string refusal = "At 1:50 the whole stage does not fit on A4 landscape. Scales that show the "
                                "whole stage: 1:200, 1:250, "
                                "1:500.\n\n" +
                                std::string(kPlanCutQuestion) + " No goes back to the sheet at 1:200.";
    // At 1:50 the 20 m bay is 400 mm long, more than either side of A4, so the question must come
    // up.
    prompter.planSheets.push_back(PlanExportData{50, PaperKind::A4, PlanTurn::Landscape, PlanFormat::Pdf});
    // Answers the second showing of the sheet with Cancel; otherwise the command would go on to
    // the save dialog.
    prompter.planSheets.push_back(std::nullopt);
    prompter.answers.push_back(false);
    EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Cancelled);
    EXPECT_EQ(prompter.messages, (std::vector<test::Message>{{"yesNo", refusal}}));
    ASSERT_EQ(prompter.planSheetsShown.size(), 2u);
    // The sheet comes back with the scale already changed to the largest that fits landscape, not
    // with the refused 1:50.
    EXPECT_EQ(prompter.planSheetsShown[1].Scale, 200);
    EXPECT_TRUE(prompter.fileRequests.empty());

    // "Yes": written cut, as asked.
    prompter.messages.clear();
    prompter.planSheets.push_back(PlanExportData{50, PaperKind::A4, PlanTurn::Landscape, PlanFormat::Pdf});
    prompter.answers.push_back(true);
    const fs::path cut = dir.path / "cut.pdf";
    prompter.saveFiles.push_back(cut.string());
    EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Done);
    EXPECT_EQ(prompter.messages, (std::vector<test::Message>{{"yesNo", refusal}}));
    EXPECT_NE(Output("pdftotext '" + cut.string() + "' -").find("1:50"), std::string::npos);
}

TEST_F(ExportPlanTest, TellsWhenTheFileCannotBeWrittenOrNoStageIsOpen) {
    // The folder is missing, so the export gets through its dialogs and fails only when the file
    // is to be created. The warning names the path and the reason.
    const std::string nowhere = (dir.path / "no-such-folder" / "plan.pdf").string();
    prompter.saveFiles.push_back(nowhere);
    EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Failed);
    EXPECT_EQ(prompter.messages,
              (std::vector<test::Message>{
                  {"warning", "Cannot create file: " + nowhere + " (the folder does not exist)"}}));

    prompter.messages.clear();
    // With no stage ready the command warns and ends as Cancelled, not Failed.
    f.ws->Match.StageReady = 0;
    EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Cancelled);
    EXPECT_EQ(prompter.messages, (std::vector<test::Message>{{"warning", "No Stage / Range loaded"}}));
}

} // namespace
} // namespace mervanto
