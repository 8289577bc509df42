// The caller's thread draws (the picture source's GL context is current there); an encoder thread
// takes the drawn frames from a short queue, writes the captions, converts to the codec's planes
// and muxes into the stream the safe save gives, which it alone touches.
#include "reports/FlyThroughVideo.h"

#include "persist/AtomicFile.h"
#include "reports/FlyThrough.h"
#include "reports/ShooterViews.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

namespace mervanto {

namespace {

// FFmpeg's libraries bring a hundred more with their codecs, and loading them costs every start
// of the program tens of milliseconds: they are opened when the first video is written. The
// pointers below take the functions' own names, so the code calls them as it would the library.
#define MERVANTO_AV_FUNCTIONS(X)                                                                             \
    X(avutil, av_frame_alloc)                                                                                \
    X(avutil, av_frame_free)                                                                                 \
    X(avutil, av_frame_get_buffer)                                                                           \
    X(avutil, av_frame_make_writable)                                                                        \
    X(avutil, av_freep)                                                                                      \
    X(avutil, av_log_set_level)                                                                              \
    X(avutil, av_malloc)                                                                                     \
    X(avutil, av_opt_set)                                                                                    \
    X(avutil, av_opt_set_int)                                                                                \
    X(avutil, av_strerror)                                                                                   \
    X(avcodec, av_packet_alloc)                                                                              \
    X(avcodec, av_packet_free)                                                                               \
    X(avcodec, av_packet_rescale_ts)                                                                         \
    X(avcodec, avcodec_alloc_context3)                                                                       \
    X(avcodec, avcodec_find_encoder_by_name)                                                                 \
    X(avcodec, avcodec_free_context)                                                                         \
    X(avcodec, avcodec_open2)                                                                                \
    X(avcodec, avcodec_parameters_from_context)                                                              \
    X(avcodec, avcodec_receive_packet)                                                                       \
    X(avcodec, avcodec_send_frame)                                                                           \
    X(avformat, av_interleaved_write_frame)                                                                  \
    X(avformat, av_write_trailer)                                                                            \
    X(avformat, avformat_alloc_output_context2)                                                              \
    X(avformat, avformat_free_context)                                                                       \
    X(avformat, avformat_new_stream)                                                                         \
    X(avformat, avformat_write_header)                                                                       \
    X(avformat, avio_alloc_context)                                                                          \
    X(avformat, avio_context_free)                                                                           \
    X(avformat, avio_flush)                                                                                  \
    X(swscale, sws_scale)                                                                                    \
    X(swscale, sws_getCachedContext)                                                                         \
    X(swscale, sws_freeContext)
#define MERVANTO_AV_POINTER(library, name) decltype(&::name) name = nullptr;
MERVANTO_AV_FUNCTIONS(MERVANTO_AV_POINTER)
#undef MERVANTO_AV_POINTER

// Empty when every function was found; else what is missing. Once per process.
const std::string& LoadAv() {
    static const std::string failure = [] {
        const std::map<std::string, const char*> sonames = {{"avutil", MERVANTO_AVUTIL_SONAME},
                                                            {"avcodec", MERVANTO_AVCODEC_SONAME},
                                                            {"avformat", MERVANTO_AVFORMAT_SONAME},
                                                            {"swscale", MERVANTO_SWSCALE_SONAME}};
        std::map<std::string, void*> handles;
        for (const auto& [library, soname] : sonames) {
            void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
            if (!handle) return std::string("cannot load ") + soname + " for the video encoder";
            handles[library] = handle; // kept open for the process's life
        }
        std::string missing;
#define MERVANTO_AV_BIND(library, name)                                                                      \
    name = reinterpret_cast<decltype(name)>(::dlsym(handles[#library], #name));                              \
    if (!name && missing.empty()) missing = std::string("the video encoder's library has no ") + #name;
        MERVANTO_AV_FUNCTIONS(MERVANTO_AV_BIND)
#undef MERVANTO_AV_BIND
        return missing;
    }();
    return failure;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// One encoder and muxer over a std::ostream that can seek (the muxers go back to fill in sizes).
class Encoder {
public:
    explicit Encoder(std::ostream& out) : out_(out) {}
    ~Encoder() {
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

    bool Open(VideoFormat kind, const VideoOptions& o) {
        av_log_set_level(AV_LOG_ERROR); // the encoders' statistics are not the user's business
        const bool mp4 = kind == VideoFormat::Mp4;
        const AVCodec* codec = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
        if (!codec) return Fail(std::string("no ") + (mp4 ? "H.264 (libx264)" : "VP9 (libvpx)") + " encoder");
        if (avformat_alloc_output_context2(&format_, nullptr, mp4 ? "mp4" : "webm", nullptr) < 0 || !format_)
            return Fail("no muxer for the file");
        constexpr int kBuffer = 1 << 16;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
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
        codec_->time_base = {1, o.Fps};
        codec_->framerate = {o.Fps, 1};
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
            codec_->bit_rate = std::max<std::int64_t>(400000, std::int64_t(o.Width) * o.Height * o.Fps / 10);
        }
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int e = avcodec_open2(codec_, codec, nullptr); e < 0)
            return Fail("the encoder: " + AvError(e));
        if (avcodec_parameters_from_context(stream_->codecpar, codec_) < 0)
            return Fail("the encoder's parameters");
        stream_->time_base = codec_->time_base;
        stream_->avg_frame_rate = codec_->framerate;
        if (const int e = avformat_write_header(format_, nullptr); e < 0)
            return Fail("the header: " + AvError(e));
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) return Fail("out of memory");
        frame_->format = codec_->pix_fmt;
        frame_->width = o.Width;
        frame_->height = o.Height;
        if (av_frame_get_buffer(frame_, 0) < 0) return Fail("out of memory");
        return true;
    }

    bool Add(const Picture& picture) {
        if (picture.Width != codec_->width || picture.Height != codec_->height ||
            picture.Format != PixelFormat::Bgr24)
            return Fail("a frame of the wrong size");
        scale_ =
            sws_getCachedContext(scale_, picture.Width, picture.Height, AV_PIX_FMT_BGR24, codec_->width,
                                 codec_->height, codec_->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scale_ || av_frame_make_writable(frame_) < 0) return Fail("out of memory");
        // Bottom-up rows are read from the last one with a negative stride.
        const int stride = picture.Width * 3;
        const std::uint8_t* rows = picture.Pixels.data();
        int step = stride;
        if (picture.Rows == RowOrder::BottomUp) {
            rows += std::size_t(picture.Height - 1) * std::size_t(stride);
            step = -stride;
        }
        sws_scale(scale_, &rows, &step, 0, picture.Height, frame_->data, frame_->linesize);
        frame_->pts = next_++;
        return Send(frame_);
    }

    bool Finish() {
        if (!Send(nullptr)) return false;
        if (const int e = av_write_trailer(format_); e < 0) return Fail("the trailer: " + AvError(e));
        avio_flush(io_);
        return !failed_ && out_.good();
    }

    const std::string& Error() const { return error_; }

private:
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        failed_ = true;
        return false;
    }
    bool Send(AVFrame* frame) {
        if (const int e = avcodec_send_frame(codec_, frame); e < 0) return Fail("encoding: " + AvError(e));
        for (;;) {
            const int e = avcodec_receive_packet(codec_, packet_);
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return !failed_;
            if (e < 0) return Fail("encoding: " + AvError(e));
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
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

struct Frame {
    Picture Image;
    std::string Caption;
};

// Frames from the drawing thread to the encoder, a few at a time so memory stays flat.
class FrameQueue {
public:
    void Push(Frame frame) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return frames_.size() < kDepth || closed_; });
        if (closed_) return;
        frames_.push_back(std::move(frame));
        ready_.notify_one();
    }
    // False once closed and drained.
    bool Pop(Frame& frame) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !frames_.empty() || closed_; });
        if (frames_.empty()) return false;
        frame = std::move(frames_.front());
        frames_.pop_front();
        room_.notify_one();
        return true;
    }
    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_all();
        room_.notify_all();
    }

private:
    static constexpr std::size_t kDepth = 3;
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<Frame> frames_;
    bool closed_ = false;
};

int FrameCount(const VideoOptions& o) {
    return std::max(1, int(std::lround(o.Seconds * o.Fps)));
}

// The frame's picture at the path's camera; its caption is written later.
Picture DrawFrame(Workspace& ws, PictureSource& source, int stage, const VideoOptions& o,
                  const PathCamera& camera) {
    PictureRequest request{o.Width, o.Height, PictureCamera::Given};
    request.View = CameraView(ws.Match.Stages[stage].View, camera);
    request.FovY = camera.FovY;
    request.Screen = true;
    return source.Take(stage, PictureKind::RealView, request);
}

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

std::optional<VideoFormat> VideoFormatOf(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "mp4") return VideoFormat::Mp4;
    if (ext == "webm") return VideoFormat::WebM;
    return std::nullopt;
}

VideoResult WriteFlyThroughVideo(Workspace& ws, PictureSource& source, int stage, const VideoOptions& options,
                                 const std::string& path, const VideoProgress& progress) {
    VideoResult result;
    const std::optional<VideoFormat> kind = VideoFormatOf(path);
    if (!kind) {
        result.Error = "a video is written as .mp4 or .webm";
        return result;
    }
    if (const std::string& failure = LoadAv(); !failure.empty()) {
        result.Error = failure;
        return result;
    }
    if (options.Width < 2 || options.Height < 2 || options.Width % 2 || options.Height % 2 ||
        options.Fps < 1) {
        result.Error = "a video's width and height must be even";
        return result;
    }
    const int current = ws.Match.CurrentStage;
    const FlyThroughPath route =
        BuildFlyThrough(ws, stage, options.Seconds, double(options.Width) / options.Height);
    const int total = FrameCount(options);
    std::string encodeError;
    bool drawFailed = false;
    const WriteResult written = WriteFileSafely(path, [&](std::ostream& out) {
        Encoder encoder(out);
        if (!encoder.Open(*kind, options)) {
            encodeError = encoder.Error();
            out.setstate(std::ios::failbit);
            return;
        }
        FrameQueue queue;
        bool encoded = true;
        std::thread worker([&] {
            Frame frame;
            while (queue.Pop(frame)) {
                if (!encoded) continue;
                WriteCaption(frame.Image, frame.Caption, true);
                encoded = encoder.Add(frame.Image);
            }
            if (encoded) encoded = encoder.Finish();
        });
        // However the drawing ends, the encoder is told and waited for before the stream goes.
        struct Finisher {
            FrameQueue& Queue;
            std::thread& Worker;
            ~Finisher() {
                Queue.Close();
                if (Worker.joinable()) Worker.join();
            }
        } finisher{queue, worker};
        for (int i = 0; i < total; ++i) {
            const PathCamera camera = route.At(double(i) / options.Fps);
            const Clock::time_point start = Clock::now();
            Picture image = DrawFrame(ws, source, stage, options, camera);
            result.RenderSeconds += Since(start);
            if (image.Empty()) {
                drawFailed = true;
                break;
            }
            queue.Push({std::move(image), camera.Caption});
            result.Frames = i + 1;
            if (progress && !progress(i + 1, total)) {
                result.Cancelled = true;
                break;
            }
        }
        queue.Close();
        worker.join();
        if (!encoded) encodeError = encoder.Error();
        // Anything short of the whole video is thrown away with the temporary.
        if (!encoded || drawFailed || result.Cancelled) out.setstate(std::ios::failbit);
    });
    if (ws.Match.CurrentStage != current) {
        ws.Match.CurrentStage = current;
        ws.Ranges.LinesStale = true;
    }
    result.Written = written == WriteOutcome::Written;
    if (result.Written || result.Cancelled) return result;
    if (drawFailed)
        result.Error = "the frames could not be drawn";
    else if (!encodeError.empty())
        result.Error = encodeError;
    else
        result.Error = SaveFailureText(path, written);
    return result;
}

VideoResult DrawFlyThroughFrames(Workspace& ws, PictureSource& source, int stage,
                                 const VideoOptions& options) {
    VideoResult result;
    const int current = ws.Match.CurrentStage;
    const FlyThroughPath route =
        BuildFlyThrough(ws, stage, options.Seconds, double(options.Width) / options.Height);
    const int total = FrameCount(options);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < total; ++i) {
        Picture image = DrawFrame(ws, source, stage, options, route.At(double(i) / options.Fps));
        if (image.Empty()) break;
        WriteCaption(image, route.At(double(i) / options.Fps).Caption, true);
        result.Frames = i + 1;
    }
    result.RenderSeconds = Since(start);
    if (ws.Match.CurrentStage != current) {
        ws.Match.CurrentStage = current;
        ws.Ranges.LinesStale = true;
    }
    return result;
}

} // namespace mervanto
