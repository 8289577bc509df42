// The wall records of the walls with ports: filling them from a prop, the face triangulation, and
// the pool's lifecycle (take, reclaim, mark stale, rebuild, release) in fixed tables.
#include "render/WallGeometry.h"

#include "model/Model.h"
#include "model/PropCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace mervanto {
namespace {

// Far beyond any wall; keeps a file's wild value from overflowing the integer maths.
constexpr float kMaxCoordinate = 1'000'000.0f;
// Ports follow one another in the prop's parameters, four values each: left, bottom, width,
// height. The second port therefore starts at 4 + 4 * 1 = 8 and its height is at 11.
constexpr int kFirstPortParam = 4;
constexpr int kParamsPerPort = 4;
constexpr int kPortCountParam = 3;

// NaN is tested first because a clamp lets it through and casting it to an integer is undefined.
// Fractions drop towards zero: 12.9 gives 12, -0.5 gives 0. The sum of two results stays within
// 2,000,000, well inside 32 bits.
std::int32_t TruncInt(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(std::trunc(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)));
}

// Repeatable: the same wall gets the same face whenever it is rebuilt.
struct Shuffler {
    std::uint32_t State;
    std::uint32_t Next() {
        // The state wraps modulo 2^32. The low eight bits are shifted away because they repeat
        // with short periods in a generator of this form.
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    }
};

// Mixes in the size and the ports in use, in slot order, but no owner or pool index, so the seed
// does not depend on which record holds the wall.
std::uint32_t ValueSeed(const WallRecord& r) {
    std::uint32_t h = 2166136261u;
    auto mix = [&h](std::int32_t v) { h = (h ^ static_cast<std::uint32_t>(v)) * 16777619u; };
    mix(r.Width);
    mix(r.Height);
    for (int i = 0; i < r.PortCount; ++i) {
        const WallPort& p = r.Ports[i];
        mix(p.Left), mix(p.Bottom), mix(p.Width), mix(p.Height);
    }
    return h;
}

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise with Y
// up, zero when the points lie on one line. For (0,0), (4,0), (0,3) it is 4 * 3 - 0 * 0 = 12. The
// factors are widened first because their product can pass 32 bits.
long long Cross(WallPoint o, WallPoint a, WallPoint b) {
    return static_cast<long long>(a.X - o.X) * (b.Y - o.Y) - static_cast<long long>(a.Y - o.Y) * (b.X - o.X);
}

// The integer segment test: a touch counts as a crossing, collinear segments do not cross.
bool Crosses(const WallEdge& e, const WallEdge& f) {
    const long long x1 = e.Start.X, y1 = e.Start.Y, x2 = e.End.X, y2 = e.End.Y;
    const long long x3 = f.Start.X, y3 = f.Start.Y, x4 = f.End.X, y4 = f.End.Y;
    // The line through e is a1*x + b1*y + c1 = 0; the signs of r3 and r4 tell on which side of it
    // the ends of f lie.
    const long long a1 = y2 - y1, b1 = x1 - x2, c1 = x2 * y1 - x1 * y2;
    const long long r3 = a1 * x3 + b1 * y3 + c1, r4 = a1 * x4 + b1 * y4 + c1;
    // Signs are compared rather than r3 and r4 multiplied: each can reach the order of 10^12, and
    // the product would overflow. A zero is an end lying on the line, which does not rule out a
    // crossing.
    if (r3 != 0 && r4 != 0 && (r3 > 0) == (r4 > 0)) return false;
    const long long a2 = y4 - y3, b2 = x3 - x4, c2 = x4 * y3 - x3 * y4;
    const long long r1 = a2 * x1 + b2 * y1 + c2, r2 = a2 * x2 + b2 * y2 + c2;
    if (r1 != 0 && r2 != 0 && (r1 > 0) == (r2 > 0)) return false;
    // Collinear segments get through both side tests with all four values zero; the zero
    // determinant of parallel lines turns them away here.
    return a1 * b2 - a2 * b1 != 0;
}

// Edges meeting at a corner must be let through with this before Crosses is asked, since Crosses
// would count the common corner as a touch.
bool SharesEnd(const WallEdge& e, const WallEdge& f) {
    return e.Start == f.Start || e.Start == f.End || e.End == f.Start || e.End == f.End;
}

bool HasEnd(const WallEdge& e, WallPoint p) {
    return e.Start == p || e.End == p;
}

// A point that is neither end gives Start, so HasEnd has to be checked first.
WallPoint OtherEnd(const WallEdge& e, WallPoint p) {
    return e.Start == p ? e.End : e.Start;
}

// Direction does not matter. A second copy of an edge would let the assembly find the same face
// twice.
bool Holds(const WallEdgeTable& t, WallPoint a, WallPoint b) {
    for (int i = 0; i < t.Count; ++i) {
        const WallEdge& e = t.Edges[i];
        if ((e.Start == a && e.End == b) || (e.Start == b && e.End == a)) return true;
    }
    return false;
}

// A full table stores nothing and returns false. The outline calls can ignore the result: even
// five ports and the wall make 4 * 5 + 4 = 24 edges, far below kWallEdges.
bool AddEdge(WallEdgeTable& t, WallPoint a, WallPoint b, std::uint8_t kind, int owner) {
    if (t.Count >= kWallEdges) return false;
    t.Edges[t.Count++] = WallEdge{a, b, 1, kind, owner, 0};
    return true;
}

struct Corners {
    std::array<WallPoint, 4 + 4 * kWallPortSlots> Points{};
    int Count = 0;
};

Corners CornersOf(const WallRecord& r) {
    Corners c;
    auto add = [&c](std::int32_t x, std::int32_t y) { c.Points[c.Count++] = WallPoint{x, y}; };
    add(0, 0), add(0, r.Height), add(r.Width, r.Height), add(r.Width, 0);
    for (int i = 0; i < r.PortCount; ++i) {
        const WallPort& p = r.Ports[i];
        add(p.Left, p.Bottom), add(p.Left, p.Bottom + p.Height);
        add(p.Left + p.Width, p.Bottom + p.Height), add(p.Left + p.Width, p.Bottom);
    }
    return c;
}

// Three alive edges can close around a whole port or other corners; only an empty one is a face.
bool IsFace(WallPoint s, WallPoint t, WallPoint p, const Corners& corners) {
    const long long area = Cross(s, t, p);
    if (area == 0) return false;
    for (int i = 0; i < corners.Count; ++i) {
        const WallPoint q = corners.Points[i];
        const long long d1 = Cross(s, t, q), d2 = Cross(t, p, q), d3 = Cross(p, s, q);
        // Both sign patterns are needed because s, t, p may turn either way. The triangle's own
        // corners, and points on its edges, give a zero and so do not reject it.
        if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) return false;
    }
    return true;
}

struct Emitter {
    WallRecord& Record;
    bool Overflow = false;
    void Emit(WallPoint a, WallPoint b, WallPoint c) {
        // Triangles past the record's size are dropped, and the flag lets the caller tell a cut
        // result from a complete one.
        if (Record.TriangleCount >= kWallTriangles) {
            Overflow = true;
            return;
        }
        Record.Triangles[Record.TriangleCount++] = WallTriangle{a, b, c};
    }
};

// One assembly pass: each alive edge k (outline kinds only when outlineOnly) closes triangles with
// an edge l at its start and an edge m at its end that meet, spending one use of each.
void AssemblyPass(WallEdgeTable& t, const Corners& corners, bool outlineOnly, Emitter& out) {
    for (int k = 0; k < t.Count; ++k) {
        WallEdge& ek = t.Edges[k];
        if (!ek.Alive || (outlineOnly && ek.Kind == kDiagonal)) continue;
        const WallPoint s = ek.Start, tEnd = ek.End;
        for (int l = 0; l < t.Count; ++l) {
            WallEdge& el = t.Edges[l];
            if (l == k || !HasEnd(el, s)) continue;
            const WallPoint p = OtherEnd(el, s);
            if (p == tEnd) continue;
            for (int m = 0; m < t.Count; ++m) {
                WallEdge& em = t.Edges[m];
                // A face found earlier in this loop may have spent edge l, so it is tested again
                // for each m. Outline edges have no uses in the first pass, so there they can be
                // edge k but not a side.
                if (!el.Alive || el.Uses <= 0) break;
                if (m == k || m == l || !em.Alive || em.Uses < 1) continue;
                if (!HasEnd(em, tEnd) || OtherEnd(em, tEnd) != p) continue;
                if (!IsFace(s, tEnd, p, corners)) continue;
                out.Emit(s, tEnd, p);
                if (--el.Uses < 1) el.Alive = 0;
                if (--em.Uses < 1) em.Alive = 0;
            }
        }
        // The loops above have tried all the faces on this edge, so it is retired; left alive, it
        // would let a later k emit them again.
        ek.Alive = 0;
    }
}

// Uses become the number of faces each alive edge still borders; a face is counted from its
// lowest-numbered edge.
void RecountUses(WallEdgeTable& t, const Corners& corners) {
    for (int i = 0; i < t.Count; ++i) t.Edges[i].Uses = 0;
    for (int k = 0; k < t.Count; ++k) {
        const WallEdge& ek = t.Edges[k];
        if (!ek.Alive) continue;
        // Both l and m start above k, which is what makes a face count once. The outline edges are
        // already dead here, since the first assembly pass retires each of them.
        for (int l = k + 1; l < t.Count; ++l) {
            const WallEdge& el = t.Edges[l];
            if (!el.Alive || !HasEnd(el, ek.Start)) continue;
            const WallPoint p = OtherEnd(el, ek.Start);
            if (p == ek.End) continue;
            for (int m = k + 1; m < t.Count; ++m) {
                const WallEdge& em = t.Edges[m];
                if (m == l || !em.Alive || !HasEnd(em, ek.End) || OtherEnd(em, ek.End) != p) continue;
                if (!IsFace(ek.Start, ek.End, p, corners)) continue;
                ++t.Edges[k].Uses, ++t.Edges[l].Uses, ++t.Edges[m].Uses;
            }
        }
    }
}

bool StrictlyInside(const WallRecord& r) {
    for (int i = 0; i < r.PortCount; ++i) {
        const WallPort& p = r.Ports[i];
        if (p.Left <= 0 || p.Bottom <= 0 || p.Left + p.Width >= r.Width || p.Bottom + p.Height >= r.Height)
            return false;
        for (int j = 0; j < i; ++j) {
            const WallPort& q = r.Ports[j];
            // The comparisons are strict, so ports that merely touch are not apart. Ports spanning
            // 10 to 20 and 20 to 30 at the same height fail; 10 to 20 and 21 to 30 pass.
            const bool apart = p.Left + p.Width < q.Left || q.Left + q.Width < p.Left ||
                               p.Bottom + p.Height < q.Bottom || q.Bottom + q.Height < p.Bottom;
            if (!apart) return false;
        }
    }
    return true;
}

// The distinct x or y values of the wall and its ports, sorted.
struct Cuts {
    std::array<std::int32_t, 2 + 2 * kWallPortSlots> V{};
    int Count = 0;
};

Cuts CutsOf(const WallRecord& r, bool alongX) {
    Cuts c;
    auto add = [&c](std::int32_t v) {
        // Dropping duplicates guarantees that neighbouring cuts are at least one unit apart, so no
        // run built from them has zero width.
        for (int i = 0; i < c.Count; ++i)
            if (c.V[i] == v) return;
        c.V[c.Count++] = v;
    };
    add(0), add(alongX ? r.Width : r.Height);
    for (int i = 0; i < r.PortCount; ++i) {
        const WallPort& p = r.Ports[i];
        add(alongX ? p.Left : p.Bottom);
        add(alongX ? p.Left + p.Width : p.Bottom + p.Height);
    }
    std::sort(c.V.begin(), c.V.begin() + c.Count);
    return c;
}

// The cell must lie between neighbouring cuts. No port edge then runs through its inside, so a
// port either covers it whole or misses it, and testing containment is enough.
bool CellOpen(const WallRecord& r, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
    for (int i = 0; i < r.PortCount; ++i) {
        const WallPort& p = r.Ports[i];
        if (p.Left <= x0 && x1 <= p.Left + p.Width && p.Bottom <= y0 && y1 <= p.Bottom + p.Height)
            return false;
    }
    return true;
}

// Any layout of ports: the open runs of each horizontal band, a run carried up while the band above
// has the same run, each finished rectangle two triangles. False when they did not all fit.
bool TriangulateByBands(WallRecord& r) {
    r.TriangleCount = 0;
    Emitter out{r};
    const Cuts xs = CutsOf(r, true), ys = CutsOf(r, false);
    struct Run {
        std::int32_t X0, X1, Y0;
    };
    // In one band n ports can leave at most n + 1 open runs, so kWallPortSlots + 1 entries are
    // enough.
    std::array<Run, kWallPortSlots + 1> open{};
    int openCount = 0;
    auto finish = [&out](const Run& run, std::int32_t y1) {
        const WallPoint a{run.X0, run.Y0}, b{run.X1, run.Y0}, c{run.X1, y1}, d{run.X0, y1};
        out.Emit(a, b, c);
        out.Emit(a, c, d);
    };
    // For a 100 by 50 wall with a port at left 20, bottom 10, width 30, height 20, the bands are
    // 0-10, 10-30 and 30-50. The first holds the run 0-100, the second 0-20 and 50-100, the third
    // 0-100 again. No run carries over, so four rectangles give 8 triangles.
    for (int j = 0; j + 1 < ys.Count; ++j) {
        const std::int32_t y0 = ys.V[j], y1 = ys.V[j + 1];
        std::array<Run, kWallPortSlots + 1> runs{};
        int runCount = 0;
        for (int i = 0; i + 1 < xs.Count; ++i) {
            if (!CellOpen(r, xs.V[i], xs.V[i + 1], y0, y1)) continue;
            // Open cells side by side merge into one run, which saves triangles and lets a run
            // match the one below it by its two ends.
            if (runCount > 0 && runs[runCount - 1].X1 == xs.V[i])
                runs[runCount - 1].X1 = xs.V[i + 1];
            else
                runs[runCount++] = Run{xs.V[i], xs.V[i + 1], y0};
        }
        std::array<Run, kWallPortSlots + 1> next{};
        int nextCount = 0;
        for (int i = 0; i < runCount; ++i) {
            Run run = runs[i];
            for (int o = 0; o < openCount; ++o)
                if (open[o].X0 == run.X0 && open[o].X1 == run.X1) {
                    // The run keeps the bottom of the one it continues, so both bands become a
                    // single rectangle.
                    run.Y0 = open[o].Y0;
                    open[o].X1 = open[o].X0; // carried, not finished
                }
            next[nextCount++] = run;
        }
        // Zero width is the mark set above for a carried run. The others end at y0, the top of the
        // band they were last seen in.
        for (int o = 0; o < openCount; ++o)
            if (open[o].X1 != open[o].X0) finish(open[o], y0);
        open = next;
        openCount = nextCount;
    }
    for (int o = 0; o < openCount; ++o) finish(open[o], r.Height);
    return !out.Overflow;
}

// Swaps the axes of the triangles as well as the ports, so applying it twice restores the record.
// The caller relies on this to bring the triangles of the turned wall back. The swap also reverses
// their winding.
WallRecord Transposed(const WallRecord& r) {
    WallRecord t = r;
    std::swap(t.Width, t.Height);
    for (int i = 0; i < t.PortCount; ++i) {
        WallPort& p = t.Ports[i];
        std::swap(p.Left, p.Bottom);
        std::swap(p.Width, p.Height);
    }
    for (int i = 0; i < t.TriangleCount; ++i)
        for (WallPoint& v : t.Triangles[i]) std::swap(v.X, v.Y);
    return t;
}

// Some overlapping layouts need more rectangles in one direction than the other.
void TriangulateByBandsEitherWay(WallRecord& r) {
    if (TriangulateByBands(r)) return;
    WallRecord across = Transposed(r);
    if (!TriangulateByBands(across)) return; // neither fits: keep the first, cut at the record's size
    r.TriangleCount = across.TriangleCount;
    r.Triangles = Transposed(across).Triangles;
}

} // namespace

// Sets the values and empties the triangle count, but leaves the owner, InUse and Stale to the
// caller.
void FillWallRecord(WallRecord& record, const PropType& type, const Prop& prop) {
    record.Width = std::max(TruncInt(prop.P[0]), 0);
    record.Height = std::max(TruncInt(prop.P[1]), 0);
    record.Ports = {};
    record.PortCount = 0;
    record.TriangleCount = 0;
    // The count is hidden but a file can hold any value: only the ports the type has are read.
    const int typePorts = std::max((type.ParamCount - kFirstPortParam) / kParamsPerPort, 0);
    // With ParamCount 12 the type has (12 - 4) / 4 = 2 ports, so a stored count of 9 reads two and
    // a negative one reads none.
    const int n = std::clamp(TruncInt(prop.P[kPortCountParam]), 0, std::min(typePorts, kMaxWallPorts));
    for (int i = 0; i < n; ++i) {
        const int k = kFirstPortParam + kParamsPerPort * i;
        const std::int32_t left = TruncInt(prop.P[k]), bottom = TruncInt(prop.P[k + 1]);
        const std::int32_t x0 = std::max(left, 0), y0 = std::max(bottom, 0);
        // The right edge is taken from the uncut left, so a port hanging over the side is trimmed
        // and not shifted: left -10 and width 40 give 0 to 30.
        const std::int32_t x1 = std::min(left + TruncInt(prop.P[k + 2]), record.Width);
        const std::int32_t y1 = std::min(bottom + TruncInt(prop.P[k + 3]), record.Height);
        if (x1 <= x0 || y1 <= y0) continue; // nothing of it lies on the wall
        record.Ports[record.PortCount++] = WallPort{x0, y0, x1 - x0, y1 - y0};
    }
}

// Ports are compared slot by slot, so the same ports in another order count as different. Owner,
// Stale and triangles play no part.
bool SameWallValues(const WallRecord& a, const WallRecord& b) {
    if (a.Width != b.Width || a.Height != b.Height || a.PortCount != b.PortCount) return false;
    return std::equal(a.Ports.begin(), a.Ports.begin() + a.PortCount, b.Ports.begin());
}

// Adds up the open cells of the grid formed by the cuts, so an area under two overlapping ports is
// taken out once. The 100 by 50 wall with a 30 by 20 port gives 2 * (5000 - 600) = 8800.
long long DoubledFaceArea(const WallRecord& r) {
    const Cuts xs = CutsOf(r, true), ys = CutsOf(r, false);
    long long area = 0;
    for (int i = 0; i + 1 < xs.Count; ++i)
        for (int j = 0; j + 1 < ys.Count; ++j)
            if (CellOpen(r, xs.V[i], xs.V[i + 1], ys.V[j], ys.V[j + 1]))
                area += 2LL * (xs.V[i + 1] - xs.V[i]) * (ys.V[j + 1] - ys.V[j]);
    return area;
}

long long DoubledTriangleArea(const WallRecord& r) {
    long long area = 0;
    for (int i = 0; i < r.TriangleCount; ++i) {
        const WallTriangle& t = r.Triangles[i];
        // The diagonal method emits triangles turning either way, so the absolute value keeps them
        // from cancelling out.
        area += std::llabs(Cross(t[0], t[1], t[2]));
    }
    return area;
}

bool TriangulateByDiagonals(WallRecord& r, WallEdgeTable& t, std::uint32_t seed) {
    r.TriangleCount = 0;
    t.Count = 0;
    const int n = r.PortCount;
    for (int i = 0; i < n; ++i) {
        const WallPort& p = r.Ports[i];
        const WallPoint bl{p.Left, p.Bottom}, tl{p.Left, p.Bottom + p.Height};
        const WallPoint tr{p.Left + p.Width, p.Bottom + p.Height}, br{p.Left + p.Width, p.Bottom};
        AddEdge(t, bl, tl, kPortOutline, i), AddEdge(t, tl, tr, kPortOutline, i);
        AddEdge(t, tr, br, kPortOutline, i), AddEdge(t, br, bl, kPortOutline, i);
    }
    const WallPoint o{0, 0}, top{0, r.Height}, far{r.Width, r.Height}, right{r.Width, 0};
    AddEdge(t, o, top, kWallOutline, n), AddEdge(t, top, far, kWallOutline, n);
    AddEdge(t, far, right, kWallOutline, n), AddEdge(t, right, o, kWallOutline, n);
    const int outline = t.Count;

    bool full = false;
    for (int k = 0; k < outline && !full; ++k)
        for (int j = 0; j <= k && !full; ++j) {
            const WallEdge ek = t.Edges[k], ej = t.Edges[j];
            // Corners of the same outline are never joined. A chord across a port would let its
            // opening be closed as a face.
            if (ek.Kind == ej.Kind && ek.Owner == ej.Owner) continue;
            for (WallPoint a : {ek.Start, ek.End})
                for (WallPoint b : {ej.Start, ej.End}) {
                    if (a == b || Holds(t, a, b)) continue;
                    if (!AddEdge(t, a, b, kDiagonal, -1)) full = true;
                }
        }

    // Diagonals crossing an outline go first, whatever the shuffle. With ports inside the wall and
    // apart, no outline edge can then be removed by the greedy pass below.
    for (int i = 0; i < outline; ++i)
        for (int e = std::max(i + 1, outline); e < t.Count; ++e)
            if (t.Edges[e].Alive && !SharesEnd(t.Edges[i], t.Edges[e]) && Crosses(t.Edges[i], t.Edges[e]))
                t.Edges[e].Alive = 0;

    Shuffler rng{seed};
    for (int j = 0; j < t.Count; ++j) t.Order[j] = j;
    for (int j = 0; j < t.Count; ++j) std::swap(t.Order[j], t.Order[rng.Next() % t.Count]);
    // An inner diagonal borders two faces. Outline edges get none, which keeps them from being
    // used as sides in the first assembly pass.
    for (int i = 0; i < t.Count; ++i) t.Edges[i].Uses = t.Edges[i].Kind == kDiagonal ? 2 : 0;

    // The first diagonal in shuffled order wins and removes those it crosses. What survives has no
    // crossings and cannot take another candidate, so it divides the face into triangles.
    for (int j = 0; j < t.Count; ++j) {
        const WallEdge& e = t.Edges[t.Order[j]];
        if (!e.Alive) continue;
        for (int f = 0; f < t.Count; ++f) {
            WallEdge& other = t.Edges[f];
            if (f == t.Order[j] || !other.Alive || SharesEnd(e, other)) continue;
            if (Crosses(e, other)) other.Alive = 0;
        }
    }

    const Corners corners = CornersOf(r);
    Emitter out{r};
    // Faces on an outline are taken first, then the uses are recounted, and the second pass closes
    // the faces bounded by diagonals alone.
    AssemblyPass(t, corners, true, out);
    RecountUses(t, corners);
    AssemblyPass(t, corners, false, out);
    // The areas are integers, so a gap or a doubled face shows as an exact difference. A full
    // division with n ports has 6n + 2 triangles: 26 for four ports, within the 30 a record holds.
    return !full && !out.Overflow && DoubledTriangleArea(r) == DoubledFaceArea(r);
}

void TriangulateWall(WallRecord& r, WallEdgeTable& edges, std::uint32_t seed) {
    r.TriangleCount = 0;
    if (r.Width <= 0 || r.Height <= 0) return;
    // When the diagonals fail, their triangles are discarded, because the band method starts by
    // resetting the count.
    if (r.PortCount > 0 && StrictlyInside(r) && TriangulateByDiagonals(r, edges, seed)) return;
    TriangulateByBandsEitherWay(r);
}

namespace {

bool Owns(const WallRecord& r, int stage, int slot) {
    return r.InUse && r.OwnerStage == stage && r.OwnerSlot == slot;
}

// The record the prop at (stage, slot) holds: the one its WallSlot names, else any it owns.
int OwnedRecord(const WallPool& pool, const Prop& prop, int stage, int slot) {
    const int hint = prop.WallSlot;
    // The slot index may be out of date, as another stage can have reclaimed the record, so the
    // owner is checked before it is believed.
    if (hint >= 0 && hint < kWallRecords && Owns(pool.Records[hint], stage, slot)) return hint;
    for (int i = 0; i < kWallRecords; ++i)
        if (Owns(pool.Records[i], stage, slot)) return i;
    return -1;
}

} // namespace

WallUse WallRecordFor(WallPool& pool, const PropType& type, const Prop& prop, int stage, int slot) {
    if (stage < 0 || stage >= kStageSlots || slot < 0 || slot >= kPropSlots) return {};
    int index = OwnedRecord(pool, prop, stage, slot);
    bool taken = false;
    if (index < 0) {
        // Free records are used up before another stage's is taken. The prop that loses its record
        // no longer passes the owner check and gets a new one when next drawn.
        for (int i = 0; i < kWallRecords && index < 0; ++i)
            if (!pool.Records[i].InUse) index = i;
        for (int i = 0; i < kWallRecords && index < 0; ++i)
            if (pool.Records[i].OwnerStage != stage) index = i;
        if (index < 0) {
            // NoticeGiven stays set until a record is released, so repeated paints during one
            // shortage raise a single notice.
            if (!pool.NoticeGiven) pool.NoticePending = pool.NoticeGiven = true;
            return {};
        }
        taken = true;
    }
    WallRecord& r = pool.Records[index];
    // The prop's values go to Scratch first, so they can be compared with the record before
    // anything in it is overwritten.
    FillWallRecord(pool.Scratch, type, prop);
    if (!taken && !r.Stale && SameWallValues(r, pool.Scratch)) return {index, false};
    pool.Scratch.InUse = 1;
    pool.Scratch.OwnerStage = stage;
    pool.Scratch.OwnerSlot = slot;
    // The triangulation depends on the values alone, so a wall of the same size and ports lends
    // its triangles: a stage of alike walls is cut once.
    const WallRecord* alike = nullptr;
    for (const WallRecord& other : pool.Records)
        if (other.InUse && !other.Stale && SameWallValues(other, pool.Scratch)) {
            alike = &other;
            break;
        }
    if (alike) {
        // The triangles are copied to Scratch before r is assigned because alike may be r itself:
        // a record just reclaimed from another stage can already hold the same wall.
        pool.Scratch.Triangles = alike->Triangles;
        pool.Scratch.TriangleCount = alike->TriangleCount;
        r = pool.Scratch;
    } else {
        r = pool.Scratch;
        TriangulateWall(r, pool.Edges, ValueSeed(r));
    }
    // Cleared last, since the copy from Scratch also brings over its Stale flag.
    r.Stale = 0;
    return {index, true};
}

WallUse UseWallRecord(WallPool& pool, const PropType& type, Prop& prop, int stage, int slot) {
    const WallUse use = WallRecordFor(pool, type, prop, stage, slot);
    // A position out of range leaves the prop untouched; a valid one that got no record stores -1.
    if (stage >= 0 && stage < kStageSlots && slot >= 0 && slot < kPropSlots) prop.WallSlot = use.Record;
    return use;
}

// Does nothing when the prop holds no record. Otherwise the next draw rebuilds it, even if the
// values turn out equal.
void MarkWallStale(WallPool& pool, const Prop& prop, int stage, int slot) {
    if (const int i = OwnedRecord(pool, prop, stage, slot); i >= 0) pool.Records[i].Stale = 1;
}

namespace {

// The old size and ports stay behind, but with InUse zero neither the owner check nor the search
// for an alike wall reads them. Clearing NoticeGiven lets a later shortage be reported again.
void Release(WallPool& pool, WallRecord& r) {
    r.InUse = 0;
    r.Stale = 1;
    r.OwnerStage = r.OwnerSlot = -1;
    r.TriangleCount = 0;
    pool.NoticeGiven = false;
}

} // namespace

// Matches by owner alone, so it still works when the prop and its WallSlot are already gone.
void ReleaseWallRecord(WallPool& pool, int stage, int slot) {
    for (WallRecord& r : pool.Records)
        if (r.InUse && r.OwnerStage == stage && r.OwnerSlot == slot) Release(pool, r);
}

void ReleaseStageWalls(WallPool& pool, int stage) {
    for (WallRecord& r : pool.Records)
        if (r.InUse && r.OwnerStage == stage) Release(pool, r);
}

void ReleaseAllWalls(WallPool& pool) {
    for (WallRecord& r : pool.Records)
        if (r.InUse) Release(pool, r);
    // Releasing single records leaves a waiting notice in place; here it is dropped, because no
    // wall is left for it to concern.
    pool.NoticePending = false;
}

bool TakeWallPoolNotice(WallPool& pool) {
    // Reads and clears in one step. NoticeGiven is left alone, so asking does not rearm the
    // notice.
    return std::exchange(pool.NoticePending, false);
}

} // namespace mervanto
