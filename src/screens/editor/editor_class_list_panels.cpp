/*
 * Fills the map editor's unit-class list boxes and keeps the editor's current class in step with
 * what they select. ReadClassListFilters turns the unit tool panel's check boxes and the local
 * player's tech level into a filter state. FilteredClasses adds that state to a UnitClassQuery and
 * collects the classes. FillClassList rebuilds a list box, keeping its scroll and a still-listed
 * selection, and returns the selected class. ShowListClass then makes that class current only if
 * it differs. The equipment panel keeps a type filter and a remembered class per page; the stock
 * panel picks a platform category from its buttons. World reads happen under g_simulationLock.
 */
#include "screens/editor/editor_class_list_panels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/game_math.h"
#include "editor/editor_class_lists.h"
#include "editor/editor_screens.h"
#include "platform/threads.h"
#include "screens/common/units/unit_class_query.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

// The unit tool's mode, whose panel holds the filter check boxes.
constexpr int kUnitToolMode = 8;
// Sort keys of the lists: the class's tech level, and its full strength.
constexpr int32_t kTechLevelStatistic = 90;
constexpr int32_t kFullStrengthStatistic = 0;
// Availability modes: only designs the region has, or any class.
constexpr int32_t kAvailableDesigns = 1;
constexpr int32_t kAnyDesignState = 2;
// One past the largest 8-bit value; used when FILTERL is off or the local player is out of range.
constexpr int32_t kNoLevelCap = 256;
// Ids the pages leave alone.
constexpr int32_t kUntouchedButtons[] = {108, 120, 122};

// A null form or a missing tag reads as unticked, so with no tool panel every filter is off.
bool BoxTicked(Control* form, const char* tag) {
  const Control* c = Tag(form, tag);
  return c && c->Selected();
}

// Page 2 takes the default branch, since Page clamps to 0..2. Buttons 108, 120 and 122 match no
// page but are skipped by Refresh before this is asked.
bool TypeButtonShown(int32_t page, int32_t id) {
  switch (page) {
    case 0: return id <= 106;
    case 1: return id == 107 || (id >= 109 && id <= 114) || id == 123;
    default: return (id >= 115 && id <= 119) || id == 121;
  }
}

// The chosen hook is optional and is called only when set.
void ClassChosen(int32_t classIndex) {
  SetEditorUnitClass(classIndex);
  if (g_editorUnitClass.chosen) g_editorUnitClass.chosen();
}

// A refill may leave another class current: the tool panel then shows it,
// and only then, since showing a class resets the sliders.
void ShowListClass(int32_t classIndex) {
  if (classIndex != EditorUnitClass()) ClassChosen(classIndex);
}

}  // namespace

// The tool panel is looked up as the mode-8 entry of g_editorScreens.modePanels. The level cap
// applies only with FILTERL ticked and a local player in 0..kMaxPlayers-1; it is CheckedTrunc of
// that player's techLevel.
ClassListFilterState ReadClassListFilters() {
  plat::CriticalSectionLock lock(g_simulationLock);
  ClassListFilterState f;
  Screen* tool = g_editorScreens.modePanels[kUnitToolMode];
  Control* form = tool ? tool->currentForm : nullptr;
  const World& w = g_world;
  const int32_t local = w.gameState.localPlayer;
  const bool valid = local >= 0 && local < kMaxPlayers;
  f.levelCap = BoxTicked(form, "FILTERL") && valid ? CheckedTrunc(w.players[local].techLevel) : kNoLevelCap;
  // Region -1 means no region filter.
  f.region = BoxTicked(form, "FILTERR") && valid ? local : -1;
  f.designState = BoxTicked(form, "FILTERRES") ? kAvailableDesigns : kAnyDesignState;
  // Without a region there is nothing a successor could be available to.
  f.checkSuccessor = !BoxTicked(form, "REPLACED") && f.region >= 0;
  return f;
}

namespace {

// The classes the query asks for, under the unit tool's filters (region,
// level cap, design state, successors).
std::vector<int32_t> FilteredClasses(UnitClassQuery query) {
  // The filters take and release the lock themselves before the collection lock is taken.
  const ClassListFilterState f = ReadClassListFilters();
  query.levelCap = f.levelCap;
  query.designState = f.designState;
  query.checkSuccessor = f.checkSuccessor;
  std::vector<int32_t> classes;
  plat::CriticalSectionLock lock(g_simulationLock);
  CollectUnitClasses(g_world, f.region, 0, 0, classes, query);
  return classes;
}

}  // namespace

// Returns the selected row's class, or 0 for a null or empty list. Selection falls back in order:
// the old selection if still listed, then preferred (which wins, as the list is single-select),
// then the first row. listed rejects 0 and any class not in classes, so a class gone from a
// shrunken table is not reselected.
int32_t FillClassList(ListBoxControl* list, const std::vector<int32_t>& classes, int32_t preferred) {
  if (!list) return 0;
  const int32_t keptId = list->selectedId;
  const int32_t keptScroll = list->scrollOffset;
  ListClear(list, 1);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    for (int32_t c : classes) {
      const char* name = g_world.unitClasses[static_cast<size_t>(c)].name;
      // The name field may fill its whole size with no terminator, so its length is bounded by
      // strnlen.
      const std::string text(name, strnlen(name, sizeof g_world.unitClasses[0].name));
      ListAddTextItem(list, text.c_str(), c, c, 0, 0, 0);
    }
  }
  // Scroll is restored before layout, so the rows are laid out at the old offset.
  list->scrollOffset = keptScroll;
  ListLayoutRows(list);
  const auto listed = [&](int32_t c) {
    return c != 0 && std::find(classes.begin(), classes.end(), c) != classes.end();
  };
  if (listed(keptId)) ListSetSelection(0, list, keptId, 0);
  if (listed(preferred)) ListSetSelection(0, list, preferred, 0);
  if (!ListNextSelected(list, nullptr) && list->firstRow) ListSelectItem(0, list, list->firstRow, 0);
  const Control* selected = ListNextSelected(list, nullptr);
  return selected ? selected->id : 0;
}

// Ids below 0 use page 0 and ids above 2 use page 2, so typeFilter and rememberedClass are never
// indexed out of range.
int32_t EditorEquipmentListPanel::Page() const { return static_cast<int32_t>(std::clamp<intptr_t>(id, 0, 2)); }

void EditorEquipmentListPanel::BindControls() {
  list = MakeListBox("LIST5", 0, currentForm, kListSingleSelect, this);
  // -1 means no type filter on any page; remembered class 0 means none.
  std::fill(std::begin(typeFilter), std::end(typeFilter), -1);
  std::fill(std::begin(rememberedClass), std::end(rememberedClass), 0);
}

// Sorted by the tech-level statistic, the page's remembered class is preferred in the refill. Each
// type button is then relabelled from the kListMilclass entry at button - kTypeFilterFirst, hidden
// when not on this page, and ticked only when it matches the filter (filter 1 ticks
// kTypeFilterFirst + 1).
void EditorEquipmentListPanel::Refresh() {
  const int32_t page = Page();
  currentFilter = typeFilter[page];
  const std::vector<int32_t> classes =
      FilteredClasses({.category = page, .typeFilter = currentFilter, .statistic = kTechLevelStatistic});
  ShowListClass(FillClassList(list, classes, rememberedClass[page]));
  for (int32_t button = kTypeFilterFirst; button <= kTypeButtonsEnd; ++button) {
    if (std::find(std::begin(kUntouchedButtons), std::end(kUntouchedButtons), button) != std::end(kUntouchedButtons))
      continue;
    Control* c = Id(currentForm, button);
    if (!c) continue;
    // With no text-list entry, the button keeps its form text.
    if (const char* name = TextListEntry(g_textLists, kListMilclass, button - kTypeFilterFirst)) c->SetText(name);
    SetHidden(c, !TypeButtonShown(page, button));
    SetControlFlag(c, kStateSelected, currentFilter >= 0 && button == currentFilter + kTypeFilterFirst);
  }
}

// Only ids in the type-filter range set a filter. Selection and scroll are dropped before the
// refill, which otherwise would keep both.
void EditorEquipmentListPanel::OnCommand(Control* control, int32_t commandId) {
  if (!control || control == list || commandId < kTypeFilterFirst || commandId > kTypeFilterLast) return;
  typeFilter[Page()] = commandId - kTypeFilterFirst;
  ListDeselectAll(list);
  ListResetScroll(list);
  Refresh();
}

// Row 0 and the current class are ignored. The class is remembered per page, so Refresh reselects
// it when the page is shown again.
void EditorEquipmentListPanel::OnControlChange(Control* control, int32_t row) {
  if (!control || control != list || row == 0 || row == EditorUnitClass()) return;
  rememberedClass[Page()] = row;
  ClassChosen(row);
}

void EditorEquipmentListPanel::OnActivate(Control* control, int32_t row) {
  if (control == list && row != 0 && list->selectedId != 0) g_screens.unitBuild.Popup(list->selectedId, nullptr);
}

void EditorStockClassListPanel::BindControls() {
  list = MakeListBox("LIST5", 0, currentForm, kListSingleSelect, this);
}

// Panel id 1 hides PLATFORM and asks for every platform (-1). Otherwise the first ticked platform
// button gives 1 + its offset, so the second button gives 2, and none ticked gives 0.
void EditorStockClassListPanel::Refresh() {
  const bool onePlatform = id != 1;
  SetHidden(Tag(currentForm, "PLATFORM"), !onePlatform);
  platformCategory = onePlatform ? 0 : -1;
  for (int32_t button = kPlatformButtonFirst; onePlatform && button <= kPlatformButtonLast; ++button) {
    const Control* c = Id(currentForm, button);
    if (c && c->Selected()) {
      platformCategory = 1 + button - kPlatformButtonFirst;
      break;
    }
  }
  // WMDFILTER ticked asks for cargoKind 0, unticked for 1.
  weaponsShown = BoxTicked(currentForm, "WMDFILTER");
  const std::vector<int32_t> classes = FilteredClasses({.category = platformCategory,
                                                       .typeFilter = kStockClassType,
                                                       .statistic = kFullStrengthStatistic,
                                                       .cargoKind = weaponsShown ? 0 : 1});
  ShowListClass(FillClassList(list, classes, 0));
}

// Any control but the list, such as a filter box, refills the list.
void EditorStockClassListPanel::OnCommand(Control* control, int32_t) {
  if (control && control != list) Refresh();
}

void EditorStockClassListPanel::OnControlChange(Control* control, int32_t row) {
  if (!control || control != list || row == 0 || row == EditorUnitClass()) return;
  ClassChosen(row);
  // The stock-unit panel is refreshed only when it exists and has a form.
  if (stockUnits && stockUnits->currentForm) stockUnits->Refresh();
}

void EditorStockClassListPanel::OnActivate(Control* control, int32_t row) {
  if (control == list && row != 0 && list->selectedId != 0) g_screens.missileDesignView.Popup(list->selectedId, nullptr);
}
