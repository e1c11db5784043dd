/*
 * Exercises SetHexOwner on the shared six-by-six test world, with byte 98 of terrain 1 set to 3 so
 * that each hex carries a people weight. The tests check the return value (0 when the hex already
 * belongs to the new owner, 1 otherwise), both players' hex counts, the captor's population and
 * weighted GDP per capita, the loyalty field, and the hand-over of the hex's facility.
 */
#include "units/hex_owner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "units/hex_state.h"
#include "units/handover_test_world.h"

namespace {

using namespace handover_test;

class SetHexOwnerTest : public ::testing::Test, public World6 {
 protected:
  void SetUp() override {
    world->players[3].kind = kKindComputer;
    world->players[4].kind = kKindComputer;
    SetTerrainByte(world->terrains[1], 98, 3);  // population level 3
  }

  World& w = *world;  // no test here replaces the world
};

TEST_F(SetHexOwnerTest, HandingAHexToItsOwnerReturnsZeroAndChangesNothing) {
  Own(2, 2, 4);
  const uint32_t word = Cell(2, 2).word;
  // A byte copy of player 4's record shows that no field at all changed.
  std::vector<uint8_t> before(sizeof(PlayerRecord));
  std::memcpy(before.data(), &w.players[4], sizeof(PlayerRecord));
  EXPECT_EQ(SetHexOwner(w, Cell(2, 2), 1, 4), 0);
  EXPECT_EQ(Cell(2, 2).word, word);
  EXPECT_EQ(std::memcmp(before.data(), &w.players[4], sizeof(PlayerRecord)), 0);
}

TEST_F(SetHexOwnerTest, AHexWithoutAFacilityChangesOwnerCountsAndWeight) {
  Own(2, 2, 3);
  // The 12 settlement people add to the hex's weight.
  SetHexSettlementPopulation(*GetHexExtra(w, Cell(2, 2)), 12.0f);
  PlayerRecord& o = w.players[3];
  PlayerRecord& p = w.players[4];
  o.hexCount = 5;
  o.population = 500.0f;
  o.gdpPerCapita = 5.0f;
  p.hexCount = 2;
  p.population = 80.0f;
  p.gdpPerCapita = 2.0f;
  EXPECT_EQ(SetHexOwner(w, Cell(2, 2), 0, 4), 1);
  EXPECT_EQ(CellOwner(Cell(2, 2).word), 4);
  EXPECT_EQ(o.hexCount, 4);
  EXPECT_EQ(p.hexCount, 3);
  // Weight 3 x 3 + 99 + 12 = 120: (2 x 80 + 120 x 5) / 200 = 3.8.
  EXPECT_EQ(HexPeopleWeight(w, Cell(2, 2)), 120.0f);
  volatile float num = 760.0f;
  // The hex's people bring the old owner's GDP per capita of 5 into the captor's average, and the
  // captor's population grows by the 120.
  EXPECT_EQ(p.gdpPerCapita, num / 200.0f);
  EXPECT_EQ(p.population, 200.0f);
  // The old owner keeps its figures.
  EXPECT_EQ(o.population, 500.0f);
  EXPECT_EQ(o.gdpPerCapita, 5.0f);
}

TEST_F(SetHexOwnerTest, AnUnownedHexCostsNoOneAHex) {
  w.players[0].hexCount = 7;
  // Hex (1, 1) has owner 0 here, so player 0's count of 7 is left alone.
  EXPECT_EQ(SetHexOwner(w, Cell(1, 1), 0, 4), 1);
  EXPECT_EQ(w.players[0].hexCount, 7);
  EXPECT_EQ(w.players[4].hexCount, 1);
}

TEST_F(SetHexOwnerTest, NoPeopleAnywhereLeavesTheAverageANumber) {
  // With byte 98 at 0 the hex has no people, and the captor has none either, so the weighted mean
  // would divide by zero; the average keeps its 2 instead.
  SetTerrainByte(w.terrains[1], 98, 0);
  Own(1, 1, 3);
  w.players[4].gdpPerCapita = 2.0f;
  EXPECT_EQ(SetHexOwner(w, Cell(1, 1), 0, 4), 1);
  EXPECT_EQ(w.players[4].gdpPerCapita, 2.0f);
  EXPECT_EQ(w.players[4].population, 0.0f);
}

TEST_F(SetHexOwnerTest, TheOccupierFollowsOnlyWhenAskedAndWhenItWasTheOwner) {
  // (1, 1) and (2, 1) are loyal to their owner 3, and (3, 1) is loyal to player 5.
  Cell(1, 1).word = WithCellLoyalTo(WithCellOwner(Cell(1, 1).word, 3), 3);
  Cell(2, 1).word = WithCellLoyalTo(WithCellOwner(Cell(2, 1).word, 3), 3);
  Cell(3, 1).word = WithCellLoyalTo(WithCellOwner(Cell(3, 1).word, 3), 5);
  SetHexOwner(w, Cell(1, 1), 1, 4);
  SetHexOwner(w, Cell(2, 1), 0, 4);
  SetHexOwner(w, Cell(3, 1), 1, 4);
  // Only the flagged call on a hex loyal to its owner moves the loyalty to 4.
  EXPECT_EQ(CellLoyalTo(Cell(1, 1).word), 4);
  EXPECT_EQ(CellLoyalTo(Cell(2, 1).word), 3);
  EXPECT_EQ(CellLoyalTo(Cell(3, 1).word), 5);
}

TEST_F(SetHexOwnerTest, TheHexsFacilityChangesHandsAndIsFiledWithItsNewOwner) {
  Own(2, 2, 3);
  UnitRecord& depot = Place(3, kDepot, 1.0f, 2, 2);
  // The destination is set only in the orders; after the hand-over the shown copy holds it too.
  depot.orders[kDestination] = 0x00010001;
  EXPECT_EQ(SetHexOwner(w, Cell(2, 2), 0, 4), 1);
  EXPECT_EQ(depot.owner, 4);
  EXPECT_EQ(depot.controller, 4);
  // The facility leaves slot 1 of 3's on-map facility table and takes slot 1 of 4's.
  EXPECT_EQ(w.unitTables.Slot(kUnitTableOnMap, 3, kUnitCategoryFacility)->At(1).unit, nullptr);
  EXPECT_EQ(w.unitTables.Slot(kUnitTableOnMap, 4, kUnitCategoryFacility)->At(1).unit, &depot);
  EXPECT_EQ(depot.ordersShown[kDestination], 0x00010001u);
}

TEST_F(SetHexOwnerTest, AProvisionalFacilityStaysWithItsOwner) {
  Own(2, 2, 3);
  UnitRecord& depot = Place(3, kDepot, 1.0f, 2, 2);
  // A provisional facility is not handed over: the hex changes owner while the depot stays with 3.
  depot.unitFlags |= kUnitProvisional;
  EXPECT_EQ(SetHexOwner(w, Cell(2, 2), 0, 4), 1);
  EXPECT_EQ(depot.owner, 3);
  EXPECT_EQ(CellOwner(Cell(2, 2).word), 4);
}

}  // namespace
