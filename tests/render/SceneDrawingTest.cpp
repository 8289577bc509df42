// The range and the shots as the 3D and plan views draw them, through the recording backend:
// facing walls, print rules, markers, the steel arc and the ruler numbers.
#include "Recorded.h"
#include "StageFixture.h"
#include "app/ViewMotion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mervanto {
namespace {

using namespace testing;

// The end points are copies, but prim points into the backend's own list, so read it before the
// next draw clears the recording.
struct Segment {
    RecordedVertex a, b;
    const RecordedPrimitive* prim;
};

// Segments of the range's GL_LINES at height 100 along x = const: one wall's horizontal line.
std::vector<Segment> WallLines(const RecordingGl& gl, float x) {
    // Name -1 marks what belongs to the range; props carry their own number. Both ends must lie at
    // x, so a back wall line that merely ends in the corner at x is not counted.
    std::vector<Segment> out;
    for (const auto& p : gl.Primitives) {
        if (p.Kind != Prim::Lines || p.Name != -1) continue;
        // GL_LINES takes its vertices in pairs. Testing i + 1 against the size handles an empty
        // list and leaves out an unpaired last vertex.
        for (std::size_t i = 0; i + 1 < p.Vertices.size(); i += 2) {
            const RecordedVertex &a = p.Vertices[i], &b = p.Vertices[i + 1];
            if (a.Y == 100 && b.Y == 100 && std::fabs(a.X - x) < 1e-3 && std::fabs(b.X - x) < 1e-3)
                out.push_back({a, b, &p});
        }
    }
    return out;
}

// Each draw clears the backend first, so a query sees one picture only. Pointers from an earlier
// query must not be used after a redraw; ask again. The bay is the fixture's default: x from 0 to
// 1000, 2000 long, walls 200 high.
struct RangeDrawing : ::testing::Test {
    StageFixture f;
    RecordingGl gl;
    void Eye(float x, float y, float z) { f.ws->View.CurrentEye = {x, y, z}; }
    void Draw3D() {
        gl.Clear();
        f.DrawScene(gl);
    }
    // Unlike Draw3D, this does not go through PrepareRealPaint. Plan coordinates also differ:
    // downrange is positive Y here, but negative Z in the 3D view.
    void DrawPlan() {
        gl.Clear();
        f.DrawPlan(gl);
    }
};

TEST_F(RangeDrawing, WallSeenFromOutsideLosesItsLinesAndIsCulled) {
    // The eye stands in the middle of the bay, so both side walls face it. At x = -300 below it is
    // outside the left wall only, and just that wall's line goes.
    Eye(500, 150, -1000);
    Draw3D();
    EXPECT_EQ(WallLines(gl, 0).size(), 1u);
    EXPECT_EQ(WallLines(gl, 1000).size(), 1u);
    Eye(-300, 150, -1000);
    Draw3D();
    EXPECT_TRUE(WallLines(gl, 0).empty());
    EXPECT_EQ(WallLines(gl, 1000).size(), 1u);
    // Wall outlines are drawn with culling on, so the outside of a wall hides its outline.
    const auto quads =
        Select(gl, [](const RecordedPrimitive& p) { return p.Kind == Prim::Polygon && p.Name == -1; });
    // Three walls and the floor. The backend keeps polygons as they were submitted, with the
    // culling state beside them, so the left wall still counts here although the eye is outside
    // it.
    ASSERT_EQ(quads.size(), 4u);
    for (const auto* q : quads) {
        EXPECT_TRUE(q->Culling);
        EXPECT_EQ(q->Front, Winding::CW);
        EXPECT_EQ(q->Mode, PolyMode::Line);
    }
    // State left behind would leak into whatever is drawn next, so the matrix stack, polygon mode
    // and stipple must be back at rest after the scene.
    EXPECT_EQ(gl.MatrixDepth(), 0);
    EXPECT_EQ(gl.CurrentPolygonMode(), PolyMode::Fill);
    EXPECT_FALSE(gl.IsEnabled(Cap::LineStipple));
}

TEST_F(RangeDrawing, WallsHiddenUnlessShownOrPrinted) {
    Eye(500, 150, -1000);
    // The fixture has the global wall setting on, so it is the range's own flag that hides the
    // walls here.
    f.ws->Ranges.Main[0].ShowWalls = 0;
    Draw3D();
    EXPECT_TRUE(WallLines(gl, 0).empty());
    // Only the floor is left of the four polygons. No name filter is needed, as the stage has no
    // props.
    EXPECT_EQ(Select(gl, [](const RecordedPrimitive& p) { return p.Kind == Prim::Polygon; }).size(), 1u);

    // Printing overrides the hidden walls, but draws them stippled and dark grey to set them apart
    // from walls that are shown.
    f.ws->Caches.RealPrintMode = true;
    Draw3D();
    const auto lines = WallLines(gl, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].prim->Stippled);
    EXPECT_EQ(lines[0].a.Colour, (Rgb{0.25f, 0.25f, 0.25f}));
    EXPECT_FALSE(gl.IsEnabled(Cap::LineStipple));
}

TEST_F(RangeDrawing, ShownWallsAreGreenGreyAndTheFloorGrey) {
    Eye(500, 150, -1000);
    Draw3D();
    ASSERT_EQ(WallLines(gl, 0).size(), 1u);
    EXPECT_EQ(WallLines(gl, 0)[0].a.Colour, (Rgb{0.45f, 0.55f, 0.45f}));
    // The second vertex tells the floor from the walls: a wall's second corner is at its top, 200
    // in this bay, while the floor's is at 0.
    const auto floor = Select(gl, [](const RecordedPrimitive& p) {
        return p.Kind == Prim::Polygon && !p.Vertices.empty() && p.Vertices[1].Y == 0;
    });
    ASSERT_EQ(floor.size(), 1u);
    EXPECT_EQ(floor[0]->Colour, (Rgb{0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(floor[0]->Stippled);
}

TEST_F(RangeDrawing, OriginMarkersAndTheRangeNameInBothModes) {
    Draw3D();
    const auto red = Select(gl, [](const RecordedPrimitive& p) {
        return p.Kind == Prim::Triangles && p.Colour == Rgb{1, 0, 0};
    });
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0]->Vertices.size(), 6u);
    EXPECT_EQ(red[0]->Name, -1);
    EXPECT_FALSE(red[0]->Culling);
    // The marker's downrange arm points to negative Z in 3D; in the plan the same direction is
    // positive Y, as checked below.
    EXPECT_EQ(red[0]->Vertices[5].Z, -50);

    DrawPlan();
    const auto planRed = Select(gl, [](const RecordedPrimitive& p) {
        return p.Kind == Prim::Triangles && p.Colour == Rgb{1, 0, 0};
    });
    ASSERT_EQ(planRed.size(), 1u);
    EXPECT_EQ(planRed[0]->Vertices[1].Y, 100);
    // Plan: floor outline and grid only, all in the plane z = 0.
    for (const auto& p : gl.Primitives) {
        EXPECT_EQ(p.Name, -1);
        for (const auto& v : p.Vertices) EXPECT_EQ(v.Z, 0);
    }
    const auto planLines = Select(gl, [](const RecordedPrimitive& p) { return p.Kind == Prim::Lines; });
    int segments = 0;
    for (const auto* p : planLines) segments += int(p->Vertices.size()) / 2;
    // Grid lines lie 100 apart with both edges included: 1000 / 100 + 1 = 11 along the length and
    // 2000 / 100 + 1 = 21 across the width.
    EXPECT_EQ(segments, 11 + 21);
}

TEST_F(RangeDrawing, CursorCrossFollowsTrackingAndHidesWhileShooting) {
    f.ws->Match.CursorX = 300;
    f.ws->Match.CursorZ = 400;
    // The cross is known by its first vertex: 25 left of the cursor (300 - 25 = 275), at Z =
    // -CursorZ, just above the floor. The lambda holds gl by reference, so each call searches the
    // latest picture.
    auto cursor = [&] {
        return Select(gl, [](const RecordedPrimitive& p) {
            return p.Kind == Prim::Lines && p.Vertices.size() == 4 && p.Vertices[0].X == 275 &&
                   p.Vertices[0].Z == -400 && p.Vertices[0].Y == 0.2f;
        });
    };
    Draw3D();
    ASSERT_EQ(cursor().size(), 1u);
    EXPECT_EQ(cursor()[0]->Colour, (Rgb{1, 1, 0}));
    f.ws->View.CursorTracking = false;
    Draw3D();
    EXPECT_EQ(cursor()[0]->Colour, (Rgb{0, 1, 1}));
    f.ws->View.ShootMode = true;
    Draw3D();
    EXPECT_TRUE(cursor().empty());
}

std::vector<const RecordedPrimitive*> Arcs(const RecordingGl& gl) {
    return Select(gl, [](const RecordedPrimitive& p) { return p.Kind == Prim::LineStrip && p.Name == -1; });
}

// The arc is centred on the prop and ends 15 degrees to either side. With r = 700 the ends are at
// x = 500 ± 181.2, and the middle point is at Z = -1500 + 700 = -800.
TEST_F(RangeDrawing, SelectedSteelShowsTheSevenPointArcOnTheShootersSide) {
    const int popper = f.Add("Popper Full Size", 500, 1500);
    f.Select(popper);
    // At the steel-distance rule's distance: the default 7 m, or a club's own.
    for (const float r : {700.0f, 900.0f}) {
        f.ws->Settings.Rules.SteelDistance = r;
        Draw3D();
        auto arcs = Arcs(gl);
        ASSERT_EQ(arcs.size(), 1u);
        const auto& arc = *arcs[0];
        EXPECT_EQ(arc.Colour, (Rgb{0, 1, 0}));
        ASSERT_EQ(arc.Vertices.size(), 7u);
        EXPECT_NEAR(arc.Vertices[0].X, 500 + r * std::sin(Radians(15.0f)), 1e-2);
        EXPECT_NEAR(arc.Vertices[3].X, 500, 1e-3);
        EXPECT_NEAR(arc.Vertices[3].Z, -1500 + r, 1e-3); // towards the shooter
        EXPECT_NEAR(arc.Vertices[6].X, 500 - r * std::sin(Radians(15.0f)), 1e-2);
        for (const auto& v : arc.Vertices) EXPECT_EQ(v.Y, 0.2f);
        // The blue cross marks the selected prop.
        EXPECT_EQ(Select(gl, [](const RecordedPrimitive& p) { return p.Colour == Rgb{0, 0, 1}; }).size(), 1u);

        DrawPlan();
        // The redraw has cleared the recording that arc refers to, so the arcs are fetched again.
        // The middle point is the same place in plan coordinates: 1500 - 700 = 800.
        arcs = Arcs(gl);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(arcs[0]->Vertices[3].Y, 1500 - r, 1e-3);
    }
}

TEST_F(RangeDrawing, SelectedPaperTargetShowsOnlyTheBlueCross) {
    f.Select(f.Add("Classic Target", 500, 1500));
    Draw3D();
    EXPECT_TRUE(Arcs(gl).empty());
    const auto cross = Select(gl, [](const RecordedPrimitive& p) { return p.Colour == Rgb{0, 0, 1}; });
    ASSERT_EQ(cross.size(), 1u);
    // The cross reaches 100 to either side of the prop at x = 500.
    EXPECT_EQ(cross[0]->Vertices[0].X, 400);
    EXPECT_EQ(cross[0]->Vertices[1].X, 600);
    DrawPlan();
    EXPECT_TRUE(Arcs(gl).empty());
}

// Splits the numbers by height on the plan: the row across sits near y = 0, the downrange column
// starts about a metre up. This holds only while the ruler's origin is at 0.
std::vector<std::string> RulerTexts(const RecordingGl& gl, bool across) {
    std::vector<std::string> out;
    for (const auto& t : gl.Texts)
        if ((t.Origin[1] < 50) == across) out.push_back(t.Text);
    return out;
}

TEST_F(RangeDrawing, RulerNumbersAreWholeMetresFromOne) {
    ViewPoint& vp = f.stage().View;
    vp.RulerOn = 1;
    vp.PlanHeight = 3700;
    f.ws->Caches.PlanFontListBase = 1000;
    DrawPlan();
    const auto across = RulerTexts(gl, true);
    ASSERT_EQ(across.size(), 10u);
    EXPECT_EQ(across.front(), "1");
    EXPECT_EQ(across.back(), "10");
    EXPECT_EQ(RulerTexts(gl, false).size(), 20u);
    const RecordedText& first = gl.Texts[0];
    // One metre is 100 units, and the text starts one unit to the right of its mark.
    EXPECT_EQ(first.Origin[0], 101);
    EXPECT_EQ(first.XAxis[0], 100); // PlanHeight / 37
    EXPECT_EQ(first.ListBase, 1000u);
    EXPECT_EQ(first.Colour, (Rgb{0, 1, 0}));

    f.ws->Settings.Imperial = true;
    f.ws->Caches.PlanPrintMode = true;
    DrawPlan();
    const auto yards = RulerTexts(gl, true);
    ASSERT_GE(yards.size(), 7u);
    // These values equal n × 0.9144 rounded to a whole number: n = 5 gives 4.57 and n = 6 gives
    // 5.49, so 5 comes twice.
    EXPECT_EQ(std::vector<std::string>(yards.begin(), yards.begin() + 7),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "5", "6"}));
    EXPECT_EQ(gl.Texts[0].Colour, (Rgb{0, 0, 0}));
}

TEST_F(RangeDrawing, RulerFromTheCursorStartsAtItsWholeMetre) {
    ViewPoint& vp = f.stage().View;
    vp.RulerOn = 1;
    vp.RulerFromCursor = 1;
    vp.RulerDrag = 1;
    f.ws->Match.CursorX = 345.9f;
    f.ws->Match.CursorZ = 1210.5f;
    // Drawing leaves the origin where it is; the plan view moves it onto the cursor first.
    DrawPlan();
    EXPECT_EQ(vp.RulerOriginX, 0);
    // This step moves the origin, and the fractions are cut off, not rounded: 345.9 becomes 345
    // and 1210.5 becomes 1210.
    FollowRulerDrag(*f.ws);
    DrawPlan();
    EXPECT_EQ(vp.RulerOriginX, 345);
    EXPECT_EQ(vp.RulerOriginY, 1210);
    const RecordedText& first = gl.Texts[0];
    EXPECT_EQ(first.Text, "1");
    // Counting starts from the whole metre below the origin, 300, so "1" belongs to 400, plus the
    // one unit of offset. The row across now sits at the origin's y, hence 1210 below.
    EXPECT_EQ(first.Origin[0], 401);
    EXPECT_EQ(first.Origin[1], 1210);
    // Across, 400 to 1000 gives 7 numbers; downrange, 1300 to 2000 gives 8. RulerTexts cannot
    // split them here, since neither group lies below 50.
    EXPECT_EQ(gl.Texts.size(), 7u + 8u); // across to 1000, downrange to 2000
}

TEST_F(RangeDrawing, NoStageShowsTheMessageAndStillDrawsProps) {
    const int t = f.Add("Classic Target", 500, 1000);
    Draw3D(); // the range table of the stage that is then closed
    f.ws->Match.StageReady = 0;
    f.ws->Caches.RealFontListBase = 7;
    Draw3D();
    ASSERT_FALSE(gl.Texts.empty());
    EXPECT_EQ(gl.Texts[0].Text, "No Stage / Range loaded");
    EXPECT_EQ(gl.Texts[0].Origin, (Vec3{-100, 150, -2000}));
    EXPECT_EQ(gl.Texts[0].ListBase, 7u);
    EXPECT_EQ(gl.Texts[0].Colour, (Rgb{1, 1, 1}));
    EXPECT_TRUE(Select(gl, [](const RecordedPrimitive& p) { return p.Name == -1; }).empty());
    // Primitives carry the prop's Number as their name, not its slot, so the slot has to be looked
    // up first.
    EXPECT_FALSE(Fills(gl, f.stage().Props[t].Number).empty());

    // The plan shows no range either, not the one last built.
    DrawPlan();
    EXPECT_TRUE(Select(gl, [](const RecordedPrimitive& p) { return p.Name == -1; }).empty());
    // Any kind of primitive will do here, whereas Fills would demand filled geometry.
    EXPECT_FALSE(
        Select(gl, [&](const RecordedPrimitive& p) { return p.Name == f.stage().Props[t].Number; }).empty());
}

TEST_F(RangeDrawing, ShotsOnlyInShootModeAndNeverInPrint) {
    ViewState& v = f.ws->View;
    ShotTable& table = f.ws->Shots;
    table.Segments[0] = {{0, 150, 0}, {500, 0, -1000}};
    table.Segments[1] = {{0, 150, 0}, {600, 0, -1000}};
    table.Segments[2] = {{0, 150, 0}, {700, 0, -1000}};
    // The third segment lies beyond Count and must not be drawn: two shots make one primitive of 4
    // vertices, not 6.
    table.Count = 2;
    auto shots = [&] {
        return Select(gl, [](const RecordedPrimitive& p) {
            // The origin markers are red too, but they are triangles, so the kind keeps them out.
            return p.Kind == Prim::Lines && p.Colour == Rgb{1, 0, 0};
        });
    };
    Draw3D();
    EXPECT_TRUE(shots().empty());
    v.ShootMode = true;
    Draw3D();
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(shots()[0]->Vertices.size(), 4u);
    // Shoot mode stays on, so it is print mode alone that removes the shots.
    f.ws->Caches.RealPrintMode = true;
    Draw3D();
    EXPECT_TRUE(shots().empty());
}

// The fixture hands realPainted to PrepareRealPaint; until it is set, the table stays stale and is
// not kept.
TEST_F(RangeDrawing, TableIsKeptOnlyOnceTheViewHasPainted) {
    Draw3D();
    EXPECT_TRUE(f.ws->Ranges.LinesStale);
    f.realPainted = true;
    Draw3D();
    EXPECT_FALSE(f.ws->Ranges.LinesStale);
    // A stale table is rebuilt from the new range on the next 3D draw.
    f.ws->Ranges.Main[0].LeftHeight = 300;
    Draw3D();
    // Still the old height: changing a range does not rebuild the table by itself. Code that edits
    // a range must also set LinesStale, as done next.
    EXPECT_NEAR(f.ws->Caches.Geometry.Quads[LeftWall].Corners[1].Y, 200, 1e-3);
    f.ws->Ranges.LinesStale = true;
    Draw3D();
    EXPECT_NEAR(f.ws->Caches.Geometry.Quads[LeftWall].Corners[1].Y, 300, 1e-3);
}

TEST(CircleDetail, SegmentsByDistanceFromTheEye) {
    StageFixture f;
    RecordingGl gl;
    RenderContext ctx = f.Context(gl);
    ViewPoint& vp = f.stage().View;
    vp.WalkMode = 1;
    vp.WalkX = 0, vp.EyeHeight = 0, vp.WalkZ = 0;
    // With the walking eye at the origin, the distance is simply the depth passed in. The limits
    // belong to the finer side: 250 still gives 10 segments and 1000 still gives 5 and near, while
    // 1000.5 drops to 4.
    struct Case {
        float dist;
        int detail;
        bool near;
    } cases[] = {{100, 10, true}, {250, 10, true},     {280, 8, true},  {450, 6, true},
                 {1000, 5, true}, {1000.5f, 4, false}, {5000, 4, false}};
    for (const Case& c : cases) {
        ChooseCircleDetail(ctx, 0, 0, -c.dist);
        EXPECT_EQ(f.ws->Caches.DetailSegments, c.detail) << c.dist;
        EXPECT_EQ(f.ws->Caches.DetailNear, c.near) << c.dist;
    }
    // Out of walk mode the distance is taken from FlyEye: 5100 - 5000 = 100, so full detail. From
    // the walking eye it would be 5100 and give 4.
    vp.WalkMode = 0;
    vp.FlyEye = {0, 0, -5000};
    ChooseCircleDetail(ctx, 0, 0, -5100);
    EXPECT_EQ(f.ws->Caches.DetailSegments, 10);
}

} // namespace
} // namespace mervanto
