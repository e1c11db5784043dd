// The step of a unit held in reserve: units of the four kinds are resupplied
// and repaired from their owner's stocks and sent to the map when a
// deployment is asked for or drawn; stock units work their load order; both
// carry out a disband request.
#include <algorithm>

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "records/unit_table_arrays.h"
#include "units/transport/cargo_boarding.h"
#include "units/class_fields.h"
#include "units/hex_geometry.h"
#include "world/movement_rates.h"
#include "units/step/reserve_supply.h"
#include "units/transport/stock_loading.h"
#include "world/unit_class.h"
#include "units/unit_deploy.h"
#include "units/unit_disband.h"
#include "units/unit_player_fields.h"
#include "units/unit_queries.h"
#include "units/step/unit_side_steps.h"
#include "world/unit_tables.h"
#include "world/hex_extra.h"
#include "world/world.h"

namespace {

namespace uf = unitfields;

// Both are indices into unit.countdowns, which the subtraction treats as starting at record byte
// 52, so byte 54 is entry 2 and byte 55 is entry 3.
constexpr int kStockTimer = 54 - 52;    // the stock unit's minute timer (record byte 54)
constexpr int kReserveTimer = 55 - 52;  // the reserve unit's (byte 55)
// The two pauses refill a timer that has run down to 0; kReserveIdlePause is the interval used
// instead when the unit did no work on two steps in a row.
constexpr uint8_t kStockPause = 6;
constexpr uint8_t kReservePause = 18;
constexpr int kReserveIdlePause = 72;
// A need at or below this counts as met, so small float remainders do not stop the unit from being
// marked fully supplied.
constexpr float kNoNeed = 0.01f;

void AddProduct(PlayerRecord& p, int k, size_t field, float v) {
  uf::SetProductReal(p, k, field, uf::ProductReal(p, k, field) + v);
}

// Draws amount of product k from the owner's stock, or, when that is short,
// from the hex player's; books what was asked and what was delivered. The
// amount delivered (0 when both are short).
float DrawForReserve(World& world, PlayerRecord& owner, const PlayerRecord* hexPlayer, int k, float amount) {
  // The request is booked as asked for the owner even when neither stock can cover it.
  AddProduct(owner, k, kProductAskedAt, amount);
  PlayerRecord* from = nullptr;
  // A stock gives the whole amount or nothing; there is no partial draw from one player topped up
  // from the other.
  if (uf::ProductReal(owner, k, kProductStockAt) >= amount)
    from = &owner;
  else if (hexPlayer && uf::ProductReal(*hexPlayer, k, kProductStockAt) >= amount)
    from = &world.players[hexPlayer->number & 31];
  if (!from) return 0.0f;
  // The stock comes off the supplying player, but the delivery is always booked on the owner.
  uf::SetProductReal(*from, k, kProductStockAt, uf::ProductReal(*from, k, kProductStockAt) - amount);
  AddProduct(owner, k, kProductDeliveredAt, amount);
  return amount;
}

// The hex's lead facility is a live base of the kind the unit's class wants.
bool AtMatchingBase(World& world, const HexCell* cell, const UnitClassRecord& cls) {
  const HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  // A lead that is dead, provisional or in reserve does not count as a base.
  if (!lead || !IsUnitLive(*lead) || (lead->unitFlags & kUnitProvisional) || InReserve(*lead)) return false;
  const UnitClassRecord* baseClass = UnitClassOf(world, *lead);
  if (!baseClass || baseClass->baseKind != 0) return false;
  // Class kind 3 asks for the same base kind as kind 2; any other kind must equal the base kind
  // exactly.
  const int wanted = cls.kind == 3 ? 2 : cls.kind;
  return BaseKindOf(*baseClass) == wanted;
}

}  // namespace

// Each need is room to the full level minus what the unit holds, and is negative when it holds
// more; e.g. fuelCapacity 10, strength 2 and fuel 15 give a fuel need of 5.
ReserveNeeds ReserveUnitNeeds(const World& world, const UnitRecord& unit, const UnitClassRecord& cls) {
  ReserveNeeds n;
  n.fuel = cls.fuelCapacity * unit.strength - unit.fuel;
  float ammoRoom = ClassAmmoCapacity(cls) * unit.strength;
  const float loads = CarrierCargoLoad(world, unit);
  const float capacity = cls.carryCapacity * unit.strength;
  // An uncarried unit with chained cargo, no supply and loads over capacity gives up ammo room by
  // the excess; e.g. ammo room 20, loads 12 and capacity 10 leave 18.
  if (unit.carrier == 0 && unit.cargoNext != 0 && unit.supply == 0.0f && loads > capacity)
    ammoRoom = std::max(0.0f, ammoRoom - (loads - capacity));
  n.ammo = ammoRoom - unit.ammo;
  const bool alive = IsUnitLive(unit) && !InReserve(unit);
  // Supply room exists only for a live, uncarried unit that is not in reserve; otherwise it is 0.
  n.supply = alive && unit.carrier == 0 ? capacity - unit.supply - loads : 0.0f;
  n.strength = static_cast<float>(cls.strengthPerSize) * unit.targetStrength - unit.strength;
  return n;
}

void ResupplyReserveUnit(World& world, UnitRecord& unit, const UnitClassRecord& cls) {
  if (unit.unitFlags & kUnitFullySupplied) return;
  // A unit without a position has no hex: nothing to draw on there.
  const HexMapShape map = MapShape(world);
  // A negative index means the position maps to no cell, and the level then stays 0.
  const int64_t index = HexCellIndex(map, unitbytes::UnitPosition(unit));
  HexCell* cell = index >= 0 ? &world.cells[static_cast<size_t>(index)] : nullptr;
  // The level is the hex's cell byte minus 1, so a byte of 0 or 1 draws nothing. Because a
  // positive level needs a cell, cell is non-null below.
  const int level =
      cell && static_cast<size_t>(index) < world.cellBytes.size() ? world.cellBytes[static_cast<size_t>(index)] - 1 : 0;
  if (level <= 0) return;
  PlayerRecord& owner = world.players[unit.owner & 31];
  const PlayerRecord* hexPlayer = &world.players[CellOwner(cell->word)];

  ReserveNeeds need = ReserveUnitNeeds(world, unit, cls);
  if (need.fuel <= kNoNeed && need.ammo <= kNoNeed && need.supply <= kNoNeed && need.strength <= kNoNeed) {
    unit.unitFlags |= kUnitFullySupplied;
    return;
  }
  const bool base = AtMatchingBase(world, cell, cls);
  // For example, level 2 and efficiency 0.5 give 12, and 48 at a facility or matching base. Haste
  // doubles the rate only away from those and only while the unit has not moved.
  float rate = static_cast<float>(level) * unit.efficiency * 12.0f;
  if ((unit.unitFlags & kUnitFacility) || base)
    rate *= 4.0f;
  else if ((unit.orders[kOrderFlags] & kOrderHasteBits) && !(unit.unitFlags & kUnitMoved))
    rate *= 2.0f;

  const float weight = cls.weight;
  // Repair runs only for kind 0 anywhere, or other kinds at a matching base, and only while not
  // moved and not engaged.
  if (rate > 0.0f && !(unit.unitFlags & kUnitFacility) && need.strength > 0.0f && weight > 0.0f &&
      (unit.kind == 0 || base) && !(unit.unitFlags & kUnitMoved) && !(unit.orders[kOrderFlags] & kOrderEngaged)) {
    const bool alive = !InReserve(unit);
    float factor = unit.moveKind == kMoveKindAir ? (alive ? 0.25f : 0.5f) : (alive ? 1.0f : 2.0f);
    const float pace = cls.buildWorkPerPoint;
    if (pace > 0.0f) factor = factor / pace;
    // The factor is in strength points and weight turns it into supply units. E.g. factor 1,
    // weight 10 and need 5 give 10/240 ≈ 0.042, within a rate 48 cap of 0.2.
    float amount = std::min(factor / 240.0f, need.strength) * weight;
    amount = std::min(amount, rate / 240.0f);
    AddProduct(owner, uf::kSupplyProduct, kProductAskedAt, amount);
    // A short stock zeroes the draw, though the asked amount is already booked.
    if (uf::SupplyStock(owner) < amount) amount = 0.0f;
    uf::SetSupplyStock(owner, uf::SupplyStock(owner) - amount);
    AddProduct(owner, uf::kSupplyProduct, kProductDeliveredAt, amount);
    unit.strength += amount / weight;
    // Fuel, ammo and supply room all grow with strength, so the needs are worked out again after a
    // repair.
    need = ReserveUnitNeeds(world, unit, cls);
  }
  // At rate 48 and fuelCapacity 20: fuel 0.8 × 5 = 4, ammo 0.2, supply 1.6. Ammo and supply both
  // come from the supply product.
  const float fuelPerPoint = std::max(1.0f, cls.fuelCapacity / 4.0f);
  if (need.fuel > 0.0f)
    unit.fuel += DrawForReserve(world, owner, hexPlayer, uf::kFuelProduct, std::min(rate * 4.0f / 240.0f * fuelPerPoint, need.fuel));
  if (need.ammo > 0.0f)
    unit.ammo += DrawForReserve(world, owner, hexPlayer, uf::kSupplyProduct, std::min(rate / 240.0f, need.ammo));
  if (need.supply > 0.0f)
    unit.supply += DrawForReserve(world, owner, hexPlayer, uf::kSupplyProduct, std::min(rate * 8.0f / 240.0f, need.supply));
  unit.unitFlags &= ~kUnitStepped;  // it needed something: not idle
}

// The draw is unit.id plus the current day, so a unit gets the same answer all day and a different
// one as the day changes.
bool ReserveDeploymentDrawn(const World& world, const UnitRecord& unit) {
  const PlayerRecord& owner = world.players[unit.owner & 31];
  const int v = static_cast<int>(OrderAggressiveness(unit.orders[kOrdersWord])) * 30 + owner.simPolicy.milinitiativeoff;
  const int32_t rate = owner.simPolicy.defcon;
  const uint32_t draw = unit.id + world.gameState.currentDay;
  // With defcon 3, remainders 0 through 3 pass, 4 chances in 20.
  if (v > 120 && rate > 1 && static_cast<int64_t>(draw % 20) <= rate) return true;
  if (v > 80 && unit.efficiency < 0.5f) {
    const UnitClassRecord* cls = UnitClassOf(world, unit);
    // The second case fires on one remainder in 100 for a class with a nonzero movementType, and
    // one in 300 otherwise or when the class is missing.
    const uint32_t m = cls && cls->movementType != 0 ? 100 : 300;
    return draw % m == 1;
  }
  return false;
}

void RunReserveStep(World& world, UnitRecord& unit, int minutes) {
  // The stepped bit is set now and cleared by any work done below, so it reads as idle at the next
  // step only if nothing happened.
  const bool wasIdle = (unit.unitFlags & kUnitStepped) != 0;
  unit.unitFlags |= kUnitStepped;
  const bool stock = UnitTableCategory(unit) == kUnitCategoryStock;
  uint8_t& timer = unit.countdowns[stock ? kStockTimer : kReserveTimer];
  // The timer saturates at 0 rather than wrapping.
  timer = timer < minutes ? 0 : static_cast<uint8_t>(timer - minutes);
  // A disband request ends the step before resupply or loading, and it skips the reschedule at the
  // end.
  if (unit.orders[kOrderMask] & kMaskDisbandAny) {
    UnitDisbandToStock(world, unit, unit.orders[kOrderMask] & kMaskDisbandSell);
    return;
  }
  if (stock) {
    RunStockLoadOrder(world, unit);
  } else if (const UnitClassRecord* cls = UnitClassOf(world, unit)) {
    ResupplyReserveUnit(world, unit, *cls);
    if (unit.unitFlags & kUnitFullySupplied) {
      // An auto-deploy order sets the mark in both the order block and its shown copy.
      if (unit.orders[kOrderFlags] & kOrderAutoDeploy) {
        unit.orders[kStateFlags] |= kStateDeployRefused;
        unit.ordersShown[kStateFlags] |= kStateDeployRefused;
      }
      if (unit.orders[kStateFlags] & kStateDeployRefused) {
        // A marked unit is handed to ScheduleUnit; otherwise a drawn deployment only sets the
        // mark, which the next step acts on.
        ScheduleUnit(world, unit, 1);
      } else if (!(unit.orders[kPostureBits] & kPostureNoAutoDeploy) && ReserveDeploymentDrawn(world, unit)) {
        unit.orders[kStateFlags] |= kStateDeployRefused;
        unit.ordersShown[kStateFlags] |= kStateDeployRefused;
      }
    }
  }
  if (timer == 0) timer = stock ? kStockPause : kReservePause;
  const bool idle = wasIdle && (unit.unitFlags & kUnitStepped) && unit.orders[kOrderFlags] == 0;
  const int interval = idle ? kReserveIdlePause : timer;
  if (unit.tableEntry) {
    // The interval is at least 1, because a timer at 0 was just refilled, so the countdown cannot
    // wrap.
    unit.tableEntry->countdown = static_cast<uint8_t>(interval - 1);
    unit.tableEntry->minutesSince = 0;
  }
}
