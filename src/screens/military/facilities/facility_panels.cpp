/*
 * Holds the facility helpers and the pop-up panels of a base: status, progress, upgrade, confirm
 * and information, plus the actions panel that chooses which of them fills its PARENT2 slot. Each
 * panel reads the world under g_simulationLock, copies the few values it needs into locals, and
 * sets its controls only after the lock is released. The status and progress panels find their
 * facility through the screen id read as a cell index; the upgrade and confirm panels use
 * ViewSelectedFacility. Commands go out through PostArgs and then close the pop-ups, while cancel
 * buttons hand the slot back through RestoreHostContent.
 */
#include "screens/military/facilities/facility_panels.h"

#include <algorithm>
#include <cstdio>

#include "app/duration_text.h"
#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "screens/common/facilities/site_figures.h"
#include "screens/common/facilities/facility_status.h"
#include "screens/common/facilities/facility_actions.h"
#include "screens/common/facilities/facility_figures.h"
#include "screens/common/frame/map_click.h"
#include "screens/common/units/hex_unit_actions.h"
#include "screens/screen_set.h"
#include "sim/facility_command_args.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "units/facilities/facility_build.h"
#include "world/object_hex.h"
#include "world/record_helpers.h"
#include "world/text/text_lists.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

// An upgrade never takes less than this over the difference of the build
// times.
constexpr float kLeastUpgradeDays = 5.0f;
// The confirm panel's id that picks the second wording: CONFIRM2 is shown in place of CONFIRM, and
// the posted hex command carries value 1 instead of 0.
constexpr int32_t kConfirmSecond = 2;

// Returns the cell's active object only while it is live; an index past the end of the cell array
// gives null instead of reading out of range.
const UnitRecord* FacilityAt(const World& w, uint32_t cellIndex) {
  if (cellIndex >= w.cells.size()) return nullptr;
  const UnitRecord* lead = GetActiveObject(&w.cells[cellIndex], false);
  return FacilityLive(lead) ? lead : nullptr;
}

// The status and progress panels are opened with their cell index as the screen id.
uint32_t ScreenCell(const Screen& s) { return static_cast<uint32_t>(s.id); }

}  // namespace

// Live means a non-null record that IsUnitLive accepts; each facility test below starts from this.
bool FacilityLive(const UnitRecord* facility) { return facility && IsUnitLive(*facility); }

// Being demolished is read from the kStateModeC bit of the state-flags word in the orders the
// facility shows.
bool FacilityBeingDemolished(const UnitRecord* facility) {
  return FacilityLive(facility) && (facility->ordersShown[kStateFlags] & kStateModeC);
}

bool FacilityBuilding(const UnitRecord* facility) {
  return FacilityLive(facility) && FacilityUnderConstruction(*facility);
}

// The upgrade takes the difference of the build times plus five days, never less than five and
// never more than the target's own time. For example, 12 over 10 gives max(5, 7) = 7; 8 over 10
// gives max(5, 3) = 5; and 4 over 0 gives max(5, 9) = 9, which the target's 4 caps.
float UpgradeEtaDays(float targetDays, float currentDays) {
  return std::min(targetDays, std::max(kLeastUpgradeDays, targetDays - currentDays + kLeastUpgradeDays));
}

// Any status other than building, or a cell with no live facility, gets the short status text for
// that status. While building, the remaining work is divided by the hex's daily supply rate and
// rounded up by adding 0.99 and truncating: 22.5 days shows as "23". A rate of 0 or below shows
// "0" instead of dividing by zero.
std::string FacilityProgressText(const World& world, uint32_t cellIndex) {
  const int32_t status = FacilityStatus(world, cellIndex);
  const UnitRecord* lead = FacilityAt(world, cellIndex);
  if (status != kFacilityBuilding || !lead) return TextListText(kListUgstatshort, status);
  const HexCell& cell = world.cells[cellIndex];
  const float rate = SupplyLevelFactor(HexLevelByte(world, cell), HexSupplierRate(world, cell));
  const float days = rate > 0.0f ? lead->buildWork / rate : 0.0f;
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(days + 0.99f));
  return text;
}

// Hands a host slot back to the screen that owns it. OnOpen comes first so that the owner rebuilds
// its content before Refresh fills it in. A null host or a host with no owner is left as it is.
void RestoreHostContent(Control* host) {
  Screen* owner = host ? host->owner : nullptr;
  if (!owner) return;
  owner->OnOpen();
  owner->Refresh();
}

namespace {

// Shows whether the facility on the screen's cell is online, and its condition as a percentage of
// strength.
class BaseStatusPanel : public Screen {
 public:
  BaseStatusPanel() : Screen("POPUP_BASE1a", FormLookups{.tags = kTags, .ids = {}}) {}
  void Refresh() override {
    // With no form bound there are no controls to set, so the world is not read.
    if (!currentForm) return;
    bool online = false;
    float strength = 0.0f;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      if (const UnitRecord* f = FacilityAt(g_world, ScreenCell(*this))) {
        online = FacilityOnLine(*f);
        strength = f->strength;
      }
    }
    // The light names the state it shows: lit "Online", or "Offline" in
    // its place, never the one word over a facility in the other state.
    Control* on = Tag(*this, "STATUS");
    SetControlFlag(on, kStateSelected, online ? 1 : 0);
    SetHidden(on, !online);
    SetHidden(Tag(*this, "STATUSOFF"), online);
    char text[32];
    // The width of 3 pads the number, so 0.5 shows as " 50 %" and an absent facility as "  0 %".
    std::snprintf(text, sizeof text, "%3.0f %%", static_cast<double>(strength * 100.0f));
    ControlSetText(Tag(*this, "CONDITION"), text);
  }

 private:
  static constexpr const char* kTags[] = {"STATUS", "STATUSOFF", "CONDITION"};
};

// Fills a slide bar that runs up to the facility's target strength and stands at its current
// strength, and a days-left text.
class BaseProgressPanel : public Screen {
 public:
  BaseProgressPanel() : Screen("POPUP_BASE1b", FormLookups{.tags = kTags, .ids = {}}) {}
  void Refresh() override {
    if (!currentForm) return;
    float target = 0.0f, strength = 0.0f;
    std::string days;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      if (const UnitRecord* f = FacilityAt(g_world, ScreenCell(*this))) {
        target = f->targetStrength;
        strength = f->strength;
      }
      // The days text is built under the same lock, so it and the bar come from one state of the
      // world.
      days = FacilityProgressText(g_world, ScreenCell(*this));
    }
    if (auto* bar = dynamic_cast<SlideBarControl*>(Tag(*this, "PROGBAR"))) {
      SliderSetMaxFloat(bar, target);
      SliderSetValueFloat(bar, strength);
    }
    ControlSetText(Tag(*this, "DAYS"), days.c_str());
  }

 private:
  static constexpr const char* kTags[] = {"PROGBAR", "DAYS"};
};

// Offers to convert the selected facility to its class's successor. An ETA of -1 means there is no
// upgrade, which shows "--" and hides OKBUT.
class BaseUpgradePanel : public Screen {
 public:
  BaseUpgradePanel() : Screen("POPUP_BASE1a1", FormLookups{.tags = kTags, .ids = {}}) {}
  void Refresh() override {
    if (!currentForm) return;
    float eta = -1.0f;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      const World& w = g_world;
      const FacilityView v = ViewSelectedFacility(w);
      const UnitClassRecord* current = v.visibleClass > 0 ? ClassRecordAt(w, v.visibleClass) : nullptr;
      // A successor of 0 or below means the class has no upgrade.
      const UnitClassRecord* target = current && current->successor > 0 ? ClassRecordAt(w, current->successor) : nullptr;
      if (target) eta = UpgradeEtaDays(target->buildWorkPerPoint, current->buildWorkPerPoint);
    }
    ControlSetText(Tag(*this, "ETA"), eta < 0.0f ? "--" : FormatDuration(eta).c_str());
    SetHidden(Tag(*this, "OKBUT"), eta < 0.0f);
  }
  // CANBUT returns the slot to the host. OKBUT looks up the selection again under the lock,
  // because it may have changed since the last Refresh, and returns without posting if there is no
  // cell, no visible class or no successor.
  void OnCommand(Control* control, int32_t) override {
    if (Is(control, "CANBUT")) {
      RestoreHostContent(host);
      return;
    }
    if (!Is(control, "OKBUT")) return;
    uint32_t packed = 0, target = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      const World& w = g_world;
      const FacilityView v = ViewSelectedFacility(w);
      const UnitClassRecord* current = v.visibleClass > 0 ? ClassRecordAt(w, v.visibleClass) : nullptr;
      if (!v.cell || !current || current->successor <= 0) return;
      packed = v.packed;
      target = static_cast<uint32_t>(current->successor);
    }
    // The command carries the packed hex and the successor class, and the pop-ups close right
    // after it is posted.
    PostArgs(kCmdConvertFacility, HexConvertArgs{.hex = packed, .classIndex = target});
    CloseAllPopups(g_ui, 0);
  }

 private:
  static constexpr const char* kTags[] = {"ETA", "OKBUT", "CANBUT"};
};

// Asks for a yes or no about the selected hex's units. The screen id picks the wording: 1 lights
// CONFIRM, and kConfirmSecond swaps in CONFIRM2.
class BaseConfirmPanel : public Screen {
 public:
  BaseConfirmPanel() : Screen("POPUP_BASE1c", FormLookups{.tags = kTags, .ids = {}}) {}
  // Opens inside the actions panel's PARENT2 slot.
  void BindControls() override { hostLink = &g_screens.baseActions.parent2; }
  void Refresh() override {
    const bool second = id == kConfirmSecond;
    Control* confirm = Tag(*this, "CONFIRM");
    SetControlFlag(confirm, kStateSelected, id == 1 ? 1 : 0);
    SetHidden(confirm, second);
    SetHidden(Tag(*this, "CONFIRM2"), !second);
  }
  void OnCommand(Control* control, int32_t) override {
    if (Is(control, "NO")) {
      RestoreHostContent(host);
      return;
    }
    if (!Is(control, "YES")) return;
    const HexCell* cell = nullptr;
    uint32_t packed = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      const FacilityView v = ViewSelectedFacility(g_world);
      cell = v.cell;
      packed = v.packed;
    }
    // Without a selected cell nothing is applied and nothing is posted.
    if (!cell) return;
    // The units at the hex are acted on first, then the hex command is posted with the wording's
    // value.
    ApplyToUnitsAtHex(g_screens, cell);
    PostArgs(kCmdHexStack291, HexValueArgs{.hex = packed, .value = id == kConfirmSecond ? 1u : 0u});
    CloseAllPopups(g_ui, 0);
  }

 private:
  static constexpr const char* kTags[] = {"CONFIRM", "CONFIRM2", "YES", "NO"};
};

// Has no behaviour beyond its form; it opens in the same slot as the confirm panel.
class BaseInfoPanel : public Screen {
 public:
  BaseInfoPanel() : Screen("POPUP_BASE1d") {}
  void BindControls() override { hostLink = &g_screens.baseActions.parent2; }
};

}  // namespace

std::unique_ptr<Screen> MakeBaseStatusPanel() { return std::make_unique<BaseStatusPanel>(); }
std::unique_ptr<Screen> MakeBaseProgressPanel() { return std::make_unique<BaseProgressPanel>(); }
std::unique_ptr<Screen> MakeBaseUpgradePanel() { return std::make_unique<BaseUpgradePanel>(); }
std::unique_ptr<Screen> MakeBaseConfirmPanel() { return std::make_unique<BaseConfirmPanel>(); }

std::unique_ptr<Screen> MakeBaseInfoPanel() { return std::make_unique<BaseInfoPanel>(); }

// Without PARENT2 on the form, OnOpen sets the cell and then opens no sub-panel.
void BaseActionsPanel::BindControls() { parent2 = Tag(*this, "PARENT2"); }

// A base that gathers new units shows its gathering point (the rally
// panel); any other facility shows the information panel.
void BaseActionsPanel::OnOpen() {
  // The cell is taken from the id before the slot check, so Refresh and OnCommand have it even
  // when there is no slot.
  cellIndex = static_cast<uint32_t>(id);
  if (!parent2) return;
  // A base that gathers its new units somewhere shows where: the facility
  // target panel, 0 without a point, 1 with one, 2 while the map picks one.
  bool gathers = false, pointSet = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const UnitRecord* lead = cellIndex < w.cells.size() ? GetActiveObject(&w.cells[cellIndex], false) : nullptr;
    const UnitClassRecord* cls = FacilityLive(lead) ? ClassRecordAt(w, lead->classIndex) : nullptr;
    gathers = cls && IsRallyBaseClass(*cls);
    pointSet = gathers && lead->ordersShown[kDestination] != 0;
  }
  if (!gathers) {
    g_screens.baseInfo->Show(0, parent2);
    return;
  }
  // The rally panel's mode is 2 while the map click is choosing the destination, otherwise 1 if a
  // point is already set and 0 if not.
  const intptr_t mode = g_screens.mapClickMode == kClickObjectDestination ? 2 : pointSet ? 1 : 0;
  g_screens.mapScreen.rallyPointPanel.Show(mode, parent2);
}

void BaseActionsPanel::Refresh() {
  UpdateFacilityActionButtons(currentForm, cellIndex);
  // The target panel measures from the current hex, which may have moved
  // since the panel opened.
  RallyPointPanel& target = g_screens.mapScreen.rallyPointPanel;
  // The rally panel is refreshed only when it is the one hosted in this slot and has a form;
  // otherwise the info panel is there.
  if (parent2 && target.host == parent2 && target.currentForm) target.Refresh();
}

// Makes this panel's cell the world's current hex before handing the command on, so the shared
// action handler works on this hex. The cell index is split by the map width: index 737 on a map
// 240 wide gives x = 17, y = 3.
void BaseActionsPanel::OnCommand(Control* control, int32_t controlId) {
  if (!control) return;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    World& w = g_world;
    // A width of 0 would divide by zero, so the current hex is then left unchanged.
    if (cellIndex < w.cells.size() && w.mapWidth > 0)
      SetObjectHex(w, static_cast<int32_t>(cellIndex % static_cast<uint32_t>(w.mapWidth)),
                   static_cast<int32_t>(cellIndex / static_cast<uint32_t>(w.mapWidth)), w.gameState.currentHex);
  }
  // The confirm and upgrade panels are passed in so that the handler can open them in PARENT2.
  OnFacilityActionCommand(currentForm, control, controlId, cellIndex, parent2, g_screens.baseConfirm.get(),
                          g_screens.baseUpgrade.get(), nullptr);
  // The host screen is refreshed after every command, so its figures reflect what the command
  // changed.
  Screen* hostScreen = host ? host->owner : nullptr;
  if (hostScreen) hostScreen->Refresh();
}
