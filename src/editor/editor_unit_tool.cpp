/*
 * Drives the editor's unit placement tool. Classes are shown on five pages: the first three by
 * class kind, a fourth for stock equipment, and a fifth that accepts any class. The chosen class's
 * picture, name and research toggle are shown, and sliders set the starting attributes of the
 * units the brush places. PlaceUnit makes a unit at the current hex, and ReadUnitSliders then
 * applies the slider values and posture to it. The panel's page, frame, strengthFactor and
 * startFraction carry the author's choices between calls. ResetAvailability and the RESEARCH
 * toggle decide which classes the local player may design. The file also holds SteppedUnitFrame
 * and ReserveHostFor, which the unit attributes panel shares.
 */
#include "editor/editor_unit_tool.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/number_text.h"
#include "editor/editor_class_lists.h"
#include "editor/editor_map_input.h"
#include "editor/editor_screens.h"
#include "platform/messages.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_record.h"
#include "sim/availability.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "world/local_player.h"
#include "units/hex_geometry.h"
#include "units/unit_queries.h"
#include "world/hex_extra.h"
#include "world/hex_stack_chains.h"
#include "world/player_names.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/unit_create.h"
#include "world/world.h"

namespace {

constexpr const char* kUnitToolTags[] = {
    "REGION",   "TECHLEV",   "TECHREG",   "FILTERL",   "FILTERR", "FILTERRES", "REPLACED", "EQUIPNAME", "RESEARCH",
    "PARHEXSET", "NEXTFR",   "PREVFR",    "UNITNAME",  "MAXSTRSLDR", "MAXSTR", "SSTRSLDR", "STR",       "DAYSSLDR",
    "DAYS",     "EXPSLDR",   "EXP",       "MORSLDR",   "MOR",     "EFFSLDR",   "EFF",      "SENTSLDR",  "ENT",
    "ALESLDR",  "ALE",       "RES",       "GAR",       "RESET",   "RESETRES",  "PAR1",     "PAR2",      "UNITPIC"};
// Ids 10 to 14 are the five page buttons, and 23 to 26 are the option buttons.
constexpr int32_t kUnitToolIds[] = {10, 11, 12, 13, 14, 23, 24, 25, 26};
constexpr int32_t kFirstPageId = 10;
constexpr int32_t kStockPages = 3;
constexpr int32_t kFirstOptionId = 23;
constexpr uint8_t kStockEquipmentType = 8;
// The posture bits that a unit placed straight onto the map must not carry.
constexpr uint32_t kPlacementBits = kPostureInReserve | kPostureUnderConstruction;

void Hide(Control* c, bool hidden) {
  if (c) SetControlFlag(c, kStateHidden, hidden ? 1 : 0);
}
float Value(Control* form, const char* tag, float otherwise) {
  const SlideBarControl* bar = TagAs<SlideBarControl>(form, tag);
  return bar ? SliderGetValueFloat(bar) : otherwise;
}
int32_t IntValue(Control* form, const char* tag) {
  const SlideBarControl* bar = TagAs<SlideBarControl>(form, tag);
  return bar ? SliderGetValueInt(bar) : 0;
}
void EnterPercent(Control* form, const char* tag, float v) {
  EnterFormatted(Tag(form, tag), "%3.0f %%", static_cast<double>(v * 100.0f));
}
void Count(Control* form, const char* tag, float v) { EnterInt(Tag(form, tag), static_cast<int32_t>(std::trunc(v))); }
void SetSlider(Control* form, const char* tag, float maximum, float value) {
  if (SlideBarControl* bar = TagAs<SlideBarControl>(form, tag)) {
    SliderSetMaxFloat(bar, maximum);
    SliderSetValueFloatNotify(bar, value);
  }
}
void SetIntSlider(Control* form, const char* tag, int32_t maximum, int32_t value) {
  if (SlideBarControl* bar = TagAs<SlideBarControl>(form, tag)) {
    SliderSetMaxInt(bar, maximum);
    SliderSetValueIntNotify(bar, value);
  }
}

// The id is set before the form is attached and opened, so the panel opens on that page or unit. A
// missing panel or container skips everything.
void OpenUnitPanelIn(Screen* panel, Control* container, int32_t id) {
  if (!panel || !container) return;
  panel->id = id;
  panel->AttachForm(container);
  panel->OnOpen();
  panel->Refresh();
}

// Index 0 is not a real region, so it never counts as having a design row.
bool HasDesignRow(World& w) { return LocalPlayerIndex(w) > 0 && DesignRow(w, LocalPlayerIndex(w)) != nullptr; }

// A live, confirmed facility that is not itself held in reserve.
bool UsableLead(const UnitRecord* lead) {
  return lead && IsUnitLive(*lead) && !(lead->unitFlags & kUnitProvisional) && !(lead->orders[kPostureBits] & kPostureInReserve);
}

void GrantRequiredTechs(World& w, int player, const UnitClassRecord& cls) {
  // Entries of 0 or less are empty slots and are skipped.
  for (int16_t tech : cls.requiredTechs)
    if (tech > 0) GrantTechRecursive(w, player, tech);
}

void RedrawRootForm() {
  // Nothing is drawn while the root form is hidden.
  if (g_ui.rootForm && !g_ui.rootForm->Hidden()) RedrawControlTree(g_ui, g_ui.rootForm, 1, 0);
}

}  // namespace

// Wraps one step past either end. For example, stepping +1 from the last frame gives 0, and
// stepping -1 from 0 gives kUnitFrames - 1.
int32_t SteppedUnitFrame(int32_t frame, int32_t step) {
  const int32_t next = frame + step;
  if (next >= kUnitFrames) return 0;
  if (next < 0) return kUnitFrames - 1;
  return next;
}

bool ClassOnUnitPage(const UnitClassRecord& cls, int32_t page) {
  // Pages 0 to 2 match the class kind, with kind 3 shown on page 2. Page 3 takes only the stock
  // equipment type, and any higher page accepts every class.
  if (page < kStockPages) return (cls.kind == 3 ? 2 : cls.kind) == page;
  return page == kStockPages ? cls.typeByte == kStockEquipmentType : true;
}

// Returns the lead unit of the unit's hex when it can hold this unit in reserve, or null
// otherwise. The lead must be a usable settlement of base kind 0 that is not an excluded kind, has
// a nonzero load mask, and matches the unit's move kind. An owner of -1 skips the owner check.
const UnitRecord* ReserveHostFor(const World& world, const UnitRecord& unit, int owner) {
  // An empty map returns early, before WrapX is given a zero width.
  if (world.mapWidth <= 0) return nullptr;
  const uint32_t position = MakeHexPos(WrapX(unit.x, world.mapWidth), unit.y);
  const int32_t x = HexX(position), y = HexY(position);
  if (x < 0 || y < 0 || x >= world.mapWidth || y >= world.mapHeight) return nullptr;
  const HexCell& cell = world.cells[static_cast<size_t>(y) * static_cast<size_t>(world.mapWidth) + static_cast<size_t>(x)];
  if (owner >= 0 && CellOwner(cell.word) != owner) return nullptr;
  const HexUnitStack* stack = LoadHexStack(cell);
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  if (!UsableLead(lead)) return nullptr;
  const UnitClassRecord* cls = UnitClassOf(world, *lead);
  if (!cls || (cls->flags & kClassExcludedKinds) || !(cls->flags & kClassSettlement) || cls->baseKind != 0 ||
      cls->loadableMask == 0)
    return nullptr;
  return BaseKindOf(*cls) == unit.moveKind ? lead : nullptr;
}

EditorUnitToolPanel::EditorUnitToolPanel()
    : Screen("MAPEDITORB_SS6", FormLookups{.tags = kUnitToolTags, .ids = kUnitToolIds}) {}

void EditorUnitToolPanel::BindControls() {
  if (g_editorScreens.frame) hostLink = &g_editorScreens.frame->toolHost;
  par1 = Tag(currentForm, "PAR1");
  par2 = Tag(currentForm, "PAR2");
}

void EditorUnitToolPanel::ShowPage() {
  // Exactly one page button is left pressed, the one for the current page.
  for (int32_t p = 0; p < 5; ++p)
    if (Control* button = currentForm ? FormFindControlById(currentForm, kFirstPageId + p) : nullptr) Press(button, p == page);
  // The class lists get the page as their id. The hex unit list keeps its own id, and the stock
  // lists get 0 or 1 for pages 3 and 4.
  if (page < kStockPages) {
    OpenUnitPanelIn(equipmentList, par1, page);
    OpenUnitPanelIn(hexUnitList, par2, hexUnitList ? hexUnitList->id : 0);
  } else {
    OpenUnitPanelIn(stockClassList, par1, page - kStockPages);
    OpenUnitPanelIn(stockUnitList, par2, page - kStockPages);
  }
}

const UnitClassRecord* EditorUnitToolPanel::CurrentClass() const {
  plat::CriticalSectionLock lock(g_simulationLock);
  const int32_t index = EditorUnitClass();
  // Class index 0 means none is chosen.
  return index > 0 ? ClassRecordAt(g_world, index) : nullptr;
}

void EditorUnitToolPanel::OnOpen() {
  g_editorMap.brushValue = 0;
  g_editorMap.brushKind = kBrushUnit;
  // With no class chosen, ResetUnitSliders below only clears the name before returning.
  SetEditorUnitClass(0);
  if (hexUnitList) hexUnitList->id = 0;
  ShowPage();
  ResetUnitSliders();
}

void EditorUnitToolPanel::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  const PlayerRecord* local = w.localPlayerRecord;
  EnterText(Tag(currentForm, "REGION"), local ? LookupLocalizedName(w, *local) : "");
  auto* tech = dynamic_cast<StringControl*>(Tag(currentForm, "TECHLEV"));
  if (tech && tech->bufferSize >= 3) {
    char text[48];
    tech->SetText(FormatNumberText(text, 0, 0, "", 0, "", 0, local ? local->techLevel : 0.0f));
  }
  EnterText(Tag(currentForm, "TECHREG"), "TBA");
}

void EditorUnitToolPanel::DrawPicture() {
  if (CurrentClass() && g_editorLinks.drawClassPicture)
    g_editorLinks.drawClassPicture(Tag(currentForm, "UNITPIC"), id, frame);
}

void EditorUnitToolPanel::FillEquipmentPanel() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitClassRecord* currentClass = CurrentClass();
  if (!currentClass) return;
  World& w = g_world;
  const int32_t index = EditorUnitClass();
  // The class index becomes the panel's id, which DrawPicture and the RESEARCH toggle both use.
  id = index;
  DrawPicture();
  // The name array may fill all its bytes with no terminator, so strnlen bounds the copy.
  EnterText(Tag(currentForm, "EQUIPNAME"), std::string(currentClass->name, strnlen(currentClass->name, sizeof currentClass->name)).c_str());
  // Bit 0 of the class's availability byte sets the research toggle.
  Press(Tag(currentForm, "RESEARCH"), ClassAvailabilityByte(w, LocalPlayerIndex(w), index) & 1u);
  ResetUnitSliders();
  Hide(Tag(currentForm, "PARHEXSET"), (currentClass->flags & kClassStock) != 0);
  // A choice comes from a list that redraws only itself: the panel, picture
  // and all, is drawn again here.
  if (currentForm) currentForm->Invalidate();
}

// Updates only the readout tied to the moved slider, caching the size factor and start share for
// later placements. For example, 10 strength per size with a size slider at 0.7 gives a factor of
// 1.2 and a MAXSTR of 12. A start share of 0.5 then gives a STR of 6.
void EditorUnitToolPanel::WriteSliderText(const char* tag) {
  const UnitClassRecord* currentClass = CurrentClass();
  if (!currentClass) return;
  Control* f = currentForm;
  const auto full = static_cast<float>(currentClass->strengthPerSize);
  const auto is = [tag](const char* t) { return std::strcmp(tag, t) == 0; };
  if (is("MAXSTRSLDR")) {
    strengthFactor = Value(f, "MAXSTRSLDR", 0.5f) + 0.5f;
  } else if (is("SSTRSLDR")) {
    startFraction = Value(f, "SSTRSLDR", 1.0f);
  }
  if (is("MAXSTRSLDR")) Count(f, "MAXSTR", full * strengthFactor);
  if (is("MAXSTRSLDR") || is("SSTRSLDR")) Count(f, "STR", full * strengthFactor * startFraction);
  if (is("DAYSSLDR")) EnterPercent(f, "DAYS", Value(f, "DAYSSLDR", 0.0f));
  if (is("EXPSLDR")) EnterPercent(f, "EXP", Value(f, "EXPSLDR", 0.0f));
  if (is("MORSLDR")) EnterPercent(f, "MOR", Value(f, "MORSLDR", 0.0f));
  if (is("EFFSLDR")) EnterPercent(f, "EFF", Value(f, "EFFSLDR", 0.0f));
  // Entrenchment and alertness are integer sliders, so they are shown as whole counts.
  if (is("SENTSLDR")) Count(f, "ENT", static_cast<float>(IntValue(f, "SENTSLDR")));
  if (is("ALESLDR")) Count(f, "ALE", static_cast<float>(IntValue(f, "ALESLDR")));
}

void EditorUnitToolPanel::OnControlChange(Control* control, int32_t) {
  if (control) WriteSliderText(control->tag);
}

void EditorUnitToolPanel::ResetUnitSliders() {
  Control* f = currentForm;
  // The name is cleared even when no class is chosen.
  EnterText(Tag(f, "UNITNAME"), "");
  const UnitClassRecord* currentClass = CurrentClass();
  if (!currentClass) return;
  startFraction = strengthFactor = 1.0f;
  const int16_t full = currentClass->strengthPerSize;
  // A slider value of 0.5 is a factor of 1.0, matching the factor set just above.
  SetSlider(f, "MAXSTRSLDR", 1.0f, 0.5f);
  // Stock classes and classes with 2 or fewer strength per size cannot change their size.
  Hide(Tag(f, "MAXSTRSLDR"), full <= 2 || (currentClass->flags & kClassStock));
  Count(f, "MAXSTR", static_cast<float>(full) * strengthFactor);
  SetSlider(f, "SSTRSLDR", 1.0f, 1.0f);
  Count(f, "STR", static_cast<float>(full) * strengthFactor * startFraction);
  SetSlider(f, "DAYSSLDR", 1.0f, 0.0f);
  SetSlider(f, "EXPSLDR", 5.0f, 0.0f);
  SetSlider(f, "MORSLDR", 1.0f, 0.75f);
  SetIntSlider(f, "SENTSLDR", 100, 0);
  SetIntSlider(f, "ALESLDR", 100, 0);
  SetSlider(f, "EFFSLDR", 1.5f, 0.8f);
  for (int32_t option = kFirstOptionId; option <= kFirstOptionId + 3; ++option)
    Press(f ? FormFindControlById(f, option) : nullptr, option == kFirstOptionId);
}

UnitRecord* EditorUnitToolPanel::PlaceUnit(World& w) {
  const HexPosition& at = w.gameState.currentHex;
  PlayerRecord* local = w.localPlayerRecord;
  // Class 0 is no class: a unit of it would never be live. The brush keeps
  // the last class chosen even when a list leaves none current.
  const int32_t classIndex = EditorBrushClass();
  // Nothing is placed without a local player, a real class record and a map cell at the current
  // hex.
  if (!local || classIndex <= 0 || !ClassRecordAt(w, classIndex) || !EditorCellAt(w, MakeHexPos(at.x, at.y))) return nullptr;
  local->commandCounter += 1;
  // The owner's number fills the top 8 bits, and the counter, raised first, fills the low 24. For
  // example, player 3 with the counter at 17 gives 0x03000011.
  const uint32_t unitId = (static_cast<uint32_t>(local->number) << 24) | (local->commandCounter & 0x00FFFFFFu);
  // Packs the hex as y in the high 16 bits and x in the low 16.
  const uint32_t position = (static_cast<uint32_t>(static_cast<uint16_t>(at.y)) << 16) | static_cast<uint16_t>(at.x);
  UnitRecord* unit = CreateUnit(w, *local, unitId, classIndex, strengthFactor, position, 0, 0);
  // When CreateUnit fails, null is returned and no slider value is applied.
  if (unit) ReadUnitSliders(*unit);
  return unit;
}

void EditorUnitToolPanel::ReadUnitSliders(UnitRecord& unit) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  Control* f = currentForm;
  // A unit placed by the tool is confirmed at once.
  unit.unitFlags &= ~kUnitProvisional;
  const bool stock = (unit.unitFlags & kUnitStock) != 0;
  // Ships and stock take no share of the sliders' size.
  if (unit.kind > 1 || stock) startFraction = strengthFactor = 1.0f;
  const auto frameByte = static_cast<uint8_t>(frame);
  unit.heading = unit.wantedHeading = unit.angle2 = unit.wantedAngle2 = frameByte;
  // The reserve toggle counts only when a host owned by the unit's owner stands in the hex.
  const bool reserve = Pressed(Tag(f, "RES")) && ReserveHostFor(w, unit, unit.owner) != nullptr;
  const UnitClassRecord* cls = UnitClassOf(w, unit);
  // Stock equipment is placed at 0,0 instead of the current hex.
  if (stock && cls && cls->typeByte == kStockEquipmentType) unit.x = unit.y = 0;
  // A unit placed on the map starts fully built with no reserve or construction bits, and joins
  // its hex stack in order.
  if (!stock && !reserve) {
    unit.strength *= startFraction;
    unit.orders[kPostureBits] &= ~kPlacementBits;
    unit.buildWork = 0.0f;
    unit.entrenchment = static_cast<uint8_t>(IntValue(f, "SENTSLDR"));
    // The tool counts alertness in whole per cent; a unit keeps a fraction.
    unit.training = static_cast<float>(IntValue(f, "ALESLDR")) / 100.0f;
    if (HexCell* cell = EditorUnitCell(w, unit)) {
      const HexUnitStack* stack = LoadHexStack(*cell);
      // The garrison flag is set only when the hex's lead is a usable facility.
      if (Pressed(Tag(f, "GAR")) && stack && UsableLead(stack->lead)) unit.unitFlags |= kUnitInBase;
      HexStackInsertOrdered(w, *cell, unit);
      GetStackDataLocked(w, *cell);
    }
  } else {
    // Here the slider keeps a share of the full build time. For example, 8 days at 0.25 leaves 2,
    // and the unit is marked as under construction. Only a unit left with no work is scaled by the
    // start share.
    unit.buildWork *= Value(f, "DAYSSLDR", 0.0f);
    if (unit.buildWork > 0.0f) {
      unit.orders[kPostureBits] |= kPostureUnderConstruction;
    } else {
      unit.orders[kPostureBits] &= ~kPostureUnderConstruction;
      unit.strength *= startFraction;
    }
  }
  unit.targetStrength = strengthFactor;
  unit.efficiency = Value(f, "EFFSLDR", unit.efficiency);
  unit.experience = Value(f, "EXPSLDR", unit.experience);
  unit.morale = Value(f, "MORSLDR", unit.morale);
  // An empty name box leaves the class's own name.
  if (Control* name = Tag(f, "UNITNAME"); name && !name->text.empty()) SetUnitCustomName(w, unit, name->text.c_str());
  unit.ordersShown = unit.orders;
}

void EditorUnitToolPanel::ResetAvailability(int32_t controlId) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  if (!HasDesignRow(w)) return;
  const int p = LocalPlayerIndex(w);
  // Classes are judged at the region's level less 15, cut to a whole number, the same margin the
  // technology reset uses.
  const int level = static_cast<int>(std::trunc(w.players[p].techLevel - 15.0f));
  const auto count = static_cast<int32_t>(w.unitClasses.size());
  for (int32_t c = 0; c < count; ++c) {
    const UnitClassRecord& cls = w.unitClasses[static_cast<size_t>(c)];
    // Unnamed, facility and obsolete classes are always made unavailable, whatever page is shown.
    if (cls.name[0] == 0 || (cls.flags & (kClassFacility | kClassObsolete))) {
      SetDesignAvailable(w, 1, p, c, false);
      continue;
    }
    // Except for the reset-all control, only classes on the current page are judged.
    if (controlId != kResetAllClassesId && !ClassOnUnitPage(cls, page)) continue;
    const bool available = !(cls.flags & (kClassNotDesign & ~kClassObsolete)) &&
                           UnitClassAvailable(w, c, -1, level, p, false, 2, nullptr, 0, 0, 0) != 0;
    SetDesignAvailable(w, 1, p, c, available);
    if (available) GrantRequiredTechs(w, p, cls);
  }
}

void EditorUnitToolPanel::OnCommand(Control* control, int32_t code) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  // Codes 10 to 14 select pages 0 to 4.
  if (code >= kFirstPageId && code < kFirstPageId + 5) {
    page = code - kFirstPageId;
    ShowPage();
    return;
  }
  const char* tag = control ? control->tag : "";
  const auto is = [tag](const char* t) { return ControlTagMatches(tag, t); };
  if (is("FILTERL") || is("FILTERR") || is("FILTERRES") || is("REPLACED")) {
    ShowPage();
    RedrawRootForm();
  } else if (is("RESEARCH")) {
    const UnitClassRecord* currentClass = CurrentClass();
    if (!currentClass || !HasDesignRow(w)) return;
    const int p = LocalPlayerIndex(w);
    const bool on = Pressed(control);
    // Uses the class index that FillEquipmentPanel stored in id.
    SetDesignAvailable(w, 1, p, id, on);
    if (on) GrantRequiredTechs(w, p, *currentClass);
    // With Shift the author walks down the class list setting each in turn.
    Screen* list = page < kStockPages ? equipmentList : stockClassList;
    if (g_ui.keyState & plat::kMkShift)
      if (auto* box = dynamic_cast<ListBoxControl*>(Tag(list ? list->currentForm : nullptr, "LIST5"))) ListSelectNext(box);
  } else if (is("NEXTFR") || is("PREVFR")) {
    frame = SteppedUnitFrame(frame, is("NEXTFR") ? 1 : -1);
    DrawPicture();
  } else if (is("RESET")) {
    ResetUnitSliders();
  } else if (is("RESETRES")) {
    // The control's id is passed on, so the reset-all button covers every page, not just this one.
    ResetAvailability(control ? control->id : 0);
    ShowPage();
    RedrawRootForm();
  }
}
