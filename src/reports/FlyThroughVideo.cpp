// The caller's thread draws (the picture source's GL context is current there); an encoder thread
// takes the drawn frames from a short queue, writes the captions, converts to the codec's planes
// and muxes into the stream the safe save gives, which it alone touches.
#include "reports/FlyThroughVideo.h"

#include "persist/AtomicFile.h"
#include "reports/FlyThrough.h"
#include "reports/ShooterViews.h"
#include "reports/VideoEncoder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

namespace mervanto {

namespace {

// One drawn picture with the caption still to be written on it, so that the caption work falls to
// the encoder thread.
struct Frame {
    Picture Image;
    std::string Caption;
};

// Frames from the drawing thread to the encoder, a few at a time so memory stays flat.
class FrameQueue {
public:
    // Blocks the drawing thread while three frames wait, so drawing cannot run far ahead of
    // encoding. A frame pushed after Close is dropped without a word.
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
        // The wait ends with no frames only when the queue is closed. Frames queued before Close
        // are still handed out first, so closing loses none of them.
        if (frames_.empty()) return false;
        frame = std::move(frames_.front());
        frames_.pop_front();
        room_.notify_one();
        return true;
    }
    // Wakes both sides, since either may be asleep: Pop waiting for a frame, or Push waiting for
    // room.
    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_all();
        room_.notify_all();
    }

private:
    // At 1280 x 720 and three bytes a pixel a frame is 2,764,800 bytes, so a full queue holds
    // about 8.3 MB.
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
    // A dot before the last slash belongs to a folder: "day.one/film" has no extension, while
    // "day.one/film.MP4" is Mp4.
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
    if (const std::string& failure = VideoModuleFailure(); !failure.empty()) {
        result.Error = failure;
        return result;
    }
    // Fps of at least 1 also keeps the frame times below, i / Fps, from dividing by zero.
    if (options.Width < 2 || options.Height < 2 || options.Width % 2 || options.Height % 2 ||
        options.Fps < 1) {
        result.Error = "a video's width and height must be even";
        return result;
    }
    // Drawing can leave another stage current, so the user's own is remembered here and put back
    // after the write.
    const int current = ws.Match.CurrentStage;
    const FlyThroughPath route =
        BuildFlyThrough(ws, stage, options.Seconds, double(options.Width) / options.Height);
    const int total = FrameCount(options);
    std::string encodeError;
    bool drawFailed = false;
    // The callback reports failure by setting failbit on the stream. The reason travels separately
    // in encodeError, drawFailed and result.Cancelled, which are read once the save returns.
    const WriteResult written = WriteFileSafely(path, [&](std::ostream& out) {
        std::unique_ptr<VideoEncoder> made = MakeVideoEncoder(out, encodeError);
        if (!made || !made->Open({*kind == VideoFormat::Mp4, options.Width, options.Height, options.Fps})) {
            if (made) encodeError = made->Error();
            out.setstate(std::ios::failbit);
            return;
        }
        VideoEncoder& encoder = *made;
        FrameQueue queue;
        bool encoded = true;
        // The worker writes encoded and encodeError without a lock. That holds because the drawing
        // thread reads them only after the join.
        std::thread worker([&] {
            Frame frame;
            while (queue.Pop(frame)) {
                // After a failure the worker goes on taking frames and discarding them. If it
                // stopped, the queue would fill and Push would wait forever.
                if (!encoded) continue;
                WriteCaption(frame.Image, frame.Caption, true);
                const Picture& image = frame.Image;
                // Add gets a bare pointer with no size, so a picture must match exactly what the
                // encoder was opened with.
                if (image.Width != options.Width || image.Height != options.Height ||
                    image.Format != PixelFormat::Bgr24 || image.Empty()) {
                    encoded = false;
                    encodeError = "a frame of the wrong size";
                    continue;
                }
                encoded = encoder.Add(image.Pixels.data(), image.Rows == RowOrder::BottomUp);
            }
            // Reached only when the queue is closed and drained, so the encoder is finished after
            // its last frame.
            if (encoded) encoded = encoder.Finish();
        });
        // However the drawing ends, the encoder is told and waited for before the stream goes.
        struct Finisher {
            // Declared after the queue and the thread, so it is destroyed before them. If drawing
            // throws, this joins the worker; destroying a joinable std::thread would end the
            // program.
            FrameQueue& Queue;
            std::thread& Worker;
            ~Finisher() {
                Queue.Close();
                if (Worker.joinable()) Worker.join();
            }
        } finisher{queue, worker};
        for (int i = 0; i < total; ++i) {
            // Times come from the frame number, not a running sum, so no error builds up: at 30
            // fps frame 45 is at 1.5 s and the last of 900 at about 29.97 s.
            const PathCamera camera = route.At(double(i) / options.Fps);
            const Clock::time_point start = Clock::now();
            Picture image = DrawFrame(ws, source, stage, options, camera);
            // Counts the drawing alone, not the time Push spends waiting for the encoder.
            result.RenderSeconds += Since(start);
            if (image.Empty()) {
                drawFailed = true;
                break;
            }
            queue.Push({std::move(image), camera.Caption});
            result.Frames = i + 1;
            // Asked after the last frame too, so a false answer at 900 of 900 still throws the
            // video away.
            if (progress && !progress(i + 1, total)) {
                result.Cancelled = true;
                break;
            }
        }
        // Closed and joined here rather than left to Finisher, because the next lines read what
        // the worker wrote.
        queue.Close();
        worker.join();
        if (!encoded && encodeError.empty()) encodeError = encoder.Error();
        // Anything short of the whole video is thrown away with the temporary.
        if (!encoded || drawFailed || result.Cancelled) out.setstate(std::ios::failbit);
    });
    if (ws.Match.CurrentStage != current) {
        ws.Match.CurrentStage = current;
        ws.Ranges.LinesStale = true;
    }
    result.Written = written == WriteOutcome::Written;
    // A cancelled video returns with Error empty, so the caller can tell it from a failure.
    if (result.Written || result.Cancelled) return result;
    // The most specific cause comes first: a failed drawing or encoder also makes the save fail,
    // and the save's own text would hide why.
    if (drawFailed)
        result.Error = "the frames could not be drawn";
    else if (!encodeError.empty())
        result.Error = encodeError;
    else
        result.Error = SaveFailureText(path, written);
    return result;
}

// Takes the same route and frame times as the real video, but captions on the calling thread.
// RenderSeconds is therefore the whole loop, captions included. An empty picture ends the run
// early, and Frames says how many were done.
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
