// Feeds any bytes to the match file reader with every scanned stage ticked, then writes the match
// and reads it again: local rules and instructions come back exactly, and so does the stage count.
#include "FuzzSupport.h"

#include "model/Units.h"
#include "persist/MatchFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace mervanto;

namespace {

// Only stages a read loaded were touched, and the reader marks each of them in use.
void ClearMatch(Match& m) {
    for (Stage& st : m.Stages) {
        if (!st.InUse) continue;
        fuzz::ClearStage(st);
        st.InUse = 0;
    }
    for (auto& a : m.Assumptions) a.clear();
}

ReadEnd Read(fuzz::Fixture& f, const std::string& text) {
    std::istringstream scan(text);
    const StagePickerList picker = ScanStageNames(scan);
    ClearMatch(f.ws->Match);
    std::istringstream in(text);
    ReadContext ctx = f.context();
    return ReadMatchFile(in, ctx, picker).End;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Fixture& f = fuzz::TheFixture();
    Match& m = f.ws->Match;
    SetDecimalSeparator(',');
    Read(f, std::string(reinterpret_cast<const char*>(data), size));
    fuzz::Require(DecimalSeparator() == ',', "separator restored after a read");

    std::vector<std::string> instructions;
    for (const Stage& st : m.Stages)
        if (st.InUse) instructions.push_back(st.Instructions + '\0' + st.StartPosition);
    const std::string rules = m.LocalRules;
    std::ostringstream out;
    std::string header;
    WriteMatchFile(out, header, fuzz::Fixture::header(), m, f.ws->Ranges, f.ws->Catalogue);

    // At most 32 stages were loaded, so the picker lists every block written.
    const ReadEnd end = Read(f, out.str());
    fuzz::Require(end == ReadEnd::Complete, "a written match reads to its end");
    fuzz::Require(m.LocalRules == rules, "local rules survive a save and open");
    std::vector<std::string> back;
    for (const Stage& st : m.Stages)
        if (st.InUse) back.push_back(st.Instructions + '\0' + st.StartPosition);
    fuzz::Require(back == instructions, "every stage comes back with its instructions and start position");
    return 0;
}
