// A stage's briefing as competitors read it: the same texts and order as the profile booklet's
// stage page, as plain UTF-8 pieces for any output (a web page, a printed pack) to mark up itself.
#pragma once

#include "model/Model.h"
#include "model/PropCatalogue.h"

#include <string>
#include <vector>

namespace mervanto {

struct BriefingSection {
    std::string Heading; // "Stage Instructions", "Start Position"
    std::string Text;    // as typed, line breaks kept
};

struct StageBriefing {
    std::string Title;   // "Stage 3, Bay 2, The Long Walk, 24 Rounds"
    std::string Summary; // "Long Course, Comstock, 8 Paper, 3 Plate(s) / Popper(s), 95 points"
    std::string Designer;
    std::vector<BriefingSection> Sections; // only those with text
};

StageBriefing BriefingOf(const Stage& stage, const PropCatalogue& catalogue);

} // namespace mervanto
