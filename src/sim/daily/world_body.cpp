/*
 * Runs one day of a body player that sets its own supplier prices and then judges every other
 * taking-part player. RunWorldBodyDay first recomputes the body's per-product margins, amounts for
 * sale and prices. After turn 0 it passes each region to Region, which expels, warns or explains
 * by standing. Region then either lifts or imposes one product embargo, or asks WorldUnitOffer,
 * WorldTechnologyOffer and WorldProductOffer for offers. Every choice there hangs on a draw of 0
 * to 999 from WorldBodyDraw, which depends only on the region's treasury. A non-empty
 * WorldOfferContent becomes a DipOffer in BuildWorldOffer and reaches the region through
 * SendWorldOffer.
 */
#include "sim/daily/world_body.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "app/game_math.h"
#include "sim/availability.h"
#include "sim/daily/product_fields.h"
#include "sim/facility_costs.h"
#include "sim/message_ids.h"
#include "sim/player_message_link.h"
#include "sim/player_messages.h"
#include "units/unit_batch.h"
#include "records/unit_record.h"
#include "world/data_tables.h"
#include "world/list_items.h"
#include "records/player_record.h"
#include "world/text/policy_fields.h"
#include "world/world.h"

namespace {

// World economy product record: supply and demand limits, margin anchor.
constexpr size_t kWorldSupplyLimit = 32;
constexpr size_t kWorldDemandLimit = 36;
constexpr size_t kWorldMarginAnchor = 44;

// p is a shift count on a 32-bit word, so it must be below 32.
uint32_t BodyPlayerBit(int p) { return 1u << static_cast<unsigned>(p); }

// For each product, updates the body's domestic margin, amount for sale, ask price, wanted amount
// and purchase ceiling from the world figures and its own previous values. For example, with
// supply limit 800, import price 2, margin 1, nothing for sale and no demand limit, b stays 0 and
// m stays 1. Then x = 1.5 and the margin becomes (19 + 2.25 + 0.25) / 20 = 1.075. The amount for
// sale becomes 100, the ask 2.15 and the purchase ceiling 0.9 x 1.075 x 2.
void SupplierPrices(World& world, PlayerRecord& k) {
  for (int p = 0; p < kProductCount; ++p) {
    ProductPolicy& policy = k.simPolicy.productPolicy[p];
    const float limit32 = product::WorldReal(world, p, kWorldSupplyLimit);
    const float limit36 = product::WorldReal(world, p, kWorldDemandLimit);
    const float anchor = product::WorldReal(world, p, kWorldMarginAnchor);
    const float reference = product::WorldReal(world, p, product::kWorldImportPrice);
    const float wanted = ProductReal(policy, kProductWanted);
    float margin = ProductReal(policy, kProductDomesticMargin);
    // The wanted amount grows by an eighth of the demand limit each day, capped at that limit.
    const float b = std::min(limit36, limit36 / 8.0f + wanted);
    float m = 1.0f;
    // Only a wanted amount above 1 moves the margin toward the anchor. The old margin is weighted
    // by m + 8 against an anchor weight of 1, over 10.
    if (b > 1.0f) {
      m = std::sqrt((b + wanted) / b) - 0.1f;
      margin = ((m + 8.0f) * margin + anchor) / 10.0f;
    }
    float forSale = product::Get(k, p, product::kForSale);
    float ask;
    // A supply limit of 1 or less withdraws the product: margin 1, nothing for sale and the plain
    // import price as the ask.
    if (limit32 <= 1.0f) {
      margin = 1.0f;
      forSale = 0.0f;
      ask = reference;
    } else {
      // x runs from 1.5 with nothing for sale down to 0.9 when the amount for sale reaches the
      // limit. The margin then moves a twentieth of the way toward x squared plus 0.25.
      const float x = (limit32 - forSale) / limit32 * 0.6f + 0.9f;
      margin = (margin * 19.0f + x * x + 0.25f) / 20.0f;
      // Like the wanted amount, the amount for sale grows by an eighth of the limit each day up to
      // the limit itself.
      forSale = std::min(limit32, limit32 / 8.0f + forSale);
      ask = margin * reference;
    }
    SetProductReal(policy, kProductDomesticMargin, margin);
    product::Set(k, p, product::kForSale, forSale);
    product::Set(k, p, product::kAskPrice, ask);
    product::Set(k, p, product::kStock, forSale);
    SetProductReal(policy, kProductAutoAskPrice, ask);
    SetProductReal(policy, kProductAutoSaleAmount, 0.0f);
    SetProductReal(policy, kProductWanted, b);
    // m stays 1 when the wanted amount is 1 or less, so the ceiling is then 0.9 x margin x import
    // price.
    SetProductReal(policy, kProductPurchaseMax, std::min(0.9f * m, 0.98f) * margin * reference);
  }
}

void TellValue(World& world, PlayerRecord& r, int subject, int32_t type, uint32_t value) {
  PostPlayerMessageTo(world, r, subject, type, value);
}

// The one message type fills all four type slots of the broadcast; p1 and p2 are its parameters.
void BroadcastAbout(World& world, const PlayerRecord& subject, uint32_t type, uint32_t p1, uint32_t p2 = 0) {
  BroadcastPlayerMessage(world, subject, type, type, type, type, nullptr, MessageParams{p1, p2});
}

// Sets or clears region r's bit in one mask word of a product policy, leaving other players' bits
// untouched.
void SetMask(ProductPolicy& policy, int word, int r, bool on) {
  const uint32_t mask = ProductWord(policy, word);
  SetProductWord(policy, word, on ? (mask | BodyPlayerBit(r)) : (mask & ~BodyPlayerBit(r)));
}

void Embargo(PlayerRecord& k, int r, int product, bool on) {
  SetMask(k.simPolicy.productPolicy[product], kProductBuyBoycott, r, on);
  SetMask(k.simPolicy.productPolicy[product], kProductSellBoycott, r, on);
}

// Judges one region. Below 0.02 a member is expelled; at exactly 0.02 it is only warned. A member
// below 0.1 is warned. Any other region below 0.2 gets a concern message and at most one reason
// for it. The draw u then decides embargo changes and offers.
void Region(World& world, PlayerRecord& k, int self, int r) {
  PlayerRecord& region = world.players[r];
  const float s = region.standing;
  const bool member = (region.simPolicy.wageFlags & kWorldBodyMember) != 0;
  const uint32_t u = WorldBodyDraw(region.treasury);
  const uint32_t standingBits = std::bit_cast<uint32_t>(s);
  // Expulsion clears membership in both policy copies. It then boycotts buying every product from
  // the region and selling to it every product except 0 and 6.
  if (member && s < 0.02f) {
    TellValue(world, region, self, kMsgExpelled, 0);
    BroadcastAbout(world, k, kMsgExpelledNews, static_cast<uint32_t>(r));
    region.simPolicy.wageFlags &= ~kWorldBodyMember;
    {
      // The lock is held only while the display copy of the flags changes.
      WorldLockGuard hold(world, kLockCommandLog);
      region.displayPolicy.wageFlags &= ~kWorldBodyMember;
    }
    for (int p = 0; p < kProductCount; ++p) {
      SetMask(k.simPolicy.productPolicy[p], kProductBuyBoycott, r, true);
      if (p != 0 && p != 6) SetMask(k.simPolicy.productPolicy[p], kProductSellBoycott, r, true);
    }
  } else if (member && s < 0.1f) {
    BroadcastAbout(world, k, kMsgWorldBodyWarningNews, static_cast<uint32_t>(r), standingBits);
    TellValue(world, region, self, kMsgWorldBodyWarning, standingBits);
  } else if (s < 0.2f) {
    // Only the first matching reason is sent: hostilities, then approval below 0.15, then credit
    // below 0.25.
    TellValue(world, region, self, kMsgWorldBodyConcern, 0);
    if (region.simPolicy.hostileMask != 0) TellValue(world, region, self, kMsgWorldBodyConcernWars, 0);
    else if (region.approval < 0.15f) TellValue(world, region, self, kMsgWorldBodyConcernSupport, 0);
    else if (region.creditRating < 0.25f) TellValue(world, region, self, kMsgWorldBodyConcernCredit, 0);
  }
  // Membership is read again because an expulsion above has just cleared it, so an expelled region
  // gets neither a lifted nor a new embargo that day.
  const bool stillMember = (region.simPolicy.wageFlags & kWorldBodyMember) != 0;
  // The mean of gdpInput2, trade openness and standing chooses between the offers branch and the
  // embargo branch.
  if ((region.gdpInput2 + region.tradeOpenness + s) / 3.0f >= 0.3f) {
    if (stillMember && s > 0.2f && u > 950) {
      // j = u mod 10 + 1 picks a product from 1 to 10. A draw of 31, for example, picks product 2.
      const int j = static_cast<int>(u % 10 + 1);
      if (ProductWord(k.simPolicy.productPolicy[j], kProductBuyBoycott) & BodyPlayerBit(r)) {
        TellValue(world, region, self, kMsgEmbargoLifted, static_cast<uint32_t>(j));
        BroadcastAbout(world, k, kMsgEmbargoLiftedNews, static_cast<uint32_t>(r), static_cast<uint32_t>(j));
        Embargo(k, r, j, false);
      }
    }
    // Units are offered first, and news of an arms sale goes out only when units were actually
    // made. The technology and product offers below use the same draw independently.
    const WorldOfferContent units = WorldUnitOffer(world, self, r, u);
    if (units.type != 0) {
      SendWorldOffer(world, self, r, units);
      if (!units.unitIds.empty())
        BroadcastPlayerMessage(world, region, 0, kMsgArmsSaleNews, kMsgArmsSaleNews, kMsgArmsSaleNews, nullptr,
                               MessageParams{});
    }
    const WorldOfferContent technology = WorldTechnologyOffer(world, r, u);
    if (technology.type != 0) SendWorldOffer(world, self, r, technology);
    const WorldOfferContent goods = WorldProductOffer(world, r, u);
    if (goods.type != 0) SendWorldOffer(world, self, r, goods);
  } else if (stillMember && s < 0.1f && u < 50) {
    const int j = static_cast<int>(u % 10 + 1);
    if (!(ProductWord(k.simPolicy.productPolicy[j], kProductBuyBoycott) & BodyPlayerBit(r))) {
      TellValue(world, region, self, kMsgEmbargo, static_cast<uint32_t>(j));
      BroadcastAbout(world, k, kMsgEmbargoNews, static_cast<uint32_t>(r), static_cast<uint32_t>(j));
      Embargo(k, r, j, true);
    }
  }
}

}  // namespace

// The subtraction is done on unsigned words and wraps modulo 2^32. For 123,456.7 the result is
// 123,456 - 0 = 123,456, giving 456. For -2,500,000 it is -2,500,000 - 2 = -2,500,002, read as
// 4,292,467,294, giving 294.
uint32_t WorldBodyDraw(float treasury) {
  const int32_t whole = CheckedTrunc(treasury);
  const int32_t millions = CheckedTrunc(-treasury / 1000000.0f);
  return (static_cast<uint32_t>(whole) - static_cast<uint32_t>(millions)) % 1000u;
}

void RunWorldBodyDay(World& world, PlayerRecord& k) {
  // k must be an element of the players array; its index there is the body's own number.
  if (&k < world.players || &k >= world.players + kMaxPlayers) return;
  const int self = static_cast<int>(&k - world.players);
  // Prices are updated every day, even at turn 0, before regions are judged.
  SupplierPrices(world, k);
  if (world.gameState.turnNumber <= 0) return;
  const int highest = std::min(world.gameState.highestPlayer, kMaxPlayers - 1);
  // Player 0 and the body itself are never judged, and highestPlayer is capped at the last valid
  // index.
  for (int r = 1; r <= highest; ++r) {
    const PlayerRecord& region = world.players[r];
    if (r == self || !TakesPart(region)) continue;
    Region(world, k, self, r);
  }
}

namespace {

DealItem SinglePayment(int payer, int payee, float amount) {
  DealItem item;
  item.giver = static_cast<uint8_t>(payer);
  item.receiver = static_cast<uint8_t>(payee);
  item.paymentCount = 1;
  item.amount = amount;
  return item;
}

}  // namespace

// The region is the first player and the body the second; the offer expires 7 days after it is
// sent. Out-of-range players return a default offer. A negative technology or class adds nothing,
// duplicate unit ids are added once ({7, 7, 9} gives 7 and 9), and a zero amount adds no payment.
DipOffer BuildWorldOffer(const World& world, int body, int region, const WorldOfferContent& content) {
  DipOffer offer;
  if (body < 0 || body >= kMaxPlayers || region < 0 || region >= kMaxPlayers) return offer;
  offer.firstPlayer = static_cast<uint8_t>(region);
  offer.secondPlayer = static_cast<uint8_t>(body);
  offer.kind = 3;
  offer.sentDay = world.gameState.currentDay;
  offer.sentTick = static_cast<uint32_t>(world.gameState.currentTick);
  offer.expiryDay = world.gameState.currentDay + 7;
  const PlayerPolicyBlock& k = world.players[body].simPolicy;
  // Hostility by either side toward the other marks the offer.
  const bool hostile = (k.hostileMask & BodyPlayerBit(region)) || (world.players[region].simPolicy.hostileMask & BodyPlayerBit(body));
  if (hostile) offer.flags |= kOfferWhileHostile;
  if (content.technology >= 0) offer.offered.discoveries.push_back(content.technology);
  if (content.unitClass >= 0) offer.offered.designs.push_back(content.unitClass);
  for (uint32_t id : content.unitIds)
    if (!offer.offered.HasUnit(id)) offer.offered.units.push_back(OfferUnit{id, 0});
  if (content.firstAmount != 0.0f) offer.offered.dealItems.push_back(SinglePayment(region, body, content.firstAmount));
  if (content.secondAmount != 0.0f)
    offer.requested.dealItems.push_back(SinglePayment(body, region, content.secondAmount));
  // The goods item is a single payment marked with flag bit 1 and its product. It is added only
  // for a product inside the deal range.
  if (content.thirdAmount != 0.0f && content.product >= 0 && content.product < kDealProducts) {
    DealItem goods = SinglePayment(region, body, content.thirdAmount);
    goods.product = static_cast<uint8_t>(content.product);
    goods.flags |= 1u;
    offer.offered.dealItems.push_back(goods);
  }
  return offer;
}

void SendWorldOffer(World& world, int body, int region, const WorldOfferContent& content) {
  if (body < 0 || body >= kMaxPlayers || region < 0 || region >= kMaxPlayers) return;
  DipOffer offer = BuildWorldOffer(world, body, region, content);
  const std::string& text = WriteDipOffer(world, offer);
  const MessageParams params{content.values[0], content.values[1], content.values[2], content.values[3]};
  // The offer's content type becomes the message type, the body its sender, and the four content
  // values its parameters.
  DeliverPlayerMessage(world, world.players[region], content.type, body, text.c_str(), params);
}

WorldOfferContent WorldTechnologyOffer(const World& world, int r, uint32_t u) {
  WorldOfferContent offer;
  if (r < 0 || r >= kMaxPlayers) return offer;
  const PlayerRecord& region = world.players[r];
  const float s = region.standing;
  const float openness = region.tradeOpenness;
  // The negated comparison also refuses when openness is NaN. Only draws ending in 2 go on.
  if (!(static_cast<float>(u) < openness * 500.0f) || u % 10 != 2) return offer;
  const int64_t count = std::min<int64_t>(static_cast<int64_t>(world.techs.size()), world.gameState.techCount);
  const PlayerTechState* row = TechRow(world, r);
  if (count <= 0 || !row) return offer;
  // One pick per hundred thousand of treasury: 200,000 picks technology 2 of 3, and 2,000,000,000
  // picks 20,000 mod 3 = 2.
  const int32_t pick = CheckedTrunc(region.treasury / 100000.0f);
  // A negative treasury picks from the far end of the table, as its word's
  // remainder would; the remainder is taken on the unsigned word.
  const int64_t t = static_cast<int64_t>(static_cast<uint32_t>(pick) % static_cast<uint64_t>(count));
  const TechRecord& tech = world.techs[static_cast<size_t>(t)];
  if (tech.category == 0 || row[t].known != 0) return offer;
  if (!TechnologyAvailability(world, static_cast<int>(t), r)) return offer;
  // The region's level must exceed the technology's, and the price must stay below 250 x standing.
  if (!(static_cast<float>(tech.techLevel) < region.techLevel) || !(tech.price < s * 250.0f)) return offer;
  // A rich region, one with at least openness x 1e9, buys when the price is under twice its
  // treasury. A poorer region gets the technology free. A rich region facing a higher price is
  // offered nothing. With openness 0.5 a price of 100 stays 100.
  const float price = tech.price * std::max(1.5f - openness, 0.1f);
  const float rich = openness * 1000000000.0f;
  if (region.treasury >= rich && price < 2.0f * region.treasury) {
    offer.type = kMsgSupplierSale;
    offer.technology = static_cast<int32_t>(t);
    offer.secondAmount = price;
  } else if (region.treasury < rich) {
    offer.type = kMsgSupplierGift;
    offer.technology = static_cast<int32_t>(t);
  }
  return offer;
}

WorldOfferContent WorldProductOffer(const World& world, int r, uint32_t u) {
  WorldOfferContent offer;
  if (r < 0 || r >= kMaxPlayers) return offer;
  const PlayerRecord& region = world.players[r];
  const float s = region.standing;
  const float openness = region.tradeOpenness;
  // Only draws below openness x 100 that leave 3 mod 4 go on; the day shifts which of 12 products
  // is drawn.
  if (!(static_cast<float>(u) < openness * 100.0f) || u % 4 != 3) return offer;
  const int p = static_cast<int>((world.gameState.currentDay + u) % 12u);
  // Draw 11 is money, openness x standing x 6e9. With both at 0.5 that is 1,500,000,000, and it is
  // given only to a region whose treasury is below that sum.
  if (p == 11) {
    const float sum = openness * s * 6000000000.0f;
    if (region.treasury < sum) {
      offer.type = kMsgSupplierGift;
      offer.firstAmount = sum;
    }
    return offer;
  }
  if (p == 7) return offer;
  const float demand = product::Get(region, p, product::kDemand);
  // With demand 200,000, openness 0.5 and standing 0.5 the quantity is 2,500. At price 1 it is
  // given only to a treasury below 25,000, and only when output is short of demand and stock is
  // below demand / 60.
  const float quantity = demand / 20.0f * openness * s;
  if (product::Get(region, p, product::kOutput) < demand && product::Get(region, p, product::kStock) < demand / 60.0f &&
      quantity > 1000.0f && region.treasury < quantity * product::Get(region, p, product::kPrice) * 10.0f)
    offer.type = kMsgSupplierGift;
  return offer;
}

namespace {

// Class fields the body's offers read: the lowest technology level (byte
// 26), the level from which the class is out of date (byte 115, 0 none),
// the class mask that regions' masks are matched against (the word at 56),
// and two bytes of its own: whether the body offers the class at all (183)
// and how keenly (184). Bytes 180 and 181 are the census's size and kind.

uint32_t ClassMask(const UnitClassImage& c) { return c.availability; }
constexpr int kSupplyGoods = 10;

// The kind a class is priced and counted by: land, air, sea (submarines
// count as sea); -1 for a kind outside those.
int BaseType(const UnitClassImage& c) {
  if (c.kind > 3) return -1;
  return c.kind == 3 ? 2 : c.kind;
}

// The player may build the class: its design bit and both prerequisites.
bool MayBuild(const World& world, int player, int classIndex) {
  // DesignRow takes a non-const World, hence the cast; the row is only read. Bit 0 of the class's
  // byte is the design bit.
  const uint8_t* row = DesignRow(const_cast<World&>(world), player);
  if (!row || classIndex >= world.gameState.designRowBytes || !(row[classIndex] & 1u)) return false;
  ProjectEntry probe;
  probe.kind = kProjectDesign;
  probe.index = static_cast<uint32_t>(classIndex);
  return ItemAvailability(world, probe, player) != 0;
}

// The player may build the class or one further along its upgrade chain.
bool MayBuildOnChain(const World& world, int player, int classIndex) {
  // Follows successor links from the class. It stops at index 0 or below, at an index past the
  // table, or at a class already seen, so a looping chain such as 2, 3, 2 still ends.
  std::vector<bool> seen(world.unitClasses.size(), false);
  for (int c = classIndex; c > 0 && static_cast<size_t>(c) < world.unitClasses.size() && !seen[static_cast<size_t>(c)];
       c = world.unitClasses[static_cast<size_t>(c)].successor) {
    seen[static_cast<size_t>(c)] = true;
    if (MayBuild(world, player, c)) return true;
  }
  return false;
}

// Checks only the prerequisites, not the player's design bit.
bool HoldsPrerequisites(const World& world, int player, int classIndex) {
  ProjectEntry probe;
  probe.kind = kProjectDesign;
  probe.index = static_cast<uint32_t>(classIndex);
  return ItemAvailability(world, probe, player) != 0;
}

bool Candidate(const PlayerRecord& region, const UnitClassRecord& c, uint32_t u) {
  if (c.name[0] == 0 || c.onOffer == 0) return false;
  if (!(static_cast<float>(c.level) < region.techLevel)) return false;
  if (c.buildThreshold != 0 && !(static_cast<float>(c.buildThreshold) > region.techLevel)) return false;
  if (c.flags & (kClassObsolete | kClassFacility)) return false;
  if ((c.flags & kClassStock) && (c.flags & kClassSpecialKinds)) return false;
  const int t = BaseType(c);
  // Land classes need no capacity; air and sea classes need a nonzero capacity of their kind.
  if (t < 0 || (t != 0 && region.dayCensusCapacityB[t] == 0)) return false;
  if (!((region.classMask | 1u) & ClassMask(c))) return false;
  const uint32_t weight = c.offerWeight;
  // The weight squared must beat the tens of the draw, taken mod 100: a draw of 456 gives 45,
  // which weight 7 (49) beats and weight 6 (36) does not.
  if (!(weight * weight > (u / 10) % 100)) return false;
  // Strength times build work must stay below openness x 200: 10 x 2 = 20 passes at openness 0.5.
  return static_cast<float>(c.strengthPerSize) * c.buildWorkPerPoint < region.tradeOpenness * 200.0f;
}

}  // namespace

// The count is one unit plus as many more as 1e9 buys at the cost below. With strength 10,
// resourceB 50, unit cost 1,000 and price 2,000,000: (500 + 0.9) x 1,000 + 20,000,000 +
// 100,000,000 = 120,500,900. 1e9 divided by that is 8.3, so 8 more, 9 in all; a stock class
// doubles the result.
int32_t WorldUnitOfferCount(const UnitClassRecord& c, const PlayerRecord& region) {
  const float n = static_cast<float>(c.strengthPerSize);
  // Sea classes, submarines included, count half the goods.
  const float f = BaseType(c) >= 2 ? 0.5f : 1.0f;
  const float unitCost = product::Get(region, kSupplyGoods, product::kUnitCost);
  const float cost = (f * n * c.resourceB + 0.9f) * unitCost + n * c.price + 100000000.0f;
  // A cost that is no number or none at all buys the one unit.
  const int32_t more = CheckedTrunc(SafeDivide(1000000000.0f, cost));
  int32_t count = 1 + (more > 0 ? more : 0);
  if (c.flags & kClassStock) count *= 2;
  return count;
}

constexpr int32_t kMostOfferTries = 40;

WorldOfferContent WorldUnitOffer(World& world, int body, int r, uint32_t u) {
  WorldOfferContent offer;
  if (body < 0 || body >= kMaxPlayers || r < 0 || r >= kMaxPlayers) return offer;
  const PlayerRecord& region = world.players[r];
  const float openness = region.tradeOpenness;
  const size_t classes = world.unitClasses.size();
  if (!(static_cast<float>(u) < openness * 1000.0f) || classes == 0) return offer;
  // One pick per ten thousand of treasury: 123,456.7 gives 12.
  const uint32_t pick = static_cast<uint32_t>(CheckedTrunc(region.treasury / 10000.0f));
  int c = -1;
  // Standing grows only while below 0.9, so 20 x standing stays near 18; a
  // damaged file's huge standing must not make this a loop of billions.
  const int32_t tries = std::min(CheckedTrunc(region.standing * 20.0f), kMostOfferTries);
  // Classes pick / k mod classes are tried for k from the try count down to 1, and the first
  // candidate wins. With pick 12, four classes and standing 0.1 (2 tries), class 2 is tried, then
  // class 0. A standing below 0.05 gives no tries and no offer.
  for (int32_t k = tries; k >= 1; --k) {
    const auto at = static_cast<size_t>(pick / static_cast<uint32_t>(k) % classes);
    if (Candidate(region, world.unitClasses[at], u)) {
      c = static_cast<int>(at);
      break;
    }
  }
  if (c < 0) return offer;
  const UnitClassRecord& cls = world.unitClasses[static_cast<size_t>(c)];
  const int t = BaseType(cls);
  const float n = static_cast<float>(cls.strengthPerSize);
  const float price = cls.price;
  auto makeUnits = [&] {
    std::vector<UnitRecord*> made;
    // The units are created for the body itself in its reserve, in the number WorldUnitOfferCount
    // gives for this region, and their ids go into the offer.
    CreateUnitBatch(world, world.players[body], c, WorldUnitOfferCount(cls, region), 0, true, true, &made);
    for (const UnitRecord* unit : made) offer.unitIds.push_back(unit->id);
  };
  // t is never -1 here, since Candidate refuses such classes. A treasury that is not positive, or
  // NaN, or a small capacity of the class's kind, gets the units free. With openness 0.5 a
  // capacity of 3 or less counts as small, since 1 + trunc(2.5) = 3.
  if (!(region.treasury > 0.0f) ||
      region.dayCensusCapacityA[t] <= 1 + CheckedTrunc(5.0f * openness)) {
    makeUnits();
    offer.type = kMsgSupplierGift;
  } else if (MayBuildOnChain(world, r, c)) {
    makeUnits();
    offer.type = kMsgSupplierSale;
    offer.secondAmount = n * price;
  } else if (HoldsPrerequisites(world, body, c)) {
    static constexpr float kDesignFactor[3] = {3.0f, 2.0f, 0.5f};
    // Submarines, counted with sea classes elsewhere, keep their own factor.
    const float factor = cls.kind == 3 ? 1.0f : kDesignFactor[t];
    // The design price is (20,000,000 + 0.9) x 3.0 x max(0.1, 2 - 1) = 60,000,002.7 for a land
    // class at openness 0.5. The rich and poor cases then follow the same rule as for
    // technologies.
    const float designPrice = (n * price + 0.9f) * factor * std::max(0.1f, 2.0f - 2.0f * openness);
    const float rich = openness * 1000000000.0f;
    if (region.treasury >= rich && designPrice < 2.0f * region.treasury) {
      offer.type = kMsgSupplierSale;
      offer.unitClass = c;
      offer.secondAmount = designPrice;
    } else if (region.treasury < rich) {
      offer.type = kMsgSupplierGift;
      offer.unitClass = c;
    }
  }
  // An offer that ends with neither units nor a design is dropped, for example when the batch made
  // no units.
  if (offer.type != 0 && offer.unitIds.empty() && offer.unitClass < 0) offer.type = 0;
  return offer;
}
