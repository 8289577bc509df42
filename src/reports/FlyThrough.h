// The fly-through's camera path: a full turn round the bay from above, then a walk at standing eye
// height from the first shooting position through each in order, pausing at each to look at what
// it sees. Every piece is eased at both ends, so the camera never jumps or jerks between pieces.
#pragma once

#include "app/Workspace.h"
#include "reports/ShooterViews.h"

#include <string>
#include <vector>

namespace mervanto {

// A camera of the path in stage coordinates (x across, y up, z downrange): where the eye is, the
// point it looks at, the vertical field of view, and the caption the frame carries.
struct PathCamera {
    Vec3 Eye, Look;
    double FovY = 45;
    std::string Caption;
};

class FlyThroughPath {
public:
    // A still camera: one pose for the whole time.
    struct Pose {
        Vec3 Eye, Look;
        double FovY = 45;
    };
    // One piece of the path: an eased turn round Centre (from Azimuth degrees, one full turn) or an
    // eased move from one pose to the next; a hold is a move to the same pose.
    struct Piece {
        double Seconds = 0;
        bool Orbit = false;
        Vec3 Centre;
        double Radius = 0, Height = 0, Azimuth = 0;
        Pose From, To;
        std::string Caption;
    };

    double Seconds() const;
    const std::vector<Piece>& Pieces() const { return pieces_; }
    void Add(Piece piece) { pieces_.push_back(std::move(piece)); }
    // The camera at time t, held at the ends outside [0, Seconds()].
    PathCamera At(double t) const;
    // The most the eye or the point looked at moves from one frame to the next at fps, by the
    // fastest piece's own speed: what a frame's step may be without being a jump.
    double Step(double fps) const;

private:
    std::vector<Piece> pieces_;
};

// The stage's fly-through of the given length, from its positions (ShooterPositions) and the views
// of what each sees at width over height aspect.
FlyThroughPath BuildFlyThrough(const Workspace& ws, int stage, double seconds, double aspect);

// The camera as the stage's walk record, for a picture.
ViewPoint CameraView(const ViewPoint& base, const PathCamera& camera);

// Ease in and out: 0 at 0, 1 at 1, with no speed and no acceleration at either end.
double Eased(double t);

} // namespace mervanto
