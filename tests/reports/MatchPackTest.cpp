// The match pack read back from its PDF: the pages in order with their texts and footers, the fonts
// embedded, the build sheet's true scale, texts beyond Latin-1, long texts kept on their page, and
// the File menu command.
#include "reports/MatchPack.h"

#include "render/StageFixture.h"
#include "reports/ReportsFixture.h"
#include "support/FakePrompter.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>

namespace mervanto {
namespace {

namespace fs = std::filesystem;
using test::Longest;
using test::OfWidth;
using test::Output;
using test::PdfStrokes;
using test::TempDir;

// The literal is split because a \x escape takes in as many hex digits as follow it. Written in
// one piece, the letter d after \xB3 would become part of the number.
const std::string kLodz = "\xC5\x81\xC3\xB3"
                          "d\xC5\xBA \xE2\x80\x94 S\xC3\xBC"
                          "d"; // Łódź — Süd

// Two stages on a 10 m x 20 m bay, each with targets, the second named beyond Latin-1.
struct PackFixture : testing::StageFixture {
    // Keeps a record of the pictures asked for, which the first test compares with the stages.
    test::FakePictures pictures;
    // Holds the PDF and the page images drawn from it.
    TempDir dir;

    PackFixture() {
        Match& m = ws->Match;
        m.MatchName = "Winter League";
        // Written out with weekday and ordinal, while the pages are expected to show it as
        // 2027-01-10.
        m.MatchDate = "Saturday 10th January 2027";
        m.MatchVenue = "Riverside";
        m.Assumptions[0] = "All paper targets need two hits.";
        Stage& a = stage();
        a.StageName = "Box Drill";
        a.StageNumber = "1";
        a.Instructions = "Hands relaxed at sides.\nOn the signal engage T1 and T2.";
        a.StartPosition = "Standing in the box.";
        // Positions are centimetres from the left and from the front. Two paper targets at two
        // hits and one popper at one hit make 5 rounds, and the tests for figures, counts and
        // points build on these same props.
        Add("Classic Target", 300, 1500);
        Add("Classic Target", 700, 1500);
        Add("Popper Full Size", 500, 1800);
        Add("Classic No Shoot", 500, 1400);
        // The pack takes a second view from this box, so each stage asks for two pictures.
        Add("Shooting Box", 500, 300);
        // Copied once the props are in place, so both stages have the same ones. The lines below
        // then change the copy, which also keeps the first stage's start position.
        m.Stages[1] = m.Stages[0];
        Stage& b = m.Stages[1];
        b.StageName = kLodz;
        b.StageNumber = "2";
        // Split for the same reason as kLodz: the e and the 5 are hex digits and would join the
        // escape before them.
        b.Instructions = "Stra\xC3\x9F"
                         "e \xE2\x82\xAC"
                         "5 \"ready\"\r\nthen go"; // Straße €5 "ready", a CR LF break
        // Comes last, when both stages have their props, so that the counts printed agree with
        // them.
        RecountRounds(*ws);
    }

    // Every call writes to the same pack.pdf, so read what is needed from one pack before writing
    // the next. The stream is closed when the function returns, so the tools that read the path
    // find a complete file.
    fs::path Write(const MatchPackOptions& options = {}) {
        const fs::path pdf = dir.path / "pack.pdf";
        std::ofstream out(pdf, std::ios::binary);
        // A copy, because the options come in as const and the time has to be fixed.
        MatchPackOptions o = options;
        o.Written = 1798761600; // 2027-01-01
        EXPECT_TRUE(WriteMatchPack(out, *ws, o, pictures));
        return pdf;
    }
    // First and last page are the same number, which limits pdftotext to that page, and the
    // closing dash sends the text to standard output. Pages count from 1.
    static std::string PageText(const fs::path& pdf, int page) {
        const std::string n = std::to_string(page);
        return Output("pdftotext -f " + n + " -l " + n + " '" + pdf.string() + "' -");
    }
    // Returns 0 when pdfinfo gives no page count, so that a broken PDF fails the caller's check
    // and does not throw from stoi.
    static int Pages(const fs::path& pdf) {
        const std::string info = Output("pdfinfo '" + pdf.string() + "'");
        const std::size_t at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    }
};

bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

TEST(MatchPack, HasACoverABriefingAndABuildSheetPerStageAndTheMasterStockList) {
    PackFixture f;
    const fs::path pdf = f.Write();
    const int pages = PackFixture::Pages(pdf);
    // The least there can be: a cover, two briefings, two build sheets and the stock list. Build
    // sheets may take more than one page, so the exact number is left open.
    ASSERT_GE(pages, 6);
    const std::string cover = PackFixture::PageText(pdf, 1);
    for (const char* piece :
         {"Winter League", "Riverside", "2027-01-10", "Box Drill", "Total", "Assumptions"})
        EXPECT_TRUE(Has(cover, piece)) << piece << "\n" << cover;
    EXPECT_TRUE(Has(cover, kLodz)) << cover;

    // Each stage: one briefing page, then its build sheet, which runs on to the next briefing.
    std::vector<std::string> texts{""};
    // The vector starts with an empty text, so that texts[page] can be used with page numbers
    // counting from 1.
    for (int page = 1; page <= pages; ++page) texts.push_back(PackFixture::PageText(pdf, page));
    std::vector<int> briefings;
    for (int page = 1; page <= pages; ++page)
        if (Has(texts[page], "Stage briefing")) briefings.push_back(page);
    // Demands exactly two briefings with the first on page 2. The second is compared with itself,
    // since its page depends on the length of the first build sheet. With fewer than two, the
    // expected 0 makes the sizes differ.
    ASSERT_EQ(briefings, (std::vector<int>{2, briefings.size() > 1 ? briefings[1] : 0}));
    // Texts looked for on the pages, in no set order. The 25 points are the 5 hits at 5 points
    // each.
    const struct {
        std::vector<std::string> briefing, buildSheet;
    } stages[] = {
        {{"Stage 1", "Box Drill", "Minimum rounds", "5", "Maximum points", "25",
          "2 paper, 1 steel, 1 no-shoot", "Standing in the box.", "Hands relaxed at sides.",
          "On the signal engage T1 and T2.", "T1", "T2"},
         {"Build sheet: Stage 1", "Box Drill", "Scale 1:100", "Setting out", "front-left corner",
          "Stock list", "Classic Target", "Shooting Box"}},
        {{"Stage 2", kLodz, "Minimum rounds",
          "Stra\xC3\x9F"
          "e \xE2\x82\xAC"
          "5 \"ready\"",
          "then go"},
         {"Build sheet: Stage 2", kLodz, "Scale 1:100", "Setting out", "Stock list"}},
    };
    for (std::size_t k = 0; k < std::size(stages); ++k) {
        const int at = briefings[k];
        for (const std::string& piece : stages[k].briefing)
            EXPECT_TRUE(Has(texts[at], piece)) << piece << "\n" << texts[at];
        // The sheet can't be the last page, which belongs to the master stock list.
        ASSERT_LT(at + 1, pages);
        // rfind with position 0 can match only at the start, so the title has to be the first text
        // on the page.
        EXPECT_EQ(texts[at + 1].rfind("Build sheet: Stage " + std::to_string(k + 1), 0), 0u) << texts[at + 1];
        std::string sheet;
        // Joins the pages up to the next briefing or, for the last stage, up to but not including
        // the stock list, since a table may have run on to a later page.
        for (int page = at + 1; page < (k + 1 < briefings.size() ? briefings[k + 1] : pages); ++page)
            sheet += texts[page];
        for (const std::string& piece : stages[k].buildSheet)
            EXPECT_TRUE(Has(sheet, piece)) << piece << "\n" << sheet;
    }
    EXPECT_FALSE(Has(PackFixture::PageText(pdf, 2), "Stage checks")); // only when asked
    EXPECT_TRUE(Has(PackFixture::PageText(pdf, pages), "Master stock list"));
    // Every page's footer, numbered out of the whole.
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PackFixture::PageText(pdf, page);
        // The total has to be known when page 1 is finished, so a wrong one would show up here on
        // the early pages.
        EXPECT_TRUE(Has(text, "page " + std::to_string(page) + " of " + std::to_string(pages))) << text;
        EXPECT_TRUE(Has(text, "Winter League")) << page;
        EXPECT_TRUE(Has(text, "2027-01-10")) << page;
        EXPECT_TRUE(Has(text, "written 2027-01-0")) << page; // the day in the local zone
    }
    // poppler draws every page without a complaint.
    EXPECT_EQ(
        Output("pdftoppm -r 20 -png '" + pdf.string() + "' '" + (f.dir.path / "pg").string() + "' 2>&1"), "");
    // The pictures asked for: each stage's overview, then the view from its shooting box.
    EXPECT_EQ(f.pictures.taken, (std::vector<std::pair<int, PictureKind>>{{0, PictureKind::RealView},
                                                                          {0, PictureKind::RealView},
                                                                          {1, PictureKind::RealView},
                                                                          {1, PictureKind::RealView}}));
}

TEST(MatchPack, EmbedsEveryFontAndShowsTheChecksWhenAsked) {
    PackFixture f;
    MatchPackOptions options;
    options.Checks = true;
    // Slots count from 0, so this is the second stage, the one with letters beyond Latin-1.
    options.Slots = {1};
    const fs::path pdf = f.Write(options);
    const std::string fonts = Output("pdffonts '" + pdf.string() + "'");
    std::istringstream rows(fonts);
    std::string row;
    std::getline(rows, row), std::getline(rows, row); // the heading and its rule
    int faces = 0;
    // One row for each embedded face, counted so that an empty table cannot pass unnoticed.
    for (; std::getline(rows, row); ++faces) {
        EXPECT_TRUE(Has(row, "LiberationSans")) << row;
        EXPECT_TRUE(Has(row, " yes yes yes ")) << row; // embedded, subset, Unicode map
    }
    EXPECT_GE(faces, 2) << fonts; // regular and bold
    // Only the stage asked for, with its checks box.
    const std::string briefing = PackFixture::PageText(pdf, 2);
    // With one stage chosen its briefing is page 2, straight after the cover, whatever its slot.
    EXPECT_TRUE(Has(briefing, kLodz));
    EXPECT_TRUE(Has(briefing, "Stage checks"));
    // Without page limits the whole document is read, so the other stage must be missing from the
    // cover and the stock list too.
    EXPECT_FALSE(Has(Output("pdftotext '" + pdf.string() + "' -"), "Box Drill"));
}

TEST(MatchPack, TheBuildSheetIsDrawnToItsPrintedScale) {
    // The sheet turned whichever way gives the larger scale; the front edge measured on the page.
    const struct {
        PaperKind paper;
        float width, length; // of the bay, cm
        // The number after 1: in the printed scale. A bay 2500 wide is 250 mm at 1:100, more than
        // the 210 mm of an upright A4 sheet, so that case expects the sheet turned.
        int scale;
        bool across;
    } cases[] = {{PaperKind::A4, 1000, 2000, 100, false},
                 {PaperKind::Letter, 1000, 2000, 100, false},
                 {PaperKind::A3, 1000, 2000, 100, false},
                 {PaperKind::A4, 2500, 800, 100, true},
                 {PaperKind::A4, 600, 2500, 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PaperName(c.paper)) + " " + std::to_string(c.width) + " x " +
                     std::to_string(c.length));
        // A new fixture for each case, so that the bay and the props taken out of use do not carry
        // over.
        PackFixture f;
        f.ws->Ranges.Main[0] = testing::RectangularRange(c.width, c.length);
        for (Prop& p : f.stage().Props) // what stands beyond a short bay would widen the plan
            if (p.Z > c.length) p.InUse = 0;
        MatchPackOptions options;
        options.Paper = c.paper;
        options.Slots = {0};
        const fs::path pdf = f.Write(options);
        // Page 3 is the build sheet, after the cover and the briefing. The line measured next is
        // the bay width in millimetres divided by the scale: 1000 cm is 100 mm at 1:100, and 600
        // cm is 30 mm at 1:200.
        EXPECT_TRUE(Has(PackFixture::PageText(pdf, 3), "Scale 1:" + std::to_string(c.scale)));
        // The bay's front edge, marked by the plan's heaviest line.
        EXPECT_NEAR(Longest(OfWidth(PdfStrokes(pdf, 3), 0.6), true), c.width * 10.0 / c.scale, 0.01);
        const std::string info = Output("pdfinfo -f 3 -l 3 '" + pdf.string() + "'");
        const std::size_t at = info.find("Page    3 size:");
        ASSERT_NE(at, std::string::npos) << info;
        // Skips the 15 characters of the label searched for above, leaving the width, an x and the
        // height.
        std::istringstream size(info.substr(at + 15));
        double w = 0, h = 0;
        std::string x;
        size >> w >> x >> h;
        // A page wider than it is high is one that has been turned.
        EXPECT_EQ(w > h, c.across) << info;
    }
}

TEST(MatchPack, PropsAreDimensionedFromTheEdgesOrOnAGridWhereFiguresWouldCrowd) {
    PackFixture f;
    MatchPackOptions options;
    options.Slots = {0};
    // Five props a metre or more apart: each distinct distance once, along its edge.
    std::string sheet = PackFixture::PageText(f.Write(options), 3);
    // The two targets at 15 m from the front share one figure. 3.00 and 7.00 are measured from the
    // left, the other three from the front.
    for (const char* figure : {"3.00 m", "7.00 m", "14.00 m", "15.00 m", "18.00 m"})
        EXPECT_TRUE(Has(sheet, figure)) << figure << "\n" << sheet;
    // No prop stands at 19 m, so this figure can come from a grid alone. That is how the test
    // tells the two ways of dimensioning apart.
    EXPECT_FALSE(Has(sheet, "19.00 m")) << sheet;
    // Two more 10 cm apart: their figures would print over each other, so the bay gets a grid.
    f.Add("Barrel; 200 Litre", 600, 1000);
    // The first barrel adds 6.00 and 10.00 m, this one 6.10 and 10.10 m. At 1:100 the 10 cm
    // between them is 1 mm on paper.
    f.Add("Barrel; 200 Litre", 610, 1010);
    sheet = PackFixture::PageText(f.Write(options), 3);
    EXPECT_TRUE(Has(sheet, "19.00 m")) << sheet;
}

TEST(MatchPack, LongTextsStayOnTheBriefingPageAndSayTheyAreCut) {
    PackFixture f;
    std::string instructions;
    for (int i = 1; i <= 20; ++i)
        instructions += "Line " + std::to_string(i) + " of a procedure that runs on.\n";
    f.stage().Instructions = instructions;
    // A single word with no blank to break at, far wider than the page, to show that the name does
    // not push the text or the footer off it.
    f.stage().StageName = std::string(300, 'W');
    MatchPackOptions options;
    options.Slots = {0};
    const fs::path shrunk = f.Write(options);
    // Read before the second pack is written, because that one replaces the file.
    const std::string page = PackFixture::PageText(shrunk, 2);
    EXPECT_TRUE(Has(page, "Line 20 of a procedure")) << page; // shrunk, and whole
    EXPECT_FALSE(Has(page, "[cut here")) << page;
    EXPECT_TRUE(Has(page, "page 2 of")) << page;

    // Adds to the text already there, so the lines run from 1 to 400 without a gap.
    for (int i = 21; i <= 400; ++i)
        instructions += "Line " + std::to_string(i) + " of a procedure that runs on.\n";
    f.stage().Instructions = instructions;
    const fs::path cut = f.Write(options);
    const std::string cutPage = PackFixture::PageText(cut, 2);
    EXPECT_TRUE(Has(cutPage, "[cut here")) << cutPage;
    EXPECT_FALSE(Has(cutPage, "Line 400 ")) << cutPage;
    // If the briefing had run on, page 3 would hold the rest of it.
    EXPECT_TRUE(Has(PackFixture::PageText(cut, 3), "Build sheet")); // the briefing kept to one page
}

TEST(MatchPack, CountsTargetsAndTheirPoints) {
    PackFixture f;
    // Works from the stage's props and the catalogue, without writing a PDF. The no-shoot is
    // counted but adds nothing to the points.
    const BriefingCounts c = CountTargets(f.stage(), f.ws->Catalogue);
    EXPECT_EQ(c.Paper, 2);
    EXPECT_EQ(c.Steel, 1);
    EXPECT_EQ(c.NoShoots, 1);
    EXPECT_EQ(c.MaximumPoints, 25); // two hits on each paper, one on the steel, 5 points each
}

TEST(WrapText, KeepsLineBreaksAndWrapsAtBlanks) {
    const ContextPtr cr = MeasuringContext();
    // Must come before any measuring, since widths depend on the font and size set in the context.
    UseFont(cr.get(), 3);
    // The limit is exactly the width of "abc def", so the second case tests a text that just fits
    // and the third has to move one word down.
    const double w = TextWidth(cr.get(), "abc def");
    // An empty list of lines marks the cases where the breaks depend on the font, which are
    // checked by their properties instead. CR LF counts as one break and a lone CR as one too,
    // while two line feeds leave an empty line between.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"abc def", {"abc def"}},
        {"abc def ghi", {"abc def", "ghi"}},
        {"abc\ndef", {"abc", "def"}},
        {"abc\r\ndef\rghi", {"abc", "def", "ghi"}},
        {"abc\n\ndef", {"abc", "", "def"}},
        {"abcdefghijklmnopqrstuvwxyz", {}}, // a word too long is cut
        {"\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F",
         {}}, // between characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = WrapText(cr.get(), c.text, w);
        // The small allowance covers rounding in the line that fills the width exactly.
        for (const std::string& line : lines) EXPECT_LE(TextWidth(cr.get(), line), w + 1e-9) << line;
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        } else {
            std::string joined;
            for (const std::string& line : lines) joined += line;
            // Cutting a word must neither lose nor add anything, so a hyphen at the break would
            // fail here.
            EXPECT_EQ(joined, c.text);
            EXPECT_GT(lines.size(), 1u);
        }
    }
}

TEST(ExportMatchPack, WritesThePackAndPutsTheCurrentStageBack) {
    PackFixture f;
    test::FakePrompter prompter;
    f.ws->Settings.WorkingDirectory = f.dir.path.string() + "/";
    f.ws->Settings.Paper = "Letter";
    // Not the first stage, so that a current stage left changed by the export would be noticed.
    f.ws->Match.CurrentStage = 1;
    const fs::path out = f.dir.path / "pack.pdf";

    // Answers to the save dialog are queued before the call that uses them.
    prompter.saveFiles.push_back(std::nullopt); // Cancel
    EXPECT_EQ(ExportMatchPack(*f.ws, prompter, f.pictures), FileOutcome::Cancelled);
    EXPECT_FALSE(fs::exists(out));

    prompter.saveFiles.push_back(out.string());
    EXPECT_EQ(ExportMatchPack(*f.ws, prompter, f.pictures), FileOutcome::Done);
    // Refers to an entry inside the prompter's list, so it is read before the next export asks
    // again.
    const FileDialogRequest& r = prompter.fileRequests.back();
    EXPECT_EQ(r.Filter, "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*");
    // Made from the match name. The file goes to the path the dialog returned, which here is a
    // different name.
    EXPECT_EQ(r.ProposedName, "Winter League pack.pdf");
    EXPECT_EQ(r.InitialFolder, f.dir.path.string() + "/");
    // Both stages have had their pictures taken by now, and the user must find the stage that was
    // open before.
    EXPECT_EQ(f.ws->Match.CurrentStage, 1);
    EXPECT_TRUE(Has(Output("pdfinfo '" + out.string() + "'"), "612 x 792 pts")); // the Paper setting's
    // Neither cancelling nor success shows a message, which also means that the one compared at
    // the end comes from the failed export.
    EXPECT_TRUE(prompter.messages.empty());

    // The folder is missing, so the file cannot be created. The export has to report that with the
    // full path and not make the folder.
    const std::string nowhere = (f.dir.path / "no-such-folder" / "pack.pdf").string();
    prompter.saveFiles.push_back(nowhere);
    EXPECT_EQ(ExportMatchPack(*f.ws, prompter, f.pictures), FileOutcome::Failed);
    EXPECT_EQ(prompter.messages,
              (std::vector<test::Message>{
                  {"warning", "Cannot create file: " + nowhere + " (the folder does not exist)"}}));
}

} // namespace
} // namespace mervanto
