// Game messages: commands and their payloads, whose region a command may
// speak for, the answer to a set-up request, the settings head's defaults,
// and every peer message checked before use.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net/command_backlog.h"
#include "net/held_sends.h"
#include "net/net_test_support.h"
#include "net/relay_checks.h"
#include "records/le_bytes.h"
#include "world/scenario_settings.h"

namespace {

GameCommand Command(uint8_t player, uint32_t payloadLength) {
  GameCommand c;
  c.id = kCmdMinWage;
  c.dueTick = 1234;
  c.player = player;
  c.sequence = MakeSequence(9, player);
  c.arg28 = 77;
  for (uint32_t i = 0; i < payloadLength; ++i) c.payload.push_back(static_cast<uint8_t>(i * 7));
  c.payloadLength = payloadLength;
  return c;
}

std::vector<uint8_t> Session(uint32_t kind, uint8_t sender, uint32_t value, uint32_t payloadLength = 0) {
  SessionMessage m{};
  m.kind = kind;
  m.sender = sender;
  m.value = value;
  std::vector<uint8_t> payload(payloadLength, 0x5A);
  m.payload = payload.empty() ? nullptr : payload.data();
  m.payloadLength = payloadLength;
  return EncodeSessionMessage(m);
}

std::vector<uint8_t> Sized(uint32_t id, size_t size) {
  std::vector<uint8_t> m(size, 0);
  le::Store32(m.data(), id);
  le::Store32(m.data() + 4, static_cast<uint32_t>(size));
  return m;
}

// A command cut short is dropped, not run without its payload: kept, it
// would run on the peers that keep it and not on the one that sent it whole.
TEST(GameMessages, ACommandIsTakenOnlyWhole) {
  MessageBench bench;
  const std::vector<uint8_t> wire = EncodeGameCommand(Command(5, 100));
  ASSERT_EQ(wire.size(), 164u);
  ASSERT_EQ(bench.ToHost(wire, &bench.fromJoiner), 0);
  ASSERT_EQ(bench.host.Commands().size(), 1u);
  EXPECT_EQ(EncodeGameCommand(bench.host.Commands()[0]), wire);

  // With 10 of its 100 bytes it is refused before the host relays it, as
  // where it is received (BadMessagesAreLoggedAndChangeNothing).
  const std::vector<uint8_t> cut(wire.begin(), wire.begin() + 74);
  NetPlayer ann;
  ann.playerId = 7;
  EXPECT_STREQ(JoinerMessageDefect(bench.host.session, 7, &ann, cut.data(), cut.size()),
               "fewer bytes than the message announces");
}

TEST(GameMessages, ACommandSpeaksOnlyForItsSendersRegion) {
  // Rows: from the host?, the command's region, taken. The joiner plays 5,
  // another person 6, the host 1; nobody holds 9. In the lobby (no game
  // runs, and none has been started) a command is no one's to take.
  struct Row {
    bool fromHost;
    uint8_t player;
    bool taken;
    bool lobby = false;
  } rows[] = {
      {false, 5, true}, {false, 6, false}, {false, 9, false}, {false, 1, false},
      {true, 1, true},  {true, 9, true},   {true, 6, false},  {true, 5, false}, {true, 40, false},
      {false, 5, false, true}, {true, 1, false, true},
  };
  for (const Row& row : rows) {
    MessageBench bench;
    const uint64_t dropped = NetDroppedMessages();
    TestPeer& receiver = row.fromHost ? bench.joiner : bench.host;
    if (row.lobby) receiver.game.gameRuns = [] { return false; };
    const std::vector<uint8_t> wire = EncodeGameCommand(Command(row.player, 4));
    if (row.fromHost)
      bench.ToJoiner(wire, &bench.fromHost);
    else
      bench.ToHost(wire, &bench.fromJoiner);
    EXPECT_EQ(receiver.Commands().size(), row.taken ? 1u : 0u) << int(row.player) << " " << row.fromHost;
    EXPECT_EQ(NetDroppedMessages() - dropped, row.taken ? 0u : 1u) << int(row.player);
  }
}

// What a joiner's commands may hold on the host, one command after another.
// With the lead 25 a command may be due 2 x 25 + 1,440 = 1,490 ticks ahead;
// sixteen of the largest may wait, and more only once some have come due.
// While the host's game starts its clock is not read: commands are counted
// against the same bytes, however far ahead, and come due once it runs.
TEST(GameMessages, AJoinersCommandsWaitWithinTheLongestLeadAndTheBacklog) {
  constexpr size_t kLargest = kGameCommandSize + kMaxCommandPayload;
  const struct Row {
    uint32_t now, due;
    size_t bytes;
    int times;
    const char* refused;  // the last one's refusal
    size_t waiting;
    bool starting = false;  // the host's game starts: no clock
  } rows[] = {
      {1000, 2490, 64, 1, nullptr, 64},                       // at the longest lead
      {1000, 2491, 64, 1, "due too far ahead", 64},           // a tick beyond it
      {1000, 0xFFFFFF00u, 64, 1, "due too far ahead", 64},    // far in the future
      {1000, 990, kLargest, 20, nullptr, 64},                 // due already: waits for nothing
      {1000, 1025, kLargest, 15, nullptr, 64 + 15 * kLargest},
      {1000, 1025, kLargest, 1, "too many bytes of commands waiting", 64 + 15 * kLargest},
      {1025, 1050, kLargest, 1, nullptr, 64 + kLargest},      // the fifteen have come due
      {0, 0xFFFFFF00u, 64, 1, nullptr, 128 + kLargest, true},
      {0, 5000, kLargest, 14, nullptr, 128 + 15 * kLargest, true},
      {0, 5000, kLargest, 1, "too many bytes of commands waiting", 128 + 15 * kLargest, true},
      {6000, 6010, 64, 1, nullptr, 128},  // all but the far one have come due
  };
  CommandBacklog backlog;
  for (const Row& row : rows) {
    const char* refused = nullptr;
    for (int i = 0; i < row.times; ++i)
      refused = row.starting ? backlog.Keep(row.due, row.bytes) : backlog.Admit(row.now, 25, row.due, row.bytes);
    EXPECT_STREQ(refused, row.refused) << row.due;
    EXPECT_EQ(backlog.Bytes(), row.waiting) << row.due;
  }
}

// A joiner's command that comes once the host's start has gone out, while
// the host's game is not yet running (its world loading, its part in the
// network game not yet taken): it waits on the host for the game, measured
// by no clock, and is not refused. Rows: the command's due tick.
TEST(GameMessages, ACommandAfterTheHostsStartWaitsForItsGame) {
  const struct Row {
    const char* what;
    uint32_t due;
  } rows[] = {
      // A new game's first command, due at the lead of 25: without the hold
      // the host takes as its start goes out, refused as sent before the start.
      {"a new game's", 25},
      // A game resumed at day 30 (30 x 1,440 = 43,200) and the lead of 25:
      // measured against the lobby's clock of 0 it was 43,225 ticks ahead,
      // beyond the longest lead of 1,440, and refused as due too far ahead.
      {"a resumed game's", 43'225},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MessageBench bench;
    bench.host.game.gameRuns = [] { return false; };
    SessionMessage m{};
    m.kind = kSmStartGame;
    m.sender = 1;
    (void)SendNetMessage(bench.host.session, m, 0);
    GameCommand command = Command(5, 4);
    command.dueTick = row.due;
    // As the host's peer does: its check, then its handler.
    const std::vector<uint8_t> wire = EncodeGameCommand(command);
    EXPECT_STREQ(JoinerMessageDefect(bench.host.session, 7, &bench.fromJoiner, wire.data(), wire.size()), nullptr);
    const uint64_t dropped = NetDroppedMessages();
    EXPECT_EQ(bench.ToHost(wire, &bench.fromJoiner), 0);
    EXPECT_EQ(NetDroppedMessages(), dropped);
    std::lock_guard<std::mutex> hold(bench.host.session.heldLock);
    ASSERT_EQ(bench.host.session.heldCommands.size(), 1u);
    EXPECT_EQ(bench.host.session.heldCommands[0].dueTick, row.due);
  }
}

using GameMessagesToASpy = HostAndSpy;

TEST_F(GameMessagesToASpy, ASetupRequestIsAnsweredWithTheBlockTheFileAndTheHead) {
  const plat::PeerId hostId = host.session.peer->LocalId();
  auto answers = [&] {
    std::vector<uint32_t> ids;
    for (uint32_t id : spy.Ids())
      if (id >= kGameMessageFirst) ids.push_back(id);
    return ids;
  };
  // Rows: the file chosen, the answer.
  struct Row {
    const char* file;
    std::vector<uint32_t> ids;
  } rows[] = {
      {"", {kGameParamsId, kScenarioHeadId}},
      {"Channel", {kGameParamsId, kSessionMessageId, kScenarioHeadId}},
  };
  for (const Row& row : rows) {
    {
      std::lock_guard<std::mutex> hold(spy.lock);
      spy.received.clear();
    }
    std::snprintf(host.world->campaignMessage.name, sizeof host.world->campaignMessage.name, "%s", row.file);
    spy.Send(hostId, Sized(kSetupRequestId, kSetupRequestSize));
    ASSERT_TRUE(Eventually([&] {
      host.Serve();
      return answers().size() == row.ids.size();
    })) << row.file;
    EXPECT_EQ(answers(), row.ids) << row.file;
    EXPECT_EQ(spy.Of(kGameParamsId)[0].size(), 48u);
    EXPECT_EQ(spy.Of(kScenarioHeadId)[0].size(), 140u);
    for (const auto& m : spy.Of(kSessionMessageId)) EXPECT_EQ(le::Load32(m.data() + 8), kSmGameSetup);
  }
}

TEST_F(GameMessagesToASpy, TheHostsSetupReachesThePeersAndItself) {
  GameParamsBlock& block = host.world->campaignMessage;
  block.flags = 0x10;
  ASSERT_EQ(SendGameSetup(host.session, "Channel", 1, 1, block), 0);
  EXPECT_EQ(block.flags, 0x13u);
  ASSERT_TRUE(Eventually([&] { return !spy.Of(kScenarioHeadId).empty(); }));
  std::vector<uint32_t> ids;
  for (uint32_t id : spy.Ids())
    if (id >= kGameMessageFirst) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{kGameParamsId, kSessionMessageId, kScenarioHeadId}));
  const std::vector<uint8_t> sent = spy.Of(kGameParamsId)[0];
  EXPECT_STREQ(reinterpret_cast<const char*>(&sent[8]), "Channel");
  EXPECT_EQ(le::Load32(&sent[40]), 0x13u);
  const std::vector<uint8_t> start = spy.Of(kSessionMessageId)[0];
  EXPECT_EQ(le::Load32(&start[8]), kSmGameSetup);
  EXPECT_EQ(le::Load32(&start[52]), 1u);  // a saved game
  EXPECT_EQ(le::Load32(&start[60]), 0u);  // the payload slot means nothing on the wire
  // The host loads the file too, through its own queue.
  EXPECT_EQ(host.DrainKinds(), std::vector<uint32_t>{kSmGameSetup});
}

// Sent with the simulation's lock held, messages wait for its release; a
// send from a thread without it first sends what waits: the peer hears them
// all in the order they were sent, and none went out under the lock. The
// last goes out as the lock is let go, with no later send to push it out:
// nothing waits once the release has returned.
TEST_F(GameMessagesToASpy, SendsUnderTheLockGoAsItIsLetGoInTheirOrder) {
  OutboxLock lock;
  const uint64_t under = NetSendsUnderLock(), held = NetSendsHeldBack(), lost = NetSendsLost();
  const auto send = [&](uint32_t n) {
    const std::vector<uint8_t> m = EncodeProgressReport(1, n);
    return NetSendGameMessage(host.session, 0, false, m.data(), nullptr, 0);
  };
  {
    plat::CriticalSectionLock hold(lock);
    {
      plat::CriticalSectionLock again(lock);
      EXPECT_EQ(send(1), 0);
    }
    EXPECT_EQ(send(2), 0);
    std::thread([&] { EXPECT_EQ(send(3), 0); }).join();
    EXPECT_EQ(send(4), 0);
    EXPECT_EQ(NetSendsHeldBack() - held, 3u);
    EXPECT_EQ(NetSendsWaiting(), 1u) << "the other thread sent what waited before it";
  }
  ASSERT_EQ(NetSendsWaiting(), 0u) << "letting the lock go sends what waited for it";
  ASSERT_TRUE(Eventually([&] { return spy.Of(kProgressReportId).size() == 4; }));
  std::vector<uint32_t> order;
  for (const auto& m : spy.Of(kProgressReportId)) order.push_back(le::Load32(&m[12]));
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(NetSendsUnderLock(), under);

  // Held, said to be sent, and then gone nowhere: counted.
  {
    plat::CriticalSectionLock hold(lock);
    const std::vector<uint8_t> m = EncodeProgressReport(1, 5);
    EXPECT_EQ(NetSendGameMessage(host.session, 0x7777, false, m.data(), nullptr, 0), 0);  // to no one there
  }
  {
    plat::CriticalSectionLock hold(lock);
    EXPECT_EQ(send(6), 0);
    host.session.inSession = 0;  // closed before the lock is let go
  }
  host.session.inSession = 1;
  EXPECT_EQ(NetSendsLost() - lost, 2u);
}

// A session closes while another thread sends what waited for the lock:
// the close waits for that send, and nothing reaches the peer it frees
// after. Every send that said it was sent either reached the spy before the
// session's end or is counted lost.
TEST(GameMessages, AClosingSessionWaitsForTheSendsUnderWay) {
  OutboxLock lock;
  for (int round = 0; round < 20; ++round) {
    plat::InProcessNetwork network;
    TestPeer host("Hera", &network);
    host.Host();
    SpyPeer spy(network);
    ASSERT_TRUE(spy.Join(static_cast<uint16_t>(host.session.identity.port)));
    const uint64_t lost = NetSendsLost();
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> sent{0};
    std::thread sender([&] {
      const std::vector<uint8_t> m = EncodeProgressReport(1, 7);
      while (!stop.load()) {
        plat::CriticalSectionLock hold(lock);
        if (NetSendGameMessage(host.session, 0, false, m.data(), nullptr, 0) == 0) ++sent;
      }
    });
    // Closed at a different point of the sender's round each time.
    ASSERT_TRUE(Eventually([&] { return sent.load() > static_cast<uint64_t>(round); }));
    CloseNetSession(host.session);
    stop = true;
    sender.join();
    EXPECT_TRUE(Eventually([&] { return spy.Of(kProgressReportId).size() + (NetSendsLost() - lost) == sent.load(); }))
        << "round " << round << ": sent " << sent.load() << ", received " << spy.Of(kProgressReportId).size()
        << ", lost " << NetSendsLost() - lost;
  }
}

TEST(GameMessages, TheSettingsHeadStartsFromTheSetupDefaults) {
  ScenarioHead head{};
  InitSettingsHead(head);
  const std::vector<uint8_t> wire = EncodeScenarioHead(head);
  // Rows: offset, width, value.
  struct Row {
    size_t at;
    int width;
    uint32_t value;
  } rows[] = {
      {0, 4, 0x20003}, {4, 4, 140}, {60, 4, 25}, {64, 4, 0}, {75, 1, 2},
      {77, 1, 1},      {80, 4, 0x2B091}, {100, 1, 2}, {120, 4, 0x200},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.width == 4 ? le::Load32(wire.data() + row.at) : wire[row.at], row.value) << row.at;
  }
  EXPECT_LT(le::Load32(wire.data() + 116), 32768u);  // the seed
  ScenarioHead back{};
  DecodeScenarioHead(wire.data(), back);
  EXPECT_EQ(EncodeScenarioHead(back), wire);
}

// Every peer message is checked before use: each of these is logged and
// changes nothing on its receiver.
TEST(GameMessages, BadMessagesAreLoggedAndChangeNothing) {
  auto table = [](uint8_t region, bool terminated) {
    std::vector<uint8_t> m = Sized(kLobbySlotTable, kLobbySlotTableSize);
    m[12 + 32 * 4 + 3] = region;
    if (!terminated) std::memset(&m[12 + 32 * 4 + 16], 'x', 16);
    return m;
  };
  auto text = [](uint32_t player, bool terminated) {
    std::vector<uint8_t> m = Sized(kLobbyText, kLobbyTextSize);
    le::Store32(m.data() + 8, player);
    std::memset(&m[16], 'y', terminated ? 20 : 112);
    return m;
  };
  auto params = [](const char* name) {
    std::vector<uint8_t> m = Sized(kGameParamsId, kGameParamsSize);
    std::memcpy(&m[8], name, std::strlen(name));
    return m;
  };
  auto progress = [](uint32_t player) { return EncodeProgressReport(player, 99); };
  auto wrongSize = [](std::vector<uint8_t> m) {
    le::Store32(m.data() + 4, le::Load32(m.data() + 4) + 1);
    return m;
  };
  std::vector<uint8_t> command = EncodeGameCommand(Command(5, 8));
  command.push_back(0);  // a byte more than announced
  // Rows: what, the message, from the host (to the joiner) or from the joiner (to the host).
  struct Row {
    const char* what;
    std::vector<uint8_t> message;
    bool fromHost;
  } rows[] = {
      {"table: a name without its end", table(0, false), true},
      {"table: region 40", table(40, true), true},
      {"table: from a joiner", table(0, true), false},
      {"slot given: slot 32", WordMessage(kLobbySlotGiven, 32), true},
      {"ready: another's slot", WordMessage(kLobbyReady, 3), false},
      {"not ready: slot 40", WordMessage(kLobbyNotReady, 40), false},
      {"text: no end at byte 127", text(0, false), false},
      {"text: in another's name", text(6, true), false},
      {"text: player 32", text(32, true), false},
      {"lobby size word", wrongSize(WordMessage(kLobbyReady, 2)), false},
      {"command: trailing bytes", command, false},
      {"command: head size", wrongSize(EncodeGameCommand(Command(5, 0))), false},
      {"command: 10 of its 100 payload bytes", [] { auto m = EncodeGameCommand(Command(5, 100)); m.resize(74); return m; }(), false},
      {"head: from a joiner", Sized(kScenarioHeadId, kScenarioHeadSize), false},
      {"head: 139 bytes", Sized(kScenarioHeadId, kScenarioHeadSize - 1), true},
      {"block: from a joiner", params("Channel"), false},
      {"block: a folder", params("MAPS/Channel"), true},
      {"block: a backslash", params("..\\x"), true},
      {"block: a drive", params("C:x"), true},
      {"block: dots", params("..x"), true},
      {"block: no end", params("0123456789012345678901234567890123"), true},
      {"request: to a joiner", Sized(kSetupRequestId, kSetupRequestSize), true},
      {"request: 9 bytes", Sized(kSetupRequestId, 9), false},
      {"progress: another's region", progress(6), false},
      {"progress: player 32", progress(32), false},
      {"104 from a joiner", Session(kSmGameSetup, 5, 0), false},
      {"105 from a joiner", Session(kSmStartGame, 5, 0), false},
      {"107 in another's name", Session(kSmPlayerTick, 6, 1), false},
      {"108 in another's name", Session(kSmProfile, 6, 1), false},
      {"100 negative speed", Session(kSmGameSpeed, 5, 0xFFFFFFF0u), false},
      {"session: trailing bytes", [] { auto m = Session(kSmGameSpeed, 5, 1); m.push_back(0); return m; }(), false},
      {"session: cut short", [] { auto m = Session(kSmPlayerMessage, 5, 0, 96); m.resize(100); return m; }(), false},
      {"101: more bytes than its record", [] { auto m = Session(kSmSyncInfo, 5, 0, kSyncInfoSize); m.push_back(0); return m; }(), false},
      {"105 from a joiner holds no commands", Session(kSmStartGame, 1, 0), false},
      {"a kind only the main thread is handed", Session(kSmReceivedScenarioHead, 5, 0), false},
      {"unknown game message", Sized(0x20007, 8), false},
      {"unknown message", Sized(0x30000, 8), false},
      {"seven bytes", std::vector<uint8_t>(7, 1), false},
  };
  for (Row& row : rows) {
    MessageBench bench;
    TestPeer& receiver = row.fromHost ? bench.joiner : bench.host;
    const std::vector<uint8_t> before = bench.Snapshot(receiver);
    const uint64_t dropped = NetDroppedMessages();
    if (row.fromHost)
      bench.ToJoiner(row.message, &bench.fromHost);
    else
      bench.ToHost(row.message, &bench.fromJoiner);
    EXPECT_EQ(NetDroppedMessages() - dropped, 1u) << row.what;
    EXPECT_EQ(bench.Snapshot(receiver), before) << row.what;
  }
}

}  // namespace
