/*
 * Tests that log-on with a campaign carry-over pending moves the dates on, hands the snapshot
 * table to the world, sends the carried units to bases of the new scenario and rebuilds the unit
 * groups. The fixture builds a world with a table of unit classes. `Carried` links units into the
 * record's own ring, standing for the previous game. `Placed` puts units into the world's ring,
 * standing for the new scenario. `WithSnapshot` fills the previous local player's record. Each
 * test then calls `GameStartSetup` once and reads the world back.
 */
#include "sim/campaign_carry_over.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/game_session_test_support.h"
#include "sim/game_start.h"
#include "records/player_relations.h"
#include "records/unit_record.h"
#include "world/unit_ring.h"
#include "world/unit_class_flags.h"
#include "world/unit_groups.h"

namespace {

// Indexes into `unitClasses`, which SetUp sizes to 13 so that the highest, the haven, fits.
constexpr int kInfantryClass = 2;
constexpr int kLandClass = 6;
constexpr int kJetClass = 7;
constexpr int kFactoryClass = 8;
constexpr int kBaseClass = 9;
constexpr int kShipClass = 10;
constexpr int kSubClass = 11;
constexpr int kHavenClass = 12;

class CarryOverTest : public GameSessionTest {
 protected:
  // Land and jet, ship and sub classes differ by `kind`. Facility classes differ only by flags,
  // and only the base and haven classes get `baseSlots` to give units a place.
  void SetUp() override {
    GameSessionTest::SetUp();
    BuildWorld(8, 6, 3);
    World& w = g_world;
    w.unitClasses.resize(13);
    w.unitClasses[kLandClass].kind = 0;
    // With strength 3, a land unit is worth 5 x 3 = 15, as the category test expects; its whole
    // strength is 40 per unit of ordered size.
    w.unitClasses[kLandClass].valuePerPoint = 5;
    w.unitClasses[kLandClass].strengthPerSize = 40;
    w.unitClasses[kLandClass].fuelCapacity = 2.0f;
    w.unitClasses[kLandClass].ammoCapacity = 3.0f;
    w.unitClasses[kJetClass].kind = 1;
    w.unitClasses[kShipClass].kind = 2;
    w.unitClasses[kSubClass].kind = 3;
    w.unitClasses[kFactoryClass].flags = kClassFacility;
    w.unitClasses[kFactoryClass].valuePerPoint = 10;
    // Every facility class is of kind 0: a base's kind comes from its flags.
    w.unitClasses[kBaseClass].flags = kClassFacility | kClassSettlement;
    w.unitClasses[kBaseClass].loadableMask = 1;
    w.unitClasses[kBaseClass].strengthPerSize = 1;
    w.unitClasses[kBaseClass].baseSlots = 2;
    w.unitClasses[kHavenClass].flags = kClassFacility | kClassSettlement | kClassHaven;
    w.unitClasses[kHavenClass].strengthPerSize = 1;
    w.unitClasses[kHavenClass].baseSlots = 1;
    // The carried-over and campaign flags make log-on take the carry-over path; setup clears the
    // first and keeps the second.
    w.gameState.currentDay = 2451700;
    w.scenario.head.gameFlags = kGameFlagCarryOver | kGameFlagCampaign;
  }
  void TearDown() override {
    // The record owns whatever units log-on left in its ring, so they are freed here even when a
    // test fails before setup runs.
    ClearCarryOver(carry);
    GameSessionTest::TearDown();
  }

  // A unit of the previous game's ring.
  UnitRecord* Carried(int owner, int cls, int16_t x, int16_t y, float strength, uint32_t flags = 0) {
    // The record's ring is circular and doubly linked. The first unit links to itself, and each
    // later one goes in before the head, so walking from `carry.units` visits units in creation
    // order.
    auto* unit = new UnitRecord();
    unit->owner = static_cast<uint8_t>(owner);
    unit->classIndex = static_cast<int16_t>(cls);
    unit->x = x;
    unit->y = y;
    unit->strength = strength;
    unit->unitFlags = flags;
    if (!carry.units) {
      unit->prev = unit->next = unit;
      carry.units = unit;
    } else {
      UnitRecord* last = carry.units->prev;
      unit->prev = last;
      unit->next = carry.units;
      last->next = unit;
      carry.units->prev = unit;
    }
    return unit;
  }

  // A unit of the new scenario.
  UnitRecord* Placed(int owner, int cls, int16_t x, int16_t y, uint32_t id, uint32_t flags = 0) {
    auto* unit = new UnitRecord();
    unit->owner = static_cast<uint8_t>(owner);
    unit->classIndex = static_cast<int16_t>(cls);
    unit->x = x;
    unit->y = y;
    unit->id = id;
    unit->unitFlags = flags;
    InsertUnitInRing(g_world, *unit);
    return unit;
  }

  // Sets up player 3 as the previous local player with record 0 of a 16-entry table. The
  // expectations on `govtype`, treasury, politic and avatar in the tests come from here.
  void WithSnapshot(float soldiers) {
    carry.previousLocalPlayer = 3;
    carry.previousDay = 2451544;  // 1 January 2000
    carry.leaderChoice = 2;
    carry.snapshotIndex = 0;
    // Setup moves the table into the world and leaves `carry.snapshotTable` empty. Resizing here
    // therefore gives a fresh table each time a loop calls this again.
    carry.snapshotTable.resize(16);
    PlayerRecord& snap = carry.snapshotTable[0];
    snap.carriedFlag = 1;
    snap.soldiers = soldiers;
    snap.treasury = 777.0f;
    snap.politic = 60;
    snap.avatar = 4;
  }

  // Walks the world's ring once from its head and counts units of `owner` still live; units marked
  // gone stay in the ring but are not counted.
  int LiveUnitsOf(int owner) {
    int n = 0;
    if (UnitRecord* first = g_world.units) {
      UnitRecord* unit = first;
      do {
        if (IsUnitLive(*unit) && unit->owner == owner) ++n;
        unit = unit->next;
      } while (unit != first);
    }
    return n;
  }

  CampaignCarryOver carry;
};

TEST_F(CarryOverTest, DatesMoveOnByNinetyDaysFromThePreviousGame) {
  WithSnapshot(0.0f);
  carry.snapshotTable[0].carriedFlag = 0;  // nothing carried: only the dates
  // The previous day plus 90 gives 2451634, which is 34 days after this start, so the victory and
  // election days each move on by 34.
  g_world.scenario.startDay = 2451600;
  g_world.scenario.victoryDay = 2452100;
  g_world.players[1].electionDay = 2452000;
  GameStartSetup(g_world, carry);
  const GameState& s = g_world.gameState;
  EXPECT_EQ(s.currentDay, 2451544u + 90u);
  // The new start lies 34 days after the scenario's own start.
  EXPECT_EQ(s.endDay, 2452100u + 34u);
  EXPECT_EQ(g_world.players[1].electionDay, 2452000u + 34u);
  EXPECT_EQ(carry.dayGap, 90);
  EXPECT_EQ(g_world.players[1].govtype, 2);
  EXPECT_EQ(g_world.snapshotTable.size(), 16u) << "the world takes the snapshot table";
  EXPECT_TRUE(carry.snapshotTable.empty());
  EXPECT_EQ(g_world.scenario.head.gameFlags & kGameFlagCarryOver, 0u);
  EXPECT_NE(g_world.scenario.head.gameFlags & kGameFlagCampaign, 0u);
}

TEST_F(CarryOverTest, FacilitiesStayBehindAndUnitsWithoutABaseAreLost) {
  // Soldiers go from 100 to 120: the factory, a facility left behind, adds its value of 10 per
  // point x strength 2 = 20. The unit at (0, 0) adds nothing, and player 2's unit is not player
  // 3's to carry.
  WithSnapshot(100.0f);
  Carried(3, kFactoryClass, 2, 2, 2.0f, kUnitFacility);  // worth 10 x 2 left behind
  Carried(3, kLandClass, 0, 0, 1.0f);                     // unplaced: worth nothing here
  Carried(2, kLandClass, 3, 3, 1.0f);                     // another player's: not carried
  UnitRecord* old = Placed(1, kLandClass, 4, 4, 0x01000005u);
  GameStartSetup(g_world, carry);
  EXPECT_FLOAT_EQ(g_world.players[1].soldiers, 120.0f) << "the factory's value joins the real at 10,304";
  EXPECT_NE(old->unitFlags & kUnitGone, 0u) << "the new scenario's own land unit gives way";
  EXPECT_EQ(LiveUnitsOf(1), 0) << "no base for land units: the carried unit is lost";
  EXPECT_EQ(carry.units, nullptr);
  EXPECT_FLOAT_EQ(g_world.players[1].treasury, 777.0f);
  EXPECT_EQ(g_world.players[1].politic, 60);
  EXPECT_EQ(g_world.players[1].avatar, 4);
}

// The region the new step opens at war with region 3 carried a relation
// with it from the last step: a surrender there makes friends. The war
// stands, on both copies; region 4, at peace in the new step, keeps what
// was carried.
TEST_F(CarryOverTest, TheNewStepsWarsStandOverTheRelationsCarried) {
  // Three cases run in a loop. Region 3 is friendly, then under ceasefire, then carried with no
  // relation. Region 4 is friendly in the first two cases only.
  constexpr uint32_t kFoe = 1u << 3, kOther = 1u << 4;
  struct Row { uint32_t friendly, ceasefire; };
  const Row rows[] = {{kFoe | kOther, 0}, {kOther, kFoe}, {0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.friendly << " " << r.ceasefire);
    WithSnapshot(0.0f);
    PlayerPolicyBlock& carried = carry.snapshotTable[0].simPolicy;
    carried.friendlyMask = r.friendly;
    carried.ceasefireMask = r.ceasefire;
    carried.hostileMask = 0;
    PlayerRecord& local = g_world.players[1];
    // The new step opens at war with region 3 on both the simulation and display copies of the
    // policy.
    local.simPolicy.hostileMask = local.displayPolicy.hostileMask = kFoe;
    // The first pass of setup clears the carry-over flag, so each later row sets it again to take
    // the carry-over path.
    g_world.scenario.head.gameFlags |= kGameFlagCarryOver;
    GameStartSetup(g_world, carry);
    EXPECT_EQ(RelationClass(local, 3), 3) << "shown as an enemy";
    EXPECT_EQ(RelationClassOf(local, 1, 3), kRelationHostile);
    EXPECT_EQ(local.simPolicy.ceasefireMask & kFoe, 0u);
    EXPECT_EQ(local.displayPolicy.friendlyMask & kOther, r.friendly & kOther);
  }
}

TEST_F(CarryOverTest, CarriedUnitsGoToTheBasesOfTheirCategory) {
  WithSnapshot(0.0f);
  // The one base of the land kind, with room for two; a third unit still goes there because no
  // other base of its kind exists.
  UnitRecord* base = Placed(1, kBaseClass, 5, 2, 0x01000002u, kUnitFacility);
  Carried(3, kLandClass, 6, 1, 3.0f);
  Carried(3, kLandClass, 0, 0, 3.0f);
  Carried(3, kLandClass, 0, 0, 3.0f);  // the base holds two: the only one, it takes the third too
  GameStartSetup(g_world, carry);
  EXPECT_EQ(LiveUnitsOf(1), 4) << "the base and three carried units";
  int onBase = 0;
  UnitRecord* first = g_world.units;
  UnitRecord* unit = first;
  do {
    if (unit != base && IsUnitLive(*unit)) {
      EXPECT_EQ(unit->x, 5);
      EXPECT_EQ(unit->y, 2);
      EXPECT_EQ(unit->id >> 24, 1u) << "ids of the new local player";
      ++onBase;
    }
    unit = unit->next;
  } while (unit != first);
  EXPECT_EQ(onBase, 3);
  EXPECT_FLOAT_EQ(g_world.players[1].soldiers, 15.0f) << "the placed unit's value counts as left behind";
}

// Seven carried units with different classes run against a settlement base, a haven, a factory
// with no room and two infantry already placed. The rows give, in order, where each should end.
// The garrison marked in-base survives, and the other infantry of the new scenario gives way.
TEST_F(CarryOverTest, EachKindWaitsAtABaseOfItsKindAndArrivesWhole) {
  WithSnapshot(0.0f);
  Placed(1, kBaseClass, 5, 2, 0x01000002u, kUnitFacility);   // land: room for two
  Placed(1, kHavenClass, 7, 3, 0x01000003u, kUnitFacility);  // sea: room for one
  Placed(1, kFactoryClass, 2, 4, 0x01000004u, kUnitFacility); // no base
  UnitRecord* garrison = Placed(1, kInfantryClass, 5, 2, 0x01000005u, kUnitInBase);
  UnitRecord* levy = Placed(1, kInfantryClass, 5, 2, 0x01000006u);
  const struct {
    int cls;
    int16_t x, y;  // where it ends, (0, 0) lost
    const char* why;
  } rows[] = {
      {kLandClass, 5, 2, "a land unit at the settlement base"},
      {kInfantryClass, 0, 0, "the old infantry stays behind"},
      {kSubClass, 7, 3, "a submarine lies in the haven"},
      {kShipClass, 7, 3, "the haven is full, and the only one of its kind"},
      {kJetClass, 0, 0, "no airfield: the jet is lost"},
      {kLandClass, 5, 2, "the base's second place"},
      {kLandClass, 5, 2, "the base is full, and the only one of its kind"},
  };
  std::vector<uint32_t> ids;
  for (size_t i = 0; i < std::size(rows); ++i) {
    UnitRecord* u = Carried(3, rows[i].cls, 9, 9, 0.5f);
    // Each unit is carried at strength 0.5 but ordered 1.0 with work pending. Arrival makes it
    // whole at 1.0 x `strengthPerSize`: land gives 40, fuel 40 x 2 = 80 and ammo 40 x 3 = 120.
    // Classes with no `strengthPerSize` come out at 0, and `buildWork` drops to 0.
    u->targetStrength = 1.0f;
    u->buildWork = 12.0f;
    u->id = 0x03000100u + static_cast<uint32_t>(i);
    // All seven go in group 0 of the previous player, so the new group 0 of player 1 shows which
    // arrived and in what order.
    carry.unitGroups[0].push_back(u->id);
  }
  GameStartSetup(g_world, carry);
  EXPECT_TRUE(IsUnitLive(*garrison)) << "the new scenario's garrison stays";
  EXPECT_FALSE(IsUnitLive(*levy)) << "its other infantry gives way";
  // The group lists the carried units that arrived, in the order of the rows.
  const ListHolder& g0 = g_world.unitGroups.groups[1][0];
  ListItem28* item = FirstInHolder(g0);
  for (const auto& r : rows) {
    if (r.x == 0) continue;
    ASSERT_NE(item, nullptr) << r.why;
    const UnitRecord& u = *static_cast<UnitRecord*>(item->object);
    EXPECT_EQ(u.classIndex, r.cls) << r.why;
    EXPECT_EQ(u.x, r.x) << r.why;
    EXPECT_EQ(u.y, r.y) << r.why;
    const float whole = r.cls == kLandClass ? 40.0f : 0.0f;  // nominal strength x ordered size
    EXPECT_FLOAT_EQ(u.strength, whole) << r.why;
    EXPECT_FLOAT_EQ(u.fuel, whole * 2.0f) << r.why;
    EXPECT_FLOAT_EQ(u.ammo, whole * 3.0f) << r.why;
    EXPECT_EQ(u.buildWork, 0.0f) << r.why << ": no work left on it";
    item = NextInHolder(g0, item);
  }
  EXPECT_EQ(item, nullptr) << "the lost units drop out";
  // Nine live units: the three placed facilities, the garrison, and the three land units, sub and
  // ship that arrived.
  EXPECT_EQ(LiveUnitsOf(1), 3 + 1 + 5) << "three facilities, the garrison, five carried units";
  // The per-kind counts match the arrivals: three land units of kind 0, one ship of kind 2 and one
  // submarine of kind 3.
  EXPECT_EQ(g_world.players[1].unitCounts[0], 3);
  EXPECT_EQ(g_world.players[1].unitCounts[2], 1);
  EXPECT_EQ(g_world.players[1].unitCounts[3], 1);
}

// A base filled to its room is passed over while another of its kind has
// room: a haven for one and a port for two take three ships as one, two.
TEST_F(CarryOverTest, ABaseFilledToItsRoomIsPassedOver) {
  WithSnapshot(0.0f);
  // A second sea base, copied from the haven but with room for two, at an index past the fixture's
  // table, which is grown to hold it.
  constexpr int kPortClass = 13;
  g_world.unitClasses.resize(kPortClass + 1);
  g_world.unitClasses[kPortClass] = g_world.unitClasses[kHavenClass];
  g_world.unitClasses[kPortClass].baseSlots = 2;
  Placed(1, kHavenClass, 7, 3, 0x01000003u, kUnitFacility);
  Placed(1, kPortClass, 2, 4, 0x01000004u, kUnitFacility);
  // Expected ends in creation order: the first ship fills the haven's one place, and the next two
  // go to the port.
  const int16_t ends[][2] = {{7, 3}, {2, 4}, {2, 4}};
  for (uint32_t i = 0; i < std::size(ends); ++i) {
    UnitRecord* u = Carried(3, kShipClass, 9, 9, 0.5f);
    u->id = 0x03000100u + i;
    carry.unitGroups[0].push_back(u->id);
  }
  GameStartSetup(g_world, carry);
  const ListHolder& g0 = g_world.unitGroups.groups[1][0];
  ListItem28* item = FirstInHolder(g0);
  for (const auto& end : ends) {
    ASSERT_NE(item, nullptr);
    const UnitRecord& u = *static_cast<UnitRecord*>(item->object);
    EXPECT_EQ(u.x, end[0]);
    EXPECT_EQ(u.y, end[1]);
    item = NextInHolder(g0, item);
  }
}

TEST_F(CarryOverTest, GroupsNameTheCarriedUnitsByTheirNewIds) {
  WithSnapshot(0.0f);
  UnitRecord* base = Placed(1, kBaseClass, 5, 2, 0x01000002u, kUnitFacility);
  Carried(3, kLandClass, 6, 1, 3.0f)->id = 0x03000011u;
  Carried(3, kLandClass, 0, 0, 3.0f)->id = 0x03000012u;
  Carried(3, kJetClass, 0, 0, 3.0f)->id = 0x03000013u;  // no airfield: lost
  // Group 0 is ordered 12, 13, 11, and unit 13 is a jet with no airfield, so only two units should
  // remain.
  carry.unitGroups[0] = {0x03000012u, 0x03000013u, 0x03000011u};
  carry.unitGroups[1] = {0x03000013u};
  // Group 1 of the new player already holds the base. Its only carried unit is the lost jet, so
  // the group should keep its one item, the base.
  NewListItem28(base, false, 0, g_world.unitGroups.groups[1][1]);
  GameStartSetup(g_world, carry);
  std::vector<uint32_t> group0;
  const ListHolder& g0 = g_world.unitGroups.groups[1][0];
  for (ListItem28* item = FirstInHolder(g0); item; item = NextInHolder(g0, item))
    group0.push_back(static_cast<UnitRecord*>(item->object)->id);
  ASSERT_EQ(group0.size(), 2u) << "the lost unit drops out";
  for (const uint32_t id : group0) EXPECT_EQ(id >> 24, 1u) << "the new ids";
  EXPECT_NE(group0[0], group0[1]);
  ASSERT_EQ(g_world.unitGroups.groups[1][1].count, 1) << "a group whose units all stayed behind is left alone";
  EXPECT_EQ(FirstInHolder(g_world.unitGroups.groups[1][1])->object, base);
}

}  // namespace
