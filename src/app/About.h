// The "About" box's facts: the program's version and the machine and OpenGL driver it runs on, read
// from /proc/meminfo, the current folder's file system and the 3D view's context.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace mervanto {

class Prompter;

// Sizes in KiB as /proc/meminfo gives them; Known is false when it could not be read.
struct MemoryFacts {
    bool Known = false;
    std::uint64_t TotalKiB = 0;
    std::uint64_t AvailableKiB = 0;
    std::uint64_t SwapTotalKiB = 0;
    std::uint64_t SwapFreeKiB = 0;
};
MemoryFacts ReadMemoryFacts(std::istream& meminfo);

struct DiskFacts {
    bool Known = false;
    std::uint64_t Capacity = 0; // bytes
    std::uint64_t Available = 0;
};

// The driver's vendor, renderer and version (0, 1, 2); "" when there is no context.
using GlText = std::function<std::string(int which)>;

struct AboutData {
    std::string VersionText; // "Version 1.5.3.2391"
    std::vector<std::string> Facts;
};

// "Version " and the whole file version; "Version info not found" without one.
std::string AboutVersionText(const std::string& fileVersion);
// The ten lines of the list, in their fixed order; what cannot be known reads "unavailable" or "n/a".
std::vector<std::string> AboutFacts(const GlText& gl, const MemoryFacts& memory, const DiskFacts& disk);

// The "About" menu item: the facts of this machine now, shown in the box.
void ShowAboutBox(Prompter& prompter, const GlText& gl);

} // namespace mervanto
