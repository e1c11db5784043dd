// The whole program on the sample scenario as Westholm: the infantry's
// Load page (U, its row opened) lists the Cargo Ship in the naval base, and
// its engagement page sets it to hold on under heavy losses; the
// infantry picked on the map and ordered to Load onto the ship from the
// order menu (the ship picked among the port's units) marches there and
// boards; the loaded ship picked in port and sent to Unload on a Kessarian
// coast sails there, and once war on Kessaria is declared on the diplomacy
// page the infantry lands, takes the hex and, sent at the Kessarian troops
// next door with Attack Area, exchanges fire with them; each unit firing on
// it from within reach is drawn, and one is attacked with Attack Unit from
// the order menu. Kessaria's other wars are held still throughout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records/order_words.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "records/unit_table_arrays.h"
#include "screens/common/units/order_choice.h"
#include "screens/common/units/unit_lists.h"
#include "screens/main/popups/hex_list_popups.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "support/sample_game.h"
#include "support/silo_steps.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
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
// Its engagement page's button, and that page's loss tolerance slider.
constexpr int32_t kEngagementPageButton = 104, kLossToleranceSlider = 117;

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
// its land beside water a ship there sails to (one without troops beside it
// if 8 hexes nearer, one with troops on it last); 0 for none. The
// caller holds g_simulationLock.
uint32_t CoastBesideTroops(World& w, int32_t owner, uint32_t from) {
  const HexMapShape map = MapShape(w);
  // The water a ship there sails to, by cell index.
  std::vector<bool> sea(static_cast<size_t>(map.width) * static_cast<size_t>(map.height), false);
  sea[static_cast<size_t>(HexCellIndex(map, from))] = true;
  for (std::vector<uint32_t> next{from}; !next.empty();) {
    const uint32_t at = next.back();
    next.pop_back();
    for (int d = 0; d < 6; ++d) {
      const uint32_t n = HexNeighbour(map, at, d);
      const HexCell* cell = HexCellAt(w, map, n);
      if (cell && Water(w, *cell) && !sea[static_cast<size_t>(HexCellIndex(map, n))])
        sea[static_cast<size_t>(HexCellIndex(map, n))] = true, next.push_back(n);
    }
  }
  uint32_t coast = 0;
  int32_t best = 0;
  for (int32_t i = 0; i < map.width * map.height; ++i) {
    const uint32_t hex = MakeHexPos(i % map.width, i / map.width);
    const HexCell* cell = HexCellAt(w, map, hex);
    if (!cell || CellOwner(cell->word) != owner || Water(w, *cell)) continue;
    bool shore = false;
    for (int d = 0; d < 6; ++d)
      if (const int64_t n = HexCellIndex(map, HexNeighbour(map, hex, d)); n >= 0)
        shore = shore || sea[static_cast<size_t>(n)];
    const int32_t sail = HexDistance(map, from, hex) + (TroopsBeside(w, owner, hex) ? 0 : 8) +
                         (LandUnitOf(owner, hex) ? map.width + map.height : 0);
    if (shore && (!coast || sail < best)) coast = hex, best = sail;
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
  // Pop-ups and the units picked before are put away first: their orders would aim the click.
  for (int i = 0; i < 8 && g_ui.popupCount > 0; ++i) SampleGame::PressKey(plat::kVkEscape);
  for (int i = 0; i < 4 && g_screens.selectionOrdersShown; ++i) SampleGame::PressKey(plat::kVkEscape);
  ASSERT_TRUE(g_ui.popupCount == 0 && !g_screens.selectionOrdersShown) << "Escape puts them away";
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
    HoldOtherWarsStill(kessaria);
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
  // Sent ashore alone, it holds on: loss tolerance High sends it back only with four fifths lost.
  SampleGame::ClickControl(FormFindControlById(s.unitCommands.currentForm, kEngagementPageButton));
  auto* tolerance =
      dynamic_cast<SlideBarControl*>(FormFindControlById(s.unitEngagement->currentForm, kLossToleranceSlider));
  ASSERT_NE(tolerance, nullptr) << "the engagement page shows the loss tolerance";
  tolerance->SetSelected(kSliderRange);
  SampleGame::Pump();
  EXPECT_EQ(FormFindControlByTag(s.unitEngagement->currentForm, "LOSSTOL")->text, "High");
  for (int i = 0; i < 4 && (Up(s.unitDetail) || Up(s.unitList)); ++i) SampleGame::PressKey(plat::kVkEscape);
  SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));

  // Load: the infantry picked on the map, the port right-clicked, Load
  // chosen and, among the port's units, the Cargo Ship.
  ASSERT_NO_FATAL_FAILURE(PickOnMap(infantryHex, infantry));
  ASSERT_NO_FATAL_FAILURE(OrderAt(port, "Load"));
  HexTargetList& picker = s.targetPicker;
  ASSERT_TRUE(Up(picker)) << "the port's units are offered to load onto";
  ASSERT_NO_FATAL_FAILURE(SampleGame::ClickRowWithId(picker.list, ship, "the Cargo Ship is offered"));
  ASSERT_TRUE(SampleGame::PlayUntil(40, [&] {
    HoldOtherWarsStill(kessaria);
    const UnitRecord* u = FindUnitById(w, infantry);
    return u && u->carrier == ship;
  })) << "the infantry marches to the port and boards the Cargo Ship";

  // Unload: the loaded ship picked in port, the Kessarian coast nearest it
  // with Kessarian troops next door right-clicked, Unload chosen. The ship
  // sails and lies off the coast until war on Kessaria is declared on the
  // diplomacy page; then the infantry lands.
  uint32_t coast = 0, shipAt = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    HoldOtherWarsStill(kessaria);
    const UnitRecord* boat = FindUnitById(w, ship);
    ASSERT_TRUE(boat && IsUnitLive(*boat)) << "the Cargo Ship is afloat";
    shipAt = MakeHexPos(boat->x, boat->y);
    coast = CoastBesideTroops(w, kessaria, shipAt);
  }
  ASSERT_NE(coast, 0u) << "Kessaria holds a coast the ship can reach";
  ASSERT_NO_FATAL_FAILURE(PickOnMap(shipAt, ship));
  ASSERT_NO_FATAL_FAILURE(OrderAt(coast, "Unload"));
  std::string seen;
  // Runs the clock until `done` holds of the infantry and the coast's owner, or for `days` days.
  const auto watch = [&](uint32_t days, const auto& done) {
    const uint32_t from = w.gameState.currentDay;
    return SampleGame::RunClockUntil([&] {
      HoldOtherWarsStill(kessaria);
      const UnitRecord* u = FindUnitById(w, infantry);
      const HexCell* cell = HexCellAt(w, MapShape(w), coast);
      if (!u || !cell) return true;
      seen = "the coast's owner " + std::to_string(CellOwner(cell->word)) + (u->carrier ? ", aboard" : ", ashore");
      return done(*u, CellOwner(cell->word)) || w.gameState.currentDay > from + days;
    });
  };
  if (![&] {
        plat::CriticalSectionLock lock(g_simulationLock);
        return AtWar(local, kessaria);
      }()) {
    bool offCoast = false;
    ASSERT_TRUE(watch(30, [&](const UnitRecord& u, int32_t) {
      return offCoast = (u.orders[kOrderFlags] & kOrderUnloadDue) != 0;
    }) && offCoast) << "the ship sails to the coast and is told to set the infantry down (" << seen << ")";
    if (Up(s.stackList)) SampleGame::PressKey(plat::kVkEscape);
    ASSERT_NO_FATAL_FAILURE(DeclareWarOnTheDiplomacyPage(kessaria));
    SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));
  }
  bool taken = false, fired = false;
  // The infantry's ammunition per strength point and its strength as it landed.
  float landedAmmoRate = 0.0f, landedStrength = 0.0f;
  // Kessarian troops that came onto the coast meanwhile hold it until they
  // leave or fall, so the take may wait some days after the landing.
  // Landed, the infantry may have moved on from the hex by then.
  ASSERT_TRUE(watch(20, [&](const UnitRecord& u, int32_t owner) {
    taken = IsUnitLive(u) && u.carrier == 0 && owner == local;
    if (taken && u.strength > 0.0f) landedAmmoRate = u.ammo / u.strength, landedStrength = u.strength;
    return taken;
  }));
  ASSERT_TRUE(taken) << "the infantry lands on the coast and takes the hex (" << seen << ")";

  // It fights the Kessarian troops: picked on the map, it is sent at the
  // troops beside it with Attack Area (at the nearest, should they have
  // left before it came), and it and they exchange fire. A hit costs
  // ammunition and strength alike; a shot ammunition only.
  // Whoever fires on it from within reach is drawn; once it has fired, one is
  // picked for Attack Unit (sooner, it would stop firing to aim at a ship).
  const float ammoRate = landedAmmoRate, strength = landedStrength;
  float lastRate = ammoRate, lastStrength = strength;
  bool hit = false;
  bool alive = true;
  uint32_t at = 0, foe = 0, unseenFoe = 0, shooter = 0, shooterAt = 0, shooterRank = 0;
  for (int round = 0;; ++round) {
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      const UnitRecord* u = FindUnitById(w, infantry);
      alive = u && IsUnitLive(*u) && u->strength > 0.0f;
      at = alive ? MakeHexPos(u->x, u->y) : 0u;
      foe = alive ? TroopsBeside(w, kessaria, at) : 0u;
      if (alive && !foe) foe = NearestTroops(w, kessaria, at);
      if (const UnitRecord* a = FindUnitById(w, shooter); a && IsUnitLive(*a)) shooterAt = MakeHexPos(a->x, a->y);
    }
    ASSERT_TRUE(alive) << "the infantry stands (" << seen << ")";
    if ((fired && hit && shooter) || round == 5) break;
    ASSERT_NE(foe, 0u) << "Kessaria has troops left to fight (" << seen << ")";
    ASSERT_NO_FATAL_FAILURE(PickOnMap(at, infantry));
    ASSERT_NO_FATAL_FAILURE(OrderAt(foe, "Attack Area"));
    const uint32_t sent = w.gameState.currentDay;
    ASSERT_TRUE(SampleGame::RunClockUntil([&] {
      HoldOtherWarsStill(kessaria);
      const UnitRecord* u = FindUnitById(w, infantry);
      alive = u && IsUnitLive(*u) && u->strength > 0.0f;
      if (!alive) return true;
      // It fired in its latest step, or spent ammunition that no hit took.
      fired = fired || (u->orders[kOrderFlags] & kOrderEngaged) ||
              (u->strength <= lastStrength && u->ammo / u->strength < lastRate * 0.9999f);
      lastRate = u->ammo / u->strength, lastStrength = u->strength;
      hit = hit || u->strength < strength;
      // Foreign units firing on it within reach: one it can hurt first, an aircraft last.
      for (const UnitRecord* a = w.units; a; a = a->next == w.units ? nullptr : a->next) {
        if (a->owner == local || (a->fireTarget != u->id && a->fireTargetPos != MakeHexPos(u->x, u->y)) ||
            !IsUnitLive(*a) || a->carrier != 0 || !(UnitHitChance(w, *a, *u) > 0.0f))
          continue;
        const uint32_t rank = LandUnitOn(*a, a->owner, true) ? 3 : a->kind != kUnitKindAir ? 2 : 1;
        if (!LocalPlayerSeesUnit(w, *a)) unseenFoe = a->id;
        else if (rank > shooterRank) shooter = a->id, shooterAt = MakeHexPos(a->x, a->y), shooterRank = rank;
      }
      seen = "round " + std::to_string(round) + ", day " + std::to_string(w.gameState.currentDay - sent);
      return (fired && hit && shooter) || unseenFoe || w.gameState.currentDay > sent + 12;
    }));
    ASSERT_EQ(unseenFoe, 0u) << "a unit firing on the infantry is drawn (" << seen << ")";
  }
  EXPECT_TRUE(fired) << "the infantry fires on the enemy troops (" << seen << ")";
  EXPECT_TRUE(hit) << "their fire reaches the infantry (" << seen << ")";
  ASSERT_NE(shooter, 0u) << "a unit firing on the infantry is found (" << seen << ")";

  // Attack Unit: the infantry picked, the shooter's hex right-clicked, the order chosen and, of
  // several units there, the shooter; else the order goes at whoever fires from the hex.
  ASSERT_NO_FATAL_FAILURE(PickOnMap(at, infantry));
  ASSERT_NO_FATAL_FAILURE(OrderAt(shooterAt, "Attack Unit"));
  const bool picked = Up(picker);
  ASSERT_TRUE(!picked || RowOfUnit(picker.list, shooter) >= 0) << "the unit that fires on the infantry is offered";
  if (picked) SampleGame::ClickControl(picker.list, RowOfUnit(picker.list, shooter));
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* u = FindUnitById(w, infantry);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->ordersShown[kOrderId], static_cast<uint32_t>(kOrderAttackUnit)) << "the infantry attacks the unit";
  EXPECT_EQ(u->ordersShown[kFireHex], shooterAt) << "at the hex of the unit that fires on it";
  EXPECT_TRUE(!picked || u->ordersShown[kFireUnit] == shooter) << "at the unit that fires on it";
}

}  // namespace
