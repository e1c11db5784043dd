/*
 * Runs one simulated day as a fixed order of passes over players 0 through the highest recorded
 * player: yesterday's figures are kept and snapshots taken, then map-wide passes run, then each
 * playing region's economy and production, then a single world-market clearing, then budgets,
 * population and elections. Counting forces, victory checks and ledger closing end the day, and a
 * running flag is set in the game state while the day runs.
 */
#include "sim/daily_driver.h"

#include "sim/daily/elimination.h"
#include "sim/daily/force_ranking.h"
#include "sim/daily/gdp.h"
#include "sim/daily/hex_pass.h"
#include "sim/daily/military_research.h"
#include "sim/daily/player_accounts.h"
#include "sim/daily/population.h"
#include "sim/daily/product_economy.h"
#include "sim/daily/recurring_payments.h"
#include "sim/daily/world_body.h"
#include "sim/daily/world_market.h"
#include "sim/victory.h"
#include "units/facilities/military_upkeep.h"
#include "units/spotting/range_map.h"
#include "world/derived_tables.h"
#include "world/world.h"

namespace {

bool IsPlayingRegion(const PlayerRecord& region) { return region.kind == kKindHuman || region.kind == kKindComputer; }

// Clamps the stored highest player to kMaxPlayers - 1 so the day's loops never index past the
// player array.
int32_t HighestPlayer(const World& world) {
  const int32_t highest = world.gameState.highestPlayer;
  return highest < kMaxPlayers ? highest : kMaxPlayers - 1;
}

// Must run before the later passes change these figures, since it copies the values as they stand
// at the start of the day.
void KeepYesterday(PlayerRecord& region) {
  region.yesterdayTotals[0] = region.approval;
  region.yesterdayTotals[1] = region.secondRating;
  region.yesterdayTotals[2] = region.standing;
  region.yesterdayTotals[3] = region.creditRating;
  region.yesterdayHexCount = region.hexCount;
  region.yesterdayGdpPerCapita = region.gdpPerCapita;
  region.yesterdayDefcon = region.simPolicy.defcon;
}

// The day's population and GDP, and the cost factor that follows from the
// region's GDP per head against the world's.
void UpdateDayEconomy(World& world, PlayerRecord& region) {
  region.dayPopulation += region.dayLeadValue;
  region.gdp = region.dayPopulation * region.gdpPerCapita;
  UpdateCostFactor(world, region);
}

}  // namespace

void RunDailyProcessing(World& world) {
  GameState& state = world.gameState;
  const int32_t highest = HighestPlayer(world);
  state.dailyFlags |= kDailyDriverRunning;

  for (int32_t p = 0; p <= highest; ++p) {
    PlayerRecord& region = world.players[p];
    if (!IsPlayingRegion(region)) continue;
    DailyPlayerAlerts(world, region);
    KeepYesterday(region);
    PlayerDaySnapshot(world, region);
  }

  BuildRangeMap(world);
  DailyHexPass(world);
  DailyMilitaryUpkeep(world);

  for (int32_t p = 0; p <= highest; ++p) {
    PlayerRecord& region = world.players[p];
    // Runs for every record up to the highest, before the playing-region test, so it also sees
    // records that are neither human nor computer.
    CheckElimination(world, region, 0, 2, 96);
    if (!IsPlayingRegion(region)) continue;
    UpdateDayEconomy(world, region);
    DailyProductPrices(world, region);
    DailyProductOutput(world, region);
    DailyProduction(world, region);
    RunRecurringItems(world, region);
  }

  // Placed after every region's production and recurring calls and before budgets, so trades work
  // on the stock those calls left.
  ClearWorldMarket(world);

  for (int32_t p = 0; p <= highest; ++p) {
    PlayerRecord& region = world.players[p];
    // World-kind records get only their own day routine and skip the region passes.
    if (region.kind == kKindWorld) {
      RunWorldBodyDay(world, region);
      continue;
    }
    if (!IsPlayingRegion(region)) continue;
    DailyBudgetAndTrade(world, region);
    DailyPopulation(world, region);
    DailySociety(world, region);
    DailyMilitaryResearch(world, region);
    DailyGdpCalc(world, region);
    PlayerDayCommit(world, region);
    RunElection(world, region);
  }

  CountRegionForces(world);
  CheckVictoryConditions(world);
  state.dailyFlags &= static_cast<uint8_t>(~kDailyDriverRunning);
  for (int32_t p = 0; p <= highest; ++p) world.players[p].dayWord = 0;
  CloseDayLedgers(world);
}
