/*
 * Tests CreateUnitBatch against a small world: an 8 x 6 map with three classes (a land unit, an
 * aircraft and a stock class), player 0's command counter at 500 and player 2 as the owner. Each
 * test makes a batch, then checks the new units' ids and fields. It also checks where they are
 * filed, through the owner's per-category counts (read as raw little-endian i16 words at fixed
 * byte offsets) and through the reserve and on-map tables. Reserve filing, map edges, wrapping,
 * aircraft fuel, stock classes and empty requests each get their own case.
 */
#include "units/unit_batch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim/command_counts.h"
#include "sim/command_test_world.h"
#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "world/unit_tables.h"
#include "world/data_tables.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "records/le_bytes.h"

namespace unit_batch_test {
namespace {

// Indices into the eight class records the fixture sets up.
constexpr int kTank = 4;
constexpr int kFighter = 5;
constexpr int kShells = 6;

// An 8 x 6 map of ten distance units a hex; player 2 gets the units, which
// each test gathers in `made`.
class UnitBatch : public ::testing::Test, public CommandTestWorld {
 protected:
  UnitBatch() {
    World& w = *world;
    w.mapHeader.hexScale = 10;
    w.mapHeader.scale = 1.0f;
    // Only eight records, so class 99 in the last test names no class.
    w.unitClasses.assign(8, UnitClassRecord{});
    UnitClassRecord& tank = w.unitClasses[kTank];
    std::strcpy(tank.name, "Tank");
    tank.typeByte = 3;
    // With unit size 1 this gives the strength of 10 that the tests expect.
    tank.strengthPerSize = 10;
    tank.buildWorkPerPoint = 2.0f;
    tank.kind = 0;
    tank.speed = 240;  // speed
    tank.fuelUse = 0.5f;
    tank.fuelCapacity = 2.5f;
    tank.ammoCapacity = 4.0f;
    tank.carryCapacity = 1.5f;  // supply capacity
    UnitClassRecord& fighter = w.unitClasses[kFighter];
    std::strcpy(fighter.name, "Fighter");
    // Strength 4 yields the 12 units of fuel checked later (4 x 3).
    fighter.strengthPerSize = 4;
    fighter.kind = 1;
    fighter.fuelCapacity = 3.0f;
    UnitClassRecord& shells = w.unitClasses[kShells];
    std::strcpy(shells.name, "Shells");
    // A batch of 300 therefore has strength 600.
    shells.strengthPerSize = 2;
    shells.flags = kClassStock;
    for (auto& row : w.techEffects)
      for (float& f : row) f = 1.0f;
    // Ids come from this counter: a batch of three takes 501 to 503 and leaves it at 503.
    w.players[0].commandCounter = 500;
    w.players[2].simPolicy.defsetadvorders[1] = 0x7000;  // bits 12-13 and one more
  }
  PlayerRecord& Owner() { return world->players[2]; }
  // Reads the i16 at the byte offset plus two bytes per category, as CreateUnitBatch writes it.
  int16_t Count(size_t at, int category) {
    return le::LoadI16(reinterpret_cast<const uint8_t*>(&Owner()) + at + 2 * static_cast<size_t>(category));
  }
  // Counts player 2's units filed in the table under the category.
  int Filed(int table, int category) {
    int n = 0;
    ForEachTableUnit(world->unitTables, table, 2, category, [&](UnitRecord&) { ++n; });
    return n;
  }
  // Cells are stored row by row, eight to a row.
  HexCell& Cell(int x, int y) { return world->cells[static_cast<size_t>(y * 8 + x)]; }

  std::vector<UnitRecord*> made;
};

// The same offsets that unit_batch.cpp uses for the map and reserve counts.
constexpr size_t kMapCounts = 12112;
constexpr size_t kReserveCounts = 12124;

TEST_F(UnitBatch, ABatchAtNoPlaceGoesToTheReserveWithIdsFromPlayerZerosCounter) {
  // Position 0 places no unit on a hex, so all three units go to the reserve.
  CreateUnitBatch(*world, Owner(), kTank, 3, 0, false, false, &made);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(CommandCounter(world->players[0]), 503u);
  for (size_t i = 0; i < 3; ++i) {
    UnitRecord& u = *made[i];
    EXPECT_EQ(u.id, 501u + i);
    EXPECT_EQ(FindUnitById(*world, u.id), &u);
    EXPECT_EQ(u.owner, 2);
    EXPECT_FALSE(u.unitFlags & kUnitProvisional);
    EXPECT_EQ(u.buildWork, 0.0f);
    EXPECT_EQ(u.strength, 10.0f);
    EXPECT_EQ(u.orders[kPostureBits], kPostureInReserve);
    EXPECT_EQ(u.orders[kStateFlags], 0u);
    EXPECT_EQ(u.orders[kOrdersHeader] & 0x3000u, 0x3000u);
    EXPECT_EQ(u.ordersShown.words[kPostureBits], kPostureInReserve);
    // Only a fully equipped unit has its efficiency set to 1.2; this 0.8 is left as unit creation
    // gave it.
    EXPECT_EQ(u.efficiency, 0.8f);
    EXPECT_EQ(u.fuel, 0.0f);  // a land unit not equipped
  }
  EXPECT_EQ(Filed(kUnitTableReserve, 0), 3);
  EXPECT_EQ(Filed(kUnitTableOnMap, 0), 0);
  EXPECT_EQ(Count(kReserveCounts, 0), 3);
  EXPECT_EQ(Count(kMapCounts, 0), 0);
}

TEST_F(UnitBatch, UnitsForTheMapStandOnTheirHexFullyEquipped) {
  // The x coordinate sits in the low 16 bits and y in the high 16 bits: hex (3, 2).
  const uint32_t position = 3u | (2u << 16);
  CreateUnitBatch(*world, Owner(), kTank, 2, position, false, true, &made);
  ASSERT_EQ(made.size(), 2u);
  for (UnitRecord* u : made) {
    EXPECT_EQ(u->x, 3);
    EXPECT_EQ(u->y, 2);
    EXPECT_EQ(u->orders[kPostureBits], 0u);
    EXPECT_EQ(u->morale, 1.0f);
    EXPECT_EQ(u->training, 1.0f);
    EXPECT_EQ(u->efficiency, 1.2f);
    EXPECT_EQ(u->experience, 5.0f);
    EXPECT_EQ(u->fuel, 25.0f);    // 10 x 2.5
    EXPECT_EQ(u->supply, 15.0f);  // 10 x 1.5
    EXPECT_EQ(u->ammo, 40.0f);    // 10 x 4
    // Speed 240 over hexes of 10 is 24; the stores last (15 x 8 + 25) /
    // (10 x 0.5) = 29 hexes' worth: 24 x 29 + 0.9 = 696.9, so 696.
    EXPECT_EQ(u->rangeLeft, 696);
    EXPECT_EQ(u->speedFactor, 1.0f);
    ASSERT_NE(u->tableEntry, nullptr);
    EXPECT_EQ(u->tableEntry->position, position);
  }
  EXPECT_EQ(Filed(kUnitTableOnMap, 0), 2);
  EXPECT_EQ(Count(kMapCounts, 0), 2);
  EXPECT_EQ(Count(kReserveCounts, 0), 0);
  const HexUnitStack* stack = LoadHexStack(Cell(3, 2));
  ASSERT_NE(stack, nullptr);
  // Chain A in id order.
  EXPECT_EQ(stack->chainA[0], made[0]);
  EXPECT_EQ(made[0]->nextInChainA, made[1]);
  // Chain B of the hex also gets a unit.
  EXPECT_NE(stack->chainB[0], nullptr);
}

TEST_F(UnitBatch, ReserveWhenAskedOrOffTheMap) {
  CreateUnitBatch(*world, Owner(), kTank, 1, 3u | (2u << 16), true, false, &made);
  CreateUnitBatch(*world, Owner(), kTank, 1, 3u | (9u << 16), false, false, &made);  // row 9 is off the map
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->orders[kPostureBits], kPostureInReserve);
  EXPECT_EQ(made[1]->orders[kPostureBits], kPostureInReserve);
  EXPECT_EQ(Filed(kUnitTableReserve, 0), 2);
  // Neither unit stands on (3, 2): the one asked for the reserve leaves the hex stack unset.
  EXPECT_EQ(LoadHexStack(Cell(3, 2)), nullptr);
}

// A column beyond the edge of a map that does not wrap is no hex: the unit
// waits in the reserve rather than standing on the hex the column would wrap
// onto. On a map that wraps it stands on that hex, its column brought back.
TEST_F(UnitBatch, AColumnOffTheMapWrapsOnlyOnAWrappingMap) {
  // Column 9 lies beyond the eight columns, and this map does not wrap yet.
  CreateUnitBatch(*world, Owner(), kTank, 1, 9u | (2u << 16), false, false, &made);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->orders[kPostureBits], kPostureInReserve);
  EXPECT_EQ(Filed(kUnitTableReserve, 0), 1);
  EXPECT_EQ(Filed(kUnitTableOnMap, 0), 0);
  EXPECT_EQ(LoadHexStack(Cell(1, 2)), nullptr);

  reinterpret_cast<uint8_t*>(&world->mapHeader)[67] = 1;  // wraps east-west
  CreateUnitBatch(*world, Owner(), kTank, 1, 9u | (2u << 16), false, false, &made);
  ASSERT_EQ(made.size(), 2u);
  UnitRecord& u = *made[1];
  EXPECT_EQ(u.orders[kPostureBits], 0u);
  // Column 9 on a map eight wide wraps to column 1.
  EXPECT_EQ(u.x, 1);
  EXPECT_EQ(u.y, 2);
  ASSERT_NE(u.tableEntry, nullptr);
  EXPECT_EQ(u.tableEntry->position, 1u | (2u << 16));
  // Order word 4 and its shown copy both hold the wrapped hex.
  EXPECT_EQ(u.orders[4], 1u | (2u << 16));
  EXPECT_EQ(u.ordersShown[4], 1u | (2u << 16));
  const HexUnitStack* stack = LoadHexStack(Cell(1, 2));
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->chainA[0], &u);
  EXPECT_EQ(Filed(kUnitTableOnMap, 0), 1);
}

TEST_F(UnitBatch, AnAircraftNotEquippedStillGetsItsFuel) {
  // A fighter sent to the reserve without equipment still gets its fuel, as CreateUnitBatch fills
  // fuel for a unit with moveKind 1.
  CreateUnitBatch(*world, Owner(), kFighter, 1, 0, true, false, &made);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->fuel, 12.0f);  // 4 x 3
  EXPECT_EQ(made[0]->ammo, 0.0f);
  EXPECT_EQ(Filed(kUnitTableReserve, 1), 1);
}

TEST_F(UnitBatch, AStockClassMakesOneUnitOfTheWholeCountInTheReserve) {
  // A stock class makes one unit for the whole count and uses a single id, 501.
  CreateUnitBatch(*world, Owner(), kShells, 300, 0, false, false, &made);
  ASSERT_EQ(made.size(), 1u);
  UnitRecord& u = *made[0];
  EXPECT_EQ(u.id, 501u);
  EXPECT_EQ(u.strength, 600.0f);  // 2 x 300
  // Only the low byte of the count is kept: 300 & 0xFF is 44.
  EXPECT_EQ(u.stockCountLow, 300 & 0xFF);
  EXPECT_EQ(u.buildWork, 0.0f);
  EXPECT_FALSE(u.unitFlags & kUnitProvisional);
  EXPECT_EQ(u.orders[kPostureBits], kPostureInReserve);
  EXPECT_EQ(Filed(kUnitTableReserve, kUnitCategoryStock), 1);
  EXPECT_EQ(Filed(kUnitTableOnOrder, kUnitCategoryStock), 0);
}

TEST_F(UnitBatch, NothingForNoCountOrNoClass) {
  // A count of 0 and a missing class both return before any id is drawn, so the counter stays at
  // 500.
  CreateUnitBatch(*world, Owner(), kTank, 0, 0, true, false, &made);
  CreateUnitBatch(*world, Owner(), 99, 2, 0, true, false, &made);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(world->units, nullptr);
  EXPECT_EQ(CommandCounter(world->players[0]), 500u);
}

}  // namespace
}  // namespace unit_batch_test
