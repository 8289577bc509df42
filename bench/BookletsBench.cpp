// How long a 32-stage construction booklet takes beside taking its pictures alone (the same
// pictures, drawn offscreen and read back, before any encoding), as paired runs in one process;
// then the peak memory of a process writing the booklet of all 32 stages against one writing that
// of one stage. Ends with "booklet/pictures ratio: R" and "booklet memory 32/1 stages ratio: R".
#include "app/Workspace.h"
#include "reports/Booklets.h"
#include "reports/OffscreenPictures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace mervanto;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPairs = 5;
constexpr int kPropsPerStage = 64;
std::string g_data = MERVANTO_DATA;

// 32 stages on the sample ranges, each with props of every type in turn, spread and turned.
void BuildMatch(Workspace& ws) {
    std::ifstream ranges(fs::path(g_data) / "Ranges.dat");
    LoadRangeLibrary(ws.Ranges, ranges);
    Match& m = ws.Match;
    m.MatchName = "Booklet Match";
    m.MatchVenue = "Bench Range";
    m.MatchDate = "1 May";
    m.StageReady = 1; // as after reading a match: the pictures show each stage's bay
    const PropCatalogue& c = ws.Catalogue;
    for (int s = 0; s < kStageSlots; ++s) {
        Stage& st = m.Stages[s];
        st.InUse = 1;
        st.StageName = "Stage " + std::to_string(s + 1);
        st.StageNumber = std::to_string(s + 1);
        st.RangeIndex = s % std::max(1, ws.Ranges.RangeCount);
        st.RangeName = ws.Ranges.Main[st.RangeIndex].Name;
        for (int j = 0; j < kPropsPerStage; ++j) {
            const int t = (j + s) % c.Count;
            const auto slot = FindFreePropSlot(m, s);
            if (!slot) break;
            InitPropFromType(m, s, *slot, c.Types[t], t, 80.0f + (j % 8) * 110.0f, 150.0f + (j / 8) * 140.0f);
            Prop& p = st.Props[*slot];
            p.Selected = 0;
            p.R = float((j * 37) % 360);
        }
    }
}

// Takes the pictures through the real source and keeps what was asked, to ask it again alone.
class NotedPictures : public PictureSource {
public:
    struct Ask {
        int Slot;
        PictureKind Kind;
        PictureRequest Request;
    };
    explicit NotedPictures(PictureSource& source) : source_(source) {}
    using PictureSource::Take;
    Picture Take(int stageSlot, PictureKind kind, const PictureRequest& request) override {
        asks.push_back({stageSlot, kind, request});
        return source_.Take(stageSlot, kind, request);
    }
    std::vector<Ask> asks;

private:
    PictureSource& source_;
};

BookletStageList FirstStages(const Match& match, int count) {
    BookletStageList list = BookletStages(match);
    for (int i = count; i < list.Count; ++i) list.Ticked[i] = 0;
    return list;
}

// Writes the booklet of the first `stages` stages to a file; false when a picture could not be drawn.
bool WriteBooklet(Workspace& ws, PictureSource& pictures, int stages, const fs::path& to) {
    std::ofstream out(to, std::ios::binary);
    WriteConstructionBooklet(out, ws, FirstStages(ws.Match, stages), pictures);
    return bool(out.flush());
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The process's peak resident set, in KiB, as the kernel counts it for this address space.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// A process of its own per size, so neither sees the other's high-water mark.
long PeakOfProcess(const std::string& self, int stages, const fs::path& to) {
    const std::string command = "'" + self + "' --peak " + std::to_string(stages) + " '" + to.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    long kib = 0;
    if (std::fscanf(pipe, "%ld", &kib) != 1) kib = 0;
    return pclose(pipe) == 0 ? kib : 0;
}

} // namespace

int main(int argc, char** argv) {
    auto ws = Workspace::Create();
    BuildMatch(*ws);
    OffscreenPictures source(*ws);
    // bench_booklets --peak N FILE: writes the booklet of N stages, prints the peak in KiB.
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0) {
        if (!WriteBooklet(*ws, source, std::atoi(argv[2]), argv[3])) return 1;
        std::printf("%ld\n", PeakKiB());
        return 0;
    }
    const fs::path dir = fs::temp_directory_path() / ("bench-booklets-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path booklet = dir / "booklet.rtf";
    NotedPictures noted(source);
    if (!WriteBooklet(*ws, noted, kStageSlots, booklet)) { // warms the contexts and notes the asks
        std::fprintf(stderr, "bench_booklets: the booklet could not be written (%s)\n",
                     source.Error().c_str());
        return 1;
    }
    std::printf("booklet of %d stages: %.1f MB, %zu pictures\n", kStageSlots, fs::file_size(booklet) / 1e6,
                noted.asks.size());
    std::vector<double> bookletTimes, pictureTimes, ratios;
    for (int i = 0; i < kPairs; ++i) {
        double tb = 0, tp = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                const auto start = Clock::now();
                WriteBooklet(*ws, source, kStageSlots, booklet);
                tb = Seconds(start);
            } else {
                const auto start = Clock::now();
                std::size_t bytes = 0;
                for (const NotedPictures::Ask& a : noted.asks)
                    bytes += source.Take(a.Slot, a.Kind, a.Request).Pixels.size();
                tp = Seconds(start);
                if (bytes == 0) return 1;
            }
        }
        bookletTimes.push_back(tb);
        pictureTimes.push_back(tp);
        ratios.push_back(tb / tp);
    }
    std::printf("booklet: %.0f ms, its pictures alone: %.0f ms (medians of %d pairs)\n",
                Median(bookletTimes) * 1e3, Median(pictureTimes) * 1e3, kPairs);
    std::printf("booklet/pictures ratio: %.2f\n", Median(ratios));
    const long one = PeakOfProcess(argv[0], 1, dir / "one.rtf"),
               all = PeakOfProcess(argv[0], kStageSlots, booklet);
    std::printf("peak memory: %.1f MiB for 1 stage, %.1f MiB for %d stages\n", one / 1024.0, all / 1024.0,
                kStageSlots);
    std::printf("booklet memory 32/1 stages ratio: %.2f\n", one > 0 ? double(all) / one : 0.0);
    fs::remove_all(dir);
    return one > 0 && all > 0 ? 0 : 1;
}
