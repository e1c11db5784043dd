/*
 * Chooses and attacks enemy units on the attacker's own hex or on the six hexes around it.
 * UnitEngageOwnHex and UnitEngageAdjacent take a fire mode from the attacker's class. They then
 * try the four categories in turn, starting at the attacker's own kind and skipping any the class
 * has no weapon range for, and call UnitEngageTargets on each hex; the first attack made ends the
 * search. UnitEngageTargets drops units that are dead, in reserve, unseen or of a relation the
 * mask refuses. It scores the rest as attack over defence from UnitFireValues, prefers primary
 * targets over secondary ones and passes the best to UnitAttackTarget. UnitValueHexTargets uses
 * the same scoring to value a whole hex without firing.
 */
#include "units/combat/unit_engage.h"

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "units/class_fields.h"
#include "units/combat/fire_sight.h"
#include "units/hex_capture.h"
#include "units/hex_geometry.h"
#include "units/combat/unit_attack.h"
#include "world/unit_class.h"
#include "units/combat/unit_fire.h"
#include "units/combat/best_unit.h"
#include "world/hex_extra.h"
#include "world/world.h"
#include "records/unit_table_arrays.h"

namespace {

namespace cf = classfields;

// Multiplies the score of the unit already named as the attacker's fire target, so the attacker
// keeps firing at it unless another unit scores over 1.4 times as much; a score of 2.0 for the
// current target counts as 2.8.
constexpr float kPresentTargetBonus = 1.4f;

// Null when the position is off the map or the cell has no stack; callers then skip that hex.
HexUnitStack* StackAt(World& world, uint32_t position) {
  HexCell* cell = HexCellAt(world, MapShape(world), position);
  return cell ? LoadHexStack(*cell) : nullptr;
}

// The relation code of the attacker's owner towards the unit's (its own
// side 1 here) must be one the mask accepts.
bool RelationAccepted(const World& world, const UnitRecord& a, const UnitRecord& u, uint32_t mask) {
  // kEngageAny skips the relation lookup; otherwise the relation code, read as bits, must share at
  // least one bit with the mask.
  if (mask == kEngageAny) return true;
  const int code = RelationCode(world, a.owner & 31, u.owner & 31);
  return (static_cast<uint32_t>(code) & mask) != 0;
}

// With scoring true, units riding in a carrier are also dropped, so CountEligible still counts
// them as present but they are never picked as a target.
bool Eligible(const World& world, const UnitRecord& a, const UnitRecord& u, uint32_t mask, bool scoring) {
  if (!IsUnitLive(u) || InReserve(u) || (u.unitFlags & kUnitProvisional)) return false;
  if (scoring && u.carrier != 0) return false;
  return UnitVisibleToSide(world, u, a.owner) && RelationAccepted(world, a, u, mask);
}

// Counts the units the attacker may engage in one category; the facility category also counts the
// hex's lead and walks chain 0. A zero lets callers skip the hex before any scoring.
int CountEligible(const World& world, const UnitRecord& a, const HexUnitStack& stack, int category, uint32_t mask) {
  int n = 0;
  if (category == kEngageFacility && stack.lead && Eligible(world, a, *stack.lead, mask, false)) ++n;
  const int chain = category == kEngageFacility ? 0 : category;
  for (const UnitRecord* u = stack.chainA[chain]; u; u = u->nextInChainA) n += Eligible(world, a, *u, mask, false) ? 1 : 0;
  return n;
}

}  // namespace

// True when the unit can return fire: its class exists, lacks the halts-on-move flag and has at
// least one of its first two attack values, and its ammunition covers one shot of ammoPerShot
// times strength (4.0 a shot at strength 2.0 needs 8 ammo). Such units count as primary targets
// when engaging.
bool UnitFightsBack(const World& world, const UnitRecord& u) {
  const UnitClassRecord* cls = UnitClassOf(world, u);
  if (!cls || (cls->flags & kClassHaltsOnMove)) return false;  // the flag also keeps it from fighting back
  if (cls->ammoPerShot * u.strength > u.ammo) return false;
  if (cls->attackValues[0] == 0 && cls->attackValues[1] == 0) return false;
  return !(u.unitFlags & kUnitMovesWhileTurning);
}

namespace {

// Maps the 24 facing frames to the six hex directions, four frames each; frames 23 and 0 to 2 fall
// to the default, direction 1.
int FrameDirection(int frame) {
  if (frame >= 3 && frame <= 6) return 2;
  if (frame >= 7 && frame <= 10) return 5;
  if (frame >= 11 && frame <= 14) return 4;
  if (frame >= 15 && frame <= 18) return 3;
  if (frame >= 19 && frame <= 22) return 0;
  return 1;
}

bool HasRange(const World& world, const UnitRecord& a, int category) {
  const UnitClassRecord* cls = UnitClassOf(world, a);
  return cls && cls->weaponRanges[category] != 0.0f;
}

}  // namespace

// An aircraft bombards when its class is long-ranged and fires close otherwise; other units
// bombard only when long-ranged with a range in category 0, and fire directly otherwise.
int EngageFireMode(const World& world, const UnitRecord& a) {
  const UnitClassRecord* cls = UnitClassOf(world, a);
  const bool longRange = cls && (cls->flags & kClassLongRange);
  if (a.kind == kUnitKindAir) return longRange ? kFireBombard : kFireClose;
  return longRange && cls->weaponRanges[0] != 0.0f ? kFireBombard : kFireDirect;
}

// Orders the six neighbours by how near they lie to the facing: the frame straight ahead first,
// then four frames one way, four frames the other way, and so on. Facing 0 gives frames 0, 4, 20,
// 8, 16, 12, which map to directions 1, 2, 0, 5, 3, 4, each direction once.
std::array<int, 6> EngageDirections(int facing) {
  std::array<int, 6> out{};
  for (int i = 0; i < 6; ++i) {
    int frame = (i % 2 == 0) ? facing - (i / 2) * 4 : facing + 4 + (i / 2) * 4;
    // The double modulo brings negative frames back into 0 to 23: facing 2 less 8 is -6, which
    // wraps to 18.
    frame = ((frame % 24) + 24) % 24;
    out[static_cast<size_t>(i)] = FrameDirection(frame);
  }
  return out;
}

// The negated test also turns a NaN defence into a score of zero.
float UnitTargetScore(const World& world, const UnitRecord& a, const UnitRecord& t, int mode) {
  const FireValues fv = UnitFireValues(world, a, t, mode);
  // A target with no defence (no strength) gives no score.
  if (!(fv.defence > 0.0f)) return 0.0f;
  const float score = fv.attack / fv.defence;
  return t.id == a.orders[kFireUnit] ? score * kPresentTargetBonus : score;
}

// Values a hex without firing. It sums the scores of every scorable, uncarried unit in the
// category and names the best one, but only on a hex whose owner is at war with the attacker.
HexTargetValue UnitValueHexTargets(World& world, const UnitRecord& a, uint32_t position, int category, int mode) {
  HexTargetValue out;
  HexCell* cell = HexCellAt(world, MapShape(world), position);
  HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  if (!stack || category < 0 || category > 3) return out;
  if (RelationCode(world, a.owner & 31, CellOwner(cell->word)) != kRelationAtWar) return out;
  auto standing = [&](const UnitRecord& u) {
    return !(u.unitFlags & kUnitGone) && u.classIndex != 0 && !InReserve(u) && UnitVisibleToSide(world, u, a.owner);
  };
  // A hex where the attacker's own side or a neutral stands is spared.
  for (const UnitRecord* u = stack->chainA[category]; u; u = u->nextInChainA)
    if (standing(*u) && RelationCode(world, a.owner & 31, u->owner & 31) != kRelationAtWar) return out;
  // Categories 2 and above compare as 2 against the attacker's move kind. Against another kind
  // every target is primary. Against the attacker's own kind only aircraft, submarines and units
  // that fight back are primary, and the rest are secondary.
  const bool ownKind = (category < 2 ? category : 2) == a.moveKind;
  BestUnit primary;
  BestUnit secondary;
  for (UnitRecord* u = stack->chainA[category]; u; u = u->nextInChainA) {
    if (!standing(*u) || u->carrier != 0) continue;
    const float score = UnitTargetScore(world, a, *u, mode);
    if (!(score > 0.0f)) continue;
    out.sum = out.sum + score;
    const bool isPrimary = !ownKind || u->kind == kUnitKindAir || u->kind == kUnitKindSubmarine || UnitFightsBack(world, *u);
    (isPrimary ? primary : secondary).Offer(*u, score);
  }
  // The sum includes secondary targets as well; only the pick prefers a primary one.
  out.pick = primary.unit ? primary.unit : secondary.unit;
  return out;
}

// Returns what UnitAttackTarget returns for the chosen target. Returns 0 when the hex is off the
// map, the category is out of range or no eligible unit scores above zero.
int UnitEngageTargets(World& world, UnitRecord& a, uint32_t position, int category, uint32_t mask, int mode) {
  HexUnitStack* stack = StackAt(world, position);
  if (!stack || category < 0 || category > kEngageFacility) return 0;
  if (CountEligible(world, a, *stack, category, mask) == 0) return 0;
  const bool ownKind = (category < 2 ? category : 2) == a.moveKind;
  BestUnit primary;
  BestUnit secondary;
  auto consider = [&](UnitRecord& t) {
    if (!Eligible(world, a, t, mask, true)) return;
    const float score = UnitTargetScore(world, a, t, mode);
    if (!(score > 0.0f)) return;
    const bool isPrimary = !ownKind || t.kind == kUnitKindAir || t.kind == kUnitKindSubmarine || UnitFightsBack(world, t);
    (isPrimary ? primary : secondary).Offer(t, score);
  };
  // The lead is considered for category 0 as well as for facilities, and the facility category
  // otherwise searches chain 0.
  if (category == 0 || category == kEngageFacility) {
    if (stack->lead) consider(*stack->lead);
    for (UnitRecord* u = stack->chainA[0]; u; u = u->nextInChainA) consider(*u);
  } else {
    for (UnitRecord* u = stack->chainA[category]; u; u = u->nextInChainA) consider(*u);
  }
  UnitRecord* pick = primary.unit ? primary.unit : secondary.unit;
  if (!pick) return 0;
  return UnitAttackTarget(world, a, *pick, mode);
}

int UnitEngageOwnHex(World& world, UnitRecord& a) {
  const int mode = EngageFireMode(world, a);
  const uint32_t here = MakeHexPos(a.x, a.y);
  // Categories rotate from the attacker's kind, so kind 2 tries 2, 3, 0, 1. Only targets at war
  // are engaged, and the first successful attack stops the search.
  for (int j = 0; j < 4; ++j) {
    const int c = (a.kind + j) % 4;
    if (HasRange(world, a, c) && UnitEngageTargets(world, a, here, c, kEngageAtWar, mode) != 0) return 1;
  }
  return 0;
}

int UnitEngageAdjacent(World& world, UnitRecord& a) {
  const int mode = EngageFireMode(world, a);
  const HexMapShape map = MapShape(world);
  const uint32_t here = MakeHexPos(a.x, a.y);
  uint32_t around[6] = {};
  const std::array<int, 6> directions = EngageDirections(a.heading);
  for (int i = 0; i < 6; ++i) around[i] = HexNeighbour(map, here, directions[static_cast<size_t>(i)]);
  // The category loop sits outside the neighbour loop, so one category is tried on all six hexes,
  // each time in facing order, before the next category starts.
  for (int j = 0; j < 4; ++j) {
    const int c = (a.kind + j) % 4;
    if (!HasRange(world, a, c)) continue;
    for (uint32_t next : around) {
      // A neighbour off the map comes back as kNoHexPosition.
      if (next == kNoHexPosition) continue;
      HexUnitStack* stack = StackAt(world, next);
      if (!stack || CountEligible(world, a, *stack, c, kEngageAtWar) == 0) continue;
      if (UnitEngageTargets(world, a, next, c, kEngageAtWar, mode) != 0) return 1;
    }
  }
  return 0;
}
