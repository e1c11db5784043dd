#include "screens/common/hex_cell_lookup.h"

#include <cstddef>
#include <cstdint>

#include "records/unit_record.h"
#include "world/game_state.h"
#include "world/world.h"

const HexCell* CellAtPosition(const World& world, const HexPosition& hex) {
  if (hex.x == 0 && hex.y == 0) return nullptr;
  return hex.cellIndex < world.cells.size() ? &world.cells[hex.cellIndex] : nullptr;
}

const HexCell* SelectedCell(const World& world) { return CellAtPosition(world, world.gameState.currentHex); }

const HexCell* UnitCellOnMap(const World& w, const UnitRecord& u) {
  if (w.mapWidth <= 0 || u.y < 0 || u.y >= w.mapHeight) return nullptr;
  const int32_t x = ((u.x % w.mapWidth) + w.mapWidth) % w.mapWidth;
  const size_t at = static_cast<size_t>(u.y) * static_cast<size_t>(w.mapWidth) + static_cast<size_t>(x);
  return at < w.cells.size() ? &w.cells[at] : nullptr;
}
