/*
 * Draws the heads-up bars over units on the map. DrawUnitHudBars visits each visible hex under the
 * simulation lock. DrawHexHudBars counts the stack's units the local player can see, then gives
 * each one a row index for DrawUnitHudBar. Each bar pairs a readiness square, tinted from
 * UnitReadiness, with a strength bar whose width comes from UnitBarLength and whose colour comes
 * from BarColour; DrawPart cuts both from the ubits sheet. The ui options choose several rows per
 * stack, thin bars, centring, player colours and whether bars keep their size under zoom.
 */
#include "screens/main/map/unit_bars.h"

#include <algorithm>

#include "app/gfx/renderer.h"
#include "app/gfx/sprite_batch.h"
#include "records/hex_unit_stack.h"
#include "records/player_relations.h"
#include "records/unit_record.h"
#include "screens/common/units/unit_lists.h"
#include "screens/main/map/map_draw.h"
#include "screens/main/map/map_units.h"
#include "sim/simulation_lock.h"
#include "ui/screen_manager.h"
#include "units/hex_geometry.h"
#include "world/hex_stack_chains.h"
#include "units/supply_distribution.h"
#include "world/unit_class.h"
#include "world/text/ui_options.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// Width added per point of strength when bunithudssize is on, picked by the unit's kind masked to
// 0..3, so any kind value stays in range.
constexpr float kLengthByKind[4] = {0.5f, 1.0f, 26.0f, 26.0f};
// A full-strength ship's bar, as wide as the readiness square's cell: a
// land unit counted in hundreds of men, or one above its full strength,
// would otherwise draw a bar across a dozen hexes.
constexpr float kLongestBar = 32.0f;
// Cells of the ubits sheet: the strength bar, and the readiness square for a lone unit and for one
// row of a stack.
constexpr plat::Rect kBarCell{192, 0, 224, 32};
constexpr plat::Rect kReadinessSingle{128, 0, 160, 32};
constexpr plat::Rect kReadinessStacked{160, 0, 192, 32};

// r is multiplied by have / (full / 5) when the unit holds less than that.
float CutByStock(float r, float have, float full) {
  // Example: full 100 gives a fifth of 20; holding 10 halves r, holding 20 or more leaves it. A
  // full load of 0 or less never cuts.
  const float fifth = full / 5.0f;
  return fifth > 0.0f && have < fifth ? r * (have / fifth) : r;
}

uint32_t BarColour(const UnitRecord& unit) {
  plat::CriticalSectionLock lock(g_simulationLock);
  // The owner is masked to 0..31 so it always indexes playercolor and the relation table.
  const int owner = unit.owner & 31;
  if (g_uiOptions.bunithudpcolor) return g_uiOptions.playercolor[owner];
  const int local = g_world.gameState.localPlayer;
  // With no valid local player there is no relation to look up, so the neutral colour is used.
  if (local < 0 || local >= kMaxPlayers) return 0xFF0000FFu;
  const uint32_t relation = RelationClassOf(g_world.players[local], 0, owner);
  if (relation == kRelationHostile) return 0xFFFF0000u;
  // Every relation that is neither hostile nor neutral shares the third colour.
  return relation == kRelationNeutral ? 0xFF0000FFu : 0xFF00FF00u;
}

// On the map the sprite goes through the map view's zoom, limited by cap; off the map it is drawn
// at scale 1 in screen pixels with linear filtering.
void DrawPart(const MapView& view, const plat::Rect& cell, float x, float y, float w, float h, uint32_t colour, bool onMap,
              float cap) {
  if (onMap)
    DrawMapSprite(view, g_ui.bitmaps.ubits, &cell, x, y, w, h, colour, nullptr, cap);
  else
    DrawSprite(g_renderer, g_ui.bitmaps.ubits, x, y, 1.0f, w, h, colour, &cell, kFilterModeLinear, nullptr, nullptr);
}

// Calls fn with each unit and its category, walking each category's chain in kStackDrawOrder.
// Units flagged gone, and units the local player cannot see, are skipped, so counting and drawing
// both see the same set.
template <class Fn>
void ForCountedUnits(const HexUnitStack& stack, Fn fn) {
  plat::CriticalSectionLock lock(g_simulationLock);
  for (const int category : kStackDrawOrder)
    for (const UnitRecord* u = ChainLink(stack.chainB[category]); u; u = ChainLink(u->nextInChainB))
      if (!(u->unitFlags & kUnitGone) && LocalPlayerSeesUnit(g_world, *u)) fn(*u, category);
}

}  // namespace

// Example: disruption 0.1, morale 1, efficiency 0.8 gives 1.0 x 0.8 x 1.5 = 1.2. Short ammo or
// fuel then scales that down, and the clamp to 0..1 makes it 1.
float UnitReadiness(const World& world, const UnitRecord& unit, const UnitClassRecord& cls) {
  float r = (1.1f - unit.disruption) * unit.morale * unit.efficiency * 1.5f;
  r = CutByStock(r, unit.ammo, FullAmmoLoad(world, cls, unit));
  r = CutByStock(r, unit.fuel, FullFuelLoad(cls, unit));
  return std::clamp(r, 0.0f, 1.0f);
}

float UnitBarLength(const UnitRecord& unit, const UnitClassRecord& cls) {
  // Example with this option: kind 1 at strength 10 gives 16; kind 2 at strength 2 gives 58, cut
  // to 32.
  if (g_uiOptions.bunithudssize) return std::min(kLengthByKind[unit.kind & 3] * unit.strength + 6.0f, kLongestBar);
  // A class without a full-strength count counts as one.
  const float full = cls.strengthPerSize > 0 ? static_cast<float>(cls.strengthPerSize) : 1.0f;
  // Example: 10 men per full size at strength 5 gives 5 x 30 / 10 + 2 = 17 pixels.
  return std::min(unit.strength * 30.0f / full + 2.0f, kLongestBar);
}

void DrawUnitHudBar(const MapView& view, float x, float y, int32_t index, bool onMap, float scaleX, float scaleY,
                    const UnitRecord& unit) {
  plat::CriticalSectionLock lock(g_simulationLock);
  // Rows after the first are drawn only when several rows per hex are enabled; a lone unit (index
  // -1) and row 0 always draw.
  if (index > 0 && !g_uiOptions.bunithudmulti) return;
  const UnitClassRecord* cls = UnitClassOf(g_world, unit);
  if (!cls) return;
  const float cap = g_uiOptions.bunithudnozoom ? 1.0f : 0.5f;
  const float height = g_uiOptions.bunithudthinbar ? 20.0f : 32.0f;
  const float spacing = g_uiOptions.bunithudthinbar ? 4.0f : 6.0f;
  // index >= 0 is a row in a hex stack, stepped down by spacing. A negative index places the bar
  // at the unit's own pixel position, scaled when drawn off the map.
  if (index >= 0) {
    // Under the cap the rows keep their spacing on the screen.
    const float row = static_cast<float>(index) * spacing;
    // Example: row 2 with spacing 6 at zoom 0.25 and cap 0.5 moves 12 x 0.25 / 0.5 = 6 pixels. At
    // or above the cap it moves the full 12.
    y += view.zoom < cap ? row * view.zoom / cap : row;
  } else if (onMap) {
    x += unit.pixelX, y += unit.pixelY;
  } else {
    x += unit.pixelX * scaleX, y += unit.pixelY * scaleY;
  }
  const float anchor = x + (g_uiOptions.bunithudcenter ? 23.0f : 46.0f);
  // Only the lone unit or the top row gets the readiness square, and never a class flagged
  // kClassStock.
  if (index <= 0 && !(cls->flags & kClassStock)) {
    const float r = UnitReadiness(g_world, unit, *cls);
    // Readiness 0..1 becomes 0..255 in the second-lowest byte over a fixed base; r 0.5 adds
    // 0x7F00.
    const uint32_t colour = 0xFFFF0000u | (static_cast<uint32_t>(r * 255.0f) << 8);
    DrawPart(view, index < 0 ? kReadinessSingle : kReadinessStacked, anchor, y - 6.0f, 32.0f, 32.0f, colour, onMap,
             cap);
  }
  const float length = UnitBarLength(unit, *cls);
  // The bar is centred on the 32-wide readiness square: its left edge is anchor + 16 minus half
  // its length.
  DrawPart(view, kBarCell, anchor + 16.0f - length / 2.0f, y - 6.0f, length, height, BarColour(unit), onMap, cap);
}

void DrawHexHudBars(const MapView& view, uint32_t hex, const HexUnitStack& stack, int32_t) {
  // Packed hex 0 is skipped, as DrawUnitHudBars also does.
  if (hex == 0) return;
  const Hex at = UnpackHex(hex);
  const float x0 = static_cast<float>(at.x * kHexColumnWidth - 27 + WrappedCopyOffset(view, at.x));
  // Odd columns sit lower than even ones, so their bars start 11 pixels further down.
  const float y0 = static_cast<float>(at.y * kHexHeight - ((at.x & 1) ? 8 : 19));
  int32_t n = 0;
  ForCountedUnits(stack, [&](const UnitRecord&, int) { ++n; });
  // A stack of one gets index -1 after the decrement, and so the single-unit square. Example:
  // three units get rows 2, 1 and 0.
  if (n == 1) n = 0;
  // Only the units counted get a bar, so the indexes end at 0 (or -1 for a
  // single unit).
  ForCountedUnits(stack, [&](const UnitRecord& u, int category) {
    --n;
    // Air units are lifted 5 pixels above the rest of the stack.
    DrawUnitHudBar(view, x0, category == kAirCategory ? y0 - 5.0f : y0, n, true, 1.0f, 1.0f, u);
  });
}

void DrawUnitHudBars(const MapView& view) {
  ForEachVisibleHex(view, [&](uint32_t hex) {
    // The lock is held for the whole hex, so both passes of DrawHexHudBars walk the same stack.
    plat::CriticalSectionLock lock(g_simulationLock);
    if (hex == 0) return;
    const HexCell* cell = MapCell(g_world, hex);
    if (cell && cell->stack) DrawHexHudBars(view, hex, *cell->stack, -1);
  });
}
