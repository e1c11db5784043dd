/*
 * Keeps the lobby's slot table (each slot's state, name, player id, ready byte and region) in step
 * between the host and its joiners. The host changes the table while holding session.slotLock and
 * then sends the whole table to every player through BroadcastSlotTable. Joiners ask the host to
 * change their ready byte and overwrite their copy with each table the host sends.
 * HandleLobbyMessage is the receiving end: it checks each message's head, sender and size, and the
 * Defect functions' rules, before any field is used. takenSlots counts the slots given out, and
 * NetHostStartGame turns that count into the peer's player limit.
 */
#include "net/net_slots.h"

#include <cstring>
#include <vector>

#include "net/held_sends.h"
#include "net/net_session.h"
#include "net/text_message.h"
#include "platform/clock.h"
#include "records/le_bytes.h"
#include "records/player_record.h"
#include "records/text_field.h"

namespace {

// The static_assert keeps slotGivenMs at one entry per slot, so slotGivenMs[n] in HostAssignSlot
// stays in range for any slot index the loops produce.
constexpr int kSlots = kMaxPlayers;
static_assert(sizeof NetSession::slotGivenMs / sizeof NetSession::slotGivenMs[0] == kSlots);

NetSlot* Slots(NetSession& session) { return SessionSlots(session); }

// The 12-byte message of one index holds the identifier at 0, its own length at 4 and the slot at
// 8, all little-endian; SlotMessage(kLobbySlotGiven, 3) carries 12 in bytes 4..7 and 3 in bytes
// 8..11.
std::vector<uint8_t> SlotMessage(uint32_t id, uint32_t slot) {
  std::vector<uint8_t> m(kLobbySlotMessageSize, 0);
  le::Store32(m.data(), id);
  le::Store32(m.data() + 4, static_cast<uint32_t>(m.size()));
  le::Store32(m.data() + 8, slot);
  return m;
}

int32_t Send(NetSession& session, uint32_t target, const std::vector<uint8_t>& message) {
  return NetPeerSend(session, target, message.data(), message.size(), 0);
}

void ClearSlot(NetSlot& slot) {
  // Every field first goes to its value-initialised zero; the player id then takes 0xFFFFFFFF, the
  // same mark HostFreeSlot and FreeSlotsOfPlayer leave in a freed slot.
  slot = NetSlot{};
  slot.playerId = 0xFFFFFFFFu;
}

bool Host(const NetPlayer* from) { return from && (from->flags & plat::kPeerPlayerHost); }

// A whole table from the host: every name ends inside its field and every
// region is a player number.
const char* TableDefect(const uint8_t* slots) {
  for (int s = 0; s < kSlots; ++s) {
    // Reads the received bytes at each field's offset before anything is copied, so a table
    // failing here never reaches the session's slots; the stride matches the layout
    // BroadcastSlotTable copies from offset 12.
    const uint8_t* slot = slots + s * sizeof(NetSlot);
    if (!std::memchr(slot + offsetof(NetSlot, name), 0, sizeof(NetSlot::name))) return "a slot name without its end";
    if (slot[offsetof(NetSlot, region)] >= kMaxPlayers) return "a slot's region is no player";
  }
  return nullptr;
}

}  // namespace

void ResetSlotTable(NetSession& session, int32_t n) {
  NetSlot* slots = Slots(session);
  if (!slots) return;
  // Any index outside 0..kSlots-1 falls back to slot 0, so n = 40 and n = -1 both claim slot 0.
  if (n < 0 || n >= kSlots) n = 0;
  plat::CriticalSectionLock hold(session.slotLock);
  for (int s = 0; s < kSlots; ++s) ClearSlot(slots[s]);
  session.localSlot = n;
  NetSlot& own = slots[n];
  own.state = kSlotHuman;
  SetFieldText(own.name, session.identity.playerName);
  own.ready = 0;
  // The local player's own slot carries id 0, while the cleared slots carry 0xFFFFFFFF.
  own.playerId = 0;
}

bool FindFreeSlot(NetSession& session, uint32_t* slot) {
  NetSlot* slots = Slots(session);
  // A joiner gets false without a look at the table; slot may be null when the caller only asks
  // whether one is free.
  if (!session.isHost || !slots) return false;
  plat::CriticalSectionLock hold(session.slotLock);
  for (int s = 0; s < kSlots; ++s) {
    if (slots[s].state == kSlotFree) {
      if (slot) *slot = static_cast<uint32_t>(s);
      return true;
    }
  }
  return false;
}

int32_t UpdateApplicationDesc(NetSession& session) {
  if (!session.isHost) return plat::kFail;
  // With no peer yet, the limit is kept only in the session and the result is still kOk.
  if (session.peer) session.peer->SetMaxPlayers(session.playerLimit);
  return plat::kOk;
}

int32_t BroadcastSlotTable(NetSession& session) {
  NetSlot* slots = Slots(session);
  if (!session.isHost || !slots) return plat::kFail;
  (void)UpdateApplicationDesc(session);
  // The id and length fill bytes 0..7, bytes 8..11 stay zero, and the table goes from 12, where
  // TableDefect and the joiner's memcpy read it.
  std::vector<uint8_t> m(kLobbySlotTableSize, 0);
  le::Store32(m.data(), kLobbySlotTable);
  le::Store32(m.data() + 4, static_cast<uint32_t>(m.size()));
  // Out of session nothing is sent and kFail comes back, though the peer's limit was already
  // updated above.
  if (!session.inSession) return plat::kFail;
  // Sent under the lock: two changes on two threads must not send their
  // tables in the other order, leaving the older one with the joiners. The
  // send only queues the message.
  plat::CriticalSectionLock hold(session.slotLock);
  std::memcpy(m.data() + 12, slots, kSlots * sizeof(NetSlot));
  return Send(session, plat::kPeerAll, m);
}

int32_t HostAssignSlot(NetSession& session, NetPlayer* player) {
  NetSlot* slots = Slots(session);
  if (!session.isHost || !slots || !player) return plat::kFail;
  uint32_t n = 0;
  {
    plat::CriticalSectionLock hold(session.slotLock);
    // With every slot taken, the newcomer is dropped from the session and kOk is returned with no
    // broadcast.
    if (!FindFreeSlot(session, &n)) {
      if (session.peer) (void)session.peer->DestroyPlayer(player->playerId);
      return plat::kOk;
    }
    NetSlot& slot = slots[n];
    slot.state = kSlotHuman;
    SetFieldText(slot.name, player->name);
    slot.playerId = player->playerId;
    // Records when slot n was given out.
    session.slotGivenMs[n] = plat::MonotonicMs();
    // Counted with the slot, as a freed slot is: the count never lags the
    // table it counts.
    session.takenSlots.fetch_add(1);
  }
  // HostFreeSlot later reads player->slot to find which slot to free.
  player->slot = n;
  // The newcomer is told its index directly; every player then gets the table.
  if (session.inSession) (void)Send(session, player->playerId, SlotMessage(kLobbySlotGiven, n));
  return BroadcastSlotTable(session);
}

int32_t HostFreeSlot(NetSession& session, NetPlayer* player) {
  NetSlot* slots = Slots(session);
  if (!session.isHost || !slots || !player) return plat::kFail;
  {
    plat::CriticalSectionLock hold(session.slotLock);
    // Say player 7 held slot 2, and slot 2 was freed and given to player 9. A late free for player
    // 7 still reads n = 2, but the id compare fails, so player 9 keeps the slot.
    const uint32_t n = player->slot;
    // Only the player's own slot: a slot since given to another stays theirs.
    if (n < static_cast<uint32_t>(kSlots) && slots[n].state == kSlotHuman && slots[n].playerId == player->playerId) {
      NetSlot& slot = slots[n];
      slot.state = kSlotFree;
      slot.playerId = 0xFFFFFFFFu;
      std::memset(slot.name, 0, sizeof slot.name);
      // The next person in this slot has not declared itself ready.
      slot.ready = 0;
      slot.progress = 0;
      session.takenSlots.fetch_sub(1);
    }
  }
  // Broadcasts even when no slot was freed.
  return BroadcastSlotTable(session);
}

// Clears every slot the id holds, not just the first; takenSlots and the broadcast are left to the
// host.
void FreeSlotsOfPlayer(NetSession& session, uint32_t playerId) {
  NetSlot* slots = Slots(session);
  if (!slots) return;
  plat::CriticalSectionLock hold(session.slotLock);
  for (int n = 0; n < kSlots; ++n) {
    NetSlot& slot = slots[n];
    if (slot.state != kSlotHuman || slot.playerId != playerId) continue;
    slot.state = kSlotFree;
    slot.playerId = 0xFFFFFFFFu;
    std::memset(slot.name, 0, sizeof slot.name);
    slot.ready = 0;
    slot.progress = 0;
  }
}

int32_t KickSlotPlayer(NetSession& session, uint32_t n) {
  NetSlot* slots = Slots(session);
  if (!session.isHost || !slots || n >= static_cast<uint32_t>(kSlots)) return plat::kFail;
  uint32_t id;
  {
    plat::CriticalSectionLock hold(session.slotLock);
    // A slot no person holds gives kOk with nobody dropped.
    if (slots[n].state != kSlotHuman) return plat::kOk;
    id = slots[n].playerId;
  }
  // DestroyPlayer runs after the lock is let go, on the id read while it was held.
  return session.peer ? session.peer->DestroyPlayer(id) : plat::kFail;
}

int32_t KickSlotPlayer(NetSession& session, uint32_t n, uint32_t playerId) {
  NetSlot* slots = Slots(session);
  if (!session.isHost || !slots || n >= static_cast<uint32_t>(kSlots)) return plat::kFail;
  {
    // Judged and cleared in one hold of the lock: between a look and a
    // kick by slot, a newcomer could take the slot and be the one dropped.
    plat::CriticalSectionLock hold(session.slotLock);
    NetSlot& slot = slots[n];
    if (slot.state != kSlotHuman || slot.playerId != playerId) return plat::kOk;
    // Cleared before the broadcast, so the table sent already shows the slot without region,
    // assignment or ready.
    slot.region = 0;
    slot.assignment = 0;
    slot.ready = 0;
  }
  (void)BroadcastSlotTable(session);
  // By the id, not the slot: the one picked goes, whoever holds the slot
  // by the time the peer acts.
  return session.peer ? session.peer->DestroyPlayer(playerId) : plat::kFail;
}

int32_t KickPlayer(NetSession& session, uint32_t playerId) {
  if (!session.isHost || !session.peer) return plat::kFail;
  // No slot field changes here; the slot is freed when the departure is handled.
  return session.peer->DestroyPlayer(playerId);
}

int32_t NetSetSlot(NetSession& session, bool ready) {
  NetSlot* slots = Slots(session);
  if (!slots) return plat::kFail;
  // localReady records the choice even when the request below is not sent.
  session.localReady = ready ? 1 : 0;
  const int32_t own = session.localSlot;
  if (session.isHost) {
    {
      plat::CriticalSectionLock hold(session.slotLock);
      if (own >= 0 && own < kSlots) slots[own].ready = ready ? 1 : 0;
    }
    return BroadcastSlotTable(session);
  }
  // A joiner's own table does not change here: the host checks the request with LobbyReadyDefect,
  // sets the byte and broadcasts. A negative localSlot casts to 2^31 or more, and the host rejects
  // it as "no such slot".
  if (session.inSession)
    (void)Send(session, session.hostPlayer, SlotMessage(ready ? kLobbyReady : kLobbyNotReady, static_cast<uint32_t>(own)));
  return plat::kOk;
}

int32_t NetSetSlotFields(NetSession& session, uint32_t n, uint8_t region, uint8_t second) {
  NetSlot* slots = Slots(session);
  // The region bound is the same one TableDefect puts on every received table, so a table
  // broadcast after this passes the joiners' check on that field.
  if (!session.isHost || !slots || n >= static_cast<uint32_t>(kSlots) || region >= kMaxPlayers) return plat::kFail;
  {
    plat::CriticalSectionLock hold(session.slotLock);
    NetSlot& slot = slots[n];
    // An unchanged pair sends nothing and keeps the ready byte.
    if (slot.region == region && slot.assignment == second) return plat::kOk;
    slot.region = region;
    slot.assignment = second;
    slot.ready = 0;
  }
  return BroadcastSlotTable(session);
}

int32_t NetHostStartGame(NetSession& session) {
  if (!session.isHost) return plat::kFail;
  session.accepting = 0;
  // Three slots given out, for example, make a player limit of 3.
  session.playerLimit = session.takenSlots.load();
  const int32_t status = UpdateApplicationDesc(session);
  // On failure no start message goes out, though accepting is already 0.
  if (plat::Failed(status)) return status;
  if (session.inSession) {
    // The start message is the head alone: id and its 8-byte length.
    std::vector<uint8_t> m(kLobbyStartSize, 0);
    le::Store32(m.data(), kLobbyStart);
    le::Store32(m.data() + 4, static_cast<uint32_t>(m.size()));
    (void)Send(session, plat::kPeerAll, m);
  }
  return plat::kOk;
}

const char* LobbyReadyDefect(NetSession& session, uint32_t from, const uint8_t* data, size_t size) {
  if (size != kLobbySlotMessageSize) return "wrong size";
  const NetSlot* slots = Slots(session);
  if (!slots) return "no slot table";
  // The slot index at byte 8 is bounds-checked before it indexes slots.
  const uint32_t n = le::Load32(data + 8);
  if (n >= static_cast<uint32_t>(kSlots)) return "no such slot";
  // A player declares only itself ready.
  plat::CriticalSectionLock hold(session.slotLock);
  if (slots[n].state != kSlotHuman || slots[n].playerId != from) return "not the sender's own slot";
  return nullptr;
}

const char* LobbyTextDefect(NetSession& session, uint32_t from, const uint8_t* data, size_t size) {
  if (size != kLobbyTextSize) return "wrong size";
  // A zero last byte makes the text read from kLobbyTextAt end inside the message.
  if (data[kLobbyTextSize - 1] != 0) return "a text without its end";
  const uint32_t player = le::Load32(data + 8);
  if (player >= static_cast<uint32_t>(kMaxPlayers)) return "no such player";
  // Player word 0 speaks for no region and passes without a slot check.
  if (player == 0) return nullptr;
  // A line speaks for its sender's region only.
  const NetSlot* slots = Slots(session);
  if (!slots) return "no slot table";
  plat::CriticalSectionLock hold(session.slotLock);
  // With the joiner (player 7) holding region 5, word 5 passes and word 6 fails.
  for (int s = 0; s < kSlots; ++s)
    if (const NetSlot& slot = slots[s]; slot.state == kSlotHuman && slot.playerId == from && slot.region == player)
      return nullptr;
  return "a line in another player's name";
}

int32_t HandleLobbyMessage(NetSession& session, const uint8_t* data, size_t size, NetPlayer* from) {
  // Fewer than 8 bytes cannot hold the id and length, so the message is ignored as a foreign id
  // is.
  if (!data || size < 8) return plat::kOk;
  const uint32_t id = le::Load32(data);
  if (id < kLobbyFirst || id > kLobbyLast) return plat::kOk;
  const uint32_t sender = from ? from->playerId : 0;
  if (!from) return DropMessage(sender, id, size, "from a player not in the session", plat::kFail);
  // A 12-byte ready message, for example, must carry 12 at byte 4.
  if (le::Load32(data + 4) != size) return DropMessage(sender, id, size, "its size is not the size received");
  NetSlot* slots = Slots(session);
  if (!slots) return DropMessage(sender, id, size, "no slot table");
  switch (id) {
    case kLobbySlotGiven: {
      if (session.isHost) return DropMessage(sender, id, size, "for a joiner", plat::kFail);
      if (!Host(from) || size != kLobbySlotMessageSize) return DropMessage(sender, id, size, "not from the host");
      const uint32_t n = le::Load32(data + 8);
      if (n >= static_cast<uint32_t>(kSlots)) return DropMessage(sender, id, size, "no such slot");
      // Only the host's one-slot message sets the local index and the assigned flag.
      session.localSlot = static_cast<int32_t>(n);
      session.slotAssigned = 1;
      return plat::kOk;
    }
    case kLobbySlotTable: {
      if (!Host(from) || size != kLobbySlotTableSize) return DropMessage(sender, id, size, "not the host's table");
      if (const char* why = TableDefect(data + 12)) return DropMessage(sender, id, size, why);
      // The host owns the table: its own broadcast, heard back, may be
      // older than the table now and must not undo the changes since.
      if (!session.isHost) {
        plat::CriticalSectionLock hold(session.slotLock);
        std::memcpy(slots, data + 12, kSlots * sizeof(NetSlot));
      }
      // The host notifies as well, though it kept its own table.
      NetNotify(session, kNetCodeSlotTable, 0);
      return plat::kOk;
    }
    case kLobbyReady:
    case kLobbyNotReady: {
      if (!session.isHost) return DropMessage(sender, id, size, "for the host", plat::kFail);
      {
        // Checked and set under one hold: the slot cannot change hands between.
        plat::CriticalSectionLock hold(session.slotLock);
        if (const char* why = LobbyReadyDefect(session, sender, data, size)) return DropMessage(sender, id, size, why);
        // The index is read again; LobbyReadyDefect checked its range under this same hold.
        slots[le::Load32(data + 8)].ready = id == kLobbyReady ? 1 : 0;
      }
      return BroadcastSlotTable(session);
    }
    case kLobbyStart:
      // The host hears its own start, sent to all, and leaves it alone.
      if (session.isHost && (from->flags & plat::kPeerPlayerLocal)) return plat::kFail;
      if (session.isHost) return DropMessage(sender, id, size, "for a joiner", plat::kFail);
      if (!Host(from) || size != kLobbyStartSize) return DropMessage(sender, id, size, "not from the host");
      // A joiner accepts the start; this function changes no state for it.
      return plat::kOk;
    case kLobbyText: {
      if (const char* why = LobbyTextDefect(session, sender, data, size)) return DropMessage(sender, id, size, why);
      // Passes on the player word at 8, the word at 12 and the text from byte 16.
      QueueTextMessage(session, static_cast<int32_t>(le::Load32(data + 8)), le::Load32(data + 12),
                       reinterpret_cast<const char*>(data + kLobbyTextAt));
      return plat::kOk;
    }
    default:
      // Identifiers 0x12003 and 0x12007 lie in range but have no case, so they end here.
      return DropMessage(sender, id, size, "unknown lobby message");
  }
}
