// The lines, furniture, construction material, tent, pin, gun and vehicles through the recording
// backend: the draw contract, faces that culling keeps, colours, and the edge cases of each shape.
#include "DrawTest.h"
#include "Recorded.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace mervanto {
namespace {

using namespace testing;

const Rgb kRed = RgbUb(255, 0, 0);
const Rgb kBlack = RgbUb(0, 0, 0);

struct OtherProps : DrawTest {
    Extent Drawn(int slot, bool plan = false) {
        Draw(slot, plan);
        return ExtentOf(Named(gl, name(slot)));
    }
};

// The types drawn without the wire-frame switch: a board, a frame on the ground and points.
bool IgnoresWireFrame(const std::string& type) {
    return type == "Charge Line" || type == "Fault Line" || type == "Shooting Box" || type == "Chain";
}

TEST(OtherPropContract, EveryTypeKeepsTheDrawContractInBothModes) {
    for (const char* type : kOtherPropTypes) {
        SCOPED_TRACE(type);
        StageFixture f;
        RecordingGl gl;
        const int slot = f.Add(type, 500, 1000, 30);
        const Prop& prop = f.stage().Props[slot];
        const DrawRoutine draw = f.Routine(slot);
        ASSERT_NE(draw, nullptr);
        for (bool plan : {false, true})
            for (bool wire : {false, true}) {
                f.stage().View.WireFrame = wire;
                gl.Clear();
                RenderContext ctx = f.Context(gl);
                draw(ctx, slot, plan);
                ASSERT_FALSE(gl.Primitives.empty());
                for (const auto& p : gl.Primitives) {
                    EXPECT_EQ(p.Name, prop.Number);
                    if (plan) {
                        for (const auto& v : p.Vertices) EXPECT_EQ(v.Z, 0);
                    } else if (IsFilled(p.Kind) && !IgnoresWireFrame(type)) {
                        EXPECT_EQ(p.Mode, wire ? PolyMode::Line : PolyMode::Fill);
                    }
                }
                EXPECT_EQ(gl.MatrixDepth(), 0);
                EXPECT_EQ(gl.CurrentPolygonMode(), PolyMode::Fill);
                EXPECT_EQ(gl.UnbalancedBegins(), 0);
            }
    }
}

// Triangles of a filled primitive in the order OpenGL winds them.
std::vector<std::array<int, 3>> Triangles(const RecordedPrimitive& p) {
    std::vector<std::array<int, 3>> out;
    const int n = int(p.Vertices.size());
    switch (p.Kind) {
    case Prim::Triangles:
        for (int i = 0; i + 2 < n; i += 3) out.push_back({i, i + 1, i + 2});
        break;
    case Prim::TriangleStrip:
        for (int i = 0; i + 2 < n; ++i)
            out.push_back(i % 2 ? std::array{i + 1, i, i + 2} : std::array{i, i + 1, i + 2});
        break;
    case Prim::Quads:
        for (int i = 0; i + 3 < n; i += 4) {
            out.push_back({i, i + 1, i + 2});
            out.push_back({i, i + 2, i + 3});
        }
        break;
    default: // fans and polygons
        for (int i = 1; i + 1 < n; ++i) out.push_back({0, i, i + 1});
    }
    return out;
}

// With culling on, a face wound the wrong way vanishes: every culled triangle must show its front
// to the side its normal points to. Culling is switched on first, as a previous prop may leave it.
TEST(OtherPropContract, CulledFacesShowTheirFrontWhereTheirNormalPoints) {
    for (const char* type : kOtherPropTypes) {
        SCOPED_TRACE(type);
        StageFixture f;
        RecordingGl gl;
        const int slot = f.Add(type, 500, 1000, 30);
        f.stage().View.Lighting = 1;
        gl.Enable(Cap::CullFace);
        RenderContext ctx = f.Context(gl);
        f.Routine(slot)(ctx, slot, false);
        int checked = 0;
        for (const auto& p : gl.Primitives) {
            if (!p.Culling || !IsFilled(p.Kind)) continue;
            for (const auto& t : Triangles(p)) {
                const auto &a = p.Vertices[t[0]], &b = p.Vertices[t[1]], &c = p.Vertices[t[2]];
                const Vec3 at{a.X, a.Y, a.Z};
                Vec3 n = Cross(Vec3{b.X, b.Y, b.Z} - at, Vec3{c.X, c.Y, c.Z} - at);
                const float area = Length(n);
                if (area < 1e-3f) continue;
                if (p.Front == Winding::CW) n = n * -1.0f;
                float dot = 0;
                for (int k : t) dot += Dot(n, p.Normals[k]);
                EXPECT_GT(dot / area, 0.05f)
                    << "a face wound against its normal near " << a.X << ", " << a.Y << ", " << a.Z;
                ++checked;
            }
        }
        // The chain is points; the tent, the tyres and the pipe are drawn from both sides.
        static const std::set<std::string> unculled = {"Chain", "Tent", "Tyres; Stack",
                                                       "Tyres; Stack on Side", "Pipe; Horizontal"};
        if (!unculled.count(type)) {
            EXPECT_GT(checked, 0);
        }
    }
}

// Selected props are red, print pictures are darkened and never red, the monochrome plan is black.
TEST(OtherPropContract, SelectionPrintAndMonochromeColours) {
    for (const char* type : kOtherPropTypes) {
        SCOPED_TRACE(type);
        StageFixture f;
        RecordingGl gl;
        const int slot = f.Add(type, 500, 1000);
        f.Select(slot);
        auto colours = [&](bool plan) {
            gl.Clear();
            RenderContext ctx = f.Context(gl);
            f.Routine(slot)(ctx, slot, plan);
            std::vector<Rgb> all;
            for (const auto& p : gl.Primitives)
                for (const auto& v : p.Vertices) all.push_back(v.Colour);
            return all;
        };
        for (const Rgb& c : colours(false)) EXPECT_EQ(c, kRed);
        const std::vector<Rgb> plan = colours(true);
        const bool direct = !plan.empty() && plan[0] == RgbUb(192, 0, 0); // the round props' own red
        for (const Rgb& c : plan) EXPECT_EQ(c, direct ? RgbUb(192, 0, 0) : kRed);
        f.ws->Caches.RealPrintMode = true;
        for (const Rgb& c : colours(false)) EXPECT_NE(c, kRed);
        f.ws->Caches.RealPrintMode = false;
        f.ws->View.Monochrome = true;
        for (const Rgb& c : colours(true)) EXPECT_EQ(c, kBlack);
    }
}

TEST_F(OtherProps, TyreStacksCountWholeTyres) {
    struct Case {
        const char* type;
        float count; // tyres x 100, as stored
        float height, depth, front;
    };
    const Case cases[] = {
        {"Tyres; Stack", 250, 40, 58, 29},        // the count is truncated
        {"Tyres; Stack", 300, 60, 58, 29},        //
        {"Tyres; Stack", 99, 0, 0, 0},            // less than one tyre draws none
        {"Tyres; Stack", 1e12f, 2000, 58, 29},    // a damaged count stays bounded
        {"Tyres; Stack on Side", 300, 58, 60, 0}, // in a row downrange from the first one's face
        {"Tyres; Stack on Side", 250, 58, 40, 0}, //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.count));
        const int t = f.Add(c.type, 500, 1000);
        prop(t).P[0] = c.count;
        Draw(t);
        const auto fills = Fills(gl, name(t));
        if (c.height == 0) {
            EXPECT_TRUE(fills.empty());
            continue;
        }
        const Extent e = ExtentOf(fills);
        EXPECT_NEAR(e.MinY, 0, 1e-3);
        EXPECT_NEAR(e.MaxY - e.MinY, c.height, 1e-3);
        EXPECT_NEAR(e.MaxZ - e.MinZ, c.depth, 1e-2);
        EXPECT_NEAR(e.MaxZ, -1000 + c.front, 1e-2);
    }
}

TEST_F(OtherProps, ChainSagsFromItsEndsAndZeroLengthDrawsNothing) {
    struct Case {
        float length;
        int points;
        float spacing;
    };
    for (const Case c : {Case{100, 50, 2}, Case{600, 200, 3}, Case{1000, 200, 5}}) {
        SCOPED_TRACE(c.length);
        const int t = f.Add("Chain", 500, 1000);
        prop(t).P[0] = c.length;
        Draw(t);
        ASSERT_EQ(gl.Primitives.size(), 1u);
        const auto& pts = gl.Primitives[0].Vertices;
        ASSERT_EQ(int(pts.size()), c.points);
        EXPECT_NEAR(pts[0].Z - pts[1].Z, c.spacing, 1e-3); // downrange at R = 0
        EXPECT_NEAR(pts[0].Y, 40 * std::cosh(1.0), 1e-2);  // 61.7 at the ends
        EXPECT_NEAR(pts[pts.size() / 2].Y, 40, 1e-3);      // the lowest point halfway
    }
    const int zero = f.Add("Chain", 500, 1000);
    prop(zero).P[0] = 0;
    for (bool plan : {false, true}) {
        Draw(zero, plan);
        EXPECT_TRUE(gl.Primitives.empty()) << plan;
    }
}

TEST_F(OtherProps, SoilPileIsCappedAndItsCornerCutsShrinkToFit) {
    const int soil = f.Add("Soil; Pile", 500, 1000);
    prop(soil).P[0] = 1500;
    Extent e = Drawn(soil);
    EXPECT_NEAR(e.MaxX - e.MinX, 1000, 1e-2);
    EXPECT_NEAR(e.MaxZ - e.MinZ, 100, 1e-2);
    EXPECT_LT(e.MaxY, 100);
    EXPECT_GT(e.MaxY, 90); // the mound is about 0.96 of the pile's height
    // Narrower than two 30 cm cuts: the plan outline keeps the pile's size and stays convex.
    prop(soil).P[0] = 40;
    prop(soil).P[1] = 50;
    e = Drawn(soil, true);
    EXPECT_NEAR(e.MaxX - e.MinX, 40, 1e-3);
    EXPECT_NEAR(e.MaxY - e.MinY, 50, 1e-3);
    const auto& v = gl.Primitives.at(0).Vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto &a = v[i], &b = v[(i + 1) % v.size()], &c = v[(i + 2) % v.size()];
        EXPECT_LE((b.X - a.X) * (c.Y - b.Y) - (b.Y - a.Y) * (c.X - b.X), 1e-3) << i; // one way round
    }
}

TEST_F(OtherProps, TentDoorsNeverReachBeyondTheFront) {
    struct Case {
        float door;
        int panels; // beside the front door
    };
    for (const Case c : {Case{80, 2}, Case{120, 0}, Case{500, 0}, Case{-20, 2}}) {
        SCOPED_TRACE(c.door);
        const int tent = f.Add("Tent", 500, 1000);
        prop(tent).P[4] = c.door;
        Draw(tent);
        int panels = 0;
        for (const auto* p : Fills(gl, name(tent))) {
            const bool front =
                std::all_of(p->Vertices.begin(), p->Vertices.end(),
                            [](const RecordedVertex& v) { return std::fabs(v.Z + 1000) < 1e-3; });
            if (!front) continue;
            for (const auto& v : p->Vertices) EXPECT_LE(std::fabs(v.X - 500), 60 + 1e-3);
            if (p->Kind == Prim::Quads) panels += int(p->Vertices.size()) / 4;
        }
        EXPECT_EQ(panels, c.panels);
        if (c.door == 80) {
            const Extent e = ExtentOf(Fills(gl, name(tent)));
            EXPECT_NEAR(e.MaxY, 125, 1e-3); // walls 50 and roof 75
            EXPECT_NEAR(e.MaxZ - e.MinZ, 200, 1e-3);
        }
    }
}

TEST_F(OtherProps, DrumSidesFollowTheDistanceToTheEye) {
    const int drum = f.Add("Drum; 44Gal", 500, 1000);
    ViewPoint& vp = f.stage().View;
    vp.WalkMode = 1;
    vp.WalkX = 500, vp.EyeHeight = 150;
    struct Case {
        float eyeZ;
        int sides;
    };
    for (const Case c :
         {Case{-1000 + 150, 20}, Case{-1000 + 250, 16}, Case{-1000 + 800, 10}, Case{-1000 + 2000, 8}}) {
        vp.WalkZ = c.eyeZ;
        Draw(drum);
        const auto strips =
            Select(gl, [](const RecordedPrimitive& p) { return p.Kind == Prim::TriangleStrip; });
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(int(strips[0]->Vertices.size()), 2 * (c.sides + 1)) << c.eyeZ; // closed at the start
    }
}

// The pipe and the tyres on their side turn by +R, the table by -R: at R = 30 the vertex furthest to
// the right lies downrange of the reference point for the former and before it for the table.
TEST_F(OtherProps, PipeAndSideTyresTurnTheOtherWayToTheTable) {
    for (const auto& [type, mirrored] :
         {std::pair{"Pipe; Horizontal", true}, std::pair{"Tyres; Stack on Side", true},
          std::pair{"Table", false}}) {
        const int t = f.Add(type, 500, 1000, 30);
        Draw(t, true);
        const RecordedVertex* right = nullptr;
        for (const auto& p : gl.Primitives)
            for (const auto& v : p.Vertices)
                if (!right || v.X > right->X) right = &v;
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->Y > 1000, mirrored) << type;
    }
}

TEST_F(OtherProps, VehicleFootprints) {
    struct Case {
        const char* type;
        float r;
        float across, downrange, height; // 3D extents
    };
    const Case cases[] = {
        {"Car; Sedan", 0, 420, 150, 135},  // 420 long, 150 wide, roof 110 above a body 25 up
        {"Car; Sedan", 90, 150, 420, 135}, //
        {"Car; Station Wagon", 0, 420, 150, 135},
        {"Truck; Light", 0, 427.94f, 190, 149.36f}, // the tray is wider and its front board higher
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.r));
        const int t = f.Add(c.type, 800, 1000, c.r);
        Draw(t);
        const Extent e = ExtentOf(Fills(gl, name(t)));
        EXPECT_NEAR(e.MaxX - e.MinX, c.across, 0.5);
        EXPECT_NEAR(e.MaxZ - e.MinZ, c.downrange, 0.5);
        EXPECT_NEAR(e.MinY, 0, 0.5); // on its wheels
        EXPECT_NEAR(e.MaxY, c.height, 1e-2);
        const Extent plan = Drawn(t, true);
        const bool truck = std::string(c.type) == "Truck; Light";
        EXPECT_NEAR(plan.MaxX - plan.MinX, c.r == 0 ? (truck ? 428 : 420) : 150, 1e-2);
        EXPECT_NEAR(plan.MaxY - plan.MinY, c.r == 0 ? (truck ? 190 : 150) : 420, 1e-2);
    }
}

// The label is the type's own short name: the file's copy may hold bytes beyond the glyph lists.
TEST_F(OtherProps, LinesLabelTheGroundWithTheirTypesShortName) {
    f.ws->Caches.RealFontListBase = 1000;
    const int line = f.Add("Charge Line", 500, 1000);
    prop(line).ObjectShortName = "\xe9\xff";
    Draw(line);
    ASSERT_EQ(gl.Texts.size(), 1u);
    const RecordedText& label = gl.Texts[0];
    EXPECT_EQ(label.Text, "Charge Line");
    EXPECT_EQ(label.ListBase, 1000u);
    EXPECT_NEAR(label.Origin.Y, 0, 1e-3); // flat on the ground, reading downrange
    EXPECT_NEAR(label.YAxis.Z, -20, 1e-3);
    EXPECT_NEAR(label.Origin.Z, -1000 + 20, 1e-3);
    Draw(line, true);
    EXPECT_TRUE(gl.Texts.empty());
    const int box = f.Add("Shooting Box", 500, 1000);
    Draw(box);
    EXPECT_TRUE(gl.Texts.empty());
}

} // namespace
} // namespace mervanto
