// The views' camera and frame set-up over the GL backend's projection helpers and the Gl interface,
// shared by the view windows and the offscreen pictures so both show a stage the same way.
#include "render/ViewFrames.h"

#include "render/Glyphs.h"
#include "render/OpenGlBackend.h"

#include <algorithm>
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
        LookAt(s.FlyEye, s.FlyTarget);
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
        mx = s.FlyEye.X;
        my = -s.FlyEye.Z;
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

namespace {

void PlanText(Gl& gl, std::string_view text, float x, float y, float size, float degrees, unsigned fontBase) {
    gl.PushMatrix();
    gl.ListBase(fontBase);
    gl.Translatef(x, y, 0);
    if (degrees != 0) gl.Rotatef(degrees, 0, 0, 1);
    gl.Scalef(size, size, 0);
    gl.CallLists(text);
    gl.PopMatrix();
}

} // namespace

void DrawPlanPrintMarks(Gl& gl, const PlanExtents& drawn, const PlanExtents& shown, float frontWidth,
                        unsigned fontBase) {
    gl.LoadName(-1);
    gl.Color3f(0, 0, 0);
    // The margin is what the picture shows beyond the drawing; the marks stay inside it.
    const float margin =
        std::min({drawn.MinX - shown.MinX, shown.MaxX - drawn.MaxX, drawn.MinY - shown.MinY});
    const float size = std::min(0.4f * margin, std::max(shown.Width(), shown.Height()) / 55);
    static constexpr std::string_view kFront = "Front edge", kDownrange = "Downrange";

    const float frontMid = 0.5f * (std::max(0.0f, drawn.MinX) + std::min(frontWidth, drawn.MaxX));
    const float below = std::min(0.0f, drawn.MinY) - 0.5f * margin - 0.5f * size;
    PlanText(gl, kFront, frontMid - 0.5f * float(TextAdvance(kFront)) * size, below, size, 0, fontBase);

    const float x = shown.MaxX - 0.3f * margin, length = 6 * size;
    const float y0 = drawn.MinY, y1 = y0 + length, head = 0.6f * size;
    gl.Begin(Prim::Lines);
    gl.Vertex2f(x, y0);
    gl.Vertex2f(x, y1);
    gl.End();
    gl.Disable(Cap::CullFace);
    gl.Begin(Prim::Triangles);
    gl.Vertex2f(x - 0.5f * head, y1 - head);
    gl.Vertex2f(x + 0.5f * head, y1 - head);
    gl.Vertex2f(x, y1 + 0.2f * head);
    gl.End();
    // Read from below, as a label along the arrow.
    PlanText(gl, kDownrange, x - 0.3f * size, y0, size, 90, fontBase);
}

void DrawPlanToolMarks(Gl& gl, const PlanToolMarks& marks, const ViewPoint& view, unsigned fontBase) {
    if (!marks.Band && !marks.Line) return;
    gl.LoadName(-1);
    if (marks.Band) {
        // Light grey dashes read on the black plan and on the props' colours alike.
        gl.Color3f(0.85f, 0.85f, 0.85f);
        gl.Enable(Cap::LineStipple);
        gl.LineStipple(1, 0x0F0F);
        gl.Begin(Prim::LineLoop);
        gl.Vertex2f(marks.BandX0, marks.BandY0);
        gl.Vertex2f(marks.BandX1, marks.BandY0);
        gl.Vertex2f(marks.BandX1, marks.BandY1);
        gl.Vertex2f(marks.BandX0, marks.BandY1);
        gl.End();
        gl.Disable(Cap::LineStipple);
    }
    if (marks.Line) {
        // Magenta: no prop, range line, ruler or cursor is drawn in it.
        gl.Color3f(1, 0.35f, 1);
        const float size = view.PlanHeight / 37, tick = size / 3;
        gl.Begin(Prim::Lines);
        gl.Vertex2f(marks.LineX0, marks.LineY0);
        gl.Vertex2f(marks.LineX1, marks.LineY1);
        for (const float end : {0.0f, 1.0f}) { // a small cross at each end
            const float x = end ? marks.LineX1 : marks.LineX0, y = end ? marks.LineY1 : marks.LineY0;
            gl.Vertex2f(x - tick, y);
            gl.Vertex2f(x + tick, y);
            gl.Vertex2f(x, y - tick);
            gl.Vertex2f(x, y + tick);
        }
        gl.End();
        if (!marks.Text.empty()) {
            // Beside the pointer's end, a little above it, where the hand is looking.
            const bool onRight = marks.LineX1 > view.PlanCentreX;
            const float x = onRight ? marks.LineX1 - tick - float(marks.TextEms) * size : marks.LineX1 + tick;
            gl.PushMatrix();
            gl.ListBase(fontBase);
            gl.Translatef(x, marks.LineY1 + tick, 0);
            gl.Scalef(size, size, 0);
            gl.CallLists(marks.Text);
            gl.PopMatrix();
        }
    }
}

} // namespace mervanto
