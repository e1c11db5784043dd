// Boarding carriers: the share-out of a carrier's stores, the load order's
// boarding of stock and ordinary units, and a carrier's loading phase.
#include <gtest/gtest.h>

#include "units/transport/cargo_boarding.h"
#include "units/transport/carrier_boarding.h"
#include "units/hex_geometry.h"
#include "units/unit_player_fields.h"
#include "units/step/unit_step_test_world.h"
#include "world/id_lookups.h"

namespace {

using namespace step_test;

using BoardWorld = CargoWorld;

// Rows trace how ammo and supply, summed as T, are shared out. With T 10 and 6 ammo per point,
// ammo takes 6 and supply keeps 4 when 8 can be carried; with carries 3, supply keeps 3 and 1 goes
// to the owner. A carrier with no capacity sends all 10 to the owner's supply stock.
TEST(CarrierStores, AmmunitionFillsFirstThenSupplyCargoAndTheRestGoesToTheOwner) {
  struct Row {
    float ammo, supply;  // T = their sum
    float ammoPerPoint, carries;
    float wantAmmo, wantSupply, toOwner;
  };
  const Row rows[] = {
      {7.0f, 3.0f, 6.0f, 8.0f, 6.0f, 4.0f, 0.0f},
      {7.0f, 3.0f, 6.0f, 3.0f, 6.0f, 3.0f, 1.0f},
      {2.0f, 0.0f, 6.0f, 8.0f, 2.0f, 0.0f, 0.0f},
      {5.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f},
  };
  for (const Row& r : rows) {
    BoardWorld t;
    UnitClassRecord& ship = t.world->unitClasses[kShip];
    ship.ammoCapacity = r.ammoPerPoint;
    ship.carryCapacity = r.carries;
    UnitRecord& c = t.Ship();
    c.ammo = r.ammo;
    c.supply = r.supply;
    const float before = t.SupplyStock();
    // The owner's stock is measured before and after, so toOwner is only what the rebalance hands
    // back.
    RebalanceCarrierStores(*t.world, c);
    EXPECT_FLOAT_EQ(c.ammo, r.wantAmmo) << r.carries;
    EXPECT_FLOAT_EQ(c.supply, r.wantSupply) << r.carries;
    EXPECT_FLOAT_EQ(t.SupplyStock() - before, r.toOwner) << r.carries;
  }
}

// A pool of 3 at level 2 is traced call by call. The first call lowers the level to 1 and keeps
// following. The second lowers it to 0, which runs EndLoadOrder. The third finds level zero, looks
// up no leader, and only clears the load flag.
TEST(BoardCarrier, AStockBoardsAPointACallAndStopsFollowingWhenItsLevelRunsOut) {
  BoardWorld t;
  UnitRecord& ship = t.Ship();
  UnitRecord& pool = t.Reserve(kOwner, kStockClass, 3.0f, 0, 0);
  pool.orders[kOrderFlags] |= kOrderLoadInto;
  pool.orders[kLeaderUnit] = ship.id;
  unitbytes::SetOrderLevel(pool.orders, 2);
  struct Row {
    float aboard, left;
    bool following;
  };
  // Each row gives the points aboard, the points left in the pool, and whether the leader still
  // names the ship after that call.
  const Row after[] = {{1.0f, 2.0f, true}, {2.0f, 1.0f, false}, {2.0f, 1.0f, false}};
  for (size_t call = 0; call < 3; ++call) {
    BoardCarrier(*t.world, pool, nullptr);
    EXPECT_FLOAT_EQ(t.Aboard(ship), after[call].aboard) << call;
    EXPECT_FLOAT_EQ(pool.strength, after[call].left) << call;
    EXPECT_EQ(pool.orders[kLeaderUnit] == ship.id, after[call].following) << call;
  }
  // The second point joined the first: one stock aboard.
  const UnitRecord* first = FindUnitById(*t.world, ship.cargoNext);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->cargoNext, 0u);
}

// The class test and the room test fail differently. A class lacking bit 2 leaves the load order
// in place, while a carrier without room clears it.
TEST(BoardCarrier, AnOrdinaryUnitBoardsOnlyWhenItsClassAllowsTheCarrierAndItFits) {
  struct Row {
    const char* what;
    uint8_t carrierBits;  // class byte 133
    float carries;
    bool boarded, orderLeft;
  };
  const Row rows[] = {
      {"fits", 1u << 2, 100.0f, true, false},
      {"its class lacks the carrier's bit", 1u << 0, 100.0f, false, true},
      {"the carrier is full", 1u << 2, 0.5f, false, false},
  };
  for (const Row& r : rows) {
    BoardWorld t;
    t.world->unitClasses[kTank].loadableMask = r.carrierBits;
    t.world->unitClasses[kShip].carryCapacity = r.carries;
    UnitRecord& ship = t.Ship();
    UnitRecord& tank = t.Tank(2, 2);
    tank.supply = 2.0f;
    tank.orders[kOrderFlags] |= kOrderLoadInto;
    tank.orders[kLeaderUnit] = ship.id;
    BoardCarrier(*t.world, tank, nullptr);
    EXPECT_EQ(tank.carrier == ship.id, r.boarded) << r.what;
    // Boarding takes the tank out of its hex's chain, so chain membership is the opposite of
    // boarding.
    EXPECT_EQ(t.InChainA(2, 2, tank), !r.boarded) << r.what;
    EXPECT_EQ((tank.orders[kOrderFlags] & kOrderLoadInto) != 0, r.orderLeft) << r.what;
    if (r.boarded) {
      // A boarded unit has no hex position left, and its 2 supply now sits on the ship.
      EXPECT_EQ(MakeHexPos(tank.x, tank.y), kNoHexPosition);
      EXPECT_FLOAT_EQ(tank.supply, 0.0f);
      EXPECT_FLOAT_EQ(ship.supply, 2.0f);
    }
  }
}

// Three tanks on the ship's hex hold sea-lift orders. Boarding the first sends the ship to the
// island, which makes the second a follower; the third is bound elsewhere and stays ashore.
TEST(BoardCarrier, ALiftedUnitTakesTheOthersBoundForTheSameHexWhoFit) {
  BoardWorld t;
  UnitRecord& ship = t.Ship();
  const uint32_t island = MakeHexPos(5, 5);
  auto lifted = [&](uint32_t to) -> UnitRecord& {
    UnitRecord& u = t.Tank(2, 2);
    u.orders[kOrderFlags] |= kOrderSeaLift;
    u.orders[kSecondHex] = to;
    return u;
  };
  UnitRecord& first = lifted(island);
  UnitRecord& second = lifted(island);
  UnitRecord& elsewhere = lifted(MakeHexPos(4, 1));
  first.orders[kOrderFlags] |= kOrderLoadInto;
  first.orders[kLeaderUnit] = ship.id;
  BoardCarrier(*t.world, first, nullptr);
  EXPECT_EQ(ship.orders[kDestination], island);
  EXPECT_EQ(first.carrier, ship.id);
  EXPECT_EQ(second.carrier, ship.id);
  EXPECT_EQ(elsewhere.carrier, 0u);
  // Aboard counts points, so 20 means exactly the first and second tank.
  EXPECT_FLOAT_EQ(t.Aboard(ship), 20.0f);  // two tanks of ten points
  // The lift orders ride along: they tell the units where to land.
  EXPECT_TRUE(second.orders[kOrderFlags] & kOrderSeaLift);
}

// The carrier's loading phase of its step.
class LoadingPhase : public BoardWorld {
 public:
  // The step state the loading phase is run with, on own ground at level 1.
  UnitStepState Gate(UnitRecord& carrier) {
    UnitStepState s = State(carrier);
    s.ownGround = true;
    s.level = 1;
    return s;
  }
  // A reserve stock holding a load order toward leader; a leader of 0 names no carrier.
  UnitRecord& Waiting(float size, uint32_t leader) {
    UnitRecord& s = Reserve(kOwner, kStockClass, size, 0, 0);
    s.orders[kOrderFlags] |= kOrderLoadInto;
    s.orders[kLeaderUnit] = leader;
    return s;
  }
};

// With room, a point is loaded and the carrier is set to step every minute with its stepped flag
// cleared. A ship at strength 0.3 refuses slot size 4 and keeps neither result.
TEST(LoadStockOntoCarriers, SlotsDecideAndTheResultBringsTheCarrierBackNextMinute) {
  struct Row {
    const char* what;
    float shipStrength;
    uint8_t slotSize;
    bool loaded, found;
  };
  const Row rows[] = {
      {"room", 1.0f, 1, true, true},
      {"3 free slots refuse a slot size of 4", 0.3f, 4, false, false},
  };
  for (const Row& r : rows) {
    LoadingPhase t;
    t.world->unitClasses[kStockClass].slotSize = r.slotSize;
    UnitRecord& ship = t.Ship();
    ship.strength = r.shipStrength;
    t.Waiting(2.0f, 0);
    UnitStepState s = t.Gate(ship);
    ship.unitFlags |= kUnitStepped;
    StepLoadStockOntoCarriers(*t.world, ship, s);
    EXPECT_EQ(ship.cargoNext != 0, r.loaded) << r.what;
    EXPECT_EQ((ship.unitFlags & kUnitStepEveryMinute) != 0, r.found) << r.what;
    EXPECT_EQ((ship.unitFlags & kUnitStepped) == 0, r.found) << r.what;
  }
}

// A pool waiting for this carrier loads a point a step as long as its
// order counts (255: every point; an order without a count takes the point
// found), then lets go of the carrier; emptied, it leaves the store.
TEST(LoadStockOntoCarriers, APoolWaitingForThisCarrierLoadsWhatItsOrderCountsThenEndsItsWait) {
  // Each row gives the pool size, its order level, how many phase steps run, and the points
  // expected aboard. Level 255 takes every point and stops when the pool is empty; level 2 stops
  // after two of three.
  const struct {
    const char* what;
    float size;
    uint8_t level;
    int steps;
    float aboard;
  } rows[] = {
      {"a pool of one point", 1.0f, 0, 1, 1.0f},
      {"every point of a pool of two", 2.0f, 255, 2, 2.0f},
      {"every point, and no more", 2.0f, 255, 3, 2.0f},
      {"a count of two out of three", 3.0f, 2, 3, 2.0f},
      {"no count of its own: the point found", 3.0f, 0, 2, 1.0f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    LoadingPhase t;
    UnitRecord& ship = t.Ship();
    UnitRecord& pool = t.Waiting(r.size, ship.id);
    unitbytes::SetOrderLevel(pool.orders, r.level);
    pool.orders[kStateFlags] |= kStateDeployRefused;
    UnitStepState s = t.Gate(ship);
    // Extra steps beyond what the order counts must load nothing, which the third row checks.
    for (int i = 0; i < r.steps; ++i) StepLoadStockOntoCarriers(*t.world, ship, s);
    EXPECT_FLOAT_EQ(t.Aboard(ship), r.aboard);
    EXPECT_FLOAT_EQ(pool.strength, r.size - r.aboard);
    EXPECT_EQ(pool.orders[kOrderFlags] & kOrderLoadInto, 0u);
    EXPECT_EQ(pool.orders[kLeaderUnit], 0u);
    EXPECT_EQ(pool.orders[kStateFlags] & kStateDeployRefused, 0u);
    EXPECT_EQ(pool.ordersShown[kLeaderUnit], 0u);
    // Only a pool emptied to zero is marked gone.
    EXPECT_EQ((pool.unitFlags & kUnitGone) != 0, r.aboard == r.size) << "an emptied pool leaves the store";
  }
}

// The first step founds the stock aboard and the second adds to it. Whatever the wait bit was
// before the add, it is the same after, unlike the default rules whose addEndsWait clears it.
TEST(LoadStockOntoCarriers, APointAddedToAStockAboardLeavesTheWaitFlagAsItWas) {
  for (const bool waitingBefore : {true, false}) {
    SCOPED_TRACE(waitingBefore);
    LoadingPhase t;
    UnitRecord& ship = t.Ship();
    t.Waiting(5.0f, 0);
    UnitStepState s = t.Gate(ship);
    StepLoadStockOntoCarriers(*t.world, ship, s);  // founds the stock aboard
    ASSERT_FLOAT_EQ(t.Aboard(ship), 1.0f);
    ship.unitFlags = waitingBefore ? ship.unitFlags | kUnitBit21 : ship.unitFlags & ~kUnitBit21;
    StepLoadStockOntoCarriers(*t.world, ship, s);
    EXPECT_FLOAT_EQ(t.Aboard(ship), 2.0f);
    EXPECT_EQ((ship.unitFlags & kUnitBit21) != 0, waitingBefore);
  }
}

}  // namespace
