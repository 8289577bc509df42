// The views' camera and frame set-up over the GL backend's projection helpers and the Gl interface,
// shared by the view windows and the offscreen pictures so both show a stage the same way.
#include "render/ViewFrames.h"

#include "render/OpenGlBackend.h"

#include <cmath>

namespace mervanto {

void BeginRealFrame(Gl& gl, const ViewPoint& s) {
    LoadIdentityModelview();
    if (s.Lighting) PlaceLight0();
    if (s.WalkMode) {
        const double h = Radians<double>(s.WalkHeading);
        LookAt({s.WalkX, s.EyeHeight, s.WalkZ},
               {s.WalkX + float(std::sin(h)), s.EyeHeight - s.WalkTilt, s.WalkZ - float(std::cos(h))});
    } else {
        LookAt({s.FlyEye[0], s.FlyEye[1], s.FlyEye[2]}, {s.FlyTarget[0], s.FlyTarget[1], s.FlyTarget[2]});
    }
    gl.InitNames();
    gl.PushName(0);
    gl.Enable(Cap::CullFace);
}

void BeginPlanFrame(Gl& gl, const ViewPoint& s) {
    LoadIdentityModelview();
    LookAt({s.PlanCentreX, s.PlanCentreY, s.PlanHeight}, {s.PlanCentreX, s.PlanCentreY, 0});
    gl.InitNames();
    gl.PushName(0);
}

void DrawPlanMarks(Gl& gl, const Scene& scene) {
    const Match& m = scene.Match;
    const ViewPoint& s = m.Current().View;
    gl.LoadName(-1);
    if (!scene.Options.ShootMode) {
        scene.Options.CursorTracking ? gl.Color3f(1, 1, 0) : gl.Color3f(0, 1, 1);
        gl.Begin(Prim::Lines);
        gl.Vertex2f(m.CursorX - 25, m.CursorZ);
        gl.Vertex2f(m.CursorX + 25, m.CursorZ);
        gl.Vertex2f(m.CursorX, m.CursorZ + 25);
        gl.Vertex2f(m.CursorX, m.CursorZ - 25);
        gl.End();
    }
    float mx, my, c;
    if (s.WalkMode) {
        mx = s.WalkX;
        my = -s.WalkZ;
        c = s.WalkHeading;
    } else {
        mx = s.FlyEye[0];
        my = -s.FlyEye[2];
        c = s.FlyAzimuth - 90;
    }
    gl.Color3f(1, 1, 1);
    gl.Begin(Prim::LineLoop);
    gl.Vertex2f(mx - 10, my + 10);
    gl.Vertex2f(mx + 10, my + 10);
    gl.Vertex2f(mx + 20, my);
    gl.Vertex2f(mx + 10, my - 10);
    gl.Vertex2f(mx - 10, my - 10);
    gl.Vertex2f(mx - 20, my);
    gl.End();
    gl.Begin(Prim::Lines);
    for (const float side : {-22.0f, 22.0f}) {
        gl.Vertex2f(mx, my);
        gl.Vertex2f(mx + 50 * std::sin(Radians(c + side)), my + 50 * std::cos(Radians(c + side)));
    }
    gl.End();
}

} // namespace mervanto
