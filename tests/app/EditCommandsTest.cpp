// The prop commands of the main window: add, quick-add, delete, copy and paste, the position boxes,
// height and rotation steps and the keyboard table.
#include "app/AppFixture.h"
#include "app/ParameterPanel.h"

namespace mervanto::test {
namespace {

using EditCommands = AppTest;

// The prop added first gives the command a selection to lose; without it the cleared state would
// be there from the start. kChooseProps is the prompt text of the combo box and no type name, so
// Add takes it as no choice: it drops the selection, uses no slot and stays silent.
TEST_F(EditCommands, AddWithNoTypeChosenPlacesNothingButClearsTheSelection) {
    add("Classic Target");
    const int before = stage().PropCount;
    ws->Panel.PropComboText = kChooseProps;
    Add(*ws, prompter);
    EXPECT_FALSE(hasSelection());
    EXPECT_EQ(stage().PropCount, before);
    EXPECT_EQ(stage().Props[0].Selected, 0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EditCommands, AddPlacesTheChosenTypeAtTheCursorShownRounded) {
    ws->Panel.PropComboText = "Classic Target";
    ws->Match.CursorX = 123.456f;
    ws->Match.CursorZ = 78.9f;
    Add(*ws, prompter);
    ASSERT_TRUE(hasSelection());
    EXPECT_EQ(selected().ObjectName, "Classic Target");
    EXPECT_FLOAT_EQ(selected().X, 123.456f); // the shown text is not read back
    EXPECT_FLOAT_EQ(selected().Z, 78.9f);
    EXPECT_EQ(ws->Panel.XText, "1.23");
    EXPECT_EQ(ws->Panel.ZText, "0.79");
    EXPECT_TRUE(ws->Panel.PositionEnabled);
    EXPECT_TRUE(ws->Panel.CartoonVisible);
    EXPECT_EQ(ws->Panel.CartoonType, selected().TypeIndex);
    // One Classic Target counts for two rounds; the totals in later tests build on that.
    EXPECT_EQ(ws->Match.MatchRoundCount, 2);
    EXPECT_EQ(ws->Match.MoveHistory[0].Valid, 1);
}

TEST_F(EditCommands, EveryAddRefusesWithoutAStage) {
    ws->Match.StageReady = 0;
    ws->Panel.PropComboText = "Classic Target";
    Add(*ws, prompter);
    QuickAdd(*ws, prompter, "Classic Target");
    // The flag is set by hand so that Paste cannot refuse because of an empty clipboard: its
    // message has to be the one about the missing stage.
    ws->Match.ClipboardFull = 1;
    Paste(*ws, prompter);
    const std::vector<Message> expected(3, {"warning", "Use File->New Stage to install a range first"});
    EXPECT_EQ(prompter.messages, expected);
    EXPECT_EQ(stage().PropCount, 0);
}

TEST_F(EditCommands, AfterNewMatchEveryAddRefusesUntilAStageIsStarted) {
    add("Classic Target");
    // The clipboard is filled while there is still a stage, so the later Paste has something to
    // paste and is refused for want of a stage.
    Copy(*ws, prompter);
    prompter.messages.clear();
    NewMatch(*ws, prompter); // leaves StageReady set but no stage in use
    // Drops whatever NewMatch itself asked or said, so that the three refusals can be compared as
    // a whole list.
    prompter.messages.clear();
    ws->Panel.PropComboText = "Classic Target";
    Add(*ws, prompter);
    QuickAdd(*ws, prompter, "Classic Target");
    Paste(*ws, prompter);
    EXPECT_EQ(prompter.messages,
              (std::vector<Message>(3, {"warning", "Use File->New Stage to install a range first"})));
    // The slots are checked as well as the messages because StageReady is still set here: a
    // command that looked at that flag alone would write a prop into a stage that is not in use.
    for (const Prop& p : stage().Props) EXPECT_EQ(p.InUse, 0);
    prompter.rangeChoices.push_back({"Stage B", "1", "Bay 1"});
    NewStage(*ws, prompter);
    add("Classic Target");
    EXPECT_EQ(stage().PropCount, 1);
}

TEST_F(EditCommands, AFullStageRefusesAddPasteAndQuickAdd) {
    // Fault Lines fill the slots because they do not count as paper targets. A PaperCount still at
    // 0 at the end then shows that the refused Classic Target did not move a counter before the
    // full stage was noticed.
    fillStage();
    Copy(*ws, prompter);
    for (const auto& b : kQuickAddButtons) QuickAdd(*ws, prompter, b.TypeName);
    ws->Panel.PropComboText = "Classic Target";
    Add(*ws, prompter);
    Paste(*ws, prompter);
    // One warning for each quick-add button, one for Add and one for Paste.
    EXPECT_EQ(prompter.messages.size(), std::size(kQuickAddButtons) + 2);
    for (const auto& msg : prompter.messages)
        EXPECT_EQ(msg, (Message{"warning", "Too many Props (Limit: 256)"}));
    EXPECT_EQ(stage().PropCount, kPropSlots);
    EXPECT_EQ(stage().PaperCount, 0);
}

TEST_F(EditCommands, EveryQuickAddButtonNamesACatalogueType) {
    // FindByName gives an index below 0 for a name it does not know, so a button whose type name
    // drifts from the catalogue fails here with that name.
    for (const auto& b : kQuickAddButtons) EXPECT_GE(ws->Catalogue.FindByName(b.TypeName), 0) << b.TypeName;
}

TEST_F(EditCommands, PastedPopperTakesTheNextSteelNumberOfItsNewStageAtTheCursor) {
    add("Popper Full Size");
    Copy(*ws, prompter);
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    // The plate and the classic popper take steel numbers 1 and 2 of Stage B, so the pasted popper
    // must get 3. Had it kept the number it had as the first steel of Stage A, On would be 1;
    // StageIndex must likewise change from 0 to 1.
    add("IPSC Plate");
    add("Popper; Classic");
    // Away from (100, 200), where the original stood, so that a paste at the copied place would
    // show.
    ws->Match.CursorX = 640;
    ws->Match.CursorZ = 410;
    Paste(*ws, prompter);
    ASSERT_TRUE(hasSelection());
    EXPECT_EQ(ws->Match.CurrentStage, 1);
    EXPECT_EQ(selected().ObjectName, "Popper Full Size");
    EXPECT_EQ(selected().On, 3);
    EXPECT_EQ(selected().StageIndex, 1);
    EXPECT_EQ(selected().Number, 3);
    EXPECT_EQ(selected().WallSlot, -1);
    EXPECT_FLOAT_EQ(selected().X, 640);
    EXPECT_FLOAT_EQ(selected().Z, 410);
    EXPECT_EQ(stage().PropCount, 3);
    prompter.messages.clear();
    // A cursor past the back of the bay (10 x 20 m) pastes on its back edge, with a word.
    ws->Match.CursorX = 640;
    // 9000 lies 70 m behind a bay that is 2000 deep. Just Z is pulled back to 2000; X at 640 is
    // already between 0 and 1000 and must stay.
    ws->Match.CursorZ = 9000;
    Paste(*ws, prompter);
    EXPECT_FLOAT_EQ(selected().X, 640);
    EXPECT_FLOAT_EQ(selected().Z, 2000);
    EXPECT_EQ(prompter.messages,
              warnings("The blue cursor is outside the bay: pasted at the nearest point of the bay"));
}

// The refused Copy must leave ClipboardFull at 0; otherwise the Paste after it would place a prop
// that nobody copied.
TEST_F(EditCommands, CopyAndPasteRefuseWithTheirMessages) {
    Copy(*ws, prompter);
    Paste(*ws, prompter);
    EXPECT_EQ(prompter.messages,
              (std::vector<Message>{{"warning", "Nothing Selected"},
                                    {"warning", "Nothing in Clipboard, Select and Copy a prop first"}}));
    EXPECT_EQ(ws->Match.ClipboardFull, 0);
}

// The counters hand out the target numbers, so they must not go back on a delete: with two targets
// added and the second deleted, the next one becomes number 3, not 2. The counts can therefore be
// higher than the number of props in use.
TEST_F(EditCommands, DeleteFreesTheSlotButKeepsTheCounters) {
    add("Classic Target");
    add("Classic Target");
    DeleteSelected(*ws);
    EXPECT_FALSE(hasSelection());
    EXPECT_EQ(stage().SelectedProp, -1);
    EXPECT_EQ(stage().Props[1].InUse, 0);
    EXPECT_EQ(stage().PropCount, 2);
    EXPECT_EQ(stage().PaperCount, 2);
    EXPECT_EQ(stage().RoundCount, 2);
    EXPECT_FALSE(ws->Panel.PositionEnabled);
    EXPECT_EQ(add("Classic Target").On, 3);
}

// A step is three degrees, and a step past the end lands on a fixed value, not on the remainder: 2
// less 3 gives 357 and not 359, 359 plus 3 gives 0 and not 2.
TEST_F(EditCommands, RotationStepsStayInTheCircle) {
    struct Case {
        float from;
        bool left;
        float to;
    };
    const Case cases[] = {{0, false, 357}, {2, false, 357}, {357, true, 0},
                          {359, true, 0},  {90, true, 93},  {90, false, 87}};
    for (const Case& c : cases) {
        // The angle is written straight into a fresh prop, past the boxes, so each case starts
        // from exactly its own value.
        add("Classic Target").R = c.from;
        RotateStep(*ws, c.left);
        EXPECT_FLOAT_EQ(selected().R, c.to) << c.from;
        EXPECT_EQ(ws->Panel.RotText, FormatNumber(c.to, "##0"));
    }
}

// The result of HandleKey tells whether the key was consumed. The arrows return false even when
// they have turned the prop, so the caller still gets to pass them on. Right turns downwards, from
// 0 to 357.
TEST_F(EditCommands, ArrowKeysRotateButAreNotConsumedAndNotInTheChooser) {
    add("Classic Target");
    EXPECT_FALSE(HandleKey(*ws, prompter, Key::Left, false, KeyFocus::Chooser));
    EXPECT_FLOAT_EQ(selected().R, 0);
    EXPECT_FALSE(HandleKey(*ws, prompter, Key::Right, false, KeyFocus::Main));
    EXPECT_FLOAT_EQ(selected().R, 357);
}

TEST_F(EditCommands, DeleteAndInsertKeysActOnPropsAndAreConsumed) {
    add("Classic Target");
    EXPECT_TRUE(HandleKey(*ws, prompter, Key::Delete, false, KeyFocus::Main));
    EXPECT_EQ(stage().Props[0].InUse, 0);
    ws->Panel.PropComboText = "Fault Line";
    EXPECT_TRUE(HandleKey(*ws, prompter, Key::Insert, false, KeyFocus::Main));
    EXPECT_EQ(selected().ObjectName, "Fault Line");
    // Escape drops the selection from the chooser too, where the arrows do nothing.
    EXPECT_TRUE(HandleKey(*ws, prompter, Key::Escape, false, KeyFocus::Chooser));
    EXPECT_FALSE(hasSelection());
    EXPECT_FALSE(HandleKey(*ws, prompter, Key::C, false, KeyFocus::Main));
    // Ctrl+C is consumed even though there is nothing to copy. The single warning below also shows
    // that the plain C before it never reached Copy.
    EXPECT_TRUE(HandleKey(*ws, prompter, Key::C, true, KeyFocus::Main));
    EXPECT_EQ(prompter.messages, warnings("Nothing Selected"));
}

// A text box keeps every key, empty or not: none of them reaches the props or the clipboard.
TEST_F(EditCommands, EveryKeyInATextBoxLeavesThePropAlone) {
    add("Classic Target");
    const int tag = selected().To;
    // Eight keys, each with and without Ctrl. Outside a text box Delete would free the slot, Space
    // would turn To over, the arrows would change R and Escape would end the selection; the checks
    // below look for each of these traces.
    for (Key key : {Key::Delete, Key::Insert, Key::Space, Key::Left, Key::Right, Key::Escape, Key::C, Key::V})
        for (bool ctrl : {false, true}) EXPECT_FALSE(HandleKey(*ws, prompter, key, ctrl, KeyFocus::Text));
    EXPECT_TRUE(hasSelection());
    EXPECT_EQ(selected().InUse, 1);
    EXPECT_EQ(selected().To, tag);
    EXPECT_FLOAT_EQ(selected().R, 0);
    EXPECT_EQ(stage().PropCount, 1);
    EXPECT_EQ(ws->Match.ClipboardFull, 0);
    EXPECT_TRUE(prompter.messages.empty());
}

// Esc in a box drops what was typed and not entered; the prop keeps its place.
TEST_F(EditCommands, CancelTypingShowsTheValuesAgain) {
    Prop& p = add("Classic Target", 250, 300);
    PositionTyped(*ws, PositionBox::X, "-9");
    PositionTyped(*ws, PositionBox::Rot, "4");
    CancelTyping(*ws);
    EXPECT_EQ(ws->Panel.XText, "2.50");
    EXPECT_EQ(ws->Panel.RotText, "0");
    // -9 m is within the places a prop may have, so if the typed text were still pending, entering
    // it would move the prop to -900. After a cancel there must be nothing left to apply.
    PositionEntered(*ws, prompter, PositionBox::X);
    EXPECT_FLOAT_EQ(p.X, 250);
}

// A position box is checked when it is left or Enter is pressed, so "-" and "1." can be typed on the
// way to a number; an error keeps the old value and shows it again.
TEST_F(EditCommands, PositionBoxesCheckTheTextWhenItIsEntered) {
    Prop& p = add("Classic Target", 250, 300);
    PositionTyped(*ws, PositionBox::X, "-");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_FLOAT_EQ(p.X, 250);
    PositionTyped(*ws, PositionBox::X, "-1.5");
    EXPECT_FLOAT_EQ(p.X, 250); // held until entered
    PositionEntered(*ws, prompter, PositionBox::X);
    EXPECT_FLOAT_EQ(p.X, -150);
    EXPECT_EQ(ws->Panel.XText, "-1.50");

    struct Case {
        PositionBox box;
        const char* typed;
        const char* message; // empty: taken without a word
    };
    const Case cases[] = {
        {PositionBox::Z, "-", "'-' is not a valid floating point value"},
        {PositionBox::Z, "3.o", "'3.o' is not a valid floating point value"},
        {PositionBox::Rot, "4 5", "'4 5' is not a valid floating point value"},
        {PositionBox::Y, "", ""}, // an emptied box shows the value again
    };
    // The cases share one prop, and the checks after the loop show that none of them changed it.
    // An empty text means no change and passes in silence, while a lone minus sign is an error
    // once entered.
    for (const Case& c : cases) {
        prompter.messages.clear();
        PositionTyped(*ws, c.box, c.typed);
        PositionEntered(*ws, prompter, c.box);
        if (*c.message)
            EXPECT_EQ(prompter.messages, (std::vector<Message>{{"error", c.message}})) << c.typed;
        else
            EXPECT_TRUE(prompter.messages.empty()) << c.typed;
    }
    EXPECT_FLOAT_EQ(p.Z, 300);
    EXPECT_EQ(ws->Panel.ZText, "3.00");
    EXPECT_EQ(ws->Panel.RotText, "0");
    // Compared with the stored height, since this test never sets one.
    EXPECT_EQ(ws->Panel.YText, FormatLength(p.Y, false));
}

// Selecting another prop shows its own boxes; the parameter boxes of the previous one go.
TEST_F(EditCommands, SelectingAnotherPropLeavesNoneOfThePreviousPropsValues) {
    add("Wall; Simple");
    // The double click hits the width on the wall's cartoon and fills the parameter boxes. The
    // assertion after it makes sure there is something to clear; without it, empty boxes later
    // would prove nothing.
    CartoonDoubleClick(*ws, 73, 154);
    ASSERT_EQ(ws->Panel.ParameterText, "Wall Width");
    add("Classic Target", 120, 340);
    EXPECT_TRUE(ws->Panel.ParameterText.empty());
    EXPECT_TRUE(ws->Panel.MinimumText.empty());
    EXPECT_TRUE(ws->Panel.ValueText.empty());
    EXPECT_TRUE(ws->Panel.MaximumText.empty());
    EXPECT_EQ(ws->Panel.XText, "1.20");
    EXPECT_EQ(ws->Panel.ZText, "3.40");
}

TEST_F(EditCommands, SpaceTurnsTheHeightTagOverOnlyWithASelection) {
    EXPECT_FALSE(HandleKey(*ws, prompter, Key::Space, false, KeyFocus::Main));
    add("Classic Target");
    EXPECT_TRUE(HandleKey(*ws, prompter, Key::Space, false, KeyFocus::Main));
    // The tag of a new target is 1, so the first toggle gives 0 and the second gives 1 again.
    EXPECT_EQ(selected().To, 0);
    ToggleHeightTag(*ws);
    EXPECT_EQ(selected().To, 1);
}

// PositionTextChanged stores at once, where PositionTyped waits for PositionEntered, and it
// reports bad text by throwing, so a caller must be ready for ConversionError. Z keeps its value
// on bad and on empty text. With nothing selected the text reaches the box alone: it shows 7 while
// the prop stays at 250.
TEST_F(EditCommands, PositionBoxesStoreWhatIsTypedAndKeepTheValueOnBadText) {
    add("Classic Target");
    PositionTextChanged(*ws, PositionBox::X, "2.5");
    PositionTextChanged(*ws, PositionBox::Rot, "45.5");
    EXPECT_FLOAT_EQ(selected().X, 250);
    EXPECT_FLOAT_EQ(selected().R, 45.5f);
    EXPECT_THROW(PositionTextChanged(*ws, PositionBox::Z, "1;5"), ConversionError);
    EXPECT_FLOAT_EQ(selected().Z, 200);
    PositionTextChanged(*ws, PositionBox::Z, "");
    EXPECT_FLOAT_EQ(selected().Z, 200);
    Deselect(*ws);
    PositionTextChanged(*ws, PositionBox::X, "7");
    EXPECT_FLOAT_EQ(stage().Props[0].X, 250);
    EXPECT_EQ(ws->Panel.XText, "7");
}

TEST_F(EditCommands, HeightStepsAreTenCentimetresOrSixInches) {
    add("Fault Line").Y = 50;
    HeightStep(*ws, true);
    EXPECT_FLOAT_EQ(selected().Y, 60);
    EXPECT_EQ(ws->Panel.YText, "0.60");
    HeightStep(*ws, false);
    HeightStep(*ws, false);
    EXPECT_FLOAT_EQ(selected().Y, 40);
    ws->Settings.Imperial = true;
    // Six inches are 15.24 cm; from a height of 0 the box then reads an even 6".
    selected().Y = 0;
    HeightStep(*ws, true);
    EXPECT_FLOAT_EQ(selected().Y, 15.24f);
    EXPECT_EQ(ws->Panel.YText, "6\"");
}

TEST_F(EditCommands, OnlyTheFieldTheUserEditedChanges) {
    // A height of 159.50 from a file showed as 1.60 and came back as 160 when the prop was moved.
    Prop& p = add("Classic Target", 250.25f, 400.75f);
    // Both values are finer than the boxes show. 159.5 plus 10 is 169.5, shown as 1.70, and 12.5
    // plus 3 is 15.5, shown as 16. A step that worked from the shown text would store 170 and 16.
    p.Y = 159.5f;
    p.R = 12.5f;
    ShowSelectionOf(stage().SelectedProp); // as after a drag in a view
    RotateStep(*ws, true);
    HeightStep(*ws, true);
    EXPECT_EQ(ws->Panel.YText, "1.70");
    EXPECT_EQ(ws->Panel.RotText, "16");
    EXPECT_FLOAT_EQ(p.X, 250.25f);
    EXPECT_FLOAT_EQ(p.Z, 400.75f);
    EXPECT_FLOAT_EQ(p.Y, 169.5f);
    EXPECT_FLOAT_EQ(p.R, 15.5f);
    PositionTextChanged(*ws, PositionBox::X, "3.10"); // typed: only X takes the text
    EXPECT_FLOAT_EQ(p.X, 310);
    EXPECT_FLOAT_EQ(p.Y, 169.5f);
}

TEST_F(EditCommands, WholeFeetShowWithoutAnErrorAndKeepTheirValue) {
    ws->Settings.Imperial = true;
    // 182.88 cm is 6 times 30.48, so the text has feet and no inches.
    add("Fault Line", 182.88f, 190);
    EXPECT_EQ(ws->Panel.XText, "6'");
    EXPECT_FLOAT_EQ(selected().X, 182.88f);
    EXPECT_FLOAT_EQ(selected().Z, 190);
    // Feet read back as whole centimetres, so 182.88 becomes 183. This is why a shown text may go
    // into the prop just when the user has edited it.
    PositionTextChanged(*ws, PositionBox::X, "6'"); // and read back as shown
    EXPECT_FLOAT_EQ(selected().X, 183);
}

TEST_F(EditCommands, ConstAndPropOnlyMarkConstructibleTypes) {
    add("Wall; Simple");
    EXPECT_TRUE(ws->Panel.ItemButtonsEnabled);
    EXPECT_FALSE(ws->Panel.ConstDown);
    SetConstructionItem(*ws, true);
    EXPECT_EQ(selected().Ci, 1);
    Deselect(*ws);
    // Selecting the wall again shows that the button state is taken from the prop's Ci and is not
    // merely left over in the panel.
    ShowSelectionOf(0);
    EXPECT_TRUE(ws->Panel.ConstDown);
    add("Classic Target");
    EXPECT_FALSE(ws->Panel.ItemButtonsEnabled);
    // Called although the buttons are disabled: the command itself has to ignore a type that
    // cannot be marked.
    SetConstructionItem(*ws, true);
    EXPECT_EQ(selected().Ci, 0);
}

// Greyed boxes that still showed the last prop would look like a selection: they empty.
TEST_F(EditCommands, DeselectDisablesAndEmptiesThePanel) {
    add("Classic Target", 250, 300);
    Deselect(*ws);
    EXPECT_FALSE(ws->Panel.PositionEnabled);
    EXPECT_FALSE(ws->Panel.ItemButtonsEnabled);
    EXPECT_FALSE(ws->Panel.SliderEnabled);
    EXPECT_FALSE(ws->Panel.CartoonVisible);
    for (const std::string* text :
         {&ws->Panel.XText, &ws->Panel.ZText, &ws->Panel.YText, &ws->Panel.RotText, &ws->Panel.ParameterText,
          &ws->Panel.MinimumText, &ws->Panel.ValueText, &ws->Panel.MaximumText})
        EXPECT_TRUE(text->empty()) << *text;
    EXPECT_EQ(ws->Match.MoveHistory[0].Valid, 0);
    EXPECT_EQ(ws->Match.Changed, 1);
}

TEST_F(EditCommands, ChooserTakesTypesNotCategories) {
    // The last argument marks a category. Such a pick is turned down and the box shows
    // kChooseProps, the text with which Add places nothing.
    EXPECT_FALSE(ChooserPicked(*ws, "Paper Targets", true));
    EXPECT_EQ(ws->Panel.PropComboText, kChooseProps);
    EXPECT_TRUE(ChooserPicked(*ws, "Table", false));
    EXPECT_EQ(ws->Panel.PropComboText, "Table");
}

} // namespace
} // namespace mervanto::test

namespace mervanto::test {
namespace {

// Numbers no stage can mean are refused with a message and change nothing: a place more than 10 m
// beyond the bay (10 x 20 m here), a negative round count, an empty name. Either decimal separator
// reads.
TEST_F(EditCommands, NumbersNoStageCanMeanAreRefusedWithAMessage) {
    // The rows run in order on this one prop, so x and z carry over: after "-10" is taken, X stays
    // -1000 until "2.5" replaces it. The limits themselves are allowed: -10 passes and -10.01 does
    // not.
    Prop& p = add("Classic Target", 250, 300);
    const struct {
        PositionBox box;
        const char* typed;
        bool comma;
        float x, z; // afterwards
        const char* warning;
    } cases[] = {
        {PositionBox::X, "1e9", false, 250, 300,
         "From Left must be between -10.00 and 20.00, up to 10 m beyond the bay"},
        {PositionBox::X, "-10.01", false, 250, 300,
         "From Left must be between -10.00 and 20.00, up to 10 m beyond the bay"},
        {PositionBox::X, "-10", false, -1000, 300, ""},
        {PositionBox::Z, "30.5", false, -1000, 300,
         "From Back must be between -10.00 and 30.00, up to 10 m beyond the bay"},
        {PositionBox::Z, "29", false, -1000, 2900, ""},
        {PositionBox::X, "2.5", true, 250, 2900, ""},
        {PositionBox::X, "3,5", false, 350, 2900, ""},
        {PositionBox::Y, "1e9", false, 350, 2900, "Height must be between -100.00 and 100.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set anew for each row, so that "2.5" is read under a comma and "3,5" under a point.
        DecimalSeparatorScope separator{c.comma ? ',' : '.'};
        prompter.messages.clear();
        PositionTyped(*ws, c.box, c.typed);
        PositionEntered(*ws, prompter, c.box);
        EXPECT_FLOAT_EQ(p.X, c.x);
        EXPECT_FLOAT_EQ(p.Z, c.z);
        EXPECT_EQ(prompter.messages, *c.warning ? warnings(c.warning) : std::vector<Message>{});
    }
    prompter.messages.clear();
    // The one target would count for two rounds, so a total of 12 can come just from the manual
    // figure, and the match total has to follow it.
    SetRoundManual(*ws, true);
    stage().RoundCount = 12;
    StageRoundTextChanged(*ws, "-5");
    StageRoundEntered(*ws, prompter);
    EXPECT_EQ(stage().RoundCount, 12);
    EXPECT_EQ(ws->Match.MatchRoundCount, 12);
    EXPECT_EQ(prompter.messages, warnings("Stage Rnds must be 0 or more"));
    prompter.messages.clear();
    // The name is a single blank, which counts as empty, so the stage keeps the name it had.
    prompter.rangeChoices.push_back({" ", "", "Bay 1"});
    ChooseRange(*ws, prompter);
    EXPECT_EQ(stage().StageName, "Stage A");
    EXPECT_EQ(prompter.messages.back(), (Message{"warning", "A stage needs a name; it keeps \"Stage A\""}));
}

} // namespace
} // namespace mervanto::test
