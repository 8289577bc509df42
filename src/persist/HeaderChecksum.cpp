// CRC-16 CCITT over the header text, table driven, with the program's own start value, byte mask
// and mixing constant.
#include "persist/HeaderChecksum.h"

#include <array>
#include <cstdio>
#include <ostream>

namespace mervanto {

namespace {

// Each entry is the effect of eight shifts on one high byte, so Crc16Ccitt needs one lookup per
// byte. Entry 1 starts as 0x0100, reaches 0x8000 after seven shifts, and the eighth leaves 0x1021.
constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i << 8;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x8000) ? (r << 1) ^ kCcittPolynomial : r << 1;
        table[i] = static_cast<std::uint16_t>(r & 0xFFFF);
    }
    return table;
}

constexpr auto kTable = MakeTable();

} // namespace

std::uint16_t Crc16Ccitt(std::string_view text, std::uint16_t start, std::uint8_t mask) {
    unsigned r = start;
    for (const char c : text) {
        const unsigned b = static_cast<unsigned char>(c) & mask;
        const unsigned i = ((r >> 8) ^ b) & 0xFF;
        r = ((r << 8) ^ kTable[i]) & 0xFFFF;
    }
    return static_cast<std::uint16_t>(r);
}

// The register carries over as the next start value, so pieces give the same result as the joined
// text. Line feeds count only if passed in.
void HeaderCrc::Append(std::string_view text) {
    register_ = Crc16Ccitt(text, register_, kChecksumByteMask);
}

// Leaves the register alone, so appending may continue. With no text, 0x4D56 gives 0xE8954D56.
std::uint32_t HeaderCrc::Value() const {
    const std::uint32_t r = register_;
    return ((r ^ kChecksumMix) << 16) | r;
}

std::uint32_t HeaderChecksum(std::string_view text) {
    HeaderCrc crc;
    crc.Append(text);
    return crc.Value();
}

std::string ChecksumText(std::uint32_t checksum) {
    // Eight digits at most, plus the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(checksum));
    return buf;
}

void HeaderWriter::WriteHeaderLine(std::string_view line) {
    headerText_.append(line);
    headerText_ += '\n';
    out_ << line << '\n';
}

} // namespace mervanto
