// The walls-with-ports face: triangle counts and exact cover of the wall minus its ports over many
// shuffles, port clamping and clipping, and the pool's take, reclaim, rebuild and release rules.
#include "render/WallGeometry.h"
#include "model/Model.h"
#include "model/PropCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace mervanto {
namespace {

struct Catalogue {
    PropCatalogue C;
    Catalogue() { BuildCatalogue(C); }
    // The index from FindByName is used unchecked, so the name must be one the catalogue holds.
    const PropType& Type(const char* name) const { return C.Types[C.FindByName(name)]; }
};
const Catalogue& Types() {
    // Built on the first call and then shared by the tests; it is handed out as const, so no test
    // can alter it for another.
    static const Catalogue c;
    return c;
}

// Makes a wall that belongs to no stage, with the type's default parameters, for tests that need
// only FillWallRecord and not the pool.
Prop WallOf(const char* type) {
    Prop p;
    p.InUse = 1;
    p.P = Types().Type(type).ParamDefault;
    p.ObjectName = type;
    return p;
}

// Writes the ports straight into the record, without the cutting and clamping FillWallRecord does,
// so that layouts can be tested exactly as given. The number of ports is not checked against the
// record's room.
WallRecord Record(int width, int height, std::vector<WallPort> ports) {
    WallRecord r;
    r.Width = width;
    r.Height = height;
    for (const WallPort& p : ports) r.Ports[r.PortCount++] = p;
    return r;
}

// Projections of two convex polygons overlap with some length on every axis: their insides meet.
bool InsidesMeet(const std::vector<WallPoint>& a, const std::vector<WallPoint>& b) {
    // Projects both shapes on the axis (ax, ay) and tells whether the two ranges stay apart.
    // Integer arithmetic in long long keeps this exact, so no tolerance is needed.
    auto separated = [](const std::vector<WallPoint>& p, const std::vector<WallPoint>& q, long long ax,
                        long long ay) {
        long long pMin = std::numeric_limits<long long>::max(),
                  pMax = std::numeric_limits<long long>::lowest();
        long long qMin = pMin, qMax = pMax;
        for (const WallPoint& v : p)
            pMin = std::min(pMin, ax * v.X + ay * v.Y), pMax = std::max(pMax, ax * v.X + ay * v.Y);
        for (const WallPoint& v : q)
            qMin = std::min(qMin, ax * v.X + ay * v.Y), qMax = std::max(qMax, ax * v.X + ay * v.Y);
        // Touching counts as apart. A triangle ending at x = 10 beside a port starting at x = 10
        // gives 10 <= 10, so shared edges and corners are allowed.
        return pMax <= qMin || qMax <= pMin;
    };
    // For two convex shapes whose insides do not meet, some edge of one of them has a normal that
    // separates them, so trying the normals of both shapes' edges is enough.
    for (const auto* poly : {&a, &b})
        for (std::size_t i = 0; i < poly->size(); ++i) {
            // The remainder closes the outline: the last corner is joined to the first. Turning
            // the edge (dx, dy) into (-dy, dx) gives its normal, whose length does not matter to
            // the comparison.
            const WallPoint s = (*poly)[i], t = (*poly)[(i + 1) % poly->size()];
            if (separated(a, b, -(t.Y - s.Y), t.X - s.X)) return false;
        }
    return true;
}

std::vector<WallPoint> Corners(const WallTriangle& t) {
    return {t[0], t[1], t[2]};
}
// The corners go round the outline, since InsidesMeet takes each neighbouring pair as an edge.
// Listed row by row, two of those edges would be diagonals and the port's left and right sides
// would never be tried.
std::vector<WallPoint> Corners(const WallPort& p) {
    return {{p.Left, p.Bottom},
            {p.Left + p.Width, p.Bottom},
            {p.Left + p.Width, p.Bottom + p.Height},
            {p.Left, p.Bottom + p.Height}};
}

// The triangles tile the wall minus its ports: they fit the record, lie on the wall, leave every
// port open, do not overlap one another and add up to the face's area.
::testing::AssertionResult TilesTheFace(const WallRecord& r) {
    // Comes first because the count bounds the reads of Triangles below.
    if (r.TriangleCount < 0 || r.TriangleCount > kWallTriangles)
        return ::testing::AssertionFailure() << r.TriangleCount << " triangles";
    for (int i = 0; i < r.TriangleCount; ++i) {
        const WallTriangle& t = r.Triangles[i];
        for (const WallPoint& v : t)
            if (v.X < 0 || v.X > r.Width || v.Y < 0 || v.Y > r.Height)
                return ::testing::AssertionFailure() << "triangle " << i << " leaves the wall";
        for (int k = 0; k < r.PortCount; ++k)
            if (InsidesMeet(Corners(t), Corners(r.Ports[k])))
                return ::testing::AssertionFailure() << "triangle " << i << " covers port " << k;
        for (int j = 0; j < i; ++j)
            if (InsidesMeet(Corners(t), Corners(r.Triangles[j])))
                return ::testing::AssertionFailure() << "triangles " << j << " and " << i << " overlap";
    }
    // Once the triangles are known to lie on the wall, clear of the ports and of each other, equal
    // area means there is no gap. Doubling keeps it in whole numbers. Ports that overlap count
    // once: two of 30 x 30 sharing 20 x 20 take 1400 off the wall, not 1800.
    if (DoubledTriangleArea(r) != DoubledFaceArea(r))
        return ::testing::AssertionFailure()
               << "area x2 " << DoubledTriangleArea(r) << ", the face's " << DoubledFaceArea(r);
    return ::testing::AssertionSuccess();
}

// Tells whether every port has a gap around it, towards the wall's edges and the other ports,
// which is the layout TriangulateByDiagonals must accept.
bool InsideAndApart(const WallRecord& r) {
    for (int i = 0; i < r.PortCount; ++i) {
        const WallPort& p = r.Ports[i];
        // Equality is enough because the ports have already been cut to the wall and cannot reach
        // past its edges.
        if (p.Left == 0 || p.Bottom == 0 || p.Left + p.Width == r.Width || p.Bottom + p.Height == r.Height)
            return false;
        for (int j = 0; j < i; ++j) {
            const WallPort& q = r.Ports[j];
            // The comparisons include equality, so ports that merely touch are not apart: {10, 50,
            // 10, 10} and {20, 50, 10, 10} share the line x = 20 and are refused.
            if (p.Left <= q.Left + q.Width && q.Left <= p.Left + p.Width && p.Bottom <= q.Bottom + q.Height &&
                q.Bottom <= p.Bottom + p.Height)
                return false;
        }
    }
    return true;
}

// Working space for the triangulation, kept on the heap. A test passes the same table to run after
// run, so each run has to cope with what earlier ones left in it.
struct Scratch {
    std::unique_ptr<WallEdgeTable> Edges = std::make_unique<WallEdgeTable>();
};

TEST(WallFace, OnePortAtItsDefaultsIsEightTrianglesAroundASquareHole) {
    WallRecord r;
    FillWallRecord(r, Types().Type("Wall; One Port"), WallOf("Wall; One Port"));
    ASSERT_EQ(r.Width, 200);
    ASSERT_EQ(r.Height, 180);
    ASSERT_EQ(r.PortCount, 1);
    EXPECT_EQ(r.Ports[0], (WallPort{10, 50, 10, 10}));
    Scratch s;
    // The seed changes the shuffle and so which diagonals are chosen, but the count must be 8 for
    // each of them.
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        ASSERT_TRUE(TriangulateByDiagonals(r, *s.Edges, seed)) << "seed " << seed;
        ASSERT_EQ(r.TriangleCount, 8) << "seed " << seed;
        ASSERT_TRUE(TilesTheFace(r)) << "seed " << seed;
        // Each corner of the hole must be a corner of some triangle, which the area and overlap
        // checks alone would not show.
        for (const WallPoint corner : Corners(r.Ports[0])) {
            const bool used = std::any_of(
                r.Triangles.begin(), r.Triangles.begin() + r.TriangleCount,
                [&](const WallTriangle& t) { return std::find(t.begin(), t.end(), corner) != t.end(); });
            ASSERT_TRUE(used) << "the hole's corner (" << corner.X << ", " << corner.Y << ")";
        }
    }
}

// A wall with h separate holes has 4 + 4h corners, and any triangulation using just those corners
// has 6h + 2 triangles. For four ports that is 26, whichever diagonals the shuffle picks.
TEST(WallFace, FourPortsApartNeedTwentySixTrianglesWhateverTheShuffle) {
    // The last two layouts have the narrowest possible gaps: in the 500-wide wall one port ends at
    // 105 and the next starts at 106, and in the 60 x 60 wall each port is 1 from two of the
    // wall's edges.
    const std::vector<WallRecord> layouts = {
        [] {
            WallRecord r;
            FillWallRecord(r, Types().Type("Wall; Four Ports"), WallOf("Wall; Four Ports"));
            return r;
        }(),
        // Corners on common lines and a port across the diagonal of the others.
        Record(200, 180, {{20, 20, 30, 30}, {150, 20, 30, 30}, {20, 130, 30, 30}, {85, 75, 30, 30}}),
        Record(500, 300, {{5, 5, 100, 100}, {106, 106, 100, 100}, {207, 5, 100, 100}, {394, 194, 100, 100}}),
        Record(60, 60, {{1, 1, 5, 5}, {54, 54, 5, 5}, {1, 54, 5, 5}, {54, 1, 5, 5}}),
    };
    Scratch s;
    for (std::size_t i = 0; i < layouts.size(); ++i)
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            WallRecord r = layouts[i];
            ASSERT_EQ(r.PortCount, 4);
            ASSERT_TRUE(TriangulateByDiagonals(r, *s.Edges, seed)) << "layout " << i << " seed " << seed;
            ASSERT_EQ(r.TriangleCount, 26) << "layout " << i << " seed " << seed;
            ASSERT_TRUE(TilesTheFace(r)) << "layout " << i << " seed " << seed;
        }
}

// Layouts the diagonal method cannot take (touching, overlapping, at the edge, none) and random ones.
TEST(WallFace, AnyLayoutOfPortsTilesTheWallMinusItsPorts) {
    struct Case {
        const char* what;
        WallRecord r;
        int triangles; // -1: any number that fits
    };
    const std::vector<Case> cases = {
        {"no port", Record(200, 180, {}), 2},
        {"port on the wall's left edge", Record(200, 180, {{0, 50, 10, 10}}), -1},
        {"port on the ground", Record(200, 180, {{50, 0, 10, 10}}), -1},
        {"port in the top right corner", Record(200, 180, {{190, 170, 10, 10}}), -1},
        {"port as wide as the wall", Record(200, 180, {{0, 50, 200, 10}}), 4},
        {"port as large as the wall", Record(200, 180, {{0, 0, 200, 180}}), 0},
        {"ports touching side by side", Record(200, 180, {{10, 50, 10, 10}, {20, 50, 10, 10}}), -1},
        {"ports touching at a corner", Record(200, 180, {{10, 50, 10, 10}, {20, 60, 10, 10}}), -1},
        {"overlapping ports", Record(200, 180, {{10, 50, 30, 30}, {20, 60, 30, 30}}), -1},
        {"a port inside another", Record(200, 180, {{10, 50, 50, 50}, {20, 60, 10, 10}}), -1},
        {"four ports in a cross",
         Record(200, 180, {{0, 80, 200, 20}, {90, 0, 20, 180}, {90, 80, 20, 20}, {10, 10, 190, 10}}), -1},
        {"four overlapping in a chain",
         Record(300, 300,
                {{10, 10, 100, 100}, {60, 60, 100, 100}, {110, 110, 100, 100}, {160, 160, 100, 100}}),
         -1},
        // More pieces than the record holds when banded upwards; banded across they fit.
        {"four strips crossing at three heights",
         Record(20, 20, {{6, 6, 9, 3}, {7, 2, 1, 16}, {2, 13, 15, 3}, {2, 4, 11, 1}}), -1},
    };
    Scratch s;
    for (const Case& c : cases) {
        WallRecord r = c.r;
        TriangulateWall(r, *s.Edges, 1);
        EXPECT_TRUE(TilesTheFace(r)) << c.what;
        if (c.triangles >= 0) {
            EXPECT_EQ(r.TriangleCount, c.triangles) << c.what;
        }
    }

    // Random walls and ports, fed through the prop's parameters so they are cut as drawing cuts them.
    std::uint32_t state = 12345;
    auto next = [&state](int below) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
    };
    const PropType& four = Types().Type("Wall; Four Ports");
    int apart = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        Prop p = WallOf("Wall; Four Ports");
        p.P[0] = static_cast<float>(50 + next(451));
        p.P[1] = static_cast<float>(50 + next(251));
        p.P[3] = static_cast<float>(1 + next(4));
        for (int k = 4; k < 20; k += 4) {
            p.P[k] = static_cast<float>(next(300) - 20);
            p.P[k + 1] = static_cast<float>(next(200) - 20);
            p.P[k + 2] = static_cast<float>(5 + next(96));
            p.P[k + 3] = static_cast<float>(5 + next(96));
        }
        WallRecord r;
        FillWallRecord(r, four, p);
        const WallRecord cut = r;
        TriangulateWall(r, *s.Edges, static_cast<std::uint32_t>(trial));
        ASSERT_TRUE(TilesTheFace(r)) << "trial " << trial;
        // Ports inside and apart never need the bands.
        if (cut.PortCount > 0 && InsideAndApart(cut)) {
            ++apart;
            WallRecord d = cut;
            ASSERT_TRUE(TriangulateByDiagonals(d, *s.Edges, static_cast<std::uint32_t>(trial)))
                << "trial " << trial;
            ASSERT_EQ(d.TriangleCount, 6 * d.PortCount + 2) << "trial " << trial;
        }
    }
    EXPECT_GT(apart, 300);
}

// Four strips in a pinwheel leave more pieces than the record holds either way: the face stops at
// the record's size, and what it holds still leaves every port open.
TEST(WallFace, AFaceThatNeedsMoreTrianglesThanTheRecordHoldsStopsAtItsSize) {
    WallRecord r = Record(20, 20, {{9, 1, 3, 9}, {4, 13, 15, 3}, {1, 4, 15, 3}, {13, 2, 2, 15}});
    // A mark outside the triangles. Finding 7 there afterwards shows that filling the record to
    // its limit did not disturb its owner.
    r.OwnerStage = 7;
    Scratch s;
    TriangulateWall(r, *s.Edges, 1);
    EXPECT_EQ(r.TriangleCount, kWallTriangles);
    EXPECT_EQ(r.OwnerStage, 7);
    // The missing area shows that the face really was cut short and did not just happen to fit.
    // TilesTheFace would fail for that reason, so the loop below checks only the ports.
    EXPECT_LT(DoubledTriangleArea(r), DoubledFaceArea(r));
    for (int i = 0; i < r.TriangleCount; ++i)
        for (int k = 0; k < r.PortCount; ++k)
            EXPECT_FALSE(InsidesMeet(Corners(r.Triangles[i]), Corners(r.Ports[k]))) << i << " " << k;
}

TEST(WallRecordValues, PortCountIsClampedToTheTypesPortsAndStoredValuesStay) {
    struct Case {
        const char* type;
        float count;
        int ports;
    };
    // The count is a float that may hold anything. A fraction is cut off, so 2.9 gives 2; negative
    // values and NaN give none; too large a value gives the type's own number. The limits must
    // come before the conversion, as turning 1e30 or NaN into an int is undefined.
    const Case cases[] = {
        {"Wall; One Port", 4, 1},
        {"Wall; Two Ports", 6, 2},
        {"Wall; Four Ports", 6, 4},
        {"Wall; Three Ports", 2.9f, 2},
        {"Wall; Four Ports", -1, 0},
        {"Wall; Four Ports", 1e30f, 4},
        {"Wall; Four Ports", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    Scratch s;
    for (const Case& c : cases) {
        Prop p = WallOf(c.type);
        // Parameters a smaller type never set, as a file can leave them.
        for (int k = 8; k < kParamSlots; ++k) p.P[k] = 40;
        p.P[3] = c.count;
        const Prop before = p;
        WallRecord r;
        FillWallRecord(r, Types().Type(c.type), p);
        EXPECT_EQ(r.PortCount, c.ports) << c.type << " with " << c.count;
        // NaN differs from itself, so the comparison accepts a pair of NaNs as unchanged; with
        // plain equality the last case would fail although nothing was written.
        EXPECT_TRUE(std::equal(p.P.begin(), p.P.end(), before.P.begin(),
                               [](float a, float b) { return a == b || (a != a && b != b); }));
        TriangulateWall(r, *s.Edges, 3);
        EXPECT_TRUE(TilesTheFace(r)) << c.type << " with " << c.count;
    }
}

TEST(WallRecordValues, PortsAreCutToTheWall) {
    struct Case {
        const char* what;
        float left, bottom, width, height;
        int ports;
        WallPort cut;
    };
    // A 50 x 180 one-port wall.
    const Case cases[] = {
        {"inside", 10, 50, 10, 10, 1, {10, 50, 10, 10}},
        {"left of 495 on a 50-wide wall", 495, 50, 10, 10, 0, {}},
        {"past the right edge", 45, 50, 10, 10, 1, {45, 50, 5, 10}},
        {"past the top", 10, 175, 10, 10, 1, {10, 175, 10, 5}},
        {"left of the wall", -5, 50, 10, 10, 1, {0, 50, 5, 10}},
        {"wider than the wall", 5, 50, 100, 10, 1, {5, 50, 45, 10}},
        {"above the wall", 10, 295, 10, 10, 0, {}},
        {"no width", 10, 50, 0, 10, 0, {}},
        {"negative height", 10, 50, 10, -10, 0, {}},
    };
    Scratch s;
    for (const Case& c : cases) {
        Prop p = WallOf("Wall; One Port");
        // Narrowed from the default 200 so that the cases can cross the right edge: a port at 45
        // that is 10 wide would end at 55 and is cut to a width of 5.
        p.P[0] = 50;
        p.P[4] = c.left, p.P[5] = c.bottom, p.P[6] = c.width, p.P[7] = c.height;
        WallRecord r;
        FillWallRecord(r, Types().Type("Wall; One Port"), p);
        ASSERT_EQ(r.PortCount, c.ports) << c.what;
        if (c.ports == 1) {
            EXPECT_EQ(r.Ports[0], c.cut) << c.what;
        }
        TriangulateWall(r, *s.Edges, 5);
        EXPECT_TRUE(TilesTheFace(r)) << c.what;
        // A dropped port has an all-zero cut, so the same formula then asks for the whole wall,
        // 18000 doubled. For the port cut to 5 x 10 it is 2 * (9000 - 50) = 17900.
        EXPECT_EQ(DoubledTriangleArea(r), 2LL * (50 * 180 - c.cut.Width * c.cut.Height)) << c.what;
    }
}

TEST(WallRecordValues, AWallWithNoSizeHasNoFace) {
    Prop p = WallOf("Wall; Two Ports");
    // With no width there is nothing for the default ports to be cut to, so they are dropped, and
    // triangulating such a record must be harmless.
    p.P[0] = 0;
    WallRecord r;
    FillWallRecord(r, Types().Type("Wall; Two Ports"), p);
    Scratch s;
    TriangulateWall(r, *s.Edges, 1);
    EXPECT_EQ(r.PortCount, 0);
    EXPECT_EQ(r.TriangleCount, 0);
}

// ---- The pool ----

struct Pool : ::testing::Test {
    std::unique_ptr<WallPool> pool = std::make_unique<WallPool>();
    std::unique_ptr<Match> match = std::make_unique<Match>();
    PropCatalogue catalogue;
    Pool() { BuildCatalogue(catalogue); }

    // Puts a wall of the given type in the slot, whatever was there. The slot's WallSlot survives
    // this, which the test of a reused slot relies on.
    int AddWall(int stage, int slot, const char* type = "Wall; Two Ports") {
        const int t = catalogue.FindByName(type);
        InitPropFromType(*match, stage, slot, catalogue.Types[t], t, 100, 100);
        return slot;
    }
    Prop& prop(int stage, int slot) { return match->Stages[stage].Props[slot]; }
    // Looks the type up from the prop as it is now, so a slot that has been given another kind of
    // wall is built from the right type. The call also writes the record's index to the prop's
    // WallSlot.
    WallUse Use(int stage, int slot) {
        Prop& p = prop(stage, slot);
        return UseWallRecord(*pool, catalogue.Types[p.TypeIndex], p, stage, slot);
    }
    // Follows WallSlot, so it is valid only after a Use that found a record; a wall without one
    // has -1 there.
    const WallRecord& record(int stage, int slot) { return pool->Records[prop(stage, slot).WallSlot]; }
};

TEST_F(Pool, RecordsAreTakenLowestFirstAndBuiltOnceUntilSomethingChanges) {
    // The slots are out of order on purpose: records 0, 1 and 2 go to 4, 9 and 2, which shows that
    // the order of use decides and not the slot number.
    for (int slot : {4, 9, 2}) AddWall(0, slot);
    EXPECT_EQ(Use(0, 4).Record, 0);
    EXPECT_EQ(Use(0, 9).Record, 1);
    EXPECT_EQ(Use(0, 2).Record, 2);
    EXPECT_EQ(prop(0, 9).WallSlot, 1);
    const WallRecord& r = record(0, 9);
    EXPECT_EQ(r.TriangleCount, 14);
    EXPECT_TRUE(TilesTheFace(r));
    EXPECT_FALSE(r.Stale);
    for (int slot : {4, 9, 2}) EXPECT_FALSE(Use(0, slot).Rebuilt) << slot;

    // A stale rebuild of the same values gives the same face.
    const WallRecord before = r;
    MarkWallStale(*pool, prop(0, 9), 0, 9);
    EXPECT_TRUE(Use(0, 9).Rebuilt);
    // The shuffle must therefore not vary between rebuilds of the same wall, or its triangles
    // would change although its values did not.
    EXPECT_TRUE(std::equal(before.Triangles.begin(), before.Triangles.begin() + before.TriangleCount,
                           r.Triangles.begin()));
}

TEST_F(Pool, ChangingAPortRebuildsOnlyThatWall) {
    for (int slot : {0, 1, 2}) AddWall(0, slot);
    for (int slot : {0, 1, 2}) Use(0, slot);
    prop(0, 1).P[6] = 40; // "Port 1 Width"
    MarkWallStale(*pool, prop(0, 1), 0, 1);
    EXPECT_FALSE(Use(0, 0).Rebuilt);
    EXPECT_TRUE(Use(0, 1).Rebuilt);
    EXPECT_FALSE(Use(0, 2).Rebuilt);
    EXPECT_EQ(record(0, 1).Ports[0].Width, 40);
    EXPECT_TRUE(TilesTheFace(record(0, 1)));
    EXPECT_EQ(record(0, 0).Ports[0].Width, 10);

    // A change nobody marked (undo, a preset) is seen by the values alone.
    prop(0, 2).P[1] = 120;
    EXPECT_TRUE(Use(0, 2).Rebuilt);
    EXPECT_EQ(record(0, 2).Height, 120);
    EXPECT_FALSE(Use(0, 2).Rebuilt);
    // So is a port that comes back with the count alone, its values as they were.
    prop(0, 0).P[3] = 1;
    EXPECT_TRUE(Use(0, 0).Rebuilt);
    EXPECT_EQ(record(0, 0).PortCount, 1);
    prop(0, 0).P[3] = 2;
    EXPECT_TRUE(Use(0, 0).Rebuilt);
    EXPECT_EQ(record(0, 0).PortCount, 2);
}

TEST_F(Pool, ANewWallInASlotThatKeptItsWallSlotGetsItsOwnFace) {
    AddWall(0, 3, "Wall; Four Ports");
    const int index = Use(0, 3).Record;
    ASSERT_EQ(record(0, 3).TriangleCount, 26);

    // Delete leaves WallSlot set; InitPropFromType puts a one-port wall in the same slot.
    prop(0, 3).InUse = 0;
    AddWall(0, 3, "Wall; One Port");
    // The new wall still points at the old record and has the same owner, so only the differing
    // type and values can reveal that the four-port face is out of date.
    ASSERT_EQ(prop(0, 3).WallSlot, index);
    const WallUse use = Use(0, 3);
    EXPECT_TRUE(use.Rebuilt);
    EXPECT_EQ(record(0, 3).PortCount, 1);
    EXPECT_EQ(record(0, 3).TriangleCount, 8);

    // A loaded stage's wall whose WallSlot names another prop's record neither reads nor rebuilds it.
    AddWall(1, 0, "Wall; One Port");
    // The record at this index belongs to slot 3 of stage 0. The owner is checked before the index
    // is believed, so this wall must take another record and leave that one as it was.
    prop(1, 0).WallSlot = index;
    const WallUse other = Use(1, 0);
    EXPECT_NE(other.Record, index);
    EXPECT_TRUE(other.Rebuilt);
    EXPECT_FALSE(Use(0, 3).Rebuilt);

    // A pasted copy clears WallSlot; the slot's own record is found again, not leaked.
    prop(0, 3).WallSlot = -1;
    EXPECT_EQ(Use(0, 3).Record, index);
    // One record for each of the two walls. A third would mean that slot 3 had been given a new
    // record while its old one stayed taken.
    EXPECT_EQ(std::count_if(pool->Records.begin(), pool->Records.end(),
                            [](const WallRecord& r) { return r.InUse; }),
              2);
}

TEST_F(Pool, ReleasedRecordsAreTakenAgain) {
    // Stage 0 takes records 0 to 3 and the wall on stage 1 takes record 4.
    for (int slot = 0; slot < 4; ++slot) AddWall(0, slot), Use(0, slot);
    AddWall(1, 0), Use(1, 0);
    auto inUse = [this] {
        return std::count_if(pool->Records.begin(), pool->Records.end(),
                             [](const WallRecord& r) { return r.InUse; });
    };
    ASSERT_EQ(inUse(), 5);

    // Records are released by owner, not by index; here slot 1 happens to own record 1. That
    // leaves the lowest free record in the middle of the pool, where the next new wall must land.
    ReleaseWallRecord(*pool, 0, 1);
    EXPECT_EQ(inUse(), 4);
    EXPECT_FALSE(pool->Records[1].InUse);
    EXPECT_TRUE(pool->Records[1].Stale);
    AddWall(0, 7);
    EXPECT_EQ(Use(0, 7).Record, 1);

    ReleaseStageWalls(*pool, 0);
    EXPECT_EQ(inUse(), 1);
    EXPECT_EQ(record(1, 0).OwnerStage, 1);
    // A wall whose record was released gets a fresh one, built anew.
    const WallUse again = Use(0, 2);
    EXPECT_EQ(again.Record, 0);
    EXPECT_TRUE(again.Rebuilt);

    ReleaseAllWalls(*pool);
    EXPECT_EQ(inUse(), 0);
}

TEST_F(Pool, The257thWallReclaimsARecordOfAnotherStage) {
    // Fills the pool from one stage: slot n gets record n, and none is left for the wall added
    // next.
    for (int slot = 0; slot < kPropSlots; ++slot) AddWall(0, slot), Use(0, slot);
    AddWall(1, 0);
    const WallUse use = Use(1, 0);
    EXPECT_EQ(use.Record, 0);
    EXPECT_TRUE(use.Rebuilt);
    EXPECT_EQ(record(1, 0).OwnerStage, 1);
    // No notice is due, because the wall did get a record: one held by another stage can be taken,
    // as that stage can build its own again when it is drawn.
    EXPECT_FALSE(TakeWallPoolNotice(*pool));

    // Back on stage 0 the wall that lost its record takes the other stage's one back.
    const WallUse back = Use(0, 0);
    EXPECT_EQ(back.Record, 0);
    EXPECT_TRUE(back.Rebuilt);
    EXPECT_EQ(record(0, 0).OwnerStage, 0);
    EXPECT_FALSE(Use(0, 255).Rebuilt);
    EXPECT_FALSE(TakeWallPoolNotice(*pool));
}

// A stage cannot hold more walls than records, so this is a guard: every record held by the wall's
// own stage (records filled directly) skips the wall and raises the notice once per shortage.
TEST_F(Pool, APoolFullOfTheStagesOwnWallsSkipsTheWallAndNoticesOnce) {
    for (int i = 0; i < kWallRecords; ++i) {
        WallRecord& r = pool->Records[i];
        r.InUse = 1;
        r.OwnerStage = 0;
        // These owners match no slot that is used, so no wall can find one of the records and take
        // it for its own.
        r.OwnerSlot = 1000 + i;
    }
    AddWall(0, 5);
    // An index left from earlier. It names a record of another owner, so it must be neither used
    // nor kept: the failed Use resets it to -1.
    prop(0, 5).WallSlot = 17;
    EXPECT_EQ(Use(0, 5).Record, -1);
    EXPECT_EQ(prop(0, 5).WallSlot, -1);
    EXPECT_TRUE(TakeWallPoolNotice(*pool));
    for (int draw = 0; draw < 3; ++draw) EXPECT_EQ(Use(0, 5).Record, -1);
    // Taking the notice clears it, and further failures in the same shortage do not raise it
    // again, so repeated draws do not repeat the message.
    EXPECT_FALSE(TakeWallPoolNotice(*pool));

    // A freed record ends the shortage: the wall draws, and the next shortage is told again.
    ReleaseWallRecord(*pool, 0, 1000 + 42);
    // Record 42 was owned by slot 1042 and is now the only free one. Taking it fills the pool
    // again, so the wall in slot 6 starts a new shortage.
    EXPECT_EQ(Use(0, 5).Record, 42);
    AddWall(0, 6);
    EXPECT_EQ(Use(0, 6).Record, -1);
    EXPECT_TRUE(TakeWallPoolNotice(*pool));
}

} // namespace
} // namespace mervanto
