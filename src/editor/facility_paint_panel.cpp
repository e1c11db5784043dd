/*
 * Editor panel for painting facility classes onto map hexes and for editing the selected hex's
 * name, population, park flag, capital mark and facility. Refresh reads the selected hex into the
 * controls through LoadHex, which sets kEditorLoadingPanel while it fills them so that
 * ApplyHexFacilityBrush writes nothing back. Once loading is done, a change to any HEX or UG
 * control runs UpdateHexFacilityTexts, which first writes the controls back into the hex and its
 * facility and then redraws the text fields. A click on the UGBITS palette maps the pixel to a
 * facility class through FacilityPaletteValue and sets it as the object brush. The command codes
 * run FacilityPanelAction on the facility that stands on the hex. Nearly every entry point takes
 * g_simulationLock, and the attribute and industry sub-panels are reopened into their containers
 * after each load or reset.
 */
#include "editor/facility_paint_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/editor_map_input.h"
#include "editor/editor_palette.h"
#include "editor/editor_screens.h"
#include "platform/messages.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/player_record.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "app/number_text.h"
#include "sim/facility_costs.h"
#include "sim/hex_refresh.h"
#include "sim/simulation_lock.h"
#include "units/hex_state.h"
#include "sim/daily/elimination.h"
#include "ui/bitmap_control.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_focus.h"
#include "ui/control_tree.h"
#include "ui/edit_control.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "units/facilities/facility_build.h"
#include "units/facilities/hex_facility_state.h"
#include "units/hex_geometry.h"
#include "units/hex_stack_commands.h"
#include "world/hex_stack_chains.h"
#include "world/record_helpers.h"
#include "world/unit_create.h"
#include "world/hex_extra.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// The names Tag() can find on this screen; kFacilityPaintIds lists the two that Id() finds by
// number.
constexpr const char* kFacilityPaintTags[] = {
    "UGBITS",    "UDESC",     "BUTMEMODE", "BUTUSMODE", "BUTFULLHEX", "CAPITAL",   "HEXNAME",   "HEXPSLDR",
    "HEXPSTR",   "HEXPARK",   "UGSTRSLDR", "FSTR",      "UGOFFLINE",  "PARUGSET",  "ATTRIBPAR", "IHRESET",
    "IHBASESET", "UGPICK",    "INDUSPAR"};
constexpr int32_t kFacilityPaintIds[] = {10, 14};
constexpr int32_t kHexClassTextId = 10;
constexpr int32_t kFlag30Id = 14;
// The population slider's top value is the map's squared scale times this.
constexpr float kPaintPopulationPerScale = 5000000.0f;
// The palette picture is a sheet 256 pixels wide with 8 class cells in each row.
constexpr int32_t kSheetWidth = 256;
constexpr int32_t kSheetColumns = 8;

// Sets or clears one bit of the editor's shared flags.
void SetFacilityPaintFlag(uint32_t bit, bool on) { g_editorMap.flags = on ? g_editorMap.flags | bit : g_editorMap.flags & ~bit; }
uint32_t SelectedFacilityHex(const World& w) { return MakeHexPos(w.gameState.currentHex.x, w.gameState.currentHex.y); }
// Null when the current hex gives kNoHexPosition, so callers treat that as no selection.
HexCell* SelectedEditorCell(World& w) {
  const uint32_t hex = SelectedFacilityHex(w);
  return hex != kNoHexPosition ? EditorCellAt(w, hex) : nullptr;
}

// The hex's settlement: a live, shown facility whose class counts people.
const UnitRecord* Settlement(const World& world, const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  if (!lead || !IsUnitLive(*lead)) return nullptr;
  const UnitClassRecord* cls = ClassRecordAt(world, lead->classIndex);
  return cls && (cls->flags & kClassSettlementPopulation) ? lead : nullptr;
}

// The hex's facility when it stands: live and not provisional.
UnitRecord* StandingFacility(const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  UnitRecord* lead = stack ? stack->lead : nullptr;
  return lead && IsUnitLive(*lead) && !(lead->unitFlags & kUnitProvisional) ? lead : nullptr;
}

// Shown to the panel: standing, or hidden but on the local player's hex.
UnitRecord* FacilityShownOnPanel(const World& world, const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  UnitRecord* lead = stack ? stack->lead : nullptr;
  if (!lead || !IsUnitLive(*lead)) return nullptr;
  const bool local = CellOwner(cell.word) == world.gameState.localPlayer;
  return local || !(lead->unitFlags & kUnitProvisional) ? lead : nullptr;
}

// The dynamic_cast gives null when the tag names a control that is not a slide bar, which is why
// every caller checks the result.
SlideBarControl* Bar(const Screen& s, const char* tag) { return dynamic_cast<SlideBarControl*>(Tag(s, tag)); }

// A hex without a terrain record reads as 0, which gives a base population of 0.
uint8_t AverageByte(const World& w, const HexCell& cell) {
  const TerrainRecord* t = TerrainOf(w, cell);
  return t ? t->bytes[kTerrainPopulationAt] : 0;
}

// The population a terrain byte gives by itself: b squared plus 99, so a byte of 10 gives 199 and
// a byte of 0 gives none.
float PopulationBase(uint8_t b) { return b > 0 ? static_cast<float>(b) * static_cast<float>(b) + 99.0f : 0.0f; }

// The name is bounded by the array's size, since a name that fills the array has no terminator; an
// index without a record gives an empty name.
std::string ClassName(const World& w, int32_t index) {
  const UnitClassRecord* cls = ClassRecordAt(w, index);
  return cls ? std::string(cls->name, strnlen(cls->name, sizeof cls->name)) : std::string();
}

// Both status slots cleared, the park flag kept in the pending byte and
// made current.
void ClearStatusSlot(HexExtra& label, int slot) {
  HexSlotClass(label, slot) = 0;
  SetHexSlotProgress(label, slot, 0.0f);
  // Of the simulation flags only kSlotNoYield survives; the display byte is then made equal to it.
  HexSlotSimFlags(label, slot) &= kSlotNoYield;
  HexSlotDisplayFlags(label, slot) = HexSlotSimFlags(label, slot);
}

// The park flag through the two-copy count: current first, then pending.
void SetParkFlag(HexExtra& label, bool on) {
  const auto set = [on](uint8_t& b) { b = on ? b | kSlotNoYield : b & static_cast<uint8_t>(~kSlotNoYield); };
  // The pending count is raised around the two writes, and the display bytes are copied from the
  // simulation bytes only when it falls back to zero. From 0 it goes to 1 and back to 0, so both
  // slots are resynced. When it was already above zero, the display copy is left for whoever holds
  // the count.
  ++HexPendingCount(label);
  set(HexSlotDisplayFlags(label, 0));
  set(HexSlotSimFlags(label, 0));
  if (HexPendingCount(label) > 0) --HexPendingCount(label);
  if (HexPendingCount(label) == 0) {
    HexSlotDisplayFlags(label, 0) = HexSlotSimFlags(label, 0);
    HexSlotDisplayFlags(label, 1) = HexSlotSimFlags(label, 1);
  }
}

// The facility's level is its picture's frame, kept in all four frame bytes.
void SetFacilityLevel(UnitRecord& f, int32_t level) {
  // The level is cut to one byte.
  const auto v = static_cast<uint8_t>(level);
  f.heading = f.wantedHeading = f.angle2 = f.wantedAngle2 = v;
}

// Null panels and containers are skipped. The panel's id is zeroed before it is attached, opened
// and refreshed.
void OpenPaintPartIn(Screen* panel, Control* container) {
  if (!panel || !container) return;
  panel->id = 0;
  panel->AttachForm(container);
  panel->OnOpen();
  panel->Refresh();
}

}  // namespace

// Steps wrap only by one place past either end: with bounds 2 and 5, stepping up from 5 gives 2
// and stepping down from 2 gives 5.
int32_t SteppedFacilityLevel(int32_t level, int32_t step, int32_t lowest, int32_t highest) {
  const int32_t next = level + step;
  if (next > highest) return lowest;
  if (next < lowest) return highest;
  return next;
}

// The population stored on the hex is what the slider shows minus the terrain's base, never below
// 0: 500 shown on a byte of 10 stores 301.
float HexExtraPopulation(float shown, uint8_t averageByte) { return std::max(0.0f, shown - PopulationBase(averageByte)); }

// The strength is first held to 0 through 1, then lowered to the share of the need that the supply
// covers: 0.8 with need 100 and supply 50 becomes 0.5.
float CappedFacilityStrength(float s, float need, float have) {
  s = std::clamp(s, 0.0f, 1.0f);
  // Without a need there is nothing to divide by: the strength stands.
  if (need > 0.0f && have < need * s) s = std::clamp(have / need, 0.0f, 1.0f);
  return s;
}

// The click's x is scaled to the 256-pixel sheet before it is divided into cells, so the palette
// maps the same way at any control width. The row counts from the top of the scrolled sheet. A
// click outside the control's width, above the sheet, or past the last cell gives 0, which names
// no class; a cell in range gives the first facility class plus its cell number.
int32_t FacilityPaletteValue(int32_t left, int32_t top, int32_t right, int32_t x, int32_t y, int32_t scroll) {
  const int32_t width = right - left;
  if (width <= 0 || x < left || x >= right || y + scroll < top) return 0;
  const int32_t column = (x - left) * kSheetWidth / width / kPaletteCell;
  const int32_t row = (scroll - top + y) / kPaletteCell;
  const int32_t cell = column + row * kSheetColumns;
  return cell >= 0 && cell < kFacilityPaletteCells ? kFirstFacilityClass + cell : 0;
}

// Used for the palette's hover text. Only y positions within the control name a class; elsewhere
// the text is cleared.
void NameFacilityCellAt(Control* palette, int32_t x, int32_t y) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!palette) return;
  const plat::Rect at = ControlAbsoluteRect(palette);
  const int32_t value =
      y >= at.top && y < at.bottom ? FacilityPaletteValue(at.left, at.top, at.right, x, y, g_editorPalette.facilityOffset) : 0;
  palette->text = value ? ClassName(g_world, value) : std::string();
}

// Only a hex that has an owner and a settlement can be the capital, and the position goes into
// both the owner's simulation policy and display policy; in any other case nothing changes and the
// call returns false.
bool MarkHexCapital(World& world, uint32_t position) {
  HexCell* cell = position != kNoHexPosition ? EditorCellAt(world, position) : nullptr;
  const int owner = cell ? CellOwner(cell->word) : 0;
  if (owner == 0 || !Settlement(world, *cell)) return false;
  const CapitalPosition at{static_cast<int16_t>(HexX(position)), static_cast<int16_t>(HexY(position))};
  SetCapitalHex(world.players[owner].simPolicy, at);
  SetCapitalHex(world.players[owner].displayPolicy, at);
  return true;
}

FacilityPaintPanel::FacilityPaintPanel()
    : Screen("MAPEDITORB_SS3", FormLookups{.tags = kFacilityPaintTags, .ids = kFacilityPaintIds}) {}

void FacilityPaintPanel::BindControls() {
  // The host link is set only when the editor frame exists.
  if (g_editorScreens.frame) hostLink = &g_editorScreens.frame->toolHost;
  if (auto* palette = dynamic_cast<BitmapControl*>(Tag(*this, "UGBITS"))) {
    palette->pictureSlot = &g_ui.bitmaps.ugbitsMe;
    const int32_t scroll = g_editorPalette.facilityOffset;
    // The picture shows a window of the sheet as tall as the control, starting at the palette's
    // scroll offset.
    palette->images[0].source = plat::Rect{0, scroll, kSheetWidth, scroll + (palette->rect.bottom - palette->rect.top)};
  }
}

void FacilityPaintPanel::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  EditorMapState& e = g_editorMap;
  // Coming from another tool the brush places the first class, and the
  // hex's attributes are left alone.
  if (e.brushKind != kBrushObject) {
    e.flags |= kEditorKeepAttributes;
    e.brushValue = kFirstFacilityClass;
    e.brushKind = kBrushObject;
  }
  const int32_t cell = e.brushValue - kFirstFacilityClass;
  g_editorPalette.kind = kPaletteFacility;
  // A brush outside the facility range marks no palette cell, shown as -1.
  g_editorPalette.brush = cell >= 0 && cell < kFacilityPaletteCells ? cell : -1;
  const UnitClassRecord* cls = ClassRecordAt(w, e.brushValue);
  if (g_editorLinks.drawClassPicture) g_editorLinks.drawClassPicture(Tag(*this, "UGPICK"), e.brushValue, -1);
  if (Control* desc = Tag(*this, "UDESC"))
    desc->SetText(cls ? std::string(cls->name, strnlen(cls->name, sizeof cls->name)).c_str() : "");
  Press(Tag(*this, "BUTMEMODE"), (e.flags & kEditorKeepAttributes) != 0);
  Press(Tag(*this, "BUTUSMODE"), (e.flags & kEditorKeepTerrain) != 0);
  Press(Tag(*this, "BUTFULLHEX"), (e.flags & kEditorLargeBrush) != 0);
  const uint32_t hex = SelectedFacilityHex(w);
  const HexCell* at = hex != kNoHexPosition ? EditorCellAt(w, hex) : nullptr;
  const int owner = at ? CellOwner(at->word) : 0;
  // With no owner this reads player 0's policy, but the owner != 0 test keeps CAPITAL unpressed
  // then.
  const CapitalPosition capital = CapitalHex(w.players[owner].displayPolicy);
  Press(Tag(*this, "CAPITAL"), owner != 0 && MakeHexPos(capital.x, capital.y) == hex);
  if (SlideBarControl* bar = Bar(*this, "HEXPSLDR")) {
    bar->exponent = 3;
    SliderSetMaxFloat(bar, w.mapHeader.scaleSquared * kPaintPopulationPerScale);
  }
  if (SlideBarControl* bar = Bar(*this, "UGSTRSLDR")) SliderSetMaxFloat(bar, 1.0f);
  // With no hex selected the panel is reset to its empty state instead of being loaded.
  if (!at) {
    ResetHexFacility();
    return;
  }
  LoadHex(w, *at);
  // Runs after LoadHex has cleared the loading flag, so this first call writes the loaded values
  // back and then fills the text fields.
  UpdateHexFacilityTexts();
  // A hex to edit and nothing else being typed: the keys name the hex, so
  // a town placed is named by typing at once.
  if ((e.flags & kEditorEditing) && !g_controls.edit) TextEditSetActive(Tag(*this, "HEXNAME"));
}

void FacilityPaintPanel::LoadHex(const World& w, const HexCell& cell) {
  // While the panel reads the hex, its controls' changes write nothing back.
  g_editorMap.flags |= kEditorLoadingPanel;
  // Shows the name of class 0 until a facility is found on the hex.
  if (Control* name = Id(*this, kHexClassTextId)) name->SetText(ClassName(w, 0).c_str());
  const HexUnitStack* stack = LoadHexStack(cell);
  const HexExtra* label = stack ? stack->extra : nullptr;
  if (Control* name = Tag(*this, "HEXNAME")) {
    name->SetText(label && label->text ? label->text : "");
    // The name shown is selected whole, so that the name typed for a new
    // town replaces the one the brush gave it rather than running on from it.
    if (auto* field = dynamic_cast<EditControl*>(name)) field->wholeTextSelected = !field->sourceText.empty();
  }
  const float extra = label ? HexSettlementPopulation(*label) : 0.0f;
  // The slider shows the terrain's base plus the population stored on the hex, the reverse of
  // HexExtraPopulation.
  if (SlideBarControl* bar = Bar(*this, "HEXPSLDR")) SliderSetValueFloat(bar, PopulationBase(AverageByte(w, cell)) + extra);
  Press(Tag(*this, "HEXPARK"), label && (label->pairA[0] & kSlotNoYield));
  g_editorMap.flags &= ~kEditorLoadingPanel;
  OpenSubPanels();
  Control* group = Tag(*this, "PARUGSET");
  // The facility group is hidden first and shown again only when the hex has a facility the panel
  // may show.
  if (group) SetControlFlag(group, kStateHidden, 1);
  const UnitRecord* f = FacilityShownOnPanel(w, cell);
  if (!f) return;
  if (group) SetControlFlag(group, kStateHidden, 0);
  if (Control* name = Id(*this, kHexClassTextId)) name->SetText(ClassName(w, f->classIndex).c_str());
  if (SlideBarControl* bar = Bar(*this, "UGSTRSLDR")) SliderSetValueFloat(bar, f->strength);
  if (Control* offline = Tag(*this, "UGOFFLINE")) {
    // A facility under repair whose work word is spent cannot be switched.
    const bool locked = (f->ordersShown[kPostureBits] & kPostureUnderConstruction) &&
                        static_cast<int32_t>(f->ordersShown[12]) < 0;
    SetControlFlag(offline, kStateHidden, locked ? 1 : 0);
    Press(offline, !locked && (f->ordersShown[kPostureBits] & kPostureInReserve));
  }
  Press(Id(*this, kFlag30Id), (f->unitFlags & kUnitMapOption) != 0);
}

// Both sub-panels are reopened in their containers, so they read the current hex again.
void FacilityPaintPanel::OpenSubPanels() {
  OpenPaintPartIn(attributes, Tag(*this, "ATTRIBPAR"));
  OpenPaintPartIn(industry, Tag(*this, "INDUSPAR"));
}

void FacilityPaintPanel::OnControlChange(Control* control, int32_t) {
  // Palette changes are handled by OnControlMessage, not here.
  if (!control || ControlTagMatches(control->tag, "UGBITS")) return;
  if (std::strncmp(control->tag, "HEX", 3) == 0 || std::strncmp(control->tag, "UG", 2) == 0) UpdateHexFacilityTexts();
}

void FacilityPaintPanel::ApplyHexFacilityBrush() {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  const uint32_t flags = g_editorMap.flags;
  HexCell* cell = SelectedEditorCell(w);
  // Nothing is written while the panel is loading or when editing is off, so reading a hex into
  // the controls never writes it back.
  if (!cell || (flags & kEditorLoadingPanel) || !(flags & kEditorEditing)) return;
  if (Control* name = Tag(*this, "HEXNAME")) {
    HexExtra* label = GetHexExtra(w, *cell);
    SetLockedText(w, label->text, name->text.c_str());
  }
  const HexUnitStack* stack = LoadHexStack(*cell);
  if (SlideBarControl* bar = Bar(*this, "HEXPSLDR"))
    SetHexSettlementPopulation(*GetHexExtra(w, *cell), HexExtraPopulation(SliderGetValueFloat(bar), AverageByte(w, *cell)));
  const bool park = Pressed(Tag(*this, "HEXPARK"));
  // Loaded again after the GetHexExtra calls above rather than reusing the pointer from before
  // them.
  stack = LoadHexStack(*cell);
  // The park flag is written only when it is on or the hex already has its extra record.
  if (park || (stack && stack->extra)) SetParkFlag(*GetHexExtra(w, *cell), park);
  UnitRecord* f = StandingFacility(*cell);
  const UnitClassRecord* cls = f ? UnitClassOf(w, *f) : nullptr;
  if (!f || !cls) return;
  SlideBarControl* strength = Bar(*this, "UGSTRSLDR");
  // With no strength slider the facility's own strength is used, and it is still clamped below.
  float s = strength ? SliderGetValueFloat(strength) : f->strength;
  // On a facility class the same bit marks an output its surroundings
  // must feed.
  if (cls->flags & kClassSpecialWeaponB) {
    const SiteSupply site = HexSiteSupply(w, *cell, *cls, f->classIndex, CellOwner(cell->word));
    s = CappedFacilityStrength(s, site.need, site.supply);
  } else {
    // A need of 0 leaves only the clamp to 0 through 1.
    s = CappedFacilityStrength(s, 0.0f, 0.0f);
  }
  if (strength) SliderSetValueFloat(strength, s);
  StackSetFlagA(w, *cell, 1, s);
  if (cls->flags & kClassProduction) SetFacilityFullStrength(w, *cell, 1, s);
  const int offline = Pressed(Tag(*this, "UGOFFLINE")) ? 1 : 0;
  // State slots 0 and 1 both take the offline switch.
  SetStackUnitState(w, *cell, 0, offline);
  SetStackUnitState(w, *cell, 1, offline);
  f->unitFlags = Pressed(Id(*this, kFlag30Id)) ? f->unitFlags | kUnitMapOption : f->unitFlags & ~kUnitMapOption;
}

void FacilityPaintPanel::UpdateHexFacilityTexts() {
  plat::CriticalSectionLock lock(g_simulationLock);
  // Writes the controls back before the texts are drawn, so the texts show the values that were
  // stored.
  ApplyHexFacilityBrush();
  char text[64];
  if (SlideBarControl* bar = Bar(*this, "HEXPSLDR"))
    if (Control* shown = Tag(*this, "HEXPSTR"))
      shown->SetText(FormatNumberText(text, 0, 0, "", 0, "", 0, SliderGetValueFloat(bar)));
  HexCell* cell = SelectedEditorCell(g_world);
  const UnitRecord* f = cell ? StandingFacility(*cell) : nullptr;
  // Shown as a percentage capped at 100: 0.456 prints as " 46 %", and a hex with no standing
  // facility shows 0.
  const float strength = f ? std::min(f->strength, 1.0f) : 0.0f;
  std::snprintf(text, sizeof text, "%3.0f %%", static_cast<double>(strength * 100.0f));
  if (Control* shown = Tag(*this, "FSTR")) shown->SetText(text);
}

void FacilityPaintPanel::SetHexFacilityBase() {
  plat::CriticalSectionLock lock(g_simulationLock);
  HexCell* cell = SelectedEditorCell(g_world);
  if (!cell) return;
  // The flag is cleared so that the write-back below goes through even if a load was cut short.
  g_editorMap.flags &= ~kEditorLoadingPanel;
  ApplyHexFacilityBrush();
  OpenSubPanels();
}

void FacilityPaintPanel::ResetHexFacility() {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  // The flag keeps the control resets below from writing half-cleared values; the
  // UpdateHexFacilityTexts call below only redraws texts for this reason.
  g_editorMap.flags |= kEditorLoadingPanel;
  if (Control* name = Id(*this, kHexClassTextId)) name->SetText(ClassName(w, 0).c_str());
  HexCell* cell = SelectedEditorCell(w);
  if (cell) {
    HexUnitStack* stack = LoadHexStack(*cell);
    if (stack && stack->extra)
      for (int slot = 0; slot < 2; ++slot) ClearStatusSlot(*stack->extra, slot);
    if (UnitRecord* f = StandingFacility(*cell)) {
      // Retired first so the hex's routes and marks are counted again
      // without it, then made the plain facility of class 1.
      UnitHexRefresh(w, *f);
      SetUnitClass(w, *f, false, 1);
      SetUnitClass(w, *f, true, 1);
    }
  }
  if (Control* name = Tag(*this, "HEXNAME")) name->SetText("");
  if (SlideBarControl* bar = Bar(*this, "HEXPSLDR")) SliderSetValueFloat(bar, 0.0f);
  UpdateHexFacilityTexts();
  Press(Tag(*this, "HEXPARK"), false);
  // With the flag cleared, this write-back stores the empty name, a population of 0 above the
  // terrain's base, and the park flag off.
  g_editorMap.flags &= ~kEditorLoadingPanel;
  ApplyHexFacilityBrush();
  if (cell) OpenSubPanels();
  if (Control* group = Tag(*this, "PARUGSET")) SetControlFlag(group, kStateHidden, 1);
}

void FacilityPaintPanel::OnCommand(Control* control, int32_t code) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!control) return;
  const char* tag = control->tag;
  if (ControlTagMatches(tag, "BUTMEMODE")) {
    SetFacilityPaintFlag(kEditorKeepAttributes, Pressed(control));
  } else if (ControlTagMatches(tag, "BUTUSMODE")) {
    SetFacilityPaintFlag(kEditorKeepTerrain, Pressed(control));
  } else if (ControlTagMatches(tag, "BUTFULLHEX")) {
    SetFacilityPaintFlag(kEditorLargeBrush, Pressed(control));
  } else if (ControlTagMatches(tag, "CAPITAL")) {
    MarkHexCapital(g_world, SelectedFacilityHex(g_world));
  } else if (ControlTagMatches(tag, "IHRESET")) {
    ResetHexFacility();
  } else if (ControlTagMatches(tag, "IHBASESET")) {
    SetHexFacilityBase();
  } else if (code > 9) {
    FacilityPanelAction(code);
  }
}

void FacilityPaintPanel::FacilityPanelAction(int32_t code) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  HexCell* cell = SelectedEditorCell(w);
  if (!cell || !(g_editorMap.flags & kEditorEditing)) return;
  UnitRecord* f = StandingFacility(*cell);
  // After the action the brush becomes the standing facility's class, or 0 when it was cleared or
  // the hex has none.
  int32_t brush = f ? f->classIndex : 0;
  const UnitClassRecord* cls = f ? UnitClassOf(w, *f) : nullptr;
  // Codes 20 and 21 step the level up and down within the class's sweep bounds, wrapping at each
  // end: stepping up at sweepUpper gives sweepLower.
  if ((code == 20 || code == 21) && f && cls) {
    SetFacilityLevel(*f, SteppedFacilityLevel(f->heading, code == 20 ? 1 : -1, cls->sweepLower, cls->sweepUpper));
  } else if (code == 12) {
    if (f) {
      UnitHexRefresh(w, *f);
      SetUnitClass(w, *f, false, 1);
      SetUnitClass(w, *f, true, 1);
    }
    brush = 0;
  } else if (code == 15 || code == 16) {
    HexUnitStack* stack = LoadHexStack(*cell);
    if (stack && stack->extra) ClearStatusSlot(*stack->extra, code - 15);
    brush = 0;
  } else if (code == kFlag30Id && f) {
    f->unitFlags = Pressed(Id(*this, kFlag30Id)) ? f->unitFlags | kUnitMapOption : f->unitFlags & ~kUnitMapOption;
  }
  SetMapEditMode(kBrushObject, brush);
}

int32_t FacilityPaintPanel::OnControlMessage(uint32_t, uint32_t, int32_t, int32_t message, intptr_t p1, intptr_t p2,
                                             intptr_t p3, Control* control, int32_t) {
  if (!control || !ControlTagMatches(control->tag, "UGBITS")) return 0;
  const auto m = static_cast<uint32_t>(message);
  if (m == plat::kWmLButtonDown || m == plat::kWmLButtonDblClk) {
    const plat::Rect at = ControlAbsoluteRect(control);
    // The message's second and third parameters are taken as the click's x and y.
    SetMapEditMode(kBrushObject, FacilityPaletteValue(at.left, at.top, at.right, static_cast<int32_t>(p2),
                                                      static_cast<int32_t>(p3), g_editorPalette.facilityOffset));
  } else if (m == plat::kWmMouseWheel) {
    // The wheel delta is the high word of p1. Each full notch of 120 moves one scroll step the
    // other way, and a part notch such as 60 moves nothing because the division truncates.
    const auto delta = static_cast<int16_t>((static_cast<uint64_t>(p1) >> 16) & 0xFFFF);
    g_editorPalette.pendingScroll += delta / -120 * kPaletteScrollStep;
  }
  return 0;
}
