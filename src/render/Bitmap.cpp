// The device-independent bitmap form of a read-back picture: header fields and row conversion.
// Kept free of windows so the booklets and the clipboard copy write the same bytes.
#include "render/Bitmap.h"

#include <cstddef>

namespace mervanto {

bool Picture::Empty() const {
    if (Width <= 0 || Height <= 0) return true;
    const std::size_t needed = std::size_t(Width) * std::size_t(Height) * std::size_t(BytesPerPixel());
    return Pixels.size() < needed;
}

namespace {

void Put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

} // namespace

std::array<std::uint8_t, kBitmapHeaderBytes> BitmapInfoHeader(int width, int height) {
    std::array<std::uint8_t, kBitmapHeaderBytes> h{};
    Put32(&h[0], kBitmapHeaderBytes);
    Put32(&h[4], std::uint32_t(width));
    Put32(&h[8], std::uint32_t(height));
    h[12] = 1;  // planes
    h[14] = 24; // bits per pixel; compression (16..19) stays 0
    Put32(&h[20], std::uint32_t(width) * std::uint32_t(height) * 3u);
    // Resolutions and colour counts (24..39) stay 0.
    return h;
}

void DibRow(const Picture& picture, int row, int width, std::uint8_t* out) {
    const int sourceRow = picture.Rows == RowOrder::BottomUp ? row : picture.Height - 1 - row;
    const int bpp = picture.BytesPerPixel();
    const std::uint8_t* in =
        picture.Pixels.data() + std::size_t(sourceRow) * std::size_t(picture.Width) * bpp;
    if (picture.Format == PixelFormat::Bgr24) {
        for (int i = 0; i < width * 3; ++i) out[i] = in[i];
        return;
    }
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

} // namespace mervanto
