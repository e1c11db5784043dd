/*
 * Checks how TransferPlayerUnits hands on the units of player 3 in a six-player world, with mode 0
 * or 1 as its third argument. The fixture makes players 3 to 6 computer players and gives players
 * 4 to 6 a capital at hex (1, 5). SetHeir writes an heir number straight into player 3's record.
 * Each test places units on the map or in reserve, owns hexes with Own, runs one hand-over and
 * checks owner, position, morale, the gone flag or table slots.
 */
#include "sim/daily/unit_handover.h"

#include <gtest/gtest.h>

#include "sim/daily/elimination.h"
#include "units/handover_test_world.h"

namespace {

using namespace handover_test;

class HandOverTest : public ::testing::Test, public World6 {
 protected:
  void SetUp() override {
    for (int p : {3, 4, 5, 6}) world->players[p].kind = kKindComputer;
    // A reserve unit handed to an heir lands on that heir's capital, so the capital is fixed here
    // to be checked as (1, 5).
    for (int p : {4, 5, 6}) SetCapitalHex(world->players[p].simPolicy, CapitalPosition{1, 5});
  }
  // Writes the heir's number as one raw byte at offset kRecordSuccessor of player 3's record;
  // SetHeir(0) is how a later step returns to having no heir.
  void SetHeir(int heir) { reinterpret_cast<uint8_t*>(&world->players[3])[kRecordSuccessor] = static_cast<uint8_t>(heir); }
  bool Gone(const UnitRecord& u) { return (u.unitFlags & kUnitGone) != 0; }
  World& w = *world;
};

// With heir 5, even the tank on a hex owned by 4 and the plane on an unowned hex go to 5, and the
// tank's morale of 0.8 is halved to 0.4.
TEST_F(HandOverTest, EveryUnitGoesToTheHeirWhenThereIsOne) {
  SetHeir(5);
  Own(2, 2, 4);
  UnitRecord& tank = Place(3, kTank, 1.0f, 2, 2);
  UnitRecord& reserve = Reserve(3, kTank, 1.0f, 0, 0);
  UnitRecord& plane = Place(3, kPlane, 1.0f, 3, 3);  // unowned hex
  tank.morale = 0.8f;
  TransferPlayerUnits(w, w.players[3], 0);
  EXPECT_EQ(tank.owner, 5);
  EXPECT_EQ(reserve.owner, 5);  // placed at the heir's capital
  EXPECT_EQ(reserve.x, 1);
  EXPECT_EQ(reserve.y, 5);
  EXPECT_EQ(plane.owner, 5);
  EXPECT_EQ(tank.morale, 0.4f);  // mode 0 keeps no ratings
  EXPECT_EQ(w.unitTables.Slot(kUnitTableOnMap, 5, 0)->At(1).unit, &tank);
}

// With no heir, each unit follows the owner of the hex it stands on: (2, 2) goes to 4 and (4, 4)
// goes to 6.
TEST_F(HandOverTest, WithoutAnHeirAUnitGoesToTheOwnerOfItsHex) {
  Own(2, 2, 4);
  Own(4, 4, 6);
  UnitRecord& tank = Place(3, kTank, 1.0f, 2, 2);
  UnitRecord& other = Place(3, kTank, 1.0f, 4, 4);
  tank.morale = 0.8f;
  TransferPlayerUnits(w, w.players[3], 1);
  EXPECT_EQ(tank.owner, 4);
  EXPECT_EQ(other.owner, 6);
  EXPECT_EQ(tank.morale, 0.8f);  // any other mode keeps the ratings
}

// The carried tank's own x2, y2 point at a hex of 6, yet it goes to 4, the owner of its carrier's
// hex; the uncarried one follows x2, y2 to 6.
TEST_F(HandOverTest, ACarriedUnitGoesToTheOwnerOfItsCarriersHex) {
  Own(2, 2, 4);
  Own(4, 1, 6);
  UnitRecord& ship = Place(5, kShip, 1.0f, 2, 2);
  UnitRecord& tank = Reserve(3, kTank, 1.0f, 0, 0);
  tank.carrier = ship.id;
  tank.x2 = 4;
  tank.y2 = 1;
  UnitRecord& lost = Reserve(3, kTank, 1.0f, 0, 0);  // no carrier: its way
  lost.x2 = 4;
  lost.y2 = 1;
  TransferPlayerUnits(w, w.players[3], 0);
  EXPECT_EQ(tank.owner, 4);
  EXPECT_EQ(lost.owner, 6);
}

// An unowned hex, a reserve unit with no heir and a hex owned by player 3 itself all leave no
// taker: each unit is marked gone and keeps owner 3.
TEST_F(HandOverTest, AUnitWithNoOneToGoToIsDestroyed) {
  UnitRecord& tank = Place(3, kTank, 1.0f, 2, 2);  // unowned hex
  UnitRecord& nowhere = Reserve(3, kTank, 1.0f, 0, 0);
  Own(4, 4, 3);  // the region's own hex: no one to take it
  UnitRecord& home = Place(3, kTank, 1.0f, 4, 4);
  TransferPlayerUnits(w, w.players[3], 0);
  EXPECT_TRUE(Gone(tank));
  EXPECT_TRUE(Gone(nowhere));
  EXPECT_TRUE(Gone(home));
  EXPECT_EQ(tank.owner, 3);
}

// In mode 1 an idle stock unit in reserve goes to the heir, while one placed on the map is
// destroyed.
TEST_F(HandOverTest, StockGoesToTheHeirOnlyWhenIdleOutsideElimination) {
  SetHeir(5);
  UnitRecord& idle = Reserve(3, kStockClass, 4.0f, 0, 0);
  UnitRecord& loaded = Place(3, kStockClass, 4.0f, 2, 2);
  TransferPlayerUnits(w, w.players[3], 1);
  EXPECT_EQ(idle.owner, 5);
  EXPECT_FALSE(Gone(idle));
  EXPECT_TRUE(Gone(loaded));
}

// Mode 0 destroys stock even with an heir; without an heir, mode 1 destroys it even when a hex
// owner exists.
TEST_F(HandOverTest, StockIsDestroyedOnEliminationAndWithoutAnHeir) {
  SetHeir(5);
  UnitRecord& idle = Reserve(3, kStockClass, 4.0f, 0, 0);
  TransferPlayerUnits(w, w.players[3], 0);
  EXPECT_TRUE(Gone(idle));
  SetHeir(0);
  Own(2, 2, 4);
  UnitRecord& again = Reserve(3, kStockClass, 4.0f, 2, 2);
  TransferPlayerUnits(w, w.players[3], 1);
  EXPECT_TRUE(Gone(again));
}

// A facility stays with owner 3, is not destroyed and keeps slot 1 of 3's facility table.
TEST_F(HandOverTest, FacilitiesStayWithTheirHexes) {
  SetHeir(5);
  Own(2, 2, 3);
  UnitRecord& depot = Place(3, kDepot, 1.0f, 2, 2);
  TransferPlayerUnits(w, w.players[3], 0);
  EXPECT_EQ(depot.owner, 3);
  EXPECT_FALSE(Gone(depot));
  EXPECT_EQ(w.unitTables.Slot(kUnitTableOnMap, 3, kUnitCategoryFacility)->At(1).unit, &depot);
}

// A unit under construction and listed on order is destroyed, not handed on, and keeps owner 3.
TEST_F(HandOverTest, UnitsOnOrderAreDestroyedAsTheyAreHandedOn) {
  SetHeir(5);
  UnitRecord& building = Reserve(3, kTank, 1.0f, 0, 0);
  building.orders[kPostureBits] |= kPostureUnderConstruction;
  AppendUnitPtr(w, kUnitTableOnOrder, 3, 0, building);
  TransferPlayerUnits(w, w.players[3], 0);
  EXPECT_TRUE(Gone(building));
  EXPECT_EQ(building.owner, 3);
}

}  // namespace
