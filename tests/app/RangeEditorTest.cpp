// The range editor's rules on the working copy: boxes in the user's units and separator, names that
// survive the file, Add, Delete and Make Simple, the checks of every range on Save, a Save that fails
// or packs the library, and the stages that follow their ranges.
#include "app/RangeEditor.h"

#include "AppFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mervanto {
namespace {

namespace fs = std::filesystem;

// Runs the range editor without a window, against a temporary folder that receives the
// "Ranges.dat" a Save writes. Some tests call Open and work on the returned RangeEditorData
// directly. The others queue a function in the prompter that plays the user's session, then call
// EditRanges, which also carries the result to the main table and the stages. Edits stay in the
// working copy until Save succeeds, so the tests compare Working, ws->Ranges.Main and the file on
// disk. The folder name holds the process id, which keeps test programs running at the same time
// apart.
class RangeEditorTest : public test::AppTest {
protected:
    fs::path dir = fs::temp_directory_path() / ("range-editor-" + std::to_string(::getpid()));

    void SetUp() override {
        AppTest::SetUp();
        fs::create_directories(dir);
        ws->Settings.InstallDirectory = dir.string() + "/";
        for (int s = 0; s < ws->Ranges.RangeCount; ++s) Upright(ws->Ranges.Main[s]);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Gives a range walls that pass Save's checks, which want angles from 30 to below 180 and
    // heights of 0 or more. A refusal in a test then comes from the value that test spoiled.
    static void Upright(Range& r) {
        r.LeftAngle = r.BackAngle = r.RightAngle = 90;
        r.LeftHeight = r.BackHeight = r.RightHeight = 200;
    }
    RangeEditorData Open() { return OpenRangeEditor(*ws, prompter); }
    // A file that cannot be opened reads as empty text, so a missing "Ranges.dat" fails a
    // comparison and raises no error here.
    std::string FileText() {
        std::ifstream in(dir / "Ranges.dat");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> MainNames() { return RangeNames(ws->Ranges); }
};

// Lengths are held in centimetres and an entry is stored as a whole number of them: 6'3" is 75
// inches or 190.5 cm, stored as 191, and "0,5" in feet mode is half a foot or 15.24 cm, stored as
// 15.
TEST_F(RangeEditorTest, BoxesShowAndReadTheUsersUnitsAndSeparator) {
    struct Case {
        bool imperial;
        bool comma;
        float value;
        const char* shown;
        const char* typed;
        float stored; // NAN: refused
    };
    const Case cases[] = {
        {false, false, 1234.6f, "12.35", "12.35", 1235},
        {false, true, 1234.6f, "12,35", "12,35", 1235},
        {false, true, 1234.6f, "12,35", "12.35", 1235}, // the other separator reads too
        {false, true, 1234.6f, "12,35", "12.3.5", NAN},
        {true, false, 182.88f, "6'", "6'3\"", 191},
        {true, false, 0, "", "", 0}, // zero shows empty, and empty text changes nothing
        {true, true, 15.24f, "6\"", "0,5", 15},
    };
    for (const Case& c : cases) {
        ws->Settings.Imperial = c.imperial;
        ws->Settings.Comma = c.comma;
        // Opened after the two settings are changed, so whatever the editor takes from them on
        // opening belongs to this case.
        RangeEditorData data = Open();
        data.CurrentRange().FrontWidth = c.value;
        EXPECT_EQ(RangeBoxText(data, RangeBox::FrontWidth), c.shown) << c.typed;
        if (std::isnan(c.stored)) {
            EXPECT_THROW(EnterRangeBox(data, RangeBox::FrontWidth, c.typed), ConversionError) << c.typed;
            // A refused entry must leave the old value in place, unrounded: 1234.6 stays 1234.6.
            EXPECT_EQ(data.CurrentRange().FrontWidth, c.value);
        } else {
            EnterRangeBox(data, RangeBox::FrontWidth, c.typed);
            EXPECT_EQ(data.CurrentRange().FrontWidth, c.stored) << c.typed;
        }
        // The process-wide separator is left as it was.
        EXPECT_EQ(DecimalSeparator(), '.');
    }
    ws->Settings.Imperial = false;
    RangeEditorData data = Open();
    // Angle boxes show whole degrees, so 44.6 reads "45"; lengths in metres show two decimals.
    data.CurrentRange().LeftAngle = 44.6f;
    EXPECT_EQ(RangeBoxText(data, RangeBox::LeftAngle), "45");
    // "25" metres is stored as 2500, and Length has to rise with it without a separate entry.
    EnterRangeBox(data, RangeBox::BackLeftY, "25");
    EXPECT_EQ(data.CurrentRange().Length, 2500) << "the longer side follows the sides";
}

// CommitRangeName takes the finished text of the name box. A free name renames the current range,
// a name already in the library picks its owner, and a name that cannot be used is refused with a
// warning.
TEST_F(RangeEditorTest, NamesArePickedOrRenamedOnlyWhenTheUserIsDone) {
    ws->Ranges.Main[0].Name = "Bay";
    RangeEditorData data = Open();
    ASSERT_TRUE(PickRange(data, "Bay 2"));
    EXPECT_EQ(data.Current, 1);
    // Editing "Bay 2" into "Bay 3" passes through "Bay", which another range has: only the end counts.
    ASSERT_TRUE(CommitRangeName(data, prompter, "  Bay 3 "));
    // The blanks around "  Bay 3 " are trimmed, and the rename keeps the range in its slot.
    EXPECT_EQ(RangeEditorNames(data), (std::vector<std::string>{"Bay", "Bay 3"}));
    EXPECT_EQ(data.Current, 1);
    // A name another range has picks that range and renames nothing.
    ASSERT_TRUE(CommitRangeName(data, prompter, "Bay"));
    EXPECT_EQ(data.Current, 0);
    EXPECT_EQ(RangeEditorNames(data), (std::vector<std::string>{"Bay", "Bay 3"}));

    // A range is saved as a line of fields separated by commas with the name first, so a comma or
    // a line break inside a name would break up its record.
    for (const char* bad : {"", "   ", "North, East", "Two\nLines"}) {
        prompter.messages.clear();
        EXPECT_FALSE(CommitRangeName(data, prompter, bad)) << bad;
        ASSERT_EQ(prompter.messages.size(), 1u) << bad;
        EXPECT_EQ(prompter.messages[0].kind, "warning");
        EXPECT_EQ(data.Working[0].Name, "Bay");
    }
    // The messages are cleared on each pass, so this one belongs to the last name in the list, the
    // one with the line break.
    EXPECT_TRUE(prompter.messages[0].text.find("comma or a line break") != std::string::npos);
    EXPECT_TRUE(ws->Ranges.Main[1].Name == "Bay 2") << "the main table waits for Save";
}

TEST_F(RangeEditorTest, AddCopiesTheCurrentRangeUnderANewNameIntoTheLowestFreeSlot) {
    RangeEditorData data = Open();
    data.Working[0].InUse = 0; // deleted, not saved
    data.Current = 1;
    // Marks the current range, so that finding the flag in slot 0 below proves the new range was
    // copied from it and not from what the deleted range left there.
    data.CurrentRange().LeftDelicate = 1;
    // Qualified because the fixture's own AddRange, which takes just a name, would otherwise be
    // found first.
    EXPECT_FALSE(mervanto::AddRange(data, prompter, "Bay 2"));
    EXPECT_EQ(prompter.messages,
              warnings("A range with this range exists, change the name, or delete the other one first"));
    prompter.messages.clear();
    ASSERT_TRUE(mervanto::AddRange(data, prompter, " Bay 7 "));
    // Slots 0 and 2 are both free at this point; the lower one is taken and becomes the current
    // range.
    EXPECT_EQ(data.Current, 0);
    EXPECT_EQ(data.Working[0].Name, "Bay 7");
    EXPECT_EQ(data.Working[0].LeftDelicate, 1);
    EXPECT_EQ(data.Working[0].FrontWidth, 1000);
    EXPECT_FALSE(mervanto::AddRange(data, prompter, "A,B"));

    for (int s = 0; s < kRangeSlots; ++s) data.Working[s].InUse = 1;
    prompter.messages.clear();
    EXPECT_FALSE(mervanto::AddRange(data, prompter, "One more"));
    EXPECT_EQ(prompter.messages, warnings("Too many Ranges in use, the limit is 50"));
}

// Current must stay a valid slot even with no range in use, because the boxes and a later Add
// still go through it.
TEST_F(RangeEditorTest, DeleteLeavesAShownSlotEvenWhenTheLastRangeGoes) {
    RangeEditorData data = Open();
    EXPECT_FALSE(DeleteRange(data, "No such bay"));
    ASSERT_TRUE(DeleteRange(data, "Bay 1"));
    EXPECT_EQ(data.Current, 1);
    ASSERT_TRUE(DeleteRange(data, "Bay 2"));
    EXPECT_GE(data.Current, 0);
    EXPECT_LT(data.Current, kRangeSlots);
    EXPECT_TRUE(RangeEditorNames(data).empty());
    // An empty library still adds, from what the boxes hold.
    ASSERT_TRUE(mervanto::AddRange(data, prompter, "Fresh"));
    EXPECT_EQ(data.Current, 0);
    // Deleting takes a range out of use but leaves its sizes in the slot, so the new range still
    // gets the front width of 1000.
    EXPECT_EQ(data.Working[0].FrontWidth, 1000);
}

TEST_F(RangeEditorTest, MakeSimpleBuildsARectangleOnlyFromSizesThatRead) {
    RangeEditorData data = Open();
    EXPECT_FALSE(MakeSimpleRange(data, prompter, "ten", "20"));
    EXPECT_EQ(prompter.messages,
              (std::vector<test::Message>{{"error", "'ten' is not a valid floating point value"}}));
    // Both sizes have to be read before a slot is taken; otherwise the bad width would leave a
    // third range behind.
    EXPECT_EQ(RangeEditorNames(data).size(), 2u) << "no half-built range";
    EXPECT_EQ(data.Current, 0);

    ASSERT_TRUE(MakeSimpleRange(data, prompter, "10", "20"));
    const Range& r = data.CurrentRange();
    // Slots 0 and 1 are in use, so the rectangle goes to slot 2 and is shown at once.
    EXPECT_EQ(data.Current, 2);
    EXPECT_EQ(r.Name, "Your Range Name");
    EXPECT_EQ(r.FrontWidth, 1000);
    EXPECT_EQ(r.BackWidth, 1000);
    EXPECT_EQ(r.BackLeftX, 0);
    EXPECT_EQ(r.BackLeftY, 2000);
    EXPECT_EQ(r.BackRightY, 2000);
    // Walls of height 0 are valid for Save, which refuses only heights below 0.
    EXPECT_EQ(r.LeftHeight + r.BackHeight + r.RightHeight, 0);
    EXPECT_EQ(r.LeftAngle, 90);
    EXPECT_EQ(r.ShowWalls + r.LeftDelicate + r.BackDelicate + r.RightDelicate + r.HasRoof, 0);
    prompter.messages.clear();
    // The new range always gets the same name, so a second one is refused until the first is
    // renamed.
    EXPECT_FALSE(MakeSimpleRange(data, prompter, "10", "20"));
    EXPECT_EQ(prompter.messages,
              warnings("A range with this range exists, change the name, or delete the other one first"));
}

// NAN has to be refused like an angle that is too small. Every ordered comparison with NaN is
// false, so a plain "less than 30" test would let it through.
TEST_F(RangeEditorTest, SaveChecksEveryRangeAndNamesTheOneToCorrect) {
    struct Case {
        std::function<void(Range&)> spoil;
        int box;
        const char* message;
        // The slot Save must leave current. It is the spoiled range, except for the duplicate
        // name, where the first of the two is shown.
        int slot = 1;
    };
    const Case cases[] = {
        {[](Range& r) { r.LeftAngle = 20; }, int(RangeBox::LeftAngle),
         "The Left Wall angle of \"Bay 2\" cannot be less than 30 deg, correct and save again"},
        {[](Range& r) { r.BackAngle = 180; }, int(RangeBox::BackAngle),
         "The Back Wall angle of \"Bay 2\" must be less than 180 deg, correct and save again"},
        {[](Range& r) { r.RightAngle = NAN; }, int(RangeBox::RightAngle),
         "The Right Wall angle of \"Bay 2\" cannot be less than 30 deg, correct and save again"},
        {[](Range& r) { r.BackRightY = 0; }, int(RangeBox::BackRightY),
         "The Right Side of \"Bay 2\" must be more than 0, correct and save again"},
        {[](Range& r) { r.BackHeight = -1; }, int(RangeBox::BackHeight),
         "The Back Wall height of \"Bay 2\" must be 0 or more, correct and save again"},
        {[](Range& r) { r.Name = "Bay 1"; }, kRangeNameBox,
         "Two ranges are named \"Bay 1\", rename one of them and save again", 0},
    };
    for (const Case& c : cases) {
        RangeEditorData data = Open();
        data.Current = 0; // the range at fault is not the one shown
        c.spoil(data.Working[1]);
        prompter.messages.clear();
        EXPECT_FALSE(data.Save(data)) << c.message;
        EXPECT_EQ(prompter.messages, warnings(c.message));
        EXPECT_EQ(data.Current, c.slot);
        EXPECT_EQ(data.Focus, c.box);
        EXPECT_FALSE(fs::exists(dir / "Ranges.dat"));
    }
    RangeEditorData data = Open();
    data.Working[0].LeftAngle = 10;
    EXPECT_FALSE(data.Save(data));
    EXPECT_EQ(data.Working[0].LeftAngle, 30) << "a too small angle comes back as the least allowed";
    // The upper limit of 180 is exclusive, so 179.9 passes, and the left angle just reset to 30
    // passes because the lower limit is inclusive.
    data.Working[0].BackAngle = 179.9f;
    prompter.messages.clear();
    EXPECT_TRUE(data.Save(data));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RangeEditorTest, AFailedSaveKeepsTheEditorOpenWithItsEdits) {
    ws->Settings.InstallDirectory = (dir / "gone").string() + "/";
    int saves = 0;
    // The function stands in for the user at the open editor, and its result tells EditRanges
    // whether the session ended with a save.
    prompter.rangeEditorRuns.push_back([&](RangeEditorData& data) {
        EXPECT_TRUE(DeleteRange(data, "Bay 1"));
        EXPECT_FALSE(data.Save(data));
        ++saves;
        // Still open: the edits are all there, and a second try may go elsewhere.
        EXPECT_EQ(RangeEditorNames(data), std::vector<std::string>{"Bay 2"});
        // Save looks up the folder when it is called, so the same open editor can succeed after
        // the setting changes.
        ws->Settings.InstallDirectory = dir.string() + "/";
        EXPECT_TRUE(data.Save(data));
        ++saves;
        return true;
    });
    EditRanges(*ws, prompter);
    EXPECT_EQ(saves, 2);
    // Entry 0 is the record of the editor being opened; the warning from the first Save comes
    // next.
    EXPECT_EQ(prompter.messages[1],
              (test::Message{"warning", "Cannot create file: " + (dir / "gone" / "Ranges.dat").string() +
                                            " (the folder does not exist)"}));
    EXPECT_EQ(MainNames(), std::vector<std::string>{"Bay 2"});
    // Searching backwards from position 0 tests whether the text starts with this. Bay 2 must be
    // the first record once Bay 1 is gone.
    EXPECT_EQ(FileText().rfind("Bay 2,1000.00,2000.00,", 0), 0u);
}

TEST_F(RangeEditorTest, CancelDropsTheEditsAndTheSeparatorReturnsToTheUsers) {
    ws->Settings.Comma = true;
    prompter.rangeEditorRuns.push_back([&](RangeEditorData& data) {
        EXPECT_EQ(data.Separator, ',');
        DeleteRange(data, "Bay 1");
        mervanto::AddRange(data, prompter, "Bay 9");
        return false;
    });
    EditRanges(*ws, prompter);
    EXPECT_EQ(MainNames(), (std::vector<std::string>{"Bay 1", "Bay 2"}));
    EXPECT_EQ(ws->Ranges.EditedRange, 0) << "the added slot was never saved";
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_FALSE(fs::exists(dir / "Ranges.dat"));
    // Reopened, the working copy is the main table again.
    EXPECT_EQ(RangeEditorNames(Open()), (std::vector<std::string>{"Bay 1", "Bay 2"}));
}

// Save closes the gap left by Bay 1, so Bay 2 moves from slot 1 to 0 and Bay 3 from slot 2 to 1.
// Each stage holds both a slot and a range name, and the two must be brought up to date together.
TEST_F(RangeEditorTest, StagesFollowTheirRangesThroughAPackingSave) {
    AddRange("Bay 3");
    // SetUp prepared just the ranges that existed then, so this later one needs its walls set too.
    Upright(ws->Ranges.Main[2]);
    // Stage A is on Bay 1 (slot 0); put a second stage on Bay 3 (slot 2) and a third on Bay 2.
    const auto stageOn = [&](int slot, const char* name, int range) {
        Stage& st = ws->Match.Stages[slot];
        st.InUse = 1;
        st.StageName = name;
        st.RangeIndex = range;
        st.RangeName = ws->Ranges.Main[range].Name;
    };
    stageOn(1, "Stage B", 2);
    stageOn(2, "Stage C", 1);
    // Cleared after the stages are set up, so the flag checked below can come only from the editor
    // session.
    ws->Match.Changed = 0;
    prompter.rangeEditorRuns.push_back([&](RangeEditorData& data) {
        DeleteRange(data, "Bay 1");
        // Picking makes Bay 3 current, which is the range the next call renames.
        PickRange(data, "Bay 3");
        CommitRangeName(data, prompter, "Long Bay");
        return data.Save(data);
    });
    EditRanges(*ws, prompter);
    EXPECT_EQ(MainNames(), (std::vector<std::string>{"Bay 2", "Long Bay"}));
    const Stage& b = ws->Match.Stages[1];
    const Stage& c = ws->Match.Stages[2];
    EXPECT_EQ(b.RangeIndex, 1);
    EXPECT_EQ(b.RangeName, "Long Bay");
    EXPECT_EQ(c.RangeIndex, 0);
    EXPECT_EQ(c.RangeName, "Bay 2");
    EXPECT_EQ(ws->Ranges.EditedRange, 1) << "the shown range keeps being shown at its new slot";
    EXPECT_EQ(ws->Match.Changed, 1) << "a stage's range name changed";
    // Stage A's range is gone: it keeps the name its file has and the user is told.
    const Stage& a = ws->Match.Stages[0];
    EXPECT_EQ(a.RangeName, "Bay 1");
    EXPECT_EQ(a.RangeIndex, 0);
    ASSERT_EQ(prompter.messages.back().kind, "information");
    EXPECT_EQ(prompter.messages.back().text,
              "These stages were on a range you deleted; they are drawn on \"Bay 2\" "
              "until you choose a range for them:\nStage A (Bay 1)");
}

// Stages are matched to ranges by name when the editor closes, so a range that was deleted and
// added again counts as still there, although its sizes now come from Bay 2.
TEST_F(RangeEditorTest, ADeletedNameAddedAgainKeepsItsStages) {
    prompter.rangeEditorRuns.push_back([&](RangeEditorData& data) {
        DeleteRange(data, "Bay 1");
        PickRange(data, "Bay 2");
        mervanto::AddRange(data, prompter, "Bay 1"); // lands in the freed slot 0 with Bay 2's sizes
        return data.Save(data);
    });
    EditRanges(*ws, prompter);
    EXPECT_EQ(stage().RangeName, "Bay 1");
    EXPECT_EQ(stage().RangeIndex, 0);
    // The last message is still the record of the editor being opened, so no notice about lost
    // ranges followed it.
    EXPECT_EQ(prompter.messages.back().kind, "rangeEditor") << "nobody lost a range";
}

} // namespace
} // namespace mervanto
