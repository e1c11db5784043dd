/*
 * Tests the facility step against a small fire-test world. FacilityWorld adds a tower class that
 * is a facility with zero ranges, makes players 1 to 3 computer players, and gives every cell the
 * level byte 2. Build places a player 1 tower at (2,2) with the given strength. Most tests are
 * tables of rows that check turning, sweeping, scan periods, wake countdowns, spotting, firing,
 * stock loading, self-resupply and sharing supply.
 */
#include "units/facilities/facility_step.h"

#include <gtest/gtest.h>

#include "records/unit_table_arrays.h"
#include "units/transport/cargo_boarding.h"
#include "units/unit_player_fields.h"
#include "units/combat/fire_test_world.h"
#include "units/step/unit_side_steps.h"
#include "world/scenario_settings.h"

using namespace fire_test;

namespace {

namespace uf = unitfields;

// Class index of the tower, inside the 20 classes the fixture sizes.
constexpr int kTower = 18;

class FacilityWorld : public FireWorld {
 public:
  FacilityWorld() {
    World& w = *world;
    w.unitClasses.resize(20);
    UnitClassRecord& c = w.unitClasses[kTower];
    std::strcpy(c.name, "Tower");
    c.strengthPerSize = 1;
    c.valuePerPoint = 1;
    c.flags = kClassFacility;
    SetRanges(c, 0.0f, 0.0f, 0.0f, 0.0f);
    for (int p = 1; p <= 3; ++p) w.players[p].kind = kKindComputer;
    // A byte of 2 reads as hex level 1, so sweeping can run.
    w.cellBytes.assign(w.cells.size(), 2);  // level 1 everywhere
  }
  UnitClassRecord& Tower() { return world->unitClasses[kTower]; }
  UnitRecord& Build(float strength) {
    UnitRecord& f = Place(1, kTower, 1.0f, 2, 2);
    f.strength = strength;
    f.efficiency = f.morale = 0.8f;
    return f;
  }
};

// Tests that need a fresh world for each row make their own local FacilityWorld instead of using
// this fixture's.
class FacilityStepTest : public ::testing::Test, public FacilityWorld {};

TEST_F(FacilityStepTest, FacingTurnsTheShorterWay) {
  struct Row {
    int current, wanted, next;
  } rows[] = {{23, 1, 0}, {0, 1, 1}, {0, 12, 23}, {5, 5, 5}, {3, 10, 4}, {10, 3, 9}, {1, 23, 0}};
  for (const Row& r : rows) EXPECT_EQ(FacilityFacingStep(r.current, r.wanted), r.next) << r.current << "->" << r.wanted;
}

TEST_F(FacilityStepTest, SweepAtItsBounds) {
  struct Row {
    int value;
    bool down;
    int mode, nextValue;
    bool nextDown;
  } rows[] = {
      {20, false, 1, 10, false},  // mode 1 jumps back to the lower bound
      {20, false, 2, 20, true},   // mode 2 turns round...
      {20, true, 2, 19, true},    // ...and runs down
      {10, true, 2, 10, false},   // at the lower bound it turns up again
      {10, true, 1, 10, false},
      {15, false, 1, 16, false},
  };
  for (const Row& r : rows) {
    const FacilitySweep s = FacilitySweepStep({r.value, r.down}, r.mode, 10, 20);
    EXPECT_EQ(s.value, r.nextValue) << r.value << " mode " << r.mode;
    EXPECT_EQ(s.down, r.nextDown) << r.value << " mode " << r.mode;
  }
}

TEST_F(FacilityStepTest, ScanPeriodByFireRate) {
  struct Row {
    int fireRate;
    bool engaged;
    int period;
  } rows[] = {{7, false, 1}, {9, false, 1}, {2, false, 6}, {2, true, 18}, {0, false, 8}};
  for (const Row& r : rows) EXPECT_EQ(FacilityScanPeriod(r.fireRate, r.engaged), r.period) << r.fireRate;
}

TEST_F(FacilityStepTest, FacingMovesOnlyWhenTheFireTimerIsDown) {
  struct Row {
    uint8_t fireTimer;
    int minutes;
    uint8_t facing;
  } rows[] = {{0, 1, 0}, {3, 1, 23}, {3, 3, 0}};
  for (const Row& r : rows) {
    UnitRecord& f = Build(1.0f);
    f.angle2 = 23;
    f.wantedAngle2 = 1;
    f.countdowns[1] = r.fireTimer;
    RunFacilityStep(*world, f, r.minutes);
    EXPECT_EQ(f.angle2, r.facing) << int{r.fireTimer};
    EXPECT_FALSE(f.unitFlags & kUnitStepped);  // turning is work
    // Each row retires its facility before the next row builds another on the same hex.
    f.unitFlags |= kUnitGone;
  }
}

// A facility without strength keeps its entry as it was and nothing else
// of its step runs; an idle one is woken by what it has to do.
TEST_F(FacilityStepTest, WhenAnIdleFacilityWakesNext) {
  struct Row {
    const char* what;
    float strength;
    int16_t sweepMode;
    uint16_t spotValue;
    float ammoCapacity;
    uint32_t rules;
    uint8_t unitType;
    int countdown, minutesSince, fireTimer;
  } rows[] = {
      {"no strength", 0.0f, 1, 0, 0.0f, 0, 0, 0, 7, 5},
      {"sweeping", 1.0f, 1, 0, 0.0f, 0, 0, 8, 0, 4},
      {"nothing to do", 1.0f, 0, 0, 0.0f, 0, 0, 254, 0, 4},
      {"spots, unarmed, no fog", 1.0f, 0, 20, 0.0f, 0, 6, 143, 0, 4},
      {"spots, armed, no fog", 1.0f, 0, 20, 5.0f, 0, 6, 71, 0, 4},
      {"spots under fog, period 7", 1.0f, 0, 20, 0.0f, kGameFlagFog, 6, 71, 0, 4},
      {"spots under fog, period 1", 1.0f, 0, 20, 0.0f, kGameFlagFog, 1, 119, 0, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Stores the row's sweep mode and spot value as 16-bit little-endian values at byte offsets 64
    // and 118 of the tower's class record.
    le::Store16(reinterpret_cast<uint8_t*>(&Tower()) + 64, static_cast<uint16_t>(r.sweepMode));
    le::Store16(reinterpret_cast<uint8_t*>(&Tower()) + 118, r.spotValue);
    Tower().ammoCapacity = r.ammoCapacity;
    world->scenario.head.gameFlags = (1u << 3) | r.rules;
    UnitRecord& f = Build(r.strength);
    f.unitType = r.unitType;
    // Marking the facility stepped beforehand makes it count as idle before the step.
    f.unitFlags |= kUnitStepped | kUnitFullySupplied;  // idle before the step
    f.ammo = 5.0f;
    ASSERT_NE(f.tableEntry, nullptr);
    f.tableEntry->countdown = 0;
    f.tableEntry->minutesSince = 7;
    // A fire timer of 5, lowered to 4, keeps the fire phase from running, so 4 is expected in
    // every row that gets past the strength check.
    f.countdowns[1] = 5;
    RunFacilityStep(*world, f, 1);
    EXPECT_EQ(f.tableEntry->countdown, r.countdown);
    EXPECT_EQ(f.tableEntry->minutesSince, r.minutesSince);
    EXPECT_EQ(f.countdowns[1], r.fireTimer);
    f.unitFlags |= kUnitGone;
  }
}

TEST_F(FacilityStepTest, SpottingRefreshAndItsTimer) {
  struct Row {
    uint8_t unitType;
    uint16_t spotValue;
    uint8_t timer, ownHex;
  } rows[] = {
      {1, 10, 120, 0},   // period 1; a spot value of 10 never marks its own hex
      {6, 10, 72, 0},    // period 7: 840 & 255
      {1, 11, 120, 11},  // above 10 it does
  };
  world->scenario.head.gameFlags = (1u << 3) | kGameFlagFog;
  for (const Row& r : rows) {
    // The spotting map is cleared for each row and holds one entry per cell per player.
    world->spottingMap.assign(world->cells.size() * kMaxPlayers, 0);
    le::Store16(reinterpret_cast<uint8_t*>(&Tower()) + 118, r.spotValue);
    UnitRecord& f = Build(1.0f);
    f.unitType = r.unitType;
    RunFacilityStep(*world, f, 1);
    EXPECT_EQ(f.countdown5, r.timer) << int{r.unitType};
    // Hex (2,2) sits at index 2 x 6 + 2, and the tower owner's entry is player 1.
    EXPECT_EQ(world->spottingMap[(2 * 6 + 2) * kMaxPlayers + 1], r.ownHex) << r.spotValue;
    f.unitFlags |= kUnitGone;
  }
}

TEST_F(FacilityStepTest, AnArmedFacilityFiresAtAnEnemyNextToIt) {
  // Ranges of 35 and ammunition of 10 cover a shot at the hex next door.
  SetRanges(Tower(), 35.0f, 35.0f, 35.0f, 35.0f);
  for (int type = 0; type < 6; ++type) Tower().attackValues[type] = 10;
  Tower().ammoCapacity = 10.0f;
  UnitRecord& f = Build(1.0f);
  f.ammo = 10.0f;
  // A player 2 gun placed at (2,3), beside the tower.
  UnitRecord& enemy = Unit(2, kGun, 10.0f, 2, 3);
  const float before = enemy.strength;
  RunFacilityStep(*world, f, 1);
  EXPECT_EQ(f.fireTarget, enemy.id);
  EXPECT_LT(enemy.strength, before);
}

// A stock ordered in is pulled a point a step for as many points as its
// order counts (255: every one; an order without a count, the one found);
// the pool emptied leaves the store.
TEST_F(FacilityStepTest, StockOrderedInIsPulledAPointAStepAsItsOrderCounts) {
  struct Row {
    const char* what;
    uint32_t header;
    bool ordered;
    int steps;
    float aboard;
    bool lookAgain;  // looks again the next minute
    uint8_t level = 0;
    float size = 5.0f;
  } rows[] = {
      {"one step", 0, true, 1, 1.0f, true},
      // One point and the order ends; the next look finds none.
      {"two steps", 0, true, 2, 1.0f, false},
      {"no order, nothing", 0, false, 2, 0.0f, false},
      {"header bit 16 keeps it out", 1u << 16, true, 2, 0.0f, false},
      {"a count of two", 0, true, 3, 2.0f, false, 2},
      {"every point of a pool of two", 0, true, 3, 2.0f, false, 255, 2.0f},
  };
  for (const Row& r : rows) {
    FacilityWorld t;
    World& w = *t.world;
    le::Store16(reinterpret_cast<uint8_t*>(&t.Tower()) + 96, 10);
    le::StoreF32(reinterpret_cast<uint8_t*>(&t.Tower()) + 108, 100.0f);
    UnitClassRecord& stock = w.unitClasses[handover_test::kStockClass];
    stock.loadableMask = 0x10;
    stock.slotSize = 1;
    stock.weight = 1.0f;
    // The tower's hex is given to player 1, its owner.
    t.Own(2, 2, 1);
    UnitRecord& f = t.Build(1.0f);
    f.orders[kOrdersHeader] |= r.header;
    f.unitFlags |= kUnitFullySupplied;
    // The stock pool is held in reserve by player 1 at the row's size.
    UnitRecord& s = t.Reserve(1, handover_test::kStockClass, r.size, 0, 0);
    if (r.ordered) s.orders[kOrderFlags] |= kOrderLoadInto;
    // The order level is the row's count: 0 by default, 2 for a count of two, and 255 for every
    // point.
    unitbytes::SetOrderLevel(s.orders, r.level);
    for (int i = 0; i < r.steps; ++i) RunFacilityStep(w, f, 1);
    const float aboard = t.Aboard(f);
    EXPECT_FLOAT_EQ(aboard, r.aboard) << r.what;
    // Whatever comes aboard leaves the pool's strength.
    EXPECT_FLOAT_EQ(s.strength, r.size - r.aboard) << r.what;
    EXPECT_EQ((f.unitFlags & kUnitStepEveryMinute) != 0, r.lookAgain) << r.what;
    EXPECT_EQ((s.unitFlags & kUnitGone) != 0, r.aboard == r.size) << r.what << ": an emptied pool leaves the store";
  }
}

// Level 1, efficiency 0.8: a rate of 1 x 0.8 x 4 = 3.2, ammunition 3.2 / 240
// a supply step; a class that needs nothing is fully supplied at once.
TEST_F(FacilityStepTest, SelfResupplyPaysFromTheOwnerOrTheHexsPlayer) {
  // The ammunition one supply step delivers, 3.2 / 240, as worked in the comment above.
  const float amount = 3.2f / 240.0f;
  struct Row {
    const char* what;
    float capacity, ownerStock, hexStock;
    float ammo, ownerAfter, hexAfter, asked;  // after the step
    bool full;
  } rows[] = {
      {"from the owner", 10.0f, 10.0f, 10.0f, amount, 10.0f - amount, 10.0f, amount, false},
      {"owner short: the hex's player", 10.0f, 0.0f, 10.0f, amount, 0.0f, 10.0f - amount, amount, false},
      {"both short: asked, not delivered", 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, amount, false},
      {"a needless class", 0.0f, 10.0f, 10.0f, 0.0f, 10.0f, 10.0f, 0.0f, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    FacilityWorld t;
    World& w = *t.world;
    t.Tower().ammoCapacity = r.capacity;
    t.Own(2, 2, 2);  // the facility's owner is 1, its hex player 2
    uf::SetSupplyStock(w.players[1], r.ownerStock);
    uf::SetSupplyStock(w.players[2], r.hexStock);
    UnitRecord& f = t.Build(1.0f);
    f.efficiency = 0.8f;
    // Starting from empty ammunition, so the step has something to ask for.
    f.ammo = 0.0f;
    RunFacilityStep(w, f, 1);
    EXPECT_FLOAT_EQ(f.ammo, r.ammo);
    EXPECT_FLOAT_EQ(uf::SupplyStock(w.players[1]), r.ownerAfter);
    EXPECT_FLOAT_EQ(uf::SupplyStock(w.players[2]), r.hexAfter);
    EXPECT_FLOAT_EQ(uf::ProductReal(w.players[1], uf::kSupplyProduct, kProductAskedAt), r.asked);
    EXPECT_EQ((f.unitFlags & kUnitFullySupplied) != 0, r.full);
  }
}

TEST_F(FacilityStepTest, SupplyIsSharedOnlyOnTheFacilitysOwnHex) {
  // Giving the gun class an ammunition capacity makes its units take supply.
  world->unitClasses[kGun].ammoCapacity = 1.0f;
  UnitRecord& f = Build(1.0f);
  f.unitFlags |= kUnitFullySupplied;
  // The facility's own supply is what it hands out, and it must fall.
  f.supply = 5.0f;
  UnitRecord& here = Unit(1, kGun, 1.0f, 2, 2);
  // A friendly gun on the next hex, which must receive nothing.
  UnitRecord& next = Unit(1, kGun, 1.0f, 2, 3);
  here.ammo = next.ammo = 0.0f;
  RunFacilityStep(*world, f, 1);
  EXPECT_GT(here.ammo, 0.0f);
  EXPECT_EQ(next.ammo, 0.0f);
  EXPECT_LT(f.supply, 5.0f);
  EXPECT_FALSE(f.unitFlags & kUnitStepped);  // handing out is work
}

}  // namespace
