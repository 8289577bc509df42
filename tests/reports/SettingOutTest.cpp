// The setting-out table: labels, distances from the bay's front-left corner, turns and sizes in the
// user's units, a wall's ports with their places.
#include "reports/SettingOut.h"
#include "ReportsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mervanto::test {
namespace {

// Builds a bay with a few props, asks BuildSettingOut for its table and compares the cells as
// exact text. The first test covers metric output with one case for each way a label or sizes cell
// can look here; the second covers imperial output and slots that are deleted or have no type.
// Props must be placed before the table is built, and placing order matters because labels depend
// on it.
class SettingOutTest : public ReportsTest {};

TEST_F(SettingOutTest, RowsOfEveryPropInSlotOrder) {
    const struct {
        const char* type;
        // Lengths are centimetres, so 250 gives 2.50 m; angles and stack heights are hundredths,
        // so a pitch of 1000 gives 10 degrees and a stack of 399 gives 3, the fraction dropped.
        std::vector<float> params; // the first ones; the rest keep the type's defaults
        float x, z, y, r;
        bool construction;
        // Targets and poppers count separately, so the Swinger in the fifth slot is T2, while
        // other props take their slot number from one, as in #3 and #4.
        std::vector<std::string> row;
    } cases[] = {
        {"Classic Target",
         {1000, 0},
         250,
         1200,
         150,
         90,
         false,
         {"T1", "Classic Target", "2.50 m", "12.00 m", "1.50 m", "90\xc2\xb0", "Pitch 10\xc2\xb0"}},
        {"Popper Full Size",
         {},
         300,
         1800,
         0,
         -45,
         false,
         {"P1", "Popper Full Size", "3.00 m", "18.00 m", "0.00 m", "-45\xc2\xb0", ""}},
        {"Tyres; Stack",
         {399},
         0,
         0,
         0,
         0,
         false,
         {"#3", "Tyres; Stack", "0.00 m", "0.00 m", "0.00 m", "0\xc2\xb0", "Stack Height 3"}},
        {"Wall; Two Ports",
         {250, 180, 5, 200, 40, 110, 25, 25, 180, 110, 25, 30},
         400,
         1000,
         0,
         0,
         true,
         {"#4", "Wall; Two Ports", "4.00 m", "10.00 m", "0.00 m", "0\xc2\xb0",
          "Wall Width 2.50 m; Wall Height 1.80 m; Wall Thickness 0.05 m; "
          "Port 1: 0.40 m from left, 1.10 m from ground, 0.25 m wide x 0.25 m high; "
          "Port 2: 1.80 m from left, 1.10 m from ground, 0.25 m wide x 0.30 m high"}},
        {"Swinger",
         {1500},
         100,
         100,
         0,
         0,
         false,
         {"T2", "Swinger", "1.00 m", "1.00 m", "0.00 m", "0\xc2\xb0", "Target Angle 15\xc2\xb0"}},
    };
    OpenStage(1, "Bay", "1", "Bay 1");
    for (const auto& c : cases) {
        Prop& p = Place(1, c.type, c.params, c.construction);
        p.X = c.x, p.Z = c.z, p.Y = c.y, p.R = c.r;
    }
    const SettingOutTable table = BuildSettingOut(match().Stages[1], ws->Catalogue, false);
    EXPECT_EQ(table.Heads, (std::vector<std::string>{"Prop", "Type", "From Left", "From Front", "Height",
                                                     "Rotation", "Sizes"}));
    EXPECT_NE(table.Datum.find("measured from the front-left corner of the bay"), std::string::npos)
        << table.Datum;
    EXPECT_NE(table.Datum.find("\"From Back\""), std::string::npos);
    // Stops here on a wrong row count, since the loop below indexes Rows by case.
    ASSERT_EQ(table.Rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(table.Rows[i], cases[i].row) << cases[i].type;
}

TEST_F(SettingOutTest, FeetAndInchesAndPropsOutOfUse) {
    Stage& st = OpenStage(1, "Bay", "1", "Bay 1");
    Prop& wall = Place(1, "Wall; Simple", {182.88f, 190.5f});
    // 30.48 cm is one foot and 304.8 cm is ten; the wall's 190.5 cm height is 75 inches, hence
    // 6'3".
    wall.X = 30.48f, wall.Z = 304.8f;
    Place(1, "Drum; 44Gal");
    Prop& odd = Place(1, "Chair");
    odd.TypeIndex = -1;    // a type the catalogue no longer has keeps its place, without sizes
    st.Props[1].InUse = 0; // the drum, deleted: not on the range
    const SettingOutTable table = BuildSettingOut(st, ws->Catalogue, true);
    EXPECT_NE(table.Datum.find("Lengths in feet and inches."), std::string::npos);
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0],
              (std::vector<std::string>{"#1", "Wall; Simple", "1'", "10'", "0\"", "0\xc2\xb0",
                                        "Wall Width 6'; Wall Height 6'3\"; Wall Thickness 2\""}));
    // The drum's slot still counts, so the chair is #3 although its row is the second.
    EXPECT_EQ(table.Rows[1][0], "#3");
    EXPECT_EQ(table.Rows[1][6], "");
}

} // namespace
} // namespace mervanto::test
