/*
 * Fills and drives the build lists of the base pop-up and the docked panels. It gathers the
 * classes a player may build or research, orders them by a chosen statistic, draws the selected
 * class's row and posts build orders for the base's hex. Filters, sort columns and remembered
 * classes per category live in the shared g_buildListFilters. Each panel keeps its own
 * BuildListState with the selection, quantity and strength. A panel binds its list once and opens
 * it, which resets the selection and draws the base markers; FillBuildList then runs on each
 * refresh, and OnBuildListCommand and OnBuildListChange handle clicks and edits.
 */
#include "screens/common/units/build_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/player_record.h"
#include "records/unit_record.h"
#include "records/unit_flags.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/units/build_item_row.h"
#include "screens/screen_set.h"
#include "sim/facility_command_args.h"
#include "sim/game_command.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "sim/policy_block_fields.h"
#include "sim/simulation_lock.h"
#include "sim/unit_command_args.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/scroller.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "units/unit_queries.h"
#include "world/data_tables.h"
#include "world/id_lookups.h"
#include "world/record_helpers.h"
#include "world/text/text_lists.h"
#include "world/text/ui_options.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"
#include "world/local_player.h"

// Shared by every build list, so a filter or sort column chosen in one panel is what any other
// panel shows for that category on its next fill.
BuildListFilters g_buildListFilters;

// A function-local static, made on first use and shared afterwards; each fill of a list overwrites
// its entries in display order.
ScreenParameterList& BuildListClasses() {
  static ScreenParameterList classes;
  return classes;
}

// Turns a control into a translucent marker. Fill 0 keeps its colour but takes alpha 0x8C, fill 2
// copies it, focus is drawn, and a text control's text turns to the mark colour. Example: fill
// 0xFF204060 becomes 0x8C204060.
void ShowAsMarkerBox(Control* c) {
  constexpr uint32_t kAlphaMask = 0xFF000000u, kMarkAlpha = 0x8C000000u, kMarkColour = 0xFF007D00u;
  if (!c) return;
  c->fills[0] = (c->fills[0] & ~kAlphaMask) | kMarkAlpha;
  c->fills[2] = c->fills[0];
  c->flags |= kCtlShowFocus;
  if (IsStringKind(c)) static_cast<StringControl*>(c)->textColour = kMarkColour;
}

namespace {

// A facility whose order word 15 has this bit builds nothing for now.
constexpr uint32_t kFacilityIdle = 1;
// Ids of the filter buttons: 100 + military class; 10 shows every class.
constexpr int32_t kAllClassesButton = 10;
constexpr int32_t kFilterButtons = 100;
// The top of the filter range, class 25. FillBuildList clears every id from 100 to 125 before it
// marks the current one.
constexpr int32_t kLastFilterButton = 125;
// A research list without a sort column orders by this statistic.
constexpr int32_t kResearchStatistic = 90;
// The level limit used for an ordinary build list. A research list uses the local player's tech
// level instead.
constexpr int32_t kNoLevelLimit = 256;
// Ids of the lists' column headers: the id less 33 is the statistic its
// column shows, which a click orders the list by.
constexpr int32_t kFirstSortHeader = 34, kLastSortHeader = 99;

// The column a filter's list is ordered by: a class's own, the list of all
// classes' (filter -1), or none for the stock list.
int32_t* SortColumnOf(BuildListFilters& f, int32_t filter) {
  // Classes 0 to kMilitaryClasses-1 each keep their own column. Filter -1 uses the all-classes
  // column, and any other filter gets null, so header clicks leave its order alone.
  if (filter >= 0 && filter < kMilitaryClasses) return &f.sortColumn[filter];
  return filter == -1 ? &f.allSortColumn : nullptr;
}

// What a picture row leaves free at the list's right for its scroll bar.
constexpr int32_t kScrollBarRoom = 16;

// Only 0, 1 and 2 are categories; as BaseFacilityCategory maps them, these are settlement, air
// base and haven. Anything else becomes -1, which callers treat as no category.
int32_t Category(int32_t category) { return category >= 0 && category < 3 ? category : -1; }

// The packed hex of a cell of the map, 0 for none.
bool CellHex(const HexCell* cell, uint32_t& packed, int32_t& index) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const std::vector<HexCell>& cells = g_world.cells;
  // A pointer from outside the cell array, or a zero width that would divide by zero below, gives
  // false and leaves packed and index as the caller set them.
  if (!cell || cells.empty() || cell < cells.data() || cell >= cells.data() + cells.size() || g_world.mapWidth <= 0)
    return false;
  // The offset in the row-major array gives the column and row. With mapWidth 100, index 250 is
  // column 50, row 2, which PackHex then packs.
  index = static_cast<int32_t>(cell - cells.data());
  packed = PackHex(index % g_world.mapWidth, index / g_world.mapWidth);
  return true;
}

// Only a screen with a form shown is refreshed; a null or closed one is skipped.
void RefreshScreen(Screen* s) {
  if (s && s->currentForm) s->Refresh();
}

// The form's owning screen refreshes first, and the given screen refreshes too unless it is the
// same one, so neither refreshes twice.
void RefreshBoth(Control* form, Screen* refresh) {
  Screen* own = form ? form->owner : nullptr;
  RefreshScreen(own);
  if (refresh != own) RefreshScreen(refresh);
}

// The slider stores strength less 0.5, which OpenBuildList and DrawBuildItemRow set, so 0.5 is
// added back. A control that is not a slide bar reads as full strength 1.
float SliderStrength(Control* slider) {
  auto* bar = dynamic_cast<SlideBarControl*>(slider);
  return bar ? SliderGetValueFloat(bar) + 0.5f : 1.0f;
}

// A row's value is a class index. A value of 0 or below, such as the placeholder research row's 0,
// yields no class.
const UnitClassRecord* ClassOfRow(intptr_t value) {
  plat::CriticalSectionLock lock(g_simulationLock);
  return value > 0 ? ClassRecordAt(g_world, static_cast<int32_t>(value)) : nullptr;
}

// Index 0 doubles as no class: null or a pointer outside the class table gives 0, and Build
// refuses index 0.
int32_t ClassIndexOf(const UnitClassRecord* cls) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const std::vector<UnitClassRecord>& classes = g_world.unitClasses;
  if (!cls || cls < classes.data() || cls >= classes.data() + classes.size()) return 0;
  return static_cast<int32_t>(cls - classes.data());
}

void ShowQuantity(Control* form, int32_t quantity) { SetInt(Tag(form, "QTY"), quantity); }

// A stock class gets one create-at command that carries the whole quantity. Any other class gets
// one create command per unit at the site's packed hex, each with the slider's strength. A local
// news item and a refresh follow.
void Build(Control* form, BuildListState& s, const HexCell* site, Screen* refresh, Screen* options) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitClassRecord* cls = s.selected;
  const int32_t classIndex = ClassIndexOf(cls);
  const int32_t local = LocalPlayerIndex(g_world);
  // Nothing is ordered without a class from the table, a positive quantity and a local player.
  if (!cls || classIndex == 0 || s.quantity <= 0 || local < 0) return;
  // Options are read from the options screen's form when it shows one, else from this form.
  const uint32_t bits = BuildOptionBits(options && options->currentForm ? options->currentForm : form, *cls);
  // The quantity is held to one order's limits whatever the state holds; a quantity of 0 or below
  // has already returned above.
  const int32_t quantity = std::clamp(s.quantity, kLeastBuildQuantity, kMostBuildQuantity);
  if (cls->flags & kClassStock) {
    PostArgs(kCmdCreateUnitAt,
             OrderedUnitArgs{.classIndex = static_cast<uint32_t>(classIndex), .size = quantity, .flags = bits});
  } else {
    uint32_t packed = 0;
    int32_t index = 0;
    // A unit with no site would be made at the map's corner.
    if (!CellHex(site, packed, index)) return;
    for (int32_t i = 0; i < quantity; ++i)
      PostArgs(kCmdCreateUnit, NewUnitArgs{.position = packed,
                                           .classIndex = static_cast<uint32_t>(classIndex),
                                           .size = s.strength,
                                           .flags = bits});
  }
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    AddLocalNewsItem(g_world, g_world.players[local], kMsgUnitBuildOrdered, 0,
                     MessageParams{static_cast<uint32_t>(classIndex), cls->typeByte});
  }
  RefreshBoth(form, refresh);
  // Only in the base pop-up, and after the refresh: its queue list's scroller is set to position
  // 10000.
  if (refresh && refresh == &g_screens.basePopup) {
    if (auto* queue = dynamic_cast<ListBoxControl*>(Tag(refresh->currentForm, "QUELIST")))
      ScrollerSetPosition(queue->scroller, 10000);
  }
}

// Stores the filter for the state's category; nothing is stored when the category is invalid.
// Strength goes back to full, and the list is emptied and rewound before the refresh, so the next
// fill starts from the top.
void SetFilter(Control* form, BuildListState& s, int32_t filter, Screen* refresh) {
  const int32_t category = Category(s.category);
  if (category >= 0) g_buildListFilters.categoryFilter[category] = filter;
  s.strength = 1.0f;
  if (auto* list = dynamic_cast<ListBoxControl*>(Tag(form, "LIST5"))) {
    ListClear(list, 1);
    ListResetScroll(list);
  }
  RefreshBoth(form, refresh);
}

// Category 0 shows buttons 100 to 106. Category 1 shows 107 to 114 except 108, and category 2
// shows 115 to 121 except 120. An invalid category hides every button.
void ShowFilterButtons(Control* form, int32_t category) {
  for (int32_t id = kFilterButtons; id <= kLastFilterButton; ++id) {
    bool shown = false;
    if (category == 0) shown = id <= 106;
    if (category == 1) shown = id >= 107 && id <= 114 && id != 108;
    if (category == 2) shown = id >= 115 && id <= 121 && id != 120;
    SetHidden(Id(form, id), !shown);
  }
}

}  // namespace

// Each toggle adds its bit only when present and pressed. The authorisation box decides
// kBuildAuthorised when the form has one; without it, the class's batch-stock flag decides.
uint32_t BuildOptionBits(Control* optionsForm, const UnitClassRecord& cls) {
  uint32_t bits = 0;
  if (Control* c = Tag(optionsForm, "AUTOBUT"); c && c->Selected()) bits |= kBuildAutoDeploy;
  if (Control* c = Tag(optionsForm, "CONTBUT"); c && c->Selected()) bits |= kBuildContinuous;
  Control* auth = Tag(optionsForm, "AUTHBOX");
  if (auth ? auth->Selected() : (cls.flags & kClassBatchStock) != 0) bits |= kBuildAuthorised;
  return bits;
}

// Only a class with baseKind 0 counts. Haven wins over air base, which wins over settlement, and a
// settlement needs at least one base slot. Example: a class flagged both haven and air base gives
// 2.
int32_t BaseFacilityCategory(const UnitClassRecord* cls) {
  if (!cls || cls->baseKind != 0) return -1;
  if (cls->flags & kClassHaven) return 2;
  if (cls->flags & kClassAirBase) return 1;
  if ((cls->flags & kClassSettlement) && cls->baseSlots > 0) return 0;
  return -1;
}

// Walks the classes from index 1, since 0 means none, and skips unnamed ones and facilities.
// Filter 0 or above keeps only that military class, and filter -1 keeps every non-stock class. A
// class then stays only if UnitClassAvailable allows it, and it carries its statistic's value for
// sorting.
std::vector<int32_t> CollectBuildableClasses(ListBoxControl* list, int32_t category, int32_t levelLimit,
                                             int32_t player, int32_t filter, int32_t statistic,
                                             int32_t nonResearch, int32_t filtered, int32_t stockMode) {
  plat::CriticalSectionLock lock(g_simulationLock);
  struct Kept {
    int32_t index;
    float value;
  };
  std::vector<Kept> kept;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const ClassListFilters filters{.showHidden = false};
    for (size_t i = 1; i < w.unitClasses.size(); ++i) {
      const UnitClassRecord& c = w.unitClasses[i];
      if (c.name[0] == 0 || (c.flags & kClassFacility)) continue;
      if (filter >= 0 ? c.typeByte != filter : (c.flags & kClassStock) != 0) continue;
      const auto index = static_cast<int32_t>(i);
      if (!UnitClassAvailable(w, index, Category(category), levelLimit, player, true, nonResearch ? 1 : 0,
                              filtered ? &filters : nullptr, stockMode == 1 ? 1 : 0, 0, 0))
        continue;
      kept.push_back({index, UnitClassStat(w, index, statistic)});
    }
  }
  // Highest statistic first. The sort is stable, so classes with equal values keep their index
  // order.
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.value > b.value; });
  std::vector<int32_t> out;
  out.reserve(kept.size());
  if (list) ListClear(list, 1);
  // With the pictured-list option each class shows its picture row, as
  // wide as the list beside its scroll bar.
  const bool pictured = g_uiOptions.bshowequipulistob != 0;
  // Example: a list 200 wide gives picture rows 184 wide, and a list narrower than 16 gives 0.
  const int32_t rowWidth = list ? std::max(Width(list) - kScrollBarRoom, 0) : 0;
  if (pictured) ListUseFormRows(list);
  for (const Kept& k : kept) {
    out.push_back(k.index);
    if (!list) continue;
    if (pictured)
      ListAddIconItem(list, &g_screens.militaryUnit, rowWidth, 0, k.index, 0, 0, 0);
    else
      ListAddTextItem(list, g_world.unitClasses[static_cast<size_t>(k.index)].name, k.index, k.index, 0, 0, 0);
  }
  return out;
}

// Hides Build until a class is picked and shows the continuous toggle. In ordinary mode it sets
// the strength slider and label from the state; in stock mode it hides controls 666 and 667. It
// then shows the quantity and sets the base's delivery flag and inactive marker.
void OpenBuildList(Control* form, BuildListState& s, int32_t stockMode, const HexCell* base) {
  if (!form) return;
  SetHidden(Tag(form, "BUILD"), true);
  SetHidden(Tag(form, "CONTBUT"), false);
  if (stockMode == 0) {
    SetHidden(Tag(form, "ASSIGN"), true);
    SetHidden(Tag(form, "LEADER"), true);
    if (auto* bar = dynamic_cast<SlideBarControl*>(Tag(form, "STRSLDR"))) {
      // A range of 0 to 1 with no notches. The value stored is strength less 0.5, which
      // SliderStrength reads back.
      SliderSetMaxFloat(bar, 1.0f);
      bar->notches = 0;
      SliderSetValueFloat(bar, s.strength - 0.5f);
    }
    SetPercent(Tag(form, "STR"), "%3.0f %%", s.strength);
  } else {
    SetHidden(Id(form, 666), true);
    SetHidden(Id(form, 667), true);
  }
  if (Tag(form, "QTY")) {
    // With the reset option the quantity returns to 1 on every opening; otherwise the last
    // quantity stays.
    if (g_uiOptions.buiresetubuilddef) s.quantity = 1;
    ShowQuantity(form, s.quantity);
  }
  uint32_t packed = 0;
  int32_t index = 0;
  // Without a valid base cell the two markers are left as they were.
  if (!CellHex(base, packed, index)) return;
  bool usable = false, delivery = false;
  int32_t category = -1;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* lead = GetActiveObject(base, false);
    const UnitClassRecord* cls = lead ? ClassRecordAt(g_world, lead->classIndex) : nullptr;
    // The base is usable when its lead unit has a class, is not gone, and lacks the idle bit in
    // order word 15.
    usable = cls && !(lead->unitFlags & kUnitGone) && !(lead->ordersShown[15] & kFacilityIdle);
    if (cls) category = BaseFacilityCategory(cls);
    const int32_t local = LocalPlayerIndex(g_world);
    // The flag shows when the local player's policy value for this category equals the base's
    // packed hex, the value a WMDELSET click posts for its site.
    if (category >= 0 && local >= 0)
      delivery = static_cast<uint32_t>(BuildListValue(g_world.players[local].displayPolicy, category)) == packed;
  }
  Control* flag = Tag(form, "GRIDWMFLAG");
  Control* inactive = Tag(form, "GRIDWMACT");
  ShowAsMarkerBox(flag);
  ShowAsMarkerBox(inactive);
  SetHidden(flag, !delivery);
  // The inactive marker shows unless the base is usable and has a known facility category.
  SetHidden(inactive, usable && category >= 0);
}

// The toggles take the kept options, the same ones AUTOBUT and CONTBUT clicks store.
void ShowBuildOptions(Control* form) {
  SetControlFlag(Tag(form, "AUTOBUT"), kStateSelected, g_uiOptions.bautodeployset ? 1 : 0);
  SetControlFlag(Tag(form, "CONTBUT"), kStateSelected, g_uiOptions.bcontinuousset ? 1 : 0);
}

// Runs once per binding: docks the panel, makes its LIST5 list, finds the statistics parent, and
// starts at quantity 1 and full strength.
void BindDockedBuildList(Screen& panel, BuildListState& state, ListBoxControl*& list, Control*& statParent) {
  DockInSecondBotbar2(panel);
  list = MakeListBox("LIST5", 0, panel.currentForm, kListIndicators, &panel);
  statParent = Tag(panel.currentForm, "STATPARENT");
  state.quantity = 1;
  state.strength = 1.0f;
}

// Clears the selection and redraws the option toggles before the shared opening, so no class from
// an earlier opening stays drawn.
void OpenDockedBuildList(Control* form, BuildListState& state, int32_t stockMode, const HexCell* base) {
  state.selected = nullptr;
  ShowBuildOptions(form);
  OpenBuildList(form, state, stockMode, base);
}

void FillBuildList(Control* form, BuildListState& s, int32_t research, int32_t stockMode) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!form) return;
  BuildListFilters& f = g_buildListFilters;
  const int32_t category = Category(s.category);
  int32_t cargoMode = 0;
  // A stock list filters on the stock class, and stockMode 1 also asks UnitClassAvailable for its
  // cargo case. Otherwise the filter is the category's kept one, or -1 (all classes) when there is
  // no category.
  if (stockMode != 0) {
    f.current = kStockMilitaryClass;
    cargoMode = stockMode == 1 ? 1 : 0;
  } else {
    f.current = category < 0 ? -1 : f.categoryFilter[category];
  }
  const int32_t filter = f.current;
  int32_t statistic = 0;
  // The kept column is a header id: that id mod 100, less 33, is the statistic, and never below 0.
  // Example: header 40 gives statistic 7, and column 0 (unsorted) gives 0.
  if (const int32_t* column = SortColumnOf(f, filter)) statistic = std::max(*column % 100 - 33, 0);
  if (research && statistic == 0) statistic = kResearchStatistic;
  int32_t levelLimit = kNoLevelLimit;
  const int32_t local = LocalPlayerIndex(g_world);
  // Research lists stop at the local player's tech level; build lists pass kNoLevelLimit.
  if (research && local >= 0) {
    plat::CriticalSectionLock lock(g_simulationLock);
    levelLimit = static_cast<int32_t>(g_world.players[local].techLevel);
  }
  SetHidden(Tag(form, "STATPARENT"), true);
  auto* list = dynamic_cast<ListBoxControl*>(Tag(form, "LIST5"));
  s.selected = nullptr;
  if (list) {
    // The scroll offset is saved before the refill and put back after it, so a refresh does not
    // jump the list to the top.
    const int32_t scroll = list->scrollOffset;
    ListPrepareRows(list);
    const std::vector<int32_t> classes = CollectBuildableClasses(list, category, levelLimit, local, filter, statistic,
                                                                 research ? 0 : 1, f.filtered ? 1 : 0, cargoMode);
    // The class pop-up pages through the classes the list shows.
    BuildListClasses().entries.assign(classes.begin(), classes.end());
    // A selection the list has saved is applied to the new rows, and the loop below takes the
    // selected row, if any, as the state's class.
    if (list->savedSelection) ListApplyToItems(list, *list->savedSelection);
    list->scrollOffset = scroll;
    // An empty research list says why, so it does not read as a list that
    // failed to fill.
    if (classes.empty() && research) ListAddTextItem(list, "No designs to research", 0, 0, 0, 0, 0);
    ListLayoutRows(list);
    for (Control* row = list->firstRow; row; row = ListNextRow(list, row))
      if (row->Selected()) s.selected = ClassOfRow(ListRowValue(row));
  }
  // A selected class's row is drawn in research or build mode; stock lists show slot points in
  // place of strength.
  if (s.selected) {
    DrawBuildItemRow(form, research, *s.selected, &s.strength, stockMode != 0 ? 1 : 0);
  } else {
    SetHidden(Tag(form, "HIDEBOXA"), true);
    SetHidden(Tag(form, "HIDEBOXB"), true);
    // With no selection, the class label shows the filter's short name, and it is marked selected
    // when there is no single class filter.
    if (stockMode == 0) {
      Control* kind = Tag(form, "CLASS");
      SetControlText(kind, filter >= 0 ? TextListText(kListMilclassshort, filter) : "");
      SetControlFlag(kind, kStateSelected, filter >= 0 ? 0 : 1);
    } else {
      for (int32_t id : {665, 666, 667}) SetHidden(Id(form, id), true);
    }
  }
  if (stockMode == 0) ShowFilterButtons(form, category);
  // Only the list's own filter and column stay marked: the one pressed
  // before would otherwise still look pressed.
  for (int32_t button = kFilterButtons; button <= kLastFilterButton; ++button)
    SetControlFlag(Id(form, button), kStateSelected, 0);
  for (int32_t header = kFirstSortHeader; header <= kLastSortHeader; ++header)
    SetControlFlag(Id(form, header), kStateSelected, 0);
  SetControlFlag(Id(form, kAllClassesButton), kStateSelected, 0);
  // The filter's own button is pressed, or All when the filter is -1; a stock list marks a button
  // only when its filter is a class.
  if (stockMode == 0 || filter >= 0)
    SetControlFlag(Id(form, filter >= 0 ? kFilterButtons + filter : kAllClassesButton), kStateSelected, 1);
  // Only a chosen column marks its header; 0 means the list is unsorted.
  if (const int32_t* column = SortColumnOf(f, filter); column && *column > 0)
    SetControlFlag(Id(form, *column), kStateSelected, 1);
}

// Routes a click by the control's tag first, then by value as a button id. The ids are headers 34
// to 99, All at 10, class filters 100 to 125, and 200 to 205 or 1665 to 1667, which only refresh.
void OnBuildListCommand(Control* form, BuildListState& s, const HexCell* site, Control* control, int32_t value,
                        Screen* refresh, Screen* options) {
  if (!control) return;
  if (Is(control, "MINUSBUT") || Is(control, "PLUSBUT")) {
    const int32_t step = Is(control, "PLUSBUT") ? 1 : -1;
    // Example: at kMostBuildQuantity a plus click leaves the quantity where it is.
    s.quantity = std::clamp(s.quantity + step, kLeastBuildQuantity, kMostBuildQuantity);
    ShowQuantity(form, s.quantity);
  } else if (Is(control, "ASSIGN") || Is(control, "LEADER")) {
  } else if (Is(control, "BUILD")) {
    Build(form, s, site, refresh, options);
  } else if (Is(control, "AUTOBUT")) {
    // The toggles are the options the next orders take; a host that shows
    // itself again after every command draws them from what is kept here.
    g_uiOptions.bautodeployset = control->Selected() ? 1 : 0;
  } else if (Is(control, "CONTBUT")) {
    g_uiOptions.bcontinuousset = control->Selected() ? 1 : 0;
  } else if (Is(control, "WMDFILTER")) {
    // Kept in the shared filters; both screens then refresh.
    g_buildListFilters.weaponsFilter = control->Selected();
    RefreshBoth(form, refresh);
  } else if (Is(control, "LIST5")) {
    // Picking a stock class sets the authorisation box to its batch-stock flag, the same default
    // BuildOptionBits uses when there is no box.
    const UnitClassRecord* cls = ClassOfRow(value);
    if (options && cls && (cls->flags & kClassStock))
      SetControlFlag(Tag(options->currentForm, "AUTHBOX"), kStateSelected, (cls->flags & kClassBatchStock) ? 1 : 0);
  } else if (Is(control, "WMDELSET")) {
    const int32_t category = Category(s.category);
    uint32_t packed = 0;
    int32_t index = 0;
    // Posts the site's packed hex with the category as the value. The WMDELIV and GRIDWMFLAG marks
    // are shown at once, without waiting for the posted command.
    if (category >= 0 && CellHex(site, packed, index)) {
      PostArgs(kCmdBuildListValue, HexValueArgs{.hex = packed, .value = static_cast<uint32_t>(category)});
    }
    Control* shown = refresh ? refresh->currentForm : form;
    SetHidden(Tag(shown, "WMDELIV"), false);
    SetHidden(Tag(shown, "GRIDWMFLAG"), false);
  } else if (Is(control, "CENTRE")) {
    uint32_t packed = 0;
    int32_t index = 0;
    if (CellHex(site, packed, index)) {
      // The hex is selected first; the map is centred only when a map view exists.
      GotoHexPacked(packed);
      if (g_ui.mapView) CentreMapOnHex(*g_ui.mapView, packed);
    }
  } else if (value >= kFirstSortHeader && value <= kLastSortHeader) {
    // A second click on the column the list is ordered by puts it back in
    // its usual order. The order is the filter's, or the list of all
    // classes' own.
    const int32_t filter = Category(s.category) >= 0 ? g_buildListFilters.categoryFilter[s.category] : -1;
    // Example: clicking header 40 while the list is sorted by 40 resets it to 0, and clicking it
    // while sorted by 35 sets it to 40. A filter with no column slot ignores the click.
    if (int32_t* sorted = SortColumnOf(g_buildListFilters, filter)) {
      int32_t& column = *sorted;
      column = column == value ? 0 : value;
      if (auto* list = dynamic_cast<ListBoxControl*>(Tag(form, "LIST5"))) ListResetScroll(list);
      RefreshBoth(form, refresh);
    }
  } else if (value == kAllClassesButton) {
    SetFilter(form, s, -1, refresh);
  } else if (value >= kFilterButtons && value <= kLastFilterButton) {
    // A class button's id less 100 is its class: button 103 filters class 3.
    SetFilter(form, s, value - kFilterButtons, refresh);
  } else if ((value >= 200 && value <= 205) || (value >= 1665 && value <= 1667)) {
    RefreshBoth(form, refresh);
  }
}

// A list change first hides the per-class controls and grid markers. For a real class it then
// shows what `how` asks for, draws the row and, in build mode with a valid category, remembers the
// class for that category. Slider and quantity changes update the state and redraw.
void OnBuildListChange(Control* control, Control* form, BuildListState& s, intptr_t value,
                       const BuildListChange& how) {
  if (!control) return;
  if (Is(control, "LIST5")) {
    const UnitClassRecord* cls = ClassOfRow(value);
    for (const char* tag : {"RBEGIN", "INSPECT", "HIDEBOXA", "HIDEBOXB"}) SetHidden(Tag(form, tag), cls == nullptr);
    for (const char* tag : {"GRIDBAN", "BUILDGRID1", "BUILDGRID2", "BUILDGRID3", "BUILDGRID4"}) {
      // The grid marks take the marker look even while hidden, so they already have it when they
      // are shown.
      ShowAsMarkerBox(Tag(form, tag));
      SetHidden(Tag(form, tag), true);
    }
    SetHidden(Tag(form, "BUILD"), true);
    if (!cls) return;
    if (how.details && how.detailsParent) {
      SetHidden(how.detailsParent, false);
      SetHidden(how.extra, false);
    }
    if (how.popup) {
      SetHidden(Tag(how.popup->currentForm, "HIDEBOX1"), false);
      SetHidden(Tag(how.popup->currentForm, "HIDEAUTH"), false);
    }
    // Build is shown only for hosts that allow it; it stays hidden otherwise.
    if (!how.noBuild) SetHidden(Tag(form, "BUILD"), false);
    s.selected = cls;
    DrawBuildItemRow(form, 0, *cls, &s.strength, how.listMode, {how.details, how.detailsParent});
    const int32_t category = Category(s.category);
    if (how.listMode == 0 && category >= 0)
      g_buildListFilters.rememberedClass[category] = static_cast<int32_t>(value);
  } else if (Is(control, "STRSLDR")) {
    s.strength = SliderStrength(control);
    if (s.selected) {
      DrawBuildItemRow(form, 0, *s.selected, &s.strength, how.listMode);
    } else {
      // Without a class, only the percentage label follows the slider.
      SetPercent(Tag(form, "STR"), "%3.0f %%", s.strength);
    }
  } else if (Is(control, "QTY")) {
    // A typed quantity keeps to what one order may hold.
    s.quantity = std::clamp(std::atoi(control->text.c_str()), kLeastBuildQuantity, kMostBuildQuantity);
    ShowQuantity(form, s.quantity);
  }
}

namespace {

// The tags the pop-up's form is looked up by, handed to the Screen base.
constexpr const char* kBaseBuildListTags[] = {"LIST5", "QTY", "MINUSBUT", "PLUSBUT", "STRSLDR", "STR",
                                              "BUILD", "PRICEBUILD", "DAYS", "CLASS"};

// The base the pop-up shows (its id is the base's unit), else the map's
// selected hex.
const HexCell* BaseCell(const Screen* popup) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  if (popup && popup->id > 0) {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* base = FindUnitById(w, static_cast<uint32_t>(popup->id));
    // The base's coordinates must lie inside the map before they index the row-major cells.
    // Example: x 5, y 2 on a map 100 wide is cell 205.
    if (base && base->x >= 0 && base->y >= 0 && base->x < w.mapWidth && base->y < w.mapHeight) {
      const size_t at = static_cast<size_t>(base->y) * static_cast<size_t>(w.mapWidth) + static_cast<size_t>(base->x);
      if (at < w.cells.size()) return &g_world.cells[at];
    }
  }
  const HexPosition& hex = g_world.gameState.currentHex;
  // The fallback is the selected hex, where (0, 0) means cleared, the same test CellAtPosition
  // makes.
  if ((hex.x == 0 && hex.y == 0) || hex.cellIndex >= g_world.cells.size()) return nullptr;
  return &g_world.cells[hex.cellIndex];
}

}  // namespace

BaseBuildListPanel::BaseBuildListPanel() : Screen("POPUP_BASE1f", FormLookups{.tags = kBaseBuildListTags, .ids = {}}) {}

// Makes the list and starts at quantity 1 and full strength; OnOpen resets the selection and
// strength each time it opens.
void BaseBuildListPanel::BindControls() {
  list = MakeListBox("LIST5", 0, currentForm, kListIndicators, this);
  state.quantity = 1;
  state.strength = 1.0f;
}

// Each opening clears the selection, returns to full strength and opens the list on the base cell
// of the host, or of the base pop-up when there is no host. The base's facility category becomes
// the state's, with 0 when the base has none.
void BaseBuildListPanel::OnOpen() {
  state.selected = nullptr;
  state.strength = 1.0f;
  const HexCell* cell = BaseCell(host ? host : &g_screens.basePopup);
  OpenBuildList(currentForm, state, 0, cell);
  int32_t category = -1;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* lead = GetActiveObject(cell, false);
    category = BaseFacilityCategory(lead ? ClassRecordAt(g_world, lead->classIndex) : nullptr);
  }
  state.category = category < 0 ? 0 : category;
}

// Always an ordinary build list, never research or stock.
void BaseBuildListPanel::Refresh() { FillBuildList(currentForm, state, 0, 0); }

void BaseBuildListPanel::OnCommand(Control* control, int32_t controlId) {
  // A click on the list carries the selected row's value, a class index; other controls carry
  // their id, and a null control uses the id passed in.
  const int32_t value =
      control && control == list ? static_cast<int32_t>(list->selectedValue) : (control ? control->id : controlId);
  Screen* popup = host ? host : &g_screens.basePopup;
  // The pop-up is both the screen refreshed and the source of the options form.
  OnBuildListCommand(currentForm, state, BaseCell(popup), control, value, popup, popup);
}

void BaseBuildListPanel::OnControlChange(Control* control, int32_t) {
  Screen* popup = host ? host : &g_screens.basePopup;
  Control* popupForm = popup->currentForm;
  const intptr_t value = control && control == list ? list->selectedValue : 0;
  // A real class picked here deselects the pop-up's production, queue and stored lists and redraws
  // the option toggles.
  if (value != 0) {
    for (const char* tag : {"PRODLIST", "QUELIST", "STOREDLIST"})
      if (auto* other = dynamic_cast<ListBoxControl*>(Tag(popupForm, tag))) ListDeselectAll(other);
    ShowBuildOptions(popupForm);
  }
  // With no details panel, the statistics parent is never unhidden here; only the pop-up's
  // HIDEBOX1 and HIDEAUTH are.
  OnBuildListChange(control, currentForm, state, value,
                    BuildListChange{.details = nullptr, .detailsParent = Tag(popupForm, "STATPARENT"), .popup = popup});
}
