// The checks' shapes come from the draw routines: every catalogue type says what it is to the
// checks, scored types draw a face, walls a panel, and the sight-line grid finds what the drawing has.
#include "StageFixture.h"

#include "render/StageShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace mervanto::testing {
namespace {

float Area(std::span<const ShapeTriangle> triangles) {
    float area = 0;
    for (const ShapeTriangle& t : triangles) area += 0.5f * Length(Cross(t.B - t.A, t.C - t.A));
    return area;
}

struct Shapes {
    StageFixture& f;
    DrawTable routines = BuildDrawTable(f.ws->Catalogue);
    ShapeTable roles = BuildShapeTable(f.ws->Catalogue);
    Scene scene = SceneOf(*f.ws);
    SceneCaches scratch;
    StageShapes shapes;
    explicit Shapes(StageFixture& fixture) : f(fixture) {
        scratch.Soil = f.ws->Caches.Soil;
        shapes.Build(scene, f.ws->Catalogue, routines, roles, scratch, 0);
    }
};

// Each type alone at a default prop, as a user adds it: a type with no role, a scored type without a
// face, a wall or any other blocking type without a panel fails here, named.
TEST(StageShapes, EveryCatalogueTypeHasTheShapeItsRoleNeeds) {
    StageFixture f;
    const PropCatalogue& c = f.ws->Catalogue;
    const ShapeTable roles = BuildShapeTable(c);
    for (int i = 0; i < c.Count; ++i) {
        const PropType& type = c.Types[i];
        SCOPED_TRACE(type.Name);
        EXPECT_NE(roles[i], ShapeRole::Unset) << "no shape role registered beside its draw routine";
        ResetStageSlot(f.ws->Match, 0);
        f.ws->Match.Stages[0].InUse = 1;
        const int slot = f.Add(type.Name, 500, 1000);
        Shapes s(f);
        EXPECT_EQ(Area(s.shapes.Scoring(slot)) > 50, bool(type.Scored))
            << "scored types, and only they, score";
        if (roles[i] == ShapeRole::Blocking || type.Category == "Walls") {
            EXPECT_GT(Area(s.shapes.Blocking(slot)), 50) << "it stops sight lines with a panel";
        }
        if (roles[i] == ShapeRole::ShootingBox || roles[i] == ShapeRole::AreaBoundary) {
            EXPECT_FALSE(s.shapes.Lines(slot).empty()) << "where the shooter stands is drawn on the plan";
        }
    }
}

// The parts a routine marks: a hard cover blocks, the rest of the card scores; a swinger's
// mechanism blocks, its card scores; poppers and plates are all face.
TEST(StageShapes, HardCoversAndMechanismsAreMarkedApartFromTheirFaces) {
    const struct {
        const char* type;
        bool blocks;
    } cases[] = {
        {"Classic; One Hardcover", true},
        {"Metric; One Hardcover", true},
        {"Classic; Double Hardcover", true},
        {"Swinger", true},
        {"Twister", true},
        {"Classic Target", false},
        {"Popper Full Size", false},
        {"IPSC Plate", false},
    };
    for (const auto& c : cases) {
        StageFixture f;
        const int slot = f.Add(c.type, 500, 1000);
        Shapes s(f);
        EXPECT_GT(Area(s.shapes.Scoring(slot)), 50) << c.type;
        EXPECT_EQ(Area(s.shapes.Blocking(slot)) > 0, c.blocks) << c.type;
    }
}

// The grid finds a wall wherever it stands, however far apart the props lie, and a line that
// misses every prop's box is clear.
TEST(StageShapes, SightLinesMeetTheFacesOnTheirWay) {
    StageFixture f;
    const int near = f.Add("Wall; Simple", 400, 500);
    f.Add("Wall; Simple", -3000, 9000); // stretches the grid far beyond the bay
    f.Add("Drum; 44Gal", 800, 1500);
    Shapes s(f);
    const struct {
        Vec3 from, to;
        int except;
        bool blocked;
    } cases[] = {
        {{500, 150, 200}, {500, 150, 1500}, -1, true},    // through the near wall
        {{500, 150, 200}, {500, 150, 1500}, near, false}, // that wall left out
        {{500, 190, 200}, {500, 190, 1500}, -1, false},   // over it (180 high)
        {{500, 150, 1500}, {500, 150, 200}, -1, true},    // the other way round
        {{100, 50, 1500}, {1000, 50, 1500}, -1, true},    // across through the drum
        {{100, 50, 1700}, {1000, 50, 1700}, -1, false},   // behind it
        {{-5000, 150, 0}, {-4000, 150, 100}, -1, false},  // outside every box
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.shapes.Blocked(c.from, c.to, c.except), c.blocked)
            << c.from.X << "," << c.from.Y << "," << c.from.Z << " to " << c.to.X << "," << c.to.Y << ","
            << c.to.Z;
}

} // namespace
} // namespace mervanto::testing
