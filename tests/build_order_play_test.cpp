// The whole program on the sample scenario as Westholm: the army base
// chosen in the build order panel and clicked onto an own supplied hex is
// confirmed in the build pop-up and placed; the next day it stands there,
// unfinished. So does a Farm chosen from the hex menu after New facility
// has started placing the panel's type.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "screens/common/facilities/build_classes.h"
#include "screens/common/facilities/facility_list_services.h"
#include "screens/common/frame/map_selection.h"
#include "screens/main/popups/hex_list_popups.h"
#include "screens/main/popups/upgrade_popup.h"
#include "screens/military/facilities/build_order_panel.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "support/global_guard.h"
#include "support/play_days.h"
#include "support/sample_game.h"
#include "support/silo_steps.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "units/hex_geometry.h"
#include "world/game_speed.h"
#include "world/text/ui_options.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace build_order_play_test {
namespace {

constexpr int32_t kSampleFarmClass = 4016;

TEST(BuildOrderPlay, AnArmyBaseFromThePanelAndAFarmFromTheHexMenuStandUnderConstructionTheNextDay) {
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.Start());
  GlobalGuard placement(g_mapPlacement);
  World& w = g_world;
  uint32_t site = 0;
  std::vector<uint32_t> farmland;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    SetGameSpeed(w.gameState, 0);
    DesignRow(w, w.gameState.localPlayer)[kSampleArmyBaseClass] |= 1;  // the sample offers no facility type
    const std::vector<uint32_t> sites = SampleGame::BuildSites(kSampleArmyBaseClass, 1);
    if (!sites.empty()) site = sites.front();
    farmland = SampleGame::BuildSites(kSampleFarmClass, 64);
  }
  ASSERT_NE(site, 0u);

  // New facility starts placing the panel's first type; a right click leaves
  // that, the next opens the hex menu: Build, industries, Farm (1000 on).
  ASSERT_NO_FATAL_FAILURE(ShowArmyPage(kArmyBasesPage));
  SampleGame::ClickControl(FormFindControlById(g_screens.facilityScreen->currentForm, kNewFacilityControlId));
  const int32_t pending = g_screens.buildOrderPanel.pendingType;
  ASSERT_TRUE(g_mapPlacement.active == 1 && g_mapPlacement.classIndex == pending && pending != kSampleFarmClass)
      << "New facility starts placing its first type, not a farm";
  int32_t x = 0, y = 0;
  const auto shown = std::find_if(farmland.begin(), farmland.end(),
                                  [&](uint32_t hex) { return hex != site && SampleGame::PointOn(hex, x, y); });
  ASSERT_NE(shown, farmland.end()) << "a farm site is on the screen";
  SampleGame::Click(x, y, true);
  SampleGame::Click(x, y, true);
  HexProductList& menu = HexMenu();
  for (const int32_t row : {10, 11, 1000 + kSampleFarmClass}) {
    ASSERT_TRUE(menu.currentForm && menu.currentForm->parent && RowWithId(menu.list, row) >= 0) << "row " << row;
    SampleGame::ClickControl(menu.list, RowWithId(menu.list, row));
  }
  // The pointer rests on the site for a beat of the window's timer first.
  SampleGame::Post(plat::kWmMouseMove, 0, x, y);
  SampleGame::Pump();
  plat::PostWindowMessage(g_platform.mainWindow, plat::kWmTimer, kUiTimerId, 0);
  SampleGame::Click(x, y);
  Control* asks = g_screens.upgradePopup.currentForm;
  ASSERT_TRUE(asks && asks->parent) << "the build pop-up asks";
  EXPECT_EQ(FormFindControlByTag(asks, "BUILDWHAT")->text, "Build Farm");
  SampleGame::ClickControl(FormFindControlByTag(asks, "OKBUT"));

  SampleGame::ClickControl(FormFindControlByTag(g_screens.cmdBar.currentForm, "MAP"));
  BuildOrderPanel& panel = g_screens.buildOrderPanel;
  panel.Show(-1, nullptr);
  int row = 0;
  Control* r = panel.list ? ListNextRow(panel.list, nullptr) : nullptr;
  for (; r && r->id != kSampleArmyBaseClass + kBuildOrderRowBase; r = ListNextRow(panel.list, r)) ++row;
  ASSERT_NE(r, nullptr) << "LIST1 lists the army base";
  SampleGame::ClickControl(panel.list, row);
  ASSERT_EQ(g_mapPlacement.classIndex, kSampleArmyBaseClass);
  // The build pop-up asks first.
  if (!g_mapPlacement.placementConfirm) SampleGame::ClickControl(FormFindControlByTag(panel.currentForm, "CONFIRMBUT"));
  ASSERT_EQ(g_mapPlacement.placementConfirm, 1);
  ASSERT_TRUE(SampleGame::PointOn(site, x, y));
  SampleGame::Click(x, y);
  SampleGame::Pump();
  Control* ask = g_screens.upgradePopup.currentForm;
  ASSERT_TRUE(ask && ask->parent) << "the build pop-up asks";
  ASSERT_FALSE(FormFindControlByTag(ask, "MAINHDR")->Selected()) << "amounts a year";
  SampleGame::ClickControl(FormFindControlByTag(ask, "OKBUT"));
  const uint32_t today = w.gameState.currentDay;
  ASSERT_TRUE(PlayUntilDay(today + 1));
  plat::CriticalSectionLock lock(g_simulationLock);
  const HexUnitStack* stack = LoadHexStack(*HexCellAt(w, MapShape(w), site));
  ASSERT_TRUE(stack && stack->lead);
  EXPECT_EQ(stack->lead->classIndex, kSampleArmyBaseClass);
  EXPECT_LT(stack->lead->strength, stack->lead->targetStrength) << "under construction";
  const HexUnitStack* farm = LoadHexStack(*HexCellAt(w, MapShape(w), *shown));
  EXPECT_EQ(farm && farm->lead ? farm->lead->classIndex : -1, kSampleFarmClass) << "the hex menu's Farm is built";
}

}  // namespace
}  // namespace build_order_play_test
