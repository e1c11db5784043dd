/*
 * Drives the weapons-targeting pages: a region panel that leads to the hostility, launch and
 * schedule pages, and a target list of hostile capitals with kind, yield, owner and info panels
 * docked under it. The target list's Refresh gathers capital cells of hostile regions under the
 * simulation lock, then rebuilds its rows with FillTargetRows. Picking a row opens the owner panel
 * with that row id; clearing the pick returns to the kind panel, whose buttons open the yield
 * panel with the kind index as its id. Kind, yield and owner panels hang on the list's two parent
 * slots through hostLink, so BindControls of the target list must run before theirs are used.
 * Cells are row × width + x, unpacked by PackedHexAtCell.
 */
#include "screens/military/operations/wmd_targeting_panels.h"

#include <string>

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/player_record.h"
#include "records/player_relations.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/region_row.h"
#include "screens/docked_panels.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/units/class_icon.h"
#include "screens/military/department/department_text.h"
#include "screens/military/operations/intelligence_panel.h"
#include "screens/screen_set.h"
#include "sim/daily/elimination.h"
#include "sim/region_names.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/player_list_rows.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/local_player.h"
#include "units/hex_geometry.h"
#include "units/unit_texts.h"
#include "world/hex_extra.h"
#include "world/object_hex.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

// Weapon kinds in button order: conventional, chemical, light nuclear, heavy nuclear.
constexpr int32_t kWeaponKinds = 4;
// Form ids of the yield lines shown per kind.
constexpr int32_t kConventionalLine = 665;
constexpr int32_t kNuclearLine = 666;
constexpr int32_t kChemicalLine = 667;
constexpr const char* kKindButtons[kWeaponKinds] = {"CONVTARG", "CHEMTARG", "LNUKETARG", "HNUKETARG"};
// Buttons shown only while a region is picked.
constexpr const char* kTargetRegionButtons[] = {"OFFOPS", "INTELBUT", "REVIEW"};

// Empty slots and regions out of the game take no part.
bool TakesPartHere(const PlayerRecord& r) { return r.kind != kKindEmpty && r.kind != kKindOut; }

// Splits a cell into x in the low 16 bits and y above: width 160, cell 164 gives x 4, y 1. A
// non-positive width or negative cell gives 0.
uint32_t PackedHexAtCell(const World& world, int32_t cell) {
  const int32_t width = MapShape(world).width;
  if (width <= 0 || cell < 0) return 0;
  return static_cast<uint32_t>(cell % width) | (static_cast<uint32_t>(cell / width) << 16);
}

}  // namespace

// Rebuilds a list of target rows, keeping the pick and the scroll position.
// Emptying it tells its owner that nothing is picked; the kept pick is told
// again when it is still listed.
void FillTargetRows(ListBoxControl* list, const std::vector<int32_t>& cells) {
  if (!list) return;
  // The pick and scroll are read before the clear wipes them.
  const int32_t kept = list->selectedId;
  const int32_t scroll = list->scrollOffset;
  ListClear(list, 0);
  for (int32_t cell : cells) ListAddIconItem(list, g_screens.wmdTargetInfoFill.get(), 0, 0, TargetRowId(cell), 0, 0, 1);
  // Scroll is restored before layout so the rows lay out from the same place.
  list->scrollOffset = scroll;
  ListLayoutRows(list);
  // Re-selecting by id reports the pick again only if that id is still a row.
  ListSetSelection(0, list, kept, 0);
}

// Cell index of a region's capital, or -1 when it has none.
int32_t CapitalCell(const World& world, const PlayerRecord& region) {
  const CapitalPosition at = CapitalHex(region.simPolicy);
  // A capital at (0,0) means none is set.
  if (at.x == 0 && at.y == 0) return -1;
  const HexMapShape map = MapShape(world);
  if (map.width <= 0 || at.y < 0 || at.y >= map.height) return -1;
  // X wraps round the map; y must lie within its rows. Computed in 64 bits so a large row cannot
  // overflow before the size check. Example: (4,1) on a 160-wide map gives 164.
  const int64_t cell = static_cast<int64_t>(at.y) * map.width + WrapX(at.x, map.width);
  // A damaged save may hold a row the cells do not reach.
  if (cell >= static_cast<int64_t>(world.cells.size())) return -1;
  return static_cast<int32_t>(cell);
}

// Scans slots 1 up to highestPlayer, capped at kMaxPlayers−1, so slot 0 is never a target; rows
// follow slot order.
std::vector<int32_t> WmdTargetCells(const World& world, const PlayerRecord& viewer) {
  std::vector<int32_t> cells;
  const int32_t highest = world.gameState.highestPlayer < kMaxPlayers ? world.gameState.highestPlayer : kMaxPlayers - 1;
  for (int p = 1; p <= highest; ++p) {
    const PlayerRecord& r = world.players[p];
    // Only taking-part regions the viewer counts as hostile; regions without a valid capital are
    // dropped below.
    if (!TakesPartHere(r) || RelationClassOf(viewer, 0, p) != kRelationHostile) continue;
    const int32_t cell = CapitalCell(world, r);
    if (cell >= 0) cells.push_back(cell);
  }
  return cells;
}

// Moves the view hex to cell and centres the map there; an out-of-range cell changes nothing.
void CentreOnCell(int32_t cell) {
  uint32_t packed = 0;
  {
    // The world is read and the view hex written under the lock; centring the map view happens
    // after it is released.
    plat::CriticalSectionLock lock(g_simulationLock);
    if (cell < 0 || cell >= static_cast<int32_t>(g_world.cells.size())) return;
    packed = PackedHexAtCell(g_world, cell);
    SetObjectHex(g_world, static_cast<int16_t>(packed & 0xFFFFu), static_cast<int32_t>(packed >> 16),
                 g_world.gameState.viewHex);
  }
  if (g_ui.mapView) CentreMapOnHex(*g_ui.mapView, packed);
}

// Fills a target's info form: owner flag, location text, and either the facility icon or the land
// picture. Out-of-range cells leave the form untouched.
void FillTargetInfo(Control* form, const World& world, int32_t viewer, int32_t cell) {
  if (!form || cell < 0 || cell >= static_cast<int32_t>(world.cells.size())) return;
  const HexCell& hex = world.cells[static_cast<size_t>(cell)];
  const int owner = CellOwner(hex.word);
  const HexUnitStack* stack = LoadHexStack(hex);
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  // A foreign facility not yet made out shows as land.
  const bool facility = lead && !(lead->unitFlags & kUnitGone) && lead->classIndex != 0 &&
                        (owner == viewer || !(lead->unitFlags & kUnitProvisional));
  Control* picture = Tag(form, "INDPIC");
  SetHidden(picture, !facility);
  SetHidden(Tag(form, "LANDPIC"), facility);
  if (facility && picture) DrawUnitClassIcon(lead->classIndex, nullptr, nullptr, picture, true, -1);
  FillRegionRow(Tag(form, "FLAG"), nullptr, owner);
  // Location text comes from the cell's packed hex.
  SetControlText(Tag(form, "LOCATION"), HexPositionText(world, PackedHexAtCell(world, cell)).c_str());
}

namespace {

class WmdTargetingPanel : public Screen {
 public:
  WmdTargetingPanel() : Screen("OPS1_SS4", FormLookups{.tags = kWmdTargetingTags, .ids = {}}) {}
  void BindControls() override {
    DockInBotbar2(*this);
    // The region list reports picks back to this panel.
    list = MakeListBox("REGIONLIST", 0, currentForm, kListIndicators, this);
  }
  void OnOpen() override {
    if (Control* offensive = Tag(currentForm, "OFFOPS")) ControlClearSelection(offensive, 0);
    // Each opening starts with no region picked.
    ClearRegionChoice(list);
    ScreenSlotResetMapMode(g_screens);
  }
  void Refresh() override {
    // The same region rows as the intelligence panel.
    FillIntelligenceRegions(list);
    SetHidden(Tag(currentForm, "PRETARG"), false);
    // No stock of pre-targeted weapons is kept.
    for (const char* tag : {"CONV", "CHEM", "LNUKE", "HNUKE"}) SetInt(Tag(currentForm, tag), 0);
  }
  void OnCommand(Control* control, int32_t id) override {
    if (!control || ClosedByReleasedRadio(control)) return;
    ScreenSet& s = g_screens;
    // Region passed to the page buttons; 0 when there is no list or no pick.
    const intptr_t region = list ? list->selectedId : 0;
    if (Is(control, "OFFOPS")) {
      s.hostilityPanel.Show(region, nullptr);
    } else if (Is(control, "INTELBUT")) {
      s.launchPanel.Show(region, nullptr);
    } else if (Is(control, "REVIEW")) {
      s.opsScheduleList.Show(region, nullptr);
    } else if (Is(control, "PRETARG")) {
      // kKeepScreenId shows the target list without changing its id.
      s.wmdTargetList.Show(kKeepScreenId, nullptr);
    } else if (control == list) {
      // A cleared pick only resets the map mode.
      if (id == 0) {
        ScreenSlotResetMapMode(s);
        return;
      }
      // The three region pages all follow the newly picked region.
      RetargetRegionPages({&s.hostilityPanel, &s.launchPanel, &s.opsScheduleList}, id);
      // The page open three deep follows the new region.
      Control* third = s.dockLevel3.parent2;
      // Only a visible third-level dock counts; its first child's owner is reshown with its id
      // kept.
      Control* docked = third && !third->Hidden() ? third->firstChild : nullptr;
      if (docked && docked->owner) docked->owner->Show(kKeepScreenId, nullptr);
    }
  }
  // Picking a region shows the buttons of its pages.
  void OnControlChange(Control* control, int32_t id) override {
    if (!control || control != list) return;
    // Hides the page buttons while id is 0, shows them once a region is picked.
    for (const char* tag : kTargetRegionButtons) SetHidden(Tag(currentForm, tag), id == 0);
  }

  // Set in BindControls; null until then.
  ListBoxControl* list = nullptr;
};

}  // namespace

std::unique_ptr<Screen> MakeWmdTargetingPanel() { return std::make_unique<WmdTargetingPanel>(); }

void WmdTargetListPanel::BindControls() {
  DockInSecondBotbar2(*this);
  // Kind panel docks in the first parent, yield and owner panels in the second.
  targetParent = Tag(currentForm, "TARGPARENT");
  targetParent2 = Tag(currentForm, "TARGPARENT2");
  list = MakeListBox("TARGLIST", 0, currentForm, kListIndicators, this);
}

void WmdTargetListPanel::OnOpen() {
  // The second parent starts hidden until a yield or owner panel opens into it.
  SetHidden(targetParent2, true);
  ScreenSlotSelectMapMode(g_screens);
}

// Without a local player the list is emptied, which tells its owner nothing is picked.
void WmdTargetListPanel::Refresh() {
  std::vector<int32_t> cells;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (const PlayerRecord* viewer = LocalPlayer(g_world)) cells = WmdTargetCells(g_world, *viewer);
  }
  // Filled after the lock is released.
  FillTargetRows(list, cells);
}

void WmdTargetListPanel::OnControlChange(Control* control, int32_t id) {
  if (!control || control != list) return;
  ScreenSet& s = g_screens;
  // Untarget shows only with a target picked; auto-target only without one.
  SetHidden(Tag(s.wmdTargetKind->currentForm, "UNTARG"), id == 0);
  SetHidden(Tag(currentForm, "AUTOTARG"), id != 0);
  if (id != 0) {
    // The row id is passed on; the owner panel turns it back into a cell.
    s.wmdTargetOwner->Show(id, nullptr);
  } else {
    s.wmdTargetKind->Show(kKeepScreenId, nullptr);
  }
}

namespace {

class WmdTargetKindPanel : public Screen {
 public:
  WmdTargetKindPanel() : Screen("OPS1_SS4d1", FormLookups{.tags = kWmdTargetKindTags, .ids = {}}) {}
  // Docks into the target list's first parent slot.
  void BindControls() override { hostLink = &g_screens.wmdTargetList.targetParent; }
  void OnOpen() override {
    if (Control* first = Tag(currentForm, "CONVTARG")) ControlClearSelection(first, 0);
  }
  void OnCommand(Control* control, int32_t) override {
    for (int32_t kind = 0; kind < kWeaponKinds; ++kind) {
      if (Is(control, kKindButtons[kind])) {
        // The kind index becomes the yield panel's id.
        g_screens.wmdYield->Show(kind, nullptr);
        return;
      }
    }
    // Untarget rebuilds the target list.
    if (Is(control, "UNTARG")) g_screens.wmdTargetList.Refresh();
  }
};

class WmdYieldPanel : public Screen {
 public:
  WmdYieldPanel() : Screen("OPS1_SS4d1a", FormLookups{.tags = kWmdYieldTags, .ids = kWmdYieldIds}) {}
  void BindControls() override { hostLink = &g_screens.wmdTargetList.targetParent2; }
  void OnOpen() override {
    // The id is the weapon kind: 0 conventional, 1 chemical, 2 and 3 nuclear.
    const intptr_t kind = id;
    SetHidden(FormFindControlById(currentForm, kConventionalLine), kind != 0);
    SetHidden(FormFindControlById(currentForm, kNuclearLine), kind != 2 && kind != 3);
    SetHidden(FormFindControlById(currentForm, kChemicalLine), kind != 1);
    const bool known = kind >= 0 && kind < kWeaponKinds;
    SetControlText(Tag(currentForm, "YIELD"),
                   known ? TextListText(kListWeapdetail, static_cast<int>(kind)) : "");
    WmdTargetListPanel& targets = g_screens.wmdTargetList;
    if (targets.list) {
      // Every target row is unselected when a yield is chosen.
      for (Control* row = targets.list->firstRow; row; row = ListNextRow(targets.list, row))
        SetControlFlag(row, kStateSelected, 0);
    }
    SetHidden(targets.targetParent2, false);
  }
};

class WmdTargetOwnerPanel : public Screen {
 public:
  WmdTargetOwnerPanel() : Screen("OPS1_SS4d2", FormLookups{.tags = kWmdTargetOwnerTags, .ids = kWmdYieldIds}) {}
  void BindControls() override { hostLink = &g_screens.wmdTargetList.targetParent2; }
  void OnOpen() override {
    // The row id is turned back into a cell; the second parent is then shown.
    target = TargetRowCell(id);
    SetHidden(g_screens.wmdTargetList.targetParent2, false);
  }
  void Refresh() override {
    // The owner view always shows the conventional line and hides the yield.
    SetHidden(FormFindControlById(currentForm, kConventionalLine), false);
    SetHidden(FormFindControlById(currentForm, kNuclearLine), true);
    SetHidden(FormFindControlById(currentForm, kChemicalLine), true);
    Control* yield = Tag(currentForm, "YIELD");
    SetHidden(yield, true);
    SetControlFlag(yield, kStateSelected, 0);
    plat::CriticalSectionLock lock(g_simulationLock);
    const PlayerRecord* viewer = LocalPlayer(g_world);
    // Without a local player or with a cell off the map, owner and relation texts are left as they
    // were.
    if (!viewer || target < 0 || target >= static_cast<int32_t>(g_world.cells.size())) return;
    const int owner = CellOwner(g_world.cells[static_cast<size_t>(target)].word);
    SetControlText(Tag(currentForm, "OWNER"), RegionDisplayName(g_world, owner));
    SetControlText(Tag(currentForm, "RELATION"),
                   TextListText(kListDiprel, RelationWord(RelationClassOf(*viewer, 0, owner))));
  }
  void OnCommand(Control* control, int32_t) override {
    // Centring needs a target; -1 does nothing.
    if (Is(control, "CENTRE") && target >= 0) CentreOnCell(target);
  }

  int32_t target = -1;  // the cell, -1 for none
};

class WmdTargetInfoFill : public Screen {
 public:
  WmdTargetInfoFill() : Screen("OPS1_SS4dfill", FormLookups{.tags = kWmdTargetInfoTags, .ids = {}}) {}
  void OnOpen() override {
    plat::CriticalSectionLock lock(g_simulationLock);
    // The row id becomes a cell and the info is filled under the lock, as the local player's view
    // of it.
    FillTargetInfo(currentForm, g_world, g_world.gameState.localPlayer, TargetRowCell(id));
  }
};

}  // namespace

// Factories for the docked sub-panels; each returns a new screen.
std::unique_ptr<Screen> MakeWmdTargetKindPanel() { return std::make_unique<WmdTargetKindPanel>(); }
std::unique_ptr<Screen> MakeWmdYieldPanel() { return std::make_unique<WmdYieldPanel>(); }
std::unique_ptr<Screen> MakeWmdTargetOwnerPanel() { return std::make_unique<WmdTargetOwnerPanel>(); }
std::unique_ptr<Screen> MakeWmdTargetInfoFill() { return std::make_unique<WmdTargetInfoFill>(); }
