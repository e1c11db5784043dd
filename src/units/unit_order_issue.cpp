/*
 * Turns an order choice for one unit into game commands posted to the world's command log; the
 * unit itself is not changed here. IssueOrder takes the flags and mask from the order's rule-table
 * entry, or uses the custom ones. It posts a cancel, then the route, target, second-hex, partner
 * and setting commands those flags call for, and ends with the flags and the order id. A carried
 * unit's carrier and a boarded unit get their own move orders by recursion.
 */
#include "units/unit_order_issue.h"

#include <cstring>
#include <vector>

#include "records/path_request.h"
#include "records/unit_record.h"
#include "records/command_ids.h"
#include "sim/command_log.h"
#include "sim/command_post.h"
#include "sim/unit_order_args.h"
#include "units/class_fields.h"
#include "units/hex_geometry.h"
#include "units/order_cancel.h"
#include "units/paths/path_route.h"
#include "world/unit_class.h"
#include "units/unit_queries.h"
#include "world/id_lookups.h"
#include "world/text/rule_tables.h"
#include "world/unit_class_flags.h"
#include "world/world.h"
#include "world/movement_types.h"

namespace {

// The order definition's flags, which become the unit's orderFlags, choose
// the commands: the mission byte a route and destination, these the second
// hex. A carried unit's order gains the lift bit of its carrier's kind.
constexpr uint32_t kSecondHexBits = kOrderLiftBits | kOrderUnloadDue;
// The orders field the setting goes to.
constexpr uint32_t kSettingField = 6;

// When the world has no command log, nothing is posted and the order is lost without notice.
template <class Args>
void PostOrder(World& world, uint32_t id, int player, const Args& args, std::vector<uint8_t> payload = {}) {
  CommandLog* log = CommandLogOf(world);
  if (!log) return;
  GameCommand c = MakeGameCommand(world.gameState, id, player);
  SetArgWords(c, args.Pack());
  c.payloadLength = static_cast<uint32_t>(payload.size());
  c.payload = std::move(payload);
  PostCommand(*log, std::move(c), true);
}

int OwnerOf(const UnitRecord& unit) { return unit.owner & 31; }

// Id 0 means no unit. The lookup runs under the units lock.
UnitRecord* FindOrderedUnit(World& world, uint32_t id) {
  if (id == 0) return nullptr;
  WorldLockGuard hold(world, kLockUnits);
  return FindUnitById(world, id);
}

}  // namespace

// A given route is sent as is; otherwise a fresh request runs from the unit's hex to goal. The
// route command goes first, then the destination. Units of kind 1 or 3 stop there, and the rest
// may also get a halt.
void PostUnitCommand(World& world, UnitRecord& unit, const PathRequest* route, uint32_t goal, bool cyclic) {
  PathRequestImage image{};
  if (route) {
    image = *route;
  } else {
    // The goal is the route's second waypoint too: a route whose target
    // waypoint is none finds no way, and the unit would stand still.
    const uint32_t waypoints[8] = {unitbytes::UnitPosition(unit), goal};
    PathRequest fresh;
    InitPathRequest(waypoints, fresh, goal, 0, false);
    image = fresh;
  }
  // The step buffer this slot names stays with the sender, so the image is sent without it.
  image.stepsSlot = 0;
  // A cyclic route that starts and ends on one hex loops; any other turns round. A patrol from (2,
  // 2) back to (2, 2) loops, and one to (4, 2) turns round.
  if (cyclic) image.flags |= image.start == image.end ? kRouteLoop : kRouteTurnRound;
  std::vector<uint8_t> payload(sizeof image);
  std::memcpy(payload.data(), &image, sizeof image);
  const int player = OwnerOf(unit);
  PostOrder(world, kCmdAssignUnitRoute, player, OrderUnitArgs{.unit = unit.id}, std::move(payload));
  PostOrder(world, kCmdUnitSetDestination, player, OrderHexArgs{.unit = unit.id, .hex = goal});
  if (unit.kind == 1 || unit.kind == 3) return;
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  if (!cls) return;
  // A halt is posted when the class halts on moving, or one shot at the unit's strength needs more
  // ammo than it holds, or both attack values are 0, or the unit moves while turning.
  const bool halts = (cls->flags & kClassHaltsOnMove) || cls->ammoPerShot * unit.strength > unit.ammo ||
                     (cls->attackValues[0] == 0 && cls->attackValues[1] == 0) ||
                     (unit.unitFlags & kUnitMovesWhileTurning);
  if (halts) PostOrder(world, kCmdUnitSetStateBits, player, OrderBitsArgs{.unit = unit.id, .bits = kStateHalt2, .set = 1});
}

namespace {

// Orders passed on to carriers and escorted units go one level down each; a
// chain of carriers that loops in bad data ends here.
constexpr int kMostRelayedOrders = 4;

void IssueOrder(World& world, UnitRecord& unit, int orderId, uint32_t targetPosition, const PathRequest* route,
                const UnitRecord* targetUnit, uint32_t customFlags, uint32_t customMask, int32_t setting, int depth) {
  // An order id outside the table, or a relay deeper than kMostRelayedOrders, posts nothing, not
  // even the cancel.
  if (orderId < 0 || orderId >= kOrderTypeCount || depth > kMostRelayedOrders) return;
  const int player = OwnerOf(unit);
  const uint32_t unitId = unit.id;
  PostOrder(world, kCmdUnitCancelOrders, player, OrderUnitArgs{.unit = unitId});
  uint32_t flags = customFlags;
  uint32_t mask = customMask;
  // The caller's flags and mask count only for a custom order.
  if (orderId != kCustomOrder) {
    const OrderTypeRecord& def = RuleTablesOf(world).orderTypes.entries[orderId];
    flags = def.orderFlags;
    mask = def.orderMask;
  }
  uint32_t position = targetPosition;
  // The lift bit follows the carrier's moveKind: 1 is air, 2 is sea. The carrier is sent to the
  // same hex one level deeper.
  if (flags & kOrderMissionByte) {
    if (UnitRecord* carrier = FindOrderedUnit(world, unit.carrier)) {
      if (carrier->moveKind == 1) flags |= kOrderAirLift;
      if (carrier->moveKind == 2) flags |= kOrderSeaLift;
      if (position != kNoHexPosition)
        IssueOrder(world, *carrier, kMoveOrder, position, nullptr, nullptr, 0, 0, -1, depth + 1);
    }
    // A given route's end replaces the target. With no place left, the whole mission byte is
    // cleared, so bits that share it, such as the partner bit, post nothing further down.
    if (route) position = route->end;
    if (position != kNoHexPosition)
      PostUnitCommand(world, unit, route, position, (flags & kOrderKeepsRoute) != 0);
    else
      flags &= ~kOrderMissionByte;
  }
  // The fire hex may be no hex, and the fire unit is 0 without a target.
  if (flags & kOrderTargetAndKeep) {
    PostOrder(world, kCmdUnitSetFireHex, player, OrderHexArgs{.unit = unitId, .hex = position});
    const uint32_t target = targetUnit ? targetUnit->id : 0u;
    PostOrder(world, kCmdUnitSetFireUnit, player, OrderTargetArgs{.unit = unitId, .target = target});
  }
  if ((flags & kSecondHexBits) && position != kNoHexPosition)
    PostOrder(world, kCmdUnitSetSecondHex, player, OrderHexArgs{.unit = unitId, .hex = position});
  if ((flags & kOrderAimedAtLeader) && targetUnit)
    PostOrder(world, kCmdUnitSetLeaderUnit, player, OrderTargetArgs{.unit = unitId, .target = targetUnit->id});
  // When the target flies as a carrier or its kind is 2 or more, both units head for the base
  // nearest this unit.
  if ((flags & kOrderLoadInto) && targetUnit) {
    PostOrder(world, kCmdUnitSetLeaderUnit, player, OrderTargetArgs{.unit = unitId, .target = targetUnit->id});
    const UnitClassRecord* tc = UnitClassOf(world, *targetUnit);
    const bool flies = tc && tc->movementType == kCarrierAircraft;
    if (flies || targetUnit->kind >= 2) {
      const uint32_t here = unitbytes::UnitPosition(unit);
      const uint32_t place = FindNearestBase(world, *targetUnit, -1, here, false, false);
      // No base found leaves both where they are.
      if (place != kNoHexPosition) {
        // Each unit moves only if the base is not already its hex. This unit's move also adds
        // kOrderMove to the flags sent.
        if (place != unitbytes::UnitPosition(*targetUnit)) {
          if (UnitRecord* escorted = FindOrderedUnit(world, targetUnit->id))
            IssueOrder(world, *escorted, kMoveOrder, place, nullptr, nullptr, 0, 0, -1, depth + 1);
        }
        if (place != here) {
          flags |= kOrderMove;
          PostUnitCommand(world, unit, nullptr, place, false);
        }
      }
    }
  }
  // A negative setting means none is posted.
  if (setting >= 0)
    PostOrder(world, kCmdUnitSetOrderSetting, player,
         OrderSettingArgs{.unit = unitId, .field = kSettingField, .value = static_cast<uint32_t>(setting)});
  PostOrder(world, kCmdAddOrderFlags, player, OrderFlagsArgs{.unit = unitId, .flags = flags, .mask = mask});
  PostOrder(world, kCmdUnitSetOrderId, player, OrderValueArgs{.unit = unitId, .value = static_cast<uint32_t>(orderId)});
}

}  // namespace

void IssueUnitOrder(World& world, UnitRecord& unit, int orderId, uint32_t targetPosition, const PathRequest* route,
                    const UnitRecord* targetUnit, uint32_t customFlags, uint32_t customMask, int32_t setting) {
  IssueOrder(world, unit, orderId, targetPosition, route, targetUnit, customFlags, customMask, setting, 0);
}
