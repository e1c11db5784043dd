/*
 * Works out the cost, build time and supply figures for placing the class chosen on the map, and
 * writes them into the form of a popup with docked side panels. Every world read happens under
 * g_simulationLock, and the texts are written only after the lock is released. OnOpen takes the
 * class from the map placement state and resets strength and steps to 1. It then shows the
 * strength panel for production classes or the staff panel for settlement classes, and fills the
 * costs. The strength panel's slider writes popup.strength back and asks for the costs again. OK
 * places the facility at that strength, and closing leaves placement mode unless repeat is on.
 */
#include "screens/main/popups/upgrade_popup.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/duration_text.h"
#include "app/number_text.h"
#include "platform/fpenv.h"
#include "platform/threads.h"
#include "records/hex_cell.h"
#include "records/player_record.h"
#include "screens/common/figure_text.h"
#include "screens/common/facilities/site_figures.h"
#include "screens/common/hex_cell_lookup.h"
#include "screens/common/panel_tint.h"
#include "screens/common/product_period.h"
#include "screens/main/map_input/map_placement.h"
#include "screens/common/frame/map_selection.h"
#include "screens/screen_set.h"
#include "sim/daily/facility_running.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "units/facilities/facility_build.h"
#include "world/local_player.h"
#include "world/text/ui_options.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// Divides the hex level byte to give the percent shown on the supply slider: a level of 50 shows
// as 20 %.
constexpr float kLevelPerPercent = 2.5f;

}  // namespace

// The caller passes the popup's strength as s and its steps as k. Every money figure is multiplied
// by k, while s scales the upkeep, the goods, the build cost and the days.
UpgradeCosts ComputeUpgradeCosts(const World& world, const UnitClassRecord& cls, const HexCell* cell, float s,
                                 float k) {
  UpgradeCosts out;
  const PlayerRecord* localRecord = LocalPlayer(world);
  // With no local player record the default UpgradeCosts is returned untouched.
  if (!localRecord) return out;
  const PlayerRecord& local = *localRecord;
  // The upkeep is priced by the hex owner's GDP a head; with no selected cell the local player
  // stands in for the owner.
  const PlayerRecord& owner = cell ? world.players[CellOwner(cell->word)] : local;
  const float scale = ClassCostScale(world, cls);
  const float w = world.mapHeader.scaleSquared;
  // The upkeep share the day charges the hex's owner (by its GDP a head, as
  // the daily upkeep does) and the running cost at the builder's price
  // level; a type built in no time has no daily share.
  const float perDay = PerBuildDay(cls.price, cls.buildWorkPerPoint);
  // The (s + 1) term makes s = 1 cost twice the upkeep of s = 0.
  const float upkeep = perDay * scale / kWorkingUpkeepDivisor * (s + 1.0f) * owner.gdpPerCapita;
  const float running =
      (cls.flags & (kClassSettlement | kClassRoad)) ? perDay * scale / kRunningPerBuildDayDivisor : 0.0f;
  // Only the running part takes the builder's cost factor. The daily sum is turned into a yearly
  // figure and then divided by the product period divisor.
  out.mainCost = (running * local.costFactor + upkeep) * k * kDaysInYear / ProductPeriodDivisor();
  const FacilityPriceParts price = FacilityPriceOf(world, local, cls);
  out.foundation = kFoundationShare * price.own * local.costFactor * k;
  // Both goods lines scale with the map's scaleSquared and with s, so at s = 0 they are 0.
  out.goodsA = MaterialPrice(local) * cls.firepower * w * k * s;
  out.goodsB = GoodsPrice(local) * cls.resourceB * w * k * s;
  // The upgrade of s size steps: the type and its goods s times, the
  // foundation once.
  out.cost = FacilityBuildCost(price, local.costFactor, s) * k;
  if (cell) {
    // Engineer effort above 1 is damped by a square root, so an effort of 4 counts as 2; values up
    // to 1 are used as they are.
    float e = EngineerEffort(world, *cell);
    if (e > 1.0f) e = std::sqrt(e);
    out.level = HexLevelByte(world, *cell);
    const float factor = SupplyLevelFactor(out.level, HexSupplierRate(world, *cell));
    out.days = cls.buildWorkPerPoint / (factor * e) * s;
  } else {
    // Without a cell there is no supply or engineer factor, and level keeps its default.
    out.days = cls.buildWorkPerPoint * s;
  }
  return out;
}

// Gives the share of the site's need that its supply covers, capped at 1. For example, supply 30
// against need 40 gives 0.75, and any supply at or above the need gives 1.
float StrengthCeiling(const World& world, const UnitClassRecord& cls, int32_t classIndex, const HexCell& cell) {
  const SiteSupply site = HexSiteSupply(world, cell, cls, classIndex, CellOwner(cell.word));
  return site.need > site.supply ? site.supply / site.need : 1.0f;
}

// Does nothing when the popup has no form or the class index finds no record. The colour is the
// hex owner's player colour, or entry 0 when no cell is selected.
void FillUpgradeCosts(UpgradePopup& popup) {
  Control* f = popup.currentForm;
  if (!f) return;
  UpgradeCosts c;
  uint32_t colour = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const UnitClassRecord* cls = ClassRecordAt(w, popup.classIndex);
    if (!cls) return;
    const HexCell* cell = SelectedCell(w);
    c = ComputeUpgradeCosts(w, *cls, cell, popup.strength, popup.steps);
    colour = g_uiOptions.playercolor[cell ? CellOwner(cell->word) : 0];
  }
  SetAmountText(Tag(popup, "MAINCOST"), c.mainCost, 1, 0);
  // The header's selected state follows the day/annual display option.
  SetControlFlag(Tag(popup, "MAINHDR"), kStateSelected, g_uiOptions.dayannual);
  SetAmountText(Tag(popup, "FOUNDATION"), c.foundation, 1, 0);
  SetAmountText(Tag(popup, "ICOST"), c.goodsA, 0, 0);
  SetAmountText(Tag(popup, "MCOST"), c.goodsB, 0, 0);
  SetAmountText(Tag(popup, "COST"), c.cost, 1, 0);
  ControlSetText(Tag(popup, "DAYS"), FormatDuration(c.days).c_str());
  // The supply slider is set to the hex level and outlined in the owner's tint. Its text is the
  // level divided by kLevelPerPercent.
  if (SlideBarControl* bar = AsSlideBar(Tag(popup, "SUPSLDR"))) {
    SliderSetMaxInt(bar, kSupplyLevelBarTop);
    SliderSetValueIntNotify(bar, c.level);
    bar->outlines[kLookNormal] = PanelTint(colour);
    char text[kNumberTextSize];
    FormatNumberText(text, 0, 0, "", 0, " %", 0, static_cast<double>(static_cast<float>(c.level) / kLevelPerPercent));
    ControlSetText(bar, text);
  }
  // A strength of 0.75 shows as 75.
  SetPercentText(Tag(popup, "FACTSTR"), popup.strength * 100.0f);
}

// Maps the slider's 0..1 value linearly onto kSmallestStrength..ceiling, so 1 gives the ceiling
// and 0 gives kSmallestStrength. Without the slider, chosen stays 1.
void FillFactoryCapacity(UpgradeStrengthPanel& panel, UpgradePopup& popup) {
  float chosen = 1.0f;
  if (SlideBarControl* bar = AsSlideBar(Tag(panel, "ADJSTR"))) chosen = SliderGetValueFloat(bar);
  float s = (panel.ceiling - kSmallestStrength) * chosen + kSmallestStrength;
  float capacity = 0.0f;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const UnitClassRecord* cls = ClassRecordAt(w, popup.classIndex);
    const HexCell* cell = SelectedCell(w);
    if (cls && cell) {
      const SiteSupply site = HexSiteSupply(w, *cell, *cls, popup.classIndex, CellOwner(cell->word));
      // The ceiling was read when the panel opened, so the current supply is checked again here.
      // For example, supply 30 against need 40 cuts s = 1 to 0.75.
      if (site.supply < s * site.need) s = site.supply / site.need;
      // Without a class or a selected cell, the capacity stays 0 while s keeps its slider value.
      capacity = SiteOutput(w, *cell, *cls, EffectiveStrength(s), site.need);
    }
  }
  // The popup's strength is what OK later places with and what FillUpgradeCosts prices.
  popup.strength = s;
  SetAmountText(Tag(panel, "FACTCAP"), capacity / ProductPeriodDivisor(), 0, 2);
  SetPercentText(Tag(popup, "FACTSTR"), s * 100.0f);
}

// The panel docks inside the popup's INDPARENT control.
void UpgradeStrengthPanel::BindControls() { host = popup_.indParent; }

// Strength and ceiling are reset to 1 first, so without a class or a cell the ceiling stays 1.
void UpgradeStrengthPanel::OnOpen() {
  popup_.strength = 1.0f;
  ceiling = 1.0f;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const UnitClassRecord* cls = ClassRecordAt(w, popup_.classIndex);
    if (const HexCell* cell = SelectedCell(w); cls && cell)
      ceiling = StrengthCeiling(w, *cls, popup_.classIndex, *cell);
  }
  // The slider and its note appear only when the ceiling exceeds kLeastChosenStrength; otherwise
  // the header is marked selected instead.
  const bool choice = ceiling > kLeastChosenStrength;
  SetHidden(Tag(*this, "ADJSTR"), !choice);
  SetHidden(Tag(*this, "ADJNOTE"), !choice);
  SetControlFlag(Tag(*this, "SETSTRHDR"), kStateSelected, !choice);
  // Starting the slider at its top of 1 makes the first capacity fill use the full ceiling.
  if (SlideBarControl* bar = AsSlideBar(Tag(*this, "ADJSTR"))) {
    SliderSetMaxFloat(bar, 1.0f);
    SliderSetValueFloat(bar, 1.0f);
  }
}

void UpgradeStrengthPanel::Refresh() {
  FillFactoryCapacity(*this, popup_);
  SetControlFlag(Tag(*this, "ANNDAYBUT"), kStateSelected, g_uiOptions.dayannual);
}

// The capacity is filled before the costs because it writes popup.strength, which the cost fill
// then prices.
void UpgradeStrengthPanel::OnControlChange(Control* control, int32_t) {
  if (!control || !ControlTagMatches(control->tag, "ADJSTR")) return;
  FillFactoryCapacity(*this, popup_);
  FillUpgradeCosts(popup_);
}

void UpgradeStaffPanel::BindControls() { host = popup_.indParent; }

// level starts at 1, so without a selected cell the ENGINEER note stays hidden. A missing class
// returns before any text is touched.
void UpgradeStaffPanel::OnOpen() {
  uint8_t capacity = 0, level = 1;
  uint16_t staff = 0;
  bool engineers = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const UnitClassRecord* cls = ClassRecordAt(w, popup_.classIndex);
    if (!cls) return;
    capacity = cls->baseSlots;
    staff = cls->valuePerPoint;
    engineers = (cls->flags & kClassFortifies) != 0;
    if (const HexCell* cell = SelectedCell(w)) level = HexLevelByte(w, *cell);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", capacity);
  ControlSetText(Tag(*this, "CAPACITY"), text);
  SetAmountText(Tag(*this, "STAFF"), staff, 0, 0);
  // The engineer note shows only on a hex whose level byte is 0, and only for a class with the
  // fortifies flag.
  SetHidden(Tag(*this, "ENGINEER"), !(level == 0 && engineers));
}

// indParent is looked up by tag on the current form and may come back null.
void UpgradePopup::BindControls() { indParent = FormFindControlByTag(currentForm, "INDPARENT"); }

void UpgradePopup::OnOpen() {
  classIndex = g_mapPlacement.classIndex;
  uint32_t flags = 0;
  std::string name;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (const UnitClassRecord* cls = ClassRecordAt(g_world, classIndex)) {
      flags = cls->flags;
      // The copy is bounded by the field's size, so a name filling the whole array needs no
      // terminator. A missing class leaves the name empty and the flags 0, which hides indParent
      // below.
      name.assign(cls->name, strnlen(cls->name, sizeof cls->name));
    }
  }
  ControlSetText(Tag(*this, "BUILDWHAT"), ("Build " + name).c_str());
  strength = 1.0f;
  steps = 1.0f;
  SetHidden(indParent, false);
  // A class with both flags gets the strength panel, because production is tested first.
  if (flags & kClassProduction) {
    strengthPanel.Show(kKeepScreenId, indParent);
  } else if (flags & kClassSettlement) {
    staffPanel.Show(kKeepScreenId, indParent);
  } else {
    SetHidden(indParent, true);
  }
  SetControlFlag(Tag(*this, "CONFIRMBUT"), kStateSelected, g_mapPlacement.placementConfirm);
  SetControlFlag(Tag(*this, "REPEATBUT"), kStateSelected, g_mapPlacement.placementRepeat);
  FillUpgradeCosts(*this);
}

// The form is closed first. Placement mode is cancelled afterwards unless repeat is set, in which
// case the map stays ready for another build.
int32_t UpgradePopup::Close(int32_t noReturn) {
  const int32_t r = ClosePopupForm(g_ui, currentForm, noReturn, 0);
  if (!g_mapPlacement.placementRepeat) CancelMapPlacement(g_screens);
  return r;
}

void UpgradePopup::OnCommand(Control* control, int32_t) {
  if (!control) return;
  if (ControlTagMatches(control->tag, "CANBUT")) {
    Close(0);
  } else if (ControlTagMatches(control->tag, "OKBUT")) {
    PlaceFacilityAtHex(g_screens, strength);
    Close(0);
  } else if (ControlTagMatches(control->tag, "CONFIRMBUT")) {
    // Each toggle is copied into the placement state, and the docked panels are refreshed to show
    // it.
    g_mapPlacement.placementConfirm = control->Selected() ? 1 : 0;
    RefreshDockedPanels(g_screens);
  } else if (ControlTagMatches(control->tag, "REPEATBUT")) {
    g_mapPlacement.placementRepeat = control->Selected() ? 1 : 0;
    RefreshDockedPanels(g_screens);
  }
}

void OpenUpgradePopup(UpgradePopup& popup) { popup.Popup(kKeepScreenId, nullptr); }
