// The profile and construction booklets, piece by piece; every user text goes through RtfText so
// braces, backslashes, accents and line breaks read back as typed. Each paragraph sets what it
// needs after \pard and \plain, so no bold or alignment leaks from one into the next.
#include "reports/Booklets.h"

#include "app/StageChecks.h"
#include "model/Kit.h"
#include "reports/Rtf.h"
#include "reports/SettingOut.h"
#include "reports/StockCount.h"

#include <ctime>
#include <deque>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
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

// Walks the ticked lines in list order, reporting progress. Each stage's pages start with their
// own page break, so nothing blank follows the last one.
template <class F> void ForEachTicked(const BookletStageList& list, const BookletProgress& progress, F&& f) {
    const int n = TickedCount(list);
    int done = 0;
    for (int i = 0; i < list.Count; ++i) {
        if (!list.Ticked[i]) continue;
        if (progress) progress(done, n);
        f(list.Slots[i]);
        ++done;
    }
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

void RulesAndAssumptions(std::ostream& out, const Match& match) {
    if (!match.LocalRules.empty())
        out << "\\f1\\fs32\\ql Local Rules:\\par"
            << "\\f1\\fs20\\ql " << RtfText(match.LocalRules) << "\\par";
    out << "\\f1\\fs32\\ql Assumptions:\\par"
        << "\\f1\\fs20\\ql Unless otherwise stated in the Stage profile the following applies :\\par\\par";
    for (const std::string& a : match.Assumptions)
        if (!TrimBlanks(a).empty()) out << "\\f1\\fs20\\ql " << RtfText(a) << "\\par";
    out << "\\par";
}

// A paragraph that starts a new page: \pagebb for readers that drop a \page straight after a
// table, \page for those that know no \pagebb; each reader makes one break of the two.
constexpr const char* kNewPage = "\\pard\\pagebb\\page";

// Room the picture pages keep for the two heading lines above a picture and for the footer.
constexpr int kPictureHeadingTwips = 1300;
constexpr int kFooterTwips = 500;

// The props of the stage that are no-shoots, construction items or not: they are on the range.
int NoShootCount(const Stage& st, const PropCatalogue& catalogue) {
    int n = 0;
    for (int j = 0; j < st.PropScanEnd(); ++j) {
        const Prop& p = st.Props[j];
        if (!p.InUse || p.TypeIndex < 0 || p.TypeIndex >= catalogue.Count) continue;
        if (catalogue.Types[p.TypeIndex].Name.find("No Shoot") != std::string::npos) ++n;
    }
    return n;
}

// The document's start: header, the paper with its margins, and the footer every page carries.
void DocumentStart(std::ostream& out, const Workspace& ws, const BookletStageList& list) {
    const Match& m = ws.Match;
    out << kRtfHeader << PageSetup(PageOf(PaperInUse(ws.Settings))) << "{\\footer\\pard\\plain\\qc\\f1\\fs16 "
        << RtfText(m.MatchName) << ", match date " << RtfText(m.MatchDate);
    if (!list.WrittenOn.empty()) out << ", written " << RtfText(list.WrittenOn);
    out << "\\par}\n";
}

// The document's text and pictures in order, each picture encoded on a thread of its own while the
// next is drawn: text written after a pending picture waits behind it, and at most kInFlight
// pictures are held at a time, so memory stays bounded by a few pictures.
class OrderedOut final : public std::streambuf {
public:
    explicit OrderedOut(std::ostream& sink) : sink_(sink) {}
    ~OrderedOut() override { Finish(); }

    // The picture's block in its place; whatever is written next goes after it.
    void Add(std::future<std::optional<std::string>> block) {
        while (queue_.size() >= kInFlight) WriteFront();
        queue_.push_back({std::move(block), {}});
    }
    // Writes what is still pending; false when a picture could not be encoded.
    bool Finish() {
        while (!queue_.empty()) WriteFront();
        return ok_;
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (queue_.empty())
            sink_.write(s, n);
        else
            queue_.back().After.append(s, std::size_t(n));
        return n;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }

private:
    static constexpr std::size_t kInFlight = 2;
    struct Pending {
        std::future<std::optional<std::string>> Block;
        std::string After;
    };
    void WriteFront() {
        Pending& front = queue_.front();
        const std::optional<std::string> block = front.Block.get();
        if (block)
            sink_.write(block->data(), std::streamsize(block->size()));
        else
            ok_ = false;
        sink_.write(front.After.data(), std::streamsize(front.After.size()));
        queue_.pop_front();
    }

    std::ostream& sink_;
    std::deque<Pending> queue_;
    bool ok_ = true;
};

// The heading above a picture, kept on the picture's page, then the picture fitted below it.
void PicturePage(std::ostream& out, OrderedOut& ordered, const Workspace& ws, const BookletStageList& list,
                 PictureSource& pictures, int s, PictureKind kind, bool newPage) {
    const Stage& st = ws.Match.Stages[s];
    out << (newPage ? kNewPage : "\\pard") << "\\keepn\\plain\\f1\\fs28\\ql "
        << (kind == PictureKind::PlanView ? "Plan View" : "3D View") << " of Stage \\b "
        << RtfText(st.StageNumber) << ", " << RtfText(st.StageName) << "\\par"
        << "\\pard\\keepn\\plain\\f1\\fs28\\ql on: \\b " << RtfText(st.RangeName) << "\\par\\par";
    const RtfPage page = PageOf(PaperInUse(ws.Settings));
    const int boxWidth = page.TextWidth();
    const int boxHeight = page.TextHeight() - kPictureHeadingTwips - kFooterTwips;
    const PictureCamera camera = kind == PictureKind::RealView ? list.Camera : PictureCamera::Overview;
    Picture picture = pictures.Take(s, kind, RequestFor(boxWidth, boxHeight, camera));
    out << "\\pard\\plain\\qc ";
    ordered.Add(std::async(std::launch::async,
                           [picture = std::move(picture), boxWidth, boxHeight,
                            fallback = ws.Settings.BitmapFallback]() -> std::optional<std::string> {
                               std::ostringstream block;
                               WritePictureBlock(block, picture, boxWidth, boxHeight, fallback);
                               if (!block) return std::nullopt;
                               return std::move(block).str();
                           }));
    out << "\\pard";
}

void StageProfile(std::ostream& out, const Stage& st, const PropCatalogue& catalogue) {
    out << kNewPage << "\\plain\\f1\\fs32\\ql Stage " << RtfText(st.StageNumber) << ", "
        << RtfText(st.RangeName) << ", " << RtfText(st.StageName) << ", " << st.RoundCount << " Rounds\\par";
    out << "\\pard\\plain\\f1\\fs24\\ql " << NameOf(kCourseTypeNames, st.CourseType) << ", "
        << NameOf(kScoringTypeNames, st.ScoringType) << ", ";
    if (st.PaperCount != 0) out << st.PaperCount << " Paper, ";
    if (st.SteelCount != 0) out << st.SteelCount << " Plate(s) / Popper(s), ";
    if (const int noShoots = NoShootCount(st, catalogue); noShoots != 0) out << noShoots << " No-shoot(s), ";
    out << "\\par\\par\n";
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
    auto counters = std::make_unique<StockCounters>();
    CountStock(*counters, ws.Match, ws.Catalogue, stages);
    for (const int t : ListStockTypes(*counters, ws.Catalogue)) {
        out << "\\intbl\\plain\\f1\\fs24"
            << " " << RtfText(ws.Catalogue.Types[t].Name);
        for (const auto& [text, count] :
             CollectSizeLines(ws.Match, ws.Catalogue, t, stages, ws.Settings.Imperial))
            out << "\\par\\f1\\fs20\\ql    " << count << " of " << RtfText(text);
        const std::int32_t quantity =
            quantityStage ? counters->Counts[t][*quantityStage] : counters->Totals[t];
        out << "\\f1\\fs24\\cell"
            << " " << quantity << "\\cell\\row";
    }
}

// The setting-out table after a stage's stock list, on the same page when it fits.
void SettingOutRtf(std::ostream& out, const SettingOutTable& table) {
    out << "\\pard\\plain\\sb240\\keepn\\f1\\fs28\\ql\\b Setting Out\\par"
        << "\\pard\\plain\\keepn\\f1\\fs18\\ql " << RtfText(table.Datum) << "\\par";
    static constexpr int kRight[] = {600, 2300, 3300, 4300, 5200, 6150, 9600};
    const auto row = [&](const std::vector<std::string>& cells, bool head) {
        out << kTableRowBorders;
        if (head) out << "\\trhdr";
        for (const int right : kRight) out << kCellBorders << "\\cellx" << right;
        out << "\\pard\\intbl\\plain\\f1\\fs18" << (head ? "\\b" : "");
        for (std::size_t c = 0; c < std::size(kRight); ++c)
            out << ' ' << (c < cells.size() ? RtfText(cells[c]) : std::string()) << "\\cell";
        out << "\\row";
    };
    row(table.Heads, true);
    for (const auto& cells : table.Rows) row(cells, false);
}

void StageConstruction(std::ostream& out, OrderedOut& ordered, const Workspace& ws,
                       const BookletStageList& list, int s, PictureSource& pictures) {
    const Match& m = ws.Match;
    const Stage& st = m.Stages[s];
    out << kNewPage << "\\uc1\\plain\\f1\\fs28\\ql " << RtfText(m.MatchName) << " on " << RtfText(m.MatchDate)
        << "\\par"
        << "\\pard\\plain\\f1\\fs28\\ql Stage Stock List for Stage \\b " << RtfText(st.StageNumber) << ", "
        << RtfText(st.StageName) << "\\par"
        << "\\plain\\f1\\fs28\\ql on: \\b " << RtfText(st.RangeName) << "\\par\\par";
    StockTableHead(out);
    StageSet only;
    only.set(s);
    StockTableRows(out, ws, only, s);
    SettingOutRtf(out, BuildSettingOut(st, ws.Catalogue, ws.Settings.Imperial));
    PicturePage(out, ordered, ws, list, pictures, s, PictureKind::PlanView, true);
    PicturePage(out, ordered, ws, list, pictures, s, PictureKind::RealView, true);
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

std::string WrittenNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

void WriteProfileBooklet(std::ostream& file, const Workspace& ws, const BookletStageList& list,
                         PictureSource& pictures, const BookletProgress& progress) {
    OrderedOut ordered(file);
    std::ostream out(&ordered);
    const Match& m = ws.Match;
    DocumentStart(out, ws, list);
    out << "\\uc1\\f1\\fs72\\qc\\b " << RtfText(ws.Settings.AuthorsClub) << "\\par"
        << "\\f1\\fs48\\qc\\b " << RtfText(m.MatchName) << "\\par"
        << "\\f1\\fs36\\qc\\b at the: " << RtfText(m.MatchVenue) << "\\par"
        << "\\f1\\fs36\\qc\\b on: " << RtfText(m.MatchDate) << "\\par\\par\\par\\b0";
    SummaryTable(out, m, list);
    RulesAndAssumptions(out, m);
    ForEachTicked(list, progress, [&](int s) {
        StageProfile(out, m.Stages[s], ws.Catalogue);
        if (list.CheckSummary) StageCheckSummary(out, ws, s);
        PicturePage(out, ordered, ws, list, pictures, s, PictureKind::RealView, false);
    });
    out << "\\par}";
    if (!ordered.Finish()) file.setstate(std::ios::failbit);
}

void WriteConstructionBooklet(std::ostream& file, const Workspace& ws, const BookletStageList& list,
                              PictureSource& pictures, const BookletProgress& progress) {
    OrderedOut ordered(file);
    std::ostream out(&ordered);
    const Match& m = ws.Match;
    DocumentStart(out, ws, list);
    out << "\\uc1\\f1\\fs32\\ql\\b " << RtfText(m.MatchName) << " at " << RtfText(m.MatchVenue) << "\\par "
        << "on " << RtfText(m.MatchDate) << "\\par\\par";
    out << "\\f1\\fs32\\ql\\b Master Stock List\\par";
    StockTableHead(out);
    StageSet ticked;
    for (int i = 0; i < list.Count; ++i)
        if (list.Ticked[i]) ticked.set(list.Slots[i]);
    StockTableRows(out, ws, ticked, std::nullopt);
    ForEachTicked(list, progress, [&](int s) { StageConstruction(out, ordered, ws, list, s, pictures); });
    out << "\\pard\\par}";
    if (!ordered.Finish()) file.setstate(std::ios::failbit);
}

} // namespace mervanto
