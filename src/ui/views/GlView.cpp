// The view windows' shared frame: layout, the paint and selection passes in the view's lens, the
// repaint order between the two views, the mouse-button timer and the picture for copies.
#include "ui/views/GlView.h"

#include "app/EditCommands.h"
#include "app/GroupSelection.h"
#include "app/History.h"
#include "app/PlanTools.h"
#include "app/Prompter.h"
#include "app/Settings.h"
#include "app/Snap.h"
#include "app/ViewMotion.h"
#include "reports/PrintPictures.h"
#include "reports/Rtf.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QOpenGLFramebufferObject>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {
// Counted from the latest press, because starting a running single-shot timer begins its interval
// again.
constexpr int kHoldMilliseconds = 150;
// The status line's height is fixed, so the picture keeps the size its window place gives it.
constexpr int kStatusLineHeight = 18;
} // namespace

// Leaves canvas_ and statusLine_ null: a derived constructor has to call buildWindow before
// anything here uses the canvas. The records hold references, so what they refer to must outlive
// the window.
GlViewWindow::GlViewWindow(Workspace& ws, Prompter& prompter, Records records, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ws_(ws), prompter_(prompter),
      renderer_(ws.Catalogue), records_(records) {
    hold_ = HoldState{};
    mouseTimer_.setSingleShot(true);
    mouseTimer_.setInterval(kHoldMilliseconds);
    connect(&mouseTimer_, &QTimer::timeout, this, [this] {
        HoldTimerFired(hold_);
        mouseTimer_.stop();
        afterHold();
    });
}

// Clears the other end of each link, so the two views may be destroyed in either order without one
// keeping a dangling pointer.
GlViewWindow::~GlViewWindow() {
    if (leader_) leader_->follower_ = nullptr;
    if (follower_) follower_->leader_ = nullptr;
}

// The toolbar rows must exist already, as they are stacked in the order given, above the canvas
// and the status line.
void GlViewWindow::buildWindow(const WindowPlace& place, std::initializer_list<QToolBar*> toolbarRows,
                               bool depthTest) {
    move(place.Left, place.Top);
    resize(place.Width, place.Height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolBar* row : toolbarRows) layout->addWidget(row);
    canvas_ = new GlCanvas(*this, depthTest, this);
    // Only the canvas has a stretch factor, so it takes the height that the rows and the status
    // line leave over.
    layout->addWidget(canvas_, 1);
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("ViewStatusLine"));
    statusLine_->setFixedHeight(kStatusLineHeight);
    // A long text is cut off rather than widening the narrow plan window.
    statusLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    statusLine_->setStyleSheet(QStringLiteral("QLabel { padding: 0px 4px; font-size: 11px; }"));
    layout->addWidget(statusLine_);
}

QString GlViewWindow::statusText() const {
    return statusLine_ ? statusLine_->text() : QString();
}

void GlViewWindow::setStatusText(const std::string& text) {
    if (statusLine_) statusLine_->setText(QString::fromStdString(text));
}

// The button lands on whichever row toolbar_ points to, so a derived view sets that pointer before
// filling each row.
QAction* GlViewWindow::addButton(const char* objectName, const char* text, const char* hint, bool checkable) {
    return actions_.add(toolbar_, objectName, text, hint, checkable);
}

QAction* GlViewWindow::action(const QString& objectName) const {
    return actions_.find(objectName);
}

void GlViewWindow::followPaintsOf(GlViewWindow& leader) {
    leader_ = &leader;
    leader.follower_ = this;
}

// Does nothing until the context is ready and the canvas shows. A request made during this view's
// own paint is put off to Qt's next update, since painting at once would enter canvasPaint a
// second time.
void GlViewWindow::formPaint() {
    if (!contextReady_ || !canvas_->isVisible()) return;
    if (painting_)
        canvas_->schedule();
    else
        canvas_->renderNow();
}

// The leader's canvasPaint brings this view along when its picture has changed, so the leader is
// painted first and both show the same state.
void GlViewWindow::repaintAfterInput() {
    if (leader_ && leader_->painted() && leader_->hasContext() && leader_->isVisible())
        leader_->formPaint();
    else
        formPaint(); // without the leader's picture this view still follows the mouse
}

bool GlViewWindow::contextUsable(bool needsDepth) {
    QOpenGLContext* context = canvas_->context();
    if (!context || !context->isValid()) {
        prompter_.Error("ChoosePixelFormat() Failed: Cannot find a suitable pixel format");
        return false;
    }
    // A created context reports the format it really got, so this tests the depth bits obtained
    // and not those asked for.
    if (needsDepth && context->format().depthBufferSize() <= 0) {
        prompter_.Error("SetPixelFormat() Failed: Cannot set format specified");
        return false;
    }
    return true;
}

void GlViewWindow::recordClientSize() {
    records_.clientWidth = canvas_->width();
    records_.clientHeight = canvas_->height();
}

void GlViewWindow::unprojectMouse() {
    // The pointer's y runs down and GL's runs up: in a viewport 600 high, a pointer at 150 becomes
    // 450. Depths 0 and 1 then give the ray's ends on the near and far planes.
    const double y = saved_.Viewport[3] - mouse_.y();
    nearPoint_ = UnProject(saved_, mouse_.x(), y, 0);
    farPoint_ = UnProject(saved_, mouse_.x(), y, 1);
}

// No GL work is needed here, because every paint loads the projection from the canvas's size at
// that moment.
void GlViewWindow::canvasResize(int, int) {
    recordClientSize();
}

void GlViewWindow::canvasPaint() {
    if (!contextReady_) return;
    // Set before the hooks run, so that a formPaint they cause is scheduled instead of nested.
    painting_ = true;
    beforePaint();
    const Lens l = lens();
    const double ratio = canvas_->devicePixelRatioF();
    LoadProjection(int(canvas_->width() * ratio), int(canvas_->height() * ratio), l.fovY, l.near, l.far);
    ClearView(records_.printMode);
    // A pass that is not a pick lets the view save its matrices, which unprojectMouse uses until
    // the next paint.
    drawFrame(false);
    FinishFrame();
    ++paints_;
    // The following view repaints only when what it shows has changed.
    if (follower_ && follower_->painted() && !alone_ && follower_->pictureChanged()) {
        // The follower paints in its own context, so this canvas's context has to be made current
        // again before control returns to the code that is painting it.
        follower_->formPaint();
        canvas_->makeCurrent();
    }
    painting_ = false;
    // A wall that found the pool full is told once, after the paint, from the event loop.
    if (TakeWallPoolNotice(*ws_.Caches.Walls))
        QTimer::singleShot(0, this, [this] { prompter_.Error(kTooManyWalls); });
}

// Runs drawFrame in selection mode with a projection narrowed to the pointer, then lets the view
// choose among the hits. No context is current afterwards, so a caller that goes on with GL must
// make one current itself.
int GlViewWindow::pickName(QPoint pixel) {
    if (!contextReady_) return -1;
    canvas_->makeCurrent();
    const double ratio = canvas_->devicePixelRatioF();
    // A height of at least 1 keeps the aspect division below from dividing by zero.
    const int w = int(canvas_->width() * ratio), h = std::max(1, int(canvas_->height() * ratio));
    recordClientSize();
    // The lens gives its pick region for a ratio of 1: the plan view's 10 becomes 15 at a ratio of
    // 1.5.
    const Lens l = lens();
    PickRequest request;
    request.Viewport = {0, 0, w, h};
    request.X = pixel.x();
    request.Y = h - pixel.y();
    // The pick region is in window pixels, so a scaled desktop picks around as much of the picture.
    request.RegionWidth = request.RegionHeight = std::max(1, int(std::lround(l.pickRegion * ratio)));
    request.FovY = l.fovY;
    request.Aspect = double(w) / h;
    request.Near = l.near;
    request.Far = l.far;
    std::array<std::uint32_t, kSelectionWords> buffer{};
    const int hits = SelectionPass(
        request, [this] { drawFrame(true); }, buffer);
    const int picked = pickedName(buffer, hits);
    canvas_->doneCurrent();
    return picked;
}

void GlViewWindow::canvasPress(QMouseEvent* event) {
    ButtonPressed(hold_);
    mouseTimer_.start();
    // Kept in widget units, the same as the release position it is compared with.
    if (event->button() == Qt::RightButton) rightPress_ = event->position().toPoint();
}

void GlViewWindow::canvasRelease(QMouseEvent* event) {
    {
        const CommandStep step(ws_); // a drag, a pick or a key: one undo step
        // Read before ButtonReleased is handed hold_, because the repaint depends on whether the
        // timer had fired by the time of the release.
        const bool fired = hold_.TimerFired;
        ButtonReleased(ws_, hold_);
        if (fired) repaintAfterInput();
    }
    // A right click that turned or walked nowhere is a click on what is under the pointer.
    if (event->button() != Qt::RightButton) return;
    // The distance is the sum of both axes: 2 across and 1 down makes 3 and is still a click, 2
    // and 2 makes 4 and is a drag.
    const bool still = (event->position().toPoint() - rightPress_).manhattanLength() <= 3;
    // Moved far outside the picture, so a right release without a new press cannot pass for a
    // click.
    rightPress_ = {-1000, -1000};
    if (!still) return;
    // The pick needs framebuffer pixels and the menu a screen position. exec returns once the menu
    // has closed, and the menu is then destroyed.
    if (const std::unique_ptr<QMenu> menu = propMenuAt(canvas_->pixelPos(event)))
        menu->exec(event->globalPosition().toPoint());
}

std::unique_ptr<QMenu> GlViewWindow::propMenuAt(QPoint pixel) {
    const int picked = pickName(pixel);
    const Prop* p = PickedProp(ws_, picked);
    if (!p) return nullptr;
    // A prop still marked as selected is picked afresh when the stage's selection is not active.
    if (!p->Selected || !ws_.Match.Current().View.SelectionActive) {
        const CommandStep step(ws_);
        ApplyPick(ws_, picked);
        repaintAfterInput();
    }
    // The window is the menu's parent but the returned pointer owns it, so the caller must let go
    // of the menu while the window still exists.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName("PropMenu");
    // Each entry runs its command in an undo step of its own, closed before the main window and
    // the views are refreshed.
    const auto entry = [this, &menu](const char* caption, const char* name, std::function<void()> command) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, command = std::move(command)] {
            {
                const CommandStep step(ws_);
                command();
            }
            ws_.Views->RefreshMainWindow();
            repaintAfterInput();
        });
        return a;
    };
    entry("Delete", "PropMenuDelete", [this] { DeleteSelected(ws_); });
    entry("Copy", "PropMenuCopy", [this] { Copy(ws_, prompter_); });
    entry("Rotate 90\u00b0", "PropMenuRotate", [this] { RotateQuarter(ws_); });
    const bool construction = p->Ci != 0;
    // The range tests come first, so an index of -1 or one equal to Count never reaches the Types
    // table.
    const bool constructible = p->TypeIndex >= 0 && p->TypeIndex < ws_.Catalogue.Count &&
                               ws_.Catalogue.Types[p->TypeIndex].Constructible;
    QAction* item = entry(construction ? "Make it a Prop" : "Make it Const", "PropMenuItem",
                          [this, construction] { SetConstructionItem(ws_, !construction); });
    item->setEnabled(constructible);
    menu->addSeparator();
    // The main window shows the prop's position boxes and parameter panel.
    entry("Properties...", "PropMenuProperties", [this] {
        // Without a parent window there is nothing to bring forward, and without a SelectedX box
        // the focus is left alone.
        if (QWidget* main = parentWidget()) {
            main->show();
            main->raise();
            main->activateWindow();
            if (auto* box = main->findChild<QWidget*>("SelectedX")) box->setFocus();
        }
    });
    return menu;
}

double GlViewWindow::aspect() const {
    // The pixel ratio would cancel out, so widget units do. A height of 0 counts as 1.
    return double(canvas_->width()) / std::max(1, canvas_->height());
}

void GlViewWindow::addFitButton() {
    connect(addButton("FitButton", "Fit", "Show the whole range (F)", false), &QAction::triggered, this,
            [this] { fit(); });
}

void GlViewWindow::addSnapButton(SettingsStore& store) {
    QAction* snap = addButton("SnapButton", "Snap", "Snap to the grid", true);
    snap->setChecked(ws_.Settings.Snap);
    // The store is captured by reference and must outlive the button. triggered is not emitted by
    // setChecked, so syncSnapButton can set the button without storing the setting again.
    connect(snap, &QAction::triggered, this, [this, &store](bool on) { SetSnap(ws_, store, on); });
}

void GlViewWindow::syncSnapButton() {
    // Needs addSnapButton to have run, since the action found is used without a test.
    action(QStringLiteral("SnapButton"))->setChecked(ws_.Settings.Snap);
}

void GlViewWindow::canvasWheel(bool in, QPoint pixel) {
    // The order matters: unprojectMouse reads mouse_, and floorUnderMouse reads the ray it leaves.
    // A ray that misses the floor passes a null point to wheelZoom.
    mouse_ = pixel;
    unprojectMouse();
    Vec3 under;
    wheelZoom(in, floorUnderMouse(under) ? &under : nullptr);
    repaintAfterInput();
}

void GlViewWindow::canvasDoubleClick(QMouseEvent* event) {
    const CommandStep step(ws_); // a drag, a pick or a key: one undo step
    canvasPress(event);
    // Set before doubleClickAt, whose applyPick reads it to choose between toggling and replacing
    // the selection.
    pickToggles_ = event->modifiers() & Qt::ControlModifier;
    doubleClickAt(canvas_->pixelPos(event));
}

void GlViewWindow::applyPick(int picked) {
    pickToggles_ ? ToggleInSelection(ws_, picked) : ApplyPick(ws_, picked);
}

QImage GlViewWindow::printModeImage() {
    if (!contextReady_) return {};
    QImage image = PrintModePicture(*canvas_, records_.printMode);
    recordClientSize();
    // The last paint was in print mode, so the ordinary picture has to be painted again.
    formPaint();
    return image;
}

Picture GlViewWindow::takePicture(int stageSlot, const PictureRequest& request) {
    if (!contextReady_) return {};
    // The stage asked for stays current after the call, and the range lines are marked stale only
    // when it really changed.
    if (ws_.Match.CurrentStage != stageSlot) {
        ws_.Match.CurrentStage = stageSlot;
        ws_.Ranges.LinesStale = true;
    }
    const double ratio = canvas_->devicePixelRatioF();
    const PixelSize viewSize{int(canvas_->width() * ratio), int(canvas_->height() * ratio)};
    const bool plan = isPlanView();
    const PrintLayout layout = LayOutPicture(
        ws_, renderer_, plan ? PictureKind::PlanView : PictureKind::RealView, request, viewSize);
    Picture picture;
    if (plan && layout.Print) {
        // Drawn as the tool draws it, labels kept apart, with no GL.
        picture = DrawPrintPlan(ws_, layout, kPrintDpi / 25.4);
        recordClientSize();
        formPaint();
        return picture;
    }
    // The framebuffer object needs a current context both to be made and to be destroyed, so the
    // block below ends before doneCurrent.
    canvas_->makeCurrent();
    {
        QOpenGLFramebufferObject target(layout.Size.Width, layout.Size.Height,
                                        QOpenGLFramebufferObject::Depth);
        if (target.isValid() && target.bind()) {
            DrawPrintPicture(ws_, renderer_, gl_, layout,
                             plan ? ws_.Caches.PlanFontListBase : ws_.Caches.RealFontListBase);
            // Read while the target is still bound, as release goes back to the default
            // framebuffer. A target that is not valid or cannot be bound leaves the picture empty.
            picture = ReadFramebuffer(layout.Size.Width, layout.Size.Height);
            target.release();
        }
    }
    canvas_->doneCurrent();
    recordClientSize();
    formPaint(); // the view shows its own camera again
    return picture;
}

void GlViewWindow::copyToClipboard() {
    const QImage image = printModeImage();
    // Without a context the image is null and the clipboard keeps what it had.
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

void GlViewWindow::keyPressEvent(QKeyEvent* event) {
    const CommandStep step(ws_); // a drag, a pick or a key: one undo step
    // Shift with F fits as well; Ctrl or Alt with F goes on to ViewKey.
    if (event->key() == Qt::Key_F && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        fit();
        event->accept();
        return;
    }
    const Key key = ViewKeyOf(event);
    const bool consumed =
        ViewKey(ws_, prompter_, key, event->modifiers() & Qt::ControlModifier, isPlanView());
    // Left and right repaint whether or not ViewKey consumed them.
    if (key == Key::Left || key == Key::Right) repaintAfterInput();
    // The base class ignores a key it has no use for, which lets the event go on to the parent
    // widget.
    consumed ? event->accept() : QWidget::keyPressEvent(event);
}

void GlViewWindow::closeEvent(QCloseEvent* event) {
    RefuseUserClose(*this, event);
}

} // namespace mervanto
