/*
 * Tests how a computer region values and answers diplomatic offers and how it sets its daily war
 * posture. DiplomacyWorld files messages straight into region 2's mailbox. Each test then reads
 * the commands the AI posted from the log, filtered by command id. The AI clock is hooked to a
 * global the tests can set, and the fixture resets and unhooks it so that one test's clock does
 * not carry into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/diplomatic_answers.h"
#include "ai/military_minister.h"
#include "ai/minister_common.h"
#include "ai/war_posture.h"
#include "records/command_ids.h"
#include "sim/dip_offer.h"
#include "sim/message_ids.h"
#include "sim/message_test_support.h"
#include "units/paths/move_cost.h"
#include "units/unit_player_fields.h"

namespace {

// Read by the AI through SetAiClock. The war test sets it to fix the seed.
uint32_t g_clockMs = 400;
uint32_t TestClockMs() { return g_clockMs; }

// Region 2 (a computer region) answers; region 1 is a person, 3 and 4 are
// computer regions. Offer and decline types as the data has them.
struct DiplomacyWorld : MessageTestWorld {
  DiplomacyWorld() {
    MessageTypeRecord& offer = Type(kMsgOffer);
    offer.attachmentKind = 20;
    offer.replyCodes[0] = 12;  // accept
    offer.replyCodes[1] = 13;  // decline
    Type(kMsgOfferDeclined);
    Type(kMsgDiplomaticStatement);
    // Reset on every construction because the war test overwrites the clock.
    g_clockMs = 400;
    SetAiClock(&TestClockMs);
  }
  // Unhooked so that later tests do not call into this fixture's clock.
  ~DiplomacyWorld() { SetAiClock(nullptr); }

  // An offer from `from` to region 2 that gives `gives` and asks `asks`,
  // in money paid once, filed first in region 2's mailbox.
  uint32_t FileOffer(int from, float gives, float asks, uint32_t type = kMsgOffer) {
    DipOffer offer;
    offer.firstPlayer = 2;
    offer.secondPlayer = static_cast<uint8_t>(from);
    auto item = [&](float amount, int giver, int receiver) {
      DealItem d;
      d.giver = static_cast<uint8_t>(giver);
      d.receiver = static_cast<uint8_t>(receiver);
      d.paymentCount = 1;
      d.amount = amount;
      return d;
    };
    // An amount of 0 adds no item, so an offer of 0 against 0 has empty lists on both sides.
    if (gives > 0.0f) offer.offered.dealItems.push_back(item(gives, from, 2));
    if (asks > 0.0f) offer.requested.dealItems.push_back(item(asks, 2, from));
    return File(type, from, WriteDipOffer(*world, offer).c_str());
  }
  uint32_t File(uint32_t type, int from, const char* attachment) {
    auto* m = NewZeroed<PlayerMessage>();
    m->typeId = type;
    m->sender = static_cast<uint8_t>(from);
    m->params[0] = static_cast<uint32_t>(from);
    m->flags = kMessageEmail;
    m->texts[2] = TestCopy(attachment);
    // Each message takes the next global serial, which the shown-email test uses to single one
    // out.
    m->serial = ++g_playerMessageSerial;
    // Prepend puts the newest message at the head, so messages filed later are answered first.
    world->messageLists[2].Prepend(m);
    return m->serial;
  }
  std::vector<GameCommand> Posted(uint32_t id) const {
    std::vector<GameCommand> out;
    for (GameCommand& c : log->Entries())
      if (c.id == id) out.push_back(c);
    return out;
  }
  int MailCount(int p) const {
    int n = 0;
    const ListNode& head = world->messageLists[p];
    // The list is circular, so the walk stops on returning to the head or on a null link.
    for (const ListNode* node = head.next(); node && node != &head; node = node->next()) ++n;
    return n;
  }
};

TEST(OfferValue, ReceivedAgainstGiven) {
  DiplomacyWorld t;
  struct Row {
    float gives, asks, value;
  } rows[] = {{11.0f, 9.0f, 0.1f}, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 1.0f}, {0.0f, 10.0f, -1.0f}, {30.0f, 10.0f, 0.5f}};
  for (const Row& row : rows) {
    DipOffer offer;
    offer.firstPlayer = 2;
    offer.secondPlayer = 3;
    if (row.gives > 0.0f) offer.offered.dealItems.push_back(DealItem{.receiver = 2, .giver = 3, .paymentCount = 1, .amount = row.gives});
    if (row.asks > 0.0f) offer.requested.dealItems.push_back(DealItem{.receiver = 3, .giver = 2, .paymentCount = 1, .amount = row.asks});
    EXPECT_FLOAT_EQ(ValueOfferA(*t.world, 2, offer), row.value) << row.gives << "/" << row.asks;
  }
}

TEST(DiplomaticAnswers, OffersAreAcceptedAboveTheBarAndOtherItemsCleared) {
  // The same 0.1 offer is declined from region 1, a person, and accepted from region 3, a computer
  // region.
  struct Row {
    const char* what;
    int from;
    float gives, asks;
    bool offer;
    // Expected.
    size_t accepted;
    int declinesToSender;
  } rows[] = {
      {"0.1 from a person: declined", 1, 11.0f, 9.0f, true, 0, 1},
      {"0.1 from a computer: accepted", 3, 11.0f, 9.0f, true, 1, 0},
      {"0 from a computer: accepted", 3, 0.0f, 0.0f, true, 1, 0},
      {"a letter: cleared unanswered", 1, 0.0f, 0.0f, false, 0, 0},
  };
  for (const Row& row : rows) {
    DiplomacyWorld t;
    if (row.offer) t.FileOffer(row.from, row.gives, row.asks);
    else t.File(kMsgDiplomaticStatement, row.from, "no offer");
    const int before = t.MailCount(row.from);
    AiAnswerDiplomaticOffers(*t.world, t.P(2));
    // Every case leaves region 2's mailbox empty, whether the item was answered or only cleared.
    EXPECT_EQ(t.MailCount(2), 0) << row.what;
    const auto accepted = t.Posted(kCmdDipOffer);
    ASSERT_EQ(accepted.size(), row.accepted) << row.what;
    if (!accepted.empty()) {
      EXPECT_EQ(accepted[0].player, 2) << row.what;
      EXPECT_EQ(accepted[0].arg28, static_cast<uint32_t>(row.from)) << row.what;
      ASSERT_FALSE(accepted[0].payload.empty());
      // The accepted offer is posted with a payload that ends in a zero byte.
      EXPECT_EQ(accepted[0].payload.back(), 0) << row.what;
    }
    // A decline shows up as one new message in the sender's mailbox.
    EXPECT_EQ(t.MailCount(row.from) - before, row.declinesToSender) << row.what;
  }
}

TEST(DiplomaticAnswers, TheNewestItemIsAnsweredFirstAndAShownItemIsSetAsideNotFreed) {
  DiplomacyWorld t;
  t.FileOffer(3, 10.0f, 0.0f);
  // Filed second, region 4's offer sits at the head of the mailbox, so it is accepted first.
  const uint32_t shown = t.FileOffer(4, 20.0f, 0.0f);
  // Static because the lambda below captures nothing yet must still see the serial.
  static uint32_t s_shown = 0;
  s_shown = shown;
  g_mailUi.shownEmailSerial = [] { return s_shown; };
  AiAnswerDiplomaticOffers(*t.world, t.P(2));
  const auto accepted = t.Posted(kCmdDipOffer);
  ASSERT_EQ(accepted.size(), 2u);
  EXPECT_EQ(accepted[0].arg28, 4u);
  EXPECT_EQ(accepted[1].arg28, 3u);
  EXPECT_EQ(t.MailCount(2), 0);
  // Once no screen shows it, the next walk frees it (the leak check holds us to it).
  s_shown = 0;
  // With no serial shown, the item set aside on the first walk is freed here. The test asserts
  // nothing here and relies on the leak check.
  AiAnswerDiplomaticOffers(*t.world, t.P(2));
}

struct PostureWorld : DiplomacyWorld {
  PostureWorld() {
    for (int p = 1; p <= 4; ++p) {
      // Regions 1 to 4 get the same funds and approval, so only each row's settings differ.
      P(p).treasury = 1000.0f;
      P(p).approval = 1.0f;
    }
  }
  void Defcon(int level, uint32_t orders) {
    // Both policy copies are set alike, so the result does not depend on which copy the posture
    // step reads.
    for (PlayerPolicyBlock* b : {&P(2).simPolicy, &P(2).displayPolicy}) {
      b->defcon = level;
      SetCabinetPriorities(b->cabinetPolicy[kPostMilitary], orders);
    }
  }
};

TEST(WarPosture, AtPeaceAndLevelZeroOnlyTheRaiseOrderIsCleared) {
  struct Row {
    int defcon;
    uint32_t orders;
    size_t priorities, defcons;
  } rows[] = {{0, kMilRaiseSpending | kMilAlert, 1, 0}, {0, kMilAlert, 0, 0}, {2, 0, 0, 1}};
  for (const Row& row : rows) {
    PostureWorld t;
    t.Defcon(row.defcon, row.orders);
    AiDailyWarPosture(*t.world, t.P(2));
    const auto set = t.Posted(kCmdCabSetPriorities);
    ASSERT_EQ(set.size(), row.priorities) << row.orders;
    if (!set.empty()) {
      EXPECT_EQ(set[0].arg24, 0u);
      EXPECT_EQ(set[0].arg28, static_cast<uint32_t>(kPostMilitary));
      EXPECT_EQ(set[0].arg32, kMilAlert);
    }
    EXPECT_EQ(t.Posted(kCmdDefcon).size(), row.defcons) << row.orders;
    // The total count shows that no other command was posted.
    EXPECT_EQ(t.log->Entries().size(), row.priorities + row.defcons) << row.orders;
  }
}

TEST(WarPosture, AWeakRegionSurrendersOnlyToARegionItBorders) {
  struct Row {
    uint32_t borders;
    size_t surrenders;
  } rows[] = {{0u, 0}, {1u << 3, 1}};
  for (const Row& row : rows) {
    PostureWorld t;
    t.Defcon(1, 0);
    // The hold-out level is written as a raw byte at its field offset.
    reinterpret_cast<uint8_t*>(&t.P(2))[unitfields::kHoldOutLevel] = 250;  // long past the bar of 200
    t.P(2).displayPolicy.friendlyMask = 1u << 3;
    for (int q = 0; q < 32; ++q)
      if (row.borders & (1u << q)) NoteBorderAttempt(t.P(2), q);
    AiDailyWarPosture(*t.world, t.P(2));
    const auto gave = t.Posted(kCmdSurrender);
    ASSERT_EQ(gave.size(), row.surrenders) << row.borders;
    if (!gave.empty()) {
      EXPECT_EQ(gave[0].arg28, 3u);
    }
    // A surrender ends the step: no alert change.
    EXPECT_EQ(t.Posted(kCmdDefcon).size(), 1 - row.surrenders) << row.borders;
  }
}

TEST(WarPosture, WarOnAResentedNeighbour) {
  // The seed is the clock / 4 + the day; region 3 is looked at when
  // (3 + seed) mod 10 is 3: a clock that makes the seed a multiple of 10.
  const int p = 3;
  const uint32_t day = kTestDay;
  // War needs both a resentment of 0.9 and a noted border. A resentment of 0.5 with a border posts
  // no war.
  struct Row {
    float resentment;
    bool borders;
    size_t wars;
  } rows[] = {{0.9f, true, 1}, {0.9f, false, 0}, {0.5f, true, 0}};
  for (const Row& row : rows) {
    PostureWorld w;
    // For day 37: (10 − 7) mod 10 = 3, so the clock is 12 and the seed is 12 / 4 + 37 = 40. Then
    // (3 + 40) mod 10 = 3. A day ending in 0 gives a clock of 0.
    g_clockMs = 4 * ((10 - day % 10) % 10);
    w.Defcon(1, 0);
    w.P(2).belligerence[p] = row.resentment;
    w.P(2).rankCountR1 = 5;  // stronger than region 3 (0): war without further test
    if (row.borders) NoteBorderAttempt(w.P(2), p);
    AiDailyWarPosture(*w.world, w.P(2));
    const auto wars = w.Posted(kCmdDeclareWar);
    ASSERT_EQ(wars.size(), row.wars) << row.resentment << row.borders;
    if (!wars.empty()) {
      EXPECT_EQ(wars[0].arg28, static_cast<uint32_t>(p));
    }
  }
}

}  // namespace
