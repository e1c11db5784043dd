/*
 * Answers whether a player's side sees a hex or a unit, where a side is the player plus every
 * player in its shared-sight mask. SideSpotsHex reads per-cell, per-player spotting counts. The
 * unit tests combine the unit's owner, its seen-by mask and the fog and unit-sight game flags.
 * UnitVisibleToSide, SideSeesUnit and SideListsUnit each return true outright when fog is off.
 */
#include "units/combat/fire_sight.h"

#include "records/unit_record.h"
#include "units/hex_geometry.h"
#include "units/unit_player_fields.h"
#include "world/world.h"

namespace {

uint32_t SideMask(const World& world, int player) {
  // Only the low five bits pick the player, keeping the shift within 32 bits; player 3 whose
  // shared mask holds bits 1 and 5 gives the side mask 0b101010.
  const int p = player & 31;
  return (1u << p) | unitfields::SharedSightMask(world.players[p]);
}

}  // namespace

bool SideSpotsHex(const World& world, uint32_t position, int player) {
  if (world.spottingMap.empty() || world.spottingMap.size() != world.cells.size() * kMaxPlayers) return true;
  const int64_t cell = HexCellIndex(MapShape(world), position);
  if (cell < 0 || static_cast<size_t>(cell) >= world.cells.size()) return false;
  const uint32_t side = SideMask(world, player);
  // Counts are stored cell-major, kMaxPlayers to a cell, so player q's count for cell 10 sits at
  // 10 * kMaxPlayers + q.
  const size_t base = static_cast<size_t>(cell) * kMaxPlayers;
  // A positive count from any member of the side is enough to spot the hex.
  for (int q = 0; q < kMaxPlayers; ++q)
    if (((side >> q) & 1u) && world.spottingMap[base + static_cast<size_t>(q)] > 0) return true;
  return false;
}

bool UnitSeenBySide(const World& world, const UnitRecord& unit, int player) {
  return (unit.seenBy & SideMask(world, player)) != 0;
}

bool UnitOfSide(const World& world, const UnitRecord& unit, int player) {
  return ((SideMask(world, player) >> (unit.owner & 31)) & 1u) != 0;
}

bool UnitVisibleToSide(const World& world, const UnitRecord& unit, int player) {
  const uint32_t rules = world.scenario.head.gameFlags;
  if (!(rules & kGameFlagFog) || !(rules & kGameFlagUnitSight)) return true;
  return UnitOfSide(world, unit, player) || UnitSeenBySide(world, unit, player);
}

bool SideSeesUnit(const World& world, const UnitRecord& unit, int player) {
  const uint32_t rules = world.scenario.head.gameFlags;
  if (!(rules & kGameFlagFog)) return true;
  // A player finds, counts and orders his side's forces out of its sight as
  // well as in it; the fog hides only the others'.
  if (UnitOfSide(world, unit, player)) return true;
  // Another player's unit is hidden whenever its hex is unspotted, whatever its seen-by mask says.
  if (!SideSpotsHex(world, MakeHexPos(unit.x, unit.y), player)) return false;
  return !(rules & kGameFlagUnitSight) || UnitSeenBySide(world, unit, player);
}

bool SideListsUnit(const World& world, const UnitRecord& unit, int player) {
  const uint32_t rules = world.scenario.head.gameFlags;
  if (!(rules & kGameFlagFog) || UnitOfSide(world, unit, player)) return true;
  if (rules & kGameFlagUnitSight) return UnitSeenBySide(world, unit, player);
  return SideSpotsHex(world, MakeHexPos(unit.x, unit.y), player);
}
