// The workspace's side of a picture: which options a paint draws with, and the geometry and shot
// steps that keep the drawing itself free of writes to the document.
#include "app/ViewScene.h"

#include <algorithm>

namespace mervanto {

Scene SceneOf(const Workspace& ws) {
    DisplayOptions options;
    options.Monochrome = ws.View.Monochrome;
    options.ShowWalls = ws.Settings.GlobalShowWalls;
    options.Imperial = ws.Settings.Imperial;
    options.PrinterDarken = ws.Settings.PrinterDarken;
    options.ShootMode = ws.View.ShootMode;
    options.CursorTracking = ws.View.CursorTracking;
    options.SteelArc = ws.Settings.Rules.SteelDistance;
    return Scene{ws.Match, ws.Ranges, ws.Shots, options};
}

void PrepareRealPaint(Workspace& ws, bool realPainted) {
    const int rangeIndex = ws.Match.Current().RangeIndex;
    // The 3D draw shows a range only with a stage, and then only a range of the table.
    if (!ws.Match.StageReady || rangeIndex < 0 || rangeIndex >= kRangeSlots) return;
    const float step = ws.Settings.Imperial ? kImperialStep : kMetricStep;
    PrepareRangeGeometry(ws.Caches.Geometry, ws.Ranges.Main[rangeIndex], step, ws.Ranges.LinesStale,
                         realPainted, ws.View.CurrentEye);
}

ShotHit ShootFromView(Workspace& ws, const Vec3& pointerFar) {
    const Stage& stage = ws.Match.Current();
    const int rangeIndex = std::clamp(stage.RangeIndex, 0, kRangeSlots - 1);
    const Vec3 eye = ShotEye(stage.View);
    // A range changed since the last paint (a range choice, an undo) is shot at as it is now, not as
    // that paint left it; the next paint still rebuilds it for its own eye.
    if (ws.Ranges.LinesStale) {
        bool stale = true;
        PrepareRangeGeometry(ws.Caches.Geometry, ws.Ranges.Main[rangeIndex],
                             ws.Settings.Imperial ? kImperialStep : kMetricStep, stale, false, eye);
    }
    return FireShot(ws.Shots, ws.Caches.Geometry, ws.Ranges.Main[rangeIndex], eye,
                    ShotFarEnd(eye, pointerFar, ws.View.ViewDepth));
}

} // namespace mervanto
