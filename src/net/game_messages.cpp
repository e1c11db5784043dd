/*
 * Reads and writes the game messages that peers exchange in a session, and routes what arrives.
 * ReceiveSessionPacket runs on the network thread and checks each packet's id, size and sender. It
 * then posts commands, queues session messages, writes a progress value into the sender's slot, or
 * hands set-up records and requests to the main thread through the session queue. On the main
 * thread, ApplyReceivedSetup copies those records in under the world lock or answers the request.
 * Peers' commands that come after a start but before this peer's game runs wait in heldCommands
 * under heldLock; ReleaseHeldCommands later posts them in the order they arrived.
 */
#include "net/game_messages.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "net/held_sends.h"
#include "net/net_message_queue.h"
#include "net/net_session.h"
#include "net/relay_checks.h"
#include "net/command_network.h"
#include "records/game_command_record.h"
#include "records/le_bytes.h"
#include "records/player_record.h"

namespace {

// The longest fixed part of any message a peer sends (the slot table).
constexpr uint32_t kMaxHeadSize = 1036;

// The session's own hook wins over the game's. With neither set, the command goes nowhere and is
// not counted as dropped.
void PostReceivedCommand(NetSession& session, GameCommand&& command) {
  if (session.postCommand)
    session.postCommand(std::move(command));
  else if (session.game && session.game->postCommand)
    session.game->postCommand(std::move(command));
}

// The checks run from framing, to decoding, to whether the sender may speak for command.player.
// Each refusal is logged through DropMessage with its reason, and the command is then neither held
// nor posted.
void ReceiveCommand(NetSession& session, uint32_t from, const NetPlayer* sender, const uint8_t* data, size_t size) {
  if (const char* why = FramedMessageDefect(data, size)) {
    DropMessage(from, kGameCommandHeader, size, why);
    return;
  }
  GameCommand command;
  std::string reason;
  if (!DecodeGameCommand(data, size, command, &reason)) {
    DropMessage(from, kGameCommandHeader, size, reason.c_str());
    return;
  }
  if (const char* why = CommandSenderDefect(session, from, sender, command.player)) {
    DropMessage(from, kGameCommandHeader, size, why);
    return;
  }
  // ReceiveSessionPacket's flag is cleared only under heldLock, once the list is found empty. So a
  // command pushed here under the lock is picked up by a later round of the release loop, after
  // those that came before it.
  if (session.holdCommands) {
    std::lock_guard<std::mutex> hold(session.heldLock);
    // Checked again under the lock: the release may have just run.
    if (session.holdCommands) {
      session.heldCommands.push_back(std::move(command));
      return;
    }
  }
  // Before the start there is no game here for it, only a world the main
  // thread may be loading; the host refused it for every peer alike.
  if (!PeerCommandsTaken(session)) {
    DropMessage(from, kGameCommandHeader, size, kCommandBeforeStart);
    return;
  }
  PostReceivedCommand(session, std::move(command));
}

void ReceiveSessionMessage(NetSession& session, uint32_t from, const NetPlayer* sender, const uint8_t* data,
                           size_t size) {
  if (const char* why = FramedMessageDefect(data, size)) {
    DropMessage(from, kSessionMessageId, size, why);
    return;
  }
  // The fields are read at the offsets EncodeSessionMessage writes them: kind 8, tick 12, sender
  // 16, to-host 17, value 52 and payload length 56.
  const uint32_t length = le::Load32(data + 56);
  SessionMessage head{};
  head.kind = le::Load32(data + 8);
  head.tick = le::Load32(data + 12);
  head.sender = data[16];
  head.toHost = data[17];
  head.value = le::Load32(data + 52);
  if (const char* why = SessionMessageDefect(session, from, sender, head)) {
    DropMessage(from, kSessionMessageId, size, why);
    return;
  }
  // The host's game starts as it sends this: its commands may come before
  // this peer's game has started. A start while a game runs changes nothing.
  if (head.kind == kSmStartGame && !IsNetworkGame(g_commandNet)) HoldPeerCommands(session);
  // A zero length passes no payload pointer. If BuildNetMessage fails, the message is lost without
  // a log entry. Otherwise m is queued and is not freed here.
  SessionMessage* m = BuildNetMessage(head.kind, length ? data + kSessionMessageWireSize : nullptr, length, head.tick, head.sender);
  if (!m) return;
  m->toHost = head.toHost;
  m->value = head.value;
  m->from = from;
  QueueNetMessage(*session.queue, m);
}

// The answer is encoded as the records stand and sent after: the world's
// lock is never held while sending.
void AnswerSetupRequest(NetSession& session, uint32_t asker, plat::CriticalSection* worldLock) {
  // ApplyReceivedSetup checks the game and both records before calling this, so they are not
  // checked again.
  const NetSessionGame& game = *session.game;
  std::vector<uint8_t> block, head;
  bool named = false;
  {
    std::optional<plat::CriticalSectionLock> hold;
    if (worldLock) hold.emplace(*worldLock);
    block = EncodeGameParams(*game.gameParams);
    head = EncodeScenarioHead(*game.scenarioHead);
    // The name is read under the same lock as the encoding, so the choice of sending the set-up
    // message matches the block being sent.
    named = game.gameParams->name[0] != '\0';
  }
  (void)NetSendGameMessage(session, asker, false, block.data(), nullptr, 0);
  if (named) {
    // Sender 0 here, and the message is freed after the send rather than queued, so this peer does
    // not act on its own answer.
    SessionMessage* m = BuildNetMessage(kSmGameSetup, nullptr, 0, SessionTick(session), 0);
    if (m) {
      (void)SendNetMessage(session, *m, asker);
      FreeNetMessage(m);
    }
  }
  (void)NetSendGameMessage(session, asker, false, head.data(), nullptr, 0);
}

// The records the main thread owns are not written here: they go to it
// through the queue, behind the set-up message they follow.
void HandOver(NetSession& session, uint32_t kind, uint32_t from, const uint8_t* data, size_t size) {
  // Tick and sender are 0. from is what lets the main thread answer a set-up request to its asker.
  SessionMessage* m = BuildNetMessage(kind, data, static_cast<uint32_t>(size), 0, 0);
  if (!m) return;
  m->from = from;
  QueueNetMessage(*session.queue, m);
}

// Returns 0 both for an unplaced local slot and for a slot whose region is 0. The slot is read
// under slotLock, the lock the network thread uses for slots.
uint8_t LocalSender(NetSession& session) {
  const int32_t slot = session.localSlot;
  const NetSlot* slots = SessionSlots(session);
  if (slot < 0 || slot >= kMaxPlayers || !slots) return 0;
  plat::CriticalSectionLock hold(session.slotLock);
  return slots[slot].region;
}

}  // namespace

// The head of kSessionMessageWireSize bytes starts zero-filled, so bytes 18 to 51 stay 0. A null
// payload sends length 0, whatever payloadLength says.
std::vector<uint8_t> EncodeSessionMessage(const SessionMessage& m) {
  const uint32_t length = m.payload ? m.payloadLength : 0;
  std::vector<uint8_t> out(kSessionMessageWireSize + length, 0);
  uint8_t* b = out.data();
  le::Store32(b + 0, kSessionMessageId);
  le::Store32(b + 4, kSessionMessageWireSize);
  le::Store32(b + 8, m.kind);
  le::Store32(b + 12, m.tick);
  b[16] = m.sender;
  b[17] = m.toHost;
  le::Store32(b + 52, m.value);
  le::Store32(b + 56, length);
  // Word 60 held the sender's buffer; it goes out as 0.
  if (length) std::memcpy(b + kSessionMessageWireSize, m.payload, length);
  return out;
}

// The image starts zero-filled. Named fields go to fixed offsets, and the unnamed byte runs are
// copied as they are, so decoding and re-encoding gives the same bytes.
std::vector<uint8_t> EncodeScenarioHead(const ScenarioHead& h) {
  std::vector<uint8_t> out(kScenarioHeadSize, 0);
  uint8_t* b = out.data();
  le::Store32(b + 0, kScenarioHeadId);
  le::Store32(b + 4, kScenarioHeadSize);
  std::memcpy(b + 8, h.bytes8, sizeof h.bytes8);
  le::Store32(b + 60, h.commandLead);
  le::Store32(b + 64, h.speedLockMode);
  le::Store32(b + 68, h.setupWord);
  b[72] = h.player0Setting;
  b[73] = h.svictorycond;
  b[74] = h.difficulty;
  b[75] = h.resources;
  b[76] = h.gamelength;
  b[77] = h.techtreedefault;
  std::memcpy(b + 78, h.bytes78, sizeof h.bytes78);
  le::Store32(b + 80, h.gameFlags);
  le::StoreI32(b + 84, h.startyear);
  le::StoreI32(b + 88, h.turnlength);
  std::memcpy(b + 92, h.bytes92, sizeof h.bytes92);
  b[100] = h.initialfunds;
  b[101] = h.reservelimit;
  b[102] = h.aistance;
  std::memcpy(b + 103, h.bytes103, sizeof h.bytes103);
  b[112] = h.groupnum;
  std::memcpy(b + 113, h.bytes113, sizeof h.bytes113);
  le::Store32(b + 120, h.programVersion);
  std::memcpy(b + 124, h.bytes124, sizeof h.bytes124);
  return out;
}

// Needs kScenarioHeadSize readable bytes. id and size are set from the constants, not read: the
// receive path and ApplyReceivedSetup have already matched the size against them.
void DecodeScenarioHead(const uint8_t* b, ScenarioHead& h) {
  h.id = kScenarioHeadId;
  h.size = kScenarioHeadSize;
  std::memcpy(h.bytes8, b + 8, sizeof h.bytes8);
  h.commandLead = le::Load32(b + 60);
  h.speedLockMode = le::Load32(b + 64);
  h.setupWord = le::Load32(b + 68);
  h.player0Setting = b[72];
  h.svictorycond = b[73];
  h.difficulty = b[74];
  h.resources = b[75];
  h.gamelength = b[76];
  h.techtreedefault = b[77];
  std::memcpy(h.bytes78, b + 78, sizeof h.bytes78);
  h.gameFlags = le::Load32(b + 80);
  h.startyear = le::LoadI32(b + 84);
  h.turnlength = le::LoadI32(b + 88);
  std::memcpy(h.bytes92, b + 92, sizeof h.bytes92);
  h.initialfunds = b[100];
  h.reservelimit = b[101];
  h.aistance = b[102];
  std::memcpy(h.bytes103, b + 103, sizeof h.bytes103);
  h.groupnum = b[112];
  std::memcpy(h.bytes113, b + 113, sizeof h.bytes113);
  h.programVersion = le::Load32(b + 120);
  std::memcpy(h.bytes124, b + 124, sizeof h.bytes124);
}

std::vector<uint8_t> EncodeGameParams(const GameParamsBlock& block) {
  std::vector<uint8_t> out(kGameParamsSize, 0);
  uint8_t* b = out.data();
  le::Store32(b + 0, kGameParamsId);
  le::Store32(b + 4, kGameParamsSize);
  std::memcpy(b + 8, block.name, sizeof block.name);
  // The last name byte is forced to 0. A name filling the whole field loses its last character but
  // goes out terminated.
  b[8 + sizeof block.name - 1] = 0;
  le::Store32(b + 40, block.flags);
  le::Store32(b + 44, block.word44);
  return out;
}

void DecodeGameParams(const uint8_t* b, GameParamsBlock& block) {
  block.id = kGameParamsId;
  block.size = kGameParamsSize;
  std::memcpy(block.name, b + 8, sizeof block.name);
  // Terminated here as well, so a block read from the wire yields a string that ends inside the
  // field.
  block.name[sizeof block.name - 1] = '\0';
  block.flags = le::Load32(b + 40);
  block.word44 = le::Load32(b + 44);
}

// The receiver keeps the value only when player equals the region of the sender's slot.
std::vector<uint8_t> EncodeProgressReport(uint32_t player, uint32_t value) {
  std::vector<uint8_t> out(kProgressReportSize, 0);
  le::Store32(out.data(), kProgressReportId);
  le::Store32(out.data() + 4, kProgressReportSize);
  le::Store32(out.data() + 8, player);
  le::Store32(out.data() + 12, value);
  return out;
}

const char* GameFileNameDefect(const char* name, size_t field) {
  // strnlen stops at the field's end, so a name with no terminator is found without reading past
  // the field. For example, "MAPS/Channel", "..\\x", "C:x" and "..x" are refused, while "Channel"
  // passes.
  const size_t length = strnlen(name, field);
  if (length == field) return "a file name without its end";
  const std::string_view text(name, length);
  if (text.find_first_of("/\\:") != std::string_view::npos || text.find("..") != std::string_view::npos)
    return "a file name that names a folder";
  return nullptr;
}

int32_t NetSendGameMessage(NetSession& session, uint32_t target, bool loopback, const uint8_t* head,
                           const void* payload, uint32_t length) {
  // The peer is not looked at here: a closing session frees it, and only
  // the send itself, in step with the close, may read it.
  if (!session.inSession || !head) return plat::kFail;
  if (length != 0 && !payload) return plat::kFail;
  const uint32_t headSize = le::Load32(head + 4);
  // The head's own size word sets how much of head is copied. Below 8 (id and size alone) or above
  // kMaxHeadSize, the send fails instead.
  if (headSize < 8 || headSize > kMaxHeadSize) return plat::kFail;
  std::vector<uint8_t> buffer(head, head + headSize);
  if (length) buffer.insert(buffer.end(), static_cast<const uint8_t*>(payload), static_cast<const uint8_t*>(payload) + length);
  return NetPeerSend(session, target == 0 ? plat::kPeerAll : target, buffer.data(), buffer.size(),
                     loopback ? 0 : plat::kPeerSendNoLoopback);
}

// Outside a session this returns kOk, not kFail. The encoded buffer is passed as a head followed
// by its payload, both from the same vector.
int32_t SendNetMessage(NetSession& session, const SessionMessage& message, uint32_t target) {
  if (!session.inSession) return plat::kOk;
  const std::vector<uint8_t> wire = EncodeSessionMessage(message);
  // The to-host flag overrides whatever target the caller gave.
  if (message.toHost) target = session.hostPlayer;
  const int32_t status = NetSendGameMessage(session, target, false, wire.data(), wire.data() + kSessionMessageWireSize,
                                            static_cast<uint32_t>(wire.size() - kSessionMessageWireSize));
  // The host's start: from now on a joiner may have heard it and send its
  // commands, which wait for this peer's game. Held only once it has gone
  // out: a command the host takes before then would be passed on to the
  // other joiners ahead of their start, and refused there.
  if (message.kind == kSmStartGame && session.isHost && !IsNetworkGame(g_commandNet)) HoldPeerCommands(session);
  return status;
}

// Holding counts as taken because the command will wait in heldCommands. With no game or no
// gameRuns hook, commands are also taken, so only a game that reports itself not running refuses
// them.
bool PeerCommandsTaken(NetSession& session) {
  if (session.holdCommands.load()) return true;
  return !session.game || !session.game->gameRuns || session.game->gameRuns();
}

// Set under heldLock, the lock ReleaseHeldCommands clears it under. A second call while already
// holding changes nothing.
void HoldPeerCommands(NetSession& session) {
  std::lock_guard<std::mutex> hold(session.heldLock);
  session.holdCommands = 1;
}

// Returns kOk for packets too short to carry id and size, and for each message it accepts. It
// returns kFail for a sender not in the session, and DropMessage's result for each refusal.
int32_t ReceiveSessionPacket(NetSession& session, uint32_t from, NetPlayer* sender, const uint8_t* data,
                             size_t size) {
  if (!data || size < 8) return plat::kOk;
  const uint32_t id = le::Load32(data);
  if (!sender) {
    LogDroppedMessage(from, id, size, "from a player not in the session");
    return plat::kFail;
  }
  NetSlot* slots = SessionSlots(session);
  if (!slots || !session.game->scenarioHead || !session.game->gameParams || !session.queue)
    return DropMessage(from, id, size, "no game");
  const uint32_t head = le::Load32(data + 4);
  switch (id) {
    case kGameCommandHeader:
    case kSessionMessageId:
      // Commands and session messages share one fixed head size. The size word must equal it
      // exactly and the packet must hold at least that much; each receiver then checks the
      // payload.
      if (size < kSessionMessageWireSize || head != kSessionMessageWireSize) return DropMessage(from, id, size, "not a 64-byte head");
      if (id == kGameCommandHeader)
        ReceiveCommand(session, from, sender, data, size);
      else
        ReceiveSessionMessage(session, from, sender, data, size);
      return plat::kOk;
    case kScenarioHeadId:
      // Set-up records are accepted only at their exact size and only from the host. The main
      // thread copies them in later, from the queue.
      if (size != kScenarioHeadSize || head != size) return DropMessage(from, id, size, "wrong size");
      if (!FromHost(sender)) return DropMessage(from, id, size, "not from the host");
      HandOver(session, kSmReceivedScenarioHead, from, data, size);
      return plat::kOk;
    case kSetupRequestId:
      if (size != kSetupRequestSize || head != size) return DropMessage(from, id, size, "wrong size");
      // Only the host answers requests. HandOver passes from on, so the answer goes back to the
      // asker.
      if (!session.isHost) return DropMessage(from, id, size, "a set-up request to a joiner");
      HandOver(session, kSmSetupRequest, from, nullptr, 0);
      return plat::kOk;
    case kProgressReportId: {
      if (size != kProgressReportSize || head != size) return DropMessage(from, id, size, "wrong size");
      const uint32_t player = le::Load32(data + 8);
      if (player >= static_cast<uint32_t>(kMaxPlayers)) return DropMessage(from, id, size, "no such player");
      const int slot = FindSlotOfPlayer(session, from);
      plat::CriticalSectionLock hold(session.slotLock);
      // The slot is found by sender id before the lock is taken, and its region is compared under
      // the lock. A joiner in region 5 reporting player 6 is dropped.
      if (slot < 0 || slots[slot].region != player) return DropMessage(from, id, size, "not the sender's region");
      slots[slot].progress = le::Load32(data + 12);
      return plat::kOk;
    }
    case kGameParamsId: {
      if (size != kGameParamsSize || head != size) return DropMessage(from, id, size, "wrong size");
      if (!FromHost(sender)) return DropMessage(from, id, size, "not from the host");
      // The file name is checked on the network thread, so a name that leaves its folder never
      // reaches the queue.
      if (const char* why = GameFileNameDefect(reinterpret_cast<const char*>(data + 8), sizeof(GameParamsBlock::name)))
        return DropMessage(from, id, size, why);
      HandOver(session, kSmReceivedGameParams, from, data, size);
      return plat::kOk;
    }
    default:
      return DropMessage(from, id, size, "unknown game message");
  }
}

// Returns true for each kind it owns, even when it ignores the message (no game, a missing record,
// or a wrong payload length).
bool ApplyReceivedSetup(NetSession& session, const SessionMessage& message, plat::CriticalSection* worldLock) {
  if (message.kind != kSmReceivedScenarioHead && message.kind != kSmReceivedGameParams &&
      message.kind != kSmSetupRequest)
    return false;
  NetSessionGame* game = session.game;
  if (!game || !game->scenarioHead || !game->gameParams) return true;
  if (message.kind == kSmSetupRequest) {
    if (session.isHost) AnswerSetupRequest(session, message.from, worldLock);
    return true;
  }
  const bool head = message.kind == kSmReceivedScenarioHead;
  // The payload must be exactly the record's size: 140 bytes for the head, 48 for the block.
  if (!message.payload || message.payloadLength != (head ? kScenarioHeadSize : kGameParamsSize)) return true;
  {
    std::optional<plat::CriticalSectionLock> hold;
    if (worldLock) hold.emplace(*worldLock);
    if (head) {
      DecodeScenarioHead(message.payload, *game->scenarioHead);
      // The host's program version is taken from the head as it is copied in.
      session.hostProgramVersion = game->scenarioHead->programVersion;
    } else {
      DecodeGameParams(message.payload, *game->gameParams);
    }
  }
  // Posted after the world lock is released, for the head and the block alike.
  NetNotify(session, kNetCodeSetup, 0);
  return true;
}

void ReleaseHeldCommands(NetSession& session) {
  // A start that failed leaves no game for them.
  const bool running = IsNetworkGame(g_commandNet);
  // Each round swaps the list out under heldLock and posts outside it. Commands arriving meanwhile
  // go into the emptied list for the next round. The flag is cleared only by a round that finds
  // the list empty, under the lock, so none is left behind in the list.
  for (;;) {
    std::vector<GameCommand> held;
    {
      std::lock_guard<std::mutex> hold(session.heldLock);
      if (session.heldCommands.empty()) {
        session.holdCommands = 0;
        return;
      }
      held.swap(session.heldCommands);
    }
    // With no network game running, each swapped-out batch is discarded, but the loop still runs
    // until the list is empty and the hold is lifted.
    if (running)
      for (GameCommand& command : held) PostReceivedCommand(session, std::move(command));
  }
}

int32_t SendGameSetup(NetSession& session, const char* name, uint32_t a, uint32_t b, GameParamsBlock& block) {
  // The name is cut to one byte less than the field and zero-filled, so it stays terminated.
  const size_t length = name ? strnlen(name, sizeof block.name - 1) : 0;
  std::memset(block.name, 0, sizeof block.name);
  if (length) std::memcpy(block.name, name, length);
  // Only the low bits of a and b count. Each replaces its own flag. For example, flags 0x10 with
  // a=1 and b=1 become 0x13, with the other bits kept.
  block.flags = (block.flags & ~(kGameParamsSavedGame | kGameParamsFrontEndGame)) |
                ((a & 1) ? kGameParamsFrontEndGame : 0u) | ((b & 1) ? kGameParamsSavedGame : 0u);
  if (session.inSession) {
    const std::vector<uint8_t> wire = EncodeGameParams(block);
    (void)NetSendGameMessage(session, 0, false, wire.data(), nullptr, 0);
  }
  // The message carries flag bit 0 as its value and this peer's region as its sender. It is sent
  // to the peers, then the same message is queued here, so this peer loads the file as they do.
  SessionMessage* m = BuildNetMessage(kSmGameSetup, nullptr, 0, SessionTick(session), LocalSender(session));
  if (m) {
    m->value = block.flags & 1;
    (void)SendNetMessage(session, *m, 0);
    QueueNetMessage(*session.queue, m);
  }
  // The head goes last, after the block and the set-up message, and only when this peer has a head
  // to send.
  if (session.inSession && session.game && session.game->scenarioHead) {
    const std::vector<uint8_t> head = EncodeScenarioHead(*session.game->scenarioHead);
    (void)NetSendGameMessage(session, 0, false, head.data(), nullptr, 0);
  }
  return plat::kOk;
}

