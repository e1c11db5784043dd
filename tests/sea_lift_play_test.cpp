// The whole program on the sample scenario as Westholm: the infantry's
// Load page (U, its row opened) lists the Cargo Ship in the naval base, and
// its engagement page sets it to hold on under heavy losses; the
// infantry picked on the map and ordered to Load onto the ship from the
// order menu (the ship picked among the port's units) marches there and
// boards; the loaded ship picked in port and sent to Unload on a Kessarian
// coast sails there, and once war on Kessaria is declared on the diplomacy page the infantry
// lands, takes the hex and, sent at the Kessarian troops next door with
// Attack Area, exchanges fire with them; every unit firing on it from
// within reach is drawn on the map, and once the infantry has fired, one
// such (a land unit before a ship, a ship before an aircraft) is attacked with Attack Unit from the
// order menu. Kessaria's wars with the other computer
// regions are held still throughout, so that its coast stays its own and
// the only fire its troops meet is Westholm's.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/fpenv.h"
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
// How much nearer a coast must be to be taken before one with troops beside it.
constexpr int32_t kFewHexes = 8;
// The unit pop-up's buttons that open its Load and engagement pages, and
// the latter's loss tolerance slider.
constexpr int32_t kLoadPageButton = 113, kEngagementPageButton = 104, kLossToleranceSlider = 117;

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

// The water a ship at the hex can sail to, by cell index. The caller holds
// g_simulationLock.
std::vector<bool> SailableFrom(World& w, uint32_t from) {
  const HexMapShape map = MapShape(w);
  std::vector<bool> reached(static_cast<size_t>(map.width) * static_cast<size_t>(map.height), false);
  std::vector<uint32_t> next{from};
  reached[static_cast<size_t>(HexCellIndex(map, from))] = true;
  while (!next.empty()) {
    const uint32_t at = next.back();
    next.pop_back();
    for (int d = 0; d < 6; ++d) {
      const uint32_t n = HexNeighbour(map, at, d);
      const HexCell* cell = HexCellAt(w, map, n);
      const int64_t i = HexCellIndex(map, n);
      if (!cell || i < 0 || reached[static_cast<size_t>(i)] || !Water(w, *cell)) continue;
      reached[static_cast<size_t>(i)] = true;
      next.push_back(n);
    }
  }
  return reached;
}

// The owner's coast nearest the hex with its troops next door (unless one
// without is a few hexes nearer), free of its troops while one is: a hex of
// its land beside the sea a ship there sails; 0 for none. The caller holds
// g_simulationLock.
uint32_t CoastBesideTroops(World& w, int32_t owner, uint32_t from) {
  const HexMapShape map = MapShape(w);
  const std::vector<bool> sea = SailableFrom(w, from);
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
    // A coast with troops beside it comes before any other, one with troops
    // on it (to be fought for) last.
    const int32_t sail = HexDistance(map, from, hex) + (TroopsBeside(w, owner, hex) ? 0 : kFewHexes) +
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
  // The list of the hex picked before, any message the running game put up
  // over the map, and the units picked before are put away first: while a
  // pick's orders are shown, a click on the map aims them, picking nothing.
  for (int i = 0; i < 8 && g_ui.popupCount > 0; ++i) SampleGame::PressKey(plat::kVkEscape);
  for (int i = 0; i < 4 && g_screens.selectionOrdersShown; ++i) SampleGame::PressKey(plat::kVkEscape);
  ASSERT_EQ(g_ui.popupCount, 0) << "Escape puts every pop-up away";
  ASSERT_FALSE(g_screens.selectionOrdersShown) << "Escape lets the units picked before go";
  int32_t x = 0, y = 0;
  ASSERT_TRUE(SampleGame::PointOn(hex, x, y));
  SampleGame::Click(x, y);
  if (Up(stack)) {
    ASSERT_NO_FATAL_FAILURE(ChooseRow(stack.list, static_cast<int32_t>(unit)));
  }
  ASSERT_TRUE(g_screens.selectionOrdersShown) << "a unit is picked at " << HexX(hex) << "," << HexY(hex);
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
  // Troops sent ashore alone are told to hold on: the pop-up's engagement
  // page, its loss tolerance dragged to High, so that the infantry goes back
  // for repairs only once four fifths of it is lost.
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
  const int shipRow = RowOfUnit(picker.list, ship);
  ASSERT_GE(shipRow, 0) << "the Cargo Ship is offered";
  SampleGame::ClickControl(picker.list, shipRow);
  ASSERT_TRUE(SampleGame::PlayUntil(40, [&] {
    HoldOtherWarsStill(kessaria);
    const UnitRecord* u = FindUnitById(w, infantry);
    return u && u->carrier == ship;
  })) << "the infantry marches to the port and boards the Cargo Ship";

  // Unload: the loaded ship picked, the Kessarian coast nearest it with
  // Kessarian troops next door right-clicked, Unload chosen. The ship sails
  // and lies off the coast until war on Kessaria is declared on the
  // diplomacy page; then the infantry lands and takes the hex.
  std::string seen;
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
  if (Up(s.stackList)) SampleGame::PressKey(plat::kVkEscape);
  ASSERT_NO_FATAL_FAILURE(PickOnMap(shipAt, ship));
  ASSERT_NO_FATAL_FAILURE(OrderAt(coast, "Unload"));
  // Lets the clock run until `done` holds of the infantry and the coast's
  // owner, at most so many days.
  const auto watch = [&](uint32_t days, const auto& done) {
    const uint32_t from = w.gameState.currentDay;
    return SampleGame::RunClockUntil([&] {
      HoldOtherWarsStill(kessaria);
      const UnitRecord* u = FindUnitById(w, infantry);
      const HexCell* cell = HexCellAt(w, MapShape(w), coast);
      if (!u || !cell) return true;
      const int32_t owner = CellOwner(cell->word);
      seen = "the coast's owner " + std::to_string(owner) + ", the infantry " +
             (u->carrier ? "aboard" : "at " + std::to_string(u->x) + "," + std::to_string(u->y));
      return done(*u, owner) || w.gameState.currentDay > from + days;
    });
  };
  if (!std::invoke([&] {
        plat::CriticalSectionLock lock(g_simulationLock);
        return AtWar(local, kessaria);
      })) {
    bool offCoast = false;
    ASSERT_TRUE(watch(30, [&](const UnitRecord& u, int32_t) {
      return offCoast = (u.orders[kOrderFlags] & kOrderUnloadDue) != 0;
    }));
    ASSERT_TRUE(offCoast) << "the ship sails to the coast and is told to set the infantry down (" << seen << ")";
    if (Up(s.stackList)) SampleGame::PressKey(plat::kVkEscape);
    ASSERT_NO_FATAL_FAILURE(DeclareWarOnTheDiplomacyPage(kessaria));
    SampleGame::ClickControl(FormFindControlByTag(s.cmdBar.currentForm, "MAP"));
  }
  // The infantry's ammunition per strength point and its strength as it
  // landed. Troops that came onto the coast meanwhile hold it until they
  // leave or fall, so the take may wait some days after the landing; landed,
  // the infantry may have moved on from the hex by the time it is its side's.
  float landedAmmoRate = 0.0f, landedStrength = 0.0f;
  bool taken = false;
  ASSERT_TRUE(watch(20, [&](const UnitRecord& u, int32_t owner) {
    taken = IsUnitLive(u) && u.carrier == 0 && owner == local;
    if (taken && u.strength > 0.0f) landedAmmoRate = u.ammo / u.strength, landedStrength = u.strength;
    return taken;
  }));
  ASSERT_TRUE(taken) << "the infantry lands on the coast and takes the hex (" << seen << ")";

  // It fights Kessaria's troops:
  // picked on the map, it is sent at the troops beside it with Attack Area
  // (at the nearest, should they have left before it came), and it and they
  // exchange fire: it spends ammunition on them, and their fire costs it
  // strength. Whoever fires on it from within reach is drawn on the map
  // while doing so, and once it has fired, one such is picked as the target
  // of Attack Unit (picked sooner, the infantry would stop firing at the
  // troops to aim at a ship it cannot hurt).
  // The ammunition per strength point and the strength as last looked at:
  // losses take ammunition with strength, supplies bring more, only fire
  // spends it (repairs, which add strength alone, are passed over).
  float ammoRate = landedAmmoRate, lastStrength = landedStrength;
  const float strength = landedStrength;
  bool fired = false, hit = false, alive = true;
  uint32_t foe = 0, unseenFoe = 0, shooter = 0, shooterAt = 0;
  int shooterRank = 0;
  // Foreign units set on the infantry, or that fired at its hex last, with
  // it within their weapons' reach; whether the map draws each one. The
  // caller holds g_simulationLock.
  const auto lookForShooters = [&](const UnitRecord& u) {
    for (const UnitRecord* a = w.units; a; a = a->next == w.units ? nullptr : a->next) {
      if (a->owner == local || !IsUnitLive(*a) || a->carrier != 0 ||
          (a->fireTarget != u.id && a->fireTargetPos != MakeHexPos(u.x, u.y)) || !(UnitHitChance(w, *a, u) > 0.0f))
        continue;
      if (!LocalPlayerSeesUnit(w, *a)) unseenFoe = a->id;
      // Any will do; one the infantry can hurt comes first, then a ship or
      // another land unit, which stays near, then an aircraft.
      const int rank = LandUnitOn(*a, a->owner, true) ? 3 : a->kind != kUnitKindAir ? 2 : 1;
      if (rank > shooterRank && LocalPlayerSeesUnit(w, *a))
        shooter = a->id, shooterAt = MakeHexPos(a->x, a->y), shooterRank = rank;
    }
  };
  // Attack Unit: the infantry picked, the shooter's hex right-clicked, Attack
  // Unit chosen, and the shooter among the units the order may aim at.
  bool aimed = false;
  const auto aimAtShooter = [&](uint32_t at) {
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      if (const UnitRecord* a = FindUnitById(w, shooter); a && IsUnitLive(*a)) shooterAt = MakeHexPos(a->x, a->y);
    }
    ASSERT_NO_FATAL_FAILURE(PickOnMap(at, infantry));
    ASSERT_NO_FATAL_FAILURE(OrderAt(shooterAt, "Attack Unit"));
    // Among several with a facility there, the target is picked from the
    // hex's units; else the order goes at the hex and whoever fires from it.
    HexTargetList& targets = s.targetPicker;
    const bool picked = Up(targets);
    if (picked) {
      const int row = RowOfUnit(targets.list, shooter);
      ASSERT_GE(row, 0) << "the unit that fires on the infantry is offered as the target";
      SampleGame::ClickControl(targets.list, row);
    }
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* u = FindUnitById(w, infantry);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->ordersShown[kOrderId], static_cast<uint32_t>(kOrderAttackUnit)) << "the infantry attacks the unit";
    EXPECT_EQ(u->ordersShown[kFireHex], shooterAt) << "at the hex of the unit that fires on it";
    if (picked) {
      EXPECT_EQ(u->ordersShown[kFireUnit], shooter) << "at the unit that fires on it";
    }
    aimed = true;
  };
  for (int round = 0; round < 6 && !(fired && hit && aimed); ++round) {
    uint32_t at = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      const UnitRecord* u = FindUnitById(w, infantry);
      alive = u && IsUnitLive(*u) && u->strength > 0.0f;
      at = alive ? MakeHexPos(u->x, u->y) : 0u;
      // Kessaria's troops beside it, else its nearest.
      foe = alive ? TroopsBeside(w, kessaria, at) : 0u;
      if (alive && !foe) foe = NearestTroops(w, kessaria, at);
    }
    ASSERT_TRUE(alive) << "the infantry stands (" << seen << ")";
    if (fired && shooter && !aimed) {
      ASSERT_NO_FATAL_FAILURE(aimAtShooter(at));
      continue;
    }
    // Until it has fired, it is sent at them again each round: troops that
    // fell back or fell leave it none in reach.
    ASSERT_NE(foe, 0u) << "Kessaria has troops left to fight (" << seen << ")";
    ASSERT_NO_FATAL_FAILURE(PickOnMap(at, infantry));
    ASSERT_NO_FATAL_FAILURE(OrderAt(foe, "Attack Area"));
    const uint32_t sent = w.gameState.currentDay;
    ASSERT_TRUE(SampleGame::RunClockUntil([&] {
      HoldOtherWarsStill(kessaria);
      const UnitRecord* u = FindUnitById(w, infantry);
      alive = u && IsUnitLive(*u) && u->strength > 0.0f;
      if (!alive) return true;
      fired = fired || (u->strength <= lastStrength && u->ammo / u->strength < ammoRate * 0.9999f);
      ammoRate = u->ammo / u->strength, lastStrength = u->strength;
      hit = hit || u->strength < strength;
      lookForShooters(*u);
      seen = "strength " + std::to_string(u->strength) + " on day " + std::to_string(w.gameState.currentDay - sent) +
             " of round " + std::to_string(round);
      return (fired && hit && shooter) || unseenFoe || w.gameState.currentDay > sent + 12;
    }));
    ASSERT_EQ(unseenFoe, 0u) << "a unit firing on the infantry is drawn (" << seen << ")";
  }
  EXPECT_TRUE(fired) << "the infantry fires on the enemy troops (" << seen << ")";
  EXPECT_TRUE(hit) << "their fire reaches the infantry (" << seen << ")";
  EXPECT_TRUE(aimed) << "a unit firing on the infantry is picked for Attack Unit (" << seen << ")";
}

}  // namespace
