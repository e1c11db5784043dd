#include "net_game/session_message_handler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_object.h"
#include "net/game_messages.h"
#include "net/net_message_queue.h"
#include "net/net_session.h"
#include "net/net_test_support.h"
#include "net_game/lobby_file_check.h"
#include "platform/paths.h"
#include "records/le_bytes.h"
#include "sim/game_start.h"
#include "sim/game_threads.h"
#include "sim/sim_ui_link.h"
#include "support/global_guard.h"
#include "app/data_root_test_support.h"
#include "world/game_speed.h"
#include "records/game_params_block.h"
#include "records/scenario_head.h"
#include "records/text_field.h"
#include "world/game_speed_test_support.h"
#include "world/scenario_settings.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace {

using GameSpeedMessageTest = GameSpeedFixture;

// Another thread asks; the speed changes only when the main thread handles
// the queued message, and a speed above 0 lets the paused threads run.
TEST_F(GameSpeedMessageTest, TheSpeedChangesOnlyThroughTheQueuedMessage) {
  plat::Event turnGo(true, false);
  plat::Event aiRun(true, false);
  g_gameThreads.turnGo = &turnGo;
  g_gameThreads.aiRun = &aiRun;

  std::thread other([] { SetGameSpeed(g_world.gameState, 2); });
  other.join();
  EXPECT_EQ(g_world.gameState.gameSpeed, 0);
  auto queued = TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(g_world.gameState.gameSpeed, 0);
  EXPECT_FALSE(turnGo.IsSet());

  HandleSessionMessage(*queued[0]);
  EXPECT_EQ(g_world.gameState.gameSpeed, 40);
  EXPECT_TRUE(turnGo.IsSet());
  EXPECT_TRUE(aiRun.IsSet());
  FreeAll(queued);

  // A pause reaches the state the same way and wakes nobody.
  turnGo.Reset();
  aiRun.Reset();
  SetGameSpeed(g_world.gameState, 0);
  EXPECT_EQ(g_world.gameState.gameSpeed, 40);
  queued = TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  HandleSessionMessage(*queued[0]);
  EXPECT_EQ(g_world.gameState.gameSpeed, 0);
  EXPECT_FALSE(turnGo.IsSet());
  FreeAll(queued);

  g_gameThreads.turnGo = nullptr;
  g_gameThreads.aiRun = nullptr;
}

// A session message as it goes on the wire.
std::vector<uint8_t> Session(uint32_t kind, uint8_t sender, uint32_t value) {
  SessionMessage m{};
  m.kind = kind;
  m.sender = sender;
  m.value = value;
  return EncodeSessionMessage(m);
}

// Session messages from a peer wait in the queue in the order they came and
// wake the main thread once each; handled, they reach the slot table and the
// profiles.
TEST(SessionMessageHandler, SessionMessagesArriveInOrderForOneWakeUp) {
  MessageBench bench;
  bench.host.world->players[5].networkSlot = 2;
  ASSERT_EQ(bench.ToHost(Session(kSmPlayerTick, 5, 4321), &bench.fromJoiner), 0);
  ASSERT_EQ(bench.ToHost(Session(kSmProfile, 5, 0x03020100), &bench.fromJoiner), 0);
  EXPECT_EQ(bench.host.wakes.load(), 2);
  std::vector<uint32_t> kinds;
  const int handled = DrainNetQueue(bench.host.queue, [&](const SessionMessage& m) {
    kinds.push_back(m.kind);
    HandleSessionMessage(bench.host.session, *bench.host.world, m, nullptr);
  });
  EXPECT_EQ(handled, 2);
  EXPECT_EQ(kinds, (std::vector<uint32_t>{kSmPlayerTick, kSmProfile}));
  EXPECT_EQ(bench.host.Slot(2).progress, 4321u);
  EXPECT_EQ(g_profileChoices.remoteProfiles[5], 0x03020100u);
  g_profileChoices.remoteProfiles[5] = 0;
  // A start tick handled after a later progress report (written at once) keeps the later one.
  ASSERT_EQ(bench.ToHost(Session(kSmPlayerTick, 5, 4000), &bench.fromJoiner), 0);
  DrainNetQueue(bench.host.queue, [&](const SessionMessage& m) { HandleSessionMessage(bench.host.session, *bench.host.world, m, nullptr); });
  EXPECT_EQ(bench.host.Slot(2).progress, 4321u);
}

// The game set-up carries the front end's game flag (bit 1) into the
// session in the front end only. No file is named, so nothing loads.
TEST(SessionMessageHandler, TheGameSetUpCopiesTheFrontEndGameFlag) {
  struct Row { uint32_t a, b; int32_t mode, before, flag; } rows[] = {
      {1, 1, kSimUiFrontEnd, 0, 1}, {0, 1, kSimUiFrontEnd, 1, 0}, {1, 0, kSimUiInGame, 0, 0}};
  static int32_t mode;
  GlobalGuard<SimUiLink> link(g_simUi);
  g_simUi.uiMode = [] { return mode; };
  for (const Row& row : rows) {
    mode = row.mode;
    TestPeer peer("Pat", nullptr);
    peer.session.frontEndGameFlag = row.before;
    GameParamsBlock& block = peer.world->campaignMessage;
    InitGameParamsBlock(block);
    ASSERT_EQ(SendGameSetup(peer.session, "", row.a, row.b, block), 0);
    EXPECT_EQ(block.flags, (row.a ? kGameParamsFrontEndGame : 0u) | (row.b ? kGameParamsSavedGame : 0u));
    EXPECT_EQ(DrainNetQueue(peer.queue, [&](const SessionMessage& m) { HandleSessionMessage(peer.session, *peer.world, m, nullptr); }), 1);
    EXPECT_EQ(peer.session.frontEndGameFlag.load(), row.flag) << row.a << row.b << row.mode;
  }
}

// A joiner refused on the host's saved game hears what its copy lacks:
// where the copy belongs when it has none, and why it cannot be read when
// it is damaged, as the set-up (message 104) found it reading the save.
// The host, whose own copy reads, is told the same by the joiner's account.
TEST(SessionMessageHandler, AJoinerRefusedOnASaveItCannotReadHearsWhy) {
  TempDataRoot dir;
  std::filesystem::create_directories(dir.path() + "/Savegame");
  GlobalGuard<decltype(g_app.saveGamePath)> folder(g_app.saveGamePath);
  std::snprintf(g_app.saveGamePath, sizeof g_app.saveGamePath, "Savegame\\");
  GlobalGuard<SimUiLink> link(g_simUi);
  g_simUi.uiMode = [] { return static_cast<int32_t>(kSimUiFrontEnd); };
  GlobalGuard<LobbyFileCheck> check(g_lobbyFileCheck);
  const std::vector<std::string> refused = {"Sync Error: Mismatched Save Game File."};
  // Rows: the joiner's copy (none: no file); what the joiner is told; what
  // the host's line says of it. 14 bytes are less than a save's header
  // block, which the loader names first.
  const struct {
    const char* copy;
    std::string told;
    std::string host;
  } rows[] = {
      {nullptr,
       "the host refused this player: it has no copy of the host's saved game: a copy of the host's file belongs at "
       "Savegame\\NETPLAY.SAV",
       "Jo dropped: it has no copy of the host's saved game: a copy of the host's file belongs at "
       "Savegame\\NETPLAY.SAV"},
      {"no save at all",
       "the host refused this player: its copy of the host's saved game (Savegame\\NETPLAY.SAV) cannot be read: "
       "shorter than its header",
       "Jo dropped: its copy of the host's saved game (Savegame\\NETPLAY.SAV) cannot be read: shorter than its "
       "header"},
  };
  for (const auto& row : rows) {
    if (row.copy) std::ofstream(dir.path() + "/Savegame/NETPLAY.SAV", std::ios::binary) << row.copy;
    TestPeer peer("Jo", nullptr);
    GameParamsBlock& block = peer.world->campaignMessage;
    InitGameParamsBlock(block);
    ASSERT_EQ(SendGameSetup(peer.session, "NETPLAY", 0, 1, block), 0);
    EXPECT_EQ(DrainNetQueue(peer.queue, [&](const SessionMessage& m) { HandleSessionMessage(peer.session, *peer.world, m, nullptr); }), 1);
    EXPECT_FALSE(LobbyGameLoaded(*peer.world)) << row.told;
    EXPECT_EQ(RefusedJoinerText(*peer.world, refused), row.told);
    // The joiner's account reaches a host whose copy is another file.
    std::vector<uint8_t> account = LobbyAccount(*peer.world);
    std::ofstream(dir.path() + "/Savegame/NETPLAY.SAV", std::ios::binary) << "the host's own copy";
    MessageBench bench;
    bench.host.world->campaignMessage = block;
    SetFieldText(bench.host.world->slotTable[2].name, "Jo");
    SessionMessage m{};
    m.kind = kSmSyncInfo;
    m.value = block.word44;
    m.payload = account.data();
    m.payloadLength = static_cast<uint32_t>(account.size());
    m.from = bench.fromJoiner.playerId;
    CheckLobbyAccount(bench.host.session, *bench.host.world, m, nullptr);
    EXPECT_EQ(g_lobbyFileCheck.refusal, row.host);
    std::filesystem::remove(dir.path() + "/Savegame/NETPLAY.SAV");
  }
}

// The host judges a saved game it picks before it offers it: one its own
// loader refuses goes to no peer, not even to itself, and the game offered
// before stays; the next pick goes out as ever.
using LobbyOfferToASpy = HostAndSpy;
TEST_F(LobbyOfferToASpy, ASaveTheHostCannotReadGoesToNoOne) {
  TempDataRoot dir;
  std::filesystem::create_directories(dir.path() + "/Savegame");
  std::ofstream(dir.path() + "/Savegame/NETPLAY.SAV", std::ios::binary) << "no save at all";
  GlobalGuard<decltype(g_app.saveGamePath)> folder(g_app.saveGamePath);
  std::snprintf(g_app.saveGamePath, sizeof g_app.saveGamePath, "Savegame\\");
  GlobalGuard<LobbyFileCheck> check(g_lobbyFileCheck);
  World& world = *host.world;
  InitGameParamsBlock(world.campaignMessage);
  const GameParamsBlock before = world.campaignMessage;
  EXPECT_FALSE(OfferLobbyGame(host.session, world, "NETPLAY", true, nullptr));
  // 14 bytes: less than a save's header block, the loader's first test.
  EXPECT_EQ(g_lobbyFileCheck.refusedPick, "NETPLAY");
  EXPECT_EQ(g_lobbyFileCheck.refusedPickWhy, "shorter than its header");
  EXPECT_TRUE(host.DrainKinds().empty());
  EXPECT_EQ(EncodeGameParams(world.campaignMessage), EncodeGameParams(before));
  // A scenario picked next reaches the spy behind anything sent before it.
  EXPECT_TRUE(OfferLobbyGame(host.session, world, "Channel", false, nullptr));
  EXPECT_TRUE(g_lobbyFileCheck.refusedPick.empty());
  ASSERT_TRUE(Eventually([&] { return !spy.Of(kGameParamsId).empty() && !spy.Of(kScenarioHeadId).empty(); }));
  const std::vector<std::vector<uint8_t>> offers = spy.Of(kGameParamsId);
  ASSERT_EQ(offers.size(), 1u);
  GameParamsBlock offered{};
  DecodeGameParams(offers[0].data(), offered);
  EXPECT_STREQ(offered.name, "Channel");
  EXPECT_EQ(host.DrainKinds(), std::vector<uint32_t>{kSmGameSetup});
}

// A kick after a check of files is for the player whose account was held:
// one that left meanwhile, its slot given to a newcomer, takes nobody with
// it; the player still there loses its region with its slot.
TEST(SessionMessageHandler, AKickAfterAFileCheckTakesThePlayerCheckedNotANewcomerInItsSlot) {
  MessageBench bench;
  SyncInfo theirs;
  theirs.saveSum = 2;  // "Sync Error: Mismatched Save Game File."
  // Rows: the player checked in slot 2 (player 7 holds it, region 5); the
  // region the slot then holds.
  const struct {
    uint32_t checked;
    uint8_t region;
  } rows[] = {{9, 5}, {7, 0}};
  for (const auto& row : rows) {
    EXPECT_FALSE(CheckLobbyJoiner(bench.host.session, 2, row.checked, theirs, SyncInfo{}).empty());
    EXPECT_EQ(bench.host.Slot(2).playerId, 7u) << row.checked;  // player 7 goes only when the peer says so
    EXPECT_EQ(bench.host.Slot(2).region, row.region) << row.checked;
  }
}

// The host's set-up reaches a joiner's world only on the main thread, in
// the order it came: the game named is read first, and the host's head then
// stands over the defaults that read left.
TEST(SessionMessageHandler, TheHostsSetUpLandsInOrderOnTheMainThread) {
  TempDataRoot dir;
  std::filesystem::create_directories(dir.path() + "/Scenario");
  std::ofstream(dir.path() + "/Scenario/Test.GMC", std::ios::binary) << "startymd: 2000 1 1\r\n";
  GlobalGuard<SimUiLink> link(g_simUi);
  g_simUi.uiMode = [] { return static_cast<int32_t>(kSimUiFrontEnd); };
  MessageBench bench;
  TestPeer& joiner = bench.joiner;
  ScenarioHead sent{};
  InitSettingsHead(sent);
  sent.difficulty = 3;
  le::StoreI32(sent.bytes113 + 3, 40000);  // a seed no default draws
  GameParamsBlock block{};
  InitGameParamsBlock(block);
  std::snprintf(block.name, sizeof block.name, "Test");
  block.word44 = 9;

  const auto records = [&] {
    std::vector<uint8_t> bytes = EncodeScenarioHead(joiner.world->scenario.head);
    for (uint8_t b : EncodeGameParams(joiner.world->campaignMessage)) bytes.push_back(b);
    return bytes;
  };
  const std::vector<uint8_t> before = records();
  EXPECT_EQ(bench.ToJoiner(EncodeGameParams(block), &bench.fromHost), 0);
  EXPECT_EQ(bench.ToJoiner(Session(kSmGameSetup, 1, 0), &bench.fromHost), 0);
  EXPECT_EQ(bench.ToJoiner(EncodeScenarioHead(sent), &bench.fromHost), 0);
  EXPECT_EQ(records(), before);  // the network's thread wrote nothing
  std::vector<uint32_t> kinds;
  DrainNetQueue(joiner.queue, [&](const SessionMessage& m) {
    kinds.push_back(m.kind);
    HandleSessionMessage(joiner.session, *joiner.world, m, nullptr);
  });
  EXPECT_EQ(kinds, (std::vector<uint32_t>{kSmReceivedGameParams, kSmGameSetup, kSmReceivedScenarioHead}));
  EXPECT_EQ(EncodeGameParams(joiner.world->campaignMessage), EncodeGameParams(block));
  EXPECT_NE(joiner.world->scenario.startDay, 0u);  // the named game was read
  EXPECT_EQ(EncodeScenarioHead(joiner.world->scenario.head), EncodeScenarioHead(sent));
  EXPECT_EQ(joiner.Codes(kNetCodeSetup), 2);
  EXPECT_EQ(joiner.session.hostProgramVersion.load(), sent.programVersion);
}

}  // namespace
