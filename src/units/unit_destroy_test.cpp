/*
 * Tests UnitDestroy against a fixture world where player 3 is a computer player with 5 land and 2
 * sea units counted on the map, 4 in reserve and forces on the map worth 1000. Each test places or
 * reserves units, calls UnitDestroy with 0 (losses booked) or 1 (quiet), then checks the returned
 * count, the owner's counters and loss values, the unit's own fields, the hex chains and the hex
 * mark block. Units are built by the shared fixture World6, whose Place, Reserve and Load set up
 * classes, strengths and cargo links.
 */
#include "units/unit_destroy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "units/handover_test_world.h"
#include "units/unit_player_fields.h"

namespace {

using namespace handover_test;
namespace uf = unitfields;

// Readers for the owner's counters: Lost takes 4-byte ints from kUnitsLost, while OnMap and
// ReserveCount take 2-byte shorts by class index, so index 0 is land, 2 is sea and 4 is the
// facility count, matching the byte offsets 0, 4 and 8 that SetUp and the depot test write.
int32_t Lost(const PlayerRecord& r, int i) { return uf::Int(r, uf::kUnitsLost + 4 * static_cast<size_t>(i)); }
int16_t OnMap(const PlayerRecord& r, int c) { return uf::Short(r, uf::kMapCounts + 2 * static_cast<size_t>(c)); }
int16_t ReserveCount(const PlayerRecord& r, int c) { return uf::Short(r, uf::kReserveCounts + 2 * static_cast<size_t>(c)); }

class UnitDestroyTest : public ::testing::Test, public World6 {
 protected:
  void SetUp() override {
    PlayerRecord& p = world->players[3];
    p.kind = kKindComputer;
    uf::SetShort(p, uf::kMapCounts + 0, 5);      // land
    uf::SetShort(p, uf::kMapCounts + 4, 2);      // sea
    uf::SetShort(p, uf::kReserveCounts + 0, 4);
    uf::SetReal(p, uf::kForcesOnMap, 1000.0f);
  }

  World& w = *world;  // no test here replaces the world
};

// The three units are counted together: 3 is returned, each of the three loss counters rises by 3,
// sea goes 2 to 1, land 5 to 3, and 200 + 30 + 15 = 245 is booked.
TEST_F(UnitDestroyTest, ACarrierWithTwoCarriedUnitsCountsThreeAndBooksThreeLosses) {
  UnitRecord& ship = Place(3, kShip, 2.0f, 2, 2);  // strength 2, value 200
  UnitRecord& a = Place(3, kTank, 1.0f, 2, 2);     // strength 10, value 30
  UnitRecord& b = Place(3, kTank, 0.5f, 2, 2);     // strength 5, value 15
  Load(ship, a);
  Load(ship, b);
  ASSERT_TRUE(InChainA(2, 2, ship));
  EXPECT_EQ(UnitDestroy(w, ship, 0), 3);
  const PlayerRecord& p = w.players[3];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lost(p, i), 3);
  EXPECT_EQ(OnMap(p, 2), 1);
  // The carried units stood in no chain but were on the map: counted there.
  EXPECT_EQ(OnMap(p, 0), 3);
  // 1000 - 200 - 30 - 15 booked as losses.
  EXPECT_EQ(uf::Real(p, uf::kForcesOnMap), 755.0f);
  EXPECT_EQ(uf::Real(p, uf::kLossValueA), 245.0f);
  EXPECT_EQ(uf::Real(p, uf::kLossValueD), 245.0f);
  for (UnitRecord* u : {&ship, &a, &b}) {
    EXPECT_TRUE(u->unitFlags & kUnitGone);
    EXPECT_EQ(u->strength, 0.0f);
    EXPECT_EQ(u->tableEntry, nullptr);
    EXPECT_TRUE(u->orders[kPostureBits] & kPostureInReserve);
    EXPECT_TRUE(u->ordersShown[kPostureBits] & kPostureInReserve);
  }
  EXPECT_FALSE(InChainA(2, 2, ship));
  // The ship's on-map table entry no longer points to a unit.
  EXPECT_EQ(w.unitTables.Slot(kUnitTableOnMap, 3, 2)->At(1).unit, nullptr);
}

TEST_F(UnitDestroyTest, QuietDestructionBooksNoLosses) {
  UnitRecord& ship = Place(3, kShip, 2.0f, 2, 2);
  UnitRecord& a = Place(3, kTank, 1.0f, 2, 2);
  Load(ship, a);
  // Flag 1 still destroys and counts the carried tank, returning 2, but books no loss: forces stay
  // at 1000 while the sea count drops to 1 and land to 4.
  EXPECT_EQ(UnitDestroy(w, ship, 1), 2);
  const PlayerRecord& p = w.players[3];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lost(p, i), 0);
  EXPECT_EQ(uf::Real(p, uf::kForcesOnMap), 1000.0f);
  EXPECT_EQ(uf::Real(p, uf::kLossValueA), 0.0f);
  // The counts still follow the units.
  EXPECT_EQ(OnMap(p, 2), 1);
  EXPECT_EQ(OnMap(p, 0), 4);
}

TEST_F(UnitDestroyTest, AnAlreadyDestroyedUnitReturnsZeroAndChangesNothing) {
  UnitRecord& tank = Place(3, kTank, 1.0f, 1, 1);
  tank.unitFlags |= kUnitGone;
  // A non-zero order word, so that any write to the gone unit's orders shows up in the byte
  // comparison below.
  tank.orders[3] = 0x00030003;
  const UnitImage before = tank;
  std::vector<uint8_t> player(sizeof(PlayerRecord));
  std::memcpy(player.data(), &w.players[3], sizeof(PlayerRecord));
  EXPECT_EQ(UnitDestroy(w, tank, 0), 0);
  EXPECT_EQ(std::memcmp(&before, static_cast<UnitImage*>(&tank), sizeof(UnitImage)), 0);
  EXPECT_EQ(std::memcmp(player.data(), &w.players[3], sizeof(PlayerRecord)), 0);
  EXPECT_TRUE(InChainA(1, 1, tank));
  EXPECT_NE(tank.tableEntry, nullptr);
}

// A stock item returns 0 and leaves every count and loss counter alone, yet its orders and
// strength are zeroed and its value still reaches kLossValueA.
TEST_F(UnitDestroyTest, AStockItemCountsNothingButLosesItsOrdersAndStrength) {
  UnitRecord& fuel = Place(3, kStockClass, 6.0f, 1, 1);
  fuel.orders[kDestination] = 0x00040004;
  fuel.orders[kOrderFlags] = 1u << 18;
  fuel.orders[kOrderId] = 7;
  fuel.orders[kFireUnit] = 0x555;
  EXPECT_EQ(UnitDestroy(w, fuel, 0), 0);
  const PlayerRecord& p = w.players[3];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lost(p, i), 0);
  EXPECT_EQ(OnMap(p, 0), 5);
  EXPECT_EQ(ReserveCount(p, 0), 4);
  EXPECT_EQ(fuel.strength, 0.0f);
  EXPECT_EQ(fuel.orders[kDestination], 0u);
  EXPECT_EQ(fuel.orders[kOrderId], 0u);
  EXPECT_EQ(fuel.orders[kFireUnit], 0u);
  // No order command was outstanding: the display copy follows at once.
  EXPECT_EQ(std::memcmp(&fuel.orders, &fuel.ordersShown, sizeof(OrderBlock)), 0);
  // The stock's value (6 x 1) is still a loss to its owner.
  EXPECT_EQ(uf::Real(p, uf::kLossValueA), 6.0f);
}

// Destroying a reserve unit takes it off the reserve count (4 to 3), not the map count, which
// stays at 5.
TEST_F(UnitDestroyTest, AReserveUnitComesOffTheReserveCount) {
  UnitRecord& tank = Reserve(3, kTank, 1.0f, 1, 1);
  EXPECT_EQ(UnitDestroy(w, tank, 0), 1);
  EXPECT_EQ(ReserveCount(w.players[3], 0), 3);
  EXPECT_EQ(OnMap(w.players[3], 0), 5);
}

// Destroying a facility returns 0 and leaves its count of 1 in place; 0.9 of its value goes back
// to soldiers and 0.1 is booked to kLossValueB.
TEST_F(UnitDestroyTest, AFacilityRefundsNineTenthsOfItsValueAndCountsNothing) {
  UnitRecord& depot = Place(3, kDepot, 5.0f, 3, 3);  // strength 5, value 100
  w.players[3].soldiers = 10.0f;
  uf::SetShort(w.players[3], uf::kMapCounts + 8, 1);
  EXPECT_EQ(UnitDestroy(w, depot, 0), 0);
  const PlayerRecord& p = w.players[3];
  // In the game's rounding toward zero 0.9 x 100 is just below 90.
  volatile float value = 100.0f;
  EXPECT_EQ(p.soldiers, 10.0f + 0.9f * value);
  EXPECT_LT(p.soldiers, 100.0f);
  EXPECT_EQ(uf::Real(p, uf::kLossValueB), 0.1f * value);
  EXPECT_EQ(Lost(p, 0), 0);
  EXPECT_EQ(OnMap(p, 4), 1);
}

// Unlike the stock test, pending order commands hold the display copy: five pending drop to two,
// and the shown destination keeps its old value.
TEST_F(UnitDestroyTest, PendingOrderCommandsKeepTheDisplayCopyUntilTheyAreDone) {
  UnitRecord& tank = Place(3, kTank, 1.0f, 1, 1);
  tank.pendingOrders = 5;
  tank.ordersShown[kDestination] = 0x00020002;
  UnitDestroy(w, tank, 0);
  // Three updates of the orders, each one count.
  EXPECT_EQ(tank.pendingOrders, 2);
  EXPECT_EQ(tank.ordersShown[kDestination], 0x00020002u);
}

// With the fort still there the mark byte reads 2 after the tank goes; once the fort goes it reads
// 0 and the block stays allocated.
TEST_F(UnitDestroyTest, TheHexMarksFollowTheUnitsLeft) {
  UnitRecord& fort = Place(3, kFort, 1.0f, 4, 4);
  UnitRecord& tank = Place(3, kTank, 1.0f, 4, 4);
  UnitDestroy(w, tank, 0);
  HexUnitStack* stack = LoadHexStack(Cell(4, 4));
  ASSERT_NE(stack, nullptr);
  ASSERT_NE(stack->extra, nullptr);
  EXPECT_EQ(stack->extra->bytes10[1], 2);
  UnitDestroy(w, fort, 0);
  EXPECT_EQ(stack->extra->bytes10[1], 0);
}

// A hex whose units leave no mark gets no extra state block at all.
TEST_F(UnitDestroyTest, NoMarkMakesNoStateBlock) {
  UnitRecord& tank = Place(3, kTank, 1.0f, 4, 4);
  UnitDestroy(w, tank, 0);
  HexUnitStack* stack = LoadHexStack(Cell(4, 4));
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->extra, nullptr);
}

// The objective class is copied from the tank class, after resizing the table so kObjectiveClass
// is a valid index; even a quiet loss puts its owner out while player 4 is untouched.
TEST_F(UnitDestroyTest, LosingAnObjectiveUnitPutsItsOwnerToTheTest) {
  w.unitClasses.resize(100);
  w.unitClasses[kObjectiveClass] = w.unitClasses[kTank];
  UnitRecord& goal = Place(3, kObjectiveClass, 1.0f, 1, 1);
  w.players[4].kind = kKindComputer;
  EXPECT_EQ(UnitDestroy(w, goal, 1), 1);
  EXPECT_EQ(w.players[3].kind, kKindOut);
  EXPECT_EQ(w.players[4].kind, kKindComputer);
}

}  // namespace
