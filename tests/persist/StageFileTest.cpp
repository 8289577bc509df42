// The stage file: its fifteen lines and prop lines, the round trip, the header checksum, every line
// test of the reader with its odd cases, multi-line texts, and input that is not a stage file.
#include "persist/FileFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace mervanto::test {
namespace {

using namespace std::string_literals;

// Adds nothing to FileTest. The tests fill stage slot 0 and look at slot 5 after readStage, so a
// value found in slot 5 has come through the text and is not left over from makeStage.
class StageFileTest : public FileTest {};

TEST_F(StageFileTest, EmptyStageWritesFifteenLinesAndReadsBackTheSame) {
    Stage& st = makeStage(0, "Bay Shoot");
    const auto lines = Lines(writeStage());
    ASSERT_EQ(lines.size(), 15u);
    // The checksum line is worked out from the first five lines just written, so this list checks
    // that the sum covers lines[0] to lines[4] and that it stands on the sixth line. The ViewPoint
    // line is compared on its own below.
    const std::vector<std::string> expected = {
        "Mervanto Stage file written with version 1.5.3.2391",
        "File is read-write",
        "Author: Ann Author",
        "Club: Bay Club",
        "File written 22/12/26 10:00:00",
        "Header Checksum: " + ChecksumText(HeaderChecksum(Joined({lines.begin(), lines.begin() + 5}))),
        "Stage: Bay Shoot,Number=1",
        "Range: Bay 1,Width=1000.00,Length=2000.00",
        "Instructions: Engage all targets",
        "Start Position: Standing in box A",
        "Course Type: Short Shoot",
        "Scoring Type: Fixed Time",
        "Designers Name: Dee Signer",
        "RoundCount,Manual,12",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 14), expected);
    // P00 to P16 carry two decimals, while P17 to P25 are whole numbers without a point. A change
    // of format in either group breaks this comparison even if the values would still read back.
    EXPECT_EQ(lines[14],
              "ViewPoint,P00=90.25,P01=45.00,P02=1000.00,P03=500.00,P04=0.00,P05=-1000.00,"
              "P06=0.00,P07=707.11,P08=-500.00,P09=-12.50,P10=1000.00,P11=0.00,P12=150.00,P13=0.00,"
              "P14=500.00,P15=500.00,P16=1000.00,P17=-40,P18=7,P19=1,P20=0,P21=0,P22=0,P23=0,"
              "P24=0,P25=1");

    ASSERT_EQ(readStage(Joined(lines)), ReadEnd::Complete);
    const Stage& back = stage(5);
    EXPECT_EQ(back.StageName, st.StageName);
    EXPECT_EQ(back.StageNumber, st.StageNumber);
    EXPECT_EQ(back.RangeName, "Bay 1");
    EXPECT_EQ(back.RangeIndex, 0);
    EXPECT_EQ(back.Instructions, st.Instructions);
    EXPECT_EQ(back.StartPosition, st.StartPosition);
    EXPECT_EQ(back.DesignersName, st.DesignersName);
    EXPECT_EQ(back.CourseType, ShortShoot);
    EXPECT_EQ(back.ScoringType, FixedTime);
    EXPECT_EQ(back.RoundCount, 12);
    EXPECT_EQ(back.RoundManual, 1);
    // 90.25 and -12.5 have exact binary forms and fit in two decimals, so the round trip loses
    // nothing and plain equality is right here.
    EXPECT_EQ(back.View.FlyAzimuth, 90.25f);
    EXPECT_EQ(back.View.WalkX, -12.5f);
    EXPECT_EQ(back.View.RulerOriginX, -40);
    EXPECT_EQ(back.View.RulerOriginY, 7);
    EXPECT_EQ(back.View.Lighting, 1);
    EXPECT_EQ(back.View.WalkMode, 0);
    EXPECT_EQ(back.View.RulerFromCursor, 1);
    EXPECT_EQ(ws->Settings.AuthorsName, "Ann Author");
    // Silence means that the header checksum matched and that "Bay 1" was found in the range
    // library; either failure would have put a message here.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(StageFileTest, PropsRoundTripWithTheirTypesParametersAndCounters) {
    makeStage(0, "Props");
    Prop& target = addProp(0, "Classic Target", 120.5f, 800);
    target.R = 45;
    target.Tx = -3.25f;
    target.Ty = 7;
    target.To = 0;
    target.Ci = 1; // a construction item keeps its mark through Save Stage
    target.P[0] = 33.33f;
    addProp(0, "Popper Full Size", 300, 900);
    addProp(0, "Fault Line", 0, 100);
    // The writer passes over a slot that is not in use, so the file gets 15 + 2 lines and the
    // Fault Line from slot 2 becomes lines[16].
    stage(0).Props[1].InUse = 0; // a gap: the popper was deleted
    const std::string text = writeStage();
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_TRUE(lines[15].starts_with("ObjectName=Classic Target,ObjectShortName="));
    EXPECT_NE(lines[15].find(",X=120.50,Y="), std::string::npos);
    EXPECT_NE(lines[15].find(",R=45.00,Tx=-3.25,Ty=7.00,To=0,On=1,Ci=1,P00=33.33,"), std::string::npos);
    EXPECT_NE(lines[16].find(",On=0,Ci=0,"), std::string::npos) << lines[16];
    // Each item ends with a comma, the last one too, so the reader must accept an empty piece at
    // the end of a prop line.
    EXPECT_EQ(lines[15].back(), ',');
    const PropType& classic = ws->Catalogue.Types[target.TypeIndex];
    // Eleven fixed items come before the parameters: ObjectName, ObjectShortName, X, Y, Z, R, Tx,
    // Ty, To, On and Ci. After them come just as many P items as the prop's type has, so the count
    // of equals signs shows both a missing and a surplus parameter.
    EXPECT_EQ(std::count(lines[15].begin(), lines[15].end(), '='), 11 + classic.ParamCount);

    ASSERT_EQ(readStage(text), ReadEnd::Complete);
    const Stage& back = stage(5);
    EXPECT_EQ(back.PropCount, 2);
    EXPECT_EQ(back.PaperCount, 1); // counted from the props read, not from the file
    EXPECT_EQ(back.SteelCount, 0);
    const Prop& p = back.Props[0];
    EXPECT_EQ(p.InUse, 1);
    EXPECT_EQ(p.Selected, 0);
    EXPECT_EQ(p.ObjectName, "Classic Target");
    EXPECT_EQ(p.ObjectShortName, target.ObjectShortName);
    EXPECT_EQ(p.TypeIndex, target.TypeIndex);
    EXPECT_EQ(p.Scored, 1);
    EXPECT_EQ(p.X, 120.5f);
    EXPECT_EQ(p.Z, 800);
    EXPECT_EQ(p.R, 45);
    EXPECT_EQ(p.Tx, -3.25f);
    EXPECT_EQ(p.Ty, 7);
    EXPECT_EQ(p.To, 0);
    EXPECT_EQ(p.Ci, 1);
    EXPECT_EQ(back.Props[1].Ci, 0);
    EXPECT_EQ(p.On, 1);
    // 33.33 has no exact binary form, so parameters are compared with a tolerance of a few units
    // in the last place.
    EXPECT_FLOAT_EQ(p.P[0], 33.33f);
    for (int k = 1; k < classic.ParamCount; ++k) EXPECT_FLOAT_EQ(p.P[k], target.P[k]) << k;
    EXPECT_EQ(back.Props[1].ObjectName, "Fault Line"); // packed into the next slot
    // Number is the slot index plus one, given anew on reading: the Fault Line was added third,
    // lands in slot 1 and gets number 2.
    EXPECT_EQ(back.Props[1].Number, 2);
    EXPECT_EQ(back.Props[2].InUse, 0);
}

TEST_F(StageFileTest, ExtremeNumbersAreWrittenSoTheyReadBack) {
    makeStage(0, "Extremes");
    // The arguments after the type name are X and Z, so X gets the largest float and Z gets NaN.
    // The largest float is a whole number, and written out in full it reads back to the same
    // value.
    Prop& p =
        addProp(0, "Fault Line", std::numeric_limits<float>::max(), std::numeric_limits<float>::quiet_NaN());
    p.Y = -std::numeric_limits<float>::max();
    p.R = std::numeric_limits<float>::infinity();
    p.Tx = 1e-30f;
    ASSERT_EQ(readStage(writeStage()), ReadEnd::Complete);
    const Prop& back = stage(5).Props[0];
    EXPECT_EQ(back.X, std::numeric_limits<float>::max());
    EXPECT_EQ(back.Y, -std::numeric_limits<float>::max());
    EXPECT_EQ(back.Z, 0); // what is no number is written as 0
    EXPECT_EQ(back.R, 0);
    // With two decimals 1e-30 is written as zero, so anything this small is lost on the way.
    EXPECT_EQ(back.Tx, 0);
}

TEST_F(StageFileTest, NumbersUseAPointWhateverTheSeparatorAndItIsRestoredOnEveryPath) {
    makeStage(0, "Comma");
    addProp(0, "Fault Line", 12.5f, 100);
    SetDecimalSeparator(',');
    const std::string text = writeStage();
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_NE(text.find(",X=12.50,"), std::string::npos);
    EXPECT_EQ(text.find("12,50"), std::string::npos);

    // The three texts end the read in three ways: the whole file completes, the changed marker
    // breaks the header checksum, and "12;50" fails as a number. The last edit lies after the
    // header, so the checksum still matches and the read gets as far as the prop line.
    std::string damaged = text;
    damaged.replace(damaged.find("read-write"), 10, "read-only");
    std::string badNumber = text;
    badNumber.replace(badNumber.find("X=12.50"), 7, "X=12;50");
    for (const std::string& t : {text, damaged, badNumber}) {
        readStage(t);
        EXPECT_EQ(DecimalSeparator(), ',');
    }
    EXPECT_EQ(stage(5).Props[0].X, 0); // the bad number stopped the read before the prop was taken
}

TEST_F(StageFileTest, HeaderChecksumGuardsLinesOneToFiveOnly) {
    makeStage(0, "Guarded");
    const auto lines = Lines(writeStage());
    // Replaces one line by its index from zero: 0 to 4 are the lines under the checksum, 5 is the
    // checksum line and 6 the stage line.
    const auto edited = [&](std::size_t index, const std::string& line) {
        auto copy = lines;
        copy[index] = line;
        return Joined(copy);
    };
    const struct {
        const char* what;
        std::string text;
        ReadEnd end;
    } cases[] = {
        {"CR LF line ends", Joined(lines, "\r\n"), ReadEnd::Complete},
        {"later line edited", edited(6, "Stage: Renamed,Number=9"), ReadEnd::Complete},
        {"read-only marker edited", edited(1, "File is read-only"), ReadEnd::DamagedHeader},
        {"club edited", edited(3, "Club: Other"), ReadEnd::DamagedHeader},
        {"blank added to the author", edited(2, lines[2] + " "), ReadEnd::DamagedHeader},
        {"checksum edited", edited(5, "Header Checksum: 0"), ReadEnd::DamagedHeader},
        {"old version, wrong checksum", edited(0, "Mervanto Stage file written with version 1.1.0.12") + "",
         ReadEnd::Complete},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        EXPECT_EQ(readStage(c.text), c.end) << c.what;
        if (c.end == ReadEnd::DamagedHeader) {
            EXPECT_EQ(prompter.messages, (std::vector<Message>{{"warning", kDamagedHeader}})) << c.what;
            // The case before this group left "Renamed" in slot 5, so an empty name also shows
            // that each read starts from a cleared stage.
            EXPECT_EQ(stage(5).StageName, "") << "nothing after the header line is read: " << c.what;
        } else {
            EXPECT_TRUE(prompter.messages.empty()) << c.what;
            EXPECT_NE(stage(5).StageName, "") << c.what;
        }
    }
    // What came before the header line was applied, damaged or not.
    ws->Settings.ReadOnly = false;
    // The marker is line two and the checksum line six, so the setting has already changed by the
    // time the mismatch is noticed.
    readStage(edited(1, "File is read-only"));
    EXPECT_TRUE(ws->Settings.ReadOnly);
}

TEST_F(StageFileTest, ShortChecksumIsWrittenAndComparedWithoutLeadingZeros) {
    // Find an author whose header checksum has a zero high half.
    makeStage(0, "Short");
    FileHeader h = header();
    // About one sum in 65536 has a zero high half if the sums are evenly spread, so 1 << 20 tries
    // give some sixteen hits on average. The limit only keeps the loop from running on for ever.
    for (int i = 0; i < 1 << 20; ++i) {
        h.AuthorsName = "A" + std::to_string(i);
        // This must match the writer's first five lines byte for byte, line ends included.
        // Otherwise the author found here would not give a short checksum in the real file.
        const std::string text = "Mervanto Stage file written with version " + h.ProgramVersion +
                                 "\nFile is read-write\nAuthor: " + h.AuthorsName +
                                 "\nClub: " + h.AuthorsClub + "\nFile written " + h.WrittenAt + "\n";
        if (HeaderChecksum(text) >> 16 == 0) break;
    }
    std::ostringstream out;
    // Writes directly because the header has to carry the author found above.
    WriteStageFile(out, ws->HeaderText, h, stage(0), ws->Ranges, ws->Catalogue);
    const auto lines = Lines(out.str());
    // A sum below 65536 needs at most four hexadecimal digits. Padding to eight digits would make
    // the line too long and fail here.
    ASSERT_LE(lines[5].size(), std::string("Header Checksum: ").size() + 4) << lines[5];
    EXPECT_EQ(readStage(out.str()), ReadEnd::Complete);
}

// One file line against the reader; the stage starts from the cleared state.
struct LineCase {
    const char* line;
    // A plain function pointer, so the lambdas in the table must not capture anything; all they
    // need comes in through the stage.
    void (*check)(const Stage& st);
};

TEST_F(StageFileTest, EachLineTestReadsItsOddCasesAsDesigned) {
    // A course or scoring text the writer does not produce still gives some type: "Speed" reads as
    // MediumCourse, "Short Course" as LongCourse and "Bonus Points" as Comstock. "Instructions" is
    // matched without its colon and the byte after it is skipped whatever it is, so
    // "Instructionsabc def" loses its "a".
    const LineCase cases[] = {
        {"Course Type: Field", [](const Stage& s) { EXPECT_EQ(s.CourseType, LongCourse); }},
        {"Course Type: Speed", [](const Stage& s) { EXPECT_EQ(s.CourseType, MediumCourse); }},
        {"Course Type: Short Course", [](const Stage& s) { EXPECT_EQ(s.CourseType, LongCourse); }},
        {"Course Type: Short Shoot", [](const Stage& s) { EXPECT_EQ(s.CourseType, ShortShoot); }},
        {"Course Type: Standard", [](const Stage& s) { EXPECT_EQ(s.CourseType, StandardCourse); }},
        {"Course Type: Medium Course", [](const Stage& s) { EXPECT_EQ(s.CourseType, MediumCourse); }},
        {"Scoring Type: Virginia Count", [](const Stage& s) { EXPECT_EQ(s.ScoringType, VirginiaCount); }},
        {"Scoring Type: Bonus Points", [](const Stage& s) { EXPECT_EQ(s.ScoringType, Comstock); }},
        {"RoundCount,Manual,12",
         [](const Stage& s) {
             EXPECT_EQ(s.RoundManual, 1);
             EXPECT_EQ(s.RoundCount, 12);
         }},
        {"RoundCount,Auto,many",
         [](const Stage& s) {
             EXPECT_EQ(s.RoundManual, 0);
             // A count that is not a number becomes 0 without an error, unlike a bad number on a
             // prop line.
             EXPECT_EQ(s.RoundCount, 0);
         }},
        {"RoundCount", [](const Stage& s) { EXPECT_EQ(s.RoundCount, 0); }},
        {"Stage: Bay 3, north,Number=4",
         [](const Stage& s) {
             // The name ends at the first comma. The piece after it is " north" and not the number
             // item, so the number stays empty although the line does carry one.
             EXPECT_EQ(s.StageName, "Bay 3");
             EXPECT_EQ(s.StageNumber, "");
         }},
        {"Stage:", [](const Stage& s) { EXPECT_EQ(s.StageName, ""); }},
        {"  Designers Name:   Dee  ", [](const Stage& s) { EXPECT_EQ(s.DesignersName, "Dee"); }},
        {"Instructionsabc def", [](const Stage& s) { EXPECT_EQ(s.Instructions, "bc def"); }},
        {"ViewPoint,P40=77,P27=5,P17=x,P19=3,P23=2,Q01=9",
         [](const Stage& s) {
             EXPECT_EQ(s.View.FlyAzimuth, 77); // outside 0..31 means P00
             // P17 is a whole-number item, and "x" gives 0 quietly. The decimal items are
             // stricter: a bad P01 stops the read, as
             // ConversionErrorsStopTheReadAndKeepWhatWasRead shows.
             EXPECT_EQ(s.View.RulerOriginX, 0);
             EXPECT_EQ(s.View.Lighting, 1); // the lowest bit of 3
             EXPECT_EQ(s.View.WalkMode, 0); // the lowest bit of 2
         }},
        {"ViewPoint", [](const Stage& s) { EXPECT_EQ(s.View.FlyAzimuth, 135); }},
        {"ObjectName=Classic Target",
         [](const Stage& s) {
             EXPECT_EQ(s.Props[0].InUse, 1);
             EXPECT_EQ(s.Props[0].X, 0); // items the line does not carry keep the slot's values
             EXPECT_EQ(s.PaperCount, 1);
         }},
        {"ObjectName=classic target,X=5,", [](const Stage& s) { EXPECT_EQ(s.Props[0].InUse, 0); }},
        {"ObjectName=Popper Full Size,On=3.9,To=7,Tx=-1,P40=2.5,",
         [](const Stage& s) {
             EXPECT_EQ(s.Props[0].On, 3); // truncated toward zero
             // To is a flag: any 7 or other nonzero value given here is meant to end as 1, while
             // On above keeps its whole number.
             EXPECT_EQ(s.Props[0].To, 1);
             EXPECT_EQ(s.Props[0].Tx, -1);
             // Parameter numbers follow the same rule as ViewPoint items: 40 is out of range, so
             // the value goes to P[0].
             EXPECT_EQ(s.Props[0].P[0], 2.5f);
             EXPECT_EQ(s.SteelCount, 1);
         }},
        // Keys go by their first bytes, values start one byte after the key.
        {"ObjectName=Fault Line,Xa1.5,Tz=9,Oxx=4,ObjectShortNameXAB ,Ci=3,C=1,, ,To,P 3=4.5",
         [](const Stage& s) {
             // The "a" stands where the equals sign belongs and is skipped unread, which leaves
             // "1.5". The "X" after ObjectShortName goes the same way, and the blank behind "AB"
             // is trimmed.
             EXPECT_EQ(s.Props[0].X, 1.5f);
             EXPECT_EQ(s.Props[0].ObjectShortName, "AB");
             // "Oxx" does not begin with "On", so its 4 is ignored and On keeps the cleared value.
             EXPECT_EQ(s.Props[0].On, 0);
             EXPECT_EQ(s.Props[0].Ci, 1);
             EXPECT_EQ(s.Props[0].To, 0);
             // The blank in "P 3" does no harm: the two bytes after the P are read as the number
             // 3.
             EXPECT_EQ(s.Props[0].P[3], 4.5f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The range line comes first so that the read finds a range and does not ask for one.
        // Without it each case would add an information message and leave the stage on the
        // placeholder range.
        readStage(std::string("Range: Bay 1\n") + c.line + "\n");
        EXPECT_TRUE(messagesOf("error").empty());
        c.check(stage(5));
    }
}

TEST_F(StageFileTest, ConversionErrorsStopTheReadAndKeepWhatWasRead) {
    // In "P0x=1" the parameter number is at fault, so the message quotes "0x". "1e20" is a valid
    // decimal but too large for an integer, hence the integer message for On. "1e99" is beyond the
    // range of a float, whose largest value is about 3.4e38.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"ObjectName=Fault Line,X=abc,", "'abc' is not a valid floating point value"},
        {"ObjectName=Fault Line,P0x=1,", "'0x' is not a valid integer value"},
        {"ObjectName=Fault Line,Pxx=abc,", "'abc' is not a valid floating point value"}, // value first
        {"ObjectName=Fault Line,On=1e20,", "'1e20' is not a valid integer value"},
        {"ViewPoint,P01=1e99", "'1e99' is not a valid floating point value"},
        {"ViewPoint,P01=", "'' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        prompter.messages.clear();
        // The bad line stands between two good ones, so the checks can tell what was kept from
        // what was never reached.
        const std::string text =
            std::string("Range: Bay 1\nObjectName=Fault Line,X=1,\n") + c.line + "\nStage: After,Number=1\n";
        EXPECT_EQ(readStage(text), ReadEnd::ConversionError);
        EXPECT_EQ(prompter.messages, (std::vector<Message>{{"error", c.message}}));
        EXPECT_EQ(stage(5).Props[0].X, 1); // the line before stays
        EXPECT_EQ(stage(5).StageName, ""); // the line after is not read
    }
}

TEST_F(StageFileTest, APropLineIsReadUpToItsFiftiethPiece) {
    for (const int before : {48, 49}) {
        std::string line = "ObjectName=Fault Line";
        // Empty pieces do not count towards the fifty. The name is piece 1, and 48 Y items take
        // pieces 2 to 49, so X is the fiftieth and is read. With 49 Y items X becomes the
        // fifty-first and stays 0.
        for (int i = 0; i < before; ++i) line += ",,Y=1";
        readStage("Range: Bay 1\n" + line + ",X=7\n");
        EXPECT_EQ(stage(5).Props[0].X, before == 48 ? 7.0f : 0.0f) << before;
    }
}

TEST_F(StageFileTest, UnknownPropsAreDroppedAndTheTwoHundredFiftySeventhIsIgnored) {
    std::string text = "Range: Bay 1\nObjectName=Flying Saucer,X=1,\nObjectName=Fault Line,X=2,\n";
    // Together with the line X=2 above this makes 301 known props, with X running from 2 to 302.
    // The first 256 fill the slots and 45 are left over.
    for (int i = 0; i < 300; ++i) text += "ObjectName=Fault Line,X=" + std::to_string(i + 3) + ",\n";
    text += "ObjectName=Laser Gate,\nObjectName=Flying Saucer,\n";
    ASSERT_EQ(readStage(text), ReadEnd::Complete);
    const Stage& st = stage(5);
    EXPECT_EQ(st.Props[0].X, 2);
    // An unknown prop takes no slot, so slot n holds X = n + 2, and the last slot, 255, holds 257.
    EXPECT_EQ(st.Props[255].X, 257);
    EXPECT_EQ(st.PropCount, 256);
    // What was left out is said, not lost in silence.
    EXPECT_EQ(lastRead.Lost, (std::vector<std::string>{
                                 "Too many Props (Limit: 256): 45 more were not read",
                                 "3 props of unknown types were not read: Flying Saucer, Laser Gate",
                             }));
    readStage("Range: Bay 1\nObjectName=Flying Saucer,\n");
    EXPECT_EQ(lastRead.Lost,
              std::vector<std::string>{"1 prop of an unknown type was not read: Flying Saucer"});
    // The list belongs to a single read: a file that loses nothing must leave it empty, not add to
    // the one before.
    readStage(writeStage(0));
    EXPECT_TRUE(lastRead.Lost.empty());
}

TEST_F(StageFileTest, OnlyFilesWithSomeLineOfAStageFileAreStageFiles) {
    EXPECT_TRUE(IsStageFileText(writeStage(0)));
    EXPECT_TRUE(IsStageFileText("\n\n  ObjectName=Fault Line,X=1,\n"));
    EXPECT_TRUE(IsStageFileText("junk\rStage: CR only\r"));
    // The s suffix keeps the NUL bytes in the strings; a plain literal would end at the first one.
    // The last text has lines beginning with Mervanto, Author and Header, which are too common to
    // mark a stage file by themselves.
    for (const std::string& text :
         {""s, "\0\0\0\0"s, "\x89PNG\r\n\x1a\n"s, "{\"stages\": []}\n"s, "MatchName: a match line\n"s,
          std::string(70000, 'x'), "# Mervanto\n\nMervanto is a design tool.\nAuthor: someone\nHeader\n"s})
        EXPECT_FALSE(IsStageFileText(text)) << text.substr(0, 20);
}

TEST_F(StageFileTest, CarriageReturnsAloneEndLines) {
    makeStage(0, "Old Mac");
    addProp(0, "Classic Target", 10, 20);
    std::string text = writeStage(0);
    std::replace(text.begin(), text.end(), '\n', '\r');
    ASSERT_EQ(readStage(text), ReadEnd::Complete); // the checksum is over LF lines all the same
    EXPECT_EQ(stage(5).StageName, "Old Mac");
    EXPECT_EQ(stage(5).PropCount, 1);
    EXPECT_EQ(stage(5).DesignersName, "Dee Signer");
}

TEST_F(StageFileTest, UnknownRangeAsksForOneAndFallsBackToTheDummyRange) {
    const std::string text = "Range: Nowhere,Width=1.00,Length=1.00\nObjectName=Fault Line,X=10,Z=20,\n";
    readStage(text);
    EXPECT_EQ(prompter.messages, (std::vector<Message>{{"information", kNoMatchingRange}}));
    // The question was put once, but with nothing queued in assignments there was no answer, and
    // the stage took the placeholder.
    EXPECT_EQ(prompter.assignCalls, 1);
    EXPECT_EQ(stage(5).RangeName, "Dummy Range");
    EXPECT_EQ(stage(5).RangeIndex, 0);

    // The answer holds a range index and a shift in X and Z that is added to every prop read. The
    // prop at 10, 20 moves to 10 + 100 = 110 and 20 - 5 = 15.
    prompter.assignments.push_back(RangeAssignment{2, 100, -5});
    readStage(text);
    EXPECT_EQ(stage(5).RangeName, "Bay 3 Trapezoid");
    EXPECT_EQ(stage(5).RangeIndex, 2);
    EXPECT_EQ(stage(5).Props[0].X, 110);
    EXPECT_EQ(stage(5).Props[0].Z, 15);

    // No "Range:" line at all asks the same; an empty library has nothing to offer.
    ws->Ranges.Clear();
    prompter.messages.clear();
    readStage("Stage: S,Number=1\n");
    EXPECT_EQ(prompter.messages, (std::vector<Message>{{"information", kNoMatchingRange}}));
    // The count is still the 2 from the reads above: the message is shown, but with an empty
    // library the user is not asked to choose.
    EXPECT_EQ(prompter.assignCalls, 2);
    EXPECT_EQ(stage(5).RangeName, "Dummy Range");
}

TEST_F(StageFileTest, TheLastRangeLineDecidesWhetherTheRangeWasFound) {
    // Otherwise the stage would name "Nowhere" and draw Bay 2.
    readStage("Range: Bay 2 Narrow\nRange: Nowhere\n");
    EXPECT_EQ(prompter.messages, (std::vector<Message>{{"information", kNoMatchingRange}}));
    EXPECT_EQ(stage(5).RangeName, "Dummy Range");
    EXPECT_EQ(stage(5).RangeIndex, 0);
    prompter.messages.clear();
    // The same two lines the other way round: the miss comes first and must be forgotten once a
    // later line matches.
    readStage("Range: Nowhere\nRange: Bay 2 Narrow\n");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(stage(5).RangeName, "Bay 2 Narrow");
    EXPECT_EQ(stage(5).RangeIndex, 1);
}

TEST_F(StageFileTest, NoReadLeavesASelection) {
    // A selection flag from the file would point at a slot the read renumbered, or at none.
    const std::string cases[] = {
        "Range: Bay 1\nViewPoint,P22=1\nObjectName=Fault Line,X=1,\n",
        "Range: Bay 1\nViewPoint,P22=1\nObjectName=Fault Line,X=abc,\n",
        "Mervanto Stage file written with version 1.5\nViewPoint,P22=1\nHeader Checksum: 0\n",
    };
    // Each text sets the flag on its ViewPoint line before the read ends, in the first by reaching
    // the end and in the second by a bad number. The flag therefore has to be cleared on the way
    // out of every path, not only after a full read.
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        readStage(text);
        EXPECT_EQ(stage(5).View.SelectionActive, 0);
    }
}

TEST_F(StageFileTest, ReadersAskNobodyAndReturnWhatStoppedThem) {
    std::vector<ReadStep> steps;
    // The empty braces leave MissingRange unset. The step callback holds a reference to steps,
    // which is declared first so that it outlives the context.
    ReadContext ctx{ws->Match,
                    ws->Catalogue,
                    ws->Ranges,
                    ws->Settings.AuthorsName,
                    ws->Settings.AuthorsClub,
                    ws->Settings.ReadOnly,
                    {},
                    [&steps](ReadStep s) { steps.push_back(s); }};
    std::istringstream missing("Stage: S,Number=1\nRange: Nowhere\n");
    EXPECT_EQ(ReadStageFile(missing, ctx, 5).End, ReadEnd::Complete);
    EXPECT_EQ(stage(5).RangeName, "Dummy Range"); // no MissingRange: the placeholder
    // The placeholder does not count as an assignment, so no RangeAssigned step is reported for
    // it.
    EXPECT_EQ(steps, (std::vector<ReadStep>{ReadStep::StageNamed, ReadStep::RangeNamed}));

    // Index 1 is "Bay 2 Narrow", and the zeros leave the props where the file has them.
    ctx.MissingRange = [](const Stage&) { return RangeAssignment{1, 0, 0}; };
    std::istringstream assigned("Range: Nowhere\n");
    ReadStageFile(assigned, ctx, 5);
    EXPECT_EQ(stage(5).RangeName, "Bay 2 Narrow");
    EXPECT_EQ(steps.back(), ReadStep::RangeAssigned);

    std::istringstream bad("Range: Bay 1\nObjectName=Fault Line,X=abc,\n");
    const ReadResult r = ReadStageFile(bad, ctx, 5);
    EXPECT_EQ(r.End, ReadEnd::ConversionError);
    EXPECT_EQ(r.Message, "'abc' is not a valid floating point value");
    // The error text travels in the result alone. Showing it is the caller's task, which is why
    // the fixture's prompter stays silent here.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(StageFileTest, EveryTextComesBackAsWrittenUpToItsLimit) {
    // Writers wrote 2500 characters of texts readers took 4000 of, and a cut could leave blanks.
    const std::string cutAtABlank = std::string(99, 'n') + "  tail";
    // cutAtABlank is 99 letters, two blanks and a tail. The cut at the name limit falls in the
    // blanks, and since reading trims the ends only the 99 letters can come back.
    const struct {
        const char* what;
        // A pointer to member lets one loop set and check a different text field for each case.
        std::string Stage::*field;
        std::string value, expected;
    } cases[] = {
        {"designer", &Stage::DesignersName, std::string(3000, 'd'), std::string(3000, 'd')},
        {"designer at its limit", &Stage::DesignersName, std::string(5000, 'd'),
         std::string(kLongLineLength, 'd')},
        {"stage name", &Stage::StageName, std::string(150, 's'), std::string(kNameLength, 's')},
        {"stage name cut at a blank", &Stage::StageName, cutAtABlank, std::string(99, 'n')},
        {"stage number", &Stage::StageNumber, cutAtABlank, std::string(99, 'n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeStage(0, "Long");
        stage(0).*c.field = c.value;
        const std::string once = writeStage(0);
        ASSERT_EQ(readStage(once), ReadEnd::Complete);
        EXPECT_EQ(stage(5).*c.field, c.expected);
        // The text as read goes back into slot 0 and through the file a second time. A cut that
        // left something for the next read to trim would show up here as a shorter text.
        stage(0) = stage(5);
        ASSERT_EQ(readStage(writeStage(0)), ReadEnd::Complete);
        EXPECT_EQ(stage(5).*c.field, c.expected); // and stays so
    }
}

TEST_F(StageFileTest, MultiLineTextsSurviveExactly) {
    const std::string texts[] = {
        "Load and make ready\nStart in box A\n\nOn the signal engage T1-T4",
        "Windows\r\nline ends\r\n",
        "  blanks at both ends  ",
        "back\\slash \\n not a break, \\x41 not an escape",
        // Two lines, so the escaped extension form is what carries them.
        "C:\\new\\folder\nsecond line",
        "tab\there\n\\x41 and A\n\\\\",
        " \\n\n\\",
        "control\x01\x7F and NUL \0 and tab\t"s + "\xE9\xFF high bytes",
        std::string(4500, 'x'),
        [] {
            // Builds about 24000 characters in 2500 short lines, where the case before it is one
            // line of 4500. One tests many breaks, the other the splitting of a long line.
            std::string s;
            for (int i = 0; i < 2500; ++i) s += "line " + std::to_string(i) + "\n";
            return s;
        }(),
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        makeStage(0, "Multi");
        stage(0).Instructions = text;
        // The added mark makes the two texts differ, so a mix-up of their continuation lines would
        // be noticed. It also gives the empty case a start position that is not empty.
        stage(0).StartPosition = text + "!";
        const std::string file = writeStage();
        // However long a text is, no single file line may fill the line buffer, so the writer has
        // to spread it over several lines.
        for (const auto& line : Lines(file)) ASSERT_LT(line.size(), kLineBuffer - 1);
        ASSERT_EQ(readStage(file), ReadEnd::Complete);
        EXPECT_EQ(stage(5).Instructions, text);
        EXPECT_EQ(stage(5).StartPosition, text + "!");
        // The designer's line comes after both texts in the file, so it is lost if their
        // continuation lines swallow too much.
        EXPECT_EQ(stage(5).DesignersName, "Dee Signer");
    }
}

TEST_F(StageFileTest, MultiLineTextsReadSensiblyWithoutTheExtensionLines) {
    makeStage(0, "Multi");
    stage(0).Instructions = "First line\nSecond line";
    stage(0).StartPosition = "Range: Bay 2 Narrow\nObjectName=Fault Line";
    const auto lines = Lines(writeStage());
    // A reader that knows only the plain form ignores the extension lines: none matches its tests.
    std::vector<std::string> plain;
    for (const auto& l : lines) {
        if (!l.starts_with("+")) {
            plain.push_back(l);
            continue;
        }
        // These are the line starts the plain reader tests for. An extension line that began with
        // one of them would be taken for a real line by such a reader.
        for (const char* prefix :
             {"Mervanto", "File is", "Author", "Instructions", "Start Position:", "Scoring Type:",
              "Course Type:", "Designers Name:", "Stage:", "Range:", "Header", "RoundCount", "ViewPoint",
              "ObjectName", "Assumption", "Club", "MatchDate:", "MatchName"})
            EXPECT_FALSE(l.starts_with(prefix)) << l;
    }
    EXPECT_EQ(plain.size(), 15u);
    // The extension lines stand below the header, so taking them out leaves the checksum valid.
    ASSERT_EQ(readStage(Joined(plain)), ReadEnd::Complete);
    EXPECT_EQ(stage(5).Instructions, "First line");
    EXPECT_EQ(stage(5).StartPosition, "Range: Bay 2 Narrow");
    // The start position contains text that looks like a range line and a prop line. Neither may
    // act as one, so the range stays "Bay 1" and no prop appears.
    EXPECT_EQ(stage(5).RangeName, "Bay 1");
    EXPECT_EQ(stage(5).Props[0].InUse, 0);
}

TEST_F(StageFileTest, PlainMultiLineFilesReadTheFirstLineAndTestTheRest) {
    // As an older writer left them: the text's further lines stand on their own.
    const std::string text = "Range: Bay 1\nInstructions: Load\nStage: Sneaky,Number=2\nand go\n"
                             "Designers Name: Dee\n";
    ASSERT_EQ(readStage(text), ReadEnd::Complete);
    EXPECT_EQ(stage(5).Instructions, "Load");
    // The second line of the instructions looks like a stage line and is read as one, while "and
    // go" matches no test and is dropped.
    EXPECT_EQ(stage(5).StageName, "Sneaky");
    EXPECT_EQ(stage(5).DesignersName, "Dee");
}

TEST_F(StageFileTest, AnyBytesReadWithoutHarm) {
    // Mixes NUL and high bytes, lines longer than the reader's limits, bare and out-of-range item
    // numbers, and escapes broken off at the line end. No stage content is checked afterwards: the
    // test asks only that each read returns and that the decimal separator is put back.
    std::string nasty = "Stage: \0\xFF,Number=\x80\n"s + std::string(12000, 'Q') + "\n" +
                        "ObjectName=" + std::string(6000, 'N') + ",X=1,\n" + "ViewPoint," +
                        std::string(70, ',') + "P,P0,P00,P31=1,P99=1,\n" + "+Instructions:\\x4\\\n" +
                        "+Start Position:" + std::string(5000, '\\') + "\n" + "ObjectName=Fault Line," +
                        std::string(200, 'X') + "=1\n" + "\r\r\n\n\0\0\0"s;
    readStage(nasty);
    readStage(std::string(100000, '\n'));
    readStage("");
    EXPECT_EQ(DecimalSeparator(), '.');
}

TEST_F(StageFileTest, PreviewShowsTheHeaderWithoutTheReadOnlyLine) {
    makeStage(0, "Preview");
    // The process number in the name keeps test runs going on at the same time from sharing one
    // file.
    const auto path =
        std::filesystem::temp_directory_path() / ("preview-" + std::to_string(::getpid()) + ".mvs");
    { std::ofstream(path, std::ios::binary) << writeStage(); }
    const auto lines = Lines(StagePreviewText(path));
    // Removed before the first assertion, so a failure leaves no file behind. The same path then
    // serves below as a file that does not exist.
    std::filesystem::remove(path);
    // The file's first seven lines without the read-write line make six, which moves the stage
    // line from index 6 to 5. The closing "File Written: " line is the seventh.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Mervanto Stage file written with version 1.5.3.2391");
    EXPECT_EQ(lines[1], "Author: Ann Author");
    EXPECT_EQ(lines[5], "Stage: Preview,Number=1");
    EXPECT_TRUE(lines[6].starts_with("File Written: ")) << lines[6];
    EXPECT_EQ(StagePreviewText(path), "");
    // A directory gives an empty preview just as a missing file does, so a caller need not test
    // the path first.
    EXPECT_EQ(StagePreviewText(std::filesystem::temp_directory_path()), "");
}

} // namespace
} // namespace mervanto::test
