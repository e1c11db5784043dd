#include "net/command_backlog.h"

#include <cstdint>

#include "app/calendar.h"

namespace {
// Ticks from `now` to `tick`, 0 for a tick come; compared unsigned, as the
// command log compares them to run a command.
uint32_t Ahead(uint32_t now, uint32_t tick) { return tick > now ? tick - now : 0; }
}  // namespace

uint32_t LongestCommandLead(uint32_t commandLead) {
  const uint64_t longest = 2 * static_cast<uint64_t>(commandLead) + kGameDayMinutes;
  return longest > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(longest);
}

const char* CommandBacklog::Admit(uint32_t now, uint32_t commandLead, uint32_t due, size_t bytes) {
  if (Ahead(now, due) > LongestCommandLead(commandLead)) return "due too far ahead";
  // What has come due since has run (or runs now) and holds nothing.
  while (!waiting_.empty() && Ahead(now, waiting_.begin()->first) == 0) {
    bytes_ -= waiting_.begin()->second;
    waiting_.erase(waiting_.begin());
  }
  if (Ahead(now, due) == 0) return nullptr;
  if (bytes_ + bytes > kMaxWaitingCommandBytes) return "too many bytes of commands waiting";
  waiting_.emplace(due, bytes);
  bytes_ += bytes;
  return nullptr;
}

const char* CommandBacklog::Keep(uint32_t due, size_t bytes) {
  if (bytes_ + bytes > kMaxWaitingCommandBytes) return "too many bytes of commands waiting";
  waiting_.emplace(due, bytes);
  bytes_ += bytes;
  return nullptr;
}
