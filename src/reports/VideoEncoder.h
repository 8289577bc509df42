// The seam to the video encoder. FFmpeg's libraries bring a hundred more with their codecs, so the
// encoder is a module of its own (mervanto-video.so), the one binary linking them, opened with
// dlopen when the first video is written: no start of the program or of the tool pays for them.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace mervanto {

// Raised whenever the class below or the factory's signature changes, so a module of another
// build is refused instead of called.
inline constexpr int kVideoEncoderVersion = 1;

struct VideoStream {
    bool Mp4 = true;           // H.264 in MP4; else VP9 in WebM
    int Width = 0, Height = 0; // even, as the codecs' colour planes need
    int Fps = 30;
};

// One encoder and muxer over a std::ostream that can seek (the muxers go back to fill in sizes).
class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;
    virtual bool Open(const VideoStream& stream) = 0;
    // A frame of the stream's size, rows of 3-byte BGR pixels, tightly packed.
    virtual bool Add(const std::uint8_t* pixels, bool bottomUp) = 0;
    virtual bool Finish() = 0;
    virtual std::string Error() const = 0;
};

// The module's one export, by this name: an encoder writing to out, or null when the caller's
// version is not the module's.
using MakeVideoEncoderFunction = VideoEncoder* (*)(int version, std::ostream& out);
inline constexpr const char* kMakeVideoEncoderSymbol = "MervantoMakeVideoEncoder";
inline constexpr const char* kVideoModuleFile = "mervanto-video.so";

// Empty once the module is loaded (on the first call); else why it cannot be, for the user.
const std::string& VideoModuleFailure();
// The encoder from the module; null with why in `why` when the module
// or its libraries cannot be loaded.
std::unique_ptr<VideoEncoder> MakeVideoEncoder(std::ostream& out, std::string& why);

} // namespace mervanto
