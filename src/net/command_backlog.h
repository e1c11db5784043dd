#pragma once
// What a joiner's commands hold on the host until they are due. A peer
// stamps each command the command lead ahead of its own clock, and the
// progress check keeps every clock within the lead of the host's: a
// command due much later, or a peer with many bytes of commands waiting,
// is no game's doing. The host refuses both before it keeps or relays them.
#include <cstddef>
#include <cstdint>
#include <map>

#include "records/game_command_record.h"

// How far ahead of the host's clock a joiner's command may be due, for the
// game's command lead: twice the lead, and a game day's minutes more.
uint32_t LongestCommandLead(uint32_t commandLead);
// The bytes (records and payloads) a joiner may have waiting: sixteen of
// the largest commands.
inline constexpr size_t kMaxWaitingCommandBytes = 16 * size_t{kGameCommandSize + kMaxCommandPayload};

// One joiner's commands not yet due, by due tick. Used only by the host's
// check of that joiner's messages, on the peer's network thread.
class CommandBacklog {
 public:
  // A command of `bytes` due at `due`, checked at the host's tick `now`:
  // null when the joiner may have it waiting (it is counted), or why not.
  const char* Admit(uint32_t now, uint32_t commandLead, uint32_t due, size_t bytes);
  // The same while the host's game starts, its clock not yet set: counted
  // against the bytes that may wait, measured by no clock. What is counted
  // here comes due by the clock once it runs.
  const char* Keep(uint32_t due, size_t bytes);
  // The bytes waiting as of the last command admitted.
  size_t Bytes() const { return bytes_; }

 private:
  std::multimap<uint32_t, size_t> waiting_;
  size_t bytes_ = 0;
};
