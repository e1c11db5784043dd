// Host discovery over UDP: the searcher's and the responder's loops, each on
// its own thread, and the checked encoding of their two datagrams.
#include "platform/peer_discovery.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

namespace plat {
namespace {

// Writes the value least significant byte first, whatever the host's byte order, so 0x11223344
// goes out as 44 33 22 11.
void DatagramPut32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void DatagramPut16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
// The inverse of DatagramPut32: the byte at the lowest offset becomes the lowest eight bits.
uint32_t DatagramGet32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
         (static_cast<uint32_t>(at[3]) << 24);
}
// Bytes E1 10 read back as 0x10E1, which is 4321.
uint16_t DatagramGet16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

constexpr size_t kReceiveBuffer = 512;  // larger than either datagram, so an oversized one is seen as such

// Milliseconds since the Core's own epoch, cut to 32 bits. These stamps are only compared with
// others from the same Core: a query's stamp is echoed back by the responder and subtracted from a
// later NowMs.
uint32_t NowMs(std::chrono::steady_clock::time_point epoch) {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch).count());
}

}  // namespace

// The query's three fields go at offsets 0, 4 and 8, each little-endian.
void EncodeDiscoveryQuery(const DiscoveryQueryWire& query, uint8_t out[sizeof(DiscoveryQueryWire)]) {
  DatagramPut32(out + 0, query.magic);
  DatagramPut32(out + 4, query.nonce);
  DatagramPut32(out + 8, query.sentMs);
}

// The size must match exactly, so a short or long datagram is never read field by field. The
// fields are filled in before the magic is checked, so `out` holds them even when "not a query" is
// returned.
const char* DecodeDiscoveryQuery(const uint8_t* data, size_t size, DiscoveryQueryWire& out) {
  if (size != sizeof(DiscoveryQueryWire)) return "wrong size";
  out.magic = DatagramGet32(data + 0);
  out.nonce = DatagramGet32(data + 4);
  out.sentMs = DatagramGet32(data + 8);
  if (out.magic != kDiscoveryQueryMagic) return "not a query";
  return nullptr;
}

void EncodeDiscoveryAnswer(const DiscoveryAnswerWire& answer, uint8_t out[sizeof(DiscoveryAnswerWire)]) {
  DatagramPut32(out + 0, answer.magic);
  DatagramPut32(out + 4, answer.nonce);
  DatagramPut32(out + 8, answer.sentMs);
  DatagramPut32(out + 12, answer.instanceLow);
  DatagramPut32(out + 16, answer.instanceHigh);
  DatagramPut16(out + 20, answer.hostPort);
  DatagramPut16(out + 22, answer.reserved);
  DatagramPut32(out + 24, answer.players);
  DatagramPut32(out + 28, answer.maxPlayers);
  std::memcpy(out + 32, answer.sessionName, kDiscoveryNameSize);
}

// The checks run in order, and the first one that fails names the reason. Size comes first, so no
// byte past `size` is read. Only an answer that passes every check reaches the caller's use.
const char* DecodeDiscoveryAnswer(const uint8_t* data, size_t size, uint32_t nonce, DiscoveryAnswerWire& out) {
  if (size != sizeof(DiscoveryAnswerWire)) return "wrong size";
  out.magic = DatagramGet32(data + 0);
  out.nonce = DatagramGet32(data + 4);
  out.sentMs = DatagramGet32(data + 8);
  out.instanceLow = DatagramGet32(data + 12);
  out.instanceHigh = DatagramGet32(data + 16);
  out.hostPort = DatagramGet16(data + 20);
  out.reserved = DatagramGet16(data + 22);
  out.players = DatagramGet32(data + 24);
  out.maxPlayers = DatagramGet32(data + 28);
  std::memcpy(out.sessionName, data + 32, kDiscoveryNameSize);
  if (out.magic != kDiscoveryAnswerMagic) return "not an answer";
  // An answer echoes the nonce of the query it replies to, so a late answer to an earlier search
  // with another nonce is refused here.
  if (out.nonce != nonce) return "answers another search";
  // The name must hold a terminator within its field before it is used as a C string, for example
  // when it is assigned to PeerHostAnswer::sessionName.
  if (std::memchr(out.sessionName, 0, kDiscoveryNameSize) == nullptr) return "session name unterminated";
  if (out.sessionName[0] == 0) return "session name empty";
  if (out.hostPort == 0) return "no session port";
  if (out.maxPlayers > kDiscoveryMaxPlayers) return "player limit out of range";
  // A limit of 0 means the host set none, so the count is held to kDiscoveryMaxPlayers instead.
  // With maxPlayers 16, 17 players is out of range.
  const uint32_t cap = out.maxPlayers != 0 ? out.maxPlayers : kDiscoveryMaxPlayers;
  // Zero players is refused, because a responder counts its host from the start (players = 1 in
  // PeerDiscoveryResponder::Start).
  if (out.players == 0 || out.players > cap) return "player count out of range";
  return nullptr;
}

// ---- the searcher ----

struct PeerDiscovery::Core {
  asio::io_context io;
  asio::ip::udp::socket socket{io};
  asio::steady_timer retry{io};
  asio::steady_timer deadline{io};
  asio::ip::udp::endpoint target;
  asio::ip::udp::endpoint sender;
  uint8_t buffer[kReceiveBuffer] = {};
  std::thread thread;
  // Read by Running() from other threads. Finish clears it last, so it stays true until
  // OnSearchDone has returned.
  std::atomic<bool> running{false};
  bool finished = false;  // io thread only
  DiscoveryHandler* handler = nullptr;
  // Random per search, and echoed by every answer to it.
  uint32_t nonce = 0;
  uint32_t retryMs = 0;
  std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();

  // Sends one query stamped with the current time, then re-arms the retry timer. A query goes out
  // every retryMs until Finish cancels the timer or sets `finished`.
  void SendQuery() {
    if (finished) return;
    DiscoveryQueryWire query{kDiscoveryQueryMagic, nonce, NowMs(epoch)};
    uint8_t bytes[sizeof(DiscoveryQueryWire)];
    EncodeDiscoveryQuery(query, bytes);
    asio::error_code ignored;  // an unreachable target is simply not heard from
    socket.send_to(asio::buffer(bytes), target, 0, ignored);
    retry.expires_after(std::chrono::milliseconds(retryMs));
    // Finish's cancel completes this wait with an error, which ends the chain of queries.
    retry.async_wait([this](const asio::error_code& error) {
      if (!error) SendQuery();
    });
  }

  // Re-arms after every datagram, including one whose receive failed. The chain ends only on abort
  // or once Finish has run.
  void Receive() {
    socket.async_receive_from(asio::buffer(buffer), sender, [this](const asio::error_code& error, size_t size) {
      if (finished || error == asio::error::operation_aborted) return;
      if (!error) Heard(size);
      Receive();
    });
  }

  // Decodes what arrived and adds one check the decoder cannot make: an echoed stamp later than
  // now cannot be this Core's own. The round trip is the current time minus the echoed stamp, so a
  // query sent at 1200 and answered at 1235 gives 35 ms.
  void Heard(size_t size) {
    asio::error_code ignored;
    const std::string from = sender.address().to_string(ignored);
    DiscoveryAnswerWire wire{};
    const char* why = DecodeDiscoveryAnswer(buffer, size, nonce, wire);
    const uint32_t now = NowMs(epoch);
    if (why == nullptr && wire.sentMs > now) why = "round trip from the future";
    if (why != nullptr) return handler->OnBadAnswer(from, why);
    PeerHostAnswer answer;
    // Rejoins the two halves, so high 0x11223344 and low 0x55667788 give 0x1122334455667788.
    answer.instance = (static_cast<uint64_t>(wire.instanceHigh) << 32) | wire.instanceLow;
    answer.sessionName = wire.sessionName;
    answer.players = wire.players;
    answer.maxPlayers = wire.maxPlayers;
    answer.roundTripMs = now - wire.sentMs;
    answer.address = from;
    answer.hostPort = wire.hostPort;
    handler->OnHostAnswer(answer);
  }

  // Runs at most once. It cancels both timers and closes the socket, so every pending handler sees
  // an abort and io.run() runs out of work, which lets the search thread end. The handler hears
  // OnSearchDone exactly once, by deadline (kOk) or by Cancel (kPeerCancelled).
  void Finish(Status result) {
    if (finished) return;
    finished = true;
    asio::error_code ignored;
    retry.cancel();
    deadline.cancel();
    socket.close(ignored);
    handler->OnSearchDone(result);
    running = false;
  }
};

PeerDiscovery::PeerDiscovery() : core_(std::make_unique<Core>()) {}
// Cancels, so the thread is joined before the Core it uses is destroyed.
PeerDiscovery::~PeerDiscovery() { Cancel(); }

bool PeerDiscovery::Running() const { return core_->running; }

Status PeerDiscovery::Start(const std::string& address, uint16_t port, uint32_t retryMs, uint32_t timeoutMs,
                            DiscoveryHandler& handler) {
  // A second Start while a search runs is refused, and the running one is left alone.
  if (core_->running) return kFail;
  // A search that ended by its deadline leaves a joinable thread. It is joined here, before its
  // Core is replaced beneath it.
  if (core_->thread.joinable()) core_->thread.join();
  // A fresh context per search, so nothing queued for an earlier one can reach this one.
  core_ = std::make_unique<Core>();
  Core& c = *core_;
  // Port 0 names no responder, so it is refused.
  if (port == 0 || retryMs == 0) return kInvalidArg;
  asio::error_code error;
  // An empty address searches by IPv4 broadcast, which needs the broadcast option set on the next
  // lines.
  asio::ip::address ip = address.empty() ? asio::ip::address(asio::ip::address_v4::broadcast())
                                         : asio::ip::make_address(address, error);
  if (error) return kInvalidArg;
  c.socket.open(ip.is_v6() ? asio::ip::udp::v6() : asio::ip::udp::v4(), error);
  if (error) return kFail;
  if (address.empty()) c.socket.set_option(asio::socket_base::broadcast(true), error);
  // Binds to a system-chosen port of the target's family, so answers can come back to this socket.
  if (!error) c.socket.bind(asio::ip::udp::endpoint(ip.is_v6() ? asio::ip::udp::v6() : asio::ip::udp::v4(), 0), error);
  if (error) {
    asio::error_code ignored;
    c.socket.close(ignored);
    return kFail;
  }
  c.target = asio::ip::udp::endpoint(ip, port);
  c.handler = &handler;
  c.retryMs = retryMs;
  c.finished = false;
  std::random_device seed;  // keeps one search's answers apart from an earlier one's; no game state
  c.nonce = seed();
  c.running = true;
  // Both steps start on the io thread once it runs. Receiving is armed before the first query goes
  // out.
  asio::post(c.io, [&c] {
    c.Receive();
    c.SendQuery();
  });
  // A timeoutMs of 0 arms no deadline, so the search lasts until Cancel.
  if (timeoutMs != 0) {
    c.deadline.expires_after(std::chrono::milliseconds(timeoutMs));
    c.deadline.async_wait([&c](const asio::error_code& e) {
      if (!e) c.Finish(kOk);
    });
  }
  c.thread = std::thread([&c] { c.io.run(); });
  return kOk;
}

// Finish is posted so that `finished` and the socket are only touched on the io thread. If the
// deadline already finished the search, Cancel only joins the thread, and OnSearchDone is not
// called a second time.
void PeerDiscovery::Cancel() {
  Core& c = *core_;
  if (!c.thread.joinable()) return;
  if (c.running) asio::post(c.io, [&c] { c.Finish(kPeerCancelled); });
  c.thread.join();
}

// ---- the responder ----

struct PeerDiscoveryResponder::Core {
  asio::io_context io;
  asio::ip::udp::socket socket{io};
  asio::ip::udp::endpoint sender;
  uint8_t buffer[kReceiveBuffer] = {};
  std::thread thread;
  // SetPlayers writes the counts from the caller's thread while Answer reads them on the io
  // thread.
  std::mutex lock;  // guards the answer's counts
  DiscoveryAnswerWire answer{};
  // Read by BadQueries() from any thread.
  std::atomic<uint32_t> badQueries{0};
  uint16_t port = 0;

  // Stops once Stop has closed the socket. Otherwise it keeps listening after every datagram,
  // answered or not.
  void Receive() {
    socket.async_receive_from(asio::buffer(buffer), sender, [this](const asio::error_code& error, size_t size) {
      if (error == asio::error::operation_aborted || !socket.is_open()) return;
      if (!error) Answer(size);
      Receive();
    });
  }

  // A query that fails to decode is counted and gets no reply. A sound one gets the template with
  // the query's nonce and stamp copied in, which lets the searcher match the answer and measure
  // the round trip on its own clock. The reply is sent outside the lock.
  void Answer(size_t size) {
    DiscoveryQueryWire query{};
    if (DecodeDiscoveryQuery(buffer, size, query) != nullptr) {
      ++badQueries;
      return;
    }
    uint8_t bytes[sizeof(DiscoveryAnswerWire)];
    {
      std::lock_guard<std::mutex> hold(lock);
      answer.nonce = query.nonce;
      answer.sentMs = query.sentMs;
      EncodeDiscoveryAnswer(answer, bytes);
    }
    asio::error_code ignored;
    socket.send_to(asio::buffer(bytes), sender, 0, ignored);
  }
};

PeerDiscoveryResponder::PeerDiscoveryResponder() : core_(std::make_unique<Core>()) {}
PeerDiscoveryResponder::~PeerDiscoveryResponder() { Stop(); }

Status PeerDiscoveryResponder::Start(const std::string& bindAddress, uint16_t port, const std::string& sessionName,
                                     uint64_t instance, uint16_t hostPort) {
  // A running responder must be stopped before it can start again.
  if (core_->thread.joinable()) return kFail;
  core_ = std::make_unique<Core>();
  Core& c = *core_;
  // The name needs 1 to kDiscoveryNameSize - 1 bytes, so a zero byte always follows it in the
  // zeroed field. A hostPort of 0 would fail every searcher's "no session port" check.
  if (sessionName.empty() || sessionName.size() >= kDiscoveryNameSize || hostPort == 0) return kInvalidArg;
  asio::error_code error;
  asio::ip::address ip = bindAddress.empty() ? asio::ip::address(asio::ip::address_v4::any())
                                             : asio::ip::make_address(bindAddress, error);
  if (error) return kInvalidArg;
  const asio::ip::udp::endpoint local(ip, port);
  c.socket.open(local.protocol(), error);
  if (!error) c.socket.bind(local, error);
  if (error) {
    asio::error_code ignored;
    c.socket.close(ignored);
    return kFail;
  }
  // With port 0 the system picks one, and Port() reports it from here.
  c.port = c.socket.local_endpoint(error).port();
  {
    std::lock_guard<std::mutex> hold(c.lock);
    c.answer = DiscoveryAnswerWire{};
    c.answer.magic = kDiscoveryAnswerMagic;
    c.answer.instanceLow = static_cast<uint32_t>(instance);
    c.answer.instanceHigh = static_cast<uint32_t>(instance >> 32);
    c.answer.hostPort = hostPort;
    // Counts the host itself until SetPlayers is called. maxPlayers stays 0, meaning no limit.
    c.answer.players = 1;
    std::memcpy(c.answer.sessionName, sessionName.data(), sessionName.size());
  }
  c.badQueries = 0;
  asio::post(c.io, [&c] { c.Receive(); });
  c.thread = std::thread([&c] { c.io.run(); });
  return kOk;
}

// The values are not checked here. A searcher refuses an answer whose counts are out of range, for
// example zero players.
void PeerDiscoveryResponder::SetPlayers(uint32_t players, uint32_t maxPlayers) {
  std::lock_guard<std::mutex> hold(core_->lock);
  core_->answer.players = players;
  core_->answer.maxPlayers = maxPlayers;
}

uint16_t PeerDiscoveryResponder::Port() const { return core_->port; }
uint32_t PeerDiscoveryResponder::BadQueries() const { return core_->badQueries; }

// The close runs on the io thread, which aborts the pending receive, so io.run() returns and the
// join completes. The Core is kept, so BadQueries stays readable after Stop.
void PeerDiscoveryResponder::Stop() {
  Core& c = *core_;
  if (!c.thread.joinable()) return;
  asio::post(c.io, [&c] {
    asio::error_code ignored;
    c.socket.close(ignored);
  });
  c.thread.join();
  c.port = 0;
}

// Lists up IPv4 interface addresses with the others first and loopback last, so a small limit
// drops loopback first. A getifaddrs failure yields an empty list.
std::vector<std::string> LocalIpv4Addresses(size_t limit) {
  std::vector<std::string> outward;
  std::vector<std::string> loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (const ifaddrs* at = list; at != nullptr; at = at->ifa_next) {
    if (at->ifa_addr == nullptr || at->ifa_addr->sa_family != AF_INET || !(at->ifa_flags & IFF_UP)) continue;
    sockaddr_in address;
    // The family was checked to be AF_INET, so the address is read as a sockaddr_in.
    std::memcpy(&address, at->ifa_addr, sizeof address);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) == nullptr) continue;
    ((at->ifa_flags & IFF_LOOPBACK) ? loopback : outward).emplace_back(text);
  }
  freeifaddrs(list);
  outward.insert(outward.end(), loopback.begin(), loopback.end());
  if (outward.size() > limit) outward.resize(limit);
  return outward;
}

}  // namespace plat
