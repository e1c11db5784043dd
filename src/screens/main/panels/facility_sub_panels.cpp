/*
 * Drives three panels docked under the map screen's facility actions. Each panel reads the
 * selected facility from the world under the simulation lock, then fills its tagged controls, and
 * its id selects which variant it shows. The confirm box shows the removal time; on YES it passes
 * the hex's units to ApplyToUnitsAtHex and then posts the hex-stack command. YES and NO both hand
 * control back to the facility actions. The rally panel picks a point, shows its distance and name
 * and can recentre the map on it, while the reserve panel shows upkeep, reserve force and stored
 * units.
 */
#include "screens/main/panels/facility_sub_panels.h"

#include <cstdio>
#include <cstring>

#include "app/duration_text.h"
#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/main/map/map_view.h"
#include "screens/common/frame/map_click.h"
#include "screens/common/facilities/facility_figures.h"
#include "screens/main/panels/map_screen.h"
#include "screens/common/units/hex_unit_actions.h"
#include "screens/screen_set.h"
#include "sim/facility_command_args.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "units/hex_geometry.h"
#include "world/hex_extra.h"
#include "world/hex_stack_chains.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace {

// Values of id for FacilityConfirmBox: with 2 the box is the destroy variant and the posted
// command carries value 1; any other id, 1 included, posts value 0.
constexpr intptr_t kSubConfirmCancel = 1;
constexpr intptr_t kSubConfirmDestroy = 2;
// Values of id for RallyPointPanel: 0 shows only HEADER, 1 shows RALLY and 2 shows SELECT; any
// higher value hides all three.
constexpr intptr_t kSubRallySet = 1;
constexpr intptr_t kSubRallyPicking = 2;

// Refreshes the owner of the panel docked at the second level only when that level is open and has
// a first child with an owner, then shows the facility actions again with kKeepScreenId.
void ReturnToActions() {
  Control* host = DockHost(g_screens, kDockLevelSecond);
  if (g_ui.panelDepth >= kDockLevelSecond && host && host->firstChild && host->firstChild->owner)
    host->firstChild->owner->Refresh();
  // The actions take the box's place again.
  g_screens.mapScreen.facilityActions.Show(kKeepScreenId, nullptr);
}

}  // namespace

void FacilityConfirmBox::BindControls() { hostLink = &g_screens.mapScreen.facilityActions.parent1; }

// Figures are copied into locals under the simulation lock, and the controls are set only after
// the lock is released. id is the removal kind passed to RemovalDays; for id 2 CONFIRM is hidden
// and CONFIRM2 shown, for id 1 CONFIRM stays shown and is marked selected.
void FacilityConfirmBox::Refresh() {
  if (!currentForm) return;
  float days = 0.0f;
  bool baseText = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const FacilityView v = ViewSelectedFacility(g_world);
    days = RemovalDays(g_world, v, static_cast<int32_t>(id));
    // BASETEXT shows only when a facility is present with a class that IsRallyBaseClass accepts.
    baseText = v.present && v.cls && IsRallyBaseClass(*v.cls);
  }
  ControlSetText(Tag(*this, "DAYS"), FormatDuration(days).c_str());
  SetHidden(Tag(*this, "BASETEXT"), !baseText);
  Control* confirm = Tag(*this, "CONFIRM");
  SetControlFlag(confirm, kStateSelected, id == kSubConfirmCancel);
  SetHidden(confirm, id == kSubConfirmDestroy);
  SetHidden(Tag(*this, "CONFIRM2"), id != kSubConfirmDestroy);
}

// Controls other than YES and NO are ignored; both of those close the box through ReturnToActions,
// and only YES posts a command.
void FacilityConfirmBox::OnCommand(Control* control, int32_t) {
  if (!control) return;
  const bool yes = ControlTagMatches(control->tag, "YES");
  if (!yes && !ControlTagMatches(control->tag, "NO")) return;
  if (yes) {
    uint32_t hex = 0;
    const HexCell* cell = nullptr;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      const FacilityView v = ViewSelectedFacility(g_world);
      hex = v.packed;
      cell = v.cell;
    }
    // Nothing is posted when no facility cell is selected.
    if (cell) {
      // The stored units leave before their facility goes.
      ApplyToUnitsAtHex(g_screens, cell);
      // The value is 1 for the destroy box (id 2) and 0 otherwise.
      PostArgs(kCmdHexStack291, HexValueArgs{.hex = hex, .value = id == kSubConfirmDestroy ? 1u : 0u});
    }
  }
  ReturnToActions();
}

void RallyPointPanel::BindControls() { hostLink = &g_screens.mapScreen.facilityActions.rallyParent; }

// shownPoint is chosen in order: the hovered hex while the map is picking an object destination,
// else the present unit's shown destination order, else the facility's own hex, with 0 when no
// cell is selected. It is stored for OnCommand.
void RallyPointPanel::Refresh() {
  if (!currentForm) return;
  SetHidden(Tag(*this, "HEADER"), id >= kSubRallySet);
  SetHidden(Tag(*this, "RALLY"), id != kSubRallySet);
  SetHidden(Tag(*this, "SELECT"), id != kSubRallyPicking);
  char distance[48] = {};
  char city[kHexNameMax + 1] = {};
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const FacilityView v = ViewSelectedFacility(w);
    const HexPosition& hover = w.gameState.viewHex;
    if (g_screens.mapClickMode == kClickObjectDestination) {
      shownPoint = MakeHexPos(hover.x, hover.y);
    } else if (v.present && v.present->ordersShown[kDestination] != 0) {
      shownPoint = v.present->ordersShown[kDestination];
    } else {
      shownPoint = v.cell ? v.packed : 0;
    }
    if (shownPoint != 0) {
      const HexMapShape shape = MapShape(w);
      // Distance runs from the facility hex to shownPoint; in km it is hexes times the map's
      // hexScale, so 3 hexes at a scale of 10 reads " 3.0 km", the %4.1f padding to four
      // characters.
      const auto hexes = static_cast<float>(HexDistance(shape, v.packed, shownPoint));
      if (g_uiOptions.bdistancehexes) {
        std::snprintf(distance, sizeof distance, "%4.1f Hexes", static_cast<double>(hexes));
      } else {
        const float km = hexes * static_cast<float>(w.mapHeader.hexScale);
        std::snprintf(distance, sizeof distance, "%4.1f km", static_cast<double>(km));
      }
      const int64_t at = HexCellIndex(shape, shownPoint);
      const HexUnitStack* stack = at >= 0 ? LoadHexStack(w.cells[static_cast<size_t>(at)]) : nullptr;
      // strncpy copies at most kHexNameMax bytes into a zeroed buffer one byte longer, so city
      // stays terminated.
      if (stack && stack->extra && stack->extra->text) std::strncpy(city, stack->extra->text, kHexNameMax);
      // Without a name the hex is shown by coordinates; x is wrapped into 0..width-1, so x = -1 on
      // a 100-wide map shows X:099, and a width of 0 or less is taken as 1 to avoid dividing by
      // zero.
      if (!city[0]) {
        const int32_t width = w.mapWidth > 0 ? w.mapWidth : 1;
        const int32_t x = ((HexX(shownPoint) % width) + width) % width;
        std::snprintf(city, sizeof city, "X:%03d Y:%03d", x, HexY(shownPoint));
      }
    }
  }
  Control* centre = Tag(*this, "CENTRE");
  // With no point, CENTRE is hidden and DISTANCE and CITY keep whatever text they had before.
  if (shownPoint == 0) {
    SetHidden(centre, true);
    return;
  }
  ControlSetText(Tag(*this, "DISTANCE"), distance);
  ControlSetText(Tag(*this, "CITY"), city);
  SetHidden(centre, false);
}

// Uses the shownPoint stored by the last Refresh, not a fresh read of the world.
void RallyPointPanel::OnCommand(Control* control, int32_t) {
  if (control && ControlTagMatches(control->tag, "CENTRE") && shownPoint != 0)
    CentreMapOnHex(g_mapView, shownPoint);
}

void ReserveForcePanel::BindControls() { hostLink = &g_screens.mapScreen.facilityActions.parent2; }

// Upkeep, local reserve force and the count of reserve units at the selected hex are read under
// the lock; stored stays 0 without a cell, and a negative reserve is shown as 0.
void ReserveForcePanel::Refresh() {
  if (!currentForm) return;
  float yearly = 0.0f, reserve = 0.0f;
  int32_t stored = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const FacilityView v = ViewSelectedFacility(w);
    yearly = FacilityUpkeepPerYear(w, v);
    reserve = LocalReserveForce(w);
    if (v.cell) stored = CountReserveUnitsAtHex(w, *v.cell);
  }
  if (Control* c = Tag(*this, "ANNCOST")) SetControlNumberText(0, 0, "", 1, "", 0, static_cast<double>(yearly), c);
  if (Control* c = Tag(*this, "RESFORCE"))
    SetControlNumberText(0, 0, "", 0, "", 0, static_cast<double>(reserve < 0.0f ? 0.0f : reserve), c);
  char count[16];
  std::snprintf(count, sizeof count, "%d", stored);
  ControlSetText(Tag(*this, "RESUNITS"), count);
}
