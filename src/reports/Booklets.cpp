// The profile and construction booklets, piece by piece; every user text goes through RtfText so
// braces, backslashes, accents and line breaks read back as typed.
#include "reports/Booklets.h"

#include "app/StageChecks.h"
#include "model/Kit.h"
#include "reports/Rtf.h"
#include "reports/StockCount.h"

#include <memory>
#include <optional>
#include <string_view>

namespace mervanto {
namespace {

// Summary and stock tables share their row borders.
constexpr const char* kTableRowBorders = "\\trowd\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10 "
                                         "\\trbrdrl\\brdrs\\brdrw10 "
                                         "\\trbrdrb\\brdrs\\brdrw10 "
                                         "\\trbrdrr\\brdrs\\brdrw10 ";
constexpr const char* kCellBorders =
    "\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs ";

// An index outside the table gives an empty text instead of a read past its end. The sign is
// tested before the cast, since a negative value turned into size_t would become a huge one.
template <std::size_t N> const char* NameOf(const std::array<const char*, N>& names, std::int32_t i) {
    return i >= 0 && std::size_t(i) < N ? names[std::size_t(i)] : "";
}

// Looks at the first Count entries only; the arrays have room for all kStageSlots, and what lies
// behind Count is not part of the list.
int TickedCount(const BookletStageList& list) {
    int n = 0;
    for (int i = 0; i < list.Count; ++i) n += list.Ticked[i] ? 1 : 0;
    return n;
}

// Walks the ticked lines in list order, reporting progress; last says whether the line ends the
// whole list (ticked or not), which decides the page break after it.
template <class F> void ForEachTicked(const BookletStageList& list, const BookletProgress& progress, F&& f) {
    // The total is counted before the walk because progress reports it with the first page
    // already.
    const int n = TickedCount(list);
    int done = 0;
    for (int i = 0; i < list.Count; ++i) {
        if (!list.Ticked[i]) continue;
        // Reported before f runs, so done is the number of finished pages. With three lines and
        // the middle one unticked the calls are (0, 2), (1, 2) and, after the loop, (2, 2).
        if (progress) progress(done, n);
        // The test is on the position in the list, not among the ticked lines: with three lines
        // and the third unticked, f gets false both times and its caller writes a page break after
        // each page.
        f(list.Slots[i], i == list.Count - 1);
        ++done;
    }
    // Without the n > 0 test an empty selection would report (0, 0).
    if (progress && n > 0) progress(n, n);
}

// The row definition is written once and the rows below reuse it, so each row must close exactly
// four cells. The \cellx values are right edges measured from the left margin, not widths: the
// second column runs from 3000 to 5400.
void SummaryTable(std::ostream& out, const Match& match, const BookletStageList& list) {
    out << kTableRowBorders << kCellBorders << "\\cellx3000" << kCellBorders << "\\cellx5400" << kCellBorders
        << "\\cellx7400" << kCellBorders << "\\cellx8414\\pard "
        << "\\intbl\\f1\\fs20"
        << " Stage Name\\cell"
        << " Range\\cell"
        << " Designer\\cell"
        << " Rounds\\cell\\row";
    // Adds up the ticked stages only, so the last row matches the rows printed above it.
    long total = 0;
    for (int i = 0; i < list.Count; ++i) {
        if (!list.Ticked[i]) continue;
        const Stage& st = match.Stages[list.Slots[i]];
        out << "\\intbl\\f1\\fs20"
            << " " << RtfText(st.StageName) << "\\cell"
            << " " << RtfText(st.RangeName) << "\\cell"
            << " " << RtfText(st.DesignersName) << "\\cell"
            << " " << st.RoundCount << "\\cell\\row";
        total += st.RoundCount;
    }
    // Two blank cells keep the caption in the third column and the total under the rounds. \ql
    // undoes the right alignment before the number, and \pard ends the table so that the following
    // text is not taken into it.
    out << "\\intbl\\f1\\fs20 \\cell \\cell \\qr Total Rounds \\cell\\ql " << total
        << "\\cell\\row\\pard\\par"
        << "\\pard\\par";
}

// Without local rules their heading is left out too, while the assumptions heading and its opening
// sentence are written even when no assumption follows. The closing \page puts whatever comes next
// on a fresh page.
void RulesAndAssumptions(std::ostream& out, const Match& match) {
    if (!match.LocalRules.empty())
        out << "\\f1\\fs32\\ql Local Rules:\\par"
            << "\\f1\\fs20\\ql " << RtfText(match.LocalRules) << "\\par";
    out << "\\f1\\fs32\\ql Assumptions:\\par"
        << "\\f1\\fs20\\ql Unless otherwise stated in the Stage profile the following applies :\\par\\par";
    // Trimming only decides whether a line counts as blank; a line that is kept is written with
    // its own spaces.
    for (const std::string& a : match.Assumptions)
        if (!TrimBlanks(a).empty()) out << "\\f1\\fs20\\ql " << RtfText(a) << "\\par";
    out << "\\par"
        << "\\page";
}

// Writes the heading lines and the briefing of one stage but no page break, because the caller may
// still add the check summary and adds the picture to the same page.
void StageProfile(std::ostream& out, const Stage& st) {
    out << "\\f1\\fs32\\ql Stage " << RtfText(st.StageNumber) << ", " << RtfText(st.RangeName) << ", "
        << RtfText(st.StageName) << ", " << st.RoundCount << " Rounds\\par";
    out << "\\f1\\fs24\\ql " << NameOf(kCourseTypeNames, st.CourseType) << ", "
        << NameOf(kScoringTypeNames, st.ScoringType) << ", ";
    // A zero count drops out with its caption, so a stage without steel shows no "0 Plate(s) /
    // Popper(s)".
    if (st.PaperCount != 0) out << st.PaperCount << " Paper, ";
    if (st.SteelCount != 0) out << st.SteelCount << " Plate(s) / Popper(s), ";
    out << "\\par\\par\n";
    // An empty text takes its heading with it; the same goes for the start position below.
    if (!st.Instructions.empty())
        out << "\\f1\\fs32\\ql Stage Instructions\\par"
            << "\\f1\\fs24\\ql " << RtfText(st.Instructions) << "\\par\\par";
    if (!st.StartPosition.empty())
        out << "\\f1\\fs32\\ql Start Position\\par"
            << "\\f1\\fs24\\ql " << RtfText(st.StartPosition) << "\\par\\par";
}

// The rounds the targets need and what the stage checks found, against the limits in use.
void StageCheckSummary(std::ostream& out, const Workspace& ws, int s) {
    // Worked out from the stage and the catalogue, whereas the profile heading prints the stored
    // RoundCount, so the two numbers can differ.
    out << "\\f1\\fs24\\ql Minimum Rounds: " << AutoRoundCount(ws.Match.Stages[s], ws.Catalogue)
        << "\\par\\par";
    out << "\\f1\\fs32\\ql Stage Checks\\par";
    const std::vector<StageFinding> found = CheckStage(ws, s, ws.Settings.Rules);
    if (found.empty()) out << "\\f1\\fs24\\ql No findings\\par";
    for (const StageFinding& f : found) out << "\\f1\\fs24\\ql " << RtfText(f.Text) << "\\par";
    out << "\\par";
}

// Opens a two-column table that StockTableRows continues. The rows bring no definition of their
// own, so this must come directly before them, and the caller ends the table with \pard.
void StockTableHead(std::ostream& out) {
    out << kTableRowBorders << kCellBorders << "\\cellx6400" << kCellBorders << "\\cellx8414\\pard "
        << "\\intbl\\f1\\fs32"
        << "\\b Prop Name\\cell"
        << "\\b Quantity\\cell\\row";
}

// The rows of one stock table; the size lines cover the same stages as the quantities, which are
// the totals or, for a stage's own list, that stage's counts.
void StockTableRows(std::ostream& out, const Workspace& ws, const StageSet& stages,
                    std::optional<int> quantityStage) {
    // Fresh counters for each table, so nothing counted for one stage's list carries over into the
    // next.
    auto counters = std::make_unique<StockCounters>();
    CountStock(*counters, ws.Match, ws.Catalogue, stages);
    for (const int t : ListStockTypes(*counters, ws.Catalogue)) {
        // \plain switches off the bold that the table head turned on.
        out << "\\intbl\\f1\\plain\\fs24"
            << " " << RtfText(ws.Catalogue.Types[t].Name);
        // Each size line begins with \par inside the still open name cell, so a prop's sizes stand
        // under its name and share its one quantity.
        for (const auto& [text, count] :
             CollectSizeLines(ws.Match, ws.Catalogue, t, stages, ws.Settings.Imperial))
            out << "\\par\\f1\\fs20\\ql    " << count << " of " << RtfText(text);
        // With a stage given, stages holds that same slot alone. A type placed twice in one ticked
        // stage and three times in another shows 5 in the master list and 2 or 3 in the stages'
        // own lists.
        const std::int32_t quantity =
            quantityStage ? counters->Counts[t][*quantityStage] : counters->Totals[t];
        out << "\\f1\\fs24\\cell"
            << " " << quantity << "\\cell\\row";
    }
}

// The title goes out unescaped, so it must be a plain literal without braces or backslashes, as
// both callers pass. \plain ends the bold left on by the line before.
void PictureHeading(std::ostream& out, const char* title, const Stage& st) {
    out << "\\f1\\plain\\fs28\\ql " << title << " of Stage \\b " << RtfText(st.StageNumber) << ", "
        << RtfText(st.StageName) << "\\par"
        << "\\f1\\plain\\fs28\\ql on: \\b " << RtfText(st.RangeName) << "\\par\\par";
}

void StageConstruction(std::ostream& out, const Workspace& ws, int s, bool last, PictureSource& pictures) {
    const Match& m = ws.Match;
    const Stage& st = m.Stages[s];
    out << "\\uc1\\f1\\plain\\fs28\\ql " << RtfText(m.MatchName) << " on " << RtfText(m.MatchDate) << "\\par"
        << "\\f1\\plain\\fs28\\ql Stage Stock List for Stage \\b " << RtfText(st.StageNumber) << ", "
        << RtfText(st.StageName) << "\\par"
        << "\\f1\\plain\\fs28\\ql on: \\b " << RtfText(st.RangeName) << "\\par\\par";
    StockTableHead(out);
    // A set with this one slot limits the size lines to the stage, and passing s as well selects
    // its column of the counts.
    StageSet only;
    only.set(s);
    StockTableRows(out, ws, only, s);
    // \pard leaves the stock table before the page break, so the plan picture's heading does not
    // become part of a row.
    out << "\\pard\\par"
        << "\\page";
    PictureHeading(out, "Plan View", st);
    WritePicture(out, pictures, s, PictureKind::PlanView);
    out << "\\page";
    PictureHeading(out, "3D View", st);
    WritePicture(out, pictures, s, PictureKind::RealView);
    // The break comes after a stage, not before it, so the last line of the list leaves no empty
    // page behind.
    if (!last) out << "\\page";
}

} // namespace

// Packs the used slots together: with slots 0, 2 and 5 in use, Slots starts 0, 2, 5 and Count is
// 3. A position in the list is therefore not a slot number, and readers go through Slots.
BookletStageList BookletStages(const Match& match) {
    BookletStageList list;
    for (int s = 0; s < kStageSlots; ++s) {
        if (!match.Stages[s].InUse) continue;
        list.Slots[list.Count] = s;
        list.Ticked[list.Count] = 1;
        ++list.Count;
    }
    return list;
}

std::string BookletLineText(const Stage& stage) {
    return stage.StageName + ", Stage " + stage.StageNumber;
}

void WriteProfileBooklet(std::ostream& out, const Workspace& ws, const BookletStageList& list,
                         PictureSource& pictures, const BookletProgress& progress) {
    const Match& m = ws.Match;
    out << kRtfHeader;
    out << "\\uc1\\f1\\fs72\\qc\\b " << RtfText(ws.Settings.AuthorsClub) << "\\par"
        << "\\f1\\fs48\\qc\\b " << RtfText(m.MatchName) << "\\par"
        << "\\f1\\fs36\\qc\\b at the: " << RtfText(m.MatchVenue) << "\\par"
        << "\\f1\\fs36\\qc\\b on: " << RtfText(m.MatchDate) << "\\par\\par\\par";
    SummaryTable(out, m, list);
    RulesAndAssumptions(out, m);
    // The check summary, when asked for, goes between the briefing and the picture of the same
    // stage.
    ForEachTicked(list, progress, [&](int s, bool last) {
        StageProfile(out, m.Stages[s]);
        if (list.CheckSummary) StageCheckSummary(out, ws, s);
        WritePicture(out, pictures, s, PictureKind::RealView);
        if (!last) out << "\\page";
    });
    // This brace closes the document group that kRtfHeader opens, so it has to be the last thing
    // written.
    out << "\\par}";
}

void WriteConstructionBooklet(std::ostream& out, const Workspace& ws, const BookletStageList& list,
                              PictureSource& pictures, const BookletProgress& progress) {
    const Match& m = ws.Match;
    out << kRtfHeader;
    out << "\\uc1\\f1\\fs32\\ql\\b " << RtfText(m.MatchName) << " at " << RtfText(m.MatchVenue) << "\\par "
        << "on " << RtfText(m.MatchDate) << "\\par\\par";
    out << "\\f1\\fs32\\ql\\b Master Stock List\\par";
    StockTableHead(out);
    // Turns list positions into stage slots, since the counting works by slot. With nothing ticked
    // the set stays empty and the master list is still written.
    StageSet ticked;
    for (int i = 0; i < list.Count; ++i)
        if (list.Ticked[i]) ticked.set(list.Slots[i]);
    // No single stage is named here, so the quantities are the totals over the ticked set.
    StockTableRows(out, ws, ticked, std::nullopt);
    out << "\\pard\\par\\page";
    ForEachTicked(list, progress, [&](int s, bool last) { StageConstruction(out, ws, s, last, pictures); });
    out << "\\par}";
}

} // namespace mervanto
