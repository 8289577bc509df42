// Paper sizes and the locale rule for the unset setting.
#include "reports/Paper.h"

#include "app/Settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace mervanto {

// Turns a paper kind into millimetres or a name, and a name or a locale back into a kind.
// PaperInUse joins the steps: the setting's text goes through ParsePaperName first, and when that
// gives nothing, PaperLocaleName picks a locale name and PaperOfLocale judges its country. A4 is
// the answer wherever a step finds nothing better.
PaperDimensions DimensionsOf(PaperKind paper) {
    switch (paper) {
    case PaperKind::A3:
        return {297, 420};
    case PaperKind::Letter:
        return {215.9, 279.4};
    case PaperKind::A4:
        break;
    }
    return {210, 297};
}

const char* PaperName(PaperKind paper) {
    switch (paper) {
    case PaperKind::A3:
        return "A3";
    case PaperKind::Letter:
        return "Letter";
    case PaperKind::A4:
        break;
    }
    return "A4";
}

std::optional<PaperKind> ParsePaperName(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "a4") return PaperKind::A4;
    if (lower == "a3") return PaperKind::A3;
    if (lower == "letter") return PaperKind::Letter;
    return std::nullopt;
}

PaperKind PaperOfLocale(std::string_view localeName) {
    // The countries whose printers are loaded with Letter: the US and its territories, Canada,
    // Mexico, Chile, Colombia, Costa Rica, Guatemala, Panama, the Dominican Republic, Venezuela,
    // Puerto Rico, the Philippines.
    static constexpr std::array<std::string_view, 12> kLetterCountries{"US", "CA", "MX", "CL", "CO", "CR",
                                                                       "GT", "PA", "DO", "VE", "PR", "PH"};
    const std::size_t underscore = localeName.find('_');
    // Two characters must follow the underscore. In "en_US.UTF-8" it stands at 2, and 2 + 3 is
    // within the 11 characters, so "US" is read; "en_U" is too short and gives A4.
    if (underscore == std::string_view::npos || underscore + 3 > localeName.size()) return PaperKind::A4;
    const std::string_view country = localeName.substr(underscore + 1, 2);
    for (const std::string_view c : kLetterCountries)
        if (c == country) return PaperKind::Letter;
    return PaperKind::A4;
}

std::string PaperLocaleName() {
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, so the next one is asked.
        if (value && *value) return value;
    }
    return {};
}

PaperKind PaperInUse(const Settings& settings) {
    if (const auto paper = ParsePaperName(settings.Paper)) return *paper;
    return PaperOfLocale(PaperLocaleName());
}

} // namespace mervanto
