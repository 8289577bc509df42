// The header CRC: the CCITT register against published check values, the program's fixed
// constants pinned, the 32-bit form and its text, and the running form the readers use.
#include "persist/HeaderChecksum.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace mervanto {
namespace {

TEST(HeaderChecksumTest, RegisterMatchesPublishedCcittCheckValues) {
    // CRC-16/XMODEM and CRC-16/CCITT-FALSE of "123456789": same polynomial, other start values.
    EXPECT_EQ(Crc16Ccitt("123456789", 0x0000, 0xFF), 0x31C3);
    EXPECT_EQ(Crc16Ccitt("123456789", 0xFFFF, 0xFF), 0x29B1);
    EXPECT_EQ(Crc16Ccitt("", 0x1234, 0xFF), 0x1234);
    // The mask is applied to every byte before it enters the register.
    EXPECT_EQ(Crc16Ccitt("\xB1", 0, 0x7F), Crc16Ccitt("1", 0, 0xFF));
}

TEST(HeaderChecksumTest, ConstantsArePinnedBecauseWrittenFilesDependOnThem) {
    EXPECT_EQ(kCcittPolynomial, 0x1021);
    EXPECT_EQ(kChecksumStart, 0x4D56);
    EXPECT_EQ(kChecksumByteMask, 0xFF);
    EXPECT_EQ(kChecksumMix, 0xA5C3);
    const std::string header = "Mervanto Stage file written with version 1.5.3.2391\n"
                               "File is read-write\nAuthor: Ann Author\nClub: Bay Club\n"
                               "File written 22/12/26 10:00:00\n";
    EXPECT_EQ(ChecksumText(HeaderChecksum(header)), "E558409B");
}

TEST(HeaderChecksumTest, HighHalfIsTheRegisterMixed) {
    for (const char* text : {"", "a", "File is read-only\n", "\xFF\x00\x80"}) {
        const std::uint32_t c = HeaderChecksum(text);
        EXPECT_EQ(c & 0xFFFF, Crc16Ccitt(text, kChecksumStart, kChecksumByteMask)) << text;
        EXPECT_EQ(c >> 16, (c & 0xFFFF) ^ kChecksumMix) << text;
    }
}

TEST(HeaderChecksumTest, TextIsUppercaseHexWithoutLeadingZeros) {
    const struct {
        std::uint32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {1, "1"}, {0xA5C3, "A5C3"}, {0x00ABCDEF, "ABCDEF"}, {0xDEADBEEF, "DEADBEEF"}};
    for (const auto& c : cases) EXPECT_EQ(ChecksumText(c.value), c.text);
}

TEST(HeaderChecksumTest, RunningCrcEqualsTheWholeText) {
    const std::string text = "Mervanto\nFile is read-only\nAuthor: x\n";
    HeaderCrc crc;
    for (char c : text) crc.Append(std::string_view(&c, 1));
    EXPECT_EQ(crc.Value(), HeaderChecksum(text));
    EXPECT_EQ(HeaderCrc().Value(), HeaderChecksum(""));
}

TEST(HeaderChecksumTest, WriterKeepsEveryLineWithOneLineFeed) {
    std::ostringstream out;
    std::string collected;
    HeaderWriter w(out, collected);
    w.WriteHeaderLine("one");
    w.WriteHeaderLine("");
    w.WriteHeaderLine("three");
    EXPECT_EQ(out.str(), "one\n\nthree\n");
    EXPECT_EQ(w.HeaderText(), "one\n\nthree\n");
}

} // namespace
} // namespace mervanto
