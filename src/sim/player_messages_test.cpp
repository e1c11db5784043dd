/*
 * Exercises the player message pipeline: PostPlayerMessage's per-type frequency rules and priority
 * levels, BroadcastPlayerMessage's choice of type by relation, DeliverPlayerMessage and
 * DistributePlayerMessage under each network role, and storing, status lines, expiry and lookup by
 * serial. Every test builds a PostWorld, edits type records in the global rule tables, and checks
 * players' lists, which are read newest first. Per-player, per-type posting state lives in
 * g_ruleTables.messageTypes.playerMessageState, so tests read it back to see what a posting
 * recorded. ScopedNetLink switches the network role for the span of a block, and sends are
 * captured by installing RecordSend.
 */
#include "sim/player_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/message_test_support.h"
#include "sim/player_message_link.h"
#include "sim/player_message_wire.h"

namespace {

// Player 1 is the local player; 2 to 4 are computer regions.
struct PostWorld : MessageTestWorld {
  // Type 50 gets the e-mail flag and priority 5, the value the level checks compare against: an
  // e-mail level of 6 refuses it and a level of 5 lets it through.
  PostWorld() { Type(50, kMessageEmail, 5); }

  // Sets type 50's frequency rule and hands back its record, so a test can also change flags,
  // templates or sound on the same type.
  MessageTypeRecord& Frequency(uint8_t kind, uint8_t param) {
    MessageTypeRecord& type = g_ruleTables.messageTypes.records[50];
    type.frequencyKind = kind;
    type.frequencyParam = param;
    return type;
  }
  // Posts type 50 to the local player; true when a message arrived.
  bool Post() {
    // Success is judged by growth of the local player's list; the third argument 2 names another
    // player, so the priority gets none of the self bonus seen when it is 1.
    const size_t before = Messages(1).size();
    PostPlayerMessage(*world, P(1), 2, 50, nullptr, MessageParams{});
    return Messages(1).size() > before;
  }
  // The day offsets from kTestDay, among `days`, on which a daily posting passes.
  std::vector<int> PassingDays(int days) {
    std::vector<int> passed;
    for (int d = 0; d < days; ++d) {
      // The day advances one at a time with one posting per day, so the frequency state left by
      // the previous day's attempt carries into the next.
      world->gameState.currentDay = kTestDay + static_cast<uint32_t>(d);
      if (Post()) passed.push_back(d);
    }
    return passed;
  }
};

TEST(MessageFrequency, EveryParamPlusOneDaysForKindTwo) {
  PostWorld t;
  t.Frequency(2, 7);
  EXPECT_EQ(t.PassingDays(30), (std::vector<int>{0, 8, 16, 24}));
  // lastDay holds the last passing day, and suppressed counts only the refusals since it: of the
  // 26 refusals in 30 days, just the 5 after offset 24 remain.
  const PlayerMessageState& state = g_ruleTables.messageTypes.playerMessageState[1][50];
  EXPECT_EQ(state.lastDay, kTestDay + 24);
  EXPECT_EQ(state.suppressed, 5u);  // days 25 to 29
}

TEST(MessageFrequency, KindFiftyPassesOnTheFifthPostingAfterAPass) {
  PostWorld t;
  t.Frequency(50, 3);
  std::vector<int> passed;
  // All twelve postings fall on the same day, so this kind is not held to once a day; it passes on
  // postings 5 and 10, every fifth posting, the count starting again after each pass.
  for (int posting = 1; posting <= 12; ++posting)
    if (t.Post()) passed.push_back(posting);
  EXPECT_EQ(passed, (std::vector<int>{5, 10}));
}

TEST(MessageFrequency, KindElevenOnOddDaysOnlyAndNeverTwiceInARow) {
  PostWorld t;
  t.Frequency(11, 0);
  // kTestDay (2,451,545) is odd: the odd days are the even offsets.
  std::vector<int> passed = t.PassingDays(10);
  EXPECT_EQ(passed, (std::vector<int>{0, 2, 4, 6, 8}));
  for (size_t i = 1; i < passed.size(); ++i) EXPECT_GT(passed[i] - passed[i - 1], 1);
  // Offset 10 is again an odd day; two postings on it show the odd-day rule also allows only one
  // pass per day.
  t.world->gameState.currentDay = kTestDay + 10;
  EXPECT_TRUE(t.Post());
  EXPECT_FALSE(t.Post());  // once a day
}

TEST(MessageFrequency, DayRulesWeekdaysAndDaysOfTheMonth) {
  // kTestDay is weekday 1, as (2451545 + 2) mod 7 = 0, and 2 January 2000;
  // 2 February is 31 days on, 2 March 60 (a leap year).
  const struct {
    const char* name;
    uint8_t kind, param;
    int days;
    std::vector<int> want;
  } cases[] = {
      {"day rule 12", 12, 0, 5, {1, 3}},
      {"weekday 1", 20, 1, 15, {0, 7, 14}},
      {"weekday 3", 20, 3, 15, {2, 9}},
      {"day of the month, kind 30", 30, 2, 70, {0, 31, 60}},
      {"day of the month, kind 31", 31, 2, 70, {0, 60}},
      {"day of the month, kind 32", 32, 2, 70, {31}},
      {"day of the month, kind 40", 40, 2, 70, {60}},
  };
  // Each case builds its own PostWorld before setting the rule. Rule 12 passes on offsets 1 and 3,
  // the even days, as kTestDay is odd; weekday 3 is two days after kTestDay's weekday 1, so it
  // passes on offset 2 and a week later on 9; the day-of-the-month kinds with param 2 choose among
  // the 2nd of January, February and March, at offsets 0, 31 and 60.
  for (const auto& c : cases) {
    PostWorld t;
    t.Frequency(c.kind, c.param);
    EXPECT_EQ(t.PassingDays(c.days), c.want) << c.name;
  }
}

TEST(MessageFrequency, OncePerDay) {
  PostWorld t;
  // Kind 10 allows one pass per day: the second posting on the same day is refused until the day
  // moves on by one.
  t.Frequency(10, 0);
  EXPECT_TRUE(t.Post());
  EXPECT_FALSE(t.Post());
  t.world->gameState.currentDay += 1;
  EXPECT_TRUE(t.Post());
}

TEST(MessageFrequency, AlwaysAndNever) {
  PostWorld t;
  t.Frequency(0, 0);
  EXPECT_TRUE(t.Post());
  EXPECT_TRUE(t.Post());
  // Kind 99 refuses even a first posting; suppressed then reads 1, so the two passes under kind 0
  // before it left no count behind.
  t.Frequency(99, 0);
  EXPECT_FALSE(t.Post());
  EXPECT_EQ(g_ruleTables.messageTypes.playerMessageState[1][50].suppressed, 1u);
}

TEST(MessageFrequency, KindFourAddsItsStatusLineEvenWhenRefused) {
  PostWorld t;
  MessageTypeRecord& type = t.Frequency(4, 5);
  type.flags = kMessageEmail | 4;
  type.statusTemplate.reset(TestCopy("line"));
  // Kind 4 passes the first posting and refuses the second on the same day, yet TakeStatusLines
  // returns a line for each, so the status line is made whether or not the message is filed.
  EXPECT_TRUE(t.Post());
  EXPECT_FALSE(t.Post());
  EXPECT_EQ(TakeStatusLines(*t.world).size(), 2u);
  // Under kind 2 the refused posting queues no status line at all.
  t.Frequency(2, 5);
  EXPECT_FALSE(t.Post());
  EXPECT_EQ(TakeStatusLines(*t.world).size(), 0u);
}

TEST(PostPlayerMessage, RefusesUnknownDisabledAndRemoteRecipients) {
  PostWorld t;
  const uint32_t count = static_cast<uint32_t>(g_ruleTables.messageTypes.messageTypeCount());
  // Three refusals: an id equal to the type count lies past the table's end, type 51 has not been
  // set up, and player 3 is not the local player.
  PostPlayerMessage(*t.world, t.P(1), 1, count, nullptr, MessageParams{});
  PostPlayerMessage(*t.world, t.P(1), 1, 51, nullptr, MessageParams{});  // type 51 is not enabled
  PostPlayerMessage(*t.world, t.P(3), 1, 50, nullptr, MessageParams{});  // not the local player
  EXPECT_TRUE(t.Messages(1).empty());
  EXPECT_TRUE(t.Messages(3).empty());
  // The refused recipient's state keeps lastDay 0, so a refusal of this sort records no frequency
  // state.
  EXPECT_EQ(g_ruleTables.messageTypes.playerMessageState[3][50].lastDay, 0u);
}

TEST(PostPlayerMessage, LevelsBonusSenderAndMinister) {
  PostWorld t;
  g_uiOptions.emaillevel = 6;
  EXPECT_FALSE(t.Post());  // priority 5 below the e-mail level
  g_uiOptions.emaillevel = 5;
  EXPECT_TRUE(t.Post());
  // An unsigned type leaves both sender and fromWord at 0.
  EXPECT_EQ(t.Messages(1)[0]->sender, 0);
  EXPECT_EQ(t.Messages(1)[0]->fromWord, 0);

  // With enabled set to 3 and department 4, the message carries sender 1 and takes fromWord 77
  // from byte 0 of cabinet post 2 in the sim policy.
  MessageTypeRecord& signed_ = t.Type(60, kMessageEmail, 5);
  signed_.enabled = 3;
  signed_.department = 4;  // cabinet post 2
  t.P(1).simPolicy.cabinetPolicy[2].bytes[0] = 77;
  PostPlayerMessage(*t.world, t.P(1), 2, 60, nullptr, MessageParams{});
  EXPECT_EQ(t.Messages(1)[0]->sender, 1);
  EXPECT_EQ(t.Messages(1)[0]->fromWord, 77);

  t.Type(61, kMessageNews, 5);
  // At a news level of 10, the type's priority 5 only passes when the message concerns the
  // recipient itself, which raises it to 15.
  g_uiOptions.newslevel = 10;
  PostPlayerMessage(*t.world, t.P(1), 2, 61, nullptr, MessageParams{});
  EXPECT_EQ(t.Messages(1)[0]->typeId, 60u);  // 5 is below the news level
  // The trailing 4 is stored as extra, the params are copied in order, and day, tick, owner and
  // the recipient mask bit for player 1 are stamped at posting.
  PostPlayerMessage(*t.world, t.P(1), 1, 61, nullptr, MessageParams{9, 8, 7, 6}, 4);
  PlayerMessage* news = t.Messages(1)[0];
  EXPECT_EQ(news->typeId, 61u);  // about itself: 5 + 10
  EXPECT_EQ(news->priority, 15);
  EXPECT_EQ(news->flags, kMessageNews);
  EXPECT_EQ(news->extra, 4);
  EXPECT_EQ(news->params[0], 9u);
  EXPECT_EQ(news->params[3], 6u);
  EXPECT_EQ(news->day, kTestDay);
  EXPECT_EQ(news->tick, t.world->gameState.currentTick);
  EXPECT_EQ(news->recipientMasks[0], 1u << 1);
  EXPECT_EQ(news->owner, 1);
}

TEST(BroadcastPlayerMessage, ChoosesTheTypeByRelationAndSkipsPlayerZeroAndTheSurrendered) {
  // Types 101 self, 102 friendly, 103 others, 104 hostile. Messages are only
  // posted to the local player, so each player in turn plays locally.
  const uint32_t want[7] = {0, 103, 101, 102, 104, 0, 103};
  for (int local = 0; local < 7; ++local) {
    PostWorld t;
    for (uint32_t type = 101; type <= 104; ++type) t.Type(type);
    t.P(0).kind = kKindWorld;
    t.P(5).kind = kKindOut;
    t.P(6).kind = kKindComputer;
    t.P(2).simPolicy.friendlyMask = (1u << 3) | (1u << 5);
    t.P(2).simPolicy.hostileMask = (1u << 4) | (1u << 0);
    t.world->gameState.localPlayer = local;
    BroadcastPlayerMessage(*t.world, t.P(2), 101, 102, 103, 104, nullptr, MessageParams{});
    for (int p = 0; p < 8; ++p) {
      const std::vector<uint32_t> got = t.TypesOf(p);
      if (p == local && want[local] != 0)
        EXPECT_EQ(got, std::vector<uint32_t>{want[local]}) << "local " << local;
      else
        EXPECT_TRUE(got.empty()) << "local " << local << " player " << p;
    }
  }
}

TEST(BroadcastPlayerMessage, TypeZeroSendsNothing) {
  PostWorld t;
  t.Type(101);
  // Local player 1 is neither friend nor foe of player 2, so the others slot applies, and a type
  // of 0 there posts nothing.
  BroadcastPlayerMessage(*t.world, t.P(2), 101, 101, 0, 101, nullptr, MessageParams{});
  EXPECT_TRUE(t.Messages(1).empty());
}

TEST(DeliverPlayerMessage, RemoteChecks) {
  PostWorld t;
  t.P(4).kind = kKindOut;
  // Outside a network game every region's messages live here.
  DeliverPlayerMessage(*t.world, t.P(3), 50, 0, "att", MessageParams{});
  // Surrendered P(4) gets no copy, while P(3)'s copy carries the string argument as texts[2].
  DeliverPlayerMessage(*t.world, t.P(4), 50, 0, nullptr, MessageParams{});
  ASSERT_EQ(t.Messages(3).size(), 1u);
  EXPECT_STREQ(t.Messages(3)[0]->texts[2], "att");
  EXPECT_TRUE(t.Messages(4).empty());
  // Without the checks the surrendered region's copy is still not made.
  DeliverPlayerMessage(*t.world, t.P(4), 50, 0, nullptr, MessageParams{}, 0, 0, false);
  EXPECT_TRUE(t.Messages(4).empty());
  {
    // As a network client, no copy is filed for computer region 3.
    ScopedNetLink client(kNetGameClient, nullptr);
    DeliverPlayerMessage(*t.world, t.P(3), 50, 0, nullptr, MessageParams{});
    EXPECT_EQ(t.Messages(3).size(), 1u);
  }
  {
    // As host, region 3's copy is filed here, but region 2, whose network slot 6 is marked human,
    // gets none.
    ScopedNetLink host(kNetGameHost, nullptr);
    t.P(2).networkSlot = 6;
    t.world->slotTable[6].state = kSlotHuman;
    DeliverPlayerMessage(*t.world, t.P(3), 50, 0, nullptr, MessageParams{});
    DeliverPlayerMessage(*t.world, t.P(2), 50, 0, nullptr, MessageParams{});
    EXPECT_EQ(t.Messages(3).size(), 2u);
    EXPECT_TRUE(t.Messages(2).empty());
  }
}

// One captured network send: its kind, the target player and a copy of the payload bytes.
struct Sent {
  uint32_t kind;
  int32_t player;
  std::vector<uint8_t> payload;
};
// Points at the vector the current test collects sends into; RecordSend writes through it, so it
// must be set before any send reaches RecordSend.
std::vector<Sent>* g_sent = nullptr;
// Installed as g_messageNet.sendToPlayer; copies the payload bytes so they can be decoded after
// the send returns, and reports 0.
int32_t RecordSend(uint32_t kind, int32_t player, const uint8_t* payload, size_t length) {
  g_sent->push_back(Sent{kind, player, std::vector<uint8_t>(payload, payload + length)});
  return 0;
}

TEST(DistributePlayerMessage, FilesHereAndSendsToThePeersOfRemotePeople) {
  PostWorld t;
  std::vector<Sent> sent;
  g_sent = &sent;
  g_messageNet.sendToPlayer = &RecordSend;
  t.P(4).networkSlot = 9;
  t.world->slotTable[9].state = kSlotHuman;
  t.P(5).kind = kKindOut;
  PlayerMessage* m = InitPlayerMessage(1);
  // Recipients are 1 and 3 in the first mask word and 4, 5 and 7 in the third. Under a host link,
  // 1 and 3 get filed copies, 4, a human in slot 9, is sent one message of kind 106, and 5,
  // surrendered, and 7, unset, get nothing.
  m->recipientMasks[0] = (1u << 1) | (1u << 3);
  m->recipientMasks[2] = (1u << 4) | (1u << 5) | (1u << 7);  // 5 surrendered, 7 empty
  m->flags |= 0x3Cu;
  m->texts[0] = TestCopy("Subject");
  m->texts[1] = TestCopy("Hello there");
  {
    ScopedNetLink host(kNetGameHost, nullptr);
    DistributePlayerMessage(*t.world, *m);
  }
  // Distribution clears the 0x3C flag bits on the original and stamps it with the current day.
  EXPECT_EQ(m->flags & 0x3Cu, 0u);
  EXPECT_EQ(m->day, kTestDay);
  ASSERT_EQ(t.Messages(1).size(), 1u);
  ASSERT_EQ(t.Messages(3).size(), 1u);
  EXPECT_EQ(t.Messages(3)[0]->owner, 3);
  EXPECT_STREQ(t.Messages(3)[0]->texts[1], "Hello there");
  EXPECT_NE(t.Messages(3)[0]->texts[1], m->texts[1]);  // each copy owns its texts
  EXPECT_TRUE(t.Messages(4).empty());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, 106u);
  EXPECT_EQ(sent[0].player, 4);
  // Decoding the sent payload restores owner 4, the sender and all recipient masks and leaves
  // unset texts null; the result is freed with DeleteZeroed.
  PlayerMessage* received = DecodePlayerMessage(sent[0].payload.data(), sent[0].payload.size());
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->owner, 4);
  EXPECT_EQ(received->sender, 1);
  EXPECT_EQ(received->recipientMasks[2], m->recipientMasks[2]);
  EXPECT_STREQ(received->texts[0], "Subject");
  EXPECT_STREQ(received->texts[1], "Hello there");
  EXPECT_EQ(received->texts[2], nullptr);
  DeleteZeroed(received);

  // A client keeps only the local player's copy; the host gets the computer's.
  sent.clear();
  {
    ScopedNetLink client(kNetGameClient, nullptr);
    DistributePlayerMessage(*t.world, *m);
  }
  EXPECT_EQ(t.Messages(1).size(), 2u);
  EXPECT_EQ(t.Messages(3).size(), 1u);
  // Under a client link only player 1's copy is filed; region 3's copy is sent to player 3, then
  // player 4's, in that order.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].player, 3);
  EXPECT_EQ(sent[1].player, 4);
  DeleteZeroed(m);
}

TEST(StorePlayerMessage, MutedTypesAreFormattedButNeverFiled) {
  PostWorld t;
  static int s_email, s_news;
  static std::vector<int> s_sounds;
  s_email = s_news = 0;
  s_sounds.clear();
  // The hooks capture nothing, so they reach their counters through statics, reset at the start of
  // the test.
  g_mailUi.emailArrived = [] { ++s_email; };
  g_mailUi.newsArrived = [] { ++s_news; };
  g_simUi.playUiSound = [](int n) { s_sounds.push_back(n); };
  MessageTypeRecord& type = t.Type(70, kMessageEmail);
  type.subject.reset(TestCopy("Budget"));
  t.SetTemplate(70, "Body");
  // A filed e-mail takes texts[0] from the subject and texts[1] from the template, calls
  // emailArrived once and plays sound 1 while the type's sound is unset.
  DeliverPlayerMessage(*t.world, t.P(1), 70, 0, nullptr, MessageParams{});
  ASSERT_EQ(t.Messages(1).size(), 1u);
  EXPECT_STREQ(t.Messages(1)[0]->texts[0], "Budget");
  EXPECT_STREQ(t.Messages(1)[0]->texts[1], "Body");
  EXPECT_EQ(s_email, 1);
  EXPECT_EQ(s_sounds, std::vector<int>{1});

  type.muteFlags = 1;  // muted by the user; the table did not protect it
  DeliverPlayerMessage(*t.world, t.P(1), 70, 0, nullptr, MessageParams{});
  EXPECT_EQ(t.Messages(1).size(), 1u);
  EXPECT_EQ(s_sounds.size(), 1u);
  type.muteFlags = 3;  // the table's 2 keeps it
  type.sound = 12;
  DeliverPlayerMessage(*t.world, t.P(1), 70, 0, nullptr, MessageParams{});
  EXPECT_EQ(t.Messages(1).size(), 2u);
  EXPECT_EQ(s_sounds.back(), 12);

  // Type 71 is news of priority 20; though its sound is 5, the test expects sound 2 and one
  // newsArrived call.
  MessageTypeRecord& news = t.Type(71, kMessageNews, 20);
  news.sound = 5;
  DeliverPlayerMessage(*t.world, t.P(1), 71, 0, nullptr, MessageParams{});
  EXPECT_EQ(s_sounds.back(), 2);  // loud news
  EXPECT_EQ(s_news, 1);
  // Another player's copy is filed silently.
  const size_t sounds = s_sounds.size();
  DeliverPlayerMessage(*t.world, t.P(3), 71, 0, nullptr, MessageParams{});
  EXPECT_EQ(t.Messages(3).size(), 1u);
  EXPECT_EQ(s_sounds.size(), sounds);
  EXPECT_EQ(s_news, 1);
  // Newest first.
  EXPECT_EQ(t.TypesOf(1), (std::vector<uint32_t>{71, 70, 70}));
}

TEST(StorePlayerMessage, AMessageOfATypeTheTableLacksIsDropped) {
  PostWorld t;
  PlayerMessage* m = NewZeroed<PlayerMessage>();
  m->typeId = 5000;
  // Neither id 5000 nor a zeroed message stored for player 40 ends up in player 1's list.
  StorePlayerMessage(*t.world, m, 1);
  m = NewZeroed<PlayerMessage>();
  StorePlayerMessage(*t.world, m, 40);
  EXPECT_TRUE(t.Messages(1).empty());
}

TEST(AddLocalNewsItem, StatusLinesReachTheQueue) {
  PostWorld t;
  static std::vector<int> s_sounds;
  s_sounds.clear();
  g_simUi.playUiSound = [](int n) { s_sounds.push_back(n); };
  MessageTypeRecord& type = t.Type(80, 4, 6);
  type.paramKinds[0] = 3;
  type.statusTemplate.reset(TestCopy("Line %s"));
  type.sound = 9;
  g_uiOptions.statuslevel = 7;
  // Type 80 has flags exactly 4, priority 6 and a status template whose %s takes param 0, of kind
  // 3; at status level 7 a call with 0 as its fourth argument queues no line.
  AddLocalNewsItem(*t.world, t.P(1), 80, 0, MessageParams{5});
  EXPECT_TRUE(TakeStatusLines(*t.world).empty());
  EXPECT_EQ(s_sounds, std::vector<int>{9});  // flags exactly 4: the sound plays anyway
  t.world->gameState.currentTick = 4321;
  // With the fourth argument 1 a line is queued: param 5 fills the %s, tick 4321 is stamped and
  // the line carries priority 7; the call for P(3) adds nothing.
  AddLocalNewsItem(*t.world, t.P(1), 80, 1, MessageParams{5});
  AddLocalNewsItem(*t.world, t.P(3), 80, 1, MessageParams{6});  // not the local player
  const std::vector<StatusLine> lines = TakeStatusLines(*t.world);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Line 5");
  EXPECT_EQ(lines[0].tick, 4321u);
  EXPECT_EQ(lines[0].priority, 7u);
  type.statusTemplate.reset();
  AddLocalNewsItem(*t.world, t.P(1), 80, 1, MessageParams{5});
  EXPECT_TRUE(TakeStatusLines(*t.world).empty());  // an empty line is not queued
}

TEST(ExpirePlayerMessages, NewsByPriorityAndEmailByDays) {
  PostWorld t;
  static uint32_t s_shownNews, s_shownEmail;
  s_shownNews = s_shownEmail = 0;
  g_mailUi.shownNewsSerial = [] { return s_shownNews; };
  g_mailUi.shownEmailSerial = [] { return s_shownEmail; };
  g_uiOptions.newsdeldays = 7;
  g_uiOptions.emaildeldays = 30;
  // add prepends a message dated age days before the current day, so the list ends up in reverse
  // order of the calls.
  const auto add = [&](uint32_t flags, uint8_t priority, uint32_t age) {
    PlayerMessage* m = NewZeroed<PlayerMessage>();
    m->flags = flags;
    m->priority = priority;
    m->day = kTestDay + 100 - age;
    t.world->messageLists[1].Prepend(m);
    return m;
  };
  t.world->gameState.currentDay = kTestDay + 100;
  PlayerMessage* news12 = add(kMessageNews, 10, 12);
  add(kMessageNews, 10, 13);
  PlayerMessage* shownNews = add(kMessageNews, 10, 40);
  PlayerMessage* mail30 = add(kMessageEmail, 0, 30);
  add(kMessageEmail, 0, 31);
  PlayerMessage* kept = add(kMessageEmail | kMessageKept, 0, 90);
  PlayerMessage* shownMail = add(kMessageEmail, 0, 50);
  PlayerMessage* neither = add(0, 0, 500);
  s_shownNews = shownNews->serial;
  s_shownEmail = shownMail->serial;
  // With news kept 7 days and e-mail 30, priority-10 news survives at age 12 but not 13 and e-mail
  // at age 30 but not 31, while the shown news and e-mail, the kept message and the message of
  // neither type stay whatever their age.
  ExpirePlayerMessages(*t.world, t.P(1));
  EXPECT_EQ(t.Messages(1), (std::vector<PlayerMessage*>{neither, shownMail, kept, mail30, shownNews, news12}));
  // An e-mail day count of 0 expires no e-mail at all, even with none shown.
  g_uiOptions.emaildeldays = 0;
  s_shownEmail = 0;
  ExpirePlayerMessages(*t.world, t.P(1));
  EXPECT_EQ(t.Messages(1).size(), 6u);
  // At 1 day the 30-day e-mail and the no longer shown e-mail go; the news is untouched.
  g_uiOptions.emaildeldays = 1;
  ExpirePlayerMessages(*t.world, t.P(1));
  EXPECT_EQ(t.Messages(1), (std::vector<PlayerMessage*>{neither, kept, shownNews, news12}));
}

TEST(ExpirePlayerMessages, EveryActivePlayerAtTheEndOfATurn) {
  PostWorld t;
  t.P(3).kind = kKindOut;
  t.world->gameState.highestPlayer = 4;
  for (int p : {1, 2, 3, 4, 5}) {
    PlayerMessage* m = NewZeroed<PlayerMessage>();
    m->flags = kMessageNews;
    m->day = kTestDay - 100;
    t.world->messageLists[p].Prepend(m);
  }
  // Only players 1 to highestPlayer are expired, skipping surrendered ones, so players 3 and 5
  // keep their 100-day-old news.
  ExpireAllPlayerMessages(*t.world);
  EXPECT_TRUE(t.Messages(1).empty());
  EXPECT_TRUE(t.Messages(2).empty());
  EXPECT_EQ(t.Messages(3).size(), 1u);  // surrendered
  EXPECT_TRUE(t.Messages(4).empty());
  EXPECT_EQ(t.Messages(5).size(), 1u);  // above the highest player
}

TEST(PlayerMessageSerial, FoundAndDeletedByItsSerial) {
  PostWorld t;
  DeliverPlayerMessage(*t.world, t.P(1), 50, 0, nullptr, MessageParams{});
  DeliverPlayerMessage(*t.world, t.P(1), 50, 0, nullptr, MessageParams{});
  // The list is newest first, so index 1 is the earlier delivery; each delivery gets its own
  // serial.
  const uint32_t older = t.Messages(1)[1]->serial;
  EXPECT_NE(older, t.Messages(1)[0]->serial);
  EXPECT_EQ(FindPlayerMessage(*t.world, 1, older), t.Messages(1)[1]);
  // Delete reports whether a message was removed, so a second delete of the same serial returns
  // false; serial 0 matches nothing.
  EXPECT_TRUE(DeletePlayerMessage(*t.world, 1, older));
  EXPECT_FALSE(DeletePlayerMessage(*t.world, 1, older));
  EXPECT_EQ(FindPlayerMessage(*t.world, 1, older), nullptr);
  EXPECT_EQ(FindPlayerMessage(*t.world, 1, 0), nullptr);
  EXPECT_EQ(t.Messages(1).size(), 1u);
}

TEST(PlayerMessageLink, TurnMessageIsDeliveredOnceAndPostingGoesThroughTheLink) {
  PostWorld t;
  t.Type(499);
  t.world->gameState.pendingTurnMessage = 499;
  ASSERT_TRUE(g_playerMessageLink.deliverTurnMessage);
  // The turn message comes from pendingTurnMessage, which is cleared to 0, so the second call
  // delivers nothing.
  g_playerMessageLink.deliverTurnMessage(*t.world, t.P(1));
  g_playerMessageLink.deliverTurnMessage(*t.world, t.P(1));
  EXPECT_EQ(t.TypesOf(1), std::vector<uint32_t>{499});
  EXPECT_EQ(t.world->gameState.pendingTurnMessage, 0u);
  // PostPlayerMessageTo passes its last argument on as params[0].
  PostPlayerMessageTo(*t.world, t.P(1), 1, 50, 77);
  EXPECT_EQ(t.Messages(1)[0]->params[0], 77u);
}

}  // namespace
