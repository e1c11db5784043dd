/*
 * Tests switching facilities in and out of service and the handling of the units a facility holds.
 * They run on a World6 test world where player 3 owns hex (2, 2) with 1000 soldiers and 500 forces
 * on map. FacilityStateTest places a facility and drives SetStackUnitState on pass 0 (display
 * copy) and pass 1 (simulation copy), checking posture bits and budget moves. SideEffectsTest adds
 * a base of strength 1 with lead value 6 and a 100-soldier budget, files reserve and on-order
 * units around it, and calls StackSideEffects or ReleaseHexReserve. Weights in the comments are
 * value per point times strength.
 */
#include "units/facilities/hex_facility_state.h"

#include <gtest/gtest.h>

#include <utility>

#include "records/order_words.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "units/facilities/military_upkeep.h"
#include "units/hex_stack_commands.h"
#include "world/capital_hex.h"
#include "world/list_items.h"
#include "world/text/rule_tables.h"
#include "world/text/ui_options.h"
#include "units/deployment_weight.h"
#include "units/handover_test_world.h"
#include "units/unit_player_fields.h"

namespace {

using namespace handover_test;
namespace uf = unitfields;

class FacilityStateTest : public ::testing::Test, public World6 {
 protected:
  void SetUp() override {
    // The owner's budget is set so that each move can be read as an exact difference.
    for (int p : {3, 4}) world->players[p].kind = kKindComputer;
    Own(2, 2, 3);
    PlayerRecord& o = world->players[3];
    o.soldiers = 1000.0f;
    uf::SetReal(o, uf::kForcesOnMap, 500.0f);
  }
  float Pending() { return PendingDeployments(*world, 3); }

  World& w = *world;  // no test here replaces the world
};

TEST_F(FacilityStateTest, SwitchingOffAFacilityAlreadyOffDoesNothing) {
  UnitRecord& town = Place(3, kBase, 2.0f, 2, 2);
  town.orders[kPostureBits] = kPostureInReserve;
  town.orders[kDestination] = 0x00040004;
  // The unit's whole image is compared bytewise after the call, so any change at all would show.
  const UnitImage before = town;
  SetStackUnitState(w, Cell(2, 2), 1, 1);
  EXPECT_EQ(std::memcmp(&before, static_cast<UnitImage*>(&town), sizeof(UnitImage)), 0);
  EXPECT_EQ(w.players[3].soldiers, 1000.0f);
}

TEST_F(FacilityStateTest, ASettlementSwitchedOffGivesItsWeightBackToTheBudget) {
  UnitRecord& town = Place(3, kBase, 2.0f, 2, 2);  // weight 50 x 2 = 100
  town.orders[kDestination] = 0x00040004;
  town.ordersShown[kDestination] = 0x00040004;
  SetStackUnitState(w, Cell(2, 2), 0, 1);
  // The display pass books the released weight of 100 as negative pending deployments. It edits
  // only the shown copy, whose destination is cancelled.
  EXPECT_EQ(Pending(), -100.0f);
  EXPECT_TRUE(town.ordersShown[kPostureBits] & kPostureInReserve);
  EXPECT_EQ(town.ordersShown[kDestination], 0u);
  EXPECT_EQ(town.pendingOrders, 4);  // cancel-all and the setting
  EXPECT_EQ(town.orders[kDestination], 0x00040004u);
  // The simulation pass then moves the 100 into soldiers and out of forces on map, cancelling the
  // pending entry, and its cancel-all clears the simulation copy.
  SetStackUnitState(w, Cell(2, 2), 1, 1);
  const PlayerRecord& o = w.players[3];
  EXPECT_EQ(o.soldiers, 1100.0f);
  EXPECT_EQ(uf::Real(o, uf::kForcesOnMap), 400.0f);
  EXPECT_EQ(Pending(), 0.0f);
  EXPECT_TRUE(town.orders[kPostureBits] & kPostureInReserve);
  EXPECT_EQ(town.orders[kDestination], 0u);
  EXPECT_EQ(town.pendingOrders, 0);
}

TEST_F(FacilityStateTest, ASettlementSwitchedOnTakesOnePointsWeightWhenTheBudgetAllows) {
  UnitRecord& town = Place(3, kBase, 2.0f, 2, 2);
  town.orders[kPostureBits] = kPostureInReserve;
  town.ordersShown[kPostureBits] = kPostureInReserve;
  // Pending 50 stands for a display pass that has already reserved one point.
  SetPendingDeployments(w, 3, 50.0f);
  SetStackUnitState(w, Cell(2, 2), 1, 0);
  // One point weighs 50, so the simulation pass takes 50 from soldiers, adds it on map and clears
  // the pending 50.
  EXPECT_EQ(w.players[3].soldiers, 950.0f);
  EXPECT_EQ(uf::Real(w.players[3], uf::kForcesOnMap), 550.0f);
  EXPECT_EQ(Pending(), 0.0f);
  EXPECT_FALSE(town.orders[kPostureBits] & kPostureInReserve);
  EXPECT_FALSE(town.ordersShown[kPostureBits] & kPostureInReserve);
}

TEST_F(FacilityStateTest, ASettlementStaysOffWhenTheBudgetIsTooSmall) {
  UnitRecord& town = Place(3, kBase, 2.0f, 2, 2);
  town.orders[kPostureBits] = kPostureInReserve;
  town.ordersShown[kPostureBits] = 0;
  town.pendingOrders = 1;
  w.players[3].soldiers = 50.0f;  // not above the weight of one point
  SetStackUnitState(w, Cell(2, 2), 1, 0);
  // 50 is not less than 50, so nothing moves and the posture stays off.
  EXPECT_EQ(w.players[3].soldiers, 50.0f);
  EXPECT_TRUE(town.orders[kPostureBits] & kPostureInReserve);
  // The display copy shows the simulation's state in any case.
  EXPECT_TRUE(town.ordersShown[kPostureBits] & kPostureInReserve);
  // On the display pass the pending deployments must leave room too.
  SetPendingDeployments(w, 3, 10.0f);
  w.players[3].soldiers = 55.0f;
  // 50 < 55 − 10 fails, so pending stays at 10.
  SetStackUnitState(w, Cell(2, 2), 0, 0);
  EXPECT_EQ(Pending(), 10.0f);
  w.players[3].soldiers = 70.0f;
  // 50 < 70 − 10 holds, so the display pass books 50 more and switches its copy on.
  SetStackUnitState(w, Cell(2, 2), 0, 0);
  EXPECT_EQ(Pending(), 60.0f);
  EXPECT_FALSE(town.ordersShown[kPostureBits] & kPostureInReserve);
}

// The owner's Activate (the output command, display pass then simulation
// pass) of a settlement the budget cannot staff leaves it off in both
// copies with nothing waiting in its orders, mails the owner why for each
// order refused, and no day's upkeep switches it on later; an Activate the
// budget allows switches it on, without a word.
TEST_F(FacilityStateTest, AnActivateTheBudgetCannotStaffIsToldAndLeavesTheSettlementOff) {
  // The global message types and UI options are replaced for this test and restored at its end.
  // Only the unstaffed message exists, enabled as email.
  MessageTypeTable keptTypes = std::move(g_ruleTables.messageTypes);
  const UiOptions keptOptions = g_uiOptions;
  MessageTypeTable& table = g_ruleTables.messageTypes;
  table = MessageTypeTable{};
  table.records.resize(kMsgFacilityUnstaffed + 1);
  for (auto& states : table.playerMessageState) states.assign(table.records.size(), PlayerMessageState{});
  table.records[kMsgFacilityUnstaffed].flags = kMessageEmail;
  table.records[kMsgFacilityUnstaffed].enabled = 1;
  table.records[kMsgFacilityUnstaffed].priority = 5;
  g_uiOptions.emaillevel = 0;
  w.gameState.localPlayer = 3;
  w.gameState.highestPlayer = 3;
  // Counts the unstaffed messages in player 3's message ring.
  const auto mails = [this] {
    size_t n = 0;
    const ListNode& head = w.messageLists[3];
    for (const ListNode* m = head.next(); m && m != &head; m = m->next())
      n += static_cast<const PlayerMessage*>(m)->typeId == kMsgFacilityUnstaffed;
    return n;
  };
  UnitRecord& town = Place(3, kBase, 2.0f, 2, 2);
  town.orders[kPostureBits] = town.ordersShown[kPostureBits] = kPostureInReserve;
  // In the rows, 50 and 20 are refused with one mail each, and after a day's upkeep 50 is refused
  // again. Then 50.5 switches on with no mail, and at strength 0.5 the settlement goes into
  // building and nobody is told. The expected count grows by at most one per row, though each row
  // issues both passes.
  const struct {
    float budget;  // one point weighs 50: the budget must exceed it
    bool upkeep;   // a day's military upkeep first, the budget raised to 500
    bool on;
    size_t mails;
    float strength = 2.0f;  // below one point it is built up first, not staffed, and nobody is told
  } steps[] = {{50.0f, false, false, 1}, {20.0f, false, false, 2}, {50.0f, true, false, 3}, {50.5f, false, true, 3},
               {20.0f, false, false, 3, 0.5f}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.budget);
    // Each row starts from a settlement that is fully off in both copies.
    town.strength = town.targetStrength = step.strength;
    town.orders[kPostureBits] = town.ordersShown[kPostureBits] = kPostureInReserve;
    if (step.upkeep) {
      w.players[3].soldiers = 500.0f;
      DailyMilitaryUpkeep(w);
      EXPECT_TRUE(town.orders[kPostureBits] & kPostureInReserve) << "the day switched it on by itself";
    }
    w.players[3].soldiers = step.budget;
    SetPendingDeployments(w, 3, 0.0f);
    SetFacilityOutput(w, Cell(2, 2), 0, town.targetStrength, 3);
    SetFacilityOutput(w, Cell(2, 2), 1, town.targetStrength, 3);
    // Building shows as in reserve and under construction, an accepted Activate as no posture bit,
    // and a refusal as in reserve only.
    const uint32_t want = step.strength < 1.0f ? kPostureInReserve | kPostureUnderConstruction
                          : step.on               ? 0u
                                                  : kPostureInReserve;
    EXPECT_EQ(town.orders[kPostureBits], want);
    EXPECT_EQ(town.ordersShown[kPostureBits], want);
    EXPECT_EQ(mails(), step.mails);
  }
  // The messages posted by the test are freed, and then the globals are put back.
  FreeRingItems(w.messageLists[3]);
  g_ruleTables.messageTypes = std::move(keptTypes);
  g_uiOptions = keptOptions;
}

TEST_F(FacilityStateTest, AWeakSettlementSwitchedOnGoesIntoBuilding) {
  // At strength 0.5 the settlement is below one point, so switching on puts it into building
  // instead of charging the budget.
  UnitRecord& town = Place(3, kBase, 0.5f, 2, 2);
  town.orders[kPostureBits] = kPostureInReserve;
  SetStackUnitState(w, Cell(2, 2), 1, 0);
  // The test expects both low posture bits and state bit 31 set, with soldiers still at 1000.
  EXPECT_EQ(town.orders[kPostureBits] & 3u, 3u);
  EXPECT_TRUE(town.orders[kStateFlags] & (1u << 31));
  EXPECT_EQ(w.players[3].soldiers, 1000.0f);
}

TEST_F(FacilityStateTest, APlainFacilityGoesInAndOutOfService) {
  // A depot is not a settlement, so it switches through ModeB and never touches the soldier
  // budget.
  UnitRecord& depot = Place(3, kDepot, 1.0f, 2, 2);
  depot.unitFlags |= 1u << 25;
  depot.disruption = 3.0f;
  depot.orders[kStateFlags] = (1u << 31) | (1u << 24) | 1u;
  // Switching off on the simulation pass zeroes disruption, and cancel-all clears every state bit
  // set before.
  SetStackUnitState(w, Cell(2, 2), 1, 1);
  EXPECT_TRUE(depot.orders[kPostureBits] & kPostureInReserve);
  EXPECT_EQ(depot.disruption, 0.0f);
  EXPECT_EQ(depot.orders[kStateFlags], 0u);  // cleared by cancel-all
  depot.tableEntry->countdown = 9;
  depot.orders[kStateFlags] = (1u << 31) | (1u << 24) | (1u << 29);
  // Switching on is expected to clear state bits 31 and 24 but keep 29, clear flag bit 25, and
  // reset the table countdown.
  SetStackUnitState(w, Cell(2, 2), 1, 0);
  EXPECT_FALSE(depot.orders[kPostureBits] & kPostureInReserve);
  EXPECT_EQ(depot.orders[kStateFlags], 1u << 29);
  EXPECT_FALSE(depot.unitFlags & (1u << 25));
  EXPECT_EQ(depot.tableEntry->countdown, 0);
  EXPECT_EQ(w.players[3].soldiers, 1000.0f);
}

TEST_F(FacilityStateTest, AWeakRoadFacilitySwitchedOnIsBuiltFirst) {
  // Marking the depot's class as a road makes a weak depot be built first rather than switched on.
  w.unitClasses[kDepot].flags |= kClassRoad;
  UnitRecord& road = Place(3, kDepot, 0.5f, 2, 2);
  road.orders[kPostureBits] = kPostureInReserve;
  SetStackUnitState(w, Cell(2, 2), 1, 0);
  EXPECT_EQ(road.orders[kPostureBits] & 3u, 3u);
}

TEST_F(FacilityStateTest, AProvisionalFacilityIsLeftAloneOnTheSimulationPass) {
  UnitRecord& depot = Place(3, kDepot, 1.0f, 2, 2);
  // Provisional: pass 1 ignores it, while pass 0 still switches the display copy off.
  depot.unitFlags |= kUnitProvisional;
  SetStackUnitState(w, Cell(2, 2), 1, 1);
  EXPECT_FALSE(depot.orders[kPostureBits] & kPostureInReserve);
  SetStackUnitState(w, Cell(2, 2), 0, 1);
  EXPECT_TRUE(depot.ordersShown[kPostureBits] & kPostureInReserve);
}

class SideEffectsTest : public FacilityStateTest {
 protected:
  void SetUp() override {
    FacilityStateTest::SetUp();
    // The base is the lead of hex (2, 2), and its lead value of 6 shows whether a call released
    // the facility.
    town_ = &Place(3, kBase, 1.0f, 2, 2);
    unitbytes::LeadValue(*town_) = 6;
    w.players[3].soldiers = 100.0f;
  }
  // A reserve unit marked under construction and also filed in the on-order table.
  UnitRecord& OnOrder(int cls, float size, int x, int y) {
    UnitRecord& u = Reserve(3, cls, size, x, y);
    u.orders[kPostureBits] |= kPostureUnderConstruction;
    AppendUnitPtr(w, kUnitTableOnOrder, 3, UnitTableCategory(u), u);
    return u;
  }
  UnitRecord* town_ = nullptr;
};

TEST_F(SideEffectsTest, HeavyReserveUnitsGoToThePlayerAndOrdersAreHandedOn) {
  UnitRecord& light = Reserve(3, kTank, 1.0f, 2, 2);   // weight 30
  UnitRecord& heavy = Reserve(3, kTank, 5.0f, 2, 2);   // weight 150
  UnitRecord& elsewhere = Reserve(3, kTank, 5.0f, 3, 3);
  UnitRecord& waiting = OnOrder(kTank, 1.0f, 2, 2);
  UnitRecord& onMap = Place(3, kTank, 1.0f, 2, 2);
  onMap.unitFlags |= 0x100000;
  UnitRecord& otherMap = Place(3, kTank, 1.0f, 3, 3);
  otherMap.unitFlags |= 0x100000;
  SetTerrainByte(w.terrains[1], 98, 0);
  SetCapitalHex(w.players[4].simPolicy, CapitalPosition{1, 4});
  // No release and no disband, handing to player 4. The light tank (30 ≤ 100) deploys and stays
  // with 3, the heavy one (150 > 100) goes to 4, and the unit at (3, 3) is not filed here. The
  // on-map bit 0x100000 is cleared only at (2, 2), and the lead value stays.
  StackSideEffects(w, Cell(2, 2), 0, 0, 4);
  EXPECT_EQ(light.owner, 3);
  EXPECT_FALSE(light.unitFlags & kUnitGone);
  EXPECT_EQ(heavy.owner, 4);
  EXPECT_EQ(elsewhere.owner, 3);
  EXPECT_EQ(waiting.owner, 3);  // still being built: it disappears instead
  EXPECT_TRUE(waiting.unitFlags & kUnitGone);
  EXPECT_FALSE(onMap.unitFlags & 0x100000);
  EXPECT_TRUE(otherMap.unitFlags & 0x100000);
  EXPECT_EQ(unitbytes::LeadValue(*town_), 6);
}

TEST_F(SideEffectsTest, ADeployedUnitStartsFromClearOrdersWithItsOwnersDefaults) {
  // Bits 12-13 of the orders header come from the owner's default order
  // word (0x1000 of 0x7000), the rest of the header stays; orders and the
  // destination are gone from both copies once nothing is outstanding.
  struct Row {
    const char* name;
    uint32_t defaults;
    uint32_t header;
  };
  const Row rows[] = {{"bit 12", 0x5000u, 0x80001000u}, {"bit 13", 0x2000u, 0x80002000u}, {"none", 0x4000u, 0x80000000u}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    w.players[3].simPolicy.defsetadvorders[1] = row.defaults;
    UnitRecord& u = Reserve(3, kTank, 1.0f, 2, 2);
    u.orders[kOrdersHeader] = 0x80003000u;
    u.orders[kOrderFlags] = kOrderMove | kOrderMoving;
    u.orders[kDestination] = unitbytes::PackPosition(4, 4);
    u.ordersShown = u.orders;
    // Player −1 hands nothing on. The light tank fits the budget of 100 and deploys, with its
    // orders cancelled in both copies.
    StackSideEffects(w, Cell(2, 2), 0, 0, -1);
    EXPECT_FALSE(InReserve(u));
    EXPECT_EQ(u.orders[kOrdersHeader], row.header);
    EXPECT_EQ(u.orders[kOrderFlags], 0u);
    EXPECT_EQ(u.orders[kDestination], 0u);
    EXPECT_EQ(u.ordersShown[kOrdersHeader], row.header);
    EXPECT_EQ(u.ordersShown[kDestination], 0u);
  }
}

TEST_F(SideEffectsTest, DisbandingTakesTheHeldUnitsAndReleaseEmptiesTheFacility) {
  UnitRecord& light = Reserve(3, kTank, 1.0f, 2, 2);
  UnitRecord& heavy = Reserve(3, kTank, 5.0f, 2, 2);
  UnitRecord& waiting = OnOrder(kTank, 1.0f, 2, 2);
  UnitRecord& elsewhere = OnOrder(kTank, 1.0f, 3, 3);
  // Release and disband with player 4: the on-order unit at (2, 2) goes, the one at (3, 3) stays,
  // and the lead value drops to 0.
  StackSideEffects(w, Cell(2, 2), 1, 1, 4);
  // Within the budget the light unit deploys onto the hex; the heavy one
  // cannot and goes.
  EXPECT_FALSE(light.unitFlags & kUnitGone);
  EXPECT_FALSE(InReserve(light));
  EXPECT_TRUE(heavy.unitFlags & kUnitGone);
  EXPECT_TRUE(waiting.unitFlags & kUnitGone);
  EXPECT_EQ(heavy.owner, 3);
  EXPECT_FALSE(elsewhere.unitFlags & kUnitGone);
  EXPECT_EQ(unitbytes::LeadValue(*town_), 0);
}

TEST_F(SideEffectsTest, AFacilityThatServesNoOneTouchesNoUnit) {
  // Without the settlement flag the base serves no category, yet release still zeroes its lead
  // value.
  w.unitClasses[kBase].flags &= ~kClassSettlement;
  UnitRecord& heavy = Reserve(3, kTank, 5.0f, 2, 2);
  StackSideEffects(w, Cell(2, 2), 1, 1, 4);
  EXPECT_FALSE(heavy.unitFlags & kUnitGone);
  EXPECT_EQ(heavy.owner, 3);
  EXPECT_EQ(unitbytes::LeadValue(*town_), 0);
}

TEST_F(SideEffectsTest, AHavenServesShipsAndSubmarinesButNotLandUnits) {
  // A haven serves categories 2 and 3; a copy of the ship class with kind 3 plays the submarine.
  w.unitClasses[kBase].flags = kClassFacility | kClassHaven;
  w.unitClasses.push_back(w.unitClasses[kShip]);
  const int sub = static_cast<int>(w.unitClasses.size()) - 1;
  w.unitClasses[sub].kind = 3;
  UnitRecord& ship = Reserve(3, kShip, 200.0f, 2, 2);  // weight 20000
  UnitRecord& boat = Reserve(3, sub, 200.0f, 2, 2);
  UnitRecord& tank = Reserve(3, kTank, 50.0f, 2, 2);
  // Disband without release: the ship and the submarine, far beyond 100 soldiers, go, while the
  // tank's category is not one the haven serves.
  StackSideEffects(w, Cell(2, 2), 0, 1, -1);
  EXPECT_TRUE(ship.unitFlags & kUnitGone);
  EXPECT_TRUE(boat.unitFlags & kUnitGone);
  EXPECT_FALSE(tank.unitFlags & kUnitGone);
}

TEST_F(SideEffectsTest, AFacilityOnTheCornerHexHoldsNoneOfTheUnitsWithoutAPlace) {
  // Position (0, 0) is no place: the units filed without one are not held
  // by a facility that stands on the corner hex.
  Own(0, 0, 3);
  UnitRecord& corner = Place(3, kBase, 1.0f, 0, 0);
  // The corner base is made the lead of its own stack so that it serves category 0.
  GetStackDataLocked(w, Cell(0, 0))->lead = &corner;
  UnitRecord& light = Reserve(3, kTank, 1.0f, 0, 0);
  UnitRecord& heavy = Reserve(3, kTank, 5.0f, 0, 0);
  UnitRecord& waiting = OnOrder(kTank, 1.0f, 0, 0);
  StackSideEffects(w, Cell(0, 0), 1, 1, 4);
  for (UnitRecord* u : {&light, &heavy, &waiting}) {
    EXPECT_FALSE(u->unitFlags & kUnitGone);
    EXPECT_EQ(u->owner, 3);
    EXPECT_NE(u->tableEntry, nullptr);
  }
}

TEST_F(SideEffectsTest, AUnitFiledAgainInTheWalkedTableIsWalkedOnce) {
  // Handed to the hex's own owner, a heavy unit is filed again at the end of
  // the very array being walked; the walk must not meet it a second time.
  UnitRecord& heavy = Reserve(3, kTank, 5.0f, 2, 2);  // weight 150
  heavy.morale = 0.8f;
  StackSideEffects(w, Cell(2, 2), 0, 0, 3);
  EXPECT_EQ(heavy.owner, 3);
  EXPECT_EQ(heavy.morale, 0.4f);  // halved once, by one hand-over
  const UnitTableArray* reserve = w.unitTables.Slot(kUnitTableReserve, 3, 0);
  // The array holds slot 0, the hole the heavy unit left at 1, and its new entry at 2.
  ASSERT_EQ(reserve->Count(), 3);
  EXPECT_EQ(reserve->At(1).unit, nullptr);
  EXPECT_EQ(reserve->At(2).unit, &heavy);
  EXPECT_EQ(heavy.tableEntry, &reserve->At(2));
}

TEST_F(SideEffectsTest, AFriendlyCaptorReceivesTheHeldUnitsAndAnEnemyDisbandsThem) {
  UnitRecord& heavy = Reserve(3, kTank, 5.0f, 2, 2);
  SetCapitalHex(w.players[4].simPolicy, CapitalPosition{1, 4});
  w.players[4].simPolicy.friendlyMask = 1u << 3;
  // Player 4 counts player 3 as friendly, so release hands the heavy unit over instead of
  // disbanding it.
  ReleaseHexReserve(w, Cell(2, 2), 4);
  EXPECT_EQ(heavy.owner, 4);
  EXPECT_FALSE(heavy.unitFlags & kUnitGone);
  EXPECT_EQ(unitbytes::LeadValue(*town_), 0);

  UnitRecord& second = Reserve(3, kTank, 5.0f, 2, 2);
  // Once player 3 is also hostile, release disbands the next heavy unit, which stays with player
  // 3.
  w.players[4].simPolicy.hostileMask = 1u << 3;
  ReleaseHexReserve(w, Cell(2, 2), 4);
  EXPECT_EQ(second.owner, 3);
  EXPECT_TRUE(second.unitFlags & kUnitGone);
}

}  // namespace
