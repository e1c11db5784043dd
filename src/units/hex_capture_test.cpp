/*
 * Exercises CaptureHex and UnitCanTakeGround on a six-by-six world where player 3 holds every hex
 * and has its capital at (5, 5), player 4 is at war with it and may take what it is at war with,
 * and player 5 has no relation to it. Each test captures through the public call, then reads the
 * hex word, the per-hex level byte, both players' counts and stocks, and the alarms queued for
 * player 3. Events drains that queue, so a later read sees only newer alarms. Tests that pass
 * allowNeighbours see each captured neighbour run its own pass, which is why the counts and
 * warnings add up across hexes.
 */
#include "units/hex_capture.h"

#include <gtest/gtest.h>

#include <bit>

#include "world/capital_hex.h"
#include "units/hex_state.h"
#include "units/ai_event_queue.h"
#include "units/handover_test_world.h"
#include "units/unit_player_fields.h"

namespace {

using namespace handover_test;
namespace uf = unitfields;

class CaptureHexTest : public ::testing::Test, public World6 {
 protected:
  void SetUp() override {
    g_aiEvents.Clear();
    for (int p : {3, 4, 5}) w.players[p].kind = kKindComputer;
    // 4 is at war with 3 and may take what it is at war with.
    w.players[4].simPolicy.hostileMask = 1u << 3;
    w.players[4].simPolicy.roeFlags = 1u << 7;
    w.players[3].simPolicy.hostileMask = 1u << 4;
    OwnAll(3);
    // 36 is every cell of the 6 x 6 map that OwnAll gave to 3, so one capture shows as 35 against
    // 1.
    w.players[3].hexCount = 36;
    SetCapitalHex(w.players[3].simPolicy, CapitalPosition{5, 5});
  }
  void TearDown() override { g_aiEvents.Clear(); }
  // The level byte of a hex, stored row by row with 6 cells to a row.
  uint8_t& Level(int x, int y) { return world->cellBytes[static_cast<size_t>(y * 6 + x)]; }
  // Paints terrain 3, which the guarded-alarm test prepares as a copy of terrain 1 with byte 120
  // cleared.
  void Close(int x, int y) { Cell(x, y).word = WithCellTerrain(Cell(x, y).word, 3); }
  // Drains the alarms queued for p, so two calls never return the same alarm.
  std::vector<AiEvent> Events(int p) { return g_aiEvents.TakeAll(p); }

  World& w = *world;  // no test here replaces the world
};

TEST_F(CaptureHexTest, AnOpenHexWithoutAFacilityChangesHandsWithOneAlarm) {
  Cell(2, 2).word |= 3u;
  Level(2, 2) = 90;
  // Captor 4, no neighbours, mask 8 (at war), land category, not forced; the return counts the one
  // hex taken.
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 0, 8, 0, 0), 1);
  EXPECT_EQ(CellOwner(Cell(2, 2).word), 4);
  // The capture clears the two low bits of the hex word and drops the level from 90 to 1.
  EXPECT_EQ(Cell(2, 2).word & 3u, 0u);
  EXPECT_EQ(Level(2, 2), 1);
  EXPECT_EQ(w.players[3].hexCount, 35);
  EXPECT_EQ(w.players[4].hexCount, 1);
  EXPECT_EQ(uf::Int(w.players[3], uf::kHexLossStats), 1);
  // The loser's hex-loss statistic and the captor's gain statistic at offset 8 each record the one
  // hex.
  EXPECT_EQ(uf::Int(w.players[4], uf::kHexGainStats + 8), 1);
  // An open hex without a facility raises one alarm for the loser: kind 15, value 2800, sub-kind
  // 6, at the packed position of the hex.
  std::vector<AiEvent> alarms = Events(3);
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(alarms[0].kind, 15);
  EXPECT_EQ(alarms[0].value, 2800);
  EXPECT_EQ(alarms[0].subKind, 6);
  EXPECT_EQ(alarms[0].position, unitbytes::PackPosition(2, 2));
}

TEST_F(CaptureHexTest, TheHexsStocksFollowItsLevel) {
  Level(2, 2) = 30;
  uf::SetSupplyStock(w.players[3], 20.0f);
  uf::SetFuelStock(w.players[3], 500.0f);
  // At level 30 the whole supply stock of 20 and 120 of the 500 fuel pass to the captor, and the
  // loser keeps the other 380 fuel.
  CaptureHex(w, Cell(2, 2), 4, 0, 8, 0, 0);
  EXPECT_EQ(uf::SupplyStock(w.players[3]), 0.0f);
  EXPECT_EQ(uf::SupplyStock(w.players[4]), 20.0f);
  EXPECT_EQ(uf::FuelStock(w.players[3]), 380.0f);
  EXPECT_EQ(uf::FuelStock(w.players[4]), 120.0f);
}

TEST_F(CaptureHexTest, ForcedCapturesRaiseNoAlarm) {
  // Player 5 has no war with 3, so only the any-relation mask 15 lets it through, and forced
  // leaves out the alarm.
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 5, 0, 15, 0, 1), 1);  // no war needed
  EXPECT_EQ(CellOwner(Cell(2, 2).word), 5);
  EXPECT_TRUE(Events(3).empty());
}

TEST_F(CaptureHexTest, APlayerMayNotTakeWhatItIsNotAllowedTo) {
  w.players[4].simPolicy.roeFlags = 0;  // may take only its own
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 0, 8, 0, 0), 0);
  w.players[4].simPolicy.roeFlags = 1u << 7;
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 0, 4, 0, 0), 0);  // at war, not code 4
  EXPECT_EQ(CellOwner(Cell(2, 2).word), 3);
  // With rule bit 7 back and mask 8 matching the war, the same capture succeeds.
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 0, 8, 0, 0), 1);
  // A hex of one's own is never taken again.
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 0, 15, 0, 1), 0);
  // The refused retake leaves 4's count at its single hex.
  EXPECT_EQ(w.players[4].hexCount, 1);
}

TEST_F(CaptureHexTest, ShipsTakeNoLandAndNoOneTakesOpenSea) {
  // Category 2 is sea: a sea unit cannot take the land hex (2, 2), even when forced with mask 15.
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 0, 15, 2, 1), 0);
  // Terrain 2 with owner 0 makes unowned open sea, which the sea capture also refuses.
  Cell(3, 3).word = WithCellOwner(WithCellTerrain(Cell(3, 3).word, 2), 0);
  EXPECT_EQ(CaptureHex(w, Cell(3, 3), 4, 0, 15, 2, 1), 0);
  // Once 3 owns the same sea hex, the sea capture succeeds.
  Own(3, 3, 3);
  EXPECT_EQ(CaptureHex(w, Cell(3, 3), 4, 0, 15, 2, 1), 1);
}

TEST_F(CaptureHexTest, AClosedHexAmongClosedHexesGivesAGuardedAlarm) {
  // Terrain 3 becomes terrain 1 with byte 120 cleared, and Close paints it over the 3 x 3 block
  // around (2, 2).
  w.terrains[3] = w.terrains[1];
  SetTerrainByte(w.terrains[3], 120, 0);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) Close(x, y);
  CaptureHex(w, Cell(2, 2), 4, 0, 8, 0, 0);
  std::vector<AiEvent> alarms = Events(3);
  ASSERT_EQ(alarms.size(), 1u);
  // A closed hex ringed by closed hexes raises kind 7, value 2000, sub-kind 12 instead of the
  // open-hex alarm.
  EXPECT_EQ(alarms[0].kind, 7);
  EXPECT_EQ(alarms[0].value, 2000);
  EXPECT_EQ(alarms[0].subKind, 12);
  // With one open neighbour the closed hex raises none.
  Cell(2, 3).word = WithCellTerrain(Cell(2, 3).word, 1);
  // (2, 2) goes back to 3 so that the second call is a real change of hands.
  Own(2, 2, 3);
  CaptureHex(w, Cell(2, 2), 4, 0, 8, 0, 0);
  EXPECT_TRUE(Events(3).empty());
}

TEST_F(CaptureHexTest, ACapitalNeighbourRaisesItsAlarmsAndKeepsItsOwner) {
  // (5, 5) is 3's capital, below-right of (4, 5) (an even column).
  EXPECT_EQ(CaptureHex(w, Cell(4, 5), 4, 0, 8, 0, 0), 1);
  EXPECT_EQ(CellOwner(Cell(5, 5).word), 3);
  std::vector<AiEvent> alarms = Events(3);
  // The capital gets three alarms of value 10000: sub-kind 36 for kind 4 and 42 for the others.
  int capitalAlarms = 0;
  for (const AiEvent& e : alarms)
    if (e.position == unitbytes::PackPosition(5, 5)) {
      ++capitalAlarms;
      EXPECT_EQ(e.value, 10000);
      EXPECT_EQ(e.subKind, e.kind == 4 ? 36 : 42);
    }
  EXPECT_EQ(capitalAlarms, 3);
}

TEST_F(CaptureHexTest, ASettlementNeighbourKeepsItsOwnerAndWarnsIt) {
  // Loadable mask 2 on the base class makes the base at (3, 2) the settlement neighbour this test
  // names.
  w.unitClasses[kBase].loadableMask = 2;
  Place(3, kBase, 1.0f, 3, 2);  // up-right of (2, 2)
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 1, 8, 0, 0), 6);  // five plain neighbours and the hex
  // The settlement's hex is the one neighbour left with 3.
  EXPECT_EQ(CellOwner(Cell(3, 2).word), 3);
  int warnings = 0;
  for (const AiEvent& e : Events(3))
    if (e.position == unitbytes::PackPosition(3, 2)) {
      ++warnings;
      EXPECT_EQ(e.value, 3000);
      EXPECT_EQ(e.subKind, 18);
    }
  // Warned by the pass of (2, 2) and again by those of its captured
  // neighbours (3, 1) and (2, 3), whose captures run their own passes.
  EXPECT_EQ(warnings, 9);
}

TEST_F(CaptureHexTest, ANeighbourNextToAnEnemyThatCanTakeGroundIsNotTaken) {
  // 3's tank at (0, 3) stands beside (1, 2), one of the six neighbours of
  // (2, 2), and beside none of the others.
  UnitRecord& tank = Place(3, kTank, 1.0f, 0, 3);
  // With this much ammunition the tank can take ground wherever it stands.
  tank.ammo = 100.0f;
  // (1, 2), beside the tank, stays with 3, while (1, 1) and (2, 3), which are not beside it, are
  // taken.
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 1, 8, 0, 0), 6);
  EXPECT_EQ(CellOwner(Cell(1, 2).word), 3);
  EXPECT_EQ(CellOwner(Cell(1, 1).word), 4);
  EXPECT_EQ(CellOwner(Cell(2, 3).word), 4);
  // A unit that cannot take ground holds nothing.
  Own(2, 2, 3);
  Own(1, 1, 3);
  Own(2, 3, 3);
  // Bit 14 of the orders header holds the tank back, so it no longer protects (1, 2).
  tank.orders[kOrdersHeader] |= 1u << 14;
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 1, 8, 0, 0), 4);  // (2, 1), (3, 1), (3, 2) were 4's
  EXPECT_EQ(CellOwner(Cell(1, 2).word), 4);
}

TEST_F(CaptureHexTest, ACapitalWithoutAFacilityIsTakenWithoutTheCapitalsEffects) {
  w.players[3].treasury = 1000.0f;
  // (5, 5) is 3's capital but has no facility, so it is taken like a plain hex.
  EXPECT_EQ(CaptureHex(w, Cell(5, 5), 4, 0, 8, 0, 0), 1);
  EXPECT_EQ(w.players[3].treasury, 1000.0f);
  // No kind-12 alarm is raised, and the treasury stays whole.
  for (const AiEvent& e : Events(3)) EXPECT_NE(e.kind, 12);
}

TEST_F(CaptureHexTest, AForcedCaptureOfACapitalStillMovesTheTreasuryShare) {
  SetTerrainByte(w.terrains[1], 98, 1);  // weight 1 + 99 = 100
  UnitRecord& palace = Place(3, kDepot, 2.0f, 5, 5);
  w.players[3].treasury = 1000.0f;
  w.players[3].population = 400.0f;
  w.players[3].approval = 0.5f;
  EXPECT_EQ(CaptureHex(w, Cell(5, 5), 4, 0, 15, 0, 1), 1);
  // 100 / 400 x 1000 x 0.5 + 1000 x 0.1 = 225.
  EXPECT_EQ(w.players[4].treasury, 225.0f);
  // The share leaves the loser, so the two treasuries still add up to 1000.
  EXPECT_EQ(w.players[3].treasury, 775.0f);
  // Forced leaves out the hold-out change, so approval stays 0.5 and no alarm is queued.
  EXPECT_EQ(w.players[3].approval, 0.5f);
  EXPECT_TRUE(Events(3).empty());
  EXPECT_EQ(palace.owner, 4);
}

TEST_F(CaptureHexTest, WithoutACapitalTheCornerHexIsNoCapital) {
  SetCapitalHex(w.players[3].simPolicy, CapitalPosition{});
  UnitRecord& depot = Place(3, kDepot, 2.0f, 0, 0);
  // The depot is made the lead of the corner hex's stack so that the capture finds it as the hex's
  // facility.
  GetStackDataLocked(w, Cell(0, 0))->lead = &depot;
  w.players[3].treasury = 1000.0f;
  w.players[3].approval = 0.5f;
  EXPECT_EQ(CaptureHex(w, Cell(0, 0), 4, 0, 8, 0, 0), 1);
  EXPECT_EQ(depot.owner, 4);
  // Taken as any other facility: no share of the treasury, no hold-out
  // change, one open-hex alarm.
  EXPECT_EQ(w.players[3].treasury, 1000.0f);
  EXPECT_EQ(w.players[4].treasury, 0.0f);
  EXPECT_EQ(w.players[3].approval, 0.5f);
  std::vector<AiEvent> alarms = Events(3);
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(alarms[0].kind, 15);
  EXPECT_EQ(alarms[0].value, 1000);
}

TEST_F(CaptureHexTest, ACapturedFacilityBelongsToTheCaptorAndServesItInBothCopies) {
  UnitRecord& depot = Place(3, kDepot, 2.0f, 2, 2);
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 0, 8, 0, 0), 1);
  EXPECT_EQ(depot.owner, 4);
  // Owner and controller both pass to 4, and the depot is filed at slot 1 of 4's on-map facility
  // table.
  EXPECT_EQ(depot.controller, 4);
  EXPECT_EQ(w.unitTables.Slot(kUnitTableOnMap, 4, kUnitCategoryFacility)->At(1).unit, &depot);
  // The reserve posture is cleared in the orders and in their shown copy, and no orders are left
  // pending.
  EXPECT_FALSE(depot.orders[kPostureBits] & kPostureInReserve);
  EXPECT_FALSE(depot.ordersShown[kPostureBits] & kPostureInReserve);
  EXPECT_EQ(depot.pendingOrders, 0);
  // 0.9 of its strength is left (the earlier owner is not the captor).
  volatile float two = 2.0f;
  EXPECT_EQ(depot.strength, 0.9f * two);
  // The level drops to 1 here as well; this facility hex's alarm has value 1000, where the plain
  // hex of the first test had 2800.
  EXPECT_EQ(Level(2, 2), 1);
  std::vector<AiEvent> alarms = Events(3);
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(alarms[0].kind, 15);
  EXPECT_EQ(alarms[0].value, 1000);
  EXPECT_EQ(alarms[0].subKind, 12);
}

TEST_F(CaptureHexTest, ASettlementCaptureWarnsItsOwnerAndShiftsTheHoldOuts) {
  // Loadable mask 4 on the base class; the town has strength 3 and fuel 9.
  w.unitClasses[kBase].loadableMask = 4;
  UnitRecord& town = Place(3, kBase, 3.0f, 2, 2);
  town.fuel = 9.0f;
  w.players[3].approval = 1.0f;
  w.players[4].approval = 0.5f;
  uf::Bytes(w.players[3])[uf::kHoldOutLevel] = 100;
  uf::Bytes(w.players[4])[uf::kHoldOutLevel] = 60;
  w.players[4].soldiers = 1000.0f;
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 0, 8, 0, 0), 1);
  EXPECT_EQ(town.owner, 4);
  // The captured settlement's fuel is emptied.
  EXPECT_EQ(town.fuel, 0.0f);
  std::vector<AiEvent> alarms = Events(3);
  ASSERT_EQ(alarms.size(), 1u);
  // The loser is warned with kind 13, value 5000, sub-kind 36.
  EXPECT_EQ(alarms[0].kind, 13);
  EXPECT_EQ(alarms[0].value, 5000);
  EXPECT_EQ(alarms[0].subKind, 36);
  volatile float four = 4.0f;
  // The loser's approval drops by 4 hundredths and the captor's grows by 1%; hold-out levels go
  // from 100 to 110 for the loser and from 60 to 40 for the captor.
  EXPECT_EQ(w.players[3].approval, 1.0f - four / 100.0f);
  EXPECT_EQ(w.players[4].approval, 0.5f * 1.01f);
  EXPECT_EQ(uf::Bytes(w.players[3])[uf::kHoldOutLevel], 110);
  EXPECT_EQ(uf::Bytes(w.players[4])[uf::kHoldOutLevel], 40);
}

TEST_F(CaptureHexTest, AnActiveProductionFacilityTakesAShareOfItsMainProductsStock) {
  UnitClassRecord& mill = w.unitClasses[kDepot];
  // The production flag, special-weapon-B flag and extra block turn the depot class into a
  // production facility whose main product is product 1.
  mill.flags |= kClassProduction | kClassSpecialWeaponB;
  mill.hasExtra = true;
  le::StoreF32(mill.extra.data() + 4, 2.0f);  // product 1 only: the main product
  // The world economy block is zeroed and two of its floats set; with the class extra and the
  // player's product figures they give the Q, P and r of the comment below.
  w.worldEconomy.assign(kWorldEconomySize, 0);
  le::StoreF32(w.worldEconomy.data() + 804, 1.0f);
  le::StoreF32(w.worldEconomy.data() + 64 + 4, 10.0f);
  le::StoreF32(w.terrains[1].bytes + 4, 0.5f);  // the hex yields 0.5 of product 1
  Cell(2, 2).word = WithCellLoyalTo(Cell(2, 2).word, 3);
  Level(2, 2) = 125;
  UnitRecord& depot = Place(3, kDepot, 2.0f, 2, 2);
  HexSlotSimFlags(*GetHexExtra(w, Cell(2, 2)), 0) = kSlotNoYield;  // no own use
  PlayerRecord& old = w.players[3];
  uf::SetProductReal(old, 1, kProductEfficiencyAt, 1.0f);
  uf::SetProductReal(old, 1, kProductOutputAt, 10.0f);
  uf::SetProductReal(old, 1, kProductStockAt, 100.0f);
  w.techEffects[3][73] = 1.0f;
  // A forced capture with mask 15 still moves the stock share.
  EXPECT_EQ(CaptureHex(w, Cell(2, 2), 4, 0, 15, 0, 1), 1);
  // Q = 1 x 2 x 10 = 20; P = 1 x min(0.5, 1) x 10 = 5; r = 5 / 40 x 2 = 0.25;
  // V = ((125 / 125 + 0.8 + 1) / 3) x (0.25 - 0.75 x 0.25 x 0.3) x 20,
  // about 3.62; 3.62 / 13.62 x 100 x 0.9, about 23.9, moves.
  volatile float morale = 0.8f;
  // The expected figures are recomputed in float in the same order, so the stock checks below can
  // compare exactly.
  const float r = 5.0f / (20.0f * 2.0f) * 2.0f;
  const float v = ((1.0f + morale + 1.0f) / 3.0f) * (r - (1.0f - r) * r * 0.3f) * 20.0f * 1.0f * 1.0f;
  const float moved = v / (v + 10.0f) * 100.0f * 0.9f;
  // The range pins the hand-worked value of about 23.9.
  EXPECT_GT(moved, 23.8f);
  EXPECT_LT(moved, 24.0f);
  EXPECT_EQ(uf::ProductReal(old, 1, kProductStockAt), 100.0f - moved);
  EXPECT_EQ(uf::ProductReal(w.players[4], 1, kProductStockAt), moved);
  EXPECT_EQ(depot.owner, 4);
}

TEST_F(CaptureHexTest, CanTakeGroundNeedsAGroundAttackAndAmmunitionAwayFromHome) {
  // One unit of ammunition per shot at strength 10 puts the quarter shot at 2.5: ammunition 3 is
  // above it and 2 below it.
  w.unitClasses[kTank].ammoPerShot = 1.0f;
  UnitRecord& tank = Place(4, kTank, 1.0f, 2, 2);  // strength 10: a quarter shot is 2.5
  tank.ammo = 3.0f;
  EXPECT_TRUE(UnitCanTakeGround(w, tank));
  tank.ammo = 2.0f;
  EXPECT_FALSE(UnitCanTakeGround(w, tank));  // on 3's hex
  Own(2, 2, 4);
  // On its own owner's hex the shortage of ammunition no longer matters.
  EXPECT_TRUE(UnitCanTakeGround(w, tank));
  tank.orders[kOrdersHeader] |= 1u << 14;
  EXPECT_FALSE(UnitCanTakeGround(w, tank));
  tank.orders[kOrderFlags] |= 1u << 16;
  // Order flag 16 overrides the holding back.
  EXPECT_TRUE(UnitCanTakeGround(w, tank));
  UnitRecord& plane = Place(4, kPlane, 1.0f, 2, 2);
  // A plane on the same hex is refused, since the header admits only land and sea units with a
  // ground attack.
  EXPECT_FALSE(UnitCanTakeGround(w, plane));
}

}  // namespace
