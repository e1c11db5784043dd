/*
 * Resolves one unit firing on another and the bookkeeping after a shot. UnitAttackTarget refuses
 * dead, friendly, unseen or out-of-range targets; each refusal goes through Fail, which cancels
 * the attacker's target and returns 0. The hit chance sets the class weapon range for the target's
 * kind, boosted by ShortRangeBoost and a tech factor, against the hex distance. After firing,
 * UnitAfterFire turns the unit toward its aim, reports the shot, spends ammunition, raises
 * experience, training and morale and sets the reload time through UnitReloadTime.
 */
#include "units/combat/unit_attack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game_math.h"
#include "records/unit_record.h"
#include "sim/sim_ui_link.h"
#include "units/class_fields.h"
#include "units/combat/fire_sight.h"
#include "units/hex_capture.h"
#include "units/hex_geometry.h"
#include "world/movement_rates.h"
#include "units/order_cancel.h"
#include "world/unit_class.h"
#include "units/combat/unit_fire.h"
#include "world/id_lookups.h"
#include "world/world.h"
#include "records/unit_table_arrays.h"
#include "world/movement_types.h"

namespace {

namespace cf = classfields;

constexpr float kShortRange = 400.0f;
constexpr int kTechFactorA = 122;
constexpr int kTechFactorB = 126;
// Animation frame for each of the six facing directions that UnitAfterFire computes.
constexpr int kFacingFrames[6] = {21, 0, 3, 15, 12, 9};
// The bounds keep a reload time within the uint8_t field and never below 2.
constexpr int kReloadMin = 2;
constexpr int kReloadMax = 250;

uint32_t Position(const UnitRecord& u) { return MakeHexPos(u.x, u.y); }

int32_t HexSize(const World& world) { return static_cast<int32_t>(world.mapHeader.hexScale); }


float TechFactor(const World& world, const UnitRecord& unit, const UnitClassRecord& cls) {
  const int entry = (cls.flags & kClassTechFactor122) ? kTechFactorA : kTechFactorB;
  return world.techEffects[unit.owner & 31][entry];
}

// A target counted as land uses range column 0; otherwise kinds 0 to 3 pick their own column, and
// any higher kind falls back to 0.
int TargetKind(const World& world, const UnitRecord& target) {
  if (CountsAsLandTarget(world, target)) return 0;
  return target.kind <= 3 ? target.kind : 0;
}

// Stock units and fog-free games always see. Without per-unit sight, the attacker's side must spot
// the target's hex. With it, the target must be the side's own or already seen.
bool VisibleToAttacker(const World& world, const UnitRecord& a, const UnitRecord& t) {
  const uint32_t rules = world.scenario.head.gameFlags;
  if ((a.unitFlags & kUnitStock) || !(rules & kGameFlagFog)) return true;
  if (!(rules & kGameFlagUnitSight)) return SideSpotsHex(world, Position(t), a.owner);
  return UnitVisibleToSide(world, t, a.owner);
}

int Fail(World& world, UnitRecord& a) {
  CancelUnitTarget(world, a, 1);
  return 0;
}

// Aircraft that engage aircraft slow to combat speed, and their range is
// counted again on their fuel.
void EngageInAir(World& world, UnitRecord& a, const UnitClassRecord& cls) {
  a.unitFlags |= kUnitSpeedBonus;
  const int16_t speed = cls.speed;
  if (speed == 0) {
    a.moveRate = 0.0f;
    a.speedFactor = 0.0f;
    return;
  }
  SetOrderSpeedPercent(a.orders, 50);
  const int32_t hexSize = HexSize(world);
  // A map without a distance per hex leaves the rates and range as they were.
  if (hexSize <= 0) return;
  // A speed of 1000 gives v 12000 and f 1; speed 3000 gives v 36000 and f about 0.577. With
  // hexSize 100, speed 1000 gives t = 12000/100/1440*22 ≈ 1.83, and an air class s ≈ 0.92 before
  // scaling.
  const float v = static_cast<float>(speed) * 12.0f;
  const float f = v <= 12000.0f ? 1.0f : std::sqrt(12000.0f / v);
  const float t = v / static_cast<float>(hexSize) / 1440.0f * 22.0f;
  float s = t;
  if (cls.movementType == kCarrierAircraft)
    s = t / 4.0f * f;
  else if (cls.kind == kUnitKindAir)
    s = t / 2.0f * f;
  s = s * world.mapHeader.scale;
  a.speedFactor = (cls.flags & kClassStock) ? 1.0f : 1.5f;
  a.moveRate = s * 0.5f;
  a.rateRatio = SafeDivide(a.moveRate, t);
  const bool stock = (a.unitFlags & kUnitStock) != 0;
  // A stock unit keeps its range even at zero strength; any other unit at zero strength gets none.
  a.rangeLeft = (a.strength == 0.0f && !stock) ? 0 : UnitRangeLeft(world, a);
}

}  // namespace

// Below 400 the factor falls linearly from g at range 0 to 1 at range 400. With g 2, a range of
// 200 becomes (2 - 0.5) * 200 = 300 plus the addend. NaN, ranges of 400 or more, or the no-boost
// flag return the range unchanged.
float ShortRangeBoost(const World& world, float range) {
  if ((world.scenario.head.gameFlags & kGameFlagNoWeaponRangeBoost) || !(range < kShortRange)) return range;
  const float g = world.gameState.weaponRangeBoost;
  return (g - (g - 1.0f) * range / kShortRange) * range + world.gameState.rangeBoostAddend;
}

float UnitBoostedRange(const World& world, const UnitRecord& a, int targetKind) {
  const UnitClassRecord* cls = UnitClassOf(world, a);
  if (!cls) return 0.0f;
  const int k = targetKind >= 0 && targetKind <= 3 ? targetKind : 0;
  float range = cls->weaponRanges[k];
  if (range == 0.0f) return 0.0f;
  range = ShortRangeBoost(world, range);
  // Owner 0 never gets the tech factor, and it applies only against kinds 0 and 2 for long-range
  // classes.
  if ((a.owner & 31) != 0 && (cls->flags & kClassLongRange) && (k == 0 || k == 2))
    range = range * TechFactor(world, a, *cls);
  return range;
}

float RangeHitChance(const World& world, float range, int32_t distance) {
  if (!(range > 0.0f)) return 0.0f;
  const int32_t hexSize = HexSize(world);
  // An adjacent target needs 1 unit of range and each further hex hexSize more. With hexSize 100,
  // range 350 and distance 3: need 201, r 351, chance (351-201+1)/351 ≈ 0.43.
  const int64_t steps = distance > 1 ? distance - 1 : 0;
  const int64_t need = (hexSize > 0 ? static_cast<int64_t>(hexSize) * steps : 0) + 1;
  const int32_t whole = CheckedTrunc(range);
  // A range that truncates to INT32_MIN (NaN or overflow) counts as the largest range.
  const int64_t r = (whole == INT32_MIN ? static_cast<int64_t>(INT32_MAX) : static_cast<int64_t>(whole)) + 1;
  if (r < need) return 0.0f;
  return static_cast<float>(r - need + 1) / static_cast<float>(r);
}

float UnitHitChance(const World& world, const UnitRecord& a, const UnitRecord& t) {
  const float range = UnitBoostedRange(world, a, TargetKind(world, t));
  return RangeHitChance(world, range, HexDistance(MapShape(world), Position(a), Position(t)));
}

int UnitAttackTarget(World& world, UnitRecord& a, UnitRecord& t, int mode) {
  if (!IsUnitLive(t) || InReserve(t) || t.carrier != 0 || (t.unitFlags & kUnitProvisional)) return Fail(world, a);
  if ((a.owner & 31) == (t.owner & 31) || RelationCode(world, a.owner & 31, t.owner & 31) != kRelationAtWar)
    return Fail(world, a);
  const float chance = UnitHitChance(world, a, t);
  if (!(chance > 0.0f) || !VisibleToAttacker(world, a, t)) return Fail(world, a);

  a.fireTarget = t.id;
  // Bombardment hits the hex and the unit and ignores the unit shot's result; any other mode fails
  // when UnitFireAtUnit returns 0.
  if (mode == kFireBombard) {
    UnitFireAtHex(world, a, Position(t), chance);
    UnitFireAtUnit(world, a, t, kFireBombard, chance);
  } else if (UnitFireAtUnit(world, a, t, mode, chance) == 0) {
    return Fail(world, a);
  }
  // Stock units skip the after-fire bookkeeping and the air engagement.
  if (a.unitFlags & kUnitStock) return 1;
  UnitAfterFire(world, a, mode);

  const UnitClassRecord* cls = UnitClassOf(world, a);
  const UnitClassRecord* tcls = UnitClassOf(world, t);
  if (!cls || !tcls) return 1;
  // Target types 4 and 5 count as aircraft. A long-range class is not treated as a fighter, and a
  // target already flagged with the speed bonus or counted as land does not start the engagement.
  const bool attackerFighter = (cls->targetType == 4 || cls->targetType == 5) && !(cls->flags & kClassLongRange);
  const bool targetAircraft = (tcls->targetType == 4 || tcls->targetType == 5) && !(t.unitFlags & kUnitSpeedBonus) &&
                              !CountsAsLandTarget(world, t);
  if (attackerFighter && targetAircraft) EngageInAir(world, a, *cls);
  return 1;
}

void UnitAfterFire(World& world, UnitRecord& a, int mode) {
  a.orders[kOrderFlags] |= kOrderEngaged;
  a.unitFlags &= ~kUnitInBase;
  const UnitClassRecord* cls = UnitClassOf(world, a);
  const UnitRecord* target = a.fireTarget ? FindUnitById(world, a.fireTarget) : nullptr;
  // The live target's hex is preferred; without one the stored aim position is used.
  uint32_t aim = target ? Position(*target) : a.fireTargetPos;
  const HexMapShape map = MapShape(world);
  if (aim != kNoHexPosition) {
    const int32_t e = a.y + (a.x & 1) - HexY(aim);
    int32_t dx = a.x - HexX(aim);
    // On a wrapping map dx takes the short way round: width 100 and dx 70 becomes -30.
    if (map.wraps && map.width > 0) {
      if (dx > map.width / 2) dx -= map.width;
      if (dx < -(map.width / 2)) dx += map.width;
    }
    int direction = e < 1 ? 4 : 1;
    // When |dx| exceeds |e/2| the aim is diagonal. For example, e 2 and dx 3 gives direction 0 and
    // frame 21, while e -3 and dx 0 keeps direction 4 and frame 12.
    if (std::abs(e / 2) < std::abs(dx)) {
      if (dx < 1)
        direction = e < 1 ? 5 : 2;
      else
        direction = e < 1 ? 3 : 0;
    }
    const auto frame = static_cast<uint8_t>(kFacingFrames[direction]);
    a.wantedAngle2 = frame;
    // Only classes without a turret marker turn the whole unit; the others turn just the second
    // angle.
    if (cls && cls->turretMarker == 0) a.wantedHeading = frame;

    const uint32_t rules = world.scenario.head.gameFlags;
    // The shot is reported only to a local player who owns the firer, plays without fog or spots
    // the aimed hex.
    const bool shown = (a.owner & 31) == (world.gameState.localPlayer & 31) || !(rules & kGameFlagFog) ||
                       SideSpotsHex(world, aim, world.gameState.localPlayer);
    if (shown && cls) {
      // Sound index 0 is direct fire, 1 is bombardment and 2 is fire at an air target.
      int which = mode == kFireBombard ? 1 : 0;
      if (target && target->kind == kUnitKindAir) which = 2;
      const int32_t px = target ? CheckedTrunc(target->pixelX) : 0;
      const int32_t py = target ? CheckedTrunc(target->pixelY) : 0;
      NotifyUnitFired(aim, px, py, cls->fireSounds[which]);
    }
  }
  if (!cls) return;

  float f = 1.0f;
  const int32_t distance = aim != kNoHexPosition ? HexDistance(map, Position(a), aim) : 0;
  // A ship firing in close mode at a type-3 target, or an airborne aircraft, within 2 hexes spends
  // a quarter of the usual ammunition.
  if (mode == kFireClose && a.kind == kUnitKindSea && target) {
    const UnitClassRecord* tcls = UnitClassOf(world, *target);
    const int tt = tcls ? tcls->targetType : 0;
    const bool underwaterOrAir = tt == 3 || ((tt == 4 || tt == 5) && (target->unitFlags & kUnitSpeedBonus));
    if (underwaterOrAir && !CountsAsLandTarget(world, *target) && distance < 3) f = 0.25f;
  }
  const int32_t hexSize = HexSize(world);
  // Bombarding beyond the boosted reach plus one hex scales ammunition by the tech factor squared.
  // With range 450 and hexSize 100, reach is 4, so distance 6 qualifies.
  if (mode == kFireBombard && hexSize > 0) {
    const float r0 = ShortRangeBoost(world, cls->weaponRanges[0]);
    const int32_t reach = CheckedTrunc(r0 / static_cast<float>(hexSize));
    if (reach != INT32_MIN && distance > reach + 1) {
      const float tech = TechFactor(world, a, *cls);
      f = tech * tech;
    }
  }

  a.ammo = std::max(0.0f, a.ammo - cls->ammoPerShot * a.strength * f);
  a.experience += 0.001f;
  a.unitFlags &= ~kUnitFullySupplied;
  if (a.training < 1.0f) a.training += 0.01f;
  a.morale = a.morale * 1.005f;

  // Air units firing in no-reload mode keep their current reload time.
  if (mode == kFireNoReload && a.kind == kUnitKindAir) return;
  // Bombardment doubles the scaled reload time.
  a.reloadTime = UnitReloadTime(a, cls->reloadFactor, mode == kFireBombard ? f * 2.0f : f);
}

uint8_t UnitReloadTime(const UnitRecord& unit, int reloadFactor, float scale) {
  const float b = static_cast<float>(std::min(reloadFactor, 10));
  // With efficiency 0.9, morale 0.9, experience 0, training 0, reload factor 0 and scale 1, calm
  // is 35 and the reload time is 35. Each training point subtracts 10, and a reload factor of 10
  // halves the time.
  const float calm = 35.0f / std::sqrt(unit.efficiency + 0.1f) / std::sqrt(unit.morale + 0.1f) /
                     std::sqrt(std::sqrt(unit.experience + 1.0f));
  const float t = (calm - unit.training * 10.0f) / (b / 10.0f + 1.0f) * scale;
  const int32_t whole = CheckedTrunc(t);
  // A NaN or huge time (rating of 0 or below -0.1) waits the longest.
  return static_cast<uint8_t>(whole == INT32_MIN ? kReloadMax : std::clamp(whole, kReloadMin, kReloadMax));
}
