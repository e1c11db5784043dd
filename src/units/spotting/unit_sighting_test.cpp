// The sighting spread, the seen-by threshold and the spotting map's build,
// on a 20 x 20 map of open land with one hill.
#include "units/spotting/unit_sighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/le_bytes.h"
#include "records/order_words.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "world/hex_stack_chains.h"
#include "units/spotting/spotting_map.h"
#include "units/step/unit_step_phases.h"
#include "world/map_data.h"
#include "world/scenario_settings.h"
#include "world/terrain_flags.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

constexpr int kSize = 20;
constexpr int kSightingOwner = 2;
constexpr int kHills = 3;
constexpr int kScout = 1;     // sight 100 over distance 100, mode -1
constexpr int kRadar = 2;     // the same in mode -2 (target type 4)
constexpr int kAirField = 3;  // an air base that hides its aircraft
constexpr int kJet = 4;       // air, no sensors beyond its hex

class SightWorld : public ::testing::Test {
 protected:
  SightWorld() : world(std::make_unique<World>()) {
    World& w = *world;
    if (ResizeMap(w, kSize, kSize) != 0) std::abort();
    w.terrains.assign(kHills + 1, TerrainRecord{});
    le::Store32(w.terrains[kHills].bytes + kTerrainFlagsAt, kTerrainHighGround);
    for (HexCell& c : w.cells) c.word = WithCellTerrain(0, 1);
    w.mapHeader.hexScale = 20;
    w.gameState.sightRangeBoost = 2.0f;
    w.gameState.rangeBoostAddend = 0.0f;
    w.scenario.head.gameFlags = kGameFlagFog | kGameFlagUnitSight;
    w.unitClasses.assign(5, UnitClassRecord{});
    for (int k : {kScout, kRadar}) {
      UnitClassRecord& c = w.unitClasses[static_cast<size_t>(k)];
      std::strcpy(c.name, "Scout");
      c.strengthPerSize = 10;
      c.spotValue = 100;
      c.sightDistance = 100.0f;
      c.targetSize = 40;
    }
    w.unitClasses[kRadar].targetType = 4;
    UnitClassRecord& field = w.unitClasses[kAirField];
    std::strcpy(field.name, "Field");
    field.strengthPerSize = 1;
    field.flags = kClassFacility | kClassAirBase;
    UnitClassRecord& jet = w.unitClasses[kJet];
    std::strcpy(jet.name, "Jet");
    jet.strengthPerSize = 1;
    jet.kind = 1;
    jet.targetSize = 40;
  }

  HexCell& Cell(int x, int y) { return world->cells[static_cast<size_t>(y * kSize + x)]; }
  uint8_t Spot(int x, int y, int p) { return world->spottingMap[static_cast<size_t>(y * kSize + x) * kMaxPlayers + p]; }
  void SetSpot(int x, int y, int p, uint8_t v) {
    world->spottingMap[static_cast<size_t>(y * kSize + x) * kMaxPlayers + p] = v;
  }

  // A unit standing at (x, y), filed nowhere.
  UnitRecord& Unit(int cls, int x, int y, uint8_t kind = 0) {
    units.push_back(std::make_unique<UnitRecord>());
    UnitRecord& u = *units.back();
    static_cast<UnitImage&>(u) = UnitImage{};
    u.owner = kSightingOwner;
    u.classIndex = static_cast<int16_t>(cls);
    u.x = static_cast<int16_t>(x);
    u.y = static_cast<int16_t>(y);
    u.kind = kind;
    u.strength = 10.0f;
    u.efficiency = 1.0f;
    u.experience = 0.5f;
    u.id = 0x100 + static_cast<uint32_t>(units.size());
    return u;
  }
  const UnitClassRecord& Class(int k) { return world->unitClasses[static_cast<size_t>(k)]; }

  std::unique_ptr<World> world;
  std::vector<std::unique_ptr<UnitRecord>> units;
};

TEST_F(SightWorld, TheSpreadLosesItsStepCostPerHexWithinTheBox) {
  // Range 100 boosted by 2.0 below 200: (2 - 1 x 100 / 200) x 100 = 150;
  // 150 / 20 = 7, r = 8, R = 9; each step costs (9 + 1 + 100) / 10 = 11, so
  // distance d keeps 100 - 11 d: 89 at 1, 12 at 8, 1 (not above 10) at 9. In
  // mode -1 a step onto the hill costs 22 and leaves 78.
  struct Row {
    const char* name;
    int cls;
    int dx, dy;
    bool hill;  // the hex one up is a hill
    int expected;
  };
  const Row rows[] = {
      {"own hex", kRadar, 0, 0, false, 100},  {"distance 1", kRadar, 0, -1, false, 89},
      {"distance 8", kRadar, 0, -8, false, 12}, {"distance 9", kRadar, 0, -9, false, 0},
      {"hill, mode -2", kRadar, 0, -1, true, 89}, {"hill, mode -1", kScout, 0, -1, true, 78},
      {"past the hill", kScout, 0, -2, true, 67}, {"flat, mode -1", kScout, 1, 0, false, 89},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    world->spottingMap.clear();
    Cell(10, 11).word = WithCellTerrain(0, row.hill ? kHills : 1);
    UnitRecord& u = Unit(row.cls, 10, 12);
    const SightSpread s = UnitSightSpread(*world, u, Class(row.cls));
    EXPECT_FALSE(s.pointOnly);
    EXPECT_EQ(s.radius, 9);
    EXPECT_EQ(s.stepCost, 11);
    UnitMarkSighting(*world, u, Class(row.cls));
    EXPECT_EQ(Spot(10 + row.dx, 12 + row.dy, kSightingOwner), row.expected);
    EXPECT_EQ(Spot(10 + row.dx, 12 + row.dy, kSightingOwner + 1), 0);
  }
}

TEST_F(SightWorld, OnAWrappingMapSightReachesAcrossTheSeam) {
  // A scout in column 1 keeps 100 - 11 d two and three steps west, in the
  // last columns; an owned hex in column 0 lights its neighbours in the last
  // column; a unit there is seen. A map that does not wrap ends at column 0.
  const struct {
    bool wraps;
    uint8_t twoWest, threeWest, ownedNeighbour;
    bool seen;
  } rows[] = {{true, 78, 67, 15, true}, {false, 0, 0, 0, false}};
  constexpr int kLast = kSize - 1;
  constexpr int kNeighbourOwner = kSightingOwner + 1;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.wraps ? "wraps" : "does not wrap");
    reinterpret_cast<uint8_t*>(&world->mapHeader)[67] = row.wraps ? 1 : 0;
    for (HexCell& c : world->cells) c.word = WithCellTerrain(0, 1);
    Cell(0, 2).word = WithCellOwner(Cell(0, 2).word, kNeighbourOwner);
    BuildSpottingMap(*world);
    uint8_t brightest = 0;
    for (int y = 0; y < 5; ++y) brightest = std::max(brightest, Spot(kLast, y, kNeighbourOwner));
    EXPECT_EQ(brightest, row.ownedNeighbour);

    UnitMarkSighting(*world, Unit(kScout, 1, 10), Class(kScout));
    EXPECT_EQ(Spot(kLast, 10, kSightingOwner), row.twoWest);
    EXPECT_EQ(Spot(kLast - 1, 10, kSightingOwner), row.threeWest);
    UnitRecord& far = Unit(kScout, kLast, 10);
    far.owner = 9;
    UpdateUnitSeenBy(*world, far, Class(kScout), true);
    EXPECT_EQ((far.seenBy >> kSightingOwner) & 1u, row.seen ? 1u : 0u);
  }
}

TEST_F(SightWorld, TheRadiusFollowsMoveSpeedSizeAndHighGround) {
  struct Row {
    const char* name;
    uint8_t kind;
    uint32_t speed;  // field 0 of the orders word, with a pending move
    bool hill;       // the unit stands on a hill
    float strength;
    int16_t maxStrength;
    int radius;
  };
  // r = 8 unmoved. Land moving at 1: 8 x 8 / 10 = 6. Sea at 0: 72 / 10 = 7.
  // Air at 1 keeps 8, at 3 gets 3 x 8 / 5 = 4. A single-item class at 0.5
  // strength: 4. On a hill a land unit doubles R.
  const Row rows[] = {
      {"still", 0, 99, false, 10.0f, 10, 9},  {"land at 1", 0, 1, false, 10.0f, 10, 7},
      {"sea at 0", 2, 0, false, 10.0f, 10, 8}, {"air at 1", 1, 1, false, 10.0f, 10, 9},
      {"air at 3", 1, 3, false, 10.0f, 10, 5}, {"half an item", 0, 99, false, 0.5f, 1, 5},
      {"land on hill", 0, 99, true, 10.0f, 10, 18}, {"sea on hill", 2, 99, true, 10.0f, 10, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Cell(4, 4).word = WithCellTerrain(0, row.hill ? kHills : 1);
    world->unitClasses[kRadar].strengthPerSize = row.maxStrength;
    UnitRecord& u = Unit(kRadar, 4, 4, row.kind);
    u.strength = row.strength;
    if (row.kind == 1) u.unitFlags |= kUnitMoved;  // airborne: not parked
    if (row.speed != 99) {
      u.orders[kOrderFlags] |= kOrderMoving;
      u.orders[kOrdersWord] = row.speed;
    }
    EXPECT_EQ(UnitSightSpread(*world, u, Class(kRadar)).radius, row.radius);
  }
}

TEST_F(SightWorld, TheSightingCountdownKeepsTheLowByteOfTheProduct) {
  const struct {
    uint8_t type;
    uint8_t minutes;
  } rows[] = {{0, 104}, {1, 120}, {4, 208}, {6, 72}, {9, 240}, {25, 120}, {26, 120}, {255, 120}};
  for (const auto& row : rows) EXPECT_EQ(SightingCountdown(row.type), row.minutes) << int{row.type};
}

TEST_F(SightWorld, ASeenByBitNeedsTheThresholdToComeAndTenLessToGo) {
  // Visibility 40 x sqrt(1.0) + min(10 x 0.5, 20) = 45: 45 adds, 44 does not;
  // a player who sees it keeps it down to 35 and loses it at 34.
  struct Row {
    const char* name;
    bool seen;
    uint8_t spot;
    bool expected;
  };
  const Row rows[] = {
      {"45 adds", false, 45, true}, {"44 does not", false, 44, false},
      {"35 keeps", true, 35, true}, {"34 drops", true, 34, false},
  };
  EnsureSpottingMap(*world);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UnitRecord& u = Unit(kScout, 5, 5);
    UnitTableEntry entry;
    u.tableEntry = &entry;
    u.seenBy = row.seen ? (1u << 7) : 0;
    entry.seenBy = u.seenBy;
    SetSpot(5, 5, 7, row.spot);
    EXPECT_EQ(UnitSightThreshold(*world, u, Class(kScout), true), 45);
    UpdateUnitSeenBy(*world, u, Class(kScout), true);
    EXPECT_EQ((u.seenBy >> 7) & 1u, row.expected ? 1u : 0u);
    EXPECT_EQ(entry.seenBy, u.seenBy);
    // The entry dies with this pass of the loop; the unit outlives it.
    u.tableEntry = nullptr;
  }
}

TEST_F(SightWorld, TheThresholdFollowsTheUnitsState) {
  struct Row {
    const char* name;
    uint8_t kind;
    uint32_t orderFlags, unitFlags;
    int cls;
    int expected;
  };
  // T = 45 before the state is applied.
  const Row rows[] = {
      {"plain", 0, 0, 0, kScout, 45},
      {"engaged", 0, kOrderEngaged, 0, kScout, 11},
      {"moving", 0, 0, kUnitMoved, kScout, 22},
      {"submarine engaged", 3, kOrderEngaged, 0, kScout, 22},
      {"submarine moving", 3, 0, kUnitMoved, kScout, 33},
      {"aircraft in the open", 1, 0, 0, kJet, 30},
      {"aircraft in the air", 1, 0, kUnitMoved, kJet, 45},
      {"aircraft in the air, fast", 1, 0, kUnitMoved | kUnitSpeedBonus, kJet, 67},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UnitRecord& u = Unit(row.cls, 5, 5, row.kind);
    u.orders[kOrderFlags] = row.orderFlags;
    u.unitFlags = row.unitFlags;
    EXPECT_EQ(UnitSightThreshold(*world, u, Class(row.cls), true), row.expected);
  }
}

TEST_F(SightWorld, AnAircraftAtItsOwnAirfieldIsSeenByNobodyAndAFacilityByAll) {
  EnsureSpottingMap(*world);
  for (int p = 0; p < kMaxPlayers; ++p) SetSpot(6, 6, p, 255);
  Cell(6, 6).word = WithCellOwner(Cell(6, 6).word, kSightingOwner);
  UnitRecord& field = Unit(kAirField, 6, 6);
  field.unitFlags |= kUnitFacility;
  GetStackDataLocked(*world, Cell(6, 6))->lead = &field;
  UnitRecord& jet = Unit(kJet, 6, 6, 1);

  // Byte 133 of 0: the 4.124-style test (not asked) hides it, the others not.
  EXPECT_EQ(UnitSightThreshold(*world, jet, Class(kJet), false), 256);
  EXPECT_EQ(UnitSightThreshold(*world, jet, Class(kJet), true), 30);
  world->unitClasses[kAirField].loadableMask = 1;
  UpdateUnitSeenBy(*world, jet, Class(kJet), true);
  EXPECT_EQ(jet.seenBy, 0u);
  // A hostile owner's field hides nothing.
  Cell(6, 6).word = WithCellOwner(Cell(6, 6).word, 9);
  world->players[kSightingOwner].simPolicy.hostileMask = 1u << 9;
  EXPECT_EQ(UnitSightThreshold(*world, jet, Class(kJet), true), 30);

  UpdateUnitSeenBy(*world, field, Class(kAirField), true);
  EXPECT_EQ(field.seenBy, 0xFFFFFFFFu);
}

TEST_F(SightWorld, WithoutASpottingMapTheSeenByMaskIsKept) {
  world->spottingMap.clear();
  UnitRecord& u = Unit(kScout, 5, 5);
  u.seenBy = 0x5u;
  UpdateUnitSeenBy(*world, u, Class(kScout), true);
  EXPECT_EQ(u.seenBy, 0x5u);
}

TEST_F(SightWorld, TheClosingPhaseDecidesWhoSeesOnlyUnderTheRule) {
  EnsureSpottingMap(*world);
  SetSpot(5, 5, 4, 200);
  const struct {
    uint32_t rules;
    uint32_t expected;
  } rows[] = {{kGameFlagFog | kGameFlagUnitSight, 0x10u}, {kGameFlagFog, 0x1u}, {kGameFlagUnitSight, 0x10u}};
  // Player 0 sees nothing at the hex and drops the unit; player 4 sees 200.
  for (const auto& row : rows) {
    world->scenario.head.gameFlags = row.rules;
    UnitRecord& u = Unit(kScout, 5, 5);
    u.seenBy = 0x1u;
    UnitStepState s;
    s.cls = &Class(kScout);
    StepClose(*world, u, s);
    EXPECT_EQ(u.seenBy, row.expected) << row.rules;
  }
}

TEST_F(SightWorld, TheBuildMarksOwnedHexesAndTheirNeighboursOnTheMapOnly) {
  // Class 0: 30 on the hex, 15 around it; with a spotting level of 0.5 the
  // hex gets 30 + 10 = 40. The corner hex's off-map neighbours write nothing.
  struct Row {
    const char* name;
    float level;
    uint32_t hexClass;
    int x, y;
    uint8_t here, below;
  };
  const Row rows[] = {
      {"class 0", 0.0f, 0, 5, 5, 30, 15},
      {"class 0, level 0.5", 0.5f, 0, 5, 5, 40, 15},
      {"class 2", 0.0f, 2, 5, 5, 120, 60},
      {"class 3, level 1", 1.0f, 3, 5, 5, 254, 120},
      {"corner", 0.0f, 0, kSize - 1, 0, 30, 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (HexCell& c : world->cells) c.word = WithCellTerrain(0, 1);
    Cell(row.x, row.y).word = WithCellOwner(Cell(row.x, row.y).word, kSightingOwner) | row.hexClass;
    world->players[kSightingOwner].spottingLevel = row.level;
    BuildSpottingMap(*world);
    EXPECT_EQ(Spot(row.x, row.y, kSightingOwner), row.here);
    EXPECT_EQ(Spot(row.x, row.y + 1, kSightingOwner), row.below);
    EXPECT_EQ(Spot(0, 0, kSightingOwner), 0);
  }
}

TEST_F(SightWorld, WithoutFogTheBuildLeavesTheMapAsItWas) {
  world->scenario.head.gameFlags = kGameFlagUnitSight;
  BuildSpottingMap(*world);
  EXPECT_TRUE(world->spottingMap.empty());
}

}  // namespace
