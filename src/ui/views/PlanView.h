// TPlanView, the "Plan View" tool window: the current stage from above with zoom, panning, prop
// and height-tag dragging, the measuring ruler, double-click selection and the clipboard copy.
#pragma once

#include "render/OpenGlBackend.h"
#include "ui/views/GlCanvas.h"
#include "ui/views/ViewGl.h"
#include "app/ViewMotion.h"

#include <QAction>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <map>

class QToolBar;

namespace mervanto {

class Prompter;
class SettingsStore;
class TRealView;

class TPlanView : public QWidget, private CanvasClient {
    Q_OBJECT
public:
    // Draws with the 3D view's renderer, whose range table the 3D paint keeps fresh.
    TPlanView(Workspace& ws, SettingsStore& store, Prompter& prompter, TRealView& realView,
              QWidget* parent = nullptr);
    ~TPlanView() override;

    void FormPaint();
    void SyncRulerButtons();
    // "Copy this Window to Clipboard".
    void CopyToClipboard();
    QImage PrintModeImage();

    int PickName(QPoint pixel);
    void DoubleClickAt(QPoint pixel);

    GlCanvas* canvas() { return canvas_; }
    QAction* action(const QString& objectName) const;
    bool hasContext() const { return contextReady_; }
    void setRealView(TRealView* real) { real_ = real; }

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
    void drawCursorAndCamera();
    void recordClientSize();
    // Mouse changes show in both views: the 3D paint repaints this one.
    void repaintBoth();

    Workspace& ws_;
    Prompter& prompter_;
    TRealView* real_;
    OpenGlBackend gl_;
    GlCanvas* canvas_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    ViewActions actions_;
    QTimer mouseTimer_;

    MotionFilter filter_;
    HoldState hold_;
    QPoint mouse_;
    SavedView saved_;
    Vec3 nearPoint_, farPoint_;
    bool contextReady_ = false;
    bool painting_ = false;
};

} // namespace mervanto
