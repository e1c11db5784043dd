/*
 * Builds the missile pop-up panels. They cover a design's build panel (price, days and candidate
 * sites), a launch facility's status, and the panels of a missile stock that is under
 * construction, being deployed, on a platform, or gone. Each panel's id names what it shows: a
 * class index for the build panel and a unit id for the others. Each reads g_world under
 * g_simulationLock, and some copy what they need and release the lock before writing controls.
 * BindControls caches the list and host controls that OnOpen, Refresh and the handlers use. OnOpen
 * clears the site list and hides the status host, and Refresh refills them. Changes go out as
 * posted commands or pass to the shared build and missile-load handlers, and selections appear in
 * slots of g_screens' status and class-row screens.
 */
#include "screens/military/silo/missile_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/number_text.h"
#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/frame/map_view_state.h"
#include "screens/common/hex_cell_lookup.h"
#include "screens/common/units/class_icon.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/common/units/unit_lists.h"
#include "screens/common/units/build_item_row.h"
#include "screens/military/production/production_lists.h"
#include "screens/military/inventory/missile_load_lists.h"
#include "screens/military/inventory/unit_offer_panel.h"
#include "screens/military/silo/missile_site_list.h"
#include "screens/screen_set.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "sim/unit_order_args.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "world/local_player.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "units/hex_geometry.h"
#include "world/data_tables.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/list_holder.h"
#include "world/record_helpers.h"
#include "world/text/ui_options.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/unit_create.h"
#include "world/world.h"

namespace {

// A build site is a base: a double click on one opens its own pop-up, as
// the unit build pop-up's site list does.
void OpenChosenSite(const ListBoxControl* sites, bool siloMode) {
  // With nothing selected, selectedValue is 0, which names no unit.
  if (!sites || sites->selectedValue == 0) return;
  const UnitRecord* site = nullptr;
  {
    // The lock is held only for the lookup; the pop-up opens after it is released.
    plat::CriticalSectionLock lock(g_simulationLock);
    site = FindUnitById(g_world, static_cast<uint32_t>(sites->selectedValue));
  }
  if (!site) return;
  // The same site list holds silos in silo mode and bases otherwise, so the flag picks the pop-up.
  if (siloMode) {
    OpenSiloPopup(g_screens, site, 0);
  } else {
    OpenBasePopup(g_screens, site, 0);
  }
}

// The class row a build site's selection shows in.
constexpr size_t kSiteClassRow = 29;

// Tags looked up on the build form.
constexpr const char* kBuildTags[] = {"QTY", "PRICEBUILD", "DAYS", "PTS", "SILOHDR", "STATPARENT", "LIST5"};
// Tags looked up on a facility status form.
constexpr const char* kStatusTags[] = {"STATUS", "QUEUE", "CAPACITY", "OFFLINE", "BASEPIC"};

}  // namespace

// Example: 10 elements, cost per element 100, weight 2, kind 1, goods price 4 and strength 0.25.
// Then s is 0.5, the money part is 500, goods are (10 x 2 x 1 x 0.25 + 0.9) x 4 = 23.6, and the
// price is 524.5.
float MissileBuildPrice(const UnitClassRecord& cls, float strength, float goodsPrice) {
  // Money scales with the square root of a strength below one, the goods
  // with the strength itself; sea and submarine classes take half the goods.
  const float n = static_cast<float>(cls.strengthPerSize);
  // The max keeps a negative strength out of sqrt, so it counts as 0 for the money part.
  const float s = strength >= 1.0f ? strength : std::sqrt(std::max(strength, 0.0f));
  const float half = cls.kind == 2 || cls.kind == 3 ? 0.5f : 1.0f;
  const float goods = (n * cls.weight * half * strength + 0.9f) * goodsPrice;
  return n * cls.costPerElement * s + goods + 0.9f;
}

// Days are truncated after adding 1.99. Example: 10 elements x 2.5 work at strength 1 gives 25 +
// 1.99, which is 26 days; at strength 0.25 the factor is 0.5 and the result is 14.
int32_t MissileBuildDays(const UnitClassRecord& cls, float strength) {
  const float s = strength >= 1.0f ? strength : std::sqrt(strength);
  return static_cast<int32_t>(static_cast<float>(cls.strengthPerSize) * cls.buildWorkPerPoint * s + 1.0f + 0.99f);
}

void ShowSiteSelection(Control* form, Control* list, intptr_t item, bool siloMode, Screen* statusPanel,
                       Screen* classRow) {
  // Only selections in the site list change the display.
  if (!Is(list, "LIST5")) return;
  Control* parent = Tag(form, "STATPARENT");
  // With no selection the status host is hidden.
  SetHidden(parent, item == 0);
  // HIDEBASE stays hidden while the chosen screen is shown into the host and is revealed only
  // afterwards; with item 0 it stays hidden.
  SetHidden(Tag(form, "HIDEBASE"), true);
  if (item == 0) return;
  // Silo mode shows the facility status for the selected site; otherwise the class row screen is
  // shown.
  Screen* shown = siloMode ? statusPanel : classRow;
  if (shown) shown->Show(item, parent);
  SetHidden(Tag(form, "HIDEBASE"), false);
}

// ---- a launch facility's status ----

MissileBaseStatusPanel::MissileBaseStatusPanel(const char* formName)
    : Screen(formName, FormLookups{.tags = kStatusTags, .ids = {}}) {}

// The icon control into which Refresh draws the lead unit.
void MissileBaseStatusPanel::BindControls() { picture = Tag(currentForm, "BASEPIC"); }

void MissileBaseStatusPanel::Refresh() {
  if (!currentForm) return;
  // This refresh holds the lock for its whole run, including while it writes controls.
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  const UnitRecord* facility = FindUnitById(w, static_cast<uint32_t>(id));
  if (!facility) return;
  // The facility's cell holds a unit stack, and the stack's lead is the unit that the icon and
  // STATUS describe.
  const HexCell* cell = UnitCellOnMap(w, *facility);
  const HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  // A lead counts only if it is not gone and has a nonzero class.
  const bool present = lead && !(lead->unitFlags & kUnitGone) && lead->classIndex != 0;
  // cell is non-null here because a lead can only come from the cell's stack. Another player's
  // provisional lead is not shown.
  const bool shown = present && (CellOwner(cell->word) == LocalPlayerIndex(g_world) || !(lead->unitFlags & kUnitProvisional));
  const bool leadActive = present && !(lead->ordersShown[kPostureBits] & kPostureInReserve);
  // STATUS is ticked when the lead is present and not in reserve.
  SetControlFlag(Tag(currentForm, "STATUS"), kStateSelected, leadActive ? 1 : 0);
  // What the facility holds: load points by strength over its cargo chain.
  float load = 0.0f;
  size_t steps = 0;
  // The chain is followed from the facility's first cargo unit until a zero link or a link back to
  // that first unit, capped at 100000 steps. For example, cargo of slot size 4 at strengths 0.5
  // and 1.0 loads 2 + 4 = 6.
  for (const UnitRecord* u = FindUnitById(w, facility->cargoNext); u && steps < 100000; ++steps) {
    if (const UnitClassRecord* k = ClassRecordAt(w, u->classIndex)) load += static_cast<float>(k->slotSize) * u->strength;
    u = u->cargoNext != 0 && u->cargoNext != facility->cargoNext ? FindUnitById(w, u->cargoNext) : nullptr;
  }
  SetInt(Tag(currentForm, "QUEUE"), static_cast<int32_t>(std::lround(load)));
  const UnitClassRecord* own = ClassRecordAt(w, facility->classIndex);
  // A facility with 10 slots at strength 0.75 has capacity 7.5, shown as 8 after lround; with no
  // class the capacity is 0.
  const float capacity = own ? static_cast<float>(own->cargoSlots) * facility->strength : 0.0f;
  SetInt(Tag(currentForm, "CAPACITY"), static_cast<int32_t>(std::lround(capacity)));
  // OFFLINE is hidden while the facility is not gone, has a class and is not in reserve.
  const bool active = !(facility->unitFlags & kUnitGone) && facility->classIndex != 0 &&
                      !(facility->ordersShown[kPostureBits] & kPostureInReserve);
  SetHidden(Tag(currentForm, "OFFLINE"), active);
  const UnitClassRecord* kind = shown ? ClassRecordAt(w, lead->classIndex) : nullptr;
  // Without a shown lead, the icon is drawn for class 0.
  DrawUnitClassIcon(shown ? lead->classIndex : 0, nullptr, kind, picture, false, -1);
}

// ---- the build panel ----

namespace {

// The build pop-up for a missile design. Its id is a class index, and builds go through the shared
// build-list handler together with the missile design view.
class MissileBuildPanel : public Screen {
 public:
  MissileBuildPanel() : Screen("POPUP_MISSILE_SS3", FormLookups {.tags = kBuildTags, .ids = {}}) {}
  void OnOpen() override {
    bool silo = false, authorised = false;
    float price = 0.0f;
    int32_t days = 0, points = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      // An unknown class returns before any control is written.
      state.selected = ClassRecordAt(g_world, static_cast<int32_t>(id));
      if (!state.selected) return;
      const UnitClassRecord& cls = *state.selected;
      silo = SiloBasedDesign(cls);
      // The authorisation box mirrors the class's batch stock flag.
      authorised = (cls.flags & kClassBatchStock) != 0;
      const PlayerRecord* local = LocalPlayer(g_world);
      // Without a local player the goods price counts as 0, so only the money part is charged.
      price = MissileBuildPrice(cls, state.strength, local ? GoodsPrice(*local) : 0.0f);
      days = MissileBuildDays(cls, state.strength);
      points = cls.slotSize;
    }
    ShowBuildOptions(currentForm);
    SetControlFlag(Tag(currentForm, "HEADER"), kStateSelected, silo ? 1 : 0);
    // With this option on, each opening starts at quantity 1; otherwise the last quantity is kept.
    if (g_uiOptions.buiresetubuilddef) state.quantity = 1;
    SetInt(Tag(currentForm, "QTY"), state.quantity);
    SetMoney(Tag(currentForm, "PRICEBUILD"), static_cast<double>(price));
    SetInt(Tag(currentForm, "DAYS"), days);
    SetInt(Tag(currentForm, "PTS"), points);
    SetControlFlag(Tag(currentForm, "AUTHBOX"), kStateSelected, authorised ? 1 : 0);
    // The status host is hidden and the site list emptied so that no selection from an earlier
    // opening shows; Refresh refills the list.
    SetHidden(statusHost, true);
    if (sites) {
      ListClear(sites, 1);
      ListResetScroll(sites);
    }
  }
  void Refresh() override {
    if (!currentForm || !state.selected) return;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      // The fill returns whether the sites are silos. That decides the header, the status screen
      // used and the pop-up a double click opens.
      siloMode = FillMissileSiteList(sites, *state.selected, -1);
    }
    SetControlFlag(Tag(currentForm, "SILOHDR"), kStateSelected, siloMode ? 1 : 0);
    // The four build grids are hidden on every refresh.
    for (const char* tag : {"BUILDGRID1", "BUILDGRID2", "BUILDGRID3", "BUILDGRID4"}) SetHidden(Tag(currentForm, tag), true);
  }
  void BindControls() override {
    sites = MakeListBox("LIST5", 0, currentForm, kListIndicators, this);
    statusHost = Tag(currentForm, "STATPARENT");
    // Quantity 1 and full strength are the defaults before the first opening.
    state.quantity = 1;
    state.strength = 1.0f;
  }
  void OnCommand(Control* control, int32_t controlId) override {
    if (!control) return;
    // A control without its own id uses the id passed with the command.
    OnBuildListCommand(currentForm, state, nullptr, control, control->id ? control->id : controlId,
                       &g_screens.missileDesignView, this);
  }
  void OnActivate(Control* control, int32_t) override {
    if (Is(control, "LIST5")) OpenChosenSite(sites, siloMode);
  }
  void OnControlChange(Control* control, int32_t id) override {
    if (!control) return;
    if (Is(control, "QTY")) {
      // atoi gives 0 for text that is not a number, so "abc", "0" and "-3" all become 1; there is
      // no upper bound here.
      state.quantity = std::max(1, std::atoi(control->text.c_str()));
      return;
    }
    // The site list reports its selected unit; other controls pass the id they were given.
    const intptr_t item = control == sites ? sites->selectedValue : id;
    ShowSiteSelection(currentForm, control, item, siloMode, &g_screens.missileBaseStatus[0],
                      &g_screens.militarySclass[kSiteClassRow]);
  }

  BuildListState state;             // the design, quantity (at least 1) and strength
  ListBoxControl* sites = nullptr;  // LIST5
  Control* statusHost = nullptr;    // STATPARENT
  // Set by Refresh and read by double clicks and site selections; false until the first refresh.
  bool siloMode = false;
};

}  // namespace

std::unique_ptr<Screen> MakeMissileBuildPanel() { return std::make_unique<MissileBuildPanel>(); }
// ---- the panels of a stock ----

namespace {

// Ids of the five target kind buttons, 200 to 204, one per kind.
constexpr int32_t kKindButtonIds = 200;
// Ids of the covers laid over kinds with no platform, 300 to 304, matching the buttons by offset.
constexpr int32_t kKindCovers = 300;
// The platform list is found by this id rather than by a tag.
constexpr int32_t kStockListId = 0x2000;
constexpr int32_t kCarrierClassRow = 30;
constexpr int32_t kDeployClassRow = 31;
// Longest map label copied, in characters.
constexpr size_t kMapLabelMax = 47;

constexpr const char* kCancelTags[] = {"PTS", "AUTHBOX", "CANCEL", "SILOHDR", "STATPARENT", "LIST5"};
constexpr const char* kDeployTags[] = {"MPARENT2", "STATPARENT", "SILOHDR", "TARGPLAT", "CENTRE2", "DEPTARG"};
// Ids the deployment form looks up: both sets of five plus the list.
constexpr int32_t kDeployIds[] = {200, 201, 202, 203, 204, 300, 301, 302, 303, 304, kStockListId};
constexpr const char* kPlatformTags[] = {"AUTHBOX", "INSPECT", "PLATFORMNAM", "STATPARENT", "UNLOADALL"};
constexpr const char* kStatusPanelTags[] = {"MSTATUS"};

// Takes the lock itself and reads the panel's id as a unit id.
const UnitRecord* StockOf(const Screen& panel) {
  plat::CriticalSectionLock lock(g_simulationLock);
  return FindUnitById(g_world, static_cast<uint32_t>(panel.id));
}

const UnitClassRecord* StockClassOf(const UnitRecord* stock) {
  plat::CriticalSectionLock lock(g_simulationLock);
  return stock ? ClassRecordAt(g_world, stock->classIndex) : nullptr;
}

// A stock is authorised when its orders header carries the launch-allowed bit.
bool Authorised(const UnitRecord& stock) { return (stock.ordersShown[kOrdersHeader] & kHeaderLaunchAllowed) != 0; }

// The authorisation box shows whether the stock may be launched; unticked
// when there is no stock.
void ShowAuthorisation(const Screen& panel, const UnitRecord* stock) {
  SetControlFlag(Tag(panel.currentForm, "AUTHBOX"), kStateSelected, stock && Authorised(*stock) ? 1 : 0);
}

// The authorisation box posts the new state of the stock's launch permission.
void PostAuthorisation(const Screen& panel, const Control* box) {
  // A command is posted only when there is a local player and it owns the stock. It sends the
  // box's new state: 1 when ticked, 0 when not.
  bool own = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* stock = StockOf(panel);
    own = stock && LocalPlayerIndex(g_world) >= 0 && stock->owner == LocalPlayerIndex(g_world);
  }
  if (!own) return;
  PostArgs(kCmdUnitSetOrdersHeaderBits, OrderBitsArgs{.unit = static_cast<uint32_t>(panel.id),
                                                      .bits = kHeaderLaunchAllowed,
                                                      .set = box->Selected() ? 1u : 0u});
}

std::string SiloHexLabel(const World& w, uint32_t hex) {
  const int32_t width = w.mapWidth;
  if (width <= 0) return {};
  // x wraps around the map width, so with width 6, x = -1 gives 5 and x = 7 gives 1. y does not
  // wrap, and rows outside the map give no label.
  const int32_t x = ((HexX(hex) % width) + width) % width, y = HexY(hex);
  if (y < 0 || y >= w.mapHeight) return {};
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  // An index past the cell vector gives no stack and so no label.
  const HexUnitStack* stack = at < w.cells.size() ? LoadHexStack(w.cells[at]) : nullptr;
  if (!stack || !stack->extra || !stack->extra->text) return {};
  // Labels longer than 47 characters are cut.
  return std::string(stack->extra->text).substr(0, kMapLabelMax);
}

// The offer panels and the facility status panel the deployment panel
// shows its sale and its chosen launch facility in.
constexpr size_t kDeployOfferSlot = 2;
constexpr size_t kDeployStatusSlot = 3;

}  // namespace

// Bit k of platformMask marks kind k as having platforms; kinds without the bit are covered and
// unticked. The loop runs from 4 down, so lowest ends as the smallest kind with platforms, and a
// tick on a covered kind moves there. With mask 0b01010 and kind 4 ticked, kind 4 is covered and
// kind 1 is ticked and chosen.
DeployKinds ChooseDeployKinds(uint8_t platformMask, const bool (&checked)[5]) {
  DeployKinds k;
  int32_t lowest = 0;
  bool coveredChecked = false;
  for (int32_t kind = 4; kind >= 0; --kind) {
    k.checked[kind] = checked[kind];
    if (!((platformMask >> kind) & 1u)) {
      k.covered[kind] = true;
      coveredChecked = coveredChecked || checked[kind];
      k.checked[kind] = false;
    } else {
      lowest = kind;
    }
  }
  if (coveredChecked) k.checked[lowest] = true;
  // The chosen kind is the lowest ticked kind from 1 to 4; this loop never picks kind 0.
  for (int32_t kind = 1; kind <= 4 && k.kind == 0; ++kind)
    if (k.checked[kind]) k.kind = kind;
  return k;
}

DeployTargetShown DeployTargetOf(const World& world, const UnitRecord& stock, bool platformList) {
  DeployTargetShown shown;
  // Without a platform list, the target is the stock's leader unit, shown by name at its hex, or
  // "First Available" when it has none. With the list, the target is the destination hex and that
  // hex's map label.
  if (!platformList) {
    const UnitRecord* platform =
        stock.ordersShown[kLeaderUnit] != 0 ? FindUnitById(world, stock.ordersShown[kLeaderUnit]) : nullptr;
    if (!platform) {
      shown.text = "First Available";
      return shown;
    }
    shown.text = UnitDisplayName(world, *platform);
    shown.hex = PackHex(platform->x, platform->y);
    return shown;
  }
  shown.hex = stock.ordersShown[kDestination];
  shown.text = SiloHexLabel(world, shown.hex);
  return shown;
}

// Uses the map label at the facility's hex if there is one; otherwise shows its coordinates padded
// to three digits, so a facility at (3, 12) reads "X:003 Y:012".
std::string LaunchFacilityName(const World& world, const UnitRecord& facility) {
  std::string label = SiloHexLabel(world, PackHex(facility.x, facility.y));
  if (!label.empty()) return label;
  char text[24];
  std::snprintf(text, sizeof text, "X:%03d Y:%03d", facility.x, facility.y);
  return text;
}

// -- construction --

MissileCancelPanel::MissileCancelPanel() : Screen("POPUP_MISSILE_SS3a", FormLookups{.tags = kCancelTags, .ids = {}}) {}

void MissileCancelPanel::BindControls() {
  sites = MakeListBox("LIST5", 0, currentForm, kListIndicators, this);
  statusHost = Tag(currentForm, "STATPARENT");
}

// PTS shows the class slot size, or 0 without a stock or class.
void MissileCancelPanel::OnOpen() {
  SetHidden(statusHost, true);
  if (sites) ListClear(sites, 1);
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* stock = StockOf(*this);
  const UnitClassRecord* cls = StockClassOf(stock);
  SetInt(Tag(currentForm, "PTS"), cls ? cls->slotSize : 0);
  ShowAuthorisation(*this, stock);
}

void MissileCancelPanel::Refresh() {
  if (!currentForm) return;
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* stock = StockOf(*this);
  const UnitClassRecord* cls = StockClassOf(stock);
  // CANCEL is offered only while the stock is under construction.
  SetHidden(Tag(currentForm, "CANCEL"), !(stock && (stock->ordersShown[kPostureBits] & kPostureUnderConstruction)));
  // Without a class there is no site list, and silo mode is off.
  siloMode = cls && FillMissileSiteList(sites, *cls, -1);
  SetControlFlag(Tag(currentForm, "SILOHDR"), kStateSelected, siloMode ? 1 : 0);
}

void MissileCancelPanel::OnCommand(Control* control, int32_t) {
  if (Is(control, "AUTHBOX")) {
    PostAuthorisation(*this, control);
    return;
  }
  if (!Is(control, "CANCEL")) return;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* stock = StockOf(*this);
    // Only the owner can cancel; for anyone else nothing is posted and the view stays open.
    if (!stock || stock->owner != LocalPlayerIndex(g_world)) return;
    PostUnitReleaseCommands(*stock);
  }
  // The stock view is closed after the lock is released.
  g_screens.missileStockView.Close(0);
}

void MissileCancelPanel::OnControlChange(Control* control, int32_t id) {
  const intptr_t item = control && control == sites ? sites->selectedValue : id;
  // This panel uses status slot 1 and the carrier class row.
  ShowSiteSelection(currentForm, control, item, siloMode, &g_screens.missileBaseStatus[1],
                    &g_screens.militarySclass[kCarrierClassRow]);
}

void MissileCancelPanel::OnActivate(Control* control, int32_t) {
  if (Is(control, "LIST5")) OpenChosenSite(sites, siloMode);
}

// -- deployment --

MissileDeployPanel::MissileDeployPanel()
    : Screen("POPUP_MISSILE_SS3b", FormLookups{.tags = kDeployTags, .ids = kDeployIds}) {}

void MissileDeployPanel::BindControls() {
  sites = MakeListBox(nullptr, kStockListId, currentForm, kListIndicators, this);
  // The shared load handlers know the platform list by its tag.
  if (sites) SetControlTag(sites, "LIST5");
  // MPARENT2 is the container in which the sale and scrap panels are shown.
  infoHost = Tag(currentForm, "MPARENT2");
  statusHost = Tag(currentForm, "STATPARENT");
}

void MissileDeployPanel::OnOpen() {
  SetHidden(infoHost, true);
  SetHidden(statusHost, true);
  if (sites) ListClear(sites, 1);
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* stock = StockOf(*this);
  ShowAuthorisation(*this, stock);
}

void MissileDeployPanel::Refresh() {
  if (!currentForm) return;
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* stock = StockOf(*this);
  const UnitClassRecord* cls = StockClassOf(stock);
  if (!cls) return;
  bool checked[5] = {};
  // The buttons' current ticks are read back, so a tick the player set survives unless its kind
  // has no platform.
  for (int32_t k = 0; k < 5; ++k) {
    const Control* button = FormFindControlById(currentForm, kKindButtonIds + k);
    checked[k] = button && button->Selected();
  }
  const DeployKinds kinds = ChooseDeployKinds(cls->loadableMask, checked);
  for (int32_t k = 0; k < 5; ++k) {
    // Covers are shown over kinds with no platform, and every button is rewritten from the chosen
    // ticks.
    SetHidden(FormFindControlById(currentForm, kKindCovers + k), !kinds.covered[k]);
    SetControlFlag(FormFindControlById(currentForm, kKindButtonIds + k), kStateSelected, kinds.checked[k] ? 1 : 0);
  }
  targetKind = kinds.kind;
  // A fill that returns 0 is taken as a platform list. The flag sets the header and the list mode
  // passed to the load handlers.
  platformList = FillMissileList(sites, stock->id, targetKind, kNoCargoKind) == 0;
  SetControlFlag(Tag(currentForm, "SILOHDR"), kStateSelected, platformList ? 1 : 0);
  SetHidden(Tag(currentForm, "HIDEAUTH"), false);
  SetHidden(Tag(currentForm, "HIDEBOX2"), false);
  // With a load-into order, the load grid, the stop button and the target show and SELL hides;
  // without one, only SELL shows.
  const bool ordered = (stock->ordersShown[kOrderFlags] & kOrderLoadInto) != 0;
  SetHidden(Tag(currentForm, "GRIDLOAD1"), !ordered);
  SetHidden(Tag(currentForm, "LOADSTOP"), !ordered);
  SetHidden(Tag(currentForm, "SELL"), ordered);
  SetHidden(Tag(currentForm, "DEPTARG"), !ordered);
  // Reset on every refresh, so CENTRE2 hides when there is no order or the target has no hex.
  deployTarget = 0;
  if (ordered) {
    const DeployTargetShown target = DeployTargetOf(g_world, *stock, platformList);
    SetControlText(Tag(currentForm, "TARGPLAT"), target.text.c_str());
    deployTarget = target.hex;
  }
  SetHidden(Tag(currentForm, "CENTRE2"), deployTarget == 0);
}

void MissileDeployPanel::OnCommand(Control* control, int32_t id) {
  if (!control) return;
  const int32_t controlId = control->id ? control->id : id;
  // A kind button ticks only itself. Refresh then passes that tick through ChooseDeployKinds,
  // which moves it to the lowest kind with platforms if the chosen kind has none.
  if (controlId >= kKindButtonIds && controlId < kKindButtonIds + 5) {
    targetKind = controlId - kKindButtonIds;
    for (int32_t k = 0; k < 5; ++k)
      SetControlFlag(FormFindControlById(currentForm, kKindButtonIds + k), kStateSelected, k == targetKind ? 1 : 0);
    Refresh();
  } else if (Is(control, "CENTRE2")) {
    if (deployTarget == 0) return;
    // The map view is centred as well when one exists.
    GotoHexPacked(deployTarget);
    if (g_ui.mapView) CentreMapOnHex(*g_ui.mapView, deployTarget);
  } else if (Is(control, "AUTHBOX")) {
    PostAuthorisation(*this, control);
  } else if (control == sites) {
    // A platform picked: its name, load and the load buttons.
    uint32_t platform = 0;
    // A pick in the list refreshes the load panel for that platform, using the deployment class
    // row and status slot.
    RefreshMissileLoadPanel(currentForm, control, statusHost, static_cast<uint32_t>(this->id), &platform,
                            ListCurrentUnit(sites), platformList ? 0 : 1, &g_screens.militarySclass[kDeployClassRow],
                            &g_screens.missileBaseStatus[kDeployStatusSlot]);
  } else if (!Is(control, "TARGPLAT")) {
    uint32_t platform = ListCurrentUnit(sites);
    ScreenSet& s = g_screens;
    MissilePanelCommand(currentForm, static_cast<uint32_t>(this->id), &platform, control, controlId,
                        MissilePanelHosts{.refresh = &s.missileStockView,
                                          .sale = &s.unitSaleOffers[kDeployOfferSlot],
                                          .scrap = &s.unitScrapOffers[kDeployOfferSlot],
                                          .container = infoHost});
  }
}

void MissileDeployPanel::OnActivate(Control* control, int32_t) {
  // A double click passes the current unit and the list mode.
  if (control && control == sites) OnMissileListSelect(control, ListCurrentUnit(sites), platformList ? 0 : 1);
}

// -- on a platform --

namespace {

class MissilePlatformPanel : public Screen {
 public:
  MissilePlatformPanel() : Screen("POPUP_MISSILE_SS3c", FormLookups {.tags = kPlatformTags, .ids = {}}) {}
  void OnOpen() override {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* stock = StockOf(*this);
    // The carrier is read once at opening, and Refresh keeps showing it until the panel is opened
    // again.
    carrier = stock ? stock->carrier : 0;
    ShowAuthorisation(*this, stock);
  }
  void Refresh() override {
    if (!currentForm) return;
    // INSPECT and UNLOADALL start hidden on each refresh; only a carrier that is not a facility
    // brings INSPECT back.
    SetHidden(Tag(currentForm, "INSPECT"), true);
    SetHidden(Tag(currentForm, "UNLOADALL"), true);
    std::string name;
    bool facility = false;
    int32_t carrierClass = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      // If the carrier no longer exists, the status host is hidden and the rest of the form is
      // left unchanged.
      const UnitRecord* on = carrier != 0 ? FindUnitById(g_world, carrier) : nullptr;
      if (!on) {
        SetHidden(statusHost, true);
        return;
      }
      facility = (on->unitFlags & kUnitFacility) != 0;
      // A facility carrier is named by its map label or coordinates; any other carrier by its
      // display name.
      name = facility ? LaunchFacilityName(g_world, *on) : UnitDisplayName(g_world, *on);
      carrierClass = on->classIndex;
    }
    SetControlText(Tag(currentForm, "PLATFORMNAM"), name.c_str());
    SetHidden(statusHost, false);
    // A facility shows in status slot 2; any other carrier shows as its class in the deployment
    // class row.
    if (facility) {
      g_screens.missileBaseStatus[2].Show(carrier, statusHost);
    } else {
      g_screens.militarySclass[kDeployClassRow].Show(carrierClass, statusHost);
      SetHidden(Tag(currentForm, "INSPECT"), false);
    }
  }
  void BindControls() override { statusHost = Tag(currentForm, "STATPARENT"); }
  void OnCommand(Control* control, int32_t) override {
    if (Is(control, "INSPECT")) {
      // INSPECT opens the unit detail pop-up for the carrier.
      if (carrier != 0) g_screens.unitDetail.Popup(carrier, nullptr);
    } else if (Is(control, "AUTHBOX")) {
      PostAuthorisation(*this, control);
    }
  }

  uint32_t carrier = 0;           // the carrier at opening, 0 none
  Control* statusHost = nullptr;  // STATPARENT
};

}  // namespace

std::unique_ptr<Screen> MakeMissilePlatformPanel() { return std::make_unique<MissilePlatformPanel>(); }
// -- status --

namespace {

class MissileStatusPanel : public Screen {
 public:
  MissileStatusPanel() : Screen("POPUP_MISSILE_SS3e", FormLookups {.tags = kStatusPanelTags, .ids = {}}) {}
  void Refresh() override {
    if (!currentForm) return;
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* stock = StockOf(*this);
    // MSTATUS is ticked when the stock is gone, and unticked when there is no stock.
    SetControlFlag(Tag(currentForm, "MSTATUS"), kStateSelected, stock && (stock->unitFlags & kUnitGone) ? 1 : 0);
  }
};

}  // namespace

std::unique_ptr<Screen> MakeMissileStatusPanel() { return std::make_unique<MissileStatusPanel>(); }
