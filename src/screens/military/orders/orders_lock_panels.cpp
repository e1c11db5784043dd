/*
 * Builds the bottom-bar panels the orders screen opens for one unit: the lock panel with its
 * move-to sub-panel, a picker of the hostile units on a hex, and a combat-odds panel beside it.
 * The lock panel takes its unit from the orders screen's list when it opens. Each refresh reads
 * that unit's record under the simulation lock to fill the class row, the status list and the LOCK
 * check. Changes leave as posted commands, not as writes to the record. OrdersDockStep moves the
 * dock between depths as panels open, and a released toggle button pops the pop-up stack back to a
 * fixed level.
 */
#include "screens/military/orders/orders_lock_panels.h"

#include <vector>

#include "records/command_ids.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "screens/docked_panels.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/frame/map_view_state.h"
#include "screens/common/frame/unit_selection.h"
#include "screens/common/units/combat_odds.h"
#include "screens/common/units/unit_lists.h"
#include "screens/military/orders/orders_screen.h"
#include "screens/common/units/unit_class_row.h"
#include "screens/common/units/unit_command_grid.h"
#include "screens/common/units/unit_header.h"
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
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "units/unit_texts.h"
#include "world/id_lookups.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

// The picker lists the units of the hex at war with the local player.
constexpr uint32_t kLockEnemyRelation = 8;

// The tagged control, or the form itself when it carries the tag.
Control* TagOrForm(Control* form, const char* tag) {
  // Children are searched first, so a child carrying the tag wins over the form itself.
  if (Control* c = Tag(form, tag)) return c;
  return Is(form, tag) ? form : nullptr;
}

// Returns null for id 0, for an id with no record and for a unit that is no longer live. Every
// caller also holds the simulation lock around this call, so the pointer is used under a lock that
// outlasts this one.
const UnitRecord* LiveOrderedUnit(uint32_t id) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* u = id != 0 ? FindUnitById(g_world, id) : nullptr;
  return u && IsUnitLive(*u) ? u : nullptr;
}

// True only for a radio or toggle control that is not selected after the click, that is, a button
// just let go. A null control counts as not released.
bool ToggleReleased(const Control* c) { return c && (c->flags & kCtlRadio) && !(c->state & kStateSelected); }

// Hides or shows the control, then asks for a redraw only when the control exists.
void ShowAndDraw(Control* c, bool shown) {
  SetHidden(c, !shown);
  if (c) c->Invalidate();
}

}  // namespace

// The status list is built only when the form has LIST1, so statusList stays null otherwise and
// Refresh skips it.
void OrdersLockPanel::BindControls() {
  DockInBotbar2(*this);
  statusList = Tag(currentForm, "LIST1") ? MakeListBox("LIST1", 0, currentForm, kListIndicators, this)
                                         : nullptr;
  subParent = Tag(currentForm, "SUBPARENT4");
  statParent = TagOrForm(currentForm, "STATPARENT");
}

// The unit is the orders list's current value, or 0 with no list. With a unit, the move-to area
// starts hidden, its toggle (id 184) starts unticked and the dock goes to depth 2. Without a unit
// the dock drops to depth 1.
void OrdersLockPanel::OnOpen() {
  const ListBoxControl* list = g_screens.ordersScreen.unitListBox;
  unit = list ? static_cast<uint32_t>(list->selectedValue) : 0u;
  if (unit != 0) {
    ShowAndDraw(subParent, false);
    SetControlFlag(FormFindControlById(currentForm, 184), kStateSelected, 0);
  }
  OrdersDockStep(g_screens, unit != 0 ? 2 : 1);
}

// Nothing is drawn for unit 0. When the unit is gone or its class is unknown, the panel stops
// after the command grid and leaves the old class row and status rows as they were.
void OrdersLockPanel::Refresh() {
  if (unit == 0) return;
  UpdateUnitCommandGrid(currentForm, unit);
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* u = LiveOrderedUnit(unit);
  const UnitClassRecord* k = u ? ClassRecordAt(g_world, u->classIndex) : nullptr;
  if (!k) return;
  if (classRow && statParent) {
    classRow->Show(k->typeByte, statParent);
    DrawUnitPicture(classRow->currentForm, *k, u, -1, 1);
  }
  if (statusList) {
    // Status rows are numbered from 1 in the order UnitStatusText gives them, and each row keeps
    // its code.
    ListClear(statusList, 1);
    int32_t row = 1;
    for (const UnitStatusRow& line : UnitStatusText(g_world, *u))
      ListAddTextItem(statusList, line.text.c_str(), row++, line.code, 0, 0, 0);
    ListLayoutRows(statusList);
  }
  // The check mirrors the shown posture word, so it shows the state the simulation last reported,
  // not a change still waiting from OnCommand.
  SetControlFlag(Tag(currentForm, "LOCK"), kStateSelected, (u->ordersShown[kPostureBits] & kPostureNoAutoDeploy) ? 1 : 0);
}

// The order of the tests matters. A released toggle other than 184 closes the pop-ups above level
// 2 before anything else runs. Toggle 184 always reaches its own branch: unticked, it hides the
// move-to area; ticked, it shows that area and the move-to panel.
void OrdersLockPanel::OnCommand(Control* control, int32_t id) {
  ScreenSet& s = g_screens;
  if (!control) return;
  if (ToggleReleased(control) && id != 184) {
    PopPopupsTo(g_ui, 2);
    return;
  }
  if (id == 184) {
    const bool ticked = control->Selected();
    ShowAndDraw(subParent, ticked);
    if (ticked) s.moveToPanel->Show(0, nullptr);
    return;
  }
  if (Is(control, "LOCK")) {
    PlayPopupSound(kSoundOrdersLocked);
    // The lock is posted as a command with 1 for ticked and 0 for unticked. The record changes
    // only when the simulation runs the command.
    PostArgs(kCmdUnitSetNoAutoDeploy, OrderValueArgs{.unit = unit, .value = control->Selected() ? 1u : 0u});
    return;
  }
  // Any other control goes to the shared command grid, which is given the lock sub-panel and its
  // host control.
  OnUnitCommandGrid(currentForm, control, id, unit, s.ordersLockSub.hostControl, &s.ordersLockSub);
}

void OrdersLockSubPanel::OnOpen() { ScreenSlotSelectMapMode(g_screens); }

void OrdersLockSubPanel::BindControls() {
  DockInSecondBotbar2(*this);
  // SUBPARENT4 hosts what the command grid opens, or the whole form does when it carries that tag.
  hostControl = TagOrForm(currentForm, "SUBPARENT4");
}

namespace {

// Move-to panel shown inside the lock panel's sub-area. Choosing MOVETO or CALLFOR steps the dock
// back to depth 2.
class MoveToPanel : public Screen {
 public:
  MoveToPanel() : Screen("ORDERS1_ss5c") {}
  // Stores the address of the lock panel's field, so the host follows whatever that panel last
  // bound.
  void BindControls() override { hostLink = &g_screens.ordersLock.subParent; }
  void OnCommand(Control* control, int32_t) override {
    if (Is(control, "MOVETO") || Is(control, "CALLFOR")) OrdersDockStep(g_screens, 2);
  }
};

class OrdersUnitPicker : public Screen {
 public:
  OrdersUnitPicker() : Screen("ORDERS1_ss6") {}
  void OnOpen() override {
    OrdersDockStep(g_screens, 2);
    g_screens.ordersOdds->Show(0, nullptr);
  }
  void Refresh() override {
    // The hex is the current hex while the map is in pick mode, and the last clicked hex
    // otherwise. The collected stack is read back through HexStackList below.
    plat::CriticalSectionLock lock(g_simulationLock);
    const HexPosition& current = g_world.gameState.currentHex;
    const uint32_t hex = g_mapView.pickHex ? PackHex(current.x, current.y) : g_selection.clickedHex;
    CollectHexStackUnits(g_world, hex, g_world.gameState.localPlayer, kLockEnemyRelation);
    if (!pickList) return;
    // Selection and scroll are saved before the list is cleared and put back afterwards. A kept
    // value of 0 selects nothing, and a unit that has left the stack stays unselected.
    const int32_t kept = static_cast<int32_t>(pickList->selectedValue);
    const int32_t scroll = pickList->scrollOffset;
    ListClear(pickList, 1);
    FillUnitList(g_world, pickList, HexStackList(), false, false, -1);
    ListLayoutRows(pickList);
    for (Control* row = ListNextRow(pickList, nullptr); row; row = ListNextRow(pickList, row))
      if (kept != 0 && ListRowValue(row) == kept) row->state |= kStateSelected, pickList->selectedValue = kept;
    pickList->scrollOffset = scroll;
    ListLayoutRows(pickList);
  }
  void BindControls() override {
    DockInBotbar2(*this);
    pickList = Tag(currentForm, "LIST1") ? MakeListBox("LIST1", 0, currentForm, kListIndicators, this)
                                         : nullptr;
    summaryParent = TagOrForm(currentForm, "ORDERS1C");
  }
  void OnCommand(Control* control, int32_t) override {
    if (ToggleReleased(control)) PopPopupsTo(g_ui, 3);
  }
  void OnActivate(Control* control, int32_t) override {
    if (!control || control != pickList) return;
    // The detail pop-up pages through the hex stack in stack order. References to units that are
    // gone are skipped.
    ScreenParameterList pages;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      const ListHolder& stack = HexStackList();
      for (ListItem28* i = FirstInHolder(stack); i; i = NextInHolder(stack, i))
        if (const UnitRecord* u = RefUnit(g_world, *i)) pages.entries.push_back(u->id);
    }
    g_screens.unitDetail.Popup(static_cast<intptr_t>(pickList->selectedValue), &pages);
  }
  void OnControlChange(Control* control, int32_t) override {
    if (!control || control != pickList) return;
    const uint32_t id = static_cast<uint32_t>(pickList->selectedValue);
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* u = LiveOrderedUnit(id);
    const UnitClassRecord* k = u ? ClassRecordAt(g_world, u->classIndex) : nullptr;
    // The summary, the picture and its frame are hidden together when the selected unit is gone or
    // has no class.
    for (const char* tag : {"ORDERS1C", "UNITPIC", "UNITPICT"}) SetHidden(Tag(currentForm, tag), k == nullptr);
    if (!k) return;
    // orderSheets[1] draws the unit's summary into the ORDERS1C area bound above.
    g_screens.orderSheets[1].Show(id, summaryParent);
    DrawUnitPicture(currentForm, *k, u, -1, 1);
    if (currentForm) currentForm->Invalidate();
  }
  ListBoxControl* pickList = nullptr;
  Control* summaryParent = nullptr;
};

class OrdersOddsPanel : public Screen {
 public:
  OrdersOddsPanel() : Screen("ORDERS1_ss6a") {}
  void OnOpen() override { ScreenSlotSelectMapMode(g_screens); }
  // Odds are always for the current hex, even when the picker listed the clicked hex.
  void Refresh() override {
    plat::CriticalSectionLock lock(g_simulationLock);
    const HexPosition& current = g_world.gameState.currentHex;
    FillCombatOdds(currentForm, PackHex(current.x, current.y));
  }
  void BindControls() override {
    DockInSecondBotbar2(*this);
    MarkScreenFlag1(*this);
    attackerParent = Tag(currentForm, "OPAR");
    attackerParent2 = Tag(currentForm, "OPAR2");
    defenderParent = Tag(currentForm, "DPAR");
    defenderParent2 = Tag(currentForm, "DPAR2");
  }
  Control* attackerParent = nullptr;
  Control* attackerParent2 = nullptr;
  Control* defenderParent = nullptr;
  Control* defenderParent2 = nullptr;
};

}  // namespace

// Factories for the panels whose classes stay private to this file.
std::unique_ptr<Screen> MakeMoveToPanel() { return std::make_unique<MoveToPanel>(); }
std::unique_ptr<Screen> MakeOrdersUnitPicker() { return std::make_unique<OrdersUnitPicker>(); }
std::unique_ptr<Screen> MakeOrdersOddsPanel() { return std::make_unique<OrdersOddsPanel>(); }
