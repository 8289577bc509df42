// The paper setting and the locale rule that stands in for it when it is unset.
#include "reports/Paper.h"

#include "app/Settings.h"

#include <gtest/gtest.h>

namespace mervanto {
namespace {

// A country of US, MX or CA gives Letter and the other names here give A4. An encoding or modifier
// after the country does not matter, and a name with no country, such as "C", "" or "en_", falls
// back to A4.
TEST(Paper, LocalesPrintOnTheirCountrysPaper) {
    const struct {
        const char* locale;
        PaperKind paper;
    } rows[] = {
        {"en_US.UTF-8", PaperKind::Letter},
        {"es_MX", PaperKind::Letter},
        {"fr_CA.UTF-8", PaperKind::Letter},
        {"en_GB.UTF-8", PaperKind::A4},
        {"de_DE@euro", PaperKind::A4},
        {"C", PaperKind::A4},
        {"", PaperKind::A4},
        {"POSIX", PaperKind::A4},
        {"en_", PaperKind::A4},
    };
    for (const auto& row : rows) EXPECT_EQ(PaperOfLocale(row.locale), row.paper) << row.locale;
}

TEST(Paper, TheSettingWinsOverTheLocaleInAnyCase) {
    Settings settings;
    for (const auto& [text, paper] : {std::pair{"a3", PaperKind::A3}, std::pair{"LETTER", PaperKind::Letter},
                                      std::pair{"A4", PaperKind::A4}}) {
        settings.Paper = text;
        EXPECT_EQ(PaperInUse(settings), paper) << text;
        // Name and parser must be inverses, so a name written by one is read back by the other.
        EXPECT_EQ(ParsePaperName(PaperName(paper)), paper);
    }
    // An unknown name yields no paper rather than a default.
    EXPECT_FALSE(ParsePaperName("B5"));
    EXPECT_DOUBLE_EQ(DimensionsOf(PaperKind::Letter).WidthMm, 215.9);
}

} // namespace
} // namespace mervanto
