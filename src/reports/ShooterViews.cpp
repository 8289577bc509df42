// The positions' sight lines are the stage checks': each box's eye against each target's sight
// points through the faces the props draw. The cameras are worked out in bearings from the eye.
#include "reports/ShooterViews.h"

#include "app/StageChecks.h"
#include "model/Kit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mervanto {

namespace {

// Finds where the shooter stands, what is seen from there and how to picture it. ShooterPositions
// tests each shooting box's eye against the scored targets, PlanShooterViews turns each position
// into one or more cameras with captions, and TakeShooterViews has them drawn and writes the
// captions in. Targets and boxes travel between these steps as prop slots, so positions are good
// only for the stage they were worked out from, with its props unchanged. Angles are in degrees
// except where a trigonometric function needs radians.
constexpr double kPi = 3.14159265358979323846;
double Deg(double radians) {
    return radians * 180 / kPi;
}
double Rad(double degrees) {
    return degrees * kPi / 180;
}
// An angle brought into (-180, 180].
double Wrapped(double degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90, and -180 becomes 180.
    degrees = std::fmod(degrees, 360);
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    return degrees;
}

// The bearing (0 downrange, 90 to the right) and the elevation of the point from the eye.
struct Angles {
    double Bearing = 0, Elevation = 0;
};
// X goes first into atan2, so 0 lies along Z and a point equally far right and ahead gives 45. The
// horizontal distance is never negative, which keeps the elevation within -90 to 90.
Angles AnglesOf(const Vec3& eye, const Vec3& p) {
    const double dx = p.X - eye.X, dz = p.Z - eye.Z, dy = p.Y - eye.Y;
    return {Deg(std::atan2(dx, dz)), Deg(std::atan2(dy, std::hypot(dx, dz)))};
}

// A target's extent in bearings relative to a reference, and in elevation.
struct Extent {
    int Slot = -1;
    double Left = 0, Right = 0, Low = 0, High = 0;
};

constexpr double kMargin = 4; // degrees of air round the targets

// The vertical field of view that holds the extents, and the camera's middle bearing and elevation.
struct Fit {
    double FovY = 45, Bearing = 0, Elevation = 0;
};
// The group must not be empty, as its first extent seeds the limits. The wide half angle is
// converted to a vertical one through the aspect, and the larger need wins. For a spread of 80
// degrees at aspect 1.5, the half angle with margin is 44, tan 44 / 1.5 is 0.644, and the field of
// view comes to about 65.5 degrees.
Fit FitOf(const std::vector<Extent>& group, double reference, double aspect) {
    double l = group[0].Left, r = group[0].Right, lo = group[0].Low, hi = group[0].High;
    for (const Extent& e : group) {
        l = std::min(l, e.Left);
        r = std::max(r, e.Right);
        lo = std::min(lo, e.Low);
        hi = std::max(hi, e.High);
    }
    Fit fit;
    fit.Bearing = reference + (l + r) / 2;
    // Stays just inside the 45 degrees up or down at which LookingAt clamps the tilt.
    fit.Elevation = std::clamp((lo + hi) / 2, -44.0, 44.0);
    // Capped below 90, where the tangent would run to infinity and then turn negative.
    const double halfWide = std::min(89.0, (r - l) / 2 + kMargin),
                 halfHigh = std::min(89.0, (hi - lo) / 2 + kMargin);
    const double t = std::max(std::tan(Rad(halfHigh)), std::tan(Rad(halfWide)) / aspect);
    fit.FovY = std::max(45.0, 2 * Deg(std::atan(t)));
    return fit;
}

} // namespace

std::vector<ShooterPosition> ShooterPositions(const Workspace& ws, int stage) {
    std::vector<ShooterPosition> positions;
    if (stage < 0 || stage >= kStageSlots || !ws.Match.Stages[stage].InUse) return positions;
    const Stage& st = ws.Match.Stages[stage];
    ShapeBuilder builder(ws);
    const StageShapes& shapes = builder.Build(stage);
    std::vector<int> boxes, targets;
    std::vector<TargetFace> faces;
    for (int k = 0; k < st.PropScanEnd(); ++k) {
        const Prop& p = st.Props[k];
        if (!p.InUse) continue;
        if (shapes.Role(k) == ShapeRole::ShootingBox && !shapes.Lines(k).empty()) boxes.push_back(k);
        if (p.Scored) {
            // targets and faces grow together, so faces[t] belongs to targets[t]. The faces are
            // worked out once here and reused for every box.
            targets.push_back(k);
            faces.push_back(FaceOf(shapes, p, k));
        }
    }
    // Stable, so boxes with equal numbers stay in slot order. Positions are then numbered by
    // place: boxes 2 and 5 become positions 1 and 2.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [&](int a, int b) { return st.Props[a].On < st.Props[b].On; });
    for (const int box : boxes) {
        ShooterPosition pos;
        pos.Number = int(positions.size()) + 1;
        pos.Box = box;
        pos.Eye = ShootingEye(shapes, st.Props[box], box);
        std::vector<std::pair<double, int>> seen;
        for (std::size_t t = 0; t < targets.size(); ++t) {
            const TargetFace& face = faces[t];
            bool sees = false;
            // One clear sight point is enough and ends the search; a face without sight points
            // counts as not seen.
            for (int k = 0; k < face.SightCount && !sees; ++k)
                sees = !shapes.Blocked(pos.Eye, face.Sights[std::size_t(k)], targets[t]);
            // The bearing comes first in the pair so that the sort below orders by it; equal
            // bearings fall back to the slot.
            if (sees) seen.push_back({AnglesOf(pos.Eye, face.Centre).Bearing, targets[t]});
        }
        // Left to right as the shooter faces downrange.
        std::stable_sort(seen.begin(), seen.end());
        for (const auto& s : seen) pos.Targets.push_back(s.second);
        positions.push_back(std::move(pos));
    }
    return positions;
}

// Only the direction to the point matters, not its distance. The rest of the base record is kept,
// so the stage's other view settings carry over.
ViewPoint LookingAt(const ViewPoint& base, const Vec3& eye, const Vec3& point) {
    ViewPoint v = base;
    v.WalkMode = 1;
    v.SelectionActive = 0;
    v.WalkX = eye.X;
    // The walk camera's Z runs opposite to the stage's.
    v.WalkZ = -eye.Z;
    v.EyeHeight = eye.Y;
    const Angles a = AnglesOf(eye, point);
    // Shifts the bearing into 0 to 360: -90 becomes 270.
    double heading = std::fmod(a.Bearing + 360, 360);
    v.WalkHeading = float(heading);
    // The tilt is a slope with down positive: a point 30 degrees up gives about -0.58. The clamp
    // stops it at 45 degrees either way.
    v.WalkTilt = float(std::clamp(-std::tan(Rad(a.Elevation)), -1.0, 1.0));
    return v;
}

std::vector<ShooterView> PlanShooterViews(const Workspace& ws, int stage, double aspect) {
    return PlanShooterViews(ws, stage, ShooterPositions(ws, stage), aspect);
}

// Takes positions already worked out, which saves repeating the sight line tests. Their slots
// index this stage's props directly.
std::vector<ShooterView> PlanShooterViews(const Workspace& ws, int stage,
                                          const std::vector<ShooterPosition>& positions, double aspect) {
    std::vector<ShooterView> views;
    if (stage < 0 || stage >= kStageSlots) return views;
    const Stage& st = ws.Match.Stages[stage];
    ShapeBuilder builder(ws);
    const StageShapes& shapes = builder.Build(stage);
    // FitOf divides by the aspect, so zero and negative values are lifted to 0.1.
    aspect = std::max(0.1, aspect);
    for (const ShooterPosition& pos : positions) {
        const std::string name = "Position " + std::to_string(pos.Number);
        if (pos.Targets.empty()) {
            // Nothing seen: the shooter looks downrange.
            ShooterView v;
            v.Position = pos.Number;
            v.View = LookingAt(st.View, pos.Eye, pos.Eye + Vec3{0, 0, 1000});
            v.Caption = name + ": no target seen";
            views.push_back(std::move(v));
            continue;
        }
        // Bearings are taken from the middle of all targets, so none wraps round behind.
        double sx = 0, sz = 0;
        // Adds up unit vectors instead of averaging degrees: 170 and -170 average to 0, straight
        // ahead, while their vectors point to 180, between the targets.
        for (const int t : pos.Targets) {
            const double b = Rad(AnglesOf(pos.Eye, FaceOf(shapes, st.Props[t], t).Centre).Bearing);
            sx += std::sin(b);
            sz += std::cos(b);
        }
        const double reference = Deg(std::atan2(sx, sz));
        std::vector<Extent> extents;
        for (const int t : pos.Targets) {
            const TargetFace face = FaceOf(shapes, st.Props[t], t);
            // Starts inside out, so the first point taken sets all four limits.
            Extent e{t, 1e9, -1e9, 1e9, -1e9};
            auto take = [&](const Vec3& p) {
                const Angles a = AnglesOf(pos.Eye, p);
                const double b = Wrapped(a.Bearing - reference);
                e.Left = std::min(e.Left, b);
                e.Right = std::max(e.Right, b);
                e.Low = std::min(e.Low, a.Elevation);
                e.High = std::max(e.High, a.Elevation);
            };
            // The centre is taken even for a face that is not drawn, which then counts as a single
            // point.
            take(face.Centre);
            if (face.Drawn)
                for (const Vec3& p : face.Edges) take(p);
            extents.push_back(e);
        }
        // Left + Right is twice the middle, so this orders by the middle of each extent. Captions
        // and target lists follow this order.
        std::stable_sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) {
            return a.Left + a.Right < b.Left + b.Right;
        });
        // Greedy groups left to right, each as wide as the widest lens holds.
        std::vector<std::vector<Extent>> groups;
        for (const Extent& e : extents) {
            if (!groups.empty()) {
                // Tried on a copy, so a target that does not fit leaves the last group as it was.
                // At aspect 1.5, narrow targets at -80, -20 and 40 split in two: the first two
                // span 60 degrees and fit, while all three span 120 and would need about 108
                // degrees of lens.
                std::vector<Extent> grown = groups.back();
                grown.push_back(e);
                if (FitOf(grown, reference, aspect).FovY <= kWidestShooterFov) {
                    groups.back() = std::move(grown);
                    continue;
                }
            }
            groups.push_back({e});
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const Fit fit = FitOf(groups[g], reference, aspect);
            ShooterView v;
            v.Position = pos.Number;
            v.Group = int(g);
            v.Groups = int(groups.size());
            // A single target too wide for the lens still forms its own group, so the limit is
            // applied again here.
            v.FovY = std::min(fit.FovY, kWidestShooterFov);
            const double b = Rad(fit.Bearing), e = Rad(fit.Elevation);
            // The reverse of AnglesOf: bearing and elevation back to a unit vector. A bearing
            // beyond 180 does no harm, since sine and cosine repeat.
            const Vec3 ahead{float(std::sin(b) * std::cos(e)), float(std::sin(e)),
                             float(std::cos(b) * std::cos(e))};
            v.View = LookingAt(st.View, pos.Eye, pos.Eye + ahead * 1000);
            v.Caption = name + ":";
            for (const Extent& x : groups[g]) {
                v.Targets.push_back(x.Slot);
                v.Caption += " " + TargetLabel(st.Props[x.Slot]);
            }
            if (groups.size() > 1)
                v.Caption += " (" + std::to_string(g + 1) + " of " + std::to_string(groups.size()) + ")";
            views.push_back(std::move(v));
        }
    }
    return views;
}

std::vector<ShooterPicture> TakeShooterViews(Workspace& ws, PictureSource& source, int stage, int width,
                                             int height, bool print) {
    std::vector<ShooterPicture> pictures;
    // The height is raised to at least 1 for the division only; the request below carries the
    // caller's value.
    for (ShooterView& view : PlanShooterViews(ws, stage, double(width) / std::max(1, height))) {
        PictureRequest request{width, height, PictureCamera::Given};
        request.View = view.View;
        request.FovY = view.FovY;
        request.Screen = !print;
        Picture image = source.Take(stage, PictureKind::RealView, request);
        // Must come before the view is moved into the result. A view that could not be drawn still
        // gets its entry, with an empty image.
        if (!image.Empty()) WriteCaption(image, view.Caption);
        pictures.push_back({std::move(view), std::move(image)});
    }
    return pictures;
}

std::string TargetLabel(const Prop& target) {
    return target.ObjectShortName + std::to_string(target.On);
}

void WriteCaption(Picture& picture, const std::string& text, bool foot) {
    if (picture.Empty() || text.empty() || picture.Format != PixelFormat::Bgr24) return;
    const int w = picture.Width;
    // A 24th of the height within limits: 480 rows give size 20 and a band of 34 rows. On very low
    // pictures the band stops at the picture's own height.
    const double size = std::clamp(picture.Height / 24.0, 11.0, 40.0);
    const int band = std::min(picture.Height, int(std::lround(size * 1.7)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, band);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // The picture's rows the band covers, in the picture's row order.
    auto rowOf = [&](int y) {
        // For 480 rows and a band of 34 at the foot, y = 0 is row 446 from the top, stored as row
        // 33 when the rows run bottom up.
        const int top = foot ? picture.Height - band + y : y;
        return picture.Rows == RowOrder::TopDown ? top : picture.Height - 1 - top;
    };
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo needs a flush before its pixels are touched directly and mark_dirty afterwards, or it
    // may draw over stale contents.
    cairo_surface_flush(surface);
    for (int y = 0; y < band; ++y) {
        const std::uint8_t* src = &picture.Pixels[std::size_t(rowOf(y)) * std::size_t(w) * 3];
        unsigned char* dst = data + std::size_t(y) * std::size_t(stride);
        // The picture packs 3 bytes a pixel without row padding, while cairo uses 4 and its own
        // stride, so the pixels are copied one by one.
        for (std::ptrdiff_t x = 0; x < w; ++x) {
            dst[4 * x] = src[3 * x];
            dst[4 * x + 1] = src[3 * x + 1];
            dst[4 * x + 2] = src[3 * x + 2];
            dst[4 * x + 3] = 255;
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_t* cr = cairo_create(surface);
    // Lets 40 percent of the picture through: a value of 200 darkens to 80.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Cairo places text by its baseline, so it sits a little below the band's middle: for size 20
    // and a band of 34, at 17 + 7 = 24.
    cairo_move_to(cr, size * 0.5, band / 2.0 + size * 0.35);
    // Text wider than the picture is cut at its right edge, neither wrapped nor shrunk.
    cairo_show_text(cr, text.c_str());
    cairo_destroy(cr);
    // Finishes pending drawing before the pixels are read back; rowOf sends each row to the place
    // it came from.
    cairo_surface_flush(surface);
    for (int y = 0; y < band; ++y) {
        std::uint8_t* dst = &picture.Pixels[std::size_t(rowOf(y)) * std::size_t(w) * 3];
        const unsigned char* src = data + std::size_t(y) * std::size_t(stride);
        for (std::ptrdiff_t x = 0; x < w; ++x) {
            dst[3 * x] = src[4 * x];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
    }
    cairo_surface_destroy(surface);
}

} // namespace mervanto
