/*
 * Drives the terrain painting page. It picks a brush terrain from a scrolling palette bitmap, and
 * shows and edits the selected hex's terrain, owner, loyalty and two flag bits. Refresh copies the
 * selected cell into the page's controls with kEditorLoadingPanel set. A change to any control
 * whose tag begins with HEX writes every attribute back through PaintHexAttributesAt, which
 * returns at once while that bit is set or the editing bit is clear. Refresh reads the editing bit
 * from the command bar's MAPMODE toggle as its last step. Palette clicks become terrain indexes
 * through TerrainPaletteIndex, and wheel turns only add to g_editorPalette.pendingScroll.
 */
#include "editor/terrain_paint_panel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/editor_map_input.h"
#include "editor/editor_palette.h"
#include "editor/editor_screens.h"
#include "platform/messages.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "sim/simulation_lock.h"
#include "ui/bitmap_control.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "units/hex_geometry.h"
#include "world/hex_extra.h"
#include "world/world.h"

namespace {

// Terrain names sit at byte 100 of a terrain record's bytes, up to 16 characters, with no
// terminator required.
constexpr size_t kTerrainNameAt = 100;
constexpr size_t kTerrainNameSize = 16;

Control* Find(const TerrainPaintPanel* panel, const char* tag) {
  return panel && panel->currentForm ? FormFindControlByTag(panel->currentForm, tag) : nullptr;
}
// Looks through the globally registered terrain page, for callers that are not handed a panel.
Control* Find(const char* tag) {
  return Find(static_cast<const TerrainPaintPanel*>(g_editorScreens.terrainPaint), tag);
}
// Non-numeric text reads as 0, and so does a null control.
int32_t TextNumber(const Control* c) { return c ? std::atoi(c->text.c_str()) : 0; }

std::string TerrainNameAt(const World& w, int32_t terrain) {
  // An index outside the terrain table yields an empty name.
  if (terrain < 0 || static_cast<size_t>(terrain) >= w.terrains.size()) return {};
  const auto* name = reinterpret_cast<const char*>(w.terrains[static_cast<size_t>(terrain)].bytes + kTerrainNameAt);
  return std::string(name, strnlen(name, kTerrainNameSize));
}

// The current hex packed by MakeHexPos; callers compare it with kNoHexPosition before use.
uint32_t Selected(const World& w) { return MakeHexPos(w.gameState.currentHex.x, w.gameState.currentHex.y); }

void SetFlagBit(uint32_t bit, bool on) {
  g_editorMap.flags = on ? g_editorMap.flags | bit : g_editorMap.flags & ~bit;
}

// The command bar's MAPMODE toggle, read into the editing bit.
void ReadEditingToggle() {
  Control* form = g_editorScreens.cmdBar ? g_editorScreens.cmdBar->currentForm : nullptr;
  Control* toggle = form ? FormFindControlByTag(form, "MAPMODE") : nullptr;
  SetFlagBit(kEditorEditing, Pressed(toggle));
}

void ShowHexText(TerrainPaintPanel& panel, const std::string& name) {
  // Finds the hex terrain text by id kHexTerrainTextId rather than by tag; a page with no form
  // shows nothing.
  if (Control* c = panel.currentForm ? FormFindControlById(panel.currentForm, kHexTerrainTextId) : nullptr)
    c->SetText(name.c_str());
}

}  // namespace

// Turns a point over the palette into a terrain index. The x offset is scaled from the control's
// on-screen width to kPaletteSourceWidth before it is divided into cells, so a point halfway
// across lands in the column at half the source width. The row counts cells from the palette top,
// with the scroll offset added. An index below 0 or at or past terrainCount gives 0, and so does a
// control of zero or negative width.
int32_t TerrainPaletteIndex(int32_t left, int32_t top, int32_t right, int32_t x, int32_t y, int32_t scroll,
                            int32_t terrainCount) {
  const int32_t width = right - left;
  if (width <= 0) return 0;
  const int32_t column = (x - left) * kPaletteSourceWidth / width / kPaletteCell;
  const int32_t row = (scroll - top + y) / kPaletteCell;
  const int32_t index = column + row * kPaletteColumns;
  return index < 0 || index >= terrainCount ? 0 : index;
}

void PaintHexAttributesAt(World& w, uint32_t position) {
  // Nothing is written for no hex, while a panel is being filled, or while editing is off; the
  // loading check keeps Refresh's own control updates from echoing into the map.
  if (position == kNoHexPosition || (g_editorMap.flags & kEditorLoadingPanel) || !(g_editorMap.flags & kEditorEditing))
    return;
  HexCell* cell = EditorCellAt(w, position);
  if (!cell) return;
  // Owner and loyalty keep only their low five bits, so an entry of 33 is stored as 1.
  const int owner = TextNumber(Find("HEXOWN")) & 31;
  uint32_t word = WithCellOwner(cell->word, owner);
  word = WithCellLoyalTo(word, TextNumber(Find("HEXLOYAL")) & 31);
  word = Pressed(Find("HEXEQ")) ? word | kCellFlagEq : word & ~kCellFlagEq;
  word = Pressed(Find("HEXH")) ? word | kCellFlagH : word & ~kCellFlagH;
  cell->word = word;
  // The owner also becomes the owner and controller of the lead unit stacked on the hex, when
  // there is one.
  if (HexUnitStack* stack = LoadHexStack(*cell); stack && stack->lead) {
    stack->lead->owner = static_cast<uint8_t>(owner);
    stack->lead->controller = static_cast<uint8_t>(owner);
  }
}

// Writes the page's current controls into the selected hex.
void PaintHexAttributes(TerrainPaintPanel&) {
  plat::CriticalSectionLock lock(g_simulationLock);
  PaintHexAttributesAt(g_world, Selected(g_world));
}

// Puts the selected hex back to terrain 0 and clears the owner, loyalty and flag controls. The
// controls are cleared under the loading bit, so those updates write nothing on their own. The hex
// is then painted once from the cleared controls, which sets owner and loyalty to 0 and both flags
// off when editing is on.
void ResetHexAttributes(TerrainPaintPanel& panel) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  g_editorMap.flags |= kEditorLoadingPanel;
  ShowHexText(panel, TerrainNameAt(w, 0));
  const uint32_t hex = Selected(w);
  if (HexCell* cell = hex != kNoHexPosition ? EditorCellAt(w, hex) : nullptr) cell->word = WithCellTerrain(cell->word, 0);
  EnterInt(Find(&panel, "HEXOWN"), 0);
  EnterInt(Find(&panel, "HEXLOYAL"), 0);
  Press(Find(&panel, "HEXEQ"), false);
  Press(Find(&panel, "HEXH"), false);
  g_editorMap.flags &= ~kEditorLoadingPanel;
  if (hex != kNoHexPosition) PaintHexAttributesAt(w, hex);
}

// Makes the selected hex's terrain the brush, but only for command code kHexTerrainTextId, while
// editing, and with a hex selected.
void PickHexTerrain(TerrainPaintPanel&, int32_t code) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  const uint32_t hex = Selected(w);
  if (hex == kNoHexPosition || !(g_editorMap.flags & kEditorEditing) || code != kHexTerrainTextId) return;
  const HexCell* cell = EditorCellAt(w, hex);
  if (cell) SetMapEditMode(kBrushTerrain, CellTerrain(cell->word));
}

void TerrainPaintPanel::BindControls() {
  if (g_editorScreens.frame) hostLink = &g_editorScreens.frame->toolHost;
  if (auto* palette = dynamic_cast<BitmapControl*>(Find(this, "TERRAINBITS"))) {
    palette->pictureSlot = &g_ui.bitmaps.tbits;
    const int32_t scroll = g_editorPalette.terrainOffset;
    // The palette shows a window of the terrain bitmap that starts scroll pixels down and is as
    // tall as the control.
    palette->images[0].source = plat::Rect{0, scroll, kPaletteSourceWidth, scroll + (palette->rect.bottom - palette->rect.top)};
  }
  if (auto* pick = dynamic_cast<BitmapControl*>(Find(this, "TERRAINPICK"))) pick->pictureSlot = &g_ui.bitmaps.tbits;
}

void TerrainPaintPanel::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  EditorMapState& e = g_editorMap;
  // Arriving from another brush kind brings back the saved terrain brush and turns
  // kEditorKeepAttributes on.
  if (e.brushKind != kBrushTerrain) {
    e.flags |= kEditorKeepAttributes;
    e.brushValue = e.terrainBrush;
    e.brushKind = kBrushTerrain;
  }
  g_editorPalette.kind = kPaletteTerrain;
  g_editorPalette.brush = e.terrainBrush;
  const int32_t brush = e.terrainBrush;
  // The picture is updated only for a brush inside the terrain table.
  if (auto* pick = dynamic_cast<BitmapControl*>(Find(this, "TERRAINPICK"));
      pick && brush >= 0 && static_cast<size_t>(brush) < w.terrains.size()) {
    const TerrainRecord& t = w.terrains[static_cast<size_t>(brush)];
    pick->images[0].source = plat::Rect{t.imageLeft, t.imageTop, t.imageRight, t.imageBottom};
    pick->Invalidate();
  }
  if (Control* desc = Find(this, "TDESC")) desc->SetText(TerrainNameAt(w, brush).c_str());
  const uint32_t hex = Selected(w);
  const HexCell* cell = hex != kNoHexPosition ? EditorCellAt(w, hex) : nullptr;
  // With no cell to show, ResetHexAttributes clears the controls; otherwise the cell's fields are
  // copied into them under the loading bit.
  if (!cell) {
    ResetHexAttributes(*this);
  } else {
    e.flags |= kEditorLoadingPanel;
    ShowHexText(*this, TerrainNameAt(w, CellTerrain(cell->word)));
    EnterInt(Find(this, "HEXOWN"), CellOwner(cell->word));
    EnterInt(Find(this, "HEXLOYAL"), CellLoyalTo(cell->word));
    Press(Find(this, "HEXEQ"), (cell->word & kCellFlagEq) != 0);
    Press(Find(this, "HEXH"), (cell->word & kCellFlagH) != 0);
    e.flags &= ~kEditorLoadingPanel;
  }
  // The three mode buttons mirror their editor flags.
  Press(Find(this, "BUTMEMODE"), (e.flags & kEditorKeepAttributes) != 0);
  Press(Find(this, "BUTTSMODE"), (e.flags & kEditorKeepTerrain) != 0);
  Press(Find(this, "BUTFULLHEX"), (e.flags & kEditorLargeBrush) != 0);
  // Reads the command bar toggle into kEditorEditing, the bit PaintHexAttributesAt and
  // PickHexTerrain check.
  ReadEditingToggle();
}

void TerrainPaintPanel::OnCommand(Control* control, int32_t code) {
  if (!control) return;
  const char* tag = control->tag;
  // Each mode button's pressed state becomes its editor flag bit.
  if (ControlTagMatches(tag, "BUTMEMODE")) {
    SetFlagBit(kEditorKeepAttributes, Pressed(control));
  } else if (ControlTagMatches(tag, "BUTTSMODE")) {
    SetFlagBit(kEditorKeepTerrain, Pressed(control));
  } else if (ControlTagMatches(tag, "BUTFULLHEX")) {
    SetFlagBit(kEditorLargeBrush, Pressed(control));
  } else if (ControlTagMatches(tag, "IHRESET")) {
    ResetHexAttributes(*this);
  } else if (code > 0) {
    PickHexTerrain(*this, code);
  }
}

void TerrainPaintPanel::OnControlChange(Control* control, int32_t) {
  // Any control whose tag starts with HEX rewrites all four hex attributes from the page, not just
  // the one that changed.
  if (control && std::strncmp(control->tag, "HEX", 3) == 0) PaintHexAttributes(*this);
}

// Sets the palette's text to the name of the terrain under the point, or to empty outside the
// control. A point past the last terrain names terrain 0, because TerrainPaletteIndex returns 0
// there.
void NameTerrainCellAt(Control* palette, int32_t x, int32_t y) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!palette) return;
  const plat::Rect at = ControlAbsoluteRect(palette);
  const bool inside = x >= at.left && x < at.right && y >= at.top && y < at.bottom;
  palette->text = inside ? TerrainNameAt(g_world, TerrainPaletteIndex(at.left, at.top, at.right, x, y,
                                                                    g_editorPalette.terrainOffset,
                                                                    static_cast<int32_t>(g_world.terrains.size())))
                         : std::string();
}

int32_t TerrainPaintPanel::OnControlMessage(uint32_t, uint32_t, int32_t, int32_t message, intptr_t p1, intptr_t p2,
                                            intptr_t p3, Control* control, int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  // Only the terrain palette is handled, and every message returns 0.
  if (!control || !ControlTagMatches(control->tag, "TERRAINBITS")) return 0;
  const auto m = static_cast<uint32_t>(message);
  if (m == plat::kWmLButtonDown || m == plat::kWmLButtonDblClk) {
    const plat::Rect at = ControlAbsoluteRect(control);
    // For button messages, p2 and p3 carry the point's x and y.
    const int32_t index = TerrainPaletteIndex(at.left, at.top, at.right, static_cast<int32_t>(p2),
                                              static_cast<int32_t>(p3), g_editorPalette.terrainOffset,
                                              static_cast<int32_t>(g_world.terrains.size()));
    SetMapEditMode(kBrushTerrain, index);
  } else if (m == plat::kWmMouseWheel) {
    // The wheel delta is the signed high word of p1. Dividing by -120 before multiplying counts
    // whole notches with the sign flipped. A delta of 240 adds -2 * kPaletteScrollStep, and a
    // delta smaller than 120 adds nothing.
    const auto delta = static_cast<int16_t>((static_cast<uint64_t>(p1) >> 16) & 0xFFFF);
    g_editorPalette.pendingScroll += delta / -120 * kPaletteScrollStep;
  }
  return 0;
}
