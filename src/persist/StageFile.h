// The stage file (".mvs") and everything the match file shares with it: the header values, the
// stage block's lines, the ViewPoint and prop lines, multi-line texts, and the line-test reader.
#pragma once

#include "model/Fields.h"
#include "model/Kit.h"
#include "model/Model.h"
#include "model/PropCatalogue.h"
#include "persist/HeaderChecksum.h"
#include "persist/RangeAssignment.h"
#include "persist/RangeLibrary.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace mervanto {

struct StagePickerList;

// What a read has just changed that a caller may want to show at once.
enum class ReadStep {
    StageNamed,    // a stage file's "Stage:" line gave the stage its name and number
    RangeNamed,    // a "Range:" line gave the stage its range name
    RangeAssigned, // the caller's answer to MissingRange moved the props onto a library range
};

// What a stage or match reader fills besides its stages: the document, the tables its lines name,
// the in-memory settings its header carries, and the caller's answer to the one question a read
// raises. Readers never talk to the user; what stops a read comes back in its ReadResult.
struct ReadContext {
    mervanto::Match& Match;
    const PropCatalogue& Catalogue;
    RangeLibrary& Ranges;
    std::string& AuthorsName;
    std::string& AuthorsClub;
    bool& ReadOnly;
    // Called at the end of every stage block whose "Range:" line named no library range: the range to
    // use and the offsets to move the props by, or nullopt (or no function) for the placeholder range.
    std::function<std::optional<RangeAssignment>(const Stage&)> MissingRange;
    // Called as each ReadStep happens; may be empty.
    std::function<void(ReadStep)> Stepped;
};

// How a read ended. Anything but Complete stopped the read early.
enum class ReadEnd { Complete, DamagedHeader, ConversionError, TooManyStages };

// A read's end and, when it stopped, the text the caller shows: in a warning box for DamagedHeader,
// in the error box otherwise. Lost says what the read left out although it went on (props and
// stages beyond the limits, props of unknown types), one line per kind, for a warning box.
struct ReadResult {
    ReadEnd End = ReadEnd::Complete;
    std::string Message;
    std::vector<std::string> Lost;
};

// The values of the header lines a writer puts first.
struct FileHeader {
    std::string ProgramVersion;
    bool ReadOnly = false;
    std::string AuthorsName;
    std::string AuthorsClub;
    std::string WrittenAt; // local short date, a blank, long time
};

inline constexpr const char* kDamagedHeader = "Damaged Header, file cannot be read";

// Whether any line of the text begins as a line of a stage or match file does; a file with none is
// not one (an empty file, another format, random bytes) and is not read at all.
bool IsStageFileText(std::string_view text);
bool IsMatchFileText(std::string_view text);

// Local date and time as the header line and the preview panel show them.
std::string LocalDateTime(std::time_t t);
// Local time in the user's locale through a put_time format ("%x": the short date).
std::string LocalTimeText(std::time_t t, const char* format);

// Lines 1 to 15 and the prop lines. Numbers use '.' whatever the process separator, which is left
// as it was.
void WriteStageFile(std::ostream& out, std::string& headerText, const FileHeader& header, const Stage& stage,
                    const RangeLibrary& ranges, const PropCatalogue& catalogue);

// Reads a stage file's text into a stage slot that the caller has cleared for it, then calls
// MissingRange when no "Range:" line named one of the library. The separator is '.' while it reads
// and as before afterwards, on every path. The stream form reads the rest of the stream.
ReadResult ReadStageFile(std::string_view text, ReadContext& ctx, int stageSlot);
ReadResult ReadStageFile(std::istream& in, ReadContext& ctx, int stageSlot);

// The open dialog's preview: the first six lines not beginning with "File is", trimmed, and the
// file's modification time; empty when the file cannot be read.
std::string StagePreviewText(const std::filesystem::path& path);

// ---- Shared with the match file ----

// Both preview panels: the first six lines not beginning with "File is", trimmed, the modification
// time, and with listStages the "Stages: " list of every "Stage:" line's name.
std::string PreviewText(const std::filesystem::path& path, bool listStages);

// The stage block as a stage file or a match file carries it.
enum class BlockForm { StageFile, MatchFile };
void WriteStageBlock(HeaderWriter& w, const Stage& stage, const RangeLibrary& ranges,
                     const PropCatalogue& catalogue, BlockForm form);

// Multi-line texts (Instructions, Start Position, a match's LocalRules). The item's own line
// carries the text's first line, which every reader of the plain form takes, so older readers see
// a sensible one-line text. When that line would not give the text back exactly (more lines, blanks
// at the ends, more than fits), extension lines follow it, each "+" + the item's key + a piece of at
// most kExtensionPiece bytes of the whole text, escaped: "\\" "\n" "\r" "\t", other control
// bytes and blanks at a piece's ends as "\xNN". No line test of a plain reader matches a line
// beginning with "+", so they are ignored there; here the first extension line after the item's line
// replaces the text and each further one appends to it. Example, "Load\nStart in box A":
//   Instructions: Load
//   +Instructions:Load\nStart in box A
struct TextItem {
    std::string_view Line;      // "Instructions: "
    std::string_view Extension; // "+Instructions:"
    std::size_t From;           // 1-based position where readers take the text
    std::size_t Max;            // at most this many characters from there
};
inline constexpr TextItem kInstructionsItem{"Instructions: ", "+Instructions:", 14, 4000};
inline constexpr TextItem kStartPositionItem{"Start Position: ", "+Start Position:", 17, 4000};
inline constexpr TextItem kLocalRulesItem{"LocalRules: ", "+LocalRules:", 13, 4000};
inline constexpr std::size_t kExtensionPiece = 1000;         // raw bytes per extension line
inline constexpr std::size_t kMaxLongText = kLongTextLength; // bound on a text rebuilt from extensions

void WriteTextItem(HeaderWriter& w, const TextItem& item, const std::string& text, bool trimFirst);
std::string EscapeTextPiece(std::string_view raw);
std::string UnescapeTextPiece(std::string_view escaped);

// Writers never write a line the readers would split, nor more of a text than its reader takes.
std::string OneLine(std::string_view text, std::size_t max = kLineBuffer / 2);
// The same appended to out; returns out.
std::string& AppendOneLine(std::string& out, std::string_view text, std::size_t max);

// A reader works through its file line by line with a table of tests in a fixed order.
struct FileReader {
    explicit FileReader(ReadContext& c) : Ctx(c) {}
    ReadContext& Ctx;
    std::string_view Text;     // the whole file
    std::size_t LineStart = 0; // where the line being tested starts in it
    HeaderCrc HeaderRead;      // over the lines before headerFed, each with one LF
    std::size_t HeaderFed = 0; // taken up to lineStart only when a "Header" line asks
    bool OldVersion = false;
    FieldViews Fields; // of the line being tested
    std::optional<ReadEnd> Stopped;
    std::string Message; // why it stopped, for the caller to show

    // Stops the read; no later line test runs.
    void Stop(ReadEnd end, std::string text) {
        Stopped = end;
        Message = std::move(text);
    }
    void Step(ReadStep step) {
        if (Ctx.Stepped) Ctx.Stepped(step);
    }

    // The stage block being loaded; null while none is (match files only).
    mervanto::Stage* Stage = nullptr;
    int NextProp = 0;
    std::unordered_map<std::string_view, int> TypeIndex; // the catalogue's names, once a prop line needs them
    bool RangeFound = false;
    bool InstructionsExtended = false;
    bool StartExtended = false;

    // What was not read although the read went on.
    int PropsBeyondLimit = 0; // in the stage block being loaded
    int UnknownProps = 0;
    std::vector<std::string> UnknownNames; // the first few, each once
    int StagesBeyondLimit = 0;
    std::vector<std::string> Lost;

    // Match files only.
    const StagePickerList* Picker = nullptr;
    int StageLinesSeen = 0; // the picker's entries go line for line: two stages may share a name
    int NextStageSlot = 0;
    int NextAssumption = 0;
    bool LocalRulesExtended = false;
};

struct LineTest {
    std::string_view Prefix; // the trimmed line begins with this
    bool NeedsStage;         // ignored while no stage block is being loaded
    void (*Apply)(FileReader& r, std::string_view s);
};

// Reads every line, trims it and runs each matching test in table order. A conversion error stops
// the read with its text as the message. Tables hold at most kMaxLineTests tests.
inline constexpr std::size_t kMaxLineTests = 64;
ReadResult RunLineTests(std::string_view text, FileReader& r, std::span<const LineTest> tests);

// The header checksum over every line before the one being tested, each with one LF.
std::uint32_t HeaderReadSoFar(FileReader& r);

// At the end of a stage block, however the read ends: says how many props did not fit.
void CountBlockLosses(FileReader& r);
// At the end of the read: says which prop types were not known; the result's Lost from r.
void CountFileLosses(FileReader& r, ReadResult& result);

// Whether some test of the table begins a line of the text.
bool AnyLineTested(std::string_view text, std::span<const LineTest> tests);
// Whether some line, trimmed, begins with one of marks.
bool AnyLineBegins(std::string_view text, std::span<const std::string_view> marks);

// At the end of a stage block: calls MissingRange when no range was found, giving the stage the
// chosen one or fallbackName and slot 0; a stale selection from the file is dropped. No block:
// nothing.
void FinishStageBlock(FileReader& r, const char* fallbackName);

// The tests both readers share.
namespace lines {
void Version(FileReader& r, std::string_view s);
void FileIs(FileReader& r, std::string_view s);
void Instructions(FileReader& r, std::string_view s);
void StartPosition(FileReader& r, std::string_view s);
void ScoringType(FileReader& r, std::string_view s);
void CourseType(FileReader& r, std::string_view s);
void DesignersName(FileReader& r, std::string_view s);
void RangeName(FileReader& r, std::string_view s);
void HeaderCheck(FileReader& r, std::string_view s);
void RoundCount(FileReader& r, std::string_view s);
void ViewPointItems(FileReader& r, std::string_view s);
void PropLine(FileReader& r, std::string_view s);
void InstructionsExtension(FileReader& r, std::string_view s);
void StartPositionExtension(FileReader& r, std::string_view s);
} // namespace lines

// s from 1-based position c, at most max characters; empty past the end. Inline: the readers cut
// every value of a file with it.
inline std::string_view From(std::string_view s, std::size_t c, std::size_t max = std::string_view::npos) {
    if (c == 0) c = 1;
    if (c - 1 >= s.size()) return {};
    return s.substr(c - 1, max);
}
// A text item as the readers take it: From, without the blanks a cut may leave at its end (the next
// read of the line would trim them), so what is written is what comes back.
std::string TextFrom(std::string_view s, std::size_t c, std::size_t max);

// A line of one text field: its row's key, then the text on one line and no longer than the row's
// length; read back from just after the key, blanks trimmed.
template <class R> std::string TextLine(const Field<R>& f, const std::type_identity_t<R>& record) {
    return std::string(f.Key) + OneLine(record.*f.Ref.Text, f.MaxLength);
}
template <class R> void ReadTextLine(const Field<R>& f, std::type_identity_t<R>& record, std::string_view s) {
    record.*f.Ref.Text = TrimBlanks(From(s, f.Key.size() + 1, f.MaxLength));
}

} // namespace mervanto
