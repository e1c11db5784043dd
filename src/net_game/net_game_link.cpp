/*
 * Connects the simulation to the network session once a network game starts. NetGameStarts puts
 * this file's functions into the command, message, game-speed and interface hook tables, so the
 * simulation reaches its peers only through them. NetSendToPeers checks a command's framing and
 * sends it. Most helpers take the simulation lock before the session's slot lock.
 */
#include "net_game/net_game_link.h"

#include "net/game_messages.h"
#include "net/net_session.h"
#include "net/net_slots.h"
#include "net_game/lag_watch.h"
#include "net_game/sync_check.h"
#include "platform/clock.h"
#include "net/text_message.h"
#include "records/le_bytes.h"
#include "net/command_network.h"
#include "sim/command_post.h"
#include "sim/message_network.h"
#include "sim/sim_ui_link.h"
#include "sim/simulation_lock.h"
#include "world/game_speed.h"
#include "world/world.h"

namespace {

int32_t SendCommand(const uint8_t* message, size_t length) { return NetSendToPeers(g_netSession, message, length); }

// The slot lock is taken inside the simulation lock. When the players are not in step, the lag
// watch is told the current time.
bool PlayersInStep() {
  plat::CriticalSectionLock simulation(g_simulationLock);
  const World& world = g_world;
  {
    // The network threads write the slots' progress as reports arrive.
    plat::CriticalSectionLock hold(g_netSession.slotLock);
    if (CheckPlayersState(world, true)) return true;
  }
  WatchLaggingPeer(g_netSession, world, plat::MonotonicMs());
  return false;
}

void AnnounceJoin(World& world, int32_t loadedFromSave) {
  NetSession& s = g_netSession;
  // The host starts the session's game first. The join line and this side's sync record follow,
  // and the record says whether the game came from a save.
  if (s.isHost) (void)NetHostStartGame(s);
  TextMessage line;
  TextMessageCtor(line, world.gameState.localPlayer, kTextToAll, "Has Joined Game.");
  (void)SendTextMessage(s, line, true);
  TextMessageDtor(line);
  NetSendSyncInfo(s, world, loadedFromSave != 0);
}

// The message goes to the host unless the player's slot is held by a person. In that case it goes
// to that person's player id.
int32_t SendToPlayer(uint32_t kind, int32_t player, const uint8_t* payload, size_t length) {
  NetSession& s = g_netSession;
  uint32_t target = s.hostPlayer;
  SessionMessage* m = nullptr;
  {
    plat::CriticalSectionLock simulation(g_simulationLock);
    const World& world = g_world;
    {
      plat::CriticalSectionLock hold(s.slotLock);
      if (player > 0 && player < kMaxPlayers) {
        const uint32_t slot = world.players[player].networkSlot;
        if (slot > 0 && slot < static_cast<uint32_t>(kMaxPlayers) && world.slotTable[slot].state == kSlotHuman)
          target = world.slotTable[slot].playerId;
      }
    }
    // Built under the simulation lock, so the tick stamp and the sender (the local player) are
    // read from a world the turn thread cannot move on.
    m = BuildNetMessage(kind, payload, static_cast<uint32_t>(length), CurrentTickNow(world.gameState),
                        static_cast<uint8_t>(world.gameState.localPlayer));
  }
  // Sent with the world's lock let go (a caller that holds it has it sent
  // as it lets it go).
  if (!m) return plat::kFail;
  // The value field carries the player the message is for, which can differ from the target it is
  // sent to.
  m->value = static_cast<uint32_t>(player);
  const int32_t status = SendNetMessage(s, *m, target);
  FreeNetMessage(m);
  return status;
}

bool InNetworkGame() { return IsNetworkGame(g_commandNet); }

void PostChatLine(int32_t sender, uint32_t recipients, const char* text) {
  TextMessage line;
  TextMessageCtor(line, sender, recipients, text);
  (void)SendTextMessage(g_netSession, line, true);
  TextMessageDtor(line);
}

void SendToAll(const SessionMessage& message) { (void)SendNetMessage(g_netSession, message, 0); }

// The stop: the session closes and is made again, and the chat is emptied.
void ResetSession() {
  CloseNetSession(g_netSession);
  (void)SetupNetSession(g_netSession, 0);
  ClearTextMessageQueue(g_netSession.lines ? *g_netSession.lines : g_textLines);
}

}  // namespace

// The first word is the message id and the second is the head length. The head must be at least 8
// bytes and fit in the message. For example, length 20 with head 12 sends 8 payload bytes from
// offset 12; if length equals head, no payload is sent.
int32_t NetSendToPeers(NetSession& session, const uint8_t* message, size_t length) {
  if (!message || length < 8) return plat::kFail;
  const uint32_t head = le::Load32(message + 4);
  if (head < 8 || head > length) return plat::kFail;
  NetSlot* slots = SessionSlots(session);
  // This side's own progress report is also written to its own slot (the word at offset 12), so
  // its slot shows the tick the peers are told.
  if (le::Load32(message) == kProgressReportId && length >= kProgressReportSize && slots) {
    const int32_t own = session.localSlot;
    plat::CriticalSectionLock hold(session.slotLock);
    if (own > 0 && own < kMaxPlayers) slots[own].progress = le::Load32(message + 12);
  }
  return NetSendGameMessage(session, 0, false, message, length > head ? message + head : nullptr,
                            static_cast<uint32_t>(length - head));
}

void NetGameStarts(NetSession& session) {
  // Peer commands are held here. The handler releases them only after the game session has
  // started.
  HoldPeerCommands(session);
  // With the role given, a command would go to the peers: none may until
  // this side's game has loaded and knows its region.
  ClosePostingUntilGameLoads();
  // The game's chat starts empty; the lobby's lines stay in the lobby.
  ClearTextMessageQueue(session.lines ? *session.lines : g_textLines);
  SetNetRole(g_commandNet, session.isHost ? kNetGameHost : kNetGameClient);
  g_commandNet.send = SendCommand;
  g_commandNet.playersInStep = PlayersInStep;
  g_commandNet.announceJoin = AnnounceJoin;
  g_commandNet.checkSyncEntries = CheckSyncEntries;
  g_messageNet.sendToPlayer = SendToPlayer;
  g_gameSpeedNetwork.inNetworkGame = InNetworkGame;
  g_gameSpeedNetwork.postChatLine = PostChatLine;
  g_gameSpeedNetwork.sendToAll = SendToAll;
  g_simUi.resetNetSession = ResetSession;
}
