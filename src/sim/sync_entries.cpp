/*
 * Builds the sync-check entries that peers compare in a network game. They are one-byte
 * fingerprints, each the low byte of a byte sum, of the hex cells, the live units, parts of the
 * player records, the spotting map, and the count and byte sum of the commands each player has
 * run. NoteCommandRun adds to the per-player command counters as commands run. At turn end,
 * ComputeSyncEntries builds fresh buffers, zeroes those counters, swaps the buffers into the
 * shared SyncEntries under g_simulationLock and posts each exchanged type as a kCmdSyncCheck
 * command. The save functions write the stamp and buffers as little-endian length-prefixed blocks;
 * the read function checks every length before copying, and the restore function installs the
 * result.
 */
#include "sim/sync_entries.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "app/app_object.h"
#include "app/log.h"
#include "records/le_bytes.h"
#include "sim/command_log.h"
#include "sim/game_command.h"
#include "net/command_network.h"
#include "sim/command_post.h"
#include "sim/simulation_lock.h"
#include "records/unit_record.h"
#include "world/world.h"

SyncEntries g_syncEntries;

namespace {

// The sum covers unit image bytes 12 through 147.
constexpr size_t kUnitSumFrom = 12;   // the bytes after the unit's list links
constexpr size_t kUnitSumBytes = 136;

// A stretch of a record that holds a pointer word: counted as zero.
struct Hole {
  size_t at;
  size_t count;
};

// The byte sum of record bytes [from, from + count), the holes counted as zero.
uint32_t SumWithHoles(const uint8_t* record, size_t from, size_t count, std::initializer_list<Hole> holes) {
  // The hole's bytes are subtracted only over the part that overlaps the range. For range [0,120)
  // with a hole at 48 of 4, bytes 48 to 51 come back out. A hole outside the range takes nothing
  // off.
  uint32_t sum = ByteSum(record + from, count);
  for (const Hole& hole : holes) {
    const size_t begin = std::max(hole.at, from);
    const size_t end = std::min(hole.at + hole.count, from + count);
    if (begin < end) sum -= ByteSum(record + begin, end - begin);
  }
  return sum;
}

void BuildCells(const World& world, std::vector<uint8_t>& out) {
  out.reserve(world.cells.size());
  for (const HexCell& cell : world.cells) {
    const uint32_t w = cell.word;
    // One byte per cell: the sum of the word's four bytes, truncated. Word 0x01020304 gives 1 + 2
    // + 3 + 4 = 10.
    out.push_back(static_cast<uint8_t>((w & 0xFF) + ((w >> 8) & 0xFF) + ((w >> 16) & 0xFF) + (w >> 24)));
  }
}

void BuildUnits(World& world, std::vector<uint8_t>& out) {
  // The units lock is held for the whole walk of the list.
  WorldLockGuard hold(world, kLockUnits);
  UnitRecord* head = world.units;
  // The unit list is circular. The walk ends at null, on coming back to the head, or once
  // kMaxSyncUnits entries are written. Only units that are live, on the map (x or y nonzero), not
  // provisional and of nonzero strength add an entry.
  for (UnitRecord* unit = head; unit && out.size() < kMaxSyncUnits;) {
    const bool onMap = unit->x != 0 || unit->y != 0;
    if (IsUnitLive(*unit) && onMap && !(unit->unitFlags & kUnitProvisional) && unit->strength != 0.0f) {
      const auto* image = reinterpret_cast<const uint8_t*>(static_cast<const UnitImage*>(unit));
      out.push_back(static_cast<uint8_t>(ByteSum(image + kUnitSumFrom, kUnitSumBytes)));
    }
    unit = unit->next;
    if (unit == head) break;
  }
}

void BuildPlayers(const World& world, std::vector<uint8_t>& out) {
  constexpr size_t kSim = offsetof(PlayerRecord, simPolicy);
  constexpr size_t kPointer48 = offsetof(PlayerRecord, pointerSlot48);
  constexpr size_t kPolicy12 = kSim + offsetof(PlayerPolicyBlock, pointerSlot12);
  constexpr size_t kPolicy4900 = kSim + offsetof(PlayerPolicyBlock, pointerSlots4900);
  out.reserve(kMaxPlayers * kSyncBytesPerPlayer);
  for (const PlayerRecord& player : world.players) {
    const auto* r = reinterpret_cast<const uint8_t*>(&player);
    // Six sums per player, each cut to its low byte. The first two skip the pointer slots through
    // holes; the rest are fixed byte ranges of the record.
    const uint32_t sums[kSyncBytesPerPlayer] = {
        SumWithHoles(r, 0, 120, {{kPointer48, 4}}),
        SumWithHoles(r, kSim, sizeof(PlayerPolicyBlock), {{kPolicy12, 4}, {kPolicy4900, 12}}),
        ByteSum(r + 10168, 564),
        ByteSum(r + 10732, 1152),
        ByteSum(r + 11884, 428),
        ByteSum(r + 10168, 108),
    };
    for (uint32_t sum : sums) out.push_back(static_cast<uint8_t>(sum));
  }
}

// BuildCommands indexes commandsRun with every p below kMaxPlayers, so the array must have exactly
// that many slots.
static_assert(std::tuple_size_v<decltype(SyncEntries::commandsRun)> == kMaxPlayers);

void BuildCommands(const SyncEntries& entries, std::vector<uint8_t>& out) {
  out.reserve(kMaxPlayers * kSyncCommandBytesPerPlayer);
  for (size_t p = 0; p < kMaxPlayers; ++p) {
    out.push_back(static_cast<uint8_t>(entries.commandsRun[p]));
    out.push_back(static_cast<uint8_t>(entries.commandSums[p]));
  }
}

void ForgetCommandsRun(SyncEntries& entries) {
  entries.commandsRun.fill(0);
  entries.commandSums.fill(0);
}

void BuildSpotting(const World& world, std::vector<uint8_t>& out) {
  if (world.spottingMap.size() != world.cells.size() * kMaxPlayers) return;
  out.reserve(world.cells.size());
  for (size_t i = 0; i < world.cells.size(); ++i)
    out.push_back(static_cast<uint8_t>(ByteSum(world.spottingMap.data() + i * kMaxPlayers, kMaxPlayers)));
}

}  // namespace

// One set for the run, like the other network state the world keeps.
SyncEntries& SyncEntriesOf(World&) { return g_syncEntries; }

// Plain unsigned addition, which wraps modulo 2^32. A count of 0 gives 0.
uint32_t ByteSum(const uint8_t* bytes, size_t count) {
  uint32_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  return sum;
}

size_t BuildSyncEntry(World& world, int type, std::vector<uint8_t>& out) {
  // Cleared first, so a type with no builder returns size 0.
  out.clear();
  switch (type) {
    case kSyncCells: BuildCells(world, out); break;
    case kSyncCommands: BuildCommands(SyncEntriesOf(world), out); break;
    case kSyncUnits: BuildUnits(world, out); break;
    case kSyncPlayers: BuildPlayers(world, out); break;
    case kSyncSpotting: BuildSpotting(world, out); break;
    default: break;  // 5 is not built
  }
  return out.size();
}

void NoteCommandRun(World& world, const GameCommand& command) {
  // A command whose player number is past the table is not counted.
  if (command.player >= kMaxPlayers) return;
  // What travels, as it travels: the spare bytes a sender's record may hold
  // reach no peer, so they count as the zeros every receiver holds.
  uint8_t record[kGameCommandSize];
  EncodeGameCommandRecord(command, record);
  constexpr size_t kSequence = offsetof(GameCommandImage, sequence);
  // The 4-byte sequence word is left out of the sum: bytes before it, plus bytes after it to
  // kGameCommandSize, plus the payload.
  const uint32_t sum = ByteSum(record, kSequence) + ByteSum(record + kSequence + 4, kGameCommandSize - kSequence - 4) +
                       ByteSum(command.payload.data(), command.payload.size());
  SyncEntries& entries = SyncEntriesOf(world);
  entries.commandsRun[command.player] += 1;
  entries.commandSums[command.player] += sum;
}

void ClearSyncEntries(World& world) {
  SyncEntries& entries = SyncEntriesOf(world);
  // Swapping with an empty vector frees the storage, where clear would keep the capacity.
  for (std::vector<uint8_t>& buffer : entries.buffers) std::vector<uint8_t>().swap(buffer);
  entries.built = false;
  ForgetCommandsRun(entries);
}

bool IsSyncExchanged(int type) {
  return std::find(kSyncExchanged.begin(), kSyncExchanged.end(), type) != kSyncExchanged.end();
}

// Only the exchanged types are filled, in a fresh set stamped with the current tick. The shared
// entries are not touched here.
SyncEntries BuildTurnEndSyncEntries(World& world) {
  SyncEntries built;
  for (int type : kSyncExchanged) BuildSyncEntry(world, type, built.buffers[static_cast<size_t>(type)]);
  built.stamp = world.gameState.currentTick;
  built.built = true;
  return built;
}

void ComputeSyncEntries(World& world, bool noSend) {
  if (!IsNetworkGame(g_commandNet)) return;
  SyncEntries& entries = SyncEntriesOf(world);
  SyncEntries built = BuildTurnEndSyncEntries(world);
  // The next turn's entry counts the commands that run after this one.
  ForgetCommandsRun(entries);
  {
    // A save on another thread copies them under this lock.
    plat::CriticalSectionLock simulation(g_simulationLock);
    entries.stamp = built.stamp;
    entries.built = true;
    for (int type : kSyncExchanged)
      entries.buffers[static_cast<size_t>(type)].swap(built.buffers[static_cast<size_t>(type)]);
  }
  for (int type : kSyncExchanged) {
    const std::vector<uint8_t>& buffer = entries.buffers[static_cast<size_t>(type)];
    // The host and a noSend call still store the buffers, so a save keeps them; only the posting
    // is skipped.
    if (g_commandNet.role == kNetGameHost || noSend) continue;
    if (buffer.size() > kMaxCommandPayload) {
      const uint32_t bit = 1u << type;
      // One bit per type, so the log line is written once per type for as long as these entries
      // last. The buffer is never sent.
      if (!(entries.tooLargeShown & bit))
        LogWrite(g_platform, "Sync check: type %d has %zu entries, more than a command carries; not sent\n", type,
                 buffer.size());
      entries.tooLargeShown |= bit;
      continue;
    }
    // The type goes in arg28 and the stamp in arg32.
    PostSyncCommand(world, kCmdSyncCheck, static_cast<uint32_t>(type), entries.stamp, buffer.data(), buffer.size());
  }
}

std::vector<uint8_t> SyncEntriesSavePayload(World& world) { return SyncEntriesSavePayload(SyncEntriesOf(world)); }

// Layout: stamp, then a length word and the bytes of each buffer. Unbuilt entries give an empty
// payload. For example, with N buffers the payload size is 4 + 4N + the sum of the buffer lengths.
std::vector<uint8_t> SyncEntriesSavePayload(const SyncEntries& entries) {
  std::vector<uint8_t> out;
  if (!entries.built) return out;
  const auto put = [&out](uint32_t word) {
    const size_t at = out.size();
    out.resize(at + 4);
    le::Store32(out.data() + at, word);
  };
  put(entries.stamp);
  for (const std::vector<uint8_t>& buffer : entries.buffers) {
    put(static_cast<uint32_t>(buffer.size()));
    out.insert(out.end(), buffer.begin(), buffer.end());
  }
  return out;
}

bool ReadSyncEntriesSavePayload(std::span<const uint8_t> payload, SyncEntries& out, std::string& why) {
  out = SyncEntries{};
  // An empty payload stands for "nothing saved": out keeps built false and the read succeeds.
  if (payload.empty()) return true;
  size_t at = 0;
  const auto word = [&](uint32_t& value) {
    // at never passes payload.size(), so the subtraction cannot wrap.
    if (payload.size() - at < 4) return false;
    value = le::Load32(payload.data() + at);
    at += 4;
    return true;
  };
  uint32_t stamp = 0;
  if (!word(stamp)) {
    why = "its sync entries are cut short";
    return false;
  }
  for (size_t type = 0; type < out.buffers.size(); ++type) {
    uint32_t count = 0;
    // Each count is checked against the bytes left before the copy, so assign never reads past the
    // payload.
    if (!word(count) || count > payload.size() - at) {
      why = "its sync entries of type " + std::to_string(type) + " run past the block";
      return false;
    }
    out.buffers[type].assign(payload.begin() + static_cast<ptrdiff_t>(at),
                             payload.begin() + static_cast<ptrdiff_t>(at + count));
    at += count;
  }
  // Bytes left over after the last buffer are refused as well.
  if (at != payload.size()) {
    why = "its sync entries are followed by " + std::to_string(payload.size() - at) + " bytes of nothing";
    return false;
  }
  out.stamp = stamp;
  out.built = true;
  return true;
}

void RestoreSyncEntries(World& world, SyncEntries&& saved) {
  SyncEntries& entries = SyncEntriesOf(world);
  entries.buffers = std::move(saved.buffers);
  entries.stamp = saved.stamp;
  entries.built = saved.built;
  // Zeroed so that commands counted before the restore do not leak into the next entry.
  ForgetCommandsRun(entries);
}

void PostSyncCommand(World& world, uint32_t id, uint32_t arg28, uint32_t arg32, const uint8_t* payload,
                     size_t payloadLength) {
  // With no command log, nothing is posted. The command goes out as the local player's, and the
  // payload is copied only when both the pointer and the length are nonzero.
  CommandLog* log = CommandLogOf(world);
  if (!log) return;
  GameCommand c = MakeGameCommand(world.gameState, id, world.gameState.localPlayer);
  c.arg24 = 0;
  c.arg28 = arg28;
  c.arg32 = arg32;
  if (payload && payloadLength) c.payload.assign(payload, payload + payloadLength);
  c.payloadLength = static_cast<uint32_t>(c.payload.size());
  PostCommand(*log, std::move(c), true);
}
