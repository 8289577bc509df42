// Lengths and numbers in both unit systems and with both decimal separators.
#include "model/Units.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace mervanto {
namespace {

struct SeparatorTest : ::testing::Test {
    DecimalSeparatorScope scope{'.'};
};

using Units = SeparatorTest;

TEST_F(Units, FormatsMetresWithTwoDecimals) {
    EXPECT_EQ(FormatLength(123.4f, false), "1.23");
    EXPECT_EQ(FormatLength(5, false), "0.05");
    EXPECT_EQ(FormatLength(0, false), "0.00");
    EXPECT_EQ(FormatLength(-250, false), "-2.50");
    SetDecimalSeparator(',');
    EXPECT_EQ(FormatLength(150, false), "1,50");
}

TEST_F(Units, FormatsFeetAndInches) {
    const std::pair<float, const char*> cases[] = {
        {182.88f, "6'"}, {190, "6'3\""}, {15, "6\""},  {-45.72f, "-1'-6\""}, {0, ""},
        {2.54f, "1\""},  {30.48f, "1'"}, {29, "11\""}, {124.46f, "4'1\""},
    };
    for (const auto& [cm, text] : cases) EXPECT_EQ(FormatLength(cm, true), text) << cm;
}

TEST_F(Units, ParsesFeetAndInches) {
    const std::pair<const char*, float> cases[] = {
        {"6\"", 15}, {"5'6\"", 168}, {"5'6", 168},        {"5", 152},
        {"0.5", 15}, {"5'0\"", 152}, {" 6 ' 3 \" ", 191},
    };
    for (const auto& [text, cm] : cases) EXPECT_EQ(ParseLength(text, true), cm) << text;
}

TEST_F(Units, ParsesMetresToWholeCentimetres) {
    EXPECT_EQ(ParseLength("1.234", false), 123);
    EXPECT_EQ(ParseLength(" 2 ", false), 200);
    SetDecimalSeparator(',');
    EXPECT_EQ(ParseLength("1,5", false), 150);
    EXPECT_EQ(ParseLength("1,50", false), 150);
}

TEST_F(Units, RejectsWhatIsNotANumberWithThePlatformMessage) {
    struct Case {
        const char* text;
        bool imperial;
        const char* message;
    };
    const Case cases[] = {
        {"5'", true, "'' is not a valid floating point value"},
        {"abc", false, "'abc' is not a valid floating point value"},
        {"-", false, "'-' is not a valid floating point value"},
        {"", false, "'' is not a valid floating point value"},
        {"1.5.0", false, "'1.5.0' is not a valid floating point value"},
        {"1e", false, "'1e' is not a valid floating point value"},
        {"x'6\"", true, "'x' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        try {
            ParseLength(c.text, c.imperial);
            ADD_FAILURE() << c.text << " parsed";
        } catch (const ConversionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(Units, TheOtherSeparatorIsNotANumber) {
    SetDecimalSeparator(',');
    EXPECT_THROW(ParseNumber("1.50"), ConversionError);
    SetDecimalSeparator('.');
    EXPECT_THROW(ParseNumber("1,50"), ConversionError);
}

TEST_F(Units, ShowingAndReadingBackRoundsToTheUnit) {
    EXPECT_EQ(ParseLength(FormatLength(123.4f, false), false), 123);
    EXPECT_EQ(ParseLength(FormatLength(123.4f, true), true), 124);
}

TEST_F(Units, ParseNumberAcceptsSignsExponentsAndBlanks) {
    EXPECT_DOUBLE_EQ(ParseNumber(" -1.5e2 "), -150);
    EXPECT_DOUBLE_EQ(ParseNumber("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(ParseNumber("3."), 3);
    EXPECT_THROW(ParseNumber("1e999"), ConversionError);
    EXPECT_THROW(ParseNumber("0x10"), ConversionError);
    EXPECT_THROW(ParseNumber(std::string("1\0"
                                         "2",
                                         3)),
                 ConversionError);
}

TEST_F(Units, ParseIntegerIsStrictAndBounded) {
    EXPECT_EQ(ParseInteger(" -42 "), -42);
    EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
    EXPECT_EQ(ParseInteger("-2147483648"), -2147483647 - 1);
    for (const char* bad : {"2147483648", "1.0", "", "+", "12a"}) {
        try {
            ParseInteger(bad);
            ADD_FAILURE() << bad;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

TEST_F(Units, FormatNumberPatterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {1000, "##0.00", "1000.00"},
        {0.5, "##0.00", "0.50"},
        {0.125, "##0.00", "0.13"},
        {-0.001, "##0.00", "0.00"},
        {9.999, "##0.00", "10.00"},
        {359.6, "##0", "360"},
        {0, "#", ""},
        {6, "#", "6"},
        {-1, "#", "-1"},
        {7, "00", "07"},
        {123, "00", "123"},
        {2.5, "0", "3"},
        {1.005, "0.00", "1.01"},
        {1e20, "##0", "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// The window layer switches the C library to the user's locale; only the "Comma" setting may decide
// how numbers read and show. Run under a comma locale by the comma_locale test, skipped elsewhere.
TEST(CommaLocale, NumbersIgnoreTheCLibraryLocale) {
    const char* wanted = std::getenv("MERVANTO_COMMA_LOCALE");
    if (!wanted) GTEST_SKIP() << "no comma locale given";
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, wanted), nullptr) << wanted;
    EXPECT_EQ(std::localeconv()->decimal_point[0], ',');
    {
        DecimalSeparatorScope scope{'.'};
        EXPECT_EQ(ParseNumber("159.5"), 159.5);
        EXPECT_EQ(ParseNumber("2.5e1"), 25);
        EXPECT_EQ(ParseNumber("1e-400"), 0);
        EXPECT_EQ(FormatNumber(159.5, "##0.00"), "159.50");
        EXPECT_EQ(FormatLength(159.5f, false), "1.60");
    }
    {
        DecimalSeparatorScope scope{','};
        EXPECT_EQ(ParseNumber("2,5"), 2.5);
        EXPECT_EQ(FormatNumber(0.125, "##0.00"), "0,13");
    }
    std::setlocale(LC_ALL, before.c_str());
}

TEST(DecimalSeparatorScope, RestoresOnEveryPath) {
    SetDecimalSeparator(',');
    try {
        DecimalSeparatorScope scope('.');
        EXPECT_EQ(DecimalSeparator(), '.');
        throw ConversionError("x");
    } catch (const ConversionError&) {
    }
    EXPECT_EQ(DecimalSeparator(), ',');
    SetDecimalSeparator('.');
}

TEST_F(Units, LongFeetAndInchesTextIsCutBeforeSplitting) {
    // The inch mark lies beyond the cut, so the text reads as plain feet.
    std::string text = "1" + std::string(5200, ' ') + "\"";
    EXPECT_EQ(ParseLength(text, true), 30);
}

} // namespace
} // namespace mervanto
