// Print pictures: the fitted plan or the overview camera worked out on the recorded drawing, then
// drawn with the stage's selection hidden and the cursor left out: the 3D picture in print mode,
// the plan as the plan export draws a sheet (numbered targets, tags kept apart) with its marks for
// the front edge and downrange.
#include "reports/PrintPictures.h"

#include "app/ViewScene.h"
#include "render/OpenGlBackend.h"
#include "render/ViewFrames.h"
#include "reports/CairoPage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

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
    Vec3 eye_;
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
    ws.View.CurrentEye = {eye.X, eye.Y, eye.Z};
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

PlanPlacement PrintPlanPlacement(const PrintLayout& layout, double pxPerMm) {
    const double widthMm = layout.Size.Width / pxPerMm, heightMm = layout.Size.Height / pxPerMm;
    const PlanExtents& shown = layout.Shown;
    PlanPlacement at;
    at.MmPerUnit =
        std::min(widthMm / std::max(shown.Width(), 1.0f), heightMm / std::max(shown.Height(), 1.0f));
    const double k = at.MmPerUnit;
    at.Origin.X = 0.5 * (widthMm - shown.Width() * k) - shown.MinX * k;
    at.Origin.Y = heightMm - 0.5 * (heightMm - shown.Height() * k) + shown.MinY * k;
    return at;
}

Picture DrawPrintPlan(Workspace& ws, const PrintLayout& layout, double pxPerMm) {
    const PictureStage stage(ws, layout.View);
    const StagePlan plan = PlanOfStage(ws);
    const int w = layout.Size.Width, h = layout.Size.Height;
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    {
        const ContextPtr cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        // Millimetres of the printed picture from here on, as on a sheet.
        cairo_scale(cr.get(), pxPerMm, pxPerMm);
        const PlanExtents& shown = layout.Shown;
        const PlanPlacement at = PrintPlanPlacement(layout, pxPerMm);
        const double k = at.MmPerUnit;
        DrawPlan(cr.get(), plan, at);
        // Downrange up the picture, in the margin right of the drawing, along its front part.
        const PagePoint foot = at.ToPage(0.5 * (layout.Drawn.MaxX + shown.MaxX), layout.Drawn.MinY);
        const double room = (shown.MaxX - layout.Drawn.MaxX) * k;
        const double length = std::clamp(0.3 * layout.Drawn.Height() * k, 8.0, 30.0);
        const double em = std::clamp(0.45 * room, 1.5, 3.0);
        cairo_t* c = cr.get();
        cairo_set_source_rgb(c, 0, 0, 0);
        cairo_set_line_width(c, 0.3);
        cairo_move_to(c, foot.X, foot.Y);
        cairo_line_to(c, foot.X, foot.Y - length + 1.2 * em);
        cairo_stroke(c);
        cairo_move_to(c, foot.X - 0.5 * em, foot.Y - length + 1.4 * em);
        cairo_line_to(c, foot.X + 0.5 * em, foot.Y - length + 1.4 * em);
        cairo_line_to(c, foot.X, foot.Y - length);
        cairo_close_path(c);
        cairo_fill(c);
        // Read from below, along the arrow and left of it.
        cairo_save(c);
        cairo_translate(c, foot.X - 0.3 * em, foot.Y);
        cairo_rotate(c, -0.5 * 3.14159265358979323846);
        UseFont(c, em);
        ShowText(c, 0, 0, "Downrange");
        cairo_restore(c);
    }
    cairo_surface_flush(surface.get());
    Picture picture;
    picture.Width = w;
    picture.Height = h;
    picture.Format = PixelFormat::Bgr24;
    picture.Rows = RowOrder::TopDown;
    picture.Pixels.resize(std::size_t(w) * h * 3);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::uint8_t* out = picture.Pixels.data();
    for (int row = 0; row < h; ++row) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(data + std::size_t(row) * stride);
        for (int x = 0; x < w; ++x) {
            *out++ = std::uint8_t(src[x]);
            *out++ = std::uint8_t(src[x] >> 8);
            *out++ = std::uint8_t(src[x] >> 16);
        }
    }
    return picture;
}

} // namespace mervanto
