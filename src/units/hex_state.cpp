/*
 * Keeps the two improvement slots of a hex's state block under the two-copy rule: each setter
 * writes the display or the simulation flag copy chosen by the pass and counts the change through
 * CountStep. When the simulation pass's counting finds nothing outstanding, the display copy is
 * handed the simulation flags. HexStateUnitCheck does a day of removal work, lowering a slot's
 * progress at HexWorkRate scaled by its class's work per point. When progress reaches zero,
 * HexStateEvaluate closes the slot and withdraws any neighbouring reach that points back at it.
 * The class byte and progress are shared by both copies; only the flag bytes are doubled.
 */
#include "units/hex_state.h"

#include "records/hex_unit_stack.h"
#include "world/unit_class.h"
#include "records/unit_record.h"
#include "records/hex_cell.h"
#include "records/player_record.h"
#include "world/world.h"

namespace {

// One flag change of a pass: the display pass leaves it to be replayed, the
// simulation pass replays it and, once nothing is outstanding, the display
// copy becomes the simulation copy.
void CountStep(HexExtra& block, int pass) {
  // The count belongs to the block, not to a slot, so a display change on either slot holds back
  // the handover for both slots.
  uint8_t& pending = HexPendingCount(block);
  if (pass == 0) {
    // Saturates rather than wrapping to 0, which would hand the display copy
    // over before its changes were replayed.
    if (pending < 0xFF) ++pending;
    return;
  }
  if (pending != 0) --pending;
  // This is checked after the decrement, so a simulation step with nothing outstanding also
  // refreshes the display copy at once.
  if (pending == 0) {
    HexSlotDisplayFlags(block, 0) = HexSlotSimFlags(block, 0);
    HexSlotDisplayFlags(block, 1) = HexSlotSimFlags(block, 1);
  }
}

// Pass 0 picks the display copy; any other pass value picks the simulation copy.
uint8_t& PassFlags(HexExtra& block, int slot, int pass) {
  return pass == 0 ? HexSlotDisplayFlags(block, slot) : HexSlotSimFlags(block, slot);
}

// Only the no-yield bit survives, in both copies. Class byte 0 is what HexStateEvaluate reads as a
// closed slot.
void CloseSlot(HexExtra& block, int slot) {
  const uint8_t kept = HexSlotSimFlags(block, slot) & kSlotNoYield;
  HexSlotClass(block, slot) = 0;
  HexSlotSimFlags(block, slot) = kept;
  HexSlotDisplayFlags(block, slot) = kept;
  SetHexSlotProgress(block, slot, 0.0f);
}

// Direction k sits in three bits at 3·k. For 0xB6, direction 0 is 0xB6 & 7 = 6 and direction 1 is
// (0xB6 >> 3) & 7 = 6, so both are none.
int SlotDirection(uint8_t classByte, int k) { return (classByte >> (3 * k)) & 7; }

uint8_t WithSlotDirection(uint8_t classByte, int k, int d) {
  const int shift = 3 * k;
  return static_cast<uint8_t>((classByte & ~(7u << shift)) | ((static_cast<unsigned>(d) & 7u) << shift));
}

bool LiveForHex(const UnitRecord& unit) {
  return !(unit.unitFlags & (kUnitGone | kUnitProvisional)) && unit.classIndex != 0;
}

int32_t CellOfBlock(const World& world, const HexExtra& block) {
  // Off-map coordinates give -1 rather than an index into another row. On the map the index is
  // row-major: (3, 2) on a width-10 map is 23.
  if (block.x < 0 || block.y < 0 || block.x >= world.mapWidth || block.y >= world.mapHeight) return -1;
  return static_cast<int32_t>(block.y) * world.mapWidth + block.x;
}

}  // namespace

// Even columns step by kHexStepYEven and odd ones by kHexStepYOdd. The row is bounds-checked while
// x wraps round the width.
int32_t HexNeighbourCell(const World& world, int32_t x, int32_t y, int d) {
  const int32_t width = world.mapWidth;
  const int32_t height = world.mapHeight;
  if (width <= 0 || height <= 0 || d < 0 || d > 6) return -1;
  if (x < 0 || x >= width || y < 0 || y >= height) return -1;
  // (0, 0) has no neighbours, and below it is refused again as a neighbour's position.
  if (x == 0 && y == 0) return -1;
  if (d == 6) return y * width + x;
  const int32_t ny = y + ((x & 1) ? kHexStepYOdd[d] : kHexStepYEven[d]);
  if (ny < 0 || ny >= height) return -1;
  const int32_t nx = WrapX(x + kHexStepX[d], width);
  if (nx == 0 && ny == 0) return -1;
  return ny * width + nx;
}

HexExtra* FindHexExtra(const World& world, int32_t cell) {
  if (cell < 0 || static_cast<size_t>(cell) >= world.cells.size()) return nullptr;
  const HexUnitStack* stack = LoadHexStack(world.cells[static_cast<size_t>(cell)]);
  return stack ? stack->extra : nullptr;
}

void HexStateCount(HexExtra& block, int pass) { CountStep(block, pass); }

void HexStateSetMode(HexExtra& block, int slot, int pass, int32_t improvementClass) {
  // A reach already set in the simulation copy leaves the slot untouched and counts nothing in
  // either pass.
  if (HexSlotSimFlags(block, slot) & kSlotInUse) return;
  uint8_t& flags = PassFlags(block, slot, pass);
  // For pass 1 this copy is the simulation one, already checked above, so this only happens in the
  // display pass: the change is counted once and the slot is not reopened.
  if (flags & kSlotInUse) {
    CountStep(block, pass);
    return;
  }
  // Both bytes are open (bit 7) with both directions none (6 in bits 0-2 and 3-5); 0xF6 also sets
  // bit 6 for class 4129. Class byte and progress are shared, so either pass resets them.
  HexSlotClass(block, slot) = improvementClass == kImprovementClassB ? 0xF6 : 0xB6;
  SetHexSlotProgress(block, slot, 0.0f);
  flags &= static_cast<uint8_t>(~kSlotHeld);
  // An opening counts four changes, so the display pass leaves four outstanding for the simulation
  // pass to take away.
  CountStep(block, pass);
  flags &= static_cast<uint8_t>(~kSlotRemoving);
  CountStep(block, pass);
  flags |= kSlotBuilding;
  CountStep(block, pass);
  CountStep(block, pass);
}

void HexStateSetSlot(HexExtra& block, int slot, int k, int pass, int d, bool force) {
  const uint8_t mask = static_cast<uint8_t>(kSlotReach0 << k);
  // Without force, a reach already in the simulation copy is kept and nothing is counted. Force
  // rewrites the direction even then.
  if (!force && (HexSlotSimFlags(block, slot) & mask)) return;
  uint8_t& flags = PassFlags(block, slot, pass);
  if (!force && (flags & mask)) {
    CountStep(block, pass);
    return;
  }
  // The direction goes into the shared class byte at once, while the reach bit is set only in this
  // pass's copy; k 1 gives bit 0x20.
  HexSlotClass(block, slot) = WithSlotDirection(HexSlotClass(block, slot), k, d);
  flags |= mask;
  CountStep(block, pass);
}

void HexStateSetFlag2(HexExtra& block, int slot, int pass, bool set) {
  uint8_t& flags = PassFlags(block, slot, pass);
  if (set) {
    flags |= kSlotBuilding;
  } else {
    flags &= static_cast<uint8_t>(~kSlotBuilding);
  }
  // The change is counted even when the bit was already as asked.
  CountStep(block, pass);
}

void HexStateClear(HexExtra& block, int slot) { CloseSlot(block, slot); }

void HexStateEvaluate(World& world, HexExtra& block, int slot) {
  const uint8_t own = HexSlotClass(block, slot);
  if (own == 0) return;
  for (int k = 0; k < 2; ++k) {
    // Only reaches set in the simulation copy are settled.
    if (!(HexSlotSimFlags(block, slot) & (kSlotReach0 << k))) continue;
    const int d = SlotDirection(own, k);
    if (d >= kNoDirection) continue;
    // A neighbour off the map, without an extra record, or resolving to this same block is
    // skipped.
    HexExtra* other = FindHexExtra(world, HexNeighbourCell(world, block.x, block.y, d));
    if (!other || other == &block) continue;
    // Slot 1 is visited first. 5 - d is the opposite direction, so a reach towards 2 here matches
    // a neighbour's reach towards 3.
    for (int j = 1; j >= 0; --j) {
      if (HexSlotClass(*other, j) == 0) continue;
      bool settled[2] = {false, false};
      for (int m = 0; m < 2; ++m) {
        const bool reaching = HexSlotSimFlags(*other, j) & (kSlotReach0 << m);
        // A reach whose bit is clear counts as direction none and so is already settled.
        const int value = reaching ? SlotDirection(HexSlotClass(*other, j), m) : kNoDirection;
        if (value == 5 - d) {
          HexSlotClass(*other, j) = WithSlotDirection(HexSlotClass(*other, j), m, kNoDirection);
          // Counted as a simulation step on the neighbour, which may hand its display copy the
          // simulation flags.
          CountStep(*other, 1);
          settled[m] = true;
        } else {
          settled[m] = value == kNoDirection;
        }
      }
      // A neighbour slot whose reaches all pointed back here or nowhere closes with this one.
      if (settled[0] && settled[1]) CloseSlot(*other, j);
    }
  }
  CloseSlot(block, slot);
}

float HexWorkRate(const World& world, int32_t cell, uint8_t level, int regionForS) {
  float s = 0.0f;
  if (cell >= 0 && static_cast<size_t>(cell) < world.cells.size()) {
    const HexCell& hex = world.cells[static_cast<size_t>(cell)];
    // Only a hex whose owner and loyalty agree draws on an efficiency; otherwise s stays 0.
    if (CellOwner(hex.word) == CellLoyalTo(hex.word)) {
      const HexUnitStack* stack = LoadHexStack(hex);
      if (stack && stack->lead && LiveForHex(*stack->lead)) {
        s = stack->lead->efficiency;
      } else if (regionForS >= 0 && regionForS < kMaxPlayers) {
        s = world.players[regionForS].efficiency;
      }
    }
  }
  // Level 250 with s 0.5 gives (2 + 0.5 + 1) / 3 ≈ 1.17; level 0 with s 0 gives 1/3.
  return (static_cast<float>(level) / 125.0f + s + 1.0f) / 3.0f;
}

void HexStateUnitCheck(World& world, HexExtra& block, int slot, uint8_t level) {
  if (!(HexSlotSimFlags(block, slot) & kSlotInUse)) return;
  const UnitClassRecord* cls = ClassRecordAt(world, SlotImprovementClass(HexSlotClass(block, slot)));
  const float t = cls ? cls->buildWorkPerPoint : 0.0f;
  const int32_t cell = CellOfBlock(world, block);
  float progress = HexSlotProgress(block, slot);
  if (t > 0.0f) {
    const int owner = cell >= 0 ? CellOwner(world.cells[static_cast<size_t>(cell)].word) : -1;
    // At 5 work per point and rate 1, this removes 2 a day, so a slot at progress 10 reaches 0 on
    // the fifth day.
    const float amount = (1.0f / t) * HexWorkRate(world, cell, level, owner) * 10.0f;
    // A day's amount that is not a number removes nothing.
    if (amount == amount) progress -= amount;
    if (progress < 0.0f) progress = 0.0f;
  } else {
    // Work that takes no time comes down at once.
    progress = 0.0f;
  }
  SetHexSlotProgress(block, slot, progress);
  // Reaching zero settles the slot with its neighbours and closes it.
  if (progress <= 0.0f) HexStateEvaluate(world, block, slot);
}
