/*
 * Disbands a unit into its owner's stocks or sells it. Supply, ammo and fuel go into the owner's
 * supply and fuel stocks, and cargo is unloaded first. The unit's worth is DisbandBaseValue plus a
 * fixed bonus: returned, it goes into the supply stock; sold, it is priced at the lower of the
 * owner's and the world's goods price plus a class share and credited to the treasury. A news item
 * follows either way, then the unit is zeroed and destroyed quietly.
 */
#include "units/unit_disband.h"

#include <algorithm>
#include <bit>

#include "records/player_record.h"
#include "records/unit_record.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "units/transport/cargo_unloading.h"
#include "world/unit_class.h"
#include "units/unit_destroy.h"
#include "units/unit_player_fields.h"
#include "world/derived_tables.h"
#include "world/world.h"
#include "records/unit_table_arrays.h"

namespace {

namespace uf = unitfields;

// The refund every disbanded unit returns on top of its value.
constexpr float kDisbandBonus = 0.81f;

// Class fields the refund reads.
constexpr uint32_t kUnlimitedAvailability = 0xFFFFFFFFu;

}  // namespace

float DisbandBaseValue(const UnitClassRecord& cls, float strength) {
  const float full = static_cast<float>(cls.strengthPerSize);
  // A class without a full strength has no per-point value to scale.
  if (full == 0.0f) return 0.0f;
  const float m = (cls.kind == kUnitKindSea || cls.kind == kUnitKindSubmarine) ? 0.5f : 1.0f;
  return full * cls.weight * m * (strength / full) * 0.9f;
}

void UnitDisbandToStock(World& world, UnitRecord& unit, uint32_t sell) {
  if (unit.unitFlags & kUnitGone) return;
  PlayerRecord& owner = world.players[unit.owner & 31];

  // Supply is banked and zeroed before the cargo is unloaded; whatever supply the unit holds
  // afterwards is banked again along with its ammo.
  uf::SetSupplyStock(owner, uf::SupplyStock(owner) + unit.supply);
  unit.supply = 0.0f;
  UnitUnloadAllCargo(world, unit);
  uf::SetSupplyStock(owner, uf::SupplyStock(owner) + unit.supply + unit.ammo);
  uf::SetFuelStock(owner, uf::FuelStock(owner) + unit.fuel);
  unit.fuel = 0.0f;
  unit.ammo = 0.0f;
  unit.supply = 0.0f;

  if (const UnitClassRecord* cls = UnitClassOf(world, unit)) {
    // Only a live, non-provisional unit standing on the map returns valuePerPoint x strength as
    // soldiers.
    if (IsUnitLive(unit) && !(unit.unitFlags & kUnitProvisional) && !InReserve(unit))
      owner.soldiers += static_cast<float>(cls->valuePerPoint) * unit.strength;
    const float value = DisbandBaseValue(*cls, unit.strength) + kDisbandBonus;
    MessageParams params;
    params.p1 = static_cast<uint32_t>(unit.classIndex);
    params.p2 = cls->typeByte;
    if (sell == 0) {
      uf::SetSupplyStock(owner, uf::SupplyStock(owner) + value);
      AddLocalNewsItem(world, owner, kMsgUnitDisbanded, 0, params);
    } else {
      // The share is (level x 2 + 20) / 200 x cost x strength: level 5, cost 4, strength 5 gives
      // 3, and 2.4 for unlimited availability.
      float share = (static_cast<float>(cls->level) * 2.0f + 20.0f) / 200.0f * cls->costPerElement * unit.strength;
      if (cls->availability == kUnlimitedAvailability) share = share * 0.8f;
      const float price = std::min(GoodsPrice(owner), WorldGoodsPrice(world));
      const float proceeds = value * price + share;
      CreditTreasury(world, owner, Ledger::kUnitPurchases, proceeds);
      params.p3 = std::bit_cast<uint32_t>(proceeds);
      AddLocalNewsItem(world, owner, kMsgUnitSold, 0, params);
    }
  }

  // Flag 1 destroys quietly, so no loss is booked for a disbanded unit.
  unit.strength = 0.0f;
  UnitDestroy(world, unit, 1);
}
