// The PDF and SVG writers of a vector page. Numbers are written with '.' whatever the locale, texts
// as real text: Helvetica in WinAnsiEncoding for PDF, UTF-8 for SVG.
#include "reports/VectorPage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace mervanto {

namespace {

// FitText and HelveticaWidth measure with Helvetica's advances. Arial shares them, so a viewer
// without Helvetica still keeps fitted texts close to their measured width.
constexpr const char* kSvgFont = "Helvetica, Arial, sans-serif";
constexpr double kDotOn = 0.35, kDotOff = 0.7; // mm: the dotted (printed) range lines

// Fixed notation with up to three decimals, no trailing zeros, '.' as the separator.
std::string Num(double v) {
    // Infinity or NaN would print as a word that neither PDF nor SVG reads as a number, so it
    // becomes 0.
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    std::string s(buf, r.ptr);
    // Three decimals are printed first, then trimmed: 12.5 gives "12.500" and ends as "12.5", 100
    // gives "100.000" and ends as "100". The zeros stop at the point, so those of the whole part
    // stay.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A small negative such as -0.0001 rounds to "-0.000" and is trimmed to "-0".
    if (s == "-0") s = "0";
    return s;
}

// One table serves both directions: SingleByte looks up by code, WinAnsi by cp.
struct HighCode {
    char32_t cp;
    unsigned char code;
};
// Where WinAnsiEncoding (Windows-1252) differs from Latin-1.
constexpr HighCode kWinAnsiHigh[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};

// A byte that is no UTF-8, read as Windows-1252 (files written on Windows); control codes as spaces.
char32_t SingleByte(unsigned char b) {
    // The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no entry in the table and fall through to a
    // space.
    if (b >= 0x80 && b < 0xA0) {
        for (const HighCode& h : kWinAnsiHigh)
            if (h.code == b) return h.cp;
        return ' ';
    }
    // From 0xA0 up the byte is its own code point, so 0xE9 is U+00E9. Tabs and line ends become
    // spaces too, which keeps a text on one line.
    return b < 0x20 || b == 0x7F ? ' ' : b;
}

// Code points of the model's bytes: UTF-8 sequences where they are valid, any other byte alone.
std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = byte(i);
        // The number of continuation bytes the lead byte announces. 0xC0 and 0xC1 could only start
        // overlong forms, and 0xF5 upwards would exceed U+10FFFF, so they count as single bytes.
        const int extra = b >= 0xC2 && b < 0xE0   ? 1
                          : b >= 0xE0 && b < 0xF0 ? 2
                          : b >= 0xF0 && b < 0xF5 ? 3
                                                  : 0;
        // A sequence cut off by the end of the text is not valid; this check also keeps the reads
        // below within bounds.
        bool valid = extra > 0 && i + extra < text.size();
        // The mask leaves the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three more
        // bytes. For E2 82 AC, cp starts as 2, becomes 0x82 and ends as 0x20AC.
        char32_t cp = b & (0x3F >> extra);
        for (int k = 1; k <= extra && valid; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms and surrogates are not text.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // E0 80 AF, for example, decodes to 0x2F, below the 0x800 that a three-byte form must
        // reach, and is refused.
        valid = valid && cp >= kLeast[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        out.push_back(valid ? (cp < 0xA0 ? U' ' : cp) : SingleByte(b));
        // After an invalid lead only that one byte is consumed, so the bytes behind it are decoded
        // afresh: E9 74 gives U+00E9 and then "t".
        i += valid ? extra + 1 : 1;
    }
    return out;
}

// The WinAnsiEncoding byte of a code point; '?' for what the encoding lacks.
unsigned char WinAnsi(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (const HighCode& h : kWinAnsiHigh)
        if (h.cp == cp) return h.code;
    return '?';
}

std::string WinAnsiBytes(std::string_view text) {
    std::string out;
    for (const char32_t cp : CodePoints(text)) out.push_back(static_cast<char>(WinAnsi(cp)));
    return out;
}

// Helvetica's advances in thousandths of an em for the codes 32..126 (its metrics file).
constexpr short kHelveticaAscii[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};

int HelveticaAdvance(unsigned char code) {
    // The table starts at the space: "A" is code 65, index 33, advance 667.
    if (code >= 32 && code <= 126) return kHelveticaAscii[code - 32];
    return 556; // the accented letters are as wide as their base letters, most near this
}

// Parentheses and the backslash are syntax inside a PDF literal string, so they get a backslash;
// other bytes, high ones included, go in raw.
std::string PdfString(std::string_view bytes) {
    std::string out = "(";
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + ")";
}

// The operator decides what is coloured: rg sets the fill colour, RG the stroke colour.
std::string PdfColour(const PageColour& c, const char* op) {
    return Num(c.R) + " " + Num(c.G) + " " + Num(c.B) + " " + op + "\n";
}

// 25.4 mm are 72 points, so a width of 297 mm is written as 841.89.
std::string Pt(double mm) {
    return Num(mm * kPointsPerMm);
}

std::string PdfPath(const PagePath& p) {
    // A painting operator needs a path before it, so no points means no output at all.
    if (p.Points.empty()) return {};
    std::string s;
    if (p.Filled) {
        s += PdfColour(p.Colour, "rg");
    } else {
        s += PdfColour(p.Colour, "RG");
        s += Pt(p.LineWidth) + " w\n";
        // The dash pattern stays in the graphics state from item to item. A solid line must
        // therefore reset it, or it would inherit the dots of an earlier one.
        s += p.Dotted ? "[" + Pt(kDotOn) + " " + Pt(kDotOff) + "] 0 d\n" : "[] 0 d\n";
    }
    for (std::size_t i = 0; i < p.Points.size(); ++i)
        s += Pt(p.Points[i].X) + " " + Pt(p.Points[i].Y) + (i == 0 ? " m\n" : " l\n");
    if (p.Filled) return s + "h f\n";
    // Closing with h joins the last corner to the first; without it the two ends would meet
    // unjoined.
    return s + (p.Closed ? "h S\n" : "S\n");
}

std::string PdfText(const PageText& t) {
    const double a = t.Angle * 3.14159265358979323846 / 180;
    const double s = t.Size * kPointsPerMm;
    // The font is selected at size 1 and the matrix carries both size and rotation. Size 3 at 90
    // degrees gives s = 8.504 and the matrix "0 8.504 -8.504 0", followed by the origin in points.
    return PdfColour(t.Colour, "rg") + "BT /F1 1 Tf " + Num(s * std::cos(a)) + " " + Num(s * std::sin(a)) +
           " " + Num(-s * std::sin(a)) + " " + Num(s * std::cos(a)) + " " + Pt(t.Origin.X) + " " +
           Pt(t.Origin.Y) + " Tm " + PdfString(WinAnsiBytes(t.Text)) + " Tj ET\n";
}

std::string PdfContent(const VectorPage& page) {
    // Round joins, as SvgPath asks for. Being set before the first q, they also survive each Q.
    std::string s = "1 j\n";
    bool clipped = false;
    for (const PageItem& item : page.Items) {
        // Consecutive clipped items share one q/Q pair. A PDF clip can only shrink, so leaving it
        // means restoring the saved state. That also brings back the old colour, line width and
        // dash, which is harmless because PdfPath and PdfText set what they use.
        if (item.Clipped != clipped) {
            clipped = item.Clipped;
            s += clipped ? "q " + Pt(page.ClipMin.X) + " " + Pt(page.ClipMin.Y) + " " +
                               Pt(page.ClipMax.X - page.ClipMin.X) + " " +
                               Pt(page.ClipMax.Y - page.ClipMin.Y) + " re W n\n"
                         : "Q\n";
        }
        if (const auto* p = std::get_if<PagePath>(&item.Shape))
            s += PdfPath(*p);
        else
            s += PdfText(std::get<PageText>(item.Shape));
    }
    // The last item may have been clipped, and each q needs its Q.
    if (clipped) s += "Q\n";
    return s;
}

// Decoding and encoding again makes the output valid UTF-8 whatever came in: a lone 0xE9 byte
// becomes C3 A9.
std::string Utf8(std::string_view text) {
    std::string out;
    for (const char32_t cp : CodePoints(text)) {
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
    return out;
}

std::string Xml(std::string_view text) {
    std::string out;
    // Testing single bytes is enough, since every byte of a multi-byte sequence is 0x80 or above
    // and matches no case. CodePoints has already turned the control codes XML forbids into
    // spaces.
    for (const char c : Utf8(text)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string SvgColour(const PageColour& c) {
    // Clamping keeps each component at two hex digits, so the text and its terminator exactly fill
    // the 8 bytes of buf. 0.5 becomes 128, written "80".
    const auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.R), byte(c.G), byte(c.B));
    return buf;
}

// Page y runs up and SVG y runs down, so each y is taken from the height: 10 on a page 210 high
// becomes 200.
std::string SvgPath(const PagePath& p, double height) {
    if (p.Points.empty()) return {};
    std::string d;
    for (std::size_t i = 0; i < p.Points.size(); ++i)
        d += (i == 0 ? "M" : " L") + Num(p.Points[i].X) + " " + Num(height - p.Points[i].Y);
    if (p.Closed || p.Filled) d += " Z";
    std::string s = "<path d=\"" + d + "\"";
    if (p.Filled) return s + " fill=\"" + SvgColour(p.Colour) + "\" stroke=\"none\"/>\n";
    s += " fill=\"none\" stroke=\"" + SvgColour(p.Colour) + "\" stroke-width=\"" + Num(p.LineWidth) +
         "\" stroke-linejoin=\"round\"";
    if (p.Dotted) s += " stroke-dasharray=\"" + Num(kDotOn) + " " + Num(kDotOff) + "\"";
    return s + "/>\n";
}

std::string SvgText(const PageText& t, double height) {
    std::string s = "<text transform=\"translate(" + Num(t.Origin.X) + " " + Num(height - t.Origin.Y) + ")";
    // The rotation applies before the translation, so the text turns about its own origin. The
    // sign flips because SVG's positive angles run clockwise.
    if (t.Angle != 0) s += " rotate(" + Num(-t.Angle) + ")";
    return s + "\" font-family=\"" + kSvgFont + "\" font-size=\"" + Num(t.Size) + "\" fill=\"" +
           SvgColour(t.Colour) + "\" xml:space=\"preserve\">" + Xml(t.Text) + "</text>\n";
}

} // namespace

double HelveticaWidth(std::string_view text, double size) {
    int units = 0;
    for (const char32_t cp : CodePoints(text)) units += HelveticaAdvance(WinAnsi(cp));
    // The sum is in thousandths of an em: "AB" at size 3 is (667 + 667) * 3 / 1000 = 4.002 mm.
    return units * size / 1000;
}

std::string FitText(std::string_view text, double size, double width) {
    if (HelveticaWidth(text, size) <= width) return std::string(text);
    // The dots take 834 thousandths of an em, 2.502 mm at size 3. When width is less than that,
    // room is negative, no character is kept and the result is "..." alone.
    const double room = width - HelveticaWidth("...", size);
    std::string kept;
    double used = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Whole UTF-8 sequences only, so a cut never splits a character.
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80 &&
               static_cast<unsigned char>(text[i]) >= 0xC2)
            ++n;
        const double w = HelveticaWidth(text.substr(i, n), size);
        // Stopping at the first character that does not fit keeps the result a true start of the
        // text, even if a narrower one follows.
        if (used + w > room) break;
        kept += text.substr(i, n);
        used += w;
        i += n;
    }
    return kept + "...";
}

void WritePdf(std::ostream& out, const VectorPage& page) {
    // Built first because its byte count goes into /Length ahead of the stream.
    const std::string content = PdfContent(page);
    // The position in this array is the object number, starting at 1. The references here and in
    // the trailer (/Root 1, /Info 6) rely on that order.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Pt(page.Width) + " " + Pt(page.Height) +
            "] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Title " + PdfString(WinAnsiBytes(page.Title)) + " /Producer (Mervanto) >>",
    };
    // A binary comment line tells transfer programs the file is not plain text.
    std::string file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    int number = 1;
    for (const std::string& body : objects) {
        offsets.push_back(file.size());
        file += std::to_string(number++) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    // The table counts one entry more than there are objects, for object 0, the head of the free
    // list.
    file += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[24];
        // Readers find entries by position, so each must be exactly 20 bytes; the space before the
        // line end is part of that.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        file += entry;
    }
    file += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
            " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // The offsets count from the first byte of file, so the stream must be at its start and must
    // not translate line ends.
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
}

void WriteSvg(std::ostream& out, const VectorPage& page) {
    const double h = page.Height;
    // Size in mm and viewBox carry the same numbers, which makes one user unit one millimetre.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                    Num(page.Width) + "mm\" height=\"" + Num(h) + "mm\" viewBox=\"0 0 " + Num(page.Width) +
                    " " + Num(h) + "\">\n<title>" + Xml(page.Title) + "</title>\n";
    // The rectangle's top edge in SVG is the clip's upper y: with h = 210 and y from 20 to 200, it
    // starts at 10 and is 180 high.
    s += "<defs><clipPath id=\"clip\"><rect x=\"" + Num(page.ClipMin.X) + "\" y=\"" +
         Num(h - page.ClipMax.Y) + "\" width=\"" + Num(page.ClipMax.X - page.ClipMin.X) + "\" height=\"" +
         Num(page.ClipMax.Y - page.ClipMin.Y) + "\"/></clipPath></defs>\n";
    // An SVG has no paper of its own, so a white sheet goes under everything.
    s += "<rect width=\"" + Num(page.Width) + "\" height=\"" + Num(h) + "\" fill=\"#ffffff\"/>\n";
    bool clipped = false;
    for (const PageItem& item : page.Items) {
        if (item.Clipped != clipped) {
            clipped = item.Clipped;
            s += clipped ? "<g clip-path=\"url(#clip)\">\n" : "</g>\n";
        }
        if (const auto* p = std::get_if<PagePath>(&item.Shape))
            s += SvgPath(*p, h);
        else
            s += SvgText(std::get<PageText>(item.Shape), h);
    }
    if (clipped) s += "</g>\n";
    s += "</svg>\n";
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

} // namespace mervanto
