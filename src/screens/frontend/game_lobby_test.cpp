// The host's pick in the lobby goes round as the game's set-up: a save's
// row offers a saved game (the set-up's flag and message 104's value say
// so, and every peer reads the save), a scenario's row a scenario.
#include "screens/frontend/game_lobby.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/net_message_queue.h"
#include "net/net_session.h"
#include "net/session_message.h"
#include "records/game_params_block.h"
#include "support/global_guard.h"
#include "ui/map_folders.h"
#include "world/world.h"

namespace game_lobby_test {
namespace {

TEST(GameLobby, ASavesRowIsOfferedAsASavedGameAndAScenariosAsNone) {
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

}  // namespace
}  // namespace game_lobby_test
