// Feeds any bytes to the stage file reader, then writes what it read and reads that again: the
// multi-line texts must come back exactly and the second read must finish without an error.
#include "FuzzSupport.h"

#include "model/Units.h"

#include <cstddef>
#include <cstdint>

using namespace mervanto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Fixture& f = fuzz::TheFixture();
    SetDecimalSeparator(',');
    Stage& first = f.ws->Match.Stages[0];
    Stage& second = f.ws->Match.Stages[1];
    fuzz::ClearStage(first);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ReadContext ctx = f.context();
    ReadStageFile(in, ctx, 0);
    fuzz::Require(DecimalSeparator() == ',', "separator restored after a read");

    std::ostringstream out;
    std::string header;
    WriteStageFile(out, header, fuzz::Fixture::header(), first, f.ws->Ranges, f.ws->Catalogue);
    fuzz::ClearStage(second);
    std::istringstream again(out.str());
    const ReadEnd end = ReadStageFile(again, ctx, 1).End;
    fuzz::Require(end == ReadEnd::Complete, "a written stage reads to its end");
    fuzz::Require(second.Instructions == first.Instructions, "instructions survive a save and open");
    fuzz::Require(second.StartPosition == first.StartPosition, "start position survives a save and open");
    fuzz::Require(
        second.PropCount ==
            [&] {
                int n = 0;
                for (const Prop& p : first.Props) n += p.InUse;
                return n;
            }(),
        "every prop written is read");
    return 0;
}
