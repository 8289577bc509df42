// Writing and reading match files. The stage blocks go through the stage file's shared lines;
// this file adds the match header, the assumptions and the stage picker.
#include "persist/MatchFile.h"

#include "model/Units.h"

#include <istream>
#include <ostream>

namespace mervanto {

namespace {

constexpr const char* kMatchVersionLine = "Mervanto Match file written with version ";
constexpr std::size_t kNameMax = 100;

void LocalRules(FileReader& r, std::string_view s) {
    r.ctx.match.LocalRules = TrimBlanks(From(s, kLocalRulesItem.from, kLocalRulesItem.max));
    r.localRulesExtended = false;
}

void LocalRulesExtension(FileReader& r, std::string_view s) {
    std::string& field = r.ctx.match.LocalRules;
    const std::string text = UnescapeTextPiece(s.substr(kLocalRulesItem.extension.size()));
    if (!r.localRulesExtended) field.clear();
    r.localRulesExtended = true;
    field.append(text, 0, kMaxLongText - std::min(kMaxLongText, field.size()));
}

void Assumption(FileReader& r, std::string_view s) {
    if (r.nextAssumption >= kAssumptionLines) return;
    r.ctx.match.Assumptions[r.nextAssumption++] = TrimBlanks(From(s, 15, 500));
}

void StageLine(FileReader& r, std::string_view s) {
    FinishStageBlock(r, "Temp. Range");
    SplitFields(s, r.fields);
    const std::string name(From(r.fields[0], 8, kNameMax));
    const StagePickerList& picker = *r.picker;
    const int entry = r.stageLinesSeen++;
    if (entry >= picker.Count || entry >= kStageSlots || !picker.Ticked[entry]) return;
    if (r.nextStageSlot >= kStageSlots) {
        r.Stop(ReadEnd::TooManyStages, kTooManyStages);
        return;
    }
    Stage& st = r.ctx.match.Stages[r.nextStageSlot++];
    st.StageName = name;
    st.StageNumber = From(r.fields[1], 8, kNameMax);
    st.InUse = 1;
    r.stage = &st;
    r.nextProp = 0;
    r.rangeFound = false;
    r.instructionsExtended = false;
    r.startExtended = false;
}

constexpr LineTest kMatchTests[] = {
    {"Mervanto", false, lines::Version},
    {"File is", false, lines::FileIs},
    {"Instructions", true, lines::Instructions},
    {"Start Position:", true, lines::StartPosition},
    {"Course Type:", true, lines::CourseType},
    {"Designers Name:", true, lines::DesignersName},
    {"Assumption", false, Assumption},
    {"Club", false,
     [](FileReader& r, std::string_view s) { r.ctx.AuthorsClub = std::string(From(s, 7, kNameMax)); }},
    {"MatchDate:", false,
     [](FileReader& r, std::string_view s) { r.ctx.match.MatchDate = TrimBlanks(From(s, 12, 4000)); }},
    {"MatchName", false,
     [](FileReader& r, std::string_view s) {
         r.ctx.match.MatchName = From(s, 12, kNameMax);
         r.ctx.match.MatchFileName = r.ctx.match.MatchName;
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

} // namespace

void WriteMatchFile(std::ostream& out, std::string& headerText, const FileHeader& header, const Match& match,
                    const RangeLibrary& ranges, const PropCatalogue& catalogue) {
    DecimalSeparatorScope dot('.');
    HeaderWriter w(out, headerText);
    headerText.clear();
    w.WriteHeaderLine(kMatchVersionLine + OneLine(header.ProgramVersion));
    w.WriteHeaderLine(header.ReadOnly ? "File is read-only" : "File is read-write");
    w.WriteHeaderLine("Compiler: " + OneLine(match.MatchCompiler));
    w.WriteHeaderLine("MatchName: " + OneLine(match.MatchName));
    w.WriteHeaderLine("MatchCompiler: " + OneLine(match.MatchCompiler));
    w.WriteHeaderLine("MatchDate: " + OneLine(match.MatchDate));
    w.WriteHeaderLine("MatchVenue: " + OneLine(match.MatchVenue));
    WriteTextItem(w, kLocalRulesItem, match.LocalRules, false);
    w.WriteHeaderLine("File written " + OneLine(header.WrittenAt));
    w.WriteHeaderLine("Header Checksum: " + ChecksumText(HeaderChecksum(w.HeaderText())));
    for (const std::string& a : match.Assumptions) {
        const std::string line = OneLine(TrimBlanks(a));
        if (!TrimBlanks(line).empty()) w.WriteHeaderLine("Assumptions = " + std::string(TrimBlanks(line)));
    }
    for (const Stage& st : match.Stages)
        if (st.InUse) WriteStageBlock(w, st, ranges, catalogue, BlockForm::MatchFile);
}

StagePickerList ScanStageNames(std::istream& in) {
    StagePickerList list;
    FieldTable fields;
    std::string line;
    while (list.Count < kStageSlots && ReadTextLine(in, line)) {
        const std::string_view s = TrimBlanks(line);
        if (!s.starts_with("Stage:")) continue;
        SplitFields(s, fields);
        list.Names[list.Count] = From(fields[0], 8, kNameMax);
        list.Ticked[list.Count] = 1;
        ++list.Count;
    }
    return list;
}

ReadResult ReadMatchFile(std::istream& in, ReadContext& ctx, const StagePickerList& picker) {
    FileReader r(ctx);
    r.picker = &picker;
    const ReadResult result = RunLineTests(in, r, kMatchTests);
    if (result.End == ReadEnd::Complete || result.End == ReadEnd::TooManyStages)
        FinishStageBlock(r, "Temp. Range");
    return result;
}

std::string MatchPreviewText(const std::filesystem::path& path) {
    return PreviewText(path, true);
}

} // namespace mervanto
