// The prop commands of the main window: add, quick-add, delete, copy and paste, the position boxes,
// height and rotation steps and the keyboard table.
#include "app/AppFixture.h"

namespace mervanto::test {
namespace {

using EditCommands = AppTest;

TEST_F(EditCommands, AddWithNoTypeChosenPlacesNothingButClearsTheSelection) {
    add("Classic Target");
    const int before = stage().PropCount;
    ws->panel.PropComboText = kChooseProps;
    Add(*ws, prompter);
    EXPECT_FALSE(hasSelection());
    EXPECT_EQ(stage().PropCount, before);
    EXPECT_EQ(stage().Props[0].Selected, 0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(EditCommands, AddPlacesTheChosenTypeAtTheCursorRoundedAsShown) {
    ws->panel.PropComboText = "Classic Target";
    ws->match.CursorX = 123.456f;
    ws->match.CursorZ = 78.9f;
    Add(*ws, prompter);
    ASSERT_TRUE(hasSelection());
    EXPECT_EQ(selected().ObjectName, "Classic Target");
    EXPECT_FLOAT_EQ(selected().X, 123);
    EXPECT_FLOAT_EQ(selected().Z, 79);
    EXPECT_EQ(ws->panel.XText, "1.23");
    EXPECT_EQ(ws->panel.ZText, "0.79");
    EXPECT_TRUE(ws->panel.PositionEnabled);
    EXPECT_TRUE(ws->panel.CartoonVisible);
    EXPECT_EQ(ws->panel.CartoonType, selected().TypeIndex);
    EXPECT_EQ(ws->match.MatchRoundCount, 2);
    EXPECT_EQ(ws->match.MoveHistory[0].Valid, 1);
}

TEST_F(EditCommands, EveryAddRefusesWithoutAStage) {
    ws->match.StageReady = 0;
    ws->panel.PropComboText = "Classic Target";
    Add(*ws, prompter);
    QuickAdd(*ws, prompter, "Classic Target");
    ws->match.ClipboardFull = 1;
    Paste(*ws, prompter);
    const std::vector<Message> expected(3, {"warning", "Use File->New Stage to install a range first"});
    EXPECT_EQ(prompter.messages, expected);
    EXPECT_EQ(stage().PropCount, 0);
}

TEST_F(EditCommands, AFullStageRefusesAddPasteAndQuickAdd) {
    fillStage();
    Copy(*ws, prompter);
    for (const auto& b : kQuickAddButtons) QuickAdd(*ws, prompter, b.TypeName);
    ws->panel.PropComboText = "Classic Target";
    Add(*ws, prompter);
    Paste(*ws, prompter);
    EXPECT_EQ(prompter.messages.size(), std::size(kQuickAddButtons) + 2);
    for (const auto& msg : prompter.messages)
        EXPECT_EQ(msg, (Message{"warning", "Too many Props (Limit: 256)"}));
    EXPECT_EQ(stage().PropCount, kPropSlots);
    EXPECT_EQ(stage().PaperCount, 0);
}

TEST_F(EditCommands, EveryQuickAddButtonNamesACatalogueType) {
    for (const auto& b : kQuickAddButtons) EXPECT_GE(ws->catalogue.FindByName(b.TypeName), 0) << b.TypeName;
}

TEST_F(EditCommands, PastedPopperTakesTheNextSteelNumberOfItsNewStageAtTheCursor) {
    add("Popper Full Size");
    Copy(*ws, prompter);
    prompter.rangeChoices.push_back({"Stage B", "2", "Bay 2"});
    NewStage(*ws, prompter);
    add("IPSC Plate");
    add("Popper; Classic");
    ws->match.CursorX = 640;
    ws->match.CursorZ = 410;
    Paste(*ws, prompter);
    ASSERT_TRUE(hasSelection());
    EXPECT_EQ(ws->match.CurrentStage, 1);
    EXPECT_EQ(selected().ObjectName, "Popper Full Size");
    EXPECT_EQ(selected().On, 3);
    EXPECT_EQ(selected().StageIndex, 1);
    EXPECT_EQ(selected().Number, 3);
    EXPECT_EQ(selected().WallSlot, -1);
    EXPECT_FLOAT_EQ(selected().X, 640);
    EXPECT_FLOAT_EQ(selected().Z, 410);
    EXPECT_EQ(stage().PropCount, 3);
}

TEST_F(EditCommands, CopyAndPasteRefuseWithTheirMessages) {
    Copy(*ws, prompter);
    Paste(*ws, prompter);
    EXPECT_EQ(prompter.messages,
              (std::vector<Message>{{"warning", "Nothing Selected"},
                                    {"warning", "Nothing in Clipboard, Select and Copy a prop first"}}));
    EXPECT_EQ(ws->match.ClipboardFull, 0);
}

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
    EXPECT_FALSE(ws->panel.PositionEnabled);
    EXPECT_EQ(add("Classic Target").On, 3);
}

TEST_F(EditCommands, RotationStepsStayInTheCircle) {
    struct Case {
        float from;
        bool left;
        float to;
    };
    const Case cases[] = {{0, false, 357}, {2, false, 357}, {357, true, 0},
                          {359, true, 0},  {90, true, 93},  {90, false, 87}};
    for (const Case& c : cases) {
        add("Classic Target").R = c.from;
        RotateStep(*ws, c.left);
        EXPECT_FLOAT_EQ(selected().R, c.to) << c.from;
        EXPECT_EQ(ws->panel.RotText, FormatNumber(c.to, "##0"));
    }
}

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
    ws->panel.PropComboText = "Fault Line";
    EXPECT_TRUE(HandleKey(*ws, prompter, Key::Insert, false, KeyFocus::Main));
    EXPECT_EQ(selected().ObjectName, "Fault Line");
    EXPECT_TRUE(HandleKey(*ws, prompter, Key::Escape, false, KeyFocus::Chooser));
    EXPECT_FALSE(hasSelection());
    EXPECT_FALSE(HandleKey(*ws, prompter, Key::C, false, KeyFocus::Main));
    EXPECT_TRUE(HandleKey(*ws, prompter, Key::C, true, KeyFocus::Main));
    EXPECT_EQ(prompter.messages, warnings("Nothing Selected"));
}

TEST_F(EditCommands, SpaceTurnsTheHeightTagOverOnlyWithASelection) {
    EXPECT_FALSE(HandleKey(*ws, prompter, Key::Space, false, KeyFocus::Main));
    add("Classic Target");
    EXPECT_TRUE(HandleKey(*ws, prompter, Key::Space, false, KeyFocus::Main));
    EXPECT_EQ(selected().To, 0);
    ToggleHeightTag(*ws);
    EXPECT_EQ(selected().To, 1);
}

TEST_F(EditCommands, PositionBoxesStoreWhatIsTypedAndKeepTheValueOnBadText) {
    add("Classic Target");
    PositionTextChanged(*ws, PositionBox::X, "2.5");
    PositionTextChanged(*ws, PositionBox::Rot, "45.5");
    EXPECT_FLOAT_EQ(selected().X, 250);
    EXPECT_FLOAT_EQ(selected().R, 45.5f);
    EXPECT_THROW(PositionTextChanged(*ws, PositionBox::Z, "1,5"), ConversionError);
    EXPECT_FLOAT_EQ(selected().Z, 200);
    PositionTextChanged(*ws, PositionBox::Z, "");
    EXPECT_FLOAT_EQ(selected().Z, 200);
    Deselect(*ws);
    PositionTextChanged(*ws, PositionBox::X, "7");
    EXPECT_FLOAT_EQ(stage().Props[0].X, 250);
    EXPECT_EQ(ws->panel.XText, "7");
}

TEST_F(EditCommands, HeightStepsAreTenCentimetresOrSixInches) {
    add("Fault Line").Y = 50;
    HeightStep(*ws, true);
    EXPECT_FLOAT_EQ(selected().Y, 60);
    EXPECT_EQ(ws->panel.YText, "0.60");
    HeightStep(*ws, false);
    HeightStep(*ws, false);
    EXPECT_FLOAT_EQ(selected().Y, 40);
    ws->settings.Imperial = true;
    selected().Y = 0;
    HeightStep(*ws, true);
    EXPECT_FLOAT_EQ(selected().Y, 15);
    EXPECT_EQ(ws->panel.YText, "6\"");
}

TEST_F(EditCommands, WholeFeetShowWithoutAnErrorAndKeepTheirValue) {
    ws->settings.Imperial = true;
    add("Fault Line", 182.88f, 190);
    EXPECT_EQ(ws->panel.XText, "6'");
    EXPECT_FLOAT_EQ(selected().X, 182.88f);
    EXPECT_FLOAT_EQ(selected().Z, 191); // 6'3" read back
    EXPECT_THROW(PositionTextChanged(*ws, PositionBox::X, "6'"), ConversionError);
}

TEST_F(EditCommands, ConstAndPropOnlyMarkConstructibleTypes) {
    add("Wall; Simple");
    EXPECT_TRUE(ws->panel.ItemButtonsEnabled);
    EXPECT_FALSE(ws->panel.ConstDown);
    SetConstructionItem(*ws, true);
    EXPECT_EQ(selected().Ci, 1);
    Deselect(*ws);
    ShowSelectionOf(0);
    EXPECT_TRUE(ws->panel.ConstDown);
    add("Classic Target");
    EXPECT_FALSE(ws->panel.ItemButtonsEnabled);
    SetConstructionItem(*ws, true);
    EXPECT_EQ(selected().Ci, 0);
}

TEST_F(EditCommands, DeselectDisablesThePanelAndKeepsTheTexts) {
    add("Classic Target", 250, 300);
    Deselect(*ws);
    EXPECT_FALSE(ws->panel.PositionEnabled);
    EXPECT_FALSE(ws->panel.ItemButtonsEnabled);
    EXPECT_FALSE(ws->panel.SliderEnabled);
    EXPECT_FALSE(ws->panel.CartoonVisible);
    EXPECT_TRUE(ws->panel.ParameterText.empty());
    EXPECT_EQ(ws->panel.XText, "2.50");
    EXPECT_EQ(ws->match.MoveHistory[0].Valid, 0);
    EXPECT_EQ(ws->match.Changed, 1);
}

TEST_F(EditCommands, ChooserTakesTypesNotCategories) {
    EXPECT_FALSE(ChooserPicked(*ws, "Paper Targets", true));
    EXPECT_EQ(ws->panel.PropComboText, kChooseProps);
    EXPECT_TRUE(ChooserPicked(*ws, "Table", false));
    EXPECT_EQ(ws->panel.PropComboText, "Table");
}

} // namespace
} // namespace mervanto::test
