/*
 * Boards a unit into a carrier and, for a lift order, the units waiting for the same lift.
 * BoardUnit checks where the unit stands, what the hex and the unit's class allow, and whether
 * there is room. It then takes the unit off its hex, links it into the carrier's cargo chain,
 * moves its supply to the carrier and rebalances the carrier's stores. A stock unit boards one
 * point per call, either by adding to the stock of its class already aboard or by spawning a
 * one-point group. BoardCarrier resolves the load order's target, and BoardLiftFollowers calls
 * BoardUnit with withFollowers false so the follower walk never nests.
 */
#include "units/transport/carrier_boarding.h"

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "sim/sim_ui_link.h"
#include "units/transport/cargo_boarding.h"
#include "units/class_fields.h"
#include "units/hex_geometry.h"
#include "units/paths/move_restart.h"
#include "world/movement_rates.h"
#include "world/unit_class.h"
#include "units/unit_command_handlers.h"
#include "world/unit_ring.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/world.h"
#include "world/movement_types.h"

namespace {


// True only when both kUnitFollowsLeader and kUnitInBase are set; either flag alone does not
// count.
bool CarrierBased(const UnitRecord& carrier) {
  constexpr uint32_t kBoth = kUnitFollowsLeader | kUnitInBase;
  return (carrier.unitFlags & kBoth) == kBoth;
}

// The carrier-kind bit the unit's class must hold to board the carrier.
uint8_t CarrierKindBit(const UnitRecord& carrier) {
  // Only the low three bits of the kind are used, so the shift stays inside the byte. For example,
  // kind 2 gives 0x04, the bit the tests set for ships.
  return (carrier.unitFlags & kUnitFacility) ? kFacilityCarrierBit : static_cast<uint8_t>(1u << (carrier.kind & 7));
}

// The room test counts slots or weight. With stockBySlots, stock units count slots and all others
// count weight. Without it, any unit going into a carrier aircraft away from base counts slots. By
// weight, passenger load plus cargo load must not exceed carryCapacity × strength. By slots, with
// 8 slots at strength 0.5 the limit is 4, so size 3 with 2 used fails (5 > 4).
bool HasRoom(const World& world, const UnitRecord& unit, const UnitClassRecord& cls, const UnitRecord& carrier,
             const UnitClassRecord& carrierClass, const BoardingRules& rules) {
  const bool stock = (unit.unitFlags & kUnitStock) != 0;
  const bool bySlots = rules.stockBySlots
                           ? stock
                           : carrierClass.movementType == kCarrierAircraft && !(carrier.unitFlags & kUnitInBase);
  if (!bySlots)
    return PassengerLoad(world, unit) + CarrierCargoLoad(world, carrier) <=
           carrierClass.carryCapacity * carrier.strength;
  const float size = static_cast<float>(cls.slotSize);
  if (size + CarrierSlotsUsed(world, carrier) > static_cast<float>(carrierClass.cargoSlots) * carrier.strength)
    return false;
  // Unless stockBySlots is set, the slot size must also fit the carrier's free slot room.
  return rules.stockBySlots || cls.slotSize <= CarrierSlotRoom(world, carrier);
}

// Clears the load flag, the leader and the order level together, so the order no longer names any
// carrier.
void EndLoadOrder(UnitRecord& unit) {
  unit.orders[kOrderFlags] &= ~kOrderLoadInto;
  unit.orders[kLeaderUnit] = 0;
  unitbytes::SetOrderLevel(unit.orders, 0);
}

}  // namespace

BoardingResult BoardUnit(World& world, UnitRecord& unit, UnitRecord& carrier, const BoardingRules& rules,
                         bool withFollowers) {
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  const UnitClassRecord* carrierClass = UnitClassOf(world, carrier);
  // A unit can never board itself, and a missing class on either side refuses the boarding.
  if (!cls || !carrierClass || &unit == &carrier) return BoardingResult::kNotBoarded;
  const bool stock = (unit.unitFlags & kUnitStock) != 0;
  // Only ordinary units must share the carrier's hex. Stock skips this test. A unit elsewhere is
  // sent toward the carrier and nothing boards on this call.
  if (!stock && unitbytes::UnitPosition(unit) != unitbytes::UnitPosition(carrier)) {
    SendTowardGoal(world, unit, CarrierMeetingGoal(carrier));
    return BoardingResult::kNotBoarded;
  }
  if (rules.hexAndClassTests) {
    if (!stock) {
      const HexCell* cell = UnitHexCell(world, carrier);
      // A missing cell counts as a hex that takes no cargo, so only a based carrier can then
      // accept the unit.
      if (!(cell && HexTakesCargo(world, unit.owner, carrier.moveKind, *cell)) && !CarrierBased(carrier))
        return BoardingResult::kNotBoarded;
    }
    if (!(cls->loadableMask & CarrierKindBit(carrier))) return BoardingResult::kNotBoarded;
  }
  // A full carrier clears the load flag, whereas a failed hex or class test leaves the order
  // standing.
  if (!HasRoom(world, unit, *cls, carrier, *carrierClass, rules)) {
    unit.orders[kOrderFlags] &= ~kOrderLoadInto;
    return BoardingResult::kNotBoarded;
  }

  if (!stock) LeaveHexForCarrier(world, unit);
  NotifyUnitsChanged();
  const uint8_t level = unitbytes::OrderLevel(unit.orders);
  // The level counts down one boarding per call. Zero and the unlimited value are never
  // decremented.
  if (level != kOrderLevelUnlimited && level > 0) unitbytes::SetOrderLevel(unit.orders, static_cast<uint8_t>(level - 1));
  // A unit with a leader ends its order when the count reaches zero or when it is down to exactly
  // one point. ordersShown is refreshed so the displayed orders match.
  if (unit.orders[kLeaderUnit] != 0 && (unitbytes::OrderLevel(unit.orders) == 0 || unit.strength == 1.0f)) {
    EndLoadOrder(unit);
    unit.ordersShown = unit.orders;
  }

  UnitRecord* boarding = &unit;
  if (stock) {
    PlayerRecord& owner = world.players[unit.owner & 31];
    CountStockPointLoaded(owner, *cls);
    // The launch-allowed header is carried into both the lookup and the spawn, so a point joins or
    // starts a stock with the same launch option.
    const uint32_t option = (unit.orders[kOrdersHeader] & kHeaderLaunchAllowed) ? kFindLaunchAllowed : 0;
    // A facility never merges stock, so each point there goes through SpawnInService.
    UnitRecord* aboard = (carrier.unitFlags & kUnitFacility)
                             ? nullptr
                             : FindInPlayerUnitList(world, owner, unit.classIndex, option, carrier.id);
    unit.strength -= 1.0f;
    // A remainder below one point is zeroed. A pool of 1.5 boards one point and loses the half.
    if (unit.strength < 1.0f) unit.strength = 0.0f;
    // Merging adds the point to the stock already aboard and returns without linking anything new
    // into the chain.
    if (aboard) {
      aboard->strength += 1.0f;
      RebalanceCarrierStores(world, carrier);
      if (rules.addEndsWait) carrier.unitFlags &= ~kUnitBit21;
      return BoardingResult::kAddedToStock;
    }
    boarding = SpawnInService(world, owner, unit.classIndex, 1, option);
    if (!boarding) return BoardingResult::kNotBoarded;
  }
  // Lift bits and landing hex come from the unit whose order is being served. For stock, that is
  // the pool, not the spawned group.
  const uint32_t lift = unit.orders[kOrderFlags] & kOrderLiftBits;
  const uint32_t landing = unit.orders[kSecondHex];

  LinkIntoCargoChain(world, carrier, *boarding);
  carrier.supply += boarding->supply;
  // The boarder's supply becomes the carrier's, and the rebalance then splits the carrier's total
  // between ammunition, supply cargo and the owner.
  boarding->supply = 0.0f;
  boarding->unitFlags &= ~kUnitFullySupplied;
  RebalanceCarrierStores(world, carrier);
  carrier.unitFlags &= ~kUnitBit21;
  TakeAboard(world, *boarding);

  // A lift needs both a lift bit and a real landing hex. UnitResetMoveState sets the carrier
  // toward the landing hex, and BoardLiftFollowers matches followers against that destination.
  if (lift != 0 && landing != kNoHexPosition) {
    UnitResetMoveState(world, 1, carrier, landing, 0);
    // The followers board from this walk alone, so each boards once.
    if (withFollowers) BoardLiftFollowers(world, carrier);
  }
  return BoardingResult::kBoarded;
}

void BoardCarrier(World& world, UnitRecord& unit, UnitRecord* carrier) {
  const bool stock = (unit.unitFlags & kUnitStock) != 0;
  // A stock of less than one point is emptied and boards nothing.
  if (stock && unit.strength < 1.0f) {
    unit.strength = 0.0f;
    return;
  }
  UnitRecord* target = carrier;
  // Without an explicit carrier, the leader named by the order is used. A stock whose level is
  // zero gets no lookup, so its load flag is cleared below.
  if (!target && !(stock && unitbytes::OrderLevel(unit.orders) == 0) && unit.orders[kLeaderUnit] != 0)
    target = FindUnitById(world, unit.orders[kLeaderUnit]);
  if (!target || !CarrierUsable(*target)) {
    unit.orders[kOrderFlags] &= ~kOrderLoadInto;
    return;
  }
  // Default rules apply: hex and class tests on, stock counted by weight except in an aircraft
  // away from base, and an added point ends the wait.
  BoardUnit(world, unit, *target, BoardingRules{});
}

void BoardLiftFollowers(World& world, UnitRecord& carrier) {
  HexCell* cell = UnitHexCell(world, carrier);
  HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  if (!stack) return;
  // The destination was just set from the first boarder's landing hex, so it is the hex every
  // follower must be bound for.
  const uint32_t bound = carrier.orders[kDestination];
  UnitRecord* w = stack->chainA[0];
  // The guard caps the walk at 100000 units in case the chain loops.
  for (int guard = 0; w && guard < 100000; ++guard) {
    // The walk keeps its place: a unit that boards leaves the chain.
    UnitRecord* next = w->nextInChainA;
    // A follower must be uncarried, live, out of reserve, share the owner, hold a lift bit, land
    // on the same hex, and fit the carrier's current free capacity. That capacity shrinks as each
    // earlier follower boards.
    if (w->carrier == 0 && w != &carrier && IsUnitLive(*w) && !InReserve(*w) && w->owner == carrier.owner &&
        (w->orders[kOrderFlags] & kOrderLiftBits) && w->orders[kSecondHex] == bound &&
        PassengerLoad(world, *w) <= CarrierFreeCapacity(world, carrier)) {
      // The leader is set so that BoardUnit's order bookkeeping treats the follower as loading
      // into this carrier.
      w->orders[kLeaderUnit] = carrier.id;
      BoardUnit(world, *w, carrier, BoardingRules{}, false);
    }
    w = next;
  }
}
