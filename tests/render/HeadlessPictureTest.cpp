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
    // Beside the samples, a stage holding one of each type that is neither a target nor a wall.
    const std::string oneOfEach =
        (std::filesystem::path(__FILE__).parent_path() / "data/OtherProps.mvs").string();
    for (const std::string& file :
         {data + "BoxDrill.mvs", data + "NarrowAlley.mvs", data + "CarPark.mvs", oneOfEach}) {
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

// The walls family (walls, barricades, the tunnel, timber) lands on its own; until it does its
// types are the only ones allowed to have no routine.
constexpr const char* kWallTypes[] = {"Wall; Simple",    "Wall; Doorway",         "Wall; One Port",
                                      "Wall; Two Ports", "Wall; Three Ports",     "Wall; Four Ports",
                                      "Wall; Portable",  "NRA Barricade",         "NRA Barricade with Port",
                                      "Cooper Tunnel",   "Timber; Generic Sheet", "Timber; Generic 4x2"};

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

TEST(DrawTable, EveryTypeOutsideTheWallsFamilyHasARoutine) {
    const StageFixture f;
    const std::set<std::string> walls(std::begin(kWallTypes), std::end(kWallTypes));
    std::vector<std::string> missing;
    for (const std::string& name : Undrawn(f))
        if (!walls.count(name)) missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << "no draw routine: " << Joined(missing);
}

// A type without a routine is invisible and cannot be picked. Skipped only while the walls family
// is missing; drop the skip once it has landed.
TEST(DrawTable, EveryCatalogueTypeHasARoutine) {
    const StageFixture f;
    const std::vector<std::string> missing = Undrawn(f);
    const std::set<std::string> walls(std::begin(kWallTypes), std::end(kWallTypes));
    const bool onlyWalls =
        std::all_of(missing.begin(), missing.end(), [&](const auto& n) { return walls.count(n); });
    if (!missing.empty() && onlyWalls) GTEST_SKIP() << "walls family still missing: " << Joined(missing);
    EXPECT_TRUE(missing.empty()) << "no draw routine: " << Joined(missing);
}

} // namespace
} // namespace mervanto
