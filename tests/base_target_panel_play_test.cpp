// The whole program on the sample scenario as Westholm: the army base's
// pop-up shows, under its action buttons, where the base gathers its new
// units (the facility target panel), in the mode of the base's gathering
// point: none or set.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "records/order_words.h"
#include "records/unit_record.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "support/sample_game.h"
#include "ui/control_tree.h"
#include "world/game_speed.h"
#include "world/world.h"

namespace base_target_panel_play_test {
namespace {


TEST(BaseTargetPanelPlay, TheArmyBasesActionsShowItsGatheringPoint) {
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.Start());
  ScreenSet& s = g_screens;
  World& w = g_world;
  UnitRecord* base = nullptr;
  uint32_t selected = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    SetGameSpeed(w.gameState, 0);
    base = OwnUnitOfClass(kSampleArmyBaseClass);
    selected = PackHex(w.gameState.currentHex.x, w.gameState.currentHex.y);
  }
  ASSERT_NE(base, nullptr) << "Westholm has an army base";
  // Where the panel's line says the units gather: the base's own hex while
  // it has no point (not the hex selected before the pop-up opened).
  const auto named = [](int32_t x, int32_t y) {
    char at[32];
    std::snprintf(at, sizeof at, "X:%03d Y:%03d", x, y);
    return std::string(at);
  };
  const struct {
    uint32_t point;
    intptr_t mode;
    std::string city;
  } rows[] = {{0, 0, named(base->x, base->y)}, {MakeHexPos(base->x + 2, base->y), 1, named(base->x + 2, base->y)}};
  ASSERT_NE(selected, MakeHexPos(base->x, base->y)) << "another hex is selected when the pop-up opens";
  for (const auto& r : rows) {
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      base->ordersShown[kDestination] = r.point;
    }
    OpenBasePopup(s, base);
    SampleGame::Pump();
    Control* parent2 = FormFindControlByTag(s.baseActions.currentForm, "PARENT2");
    ASSERT_NE(parent2, nullptr);
    RallyPointPanel& target = s.mapScreen.rallyPointPanel;
    ASSERT_NE(target.currentForm, nullptr) << r.mode;
    EXPECT_EQ(target.currentForm->parent, parent2) << "the target panel stands in the actions' PARENT2";
    EXPECT_EQ(target.id, r.mode);
    EXPECT_EQ(FormFindControlByTag(target.currentForm, "CITY")->text, r.city);
    s.basePopup.Close();
    SampleGame::Pump();
  }
}

}  // namespace
}  // namespace base_target_panel_play_test
