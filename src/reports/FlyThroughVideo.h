// The fly-through written as a video: H.264 in MP4 or VP9 in WebM by the file's extension, each
// frame drawn through a picture source while the one before is encoded on a second thread, and
// the file written through the safe save, so a failed or cancelled video leaves nothing behind.
#pragma once

#include "app/Workspace.h"
#include "reports/PictureSource.h"

#include <functional>
#include <optional>
#include <string>

namespace mervanto {

enum class VideoFormat { Mp4, WebM };
// By the path's extension, .mp4 or .webm in any case; none for anything else.
std::optional<VideoFormat> VideoFormatOf(const std::string& path);

struct VideoOptions {
    int Width = 1280, Height = 720; // even, as the codecs' colour planes need
    int Fps = 30;
    double Seconds = 30;
};

struct VideoResult {
    bool Written = false;
    bool Cancelled = false;
    std::string Error; // why nothing was written, unless cancelled
    int Frames = 0;
    double RenderSeconds = 0; // spent drawing the frames
};

// Called after each frame is drawn with the frames done and the frames in all; false cancels.
using VideoProgress = std::function<bool(int done, int total)>;

// Writes the stage slot's fly-through to path.
VideoResult WriteFlyThroughVideo(Workspace& ws, PictureSource& source, int stage, const VideoOptions& options,
                                 const std::string& path, const VideoProgress& progress = {});

// Draws the fly-through's frames without encoding them, for timing the drawing alone.
VideoResult DrawFlyThroughFrames(Workspace& ws, PictureSource& source, int stage,
                                 const VideoOptions& options);

} // namespace mervanto
