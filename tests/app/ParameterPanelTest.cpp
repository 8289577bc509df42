// The parameter panel: hot-spot hit test, presets before parameters, the slider and the value box.
#include "app/ParameterPanel.h"
#include "app/AppFixture.h"

#include <tuple>

namespace mervanto::test {
namespace {

using ParameterPanel = AppTest;

TEST(HotSpot, HitsOnlyWithinFivePixelsBothWays) {
    struct Case {
        int dx, dy;
        bool hit;
    };
    const Case cases[] = {{0, 0, true},   {4, 4, true},  {-4, -4, true}, {5, 0, false},
                          {-5, 0, false}, {0, 5, false}, {0, -5, false}, {4, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(HotSpotHit(100, 50, 100 + c.dx, 50 + c.dy), c.hit) << c.dx << "," << c.dy;
}

TEST_F(ParameterPanel, DrumPresetSetsBothValuesAndShowsTheHeight) {
    Prop& drum = add("Drum; 44Gal");
    drum.P[0] = drum.P[1] = 50;
    CartoonDoubleClick(*ws, 157, 30);
    EXPECT_FLOAT_EQ(drum.P[0], 29.25f);
    EXPECT_FLOAT_EQ(drum.P[1], 89); // 88.5 shown as 0.89 and read back
    EXPECT_EQ(ws->Match.CurrentParam, 1);
    EXPECT_EQ(ws->Panel.ParameterText, "Drum Height");
    EXPECT_EQ(ws->Panel.ValueText, "0.89");
    EXPECT_EQ(ws->Panel.SliderPosition, 89);
    EXPECT_EQ(ws->Panel.SliderMin, 10);
    EXPECT_EQ(ws->Panel.SliderMax, 300);
    EXPECT_EQ(ws->Panel.SliderTick, 14);
    EXPECT_FALSE(ws->Panel.SliderEnabled); // a preset leaves the slider as it was
}

TEST_F(ParameterPanel, AMissChangesNothing) {
    add("Drum; 44Gal");
    CartoonDoubleClick(*ws, 157 + 5, 30);
    CartoonDoubleClick(*ws, 72, 47 - 5);
    EXPECT_EQ(ws->Match.CurrentParam, 0);
    EXPECT_FALSE(ws->Panel.SliderEnabled);
    EXPECT_TRUE(ws->Panel.ParameterText.empty());
    EXPECT_FLOAT_EQ(selected().P[0], 29.25f);
}

TEST_F(ParameterPanel, TypesWithoutParametersIgnoreTheDoubleClick) {
    add("Popper Full Size");
    CartoonDoubleClick(*ws, 0, 0);
    EXPECT_TRUE(ws->Panel.ParameterText.empty());
}

TEST_F(ParameterPanel, ThicknessAfterWidthShowsItsOwnValueAndChangesNeither) {
    Prop& wall = add("Wall; Simple");
    CartoonDoubleClick(*ws, 73, 154);
    EXPECT_TRUE(ws->Panel.SliderEnabled);
    EXPECT_EQ(ws->Panel.SliderPosition, 200);
    CartoonDoubleClick(*ws, 113, 52);
    EXPECT_EQ(ws->Panel.ParameterText, "Wall Thickness");
    EXPECT_EQ(ws->Panel.SliderPosition, 5);
    EXPECT_EQ(ws->Panel.ValueText, "0.05");
    EXPECT_FLOAT_EQ(wall.P[0], 200);
    EXPECT_FLOAT_EQ(wall.P[2], 5);
}

TEST_F(ParameterPanel, SliderAndTypedLengthsStoreTheValue) {
    Prop& wall = add("Wall; Simple");
    CartoonDoubleClick(*ws, 73, 154);
    SliderMoved(*ws, 321);
    EXPECT_FLOAT_EQ(wall.P[0], 321);
    EXPECT_EQ(ws->Panel.ValueText, "3.21");
    SliderValueTyped(*ws, "4.5");
    EXPECT_FLOAT_EQ(wall.P[0], 321); // held until entered
    SliderValueEntered(*ws, prompter);
    EXPECT_FLOAT_EQ(wall.P[0], 450);
    EXPECT_EQ(ws->Panel.SliderPosition, 450); // the slider follows a typed value
    EXPECT_EQ(ws->Panel.ValueText, "4.50");
    EXPECT_TRUE(prompter.messages.empty());
    SliderValueFocused(*ws);
    EXPECT_EQ(ws->Panel.ValueText, "4.50");
    SliderFocused(*ws);
    EXPECT_EQ(ws->Panel.SliderPosition, 450);
}

// Typed values no prop can have, or no number at all, are refused with a message that names the
// bounds; the value, the slider and the box stay together.
TEST_F(ParameterPanel, TypedValuesOutsideTheLimitsAreRefused) {
    struct Case {
        const char* type;
        int x, y; // the parameter's marker
        const char* typed;
        Message message;
    };
    const Case cases[] = {
        {"Wall; Simple", 73, 154, "-1", {"warning", "Wall Width must be above 0 and at most 100.00"}},
        {"Wall; Simple", 73, 154, "0", {"warning", "Wall Width must be above 0 and at most 100.00"}},
        {"Wall; Simple", 73, 154, "100.1", {"warning", "Wall Width must be above 0 and at most 100.00"}},
        {"Wall; Simple", 73, 154, "1e9", {"warning", "Wall Width must be above 0 and at most 100.00"}},
        {"Wall; Simple", 73, 154, "abc", {"error", "'abc' is not a valid floating point value"}},
        {"Classic Target", 107, 48, "99999", {"warning", "Pitch must be between -90.00 and 90.00"}},
    };
    for (const Case& c : cases) {
        Prop& p = add(c.type);
        CartoonDoubleClick(*ws, c.x, c.y);
        const int k = ws->Match.CurrentParam;
        const float before = p.P[k];
        const int slider = ws->Panel.SliderPosition;
        const std::string shown = ws->Panel.ValueText;
        prompter.messages.clear();
        SliderValueTyped(*ws, c.typed);
        SliderValueEntered(*ws, prompter);
        EXPECT_EQ(prompter.messages, std::vector<Message>{c.message}) << c.typed;
        EXPECT_FLOAT_EQ(p.P[k], before) << c.typed;
        EXPECT_EQ(ws->Panel.SliderPosition, slider) << c.typed;
        EXPECT_EQ(ws->Panel.ValueText, shown) << c.typed;
    }
    // The limits as shown are taken.
    Prop& wall = add("Wall; Simple");
    CartoonDoubleClick(*ws, 73, 154);
    SliderValueTyped(*ws, "0.5");
    SliderValueEntered(*ws, prompter);
    EXPECT_FLOAT_EQ(wall.P[0], 50);
}

// The slider's ends are the slider's: a length typed beyond them is stored as typed, the slider at
// its end; a wall wider than 5 m and a fault line longer than 10 m can be made.
TEST_F(ParameterPanel, TypedLengthsBeyondTheSliderAreStored) {
    const struct {
        const char* type;
        int x, y;
        const char* typed;
        float stored;
        int slider;
    } cases[] = {
        {"Wall; Simple", 73, 154, "5.2", 520, 500},
        {"Wall; Simple", 73, 154, "100", 10000, 500},
        {"Wall; Simple", 73, 154, "0.2", 20, 50},
        {"Fault Line", 112, 99, "25", 2500, 1000},
    };
    for (const auto& c : cases) {
        Prop& p = add(c.type);
        CartoonDoubleClick(*ws, c.x, c.y);
        prompter.messages.clear();
        SliderValueTyped(*ws, c.typed);
        SliderValueEntered(*ws, prompter);
        EXPECT_TRUE(prompter.messages.empty()) << c.typed;
        EXPECT_FLOAT_EQ(p.P[ws->Match.CurrentParam], c.stored) << c.typed;
        EXPECT_EQ(ws->Panel.SliderPosition, c.slider) << c.typed;
    }
}

// Values read from files are never checked: showing one leaves it as it was.
TEST_F(ParameterPanel, AValueOutsideTheLimitsFromAFileStays) {
    Prop& wall = add("Wall; Simple");
    wall.P[0] = 900;
    CartoonDoubleClick(*ws, 73, 154);
    EXPECT_FLOAT_EQ(wall.P[0], 900);
    EXPECT_EQ(ws->Panel.ValueText, "9.00");
    EXPECT_TRUE(prompter.messages.empty());
}

// An angle's box takes a typed value in degrees, within its limits, and the slider follows.
TEST_F(ParameterPanel, AnglesShowInHundredthsAndTakeTypedDegrees) {
    Prop& t = add("Classic; One Hardcover");
    CartoonDoubleClick(*ws, 65, 56);
    EXPECT_EQ(ws->Panel.ParameterText, "Hardcover Angle");
    EXPECT_EQ(ws->Panel.MinimumText, "0.00");
    EXPECT_EQ(ws->Panel.MaximumText, "360.00");
    EXPECT_EQ(ws->Panel.ValueText, "0.00");
    SliderValueTyped(*ws, "90");
    SliderValueEntered(*ws, prompter);
    EXPECT_FLOAT_EQ(t.P[0], 9000);
    EXPECT_EQ(ws->Panel.SliderPosition, 9000);
    EXPECT_EQ(ws->Panel.ValueText, "90.00");
    SliderMoved(*ws, 4500);
    EXPECT_FLOAT_EQ(t.P[0], 4500);
    EXPECT_EQ(ws->Panel.ValueText, "45.00");
    EXPECT_EQ(ws->Panel.SliderPosition, 4500);
}

// Tilt Angle holds hundredths of a degree: in feet mode it must not turn into feet and inches, nor
// be rounded to whole inches when its box is entered.
TEST_F(ParameterPanel, TiltAngleIsAPlainNumberInFeetMode) {
    ws->Settings.Imperial = true;
    for (const auto& [type, hotX, hotY] :
         {std::tuple{"Timber; Generic Sheet", 199, 133}, std::tuple{"Timber; Generic 4x2", 125, 128}}) {
        SCOPED_TRACE(type);
        Prop& timber = add(type);
        timber.P[3] = 1234;
        CartoonDoubleClick(*ws, hotX, hotY);
        EXPECT_EQ(ws->Panel.ParameterText, "Tilt Angle");
        EXPECT_EQ(ws->Panel.ValueText, "12.34");
        EXPECT_EQ(ws->Panel.MaximumText, "90.00");
        SliderValueFocused(*ws);
        EXPECT_FLOAT_EQ(timber.P[3], 1234);
    }
}

TEST_F(ParameterPanel, DeselectBlanksThePanel) {
    add("Wall; Simple");
    CartoonDoubleClick(*ws, 73, 154);
    Deselect(*ws);
    EXPECT_FALSE(ws->Panel.SliderEnabled);
    EXPECT_TRUE(ws->Panel.ParameterText.empty());
    SliderMoved(*ws, 100);
    EXPECT_FLOAT_EQ(stage().Props[0].P[0], 200);
}

} // namespace
} // namespace mervanto::test
