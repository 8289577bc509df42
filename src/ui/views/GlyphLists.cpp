// Glyph outlines from QPainterPath::addText, flattened by Qt and handed to the renderer's GLU
// tessellation so that each character becomes one filled display list ending with its advance.
#include "ui/views/GlyphLists.h"

#include "render/OpenGlBackend.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QTransform>

namespace mervanto {

namespace {

// Large enough that the flattened curves stay smooth once scaled down to one unit.
constexpr int kOutlinePixels = 100;

// The outlines are the same for both views: made once.
const GlyphSet& ViewOutlines() {
    static const GlyphSet outlines = MakeGlyphOutlines();
    return outlines;
}

} // namespace

GlyphSet MakeGlyphOutlines() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kOutlinePixels);
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    // Qt's y runs down; glyphs are drawn with y up and one em as one unit.
    const QTransform toUnits(1.0 / kOutlinePixels, 0, 0, -1.0 / kOutlinePixels, 0, 0);
    GlyphSet glyphs;
    for (int c = 32; c < kGlyphCount; ++c) {
        const QString text(QChar(static_cast<char16_t>(c)));
        QPainterPath path;
        path.addText(0, 0, font, text);
        GlyphOutline& glyph = glyphs[c];
        glyph.Advance = metrics.horizontalAdvance(text) / kOutlinePixels;
        for (const QPolygonF& polygon : path.toSubpathPolygons(toUnits)) {
            std::vector<std::array<double, 2>> contour;
            contour.reserve(polygon.size());
            for (const QPointF& p : polygon) contour.push_back({p.x(), p.y()});
            // Subpaths come back closed; the tessellator closes contours itself.
            if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
            if (contour.size() >= 3) glyph.Contours.push_back(std::move(contour));
        }
    }
    return glyphs;
}

unsigned BuildViewGlyphLists() {
    // Glyphs are flat and one-sided; the wrapper keeps them visible under any culling state.
    return BuildGlyphLists(ViewOutlines());
}

double ViewTextAdvance(std::string_view text) {
    const GlyphSet& glyphs = ViewOutlines();
    double ems = 0;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < kGlyphCount) ems += glyphs[static_cast<unsigned char>(c)].Advance;
    return ems;
}

} // namespace mervanto
