// The few direct OpenGL and GLU calls the two view windows make around the renderer: projection,
// camera, clearing, lighting, matrix capture and unprojection. Kept apart from the Qt headers.
#pragma once

#include "render/OpenGlBackend.h"
#include "render/RangeGeometry.h"

#include <array>
#include <string>

namespace mervanto {

// The matrices and viewport of the last paint, for turning pointer positions into rays.
struct SavedView {
    std::array<double, 16> Modelview{};
    std::array<double, 16> Projection{};
    std::array<int, 4> Viewport{0, 0, 1, 1};
};

// Viewport (0, 0, w, h) and a perspective projection; a zero height counts as 1.
void LoadProjection(int width, int height, double fovY, double nearPlane, double farPlane);
// Depth test and smooth shading for the 3D view, neither for the plan; black clear colour.
void InitViewState(bool depthTest);
void ClearView(bool printMode);
void LoadIdentityModelview();
// Light 0 as a directional light fixed to the viewer, from the left, above and behind.
void PlaceLight0();
void LookAt(const Vec3& eye, const Vec3& centre);
// The lighting switch: ambient model, light 0 and colour material, or all off.
void SetLighting(bool on);
void DisableLighting();
SavedView CaptureView();
// Window point (origin bottom-left) at a window depth back into scene coordinates.
Vec3 UnProject(const SavedView& view, double x, double y, double depth);
void FinishFrame();

// The driver's vendor, renderer or version text (0, 1, 2) of the current context.
std::string GlInfo(int which);

} // namespace mervanto
