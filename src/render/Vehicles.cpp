// Draw routines of the sedan, the station wagon and the light truck: side silhouettes joined across
// the width, open windows in a frame of pillars, and four wheels of the tyre profile.
#include "render/PropShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace mervanto {

namespace {

// Builds vehicles from constant tables and draws them in a frame of their own, with u along the
// length, v up and w across. The first request for a vehicle cuts its side outlines into triangles
// and keeps the result for later pictures. DrawVehicle sends the plan to plain rectangles; for 3D
// it sets culling and winding, moves into the vehicle's frame and runs sides, cross faces, blocks
// and wheels through one Painter. That Painter remembers the current colour and turns each quad to
// suit the winding, so the tables need only give correct normals.
constexpr float kPi = std::numbers::pi_v<float>;
// DrawVehiclePlan and the wheel tables repeat this 75 as a literal, so a new width has to be
// changed there too.
constexpr float kHalfWidth = 75;  // the body's sides
constexpr float kBodyLift = 25;   // the body's base above the ground
// 25 + 4 = 29, the outermost radius of the bands in DrawWheels, so a wheel's lowest point is at
// the prop's Y. Changing one of the three lifts or sinks the vehicle.
constexpr float kWheelCentre = 4; // above the body's base, so the wheels stand on the ground
// One over the square root of two, for unit normals of 45-degree edges such as (-200, 0) to (-210,
// 10).
constexpr float kDiagonal = 0.7071f;

struct P2 {
    float U, V;
};

float Cross(P2 a, P2 b, P2 c) {
    return (b.U - a.U) * (c.V - a.V) - (b.V - a.V) * (c.U - a.U);
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside.
bool InTriangle(P2 p, P2 a, P2 b, P2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Triangles of a simple polygon, each counter-clockwise in (u, v), by clipping ears. The outlines
// are fixed, so each is cut once.
std::vector<P2> Triangulate(std::span<const P2> outline) {
    std::vector<P2> poly(outline.begin(), outline.end()), out;
    float area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const P2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.U * b.V - b.U * a.V;
    }
    if (area < 0) std::reverse(poly.begin(), poly.end());
    while (poly.size() > 3) {
        const std::size_t n = poly.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const std::size_t ia = (i + n - 1) % n, ic = (i + 1) % n;
            const P2 a = poly[ia], b = poly[i], c = poly[ic];
            if (Cross(a, b, c) <= 0) continue;
            bool blocked = false;
            for (std::size_t k = 0; k < n && !blocked; ++k)
                blocked = k != ia && k != i && k != ic && InTriangle(poly[k], a, b, c);
            if (blocked) continue;
            out.insert(out.end(), {a, b, c});
            poly.erase(poly.begin() + std::ptrdiff_t(i));
            clipped = true;
        }
        if (!clipped) return out; // not a simple polygon: draw what was cut
    }
    if (poly.size() == 3) out.insert(out.end(), poly.begin(), poly.end());
    return out;
}

// The colours a vehicle is painted in, as indices into its palette.
enum Paint { Body, Deck, Lamp, Bumper, Hub, TyreGrey, Variant1, Variant2, Chassis, Tray, kPaints };
using Palette = std::array<Rgb8, kPaints>;

// Outline is a view and does not own its points, so it has to refer to an array with static
// storage.
struct SidePiece {
    std::span<const P2> Outline;
    Paint Colour;
};
// A face across the width along one segment of the outline, w from -half to +half.
struct Across {
    // Either order of A and B will do, since Quad winds the face from the normal.
    P2 A, B;
    float Nu, Nv; // its outward normal
    Paint Colour;
    float Half = kHalfWidth;
};
// A box of the chassis or the tray: u, v and w ranges.
struct Block {
    // Each pair runs from low to high: DrawBlocks gives the face at the second value the positive
    // normal, so a swapped pair would turn its faces inwards.
    float U0, U1, V0, V1, W0, W1;
    Paint Colour;
};
// Degrees is 0 on the +w side and 180 on the -w side, which points the axis inwards on both.
struct Wheel {
    float U, W, Degrees;
};

// Triangles[i] belongs to Pieces[i]. The spans refer to the constant tables, and only the
// triangles and the palette are held here.
struct Vehicle {
    std::vector<std::vector<P2>> Triangles; // one list per side piece
    std::span<const SidePiece> Pieces;
    std::span<const Across> Faces;
    std::span<const Block> Blocks;
    std::span<const Wheel> Wheels;
    Palette Paints;
};

// Sedan and wagon share the front of the body, the wheel arches and the window frame before the
// rear pillar.
constexpr P2 kSedanBody[] = {{-200, 0},  {-140, 0},  {-130, 20},       {-110, 29}, {-87.8f, 20.2f},
                             {-80, 0},   {100, 0},   {109.88f, 20.2f}, {130, 29},  {150.13f, 22.08f},
                             {160, 0},   {200, 0},   {210, 10},        {200, 50},  {110, 65},
                             {-130, 65}, {-200, 60}, {-210, 20},       {-210, 10}};
// Same as the sedan up to (110, 65), then the top edge runs level to the tail. The arches are
// centred near u = -110 and 130, where kCarWheels puts the wheels.
constexpr P2 kWagonBody[] = {{-200, 0},      {-140, 0},  {-130, 20},       {-110, 29}, {-87.8f, 20.2f},
                             {-80, 0},       {100, 0},   {109.88f, 20.2f}, {130, 29},  {150.13f, 22.08f},
                             {160, 0},       {200, 0},   {210, 10},        {200, 50},  {110, 65},
                             {-198.75f, 65}, {-210, 20}, {-210, 10}};
// Only the front arch is cut out; the truck's rear wheels stand behind the cab, under the tray.
constexpr P2 kCab[] = {{-13.98f, 0}, {100, 0},  {109.88f, 20.2f}, {130, 29}, {150.13f, 22.08f}, {160, 0},
                       {200, 0},     {210, 10}, {200, 50},        {110, 65}, {-13.98f, 65}};
// Pillars rise from v = 65, the top of the body, to the roof strip between 105 and 110. The
// windows are simply the gaps left between these pieces.
constexpr P2 kFrontPillar[] = {{110, 65}, {50, 110}, {50, 105}, {105, 65}};
constexpr P2 kCentrePillar[] = {{-5, 65}, {-5, 105}, {0, 105}, {0, 65}};
constexpr P2 kSedanRearPillar[] = {{-105, 65}, {-76.88f, 110}, {-130, 65}};
constexpr P2 kSedanRoof[] = {{50, 105}, {50, 110}, {-77, 110}, {-79, 105}};
constexpr P2 kWagonRoof[] = {{50, 105}, {50, 110}, {-188.5f, 110}, {-188.5f, 105}};
constexpr P2 kWagonRearPillar[] = {{-198.75f, 65}, {-187.5f, 105}, {-182.5f, 105}, {-193.6f, 65}};
constexpr P2 kWagonMiddlePillar[] = {{-100.83f, 65}, {-90.83f, 105}, {-85.67f, 105}, {-95.67f, 65}};
constexpr P2 kCabRoof[] = {{50, 105}, {50, 110}, {0, 110}, {0, 105}};
constexpr P2 kCabBackPillar[] = {{0, 65}, {0, 105}, {5, 105}, {5, 65}};

constexpr SidePiece kSedanPieces[] = {{kSedanBody, Body},
                                      {kFrontPillar, Body},
                                      {kCentrePillar, Body},
                                      {kSedanRearPillar, Body},
                                      {kSedanRoof, Body}};
constexpr SidePiece kWagonPieces[] = {{kWagonBody, Body},       {kFrontPillar, Body},
                                      {kCentrePillar, Body},    {kWagonRoof, Body},
                                      {kWagonRearPillar, Body}, {kWagonMiddlePillar, Body}};
constexpr SidePiece kTruckPieces[] = {
    {kCab, Body}, {kFrontPillar, Body}, {kCabRoof, Body}, {kCabBackPillar, Body}};

// Follows the outline's segments round the tail, top and front. The underside and the arches have
// no face. A normal is the edge turned a quarter: (90, -15) on the bonnet gives (15, 90), or about
// (0.16, 0.99) at unit length.
constexpr Across kSedanAcross[] = {
    {{-200, 0}, {-210, 10}, -kDiagonal, -kDiagonal, Body},
    {{-210, 10}, {-210, 20}, -1, 0, Lamp},
    {{-210, 20}, {-200, 60}, -0.99f, 0.16f, Body},
    {{-200, 60}, {-130, 65}, -0.08f, 0.99f, Body},
    {{-130, 65}, {110, 65}, 0, 1, Deck},
    {{110, 65}, {200, 50}, 0.16f, 0.99f, Body}, // the bonnet to the bumper
    {{200, 50}, {210, 10}, 0.97f, 0.16f, Body},
    {{210, 10}, {200, 0}, kDiagonal, -kDiagonal, Bumper},
    {{-77, 110}, {50, 110}, 0, 1, Body},
};
// Variant1 and Variant2 are filled in only by the wagon's palette; in another vehicle's table they
// would come out black.
constexpr Across kWagonAcross[] = {
    {{-200, 0}, {-210, 10}, -kDiagonal, -kDiagonal, Body},
    {{-210, 10}, {-210, 20}, -1, 0, Lamp},
    {{-210, 20}, {-198.75f, 65}, -0.99f, 0.16f, Variant2},
    {{-198.75f, 65}, {110, 65}, 0, 1, Deck},
    {{110, 65}, {200, 50}, 0.16f, 0.99f, Variant1}, // the bonnet to the bumper
    {{200, 50}, {210, 10}, 0.97f, 0.16f, Body},
    {{210, 10}, {200, 0}, kDiagonal, -kDiagonal, Bumper},
    {{-188.5f, 110}, {50, 110}, 0, 1, Body},
};
// The last entry overrides the default half width with 45 to reach the outer sides of the two
// chassis rails.
constexpr Across kTruckAcross[] = {
    {{-13.98f, 65}, {110, 65}, 0, 1, Deck},
    {{110, 65}, {200, 50}, 0.16f, 0.99f, Body}, // the bonnet to the bumper
    {{200, 50}, {210, 10}, 0.97f, 0.16f, Body},
    {{210, 10}, {200, 0}, kDiagonal, -kDiagonal, Bumper},
    {{0, 65}, {0, 105}, -1, 0, Body}, // the back of the cab
    {{0, 110}, {50, 110}, 0, 1, Body},
    {{-14, 14.75f}, {-14, 34.37f}, -1, 0, Chassis, 45}, // the cross plate closing the chassis
};

// Headlights stand a little proud of the front; the truck's tray and chassis are boxes.
constexpr Block kLights[] = {{205, 208, 35, 45, 45, 65, Lamp}, {205, 208, 35, 45, -65, -45, Lamp}};
// A vehicle has a single block list, so the headlights of kLights are repeated here.
constexpr Block kTruckBlocks[] = {
    {205, 208, 35, 45, 45, 65, Lamp},
    {205, 208, 35, 45, -65, -45, Lamp},
    {-184.7f, -13.98f, 14.75f, 34.37f, 35, 45, Chassis},
    {-184.7f, -13.98f, 14.75f, 34.37f, -45, -35, Chassis},
    {-217.94f, -21.07f, 38.07f, 42.07f, -95, 95, Tray}, // the floor
    {-21.07f, -19.07f, 42.07f, 124.36f, -95, 95, Tray}, // its front board
};
constexpr Wheel kCarWheels[] = {{130, 75, 0}, {-110, 75, 0}, {130, -75, 180}, {-110, -75, 180}};
// The rear pair stands at w = 95 rather than 75, level with the edges of the wider tray.
constexpr Wheel kTruckWheels[] = {{130, 75, 0}, {-130, 95, 0}, {130, -75, 180}, {-130, -95, 180}};

constexpr Rgb8 kDeck{0, 0, 0}, kLamp{255, 250, 200}, kBumper{200, 200, 200}, kHub{180, 180, 180},
    kTyre{90, 90, 90};

// The tables are kept as spans, so they have to outlive the vehicle. The triangles are appended in
// the order of the pieces, which DrawSides relies on to pair them by index.
template <std::size_t N>
Vehicle MakeVehicle(const SidePiece (&pieces)[N], std::span<const Across> across,
                    std::span<const Block> blocks, std::span<const Wheel> wheels, Palette palette) {
    Vehicle v{{}, pieces, across, blocks, wheels, palette};
    for (const SidePiece& piece : pieces) v.Triangles.push_back(Triangulate(piece.Outline));
    return v;
}

// The static is built on the first call, so the outlines are not cut again for each picture.
// Palette entries follow the order of Paint, and {} stands for a colour this vehicle's tables do
// not use.
const Vehicle& Sedan() {
    static const Vehicle v =
        MakeVehicle(kSedanPieces, kSedanAcross, kLights, kCarWheels,
                    {Rgb8{30, 0, 200}, kDeck, kLamp, kBumper, kHub, kTyre, {}, {}, {}, {}});
    return v;
}
const Vehicle& Wagon() {
    static const Vehicle v = MakeVehicle(
        kWagonPieces, kWagonAcross, kLights, kCarWheels,
        {Rgb8{182, 20, 77}, kDeck, kLamp, kBumper, kHub, kTyre, {182, 30, 77}, {182, 25, 77}, {}, {}});
    return v;
}
const Vehicle& Truck() {
    static const Vehicle v = MakeVehicle(
        kTruckPieces, kTruckAcross, kTruckBlocks, kTruckWheels,
        {Rgb8{187, 83, 68}, kDeck, kLamp, kBumper, kHub, kTyre, {}, {}, {122, 141, 114}, {129, 84, 1}});
    return v;
}

// Draws in the vehicle's own frame: u along its length (front at +u), v up, w across.
struct Painter {
    RenderContext& Ctx;
    int Slot;
    const Palette& Paints;
    bool Lit;
    // No Paint equals -1, so the first Use sets a colour whatever was drawn before. A Painter
    // therefore serves one prop and is not kept.
    int Current = -1;

    void Use(Paint paint) {
        if (paint == Current) return;
        Current = paint;
        const Rgb8 c = Paints[paint];
        SetPropColour(Ctx, Slot, c.R, c.G, c.B);
    }
    void Normal(float x, float y, float z) {
        if (Lit) Ctx.Gl.Normal3f(x, y, z);
    }
    // A quad wound so that its normal side is the front under clockwise winding.
    void Quad(const std::array<Vec3, 4>& q, float nx, float ny, float nz) {
        const bool counterClockwise = Dot(Cross(q[1] - q[0], q[2] - q[0]), Vec3{nx, ny, nz}) > 0;
        Normal(nx, ny, nz);
        for (int k = 0; k < 4; ++k) {
            const Vec3& p = q[counterClockwise ? 3 - k : k];
            Ctx.Gl.Vertex3f(p.X, p.Y, p.Z);
        }
    }
};

void DrawSides(Painter& paint, const Vehicle& v) {
    Gl& gl = paint.Ctx.Gl;
    for (std::size_t i = 0; i < v.Pieces.size(); ++i) {
        paint.Use(v.Pieces[i].Colour);
        const std::vector<P2>& tris = v.Triangles[i];
        gl.Begin(Prim::Triangles);
        // Counter-clockwise in (u, v) is clockwise seen from -w, so the near side is reversed.
        for (const float w : {-kHalfWidth, kHalfWidth}) {
            paint.Normal(0, 0, w < 0 ? -1.0f : 1.0f);
            for (std::size_t k = 0; k < tris.size(); ++k) {
                const P2& p = tris[w < 0 ? k : (k / 3) * 3 + 2 - k % 3];
                gl.Vertex3f(p.U, p.V, w);
            }
        }
        gl.End();
    }
}

void DrawAcross(Painter& paint, const Vehicle& v) {
    Gl& gl = paint.Ctx.Gl;
    for (const Across& a : v.Faces) {
        paint.Use(a.Colour);
        gl.Begin(Prim::Quads);
        paint.Quad({{{a.A.U, a.A.V, -a.Half},
                     {a.A.U, a.A.V, a.Half},
                     {a.B.U, a.B.V, a.Half},
                     {a.B.U, a.B.V, -a.Half}}},
                   a.Nu, a.Nv, 0);
        gl.End();
    }
}

void DrawBlocks(Painter& paint, const Vehicle& v) {
    Gl& gl = paint.Ctx.Gl;
    for (const Block& b : v.Blocks) {
        paint.Use(b.Colour);
        gl.Begin(Prim::Quads);
        paint.Quad({{{b.U0, b.V1, b.W0}, {b.U1, b.V1, b.W0}, {b.U1, b.V1, b.W1}, {b.U0, b.V1, b.W1}}}, 0, 1,
                   0);
        paint.Quad({{{b.U0, b.V0, b.W0}, {b.U1, b.V0, b.W0}, {b.U1, b.V0, b.W1}, {b.U0, b.V0, b.W1}}}, 0, -1,
                   0);
        paint.Quad({{{b.U0, b.V0, b.W1}, {b.U1, b.V0, b.W1}, {b.U1, b.V1, b.W1}, {b.U0, b.V1, b.W1}}}, 0, 0,
                   1);
        paint.Quad({{{b.U0, b.V0, b.W0}, {b.U1, b.V0, b.W0}, {b.U1, b.V1, b.W0}, {b.U0, b.V1, b.W0}}}, 0, 0,
                   -1);
        paint.Quad({{{b.U1, b.V0, b.W0}, {b.U1, b.V1, b.W0}, {b.U1, b.V1, b.W1}, {b.U1, b.V0, b.W1}}}, 1, 0,
                   0);
        paint.Quad({{{b.U0, b.V0, b.W0}, {b.U0, b.V1, b.W0}, {b.U0, b.V1, b.W1}, {b.U0, b.V0, b.W1}}}, -1, 0,
                   0);
        gl.End();
    }
}

// A wheel's outer face lies in the body's side; its axis points inwards.
void DrawWheels(Painter& paint, const Vehicle& v) {
    Gl& gl = paint.Ctx.Gl;
    // The checks' shapes take a hexagonal wheel: hidden in the body, it only fills the gap under it.
    const Ring ring = TyreRing(paint.Ctx.ShapeOnly ? kPi / 3 : paint.Lit ? kPi / 10 : kPi / 6);
    for (const Wheel& w : v.Wheels) {
        gl.PushMatrix();
        gl.Translatef(w.U, kWheelCentre, w.W);
        gl.Rotatef(w.Degrees, 0, 1, 0);
        gl.Rotatef(-90, 1, 0, 0);
        paint.Use(Hub);
        Band(gl, paint.Lit, ring, 0, 0, 0, {0.1f, 0}, {19, 0}, true);
        paint.Use(TyreGrey);
        Band(gl, paint.Lit, ring, 0, 0, 0, {19, 0}, {26.5f, 0}, true);
        Band(gl, paint.Lit, ring, 0, 0, 0, {26.5f, 0}, {29, 3}, true);
        Band(gl, paint.Lit, ring, 0, 0, 0, {29, 3}, {29, 20}, true);
        gl.PopMatrix();
    }
}

void DrawVehiclePlan(RenderContext& ctx, int slot, const Vehicle& v, bool truck) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    gl.PushMatrix();
    gl.PolygonMode(PolyMode::Line);
    gl.Disable(Cap::CullFace);
    gl.Translatef(p.X, p.Z, 0);
    gl.Rotatef(-p.R, 0, 0, 1);
    auto rect = [&](Paint paint, float u0, float w0, float u1, float w1) {
        const Rgb8 c = v.Paints[paint];
        SetPropColour(ctx, slot, c.R, c.G, c.B);
        gl.Begin(Prim::Quads);
        gl.Vertex2f(u0, w0);
        gl.Vertex2f(u1, w0);
        gl.Vertex2f(u1, w1);
        gl.Vertex2f(u0, w1);
        gl.End();
    };
    if (truck) {
        rect(Tray, -218, -95, -14, 95);
        rect(Body, -14, -75, 210, 75);
    } else {
        rect(Body, -210, -75, 210, 75);
    }
    gl.PolygonMode(PolyMode::Fill);
    gl.PopMatrix();
}

void DrawVehicle(RenderContext& ctx, int slot, bool plan, const Vehicle& v, bool truck) {
    const Prop& p = ctx.Prop(slot);
    Gl& gl = ctx.Gl;
    gl.LoadName(p.Number);
    if (plan) return DrawVehiclePlan(ctx, slot, v, truck);
    ApplyWireFrame(ctx);
    gl.Enable(Cap::CullFace);
    gl.FrontFace(Winding::CW);
    gl.PushMatrix();
    gl.Translatef(p.X, p.Y + kBodyLift, -p.Z);
    gl.Rotatef(-p.R, 0, 1, 0);
    Painter paint{ctx, slot, v.Paints, ctx.Lighting()};
    DrawSides(paint, v);
    DrawAcross(paint, v);
    DrawBlocks(paint, v);
    DrawWheels(paint, v);
    gl.PopMatrix();
    gl.PolygonMode(PolyMode::Fill);
}

void DrawSedan(RenderContext& ctx, int slot, bool plan) {
    DrawVehicle(ctx, slot, plan, Sedan(), false);
}
void DrawWagon(RenderContext& ctx, int slot, bool plan) {
    DrawVehicle(ctx, slot, plan, Wagon(), false);
}
void DrawTruck(RenderContext& ctx, int slot, bool plan) {
    DrawVehicle(ctx, slot, plan, Truck(), true);
}

} // namespace

std::span<const NamedRoutine> VehicleRoutines() {
    static constexpr NamedRoutine kRoutines[] = {
        {"Car; Sedan", DrawSedan, ShapeRole::Blocking},
        {"Car; Station Wagon", DrawWagon, ShapeRole::Blocking},
        {"Truck; Light", DrawTruck, ShapeRole::Blocking},
    };
    return kRoutines;
}

} // namespace mervanto
