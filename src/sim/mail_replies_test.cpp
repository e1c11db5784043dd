/*
 * Tests HandleMailReply, which answers a mail message with a reply code by posting game commands,
 * sending messages, changing a type's mute flags or calling the interface hooks in g_mailUi.
 * ReplyWorld builds every message as type 20 and writes the wanted reply set into that type's
 * record in the shared g_ruleTables. So Message must be called before each HandleMailReply that
 * depends on the reply set. Commands rereads the whole command log, so its indexes count every
 * command posted earlier in the same test.
 */
#include "sim/mail_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/command_post.h"
#include "sim/dip_offer.h"
#include "sim/message_test_support.h"
#include "records/le_bytes.h"

namespace {

struct ReplyWorld : MessageTestWorld {
  ReplyWorld() {
    // Type 20 is the type every Message builds; its four parameter kinds are set once for the
    // whole fixture.
    MessageTypeRecord& type = Type(20);
    type.paramKinds[0] = 8;
    type.paramKinds[1] = 36;
    type.paramKinds[2] = 31;
    type.paramKinds[3] = 6;
  }
  MailReplySource Message(uint8_t replySet, uint32_t p1 = 0, uint32_t p2 = 0, uint32_t p3 = 0, uint32_t p4 = 0) {
    // This writes the global type record, not the message, so the reply set of the latest Message
    // call holds for every later reply in the test.
    g_ruleTables.messageTypes.records[20].replySet = replySet;
    MailReplySource m;
    // The serial 1234 comes back in the screens test as "deal 1234" and "order 1234".
    m.serial = 1234;
    m.typeId = 20;
    // Sender 3 is the region that the screens test sees as "popup 3" for code 51, and that a reply
    // with parameter 3 writes to in the messages test.
    m.sender = 3;
    m.params[0] = p1;
    m.params[1] = p2;
    m.params[2] = p3;
    m.params[3] = p4;
    return m;
  }
  struct Posted {
    uint32_t id, arg28, arg32, arg36;
    bool operator==(const Posted&) const = default;
  };
  // Each entry must be posted as the local player; a command posted for any other player fails the
  // test here.
  std::vector<Posted> Commands() {
    std::vector<Posted> out;
    for (const GameCommand& c : log->Entries()) {
      EXPECT_EQ(static_cast<int>(c.player), world->gameState.localPlayer);
      out.push_back({c.id, c.arg28, c.arg32, c.arg36});
    }
    return out;
  }
};

using Posted = ReplyWorld::Posted;

class MailReply : public ::testing::Test {
 protected:
  ReplyWorld t;
};

// Reply set 47 lowers programme p1 and 48 raises it: 2.5 goes to 2.25 or 2.75, a step of a tenth
// of 2.5.
TEST_F(MailReply, SocialSpendingMovesByATenth) {
  t.P(1).displayPolicy.socialspend[2] = 2.5f;
  EXPECT_EQ(HandleMailReply(*t.world, t.Message(47, 2), 1), 1);
  EXPECT_EQ(t.Commands(), (std::vector<Posted>{{25, 2, MessageReal(2.25f), 0}}));
  // The command's display pass runs at once, so the policy already shows 2.25 before any tick
  // passes.
  EXPECT_EQ(t.P(1).displayPolicy.socialspend[2], 2.25f);  // the display pass ran at once
  t.P(1).displayPolicy.socialspend[4] = 2.5f;
  HandleMailReply(*t.world, t.Message(48, 4), 18);
  EXPECT_EQ(t.Commands().back(), (Posted{kCmdSocialSpend, 4, MessageReal(2.75f), 0}));
  // Raised past the top a level holds, it stops there: a command beyond it
  // would be refused.
  t.P(1).displayPolicy.socialspend[4] = 4.8f;
  HandleMailReply(*t.world, t.Message(48, 4), 18);
  EXPECT_EQ(t.Commands().back(), (Posted{kCmdSocialSpend, 4, MessageReal(5.0f), 0}));
  EXPECT_EQ(t.P(1).displayPolicy.socialspend[4], 5.0f);
  HandleMailReply(*t.world, t.Message(47, 7), 29);  // no programme 7
  // Programme 7 posts nothing, so the count stays at the three commands posted above.
  EXPECT_EQ(t.Commands().size(), 3u);
}

TEST_F(MailReply, MilitaryResearchShiftNeedsRoomOnBothSides) {
  float* r = t.P(1).displayPolicy.milResearch;
  r[1] = 0.8f;
  r[2] = 0.5f;
  HandleMailReply(*t.world, t.Message(50), 1);
  EXPECT_TRUE(t.Commands().empty());
  r[1] = 0.5f;
  r[2] = 0.2f;
  HandleMailReply(*t.world, t.Message(50), 1);
  EXPECT_TRUE(t.Commands().empty());
  r[2] = 0.5f;
  HandleMailReply(*t.world, t.Message(50), 1);
  const std::vector<Posted> posted = t.Commands();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].id, 138u);
  EXPECT_EQ(posted[0].arg28, 1u);
  EXPECT_NEAR(MessageRealOf(posted[0].arg32), 0.6f, 1e-6f);
  EXPECT_EQ(posted[1].arg28, 2u);
  EXPECT_NEAR(MessageRealOf(posted[1].arg32), 0.4f, 1e-6f);
  // And back.
  HandleMailReply(*t.world, t.Message(51), 1);
  ASSERT_EQ(t.Commands().size(), 4u);
  // Reply set 51 moves the 0.1 back, so slot 1 goes from 0.6 to 0.5.
  EXPECT_NEAR(MessageRealOf(t.Commands()[2].arg32), 0.5f, 1e-6f);
}

TEST_F(MailReply, ReplySetCommands) {
  t.P(1).displayPolicy.defcon = 3;
  HandleMailReply(*t.world, t.Message(43, 5), 1);
  HandleMailReply(*t.world, t.Message(44, 6), 1);
  HandleMailReply(*t.world, t.Message(64, 2), 1);
  HandleMailReply(*t.world, t.Message(65), 1);
  HandleMailReply(*t.world, t.Message(73), 1);
  HandleMailReply(*t.world, t.Message(97), 1);
  HandleMailReply(*t.world, t.Message(102, 4), 1);
  HandleMailReply(*t.world, t.Message(99), 1);  // not a reply set
  // Reply sets 43 and 44 each post two commands and the other five post one each, so nine entries
  // come from eight calls.
  const std::vector<Posted> want = {{70, 5, 1, 0},  {63, 5, 1, 0},  {54, 6, MessageReal(1.0f), 0},
                                    {64, 6, 0, 0},  {128, 2, 0, 0}, {128, 2, 0, 0},
                                    {139, 0, 0, 0}, {158, 1, 0, 0}, {276, 4, 0, 0}};
  // The defcon command's display pass runs at once, so reply set 65 posts
  // the defcon that 64 set.
  EXPECT_EQ(t.Commands(), want);
}

// The entry at 64 * 2 + 52 is product 2's world figure, giving 10 by the comment. The amount 12
// comes from region 3's product word, which the reply sees because highestPlayer is 4.
TEST_F(MailReply, AutoBuyMaximumIsThePeakValue) {
  t.world->worldEconomy.assign(1024, 0);
  le::StoreF32(t.world->worldEconomy.data() + 64 * 2 + 52, 4.0f);  // 2.5 x 4 = 10
  le::Store32(t.P(3).products[2].bytes + 56, 0x41400000u);  // a flags word, no amount: 12.0 as a real
  t.world->gameState.highestPlayer = 4;
  HandleMailReply(*t.world, t.Message(62, 2), 1);
  ASSERT_EQ(t.Commands().size(), 1u);
  EXPECT_EQ(t.Commands()[0].id, 59u);
  // 12 beats the world's 10, so command 59 carries the peak of the values.
  EXPECT_NEAR(MessageRealOf(t.Commands()[0].arg32), 12.0f, 1e-5f);
}

// Tech 6 needs techs 2 and 3, and region 1 knows only 2, so reply set 98 queues 3 before 6.
TEST_F(MailReply, ResearchQueuesMissingPrerequisitesFirst) {
  World& w = *t.world;
  w.gameState.techCount = 8;
  w.techs.resize(8);
  w.techRows.assign(32 * 8, PlayerTechState{});
  for (int i = 1; i < 8; ++i) w.techs[static_cast<size_t>(i)].category = 1;
  w.techs[6].prerequisites[0] = 2;
  w.techs[6].prerequisites[1] = 3;
  w.techRows[1 * 8 + 2].known = 2;  // 2 is known, 3 is not
  HandleMailReply(w, t.Message(98, 6), 1);
  EXPECT_EQ(t.Commands(), (std::vector<Posted>{{384, 1, 3, 0}, {384, 1, 6, 0}}));
  // Asked again: 3 is marked now and 6 has its project, which is taken up again.
  HandleMailReply(w, t.Message(98, 6), 1);
  const std::vector<Posted> posted = t.Commands();
  ASSERT_EQ(posted.size(), 5u);
  // The project number is read from the log, since the test does not fix which project tech 6 got.
  const uint32_t project = posted[2].arg28;
  EXPECT_EQ(posted[2], (Posted{kCmdAvailabilityBit, project, kProjectHeld, 0}));
  EXPECT_EQ(posted[3], (Posted{kCmdAvailabilityBit, project, kProjectPursued, 1}));
  EXPECT_EQ(posted[4], (Posted{kCmdAvailabilityBit, project, kProjectClosed | kProjectHeld, 0}));
  // A design names its prerequisites in its class.
  w.unitClasses.resize(5);
  // Class 4 needs tech 5, so reply set 91 creates a project for tech 5 before the one for class 4.
  w.unitClasses[4].requiredTechs[0] = 5;
  HandleMailReply(w, t.Message(91, 4), 1);
  EXPECT_EQ(t.Commands()[5], (Posted{kCmdProjectCreate, 1, 5, 0}));
  EXPECT_EQ(t.Commands()[6], (Posted{kCmdProjectCreate, 2, 4, 0}));
  HandleMailReply(w, t.Message(91, 5), 1);  // no class 5
  EXPECT_EQ(t.Commands().size(), 7u);
}

TEST_F(MailReply, AcceptingAnOfferPostsItAndItIsCarriedOutAtItsTick) {
  for (uint32_t type : {402u, 403u, 404u}) t.Type(type);
  t.P(1).treasury = 10.0f;
  t.P(2).treasury = 100.0f;
  DipOffer offer;
  offer.firstPlayer = 1;
  offer.secondPlayer = 2;
  offer.expiryDay = kTestDay + 3;
  DealItem pay;
  pay.amount = 25.0f;
  offer.offered.dealItems.push_back(pay);
  MailReplySource m = t.Message(0, 2);
  m.hasAttachment = true;
  m.attachment = WriteDipOffer(*t.world, offer);
  // Code 12 accepts the attached offer. It posts command 180 with the message's first parameter
  // and the attachment as payload.
  EXPECT_EQ(HandleMailReply(*t.world, m, 12), 1);
  const std::vector<GameCommand> logged = t.log->Entries();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].id, 180u);
  EXPECT_EQ(logged[0].arg28, 2u);
  // The payload holds one more byte than the attachment, so its last byte is left out of the
  // comparison.
  EXPECT_EQ(std::string(logged[0].payload.begin(), logged[0].payload.end() - 1), m.attachment);
  EXPECT_EQ(t.P(1).treasury, 10.0f);  // nothing in the display pass
  // Draining at the command's due tick carries out the deal: 25 moves from region 2 (100 to 75) to
  // region 1 (10 to 35), and region 1 gets type 402.
  EXPECT_EQ(DrainDueCommands(*t.log, logged[0].dueTick), 1);
  EXPECT_EQ(t.P(1).treasury, 35.0f);
  EXPECT_EQ(t.P(2).treasury, 75.0f);
  EXPECT_EQ(t.TypesOf(1), std::vector<uint32_t>{402});
  // Without an attachment there is nothing to accept.
  MailReplySource bare = t.Message(0, 2);
  HandleMailReply(*t.world, bare, 12);
  EXPECT_TRUE(t.log->Empty());
}

TEST_F(MailReply, MessagesAndMuting) {
  for (uint32_t type : {88u, 401u, 474u, 30u}) t.Type(type);
  // Code 13 sends type 401 to the region in parameter 1, with parameter 1 and sender both region
  // 1.
  EXPECT_EQ(HandleMailReply(*t.world, t.Message(0, 3), 13), 1);
  ASSERT_EQ(t.TypesOf(3), std::vector<uint32_t>{401});
  EXPECT_EQ(t.Messages(3)[0]->params[0], 1u);
  EXPECT_EQ(t.Messages(3)[0]->sender, 1);
  HandleMailReply(*t.world, t.Message(0, 7, 8), 33);
  ASSERT_EQ(t.TypesOf(1), std::vector<uint32_t>{88});
  EXPECT_EQ(t.Messages(1)[0]->params[1], 8u);
  HandleMailReply(*t.world, t.Message(0), 44);
  // TypesOf lists the newest message first, so the 474 of code 44 comes before the earlier 88.
  EXPECT_EQ(t.TypesOf(1), (std::vector<uint32_t>{474, 88}));
  HandleMailReply(*t.world, t.Message(66, 9), 1);
  EXPECT_EQ(t.TypesOf(1)[0], 30u);
  EXPECT_EQ(t.Messages(1)[0]->params[1], 9u);

  MessageTypeRecord& type = g_ruleTables.messageTypes.records[20];
  // Code 2 turns mute flags 0 into 1, and code 30 below turns 2 into 3.
  type.muteFlags = 0;
  EXPECT_EQ(HandleMailReply(*t.world, t.Message(0), 2), 1);
  EXPECT_EQ(type.muteFlags, 1);
  type.muteFlags = 2;
  HandleMailReply(*t.world, t.Message(0), 30);
  EXPECT_EQ(type.muteFlags, 3);
}

TEST_F(MailReply, ScreensOpenThroughTheInterface) {
  // The vector is static so that the captureless lambdas assigned to g_mailUi can reach it.
  static std::vector<std::string> s_calls;
  s_calls.clear();
  g_mailUi.openSidePanel = [](int32_t p) { s_calls.push_back("panel " + std::to_string(p)); };
  g_mailUi.showRegionInDiplomacyPanel = [](int32_t r) { s_calls.push_back("region " + std::to_string(r)); };
  g_mailUi.openRegionPopup = [](int32_t r) { s_calls.push_back("popup " + std::to_string(r)); };
  g_mailUi.openOfferInDealEditor = [](uint32_t s) { s_calls.push_back("deal " + std::to_string(s)); };
  g_mailUi.centreMapOnHex = [](uint32_t h) { s_calls.push_back("hex " + std::to_string(h)); };
  g_mailUi.goToUnit = [](uint32_t u) { s_calls.push_back("unit " + std::to_string(u)); };
  g_mailUi.applyOrderAtHex = [](uint32_t s) { s_calls.push_back("order " + std::to_string(s)); };
  // The parameters are region 1, 4, a packed hex and unit 77; each code below turns one of them
  // into a call.
  const MailReplySource m = t.Message(70, 1, 4, PackHex(3, 2), 77);
  EXPECT_EQ(HandleMailReply(*t.world, m, 5), 1);
  EXPECT_EQ(HandleMailReply(*t.world, m, 7), 1);
  EXPECT_EQ(HandleMailReply(*t.world, m, 6), 1);  // p2 4: panel 7
  EXPECT_EQ(HandleMailReply(*t.world, t.Message(0, 0, 5), 6), 1);  // p2 5: nothing
  EXPECT_EQ(HandleMailReply(*t.world, m, 9), 0);  // the first region parameter
  EXPECT_EQ(HandleMailReply(*t.world, m, 14), 1);
  // Codes 39 to 43 open side panels 2, 3, 5, 6 and 7, in that order.
  for (int code = 39; code <= 43; ++code) HandleMailReply(*t.world, m, code);
  HandleMailReply(*t.world, m, 49);
  HandleMailReply(*t.world, m, 50);
  EXPECT_EQ(HandleMailReply(*t.world, m, 51), 0);
  HandleMailReply(*t.world, t.Message(70, 1, 4, PackHex(3, 2), 77), 1);  // reply set 70
  EXPECT_EQ(s_calls, (std::vector<std::string>{"region 1", "panel 4", "panel 7", "popup 4", "deal 1234", "panel 2",
                                                "panel 3", "panel 5", "panel 6", "panel 7",
                                                "hex " + std::to_string(PackHex(3, 2)), "unit 77", "popup 3",
                                                "order 1234"}));
  MailReplySource own = m;
  own.sender = 1;
  // With the local region as sender, code 51 opens no popup, so the count stays at 14.
  HandleMailReply(*t.world, own, 51);
  EXPECT_EQ(s_calls.size(), 14u);
}

TEST_F(MailReply, ResultsAndCommandsOfTheOtherCodes) {
  // Codes 3 and 15 return 0 and code 48 returns 1; none of the three posts a command.
  EXPECT_EQ(HandleMailReply(*t.world, t.Message(0), 3), 0);
  EXPECT_EQ(HandleMailReply(*t.world, t.Message(0), 15), 0);
  EXPECT_EQ(HandleMailReply(*t.world, t.Message(0), 48), 1);
  HandleMailReply(*t.world, t.Message(0, 2, 900), 11);
  HandleMailReply(*t.world, t.Message(0, 5, 3, 1), 35);
  HandleMailReply(*t.world, t.Message(0, 3, 1), 36);
  EXPECT_EQ(t.Commands(), (std::vector<Posted>{{258, 2, 900, 0}, {182, 5, 3, 1}, {183, 3, 1, 0}}));
}

TEST_F(MailReply, AMessageThatIsGoneIsNotAnswered) {
  t.Type(21).replySet = 73;
  DeliverPlayerMessage(*t.world, t.P(1), 21, 0, nullptr, MessageParams{});
  const uint32_t serial = t.Messages(1)[0]->serial;
  // Replying by serial finds the message in region 1's mail; once it is deleted the reply returns
  // 0 and posts nothing.
  EXPECT_EQ(HandleMailReply(*t.world, serial, 1), 1);
  EXPECT_EQ(t.Commands().size(), 1u);
  DeletePlayerMessage(*t.world, 1, serial);
  EXPECT_EQ(HandleMailReply(*t.world, serial, 1), 0);
  EXPECT_EQ(t.Commands().size(), 1u);
}

}  // namespace
