/*
 * Runs a region's daily product economy in four stages that pass figures to one another through
 * the product records. DailyProductPrices sets output, price and productivity. DailyProductOutput
 * sets consumer and fuel demand and adds the inputs that refined products 8, 9 and 10 need.
 * DailyProduction caps production, shares product 7 out as fuel, moves stock, and handles
 * automatic buying and selling. DailyBudgetAndTrade limits refined output to the inputs on hand,
 * uses up stock with shortage messages, and totals import and export values. World prices and
 * weights come from WorldReal, and ask prices from the world supplier, players[0].
 */
#include "sim/daily/product_economy.h"

#include <algorithm>
#include <cmath>

#include "app/game_math.h"
#include "sim/daily/gdp.h"
#include "sim/daily/leader_status.h"
#include "sim/daily/product_fields.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "records/player_record.h"
#include "world/text/policy_fields.h"
#include "world/world.h"

using namespace product;

namespace {

// Roots of a negative figure count as 0, so a bad figure cannot spread NaN.
float ProductRoot(float x) { return x > 0.0f ? std::sqrt(x) : 0.0f; }
// Applies the zero-for-negative rule twice.
float ProductFourthRoot(float x) { return ProductRoot(ProductRoot(x)); }

ProductPolicy& ProductPolicyOf(PlayerRecord& r, int p) { return r.simPolicy.productPolicy[p]; }
uint32_t Flags(PlayerRecord& r, int p) { return ProductWord(ProductPolicyOf(r, p), kProductFlags); }
// Sets or clears only the input-limited bit; the word's other bits are kept.
void SetFlag2(PlayerRecord& r, int p, bool on) {
  uint32_t bits = le::Load32(r.products[p].bytes + kFlags2);
  bits = on ? bits | kInputLimited : bits & ~kInputLimited;
  le::Store32(r.products[p].bytes + kFlags2, bits);
}
void Add(PlayerRecord& r, int p, size_t at, float v) { Set(r, p, at, Get(r, p, at) + v); }
void AddRecord(PlayerRecord& r, size_t at, float v) { SetRecordReal(r, at, RecordReal(r, at) + v); }
// Per-product 4-byte slots starting at kDayClassSlotOutput.
float DayClassSlotOutput(const PlayerRecord& r, int p) { return RecordReal(r, kDayClassSlotOutput + 4 * static_cast<size_t>(p)); }

// The message's first parameter carries the product index.
MessageParams ProductParams(int p) {
  MessageParams params;
  params.p1 = static_cast<uint32_t>(p);
  return params;
}

// The planned output of a refined product, which its inputs must cover.
float PlannedOutput(PlayerRecord& r, int p) {
  const float cap = ProductReal(ProductPolicyOf(r, p), kProductProductionCap);
  const float output = Get(r, p, kOutput);
  float o = (Flags(r, p) & kProductCapByCapacity) ? cap * output : cap * Get(r, p, kDemand);
  o = std::min(o, output);
  return std::max(o, 0.0f);
}

}  // namespace

void DailyProductPrices(World& world, PlayerRecord& r) {
  if (r.dayProduction[7] < 0.0f) r.dayProduction[7] = 0.0f;
  const float* f = Factors(world, r);
  for (int p = 0; p < kProductCount; ++p) {
    float prod = Get(r, p, kProductivity);
    // A productivity floor of 0.01 (which also catches NaN) keeps the base/productivity root
    // finite.
    if (!(prod > 0.01f)) prod = 0.01f;
    ProductPolicy& policy = ProductPolicyOf(r, p);
    // The domestic margin is held above 0.01 in the policy itself.
    if (!(ProductReal(policy, kProductDomesticMargin) > 0.01f)) SetProductReal(policy, kProductDomesticMargin, 0.01f);
    const float wp = WorldReal(world, p, kWorldPrice);
    const float k = f[kOutputFactor + p] * WorldReal(world, p, kWorldOutputWeight) * prod;
    float output = k * r.dayProduction[p];
    Set(r, p, kRawOutput, k * r.dayRawYield[p]);
    Set(r, p, kCityOutput, k * r.dayPopulationOutput[p]);
    const float base = Get(r, p, kBaseLevel);
    // The price scales with the square root of base over productivity, so a base four times the
    // productivity doubles it.
    float price = SafeDivide(wp, r.priceIndex) * LeaderStatus(r.govtype, 0) * r.costFactor * ProductRoot(base / prod);
    if (p >= 8) price = price * f[kRefinedPriceFactor];
    // Output worth more than the region's GDP is cut so that price x output equals GDP.
    if (price * output > r.gdp) output = SafeDivide(r.gdp, price);
    if (output > 0.0f) {
      const float d = std::max(0.0f, Get(r, p, kProduction) * ProductReal(policy, kProductSubsidy) * wp);
      // A subsidy lifts productivity slightly and lowers the price by a quarter of the subsidy per
      // unit, but never below 1% of the world price.
      prod = (ProductRoot(SafeDivide(d, wp * output / 10.0f) + 0.01f) + 29.0f) * prod / 30.0f;
      price = std::max(wp / 100.0f, price - (d / output) / 4.0f);
    }
    Set(r, p, kOutput, output);
    Set(r, p, kPrice, price);
    // The unit cost starts at the price; DailyProductOutput later adds input costs for refined
    // products.
    Set(r, p, kUnitCost, price);
    float g = f[kProductivityFactor + p];
    if (p >= 8) g = g * f[kRefinedProductivityFactor];
    // Productivity keeps 19/24 of its old value and moves toward approval, technology and the base
    // level.
    prod = (prod * 19.0f + r.dayApproval / 2.0f + r.techLevel / 100.0f + g * base +
            2.0f * ProductRoot(r.dayApproval) * base * g) /
           24.0f;
    Set(r, p, kProductivity, prod);
  }
}

void DailyProductOutput(World& world, PlayerRecord& r) {
  const float* f = Factors(world, r);
  const float burden = TaxBurden(r.simPolicy);
  const float worldMin = WorldFigure(world, kWorldMinGdpPerHead);
  for (int p = 0; p < kProductCount; ++p) {
    float price = Get(r, p, kPrice);
    // The 0.01 price floor is written back before demand divides by the price.
    if (!(price > 0.01f)) Set(r, p, kPrice, price = 0.01f);
    const float wp = WorldReal(world, p, kWorldPrice);
    float c = f[kConsumerFactor + p] * Get(r, p, kPerCapitaUse) * WorldReal(world, p, kWorldConsumerWeight) * r.dayPopulation;
    if (c > 0.0f) {
      const float margin = std::max(ProductReal(ProductPolicyOf(r, p), kProductDomesticMargin), 0.1f);
      // e compares the world price with the taxed, marked-up domestic price, so a cheaper domestic
      // price raises demand; at equal prices with no tax and margin 1, e is about 1.
      float e = ProductFourthRoot(SafeDivide(wp * r.costFactor, (r.simPolicy.taxRates[0] + 1.0f) * margin * price) + 0.01f);
      c = c * e;
      // An e above 1 is softened before it moves approval, which then keeps 87/88 of its old
      // value.
      if (e > 1.0f) e = ProductRoot(e);
      r.dayApproval = (ProductFourthRoot(e) + 87.0f) * r.dayApproval / 88.0f;
      const float afford = (1.5f - burden) * ProductRoot(e * r.costFactor) * c;
      // This cut for low GDP per head comes after afford is computed, so afford does not see it.
      if (r.gdpPerCapita < worldMin) c = c * SafeDivide(r.gdpPerCapita, worldMin);
      if (afford < c) {
        const float former = c;
        c = afford;
        // The falling-demand message goes out only when demand loses more than 15% and e is below
        // 0.82.
        if (afford < 0.85f * former && e < 0.82f)
          PostPlayerMessage(world, r, r.number, kMsgDemandFalling, nullptr, ProductParams(p));
      }
    }
    Set(r, p, kConsumerDemand, c);
    Set(r, p, kDemand, c);
    Set(r, p, kConsumption, c);
    const float slot = DayClassSlotOutput(r, p);
    const float energy = WorldReal(world, p, kWorldEnergyContent);
    // Products with energy content burn product 7: the fuel asked is product 7's productivity and
    // weight times the slot output, and demand rises by fuel / energy units.
    if (slot > 0.0f && energy > 0.0f) {
      const float fuel = Get(r, 7, kProductivity) * WorldReal(world, 7, kWorldOutputWeight) * slot;
      Set(r, p, kFuelDemand, fuel);
      Add(r, p, kDemand, fuel / energy);
    } else {
      Set(r, p, kFuelDemand, 0.0f);
    }
    Set(r, p, kLastDayDemand, Get(r, p, kDayDemand));
    // Yesterday's day demand is kept, then today's is added as a yearly rate (x 365).
    Add(r, p, kDemand, Get(r, p, kDayDemand) * 365.0f);
  }
  // Each pass reads unit costs left by earlier passes, so the order 9, 8, 10 decides which refined
  // inputs already carry their own input costs.
  for (int target : {9, 8, 10}) {
    float add = 0.0f;
    for (int q = 0; q < kProductCount; ++q) add = add + f[kInputFactor + q] * Need(world, q, target) * Get(r, q, kUnitCost);
    Add(r, target, kUnitCost, add);
  }
  // PlannedOutput of 9 reads its demand, which the passes for 8 and 10 may already have raised, so
  // this order matters too.
  for (int target : {8, 10, 9}) {
    const float o = PlannedOutput(r, target);
    for (int q = 0; q < kProductCount; ++q) Add(r, q, kDemand, f[kInputFactor + q] * Need(world, q, target) * o);
  }
}

void DailyProduction(World& world, PlayerRecord& r) {
  for (int p = 0; p < kProductCount; ++p) {
    const float cap = ProductReal(ProductPolicyOf(r, p), kProductProductionCap);
    const float output = Get(r, p, kOutput);
    // Without the capacity flag, production may exceed cap x demand by 2%.
    const float limit = (Flags(r, p) & kProductCapByCapacity) ? output * cap : cap * 1.02f * Get(r, p, kDemand);
    Set(r, p, kProduction, std::min(output, limit));
  }

  // Fuel: product 7 feeds the products whose plants burn it.
  float granted = 0.0f, asked = 0.0f;
  for (int p = 0; p <= 7; ++p) {
    const float fuel = Get(r, p, kFuelDemand);
    // Granted fuel is limited by the energy content times that product's own stock as a yearly
    // figure.
    const float g = fuel == 0.0f ? 0.0f : std::min(fuel, WorldReal(world, p, kWorldEnergyContent) * Get(r, p, kStock) * 365.0f);
    Set(r, p, kFuelGranted, g);
    granted = granted + g;
    asked = asked + fuel;
  }
  const float avail = std::max(0.0f, Get(r, 7, kOutput) - asked);
  const float left = Get(r, 7, kProduction) - avail;
  // Product 7 left beyond its spare output is shared in proportion: production 120, output 100 and
  // fuel asked 30 leave 70 spare and 50 to share, so 100 granted gives a ratio of 0.5; with
  // nothing left the ratio is 0.
  const float ratio = left > 0.0f && granted > 0.0f ? std::min(left / granted, 1.0f) : 0.0f;
  float cost = 0.0f;
  for (int p = 0; p <= 7; ++p) {
    const float energy = WorldReal(world, p, kWorldEnergyContent);
    float g = Get(r, p, kFuelGranted);
    if (g == 0.0f || energy == 0.0f) continue;
    g = g * ratio;
    Set(r, p, kFuelGranted, g);
    const float used = g / energy / 365.0f;
    Add(r, p, kStock, -used);
    cost = cost + used * Get(r, p, kUnitCost);
    // Fuel demand that was not granted is taken back out of the burning product's demand.
    Add(r, p, kDemand, -((Get(r, p, kFuelDemand) - g) / energy));
  }
  // Product 7 cannot make more than its spare output plus the fuel granted; when cut, its
  // input-limited bit is set, otherwise cleared.
  const bool limited = Get(r, 7, kProduction) > avail + granted;
  if (limited) Set(r, 7, kProduction, avail + granted);
  SetFlag2(r, 7, limited);
  const float made7 = Get(r, 7, kProduction);
  // A day's fuel cost is spread over a day's output of product 7 and added to its unit cost.
  if (made7 > 0.0f) Add(r, 7, kUnitCost, cost / (made7 / 365.0f));

  const PlayerRecord& world0 = world.players[0];
  for (int p = 0; p < kProductCount; ++p) {
    ProductPolicy& policy = ProductPolicyOf(r, p);
    ProductPolicy& shown = r.displayPolicy.productPolicy[p];
    const uint32_t flags = ProductWord(policy, kProductFlags);
    const float production = Get(r, p, kProduction);
    const float demand = Get(r, p, kDemand);
    float stock = Get(r, p, kStock) + production / 365.0f;
    // Stock under 2 counts as none, and an amount for sale under 10 is dropped.
    if (stock < 2.0f) stock = 0.0f;
    Set(r, p, kStock, stock);
    float forSale = Get(r, p, kForSale) + ProductReal(policy, kProductAutoSaleAmount);
    if (forSale < 10.0f) forSale = 0.0f;
    float ask = ProductReal(policy, kProductAutoAskPrice);
    // The auto-sale amount is used once and cleared in both policy copies.
    SetProductReal(policy, kProductAutoSaleAmount, 0.0f);
    SetProductReal(shown, kProductAutoSaleAmount, 0.0f);
    Set(r, p, kAutoWanted, 0.0f);
    if (production <= demand && (flags & kProductAutoPurchase)) {
      // Automatic buying aims for a stock of 0.7% of yearly demand, about 2.5 days. It pays the
      // higher of the supplier's ask and 1.2 x the import price.
      const float wanted = std::max(0.0f, demand * 0.007f - stock);
      Set(r, p, kAutoWanted, wanted);
      const float pay = std::max(Get(world0, p, kAskPrice), WorldReal(world, p, kWorldImportPrice) * 1.2f);
      AddRecord(r, kTurnAutoPurchase, wanted * pay);
    }
    const float percent = ProductReal(policy, kProductAutoSellSurplusPercent);
    if (production > demand && (flags & kProductAutoSell) && percent > 0.0f) {
      const float q = (production - demand) / 365.0f * percent;
      const float margin = ProductReal(policy, kProductAutoSellMargin);
      // The ask becomes a weighted average: 10 units at ask 5, plus 10 new units at margin x cost
      // = 12, give (50 + 120) / 20 = 8.5.
      ask = SafeDivide(margin * Get(r, p, kUnitCost) * q + ask * forSale, q + forSale);
      forSale = forSale + q;
      AddRecord(r, kTurnAutoSale, q * ask);
    }
    Set(r, p, kAskPrice, ask);
    SetProductReal(policy, kProductAutoAskPrice, ask);
    SetProductReal(shown, kProductAutoAskPrice, ask);
    // The amount for sale never exceeds the stock.
    Set(r, p, kForSale, std::min(forSale, stock));
  }
}

void DailyBudgetAndTrade(World& world, PlayerRecord& r) {
  const float* f = Factors(world, r);
  for (int target : {9, 8, 10}) {
    // Each refined product is scaled by its scarcest input: stock 1, production 100 and demand 730
    // give (365 + 100) / 730, about 0.64.
    if (!(Get(r, target, kProduction) > 0.0f)) continue;
    float ratio = 1.0f;
    for (int q = 0; q < kProductCount; ++q) {
      const float demand = Get(r, q, kDemand);
      if (Need(world, q, target) > 0.0f && demand > 0.0f)
        ratio = std::min(ratio, (Get(r, q, kStock) * 365.0f + Get(r, q, kProduction)) / demand);
    }
    const float made = Get(r, target, kProduction) * ratio;
    Set(r, target, kProduction, made);
    if (ratio < 1.0f) SetFlag2(r, target, true);
    // Inputs are consumed for the output actually made, not the planned output.
    for (int q = 0; q < kProductCount; ++q) Add(r, q, kConsumption, f[kInputFactor + q] * Need(world, q, target) * made);
  }

  r.importValue = 0.0f;
  r.exportValue = 0.0f;
  const PlayerRecord& world0 = world.players[0];
  for (int p = 0; p < kProductCount; ++p) {
    float need = Get(r, p, kConsumption) / 365.0f;
    float stock = Get(r, p, kStock);
    if (stock < need) {
      // Stock above 90% of the need posts nothing, 50% to 90% posts the shortage news, and below
      // 50% posts the severe messages. Consumption is cut to the stock in every case.
      if (stock < 0.9f * need) {
        const MessageParams params = ProductParams(p);
        if (stock >= 0.5f * need) {
          BroadcastPlayerMessage(world, r, kMsgShortageNews, kMsgShortageNews, kMsgShortageNews, kMsgShortageNews,
                                 nullptr, params);
        } else {
          BroadcastPlayerMessage(world, r, kMsgSevereShortageNews, kMsgSevereShortageNews, kMsgSevereShortageNews,
                                 kMsgSevereShortageNews, nullptr, params);
          BroadcastPlayerMessage(world, r, 0, kMsgFriendInNeed, 0, 0, nullptr, params);
          PostPlayerMessage(world, r, r.number, kMsgStocksExhausted, nullptr, params);
        }
      }
      need = stock;
      const float consumption = Get(r, p, kConsumption);
      if (consumption > 0.0f && WorldReal(world, p, kWorldConsumerWeight) > 0.0f)
        r.dayApproval = (ProductRoot(stock / (consumption / 365.0f) + 0.01f) + 19.0f) * r.dayApproval / 20.0f;
      Set(r, p, kConsumption, need * 365.0f);
    }
    stock = stock - need;
    if (stock < 2.0f) stock = 0.0f;
    Set(r, p, kStock, stock);
    const float fuel = Get(r, p, kFuelGranted), energy = WorldReal(world, p, kWorldEnergyContent);
    // Fuel granted is added to consumption in product units.
    if (fuel != 0.0f && energy != 0.0f) Add(r, p, kConsumption, fuel / energy);
    Set(r, p, kLastDayUse, Get(r, p, kDayUse));
    Add(r, p, kConsumption, Get(r, p, kDayUse) * 365.0f);
    Set(r, p, kForSale, std::min(Get(r, p, kForSale), stock));
    const float demand = Get(r, p, kDemand), production = Get(r, p, kProduction), unitCost = Get(r, p, kUnitCost);
    // A surplus counts as exports at unit cost; a deficit counts as imports at the highest of unit
    // cost, 1.2 x the import price and the supplier's ask.
    if (demand <= production)
      r.exportValue = r.exportValue + (production - demand) * unitCost;
    else
      r.importValue = r.importValue + (demand - production) *
                                          std::max({unitCost, WorldReal(world, p, kWorldImportPrice) * 1.2f,
                                                    Get(world0, p, kAskPrice)});
  }
}
