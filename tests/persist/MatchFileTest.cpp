// The match file: its header and assumption lines, stage blocks in slot order, the picker and its
// ticks, the stage limit, per-stage range questions, multi-line local rules and the preview.
#include "persist/FileFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mervanto::test {
namespace {

// Most of these tests build a match in the workspace, write it to text, read that text back and
// compare the stages, header fields and prompter messages; others feed hand-made text to the same
// reader. readMatch scans the text for the picker first, then clears the stage slots and
// assumptions, then reads, so stage content found afterwards came from the text. The match's
// header fields are not cleared by it, which is why tests that depend on them overwrite them
// before reading.
class MatchFileTest : public FileTest {
protected:
    void SetUp() override {
        match().MatchName = "Winter Cup";
        match().MatchCompiler = "Carl Compiler";
        match().MatchDate = "12 Feb";
        match().MatchVenue = "North Range";
        match().LocalRules = "No reloads on the move";
    }

    // A match of the given stage names, each with a block that cannot reach a stage by mistake.
    std::string matchOf(const std::vector<std::string>& names) {
        // This text has no checksum line, and reading it still ends as Complete: a checksum is
        // compared when present but not demanded.
        std::string text = "Mervanto Match file written with version 1.1\n";
        for (const auto& n : names)
            text += "Stage: " + n + ",Number=1\nRange: Bay 1\nInstructions: of " + n +
                    "\nCourse Type: Standard\nObjectName=Fault Line,X=1,\n";
        return text;
    }
};

TEST_F(MatchFileTest, HeaderLinesAssumptionsAndBlocksAreWrittenInOrder) {
    // Outer blanks are trimmed from an assumption, and one made only of blanks gets no line: slots
    // 0 and 3 are filled here, yet a single "Assumptions" line is expected before the stage.
    match().Assumptions[0] = "  Eye protection  ";
    match().Assumptions[3] = "   ";
    makeStage(0, "One");
    addProp(0, "Classic Target", 10, 20).Ci = 1;
    stage(0).StartPosition = "  Seated  ";
    const auto lines = Lines(writeMatch());
    // Both compiler lines come from the match, not from the "Ann Author" that header() supplies.
    // The checksum covers the nine lines above it, each with its line feed, and is worked out from
    // the written text itself.
    const std::vector<std::string> head = {
        "Mervanto Match file written with version 1.5.3.2391",
        "File is read-write",
        "Compiler: Carl Compiler",
        "MatchName: Winter Cup",
        "MatchCompiler: Carl Compiler",
        "MatchDate: 12 Feb",
        "MatchVenue: North Range",
        "LocalRules: No reloads on the move",
        "File written 22/12/26 10:00:00",
        "Header Checksum: " + ChecksumText(HeaderChecksum(Joined({lines.begin(), lines.begin() + 9}))),
        "Assumptions = Eye protection",
        "Stage: One,Number=1",
    };
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    // The head takes entries 0 to 11, so two more lines of the stage block come before this one.
    EXPECT_EQ(lines[14], "Start Position:   Seated  "); // untrimmed in a match
    // A prop is the last thing in a stage block, so with one stage the file's last line is that
    // prop's.
    EXPECT_NE(lines.back().find(",On=1,Ci=1,P00="), std::string::npos) << lines.back();
}

TEST_F(MatchFileTest, StagesInSlotsZeroThreeSevenComeBackInZeroOneTwo) {
    makeStage(0, "A");
    makeStage(3, "B", "Bay 2 Narrow");
    makeStage(7, "C", "Bay 3 Trapezoid");
    stage(3).Instructions = "Two\nlines";
    addProp(3, "Popper Full Size", 50, 60).Ci = 1;
    addProp(7, "Classic Target", 70, 80);
    match().Assumptions[0] = "first";
    match().Assumptions[5] = "second";
    match().Assumptions[9] = "third";
    const std::string text = writeMatch();

    // Different values are put in first, so that the checks below can tell fields read from the
    // text from fields merely left alone.
    match().MatchCompiler = "Before";
    match().MatchVenue = "Before";
    ws->Settings.AuthorsClub = "Own Club";
    ASSERT_EQ(readMatch(text), ReadEnd::Complete);
    EXPECT_TRUE(prompter.messages.empty());
    const char* names[] = {"A", "B", "C"};
    const char* ranges[] = {"Bay 1", "Bay 2 Narrow", "Bay 3 Trapezoid"};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(stage(s).InUse, 1);
        EXPECT_EQ(stage(s).StageName, names[s]);
        EXPECT_EQ(stage(s).RangeName, ranges[s]);
        // The sample library holds the three bays in this same order, so each stage's library
        // index happens to equal its new slot.
        EXPECT_EQ(stage(s).RangeIndex, s);
        EXPECT_EQ(stage(s).CourseType, ShortShoot);
        // 90.25 has an exact binary form, so the value can be compared without a tolerance after
        // its trip through text.
        EXPECT_EQ(stage(s).View.FlyAzimuth, 90.25f);
    }
    // Slot 3 held stage B before the read. Stages are packed from slot 0 in file order, and their
    // old slots are not kept.
    EXPECT_EQ(stage(3).InUse, 0);
    EXPECT_EQ(stage(1).Instructions, "Two\nlines");
    EXPECT_EQ(stage(1).Props[0].Ci, 1);
    // The slots were reset before the read, so the steel and paper counts have to be built up
    // again as the props are read.
    EXPECT_EQ(stage(1).SteelCount, 1);
    EXPECT_EQ(stage(2).PaperCount, 1);
    EXPECT_EQ(match().Assumptions[0], "first");
    // Assumptions are packed too: those from slots 0, 5 and 9 come back in 0, 1 and 2.
    EXPECT_EQ(match().Assumptions[1], "second");
    EXPECT_EQ(match().Assumptions[2], "third");
    EXPECT_EQ(match().Assumptions[3], "");
    EXPECT_EQ(match().MatchName, "Winter Cup");
    EXPECT_EQ(match().MatchDate, "12 Feb");
    EXPECT_EQ(match().MatchFileName, "Winter Cup");
    EXPECT_EQ(match().MatchCompiler, "Carl Compiler"); // a match saves as it was opened
    EXPECT_EQ(match().MatchVenue, "North Range");
    EXPECT_EQ(ws->Settings.AuthorsClub, "Own Club"); // our files carry no "Club" line
}

TEST_F(MatchFileTest, CompilerAndVenueComeBackAndFilesWithoutThemKeepTheOldOnes) {
    // The comma is deliberate: stage and prop lines use commas between fields, but a venue has to
    // run to the end of its line.
    match().MatchVenue = "Bay Club, north gate";
    const std::string text = writeMatch();
    match().MatchCompiler = match().MatchVenue = "Before";
    ASSERT_EQ(readMatch(text), ReadEnd::Complete);
    EXPECT_EQ(match().MatchCompiler, "Carl Compiler");
    EXPECT_EQ(match().MatchVenue, "Bay Club, north gate");
    // Writing again what was just read gives the same bytes, so no header field changes on the
    // way. This works because header() has a fixed date.
    EXPECT_EQ(writeMatch(), text);

    match().MatchCompiler = match().MatchVenue = "Before";
    ASSERT_EQ(readMatch(matchOf({"A"})), ReadEnd::Complete);
    EXPECT_EQ(match().MatchCompiler, "Before");
    EXPECT_EQ(match().MatchVenue, "Before");
}

TEST_F(MatchFileTest, InstructionLinesThatLookLikeRecordsStayText) {
    // Typed in Stage Details: "Stage:" would start a stage of its own, "Range:" would move it.
    const std::string text = "Load\nStage: Fake,Number=9\nRange: Bay 2 Narrow\nObjectName=Fault Line,X=1,";
    makeStage(0, "A");
    makeStage(1, "B");
    stage(0).Instructions = text;
    stage(1).StartPosition = text;
    ASSERT_EQ(readMatch(writeMatch()), ReadEnd::Complete);
    EXPECT_EQ(stage(0).Instructions, text);
    EXPECT_EQ(stage(0).RangeName, "Bay 1");
    // The "ObjectName=" line inside the text must not place a prop, just as its "Stage:" line must
    // not open a third stage.
    EXPECT_EQ(stage(0).Props[0].InUse, 0);
    EXPECT_EQ(stage(1).StageName, "B");
    EXPECT_EQ(stage(1).StartPosition, text);
    EXPECT_EQ(stage(2).InUse, 0);

    // The same text goes through a single stage file, which readStage reads into slot 5. The stage
    // is made afresh because readMatch has replaced the slots.
    makeStage(0, "A");
    stage(0).Instructions = text;
    ASSERT_EQ(readStage(writeStage()), ReadEnd::Complete);
    EXPECT_EQ(stage(5).StageName, "A");
    EXPECT_EQ(stage(5).RangeName, "Bay 1");
    EXPECT_EQ(stage(5).Instructions, text);
}

TEST_F(MatchFileTest, UntickedStagesLeaveNothingBehind) {
    ASSERT_EQ(readMatch(matchOf({"A", "B", "C"}), {true, false, true}), ReadEnd::Complete);
    EXPECT_EQ(stage(0).StageName, "A");
    EXPECT_EQ(stage(1).StageName, "C");
    // C moves up to slot 1 because unticked stages use no slot.
    EXPECT_EQ(stage(1).Instructions, "of C");
    // B's lines follow directly after A's. If a skipped block's lines still went to the current
    // stage, A would end with "of B" here and with B's fault line as a second prop.
    EXPECT_EQ(stage(0).Instructions, "of A");
    EXPECT_EQ(stage(0).Props[1].InUse, 0);
    EXPECT_EQ(stage(2).InUse, 0);
}

// The picker's boxes go line for line, so two stages of one name are ticked apart.
TEST_F(MatchFileTest, StagesOfOneNameFollowTheirOwnPickerEntries) {
    const std::string text = "Stage: Same,Number=1\nRange: Bay 1\nStage: Other,Number=2\nRange: Bay 1\n"
                             "Stage: Same,Number=3\nRange: Bay 1\n";
    // The stage number shows which "Same" was read. Matching ticks by name would bring in the
    // third stage as well and fill slot 1.
    ASSERT_EQ(readMatch(text, {true, false, false}), ReadEnd::Complete);
    EXPECT_EQ(stage(0).StageName, "Same");
    EXPECT_EQ(stage(0).StageNumber, "1");
    EXPECT_EQ(stage(1).InUse, 0);
    ASSERT_EQ(readMatch(text, {false, true, true}), ReadEnd::Complete);
    EXPECT_EQ(stage(0).StageName, "Other");
    EXPECT_EQ(stage(1).StageName, "Same");
    EXPECT_EQ(stage(1).StageNumber, "3");
    EXPECT_EQ(stage(2).InUse, 0);
}

TEST_F(MatchFileTest, StageLimit) {
    std::vector<std::string> distinct, same(40, "Again");
    for (int i = 0; i < 33; ++i) distinct.push_back("S" + std::to_string(i));
    std::istringstream scan(matchOf(distinct));
    // The picker stops at 32 entries, and stages past the last entry are reported when the match
    // is read.
    EXPECT_EQ(ScanStageNames(scan).Count, 32);
    ASSERT_EQ(readMatch(matchOf(distinct)), ReadEnd::Complete); // the 33rd is not in the picker
    EXPECT_EQ(prompter.messages,
              (std::vector<Message>{{"warning", "Too many Stages (Limit: 32): 1 more was not read"}}));
    EXPECT_EQ(stage(31).StageName, "S31");

    // Props beyond a stage's 256 are counted per stage.
    std::string full = "Stage: Full,Number=1\nRange: Bay 1\n";
    for (int i = 0; i < 260; ++i) full += "ObjectName=Fault Line,\n";
    prompter.messages.clear();
    ASSERT_EQ(readMatch(full + full + "Stage: Fine,Number=2\nRange: Bay 1\n"), ReadEnd::Complete);
    // 260 props less the 256 that fit leaves 4, reported once for each of the two stages. A count
    // running on across stages would give the second a larger number.
    EXPECT_EQ(lastRead.Lost,
              (std::vector<std::string>(2, "Full: Too many Props (Limit: 256): 4 more were not read")));
    EXPECT_EQ(stage(1).PropCount, 256);
    prompter.messages.clear();

    // Stages of one name past the picker's 32 lines are left out and said, like any other.
    EXPECT_EQ(readMatch(matchOf(same)), ReadEnd::Complete);
    // 40 stages less 32 gives 8. The repeated name must neither merge stages nor let the extra
    // ones in.
    EXPECT_EQ(prompter.messages,
              (std::vector<Message>{{"warning", "Too many Stages (Limit: 32): 8 more were not read"}}));
    for (int s = 0; s < kStageSlots; ++s) EXPECT_EQ(stage(s).StageName, "Again") << s;
    EXPECT_EQ(stage(31).Props[0].InUse, 1);
}

TEST_F(MatchFileTest, EveryStageWithoutALibraryRangeAsksAndGetsTheTempRange) {
    const std::string text =
        "Stage: A,Number=1\nRange: Gone\nStage: B,Number=2\nRange: Bay 1\nStage: C,Number=3\n";
    // Answers are used in the order of the questions. A gets none and falls back to the temporary
    // range; B finds its range and asks nothing; C, which has no "Range:" line at all, gets the
    // second answer, library slot 1.
    prompter.assignments.push_back(std::nullopt);
    prompter.assignments.push_back(RangeAssignment{1, 0, 0});
    ASSERT_EQ(readMatch(text), ReadEnd::Complete);
    EXPECT_EQ(prompter.messages, (std::vector<Message>(2, {"information", kNoMatchingRange})));
    EXPECT_EQ(stage(0).RangeName, "Temp. Range");
    // Index 0 is also the slot of "Bay 1", so the index alone does not show that a stage is on the
    // temporary range; the name does.
    EXPECT_EQ(stage(0).RangeIndex, 0);
    EXPECT_EQ(stage(1).RangeName, "Bay 1");
    EXPECT_EQ(stage(2).RangeName, "Bay 2 Narrow");
    EXPECT_EQ(stage(2).RangeIndex, 1);
}

TEST_F(MatchFileTest, ChecksumCoversTheMatchHeaderAndItsLocalRules) {
    match().LocalRules = "Rule one\nRule two";
    makeStage(0, "A");
    const std::string text = writeMatch();
    const auto lines = Lines(text);
    // The first two edits fall in text the checksum covers, the second in a continuation line of
    // the local rules. The third changes a stage line, which stands after the checksum, and the
    // last shows that carriage returns are left out of the sum.
    const struct {
        const char* what;
        std::string from, to;
        ReadEnd end;
    } cases[] = {
        {"venue", "MatchVenue: North Range", "MatchVenue: South", ReadEnd::DamagedHeader},
        {"local rules extension", "Rule two", "Rule 2", ReadEnd::DamagedHeader},
        {"assumption after the checksum", "Stage: A", "Stage: A2", ReadEnd::Complete},
        {"CR LF", "\n", "\r\n", ReadEnd::Complete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        std::string edited = text;
        // The search goes on after the replacement, not after the match. "\r\n" contains the "\n"
        // being looked for, so a step of one character would find the same line feed again and
        // never finish.
        for (std::size_t at = edited.find(c.from); at != std::string::npos;
             at = edited.find(c.from, at + c.to.size())) {
            edited.replace(at, c.from.size(), c.to);
            // Apart from the line feed case, only the first occurrence is changed.
            if (c.from != "\n") break;
        }
        EXPECT_EQ(readMatch(edited), c.end);
        if (c.end == ReadEnd::DamagedHeader) {
            EXPECT_EQ(prompter.messages, (std::vector<Message>{{"warning", kDamagedHeader}}));
            // A damaged header stops the read before any stage is filled; readMatch had already
            // emptied the slots.
            EXPECT_EQ(stage(0).InUse, 0);
        } else {
            EXPECT_EQ(match().LocalRules, "Rule one\nRule two");
        }
    }
}

TEST_F(MatchFileTest, LocalRulesInThePlainFormReadTheirFirstLine) {
    // Without the marked form that the writer uses for several lines, nothing ties the second line
    // to the rules, so it is dropped.
    ASSERT_EQ(readMatch("LocalRules: Only this\nbut not this\n"), ReadEnd::Complete);
    EXPECT_EQ(match().LocalRules, "Only this");
}

TEST_F(MatchFileTest, AnyBytesReadWithoutHarm) {
    // The length has to be given because the literal contains a zero byte: "Stage:" is 6 bytes,
    // and the zero, 0xFF, comma and line feed make 10. Built without it, the string would end
    // after the colon.
    std::string text = std::string("Stage:\0\xFF,\n", 10) + "Assumption\n" + std::string(40, '\n');
    for (int i = 0; i < 1000; ++i)
        text += "Stage: X,Number=" + std::to_string(i) + "\nObjectName=Fault Line\n";
    text += "+LocalRules:\\\n+Instructions:\\x\n" + std::string(9000, ',') + "\n";
    EXPECT_EQ(readMatch(text), ReadEnd::Complete);
    std::string assumptions;
    for (int i = 0; i < 40; ++i) assumptions += "Assumptions = " + std::to_string(i) + "\n";
    EXPECT_EQ(readMatch(assumptions), ReadEnd::Complete);
    // Slot 31 holds the 32nd line, so the eight lines after it did not overwrite it.
    EXPECT_EQ(match().Assumptions[31], "31");
}

TEST_F(MatchFileTest, PreviewListsEveryStageName) {
    makeStage(0, "A");
    makeStage(1, "B");
    const auto path =
        std::filesystem::temp_directory_path() / ("preview-" + std::to_string(::getpid()) + ".mvm");
    { std::ofstream(path, std::ios::binary) << writeMatch(); }
    const auto lines = Lines(MatchPreviewText(path));
    // Removed before the assertions, so a failed one cannot leave the file behind.
    std::filesystem::remove(path);
    // Must stop the test on failure, as the checks below index up to the eighth line.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Compiler: Carl Compiler");
    EXPECT_EQ(lines[5], "MatchVenue: North Range");
    EXPECT_TRUE(lines[6].starts_with("File Written: "));
    // The comma after the last name is part of the expected text.
    EXPECT_EQ(lines[7], "Stages: A, B,");
}

} // namespace
} // namespace mervanto::test
