// The stock counting behind the construction booklet and the stock take, and the size texts of
// walls, lines, timber, tunnels, bales and tyre stacks.
#include "reports/StockCount.h"

#include "model/Units.h"

#include <algorithm>
#include <cmath>

namespace mervanto {
namespace {

// CountStock and CollectSizeLines both filter through this test, so over the same stages the
// counts of a type's size lines add up to its stock count.
bool Counted(const Prop& p) {
    return p.InUse && p.Ci == 0;
}

// The range test comes first, so a negative or too large index gives false before Types is read.
// CountStock relies on this before it uses a prop's TypeIndex as an array index.
bool KnownType(const PropCatalogue& catalogue, int typeIndex) {
    return typeIndex >= 0 && typeIndex < catalogue.Count && catalogue.Types[typeIndex].InUse;
}

// Matches anywhere in the name and minds letter case: "Drywall" does not contain "Wall".
bool Has(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// Selects which P entries DescribeSize reads and the words around them; None means the type has no
// size text.
enum class SizeKind { None, WideHigh, LongSpaced, WideLong, P02Long, Long, WideHighLong, Stack };

// The first matching name part decides, in this order.
SizeKind KindOf(const std::string& name) {
    // Being first, this wins over every later part: a "Hay Wall" is WideHigh, not WideHighLong.
    if (Has(name, "Wall")) return SizeKind::WideHigh;
    if (Has(name, "Charge") || Has(name, "Fault")) return SizeKind::LongSpaced;
    // Timber needs a second part to match; with neither "Sheet" nor "4x2" the name falls through
    // to the tests below.
    if (Has(name, "Timber") && Has(name, "Sheet")) return SizeKind::WideLong;
    if (Has(name, "Timber") && Has(name, "4x2")) return SizeKind::P02Long;
    if (Has(name, "Chain")) return SizeKind::Long;
    if (Has(name, "Cooper") || Has(name, "Hay")) return SizeKind::WideHighLong;
    if (Has(name, "Tyre")) return SizeKind::Stack;
    return SizeKind::None;
}

} // namespace

void CountStock(StockCounters& counters, const Match& match, const PropCatalogue& catalogue,
                const StageSet& stages) {
    // The totals are built with +=, so counts left from an earlier call would be added in again
    // without this reset.
    counters = StockCounters{};
    for (int s = 0; s < kStageSlots; ++s) {
        const Stage& stage = match.Stages[s];
        if (!stages.test(s) || !stage.InUse) continue;
        for (int j = 0; j < stage.PropScanEnd(); ++j) {
            const Prop& p = stage.Props[j];
            if (Counted(p) && KnownType(catalogue, p.TypeIndex)) ++counters.Counts[p.TypeIndex][s];
        }
    }
    for (int t = 0; t < kTypeSlots; ++t)
        for (const std::int32_t c : counters.Counts[t]) counters.Totals[t] += c;
}

// Reads Totals, so CountStock must have filled the counters first. The result holds catalogue
// indices; types with equal names keep their catalogue order.
std::vector<int> ListStockTypes(const StockCounters& counters, const PropCatalogue& catalogue) {
    std::vector<int> types;
    for (int t = 0; t < catalogue.Count; ++t)
        if (catalogue.Types[t].InUse && counters.Totals[t] != 0) types.push_back(t);
    // std::string compares through char_traits<char>, which orders bytes as unsigned.
    std::stable_sort(types.begin(), types.end(),
                     [&](int a, int b) { return catalogue.Types[a].Name < catalogue.Types[b].Name; });
    return types;
}

std::string ReportLength(float cm, bool imperial) {
    // Feet and inches carry their marks (none at all for nothing); metres need their unit on paper.
    if (!imperial) return FormatLength(cm, false) + " m";
    const std::string text = FormatLength(cm, true);
    return text.empty() ? std::string("0\"") : text;
}

std::optional<std::string> DescribeSize(const Prop& prop, const std::string& typeName, bool imperial) {
    const auto len = [&](int k) { return ReportLength(prop.P[k], imperial); };
    switch (KindOf(typeName)) {
    case SizeKind::None:
        break;
    case SizeKind::WideHigh:
        return len(0) + " Wide x " + len(1) + " High";
    case SizeKind::LongSpaced:
        return len(0) + " Long ";
    case SizeKind::WideLong:
        return len(0) + " Wide x " + len(1) + " Long";
    case SizeKind::P02Long:
        return len(2) + " Long";
    case SizeKind::Long:
        return len(0) + " Long";
    case SizeKind::WideHighLong:
        return len(0) + " Wide x " + len(2) + " High x " + len(1) + " Long";
    case SizeKind::Stack:
        // P00 holds the tyre count x 100.
        return "Stack of " + std::to_string(static_cast<long>(std::trunc(double(prop.P[0]) * 0.01)));
    }
    return std::nullopt;
}

// Groups props by their finished text, not by raw values, so two lengths that format alike share
// one line. Lines stand in the order first met, by stage slot and then prop slot.
SizeLines CollectSizeLines(const Match& match, const PropCatalogue& catalogue, int typeIndex,
                           const StageSet& stages, bool imperial) {
    SizeLines lines;
    if (!KnownType(catalogue, typeIndex)) return lines;
    const std::string& name = catalogue.Types[typeIndex].Name;
    // Past this return DescribeSize has a text for every prop of the type, which makes the
    // unchecked dereference below valid.
    if (KindOf(name) == SizeKind::None) return lines;
    for (int s = 0; s < kStageSlots; ++s) {
        const Stage& stage = match.Stages[s];
        if (!stages.test(s) || !stage.InUse) continue;
        for (int j = 0; j < stage.PropScanEnd(); ++j) {
            const Prop& p = stage.Props[j];
            if (!Counted(p) || p.TypeIndex != typeIndex) continue;
            const std::string text = *DescribeSize(p, name, imperial);
            const auto it =
                std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == text; });
            if (it != lines.end())
                ++it->second;
            else
                lines.emplace_back(text, 1);
        }
    }
    return lines;
}

// StageSlots, StageNames and each row's Counts share one order, that of the stages in use. Rows
// follow the catalogue, not the name order of ListStockTypes.
StockTake BuildStockTake(const Match& match, const PropCatalogue& catalogue) {
    StockTake take;
    StageSet inUse;
    for (int s = 0; s < kStageSlots; ++s) {
        if (!match.Stages[s].InUse) continue;
        inUse.set(s);
        take.StageSlots.push_back(s);
        take.StageNames.push_back(match.Stages[s].StageName);
    }
    StockCounters counters;
    CountStock(counters, match, catalogue, inUse);
    for (int t = 0; t < catalogue.Count; ++t) {
        if (!catalogue.Types[t].InUse || counters.Totals[t] == 0) continue;
        StockTakeRow row{t, catalogue.Types[t].Name, {}, counters.Totals[t]};
        // Closes the gaps left by unused stages: with slots 0, 2 and 5 in use, slot 5's count
        // becomes the third entry.
        for (const int s : take.StageSlots) row.Counts.push_back(counters.Counts[t][s]);
        take.Rows.push_back(std::move(row));
    }
    return take;
}

// The header and the rows from BuildStockTake are equally wide: one name cell, one per stage, one
// total.
std::vector<std::vector<std::string>> StockTake::Cells() const {
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header{""};
    header.insert(header.end(), StageNames.begin(), StageNames.end());
    header.push_back("Totals");
    cells.push_back(std::move(header));
    for (const StockTakeRow& row : Rows) {
        std::vector<std::string> line{row.Name};
        // A zero shows as an empty cell: counts 3, 0, 2 give "3", "", "2", then the total "5".
        for (const std::int32_t c : row.Counts) line.push_back(c == 0 ? std::string() : std::to_string(c));
        line.push_back(std::to_string(row.Total));
        cells.push_back(std::move(line));
    }
    return cells;
}

} // namespace mervanto
