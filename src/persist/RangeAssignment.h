// The "Assign Range" choice a reader asks for and applies, the dialog's data, and the sums behind
// its picture: the range's scale onto the drawing area, the props' hull and guide lines after the
// offsets, and the range and offset stepping of its spin buttons.
#pragma once

#include "model/Limits.h"

#include <array>
#include <string>

namespace mervanto {

struct Range;
struct RangeLibrary;
struct Stage;

// What "Use Range" of the "Assign Range" dialog hands back. The dialog only chooses; the reader
// moves the props by the offsets and gives the stage the range.
struct RangeAssignment {
    int ChosenRange = 0; // main-table slot
    float MoveX = 0;     // cm across
    float MoveZ = 0;     // cm downrange
};

// Gives the stage a library range chosen in "Assign Range", moving its props by the offsets.
void ApplyRangeAssignment(Stage& stage, RangeLibrary& ranges, const RangeAssignment& a);

// The "Assign Range" dialog's data: the stage whose range the library does not hold, the library to
// choose from (not empty), the units to show, and the choice it starts from and hands back on "Use
// Range".
struct AssignRangeData {
    const Stage* ForStage = nullptr;
    const RangeLibrary* Ranges = nullptr;
    bool Imperial = false; // lengths in feet and inches
    RangeAssignment Choice;
};

// The side of the square drawing area in pixels, and the margin kept inside it.
inline constexpr int kAssignArea = 252;
inline constexpr int kAssignMargin = 6;
inline constexpr int kAssignSpan = 240; // the range's larger extent fills this many pixels

// How a range maps onto the drawing area. Scale is cm per pixel; 0 for a range of no size.
struct AssignFrame {
    float MinX = 0;
    float MaxX = 0;
    float MaxY = 0;
    float Scale = 0;
};
AssignFrame FrameFor(const Range& range);

struct Pixel {
    int X = 0;
    int Y = 0;
    bool operator==(const Pixel&) const = default;
};

// A plan point: across and downrange, in cm.
struct PlanPoint {
    float X = 0;
    float Z = 0;
    bool operator==(const PlanPoint&) const = default;
};

// Downrange is up the window: left and bottom are the drawing area's edges in pixels.
Pixel ToPixel(const AssignFrame& frame, PlanPoint p, int left, int bottom);

// Direction of (dx, dy) as a number rising with the angle, 0 up to but not 360.
float PseudoAngle(float dx, float dy);

// A fixed table of plan points, one per prop slot at most.
struct PlanPoints {
    std::array<PlanPoint, kPropSlots> Points{};
    int Count = 0;
};

// The props in use of a stage, each moved by the offsets, and the smallest X and Z before the move.
struct MovedProps {
    PlanPoints Positions;
    float MinX = 0;
    float MinZ = 0;
};
MovedProps MoveProps(const Stage& stage, float moveX, float moveZ);

// A fixed table of screen points, one per prop slot at most.
struct PixelTable {
    std::array<Pixel, kPropSlots> Points{};
    int Count = 0;
};

// Convex hull by gift wrapping on screen points (rows grow downwards): counter-clockwise as seen,
// from the point lowest on the screen. Points inside an edge are left out. Integer input keeps the
// angle comparisons exact, so collinear points never lose a corner.
PixelTable GiftWrapHull(const PixelTable& points);

// Everything the drawing area shows, in pixels.
struct AssignPicture {
    bool Drawn = false; // false for a range of no size: nothing is drawn
    // Front-left, back-left, back-right, front-right.
    std::array<Pixel, 4> Outline{};
    PixelTable Hull; // empty: fewer than two distinct prop positions
    bool Guides = false;
    Pixel AcrossFrom, AcrossTo; // the line across at the props' nearest depth
    Pixel UpFrom, UpTo;         // the line up at the props' leftmost position
};
AssignPicture LayoutAssignPicture(const Range& range, const Stage& stage, float moveX, float moveZ,
                                  int left = 0, int bottom = kAssignArea);

// One click of an offset spin button: a yard with imperial units, else a metre.
float OffsetStep(bool imperial);

// The slot a typed or picked range name chooses: the last one with that name, else 0.
int RangeSlotNamed(const RangeLibrary& ranges, const std::string& name);
// The range spin button: delta +1 or -1, kept within slots 0 .. RangeCount - 1.
int StepRange(const RangeLibrary& ranges, int chosen, int delta);

} // namespace mervanto
