// Counting props for the stock lists and the stock take: prop items only, below PropCount, the
// byte-ordered type list, the size texts and their tallies, and the grid's layout.
#include "reports/StockCount.h"
#include "ReportsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mervanto::test {
namespace {

using Cells = std::vector<std::vector<std::string>>;

// Fills stages with props and checks the counts, type order, size texts and stock take grid built
// from them. CountStock fills the shared counters, which ListStockTypes then reads, so counting
// has to come first; CollectSizeLines and BuildStockTake work straight from the match. Stages are
// chosen by slot through a StageSet, and types are handled by catalogue index.
class StockCountTest : public ReportsTest {
protected:
    std::unique_ptr<StockCounters> counters = std::make_unique<StockCounters>();
    int Type(const std::string& name) { return ws->Catalogue.FindByName(name); }
    StageSet All() { return StageSet().set(); }
};

TEST_F(StockCountTest, CountsPropItemsInUseBelowPropCountOfTheChosenStages) {
    OpenStage(0, "A", "1", "Bay 1");
    OpenStage(1, "B", "2", "Bay 2");
    Place(0, "Wall; Simple");
    Place(0, "Wall; Simple");
    Place(0, "Wall; Simple", {}, true); // construction item
    Place(0, "Table", {}, true);        // its type has only construction items
    Place(1, "Wall; Simple");
    // A prop past PropCount is not walked.
    Prop& stray = match().Stages[1].Props[200];
    // Copies a wall that is in use into slot 200 while the stage's count stays at one; walking
    // past the count would make this stage's total 2.
    stray = match().Stages[1].Props[0];
    // A free stage slot that still holds props is not counted even when asked for.
    match().Stages[2] = match().Stages[0];
    // The copied stage holds two countable walls, so ignoring this flag would give Counts[wall][2]
    // a value of 2 instead of 0.
    match().Stages[2].InUse = 0;

    CountStock(*counters, match(), ws->Catalogue, All());
    const int wall = Type("Wall; Simple");
    EXPECT_EQ(counters->Counts[wall][0], 2);
    EXPECT_EQ(counters->Counts[wall][1], 1);
    EXPECT_EQ(counters->Counts[wall][2], 0);
    EXPECT_EQ(counters->Totals[wall], 3);
    EXPECT_EQ(counters->Totals[Type("Table")], 0);
    // Table has a total of zero, so it is left out of the list.
    EXPECT_EQ(ListStockTypes(*counters, ws->Catalogue), std::vector<int>{wall});

    // Reuses the filled counters: the old figures must be cleared first, or the total would be 4
    // rather than 1.
    CountStock(*counters, match(), ws->Catalogue, StageSet().set(1));
    EXPECT_EQ(counters->Counts[wall][0], 0);
    EXPECT_EQ(counters->Totals[wall], 1);
}

TEST_F(StockCountTest, TypesListedInByteOrderOfTheirNames) {
    OpenStage(0, "A", "1", "Bay 1");
    // Placed out of name order, so the sorted result cannot come from the placing order.
    for (const char* t : {"Wall; Simple", "Barrel; 200 Litre", "Wall; Doorway", "Drum; 44Gal"}) Place(0, t);
    // Lower-case names come after every capital.
    ws->Catalogue.Types[Type("Barrel; 200 Litre")].Name = "barrel";
    CountStock(*counters, match(), ws->Catalogue, All());
    std::vector<std::string> names;
    for (const int t : ListStockTypes(*counters, ws->Catalogue)) names.push_back(ws->Catalogue.Types[t].Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Drum; 44Gal", "Wall; Doorway", "Wall; Simple", "barrel"}));
}

// The wording follows the type's name, which also decides which parameters are read: the Cooper
// Tunnel's 80, 240, 90 are width, length and height, printed with height before length, and the
// 4x2 timber takes its length from the third value. The space after "Long" in the line types is
// part of the expected text.
TEST_F(StockCountTest, SizeTextByKindOfName) {
    const struct {
        const char* type;
        std::vector<float> params;
        bool imperial;
        const char* text; // nullptr: no size line
    } cases[] = {
        {"Wall; Simple", {200, 180}, false, "2.00 m Wide x 1.80 m High"},
        {"Wall; Four Ports", {250, 200}, false, "2.50 m Wide x 2.00 m High"},
        {"Wall; Simple", {182.88f, 190.5f}, true, "6' Wide x 6'3\" High"},
        {"Charge Line", {300}, false, "3.00 m Long "},
        {"Fault Line", {400}, false, "4.00 m Long "},
        {"Timber; Generic Sheet", {120, 240}, false, "1.20 m Wide x 2.40 m Long"},
        {"Timber; Generic 4x2", {10, 5, 360}, false, "3.60 m Long"},
        {"Chain", {150}, false, "1.50 m Long"},
        {"Cooper Tunnel", {80, 240, 90}, false, "0.80 m Wide x 0.90 m High x 2.40 m Long"},
        {"Hay Bale", {100, 240, 50}, false, "1.00 m Wide x 0.50 m High x 2.40 m Long"},
        {"Tyres; Stack", {300}, false, "Stack of 3"},
        {"Tyres; Stack on Side", {399}, false, "Stack of 3"},
        {"Drum; 44Gal", {90}, false, nullptr},
        {"Classic Target", {}, false, nullptr},
    };
    for (const auto& c : cases) {
        Prop p;
        for (std::size_t k = 0; k < c.params.size(); ++k) p.P[k] = c.params[k];
        const auto text = DescribeSize(p, c.type, c.imperial);
        // A missing text is compared as "(none)", so it fails with a readable message instead of
        // reading an empty optional.
        if (c.text)
            EXPECT_EQ(text.value_or("(none)"), c.text) << c.type;
        else
            EXPECT_FALSE(text) << c.type;
    }
}

TEST_F(StockCountTest, SizeLinesTallyDistinctTextsInOrderOfFirstAppearance) {
    OpenStage(0, "A", "1", "Bay 1");
    OpenStage(3, "B", "2", "Bay 2");
    Place(0, "Wall; Simple", {200, 180});
    Place(0, "Wall; Simple", {200, 120});
    Place(0, "Wall; Simple", {200, 180});
    // If construction items were tallied, this wall would add a third line of 3.00 m by 3.00 m.
    Place(0, "Wall; Simple", {300, 300}, true); // construction items have no size line either
    Place(3, "Wall; Simple", {200, 120});
    Place(0, "Drum; 44Gal");
    const int wall = Type("Wall; Simple");
    // The 1.20 m height scores 2 from one wall in slot 0 and one in slot 3, so tallies run across
    // the chosen stages.
    EXPECT_EQ(CollectSizeLines(match(), ws->Catalogue, wall, All(), false),
              (SizeLines{{"2.00 m Wide x 1.80 m High", 2}, {"2.00 m Wide x 1.20 m High", 2}}));
    EXPECT_EQ(CollectSizeLines(match(), ws->Catalogue, wall, StageSet().set(3), false),
              (SizeLines{{"2.00 m Wide x 1.20 m High", 1}}));
    // A drum is placed, yet the result is empty because its type has no size text.
    EXPECT_TRUE(CollectSizeLines(match(), ws->Catalogue, Type("Drum; 44Gal"), All(), false).empty());
}

TEST_F(StockCountTest, StockTakeColumnsInSlotOrderRowsInCatalogueOrder) {
    // Stage numbers 5, 1 and 2 run against the slot order, so sorting columns by number would fail
    // the test.
    OpenStage(0, "Last Stage", "5", "Bay 1");
    OpenStage(3, "First Stage", "1", "Bay 2");
    OpenStage(6, "Empty Stage", "2", "Bay 3");
    Place(0, "Fault Line");
    Place(0, "Fault Line");
    Place(3, "Popper Full Size");
    Place(3, "Charge Line");
    Place(3, "Table", {}, true);
    const StockTake take = BuildStockTake(match(), ws->Catalogue);
    EXPECT_EQ(take.StageSlots, (std::vector<int>{0, 3, 6}));
    // Zero counts are blank cells, and a stage without props keeps its column. Table gets no row
    // because its one item is for construction, and the popper comes first although the fault
    // lines were placed before it.
    EXPECT_EQ(take.Cells(), (Cells{{"", "Last Stage", "First Stage", "Empty Stage", "Totals"},
                                   {"Popper Full Size", "", "1", "", "1"},
                                   {"Charge Line", "", "1", "", "1"},
                                   {"Fault Line", "2", "", "", "2"}}));
}

TEST_F(StockCountTest, StockTakeWithNoPropsIsTheHeaderRowAlone) {
    OpenStage(1, "Alpha", "1", "Bay 1");
    OpenStage(2, "Beta", "2", "Bay 1");
    EXPECT_EQ(BuildStockTake(match(), ws->Catalogue).Cells(), (Cells{{"", "Alpha", "Beta", "Totals"}}));
    // A fresh match has no stage in use, which leaves just the corner cell and the totals heading.
    const auto empty = std::make_unique<Match>();
    EXPECT_EQ(BuildStockTake(*empty, ws->Catalogue).Cells(), (Cells{{"", "Totals"}}));
}

} // namespace
} // namespace mervanto::test
