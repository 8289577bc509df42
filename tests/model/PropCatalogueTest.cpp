// The built-in prop types against their reference rows, the chooser tree, name lookup,
// and the chain sag and soil-pile data the draw routines read.
#include "model/PropCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace mervanto {
namespace {

// Builds a fresh catalogue before each test and holds its rows, parameters, presets, name lookup
// and chooser tree to literal values, so a change to a checked built-in value has to be made here
// as well. Tests that read Types by number also pin the slot a type sits in, while those that go
// through Type depend on its name alone. The soil mesh tests stand apart from the fixture: they
// build their own mesh from a seed and check its geometry and repeatability.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        cat = std::make_unique<PropCatalogue>();
        BuildCatalogue(*cat);
    }
    // A name that is not found is recorded as a failure without stopping the test, and slot 0 is
    // returned so that -1 never becomes an index. The checks that follow then run against Classic
    // Target, so the first failure, which carries the name, is the one to read.
    const PropType& Type(const char* name) const {
        const int i = cat->FindByName(name);
        EXPECT_GE(i, 0) << name;
        return cat->Types[i < 0 ? 0 : i];
    }
    std::unique_ptr<PropCatalogue> cat;
};

TEST_F(Catalogue, SampleTypesMatchTheirRows) {
    struct Row {
        int index;
        const char* name;
        const char* category;
        const char* shortName;
        // Compared below, in this order, with GroundLabel, Scored, Steel, HeightTag and
        // Constructible. The values 0, 1, 1, 0, 0 of Popper Full Size therefore mean a scored
        // steel type with no other flag set.
        int g, s, st, h, c;
        float defaultY;
        int paramCount;
        const char* picture;
    };
    const Row rows[] = {
        {0, "Classic Target", "Paper Targets", "T", 0, 1, 0, 1, 0, 159.5f, 2, "OeClassic"},
        {1, "Drum; 44Gal", "Construction Material", "", 0, 0, 0, 0, 1, 0, 2, "OeDrum"},
        {2, "Classic No Shoot", "Paper Targets", "", 0, 0, 0, 1, 0, 159.5f, 2, "OeClassicNoShoot"},
        {3, "Popper Full Size", "Steel Targets", "P", 0, 1, 1, 0, 0, 0, 0, "OePepperPopper"},
        {5, "IPSC Plate", "Steel Targets", "P", 0, 1, 1, 0, 0, 100, 1, "OeIpscPlate"},
        {6, "Charge Line", "Lines & Boxes", "Charge Line", 1, 0, 0, 0, 0, 0, 1, "OeChargeLine"},
        {8, "Shooting Box", "Lines & Boxes", "Box", 1, 0, 0, 0, 0, 0, 1, "OeShootingBox"},
        {16, "Classic; Double Hardcover", "Paper Targets", "T", 0, 1, 0, 1, 0, 160, 1, "OeClassicHardTwo"},
        {19, "Swinger", "Paper Targets", "T", 0, 1, 0, 0, 0, 0, 1, "OeSwinger"},
        {21, "Chain", "Construction Material", "", 0, 0, 0, 0, 1, 40, 1, "OeChain"},
        {26, "Small Gun", "Miscellaneous", "", 0, 0, 0, 0, 0, 85, 0, "OeGun"},
        {27, "IPSC Plate; Square", "Steel Targets", "P", 0, 1, 1, 0, 0, 60, 2, "OeSquarePlate"},
        {31, "Metric; One Hardcover", "Paper Targets", "T", 0, 1, 0, 1, 0, 160, 2, "OeMetricHardOne"},
        {39, "Wall; Portable", "Walls", "", 0, 0, 0, 0, 0, 0, 3, "OePortableWall"},
        {40, "Tent", "Miscellaneous", "", 0, 0, 0, 0, 0, 0, 6, "OeTent"},
        {45, "Pipe; Horizontal", "Construction Material", "", 0, 0, 0, 0, 1, 0, 2, "OePipeH"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Read by number and not by name, so moving a type within the list fails here even when
        // its fields are unchanged.
        const PropType& t = cat->Types[r.index];
        EXPECT_EQ(t.InUse, 1);
        EXPECT_EQ(t.Name, r.name);
        EXPECT_EQ(t.Category, r.category);
        EXPECT_EQ(t.ShortName, r.shortName);
        EXPECT_EQ(t.GroundLabel, r.g);
        EXPECT_EQ(t.Scored, r.s);
        EXPECT_EQ(t.Steel, r.st);
        EXPECT_EQ(t.HeightTag, r.h);
        EXPECT_EQ(t.Constructible, r.c);
        EXPECT_FLOAT_EQ(t.DefaultY, r.defaultY);
        EXPECT_EQ(t.ParamCount, r.paramCount);
        EXPECT_EQ(t.Picture, r.picture);
    }
}

TEST_F(Catalogue, SampleParametersMatchTheirRows) {
    struct Row {
        // The slot of the type in the catalogue, then the slot of the parameter within that type.
        int type, k;
        const char* name;
        float min, max, def;
        int isLength, hotX, hotY;
    };
    // Angles are in hundredths of a degree, so a Tilt Angle maximum of 9000 is 90 degrees. The
    // length flag is a separate column because it cannot be worked out from the name or the range.
    const Row rows[] = {
        {0, 0, "Pitch", -9000, 9000, 0, 1, 107, 48}, // an angle flagged as a length, kept so
        {1, 1, "Drum Height", 10, 300, 88.5f, 1, 130, 120},
        {10, 3, "Left of Door", 50, 450, 60, 1, 53, 185},
        {11, 0, "Hardcover Angle", 0, 36000, 0, 0, 65, 56},
        {19, 0, "Target Angle", -4500, 4500, 0, 0, 63, 49},
        {28, 0, "Stack Height", 100, 1000, 300, 0, 131, 121},
        {32, 2, "Sheet Thickness", 5, 50, 2, 1, 14, 153}, // default below its minimum
        {32, 3, "Tilt Angle", 0, 9000, 0, 0, 199, 133},   // hundredths of a degree, not a length
        {33, 3, "Tilt Angle", 0, 9000, 0, 0, 125, 128},
        {36, 0, "Stack Length", 100, 1000, 300, 0, 97, 68},
        {40, 5, "Rear Door Opening", 0, 500, 0, 1, 205, 72},
        {45, 1, "Pipe Length", 10, 500, 100, 1, 123, 132},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const PropType& t = cat->Types[r.type];
        EXPECT_EQ(t.ParamName[r.k], r.name);
        EXPECT_FLOAT_EQ(t.ParamMin[r.k], r.min);
        EXPECT_FLOAT_EQ(t.ParamMax[r.k], r.max);
        EXPECT_FLOAT_EQ(t.ParamDefault[r.k], r.def);
        EXPECT_EQ(t.ParamIsLength[r.k], r.isLength);
        EXPECT_EQ(t.ParamHotX[r.k], r.hotX);
        EXPECT_EQ(t.ParamHotY[r.k], r.hotY);
    }
}

TEST_F(Catalogue, SoilPileDefaults) {
    const PropType& soil = Type("Soil; Pile");
    // Stops the test if the count is wrong, because the three defaults below only have a meaning
    // while all three parameters are in use.
    ASSERT_EQ(soil.ParamCount, 3);
    EXPECT_FLOAT_EQ(soil.ParamDefault[0], 200);
    EXPECT_FLOAT_EQ(soil.ParamDefault[1], 100);
    EXPECT_FLOAT_EQ(soil.ParamDefault[2], 100);
    EXPECT_EQ(soil.ParamName[2], "Pile Height");
}

TEST_F(Catalogue, FreeSlotsAreEmptyAndLookupsStopAtCount) {
    EXPECT_EQ(cat->Count, 46);
    // Covers the slots from 46 up to kTypeSlots. The first slot found in use ends the test, so a
    // shifted count gives one failure and not a series for each slot.
    for (int i = cat->Count; i < kTypeSlots; ++i) {
        const PropType& t = cat->Types[i];
        ASSERT_EQ(t.InUse, 0) << i;
        EXPECT_TRUE(t.Name.empty() && t.Category.empty() && t.ShortName.empty() && t.Picture.empty());
        EXPECT_EQ(t.ParamCount, 0);
        EXPECT_EQ(t.PresetCount, 0);
        EXPECT_FLOAT_EQ(t.DefaultY, 0);
        // An empty slot is not all zeros: its length flags are 1. Clearing the slots by zeroing
        // their memory would fail here.
        for (int k = 0; k < kParamSlots; ++k) EXPECT_EQ(t.ParamIsLength[k], 1);
    }
    // A name beyond Count is never found, even if something wrote one there.
    cat->Types[46].Name = "Ghost";
    EXPECT_EQ(cat->FindByName("Ghost"), -1);
}

TEST_F(Catalogue, RebuildingClearsWhatWasThere) {
    // Slot 100 lies beyond the 46 types, so writing the built-in types again would not touch it;
    // only a real clearing of the slot removes these values.
    cat->Types[100].InUse = 1;
    cat->Types[100].Name = "Leftover";
    // Classic Target uses two parameters, so slot 5 is unused and keeps the 42 unless the rebuild
    // also clears the unused slots of types in use.
    cat->Types[0].ParamDefault[5] = 42;
    // This is the second build of the same object, as SetUp has already done the first.
    BuildCatalogue(*cat);
    EXPECT_EQ(cat->Types[100].InUse, 0);
    EXPECT_TRUE(cat->Types[100].Name.empty());
    EXPECT_FLOAT_EQ(cat->Types[0].ParamDefault[5], 0);
}

TEST_F(Catalogue, WallsWithPortsShareOneList) {
    const char* names[] = {"Wall; One Port", "Wall; Two Ports", "Wall; Three Ports", "Wall; Four Ports"};
    for (int ports = 1; ports <= 4; ++ports) {
        SCOPED_TRACE(names[ports - 1]);
        const PropType& t = Type(names[ports - 1]);
        // Four entries are common and each port adds four more: one port gives 8, and four ports
        // give 20.
        EXPECT_EQ(t.ParamCount, 4 * ports + 4);
        // Entry 3 has no name and a range of 0 to 0. Its default carries the number of ports, so
        // it counts towards ParamCount although it is not an ordinary parameter.
        EXPECT_TRUE(t.ParamName[3].empty());
        EXPECT_FLOAT_EQ(t.ParamMin[3], 0);
        EXPECT_FLOAT_EQ(t.ParamMax[3], 0);
        EXPECT_FLOAT_EQ(t.ParamDefault[3], static_cast<float>(ports));
        // The hot spot test below passes over this entry, so 999 does not have to lie inside the
        // picture.
        EXPECT_EQ(t.ParamHotX[3], 999);
        EXPECT_EQ(t.ParamHotY[3], 999);
        // All 20 entries are filled even where the count makes fewer meaningful.
        EXPECT_EQ(t.ParamName[19], "Port 4 Height");
        // The list is shared, but not every default is. With one port entry 9 is 50 and not 150,
        // and entry 16 is 10 and not 100.
        EXPECT_FLOAT_EQ(t.ParamDefault[9], ports == 1 ? 50 : 150);
        EXPECT_FLOAT_EQ(t.ParamDefault[16], ports == 1 ? 10 : 100);
        // The flag is 1 for entry 3 too, although its default is a number of ports.
        for (int k = 0; k < 20; ++k) EXPECT_EQ(t.ParamIsLength[k], 1) << k;
    }
    const PropType& three = Type("Wall; Three Ports");
    const PropType& four = Type("Wall; Four Ports");
    // The last two hot spots are exchanged between these two types: (172, 74) belongs to entry 18
    // with three ports and to entry 19 with four. With three ports the count is 16, so both
    // entries lie past it.
    EXPECT_EQ(std::make_pair(three.ParamHotX[18], three.ParamHotY[18]), std::make_pair(172, 74));
    EXPECT_EQ(std::make_pair(three.ParamHotX[19], three.ParamHotY[19]), std::make_pair(160, 62));
    EXPECT_EQ(std::make_pair(four.ParamHotX[18], four.ParamHotY[18]), std::make_pair(160, 62));
    EXPECT_EQ(std::make_pair(four.ParamHotX[19], four.ParamHotY[19]), std::make_pair(172, 74));
}

TEST_F(Catalogue, TypesWithoutParametersHaveNothingToShow) {
    for (const char* name :
         {"Popper Full Size", "Popper Mini Size", "NRA Barricade", "NRA Barricade with Port", "Small Gun",
          "Popper; Classic", "Popper; Classic Mini", "Bowling Pin", "Car; Sedan", "Car; Station Wagon",
          "Truck; Light", "Barrel; 200 Litre"}) {
        SCOPED_TRACE(name);
        const PropType& t = Type(name);
        EXPECT_EQ(t.ParamCount, 0);
        EXPECT_EQ(t.PresetCount, 0);
        // Goes through all the slots, because a count of 0 does not prove them empty: the walls
        // with ports keep filled entries past their count.
        for (int k = 0; k < kParamSlots; ++k) {
            EXPECT_TRUE(t.ParamName[k].empty());
            EXPECT_FLOAT_EQ(t.ParamDefault[k], 0);
        }
    }
}

TEST_F(Catalogue, PresetsCarryLabelsValuesAndSelection) {
    const PropType& drum = Type("Drum; 44Gal");
    ASSERT_EQ(drum.PresetCount, 2);
    EXPECT_EQ(drum.PresetLabel[0], "44 Gal");
    EXPECT_EQ(drum.PresetLabel[1], "20 Gal");
    // The first index is the preset and the second the value within it, so these two lines are the
    // two values of "20 Gal".
    EXPECT_FLOAT_EQ(drum.PresetValues[1][0], 22);
    EXPECT_FLOAT_EQ(drum.PresetValues[1][1], 70);
    EXPECT_EQ(std::make_pair(drum.PresetHotX[1], drum.PresetHotY[1]), std::make_pair(157, 61));
    // One number for the whole type and not one for each preset; the drum has 1 where the plate
    // and the bale have 0.
    EXPECT_EQ(drum.PresetSelectParam, 1);

    const PropType& plate = Type("IPSC Plate");
    ASSERT_EQ(plate.PresetCount, 3);
    EXPECT_EQ(plate.PresetLabel[2], "10 inch");
    EXPECT_FLOAT_EQ(plate.PresetValues[2][0], 25);
    EXPECT_EQ(plate.PresetSelectParam, 0);

    // Both line types must offer the same three presets, so a change to one has to be made to the
    // other.
    for (const char* line : {"Charge Line", "Fault Line"}) {
        const PropType& t = Type(line);
        ASSERT_EQ(t.PresetCount, 3) << line;
        EXPECT_EQ(t.PresetLabel[0], "1 Metre");
        EXPECT_EQ(t.PresetLabel[1], "2 Metres");
        EXPECT_EQ(t.PresetLabel[2], "5 Metres");
        // The label says 5 metres and the value is 500, which shows that preset lengths are held
        // in centimetres.
        EXPECT_FLOAT_EQ(t.PresetValues[2][0], 500);
        EXPECT_EQ(std::make_pair(t.PresetHotX[2], t.PresetHotY[2]), std::make_pair(150, 146));
    }

    const PropType& bale = Type("Hay Bale");
    ASSERT_EQ(bale.PresetCount, 2);
    EXPECT_EQ(bale.PresetLabel[1], "Small");
    EXPECT_FLOAT_EQ(bale.PresetValues[1][0], 60);
    EXPECT_FLOAT_EQ(bale.PresetValues[1][1], 120);
    EXPECT_FLOAT_EQ(bale.PresetValues[1][2], 50);
    EXPECT_EQ(bale.PresetSelectParam, 0);

    // Each comparison adds 0 or 1. The five are the types checked above: the drum, the plate, the
    // two lines and the bale. Giving another type presets fails here until the number is raised.
    int withPresets = 0;
    for (int i = 0; i < cat->Count; ++i) withPresets += cat->Types[i].PresetCount > 0;
    EXPECT_EQ(withPresets, 5);
}

TEST_F(Catalogue, NamesUniqueAndHotSpotsInsideThePicture) {
    std::set<std::string> names;
    for (int i = 0; i < cat->Count; ++i) {
        const PropType& t = cat->Types[i];
        SCOPED_TRACE(t.Name);
        EXPECT_EQ(t.InUse, 1);
        // The second member of insert's result is false when the name is already in the set, so a
        // duplicate fails at its later slot.
        EXPECT_TRUE(names.insert(t.Name).second);
        EXPECT_EQ(cat->FindByName(t.Name), i);
        // Recognises a wall with ports by its contents. The rfind from position 0 matches only at
        // the start of the name, and the count of at least 8 leaves out "Wall; Portable", which
        // has 3 parameters.
        const bool hasPorts = t.Name.rfind("Wall; ", 0) == 0 && t.ParamCount >= 8 && t.ParamMax[3] == 0;
        for (int k = 0; k < t.ParamCount; ++k) {
            // This entry has no name and its hot spot is 999, 999, so the checks below do not
            // apply to it.
            if (hasPorts && k == 3) continue;
            EXPECT_FALSE(t.ParamName[k].empty()) << k;
            EXPECT_TRUE(t.ParamHotX[k] >= 0 && t.ParamHotX[k] < kCartoonWidth) << k;
            EXPECT_TRUE(t.ParamHotY[k] >= 0 && t.ParamHotY[k] < kCartoonHeight) << k;
        }
        for (int p = 0; p < t.PresetCount; ++p) {
            EXPECT_TRUE(t.PresetHotX[p] >= 0 && t.PresetHotX[p] < kCartoonWidth) << p;
            EXPECT_TRUE(t.PresetHotY[p] >= 0 && t.PresetHotY[p] < kCartoonHeight) << p;
        }
    }
}

TEST_F(Catalogue, LookupIsExact) {
    // The near misses each differ in one way: letter case, a space after, before or doubled inside
    // the name, or the space missing after the semicolon. Lookup must not trim, fold case or join
    // blanks.
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"Classic Target", 0},
        {"Pipe; Horizontal", 45},
        {"classic target", -1},
        {"Classic Target ", -1},
        {" Classic Target", -1},
        {"Classic  Target", -1},
        {"", -1},
        {"Wall;One Port", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(cat->FindByName(c.name), c.index) << '"' << c.name << '"';
}

TEST_F(Catalogue, ChooserTreeIsSortedAtBothLevels) {
    const auto tree = ChooserTree(*cat);
    // The sizes add up to 46, the number of types in the catalogue, so a type that is dropped or
    // listed twice changes one of them.
    const std::vector<std::pair<std::string, size_t>> expected = {
        {"Construction Material", 10}, {"Lines & Boxes", 3}, {"Miscellaneous", 8}, {"Paper Targets", 9},
        {"Steel Targets", 6},          {"Vehicles", 3},      {"Walls", 7},
    };
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(tree.size(), expected.size());
    for (size_t i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(tree[i].Name, expected[i].first);
        EXPECT_EQ(tree[i].Types.size(), expected[i].second) << tree[i].Name;
    }
    // Plain character order puts a space before a semicolon, so "Popper Mini Size" comes before
    // "Popper; Classic".
    EXPECT_EQ(tree[4].Types,
              (std::vector<std::string>{"IPSC Plate", "IPSC Plate; Square", "Popper Full Size",
                                        "Popper Mini Size", "Popper; Classic", "Popper; Classic Mini"}));
    // Sorting is by text and not by number of ports, so the walls with ports run Four, One, Three,
    // Two, and the two-port wall ends the list.
    EXPECT_EQ(tree[6].Types.front(), "Wall; Doorway");
    EXPECT_EQ(tree[6].Types.back(), "Wall; Two Ports");
}

TEST_F(Catalogue, ChainSagTable) {
    // The three entries fit cosh((i - 100) / 100): entry 0 is taken at -1, entry 100 at 0 and
    // entry 199 at 0.99. The table stops one step short of 1, so its two ends are not equal.
    EXPECT_FLOAT_EQ(cat->ChainSag[0], std::cosh(-1.0f));
    EXPECT_FLOAT_EQ(cat->ChainSag[100], 1.0f);
    EXPECT_FLOAT_EQ(cat->ChainSag[199], std::cosh(0.99f));
}

TEST(SoilMesh, MoundWithCutCornersAndUnitNormals) {
    auto mesh = std::make_unique<SoilMesh>();
    BuildSoilMesh(*mesh, 7);
    const auto& pts = mesh->Points;

    // About 0.96 in the middle, within the noise of 0 at the edges.
    EXPECT_NEAR(pts[10][10].Height, 0.9604f, 0.021f);
    for (int k = 0; k < kSoilGrid; ++k) {
        EXPECT_LE(std::fabs(pts[0][k].Height), 0.02f);
        EXPECT_LE(std::fabs(pts[k][20].Height), 0.02f);
    }

    // The cut corners do not mirror one another. Those at low i hide six points each, while those
    // at high i are counted from row 19, so row 20 hides only (20, 20) and the point (20, 0) stays
    // visible.
    const std::set<std::pair<int, int>> hidden = {
        {0, 0},   {0, 1},   {0, 2},   {1, 0},   {1, 1},   {2, 0},   {0, 18}, {0, 19}, {0, 20},
        {1, 19},  {1, 20},  {2, 20},  {17, 0},  {18, 0},  {18, 1},  {19, 0}, {19, 1}, {19, 2},
        {17, 20}, {18, 19}, {18, 20}, {19, 18}, {19, 19}, {19, 20}, {20, 20}};
    // A set swallows duplicates, so this catches a pair typed twice in the list above.
    ASSERT_EQ(hidden.size(), 25u);
    std::set<int> shades;
    for (int i = 0; i < kSoilGrid; ++i) {
        for (int j = 0; j < kSoilGrid; ++j) {
            const SoilPoint& p = pts[i][j];
            EXPECT_EQ(p.Visible, hidden.count({i, j}) ? 0 : 1) << i << "," << j;
            EXPECT_TRUE(p.Shade >= 0 && p.Shade <= 3);
            shades.insert(p.Shade);
            const auto& n = p.Normal;
            EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5f);
            EXPECT_GT(n[1], 0);
            // The literal 20 is the last index of the grid. Leaving the border out also keeps i +
            // 1 and j + 1 below within the array.
            const bool border = i == 0 || j == 0 || i == 20 || j == 20;
            if (border) {
                // Border points take a normal straight up, compared exactly, whatever the heights
                // around them.
                EXPECT_EQ(n, (Vec3{0, 1, 0}));
                continue;
            }
            // Perpendicular to both edges of the triangle at (i, j).
            const float down = 100 * (pts[i + 1][j].Height - p.Height);
            const float across = 100 * (pts[i][j + 1].Height - p.Height);
            EXPECT_NEAR(n[1] * down - 10 * n[2], 0, 1e-3f);
            EXPECT_NEAR(10 * n[0] + n[1] * across, 0, 1e-3f);
        }
    }
    // Each of the four shades has to occur somewhere, so a mesh of one even shade fails.
    EXPECT_EQ(shades.size(), 4u);
}

TEST(SoilMesh, SameSeedSameMesh) {
    auto a = std::make_unique<SoilMesh>(), b = std::make_unique<SoilMesh>(), c = std::make_unique<SoilMesh>();
    BuildSoilMesh(*a, 3);
    BuildSoilMesh(*b, 3);
    BuildSoilMesh(*c, 4);
    bool sameAsB = true, sameAsC = true;
    for (int i = 0; i < kSoilGrid; ++i) {
        for (int j = 0; j < kSoilGrid; ++j) {
            const SoilPoint &p = a->Points[i][j], &q = b->Points[i][j], &r = c->Points[i][j];
            // Exact comparison is meant: the same seed has to repeat each bit of the result. A
            // single differing point turns the flag false for good, and for the other seed one
            // such point is enough.
            sameAsB &= p.Height == q.Height && p.Shade == q.Shade && p.Normal == q.Normal;
            sameAsC &= p.Height == r.Height && p.Shade == r.Shade;
        }
    }
    EXPECT_TRUE(sameAsB);
    EXPECT_FALSE(sameAsC);
}

} // namespace
} // namespace mervanto
