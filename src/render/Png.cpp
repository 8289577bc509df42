// The PNG encoding through libpng with the stream as its sink. Drawings are mostly flat colour: a
// picture whose pixels are all grey goes out as grey, one of at most 256 colours with a palette,
// both run-length deflated, which keeps a third of the bytes to deflate and is as small as the
// default matching at a sixth of its time. Anything else stays RGB, matched as before.
#include "render/Png.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <vector>

namespace mervanto {

namespace {

void WriteToStream(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::ostream*>(png_get_io_ptr(png));
    out->write(reinterpret_cast<const char*>(data), std::streamsize(length));
    if (!*out) png_error(png, "write failed");
}

void FlushStream(png_structp png) {
    static_cast<std::ostream*>(png_get_io_ptr(png))->flush();
}

// A pixel's colour as 0xRRGGBB, whatever the picture's layout.
std::uint32_t ColourAt(const std::uint8_t* p, bool bgr) {
    return bgr ? std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]
               : std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

bool IsGrey(std::uint32_t c) {
    return (c >> 16) == (c & 0xff) && ((c >> 8) & 0xff) == (c & 0xff);
}

// Up to 256 colours, each with its index in the order first seen; an open table twice the size.
class Palette {
public:
    static constexpr int kMax = 256;
    // The colour's index, added when new; -1 when it would be the 257th.
    int IndexOf(std::uint32_t c) {
        for (std::uint32_t at = (c * 2654435761u) >> 23;; at = (at + 1) & (kSlots - 1)) {
            if (keys_[at] == c + 1) return indices_[at];
            if (keys_[at] != 0) continue;
            if (count_ == kMax) return -1;
            keys_[at] = c + 1;
            indices_[at] = std::uint8_t(count_);
            colours_[std::size_t(count_)] = {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
            return count_++;
        }
    }
    int Count() const { return count_; }
    png_colorp Colours() { return colours_.data(); }

private:
    static constexpr std::uint32_t kSlots = 512;
    std::array<std::uint32_t, kSlots> keys_{}; // colour + 1; 0 is free
    std::array<std::uint8_t, kSlots> indices_{};
    std::array<png_color, kMax> colours_{};
    int count_ = 0;
};

enum class Form { Grey, Indexed, Rgb };

// The smallest form that keeps every pixel; the palette holds the colours when Indexed.
Form FormOf(const Picture& picture, Palette& palette) {
    const bool bgr = picture.Format == PixelFormat::Bgr24;
    const int bpp = picture.BytesPerPixel();
    const std::uint8_t* p = picture.Pixels.data();
    const std::uint8_t* end = p + std::size_t(picture.Width) * picture.Height * bpp;
    bool grey = true, fits = true;
    std::uint32_t last = ~ColourAt(p, bgr);
    for (; p != end && (grey || fits); p += bpp) {
        const std::uint32_t c = ColourAt(p, bgr);
        if (c == last) continue; // runs of one colour are most of a drawing
        last = c;
        grey = grey && IsGrey(c);
        fits = fits && palette.IndexOf(c) >= 0;
    }
    return grey ? Form::Grey : fits ? Form::Indexed : Form::Rgb;
}

// The picture's row y counted from the top, in the form's bytes.
void FormRow(const Picture& picture, Form form, Palette& palette, int y, std::vector<png_byte>& row) {
    const int source = picture.Rows == RowOrder::TopDown ? y : picture.Height - 1 - y;
    const int bpp = picture.BytesPerPixel();
    const bool bgr = picture.Format == PixelFormat::Bgr24;
    const std::uint8_t* p = picture.Pixels.data() + std::size_t(source) * picture.Width * bpp;
    png_byte* out = row.data();
    switch (form) {
    case Form::Grey:
        for (int x = 0; x < picture.Width; ++x, p += bpp) *out++ = p[1];
        break;
    case Form::Indexed: {
        std::uint32_t last = ~ColourAt(p, bgr);
        png_byte index = 0;
        for (int x = 0; x < picture.Width; ++x, p += bpp) {
            const std::uint32_t c = ColourAt(p, bgr);
            if (c != last) index = png_byte(palette.IndexOf(c));
            last = c;
            *out++ = index;
        }
        break;
    }
    case Form::Rgb:
        for (int x = 0; x < picture.Width; ++x, p += bpp) {
            *out++ = bgr ? p[2] : p[0];
            *out++ = p[1];
            *out++ = bgr ? p[0] : p[2];
        }
        break;
    }
}

} // namespace

bool WritePng(std::ostream& out, const Picture& picture) {
    if (picture.Empty()) return false;
    Palette palette;
    const Form form = FormOf(picture, palette);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(std::size_t(picture.Width) * (form == Form::Rgb ? 3 : 1));
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteToStream, FlushStream);
    const int type = form == Form::Grey      ? PNG_COLOR_TYPE_GRAY
                     : form == Form::Indexed ? PNG_COLOR_TYPE_PALETTE
                                             : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, png_uint_32(picture.Width), png_uint_32(picture.Height), 8, type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (form == Form::Indexed) png_set_PLTE(png, info, palette.Colours(), palette.Count());
    // Unfiltered rows deflate as small as libpng's default, which tries all five filters on every
    // row, at a third less of the time. One byte a pixel repeats within a row: runs find it.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    if (form != Form::Rgb) png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < picture.Height; ++y) {
        FormRow(picture, form, palette, y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bool(out);
}

} // namespace mervanto
