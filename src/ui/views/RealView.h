// TRealView, the "Real View" tool window: the 3D view of the current stage with walking and flying,
// the blue cursor, prop dragging, double-click selection or shooting, the clipboard copy, and the
// distance to the prop under the resting pointer in the status line.
#pragma once

#include "ui/views/GlView.h"

#include <QTimer>
#include <string>

class QToolBar;

namespace mervanto {

class SettingsStore;

class TRealView : public GlViewWindow {
    Q_OBJECT
public:
    TRealView(Workspace& ws, SettingsStore& store, Prompter& prompter, QWidget* parent = nullptr);

    // Takes a new far plane or client size and repaints.
    void formResize();
    void syncToolbar();
    void applyLighting();
    // The "BenchMark" text: 100 synchronous paints of this view.
    std::string runBenchMark();
    // The driver's vendor, renderer and version texts (0, 1, 2) from this view's context.
    std::string openGlInfo(int which);

    // Select or shoot, as the toolbar says.
    void doubleClickAt(QPoint pixel) override;
    void fit() override;

private:
    Lens lens() const override;
    void drawFrame(bool picking) override;
    int pickedName(const std::array<std::uint32_t, kSelectionWords>& buffer, int hits) const override;
    void afterHold() override { formPaint(); }
    // The stage's lighting switch into the context: a booklet paints stages in turn.
    void beforePaint() override;
    void wheelZoom(bool in, const Vec3* underPointer) override;
    bool floorUnderMouse(Vec3& point) const override;
    bool isPlanView() const override { return false; }

    void canvasInit() override;
    void canvasMove(QMouseEvent* event) override;
    void canvasLeave() override;

    void buildToolbar(SettingsStore& store);
    void selectAt(QPoint pixel);
    void shootAt(QPoint pixel);
    void lightingToContext();
    // The status line's distance to the prop under the pointer, once the pointer rests.
    void showDistance();
    // While props are selected a left drag moves them: the move pointer over the picture, and the
    // status line says so whenever it shows no distance.
    void syncDragHint();
    bool hintShown_ = false;

    QTimer restTimer_;

    QToolBar* toolbarRows_[2] = {};
};

} // namespace mervanto
