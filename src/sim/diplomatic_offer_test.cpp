/*
 * Tests ProcessDiplomaticOffer and ApplyOfferGroup on a small world in which player 1 accepts
 * offers that player 2 makes. Each test builds an offer from DealWorld::Offer, turns it into text
 * with WriteDipOffer and feeds that text back through Accept. It then checks the message types
 * each side receives and what moved between treasuries, product stocks, tech and design rows,
 * cells, units and recurring items. A pass argument of 0 only displays the offer; the accepting
 * pass checks expiry, hostility, treaties and ownership first, and in these tests a failing offer
 * changes neither player.
 */
#include "sim/diplomatic_offer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "sim/dip_offer.h"
#include "sim/message_test_support.h"
#include "sim/policy_block_fields.h"
#include "records/unit_record.h"
#include "world/unit_ring.h"
#include "world/unit_tables.h"
#include "world/id_lookups.h"
#include "world/recurring_item.h"

namespace {

// Sizes of the per-player tech and design rows; the rows are indexed as player * size + index.
constexpr int kTechs = 20;
constexpr int kDesigns = 30;

// Reads the float at byte 8 of a product record; the tests treat it as the player's stock of that
// product.
float& Stock(PlayerRecord& r, int product) { return *reinterpret_cast<float*>(r.products[product].bytes + 8); }

// Player 1 (local) accepts offers from player 2; player 3 is a bystander.
struct DealWorld : MessageTestWorld {
  // Cell assumes the width of 12 passed here, and the area tests take row 9 to be off the map.
  DealWorld() : MessageTestWorld(600, 12, 8) {
    // Registers the message types the offers can produce, so that Messages and TypesOf can see
    // them.
    for (uint32_t type : {165u, 166u, 402u, 403u, 404u}) Type(type);
    for (int t = 1; t <= 10; ++t) NameTreaty(t, "Treaty");
    GameState& s = world->gameState;
    s.techCount = kTechs;
    s.designRowBytes = kDesigns;
    world->techs.resize(kTechs);
    world->unitClasses.resize(kDesigns);
    world->techRows.assign(static_cast<size_t>(kMaxPlayers * kTechs), PlayerTechState{});
    world->designRows.assign(static_cast<size_t>(kMaxPlayers * kDesigns), 0);
    // The starting holdings that every worked number below begins from.
    P(1).treasury = 60.0f;
    P(2).treasury = 500.0f;
    Stock(P(1), 3) = 5.0f;
    Stock(P(2), 3) = 20.0f;
  }
  // The unit is heap-allocated and linked into the world's unit ring, so FindUnitById and the
  // transfer code can reach it through the ring.
  UnitRecord* AddUnit(uint32_t id, uint8_t owner, int16_t x, int16_t y, float strength) {
    auto* u = new UnitRecord{};
    u->id = id;
    u->owner = owner;
    u->classIndex = 1;
    u->x = x;
    u->y = y;
    u->strength = strength;
    InsertUnitInRing(*world, *u);
    return u;
  }
  // Row-major index with a row width of 12.
  HexCell& Cell(int x, int y) { return world->cells[static_cast<size_t>(y) * 12 + static_cast<size_t>(x)]; }
  void Own(int x, int y, int player) { Cell(x, y).word = WithCellOwner(Cell(x, y).word, player); }
  std::string Text(DipOffer& offer) { return WriteDipOffer(*world, offer); }
  // Always passes 1 as the pass argument, so the offer is acted on; the sequence becomes the id of
  // any unit the deal creates.
  void Accept(const std::string& text, uint32_t sequence = 0x01000042u) {
    ProcessDiplomaticOffer(*world, 1, P(1), 2, text.c_str(), sequence);
  }
  // Player 2 proposes to player 1 and the offer expires on the test day, so the offer is still
  // open when Accept runs.
  static DipOffer Offer() {
    DipOffer o;
    o.firstPlayer = 1;
    o.secondPlayer = 2;
    o.expiryDay = kTestDay;
    return o;
  }
};

// A plain money item; with flags left at zero the amount comes from the treasury.
DealItem Pay(float amount) {
  DealItem d;
  d.amount = amount;
  return d;
}

// Flags 1 turns the amount into a quantity of product 3.
DealItem Goods(float amount) {
  DealItem d = Pay(amount);
  d.flags = 1;
  d.product = 3;
  return d;
}

TEST(DiplomaticOffer, NothingHappensInTheDisplayPass) {
  DealWorld t;
  DipOffer o = DealWorld::Offer();
  o.offered.dealItems.push_back(Pay(10.0f));
  // Pass 0 leaves the treasury at 60 and posts no message.
  ProcessDiplomaticOffer(*t.world, 0, t.P(1), 2, t.Text(o).c_str(), 1);
  EXPECT_EQ(t.P(1).treasury, 60.0f);
  EXPECT_TRUE(t.Messages(1).empty());
}

TEST(DiplomaticOffer, AnExpiredOfferIsAnsweredWith165AndMovesNothing) {
  DealWorld t;
  DipOffer o = DealWorld::Offer();
  // One day past expiry, so the offer is answered with 165 and the original text is echoed in
  // texts[2].
  o.expiryDay = kTestDay - 1;
  o.offered.dealItems.push_back(Pay(10.0f));
  const std::string text = t.Text(o);
  t.Accept(text);
  ASSERT_EQ(t.TypesOf(1), std::vector<uint32_t>{165});
  PlayerMessage* m = t.Messages(1)[0];
  EXPECT_STREQ(m->texts[2], text.c_str());
  EXPECT_EQ(m->params[0], 2u);
  EXPECT_EQ(t.P(1).treasury, 60.0f);
  EXPECT_EQ(t.P(2).treasury, 500.0f);
  EXPECT_TRUE(t.Messages(2).empty());
}

TEST(DiplomaticOffer, AHostileProposerIsRefusedUnlessTheOfferAllowsIt) {
  DealWorld t;
  // Bit 2 marks player 2 as hostile to player 1.
  t.P(1).simPolicy.hostileMask = 1u << 2;
  DipOffer o = DealWorld::Offer();
  o.offered.dealItems.push_back(Pay(10.0f));
  t.Accept(t.Text(o));
  EXPECT_EQ(t.TypesOf(1), std::vector<uint32_t>{166});
  EXPECT_EQ(t.P(1).treasury, 60.0f);
  // A friend in the hostile mask, or an offer made while hostile, goes ahead.
  o.flags = kOfferWhileHostile;
  t.Accept(t.Text(o));
  // With the flag set, the 10 is paid (60 + 10 = 70), and the new 402 is listed ahead of the
  // earlier 166.
  EXPECT_EQ(t.P(1).treasury, 70.0f);
  EXPECT_EQ(t.TypesOf(1), (std::vector<uint32_t>{402, 166}));
}

TEST(DiplomaticOffer, ATreatyAlreadyInForceFailsWith403AndCodeZero) {
  DealWorld t;
  // Bit 2 in treaty 3's mask means player 1 already holds treaty 3 with player 2.
  SetTreatyMask(t.P(1).simPolicy, 3, 1u << 2);
  DipOffer o = DealWorld::Offer();
  o.requested.agreements[3] = 1;  // player 2 asks player 1 to enter treaty 3
  o.offered.dealItems.push_back(Pay(10.0f));
  t.Accept(t.Text(o));
  ASSERT_EQ(t.TypesOf(1), std::vector<uint32_t>{403});
  EXPECT_EQ(t.Messages(1)[0]->params[0], 2u);
  EXPECT_EQ(t.Messages(1)[0]->params[1], 0u);
  EXPECT_EQ(t.Messages(1)[0]->sender, 1);
  // The proposer's side could give: it hears only that the deal failed.
  EXPECT_EQ(t.TypesOf(2), std::vector<uint32_t>{404});
  EXPECT_EQ(t.P(1).treasury, 60.0f);
  // Asking to cancel a treaty that does not hold fails the same way.
  DipOffer c = DealWorld::Offer();
  // 0xFF asks for treaty 4 to be cancelled, but no treaty 4 is in force.
  c.requested.agreements[4] = 0xFF;
  t.Accept(t.Text(c));
  EXPECT_EQ(t.TypesOf(1), (std::vector<uint32_t>{403, 403}));
}

// Each side hears its own failure: 403 with the failing item's code, or 404
// when its side could give. The check takes each item from what the items
// before it leave, so a failing offer moves nothing at all. Player 1 holds
// 60 and 5 of product 3, player 2 500 and 20.
TEST(DiplomaticOffer, EachSideHearsItsOwnFailureAndAFailingOfferMovesNothing) {
  // Each row gives the items of both groups and, for each player, the type and code it should
  // hear; a code is checked only when the type is 403.
  const struct {
    const char* name;
    std::vector<DealItem> offered, requested;  // by player 2, of player 1
    uint32_t type1, code1, type2, code2;       // what each side hears
  } rows[] = {
      {"both short", {Pay(1000.0f)}, {Goods(6.0f)}, 403, 6, 403, 1},
      {"two payments over the treasury", {Pay(300.0f), Pay(300.0f), Goods(5.0f)}, {}, 404, 0, 403, 1},
      {"two deliveries over the stock", {}, {Goods(3.0f), Goods(3.0f)}, 403, 6, 404, 0},
      {"goods then money, the money short", {Goods(20.0f), Pay(250.0f), Pay(251.0f)}, {}, 404, 0, 403, 1},
      {"exactly the treasury and the stock", {Pay(250.0f), Pay(250.0f), Goods(10.0f), Goods(10.0f)}, {}, 402, 0, 402, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DealWorld t;
    DipOffer o = DealWorld::Offer();
    o.offered.dealItems = row.offered;
    o.requested.dealItems = row.requested;
    t.Accept(t.Text(o));
    ASSERT_EQ(t.TypesOf(1), std::vector<uint32_t>{row.type1});
    ASSERT_EQ(t.TypesOf(2), std::vector<uint32_t>{row.type2});
    EXPECT_EQ(t.Messages(1)[0]->params[1], row.type1 == 403 ? row.code1 : 0u);
    EXPECT_EQ(t.Messages(2)[0]->params[1], row.type2 == 403 ? row.code2 : 0u);
    // On success only player 2's emptied holdings are checked; every failing row must leave all
    // four starting values untouched.
    if (row.type1 == 402) {
      EXPECT_EQ(t.P(2).treasury, 0.0f);
      EXPECT_EQ(Stock(t.P(2), 3), 0.0f);
      continue;
    }
    EXPECT_EQ(t.P(1).treasury, 60.0f);
    EXPECT_EQ(t.P(2).treasury, 500.0f);
    EXPECT_EQ(Stock(t.P(1), 3), 5.0f);
    EXPECT_EQ(Stock(t.P(2), 3), 20.0f);
  }
}

TEST(DiplomaticOffer, ADealMovesEverythingAndImprovesRelations) {
  DealWorld t;
  // Static so that the captureless lambda can count redraws without capturing anything.
  static int s_redraws;
  s_redraws = 0;
  g_simUi.requestRedraw = [] { ++s_redraws; };
  // Player 2 knows tech 4 at level 2 and player 1 has a project open on it; after the deal, player
  // 1 holds level 2 and the project flags are cleared.
  t.world->techRows[2 * kTechs + 4].known = 2;
  t.world->techRows[1 * kTechs + 4].projectFlags = kRowProjectOpen;
  t.world->designRows[2 * kDesigns + 5] = 1;
  t.Own(3, 2, 2);
  t.Own(4, 2, 2);
  // Two cells change hands, so the counts become 10 - 2 = 8 and 4 + 2 = 6.
  t.P(2).hexCount = 10;
  t.P(1).hexCount = 4;
  UnitRecord* unit = t.AddUnit(0x02000001u, 2, 6, 6, 30.0f);
  t.P(1).diplomaticRelation[2] = 0.5f;
  t.P(1).belligerence[2] = 1.0f;
  t.P(2).belligerence[1] = 0.5f;

  DipOffer o = DealWorld::Offer();
  o.offered.dealItems.push_back(Pay(100.0f));
  o.offered.dealItems.push_back(Goods(10.0f));
  // Frequency 3 with 3 payments: the first installment of 10 is paid at once and the recurring
  // item keeps the remaining 2.
  DealItem monthly;
  monthly.frequency = 3;
  monthly.paymentCount = 3;
  monthly.amount = 10.0f;
  o.offered.dealItems.push_back(monthly);
  o.offered.discoveries = {4};
  o.offered.designs = {5};
  o.offered.areaMask = 1;
  // With a map width of 12, column -8 wraps to -8 + 12 = 4.
  o.offered.areas[0] = {PackHex(3, 2), PackHex(-8, 2)};  // column -8 is column 4
  o.offered.units.push_back({unit->id, 0});
  o.requested.dealItems.push_back(Pay(40.0f));
  t.Accept(t.Text(o));

  // 60 - 40 + 100 + 10 = 130; the 10 is the first monthly installment.
  EXPECT_EQ(t.P(1).treasury, 60.0f - 40.0f + 100.0f + 10.0f);
  EXPECT_EQ(t.P(2).treasury, 500.0f + 40.0f - 100.0f - 10.0f);
  EXPECT_EQ(Stock(t.P(1), 3), 15.0f);
  EXPECT_EQ(Stock(t.P(2), 3), 10.0f);
  EXPECT_EQ(t.world->techRows[1 * kTechs + 4].known, 2);
  EXPECT_EQ(t.world->techRows[1 * kTechs + 4].projectFlags, 0);
  EXPECT_EQ(t.world->designRows[1 * kDesigns + 5], 1);
  EXPECT_EQ(CellOwner(t.Cell(3, 2).word), 1);
  EXPECT_EQ(CellOwner(t.Cell(4, 2).word), 1);
  EXPECT_EQ(t.P(1).hexCount, 6);
  EXPECT_EQ(t.P(2).hexCount, 8);
  EXPECT_EQ(unit->owner, 1);
  EXPECT_EQ(unit->controller, 1);
  // Handed over as a deal hands units: filed among the receiver's units,
  // its ratings left behind.
  ASSERT_NE(unit->tableEntry, nullptr);
  EXPECT_EQ(t.world->unitTables.Slot(kUnitTableOnMap, 1, UnitTableCategory(*unit))->At(1).unit, unit);
  EXPECT_FLOAT_EQ(unit->efficiency, 0.1f);
  // 0.5 + 0.05 lies between two floats; rounding toward zero takes the lower.
  EXPECT_EQ(t.P(1).diplomaticRelation[2], std::nextafter(0.55f, 0.0f));
  // Belligerence is scaled by 0.98 on both sides (1.0 to 0.98, 0.5 to 0.49), while relation rises
  // by 0.05 from 0.5 and from 0.
  EXPECT_EQ(t.P(1).belligerence[2], 0.98f);
  EXPECT_EQ(t.P(2).diplomaticRelation[1], 0.05f);
  EXPECT_EQ(t.P(2).belligerence[1], 0.49f);
  EXPECT_EQ(t.TypesOf(1), std::vector<uint32_t>{402});
  EXPECT_EQ(t.Messages(1)[0]->params[0], 2u);
  EXPECT_EQ(t.TypesOf(2), std::vector<uint32_t>{402});
  EXPECT_EQ(t.Messages(2)[0]->params[0], 1u);
  // A successful deal asks for exactly one redraw.
  EXPECT_EQ(s_redraws, 1);

  // The monthly payment: the first paid now, two more on the 2nd of each month.
  ASSERT_NE(t.world->recurringItems, nullptr);
  const RecurringFields f = LoadRecurringFields(*t.world->recurringItems);
  EXPECT_EQ(f.kind, 0);
  EXPECT_EQ(f.payer, 2);
  EXPECT_EQ(f.payee, 1);
  EXPECT_EQ(f.periodKind, kPeriodMonthly);
  EXPECT_EQ(f.dueDay, 2);
  EXPECT_EQ(f.paymentsLeft, 2);
  EXPECT_EQ(f.installment, 10.0f);
  EXPECT_EQ(f.flags, 0u);
  EXPECT_EQ(f.startDay, kTestDay);
  EXPECT_NE(f.globalSerial, 0u);
  EXPECT_EQ(t.world->recurringItems->next(), nullptr);  // one item only
}

TEST(DiplomaticOffer, OwnershipIsCheckedForEveryKindOfItem) {
  // Runs only the check on player 2's offered group toward player 1 and returns the code of the
  // first item that fails, or kOfferGroupGiven when every item passes.
  const auto failing = [](auto setup) {
    DealWorld t;
    DipOffer o = DealWorld::Offer();
    setup(t, o);
    return ApplyOfferGroup(*t.world, t.P(2), o.offered, 1, true, 1);
  };
  EXPECT_EQ(failing([](DealWorld&, DipOffer& o) { o.offered.discoveries = {4}; }), kOfferFailDiscovery);
  // Tech index 20 is one past the last row, so it is rejected even though no holder is checked.
  EXPECT_EQ(failing([](DealWorld&, DipOffer& o) { o.offered.discoveries = {kTechs}; }), kOfferFailDiscovery);
  EXPECT_EQ(failing([](DealWorld&, DipOffer& o) { o.offered.designs = {5}; }), kOfferFailDesign);
  EXPECT_EQ(failing([](DealWorld& t, DipOffer& o) {
              t.Own(3, 2, 3);
              o.offered.areaMask = 1;
              o.offered.areas[0] = {PackHex(3, 2)};
            }),
            kOfferFailArea);
  EXPECT_EQ(failing([](DealWorld&, DipOffer& o) {
              o.offered.areaMask = 2;
              o.offered.areas[1] = {PackHex(3, 9)};  // row off the map
            }),
            kOfferFailArea);
  EXPECT_EQ(failing([](DealWorld& t, DipOffer& o) {
              // The unit belongs to player 3, not to the giver.
              UnitRecord* u = t.AddUnit(0x03000001u, 3, 1, 1, 5.0f);
              o.offered.units.push_back({u->id, 0});
            }),
            kOfferFailUnit);
  EXPECT_EQ(failing([](DealWorld& t, DipOffer& o) {
              UnitRecord* u = t.AddUnit(0x02000001u, 2, 1, 1, 5.0f);
              u->unitFlags |= kUnitGone;
              o.offered.units.push_back({u->id, 0});
            }),
            kOfferFailUnit);
  EXPECT_EQ(failing([](DealWorld& t, DipOffer& o) {
              UnitRecord* u = t.AddUnit(0x02000001u, 2, 0, 0, 5.0f);
              u->unitFlags |= kUnitStock;
              // The stock unit holds 5 of strength, but 6 is asked for.
              o.offered.units.push_back({u->id, 6});
            }),
            kOfferFailUnit);
  EXPECT_EQ(failing([](DealWorld&, DipOffer& o) {
              DealItem d;
              d.flags = 1;
              d.product = 11;  // no region holds a twelfth product
              o.offered.dealItems.push_back(d);
            }),
            kOfferFailProduct);
  // Everything the giver holds passes.
  EXPECT_EQ(failing([](DealWorld& t, DipOffer& o) {
              // Any nonzero known level counts as holding the tech.
              t.world->techRows[2 * kTechs + 4].known = 1;
              t.world->designRows[2 * kDesigns + 5] = 1;
              t.Own(3, 2, 2);
              o.offered.discoveries = {4};
              o.offered.designs = {5};
              o.offered.areaMask = 1;
              // Cell (5,5) is not player 2's, so the group passes only because the zero entry
              // stops the list before (5,5) is reached.
              o.offered.areas[0] = {PackHex(3, 2), 0, PackHex(5, 5)};  // the list ends at its empty entry
            }),
            kOfferGroupGiven);
}

TEST(DiplomaticOffer, CancellingAContractNeedsOneBetweenTheTwoPlayers) {
  DealWorld t;
  // Builds a kind-1 recurring item and appends it to the world's ring, or makes it the head when
  // the ring is empty.
  const auto addItem = [&](uint8_t payer, uint8_t payee, uint32_t id) {
    RecurringItem* item = NewZeroed<RecurringItem>();
    RecurringFields f{};
    f.payer = payer;
    f.payee = payee;
    f.kind = 1;
    f.globalSerial = id;
    StoreRecurringFields(*item, f);
    if (t.world->recurringItems)
      t.world->recurringItems->Append(item);
    else
      t.world->recurringItems = item;
    return item;
  };
  RecurringItem* ours = addItem(1, 2, 501);
  RecurringItem* theirs = addItem(3, 2, 502);
  DipOffer o = DealWorld::Offer();
  DealItem cancel;
  cancel.id = 502;
  o.offered.dealItems.push_back(cancel);
  // Item 502 runs between players 3 and 2, not between the two players in the offer, so it is
  // refused with kOfferFailMoney.
  EXPECT_EQ(ApplyOfferGroup(*t.world, t.P(2), o.offered, 1, true, 1), kOfferFailMoney);
  o.offered.dealItems[0].id = 503;
  // Id 503 matches no item at all.
  EXPECT_EQ(ApplyOfferGroup(*t.world, t.P(2), o.offered, 1, true, 1), kOfferFailMoney);
  o.offered.dealItems[0].id = 501;
  t.Accept(t.Text(o));
  // Cancelling marks the contract as finished; the other contract keeps kind 1.
  EXPECT_EQ(LoadRecurringFields(*ours).kind, kRecurringFinished);
  EXPECT_EQ(LoadRecurringFields(*theirs).kind, 1);
  // A finished contract cannot be cancelled again.
  EXPECT_EQ(ApplyOfferGroup(*t.world, t.P(2), o.offered, 1, true, 1), kOfferFailMoney);
}

TEST(DiplomaticOffer, PartOfAStockUnitBecomesTheReceiversUnit) {
  DealWorld t;
  UnitRecord* stock = t.AddUnit(0x02000007u, 2, 0, 0, 10.0f);
  stock->unitFlags |= kUnitStock;
  // Strength 10 of class 4; taking 4 leaves 10 - 4 = 6 with player 2.
  stock->targetStrength = 10.0f;
  stock->classIndex = 4;
  DipOffer o = DealWorld::Offer();
  o.offered.units.push_back({stock->id, 4});
  t.Accept(t.Text(o), 0x01000099u);
  EXPECT_EQ(stock->strength, 6.0f);
  EXPECT_EQ(stock->owner, 2);
  // The split-off part is created under the sequence passed to Accept as its id, and keeps the
  // class and the stock flag.
  UnitRecord* made = FindUnitById(*t.world, 0x01000099u);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->owner, 1);
  EXPECT_EQ(made->strength, 4.0f);
  EXPECT_EQ(made->classIndex, 4);
  EXPECT_TRUE(made->unitFlags & kUnitStock);
  // Asking for all of it hands the unit itself over.
  DipOffer all = DealWorld::Offer();
  // 6 is everything the stock unit still holds, so the unit itself changes owner and no new unit
  // takes the sequence id.
  all.offered.units.push_back({stock->id, 6});
  t.Accept(t.Text(all), 0x0100009Au);
  EXPECT_EQ(stock->owner, 1);
  EXPECT_EQ(FindUnitById(*t.world, 0x0100009Au), nullptr);
}

}  // namespace
