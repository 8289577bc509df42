// What the 3D and plan view windows share: the toolbar rows above the GL canvas, the paint and
// pick passes around each view's own camera, the press-and-hold timer, the print-mode picture,
// the clipboard copy and the close rule.
#pragma once

#include "app/ViewMotion.h"
#include "app/Workspace.h"
#include "render/Bitmap.h"
#include "render/OpenGlBackend.h"
#include "render/SceneRenderer.h"
#include "render/ViewFrames.h"
#include "reports/PictureSource.h"
#include "ui/views/GlCanvas.h"

#include <QAction>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

class QLabel;
class QMenu;
class QToolBar;

namespace mervanto {

class Prompter;
class SettingsStore;
struct WindowPlace;

class GlViewWindow : public QWidget, protected CanvasClient {
    Q_OBJECT
public:
    ~GlViewWindow() override;

    // Synchronous repaint of the picture (and of a following view once it has painted).
    void formPaint();
    // "Copy this Window to the Clipboard".
    void copyToClipboard();
    // The view drawn in print mode, its width cut down to a multiple of 4, for copies and booklets.
    QImage printModeImage();
    // A booklet's picture of a stage slot, made current first (its range redrawn when that changed
    // the stage): framed for print as the offscreen pictures are, drawn in this view's context into
    // a framebuffer of the picture's size; empty when the view has no context or the driver cannot
    // make a framebuffer that large.
    Picture takePicture(int stageSlot, const PictureRequest& request);
    // Pick name under a framebuffer pixel (y down) by a selection-mode pass; -1 for none.
    int pickName(QPoint pixel);
    // The double click's action at a framebuffer pixel.
    virtual void doubleClickAt(QPoint pixel) = 0;
    // "Fit" (and the F key): the whole range and its props in view.
    virtual void fit() = 0;
    // Width over height of the picture.
    double aspect() const;

    // The "Snap" button showing the setting.
    void syncSnapButton();

    // Whether a paint now would draw other than the last paint did; a view that cannot tell says so.
    virtual bool pictureChanged() { return true; }

    GlCanvas* canvas() { return canvas_; }
    QAction* action(const QString& objectName) const;
    bool hasContext() const { return contextReady_; }
    // Paints so far; a view that has painted once keeps its range table.
    std::uint64_t paintCount() const { return paints_; }
    bool painted() const { return paints_ > 0; }
    const SavedView& savedView() const { return saved_; }
    QPoint currentMouse() const { return mouse_; }
    // What the status line below the picture says.
    QString statusText() const;

protected:
    // The camera's projection and the pick region around the pointer, in framebuffer pixels.
    struct Lens {
        double fovY, near, far;
        int pickRegion;
    };
    // Where the view keeps its print switch and records its client size.
    struct Records {
        bool& printMode;
        int& clientWidth;
        int& clientHeight;
    };

    GlViewWindow(Workspace& ws, Prompter& prompter, Records records, QWidget* parent);

    // Places the window, lays out the toolbar rows above a new canvas (drawing with the depth test
    // or not) and the status line below it.
    void buildWindow(const WindowPlace& place, std::initializer_list<QToolBar*> toolbarRows, bool depthTest);
    // A text button on the row being filled.
    QAction* addButton(const char* objectName, const char* text, const char* hint, bool checkable);
    // This view repaints after every paint of leader, and mouse changes here repaint through it.
    void followPaintsOf(GlViewWindow& leader);
    // The repaint after a key or mouse change: through the leading view once it shows a picture.
    void repaintAfterInput();
    // False, after telling the user, when the context cannot draw the view.
    bool contextUsable(bool needsDepth);
    void recordClientSize();
    // The pointer's ray through the last paint's matrices, from mouse_ into nearPoint_ and farPoint_.
    void unprojectMouse();

    virtual Lens lens() const = 0;
    // Loads the camera and draws the scene; picking passes leave the saved matrices alone.
    virtual void drawFrame(bool picking) = 0;
    // The pick among the selection pass's hit records.
    virtual int pickedName(const std::array<std::uint32_t, kSelectionWords>& buffer, int hits) const = 0;
    // Before the projection is loaded for a paint.
    virtual void beforePaint() {}
    // After the press-and-hold timer has fired.
    virtual void afterHold() {}
    // One wheel notch about the point of the floor under the pixel (none when it is off the floor).
    virtual void wheelZoom(bool in, const Vec3* underPointer) = 0;
    // Where the pointer's ray meets the view's floor.
    virtual bool floorUnderMouse(Vec3& point) const = 0;
    // The "Fit" button on the row being filled.
    void addFitButton();
    void setStatusText(const std::string& text);
    // The "Snap" toggle on the row being filled; it stores the setting and both views follow.
    void addSnapButton(SettingsStore& store);

    void canvasResize(int width, int height) override;
    void canvasPaint() override;
    void canvasPress(QMouseEvent* event) override;
    void canvasRelease(QMouseEvent* event) override;
    void canvasDoubleClick(QMouseEvent* event) override;
    void canvasWheel(bool in, QPoint pixel) override;

    void keyPressEvent(QKeyEvent* event) override;

public:
    // The right-click menu of the prop at pixel (canvas pixels), which it selects first unless it
    // is selected already; none (nullptr) where no prop is. Shown by a right click that does not
    // drag; tests trigger its entries.
    std::unique_ptr<QMenu> propMenuAt(QPoint pixel);

protected:
    // A view owned by the main window lives as long as it; window managers may still offer a close box.
    void closeEvent(QCloseEvent* event) override;
    virtual bool isPlanView() const = 0;

    Workspace& ws_;
    Prompter& prompter_;
    SceneRenderer renderer_;
    OpenGlBackend gl_;
    GlCanvas* canvas_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QToolBar* toolbar_ = nullptr; // the row buttons are being added to
    ViewActions actions_;
    QTimer mouseTimer_;

    MotionFilter filter_;
    HoldState hold_;
    QPoint rightPress_{-1000, -1000}; // where the right button went down: a click there opens the menu
    // A double click with Ctrl held adds the picked prop to the selection or takes it out.
    bool pickToggles_ = false;
    void applyPick(int picked);
    QPoint mouse_;
    SavedView saved_;
    Vec3 nearPoint_, farPoint_;
    bool contextReady_ = false;
    bool alone_ = false; // paints leave the following view as it is (BenchMark)

private:
    Records records_;
    GlViewWindow* leader_ = nullptr;
    GlViewWindow* follower_ = nullptr;
    std::uint64_t paints_ = 0;
    bool painting_ = false;
};

} // namespace mervanto
