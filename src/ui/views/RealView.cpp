// The 3D view window: toolbar, camera set-up around the renderer's scene, mouse navigation with the
// press-and-hold cursor freeze, selection and shooting by double click, and the clipboard copy.
#include "ui/views/RealView.h"

#include "app/BenchMark.h"
#include "app/PlanTools.h"
#include "app/Prompter.h"
#include "app/Settings.h"
#include "app/ViewScene.h"
#include "model/Kit.h"

#include <QActionGroup>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QWindow>

namespace mervanto {

namespace {

// A pick is a whole pass over the scene: the readout waits until the pointer has rested this long.
constexpr int kRestMilliseconds = 100;

// The 3D fields of every stage's camera record back to their start values; the plan fields stay.
void ResetRealViewPoints(Match& m) {
    const ViewPoint d = DefaultViewPoint();
    for (Stage& st : m.Stages) {
        const ViewPoint old = st.View;
        ViewPoint& v = st.View;
        // The whole record is overwritten first and eight plan and ruler fields are then copied
        // back from old. A plan field added to ViewPoint needs its own line below, or building
        // this window resets it in every stage.
        v = d;
        v.PlanCentreX = old.PlanCentreX;
        v.PlanCentreY = old.PlanCentreY;
        v.PlanHeight = old.PlanHeight;
        v.RulerOriginX = old.RulerOriginX;
        v.RulerOriginY = old.RulerOriginY;
        v.RulerDrag = old.RulerDrag;
        v.RulerOn = old.RulerOn;
        v.RulerFromCursor = old.RulerFromCursor;
    }
}

} // namespace

TRealView::TRealView(Workspace& ws, SettingsStore& store, Prompter& prompter, QWidget* parent)
    : GlViewWindow(ws, prompter,
                   {ws.Caches.RealPrintMode, ws.View.RealViewClientWidth, ws.View.RealViewClientHeight},
                   parent) {
    setObjectName(QStringLiteral("RealView"));
    setWindowTitle(QStringLiteral("Real View"));
    ws_.View.CursorTracking = true;
    mouseTimer_.setObjectName(QStringLiteral("MouseTimer"));
    buildToolbar(store);
    // buildToolbar has to run before this call, because both toolbarRows_ pointers are null until
    // it has made the bars.
    buildWindow(ReadRealViewPlace(store), {toolbarRows_[0], toolbarRows_[1]}, true);
    ResetRealViewPoints(ws_.Match);
    restTimer_.setObjectName(QStringLiteral("RestTimer"));
    restTimer_.setSingleShot(true);
    // Every accepted move starts the single-shot timer again, so a steady drag causes no picks and
    // the readout runs once, 100 ms after the last such move.
    restTimer_.setInterval(kRestMilliseconds);
    connect(&restTimer_, &QTimer::timeout, this, [this] { showDistance(); });
}

void TRealView::buildToolbar(SettingsStore& store) {
    // Two rows of text buttons: the camera switches, then the tools; one row would not fit the
    // window's default width.
    for (int r = 0; r < 2; ++r) {
        toolbarRows_[r] = new QToolBar(this);
        toolbarRows_[r]->setObjectName(QStringLiteral("RealViewToolBar%1").arg(r + 1));
        toolbarRows_[r]->setStyleSheet(QStringLiteral("QToolButton { padding: 0px 2px; font-size: 11px; }"));
    }
    // toolbar_ is the row being filled: the separators below go to whatever it points at. It moves
    // to the second row halfway through and stays there afterwards.
    toolbar_ = toolbarRows_[0];

    auto* heights = new QActionGroup(this);
    static constexpr struct {
        const char *name, *text, *hint;
        int tag;
    } kHeights[] = {
        {"RealViewStand", "Stand", "Walking is at Standing height", 150},
        {"RealViewKneel", "Kneel", "Walking is at kneeling height", 100},
        {"RealViewLieDown", "Lie", "Walking is at lying down height", 10},
    };
    for (const auto& h : kHeights) {
        QAction* a = addButton(h.name, h.text, h.hint, true);
        heights->addAction(a);
        // The handler outlives the loop and its reference h, so it captures its own copy of the
        // height.
        const int tag = h.tag;
        connect(a, &QAction::triggered, this, [this, tag] {
            SetEyeHeight(ws_, tag);
            formPaint();
        });
    }
    action(QStringLiteral("RealViewStand"))->setChecked(true);

    toolbar_->addSeparator();
    auto* modes = new QActionGroup(this);
    QAction* walk = addButton("RealViewWalk", "Walk", "Walk around the Range", true);
    QAction* fly = addButton("RealViewOverHead", "Fly", "Fly over the range for an Overhead view", true);
    modes->addAction(walk);
    modes->addAction(fly);
    walk->setChecked(true);
    for (QAction* a : {walk, fly}) {
        // One handler serves both buttons: tag is true for Walk and false for Fly, and it also
        // decides whether the Jump button can be used.
        const bool tag = a == walk;
        connect(a, &QAction::triggered, this, [this, tag] {
            SetWalkMode(ws_, tag);
            action(QStringLiteral("MouseWalkJump"))->setEnabled(tag);
            formPaint();
        });
    }

    toolbar_->addSeparator();
    auto* looks = new QActionGroup(this);
    QAction* wire = addButton("WireFrame", "Wire", "Show props as Wire Frame", true);
    QAction* solid = addButton("Solid", "Solid", "Show props as shaded solids", true);
    looks->addAction(wire);
    looks->addAction(solid);
    solid->setChecked(true);
    for (QAction* a : {wire, solid}) {
        const bool tag = a == wire;
        connect(a, &QAction::triggered, this, [this, tag] {
            SetWireFrame(ws_, tag);
            formPaint();
        });
    }

    toolbar_->addSeparator();
    QAction* light =
        addButton("LightButton", "Light", "Turn on Lighting, slower but better for printing", true);
    connect(light, &QAction::triggered, this, [this, light] {
        // A click has already flipped the checkable button. The state that ToggleLighting returns
        // overrides that, so button and stage cannot disagree.
        light->setChecked(ToggleLighting(ws_));
        lightingToContext();
        formPaint();
    });
    toolbar_ = toolbarRows_[1];
    connect(addButton("SpeedButton1", "Copy", "Copy this Window to the Clipboard", false),
            &QAction::triggered, this, [this] { copyToClipboard(); });
    toolbar_->addSeparator();
    connect(addButton("ToolButton6", "Z+", "Zoom in for Fly mode", false), &QAction::triggered, this, [this] {
        ZoomFly(ws_, true);
        formPaint();
    });
    connect(addButton("ToolButton7", "Z-", "Zoom out for Fly mode", false), &QAction::triggered, this,
            [this] {
                ZoomFly(ws_, false);
                formPaint();
            });

    toolbar_->addSeparator();
    auto* clicks = new QActionGroup(this);
    QAction* select = addButton("SelectButton", "Select", "Double click selects a prop", true);
    QAction* shoot = addButton("ShootRayButton", "Shoot", "Double click shoots a prop", true);
    clicks->addAction(select);
    clicks->addAction(shoot);
    select->setChecked(true);
    for (QAction* a : {select, shoot}) {
        const bool tag = a == shoot;
        connect(a, &QAction::triggered, this, [this, tag, select, shoot] {
            // Both checks are set from tag, so the pair is right whichever of the two buttons was
            // clicked.
            shoot->setChecked(tag);
            select->setChecked(!tag);
            SetShootMode(ws_, tag); // deselects, which repaints both views
        });
    }
    toolbar_->addSeparator();
    connect(addButton("ToolButton10", "Undo", "Undo Last Move", false), &QAction::triggered, this, [this] {
        UndoLastMove(ws_);
        formPaint();
    });
    toolbar_->addSeparator();
    addFitButton();
    QAction* jump = addButton("MouseWalkJump", "Jump", "Jump to Blue cursor in Walk mode", false);
    // Jump starts disabled and is switched on later, by a click on Walk or by syncToolbar when
    // JumpEnabled is set.
    jump->setEnabled(false);
    connect(jump, &QAction::triggered, this, [this] {
        // When JumpToCursor returns false no repaint is asked for.
        if (JumpToCursor(ws_)) formPaint();
    });
    toolbar_->addSeparator();
    addSnapButton(store);
}

// Brings the buttons in line with the current stage's camera record. setChecked does not emit
// triggered, so none of the button handlers run from here and no command or repaint is set off.
void TRealView::syncToolbar() {
    const RealToolbar t = RealToolbarFor(ws_.Match.Current().View);
    action(QStringLiteral("RealViewStand"))->setChecked(t.Stand);
    action(QStringLiteral("RealViewKneel"))->setChecked(t.Kneel);
    action(QStringLiteral("RealViewLieDown"))->setChecked(t.LieDown);
    action(QStringLiteral("LightButton"))->setChecked(t.Light);
    action(QStringLiteral("RealViewWalk"))->setChecked(t.Walk);
    action(QStringLiteral("RealViewOverHead"))->setChecked(t.OverHead);
    action(QStringLiteral("WireFrame"))->setChecked(t.WireFrame);
    action(QStringLiteral("Solid"))->setChecked(t.Solid);
    action(QStringLiteral("MouseWalkJump"))->setEnabled(t.JumpEnabled);
    // The click mode is read from the workspace's view state and not from the stage's record, so
    // it stays the same when another stage becomes current.
    action(QStringLiteral("SelectButton"))->setChecked(!ws_.View.ShootMode);
    action(QStringLiteral("ShootRayButton"))->setChecked(ws_.View.ShootMode);
}

void TRealView::lightingToContext() {
    if (!contextReady_) return; // the context picks the switch up when it is made
    // Button handlers run outside a paint, when this context need not be current, so it is made
    // current around the GL call and released again.
    canvas_->makeCurrent();
    SetLighting(ws_.Match.Current().View.Lighting != 0);
    canvas_->doneCurrent();
}

void TRealView::applyLighting() {
    ws_.Match.Current().View.WalkTilt = 0;
    lightingToContext();
    RecountRounds(ws_);
}

void TRealView::formResize() {
    // The size is recorded before the paint, so that the frame is drawn with the new one.
    recordClientSize();
    formPaint();
}

void TRealView::canvasInit() {
    // With an unusable context contextReady_ keeps its value, false on a first failure.
    // lightingToContext and openGlInfo then return early, and the benchmark is told that the view
    // is not ready.
    if (!contextUsable(true)) return;
    ws_.Caches.RealFontListBase = canvas_->glyphLists();
    InitViewState(true);
    SetLighting(ws_.Match.Current().View.Lighting != 0);
    // Set last, once the glyph lists, the depth test and the lighting are in place, because other
    // methods take it as leave to use the context.
    contextReady_ = true;
}

void TRealView::beforePaint() {
    SetLighting(ws_.Match.Current().View.Lighting != 0);
    syncDragHint();
}

// hintShown_ tells what the status line holds: true for the hint, which may be empty, and false
// for a distance. The cursor is updated in either case; only the text is held back while a
// distance is showing.
void TRealView::syncDragHint() {
    const std::string hint = DragHintText(ws_);
    if (QWindow* surface = canvas_->surface()) {
        if (hint.empty())
            surface->unsetCursor();
        else
            surface->setCursor(Qt::SizeAllCursor);
    }
    // A distance readout keeps the line until the pointer moves on.
    if (!hintShown_ && !statusText().isEmpty()) return;
    setStatusText(hint);
    hintShown_ = true;
}

GlViewWindow::Lens TRealView::lens() const {
    return {kRealFovY, kRealNearPlane, ws_.View.ViewDepth, 2};
}

int TRealView::pickedName(const std::array<std::uint32_t, kSelectionWords>& buffer, int hits) const {
    return NearestHitName(buffer.data(), kSelectionWords, hits);
}

void TRealView::drawFrame(bool picking) {
    BeginRealFrame(gl_, ws_.Match.Current().View);
    // A pick leaves saved_ alone, so turning pointer positions into rays keeps using the matrices
    // of the last real paint and not those set up for picking.
    if (!picking) saved_ = CaptureView();
    PrepareRealPaint(ws_, painted());
    renderer_.DrawScene(gl_, SceneOf(ws_), ws_.Caches);
    // Every pass ends with Monochrome off, picks included, so a caller that wants it has to set it
    // again before the next frame.
    ws_.View.Monochrome = false;
}

void TRealView::canvasMove(QMouseEvent* event) {
    // mouse_ is in framebuffer pixels, y down, as picks need it, while the filter below gets
    // logical pixels with y up. At a desktop scale of 2, a hand movement of 10 logical pixels
    // moves mouse_ by 20 but the filter by 10.
    mouse_ = canvas_->pixelPos(event);
    // Motion in window pixels: walking and flying go as fast for the hand on a scaled desktop.
    if (!filter_.Feed(event->position().x(), -event->position().y(), true)) return;
    // A move the filter rejects has returned above, so it neither restarts the timer nor clears a
    // distance from the status line.
    restTimer_.start();
    // The ray has to be renewed before the floor test below, which reads nearPoint_ and farPoint_.
    unprojectMouse();
    const WallQuad& floor = ws_.Caches.Geometry.Quads[FloorSurface];
    Vec3 ground;
    // If the ray misses the floor plane, ground is not used and the cursor keeps its last place.
    if (ws_.View.CursorTracking && RayPlanePoint(nearPoint_, farPoint_, floor.Normal, floor.Point, ground)) {
        ws_.Match.CursorX = ground.X;
        // The cursor's Z runs opposite to the scene's: a hit at scene Z -250 is stored as 250.
        ws_.Match.CursorZ = -ground.Z;
    }
    if (RealViewMotion(ws_, filter_, ButtonsOf(event))) ws_.Views->RefreshMainWindow();
    // The pointer moved off whatever the readout named.
    hintShown_ = true;
    formPaint();
}

void TRealView::canvasLeave() {
    // Off the picture there is no prop under the pointer.
    restTimer_.stop();
    // Leaving causes no paint here, so a distance is released and the hint put back directly.
    hintShown_ = true;
    syncDragHint();
}

void TRealView::showDistance() {
    // The pick uses the last recorded pointer position, since a timer brings none of its own. An
    // empty text means there is no distance to show, and the line falls back to the drag hint.
    const std::string distance = EyeDistanceText(ws_, pickName(mouse_));
    hintShown_ = distance.empty();
    setStatusText(distance.empty() ? DragHintText(ws_) : distance);
}

bool TRealView::floorUnderMouse(Vec3& point) const {
    // Uses the ray as last unprojected. The point is in scene coordinates, without the Z sign
    // change that canvasMove makes for the cursor, and counts only when true is returned.
    const WallQuad& floor = ws_.Caches.Geometry.Quads[FloorSurface];
    return RayPlanePoint(nearPoint_, farPoint_, floor.Normal, floor.Point, point);
}

void TRealView::wheelZoom(bool in, const Vec3* underPointer) {
    WheelZoomRealView(ws_, in, underPointer);
}

void TRealView::fit() {
    FitRealView(ws_, aspect());
    syncToolbar();
    formPaint();
}

void TRealView::doubleClickAt(QPoint pixel) {
    hold_.TimerFired = false;
    // Recorded here too, so that a later distance readout starts from the clicked pixel even if no
    // move came before it.
    mouse_ = pixel;
    if (ws_.View.ShootMode)
        shootAt(pixel);
    else
        selectAt(pixel);
}

void TRealView::selectAt(QPoint pixel) {
    const int picked = pickName(pixel);
    applyPick(picked);
    formPaint();
}

void TRealView::shootAt(QPoint pixel) {
    // Pixels count down from the top but UnProject counts up from the bottom: in a viewport 600
    // high, y 100 becomes 500. The depth lies just short of 1, the far plane, so the result is a
    // distant point on the line of sight through the pixel.
    const Vec3 pointFar = UnProject(saved_, pixel.x(), saved_.Viewport[3] - pixel.y(), 0.9999999);
    ShootFromView(ws_, pointFar);
}

std::string TRealView::runBenchMark() {
    // The rollback restores alone_ on every way out, so the flag cannot stay set after the
    // benchmark.
    const QScopedValueRollback<bool> alone(alone_, true); // the 3D view's rate, not both views'
    return BenchMark([this] { canvas_->renderNow(); }, contextReady_ && canvas_->isVisible());
}

std::string TRealView::openGlInfo(int which) {
    // Before the context is ready there is no driver to ask, and the caller gets an empty text.
    if (!contextReady_) return {};
    canvas_->makeCurrent();
    std::string text = GlInfo(which);
    canvas_->doneCurrent();
    return text;
}

} // namespace mervanto
