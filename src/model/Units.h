// Lengths and numbers as the user sees and types them: metres or feet and inches, with the
// process-wide decimal separator. Every box, label, report and file reader goes through here.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mervanto {

// The platform-style conversion failure: "'%s' is not a valid floating point value".
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

char DecimalSeparator();
void SetDecimalSeparator(char separator);
inline char SeparatorFor(bool comma) {
    return comma ? ',' : '.';
}

// Switches the separator for the life of the scope and puts the previous one back on every path.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(char separator) : previous_(DecimalSeparator()) {
        SetDecimalSeparator(separator);
    }
    ~DecimalSeparatorScope() { SetDecimalSeparator(previous_); }
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

private:
    char previous_;
};

// Text to float with the current separator: sign, digits with at most one separator, exponent,
// blanks around. Throws ConversionError.
double ParseNumber(std::string_view text);

// ParseNumber's own first try, inline for the readers' hundred thousand numbers a match: the
// numbers the files hold ("-12.50"), a sign or none, then at most 15 digits with at most one
// separator ('.' or ',') among or around them, and nothing else. Both the digits and the power of
// ten are exact doubles, so the one rounding of the division gives what the full conversion gives.
// False, with value untouched, for anything else.
inline bool ShortDecimal(std::string_view s, double& value) {
    constexpr int kExactDigits = 15;
    constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int decimals = -1; // none before the separator
    for (; p < end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;
            ++digits;
            if (decimals >= 0) ++decimals;
        } else if ((*p == '.' || *p == ',') && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > kExactDigits) return false;
    const double v = static_cast<double>(mantissa) / kPowersOfTen[decimals < 0 ? 0 : decimals];
    value = negative ? -v : v;
    return true;
}
// Text to a 32-bit integer; throws ConversionError "'%s' is not a valid integer value".
std::int32_t ParseInteger(std::string_view text);
// ParseInteger's own first try, inline for the readers: at most nine digits after a '-' or none,
// and nothing else. False, with value untouched, for anything else.
inline bool ShortInteger(std::string_view s, std::int32_t& value) {
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    if (s.empty() || s.size() > 9) return false;
    std::int32_t v = 0;
    for (const char c : s) {
        const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
        if (digit >= 10) return false;
        v = v * 10 + static_cast<std::int32_t>(digit);
    }
    value = negative ? -v : v;
    return true;
}

// Float formatting patterns: "#" and "0" are digit places, '.' stands for the current separator.
// Handles the patterns the program uses: "##0.00", "##0", "#", "00", "0.00", "0".
std::string FormatNumber(double value, std::string_view pattern);
// Appends FormatNumber(value, "0.00") to out, without its string work for the usual sizes.
void AppendTwoDecimals(std::string& out, float value);

inline constexpr double kCmPerFoot = 30.48;
inline constexpr double kFeetPerCm = 0.032808398950131233;
inline constexpr char kFootMark = '\'';
inline constexpr char kInchMark = '"';

// Metres with two decimals, or feet and inches ("6'3\"").
std::string FormatLength(float cm, bool imperial);
// A whole number of centimetres; throws ConversionError.
float ParseLength(std::string_view text, bool imperial);

} // namespace mervanto
