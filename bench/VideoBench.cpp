// The fly-through's cost: a 30-second 1280 x 720 MP4 of the densest sample stage against the time
// its frames take to draw alone. Prints "video/frames ratio: R"; run it on two cores too
// (taskset -c 0,1) to see the encoder share them with the drawing.
#include "app/FileCommands.h"
#include "app/Settings.h"
#include "app/Workspace.h"
#include "reports/FlyThroughVideo.h"
#include "reports/OffscreenPictures.h"
#include "support/FakePrompter.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace mervanto;

int main() {
    auto ws = Workspace::Create();
    MemorySettingsStore store;
    ResetWorkspace(*ws, store, std::string(MERVANTO_DATA) + "/");
    test::FakePrompter prompter;
    prompter.openFiles.push_back(std::string(MERVANTO_DATA) + "/WinterLeague.mvm");
    if (OpenMatch(*ws, prompter) != FileOutcome::Done) {
        std::fprintf(stderr, "bench_video: cannot read the sample match\n");
        return 1;
    }
    int densest = -1, most = -1;
    for (int s = 0; s < kStageSlots; ++s) {
        const Stage& st = ws->Match.Stages[s];
        if (!st.InUse) continue;
        int props = 0;
        for (const Prop& p : st.Props) props += p.InUse ? 1 : 0;
        if (props > most) {
            most = props;
            densest = s;
        }
    }
    OffscreenPictures pictures(*ws);
    const VideoOptions options; // 1280 x 720, 30 frames a second, 30 seconds
    // One frame first, so neither run pays for the context and the glyphs.
    DrawFlyThroughFrames(*ws, pictures, densest, {options.Width, options.Height, 1, 1});
    const VideoResult frames = DrawFlyThroughFrames(*ws, pictures, densest, options);
    if (frames.Frames == 0) {
        std::fprintf(stderr, "bench_video: no frames drawn: %s\n", pictures.Error().c_str());
        return 1;
    }
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "mervanto-bench-video.mp4";
    const auto start = std::chrono::steady_clock::now();
    const VideoResult video = WriteFlyThroughVideo(*ws, pictures, densest, options, out.string());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!video.Written) {
        std::fprintf(stderr, "bench_video: %s\n", video.Error.c_str());
        return 1;
    }
    std::printf("stage: %s (%d props)\n", ws->Match.Stages[densest].StageName.c_str(), most);
    std::printf("frames alone: %.2f s for %d frames\n", frames.RenderSeconds, frames.Frames);
    std::printf("video: %.2f s, %.1f MB\n", seconds, double(std::filesystem::file_size(out)) / 1e6);
    std::printf("video/frames ratio: %.2f\n", seconds / frames.RenderSeconds);
    std::filesystem::remove(out);
    return 0;
}
