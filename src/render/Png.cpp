// The PNG encoding through libpng with the stream as its sink; rows are turned from the picture's
// order and pixel layout into top-down RGB one at a time.
#include "render/Png.h"

#include <png.h>

#include <csetjmp>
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

// The picture's row y counted from the top, as RGB.
void RgbRow(const Picture& picture, int y, std::vector<png_byte>& row) {
    const int source = picture.Rows == RowOrder::TopDown ? y : picture.Height - 1 - y;
    const int bpp = picture.BytesPerPixel();
    const std::uint8_t* p = picture.Pixels.data() + std::size_t(source) * picture.Width * bpp;
    for (int x = 0; x < picture.Width; ++x, p += bpp) {
        const bool bgr = picture.Format == PixelFormat::Bgr24;
        const std::size_t at = std::size_t{3} * static_cast<std::size_t>(x);
        row[at] = bgr ? p[2] : p[0];
        row[at + 1] = p[1];
        row[at + 2] = bgr ? p[0] : p[2];
    }
}

} // namespace

bool WritePng(std::ostream& out, const Picture& picture) {
    if (picture.Empty()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(std::size_t(picture.Width) * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteToStream, FlushStream);
    png_set_IHDR(png, info, png_uint_32(picture.Width), png_uint_32(picture.Height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Drawings of flat colours deflate as small unfiltered as through libpng's default, which tries
    // all five filters on every row, at a third less of the booklet's time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < picture.Height; ++y) {
        RgbRow(picture, y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bool(out);
}

} // namespace mervanto
