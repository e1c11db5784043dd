#pragma once
// What a peer that means harm could send, and what it must never leave in a
// world: every command id, words that are no numbers or absurd ones, hexes
// off the map, indexes past their tables and sizes past their classes; and
// the check that no region or unit holds a figure a loaded file would be
// refused for, nor a unit off the map.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "records/command_ids.h"
#include "records/game_command_record.h"
#include "records/unit_record.h"
#include "sim/game_command.h"
#include "world/record_figures_check.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace testsupport {

// NaN, ±infinity and ±1e30 as reals; the hex (-1, -1), which is also the
// index -1; the hex (3, 6), below a map of six rows; the index just past
// the regions; a size of 70,000 as a whole number and as a real.
inline const uint32_t kAbsurdWords[] = {std::bit_cast<uint32_t>(__builtin_nanf("")),
                                        std::bit_cast<uint32_t>(__builtin_inff()),
                                        std::bit_cast<uint32_t>(-__builtin_inff()),
                                        std::bit_cast<uint32_t>(1e30f),
                                        std::bit_cast<uint32_t>(-1e30f),
                                        0xFFFFFFFFu,
                                        0x00060003u,
                                        32,
                                        70000,
                                        std::bit_cast<uint32_t>(70000.0f)};

// Every id the executor knows: the table's and the two system ids.
inline std::vector<uint32_t> AllCommandIds() {
  std::vector<uint32_t> ids;
  for (uint32_t id = kCommandIdFirst; id <= kCommandIdLast; ++id) ids.push_back(id);
  ids.push_back(kCmdSyncCheck);
  ids.push_back(kCmdSetPlayerKind);
  return ids;
}

// Argument word w (0 to 3: the words at 24, 28, 32 and 36).
inline uint32_t& ArgWord(GameCommandImage& c, int w) {
  return w == 0 ? c.arg24 : w == 1 ? c.arg28 : w == 2 ? c.arg32 : c.arg36;
}

// A command of the id for the player whose words a screen could have
// built, so that an absurd word put in is its only fault: a unit of the
// first class units are made of, at full size on hex (1, 1); one weapon of
// the first class kept in stock; the player's own kind; war and surrender
// aimed at the player itself, which do nothing.
inline GameCommand SoundCommand(const World& world, uint32_t id, int player) {
  GameCommand c = MakeGameCommand(world.gameState, id, player);
  uint32_t unitClass = 0, stockClass = 0;
  for (size_t i = world.unitClasses.size(); i-- > 1;) {
    if (!UnitClassOrderable(world, static_cast<int32_t>(i))) continue;
    (world.unitClasses[i].flags & kClassStock ? stockClass : unitClass) = static_cast<uint32_t>(i);
  }
  const uint32_t self = static_cast<uint32_t>(player), hex = PackHex(1, 1), one = std::bit_cast<uint32_t>(1.0f);
  switch (id) {
    case kCmdCreateUnit: SetArgWords(c, {.arg24 = hex, .arg28 = unitClass, .arg32 = one}); break;
    case kCmdCreateUnitAt: SetArgWords(c, {.arg28 = stockClass, .arg32 = 1}); break;
    case kCmdHexStack288: SetArgWords(c, {.arg24 = hex, .arg28 = unitClass, .arg32 = one}); break;
    case kCmdSetFacilityOutput: SetArgWords(c, {.arg24 = hex, .arg32 = one}); break;
    case kCmdDeclareWar:
    case kCmdSurrender: SetArgWords(c, {.arg28 = self}); break;
    case kCmdSetPlayerKind: SetArgWords(c, {.arg28 = static_cast<uint32_t>(world.players[player & 31].kind)}); break;
    default: break;
  }
  return c;
}

// The first absurd thing in the world: a region figure, a unit figure or
// size, or a unit off the map; empty when there is none.
inline std::string AbsurdFigure(const World& world) {
  std::string which;
  for (const PlayerRecord& r : world.players)
    if (!RegionFiguresInRange(r, which)) return "region " + std::to_string(r.number) + " " + which;
  const UnitRecord* first = world.units;
  for (const UnitRecord* u = first; u;) {
    if (!UnitFiguresInRange(*u, which) || !UnitStrengthFitsClass(*u, world.unitClasses, which))
      return "unit " + std::to_string(u->id) + " " + which;
    if (IsUnitLive(*u) && (u->x < 0 || u->x >= world.mapWidth || u->y < 0 || u->y >= world.mapHeight))
      return "unit " + std::to_string(u->id) + " off the map";
    u = u->next;
    if (u == first) break;
  }
  return {};
}

}  // namespace testsupport
