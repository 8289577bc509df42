// The About facts as text. Every division guards its divisor: a file system of size 0 (some virtual
// ones) or a machine without swap must not stop the box.
#include "app/About.h"

#include "app/Prompter.h"
#include "app/Version.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mervanto {

namespace {

// Turns the machine's memory, disk and OpenGL driver data into the lines of the About box.
// ShowAboutBox gathers the facts, ReadMemoryFacts parses the memory part, and AboutFacts formats
// them without touching the system itself. A source that fails leaves its Known flag false, and
// its lines then read "n/a" instead of a number.
constexpr const char* kNotKnown = "n/a";

// The shift divides by 1024 and drops the rest: 2048 gives "2 Mb", 1536 gives "1 Mb".
std::string MiB(std::uint64_t kib) {
    return std::to_string(kib >> 10) + " Mb";
}

} // namespace

MemoryFacts ReadMemoryFacts(std::istream& in) {
    MemoryFacts m;
    int found = 0;
    std::string key;
    std::uint64_t value = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        // The stream is made anew per line, so a line that does not parse cannot spoil the next
        // one. The unit after the number stays unread.
        if (!(fields >> key >> value)) continue;
        std::uint64_t* into = key == "MemTotal:"       ? &m.TotalKiB
                              : key == "MemAvailable:" ? &m.AvailableKiB
                              : key == "SwapTotal:"    ? &m.SwapTotalKiB
                              : key == "SwapFree:"     ? &m.SwapFreeKiB
                                                       : nullptr;
        if (!into) continue;
        *into = value;
        ++found;
    }
    // A stream that failed to open yields no lines, so found stays 0 and Known false. The test on
    // TotalKiB lets AboutFacts divide by it; a swap size of 0 is still a known value.
    m.Known = found == 4 && m.TotalKiB > 0;
    return m;
}

std::string AboutVersionText(const std::string& fileVersion) {
    return fileVersion.empty() ? "Version info not found" : "Version " + fileVersion;
}

std::vector<std::string> AboutFacts(const GlText& gl, const MemoryFacts& mem, const DiskFacts& disk) {
    const auto glLine = [&gl](const char* label, int which) {
        // Calling an empty std::function throws, so gl is tested first; no function and an empty
        // answer both read "unavailable".
        std::string text = gl ? gl(which) : std::string();
        return label + (text.empty() ? std::string("unavailable") : text);
    };
    const auto memLine = [&mem](const char* label, std::uint64_t kib) {
        return label + (mem.Known ? MiB(kib) : std::string(kNotKnown));
    };
    // With 16000 KiB in total and 4000 available, 12000 * 100 / 16000 gives 75. The sizes are
    // unsigned, so more available than total would wrap around; that case reads "n/a".
    std::vector<std::string> lines = {
        glLine("OpenGL Vendor : ", 0),
        glLine("OpenGL Renderer : ", 1),
        glLine("OpenGL Version : ", 2),
        "Percent Memory in use : " +
            (mem.Known && mem.AvailableKiB <= mem.TotalKiB
                 ? std::to_string((mem.TotalKiB - mem.AvailableKiB) * 100 / mem.TotalKiB)
                 : std::string(kNotKnown)),
        memLine("Physical Memory       : ", mem.TotalKiB),
        memLine("Free Memory           : ", mem.AvailableKiB),
        memLine("Page File             : ", mem.SwapTotalKiB),
        memLine("Free Page File        : ", mem.SwapFreeKiB),
    };
    constexpr std::uint64_t kMiB = 1048576;
    // Both branches add two lines, which keeps the list at ten.
    if (!disk.Known) {
        lines.push_back(std::string("Drive Size            : ") + kNotKnown);
        lines.push_back(std::string("Free Space            : ") + kNotKnown);
        return lines;
    }
    lines.push_back("Drive Size            : " + std::to_string(disk.Capacity / kMiB) + "Mb");
    const std::string percent =
        disk.Capacity > 0 ? std::to_string(disk.Available * 100 / disk.Capacity) + "% Free" : kNotKnown;
    lines.push_back("Free Space            : " + std::to_string(disk.Available / kMiB) + "Mb, " + percent);
    return lines;
}

void ShowAboutBox(Prompter& prompter, const GlText& gl) {
    std::ifstream meminfo("/proc/meminfo");
    const MemoryFacts memory = ReadMemoryFacts(meminfo);
    DiskFacts disk;
    std::error_code ec;
    // Both calls report through ec instead of throwing, and on an error disk keeps its default of
    // not known.
    const auto space = std::filesystem::space(std::filesystem::current_path(ec), ec);
    if (!ec) disk = {true, space.capacity, space.available};
    prompter.ShowAbout({AboutVersionText(kProgramFileVersion), AboutFacts(gl, memory, disk)});
}

} // namespace mervanto
