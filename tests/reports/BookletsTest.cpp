// Both booklets piece by piece on a small match: the ticked stages, escaped texts, the page breaks,
// the stock tables with their size lines, the pictures asked for and the progress reported.
#include "reports/Booklets.h"
#include "ReportsFixture.h"
#include "app/StageChecks.h"
#include "reports/Rtf.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mervanto::test {
namespace {

// Expected opening of both booklets, complete up to the first paragraph. The braces of the match
// name set in SetUp come out as \{1\}, since bare braces would open and close an RTF group. The
// margins of 1134 on all four sides are what the picture box below is worked out from: 11906 less
// 2 x 1134 leaves 9638 twips of text width.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\froman"
    "\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}"
    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134"
    "{\\footer\\pard\\plain\\qc\\f1\\fs16 Winter \\{1\\}, match date 10 January 2027, written 2027-01-02 "
    "10:30"
    "\\par}\n";
// Row opening with its outer borders. It comes before any cell, because \trowd starts the row's
// definition and the cells that follow belong to it.
const std::string kRowBorders =
    "\\trowd\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 "
    "\\trbrdrb\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 ";
// Border words for one cell. RTF applies them to the next \cellx, so the block has to be repeated
// in front of every column edge.
const std::string kCell =
    "\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs ";
// Heading row of the stock tables: two columns with their right edges at 6400 and 8414 twips. It
// is put together from the two strings above, which must stay defined before it, because strings
// at this level are initialised in the order they are written.
const std::string kStockHead =
    kRowBorders + kCell + "\\cellx6400" + kCell +
    "\\cellx8414\\pard \\intbl\\f1\\fs32\\b Prop Name\\cell\\b Quantity\\cell\\row";
// A new page: \pagebb for readers that drop a \page after a table, \page for the others.
const std::string kNewPage = "\\pard\\pagebb\\page";
// The A4 text area less the picture's heading and the footer, in twips.
constexpr int kBoxWidth = 9638, kBoxHeight = 12770;
// The fallback argument is left at its default here. The box is passed in full, so a booklet
// asking for its picture in another box is compared with this one.
const std::string kPicture = PictureBlock(SmallPicture(), kBoxWidth, kBoxHeight);

std::string PictureHeading(const std::string& title, const std::string& stage, const std::string& range,
                           bool newPage) {
    // Both heading lines carry \keepn, keep with next, so that a page break cannot part them from
    // the picture. The final \pard clears the centring before whatever follows.
    return (newPage ? kNewPage : "\\pard") + "\\keepn\\plain\\f1\\fs28\\ql " + title + " of Stage \\b " +
           stage + "\\par\\pard\\keepn\\plain\\f1\\fs28\\ql on: \\b " + range +
           "\\par\\par\\pard\\plain\\qc " + kPicture + "\\pard";
}

using Calls = std::vector<std::pair<int, int>>;

// Three stages in slots 0, 2 and 5, the last one not ticked; one of them with no texts or targets.
class BookletsTest : public ReportsTest {
protected:
    // Filled at the end of SetUp. Tests change its ticks, camera or check option afterwards and
    // before they write a booklet.
    BookletStageList list;
    // Pairs of done and count, in the order they were reported.
    Calls progress;

    // No base SetUp is called from here, so ws and match() must be usable on entry. The stages are
    // opened before the list is built, because the list is drawn from the slots in use at that
    // moment.
    void SetUp() override {
        ws->Settings.AuthorsClub = "Riverside Club";
        match().MatchName = "Winter {1}";
        match().MatchVenue = "Riverside";
        match().MatchDate = "10 January 2027";
        // The line break has to come out as \line, which keeps both lines in one paragraph.
        match().LocalRules = "Cold range.\nEars on.";
        // Four cases in one array: text with outer blanks, which are kept; blanks alone, which
        // give no paragraph; an entry not set here; and a text after that gap, which must still be
        // written.
        match().Assumptions[0] = "  Two hits.  ";
        match().Assumptions[1] = " \t ";
        match().Assumptions[3] = "Steel calibrated.";

        Stage& a = OpenStage(0, "Box Drill", "1", "Bay 1");
        a.DesignersName = "Sam";
        a.RoundCount = 10;
        a.CourseType = MediumCourse;
        a.ScoringType = Comstock;
        a.Instructions = "Load.\nEngage T1.";
        a.StartPosition = "In the box.";
        // The two equal walls are placed with a different one between them, so the stock list has
        // to group by size over the whole stage and not just over neighbours: 2 of 1.80 m and 1 of
        // 1.20 m.
        Place(0, "Wall; Simple", {200, 180});
        Place(0, "Wall; Simple", {200, 120});
        Place(0, "Wall; Simple", {200, 180});
        // Heights of 300 and 399 share the one size line "2 of Stack of 3", so 399 must not be
        // rounded up to a stack of 4.
        Place(0, "Tyres; Stack", {300});
        Place(0, "Tyres; Stack", {399});
        Place(0, "Drum; 44Gal");
        // The last argument marks the prop as a construction item, which sets its Ci field and
        // keeps it out of the stock lists.
        Place(0, "Table", {}, true);
        Place(0, "Classic No Shoot");
        a.PaperCount = 4; // as typed, whatever the props say
        a.SteelCount = 1;

        Stage& b = OpenStage(2, "Caf\xc3\xa9", "2", "Bay {2}");
        b.DesignersName = "Jo";
        b.CourseType = ShortShoot;
        b.ScoringType = FixedTime;
        // SettingOutFollowsEachStockList reaches these props by index, 0 for the doorway and 2 for
        // the target, so their order matters.
        Place(2, "Wall; Doorway", {600, 200});
        Place(2, "Wall; Simple", {200, 180});
        Place(2, "Classic Target");
        // Set after the target is placed, so that the course line has no paper entry although the
        // stage holds a target.
        b.PaperCount = 0;

        Stage& c = OpenStage(5, "Spare", "3", "Bay 1");
        // A count the summary must leave out: the total stays 10 + 0 = 10, where 17 would show
        // that the unticked stage was added in.
        c.RoundCount = 7;
        Place(5, "Wall; Simple", {300, 250});

        // Building the list again would tick every stage, so the changes to it come after this
        // line.
        list = BookletStages(match());
        list.Ticked[2] = 0;
        // A fixed time keeps the footer text the same on every run.
        list.WrittenOn = "2027-01-02 10:30";
    }

    // The callback holds this fixture's address and appends to progress. Two booklets written with
    // it in one test therefore share one record.
    BookletProgress Recorder() {
        return [this](int done, int count) { progress.emplace_back(done, count); };
    }
};

TEST_F(BookletsTest, StageListHoldsEveryStageInUseTicked) {
    // Taken afresh, because SetUp has already unticked a line of the member list.
    const BookletStageList fresh = BookletStages(match());
    ASSERT_EQ(fresh.Count, 3);
    EXPECT_EQ((std::vector<int>{fresh.Slots[0], fresh.Slots[1], fresh.Slots[2]}),
              (std::vector<int>{0, 2, 5}));
    EXPECT_EQ((std::vector<int>{fresh.Ticked[0], fresh.Ticked[1], fresh.Ticked[2]}),
              (std::vector<int>{1, 1, 1}));
    // The line shown for a stage has the name first, then the number, and is plain UTF-8. The
    // booklet headings have the number first and are escaped.
    EXPECT_EQ(BookletLineText(match().Stages[2]), "Caf\xc3\xa9, Stage 2");
}

TEST_F(BookletsTest, ProfileBookletPieceByPiece) {
    // Set to something other than the default, so that the check on the requests shows the choice
    // being passed on.
    list.Camera = PictureCamera::Saved;
    std::ostringstream out;
    WriteProfileBooklet(out, *ws, list, pictures, Recorder());
    // Stage 1 shows the typed 4 paper and 1 steel. No no-shoot count is typed in SetUp, so that 1
    // goes with the placed prop. Stage 2 has neither instructions nor a start position, and its
    // headings for them must be missing too.
    ExpectPieces(
        out.str(),
        {kHeader, "\\uc1\\f1\\fs72\\qc\\b Riverside Club\\par", "\\f1\\fs48\\qc\\b Winter \\{1\\}\\par",
         "\\f1\\fs36\\qc\\b at the: Riverside\\par", "\\f1\\fs36\\qc\\b on: 10 January 2027\\par\\par\\par",
         "\\b0", // the title alone is bold
         // summary table
         kRowBorders, kCell, "\\cellx3000", kCell, "\\cellx5400", kCell, "\\cellx7400", kCell,
         "\\cellx8414\\pard ", "\\intbl\\f1\\fs20", " Stage Name\\cell", " Range\\cell", " Designer\\cell",
         " Rounds\\cell\\row",                                                                    //
         "\\intbl\\f1\\fs20", " Box Drill\\cell", " Bay 1\\cell", " Sam\\cell", " 10\\cell\\row", //
         "\\intbl\\f1\\fs20", " Caf\\u233\\'e9\\cell", " Bay \\{2\\}\\cell", " Jo\\cell", " 0\\cell\\row",
         "\\intbl\\f1\\fs20 \\cell \\cell \\qr Total Rounds \\cell\\ql 10\\cell\\row\\pard\\par",
         "\\pard\\par",
         // rules and assumptions, the blank one skipped, the others with their spaces
         "\\f1\\fs32\\ql Local Rules:\\par", "\\f1\\fs20\\ql Cold range.\\line\nEars on.\\par",
         "\\f1\\fs32\\ql Assumptions:\\par",
         "\\f1\\fs20\\ql Unless otherwise stated in the Stage profile the following applies :\\par\\par",
         "\\f1\\fs20\\ql   Two hits.  \\par", "\\f1\\fs20\\ql Steel calibrated.\\par", "\\par",
         // stage 1, one steel target and one no-shoot
         kNewPage, "\\plain\\f1\\fs32\\ql Stage 1, Bay 1, Box Drill, 10 Rounds\\par",
         "\\pard\\plain\\f1\\fs24\\ql Medium Course, Comstock, ", "4 Paper, ", "1 Plate(s) / Popper(s), ",
         "1 No-shoot(s), ", "\\par\\par\n", "\\f1\\fs32\\ql Stage Instructions\\par",
         "\\f1\\fs24\\ql Load.\\line\nEngage T1.\\par\\par", "\\f1\\fs32\\ql Start Position\\par",
         "\\f1\\fs24\\ql In the box.\\par\\par", PictureHeading("3D View", "1, Box Drill", "Bay 1", false),
         // stage 2: heading, course line and picture only, and nothing after its page
         kNewPage, "\\plain\\f1\\fs32\\ql Stage 2, Bay \\{2\\}, Caf\\u233\\'e9, 0 Rounds\\par",
         "\\pard\\plain\\f1\\fs24\\ql Short Shoot, Fixed Time, ", "\\par\\par\n",
         PictureHeading("3D View", "2, Caf\\u233\\'e9", "Bay \\{2\\}", false), "\\par}"});
    // The first number is the stage's slot, so the second ticked stage appears as 2 and not as 1.
    EXPECT_EQ(pictures.taken, (std::vector<std::pair<int, PictureKind>>{{0, PictureKind::RealView},
                                                                        {2, PictureKind::RealView}}));
    for (const PictureRequest& r : pictures.requests) {
        // 150 dpi over the box: 9638 and 12770 twips.
        EXPECT_EQ(r.MaxWidth, 1004);
        // Twips are 1440 to the inch, so 12770 x 150 / 1440 = 1330.2 and 9638 x 150 / 1440 =
        // 1003.96. Both are rounded up to the next whole pixel.
        EXPECT_EQ(r.MaxHeight, 1331);
        EXPECT_EQ(r.Camera, PictureCamera::Saved);
    }
    // One report before any stage is done and one after each. The count is that of the ticked
    // stages, 2, not of the three in the list.
    EXPECT_EQ(progress, (Calls{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(BookletsTest, PaperSettingAndFallbackReachTheDocument) {
    // The boxes follow from the paper: the width less 2 x 1134, the height less 2 x 1134 and a
    // further 1800 for heading and footer. For Letter that is 12240 - 2268 = 9972 and 15840 - 2268
    // - 1800 = 11772. The lower-case name must select Letter as well.
    const struct {
        std::string paper;
        std::string setup;
        int boxWidth, boxHeight;
    } cases[] = {
        {"A3", "\\paperw16838\\paperh23811", 14570, 19743},
        {"letter", "\\paperw12240\\paperh15840", 9972, 11772},
    };
    for (const auto& c : cases) {
        ws->Settings.Paper = c.paper;
        for (const bool fallback : {false, true}) {
            ws->Settings.BitmapFallback = fallback;
            std::ostringstream profile, construction;
            WriteProfileBooklet(profile, *ws, list, pictures);
            WriteConstructionBooklet(construction, *ws, list, pictures);
            // Made from this case's box and fallback flag, so finding it in a booklet shows that
            // both settings arrived at the picture.
            const std::string block = PictureBlock(SmallPicture(), c.boxWidth, c.boxHeight, fallback);
            for (const std::string& doc : {profile.str(), construction.str()}) {
                EXPECT_NE(doc.find(c.setup + "\\margl1134"), std::string::npos) << c.paper;
                EXPECT_NE(doc.find("\\qc " + block + "\\pard"), std::string::npos) << c.paper;
                // \nonshppict opens the second copy of a picture, for readers that don't know the
                // newer form. Comparing its presence with the flag covers both directions: there
                // when asked for, absent otherwise.
                EXPECT_EQ(doc.find("\\nonshppict") != std::string::npos, fallback) << c.paper;
            }
        }
    }
}

TEST_F(BookletsTest, ProfileBookletCarriesTheStageChecksOnlyWhenAsked) {
    std::ostringstream plain;
    WriteProfileBooklet(plain, *ws, list, pictures);
    // CheckSummary is not touched before this booklet, so this also fixes the default as off.
    EXPECT_EQ(plain.str().find("Minimum Rounds"), std::string::npos);
    EXPECT_EQ(plain.str().find("Stage Checks"), std::string::npos);

    // A typed count over the Medium Course limit gives the summary a finding.
    match().Stages[0].RoundManual = 1;
    // The same 30 appears in the stage heading searched for below.
    match().Stages[0].RoundCount = 30;
    list.CheckSummary = 1;
    std::ostringstream checked;
    WriteProfileBooklet(checked, *ws, list, pictures);
    const std::string rtf = checked.str();
    // Counted from the props, so the expected minimum does not follow the typed 30.
    const std::string needed = std::to_string(AutoRoundCount(match().Stages[0], ws->Catalogue));
    const std::size_t minimum = rtf.find("\\f1\\fs24\\ql Minimum Rounds: " + needed + "\\par\\par");
    // The later searches start from this position, so the test stops here when the line is
    // missing.
    ASSERT_NE(minimum, std::string::npos);
    // If the heading were missing, find would return npos, the largest value, and this comparison
    // would fail as well.
    EXPECT_GT(minimum, rtf.find("Box Drill, 30 Rounds")) << "on the stage's own page";
    const std::vector<StageFinding> found = CheckStage(*ws, 0, ws->Settings.Rules);
    // Without this, an empty list of findings would let the loop below pass without checking
    // anything.
    ASSERT_FALSE(found.empty());
    for (const StageFinding& f : found)
        EXPECT_NE(rtf.find("\\f1\\fs24\\ql " + f.Text + "\\par", minimum), std::string::npos) << f.Text;
    // Starting one character further on skips the line already found, so a match has to be another
    // stage's.
    EXPECT_NE(rtf.find("Minimum Rounds: ", minimum + 1), std::string::npos) << "the second ticked stage";
}

TEST_F(BookletsTest, ProfileBookletEndsWithoutPageBreakAfterTheLastLine) {
    // Ticks the list's last line, the opposite of the other tests, where the last stage written is
    // followed by an unticked one. The first line is unticked to show that leaving out the start
    // works too.
    list.Ticked[2] = 1;
    list.Ticked[0] = 0;
    std::ostringstream out;
    WriteProfileBooklet(out, *ws, list, pictures);
    const std::string doc = out.str();
    // The picture is followed at once by the closing \par}, with no page break that would leave an
    // empty page at the end.
    const std::string end = PictureHeading("3D View", "3, Spare", "Bay 1", false) + "\\par}";
    EXPECT_EQ(doc.substr(doc.size() - end.size()), end);
    // An unticked stage must be missing from the summary table as well as from the pages.
    EXPECT_EQ(doc.find("Box Drill"), std::string::npos);
}

TEST_F(BookletsTest, NoStageTickedWritesTheMatchPartsOnly) {
    // Clears the ticks alone. WrittenOn keeps its value, so the header can still be compared with
    // kHeader.
    list.Ticked = {};
    std::ostringstream profile, construction;
    WriteProfileBooklet(profile, *ws, list, pictures, Recorder());
    WriteConstructionBooklet(construction, *ws, list, pictures, Recorder());
    EXPECT_NE(profile.str().find("Total Rounds \\cell\\ql 0\\cell"), std::string::npos);
    // The assumptions, which come last of the match parts, run straight into the end of the
    // document.
    const std::string end = "Steel calibrated.\\par\\par\\par}";
    EXPECT_EQ(profile.str().substr(profile.str().size() - end.size()), end);
    // Compared as a whole: the stock table keeps its heading row although there is nothing to
    // list, and no page follows.
    EXPECT_EQ(construction.str(), kHeader +
                                      "\\uc1\\f1\\fs32\\ql\\b Winter \\{1\\} at Riverside\\par on 10 January "
                                      "2027\\par\\par\\f1\\fs32\\ql\\b Master Stock List\\par" +
                                      kStockHead + "\\pard\\par}");
    EXPECT_TRUE(pictures.taken.empty());
    // Both booklets report to the same record, so neither of them may send even a first report of
    // 0 out of 0.
    EXPECT_TRUE(progress.empty());
}

// Expected stock row. The sizes are extra paragraphs inside the name's cell, which is why they
// come before the first \cell. The quantity is given by the caller and not added up here, so a
// test states both, as in 3 and 1 of two sizes with 4 in all.
std::string Row(const std::string& name, const std::vector<std::string>& sizes, int quantity) {
    std::string row = "\\intbl\\plain\\f1\\fs24 " + name;
    for (const auto& s : sizes) row += "\\par\\f1\\fs20\\ql    " + s;
    return row + "\\f1\\fs24\\cell " + std::to_string(quantity) + "\\cell\\row";
}

// Takes each stage's setting-out section (from its heading to the next page) out of the document,
// for the pieces of the rest; returns them in order.
std::vector<std::string> TakeSettingOuts(std::string& doc) {
    std::vector<std::string> taken;
    const std::string start = "\\pard\\plain\\sb240\\keepn\\f1\\fs28\\ql\\b Setting Out\\par";
    // Each pass erases the heading it found, so searching again from the start finds the next
    // section and the loop comes to an end.
    for (std::size_t at; (at = doc.find(start)) != std::string::npos;) {
        // The page break stays in the document, since it belongs to the picture that follows. If
        // no break follows, end is npos and the section runs to the end of the text.
        const std::size_t end = doc.find(kNewPage, at);
        taken.push_back(doc.substr(at, end - at));
        doc.erase(at, end - at);
    }
    return taken;
}

TEST_F(BookletsTest, ConstructionBookletPieceByPiece) {
    std::ostringstream out;
    WriteConstructionBooklet(out, *ws, list, pictures, Recorder());
    std::string doc = out.str();
    // One section for each ticked stage. The call also takes them out of doc, which the pieces
    // below rely on.
    EXPECT_EQ(TakeSettingOuts(doc).size(), 2u);
    // The master list adds up the ticked stages: walls of 1.80 m are 2 from stage 1 and 1 from
    // stage 2, giving 3, and with the one of 1.20 m the quantity is 4. Sizes placed in centimetres
    // are printed in metres, 180 as 1.80 m.
    ExpectPieces(
        doc, {kHeader, "\\uc1\\f1\\fs32\\ql\\b Winter \\{1\\} at Riverside\\par ",
              "on 10 January 2027\\par\\par", "\\f1\\fs32\\ql\\b Master Stock List\\par", kStockHead,
              // Ticked stages only, byte order; the table (a construction item) and the unticked
              // stage's wall are in no line.
              Row("Classic No Shoot", {}, 1), Row("Classic Target", {}, 1), Row("Drum; 44Gal", {}, 1),
              Row("Tyres; Stack", {"2 of Stack of 3"}, 2),
              Row("Wall; Doorway", {"1 of 6.00 m Wide x 2.00 m High"}, 1),
              Row("Wall; Simple", {"3 of 2.00 m Wide x 1.80 m High", "1 of 2.00 m Wide x 1.20 m High"}, 4),
              // stage 1
              kNewPage, "\\uc1\\plain\\f1\\fs28\\ql Winter \\{1\\} on 10 January 2027\\par",
              "\\pard\\plain\\f1\\fs28\\ql Stage Stock List for Stage \\b 1, Box Drill\\par",
              "\\plain\\f1\\fs28\\ql on: \\b Bay 1\\par\\par", kStockHead, Row("Classic No Shoot", {}, 1),
              Row("Drum; 44Gal", {}, 1), Row("Tyres; Stack", {"2 of Stack of 3"}, 2),
              Row("Wall; Simple", {"2 of 2.00 m Wide x 1.80 m High", "1 of 2.00 m Wide x 1.20 m High"}, 3),
              PictureHeading("Plan View", "1, Box Drill", "Bay 1", true),
              PictureHeading("3D View", "1, Box Drill", "Bay 1", true),
              // stage 2, not the list's last line, and nothing after its pages
              kNewPage, "\\uc1\\plain\\f1\\fs28\\ql Winter \\{1\\} on 10 January 2027\\par",
              "\\pard\\plain\\f1\\fs28\\ql Stage Stock List for Stage \\b 2, Caf\\u233\\'e9\\par",
              "\\plain\\f1\\fs28\\ql on: \\b Bay \\{2\\}\\par\\par", kStockHead, Row("Classic Target", {}, 1),
              Row("Wall; Doorway", {"1 of 6.00 m Wide x 2.00 m High"}, 1),
              Row("Wall; Simple", {"1 of 2.00 m Wide x 1.80 m High"}, 1),
              PictureHeading("Plan View", "2, Caf\\u233\\'e9", "Bay \\{2\\}", true),
              PictureHeading("3D View", "2, Caf\\u233\\'e9", "Bay \\{2\\}", true), "\\pard\\par}"});
    // Within a stage the plan is taken before the 3D view, the same order as their pages.
    EXPECT_EQ(pictures.taken, (std::vector<std::pair<int, PictureKind>>{{0, PictureKind::PlanView},
                                                                        {0, PictureKind::RealView},
                                                                        {2, PictureKind::PlanView},
                                                                        {2, PictureKind::RealView}}));
    // Plans are always fitted; the 3D pictures take the list's camera.
    for (const PictureRequest& r : pictures.requests) EXPECT_EQ(r.Camera, PictureCamera::Overview);
    // Progress goes by stage and not by picture: four pictures are taken, yet the count is 2.
    EXPECT_EQ(progress, (Calls{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(BookletsTest, SettingOutFollowsEachStockList) {
    Stage& b = match().Stages[2];
    // Puts all props on the ground, so that the expected 0.00 m heights do not depend on how the
    // fixture places them.
    for (Prop& p : b.Props) p.Y = 0;
    // Four different values, so that swapped columns would show: X 250 is 2.50 m from the left, Z
    // 1200 is 12.00 m from the front, Y 150 is 1.50 m high, and R is the rotation in degrees.
    b.Props[2].X = 250, b.Props[2].Z = 1200, b.Props[2].Y = 150, b.Props[2].R = 90;
    b.Props[0].Ci = 1; // built by the crew too, so it is set out though not in the stock list
    // Ticks by slot, so the test does not depend on which line of the list the stage has.
    for (int i = 0; i < list.Count; ++i) list.Ticked[i] = list.Slots[i] == 2;
    std::ostringstream out;
    WriteConstructionBooklet(out, *ws, list, pictures);
    std::string doc = out.str();
    const std::vector<std::string> sections = TakeSettingOuts(doc);
    // Stops the test before sections[0] is read from an empty vector.
    ASSERT_EQ(sections.size(), 1u);
    // Right edges of the seven columns. The last, 9600, stays just inside the A4 text width of
    // 9638.
    const std::string cells = kCell + "\\cellx600" + kCell + "\\cellx2300" + kCell + "\\cellx3300" + kCell +
                              "\\cellx4300" + kCell + "\\cellx5200" + kCell + "\\cellx6150" + kCell +
                              "\\cellx9600";
    // The texts bring their own \cell marks, one for each column. \trhdr on the heading row makes
    // a reader repeat it when the table runs on to another page.
    const auto row = [&](const std::string& texts, bool head = false) {
        return kRowBorders + (head ? "\\trhdr" : "") + cells + "\\pard\\intbl\\plain\\f1\\fs18" +
               (head ? "\\b" : "") + texts + "\\row";
    };
    // Props are labelled #1 and #2 while the target has a T number of its own, so the target
    // listed third is still T1. A prop without sizes keeps its last cell, empty, because the row
    // must have as many \cell marks as edges.
    ExpectPieces(
        sections[0],
        {"\\pard\\plain\\sb240\\keepn\\f1\\fs28\\ql\\b Setting Out\\par",
         "\\pard\\plain\\keepn\\f1\\fs18\\ql Distances measured from the front-left corner of the bay: From "
         "Left "
         "across the bay, From Front downrange (the box named \"From Back\" holds this distance). "
         "Lengths in metres.\\par",
         row(" Prop\\cell Type\\cell From Left\\cell From Front\\cell Height\\cell Rotation\\cell "
             "Sizes\\cell",
             true),
         row(" #1\\cell Wall; Doorway\\cell 1.00 m\\cell 1.00 m\\cell 0.00 m\\cell 0\\u176\\'b0\\cell Wall "
             "Width 6.00 m; Wall Height 2.00 m; Wall Thickness 0.05 m; Left of Door 0.60 m; Door Width "
             "0.90 m; Door Height 1.70 m\\cell"),
         row(" #2\\cell Wall; Simple\\cell 1.00 m\\cell 1.00 m\\cell 0.00 m\\cell 0\\u176\\'b0\\cell Wall "
             "Width 2.00 m; Wall Height 1.80 m; Wall Thickness 0.05 m\\cell"),
         row(" T1\\cell Classic Target\\cell 2.50 m\\cell 12.00 m\\cell 1.50 m\\cell 90\\u176\\'b0\\cell "
             "\\cell")});
    EXPECT_EQ(doc.find("Setting Out"), std::string::npos);
}

TEST_F(BookletsTest, StageOfConstructionItemsOnlyStillHasItsPages) {
    Stage& d = OpenStage(7, "Build", "4", "Bay 3");
    Place(7, "Wall; Simple", {200, 180}, true);
    // The list from SetUp does not know slot 7, which was opened after it was built.
    list = BookletStages(match());
    for (int i = 0; i < list.Count; ++i) list.Ticked[i] = list.Slots[i] == 7;
    std::ostringstream out;
    WriteConstructionBooklet(out, *ws, list, pictures);
    std::string doc = out.str();
    // The setting-out section stands between the stock table and the next page. It is removed so
    // that the two can be searched for as neighbours below.
    TakeSettingOuts(doc);
    // The heading row is directly followed by the new page, so the construction item gave no stock
    // row.
    EXPECT_NE(doc.find("Master Stock List\\par" + kStockHead + kNewPage), std::string::npos);
    EXPECT_NE(doc.find("for Stage \\b 4, Build\\par\\plain\\f1\\fs28\\ql on: \\b Bay 3\\par\\par" +
                       kStockHead + kNewPage),
              std::string::npos);
    // The plan and the 3D view are still taken for a stage with nothing in stock.
    EXPECT_EQ(pictures.taken.size(), 2u);
    // Confirms what the test rests on: the wall really is marked as a construction item.
    EXPECT_EQ(d.Props[0].Ci, 1);
}

} // namespace
} // namespace mervanto::test
