/*
 * Backs the facility list screens. It fills each row's template with a facility's position, status
 * and condition, or with a production total for the non-facility rows. It keeps the chosen
 * facility as the single item of a working list holder and passes the list's button commands to
 * the facility actions for that facility's hex. It also fills the product input and consumer lists
 * and the production sliders. Functions that reach g_world directly take g_simulationLock only
 * around the lookups, and open screens or pop-ups after it is released. FacilityListRow must run
 * on a selection change so that the action buttons and DEPLOY match the holder.
 */
#include "screens/common/facilities/facility_list_services.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/number_text.h"
#include "platform/fpenv.h"
#include "records/hex_cell.h"
#include "records/player_record.h"
#include "records/unit_record.h"
#include "screens/common/product_period.h"
#include "screens/common/facilities/facility_status.h"
#include "screens/common/units/class_icon.h"
#include "screens/common/facilities/facility_actions.h"
#include "screens/common/facilities/facility_figures.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/common/units/unit_lists.h"
#include "screens/screen_set.h"
#include "sim/daily/product_fields.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/scroller.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "units/unit_texts.h"
#include "world/data_tables.h"
#include "world/id_lookups.h"
#include "world/text/text_lists.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

// Only products at this index and above are treated as consumers of other products:
// DescribeProductUse lists inputs only for them, and DescribeProductConsumers searches only among
// them.
constexpr int32_t kFirstRefined = 8;

// The holder keeps at most one item, because SetCurrentFacility clears it before adding.
ListHolder& CurrentObjectList(ScreenSet& screens) { return screens.workingLists[kCurrentObjectListIndex]; }

// A missing text entry becomes an empty name, so callers can always take c_str().
std::string ProductName(int32_t product) {
  const char* name = TextListEntry(g_textLists, kListProducts, product);
  return name ? name : "";
}

// Row text is the name, two spaces and the amount to two decimals, e.g. 0.5 shows as "<name>
// 0.50". Ids are product + 1, so product 0 gets id 1 rather than 0, the id ResetListView selects.
void AddNeedRow(ListBoxControl* list, int32_t product, float amount) {
  char text[64];
  plat::FormatText(text, sizeof text, "%s  %.2f", ProductName(product).c_str(), static_cast<double>(amount));
  ListAddTextItem(list, text, product + 1, product + 1, 0, 0, 0);
}

// The facility's class when it is a live silo or launch site, which hold
// the region's stock weapons.
const UnitClassRecord* LaunchFacilityClass(const World& world, const UnitRecord* facility) {
  // A null or dead facility gives nullptr, so callers can pass a failed lookup straight in.
  if (!facility || !IsUnitLive(*facility)) return nullptr;
  const UnitClassRecord* cls = UnitClassOf(world, *facility);
  // Any other base kind, or a facility without a class, also gives nullptr.
  return cls && (cls->baseKind == kBaseKindSilo || cls->baseKind == kBaseKindLaunchSite) ? cls : nullptr;
}

// DEPLOY: the region's stock weapons beside the chosen facility. A silo's
// own missiles are listed next to the stock; the silo panels read the
// map's selected hex, so the silo's hex becomes it.
void OpenStockPanel(ScreenSet& screens, const ListBoxControl* list) {
  // 0 means that no silo was found, and the plain stock panel is shown.
  uint32_t siloHex = 0;
  {
    // The lock covers only the lookups; the panels are shown after it is released.
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* f = list && IsFacilityRow(list->selectedId)
                              ? FindUnitById(g_world, static_cast<uint32_t>(list->selectedId))
                              : nullptr;
    const UnitClassRecord* cls = LaunchFacilityClass(g_world, f);
    // Only a silo packs its hex; a launch site keeps 0. f is non-null here, because
    // LaunchFacilityClass returns nullptr for a null facility.
    if (cls && cls->baseKind == kBaseKindSilo) siloHex = PackHex(f->x, f->y);
  }
  if (siloHex == 0) {
    screens.siloStoredMissiles->Show(kKeepScreenId, nullptr);
    return;
  }
  // The selected hex must move before the silo panel opens, since that panel reads it on showing.
  GotoHexPacked(siloHex);
  screens.siloStoredMissiles2->Show(kKeepScreenId, nullptr);
}

}  // namespace

// Fills one list row from its id: the terrain or city production row, or a facility unit id. For a
// facility row it shows the hex position, the status word for its cell and its condition. hostMark
// chooses the product for the production rows.
void FacilityTypeInfoFill::OnOpen() {
  Control* f = currentForm;
  if (!f) return;
  const auto value = static_cast<int32_t>(id);
  // This clamps only from above, so a hostMark past the last product shows the last one.
  const int32_t product = std::min<int32_t>(hostMark, kProductCount - 1);
  Control* picture = Tag(f, "INDBMP");
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  // Any non-facility id other than kTerrainOutputRow is shown as the city production row.
  if (!IsFacilityRow(value)) {
    SetText(Tag(f, "BASENAME"), value == kTerrainOutputRow ? "Terrain production" : "City production");
    SetText(Tag(f, "STATUS"), "");
    const int32_t local = w.gameState.localPlayer;
    const size_t field = value == kTerrainOutputRow ? product::kRawOutput : product::kCityOutput;
    // With no valid local player, the amount shows as 0.
    const float amount = local >= 0 && local < kMaxPlayers ? product::Get(w.players[local], product, field) : 0.0f;
    // Written whole: rows are reused, and a facility row's condition ("100 %")
    // leaves the text no more room than its own five characters.
    char text[kNumberTextSize];
    // The amount is divided by ProductPeriodDivisor, so it is shown per the chosen product period.
    SetText(Tag(f, "AMOUNT"), FormatNumberText(text, 0, 0, "", 0, "", 0, static_cast<double>(amount / ProductPeriodDivisor())));
    DrawUnitClassIcon(product, nullptr, nullptr, picture, false, -1);
    return;
  }
  const UnitRecord* unit = FindUnitById(w, static_cast<uint32_t>(value));
  // A dead unit is handled like a missing one: empty name and condition, no icon. UnitCellIndex
  // then gives kNoCellIndex, and the status is still looked up for that index.
  if (unit && !IsUnitLive(*unit)) unit = nullptr;
  const UnitClassRecord* cls = unit ? UnitClassOf(w, *unit) : nullptr;
  const uint32_t cell = UnitCellIndex(w, unit);
  SetText(Tag(f, "BASENAME"), unit ? HexPositionText(w, PackHex(unit->x, unit->y)) : "");
  const char* status = TextListEntry(g_textLists, kListUgstatus, FacilityStatus(w, cell));
  SetText(Tag(f, "STATUS"), status ? status : "");
  char condition[16] = "";
  // Strength is capped at 1, so the text never passes "100 %". For example, strength 0.456 gives "
  // 46 %".
  if (unit) plat::FormatText(condition, sizeof condition, "%3.0f %%", static_cast<double>(std::min(unit->strength, 1.0f) * 100.0f));
  SetText(Tag(f, "AMOUNT"), condition);
  // cls is non-null only when unit is.
  if (cls) DrawUnitClassIcon(unit->classIndex, unit, cls, picture, true, -1);
}

// Resolves the holder's single item back to its unit; an empty holder gives nullptr. The caller
// holds the simulation lock.
UnitRecord* CurrentFacility(ScreenSet& screens, const World& world) {
  const ListItem28* first = FirstInHolder(CurrentObjectList(screens));
  return first ? RefUnit(world, *first) : nullptr;
}

// An id that is not a facility row, or is not found, leaves the holder empty, so CurrentFacility
// then returns nullptr.
void SetCurrentFacility(ScreenSet& screens, const World& world, int32_t unitId) {
  ListHolder& current = CurrentObjectList(screens);
  ListHolderClear(current);
  UnitRecord* unit = IsFacilityRow(unitId) ? FindUnitById(world, static_cast<uint32_t>(unitId)) : nullptr;
  if (unit) NewListItem28(unit, false, static_cast<intptr_t>(unit->id), current);
}

// Gives the row-major cell index, e.g. (3, 2) on a 16-wide map is 2 * 16 + 3 = 35. A null unit, a
// position off the map or an index past the cells gives kNoCellIndex.
uint32_t UnitCellIndex(const World& world, const UnitRecord* unit) {
  if (!unit || unit->x < 0 || unit->y < 0 || unit->x >= world.mapWidth || unit->y >= world.mapHeight)
    return kNoCellIndex;
  // The index is computed in size_t, so a large map cannot overflow int.
  const size_t at = static_cast<size_t>(unit->y) * static_cast<size_t>(world.mapWidth) + static_cast<size_t>(unit->x);
  return at < world.cells.size() ? static_cast<uint32_t>(at) : kNoCellIndex;
}

// Handles a list screen's buttons in order. Clicks on the list itself are ignored. DEPLOY opens
// the stock panels. The new-facility button clears the selection and the chosen facility, then
// shows the detail screen. Any other control goes to the facility actions with the selected
// facility's cell, or does nothing when no facility row is selected.
void FacilityListCommand(ScreenSet& screens, Control* form, Control* control, int32_t id, ListBoxControl* list,
                         Screen* detail, int32_t detailId) {
  if (!control || control == list) return;
  if (Is(control, "DEPLOY")) {
    OpenStockPanel(screens, list);
    return;
  }
  if (control->id == kNewFacilityControlId) {
    if (list) ListSetSelection(0, list, 0, 0);
    ListHolderClear(CurrentObjectList(screens));
    if (detail) detail->Show(detailId, nullptr);
    return;
  }
  uint32_t cell = kNoCellIndex;
  {
    // Only the lookup runs under the lock; the action handler runs after it is released.
    plat::CriticalSectionLock lock(g_simulationLock);
    if (list && IsFacilityRow(list->selectedId))
      cell = UnitCellIndex(g_world, FindUnitById(g_world, static_cast<uint32_t>(list->selectedId)));
  }
  if (cell == kNoCellIndex) return;
  OnFacilityActionCommand(form, control, id, cell, nullptr, nullptr, nullptr, nullptr);
}

// Makes unitId the chosen facility and brings the form up to date for it. The cell is read under
// the lock, the action buttons are updated outside it, and DEPLOY is then shown only for a live
// silo or launch site. The condition screen is refreshed only while it has an open form.
void FacilityListRow(ScreenSet& screens, Control* form, int32_t unitId, Screen* condition) {
  uint32_t cell = kNoCellIndex;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    SetCurrentFacility(screens, g_world, unitId);
    cell = UnitCellIndex(g_world, CurrentFacility(screens, g_world));
  }
  UpdateFacilityActionButtons(form, cell);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    ShowTag(form, "DEPLOY", LaunchFacilityClass(g_world, CurrentFacility(screens, g_world)) != nullptr);
  }
  if (condition && condition->currentForm) condition->Refresh();
}

// Lists each product that the given product needs, with the amount. The list is cleared and laid
// out again every time, so a product below kFirstRefined, or one out of range, leaves it empty.
void DescribeProductUse(const World& world, ListBoxControl* list, int32_t product) {
  if (!list) return;
  ListClear(list, 1);
  if (product >= kFirstRefined && product < kProductCount)
    for (int32_t q = 0; q < kProductCount; ++q)
      if (const float amount = product::Need(world, q, product); amount > 0.0f) AddNeedRow(list, q, amount);
  ListLayoutRows(list);
}

// Lists each product from kFirstRefined on that needs the given product, with the amount.
void DescribeProductConsumers(const World& world, ListBoxControl* list, int32_t product) {
  if (!list) return;
  ListClear(list, 1);
  if (product >= 0 && product < kProductCount)
    for (int32_t r = kFirstRefined; r < kProductCount; ++r)
      if (const float amount = product::Need(world, product, r); amount > 0.0f) AddNeedRow(list, r, amount);
  ListLayoutRows(list);
}

// Sets the three sliders on one shared scale: the largest of supply, demand, stock and 1. For
// example, 40, 90 and 10 give a top of 90, and all zeros give a top of 1. A missing tag, or one
// that is not a slide bar, is skipped. An invalid product or local player returns false before
// anything is touched.
bool UpdateProductionSliders(const World& world, Control* form, int32_t product) {
  const int32_t local = world.gameState.localPlayer;
  if (product < 0 || product >= kProductCount || local < 0 || local >= kMaxPlayers) return false;
  const PlayerRecord& r = world.players[local];
  const float supply = product::Get(r, product, product::kProduction);
  const float demand = product::Get(r, product, product::kDemand);
  const float stock = product::Get(r, product, product::kStock);
  const float top = std::max({supply, demand, stock, 1.0f});
  const std::pair<const char*, float> bars[] = {{"PRODSLDR", supply}, {"DEMANDSLDR", demand}, {"STOCKSLDR", stock}};
  for (const auto& [tag, value] : bars) {
    Control* c = Tag(form, tag);
    if (!c || c->kind != kKindSlideBar) continue;
    auto* bar = static_cast<SlideBarControl*>(c);
    SliderSetMaxFloat(bar, top);
    SliderSetValueFloat(bar, value);
  }
  // True when demand over kDaysInYear reaches supply over kDaysInYear plus the whole stock plus 1.
  return demand / kDaysInYear >= supply / kDaysInYear + stock + 1.0f;
}

// A null list gives a default view.
SavedListView SaveListView(const ListBoxControl* list) {
  if (!list) return {};
  return {list->selectedId, list->scrollOffset, ScrollerPosition(list->scroller)};
}

void RestoreListView(ListBoxControl* list, const SavedListView& view) {
  if (!list) return;
  // Rows are laid out before the selection is made, so the saved id can be found among them.
  ListLayoutRows(list);
  ListSetSelection(0, list, view.selectedId, 0);
  list->scrollOffset = view.scrollOffset;
  ScrollerSetPosition(list->scroller, view.scrollerPosition);
}

// Selects id 0 and scrolls back to the top.
void ResetListView(ListBoxControl* list) {
  if (!list) return;
  ListSetSelection(0, list, 0, 0);
  ListResetScroll(list);
  list->scrollOffset = 0;
}

// Opens the object pop-up for a unit's hex. Id 0 or an unknown unit opens nothing.
void OpenFacilityRowPopup(ScreenSet& screens, int32_t unitId) {
  const HexCell* cell = nullptr;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const UnitRecord* u = unitId ? FindUnitById(w, static_cast<uint32_t>(unitId)) : nullptr;
    if (!u || w.mapWidth <= 0 || u->y < 0 || u->y >= w.mapHeight) return;
    // Unlike UnitCellIndex, x wraps into the map: on a 16-wide map, x = -1 gives 15 and x = 17
    // gives 1. The mapWidth <= 0 check above keeps this modulo valid. y is not wrapped, and rows
    // outside the map are rejected.
    const int32_t column = ((u->x % w.mapWidth) + w.mapWidth) % w.mapWidth;
    const size_t at = static_cast<size_t>(u->y) * static_cast<size_t>(w.mapWidth) + static_cast<size_t>(column);
    if (at < w.cells.size()) cell = &w.cells[at];
  }
  // The pop-up opens after the lock is released.
  if (cell) OpenObjectPopup(screens, cell, 0);
}

// Adds one icon row per holder item, built from rowTemplate, with the item's callerWord narrowed
// to int32 as the row id.
void AddFacilityRows(ListBoxControl* list, ListHolder& facilities, Screen& rowTemplate) {
  if (!list) return;
  for (ListItem28* item = FirstInHolder(facilities); item; item = NextInHolder(facilities, item))
    ListAddIconItem(list, &rowTemplate, 0, 0, static_cast<int32_t>(item->callerWord), 0, 0, 0);
}
