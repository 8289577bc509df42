// Opens the 3D and plan views on a stage built in code (a few paper and steel targets on the first
// bay of the sample range library), to look at and drive the views without the main window.
#include "app/Settings.h"
#include "app/Workspace.h"
#include "persist/RangeLibrary.h"
#include "render/SceneRenderer.h"
#include "views/GlCanvas.h"
#include "views/PlanViewSrc.h"
#include "views/RealViewSrc.h"
#include "views/ViewWindows.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

using namespace mervanto;

// Answers the core's questions on the console: each text goes to stderr, and okCancel and yesNo
// return true at once, so a command that asks for confirmation goes ahead without waiting.
class StderrPrompter final : public Prompter {
public:
    void warning(const std::string& text) override { std::fprintf(stderr, "warning: %s\n", text.c_str()); }
    void information(const std::string& text) override {
        std::fprintf(stderr, "information: %s\n", text.c_str());
    }
    void error(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    bool okCancel(const std::string& text) override {
        information(text);
        return true;
    }
    bool yesNo(const std::string& text) override {
        information(text);
        return true;
    }
};

// Places the first catalogue type in use whose name matches exactly, at x and z on the current
// stage. A full stage ends it silently; the message below is only for a name that is not found.
void AddProp(Workspace& ws, const char* typeName, float x, float z, float r) {
    const PropCatalogue& c = ws.catalogue;
    for (int i = 0; i < c.Count; ++i) {
        if (!c.Types[i].InUse || c.Types[i].Name != typeName) continue;
        const auto slot = FindFreePropSlot(ws.match, ws.match.CurrentStage);
        if (!slot) return;
        InitPropFromType(ws.match, ws.match.CurrentStage, *slot, c.Types[i], i, x, z);
        Prop& p = ws.match.Current().Props[*slot];
        // Turn and selection are set after InitPropFromType, so that its start values cannot
        // replace them.
        p.R = r;
        p.Selected = 0;
        return;
    }
    std::fprintf(stderr, "no prop type \"%s\"\n", typeName);
}

// The order matters: the ranges must be loaded before the view depth is worked out from them and
// before Main[0] is read, and CurrentStage must be set before Current() and AddProp use it.
void BuildDemoStage(Workspace& ws) {
    LoadRangeLibrary(ws.ranges, std::filesystem::path(MERVANTO_DATA_DIR "/"));
    ws.view.ViewDepth = ViewDepthFor(ws.ranges);
    BindDrawRoutines(ws.catalogue);
    Match& m = ws.match;
    m.CurrentStage = 0;
    Stage& st = m.Current();
    st.InUse = 1;
    st.StageName = "Views demo";
    st.RangeIndex = 0;
    st.RangeName = ws.ranges.Main[0].Name;
    m.StageReady = 1;
    // The stage has just been given a range, so lines kept for an earlier one must not be used.
    ws.ranges.LinesStale = true;
    AddProp(ws, "Classic Target", 300, 800, 0);
    AddProp(ws, "Classic No Shoot", 420, 820, 20);
    AddProp(ws, "Metric Target", 650, 1100, -15);
    AddProp(ws, "Popper Full Size", 250, 1400, 0);
    AddProp(ws, "IPSC Plate", 500, 1500, 0);
    AddProp(ws, "IPSC Plate; Square", 750, 1450, 0);
    st.View.SelectionActive = 0;
    m.CursorX = 500;
    m.CursorZ = 500;
}

} // namespace

int main(int argc, char** argv) {
    // The default format has to be set before the application and its first OpenGL widget exist,
    // because a widget takes its format over when it is created.
    QSurfaceFormat::setDefaultFormat(ViewSurfaceFormat());
    QApplication app(argc, argv);
    auto ws = Workspace::Create();
    // Side by side on a small screen, so one screenshot shows both views; "places" keeps the
    // windows' own default places and sizes instead.
    MemorySettingsStore store;
    // Only the first argument is looked at, so "places" has no effect further along.
    const bool ownPlaces = argc > 1 && !std::strcmp(argv[1], "places");
    if (!ownPlaces)
        store.values = {{"PlanViewTop", 10},     {"PlanViewLeft", 10},  {"PlanViewHeight", 600},
                        {"PlanViewWidth", 228},  {"RealViewTop", 10},   {"RealViewLeft", 250},
                        {"RealViewHeight", 600}, {"RealViewWidth", 800}};
    StderrPrompter prompter;
    auto* real = new TRealView(*ws, store, prompter);
    auto* plan = new TPlanView(*ws, store, prompter, *real);
    ViewWindows views(*real, *plan);
    ws->views = &views;
    // Comes after the views are made and hooked up, so a core call during the build finds a valid
    // Views object, and the stage's values are written after the view constructors have run.
    BuildDemoStage(*ws);

    // Optional start states for screenshots: fly, lit, wire, ruler, select (the first target), shoot,
    // nostage; a last "bench" prints the benchmark text.
    ViewPoint& vp = ws->match.Current().View;
    // Words can be combined, as in "fly wire", and unknown ones are skipped. They write straight
    // to the stage, past the toolbar handlers, so the buttons have to be synced after the loop.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "fly")) vp.WalkMode = 0;
        if (!std::strcmp(a, "lit")) vp.Lighting = 1;
        if (!std::strcmp(a, "wire")) vp.WireFrame = 1;
        if (!std::strcmp(a, "ruler")) vp.RulerOn = 1;
        if (!std::strcmp(a, "select")) {
            ws->match.Current().Props[0].Selected = 1;
            ws->match.Current().SelectedProp = 0;
            vp.SelectionActive = 1;
        }
        if (!std::strcmp(a, "shoot")) ws->view.ShootMode = true;
        if (!std::strcmp(a, "nostage")) ws->match.StageReady = 0;
    }
    real->SyncToolbar();
    plan->SyncRulerButtons();
    real->ApplyLighting();
    real->show();
    plan->show();
    // "bench" counts only as the last argument. The second's delay lets the event loop show the
    // windows first, and with real as the context object the call is dropped if that window is
    // gone.
    if (argc > 1 && !std::strcmp(argv[argc - 1], "bench"))
        QTimer::singleShot(1000, real, [real] {
            std::printf("%s\n", real->RunBenchMark().c_str());
            std::fflush(stdout);
        });
    const int rc = app.exec();
    // The views object refers to both windows, so the workspace is pointed at a plain Views before
    // they are deleted; a hook called during their destruction then does not reach them.
    Views none;
    ws->views = &none;
    // The windows have no parent and must be deleted by hand, the plan first because it was built
    // with a reference to the 3D view.
    delete plan;
    delete real;
    return rc;
}
