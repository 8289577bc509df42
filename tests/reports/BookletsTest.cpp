// Both booklets piece by piece on a small match: the ticked stages, escaped texts, the page breaks,
// the stock tables with their size lines, the pictures asked for and the progress reported.
#include "reports/Booklets.h"
#include "ReportsFixture.h"
#include "app/StageChecks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mervanto::test {
namespace {

// Expected prologue of both booklets. One test compares a whole construction booklet character for
// character, so a change here must match the writer exactly, spaces included.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\froman"
    "\\fprq 2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}";
// The summary table and the stock tables open with the same row borders. The trailing space
// belongs to the expected text, since the cell borders follow directly.
const std::string kRowBorders =
    "\\trowd\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 "
    "\\trbrdrb\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 ";
const std::string kCell =
    "\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs ";
// The head closes its own row, so item rows come straight after it. With no items the expected
// text goes on at once with "\\pard\\par".
const std::string kStockHead =
    kRowBorders + kCell + "\\cellx6400" + kCell +
    "\\cellx8414\\pard \\intbl\\f1\\fs32\\b Prop Name\\cell\\b Quantity\\cell\\row";

using Calls = std::vector<std::pair<int, int>>;

// Three stages in slots 0, 2 and 5, the last one not ticked; one of them with no texts or targets.
class BookletsTest : public ReportsTest {
protected:
    BookletStageList list;
    Calls progress;

    // The list is built last, because it gets a line for each stage in use at that moment. The
    // typed values are chosen so that a wrong filter, order or escape shows up in the expected
    // texts.
    void SetUp() override {
        ws->Settings.AuthorsClub = "Riverside Club";
        // Braces delimit groups in RTF, so the booklets must write this name as "Winter \\{1\\}".
        match().MatchName = "Winter {1}";
        match().MatchVenue = "Riverside";
        match().MatchDate = "10 January 2027";
        match().LocalRules = "Cold range.\nEars on.";
        // Index 0 keeps its outer spaces, index 1 holds nothing but blanks and is dropped, and
        // index 2 is not set here. Index 3 must still be printed, so a gap does not end the
        // search.
        match().Assumptions[0] = "  Two hits.  ";
        match().Assumptions[1] = " \t ";
        match().Assumptions[3] = "Steel calibrated.";

        Stage& a = OpenStage(0, "Box Drill", "1", "Bay 1");
        a.DesignersName = "Sam";
        // The rounds total in the summary is 10 + 0 = 10. The 7 rounds of the unticked stage below
        // would make it 17.
        a.RoundCount = 10;
        a.CourseType = MediumCourse;
        a.ScoringType = Comstock;
        a.Instructions = "Load.\nEngage T1.";
        a.StartPosition = "In the box.";
        // The two 200 by 180 walls are placed with another size between them, so counting must
        // group by size and not by neighbours: 2 of one and 1 of the other.
        Place(0, "Wall; Simple", {200, 180});
        Place(0, "Wall; Simple", {200, 120});
        Place(0, "Wall; Simple", {200, 180});
        // 300 and 399 share the size line "2 of Stack of 3", so a part of a hundred is dropped and
        // not rounded up.
        Place(0, "Tyres; Stack", {300});
        Place(0, "Tyres; Stack", {399});
        Place(0, "Drum; 44Gal");
        // The last argument makes this a construction item, which the stock tables leave out.
        Place(0, "Table", {}, true);
        a.PaperCount = 4; // as typed, whatever the props say
        a.SteelCount = 2;

        Stage& b = OpenStage(2, "Caf\xc3\xa9", "2", "Bay 2");
        b.DesignersName = "Jo";
        b.CourseType = ShortShoot;
        b.ScoringType = FixedTime;
        Place(2, "Wall; Doorway", {600, 200});
        Place(2, "Wall; Simple", {200, 180});
        Place(2, "Classic Target");
        // A count of zero leaves the "Paper" piece out of the course line, although a target has
        // just been placed on this stage.
        b.PaperCount = 0;

        Stage& c = OpenStage(5, "Spare", "3", "Bay 1");
        c.RoundCount = 7;
        // This size appears nowhere else, so a stock table that wrongly counted the unticked stage
        // would gain an extra size line.
        Place(5, "Wall; Simple", {300, 250});

        list = BookletStages(match());
        list.Ticked[2] = 0;
    }

    // The callback holds a pointer to the fixture and appends to its progress, so it may be called
    // only while the running test exists.
    BookletProgress Recorder() {
        return [this](int done, int count) { progress.emplace_back(done, count); };
    }
};

TEST_F(BookletsTest, StageListHoldsEveryStageInUseTicked) {
    const BookletStageList fresh = BookletStages(match());
    ASSERT_EQ(fresh.Count, 3);
    EXPECT_EQ((std::vector<int>{fresh.Slots[0], fresh.Slots[1], fresh.Slots[2]}),
              (std::vector<int>{0, 2, 5}));
    EXPECT_EQ((std::vector<int>{fresh.Ticked[0], fresh.Ticked[1], fresh.Ticked[2]}),
              (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(BookletLineText(match().Stages[2]), "Caf\xc3\xa9, Stage 2");
}

TEST_F(BookletsTest, ProfileBookletPieceByPiece) {
    std::ostringstream out;
    WriteProfileBooklet(out, *ws, list, pictures, Recorder());
    ExpectPieces(
        out.str(),
        {kHeader, "\\uc1\\f1\\fs72\\qc\\b Riverside Club\\par", "\\f1\\fs48\\qc\\b Winter \\{1\\}\\par",
         "\\f1\\fs36\\qc\\b at the: Riverside\\par", "\\f1\\fs36\\qc\\b on: 10 January 2027\\par\\par\\par",
         // summary table
         kRowBorders, kCell, "\\cellx3000", kCell, "\\cellx5400", kCell, "\\cellx7400", kCell,
         "\\cellx8414\\pard ", "\\intbl\\f1\\fs20", " Stage Name\\cell", " Range\\cell", " Designer\\cell",
         " Rounds\\cell\\row",                                                                    //
         "\\intbl\\f1\\fs20", " Box Drill\\cell", " Bay 1\\cell", " Sam\\cell", " 10\\cell\\row", //
         "\\intbl\\f1\\fs20", " Caf\\u233\\'e9\\cell", " Bay 2\\cell", " Jo\\cell", " 0\\cell\\row",
         "\\intbl\\f1\\fs20 \\cell \\cell \\qr Total Rounds \\cell\\ql 10\\cell\\row\\pard\\par",
         "\\pard\\par",
         // rules and assumptions, the blank one skipped, the others with their spaces
         "\\f1\\fs32\\ql Local Rules:\\par", "\\f1\\fs20\\ql Cold range.\\line\nEars on.\\par",
         "\\f1\\fs32\\ql Assumptions:\\par",
         "\\f1\\fs20\\ql Unless otherwise stated in the Stage profile the following applies :\\par\\par",
         "\\f1\\fs20\\ql   Two hits.  \\par", "\\f1\\fs20\\ql Steel calibrated.\\par", "\\par", "\\page",
         // stage 1
         "\\f1\\fs32\\ql Stage 1, Bay 1, Box Drill, 10 Rounds\\par",
         "\\f1\\fs24\\ql Medium Course, Comstock, ", "4 Paper, ", "2 Plate(s) / Popper(s), ", "\\par\\par\n",
         "\\f1\\fs32\\ql Stage Instructions\\par", "\\f1\\fs24\\ql Load.\\line\nEngage T1.\\par\\par",
         "\\f1\\fs32\\ql Start Position\\par", "\\f1\\fs24\\ql In the box.\\par\\par", kSmallPictureBlock,
         "\\page",
         // stage 2: heading, course line and picture only; the unticked last line still
         // leaves a page break after it
         "\\f1\\fs32\\ql Stage 2, Bay 2, Caf\\u233\\'e9, 0 Rounds\\par",
         "\\f1\\fs24\\ql Short Shoot, Fixed Time, ", "\\par\\par\n", kSmallPictureBlock, "\\page", "\\par}"});
    EXPECT_EQ(pictures.taken, (std::vector<std::pair<int, PictureKind>>{{0, PictureKind::RealView},
                                                                        {2, PictureKind::RealView}}));
    // The count is that of the ticked stages, not of the three list lines. The first report comes
    // with nothing done, so two stages give three calls.
    EXPECT_EQ(progress, (Calls{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(BookletsTest, ProfileBookletCarriesTheStageChecksOnlyWhenAsked) {
    std::ostringstream plain;
    WriteProfileBooklet(plain, *ws, list, pictures);
    EXPECT_EQ(plain.str().find("Minimum Rounds"), std::string::npos);
    EXPECT_EQ(plain.str().find("Stage Checks"), std::string::npos);

    // A typed count over the Medium Course limit gives the summary a finding.
    match().Stages[0].RoundManual = 1;
    match().Stages[0].RoundCount = 30;
    list.CheckSummary = 1;
    std::ostringstream checked;
    WriteProfileBooklet(checked, *ws, list, pictures);
    const std::string rtf = checked.str();
    // The expected number comes from the counting function itself, because it depends on the
    // placed props and the catalogue and not on the typed 30.
    const std::string needed = std::to_string(AutoRoundCount(match().Stages[0], ws->Catalogue));
    const std::size_t minimum = rtf.find("\\f1\\fs24\\ql Minimum Rounds: " + needed + "\\par\\par");
    ASSERT_NE(minimum, std::string::npos);
    // This also proves that the heading exists: a failed search gives npos, the largest value, and
    // nothing is greater than that.
    EXPECT_GT(minimum, rtf.find("Box Drill, 30 Rounds")) << "on the stage's own page";
    const std::vector<StageFinding> found = CheckStage(*ws, 0, ws->Settings.Rules);
    // Without this check an empty list of findings would let the loop below pass without testing
    // anything.
    ASSERT_FALSE(found.empty());
    for (const StageFinding& f : found)
        EXPECT_NE(rtf.find("\\f1\\fs24\\ql " + f.Text + "\\par", minimum), std::string::npos) << f.Text;
    EXPECT_NE(rtf.find("Minimum Rounds: ", minimum + 1), std::string::npos) << "the second ticked stage";
}

TEST_F(BookletsTest, ProfileBookletEndsWithoutPageBreakAfterTheLastLine) {
    list.Ticked[2] = 1;
    list.Ticked[0] = 0;
    std::ostringstream out;
    WriteProfileBooklet(out, *ws, list, pictures);
    const std::string doc = out.str();
    EXPECT_EQ(doc.substr(doc.size() - kSmallPictureBlock.size() - 5), kSmallPictureBlock + "\\par}");
    // Searching the whole document covers the summary table as well as the stage pages.
    EXPECT_EQ(doc.find("Box Drill"), std::string::npos);
}

TEST_F(BookletsTest, NoStageTickedWritesTheMatchPartsOnly) {
    list.Ticked = {};
    std::ostringstream profile, construction;
    WriteProfileBooklet(profile, *ws, list, pictures, Recorder());
    WriteConstructionBooklet(construction, *ws, list, pictures, Recorder());
    // The total row is written even when no stage contributes to it, and then shows 0.
    EXPECT_NE(profile.str().find("Total Rounds \\cell\\ql 0\\cell"), std::string::npos);
    const std::string end = "Steel calibrated.\\par\\par\\page\\par}";
    EXPECT_EQ(profile.str().substr(profile.str().size() - end.size()), end);
    // The whole text is compared here, so anything extra fails too. The stock table shrinks to its
    // head, and one page break still follows it.
    EXPECT_EQ(construction.str(), kHeader +
                                      "\\uc1\\f1\\fs32\\ql\\b Winter \\{1\\} at Riverside\\par on 10 January "
                                      "2027\\par\\par\\f1\\fs32\\ql\\b Master Stock List\\par" +
                                      kStockHead + "\\pard\\par\\page\\par}");
    EXPECT_TRUE(pictures.taken.empty());
    // With nothing ticked the callback is not called at all, not even with 0 of 0.
    EXPECT_TRUE(progress.empty());
}

// Builds one expected stock row. Size lines start with "\\par" inside the first cell, so an item
// stays one table row however many sizes it has; the quantity is the sum over the sizes.
std::string Row(const std::string& name, const std::vector<std::string>& sizes, int quantity) {
    std::string row = "\\intbl\\f1\\plain\\fs24 " + name;
    for (const auto& s : sizes) row += "\\par\\f1\\fs20\\ql    " + s;
    return row + "\\f1\\fs24\\cell " + std::to_string(quantity) + "\\cell\\row";
}

// The master list adds up the ticked stages: the 200 by 180 wall stands twice on stage 1 and once
// on stage 2, giving 3, and one 200 by 120 wall makes the total 4. The stage lists then repeat the
// count for one stage at a time.
TEST_F(BookletsTest, ConstructionBookletPieceByPiece) {
    std::ostringstream out;
    WriteConstructionBooklet(out, *ws, list, pictures, Recorder());
    const auto pictureHeading = [](const std::string& title, const std::string& stage,
                                   const std::string& range) {
        return "\\f1\\plain\\fs28\\ql " + title + " of Stage \\b " + stage +
               "\\par\\f1\\plain\\fs28\\ql on: \\b " + range + "\\par\\par";
    };
    ExpectPieces(
        out.str(),
        {kHeader, "\\uc1\\f1\\fs32\\ql\\b Winter \\{1\\} at Riverside\\par ", "on 10 January 2027\\par\\par",
         "\\f1\\fs32\\ql\\b Master Stock List\\par", kStockHead,
         // Ticked stages only, byte order; the table (a construction item) and the unticked
         // stage's wall are in no line.
         Row("Classic Target", {}, 1), Row("Drum; 44Gal", {}, 1), Row("Tyres; Stack", {"2 of Stack of 3"}, 2),
         Row("Wall; Doorway", {"1 of 6.00 Wide x 2.00 High"}, 1),
         Row("Wall; Simple", {"3 of 2.00 Wide x 1.80 High", "1 of 2.00 Wide x 1.20 High"}, 4),
         "\\pard\\par\\page",
         // stage 1
         "\\uc1\\f1\\plain\\fs28\\ql Winter \\{1\\} on 10 January 2027\\par",
         "\\f1\\plain\\fs28\\ql Stage Stock List for Stage \\b 1, Box Drill\\par",
         "\\f1\\plain\\fs28\\ql on: \\b Bay 1\\par\\par", kStockHead, Row("Drum; 44Gal", {}, 1),
         Row("Tyres; Stack", {"2 of Stack of 3"}, 2),
         Row("Wall; Simple", {"2 of 2.00 Wide x 1.80 High", "1 of 2.00 Wide x 1.20 High"}, 3), "\\pard\\par",
         "\\page", pictureHeading("Plan View", "1, Box Drill", "Bay 1"), kSmallPictureBlock, "\\page",
         pictureHeading("3D View", "1, Box Drill", "Bay 1"), kSmallPictureBlock, "\\page",
         // stage 2, not the list's last line
         "\\uc1\\f1\\plain\\fs28\\ql Winter \\{1\\} on 10 January 2027\\par",
         "\\f1\\plain\\fs28\\ql Stage Stock List for Stage \\b 2, Caf\\u233\\'e9\\par",
         "\\f1\\plain\\fs28\\ql on: \\b Bay 2\\par\\par", kStockHead, Row("Classic Target", {}, 1),
         Row("Wall; Doorway", {"1 of 6.00 Wide x 2.00 High"}, 1),
         Row("Wall; Simple", {"1 of 2.00 Wide x 1.80 High"}, 1), "\\pard\\par", "\\page",
         pictureHeading("Plan View", "2, Caf\\u233\\'e9", "Bay 2"), kSmallPictureBlock, "\\page",
         pictureHeading("3D View", "2, Caf\\u233\\'e9", "Bay 2"), kSmallPictureBlock, "\\page", "\\par}"});
    // Each ticked stage gives its plan before its 3D view, in the order of the pages. Progress
    // still counts stages, not pictures.
    EXPECT_EQ(pictures.taken, (std::vector<std::pair<int, PictureKind>>{{0, PictureKind::PlanView},
                                                                        {0, PictureKind::RealView},
                                                                        {2, PictureKind::PlanView},
                                                                        {2, PictureKind::RealView}}));
    EXPECT_EQ(progress, (Calls{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(BookletsTest, StageOfConstructionItemsOnlyStillHasItsPages) {
    Stage& d = OpenStage(7, "Build", "4", "Bay 3");
    Place(7, "Wall; Simple", {200, 180}, true);
    list = BookletStages(match());
    // The new list comes back with every line ticked, so the other stages are unticked by slot and
    // slot 7 alone remains.
    for (int i = 0; i < list.Count; ++i) list.Ticked[i] = list.Slots[i] == 7;
    std::ostringstream out;
    WriteConstructionBooklet(out, *ws, list, pictures);
    const std::string doc = out.str();
    EXPECT_NE(doc.find("Master Stock List\\par" + kStockHead + "\\pard\\par\\page"), std::string::npos);
    EXPECT_NE(doc.find("for Stage \\b 4, Build\\par\\f1\\plain\\fs28\\ql on: \\b Bay 3\\par\\par" +
                       kStockHead + "\\pard\\par\\page"),
              std::string::npos);
    EXPECT_EQ(pictures.taken.size(), 2u);
    // Confirms that the wall really was stored as a construction item; otherwise the empty stock
    // tables above would prove nothing.
    EXPECT_EQ(d.Props[0].Ci, 1);
}

} // namespace
} // namespace mervanto::test
