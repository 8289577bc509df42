// TPlanView, the "Plan View" tool window: the current stage from above with zoom, panning, prop
// and height-tag dragging, the measuring ruler, double-click selection and the clipboard copy.
#pragma once

#include "ui/views/GlView.h"

namespace mervanto {

class SettingsStore;

class TPlanView : public GlViewWindow {
    Q_OBJECT
public:
    // Repaints after every paint of the 3D view, whose picture mouse changes here go through.
    TPlanView(Workspace& ws, SettingsStore& store, Prompter& prompter, GlViewWindow& realView,
              QWidget* parent = nullptr);

    void SyncRulerButtons();
    void DoubleClickAt(QPoint pixel) override;
    void Fit() override;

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

    void buildToolbar();
};

} // namespace mervanto
