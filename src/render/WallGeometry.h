// The cached face of the walls with ports: a fixed pool of wall records, each holding the wall's
// size, its ports and the triangles of the face minus the port openings, in the wall's own plane.
#pragma once

#include <array>
#include <cstdint>

namespace mervanto {

struct Prop;
struct PropType;

inline constexpr int kWallRecords = 256;
inline constexpr int kWallPortSlots = 5; // a record's port table; kMaxWallPorts of them are ever used
inline constexpr int kMaxWallPorts = 4;
inline constexpr int kWallTriangles = 30;
inline constexpr int kWallEdges = 1125;
inline constexpr const char* kTooManyWalls = "Too many walls in use";

struct WallPoint {
    std::int32_t X = 0; // along the width from the reference corner
    std::int32_t Y = 0; // up
    bool operator==(const WallPoint&) const = default;
};
using WallTriangle = std::array<WallPoint, 3>;

struct WallPort {
    std::int32_t Left = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const WallPort&) const = default;
};

struct WallRecord {
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    // The ports as drawn: cut to the wall, the ones left with no opening dropped.
    std::array<WallPort, kWallPortSlots> Ports{};
    std::int32_t PortCount = 0;
    std::array<WallTriangle, kWallTriangles> Triangles{};
    std::int32_t TriangleCount = 0;
    std::uint8_t InUse = 0;
    std::uint8_t Stale = 1;
    // The prop the record was built for; a record whose owner or values differ from the prop
    // drawing it is never read as that prop's.
    std::int32_t OwnerStage = -1;
    std::int32_t OwnerSlot = -1;
};

// Edge kinds of the face triangulation.
enum WallEdgeKind : std::uint8_t { kWallOutline = 1, kPortOutline = 2, kDiagonal = 3 };

struct WallEdge {
    WallPoint Start;
    WallPoint End;
    std::uint8_t Alive = 0;
    std::uint8_t Kind = 0;
    std::int32_t Owner = 0; // port index; the port count for the wall outline
    std::int32_t Uses = 0;
};

// Scratch of one triangulation; nothing in it outlives the build.
struct WallEdgeTable {
    std::array<WallEdge, kWallEdges> Edges{};
    std::array<std::int32_t, kWallEdges> Order{};
    std::int32_t Count = 0;
};

// What a wall-with-ports draw gets back: the record to read, or -1 (draw nothing of the prop).
struct WallUse {
    int Record = -1;
    bool Rebuilt = false;
};

// Allocate once (about 250 kB) and keep for the life of the process; no member allocates.
struct WallPool {
    std::array<WallRecord, kWallRecords> Records{};
    WallRecord Scratch{};
    WallEdgeTable Edges{};
    // A wall found every record held by walls of its own stage. The pool never talks to the user:
    // whoever paints asks TakeWallPoolNotice once the paint is over and shows kTooManyWalls.
    bool NoticePending = false;
    bool NoticeGiven = false; // for this shortage; cleared when a record is freed
};

// The record the wall-with-ports prop at (stage, slot) of type `type` draws from. Finds it by the
// prop's WallSlot or by owner, or takes the lowest free record, or reclaims the lowest one held by
// another stage; stores the index in prop.WallSlot. Rebuilds the triangles when the record is
// stale, newly taken, or its values differ from the prop's. Record -1 when no record can be had.
WallUse UseWallRecord(WallPool& pool, const PropType& type, Prop& prop, int stage, int slot);
// The same for a draw, which writes nothing but the pool: prop.WallSlot is only a hint, the record
// is found by its owner when the hint misses.
WallUse WallRecordFor(WallPool& pool, const PropType& type, const Prop& prop, int stage, int slot);

// The parameter panel after storing a parameter of the prop at (stage, slot); the record is found
// as WallRecordFor finds it.
void MarkWallStale(WallPool& pool, const Prop& prop, int stage, int slot);

// The prop slot was emptied (delete, cut, clear) or is about to hold another prop.
void ReleaseWallRecord(WallPool& pool, int stage, int slot);
// Every record of the stage slot (the stage was cleared, closed or read into).
void ReleaseStageWalls(WallPool& pool, int stage);
// Close Match, New Match, Open Match.
void ReleaseAllWalls(WallPool& pool);

// True once per shortage, after a draw got no record; the caller then shows kTooManyWalls.
bool TakeWallPoolNotice(WallPool& pool);

// The record's values from the prop: sizes and ports truncated, the port count clamped to the
// type's parameters (and to kMaxWallPorts), the ports cut to the wall. The prop is left as it is.
void FillWallRecord(WallRecord& record, const PropType& type, const Prop& prop);
// Same size and ports, so the same face.
bool SameWallValues(const WallRecord& a, const WallRecord& b);

// Fills record.Triangles from its size and ports. Ports strictly inside the wall and apart from
// one another are cut out by the diagonal method; any other layout (a port on the wall's edge,
// ports touching or overlapping, no port), or a diagonal result that does not cover the face
// exactly, by bands of rectangles, across or up, whichever fits. Never more than kWallTriangles:
// a layout that needs more keeps the first kWallTriangles. seed drives the diagonal order.
void TriangulateWall(WallRecord& record, WallEdgeTable& edges, std::uint32_t seed);
// The diagonal method alone; false (and its triangles kept for inspection) when its result does
// not cover the wall minus the ports or did not fit the record.
bool TriangulateByDiagonals(WallRecord& record, WallEdgeTable& edges, std::uint32_t seed);

// Twice the area of the wall minus its ports, and twice the area of the stored triangles.
long long DoubledFaceArea(const WallRecord& record);
long long DoubledTriangleArea(const WallRecord& record);

} // namespace mervanto
