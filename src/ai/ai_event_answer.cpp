/*
 * Sends a player's field units to answer the AI events it has queued or still holds standing.
 * AnswerMapEvents takes the player's newly queued events and inserts each into the worker's
 * standing list, which is kept in descending value. It then runs an Answer on each one;
 * AnswerStandingEvent runs an Answer on an event that is already standing. Answer::Run checks the
 * initiative bar and any named unit. Collect then walks the worker's field-unit lists for each
 * category that the event kind's response row names, striking stale or busy entries and filing
 * qualifying units into eight role slots by score. Send issues orders from those slots until the
 * event's wanted count, subKind, is met, and takes each sent unit off its category's field-unit
 * count.
 */
#include "ai/ai_event_answer.h"

#include <algorithm>
#include <atomic>
#include <cfloat>

#include "ai/ai_facility_defence.h"
#include "ai/ai_player_fields.h"
#include "ai/ai_unit_figures.h"
#include "ai/ai_worker_state.h"
#include "app/game_math.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "units/hex_geometry.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "units/unit_deploy.h"
#include "units/unit_order_issue.h"
#include "units/unit_player_fields.h"
#include "units/unit_queries.h"
#include "world/id_lookups.h"
#include "world/terrain_flags.h"
#include "world/text/rule_tables.h"
#include "world/world.h"

namespace {

// Each event kind's response row holds kSlots entries, so kind k's row starts at k * kSlots, and
// slot j takes only units whose class typeByte equals row[j].role.
constexpr int kSlots = 8;
constexpr uint16_t kKindFortified = 0;   // an attack on ground the region holds
constexpr uint16_t kKindNearbyAlarm = 15;
constexpr int kEventKinds = 16;
// A unit on move orders that carries either of these bits is struck from the field list rather
// than diverted.
constexpr uint32_t kOrderBusyWhileMoving = kOrderNarrowSearch | kOrderAimedAtLeader;
// Hex distance within which a second alarm of the same tick counts as covered by a standing one.
constexpr int kNearbyHexes = 2;

// A lower score is better: FileCandidate keeps the lower of two scores in a slot and carries the
// higher one on.
struct Candidate {
  UnitRecord* unit = nullptr;
  float score = 0.0f;
};

// Null when the index falls outside world.cells, whether negative or past the end; callers treat
// null as no usable cell.
const HexCell* CellAt(const World& world, uint32_t position) {
  const int64_t i = HexCellIndex(MapShape(world), position);
  if (i < 0 || static_cast<size_t>(i) >= world.cells.size()) return nullptr;
  return &world.cells[static_cast<size_t>(i)];
}

// A terrain index past the terrain table yields no flags instead of reading out of range.
uint32_t TerrainFlagsAt(const World& world, const HexCell& cell) {
  const size_t t = static_cast<size_t>(CellTerrain(cell.word));
  return t < world.terrains.size() ? TerrainFlags(world.terrains[t]) : 0;
}

// The target hex is fortified ground: its lead unit an active fortification,
// or covered terrain.
bool FortifiedTarget(const World& world, uint32_t position) {
  const HexCell* cell = CellAt(world, position);
  if (!cell) return false;
  if (cell->stack && cell->stack->lead) {
    const UnitRecord& lead = *cell->stack->lead;
    const UnitClassRecord* cls = UnitClassOf(world, lead);
    // A provisional or selected fortification does not make the hex fortified; the terrain then
    // decides.
    if (IsUnitLive(lead) && !(lead.unitFlags & kUnitProvisional) && cls && (cls->flags & kClassFortification) &&
        !(lead.unitFlags2 & kUnit2Selected))
      return true;
  }
  return (TerrainFlagsAt(world, *cell) & kTerrainCovered) != 0;
}

// Whether the unit may go to the hex: its own, a region's that lets units
// of its category in, or nobody's water.
bool MayEnter(const World& world, int player, int category, uint32_t position) {
  const HexCell* cell = CellAt(world, position);
  if (!cell) return false;
  const int owner = CellOwner(cell->word);
  if (owner == player) return true;
  if (owner != 0) {
    // Category 1 checks access kind 1, categories 2 and up check kind 2, and category 0 checks
    // kind 0. The mask has one bit per owner, so owner 5 is bit 5.
    const int accessKind = category == 1 ? 1 : (category >= 2 ? 2 : 0);
    return (unitfields::AccessMask(world.players[player], accessKind) >> owner) & 1u;
  }
  // Ground with owner 0 may be entered only when its terrain is water.
  return (TerrainFlagsAt(world, *cell) & kTerrainWater) != 0;
}

// Category 0 needs attack values 0 and 1 to sum to at least 1, and category 2 needs a nonzero
// value 6. Any other category never counts as rated.
bool HasRatingForOwnCategory(const UnitClassRecord& cls, int category) {
  if (category == 0) return (cls.attackValues[0] + cls.attackValues[1]) >= 1;
  if (category == 2) return cls.attackValues[6] != 0;
  return false;
}

// A long-range unit answering an attack: the hex must be seen, and friends
// must hold it, as the region counts a facility's defenders.
bool GroupMayAnswer(const World& world, const PlayerRecord& player, uint32_t position) {
  return DefendersPresent(world, player, position) > 0;
}

// The load the unit may still take: its capacity less what its cargo
// carries beyond its carrying capacity.
float LoadCapacity(const World& world, const UnitRecord& unit, const UnitClassRecord& cls) {
  // Example: fuelCapacity 10, strength 2 and carryCapacity 3 give a capacity of 20. Cargo carrying
  // 9 exceeds 3 * 2 = 6 by 3, leaving 17, and the result is never below 0.
  float capacity = cls.fuelCapacity * unit.strength;
  if (unit.carrier == 0 && aifig::CarriedValue(unit) == 0.0f) {
    float carried = 0.0f;
    for (uint32_t id = unit.cargoNext; id != 0;) {
      const UnitRecord* q = FindUnitById(world, id);
      // A chain id that no longer resolves ends the walk with what has been summed so far.
      if (!q) break;
      const UnitClassRecord* qc = UnitClassOf(world, *q);
      if (q->strength > 0.0f && qc)
        carried += UnitLoadTotal(world, *q, true, true, true) + qc->weight * q->strength + q->ammo;
      id = q->cargoNext;
    }
    const float excess = carried - cls.carryCapacity * unit.strength;
    if (excess > 0.0f) capacity = std::max(0.0f, capacity - excess);
  }
  return capacity;
}

// Rejects a unit whose wear is above 0.2, whose second stock is under half its load capacity,
// whose first stock is under half its ammo capacity, or whose strength is below a floor.
bool FitForService(const World& world, const UnitRecord& unit, const UnitClassRecord& cls) {
  if (aifig::Wear(unit) > 0.2f) return false;
  if (LoadCapacity(world, unit, cls) / 2.0f > aifig::SecondStock(unit)) return false;
  if (cls.ammoCapacity * unit.strength / 2.0f > aifig::FirstStock(unit)) return false;
  // The floor falls by 0.2 of strengthPerSize per L1 step: with strengthPerSize 10, L1 0 needs
  // strength 9.5 and L1 1 needs 7.5.
  const float least = (0.95f - 0.2f * static_cast<float>(aifig::L1(unit))) * static_cast<float>(cls.strengthPerSize);
  return unit.strength >= least;
}

// Picks the category's attack pair, choosing between the fortified and open pair for category 0,
// then computes 2000 / pair * distance / (U1 + 0.1) * (1 + 0.04 * U2). Example: pair 5, distance
// 8, U1 0.9 and U2 0 give 3200.
float UnitAnswerScore(const World& world, const UnitRecord& unit, const UnitClassRecord& cls, int category, uint32_t hex,
            int32_t distance) {
  int pair = 0;
  if (category == 0)
    pair = FortifiedTarget(world, hex) ? cls.attackValues[0] + cls.attackValues[1]
                                       : cls.attackValues[2] + cls.attackValues[3];
  else if (category == 1)
    pair = (cls.attackValues[4] + cls.attackValues[5]);
  else
    pair = (cls.attackValues[6] + cls.attackValues[7]);
  // A class with no rating at all for the job is the last choice, never a
  // division by zero.
  if (pair <= 0) return FLT_MAX;
  const float p = static_cast<float>(pair);
  return 2000.0f / p * static_cast<float>(distance) / (aifig::U1(unit) + 0.1f) *
         (1.0f + 0.04f * static_cast<float>(aifig::U2(unit)));
}

// Files a candidate into the first slot that takes its role, displacing a
// worse one, which then goes on down the slots.
void FileCandidate(const World& world, const AiRequestResponse* row, Candidate slots[kSlots], Candidate c) {
  // Slots are tried in order, so a displaced unit can only move to a later slot. A candidate still
  // in hand after the last slot is dropped.
  for (int j = 0; j < kSlots && c.unit; ++j) {
    const UnitClassRecord* cls = UnitClassOf(world, *c.unit);
    if (!cls || cls->typeByte != row[j].role) continue;
    if (row[j].flag) {
      // A flagged slot takes kind-0 units only at speed 40 or more and kind-1 units only of
      // movement type 7; other kinds pass.
      if (c.unit->kind == 0 && cls->speed < 40) continue;
      if (c.unit->kind == 1 && cls->movementType != 7) continue;
    }
    if (!slots[j].unit) {
      slots[j] = c;
      return;
    }
    if (slots[j].score > c.score) std::swap(slots[j], c);
  }
}

class Answer {
 public:
  // p_ is the player's index, taken from its position within world.players.
  Answer(World& world, PlayerRecord& player, AiWorkerState& state)
      : world_(world), player_(player), state_(state), p_(static_cast<int>(&player - world.players)) {}

  void Run(StandingEvent& standing) {
    const AiEvent& e = standing.event;
    const int32_t initiative = player_.displayPolicy.milinitiativeoff;
    // The bar rises as initiative falls. At initiative 100 any value above 0 passes, at 50 the
    // value must exceed 5000, and at 0 it must exceed 10000. An event whose assigned count already
    // reaches subKind is skipped.
    if (static_cast<int32_t>(e.value) <= (100 - initiative) * 100 || standing.assigned >= e.subKind) return;
    named_ = nullptr;
    // A named unit must be live, unselected, not carried and seen by this player; otherwise the
    // event gets no units this time.
    if (e.third != 0) {
      named_ = FindUnitById(world_, e.third);
      if (!named_ || !IsUnitLive(*named_) || (named_->unitFlags2 & kUnit2Selected) || named_->carrier != 0 ||
          !((named_->seenBy >> p_) & 1u))
        return;
    }
    if (e.kind >= kEventKinds) return;
    const AiRequestResponse* row = &RuleTablesOf(world_).aiParams.requestResponses[e.kind * kSlots];
    Candidate slots[kSlots];
    // Only categories 0 to 3 that some slot of the row names are collected, so each field list is
    // walked at most once per run.
    for (int category = 0; category < 4; ++category) {
      bool named = false;
      for (int j = 0; j < kSlots; ++j) named = named || row[j].category == category;
      if (named) Collect(e, category, row, slots);
    }
    Send(standing, slots);
  }

 private:
  // Overwrites the list entry so later passes skip it, and lowers the category's field-unit count
  // without going below zero.
  void Strike(uint32_t& entry, int category) {
    entry = kStruckFieldUnit;
    const uint16_t count = aifields::FieldUnitCount(player_, category);
    if (count > 0) aifields::SetFieldUnitCount(player_, category, static_cast<uint16_t>(count - 1));
  }

  void Collect(const AiEvent& e, int category, const AiRequestResponse* row, Candidate slots[kSlots]) {
    // Entries are taken by reference so Strike can mark them in place.
    for (uint32_t& entry : state_.fieldUnits[category]) {
      if (entry == kStruckFieldUnit) continue;
      UnitRecord* u = FindUnitById(world_, entry);
      const UnitClassRecord* cls = u ? UnitClassOf(world_, *u) : nullptr;
      if (!u || !cls || !IsUnitLive(*u)) {
        Strike(entry, category);
        continue;
      }
      const uint32_t order = aifig::OrderState(*u);
      const bool standingOrders = (order & kOrderMove) != 0;
      // Strikes a unit that may not auto-deploy, holds orders other than move, is immobile in
      // base, or is moving on a narrow search or aimed at a leader.
      if ((aifig::Placement(*u) & kPostureNoAutoDeploy) || (order != 0 && !standingOrders) ||
          (cls->movementType == 0 && (u->unitFlags & kUnitInBase)) ||
          (standingOrders && (order & kOrderBusyWhileMoving))) {
        Strike(entry, category);
        continue;
      }
      float score = 0.0f;
      // A unit that does not qualify for this event stays listed for later events.
      if (AiUnitQualifies(world_, player_, *u, e, &score)) FileCandidate(world_, row, slots, Candidate{u, score});
    }
  }

  void Send(StandingEvent& standing, Candidate slots[kSlots]) {
    const AiEvent& e = standing.event;
    // The clock moves the tick on outside the simulation lock.
    const uint32_t tick = CurrentTickNow(world_.gameState);
    // On ticks whose low two bits are zero the slot walk starts one slot later.
    const uint32_t extra = (tick & 3u) == 0 ? 1u : 0u;
    const float hexSize = static_cast<float>(static_cast<int32_t>(world_.mapHeader.hexScale));
    // With a named unit, the target is that unit's current hex rather than the event's position.
    const uint32_t target = named_ ? MakeHexPos(named_->x, named_->y) : e.position;
    const HexCell* cell = CellAt(world_, target);
    const bool occupiedByOthers = !cell || CellOwner(cell->word) != p_;
    // Slots are visited round-robin from assigned (plus extra), each at most once. The loop ends
    // as soon as the wanted count is reached.
    for (uint32_t t = 0; t < kSlots && standing.assigned < e.subKind; ++t) {
      Candidate& c = slots[(standing.assigned + t + extra) % kSlots];
      if (!c.unit) continue;
      UnitRecord& unit = *c.unit;
      const UnitClassRecord* cls = UnitClassOf(world_, unit);
      if (!cls) continue;
      // Grouped classes answer a fortified-ground event only at value 1500 or more, and only when
      // the target really is fortified.
      if (aifig::Grouped(*cls) && e.kind == kKindFortified && (e.value < 1500 || !FortifiedTarget(world_, target)))
        continue;
      // Example: hex size 20 and stockRange 300 give a reach of 180. Value 2000 on the player's
      // own hex gives an urgency of 500. A unit 8 hexes away (160) is sent, but one 9 away (180)
      // is not, because the test is strict.
      const float reach = cls->stockRange / 3.0f + 4.0f * hexSize;
      const float urgency = static_cast<float>(e.value) / (occupiedByOthers ? 8.0f : 4.0f);
      const float way = static_cast<float>(AiHexDistance(world_, MakeHexPos(unit.x, unit.y), target)) * hexSize;
      if (!(way < std::min(reach, urgency))) continue;
      // A unit held in reserve is placed on the map before it gets its order.
      if (aifig::Placement(unit) & kPostureInReserve) (void)PlaceUnitOnMap(world_, unit);
      // The attack order goes only to movement-type-0 units answering a fortified-ground event of
      // value 1000 or more; all others get the move order.
      const int order = e.kind == kKindFortified && e.value >= 1000 && cls->movementType == 0
                            ? kAnswerAttackOrder
                            : kAnswerMoveOrder;
      // Values above 3000 pass the full reach as the order's range; lower values pass the way
      // itself, such as 160.
      const float range = static_cast<float>(e.value) / 1000.0f > 3.0f ? reach : way;
      IssueUnitOrder(world_, unit, order, target, nullptr, named_, 0, 0, CheckedTrunc(range));
      standing.assigned += 1;
      // The count lowered is that of the unit's own kind & 3.
      const int category = unit.kind & 3;
      const uint16_t count = aifields::FieldUnitCount(player_, category);
      if (count > 0) aifields::SetFieldUnitCount(player_, category, static_cast<uint16_t>(count - 1));
      c.unit = nullptr;
      // For a fortified-ground event, the first ungrouped unit sent ends the run.
      if (e.kind == kKindFortified && !aifig::Grouped(*cls)) return;
    }
  }

  World& world_;
  PlayerRecord& player_;
  AiWorkerState& state_;
  const int p_;
  // Reset at each Run, set only when the event names a unit, and read by Send for the target and
  // the order.
  UnitRecord* named_ = nullptr;
};

}  // namespace

int32_t AiHexDistance(const World& world, uint32_t a, uint32_t b) { return HexRangeDistance(MapShape(world), a, b); }

bool AiUnitQualifies(const World& world, const PlayerRecord& player, const UnitRecord& unit, const AiEvent& e,
                     float* score) {
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  if (!cls) return false;
  const int p = static_cast<int>(&player - world.players);
  const int category = unit.kind & 3;
  const int32_t initiative = player.displayPolicy.milinitiativeoff;
  const uint32_t order = aifig::OrderState(unit);
  const uint32_t here = MakeHexPos(unit.x, unit.y);
  const int32_t distance = AiHexDistance(world, e.position, here);
  if (order & kOrderMove) {
    // On standing orders: only a call urgent enough for its aggressiveness,
    // and none that would turn it back from a nearer goal it keeps.
    const int32_t bar = (5 - static_cast<int32_t>(aifig::L2(unit))) * 2000 - 60 * initiative;
    if (static_cast<int32_t>(e.value) < bar) return false;
    if (AiHexDistance(world, aifig::OrderTarget(unit), here) < distance && !(order & kOrderKeepsRoute)) return false;
  } else if (!aifig::Grouped(*cls) && !(cls->flags & kClassNeverSurrenders)) {
    const bool rated = HasRatingForOwnCategory(*cls, category);
    const HexCell* cell = CellAt(world, here);
    const bool ownGround = cell && CellOwner(cell->word) == p;
    const bool fuelled = cls->fuelCapacity * unit.strength / 4.0f <= aifig::SecondStock(unit);
    if (!(rated && (ownGround || fuelled)) && !MayEnter(world, p, category, e.position)) return false;
  } else if (aifig::Grouped(*cls) && e.kind == kKindFortified && !GroupMayAnswer(world, player, e.position)) {
    return false;
  }
  if (!FitForService(world, unit, *cls)) return false;
  // The score is optional; callers that only ask whether a unit qualifies pass null.
  if (score) *score = UnitAnswerScore(world, unit, *cls, category, e.position, distance);
  return true;
}

void AnswerStandingEvent(World& world, PlayerRecord& player, StandingEvent& standing) {
  const int p = static_cast<int>(&player - world.players);
  // Worker state is indexed by the player's number & 31.
  Answer answer(world, player, g_aiWorkers[p & 31]);
  answer.Run(standing);
}

void AnswerMapEvents(World& world, PlayerRecord& player) {
  const int p = static_cast<int>(&player - world.players);
  std::vector<AiEvent> taken = g_aiEvents.TakeAll(p);
  if (taken.empty()) return;
  AiWorkerState& state = g_aiWorkers[p & 31];
  Answer answer(world, player, state);
  for (AiEvent& e : taken) {
    auto& standing = state.standing;
    // Inserts before the first standing event of equal or lower value, which keeps the list
    // descending and puts the new event in front of its equals.
    const auto at = std::find_if(standing.begin(), standing.end(),
                                 [&](const StandingEvent& s) { return s.event.value <= e.value; });
    // The index is taken before insertion, which may reallocate; afterwards standing[index] is the
    // new event.
    const size_t index = static_cast<size_t>(at - standing.begin());
    if (index < standing.size()) {
      const AiEvent& behind = standing[index].event;
      // A second alarm at the same moment next to one already standing adds
      // nothing: the units sent to the first cover it.
      if (behind.tick == e.tick && behind.kind == e.kind && e.kind == kKindNearbyAlarm &&
          AiHexDistance(world, behind.position, e.position) <= kNearbyHexes)
        e.subKind = 0;
    }
    standing.insert(at, StandingEvent{e, 0});
    answer.Run(standing[index]);
  }
}
