// RTF text escaping and the hexadecimal picture block. The picture goes out row by row through
// one row buffer, so a booklet never holds more than one picture in memory.
#include "reports/Rtf.h"

#include <array>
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

void WritePictureBlock(std::ostream& out, const Picture& picture) {
    if (picture.Empty()) return;
    const int w = DibWidth(picture.Width);
    const int h = picture.Height;
    if (w == 0) return;
    out << "{\\pict\\dibitmap0\\picw" << w << "\\pich" << h << "\\picwgoal11520"
        << "\\pichgoal11520"
        << "\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes" << w * 3 << '\n';

    constexpr char kHex[] = "0123456789abcdef";
    const auto header = BitmapInfoHeader(w, h);
    for (const std::uint8_t b : header) out << kHex[b >> 4] << kHex[b & 15];

    // One row buffer of 2 * w * 3 characters: the row's bytes go into its second half and are
    // spread into hex digit pairs from the front, each pair landing before any byte still unread.
    const std::size_t rowBytes = std::size_t(w) * 3;
    std::vector<char> row(2 * rowBytes);
    auto* bytes = reinterpret_cast<std::uint8_t*>(row.data() + rowBytes);
    for (int r = 0; r < h; ++r) {
        DibRow(picture, r, w, bytes);
        for (std::size_t k = 0; k < rowBytes; ++k) {
            const std::uint8_t b = bytes[k];
            row[2 * k] = kHex[b >> 4];
            row[2 * k + 1] = kHex[b & 15];
        }
        out.write(row.data(), std::streamsize(row.size()));
    }
    out << "}\\par";
}

void WritePicture(std::ostream& out, PictureSource& pictures, int stageSlot, PictureKind kind) {
    WritePictureBlock(out, pictures.Take(stageSlot, kind));
}

} // namespace mervanto
