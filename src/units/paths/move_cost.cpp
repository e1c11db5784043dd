/*
 * Prices a move between neighbouring hexes for the path search. LeaveHex gathers once per hex left
 * what that hex decides: its terrain column for the mode, the amphibious column, lowering by a
 * road or haven lead, the crossing mark, works slots by direction and the level step. It also
 * keeps a lower bound on any move out of that hex. MoveCostFrom prices each neighbour from that
 * record: MayEnter checks the owner mask and notes refused border attempts in the player records,
 * and CrossingCostFrom decides passability and cost. A result of 0 means the move is refused.
 */
#include "units/paths/move_cost.h"

#include <algorithm>
#include <cstddef>

#include "units/hex_geometry.h"
#include "records/hex_unit_stack.h"
#include "units/hex_state.h"
#include "world/unit_class.h"
#include "records/unit_record.h"
#include "records/hex_cell.h"
#include "world/hex_extra.h"
#include "world/record_helpers.h"
#include "world/world.h"

namespace {

// These are byte offsets into the player record: three 4-byte access masks for kinds 0 to 2, and
// one 4-byte border attempt mask. The asserts keep each inside its named region.
constexpr size_t kAccessMasksAt = 10016;
constexpr size_t kBorderAttemptsAt = 14468;
static_assert(kAccessMasksAt >= offsetof(PlayerRecord, simPolicy) + offsetof(PlayerPolicyBlock, bytes4872) &&
              kAccessMasksAt + 12 <= offsetof(PlayerRecord, simPolicy) + offsetof(PlayerPolicyBlock, ceasefireMask));
static_assert(kBorderAttemptsAt >= offsetof(PlayerRecord, bytes14084) &&
              kBorderAttemptsAt + 4 <= offsetof(PlayerRecord, slotName));

// These equal kSlotReach0 and kSlotReach1, and 0x0A equals kSlotBuilding | kSlotRemoving.
constexpr uint8_t kSlotEndA = 0x10;
constexpr uint8_t kSlotEndB = 0x20;
constexpr uint8_t kSlotUnusable = 0x0A;
constexpr int kNoEnd = 6;

uint32_t Column(const World& world, const HexCell& cell, int m) {
  const TerrainRecord* t = TerrainOf(world, cell);
  // Reads byte 120 + m of the terrain record for modes 0 to 7. A missing terrain or a mode out of
  // range gives 0, read below as no cost of its own.
  return t && m >= 0 && m < 8 ? t->bytes[120 + m] : 0;
}

bool IsWater(const World& world, const HexCell& cell) {
  const TerrainRecord* t = TerrainOf(world, cell);
  return t && (TerrainFlags(*t) & kTerrainWater);
}

void MergeLowest(uint32_t& c, uint32_t k) {
  // 0 stands for none. With c 0 and k 3 the result is 3; c 5 and k 3 give 3; c 2 and k 3 keep 2; k
  // 0 changes nothing.
  if (k == 0) return;
  if (c == 0 || k < c) c = k;
}

const HexExtra* ExtraOf(const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  return stack ? stack->extra : nullptr;
}

// A facility in service, or a haven even when out of service, lowers the
// cost of leaving its hex.
const UnitRecord* LeadCountingWhenLeaving(const World& world, const HexCell& cell, const UnitClassRecord*& cls) {
  const UnitRecord* lead = GetActiveObject(&cell, true);
  if (!lead) return nullptr;
  cls = UnitClassOf(world, *lead);
  const bool inService = !InReserve(*lead);
  // cls is written even when the lead is refused, so callers test the returned lead before using
  // it.
  if (!inService && !(cls && (cls->flags & kClassHaven))) return nullptr;
  return lead;
}

const UnitClassRecord* FixedClass(const World& world, int index) { return ClassRecordAt(world, index); }

uint32_t CrossingMarkCost(const World& world, int m) {
  const UnitClassRecord* mark = FixedClass(world, kCrossingMarkClass);
  // The sea mode reads the mark class's own sea cost; other modes go through ClassMoveCost.
  if (m == kSeaMode) return mark ? mark->hexSeaMoveCost : 0;
  return ClassMoveCost(mark, m);
}

struct Slot {
  bool active = false;
  int endA = kNoEnd;
  int endB = kNoEnd;
  int worksClass = kWorksClassA;
};

Slot SlotOf(const HexExtra& extra, int i) {
  const uint8_t* b = HexExtraBytes(extra);
  const uint8_t mode = b[kHexSlotClassByte + i];
  const uint8_t flags = b[kHexSlotSimFlagsByte + i];
  Slot s;
  // A slot carries a move only with a reach bit set, neither building nor removing, and nonzero
  // progress.
  s.active = (flags & (kSlotEndA | kSlotEndB)) && !(flags & kSlotUnusable) &&
             le::LoadF32(b + kHexSlotProgressAt + 4 * i) != 0.0f;
  // Each end is read only when its reach bit is set, otherwise it stays none.
  if (flags & kSlotEndA) s.endA = mode & 7;
  if (flags & kSlotEndB) s.endB = (mode >> 3) & 7;
  s.worksClass = (mode & 0x40) ? kWorksClassB : kWorksClassA;
  return s;
}

}  // namespace

uint32_t PlayerAccessMask(const PlayerRecord& record, int kind) {
  if (kind < 0 || kind > 2) return 0;
  // A kind outside 0 to 2 grants no access.
  return le::Load32(reinterpret_cast<const uint8_t*>(&record) + kAccessMasksAt + 4 * static_cast<size_t>(kind));
}

uint32_t BorderAttemptMask(const PlayerRecord& record) {
  return le::Load32(reinterpret_cast<const uint8_t*>(&record) + kBorderAttemptsAt);
}

void NoteBorderAttempt(PlayerRecord& record, int player) {
  // player & 31 keeps the shift within the mask, and a repeated attempt sets the same bit again.
  le::Store32(reinterpret_cast<uint8_t*>(&record) + kBorderAttemptsAt,
              BorderAttemptMask(record) | (1u << (player & 31)));
}

uint8_t StepCostByLevel(uint8_t level) {
  if (level == 0) return 5;
  if (level < 8) return 3;
  if (level < 64) return 2;
  if (level < 128) return 1;
  return 0;
}

uint32_t ClassMoveCost(const UnitClassRecord* cls, int m) {
  if (!cls) return 0;
  // Mode 4 always pays the class cost, while modes 0 to 3 pay it only for classes without
  // kClassNoTerrainCost. Any other mode, or a null class, gives 0.
  if (m == 4 || (m >= 0 && m < 4 && !(cls->flags & kClassNoTerrainCost))) return cls->hexMoveCost;
  return 0;
}

namespace {

// MayEnterHex, which the path search asks for every move it weighs: inline
// in this file.
[[gnu::always_inline]] inline bool MayEnter(World& world, uint32_t ownerMask, int mode, const HexCell& from,
                                            const HexCell& to) {
  uint32_t mask = ownerMask;
  // Modes above the sea mode that enter water may also enter hexes of owner 0.
  if (mode > kSeaMode && IsWater(world, to)) mask |= 1u;
  const int owner = CellOwner(to.word);
  if (mask & (1u << owner)) return true;
  // The refusal is recorded in the player record of the owner of the hex being left, as the
  // refusing owner's bit. Trial moves of a search therefore leave this mark too.
  NoteBorderAttempt(world.players[CellOwner(from.word)], owner);
  return false;
}

}  // namespace

bool MayEnterHex(World& world, uint32_t ownerMask, int mode, const HexCell& from, const HexCell& to) {
  return MayEnter(world, ownerMask, mode, from, to);
}

namespace {

// The crossing rule's part that the hex being left decides: its cost by
// its own column and, apart, with the amphibious column merged in (whether
// that joins depends on the hex entered too), each lowered by what stands
// on it; and, by direction, the first works slot leading that way.
void LeaveForCrossing(World& world, int m, bool useAltCost, const HexCell& a, LeavingHex& leave) {
  leave.cell = &a;
  leave.hasWorks = false;
  leave.markCost = CrossingMarkCost(world, m);
  leave.column = Column(world, a, m);
  leave.cost = leave.column;
  leave.altCost = leave.column;
  // The sea mode uses only the hex's own column.
  if (m == kSeaMode) return;
  if (useAltCost) MergeLowest(leave.altCost, Column(world, a, 2));
  // Nothing stands or is built on a hex without a stack.
  if (m >= kSeaMode || !LoadHexStack(a)) return;
  const UnitClassRecord* cls = nullptr;
  if (LeadCountingWhenLeaving(world, a, cls) && cls) {
    const uint32_t k = ClassMoveCost(cls, m);
    // A road lowers either cost to its class cost, while a haven with a cost replaces it even when
    // higher. Column 4 with a road at 2 gives 2; column 1 with a haven at 3 gives 3.
    for (uint32_t* c : {&leave.cost, &leave.altCost}) {
      if (cls->flags & kClassRoad)
        MergeLowest(*c, k);
      else if ((cls->flags & kClassHaven) && k != 0)
        *c = k;
    }
  }
  const HexExtra* extra = ExtraOf(a);
  if (!extra) return;
  if (HexExtraBytes(*extra)[kHexPresenceByte] & 1) {
    MergeLowest(leave.cost, leave.markCost);
    MergeLowest(leave.altCost, leave.markCost);
  }
  // Slot 1 is read first and each direction keeps the first nonzero cost, so slot 1 wins where
  // both slots lead the same way. The array is cleared only when works are first found, and every
  // reader checks hasWorks.
  for (int i = 1; i >= 0; --i) {
    const Slot s = SlotOf(*extra, i);
    const uint32_t k = s.active ? ClassMoveCost(FixedClass(world, s.worksClass), m) : 0;
    if (k == 0) continue;
    if (!leave.hasWorks) std::fill(std::begin(leave.worksCost), std::end(leave.worksCost), 0u);
    for (int d = 0; d < 6; ++d)
      if ((s.endA == d || s.endB == d) && leave.worksCost[d] == 0) {
        leave.worksCost[d] = k;
        leave.hasWorks = true;
      }
  }
}

// Inline in the path search's MoveCostFrom, which asks it for every move.
[[gnu::always_inline]] inline int32_t CrossingCostFrom(World& world, int m, bool useAltCost, const LeavingHex& leave,
                                                       const HexCell& b, int d) {
  uint32_t cA = leave.cost;
  if (m == kSeaMode) {
    // A sea move needs a sea column on the entered hex.
    if (Column(world, b, kSeaMode) == 0) return kRefused;
  } else {
    uint32_t cB = Column(world, b, m);
    // The amphibious costs take over on both sides only when either ordinary column gives a cost.
    if (useAltCost && (leave.column != 0 || cB != 0)) {
      cA = leave.altCost;
      MergeLowest(cB, Column(world, b, 2));
    }
    if (m < kSeaMode && leave.hasWorks && leave.worksCost[d] != 0) {
      // Works leading out towards d: they also carry the move into a hex
      // whose own works lead back.
      MergeLowest(cA, leave.worksCost[d]);
      // The entered hex's works are consulted only when its own column gives nothing. The first
      // active slot reaching back, slot 1 first, gives its class cost.
      const HexExtra* other = cB == 0 ? ExtraOf(b) : nullptr;
      const int back = OppositeDirection(d);
      for (int j = 1; other && j >= 0; --j) {
        const Slot t = SlotOf(*other, j);
        if (t.active && (t.endA == back || t.endB == back)) {
          cB = ClassMoveCost(FixedClass(world, t.worksClass), m);
          break;
        }
      }
    }
    if (cB == 0) {
      // The hex entered is passable only through its facility or its
      // crossing mark.
      if (!LoadHexStack(b)) return kRefused;
      const UnitClassRecord* cls = nullptr;
      const UnitRecord* lead = LeadCountingWhenLeaving(world, b, cls);
      bool open = false;
      // A road or haven lead opens the hex only if its class has a cost for this mode. Failing
      // that, a marked hex opens it when the mark class has a cost.
      if (lead && cls && (cls->flags & (kClassRoad | kClassHaven))) open = ClassMoveCost(cls, m) != 0;
      if (!open) {
        const HexExtra* other = ExtraOf(b);
        open = other && (HexExtraBytes(*other)[kHexPresenceByte] & 1) && leave.markCost != 0;
      }
      if (!open) return kRefused;
    }
  }
  // The price comes from the hex left alone; the entered hex's cost only decides passability. A
  // leaving cost of 0 with mark cost 4 pays 4.
  if (cA == 0) cA = leave.markCost;
  return static_cast<int32_t>(cA);
}

}  // namespace

int32_t CrossingCost(World& world, int m, bool useAltCost, const HexCell& a, const HexCell& b, int d) {
  LeavingHex leave;
  LeaveForCrossing(world, m, useAltCost, a, leave);
  return CrossingCostFrom(world, m, useAltCost, leave, b, d);
}

uint32_t LevelStepCost(const World& world, int mode, int mover, const HexCell& from, uint8_t level) {
  const int o = CellOwner(from.word);
  const bool water = IsWater(world, from);
  // The ground counts as own when the owner is the mover, appears in the mover's access mask for
  // this mode's access kind, or is 0 on water.
  const bool own = o == mover || (PlayerAccessMask(world.players[mover & 31], AccessKind(mode)) & (1u << o)) ||
                   (o == 0 && water);
  // Foreign ground pays the level-0 cost of 5 whatever its level.
  if (!own) return StepCostByLevel(0);
  // Mode 6 on own water pays 2 when unowned and 5 when owned, whatever the level.
  if (mode == 6 && water) return o == 0 ? StepCostByLevel(8) : StepCostByLevel(0);
  return StepCostByLevel(level);
}

uint32_t MoveCost(World& world, const HexMapShape& map, const MoveRules& rules, uint32_t from, uint32_t to, int d) {
  const int64_t ia = HexCellIndex(map, from);
  const int64_t ib = HexCellIndex(map, to);
  // Positions off the map or past the cells give 0, the same as a refused move.
  if (ia < 0 || ib < 0 || static_cast<size_t>(ia) >= world.cells.size() ||
      static_cast<size_t>(ib) >= world.cells.size())
    return 0;
  LeavingHex leave;
  LeaveHex(world, rules, world.cells[static_cast<size_t>(ia)], static_cast<size_t>(ia), leave);
  return MoveCostFrom(world, rules, leave, world.cells[static_cast<size_t>(ib)], d);
}

void LeaveHex(World& world, const MoveRules& rules, const HexCell& from, size_t index, LeavingHex& leave) {
  LeaveForCrossing(world, rules.mode, rules.useAltCost, from, leave);
  leave.level = 0;
  if (rules.levelCost) {
    // The level byte is read only when the rules ask for it, and a missing entry counts as level
    // 0.
    const uint8_t levelByte = index < world.cellBytes.size() ? world.cellBytes[index] : 0;
    leave.level = LevelStepCost(world, rules.mode, rules.mover, from, levelByte);
  }
  // Every move pays the cost of leaving by one of the columns, lowered by
  // works towards its direction, or the crossing mark's when that is
  // nothing, then the level step.
  const auto paid = [&](uint32_t c) { return c != 0 ? c : leave.markCost; };
  uint32_t least = paid(leave.cost);
  if (rules.useAltCost) least = std::min(least, paid(leave.altCost));
  for (int d = 0; d < 6 && leave.hasWorks; ++d)
    if (leave.worksCost[d] != 0) least = std::min(least, leave.worksCost[d]);
  // Cost 0, mark cost 4, alternate cost 3 with the alternate allowed, works 2 towards one
  // direction and a level step of 2 give min(4, 3, 2) + 2 = 4. The floor of 1 holds even when
  // everything is 0.
  leave.least = std::max<uint32_t>(1, least + leave.level);
}

uint32_t MoveCostFrom(World& world, const MoveRules& rules, const LeavingHex& from, const HexCell& to, int d) {
  // A refused entry gives 0, with the border attempt already noted.
  if (!MayEnter(world, rules.ownerMask, rules.mode, *from.cell, to)) return 0;
  const int32_t cost = CrossingCostFrom(world, rules.mode, rules.useAltCost, from, to, d);
  if (cost == kRefused) return 0;
  // The level step of the hex left is added to every allowed crossing.
  return static_cast<uint32_t>(cost) + from.level;
}
