/*
 * Edits an existing unit, chosen by the id the panel holds, through sliders, toggles and buttons.
 * OnOpen copies the unit's values into the sliders, OnControlChange writes a moved slider back
 * into the unit, and Refresh writes the text readouts from the unit. OnCommand handles frame
 * stepping, the reserve and garrison toggles, reset and delete. Each method takes the simulation
 * lock and looks the unit up again by id, so it does nothing once the id is 0 or no unit has that
 * id. DeleteUnit unlinks the unit everywhere before freeing it, then clears the id.
 */
#include "editor/editor_unit_attributes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/editor_map_input.h"
#include "editor/editor_unit_tool.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/slide_bar.h"
#include "units/hex_geometry.h"
#include "world/hex_extra.h"
#include "world/hex_stack_chains.h"
#include "world/id_lookups.h"
#include "world/unit_class.h"
#include "world/unit_ring.h"
#include "world/world.h"

namespace {

constexpr const char* kUnitAttributeTags[] = {
    "MAXSTRSLDR", "MAXSTR", "SSTRSLDR", "STR", "DAYSSLDR", "DAYS", "EXPSLDR", "EXP",    "MORSLDR", "MOR",    "SENTSLDR",
    "ENT",        "ALESLDR", "ALE",     "EFFSLDR", "EFF",  "RES",     "GAR", "NEXTFR", "PREVFR", "RESET", "DEL"};
// Ids 23 to 26 are the option buttons that OnOpen resets so that only the first is pressed.
constexpr int32_t kUnitAttributeIds[] = {23, 24, 25, 26};
constexpr int32_t kFirstAttributeOptionId = 23;

void Reveal(Control* c, bool shown) {
  if (c) SetControlFlag(c, kStateHidden, shown ? 0 : 1);
}
float AttributeSliderValue(Control* form, const char* tag, float otherwise) {
  const SlideBarControl* bar = TagAs<SlideBarControl>(form, tag);
  return bar ? SliderGetValueFloat(bar) : otherwise;
}
void SetAttributeSlider(Control* form, const char* tag, float maximum, float value) {
  if (SlideBarControl* bar = TagAs<SlideBarControl>(form, tag)) {
    SliderSetMaxFloat(bar, maximum);
    SliderSetValueFloat(bar, value);
  }
}
void ShowAttributePercent(Control* form, const char* tag, float v) {
  EnterFormatted(Tag(form, tag), "%3.0f %%", static_cast<double>(v * 100.0f));
}
void ShowAttributeCount(Control* form, const char* tag, float v) { EnterInt(Tag(form, tag), static_cast<int32_t>(std::trunc(v))); }

// A missing class gives 0, so the strength ratios below fall back to 0 instead of dividing by it.
float Full(const UnitClassRecord* cls) { return cls ? static_cast<float>(cls->strengthPerSize) : 0.0f; }

// Stands on the map: live and not held in a reserve.
bool OnMap(const UnitRecord& u) { return IsUnitLive(u) && !(u.orders[kPostureBits] & kPostureInReserve); }

}  // namespace

// A size below 1 counts as 1. For example, 10 strength per size at 0.5 work per point gives 10 ×
// 0.5 × 1 + 1 = 6 for size 0.8, and 8.5 for size 1.5. The added 1 keeps the result at least 1 when
// the product is 0.
float FullBuildDays(const UnitClassRecord& cls, float size) {
  const float k = size < 1.0f ? 1.0f : size;
  return static_cast<float>(cls.strengthPerSize) * cls.buildWorkPerPoint * k + 1.0f;
}

EditorUnitAttributesPanel::EditorUnitAttributesPanel()
    : Screen("MAPEDITORB_SS6C", FormLookups{.tags = kUnitAttributeTags, .ids = kUnitAttributeIds}) {}

UnitRecord* EditorUnitAttributesPanel::Unit() const {
  plat::CriticalSectionLock lock(g_simulationLock);
  // An id of 0 or less means no unit.
  return id > 0 ? FindUnitById(g_world, static_cast<uint32_t>(id)) : nullptr;
}

void EditorUnitAttributesPanel::OnOpen() {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  Control* f = currentForm;
  for (int32_t option = kFirstAttributeOptionId; option <= kFirstAttributeOptionId + 3; ++option)
    Press(f ? FormFindControlById(f, option) : nullptr, option == kFirstAttributeOptionId);
  const UnitRecord* u = Unit();
  if (!u) return;
  const UnitClassRecord* cls = UnitClassOf(w, *u);
  const HexCell* cell = EditorUnitCell(w, *u);
  const HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  // Shown when any owner's reserve host stands under the unit, because -1 skips the owner test.
  Reveal(Tag(f, "RES"), ReserveHostFor(w, *u, -1) != nullptr);
  Press(Tag(f, "RES"), (u->orders[kPostureBits] & kPostureInReserve) != 0);
  // The garrison toggle is offered only when the hex's lead unit is live and confirmed.
  Reveal(Tag(f, "GAR"), lead && IsUnitLive(*lead) && !(lead->unitFlags & kUnitProvisional));
  Press(Tag(f, "GAR"), (u->unitFlags & kUnitInBase) != 0);
  const float full = Full(cls);
  const float factor = u->targetStrength;
  // The slider holds the target factor less 0.5, so a 0–1 slider spans factors 0.5 to 1.5. A
  // factor of 1.0 sits at 0.5, and OnControlChange adds the 0.5 back.
  SetAttributeSlider(f, "MAXSTRSLDR", 1.0f, factor - 0.5f);
  // Classes with fewer than 3 strength per size cannot change their size.
  Reveal(Tag(f, "MAXSTRSLDR"), full >= 3.0f);
  // Current strength as a share of full strength. For example, 9 out of 12 × 1.0 gives 0.75, and a
  // zero product gives 0.
  SetAttributeSlider(f, "SSTRSLDR", 1.0f, full * factor > 0.0f ? u->strength / (full * factor) : 0.0f);
  // The build time still to run as a share of the whole.
  const float days = cls ? std::clamp(u->buildWork / FullBuildDays(*cls, factor), 0.0f, 1.0f) : 0.0f;
  // With 3 days of work left out of 6, the slider sits at 0.5.
  SetAttributeSlider(f, "DAYSSLDR", 1.0f, days);
  // Build time applies only to a unit that is not standing on the map.
  for (const char* tag : {"DAYSSLDR", "DAYS"}) Reveal(Tag(f, tag), !OnMap(*u));
  SetAttributeSlider(f, "EXPSLDR", 5.0f, u->experience);
  SetAttributeSlider(f, "MORSLDR", 1.0f, u->morale);
  // Entrenchment is a whole number from 0 to 100, so this slider uses the integer setters.
  if (SlideBarControl* bar = TagAs<SlideBarControl>(f, "SENTSLDR")) {
    SliderSetMaxInt(bar, 100);
    SliderSetValueInt(bar, u->entrenchment);
  }
  SetAttributeSlider(f, "ALESLDR", 1.0f, u->training);
  SetAttributeSlider(f, "EFFSLDR", 1.5f, u->efficiency);
}

void EditorUnitAttributesPanel::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* u = Unit();
  if (!u) return;
  Control* f = currentForm;
  const float full = Full(UnitClassOf(g_world, *u));
  ShowAttributeCount(f, "MAXSTR", full * u->targetStrength);
  // A class of strength 1 shows its strength as a percentage, and any other class shows a count.
  if (full == 1.0f) {
    ShowAttributePercent(f, "STR", u->strength);
  } else {
    ShowAttributeCount(f, "STR", u->strength);
  }
  // Shown as the share of the building done.
  ShowAttributePercent(f, "DAYS", 1.0f - AttributeSliderValue(f, "DAYSSLDR", 0.0f));
  ShowAttributePercent(f, "EXP", u->experience);
  ShowAttributePercent(f, "MOR", u->morale);
  ShowAttributeCount(f, "ENT", u->entrenchment);
  ShowAttributePercent(f, "ALE", u->training);
  ShowAttributePercent(f, "EFF", u->efficiency);
}

void EditorUnitAttributesPanel::OnControlChange(Control* control, int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  UnitRecord* u = Unit();
  if (!u || !control) return;
  Control* f = currentForm;
  const UnitClassRecord* cls = UnitClassOf(g_world, *u);
  const float full = Full(cls);
  const auto is = [control](const char* t) { return ControlTagMatches(control->tag, t); };
  // Reads the slider named by the changed control's own tag. A control that is not a slider gives
  // 0.
  const float v = AttributeSliderValue(f, control->tag, 0.0f);
  if (is("MAXSTRSLDR")) {
    // Changing the size keeps the start slider's share. For example, 0.75 × 12 × 1.2 gives a
    // strength of 10.8.
    u->targetStrength = v + 0.5f;
    u->strength = AttributeSliderValue(f, "SSTRSLDR", 1.0f) * full * u->targetStrength;
  } else if (is("SSTRSLDR")) {
    u->strength = v * full * u->targetStrength;
  } else if (is("DAYSSLDR")) {
    u->buildWork = cls ? v * FullBuildDays(*cls, u->targetStrength) : 0.0f;
  } else if (is("EXPSLDR")) {
    u->experience = v;
  } else if (is("MORSLDR")) {
    u->morale = v;
  } else if (is("ALESLDR")) {
    u->training = v;
  } else if (is("EFFSLDR")) {
    u->efficiency = v;
  } else if (is("SENTSLDR")) {
    // Read through the integer getter because the field is a whole number.
    u->entrenchment = static_cast<uint8_t>(SliderGetValueInt(TagAs<SlideBarControl>(f, "SENTSLDR")));
  }
  // Every readout is rewritten, not only the one tied to the moved slider.
  Refresh();
}

void EditorUnitAttributesPanel::ResetUnitAttributes() {
  plat::CriticalSectionLock lock(g_simulationLock);
  UnitRecord* u = Unit();
  if (!u) return;
  u->targetStrength = 1.0f;
  u->strength = Full(UnitClassOf(g_world, *u));
  u->buildWork = 0.0f;
  u->experience = 0.0f;
  u->morale = 0.8f;
  u->entrenchment = 0;
  u->training = 0.0f;
  u->efficiency = 0.8f;
  // OnOpen loads the new values back into the sliders, and Refresh then rewrites the readouts.
  OnOpen();
  Refresh();
}

void EditorUnitAttributesPanel::DeleteUnit(UnitRecord& unit) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  // No list may keep the unit once it is freed: the shared lists by
  // pointer, the pop-up's own stepping list by id.
  if (g_editorLinks.forgetUnit) g_editorLinks.forgetUnit(unit);
  if (popup && popup->parameterList) {
    std::vector<intptr_t>& ids = popup->parameterList->entries;
    ids.erase(std::remove(ids.begin(), ids.end(), static_cast<intptr_t>(unit.id)), ids.end());
    if (popup->parameterList->current == static_cast<intptr_t>(unit.id)) popup->parameterList->current = 0;
  }
  // The record is taken off the map while it still exists, before it is freed on the next line.
  RemoveUnitFromMap(w, unit);
  delete &unit;
  // With the id cleared, Unit() returns null, so later calls on this panel do nothing.
  id = 0;
  if (popup) popup->Close(0);
}

void EditorUnitAttributesPanel::OnCommand(Control* control, int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  UnitRecord* u = Unit();
  if (!u || !control) return;
  World& w = g_world;
  const auto is = [control](const char* t) { return ControlTagMatches(control->tag, t); };
  if (is("NEXTFR") || is("PREVFR")) {
    // Stepping wraps at either end of the frame range, and every heading and angle field takes the
    // new frame.
    const auto frame = static_cast<uint8_t>(SteppedUnitFrame(u->heading, is("NEXTFR") ? 1 : -1));
    u->heading = u->wantedHeading = u->angle2 = u->wantedAngle2 = frame;
  } else if (is("RES")) {
    const bool reserve = Pressed(control);
    u->orders[kPostureBits] = reserve ? u->orders[kPostureBits] | kPostureInReserve : u->orders[kPostureBits] & ~kPostureInReserve;
    if (HexCell* cell = EditorUnitCell(w, *u)) {
      // The unit leaves its hex stack in both cases, and goes back in only when it leaves reserve.
      HexStackRemove(w, *cell, *u);
      // Back on the map the unit takes its place in the hex's stack again.
      if (!reserve) HexStackInsertOrdered(w, *cell, *u);
    }
  } else if (is("GAR")) {
    u->unitFlags = Pressed(control) ? u->unitFlags | kUnitInBase : u->unitFlags & ~kUnitInBase;
  } else if (is("RESET")) {
    ResetUnitAttributes();
  } else if (is("DEL")) {
    DeleteUnit(*u);
    // The record has been freed, so nothing after this may touch u.
    return;
  }
  // Every path but delete copies the edited orders to the displayed orders before the readouts are
  // rewritten.
  u->ordersShown = u->orders;
  Refresh();
}
