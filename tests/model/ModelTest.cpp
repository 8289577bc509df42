// Slot reuse, target numbering, prop creation and the move history.
#include "model/Model.h"
#include "model/PropCatalogue.h"

#include <gtest/gtest.h>

#include <memory>

namespace mervanto {
namespace {

PropType PaperType() {
    PropType t;
    t.InUse = 1;
    t.Name = "Paper";
    t.ShortName = "T";
    t.Scored = 1;
    t.DefaultY = 159.5f;
    // Nonzero defaults for height and parameter let the tests tell a copied value from a cleared
    // one.
    t.ParamDefault[0] = 7;
    return t;
}

PropType SteelType() {
    // Still scored like paper; the Steel flag alone moves it to the other numbering.
    PropType t = PaperType();
    t.Name = "Steel";
    t.Steel = 1;
    return t;
}

int Add(Match& m, const PropType& t) {
    // Call it only while stage 0 has a free slot, because the slot is used even when the
    // expectation fails.
    const auto slot = FindFreePropSlot(m, 0);
    EXPECT_TRUE(slot);
    InitPropFromType(m, 0, *slot, t, 0, 10, 20);
    return *slot;
}

TEST(Model, EmptySlotsCarryNumberAndStage) {
    auto m = std::make_unique<Match>();
    // The number is the slot index plus one, and it is there before any prop is placed.
    EXPECT_EQ(m->Stages[5].Props[7].Number, 8);
    EXPECT_EQ(m->Stages[5].Props[7].StageIndex, 5);
    EXPECT_EQ(m->Stages[5].Props[7].WallSlot, -1);
    EXPECT_EQ(m->Stages[5].Props[7].To, 1);
    EXPECT_EQ(m->Stages[31].Index, 31);
}

TEST(Model, NewPropTakesTheFirstFreeSlotAndKeepsItsNumber) {
    auto m = std::make_unique<Match>();
    const PropType t = PaperType();
    for (int i = 0; i < 6; ++i) Add(*m, t);
    m->Stages[0].Props[3].InUse = 0;
    EXPECT_EQ(Add(*m, t), 3);
    EXPECT_EQ(m->Stages[0].Props[3].Number, 4);
    // Slot 3 was freed by its flag alone, which does not lower the count. Six props are in use,
    // but seven additions have been counted.
    EXPECT_EQ(m->Stages[0].PropCount, 7);
}

TEST(Model, FullStageHasNoFreeSlot) {
    auto m = std::make_unique<Match>();
    for (auto& p : m->Stages[0].Props) p.InUse = 1;
    EXPECT_FALSE(FindFreePropSlot(*m, 0));
}

TEST(Model, PaperAndSteelAreNumberedApartAndNumbersAreNotReused) {
    auto m = std::make_unique<Match>();
    const PropType paper = PaperType(), steel = SteelType();
    int a = Add(*m, paper), b = Add(*m, paper), c = Add(*m, paper), d = Add(*m, steel);
    EXPECT_EQ(m->Stages[0].Props[a].On, 1);
    EXPECT_EQ(m->Stages[0].Props[c].On, 3);
    EXPECT_EQ(m->Stages[0].Props[d].On, 1);
    m->Stages[0].Props[b].InUse = 0;
    // The new prop takes the freed slot 1 but gets number 4, because On comes from a running count
    // and not from the slot or from the props still there.
    EXPECT_EQ(m->Stages[0].Props[Add(*m, paper)].On, 4);
}

TEST(Model, InitResetsWhatThePreviousOccupantLeft) {
    auto m = std::make_unique<Match>();
    // A reference into slot 0, filled with values that differ from a new prop's, so that a field
    // the set-up skips would show.
    Prop& old = m->Stages[0].Props[0];
    old.To = 0;
    old.Ci = 1;
    old.R = 90;
    old.Tx = 5;
    InitPropFromType(*m, 0, 0, PaperType(), 3, 10, 20);
    const Prop& p = m->Stages[0].Props[0];
    EXPECT_EQ(p.To, 1);
    EXPECT_EQ(p.Ci, 0);
    EXPECT_EQ(p.R, 0);
    EXPECT_EQ(p.Tx, 0);
    EXPECT_EQ(p.Y, 159.5f);
    EXPECT_EQ(p.P[0], 7);
    EXPECT_EQ(p.TypeIndex, 3);
    EXPECT_EQ(p.Selected, 1);
    EXPECT_EQ(m->Stages[0].SelectedProp, 0);
    EXPECT_EQ(m->Stages[0].View.SelectionActive, 1);
}

TEST(Model, UnscoredPropsGetNoNumber) {
    auto m = std::make_unique<Match>();
    PropType wall = PaperType();
    wall.Scored = 0;
    EXPECT_EQ(m->Stages[0].Props[Add(*m, wall)].On, 0);
    EXPECT_EQ(m->Stages[0].PaperCount, 0);
}

TEST(Model, ClearPropSlotKeepsNumberAndStage) {
    auto m = std::make_unique<Match>();
    InitPropFromType(*m, 2, 9, PaperType(), 0, 1, 2);
    // The number and the stage index belong to the slot and not to the prop, so clearing must
    // leave them: slot 9 stays number 10.
    ClearPropSlot(*m, 2, 9);
    const Prop& p = m->Stages[2].Props[9];
    EXPECT_EQ(p.InUse, 0);
    EXPECT_TRUE(p.ObjectName.empty());
    EXPECT_EQ(p.Number, 10);
    EXPECT_EQ(p.StageIndex, 2);
}

TEST(Model, MoveHistoryKeepsTwentyNewestFirst) {
    auto m = std::make_unique<Match>();
    EXPECT_FALSE(PopMove(*m));
    // One push more than the history holds. The pairs 0 to 20 go in, pair 0 is lost, and 20 down
    // to 1 come out. The negated Z shows that both values of a pair stay together.
    for (int i = 0; i < 21; ++i) PushMove(*m, float(i), float(-i));
    for (int i = 20; i >= 1; --i) {
        const auto e = PopMove(*m);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->X, i);
        EXPECT_EQ(e->Z, -i);
    }
    EXPECT_FALSE(PopMove(*m)); // the first push fell off the bottom
}

TEST(Model, FlyEyeFollowsAzimuthElevationAndDistance) {
    // The default view must come with its eye already computed, since nothing here recomputes it.
    // At 45 degrees up, 1000 splits into 707.107 of height and 707.107 of ground distance, and 135
    // degrees round splits the latter into 500 on each axis.
    ViewPoint vp = DefaultViewPoint();
    // 135 degrees round, 45 up, 1000 away from (500, 0, -1000).
    EXPECT_NEAR(vp.FlyEye.X, 500 - 500, 1e-3);
    EXPECT_NEAR(vp.FlyEye.Y, 707.107, 1e-3);
    EXPECT_NEAR(vp.FlyEye.Z, -1000 + 500, 1e-3);
}

} // namespace
} // namespace mervanto
