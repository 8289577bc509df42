// The plan view window: a camera looking down on the plan plane, the renderer's plan drawing plus
// the blue cursor and the 3D camera marker, mouse panning and dragging, ruler and selection.
#include "ui/views/PlanView.h"
#include "model/Kit.h"

#include "app/Settings.h"
#include "app/Prompter.h"
#include "ui/views/GlyphLists.h"
#include "ui/views/RealView.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace mervanto {

namespace {

constexpr int kHoldMilliseconds = 150;
constexpr double kFovY = 70, kNearPlane = 100, kFarPlane = 20000;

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

TPlanView::TPlanView(Workspace& ws, SettingsStore& store, Prompter& prompter, TRealView& realView,
                     QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ws_(ws), prompter_(prompter),
      real_(&realView) {
    setObjectName(QStringLiteral("PlanView"));
    setWindowTitle(QStringLiteral("Plan View"));
    setProperty("HelpContext", 11);
    hold_ = HoldState{};
    ws_.View.PlanPainted = false;
    ws_.View.PlanPrintMode = false;
    mouseTimer_.setObjectName(QStringLiteral("PvMouseTimer"));
    mouseTimer_.setSingleShot(true);
    mouseTimer_.setInterval(kHoldMilliseconds);
    connect(&mouseTimer_, &QTimer::timeout, this, [this] {
        HoldTimerFired(hold_);
        mouseTimer_.stop();
    });

    const WindowPlace place = ReadPlanViewPlace(store);
    move(place.Left, place.Top);
    resize(place.Width, place.Height);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    layout->addWidget(toolbar_);
    canvas_ = new GlCanvas(*this, this);
    layout->addWidget(canvas_, 1);

    ResetPlanViewPoints(ws_.Match);
    realView.setPlanView(this);
}

TPlanView::~TPlanView() {
    if (real_) real_->setPlanView(nullptr);
}

QAction* TPlanView::addButton(const char* objectName, const char* text, const char* hint, bool checkable) {
    return actions_.Add(toolbar_, objectName, text, hint, checkable);
}

QAction* TPlanView::action(const QString& objectName) const {
    return actions_.Find(objectName);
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

void TPlanView::FormPaint() {
    if (!contextReady_ || !canvas_->isVisible()) return;
    if (painting_)
        canvas_->schedule();
    else
        canvas_->renderNow();
}

void TPlanView::repaintBoth() {
    if (real_ && ws_.View.RealPainted && real_->hasContext() && real_->isVisible())
        real_->FormPaint();
    else
        FormPaint(); // without a 3D picture this view still follows the mouse
}

void TPlanView::recordClientSize() {
    ws_.View.PlanViewClientWidth = canvas_->width();
    ws_.View.PlanViewClientHeight = canvas_->height();
}

void TPlanView::canvasInit() {
    QOpenGLContext* context = canvas_->context();
    if (!context || !context->isValid()) {
        prompter_.Error("ChoosePixelFormat() Failed: Cannot find a suitable pixel format");
        return;
    }
    ws_.View.PlanFontListBase = BuildViewGlyphLists();
    InitViewState(false);
    contextReady_ = true;
}

void TPlanView::canvasResize(int, int) {
    recordClientSize();
}

void TPlanView::drawCursorAndCamera() {
    const ViewPoint& s = ws_.Match.Current().View;
    const Match& m = ws_.Match;
    gl_.LoadName(-1);
    if (!ws_.View.ShootMode) {
        ws_.View.CursorTracking ? gl_.Color3f(1, 1, 0) : gl_.Color3f(0, 1, 1);
        gl_.Begin(Prim::Lines);
        gl_.Vertex2f(m.CursorX - 25, m.CursorZ);
        gl_.Vertex2f(m.CursorX + 25, m.CursorZ);
        gl_.Vertex2f(m.CursorX, m.CursorZ + 25);
        gl_.Vertex2f(m.CursorX, m.CursorZ - 25);
        gl_.End();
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
    gl_.Color3f(1, 1, 1);
    gl_.Begin(Prim::LineLoop);
    gl_.Vertex2f(mx - 10, my + 10);
    gl_.Vertex2f(mx + 10, my + 10);
    gl_.Vertex2f(mx + 20, my);
    gl_.Vertex2f(mx + 10, my - 10);
    gl_.Vertex2f(mx - 10, my - 10);
    gl_.Vertex2f(mx - 20, my);
    gl_.End();
    gl_.Begin(Prim::Lines);
    for (const float side : {-22.0f, 22.0f}) {
        gl_.Vertex2f(mx, my);
        gl_.Vertex2f(mx + 50 * std::sin(Radians(c + side)), my + 50 * std::cos(Radians(c + side)));
    }
    gl_.End();
}

void TPlanView::drawFrame(bool picking) {
    const ViewPoint& s = ws_.Match.Current().View;
    LoadIdentityModelview();
    LookAt({s.PlanCentreX, s.PlanCentreY, s.PlanHeight}, {s.PlanCentreX, s.PlanCentreY, 0});
    if (ws_.View.PlanPrintMode) ws_.View.Monochrome = true;
    if (!picking) saved_ = CaptureView();
    gl_.InitNames();
    gl_.PushName(0);
    if (real_) real_->renderer().DrawPlanObjects(gl_);
    drawCursorAndCamera();
    ws_.View.Monochrome = false;
}

void TPlanView::canvasPaint() {
    if (!contextReady_) return;
    painting_ = true;
    if (ws_.Match.Current().View.Lighting) DisableLighting();
    const double ratio = canvas_->devicePixelRatioF();
    LoadProjection(int(canvas_->width() * ratio), int(canvas_->height() * ratio), kFovY, kNearPlane,
                   kFarPlane);
    ClearView(ws_.View.PlanPrintMode);
    drawFrame(false);
    FinishFrame();
    ws_.View.PlanPainted = true;
    painting_ = false;
}

void TPlanView::canvasPress(QMouseEvent*) {
    ButtonPressed(hold_);
    mouseTimer_.start();
}

void TPlanView::canvasRelease(QMouseEvent*) {
    const bool fired = hold_.TimerFired;
    ButtonReleased(ws_, hold_);
    if (fired) repaintBoth();
}

void TPlanView::canvasMove(QMouseEvent* event) {
    mouse_ = canvas_->pixelPos(event);
    filter_.Feed(2.0 * mouse_.x(), -2.0 * mouse_.y(), false);
    const double y = saved_.Viewport[3] - mouse_.y();
    nearPoint_ = UnProject(saved_, mouse_.x(), y, 0);
    farPoint_ = UnProject(saved_, mouse_.x(), y, 1);
    Vec3 ground;
    if (ws_.View.CursorTracking && RayPlanePoint(nearPoint_, farPoint_, {0, 0, 1}, {0, 0, 0}, ground)) {
        ws_.Match.CursorX = ground.x;
        ws_.Match.CursorZ = ground.y;
    }
    if (PlanViewMotion(ws_, filter_, ButtonsOf(event))) ws_.Views->RefreshMainWindow();
    repaintBoth();
}

void TPlanView::canvasDoubleClick(QMouseEvent* event) {
    canvasPress(event);
    DoubleClickAt(canvas_->pixelPos(event));
}

int TPlanView::PickName(QPoint pixel) {
    if (!contextReady_) return -1;
    canvas_->makeCurrent();
    const double ratio = canvas_->devicePixelRatioF();
    const int w = int(canvas_->width() * ratio), h = std::max(1, int(canvas_->height() * ratio));
    PickRequest request;
    request.Viewport = {0, 0, w, h};
    request.X = pixel.x();
    request.Y = h - pixel.y();
    request.RegionWidth = request.RegionHeight = 10;
    request.FovY = kFovY;
    request.Aspect = double(w) / h;
    request.Near = kNearPlane;
    request.Far = kFarPlane;
    std::array<std::uint32_t, kSelectionWords> buffer{};
    const int hits = SelectionPass(
        request, [this] { drawFrame(true); }, buffer);
    const int picked = PlanPickedName(buffer.data(), kSelectionWords, hits);
    canvas_->doneCurrent();
    return picked;
}

void TPlanView::DoubleClickAt(QPoint pixel) {
    hold_.TimerFired = false;
    mouse_ = pixel;
    ApplyPick(ws_, PickName(pixel));
    FormPaint();
    ws_.View.CursorTracking = true;
    mouseTimer_.stop();
}

QImage TPlanView::PrintModeImage() {
    if (!contextReady_) return {};
    const QImage image = PrintModePicture(*canvas_, ws_.View.PlanPrintMode);
    recordClientSize();
    FormPaint();
    return image;
}

void TPlanView::CopyToClipboard() {
    const QImage image = PrintModeImage();
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

void TPlanView::keyPressEvent(QKeyEvent* event) {
    const Key key = ViewKeyOf(event);
    const bool consumed = ViewKey(ws_, prompter_, key, event->modifiers() & Qt::ControlModifier, true);
    if (key == Key::Left || key == Key::Right) repaintBoth();
    consumed ? event->accept() : QWidget::keyPressEvent(event);
}

void TPlanView::closeEvent(QCloseEvent* event) {
    RefuseUserClose(*this, event);
}

} // namespace mervanto
