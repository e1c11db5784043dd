// The host's pick in the lobby goes round as the game's set-up: a save's
// row offers a saved game (the set-up's flag and message 104's value say
// so, and every peer reads the save), a scenario's row a scenario. The
// waiting room's kick takes the person the host asked about.
#include "screens/frontend/game_lobby.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/app_object.h"
#include "app/data_root_test_support.h"
#include "net/net_message_queue.h"
#include "net/net_session.h"
#include "net/net_slots.h"
#include "net/net_test_support.h"
#include "net/session_message.h"
#include "net/text_message.h"
#include "net_game/lobby_file_check.h"
#include "records/game_params_block.h"
#include "records/hex_cell.h"
#include "records/net_slot.h"
#include "screens/frontend/waiting_room_rows.h"
#include "sim/save_file.h"
#include "support/global_guard.h"
#include "ui/control_test_support.h"
#include "ui/map_folders.h"
#include "world/map_data.h"
#include "world/unit_class_file.h"
#include "world/world.h"

namespace game_lobby_test {
namespace {

// A save the loader takes, of the least game it takes: a map of one hex,
// with the unit class file its header names beside it.
void WriteSoundSave(const char* name) {
  World w;
  ResetWorldDataTables(w);
  w.mapHeader.width = w.mapHeader.height = 1;
  w.mapHeader.cellCount = 1;
  w.cells.assign(1, HexCell{});
  w.cellBytes.assign(1, 0);
  w.cellBlocks.assign(32, 0);
  PrepareMapBuffers(w);
  NewGameData(w);
  std::strcpy(w.mapHeader.unitFileName, "ONEHEX");
  ASSERT_EQ(WriteUniFile(w, "ONEHEX"), 0);
  ASSERT_EQ(SaveGame(w, name), 0);
}

TEST(GameLobby, ASavesRowIsOfferedAsASavedGameAndAScenariosAsNone) {
  // The host offers only a save its own loader takes.
  TempDataRoot dir;
  GlobalGuard<decltype(g_app.saveGamePath)> folder(g_app.saveGamePath);
  std::snprintf(g_app.saveGamePath, sizeof g_app.saveGamePath, "Savegame\\");
  ASSERT_NO_FATAL_FAILURE(WriteSoundSave("NETPLAY"));
  GlobalGuard<LobbyFileCheck> check(g_lobbyFileCheck);
  GlobalGuard<GameParamsBlock> offered(g_world.campaignMessage);
  GlobalGuard<decltype(g_world.gameState.scenarioName)> scenario(g_world.gameState.scenarioName);
  GlobalGuard<bool> custom(g_mapFolders.customScenario);
  GameLobby lobby;
  lobby.mode = kLobbyModeHost;
  lobby.scenarios = {ScenarioEntry{"Channel", "The Narrow Channel"}};
  lobby.saves = {"NETPLAY"};
  // Rows: the row picked (scenarios first, then saves); the name offered;
  // the saved-game flag of the block and the value of message 104.
  const struct {
    int32_t row;
    const char* name;
    uint32_t saved;
  } rows[] = {{1, "NETPLAY", 1}, {0, "Channel", 0}, {1, "NETPLAY", 1}};
  // Messages other tests of this program left queued are not this pick's.
  DrainNetQueue(g_netQueue, [](const SessionMessage&) {});
  for (const auto& row : rows) {
    lobby.ChooseGame(row.row);
    EXPECT_STREQ(g_world.campaignMessage.name, row.name);
    EXPECT_EQ(g_world.campaignMessage.flags & kGameParamsSavedGame, row.saved ? kGameParamsSavedGame : 0u) << row.name;
    // Not in a session: the set-up comes back to this peer alone.
    std::vector<std::pair<uint32_t, uint32_t>> queued;
    DrainNetQueue(g_netQueue, [&](const SessionMessage& m) { queued.emplace_back(m.kind, m.value); });
    EXPECT_EQ(queued, (std::vector<std::pair<uint32_t, uint32_t>>{{kSmGameSetup, row.saved}})) << row.name;
  }
}

// The host's kick in the waiting room is for the person whose row it
// clicked: one that left before the answer, its slot given to a newcomer,
// takes nobody with it. Cid, kicked after the answer, is gone only once
// the session has acted on every kick asked before his.
TEST(WaitingRoomKick, TheKickTakesThePersonAskedAboutNotANewcomerInItsSlot) {
  GlobalGuard<decltype(g_netSession.sink)> sink(g_netSession.sink);
  g_netSession.sink = [](uint32_t, intptr_t) {};
  GlobalGuard<PlayerRecord> played(g_world.players[3]);
  GlobalGuard<uint32_t> port(g_netSession.identity.port, 0u);
  ASSERT_EQ(SetupNetSession(g_netSession, 0), 0);
  ASSERT_EQ(NetHostSession(g_netSession, "127.0.0.1"), 0);
  // The id the host gave the person in the slot, 0 for none.
  const auto idIn = [](int32_t slot) {
    plat::CriticalSectionLock hold(g_netSession.slotLock);
    const NetSlot& s = g_world.slotTable[slot];
    return s.state == kSlotHuman ? s.playerId : 0u;
  };
  const auto join = [&](TestPeer& peer) {
    ASSERT_EQ(SetupNetSession(peer.session, 0), 0);
    ASSERT_EQ(NetJoinHost(peer.session, "127.0.0.1", static_cast<uint16_t>(g_netSession.identity.port)), 0);
    ASSERT_TRUE(Eventually([&] { return peer.session.slotAssigned && idIn(peer.session.localSlot) != 0; }));
  };
  TestPeer ann("Ann", nullptr), cid("Cid", nullptr), bob("Bob", nullptr);
  ASSERT_NO_FATAL_FAILURE(join(ann));
  ASSERT_NO_FATAL_FAILURE(join(cid));
  const int32_t slot = ann.session.localSlot;
  const uint32_t annId = idIn(slot), cidId = idIn(cid.session.localSlot);
  // Ann plays region 3; the host asks whether to drop her.
  g_world.players[3].networkSlot = static_cast<uint32_t>(slot);
  KickPopup kick;
  controltest::PanelForm form(kick, "POPUP_KICK", {"RNAME", "OKBUT", "CANBUT"});
  kick.id = 3;
  kick.OnOpen();
  // She leaves before the answer, and Bob is given her slot.
  CloseNetSession(ann.session);
  ASSERT_TRUE(Eventually([&] { return idIn(slot) != annId; }));
  ASSERT_NO_FATAL_FAILURE(join(bob));
  ASSERT_EQ(bob.session.localSlot.load(), slot);
  const uint32_t bobId = idIn(slot);
  kick.OnCommand(form["OKBUT"], 0);
  ASSERT_EQ(KickSlotPlayer(g_netSession, static_cast<uint32_t>(cid.session.localSlot.load()), cidId), 0);
  ASSERT_TRUE(Eventually([&] { return idIn(cid.session.localSlot) != cidId; }));
  EXPECT_EQ(idIn(slot), bobId);
  EXPECT_TRUE(bob.session.inSession.load());
  CloseNetSession(g_netSession);
  DrainNetQueue(g_netQueue, [](const SessionMessage&) {});
  ClearTextMessageQueue(g_textLines);
}

}  // namespace
}  // namespace game_lobby_test
