// The glTF of a stage holding one prop of every catalogue type: each a named node with geometry
// at its place in metres, and the workspace as it was. The texts the published pages carry.
#include "reports/StageGltf.h"
#include "render/StageFixture.h"
#include "reports/Publish.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <sstream>

namespace mervanto {
namespace {

using testing::StageFixture;

// The JSON chunk of a binary glTF, after checking the header.
nlohmann::json GlbJson(const std::string& glb) {
    std::uint32_t head[5];
    EXPECT_GE(glb.size(), sizeof head);
    std::memcpy(head, glb.data(), sizeof head);
    EXPECT_EQ(std::string(glb.data(), 4), "glTF");
    EXPECT_EQ(head[1], 2u);
    EXPECT_EQ(head[2], glb.size());
    EXPECT_EQ(std::string(glb.data() + 16, 4), "JSON");
    return nlohmann::json::parse(glb.substr(20, head[3]));
}

TEST(StageGltf, EveryTypeIsANamedNodeWithGeometryAtItsPlace) {
    StageFixture f;
    const int types = f.ws->Catalogue.Count;
    for (int i = 0; i < types; ++i)
        f.Add(f.ws->Catalogue.Types[i].Name, 100 + 150 * (i % 6), 300 + 250 * (i / 6), 30);
    Stage& st = f.stage();
    std::ostringstream out, selected;
    ASSERT_TRUE(WriteStageGltf(out, *f.ws, 0));
    // A selection is the designer's, not the model's: it shows in no colour and stays as it was.
    st.View.SelectionActive = 1;
    st.SelectedProp = 2;
    st.Props[2].Selected = 1;
    ASSERT_TRUE(WriteStageGltf(selected, *f.ws, 0));
    EXPECT_TRUE(out.str() == selected.str()) << "the selection changed the model";
    EXPECT_EQ(f.ws->Match.CurrentStage, 0);
    EXPECT_EQ(st.View.SelectionActive, 1);
    EXPECT_EQ(st.SelectedProp, 2);
    EXPECT_EQ(st.Props[2].Selected, 1);

    const nlohmann::json gltf = GlbJson(out.str());
    EXPECT_EQ(gltf["asset"]["version"], "2.0");
    const auto& nodes = gltf["nodes"];
    ASSERT_EQ(nodes.size(), std::size_t(types) + 1); // the bay and the props
    EXPECT_EQ(nodes[0]["extras"]["type"], "Bay");
    EXPECT_TRUE(nodes[0].contains("mesh"));
    for (int slot = 0; slot < types; ++slot) {
        const Prop& p = st.Props[slot];
        const auto& node = nodes[slot + 1];
        const std::string type = f.ws->Catalogue.Types[p.TypeIndex].Name;
        EXPECT_EQ(node["name"], PropNodeName(*f.ws, 0, slot));
        EXPECT_NE(node["name"].get<std::string>().find(type), std::string::npos) << type;
        EXPECT_TRUE(node.contains("mesh")) << type << " draws nothing in the model";
        EXPECT_NEAR(node["translation"][0].get<double>(), p.X / 100, 1e-4) << type;
        EXPECT_NEAR(node["translation"][2].get<double>(), -p.Z / 100, 1e-4) << type;
    }
}

// The shooter's view of a box, in the model's frame: its eye over the box, turned to the target.
TEST(StageGltf, ShootingBoxesGiveTheShootersViews) {
    StageFixture f;
    const int box = f.Add("Shooting Box", 250, 400, 45);
    f.Add("Classic Target", 500, 1500);
    const std::vector<ShooterCamera> cameras = ShooterCameras(*f.ws, 0);
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0].Box, box);
    EXPECT_EQ(cameras[0].Position, 1);
    EXPECT_NEAR(cameras[0].Eye.X, 2.5f, 0.01f);
    EXPECT_NEAR(cameras[0].Eye.Z, -4.0f, 0.01f);
    EXPECT_GT(cameras[0].Eye.Y, 1.2f);
    // The target stands 2.5 m right of the box and 11 m on.
    EXPECT_NEAR(cameras[0].Heading, std::atan2(250.0, 1100.0) * 180 / 3.14159265, 3);
}

TEST(PublishedTexts, MarkupAndScriptStayText) {
    const struct {
        const char *Text, *Html, *Script;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
         "\"\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""},
        {"a \"b\" & 'c'", "a &quot;b&quot; &amp; &#39;c&#39;",
         "\"a \\u0022b\\u0022 \\u0026 \\u0027c\\u0027\""},
        {"line\r\nnext\\", "line\nnext\\", "\"line\\u000d\\u000anext\\u005c\""},
        {"sep\u2028para\u2029 \u00e9", "sep\u2028para\u2029 \u00e9", "\"sep\\u2028para\\u2029 \u00e9\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HtmlText(c.Text), c.Html) << c.Text;
        EXPECT_EQ(ScriptString(c.Text), c.Script) << c.Text;
    }
}

} // namespace
} // namespace mervanto
