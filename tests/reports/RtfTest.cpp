// User text in RTF (escapes, line breaks, characters past ASCII), the page and goal-size rules and
// the picture block, its PNG read back through libpng.
#include "reports/Rtf.h"
#include "ReportsFixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mervanto::test {
namespace {

// What a word processor makes of the RTF text pieces we write, back in UTF-8: escaped symbols,
// \line, \tab, \uN with its one fallback unit skipped, surrogate pairs joined; raw line breaks
// are not text in RTF.
std::string ReadRtfText(const std::string& rtf) {
    std::string out;
    char32_t high = 0;
    const auto put = [&](char32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6)), out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3f)),
                out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f)), out += char(0x80 | (c & 0x3f));
        }
    };
    for (std::size_t i = 0; i < rtf.size();) {
        const char ch = rtf[i];
        if (ch == '\n' || ch == '\r') {
            ++i;
        } else if (ch != '\\') {
            out += ch, ++i;
        } else if (std::string("\\{}").find(rtf[i + 1]) != std::string::npos) {
            out += rtf[i + 1], i += 2;
        } else if (rtf.compare(i, 5, "\\line") == 0) {
            out += '\n', i += 5;
        } else if (rtf.compare(i, 5, "\\tab ") == 0) {
            out += '\t', i += 5;
        } else if (rtf.compare(i, 2, "\\u") == 0) {
            std::size_t used = 0;
            const int n = std::stoi(rtf.substr(i + 2), &used);
            i += 2 + used;
            i += rtf.compare(i, 2, "\\'") == 0 ? 4 : 1; // the fallback of \uc1
            const char32_t unit = char32_t(n < 0 ? n + 65536 : n);
            if (unit >= 0xd800 && unit < 0xdc00) {
                high = unit;
            } else if (unit >= 0xdc00 && unit < 0xe000) {
                put(0x10000 + ((high - 0xd800) << 10) + (unit - 0xdc00));
            } else {
                put(unit);
            }
        } else {
            ADD_FAILURE() << "unexpected control word at " << rtf.substr(i);
            return out;
        }
    }
    return out;
}

TEST(RtfText, EscapesSymbolsBreaksAndCharactersPastAscii) {
    const struct {
        std::string text, rtf;
    } cases[] = {
        {"Box Drill 3", "Box Drill 3"},
        {"C:\\stages", "C:\\\\stages"},
        {"{T1} and }{", "\\{T1\\} and \\}\\{"},
        {"caf\xc3\xa9", "caf\\u233\\'e9"},
        {"\xe2\x82\xac"
         "5",
         "\\u8364\\'805"},                           // euro: code page 1252 has it at 0x80
        {"\xc5\x92uvre", "\\u338\\'8cuvre"},         // OE ligature, 0x8c
        {"\xe4\xb8\xad", "\\u20013?"},               // no code page byte
        {"\xf0\x9f\x98\x80", "\\u-10179?\\u-8704?"}, // past U+FFFF: a surrogate pair
        {"one\ntwo", "one\\line\ntwo"},
        {"one\r\ntwo\rthree", "one\\line\ntwo\\line\nthree"},
        {"a\tb", "a\\tab b"},
        {"bell\x07", "bell"},
        // C1 controls (U+0080..U+009F) carry no text either; U+00A0 is the first that does.
        {"a\xc2\x85"
         "b\xc2\x9f\xc2\xa0",
         "ab\\u160\\'a0"},
        // Bytes that are not UTF-8 are taken as code page 1252, as older files hold them.
        {"\xe9t\xe9", "\\u233\\'e9t\\u233\\'e9"},
        {"\x80", "\\u8364\\'80"},
        {"\x85", "\\u8230\\'85"}, // a lone 0x85 is code page 1252's ellipsis, not a control
        {"end\xc3", "end\\u195\\'c3"},
        {"\xed\xa0\x80", "\\u237\\'ed\\u160\\'a0\\u8364\\'80"}, // an encoded surrogate is not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(RtfText(c.text), c.rtf) << c.text;
}

TEST(RtfText, ReadsBackAsTyped) {
    for (const std::string text : {"Stage {3}: \\ backslash",
                                   "Br\xc3\xbc"
                                   "cke \xe2\x80\x93 na\xc3\xafve \xc2\xa3"
                                   "5",
                                   "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x8e\xaf",
                                   "Load.\nEngage T1 to T4.\n\nUnload.", "tab\there", "\xc2\xa0non-breaking"})
        EXPECT_EQ(ReadRtfText(RtfText(text)), text);
}

// The block's parts: the PNG group's head and its hex digits, and the bitmap group if there is one.
struct BlockParts {
    std::string PngHead, PngHex, BitmapHead, BitmapHex;
};

BlockParts SplitBlock(const std::string& block) {
    BlockParts parts;
    const std::string png = "{\\*\\shppict{\\pict\\pngblip";
    EXPECT_EQ(block.substr(0, png.size()), png);
    const std::size_t headEnd = block.find('\n');
    const std::size_t pngEnd = block.find("}}");
    parts.PngHead = block.substr(0, headEnd);
    parts.PngHex = block.substr(headEnd + 1, pngEnd - headEnd - 1);
    std::size_t rest = pngEnd + 2;
    const std::string bitmap = "{\\nonshppict{\\pict\\dibitmap0";
    if (block.compare(rest, bitmap.size(), bitmap) == 0) {
        const std::size_t end = block.find('\n', rest);
        const std::size_t close = block.find("}}", end);
        parts.BitmapHead = block.substr(rest, end - rest);
        parts.BitmapHex = block.substr(end + 1, close - end - 1);
        rest = close + 2;
    }
    EXPECT_EQ(block.substr(rest), "\\par");
    return parts;
}

// Hex digits in lines of at most longest, back into bytes.
std::string FromHexLines(const std::string& hex, std::size_t longest = 128) {
    std::string bytes;
    std::size_t line = 0;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        if (hex[i] == '\n') {
            EXPECT_LE(line, longest);
            line = 0;
            continue;
        }
        EXPECT_NE(std::string("0123456789abcdef").find(hex[i]), std::string::npos) << hex[i];
        if (++line % 2 == 0) bytes += char(std::stoi(hex.substr(i - 1, 2), nullptr, 16));
    }
    return bytes;
}

// Two rows of four pixels, each pixel different, top row first once decoded.
Picture TwoRows(PixelFormat format, RowOrder rows) {
    const std::uint8_t rgb[2][4][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 2, 3}},
                                       {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {4, 5, 6}}};
    Picture p;
    p.Width = 4;
    p.Height = 2;
    p.Format = format;
    p.Rows = rows;
    for (int r = 0; r < 2; ++r)
        for (const auto& px : rgb[rows == RowOrder::TopDown ? r : 1 - r]) {
            if (format == PixelFormat::Bgr24)
                p.Pixels.insert(p.Pixels.end(), {px[2], px[1], px[0]});
            else
                p.Pixels.insert(p.Pixels.end(), {px[0], px[1], px[2], 255});
        }
    return p;
}

TEST(PictureBlock, PngDecodesToThePicturesPixelsTopRowFirst) {
    for (const auto& [format, rows] : {std::pair{PixelFormat::Bgr24, RowOrder::BottomUp},
                                       std::pair{PixelFormat::Rgba32, RowOrder::TopDown}}) {
        const BlockParts parts = SplitBlock(PictureBlock(TwoRows(format, rows), 3000, 3000));
        EXPECT_EQ(parts.PngHead, "{\\*\\shppict{\\pict\\pngblip\\picw4\\pich2\\picwgoal3000\\pichgoal1500");
        EXPECT_EQ(parts.BitmapHead, "") << "no bitmap copy unless asked";
        const std::string png = FromHexLines(parts.PngHex);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        EXPECT_EQ(pixels, (std::vector<std::uint8_t>{255, 0,  0,  0,  255, 0,  0,  0,  255, 1, 2, 3, //
                                                     10,  20, 30, 40, 50,  60, 70, 80, 90,  4, 5, 6}));
    }
}

TEST(PictureBlock, BitmapFallbackFollowsThePngCutToFourWide) {
    // 5 x 1 cut to 4 wide: the printed width shrinks with it, so both copies print at one scale.
    const BlockParts parts = SplitBlock(PictureBlock(SmallPicture(), 1000, 1000, true));
    EXPECT_EQ(parts.PngHead, "{\\*\\shppict{\\pict\\pngblip\\picw5\\pich1\\picwgoal1000\\pichgoal200");
    EXPECT_EQ(parts.BitmapHead, "{\\nonshppict{\\pict\\dibitmap0\\picw4\\pich1\\picwgoal800\\pichgoal200"
                                "\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes12");
    EXPECT_EQ(parts.BitmapHex, "28000000040000000100000001001800000000000c000000"
                               "00000000000000000000000000000000\n"
                               "000102030405060708090a0b\n");

    // Rows bottom first; RGBA top-down gives the same rows as BGR bottom-up.
    const BlockParts bgr =
        SplitBlock(PictureBlock(TwoRows(PixelFormat::Bgr24, RowOrder::BottomUp), 9, 9, true));
    const BlockParts rgba =
        SplitBlock(PictureBlock(TwoRows(PixelFormat::Rgba32, RowOrder::TopDown), 9, 9, true));
    EXPECT_EQ(bgr.BitmapHex, rgba.BitmapHex);
    EXPECT_EQ(FromHexLines(bgr.BitmapHex.substr(81), 24),
              std::string("\x1e\x14\x0a\x3c\x32\x28\x5a\x50\x46\x06\x05\x04"  // bottom row, BGR
                          "\x00\x00\xff\x00\xff\x00\xff\x00\x00\x03\x02\x01", // top row
                          24));
    // Narrower than 4, the bitmap is cut to nothing and only the PNG is left.
    Picture narrow = SmallPicture();
    narrow.Width = 3;
    narrow.Pixels.resize(9);
    EXPECT_EQ(SplitBlock(PictureBlock(narrow, 9, 9, true)).BitmapHead, "");
}

TEST(PictureBlock, WideBitmapRowsAndHeader) {
    Picture p;
    p.Width = 542;
    p.Height = 7;
    p.Pixels.assign(std::size_t(542) * 7 * 3, 0xab);
    const BlockParts parts = SplitBlock(PictureBlock(p, 5420, 700, true));
    EXPECT_EQ(parts.BitmapHead, "{\\nonshppict{\\pict\\dibitmap0\\picw540\\pich7\\picwgoal5400\\pichgoal70"
                                "\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes1620");
    const std::string bytes = FromHexLines(parts.BitmapHex.substr(81), 3240);
    EXPECT_EQ(bytes.size(), 7u * 1620u);
    EXPECT_EQ(bytes.find_first_not_of('\xab'), std::string::npos);
    // Header: width 540 (0x21c), height 7, image size 540 * 7 * 3 = 11340 (0x2c4c).
    EXPECT_EQ(parts.BitmapHex.substr(8, 16), "1c02000007000000");
    EXPECT_EQ(parts.BitmapHex.substr(40, 8), "4c2c0000");
}

TEST(PictureBlock, NothingForAPictureTheViewCouldNotDraw) {
    Picture shortBuffer = SmallPicture();
    shortBuffer.Pixels.resize(14);
    for (const Picture& p : {Picture{}, shortBuffer})
        for (const bool fallback : {false, true}) EXPECT_EQ(PictureBlock(p, 1000, 1000, fallback), "");
}

TEST(PictureGoal, OwnProportionsInsideTheBox) {
    const struct {
        int w, h, boxW, boxH;
        PictureGoal goal;
    } cases[] = {
        {540, 361, 9638, 13000, {9638, 6443}},  // landscape on a portrait page: the width decides
        {228, 577, 9638, 13000, {5136, 13000}}, // a long plan: the height decides
        {1000, 1000, 9638, 9638, {9638, 9638}}, // exactly the box
        {2, 1, 3, 1000, {3, 1}},                // rounding down keeps it inside
        {5000, 1, 1000, 1000, {1000, 1}},       // never shrunk to nothing
        {0, 10, 1000, 1000, {0, 0}},
        {10, 10, 0, 1000, {0, 0}},
    };
    for (const auto& c : cases) {
        const PictureGoal g = FitGoal(c.w, c.h, c.boxW, c.boxH);
        EXPECT_EQ(g.Width, c.goal.Width) << c.w << "x" << c.h;
        EXPECT_EQ(g.Height, c.goal.Height) << c.w << "x" << c.h;
        EXPECT_LE(g.Width, c.boxW);
        EXPECT_LE(g.Height, c.boxH);
    }
}

TEST(PaperPage, SizesMarginsAndThePicturesAskedFor) {
    const struct {
        PaperKind paper;
        RtfPage page;
        const char* setup;
    } cases[] = {
        {PaperKind::A4,
         {11906, 16838, 1134},
         "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134"},
        {PaperKind::A3,
         {16838, 23811, 1134},
         "\\paperw16838\\paperh23811\\margl1134\\margr1134\\margt1134\\margb1134"},
        {PaperKind::Letter,
         {12240, 15840, 1134},
         "\\paperw12240\\paperh15840\\margl1134\\margr1134\\margt1134\\margb1134"},
    };
    for (const auto& c : cases) {
        const RtfPage page = PageOf(c.paper);
        EXPECT_EQ(page.Width, c.page.Width) << PaperName(c.paper);
        EXPECT_EQ(page.Height, c.page.Height) << PaperName(c.paper);
        EXPECT_EQ(page.Margin, c.page.Margin) << PaperName(c.paper);
        EXPECT_EQ(PageSetup(page), c.setup);
        // A picture that fills the request in either direction prints at no less than 150 dpi.
        for (const PictureCamera camera : {PictureCamera::Overview, PictureCamera::Saved}) {
            const PictureRequest r = RequestFor(page.TextWidth(), page.TextHeight(), camera);
            EXPECT_EQ(r.Camera, camera);
            for (const auto& [w, h] :
                 {std::pair{r.MaxWidth, r.MaxWidth / 3}, std::pair{r.MaxHeight / 4, r.MaxHeight}}) {
                const PictureGoal g = FitGoal(w, h, page.TextWidth(), page.TextHeight());
                EXPECT_GE(double(w) / g.Width * kTwipsPerInch, 150.0) << PaperName(c.paper);
                EXPECT_GE(double(h) / g.Height * kTwipsPerInch, 150.0) << PaperName(c.paper);
            }
        }
    }
    // 9638 twips at 150 dpi: 1003.96 pixels, rounded up.
    const PictureRequest a4 = RequestFor(9638, 13000, PictureCamera::Overview);
    EXPECT_EQ(a4.MaxWidth, 1004);
    EXPECT_EQ(a4.MaxHeight, 1355);
}

} // namespace
} // namespace mervanto::test
