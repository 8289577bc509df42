// Where the booklets get their pictures: the view windows in the program, an offscreen renderer in
// the command-line tool and the tests. Reports take pictures only through this.
#pragma once

#include "render/Bitmap.h"

namespace mervanto {

enum class PictureKind { RealView, PlanView }; // the 3D view or the plan view

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The view's picture of stage slot stageSlot at the view's client size, drawn in print mode.
    // The source makes the stage current for the drawing; the caller puts the current stage back
    // when the whole report is written. An empty picture means the view could not draw.
    virtual Picture Take(int stageSlot, PictureKind kind) = 0;
};

} // namespace mervanto
