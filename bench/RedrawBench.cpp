// How fast the 3D view redraws a dense stage of every prop type in immediate mode, beside the same
// frame replayed from a display list compiled once (the floor: the driver's share alone), and the
// same frame drawn through a backend that does nothing (our own share alone): lighting off at the
// 3D view's default size, lighting on at 1280 x 900. Rates and ratios are of the median paints.
#include "render/OffscreenGl.h"
#include "render/ViewFrames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Takes every call and draws nothing: what is left of a paint is our own drawing code.
class NullGl final : public Gl {
public:
    void Begin(Prim) override {}
    void End() override {}
    void Vertex3f(float, float, float) override {}
    void Normal3f(float, float, float) override {}
    void Color3ub(std::uint8_t, std::uint8_t, std::uint8_t) override {}
    void Color3f(float, float, float) override {}
    void InitNames() override {}
    void PushName(int) override {}
    void LoadName(int) override {}
    void FrontFace(Winding) override {}
    void PolygonMode(PolyMode) override {}
    void LineStipple(int, std::uint16_t) override {}
    void Enable(Cap) override {}
    void Disable(Cap) override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void LoadIdentity() override {}
    void Translatef(float, float, float) override {}
    void Rotatef(float, float, float, float) override {}
    void Scalef(float, float, float) override {}
    void ListBase(unsigned) override {}
    void CallLists(std::string_view) override {}
    void CallList(unsigned) override {}
    void NewList(unsigned) override {}
    void EndList() override {}
};

Bench* g_bench = nullptr;
std::map<std::string, double> g_rates; // paints per second, from the median paint of the final run
struct PairRatios {
    double ImmediateOverReplay = 0, SceneCpuOverPaint = 0;
};
std::map<std::string, PairRatios> g_ratios; // by "lighting off, 542 x 361" and the like

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Immediate paints, replays and null draws alternate, one of each per iteration in turns of order,
// so all see the same machine: on a shared machine runs minutes apart differ by more than the ways
// do.
void MeasurePair(benchmark::State& state, bool lighting, const std::string& size) {
    Bench& b = *g_bench;
    std::vector<double> immediate, replay, sceneCpu;
    NullGl null;
    const auto drawNull = [&] {
        const auto start = std::chrono::steady_clock::now();
        b.stage.DrawScene(null);
        sceneCpu.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    const auto paint = [&](bool fromList, std::vector<double>& times) {
        const auto start = std::chrono::steady_clock::now();
        b.Begin(lighting);
        if (fromList)
            b.backend.CallList(b.frameList[lighting]);
        else
            b.stage.DrawScene(b.backend);
        glFinish();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    bool replayFirst = false;
    for (auto _ : state) {
        if (replayFirst) paint(true, replay);
        paint(false, immediate);
        if (!replayFirst) paint(true, replay);
        drawNull();
        replayFirst = !replayFirst;
    }
    const std::string lit = lighting ? "lighting on, " : "lighting off, ";
    const double ti = Median(immediate), tr = Median(replay), tn = Median(sceneCpu);
    g_ratios[lit + size] = {tr > 0 ? ti / tr : 0, ti > 0 ? tn / ti : 0};
    g_rates["immediate, " + lit + size] = ti > 0 ? 1 / ti : 0;
    g_rates["replay, " + lit + size] = tr > 0 ? 1 / tr : 0;
    state.counters["immediate paints/s"] = g_rates["immediate, " + lit + size];
    state.counters["replay paints/s"] = g_rates["replay, " + lit + size];
}

void BM_LightingOff(benchmark::State& s) {
    MeasurePair(s, false, "542 x 361");
}
void BM_LightingOn(benchmark::State& s) {
    MeasurePair(s, true, "1280 x 900");
}

BENCHMARK(BM_LightingOff)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightingOn)->UseRealTime()->Unit(benchmark::kMillisecond);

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
    for (const auto& [pair, r] : g_ratios) {
        std::printf("immediate/replay time ratio: %.2f (%s)\n", r.ImmediateOverReplay, pair.c_str());
        std::printf("scene-cpu/paint time ratio: %.3f (%s)\n", r.SceneCpuOverPaint, pair.c_str());
    }
    return 0;
}
