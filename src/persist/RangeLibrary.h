// The user's shooting bays: the Range record, the main table everything reads, the range editor's
// working copy, the comma splitter all file readers share, and the "Ranges.dat" reader and writer.
#pragma once

#include "model/Kit.h"
#include "model/Limits.h"
#include "persist/AtomicFile.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mervanto {

struct Range {
    std::uint8_t InUse = 0;
    std::string Name;
    float FrontWidth = 0;
    float Length = 0; // the longer side, recomputed on load, save and edit
    std::uint8_t ShowWalls = 0;
    float BackLeftX = 0;
    float BackLeftY = 0;
    float BackWidth = 0;
    float BackRightY = 0;
    float LeftHeight = 0;
    float LeftAngle = 0;
    float RightHeight = 0;
    float RightAngle = 0;
    float BackHeight = 0;
    float BackAngle = 0;
    std::uint8_t LeftDelicate = 0;
    std::uint8_t BackDelicate = 0;
    std::uint8_t RightDelicate = 0;
    std::uint8_t HasRoof = 0;
};

inline constexpr int kMaxFields = 50;
inline constexpr std::size_t kLineBuffer = 5000; // longer lines arrive in pieces of kLineBuffer - 1

// Scratch tables filled by SplitFields; every call overwrites them. The views point into the line.
using FieldTable = std::array<std::string, kMaxFields>;
using FieldViews = std::array<std::string_view, kMaxFields>;

struct RangeLibrary {
    std::array<Range, kRangeSlots> Main{}; // packed: slots 0..RangeCount-1 in use
    std::int32_t RangeCount = 0;
    std::array<Range, kRangeSlots> Working{}; // the range editor's copy; may have gaps
    std::int32_t WorkingTakenOver = 0;
    std::int32_t EditedRange = 0;
    bool LinesStale = true; // the scene must rebuild its range geometry

    // Slot of the main-table range with exactly this name, or -1.
    int FindByName(const std::string& name) const;
    void Clear();
};

// Cuts a line at commas (runs of commas count once, none at the ends), trims blanks and control
// characters off each piece and stores at most kMaxFields pieces. Returns how many were stored.
int SplitFields(std::string_view line, FieldTable& fields);
int SplitFields(std::string_view line, FieldViews& fields);

// The same pieces one at a time, for a reader that takes each as it comes.
class LineFields {
public:
    explicit LineFields(std::string_view line) : line_(line) {}
    // The next piece, a view into the line; false when there is none or kMaxFields were given.
    bool Next(std::string_view& field);

private:
    std::string_view line_;
    std::size_t pos_ = 0;
    int count_ = 0;
};

// The first comma at or after pos, or the end. Pieces are short, too short to pay for a call:
// eight bytes at a time while there are eight, a byte at a time after.
inline std::size_t NextComma(std::string_view s, std::size_t pos) {
    constexpr std::uint64_t kOnes = 0x0101010101010101, kLows = kOnes * 0x7F, kCommas = kOnes * ',';
    for (; pos + 8 <= s.size(); pos += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + pos, sizeof word);
        const std::uint64_t x = word ^ kCommas;                           // a zero byte where a comma was
        const std::uint64_t zeros = ~(((x & kLows) + kLows) | x | kLows); // the top bit of each zero byte
        if (zeros) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(zeros)
                                                                       : std::countl_zero(zeros);
            return pos + static_cast<std::size_t>(bit / 8);
        }
    }
    while (pos < s.size() && s[pos] != ',') ++pos;
    return pos;
}

// Inline: a match's prop lines have hundreds of thousands of pieces.
inline bool LineFields::Next(std::string_view& field) {
    if (count_ >= kMaxFields) return false;
    const std::size_t size = line_.size();
    while (pos_ < size && line_[pos_] == ',') ++pos_;
    if (pos_ >= size) return false;
    const std::size_t end = NextComma(line_, pos_);
    field = TrimBlanks(line_.substr(pos_, end - pos_));
    pos_ = end;
    ++count_;
    return true;
}

// A number a file reader converted, as a float; nullopt when it lies beyond the float range. Values
// that round to the largest float become it, so every value the writers write reads back.
std::optional<float> NarrowToFloat(double value);

// The lines of a text in memory as the file readers take them: at most kLineBuffer - 1 characters a
// piece; LF, CR LF or a lone CR ends a line. An LF or CR LF right after a full piece ends that piece;
// a lone CR there gives an empty line of its own.
class TextLines {
public:
    explicit TextLines(std::string_view text, std::size_t from = 0) : text_(text), pos_(from) {}
    // The next line, a view into the text; false at the text's end.
    bool Next(std::string_view& line);
    // Where the next line starts; every reader started here sees the same lines from it.
    std::size_t Position() const { return pos_; }

private:
    std::string_view text_;
    std::size_t pos_;
};

// The larger of the two side lengths.
float RangeLength(const Range& r);

// Lengths beyond this (10 km) are no shooting bay, and would make the range drawing loop for ever.
inline constexpr float kRangeSizeLimit = 1000000.0f;

// Names for a message: the first few, then how many more.
std::string NameList(const std::vector<std::string>& names, int total);
// "1 more was not read", "3 more were not read".
std::string MoreNotRead(int count);

// Fills both tables from "Ranges.dat" text and returns what it did not take: ranges beyond the 50
// slots and ranges too large to draw, one message each kind. The decimal separator is '.' while it
// works and as before afterwards.
std::vector<std::string> LoadRangeLibrary(RangeLibrary& library, std::istream& in);
// What reading installDir + "Ranges.dat" came to.
struct RangeFileRead {
    bool Read = false;             // false: missing or unreadable, the library is untouched
    std::vector<std::string> Lost; // what was left out, or why the file could not be read at all
};
// From installDir + "Ranges.dat", a regular file of at most kMaxFileBytes only. A missing file says
// nothing; a folder, a FIFO, a device or a file too large says it cannot be read, and why.
RangeFileRead LoadRangeLibrary(RangeLibrary& library, const std::filesystem::path& installDir);

// The far clipping distance the loaded ranges need: 1.25 x max(10000, longest side of any slot).
float ViewDepthFor(const RangeLibrary& library);

// One range in the 18-field form, '.' as separator, with its line break.
std::string RangeLine(const Range& r);
// installDir + "Ranges.dat".
std::filesystem::path RangesFilePath(const std::filesystem::path& installDir);
// Writes the working copy to installDir + "Ranges.dat" and rebuilds the main table from it. When the
// file is not written nothing changes in memory and the old file stays; the caller warns with
// SaveFailureText.
WriteResult SaveRangeLibrary(RangeLibrary& library, const std::filesystem::path& installDir);

} // namespace mervanto
