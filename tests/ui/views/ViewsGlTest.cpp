// The view windows in a real OpenGL context (run under Xvfb): selection-mode picks in both views,
// a shot from the 3D view, pixel probes of a painted and a print-mode picture, and the plan's band
// and measure and the 3D view's distance readout driven by the mouse.
#include "app/BenchMark.h"
#include "app/GroupSelection.h"
#include "app/History.h"
#include "app/PlanTools.h"
#include "model/Units.h"
#include "render/StageFixture.h"
#include "render/ViewFrames.h"
#include "reports/OffscreenPictures.h"
#include "support/FakePrompter.h"
#include "ui/views/GlCanvas.h"
#include "ui/views/PlanView.h"
#include "ui/views/RealView.h"
#include "ui/views/ViewWindows.h"

#include <QApplication>
#include <QMenu>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

#include <cmath>

namespace mervanto {
namespace {

class ViewsGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One pair of windows for the suite: contexts are slow to make.
        fixture = new testing::StageFixture();
        store = new MemorySettingsStore();
        prompter = new test::FakePrompter();
        real = new TRealView(*fixture->ws, *store, *prompter);
        plan = new TPlanView(*fixture->ws, *store, *prompter, *real);
        views = new ViewWindows(*real, *plan);
        fixture->ws->Views = views;
        real->show();
        plan->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(real));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plan));
        for (int i = 0; i < 50 && !(real->hasContext() && plan->hasContext()); ++i) QTest::qWait(20);
        realFontLists = fixture->ws->Caches.RealFontListBase;
        planFontLists = fixture->ws->Caches.PlanFontListBase;
    }
    static void TearDownTestSuite() {
        fixture->ws->Views = &noViews;
        delete plan;
        delete real;
        delete views;
        delete prompter;
        delete store;
        delete fixture;
    }

    void SetUp() override {
        ASSERT_TRUE(real->hasContext() && plan->hasContext()) << "no OpenGL context";
        Stage& st = fixture->stage();
        for (int slot = 0; slot < kPropSlots; ++slot)
            if (st.Props[slot].InUse) ClearPropSlot(fixture->ws->Match, 0, slot);
        st.PropCount = 0;
        st.View = DefaultViewPoint();
        fixture->ws->View.ShootMode = false;
        fixture->ws->Shots.Count = 0;
        popper = fixture->Add("Popper Full Size", 500, 1000);
        target = fixture->Add("Classic Target", 250, 650);
        fixture->ws->Ranges.LinesStale = true;
        real->formPaint();
    }

    ViewPoint& vp() { return fixture->stage().View; }
    Prop& prop(int slot) { return fixture->stage().Props[slot]; }
    static QPoint Centre(GlCanvas* c) {
        const double r = c->devicePixelRatioF();
        return {int(c->width() * r / 2), int(c->height() * r / 2)};
    }
    // The plan camera over (x, z) from height h, and where a plan point then shows (window pixels).
    void PlanOver(float x, float z, float h) {
        vp().PlanCentreX = x;
        vp().PlanCentreY = z;
        vp().PlanHeight = h;
        plan->formPaint();
    }
    QPoint PlanPixel(float x, float z) {
        const GlCanvas* c = plan->canvas();
        const double perUnit = c->height() / (2 * vp().PlanHeight * std::tan(Radians(kPlanFovY / 2)));
        return {int(std::lround(c->width() / 2.0 + (x - vp().PlanCentreX) * perUnit)),
                int(std::lround(c->height() / 2.0 - (z - vp().PlanCentreY) * perUnit))};
    }
    // A left drag in the plan with the modifiers held from press to release.
    void PlanDrag(QPoint from, QPoint to, Qt::KeyboardModifiers keys) {
        QTest::mousePress(plan->canvas(), Qt::LeftButton, keys, from);
        QTest::mouseMove(plan->canvas(), (from + to) / 2);
        QTest::mouseMove(plan->canvas(), to);
        QTest::mouseRelease(plan->canvas(), Qt::LeftButton, keys, to);
    }
    // Pixels of the measure's magenta in the plan as it is painted now.
    int MagentaPixels() {
        plan->formPaint();
        const QImage image = plan->canvas()->grabFramebuffer();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 140 && c.blue() > 200;
            }
        return count;
    }

    // The middle of the canvas in its window's coordinates, for input events.
    static QPoint Middle(GlCanvas* c) { return {c->width() / 2, c->height() / 2}; }
    // Looks at the popper from the fly camera, so it fills the middle of the 3D view.
    void FlyAtPopper() {
        vp().WalkMode = 0;
        vp().FlyTarget = {500, 50, -1000};
        vp().FlyDistance = 400;
        RecomputeFlyEye(vp());
        real->formPaint();
    }

    static inline testing::StageFixture* fixture = nullptr;
    static inline MemorySettingsStore* store = nullptr;
    static inline test::FakePrompter* prompter = nullptr;
    static inline TRealView* real = nullptr;
    static inline TPlanView* plan = nullptr;
    static inline ViewWindows* views = nullptr;
    static inline Views noViews;
    static inline unsigned realFontLists = 0, planFontLists = 0;
    int popper = -1, target = -1;
};

// Share of the pixels (of the image's width) that differ from the offscreen picture by more than a
// little in any channel.
double DifferingShare(const QImage& view, const Picture& offscreen) {
    int differ = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x) {
            const QColor c = view.pixelColor(x, y);
            const std::uint8_t* p =
                offscreen.Pixels.data() + (std::size_t(offscreen.Height - 1 - y) * offscreen.Width + x) * 3;
            differ += std::abs(c.blue() - p[0]) > 8 || std::abs(c.green() - p[1]) > 8 ||
                      std::abs(c.red() - p[2]) > 8;
        }
    return double(differ) / (view.width() * view.height());
}

TEST_F(ViewsGlTest, WindowsAtTheirDefaultPlacesHaveTheOffscreenPicturesDefaultSizes) {
    EXPECT_EQ(real->canvas()->size(), QSize(kRealViewDefaultWidth, kRealViewDefaultHeight));
    EXPECT_EQ(plan->canvas()->size(), QSize(kPlanViewDefaultWidth, kPlanViewDefaultHeight));
}

TEST_F(ViewsGlTest, OffscreenPicturesShowWhatThePrintModeViewsShow) {
    FlyAtPopper();
    vp().PlanCentreX = 500;
    vp().PlanCentreY = 800;
    const Vec3 eye = ShotEye(vp());
    fixture->ws->View.CurrentEye = {eye.X, eye.Y, eye.Z};
    const QImage realImage = real->printModeImage();
    const QImage planImage = plan->printModeImage();
    // One thread has one current context, GLX or EGL.
    real->canvas()->doneCurrent();
    plan->canvas()->doneCurrent();
    OffscreenPictures pictures(*fixture->ws);
    const auto sizeOf = [](GlCanvas* c) { return PictureSize{c->width(), c->height()}; };
    const Picture realPicture = pictures.Draw(0, PictureKind::RealView, sizeOf(real->canvas()), true);
    const Picture planPicture = pictures.Draw(0, PictureKind::PlanView, sizeOf(plan->canvas()), true);
    ASSERT_FALSE(realPicture.Empty()) << pictures.Error();
    ASSERT_FALSE(planPicture.Empty()) << pictures.Error();
    ASSERT_NE(realImage.pixelColor(Centre(real->canvas())), QColor(255, 255, 255)) << "the popper";
    // The same drawing with the same glyphs; a line's end may land on the next pixel.
    EXPECT_LT(DifferingShare(realImage, realPicture), 0.01);
    EXPECT_LT(DifferingShare(planImage, planPicture), 0.01);
    // The windows' own glyph lists are theirs again for the paints that follow.
    EXPECT_EQ(fixture->ws->Caches.RealFontListBase, realFontLists);
    EXPECT_EQ(fixture->ws->Caches.PlanFontListBase, planFontLists);
}

// The booklets' pictures from the views are the tool's: the same framing at the size asked for,
// print sizes included, and the views paint their own cameras again afterwards.
TEST_F(ViewsGlTest, ViewPicturesAreTheOffscreenPicturesAtTheRequestedSize) {
    fixture->Add("Wall; Two Ports", 500, 800);
    fixture->Select(target);
    const PictureRequest request{1600, 2400, PictureCamera::Overview};
    const Picture realTaken = views->Take(0, PictureKind::RealView, request);
    const Picture planTaken = views->Take(0, PictureKind::PlanView, request);
    ASSERT_FALSE(realTaken.Empty());
    ASSERT_FALSE(planTaken.Empty());
    EXPECT_EQ((std::array<int, 2>{realTaken.Width, realTaken.Height}), (std::array<int, 2>{1600, 1066}));
    EXPECT_EQ(planTaken.Height, 2400);
    EXPECT_TRUE(prop(target).Selected);
    real->canvas()->doneCurrent();
    plan->canvas()->doneCurrent();
    OffscreenPictures pictures(*fixture->ws);
    for (const auto& [kind, taken] :
         {std::pair{PictureKind::RealView, &realTaken}, std::pair{PictureKind::PlanView, &planTaken}}) {
        const Picture offscreen = pictures.Take(0, kind, request);
        ASSERT_EQ(offscreen.Width, taken->Width);
        ASSERT_EQ(offscreen.Height, taken->Height);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < offscreen.Pixels.size(); ++i)
            differ += std::abs(int(offscreen.Pixels[i]) - int(taken->Pixels[i])) > 8;
        EXPECT_LT(double(differ) / offscreen.Pixels.size(), 0.002)
            << (kind == PictureKind::PlanView ? "plan" : "3D");
    }
    EXPECT_EQ(fixture->ws->Caches.RealFontListBase, realFontLists);
    EXPECT_EQ(fixture->ws->Caches.PlanFontListBase, planFontLists);
}

TEST_F(ViewsGlTest, PlanPickFindsThePropUnderThePointerAndTheFloorIsNoProp) {
    vp().PlanCentreX = 250;
    vp().PlanCentreY = 650;
    plan->formPaint();
    EXPECT_EQ(plan->pickName(Centre(plan->canvas())), prop(target).Number);
    EXPECT_EQ(plan->pickName({2, 2}), -1);

    plan->doubleClickAt(Centre(plan->canvas()));
    EXPECT_TRUE(vp().SelectionActive);
    EXPECT_EQ(fixture->stage().SelectedProp, target);
    plan->doubleClickAt({2, 2});
    EXPECT_FALSE(vp().SelectionActive);
    EXPECT_FALSE(prop(target).Selected);
}

TEST_F(ViewsGlTest, PlanPickFindsAPropStandingOnAGridLine) {
    const int onGrid = fixture->Add("Classic Target", 700, 400);
    vp().PlanCentreX = 700;
    vp().PlanCentreY = 400;
    plan->formPaint();
    EXPECT_EQ(plan->pickName(Centre(plan->canvas())), prop(onGrid).Number);
}

TEST_F(ViewsGlTest, DoubleClickAndKeysOnTheGlWindowReachThePlanView) {
    vp().PlanCentreX = 250;
    vp().PlanCentreY = 650;
    plan->formPaint();
    QWindow* surface = plan->canvas()->surface();
    QTest::mouseDClick(surface, Qt::LeftButton, {}, Middle(plan->canvas()));
    EXPECT_TRUE(vp().SelectionActive);
    EXPECT_EQ(fixture->stage().SelectedProp, target);
    EXPECT_TRUE(prop(target).Selected);

    const ViewPoint before = vp();
    plan->fit();
    const ViewPoint fitted = vp();
    vp() = before;
    ASSERT_NE(fitted.PlanCentreY, before.PlanCentreY);
    QTest::keyClick(surface, Qt::Key_F); // the view's own key, through the canvas widget
    EXPECT_EQ(vp().PlanCentreX, fitted.PlanCentreX);
    EXPECT_EQ(vp().PlanCentreY, fitted.PlanCentreY);
    EXPECT_EQ(vp().PlanHeight, fitted.PlanHeight);
}

TEST_F(ViewsGlTest, RealViewPickSelectsThePopperAndTheSkyDeselects) {
    FlyAtPopper();
    EXPECT_EQ(real->pickName(Centre(real->canvas())), prop(popper).Number);
    real->doubleClickAt(Centre(real->canvas()));
    EXPECT_TRUE(prop(popper).Selected);
    EXPECT_EQ(fixture->stage().SelectedProp, popper);

    vp().FlyElevation = 80; // looking nearly level: the top row is sky
    RecomputeFlyEye(vp());
    real->formPaint();
    real->doubleClickAt({Centre(real->canvas()).x(), 1});
    EXPECT_FALSE(vp().SelectionActive);
}

TEST_F(ViewsGlTest, SelectedPopperPaintsRedAndPrintModeIsWhiteAndWordAligned) {
    FlyAtPopper();
    fixture->Select(popper);
    real->formPaint();
    const QImage shown = real->canvas()->grabFramebuffer();
    const QPoint c = Centre(real->canvas());
    EXPECT_EQ(shown.pixelColor(c), QColor(255, 0, 0));

    real->resize(real->width() + (4 - real->canvas()->width() % 4) % 4 + 1, real->height());
    QTest::qWait(50);
    ASSERT_NE(real->canvas()->width() % 4, 0);
    const QImage printed = real->printModeImage();
    EXPECT_EQ(printed.width() % 4, 0);
    EXPECT_EQ(printed.width(), real->canvas()->width() / 4 * 4);
    EXPECT_EQ(printed.pixelColor(1, 1), QColor(255, 255, 255));
    EXPECT_FALSE(fixture->ws->Caches.RealPrintMode);
}

TEST_F(ViewsGlTest, ShotThroughTheMiddleOfTheWalkViewEndsOnTheBackWall) {
    vp().WalkX = 500;
    vp().WalkZ = 1000;
    vp().EyeHeight = 150;
    fixture->ws->View.CurrentEye = {500, 150, 1000};
    fixture->ws->View.ShootMode = true;
    real->formPaint();
    real->doubleClickAt(Centre(real->canvas()));
    ASSERT_EQ(fixture->ws->Shots.Count, 1);
    const ShotSegment& shot = fixture->ws->Shots.Segments[0];
    EXPECT_EQ(shot.Start, (Vec3{500, 150, 1000}));
    EXPECT_NEAR(shot.End.Z, -2000, 1);
    EXPECT_NEAR(shot.End.X, 500, 5);
}

TEST_F(ViewsGlTest, PlanRulerNumbersShowThroughTheRangeOutlineCulling) {
    auto greenPixels = [] {
        const QImage image = plan->canvas()->grabFramebuffer();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == QColor(0, 255, 0);
        return count;
    };
    vp().RulerOn = 0;
    plan->formPaint();
    EXPECT_EQ(greenPixels(), 0);
    vp().RulerOn = 1;
    plan->formPaint();
    EXPECT_GT(greenPixels(), 20);
}

TEST_F(ViewsGlTest, QuickClickFreezesTheCursorAndJumpWalksOntoIt) {
    Workspace& ws = *fixture->ws;
    real->syncToolbar();
    // The screen's input, as it comes to the canvas's GL window.
    QWindow* surface = real->canvas()->surface();
    const QPoint below = Middle(real->canvas()) + QPoint(0, 40);
    // A long press lets the cursor track, whatever the clicks before left behind.
    QTest::mousePress(surface, Qt::LeftButton, {}, below);
    QTest::qWait(200);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, below);
    ASSERT_TRUE(ws.View.CursorTracking);
    QTest::mouseMove(surface, below + QPoint(3, 0));
    const float x = ws.Match.CursorX, z = ws.Match.CursorZ;
    EXPECT_GT(z, 0); // on the floor ahead of the walker, inside the bay
    EXPECT_LT(z, 2000);
    QTest::mouseClick(surface, Qt::LeftButton, {}, below + QPoint(3, 0));
    EXPECT_FALSE(ws.View.CursorTracking);
    QTest::mouseMove(surface, below + QPoint(40, -40));
    EXPECT_EQ(ws.Match.CursorX, x); // frozen

    QAction* jump = real->action(QStringLiteral("MouseWalkJump"));
    ASSERT_TRUE(jump->isEnabled());
    jump->trigger();
    EXPECT_TRUE(ws.View.CursorTracking);
    EXPECT_EQ(vp().WalkX, x);
    EXPECT_EQ(vp().WalkZ, -z);
}

TEST_F(ViewsGlTest, SnapButtonsKeepInStepAndAPlanDragLandsOnTheGridUnlessCtrlIsHeld) {
    Workspace& ws = *fixture->ws;
    QAction* planSnap = plan->action(QStringLiteral("SnapButton"));
    QAction* realSnap = real->action(QStringLiteral("SnapButton"));
    ASSERT_TRUE(planSnap && realSnap);
    EXPECT_EQ(planSnap->toolTip(), "Snap to the grid");
    planSnap->trigger();
    EXPECT_TRUE(ws.Settings.Snap);
    EXPECT_TRUE(realSnap->isChecked());
    EXPECT_TRUE(store->ReadBoolSetting("Snap"));

    vp().PlanCentreX = 250;
    vp().PlanCentreY = 650;
    plan->formPaint();
    const QPoint centre = Centre(plan->canvas());
    plan->doubleClickAt(centre);
    ASSERT_EQ(fixture->stage().SelectedProp, target);
    GlCanvas* canvas = plan->canvas();
    const auto dragTo = [canvas](QPoint at, Qt::KeyboardModifiers modifiers) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QApplication::sendEvent(canvas, &move);
    };
    QTest::mousePress(canvas, Qt::LeftButton, {}, centre);
    dragTo(centre + QPoint(37, 29), {});
    EXPECT_NE(ws.Match.CursorX, 250);
    EXPECT_EQ(std::fmod(prop(target).X, 100.0f), 0) << prop(target).X;
    EXPECT_EQ(std::fmod(prop(target).Z, 100.0f), 0) << prop(target).Z;
    EXPECT_EQ(ws.Panel.XText, FormatLength(prop(target).X, false));
    dragTo(centre + QPoint(41, 31), Qt::ControlModifier);
    EXPECT_EQ(prop(target).X, ws.Match.CursorX);
    EXPECT_EQ(prop(target).Z, ws.Match.CursorZ);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, centre + QPoint(41, 31));
    ws.View.CursorTracking = true; // the quick press froze it

    realSnap->trigger();
    EXPECT_FALSE(ws.Settings.Snap);
    EXPECT_FALSE(planSnap->isChecked());
}

TEST_F(ViewsGlTest, ARealViewPaintRepaintsThePlanWhenWhatItShowsChangedButNotTheOtherWayRound) {
    Workspace& ws = *fixture->ws;
    real->formPaint(); // whatever the fixture left for the plan to catch up on
    const auto plans = plan->paintCount(), reals = real->paintCount();
    real->formPaint();
    EXPECT_EQ(real->paintCount(), reals + 1);
    EXPECT_EQ(plan->paintCount(), plans) << "nothing the plan shows changed";
    // The cursor, the walker, a prop, the plan's own camera: each is on the plan.
    const std::function<void()> changes[] = {
        [&] { ws.Match.CursorX += 10; },
        [&] {
            vp().WalkX += 5;
            vp().FlyEye.X += 5;
        },
        [&] { prop(target).R += 15; },
        [&] { vp().PlanHeight *= 1.5f; },
    };
    auto expected = plans;
    for (const auto& change : changes) {
        change();
        real->formPaint();
        EXPECT_EQ(plan->paintCount(), ++expected);
    }
    // A 3D-only switch leaves the plan as it is.
    vp().WireFrame = !vp().WireFrame;
    real->formPaint();
    EXPECT_EQ(plan->paintCount(), expected);
    vp().WireFrame = !vp().WireFrame;

    const auto realsNow = real->paintCount();
    plan->formPaint();
    EXPECT_EQ(plan->paintCount(), expected + 1);
    EXPECT_EQ(real->paintCount(), realsNow);
}

TEST_F(ViewsGlTest, AShiftDragFromEmptyFloorSelectsWhatItEnclosesAndMovesNothing) {
    Workspace& ws = *fixture->ws;
    Deselect(ws);
    StartHistory(ws);
    PlanOver(375, 825, 1000);
    const Prop targetBefore = prop(target), popperBefore = prop(popper);
    // Corner to corner around both props, from the back right to the front left.
    PlanDrag(PlanPixel(600, 1100), PlanPixel(150, 550), Qt::ShiftModifier);
    EXPECT_EQ(SelectionCount(ws), 2);
    EXPECT_TRUE(prop(target).Selected && prop(popper).Selected);
    EXPECT_EQ(vp().PlanCentreX, 375) << "the band does not pan";
    EXPECT_EQ(vp().PlanCentreY, 825);
    EXPECT_EQ(prop(target).X, targetBefore.X);
    EXPECT_EQ(prop(popper).Z, popperBefore.Z);
    EXPECT_FALSE(CanUndo(ws.History)) << "selecting alone is no step";

    // Pressed on a prop, Shift keeps the ordinary drag: the selection follows the cursor.
    Deselect(ws);
    PlanDrag(PlanPixel(250, 650), PlanPixel(300, 700), Qt::ShiftModifier);
    EXPECT_EQ(SelectionCount(ws), 0);
    EXPECT_NE(vp().PlanCentreX, 375) << "it panned";
}

TEST_F(ViewsGlTest, MeasureFromTheTargetReadsItsDistanceAndChangesNothing) {
    Workspace& ws = *fixture->ws;
    Deselect(ws);
    PlanOver(375, 825, 1000);
    QAction* measure = plan->action(QStringLiteral("MeasureButton"));
    ASSERT_TRUE(measure && measure->isCheckable());
    measure->setChecked(true);
    const Prop before = prop(target);
    // A press near the target measures from its reference point: 4.00 m to the point behind it.
    PlanDrag(PlanPixel(255, 655), PlanPixel(250, 1050), {});
    const QString text = plan->statusText();
    const QString label = QStringLiteral("Classic Target T%1: ").arg(prop(target).On);
    ASSERT_TRUE(text.startsWith(label) && text.endsWith(QStringLiteral(" m"))) << text.toStdString();
    // The pointer lands on whole pixels, each a few cm of plan.
    EXPECT_NEAR(text.mid(label.size()).chopped(2).toDouble(), 4.0, 0.04) << text.toStdString();
    EXPECT_EQ(vp().PlanCentreX, 375);
    EXPECT_EQ(vp().PlanCentreY, 825);
    EXPECT_EQ(prop(target).X, before.X);
    EXPECT_EQ(prop(target).Z, before.Z);
    EXPECT_FALSE(vp().SelectionActive);
    EXPECT_GT(MagentaPixels(), 20) << "the line stays after the release";

    measure->setChecked(false);
    EXPECT_EQ(plan->statusText(), QString());
    EXPECT_EQ(MagentaPixels(), 0);
}

TEST_F(ViewsGlTest, TheRealViewsStatusLineGivesTheDistanceToThePropUnderTheRestingPointer) {
    FlyAtPopper();
    QTest::mouseMove(real->canvas(), Centre(real->canvas()) + QPoint(1, 1));
    QTest::mouseMove(real->canvas(), Centre(real->canvas()));
    EXPECT_EQ(real->statusText(), QString()) << "not before the pointer rests";
    QTest::qWait(300);
    const QString expected = QString::fromStdString(EyeDistanceText(*fixture->ws, prop(popper).Number));
    EXPECT_TRUE(expected.startsWith(QStringLiteral("Popper Full Size P")));
    EXPECT_EQ(real->statusText(), expected);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(real->canvas()->surface(), &leave);
    EXPECT_EQ(real->statusText(), QString()) << "the pointer left the picture";

    vp().FlyElevation = 80; // looking nearly level: the top row is sky
    RecomputeFlyEye(vp());
    real->formPaint();
    QTest::mouseMove(real->canvas(), {Centre(real->canvas()).x(), 1});
    QTest::qWait(300);
    EXPECT_EQ(real->statusText(), QString());
}

// While a prop is selected a left drag moves it, and the view says so: the move pointer and the
// status line. Dragged toward the horizon it stops 10 m beyond the bay (10 x 20 m), not 29 m.
TEST_F(ViewsGlTest, ALeftDragMovesTheSelectedPropVisiblyAndNoFurtherThanTenMetresBeyondTheBay) {
    Workspace& ws = *fixture->ws;
    QWindow* surface = real->canvas()->surface();
    EXPECT_NE(surface->cursor().shape(), Qt::SizeAllCursor);
    FlyAtPopper();
    real->doubleClickAt(Centre(real->canvas()));
    ASSERT_EQ(fixture->stage().SelectedProp, popper);
    real->formPaint();
    EXPECT_EQ(surface->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(real->statusText().startsWith("Dragging moves Popper Full Size P"))
        << real->statusText().toStdString();
    EXPECT_TRUE(real->statusText().endsWith("; Esc to let go"));

    vp().WalkMode = 1; // standing at the front, looking level downrange
    real->formPaint();
    GlCanvas* canvas = real->canvas();
    const QPoint middle = Middle(canvas);
    const auto dragTo = [canvas](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(canvas, &move);
    };
    QTest::mousePress(canvas, Qt::LeftButton, Qt::ControlModifier, middle + QPoint(0, 60));
    for (int dy : {40, 20, 5, 1}) dragTo(middle + QPoint(0, dy));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ControlModifier, middle + QPoint(0, 1));
    EXPECT_GT(ws.Match.CursorZ, 3000) << "the pointer reached far past the bay";
    EXPECT_FLOAT_EQ(prop(popper).Z, 3000);
    EXPECT_EQ(vp().WalkX, DefaultViewPoint().WalkX) << "the walker stayed";
    ws.View.CursorTracking = true;

    Deselect(ws);
    real->formPaint();
    EXPECT_NE(surface->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(real->statusText(), QString());
}

// A right click on a prop in either view offers the prop commands on it; none off the props.
TEST_F(ViewsGlTest, ARightClickOnAPropOffersItsCommandsInBothViews) {
    Workspace& ws = *fixture->ws;
    FlyAtPopper();
    const auto entry = [](QMenu& menu, const char* name) {
        QAction* a = menu.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    };
    std::unique_ptr<QMenu> menu = real->propMenuAt(Centre(real->canvas()));
    ASSERT_TRUE(menu);
    EXPECT_EQ(fixture->stage().SelectedProp, popper);
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Delete", "Copy", "Rotate 90\u00b0", "Make it Const", "Properties..."}));
    entry(*menu, "PropMenuRotate")->trigger();
    EXPECT_FLOAT_EQ(prop(popper).R, 90);
    entry(*menu, "PropMenuCopy")->trigger();
    EXPECT_EQ(ws.Match.ClipboardFull, 1);
    entry(*menu, "PropMenuDelete")->trigger();
    EXPECT_EQ(prop(popper).InUse, 0);
    vp().FlyElevation = 80; // the top row is sky
    RecomputeFlyEye(vp());
    real->formPaint();
    EXPECT_FALSE(real->propMenuAt({Centre(real->canvas()).x(), 1}));

    PlanOver(250, 650, 1000);
    menu = plan->propMenuAt(Centre(plan->canvas()));
    ASSERT_TRUE(menu);
    EXPECT_EQ(fixture->stage().SelectedProp, target);
    entry(*menu, "PropMenuRotate")->trigger();
    EXPECT_FLOAT_EQ(prop(target).R, 90);
    Deselect(ws);
}

TEST_F(ViewsGlTest, BenchMarkPaintsTheViewAloneAndReportsARate) {
    const auto before = real->paintCount(), plans = plan->paintCount();
    fixture->ws->Match.CursorX += 10; // even with a change the plan waits for the next real paint
    const std::string text = real->runBenchMark();
    EXPECT_GE(real->paintCount(), before + kBenchMarkPaints);
    EXPECT_EQ(plan->paintCount(), plans);
    real->formPaint();
    EXPECT_EQ(plan->paintCount(), plans + 1);
    ASSERT_EQ(text.rfind("Realview Redraws per Second = ", 0), 0u) << text;
    EXPECT_GT(std::stod(text.substr(30)), 0) << text;
    EXPECT_FALSE(real->openGlInfo(2).empty());
}

// The program's quit closes every window; a view that refused would keep the program running
// after its main window has gone.
TEST(ViewWindowsQuitTest, QuitClosesTheViewsOfTheMainWindow) {
    testing::StageFixture stage;
    MemorySettingsStore settings;
    test::FakePrompter prompts;
    QWidget main;
    auto* realView = new TRealView(*stage.ws, settings, prompts, &main);
    auto* planView = new TPlanView(*stage.ws, settings, prompts, *realView, &main);
    main.show();
    realView->show();
    planView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(realView));
    bool stuck = false;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QTimer::singleShot(3000, qApp, [&stuck] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    QCoreApplication::exec();
    EXPECT_FALSE(stuck);
    EXPECT_FALSE(realView->isVisible());
    EXPECT_FALSE(planView->isVisible());
}

// At start-up the program holds the canvases' GL windows while the GL driver loads on a thread:
// a held view is shown without a context, and makes one once its GL window is put in.
TEST(HeldSurfacesTest, AHeldViewMakesItsContextOnlyOnceItsGlWindowIsShown) {
    testing::StageFixture stage;
    MemorySettingsStore settings;
    test::FakePrompter prompts;
    GlCanvas::holdSurfaces();
    TRealView view(*stage.ws, settings, prompts);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(50);
    EXPECT_FALSE(view.canvas()->surface()->isVisible());
    EXPECT_FALSE(view.hasContext());
    GlCanvas::showHeldSurfaces();
    for (int i = 0; i < 50 && !view.hasContext(); ++i) QTest::qWait(20);
    EXPECT_TRUE(view.canvas()->surface()->isVisible());
    EXPECT_TRUE(view.hasContext());
    EXPECT_EQ(view.canvas()->surface()->size(), view.canvas()->size());
}

// At start-up each view's context is made and warmed on a thread: a view that starts before its
// kind's context has come holds its first paint for it, and makes its own when none comes; a view
// of the other kind does not wait.
TEST(PreparedContextsTest, AViewPaintsFirstWithTheContextOfItsKindOrItsOwnWhenNoneComes) {
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "a context given" : "none given");
        QOpenGLContext root;
        root.setFormat(ViewSurfaceFormat());
        ASSERT_TRUE(root.create());
        GlCanvas::shareWith(&root);
        GlCanvas::awaitContext(true);
        {
            testing::StageFixture stage;
            MemorySettingsStore settings;
            test::FakePrompter prompts;
            TRealView real(*stage.ws, settings, prompts);
            TPlanView plan(*stage.ws, settings, prompts, real);
            int swaps = 0;
            QObject::connect(real.canvas(), &GlCanvas::frameSwapped, [&swaps] { ++swaps; });
            real.show();
            plan.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&real));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&plan));
            for (int i = 0; i < 50 && !plan.hasContext(); ++i) QTest::qWait(20);
            EXPECT_TRUE(plan.hasContext());
            EXPECT_FALSE(real.hasContext());
            EXPECT_EQ(swaps, 0);

            QOffscreenSurface surface;
            surface.setFormat(ViewSurfaceFormat());
            surface.create();
            std::unique_ptr<QOpenGLContext> made;
            if (given) made = GlCanvas::prepareContext(true, surface, 0, QThread::currentThread());
            ASSERT_EQ(made != nullptr, given);
            const QOpenGLContext* expected = made.get();
            GlCanvas::offerContext(true, std::move(made));
            for (int i = 0; i < 50 && swaps == 0; ++i) QTest::qWait(20);
            EXPECT_TRUE(real.hasContext());
            EXPECT_GT(swaps, 0);
            if (given) {
                EXPECT_EQ(real.canvas()->context(), expected);
            }
            EXPECT_NE(real.canvas()->context(), plan.canvas()->context());
        }
        GlCanvas::shareWith(nullptr);
    }
}

} // namespace
} // namespace mervanto

int main(int argc, char** argv) {
    QSurfaceFormat::setDefaultFormat(mervanto::ViewSurfaceFormat());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
