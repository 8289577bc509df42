// The picture source with no window: each stage drawn as the 3D or the plan view would show it,
// through the real GL backend in an offscreen context, for mervanto-tool and the tests.
#pragma once

#include "app/Workspace.h"
#include "render/OpenGlBackend.h"
#include "reports/PictureSource.h"

#include <memory>
#include <string>

namespace mervanto {

class OffscreenGl; // render/OffscreenGl.h

struct PictureSize {
    int Width = 0, Height = 0;
};

// The views' client sizes at their default window places.
PictureSize DefaultPictureSize(PictureKind kind);

// Draws into one offscreen context per view kind, as the program's two views each have their own,
// each with the views' glyph lists, so labels, height tags and ruler numbers show as in the views.
class OffscreenPictures : public PictureSource {
public:
    explicit OffscreenPictures(Workspace& ws);
    ~OffscreenPictures() override;

    // The booklets' picture, framed as in the program, the views' default sizes standing in for
    // the windows'.
    using PictureSource::Take;
    Picture Take(int stageSlot, PictureKind kind, const PictureRequest& request) override;
    // The same framing in print colours or the screen's; a saved 3D camera is framed in viewSize.
    Picture Framed(int stageSlot, PictureKind kind, const PictureRequest& request, bool print,
                   PictureSize viewSize);
    // Stage slot stageSlot (made current, its range redrawn when that changed the stage) as the
    // view shows it with its stored camera at that size; an empty picture with the reason in
    // Error() when GL fails.
    Picture Draw(int stageSlot, PictureKind kind, PictureSize size, bool printMode);

    const std::string& Error() const { return error_; }

private:
    OffscreenGl* ContextFor(PictureKind kind, PictureSize size);
    bool MakeCurrent(int stageSlot);
    void DrawReal();
    void DrawPlan();

    Workspace& ws_;
    SceneRenderer renderer_;
    OpenGlBackend gl_;
    std::unique_ptr<OffscreenGl> real_, plan_;
    unsigned realLists_ = 0, planLists_ = 0; // the glyph lists in each context
    std::string error_;
};

} // namespace mervanto
