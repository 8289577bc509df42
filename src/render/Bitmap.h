// Pixels read back from a view or an offscreen context, and their device-independent bitmap form
// (40-byte header, bottom-up BGR rows) shared by the RTF picture block and the clipboard copy.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace mervanto {

enum class PixelFormat { Bgr24, Rgba32 };
// GL reads rows bottom-up; window grabs come top-down.
enum class RowOrder { BottomUp, TopDown };

struct Picture {
    int Width = 0;
    int Height = 0;
    PixelFormat Format = PixelFormat::Bgr24;
    RowOrder Rows = RowOrder::BottomUp;
    std::vector<std::uint8_t> Pixels; // Height rows of Width pixels, tightly packed

    int BytesPerPixel() const { return Format == PixelFormat::Bgr24 ? 3 : 4; }
    // No pixels to show, or fewer bytes than the size promises.
    bool Empty() const;
};

inline constexpr int kBitmapHeaderBytes = 40;

// The width a 24-bit bitmap is cut to: a multiple of 4 pixels, so its rows need no padding.
constexpr int DibWidth(int width) {
    return width > 0 ? width - width % 4 : 0;
}

// The 40-byte bitmap header of a width x height, 24-bit, uncompressed bitmap, little-endian.
std::array<std::uint8_t, kBitmapHeaderBytes> BitmapInfoHeader(int width, int height);

// Bitmap row `row` (0 = the bottom one) of the picture's leftmost `width` pixels as blue, green,
// red bytes into out (width * 3 bytes). width must not exceed the picture's.
void DibRow(const Picture& picture, int row, int width, std::uint8_t* out);

} // namespace mervanto
