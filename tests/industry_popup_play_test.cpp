// The whole program on the sample scenario as Westholm: a factory scrapped
// from the industry pop-up stops working once the order is carried out, and
// the pop-up's refreshed count of working facilities shows it; a farm
// ordered from the pop-up's "Build New" row is placed on Westholm's
// farmland, on the map the pop-up gave way to.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "screens/economy/industry/industry_popup.h"
#include "screens/economy/industry/product_facility_list.h"
#include "screens/common/frame/map_selection.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "support/global_guard.h"
#include "support/play_days.h"
#include "support/sample_game.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "units/hex_geometry.h"
#include "world/game_speed.h"
#include "world/text/ui_options.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/data_tables.h"
#include "world/record_helpers.h"
#include "world/world.h"

namespace {

// Both orders are given before any time passes, then a single day is played so that the scrap and
// the build are carried out together before the pop-up and the map are read again.
TEST(IndustryPopupPlay, AFactoryScrappedFromThePopupStopsWorkingAndAFarmOrderedFromItIsBuilt) {
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.Start());
  GlobalGuard options(g_uiOptions);
  GlobalGuard placement(g_mapPlacement);
  g_uiOptions.bnoconfirmturn = 1;
  ScreenSet& s = g_screens;
  World& w = g_world;
  int32_t factory = 0, product = 0, farm = 0;
  std::vector<uint32_t> sites;  // the first the map shows clear of panels is used
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    // Speed zero holds the world still while its units and classes are searched and the pop-ups
    // are worked.
    SetGameSpeed(w.gameState, 0);
    // The unit records form a ring: the walk starts at the head and stops on returning to it or on
    // a null link, and the do-while checks the head itself too.
    UnitRecord* u = w.units;
    do {
      const UnitClassRecord* cls = UnitClassOf(w, *u);
      // The first live production unit of the local player wins; `factory` stays 0 if none is
      // found, which the assertion after the lock catches.
      if (!factory && u->owner == w.gameState.localPlayer && IsUnitLive(*u) && cls && (cls->flags & kClassProduction))
        factory = static_cast<int32_t>(u->id), product = ClassProduct(*cls);
      u = u->next;
    } while (u && u != w.units);
    // Only the 128 class slots from 4000 are searched, and the comparison is bounded by the size
    // of the name field.
    for (int32_t c = 4000; c < 4128 && !farm; ++c)
      if (!std::strncmp(w.unitClasses[static_cast<size_t>(c)].name, "Farm", sizeof w.unitClasses[0].name)) farm = c;
    // Farmland: the Grassland and Plains of the hexes the map offers a farm.
    for (const uint32_t hex : SampleGame::BuildSites(farm, 64)) {
      // A hex with no terrain record gets an empty name and is left out.
      const TerrainRecord* t = TerrainOf(w, *HexCellAt(w, MapShape(w), hex));
      const std::string name = t ? TerrainName(*t) : "";
      if (name == "Grassland" || name == "Plains") sites.push_back(hex);
    }
  }
  ASSERT_NE(factory, 0) << "Westholm holds a factory";
  s.industry.Popup(product, nullptr);
  SampleGame::Pump();
  // The text starts with the working count and holds a '/' part for the whole list, read apart
  // below.
  const std::string before = FormFindControlByTag(s.industry.currentForm, "FACIL")->text;
  int row = 0;
  // If the factory has no row, `row` runs past the last row and the selection check fails.
  for (Control* c = ListNextRow(s.industry.facilList, nullptr); c && c->id != factory; c = ListNextRow(s.industry.facilList, c))
    ++row;
  SampleGame::ClickControl(s.industry.facilList, row);
  ASSERT_EQ(s.industry.facilList->selectedId, factory);
  SampleGame::ClickControl(FormFindControlByTag(s.industry.currentForm, "SCRAP"));
  SampleGame::ClickControl(FormFindControlByTag(s.industry.currentForm, "CONFBUT"));

  ASSERT_FALSE(sites.empty()) << "the map offers a farm on Westholm's Grassland and Plains";
  s.industry.Popup(ClassProduct(w.unitClasses[static_cast<size_t>(farm)]), nullptr);
  SampleGame::Pump();
  Control* buildFarm = nullptr;
  // The "Build New" rows carry the ids 100 up to 100 + kBuildNewRows - 1; only a shown one naming
  // the farm is taken.
  for (int32_t k = 0; k < kBuildNewRows && !buildFarm; ++k)
    if (Control* c = FormFindControlById(s.industry.currentForm, 100 + k); c && !c->Hidden() && c->text == "Build New Farm")
      buildFarm = c;
  SampleGame::ClickControl(buildFarm);
  ASSERT_EQ(g_mapPlacement.classIndex, farm);
  // Returns 0 when no farmland site shows on the map clear of panels.
  const uint32_t site = SampleGame::ClickFirstShown(sites);
  ASSERT_NE(site, 0u) << "the pop-up gave the map way";
  Control* asks = g_screens.upgradePopup.currentForm;
  ASSERT_TRUE(asks && asks->parent) << "the build pop-up asks first";
  SampleGame::ClickControl(FormFindControlByTag(asks, "OKBUT"));

  const uint32_t today = w.gameState.currentDay;
  ASSERT_TRUE(PlayUntilDay(today + 1));
  // Stopped again so the second look at the pop-up and the map sees a still world.
  SetGameSpeed(w.gameState, 0);
  s.industry.Popup(product, nullptr);
  SampleGame::Pump();
  const std::string after = FormFindControlByTag(s.industry.currentForm, "FACIL")->text;
  // Example: "5/7" before and "4/7" after; one fewer works, while the part from '/' still counts
  // the scrapped factory.
  EXPECT_EQ(std::stoi(after), std::stoi(before) - 1) << before << " then " << after;
  EXPECT_EQ(after.substr(after.find('/')), before.substr(before.find('/'))) << "still listed";
  // Held to the test's end while the farm's hex stack is read.
  plat::CriticalSectionLock lock(g_simulationLock);
  const HexUnitStack* stack = LoadHexStack(*HexCellAt(w, MapShape(w), site));
  ASSERT_TRUE(stack && stack->lead);
  EXPECT_EQ(stack->lead->classIndex, farm);
}

}  // namespace
