// Plans to scale: lengths read back from the written PDF content stream and SVG paths, the sheet
// sizes, scale bar and title block, the PDF's structure and texts, and the Export Plan command.
#include "reports/PlanExport.h"

#include "model/Units.h"
#include "render/StageFixture.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace mervanto {
namespace {

namespace fs = std::filesystem;
using testing::StageFixture;

constexpr double kPlanLineMm = 0.25;

// A stroked straight piece of a path, in millimetres, with its line width.
struct Segment {
    double X1, Y1, X2, Y2, Width;
    bool Horizontal() const { return std::abs(Y1 - Y2) < 1e-6 && std::abs(X1 - X2) > 1e-6; }
    bool Vertical() const { return std::abs(X1 - X2) < 1e-6 && std::abs(Y1 - Y2) > 1e-6; }
    double Length() const { return std::hypot(X2 - X1, Y2 - Y1); }
};

std::string PdfContent(const std::string& pdf) {
    const std::size_t start = pdf.find("stream\n") + 7, end = pdf.find("\nendstream");
    return pdf.substr(start, end - start);
}

// The stroked segments of the content stream, converted from points: a small reader of the path
// operators the writer uses (m, l, h, S, f, w), text objects skipped.
std::vector<Segment> PdfStrokes(const std::string& pdf) {
    std::istringstream in(PdfContent(pdf));
    std::vector<Segment> out;
    std::vector<double> operands;
    std::vector<std::pair<double, double>> path;
    bool closed = false;
    double width = 1;
    for (std::string token; in >> token;) {
        if (token == "BT") {
            while (in >> token && token != "ET") {
            }
            operands.clear();
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        if (end && *end == '\0' && end != token.c_str()) {
            operands.push_back(v / kPointsPerMm);
            continue;
        }
        if (token == "m") path = {{operands[0], operands[1]}}, closed = false;
        if (token == "l") path.push_back({operands[0], operands[1]});
        if (token == "h") closed = true;
        if (token == "w") width = operands.back();
        if (token == "S") {
            if (closed) path.push_back(path.front());
            for (std::size_t i = 0; i + 1 < path.size(); ++i)
                out.push_back({path[i].first, path[i].second, path[i + 1].first, path[i + 1].second, width});
            path.clear();
        }
        if (token == "f") path.clear();
        operands.clear();
    }
    return out;
}

// The stroked segments of the SVG's paths, y turned back up the page.
std::vector<Segment> SvgStrokes(const std::string& svg, double pageHeight) {
    std::vector<Segment> out;
    const std::regex pathRe("<path d=\"([^\"]*)\" fill=\"none\"[^>]*stroke-width=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pathRe); it != std::sregex_iterator(); ++it) {
        std::string d = (*it)[1];
        const double width = std::stod((*it)[2]);
        const bool closed = d.find('Z') != std::string::npos;
        for (char& c : d)
            if (c == 'M' || c == 'L' || c == 'Z') c = ' ';
        std::istringstream in(d);
        std::vector<std::pair<double, double>> pts;
        for (double x, y; in >> x >> y;) pts.push_back({x, pageHeight - y});
        if (closed) pts.push_back(pts.front());
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            out.push_back({pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second, width});
    }
    return out;
}

std::vector<Segment> PlanLines(const std::vector<Segment>& all) {
    std::vector<Segment> out;
    for (const Segment& s : all)
        if (std::abs(s.Width - kPlanLineMm) < 1e-3) out.push_back(s);
    return out;
}

double Longest(const std::vector<Segment>& segments, bool horizontal) {
    double longest = 0;
    for (const Segment& s : segments)
        if (horizontal ? s.Horizontal() : s.Vertical()) longest = std::max(longest, s.Length());
    return longest;
}

std::string Written(const VectorPage& page, PlanFormat format) {
    std::ostringstream out;
    WritePlan(out, page, format);
    return out.str();
}

std::vector<PageText> Texts(const VectorPage& page) {
    std::vector<PageText> out;
    for (const PageItem& item : page.Items)
        if (const auto* t = std::get_if<PageText>(&item.Shape)) out.push_back(*t);
    return out;
}

struct PlanFixture : StageFixture {
    RecordingGl gl;
    VectorPage Page(const PlanSheet& sheet, const PlanTitle& title = {}) {
        gl.Clear();
        RecordPlan(*ws, gl);
        return PlanPage(gl, sheet, title);
    }
};

TEST(PlanToScale, TheRangeFrontEdgeMeasuresItsTenMetresOverTheScaleInPdfAndSvg) {
    const struct {
        PlanSheet sheet;
        double frontMm;
    } cases[] = {{{100, PlanPaper::A4, true}, 100},
                 {{50, PlanPaper::A3, false}, 200},
                 {{200, PlanPaper::A4, false}, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet.Scale);
        PlanFixture f; // a bay 1000 wide and 2000 long
        const VectorPage page = f.Page(c.sheet);
        for (const PlanFormat format : {PlanFormat::Pdf, PlanFormat::Svg}) {
            const std::string text = Written(page, format);
            const std::vector<Segment> lines =
                PlanLines(format == PlanFormat::Pdf ? PdfStrokes(text) : SvgStrokes(text, page.Height));
            ASSERT_FALSE(lines.empty());
            EXPECT_NEAR(Longest(lines, true), c.frontMm, 0.005);
            EXPECT_NEAR(Longest(lines, false), 2 * c.frontMm, 0.005);
            // The grid downrange: 21 lines a metre apart, the front edge the lowest.
            std::set<long> rows;
            for (const Segment& s : lines)
                if (s.Horizontal()) rows.insert(std::lround(s.Y1 * 100));
            ASSERT_EQ(rows.size(), 21u);
            EXPECT_NEAR((*rows.rbegin() - *rows.begin()) / 100.0, 2 * c.frontMm, 0.02);
        }
    }
}

TEST(PlanToScale, PaperAndOrientationGiveThePageSizeOfBothFormats) {
    const struct {
        PlanPaper paper;
        bool portrait;
        double width, height;
        const char* mediaBox;
    } cases[] = {{PlanPaper::A4, false, 297, 210, "[0 0 841.89 595.276]"},
                 {PlanPaper::A4, true, 210, 297, "[0 0 595.276 841.89]"},
                 {PlanPaper::A3, false, 420, 297, "[0 0 1190.551 841.89]"},
                 {PlanPaper::A3, true, 297, 420, "[0 0 841.89 1190.551]"}};
    PlanFixture f;
    for (const auto& c : cases) {
        const PlanSheet sheet{100, c.paper, c.portrait};
        const PaperSize size = PaperSizeOf(sheet);
        EXPECT_EQ(size.Width, c.width);
        EXPECT_EQ(size.Height, c.height);
        const VectorPage page = f.Page(sheet);
        EXPECT_NE(Written(page, PlanFormat::Pdf).find("/MediaBox " + std::string(c.mediaBox)),
                  std::string::npos)
            << c.mediaBox;
        std::ostringstream svgSize;
        svgSize << "width=\"" << c.width << "mm\" height=\"" << c.height << "mm\" viewBox=\"0 0 " << c.width
                << " " << c.height << "\"";
        EXPECT_NE(Written(page, PlanFormat::Svg).find(svgSize.str()), std::string::npos) << svgSize.str();
        // The frame keeps a 10 mm margin and the title block sits in its lower right corner.
        const PlanLayout l = LayOutPlan(f.gl, sheet);
        EXPECT_EQ(l.FrameMax.X, c.width - 10);
        EXPECT_EQ(l.TitleMax.X, l.FrameMax.X);
        EXPECT_EQ(l.TitleMin.Y, l.FrameMin.Y);
        EXPECT_EQ(l.AreaMin.Y, l.TitleMax.Y);
    }
}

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
    // On the sheet, "0" and the length are centred on the bar's ends, the bar's length apart.
    PlanFixture f;
    const VectorPage page = f.Page({200, PlanPaper::A4, false});
    std::map<std::string, double> centres;
    for (const PageText& t : Texts(page))
        if (t.Text == "0" || t.Text == "10 m")
            centres[t.Text] = t.Origin.X + HelveticaWidth(t.Text, t.Size) / 2;
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_NEAR(centres["10 m"] - centres["0"], 50, 1e-9);
}

TEST(PlanToScale, TitleBlockNamesMatchStageRangeScaleAndDateInsideItsBox) {
    PlanFixture f;
    f.ws->Match.MatchName = "Winter League Round 1";
    f.stage().StageName = "Car Park";
    f.stage().StageNumber = "3";
    f.stage().RangeName = "Bay 3 Trapezoid";
    f.ws->Settings.Imperial = false;
    const PlanTitle title = PlanTitleOf(*f.ws, "22/12/2026");
    EXPECT_EQ(title.Match, "Winter League Round 1");
    EXPECT_EQ(title.Stage, "3  Car Park");
    EXPECT_EQ(title.Range, "Bay 3 Trapezoid");
    const PlanSheet sheet{100, PlanPaper::A4, true};
    const VectorPage page = f.Page(sheet, title);
    const PlanLayout l = LayOutPlan(f.gl, sheet);
    std::set<std::string> inBlock;
    for (const PageText& t : Texts(page)) {
        const bool inside = t.Origin.X >= l.TitleMin.X && t.Origin.Y >= l.TitleMin.Y &&
                            t.Origin.X + HelveticaWidth(t.Text, t.Size) <= l.TitleMax.X &&
                            t.Origin.Y <= l.TitleMax.Y;
        if (inside) inBlock.insert(t.Text);
    }
    for (const char* expected : {"Match", "Winter League Round 1", "Stage", "3  Car Park", "Range",
                                 "Bay 3 Trapezoid", "Date", "22/12/2026", "Scale", "1:100", "0", "5 m"})
        EXPECT_TRUE(inBlock.count(expected)) << expected;
    EXPECT_EQ(page.Title, "Winter League Round 1 - 3  Car Park");

    // A name longer than its box is cut with "..." and stays inside.
    f.ws->Match.MatchName = std::string(200, 'W');
    bool cut = false;
    for (const PageText& t : Texts(f.Page(sheet, PlanTitleOf(*f.ws, "today"))))
        if (t.Text.size() > 3 && t.Text.compare(t.Text.size() - 3, 3, "...") == 0) {
            cut = true;
            EXPECT_LE(t.Origin.X + HelveticaWidth(t.Text, t.Size), l.TitleMax.X - 70);
        }
    EXPECT_TRUE(cut);
}

TEST(PlanPdf, CrossReferenceAndStreamLengthPointAtWhatTheySay) {
    PlanFixture f;
    const std::string pdf = Written(f.Page({}), PlanFormat::Pdf);
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    ASSERT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    const std::size_t startxref = pdf.rfind("startxref\n");
    const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::istringstream table(pdf.substr(xref + 5));
    int first = -1, count = 0;
    table >> first >> count;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 7);
    std::string line;
    std::getline(table, line);
    for (int n = 0; n < count; ++n) {
        std::getline(table, line);
        ASSERT_EQ(line.size(), 19u) << line; // 20 bytes with the newline, as the format fixes
        if (n == 0) {
            EXPECT_EQ(line, "0000000000 65535 f ");
            continue;
        }
        const std::size_t offset = std::stoul(line.substr(0, 10));
        EXPECT_EQ(pdf.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
    }
    const std::size_t length = std::stoul(pdf.substr(pdf.find("/Length ") + 8));
    EXPECT_EQ(length, PdfContent(pdf).size());
    EXPECT_NE(pdf.find("/BaseFont /Helvetica /Encoding /WinAnsiEncoding"), std::string::npos);
}

TEST(PlanPdf, TextsAreRealTextInWinAnsiAndSvgInUtf8) {
    VectorPage page;
    const struct {
        const char* text;
        const char* pdf;
        const char* svg;
    } cases[] = {
        {"Caf\xC3\xA9 (1)", "(Caf\xE9 \\(1\\))", ">Caf\xC3\xA9 (1)</text>"}, // UTF-8
        {"Caf\xE9 \\", "(Caf\xE9 \\\\)", ">Caf\xC3\xA9 \\</text>"},          // a Windows-1252 file's bytes
        {"A&B <\x93x\x94>", "(A&B <\x93x\x94>)", ">A&amp;B &lt;\xE2\x80\x9Cx\xE2\x80\x9D&gt;</text>"},
        {"\xE2\x82\xAC"
         "5\tm",
         "(\x80"
         "5 m)",
         ">\xE2\x82\xAC"
         "5 m</text>"},
    };
    for (const auto& c : cases) {
        PageText t;
        t.Text = c.text;
        page.Add(t);
    }
    const std::string pdf = Written(page, PlanFormat::Pdf), svg = Written(page, PlanFormat::Svg);
    for (const auto& c : cases) {
        EXPECT_NE(pdf.find(std::string(c.pdf) + " Tj"), std::string::npos) << c.pdf;
        EXPECT_NE(svg.find(c.svg), std::string::npos) << c.svg;
    }
    EXPECT_DOUBLE_EQ(HelveticaWidth("Wi", 10), (944 + 222) / 100.0);
    EXPECT_EQ(FitText("Bay 1", 3.5, 100), "Bay 1");
}

TEST(PlanPage, HeightTagsComeOutAsTextAtTheirPlanPlace) {
    PlanFixture f;
    const int slot = f.Add("Classic Target", 250, 1500);
    Prop& target = f.stage().Props[slot];
    target.Y = 159.5f;
    target.Tx = 4;
    target.To = 1;
    const PlanSheet sheet{100, PlanPaper::A4, true};
    const VectorPage page = f.Page(sheet);
    const PlanLayout l = LayOutPlan(f.gl, sheet);
    const std::string tag = FormatLength(159.5f, false);
    const PagePoint at = l.ToPage(250 - 27 + 4, 1500 + 6);
    int found = 0;
    for (const PageText& t : Texts(page))
        if (t.Text == tag) {
            ++found;
            EXPECT_NEAR(t.Origin.X, at.X, 1e-4);
            EXPECT_NEAR(t.Origin.Y, at.Y, 1e-4);
            EXPECT_EQ(t.Angle, 0);
            EXPECT_EQ(t.Colour, (PageColour{0, 0, 0}));
        }
    EXPECT_EQ(found, 1);
    // In the PDF: Helvetica text placed by its matrix, in points.
    const std::string pdf = Written(page, PlanFormat::Pdf);
    const std::regex re("([0-9.]+) ([0-9.]+) Tm \\(" + tag + "\\) Tj");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pdf, m, re));
    EXPECT_NEAR(std::stod(m[1]) / kPointsPerMm, at.X, 0.001);
    EXPECT_NEAR(std::stod(m[2]) / kPointsPerMm, at.Y, 0.001);
}

TEST(PlanPage, CullingAndPolygonModeDecideWhatIsKeptAndHow) {
    const struct {
        bool clockwise, culling;
        PolyMode mode;
        int filled, outlined;
    } cases[] = {
        {true, true, PolyMode::Fill, 1, 0},   // front (clockwise is front)
        {false, true, PolyMode::Fill, 0, 0},  // back, culled
        {false, false, PolyMode::Fill, 1, 0}, // back, no culling
        {true, true, PolyMode::Line, 0, 1},   // the range outline's way
        {false, true, PolyMode::Line, 0, 0},
    };
    for (const auto& c : cases) {
        RecordingGl gl;
        gl.FrontFace(Winding::CW);
        c.culling ? gl.Enable(Cap::CullFace) : gl.Disable(Cap::CullFace);
        gl.PolygonMode(c.mode);
        gl.Begin(Prim::Quads);
        const float xs[] = {0, 0, 100, 100}, ys[] = {0, 100, 100, 0}; // clockwise on the plan
        for (int i = 0; i < 4; ++i) gl.Vertex2f(xs[c.clockwise ? i : 3 - i], ys[c.clockwise ? i : 3 - i]);
        gl.End();
        int filled = 0, outlined = 0;
        for (const PageItem& item : PlanPage(gl, {}, {}).Items)
            if (const auto* p = std::get_if<PagePath>(&item.Shape); p && item.Clipped)
                (p->Filled ? filled : outlined) += 1;
        EXPECT_EQ(filled, c.filled) << c.clockwise << c.culling;
        EXPECT_EQ(outlined, c.outlined) << c.clockwise << c.culling;
    }
}

TEST(PlanPage, APlanLargerThanTheSheetKeepsItsFrontAndLeftEdgesOnIt) {
    PlanFixture f; // 1000 x 2000: 100 x 200 mm at 1:100
    const PlanSheet landscape{100, PlanPaper::A4, false}, portrait{100, PlanPaper::A4, true};
    f.Page(landscape);
    const PlanLayout cut = LayOutPlan(f.gl, landscape);
    EXPECT_FALSE(cut.Fits);
    EXPECT_NEAR(cut.ToPage(0, 0).Y, cut.AreaMin.Y + 5, 1e-9); // the shooter's edge on the sheet
    EXPECT_NEAR(cut.ToPage(500, 0).X, (cut.AreaMin.X + cut.AreaMax.X) / 2, 1e-9); // fits across
    const PlanLayout whole = LayOutPlan(f.gl, portrait);
    EXPECT_TRUE(whole.Fits);
    EXPECT_NEAR(whole.ToPage(500, 1000).Y, (whole.AreaMin.Y + whole.AreaMax.Y) / 2, 1e-9);
    // Every plan item is cut at the drawing area, nothing of the title block is.
    const VectorPage page = f.Page(landscape);
    EXPECT_EQ(page.ClipMin.Y, cut.AreaMin.Y);
    EXPECT_EQ(page.ClipMax.Y, cut.AreaMax.Y);
}

TEST(RecordPlan, DrawsThePrintPassAndLeavesTheWorkspaceAsItWas) {
    PlanFixture f;
    const int slot = f.Add("Classic Target", 250, 1500);
    f.Select(slot);
    const int countBefore = f.ws->Caches.Geometry.Count;
    RecordPlan(*f.ws, f.gl);
    EXPECT_EQ(f.ws->Caches.Geometry.Count, countBefore);
    EXPECT_TRUE(f.ws->Ranges.LinesStale);
    EXPECT_FALSE(f.ws->Caches.PlanPrintMode);
    EXPECT_FALSE(f.ws->View.Monochrome);
    int rangeLines = 0, targetPieces = 0;
    for (const RecordedPrimitive& p : f.gl.Primitives) {
        if (p.Name == -1 && p.Kind != Prim::Triangles) {
            ++rangeLines;
            EXPECT_TRUE(p.Stippled);
        }
        if (p.Name == f.stage().Props[slot].Number) {
            ++targetPieces;
            EXPECT_EQ(p.Vertices.front().Colour, RgbUb(0, 0, 0)); // black although selected
        }
    }
    EXPECT_GT(rangeLines, 0);
    EXPECT_GT(targetPieces, 0);
}

class ExportPlanTest : public ::testing::Test {
protected:
    PlanFixture f;
    test::FakePrompter prompter;
    fs::path dir = fs::temp_directory_path() / ("plan-export-" + std::to_string(::getpid()));

    ExportPlanTest() {
        fs::create_directories(dir);
        f.ws->Settings.WorkingDirectory = dir.string() + "/";
        f.stage().StageName = "Box Drill";
    }
    ~ExportPlanTest() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ExportPlanTest, CancelAtTheSheetDialogAsksForNoFile) {
    prompter.planSheets.push_back(std::nullopt);
    EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Cancelled);
    ASSERT_EQ(prompter.planSheetsShown.size(), 1u);
    EXPECT_EQ(prompter.planSheetsShown[0].Sheet.Scale, 100);
    EXPECT_EQ(prompter.planSheetsShown[0].Format, PlanFormat::Pdf);
    EXPECT_TRUE(prompter.fileRequests.empty());
}

TEST_F(ExportPlanTest, TheSaveDialogFollowsTheFormatAndTheFileIsWritten) {
    const struct {
        PlanFormat format;
        const char* filter;
        const char* extension;
        const char* start;
    } cases[] = {{PlanFormat::Pdf, "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*", "pdf", "%PDF-1.4"},
                 {PlanFormat::Svg, "SVG Files (*.svg)|*.svg|All Files (*.*)|*.*", "svg", "<?xml"}};
    for (const auto& c : cases) {
        const fs::path out = dir / (std::string("plan.") + c.extension);
        prompter.planSheets.push_back(PlanExportData{{100, PlanPaper::A4, true}, c.format});
        prompter.saveFiles.push_back(out.string());
        EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Done);
        const FileDialogRequest& r = prompter.fileRequests.back();
        EXPECT_TRUE(r.Save);
        EXPECT_EQ(r.Title, "Export Plan");
        EXPECT_EQ(r.Filter, c.filter);
        EXPECT_EQ(r.DefaultExtension, c.extension);
        EXPECT_EQ(r.InitialFolder, dir.string() + "/");
        EXPECT_EQ(r.ProposedName, std::string("Box Drill.") + c.extension);
        EXPECT_TRUE(r.ConfirmOverwrite);
        EXPECT_EQ(Read(out).rfind(c.start, 0), 0u) << out;
    }
    EXPECT_TRUE(prompter.messages.empty()); // the plan fits A4 portrait
}

TEST_F(ExportPlanTest, TellsWhenThePlanIsCutAndWhenTheFileCannotBeWritten) {
    prompter.planSheets.push_back(PlanExportData{{50, PlanPaper::A4, false}, PlanFormat::Pdf});
    prompter.saveFiles.push_back((dir / "big.pdf").string());
    EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Done);
    EXPECT_EQ(prompter.messages, (std::vector<test::Message>{{"information", kPlanCut}}));
    EXPECT_TRUE(fs::exists(dir / "big.pdf"));

    prompter.messages.clear();
    const std::string nowhere = (dir / "no-such-folder" / "plan.pdf").string();
    prompter.saveFiles.push_back(nowhere);
    EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Failed);
    EXPECT_EQ(prompter.messages,
              (std::vector<test::Message>{
                  {"warning", "Cannot create file: " + nowhere + " (the folder does not exist)"}}));

    prompter.messages.clear();
    f.ws->Match.StageReady = 0;
    EXPECT_EQ(ExportPlan(*f.ws, prompter), FileOutcome::Cancelled);
    EXPECT_EQ(prompter.messages, (std::vector<test::Message>{{"warning", "No Stage / Range loaded"}}));
}

} // namespace
} // namespace mervanto
