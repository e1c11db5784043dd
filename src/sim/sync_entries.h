#pragma once
// Sync-check entries: once a turn, in a network game, each peer reduces
// parts of its state to byte checksums; a peer that is not the host sends
// them as command 0x8001 and the receiving side compares them with its own.
// Every sum covers record images with their pointer words counted as zero,
// so peers whose records sit at different addresses agree.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct World;
struct GameCommand;

enum SyncEntryType : int {
  kSyncCells = 0,     // one byte a map cell: its cell word
  kSyncCommands = 1,  // two bytes a player 0..31: the commands of the player that ran since the last entries
  kSyncUnits = 2,     // one byte a live unit on the map, at most kMaxSyncUnits
  kSyncPlayers = 3,   // six bytes a player 0..31
  kSyncSpotting = 4,  // one byte a map cell: its 32 bytes of the spotting map
  kSyncUnused = 5,    // never built
  kSyncEntryTypes
};

inline constexpr size_t kMaxSyncUnits = 10000;
inline constexpr size_t kSyncBytesPerPlayer = 6;
inline constexpr size_t kSyncCommandBytesPerPlayer = 2;

// The types the peers exchange and compare: every type that holds entries.
inline constexpr std::array<int, 5> kSyncExchanged = {kSyncCells, kSyncCommands, kSyncUnits, kSyncPlayers,
                                                      kSyncSpotting};
bool IsSyncExchanged(int type);

struct SyncEntries {
  std::array<std::vector<uint8_t>, kSyncEntryTypes> buffers;
  uint32_t stamp = 0;  // the tick they were computed at
  bool built = false;  // the exchanged types were built at the stamp
  uint32_t tooLargeShown = 0;  // one bit a type: its entries outgrew a command, and the log says so
  // The commands that ran in their simulation pass since the entries were
  // last built, by player: how many, and the sum of their bytes. Every peer
  // runs the same commands at the same ticks, so a command run on one peer
  // and not another shows here by the next turn's end, whatever it changed.
  // Turn thread only.
  std::array<uint32_t, 32> commandsRun{};
  std::array<uint32_t, 32> commandSums{};
};

// The entries of the game world (one set for the run).
extern SyncEntries g_syncEntries;
SyncEntries& SyncEntriesOf(World& world);

// The sum of `count` bytes.
uint32_t ByteSum(const uint8_t* bytes, size_t count);

// Builds one entry's checksum bytes into `out`; returns their number.
size_t BuildSyncEntry(World& world, int type, std::vector<uint8_t>& out);

// A command runs in its simulation pass: its part of the commands entry,
// the bytes of its record as it travels and of its payload, the sequence
// word (which each peer stamps for itself) aside.
void NoteCommandRun(World& world, const GameCommand& command);
// The game ends: no entries, and nothing counted towards the next.
void ClearSyncEntries(World& world);

// Network games only: stamps the entries with the current tick and builds
// the exchanged types (the commands entry from what ran since the last
// call, which starts counting anew); a peer that is not the host sends each
// as command 0x8001 unless noSend is set. Entries larger than a command's
// payload (the cells or spotting of a very large map) are not sent, and the
// log says so once. Called by the turn loop after each turn's days.
void ComputeSyncEntries(World& world, bool noSend);
// The exchanged types as ComputeSyncEntries would build them now, stamped
// with the current tick; nothing is stored, sent or counted anew.
SyncEntries BuildTurnEndSyncEntries(World& world);

// The entries as a save keeps them (its sync block, kSaveBlockSyncEntries):
// the stamp, then per type 0..5 its byte count and bytes; empty when none
// were built. The peers' entries of that turn end may still wait among the
// saved commands, and are compared with these once the game goes on.
std::vector<uint8_t> SyncEntriesSavePayload(World& world);
std::vector<uint8_t> SyncEntriesSavePayload(const SyncEntries& entries);
// Reads a save's sync block whole into `out` (an empty payload: the save
// has none, and `out` holds none built); false with the reason when the
// block is not sound.
bool ReadSyncEntriesSavePayload(std::span<const uint8_t> payload, SyncEntries& out, std::string& why);
// A loaded save's entries become the game's, none built when it had none;
// the commands counted towards the next entries start anew.
void RestoreSyncEntries(World& world, SyncEntries&& saved);

// Posts a command of the local player, due at the current tick plus the
// lead, with the two words and a copy of the payload, sending it to the peers.
void PostSyncCommand(World& world, uint32_t id, uint32_t arg28, uint32_t arg32, const uint8_t* payload,
                     size_t payloadLength);
