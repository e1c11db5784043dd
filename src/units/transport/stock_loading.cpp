/*
 * Works a stock unit's load order one step at a time. RunStockLoadOrder checks the order and its
 * target, then either moves one point of a pooled stock into the target through MovePoolPoint, or
 * loads a single stock unit whole once it shares the target's hex and sends it toward the
 * carrier's meeting goal until then. Checks that only delay return true and leave the order
 * standing, while missing room or an unusable target cancel it through CancelLoad.
 * RetireEmptiedPool runs after each pooled move, so an emptied pool leaves play.
 */
#include "units/transport/stock_loading.h"

#include "records/unit_record.h"
#include "units/transport/cargo_boarding.h"
#include "units/transport/carrier_boarding.h"
#include "units/class_fields.h"
#include "units/hex_geometry.h"
#include "units/paths/move_restart.h"
#include "world/movement_rates.h"
#include "world/unit_class.h"
#include "units/unit_command_handlers.h"
#include "units/unit_destroy.h"
#include "world/unit_ring.h"
#include "world/id_lookups.h"
#include "world/world.h"
#include "world/movement_types.h"

namespace {


// Only a pooled stock holds a leader, a level and a deploy-refused state to reset; a single unit
// only loses its load flag.
void CancelLoad(UnitRecord& stock, bool pooled) {
  stock.orders[kOrderFlags] &= ~kOrderLoadInto;
  if (!pooled) return;
  stock.orders[kStateFlags] &= ~kStateDeployRefused;
  stock.orders[kLeaderUnit] = 0;
  unitbytes::SetOrderLevel(stock.orders, 0);
}

// Lets a pool load onto a based carrier even when the carrier's hex takes no cargo.
bool BasedCarrier(const UnitRecord& target) {
  constexpr uint32_t kBoth = kUnitFollowsLeader | kUnitInBase;
  return (target.unitFlags & kBoth) == kBoth;
}

// A pooled stock's point into the target: the loaded unit, or null when the
// point joined a stock already aboard.
UnitRecord* MovePoolPoint(World& world, UnitRecord& stock, const UnitClassRecord& cls, UnitRecord& target) {
  OrderBlock& o = stock.orders;
  const uint8_t level = unitbytes::OrderLevel(o);
  // Level 255 never counts down and 0 stays 0; for example, level 3 becomes 2 here.
  if (level != kOrderLevelUnlimited && level > 0) unitbytes::SetOrderLevel(o, static_cast<uint8_t>(level - 1));
  // The order ends when the count is spent or this is the pool's last whole point; the exact 1.0
  // test runs before the subtraction below.
  if (unitbytes::OrderLevel(o) == 0 || stock.strength == 1.0f) {
    o[kOrderFlags] &= ~kOrderLoadInto;
    o[kLeaderUnit] = 0;
    unitbytes::SetOrderLevel(o, 0);
    stock.ordersShown = stock.orders;
  }
  PlayerRecord& owner = world.players[stock.owner & 31];
  CountStockPointLoaded(owner, cls);
  const uint32_t option = (o[kOrdersHeader] & kHeaderLaunchAllowed) ? kFindLaunchAllowed : 0;
  UnitRecord* loaded = nullptr;
  // A facility never merges points, so each point spawns its own record there.
  UnitRecord* aboard = (target.unitFlags & kUnitFacility)
                           ? nullptr
                           : FindInPlayerUnitList(world, owner, stock.classIndex, option, target.id);
  // A point that joins a stock aboard leaves loaded null, so the caller skips TakeAboard.
  if (aboard) {
    aboard->strength += 1.0f;
  } else if ((loaded = SpawnInService(world, owner, stock.classIndex, 1, option)) != nullptr) {
    LinkIntoCargoChain(world, target, *loaded);
  }
  stock.strength -= 1.0f;
  // A fraction is no point to keep: 1.5 becomes 0.5 and then 0.
  if (stock.strength < 1.0f) stock.strength = 0.0f;
  return loaded;
}

}  // namespace

void TakeAtLeastOnePoint(UnitRecord& stock) {
  if (unitbytes::OrderLevel(stock.orders) == 0) unitbytes::SetOrderLevel(stock.orders, 1);
}

void RetireEmptiedPool(World& world, UnitRecord& stock) {
  if ((stock.unitFlags & kUnitStock) && InReserve(stock) && !(stock.strength > 0.0f)) UnitDestroy(world, stock, 1);
}

bool RunStockLoadOrder(World& world, UnitRecord& stock) {
  // Returning false here leaves kUnitStepped as it was; every later path clears it and returns
  // true.
  if (!(stock.strength > 0.0f)) return false;
  OrderBlock& o = stock.orders;
  if (!(o[kOrderFlags] & kOrderLoadInto) || o[kLeaderUnit] == 0) return false;
  UnitRecord* target = FindUnitById(world, o[kLeaderUnit]);
  if (!target) return false;
  stock.unitFlags &= ~kUnitStepped;

  const bool pooled = (stock.unitFlags & kUnitStock) != 0;
  if (pooled && unitbytes::OrderLevel(o) == 0) {
    CancelLoad(stock, pooled);  // a pool with no points left to load has no target
    return true;
  }
  // A pool below one whole point has nothing to move, so it is zeroed and retired.
  if (pooled && stock.strength < 1.0f) {
    stock.strength = 0.0f;
    RetireEmptiedPool(world, stock);
    return true;
  }
  const UnitClassRecord* cls = UnitClassOf(world, stock);
  const UnitClassRecord* targetClass = UnitClassOf(world, *target);
  if (!cls || !targetClass || target == &stock || !CarrierUsable(*target)) {
    CancelLoad(stock, pooled);
    return true;
  }

  if (pooled) {
    const HexCell* cell = UnitHexCell(world, *target);
    // A hex without cargo rights only delays the load: the order stays for a later step.
    if (!(cell && HexTakesCargo(world, stock.owner, target->moveKind, *cell)) && !BasedCarrier(*target)) return true;
    // The target's kind picks one bit of the stock class's loadable mask; for example, kind 2
    // gives bit 4. A mismatch also only waits.
    const uint8_t bit = (target->unitFlags & kUnitFacility) ? kFacilityCarrierBit
                                                            : static_cast<uint8_t>(1u << (targetClass->kind & 7));
    if (!(cls->loadableMask & bit)) return true;
    // Slot capacity scales with the target's strength: 10 slots at strength 0.05 give 0.5 slots,
    // so a point of size 1 cancels the order.
    const float slots = static_cast<float>(targetClass->cargoSlots) * target->strength;
    if (static_cast<float>(cls->slotSize) + CarrierSlotsUsed(world, *target) > slots ||
        CarrierSlotRoom(world, *target) < cls->slotSize) {
      CancelLoad(stock, pooled);
      return true;
    }
  } else {
    const uint32_t here = unitbytes::UnitPosition(stock);
    // A single unit must share the target's hex, and a carrier aircraft must be in base; otherwise
    // the unit heads for the meeting goal, unless it already stands there.
    if (here != unitbytes::UnitPosition(*target) ||
        (targetClass->movementType == kCarrierAircraft && !(target->unitFlags & kUnitInBase))) {
      const uint32_t goal = CarrierMeetingGoal(*target);
      if (goal != here) SendTowardGoal(world, stock, goal);
      return true;
    }
    // The unit's passenger load plus the carrier's cargo must fit within capacity times strength,
    // or the order is cancelled.
    if (targetClass->carryCapacity * target->strength <
        PassengerLoad(world, stock) + CarrierCargoLoad(world, *target)) {
      CancelLoad(stock, pooled);
      return true;
    }
  }

  UnitRecord* loaded = nullptr;
  if (pooled) {
    loaded = MovePoolPoint(world, stock, *cls, *target);
    RetireEmptiedPool(world, stock);
  } else {
    LeaveHexForCarrier(world, stock);
    LinkIntoCargoChain(world, *target, stock);
    // The unit's supply passes to the carrier, and RebalanceCarrierStores below spreads it into
    // the carrier's stores.
    target->supply += stock.supply;
    stock.supply = 0.0f;
    stock.unitFlags &= ~kUnitFullySupplied;
    loaded = &stock;
  }
  RebalanceCarrierStores(world, *target);
  target->unitFlags &= ~kUnitBit21;
  // Null means the point joined a stock already aboard, so there is no new unit to take aboard.
  if (!loaded) return true;
  const uint32_t lift = loaded->orders[kOrderFlags] & kOrderLiftBits;
  TakeAboard(world, *loaded);
  // A loaded unit with lift bits and a second hex makes the carrier restart its move toward that
  // hex and board its lift followers.
  if (lift != 0 && loaded->orders[kSecondHex] != kNoHexPosition) {
    UnitResetMoveState(world, 1, *target, loaded->orders[kSecondHex], 0);
    BoardLiftFollowers(world, *target);
  }
  return true;
}
