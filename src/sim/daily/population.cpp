/*
 * Runs a region's daily population and society update. DailyPopulation updates two GDP inputs and
 * then derives births, deaths and migration; migration comes from MigrationAttraction and
 * SetMigration. It spreads the day's net change over the region's settlement hexes, recruits
 * soldiers, and lets dayApproval drift. DailySociety moves the social levels toward the spending,
 * fixes defcon to the hostility mask, and books the day's budget into the treasury with any
 * overdraft cost. It then updates the military spend index and the second rating. Both functions
 * act only on human or computer regions and work from the day figures, such as dayPopulation and
 * dayApproval, that the daily snapshot prepares.
 */
#include "sim/daily/population.h"

#include <algorithm>
#include <cmath>

#include "app/game_math.h"
#include "sim/daily/economy_fields.h"
#include "sim/daily/gdp.h"
#include "sim/daily/leader_status.h"
#include "units/hex_state.h"
#include "records/unit_record.h"
#include "records/hex_cell.h"
#include "records/player_record.h"
#include "sim/player_services.h"
#include "world/world.h"

namespace {

// A zero or negative argument gives 0, so a bad figure cannot spread NaN into the moving averages.
float PopulationRoot(float x) { return x > 0.0f ? std::sqrt(x) : 0.0f; }
float PopulationFourthRoot(float x) { return PopulationRoot(PopulationRoot(x)); }
float Fourth(float x) { return x * x * x * x; }

bool Active(const PlayerRecord& r) { return r.kind == kKindHuman || r.kind == kKindComputer; }


// Every settlement of the region grows by the share (held at least at 0).
void GrowSettlements(World& world, const PlayerRecord& r, float share) {
  // The units form a circular list through next; the walk stops at a null link or when it comes
  // back to the first unit.
  UnitRecord* first = world.units;
  if (!first) return;
  UnitRecord* u = first;
  do {
    const int32_t c = u->classIndex;
    // Units that are gone or provisional are skipped, as are units with class 0 or a class index
    // outside the class table.
    if (u->owner == r.number && !(u->unitFlags & (kUnitGone | kUnitProvisional)) && c > 0 &&
        static_cast<size_t>(c) < world.unitClasses.size()) {
      const uint32_t flags = world.unitClasses[static_cast<size_t>(c)].flags;
      if ((flags & kClassFacility) && (flags & kClassSettlementPopulation)) {
        // The settlement's population is held in the extra data of the cell that HexNeighbourCell
        // gives for direction 6 from the unit; a cell with no extra data is skipped.
        const int32_t cell = HexNeighbourCell(world, u->x, u->y, 6);
        if (HexExtra* extra = FindHexExtra(world, cell))
          SetHexSettlementPopulation(*extra, std::max(HexSettlementPopulation(*extra) * (1.0f + share), 0.0f));
      }
    }
    u = u->next;
  } while (u && u != first);
}

}  // namespace

// Sums terms that compare each figure with a reference level, so a region at every reference
// scores near 0. The sum rises with higher ratings, spending and GDP growth, and falls with taxes,
// crowding, unemployment and a higher defcon.
float MigrationAttraction(const World& world, const PlayerRecord& r) {
  const PlayerPolicyBlock& b = r.simPolicy;
  const float P = r.dayPopulation;
  const float scale = static_cast<float>(world.mapHeader.hexScale);
  // Adding 1 keeps the area above zero for a region with no hexes.
  const float A = static_cast<float>(r.hexCount) * scale * scale + 1.0f;
  float q = (1.0f - r.gdpInput7 / 30.0f) / 2.0f;
  q = q + (r.gdpInput5 - 0.9f) / 3.0f;
  q = q + (r.gdpInput4 - 0.65f) / 2.0f;
  q = q + (r.gdpInput3 - 0.65f) / 2.0f;
  q = q + 2.0f * (r.dayApproval - 0.65f);
  q = q + (r.gdpInput10 - 0.65f);
  q = q + (r.gdpInput9 - 0.65f) / 3.0f;
  q = q + (r.gdpInput2 - 0.65f);
  q = q + (r.gdpInput1 - 0.65f);
  // Crowding term: at 85 people per unit of area it is 0; at 1360 (85 x 16) the fourth root is 2,
  // so it is -1.
  q = q + (1.0f - PopulationFourthRoot(SafeDivide(P, A) / 85.0f));
  q = q + (PopulationRoot(SafeDivide(r.gdpPerCapita, r.baseGdpPerCapita)) - 1.0f) * 4.0f;
  q = q + (0.08f - r.unemployment) * 6.0f;
  q = q + (PopulationRoot(r.costFactor) - 1.0f);
  if (b.wageFlags & kWageMedical) q = q + 0.35f;

  const float T = TaxBurden(b);
  float levels = 0.0f;
  for (float s : r.socialLevels) levels = levels + 2.0f * (s - 0.75f);
  const float* t = b.taxRates;
  // The tax term is 0 when rates 9 to 11 average 0.35. The defcon term costs 0.5 per step above 1.
  // The spending term is 0 when unemployment, welfare and pension spending sum to 3.
  return (1.0f - ((t[9] + t[10] + t[11]) / 3.0f) / 0.35f) + 2.0f * (1.0f - T / 0.4f) + 2.0f * (r.standing - 0.5f) +
         (r.secondRating - 0.5f) + (q - (static_cast<float>(b.defcon) - 1.0f) / 2.0f) + LeaderStatus(r.govtype, 7) +
         levels + ((b.uispend + b.welfspend + b.pensspend) / 2.0f - 1.5f);
}

// At attraction 20, immigration is 40^4 / 32,000,000 = 8% of the population a year and emigration
// is only hexArea / 500. At attraction 0, both are 0.5% plus their area terms.
void SetMigration(PlayerRecord& r, float attraction, float hexArea) {
  const float P = r.dayPopulation;
  r.immigrationPerYear = Fourth(std::max(attraction + 20.0f, 0.0f)) / 32000000.0f * P + hexArea / 100.0f;
  // An immigration tax above 500 scales immigration by the square root of 500 / tax; a tax of 2000
  // halves it.
  if (r.simPolicy.immigrationtax > 500.0f) r.immigrationPerYear = r.immigrationPerYear * PopulationRoot(500.0f / r.simPolicy.immigrationtax);
  r.emigrationPerYear = Fourth(std::max(20.0f - attraction, 0.0f)) / 32000000.0f * P + hexArea / 500.0f;
}

void DailyPopulation(World& world, PlayerRecord& r) {
  // Inactive regions and regions with no day population are left unchanged.
  if (!Active(r) || r.dayPopulation == 0.0f) return;
  PlayerPolicyBlock& b = r.simPolicy;
  const float P = r.dayPopulation;
  const float* s = r.socialLevels;
  const float scale = static_cast<float>(world.mapHeader.hexScale);
  const float A = static_cast<float>(r.hexCount) * scale * scale + 1.0f;
  const float defcon = static_cast<float>(b.defcon);

  // gdpInput5 is a slow moving average with the old value weighted 483 out of 500, capped at 1.
  r.gdpInput5 = std::min(1.0f, (PopulationRoot((s[6] + s[0] + r.approval + s[5] + 0.5f) / 4.0f) * 4.0f + PopulationRoot(s[1]) * 10.0f +
                                r.gdpInput5 * 483.0f + 2.0f * r.researchEfficiency + r.costFactor) /
                                   500.0f);
  float in7 = (r.gdpInput7 * 76.0f + SafeDivide(42.0f, r.costFactor) + SafeDivide(2.0f * 42.0f, s[5]) +
               SafeDivide(r.gdpInput7, PopulationRoot(s[5]))) /
              80.0f;
  // gdpInput7 keeps 76/80 of its old value and is held between 1 and 1000.
  r.gdpInput7 = std::clamp(in7, 1.0f, 1000.0f);

  // Births and deaths.
  const float k = (1.0f - r.gdpInput5) * 4.0f + 1.0f;
  float births = (std::fabs(r.gdpPerCapita / 23000.0f - 1.0f) + defcon / 6.0f + (s[4] - 0.5f) + k +
                  std::max(1.0f - s[1], 0.0f)) *
                 10.0f;
  // Births never fall below 2 per thousand a year.
  births = std::max(births, 2.0f);
  r.birthsPerYear = births * P / 1000.0f;
  float d = std::max(1.0f - s[0], 0.0f) * 4.0f + k + std::max(1.0f - s[1], 0.0f);
  if (r.gdpPerCapita < 20000.0f) d = d + (1.0f - r.gdpPerCapita / 20000.0f);
  d = d + (r.gdpInput7 / 30.0f - 1.0f);
  // The 0.1 floor keeps deaths at no less than sqrt(0.1) x 10, about 3.16 per thousand a year.
  d = std::max(d, 0.1f);
  r.deathsPerYear = PopulationRoot(d) * 10.0f * P / 1000.0f;

  // Migration.
  const float attraction = MigrationAttraction(world, r);
  SetMigration(r, attraction, A);

  // The day's net change spreads over the settlements.
  const float natural = r.birthsPerYear / 365.0f - (r.deathsPerYear / 365.0f + economy::Real(r, economy::kDayExtraDeaths));
  const float net = (r.immigrationPerYear - r.emigrationPerYear) / 365.0f + natural;
  const float townPeople = P - r.dayRuralPopulation;
  // Rural people are left out, so settlements carry the whole change: a net of 50 over 10000 town
  // people grows each settlement by 0.5%.
  if (net != 0.0f && townPeople > 0.0f) GrowSettlements(world, r, net / townPeople);

  // Soldiers.
  r.conscriptsPerYear = 0.0f;
  r.volunteersPerYear = 0.0f;
  float S = r.soldiers;
  const float total = S + r.dayLeadValue;
  const float gap = P * 0.2f - total;
  // When soldiers plus lead value reach 20% of the population (or the gap is NaN), soldiers are
  // capped at half the non-lead population less 17 and shed 1% a day.
  if (!(gap > 0.0f)) {
    S = std::min(S, std::max((P - r.dayLeadValue) / 2.0f - 17.0f, 0.0f)) * 0.99f;
  } else if (total > b.soldiertarget * P) {
    S = S * 0.99f;
  } else {
    float rec = std::min(gap / 10.0f, P / 10.0f);
    // Beyond 25000 soldiers the pay factor falls as (25000/S)^2, so 50000 soldiers give 0.25.
    const float pay = S <= 25000.0f ? 1.0f : (25000.0f / S) * (25000.0f / S);
    if (!(b.militaryFlags & kMilitaryCoed)) rec = rec * 0.75f;
    // The minimum age is raised to 14 in the policy itself; each year above 14 removes 5% of
    // recruits, so 18 removes 20%.
    if (b.soldierminage < 14) b.soldierminage = 14;
    rec = rec - static_cast<float>(b.soldierminage - 14) * rec * 0.05f;
    const float salary = b.milspendsalary;
    // Salary spending above 1 counts only by its square root.
    const float sal = salary > 1.0f ? PopulationRoot(salary) : salary;
    const float column8 = LeaderStatus(r.govtype, 8);
    r.volunteersPerYear =
        (r.unemployment / 0.06f) * (defcon + 1.0f) * r.secondRating * r.approval * sal * pay * rec / 10.0f * column8;
    S = S + r.volunteersPerYear / 365.0f;
    if (b.militaryFlags & kMilitaryConscript) {
      const float sal2 = salary <= 1.0f ? salary + 0.1f : PopulationRoot(salary);
      r.conscriptsPerYear = (defcon + 1.0f) * column8 * PopulationRoot(r.unemployment / 0.08f) *
                            PopulationRoot(r.secondRating * r.approval * sal2) * pay * rec;
      S = S + r.conscriptsPerYear / 365.0f;
    }
  }
  r.soldiers = S;

  // Approval drifts with the social levels and the region's pull.
  float a = 0.0f;
  for (int i = 0; i < kSocialPrograms; ++i) a = a + (s[i] - 0.3f);
  // Only a positive sum counts, averaged over seven; the result is the new value's share in the
  // 40-weight average below.
  a = a > 0.0f ? a / 7.0f : 0.0f;
  const float c =
      (b.militaryFlags & kMilitaryConscript) ? (static_cast<float>(b.soldierminage) + 77.0f) / 100.0f : 1.0f;
  // With attraction 0 and no conscription, the old approval keeps 39/40; conscription at minimum
  // age 18 makes c 0.95 and lowers that weight.
  r.dayApproval = ((2.0f * (attraction / 100.0f + 1.0f) + c + 36.0f) * r.dayApproval + a) / 40.0f;
}

namespace {

// The day's share of the yearly budget the treasury has just been moved by,
// item by item as the totals summed it.
void BookDayBudget(World& world, const PlayerRecord& r) {
  const PlayerPolicyBlock& b = r.simPolicy;
  const float day = 365.0f;
  for (int i = 0; i < 14; ++i)
    BookCredit(world, r, static_cast<Ledger>(static_cast<int>(Ledger::kTax0) + i),
               BlockReal(b, kBudgetTaxRevenueWord + i) / day);
  BookCredit(world, r, Ledger::kDomesticSales, BlockReal(b, kBudgetConsumptionWord) / day);
  BookCharge(world, r, Ledger::kProduction, BlockReal(b, kBudgetProductionWord) / day);
  const BudgetSpending part = BudgetSpendingOf(r, 1);
  BookCharge(world, r, Ledger::kForces, (part.wages + part.maintenance) / day);
  BookCharge(world, r, Ledger::kIntelligence, part.intelligence / day);
  BookCharge(world, r, Ledger::kReadiness, part.readiness / day);
  BookCharge(world, r, Ledger::kSocial, (part.insurance + part.services) / day);
  BookCharge(world, r, Ledger::kMarketFee, part.marketFee / day);
  BookCredit(world, r, Ledger::kInterestReceived, r.dayInterestReceived);
  BookCharge(world, r, Ledger::kInterestPaid, r.dayInterestPaid);
}

}  // namespace

// Changes the treasury once per call, so it must run once per day per region.
void DailySociety(World& world, PlayerRecord& r) {
  if (!Active(r)) return;
  ComputeSocialCosts(world, r);
  PlayerPolicyBlock& b = r.simPolicy;
  // Player numbers at or beyond kMaxPlayers read the technology effects of row 0.
  const float* f = world.techEffects[r.number < kMaxPlayers ? r.number : 0];
  for (int i = 0; i < kSocialPrograms; ++i) {
    const float x = b.socialspend[i];
    const float factor = f[kSocialLevelFactor + i];
    float s = r.socialLevels[i];
    // Spending up to 1 settles at about (sqrt(f x + 0.01) + x) / 2, about 1.0 when f and x are 1;
    // higher spending settles at the fourth root of f x. Either way the level is capped at 2.
    s = x <= 1.0f ? (s * 58.0f + PopulationRoot(factor * x + 0.01f) + x) / 60.0f : (s * 59.0f + PopulationFourthRoot(factor * x)) / 60.0f;
    r.socialLevels[i] = std::min(s, 2.0f);
  }

  // With no hostile mask, defcon is at most 3; with any hostile bit set, it is at least 2. The
  // display copy follows at once.
  b.defcon = b.hostileMask == 0 ? std::min(b.defcon, 3) : std::max(b.defcon, 2);
  r.displayPolicy.defcon = b.defcon;
  const float defcon = static_cast<float>(b.defcon);

  // The readiness value is set before RecalcPlayerTotals, and PolicyValue is read only after both.
  b.readinessValue = ReadinessCost(r, defcon);
  RecalcPlayerTotals(world, r, 1);

  float valueA = economy::PolicyValue(b, 0);
  r.treasury = r.treasury + valueA / 365.0f + r.dayInterestReceived - r.dayInterestPaid;
  BookDayBudget(world, r);
  // A NaN treasury also takes the no-overdraft branch.
  if (!(r.treasury < 0.0f)) {
    economy::SetReal(r, economy::kOverdraftCost, 0.0f);
  } else {
    // The yearly overdraft cost is twice the debt times the rate, so a treasury of -1000 at rate
    // 0.05 costs 100 a year. Value A is lowered by that amount, and 100/365 is charged today.
    const float cost = -2.0f * r.treasury * economy::Real(r, economy::kOverdraftRate);
    economy::SetReal(r, economy::kOverdraftCost, cost);
    economy::SetPolicyValue(b, 0, valueA - cost);
    ChargeTreasury(world, r, Ledger::kInterestPaid, cost / 365.0f);
  }

  r.gdpInput6 = std::min(1.0f, (r.gdpInput6 * 79.0f + r.socialLevels[6] * 0.8f) / 80.0f);
  // A lower defcon weights the old gdpInput4 more: defcon 4 gives 10, defcon 1 gives 12.25.
  r.gdpInput4 = (2.0f * r.gdpInput3 + ((4.0f - defcon) * 0.25f * 3.0f + 10.0f) * r.gdpInput4 + r.standing +
                 r.gdpInput2 + r.gdpInput6) /
                20.0f;

  float m = b.milspendmaint, p = b.milspendsalary;
  if (m > 1.0f) m = PopulationRoot(m);
  if (p > 1.0f) p = PopulationRoot(p);
  const float w = (defcon * 0.2f + 0.1f) * PopulationRoot(p + 0.01f) * PopulationRoot(m + 0.01f);
  // The index falls toward w at a tenth of the difference and rises at a thirtieth.
  r.militarySpendIndex = w <= r.militarySpendIndex ? r.militarySpendIndex + (w - r.militarySpendIndex) / 10.0f
                                                   : r.militarySpendIndex + (w - r.militarySpendIndex) / 30.0f;

  // Keeps 98% of the old rating; each military spending item counts for at most 2.5. A negative
  // treasury trims the result by 0.1% a day.
  r.secondRating = (r.secondRating * 98.0f + (std::min(b.milspendsalary, 2.5f) + std::min(b.milspendmaint, 2.5f) + w) / 2.0f) / 100.0f;
  if (r.treasury < 0.0f) r.secondRating = r.secondRating * 0.999f;
}
