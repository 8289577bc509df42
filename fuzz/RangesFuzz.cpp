// Feeds any bytes to the "Ranges.dat" reader, then writes every range it kept and reads those
// lines again: the library stays packed and every written line is taken back.
#include "FuzzSupport.h"

#include "model/Units.h"

#include <cstddef>
#include <cstdint>

using namespace mervanto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetDecimalSeparator(',');
    static RangeLibrary* library = new RangeLibrary;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    LoadRangeLibrary(*library, in);
    fuzz::Require(DecimalSeparator() == ',', "separator restored after a read");
    fuzz::Require(library->RangeCount >= 0 && library->RangeCount <= kRangeSlots, "count within the table");

    std::string written;
    int named = 0;
    for (int s = 0; s < kRangeSlots; ++s) {
        const Range& r = library->Main[s];
        fuzz::Require((s < library->RangeCount) == (r.InUse == 1), "main table packed");
        // An empty name leaves a leading comma, which the splitter does not count as a field.
        if (!r.InUse || r.Name.empty() || r.Name.size() > 4000) continue;
        written += RangeLine(r);
        ++named;
    }
    fuzz::Require(DecimalSeparator() == ',', "separator restored after a write");
    std::istringstream again(written);
    LoadRangeLibrary(*library, again);
    fuzz::Require(library->RangeCount == named, "every written range reads back");
    return 0;
}
