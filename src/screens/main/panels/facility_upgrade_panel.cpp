/*
 * Previews placing a facility of the unit class given by id at the map's view hex. It shows the
 * class icon and name and the efficiency, cost, foundation, build time, supply and hex capacity
 * from PreviewBuild, plus the local player's treasury and unpaid build cost. Which boxes are
 * visible follows the class flags and whether the build is refused. The period, confirm and repeat
 * buttons mirror options that OnCommand writes back.
 */
#include "screens/main/panels/facility_upgrade_panel.h"

#include <cstring>
#include <string>

#include "app/duration_text.h"
#include "platform/threads.h"
#include "records/hex_cell.h"
#include "records/player_record.h"
#include "screens/common/figure_text.h"
#include "screens/common/hex_cell_lookup.h"
#include "screens/common/product_period.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/facilities/site_figures.h"
#include "screens/common/frame/map_selection.h"
#include "screens/common/units/class_icon.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/screen_manager.h"
#include "units/facilities/facility_build.h"
#include "world/local_player.h"
#include "world/text/ui_options.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

void FacilityUpgradePanel::BindControls() { DockInSecondBotbar2(*this); }

void FacilityUpgradePanel::OnOpen() { ScreenSlotSelectMapMode(g_screens); }

// id is the unit class index being previewed. The simulation lock is held for the whole method,
// every control update included, until it returns.
void FacilityUpgradePanel::Refresh() {
  Control* f = currentForm;
  if (!f) return;
  auto tagged = [f](const char* tag) { return FormFindControlByTag(f, tag); };
  const auto classIndex = static_cast<int32_t>(id);
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& world = g_world;
  const UnitClassRecord* cls = ClassRecordAt(world, classIndex);
  // An unknown class leaves the form as it was.
  if (!cls) return;
  const uint32_t flags = cls->flags;
  DrawUnitClassIcon(classIndex, nullptr, cls, tagged("INDICON"), true, -1);
  // strnlen bounds the name by its array, so a name filling the whole array without a terminator
  // is still cut at the array's size.
  ControlSetText(tagged("UPGRADE"), std::string(cls->name, strnlen(cls->name, sizeof cls->name)).c_str());
  Control* time = tagged("TIME");
  // TIME is unmarked first and marked again below only when the hex has no supply.
  SetControlFlag(time, kStateSelected, 0);
  // The HIDEBOX2 state set here is overridden in both branches below.
  SetHidden(tagged("HIDEBOX1"), !(flags & kClassProduction));
  SetHidden(tagged("HIDEBOX2"), (flags & kClassRoad) != 0);
  SetHidden(tagged("SYNTH"), !(flags & kClassFullAvailability));

  const HexCell* cell = CellAtPosition(world, world.gameState.viewHex);
  const BuildPreview p = PreviewBuild(world, classIndex, cell);
  SetPercentText(tagged("FACTSTR"), p.eff * 100.0f);
  SetAmountText(tagged("COST"), p.cost, 1, 0);
  SetAmountText(tagged("FOUNDATION"), p.foundation, 1, 0);
  // Without a cell at the view hex there is no supply or capacity to show: INVBUILD is shown and
  // HIDEBOX2 is hidden whatever the class.
  if (!cell) {
    ControlSetText(time, FormatDuration(p.days).c_str());
    ControlSetText(tagged("SUPPLY"), "N/A");
    SetHidden(tagged("HEXCAP"), true);
    SetHidden(tagged("INVBUILD"), false);
    SetHidden(tagged("HIDEBOX2"), true);
  } else {
    if (p.supplied) {
      ControlSetText(time, FormatDuration(p.days).c_str());
    } else {
      ControlSetText(time, "No Supply");
      SetControlFlag(time, kStateSelected, 1);
    }
    // Supply is shown as a share of kFullSupplyLevel, so a level of half that constant reads 50%.
    SetPercentText(tagged("SUPPLY"), p.level / kFullSupplyLevel * 100.0f);
    Control* capacity = tagged("HEXCAP");
    SetHidden(capacity, false);
    SetAmountText(capacity, p.output / ProductPeriodDivisor(), 0, 2);
    // A refused build shows INVBUILD and hides HIDEBOX2; road classes hide HIDEBOX2 as well.
    SetHidden(tagged("INVBUILD"), !p.refused);
    SetHidden(tagged("HIDEBOX2"), p.refused || (flags & kClassRoad));
  }

  const PlayerRecord* localRecord = LocalPlayer(world);
  // Without a local player record the treasury, shortage and option buttons are left untouched.
  if (!localRecord) return;
  const PlayerRecord& local = *localRecord;
  SetAmountText(FormFindControlById(f, 1), local.treasury, 1, 0);
  // The negated comparison hides SHORTBOX2 for a zero, negative or NaN unpaid cost.
  SetHidden(tagged("SHORTBOX2"), !(local.turnUnpaidBuildCost > 0.0f));
  SetAmountText(tagged("SHORTAGE2"), local.turnUnpaidBuildCost, 1, 0);
  Control* period = tagged("ANNDAYBUT");
  // ANNDAYBUT and MAXOUT both mirror the dayannual option; ANNDAYBUT is shown only for production
  // classes.
  SetControlFlag(period, kStateSelected, g_uiOptions.dayannual);
  SetHidden(period, !(flags & kClassProduction));
  SetControlFlag(tagged("MAXOUT"), kStateSelected, g_uiOptions.dayannual);
  SetControlFlag(tagged("CONFIRMBUT"), kStateSelected, g_mapPlacement.placementConfirm);
  SetControlFlag(tagged("REPEATBUT"), kStateSelected, g_mapPlacement.placementRepeat);
}

// pressed is the control's selected state, read before the null check but guarded against null.
// ANNDAYBUT changes the product period and redraws the panel at once; CONFIRMBUT and REPEATBUT
// only store the state in g_mapPlacement, which Refresh reads back.
void FacilityUpgradePanel::OnCommand(Control* control, int32_t) {
  const int32_t pressed = control && control->Selected() ? 1 : 0;
  if (!control) {
    return;
  } else if (ControlTagMatches(control->tag, "ANNDAYBUT")) {
    SetProductPeriod(pressed != 0);
    Refresh();
  } else if (ControlTagMatches(control->tag, "CONFIRMBUT")) {
    g_mapPlacement.placementConfirm = pressed;
  } else if (ControlTagMatches(control->tag, "REPEATBUT")) {
    g_mapPlacement.placementRepeat = pressed;
  }
}
