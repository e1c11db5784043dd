// In the sample world: a click on a hex with one unit of the player selects
// it, and a left click two hexes away orders it there, the commands reaching
// the command log. Mouse messages go to the map pane as its control hands
// them on. Then the whole program, played as Westholm with mouse messages
// posted to its window: the same clicks, the unit panel listing the clicked
// unit, and the unit walking three hexes within two game days; a ship sent
// out to open sea, drawn and picked there; and a click on the mark over a
// unit's bar picking the unit's own hex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/gfx/renderer.h"
#include "platform/fpenv.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/text_field.h"
#include "records/unit_record.h"
#include "screens/game_session_ui.h"
#include "screens/main/popups/hex_list_popups.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/frame/map_click.h"
#include "screens/main/map_input/map_pane_input.h"
#include "screens/common/frame/map_selection.h"
#include "screens/main/panels/map_screen.h"
#include "screens/main/map/map_layers_test_support.h"
#include "screens/main/map/map_units.h"
#include "screens/main/map/map_view.h"
#include "screens/common/units/order_choice.h"
#include "screens/main/map_input/selection.h"
#include "screens/common/frame/side_bars.h"
#include "screens/screen_set.h"
#include "records/command_ids.h"
#include "sim/command_log.h"
#include "sim/sim_ui_link.h"
#include "sim/simulation_lock.h"
#include "support/private_game_root.h"
#include "support/global_guard.h"
#include "support/sample_game.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/screen_manager.h"
#include "units/hex_geometry.h"
#include "units/unit_order_issue.h"
#include "world/game_speed.h"
#include "world/id_lookups.h"
#include "world/text/scenario_def.h"
#include "world/record_helpers.h"
#include "world/terrain_flags.h"
#include "world/text/ui_options.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

using Issued = std::tuple<uint32_t, int32_t, uint32_t>;  // unit, order, hex
std::vector<Issued> g_issued;

// The hex's one live unit (not a facility), or null.
const UnitRecord* OnlyUnit(const HexCell& cell) {
  if (!cell.stack) return nullptr;
  const UnitRecord* only = nullptr;
  for (const UnitRecord* head : cell.stack->chainA)
    for (const UnitRecord* u = head; u; u = u->nextInChainA) {
      if (!IsUnitLive(*u) || (u->unitFlags & kUnitFacility)) continue;
      if (only) return nullptr;
      only = u;
    }
  return only;
}

// A screen point over the hex, found by looking.
bool PointOver(const MapView& view, uint32_t hex, int32_t& x, int32_t& y) {
  for (y = view.viewTop; y < view.viewBottom; y += 2)
    for (x = view.viewLeft; x < view.viewRight; x += 2) {
      const Hex p = ScreenToMapPixel(view, x, y);
      const Hex h = MapPixelToHex(view, p.x, p.y);
      if (PackHex(h.x, h.y) == hex) return true;
    }
  return false;
}

void Click(int32_t x, int32_t y) {
  MapPane& pane = g_mapView.mapPane;
  pane.OnControlMessage(0, 0, 0, static_cast<int32_t>(plat::kWmLButtonDown), plat::kMkLButton, x, y, nullptr, 0);
  pane.OnControlMessage(0, 0, 0, static_cast<int32_t>(plat::kWmLButtonUp), 0, x, y, nullptr, 0);
}

TEST(MapClicks, AClickSelectsTheUnitAndAClickTwoHexesAwayOrdersIt) {
  plat::SetGameFloatMode();
  const std::string oldRoot = plat::DataRoot();
  GlobalGuard link(g_simUi);
  GlobalGuard options(g_uiOptions);
  // A plain click selects only with no orders shown, no click mode and no
  // placement under way.
  GlobalGuard ordersShown(g_screens.selectionOrdersShown, 0), clickMode(g_screens.mapClickMode, int32_t{kClickNone});
  GlobalGuard placement(g_mapPlacement, MapPlacement{});
  plat::SetDataRoot(PrivateGameRoot());
  InstallGameSessionUi();
  ASSERT_GE(LoadScenarioDef(g_world, nullptr, "Channel"), 0);
  SetFieldText(g_world.gameState.scenarioName, "Channel");
  ASSERT_EQ(g_simUi.loadScenarioFiles(&g_ui), 0);

  World& w = g_world;
  const HexMapShape shape = MapShape(w);
  const UnitRecord* unit = nullptr;
  uint32_t from = 0, to = 0;
  for (int32_t y = 1; y + 1 < shape.height && !unit; ++y)
    for (int32_t x = 1; x + 3 < shape.width && !unit; ++x) {
      const UnitRecord* u = OnlyUnit(w.cells[static_cast<size_t>(y * shape.width + x)]);
      if (u && u->owner > 0) unit = u, from = MakeHexPos(x, y), to = MakeHexPos(x + 2, y);
    }
  ASSERT_NE(unit, nullptr) << "the sample world has a hex with one unit";
  w.gameState.localPlayer = unit->owner;

  ResetUiOptions(g_uiOptions);  // bunitorderdef is on
  GlobalGuard mode(g_ui.mode, int32_t{kUiInGame});
  GlobalGuard<MapView*> view(g_ui.mapView, &g_mapView);
  g_mapView.viewLeft = g_mapView.viewTop = 0, g_mapView.viewRight = 640, g_mapView.viewBottom = 480;
  InitMapViewGeometry(g_mapView, shape.width, shape.height, shape.wraps, 0, 0);
  CentreMapOnHex(g_mapView, from);
  InstallMapPaneLinks();
  g_commandLog.Clear(), g_issued.clear();
  g_unitOrderIssuer = [](World& world, UnitRecord& u, int32_t order, uint32_t hex, const UnitRecord* target) {
    g_issued.emplace_back(u.id, order, hex);
    IssueUnitOrder(world, u, order, hex, nullptr, target, 0, 0, -1);
  };

  int32_t x = 0, y = 0;
  ASSERT_TRUE(PointOver(g_mapView, from, x, y));
  Click(x, y);
  const std::vector<UnitRecord*> selected = SelectedUnits(w, g_screens);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0]->id, unit->id);

  ASSERT_TRUE(PointOver(g_mapView, to, x, y));
  Click(x, y);
  EXPECT_EQ(g_issued, std::vector<Issued>{Issued(unit->id, kMoveOrder, to)});
  EXPECT_FALSE(g_commandLog.Entries().empty());

  g_unitOrderIssuer = nullptr, g_mapPaneLinks = MapPaneLinks{};
  ListHolderClear(g_screens.SelectionList());
  g_commandLog.Clear();
  plat::SetDataRoot(oldRoot);
}

// The game days three hexes of open ground may take Westholm's main battle
// tanks at half speed.
constexpr uint32_t kWalkDays = 2;

// The whole program on the sample scenario as Westholm, the map fed mouse
// messages through the window.
class SampleMapClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(game.Start());
    unitId = from = 0;
    World& w = g_world;
    plat::CriticalSectionLock lock(g_simulationLock);
    const HexMapShape shape = MapShape(w);
    for (int32_t y = 2; y + 3 < shape.height && !unitId; ++y)
      for (int32_t x = 4; x + 4 < shape.width && !unitId; ++x) {
        const UnitRecord* u = OnlyUnit(w.cells[static_cast<size_t>(y * shape.width + x)]);
        if (u && u->owner == w.gameState.localPlayer) unitId = u->id, from = MakeHexPos(x, y);
      }
  }
  void TearDown() override { g_unitOrderIssuer = nullptr; }

  // Centres the map on the unit's hex and gives a point of the hex over the
  // map control.
  static bool PointOn(uint32_t hex, int32_t& x, int32_t& y) { return SampleGame::PointOnCentredAt(hex, from, x, y); }

  static uint32_t PositionOf(uint32_t id) {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* u = FindUnitById(g_world, id);
    return u ? MakeHexPos(u->x, u->y) : 0;
  }

  SampleGame game;
  static inline uint32_t unitId = 0, from = 0;
};

TEST_F(SampleMapClicks, AClickSelectsTheLoneOwnUnitAndAClickTwoHexesAwayOrdersIt) {
  ASSERT_NE(unitId, 0u) << "Westholm has a hex with one unit";
  int32_t x = 0, y = 0;
  ASSERT_TRUE(PointOn(from, x, y));
  SampleGame::Click(x, y);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const std::vector<UnitRecord*> selected = SelectedUnits(g_world, g_screens);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]->id, unitId);
  }
  EXPECT_TRUE(g_uiOptions.bunitorderdef);
  const uint32_t to = MakeHexPos(HexX(from) + 2, HexY(from));
  g_issued.clear();
  g_unitOrderIssuer = [](World& world, UnitRecord& u, int32_t order, uint32_t hex, const UnitRecord* target) {
    g_issued.emplace_back(u.id, order, hex);
    IssueUnitOrder(world, u, order, hex, nullptr, target, 0, 0, -1);
  };
  ASSERT_TRUE(PointOn(to, x, y));
  SetGameSpeed(g_world.gameState, 0);
  SampleGame::Click(x, y);
  EXPECT_EQ(g_issued, std::vector<Issued>{Issued(unitId, kMoveOrder, to)});
  bool logged = false;
  for (const GameCommand& c : g_commandLog.Entries()) logged |= c.id == kCmdUnitSetOrderId && c.arg28 == unitId;
  EXPECT_TRUE(logged) << "the order reaches the command log";
}

TEST_F(SampleMapClicks, TheUnitPanelListsTheClickedUnitsAndAPickedTankWalksThreeHexes) {
  // A tank, picked from the stack list of its hex, walks three hexes: the
  // sample's infantry would take days for one.
  uint32_t tank = 0, to = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const HexMapShape shape = MapShape(g_world);
    for (const UnitRecord* u = g_world.units; u && !tank; u = u->next == g_world.units ? nullptr : u->next)
      if (u->owner == g_world.gameState.localPlayer && u->classIndex == kSampleTankClass)
        tank = u->id, from = MakeHexPos(u->x, u->y);
    const HexCell* start = HexCellAt(g_world, shape, from);
    for (int d = 0; d < 6 && start && !to; ++d) {
      uint32_t h = from;
      for (int i = 0; i < 3 && h; ++i) {
        h = HexNeighbour(shape, h, d);
        const HexCell* c = HexCellAt(g_world, shape, h);
        if (!c || CellTerrain(c->word) != CellTerrain(start->word)) h = 0;
      }
      to = h;
    }
  }
  ASSERT_NE(tank, 0u);
  ASSERT_NE(to, 0u) << "open ground three hexes from the tank";
  ScreenSet& s = g_screens;
  SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));
  ASSERT_NE(s.mapScreen.currentForm->parent, nullptr) << "the Map button opens MAP1";
  int32_t x = 0, y = 0;
  ASSERT_TRUE(PointOn(from, x, y));
  SampleGame::Click(x, y);
  EXPECT_EQ(DockHost(s, kDockLevelSecond)->firstChild, s.mapScreen.units.currentForm) << "MAP1_ss4 is shown";
  EXPECT_GE(RowWithValue(s.mapScreen.units.list, tank), 0) << "MAP1_ss4 lists the hex's units";
  ASSERT_NE(StackList().currentForm->parent, nullptr) << "more than one unit: the stack list opens";
  const int row = RowWithValue(StackList().list, tank);
  ASSERT_GE(row, 0);
  SampleGame::ClickControl(StackList().list, row);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const std::vector<UnitRecord*> selected = SelectedUnits(g_world, s);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]->id, tank);
  }
  EXPECT_EQ(DockHost(s, kDockLevelSecond)->firstChild, s.mapScreen.units.currentForm);
  EXPECT_EQ(s.mapScreen.units.CurrentUnit(), tank) << "the unit panel lists the selection";

  ASSERT_TRUE(PointOn(to, x, y));
  SampleGame::Click(x, y);
  SampleGame::PlayUntil(kWalkDays, [&] { return PositionOf(tank) == to; });
  EXPECT_EQ(PositionOf(tank), to);
}

// Where a unit stands on the screen: its hex's centre and its offset in it.
void UnitScreenPoint(const UnitRecord& u, float& x, float& y) {
  const MapView& view = *g_ui.mapView;
  const Hex centre = HexCentre(u.x, u.y);
  const float mapX = static_cast<float>(centre.x - view.panX) + u.pixelX;
  const float mapY = static_cast<float>(centre.y - view.panY) + u.pixelY;
  x = static_cast<float>(view.viewLeft) + mapX / view.zoom;
  y = static_cast<float>(view.viewTop) + mapY / view.zoom;
}

TEST_F(SampleMapClicks, AShipOrderedOutOfPortStaysDrawnAndClickableAtSea) {
  // The player's first ship, and the first hex of sea out of his coast's
  // light (not his, nor next to his) that the ship can sail to over his and
  // nobody's water from its port.
  uint32_t ship = 0, port = 0, sea = 0;
  int32_t symbol = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    World& w = g_world;
    const HexMapShape shape = MapShape(w);
    const int local = w.gameState.localPlayer;
    for (const UnitRecord* u : SampleGame::OwnUnitsOnMap()) {
      if (u->kind != kUnitKindSea || ship) continue;
      ship = u->id, port = MakeHexPos(u->x, u->y), symbol = ClassSymbol(*UnitClassOf(w, *u));
    }
    const auto owner = [&](uint32_t at) {
      const HexCell* c = HexCellAt(w, shape, at);
      return c ? CellOwner(c->word) : -1;
    };
    const auto water = [&](uint32_t at) {
      const HexCell* c = HexCellAt(w, shape, at);
      const TerrainRecord* t = c ? TerrainOf(w, *c) : nullptr;
      return t && (TerrainFlags(*t) & kTerrainWater) && (owner(at) == 0 || owner(at) == local);
    };
    const auto dark = [&](uint32_t at) {
      for (int d = -1; d < 6; ++d)
        if (owner(d < 0 ? at : HexNeighbour(shape, at, d)) == local) return false;
      return true;
    };
    std::vector<uint32_t> queue{port};
    for (size_t i = 0; i < queue.size() && !sea && queue.size() < 4000; ++i)
      for (int d = 0; d < 6 && !sea; ++d) {
        const uint32_t next = HexNeighbour(shape, queue[i], d);
        if (next == kNoHexPosition || !water(next)) continue;
        if (std::find(queue.begin(), queue.end(), next) != queue.end()) continue;
        queue.push_back(next);
        if (dark(next)) sea = next;
      }
  }
  ASSERT_NE(ship, 0u) << "Westholm has a ship";
  ASSERT_NE(sea, 0u) << "open sea lies beyond Westholm's coast";
  ScreenSet& s = g_screens;
  SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(SampleGame::PointOn(port, x, y));
  SampleGame::Click(x, y);
  if (StackList().currentForm && StackList().currentForm->parent) {
    const int row = RowWithValue(StackList().list, ship);
    ASSERT_GE(row, 0) << "the port's stack list holds the ship";
    SampleGame::ClickControl(StackList().list, row);
  }
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const std::vector<UnitRecord*> selected = SelectedUnits(g_world, s);
    ASSERT_EQ(selected.size(), 1u);
    ASSERT_EQ(selected[0]->id, ship);
  }
  ASSERT_TRUE(SampleGame::PointOn(sea, x, y));
  SampleGame::Click(x, y);
  ASSERT_TRUE(SampleGame::PlayUntil(10, [&] { return PositionOf(ship) == sea; })) << "the ship reaches open sea";

  // Drawn: a symbol of its class where it stands, in the frame the pointer
  // coming to rest beside it draws.
  maptest::QuadRecorder rec;
  ASSERT_TRUE(SampleGame::PointOn(sea, x, y));
  rec.quads.clear();
  SampleGame::Post(plat::kWmMouseMove, 0, x + 3, y);
  SampleGame::Pump();
  float sx = 0.0f, sy = 0.0f;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* u = FindUnitById(g_world, ship);
    ASSERT_NE(u, nullptr);
    UnitScreenPoint(*u, sx, sy);
  }
  const Texture* picture = SymbolTexture(symbol, false);
  ASSERT_NE(picture, nullptr);
  bool drawn = false;
  for (const maptest::Quad& q : rec.quads)
    drawn |= q.texture == picture->deviceTexture && std::min(q.x, q.x + q.w) <= sx && sx <= std::max(q.x, q.x + q.w) &&
             q.y <= sy && sy <= q.y + q.h;
  EXPECT_TRUE(drawn) << "the ship's symbol is drawn at sea";

  // Clickable: a click on its hex picks it, and the unit panel lists it.
  SampleGame::Click(x, y);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const std::vector<UnitRecord*> selected = SelectedUnits(g_world, s);
    ASSERT_EQ(selected.size(), 1u) << "the click selects the ship";
    EXPECT_EQ(selected[0]->id, ship);
  }
  EXPECT_GE(RowWithValue(s.mapScreen.units.list, ship), 0) << "MAP1_ss4 lists the ship";
}

TEST_F(SampleMapClicks, AClickOnTheMarkOverAUnitsBarPicksTheUnitsHex) {
  // The lone unit's readiness square (its bar's mark, in the readiness
  // colour 0xFFFF??00) as drawn: the middle of its inked pixels.
  ASSERT_NE(unitId, 0u) << "Westholm has a hex with one unit";
  SampleGame::PressKey(plat::kVkPause);  // the unit stays where it is drawn
  maptest::QuadRecorder rec;
  int32_t x = 0, y = 0;
  ASSERT_TRUE(SampleGame::PointOn(from, x, y));
  SampleGame::Post(plat::kWmMouseMove, 0, 0, 0);
  rec.quads.clear();
  SampleGame::Pump();
  float ux = 0.0f, uy = 0.0f;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    UnitScreenPoint(*FindUnitById(g_world, unitId), ux, uy);
  }
  const maptest::Quad* square = nullptr;
  float best = 1e9f;
  for (const maptest::Quad& q : rec.quads) {
    if (q.texture != g_ui.bitmaps.ubits->deviceTexture || q.u0 < 127.5f || q.u0 > 128.5f) continue;
    const float d = std::abs(q.x + q.w / 2.0f - ux) + std::abs(q.y + q.h / 2.0f - uy);
    if (d < best) best = d, square = &q;
  }
  ASSERT_NE(square, nullptr) << "the unit's readiness square is drawn";
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  ASSERT_EQ(g_renderer.device->ReadBackBuffer(&pixels, &width, &height), plat::kOk);
  int64_t sumX = 0, sumY = 0, inked = 0;
  for (int32_t py = static_cast<int32_t>(square->y); py < static_cast<int32_t>(square->y + square->h); ++py)
    for (int32_t px = static_cast<int32_t>(square->x); px < static_cast<int32_t>(square->x + square->w); ++px) {
      if (px < 0 || py < 0 || px >= static_cast<int32_t>(width) || py >= static_cast<int32_t>(height)) continue;
      const uint32_t c = pixels[static_cast<size_t>(py) * width + static_cast<size_t>(px)];
      if ((c >> 16 & 0xFFu) > 200 && (c & 0xFFu) < 60) sumX += px, sumY += py, ++inked;
    }
  ASSERT_GT(inked, 0) << "the square's ink shows";
  SampleGame::Click(static_cast<int>(sumX / inked), static_cast<int>(sumY / inked));
  plat::CriticalSectionLock lock(g_simulationLock);
  const HexPosition& picked = g_world.gameState.currentHex;
  EXPECT_EQ(MakeHexPos(picked.x, picked.y), from) << "picked " << picked.x << ", " << picked.y;
}

}  // namespace
