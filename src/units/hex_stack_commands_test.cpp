/*
 * Tests the hex-stack commands, the lead-unit calls behind them and the facility build checks, on
 * a small world with hand-worked numbers. HexWorld extends World6 with a mill class whose needs
 * table asks for one resource, terrain 1 with its use and spill of that resource, a price and
 * goods scale, and build work for the depot and air base. With these values a mill at size 1 needs
 * 10 and the ground around a hex yields a supply of 3, so 0.3 recurs as the size it can carry.
 * Tests that run commands build a fresh HexWorld for each row so no state carries over between
 * rows. Pass 1 is the simulation pass and pass 0 the display pass, as the lead-unit test shows.
 */
#include "units/hex_stack_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/paths.h"
#include "units/hex_state.h"
#include "units/facilities/facility_build.h"
#include "units/handover_test_world.h"
#include "units/hex_geometry.h"
#include "units/unit_orders.h"
#include "records/hex_unit_stack.h"
#include "world/hex_stack_chains.h"
#include "world/data_tables.h"
#include "world/text/editor_imports.h"
#include "world/unit_class.h"

using namespace handover_test;

namespace {

constexpr int kMill = 3;  // a facility with a needs table: one resource

// Fixture world: every hex owned by player 1, a mill class with one resource need, and terrain 1
// using 0.5 of that resource while spilling 0.8 to its neighbours.
class HexWorld : public World6 {
 public:
  HexWorld() {
    World& w = *world;
    // Every cell byte starts at 3; the refusal test sets one to 1 to get kNoSupply, so 3 is a
    // value the supply check accepts.
    w.cellBytes.assign(w.cells.size(), 3);
    // Player 1 owns every hex, so sender 1 is the owner in the permission tests and other senders
    // must pass as allies or be refused.
    OwnAll(1);
    UnitClassRecord& mill = w.unitClasses[kMill];
    std::strcpy(mill.name, "Mill");
    mill.strengthPerSize = 1;
    mill.valuePerPoint = 5;
    mill.flags = kClassFacility | kClassSpecialWeaponB;
    mill.hasExtra = true;
    le::StoreF32(mill.extra.data(), 1.0f);  // needs all of resource 0
    // Resource 0: the hex uses 0.5 of it, its neighbours spill 0.8.
    le::StoreF32(w.terrains[1].bytes + 0, 0.5f);
    le::StoreF32(w.terrains[1].bytes + 48, 0.8f);
    // The rest of the economy block stays zero, so every other resource is priced at 0.
    w.worldEconomy.assign(1024, 0);
    le::StoreF32(w.worldEconomy.data() + 4, 2.0f);    // price of resource 0
    le::StoreF32(w.worldEconomy.data() + 804, 5.0f);  // goods scale
    // Build work of 10 per point for both classes is the default the conversion test overrides per
    // row.
    w.unitClasses[kDepot].buildWorkPerPoint = 10.0f;
    w.unitClasses[kAirBase].buildWorkPerPoint = 10.0f;
  }
  // Puts a facility of class cls on hex (2, 2) with strength equal to its target, so it starts
  // complete rather than under construction.
  UnitRecord& Facility(int cls, float strength) {
    UnitRecord& f = Place(1, cls, 1.0f, 2, 2);
    f.strength = strength;
    f.targetStrength = strength;
    return f;
  }
  // Marks the first inUse slots of the hex's extra block with kSlotReach0 in both the simulation
  // and display flags; inUse 0 only fetches the block, which the park row uses.
  HexExtra& Sites(int x, int y, int inUse) {
    HexExtra* e = GetHexExtra(*world, Cell(x, y));
    for (int i = 0; i < inUse; ++i) {
      HexSlotSimFlags(*e, i) |= kSlotReach0;
      HexSlotDisplayFlags(*e, i) |= kSlotReach0;
    }
    return *e;
  }
  // Commands carry float arguments as their raw bits, so tests pass levels and sizes through this.
  static uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
};

// Joins gtest's fixture with HexWorld so TEST_F bodies can use world and Cell directly; row tests
// still make their own HexWorld.
class HexCommandTest : public ::testing::Test, public HexWorld {};

// The rows fit cap = q × need held at 1.0 (3 × 0.5 = 1.5 gives 1.0) and usable = available − used,
// which goes negative (0.8 − 0.9 = −0.1) rather than stopping at 0.
TEST_F(HexCommandTest, ResourceShares) {
  struct Row {
    float q, need, available, used, cap, usable;
  } rows[] = {
      {1.0f, 0.5f, 0.8f, 0.3f, 0.5f, 0.5f},
      {3.0f, 0.5f, 0.8f, 0.3f, 1.0f, 0.5f},    // the cap stops at 1.0
      {1.0f, 0.5f, 0.8f, 0.9f, 0.5f, -0.1f},   // more used than there is
  };
  for (const Row& r : rows) {
    const ResourceShare s = SiteResourceShare(r.q, r.need, r.available, r.used, false);
    EXPECT_FLOAT_EQ(s.cap, r.cap) << r.q << " " << r.used;
    EXPECT_NEAR(s.usable, r.usable, 1e-6f) << r.q << " " << r.used;
  }
}

// The rows fit size = min(asked, supply / need): 5 / 5 = 1 against an asked 2 gives 1, 3 / 10
// gives 0.3, and a need of 0 leaves the asked level untouched.
TEST_F(HexCommandTest, SizeTheSupplyCarries) {
  struct Row {
    float need, supply, asked, size;
  } rows[] = {
      {5.0f, 5.0f, 2.0f, 1.0f},   // supply 5 against 10
      {5.0f, 5.0f, 1.0f, 1.0f},
      {10.0f, 3.0f, 1.0f, 0.3f},
      {0.0f, -1.0f, 2.0f, 2.0f},  // nothing needed: the level asked stays
      {5.0f, 5.0f, 0.0f, 0.0f},
  };
  for (const Row& r : rows) EXPECT_NEAR(SupplyCarriedSize({r.need, r.supply}, r.asked), r.size, 1e-6f) << r.asked;
}

TEST_F(HexCommandTest, OffTheMapSpillsNothing) {
  // Hex (0, 0) spills a great deal; a hex on the top edge shares the spill
  // of its three neighbours on the map (and twice its own) over eight.
  World& w = *world;
  le::StoreF32(w.terrains[3].bytes + 48, 8.0f);
  Cell(0, 0).word = WithCellTerrain(Cell(0, 0).word, 3);
  struct Row {
    int x, y;
    float supply;
  } rows[] = {
      {2, 2, 3.0f},  // average 0.8: 0.8 - 0.5 of a need of 1, x 2 x 5
      {2, 0, 0.0f},  // average (2 + 3) x 0.8 / 8 = 0.5: nothing left over
      {4, 0, 0.0f},
  };
  for (const Row& r : rows) {
    // For the mill at level 1 the need is 10 on every row; the edge rows fall to 0 because their
    // average spill is no more than the 0.5 the hex itself uses.
    const SiteSupply s = HexSiteSupply(w, Cell(r.x, r.y), w.unitClasses[kMill], kMill, 1);
    EXPECT_FLOAT_EQ(s.need, 10.0f) << r.x << "," << r.y;
    EXPECT_NEAR(s.supply, r.supply, 1e-5f) << r.x << "," << r.y;
  }
}

// The rows fit a target of the carried size (0.3 at level 1, 0.2 when only 0.2 is asked) but not
// below the current strength, with the facility under construction only while its strength is
// under that target.
TEST_F(HexCommandTest, OutputLevelFollowsTheGround) {
  // Need 1 x 2 x 5 = 10 at level 1; usable 0.8 - 0.5 = 0.3, supply 3.
  struct Row {
    float asked, strength, target;
    bool building;
  } rows[] = {{1.0f, 0.1f, 0.3f, true}, {1.0f, 0.5f, 0.5f, false}, {0.2f, 0.1f, 0.2f, true}};
  for (const Row& r : rows) {
    HexWorld t;
    UnitRecord& f = t.Facility(kMill, r.strength);
    // Simulation pass, sender 1 as owner; the level travels as float bits.
    HexStackCommand290(*t.world, t.Cell(2, 2), 1, Bits(r.asked), 1);
    EXPECT_NEAR(f.targetStrength, r.target, 1e-6f) << r.asked << " " << r.strength;
    EXPECT_EQ((f.orders[kPostureBits] & kPostureUnderConstruction) != 0, r.building) << r.asked;
  }
}

// Converting a depot to an air base on (2, 2): the rows pin the strength left, never below 0 and
// unchanged when the new class has no build work.
TEST_F(HexCommandTest, ConversionCostsStrength) {
  struct Row {
    float newCost, oldCost, strength, after;
  } rows[] = {
      {10.0f, 12.0f, 0.8f, 0.3f},   // at least 5.0 of work
      {20.0f, 10.0f, 1.0f, 0.25f},
      {10.0f, 0.0f, 0.2f, 0.0f},    // never below 0
      {0.0f, 10.0f, 0.7f, 0.7f},    // a class without build work costs nothing
  };
  for (const Row& r : rows) {
    HexWorld t;
    t.world->unitClasses[kDepot].buildWorkPerPoint = r.oldCost;
    t.world->unitClasses[kAirBase].buildWorkPerPoint = r.newCost;
    UnitRecord& f = t.Facility(kDepot, r.strength);
    HexStackCommand301(*t.world, t.Cell(2, 2), 1, kAirBase, 1);
    EXPECT_EQ(f.classIndex, kAirBase);
    EXPECT_NEAR(f.strength, r.after, 1e-6f) << r.newCost << " " << r.oldCost;
    // After conversion nothing is left pending on the facility and state bit 24 is set in the
    // simulation copy.
    EXPECT_EQ(f.pendingOrders, 0);
    EXPECT_TRUE(f.orders[kStateFlags] & kStateBit24);
  }
}

// Each command runs from each sender in both passes on a fresh world; acted is judged by what that
// command would change in that pass's copy.
TEST_F(HexCommandTest, WhoMayAct) {
  // Player 3 is on player 1's side (byte 4 of its record); 2 is not.
  enum Cmd { k288, k289, k295, k296, k297, k300, k304 };
  struct Row {
    Cmd cmd;
    int sender;
    bool acts;
  } rows[] = {
      {k297, 1, true},  {k297, 2, false}, {k297, 3, false},
      {k288, 2, false}, {k295, 2, false}, {k296, 2, false},
      {k300, 2, true},  {k289, 3, true},  {k289, 2, false},
      {k304, 3, true},  {k304, 2, false}, {k295, 1, true},
  };
  for (const Row& r : rows) {
    for (int pass = 0; pass < 2; ++pass) {
      HexWorld t;
      World& w = *t.world;
      // Gives player 1's record the number 3, which makes player 3 an ally of player 1 for the
      // commands that accept allies.
      w.players[1].number = 3;
      UnitRecord& f = t.Facility(kDepot, 1.0f);
      HexExtra& e = t.Sites(2, 2, 1);
      HexCell& cell = t.Cell(2, 2);
      HexCell& empty = t.Cell(4, 4);
      const UnitImage before = f;
      const uint8_t siteBefore = pass ? HexSlotSimFlags(e, 0) : HexSlotDisplayFlags(e, 0);
      bool acted = false;
      switch (r.cmd) {
        case k288:
          // 288 targets the empty hex (4, 4), since (2, 2) already has a facility; it acted if a
          // lead unit now stands there.
          HexStackCommand288(w, empty, pass, 0x7000001, kDepot, Bits(1.0f), r.sender);
          acted = LoadHexStack(empty) && LoadHexStack(empty)->lead;
          break;
        case k289:
          // Slot 0 is already marked by Sites, so a site built by 289 shows up as slot 1 in use in
          // the pass's copy.
          HexStackCommand289(w, cell, pass, 0x7000002, r.sender, 4128, 2);
          acted = (pass ? HexSlotSimFlags(e, 1) : HexSlotDisplayFlags(e, 1)) & kSlotInUse;
          break;
        case k295:
          HexStackCommand295(w, cell, pass, r.sender);
          acted = (pass ? HexSlotSimFlags(e, 0) : HexSlotDisplayFlags(e, 0)) != siteBefore;
          break;
        case k296:
          HexStackCommand296(w, cell, pass, r.sender);
          acted = (pass ? HexSlotSimFlags(e, 0) : HexSlotDisplayFlags(e, 0)) != siteBefore;
          break;
        case k297:
          HexStackCommand297(w, cell, pass, r.sender, 1);
          // Compares the facility's whole UnitImage byte by byte, so any field 297 touched counts
          // as acting.
          acted = std::memcmp(&before, static_cast<UnitImage*>(&f), sizeof before) != 0;
          break;
        case k300:
          // LeadUnitSetDestination takes no sender, so the sender 2 row still acts.
          LeadUnitSetDestination(w, cell, pass, MakeHexPos(3, 3));
          acted = PassOrders(f, pass)[kDestination] == MakeHexPos(3, 3);
          break;
        case k304: {
          const std::vector<uint8_t> text = {'H', 'i', 0};
          // Label is set from the text before its NUL; 304 takes no pass and behaves the same on
          // both iterations.
          HexStackCommand304(w, cell, r.sender, text);
          acted = e.text && std::string(e.text) == "Hi";
          break;
        }
      }
      EXPECT_EQ(acted, r.acts) << "command " << int{r.cmd} << " from " << r.sender << " pass " << pass;
      // A refused command must also leave the facility's pending count as it was.
      if (!r.acts) {
        EXPECT_EQ(f.pendingOrders, before.pendingOrders);
      }
    }
  }
}

// 296 on the simulation pass: the sites' building flag follows whether the facility's strength is
// under 1.0, even though 0.99 is also its target here.
TEST_F(HexCommandTest, TakingUpSitesByTheFacilitysStrength) {
  struct Row {
    float strength;
    bool building;
  } rows[] = {{0.99f, true}, {1.0f, false}};
  for (const Row& r : rows) {
    HexWorld t;
    t.Facility(kDepot, r.strength);
    HexExtra& e = t.Sites(2, 2, 2);
    HexSlotSimFlags(e, 0) |= kSlotRemoving | kSlotBuilding;
    HexStackCommand296(*t.world, t.Cell(2, 2), 1, 1);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ((HexSlotSimFlags(e, i) & kSlotBuilding) != 0, r.building) << r.strength << " site " << i;
      // The removing flag set on slot 0 is cleared, and slot 1 never had it.
      EXPECT_FALSE(HexSlotSimFlags(e, i) & kSlotRemoving);
    }
  }
}

// Arguments a peer could send outside the rules: each must leave the facility byte-identical and
// create nothing on the empty hex, in either pass.
TEST_F(HexCommandTest, PeersArgumentsOutsideTheRulesDoNothing) {
  struct Row {
    const char* what;
    int command;
    uint32_t arg;
  } rows[] = {
      {"288 unknown class", 288, 9999},
      {"288 class 0", 288, 0},
      {"301 unknown class", 301, 9999},
      {"301 class without a name", 301, 2},
      {"290 level NaN", 290, std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN())},
      {"290 level negative", 290, std::bit_cast<uint32_t>(-1.0f)},
      {"290 level infinite", 290, std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity())},
  };
  for (const Row& r : rows) {
    for (int pass = 0; pass < 2; ++pass) {
      HexWorld t;
      World& w = *t.world;
      UnitRecord& f = t.Facility(kMill, 0.5f);
      const UnitImage before = f;
      HexCell& empty = t.Cell(4, 4);
      switch (r.command) {
        case 288: HexStackCommand288(w, empty, pass, 0x7000001, r.arg, Bits(1.0f), 1); break;
        case 290: HexStackCommand290(w, t.Cell(2, 2), pass, r.arg, 1); break;
        case 301: HexStackCommand301(w, t.Cell(2, 2), pass, r.arg, 1); break;
      }
      EXPECT_EQ(std::memcmp(&before, static_cast<UnitImage*>(&f), sizeof before), 0) << r.what << " pass " << pass;
      EXPECT_FALSE(LoadHexStack(empty) && LoadHexStack(empty)->lead) << r.what;
    }
  }
}

TEST_F(HexCommandTest, BuildingFacilitiesAndSites) {
  World& w = *world;
  // A check-only build makes no record.
  EXPECT_EQ(ProcessUnitStack(w, Cell(4, 4), 1, 0x7000001, kMill, 1.0f, true, false), 1);
  EXPECT_FALSE(LoadHexStack(Cell(4, 4)) && LoadHexStack(Cell(4, 4))->lead);
  // Supply 3 against a demand of 10 makes a size of 1.0 into 0.3.
  EXPECT_EQ(ProcessUnitStack(w, Cell(4, 4), 1, 0x7000001, kMill, 1.0f, false, true), 1);
  UnitRecord* f = LoadHexStack(Cell(4, 4))->lead;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->classIndex, kMill);
  EXPECT_NEAR(f->targetStrength, 0.3f, 1e-6f);
  EXPECT_NEAR(f->strength, 0.3f, 1e-6f);
  // A hex with a live facility refuses another.
  EXPECT_EQ(ProcessUnitStack(w, Cell(4, 4), 1, 0x7000003, kDepot, 1.0f, true, false), 0);
  // A need of nothing on ground that uses more than it has (1.5 against
  // an availability capped at 1.0): no facility of NaN size.
  le::StoreF32(w.unitClasses[kMill].extra.data(), 0.0f);
  le::StoreF32(w.terrains[1].bytes + 0, 1.5f);
  le::StoreF32(w.terrains[1].bytes + 48, 2.0f);
  EXPECT_EQ(ProcessUnitStack(w, Cell(1, 3), 1, 0x7000004, kMill, 1.0f, false, false), 0);
  // Both sites in use: no third.
  Sites(3, 1, 2);
  // Two sites already in use leave no room, so BuildHexSite returns 0; with one in use the check
  // at 375 returns 1.
  EXPECT_EQ(BuildHexSite(w, Cell(3, 1), 1, 0x7000005, 4128, 3, false, false), 0);
  Sites(3, 3, 1);
  EXPECT_EQ(BuildHexSite(w, Cell(3, 3), 1, 0x7000006, 4128, 3, true, false), 1);
}

// CheckFacilityBuild and ProcessUnitStack must agree on every row: the verdict names the refusal
// and the build returns 1 only for kNone.
TEST(HexBuildRefusal, EachRefusalNamesItsReason) {
  // The mill at (4, 4) takes 0.3 of the ground's 0.8 - 0.5 at size 1.0;
  // each row spoils one thing about that hex.
  struct Row {
    const char* what;
    void (*spoil)(HexWorld& h);
    BuildRefusal refusal;
    bool localOnly = false;
  } rows[] = {
      {"a bare hex of good ground", [](HexWorld&) {}, BuildRefusal::kNone},
      {"water", [](HexWorld& h) { h.Cell(4, 4).word = WithCellTerrain(h.Cell(4, 4).word, 2); }, BuildRefusal::kOnWater},
      {"a facility there", [](HexWorld& h) { h.Place(1, kDepot, 1.0f, 4, 4); }, BuildRefusal::kBuiltOn},
      {"no supply", [](HexWorld& h) { h.world->cellBytes[4 * 6 + 4] = 1; }, BuildRefusal::kNoSupply},
      {"a park", [](HexWorld& h) { HexSlotSimFlags(h.Sites(4, 4, 0), 0) |= kSlotNoYield; }, BuildRefusal::kPark},
      {"ground that spills less than the hex uses",
       [](HexWorld& h) { le::StoreF32(h.world->terrains[1].bytes + 48, 0.4f); }, BuildRefusal::kGroundShort},
      {"another's hex", [](HexWorld& h) { h.Own(4, 4, 2); }, BuildRefusal::kNotOwnHex, true},
  };
  for (const Row& r : rows) {
    HexWorld h;
    // Setting the local player to 1 is what lets the localOnly row see hex (4, 4), owned by player
    // 2, as not its own.
    h.world->gameState.localPlayer = 1;
    r.spoil(h);
    World& w = *h.world;
    const BuildVerdict v = CheckFacilityBuild(w, h.Cell(4, 4), 1, kMill, 1.0f, r.localOnly);
    EXPECT_EQ(v.refusal, r.refusal) << r.what;
    EXPECT_EQ(ProcessUnitStack(w, h.Cell(4, 4), 1, 0, kMill, 1.0f, true, true, r.localOnly),
              r.refusal == BuildRefusal::kNone ? 1 : 0)
        << r.what;
    if (r.refusal == BuildRefusal::kNone) {
      EXPECT_NEAR(v.size, 0.3f, 1e-6f);
    }
    if (r.refusal == BuildRefusal::kGroundShort) {
      // scarcest is the index of the resource that runs short; the mill needs only resource 0.
      EXPECT_EQ(v.scarcest, 0) << "the mill's one resource";
    }
  }
}

// Loads the shipped terrain table and checks real terrains: a class needing 0.6 of one product
// takes the spare spill over 0.6, so 0.3 spare gives size 0.5 and 0.15 gives 0.25.
TEST(HexBuildRefusal, FarmsAndEstatesStandOnTheirGroundInTheShippedTerrainTable) {
  // A class that needs 0.6 of one product, as the sample's farm, estate,
  // mill and mines do, on the hex (2, 2) of one terrain amid another.
  HexWorld h;
  World& w = *h.world;
  const std::string root = plat::DataRoot();
  plat::SetDataRoot(std::string(VD_CONTENT_DIR) + "/world");
  std::string error;
  const int32_t imported = ImportTerrainCsv(w, "TERFILE", &error);
  // The data root is restored before the ASSERT, so a failed import cannot return early and leave
  // later tests reading from the content directory.
  plat::SetDataRoot(root);
  ASSERT_EQ(imported, 0) << error;
  // Finds a terrain index by name; a missing name fails the test and falls back to terrain 0.
  const auto terrain = [&](const char* name) {
    for (size_t i = 0; i < w.terrains.size(); ++i)
      if (TerrainName(w.terrains[i]) == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return 0;
  };
  // Prices every product at 2.0, at a 64-byte stride from offset 4, where the fixture priced only
  // resource 0.
  for (int p = 0; p < 8; ++p) le::StoreF32(w.worldEconomy.data() + 64 * p + 4, 2.0f);
  // The hex keeps 0.3 of its neighbourhood's 1.0 spare where its own
  // people use 0.7 (Grassland), and so on; a farm takes it at 0.3 / 0.6.
  struct Row {
    const char* centre;
    const char* around;
    int product;
    float size;  // 0: refused, the ground has too little
  } rows[] = {
      {"Grassland", "Grassland", 0, 0.5f},  // 1.0 - 0.7
      {"Plains", "Plains", 0, 0.5f},        // 0.85 - 0.55
      {"River Valley", "Grassland", 0, 0.25f},  // 1.0 - 0.85
      {"Forest", "Forest", 0, 0.0f},        // 0.12 spilled, 0.15 used
      {"Grassland", "Grassland", 2, 0.0f},  // timber: 0.04 spilled, 0.05 used
      {"Forest", "Forest", 2, 0.5f},        // 1.0 - 0.7
      {"Jungle", "Jungle", 1, 0.5f},        // rubber: 1.0 - 0.7
      {"Mountains", "Mountains", 6, 0.5f},  // uranium: 0.5 - 0.2
  };
  for (const Row& r : rows) {
    // Every cell gets the surrounding terrain first, then (2, 2) its own, so the centre's
    // neighbours all spill the same.
    for (HexCell& c : w.cells) c.word = WithCellTerrain(c.word, static_cast<uint8_t>(terrain(r.around)));
    h.Cell(2, 2).word = WithCellTerrain(h.Cell(2, 2).word, static_cast<uint8_t>(terrain(r.centre)));
    UnitClassRecord& cls = w.unitClasses[kMill];
    // Clears the needs table so only the row's product is needed, at 0.6.
    cls.extra.fill(0);
    le::StoreF32(cls.extra.data() + 4 * r.product, 0.6f);
    const BuildVerdict v = CheckFacilityBuild(w, h.Cell(2, 2), 1, kMill, 1.0f);
    SCOPED_TRACE(testing::Message() << r.centre << " amid " << r.around << ", product " << r.product);
    EXPECT_EQ(v.refusal, r.size > 0.0f ? BuildRefusal::kNone : BuildRefusal::kGroundShort);
    if (r.size > 0.0f) {
      EXPECT_NEAR(v.size, r.size, 1e-5f);
    } else {
      EXPECT_EQ(v.scarcest, r.product);
    }
  }
}

// The lead unit's value and strength calls, on a bare world with one hex
// and a facility class: the lead must be a facility of a class.
TEST(LeadUnit, LeadValueStaysWithinAByteAndStrengthChangesOnlyInTheSimulationPass) {
  // A bare world with four classes and a single hex, with class 3 flagged as a facility, so only
  // the lead-unit calls are exercised.
  auto world = std::make_unique<World>();
  world->unitClasses.assign(4, UnitClassRecord{});
  world->unitClasses[3].flags = kClassFacility;
  world->cells.assign(1, HexCell{});
  HexCell& cell = world->cells[0];
  world->unitClasses[3].buildWorkPerPoint = 2.0f;
  UnitRecord facility{};
  facility.id = 1;
  facility.classIndex = 3;
  facility.strength = 0.0f;
  facility.targetStrength = 1.0f;
  // The cell's stack points at a local facility; the test frees the stack and clears the pointer
  // at the end.
  GetStackDataLocked(*world, cell)->lead = &facility;
  struct Case {
    int start, delta, result;
  };
  // Values are held to 0..255: 0 − 1 returns 0, 250 + 10 returns 255, 5 + 3 returns 8.
  for (const Case& c : {Case{0, -1, 0}, Case{250, 10, 255}, Case{5, 3, 8}}) {
    facility.leadValue = static_cast<uint8_t>(c.start);
    EXPECT_EQ(LeadUnitAddValue(*world, cell, c.delta), c.result);
  }
  // Pass 0 is not the simulation pass, so strength stays 0.
  LeadUnitSetStrength(*world, cell, 0, 0.5f);
  EXPECT_EQ(facility.strength, 0.0f);
  LeadUnitSetStrength(*world, cell, 1, 0.5f);
  EXPECT_EQ(facility.strength, 0.5f);
  // Strength 0.5 against target 1.0 leaves 0.5 points at 2.0 per point, so 1.0 of work and the
  // under-construction bit in the shown copy.
  EXPECT_EQ(facility.buildWork, 1.0f);
  EXPECT_TRUE(facility.ordersShown[kPostureBits] & kPostureUnderConstruction);
  // Target 0.5 now equals strength, so the facility is complete: no work left and the bit cleared.
  LeadUnitSetTargetStrength(*world, cell, 1, 0.5f);
  EXPECT_EQ(facility.buildWork, 0.0f);
  EXPECT_FALSE(facility.orders[kPostureBits] & kPostureUnderConstruction);
  facility.unitFlags |= kUnitProvisional;  // provisional: left alone
  // A provisional facility is left alone, and the call reports −1.
  EXPECT_EQ(LeadUnitAddValue(*world, cell, 1), -1);
  delete cell.stack;
  cell.stack = nullptr;
}


// The mode and state-bit forms reach the hex's facility in the copy of
// their pass, and leave a gone facility (and, on the simulation pass, a
// provisional one) alone: mode C sets state bit 29, mode A bit 31, the
// state-bit form bit 27.
TEST(LeadUnit, TheModeAndStateBitFormsActOnALiveFacilityInTheirPass) {
  enum Form { kModeC, kModeA, kStateBit };
  const struct {
    Form form;
    int pass;
    uint32_t facilityFlags;
    uint32_t bitSet;  // in the pass's copy; 0 when left alone
  } rows[] = {
      {kModeC, 1, 0, kStateModeC},          {kModeC, 0, 0, kStateModeC},
      {kModeC, 1, kUnitProvisional, 0},     {kModeC, 0, kUnitProvisional, kStateModeC},
      {kModeA, 1, 0, kStateHeldSlot},       {kModeA, 1, kUnitGone, 0},
      {kStateBit, 1, 0, kStateDeployDue},   {kStateBit, 0, 0, kStateDeployDue},
      {kStateBit, 1, kUnitProvisional, 0},  {kStateBit, 0, kUnitGone, 0},
  };
  // Each row checks all three state bits at once, so a form that set the wrong bit also fails; on
  // pass 0 a provisional facility is still changed.
  for (const auto& row : rows) {
    HexWorld t;
    World& w = *t.world;
    UnitRecord& f = t.Facility(kDepot, 1.0f);
    f.unitFlags |= row.facilityFlags;
    HexCell& cell = t.Cell(2, 2);
    switch (row.form) {
      case kModeC: LeadUnitSetModeC(w, cell, row.pass, 1, 0); break;
      case kModeA: LeadUnitSetModeA(w, cell, row.pass, 1); break;
      case kStateBit: LeadUnitSetStateBit(w, cell, row.pass, 1); break;
    }
    const uint32_t mask = kStateModeC | kStateHeldSlot | kStateDeployDue;
    EXPECT_EQ(PassOrders(f, row.pass)[kStateFlags] & mask, row.bitSet) << int{row.form} << " pass " << row.pass;
    // The state-bit form with on set to 0 must clear the deployment-due bit it just set.
    if (row.form == kStateBit && row.bitSet) {
      LeadUnitSetStateBit(w, cell, row.pass, 0);
      EXPECT_EQ(PassOrders(f, row.pass)[kStateFlags] & kStateDeployDue, 0u) << "and cleared again";
    }
  }
}

}  // namespace
