// The whole program on the sample scenario as Westholm: the infantry's
// Load page (U, its row opened) lists the Cargo Ship in the naval base; the
// infantry picked on the map and ordered to Load onto the ship from the
// order menu (the ship picked among the port's units) marches there and
// boards; the loaded ship picked in port and sent to Unload on a Kessarian
// coast sails there, and once war on Kessaria is declared on the diplomacy
// page the infantry lands, takes the hex and, sent at the Kessarian troops
// next door with Attack Area, exchanges fire with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/fpenv.h"
#include "records/order_words.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/main/popups/hex_list_popups.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "support/sample_game.h"
#include "support/silo_steps.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/popups.h"
#include "units/hex_geometry.h"
#include "world/game_speed.h"
#include "world/id_lookups.h"
#include "world/list_holder.h"
#include "world/record_helpers.h"
#include "world/terrain_flags.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

constexpr int32_t kSampleInfantry = 2, kSampleCargoShip = 35, kSampleNavalBase = 4014;
// The unit pop-up's button that opens its Load page.
constexpr int32_t kLoadPageButton = 113;

// The cell is open water. The caller holds g_simulationLock.
bool Water(const World& w, const HexCell& cell) {
  const TerrainRecord* terrain = TerrainOf(w, cell);
  return terrain && (TerrainFlags(*terrain) & kTerrainWater);
}

// A live land unit of the owner on the map (that the infantry can hurt,
// when asked). The caller holds g_simulationLock.
bool LandUnitOn(const UnitRecord& u, int32_t owner, bool prey) {
  const World& w = g_world;
  if (u.owner != owner || u.kind != 0 || !IsUnitLive(u) || (u.unitFlags & kUnitFacility) || u.carrier != 0)
    return false;
  const UnitClassRecord* cls = UnitClassOf(w, u);
  return !prey || (cls && AttackValueAgainst(w.unitClasses[kSampleInfantry], cls->targetType) > 0);
}

// Such a unit stands on the hex.
bool LandUnitOf(int32_t owner, uint32_t hex, bool prey = false) {
  const World& w = g_world;
  for (const UnitRecord* u = w.units; u; u = u->next == w.units ? nullptr : u->next)
    if (MakeHexPos(u->x, u->y) == hex && LandUnitOn(*u, owner, prey)) return true;
  return false;
}

// A hex beside this one, held by the owner, where land units of its that
// the infantry can hurt stand; 0 for none. The caller holds g_simulationLock.
uint32_t TroopsBeside(World& w, int32_t owner, uint32_t hex) {
  const HexMapShape map = MapShape(w);
  for (int d = 0; d < 6; ++d) {
    const uint32_t next = HexNeighbour(map, hex, d);
    const HexCell* cell = HexCellAt(w, map, next);
    if (cell && CellOwner(cell->word) == owner && LandUnitOf(owner, next, true)) return next;
  }
  return 0;
}

// The nearest hex to this one where land units of the owner that the
// infantry can hurt stand, beside it or not; 0 for none. The caller holds
// g_simulationLock.
uint32_t NearestTroops(World& w, int32_t owner, uint32_t hex) {
  const HexMapShape map = MapShape(w);
  uint32_t nearest = 0;
  int32_t best = 0;
  for (const UnitRecord* u = w.units; u; u = u->next == w.units ? nullptr : u->next) {
    if (!LandUnitOn(*u, owner, true)) continue;
    const uint32_t at = MakeHexPos(u->x, u->y);
    const int32_t far = HexDistance(map, hex, at);
    if (!nearest || far < best) nearest = at, best = far;
  }
  return nearest;
}

// The owner's coast nearest the hex with its troops next door: a hex of
// its land beside the sea and beside a hex of its units; 0 for none. The
// caller holds g_simulationLock.
uint32_t CoastBesideTroops(World& w, int32_t owner, uint32_t from) {
  const HexMapShape map = MapShape(w);
  uint32_t coast = 0;
  int32_t best = 0;
  for (int32_t i = 0; i < map.width * map.height; ++i) {
    const uint32_t hex = MakeHexPos(i % map.width, i / map.width);
    const HexCell* cell = HexCellAt(w, map, hex);
    if (!cell || CellOwner(cell->word) != owner || Water(w, *cell) || LandUnitOf(owner, hex)) continue;
    bool shore = false;
    for (int d = 0; d < 6; ++d)
      if (const HexCell* n = HexCellAt(w, map, HexNeighbour(map, hex, d))) shore = shore || Water(w, *n);
    const int32_t sail = HexDistance(map, from, hex);
    if (shore && TroopsBeside(w, owner, hex) && (!coast || sail < best)) coast = hex, best = sail;
  }
  return coast;
}

// The pop-up is open on the screen.
bool Up(const Screen& popup) {
  const Control* f = popup.currentForm;
  return f && f->parent && IsPopupFrame(f->parent) && ShownInTree(f);
}

// A click on the hex picks its unit; of several, the click lists them and
// the unit's row is chosen there.
void PickOnMap(uint32_t hex, uint32_t unit) {
  HexListPopupB& stack = g_screens.stackList;
  // The list of the hex picked before is put away first.
  if (Up(stack)) SampleGame::PressKey(plat::kVkEscape);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(SampleGame::PointOn(hex, x, y));
  SampleGame::Click(x, y);
  if (Up(stack)) {
    ASSERT_NO_FATAL_FAILURE(ChooseRow(stack.list, static_cast<int32_t>(unit)));
  }
  ASSERT_TRUE(g_screens.selectionOrdersShown) << "a unit is picked";
  bool picked = false;
  ListHolder& selection = g_screens.SelectionList();
  for (ListItem28* i = FirstInHolder(selection); i; i = NextInHolder(selection, i))
    picked = picked || (i->object && static_cast<const UnitRecord*>(i->object)->id == unit);
  ASSERT_TRUE(picked) << "the unit is picked";
}

// A right click on the hex, and the order of that name chosen in the menu.
void OrderAt(uint32_t hex, const char* order) {
  int32_t x = 0, y = 0;
  ASSERT_TRUE(SampleGame::PointOn(hex, x, y));
  SampleGame::Click(x, y, true);
  HexListPopupA& menu = g_screens.hexListA;
  ASSERT_TRUE(Up(menu)) << "the order menu opens";
  const int row = RowWithText(menu.list, order);
  ASSERT_GE(row, 0) << "the menu offers " << order;
  SampleGame::ClickControl(menu.list, row);
}

TEST(SeaLiftPlay, InfantryLoadedOntoACargoShipLandsOnAKessarianCoastTakesItAndFights) {
  plat::SetGameFloatMode();
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.StartUnasked());
  ScreenSet& s = g_screens;
  World& w = g_world;
  SetGameSpeed(w.gameState, 0);
  const int32_t local = w.gameState.localPlayer;
  const int32_t kessaria = SampleGame::RegionNamed("Kessaria");
  ASSERT_NE(kessaria, 0);

  uint32_t port = 0, ship = 0, infantry = 0, infantryHex = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    for (const UnitRecord* u : SampleGame::OwnUnitsOnMap(kSampleNavalBase)) port = MakeHexPos(u->x, u->y);
    for (const UnitRecord* u : SampleGame::OwnUnitsOnMap(kSampleCargoShip))
      if (MakeHexPos(u->x, u->y) == port) ship = u->id;
    // The infantry nearest the port.
    int32_t best = 0;
    for (const UnitRecord* u : SampleGame::OwnUnitsOnMap(kSampleInfantry)) {
      const int32_t d = HexDistance(MapShape(w), port, MakeHexPos(u->x, u->y));
      if (!infantry || d < best) infantry = u->id, infantryHex = MakeHexPos(u->x, u->y), best = d;
    }
  }
  ASSERT_NE(port, 0u) << "Westholm has a naval base";
  ASSERT_NE(ship, 0u) << "a Cargo Ship lies in it";
  ASSERT_NE(infantry, 0u) << "Westholm has infantry";

  // U lists the army; the infantry's row opened, its Load page lists the
  // ship that can take it.
  SampleGame::PressKey('U');
  ASSERT_TRUE(Up(s.unitList)) << "U lists the units";
  const int listed = RowOfUnit(s.unitList.list, infantry);
  ASSERT_GE(listed, 0) << "the infantry is listed";
  ASSERT_NO_FATAL_FAILURE(SampleGame::DoubleClickControl(s.unitList.list, listed));
  ASSERT_TRUE(Up(s.unitDetail) && s.unitDetail.unit == infantry) << "its row opens the infantry's pop-up";
  SampleGame::ClickControl(FormFindControlById(s.unitCommands.currentForm, kLoadPageButton));
  EXPECT_GE(RowOfUnit(s.unitCargoLoad.list, ship), 0) << "its Load page lists the Cargo Ship";
  for (int i = 0; i < 4 && (Up(s.unitDetail) || Up(s.unitList)); ++i) SampleGame::PressKey(plat::kVkEscape);
  SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));

  // Load: the infantry picked on the map, the port right-clicked, Load
  // chosen and, among the port's units, the Cargo Ship.
  ASSERT_NO_FATAL_FAILURE(PickOnMap(infantryHex, infantry));
  ASSERT_NO_FATAL_FAILURE(OrderAt(port, "Load"));
  HexTargetList& picker = s.targetPicker;
  ASSERT_TRUE(Up(picker)) << "the port's units are offered to load onto";
  const int shipRow = RowOfUnit(picker.list, ship);
  ASSERT_GE(shipRow, 0) << "the Cargo Ship is offered";
  SampleGame::ClickControl(picker.list, shipRow);
  ASSERT_TRUE(SampleGame::PlayUntil(40, [&] {
    const UnitRecord* u = FindUnitById(w, infantry);
    return u && u->carrier == ship;
  })) << "the infantry marches to the port and boards the Cargo Ship";

  // Unload: the loaded ship picked in port, the Kessarian coast nearest it
  // with Kessarian troops next door right-clicked, Unload chosen. The ship
  // sails and lies off the coast until war on Kessaria is declared on the
  // diplomacy page; then the infantry lands.
  uint32_t coast = 0;
  bool fallen = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    coast = CoastBesideTroops(w, kessaria, port);
  }
  ASSERT_NE(coast, 0u) << "Kessaria holds a coast with troops beside it";
  ASSERT_NO_FATAL_FAILURE(PickOnMap(port, ship));
  ASSERT_NO_FATAL_FAILURE(OrderAt(coast, "Unload"));
  std::string seen;
  const auto watch = [&](bool& reached, auto&& reachedNow) {
    const UnitRecord* u = FindUnitById(w, infantry);
    const HexCell* cell = HexCellAt(w, MapShape(w), coast);
    if (!u || !cell) return true;
    const int32_t owner = CellOwner(cell->word);
    fallen = owner != kessaria && owner != local;
    reached = reachedNow(*u, owner);
    seen = "the coast " + std::to_string(HexX(coast)) + "," + std::to_string(HexY(coast)) + " of owner " +
           std::to_string(owner) + (LandUnitOf(kessaria, coast) ? " with its troops" : "") + ", the infantry " +
           (u->carrier ? "aboard" : "at " + std::to_string(u->x) + "," + std::to_string(u->y)) + " with " +
           std::to_string(u->ammo) + " ammunition";
    return reached || fallen;
  };
  bool offCoast = false;
  const uint32_t sailed = w.gameState.currentDay;
  ASSERT_TRUE(SampleGame::RunClockUntil([&] {
    const auto told = [](const UnitRecord& u, int32_t) { return (u.orders[kOrderFlags] & kOrderUnloadDue) != 0; };
    return watch(offCoast, told) || w.gameState.currentDay > sailed + 40;
  }));
  // The computer regions at war with Kessaria may overrun it first: its
  // coast is theirs then, and no fault of the lift.
  if (fallen) GTEST_SKIP() << "Kessaria lost the coast before the ship was there (" << seen << ")";
  ASSERT_TRUE(offCoast) << "the ship sails to the coast and is told to set the infantry down (" << seen << ")";
  if (Up(s.stackList)) SampleGame::PressKey(plat::kVkEscape);
  ASSERT_NO_FATAL_FAILURE(DeclareWarOnTheDiplomacyPage(kessaria));
  SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));
  bool taken = false, fired = false;
  // The infantry's ammunition per strength point and its strength as it landed.
  float landedAmmoRate = 0.0f, landedStrength = 0.0f;
  const uint32_t declared = w.gameState.currentDay;
  // Kessarian troops that came onto the coast meanwhile hold it until they
  // leave or fall, so the take may wait some days after the landing.
  ASSERT_TRUE(SampleGame::RunClockUntil([&] {
    return watch(taken,
                 [&](const UnitRecord& u, int32_t owner) {
                   const bool on = IsUnitLive(u) && u.carrier == 0 && MakeHexPos(u.x, u.y) == coast && owner == local;
                   if (on && u.strength > 0.0f) landedAmmoRate = u.ammo / u.strength, landedStrength = u.strength;
                   return on;
                 }) ||
           w.gameState.currentDay > declared + 15;
  }));
  if (fallen) GTEST_SKIP() << "Kessaria lost the coast before the infantry landed (" << seen << ")";
  ASSERT_TRUE(taken) << "the infantry lands on the coast and takes the hex (" << seen << ")";

  // It fights the Kessarian troops: picked on the map, it is sent at the
  // troops beside it with Attack Area (at the nearest, should they have
  // left before it came), and it and they exchange fire. A hit costs
  // ammunition and strength alike; a shot ammunition only.
  const float ammoRate = landedAmmoRate, strength = landedStrength;
  bool hit = false;
  const uint32_t landed = w.gameState.currentDay;
  bool alive = true;
  for (int round = 0; round < 3 && alive && !(fired && hit); ++round) {
    uint32_t at = 0, foe = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      const UnitRecord* u = FindUnitById(w, infantry);
      alive = u && IsUnitLive(*u) && u->strength > 0.0f;
      at = alive ? MakeHexPos(u->x, u->y) : 0u;
      foe = alive ? TroopsBeside(w, kessaria, at) : 0u;
      if (alive && !foe) foe = NearestTroops(w, kessaria, at);
    }
    if (!alive) break;
    if (!foe) GTEST_SKIP() << "Kessaria has no troops left to fight (" << seen << ")";
    ASSERT_NO_FATAL_FAILURE(PickOnMap(at, infantry));
    ASSERT_NO_FATAL_FAILURE(OrderAt(foe, "Attack Area"));
    const uint32_t sent = w.gameState.currentDay;
    ASSERT_TRUE(SampleGame::RunClockUntil([&] {
      const UnitRecord* u = FindUnitById(w, infantry);
      alive = u && IsUnitLive(*u) && u->strength > 0.0f;
      fired = fired || (alive && u->ammo / u->strength < ammoRate * 0.9999f);
      hit = hit || !alive || (u && u->strength < strength);
      if (u)
        seen = std::string("the infantry ") + (alive ? "alive" : "lost") + " at " + std::to_string(u->x) + "," +
               std::to_string(u->y) + " after " + std::to_string(w.gameState.currentDay - landed) + " days";
      return (fired && hit) || !alive || w.gameState.currentDay > sent + 12;
    }));
  }
  EXPECT_TRUE(fired || hit) << "the infantry and the Kessarian troops exchange fire (" << seen << ")";
}

}  // namespace
