/*
 * Points a network game's fields at the world's slot table, scenario head, campaign message, tick,
 * command lead, local player, players and the chat-history option, so the session works on that
 * storage in place.
 */
#include "world/world_session.h"

#include "net/net_session.h"
#include "world/text/ui_options.h"
#include "world/world.h"

void LendWorldToSession(NetSessionGame& game, World& world) {
  game.slots = world.slotTable;
  game.scenarioHead = &world.scenario.head;
  game.gameParams = &world.campaignMessage;
  game.currentTick = &world.gameState.currentTick;
  game.commandLead = &world.gameState.commandLead;
  game.localPlayer = &world.gameState.localPlayer;
  game.players = world.players;
  game.chatHistory = &g_uiOptions.chatsavehistory;
}
