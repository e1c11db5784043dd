/*
 * Executors for the per-unit order commands. Each writes a field into one of two order blocks
 * chosen by pass: pass 0 writes the shown block, and any other pass writes the live one. Effects
 * outside the block happen only on pass 1: recomputing movement rates, scheduler flags, slot
 * counts and taking over routes. A command applied in both passes therefore sets both blocks but
 * changes the unit's other state once.
 */
#include "units/unit_orders.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "units/class_fields.h"
#include "world/movement_rates.h"
#include "world/unit_class.h"
#include "units/unit_player_fields.h"
#include "world/unit_ring.h"
#include "world/hex_extra.h"
#include "world/world.h"

namespace {

// Sets the mask bits when set is non-zero and clears them when it is 0.
uint32_t OrderWordSetOrClear(uint32_t word, uint32_t mask, uint32_t set) { return set ? (word | mask) : (word & ~mask); }

}  // namespace

OrderBlock& PassOrders(UnitRecord& unit, int pass) { return pass == 0 ? unit.ordersShown : unit.orders; }

void AddOrderFlags(World&, UnitRecord& unit, int pass, uint32_t flags, uint32_t mask) {
  OrderBlock& o = PassOrders(unit, pass);
  o[kOrderFlags] |= flags;
  o[kOrderMask] |= mask;
  // Pass 1 also clears the stepped flag and zeroes the table entry's countdown.
  if (pass != 1) return;
  unit.unitFlags &= ~kUnitStepped;
  if (unit.tableEntry) unit.tableEntry->countdown = 0;
}

void UnitSetStateBits(World& world, UnitRecord& unit, int pass, uint32_t mask, uint32_t set) {
  OrderBlock& o = PassOrders(unit, pass);
  // A request that touches kStateModeC or kStatePausedBuild changes nothing at all, not even its
  // other bits, unless the posture marks the unit as under construction.
  if ((mask & (kStateModeC | kStatePausedBuild)) && !(o[kPostureBits] & kPostureUnderConstruction)) mask = 0;
  // A slot is given back only when pass 1 clears a held slot that was set, so clearing twice
  // releases it once.
  const bool givesUpSlot = pass == 1 && !set && (mask & kStateHeldSlot) && (o[kStateFlags] & kStateHeldSlot);
  o[kStateFlags] = OrderWordSetOrClear(o[kStateFlags], mask, set);
  if (pass != 1) return;
  unit.unitFlags2 &= ~kUnit2Bit8;
  if (!givesUpSlot) return;
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  // A unit of the type-eight class gives its slot back to the owner's counter, which stops at 0.
  // Any other unit gives it back to the lead of its hex's stack.
  if (cls && cls->typeByte == unitfields::kTypeEightClass) {
    const auto at = unitfields::kTypeEightCount;
    PlayerRecord& owner = world.players[unit.owner & 31];
    const auto count = static_cast<uint16_t>(unitfields::Short(owner, at));
    if (count > 0) unitfields::SetShort(owner, at, static_cast<int16_t>(count - 1));
    return;
  }
  HexCell* cell = UnitHexCell(world, unit);
  HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  if (stack && stack->lead && stack->lead->leadValue > 0) --stack->lead->leadValue;
}

void UnitSetDestination(World& world, UnitRecord& unit, int pass, uint32_t packedHex) {
  PassOrders(unit, pass)[kDestination] = packedHex;
  if (pass == 1) RecomputeMovementRates(world, unit, SpeedSource::kOrderedSetting);
}

void AssignUnitRoute(World& world, UnitRecord& unit, int pass, std::vector<uint8_t>& payload) {
  // The payload is taken only on pass 1 and only when it is exactly one route image; otherwise it
  // is left untouched.
  if (pass != 1 || payload.size() != sizeof(PathRequestImage)) return;
  auto route = std::make_unique<PathRequest>();
  std::memcpy(static_cast<PathRequestImage*>(route.get()), payload.data(), sizeof(PathRequestImage));
  // The step buffer the sender's route pointed at stays with the sender:
  // without its steps the route waits for a search of its way.
  route->stepsSlot = 0;
  route->stepCount = 0;
  route->stepIndex = 0;
  unit.route = std::move(route);
  // Its bytes now live in the route, so the payload is emptied and freed.
  payload.clear();
  payload.shrink_to_fit();
  RecomputeMovementRates(world, unit, SpeedSource::kOrderedSetting);
}

// Returns false only when the payload holds fewer bytes than stepCount, leaving the steps as they
// were. Pass 0, or a unit with no route, has nothing to do and returns true.
bool AssignRouteSteps(World& world, UnitRecord& unit, int pass, std::vector<uint8_t>& payload) {
  if (pass != 1 || !unit.route) return true;
  PathRequest& route = *unit.route;
  // An empty payload drops the steps and resets both counters.
  if (payload.empty()) {
    route.steps.clear();
    route.steps.shrink_to_fit();
    route.stepCount = 0;
    route.stepIndex = 0;
  } else {
    if (payload.size() < route.stepCount) return false;
    route.steps = std::move(payload);
    payload.clear();
  }
  RecomputeMovementRates(world, unit, SpeedSource::kOrderedSetting);
  return true;
}

void UnitSetFireHex(World&, UnitRecord& unit, int pass, uint32_t packedHex) {
  PassOrders(unit, pass)[kFireHex] = packedHex;
}

void UnitSetFireUnit(World&, UnitRecord& unit, int pass, const UnitRecord* target) {
  PassOrders(unit, pass)[kFireUnit] = target ? target->id : 0;
}

void UnitSetLeaderUnit(World&, UnitRecord& unit, int pass, const UnitRecord* partner) {
  PassOrders(unit, pass)[kLeaderUnit] = partner ? partner->id : 0;
  // Naming a partner ends any following: the follows-leader and in-base flags are cleared
  // together.
  if (pass == 1 && (unit.unitFlags & kUnitFollowsLeader)) unit.unitFlags &= ~(kUnitFollowsLeader | kUnitInBase);
}

void UnitSetSecondHex(World&, UnitRecord& unit, int pass, uint32_t packedHex) {
  PassOrders(unit, pass)[kSecondHex] = packedHex;
}

void UnitSetOrdersHeaderBits(World&, UnitRecord& unit, int pass, uint32_t mask, uint32_t set) {
  OrderBlock& o = PassOrders(unit, pass);
  o[kOrdersHeader] = OrderWordSetOrClear(o[kOrdersHeader], mask, set);
}

void UnitSetOrdersHeader(World&, UnitRecord& unit, int pass, uint32_t value) {
  // The top bit is always set, whatever value arrives.
  PassOrders(unit, pass)[kOrdersHeader] = value | 0x80000000u;
}

void UnitSetOrderSetting(World&, UnitRecord& unit, int pass, uint32_t field, uint32_t value) {
  // Sixteen two-bit settings share the word. Field 6 with value 7 keeps only 3 and writes it into
  // bits 12 and 13.
  if (field > 15) return;
  OrderBlock& o = PassOrders(unit, pass);
  const uint32_t shift = 2 * field;
  o[kOrdersWord] = (o[kOrdersWord] & ~(3u << shift)) | ((value & 3u) << shift);
}

void UnitSetOrderLevel(World&, UnitRecord& unit, int pass, uint32_t value) {
  unitbytes::SetOrderLevel(PassOrders(unit, pass), static_cast<uint8_t>(value));
}

void UnitAddOrderLevel(World&, UnitRecord& unit, int pass, int32_t delta) {
  OrderBlock& o = PassOrders(unit, pass);
  // The sum is widened before clamping, so level 250 plus 10 gives 255 and 3 minus 5 gives 0
  // instead of wrapping.
  const int64_t level = std::clamp<int64_t>(int64_t{unitbytes::OrderLevel(o)} + delta, 0, 255);
  unitbytes::SetOrderLevel(o, static_cast<uint8_t>(level));
}

void UnitSetOrderId(World&, UnitRecord& unit, int pass, uint32_t value) {
  PassOrders(unit, pass)[kOrderId] = value;
}

void UnitSetOrdersWord(World&, UnitRecord& unit, int pass, uint32_t value) {
  PassOrders(unit, pass)[kOrdersWord] = value;
}

void UnitSetNoAutoDeploy(World&, UnitRecord& unit, int pass, uint32_t value) {
  OrderBlock& o = PassOrders(unit, pass);
  // Only the low bit of value counts.
  o[kPostureBits] = (o[kPostureBits] & ~kPostureNoAutoDeploy) | ((value & 1u) ? kPostureNoAutoDeploy : 0u);
}
