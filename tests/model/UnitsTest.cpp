// Lengths and numbers in both unit systems and with both decimal separators.
#include "model/Units.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace mervanto {
namespace {

// Checks the conversions between numbers and text: lengths in metres or in feet and inches, plain
// numbers, integers and patterns. The decimal separator is state shared by all of these calls, so
// the fixture's scope sets it to a point before a test and puts the earlier one back afterwards,
// which leaves a test free to change it. The two tests outside the fixture look after the
// separator themselves. The large tests compare a fast route with a reference: ParseNumber with
// the C library, and AppendTwoDecimals with FormatNumber.
struct SeparatorTest : ::testing::Test {
    DecimalSeparatorScope scope{'.'};
};

using Units = SeparatorTest;

TEST_F(Units, FormatsMetresWithTwoDecimals) {
    // Lengths are held in centimetres, so 123.4 is 1.234 metres and shows as 1.23.
    EXPECT_EQ(FormatLength(123.4f, false), "1.23");
    EXPECT_EQ(FormatLength(5, false), "0.05");
    EXPECT_EQ(FormatLength(0, false), "0.00");
    EXPECT_EQ(FormatLength(-250, false), "-2.50");
    SetDecimalSeparator(',');
    EXPECT_EQ(FormatLength(150, false), "1,50");
}

TEST_F(Units, FormatsFeetAndInches) {
    // Inches are rounded to whole ones: 190 cm is 74.8 inches, shown as 75, which is 6 feet 3. A
    // part that is zero is left out, and a negative length carries its sign on both parts, so -18
    // inches shows as -1'-6".
    const std::pair<float, const char*> cases[] = {
        {182.88f, "6'"}, {190, "6'3\""}, {15, "6\""},  {-45.72f, "-1'-6\""}, {0, ""},
        {2.54f, "1\""},  {30.48f, "1'"}, {29, "11\""}, {124.46f, "4'1\""},
    };
    for (const auto& [cm, text] : cases) EXPECT_EQ(FormatLength(cm, true), text) << cm;
}

TEST_F(Units, ParsesFeetAndInches) {
    // A number without a mark is in feet, so "5" is 152.4 cm and reads as 152, and "0.5" is half a
    // foot. Results are whole centimetres with halves going up: 6 feet 3 is 190.5 cm and reads as
    // 191.
    const std::pair<const char*, float> cases[] = {
        {"6\"", 15},     {"5'6\"", 168}, {"5'6", 168},   {"5", 152},          {"5'", 152},
        {" 23 ' ", 701}, {"0.5", 15},    {"5'0\"", 152}, {" 6 ' 3 \" ", 191},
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
    // The message quotes the part that failed and not always the whole text: for feet and inches
    // it is the piece before the foot mark, so x'6" reports only x.
    const Case cases[] = {
        {"'6", true, "'' is not a valid floating point value"},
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
            // Reached only when nothing was thrown, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.text << " parsed";
        } catch (const ConversionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The other separator reads as well, whichever the setting shows; two of them do not.
TEST_F(Units, EitherSeparatorReads) {
    SetDecimalSeparator(',');
    EXPECT_DOUBLE_EQ(ParseNumber("1.50"), 1.5);
    EXPECT_EQ(ParseLength("2.5", false), 250);
    EXPECT_THROW(ParseNumber("1,2.5"), ConversionError);
    SetDecimalSeparator('.');
    EXPECT_DOUBLE_EQ(ParseNumber("1,50"), 1.5);
    EXPECT_EQ(ParseLength("2,5", false), 250);
}

TEST_F(Units, ShowingAndReadingBackRoundsToTheUnit) {
    EXPECT_EQ(ParseLength(FormatLength(123.4f, false), false), 123);
    // Feet and inches lose more than metres do: 123.4 cm is 48.6 inches, shown as 4'1", and 49
    // inches read back as 124.46 cm, so 124.
    EXPECT_EQ(ParseLength(FormatLength(123.4f, true), true), 124);
}

TEST_F(Units, ParseNumberAcceptsSignsExponentsAndBlanks) {
    EXPECT_DOUBLE_EQ(ParseNumber(" -1.5e2 "), -150);
    EXPECT_DOUBLE_EQ(ParseNumber("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(ParseNumber("3."), 3);
    // Too large for a double, so it is refused and not read as infinity.
    EXPECT_THROW(ParseNumber("1e999"), ConversionError);
    EXPECT_THROW(ParseNumber("0x10"), ConversionError);
    // The length 3 keeps the zero byte and the 2 in the string; reading it as a C string would
    // stop early and accept 1. The literal is split because "\02" would be a single octal escape.
    EXPECT_THROW(ParseNumber(std::string("1\0"
                                         "2",
                                         3)),
                 ConversionError);
}

// The C library's conversion of the same text: '.' for the separator, in the C locale.
double ReferenceNumber(std::string text, char separator) {
    // Made once and kept for the run. strtod_l reads in this locale whatever setlocale has chosen,
    // so the reference does not shift with the program's locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    for (char& ch : text)
        if (ch == separator) ch = '.';
    return strtod_l(text.c_str(), nullptr, c);
}

bool SameDouble(double a, double b) {
    // Compares the bytes because == takes 0 and -0 as equal, and the sign of a zero has to survive
    // parsing.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(Units, ParseNumberGivesTheCorrectlyRoundedValue) {
    // Fixed texts for the edges: signed zeros, more digits than a double can hold, the smallest
    // and largest doubles, and 1e-400, which is too small and becomes 0.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "+0.0",
                                      "-0.00",
                                      ".5",
                                      "5.",
                                      "007.50",
                                      "159.50",
                                      "-1000.00",
                                      "0.1",
                                      "0.3",
                                      "2.675",
                                      "1.005",
                                      "0.000001",
                                      "999999999999999",
                                      "9999999999999999",
                                      "12345678901234567890",
                                      "0.30000000000000004",
                                      "3.4028235e38",
                                      "1e-400",
                                      "2.2250738585072014e-308",
                                      "4.9e-324",
                                      "1.7976931348623157e308",
                                      "123456789012345.6",
                                      " 12.5\t",
                                      "0.0000000000000000000000123",
                                      "1.00000000000000000000000001"};
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string t = random() % 4 == 0 ? "-" : random() % 3 == 0 ? "+" : "";
        // Up to 18 digits before the separator and 24 after it, so many texts hold more digits
        // than a double can keep and the rounding matters.
        const int whole = static_cast<int>(random() % 19), fraction = static_cast<int>(random() % 25);
        for (int k = 0; k < whole; ++k) t += static_cast<char>('0' + random() % 10);
        if (fraction || !whole) t += '.';
        // With no digits on either side the loop still runs once, so the text is never a lone
        // separator.
        for (int k = 0; k < fraction || (!whole && !k); ++k) t += static_cast<char>('0' + random() % 10);
        if (random() % 8 == 0) t += "e" + std::to_string(static_cast<int>(random() % 80) - 40);
        texts.push_back(t);
    }
    for (const char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        // Takes a copy, because the separator is replaced in place and the list must keep its
        // points for the next round.
        for (std::string t : texts) {
            for (char& ch : t)
                if (ch == '.') ch = separator;
            const double expected = ReferenceNumber(t, separator);
            if (!std::isfinite(expected)) continue; // refused, as the other tests show
            EXPECT_TRUE(SameDouble(ParseNumber(t), expected)) << t;
        }
    }
}

TEST_F(Units, TwoDecimalsAreFormatNumbersText) {
    std::vector<float> values = {
        0.0f,    -0.0f,    0.005f,  -0.005f, 0.015f,      0.125f,      -0.125f,     1.005f,      2.675f,
        9.995f,  -9.995f,  99.995f, 159.5f,  707.11f,     1e9f,        -1e9f,       1.0001e9f,   3e9f,
        FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f,  16777216.0f, 16777217.0f, 123456.785f, -0.0049999f, 0.0050001f};
    // Every half-hundredth and the floats either side of it are where rounding could go astray.
    for (int k = -200000; k <= 200000; k += 7) {
        // Taking k in steps of 7 samples the halves from -1999.995 to about 2000; k = 0 gives
        // 0.005.
        const float half = static_cast<float>((k + 0.5) / 100);
        values.insert(values.end(), {half, std::nextafter(half, 0.0f), std::nextafter(half, 1e30f)});
    }
    std::mt19937 random(11);
    for (int i = 0; i < 100000; ++i) {
        // Random bits read as a float reach all magnitudes, tiny ones included, and those that are
        // not finite are dropped. The uniform draw below adds values of ordinary size, which
        // random bits seldom give.
        const std::uint32_t bits = random();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        values.push_back(static_cast<float>(std::uniform_real_distribution<double>(-1e7, 1e7)(random)));
    }
    for (const char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        for (const float v : values) {
            // The text starts with a letter so that a call which replaces the string instead of
            // adding to it fails.
            std::string text = "x";
            AppendTwoDecimals(text, v);
            EXPECT_EQ(text, "x" + FormatNumber(v, "0.00")) << v;
        }
    }
}

TEST_F(Units, ParseIntegerIsStrictAndBounded) {
    EXPECT_EQ(ParseInteger(" -42 "), -42);
    EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be written as one literal.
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
    // A 0 in the pattern forces a digit and a # shows one only when needed, so 7 with "00" is 07.
    // Halves go away from zero, and by the decimal value: 1.005 gives 1.01 although the nearest
    // double lies just below it. A result that rounds to zero loses its minus sign.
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
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // If the locale is not installed the call returns null and changes nothing, so leaving here
    // needs no restoring.
    ASSERT_NE(std::setlocale(LC_ALL, wanted), nullptr) << wanted;
    // Makes sure the C library really uses a comma now; without that the checks below would prove
    // nothing.
    EXPECT_EQ(std::localeconv()->decimal_point[0], ',');
    {
        DecimalSeparatorScope scope{'.'};
        EXPECT_EQ(ParseNumber("159.5"), 159.5);
        EXPECT_EQ(ParseNumber("2.5e1"), 25);
        EXPECT_EQ(ParseNumber("1e-400"), 0);
        EXPECT_EQ(FormatNumber(159.5, "##0.00"), "159.50");
        // 159.5 cm is 1.595 metres, and the half rounds up to 1.60.
        EXPECT_EQ(FormatLength(159.5f, false), "1.60");
    }
    {
        DecimalSeparatorScope scope{','};
        EXPECT_EQ(ParseNumber("2,5"), 2.5);
        EXPECT_EQ(FormatNumber(0.125, "##0.00"), "0,13");
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, before.c_str());
}

TEST(DecimalSeparatorScope, RestoresOnEveryPath) {
    // Starts from a comma so that the value to be restored differs from the one the scope sets.
    SetDecimalSeparator(',');
    try {
        DecimalSeparatorScope scope('.');
        EXPECT_EQ(DecimalSeparator(), '.');
        // Leaves the block by an exception, so only the scope's destructor can bring the comma
        // back.
        throw ConversionError("x");
    } catch (const ConversionError&) {
    }
    EXPECT_EQ(DecimalSeparator(), ',');
    // No fixture scope covers this test, so the point is put back by hand.
    SetDecimalSeparator('.');
}

TEST_F(Units, LongFeetAndInchesTextIsCutBeforeSplitting) {
    // The inch mark lies beyond the cut, so the text reads as plain feet.
    std::string text = "1" + std::string(5200, ' ') + "\"";
    // One foot is 30.48 cm and reads as 30. Had the inch mark been seen, the text would be one
    // inch and give 3.
    EXPECT_EQ(ParseLength(text, true), 30);
}

} // namespace
} // namespace mervanto
