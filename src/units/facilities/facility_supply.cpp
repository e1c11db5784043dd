/*
 * Runs a facility's per-step upkeep. It refills the facility's own fuel, ammunition and supply
 * cargo from its owner's product stocks, shares supply with units on its hex, loads stock units
 * ordered into it, and marks sightings under fog. Each step function takes the facility, its class
 * and a level, and does no resupply, loading or spotting at a level of 0 or below. Self-resupply
 * pays through DrawForFacility, which falls back to the hex's player's stock when the owner's
 * stock is short. Loading picks the first suitable reserve stock, and the facility is stepped
 * every minute for as long as loads keep succeeding.
 */
#include "units/facilities/facility_supply.h"

#include <algorithm>

#include "records/hex_cell.h"
#include "records/le_bytes.h"
#include "records/unit_record.h"
#include "records/unit_table_arrays.h"
#include "units/transport/cargo_boarding.h"
#include "units/class_fields.h"
#include "units/transport/stock_loading.h"
#include "units/supply_distribution.h"
#include "units/hex_geometry.h"
#include "world/unit_class.h"
#include "units/unit_player_fields.h"
#include "units/spotting/unit_sighting.h"
#include "world/scenario_settings.h"
#include "world/world.h"

namespace {

namespace uf = unitfields;

// A need at or below this amount counts as met when deciding whether a facility is fully supplied.
constexpr float kEnough = 0.01f;
constexpr float kMinutesPerShare = 240.0f;
constexpr float kFacilityRateFactor = 4.0f;
constexpr int kSupplySlowTimer = 3;
constexpr uint8_t kFacilityLoadBit = 0x10;  // a class's loadable mask: facilities may take it


int HexPlayer(const World& world, const UnitRecord& f) {
  // A position off the map gives a negative or too large index, and such a facility is charged to
  // player 0.
  const int64_t cell = HexCellIndex(MapShape(world), MakeHexPos(f.x, f.y));
  if (cell < 0 || static_cast<size_t>(cell) >= world.cells.size()) return 0;
  return CellOwner(world.cells[static_cast<size_t>(cell)].word);
}

// Asks the owner for up to amount of a product: counted as asked, paid
// from the owner's stock or, when that is short, from the hex's player's,
// and counted as delivered. Returns what was paid (0 when both are short).
float DrawForFacility(World& world, const UnitRecord& f, int product, float amount) {
  PlayerRecord& owner = world.players[f.owner & 31];
  // The request is recorded before payment is checked, so a refused draw still counts as asked.
  uf::SetProductReal(owner, product, kProductAskedAt, uf::ProductReal(owner, product, kProductAskedAt) + amount);
  PlayerRecord* payer = &owner;
  if (uf::ProductReal(owner, product, kProductStockAt) < amount) {
    payer = &world.players[HexPlayer(world, f)];
    // Nothing is split between players: one payer covers the whole amount or nobody pays.
    if (uf::ProductReal(*payer, product, kProductStockAt) < amount) return 0.0f;
  }
  uf::SetProductReal(*payer, product, kProductStockAt, uf::ProductReal(*payer, product, kProductStockAt) - amount);
  uf::SetProductReal(owner, product, kProductDeliveredAt, uf::ProductReal(owner, product, kProductDeliveredAt) + amount);
  return amount;
}

void SelfResupply(World& world, UnitRecord& f, const UnitClassRecord& cls, int level) {
  const float cargoCap = cls.carryCapacity;
  // A class that holds no fuel, ammunition or cargo has nothing to refill, so it is marked
  // supplied at once.
  if (cls.fuelCapacity == 0.0f && cls.ammoCapacity == 0.0f && cargoCap == 0.0f) {
    f.unitFlags |= kUnitFullySupplied;
    return;
  }
  const float fuelNeed = FullFuelLoad(cls, f) - f.fuel;
  const float ammoNeed = FullAmmoLoad(world, cls, f) - f.ammo;
  const float carried = f.cargoNext != 0 ? CargoWeight(world, f) : 0.0f;
  // Only a live unit that is in service and not aboard a carrier needs supply cargo. Its room is
  // carry capacity times strength, less the supply it holds and the cargo it carries.
  const bool alive = IsUnitLive(f) && !InReserve(f) && f.carrier == 0;
  const float supplyNeed = alive ? cargoCap * f.strength - f.supply - carried : 0.0f;
  const float strengthNeed = static_cast<float>(cls.strengthPerSize) * f.targetStrength - f.strength;
  // A strength short of its target also keeps the facility from being marked supplied.
  if (!(fuelNeed > kEnough) && !(ammoNeed > kEnough) && !(supplyNeed > kEnough) && !(strengthNeed > kEnough)) {
    f.unitFlags |= kUnitFullySupplied;
    return;
  }
  // A facility is not repaired by its own resupply: it is rebuilt.
  const float rate = static_cast<float>(level) * f.efficiency * kFacilityRateFactor;
  // Worked example: level 2 and efficiency 0.5 give rate 4. With fuel capacity 40, perPoint is 10,
  // so one step asks for 4 × 4 / 240 × 10 ≈ 0.67 fuel. Ammunition asks 4 / 240 ≈ 0.017 and supply
  // cargo 4 × 8 / 240 ≈ 0.13, each capped at the need.
  if (fuelNeed > 0.0f) {
    const float perPoint = std::max(1.0f, cls.fuelCapacity / 4.0f);
    f.fuel = f.fuel + DrawForFacility(world, f, uf::kFuelProduct, std::min(rate * 4.0f / kMinutesPerShare * perPoint, fuelNeed));
  }
  if (ammoNeed > 0.0f) f.ammo = f.ammo + DrawForFacility(world, f, uf::kSupplyProduct, std::min(rate / kMinutesPerShare, ammoNeed));
  if (supplyNeed > 0.0f)
    f.supply = f.supply + DrawForFacility(world, f, uf::kSupplyProduct, std::min(rate * 8.0f / kMinutesPerShare, supplyNeed));
  // Clearing the supplied flag makes the next FacilitySupplyStep try again; the stepped flag is
  // cleared along with it.
  f.unitFlags &= ~(kUnitFullySupplied | kUnitStepped);
}

// The owner's first stock in reserve ordered into the facility (or into no
// unit in particular) that it may take and has room for.
UnitRecord* FirstStockOrderedIn(World& world, const UnitRecord& f, uint8_t loadBit, int32_t room) {
  const int owner = f.owner & 31;
  UnitTableArray* array = world.unitTables.Slot(kUnitTableReserve, owner, kUnitCategoryStock);
  if (!array) return nullptr;
  // Entry 0 of a table array is skipped, so the walk starts at 1.
  for (int32_t i = 1; i < array->Count(); ++i) {
    UnitRecord* s = array->At(i).unit;
    if (!s || !IsUnitLive(*s) || (s->unitFlags & (kUnitProvisional | kUnitFacility)) || !InReserve(*s)) continue;
    if ((s->owner & 31) != owner || !(s->strength >= 1.0f)) continue;
    if (!(s->unitFlags & kUnitStock) && s->kind != kUnitCategoryStock) continue;
    if (!(s->orders[kOrderFlags] & kOrderLoadInto)) continue;
    const uint32_t target = s->orders[kLeaderUnit];
    // A stock ordered into no particular unit (leader 0) may go into any facility of its owner.
    if (target != 0 && target != f.id) continue;
    const UnitClassRecord* sc = UnitClassOf(world, *s);
    // The stock's slot size must fit the carrier's free room, and loadBit selects which carriers
    // its class accepts.
    if (!sc || !(sc->loadableMask & loadBit) || sc->slotSize > room) continue;
    return s;
  }
  return nullptr;
}

}  // namespace

void FacilitySupplyStep(World& world, UnitRecord& f, const UnitClassRecord& cls, int level) {
  // Resupply runs only while the facility is short of something and has a positive level.
  if (!(f.unitFlags & kUnitFullySupplied) && level > 0) SelfResupply(world, f, cls, level);
  // A facility shares its supply cargo with the units standing on its hex.
  if (f.supply > 0.0f && ResupplyNeighbours(world, f, true) > 0) f.unitFlags &= ~kUnitStepped;
}

void FacilityLoadStep(World& world, UnitRecord& f, const UnitClassRecord& cls, int level) {
  const bool again = (f.unitFlags & kUnitStepEveryMinute) != 0;
  // Countdown slot 3 throttles loading. A facility that loaded something on its last step ignores
  // the countdown and tries again at once.
  if (!again && f.countdowns[kSupplySlowTimer] != 0) return;
  // No cargo slots, no level, or an order header that forbids stock loading ends the step without
  // touching the every-minute flag.
  if (cls.cargoSlots == 0 || level <= 0 || (f.orders[kOrdersHeader] & kHeaderNoStockLoading)) return;
  bool handled = false;
  const int32_t room = CarrierSlotRoom(world, f);
  if (room >= 1) {
    // Facilities accept stock whose loadable mask has bit 0x10. Other carriers use the bit for
    // their class kind, so kind 2 needs bit 0x04.
    const uint8_t bit = (f.unitFlags & kUnitFacility) ? kFacilityLoadBit : static_cast<uint8_t>(1u << (cls.kind & 7));
    if (UnitRecord* s = FirstStockOrderedIn(world, f, bit, room)) {
      // Binding the stock to this facility first lets a stock ordered into no unit in particular
      // load here.
      s->orders[kLeaderUnit] = f.id;
      TakeAtLeastOnePoint(*s);
      handled = RunStockLoadOrder(world, *s);
    }
  }
  // A successful load keeps the facility stepping every minute. A failed or empty search drops it
  // back to the countdown.
  if (handled) {
    f.unitFlags |= kUnitStepEveryMinute;
    f.unitFlags &= ~kUnitStepped;
  } else {
    f.unitFlags &= ~kUnitStepEveryMinute;
  }
}

void FacilitySpotStep(World& world, UnitRecord& f, const UnitClassRecord& cls, int level) {
  // Sightings are marked only in fog-of-war games, and only for facilities with a positive level
  // and a nonzero spot value.
  if (level <= 0 || cls.spotValue == 0 || !(world.scenario.head.gameFlags & kGameFlagFog)) return;
  UnitMarkSighting(world, f, cls);
}
