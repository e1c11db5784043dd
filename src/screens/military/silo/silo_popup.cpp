/*
 * Runs a silo's pop-up and the docked panel that lists the missiles aboard the silo, along with
 * that panel's target and launch-schedule sub-panels. The pop-up reads the world under the
 * simulation lock: the silo's header, the missiles kept in store, the storage points and capacity,
 * and the region's production queue. Only after the lock is released does it write those figures
 * into its controls. Choosing a row in the pop-up's store list clears the missile panel's
 * selection and refreshes it, and choosing a row in the missile panel does the same to the pop-up.
 * Both show the chosen unit's class sheet in the pop-up's STATPARENT. The missile panel and its
 * two sub-panels pass their button presses to OnSiloCommand, each with its own set of hosts.
 */
#include "screens/military/silo/silo_popup.h"

#include <cstdio>
#include <vector>

#include "records/unit_record.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/facilities/facility_header.h"
#include "screens/military/silo/silo_panels.h"
#include "screens/common/units/unit_tab_figures.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/common/units/unit_lists.h"
#include "screens/military/facilities/base_popup.h"
#include "screens/military/department/military_figures.h"
#include "screens/military/facilities/facility_popups.h"
#include "screens/military/production/production_lists.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/object_hex.h"
#include "world/record_helpers.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

// The stored list keeps its rows' indicators; several rows may be chosen.
// The schedule box of the schedule set the silo pop-up uses.
constexpr size_t kSiloPopupCalendar = 2;

// A single class-sheet screen shared by the pop-up's store list, the missile panel and the
// production-list handlers.
Screen* SiloClassSheet() { return &g_screens.unitPicturePanels[0]; }

// A null list is accepted, so either screen can clear the other's choice before that list is
// bound.
void DeselectRows(ListBoxControl* list) {
  if (list) ListDeselectAll(list);
}

}  // namespace

// Empties the holder that Refresh fills with the missiles in store.
SiloPopup::~SiloPopup() { ListHolderClear(stored); }

// Refresh and the command handlers test storedList and statParent for null, so a form that lacks a
// tag still works.
void SiloPopup::BindControls() {
  storedList = MakeStockList(*this, "STOREDLIST");
  subParent3 = Tag(currentForm, "SUBPARENT3");
  subParent4 = Tag(currentForm, "SUBPARENT4");
  statParent = Tag(currentForm, "STATPARENT");
  mParent2 = Tag(currentForm, "MPARENT2");
  hideBox = Tag(currentForm, "HIDEBOX");
}

// The stats box stays hidden until a row with a live class is chosen. The missile panel docks into
// SUBPARENT4 with id 0.
void SiloPopup::OnOpen() {
  if (!OpenStepping()) return;
  // The header, the actions panel and the map's focus on the silo's hex.
  FillBaseHeader(currentForm, cellIndex, subParent3);
  SetHidden(Tag(currentForm, "HIDEBOX2"), false);
  SetHidden(statParent, true);
  g_screens.siloMissiles.Show(0, subParent4);
}

void SiloPopup::Refresh() {
  if (!currentForm) return;
  UpdateNextPrevButtons(parameterList, currentForm);
  int32_t storedPoints = 0, capacity = 0, queueUsed = 0, queueSize = 0;
  bool live = false, active = false, building = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    World& w = g_world;
    // The region's production queue and its size, as the army page shows them.
    const MilitaryFigures figures = LocalMilitaryFigures(w);
    // The queue in use is the sum of the per-entry usage.
    for (const uint16_t used : figures.productionCapacityUsed) queueUsed += used;
    queueSize = figures.productionCapacity;
    // A cell index past the map is treated the same as a hex with no silo.
    const UnitRecord* silo = cellIndex < w.cells.size() ? HeaderFacility(w, cellIndex) : nullptr;
    live = silo != nullptr;
    if (silo) {
      active = ReadFacilityHeader(w, cellIndex).active;
      building = FacilityBuilding(silo);
      storedPoints = SiloStoredPoints(w, *silo);
      const UnitClassRecord* cls = ClassRecordAt(w, silo->classIndex);
      // If the class record is missing, the capacity shows as 0.
      capacity = cls ? SiloCapacityPoints(*cls, silo->strength) : 0;
    }
    if (storedList) {
      // The list is rebuilt from scratch, so the chosen row ids and the scroll offset are read
      // first. They are applied again only after FillUnitList has created the new rows and the
      // layout has run.
      const int32_t keptScroll = storedList->scrollOffset;
      std::vector<int32_t> chosen;
      for (Control* row = ListNextSelected(storedList, nullptr); row; row = ListNextSelected(storedList, row))
        chosen.push_back(row->id);
      ListClear(storedList, 0);
      CollectStoredMissiles(w, stored);
      FillUnitList(w, storedList, stored, false, false, -1);
      ListApplyToItems(storedList, chosen);
      ListLayoutRows(storedList);
      storedList->scrollOffset = keptScroll;
    }
  }
  // A silo gone since the pop-up opened leaves the figures as they were.
  if (!live) return;
  ShowStatusBox(building);
  SetInt(Tag(currentForm, "SILO1"), storedPoints);
  SetInt(Tag(currentForm, "SILO2"), capacity);
  SetInt(Tag(currentForm, "QUEUE"), queueUsed);
  SetInt(Tag(currentForm, "CAPACITY"), queueSize);
  // OFFLINE is shown only while the silo is inactive.
  SetHidden(Tag(currentForm, "OFFLINE"), active);
}

void SiloPopup::OnCommand(Control* control, int32_t controlId) {
  if (!control) return;
  const bool next = Is(control, "NEXTBUT"), previous = Is(control, "PREVBUT");
  if (next || previous) {
    // Steps the parameter list one entry forward or back.
    SelectListItem(*this, next ? 1 : -1);
  } else if (Is(control, "RENBASEBUT")) {
    StartBaseRename(currentForm);
  } else if (Is(control, "CLOSEBUT")) {
    Close();
  } else if (Is(control, "CONSTRUCT")) {
    MissileStockPopup& stock = g_screens.missiles;
    // The production pop-up opens on an emptied parameter list.
    if (stock.parameterList) stock.parameterList->entries.clear();
    stock.Popup(kKeepScreenId, nullptr);
  } else if (Is(control, "DEPLOY") || Is(control, "ALL")) {
    // A stored missile deploys into a launcher, and this pop-up's is the
    // silo: placed on the map, a missile built into the store would stand
    // nowhere.
    uint32_t silo = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      if (const UnitRecord* f = cellIndex < g_world.cells.size() ? HeaderFacility(g_world, cellIndex) : nullptr)
        silo = f->id;
    }
    // If no silo was found, nothing is posted. The second argument passes whether ALL was pressed,
    // and the pop-up refreshes either way.
    if (silo != 0) PostBaseUnitOrders(storedList, Is(control, "ALL"), silo, -1, true, false);
    Refresh();
  } else {
    OnProductionListCommand(currentForm, control, controlId,
                            ProductionListHosts{.classSheet = SiloClassSheet(), .classSheetParent = mParent2});
    // A store-list row id of 0, or a unit with no live class, leaves the class sheet as it was.
    if (control == storedList && controlId != 0) {
      int32_t classIndex = 0;
      {
        plat::CriticalSectionLock lock(g_simulationLock);
        if (const UnitRecord* unit = LiveTabUnit(controlId)) classIndex = unit->classIndex;
      }
      if (classIndex != 0 && statParent) {
        SetHidden(statParent, false);
        SiloClassSheet()->Show(classIndex, statParent);
      }
    }
  }
}

void SiloPopup::OnActivate(Control* control, int32_t controlId) {
  OnProductionListEvent(currentForm, control, controlId, nullptr, nullptr, 0);
}

// Only one of the two lists keeps a choice: a store-list row clears the missile panel's selection.
// The production handler then runs for every change.
void SiloPopup::OnControlChange(Control* control, int32_t row) {
  if (control && control == storedList && row != 0) {
    DeselectRows(g_screens.siloMissiles.list);
    g_screens.siloMissiles.Refresh();
  }
  OnProductionListChange(currentForm, control, ListCurrentUnit(control), 1, SiloClassSheet());
}


// The docked panels under the pop-up may show what it changed.
int32_t SiloPopup::Close(int32_t noReturn) {
  // The base close runs first, so the docked screens refresh only after the pop-up has gone.
  const int32_t result = Screen::Close(noReturn);
  RefreshHostedDockScreens(g_screens);
  return result;
}

void SiloMissilePanel::BindControls() {
  list = MakeListBox("LIST1", 0, currentForm, kListIndicators, this);
  misParent2 = Tag(currentForm, "MISPARENT2");
}

// Reopening starts with an empty list, no selection and the scroll at the top.
void SiloMissilePanel::OnOpen() {
  if (!list) return;
  ListClear(list, 0);
  list->selectedId = 0;
  list->scrollOffset = 0;
}

void SiloMissilePanel::Refresh() { FillMissileHeader(list, currentForm); }

void SiloMissilePanel::OnCommand(Control* control, int32_t value) {
  // With no list, missile id 0 is passed, meaning that no missile is chosen.
  const uint32_t missile = list ? static_cast<uint32_t>(list->selectedId) : 0u;
  // This panel passes every host: the target panel, itself for refreshing, and the schedule panel
  // to launch with.
  OnSiloCommand({.targetPanel = g_screens.siloTarget.get(), .refresh = this, .launch = g_screens.siloSchedule.get()}, missile,
                control, currentForm, value);
}

void SiloMissilePanel::OnControlChange(Control* control, int32_t row) {
  if (control && control == list && row != 0) {
    DeselectRows(g_screens.siloPopup.storedList);
    g_screens.siloPopup.Refresh();
  }
  // The row is drawn from the changed row id, but the class sheet follows the list's current
  // selection.
  DrawSiloMissileRow(control, currentForm, static_cast<uint32_t>(row));
  const uint32_t missile = list ? static_cast<uint32_t>(list->selectedId) : 0u;
  if (missile == 0) return;
  int32_t classIndex = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (const UnitRecord* unit = LiveTabUnit(missile)) classIndex = unit->classIndex;
  }
  Control* statParent = g_screens.siloPopup.statParent;
  if (classIndex != 0 && statParent) {
    SetHidden(statParent, false);
    SiloClassSheet()->Show(classIndex, statParent);
  }
}

namespace {

// Attaches under the missile panel's MISPARENT2 and keeps the missile it opened with. Its orders
// refresh the missile panel and may launch through the schedule panel.
class SiloTargetPanel : public SiloMissileSubPanel {
 public:
  SiloTargetPanel() : SiloMissileSubPanel("POPUP_SILO1g1", FormLookups{.tags = kMissileTargetTags, .ids = {}}) {}
  void BindControls() override { hostLink = &g_screens.siloMissiles.misParent2; }
  void OnOpen() override { KeepMissile(); }
  void OnCommand(Control* control, int32_t value) override {
    OnSiloCommand({.refresh = &g_screens.siloMissiles, .launch = g_screens.siloSchedule.get()}, missile, control,
                  currentForm, value);
  }
};

// Docks the calendar numbered kSiloPopupCalendar in CALPARENT. It passes only a refresh host, so
// it supplies no launch panel.
class SiloSchedulePanel : public SiloMissileSubPanel {
 public:
  SiloSchedulePanel() : SiloMissileSubPanel("POPUP_SILO1g2", FormLookups{.tags = kLaunchScheduleTags, .ids = {}}) {}
  void BindControls() override { hostLink = &g_screens.siloMissiles.misParent2; }
  void OnOpen() override {
    KeepMissile();
    g_screens.diplomacySchedule[kSiloPopupCalendar].Show(0, Tag(currentForm, "CALPARENT"));
  }
  void OnCommand(Control* control, int32_t value) override {
    OnSiloCommand({.refresh = &g_screens.siloMissiles}, missile, control, currentForm, value);
  }
};

}  // namespace

// These factories are the only way to reach the two sub-panel classes from outside the file.
std::unique_ptr<Screen> MakeSiloTargetPanel() { return std::make_unique<SiloTargetPanel>(); }
std::unique_ptr<Screen> MakeSiloSchedulePanel() { return std::make_unique<SiloSchedulePanel>(); }
