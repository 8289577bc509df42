// Counting props for the stock lists: per type and stage, prop items only (construction items are
// never counted), the byte-ordered type list, the size lines, and the on-screen stock take grid.
#pragma once

#include "model/Limits.h"
#include "model/Model.h"
#include "model/PropCatalogue.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mervanto {

using StageSet = std::bitset<kStageSlots>;

// The stock counters of every type: a count per stage slot and their total.
struct StockCounters {
    std::array<std::array<std::int32_t, kStageSlots>, kTypeSlots> Counts{};
    std::array<std::int32_t, kTypeSlots> Totals{};
};

// Fills the counters from the props in use, below PropCount, with Ci = 0, of the stages in the set
// that are in use; every other count is 0.
void CountStock(StockCounters& counters, const Match& match, const PropCatalogue& catalogue,
                const StageSet& stages);

// The types in use with a non-zero total, sorted by Name byte by byte (unsigned bytes).
std::vector<int> ListStockTypes(const StockCounters& counters, const PropCatalogue& catalogue);

// A length as the printed reports give it, with its unit: "2.00 m", or feet and inches ("6'3\"").
std::string ReportLength(float cm, bool imperial);

// One prop's size text in a stock list row ("2.00 m Wide x 1.80 m High", "Stack of 3"), or nothing
// for a type whose name says no size kind.
std::optional<std::string> DescribeSize(const Prop& prop, const std::string& typeName, bool imperial);

// The distinct size texts of a type's counted props in the set's stages, in order of first
// appearance, each with its count. Every distinct text is kept, however many there are.
using SizeLines = std::vector<std::pair<std::string, std::int32_t>>;
SizeLines CollectSizeLines(const Match& match, const PropCatalogue& catalogue, int typeIndex,
                           const StageSet& stages, bool imperial);

// The stock take: a column per stage in use (slot order), a row per type with a non-zero total
// (catalogue order), and the totals.
struct StockTakeRow {
    int TypeIndex = 0;
    std::string Name;
    std::vector<std::int32_t> Counts; // one per column of StageSlots
    std::int32_t Total = 0;
};
struct StockTake {
    std::vector<int> StageSlots;
    std::vector<std::string> StageNames;
    std::vector<StockTakeRow> Rows;

    // The grid's texts: row 0 the header (blank, the stage names, "Totals"), then one row per
    // type; a count of 0 is an empty cell.
    std::vector<std::vector<std::string>> Cells() const;
};
StockTake BuildStockTake(const Match& match, const PropCatalogue& catalogue);

} // namespace mervanto
