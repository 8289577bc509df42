// Pictures without a window: the sample stages opened as the program opens them and drawn in both
// modes through the recording backend only, and the draw table the prop families register.
#include "Recorded.h"
#include "StageFixture.h"
#include "app/FileCommands.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace mervanto {
namespace {

using namespace testing;

TEST(HeadlessPicture, EverySampleStageDrawsItsRangeAndPropsWithNoDisplay) {
    const std::string data = std::string(MERVANTO_DATA_DIR) + "/";
    // Beside the samples, a stage holding one of each wall, barricade, tunnel and timber type.
    const std::string everyWall = std::string(MERVANTO_TEST_DATA_DIR) + "/EveryWall.mvs";
    for (const std::string& file :
         {data + "BoxDrill.mvs", data + "NarrowAlley.mvs", data + "CarPark.mvs", everyWall}) {
        std::unique_ptr<Workspace> ws = Workspace::Create();
        MemorySettingsStore store;
        ResetWorkspace(*ws, store, data);
        test::FakePrompter prompter;
        prompter.openFiles.push_back(file);
        ASSERT_EQ(OpenStage(*ws, prompter), FileOutcome::Done) << file;
        const SceneRenderer renderer(ws->Catalogue);
        const Stage& stage = ws->Match.Current();
        for (bool plan : {false, true}) {
            RecordingGl gl;
            if (plan) {
                renderer.DrawPlanObjects(gl, SceneOf(*ws), ws->Caches);
            } else {
                PrepareRealPaint(*ws, false);
                renderer.DrawScene(gl, SceneOf(*ws), ws->Caches);
            }
            EXPECT_FALSE(Named(gl, -1).empty()) << file << " plan " << plan; // the range
            int drawn = 0;
            for (const Prop& p : stage.Props) {
                if (!p.InUse || !renderer.Routines()[p.TypeIndex]) continue;
                EXPECT_FALSE(Named(gl, p.Number).empty()) << file << " prop " << p.Number;
                ++drawn;
            }
            EXPECT_GT(drawn, 0) << file;
            EXPECT_EQ(gl.MatrixDepth(), 0) << file;
            EXPECT_EQ(gl.UnbalancedBegins(), 0) << file;
        }
    }
}

TEST(DrawTable, RoutinesNameRealTypesAndDrawExactlyTheTargetsAndWalls) {
    const StageFixture f;
    std::set<std::string> registered;
    for (const NamedRoutine& r : RegisteredRoutines()) {
        EXPECT_GE(f.ws->Catalogue.FindByName(std::string(r.Type)), 0) << r.Type;
        EXPECT_NE(r.Draw, nullptr) << r.Type;
        EXPECT_TRUE(registered.insert(std::string(r.Type)).second) << "registered twice: " << r.Type;
    }
    std::set<std::string> targets(std::begin(kTargetTypes), std::end(kTargetTypes));
    targets.insert(std::begin(kWallTypes), std::end(kWallTypes));
    std::set<std::string> drawn;
    for (int i = 0; i < kTypeSlots; ++i)
        if (f.renderer.Routines()[i]) drawn.insert(f.ws->Catalogue.Types[i].Name);
    EXPECT_EQ(drawn, targets);
}

} // namespace
} // namespace mervanto
