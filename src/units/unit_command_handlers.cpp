/*
 * Handles unit-making and disbanding commands. CreateUnitAt makes a provisional unit in the
 * display pass. In the simulation pass, ConfirmNewUnit and ConfirmOrderedUnit find that unit again
 * by id through FindProvisional, clear its provisional flag and file it in the on-order table;
 * WithdrawNewUnit marks it gone instead. DisbandUnit returns a reserve unit's stores and value to
 * the owner's stocks and lowers the counts it stood in. FindInPlayerUnitList scans one unit-table
 * slot for the first matching unit.
 */
#include "units/unit_command_handlers.h"

#include <cmath>

#include "sim/command_counts.h"
#include "units/hex_stack_commands.h"
#include "units/order_cancel.h"
#include "world/day_tallies.h"
#include "world/unit_class.h"
#include "world/unit_create.h"
#include "units/unit_player_fields.h"
#include "world/unit_ring.h"
#include "world/unit_tables.h"
#include "records/unit_record.h"
#include "world/id_lookups.h"
#include "world/world.h"

namespace {

namespace uf = unitfields;

UnitRecord* HandlerFindUnit(World& world, uint32_t id) {
  // The units lock is held only for the id lookup itself.
  WorldLockGuard hold(world, kLockUnits);
  return FindUnitById(world, id);
}

// The provisional unit a command's display pass made for the player.
UnitRecord* FindProvisional(World& world, const PlayerRecord& player, uint32_t id) {
  UnitRecord* unit = HandlerFindUnit(world, id);
  // Null for a missing, already confirmed or gone unit; the owner check then makes another
  // player's provisional unit give null too.
  if (!unit || !(unit->unitFlags & kUnitProvisional) || (unit->unitFlags & kUnitGone)) return nullptr;
  return unit->owner == player.number ? unit : nullptr;
}

// A unit is made in its command's display pass, which each peer runs when
// the command reaches it, so the owner's default order words it took then
// were the display copy of that moment: the poster's shows its own settings
// at once, the other peers' follow only a day later. Confirmed at the due
// tick, it takes them again from the simulation copy, which every peer
// holds alike then.
void TakeDefaultOrders(UnitRecord& unit, const PlayerRecord& owner, uint32_t createFlags) {
  if (unit.unitFlags & kUnitStock) return;
  unit.orders[kOrdersHeader] =
      uf::DefaultOrdersHeader(owner) | ((createFlags & kCreateHeaderBit) ? kHeaderLaunchAllowed : 0u);
  unit.orders[kOrdersWord] = uf::DefaultOrdersWord(owner);
}

UnitRecord* Confirm(World& world, PlayerRecord& player, uint32_t id, uint32_t createFlags) {
  UnitRecord* unit = FindProvisional(world, player, id);
  if (!unit) return nullptr;
  unit->unitFlags &= ~kUnitProvisional;
  TakeDefaultOrders(*unit, player, createFlags);
  // Filed under the owner's slot (number & 31) and the unit's own table category.
  AppendUnitPtr(world, kUnitTableOnOrder, player.number & 31, UnitTableCategory(*unit), *unit);
  return unit;
}

// Ships and submarines are worth half on disbanding.
float DisbandValueFactor(const UnitClassRecord& cls) { return cls.kind == 2 || cls.kind == 3 ? 0.5f : 1.0f; }

}  // namespace

UnitRecord* CreateUnitAt(World& world, PlayerRecord& owner, uint32_t id, int32_t classIndex, int32_t size,
                         uint32_t flags) {
  // Id 0, a negative size, an id already in use or a class that cannot be ordered all give null
  // before anything is made.
  if (id == 0 || size < 0 || HandlerFindUnit(world, id) || !UnitClassOrderable(world, classIndex)) return nullptr;
  UnitRecord* unit = CreateUnit(world, owner, id, classIndex, static_cast<float>(size), 0, 0, flags);
  // Pass 0: this creation counts as an outstanding display-pass order.
  if (unit) CountUnitOrder(world, *unit, 0);
  return unit;
}

UnitRecord* ConfirmNewUnit(World& world, PlayerRecord& player, uint32_t id, uint32_t createFlags) {
  UnitRecord* unit = Confirm(world, player, id, createFlags);
  if (!unit) return nullptr;
  const UnitClassRecord* cls = UnitClassOf(world, *unit);
  // Stock and facility classes, or a unit with no class record, leave the on-order count
  // unchanged.
  if (cls && !(cls->flags & (kClassStock | kClassFacility))) uf::AddShort(player, uf::kUnitsOnOrder, 1);
  return unit;
}

void WithdrawNewUnit(World& world, PlayerRecord& player, uint32_t id) {
  if (UnitRecord* unit = FindProvisional(world, player, id)) MarkUnitGone(world, *unit);
}

UnitRecord* ConfirmOrderedUnit(World& world, uint32_t id, PlayerRecord& player, uint32_t, uint32_t,
                               uint32_t createFlags) {
  UnitRecord* unit = Confirm(world, player, id, createFlags);
  // Counted as the simulation pass (1); the class and size arguments are not used.
  if (unit) CountUnitOrder(world, *unit, 1);
  return unit;
}

void DisbandUnit(World& world, uint32_t unitId, int32_t player, PlayerRecord& record) {
  UnitRecord* found = HandlerFindUnit(world, unitId);
  if (!found || (found->unitFlags & (kUnitGone | kUnitProvisional))) return;
  UnitRecord& unit = *found;
  // A unit of class index 0 is disbanded even when it is not in the reserve.
  if (unit.classIndex != 0 && !InReserve(unit)) return;
  // Any negative player uses the passed record; otherwise the world's player at player & 31.
  PlayerRecord& p = player < 0 ? record : world.players[player & 31];
  const bool stock = (unit.unitFlags & kUnitStock) != 0;
  // A stock unit's stores are not returned to the stocks.
  if (!stock) {
    uf::SetSupplyStock(p, uf::SupplyStock(p) + unit.ammo + unit.supply);
    uf::SetFuelStock(p, uf::FuelStock(p) + unit.fuel);
  }
  // Supply and ammo are kept before being zeroed, for the refund below.
  const float supply = unit.supply;
  const float ammo = unit.ammo;
  unit.fuel = unit.ammo = unit.supply = 0.0f;
  unit.unitFlags &= ~kUnitFullySupplied;

  if (const UnitClassRecord* cls = UnitClassOf(world, unit)) {
    const auto perSize = static_cast<float>(cls->strengthPerSize);
    const float t = unit.targetStrength;
    // Below one the square root is used: target 0.25 gives n 0.5, so full = 10 x 2 x 0.5 + 1 = 11.
    const float n = t >= 1.0f ? t : std::sqrt(t);
    const float full = perSize * cls->buildWorkPerPoint * n + 1.0f;
    const bool stockClass = (cls->flags & kClassStock) != 0;
    const float m = DisbandValueFactor(*cls);
    const auto value = static_cast<float>(cls->valuePerPoint);
    // buildWork is the work still left, so buildWork >= full means building never began: nothing
    // is refunded, and only the on-order count falls (not for a stock class).
    if (unit.buildWork >= full) {
      if (!stockClass) uf::DropShort(p, uf::kUnitsOnOrder);
    } else if (!(unit.orders[kPostureBits] & kPostureUnderConstruction)) {
      // 0.80999994: the single-precision value one step below 0.81.
      const float refund =
          perSize * value * m * (perSize != 0.0f ? unit.strength / perSize : 0.0f) * 0.9f + supply + ammo + 0.80999994f;
      // Complete unit with strength 10, 10 points a size, value 20, land, no stores: 10 x 20 x 1 x
      // 1 x 0.9 + 0.81 = 180.81; at sea m is 0.5, giving 90.81.
      uf::SetSupplyStock(p, uf::SupplyStock(p) + refund);
      uf::DropShort(p, uf::kReserveCounts + 2 * static_cast<size_t>(UnitTableCategory(unit)));
    } else {
      // full - buildWork is the work done. With full 21 and 10.5 left: 10.5 x (200.9 / 21) =
      // 100.45.
      const float refund = (full - unit.buildWork) * ((perSize * value * m * t + 0.9f) / full);
      uf::SetSupplyStock(p, uf::SupplyStock(p) + refund);
      if (!stock) uf::DropShort(p, uf::kUnitsOnOrder);
    }
    // A unit holding a slot lowers the type-eight count for that class; for any other class it
    // lowers its hex lead's value and the on-order count.
    if (unit.orders[kStateFlags] & kStateHeldSlot) {
      if (cls->typeByte == uf::kTypeEightClass) {
        uf::DropShort(p, uf::kTypeEightCount);
      } else {
        if (HexCell* cell = UnitHexCell(world, unit)) LeadUnitAddValue(world, *cell, -1);
        uf::DropShort(p, uf::kUnitsOnOrder);
      }
    }
  }

  // The under-construction bit is cleared before the unit is marked gone, and the table entry is
  // dropped before its orders are cancelled.
  unit.orders[kPostureBits] &= ~kPostureUnderConstruction;
  MarkUnitGone(world, unit);
  unit.buildWork = 0.0f;
  unit.x2 = 0;
  unit.y2 = 0;
  DropUnitTableEntry(unit);
  CancelAllOrders(world, unit, 1);
}

UnitRecord* FindInPlayerUnitList(World& world, const PlayerRecord& player, int32_t classIndex, uint32_t flags,
                                 uint32_t carrierId) {
  // With a carrier, category 1 of the on-map table is searched; without one, the stock category of
  // the reserve table.
  const int table = carrierId != 0 ? kUnitTableOnMap : kUnitTableReserve;
  const int category = carrierId != 0 ? 1 : kUnitCategoryStock;
  UnitTableArray* slot = world.unitTables.Slot(table, player.number & 31, category);
  if (!slot) return nullptr;
  // Entry 0 holds no unit; a slot with one unit has a count of 2.
  for (int32_t i = 1; i < slot->Count(); ++i) {
    UnitRecord* u = slot->At(i).unit;
    if (!u || !IsUnitLive(*u) || (u->unitFlags & kUnitProvisional)) continue;
    if (u->classIndex != classIndex || u->owner != player.number || u->carrier != carrierId) continue;
    if (carrierId == 0 && !InReserve(*u)) continue;
    const OrderBlock& o = u->orders;
    if (o[kLeaderUnit] != 0) continue;
    // State bits 26-27 must equal the low two bits of flags.
    if (((o[kStateFlags] >> 26) & 3u) != (flags & kFindStateBits)) continue;
    if (((o[kOrderFlags] & kOrderLoadInto) != 0) != ((flags & kFindLoadPartner) != 0)) continue;
    if (((o[kOrdersHeader] & kHeaderLaunchAllowed) != 0) != ((flags & kFindLaunchAllowed) != 0)) continue;
    // The first match in table order wins.
    return u;
  }
  return nullptr;
}
