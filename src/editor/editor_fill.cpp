/*
 * Flood-fills the editor map. Starting from one hex, a breadth-first walk over the six hex
 * neighbours gathers the connected region that shares that hex's terrain. Each gathered hex is
 * painted with the terrain brush and with the hex attributes, each step skipped when its keep flag
 * is set. EditorFloodFill first writes the map and game backup pair under AUTOBACKUPFILL, then
 * fills from the current hex.
 */
#include "editor/editor_fill.h"

#include <vector>

#include "editor/editor_map_input.h"
#include "editor/terrain_paint_panel.h"
#include "records/hex_cell.h"
#include "units/hex_geometry.h"
#include "world/game_file.h"
#include "world/map_file.h"
#include "world/world.h"

namespace {

constexpr const char* kFillBackup = "BACKUPS\\AUTOBACKUPFILL";

// Row-major index, widened to 64 bits so y times width cannot overflow before the caller casts it
// to size_t.
int64_t CellIndexOf(const HexMapShape& map, uint32_t position) {
  return static_cast<int64_t>(HexY(position)) * map.width + HexX(position);
}

}  // namespace

void FloodFillHexes(World& world, uint32_t start) {
  const HexMapShape map = MapShape(world);
  HexCell* first = EditorCellAt(world, start);
  if (!first) return;
  const uint8_t brush = static_cast<uint8_t>(g_editorMap.terrainBrush);
  const uint8_t from = CellTerrain(first->word);
  // A region that already has the brush's terrain is left as it is, its attributes included.
  if (from == brush) return;
  const uint32_t flags = g_editorMap.flags;
  // Every hex is queued at most once: the region may be the whole map.
  std::vector<bool> queued(world.cells.size(), false);
  std::vector<uint32_t> queue{start};
  queued[static_cast<size_t>(CellIndexOf(map, start))] = true;
  // The queue grows while it is read, and next walks it by index, so hexes are painted in the
  // order they were found.
  for (size_t next = 0; next < queue.size(); ++next) {
    const uint32_t position = queue[next];
    for (int d = 0; d < 6; ++d) {
      const uint32_t n = HexNeighbour(map, position, d);
      if (n == kNoHexPosition) continue;
      const size_t cell = static_cast<size_t>(CellIndexOf(map, n));
      if (queued[cell] || CellTerrain(world.cells[cell].word) != from) continue;
      queued[cell] = true;
      queue.push_back(n);
    }
    if (!(flags & kEditorKeepAttributes)) PaintHexAttributesAt(world, position);
    if (!(flags & kEditorKeepTerrain)) {
      HexCell& cell = world.cells[static_cast<size_t>(CellIndexOf(map, position))];
      cell.word = WithCellTerrain(cell.word, brush);
    }
  }
}

void EditorFloodFill(World& world) {
  WriteMapFile(world, kFillBackup);
  WriteGamFile(world, kFillBackup);
  const int32_t width = world.mapWidth;
  if (width > 0) {
    const uint32_t index = world.gameState.currentHex.cellIndex;
    // The cell index is split by the map width: index 250 on a 100-wide map starts the fill at
    // (50, 2).
    FloodFillHexes(world, MakeHexPos(static_cast<int32_t>(index % static_cast<uint32_t>(width)),
                                     static_cast<int32_t>(index / static_cast<uint32_t>(width))));
  }
  // Recorded even when the map has no width and nothing was filled.
  g_editorMap.lastTerrain = g_editorMap.terrainBrush;
}
