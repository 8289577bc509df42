// Writing and reading match files. The stage blocks go through the stage file's shared lines;
// this file adds the match header, the assumptions and the stage picker.
#include "persist/MatchFile.h"

#include "model/Units.h"
#include "persist/FileText.h"

#include <istream>
#include <ostream>

namespace mervanto {

namespace {

// Turns a match into lines of text and reads such text back into a ReadContext. Saving puts out
// the header lines, a checksum over them, the assumptions and then a block for each stage in use.
// Loading takes two passes over the same text: ScanStageNames lists the stages, and ReadMatchFile
// loads those still ticked by running the lines through kMatchTests. The handlers share one
// FileReader, whose counters, flags and Stage pointer carry state from line to line, so the order
// of lines matters.
constexpr const char* kMatchVersionLine = "Mervanto Match file written with version ";

constexpr const MatchField& kNameRow = FieldNamed(kMatchFields, "MatchName");
constexpr const MatchField& kCompilerRow = FieldNamed(kMatchFields, "MatchCompiler");
constexpr const MatchField& kDateRow = FieldNamed(kMatchFields, "MatchDate");
constexpr const MatchField& kVenueRow = FieldNamed(kMatchFields, "MatchVenue");
constexpr const MatchField& kAssumptionsRow = FieldNamed(kMatchFields, "Assumptions");

// The match's texts as the header carries them, in the rows' order.
void WriteMatchLines(HeaderWriter& w, const MatchTexts& texts) {
    // The table's order is the order of lines in the file; rows stored elsewhere are skipped.
    for (const MatchField& f : kMatchFields) {
        if (f.Where != Stored::MatchLine) continue;
        if (f.Key == kLocalRulesItem.Line)
            WriteTextItem(w, kLocalRulesItem, texts.*f.Ref.Text, false);
        else
            w.WriteHeaderLine(TextLine(f, texts));
    }
}

void LocalRules(FileReader& r, std::string_view s) {
    r.Ctx.Match.LocalRules = TrimBlanks(From(s, kLocalRulesItem.From, kLocalRulesItem.Max));
    r.LocalRulesExtended = false;
}

// The first extension line replaces what the plain LocalRules line gave, and later ones append.
// The plain line resets the flag, so it has to come before its extensions.
void LocalRulesExtension(FileReader& r, std::string_view s) {
    std::string& field = r.Ctx.Match.LocalRules;
    const std::string text = UnescapeTextPiece(s.substr(kLocalRulesItem.Extension.size()));
    if (!r.LocalRulesExtended) field.clear();
    r.LocalRulesExtended = true;
    // The inner min keeps the subtraction from wrapping below zero: a field already at
    // kMaxLongText gets 0 more characters.
    field.append(text, 0, kMaxLongText - std::min(kMaxLongText, field.size()));
}

void Assumption(FileReader& r, std::string_view s) {
    if (r.NextAssumption >= kAssumptionLines) return;
    (r.Ctx.Match.*kAssumptionsRow.Ref.TextList)[r.NextAssumption++] =
        TrimBlanks(From(s, kAssumptionsRow.Key.size() + 1, kAssumptionsRow.MaxLength));
}

void StageLine(FileReader& r, std::string_view s) {
    // The block before this line is settled first, while r.Stage has not yet moved on to the new
    // stage.
    CountBlockLosses(r);
    FinishStageBlock(r, "Temp. Range");
    SplitFields(s, r.Fields);
    const std::string name = TextFrom(r.Fields[0], 8, kNameLength);
    const StagePickerList& picker = *r.Picker;
    // Counts unticked stages too, because Ticked is matched by position and not by name; two
    // stages of the same name stay apart.
    const int entry = r.StageLinesSeen++;
    if (entry >= picker.Count || entry >= kStageSlots) {
        // The picker lists the file's first 32 stages; a later one is beyond them.
        if (picker.Count >= kStageSlots) ++r.StagesBeyondLimit;
        return;
    }
    if (!picker.Ticked[entry]) return;
    // Slots are handed out apart from the file's positions: ticks on entries 0 and 2 take two
    // slots in a row. The read stops when a ticked stage finds none left.
    if (r.NextStageSlot >= kStageSlots) {
        r.Stop(ReadEnd::TooManyStages, kTooManyStages);
        return;
    }
    Stage& st = r.Ctx.Match.Stages[r.NextStageSlot++];
    st.StageName = name;
    st.StageNumber = TextFrom(r.Fields[1], 8, kNameLength);
    st.InUse = 1;
    r.Stage = &st;
    // Per-stage state starts afresh, or the new stage would carry on the last one's prop index and
    // extension flags.
    r.NextProp = 0;
    r.RangeFound = false;
    r.InstructionsExtended = false;
    r.StartExtended = false;
}

// No row's text begins another's, so the start of a line fits at most one row; keep that so when
// adding one.
constexpr LineTest kMatchTests[] = {
    {"Mervanto", false, lines::Version},
    {"File is", false, lines::FileIs},
    {"Instructions", true, lines::Instructions},
    {"Start Position:", true, lines::StartPosition},
    {"Course Type:", true, lines::CourseType},
    {"Designers Name:", true, lines::DesignersName},
    {"Assumption", false, Assumption},
    {"Club", false,
     [](FileReader& r, std::string_view s) { r.Ctx.AuthorsClub = TextFrom(s, 7, kNameLength); }},
    {"MatchDate:", false, [](FileReader& r, std::string_view s) { ReadTextLine(kDateRow, r.Ctx.Match, s); }},
    {"MatchCompiler:", false,
     [](FileReader& r, std::string_view s) { ReadTextLine(kCompilerRow, r.Ctx.Match, s); }},
    {"MatchVenue:", false,
     [](FileReader& r, std::string_view s) { ReadTextLine(kVenueRow, r.Ctx.Match, s); }},
    {"MatchName", false,
     [](FileReader& r, std::string_view s) {
         r.Ctx.Match.MatchName = TextFrom(s, kNameRow.Key.size() + 1, kNameRow.MaxLength);
         r.Ctx.Match.MatchFileName = r.Ctx.Match.MatchName;
     }},
    {"Header", false, lines::HeaderCheck},
    {"Stage:", false, StageLine},
    {"Range:", true, lines::RangeName},
    {"RoundCount", true, lines::RoundCount},
    {"Scoring Type:", true, lines::ScoringType},
    {"ViewPoint", true, lines::ViewPointItems},
    {"ObjectName", true, lines::PropLine},
    {"+Instructions:", true, lines::InstructionsExtension},
    {"+Start Position:", true, lines::StartPositionExtension},
    {"LocalRules:", false, LocalRules},
    {"+LocalRules:", false, LocalRulesExtension},
};
static_assert(std::size(kMatchTests) <= kMaxLineTests);

} // namespace

void WriteMatchFile(std::ostream& out, std::string& headerText, const FileHeader& header, const Match& match,
                    const RangeLibrary& ranges, const PropCatalogue& catalogue) {
    DecimalSeparatorScope dot('.');
    HeaderWriter w(out, headerText);
    // The checksum is taken over this string, so anything the caller left in it would change the
    // result.
    headerText.clear();
    w.WriteHeaderLine(kMatchVersionLine + OneLine(header.ProgramVersion));
    w.WriteHeaderLine(header.ReadOnly ? "File is read-only" : "File is read-write");
    w.WriteHeaderLine("Compiler: " + OneLine(match.MatchCompiler, kLongLineLength));
    WriteMatchLines(w, match);
    w.WriteHeaderLine("File written " + OneLine(header.WrittenAt));
    // The sum is computed before its own line is added, and covers neither that line nor the
    // assumptions and stages below.
    w.WriteHeaderLine("Header Checksum: " + ChecksumText(HeaderChecksum(w.HeaderText())));
    for (const std::string& a : match.*kAssumptionsRow.Ref.TextList) {
        const std::string line = OneLine(TrimBlanks(a), kAssumptionsRow.MaxLength);
        // Blank assumptions leave no gap in the file: with the second of three blank, the third is
        // read back as the second.
        if (!TrimBlanks(line).empty())
            w.WriteHeaderLine(std::string(kAssumptionsRow.Key) + std::string(TrimBlanks(line)));
    }
    for (const Stage& st : match.Stages)
        if (st.InUse) WriteStageBlock(w, st, ranges, catalogue, BlockForm::MatchFile);
}

StagePickerList ScanStageNames(std::istream& in) {
    return ScanStageNames(RestOfStream(in));
}

StagePickerList ScanStageNames(std::string_view text) {
    StagePickerList list;
    FieldTable fields;
    TextLines lines(text);
    std::string_view line;
    // The count is tested first, so no name is stored past the last slot.
    while (list.Count < kStageSlots && lines.Next(line)) {
        const std::string_view s = TrimBlanks(line);
        if (!s.starts_with("Stage:")) continue;
        SplitFields(s, fields);
        list.Names[list.Count] = TextFrom(fields[0], 8, kNameLength);
        // Every stage starts ticked; the caller clears those not wanted.
        list.Ticked[list.Count] = 1;
        ++list.Count;
    }
    return list;
}

ReadResult ReadMatchFile(std::istream& in, ReadContext& ctx, const StagePickerList& picker) {
    return ReadMatchFile(RestOfStream(in), ctx, picker);
}

// The picker must come from a scan of this same text and outlive the call, since r keeps a pointer
// to it.
ReadResult ReadMatchFile(std::string_view text, ReadContext& ctx, const StagePickerList& picker) {
    FileReader r(ctx);
    r.Picker = &picker;
    ReadResult result = RunLineTests(text, r, kMatchTests);
    CountFileLosses(r, result);
    // A block is otherwise finished by the next Stage line, which the last one lacks.
    if (result.End == ReadEnd::Complete || result.End == ReadEnd::TooManyStages)
        FinishStageBlock(r, "Temp. Range");
    return result;
}

// Lines of a match file's own; see IsStageFileText.
constexpr std::string_view kMatchMarks[] = {
    "Mervanto Match file", "Mervanto Stage file", "MatchName:", "MatchDate:", "Assumptions =", "Stage:",
    "ObjectName=",         "Header Checksum:"};

// One matching line is enough; the version line need not be there.
bool IsMatchFileText(std::string_view text) {
    return AnyLineBegins(text, kMatchMarks);
}

std::string MatchPreviewText(const std::filesystem::path& path) {
    return PreviewText(path, true);
}

} // namespace mervanto
