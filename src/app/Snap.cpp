// The grid and angle rounding of snap, and the setting behind the views' "Snap" buttons.
#include "app/Snap.h"

#include "app/Settings.h"
#include "app/Workspace.h"
#include "render/RangeGeometry.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {
// A rotation this close to a multiple of 15 counts as on it, so float noise in a stored rotation
// does not make a key press skip a step or stand still.
constexpr double kOnStep = 1e-4;
} // namespace

SnapGrid GridOf(const Workspace& ws) {
    SnapGrid grid;
    grid.Step = ws.Settings.Imperial ? kImperialStep : kMetricStep;
    const int range = ws.Match.Current().RangeIndex;
    if (range >= 0 && range < std::min(ws.Ranges.RangeCount, kRangeSlots))
        grid.OriginX = GridStartX(ws.Ranges.Main[range]);
    return grid;
}

float SnapToLine(float value, float step, float origin) {
    const double k = std::floor((double(value) - origin) / step + 0.5);
    return static_cast<float>(origin + k * step);
}

float SnapDegrees(float degrees) {
    double r = std::floor(double(degrees) / kSnapDegrees + 0.5) * kSnapDegrees;
    r = std::fmod(r, 360.0);
    if (r < 0) r += 360;
    return r >= 360 ? 0.0f : static_cast<float>(r);
}

float SnapTurn(float degrees, bool left) {
    const double k = double(degrees) / kSnapDegrees, nearest = std::round(k);
    const double from = std::abs(k - nearest) < kOnStep ? nearest : left ? std::floor(k) : std::ceil(k);
    const double to = left ? from + 1 : from - 1;
    return static_cast<float>(to * kSnapDegrees - degrees);
}

float SnapAcross(const Workspace& ws, float x) {
    if (!ws.Settings.Snap) return x;
    const SnapGrid grid = GridOf(ws);
    return SnapToLine(x, grid.Step, grid.OriginX);
}

float SnapDownrange(const Workspace& ws, float z) {
    if (!ws.Settings.Snap) return z;
    const SnapGrid grid = GridOf(ws);
    return SnapToLine(z, grid.Step, grid.OriginZ);
}

float SnapRotation(const Workspace& ws, float degrees) {
    return ws.Settings.Snap ? SnapDegrees(degrees) : degrees;
}

void SetSnap(Workspace& ws, SettingsStore& store, bool on) {
    ws.Settings.Snap = on;
    store.WriteBoolSetting("Snap", on);
    ws.Views->SyncToolbars();
}

} // namespace mervanto
