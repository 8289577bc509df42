// RTF text escaping, the page geometry and the picture block. Pictures go out as they are encoded,
// so a booklet never holds more than the one picture it is writing.
#include "reports/Rtf.h"

#include "render/Png.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace mervanto {
namespace {

// Code page 1252's bytes 0x80..0x9f; 0 marks the five it leaves undefined.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// The code page 1252 byte of a code point, or 0 when it has none.
unsigned char Cp1252Byte(char32_t c) {
    if (c >= 0xa0 && c <= 0xff) return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// The character a lone code page 1252 byte stands for (undefined ones as the C1 control).
char32_t FromCp1252(unsigned char b) {
    if (b >= 0x80 && b < 0xa0 && kCp1252High[b - 0x80] != 0) return kCp1252High[b - 0x80];
    return b;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Overlong forms, surrogates and values past
// U+10FFFF are not UTF-8 and come back as the first byte taken as code page 1252.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    const int extra = b0 >= 0xc2 && b0 < 0xe0   ? 1
                      : b0 >= 0xe0 && b0 < 0xf0 ? 2
                      : b0 >= 0xf0 && b0 < 0xf5 ? 3
                                                : 0;
    if (extra > 0 && i + extra < s.size()) {
        char32_t c = b0 & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            ok = (byte(i + k) & 0xc0) == 0x80;
            c = (c << 6) | (byte(i + k) & 0x3f);
        }
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (ok && c >= kLeast[extra] && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff)) {
            i += extra + 1;
            return c;
        }
    }
    ++i;
    return FromCp1252(b0);
}

void AppendUnicodeUnit(std::string& out, int unit, unsigned char fallback) {
    // RTF's \uN takes a signed 16-bit number.
    out += "\\u" + std::to_string(unit > 32767 ? unit - 65536 : unit);
    if (fallback != 0) {
        constexpr char kHex[] = "0123456789abcdef";
        out += "\\'";
        out += kHex[fallback >> 4];
        out += kHex[fallback & 15];
    } else {
        out += '?';
    }
}

void AppendNonAscii(std::string& out, char32_t c) {
    if (c > 0xffff) {
        const char32_t v = c - 0x10000;
        AppendUnicodeUnit(out, int(0xd800 + (v >> 10)), 0);
        AppendUnicodeUnit(out, int(0xdc00 + (v & 0x3ff)), 0);
        return;
    }
    AppendUnicodeUnit(out, int(c), Cp1252Byte(c));
}

} // namespace

std::string RtfText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char ch = utf8[i];
        if (ch == '\r' || ch == '\n') {
            // CR LF is one break; a lone CR or LF is one too.
            i += ch == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n' ? 2 : 1;
            out += "\\line\n";
            continue;
        }
        if (static_cast<unsigned char>(ch) < 0x80) {
            ++i;
            if (ch == '\\' || ch == '{' || ch == '}') {
                out += '\\';
                out += ch;
            } else if (ch == '\t') {
                out += "\\tab ";
            } else if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) {
                out += ch;
            }
            continue;
        }
        // C1 controls (U+0080..U+009F) carry no text, like the other control characters.
        const char32_t c = NextCodePoint(utf8, i);
        if (c >= 0xa0) AppendNonAscii(out, c);
    }
    return out;
}

RtfPage PageOf(PaperKind paper) {
    const PaperDimensions mm = DimensionsOf(paper);
    const auto twips = [](double millimetres) {
        return int(std::lround(millimetres / 25.4 * kTwipsPerInch));
    };
    return {twips(mm.WidthMm), twips(mm.HeightMm), twips(20)};
}

std::string PageSetup(const RtfPage& page) {
    const std::string m = std::to_string(page.Margin);
    return "\\paperw" + std::to_string(page.Width) + "\\paperh" + std::to_string(page.Height) + "\\margl" +
           m + "\\margr" + m + "\\margt" + m + "\\margb" + m;
}

PictureGoal FitGoal(int width, int height, int boxWidth, int boxHeight) {
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    // Whichever side meets the box first decides; the other keeps the picture's aspect.
    if (std::int64_t(boxWidth) * height <= std::int64_t(boxHeight) * width)
        return {boxWidth, std::max(1, int(std::int64_t(boxWidth) * height / width))};
    return {std::max(1, int(std::int64_t(boxHeight) * width / height)), boxHeight};
}

PictureRequest RequestFor(int boxWidth, int boxHeight, PictureCamera camera) {
    const auto pixels = [](int twips) {
        return std::max(1, int((std::int64_t(twips) * kPrintDpi + kTwipsPerInch - 1) / kTwipsPerInch));
    };
    PictureRequest request;
    request.MaxWidth = pixels(boxWidth);
    request.MaxHeight = pixels(boxHeight);
    request.Camera = camera;
    return request;
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Turns the bytes written into it into lowercase hex on the stream below, in lines of 128 digits,
// so a PNG goes from the encoder into the document without a copy.
class HexLines : public std::streambuf {
public:
    explicit HexLines(std::ostream& out) : out_(out) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        char digits[2 * kLineBytes + 1];
        std::streamsize done = 0;
        while (done < n) {
            int k = 0;
            while (done < n && inLine_ < kLineBytes) {
                const auto b = static_cast<unsigned char>(s[done++]);
                digits[k++] = kHex[b >> 4];
                digits[k++] = kHex[b & 15];
                ++inLine_;
            }
            if (inLine_ == kLineBytes) {
                digits[k++] = '\n';
                inLine_ = 0;
            }
            out_.write(digits, k);
            if (!out_) return done;
        }
        return done;
    }

private:
    static constexpr int kLineBytes = 64;
    std::ostream& out_;
    int inLine_ = 0;
};

void WritePngPicture(std::ostream& out, const Picture& picture, PictureGoal goal) {
    out << "{\\*\\shppict{\\pict\\pngblip\\picw" << picture.Width << "\\pich" << picture.Height
        << "\\picwgoal" << goal.Width << "\\pichgoal" << goal.Height << '\n';
    HexLines hex(out);
    std::ostream hexOut(&hex);
    if (!WritePng(hexOut, picture)) out.setstate(std::ios::failbit);
    out << "}}";
}

// The bitmap copy, row by row through one row buffer, so memory stays bounded by one picture.
void WriteBitmapPicture(std::ostream& out, const Picture& picture, PictureGoal goal) {
    const int w = DibWidth(picture.Width);
    const int h = picture.Height;
    if (w == 0) return;
    // The cut columns leave the printed width, so the picture keeps its scale.
    const int goalWidth = std::max(1, int(std::int64_t(goal.Width) * w / picture.Width));
    out << "{\\nonshppict{\\pict\\dibitmap0\\picw" << w << "\\pich" << h << "\\picwgoal" << goalWidth
        << "\\pichgoal" << goal.Height << "\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes" << w * 3 << '\n';
    const auto header = BitmapInfoHeader(w, h);
    for (const std::uint8_t b : header) out << kHex[b >> 4] << kHex[b & 15];
    out << '\n';
    // The row's bytes go into the second half of the buffer and are spread into hex digit pairs
    // from the front, each pair landing before any byte still unread.
    const std::size_t rowBytes = std::size_t(w) * 3;
    std::vector<char> row(2 * rowBytes + 1);
    auto* bytes = reinterpret_cast<std::uint8_t*>(row.data() + rowBytes + 1);
    for (int r = 0; r < h; ++r) {
        DibRow(picture, r, w, bytes);
        for (std::size_t k = 0; k < rowBytes; ++k) {
            const std::uint8_t b = bytes[k];
            row[2 * k] = kHex[b >> 4];
            row[2 * k + 1] = kHex[b & 15];
        }
        row[2 * rowBytes] = '\n';
        out.write(row.data(), std::streamsize(row.size()));
    }
    out << "}}";
}

} // namespace

void WritePictureBlock(std::ostream& out, const Picture& picture, int boxWidth, int boxHeight,
                       bool bitmapFallback) {
    if (picture.Empty()) return;
    const PictureGoal goal = FitGoal(picture.Width, picture.Height, boxWidth, boxHeight);
    if (goal.Width == 0) return;
    WritePngPicture(out, picture, goal);
    if (bitmapFallback) WriteBitmapPicture(out, picture, goal);
    out << "\\par";
}

} // namespace mervanto
