// Times a run of synchronous 3D view paints with the steady clock and formats the rate.
#include "app/BenchMark.h"

#include "model/Units.h"

#include <chrono>

namespace mervanto {

std::string BenchMarkText(double elapsedSeconds, bool painted) {
    // No paints means no rate; a run too quick for the clock counts as one microsecond.
    double rate = 0;
    if (painted) rate = kBenchMarkPaints / (elapsedSeconds > 1e-6 ? elapsedSeconds : 1e-6);
    return "Realview Redraws per Second = " + FormatNumber(rate, "##.00");
}

std::string BenchMark(const std::function<void()>& paint, bool viewOpen) {
    // Nothing to time: a rate of a run without paints would be meaningless.
    if (!viewOpen) return kBenchMarkViewClosed;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBenchMarkPaints; ++i) paint();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return BenchMarkText(elapsed.count(), true);
}

} // namespace mervanto
