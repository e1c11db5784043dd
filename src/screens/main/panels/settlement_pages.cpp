/*
 * Pages of the settlement and facility side panels, each refilling its controls from a
 * SettlementView of the selected hex taken under the simulation lock. ViewSelectedHex gathers the
 * cell, the packed position, ownership, the active lead and its build state. It shows the lead's
 * class only to the hex's owner, or to anyone once the lead is no longer provisional. Pages show
 * population, construction progress and days left, condition, and output with the share of local
 * demand it meets. The output page docks a confirm or cancel sub-page, which posts an output
 * command and then reopens its host.
 */
#include "screens/main/panels/settlement_pages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/duration_text.h"
#include "app/number_text.h"
#include "platform/threads.h"
#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/figure_text.h"
#include "screens/common/facilities/site_figures.h"
#include "screens/common/frame/map_selection.h"
#include "screens/screen_set.h"
#include "sim/daily/product_fields.h"
#include "sim/facility_command_args.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "units/class_fields.h"
#include "units/facilities/facility_build.h"
#include "units/hex_owner.h"
#include "world/hex_extra.h"
#include "world/local_player.h"
#include "world/owner_class_scale.h"
#include "world/record_helpers.h"
#include "world/text/text_lists.h"
#include "world/text/ui_options.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// Longest hex label copied from the stack's extra text.
constexpr size_t kLabelNameMax = 47;
// Row id of the single placeholder row.
constexpr int32_t kNoRowsId = 40;
// Product p's row gets id kFirstProductRowId + p; for example, product 3 gets id 24.
constexpr int32_t kFirstProductRowId = 21;
// Cancelling a production facility's output posts the stop command only at this strength or above;
// below it, the target level is restored.
constexpr float kLeastCancelStrength = 0.1f;

// Re-opens the page's host and the docked panels below the main one.
void ReopenHost(Screen* host) {
  if (host) {
    host->OnOpen();
    host->Refresh();
  }
  RefreshDockedPanels(g_screens, 0);
}

std::string ProductText(TextListId list, int p) {
  const char* t = TextListEntry(g_textLists, list, p);
  // A missing text entry gives an empty string instead of null.
  return t ? t : "";
}

// The work the lead still needs, kept as strength times the build time. A
// site placed today stands as the order's display copy alone until the turn
// takes the order up: it reads as a whole one not yet begun, where the turn
// builds it to the size the hex carries, as the build box counts it.
float BuildWorkLeft(const World& world, const HexCell& cell, const UnitRecord& lead) {
  // A lead that is not provisional, or a provisional one without a class record, reports its
  // stored work.
  if (!(lead.unitFlags & kUnitProvisional)) return lead.buildWork;
  const UnitClassRecord* cls = ClassRecordAt(world, lead.classIndex);
  if (!cls) return lead.buildWork;
  const SiteSupply site = HexSiteSupply(world, cell, *cls, lead.classIndex, CellOwner(cell.word));
  // For example, a carried size of 2 with 5 work per point gives 10.
  return SupplyCarriedSize(site, 1.0f) * cls->buildWorkPerPoint;
}

// The days the lead still needs to be built. The daily pass raises its
// strength by a day's rate over the build time: the hex's supply level and
// supplier's rate, times the engineers at work around it (as the build pop-up
// counts them), twice that for a facility that is not waiting in reserve on
// its build.
float BuildDaysLeft(const World& world, const HexCell& cell, const UnitRecord& lead) {
  float e = EngineerEffort(world, cell);
  // Effort above 1 is damped by its square root, so an effort of 9 counts as 3; an effort of 1 or
  // less is used unchanged.
  if (e > 1.0f) e = std::sqrt(e);
  float rate = SupplyLevelFactor(HexLevelByte(world, cell), HexSupplierRate(world, cell)) * e;
  const OrderBlock& o = lead.ordersShown;
  // The rate doubles unless the lead is both in reserve and holding its slot.
  if (!((o[kPostureBits] & kPostureInReserve) && (o[kStateFlags] & kStateHeldSlot))) rate *= 2.0f;
  return BuildWorkLeft(world, cell, lead) / rate;
}

}  // namespace

SettlementView ViewSelectedHex(const World& world) {
  SettlementView v;
  const HexPosition& hex = world.gameState.currentHex;
  // Returns an empty view when no hex is selected ((0,0)) or when the cell index is outside the
  // cell table.
  if ((hex.x == 0 && hex.y == 0) || hex.cellIndex >= world.cells.size()) return v;
  v.cell = &world.cells[hex.cellIndex];
  // x goes in the low 16 bits and y in the high 16: x 3, y 2 packs to 0x00020003.
  v.packed = static_cast<uint16_t>(hex.x) | static_cast<uint32_t>(static_cast<uint16_t>(hex.y)) << 16;
  v.ownHex = CellOwner(v.cell->word) == world.gameState.localPlayer;
  v.lead = GetActiveObject(v.cell, false);
  if (!v.lead) return v;
  const OrderBlock& o = v.lead->ordersShown;
  // Under construction needs both the construction posture and the held slot.
  v.underConstruction = (o[kPostureBits] & kPostureUnderConstruction) && (o[kStateFlags] & kStateHeldSlot);
  v.repairOrdered = (o[kStateFlags] & kStatePausedBuild) != 0;
  // Another player's provisional lead leaves cls null, so the pages show no class for that hex.
  if (v.ownHex || !(v.lead->unitFlags & kUnitProvisional)) {
    v.classIndex = v.lead->classIndex;
    v.cls = ClassRecordAt(world, v.classIndex);
  }
  return v;
}

float SettlementPopulation(const World& world, const HexCell& cell) { return HexPeopleWeight(world, cell); }

// The checks run in this order: level byte 0 gives 6, no lead gives 1, not in reserve gives 0,
// mode C gives 3, under construction with repair ordered gives 5, under construction alone gives
// 2, and anything else gives 1.
int32_t SettlementStatus(const World& world, const SettlementView& view) {
  if (view.cell && HexLevelByte(world, *view.cell) == 0) return 6;
  if (!view.lead) return 1;
  const OrderBlock& o = view.lead->ordersShown;
  if (!(o[kPostureBits] & kPostureInReserve)) return 0;
  if (o[kStateFlags] & kStateModeC) return 3;
  if (view.underConstruction && view.repairOrdered) return 5;
  if (view.underConstruction) return 2;
  return 1;
}

void SettlementUpgradePage::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const SettlementView v = ViewSelectedHex(g_world);
  std::string text;
  // Population settlements show the hex label, cut at kLabelNameMax characters.
  if (v.cls && (v.cls->flags & kClassSettlementPopulation)) {
    const HexUnitStack* stack = LoadHexStack(*v.cell);
    if (stack && stack->extra && stack->extra->text)
      text.assign(stack->extra->text, strnlen(stack->extra->text, kLabelNameMax));
  } else if (v.cls) {
    // The class name is read only up to the field's size, so the copy stops at the field's end
    // even without a terminator.
    text.assign(v.cls->name, strnlen(v.cls->name, sizeof v.cls->name));
  }
  ControlSetText(Tag(*this, "UPGRADE"), text.c_str());
}

void SettlementPopulationPage::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const SettlementView v = ViewSelectedHex(g_world);
  SetAmountText(Tag(*this, "POPULATION"), v.cell ? SettlementPopulation(g_world, *v.cell) : 0.0f, 0, 0);
}

void SettlementConstructionPage::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  const SettlementView v = ViewSelectedHex(w);
  SetPercentText(Tag(*this, "CONSTRUCT"), v.lead ? v.lead->strength * 100.0f : 0.0f);
  // Days left are worked out only when both a lead and a cell exist; with no lead the page shows
  // "0 Days".
  const float days = v.lead && v.cell ? BuildDaysLeft(w, *v.cell, *v.lead) : 0.0f;
  ControlSetText(Tag(*this, "DAYS"), v.lead ? FormatDuration(days).c_str() : "0 Days");
  float perDay = 0.0f;
  // Daily cost is the price spread over build days, scaled by the local cost factor and the class
  // cost scale.
  if (v.cls)
    perDay = PerBuildDay(v.cls->price, v.cls->buildWorkPerPoint) * LocalCostFactor(w) *
             ClassCostScale(w, *v.cls);
  SetAmountText(Tag(*this, "CONSTRUCT3"), perDay, 1, 0);
}

void SettlementConditionPage::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const SettlementView v = ViewSelectedHex(g_world);
  // Condition caps strength at 1, so it never reads above 100%.
  SetPercentText(Tag(*this, "CONDITION"), v.lead ? std::min(v.lead->strength, 1.0f) * 100.0f : 0.0f);
}

void FacilityOutputPage::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  const SettlementView v = ViewSelectedHex(w);
  const float strength = v.lead ? v.lead->strength : 0.0f;
  SetPercentText(Tag(*this, "CONDITION"), std::min(strength, 1.0f) * 100.0f);
  SetControlFlag(Tag(*this, "DYTOGGLE"), kStateSelected, g_uiOptions.dayannual);
  float output = 0.0f;
  if (v.cls && v.cell) {
    const SiteSupply site = HexSiteSupply(w, *v.cell, *v.cls, v.classIndex, CellOwner(v.cell->word));
    // Effective strength is the lower of the lead's strength and its supply cover: strength 0.9
    // with supply 3 against need 4 gives 0.75.
    const float eff = std::min(strength, site.need > site.supply ? site.supply / site.need : 1.0f);
    output = SiteOutput(w, *v.cell, *v.cls, EffectiveStrength(eff), site.need);
  }
  SetAmountText(Tag(*this, "CAPACITY"), output / ProductPeriodDivisor(), 0, 2);
  const int p = v.cls ? std::max(MainProduct(*v.cls), 0) : 0;
  const float wanted = LocalOutput(w, p);
  // With no local demand for the product, PROVIDE shows "-" instead of a percentage.
  if (wanted != 0.0f) {
    // Like with like: the site's main product as the region counts its own.
    const float provided = v.cls ? SiteMainProductOutput(w, *v.cls, output) : 0.0f;
    SetPercentText(Tag(*this, "PROVIDE"), provided / wanted * 100.0f);
  } else {
    ControlSetText(Tag(*this, "PROVIDE"), "-");
  }
}

void SettlementOutputConfirm::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  const SettlementView v = ViewSelectedHex(w);
  float eff = 1.0f;
  if (v.cls && v.cell) {
    const SiteSupply site = HexSiteSupply(w, *v.cell, *v.cls, v.classIndex, CellOwner(v.cell->word));
    // Shows supply over need when supply falls short, and 100% otherwise.
    if (site.need > site.supply) eff = site.supply / site.need;
  }
  SetPercentText(Tag(*this, "MAXUPCAP"), eff * 100.0f);
}

void SettlementOutputConfirm::OnCommand(Control* control, int32_t) {
  if (!control) return;
  // OK posts an output level of 1.0 for the selected hex, then reopens the host and the docked
  // panels; cancel only reopens the host.
  if (ControlTagMatches(control->tag, "OKBUT6A")) {
    uint32_t hex = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      // The packed hex is read under the lock, and the command is posted after the lock is
      // released.
      hex = ViewSelectedHex(g_world).packed;
    }
    PostArgs(kCmdSetFacilityOutput, HexOutputArgs{.hex = hex, .level = 1.0f});
    ReopenHost(hostScreen);
  } else if (ControlTagMatches(control->tag, "CANBUT6A")) {
    if (hostScreen) {
      hostScreen->OnOpen();
      hostScreen->Refresh();
    }
  }
}

void SettlementOutputCancel::OnCommand(Control* control, int32_t) {
  if (!control || !ControlTagMatches(control->tag, "CANBUT6B1")) return;
  bool stop = false;
  HexOutputArgs args;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const SettlementView v = ViewSelectedHex(g_world);
    args.hex = v.packed;
    const UnitClassRecord* cls = v.lead ? ClassRecordAt(g_world, v.lead->classIndex) : nullptr;
    // A production-class lead at or above kLeastCancelStrength gets the stop command. Any other
    // lead has its output set back to its target strength, and with no lead, level 0 is posted.
    stop = cls && (cls->flags & kClassProduction) && v.lead->strength >= kLeastCancelStrength;
    args.level = v.lead ? v.lead->targetStrength : 0.0f;
  }
  if (stop) {
    PostArgs(kCmdHexStack292, HexArgs{.hex = args.hex});
  } else {
    PostArgs(kCmdSetFacilityOutput, args);
  }
  ReopenHost(hostScreen);
}

void SettlementOutputPage::BindControls() {
  rawList = MakeListBox("RAWLIST", 0, currentForm, kListIndicators, this);
}

void SettlementOutputPage::Refresh() {
  std::string name, unit;
  // Values are gathered under the lock, and the controls are set after it is released.
  bool building = false, belowFull = false, own = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const SettlementView v = ViewSelectedHex(g_world);
    const int p = v.cls ? std::max(MainProduct(*v.cls), 0) : 0;
    name = ProductText(kListProducts, p);
    unit = "Counted in " + ProductText(kListProdunits, p);
    own = v.ownHex && v.cls && (v.cls->flags & kClassProduction);
    building = v.underConstruction;
    belowFull = v.lead && v.lead->targetStrength < 1.0f;
  }
  ControlSetText(Tag(*this, "OUTPUT"), name.c_str());
  if (rawList) {
    ListClear(rawList, 1);
    ListAddTextItem(rawList, unit.c_str(), kNoRowsId, 0, 0, 0, 0);
    ListLayoutRows(rawList);
  }
  Control* sub = Tag(*this, "SUBPARENT");
  // The sub-panel shows only on the player's own production site, and only while it is building or
  // below a full target.
  SetHidden(sub, !own || !(building || belowFull));
  if (!own) return;
  // Building takes priority: cancel docks while building, and confirm docks only when the target
  // is below full.
  if (building && cancel) {
    cancel->Show(kKeepScreenId, sub);
  } else if (belowFull && confirm) {
    confirm->Show(kKeepScreenId, sub);
  }
}

void CityOutputPage::BindControls() {
  cityOutput = MakeListBox("CITYOUTPUT", 0, currentForm, kListIndicators, this);
  rawList = MakeListBox("RAWLIST", 0, currentForm, kListIndicators, this);
}

void CityOutputPage::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  const SettlementView v = ViewSelectedHex(w);
  if (cityOutput) {
    ListClear(cityOutput, 1);
    if (v.cell) FillRawMaterialList(w, *v.cell, cityOutput);
    ListLayoutRows(cityOutput);
  }
  if (rawList) {
    ListClear(rawList, 1);
    // Lists each product the hex's terrain yields with a positive resource; if none, a single "-"
    // row.
    if (const TerrainRecord* t = v.cell ? TerrainOf(w, *v.cell) : nullptr)
      for (int p = 0; p < kProductCount; ++p)
        if (classfields::TerrainResource(*t, p) > 0.0f)
          ListAddTextItem(rawList, ProductText(kListProducts, p).c_str(), kFirstProductRowId + p, 0, 0, 0, 0);
    if (rawList->rowCount == 0) ListAddTextItem(rawList, "-", kNoRowsId, 0, 0, 0, 0);
    ListLayoutRows(rawList);
  }
}

void FillRawMaterialList(const World& world, const HexCell& cell, ListBoxControl* list) {
  // Starts from the hex's own resources. A production-class lead with product values adds its use:
  // weight times effective strength, scaled by the owner's class scale when that is not 1. For
  // example, weight 2, effective strength 0.5 and scale 1.5 add 1.5.
  SiteSupply site = HexSiteResources(world, cell);
  const UnitRecord* lead = GetActiveObject(&cell, true);
  const UnitClassRecord* cls = lead ? ClassRecordAt(world, lead->classIndex) : nullptr;
  float weights[kProductCount];
  if (cls && (cls->flags & kClassProduction) && classfields::ProductValues(*cls, weights)) {
    const float share = EffectiveStrength(lead->strength);
    const float factor = OwnerClassScale(world, CellOwner(cell.word), lead->classIndex);
    for (int p = 0; p < kProductCount; ++p) {
      float take = share * weights[p];
      if (factor != 1.0f) take = take * factor;
      site.used[p] = site.used[p] + take;
    }
  }
  const PlayerRecord* localRecord = LocalPlayer(world);
  // Without a local player record, nothing is listed, not even the "-" row.
  if (!localRecord) return;
  const PlayerRecord& local = *localRecord;
  const float supply = SupplyLevelFactor(HexLevelByte(world, cell), HexSupplierRate(world, cell));
  const float* factors = product::Factors(world, local);
  for (int p = 0; p < kProductCount; ++p) {
    // Each product counts the lesser of used and available; figures of zero or below, and NaN, are
    // skipped.
    const float figure = std::min(site.used[p], site.available[p]);
    if (!(figure > 0.0f)) continue;
    // The value multiplies supply level, the player's output factor and productivity, the world
    // price, the map's squared scale and the figure.
    const float value = supply * factors[product::kOutputFactor + p] * product::Get(local, p, product::kProductivity) *
                        product::WorldReal(world, p, product::kWorldPrice) * world.mapHeader.scaleSquared * figure;
    char number[kNumberTextSize];
    FormatNumberText(number, 0, 0, "", 0, "", 0, static_cast<double>(value));
    const std::string row = ProductText(kListProducts, p) + " " + number + " " + ProductText(kListProdunits, p);
    ListAddTextItem(list, row.c_str(), kFirstProductRowId + p, 0, 0, 0, 0);
  }
  // An empty list gets a single "-" placeholder row.
  if (list->rowCount == 0) ListAddTextItem(list, "-", kNoRowsId, 0, 0, 0, 0);
}
