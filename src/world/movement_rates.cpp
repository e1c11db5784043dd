/*
 * Works out how fast a unit moves and how many hexes its load carries it. RecomputeMovementRates
 * takes a speed percentage from the orders, turns the class speed and hex size into a base rate h,
 * and cuts h for air and carrier-borne classes. It stores moveRate, rateRatio and speedFactor, and
 * only then calls RangeLeft, because RangeLeft divides by the unit's stored speedFactor.
 * UnitRangeLeft runs the same range sum from the stored factor and writes nothing.
 */
#include "world/movement_rates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/game_math.h"
#include "world/unit_class.h"
#include "records/unit_record.h"
#include "world/world.h"
#include "records/unit_table_arrays.h"
#include "world/movement_types.h"

namespace {

// Compile-time check that fuelUse stays at byte 80 of the class image, so a layout change in
// UnitClassImage fails the build.
static_assert(offsetof(UnitClassImage, fuelUse) == 80);


// The weapon-range boost factor also eases the consumption of stock classes
// with a short range.
float WeaponRangeBoost(const GameState& state) { return state.weaponRangeBoost; }

// The map's distance per hex; a map that claims none is taken as one unit
// per hex rather than dividing by zero.
float HexSize(const World& world) {
  const auto size = static_cast<int32_t>(world.mapHeader.hexScale);
  return static_cast<float>(size > 0 ? size : 1);
}

// Range = speed / hexSize x load / (strength x consumption) / speedFactor + 0.9, truncated. For
// example, speed 120, hex size 1, load 20, strength 10, consumption 1 and factor 1 give 240.9, so
// 240. A factor of 0 or below counts as 1.
int32_t RangeLeft(const World& world, const UnitRecord& unit, const UnitClassRecord& cls, float speed,
                  float hexSize) {
  const bool stockUnit = (unit.unitFlags & kUnitStock) != 0;
  if (unit.strength == 0.0f && !stockUnit) return 0;
  const float m = unit.speedFactor > 0.0f ? unit.speedFactor : 1.0f;
  // For example, a 40 x 25 map gives 40.
  const int32_t unlimited = std::max(world.mapWidth, world.mapHeight);
  const float consumption = cls.fuelUse;
  if (consumption == 0.0f) return unlimited;
  // Each point of supply counts as eight of fuel, so supply 2 and fuel 4 give 20.
  float load = unit.supply * 8.0f + unit.fuel;
  float d = unit.strength;
  if (stockUnit) {
    load = cls.fuelCapacity;
    d = 1.0f;
  }
  const bool stockClass = (cls.flags & kClassStock) != 0;
  float r = consumption;
  // The owner is masked to a slot from 0 to 31 before the technology row is read.
  if (!stockClass && cls.kind == kUnitKindLand) r = r * world.techEffects[unit.owner & 31][kTechEffectLandConsumption];
  // The divisor runs from g at range 0 toward 1 as the range nears 1000. With g 3, range 500 and
  // consumption 2: 3 - 2 x 0.5 = 2, so r = 1.
  if (stockClass && !(world.scenario.head.gameFlags & kGameFlagNoStockRangeEasing) && cls.stockRange < 1000.0f) {
    const float g = WeaponRangeBoost(world.gameState);
    r = r / (g - (g - 1.0f) * cls.stockRange / 1000.0f);
  }
  // A consumption that a technology factor or the easing brought to nothing
  // costs nothing, like a class without consumption.
  const float perHex = d * r;
  if (perHex == 0.0f) return unlimited;
  // Adding 0.9 before truncating rounds up any fraction of 0.1 or more.
  const float value = speed / hexSize * (load / perHex) / m + 0.9f;
  const int32_t range = CheckedTrunc(value);
  // Beyond any count of hexes is as good as unlimited; no number is nothing.
  if (range == INT32_MIN) return value > 0.0f ? unlimited : 0;
  return range;
}

}  // namespace

int32_t UnitRangeLeft(const World& world, const UnitRecord& unit) {
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  if (!cls) return unit.rangeLeft;
  return RangeLeft(world, unit, *cls, static_cast<float>(cls->speed), HexSize(world));
}

uint8_t OrderedSpeedPercent(const OrderBlock& orders) {
  // The low two bits of the settings word give 50, 100, 150 or 200.
  return static_cast<uint8_t>(((orders[kOrdersWord] & 3u) + 1u) * 50u);
}

void RecomputeMovementRates(World& world, UnitRecord& unit, SpeedSource source) {
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  if (!cls) return;
  const int16_t speed = cls->speed;
  // Returning here leaves the orders' speed percentage untouched.
  if (speed == 0) {
    unit.moveRate = 0.0f;
    unit.speedFactor = 0.0f;
    return;
  }
  switch (source) {
    // Any stored percentage, a circling 35 included, is replaced by the setting's.
    case SpeedSource::kOrderedSetting: SetOrderSpeedPercent(unit.orders, OrderedSpeedPercent(unit.orders)); break;
    case SpeedSource::kStoredPercent:
      if (OrderSpeedPercent(unit.orders) == 0) SetOrderSpeedPercent(unit.orders, 100);
      break;
  }
  float f = static_cast<float>(OrderSpeedPercent(unit.orders)) / 100.0f;
  const uint8_t movementType = cls->movementType;
  // Carrier-borne aircraft with the speed bonus fly at no more than half speed.
  if (movementType == kCarrierAircraft && (unit.unitFlags & kUnitSpeedBonus) && f > 0.5f) f = 0.5f;

  const float v = static_cast<float>(speed) * 12.0f;
  // Above speed 1000 (v 12000) the rate is damped by a square root: speed 4000 gives k 0.5. Only
  // air and carrier-borne classes use k.
  const float k = v <= 12000.0f ? 1.0f : std::sqrt(12000.0f / v);
  const float hexSize = HexSize(world);
  // Speed 120 on a map of hex size 1 gives v 1440, so h = 22.
  const float h = v / hexSize / 1440.0f * 22.0f;
  float base = h;
  if (movementType == kCarrierAircraft)
    base = h / 4.0f * k;
  else if (cls->kind == kUnitKindAir)
    base = h / 2.0f * k;
  unit.moveRate = base * world.mapHeader.scale * f;
  // The ratio is the class cut x map scale x percentage. For example, a land unit on a map of
  // scale 1.5 at 50% gets 0.75.
  unit.rateRatio = unit.moveRate / h;

  // A percentage below 100 does not lengthen the range. Only stock classes miss the 1.5 bonus, so
  // a bonus unit at 200% gets factor 3 and range 240 becomes 80.
  float factor = f < 1.0f ? 1.0f : f;
  if ((unit.unitFlags & kUnitSpeedBonus) && !(cls->flags & kClassStock)) factor = factor * 1.5f;
  unit.speedFactor = factor;

  // This must follow the speedFactor store above, since RangeLeft reads it from the unit.
  unit.rangeLeft = RangeLeft(world, unit, *cls, static_cast<float>(speed), hexSize);
}
