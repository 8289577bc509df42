// Reads any bytes as a stage file and as a match file, saves, reads the save and saves again: the
// two saves must be the same bytes, so nothing a reader takes in changes on the next save.
#include "FuzzSupport.h"

#include "model/Units.h"
#include "persist/MatchFile.h"

#include <cstddef>
#include <cstdint>

using namespace mervanto;

namespace {

// Both reads of one input start from the same state; the range question is always cancelled, so
// the placeholder range comes back as itself.
struct Reading {
    std::string authorsName, authorsClub;
    bool readOnly = false;
    ReadContext context(fuzz::Fixture& f) {
        authorsName.clear();
        authorsClub.clear();
        readOnly = false;
        return {f.ws->Match, f.ws->Catalogue, f.ws->Ranges, authorsName, authorsClub, readOnly, {}, {}};
    }
};

std::string SaveStage(fuzz::Fixture& f, const std::string& text) {
    Stage& st = f.ws->Match.Stages[0];
    fuzz::ClearStage(st);
    Reading reading;
    ReadContext ctx = reading.context(f);
    std::istringstream in(text);
    if (ReadStageFile(in, ctx, 0).End != ReadEnd::Complete) return {};
    std::ostringstream out;
    std::string header;
    WriteStageFile(out, header, fuzz::Fixture::header(), st, f.ws->Ranges, f.ws->Catalogue);
    return out.str();
}

std::string SaveMatch(fuzz::Fixture& f, const std::string& text) {
    Match& m = f.ws->Match;
    for (Stage& st : m.Stages) {
        if (!st.InUse) continue;
        fuzz::ClearStage(st);
        st.InUse = 0;
    }
    for (auto& a : m.Assumptions) a.clear();
    for (std::string* s : {&m.MatchName, &m.MatchCompiler, &m.MatchDate, &m.MatchVenue, &m.LocalRules})
        s->clear();
    std::istringstream scan(text);
    const StagePickerList picker = ScanStageNames(scan);
    Reading reading;
    ReadContext ctx = reading.context(f);
    std::istringstream in(text);
    const ReadEnd end = ReadMatchFile(in, ctx, picker).End;
    if (end != ReadEnd::Complete && end != ReadEnd::TooManyStages) return {};
    std::ostringstream out;
    std::string header;
    WriteMatchFile(out, header, fuzz::Fixture::header(), m, f.ws->Ranges, f.ws->Catalogue);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Fixture& f = fuzz::TheFixture();
    SetDecimalSeparator('.');
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (const std::string first = SaveStage(f, input); !first.empty())
        fuzz::Require(SaveStage(f, first) == first, "a saved stage saves again the same");
    if (const std::string first = SaveMatch(f, input); !first.empty())
        fuzz::Require(SaveMatch(f, first) == first, "a saved match saves again the same");
    return 0;
}
