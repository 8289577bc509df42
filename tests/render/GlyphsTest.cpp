// The view font's outlines from FreeType: one em high on the base line with Liberation Sans Bold's
// advances (those of the face it stands in for), and texts measured with them.
#include "render/Glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mervanto {
namespace {

TEST(Glyphs, ViewFontIsLiberationSansBoldOneEmHigh) {
    const GlyphSet& glyphs = ViewGlyphs();
    for (const int c : {0, int('\n'), 31, int(' '), 127}) EXPECT_TRUE(glyphs[c].Contours.empty()) << c;
    EXPECT_EQ(glyphs['\n'].Advance, 0);
    // The bold face's widths in ems: a regular face would give 'i' 0.222.
    for (const auto& [c, advance] : {std::pair{'H', 0.722}, {'i', 0.278}, {' ', 0.278}, {'1', 0.556}})
        EXPECT_NEAR(glyphs[static_cast<unsigned char>(c)].Advance, advance, 0.001) << c;
    const GlyphOutline& h = glyphs['H'];
    ASSERT_FALSE(h.Contours.empty());
    double top = 0, bottom = 1;
    for (const auto& contour : h.Contours)
        for (const auto& p : contour) {
            top = std::max(top, p[1]);
            bottom = std::min(bottom, p[1]);
            EXPECT_NE(contour.front(), contour.back()) << "contours are left open";
        }
    EXPECT_NEAR(bottom, 0, 0.01);   // on the base line, y up
    EXPECT_NEAR(top, 0.688, 0.005); // the capital height
    // An 'o' has its inside as a second contour, its curves cut into lines.
    ASSERT_EQ(glyphs['o'].Contours.size(), 2u);
    EXPECT_GT(glyphs['o'].Contours[0].size(), 16u);
    EXPECT_DOUBLE_EQ(TextAdvance("T1 i"),
                     glyphs['T'].Advance + glyphs['1'].Advance + 2 * glyphs[' '].Advance);
    EXPECT_EQ(TextAdvance("\x01\x80"), 0);
}

TEST(Glyphs, AFaceFontconfigCannotFindStillGivesASansFace) {
    std::string error;
    const GlyphSet glyphs = LoadGlyphOutlines("No Such Face At All:bold", error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_GT(glyphs['H'].Advance, 0.5);
    EXPECT_FALSE(glyphs['H'].Contours.empty());
}

} // namespace
} // namespace mervanto
