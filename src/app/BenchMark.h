// The "BenchMark" menu item's measurement: how many synchronous redraws of the 3D view fit in a
// second, as the text the main window shows.
#pragma once

#include <functional>
#include <string>

namespace mervanto {

inline constexpr int kBenchMarkPaints = 100;

// "Realview Redraws per Second = " and the rate for the given time of kBenchMarkPaints paints.
std::string BenchMarkText(double elapsedSeconds, bool painted);

// Paints the 3D view kBenchMarkPaints times (nothing when it is not open) and times it.
std::string BenchMark(const std::function<void()>& paint, bool viewOpen);

} // namespace mervanto
