// The plan view window: a camera looking down on the plan plane, the renderer's plan drawing plus
// the blue cursor and the 3D camera marker, mouse panning and dragging, ruler and selection, and
// the left-button tools over them: the rubber band and the measure.
#include "ui/views/PlanView.h"

#include "app/History.h"
#include "app/Prompter.h"
#include "app/Settings.h"
#include "app/ViewScene.h"
#include "model/Kit.h"
#include "render/HashingGl.h"

#include <QActionGroup>
#include <QToolBar>

namespace mervanto {

namespace {

// Each stage carries its own view point, so all of them are reset and not just the current one;
// otherwise switching stage would bring up an unset plan camera or ruler.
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
    buildToolbar(store);
    buildWindow(ReadPlanViewPlace(store), {rows_[0], rows_[1]}, false);
    ResetPlanViewPoints(ws_.Match);
    followPaintsOf(realView);
}

void TPlanView::buildToolbar(SettingsStore& store) {
    // Two rows of tight text buttons, so the narrow plan window shows all of them.
    const char* names[2] = {"PlanViewToolBar", "PlanViewToolBar2"};
    for (int r = 0; r < 2; ++r) {
        rows_[r] = new QToolBar(this);
        rows_[r]->setObjectName(QString::fromLatin1(names[r]));
        rows_[r]->setStyleSheet(QStringLiteral("QToolButton { padding: 0px 2px; font-size: 11px; }"));
    }
    toolbar_ = rows_[0];
    connect(addButton("SpeedButton1", "Copy", "Copy this Window to Clipboard", false), &QAction::triggered,
            this, [this] { copyToClipboard(); });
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
            formPaint();
        });
    connect(addButton("ToolButton3", "Z+", "Zoom in", false), &QAction::triggered, this, [this] {
        ZoomPlan(ws_, true);
        formPaint();
    });
    connect(addButton("ToolButton4", "Z-", "Zoom out", false), &QAction::triggered, this, [this] {
        ZoomPlan(ws_, false);
        formPaint();
    });
    toolbar_ = rows_[1];
    connect(addButton("ToolButton6", "Undo", "Undo Last Move", false), &QAction::triggered, this, [this] {
        UndoLastMove(ws_);
        formPaint();
    });
    addFitButton();
    connect(addButton("MeasureButton", "Measure", "Measure distances", true), &QAction::toggled, this,
            [this](bool on) {
                SetMeasuring(measure_, on);
                setStatusText({});
                formPaint();
            });
    addSnapButton(store);
}

void TPlanView::syncRulerButtons() {
    const RulerButtons b = RulerButtonsFor(ws_.Match.Current().View);
    action(QStringLiteral("RulerButton1"))->setChecked(b.Zero);
    action(QStringLiteral("RulerButton2"))->setChecked(b.Cursor);
}

void TPlanView::canvasInit() {
    if (!contextUsable(false)) return;
    ws_.Caches.PlanFontListBase = canvas_->glyphLists();
    InitViewState(false);
    contextReady_ = true;
}

// The last value is the pick region before scaling: PickName turns 10 into 15 on a desktop with a
// ratio of 1.5.
GlViewWindow::Lens TPlanView::lens() const {
    return {kPlanFovY, kPlanNearPlane, kPlanFarPlane, 10};
}

int TPlanView::pickedName(const std::array<std::uint32_t, kSelectionWords>& buffer, int hits) const {
    return PlanPickedName(buffer.data(), kSelectionWords, hits);
}

// Keeps the hash of the picture about to be drawn, as the mark of what the screen shows. Each
// paint therefore walks the drawing twice, first into the hash and then into GL.
void TPlanView::beforePaint() {
    shownHash_ = pictureHash();
    if (ws_.Match.Current().View.Lighting) DisableLighting();
}

void TPlanView::drawFrame(bool picking) {
    BeginPlanFrame(gl_, ws_.Match.Current().View);
    // Captured after the camera is loaded and before the drawing can touch the matrices. A picking
    // pass has its projection narrowed to the pick region, and saving that would send the
    // pointer's ray astray.
    if (!picking) saved_ = CaptureView();
    drawPlan(gl_);
    // The band and the measure line are left out of picking, so they cannot be hit in place of
    // what lies under them.
    if (!picking) drawToolMarks(gl_);
}

// Shared by the paint, the pick and the hash, so all three see the same scene. Monochrome is on
// for the length of a print-mode drawing and is cleared at the end, ready for the next one.
void TPlanView::drawPlan(Gl& gl) {
    if (ws_.Caches.PlanPrintMode) ws_.View.Monochrome = true;
    FollowRulerDrag(ws_);
    const Scene scene = SceneOf(ws_);
    renderer_.DrawPlanObjects(gl, scene, ws_.Caches);
    DrawPlanMarks(gl, scene);
    ws_.View.Monochrome = false;
}

void TPlanView::drawToolMarks(Gl& gl) {
    if (ws_.Caches.PlanPrintMode) return;
    PlanToolMarks marks;
    if (band_.Active) {
        marks.Band = true;
        marks.BandX0 = band_.Start.X;
        marks.BandY0 = band_.Start.Z;
        marks.BandX1 = band_.End.X;
        marks.BandY1 = band_.End.Z;
    }
    if (measure_.Shown) {
        marks.Line = true;
        marks.LineX0 = measure_.Start.X;
        marks.LineY0 = measure_.Start.Z;
        marks.LineX1 = measure_.End.X;
        marks.LineY1 = measure_.End.Z;
        marks.Text = MeasureMark(ws_, measure_);
        marks.TextEms = TextAdvance(marks.Text);
    }
    DrawPlanToolMarks(gl, marks, ws_.Match.Current().View, ws_.Caches.PlanFontListBase);
}

// Draws into a HashingGl instead of the screen, so equal hashes stand for equal pictures. What a
// paint sets outside drawPlan and drawToolMarks, such as the camera, the lighting and the
// framebuffer size, is mixed in by hand; a new input of that kind must be added here or its change
// would go unnoticed.
std::uint64_t TPlanView::pictureHash() {
    HashingGl hash;
    const ViewPoint& v = ws_.Match.Current().View;
    for (const float f : {v.PlanCentreX, v.PlanCentreY, v.PlanHeight}) hash.MixValue(f);
    hash.MixValue(v.Lighting);
    hash.MixValue(ws_.Caches.PlanPrintMode);
    const double ratio = canvas_->devicePixelRatioF();
    hash.MixValue(int(canvas_->width() * ratio));
    hash.MixValue(int(canvas_->height() * ratio));
    // The drawing may move the circle detail; the paint that follows must start where this did.
    SceneCaches& caches = ws_.Caches;
    const int segments = caches.DetailSegments;
    const bool detailNear = caches.DetailNear;
    drawPlan(hash);
    drawToolMarks(hash);
    caches.DetailSegments = segments;
    caches.DetailNear = detailNear;
    return hash.Value();
}

void TPlanView::canvasMove(QMouseEvent* event) {
    mouse_ = canvas_->pixelPos(event);
    // Motion in window pixels, as in the 3D view.
    filter_.Feed(2.0 * event->position().x(), -2.0 * event->position().y(), false);
    unprojectMouse();
    Vec3 ground;
    const bool onFloor = RayPlanePoint(nearPoint_, farPoint_, {0, 0, 1}, {0, 0, 0}, ground);
    if (ws_.View.CursorTracking && onFloor) {
        ws_.Match.CursorX = ground.X;
        ws_.Match.CursorZ = ground.Y;
    }
    // The band and the measure take the left drag: nothing pans or moves under them.
    if (band_.Active || measure_.Dragging) {
        if (onFloor) dragTool({ground.X, ground.Y});
    } else if (PlanViewMotion(ws_, filter_, ButtonsOf(event))) {
        ws_.Views->RefreshMainWindow();
    }
    repaintAfterInput();
}

PlanPoint TPlanView::planPointOf(QMouseEvent* event) {
    mouse_ = canvas_->pixelPos(event);
    unprojectMouse();
    Vec3 ground;
    if (!floorUnderMouse(ground)) return {ws_.Match.CursorX, ws_.Match.CursorZ};
    return {ground.X, ground.Y};
}

// The base class starts the hold timer for every press, tool or not. A repaint is needed only when
// a tool has begun.
void TPlanView::canvasPress(QMouseEvent* event) {
    GlViewWindow::canvasPress(event);
    if (startTool(event)) repaintAfterInput();
}

bool TPlanView::startTool(QMouseEvent* event) {
    // The press of a double click belongs to its pick.
    if (event->type() == QEvent::MouseButtonDblClick || event->button() != Qt::LeftButton) return false;
    const MouseButtons buttons = ButtonsOf(event);
    if (!measure_.On && !buttons.Shift) return false; // an ordinary press needs no pick
    const int picked = pickName(canvas_->pixelPos(event));
    const PlanPoint at = planPointOf(event);
    if (StartMeasure(ws_, measure_, at, picked)) {
        setStatusText(MeasureText(ws_, measure_));
        return true;
    }
    if (!StartsBand(ws_, buttons, picked)) return false;
    StartBand(band_, at);
    return true;
}

void TPlanView::dragTool(PlanPoint at) {
    DragBand(band_, at);
    if (DragMeasure(measure_, at)) setStatusText(MeasureText(ws_, measure_));
}

// Ending a measure returns before any CommandStep is made, and the base release is skipped with
// it. Other releases, the right button's during a measure included, go on to the base class, after
// the band when one is active.
void TPlanView::canvasRelease(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    if (left && measure_.Dragging) {
        // A measure changes nothing, the blue cursor's freeze included; its line stays.
        EndMeasure(measure_);
        return;
    }
    const CommandStep step(ws_); // the band's selection and the release's own rules: one step
    if (left && band_.Active) {
        // Adds to the selection; a band that caught nothing leaves it as it was.
        FinishBand(ws_, band_);
        repaintAfterInput(); // the band's outline goes
    }
    GlViewWindow::canvasRelease(event);
}

// Reads the ray as it stands, so unprojectMouse must have run for the current mouse_. Returns
// false when the ray does not meet the plane z = 0.
bool TPlanView::floorUnderMouse(Vec3& point) const {
    return RayPlanePoint(nearPoint_, farPoint_, {0, 0, 1}, {0, 0, 0}, point);
}

void TPlanView::wheelZoom(bool in, const Vec3* underPointer) {
    WheelZoomPlan(ws_, in, underPointer);
}

void TPlanView::fit() {
    FitPlan(ws_, aspect());
    // With the rest of the command's repaints: a paint now would show the range lines the 3D view
    // has yet to rebuild, and be painted again after it.
    ShowLater(ws_, kShowPlanView);
}

void TPlanView::doubleClickAt(QPoint pixel) {
    hold_.TimerFired = false;
    mouse_ = pixel;
    applyPick(pickName(pixel));
    formPaint();
    ws_.View.CursorTracking = true;
    mouseTimer_.stop();
}

} // namespace mervanto
