// Reading a typed date: tokens of digits and of letters, English month and weekday names, ordinal
// endings; anything else makes the text no date.
#include "reports/MatchDate.h"

#include "model/Kit.h"
#include "persist/StageFile.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

namespace mervanto {

namespace {

// A run of digits or of letters, lower-cased, so "10Jan" gives two tokens.
struct Token {
    std::string Text;
    bool Number = false;
};

constexpr std::array<const char*, 12> kMonths = {"january",   "february", "march",    "april",
                                                 "may",       "june",     "july",     "august",
                                                 "september", "october",  "november", "december"};
constexpr std::array<const char*, 7> kWeekdays = {"monday", "tuesday",  "wednesday", "thursday",
                                                  "friday", "saturday", "sunday"};

// A month's full name or a start of it of three letters or more ("jan", "sept").
int MonthOf(const std::string& word) {
    // Three letters are enough to tell all twelve months apart ("jun" from "jul"); two are not, as
    // "ma" fits both March and May. A word longer than the name, such as "mayo", does not match.
    if (word.size() < 3) return 0;
    for (std::size_t m = 0; m < kMonths.size(); ++m)
        if (std::string_view(kMonths[m]).substr(0, word.size()) == word) return static_cast<int>(m) + 1;
    return 0;
}

bool IsWeekday(const std::string& word) {
    if (word.size() < 3) return false;
    for (const char* day : kWeekdays)
        if (std::string_view(day).substr(0, word.size()) == word) return true;
    return false;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool ValidDay(int y, int m, int d) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kLengths. The -1 that Read uses for an over-long
    // number also fails here.
    if (y < 1900 || y > 2200 || m < 1 || m > 12 || d < 1) return false;
    // 29 February passes in 2028 and fails in 2027 and in 2100, which is no leap year.
    return d <= kLengths[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
}

std::string Iso(int y, int m, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// Splits the text into tokens, sorts them into numbers and at most one named month, then reads
// either a day and year round that month or three numbers with separators. Nothing is returned as
// soon as a rule fails.
std::optional<std::string> Read(std::string_view text) {
    std::vector<Token> tokens;
    std::string separators; // the characters between the numbers of a numeric date
    // The loop has no step of its own: each branch must move i on or return.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c) || std::isalpha(c)) {
            const bool number = std::isdigit(c) != 0;
            std::string t;
            while (i < text.size() && (number ? std::isdigit(static_cast<unsigned char>(text[i]))
                                              : std::isalpha(static_cast<unsigned char>(text[i]))))
                t.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++]))));
            // "10th", "1st": the ending belongs to the number before it.
            if (!number && !tokens.empty() && tokens.back().Number && i - t.size() > 0 &&
                std::isdigit(static_cast<unsigned char>(text[i - t.size() - 1])) &&
                (t == "st" || t == "nd" || t == "rd" || t == "th"))
                continue;
            // An ending set apart by a blank, as in "10 th", is kept as a word and later makes the
            // text no date.
            tokens.push_back({t, number});
        } else if (c == ' ' || c == ',') {
            ++i;
        } else if (c == '-' || c == '/' || c == '.') {
            separators.push_back(static_cast<char>(c));
            ++i;
        } else {
            return std::nullopt;
        }
    }
    std::vector<std::string> numbers;
    int month = 0;
    for (const Token& t : tokens) {
        if (t.Number) {
            numbers.push_back(t.Text);
        } else if (const int m = MonthOf(t.Text); m && !month) {
            // Only the first month name is taken. A second one falls through to the weekday test
            // and fails, so "Jan Feb 2027" is no date. Weekdays are dropped without being compared
            // with the date.
            month = m;
        } else if (!IsWeekday(t.Text)) {
            return std::nullopt;
        }
    }
    // The length test keeps std::stoi from throwing on a number too large for an int.
    const auto value = [](const std::string& digits) { return digits.size() > 4 ? -1 : std::stoi(digits); };
    if (month) {
        // A day and a four-digit year, either order; "10. Januar" dots and "10-Jan-2027" dashes allowed.
        if (numbers.size() != 2) return std::nullopt;
        // Four digits mark the year, so "2027 Jan 10" and "10 Jan 2027" read alike, while "10 Jan
        // 27" is refused.
        const bool yearFirst = numbers[0].size() == 4;
        const std::string& year = yearFirst ? numbers[0] : numbers[1];
        const std::string& day = yearFirst ? numbers[1] : numbers[0];
        if (year.size() != 4 || day.size() > 2) return std::nullopt;
        if (!ValidDay(value(year), month, value(day))) return std::nullopt;
        return Iso(value(year), month, value(day));
    }
    // Both separators must be the same: "10/01-2027" and "10 01 2027" are refused.
    if (numbers.size() != 3 || separators.size() != 2 || separators[0] != separators[1]) return std::nullopt;
    for (const std::string& n : numbers)
        if (n.size() > 4) return std::nullopt;
    if (numbers[0].size() == 4) { // year, month, day
        if (numbers[1].size() > 2 || numbers[2].size() > 2) return std::nullopt;
        const int y = value(numbers[0]), m = value(numbers[1]), d = value(numbers[2]);
        if (!ValidDay(y, m, d)) return std::nullopt;
        return Iso(y, m, d);
    }
    if (numbers[2].size() != 4 || numbers[0].size() > 2 || numbers[1].size() > 2) return std::nullopt;
    const int a = value(numbers[0]), b = value(numbers[1]), y = value(numbers[2]);
    // Dots are day first wherever they are used; slashes and dashes only when the numbers say.
    int d = 0, m = 0;
    // 10.01.2027 is 10 January and 25/12/2027 can only be day first. With equal numbers, as in
    // 05/05/2027, the order makes no difference.
    if (separators[0] == '.' || a > 12 || a == b) {
        d = a, m = b;
    } else if (b > 12) {
        // 12/25/2027: the second number cannot be a month, so the first is.
        d = b, m = a;
    } else {
        return std::nullopt;
    }
    // Still needed after the choice above: 01.25.2027 is taken day first and gives month 25, which
    // fails here.
    if (!ValidDay(y, m, d)) return std::nullopt;
    return Iso(y, m, d);
}

} // namespace

std::string IsoMatchDate(std::string_view typed) {
    const std::string trimmed = TrimmedCopy(std::string(typed));
    // Text that names no valid day, such as "31 Feb 2027", comes back trimmed rather than as an
    // error, so callers may get any wording, or an empty string.
    return Read(trimmed).value_or(trimmed);
}

std::string IsoDay(std::time_t t) {
    return LocalTimeText(t, "%Y-%m-%d");
}

} // namespace mervanto
