// The fixture the draw-routine tests share: a stage with the real catalogue, a recording backend,
// and one prop's routine run into it in 3D or plan mode.
#pragma once

#include "StageFixture.h"
#include "render/RecordingGl.h"

#include <gtest/gtest.h>

namespace mervanto::testing {

struct DrawTest : ::testing::Test {
    StageFixture f;
    RecordingGl gl;
    Prop& prop(int slot) { return f.stage().Props[slot]; }
    int name(int slot) { return prop(slot).Number; }
    void Draw(int slot, bool plan = false) {
        gl.Clear();
        RenderContext ctx = f.Context(gl);
        f.Routine(slot)(ctx, slot, plan);
    }
};

} // namespace mervanto::testing
