/*
 * Turns a hex position the game state keeps, or a unit's coordinates, into a pointer to the
 * world's cell, and gives null when the position is cleared or lies outside the cell array.
 */
#include "screens/common/hex_cell_lookup.h"

#include <cstddef>
#include <cstdint>

#include "records/unit_record.h"
#include "units/hex_geometry.h"
#include "world/game_state.h"
#include "world/world.h"

const HexCell* CellAtPosition(const World& world, const HexPosition& hex) {
  if (hex.x == 0 && hex.y == 0) return nullptr;
  return hex.cellIndex < world.cells.size() ? &world.cells[hex.cellIndex] : nullptr;
}

const HexCell* SelectedCell(const World& world) { return CellAtPosition(world, world.gameState.currentHex); }

const HexCell* UnitCellOnMap(const World& w, const UnitRecord& u) {
  const int64_t at = HexCellIndex(MapShape(w), MakeHexPos(u.x, u.y));
  // A negative index from the look-up means off the map, and it is rejected before the cast to
  // size_t could make it huge.
  return at >= 0 && static_cast<size_t>(at) < w.cells.size() ? &w.cells[static_cast<size_t>(at)] : nullptr;
}
