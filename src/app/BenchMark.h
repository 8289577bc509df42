// The "BenchMark" menu item's measurement: how many synchronous redraws of the 3D view fit in a
// second, as the text the main window shows.
#pragma once

#include <functional>
#include <string>

namespace mervanto {

inline constexpr int kBenchMarkPaints = 100;
inline constexpr const char* kBenchMarkViewClosed = "Open the 3D view first";

// "Realview Redraws per Second = " and the rate for the given time of kBenchMarkPaints paints.
std::string BenchMarkText(double elapsedSeconds, bool painted);

// Paints the 3D view kBenchMarkPaints times and times it; each paint must end with the driver done
// (glFinish). With the view not open nothing is painted and the text is kBenchMarkViewClosed.
std::string BenchMark(const std::function<void()>& paint, bool viewOpen);

} // namespace mervanto
