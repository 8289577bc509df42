// The video encoder module: the one binary linking FFmpeg's libraries (H.264 through libx264, VP9
// through libvpx), opened by the program on its first video through reports/VideoEncoder.h.
#include "reports/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>

namespace mervanto {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// One encoder and muxer over a std::ostream that can seek (the muxers go back to fill in sizes).
class Encoder final : public VideoEncoder {
public:
    explicit Encoder(std::ostream& out) : out_(out) {}
    // Also cleans up after an Open that stopped halfway, when some members are still null. The
    // stream belongs to the format context and goes with it. The buffer is freed through io_
    // because FFmpeg may have replaced the one allocated in Open.
    ~Encoder() override {
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        sws_freeContext(scale_);
        avcodec_free_context(&codec_);
        if (format_) avformat_free_context(format_);
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Open(const VideoStream& o) override {
        av_log_set_level(AV_LOG_ERROR); // the encoders' statistics are not the user's business
        const bool mp4 = o.Mp4;
        const AVCodec* codec = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
        if (!codec) return Fail(std::string("no ") + (mp4 ? "H.264 (libx264)" : "VP9 (libvpx)") + " encoder");
        if (avformat_alloc_output_context2(&format_, nullptr, mp4 ? "mp4" : "webm", nullptr) < 0 || !format_)
            return Fail("no muxer for the file");
        constexpr int kBuffer = 1 << 16;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
        // The 1 opens it for writing, so there is no read callback. The callbacks get this
        // object's address, which therefore must not change while io_ exists.
        io_ = avio_alloc_context(buffer, kBuffer, 1, this, nullptr, &Encoder::WritePacket, &Encoder::Seek);
        if (!io_) return Fail("out of memory");
        format_->pb = io_;
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        stream_ = avformat_new_stream(format_, nullptr);
        codec_ = avcodec_alloc_context3(codec);
        if (!stream_ || !codec_) return Fail("out of memory");
        codec_->width = o.Width;
        codec_->height = o.Height;
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame, so the counter next_ serves directly as the time stamp: at 30 fps
        // frame 45 stands at 1.5 seconds.
        codec_->time_base = {1, o.Fps};
        codec_->framerate = {o.Fps, 1};
        // At most two seconds between key frames, 60 frames at 30 fps, which keeps seeking in the
        // video quick.
        codec_->gop_size = o.Fps * 2;
        codec_->thread_count = 0; // as many as the machine has
        if (mp4) {
            av_opt_set(codec_->priv_data, "preset", "superfast", 0);
            av_opt_set(codec_->priv_data, "crf", "23", 0);
        } else {
            // Real-time settings: the fly-through is written while the user waits.
            av_opt_set(codec_->priv_data, "deadline", "realtime", 0);
            av_opt_set_int(codec_->priv_data, "cpu-used", 8, 0);
            av_opt_set_int(codec_->priv_data, "row-mt", 1, 0);
            // A tenth of a bit per pixel, but at least 400000 bits a second: 1280 x 720 at 30 fps
            // gives 2764800. The first factor is widened so that the product does not overflow an
            // int.
            codec_->bit_rate = std::max<std::int64_t>(400000, std::int64_t(o.Width) * o.Height * o.Fps / 10);
        }
        // Must be set before avcodec_open2: formats such as MP4 keep the codec's parameters in the
        // file header, not in front of the key frames.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int e = avcodec_open2(codec_, codec, nullptr); e < 0)
            return Fail("the encoder: " + AvError(e));
        if (avcodec_parameters_from_context(stream_->codecpar, codec_) < 0)
            return Fail("the encoder's parameters");
        // Only a request: avformat_write_header may choose another time base, which is why Send
        // rescales every packet.
        stream_->time_base = codec_->time_base;
        stream_->avg_frame_rate = codec_->framerate;
        if (const int e = avformat_write_header(format_, nullptr); e < 0)
            return Fail("the header: " + AvError(e));
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) return Fail("out of memory");
        // av_frame_get_buffer works out the planes from these three fields, so they come first.
        frame_->format = codec_->pix_fmt;
        frame_->width = o.Width;
        frame_->height = o.Height;
        if (av_frame_get_buffer(frame_, 0) < 0) return Fail("out of memory");
        return true;
    }

    // Expects rows of exactly width * 3 bytes in blue, green, red order with no padding, in the
    // size given to Open.
    bool Add(const std::uint8_t* pixels, bool bottomUp) override {
        const int width = codec_->width, height = codec_->height;
        scale_ = sws_getCachedContext(scale_, width, height, AV_PIX_FMT_BGR24, width, height, codec_->pix_fmt,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
        // The encoder may still hold the previous picture's buffer. This call then gives the frame
        // a buffer of its own, so the new picture does not overwrite one still waiting to be
        // encoded.
        if (!scale_ || av_frame_make_writable(frame_) < 0) return Fail("out of memory");
        // Bottom-up rows are read from the last one with a negative stride.
        const int stride = width * 3;
        const std::uint8_t* rows = pixels;
        int step = stride;
        if (bottomUp) {
            // For a picture 4 wide and 3 high the stride is 12: reading starts at byte 24 and
            // steps back to 12 and 0.
            rows += std::size_t(height - 1) * std::size_t(stride);
            step = -stride;
        }
        sws_scale(scale_, &rows, &step, 0, height, frame_->data, frame_->linesize);
        frame_->pts = next_++;
        return Send(frame_);
    }

    bool Finish() override {
        // A null frame tells the encoder that no more come and drains the packets it held back.
        // They have to be written before the trailer closes the file.
        if (!Send(nullptr)) return false;
        if (const int e = av_write_trailer(format_); e < 0) return Fail("the trailer: " + AvError(e));
        avio_flush(io_);
        return !failed_ && out_.good();
    }

    std::string Error() const override { return error_; }

private:
    // Keeps the first reason, since later failures usually follow from it, and returns false so
    // that callers can return the call itself.
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        failed_ = true;
        return false;
    }
    // One frame may yield no packet or several, so packets are taken until the encoder asks for
    // more input (EAGAIN) or, after draining, reports the end.
    bool Send(AVFrame* frame) {
        if (const int e = avcodec_send_frame(codec_, frame); e < 0) return Fail("encoding: " + AvError(e));
        for (;;) {
            const int e = avcodec_receive_packet(codec_, packet_);
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return !failed_;
            if (e < 0) return Fail("encoding: " + AvError(e));
            // From frame ticks to the muxer's: with a time base of 1/1000, frame 45 at 30 fps
            // becomes 1500.
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            // Takes over the packet's data and leaves packet_ blank, ready for the next round.
            if (const int w = av_interleaved_write_frame(format_, packet_); w < 0)
                return Fail("writing: " + AvError(w));
        }
    }
    static int WritePacket(void* opaque, std::uint8_t* data, int size) {
        auto* self = static_cast<Encoder*>(opaque);
        self->out_.write(reinterpret_cast<const char*>(data), size);
        return self->out_.good() ? size : AVERROR(EIO);
    }
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<Encoder*>(opaque);
        std::ostream& out = self->out_;
        // This asks for the stream's size instead of a move; -1 answers that it is not available.
        if (whence & AVSEEK_SIZE) return -1;
        whence &= ~AVSEEK_FORCE;
        const auto dir = whence == SEEK_SET   ? std::ios_base::beg
                         : whence == SEEK_CUR ? std::ios_base::cur
                                              : std::ios_base::end;
        out.seekp(offset, dir);
        if (!out.good()) return -1;
        return std::int64_t(out.tellp());
    }

    std::ostream& out_;
    AVFormatContext* format_ = nullptr;
    AVIOContext* io_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwsContext* scale_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::int64_t next_ = 0;
    bool failed_ = false;
    std::string error_;
};

} // namespace

} // namespace mervanto

extern "C" __attribute__((visibility("default"))) mervanto::VideoEncoder*
MervantoMakeVideoEncoder(int version, std::ostream& out) {
    // Checked before anything is built, as a program with another interface version could not use
    // the object. Null therefore means either a mismatch or no memory.
    if (version != mervanto::kVideoEncoderVersion) return nullptr;
    return new (std::nothrow) mervanto::Encoder(out);
}
