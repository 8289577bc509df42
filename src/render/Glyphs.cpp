// Fontconfig finds the face's file, FreeType reads each character's outline in font units; lines
// are kept, quadratic and cubic curves are cut into short lines, and everything is scaled to ems.
#include "render/Glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <memory>

namespace mervanto {

namespace {

// Enough that the curves stay smooth at the sizes the print pictures write them.
constexpr int kCurveSteps = 8;

// The state FreeType's outline walk hands back to the four callbacks through their user pointer. A
// callback receives only a segment's control and end points, so At remembers where the previous
// segment ended and serves as the start of the next curve.
struct Flattener {
    GlyphOutline* Glyph;
    double Scale; // font units to ems
    std::array<double, 2> At{};

    std::array<double, 2> Point(const FT_Vector* v) const { return {v->x * Scale, v->y * Scale}; }
    // Needs an open contour: back() on an empty list is undefined, so MoveTo appends one before
    // its first Add.
    void Add(const std::array<double, 2>& p) {
        At = p;
        Glyph->Contours.back().push_back(p);
    }
};

// A non-zero return from one of these callbacks would make FreeType abandon the outline, hence the
// constant 0.
int MoveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->Glyph->Contours.emplace_back();
    f->Add(f->Point(to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->Add(f->Point(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    // p0 is a copy because Add moves At on with each short line, while the formula needs the
    // curve's original start.
    const auto p0 = f->At, p1 = f->Point(control), p2 = f->Point(to);
    // Starts at 1 because p0 is already in the contour; the last step has t = 1 and lands exactly
    // on p2. With p0 (0,0), p1 (0.5,1) and p2 (1,0), step 4 has t = 0.5 and adds (0.5,0.5).
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = double(i) / kCurveSteps, u = 1 - t;
        f->Add({u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]});
    }
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const auto p0 = f->At, p1 = f->Point(c1), p2 = f->Point(c2), p3 = f->Point(to);
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = double(i) / kCurveSteps, u = 1 - t;
        // The four Bernstein weights sum to 1; halfway along they are 0.125, 0.375, 0.375 and
        // 0.125.
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        f->Add(
            {a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]});
    }
    return 0;
}

// The file and face index fontconfig matches to the pattern; false when it matches nothing. The
// default configuration is the one the windows' own fonts come from, so it is read once a process.
bool FindFace(const std::string& pattern, std::string& file, int& index) {
    if (!FcInit()) return false;
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return false;
    bool found = false;
    // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
    // with the configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, wanted, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            // The path belongs to the match pattern, so it is copied out before that pattern is
            // destroyed.
            file = reinterpret_cast<const char*>(path);
            // One font file can hold several faces; without an index in the match the first is
            // taken.
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
    return found;
}

} // namespace

GlyphSet LoadGlyphOutlines(const std::string& pattern, std::string& error) {
    GlyphSet glyphs;
    std::string file;
    int index = 0;
    if (!FindFace(pattern, file, index)) {
        error = "fontconfig finds no face for \"" + pattern + "\"";
        return glyphs;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) {
        error = "FreeType cannot start";
        return glyphs;
    }
    // Declared before the face's guard so that it is destroyed after it: closing the library also
    // frees its faces, and FT_Done_Face would then work on freed memory.
    const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libraryKept(library, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) || !FT_IS_SCALABLE(face) ||
        face->units_per_EM == 0) {
        // The face's guard does not exist yet, so a face that opened but cannot be used is closed
        // by hand.
        if (face) FT_Done_Face(face);
        error = "FreeType cannot read the outlines of " + file;
        return glyphs;
    }
    const std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceKept(face, FT_Done_Face);
    // Outlines are loaded unscaled, in font units. With 2048 units to the em, an advance of 1024
    // becomes 0.5.
    const double scale = 1.0 / face->units_per_EM;
    FT_Outline_Funcs calls{};
    calls.move_to = MoveTo;
    calls.line_to = LineTo;
    calls.conic_to = ConicTo;
    calls.cubic_to = CubicTo;
    // Stops at 126, leaving out the delete character 127. A character that fails to load or has no
    // outline keeps its empty entry with advance 0.
    for (int c = 32; c < kGlyphCount - 1; ++c) {
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        GlyphOutline& glyph = glyphs[c];
        glyph.Advance = face->glyph->metrics.horiAdvance * scale;
        Flattener flattener{&glyph, scale};
        FT_Outline_Decompose(&face->glyph->outline, &calls, &flattener);
        // The tessellator closes contours itself; drop repeated end points and slivers.
        std::erase_if(glyph.Contours, [](auto& contour) {
            // A square whose closing line returns to its start arrives as five points and leaves
            // as four. Exact comparison works because equal font coordinates scale to equal
            // doubles.
            if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
            return contour.size() < 3;
        });
    }
    return glyphs;
}

const GlyphSet& ViewGlyphs() {
    static const GlyphSet glyphs = [] {
        std::string error;
        return LoadGlyphOutlines("Liberation Sans:bold", error);
    }();
    return glyphs;
}

double TextAdvance(std::string_view text) {
    const GlyphSet& glyphs = ViewGlyphs();
    double ems = 0;
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed; such
    // bytes add nothing. Advances are simply summed, without kerning.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < kGlyphCount) ems += glyphs[static_cast<unsigned char>(c)].Advance;
    return ems;
}

} // namespace mervanto
