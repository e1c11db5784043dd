// A region's panels in a game of the sample scenario: picking Eastmark in
// the department opens its relations panel under its flag; its neutrality
// switch and a restriction of all trade reach the simulation's copy of the
// policy, where the daily world market reads the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/messages.h"
#include "records/player_record.h"
#include "screens/diplomacy/relations/trade_restriction.h"
#include "screens/screen_set.h"
#include "sim/region_names.h"
#include "sim/simulation_lock.h"
#include "support/back_buffer.h"
#include "support/sample_game.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "world/game_speed.h"
#include "world/text/policy_fields.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace {

TEST(RegionPanelsPlay, EastmarksFlagNeutralityAndTradeRefusalsReachTheSimulation) {
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.StartUnasked());
  ScreenSet& s = g_screens;
  World& w = g_world;
  SetGameSpeed(w.gameState, 0);
  const int32_t eastmark = SampleGame::RegionNamed("Eastmark");
  ASSERT_NE(eastmark, 0);
  const int32_t local = w.gameState.localPlayer;

  SampleGame::PressKey(plat::kVkF1 + 4);  // F5
  ASSERT_NE(s.diplomacyScreen.regionList, nullptr);
  SampleGame::ClickRowWithId(s.diplomacyScreen.regionList, eastmark);
  Screen& panel = *s.regionRelations;
  ASSERT_NE(panel.currentForm, nullptr);
  ASSERT_FALSE(panel.currentForm->Hidden());
  EXPECT_EQ(panel.id % 100, eastmark);
  SampleGame::Pump();
  SampleGame::Pump();
  const Control* flag = FormFindControlByTag(panel.currentForm, "FLAG");
  ASSERT_NE(flag, nullptr);
  // The flag beside the name is a solid block of the region's colour.
  const plat::Rect box = ControlAbsoluteRect(flag);
  const int32_t side = box.bottom - box.top - 2;
  EXPECT_GE(PixelsNearColour(box, g_uiOptions.playercolor[eastmark]), side * side);

  // Neutrality (the switch's handler: it shows only toward a neutral), and
  // every product's sales and purchases refused to Eastmark.
  Control* neutral = FormFindControlByTag(panel.currentForm, "NEUTWAR");
  ASSERT_NE(neutral, nullptr);
  SetControlFlag(neutral, kStateSelected, 1);
  panel.OnCommand(neutral, neutral->id);
  Screen& trade = *s.tradeRestriction;
  trade.Show(eastmark, nullptr);
  trade.OnCommand(nullptr, kRestrictAllSales);
  trade.OnCommand(nullptr, kRestrictAllPurchases);
  SampleGame::PlayDays(2);

  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerPolicyBlock& sim = w.players[local].simPolicy;
  EXPECT_NE(RoeRegionFlag(sim.regionPolicy[eastmark]) & 0x80000000u, 0u);
  const uint32_t bit = 1u << eastmark;
  for (int p = 0; p < kRestrictedProducts; ++p) {
    EXPECT_NE(ProductWord(sim.productPolicy[p], kProductPlayerMask) & bit, 0u) << p;
    EXPECT_NE(ProductWord(sim.productPolicy[p], kProductPlayerMask2) & bit, 0u) << p;
  }
}

}  // namespace
