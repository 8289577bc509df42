// The hashing Gl tells two drawings apart by any call or argument, and a drawing from itself never.
#include "render/HashingGl.h"
#include "render/StageFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace mervanto {
namespace {

// Runs a drawing into a fresh HashingGl and returns the value it ends with, so two drawings can be
// compared as two numbers and nothing carries over between them. The tests hash a plain square
// against variants that differ from it in one respect, then hash the plan of a stage before and
// after a prop moves.
std::uint64_t HashOf(const std::function<void(HashingGl&)>& draw) {
    HashingGl gl;
    draw(gl);
    return gl.Value();
}

void Square(HashingGl& gl) {
    gl.Begin(Prim::LineLoop);
    gl.Vertex2f(0, 0);
    gl.Vertex2f(1, 0);
    gl.Vertex2f(1, 1);
    gl.Vertex2f(0, 1);
    gl.End();
}

TEST(HashingGl, AnyCallOrArgumentChangesTheHash) {
    const std::uint64_t square = HashOf(Square);
    EXPECT_EQ(HashOf(Square), square);
    const std::function<void(HashingGl&)> others[] = {
        [](HashingGl& gl) { // one corner moved
            gl.Begin(Prim::LineLoop);
            gl.Vertex2f(0, 0);
            gl.Vertex2f(1, 0);
            gl.Vertex2f(1, 1.001f);
            gl.Vertex2f(0, 1);
            gl.End();
        },
        [](HashingGl& gl) { // another primitive
            gl.Begin(Prim::Polygon);
            gl.Vertex2f(0, 0);
            gl.Vertex2f(1, 0);
            gl.Vertex2f(1, 1);
            gl.Vertex2f(0, 1);
            gl.End();
        },
        [](HashingGl& gl) { // the same numbers through another call
            gl.Begin(Prim::LineLoop);
            gl.Vertex2f(0, 0);
            // Takes the place of Vertex2f(1, 0), so the hash must depend on which call was made
            // and not just on its numbers.
            gl.Normal3f(1, 0, 0);
            gl.Vertex2f(1, 1);
            gl.Vertex2f(0, 1);
            gl.End();
        },
        [](HashingGl& gl) { // a colour first
            gl.Color3f(1, 1, 0);
            Square(gl);
        },
        [](HashingGl& gl) { // a label
            Square(gl);
            gl.CallLists("A1");
        },
        [](HashingGl& gl) { // state beside the calls
            // This draws nothing itself but must still count in the hash.
            gl.MixValue(2.5f);
            Square(gl);
        },
    };
    for (std::size_t i = 0; i < std::size(others); ++i) EXPECT_NE(HashOf(others[i]), square) << i;
    EXPECT_NE(HashOf([](HashingGl& gl) { gl.CallLists("A1"); }),
              HashOf([](HashingGl& gl) { gl.CallLists("A2"); }));
}

TEST(HashingGl, APlanDrawsTheSameHashUntilThePropMoves) {
    testing::StageFixture stage;
    const int slot = stage.Add("Classic Target", 250, 650);
    const auto plan = [&](HashingGl& gl) { stage.DrawPlan(gl); };
    const std::uint64_t before = HashOf(plan);
    // Drawing the plan a second time must not depend on anything the first drawing left in the
    // stage.
    EXPECT_EQ(HashOf(plan), before);
    stage.stage().Props[slot].X += 1;
    EXPECT_NE(HashOf(plan), before);
}

} // namespace
} // namespace mervanto
