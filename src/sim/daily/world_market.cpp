/*
 * Clears the world market for each product: regions' sale offers are trimmed to stock and filed by
 * asking price, and the price levels are worked cheapest first. Each round on a level lets every
 * qualifying buyer draw from each offer it is not refused, moving money, stock and wants through
 * the player records. A level repeats until a round moves nothing, its offers run out or the round
 * cap is reached; only then does the next dearer level start.
 */
#include "sim/daily/world_market.h"

#include <algorithm>
#include <vector>

#include "records/le_bytes.h"
#include "records/player_record.h"
#include "sim/daily/product_fields.h"
#include "world/day_tallies.h"
#include "world/text/policy_fields.h"
#include "world/world.h"

namespace {

// A level that keeps being worked while trades take place ends after this
// many rounds whatever its figures, so no value can hold the day forever.
constexpr int kMaxRoundsPerLevel = 100000;

struct Offer {
  float quantity;
  int seller;
};
struct PriceLevel {
  float price;
  std::vector<Offer> offers;  // newest first
};

// True when either side's boycott mask for the product holds the other's bit and that side's own
// no-boycott flag is clear; each flag lifts only its own side's boycott.
bool Refused(const World& world, int seller, int buyer, int p) {
  const ProductPolicy& s = world.players[seller].simPolicy.productPolicy[p];
  const ProductPolicy& b = world.players[buyer].simPolicy.productPolicy[p];
  const bool sellerRefuses =
      (ProductWord(s, kProductSellBoycott) & (1u << buyer)) != 0 && (ProductWord(s, kProductFlags) & kProductNoBoycottSell) == 0;
  const bool buyerRefuses =
      (ProductWord(b, kProductBuyBoycott) & (1u << seller)) != 0 && (ProductWord(b, kProductFlags) & kProductNoBoycottBuy) == 0;
  return sellerRefuses || buyerRefuses;
}

// Rewrites each taking-part region's for-sale figure as it files: clamped to stock and zeroed
// under 10, so 9.5 offered leaves nothing for sale. Equal prices share one level, and the levels
// are kept sorted ascending.
std::vector<PriceLevel> FileOffers(World& world, int p) {
  std::vector<PriceLevel> levels;
  for (int r = 0; r < kMaxPlayers; ++r) {
    PlayerRecord& region = world.players[r];
    if (!TakesPart(region)) continue;
    float forSale = std::min(product::Get(region, p, kProductForSaleAt), product::Get(region, p, kProductStockAt));
    if (!(forSale >= 10.0f)) forSale = 0.0f;
    product::Set(region, p, kProductForSaleAt, forSale);
    const float price = product::Get(region, p, kProductAskPriceAt);
    // An asking price that is not a number has no place in the order.
    if (!(forSale > 0.0f) || price != price) continue;
    auto at = std::lower_bound(levels.begin(), levels.end(), price,
                               [](const PriceLevel& l, float x) { return l.price < x; });
    if (at == levels.end() || at->price != price) at = levels.insert(at, PriceLevel{price, {}});
    at->offers.insert(at->offers.begin(), Offer{forSale, r});
  }
  return levels;
}

// Works the level once; true when anything changed hands.
bool WorkLevel(World& world, int p, PriceLevel& level) {
  // Buyers are every taking-part region with a positive treasury (player 0 is exempt from that
  // test) whose hand or automatic want accepts price x; wants under 1 are zeroed here.
  const float x = level.price;
  bool buyer[kMaxPlayers] = {};
  int n = 0;
  for (int r = 0; r < kMaxPlayers; ++r) {
    PlayerRecord& region = world.players[r];
    if (!TakesPart(region) || (r != 0 && !(region.treasury > 0.0f))) continue;
    ProductPolicy& entry = region.simPolicy.productPolicy[p];
    if (!(ProductReal(entry, kProductWanted) >= 1.0f)) SetProductReal(entry, kProductWanted, 0.0f);
    if (!(product::Get(region, p, kProductAutoWantedAt) >= 1.0f)) product::Set(region, p, kProductAutoWantedAt, 0.0f);
    const bool byHand = ProductReal(entry, kProductWanted) > 0.0f && x <= ProductReal(entry, kProductPurchaseMax);
    const bool automatic = product::Get(region, p, kProductAutoWantedAt) > 0.0f && x <= ProductReal(entry, kProductAutoBuyMax);
    if (byHand || automatic) buyer[r] = true, ++n;
  }
  if (n == 0) return false;

  bool traded = false;
  const float offerCount = static_cast<float>(level.offers.size());
  for (int b = 0; b < kMaxPlayers && !level.offers.empty(); ++b) {
    if (!buyer[b]) continue;
    PlayerRecord& buying = world.players[b];
    ProductPolicy& entry = buying.simPolicy.productPolicy[p];
    const bool automatic = product::Get(buying, p, kProductAutoWantedAt) > 0.0f && x <= ProductReal(entry, kProductAutoBuyMax);
    if (!automatic && !(x <= ProductReal(entry, kProductPurchaseMax))) continue;
    // An applicable automatic want is drawn on before the hand want, which waits for a later
    // round: automatic 5 then hand 20 gives 25 over two rounds.
    float source = automatic ? product::Get(buying, p, kProductAutoWantedAt) : ProductReal(entry, kProductWanted);
    if (!(source >= 1.0f)) continue;
    // The want is split evenly over the level's offers.
    const float share = source / offerCount;
    for (size_t o = 0; o < level.offers.size();) {
      Offer& offer = level.offers[o];
      if (Refused(world, offer.seller, b, p)) {
        ++o;
        continue;
      }
      // Each draw is capped at the offer's remaining quantity over n, read anew for each buyer: 30
      // offered to two buyers gives 15 to the first, then 7.5 of the 15 left to the second.
      const float amount = std::min(share, offer.quantity / static_cast<float>(n));
      if (amount > 0.0f) {
        const float money = amount * x;
        PlayerRecord& selling = world.players[offer.seller];
        // The buyer's treasury is not weighed against the cost here; it only had to be positive
        // when the round began.
        CreditTreasury(world, selling, Ledger::kTradeSales, money);
        selling.turnSalesRevenue = selling.turnSalesRevenue + money;
        selling.turnProductTotals[p] = selling.turnProductTotals[p] + money;
        float forSale = product::Get(selling, p, kProductForSaleAt) - amount;
        // Remainders under 10 for sale or under 2 in stock become 0: stock 11.5 less 10 leaves
        // 1.5, which is recorded as 0.
        product::Set(selling, p, kProductForSaleAt, forSale < 10.0f ? 0.0f : forSale);
        float stock = product::Get(selling, p, kProductStockAt) - amount;
        product::Set(selling, p, kProductStockAt, stock < 2.0f ? 0.0f : stock);

        ChargeTreasury(world, buying, Ledger::kTradePurchases, money);
        buying.turnPurchaseCost = buying.turnPurchaseCost + money;
        buying.turnProductTotals[p] = buying.turnProductTotals[p] - money;
        product::Set(buying, p, kProductStockAt, product::Get(buying, p, kProductStockAt) + amount);
        source = std::max(source - amount, 0.0f);
        if (automatic) {
          product::Set(buying, p, kProductAutoWantedAt, source);
        } else {
          SetProductReal(entry, kProductWanted, source);
          ProductPolicy& shown = buying.displayPolicy.productPolicy[p];
          SetProductReal(shown, kProductWanted, std::max(ProductReal(shown, kProductWanted) - amount, 0.0f));
        }
        offer.quantity = offer.quantity - amount;
        CountTrade(world, buying.kind, selling.kind);
        traded = true;
      }
      // Erasing without advancing o lets the next offer slide into the same index.
      if (!(offer.quantity >= 1.0f)) {
        level.offers.erase(level.offers.begin() + static_cast<std::ptrdiff_t>(o));
        continue;
      }
      ++o;
    }
  }
  return traded;
}

}  // namespace

// Levels are worked strictly in ascending order, so the cheapest level's offers are used up or
// stalled before a dearer one is tried.
void ClearWorldMarket(World& world) {
  for (int p = 0; p < kProductCount; ++p) {
    std::vector<PriceLevel> levels = FileOffers(world, p);
    for (PriceLevel& level : levels) {
      for (int round = 0; round < kMaxRoundsPerLevel && !level.offers.empty(); ++round)
        if (!WorkLevel(world, p, level)) break;
    }
  }
}
