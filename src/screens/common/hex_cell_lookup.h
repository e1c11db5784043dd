#pragma once
// The cell behind one of the hex positions the game state keeps (the
// selected hex, the hex under the pointer), as the panels read it.
struct HexCell;
struct HexPosition;
struct UnitRecord;
struct World;

// None for the cleared position (0, 0) or an index past the map's cells.
const HexCell* CellAtPosition(const World& world, const HexPosition& hex);
// The selected hex's cell.
const HexCell* SelectedCell(const World& world);
// The cell of a unit's position, as the map's cell look-up finds it (its
// column wrapped on a wrapping map); none off the map.
const HexCell* UnitCellOnMap(const World& world, const UnitRecord& unit);
