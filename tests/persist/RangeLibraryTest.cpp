// The range library: the comma splitter, the line reader, the three record forms of "Ranges.dat",
// packing on save, the far plane the ranges need, and input that is not a range file at all.
#include "persist/RangeLibrary.h"

#include "model/Kit.h"
#include "model/Units.h"
#include "persist/FileText.h"
#include "support/FileFaults.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mervanto {
namespace {

namespace fs = std::filesystem;

// One record in the full 18-field form: name, seven-field ground plan up to the back right corner,
// height and angle of the left, back and right walls, then five flags. It is exactly what
// RangeLine writes, so it serves as both input and expected output.
constexpr const char* kBay1 =
    "Bay 1,1000.00,2000.00,0.00,2000.00,1000.00,2000.00,200.00,90.00,200.00,90.00,200.00,90.00,1,0,0,0,0\n";

// Binary mode keeps the line ends as they are on disk, so comparisons are byte for byte. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the caller resizes it or loads it.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Drops the list of messages that the load returns; a test about lines left out calls
// LoadRangeLibrary itself.
RangeLibrary Loaded(const std::string& text) {
    RangeLibrary library;
    std::istringstream in(text);
    LoadRangeLibrary(library, in);
    return library;
}

// Stops at RangeCount, so a name left behind in a later slot does not show up here.
std::vector<std::string> MainNames(const RangeLibrary& library) {
    std::vector<std::string> names;
    for (int s = 0; s < library.RangeCount; ++s) names.push_back(library.Main[s].Name);
    return names;
}

// Gives each test its own folder and holds the decimal separator at a point for the test's whole
// life, so numbers do not depend on the machine's locale.
struct RangeFiles : ::testing::Test {
    DecimalSeparatorScope scope{'.'};
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs out of each other's folder. The final
        // empty component leaves a trailing separator on the path.
        dir = fs::temp_directory_path() /
              ("mervanto-ranges-" + std::to_string(::getpid()) + "-" + info->name()) / "";
        // Clears what an aborted run with the same process id may have left, since TearDown would
        // not have run for it.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path File() const { return dir / "Ranges.dat"; }
};

// A run of commas is one cut and gives no empty field, but a piece of blanks does count and
// becomes an empty field: "a,   ,b" has three fields, "a,,b" would have two. Trimming takes
// control bytes such as 0x01 off the ends, and leaves a zero byte inside a piece and 0xFF alone.
TEST(SplitFieldsTest, CutsAtCommaRunsAndTrims) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {",,a,,,b,", {"a", "b"}},
        {"", {}},
        {",,,", {}},
        {"   ", {""}},
        {"a,   ,b", {"a", "", "b"}},
        {" \t name with blanks \r, 12 ", {"name with blanks", "12"}},
        {std::string("x\0y,\x01z\xff", 7), {std::string("x\0y", 3), "z\xff"}},
    };
    FieldTable fields;
    for (const auto& [line, expected] : cases) {
        // Old contents in the table show that the splitter also empties the entries past the count
        // it returns; readers of a shorter line would otherwise see fields of the line before.
        fields.fill("stale");
        const int n = SplitFields(line, fields);
        ASSERT_EQ(n, static_cast<int>(expected.size())) << line;
        for (int i = 0; i < kMaxFields; ++i)
            EXPECT_EQ(fields[i], i < n ? expected[i] : "") << line << " field " << i;
    }
}

// Lengths 1 to 39 with the comma at each index cover every offset within a block of 8, 16 or 32
// bytes, and the tail after the last full block. With length 1 the line is just a comma and no
// field is expected.
TEST(SplitFieldsTest, FindsACommaAtEveryPlace) {
    // Bytes next to the comma's value, or differing from it only in the top bit, must not pass for it.
    for (const char filler : {'a', '+', '-', '\0', '\xAC', '\xFF'}) {
        for (std::size_t length = 1; length < 40; ++length) {
            for (std::size_t comma = 0; comma < length; ++comma) {
                std::string line(length, filler);
                line[comma] = ',';
                const std::string before = line.substr(0, comma), after = line.substr(comma + 1);
                std::vector<std::string> expected;
                for (const std::string& piece : {before, after})
                    if (!piece.empty()) expected.push_back(piece);
                FieldTable fields;
                ASSERT_EQ(SplitFields(line, fields), static_cast<int>(expected.size()))
                    << length << " " << comma;
                // Zero bytes are trimmed like blanks, so a piece made of them still counts as a
                // field but comes back empty. The other fillers survive trimming unchanged.
                for (std::size_t i = 0; i < expected.size(); ++i)
                    EXPECT_EQ(fields[i], filler == '\0' ? std::string(TrimBlanks(expected[i])) : expected[i]);
            }
        }
    }
}

// The line holds 60 pieces, "0" to "59". The first ones are kept and the rest dropped, so index 49
// holds "49" and nothing is written past the table.
TEST(SplitFieldsTest, KeepsAtMostFiftyPieces) {
    std::string line;
    for (int i = 0; i < 60; ++i) line += std::to_string(i) + ",";
    FieldTable fields;
    EXPECT_EQ(SplitFields(line, fields), kMaxFields);
    EXPECT_EQ(fields[49], "49");
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    TextLines reader(text);
    for (std::string_view line; reader.Next(line);) lines.emplace_back(line);
    return lines;
}

// A piece holds at most 4999 bytes, so 12000 bytes come out as 4999 + 4999 + 2002. A line of
// exactly 4999 bytes must not be followed by an empty piece, and the last line needs no line end.
TEST(TextLinesTest, TakesBothLineEndsAndCutsLongLines) {
    const std::string longLine(12000, 'x');
    const std::string exact(4999, 'e');
    const std::vector<std::string> expected = {
        "one", "two", "", "three", std::string(4999, 'x'), std::string(4999, 'x'), std::string(2002, 'x'),
        exact, "last"};
    EXPECT_EQ(LinesOf("one\r\ntwo\n\nthree\r\n" + longLine + "\n" + exact + "\r\nlast"), expected);
}

// A line end closes a line and does not open another: "a\rb\r\rc\r" gives four lines, with nothing
// after the last CR. The full-piece cases matter because the reader has to decide there whether
// the next bytes belong to the piece it has just cut.
TEST(TextLinesTest, LineEndsRightAfterAFullPiece) {
    const std::string piece(4999, 'p');
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\rb\r\rc\r", {"a", "b", "", "c"}},
        {"\n\r\n\r", {"", "", ""}},
        {"", {}},
        // LF and CR LF belong to the piece; a lone CR, even the last byte, is a line of its own.
        {piece + "\nz", {piece, "z"}},
        {piece + "\r\nz", {piece, "z"}},
        {piece + "\rz", {piece, "", "z"}},
        {piece + "\r", {piece, ""}},
        {piece + "\r\r\n", {piece, "", ""}},
        {piece + "\n\n", {piece, ""}},
        {piece, {piece}},
        {piece + "z", {piece, "z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(LinesOf(c.text), c.lines) << c.text.size();
}

// The first reader takes "one" and 4999 of the 5001 letters, which leaves its position in the
// middle of a line. The second reader picks up from there with the remaining "qq", so a position
// is usable even between two pieces of one line.
TEST(TextLinesTest, StartsAgainWhereAnotherLeftOff) {
    const std::string text = "one\r\n" + std::string(5001, 'q') + "\rtwo\n";
    TextLines first(text);
    std::string_view line;
    ASSERT_TRUE(first.Next(line) && first.Next(line));
    TextLines again(text, first.Position());
    std::vector<std::string> rest;
    while (again.Next(line)) rest.emplace_back(line);
    EXPECT_EQ(rest, (std::vector<std::string>{"qq", "two"}));
}

// The short form gives only name, width and length; the other values are filled in: back as wide
// as the front, both back corners at the length, walls 200 high at 45 degrees and all flags off.
// RangeLine then writes all 18 fields, so a short record becomes a full one when saved.
TEST(LoadRangeLibraryTest, ThreeFieldsGiveARectangleWithLeaningWalls) {
    const RangeLibrary library = Loaded("Old Bay,1000,2000\n");
    ASSERT_EQ(library.RangeCount, 1);
    const Range& r = library.Main[0];
    EXPECT_EQ(r.InUse, 1);
    EXPECT_EQ(r.Name, "Old Bay");
    EXPECT_EQ(r.FrontWidth, 1000);
    EXPECT_EQ(r.BackWidth, 1000);
    EXPECT_EQ(r.BackLeftX, 0);
    EXPECT_EQ(r.BackLeftY, 2000);
    EXPECT_EQ(r.BackRightY, 2000);
    EXPECT_EQ(r.Length, 2000);
    for (float h : {r.LeftHeight, r.BackHeight, r.RightHeight}) EXPECT_EQ(h, 200);
    for (float a : {r.LeftAngle, r.BackAngle, r.RightAngle}) EXPECT_EQ(a, 45);
    for (auto f : {r.ShowWalls, r.LeftDelicate, r.BackDelicate, r.RightDelicate, r.HasRoof}) EXPECT_EQ(f, 0);
    EXPECT_TRUE(library.LinesStale);
    EXPECT_EQ(RangeLine(r), "Old "
                            "Bay,1000.00,2000.00,0.00,2000.00,1000.00,2000.00,200.00,45.00,200.00,45.00,200."
                            "00,45.00,0,0,0,0,0\n");
}

// The fourth field is a word here, not a number. The blank one still counts, which keeps that line
// at 14 fields, and it means off. "okay" is on although it does not begin with y.
TEST(LoadRangeLibraryTest, FourteenFieldsShowWallsByTheLetterOfEachLine) {
    const std::pair<const char*, int> cases[] = {
        {"yes", 1}, {"y", 1}, {"Y", 1}, {"n", 0}, {"no", 0}, {"   ", 0}, {"okay", 1},
    };
    std::string text;
    for (const auto& [word, on] : cases)
        text += std::string("R,1000,2000,") + word + ",10,2000,900,2100,150,80,250,85,160,75\n";
    const RangeLibrary library = Loaded(text);
    ASSERT_EQ(library.RangeCount, static_cast<int>(std::size(cases)));
    for (int s = 0; s < library.RangeCount; ++s)
        EXPECT_EQ(library.Main[s].ShowWalls, cases[s].second) << cases[s].first;
    const Range& r = library.Main[0];
    EXPECT_EQ(r.BackLeftX, 10);
    EXPECT_EQ(r.BackLeftY, 2000);
    EXPECT_EQ(r.BackWidth, 900);
    EXPECT_EQ(r.BackRightY, 2100);
    EXPECT_EQ(r.LeftHeight, 150);
    EXPECT_EQ(r.LeftAngle, 80);
    EXPECT_EQ(r.BackHeight, 250);
    EXPECT_EQ(r.BackAngle, 85);
    EXPECT_EQ(r.RightHeight, 160);
    EXPECT_EQ(r.RightAngle, 75);
    EXPECT_EQ(r.Length, 2100);
    for (auto f : {r.LeftDelicate, r.BackDelicate, r.RightDelicate, r.HasRoof}) EXPECT_EQ(f, 0);
}

// The six wall values differ from each other, so two swapped walls would be noticed. The roof flag
// comes second, before the three delicate flags. In this form "yes" is not an integer and turns
// the walls off, while the 14-field form reads it as on.
TEST(LoadRangeLibraryTest, EighteenFieldsKeepWallOrderAndReadFlagsAsIntegers) {
    const std::string line = "Mix,1.00,9.00,3.00,4.00,5.00,9.00,7.00,8.00,9.50,10.00,11.00,12.00,1,0,1,0,1\n";
    const RangeLibrary library = Loaded(line);
    ASSERT_EQ(library.RangeCount, 1);
    const Range& r = library.Main[0];
    EXPECT_EQ(r.LeftHeight, 7);
    EXPECT_EQ(r.LeftAngle, 8);
    EXPECT_EQ(r.BackHeight, 9.5f);
    EXPECT_EQ(r.BackAngle, 10);
    EXPECT_EQ(r.RightHeight, 11);
    EXPECT_EQ(r.RightAngle, 12);
    EXPECT_EQ(r.ShowWalls, 1);
    EXPECT_EQ(r.HasRoof, 0);
    EXPECT_EQ(r.LeftDelicate, 1);
    EXPECT_EQ(r.BackDelicate, 0);
    EXPECT_EQ(r.RightDelicate, 1);
    EXPECT_EQ(RangeLine(r), line);

    // Flags: not an integer counts as 0, any non-zero value is on.
    const RangeLibrary flags = Loaded("F,1,2,0,2,1,2,1,90,1,90,1,90,yes,-3,7,1.5, \n");
    ASSERT_EQ(flags.RangeCount, 1);
    const Range& f = flags.Main[0];
    EXPECT_EQ(f.ShowWalls, 0);
    EXPECT_EQ(f.HasRoof, 1);
    EXPECT_EQ(f.LeftDelicate, 1);
    EXPECT_EQ(f.BackDelicate, 0);
    EXPECT_EQ(f.RightDelicate, 0);
}

// If the empty piece counted, every value from the back height on would move one place. In the
// second line the blank piece does count: it makes 14 fields with the walls off, where 13 would
// match no record form.
TEST(LoadRangeLibraryTest, CommaRunsAndBlankFieldsCountAsTheSplitterSays) {
    // 19 commas, one empty field in the middle: still 18 fields.
    const RangeLibrary runs = Loaded("Runs,1000,2000,0,2000,1000,2000,200,90,,200,90,200,90,1,0,0,0,0\n"
                                     "Blank,1000,2000, \t ,0,2000,1000,2000,200,90,200,90,200,90\n");
    ASSERT_EQ(runs.RangeCount, 2);
    EXPECT_EQ(runs.Main[0].BackHeight, 200);
    EXPECT_EQ(runs.Main[0].ShowWalls, 1);
    EXPECT_EQ(runs.Main[1].Name, "Blank");
    EXPECT_EQ(runs.Main[1].ShowWalls, 0);
}

// The file says 100, but the sides end at 2500 and 3000, so Length becomes 3000 and a save writes
// that value back.
TEST(LoadRangeLibraryTest, LengthIsTheLongerSideWhateverTheFileSays) {
    RangeLibrary library = Loaded("Skew,1000,100,0,2500,1000,3000,200,90,200,90,200,90,0,0,0,0,0\n");
    ASSERT_EQ(library.RangeCount, 1);
    EXPECT_EQ(library.Main[0].Length, 3000);
    EXPECT_EQ(RangeLine(library.Main[0]).substr(0, 18), "Skew,1000.00,3000.");
}

// The record form is chosen by the field count, so "Comma,1,5,200", with a decimal comma, has four
// fields and is skipped. "1x0" and 1e300, too large for a float, reject their lines. None of these
// uses up a slot: B lands in slot 1 and C in slot 2.
TEST(LoadRangeLibraryTest, SkipsOtherLinesAndRejectsBadNumbersWithoutLosingASlot) {
    const RangeLibrary library = Loaded("A,100,200\n"
                                        "\n"
                                        "a,b,c,d,e\n"
                                        "Bad,1x0,200\n"
                                        "Huge,1e300,200\n"
                                        "Comma,1,5,200\n"
                                        "B,100,200\r\n"
                                        "C,100,200");
    EXPECT_EQ(MainNames(library), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(library.Working[1].Name, "B");
    EXPECT_EQ(library.Working[3].InUse, 0);
}

// The depth is a quarter more than the longest Length, but at least 12500: 20000 gives 25000,
// while 4000 would give 5000 and stays at 12500. The last case has 100 in its length field and
// gets its 16000 from the back right corner.
TEST(LoadRangeLibraryTest, ViewDepthCoversTheLongestSide) {
    const std::pair<const char*, float> cases[] = {
        {"", 12500},
        {"A,1000,4000\nB,1000,3000\n", 12500},
        {"A,1000,20000\n", 25000},
        {"A,1000,100,0,1000,1000,16000,200,90,200,90,200,90,0,0,0,0,0\n", 20000},
    };
    for (const auto& [text, depth] : cases) EXPECT_EQ(ViewDepthFor(Loaded(text)), depth) << text;
}

// None of the junk may take a slot, so R0 has to be the first range, and R49 the last one that
// fits. The run of 256 byte values has no line end after it, so the "N" record continues that line
// and ends up as part of four fields, which is no record form.
TEST(LoadRangeLibraryTest, JunkLoadsWithoutFault) {
    std::string text(20000, 'j');
    text += "\n" + std::string(3000, ',') + "\n";
    for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
    text += std::string("\0\0N,1\0,2\n", 9);
    text += "\xff\xfe,\x80,\x90\n,,,\r\r\r\n";
    for (int i = 0; i < 60; ++i) text += "R" + std::to_string(i) + ",100,200\n";
    const RangeLibrary library = Loaded(text);
    EXPECT_EQ(library.RangeCount, kRangeSlots);
    EXPECT_EQ(library.Main[0].Name, "R0");
    EXPECT_EQ(library.Main[kRangeSlots - 1].Name, "R49");
}

// The limit of 1000000 cm is inclusive, as Edge shows, and applies to the magnitude: Deep fails on
// a corner at -1000001. One bad measure is enough to drop a range, be it a width, a wall height or
// a corner.
TEST(LoadRangeLibraryTest, SaysWhatItLeftOut) {
    // Too large to draw: the range drawing would loop for ever on a width of 2e11 cm.
    std::string text = "Wide,2e11,2000\nTall,1000,2000,y,0,2000,1000,2000,1e7,90,200,90,200,90\n"
                       "Deep,1000,100,0,-1000001,1000,2000,200,90,200,90,200,90,0,0,0,0,0\n"
                       "Edge,1000000,1000000\n";
    for (int i = 0; i < 52; ++i) text += "R" + std::to_string(i) + ",100,200\n";
    RangeLibrary library;
    std::istringstream in(text);
    EXPECT_EQ(LoadRangeLibrary(library, in),
              (std::vector<std::string>{
                  "Ranges too large (Limit: 10 km) were not read: Wide, Tall, Deep",
                  "Too many Ranges (Limit: 50): 3 more were not read",
              }));
    // Ranges that are too large take no slot and are not counted as too many. Edge and the 52 R
    // lines make 53 for 50 slots, so R0 to R48 fit and three are left over.
    EXPECT_EQ(library.RangeCount, kRangeSlots);
    EXPECT_EQ(library.Main[0].Name, "Edge");
    EXPECT_EQ(library.Main[kRangeSlots - 1].Name, "R48");

    // The library is still full from the load above. An empty message list shows that a load
    // starts over instead of adding to what is there.
    std::istringstream fine(kBay1);
    EXPECT_TRUE(LoadRangeLibrary(library, fine).empty());
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i) many.push_back("N" + std::to_string(i));
    // The second argument is the full count, not the number of names passed: two names out of 12
    // leave "10 more".
    EXPECT_EQ(NameList({many.begin(), many.begin() + 2}, 12), "N0, N1 and 10 more");
}

// Range files use a point whatever separator is set, so the loader has to switch to it for the
// parse and put the caller's comma back afterwards.
TEST(LoadRangeLibraryTest, RestoresTheSeparator) {
    DecimalSeparatorScope comma(',');
    const RangeLibrary library = Loaded("A,1.5,200\n");
    EXPECT_EQ(library.Main[0].FrontWidth, 1.5f);
    EXPECT_EQ(DecimalSeparator(), ',');
}

// Names match by exact case, so "bay" finds slot 1 and not "Bay" in slot 0. Clear also resets
// EditedRange, which would otherwise point at a range that is gone.
TEST(RangeLibraryTest, FindByNameAndClear) {
    RangeLibrary library = Loaded("Bay,1,2\nbay,1,2\nBay 2,1,2\n");
    EXPECT_EQ(library.FindByName("bay"), 1);
    EXPECT_EQ(library.FindByName("Bay 2"), 2);
    EXPECT_EQ(library.FindByName("BAY"), -1);
    library.Main[3].Name = "Ghost"; // past RangeCount
    EXPECT_EQ(library.FindByName("Ghost"), -1);
    library.EditedRange = 2;
    library.Clear();
    EXPECT_EQ(library.RangeCount, 0);
    EXPECT_EQ(library.EditedRange, 0);
    EXPECT_EQ(library.FindByName("Bay"), -1);
    for (int s = 0; s < kRangeSlots; ++s) EXPECT_FALSE(library.Main[s].InUse || library.Working[s].InUse);
}

// Only a regular file of a sane size is read (a FIFO would block the start-up for ever, /dev/zero
// never ends); what is there but cannot be read says so and why, and a missing file says nothing.
TEST_F(RangeFiles, LoadsFromTheInstallFolderOrSaysWhyNot) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool read;
        std::string problem;
    } cases[] = {
        {"missing", [](const fs::path&) {}, false, ""},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false, "it is a folder"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false,
         "it is not a regular file"},
        {"/dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, false,
         "it is not a regular file"},
        {"over the limit",
         [](const fs::path& f) {
             // The file begins with a valid range, so a reader that ignored the size would replace
             // "Keep" and fail the test. resize_file then sets the length one byte past the limit
             // without the test writing that much data.
             WriteAll(f, kBay1);
             fs::resize_file(f, kMaxFileBytes + 1);
         },
         false, "it is larger than 256 MB"},
        {"a range file", [](const fs::path& f) { WriteAll(f, kBay1); }, true, ""},
    };
    for (const auto& c : cases) {
        // A failed load must leave the library as it was; the name "Keep" is the evidence for that
        // at the end of each case.
        RangeLibrary library = Loaded("Keep,1,2\n");
        // Each case leaves something else at this path. For the symlink only the link is removed,
        // not the device it points to.
        fs::remove_all(File());
        c.make(File());
        const RangeFileRead read = LoadRangeLibrary(library, dir);
        EXPECT_EQ(read.Read, c.read) << c.name;
        EXPECT_EQ(read.Lost, c.problem.empty()
                                 ? std::vector<std::string>{}
                                 : std::vector<std::string>{"File [" + File().string() +
                                                            "] cannot be read (" + c.problem + ")"})
            << c.name;
        EXPECT_EQ(MainNames(library), std::vector<std::string>{c.read ? "Bay 1" : "Keep"}) << c.name;
    }
}

TEST_F(RangeFiles, SaveWritesTheExampleLineWithAPointUnderTheComma) {
    RangeLibrary library;
    Range& r = library.Working[0];
    // Length is 5 here although the sides end at 2000. The save works it out again, which shows
    // both in the written line and in the working copy.
    r = {.InUse = 1,
         .Name = "Bay 1",
         .FrontWidth = 1000,
         .Length = 5,
         .ShowWalls = 1,
         .BackLeftX = 0,
         .BackLeftY = 2000,
         .BackWidth = 1000,
         .BackRightY = 2000,
         .LeftHeight = 200,
         .LeftAngle = 90,
         .RightHeight = 200,
         .RightAngle = 90,
         .BackHeight = 200,
         .BackAngle = 90};
    library.WorkingTakenOver = 1;
    DecimalSeparatorScope comma(',');
    ASSERT_EQ(SaveRangeLibrary(library, dir), WriteOutcome::Written);
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_EQ(ReadAll(File()), kBay1);
    EXPECT_EQ(library.Working[0].Length, 2000);
    EXPECT_EQ(library.WorkingTakenOver, 0);
    EXPECT_EQ(library.RangeCount, 1);
}

// Saving closes the gap in the working copy: D moves from slot 3 to slot 2 with its own measures,
// the old slot is switched off, and Main takes over the packed result.
TEST_F(RangeFiles, SavePacksTheWorkingCopy) {
    RangeLibrary library = Loaded("A,100,200\nB,100,200\nC,100,200\nD,100,4000\n");
    library.Working[2].InUse = 0;
    // Loading leaves this flag set, so it has to be cleared first; otherwise the check after the
    // save would pass even if the save never touched it.
    library.LinesStale = false;
    ASSERT_EQ(SaveRangeLibrary(library, dir), WriteOutcome::Written);
    EXPECT_EQ(MainNames(library), (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(library.Main[2].Length, 4000);
    EXPECT_EQ(library.Main[3].InUse, 0);
    EXPECT_TRUE(library.LinesStale);
    EXPECT_EQ(ReadAll(File()),
              RangeLine(library.Main[0]) + RangeLine(library.Main[1]) + RangeLine(library.Main[2]));
}

// The working copy holds edits that a save would act on: a new Length, a dropped range and a
// pending WorkingTakenOver. After a failure all of them must still be pending, so that the user
// can save again.
TEST_F(RangeFiles, FailedSaveReportsAndChangesNothing) {
    RangeLibrary library = Loaded("A,100,200\nB,100,200\n");
    library.Working[0].BackRightY = 900; // Length would become 900 on a save
    library.Working[1].InUse = 0;
    library.WorkingTakenOver = 2;
    WriteAll(File(), "old\n");
    WriteAll(dir / "plain", "");
    // A missing folder, a file where the folder should be, and a disk that fills up.
    const fs::path blocked[] = {dir / "missing" / "", dir / "plain" / "", dir};
    for (const auto& folder : blocked) {
        {
            // Only the last folder can be written to, so only there does the limit apply: 16
            // bytes, less than one range line. The inner braces lift the limit again before the
            // checks run.
            test::FileSizeLimit full(folder == dir ? 16 : RLIM_INFINITY);
            EXPECT_EQ(SaveRangeLibrary(library, folder), WriteOutcome::Failed) << folder;
        }
        EXPECT_EQ(library.Working[0].Length, 200);
        EXPECT_EQ(library.WorkingTakenOver, 2);
        EXPECT_EQ(MainNames(library), (std::vector<std::string>{"A", "B"}));
    }
    // The attempt that ran out of space must leave the previous file whole, not a cut-off new one.
    EXPECT_EQ(ReadAll(File()), "old\n");

    // A read-only file is refused, and nothing changes either.
    fs::permissions(File(), fs::perms(0444));
    EXPECT_EQ(SaveRangeLibrary(library, dir), WriteOutcome::ReadOnly);
    EXPECT_EQ(library.Working[0].Length, 200);
    EXPECT_EQ(MainNames(library), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ReadAll(File()), "old\n");
}

// Loading and saving the shipped file must reproduce it byte for byte. A change to the number
// format or field order in RangeLine therefore needs the same change in the data file.
TEST_F(RangeFiles, SampleDataIsWhatTheWriterWrites) {
    const fs::path sample = fs::path(MERVANTO_DATA_DIR) / "Ranges.dat";
    const std::string original = ReadAll(sample);
    RangeLibrary library;
    ASSERT_TRUE(LoadRangeLibrary(library, sample.parent_path() / "").Read);
    EXPECT_EQ(MainNames(library), (std::vector<std::string>{"Bay 1", "Bay 2 Narrow", "Bay 3 Trapezoid"}));
    ASSERT_EQ(SaveRangeLibrary(library, dir), WriteOutcome::Written);
    EXPECT_EQ(ReadAll(File()), original);
}

} // namespace
} // namespace mervanto
