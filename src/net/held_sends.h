#pragma once
// Nothing goes to the peers while the simulation lock is held. A thread
// that holds the lock the outbox knows (an OutboxLock: the simulation's)
// and sends leaves its message here, and what waits goes out, in the order
// it was sent, as soon as that thread lets the lock go. A send made without
// the lock first sends what waits, so the peers hear every message in the
// order the game sent it: a player's commands keep their stamps' order.
#include <cstddef>
#include <cstdint>

#include "platform/threads.h"

struct NetSession;

// The lock sends wait for. Made, it is the one the outbox knows, and its
// release sends what waited for it: the two cannot be had apart. When it
// goes, the lock known before it is known again.
class OutboxLock : public plat::CriticalSection {
 public:
  OutboxLock();
  ~OutboxLock();
  OutboxLock(const OutboxLock&) = delete;
  OutboxLock& operator=(const OutboxLock&) = delete;

 private:
  plat::CriticalSection* before_;
};

// Sends one message to the session's peers (Peer::SendTo's target and
// flags): now, or once the lock is let go. What waits counts as sent; if it
// then fails, or its session closes first, the log says so and
// NetSendsLost counts it.
int32_t NetPeerSend(NetSession& session, uint32_t target, const uint8_t* data, size_t size, uint32_t flags);

// The session closes, and is no longer in session: what waits for it goes
// first, none is left behind, and a thread sending to it has finished
// before this returns. Nothing is sent to it after.
void NetSendHeldMessagesOf(const NetSession& session);

// What a test reads: messages that went to the peers while the sending
// thread held the lock (none, while all is well), those that waited, and
// those that waited and then failed or were dropped.
uint64_t NetSendsUnderLock();
uint64_t NetSendsHeldBack();
uint64_t NetSendsLost();
// Messages waiting now for a holder of the lock to let it go: none once the
// last holder has.
size_t NetSendsWaiting();
