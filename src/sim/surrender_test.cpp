/*
 * Tests for PlayerSurrender and SurrenderCommand on a small world where region 2 owns three hexes
 * of row 1 and region 3 owns one. Text messages go into g_lines through the transport that the
 * SurrenderWorld fixture installs, and the fixture also swaps g_simUi for the length of its life.
 * The cases check that hexes, units and relations are handed over, with and without a scenario
 * winner, and that the merger options move holdings, loyalty and research. Others check that bad
 * player numbers leave the world alone and that the command's two passes split marking the request
 * from carrying it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/text_message.h"
#include "sim/daily/elimination.h"
#include "sim/relation_commands.h"
#include "world/relation_fields.h"
#include "sim/relations.h"
#include "sim/sim_ui_link.h"
#include "support/global_guard.h"
#include "units/handover_test_world.h"
#include "world/unit_create.h"
#include "records/unit_record.h"
#include "world/region_figures.h"
#include "world/scenario_settings.h"

namespace {

using handover_test::kTank;

// Each SurrenderWorld constructor clears it. A test that builds a second fixture, as the command
// test does, therefore starts its message count again from zero.
std::vector<std::string> g_lines;

// Region 2 holds three hexes of row 1, region 3 one hex; region 1 is the
// local player, so the game goes on after region 2 leaves it.
struct SurrenderWorld : handover_test::World6 {
  SurrenderWorld() {
    World& w = *world;
    w.gameState.localPlayer = 1;
    w.gameState.highestPlayer = 3;
    w.players[1].kind = kKindHuman;
    for (int p = 1; p <= 3; ++p) {
      if (p != 1) w.players[p].kind = kKindComputer;
      std::snprintf(w.players[p].name, sizeof w.players[p].name, "Land%d", p);
    }
    // Each of region 2's hexes is owned by and loyal to 2, so a merger can be seen moving the
    // loyalty to 3.
    for (int x = 1; x <= 3; ++x) {
      Own(x, 1, 2);
      Cell(x, 1).word = WithCellLoyalTo(Cell(x, 1).word, 2);
    }
    Own(4, 4, 3);
    // Counts are set by hand to match the cells given by Own, so the totals after a surrender can
    // be checked: 3 + 1 = 4 for the winner, 0 for the loser.
    P(2).hexCount = 3;
    P(3).hexCount = 1;
    // Mutual hostility, so the tests can see a surrender clear region 2's hostile mask and,
    // without a scenario winner, drop bit 2 from region 3's masks.
    P(2).simPolicy.hostileMask = 1u << 3;
    P(3).simPolicy.hostileMask = 1u << 2;
    g_lines.clear();
    // Collects every message text. The destructor puts a null transport back, so later code never
    // writes through this fixture's lambda.
    SetTextMessageTransport([](const TextMessage& m) { g_lines.emplace_back(m.text); });
  }
  ~SurrenderWorld() {
    SetTextMessageTransport(nullptr);
  }
  PlayerRecord& P(int p) { return world->players[p]; }
  // The winner's land base at its capital, where units handed over from
  // the reserve find their place.
  void WinnerBase() {
    // The capital is at (4,4), the one hex region 3 owns. Tests that hand over reserve or unfiled
    // units call this first.
    SetCapitalHex(P(3).simPolicy, CapitalPosition{4, 4});
    Place(3, handover_test::kBase, 1.0f, 4, 4);
  }
  // Reads the single byte at kRecordSuccessor in the raw player record. After a surrender it holds
  // the winner's number.
  uint8_t Successor(int p) { return reinterpret_cast<const uint8_t*>(&P(p))[kRecordSuccessor]; }

 private:
  // Replaces g_simUi with a default SimUiLink while the fixture lives and restores it when the
  // fixture is destroyed.
  GlobalGuard<SimUiLink> ui_{g_simUi, SimUiLink{}};
};

class Surrender : public ::testing::Test {
 protected:
  SurrenderWorld t;
  World& w = *t.world;
};

TEST_F(Surrender, AnOrdinarySurrenderGivesTheHexesAndUnitsToTheWinnerAndIsAnnounced) {
  UnitRecord& tank = t.Place(2, kTank, 1.0f, 2, 1);
  PlayerSurrender(*t.world, 2, 3, kSurrenderMessages);
  for (int x = 1; x <= 3; ++x) {
    EXPECT_EQ(CellOwner(t.Cell(x, 1).word), 3) << x;
    EXPECT_EQ(t.Cell(x, 1).word & 3u, 2u) << x;  // the day's supply state cut to 2
  }
  EXPECT_EQ(t.P(2).hexCount, 0);
  EXPECT_EQ(t.P(3).hexCount, 4);
  EXPECT_EQ(t.P(2).kind, kKindOut);
  EXPECT_EQ(SurrenderTarget(t.P(2).simPolicy), 3);
  EXPECT_EQ(t.Successor(2), 3);
  EXPECT_EQ(tank.owner, 3);
  EXPECT_EQ(t.P(2).simPolicy.friendlyMask, 1u << 3);
  EXPECT_EQ(t.P(2).simPolicy.hostileMask, 0u);
  // No scenario winner: the winner's relations with the region go as for an
  // eliminated region.
  EXPECT_EQ(t.P(3).simPolicy.friendlyMask & (1u << 2), 0u);
  EXPECT_EQ(t.P(3).simPolicy.hostileMask & (1u << 2), 0u);
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_EQ(g_lines[0], "Player 2 (Land2) has SURRENDERED.");
}

TEST_F(Surrender, UnitsNotYetFiledStillPassToTheWinner) {
  // A scenario's start presets surrender regions before the game files its
  // units in the unit tables.
  t.WinnerBase();
  // Two units are left unfiled: flags are cleared of kUnitProvisional by hand, and there is no
  // table entry. One has a position word and posture 0; the other has position 0 and the reserve
  // posture.
  UnitRecord* onMap = CreateUnit(w, t.P(2), 0x900, kTank, 1.0f, 2u | (1u << 16), 0, 0);
  onMap->unitFlags &= ~kUnitProvisional;
  onMap->orders[kPostureBits] = 0;
  UnitRecord* waiting = CreateUnit(w, t.P(2), 0x901, kTank, 1.0f, 0, 0, 0);
  waiting->unitFlags &= ~kUnitProvisional;
  waiting->orders[kPostureBits] = kPostureInReserve;
  // Precondition of the case: the unit is in no unit table, so the surrender must reach it without
  // going through the tables.
  ASSERT_EQ(onMap->tableEntry, nullptr);
  PlayerSurrender(w, 2, 3, kSurrenderMessages);
  EXPECT_EQ(onMap->owner, 3);
  EXPECT_EQ(waiting->owner, 3);
  EXPECT_FALSE(waiting->unitFlags & kUnitGone);
}

// With scenario winner 3 and no options, nothing is announced. Each side keeps only the other as
// friend, and ReciprocalMask words 0 to 3 each hold the other's bit.
TEST_F(Surrender, WithAScenarioWinnerTheTwoStayFriendsWithTheirTreaties) {
  t.world->gameState.scenarioWinner = 3;
  PlayerSurrender(*t.world, 2, 3, 0);
  EXPECT_TRUE(g_lines.empty());  // not told
  for (int a : {2, 3}) {
    const int b = a == 2 ? 3 : 2;
    EXPECT_EQ(t.P(a).simPolicy.friendlyMask, 1u << b) << a;
    EXPECT_EQ(t.P(a).simPolicy.hostileMask, 0u) << a;
    for (int word = 0; word < 4; ++word) EXPECT_EQ(ReciprocalMask(t.P(a).simPolicy, word), 1u << b) << a << word;
    EXPECT_EQ(ReciprocalMask(t.P(a).simPolicy, 4), 0u) << a;  // type 30 is not one of them
  }
}

// Worked sums expected after the merger: treasury 500 + 100 = 600, debt 40 + 2 = 42, population
// reserve 7000 + 250 = 7250, product 4 stock 10 + 5 = 15. Each of the loser's values drops to 0.
TEST_F(Surrender, AMergerHandsTheHexesWithTheirLoyaltyAndTheHoldings) {
  t.P(2).treasury = 500.0f;
  t.P(3).treasury = 100.0f;
  StoreRegionFloat(t.P(2), kRegionNationalDebtBase, 40.0f);
  StoreRegionFloat(t.P(3), kRegionNationalDebtBase, 2.0f);
  StoreRegionFloat(t.P(2), kRegionPopReserve, 7000.0f);
  StoreRegionFloat(t.P(3), kRegionPopReserve, 250.0f);
  le::StoreF32(t.P(2).products[4].bytes + kProductStockAt, 10.0f);
  le::StoreF32(t.P(3).products[4].bytes + kProductStockAt, 5.0f);
  // Research: region 2 knows technology 2 (which needs 1) and may build
  // design 4.
  w.gameState.techCount = 3;
  w.techs.assign(3, TechRecord{});
  w.techs[1].category = w.techs[2].category = 1;
  w.techs[2].prerequisites[0] = 1;
  w.techRows.assign(32 * 3, PlayerTechState{});
  // Only region 2's row knows tech 2. Region 3 must end up knowing both tech 2 and tech 1, its
  // prerequisite.
  TechRow(w, 2)[2].known = 2;
  w.gameState.designRowBytes = 12;
  w.designRows.assign(32 * 12, 0);
  DesignRow(w, 2)[4] = 1;
  t.WinnerBase();
  UnitRecord& reserve = t.Reserve(2, kTank, 1.0f, 0, 0);
  PlayerSurrender(w, 2, 3, kSurrenderMessages | kSurrenderLoyaltyMerge | kSurrenderResearchMerge);
  for (int x = 1; x <= 3; ++x) {
    EXPECT_EQ(CellOwner(t.Cell(x, 1).word), 3) << x;
    EXPECT_EQ(CellLoyalTo(t.Cell(x, 1).word), 3) << x;
  }
  EXPECT_EQ(t.P(3).hexCount, 4);
  EXPECT_EQ(t.P(2).hexCount, 0);
  EXPECT_EQ(t.P(3).treasury, 600.0f);
  EXPECT_EQ(t.P(2).treasury, 0.0f);
  EXPECT_EQ(LoadRegionFloat(t.P(3), kRegionNationalDebtBase), 42.0f);
  EXPECT_EQ(LoadRegionFloat(t.P(2), kRegionNationalDebtBase), 0.0f);
  EXPECT_EQ(LoadRegionFloat(t.P(3), kRegionPopReserve), 7250.0f);
  EXPECT_EQ(LoadRegionFloat(t.P(2), kRegionPopReserve), 0.0f);
  EXPECT_EQ(le::LoadF32(t.P(3).products[4].bytes + kProductStockAt), 15.0f);
  EXPECT_EQ(le::LoadF32(t.P(2).products[4].bytes + kProductStockAt), 0.0f);
  EXPECT_NE(TechRow(w, 3)[2].known, 0);
  EXPECT_NE(TechRow(w, 3)[1].known, 0);  // with its prerequisite
  EXPECT_EQ(DesignRow(w, 3)[4] & 1u, 1u);
  EXPECT_EQ(reserve.owner, 3);
  EXPECT_FALSE(reserve.unitFlags & kUnitGone);
  EXPECT_EQ(t.P(2).kind, kKindOut);
  EXPECT_TRUE(g_lines.empty());  // a merger is not announced as a surrender
}

// Without kSurrenderResearchMerge, region 3's row stays at 0 even for a tech that region 2 knows.
TEST_F(Surrender, AMergerWithoutTheResearchOptionKeepsTheResearch) {
  w.gameState.techCount = 2;
  w.techs.assign(2, TechRecord{});
  w.techs[1].category = 1;
  w.techRows.assign(32 * 2, PlayerTechState{});
  TechRow(w, 2)[1].known = 2;
  PlayerSurrender(w, 2, 3, kSurrenderLoyaltyMerge);
  EXPECT_EQ(TechRow(w, 3)[1].known, 0);
}

// The calls are, in order: surrender to itself, to 0, to 32 (past the 32-slot table), from player
// 0, to the empty slot 5, and from region 4, which is already out. None may change owners or kinds
// or send a message.
TEST_F(Surrender, NothingForBadPlayersOrARegionOutOfTheGame) {
  PlayerSurrender(*t.world, 2, 2, kSurrenderMessages);
  PlayerSurrender(*t.world, 2, 0, kSurrenderMessages);
  PlayerSurrender(*t.world, 2, 32, kSurrenderMessages);
  PlayerSurrender(*t.world, 0, 3, kSurrenderMessages);
  PlayerSurrender(*t.world, 2, 5, kSurrenderMessages);  // an empty slot
  t.P(4).kind = kKindOut;
  PlayerSurrender(*t.world, 4, 3, kSurrenderMessages);
  EXPECT_EQ(t.P(2).kind, kKindComputer);
  EXPECT_EQ(CellOwner(t.Cell(1, 1).word), 2);
  EXPECT_TRUE(g_lines.empty());
}

// With third argument 0, the display pass only clears the target hex and records target 3 in
// displayPolicy. With 1, the surrender is carried out and announced once.
TEST_F(Surrender, TheCommandMarksTheRequestThenSurrendersOrMerges) {
  SetTargetHex(t.P(2).displayPolicy, 0x00020003u);
  SurrenderCommand(w, t.P(2), 0, 3, 0);
  EXPECT_EQ(TargetHex(t.P(2).displayPolicy), 0u);
  EXPECT_EQ(SurrenderTarget(t.P(2).displayPolicy), 3);
  EXPECT_EQ(t.P(2).kind, kKindComputer);  // the display pass stops there
  SurrenderCommand(w, t.P(2), 1, 3, 0);
  EXPECT_EQ(t.P(2).kind, kKindOut);
  EXPECT_EQ(g_lines.size(), 1u);

  // A fresh fixture with fifth argument 1 makes it a merger: the treasury of 7 moves to 3, loyalty
  // becomes 3, and no message is sent.
  SurrenderWorld m;
  m.P(2).treasury = 7.0f;
  SurrenderCommand(*m.world, m.P(2), 1, 3, 1);
  EXPECT_EQ(m.P(3).treasury, 7.0f);
  EXPECT_EQ(CellLoyalTo(m.Cell(1, 1).word), 3);
  EXPECT_TRUE(g_lines.empty());
  // Not to itself, nobody or past the table.
  SurrenderWorld n;
  // 0xFFFFFFFF checks that an unsigned target far past the table is refused by both passes, like
  // 2, 0 and 32.
  for (uint32_t to : {2u, 0u, 32u, 0xFFFFFFFFu}) {
    SurrenderCommand(*n.world, n.P(2), 0, to, 0);
    SurrenderCommand(*n.world, n.P(2), 1, to, 0);
  }
  EXPECT_EQ(n.P(2).kind, kKindComputer);
  EXPECT_EQ(SurrenderTarget(n.P(2).displayPolicy), 0);
}

}  // namespace
