/*
 * Turns one stage into unformatted strings for display: the title is filled for any stage, the
 * summary is joined from whichever type names and target counts apply, and a text left empty gets
 * no section.
 */
#include "reports/Briefing.h"

#include "reports/MatchPack.h"

namespace mervanto {

namespace {

// An index outside the table, negative included, gives an empty string. The joining loop in
// BriefingOf skips empty parts, so such a type leaves no stray comma.
template <std::size_t N> std::string NameOf(const std::array<const char*, N>& names, std::int32_t i) {
    return i >= 0 && std::size_t(i) < N ? names[std::size_t(i)] : "";
}

} // namespace

StageBriefing BriefingOf(const Stage& st, const PropCatalogue& catalogue) {
    StageBriefing b;
    b.Title = "Stage " + st.StageNumber + ", " + st.RangeName + ", " + st.StageName + ", " +
              std::to_string(st.RoundCount) + " Rounds";
    std::vector<std::string> parts{NameOf(kCourseTypeNames, st.CourseType),
                                   NameOf(kScoringTypeNames, st.ScoringType)};
    // The pack's briefing counts the same way.
    const BriefingCounts counts = CountTargets(st, catalogue);
    if (counts.Paper != 0) parts.push_back(std::to_string(counts.Paper) + " Paper");
    if (counts.Steel != 0) parts.push_back(std::to_string(counts.Steel) + " Plate(s) / Popper(s)");
    if (counts.NoShoots != 0) parts.push_back(std::to_string(counts.NoShoots) + " No-shoot(s)");
    if (counts.MaximumPoints != 0) parts.push_back(std::to_string(counts.MaximumPoints) + " points");
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        // The separator waits until something is written: without a course type name the summary
        // starts straight with the scoring type.
        if (!b.Summary.empty()) b.Summary += ", ";
        b.Summary += part;
    }
    b.Designer = st.DesignersName;
    if (!st.Instructions.empty()) b.Sections.push_back({"Stage Instructions", st.Instructions});
    if (!st.StartPosition.empty()) b.Sections.push_back({"Start Position", st.StartPosition});
    return b;
}

} // namespace mervanto
