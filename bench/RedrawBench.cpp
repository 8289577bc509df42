// How fast the 3D view redraws a dense stage of every prop type in immediate mode, beside the same
// frame replayed from a display list compiled once: lighting off at the 3D view's default size,
// lighting on at 1280 x 900; ends with the ratio of the first pair.
#include "render/OffscreenGl.h"
#include "render/ViewFrames.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace mervanto;
using namespace mervanto::testing;

constexpr int kLargeWidth = 1280, kLargeHeight = 900;
const std::array<double, 3> kEye{900, 150, 300}, kLookAt{900, 100, -1500};

// A wide bay with a leaning back wall, filled with all 256 props: every target type and every
// other prop in turn, in rows across the bay, turned, pitched and hard-covered a little
// differently each.
Range DenseBay() {
    Range r = RectangularRange(1800, 3000, 250);
    r.BackLeftX = -100;
    r.BackWidth = 2000;
    r.BackRightY = 3200;
    r.BackAngle = 80;
    return r;
}

struct Bench {
    OffscreenGl gl{kLargeWidth, kLargeHeight};
    StageFixture stage{DenseBay()};
    OpenGlBackend backend;
    unsigned frameList[2] = {0, 0}; // lighting off, on

    void Fill() {
        std::vector<const char*> types(std::begin(kTargetTypes), std::end(kTargetTypes));
        types.insert(types.end(), std::begin(kOtherPropTypes), std::end(kOtherPropTypes));
        types.insert(types.end(), std::begin(kWallTypes), std::end(kWallTypes));
        for (int i = 0; i < kPropSlots; ++i) {
            const float x = 100 + (i % 16) * 105, z = 300 + (i / 16) * 170;
            const int slot = stage.Add(types[i % types.size()], x, z, float((i * 37) % 120 - 60));
            Prop& p = stage.stage().Props[slot];
            if (i % types.size() < 7) { // paper faces: pitch or cover angle and width, roll or offset
                if (i % 5 == 0) p.P[0] = 1500;
                if (i % 7 == 0) p.P[1] = 300;
            }
        }
        stage.Select(40);
        ViewState& v = stage.ws->View;
        stage.realPainted = true;
        v.CurrentEye = {float(kEye[0]), float(kEye[1]), float(kEye[2])};
        v.ViewDepth = 10000;
        ViewPoint& vp = stage.stage().View;
        vp.WalkMode = 1;
        vp.WalkX = float(kEye[0]), vp.EyeHeight = float(kEye[1]), vp.WalkZ = float(kEye[2]);
        // Block glyphs, so the labels cost what real outline lists would roughly cost.
        GlyphSet glyphs{};
        for (int c = 32; c < kGlyphCount; ++c) {
            glyphs[c].Contours = {{{0, 0}, {0.6, 0}, {0.6, 1}, {0, 1}},
                                  {{0.2, 0.2}, {0.2, 0.8}, {0.4, 0.8}, {0.4, 0.2}}};
            glyphs[c].Advance = 0.7;
        }
        stage.ws->Caches.RealFontListBase = BuildGlyphLists(glyphs);
    }

    // Lighting off at the 3D view's default size, on at the large one.
    void Begin(bool lighting) {
        if (lighting)
            gl.UseSize(kLargeWidth, kLargeHeight);
        else
            gl.UseSize(kRealViewDefaultWidth, kRealViewDefaultHeight);
        stage.stage().View.Lighting = lighting;
        gl.BeginFrame(*stage.ws, kEye, kLookAt, lighting);
    }

    void Compile() {
        for (int lit = 0; lit < 2; ++lit) {
            Begin(lit);
            frameList[lit] = glGenLists(1);
            backend.NewList(frameList[lit]);
            stage.DrawScene(backend);
            backend.EndList();
        }
    }
};

Bench* g_bench = nullptr;
std::map<std::string, double> g_rates; // paints per second of each benchmark's final run

void Measure(benchmark::State& state, const std::string& key, bool lighting, bool replay) {
    Bench& b = *g_bench;
    long paints = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        b.Begin(lighting);
        if (replay)
            b.backend.CallList(b.frameList[lighting]);
        else
            b.stage.DrawScene(b.backend);
        glFinish();
        ++paints;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_rates[key] = seconds > 0 ? paints / seconds : 0;
    state.counters["paints/s"] = benchmark::Counter(double(paints), benchmark::Counter::kIsRate);
}

void BM_ImmediateLightingOff(benchmark::State& s) {
    Measure(s, "immediate, lighting off, 542 x 361", false, false);
}
void BM_ImmediateLightingOn(benchmark::State& s) {
    Measure(s, "immediate, lighting on, 1280 x 900", true, false);
}
void BM_ReplayLightingOff(benchmark::State& s) {
    Measure(s, "replay, lighting off, 542 x 361", false, true);
}
void BM_ReplayLightingOn(benchmark::State& s) {
    Measure(s, "replay, lighting on, 1280 x 900", true, true);
}

BENCHMARK(BM_ImmediateLightingOff)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayLightingOff)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImmediateLightingOn)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayLightingOn)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Bench bench;
    if (!bench.gl.ready()) {
        std::fprintf(stderr, "bench_redraw: no GL context; run it under xvfb-run -a\n");
        return 1;
    }
    bench.Fill();
    bench.Compile();
    g_bench = &bench;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [key, rate] : g_rates) std::printf("%s: %.1f paints/s\n", key.c_str(), rate);
    const double replay = g_rates["replay, lighting off, 542 x 361"];
    std::printf("immediate/replay ratio: %.2f\n",
                replay > 0 ? g_rates["immediate, lighting off, 542 x 361"] / replay : 0.0);
    return 0;
}
