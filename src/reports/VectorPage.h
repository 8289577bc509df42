// One page of vector drawing in millimetres and its two writers: a minimal PDF (one uncompressed
// content stream, the standard Helvetica) and SVG. Printed plans are laid out once and written as either.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mervanto {

struct PageColour {
    double R = 0, G = 0, B = 0; // 0..1
    bool operator==(const PageColour&) const = default;
};

// Page coordinates: millimetres from the bottom left corner, y up.
struct PagePoint {
    double X = 0, Y = 0;
};

struct PagePath {
    std::vector<PagePoint> Points;
    bool Closed = false;
    bool Filled = false; // a filled area (always closed), else a stroked line
    PageColour Colour;
    double LineWidth = 0.25; // mm
    bool Dotted = false;
};

struct PageText {
    std::string Text; // the model's bytes: UTF-8 where valid, any other byte as Windows-1252
    PagePoint Origin; // the start of the base line
    double Size = 3;  // one em, mm
    double Angle = 0; // of the base line, degrees counter-clockwise
    PageColour Colour;
};

struct PageItem {
    std::variant<PagePath, PageText> Shape;
    bool Clipped = false; // kept inside the page's clip rectangle
};

struct VectorPage {
    double Width = 297, Height = 210; // mm
    PagePoint ClipMin, ClipMax;       // the rectangle clipped items stay inside
    std::string Title;                // the document's title
    std::vector<PageItem> Items;      // in drawing order: what comes later covers what came before

    void Add(PagePath path, bool clipped = false) { Items.push_back({std::move(path), clipped}); }
    void Add(PageText text, bool clipped = false) { Items.push_back({std::move(text), clipped}); }
};

inline constexpr double kPointsPerMm = 72 / 25.4;

// A single-page PDF 1.4: catalogue, page tree, page, Helvetica with WinAnsiEncoding, the content
// stream in points and an information dictionary with the title, then the cross-reference table.
void WritePdf(std::ostream& out, const VectorPage& page);
// An SVG 1.1 document whose user unit is the millimetre (y turned to run down the page).
void WriteSvg(std::ostream& out, const VectorPage& page);

// The advance of the text in Helvetica at one em of size (mm), for fitting texts into boxes.
double HelveticaWidth(std::string_view text, double size);
// The longest start of text that fits width at size, with "..." when it had to be cut.
std::string FitText(std::string_view text, double size, double width);

} // namespace mervanto
