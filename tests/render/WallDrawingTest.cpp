// The walls, barricades, tunnel and timber through the recording backend: the draw contract, the
// two turns, far thin walls, port faces, slats, tilt, clamped doors and panels, and the wall pool
// as the panel and the commands keep it.
#include "DrawTest.h"
#include "Recorded.h"
#include "StageFixture.h"
#include "app/EditCommands.h"
#include "app/ParameterPanel.h"
#include "app/StageCommands.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace mervanto {
namespace {

using namespace testing;

// PortWallsKeepTheirOwnColoursSelectedAndInPrint looks for this colour twice: it must be gone
// while the wall is drawn red, and back once print mode is on.
const Rgb kPortWallFace = RgbUb(7, 90, 55);
const Rgb kSlat = RgbUb(182, 166, 100);

// Both lookups below read the pool itself rather than a prop's WallSlot, so a test sees what the
// pool holds even after a prop has been deleted or its record freed.
struct Walls : DrawTest {
    // Walking eye on the ground line at x = 500, 150 high.
    void EyeAt(float glZ) {
        // The depth is a GL z, whose sign is opposite to stage depth: a wall placed at 1200 has
        // its front at z = -1200, so an eye at 500 stands 1700 in front of it.
        ViewPoint& vp = f.stage().View;
        vp.WalkMode = 1;
        vp.WalkX = 500;
        vp.WalkZ = glZ;
        vp.EyeHeight = 150;
    }
    // Finds the record by its owner, on stage 0 only. The result refers into the pool, so it
    // changes under the caller when a later draw rebuilds or frees the record.
    const WallRecord& record(int slot) {
        const WallPool& pool = *f.ws->Caches.Walls;
        for (const WallRecord& r : pool.Records)
            if (r.InUse && r.OwnerStage == 0 && r.OwnerSlot == slot) return r;
        // ADD_FAILURE marks the test failed but does not leave the function, so a valid reference
        // still has to be returned.
        ADD_FAILURE() << "no record for slot " << slot;
        return pool.Scratch;
    }
    int recordsInUse() {
        const auto& records = f.ws->Caches.Walls->Records;
        return int(
            std::count_if(records.begin(), records.end(), [](const WallRecord& r) { return r.InUse; }));
    }
};

// On the plan, Y carries the stage depth. The search covers all recorded primitives whatever their
// name, so it proves something only while the recording holds nothing but the wall under test.
bool HasPlanPoint(const RecordingGl& gl, float x, float y) {
    for (const auto& p : gl.Primitives)
        for (const auto& v : p.Vertices)
            if (std::fabs(v.X - x) < 1e-3f && std::fabs(v.Y - y) < 1e-3f) return true;
    return false;
}

TEST(WallContract, EveryWallTypeKeepsTheDrawContractInBothModes) {
    for (const char* type : kWallTypes) {
        StageFixture f;
        RecordingGl gl;
        const int slot = f.Add(type, 500, 1000, 30);
        f.Select(slot);
        const Prop& prop = f.stage().Props[slot];
        const DrawRoutine draw = f.Routine(slot);
        ASSERT_NE(draw, nullptr) << type;
        // All four pairs are run because wire frame may change only the polygon mode of the solid
        // view: its primitives stay filled kinds, and the plan stays flat unfilled lines in either
        // case.
        for (bool plan : {false, true})
            for (bool wire : {false, true}) {
                f.stage().View.WireFrame = wire;
                // Without this, shapes left from the solid passes would fail the plan's checks for
                // unfilled lines at zero height.
                gl.Clear();
                RenderContext ctx = f.Context(gl);
                draw(ctx, slot, plan);
                ASSERT_FALSE(gl.Primitives.empty()) << type;
                for (const auto& p : gl.Primitives) {
                    EXPECT_EQ(p.Name, prop.Number) << type;
                    if (plan) {
                        EXPECT_FALSE(IsFilled(p.Kind)) << type;
                        for (const auto& v : p.Vertices) EXPECT_EQ(v.Z, 0) << type;
                    } else {
                        EXPECT_TRUE(IsFilled(p.Kind)) << type;
                        EXPECT_EQ(p.Mode, wire ? PolyMode::Line : PolyMode::Fill) << type;
                    }
                }
                // The routine must hand back the state it found. An unpopped matrix or a line mode
                // left on after the wire pass would spill into whatever is drawn next.
                EXPECT_EQ(gl.MatrixDepth(), 0) << type;
                EXPECT_EQ(gl.CurrentPolygonMode(), PolyMode::Fill) << type;
                EXPECT_EQ(gl.UnbalancedBegins(), 0) << type;
            }
    }
}

TEST_F(Walls, AThinSimpleWallFarAwayIsItsFrontFaceOnly) {
    // The cases sit on both sides of each limit: 5 thick at 1700 away loses its depth, 6 thick at
    // the same distance keeps it, and 5 thick seen from 100 away keeps it too.
    struct Case {
        float thickness, eyeZ;
        bool box;
    } const cases[] = {{5, 500, false}, {6, 500, true}, {5, -1100, true}};
    for (const Case& c : cases) {
        const int w = f.Add("Wall; Simple", 400, 1200);
        prop(w).P[2] = c.thickness;
        EyeAt(c.eyeZ); // 1700 from the wall, or 100 beside it
        Draw(w);
        const Extent e = ExtentOf(Fills(gl, name(w)));
        EXPECT_NEAR(e.MaxZ - e.MinZ, c.box ? c.thickness : 0, 1e-3) << c.thickness << " " << c.eyeZ;
        // The front stays at the wall's own depth in all cases, so the face that remains is the
        // front one and the thickness only ever extends behind it.
        EXPECT_NEAR(e.MaxZ, -1200, 1e-3);
        EXPECT_NEAR(e.MaxX - e.MinX, 200, 1e-3);
        EXPECT_NEAR(e.MaxY, 180, 1e-3);
        prop(w).InUse = 0;
    }
}

TEST_F(Walls, TheDoorwayAndThePortWallsMirrorTheSimpleWallsTurn) {
    // For 30 degrees and a 200-wide wall, c is about 173.2 and s is 100. The far end is then at
    // (673.2, 900) for the simple wall and at (673.2, 1100) for the two others, all turning about
    // the corner (500, 1000).
    const float c = std::cos(Radians(30.0f)) * 200, s = std::sin(Radians(30.0f)) * 200;
    const struct {
        const char* type;
        float farDepth;
    } cases[] = {{"Wall; Simple", 1000 - s}, {"Wall; Doorway", 1000 + s}, {"Wall; Two Ports", 1000 + s}};
    for (const auto& t : cases) {
        const int w = f.Add(t.type, 500, 1000, 30);
        Draw(w, true);
        EXPECT_TRUE(HasPlanPoint(gl, 500, 1000)) << t.type;
        EXPECT_TRUE(HasPlanPoint(gl, 500 + c, t.farDepth)) << t.type;
        prop(w).InUse = 0;
    }
}

TEST_F(Walls, AOnePortWallAtItsDefaultsHasEightFaceTrianglesAroundTheHole) {
    const int w = f.Add("Wall; One Port", 300, 1000);
    Draw(w);
    const auto faces = Select(gl, [&](const RecordedPrimitive& p) { return p.Kind == Prim::Triangles; });
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_EQ(faces[0]->Vertices.size(), 2u * 8 * 3); // front and back
    double area = 0;
    // The front face comes first: vertices 0 to 23 are checked here, all at the front depth, and
    // the remaining 24 belong to the back.
    for (int t = 0; t < 8; ++t) {
        const auto* v = &faces[0]->Vertices[3 * t];
        for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k].Z, -1000.0f);
        // Half the cross product of two sides is the triangle's area. The absolute value makes the
        // sum independent of winding, and the total must be 36000 - 100 = 35900.
        area += std::fabs((v[1].X - v[0].X) * (v[2].Y - v[0].Y) - (v[2].X - v[0].X) * (v[1].Y - v[0].Y)) / 2;
    }
    EXPECT_DOUBLE_EQ(area, 200.0 * 180 - 10 * 10);
    // The port's sill, head and sides line the hole through the thickness.
    const Extent lining = ExtentOf(Select(gl, [&](const RecordedPrimitive& p) {
        return p.Kind == Prim::TriangleStrip && p.Colour == RgbUb(7, 80, 55);
    }));
    // Four strips of four corners each. The wall starts at x = 300 and the default port is 10 in
    // from its left end, which puts the hole at 310 to 320.
    EXPECT_EQ(lining.Vertices, 4 * 4);
    EXPECT_NEAR(lining.MinX, 310, 1e-3);
    EXPECT_NEAR(lining.MaxX, 320, 1e-3);
    EXPECT_NEAR(lining.MinY, 50, 1e-3);
    EXPECT_NEAR(lining.MaxY, 60, 1e-3);
    EXPECT_NEAR(lining.MinZ, -1005, 1e-3);
}

TEST_F(Walls, PortWallsKeepTheirOwnColoursSelectedAndInPrint) {
    const int w = f.Add("Wall; One Port", 300, 1000);
    f.Select(w);
    Draw(w);
    EXPECT_FALSE(VerticesIn(gl, name(w), RgbUb(200, 0, 0)).empty());
    EXPECT_TRUE(VerticesIn(gl, name(w), kPortWallFace).empty());
    // The wall is still selected here, so the red can only have gone because of print mode.
    f.ws->Caches.RealPrintMode = true;
    f.ws->Settings.PrinterDarken = 0.3;
    Draw(w);
    EXPECT_FALSE(VerticesIn(gl, name(w), kPortWallFace).empty()); // not darkened, not red
    EXPECT_TRUE(VerticesIn(gl, name(w), RgbUb(200, 0, 0)).empty());
}

TEST_F(Walls, TunnelSlatsEveryFifteenWhileShortOfTheLength) {
    // Slats start at 0 and step by 15 while the position is less than the length. For 200 the last
    // is at 195, giving 14; for 195 the last is at 180, giving 13, since a slat at exactly 195 is
    // not short of the end.
    for (const auto& [length, slats] : {std::pair{200.0f, 14}, std::pair{195.0f, 13}}) {
        const int t = f.Add("Cooper Tunnel", 500, 1000);
        prop(t).P[1] = length;
        Draw(t);
        const auto tops = Select(gl, [&](const RecordedPrimitive& p) {
            return p.Name == name(t) && p.Kind == Prim::Polygon && p.Colour == kSlat;
        });
        EXPECT_EQ(int(tops.size()), slats) << length;
        EXPECT_NEAR(ExtentOf(tops).MaxY, 81, 1e-3); // 1 thick on the 80-high walls
        prop(t).InUse = 0;
    }
}

TEST_F(Walls, ATimberSheetTiltedNinetyStandsItsLengthHighAndIsALineOnThePlan) {
    const int s = f.Add("Timber; Generic Sheet", 500, 1000);
    // The tilt is stored in hundredths of a degree, so 9000 is the ninety of the test's name.
    prop(s).P[3] = 9000;
    Draw(s);
    const Extent e = ExtentOf(Fills(gl, name(s)));
    EXPECT_NEAR(e.MinY, 0, 1e-3);
    EXPECT_NEAR(e.MaxY, 240, 1e-3);
    EXPECT_NEAR(e.MaxZ - e.MinZ, 120, 1e-3); // its width, behind the front edge
    Draw(s, true);
    const Extent plan = ExtentOf(Named(gl, name(s)));
    // Standing upright, the sheet has no extent along x when seen from above; only its 120 width
    // is left, running from 1000 to 1120.
    EXPECT_NEAR(plan.MaxX - plan.MinX, 0, 1e-3);
    EXPECT_NEAR(plan.MinY, 1000, 1e-3);
    EXPECT_NEAR(plan.MaxY, 1120, 1e-3);
}

TEST_F(Walls, DoorsAndPanelsBeyondTheirWallAreClampedWhenDrawn) {
    struct Case {
        const char* type;
        int param;
        float value;
        float maxX, maxY; // the wall's own extent
    } const cases[] = {
        {"Wall; Doorway", 3, 150, 200, 180},      // Left of Door + Door Width = 240
        {"Wall; Doorway", 4, 180, 200, 180},      // Door Width past the right end
        {"Wall; Doorway", 5, 250, 200, 180},      // Door Height above the wall
        {"Wall; Portable", 1, 250, 186.25f, 190}, // panel's underside above the posts
    };
    for (const Case& c : cases) {
        // Placed at x = 0, so the recorded extents can be compared directly with sizes measured
        // from the wall's left end.
        const int w = f.Add(c.type, 0, 1000);
        prop(w).P[c.param] = c.value;
        Draw(w);
        const Extent e = ExtentOf(Fills(gl, name(w)));
        EXPECT_LE(e.MaxX, c.maxX + 1e-3f) << c.type << " P" << c.param;
        // The height is checked for equality, not just as a limit: clamping the door or panel must
        // not lower the wall around it.
        EXPECT_NEAR(e.MaxY, c.maxY, 1e-3) << c.type << " P" << c.param;
        EXPECT_GE(e.MinY, 0) << c.type << " P" << c.param;
        Draw(w, true);
        EXPECT_LE(ExtentOf(Named(gl, name(w))).MaxX, c.maxX + 1e-3f) << c.type << " P" << c.param;
        EXPECT_EQ(prop(w).P[c.param], c.value); // the stored value stays
        prop(w).InUse = 0;
    }
}

// ---- The wall pool as the panel and the commands keep it ----

TEST_F(Walls, APortWidthFromThePanelRebuildsThatWallOnly) {
    const int a = f.Add("Wall; One Port", 100, 1000), b = f.Add("Wall; One Port", 500, 1000);
    f.DrawScene(gl);
    ASSERT_EQ(recordsInUse(), 2);
    // A face nobody rebuilds keeps what is written into it.
    const_cast<WallRecord&>(record(b)).Triangles[0][0].X = 7777;

    f.Select(a);
    // The click selects the parameter the slider will write, so the name is asserted before the
    // slider moves.
    CartoonDoubleClick(*f.ws, 74, 135); // "Port 1 Width"
    ASSERT_EQ(f.ws->Panel.ParameterText, "Port 1 Width");
    SliderMoved(*f.ws, 40);
    // Moving the slider only marks the record; the new width reaches the record's port at the next
    // draw, which also clears the mark.
    EXPECT_TRUE(record(a).Stale);
    f.DrawScene(gl);
    EXPECT_EQ(record(a).Ports[0].Width, 40);
    EXPECT_FALSE(record(a).Stale);
    EXPECT_EQ(record(b).Triangles[0][0].X, 7777);
    EXPECT_EQ(record(b).Ports[0].Width, 10);
}

TEST_F(Walls, DeleteFreesTheWallsRecord) {
    const int a = f.Add("Wall; Four Ports", 100, 1000), b = f.Add("Wall; Two Ports", 500, 1000);
    f.DrawScene(gl);
    ASSERT_EQ(recordsInUse(), 2);
    f.Select(a);
    DeleteSelected(*f.ws);
    // Checked without another draw, so the delete itself has to free the record. The lookup of b
    // then shows that the right one of the two was freed.
    EXPECT_EQ(recordsInUse(), 1);
    EXPECT_EQ(record(b).PortCount, 2);
}

TEST(WallPoolCommands, CommandsThatEmptyStagesFreeTheirRecords) {
    const std::pair<const char*, std::function<void(Workspace&, Prompter&)>> commands[] = {
        {"Clear Stage", ClearStage}, {"New Match", NewMatch}, {"Close Match", CloseMatch}};
    for (const auto& [what, run] : commands) {
        StageFixture f;
        test::FakePrompter prompter;
        RecordingGl gl;
        f.Add("Wall; Three Ports", 100, 1000);
        f.DrawScene(gl);
        // This reference is held across the command, so the test sees the same pool that the draw
        // filled.
        const auto& records = f.ws->Caches.Walls->Records;
        ASSERT_TRUE(records[0].InUse) << what;
        run(*f.ws, prompter);
        EXPECT_FALSE(records[0].InUse) << what;
    }
}

} // namespace
} // namespace mervanto
