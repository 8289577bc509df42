// Reads any bytes as a match file, or as a stage file when that loads no stage, and runs every
// report over what was read: both booklets with a stub picture source, the stock take, the stage
// checks, and each stage's plan as PDF and SVG. The RTF's groups must close as they open, whatever
// the texts held.
#include "FuzzSupport.h"

#include "app/StageChecks.h"
#include "model/Units.h"
#include "persist/MatchFile.h"
#include "reports/Booklets.h"
#include "reports/PictureSource.h"
#include "reports/PlanExport.h"
#include "reports/StockCount.h"

#include <cstddef>
#include <cstdint>

using namespace mervanto;

namespace {

// A 2 x 2 picture for every request: the writers' picture code runs, no GL is needed.
class StubPictures : public PictureSource {
public:
    using PictureSource::Take;
    Picture Take(int, PictureKind, const PictureRequest&) override {
        Picture p;
        p.Width = 2;
        p.Height = 2;
        p.Pixels.assign(12, 0x80);
        return p;
    }
};

void ClearMatch(Match& m) {
    for (Stage& st : m.Stages) {
        if (!st.InUse) continue;
        fuzz::ClearStage(st);
        st.InUse = 0;
    }
    for (auto& a : m.Assumptions) a.clear();
    for (std::string* s : {&m.MatchName, &m.MatchCompiler, &m.MatchDate, &m.MatchVenue, &m.LocalRules})
        s->clear();
    m.CurrentStage = 0;
}

bool AnyStage(const Match& m) {
    for (const Stage& st : m.Stages)
        if (st.InUse) return true;
    return false;
}

// Every '{' closed by its '}', escaped braces aside, and nothing closed that was not opened.
bool GroupsBalance(const std::string& rtf) {
    long depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Fixture& f = fuzz::TheFixture();
    Workspace& ws = *f.ws;
    Match& m = ws.Match;
    SetDecimalSeparator('.');
    const std::string text(reinterpret_cast<const char*>(data), size);
    ClearMatch(m);
    {
        std::istringstream scan(text), in(text);
        const StagePickerList picker = ScanStageNames(scan);
        ReadContext ctx = f.context();
        ReadMatchFile(in, ctx, picker);
    }
    if (!AnyStage(m)) {
        ClearMatch(m);
        fuzz::ClearStage(m.Stages[0]);
        std::istringstream in(text);
        ReadContext ctx = f.context();
        ReadStageFile(in, ctx, 0);
    }
    if (!AnyStage(m)) return 0;
    ws.Ranges.LinesStale = true;

    StubPictures pictures;
    BookletStageList stages = BookletStages(m);
    stages.CheckSummary = size % 2;
    for (const bool profile : {true, false}) {
        std::ostringstream out;
        profile ? WriteProfileBooklet(out, ws, stages, pictures)
                : WriteConstructionBooklet(out, ws, stages, pictures);
        fuzz::Require(out.str().rfind("{\\rtf", 0) == 0, "a booklet is RTF");
        fuzz::Require(GroupsBalance(out.str()), "a booklet's groups balance");
    }
    BuildStockTake(m, ws.Catalogue);
    CheckStages(ws, ws.Settings.Rules);
    for (int s = 0; s < kStageSlots; ++s) {
        if (!m.Stages[s].InUse) continue;
        m.CurrentStage = s;
        const StagePlan plan = PlanOfStage(ws);
        const PlanChoice choice = SheetForPlan(plan.Bounds, 0, PaperKind::A4, PlanTurn::Fit);
        const PlanTitle title = PlanTitleOf(ws, 0);
        for (const PlanFormat format : {PlanFormat::Pdf, PlanFormat::Svg}) {
            std::ostringstream out;
            WritePlan(out, format, plan, choice.Sheet, title);
        }
    }
    return 0;
}
