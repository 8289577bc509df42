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
// Text to a 32-bit integer; throws ConversionError "'%s' is not a valid integer value".
std::int32_t ParseInteger(std::string_view text);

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
