// Pixel and selection probes in a real offscreen GL context: the colours the recording tests
// predict reach the screen, picking reports prop numbers, glyph lists draw the labels.
#include "OffscreenGl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mervanto {
namespace {

using namespace testing;

constexpr int kSize = 200;

struct PixelProbe : ::testing::Test {
    // Keep this member first: members are built in declaration order, so the context exists before
    // the stage and the backend and outlives them both.
    OffscreenGl gl{kSize, kSize};
    StageFixture f;
    OpenGlBackend backend;
    int target = -1;
    // Eye and centre share x and y, so the line of sight runs straight downrange and the middle
    // pixel shows the scene at x 500, height 151.
    const std::array<double, 3> eye{500, 151, -400}, centre{500, 151, -1000};

    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so target is never used as -1.
        if (!gl.ready()) GTEST_SKIP() << "no GL context (run under xvfb-run)";
        // Add returns an index into Props, which differs from the prop's Number that picking
        // reports.
        target = f.Add("Classic Target", 500, 1000);
        // The workspace holds its own copy of the eye position, so it has to agree with the eye
        // that Paint hands to the GL camera.
        f.ws->View.CurrentEye = {500, 151, -400};
    }
    // Lighting is passed both to the stage and to the frame's GL state. Each call starts a new
    // frame, so a test can change the stage and paint again.
    void Paint(bool lighting = false) {
        f.stage().View.Lighting = lighting;
        gl.BeginFrame(*f.ws, eye, centre, lighting);
        f.DrawScene(backend);
    }
    std::array<int, 3> Centre() { return gl.Pixel(kSize / 2, kSize / 2); }
};

TEST_F(PixelProbe, TargetFaceColourAtItsCentre) {
    Paint();
    EXPECT_EQ(Centre(), (std::array<int, 3>{214, 163, 69}));
    f.Select(target);
    Paint();
    EXPECT_EQ(Centre(), (std::array<int, 3>{255, 0, 0}));
    // The target is still selected here, so this frame also shows that print mode overrides the
    // red. The expected colour is about three tenths of the face colour: 214 becomes 64.
    f.ws->Caches.RealPrintMode = true;
    Paint();
    EXPECT_EQ(Centre(), (std::array<int, 3>{64, 48, 20}));
    // The white print background around the target.
    EXPECT_EQ(gl.Pixel(2, kSize - 3), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(PixelProbe, NoShootBarsStayBlackWhenSelected) {
    // Both props stand on the same spot, so the first is taken out of use to leave the no-shoot
    // alone at the centre.
    f.stage().Props[target].InUse = 0;
    const int noShoot = f.Add("Classic No Shoot", 500, 1000);
    f.Select(noShoot);
    Paint();
    EXPECT_EQ(Centre(), (std::array<int, 3>{0, 0, 0}));
    // Off the bars, on the face, towards the right edge.
    const auto face = gl.Project(500 + 15, 151 + 3, -1000);
    EXPECT_EQ(gl.Pixel(int(face[0]), int(face[1])), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(PixelProbe, LitFaceIsShadedButVisible) {
    Paint(true);
    const auto lit = Centre();
    // The exact shade depends on the light, so only the face's character is checked: red stays
    // above blue, as in the unlit 214 against 69, and the face is not near black.
    EXPECT_GT(lit[0], lit[2]);
    EXPECT_GT(lit[0], 20);
    glDisable(GL_LIGHTING);
}

TEST_F(PixelProbe, PickingReportsThePropNumberAndNothingOverBareFloor) {
    const PickRequest pick{{0, 0, kSize, kSize}, kSize / 2.0, kSize / 2.0, 2, 2, 45, 1.0, 10, 10000};
    // This runs while GL is in selection mode. The name stack needs one entry before names can be
    // loaded, because glLoadName on an empty stack is an error, hence the 0 pushed first.
    auto scene = [&] {
        OffscreenGl::LoadCamera(eye, centre);
        backend.InitNames();
        backend.PushName(0);
        f.DrawScene(backend);
    };
    EXPECT_EQ(PickInSelectionMode(pick, scene), f.stage().Props[target].Number);
    PickRequest sky = pick;
    sky.Y = kSize - 2;
    EXPECT_EQ(PickInSelectionMode(sky, scene), -1);
}

TEST_F(PixelProbe, PickingTheOriginMarkerReportsTheRange) {
    const std::array<double, 3> from{60, 40, 200}, to{10, 10, -10};
    const PickRequest pick{{0, 0, kSize, kSize}, kSize / 2.0, kSize / 2.0, 2, 2, 45, 1.0, 10, 10000};
    auto scene = [&] {
        OffscreenGl::LoadCamera(from, to);
        backend.InitNames();
        backend.PushName(0);
        f.DrawScene(backend);
    };
    // A miss also gives -1, so this result means something only together with the painted check
    // below.
    EXPECT_EQ(PickInSelectionMode(pick, scene), -1);
    // The same spot painted is the marker's red, so the pick above did hit the range.
    gl.BeginFrame(*f.ws, from, to, false);
    f.DrawScene(backend);
    EXPECT_EQ(Centre(), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(PixelProbe, GlyphListsDrawTheLabel) {
    GlyphSet glyphs{};
    for (char c : {'T', '1'}) {
        // Each glyph is a block half as wide as its advance, which leaves a gap of equal width
        // after it. At scale 20 that is 10 drawn and 10 empty.
        glyphs[c].Contours = {{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}};
        glyphs[c].Advance = 1;
    }
    f.ws->Caches.RealFontListBase = BuildGlyphLists(glyphs);
    // Zero is what glGenLists returns on failure, and drawing from it would make the pixel checks
    // meaningless.
    ASSERT_NE(f.ws->Caches.RealFontListBase, 0u);
    f.stage().View.WalkMode = 1;
    f.stage().View.WalkHeading = 0;
    Paint();
    // "T1" from (500, 196) at scale 20: the glyphs cover x 500..510 and 520..530, y 196..216.
    const auto inLabel = gl.Project(525, 206, -1000);
    // This point lies in the second glyph, so it is painted only if the first one's advance was
    // applied.
    EXPECT_EQ(gl.Pixel(int(inLabel[0]), int(inLabel[1])), (std::array<int, 3>{214, 163, 69}));
    const auto gap = gl.Project(515, 206, -1000);
    EXPECT_EQ(gl.Pixel(int(gap[0]), int(gap[1])), (std::array<int, 3>{0, 0, 0}));
    glDeleteLists(f.ws->Caches.RealFontListBase, kGlyphCount);
}

// The fixed-function state a view keeps between its paints.
std::vector<double> ViewState() {
    std::vector<double> state;
    for (const GLenum cap :
         {GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL, GL_CULL_FACE, GL_LINE_STIPPLE})
        state.push_back(glIsEnabled(cap));
    const auto get = [&state](GLenum name, int count) {
        // Sixteen values hold the largest answer, a matrix. Everything is read as double so that
        // flags, enums and floats fit one vector and compare in one step.
        std::array<GLdouble, 16> values{};
        glGetDoublev(name, values.data());
        state.insert(state.end(), values.begin(), values.begin() + count);
    };
    get(GL_CURRENT_COLOR, 4);
    get(GL_CURRENT_NORMAL, 3);
    get(GL_COLOR_CLEAR_VALUE, 4);
    get(GL_VIEWPORT, 4);
    get(GL_LIST_BASE, 1);
    get(GL_MATRIX_MODE, 1);
    get(GL_MODELVIEW_MATRIX, 16);
    get(GL_PROJECTION_MATRIX, 16);
    get(GL_SHADE_MODEL, 1);
    get(GL_LIGHT_MODEL_AMBIENT, 4);
    get(GL_POLYGON_MODE, 2);
    get(GL_LINE_WIDTH, 1);
    return state;
}

TEST_F(PixelProbe, WarmingAContextLeavesEveryStateAViewKeepsAsItWas) {
    const unsigned lists = BuildViewGlyphLists();
    for (const bool lit : {false, true}) {
        InitViewState(!lit);
        SetLighting(lit);
        LoadProjection(kSize, kSize, 30, 1, 500);
        // The translation, culling, colour and list base set here all differ from GL's initial
        // values, so warming that merely reset them to defaults would be noticed.
        glTranslatef(1, 2, 3);
        glEnable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, lit ? GL_LINE : GL_FILL);
        glColor3ub(10, 20, 30);
        glListBase(5);
        const std::vector<double> before = ViewState();
        // The state is recorded once, before both warmings, so a change left behind by the first
        // also fails the second comparison.
        for (const bool depthTest : {true, false}) {
            WarmViewContext(depthTest, lists);
            EXPECT_EQ(ViewState(), before) << "lit " << lit << ", warmed for depth test " << depthTest;
        }
        // A rejected GL call changes no state and would pass the comparison, so errors are checked
        // separately.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // The last round leaves polygons drawn as lines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (lists) glDeleteLists(lists, kGlyphCount);
}

TEST(HitRecords, NearestNameWinsAndOverflowIsNoHit) {
    // Records: name count, min depth, max depth, names.
    const std::uint32_t buffer[] = {1, 900, 1000, 0xFFFFFFFFu, 1, 300, 400, 7, 2, 200, 250, 0, 12};
    // The records take 4, 4 and 5 words with minimum depths 900, 300 and 200. The third is
    // nearest, and of its two names, 0 and 12, the last one pushed is the answer.
    EXPECT_EQ(NearestHitName(buffer, 13, 3), 12);
    EXPECT_EQ(NearestHitName(buffer, 13, 1), -1); // the range's name
    EXPECT_EQ(NearestHitName(buffer, 13, 2), 7);
    // A negative count is what glRenderMode returns when the selection buffer overflowed.
    EXPECT_EQ(NearestHitName(buffer, 13, -1), -1);
    EXPECT_EQ(NearestHitName(buffer, 13, 0), -1);
    // The second record would need words 4 to 7 but only six words are given. It is dropped, and
    // the -1 is the first record's own name, not 7.
    EXPECT_EQ(NearestHitName(buffer, 6, 2), -1); // a record cut short is ignored
}

} // namespace
} // namespace mervanto
