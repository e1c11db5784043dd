// The whole program on the sample scenario as Westholm: a base ordered on
// an empty hex of Westholm opens the base panel when clicked; its actions
// tab pauses the construction, which the next day the base panel shows as
// paused; RALLYBUT and a click on the map give the base a rally point that
// the rally panel then shows. As Kessaria, a naval base's Deploy all sends
// out its stored boats, or the mail says why not: a base takes ten ships,
// and eleven boats built there fill it whatever else stands on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/unit_table_arrays.h"
#include "records/unit_record.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/units/build_lists.h"
#include "screens/common/facilities/facility_status.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/main/map/map_view.h"
#include "screens/common/frame/map_click.h"
#include "screens/common/facilities/facility_figures.h"
#include "screens/main/panels/map_screen.h"
#include "screens/screen_set.h"
#include "sim/facility_command_args.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "support/control_layout.h"
#include "support/sample_game.h"
#include "ui/control_tree.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "units/facilities/facility_build.h"
#include "units/hex_geometry.h"
#include "world/game_speed.h"
#include "world/hex_extra.h"
#include "world/object_hex.h"
#include "world/unit_class.h"
#include "world/world.h"
#include "sim/message_ids.h"
#include "support/silo_steps.h"
#include "units/deployment_weight.h"
#include "units/unit_deploy.h"

namespace {

void PumpFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    SampleGame::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Clicks the control once no pop-up the days opened lies over it.
void ClickOnTop(Control* control) {
  CloseAllPopups(g_ui, 0);
  PumpFrames(2);
  ASSERT_NE(control, nullptr);
  const plat::Rect r = ControlAbsoluteRect(control);
  ASSERT_EQ(ControlHitTest(g_ui.rootForm, (r.left + r.right) / 2, (r.top + r.bottom) / 2, kAnyDepth, 0), control);
  SampleGame::ClickControl(control);
}

// Runs the game until the test holds, at most two days.
template <typename Test>
bool RunUntil(Test holds) {
  const bool held = SampleGame::PlayUntil(2, holds);
  // What the days' end posted to the window is done before the next click.
  PumpFrames(20);
  return held;
}

TEST(BaseActions, PauseShowsPausedTheNextDayAndAMapClickGivesTheBaseARallyPoint) {
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.Start());
  ScreenSet& s = g_screens;
  World& w = g_world;
  uint32_t site = 0, rally = 0;
  int32_t baseClass = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    SetGameSpeed(w.gameState, 0);
    for (int32_t c = 4000; c < 4130 && !baseClass; ++c) {
      const UnitClassRecord* cls = ClassRecordAt(w, c);
      if (cls && cls->name[0] && IsRallyBaseClass(*cls)) baseClass = c;
    }
    ASSERT_NE(baseClass, 0) << "the sample has a base class with room for units";
    DesignRow(w, w.gameState.localPlayer)[baseClass] |= 1;
    const HexMapShape shape = MapShape(w);
    for (int32_t y = 4; y + 4 < shape.height && !site; ++y)
      for (int32_t x = 4; x + 4 < shape.width && !site; ++x) {
        HexCell& cell = w.cells[static_cast<size_t>(y * shape.width + x)];
        if (!LoadHexStack(cell) && ProcessUnitStack(w, cell, 0, 0, baseClass, 1.0f, true, true, true))
          site = MakeHexPos(x, y), rally = MakeHexPos(x + 3, y);
      }
  }
  ASSERT_NE(site, 0u) << "Westholm has an empty hex a base may stand on";
  PostArgs(kCmdHexStack288, HexPlaceArgs{.hex = site, .classIndex = static_cast<uint32_t>(baseClass), .size = 1.0f});
  const uint32_t cellIndex = static_cast<uint32_t>(HexY(site) * w.mapWidth + HexX(site));
  ASSERT_TRUE(RunUntil([&] {
    const int32_t status = FacilityStatus(w, cellIndex);
    return status == kFacilityBuilding || status == kFacilityBuildingNoSupply;
  })) << "the base stands under construction";

  SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(SampleGame::PointOn(site, x, y));
  SampleGame::Click(x, y);
  PumpFrames(5);
  ASSERT_EQ(PackHex(w.gameState.currentHex.x, w.gameState.currentHex.y), site);
  // The click may close the dock (its forms stay in it, put away); the map
  // tab opens it for the hex again, with the facility's panel or only its
  // tab pressed.
  if (!s.mapScreen.currentForm->parent || g_ui.panelDepth == 0) {
    SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));
    PumpFrames(5);
  }
  Control* facilityTab = FormFindControlByTag(s.mapScreen.currentForm, "UGINFOBUT");
  if (DockHost(s, kDockLevelSecond)->firstChild != s.mapScreen.base.currentForm) {
    if (facilityTab->Selected()) SampleGame::ClickControl(facilityTab);
    SampleGame::ClickControl(facilityTab);
  }
  ASSERT_EQ(DockHost(s, kDockLevelSecond)->firstChild, s.mapScreen.base.currentForm) << "MAP1_ss6 is shown";
  ASSERT_NO_FATAL_FAILURE(ClickOnTop(FormFindControlById(s.mapScreen.base.currentForm, kBaseTabActions)));
  ASSERT_EQ(DockHost(s, kDockLevelThird)->firstChild, s.mapScreen.facilityActions.currentForm) << "MAP1_ss6a is shown";
  Control* pause = FormFindControlByTag(s.mapScreen.facilityActions.currentForm, "PAUSE");
  ASSERT_NE(pause, nullptr);
  ASSERT_FALSE(pause->Hidden()) << "a base under construction may pause";
  ASSERT_NO_FATAL_FAILURE(ClickOnTop(pause));
  // Paused in the simulation's copy of the base's orders too, not only in
  // the one the command's display pass wrote.
  EXPECT_TRUE(RunUntil([&] {
    const UnitRecord* base = LoadHexStack(w.cells[cellIndex])->lead;
    return FacilityStatus(w, cellIndex) == kFacilityPaused && (base->orders[kStateFlags] & kStatePausedBuild);
  })) << "paused";
  ASSERT_EQ(PackHex(w.gameState.currentHex.x, w.gameState.currentHex.y), site) << "the base is still selected";
  s.mapScreen.base.Refresh();
  EXPECT_TRUE(FormFindControlByTag(s.mapScreen.base.currentForm, "NOTE")->Selected()) << "the note shows the pause";

  s.mapScreen.facilityActions.Refresh();
  Control* rallyButton = FormFindControlByTag(s.mapScreen.facilityActions.currentForm, "RALLYBUT");
  ASSERT_NE(rallyButton, nullptr);
  ASSERT_FALSE(rallyButton->Hidden());
  ASSERT_NO_FATAL_FAILURE(ClickOnTop(rallyButton));
  EXPECT_EQ(s.mapClickMode, kClickObjectDestination);
  ASSERT_TRUE(SampleGame::PointOn(rally, x, y));
  SampleGame::Click(x, y);
  PumpFrames(5);
  EXPECT_EQ(s.mapClickMode, kClickNone);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* base = LoadHexStack(w.cells[cellIndex])->lead;
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->ordersShown[kDestination], rally);
  }
  // The pick selected the picked hex; the base's own panels show its point.
  SetObjectHex(w, HexX(site), HexY(site), w.gameState.currentHex);
  s.mapScreen.facilityActions.Refresh();
  EXPECT_EQ(s.mapScreen.rallyPointPanel.id, 1) << "a rally point is set";
  // Three columns away, at the map's kilometres a hex.
  char distance[32];
  std::snprintf(distance, sizeof distance, "%4.1f km", 3.0 * w.mapHeader.hexScale);
  EXPECT_EQ(FormFindControlByTag(s.mapScreen.rallyPointPanel.currentForm, "DISTANCE")->text, distance);
}

constexpr int32_t kSampleNavalBaseClass = 4014, kSamplePatrolBoatClass = 33;

TEST(BaseActions, DeployAllAtANavalBaseDeploysItsStoredShipsOrSaysWhyNot) {
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.StartUnasked("Kessaria"));
  World& w = g_world;
  // More than a base takes: the last are refused whatever ships stand there.
  constexpr size_t kBaseTakes = kStackingLimit;
  constexpr size_t kBoats = kBaseTakes + 1;
  uint32_t baseHex = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (const UnitRecord* base = OwnUnitOfClass(kSampleNavalBaseClass)) baseHex = MakeHexPos(base->x, base->y);
  }
  ASSERT_NE(baseHex, 0u) << "Kessaria has a naval base";
  // The patrol boats from its build list, kept in store, not reordered: as
  // many as one order takes, then the rest.
  for (size_t ordered = 0; ordered < kBoats;) {
    const auto quantity = std::min<size_t>(kBoats - ordered, kMostBuildQuantity);
    ASSERT_NO_FATAL_FAILURE(SampleGame::PickBaseAndPressB(baseHex));
    BaseBuildListPanel& build = g_screens.baseBuildList;
    const int row = RowWithValue(build.list, kSamplePatrolBoatClass);
    ASSERT_GE(row, 0) << "the naval base builds patrol boats";
    SampleGame::ClickControl(build.list, row);
    // The panel keeps the quantity of the order before.
    for (int i = 0; i < kMostBuildQuantity && build.state.quantity != static_cast<int32_t>(quantity); ++i)
      SampleGame::ClickControl(FormFindControlByTag(
          build.currentForm, build.state.quantity < static_cast<int32_t>(quantity) ? "PLUSBUT" : "MINUSBUT"));
    ASSERT_EQ(build.state.quantity, static_cast<int32_t>(quantity));
    for (const char* tag : {"AUTOBUT", "CONTBUT"}) {
      Control* box = FormFindControlByTag(build.currentForm, tag);
      if (box && box->Selected()) SampleGame::ClickControl(box);
      ASSERT_TRUE(box && !box->Selected()) << tag;
    }
    SampleGame::ClickControl(FormFindControlByTag(build.currentForm, "BUILD"));
    ordered += quantity;
  }

  // Built into store, with the force budget grown to take the boats the
  // base has room for and to let the next be judged by the base, only the
  // base can refuse one; the ships that stand on it are counted with the
  // clock stopped until Deploy all is given. Eleven boats build side by side
  // in the base's twelve slots, in about five weeks when the stocks pay every
  // day; the wait allows for days they do not.
  std::vector<uint32_t> boats;
  size_t ships = 0;
  float weight = 0.0f, budget = 0.0f;
  ASSERT_TRUE(SampleGame::PlayUntil(90, [&] {
    boats.clear();
    ships = 0;
    float each = 0.0f;
    for (const UnitRecord* u = w.units; u; u = u->next == w.units ? nullptr : u->next)
      if (u->owner == w.gameState.localPlayer && IsUnitLive(*u) && MakeHexPos(u->x, u->y) == baseHex &&
          u->kind == kUnitKindSea) {
        if (!InReserve(*u)) ++ships;
        else if (u->classIndex == kSamplePatrolBoatClass && !(u->orders[kPostureBits] & kPostureUnderConstruction))
          boats.push_back(u->id), each = DeploymentWeight(w, *u);
      }
    const size_t room = ships < kBaseTakes ? kBaseTakes - ships : 0;
    weight = each * static_cast<float>(std::min(room + 1, boats.size()));
    budget = w.players[w.gameState.localPlayer].soldiers - PendingDeployments(w, w.gameState.localPlayer);
    return boats.size() == kBoats && budget > weight;
  })) << "the boats are built and the budget takes those the base has room for within 90 days (" << boats.size()
      << " in store, " << ships << " ships out, weighing " << weight << ", the budget " << budget << ")";
  ASSERT_NO_FATAL_FAILURE(SampleGame::PickBaseAndPressB(baseHex));
  ASSERT_NO_FATAL_FAILURE(SampleGame::ClickOnTop(FormFindControlByTag(g_screens.basePopup.currentForm, "ALL")));
  // The next day each boat is out of store, or the mail that names it says
  // why, and reads whole.
  size_t told = 0;
  ASSERT_TRUE(SampleGame::PlayUntil(1, [&] {
    for (const uint32_t boat : boats) {
      std::string why;
      FirstMail([&](const PlayerMessage& m) {
        if (m.typeId == kMsgDeployBaseFull && m.params[0] == boat) why = m.texts[1] ? m.texts[1] : "(no text)";
        return !why.empty();
      });
      const UnitRecord* u = FindUnitById(w, boat);
      EXPECT_NE(u && !InReserve(*u), !why.empty()) << boat << " is out, or told why";
      EXPECT_TRUE(why.empty() || (why.find("cannot deploy") != why.npos && why.find('%') == why.npos)) << why;
      told += !why.empty();
    }
    return true;
  }));
  EXPECT_GE(told, std::min(kBoats, ships + kBoats - kBaseTakes))
      << "the boats the base has no room for are held back, " << ships << " ships standing there";
}

}  // namespace
