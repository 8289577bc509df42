// The stage checks' view of a stage: each prop's scoring faces, the faces a sight line cannot pass
// and the plan lines of where the shooter stands, all taken from the props' own draw routines.
#pragma once

#include "render/SceneRenderer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace mervanto {

// Stage coordinates throughout: x across, y up, z downrange (the props' X, Y, Z).
struct ShapeTriangle {
    Vec3 A, B, C;
};
struct PlanSegment {
    float X0 = 0, Z0 = 0, X1 = 0, Z1 = 0;
};

// Where a prop's shapes lie in the stage's lists.
struct PropShape {
    ShapeRole Role = ShapeRole::Unset;
    int FirstScoring = 0, ScoringCount = 0;
    int FirstBlocking = 0, BlockingCount = 0;
    int FirstLine = 0, LineCount = 0;
};

struct ShapeRecorderRoom;

// One stage's shapes, built once per check. Scoring props, shooting boxes and fault lines are
// drawn at once; a prop that only blocks is first drawn for its box alone and drawn whole when a
// sight line first meets that box, so the props no sight line comes near cost little. The boxes
// are filed in a plan grid, so a sight line meets only the props near it.
class StageShapes {
public:
    StageShapes();
    ~StageShapes();
    // The scene, catalogue, routines and scratch caches (whose wall pool and soil mesh the drawing
    // uses) must outlive the queries until the next Build.
    void Build(const Scene& scene, const PropCatalogue& catalogue, const DrawTable& routines,
               const ShapeTable& roles, SceneCaches& scratch, int stage);

    ShapeRole Role(int slot) const { return props_[std::size_t(slot)].Role; }
    std::span<const ShapeTriangle> Scoring(int slot) const;
    // Draws the prop whole if need be, which may move what earlier calls returned.
    std::span<const ShapeTriangle> Blocking(int slot) const;
    std::span<const PlanSegment> Lines(int slot) const;

    // Whether a blocking face of any prop but `except` lies on the segment between its two ends.
    bool Blocked(const Vec3& from, const Vec3& to, int except = -1) const;
    // The same, naming a prop that stops it (-1: none); `first` is asked before the others.
    int BlockedBy(const Vec3& from, const Vec3& to, int except = -1, int first = -1) const;

private:
    // A run of up to kChunk blocking triangles of one prop, in drawing order, with its box.
    static constexpr int kChunk = 8;
    struct Chunk {
        Vec3 Low, High;
        int First = 0, Count = 0;
    };
    struct Blocker {
        Vec3 Low, High;     // round its blocking faces
        bool Whole = false; // its triangles and runs are in the lists
        int FirstChunk = 0, ChunkCount = 0;
        std::uint32_t Query = 0; // the last query that met it
    };

    void DrawWhole(int slot) const;
    bool PropBlocks(int slot, const void* ray) const; // the ray of StageShapes.cpp
    void Chunks(int slot) const;

    const Scene* scene_ = nullptr;
    const PropCatalogue* catalogue_ = nullptr;
    const DrawTable* routines_ = nullptr;
    SceneCaches* caches_ = nullptr;
    int stage_ = 0;
    std::unique_ptr<ShapeRecorderRoom> room_;
    mutable std::vector<PropShape> props_;
    mutable std::vector<Blocker> blockers_; // by slot
    mutable std::vector<ShapeTriangle> scoring_, blocking_;
    std::vector<PlanSegment> lines_;
    mutable std::vector<Chunk> chunks_;
    // The grid: cell (i, k) holds the props cellProps_[cellStart_[k * nx_ + i] ...].
    float x0_ = 0, z0_ = 0, cell_ = 1;
    int nx_ = 0, nz_ = 0;
    std::vector<int> cellStart_, cellProps_;
    mutable std::uint32_t query_ = 0;
};

} // namespace mervanto
