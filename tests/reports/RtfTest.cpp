// User text in RTF (escapes, line breaks, characters past ASCII) and the hexadecimal picture block.
#include "reports/Rtf.h"
#include "ReportsFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
        // Bytes that are not UTF-8 are taken as code page 1252, as older files hold them.
        {"\xe9t\xe9", "\\u233\\'e9t\\u233\\'e9"},
        {"\x80", "\\u8364\\'80"},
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

TEST(PictureBlock, SmallPictureByteForByte) {
    std::ostringstream out;
    WritePictureBlock(out, SmallPicture());
    EXPECT_EQ(out.str(), kSmallPictureBlock);
}

TEST(PictureBlock, WidthCutToFourAndHexLength) {
    Picture p;
    p.Width = 542;
    p.Height = 7;
    p.Pixels.assign(std::size_t(542) * 7 * 3, 0xab);
    std::ostringstream out;
    WritePictureBlock(out, p);
    const std::string block = out.str();
    const std::string head = "{\\pict\\dibitmap0\\picw540\\pich7\\picwgoal11520\\pichgoal11520"
                             "\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes1620\n";
    ASSERT_EQ(block.substr(0, head.size()), head);
    const std::string hex = block.substr(head.size(), block.size() - head.size() - 5);
    EXPECT_EQ(hex.size(), 80u + 7u * 1620u * 2u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Header: width 540 (0x21c), height 7, image size 540 * 7 * 3 = 11340 (0x2c4c).
    EXPECT_EQ(hex.substr(8, 16), "1c02000007000000");
    EXPECT_EQ(hex.substr(40, 8), "4c2c0000");
    EXPECT_EQ(block.substr(block.size() - 5), "}\\par");
}

TEST(PictureBlock, TopDownRgbaGivesTheSameRowsAsBottomUpBgr) {
    // Two rows of four pixels: the top row red, the bottom one blue.
    Picture bgr;
    bgr.Width = 4;
    bgr.Height = 2;
    for (int i = 0; i < 4; ++i) bgr.Pixels.insert(bgr.Pixels.end(), {255, 0, 0}); // bottom, blue
    for (int i = 0; i < 4; ++i) bgr.Pixels.insert(bgr.Pixels.end(), {0, 0, 255}); // top, red
    Picture rgba;
    rgba.Width = 4;
    rgba.Height = 2;
    rgba.Format = PixelFormat::Rgba32;
    rgba.Rows = RowOrder::TopDown;
    for (int i = 0; i < 4; ++i) rgba.Pixels.insert(rgba.Pixels.end(), {255, 0, 0, 255}); // top, red
    for (int i = 0; i < 4; ++i) rgba.Pixels.insert(rgba.Pixels.end(), {0, 0, 255, 255}); // bottom, blue
    std::ostringstream a, b;
    WritePictureBlock(a, bgr);
    WritePictureBlock(b, rgba);
    EXPECT_EQ(a.str(), b.str());
    EXPECT_NE(a.str().find("ff0000ff0000ff0000ff00000000ff0000ff0000ff0000ff}"), std::string::npos);
}

TEST(PictureBlock, NothingForAPictureTheViewCouldNotDraw) {
    Picture narrow = SmallPicture();
    narrow.Width = 3; // cut to 0
    narrow.Pixels.resize(3);
    Picture shortBuffer = SmallPicture();
    shortBuffer.Pixels.resize(14);
    for (const Picture& p : {Picture{}, narrow, shortBuffer}) {
        std::ostringstream out;
        WritePictureBlock(out, p);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(PictureBlock, WritePictureAsksTheSourceForTheStageAndView) {
    FakePictures pictures;
    std::ostringstream out;
    WritePicture(out, pictures, 7, PictureKind::PlanView);
    EXPECT_EQ(out.str(), kSmallPictureBlock);
    ASSERT_EQ(pictures.taken.size(), 1u);
    EXPECT_EQ(pictures.taken[0], std::make_pair(7, PictureKind::PlanView));
}

} // namespace
} // namespace mervanto::test
