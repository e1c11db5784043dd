/*
 * Lists units in a docked side panel. When the panel's id selects the selection mode and a
 * selection exists, it lists the selected units; otherwise it lists the live units on the current
 * hex. Refresh rebuilds the list but keeps the chosen unit and the scroll position. A change of
 * row calls ShowUnit, which fills the orders sheet and picture and refreshes the four unit tabs
 * that are docked here. The tab buttons open summary, status, cargo and extra for the current
 * unit. Activating a row opens the unit detail popup, paged over the same set of units.
 */
#include "screens/main/panels/unit_panel.h"

#include <vector>

#include "records/unit_record.h"
#include "screens/docked_panels.h"
#include "screens/common/frame/main_layout.h"
#include "screens/common/frame/map_popups.h"
#include "screens/main/panels/map_screen.h"
#include "screens/main/map/map_view.h"
#include "screens/main/map_input/selection.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/units/unit_lists.h"
#include "screens/common/units/unit_header.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "units/transport/cargo_boarding.h"
#include "world/unit_class.h"
#include "world/id_lookups.h"
#include "world/world.h"

namespace {


// The unit of the id, or null when it is gone or removed.
const UnitRecord* LiveUnit(uint32_t id) {
  plat::CriticalSectionLock lock(g_simulationLock);
  // Id 0 never names a unit. A unit with the gone flag is treated as absent, just like a missing
  // one.
  if (id == 0) return nullptr;
  const UnitRecord* unit = FindUnitById(g_world, id);
  return unit && !(unit->unitFlags & kUnitGone) ? unit : nullptr;
}

// The selected units as a list the list box can show.
void CopySelection(ListHolder& to) {
  plat::CriticalSectionLock lock(g_simulationLock);
  for (UnitRecord* unit : SelectedUnits(g_world, g_screens)) AddUnitRef(to, *unit);
}

// Finds the row whose value is the unit id. Id 0 matches no row, so having no kept unit gives
// null.
Control* RowControlOfUnit(const ListBoxControl* list, uint32_t unitId) {
  for (Control* row = ListNextRow(list, nullptr); row; row = ListNextRow(list, row))
    if (static_cast<uint32_t>(ListRowValue(row)) == unitId && unitId != 0) return row;
  return nullptr;
}

// The dock drops back to the panel's level, and the command bars follow.
void CloseTabPanels() {
  // Drops the dock back to the second level. The command bar's docked marker is cleared only when
  // no panel depth is left.
  SetPanelDepth(kDockLevelSecond, 1, g_mapView);
  if (g_ui.panelDepth == 0) g_screens.cmdBar.dockedPanelMarker = 0;
  UpdatePopupButton(g_screens.mailBar);
}

}  // namespace

UnitPanel::UnitPanel() : Screen("MAP1_ss4", FormLookups{.tags = kUnitPanelTags, .ids = {}}) {}

Control* UnitPanel::Find(const char* tag) const { return currentForm ? FormFindControlByTag(currentForm, tag) : nullptr; }

// The list's selected value is the unit id. With no list it is 0, which every caller treats as no
// unit.
uint32_t UnitPanel::CurrentUnit() const { return list ? static_cast<uint32_t>(list->selectedValue) : 0; }

void UnitPanel::BindControls() {
  // In the bar's dock slot, as every side panel: in place of the bar the
  // others' slot would be taken off the screen with it.
  DockInBotbar2(*this);
  list = MakeListBox("LIST1", 0, currentForm, kListIndicators, this);
  ordersArea = Find("ORDERS1C");
}

void UnitPanel::OnOpen() { ScreenSlotResetMapMode(g_screens); }

void UnitPanel::Refresh() {
  if (!list) return;
  // The chosen unit and scroll offset are saved before the clear, so they can be restored after
  // the rebuild.
  const uint32_t keptUnit = CurrentUnit();
  const int32_t keptScroll = list->scrollOffset;
  ListClear(list, 0);
  plat::CriticalSectionLock lock(g_simulationLock);
  ListHolder rows{};
  const HexPosition& hex = g_world.gameState.currentHex;
  // Selection mode falls back to the hex list when the selection is empty.
  if (id == kUnitPanelListsSelection && g_screens.SelectionList().first) {
    CopySelection(rows);
  } else if (hex.x == 0 && hex.y == 0) {
    SetHidden(ordersArea, true);
    return;
  } else {
    // Units on the hex pass through LiveUnit, so removed or gone units are dropped.
    for (const intptr_t unitId : FillHexUnitList(hex.cellIndex))
      if (const UnitRecord* unit = LiveUnit(static_cast<uint32_t>(unitId))) AddUnitRef(rows, *unit);
  }
  FillUnitList(g_world, list, rows, false, false, -1);
  ListHolderClear(rows);
  // An empty list keeps no selection and no scroll position.
  if (!list->firstRow) return;
  // The first layout places the rows so the kept unit can be selected. The second places them
  // again after the old scroll offset is put back.
  ListLayoutRows(list);
  if (Control* row = RowControlOfUnit(list, keptUnit)) ListSelectItem(0, list, row, 0);
  list->scrollOffset = keptScroll;
  ListLayoutRows(list);
  // If the kept unit is no longer listed, the first row is selected.
  if (CurrentUnit() == 0) ListSelectItem(0, list, list->firstRow, 0);
}

void UnitPanel::OnCommand(Control* control, int32_t) {
  if (!control || control == list) return;
  // A radio tab that was switched off closes the open tab panels back to the second dock level.
  if ((control->flags & kCtlRadio) && !control->Selected()) {
    PopPopupsTo(g_ui, kDockLevelSecond);
    return;
  }
  Screen* tabs[] = {&summary, &status, &cargo, &extra};
  const char* tabTags[] = {"4A", "4B", "4C", "4D"};
  for (int i = 0; i < 4; ++i) {
    if (!ControlTagMatches(control->tag, tabTags[i])) continue;
    // A tab opens only while a unit is chosen. In every case the matching tag ends the search.
    if (const uint32_t unit = CurrentUnit()) tabs[i]->Show(unit, nullptr);
    return;
  }
  if (ControlTagMatches(control->tag, "UNITORDER")) OpenUnitOrders(g_screens, CurrentUnit());
}

void UnitPanel::OnActivate(Control* control, int32_t) {
  if (!control || control != list) return;
  ScreenParameterList pages;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (id == kUnitPanelListsSelection) {
      // The pages follow the same source as Refresh but are not filtered through LiveUnit.
      for (UnitRecord* unit : SelectedUnits(g_world, g_screens)) pages.entries.push_back(unit->id);
    } else {
      pages.entries = FillHexUnitList(g_world.gameState.currentHex.cellIndex);
    }
  }
  g_screens.unitDetail.Popup(CurrentUnit(), &pages);
}

void UnitPanel::OnControlChange(Control* control, int32_t) {
  if (control && control == list) ShowUnit(CurrentUnit());
}

void UnitPanel::ShowUnit(uint32_t unitId) {
  Control* f = currentForm;
  if (!f) return;
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* unit = LiveUnit(unitId);
  // A unit whose class cannot be found is handled as no unit. The orders area and pictures are
  // hidden.
  const UnitClassRecord* cls = unit ? ClassRecordAt(g_world, unit->classIndex) : nullptr;
  if (!cls) unit = nullptr;
  for (const char* tag : {"ORDERS1C", "UNITPIC", "UNITPICT"}) SetHidden(Find(tag), unit == nullptr);
  // The order button is hidden first and shown again only for a unit of the local player.
  SetHidden(Find("UNITORDER"), true);
  if (!unit) return;
  orderSheet.Show(unitId, ordersArea);
  DrawUnitPicture(f, *cls, unit, -1, 1);
  const bool own = unit->owner == g_world.gameState.localPlayer;
  SetHidden(Find("UNITORDER"), !own);
  // The cargo tab appears only for classes with carrying capacity or cargo slots.
  SetHidden(Find("4C"), cls->carryCapacity == 0.0f && cls->cargoSlots == 0);
  // A tab shown elsewhere (beside the unit list's rows) shows that list's
  // unit: it follows this panel again when its own button shows it here.
  const auto here = [](const Screen& tab) { return !tab.host || DockedAtThirdLevel(tab); };
  for (Screen* tab : {static_cast<Screen*>(&summary), static_cast<Screen*>(&status), static_cast<Screen*>(&cargo),
                      static_cast<Screen*>(&extra)}) {
    if (!here(*tab)) continue;
    tab->id = unitId;
    tab->Refresh();
  }
  // The extra tab's icon fill is keyed by class index, not unit id, so it is set separately.
  if (here(extra)) {
    extraFill.id = unit->classIndex;
    extraFill.Refresh();
  }
  Control* summaryTab = Find("4A");
  Control* cargoTab = Find("4C");
  // For a foreign unit, an open summary or cargo tab is closed before its button is hidden.
  // Otherwise the panel would stay docked with no button to release it.
  if (own) {
    SetHidden(summaryTab, false);
  } else {
    if ((summaryTab && summaryTab->Selected()) || (cargoTab && cargoTab->Selected())) CloseTabPanels();
    SetHidden(summaryTab, true);
    SetHidden(cargoTab, true);
  }
  f->Invalidate();
}

// Makes the unit the whole selection and marks the stack it is in, then shows the orders outside
// the lock. A unit that is gone or unknown changes nothing.
void OpenUnitOrders(ScreenSet& screens, uint32_t unitId) {
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* unit = LiveUnit(unitId);
    if (!unit) return;
    ListHolderClear(screens.SelectionList());
    AddUnitRef(screens.SelectionList(), *unit);
    MarkStackUnits(g_world, screens.SelectionList());
  }
  ShowSelectionOrders(screens);
}

// The class rows and class sheets of the set are shared among many owners;
// the unit tabs take the last ones.
void LinkUnitTabScreens(ScreenSet& screens) {
  UnitPanel& units = screens.mapScreen.units;
  units.detail.classRow = &screens.militaryClass[11];
  // The summary rows name the unit's type under its name in the small
  // font: the large one's "Transport Aircraft" is wider than the row.
  units.orderSheet.classRow = &screens.militarySclass[23];
  screens.orderSheets[0].classRow = &screens.militarySclass[24];
  screens.orderSheets[1].classRow = &screens.militarySclass[25];
  units.detail.cargoPart = &screens.cargoPanels[0];
  units.summary.grid = &screens.unitTabGrid;
  screens.unitDetailPanel.classRow = &screens.militaryClass[10];
  screens.unitDetailPanel.cargoPart = &screens.cargoPanels[1];
  screens.unitClassSheet.classRow = &screens.militaryClass[9];
  screens.militaryProgress.classRow = &screens.militarySclass[22];
  screens.militaryProgressB.classRow = &screens.militarySclass[18];
  units.cargo.picturePanel = &screens.unitPicturePanels[18];
  // Cargo panel i gets unit picture panel 15 + i. For example, panels 0, 1 and 2 get 15, 16 and
  // 17.
  for (size_t i = 0; i < screens.cargoPanels.screens.size(); ++i)
    screens.cargoPanels[i].picturePanel = &screens.unitPicturePanels[15 + i];
}
