// The About facts: /proc/meminfo read as the kernel writes it, the ten lines in their order with
// every value the machine may not give shown as "n/a" or "unavailable" rather than divided by zero.
#include "app/About.h"

#include "app/Version.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mervanto {
namespace {

// MemAvailable (2048 Mb) and MemFree (100 Mb) differ so that the expected "Free Memory" line shows
// which one is read. The last line has no kB unit, as some kernel lines do not.
constexpr const char* kMeminfo = "MemTotal:        8388608 kB\n"
                                 "MemFree:          102400 kB\n"
                                 "MemAvailable:    2097152 kB\n"
                                 "Buffers:           10240 kB\n"
                                 "SwapTotal:       1048576 kB\n"
                                 "SwapFree:         524288 kB\n"
                                 "HugePages_Total:       0\n";

// Feeds the parser from a string, so the results do not depend on the machine running the test.
MemoryFacts Memory(const std::string& text) {
    std::istringstream in(text);
    return ReadMemoryFacts(in);
}

// Stands in for the OpenGL query: 0 is the vendor, 1 the renderer, 2 the version. Any other index
// reads past the vector.
std::string Gl(int which) {
    return std::vector<std::string>{"Mesa", "llvmpipe", "4.5 (Compatibility Profile) Mesa 22.3.6"}[which];
}

TEST(About, FactsOfAMachineWithEverythingKnown) {
    // The sizes are bytes: 100 GiB is 102400 Mb. The ull suffix matters, as 100 << 30 does not fit
    // an int.
    const DiskFacts disk{true, 100ull << 30, 25ull << 30};
    // Memory in use is (8192 - 2048) / 8192, which is 75 percent.
    EXPECT_EQ(AboutFacts(Gl, Memory(kMeminfo), disk),
              (std::vector<std::string>{
                  "OpenGL Vendor : Mesa",
                  "OpenGL Renderer : llvmpipe",
                  "OpenGL Version : 4.5 (Compatibility Profile) Mesa 22.3.6",
                  "Percent Memory in use : 75",
                  "Physical Memory       : 8192 Mb",
                  "Free Memory           : 2048 Mb",
                  "Page File             : 1024 Mb",
                  "Free Page File        : 512 Mb",
                  "Drive Size            : 102400Mb",
                  "Free Space            : 25600Mb, 25% Free",
              }));
}

TEST(About, WhatTheMachineDoesNotTellIsNotAvailableButTheListKeepsItsTenLines) {
    const auto noGl = [](int) { return std::string(); };
    // A total of 0 counts as unknown memory, while the disk is known but has size 0.
    const std::vector<std::string> lines =
        AboutFacts(noGl, Memory("garbage\nMemTotal: 0 kB\n"), {true, 0, 0});
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "OpenGL Vendor : unavailable");
    EXPECT_EQ(lines[3], "Percent Memory in use : n/a");
    EXPECT_EQ(lines[4], "Physical Memory       : n/a");
    EXPECT_EQ(lines[8], "Drive Size            : 0Mb");
    EXPECT_EQ(lines[9], "Free Space            : 0Mb, n/a") << "a file system of size 0";
    // An unknown disk drops the Mb figure too, unlike the known empty one above.
    EXPECT_EQ(AboutFacts({}, {}, {})[9], "Free Space            : n/a");
    EXPECT_FALSE(Memory("MemTotal: 100 kB\n").Known) << "every value or none";
}

TEST(About, TheBoxShowsTheWholeVersionAndThisMachine) {
    EXPECT_EQ(AboutVersionText("1.5.3.2391"), "Version 1.5.3.2391");
    EXPECT_EQ(AboutVersionText(""), "Version info not found");
    test::FakePrompter prompter;
    // Memory and disk are read from the real machine here, so only their presence is checked, not
    // their values.
    ShowAboutBox(prompter, Gl);
    ASSERT_EQ(prompter.aboutShown.size(), 1u);
    const AboutData& shown = prompter.aboutShown[0];
    EXPECT_EQ(shown.VersionText, std::string("Version ") + kProgramFileVersion);
    ASSERT_EQ(shown.Facts.size(), 10u);
    EXPECT_EQ(shown.Facts[4].find("n/a"), std::string::npos) << shown.Facts[4];
    EXPECT_EQ(shown.Facts[9].find("n/a"), std::string::npos) << shown.Facts[9];
}

} // namespace
} // namespace mervanto
