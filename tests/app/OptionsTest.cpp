// The Options command: what the dialog is shown, the checks that refuse a Save without changing
// anything, what a Save stores in memory and in the store, units and separator taking effect, and a
// new install folder bringing its own ranges.
#include "app/Options.h"
#include "app/Recovery.h"

#include "AppFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mervanto {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture, so the store starts empty and a check that it is still empty
// proves that nothing was saved. The tests reach the command in two ways: through ShowOptions with
// a scripted prompter, or by calling LoadOptions, CheckOptions and ApplyOptions directly on the
// data.
class OptionsTest : public test::AppTest {
protected:
    MemorySettingsStore store;

    // Shows the dialog once; the script plays the user, and Save is answered.
    void SaveWith(const std::function<void(OptionsData&)>& edit) {
        // The edit is captured by value, so the queued run stays valid independently of the
        // caller's temporary lambda. Returning true is the answer Save; a showing with no run
        // queued ends as Cancel.
        prompter.optionsRuns.push_back([edit](OptionsData& d) {
            edit(d);
            return true;
        });
        ShowOptions(*ws, prompter, store);
    }
};

TEST_F(OptionsTest, TheDialogShowsTheSettingsAsTheUserReadsThem) {
    // The setting is a fraction and the box a percentage: 0.3 is shown as 30. Slot 1 of the
    // assumptions is left empty between two filled ones to show that the text skips it and trims
    // the others.
    ws->Settings.PrinterDarken = 0.3;
    ws->Match.DefaultAssumptions[0] = "  Targets are IPSC  ";
    ws->Match.DefaultAssumptions[2] = "Walls are hard cover";
    ws->Settings.Comma = true;
    ShowOptions(*ws, prompter, store);
    // ASSERT rather than EXPECT, because the next line indexes the first showing and must not run
    // on an empty list.
    ASSERT_EQ(prompter.optionsShown.size(), 1u);
    const OptionsData& shown = prompter.optionsShown[0];
    EXPECT_EQ(shown.DarkenPrinting, "30");
    EXPECT_EQ(shown.DefaultAssumptions, "Targets are IPSC\nWalls are hard cover\n");
    EXPECT_EQ(shown.Separator, ',');
    EXPECT_EQ(shown.InstallDirectory, ws->Settings.InstallDirectory);
    EXPECT_TRUE(store.Values.empty()) << "Cancel stores nothing";
}

TEST_F(OptionsTest, SaveStoresEverySettingInMemoryAndInTheStore) {
    SaveWith([](OptionsData& d) {
        d.DarkenPrinting = "45";
        d.AuthorsName = "Ann";
        d.AuthorsClub = "Club";
        d.LocalRules = "No hats";
        d.ReadOnly = true;
        d.GlobalShowWalls = false;
        d.GlobalShowTags = false;
        d.Snap = true;
        d.Paper = "Letter";
        d.BitmapFallback = true;
        d.AutosaveMinutes = "0.5";
        // Slot 0 gets First, slot 1 the blank line, slot 2 the trimmed Third; the blank lines
        // after it are not counted.
        d.DefaultAssumptions = "First\n\n  Third  \n\n\n";
    });
    const Settings& s = ws->Settings;
    EXPECT_DOUBLE_EQ(s.PrinterDarken, 0.45);
    // This asks for exactly the same double, without the small tolerance EXPECT_DOUBLE_EQ allows
    // for the value in memory.
    EXPECT_EQ(std::get<double>(store.Values["PrinterDarken"]), 0.45);
    EXPECT_EQ(s.AuthorsName, "Ann");
    EXPECT_EQ(std::get<std::string>(store.Values["AuthorsClub"]), "Club");
    EXPECT_EQ(ws->Match.LocalRules, "No hats");
    EXPECT_TRUE(std::get<bool>(store.Values["ReadOnly"]));
    EXPECT_FALSE(std::get<bool>(store.Values["GlobalShowTags"]));
    EXPECT_TRUE(s.Snap);
    EXPECT_TRUE(std::get<bool>(store.Values["Snap"]));
    EXPECT_EQ(s.Paper, "Letter");
    EXPECT_EQ(std::get<std::string>(store.Values["Paper"]), "Letter");
    EXPECT_TRUE(s.BitmapFallback);
    EXPECT_TRUE(std::get<bool>(store.Values["BitmapFallback"]));
    EXPECT_DOUBLE_EQ(s.AutosaveMinutes, 0.5);
    // The interval is read back from the store, not from the settings in memory, so this also
    // covers the stored value: 0.5 minutes is 30 seconds, or 30000 ms.
    EXPECT_EQ(AutosaveMilliseconds(store), 30000);
    // A blank line keeps its place; the blanks at the end are no lines.
    const auto& a = ws->Match.DefaultAssumptions;
    EXPECT_EQ(a[0], "First");
    EXPECT_EQ(a[1], "");
    EXPECT_EQ(a[2], "Third");
    // The slot number in the key starts at zero and has two digits, so the third line is 02.
    EXPECT_EQ(std::get<std::string>(store.Values["DefaultAssumptions02"]), "Third");
    // The last of the 32 slots is stored although it is empty, so a longer list saved earlier
    // can't leave its old line under that key.
    EXPECT_EQ(store.Values.count("DefaultAssumptions31"), 1u);
    // Shown again, the tags switch is off and the blank line is not shown.
    ShowOptions(*ws, prompter, store);
    // The Save above recorded a showing of its own, so back() is needed to look at the latest one.
    EXPECT_FALSE(prompter.optionsShown.back().GlobalShowTags);
    EXPECT_TRUE(prompter.optionsShown.back().Snap);
    EXPECT_EQ(prompter.optionsShown.back().Paper, "Letter");
    EXPECT_TRUE(prompter.optionsShown.back().BitmapFallback);
    EXPECT_EQ(prompter.optionsShown.back().AutosaveMinutes, "0.5");
    EXPECT_EQ(prompter.optionsShown.back().DefaultAssumptions, "First\nThird\n");
}

TEST_F(OptionsTest, ARefusedSaveChangesNothing) {
    struct Case {
        bool comma;
        const char* darken;
        bool accepted;
    };
    // Both ends of the range, 1 and 100, are accepted. With the comma as separator a point still
    // reads as a decimal sign, but 4,5.5 has two of them and is no number.
    const Case cases[] = {{false, "1", true},      {false, "100", true},  {false, "0", false},
                          {false, "100.5", false}, {false, "abc", false}, {false, "", false},
                          {true, "45,5", true},    {true, "45.5", true},  {true, "4,5.5", false}};
    for (const Case& c : cases) {
        OptionsData d;
        d.Separator = SeparatorFor(c.comma);
        d.DarkenPrinting = c.darken;
        EXPECT_EQ(CheckOptions(d).empty(), c.accepted) << c.darken;
        if (!c.accepted) {
            EXPECT_EQ(CheckOptions(d), "Darken Printing Percent must be a number from 1 to 100");
        }
    }
    const auto before = ws->Settings.AuthorsName;
    // The name and the units are valid edits beside one bad percentage. Neither may get through,
    // so every check has to pass before the first value is applied.
    SaveWith([](OptionsData& d) {
        d.AuthorsName = "Changed";
        d.Imperial = true;
        d.DarkenPrinting = "0";
    });
    EXPECT_EQ(prompter.messages, warnings("Darken Printing Percent must be a number from 1 to 100"));
    EXPECT_EQ(ws->Settings.AuthorsName, before);
    EXPECT_FALSE(ws->Settings.Imperial);
    EXPECT_TRUE(store.Values.empty());
}

TEST_F(OptionsTest, TheAutosaveIntervalIsMinutesAboveZeroAndAtMostADay) {
    const struct {
        bool comma;
        const char* typed;
        // The lower bound is exclusive and the upper one inclusive: 0 is refused, 0.02 (1.2
        // seconds) passes, and 1440, which is 24 times 60, is the last value accepted.
        bool accepted;
    } cases[] = {{false, "", true},      {false, "2", true},   {false, "0.02", true}, {true, "1,5", true},
                 {false, "1440", true},  {false, "0", false},  {false, "-1", false},  {false, "1441", false},
                 {false, "soon", false}, {false, "1e9", false}};
    for (const auto& c : cases) {
        OptionsData d;
        // A valid percentage, so that the message compared below can only be about the interval.
        d.DarkenPrinting = "30";
        d.Separator = SeparatorFor(c.comma);
        d.AutosaveMinutes = c.typed;
        EXPECT_EQ(CheckOptions(d), c.accepted ? ""
                                              : "Autosave every must be a number of minutes above 0 and "
                                                "at most 1440")
            << c.typed;
    }
    // A blank box is the default interval; it is shown as the number it is.
    SaveWith([](OptionsData& d) { d.AutosaveMinutes = " "; });
    EXPECT_DOUBLE_EQ(ws->Settings.AutosaveMinutes, kDefaultAutosaveMinutes);
    ShowOptions(*ws, prompter, store);
    EXPECT_EQ(prompter.optionsShown.back().AutosaveMinutes, "2");
}

TEST_F(OptionsTest, MoreDefaultAssumptionsThanThereIsRoomForAreRefusedNotDropped) {
    OptionsData d;
    d.DarkenPrinting = "30";
    // Fills all 32 slots exactly; the newline after the last line doesn't begin a 33rd.
    for (int i = 0; i < kAssumptionLines; ++i) d.DefaultAssumptions += "Line\n";
    const std::string full = d.DefaultAssumptions;
    d.DefaultAssumptions = full + "\n  \n";
    EXPECT_EQ(CheckOptions(d), "") << "blank lines at the end are no lines";
    d.DefaultAssumptions = full + "One too many";
    EXPECT_EQ(CheckOptions(d),
              "There is room for 32 Default Assumptions, the list has 33 lines; shorten it and "
              "save again");
    // The leading blank takes slot 0 and pushes the last line to a 33rd place, so the list is
    // refused even though it has only 32 lines with text.
    d.DefaultAssumptions = "\n" + full;
    EXPECT_NE(CheckOptions(d), "") << "a blank line in front keeps its place";
}

TEST_F(OptionsTest, UnitsAndSeparatorTakeEffectOnSave) {
    // The new target is selected, and the panel shows its 123 cm as metres. That text would be
    // wrong once the units change, which is why the Save must clear both selection and panel.
    add("Classic Target", 123, 456);
    EXPECT_EQ(ws->Panel.XText, "1.23");
    SaveWith([](OptionsData& d) {
        d.Imperial = true;
        d.Comma = true;
    });
    EXPECT_TRUE(ws->Settings.Imperial);
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_FALSE(hasSelection());
    EXPECT_EQ(ws->Panel.XText, "") << "no length left in the old units";
    // The next showing reads the darkening with the comma.
    ShowOptions(*ws, prompter, store);
    EXPECT_EQ(prompter.optionsShown.back().Separator, ',');
}

TEST_F(OptionsTest, ANewInstallFolderBringsItsRangesAndTheStagesFollowThem) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("options-install-" + std::to_string(::getpid()));
    fs::create_directories(dir / "with");
    fs::create_directories(dir / "without");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the Save reads it.
    std::ofstream(dir / "with" / "Ranges.dat") << "Far Bay,1000,2000\nBay 1,1000,30000\n";
    SaveWith([&](OptionsData& d) { d.InstallDirectory = (dir / "with").string() + "/"; });
    EXPECT_EQ(RangeNames(ws->Ranges), (std::vector<std::string>{"Far Bay", "Bay 1"}));
    // The stage finds its range again by name, not by its old position: the index counts from zero
    // and Bay 1 is the second line of the file.
    EXPECT_EQ(stage().RangeIndex, 1) << "Stage A is on Bay 1, now the library's second range";
    // The view depth follows the new range as well: 37500 is one and a quarter times Bay 1's new
    // 30000.
    EXPECT_FLOAT_EQ(ws->View.ViewDepth, 37500);
    EXPECT_EQ(ws->Settings.HelpFile, (dir / "with").string() + "/Mervanto.hlp");
    EXPECT_TRUE(prompter.messages.empty());

    // A folder without Ranges.dat is no reason to refuse the Save: the folder is stored, the
    // loaded ranges stay, and the user gets one information message.
    SaveWith([&](OptionsData& d) { d.InstallDirectory = (dir / "without").string() + "/"; });
    EXPECT_EQ(RangeNames(ws->Ranges), (std::vector<std::string>{"Far Bay", "Bay 1"})) << "kept";
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, "information");
    EXPECT_EQ(std::get<std::string>(store.Values["InstallDirectory"]), (dir / "without").string() + "/");
    fs::remove_all(dir);
}

// The "Rules" tab: the stage checks' limits, the steel distance in the units the dialog opened with.
TEST_F(OptionsTest, TheRulesTabShowsStoresAndChecksTheStageLimits) {
    ws->Settings.Imperial = false;
    OptionsData shown = LoadOptions(*ws);
    EXPECT_EQ(shown.Rules, StageRules{});
    EXPECT_EQ(shown.SteelDistance, "7.00");
    shown.Rules.HitsFromOnePlace = 8;
    shown.SteelDistance = "8.50";
    shown.Imperial = true; // the distance was typed in metres, as the tab showed it
    EXPECT_EQ(CheckOptions(shown), "");
    ApplyOptions(*ws, store, prompter, shown);
    EXPECT_EQ(ws->Settings.Rules.HitsFromOnePlace, 8);
    // 8.50 m is 850 cm. Had the text been read in the newly chosen units, 8.5 feet would have
    // given about 259.
    EXPECT_EQ(ws->Settings.Rules.SteelDistance, 850);
    // Compares the whole set of rules as read back from the store, so a limit that is applied but
    // not stored fails here.
    EXPECT_EQ(ReadStageRules(store), ws->Settings.Rules);
    for (const char* bad : {"0", "-2", "far"}) {
        shown.SteelDistance = bad;
        EXPECT_EQ(CheckOptions(shown), "Steel no closer than must be a length above 0") << bad;
    }
    // Unlike a blank autosave box, which brings back the default, this one leaves the present
    // value alone.
    shown.SteelDistance = " ";
    EXPECT_EQ(CheckOptions(shown), "") << "a blank box keeps the distance";
    shown.Rules.LongCourseRounds = 0;
    EXPECT_EQ(CheckOptions(shown), "Every round limit of the Rules must be at least 1");
}

// Feet and back to metres with the comma: the tab opened in feet shows a whole-feet distance,
// which reads back and saves.
TEST_F(OptionsTest, AUnitsRoundTripSavesEachTime) {
    ws->Settings.Imperial = false;
    OptionsData d = LoadOptions(*ws);
    d.Imperial = true;
    ASSERT_EQ(CheckOptions(d), "");
    ApplyOptions(*ws, store, prompter, d);
    d = LoadOptions(*ws);
    // 700 cm is 22.97 feet, shown as the whole number 23.
    EXPECT_EQ(d.SteelDistance, "23'");
    // Units and separator change in the same Save, while the distance is still the text in feet
    // and has to be read as such.
    d.Imperial = false;
    d.Comma = true;
    EXPECT_EQ(CheckOptions(d), "");
    ApplyOptions(*ws, store, prompter, d);
    // 23 feet is 701.04 cm, kept as 701, so the trip through feet moves the distance by one
    // centimetre.
    EXPECT_FLOAT_EQ(ws->Settings.Rules.SteelDistance, 701);
    d = LoadOptions(*ws);
    EXPECT_EQ(d.SteelDistance, "7,01");
    EXPECT_EQ(CheckOptions(d), "");
    // The separator is shared by the whole process and not held in the workspace, so the point is
    // put back for whatever runs next.
    SetDecimalSeparator('.');
}

} // namespace
} // namespace mervanto
