// How long opening, dumping and re-saving a full 32 x 256 match takes beside plain line work on the
// same file, and checking it beside dumping it, as paired runs in one process; ends with the ratio
// lines of time and of dump memory, and how the checks' time grows with the props of a stage.
#include "app/FileCommands.h"
#include "app/Settings.h"
#include "app/StageChecks.h"
#include "app/Workspace.h"
#include "model/Units.h"
#include "persist/MatchFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace mervanto;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProcessPairs = 11;
constexpr int kOpenPairs = 21;

fs::path g_dir;     // the bench's own temporary folder
fs::path g_match;   // the full match written there
std::string g_self; // this program, re-run for the floors that run as processes
std::string g_tool = MERVANTO_TOOL;
std::string g_data = MERVANTO_DATA;

// ---- the floors: the least any reader of the file has to do ----

// Every line split on ',' and '='; the field count keeps the work from being optimised away.
std::size_t ScanLines(std::istream& in, std::vector<std::string>* keep) {
    std::size_t fields = 0;
    std::vector<std::string_view> parts;
    for (std::string line; std::getline(in, line);) {
        parts.clear();
        std::size_t start = 0;
        for (std::size_t i = 0; i <= line.size(); ++i)
            if (i == line.size() || line[i] == ',' || line[i] == '=') {
                parts.emplace_back(line.data() + start, i - start);
                start = i + 1;
            }
        fields += parts.size();
        if (keep) {
            std::string joined;
            for (std::size_t k = 0; k < parts.size(); ++k) {
                if (k) joined += ',';
                joined.append(parts[k]);
            }
            keep->push_back(std::move(joined));
        }
    }
    return fields;
}

std::size_t ScanFile(const fs::path& path) {
    std::ifstream in(path);
    return ScanLines(in, nullptr);
}

// Read and split, then write the lines beside the target, sync and rename it into place.
bool CopyFile(const fs::path& from, const fs::path& to) {
    std::vector<std::string> lines;
    {
        std::ifstream in(from);
        ScanLines(in, &lines);
    }
    std::string text;
    for (const std::string& l : lines) (text += l) += '\n';
    const std::string temp = to.string() + ".floor";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temp.c_str(), to.c_str()) == 0;
}

// ---- the match ----

void BuildFullMatch(Workspace& ws) {
    std::ifstream ranges(fs::path(g_data) / "Ranges.dat");
    LoadRangeLibrary(ws.Ranges, ranges);
    Match& m = ws.Match;
    m.MatchName = "Full Match";
    m.MatchCompiler = "Bench Compiler";
    m.MatchVenue = "Bench Range";
    m.MatchDate = "1 May";
    const PropCatalogue& c = ws.Catalogue;
    for (int s = 0; s < kStageSlots; ++s) {
        Stage& st = m.Stages[s];
        st.InUse = 1;
        st.StageName = "Stage " + std::to_string(s + 1);
        st.StageNumber = std::to_string(s + 1);
        st.RangeIndex = s % std::max(1, ws.Ranges.RangeCount);
        st.RangeName = ws.Ranges.Main[st.RangeIndex].Name;
        st.Instructions = "Engage all targets\nfrom box A";
        st.StartPosition = "Standing, wrists above shoulders";
        st.DesignersName = "Dee Signer";
        for (int j = 0; j < kPropSlots; ++j) {
            const int t = (j + s) % c.Count;
            const auto slot = FindFreePropSlot(m, s);
            if (!slot) break;
            InitPropFromType(m, s, *slot, c.Types[t], t, 50.5f + (j % 16) * 61.25f,
                             100.25f + (j / 16) * 117.5f);
            Prop& p = st.Props[*slot];
            p.Selected = 0;
            p.R = float((j * 37) % 360) + 0.5f;
            p.Y += 0.125f * (j % 8);
        }
    }
}

void WriteFullMatch() {
    auto ws = Workspace::Create();
    BuildFullMatch(*ws);
    std::ofstream out(g_match);
    const FileHeader header{"1.5.3.2391", false, "Bench Author", "Bench Club", "01/05/26 10:00:00"};
    WriteMatchFile(out, ws->HeaderText, header, ws->Match, ws->Ranges, ws->Catalogue);
}

// Answers Open Match as a user who takes the bench's file with every stage ticked.
class OpenPrompter : public Prompter {
public:
    void Warning(const std::string& t) override { std::fprintf(stderr, "warning: %s\n", t.c_str()); }
    void Information(const std::string& t) override { std::fprintf(stderr, "information: %s\n", t.c_str()); }
    void Error(const std::string& t) override { std::fprintf(stderr, "error: %s\n", t.c_str()); }
    bool OkCancel(const std::string&) override { return true; }
    bool YesNo(const std::string&) override { return true; }
    bool ChooseFile(FileDialogRequest& request) override {
        request.ChosenPath = g_match.string();
        return true;
    }
    bool AssignRange(AssignRangeData&) override { return false; }
    bool PickStages(StagePickerList&) override { return true; }
};

// ---- timing ----

struct Run {
    double Seconds = 0;
    long PeakKb = 0; // peak resident set of a process run
};

Run Timed(const auto& work) {
    const auto start = Clock::now();
    work();
    return {std::chrono::duration<double>(Clock::now() - start).count(), 0};
}

// ---- the processes ----

// A process started from the bench would report the bench's own peak resident set as its own: exec
// carries the high-water mark of the address space it replaces over, and that of a child spawned
// or forked from here is the bench's, match and all. So a small spawner, forked at the very start
// of main before anything is built, starts every process and sends back what wait4 says of it.
struct SpawnReply {
    int Status = 0;
    long PeakKb = 0;
    double Seconds = 0;
};

struct Spawner {
    pid_t Pid = -1;
    int Requests = -1; // NUL-separated arguments, after their total length
    int Replies = -1;  // one SpawnReply per request
} g_spawner;

bool ReadAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Runs a program to its end with its output thrown away: the time from start to exit and its peak
// resident set as the kernel counted it. The spawner's side.
SpawnReply RunToEnd(std::vector<char*>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    SpawnReply reply;
    const auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        reply.Status = -1;
    } else {
        struct rusage usage {};
        ::wait4(pid, &reply.Status, 0, &usage);
        reply.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
        reply.PeakKb = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    return reply;
}

[[noreturn]] void ServeSpawns(int requests, int replies) {
    std::string args;
    for (std::uint32_t size = 0; ReadAll(requests, &size, sizeof size) && size > 0;) {
        args.resize(size);
        if (!ReadAll(requests, args.data(), size)) break;
        std::vector<char*> argv;
        for (std::size_t at = 0; at < args.size(); at += std::strlen(args.data() + at) + 1)
            argv.push_back(args.data() + at);
        argv.push_back(nullptr);
        const SpawnReply reply = RunToEnd(argv);
        if (!WriteAll(replies, &reply, sizeof reply)) break;
    }
    ::_exit(0);
}

void StartSpawner() {
    int requests[2], replies[2];
    if (::pipe2(requests, O_CLOEXEC) != 0 || ::pipe2(replies, O_CLOEXEC) != 0) std::exit(1);
    const pid_t pid = ::fork();
    if (pid < 0) std::exit(1);
    if (pid == 0) {
        ::close(requests[1]);
        ::close(replies[0]);
        ServeSpawns(requests[0], replies[1]);
    }
    ::close(requests[0]);
    ::close(replies[1]);
    g_spawner = {pid, requests[1], replies[0]};
}

void StopSpawner() {
    const std::uint32_t end = 0;
    WriteAll(g_spawner.Requests, &end, sizeof end);
    ::close(g_spawner.Requests);
    ::close(g_spawner.Replies);
    ::waitpid(g_spawner.Pid, nullptr, 0);
}

// A run that ends with another status than 0 stops the bench; `findings` lets `check` end with 1.
Run Process(const std::vector<std::string>& args, bool findings = false) {
    std::string packed;
    for (const std::string& a : args) (packed += a) += '\0';
    const auto size = static_cast<std::uint32_t>(packed.size());
    SpawnReply reply;
    if (!WriteAll(g_spawner.Requests, &size, sizeof size) ||
        !WriteAll(g_spawner.Requests, packed.data(), size) ||
        !ReadAll(g_spawner.Replies, &reply, sizeof reply)) {
        std::fprintf(stderr, "bench_files: the spawner is gone\n");
        std::exit(1);
    }
    if (reply.Status == -1) {
        std::fprintf(stderr, "bench_files: cannot run %s\n", args[0].c_str());
        std::exit(1);
    }
    const bool done = WIFEXITED(reply.Status) &&
                      (WEXITSTATUS(reply.Status) == 0 || (findings && WEXITSTATUS(reply.Status) == 1));
    if (!done) {
        std::fprintf(stderr, "bench_files: %s ended with status %d\n", args[0].c_str(), reply.Status);
        std::exit(1);
    }
    return {reply.Seconds, reply.PeakKb};
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Pairs {
    std::vector<double> Ratios, Memory;
};
Pairs g_open, g_dump, g_resave, g_check;

// One pair per iteration, the floor first on even iterations and second on odd ones, so neither
// always runs on a warmer cache; the iteration time is the subject's.
void Paired(benchmark::State& state, Pairs& pairs, const auto& floor, const auto& subject) {
    int i = 0;
    for (auto _ : state) {
        Run f, s;
        if (i++ % 2 == 0) {
            f = floor();
            s = subject();
        } else {
            s = subject();
            f = floor();
        }
        state.SetIterationTime(s.Seconds);
        pairs.Ratios.push_back(s.Seconds / f.Seconds);
        if (f.PeakKb > 0) pairs.Memory.push_back(double(s.PeakKb) / double(f.PeakKb));
    }
    state.counters["ratio"] = Median(pairs.Ratios);
}

void BM_OpenMatch(benchmark::State& state) {
    auto ws = Workspace::Create();
    MemorySettingsStore store;
    ResetWorkspace(*ws, store, g_data + "/");
    OpenPrompter prompter;
    Paired(
        state, g_open, [] { return Timed([] { benchmark::DoNotOptimize(ScanFile(g_match)); }); },
        [&] {
            return Timed([&] {
                if (OpenMatch(*ws, prompter) != FileOutcome::Done) std::exit(1);
            });
        });
}

void BM_Dump(benchmark::State& state) {
    Paired(
        state, g_dump,
        [] {
            return Process({g_self, "--scan", g_match.string()});
        },
        [] {
            return Process({g_tool, "dump", "--install-dir", g_data, g_match.string()});
        });
    state.counters["memory"] = Median(g_dump.Memory);
}

void BM_Resave(benchmark::State& state) {
    const std::string out = (g_dir / "Resaved.mvm").string(), copy = (g_dir / "Copied.mvm").string();
    Paired(
        state, g_resave,
        [&] {
            return Process({g_self, "--copy", g_match.string(), copy});
        },
        [&] {
            return Process({g_tool, "resave", "--install-dir", g_data, g_match.string(), out});
        });
}

// The checks against the dump of the same match: both read it whole, the check then draws every
// prop's shape and follows every sight line.
void BM_Check(benchmark::State& state) {
    Paired(
        state, g_check,
        [] {
            return Process({g_tool, "dump", "--install-dir", g_data, g_match.string()});
        },
        [] {
            return Process({g_tool, "check", "--install-dir", g_data, g_match.string()}, true);
        });
}

// ---- how the checks grow ----

// 32 stages of shooting boxes, targets (paper and steel in turn) and four-port walls, 1 : 2 : 1, laid
// out as the full match is, turned every way.
void BuildCheckMatch(Workspace& ws, int propsPerStage) {
    const PropCatalogue& c = ws.Catalogue;
    const int kinds[] = {c.FindByName("Shooting Box"), c.FindByName("Classic Target"),
                         c.FindByName("Popper Full Size"), c.FindByName("Wall; Four Ports")};
    for (int s = 0; s < kStageSlots; ++s) {
        ResetStageSlot(ws.Match, s);
        Stage& st = ws.Match.Stages[s];
        st.InUse = 1;
        st.StageName = "Stage " + std::to_string(s + 1);
        st.RangeIndex = s % std::max(1, ws.Ranges.RangeCount);
        st.RangeName = ws.Ranges.Main[st.RangeIndex].Name;
        for (int j = 0; j < propsPerStage; ++j) {
            const int t = kinds[(j + s) % 4];
            const auto slot = FindFreePropSlot(ws.Match, s);
            if (!slot || t < 0) break;
            InitPropFromType(ws.Match, s, *slot, c.Types[t], t, 50.5f + (j % 16) * 61.25f,
                             100.25f + (j / 16) * 117.5f);
            Prop& p = st.Props[*slot];
            p.Selected = 0;
            p.R = float((j * 37) % 360) + 0.5f;
        }
    }
}

// The least of a few runs, in seconds.
double CheckSeconds(const Workspace& ws) {
    double best = INFINITY;
    for (int i = 0; i < 5; ++i) {
        const Run r = Timed([&] { benchmark::DoNotOptimize(CheckStages(ws, ws.Settings.Rules)); });
        best = std::min(best, r.Seconds);
    }
    return best;
}

// The slope of log time against log props per stage, fitted by least squares.
double CheckGrowth() {
    auto ws = Workspace::Create();
    std::ifstream ranges(fs::path(g_data) / "Ranges.dat");
    LoadRangeLibrary(ws->Ranges, ranges);
    std::vector<double> xs, ys;
    for (const int n : {32, 64, 128, 256}) {
        BuildCheckMatch(*ws, n);
        const double seconds = CheckSeconds(*ws);
        std::printf("check of 32 x %d (boxes, targets, walls 1:2:1): %.1f ms\n", n, seconds * 1000);
        xs.push_back(std::log(double(n)));
        ys.push_back(std::log(seconds));
    }
    const double n = double(xs.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sx += xs[i];
        sy += ys[i];
        sxx += xs[i] * xs[i];
        sxy += xs[i] * ys[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

BENCHMARK(BM_OpenMatch)->Iterations(kOpenPairs)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dump)->Iterations(kProcessPairs)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resave)->Iterations(kProcessPairs)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Iterations(kProcessPairs)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The floors as processes of their own, so they pay a start-up as the tool does.
    if (argc == 3 && std::strcmp(argv[1], "--scan") == 0) return ScanFile(argv[2]) > 0 ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--copy") == 0) return CopyFile(argv[2], argv[3]) ? 0 : 1;

    // The match alone, for a profiler: bench_files --write FILE.
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        g_match = argv[2];
        WriteFullMatch();
        return 0;
    }
    StartSpawner();
    g_self = fs::read_symlink("/proc/self/exe").string();
    char pattern[] = "/tmp/bench_files-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    g_dir = pattern;
    g_match = g_dir / "Full.mvm";
    WriteFullMatch();
    std::printf("match file: %.2f MB\n", double(fs::file_size(g_match)) / (1 << 20));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopSpawner();
    fs::remove_all(g_dir);
    // Medians of the paired ratios.
    std::printf("open/scan ratio: %.2f\n", Median(g_open.Ratios));
    std::printf("dump/scan ratio: %.2f\n", Median(g_dump.Ratios));
    std::printf("dump/scan memory ratio: %.2f\n", Median(g_dump.Memory));
    std::printf("resave/copy ratio: %.2f\n", Median(g_resave.Ratios));
    std::printf("check/dump ratio: %.2f\n", Median(g_check.Ratios));
    std::printf("check growth exponent: %.2f\n", CheckGrowth());
    return 0;
}
