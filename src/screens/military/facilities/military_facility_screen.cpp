/*
 * Builds the military facility page. The page is a list of the local player's facilities, gathered
 * pass by pass from the world while the simulation lock is held. Two small panels describe one
 * facility each. Refresh hands the collected rows and the status-fill panel to the row builder.
 * The status-fill panel takes a unit id, finds the facility on that unit's hex and writes its
 * name, status word, progress, queue and capacity. The condition panel reads the currently
 * selected hex, and it keeps the address of the page's production-parent field, so it sees
 * whatever the page's BindControls stores there.
 */
#include "screens/military/facilities/military_facility_screen.h"

#include <algorithm>
#include <string>

#include "app/duration_text.h"
#include "platform/fpenv.h"
#include "records/hex_cell.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/facilities/facility_list_services.h"
#include "screens/common/list_page.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/facilities/site_figures.h"
#include "screens/common/facilities/facility_status.h"
#include "screens/common/units/class_icon.h"
#include "screens/common/facilities/facility_figures.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/common/units/unit_list_fields.h"
#include "screens/common/units/unit_lists.h"
#include "screens/screen_set.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "units/facilities/facility_build.h"
#include "units/unit_texts.h"
#include "world/id_lookups.h"
#include "world/list_holder.h"
#include "world/record_helpers.h"
#include "world/text/text_lists.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// The page's walk, pass by pass: kind, working, capacity flag, site kind.
constexpr FacilityPass kMilitaryFacilityPasses[] = {
    {4, 1, 1, 0}, {4, 0, 1, 0}, {4, 1, 0, 0}, {7, 1, 0, 0}, {4, 0, 0, 0},
    {7, 0, 0, 0}, {6, 1, 0, 2}, {6, 0, 0, 2}, {6, 1, 1, 3}, {6, 0, 1, 3}};

// Alpha for the normal fill of the BASEDETAILS backdrop; its selected and focused fills are set to
// alpha 0 so only the normal look shows.
constexpr uint8_t kDetailsAlphaByte = 75;
// Alpha given to the normal fill of the GRIDDEACT and GRIDPEND notes, which is then copied into
// their focused look.
constexpr uint8_t kFacilityNoteAlpha = 140;
// Outline colour drawn, one pixel wide, around a focused note.
constexpr uint32_t kNoteOutline = 0xFF007D00;
// Class flags any one of which keeps the queue and capacity fields hidden in the status fill, even
// for a settlement.
constexpr uint32_t kOtherKinds = kClassRoad | kClassSettlementPopulation | kClassBuildsWorks | kClassProduction;

// Strength is capped at 1 before scaling, so values above full still read 100 %; the width-3,
// no-decimal format turns 0 into "  0 %" and 0.5 into " 50 %".
void SetCondition(Control* control, float strength) {
  char text[16];
  plat::FormatText(text, sizeof text, "%3.0f %%", static_cast<double>(std::min(strength, 1.0f) * 100.0f));
  SetControlText(control, text);
}

// A facility whose posture word has the in-reserve bit counts as offline: the status fill shows
// OFFLINE and treats it as not working.
bool Offline(const UnitRecord& f) { return (f.ordersShown[kPostureBits] & kPostureInReserve) != 0; }
// Provisional facilities show a queue of 0, and their class is replaced by class 0 unless the hex
// belongs to the local player.
bool ForeignHeld(const UnitRecord& f) { return (f.unitFlags & kUnitProvisional) != 0; }

}  // namespace

// A cell whose level byte is zero reports the no-supply status ahead of whatever FacilityStatus
// would say; an index past the cell table skips that check and goes straight to FacilityStatus.
int32_t FacilityRowStatus(const World& world, uint32_t cellIndex) {
  if (cellIndex < world.cells.size() && HexLevelByte(world, world.cells[cellIndex]) == 0)
    return kFacilityBuildingNoSupply;
  return FacilityStatus(world, cellIndex);
}

namespace {

class MilitaryFacilityScreen : public Screen {
 public:
  MilitaryFacilityScreen() : Screen("MILITARY1_ss2", FormLookups{.tags = kMilitaryFacilityTags, .ids = {}}) {}
  // The list starts unselected at the top; the dock closes back to its
  // depth.
  void OnOpen() override {
    // Resets the list to no selection at the top before anything else is shown.
    OpenListPage(facilList);
    // The condition panel is shown only once BindControls has found the PRODPARENT control to host
    // it.
    if (prodParent) g_screens.baseCondition->Show(kKeepScreenId, prodParent);
  }
  void Refresh() override {
    // Nothing is built before BindControls has made the list.
    if (!facilList) return;
    // The scroll and selection are saved first and restored last, so a rebuild does not move the
    // user's place in the list.
    const SavedListView view = SaveListView(facilList);
    ListClear(facilList, 1);
    ListHolder found{};
    {
      // The lock covers only the walk over the world; rows are added from the collected copy after
      // it is released.
      plat::CriticalSectionLock lock(g_simulationLock);
      CollectFacilityPasses(g_world, CollectFacilityArgs{.resultList = &found, .owner = g_world.gameState.localPlayer},
                            kMilitaryFacilityPasses);
    }
    AddFacilityRows(facilList, found, *g_screens.baseStatusFill);
    // The holder is local to this call and is emptied once its rows are in the list.
    ListHolderClear(found);
    RestoreListView(facilList, view);
  }
  void BindControls() override {
    DockInBotbar2(*this);
    // The screen is passed as the list's owner, so list events come back through OnActivate and
    // OnControlChange.
    facilList = MakeListBox("FACILLIST", 0, currentForm, kListIndicators, this);
    prodParent = Tag(currentForm, "PRODPARENT");
    if (Control* details = Tag(currentForm, "BASEDETAILS")) {
      SetAlpha(details->fills[kLookNormal], kDetailsAlphaByte);
      SetAlpha(details->fills[kLookSelected], 0);
      SetAlpha(details->fills[kLookFocused], 0);
    }
    // Both note controls get a semi-transparent fill, keep that fill when focused and gain a
    // one-pixel outline; kCtlShowFocus makes that focused look visible.
    for (const char* tag : {"GRIDDEACT", "GRIDPEND"}) {
      Control* c = Tag(currentForm, tag);
      // A form without one of the notes simply skips it.
      if (!c) continue;
      SetAlpha(c->fills[kLookNormal], kFacilityNoteAlpha);
      c->fills[kLookFocused] = c->fills[kLookNormal];
      c->outlines[kLookFocused] = kNoteOutline;
      c->outlineWidths[kLookFocused] = 1;
      c->flags |= kCtlShowFocus;
    }
  }
  // The new-facility control shows the build order panel; the rest are
  // actions on the selected facility.
  void OnCommand(Control* control, int32_t id) override {
    FacilityListCommand(g_screens, currentForm, control, id, facilList, &g_screens.buildOrderPanel, -1);
  }
  void OnActivate(Control* control, int32_t id) override {
    // A row id of 0 opens no popup.
    if (control && control == facilList && id != 0) OpenFacilityRowPopup(g_screens, id);
  }
  void OnControlChange(Control* control, int32_t id) override {
    // A change of selection updates the facility controls for the newly selected row.
    if (control && control == facilList) FacilityListRow(g_screens, currentForm, id, nullptr);
  }

  ListBoxControl* facilList = nullptr;
  Control* prodParent = nullptr;
};

}  // namespace

std::unique_ptr<Screen> MakeMilitaryFacilityScreen() { return std::make_unique<MilitaryFacilityScreen>(); }

namespace {

class BaseConditionPanel : public Screen {
 public:
  BaseConditionPanel() : Screen("Military1_ss2b", FormLookups{.tags = kBaseConditionTags, .ids = {}}) {}
  void BindControls() override {
    // The cast relies on facilityScreen holding the object made by MakeMilitaryFacilityScreen.
    auto& page = static_cast<MilitaryFacilityScreen&>(*g_screens.facilityScreen);
    // Stores the field's address, not its value, so a later rebind of the page's PRODPARENT is
    // still seen.
    hostLink = &page.prodParent;
  }
  void Refresh() override {
    Control* f = currentForm;
    if (!f) return;
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const HexCell* cell = SelectedHexCell();
    // With no hex selected both cell and facility are null, and every field falls back: condition
    // "  0 %", queue 0, and the capacity of class 0.
    const UnitRecord* facility = GetActiveObject(cell, false);
    const bool ownHex = cell && CellOwner(cell->word) == w.gameState.localPlayer;
    SetCondition(Tag(f, "CONDITION"), facility ? facility->strength : 0.0f);
    SetInt(Tag(f, "QUEUE"), facility && !ForeignHeld(*facility) ? facility->leadValue : 0);
    // The class is revealed only on the local player's own hex or for a facility that is not
    // provisional; otherwise class 0 stands in, so the capacity shown is class 0's slots.
    const bool shown = facility && (ownHex || !ForeignHeld(*facility));
    const UnitClassRecord* cls = ClassRecordAt(w, shown ? facility->classIndex : 0);
    SetInt(Tag(f, "CAPACITY"), cls ? cls->baseSlots : 0);
  }
};

class BaseStatusFill : public Screen {
 public:
  BaseStatusFill() : Screen("Military1_ss2c", FormLookups{.tags = kBaseStatusTags, .ids = {}}) {}
  void OnOpen() override {
    Control* f = currentForm;
    if (!f) return;
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    // The screen's id field names the unit this fill reports on, so it must be set before OnOpen.
    const UnitRecord* unit = FindUnitById(w, static_cast<uint32_t>(id));
    // A unit that is no longer live is treated as absent, which empties the name and leaves cell
    // and facility null.
    if (unit && !IsUnitLive(*unit)) unit = nullptr;
    const uint32_t cellIndex = UnitCellIndex(w, unit);
    const HexCell* cell = cellIndex != kNoCellIndex ? &w.cells[cellIndex] : nullptr;
    const UnitRecord* facility = GetActiveObject(cell, false);
    const bool ownHex = cell && CellOwner(cell->word) == w.gameState.localPlayer;
    const bool shown = facility && (ownHex || !ForeignHeld(*facility));
    const UnitClassRecord* type = ClassRecordAt(w, shown ? facility->classIndex : 0);
    Control* name = Tag(f, "BASENAME");
    Control* status = Tag(f, "STATUS");
    Control* progress = Tag(f, "STATUS2");
    // The name is the unit's hex position text, or empty when there is no unit.
    SetControlText(name, unit ? HexPositionText(w, PackHex(unit->x, unit->y)).c_str() : "");
    if (type) DrawUnitClassIcon(shown ? facility->classIndex : 0, nullptr, type, Tag(f, "INDBMP"), true, -1);
    SetHidden(Tag(f, "OFFLINE"), !(facility && Offline(*facility)));
    const bool building = facility && FacilityUnderConstruction(*facility);
    const uint32_t flags = type ? type->flags : 0;
    // The queue and capacity appear only if all of these hold: the hex is the local player's, the
    // class has none of kOtherKinds, it is a settlement with facility type byte 0, it can load
    // something or is an air base or haven, and it is not under construction.
    const bool queueShown = ownHex && facility && type && !(flags & kOtherKinds) && (flags & kClassSettlement) &&
                            listfields::FacilityTypeByte(*type) == 0 &&
                            (type->loadableMask != 0 || (flags & (kClassAirBase | kClassHaven))) && !building;
    SetHidden(Tag(f, "HIDEPAR"), !queueShown);
    if (queueShown) {
      // A provisional facility still shows its capacity but a queue of 0.
      SetInt(Tag(f, "QUEUE"), ForeignHeld(*facility) ? 0 : facility->leadValue);
      SetInt(Tag(f, "CAPACITY"), type->baseSlots);
    }
    const bool upgrading = facility && (facility->ordersShown[kStateFlags] & kStateModeC);
    // Three cases are handled in order. A building site shows its remaining time in STATUS2, an
    // upgrade shows its condition there and hides the queue, and anything else hides STATUS2 and
    // presses the name and status only when the facility is offline or missing.
    if (building) {
      Press(name, true);
      Press(status, true);
      // Remaining time is build work divided by the supply factor of the hex; a factor of zero or
      // less shows a zero duration instead of dividing.
      const float rate = SupplyLevelFactor(HexLevelByte(w, *cell), HexSupplierRate(w, *cell));
      SetControlText(progress, FormatDuration(rate > 0.0f ? facility->buildWork / rate : 0.0f).c_str());
      SetHidden(progress, false);
      Press(progress, true);
    } else if (upgrading) {
      Press(name, true);
      Press(status, true);
      SetCondition(progress, facility->strength);
      SetHidden(progress, false);
      Press(progress, true);
      SetHidden(Tag(f, "HIDEPAR"), true);
    } else {
      const bool working = facility && !Offline(*facility);
      Press(name, !working);
      Press(status, !working);
      SetHidden(progress, true);
    }
    // The status word is taken from the ugstatus text list at the index FacilityRowStatus returns;
    // a missing entry leaves the status blank.
    const char* word = TextListEntry(g_textLists, kListUgstatus, FacilityRowStatus(w, cellIndex));
    SetControlText(status, word ? word : "");
  }
};

}  // namespace

std::unique_ptr<Screen> MakeBaseConditionPanel() { return std::make_unique<BaseConditionPanel>(); }
std::unique_ptr<Screen> MakeBaseStatusFill() { return std::make_unique<BaseStatusFill>(); }
