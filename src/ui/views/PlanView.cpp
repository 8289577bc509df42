// The plan view window: a camera looking down on the plan plane, the renderer's plan drawing plus
// the blue cursor and the 3D camera marker, mouse panning and dragging, ruler and selection.
#include "ui/views/PlanView.h"

#include "app/Prompter.h"
#include "app/Settings.h"
#include "app/ViewScene.h"
#include "model/Kit.h"
#include "ui/views/GlyphLists.h"

#include <QActionGroup>
#include <QToolBar>

namespace mervanto {

namespace {

void ResetPlanViewPoints(Match& m) {
    for (Stage& st : m.Stages) {
        ViewPoint& v = st.View;
        v.PlanCentreX = 500;
        v.PlanCentreY = 500;
        v.PlanHeight = 1000;
        v.RulerOriginX = 0;
        v.RulerOriginY = 0;
        v.RulerOn = 0;
        v.RulerDrag = 0;
    }
}

} // namespace

TPlanView::TPlanView(Workspace& ws, SettingsStore& store, Prompter& prompter, GlViewWindow& realView,
                     QWidget* parent)
    : GlViewWindow(ws, prompter,
                   {ws.Caches.PlanPrintMode, ws.View.PlanViewClientWidth, ws.View.PlanViewClientHeight},
                   parent) {
    setObjectName(QStringLiteral("PlanView"));
    setWindowTitle(QStringLiteral("Plan View"));
    ws_.Caches.PlanPrintMode = false;
    mouseTimer_.setObjectName(QStringLiteral("PvMouseTimer"));
    buildToolbar();
    buildWindow(ReadPlanViewPlace(store), {toolbar_});
    ResetPlanViewPoints(ws_.Match);
    followPaintsOf(realView);
}

void TPlanView::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("PlanViewToolBar"));
    // Text buttons kept tight, so the narrow plan window shows all of them.
    toolbar_->setStyleSheet(QStringLiteral("QToolButton { padding: 0px 2px; font-size: 11px; }"));
    connect(addButton("SpeedButton1", "Copy", "Copy this Window to Clipboard", false), &QAction::triggered,
            this, [this] { CopyToClipboard(); });
    auto* rulers = new QActionGroup(this);
    rulers->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QAction* zero =
        addButton("RulerButton1", "R0", "Turn on Zero based Ruler, Right mouse drag to position", true);
    QAction* cursor =
        addButton("RulerButton2", "R+", "Turn on Cursor based Ruler, Right mouse drag to position", true);
    rulers->addAction(zero);
    rulers->addAction(cursor);
    for (QAction* a : {zero, cursor})
        connect(a, &QAction::triggered, this, [this, zero, cursor] {
            SetRulers(ws_, zero->isChecked(), cursor->isChecked());
            FormPaint();
        });
    connect(addButton("ToolButton3", "Z+", "Zoom in", false), &QAction::triggered, this, [this] {
        ZoomPlan(ws_, true);
        FormPaint();
    });
    connect(addButton("ToolButton4", "Z-", "Zoom out", false), &QAction::triggered, this, [this] {
        ZoomPlan(ws_, false);
        FormPaint();
    });
    connect(addButton("ToolButton6", "Undo", "Undo Last Move", false), &QAction::triggered, this, [this] {
        UndoLastMove(ws_);
        FormPaint();
    });
}

void TPlanView::SyncRulerButtons() {
    const RulerButtons b = RulerButtonsFor(ws_.Match.Current().View);
    action(QStringLiteral("RulerButton1"))->setChecked(b.Zero);
    action(QStringLiteral("RulerButton2"))->setChecked(b.Cursor);
}

void TPlanView::canvasInit() {
    if (!contextUsable(false)) return;
    ws_.Caches.PlanFontListBase = BuildViewGlyphLists();
    InitViewState(false);
    contextReady_ = true;
}

GlViewWindow::Lens TPlanView::lens() const {
    return {kPlanFovY, kPlanNearPlane, kPlanFarPlane, 10};
}

int TPlanView::pickedName(const std::array<std::uint32_t, kSelectionWords>& buffer, int hits) const {
    return PlanPickedName(buffer.data(), kSelectionWords, hits);
}

void TPlanView::beforePaint() {
    if (ws_.Match.Current().View.Lighting) DisableLighting();
}

void TPlanView::drawFrame(bool picking) {
    if (ws_.Caches.PlanPrintMode) ws_.View.Monochrome = true;
    BeginPlanFrame(gl_, ws_.Match.Current().View);
    if (!picking) saved_ = CaptureView();
    FollowRulerDrag(ws_);
    const Scene scene = SceneOf(ws_);
    renderer_.DrawPlanObjects(gl_, scene, ws_.Caches);
    DrawPlanMarks(gl_, scene);
    ws_.View.Monochrome = false;
}

void TPlanView::canvasMove(QMouseEvent* event) {
    mouse_ = canvas_->pixelPos(event);
    // Motion in window pixels, as in the 3D view.
    filter_.Feed(2.0 * event->position().x(), -2.0 * event->position().y(), false);
    unprojectMouse();
    Vec3 ground;
    if (ws_.View.CursorTracking && RayPlanePoint(nearPoint_, farPoint_, {0, 0, 1}, {0, 0, 0}, ground)) {
        ws_.Match.CursorX = ground.x;
        ws_.Match.CursorZ = ground.y;
    }
    if (PlanViewMotion(ws_, filter_, ButtonsOf(event))) ws_.Views->RefreshMainWindow();
    repaintAfterInput();
}

void TPlanView::DoubleClickAt(QPoint pixel) {
    hold_.TimerFired = false;
    mouse_ = pixel;
    ApplyPick(ws_, PickName(pixel));
    FormPaint();
    ws_.View.CursorTracking = true;
    mouseTimer_.stop();
}

} // namespace mervanto
