// The outlines of the characters the views and the printed pictures write (target numbers, height
// tags, ruler figures, the plan's marks): one font for the program and the tool, from FreeType.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mervanto {

// One character's outline in ems (the base line at y 0, y up), curves flattened, with its advance.
struct GlyphOutline {
    std::vector<std::vector<std::array<double, 2>>> Contours;
    double Advance = 0;
};
inline constexpr int kGlyphCount = 128;
using GlyphSet = std::array<GlyphOutline, kGlyphCount>;

// Characters 32 to 126 of the face fontconfig gives for "Liberation Sans" in bold (the views' font;
// another sans face where it is missing); the rest are empty with no advance. Empty glyphs and the
// reason in error when no face can be read.
GlyphSet LoadGlyphOutlines(const std::string& pattern, std::string& error);

// The view font's outlines, loaded once for the process.
const GlyphSet& ViewGlyphs();

// How far a text in the view font advances, in ems.
double TextAdvance(std::string_view text);

} // namespace mervanto
