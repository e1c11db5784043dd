#include "net/held_sends.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "app/app_object.h"
#include "app/log.h"
#include "net/net_session.h"
#include "platform/peer.h"
#include "platform/threads.h"

namespace {

struct Held {
  NetSession* session = nullptr;
  uint32_t target = 0;
  uint32_t flags = 0;
  std::vector<uint8_t> data;
};

// Never destroyed: a session closing as the program ends still finds it.
struct Outbox {
  std::atomic<plat::CriticalSection*> waitFor{nullptr};
  // Taken by whoever sends to the peers, for the whole of its sending: what
  // waits and a send made now go out one after another, in order. Only the
  // peer's own lock is taken inside it.
  std::mutex order;
  std::mutex queueLock;  // leaf: only the queue below
  std::deque<Held> queue;
  std::atomic<size_t> waiting{0};
  std::atomic<uint64_t> underLock{0};
  std::atomic<uint64_t> heldBack{0};
  std::atomic<uint64_t> lost{0};
};

Outbox& TheOutbox() {
  static Outbox* outbox = new Outbox;
  return *outbox;
}

bool LockHeld(const Outbox& o) {
  const plat::CriticalSection* lock = o.waitFor.load(std::memory_order_acquire);
  return lock && lock->HeldByThisThread();
}

// With the order taken.
int32_t SendNow(Outbox& o, NetSession& session, uint32_t target, const uint8_t* data, size_t size, uint32_t flags) {
  if (LockHeld(o)) {
    o.underLock.fetch_add(1, std::memory_order_relaxed);
    LogWrite(g_platform, "NetStage: a message of %zu bytes was sent with the simulation lock held\n", size);
  }
  if (!session.peer) return plat::kFail;
  return session.peer->SendTo(target, data, size, flags);
}

// Held messages that went nowhere: the sender was told they were sent, so
// the log says what became of them.
void NoteLost(Outbox& o, size_t count, const char* why) {
  if (count == 0) return;
  o.lost.fetch_add(count, std::memory_order_relaxed);
  LogWrite(g_platform, "NetStage: %zu held message%s %s\n", count, count == 1 ? "" : "s", why);
}

// With the order taken: what waits, oldest first. A message for a session
// no longer in session is dropped, but for the one closing now, whose peer
// is still there.
void SendWaiting(Outbox& o, const NetSession* closing = nullptr) {
  size_t failed = 0, closed = 0;
  for (;;) {
    Held h;
    {
      std::lock_guard<std::mutex> hold(o.queueLock);
      if (o.queue.empty()) break;
      h = std::move(o.queue.front());
      o.queue.pop_front();
      o.waiting.fetch_sub(1, std::memory_order_relaxed);
    }
    if (h.session != closing && !h.session->inSession.load())
      ++closed;
    else if (plat::Failed(SendNow(o, *h.session, h.target, h.data.data(), h.data.size(), h.flags)))
      ++failed;
  }
  NoteLost(o, failed, "could not be sent");
  NoteLost(o, closed, "dropped: the session closed before the lock was let go");
}

// Every release of an OutboxLock comes here: mostly there is nothing.
void SendHeldMessages() {
  Outbox& o = TheOutbox();
  if (o.waiting.load(std::memory_order_relaxed) == 0 || LockHeld(o)) return;
  std::lock_guard<std::mutex> order(o.order);
  SendWaiting(o);
}

}  // namespace

OutboxLock::OutboxLock()
    : plat::CriticalSection(&SendHeldMessages),
      before_(TheOutbox().waitFor.exchange(this, std::memory_order_acq_rel)) {}

OutboxLock::~OutboxLock() {
  plat::CriticalSection* self = this;
  (void)TheOutbox().waitFor.compare_exchange_strong(self, before_, std::memory_order_acq_rel);
}

int32_t NetPeerSend(NetSession& session, uint32_t target, const uint8_t* data, size_t size, uint32_t flags) {
  Outbox& o = TheOutbox();
  // The session's peer is read only with the order taken: a close frees it
  // once the sends under way are done (NetSendHeldMessagesOf).
  if (size && !data) return plat::kFail;
  if (LockHeld(o)) {
    Held h{&session, target, flags, std::vector<uint8_t>(data, data + size)};
    std::lock_guard<std::mutex> hold(o.queueLock);
    // Read with the queue held: a close leaves the session first and then
    // takes what waits for it, so nothing is queued for it after.
    if (!session.inSession.load()) return plat::kFail;
    o.queue.push_back(std::move(h));
    o.waiting.fetch_add(1, std::memory_order_relaxed);
    o.heldBack.fetch_add(1, std::memory_order_relaxed);
    return plat::kOk;
  }
  std::lock_guard<std::mutex> order(o.order);
  SendWaiting(o);
  // Read under the order: a session that has begun to close frees its peer
  // once the sends under way are done.
  if (!session.inSession.load()) return plat::kFail;
  return SendNow(o, session, target, data, size, flags);
}

void NetSendHeldMessagesOf(const NetSession& session) {
  Outbox& o = TheOutbox();
  // Taken even when nothing waits: another thread may be sending the last
  // of it to this session's peer, which the close is about to free.
  std::lock_guard<std::mutex> order(o.order);
  // Closing under the lock still sends what the game said before it closed
  // (and counts it).
  SendWaiting(o, &session);
  size_t dropped = 0;
  {
    std::lock_guard<std::mutex> hold(o.queueLock);
    const auto gone =
        std::remove_if(o.queue.begin(), o.queue.end(), [&](const Held& h) { return h.session == &session; });
    dropped = static_cast<size_t>(o.queue.end() - gone);
    o.waiting.fetch_sub(dropped, std::memory_order_relaxed);
    o.queue.erase(gone, o.queue.end());
  }
  NoteLost(o, dropped, "dropped: the session closed before the lock was let go");
}

uint64_t NetSendsUnderLock() { return TheOutbox().underLock.load(std::memory_order_relaxed); }
uint64_t NetSendsHeldBack() { return TheOutbox().heldBack.load(std::memory_order_relaxed); }
uint64_t NetSendsLost() { return TheOutbox().lost.load(std::memory_order_relaxed); }
size_t NetSendsWaiting() { return TheOutbox().waiting.load(std::memory_order_relaxed); }
