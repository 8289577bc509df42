// Printed pages drawn with cairo: a PDF or SVG document written to a stream, its pages in
// millimetres with y running down the page, and texts in one face found through fontconfig, which
// cairo embeds (PDF) or turns into outlines (SVG).
#pragma once

#include <cairo.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace mervanto {

enum class PageFormat { Pdf, Svg };

// The face of every printed text.
inline constexpr const char* kPageFace = "Liberation Sans";
inline constexpr double kPointsPerMm = 72 / 25.4;

// A document being written to out. Each page's context has its user unit the millimetre, origin at
// the top left corner. An SVG holds one page.
class PageDocument {
public:
    PageDocument(std::ostream& out, PageFormat format, double widthMm, double heightMm,
                 const std::string& title = {});
    ~PageDocument();
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    // The current page; drawing state is the page's own (saved and restored round each page).
    cairo_t* Context() const { return cr_; }
    // Ends this page and starts another of the given size; an SVG keeps drawing on its one page.
    void NextPage(double widthMm, double heightMm);
    // Writes what is still buffered; true when cairo and the stream both succeeded.
    bool Finish();

private:
    void StartPage();

    std::ostream& out_;
    PageFormat format_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    bool finished_ = false;
    bool ok_ = false;
};

// The model's bytes as UTF-8 cairo accepts: valid UTF-8 kept, any other byte read as Windows-1252
// (files written on Windows), control characters as spaces.
std::string PageUtf8(std::string_view text);

// Selects the page face at one em of size millimetres.
void UseFont(cairo_t* cr, double size, bool bold = false);
// The advance of the text in the current font, millimetres.
double TextWidth(cairo_t* cr, std::string_view text);
// Draws text with its base line starting at (x, y).
void ShowText(cairo_t* cr, double x, double y, std::string_view text);
// The longest start of text that fits width in the current font, with "..." when it had to be cut.
std::string FitText(cairo_t* cr, std::string_view text, double width);

// A context on a surface that keeps nothing, for measuring texts as a page would.
struct ContextDeleter {
    void operator()(cairo_t* cr) const;
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
ContextPtr MeasuringContext();

} // namespace mervanto
