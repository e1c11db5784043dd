/*
 * Shows a sale or scrap offer for one or more units and, on OK, issues the matching order to each
 * of them. The form name decides the mode: the scrap form gets the scrap tag set and the scrap
 * flag, and any other name gets the sale tags. Refresh locks the simulation, sums UnitOfferFigures
 * over the offered units and then fills the cost and offer fields, or in scrap mode the
 * recovered-goods fields. The offered units are the selected rows of rowList, or the single unit
 * taken from id on open. When nothing is offered, or after OK or NOTOK, GiveWay unlinks the form
 * and reopens the host's owner screen.
 */
#include "screens/military/inventory/unit_offer_panel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "records/player_record.h"
#include "records/unit_record.h"
#include "screens/common/frame/map_selection.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_focus.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "units/unit_order_issue.h"
#include "units/unit_player_fields.h"
#include "world/data_tables.h"
#include "world/derived_tables.h"
#include "world/id_lookups.h"
#include "world/text/text_lists.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

// The sale and scrap tag sets differ only in their first two entries; the last five are shared.
constexpr const char* kSaleTags[] = {"COST", "OFFER", "OK", "NOTOK", "SUNITHDR", "MQTY", "HIDEQTY"};
constexpr const char* kScrapTags[] = {"MGOODS", "RECOVERED", "OK", "NOTOK", "SUNITHDR", "MQTY", "HIDEQTY"};
constexpr const char* kScrapForm = "MILITARY1_ss4a3";
// A class whose link word is this is offered at a fifth off its resale.
constexpr uint32_t kNoLink = 0xFFFFFFFFu;
// A sale-flag value equal to this halves the goods term of the cost.
constexpr uint8_t kHalfGoodsSale = 2;

// A null form name, or any name other than the scrap form, gets the sale tags.
FormLookups LookupsOf(const char* formName) {
  const bool scrap = formName && std::strcmp(formName, kScrapForm) == 0;
  return scrap ? FormLookups{.tags = kScrapTags, .ids = {}} : FormLookups{.tags = kSaleTags, .ids = {}};
}

// Masking the owner with 31 keeps the player index in 0..31.
OfferInputs InputsOf(const World& w, const UnitRecord& u) {
  OfferInputs in;
  in.strength = u.strength;
  in.saleFlag = u.byte18;
  in.cargoValue = u.ammo;
  in.ownValue = u.supply;
  in.sellerPrice = GoodsPrice(w.players[u.owner & 31]);
  in.worldPrice = WorldGoodsPrice(w);
  return in;
}

// The units offered: the selected rows of the list, else the one unit.
std::vector<uint32_t> OfferedIds(ListBoxControl* rows, uint32_t unit) {
  std::vector<uint32_t> ids;
  if (!rows) {
    if (unit) ids.push_back(unit);
    return ids;
  }
  for (Control* row = ListNextSelected(rows, nullptr); row; row = ListNextSelected(rows, row))
    if (row->id > 0) ids.push_back(static_cast<uint32_t>(row->id));
  return ids;
}

// The trailing text is written after the number, for example a space followed by the product's
// unit word.
void SetOfferAmount(Control* c, float value, const char* trailing = "") {
  if (!c) return;
  SetControlNumberText(0, 0, "", 1, trailing, 0, static_cast<double>(value), c);
}

}  // namespace

OfferFigures UnitOfferFigures(const UnitClassRecord& cls, const OfferInputs& in) {
  const float s = in.strength;
  // h halves the goods part of the cost when the unit's sale flag is kHalfGoodsSale.
  const float h = in.saleFlag == kHalfGoodsSale ? 0.5f : 1.0f;
  // d halves the goods weight for class kinds 2 and 3.
  const float d = cls.kind == 2 || cls.kind == 3 ? 0.5f : 1.0f;
  // The goods in the offer are priced at the lower of the seller's price and the world price.
  const float g = std::min(in.sellerPrice, in.worldPrice);
  const auto group = static_cast<float>(cls.strengthPerSize);
  OfferFigures f;
  f.cost = cls.costPerElement * s + in.sellerPrice * cls.weight * h * s;
  // Worked example: level 5 gives (10 + 20) / 200 = 0.15. With a cost per element of 100 and
  // strength 10, the resale base is 150, or 120 for a kNoLink class.
  f.resaleBase = (2.0f * static_cast<float>(cls.level) + 20.0f) / 200.0f * cls.costPerElement * s;
  if (cls.availability == kNoLink) f.resaleBase = f.resaleBase * 0.8f;
  // A class without groups has no goods part: group x (n / group) would be
  // 0 x infinity.
  const float goods = group != 0.0f ? group * cls.weight * d * (s / group) * 0.9f : 0.0f;
  // Continuing the example with weight 3, d = 1 and s = 10: goods = 3 × 10 × 0.9 = 27. With cargo
  // 0 and g = 2, the offer is (27 + 0.81) × 2 + 150 = 205.62.
  f.offer = (goods + in.cargoValue + 0.81f) * g + f.resaleBase;
  // The salvaged amount carries no price factor and adds the unit's own supply to the goods and
  // cargo.
  f.salvaged = goods + in.cargoValue + in.ownValue + 0.81f;
  return f;
}

UnitOfferPanel::UnitOfferPanel(const char* formName)
    : Screen(formName, LookupsOf(formName)), scrap(formName && std::strcmp(formName, kScrapForm) == 0 ? 1 : 0) {}

void UnitOfferPanel::OnOpen() {
  // The panel's id is taken as the single unit when no rows are selected.
  unit = static_cast<uint32_t>(id);
  // Whole units only: the header always reads as such.
  SetControlFlag(Tag(currentForm, "SUNITHDR"), kStateSelected, 1);
}

void UnitOfferPanel::Refresh() {
  OfferFigures sum;
  offeredCount = 0;
  {
    // The lock is held only while world records are read; the controls are filled after it is
    // released.
    plat::CriticalSectionLock lock(g_simulationLock);
    for (uint32_t offered : OfferedIds(rowList, unit)) {
      const UnitRecord* u = FindUnitById(g_world, offered);
      const UnitClassRecord* cls = u ? UnitClassOf(g_world, *u) : nullptr;
      // A unit that is missing or has no class adds nothing and is not counted.
      if (!cls) continue;
      const OfferFigures f = UnitOfferFigures(*cls, InputsOf(g_world, *u));
      sum.cost += f.cost;
      sum.offer += f.offer;
      sum.salvaged += f.salvaged;
      ++offeredCount;
    }
  }
  for (const char* tag : {"MQTY", "HIDEQTY"}) SetHidden(Tag(currentForm, tag), true);
  // With nothing to offer, the panel hands its space back to the owner instead of showing zeros.
  if (offeredCount == 0) {
    GiveWay();
    return;
  }
  // Sale mode shows only cost and offer. The scrap branch below also unhides the goods name and
  // the recovered amount.
  if (!scrap) {
    SetOfferAmount(Tag(currentForm, "COST"), sum.cost);
    SetOfferAmount(Tag(currentForm, "OFFER"), sum.offer);
    return;
  }
  Control* goods = Tag(currentForm, "MGOODS");
  Control* recovered = Tag(currentForm, "RECOVERED");
  SetHidden(goods, false);
  SetHidden(recovered, false);
  SetControlText(goods, TextListText(g_textLists, kListProducts, unitfields::kSupplyProduct));
  const std::string unitWord = std::string(" ") + TextListText(g_textLists, kListProdunits, unitfields::kSupplyProduct);
  SetOfferAmount(recovered, sum.salvaged, unitWord.c_str());
}

void UnitOfferPanel::OnCommand(Control* control, int32_t) {
  EndTextEdit();
  if (Is(control, "OK")) {
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      std::vector<uint32_t> ids = OfferedIds(rowList, unit);
      // With at most one selected row, the panel's own unit is used (when it is set), replacing
      // that row.
      if (ids.size() <= 1 && unit) ids.assign(1, unit);
      for (uint32_t offered : ids) {
        UnitRecord* u = FindUnitById(g_world, offered);
        if (!u) continue;
        const bool flagged = u->byte18 != 0;
        // The order depends on two things: scrap or sale mode, and whether the unit's byte18 is
        // non-zero.
        const int order = scrap ? (flagged ? kScrapOrderFlagged : kScrapOrder) : (flagged ? kSaleOrderFlagged : kSaleOrder);
        IssueUnitOrder(g_world, *u, order, 0, nullptr, nullptr, 0, 0, -1);
      }
    }
    // The panel gives way after the lock is released, and the docked panels then refresh to show
    // the orders.
    GiveWay();
    RefreshDockedPanels(g_screens, 1);
  } else if (Is(control, "NOTOK")) {
    GiveWay();
  }
}

void UnitOfferPanel::GiveWay() {
  // Nothing happens without a host, or when the host's owner is this panel itself.
  Screen* owner = host ? host->owner : nullptr;
  if (!owner || owner == this) return;
  // The offer leaves the container; the owner's next choice fills it again.
  if (currentForm && currentForm->parent == host) currentForm->Unlink();
  owner->OnOpen();
  owner->Refresh();
}

// Both OK and NOTOK simply reopen and refresh the owner; the confirmation issues no order itself.
void UnitOfferConfirm::OnCommand(Control* control, int32_t) {
  if (!Is(control, "OK") && !Is(control, "NOTOK")) return;
  Screen* owner = host ? host->owner : nullptr;
  if (!owner || owner == this) return;
  owner->OnOpen();
  owner->Refresh();
}
