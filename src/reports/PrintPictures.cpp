// Print pictures: the fitted plan or the overview camera worked out on the recorded drawing, then
// drawn in print mode with the stage's selection hidden, the cursor left out and the plan's marks
// for the front edge and downrange.
#include "reports/PrintPictures.h"

#include "app/ViewScene.h"
#include "render/OpenGlBackend.h"
#include "render/ViewFrames.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {

// Puts the picture's camera into the current stage and hides its selection for as long as the
// picture is measured and drawn; everything goes back as it was afterwards.
class PictureStage {
public:
    PictureStage(Workspace& ws, const ViewPoint& view)
        : ws_(ws), stage_(ws.Match.Current()), view_(stage_.View), eye_(ws.View.CurrentEye),
          segments_(ws.Caches.DetailSegments), near_(ws.Caches.DetailNear) {
        for (int i = 0; i < kPropSlots; ++i) selected_[i] = stage_.Props[i].Selected;
        for (Prop& p : stage_.Props) p.Selected = 0;
        stage_.View = view;
        stage_.View.SelectionActive = 0;
        // The circle detail carries over from one paint to the next; a picture starts as the
        // caches do, so that it does not depend on what was painted before.
        ws.Caches.DetailSegments = 8;
        ws.Caches.DetailNear = true;
    }
    ~PictureStage() {
        for (int i = 0; i < kPropSlots; ++i) stage_.Props[i].Selected = selected_[i];
        stage_.View = view_;
        ws_.View.CurrentEye = eye_;
        ws_.Caches.DetailSegments = segments_;
        ws_.Caches.DetailNear = near_;
    }
    PictureStage(const PictureStage&) = delete;
    PictureStage& operator=(const PictureStage&) = delete;

private:
    Workspace& ws_;
    Stage& stage_;
    ViewPoint view_;
    std::array<float, 3> eye_;
    int segments_;
    bool near_;
    std::array<std::uint8_t, kPropSlots> selected_{};
};

// The scene as printed: no blue cursor.
Scene PrintScene(const Workspace& ws) {
    Scene scene = SceneOf(ws);
    scene.Options.Cursor = false;
    return scene;
}

void SetEye(Workspace& ws, const ViewPoint& view) {
    const Vec3 eye = ShotEye(view);
    ws.View.CurrentEye = {eye.x, eye.y, eye.z};
}

} // namespace

PrintLayout LayOutPicture(Workspace& ws, const SceneRenderer& renderer, PictureKind kind,
                          const PictureRequest& request, PixelSize viewSize) {
    PrintLayout layout;
    layout.Kind = kind;
    layout.View = ws.Match.Current().View;
    layout.View.SelectionActive = 0;
    layout.FarPlane = ws.View.ViewDepth;
    layout.FovY = kRealFovY;
    const PixelSize box = request.MaxWidth > 0 && request.MaxHeight > 0
                              ? PixelSize{request.MaxWidth, request.MaxHeight}
                              : viewSize;
    const PictureStage stage(ws, layout.View);
    if (kind == PictureKind::PlanView) {
        PrepareRealPaint(ws, true); // the plan draws the range table the 3D drawing keeps
        const Scene scene = PrintScene(ws);
        layout.Drawn = PlanDrawingExtents(renderer, scene, ws.Caches);
        const PlanFrame frame = FitPlanFrame(layout.Drawn);
        layout.Shown = frame.Shown;
        layout.View.PlanCentreX = frame.CentreX;
        layout.View.PlanCentreY = frame.CentreY;
        layout.View.PlanHeight = frame.Height;
        layout.Size = FitPictureSize(frame.Aspect, box.Width, box.Height);
        return layout;
    }
    if (request.Camera == PictureCamera::Given) {
        layout.View = request.View;
        layout.View.SelectionActive = 0;
        layout.FovY = request.FovY;
        layout.Print = !request.Screen;
        layout.Size = {std::max(1, box.Width), std::max(1, box.Height)};
        return layout;
    }
    if (request.Camera == PictureCamera::Saved) {
        layout.Size =
            FitPictureSize(double(viewSize.Width) / std::max(1, viewSize.Height), box.Width, box.Height);
        return layout;
    }
    // The overview has one shape wherever it is taken, so the program and the tool agree.
    const double aspect = double(kRealViewDefaultWidth) / kRealViewDefaultHeight;
    layout.Size = FitPictureSize(aspect, box.Width, box.Height);
    // Measured from a camera of its own over the bay, so the stored one (which turns the labels
    // and sets the circle detail) leaves the overview as it is.
    ViewPoint measuring = layout.View;
    const Stage& st = ws.Match.Current();
    const bool ranged = st.RangeIndex >= 0 && st.RangeIndex < kRangeSlots;
    const Range* range = ranged ? &ws.Ranges.Main[st.RangeIndex] : nullptr;
    measuring.WalkMode = 0;
    measuring.FlyAzimuth = 90;
    measuring.FlyElevation = 60;
    measuring.FlyDistance = 2000;
    measuring.FlyTarget = {range ? 0.5f * range->FrontWidth : 0, 0, range ? -0.5f * range->Length : 0};
    RecomputeFlyEye(measuring);
    const PictureStage measured(ws, measuring);
    SetEye(ws, measuring);
    PrepareRealPaint(ws, true);
    const OverviewFit fit = FitOverviewCamera(renderer, PrintScene(ws), ws.Caches, aspect, ws.View.ViewDepth);
    layout.View = fit.View;
    layout.View.SelectionActive = 0;
    layout.FarPlane = fit.FarPlane;
    return layout;
}

void DrawPrintPicture(Workspace& ws, const SceneRenderer& renderer, Gl& gl, const PrintLayout& layout,
                      unsigned fontBase) {
    const PictureStage stage(ws, layout.View);
    const ViewPoint& view = ws.Match.Current().View;
    const int w = layout.Size.Width, h = layout.Size.Height;
    const bool print = layout.Print;
    // Lines a pixel wide fade on paper once a picture is large enough to be printed sharp.
    SetLineWidth(float(std::clamp(std::lround(std::min(w, h) / 600.0), 1L, 4L)));
    if (layout.Kind == PictureKind::RealView) {
        ws.Caches.RealPrintMode = print;
        SetLighting(view.Lighting != 0);
        LoadProjection(w, h, layout.FovY, kRealNearPlane, layout.FarPlane);
        ClearView(print);
        SetEye(ws, view); // the walls face the eye the picture is taken from
        BeginRealFrame(gl, view);
        PrepareRealPaint(ws, true);
        renderer.DrawScene(gl, PrintScene(ws), ws.Caches);
        ws.Caches.RealPrintMode = false;
    } else {
        ws.Caches.PlanPrintMode = print;
        DisableLighting();
        // A stage with props far off the bay has its camera higher than the view's far plane.
        LoadProjection(w, h, kPlanFovY, kPlanNearPlane, std::max(kPlanFarPlane, 2.0 * view.PlanHeight));
        ClearView(print);
        ws.View.Monochrome = print;
        BeginPlanFrame(gl, view);
        PrepareRealPaint(ws, true);
        const Scene scene = PrintScene(ws);
        renderer.DrawPlanObjects(gl, scene, ws.Caches);
        const Stage& st = ws.Match.Current();
        const bool ranged = st.RangeIndex >= 0 && st.RangeIndex < kRangeSlots;
        const float front = ranged ? ws.Ranges.Main[st.RangeIndex].FrontWidth : layout.Drawn.MaxX;
        if (print) DrawPlanPrintMarks(gl, layout.Drawn, layout.Shown, front, fontBase);
        ws.View.Monochrome = false;
        ws.Caches.PlanPrintMode = false;
    }
    SetLineWidth(1);
    FinishFrame();
}

} // namespace mervanto
