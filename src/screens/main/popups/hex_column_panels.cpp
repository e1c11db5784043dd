/*
 * Draws the hex-column sub-panels of the information pop-up. One is a plain panel of per-product
 * yield bars; the other is an industry panel that hosts a status, shares or days sub-panel and a
 * product graph. Every Refresh goes through RefreshFromCell, which takes the simulation lock and
 * turns the panel's id into a cell before calling that panel's Draw, so the drawing code runs with
 * the lock held. HexIndustryPanel::Draw decides which rows and sub-panels appear from the hex's
 * known class, its ownership and the host column's tag. It then shows the chosen sub-panels with
 * its own id, into the hosts that BindControls stored beforehand.
 */
#include "screens/main/popups/hex_column_panels.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/fpenv.h"
#include "platform/threads.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/player_record.h"
#include "records/unit_record.h"
#include "screens/common/facilities/site_figures.h"
#include "screens/common/facilities/facility_status.h"
#include "screens/common/units/class_icon.h"
#include "screens/main/panels/hex_info_panel.h"
#include "screens/main/popups/hex_column_figures.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/screen_set.h"
#include "sim/daily/product_fields.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "world/local_player.h"
#include "units/facilities/facility_build.h"
#include "world/hex_extra.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

// Caps the characters read from a label's text, so strnlen stops there even when no terminator is
// present.
constexpr size_t kColumnLabelMax = 47;
// The industry panel's children that describe an own industry (1 to 6): an
// upgradable industry shows the first, a research centre the third, any
// other the second and the fourth to sixth with the class's picture in the
// fourth.
constexpr int32_t kUpgradableRow = 1;
constexpr int32_t kResearchRow = 3;
constexpr int32_t kOtherRows[] = {2, 4, 5, 6};
constexpr int32_t kIconRow = 4;
// The row whose fills BindControls makes faint, with its selected and focused looks cleared.
constexpr int32_t kFaintRow = 2;
constexpr uint8_t kResearchCentreKind = 1;
constexpr uint32_t kFaintAlpha = 75;
// The owner's output factors per product start here in its effect table.
constexpr int kProductEffectEntry = 72;

// Copies at most the name field's size, so a name that fills the whole field without a terminator
// stays bounded. A null class gives an empty string.
std::string ClassNameOf(const UnitClassRecord* cls) {
  return cls ? std::string(cls->name, strnlen(cls->name, sizeof cls->name)) : std::string();
}

// Gives an empty name when the stack, its extra record or the text is missing.
std::string LabelName(const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  if (!stack || !stack->extra || !stack->extra->text) return {};
  return std::string(stack->extra->text, strnlen(stack->extra->text, kColumnLabelMax));
}

// The share of building and output the hex's supply and loyalty carry.
float HexWorkFactor(const World& world, const HexCell& cell) {
  // Passes the cell's level byte and HexWorkLoyalty, so a hex held by a region other than the one
  // it is loyal to feeds zero loyalty into the factor.
  return SupplyLevelFactor(HexLevelByte(world, cell), HexWorkLoyalty(world, cell));
}

// A column panel draws its hex's cell under the simulation lock; without a
// form, or with its hex off the map, it draws nothing.
template <class Body>
void RefreshFromCell(const Screen& panel, Body&& body) {
  // Tested before locking, so a panel without a form never takes the simulation lock.
  if (!panel.currentForm) return;
  // The lock lasts until the function returns, covering the whole draw done by the body.
  plat::CriticalSectionLock lock(g_simulationLock);
  // The panel's id is the cell index. HexCellOf's bounds check makes an off-map id draw nothing.
  if (const HexCell* cell = HexCellOf(g_world, panel.id)) body(g_world, *cell);
}

}  // namespace

void HexInfoMainPanel::Refresh() {
  RefreshFromCell(*this, [this](const World& w, const HexCell& cell) { DrawBars(w, cell); });
}

void HexInfoMainPanel::DrawBars(const World& w, const HexCell& cell) {
  Control* f = currentForm;
  const HexYield yield = HexResourceYield(w, cell);
  for (int k = 0; k < kHexResourceBars; ++k) {
    SlideBarControl* bar = AsSlideBar(FormFindControlById(f, kHexInfoMainIds[k]));
    // A missing bar control is skipped, so the remaining bars still draw.
    if (!bar) continue;
    // The two columns face each other: the selected hex's bars run from the
    // right.
    const uint32_t flagsBefore = bar->flags;
    const uint16_t markBefore = bar->rawMarker;
    // The flag is set or cleared on every refresh, so a panel whose mode changes flips direction.
    // The test expects the reversed bars in plain panel 0 and normal bars in panel 1.
    bar->flags = mode ? bar->flags | kSlideReversed : bar->flags & ~kSlideReversed;
    // The range is fixed before the value and the marker are placed, since both positions depend
    // on it.
    SliderSetMaxFloat(bar, 1.0f);
    SliderSetValueFloatNotify(bar, yield.shown[k]);
    // The marker's float is turned into the bar's raw position and kept in 16 bits. It is compared
    // with the earlier value to decide on invalidation.
    bar->rawMarker = static_cast<uint16_t>(SliderPositionOfFloat(bar, yield.mark[k]));
    // Refreshed four times a second: drawn again only when the hex's
    // figures moved (a new position draws itself).
    if (bar->flags != flagsBefore || bar->rawMarker != markBefore) bar->Invalidate();
  }
}

void HexIndustryStatusPanel::Refresh() {
  RefreshFromCell(*this, [this](const World& w, const HexCell& cell) { Draw(w, cell); });
}

void HexIndustryStatusPanel::Draw(const World& w, const HexCell& cell) {
  const UnitRecord* known = ShownUnit(w, cell);
  const UnitClassRecord* cls = KnownClass(w, cell);
  // Class index 0 is passed when no unit is shown, matching KnownClass's fallback record.
  DrawUnitClassIcon(known ? known->classIndex : 0, nullptr, cls, Tag(*this, "INDBMP"), true, -1);
  const UnitRecord* present = PresentUnit(cell);
  // OFFLINE shows only when a present facility is off line; an empty hex keeps it hidden.
  SetHidden(Tag(*this, "OFFLINE"), !(present && !FacilityOnLine(*present)));
  const bool own = CellOwner(cell.word) == w.gameState.localPlayer;
  // The queue controls appear only on the local player's hex, and only when its known class holds
  // a queue.
  SetHidden(Tag(*this, "HIDEPAR"), !(own && cls && HasIndustryQueue(*cls)));
  const UnitRecord* open = OpenUnit(cell);
  char text[16];
  // The queue shows the open unit's lead value, or 0 without an open unit. The capacity shows the
  // class's base slots.
  plat::FormatText(text, sizeof text, "%d", open ? int{open->leadValue} : 0);
  ControlSetText(Tag(*this, "QUEUE"), text);
  plat::FormatText(text, sizeof text, "%d", cls ? int{cls->baseSlots} : 0);
  ControlSetText(Tag(*this, "CAPACITY"), text);
}

void HexIndustryShares::Refresh() {
  RefreshFromCell(*this, [this](const World& w, const HexCell& cell) { Draw(w, cell); });
}

void HexIndustryShares::Draw(const World& w, const HexCell& cell) {
  const UnitRecord* known = ShownUnit(w, cell);
  const UnitClassRecord* cls = KnownClass(w, cell);
  const UnitRecord* present = PresentUnit(cell);
  const int owner = CellOwner(cell.word);

  // Strength above 1 counts as 1. With no present unit the strength is 0, so the value ends at
  // zero.
  const float s = present ? std::min(present->strength, 1.0f) : 0.0f;
  float demand = 0.0f, supply = 0.0f;
  if (cls) {
    const SiteSupply site = HexSiteSupply(w, cell, *cls, known ? known->classIndex : 0, owner);
    demand = site.need;
    supply = site.supply;
  }
  // What the ground cannot feed holds the facility back.
  float e = s;
  // e is scaled by the share of the strength-weighted need that the supply covers. With need 2,
  // supply 1 and s 1, e = 1 x 1 / 2 = 0.5. The positive test keeps a zero need from dividing.
  if (supply < demand * s && demand * s > 0.0f) e = s * supply / (demand * s);
  // With the test's numbers, factor 1 x EffectiveStrength(0.5) 0.425 x need 2 = 0.85.
  float value = HexWorkFactor(w, cell) * EffectiveStrength(e) * demand;
  const int p = cls ? MainProduct(*cls) : -1;
  // Without a class, p is -1 and the productivity and effect factors are left out.
  if (p >= 0) {
    const PlayerRecord& region = w.players[owner];
    // These factors come from the hex owner's records, while the reference below is the local
    // region's output.
    value = value * product::Get(region, p, product::kProductivity) * w.techEffects[owner][kProductEffectEntry + p];
  }
  // The local region's own output of the product is the yardstick; a region
  // that makes none of it gives no share.
  const float reference = LocalOutput(w, std::max(p, 0));
  Control* percent = Tag(*this, "PERCENT");
  if (reference != 0.0f) {
    char text[32];
    // 0.85 against 1.7 prints " 50 %", with %3.0f padding the number to three characters.
    plat::FormatText(text, sizeof text, "%3.0f %%", static_cast<double>(value / reference * 100.0f));
    ControlSetText(percent, text);
  } else {
    ControlSetText(percent, "-");
  }
  // ADTEXT is marked selected whenever no present facility is on line, including on an empty hex.
  SetControlFlag(Tag(*this, "ADTEXT"), kStateSelected, !(present && FacilityOnLine(*present)));
}

void HexIndustryDays::Refresh() {
  RefreshFromCell(*this, [this](const World& w, const HexCell& cell) { Draw(w, cell); });
}

void HexIndustryDays::Draw(const World& w, const HexCell& cell) {
  const UnitRecord* present = PresentUnit(cell);
  const float factor = HexWorkFactor(w, cell);
  Control* daysText = Tag(*this, "DAYS");
  // Without supply or loyalty to carry it the work never ends.
  if (present && !(factor > 0.0f)) {
    ControlSetText(daysText, "-");
    return;
  }
  // Without a present unit, days is 0 and the text reads 0.
  const float days = present ? present->buildWork / factor : 0.0f;
  // Adding 0.99 before truncation rounds up. 2.3 days reads 3, and at a factor of 2/3, 2.3 / (2/3)
  // = 3.45 reads 4.
  float shown = days + 0.99f;
  if (!(shown > -2.0e9f)) shown = 0.0f;  // also a work figure that is no number
  // The upper clamp keeps the float-to-int conversion inside int range for very large work
  // figures.
  shown = std::min(shown, 2.0e9f);
  char text[16];
  plat::FormatText(text, sizeof text, "%d", static_cast<int>(shown));
  ControlSetText(daysText, text);
}

void HexIndustryPanel::BindControls() {
  // Draw later shows the status or graph in upgradeHost and the shares or days in shareHost, so
  // this must run once the form exists.
  upgradeHost = Tag(*this, "UPGPAR");
  shareHost = Tag(*this, "HIDEPERC");
  if (Control* faint = FormFindControlById(currentForm, kFaintRow)) {
    // The normal look keeps a faint fill, while the selected and focused looks become fully
    // transparent.
    faint->fills[kLookNormal] = WithAlpha(faint->fills[kLookNormal], kFaintAlpha);
    faint->fills[kLookSelected] = WithAlpha(faint->fills[kLookSelected], 0);
    faint->fills[kLookFocused] = WithAlpha(faint->fills[kLookFocused], 0);
  }
}

void HexIndustryPanel::Refresh() {
  RefreshFromCell(*this, [this](const World& w, const HexCell& cell) { Draw(w, cell); });
}

void HexIndustryPanel::Draw(const World& w, const HexCell& cell) {
  Control* f = currentForm;
  const UnitRecord* known = ShownUnit(w, cell);
  const int32_t classIndex = known ? known->classIndex : 0;
  // A zeroed static record is used when KnownClass returns null. Its zero flags and kind 0 then
  // read as no production and no settlement.
  static const UnitClassRecord kNoClass{};
  const UnitClassRecord* knownClass = KnownClass(w, cell);
  const UnitClassRecord& k = knownClass ? *knownClass : kNoClass;
  const bool own = CellOwner(cell.word) == w.gameState.localPlayer;
  const bool settlement = (k.flags & kClassSettlementPopulation) != 0;

  // Settlements show the hex label's name; every other hex shows the known class's name.
  ControlSetText(Tag(*this, "UPGRADE"), (settlement ? LabelName(cell) : ClassNameOf(knownClass)).c_str());

  const bool industry = own && IsIndustrialHex(w, cell);
  // The tag CPAR3 marks the cursor column. HIDEINFO shows only there for an own industry, and the
  // own-industry rows show only in the other column.
  const bool cursorColumn = host && ControlTagMatches(host->tag, "CPAR3");
  SetHidden(Tag(*this, "HIDEINFO"), !(industry && cursorColumn));
  // All six rows are hidden first, so a row shown for a previous hex does not stay visible.
  for (int32_t row = 1; row <= 6; ++row) SetHidden(FormFindControlById(f, row), true);
  if (industry && !cursorColumn) {
    const UnitRecord* lead = PresentUnit(cell);
    const UnitClassRecord* leadClass = lead ? HexClassOf(w, lead->classIndex) : nullptr;
    // The order matters: a present upgradable class wins over a research-centre kind, and anything
    // else falls to the generic rows with the class picture.
    if (leadClass && IsUpgradableIndustry(*leadClass)) {
      SetHidden(FormFindControlById(f, kUpgradableRow), false);
    } else if (k.baseKind == kResearchCentreKind) {
      SetHidden(FormFindControlById(f, kResearchRow), false);
    } else {
      for (int32_t row : kOtherRows) SetHidden(FormFindControlById(f, row), false);
      DrawUnitClassIcon(classIndex, nullptr, knownClass, FormFindControlById(f, kIconRow), true, -1);
    }
  }

  // Classes without production, including the zeroed record, show the status sub-panel and hide
  // the share host.
  if (!(k.flags & kClassProduction)) {
    SetHidden(shareHost, true);
    status.Show(id, upgradeHost);
  } else {
    SetHidden(shareHost, !own);
    // A known facility under construction shows the days sub-panel instead of the shares.
    if (known && FacilityUnderConstruction(*known)) {
      days.Show(id, shareHost);
    } else {
      shares.Show(id, shareHost);
    }
    // The graph takes the upgrade host in place of the status and is hidden on a hex the local
    // player does not own.
    graph.Show(GraphProduct(k), upgradeHost);
    SetHidden(graph.currentForm, !own);
  }

  // Settlements get no note. A level byte of zero overrides any status with the no-supply entry.
  int32_t note = settlement ? -1 : FacilityStatus(w, static_cast<uint32_t>(id));
  if (HexLevelByte(w, cell) == 0) note = kFacilityBuildingNoSupply;
  // A negative note gives an empty text instead of a list entry.
  ControlSetText(Tag(*this, "NOTE"), note < 0 ? "" : TextListEntry(g_textLists, kListUgstatus, note));
}

void HexIndustryPanel::OnCommand(Control* control, int32_t) {
  if (!control || !ControlTagMatches(control->tag, "FACTORYBUT")) return;
  const HexCell* cell = nullptr;
  {
    // The lock is held only while the cell pointer is looked up; the pop-up opens after it is
    // released.
    plat::CriticalSectionLock lock(g_simulationLock);
    cell = HexCellOf(g_world, id);
  }
  // An off-map id gives a null cell, and then no pop-up opens.
  if (cell) OpenObjectPopup(g_screens, cell, 0);
}
