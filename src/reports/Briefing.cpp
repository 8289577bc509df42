#include "reports/Briefing.h"

namespace mervanto {

namespace {

template <std::size_t N> std::string NameOf(const std::array<const char*, N>& names, std::int32_t i) {
    return i >= 0 && std::size_t(i) < N ? names[std::size_t(i)] : "";
}

int NoShoots(const Stage& st, const PropCatalogue& catalogue) {
    int n = 0;
    for (int j = 0; j < st.PropScanEnd(); ++j) {
        const Prop& p = st.Props[j];
        if (p.InUse && p.TypeIndex >= 0 && p.TypeIndex < catalogue.Count &&
            catalogue.Types[p.TypeIndex].Name.find("No Shoot") != std::string::npos)
            ++n;
    }
    return n;
}

} // namespace

StageBriefing BriefingOf(const Stage& st, const PropCatalogue& catalogue) {
    StageBriefing b;
    b.Title = "Stage " + st.StageNumber + ", " + st.RangeName + ", " + st.StageName + ", " +
              std::to_string(st.RoundCount) + " Rounds";
    std::vector<std::string> parts{NameOf(kCourseTypeNames, st.CourseType),
                                   NameOf(kScoringTypeNames, st.ScoringType)};
    if (st.PaperCount != 0) parts.push_back(std::to_string(st.PaperCount) + " Paper");
    if (st.SteelCount != 0) parts.push_back(std::to_string(st.SteelCount) + " Plate(s) / Popper(s)");
    if (const int n = NoShoots(st, catalogue); n != 0) parts.push_back(std::to_string(n) + " No-shoot(s)");
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!b.Summary.empty()) b.Summary += ", ";
        b.Summary += part;
    }
    b.Designer = st.DesignersName;
    if (!st.Instructions.empty()) b.Sections.push_back({"Stage Instructions", st.Instructions});
    if (!st.StartPosition.empty()) b.Sections.push_back({"Start Position", st.StartPosition});
    return b;
}

} // namespace mervanto
