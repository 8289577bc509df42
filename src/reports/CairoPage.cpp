// cairo's PDF and SVG surfaces over a std::ostream, and the text helpers every printed page uses.
#include "reports/CairoPage.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

namespace mervanto {

namespace {

// The closure is the address of out_, handed over in the constructor, so the stream must outlive
// the document. A failed stream becomes a write error, which cairo keeps as the surface's status
// for Finish to read.
cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
    auto& out = *static_cast<std::ostream*>(closure);
    out.write(reinterpret_cast<const char*>(data), length);
    return out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

struct HighCode {
    unsigned char Code;
    char32_t Cp;
};
// Where Windows-1252 differs from Latin-1.
constexpr HighCode kWindowsHigh[] = {
    {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020},
    {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152},
    {0x8E, 0x017D}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022},
    {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A},
    {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178}};

char32_t SingleByte(unsigned char b) {
    // The five bytes of this range missing from the table, such as 0x81, become spaces. From 0xA0
    // up a byte is its own code point.
    if (b >= 0x80 && b < 0xA0) {
        for (const HighCode& h : kWindowsHigh)
            if (h.Code == b) return h.Cp;
        return U' ';
    }
    return b < 0x20 || b == 0x7F ? U' ' : b;
}

// Expects a code point of at most 0x10FFFF, which PageUtf8 checks first. Example: 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

PageDocument::PageDocument(std::ostream& out, PageFormat format, double widthMm, double heightMm,
                           const std::string& title)
    : out_(out), format_(format) {
    const double w = widthMm * kPointsPerMm, h = heightMm * kPointsPerMm;
    if (format == PageFormat::Svg) {
        surface_ = cairo_svg_surface_create_for_stream(WriteToStream, &out_, w, h);
        cairo_svg_surface_restrict_to_version(surface_, CAIRO_SVG_VERSION_1_1);
    } else {
        surface_ = cairo_pdf_surface_create_for_stream(WriteToStream, &out_, w, h);
        if (!title.empty())
            cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, PageUtf8(title).c_str());
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Mervanto");
    }
    cr_ = cairo_create(surface_);
    StartPage();
}

PageDocument::~PageDocument() {
    Finish();
}

void PageDocument::StartPage() {
    // cairo keeps the matrix from one page to the next, so without this reset the millimetre scale
    // would multiply on the second page.
    cairo_identity_matrix(cr_);
    cairo_scale(cr_, kPointsPerMm, kPointsPerMm);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, 0.25);
    UseFont(cr_, 3);
}

void PageDocument::NextPage(double widthMm, double heightMm) {
    if (format_ != PageFormat::Pdf) return;
    cairo_show_page(cr_);
    // The size applies to the page about to be drawn, so it is set after the old page is shown and
    // before anything is put on the new one.
    cairo_pdf_surface_set_size(surface_, widthMm * kPointsPerMm, heightMm * kPointsPerMm);
    StartPage();
}

bool PageDocument::Finish() {
    // The destructor calls this too; a repeated call only returns the first result.
    if (finished_) return ok_;
    finished_ = true;
    // The context's status has to be read before it is destroyed. The surface's is read after
    // cairo_surface_finish, which writes the remaining output and can itself fail, and before the
    // surface goes.
    const bool drawn = cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr_);
    cairo_surface_finish(surface_);
    const bool written = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    out_.flush();
    ok_ = drawn && written && out_.good();
    return ok_;
}

std::string PageUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = byte(i);
        // Continuation bytes, 0xC0, 0xC1 and everything from 0xF5 cannot start a sequence. They
        // get 0 like ASCII, and SingleByte handles both.
        const int extra = b >= 0xC2 && b < 0xE0   ? 1
                          : b >= 0xE0 && b < 0xF0 ? 2
                          : b >= 0xF0 && b < 0xF5 ? 3
                                                  : 0;
        // A sequence cut off by the end of the text is invalid, which also keeps the loop below
        // from reading past it.
        bool valid = extra > 0 && i + extra < text.size();
        // Keeps the lead byte's payload bits: for E2 82 AC the mask is 0x0F and cp starts at 2,
        // then grows to 0x82 and 0x20AC.
        char32_t cp = b & (0x3F >> extra);
        for (int k = 1; k <= extra && valid; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms and surrogates are not text.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        valid = valid && cp >= kLeast[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        AppendUtf8(out, valid ? (cp < 0xA0 ? U' ' : cp) : SingleByte(b));
        // After an invalid sequence only its first byte is used up, so the bytes behind it are
        // tried again as starts of their own.
        i += valid ? extra + 1 : 1;
    }
    return out;
}

void UseFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kPageFace, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, std::string_view text) {
    const std::string utf8 = PageUtf8(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    // The advance counts trailing spaces, which the width of the inked box would leave out.
    return e.x_advance;
}

void ShowText(cairo_t* cr, double x, double y, std::string_view text) {
    const std::string utf8 = PageUtf8(text);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, utf8.c_str());
    // cairo_show_text leaves the current point behind the text; clearing it keeps a later line
    // from starting there.
    cairo_new_path(cr);
}

// Widths are measured on text already converted, which PageUtf8 leaves unchanged when TextWidth
// converts it again. That holds only for whole characters: half of one would be read as
// Windows-1252. If not even the first character fits beside the dots, the result is "..." alone.
std::string FitText(cairo_t* cr, std::string_view text, double width) {
    std::string utf8 = PageUtf8(text);
    if (TextWidth(cr, utf8) <= width) return utf8;
    const double room = width - TextWidth(cr, "...");
    // Cut at character starts only.
    std::size_t keep = 0;
    for (std::size_t i = 1; i <= utf8.size(); ++i) {
        if (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (TextWidth(cr, std::string_view(utf8).substr(0, i)) > room) break;
        keep = i;
    }
    return utf8.substr(0, keep) + "...";
}

void ContextDeleter::operator()(cairo_t* cr) const {
    cairo_destroy(cr); // and with it the surface, which only the context holds
}

ContextPtr MeasuringContext() {
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface); // the context holds it
    cairo_font_options_t* options = cairo_font_options_create();
    // With metrics hinting on, advances could be rounded to whole units, here whole millimetres,
    // far too coarse for text 3 mm high.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    UseFont(cr, 3);
    return ContextPtr(cr);
}

} // namespace mervanto
