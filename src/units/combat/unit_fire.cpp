/*
 * Resolves a single shot between units, or a bombardment of a whole hex. UnitFireValues rates the
 * firer's attack and the target's defence from class rating bytes, morale, efficiency, quality,
 * strength, terrain cover and posture. UnitFireAtUnit adjusts the attack for crowding, bombardment
 * and special weapons, turns the odds into a strength loss and applies it through
 * ApplyStrengthLoss. ApplyStrengthLoss spreads that loss over supplies and cargo and, for
 * facilities, over the units held or being built there. The target then either survives, and
 * ResolveSurvival adds disruption that may make it react, or is destroyed, and ResolveKill rewards
 * the firer and posts news; Complain then tells the target's owner who fired. UnitFireAtHex fires
 * this way at each ready unit of a hex, with a falling hit chance.
 */
#include "units/combat/unit_fire.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/game_math.h"
#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "sim/hex_refresh.h"
#include "units/hex_state.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "sim/relations.h"
#include "sim/sim_ui_link.h"
#include "units/class_fields.h"
#include "world/combat_counters.h"
#include "units/combat/fire_sight.h"
#include "units/hex_capture.h"
#include "units/facilities/hex_facility_state.h"
#include "units/hex_geometry.h"
#include "world/movement_rates.h"
#include "world/unit_class.h"
#include "units/unit_destroy.h"
#include "units/unit_player_fields.h"
#include "units/step/unit_react.h"
#include "world/unit_tables.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/world.h"
#include "records/unit_table_arrays.h"
#include "world/movement_types.h"

namespace {

namespace cf = classfields;
namespace uf = unitfields;

// Target type whose disruption grows by a different rule in ResolveSurvival.
constexpr uint8_t kTargetTypeAir = 1;
// Rules of the exchange.
constexpr float kCrowdingLimit = 7.0f;
// Under bombardment the attack is scaled by the target's strength over its class strength per
// size, times 0.6: a strength of 20 at 10 per size gives 1.2 times the attack.
constexpr float kBombardFactor = 0.6f;
// A stock firer with a special weapon multiplies its attack by 5 for weapon B, which is checked
// first, or else by 10 for weapon A, unless the target class is immune.
constexpr float kSpecialFactorB = 5.0f;
constexpr float kSpecialFactorA = 10.0f;
// A target survives at this strength or above; classes with one strength point per size use the
// single-item floor instead, or the single-facility floor for facilities.
constexpr float kSurvivalDefault = 2.0f;
constexpr float kSurvivalSingleItem = 0.2f;
constexpr float kSurvivalSingleFacility = 0.01f;
// The least strength a carried stock item keeps when its carrier is hit.
constexpr float kStockCargoFloor = 1.0f;

uint32_t FirePosition(const UnitRecord& u) { return MakeHexPos(u.x, u.y); }

// Null for a position off the map or past the cell table, so every terrain and lead lookup below
// accepts a missing cell.
const HexCell* TargetCell(const World& world, uint32_t position) {
  const int64_t i = HexCellIndex(MapShape(world), position);
  if (i < 0 || static_cast<size_t>(i) >= world.cells.size()) return nullptr;
  return &world.cells[static_cast<size_t>(i)];
}

HexCell* TargetCell(World& world, uint32_t position) {
  return const_cast<HexCell*>(TargetCell(static_cast<const World&>(world), position));
}

const TerrainRecord* TerrainAt(const World& world, const HexCell* cell) {
  if (!cell) return nullptr;
  const auto t = static_cast<size_t>(CellTerrain(cell->word));
  return t < world.terrains.size() ? &world.terrains[t] : nullptr;
}

// Gives 0 for a missing cell or for a terrain index past the table.
uint32_t TerrainFlagsAt(const World& world, const HexCell* cell) {
  const TerrainRecord* t = TerrainAt(world, cell);
  return t ? TerrainFlags(*t) : 0;
}

const UnitRecord* HexLead(const HexCell* cell) {
  const HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  return stack ? stack->lead : nullptr;
}

// Live and out of reserve; used for cover, for crowding counts and for fire at a hex.
bool CombatReady(const UnitRecord& u) { return IsUnitLive(u) && !InReserve(u); }

// A rating byte above 150 counts quadratically beyond it.
float FireRating(uint8_t r) {
  // A rating of 150 stays 150; a rating of 160 gives 10 squared plus 150, which is 250.
  if (r <= 150) return static_cast<float>(r);
  const float over = static_cast<float>(r - 150);
  return over * over + 150.0f;
}

// With no experience and no training this is sqrt(0.8), about 0.894; it scales both attack and
// defence.
float Quality(const UnitRecord& u) { return std::sqrt((u.experience + 1.0f) * (u.training + 0.8f)); }

// Only posture bits set in both the terrain flags and the unit's flags count. Bit 3 gives 1.5, and
// bits 2 and 1 each multiply by 1.5, up to 3.375.
float Posture(uint32_t terrainFlags, const UnitRecord& u) {
  float f = 1.0f;
  const uint32_t matched = terrainFlags & u.unitFlags & kUnitPostures;
  if (matched & (1u << 3)) f = 1.5f;
  if (matched & (1u << 2)) f = f * 1.5f;
  if (matched & (1u << 1)) f = f * 1.5f;
  return f;
}

int TargetType(const World& world, const UnitRecord& target, const UnitClassRecord& cls) {
  // An aircraft counting as a land target uses type 0. Types 4 and 5 drop to 3 while the target
  // has its speed bonus, and the result indexes attackValues, so it is capped at 5.
  if (CountsAsLandTarget(world, target)) return 0;
  int t = cls.targetType;
  if ((t == 4 || t == 5) && (target.unitFlags & kUnitSpeedBonus)) t = 3;
  return std::min(t, 5);
}

bool IsFortification(const World& world, const UnitRecord& u) {
  const UnitClassRecord* cls = UnitClassOf(world, u);
  return cls && (cls->flags & kClassFortification);
}

// The hex's lead gives cover: ready, confirmed and live.
const UnitRecord* CoveringLead(const HexCell* cell) {
  // Null when the lead is missing, dead, in reserve or provisional.
  const UnitRecord* lead = HexLead(cell);
  if (lead && CombatReady(*lead) && !(lead->unitFlags & kUnitProvisional)) return lead;
  return nullptr;
}

float DefenceOf(const World& world, const UnitRecord& target, const UnitClassRecord& cls, int mode) {
  const HexCell* cell = TargetCell(world, FirePosition(target));
  const uint32_t tflags = TerrainFlagsAt(world, cell);
  int dm = mode;
  float terrain = 1.0f;
  // An aircraft gets posture only, and while parked as a land target under fire other than
  // bombardment it defends with its covered value.
  if (target.kind == kUnitKindAir) {
    if (CountsAsLandTarget(world, target) && mode != kFireBombard) dm = kFireCovered;
    terrain = Posture(tflags, target);
  } else {
    const TerrainRecord* t = TerrainAt(world, cell);
    // For other units, the terrain's cover for the mode is raised to the covering lead's fourth
    // defence value, and tripled under close fire when that lead is a fortification. Cover 20 with
    // entrenchment 50 gives 2.0 x 1.5 = 3.0 before posture.
    int cover = t ? cf::TerrainCover(*t, mode) : 0;
    if (const UnitRecord* lead = CoveringLead(cell)) {
      if (const UnitClassRecord* leadClass = UnitClassOf(world, *lead)) {
        cover = std::max(cover, static_cast<int>(leadClass->defenceValues[3]));
        if ((leadClass->flags & kClassFortification) && mode == kFireClose) cover = cover * 3;
      }
    }
    // Covers below 3 count as none at all.
    const float c = cover < 3 ? 1.0f : static_cast<float>(cover) / 10.0f;
    terrain = (static_cast<float>(target.entrenchment) / 100.0f + 1.0f) * c * Posture(tflags, target);
  }
  // Reserve halves the terrain factor. The trailing strength term keeps the defence above zero for
  // any target with strength, which UnitFireAtUnit divides by.
  if (InReserve(target)) terrain = terrain * 0.5f;
  const float d = FireRating(cls.defenceValues[dm]);
  return d * d * (target.morale + 0.2f) * (target.efficiency + 0.2f) * Quality(target) * target.strength * terrain +
         target.strength;
}

int HoldSetting(const UnitRecord& u) { return static_cast<int>(OrderHoldSetting(u.orders[kOrdersWord])); }

void PostFireMessage(World& world, int player, uint32_t type, const MessageParams& params) {
  PlayerRecord& recipient = world.players[player & 31];
  PostPlayerMessage(world, recipient, player & 31, type, nullptr, params);
}

void BroadcastFire(World& world, int player, uint32_t type, const MessageParams& params) {
  // The same message type fills every type slot of the broadcast.
  BroadcastPlayerMessage(world, world.players[player & 31], type, type, type, type, nullptr, params);
}

// The hex's people (level squared plus 99, none at level 0) and those the
// settlement's state block holds beyond them.
float HexPeopleBase(const World& world, const HexCell* cell) {
  // Level 3 gives 9 + 99 = 108 people.
  const TerrainRecord* t = TerrainAt(world, cell);
  const int level = t ? cf::TerrainPopulationLevel(*t) : 0;
  return level == 0 ? 0.0f : static_cast<float>(level * level + 99);
}

// People killed on a settlement's hex: the owner's figures fall with them.
void KillPeople(World& world, UnitRecord& settlement, float killed) {
  // The share is the fraction of the owner's population killed, or 1 when the toll reaches the
  // whole population or the population is zero. 100 killed out of 1000 cuts soldiers by a tenth
  // and approval by 5 percent, and leaves a population of 900.
  PlayerRecord& owner = world.players[settlement.owner & 31];
  const float total = owner.population;
  const float share = (killed >= total || total <= 0.0f) ? 1.0f : killed / total;
  owner.soldiers = std::max(0.0f, owner.soldiers - share * owner.soldiers);
  // Population never drops below 1.
  owner.population = std::max(1.0f, total - killed);
  // The toll is added to three casualty slots 4 bytes apart and to the separate D slot.
  for (int i = 0; i < 3; ++i) uf::SetReal(owner, uf::kCasualties + 4 * static_cast<size_t>(i),
                                          uf::Real(owner, uf::kCasualties + 4 * static_cast<size_t>(i)) + killed);
  uf::SetReal(owner, uf::kCasualtiesD, uf::Real(owner, uf::kCasualtiesD) + killed);
  owner.approval = owner.approval * (1.0f - share / 2.0f);
}

void HitSettlement(World& world, UnitRecord& target, float loss, bool destroyed) {
  HexCell* cell = TargetCell(world, FirePosition(target));
  if (!cell) return;
  HexExtra* extra = GetHexExtra(world, *cell);
  const float base = HexPeopleBase(world, cell);
  const float people = base + (extra ? HexSettlementPopulation(*extra) : 0.0f);
  // When the settlement is destroyed everyone dies and the extra block is emptied. Otherwise
  // people times loss die, and the block keeps only the survivors beyond the terrain's base: 208
  // people and a loss of 0.1 kill 20.8 and leave 208 - 20.8 - 108 = 79.2.
  const float killed = destroyed ? people : people * loss;
  KillPeople(world, target, killed);
  if (extra) SetHexSettlementPopulation(*extra, destroyed ? 0.0f : std::max(0.0f, people - killed - base));
}

bool LocalSideSpots(const World& world, uint32_t position) {
  const uint32_t rules = world.scenario.head.gameFlags;
  // Without fog every hex counts as spotted by the local side, so the destruction effect always
  // plays.
  if (!(rules & kGameFlagFog)) return true;
  return SideSpotsHex(world, position, world.gameState.localPlayer);
}

// The hex target is cleared only together with a matching unit target.
void ClearTargetIn(OrderBlock& o, uint32_t id) {
  if (o[kFireUnit] == id) {
    o[kFireUnit] = 0;
    o[kFireHex] = 0;
  }
}

// The firer's reward and the news of a kill; the target goes.
void ResolveKill(World& world, UnitRecord& a, UnitRecord& t, const UnitClassRecord& tc) {
  // An ordinary unit raises the firer's kill count and both owners are told; a facility posts
  // messages by its class flags and refreshes its hex; stock only tells the firer. Every unit
  // UnitDestroy reports is booked to the firer.
  const uint32_t at = FirePosition(t);
  const int owner = t.owner & 31;
  const bool stock = (t.unitFlags & kUnitStock) != 0;
  const bool facility = (t.unitFlags & kUnitFacility) != 0;
  const auto classNumber = static_cast<uint32_t>(t.classIndex);
  if (!stock && !facility) {
    a.kills = static_cast<int16_t>(a.kills + 1);
    PostFireMessage(world, owner, kMsgUnitDestroyed, MessageParams{t.id, classNumber, at});
    PostFireMessage(world, a.owner, kMsgEnemyUnitDestroyed, MessageParams{t.id});
  } else if (facility) {
    if (tc.flags & kClassSettlementPopulation) {
      HitSettlement(world, t, 0.0f, true);
      PostFireMessage(world, owner, kMsgSettlementRazed, MessageParams{at});
      BroadcastFire(world, owner, kMsgSettlementRazedNews, MessageParams{at});
    } else {
      if (tc.flags & kClassSettlement) {
        if (HexCell* cell = TargetCell(world, at)) StackSideEffects(world, *cell, 0, 0, -1);
        PostFireMessage(world, owner, kMsgSettlementFacilityDestroyed, MessageParams{classNumber, at});
        BroadcastFire(world, owner, kMsgSettlementFacilityDestroyedNews,
                  MessageParams{static_cast<uint32_t>(owner), classNumber, at});
      }
      if (tc.flags & kClassProduction) {
        PostFireMessage(world, owner, kMsgProductionDestroyed, MessageParams{classNumber, at});
        BroadcastFire(world, owner, kMsgProductionDestroyedNews, MessageParams{static_cast<uint32_t>(owner), classNumber});
      }
      if (tc.flags & kClassRoad) BroadcastFire(world, owner, kMsgRoadDestroyedNews, MessageParams{static_cast<uint32_t>(owner), at});
    }
    UnitHexRefresh(world, t);
  } else {
    PostFireMessage(world, a.owner, kMsgEnemyStockDestroyed, MessageParams{t.id});
  }
  // Read before UnitDestroy so the effect uses the target's position at the moment it was hit.
  const int32_t pixelX = CheckedTrunc(t.pixelX);
  const int32_t pixelY = CheckedTrunc(t.pixelY);
  const int n = UnitDestroy(world, t, 0);
  PlayerRecord& firer = world.players[a.owner & 31];
  for (size_t i = 0; i < 3; ++i) uf::SetInt(firer, uf::kUnitsDestroyed + 4 * i, uf::Int(firer, uf::kUnitsDestroyed + 4 * i) + n);
  CountUnitsDestroyed(world, n);
  a.experience += 0.02f;
  // Morale grows by 10 percent while below 1.0 and by 1 percent from 1.0 up.
  a.morale = a.morale * (a.morale < 1.0f ? 1.1f : 1.01f);
  if (a.fireTarget == t.id) a.fireTarget = 0;
  // Both the order block and its shown copy drop the dead target.
  if (a.orders[kFireUnit] == t.id) {
    ClearTargetIn(a.orders, t.id);
    ClearTargetIn(a.ordersShown, t.id);
  }
  if (LocalSideSpots(world, at)) NotifyUnitDestroyedByFire(at, pixelX, pixelY, tc.destructionSound);
}

void ResolveSurvival(World& world, UnitRecord& a, UnitRecord& t, const UnitClassRecord& tc, int mode, float q,
                     float loss) {
  const bool stock = (t.unitFlags & kUnitStock) != 0;
  const bool facility = (t.unitFlags & kUnitFacility) != 0;
  if (!stock && !facility) {
    const bool air = tc.targetType == kTargetTypeAir;
    // With q as attack over defence, bombardment adds sqrt(q)/3 disruption to air targets and q/6
    // to others; other fire adds q/20 and q/10.
    if (mode == kFireBombard) {
      t.disruption += air ? std::sqrt(q) / 3.0f : q / 6.0f;
    } else {
      t.disruption += air ? q / 20.0f : q / 10.0f;
      // A target with morale 0.8 and hold setting 1 can bear 0.45 disruption. Past that it reacts
      // toward the firer's hex and loses a tenth of its morale, unless it moves while turning.
      const float bearable = t.morale * 0.25f + static_cast<float>(HoldSetting(t)) * 0.25f;
      if (t.disruption > bearable && !(t.unitFlags & kUnitMovesWhileTurning)) {
        UnitReactToAttack(world, t, FirePosition(a));
        t.morale = t.morale * 0.9f;
      }
    }
    // Each surviving hit costs one step of entrenchment, and a loss above 1.0 adds further
    // experience and a further morale cost.
    if (t.entrenchment != 0) --t.entrenchment;
    t.experience += 0.001f;
    t.morale = t.morale * 0.995f;
    if (loss > 1.0f) {
      t.experience += 0.002f;
      t.morale = t.morale * 0.99f;
    }
  }
  if (facility) {
    if (tc.flags & kClassSettlementPopulation) HitSettlement(world, t, loss, false);
    const auto classNumber = static_cast<uint32_t>(t.classIndex);
    PostFireMessage(world, t.owner, kMsgFacilityHit, MessageParams{classNumber, FirePosition(t)});
    PostFireMessage(world, t.owner, kMsgFacilityHitShort, MessageParams{classNumber});
  }
  // The cap at 1 keeps the attack factor 1.01 - disruption at 0.01 or more. The stepped flag and
  // the table countdown are cleared on every surviving hit, whether or not the target is a
  // facility.
  t.disruption = std::min(1.0f, t.disruption);
  t.unitFlags &= ~kUnitStepped;
  if (t.tableEntry) t.tableEntry->countdown = 0;
}

// What the target's region makes of being fired on by one it is not at war
// with.
void Complain(World& world, const UnitRecord& a, const UnitRecord& t, uint32_t at, uint32_t classNumber) {
  // Only relation codes 4 and 2 between the target's owner and the firer produce messages, and
  // fire from the owner's own units gives code 0. Under code 4 on the owner's own hex, the owner
  // first resolves relations with 3, and a nonzero result posts nothing.
  const int owner = t.owner & 31;
  const int firer = a.owner & 31;
  const bool facility = (t.unitFlags & kUnitFacility) != 0;
  const HexCell* cell = TargetCell(world, at);
  const int hexOwner = cell ? CellOwner(cell->word) : 0;
  const int code = owner == firer ? 0 : RelationCode(world, owner, firer);
  if (code == 4) {
    if (hexOwner == owner) {
      // The region reacts; a strike it answers as an undeclared attack
      // needs no complaint besides.
      if (ResolveRelations(world, world.players[owner], firer, 3) != 0) return;
      if (facility)
        PostFireMessage(world, owner, kMsgFacilityFiredOnAtHome, MessageParams{classNumber, at, static_cast<uint32_t>(firer)});
      else
        PostFireMessage(world, owner, kMsgUnitFiredOnAtHome, MessageParams{static_cast<uint32_t>(firer)});
    } else {
      // On another region's hex the message names that hex's owner.
      PostFireMessage(world, owner, kMsgUnitFiredOnAbroad,
           MessageParams{t.id, static_cast<uint32_t>(hexOwner), static_cast<uint32_t>(firer)});
    }
  } else if (code == 2) {
    if (facility)
      PostFireMessage(world, owner, kMsgFacilityFiredOnByRelated, MessageParams{classNumber, at, static_cast<uint32_t>(firer)});
    else
      PostFireMessage(world, owner, kMsgUnitFiredOnByRelated,
           MessageParams{t.id, static_cast<uint32_t>(hexOwner), static_cast<uint32_t>(firer)});
  }
}

}  // namespace

bool CountsAsLandTarget(const World& world, const UnitRecord& target) {
  // Only an aircraft that is neither engaged nor marked as moved counts; a carrier aircraft must
  // also be in base.
  if (target.kind != kUnitKindAir) return false;
  if ((target.orders[kOrderFlags] & kOrderEngaged) || (target.unitFlags & kUnitMoved)) return false;
  const UnitClassRecord* cls = UnitClassOf(world, target);
  const bool carrierAircraft = cls && cls->movementType == kCarrierAircraft;
  return !carrierAircraft || (target.unitFlags & kUnitInBase) != 0;
}

FireValues UnitFireValues(const World& world, const UnitRecord& a, const UnitRecord& t, int mode) {
  FireValues out;
  out.mode = mode;
  const UnitClassRecord* ac = UnitClassOf(world, a);
  const UnitClassRecord* tc = UnitClassOf(world, t);
  if (!ac || !tc) return out;
  const int type = TargetType(world, t, *tc);
  const HexCell* tcell = TargetCell(world, FirePosition(t));
  // Direct fire on a land-class target that is not a facility becomes covered fire when a
  // fortification leads the hex or the terrain is covered. The switched mode is returned and used
  // for the defence as well.
  if (mode == kFireDirect && tc->kind == 0 && !(tc->flags & kClassFacility)) {
    const UnitRecord* lead = CoveringLead(tcell);
    if ((lead && IsFortification(world, *lead)) || (TerrainFlagsAt(world, tcell) & kTerrainCovered))
      out.mode = kFireCovered;
  }
  const float v = FireRating(out.mode == kFireCovered ? ac->coveredAttack : ac->attackValues[type]);
  float posture = Posture(TerrainFlagsAt(world, TargetCell(world, FirePosition(a))), a);
  // Having moved, or being ordered to move, halves the posture of classes with the halved-airborne
  // flag.
  if (((a.unitFlags & kUnitMoved) || (a.orders[kOrderFlags] & kOrderMoving)) && (ac->flags & kClassHalvedAirborne))
    posture = posture * 0.5f;
  // The 0.2 added to morale and to efficiency keeps a unit at zero in either from losing all
  // attack.
  out.attack = v * v * (a.morale + 0.2f) * (a.efficiency + 0.2f) * (1.01f - a.disruption) * Quality(a) * a.strength *
               posture;
  out.defence = DefenceOf(world, t, *tc, out.mode);
  return out;
}

// Returns 1 for a resolved shot and 0 when a class is missing or strength, attack or defence is
// not positive. fireTargetPos is set even then, once the strength check has passed.
int UnitFireAtUnit(World& world, UnitRecord& a, UnitRecord& t, int mode, float hitChance) {
  // A target without strength would divide by a defence of 0.
  if (!(t.strength > 0.0f)) return 0;
  const UnitClassRecord* ac = UnitClassOf(world, a);
  const UnitClassRecord* tc = UnitClassOf(world, t);
  const uint32_t at = FirePosition(t);
  a.fireTargetPos = at;
  if (!ac || !tc) return 0;
  const FireValues fv = UnitFireValues(world, a, t, mode);
  float attack = fv.attack;
  if (!(attack > 0.0f) || !(fv.defence > 0.0f)) return 0;

  // Counts the ready units in the firer's own chain, except for facilities and kinds 4 and up.
  // More than 7 share the limit, so 10 ready units fire at 7/10 of their attack.
  if (!(a.unitFlags & kUnitFacility) && a.kind < 4) {
    int ready = 0;
    if (const HexCell* own = TargetCell(world, FirePosition(a)))
      if (const HexUnitStack* stack = LoadHexStack(*own))
        for (const UnitRecord* u = stack->chainA[a.kind]; u; u = u->nextInChainA) ready += CombatReady(*u) ? 1 : 0;
    if (static_cast<float>(ready) > kCrowdingLimit) attack = attack * (kCrowdingLimit / static_cast<float>(ready));
  }
  if (fv.mode == kFireBombard && tc->strengthPerSize > 0)
    attack = (t.strength / static_cast<float>(tc->strengthPerSize)) * attack * kBombardFactor;
  if ((a.unitFlags & kUnitStock) && !(tc->flags & kClassSpecialImmune)) {
    if (ac->flags & kClassSpecialWeaponB)
      attack = attack * kSpecialFactorB;
    else if (ac->flags & kClassSpecialWeaponA)
      attack = attack * kSpecialFactorA;
  }

  const float d = fv.defence;
  // r grows with the target's strength as well as with the attack-to-defence ratio.
  const float r = attack * t.strength / d;
  float p = hitChance;
  // A hit chance below 1 is scaled by 80 over target size plus 10 and capped at 1: size 30 with
  // chance 0.5 gives 1.0, and size 70 with chance 0.5 gives 0.5.
  if (p < 1.0f) p = std::min(1.0f, 80.0f / (static_cast<float>(tc->targetSize) + 10.0f) * p);
  // With r of 40 and p of 1, the loss is sqrt(4) = 2 strength points.
  float loss = std::sqrt(r / 10.0f) * p;
  float cap = t.strength;
  // A firer without the long-range flag removes no more than its own strength, or ten times that
  // for classes with one point per size.
  if (!(ac->flags & kClassLongRange))
    cap = std::min(t.strength, ac->strengthPerSize == 1 ? a.strength * 10.0f : a.strength);
  // A facility's loss is rescaled to loss/40 plus loss times strength before the cap is applied.
  if ((t.unitFlags & kUnitFacility) && loss > 0.0f) loss = loss / 40.0f + loss * t.strength;
  loss = std::min(loss, cap);
  if (loss > 0.0f) ApplyStrengthLoss(world, t, loss);

  const float threshold = tc->strengthPerSize == 1
                              ? ((tc->flags & kClassFacility) ? kSurvivalSingleFacility : kSurvivalSingleItem)
                              : kSurvivalDefault;
  // Read after the loss is applied but before the outcome, which may destroy the target.
  const bool stockTarget = (t.unitFlags & kUnitStock) != 0;
  // A destroyed facility loses its class with its hex's refresh.
  const auto classNumber = static_cast<uint32_t>(t.classIndex);
  if (t.strength >= threshold)
    ResolveSurvival(world, a, t, *tc, fv.mode, attack / d, loss);
  else
    ResolveKill(world, a, t, *tc);
  // Stock targets bring no complaint; other targets do, whether they survived or not.
  if (!stockTarget) Complain(world, a, t, at, classNumber);
  CountShotResolved(world);
  return 1;
}

// Fires bombardment at each ready, uncarried unit of chains 0 and 2 and then at the hex's lead,
// with the chance falling by a fifth after each shot: 1.0, 0.8, 0.64. A chance of zero fires
// nothing.
void UnitFireAtHex(World& world, UnitRecord& a, uint32_t position, float hitChance) {
  a.fireTargetPos = position;
  if (!(hitChance > 0.0f)) return;
  HexCell* cell = TargetCell(world, position);
  HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  if (!stack) return;
  // Shots destroy units and take them out of the chains: walk a copy.
  std::vector<UnitRecord*> targets;
  for (int category : {0, 2})
    for (UnitRecord* u = stack->chainA[category]; u; u = u->nextInChainA) targets.push_back(u);
  float chance = hitChance;
  for (UnitRecord* u : targets) {
    if (!CombatReady(*u) || u->carrier != 0) continue;
    UnitFireAtUnit(world, a, *u, kFireBombard, chance);
    chance = chance * 0.8f;
  }
  UnitRecord* lead = stack->lead;
  // The lead is fired at if it is live and not provisional; its reserve state is not checked here.
  if (lead && IsUnitLive(*lead) && !(lead->unitFlags & kUnitProvisional))
    UnitFireAtUnit(world, a, *lead, kFireBombard, chance);
}

// Removes loss from u, takes the same fraction f from its fuel, ammunition and supply, and returns
// the value lost, including that of cargo and held units. A unit with no strength loses nothing
// and returns 0.
float ApplyStrengthLoss(World& world, UnitRecord& u, float loss) {
  if (!(u.strength > 0.0f)) return 0.0f;
  const float f = std::min(1.0f, loss / u.strength);
  u.unitFlags &= ~kUnitFullySupplied;
  u.fuel -= f * u.fuel;
  u.ammo -= f * u.ammo;
  u.supply -= f * u.supply;
  const UnitClassRecord* cls = UnitClassOf(world, u);
  PlayerRecord& owner = world.players[u.owner & 31];
  float v = (cls ? static_cast<float>(cls->valuePerPoint) : 0.0f) * loss;
  const bool facility = (u.unitFlags & kUnitFacility) != 0;
  // A facility's loss goes 90 percent to its owner's soldiers, and only a tenth is booked as unit
  // loss.
  if (facility) {
    owner.soldiers += 0.9f * v;
    v = 0.1f * v;
  }
  if (v != 0.0f) BookUnitLoss(owner, v);
  // Only a unit outside any carrier walks its cargo chain, and the guard and the self check end a
  // chain that loops. Cargo loses the same fraction, applied recursively.
  if (u.carrier == 0) {
    uint32_t next = u.cargoNext;
    for (int guard = 0; next != 0 && guard < 100000; ++guard) {
      UnitRecord* x = FindUnitById(world, next);
      if (!x || x == &u) break;
      next = x->cargoNext;
      if (x->unitFlags & kUnitStock) {
        if (x->strength > 0.0f) {
          // A stock item is counted whole: the carrier's loss leaves at least one.
          const float left = x->strength - f * x->strength;
          // A stock item of 3 hit at f 0.8 would keep 0.6, so it is held at min(3, 1) = 1; an item
          // already below 1 keeps its strength.
          x->strength = left < kStockCargoFloor ? std::min(x->strength, kStockCargoFloor) : left;
        }
      } else {
        v += ApplyStrengthLoss(world, *x, f * x->strength);
      }
    }
  }
  u.strength -= loss;
  if (!facility) return v;

  HexCell* cell = TargetCell(world, FirePosition(u));
  if (!cell) return v;
  const TerrainRecord* terrain = TerrainAt(world, cell);
  HexUnitStack* stack = LoadHexStack(*cell);
  // On a hex whose terrain has movement value 0 at index 0, the progress of both slots is capped
  // at the facility's new strength.
  if (terrain && cf::TerrainMovement(*terrain, 0) == 0 && stack && stack->extra) {
    for (int slot = 0; slot < 2; ++slot)
      SetHexSlotProgress(*stack->extra, slot, std::min(HexSlotProgress(*stack->extra, slot), u.strength));
  }
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  if (!lead || !CombatReady(*lead)) return v;
  const UnitClassRecord* leadClass = UnitClassOf(world, *lead);
  // Only a ready lead of base kind 0 that can load units passes. Its haven, air base and
  // settlement flags, checked in that order, choose category 2, 1 or 0.
  if (!leadClass || leadClass->baseKind != 0 || leadClass->loadableMask == 0) return v;
  int category = -1;
  if (leadClass->flags & kClassHaven)
    category = 2;
  else if (leadClass->flags & kClassAirBase)
    category = 1;
  else if (leadClass->flags & kClassSettlement)
    category = 0;
  if (category < 0) return v;
  const uint32_t here = FirePosition(u);
  // The owner's reserve units held at this hex lose the same fraction of their strength.
  ForEachTableUnit(world.unitTables, kUnitTableReserve, u.owner & 31, category, [&](UnitRecord& held) {
    if (held.tableEntry && held.tableEntry->position == here) v += ApplyStrengthLoss(world, held, f * held.strength);
  });
  ForEachTableUnit(world.unitTables, kUnitTableOnOrder, u.owner & 31, category, [&](UnitRecord& built) {
    if (!built.tableEntry || built.tableEntry->position != here) return;
    const UnitClassRecord* bc = UnitClassOf(world, built);
    if (!bc) return;
    // Units on order at this hex move buildWork a fraction f of the way to strengthPerSize x
    // buildWorkPerPoint x s + 1, where s is the target strength or its square root below 1. 10 per
    // size, 2 per point and a target of 4 give 81, so a buildWork of 1 hit at f 0.25 becomes 21.
    const float s = built.targetStrength >= 1.0f ? built.targetStrength : std::sqrt(std::max(0.0f, built.targetStrength));
    const float cap = static_cast<float>(bc->strengthPerSize) * bc->buildWorkPerPoint * s + 1.0f;
    built.buildWork += f * (cap - built.buildWork);
  });
  return v;
}
