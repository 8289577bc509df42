// Where the booklets get their pictures: the view windows in the program, an offscreen renderer in
// the command-line tool and the tests. Reports take pictures only through this.
#pragma once

#include "app/Workspace.h"
#include "model/Model.h"
#include "render/Bitmap.h"

namespace mervanto {

enum class PictureKind { RealView, PlanView }; // the 3D view or the plan view

// Which camera a 3D picture is taken from: one fitted so that every target shows, or the stage's
// own saved walk or fly camera, or the one the request carries (a shooter's view, a video frame).
// Plan pictures are always fitted to the stage.
enum class PictureCamera { Overview, Saved, Given };

// What a report asks for: a picture no larger than MaxWidth x MaxHeight pixels, in its own
// proportions (a plan takes the fitted stage's, a 3D picture the 3D view's). Zero sizes ask for
// the view's own size.
struct PictureRequest {
    int MaxWidth = 0, MaxHeight = 0;
    PictureCamera Camera = PictureCamera::Overview;
    // With Given: the camera, the lens's vertical field of view in degrees and the picture at
    // exactly MaxWidth x MaxHeight; Screen draws the view's own colours on black, not print's.
    ViewPoint View{};
    double FovY = 45;
    bool Screen = false;
};

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // A picture of stage slot stageSlot as the view draws it in print mode. The source makes the
    // stage current for the drawing; the caller puts the current stage back when the whole report
    // is written (PutBackCurrentStage). An empty picture means the view could not draw.
    virtual Picture Take(int stageSlot, PictureKind kind, const PictureRequest& request) = 0;
    Picture Take(int stageSlot, PictureKind kind) { return Take(stageSlot, kind, PictureRequest{}); }
};

// After a report's pictures: current is the current stage again, with its range lines made anew,
// and the views show it rather than the stage of the last picture.
inline void PutBackCurrentStage(Workspace& ws, int current) {
    ws.Match.CurrentStage = current;
    ws.Ranges.LinesStale = true;
    ws.Views->RepaintRealView();
    ws.Views->RepaintPlanView();
}

} // namespace mervanto
