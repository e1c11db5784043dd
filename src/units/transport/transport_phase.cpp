// The transport phase of a unit's step: a unit ordered to be lifted by sea
// or air pairs itself with the nearest free ship or aircraft of its owner
// and both head for a meeting point; a paired unit boards its transport
// once both stand together; a transport tells its passengers when to land.
#include <cstdint>

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "records/unit_table_arrays.h"
#include "sim/command_counts.h"
#include "units/transport/cargo_boarding.h"
#include "units/transport/carrier_boarding.h"
#include "units/class_fields.h"
#include "units/hex_geometry.h"
#include "units/paths/move_restart.h"
#include "world/movement_rates.h"
#include "units/order_cancel.h"
#include "units/paths/unit_base_choice.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "units/unit_queries.h"
#include "units/step/unit_step_phases.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/world.h"
#include "world/movement_types.h"

namespace {

// The countdown slot that StepCountdown reads for lift searches; while it is not zero, an unpaired
// passenger makes no new search (the tests set it to 9 to hold one off).
constexpr int kCountdownLift = 55;
constexpr int kPhaseCategoryAir = 1;
constexpr int kCategorySea = 2;
constexpr int kAnyMovementType = -1;
constexpr int kLiftAircraft = 6;     // lands anywhere
constexpr int kAirfieldKind = 1;
constexpr int32_t kAirfieldWalk = 10;  // hexes a unit walks to an airfield for a lift

uint32_t PhasePositionOf(const UnitRecord& u) { return unitbytes::UnitPosition(u); }
// A unit with no destination order has its own hex as its goal, so a standing transport's goal is
// where it stands; CheckPairing compares goals.
uint32_t GoalOf(const UnitRecord& u) {
  return u.orders[kDestination] != kNoHexPosition ? u.orders[kDestination] : PhasePositionOf(u);
}

// The hex's lead is a live, ready airfield.
bool LiveAirfield(World& world, uint32_t position) {
  HexCell* cell = HexCellAt(world, MapShape(world), position);
  const HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  // No cell, no stack, no lead, or a lead that is provisional or in reserve all count as no
  // airfield, before the class flag is looked at.
  if (!lead || !IsUnitLive(*lead) || (lead->unitFlags & kUnitProvisional) || InReserve(*lead)) return false;
  const UnitClassRecord* cls = UnitClassOf(world, *lead);
  return cls && (cls->flags & kClassAirBase);
}

// The mask holds one bit per cell owner: a cell owned by player 3 is enterable only when bit 1u <<
// 3 is set; a position with no cell is never enterable.
bool FreeToEnter(World& world, uint32_t position, uint32_t entryMask) {
  const HexCell* cell = HexCellAt(world, MapShape(world), position);
  return cell && (entryMask & (1u << CellOwner(cell->word)));
}

// The nearest free transport of the passenger's owner in the category (the
// earlier in the table on a tie) that can take its load.
UnitRecord* FindTransport(World& world, const UnitRecord& u, int category, int movementType) {
  // The owner's on-map table for the category; the owner number is kept to five bits.
  const UnitTableArray* slot = world.unitTables.Slot(kUnitTableOnMap, u.owner & 31, category);
  if (!slot) return nullptr;
  const float load = PassengerLoad(world, u);
  const uint32_t from = PhasePositionOf(u);
  const HexMapShape map = MapShape(world);
  UnitRecord* best = nullptr;
  int32_t bestDistance = 0;
  // Entry 0 of the slot is never considered.
  for (int32_t i = 1; i < slot->Count(); ++i) {
    UnitRecord* c = slot->At(i).unit;
    if (!c || c == &u || !IsUnitLive(*c) || (c->unitFlags & (kUnitProvisional | kUnitFacility))) continue;
    if (InReserve(*c) || c->carrier != 0 || c->owner != u.owner || !(c->strength >= 1.0f)) continue;
    // A transport with any order flag set is passed over, so one already loading, lifting or
    // unloading is not taken.
    if (c->kind != category || c->orders[kOrderFlags] != 0 || (c->orders[kPostureBits] & kPostureNoAutoDeploy)) continue;
    const UnitClassRecord* cls = UnitClassOf(world, *c);
    if (!cls || (movementType != kAnyMovementType && cls->movementType != movementType)) continue;
    // With no load (load 0), neither the capacity test nor the kUnitBit21 reservation mark rules a
    // transport out.
    if (load != 0.0f && (CarrierFreeCapacity(world, *c) < load || (c->unitFlags & kUnitBit21))) continue;
    // A passenger with no position takes the first transport that passes the filters, as there is
    // no distance to compare.
    if (from == kNoHexPosition) return c;
    const int32_t d = HexDistance(map, from, PhasePositionOf(*c));
    // Strict less-than keeps the earlier entry on equal distance, as the first sea-lift test row
    // expects.
    if (!best || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

// Links the two both ways through kLeaderUnit: kUnitBit17 makes later lift steps only check the
// pairing, kUnitBit21 marks the transport as taken, and kOrderLoadInto sends the passenger into
// Boarding in this same step.
void Pair(UnitRecord& u, UnitRecord& c) {
  u.orders[kLeaderUnit] = c.id;
  u.orders[kOrderFlags] |= kOrderLoadInto;
  u.unitFlags |= kUnitBit17;
  c.orders[kLeaderUnit] = u.id;
  c.unitFlags |= kUnitBit21;
}

// Both head for the meeting point; a passenger already there stops.
void MeetAt(World& world, UnitRecord& u, UnitRecord& c, uint32_t m) {
  // Each one is sent only if it is not on the meeting hex; a passenger already there has its
  // movement cancelled so that it waits for the transport.
  if (m != PhasePositionOf(c)) UnitResetMoveState(world, 1, c, m, 0);
  if (m != PhasePositionOf(u))
    UnitResetMoveState(world, 1, u, m, 0);
  else
    CancelUnitMovement(world, u, 1);
  Pair(u, c);
}

// A paired passenger keeps its transport while both are going to the same
// place and the transport can still carry.
void CheckPairing(World& world, UnitRecord& u) {
  UnitRecord* c = u.orders[kLeaderUnit] ? FindUnitById(world, u.orders[kLeaderUnit]) : nullptr;
  // The pairing holds only while passenger and transport have the same goal, so a transport given
  // a new destination breaks it on the passenger's next step.
  if (c && GoalOf(u) == GoalOf(*c) && CarrierUsable(*c)) return;
  // The transport is released only while it still points back at this passenger, so a transport
  // paired since with another unit keeps that pairing.
  if (c && c->orders[kLeaderUnit] == u.id) {
    c->unitFlags &= ~kUnitBit21;
    c->orders[kLeaderUnit] = 0;
  }
  // The passenger's side is cleared even when its transport can no longer be found; after its
  // countdown it searches afresh.
  u.orders[kLeaderUnit] = 0;
  u.orders[kOrderFlags] &= ~kOrderLoadInto;
  u.unitFlags &= ~kUnitBit17;
}

void SeaLift(World& world, UnitRecord& u) {
  if (u.unitFlags & kUnitBit17) {
    CheckPairing(world, u);
    return;
  }
  if (StepCountdown(u, kCountdownLift) != 0) return;
  UnitRecord* c = FindTransport(world, u, kCategorySea, kAnyMovementType);
  if (!c) return;
  // No haven to meet at: nobody moves and the search is made again when
  // the countdown runs out.
  const uint32_t m = FindNearestBase(world, *c, -1, PhasePositionOf(u), false, false);
  // The meeting point is the base nearest the passenger's hex, as the ship finds it; in the tests
  // that is the port at (2, 1), where both are sent.
  if (m != kNoHexPosition) MeetAt(world, u, *c, m);
}

void AirLift(World& world, UnitRecord& u, const UnitStepState& s) {
  if (u.unitFlags & kUnitBit17) {
    CheckPairing(world, u);
    return;
  }
  if (StepCountdown(u, kCountdownLift) != 0) return;
  const uint32_t here = PhasePositionOf(u);
  const bool onAirfield = LiveAirfield(world, here);
  // By default only aircraft that land anywhere may serve. Any aircraft may serve only when the
  // passenger stands on an enterable live airfield and either its class has kClassFreeAirLift or
  // its landing hex (kSecondHex) is also an enterable live airfield.
  int filter = kLiftAircraft;
  if (onAirfield && FreeToEnter(world, here, s.entryMask)) {
    const uint32_t landing = u.orders[kSecondHex];
    if ((s.cls && (s.cls->flags & kClassFreeAirLift)) ||
        (FreeToEnter(world, landing, s.entryMask) && LiveAirfield(world, landing)))
      filter = kAnyMovementType;
  }
  UnitRecord* c = FindTransport(world, u, kPhaseCategoryAir, filter);
  if (!c) {
    // With no aircraft, a unit on a mission or already on an airfield waits. Any other unit walks
    // to the nearest airfield only if it is fewer than kAirfieldWalk hexes away: 9 hexes is
    // walked, 10 is not.
    if ((u.orders[kOrderFlags] & kOrderMissionByte) || onAirfield) return;
    const uint32_t a = FindNearestBase(world, u, kAirfieldKind, here, false, false);
    if (a != kNoHexPosition && HexDistance(MapShape(world), here, a) < kAirfieldWalk) UnitResetMoveState(world, 1, u, a, 0);
    return;
  }
  // The aircraft comes to the passenger's hex, except that a carrier aircraft meets off an
  // airfield at its own nearest base; if none is found, nobody is paired.
  uint32_t m = here;
  const UnitClassRecord* cc = UnitClassOf(world, *c);
  if (cc && cc->movementType == kCarrierAircraft && !onAirfield)
    m = FindNearestBase(world, *c, -1, here, false, false);
  if (m != kNoHexPosition) MeetAt(world, u, *c, m);
}

// Every passenger loses its load order; only a stock unit also drops its refusal flag, its partner
// and its order level.
void ClearWait(UnitRecord& u) {
  u.orders[kOrderFlags] &= ~kOrderLoadInto;
  if (!(u.unitFlags & kUnitStock)) return;
  u.orders[kStateFlags] &= ~kStateDeployRefused;
  u.orders[kLeaderUnit] = 0;
  unitbytes::SetOrderLevel(u.orders, 0);
}

void Boarding(World& world, UnitRecord& u) {
  const bool stock = (u.unitFlags & kUnitStock) != 0;
  // A stock unit below one strength point is emptied to zero and goes no further this step.
  if (stock && u.strength < 1.0f) {
    u.strength = 0.0f;
    return;
  }
  UnitRecord* c = u.orders[kLeaderUnit] ? FindUnitById(world, u.orders[kLeaderUnit]) : nullptr;
  // The wait ends when there is no partner, the partner is the unit itself or can no longer carry,
  // or a stock unit has order level 0.
  if (!c || (stock && unitbytes::OrderLevel(u.orders) == 0) || !CarrierUsable(*c) || c == &u) {
    ClearWait(u);
    return;
  }
  const UnitClassRecord* cc = UnitClassOf(world, *c);
  // A carrier aircraft out of base is treated as away, even on the passenger's own hex.
  const bool awayInAir = cc && cc->movementType == kCarrierAircraft && !(c->unitFlags & kUnitInBase);
  if (awayInAir || PhasePositionOf(u) != PhasePositionOf(*c)) {
    // A non-stock passenger that does not stand where its partner is bound is sent to the
    // partner's goal: its destination, or its hex when it stands. Stock units wait in place.
    if (!stock && PhasePositionOf(u) != c->orders[kDestination]) SendTowardGoal(world, u, GoalOf(*c));
    return;
  }
  BoardingRules rules;
  rules.hexAndClassTests = false;
  rules.stockBySlots = true;
  rules.addEndsWait = false;
  // A failed boarding ends the wait only when BoardUnit has also cleared kOrderLoadInto; if the
  // flag is still set, the passenger tries again next step.
  if (BoardUnit(world, u, *c, rules) == BoardingResult::kNotBoarded && !(u.orders[kOrderFlags] & kOrderLoadInto))
    ClearWait(u);
}

// The passenger is told to land: it steps next minute.
void MarkToLand(World& world, UnitRecord& q, uint32_t landing, bool withLanding) {
  // Clearing the stepped flag and zeroing the table countdown makes the passenger step in the next
  // minute rather than when its own countdown would run out.
  q.orders[kOrderFlags] |= kOrderUnloadDue;
  q.unitFlags &= ~kUnitStepped;
  if (q.tableEntry) q.tableEntry->countdown = 0;
  CountUnitOrder(world, q, 1);
  // The landing hex is copied only when the transport unloads by position, so each passenger lands
  // there.
  if (withLanding) q.orders[kSecondHex] = landing;
}

void Unloading(World& world, UnitRecord& u, const UnitStepState& s) {
  const uint32_t landing = u.orders[kSecondHex];
  // A sea mover whose class lacks kClassRoad and that has a landing hex unloads by distance: with
  // a landing hex at (5, 2), a ship at (4, 2) is one hex off and releases, while at (3, 2) it
  // waits. Any other transport releases only at its destination, or anywhere when it has none.
  const bool byPosition = u.moveKind == kMoveKindSea && s.cls && !(s.cls->flags & kClassRoad) &&
                          landing != kNoHexPosition;
  if (byPosition && HexDistance(MapShape(world), PhasePositionOf(u), landing) >= 2) return;
  if (!byPosition && u.orders[kDestination] != kNoHexPosition && u.orders[kDestination] != PhasePositionOf(u)) return;
  uint32_t id = u.cargoNext;
  // The walk follows cargoNext links and stops at id 0, at a missing unit, at a link back to the
  // transport, or after 100000 links.
  for (int guard = 0; id != 0 && guard < 100000; ++guard) {
    UnitRecord* q = FindUnitById(world, id);
    if (!q || q == &u) break;
    // The next id is read before the passenger is marked.
    id = q->cargoNext;
    // Stock cargo is never told to land.
    if (!(q->unitFlags & kUnitStock)) MarkToLand(world, *q, landing, byPosition);
  }
  // A transport unloading by position keeps its unload order, as the test asserts.
  if (byPosition) return;
  u.orders[kOrderFlags] &= ~kOrderUnloadDue;
  // A carrier aircraft stops its move once released and then chooses a base.
  if (s.movementType == kCarrierAircraft) {
    CancelUnitMovement(world, u, 1);
    UnitChooseBase(world, u, false);
  }
}

}  // namespace

void StepTransport(World& world, UnitRecord& unit, UnitStepState& s) {
  // A step already ended by an earlier phase skips the whole transport phase.
  if (s.ended) return;
  if (unit.orders[kOrderFlags] & kOrderSeaLift) SeaLift(world, unit);
  if (unit.orders[kOrderFlags] & kOrderAirLift) AirLift(world, unit, s);
  // Checked after the lift phases, so a unit paired in this step already tries to board in it.
  if (unit.orders[kOrderFlags] & kOrderLoadInto) Boarding(world, unit);
  if (unit.carrier != 0) {
    // Carried now: the carried step takes over next minute.
    s.ended = true;
    return;
  }
  // Reached only by units not carried, so a passenger that just boarded does not unload.
  if (unit.orders[kOrderFlags] & kOrderUnloadDue) Unloading(world, unit, s);
}
