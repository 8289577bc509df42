// Reading and writing "Ranges.dat" and the comma splitter the stage, match and range readers share.
// Readers take any bytes: bad lines are skipped silently, nothing reads past what the line holds.
#include "persist/RangeLibrary.h"
#include "model/Kit.h"

#include "model/Units.h"
#include "persist/AtomicFile.h"
#include "persist/FileText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>

namespace mervanto {

namespace {

constexpr const char* kFileName = "Ranges.dat";
constexpr const char* kNumberPattern = "##0.00";

// A number field; nullopt when it does not convert or does not fit a float.
std::optional<float> Number(const std::string& field) {
    try {
        return NarrowToFloat(ParseNumber(field));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// A flag field: text that is not an integer counts as 0, any non-zero value is on.
std::uint8_t Flag(const std::string& field) {
    try {
        return ParseInteger(field) != 0 ? 1 : 0;
    } catch (const ConversionError&) {
        return 0;
    }
}

// Where each number sits in a split line (0 = the name).
struct NumberField {
    int Index;
    float Range::*Member;
};

constexpr NumberField kForm14[] = {
    {1, &Range::FrontWidth},  {2, &Range::Length},     {4, &Range::BackLeftX},    {5, &Range::BackLeftY},
    {6, &Range::BackWidth},   {7, &Range::BackRightY}, {8, &Range::LeftHeight},   {9, &Range::LeftAngle},
    {10, &Range::BackHeight}, {11, &Range::BackAngle}, {12, &Range::RightHeight}, {13, &Range::RightAngle},
};

// The written form: walls in the file go left, back, right.
constexpr NumberField kForm18[] = {
    {1, &Range::FrontWidth}, {2, &Range::Length},     {3, &Range::BackLeftX},    {4, &Range::BackLeftY},
    {5, &Range::BackWidth},  {6, &Range::BackRightY}, {7, &Range::LeftHeight},   {8, &Range::LeftAngle},
    {9, &Range::BackHeight}, {10, &Range::BackAngle}, {11, &Range::RightHeight}, {12, &Range::RightAngle},
};

struct FlagField {
    int Index;
    std::uint8_t Range::*Member;
};

constexpr FlagField kFlags18[] = {
    {13, &Range::ShowWalls},    {14, &Range::HasRoof},       {15, &Range::LeftDelicate},
    {16, &Range::BackDelicate}, {17, &Range::RightDelicate},
};

template <std::size_t N> bool ReadNumbers(const FieldTable& f, const NumberField (&table)[N], Range& r) {
    for (const auto& [index, member] : table) {
        const auto v = Number(f[index]);
        if (!v) return false;
        r.*member = *v;
    }
    return true;
}

bool ReadForm3(const FieldTable& f, Range& r) {
    const auto width = Number(f[1]);
    const auto length = Number(f[2]);
    if (!width || !length) return false;
    r.FrontWidth = r.BackWidth = *width;
    r.Length = r.BackLeftY = r.BackRightY = *length;
    r.BackLeftX = 0;
    r.LeftHeight = r.BackHeight = r.RightHeight = 200.0f;
    r.LeftAngle = r.BackAngle = r.RightAngle = 45.0f;
    return true;
}

bool ReadForm14(const FieldTable& f, Range& r) {
    r.ShowWalls = f[3].find_first_of("yY") != std::string::npos ? 1 : 0;
    return ReadNumbers(f, kForm14, r);
}

bool ReadForm18(const FieldTable& f, Range& r) {
    if (!ReadNumbers(f, kForm18, r)) return false;
    for (const auto& [index, member] : kFlags18) r.*member = Flag(f[index]);
    return true;
}

// The range a split line describes, or nullopt for a line of another form or with a bad number.
std::optional<Range> ParseRangeFields(const FieldTable& f, int count) {
    Range r; // flags and everything a form does not carry start at 0
    r.Name = f[0];
    bool ok = false;
    switch (count) {
    case 3:
        ok = ReadForm3(f, r);
        break;
    case 14:
        ok = ReadForm14(f, r);
        break;
    case 18:
        ok = ReadForm18(f, r);
        break;
    default:
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
    r.InUse = 1;
    return r;
}

constexpr int kNamesListed = 10;

bool FitsTheLimit(const Range& r) {
    for (float v : {r.FrontWidth, r.Length, r.BackLeftX, r.BackLeftY, r.BackWidth, r.BackRightY, r.LeftHeight,
                    r.RightHeight, r.BackHeight})
        if (!(std::fabs(v) <= kRangeSizeLimit)) return false;
    return true;
}

// Packs the in-use slots of the working copy into the main table, in slot order.
void RebuildMain(RangeLibrary& library) {
    library.RangeCount = 0;
    for (const Range& r : library.Working) {
        if (!r.InUse) continue;
        Range& m = library.Main[library.RangeCount++];
        m = r;
        m.Length = RangeLength(r);
    }
    for (int s = library.RangeCount; s < kRangeSlots; ++s) library.Main[s].InUse = 0;
    library.LinesStale = true;
}

// The "Ranges.dat" reader over the file's text.
std::vector<std::string> LoadRanges(RangeLibrary& library, std::string_view text) {
    DecimalSeparatorScope dot('.');
    for (auto* table : {&library.Main, &library.Working}) table->fill(Range{});
    library.RangeCount = 0;

    FieldTable fields;
    TextLines lines(text);
    std::string_view line;
    int accepted = 0, beyond = 0, tooLarge = 0;
    std::vector<std::string> largeNames;
    while (lines.Next(line)) {
        const auto range = ParseRangeFields(fields, SplitFields(line, fields));
        if (!range) continue;
        if (!FitsTheLimit(*range)) {
            if (tooLarge++ < kNamesListed) largeNames.push_back(range->Name);
        } else if (accepted < kRangeSlots) {
            library.Working[accepted++] = *range;
        } else {
            ++beyond;
        }
    }
    RebuildMain(library);
    std::vector<std::string> lost;
    if (tooLarge)
        lost.push_back("Ranges too large (Limit: 10 km) were not read: " + NameList(largeNames, tooLarge));
    if (beyond) lost.push_back("Too many Ranges (Limit: 50): " + MoreNotRead(beyond));
    return lost;
}

} // namespace

int RangeLibrary::FindByName(const std::string& name) const {
    for (int s = 0; s < RangeCount && s < kRangeSlots; ++s)
        if (Main[s].Name == name) return s;
    return -1;
}

void RangeLibrary::Clear() {
    for (auto* table : {&Main, &Working}) table->fill(Range{});
    RangeCount = 0;
    WorkingTakenOver = 0;
    EditedRange = 0;
    LinesStale = true;
}

int SplitFields(std::string_view line, FieldViews& fields) {
    fields.fill({});
    LineFields pieces(line);
    int count = 0;
    for (std::string_view piece; pieces.Next(piece);) fields[count++] = piece;
    return count;
}

int SplitFields(std::string_view line, FieldTable& fields) {
    FieldViews views;
    const int count = SplitFields(line, views);
    for (int i = 0; i < kMaxFields; ++i) fields[i] = views[i];
    return count;
}

bool TextLines::Next(std::string_view& line) {
    constexpr std::size_t kMaxLine = kLineBuffer - 1;
    const std::size_t size = text_.size();
    if (pos_ >= size) return false;
    const std::size_t start = pos_;
    const std::size_t limit = start + std::min(kMaxLine, size - start);
    // memchr twice beats a loop over both ends: most lines end in LF and hold no CR.
    const char* data = text_.data();
    const void* lf = std::memchr(data + start, '\n', limit - start);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : limit;
    if (const void* cr = std::memchr(data + start, '\r', end - start))
        end = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    line = text_.substr(start, end - start);
    if (end - start == kMaxLine) {
        // A full piece takes the LF or CR LF right after it; a lone CR is left for the next line.
        if (end < size && text_[end] == '\n')
            ++end;
        else if (end + 1 < size && text_[end] == '\r' && text_[end + 1] == '\n')
            end += 2;
        pos_ = end;
    } else if (end < size) {
        // CR LF, and a CR on its own as older Mac files end their lines.
        pos_ = end + 1 + (text_[end] == '\r' && end + 1 < size && text_[end + 1] == '\n');
    } else {
        pos_ = size;
    }
    return true;
}

std::optional<float> NarrowToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Half a unit in the last place above the largest float still rounds to it.
    constexpr double kRoundsToMax = kMax + kMax * 0x1p-25;
    if (std::fabs(value) <= kMax) return static_cast<float>(value);
    if (std::fabs(value) < kRoundsToMax) return static_cast<float>(value < 0 ? -kMax : kMax);
    return std::nullopt; // also NaN
}

float RangeLength(const Range& r) {
    return std::max(r.BackLeftY, r.BackRightY);
}

std::string NameList(const std::vector<std::string>& names, int total) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    if (total > static_cast<int>(names.size()))
        out += " and " + std::to_string(total - static_cast<int>(names.size())) + " more";
    return out;
}

std::string MoreNotRead(int count) {
    return std::to_string(count) + (count == 1 ? " more was not read" : " more were not read");
}

std::vector<std::string> LoadRangeLibrary(RangeLibrary& library, std::istream& in) {
    return LoadRanges(library, RestOfStream(in));
}

RangeFileRead LoadRangeLibrary(RangeLibrary& library, const std::filesystem::path& installDir) {
    std::string text;
    int error = 0;
    const std::filesystem::path path = RangesFilePath(installDir);
    const FileTextEnd end = ReadFileText(path, text, kMaxFileBytes, false, &error);
    if (end == FileTextEnd::Missing) return {};
    if (end != FileTextEnd::Read)
        return {false,
                {"File [" + path.string() + "] cannot be read (" +
                 FileTextProblem(end, kMaxFileBytes, error) + ")"}};
    return {true, LoadRanges(library, text)};
}

float ViewDepthFor(const RangeLibrary& library) {
    float depth = 10000;
    for (const Range& r : library.Main) depth = std::max(depth, RangeLength(r));
    return depth * 1.25f;
}

std::string RangeLine(const Range& r) {
    DecimalSeparatorScope dot('.');
    std::string out = r.Name;
    const auto number = [&out](float v) { out += ',' + FormatNumber(v, kNumberPattern); };
    const auto flag = [&out](std::uint8_t v) { out += ',' + std::to_string(v); };
    for (const auto& field : kForm18) number(r.*field.Member);
    for (const auto& field : kFlags18) flag(r.*field.Member);
    out += '\n';
    return out;
}

std::filesystem::path RangesFilePath(const std::filesystem::path& installDir) {
    return installDir / kFileName;
}

WriteResult SaveRangeLibrary(RangeLibrary& library, const std::filesystem::path& installDir) {
    // Work on a copy so a failed save changes nothing in memory.
    auto working = library.Working;
    std::string text;
    for (Range& r : working) {
        if (!r.InUse) continue;
        r.Length = RangeLength(r);
        text += RangeLine(r);
    }
    const WriteResult written =
        WriteFileSafely(installDir / kFileName, [&text](std::ostream& out) { out << text; });
    if (written != WriteOutcome::Written) return written;
    library.Working = std::move(working);
    library.WorkingTakenOver = 0;
    RebuildMain(library);
    return written;
}

} // namespace mervanto
