/*
 * Fills the docked hex information panel from the selected hex and answers its buttons. Refresh
 * takes the simulation lock and finds the selected cell, then writes in order the terrain name, a
 * status line, up to two special-property texts, three defence bars and a combined bar, four
 * movement bars, the naming and note buttons, and the loyalty and fortification sliders. With no
 * cell it blanks the name and hides the sections instead. A missing terrain or unit class reads as
 * an all-zero record, so each bar still gets a value. OnCommand opens the filter bar, the
 * hex-naming popup or the distance panel, chosen by the pressed control's tag.
 */
#include "screens/main/panels/hex_info_panel.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "app/number_text.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "screens/common/hex_cell_lookup.h"
#include "screens/common/hex_lead_unit.h"
#include "screens/common/panel_tint.h"
#include "screens/docked_panels.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/terrain_defence.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "units/hex_state.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "units/class_fields.h"
#include "world/record_helpers.h"
#include "world/terrain_flags.h"
#include "world/text/text_lists.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace {

// "hexinfo" texts: 0 to 2 the hex's status, 3 to 9 the terrain's special
// properties by flag bit 0 to 6.
constexpr int kStatusLabelText = 0;
constexpr int kStatusAText = 1;
constexpr int kStatusBText = 2;
constexpr int kFirstSpecialText = 3;
constexpr int kSpecialBits = 7;
// Control ids of the two special-property rows; Refresh fills them from the lowest set flag bit
// up.
constexpr int32_t kSpecialRowIds[2] = {3, 4};
constexpr int32_t kFirstDefenceRowId = 101;  // 101 to 103, then 104 the combined row
constexpr int32_t kCombinedRowId = 104;
constexpr int32_t kFirstMovementRowId = 105;  // 105 to 108
// Top ends the bars are scaled to; only the combined defence row clamps its own value to
// kDefenceMax before setting it.
constexpr float kDefenceMax = 4.0f;
constexpr int32_t kMovementMax = 14;
constexpr int32_t kFortificationMax = 255;

// Returns the class record for a class index, or null for index 0 or an index past the table, so
// index 0 never yields a class.
const UnitClassRecord* ClassAtIndex(const World& world, int32_t index) {
  return index > 0 && static_cast<size_t>(index) < world.unitClasses.size() ? &world.unitClasses[static_cast<size_t>(index)]
                                                                             : nullptr;
}

// The unit stands down (bit 0 of its posture word): its class adds nothing.
bool StandsDown(const UnitRecord& unit) { return (unit.orders[kPostureBits] & 1u) != 0; }

// Writes the value as the control's text with a trailing " %"; callers pass a figure already
// scaled, e.g. a loyalty of 0.2 as 20.
void SetBarPercentText(Control* c, float value) {
  char text[kNumberTextSize];
  FormatNumberText(text, 0, 0, "", 0, " %", 0, static_cast<double>(value));
  ControlSetText(c, text);
}

// The world keeps no fortification table of its own: a hex is as fortified
// as the cover its live, ready facility gives, the value combat raises the
// hex's own cover to (the class's last defence byte).
uint8_t HexFortification(const World& world, const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  if (!lead || lead->classIndex == 0 || (lead->unitFlags & (kUnitGone | kUnitProvisional)) || StandsDown(*lead))
    return 0;
  const UnitClassRecord* cls = ClassAtIndex(world, lead->classIndex);
  return cls ? cls->defenceValues[3] : 0;
}

}  // namespace

// True when the hex's label record marks its first slot in use; a hex with no stack or no label
// record answers false.
bool HexKeepsUnitOutOfDetail(const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  return stack && stack->extra && (stack->extra->pairA[0] & kSlotInUse) != 0;
}

void HexInfoPanel::BindControls() { DockInBotbar2(*this); }

void HexInfoPanel::OnOpen() { ScreenSlotResetMapMode(g_screens); }

void HexInfoPanel::Refresh() {
  // Held for the whole refresh so the cells, stacks and units read below cannot change between
  // reads.
  plat::CriticalSectionLock lock(g_simulationLock);
  Control* f = currentForm;
  if (!f) return;
  const World& world = g_world;
  auto tagged = [f](const char* tag) { return FormFindControlByTag(f, tag); };
  auto withId = [f](int32_t id) { return FormFindControlById(f, id); };
  const HexCell* cell = SelectedCell(world);
  // No selected cell: blank the terrain name, hide the sections, the naming and NB1 buttons and
  // the second special row, and skip the rest.
  if (!cell) {
    ControlSetText(tagged("TERTYPE"), "");
    for (const char* tag : {"STATPARENT", "SPECPARENT", "DEFPARENT", "MOVEPARENT", "NAMEBUT", "NB1"})
      SetHidden(tagged(tag), true);
    SetHidden(withId(kSpecialRowIds[1]), true);
    return;
  }
  // An all-zero terrain is used when the cell's terrain cannot be found, so the reads below need
  // no null checks.
  static const TerrainRecord kNoTerrain{};
  const TerrainRecord* terrainOf = TerrainOf(world, *cell);
  const TerrainRecord& t = terrainOf ? *terrainOf : kNoTerrain;
  ControlSetText(tagged("TERTYPE"), TerrainName(t).c_str());

  const HexUnitStack* stack = LoadHexStack(*cell);
  const HexExtra* label = stack ? stack->extra : nullptr;
  Control* statParent = tagged("STATPARENT");
  SetHidden(statParent, false);
  // The first test that holds picks the text: a label with presence markers wins over the Eq flag,
  // which wins over the H flag; when none holds the status row hides.
  int status = -1;
  if (label && (label->bytes10[1] & kPresenceMarkers)) {
    status = kStatusLabelText;
  } else if (cell->word & kCellFlagEq) {
    status = kStatusAText;
  } else if (cell->word & kCellFlagH) {
    status = kStatusBText;
  }
  if (status < 0) {
    SetHidden(statParent, true);
  } else {
    ControlSetText(tagged("TERSTAT"), TextListEntry(g_textLists, kListHexinfo, status));
  }

  // Only flag bits 0 to 6 count, and at most two rows get a text, from the lowest set bit up: bits
  // 1, 5 and 6 fill the rows with texts 4 and 8 and drop bit 6.
  const uint32_t special = TerrainFlags(t) & ((1u << kSpecialBits) - 1);
  int used = 0;
  for (int bit = 0; bit < kSpecialBits && used < 2; ++bit)
    if (special & (1u << bit))
      ControlSetText(withId(kSpecialRowIds[used++]), TextListEntry(g_textLists, kListHexinfo, kFirstSpecialText + bit));
  SetHidden(tagged("SPECPARENT"), special == 0);
  // The second row hides only when exactly one bit is set; with none set the whole section is
  // already hidden above.
  SetHidden(withId(kSpecialRowIds[1]), std::popcount(special) == 1);

  // The unit shown for the hex supplies its class's defence and movement; with no unit or class,
  // the zero class adds nothing.
  const UnitRecord* unit = ShownUnit(world, *cell);
  static const UnitClassRecord kNoClass{};
  const UnitClassRecord* shownClass = unit ? ClassAtIndex(world, unit->classIndex) : nullptr;
  const UnitClassRecord& k = shownClass ? *shownClass : kNoClass;
  // A terrain whose first movement cost is 0 hides both the defence and the movement sections and
  // sets none of their bars.
  if (classfields::TerrainMovement(t, 0) == 0) {
    SetHidden(tagged("DEFPARENT"), true);
    SetHidden(tagged("MOVEPARENT"), true);
  } else {
    SetHidden(tagged("DEFPARENT"), false);
    SetHidden(tagged("MOVEPARENT"), false);
    // The class raises cover only for a unit that neither stands down nor is hidden from others.
    const bool classDefends = unit && !StandsDown(*unit) && !HiddenFromOthers(*unit);
    for (int row = 0; row < 3; ++row) {
      int32_t v = classfields::TerrainCover(t, row);
      if (classDefends) {
        // Each row takes the larger of the terrain's cover and the class's last defence byte, and
        // a fortification class triples row 1: terrain 20 and class 30 give 30 on rows 0 and 2 and
        // 90 on row 1.
        v = std::max<int32_t>(v, k.defenceValues[3]);
        if (row == 1 && (k.flags & kClassFortification)) v *= 3;
      }
      if (SlideBarControl* bar = AsSlideBar(withId(kFirstDefenceRowId + row))) {
        SliderSetMaxFloat(bar, kDefenceMax);
        SliderSetValueFloatNotify(bar, DefenceFactor(v));
      }
    }
    if (SlideBarControl* bar = AsSlideBar(withId(kCombinedRowId))) {
      // Ground defence plus the class byte, divided by 25 and capped at 4: 60 + 40 gives 4.0, 30 +
      // 20 gives 2.0.
      const int32_t combined = t.bytes[kTerrainGroundDefenceAt] + k.defenceValues[3];
      SliderSetMaxFloat(bar, kDefenceMax);
      SliderSetValueFloatNotify(bar, std::min(static_cast<float>(combined) / 25.0f, kDefenceMax));
    }
    // A class marked as ignoring terrain cost contributes 0, which leaves each terrain cost as it
    // is.
    const int32_t u = (k.flags & kClassNoTerrainCost) ? 0 : k.hexMoveCost;
    for (int row = 0; row < 4; ++row) {
      const int32_t terrainCost = classfields::TerrainMovement(t, row);
      // A cost of 0 on either side yields the other; otherwise the lower wins, so terrain 10 and
      // class 6 show 6, and both 0 show 0.
      const int32_t v = terrainCost == 0 ? u : u == 0 ? terrainCost : std::min(terrainCost, u);
      if (SlideBarControl* bar = AsSlideBar(withId(kFirstMovementRowId + row))) {
        SliderSetMaxInt(bar, kMovementMax);
        SliderSetValueIntNotify(bar, v);
      }
    }
  }

  // The naming button shows only on hexes the local player owns.
  const int owner = CellOwner(cell->word), loyal = CellLoyalTo(cell->word);
  SetHidden(tagged("NAMEBUT"), owner != world.gameState.localPlayer);
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  // A lead unit counts when it is not gone, has a class and is not hidden from others; a
  // provisional lead still counts here, unlike in HexFortification.
  const bool leadStands = lead && !(lead->unitFlags & kUnitGone) && lead->classIndex != 0 && !HiddenFromOthers(*lead);
  const UnitClassRecord* leadClass = leadStands ? ClassAtIndex(world, lead->classIndex) : nullptr;
  const bool fortified = leadClass && (leadClass->flags & kClassFortification) && !StandsDown(*lead);
  // NB1 shows for a standing fortification lead or for covered terrain; NB2 shows for high-ground
  // terrain alone.
  SetHidden(tagged("NB1"), !(fortified || (special & kTerrainCovered)));
  SetHidden(tagged("NB2"), !(special & kTerrainHighGround));

  if (SlideBarControl* bar = AsSlideBar(tagged("CLOYALTY"))) {
    // The lead's morale when it stands, else the efficiency of the player the cell is loyal to;
    // the bar runs 0 to 1, its text is that times 100, and it is tinted in the loyal player's
    // colour.
    const float loyalty = leadStands ? lead->morale : world.players[loyal].efficiency;
    SliderSetMaxFloat(bar, 1.0f);
    SliderSetValueFloat(bar, loyalty);
    bar->outlines[kLookNormal] = PanelTint(g_uiOptions.playercolor[loyal]);
    SetBarPercentText(bar, loyalty * 100.0f);
  }
  if (SlideBarControl* bar = AsSlideBar(tagged("CFORTSLDR"))) {
    // The slider takes the raw byte out of 255 in the owner's colour, while the text divides it by
    // 2.5, so a byte of 50 reads 20 %.
    const uint8_t fort = HexFortification(world, *cell);
    SliderSetMaxInt(bar, kFortificationMax);
    SliderSetValueInt(bar, fort);
    bar->outlines[kLookNormal] = PanelTint(g_uiOptions.playercolor[owner]);
    SetBarPercentText(bar, static_cast<float>(fort) / 2.5f);
  }
}

void HexInfoPanel::OnCommand(Control* control, int32_t) {
  if (!control) return;
  // An unselected radio control only pops the popup stack back to 2; the tag checks below never
  // run for it.
  if ((control->flags & kCtlRadio) && !control->Selected()) {
    PopPopupsTo(g_ui, 2);
  } else if (ControlTagMatches(control->tag, "FILTER")) {
    g_screens.mapScreen.filter.Show(kKeepScreenId, nullptr);
  } else if (ControlTagMatches(control->tag, "NAMEBUT")) {
    g_screens.nameHex->Popup(kKeepScreenId, nullptr);
  } else if (ControlTagMatches(control->tag, "INSPECT")) {
    distance.Show(kKeepScreenId, nullptr);
  }
}
