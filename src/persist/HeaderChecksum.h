// The checksum that guards the header lines of stage and match files, and the line writer that
// collects those lines while it writes them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace mervanto {

// The three constants of the header CRC. Every file ever written depends on them: never change them.
inline constexpr std::uint16_t kChecksumStart = 0x4D56;   // start value of the CRC register
inline constexpr std::uint8_t kChecksumByteMask = 0xFF;   // every bit of every byte counts
inline constexpr std::uint16_t kChecksumMix = 0xA5C3;     // high half = register XOR this
inline constexpr std::uint16_t kCcittPolynomial = 0x1021; // CRC-16 CCITT, most significant bit first

// The bare table-driven CRC-16 CCITT register after the text, for any start value and byte mask.
std::uint16_t Crc16Ccitt(std::string_view text, std::uint16_t start, std::uint8_t mask);

// CRC-16 CCITT of the text's bytes; the low 16 bits are the register, the high 16 bits the register
// XOR kChecksumMix.
std::uint32_t HeaderChecksum(std::string_view text);

// The same checksum taken piece by piece, so a reader need not keep every line it has read.
class HeaderCrc {
public:
    void Append(std::string_view text);
    std::uint32_t Value() const;

private:
    std::uint16_t register_ = kChecksumStart;
};
// The checksum as the files carry it: uppercase hexadecimal without leading zeros.
std::string ChecksumText(std::uint32_t checksum);

// Writes lines and keeps them in headerText, each followed by one LF, so the checksum can be
// taken over what was written so far.
class HeaderWriter {
public:
    HeaderWriter(std::ostream& out, std::string& headerText) : out_(out), headerText_(headerText) {}
    void WriteHeaderLine(std::string_view line);
    const std::string& HeaderText() const { return headerText_; }

private:
    std::ostream& out_;
    std::string& headerText_;
};

} // namespace mervanto
