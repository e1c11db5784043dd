/*
 * Turns an order picked on the map menus into commands for the selected units, and gathers the
 * candidates when the player must pick a target. ExecuteOrderChoice counts the visible units on
 * the clicked hex. From those counts and the order's table row it either calls g_openTargetPicker
 * and stops, or hands one order and target to IssueOrderToSelection, which posts per-unit
 * commands. CollectTargets and PickTarget refill the picker from the marked hex, and TargetList
 * exposes the list they fill.
 */
#include "screens/common/units/order_choice.h"

#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/player_relations.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/shown_facility.h"
#include "screens/common/frame/main_layout.h"
#include "screens/common/frame/map_popups.h"
#include "screens/common/frame/unit_selection.h"
#include "screens/common/units/unit_lists.h"
#include "screens/common/units/order_settings.h"
#include "screens/common/frame/map_selection.h"
#include "screens/screen_set.h"
#include "records/command_ids.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "sim/unit_order_args.h"
#include "ui/list_control.h"
#include "ui/screen_manager.h"
#include "world/hex_stack_chains.h"
#include "world/unit_class.h"
#include "units/unit_order_issue.h"
#include "world/text/rule_tables.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

// Null means IssueUnitOrder is called directly.
UnitOrderIssuer g_unitOrderIssuer = nullptr;
// While null, an order that needs a pick returns without being given.
void (*g_openTargetPicker)(int32_t orderId) = nullptr;

namespace {

// The unit kind that cancel-all also gives order flag 2.
constexpr int kAirKind = 1;

ListHolder g_targets{};

// An order aimed only at enemies: of the unit relations only the hostile
// one may be targeted.
bool EnemyOnly(const OrderTypeRecord& d) {
  return d.unitRelation[3] && !d.unitRelation[0] && !d.unitRelation[1] && !d.unitRelation[2];
}
// True when the order may aim at a facility of any of the four relations.
bool FacilityTarget(const OrderTypeRecord& d) {
  return d.facilityRelation[0] || d.facilityRelation[1] || d.facilityRelation[2] || d.facilityRelation[3];
}
// The same test over the order's hex relations, used for settlements.
bool SettlementTarget(const OrderTypeRecord& d) {
  return d.hexRelation[0] || d.hexRelation[1] || d.hexRelation[2] || d.hexRelation[3];
}

// Null outside the map or past the cell array; width 40, hex (3, 2) gives index 83.
HexCell* CellAt(World& world, uint32_t packed) {
  const int32_t x = PackedHexColumn(packed), y = PackedHexRow(packed);
  if (x < 0 || y < 0 || x >= world.mapWidth || y >= world.mapHeight) return nullptr;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(world.mapWidth) + static_cast<size_t>(x);
  return index < world.cells.size() ? &world.cells[index] : nullptr;
}

// Tallies of one hex: hostile units and all visible units, each with the last one met in the walk.
struct HexCount {
  int32_t enemies = 0, all = 0;
  UnitRecord* lastEnemy = nullptr;
  UnitRecord* lastUnit = nullptr;
};

HexCount CountHex(World& world, uint32_t packed) {
  HexCount n;
  HexCell* cell = CellAt(world, packed);
  if (!cell || !cell->stack) return n;
  const int local = world.gameState.localPlayer;
  for (UnitRecord* head : cell->stack->chainB)
    for (UnitRecord* u = ChainLink(head); u; u = ChainLink(u->nextInChainB)) {
      // Gone units and units the local player cannot see count for nothing.
      if ((u->unitFlags & kUnitGone) || !LocalPlayerSeesUnit(world, *u)) continue;
      ++n.all;
      n.lastUnit = u;
      if (UnitRelationCode(world, *u, local) == kRelationHostile) {
        ++n.enemies;
        n.lastEnemy = u;
      }
    }
  return n;
}

}  // namespace

ListHolder& TargetList() { return g_targets; }

// Every selected unit is handled alone, all under one lock.
void IssueOrderToSelection(ScreenSet& screens, int32_t orderId, uint32_t hex, UnitRecord* target,
                           bool settingsOnly, uint32_t extra) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& world = g_world;
  for (UnitRecord* unit : SelectedUnits(world, screens)) {
    if (orderId == kOrderCancelAll) {
      PostArgs(kCmdUnitCancelOrders, OrderUnitArgs{.unit = unit->id});
      // A live air unit with no carrier and posture bit 0 clear also gets flag 2 added after its
      // orders are cancelled.
      if (unit->kind == kAirKind && IsUnitLive(*unit) && !(unit->ordersShown[kPostureBits] & 1u) &&
          unit->carrier == 0)
        PostArgs(kCmdAddOrderFlags, OrderFlagsArgs{.unit = unit->id, .flags = 2, .mask = 0});
      continue;
    }
    // Settings go in before the order, so the order is issued under them.
    ApplyOrderSettingsToUnit(screens.ordersScreen.edit, *unit);
    if (settingsOnly) {
      PostArgs(kCmdAssignRouteSteps, OrderUnitArgs{.unit = unit->id});
      continue;
    }
    if (g_unitOrderIssuer)
      g_unitOrderIssuer(world, *unit, orderId, hex, target);
    else
      IssueUnitOrder(world, *unit, orderId, hex, nullptr, target, 0, 0, -1);
    // An extra of 0 posts no order-level command.
    if (extra != 0) PostArgs(kCmdUnitSetOrderLevel, OrderValueArgs{.unit = unit->id, .value = extra});
  }
}

void ExecuteOrderChoice(ScreenSet& screens, int32_t orderId) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& world = g_world;
  bool empty;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    empty = SelectedUnits(world, screens).empty();
  }
  // With nothing selected or order 0, the popups just close.
  if (empty || orderId == 0) {
    CloseMapPopups(screens);
    return;
  }
  if (orderId == kOrderOpenOrdersPanel) {
    // Picked on the menu of a hex: the panel's orders may aim at it.
    g_selection.orderMenu = 1;
    ShowUnitOrdersPanel(screens);
    return;
  }
  int32_t order = orderId;
  UnitRecord* target = nullptr;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    // A clicked hex of 0 falls back to the map's marked hex.
    const uint32_t clicked = g_selection.clickedHex ? g_selection.clickedHex : SelectedHexWord(world);
    const HexCount n = CountHex(world, clicked);
    const int32_t others = n.all - n.enemies;
    if (orderId == kDefaultOrderChoice) {
      // No enemies gives a move, one gives attack-unit aimed at it, and two or more give
      // attack-hex with no target.
      order = n.enemies == 0 ? kMoveOrder : n.enemies == 1 ? kOrderAttackUnit : kOrderAttackHex;
      if (n.enemies == 1) target = n.lastEnemy;
    } else if (const OrderTypeRecord* d = OrderDefinition(orderId); d && (d->orderFlags & kOrderLoadInto)) {
      if (EnemyOnly(*d)) {
        HexCell* cell = CellAt(world, clicked);
        const bool facility = FacilityTarget(*d) && cell && ShownFacility(world, *cell);
        // The facility is one candidate beside the enemies: two of either
        // kind are a choice for the player.
        if ((facility ? 1 : 0) + n.enemies > 1) {
          if (g_openTargetPicker) g_openTargetPicker(orderId);
          return;
        }
        // A facility alone leaves the target null.
        if (n.enemies == 1 && !facility) target = n.lastEnemy;
      } else if (others > 1) {
        if (g_openTargetPicker) g_openTargetPicker(orderId);
        return;
      } else if (others == 1) {
        target = n.lastUnit;
      } else {
        order = kMoveOrder;
      }
    }
  }
  // The order aims at the marked hex, whichever hex was counted.
  IssueOrderToSelection(screens, order, SelectedHexWord(world), target, false, 0);
  CloseMapPopups(screens);
}

void CollectTargets(World& world, ListHolder& targets, int32_t orderId) {
  // The list is emptied first, so a hex with no cell or stack leaves it empty.
  ListHolderClear(targets);
  const OrderTypeRecord* d = OrderDefinition(orderId);
  // Enemy-only orders take hostile units; any other takes all four relations.
  const uint32_t mask = d && EnemyOnly(*d) ? kRelationHostile : 15u;
  const uint32_t hex = SelectedHexWord(world);
  HexCell* cell = CellAt(world, hex);
  if (!cell || !cell->stack) return;
  // One collection per chain head, each starting at that chain's first unit.
  for (UnitRecord* head : cell->stack->chainB) {
    UnitRecord* first = ChainLink(head);
    if (!first) continue;
    CollectUnitsArgs a;
    a.resultList = &targets;
    a.viewingPlayer = world.gameState.localPlayer;
    a.relationMask = mask;
    a.orderBit1AndSorting = 1;
    a.orderStatus = 1;
    a.hex = &hex;
    a.start = first;
    a.chainB = 1;
    a.visibleOnly = 1;
    CollectUnits(world, a);
  }
}

void PickTarget(World& world, ListHolder& targets, ListBoxControl* list, int32_t orderId) {
  // The box is cleared before the candidates are gathered again.
  if (list) ListClear(list, 1);
  CollectTargets(world, targets, orderId);
  const OrderTypeRecord* d = OrderDefinition(orderId);
  HexCell* cell = CellAt(world, SelectedHexWord(world));
  UnitRecord* facility = cell ? ShownFacility(world, *cell) : nullptr;
  const UnitClassRecord* cls = facility ? UnitClassOf(world, *facility) : nullptr;
  // The facility row is added only when the order may aim at a facility or settlement and a
  // facility is shown with a known class.
  if (list && d && cls && (FacilityTarget(*d) || SettlementTarget(*d))) {
    const char* text = (cls->flags & kClassSettlementPopulation) ? "Target Settlement"
                       : (cls->flags & kClassRoad)                ? "Target Transport"
                                                                  : "Target Facility";
    ListAddTextItem(list, text, -1, -1, 0, 0, 0);
  }
  FillUnitList(world, list, targets, false, false, -1);
}

const OrderTypeRecord* OrderDefinition(int32_t orderId) {
  // The id must index the order table: 0 to kOrderTypeCount minus 1.
  if (orderId < 0 || orderId >= kOrderTypeCount) return nullptr;
  return &g_ruleTables.orderTypes.entries[orderId];
}

uint32_t SelectedHexWord(const World& world) {
  const HexPosition& h = world.gameState.currentHex;
  return PackHex(h.x, h.y);
}
