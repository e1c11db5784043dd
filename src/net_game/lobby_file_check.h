#pragma once
// The lobby's check of a joiner's files: before a game starts, a joiner
// that has read the game the host offers sends an account of the files it
// read, and the host holds it against its own; a joiner whose files differ
// is dropped before either side plays a day, each side naming the files.
// The game's lobby and the headless runner's both use this one check.
#include <cstdint>
#include <string>
#include <vector>

#include "net_game/sync_check.h"
#include "platform/threads.h"
#include "records/player_record.h"

struct NetSession;
struct NetSlot;
struct SessionMessage;
struct TextLine;
struct World;

// What a joiner found of the host's saved game when it read the game
// offered: its account carries it in the record's last word, which the
// lobby compares with nothing, so that the host's line says what the
// joiner was told. Anything else in that word counts as kSound.
enum class SaveCopy : uint32_t {
  kSound = 0,       // read whole, or no saved game offered
  kMissing = 1,     // no copy where the host's file belongs
  kUnreadable = 2,  // a copy the loader refuses
};

// The account of the files the offered scenario names (its game, map and
// data files, read now as they lie on disk), its definition and rule tables
// and the version: what two peers that will play the game alike agree on.
// For a saved game: the save file as it lies, its definition and rule
// tables, the data files and the version.
SyncInfo LobbySyncInfo(const World& world);
// Whether the game offered is a saved game, and where this side keeps it.
bool LobbyOffersSave(const World& world);
std::string LobbySavePath(const World& world);

// Joiner: the account it sends, that record's bytes; when its copy of the
// offered save cannot be read, the loader's reason follows them (printable,
// cut to a line, no terminator), so that the host's line gives it too.
std::vector<uint8_t> LobbyAccount(const World& world);
// Joiner: sends that account from its region for the host's set-up number
// `setup` (the word the host stamps on each game it offers).
void SendLobbySyncInfo(NetSession& session, const World& world, uint8_t region, uint32_t setup);

// Host: holds the account of the player `player` in `slot` against this
// side's; each difference is announced to every player with the line the
// sync check gives it, and a joiner whose files differ is dropped: that
// player, not a newcomer given the slot since. Returns those lines (none:
// alike).
std::vector<std::string> CheckLobbyJoiner(NetSession& session, const World& world, uint32_t slot, uint32_t player,
                                          const SyncInfo& theirs);
// The same against this side's account taken before (the caller may hold
// the world's lock for that, never for this: it sends).
std::vector<std::string> CheckLobbyJoiner(NetSession& session, uint32_t slot, uint32_t player, const SyncInfo& theirs,
                                          const SyncInfo& ours);

// Host: offers the game picked in the lobby, a scenario or (`saved`) a
// saved game, to every peer and to this side under a new set-up number.
// A saved game this side's loader refuses goes to no one and the game
// offered before stays: false, and the lobby's check keeps the pick and
// the loader's reason. The world is read and written under `worldLock`;
// the set-up is sent outside it.
bool OfferLobbyGame(NetSession& session, World& world, const std::string& file, bool saved,
                    plat::CriticalSection* worldLock);

// The files the lines speak of, as this side read them ("; the files:
// A, B"), or nothing when they name none.
std::string MismatchedFilesText(const World& world, const std::vector<std::string>& lines);
// The lines one after another, as a refusal quotes them.
std::string JoinedLines(const std::vector<std::string>& lines);
// What the host says of a joiner it dropped, and what the joiner hears.
std::string OtherFilesText(const std::vector<std::string>& lines);
// A joiner refused on a saved game it could not read hears that instead.
std::string RefusedJoinerText(const World& world, const std::vector<std::string>& lines);
// What a joiner's copy of the offered save lacks: where the copy belongs
// when there is none, else why it cannot be read.
std::string UnreadableSaveText(const World& world);
// What this side found of the save offered now (kSound when it offers
// none, or has not read it yet).
SaveCopy LobbySaveCopy(const World& world);
// The lines among those received that name a difference of files.
std::vector<std::string> FileMismatchLines(const std::vector<TextLine>& lines);

// The lobby's side of the check in the game, on the main thread.
struct LobbyFileCheck {
  // Joiner: the set-up whose game was read last, whether it was read
  // whole, and the region and set-up of the account sent last.
  bool read = false;
  bool loaded = false;
  uint32_t readSetup = 0;
  // Why the game of that set-up was not read whole, as the load dialogs
  // say it (empty when it was, or when no reason was given).
  std::string unreadable;
  // What its copy of a saved game offered then lacks.
  SaveCopy copy = SaveCopy::kSound;
  bool sent = false;
  uint8_t sentRegion = 0;
  uint32_t sentSetup = 0;
  // Host: per slot, the player whose files were found alike, and for which set-up.
  uint32_t alikePlayer[kMaxPlayers] = {};
  uint32_t alikeSetup[kMaxPlayers] = {};
  // The last joiner the host dropped, as it names it, and who held each
  // slot then.
  std::string refusal;
  uint32_t refusalPlayers[kMaxPlayers] = {};
  // Host: the saved game picked last that this side's loader refused
  // (empty when the last pick was offered), and why.
  std::string refusedPick;
  std::string refusedPickWhy;
};
extern LobbyFileCheck g_lobbyFileCheck;

// The front end read the game of the host's set-up (`loaded`: whole; else
// `why` says what stood in the way).
void NoteLobbyGameRead(const World& world, bool loaded, const std::string& why = {});
// Why the game offered now was not read whole here ("" when it was, or
// when it was not read yet).
std::string LobbyGameUnreadable(const World& world);
// Joiner: whether the game the host offers now was read, and read whole.
bool LobbyGameRead(const World& world);
bool LobbyGameLoaded(const World& world);
// Joiner: sends the account once it has a region and has read the game of
// the host's latest set-up, and again when either changes. The world is
// read under `worldLock` (when given) and the account sent after.
void SendLobbyAccountWhenDue(NetSession& session, const World& world, plat::CriticalSection* worldLock);
// Host: a joiner's account (session message 101 in the front end). One
// for a game offered before this one is not this game's and is left. The
// world is read under `worldLock`; the refusal is sent outside it.
void CheckLobbyAccount(NetSession& session, const World& world, const SessionMessage& message,
                       plat::CriticalSection* worldLock);
// Host: a joiner come since the last refusal (the one refused joining
// again among them) makes it old news. The table is read under its lock.
void ForgetRefusalOnNewJoiner(const NetSlot* table);
// Host: whether the person in the slot sent an account of the game now
// offered that matched.
bool LobbyFilesAlike(NetSession& session, const World& world, int slot);
