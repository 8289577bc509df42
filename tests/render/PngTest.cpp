// The PNG writer picks the smallest form that keeps every pixel: grey, a palette of up to 256
// colours, or RGB; whichever it picks, the file decodes to the picture's pixels, top row first.
#include "render/Png.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace mervanto {
namespace {

// A picture of the given layout whose pixel (x, y), y from the top, has the colour rgb(x, y).
Picture Painted(int width, int height, PixelFormat format, RowOrder rows,
                const std::function<std::uint32_t(int, int)>& rgb) {
    Picture p;
    p.Width = width;
    p.Height = height;
    p.Format = format;
    p.Rows = rows;
    for (int r = 0; r < height; ++r) {
        const int y = rows == RowOrder::TopDown ? r : height - 1 - r;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = rgb(x, y);
            const auto red = std::uint8_t(c >> 16), green = std::uint8_t(c >> 8), blue = std::uint8_t(c);
            if (format == PixelFormat::Bgr24)
                p.Pixels.insert(p.Pixels.end(), {blue, green, red});
            else
                p.Pixels.insert(p.Pixels.end(), {red, green, blue, 128});
        }
    }
    return p;
}

TEST(Png, SmallestFormThatKeepsEveryPixel) {
    struct Case {
        const char* Name;
        PixelFormat Format;
        RowOrder Rows;
        std::function<std::uint32_t(int, int)> Rgb;
        int ColourType;
        int Width = 97, Height = 33; // rows that do not end on a run's or a word's end
    };
    const auto grey = [](int x, int y) { return std::uint32_t((x * 7 + y * 3) % 256) * 0x010101; };
    // Runs of one colour, the colours coming back out of the order they were first seen in.
    const auto colours = [](int count) {
        return [count](int x, int y) {
            const auto i = std::uint32_t((x / 2 + y * 49) % count);
            return (i % 256) << 16 | (i / 256) << 8 | (i * 7 % 256);
        };
    };
    const Case cases[] = {
        {"greys", PixelFormat::Bgr24, RowOrder::BottomUp, grey, PNG_COLOR_TYPE_GRAY},
        {"one colour", PixelFormat::Bgr24, RowOrder::BottomUp, [](int, int) { return 0x2060a0u; },
         PNG_COLOR_TYPE_PALETTE},
        {"256 colours", PixelFormat::Bgr24, RowOrder::BottomUp, colours(256), PNG_COLOR_TYPE_PALETTE},
        {"257 colours", PixelFormat::Bgr24, RowOrder::BottomUp, colours(257), PNG_COLOR_TYPE_RGB},
        {"some greys and one red", PixelFormat::Bgr24, RowOrder::TopDown,
         [&](int x, int y) { return x == 40 && y == 9 ? 0xff0000u : grey(x, y) & 0xf0f0f0; },
         PNG_COLOR_TYPE_PALETTE},
        {"every grey and one red", PixelFormat::Bgr24, RowOrder::TopDown,
         [&](int x, int y) { return x == 40 && y == 9 ? 0xff0000u : grey(x, y); }, PNG_COLOR_TYPE_RGB},
        {"RGBA, alpha dropped", PixelFormat::Rgba32, RowOrder::TopDown, colours(12), PNG_COLOR_TYPE_PALETTE},
        {"RGBA greys", PixelFormat::Rgba32, RowOrder::BottomUp, grey, PNG_COLOR_TYPE_GRAY},
        {"one pixel", PixelFormat::Bgr24, RowOrder::BottomUp, [](int, int) { return 0x2060a0u; },
         PNG_COLOR_TYPE_PALETTE, 1, 1},
        // Noise deflates to more than one data chunk.
        {"noise", PixelFormat::Bgr24, RowOrder::BottomUp,
         [](int x, int y) {
             return (std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u) * 2246822519u >> 8;
         },
         PNG_COLOR_TYPE_RGB, 800, 500},
        {"narrower than a word", PixelFormat::Bgr24, RowOrder::BottomUp, colours(257), PNG_COLOR_TYPE_PALETTE,
         2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ostringstream out;
        const int kWidth = c.Width, kHeight = c.Height;
        ASSERT_TRUE(WritePng(out, Painted(kWidth, kHeight, c.Format, c.Rows, c.Rgb)));
        const std::string png = out.str();
        ASSERT_GT(png.size(), 26u);
        EXPECT_EQ(int(png[25]), c.ColourType) << "the IHDR's colour type";
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        ASSERT_EQ(pixels.size(), std::size_t{3} * kWidth * kHeight);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = pixels.data() + 3 * (std::size_t(y) * kWidth + x);
                const std::uint32_t decoded = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
                wrong += decoded == c.Rgb(x, y) ? 0 : 1;
            }
        EXPECT_EQ(wrong, 0) << "pixels that did not decode to the picture's colour";
    }
}

} // namespace
} // namespace mervanto
