// TPlanView, the "Plan View" tool window: the current stage from above with zoom, panning, prop
// and height-tag dragging, the measuring ruler, double-click selection, the rubber band, the measure
// tool and the clipboard copy.
#pragma once

#include "app/PlanTools.h"
#include "ui/views/GlView.h"

namespace mervanto {

class SettingsStore;

class TPlanView : public GlViewWindow {
    Q_OBJECT
public:
    // Repaints after a paint of the 3D view that changed what the plan shows; mouse changes here go
    // through the 3D view's picture.
    TPlanView(Workspace& ws, SettingsStore& store, Prompter& prompter, GlViewWindow& realView,
              QWidget* parent = nullptr);

    void syncRulerButtons();
    void doubleClickAt(QPoint pixel) override;
    void fit() override;
    bool pictureChanged() override { return pictureHash() != shownHash_; }

private:
    QToolBar* rows_[2] = {};
    Lens lens() const override;
    void drawFrame(bool picking) override;
    int pickedName(const std::array<std::uint32_t, kSelectionWords>& buffer, int hits) const override;
    void beforePaint() override;
    void wheelZoom(bool in, const Vec3* underPointer) override;
    bool floorUnderMouse(Vec3& point) const override;
    bool isPlanView() const override { return true; }

    void canvasInit() override;
    void canvasMove(QMouseEvent* event) override;
    void canvasPress(QMouseEvent* event) override;
    void canvasRelease(QMouseEvent* event) override;

    void buildToolbar(SettingsStore& store);
    // The plan's drawing after its camera, into the view's GL or a hash of it.
    void drawPlan(Gl& gl);
    // The band and the measure line over the plan; not in picks or printed pictures.
    void drawToolMarks(Gl& gl);
    // The point of the plan under the pointer of a press, move or release.
    PlanPoint planPointOf(QMouseEvent* event);
    // A left press that starts the band or a measure; false when it is an ordinary press.
    bool startTool(QMouseEvent* event);
    // A move while the band or a measure is dragged.
    void dragTool(PlanPoint at);

    RubberBand band_;
    Measure measure_;
    // What a paint now would draw: its calls, the camera and the frame around them.
    std::uint64_t pictureHash();
    std::uint64_t shownHash_ = 0; // of the last paint
};

} // namespace mervanto
