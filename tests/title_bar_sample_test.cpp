// The title bar over a new game of the shipped sample map: its date, and
// from the first frame of the game the figures the game holds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "app/app_object.h"
#include "platform/paths.h"
#include "screens/frontend/score_card.h"
#include "screens/main/bars/title_bar.h"
#include "screens/screen_set.h"
#include "support/private_game_root.h"
#include "support/sample_game.h"
#include "support/global_guard.h"
#include "ui/control_tree.h"
#include "ui/form_file.h"
#include "ui/string_control.h"
#include "world/map_file.h"
#include "world/world.h"

namespace {

TEST(TitleBarSample, ANewGameOfTheSampleMapStartsOnTheFirstOfMarch2010) {
  // Filling the date also marks the speed on the command bar: none here.
  GlobalGuard<Control*> noSpeeds(g_screens.speedBar.speeds, nullptr);
  const std::string oldRoot = plat::DataRoot();
  char oldHaps[sizeof g_app.hapsDirectory];
  std::memcpy(oldHaps, g_app.hapsDirectory, sizeof oldHaps);
  plat::SetDataRoot(PrivateGameRoot());
  std::strcpy(g_app.hapsDirectory, "HAPS\\");
  // The map alone: its lead units belong to the game file, so none is looked up.
  const auto image = plat::ReadFileBytes(MapReadPath("CHANNEL"));
  ASSERT_TRUE(image);
  std::string why;
  StagedMapPtr staged = StageMapImage(*image, [](uint32_t) -> UnitRecord* { return nullptr; }, why);
  ASSERT_TRUE(staged) << why;
  auto world = std::make_unique<World>();
  CommitStagedMap(*world, *staged, std::nullopt);
  InitGameState(world->gameState, world->mapHeader);
  // Two shipped forms filled a month apart: each keeps its own date.
  Control* first = LoadFormFile("TITLEBAR", g_screens.titleBar.get(), nullptr, nullptr);
  Control* second = LoadFormFile("TITLEBAR", g_screens.titleBar.get(), nullptr, nullptr);
  ASSERT_TRUE(first && second);
  FillTitleBarDate(first, nullptr, world->gameState);
  world->gameState.currentDay += 31;
  FillTitleBarDate(second, nullptr, world->gameState);
  EXPECT_EQ(FormFindControlByTag(first, "DATE")->text, "Mar 1, 2010");
  EXPECT_EQ(FormFindControlByTag(second, "DATE")->text, "Apr 1, 2010");
  delete first, delete second;
  std::memcpy(g_app.hapsDirectory, oldHaps, sizeof oldHaps);
  plat::SetDataRoot(oldRoot);
}

// A new game opens with its clock stopped, after its first day has run at
// the start: Eastmark's first day leaves it $9,014,050,000 (to the seven
// figures the pages give) and 2,388,109 people, as its own row on the score
// card says. The bar shows them from the game's first frame, in millions:
// "$ 9,014 M" and "2.38 M" (not the $8,999 M and 2.35 M it held before
// that day ran).
TEST(TitleBarSample, TheFirstFrameOfAGameShowsTheFiguresItsFirstDayLeft) {
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.Start("Eastmark"));
  ASSERT_EQ(g_world.gameState.gameSpeed, 0) << "the clock waits for the player";
  const auto shown = [](Control* form, const char* tag) {
    auto* c = static_cast<StringControl*>(FormFindControlByTag(form, tag));
    return c && c->GetText() ? std::string(c->GetText()) : std::string();
  };
  Control* bar = g_screens.titleBar->currentForm;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(shown(bar, "TREASURY"), "$ 9,014 M");
  EXPECT_EQ(shown(bar, "POPULATION"), "2.38 M");
  SampleGame::PressKey('W');
  ASSERT_NE(g_screens.scoreCard.currentForm->parent, nullptr) << "W opens the score card";
  Control* own = g_screens.scoreCardOverview[static_cast<size_t>(SampleGame::RegionNamed("Eastmark"))].currentForm;
  EXPECT_EQ(shown(own, "TREASURY"), "9,014,050,000");
  EXPECT_EQ(shown(own, "POPULATION"), "2,388,109");
}

}  // namespace
