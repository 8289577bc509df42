// Pictures without a window: the sample stages drawn in both modes through the recording backend
// only, and the draw table the prop families register, which must leave no catalogue type out.
#include "Recorded.h"
#include "StageFixture.h"
#include "app/FileCommands.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace mervanto {
namespace {

using namespace testing;

TEST(HeadlessPicture, EverySampleStageDrawsItsRangeAndPropsWithNoDisplay) {
    const std::string data = std::string(MERVANTO_DATA_DIR) + "/";
    // Beside the samples, a stage holding one of each wall, barricade, tunnel and timber type, and
    // one of each type that is neither a target nor a wall.
    const std::string everyWall = std::string(MERVANTO_TEST_DATA_DIR) + "/EveryWall.mvs";
    const std::string oneOfEach =
        (std::filesystem::path(__FILE__).parent_path() / "data/OtherProps.mvs").string();
    for (const std::string& file :
         {data + "BoxDrill.mvs", data + "NarrowAlley.mvs", data + "CarPark.mvs", everyWall, oneOfEach}) {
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
            if (file == oneOfEach) {
                EXPECT_EQ(drawn, int(std::size(kOtherPropTypes)));
            }
            EXPECT_EQ(gl.MatrixDepth(), 0) << file;
            EXPECT_EQ(gl.UnbalancedBegins(), 0) << file;
        }
    }
}

// Catalogue types without a routine, in catalogue order.
std::vector<std::string> Undrawn(const StageFixture& f) {
    std::vector<std::string> missing;
    for (int i = 0; i < f.ws->Catalogue.Count; ++i)
        if (!f.renderer.Routines()[i]) missing.push_back(f.ws->Catalogue.Types[i].Name);
    return missing;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

TEST(DrawTable, RoutinesNameRealTypesOnceAndTheFamilyListsCoverTheCatalogue) {
    const StageFixture f;
    std::set<std::string> registered;
    for (const NamedRoutine& r : RegisteredRoutines()) {
        EXPECT_GE(f.ws->Catalogue.FindByName(std::string(r.Type)), 0) << r.Type;
        EXPECT_NE(r.Draw, nullptr) << r.Type;
        EXPECT_TRUE(registered.insert(std::string(r.Type)).second) << "registered twice: " << r.Type;
    }
    std::multiset<std::string> listed(std::begin(kTargetTypes), std::end(kTargetTypes));
    listed.insert(std::begin(kOtherPropTypes), std::end(kOtherPropTypes));
    listed.insert(std::begin(kWallTypes), std::end(kWallTypes));
    std::multiset<std::string> catalogue;
    for (int i = 0; i < f.ws->Catalogue.Count; ++i) catalogue.insert(f.ws->Catalogue.Types[i].Name);
    EXPECT_EQ(catalogue.size(), 46u);
    EXPECT_EQ(listed, catalogue);
}

// A type without a routine is invisible and cannot be picked.
TEST(DrawTable, EveryCatalogueTypeHasARoutine) {
    const StageFixture f;
    const std::vector<std::string> missing = Undrawn(f);
    EXPECT_TRUE(missing.empty()) << "no draw routine: " << Joined(missing);
}

} // namespace
} // namespace mervanto
