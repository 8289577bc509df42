// Each picture makes its stage current, loads the view's projection and camera through the same
// render-side set-up the view windows use, draws the scene and reads the framebuffer back.
#include "reports/OffscreenPictures.h"

#include "app/ViewScene.h"
#include "render/OffscreenGl.h"
#include "render/ViewFrames.h"
#include "reports/PrintPictures.h"
#include "reports/Rtf.h"

namespace mervanto {

namespace {

// The caches name the glyph lists of the view windows' contexts; while an offscreen picture is
// drawn they name this source's own, and the windows' again afterwards.
class OwnGlyphs {
public:
    OwnGlyphs(SceneCaches& caches, PictureKind kind, unsigned base)
        : slot_(kind == PictureKind::RealView ? caches.RealFontListBase : caches.PlanFontListBase),
          kept_(slot_) {
        slot_ = base;
    }
    ~OwnGlyphs() { slot_ = kept_; }
    OwnGlyphs(const OwnGlyphs&) = delete;
    OwnGlyphs& operator=(const OwnGlyphs&) = delete;
    unsigned Base() const { return slot_; }

private:
    unsigned& slot_;
    unsigned kept_;
};

} // namespace

PictureSize DefaultPictureSize(PictureKind kind) {
    if (kind == PictureKind::RealView) return {kRealViewDefaultWidth, kRealViewDefaultHeight};
    return {kPlanViewDefaultWidth, kPlanViewDefaultHeight};
}

OffscreenPictures::OffscreenPictures(Workspace& ws) : ws_(ws), renderer_(ws.Catalogue) {}

OffscreenPictures::~OffscreenPictures() = default;

Picture OffscreenPictures::Take(int stageSlot, PictureKind kind, const PictureRequest& request) {
    return Framed(stageSlot, kind, request, true, DefaultPictureSize(kind));
}

bool OffscreenPictures::MakeCurrent(int stageSlot) {
    error_.clear();
    if (stageSlot < 0 || stageSlot >= kStageSlots) {
        error_ = "no stage slot " + std::to_string(stageSlot);
        return false;
    }
    if (ws_.Match.CurrentStage != stageSlot) {
        ws_.Match.CurrentStage = stageSlot;
        ws_.Ranges.LinesStale = true; // the picture shows the stage on its own range
    }
    return true;
}

Picture OffscreenPictures::Framed(int stageSlot, PictureKind kind, const PictureRequest& request, bool print,
                                  PictureSize viewSize) {
    if (!MakeCurrent(stageSlot)) return {};
    PrintLayout layout = LayOutPicture(ws_, renderer_, kind, request, {viewSize.Width, viewSize.Height});
    layout.Print = print && !request.Screen;
    if (kind == PictureKind::PlanView && layout.Print) return DrawPrintPlan(ws_, layout, kPrintDpi / 25.4);
    OffscreenGl* context = ContextFor(kind, {layout.Size.Width, layout.Size.Height});
    if (!context) {
        if (error_.empty()) error_ = "the offscreen context cannot draw at that size";
        return {};
    }
    const OwnGlyphs glyphs(ws_.Caches, kind, kind == PictureKind::RealView ? realLists_ : planLists_);
    DrawPrintPicture(ws_, renderer_, gl_, layout, glyphs.Base());
    Picture picture = context->ReadPicture();
    context->DoneCurrent();
    return picture;
}

OffscreenGl* OffscreenPictures::ContextFor(PictureKind kind, PictureSize size) {
    const bool real = kind == PictureKind::RealView;
    std::unique_ptr<OffscreenGl>& context = real ? real_ : plan_;
    if (context) return context->MakeCurrent(size.Width, size.Height) ? context.get() : nullptr;
    context = OffscreenGl::Create(size.Width, size.Height, error_);
    if (!context) return nullptr;
    // What each view sets up once when its context is made: the same glyphs as the views'.
    (real ? realLists_ : planLists_) = BuildViewGlyphLists();
    InitViewState(real);
    return context.get();
}

Picture OffscreenPictures::Draw(int stageSlot, PictureKind kind, PictureSize size, bool printMode) {
    if (!MakeCurrent(stageSlot)) return {};
    OffscreenGl* context = ContextFor(kind, size);
    if (!context) {
        if (error_.empty()) error_ = "the offscreen context cannot draw at that size";
        return {};
    }
    const bool real = kind == PictureKind::RealView;
    bool& printSwitch = real ? ws_.Caches.RealPrintMode : ws_.Caches.PlanPrintMode;
    printSwitch = printMode;
    const OwnGlyphs glyphs(ws_.Caches, kind, real ? realLists_ : planLists_);
    real ? DrawReal() : DrawPlan();
    Picture picture = context->ReadPicture();
    context->DoneCurrent();
    printSwitch = false;
    return picture;
}

void OffscreenPictures::DrawReal() {
    const ViewPoint& view = ws_.Match.Current().View;
    SetLighting(view.Lighting != 0);
    LoadProjection(real_->Width(), real_->Height(), kRealFovY, kRealNearPlane, ws_.View.ViewDepth);
    ClearView(ws_.Caches.RealPrintMode);
    // The walls face the eye the picture is taken from.
    ws_.View.CurrentEye = ShotEye(view);
    BeginRealFrame(gl_, view);
    PrepareRealPaint(ws_, true);
    renderer_.DrawScene(gl_, SceneOf(ws_), ws_.Caches);
    ws_.View.Monochrome = false;
    FinishFrame();
}

void OffscreenPictures::DrawPlan() {
    DisableLighting();
    LoadProjection(plan_->Width(), plan_->Height(), kPlanFovY, kPlanNearPlane, kPlanFarPlane);
    ClearView(ws_.Caches.PlanPrintMode);
    if (ws_.Caches.PlanPrintMode) ws_.View.Monochrome = true;
    BeginPlanFrame(gl_, ws_.Match.Current().View);
    // The plan shows the range table the 3D drawing keeps current.
    PrepareRealPaint(ws_, true);
    const Scene scene = SceneOf(ws_);
    renderer_.DrawPlanObjects(gl_, scene, ws_.Caches);
    DrawPlanMarks(gl_, scene);
    ws_.View.Monochrome = false;
    FinishFrame();
}

} // namespace mervanto
