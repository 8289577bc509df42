// Writing and reading the stage block, the ViewPoint and prop lines shared by stage and match
// files, and the stage file itself. Readers take any bytes: every position is bounds-checked.
#include "persist/StageFile.h"
#include "model/Kit.h"

#include "model/Fields.h"
#include "model/Units.h"
#include "persist/FileText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>

namespace mervanto {

namespace {

constexpr const StageField& kStageNameRow = FieldNamed(kStageFields, "StageName");
constexpr const StageField& kRangeNameRow = FieldNamed(kStageFields, "RangeName");
constexpr const StageField& kCourseRow = FieldNamed(kStageFields, "CourseType");
constexpr const StageField& kScoringRow = FieldNamed(kStageFields, "ScoringType");
constexpr const StageField& kDesignersRow = FieldNamed(kStageFields, "DesignersName");
constexpr const StageField& kRoundsRow = FieldNamed(kStageFields, "RoundCount");

// Turns a stage into prefixed text lines and such text back into a stage. The writers build each
// line as a string and pass it to a HeaderWriter. On the way back, RunLineTests cuts the text into
// lines and gives each to the handlers in a LineTest table whose prefix it begins with. Those
// handlers share one FileReader, which holds the current stage, the next prop slot, the losses and
// the reason for stopping. Once the lines are done, the losses are counted first and
// FinishStageBlock then settles the range and lets go of the stage.
constexpr const char* kStageVersionLine = "Mervanto Stage file written with version ";
constexpr const char* kReadOnlyLine = "File is read-only";
constexpr const char* kReadWriteLine = "File is read-write";
// Columns count from 1. The text of kStageVersionLine is 41 characters long, so the version number
// begins at column 42. Changing that text means changing this number.
constexpr std::size_t kVersionColumn = 42;
constexpr std::size_t kValueMax = 99;
constexpr std::size_t kPreviewLines = 6;
constexpr std::size_t kNamesListed = 10;

// Older course type names the reader still knows, tried before the current ones.
constexpr std::array<std::pair<const char*, int>, 3> kOlderCourseNames{
    {{"Field", LongCourse}, {"Speed", MediumCourse}, {"Standard", StandardCourse}}};

void AppendFloat(std::string& out, float v) {
    // A value that is not finite would give a file its own reader refuses.
    AppendTwoDecimals(out, std::isfinite(v) ? v : 0.0f);
}
std::string Float(float v) {
    std::string out;
    AppendFloat(out, v);
    return out;
}
void AppendInteger(std::string& out, std::int32_t v) {
    char buf[16];
    // No terminator is written, so the append relies on the end pointer. Sixteen bytes are enough,
    // as the longest value, -2147483648, takes 11.
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
std::string Flag(std::uint8_t v) {
    return v ? "1" : "0";
}

// Number conversions of the readers: '.' is the separator while they run.
float FileFloat(std::string_view text) {
    double v;
    if (!ShortDecimal(text, v)) v = ParseNumber(text);
    const float f = static_cast<float>(v);
    if (!std::isfinite(f))
        throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
    return f;
}

std::int32_t FileTruncated(std::string_view text) {
    double parsed;
    if (!ShortDecimal(text, parsed)) parsed = ParseNumber(text);
    const double v = std::trunc(parsed);
    if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()))
        throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
    return static_cast<std::int32_t>(v);
}

std::int32_t IntegerOrZero(std::string_view text) {
    if (std::int32_t v; ShortInteger(text, v)) return v;
    try {
        return ParseInteger(text);
    } catch (const ConversionError&) {
        return 0;
    }
}

// Keeps a flag to 0 or 1 whatever number the file holds: "3" gives 1, "2" gives 0, and text that
// is no number gives 0.
std::uint8_t LowBitOrZero(std::string_view text) {
    return static_cast<std::uint8_t>(IntegerOrZero(text) & 1);
}

// A "P" key's two digits; a key outside 0..31 means P00.
int ParamKey(std::string_view field) {
    const std::string_view digits = From(field, 2, 2);
    std::int32_t k;
    if (!ShortInteger(digits, k)) k = ParseInteger(digits);
    return k >= 0 && k < kParamSlots ? k : 0;
}

std::string TwoDigits(int k) {
    // Every key a writer numbers is below 100; printf is slow for the thousands of them in a match.
    if (k >= 0 && k < 100) return {static_cast<char>('0' + k / 10), static_cast<char>('0' + k % 10)};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", k);
    return buf;
}

// starts_with, the first byte compared first: most lines and items differ there.
bool Begins(std::string_view s, std::string_view prefix) {
    return prefix.empty() || (!s.empty() && s.front() == prefix.front() && s.starts_with(prefix));
}

// TextFrom without the copy.
std::string_view TextViewFrom(std::string_view s, std::size_t c, std::size_t max) {
    // The cut to max comes before the trimming, so blanks just before the cut go as well. Leading
    // blanks stay. The result points into s and is valid only as long as the text behind s.
    std::string_view t = From(s, c, max);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
    return t;
}

// ---- ViewPoint line ----

// Which row and which of its values each "Pnn" key of the line holds.
struct ViewSlot {
    int Row = -1;
    int Element = 0;
};

constexpr int KeyNumber(std::string_view key) {
    return (key[1] - '0') * 10 + (key[2] - '0');
}

constexpr std::array<ViewSlot, kParamSlots> kViewSlots = [] {
    std::array<ViewSlot, kParamSlots> slots{};
    for (std::size_t i = 0; i < kViewFields.size(); ++i) {
        const ViewField& f = kViewFields[i];
        const int n = f.Ref.Kind == FieldKind::Triple ? 3 : 1;
        for (int e = 0; e < n; ++e)
            slots[static_cast<std::size_t>(KeyNumber(f.Key)) + static_cast<std::size_t>(e)] = {
                static_cast<int>(i), e};
    }
    return slots;
}();

// The line's keys run from P00 without a gap.
constexpr int kViewItems = [] {
    int n = 0;
    while (n < kParamSlots && kViewSlots[static_cast<std::size_t>(n)].Row >= 0) ++n;
    for (int k = n; k < kParamSlots; ++k)
        if (kViewSlots[static_cast<std::size_t>(k)].Row >= 0) throw "a gap in the ViewPoint keys";
    return n;
}();
static_assert(kViewItems == 26);

std::string ViewPointLine(const ViewPoint& v) {
    std::string line = "ViewPoint";
    for (int k = 0; k < kViewItems; ++k) {
        const ViewSlot slot = kViewSlots[static_cast<std::size_t>(k)];
        const ViewField& f = kViewFields[static_cast<std::size_t>(slot.Row)];
        line += ",P";
        line += TwoDigits(k);
        line += '=';
        if (f.Where == Stored::ViewItemOff) {
            line += '0';
            continue;
        }
        switch (f.Ref.Kind) {
        case FieldKind::Float:
            AppendFloat(line, v.*f.Ref.Float);
            break;
        case FieldKind::Triple:
            AppendFloat(line, (v.*f.Ref.Triple)[slot.Element]);
            break;
        case FieldKind::Int:
            AppendInteger(line, v.*f.Ref.Int);
            break;
        case FieldKind::Flag:
            line += Flag(v.*f.Ref.Flag);
            break;
        default:
            break;
        }
    }
    return line;
}

// ---- prop line ----

int ParamCountOf(const Prop& p, const PropCatalogue& catalogue) {
    // The stored type index counts only if it lies in the catalogue and the type there still bears
    // the prop's name. Otherwise the name decides, and a prop whose name is not found is written
    // without parameters.
    int type = p.TypeIndex;
    if (type < 0 || type >= catalogue.Count || catalogue.Types[type].Name != p.ObjectName)
        type = catalogue.FindByName(p.ObjectName);
    if (type < 0) return 0;
    // The clamp keeps the writer's loop inside the prop's P array whatever count the catalogue
    // gives.
    return std::clamp<int>(catalogue.Types[type].ParamCount, 0, kParamSlots);
}

// The line begins with the first item row's key; the reader takes it as the prop's type name.
constexpr std::size_t kPropNameRow = [] {
    for (std::size_t i = 0; i < kPropFields.size(); ++i)
        if (kPropFields[i].Where == Stored::PropItem) return i;
    throw "no prop item";
}();
static_assert(kPropFields[kPropNameRow].Key == "ObjectName" &&
              kPropFields[kPropNameRow].Ref.Kind == FieldKind::Text);

// Appends the prop's line to line: a match has thousands, so the caller keeps one buffer for all.
void AppendPropLine(std::string& line, const Prop& p, const PropCatalogue& catalogue) {
    ForEachField<kPropFields>([&](auto i) {
        constexpr const PropField& f = kPropFields[i];
        if constexpr (f.Where != Stored::PropItem) {
            return false;
        } else if constexpr (f.Ref.Kind == FieldKind::Params) {
            const int params = ParamCountOf(p, catalogue);
            char key[] = {f.Key.front(), '0', '0', '='};
            static_assert(f.Key.size() == 1);
            for (int k = 0; k < params; ++k) {
                key[1] = static_cast<char>('0' + k / 10);
                key[2] = static_cast<char>('0' + k % 10);
                line.append(key, sizeof key);
                AppendFloat(line, (p.*f.Ref.Params)[static_cast<std::size_t>(k)]);
                line += ',';
            }
            return false;
        } else {
            line.append(f.Key) += '=';
            if constexpr (f.Ref.Kind == FieldKind::Text) {
                AppendOneLine(line, p.*f.Ref.Text, f.MaxLength);
            } else if constexpr (f.Ref.Kind == FieldKind::Float) {
                AppendFloat(line, p.*f.Ref.Float);
            } else if constexpr (f.Ref.Kind == FieldKind::Int) {
                AppendInteger(line, p.*f.Ref.Int);
            } else if constexpr (f.Ref.Kind == FieldKind::Flag) {
                // 0 or 1: both forms keep the mark, or a saved stage counts it again
                AppendInteger(line, p.*f.Ref.Flag ? 1 : 0);
            } else {
                static_assert(f.Ref.Kind == FieldKind::Float, "no prop item of this kind");
            }
            line += ',';
            return false;
        }
    });
}

// No item key begins another, so an item is one row's at most, whatever the rows' order.
constexpr bool ItemKeysApart() {
    for (std::size_t i = 0; i < kPropFields.size(); ++i)
        for (std::size_t j = 0; j < kPropFields.size(); ++j)
            if (i != j && kPropFields[i].Where == Stored::PropItem &&
                kPropFields[j].Where == Stored::PropItem &&
                kPropFields[j].Key.starts_with(kPropFields[i].Key))
                return false;
    return true;
}
static_assert(ItemKeysApart());

// One row's item test: sets the prop when the item begins with the row's key. The value starts one
// byte after the key, whatever that byte is: "X=1.5", "Tx=0.00", "P03=2.5".
template <std::size_t I> bool ReadPropItem(Prop& p, std::string_view item) {
    constexpr const PropField& f = kPropFields[I];
    // The first byte has chosen the row; the rest is compared at a length known here, which the
    // compiler does without a call.
    constexpr std::size_t rest = f.Key.size() - 1;
    if (item.size() <= rest) return false;
    if constexpr (rest > 0)
        if (std::memcmp(item.data() + 1, f.Key.data() + 1, rest) != 0) return false;
    constexpr std::size_t column = f.Key.size() + 2;
    if constexpr (f.Ref.Kind == FieldKind::Float) {
        p.*f.Ref.Float = FileFloat(From(item, column, kValueMax));
    } else if constexpr (f.Ref.Kind == FieldKind::Int) {
        p.*f.Ref.Int = FileTruncated(From(item, column, kValueMax));
    } else if constexpr (f.Ref.Kind == FieldKind::Flag) {
        p.*f.Ref.Flag = LowBitOrZero(From(item, column, kValueMax));
    } else if constexpr (f.Ref.Kind == FieldKind::Text) {
        p.*f.Ref.Text = TextViewFrom(item, column, f.MaxLength);
    } else if constexpr (f.Ref.Kind == FieldKind::Params) {
        // A bad value is the error a line reports, before a bad key.
        const float v = FileFloat(From(item, column + 2, kValueMax));
        (p.*f.Ref.Params)[static_cast<std::size_t>(ParamKey(item))] = v;
    } else {
        static_assert(f.Ref.Kind == FieldKind::Float, "no prop item of this kind");
    }
    return true;
}

constexpr bool IsItemRow(std::size_t i) {
    return kPropFields[i].Where == Stored::PropItem && i != kPropNameRow;
}

// The first bytes of the item keys, each once; the name row is read apart.
struct FirstBytes {
    std::array<char, kPropFields.size()> Bytes{};
    std::size_t Count = 0;
};
constexpr FirstBytes kItemFirstBytes = [] {
    FirstBytes first;
    for (std::size_t i = 0; i < kPropFields.size(); ++i) {
        if (!IsItemRow(i)) continue;
        const char b = kPropFields[i].Key.front();
        if (std::find(first.Bytes.begin(), first.Bytes.begin() + first.Count, b) ==
            first.Bytes.begin() + first.Count)
            first.Bytes[first.Count++] = b;
    }
    return first;
}();

// The rows whose keys begin with byte B, in the rows' order, until one takes the item.
template <char B> bool ReadItemOf(Prop& p, std::string_view item) {
    return ForEachField<kPropFields>([&](auto i) {
        if constexpr (IsItemRow(i) && kPropFields[i].Key.front() == B)
            return ReadPropItem<i>(p, item);
        else
            return false;
    });
}

// A file has thousands of items: the first byte picks the rows as a switch would, and each row's
// test is compiled with its key and member fixed.
void ApplyPropItem(Prop& p, std::string_view item) {
    if (item.empty()) return;
    const char first = item.front();
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (void)((first == kItemFirstBytes.Bytes[K] && (ReadItemOf<kItemFirstBytes.Bytes[K]>(p, item), true)) ||
               ...);
    }
    (std::make_index_sequence<kItemFirstBytes.Count>{});
}

// ---- texts ----

// The text a reader of the plain one-line form takes from an item's line.
std::string ReadBack(const TextItem& item, std::string_view line) {
    return std::string(TrimBlanks(From(TrimBlanks(line), item.From, item.Max)));
}

// The first extension line after a plain line replaces the plain text, which may be a shortened
// form, and the following ones add to it. The extended flag tells the two cases apart and is reset
// by the handler of the plain line.
void SetText(std::string& field, bool& extended, std::string_view piece) {
    const std::string text = UnescapeTextPiece(piece);
    if (!extended) field.clear();
    extended = true;
    // Appends at most what still fits into kMaxLongText. Taking the smaller of limit and size
    // first keeps the unsigned subtraction from wrapping when the field is already longer.
    field.append(text, 0, kMaxLongText - std::min(kMaxLongText, field.size()));
}

const Range& RangeAt(const RangeLibrary& ranges, int index) {
    static const Range kNone{};
    // An index outside the library gives an empty static range, so a stage without a usable range
    // can still be written.
    return index >= 0 && index < kRangeSlots ? ranges.Main[index] : kNone;
}

template <std::size_t N> std::string NameOf(const std::array<const char*, N>& names, int value) {
    return value >= 0 && value < static_cast<int>(N) ? names[value] : "";
}

// The last name whose text of its own length from `from` equals it; 0 when none does.
int MatchName(std::string_view s, std::size_t from, std::span<const std::pair<const char*, int>> names) {
    // Later entries win, which lets CourseType put the older names first and have a current name
    // override them. Each name is compared only over its own length, so text after it on the line
    // does not matter.
    int value = 0;
    for (const auto& [name, v] : names)
        if (TrimBlanks(From(s, from, std::char_traits<char>::length(name))) == name) value = v;
    return value;
}

constexpr LineTest kStageTests[] = {
    {"Mervanto", false, lines::Version},
    {"File is", false, lines::FileIs},
    {"Author", false,
     [](FileReader& r, std::string_view s) { r.Ctx.AuthorsName = TextFrom(s, 9, kNameLength); }},
    {"Instructions", true, lines::Instructions},
    {"Start Position:", true, lines::StartPosition},
    {"Scoring Type:", true, lines::ScoringType},
    {"Course Type:", true, lines::CourseType},
    {"Designers Name:", true, lines::DesignersName},
    {"Stage:", true,
     [](FileReader& r, std::string_view s) {
         SplitFields(s, r.Fields);
         r.Stage->StageName = TextFrom(r.Fields[0], kStageNameRow.Key.size() + 1, kStageNameRow.MaxLength);
         r.Stage->StageNumber = TextFrom(r.Fields[1], 8, kNameLength);
         r.Step(ReadStep::StageNamed);
     }},
    {"Range:", true, lines::RangeName},
    {"Header", false, lines::HeaderCheck},
    {"RoundCount", true, lines::RoundCount},
    {"ViewPoint", true, lines::ViewPointItems},
    {"ObjectName", true, lines::PropLine},
    {"+Instructions:", true, lines::InstructionsExtension},
    {"+Start Position:", true, lines::StartPositionExtension},
};
// RunLineTests takes no more than kMaxLineTests entries from a table, so further ones would be
// dropped without notice.
static_assert(std::size(kStageTests) <= kMaxLineTests);

std::string FileTimeText(const std::filesystem::path& path) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    // A time that cannot be had gives an empty text instead of an exception, so the preview still
    // appears.
    if (ec) return "";
    const auto sys = std::chrono::file_clock::to_sys(written);
    return LocalDateTime(std::chrono::system_clock::to_time_t(sys));
}

} // namespace

std::string TextFrom(std::string_view s, std::size_t c, std::size_t max) {
    return std::string(TextViewFrom(s, c, max));
}

std::string OneLine(std::string_view text, std::size_t max) {
    std::string out;
    AppendOneLine(out, text, max);
    return out;
}

std::string& AppendOneLine(std::string& out, std::string_view text, std::size_t max) {
    // Only the part added by this call is searched for line breaks; what the caller already has in
    // the buffer is left alone. Each break character becomes one blank, so the length does not
    // change and "\r\n" leaves two blanks.
    const std::size_t start = out.size();
    out.append(text.substr(0, max));
    std::replace_if(
        out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
        [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return out;
}

std::string LocalTimeText(std::time_t t, const char* format) {
    std::tm tm{};
    localtime_r(&t, &tm);
    std::ostringstream os;
    try {
        os.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown user locale: the classic one.
    }
    os << std::put_time(&tm, format);
    return os.str();
}

std::string LocalDateTime(std::time_t t) {
    return LocalTimeText(t, "%x %X");
}

std::string EscapeTextPiece(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 text, are not seen as negative
        // control characters and pass through unchanged.
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        // Edges are those of this piece, not of the whole text: a blank that falls at a cut
        // between two extension lines is written as \x20 and survives the trimming of each line.
        const bool edge = i == 0 || i + 1 == raw.size();
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Blanks at the ends would be trimmed off by the reader.
            if (c < ' ' || c == 0x7F || (c == ' ' && edge)) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

// Reverses EscapeTextPiece and accepts any input: an unknown or incomplete escape, or a single
// backslash at the end, is kept as plain characters.
std::string UnescapeTextPiece(std::string_view s) {
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char e = s[i + 1];
        if (e == 'n' || e == 'r' || e == 't' || e == '\\') {
            out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : '\\';
            ++i;
        } else if (e == 'x' && i + 3 < s.size() && hex(s[i + 2]) >= 0 && hex(s[i + 3]) >= 0) {
            out += static_cast<char>(hex(s[i + 2]) * 16 + hex(s[i + 3]));
            // Skips 'x' and the two digits; the loop's own step moves past the fourth character.
            i += 3;
        } else {
            out += '\\'; // not an escape we write: keep it as it stands
        }
    }
    return out;
}

void WriteTextItem(HeaderWriter& w, const TextItem& item, const std::string& text, bool trimFirst) {
    const std::string_view shown = trimFirst ? TrimBlanks(text) : std::string_view(text);
    const std::string_view first = shown.substr(0, std::min(shown.find_first_of("\r\n"), item.Max));
    std::string line(item.Line);
    line.append(first);
    w.WriteHeaderLine(line);
    if (ReadBack(item, line) == text) return;
    for (std::size_t pos = 0; pos < text.size(); pos += kExtensionPiece) {
        std::string ext(item.Extension);
        ext += EscapeTextPiece(std::string_view(text).substr(pos, kExtensionPiece));
        w.WriteHeaderLine(ext);
    }
}

namespace {

template <std::size_t N>
std::string ChoiceLine(const StageField& f, const StageHeader& h, const std::array<const char*, N>& names) {
    return std::string(f.Key) + NameOf(names, h.*f.Ref.Int);
}

} // namespace

// The lines in their order; each takes its key and length from its field's row.
void WriteStageBlock(HeaderWriter& w, const Stage& stage, const RangeLibrary& ranges,
                     const PropCatalogue& catalogue, BlockForm form) {
    const bool trim = form == BlockForm::StageFile;
    const Range& range = RangeAt(ranges, stage.RangeIndex);
    w.WriteHeaderLine(TextLine(kStageNameRow, stage) + ",Number=" + OneLine(stage.StageNumber, kNameLength));
    w.WriteHeaderLine(TextLine(kRangeNameRow, stage) + ",Width=" + Float(range.FrontWidth) +
                      ",Length=" + Float(range.BackLeftY));
    WriteTextItem(w, kInstructionsItem, stage.Instructions, trim);
    WriteTextItem(w, kStartPositionItem, stage.StartPosition, trim);
    w.WriteHeaderLine(ChoiceLine(kCourseRow, stage, kCourseTypeNames));
    w.WriteHeaderLine(ChoiceLine(kScoringRow, stage, kScoringTypeNames));
    w.WriteHeaderLine(TextLine(kDesignersRow, stage));
    w.WriteHeaderLine(std::string(kRoundsRow.Key) + (stage.RoundManual ? "Manual" : "Auto") + "," +
                      std::to_string(stage.RoundCount));
    w.WriteHeaderLine(ViewPointLine(stage.View));
    std::string line;
    for (const Prop& p : stage.Props) {
        if (!p.InUse) continue;
        line.clear();
        AppendPropLine(line, p, catalogue);
        w.WriteHeaderLine(line);
    }
}

void WriteStageFile(std::ostream& out, std::string& headerText, const FileHeader& header, const Stage& stage,
                    const RangeLibrary& ranges, const PropCatalogue& catalogue) {
    // Has to be in place before any number is formatted, since the readers expect '.' whatever
    // separator the user has set.
    DecimalSeparatorScope dot('.');
    HeaderWriter w(out, headerText);
    headerText.clear();
    w.WriteHeaderLine(kStageVersionLine + OneLine(header.ProgramVersion));
    w.WriteHeaderLine(header.ReadOnly ? kReadOnlyLine : kReadWriteLine);
    w.WriteHeaderLine("Author: " + OneLine(header.AuthorsName, kNameLength));
    w.WriteHeaderLine("Club: " + OneLine(header.AuthorsClub, kNameLength));
    w.WriteHeaderLine("File written " + OneLine(header.WrittenAt));
    // The checksum is taken before its own line is written, so it covers the lines above it and
    // nothing of the stage block below. HeaderCheck counts the same lines; anything added to the
    // header that should be covered goes above this line.
    w.WriteHeaderLine("Header Checksum: " + ChecksumText(HeaderChecksum(w.HeaderText())));
    WriteStageBlock(w, stage, ranges, catalogue, BlockForm::StageFile);
}

// ---- reading ----

namespace lines {

void Version(FileReader& r, std::string_view s) {
    try {
        if (ParseNumber(From(s, kVersionColumn, 3)) == 1.1) r.OldVersion = true;
    } catch (const ConversionError&) {
        // A version that is no number is simply not the old one.
    }
}

void FileIs(FileReader& r, std::string_view s) {
    r.Ctx.ReadOnly = From(s, 9, 9) == "read-only";
}

void Instructions(FileReader& r, std::string_view s) {
    r.Stage->Instructions = TrimBlanks(From(s, kInstructionsItem.From, kInstructionsItem.Max));
    r.InstructionsExtended = false;
}

void StartPosition(FileReader& r, std::string_view s) {
    r.Stage->StartPosition = TrimBlanks(From(s, kStartPositionItem.From, kStartPositionItem.Max));
    r.StartExtended = false;
}

void InstructionsExtension(FileReader& r, std::string_view s) {
    SetText(r.Stage->Instructions, r.InstructionsExtended, s.substr(kInstructionsItem.Extension.size()));
}

void StartPositionExtension(FileReader& r, std::string_view s) {
    SetText(r.Stage->StartPosition, r.StartExtended, s.substr(kStartPositionItem.Extension.size()));
}

void ScoringType(FileReader& r, std::string_view s) {
    std::array<std::pair<const char*, int>, kScoringTypes> names{};
    for (int k = 0; k < kScoringTypes; ++k) names[k] = {kScoringTypeNames[k], k};
    r.Stage->ScoringType = MatchName(s, kScoringRow.Key.size() + 1, names);
}

void CourseType(FileReader& r, std::string_view s) {
    std::array<std::pair<const char*, int>, kOlderCourseNames.size() + kCourseTypes> names{};
    std::copy(kOlderCourseNames.begin(), kOlderCourseNames.end(), names.begin());
    for (int k = 0; k < kCourseTypes; ++k) names[kOlderCourseNames.size() + k] = {kCourseTypeNames[k], k};
    r.Stage->CourseType = MatchName(s, kCourseRow.Key.size() + 1, names);
}

void DesignersName(FileReader& r, std::string_view s) {
    ReadTextLine(kDesignersRow, *r.Stage, s);
}

void RangeName(FileReader& r, std::string_view s) {
    SplitFields(s, r.Fields);
    Stage& st = *r.Stage;
    st.RangeName = TextFrom(r.Fields[0], kRangeNameRow.Key.size() + 1, kRangeNameRow.MaxLength);
    // The last "Range:" line decides: one naming no library range must not keep an earlier one's.
    r.RangeFound = false;
    const RangeLibrary& lib = r.Ctx.Ranges;
    for (int k = 0; k < lib.RangeCount && k < kRangeSlots; ++k) {
        if (lib.Main[k].Name != st.RangeName) continue;
        st.RangeIndex = k;
        r.RangeFound = true;
    }
    r.Step(ReadStep::RangeNamed);
}

void HeaderCheck(FileReader& r, std::string_view s) {
    if (r.OldVersion) return;
    if (ChecksumText(HeaderReadSoFar(r)) == From(s, 18, 8)) return;
    r.Stop(ReadEnd::DamagedHeader, kDamagedHeader);
}

void RoundCount(FileReader& r, std::string_view s) {
    SplitFields(s, r.Fields);
    r.Stage->RoundManual = r.Fields[1] == "Manual";
    r.Stage->RoundCount = IntegerOrZero(r.Fields[2]);
}

void ViewPointItems(FileReader& r, std::string_view s) {
    const int count = SplitFields(s, r.Fields);
    ViewPoint& v = r.Stage->View;
    for (int i = 1; i < count; ++i) {
        const std::string_view field = r.Fields[i];
        if (!field.starts_with('P')) continue;
        const int k = ParamKey(field);
        if (k >= kViewItems) continue;
        const std::string_view value = From(field, 5, kValueMax);
        const ViewSlot slot = kViewSlots[static_cast<std::size_t>(k)];
        const ViewField& f = kViewFields[static_cast<std::size_t>(slot.Row)];
        switch (f.Ref.Kind) {
        case FieldKind::Float:
            v.*f.Ref.Float = FileFloat(value);
            break;
        case FieldKind::Triple:
            (v.*f.Ref.Triple)[slot.Element] = FileFloat(value);
            break;
        case FieldKind::Int:
            v.*f.Ref.Int = IntegerOrZero(value);
            break;
        case FieldKind::Flag:
            v.*f.Ref.Flag = LowBitOrZero(value);
            break;
        default:
            break;
        }
    }
    // A file never carries a selection (writers put 0): its prop slots are renumbered as it is read,
    // and a read that stops early must not leave one pointing nowhere.
    for (const ViewField& f : kViewFields)
        if (f.Where == Stored::ViewItemOff) v.*f.Ref.Flag = 0;
}

namespace {

// The catalogue's FindByName, through an index made at the read's first prop line: a match has
// thousands of them, each of which would go through the type names one by one.
int TypeByName(FileReader& r, std::string_view name) {
    auto& index = r.TypeIndex;
    if (index.empty()) {
        const PropCatalogue& c = r.Ctx.Catalogue;
        for (int i = 0; i < c.Count && i < kTypeSlots; ++i)
            index.emplace(c.Types[i].Name, i); // the first stays
    }
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
}

} // namespace

void PropLine(FileReader& r, std::string_view s) {
    // The items are set as they are cut off the line; the first piece is the name, as the line
    // begins with "ObjectName".
    LineFields fields(s);
    std::string_view field;
    fields.Next(field);
    const std::string_view name = TextViewFrom(field, 12, kShortNameLength);
    const int type = TypeByName(r, name);
    if (type < 0) {
        ++r.UnknownProps;
        auto& names = r.UnknownNames;
        if (names.size() < kNamesListed && std::find(names.begin(), names.end(), name) == names.end())
            names.emplace_back(name);
        return;
    }
    if (r.NextProp >= kPropSlots) {
        ++r.PropsBeyondLimit;
        return;
    }
    Stage& st = *r.Stage;
    Prop& p = st.Props[r.NextProp];
    while (fields.Next(field)) ApplyPropItem(p, field);
    const PropType& t = r.Ctx.Catalogue.Types[type];
    if (t.Scored) ++(t.Steel ? st.SteelCount : st.PaperCount);
    p.InUse = 1;
    p.Selected = 0;
    p.ObjectName = t.Name;
    p.TypeIndex = type;
    p.GroundLabel = t.GroundLabel;
    p.Scored = t.Scored;
    ++r.NextProp;
    ++st.PropCount;
}

} // namespace lines

namespace {

// The tests of a table that may match a line, as bits in table order, by the line's first byte:
// most lines are prop lines, and one test of a table begins with their 'O'.
class TestsByFirstByte {
public:
    explicit TestsByFirstByte(std::span<const LineTest> tests) {
        for (std::size_t k = 0; k < tests.size(); ++k) {
            const std::uint64_t bit = std::uint64_t{1} << k;
            const std::string_view prefix = tests[k].Prefix;
            if (prefix.empty()) {
                empty_ |= bit;
                for (auto& m : masks_) m |= bit;
            } else {
                masks_[static_cast<unsigned char>(prefix.front())] |= bit;
            }
        }
    }
    std::uint64_t For(std::string_view line) const {
        return line.empty() ? empty_ : masks_[static_cast<unsigned char>(line.front())];
    }

private:
    std::array<std::uint64_t, 256> masks_{};
    std::uint64_t empty_ = 0;
};

} // namespace

ReadResult RunLineTests(std::string_view text, FileReader& r, std::span<const LineTest> tests) {
    DecimalSeparatorScope dot('.');
    const TestsByFirstByte candidates(tests.first(std::min(tests.size(), kMaxLineTests)));
    r.Text = text;
    TextLines lines(text);
    r.LineStart = lines.Position();
    std::string_view line;
    for (; !r.Stopped && lines.Next(line); r.LineStart = lines.Position()) {
        const std::string_view s = TrimBlanks(line);
        for (std::uint64_t m = candidates.For(s); m && !r.Stopped; m &= m - 1) {
            const LineTest& t = tests[static_cast<std::size_t>(std::countr_zero(m))];
            if ((t.NeedsStage && !r.Stage) || !Begins(s, t.Prefix)) continue;
            try {
                t.Apply(r, s);
            } catch (const ConversionError& e) {
                r.Stop(ReadEnd::ConversionError, e.what());
            }
        }
    }
    return {r.Stopped.value_or(ReadEnd::Complete), r.Message, {}};
}

std::uint32_t HeaderReadSoFar(FileReader& r) {
    // Only the header is ever checked, so the lines are taken when a check asks, not as they are read.
    TextLines lines(r.Text, r.HeaderFed);
    std::string_view line;
    while (lines.Position() < r.LineStart && lines.Next(line)) {
        r.HeaderRead.Append(line);
        r.HeaderRead.Append("\n");
    }
    r.HeaderFed = lines.Position();
    return r.HeaderRead.Value();
}

void CountBlockLosses(FileReader& r) {
    if (!r.Stage || !r.PropsBeyondLimit) return;
    // A match names the stage; a stage file is the stage.
    const std::string where = r.Picker ? r.Stage->StageName + ": " : "";
    r.Lost.push_back(where + "Too many Props (Limit: 256): " + MoreNotRead(r.PropsBeyondLimit));
    r.PropsBeyondLimit = 0;
}

void CountFileLosses(FileReader& r, ReadResult& result) {
    CountBlockLosses(r);
    if (r.UnknownProps) {
        const bool one = r.UnknownProps == 1;
        r.Lost.push_back(
            std::to_string(r.UnknownProps) +
            (one ? " prop of an unknown type was not read: " : " props of unknown types were not read: ") +
            NameList(r.UnknownNames, static_cast<int>(r.UnknownNames.size())));
    }
    if (r.StagesBeyondLimit)
        r.Lost.push_back("Too many Stages (Limit: 32): " + MoreNotRead(r.StagesBeyondLimit));
    result.Lost = std::move(r.Lost);
}

bool AnyLineTested(std::string_view text, std::span<const LineTest> tests) {
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view s = TrimBlanks(line);
        for (const LineTest& t : tests)
            if (Begins(s, t.Prefix)) return true;
    }
    return false;
}

bool AnyLineBegins(std::string_view text, std::span<const std::string_view> marks) {
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view s = TrimBlanks(line);
        for (const std::string_view mark : marks)
            if (Begins(s, mark)) return true;
    }
    return false;
}

// Only lines no other text file has by chance: a notes file whose first word is the program's
// name, or that has an "Author" line, is no stage.
constexpr std::string_view kStageMarks[] = {
    "Mervanto Stage file", "Mervanto Match file", "Stage:",      "Range:",
    "ObjectName=",         "ViewPoint,",          "RoundCount,", "Header Checksum:"};

bool IsStageFileText(std::string_view text) {
    return AnyLineBegins(text, kStageMarks);
}

void FinishStageBlock(FileReader& r, const char* fallbackName) {
    Stage* st = r.Stage;
    if (!st) return;
    r.Stage = nullptr;
    if (r.RangeFound) return;
    ReadContext& ctx = r.Ctx;
    const std::optional<RangeAssignment> a = ctx.MissingRange ? ctx.MissingRange(*st) : std::nullopt;
    if (a && a->ChosenRange >= 0 && a->ChosenRange < ctx.Ranges.RangeCount) {
        ApplyRangeAssignment(*st, ctx.Ranges, *a);
        r.Step(ReadStep::RangeAssigned);
    } else {
        st->RangeName = fallbackName;
        st->RangeIndex = 0;
    }
}

ReadResult ReadStageFile(std::istream& in, ReadContext& ctx, int stageSlot) {
    return ReadStageFile(RestOfStream(in), ctx, stageSlot);
}

ReadResult ReadStageFile(std::string_view text, ReadContext& ctx, int stageSlot) {
    FileReader r(ctx);
    r.Stage = &ctx.Match.Stages[stageSlot];
    ReadResult result = RunLineTests(text, r, kStageTests);
    CountFileLosses(r, result);
    if (result.End == ReadEnd::Complete) FinishStageBlock(r, "Dummy Range");
    return result;
}

std::string PreviewText(const std::filesystem::path& path, bool listStages) {
    // Selecting a file in the dialog must never wait on a FIFO or read a device without end.
    std::string head;
    if (ReadFileText(path, head, kPreviewBytes, true) != FileTextEnd::Read) return "";
    TextLines lines(head);
    std::string text, stages;
    std::string_view line;
    std::size_t shown = 0;
    while (lines.Next(line)) {
        if (shown < kPreviewLines && !line.starts_with("File is")) {
            text.append(TrimBlanks(line));
            text += '\n';
            ++shown;
        }
        // Without a stage list the first few lines are enough. With one, the loop goes on to the
        // end of the text that was loaded, as stage names can stand anywhere in it.
        if (!listStages && shown == kPreviewLines) break;
        const std::string_view s = TrimBlanks(line);
        if (listStages && s.starts_with("Stage:")) {
            // Cuts at the first comma before taking column 8, so "Stage: One,Number=2" gives
            // "One". Without a comma the whole rest of the line is the name.
            stages.append(From(s.substr(0, s.find(',')), 8));
            stages += ", ";
        }
    }
    text += "File Written: " + FileTimeText(path);
    if (!stages.empty()) text += "\nStages: " + std::string(TrimBlanks(stages));
    return text;
}

std::string StagePreviewText(const std::filesystem::path& path) {
    return PreviewText(path, false);
}

} // namespace mervanto
