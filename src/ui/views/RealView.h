// TRealView, the "Real View" tool window: the 3D view of the current stage with walking and flying,
// the blue cursor, prop dragging, double-click selection or shooting and the clipboard copy.
#pragma once

#include "render/OpenGlBackend.h"
#include "render/SceneRenderer.h"
#include "ui/views/GlCanvas.h"
#include "ui/views/ViewGl.h"
#include "app/ViewMotion.h"

#include <QAction>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <map>
#include <string>

class QToolBar;

namespace mervanto {

class Prompter;
class SettingsStore;
class TPlanView;

class TRealView : public QWidget, private CanvasClient {
    Q_OBJECT
public:
    TRealView(Workspace& ws, SettingsStore& store, Prompter& prompter, QWidget* parent = nullptr);
    ~TRealView() override;

    // Synchronous repaint of the picture (and of the plan view once it has painted).
    void FormPaint();
    // Takes a new far plane or client size and repaints.
    void FormResize();
    void SyncToolbar();
    void ApplyLighting();
    // "Copy this Window to the Clipboard".
    void CopyToClipboard();
    // The view drawn in print mode, its width cut down to a multiple of 4, for copies and booklets.
    QImage PrintModeImage();
    // The "BenchMark" text: 100 synchronous paints of this view.
    std::string RunBenchMark();
    // The driver's vendor, renderer and version texts (0, 1, 2) from this view's context.
    std::string OpenGlInfo(int which);

    // Pick name under a framebuffer pixel (y down) by a selection-mode pass; -1 for none.
    int PickName(QPoint pixel);
    // The double click's action at a framebuffer pixel: select or shoot.
    void DoubleClickAt(QPoint pixel);

    SceneRenderer& renderer() { return renderer_; }
    GlCanvas* canvas() { return canvas_; }
    QAction* action(const QString& objectName) const;
    bool hasContext() const { return contextReady_; }
    const SavedView& savedView() const { return saved_; }
    QPoint currentMouse() const { return mouse_; }
    void setPlanView(TPlanView* plan) { plan_ = plan; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A view owned by the main window lives as long as it; window managers may still offer a close box.
    void closeEvent(QCloseEvent* event) override;

private:
    void canvasInit() override;
    void canvasResize(int width, int height) override;
    void canvasPaint() override;
    void canvasPress(QMouseEvent* event) override;
    void canvasRelease(QMouseEvent* event) override;
    void canvasMove(QMouseEvent* event) override;
    void canvasDoubleClick(QMouseEvent* event) override;

    void buildToolbar();
    QAction* addButton(const char* objectName, const char* text, const char* hint, bool checkable);
    void drawFrame(bool picking);
    void selectAt(QPoint pixel);
    void shootAt(QPoint pixel);
    void lightingToContext();

    Workspace& ws_;
    Prompter& prompter_;
    SceneRenderer renderer_;
    OpenGlBackend gl_;
    GlCanvas* canvas_ = nullptr;
    QToolBar* toolbarRows_[2] = {};
    QToolBar* toolbar_ = nullptr; // the row buttons are being added to
    ViewActions actions_;
    QTimer mouseTimer_;
    TPlanView* plan_ = nullptr;

    MotionFilter filter_;
    HoldState hold_;
    QPoint mouse_;
    SavedView saved_;
    Vec3 nearPoint_, farPoint_;
    bool contextReady_ = false;
    bool painting_ = false;
};

} // namespace mervanto
