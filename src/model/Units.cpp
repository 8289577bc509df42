// Number and length conversions with the process-wide decimal separator.
// Rounding follows the platform formatter: 15 significant digits, halves away from zero.
#include "model/Units.h"
#include "model/Kit.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <vector>

namespace mervanto {

namespace {

char g_separator = '.';

std::string Quoted(std::string_view text, const char* what) {
    return "'" + std::string(text) + "' is not a valid " + what;
}

[[noreturn]] void FailFloat(std::string_view text) {
    throw ConversionError(Quoted(text, "floating point value"));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Either decimal separator reads, whichever one the user's setting shows: a "2.5" typed with the
// decimal comma on is 2.5, not an error.
bool IsSeparator(char c) {
    return c == '.' || c == ',';
}

// Decimal digits of |value| rounded to `decimals` places, halves away from zero: the integer
// digits without leading zeros ("0" at least) followed by exactly `decimals` fraction digits, in
// one string with no allocation for the usual sizes. Returns the number of integer digits.
int RoundedDigits(double value, int decimals, std::string& all) {
    char buf[64];
    // to_chars ignores the C library's locale, which the window layer sets to the user's.
    const char* const end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
    char digits[24];
    int n = 0;
    const char* p = buf;
    constexpr int kDigits = 15;
    if (end - buf > kDigits + 1 && buf[1] == '.' && buf[kDigits + 1] == 'e') {
        // The usual "d.dddddddddddddde+XX": the digits straight out.
        digits[0] = buf[0];
        std::memcpy(digits + 1, buf + 2, kDigits - 1);
        n = kDigits;
        p = buf + kDigits + 1;
    } else {
        for (; p < end && *p != 'e'; ++p)
            if (IsDigit(*p) && n < static_cast<int>(sizeof digits)) digits[n++] = *p;
    }
    int exponent = 0;
    if (p < end) {
        const bool negative = p + 1 < end && p[1] == '-';
        std::from_chars(p + 2, end, exponent);
        if (negative) exponent = -exponent;
    }
    bool allZero = true;
    for (int i = 0; i < n && allZero; ++i) allZero = digits[i] == '0';
    const int point = allZero ? 1 : exponent + 1; // digits before the decimal point
    // The digit at a place counted from the first significant digit; zeros around them.
    const auto at = [&](int i) { return i >= 0 && i < n ? digits[i] : '0'; };

    const int integerDigits = std::max(point, 1);
    all.clear();
    all.reserve(integerDigits + decimals + 1);
    for (int i = point - integerDigits; i < point + decimals; ++i) all += at(i);
    if (at(point + decimals) >= '5') {
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0 && all[i] == '9'; --i) all[i] = '0';
        if (i >= 0)
            ++all[i];
        else
            all.insert(all.begin(), '1');
    }
    int intLen = static_cast<int>(all.size()) - decimals;
    int lead = 0;
    while (lead < intLen - 1 && all[lead] == '0') ++lead;
    all.erase(0, lead);
    return intLen - lead;
}

// The number in plain C form ("-12.5e3"), whatever the C library's locale says. Values too small for
// a double become 0, as strtod makes them; values too large are refused.
double ConvertNumber(std::string_view normal, std::string_view text) {
    const char* first = normal.data();
    const char* const last = first + normal.size();
    if (first < last && *first == '+') ++first; // from_chars takes no plus sign
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string terminated(normal);
        errno = 0;
        v = strtod_l(terminated.c_str(), nullptr, c);
        if (errno == ERANGE && std::isinf(v)) FailFloat(text);
    } else if (ec != std::errc() || end != last) {
        FailFloat(text);
    }
    return v;
}

} // namespace

char DecimalSeparator() {
    return g_separator;
}
void SetDecimalSeparator(char separator) {
    g_separator = separator;
}

double ParseNumber(std::string_view text) {
    double value;
    if (ShortDecimal(text, value)) return value;
    const std::string_view s = TrimBlanks(text);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    std::size_t separator = std::string_view::npos;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            digits = true;
        } else if (IsSeparator(s[i]) && separator == std::string_view::npos) {
            separator = i;
        } else {
            break;
        }
    }
    if (!digits) FailFloat(text);
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigits = false;
        for (; i < s.size() && IsDigit(s[i]); ++i) expDigits = true;
        if (!expDigits) FailFloat(text);
    }
    if (i != s.size()) FailFloat(text);
    // The text is the C form already unless the separator is another character.
    if (separator == std::string_view::npos || s[separator] == '.') return ConvertNumber(s, text);
    std::string normal(s);
    normal[separator] = '.';
    return ConvertNumber(normal, text);
}

std::int32_t ParseInteger(std::string_view text) {
    if (std::int32_t v; ShortInteger(text, v)) return v;
    const std::string_view s = TrimBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) throw ConversionError(Quoted(text, "integer value"));
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) throw ConversionError(Quoted(text, "integer value"));
        v = v * 10 + (s[i] - '0');
        if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw ConversionError(Quoted(text, "integer value"));
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) throw ConversionError(Quoted(text, "integer value"));
    return static_cast<std::int32_t>(v);
}

std::string FormatNumber(double value, std::string_view pattern) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    const auto dot = pattern.find('.');
    const std::string_view whole = pattern.substr(0, dot);
    const std::string_view frac =
        dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
    int minInteger = 0;
    for (char c : whole) minInteger += c == '0';
    int required = 0, optional = 0;
    for (char c : frac) {
        required += c == '0';
        optional += c == '#';
    }
    std::string all;
    const int decimals = required + optional;
    const int intLen = RoundedDigits(value, decimals, all);
    const std::string_view digits = all;
    std::string_view integer = digits.substr(0, intLen), fraction = digits.substr(intLen);
    while (static_cast<int>(fraction.size()) > required && fraction.back() == '0') fraction.remove_suffix(1);
    const bool zero = integer == "0" && fraction.find_first_not_of('0') == std::string_view::npos;
    if (integer == "0" && minInteger == 0) integer = {};
    std::string out;
    out.reserve(integer.size() + fraction.size() + minInteger + 2);
    if (value < 0 && !zero) out += '-';
    out.append(std::max(0, minInteger - static_cast<int>(integer.size())), '0');
    out.append(integer);
    if (!fraction.empty()) {
        out += g_separator;
        out.append(fraction);
    }
    return out;
}

void AppendTwoDecimals(std::string& out, float value) {
    const double hundredths = std::fabs(static_cast<double>(value)) * 100; // exact: 24 bits times 7
    if (!(hundredths < 1e11)) {
        out += FormatNumber(value, "0.00");
        return;
    }
    // FormatNumber rounds to 15 digits before it rounds to two decimals. Below 1e9 a float that is
    // not a half-hundredth itself lies farther from one than 15 digits resolve, so the first rounding
    // never carries it across one, and rounding the float itself gives the same.
    const double whole = std::floor(hundredths);
    std::uint64_t n = static_cast<std::uint64_t>(whole) + (hundredths - whole >= 0.5 ? 1 : 0);
    if (value < 0 && n != 0) out += '-';
    char buf[24];
    char* const end = buf + sizeof buf;
    char* p = end;
    for (int i = 0; i < 2; ++i, n /= 10) *--p = static_cast<char>('0' + n % 10);
    *--p = g_separator;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n);
    out.append(p, end);
}

std::string FormatLength(float cm, bool imperial) {
    if (!imperial) return FormatNumber(cm * 0.01, "##0.00");
    const double inchesTotal = std::floor(cm * kFeetPerCm * 12 + 0.5);
    const double feet = inchesTotal / 12;
    const double whole = std::trunc(feet);
    const double fraction = feet - whole;
    std::string out;
    if (whole != 0) out += FormatNumber(whole, "#") + kFootMark;
    if (fraction != 0) out += FormatNumber(std::round(fraction * 12), "#") + kInchMark;
    return out;
}

float ParseLength(std::string_view text, bool imperial) {
    double value;
    if (!imperial) {
        value = ParseNumber(text) * 100;
    } else {
        constexpr std::size_t kSplitLimit = 4999;
        constexpr std::size_t kMaxPieces = 6;
        const std::string_view s = text.substr(0, kSplitLimit);
        std::vector<std::string_view> pieces;
        bool foot = false, inch = false;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= s.size(); ++i) {
            const bool end = i == s.size();
            if (!end && s[i] != kFootMark && s[i] != kInchMark) continue;
            if (!end) (s[i] == kFootMark ? foot : inch) = true;
            const std::string_view piece = TrimBlanks(s.substr(start, i - start));
            if (!piece.empty() && pieces.size() < kMaxPieces) pieces.push_back(piece);
            start = i + 1;
        }
        const std::string_view first = pieces.size() > 0 ? pieces[0] : std::string_view{};
        const std::string_view second = pieces.size() > 1 ? pieces[1] : std::string_view{};
        const std::size_t footAt = s.find(kFootMark);
        if (inch && !foot)
            value = ParseNumber(first) / 12 * kCmPerFoot;
        else if (foot && TrimBlanks(s.substr(footAt + 1)).empty())
            // Whole feet, as the formatter shows them (6'), read back.
            value = ParseNumber(TrimBlanks(s.substr(0, footAt))) * kCmPerFoot;
        else if (foot)
            value = (ParseNumber(first) + ParseNumber(second) / 12) * kCmPerFoot;
        else
            value = ParseNumber(first) * kCmPerFoot;
    }
    return static_cast<float>(std::floor(value + 0.5));
}

} // namespace mervanto
