/*
 * Computes a region's budget figures from its record and policy blocks: social program costs,
 * subsidies, tax revenue and spending, plus ranks, credit figures and tax rates aimed at a target
 * level. A policy block is read as little-endian 32-bit floats addressed by word index; copy 0
 * selects the display block and any other copy the sim block. ComputeSocialCosts fills the
 * per-program costs that GetSocialSpending and BudgetSpendingOf multiply by the block's spend
 * rates, and RecalcPlayerTotals writes balance, revenue and spending words 53, 54 and 55, which
 * PlayerRatingB reads from the sim block. Tax rates and most cabinet defaults are posted as
 * commands through PostArgs rather than written directly.
 */
#include "sim/player_services.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "app/calendar.h"
#include "app/game_math.h"
#include "sim/daily/leader_status.h"
#include "sim/daily/product_fields.h"
#include "sim/daily/research_fields.h"
#include "sim/game_command.h"
#include "world/derived_tables.h"
#include "records/le_bytes.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "sim/policy_command_args.h"
#include "world/text/policy_fields.h"
#include "world/world.h"

namespace {


// Reads a float at a byte offset in one product's part of the region record; product is not
// range-checked here, so callers keep it below kProductCount.
float RegionProductReal(const PlayerRecord& r, int product, size_t offset) {
  return le::LoadF32(r.products[product].bytes + offset);
}
// Returns 0 when the economy buffer is too short to hold the 4 bytes at offset.
float EconomyReal(const World& world, size_t offset) {
  if (world.worldEconomy.size() < offset + 4) return 0.0f;
  return le::LoadF32(world.worldEconomy.data() + offset);
}
// Each product has a kEconomyProductSize-byte entry, so product 3's price sits at 3 *
// kEconomyProductSize + kProductPriceAt.
float ServiceWorldPrice(const World& world, int product) {
  return EconomyReal(world, kEconomyProductSize * static_cast<size_t>(product) + kProductPriceAt);
}
// Copy 0 is the display policy; every other value selects the sim policy.
const PlayerPolicyBlock& Block(const PlayerRecord& r, int copy) { return copy == 0 ? r.displayPolicy : r.simPolicy; }
PlayerPolicyBlock& Block(PlayerRecord& r, int copy) { return copy == 0 ? r.displayPolicy : r.simPolicy; }

// Revenue above a threshold grows only with its square root.
float Soft(float r, float t) { return r <= t ? r : t * std::sqrt(r / t); }

// Government types' spending factors: the first figure of each type's row.
constexpr float kGovtypeFactor[6] = {1.0f, 1.0f, 1.0f, 0.5f, 0.7f, 2.0f};

}  // namespace

// Word n starts at byte 4n of the block, so word 54 is bytes 216 to 219; the caller keeps word
// inside the block.
float BlockReal(const PlayerPolicyBlock& block, int word) {
  return le::LoadF32(reinterpret_cast<const uint8_t*>(&block) + 4 * static_cast<size_t>(word));
}
void SetBlockReal(PlayerPolicyBlock& block, int word, float value) {
  le::StoreF32(reinterpret_cast<uint8_t*>(&block) + 4 * static_cast<size_t>(word), value);
}

// Needs date.dayNumber already set. DateToDayNumber fills in 1 January's day number, and the
// difference plus one makes 1 January day 1 and 2 February day 33.
int32_t DayOfYear(const GameDate& date) {
  GameDate first{};
  first.year = date.year;
  first.month = 1;
  first.day = 1;
  DateToDayNumber(first);
  return date.dayNumber - first.dayNumber + 1;
}

// Govtypes 6 and above fall back to the first entry, 1.
float GovtypeSpendingFactor(uint8_t govtype) { return kGovtypeFactor[govtype < 6 ? govtype : 0]; }

// A negative committed figure is clamped to 0 before the square root.
float ResearchLevelCap(const PlayerRecord& region) {
  // The research sites the day's census committed, as the research step
  // itself caps what it spends.
  return std::sqrt(std::max(product::RecordReal(region, kCapacityByKind + 4), 0.0f));
}

// Factor 0 is the local spending factor; any other factor n reads leader status n - 1.
float GovernmentFactor(uint8_t govtype, int factor) {
  if (factor == 0) return GovtypeSpendingFactor(govtype);
  return LeaderStatus(govtype, factor - 1);
}

// Yearly cost of each of seven programs from population h and cost factor c, each scaled by the
// region's tech effects from column 108 on; players numbered kMaxPlayers or above use row 0.
void ComputeSocialCosts(World& world, PlayerRecord& region) {
  const float h = region.dayPopulation;
  const float c = region.costFactor;
  const int p = region.number < kMaxPlayers ? region.number : 0;
  const float* t = &world.techEffects[p][108];
  const float scale = static_cast<float>(world.mapHeader.hexScale);
  float* cost = region.socialCosts;
  cost[0] = t[0] * h * c * 780.0f;
  cost[1] = t[1] * h * c * 700.0f;
  cost[2] = (h * 400.0f + product::RecordReal(region, 13040)) * t[2] * c;
  // The area term falls as gdpInput3 rises and is floored at h * 1.5; cost[4] is likewise floored
  // at h * 110, and both grow with c squared.
  const float a = (1.0f - region.gdpInput3) * (static_cast<float>(region.hexCount) * scale * scale) * 1000.0f + h * 150.0f;
  cost[3] = t[3] * c * c * std::max(a, h * 1.5f);
  cost[4] = t[4] * c * c * std::max((2.0f - c) * h * 300.0f + region.unemployment * h * 1200.0f, h * 110.0f);
  cost[5] = t[5] * h * c * 190.0f;
  cost[6] = t[6] * h * c * c * 170.0f;
}

// A non-negative index gives one program's spending, 0 past the last program; a negative index
// sums all of them. A cost of 200 at a spend rate of 0.5 gives 100.
float GetSocialSpending(int copy, int index, const PlayerRecord& region) {
  const PlayerPolicyBlock& b = Block(region, copy);
  if (index >= 0) return index < kSocialPrograms ? region.socialCosts[index] * b.socialspend[index] : 0.0f;
  float sum = 0.0f;
  for (int i = 0; i < kSocialPrograms; ++i) sum = sum + region.socialCosts[i] * b.socialspend[i];
  return sum;
}

// Production times world price times the copy's subsidy rate, clamped at 0; an out-of-range
// product gives 0.
float GetProductSubsidyValue(const World& world, const PlayerRecord& region, int copy, int product) {
  if (product < 0 || product >= kProductCount) return 0.0f;
  const float v = RegionProductReal(region, product, kProductProductionAt) * ServiceWorldPrice(world, product) *
                  ::ProductReal(Block(region, copy).productPolicy[product], kProductSubsidy);
  return v < 0.0f ? 0.0f : v;
}

float GetProductPeakValue(const World& world, int product) {
  if (product < 0 || product >= kProductCount) return 0.0f;
  // Only the world's reference price: the regions' product states hold no
  // price of their own at the place the rule once took a region's figure
  // from (that word is the state's flags, whose bits are no amount).
  const float peak =
      2.5f * EconomyReal(world, kEconomyProductSize * static_cast<size_t>(product) + kProductReferencePriceAt);
  // 2.5 times 1.2 makes the peak three times the reference price, so 30 for a reference price of
  // 10.
  return peak * 1.2f;
}

// Grows with the square of defcon: at defcon 3 the cost is nine times that at defcon 1.
float ReadinessCost(const PlayerRecord& r, float defcon) {
  return defcon * defcon * (r.yearlyCostHexLead + r.yearlyCostC + r.yearlyCostD) * LeaderStatus(r.govtype, 6) / 10.0f;
}

BudgetSpending BudgetSpendingOf(const PlayerRecord& region, int copy) {
  const PlayerPolicyBlock& b = Block(region, copy);
  auto B = [&](int w) { return BlockReal(b, w); };
  const float P = region.gdp;
  BudgetSpending part;
  part.services = GetSocialSpending(copy, -1, region);
  // s values half the unemployed at GDP per head; the first two insurance terms pay it at words 40
  // and 41, the third scales with the whole population and word 42.
  const float s = region.unemployment * region.population / 2.0f * region.gdpPerCapita;
  part.insurance = product::RecordReal(region, 10452) * B(40) * s + product::RecordReal(region, 10456) * B(41) * s +
                   product::RecordReal(region, 10244) * region.population * product::RecordReal(region, 10460) * B(42) * region.gdpPerCapita;
  // The fee applies only when bit 4 of the sim block's wageFlags is set: 2% of GDP at standing 0,
  // 1% at standing 1.
  part.marketFee = (region.simPolicy.wageFlags & 4u) != 0 ? (0.02f - region.standing * 0.01f) * P : 0.0f;
  part.wages = GovtypeSpendingFactor(region.govtype) * region.salaryBaseCost * B(67);
  part.maintenance = region.maintenanceBaseCost * B(68);
  part.intelligence = region.intelBaseCost * B(69);
  part.readiness = B(71);
  return part;
}

// Rebuilds one copy's budget words: consumption, production and subsidy totals, the 14 tax revenue
// words, then revenue, spending and balance.
void RecalcPlayerTotals(World& world, PlayerRecord& region, int copy) {
  PlayerPolicyBlock& b = Block(region, copy);
  const int outputs[] = {kBudgetConsumptionWord, kBudgetProductionWord, kBudgetSubsidyWord, 53, 54, 55};
  for (int w : outputs) SetBlockReal(b, w, 0.0f);
  float consumption = 0.0f, production = 0.0f, subsidy = 0.0f;
  for (int i = 0; i < kProductCount; ++i) {
    const float made = RegionProductReal(region, i, kProductProductionAt);
    const float price = RegionProductReal(region, i, kProductRegionPriceAt);
    // Only products the region makes count; each adds its subsidy plus the regional price of the
    // output.
    if (made > 0.0f) {
      const float v = GetProductSubsidyValue(world, region, copy, i);
      subsidy = subsidy + v;
      production = production + (v + price * made);
    }
    // Yearly consumption less 365 days at the last day's use, valued at regional price and the
    // copy's domestic margin.
    const float used = RegionProductReal(region, i, kProductConsumptionAt) -
                       365.0f * RegionProductReal(region, i, kProductLastDayUseAt);
    consumption = consumption + used * price * ::ProductReal(b.productPolicy[i], kProductDomesticMargin);
  }
  SetBlockReal(b, kBudgetConsumptionWord, consumption);
  SetBlockReal(b, kBudgetProductionWord, production);
  SetBlockReal(b, kBudgetSubsidyWord, subsidy);

  const float P = region.gdp;
  // E rises with tech level, capped at 0.8: tech 100 with no service bonus gives 0.35.
  const float E = std::min((region.techLevel - 100.0f) / 300.0f + region.serviceAdd + 0.35f, 0.8f);
  const float D = region.approval;
  const float u = 1.0f - region.unemployment;
  const float c = region.costFactor;
  auto B = [&](int w) { return BlockReal(b, w); };
  float rev[14];
  // Soft lets a rate above its threshold earn only a square-root share: word 12 at 1.0 with
  // threshold 0.25 counts as 0.25 * sqrt(4) = 0.5.
  rev[0] = consumption / 2.0f * Soft(B(12), 0.25f);
  rev[1] = Soft(B(13), 0.25f) * P * E * 0.14f;
  rev[2] = Soft(B(14), 0.5f) * P * 0.1f;
  rev[3] = Soft(B(15), 0.45f) * P * 0.14f;
  rev[4] = u * B(16) * P * 0.24f;
  rev[5] = u * B(17) * P * 0.25f;
  rev[6] = B(18) * P * 0.06f;
  rev[7] = B(19) * P * 0.05f;
  rev[8] = B(20) * P * D * 0.2f;
  rev[9] = u * P * D * Soft(B(21), 0.25f) * 0.3f;
  rev[10] = u * P * D * std::sqrt(c) * Soft(B(22), 0.35f) * 0.4f;
  rev[11] = u * P * c * D * Soft(B(23), 0.5f) * 0.3f;
  rev[12] = B(24) * P * D * 0.5f;
  rev[13] = region.immigrationPerYear * B(25);
  float revenue = 0.0f;
  for (int i = 0; i < 14; ++i) {
    SetBlockReal(b, kBudgetTaxRevenueWord + i, rev[i]);
    revenue = revenue + rev[i];
  }

  const BudgetSpending part = BudgetSpendingOf(region, copy);
  float spending = part.wages + part.maintenance + part.intelligence + part.readiness + part.insurance +
                   part.services + part.marketFee;
  // Only the display copy adds research spending, capped by ResearchLevelCap, and two daily record
  // figures made yearly by 365.
  if (copy == 0) {
    spending = spending + region.researchBudget * std::min(product::RecordReal(region, 400), ResearchLevelCap(region));
    spending = spending + product::RecordReal(region, 10408) * 365.0f;
    revenue = revenue + product::RecordReal(region, 10404) * 365.0f;
  }
  SetBlockReal(b, 54, revenue);
  SetBlockReal(b, 55, spending);
  // PlayerRatingB reads this balance and word 54 from the sim copy.
  SetBlockReal(b, 53, revenue - spending + consumption - production);
}

// Spreads a target level over 13 rates in proportion to the bases: S is their weighted sum and
// each rate is level / S times its base, capped per rate. With only b[12] = 1, level 0.02 gives
// rates[12] = 0.02 and level 0.1 is capped at 0.05.
std::array<float, 13> TaxRatesForLevel(const float (&b)[13], float level) {
  static constexpr float kCaps[13] = {0.5f, 0.5f, 0.65f, 0.65f, 0.099f, 0.099f, 0.65f,
                                      0.65f, 0.08f, 0.65f, 0.65f, 0.65f, 0.05f};
  const float S = (b[2] + b[3] + b[9] + b[10] + b[11]) / 5.0f + (b[6] + b[7]) / 166.0f + (b[0] + b[1]) / 52.0f + b[12] +
                  b[8] + b[5] + b[4];
  std::array<float, 13> rates{};
  // A sum that is zero, negative or NaN falls back to level times the default rates.
  if (!(S > 0.0f)) {
    static constexpr float kDefaults[13] = {0.5f, 0.5f, 0.65f, 0.65f, 0.099f, 0.099f, 0.65f,
                                            0.65f, 0.08f, 0.65f, 0.65f, 0.65f, 0.05f};
    for (int i = 0; i < 13; ++i) rates[i] = level * kDefaults[i];
    return rates;
  }
  const float k = level / S;
  for (int i = 0; i < 13; ++i) rates[i] = std::min(k * b[i], kCaps[i]);
  return rates;
}

// Posts one tax-rate command per index below kTaxRates and rate 12 as the user-fee setting.
void SetTaxRatesForLevel(const float (&bases)[13], float level) {
  const std::array<float, 13> rates = TaxRatesForLevel(bases, level);
  for (int i = 0; i < kTaxRates; ++i) PostArgs(kCmdTaxRate, TaxRateArgs{.tax = static_cast<uint32_t>(i),
                                                                        .rate = rates[i]});
  PostArgs(kCmdUserFees, RealSettingArgs{.value = rates[12]});
}

// One plus each taking-part player from 1 to highestPlayer with a strictly greater field, so ties
// share a rank: values 7, 7 and 5 rank 1, 1 and 3. An out-of-range player or offset gives 1.
int32_t GetPlayerRank(const World& world, int player, uint32_t fieldOffset) {
  if (player < 0 || player >= kMaxPlayers || fieldOffset + 4 > kPlayerRecordSize) return 1;
  const float mine = product::RecordReal(world.players[player], fieldOffset);
  const int highest = std::min<int>(world.gameState.highestPlayer, kMaxPlayers - 1);
  int32_t rank = 1;
  for (int p = 1; p <= highest; ++p) {
    const PlayerRecord& r = world.players[p];
    if (TakesPart(r) && product::RecordReal(r, fieldOffset) > mine) ++rank;
  }
  return rank;
}

// When positive, the product is scaled by the share of GDP left after the three debts; negatives
// clamp to 0.
float PlayerRatioC(const PlayerRecord& r) {
  float v = r.creditRating * r.standing * r.gdpInput2 * (r.gdp / 200.0f);
  if (v > 0.0f) v = SafeDivide(v * (r.gdp - r.debtKind0 - r.debtKind1 - r.debtKind2), r.gdp);
  return v < 0.0f ? 0.0f : v;
}

// Debt against GDP times e, raised for zero revenue or a deficit, adjusted by credit rating and
// capped; needs RecalcPlayerTotals to have filled the sim block.
float PlayerRatingB(const World& world, const PlayerRecord& r, float x) {
  // The world economy's float 194.
  const float e = EconomyReal(world, 4 * 194);
  float a = r.debtKind2 + r.debtKind1 + r.debtKind0;
  // A negative treasury is added to the debt, and the field at 10388 is taken off, never below 0.
  if (r.treasury < 0.0f) a = a + r.treasury;
  a = std::max(a - product::RecordReal(r, 10388), 0.0f);
  a = (SafeDivide(a * 6.0f, r.gdp) + 1.0f) * e;
  const float revenue = BlockReal(r.simPolicy, 54), balance = BlockReal(r.simPolicy, 53);
  // Zero revenue multiplies by 5; a deficit multiplies by 1 - balance / revenue, so -50 on revenue
  // 100 gives 1.5.
  if (revenue == 0.0f)
    a = a * 5.0f;
  else if (balance < 0.0f)
    a = a * (1.0f - balance / revenue);
  const float cr = r.creditRating;
  // Below rating 1 the factor is (x - x * cr) / 6 + 1, so cr 0.4 and x 3 give 1.3; from 1 up it is
  // 2 - cr.
  const float t = cr < 1.0f ? (x - x * cr) / 6.0f + 1.0f : (1.0f - cr) + 1.0f;
  a = std::max(a * t, 0.01f);
  // Ratings of 0.2 and up cap at e + 0.3; lower ones at 0.5 - cr + e.
  return cr >= 0.2f ? std::min(a, e + 0.3f) : std::min(a, 0.5f - cr + e);
}

// Resets every cabinet post's state, then posts seat and control commands for posts whose display
// cabinet id is not 1.
void PostCabinetDefaults(World&, PlayerRecord& region) {
  for (int post = 0; post < kCabinetPosts; ++post) {
    // Every post starts the game half approving and half concerned, with
    // nothing recommended.
    region.cabinetApproval[post] = 0.5f;
    region.cabinetConcern[post] = 0.5f;
    region.recommendedPriorities[post] = 0;
    region.cabinetStateWord[post] = 0;
    if (CabinetId(region.displayPolicy.cabinetPolicy[post], 0) == 1) continue;
    // Post 0 takes 2 as its first seat value and the rest 1; the second is 14 plus the post index.
    PostArgs(kCmdCabSetSid, CabinetSeatArgs{.post = static_cast<uint32_t>(post), .first = post == 0 ? 2u : 1u,
                                            .second = static_cast<uint32_t>(14u + static_cast<uint32_t>(post))});
    PostArgs(kCmdCabSetControl, IndexedSettingArgs{.index = static_cast<uint32_t>(post), .value = 10000u});
  }
  // When the high bit is clear it is set in the record and the command sent, so orders 5 become
  // 0x80000005 and a later call skips this step.
  const uint32_t orders = region.displayPolicy.defsetadvorders[0];
  if (static_cast<int32_t>(orders) >= 0) {
    region.displayPolicy.defsetadvorders[0] = orders | 0x80000000u;
    PostArgs(kCmdDefSetAdvOrders, SettingPairArgs{.first = static_cast<uint32_t>(orders | 0x80000000u),
                                                  .second = kStartDefaultOrdersWord});
  }
}
