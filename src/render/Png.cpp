// The PNG encoding: the picture's rows in the smallest form that keeps every pixel (grey when all
// are grey, a palette when there are at most 256 colours, else RGB), unfiltered, deflated whole
// with libdeflate (within a few per cent of zlib's default size in a third of its time), then
// written as the file's chunks. Drawings are mostly flat colour: most take one byte a pixel.
#include "render/Png.h"

#include <libdeflate.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace mervanto {

namespace {

// On booklet pictures a few per cent larger than libdeflate's default level 6 in four-fifths of its
// time, which is what two cores notice; higher levels take much longer for less.
constexpr int kDeflateLevel = 4;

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
            std::uint8_t* rgb = colours_.data() + 3 * std::size_t(count_);
            rgb[0] = std::uint8_t(c >> 16), rgb[1] = std::uint8_t(c >> 8), rgb[2] = std::uint8_t(c);
            return count_++;
        }
    }
    int Count() const { return count_; }
    // The PLTE chunk's data: red, green, blue of each colour in index order.
    const std::uint8_t* Colours() const { return colours_.data(); }

private:
    static constexpr std::uint32_t kSlots = 512;
    std::array<std::uint32_t, kSlots> keys_{}; // colour + 1; 0 is free
    std::array<std::uint8_t, kSlots> indices_{};
    std::array<std::uint8_t, std::size_t{3} * kMax> colours_{};
    int count_ = 0;
};

enum class Form { Grey, Indexed, Rgb };

// Calls f(first, count) for each run of pixels with the same bytes among the count pixels at p, in
// order until f returns false; eight bytes at a time, as most of a drawing is runs of one colour.
template <class F> void ForEachRun(const std::uint8_t* p, std::size_t count, int bpp, F&& f) {
    const std::size_t end = count * std::size_t(bpp);
    std::size_t first = 0;
    for (std::size_t at = std::size_t(bpp); first < count;) {
        // The next byte unlike the one a pixel before it starts the next run.
        while (at + 8 <= end) {
            std::uint64_t here = 0, before = 0;
            std::memcpy(&here, p + at, 8);
            std::memcpy(&before, p + at - std::size_t(bpp), 8);
            if (here != before) break;
            at += 8;
        }
        while (at < end && p[at] == p[at - std::size_t(bpp)]) ++at;
        const std::size_t next = std::min(count, at / std::size_t(bpp));
        if (!f(first, next - first)) return;
        first = next;
        at = (next + 1) * std::size_t(bpp);
    }
}

// The smallest form that keeps every pixel; the palette holds the colours when Indexed.
Form FormOf(const Picture& picture, Palette& palette) {
    const bool bgr = picture.Format == PixelFormat::Bgr24;
    const int bpp = picture.BytesPerPixel();
    const std::uint8_t* p = picture.Pixels.data();
    bool grey = true, fits = true;
    ForEachRun(p, std::size_t(picture.Width) * picture.Height, bpp, [&](std::size_t first, std::size_t) {
        const std::uint32_t c = ColourAt(p + first * std::size_t(bpp), bgr);
        grey = grey && IsGrey(c);
        fits = fits && palette.IndexOf(c) >= 0;
        return grey || fits;
    });
    return grey ? Form::Grey : fits ? Form::Indexed : Form::Rgb;
}

// The picture's row y counted from the top, in the form's bytes.
void FormRow(const Picture& picture, Form form, Palette& palette, int y, std::uint8_t* out) {
    const int source = picture.Rows == RowOrder::TopDown ? y : picture.Height - 1 - y;
    const int bpp = picture.BytesPerPixel();
    const bool bgr = picture.Format == PixelFormat::Bgr24;
    const std::uint8_t* p = picture.Pixels.data() + std::size_t(source) * picture.Width * bpp;
    switch (form) {
    case Form::Grey:
        for (int x = 0; x < picture.Width; ++x, p += bpp) *out++ = p[1];
        break;
    case Form::Indexed:
        ForEachRun(p, std::size_t(picture.Width), bpp, [&](std::size_t first, std::size_t count) {
            const int index = palette.IndexOf(ColourAt(p + first * std::size_t(bpp), bgr));
            std::memset(out + first, index, count);
            return true;
        });
        break;
    case Form::Rgb:
        for (int x = 0; x < picture.Width; ++x, p += bpp) {
            *out++ = bgr ? p[2] : p[0];
            *out++ = p[1];
            *out++ = bgr ? p[0] : p[2];
        }
        break;
    }
}

// A buffer of a whole picture's size straight from the system and back to it at the end: freed on
// the encoding threads, heap blocks this large would stay in those threads' heaps.
class PageBuffer {
public:
    // filled: the whole buffer will be written, so its pages are mapped at once, not one fault each.
    PageBuffer(std::size_t size, bool filled) : size_(std::max<std::size_t>(size, 1)) {
        void* at = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | (filled ? MAP_POPULATE : 0), -1, 0);
        data_ = at == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(at);
    }
    ~PageBuffer() {
        if (data_) munmap(data_, size_);
    }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    std::size_t size_;
    std::uint8_t* data_;
};

void PutU32(std::uint8_t* at, std::uint32_t v) {
    at[0] = std::uint8_t(v >> 24), at[1] = std::uint8_t(v >> 16), at[2] = std::uint8_t(v >> 8);
    at[3] = std::uint8_t(v);
}

// A chunk: its length, type, data and the CRC of type and data.
void WriteChunk(std::ostream& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 8> head{};
    PutU32(head.data(), std::uint32_t(size));
    std::memcpy(head.data() + 4, type, 4);
    out.write(reinterpret_cast<const char*>(head.data()), 8);
    std::uint32_t crc = libdeflate_crc32(0, type, 4);
    if (size > 0) {
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        crc = libdeflate_crc32(crc, data, size);
    }
    std::array<std::uint8_t, 4> tail{};
    PutU32(tail.data(), crc);
    out.write(reinterpret_cast<const char*>(tail.data()), 4);
}

// The data go out in chunks of at most 1 MiB, as encoders commonly write them.
constexpr std::size_t kDataChunkBytes = std::size_t{1} << 20;

} // namespace

bool WritePng(std::ostream& out, const Picture& picture) {
    if (picture.Empty()) return false;
    Palette palette;
    const Form form = FormOf(picture, palette);
    const std::size_t rowBytes = std::size_t(picture.Width) * (form == Form::Rgb ? 3 : 1) + 1;
    // Every row unfiltered (its filter byte 0), deflated as one zlib stream; the output's pages are
    // touched only as far as the stream reaches.
    const std::size_t rawBytes = rowBytes * std::size_t(picture.Height);
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(kDeflateLevel), &libdeflate_free_compressor);
    if (!compressor) return false;
    const PageBuffer deflated(libdeflate_zlib_compress_bound(compressor.get(), rawBytes), false);
    std::size_t size = 0;
    {
        const PageBuffer raw(rawBytes, true);
        if (!raw.Data() || !deflated.Data()) return false;
        for (int y = 0; y < picture.Height; ++y) {
            std::uint8_t* row = raw.Data() + rowBytes * std::size_t(y);
            row[0] = 0;
            FormRow(picture, form, palette, y, row + 1);
        }
        size = libdeflate_zlib_compress(compressor.get(), raw.Data(), rawBytes, deflated.Data(),
                                        deflated.Size());
    }
    if (size == 0) return false;

    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    out.write(kSignature, 8);
    std::array<std::uint8_t, 13> header{};
    PutU32(header.data(), std::uint32_t(picture.Width));
    PutU32(header.data() + 4, std::uint32_t(picture.Height));
    header[8] = 8; // bits a sample; compression, filter and interlace methods stay 0
    header[9] = form == Form::Grey ? 0 : form == Form::Indexed ? 3 : 2;
    WriteChunk(out, "IHDR", header.data(), header.size());
    if (form == Form::Indexed) WriteChunk(out, "PLTE", palette.Colours(), std::size_t(palette.Count()) * 3);
    for (std::size_t at = 0; at < size; at += kDataChunkBytes)
        WriteChunk(out, "IDAT", deflated.Data() + at, std::min(kDataChunkBytes, size - at));
    WriteChunk(out, "IEND", nullptr, 0);
    return bool(out);
}

} // namespace mervanto
