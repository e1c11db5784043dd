/*
 * Runs the docked silo panels. MissileSiloPanel lists the platforms one stored missile may go on.
 * It covers each category button whose kind the missile's class cannot load and moves a covered
 * selection to the lowest usable kind. MissileLoadPanel lists platforms by pressed category for a
 * cargo kind and draws the chosen platform's picture. Both pass commands, activations and changes
 * to the shared missile-list helpers with a pointer to their platform field so the helpers can
 * update it. DeployAllConfirm posts load orders for each row of the inventory's stored list, then
 * either closes the popups or unwinds the docked panels.
 */
#include "screens/military/silo/missile_silo_panels.h"

#include <vector>

#include "records/command_ids.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "screens/docked_panels.h"
#include "screens/common/frame/command_bars.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/frame/map_view_state.h"
#include "screens/common/frame/map_selection.h"
#include "screens/common/frame/main_layout.h"
#include "screens/common/units/build_lists.h"
#include "screens/military/inventory/missile_load_lists.h"
#include "screens/military/production/production_lists.h"
#include "screens/common/units/unit_header.h"
#include "screens/screen_set.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "sim/unit_order_args.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_focus.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/id_lookups.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

constexpr const char* kSiloTags[] = {"LIST5", "MPARENT2", "MISSILE", "SILOHDR", "AUTHBOX", "PLATFORMNAM"};
// Category buttons are 200 plus a kind, and each has a cover at 100 above it (300–304).
constexpr int32_t kSiloIds[] = {200, 201, 202, 203, 204, 300, 301, 302, 303, 304};
constexpr const char* kSiloLoadTags[] = {"LIST5", "MISSILELIST", "SILOHDR", "CAP1", "CAP2", "PLATFORMNAM"};
constexpr int32_t kLoadIds[] = {200, 201, 202, 203, 204, 205, 1666, 1667};
constexpr int32_t kSiloCategoryButton = 200, kCoverOffset = 100;
// The popup depth the OK path pops back to.
constexpr int32_t kSiloPopupDepth = 2;

// A missing button counts as not pressed.
bool SiloButtonPressed(Control* form, int32_t id) {
  const Control* c = Id(form, id);
  return c && c->Selected();
}
// The first pressed of the category buttons from 201, else 0.
int32_t PressedCategory(Control* form, int32_t last) {
  for (int32_t c = 1; c <= last; ++c)
    if (SiloButtonPressed(form, kSiloCategoryButton + c)) return c;
  return 0;
}

// The unit inventory's stored list; it may be null, and callers check before walking it.
ListBoxControl* InventoryList() { return g_screens.unitInventory.storedList; }

// Refreshes the screen that owns the visible bottom box at this level; a hidden or empty box is
// skipped.
void RefreshDocked(int32_t level) {
  Control* bar = g_ui.bottomBoxes[level];
  if (bar && !bar->Hidden() && bar->firstChild && bar->firstChild->owner) bar->firstChild->owner->Refresh();
}

}  // namespace

// ---- the platforms of one stored weapon ----

MissileSiloPanel::MissileSiloPanel() : Screen("MILITARY1_ss4b", FormLookups{.tags = kSiloTags, .ids = kSiloIds}) {}

// Here id is a unit id. The authorise box is set only when the unit exists, otherwise it keeps its
// earlier state.
void MissileSiloPanel::OnOpen() {
  missile = static_cast<uint32_t>(id);
  platform = 0;
  bool authorised = false, has = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (const UnitRecord* m = FindUnitById(g_world, missile)) {
      has = true;
      authorised = (m->ordersShown[kOrdersHeader] & kHeaderLaunchAllowed) != 0;
    }
  }
  if (has) SetControlFlag(Tag(currentForm, "AUTHBOX"), kStateSelected, authorised ? 1 : 0);
  SetHidden(container, true);
  ScreenSlotSelectMapMode(g_screens);
}

void MissileSiloPanel::BindControls() {
  DockInSecondBotbar2(*this);
  platforms = MakeListBox("LIST5", 0, currentForm, kListIndicators, this);
  container = Tag(currentForm, "MPARENT2");
  // Each cover and the grid box are drawn as marker boxes.
  for (int32_t c = 0; c <= kPlatformSilo; ++c) ShowAsMarkerBox(Id(currentForm, kSiloCategoryButton + kCoverOffset + c));
  ShowAsMarkerBox(Tag(currentForm, "GRIDLOAD2"));
}

void MissileSiloPanel::Refresh() {
  Control* form = currentForm;
  // Every cover is hidden first; the loop below unhides only those for kinds the class cannot
  // load.
  for (int32_t c = 0; c <= kPlatformSilo; ++c) SetHidden(Id(form, kSiloCategoryButton + kCoverOffset + c), true);
  uint8_t mask = 0;
  std::string name;
  bool has = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* m = FindUnitById(g_world, missile);
    const UnitClassRecord* cls = m ? UnitClassOf(g_world, *m) : nullptr;
    if (cls) {
      has = true;
      mask = cls->loadableMask;
      name = cls->name;
    }
  }
  if (has) {
    SetControlText(Tag(form, "MISSILE"), name.c_str());
    bool pressedCovered = false;
    int32_t lowest = 0;
    // The loop walks downward, so lowest ends on the lowest loadable kind. With mask 0x0C and kind
    // 1 pressed, kind 1 is covered and the selection moves to kind 2. A mask of 0 leaves lowest at
    // 0.
    for (int32_t c = kPlatformSilo; c >= 0; --c) {
      if ((mask >> c) & 1u) {
        lowest = c;
        continue;
      }
      SetHidden(Id(form, kSiloCategoryButton + kCoverOffset + c), false);
      pressedCovered = pressedCovered || SiloButtonPressed(form, kSiloCategoryButton + c);
    }
    if (pressedCovered) {
      for (int32_t c = 0; c <= kPlatformSilo; ++c)
        SetControlFlag(Id(form, kSiloCategoryButton + c), kStateSelected, c == lowest ? 1 : 0);
    }
  } else {
    SetControlText(Tag(form, "MISSILE"), "None Selected");
  }
  // The list fill's result sets silo mode, which drives the header state and whether changes pass
  // the platform field.
  siloMode = FillMissileList(platforms, missile, PressedCategory(form, kPlatformSilo), kNoCargoKind);
  SetControlFlag(Tag(form, "SILOHDR"), kStateSelected, siloMode);
}

void MissileSiloPanel::OnCommand(Control* control, int32_t value) {
  // The platform is read from the list's current row before each command, so the helper acts on
  // the row shown as selected.
  platform = ListCurrentUnit(platforms);
  MissilePanelCommand(currentForm, missile, &platform, control, value,
                      MissilePanelHosts{.refresh = &g_screens.unitInventory,
                                        .rowList = InventoryList(),
                                        .sale = &g_screens.unitSaleOffers[0],
                                        .scrap = &g_screens.unitScrapOffers[0],
                                        .container = container});
}

void MissileSiloPanel::OnActivate(Control* control, int32_t) {
  OnMissileListSelect(control, ListCurrentUnit(control), siloMode);
}

void MissileSiloPanel::OnControlChange(Control* control, int32_t) {
  // In silo mode no platform field is passed, so the helper cannot change it.
  RefreshMissileLoadPanel(currentForm, control, nullptr, missile, siloMode ? nullptr : &platform,
                          ListCurrentUnit(control), siloMode, nullptr, nullptr);
}

// ---- a platform's cargo ----

namespace {

// The panel's id is the cargo kind passed to the list fill; the platform list is filtered by the
// first pressed category up to kPlatformAny.
class MissileLoadPanel : public Screen {
 public:
  MissileLoadPanel() : Screen("MILITARY1_ss4c", FormLookups {.tags = kSiloLoadTags, .ids = kLoadIds}) {}
  void OnOpen() override {
    ListHolderClear(g_screens.workingLists[kCargoListIndex]);
    ScreenSlotSelectMapMode(g_screens);
  }
  void Refresh() override {
    Control* form = currentForm;
    category = PressedCategory(form, kPlatformAny);
    FillMissileList(platforms, 0, category, static_cast<int32_t>(id));
    siloMode = category == kPlatformSilo ? 1 : 0;
    SetControlFlag(Tag(form, "SILOHDR"), kStateSelected, siloMode);
    // In silo mode a chosen platform is dropped, so the picture section below hides.
    if (siloMode) platform = 0;
    // Forms without UNITPIC have no picture section, so the rest is skipped.
    if (!Tag(form, "UNITPIC")) return;
    const bool has = platform != 0;
    SetHidden(Tag(form, "UNITPIC"), !has);
    SetHidden(Tag(form, "UNITPICT"), !has);
    SetHidden(Tag(form, "UNITORDER"), true);
    if (!has) return;
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* p = FindUnitById(g_world, platform);
    const UnitClassRecord* cls = p ? UnitClassOf(g_world, *p) : nullptr;
    if (!cls) return;
    DrawUnitPicture(form, *cls, p, -1, 1);
    // The order button shows only for the local player's own platform.
    SetHidden(Tag(form, "UNITORDER"), p->owner != g_world.gameState.localPlayer);
  }
  void BindControls() override {
    DockInSecondBotbar2(*this);
    platforms = MakeListBox("LIST5", 0, currentForm, kListIndicators, this);
    cargo = MakeListBox("MISSILELIST", 0, currentForm, kListIndicators, this);
    // Unlike the platform list, the cargo list has its radio flag cleared.
    if (cargo) cargo->flags &= ~kCtlRadio;
    MarkScreenFlag1(*this);
    ShowAsMarkerBox(Tag(currentForm, "GRIDLOAD1"));
  }
  void OnCommand(Control* control, int32_t value) override {
    MissilePanelCommand(currentForm, 0, &platform, control, value,
                        MissilePanelHosts{.refresh = &g_screens.unitInventory, .rowList = InventoryList(),
                                          .category = &category});
  }
  void OnActivate(Control* control, int32_t) override {
    OnMissileListSelect(control, ListCurrentUnit(control), siloMode);
  }
  void OnControlChange(Control* control, int32_t) override {
    // The platform is dropped before the helper runs, so silo mode never keeps a chosen platform.
    if (siloMode) platform = 0;
    RefreshMissileLoadPanel(currentForm, control, nullptr, 0, &platform, ListCurrentUnit(control), siloMode, nullptr,
                            nullptr);
  }

  uint32_t platform = 0;  // the chosen platform, 0 none
  ListBoxControl* cargo = nullptr;      // MISSILELIST
  ListBoxControl* platforms = nullptr;  // LIST5
  int32_t category = 0;
  int32_t siloMode = 0;
};

}  // namespace

std::unique_ptr<Screen> MakeMissileLoadPanel() { return std::make_unique<MissileLoadPanel>(); }
// ---- deploy every stored unit ----

namespace {

class DeployAllConfirm : public Screen {
 public:
  DeployAllConfirm() : Screen("MILITARY1_ss4d") {}
  void OnOpen() override { ScreenSlotSelectMapMode(g_screens); }
  void BindControls() override { DockInSecondBotbar2(*this); }
  void OnCommand(Control* control, int32_t) override {
    const bool ok = Is(control, "OK");
    // Only OK and CANCEL act; any other control is ignored.
    if (!ok && !Is(control, "CANCEL")) return;
    struct Row {
      uint32_t id, word11, carrier;
    };
    // Unit fields are copied under the lock; the commands are posted after it is released.
    std::vector<Row> rows;
    if (ListBoxControl* list = InventoryList()) {
      plat::CriticalSectionLock lock(g_simulationLock);
      // Rows with an id of 0 or below, and ids with no unit, are skipped.
      for (Control* row = list->firstRow; row; row = ListNextRow(list, row))
        if (const UnitRecord* u = row->id > 0 ? FindUnitById(g_world, static_cast<uint32_t>(row->id)) : nullptr)
          rows.push_back({u->id, u->ordersShown[kOrderFlags], u->carrier});
    }
    for (const Row& u : rows) {
      // A unit already carrying a load-into order is pending. OK leaves it alone, and CANCEL
      // cancels its orders.
      const bool pending = (u.word11 & kOrderLoadInto) != 0;
      if (ok && pending) continue;
      if (!ok && pending) {
        PostArgs(kCmdUnitCancelOrders, OrderUnitArgs{.unit = u.id});
        continue;
      }
      // Each non-pending unit is set to fill. CANCEL, or a unit already carried, adds auto-deploy
      // as an order flag. OK on an uncarried unit sets auto-deploy as a state bit and adds a
      // load-into order instead.
      PostArgs(kCmdUnitSetOrderLevel, OrderValueArgs{.unit = u.id, .value = kLoadCountFill});
      if (!ok || u.carrier != 0) {
        PostArgs(kCmdAddOrderFlags, OrderFlagsArgs{.unit = u.id, .flags = kLoadAutoDeploy, .mask = 0});
      } else {
        PostArgs(kCmdUnitSetStateBits, OrderBitsArgs{.unit = u.id, .bits = kLoadAutoDeploy, .set = 1});
        PostArgs(kCmdAddOrderFlags, OrderFlagsArgs{.unit = u.id, .flags = kOrderLoadInto, .mask = 0});
      }
    }
    // OK pops back to the silo popup depth and refreshes the docked panels.
    if (ok) {
      PopPopupsTo(g_ui, kSiloPopupDepth);
      RefreshDockedPanels(g_screens);
      return;
    }
    // CANCEL ends any text edit and map placement and caps the panel depth at the second dock
    // level. It clears the docked marker when no panel remains and refreshes the second and third
    // docks.
    EndTextEdit();
    CancelMapPlacement(g_screens);
    if (g_ui.panelDepth > kDockLevelSecond) SetPanelDepth(kDockLevelSecond, 1, g_mapView);
    if (g_ui.panelDepth == 0) g_screens.cmdBar.dockedPanelMarker = 0;
    UpdatePopupButton(g_screens.mailBar);
    RefreshDocked(kDockLevelSecond);
    RefreshDocked(kDockLevelThird);
  }
};

}  // namespace

std::unique_ptr<Screen> MakeDeployAllConfirm() { return std::make_unique<DeployAllConfirm>(); }
