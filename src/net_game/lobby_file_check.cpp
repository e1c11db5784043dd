#include "net_game/lobby_file_check.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "app/app_object.h"
#include "app/log.h"
#include "net/game_messages.h"
#include "net/net_session.h"
#include "net/net_slots.h"
#include "net/session_message.h"
#include "net/text_message.h"
#include "platform/paths.h"
#include "records/game_params_block.h"
#include "records/text_field.h"
#include "sim/save_file.h"
#include "world/data_checksum.h"
#include "world/data_file_io.h"
#include "world/game_file.h"
#include "world/map_file.h"
#include "world/scenario_settings.h"
#include "world/text/scenario_def.h"
#include "world/world.h"

LobbyFileCheck g_lobbyFileCheck;

namespace {

constexpr const char* kLobbyMismatchHead = "Sync Error: ";
// The longest reason an account carries after its record: the loader's
// reasons are a line, and the host shows it in one.
constexpr size_t kAccountReasonMax = 200;

bool PrintableByte(char ch) { return ch >= 0x20 && ch < 0x7F; }

// A data file the scenario names, or the default one when it names none.
std::string LobbyDataFilePath(const char* name, const char* extension) {
  return DataFileReadPath(name && *name ? name : "DEFAULT", extension);
}

uint32_t LobbyFileSum(const std::string& path) {
  const auto bytes = plat::ReadFileBytes(path);
  return bytes ? DataFileChecksum(bytes->data(), bytes->size()) : 0;
}

int32_t LobbyOwnRegion(NetSession& session) {
  const NetSlot* slots = SessionSlots(session);
  const int32_t own = session.localSlot;
  if (!slots || !session.slotAssigned || own <= 0 || own >= kMaxPlayers) return 0;
  plat::CriticalSectionLock hold(session.slotLock);
  return slots[own].region;
}

void SendLobbyRecord(NetSession& session, const std::vector<uint8_t>& account, uint8_t region, uint32_t setup) {
  SessionMessage* m =
      BuildNetMessage(kSmSyncInfo, account.data(), static_cast<uint32_t>(account.size()), 0, region);
  if (!m) return;
  m->value = setup;
  (void)SendNetMessage(session, *m, 0);
  FreeNetMessage(m);
}

// What a joiner with that copy of the save at `path` is told.
std::string SaveCopyText(const std::string& path, SaveCopy copy) {
  if (copy == SaveCopy::kMissing)
    return "it has no copy of the host's saved game: a copy of the host's file belongs at " + path;
  return "its copy of the host's saved game (" + path + ") cannot be read";
}

// What a joiner's account says it found of the offered save.
SaveCopy AccountSaveCopy(const SyncInfo& account) {
  const auto copy = static_cast<SaveCopy>(account.stateWord);
  return copy == SaveCopy::kMissing || copy == SaveCopy::kUnreadable ? copy : SaveCopy::kSound;
}

// Why a joiner's copy cannot be read, as its account tells it: "" when it
// tells none, or tells one too long or not printable.
std::string AccountReason(const SessionMessage& message) {
  if (message.payloadLength <= kSyncInfoSize) return {};
  const size_t length = message.payloadLength - kSyncInfoSize;
  const char* text = reinterpret_cast<const char*>(message.payload + kSyncInfoSize);
  if (length > kAccountReasonMax || !std::all_of(text, text + length, PrintableByte)) {
    LogWrite(g_platform, "NetStage: the reason of %u bytes in the account of player %u ignored\n",
             static_cast<unsigned>(length), static_cast<unsigned>(message.from));
    return {};
  }
  return std::string(text, length);
}

}  // namespace

bool LobbyOffersSave(const World& world) {
  return (world.campaignMessage.flags & kGameParamsSavedGame) != 0 && world.campaignMessage.name[0] != '\0';
}

std::string LobbySavePath(const World& world) { return SaveGamePath(FieldText(world.campaignMessage.name)); }

SyncInfo LobbySyncInfo(const World& world) {
  // The readers keep the sums of what they last read, which in the front
  // end may be another game's: the files are summed as they lie.
  const bool saved = LobbyOffersSave(world);
  SyncInfo info = LocalSyncInfo(world, saved);
  const ScenarioSettings& s = world.scenario;
  if (saved) {
    // A saved game holds its game, map and people: the save itself stands
    // for them. Its sum is never 0, which would say "a scenario".
    const uint32_t sum = LobbyFileSum(LobbySavePath(world));
    info.saveSum = sum ? sum : 1;
    // The rule tables are read afresh, not saved: a difference splits the
    // game as surely as another save.
    info.scenarioId = SharedRulesChecksum(world);
  } else {
    const std::string game = s.gamfile ? s.gamfile : "";
    info.gameSum = LobbyFileSum(GameReadPath(game));
    info.mapSum = LobbyFileSum(MapReadPath(game));
    info.peopleSum = LobbyFileSum(LobbyDataFilePath(s.pplfile, ".PPL"));
  }
  info.unitSum = LobbyFileSum(LobbyDataFilePath(s.unifile, ".UNI"));
  info.terrainSum = LobbyFileSum(LobbyDataFilePath(s.terfile, ".TER"));
  info.techSum = LobbyFileSum(LobbyDataFilePath(s.ttrfile, ".TTR"));
  info.stateWord = static_cast<uint32_t>(LobbySaveCopy(world));
  return info;
}

std::vector<uint8_t> LobbyAccount(const World& world) {
  const std::array<uint8_t, kSyncInfoSize> record = EncodeSyncInfo(LobbySyncInfo(world));
  std::vector<uint8_t> account(record.begin(), record.end());
  if (LobbySaveCopy(world) != SaveCopy::kUnreadable) return account;
  std::string why = g_lobbyFileCheck.unreadable.substr(0, kAccountReasonMax);
  std::replace_if(why.begin(), why.end(), [](char ch) { return !PrintableByte(ch); }, '?');
  account.insert(account.end(), why.begin(), why.end());
  return account;
}

void SendLobbySyncInfo(NetSession& session, const World& world, uint8_t region, uint32_t setup) {
  SendLobbyRecord(session, LobbyAccount(world), region, setup);
}

std::vector<std::string> CheckLobbyJoiner(NetSession& session, const World& world, uint32_t slot, uint32_t player,
                                          const SyncInfo& theirs) {
  return CheckLobbyJoiner(session, slot, player, theirs, LobbySyncInfo(world));
}

std::vector<std::string> CheckLobbyJoiner(NetSession& session, uint32_t slot, uint32_t player, const SyncInfo& theirs,
                                          const SyncInfo& ours) {
  // In the lobby a line speaks for the sender's slot's region (or none).
  const std::vector<const char*> found = CompareSyncInfo(session, theirs, ours, LobbyOwnRegion(session));
  std::vector<std::string> lines(found.begin(), found.end());
  // The lines go first, so the joiner hears why before it is dropped. The
  // kick is for the player whose account was held, and takes its region
  // with it: the next person given the slot starts with none.
  if (!lines.empty()) (void)KickSlotPlayer(session, slot, player);
  return lines;
}

bool OfferLobbyGame(NetSession& session, World& world, const std::string& file, bool saved,
                    plat::CriticalSection* worldLock) {
  LobbyFileCheck& c = g_lobbyFileCheck;
  GameParamsBlock block;
  {
    std::optional<plat::CriticalSectionLock> hold;
    if (worldLock) hold.emplace(*worldLock);
    c.refusal.clear();
    // Every peer loads the whole save as the game starts: one this side's
    // loader refuses is judged here, before a peer could be asked to read
    // it or be dropped for the copy it has.
    std::string why;
    if (saved && plat::Failed(CheckSaveGame(world, file, nullptr, &why))) {
      c.refusedPick = file;
      c.refusedPickWhy = why;
      return false;
    }
    c.refusedPick.clear();
    c.refusedPickWhy.clear();
    GameParamsBlock& offered = world.campaignMessage;
    offered.flags &= ~kGameParamsSavedGame;
    // Each game offered has its own number: a joiner's account of the files
    // of one offered before is not taken for this one's.
    ++offered.word44;
    // A save names its scenario itself, as every peer reads it.
    if (!saved) SetFieldText(world.gameState.scenarioName, file);
    block = offered;
  }
  // Every peer, this one included, reads the game; the regions follow. The
  // set-up goes out from a copy with the world's lock let go, and what it
  // names is the world's again before this thread reads its own set-up.
  (void)SendGameSetup(session, file.c_str(), 0, saved ? 1 : 0, block);
  std::optional<plat::CriticalSectionLock> hold;
  if (worldLock) hold.emplace(*worldLock);
  world.campaignMessage = block;
  return true;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

std::string MismatchedFilesText(const World& world, const std::vector<std::string>& lines) {
  const ScenarioSettings& s = world.scenario;
  const std::string game = s.gamfile ? s.gamfile : "";
  const std::pair<const char*, std::string> kinds[] = {
      {"SCN", std::string(ScenarioDirectory(nullptr, false)) + FieldText(world.gameState.scenarioName) +
                  ".GMC, its player settings (PlayerSet\\) or a rule table (INI\\*.CSV, AI\\AIparams.CSV)"},
      {"GAM", GameReadPath(game)},
      {"MAP", MapReadPath(game)},
      {"PPL", LobbyDataFilePath(s.pplfile, ".PPL")},
      {"UNI", LobbyDataFilePath(s.unifile, ".UNI")},
      {"TER", LobbyDataFilePath(s.terfile, ".TER")},
      {"TTR", LobbyDataFilePath(s.ttrfile, ".TTR")},
      {"Save Game", LobbySavePath(world)},
  };
  std::string files;
  for (const std::string& line : lines)
    for (const auto& [kind, file] : kinds)
      if (line.find(std::string("Mismatched ") + kind + " File") != std::string::npos)
        files += (files.empty() ? "" : ", ") + file;
  return files.empty() ? "" : "; the files: " + files;
}

std::string OtherFilesText(const std::vector<std::string>& lines) {
  return "plays with other files (" + JoinedLines(lines) + ")";
}

SaveCopy LobbySaveCopy(const World& world) {
  return LobbyOffersSave(world) && LobbyGameRead(world) ? g_lobbyFileCheck.copy : SaveCopy::kSound;
}

std::string UnreadableSaveText(const World& world) {
  const std::string text = SaveCopyText(LobbySavePath(world), LobbySaveCopy(world));
  const std::string& why = g_lobbyFileCheck.unreadable;
  return LobbySaveCopy(world) == SaveCopy::kUnreadable && !why.empty() ? text + ": " + why : text;
}

std::string RefusedJoinerText(const World& world, const std::vector<std::string>& lines) {
  // Refused with a save it could not read: what its copy lacks is the news,
  // not that the files differ.
  if (LobbySaveCopy(world) != SaveCopy::kSound) return "the host refused this player: " + UnreadableSaveText(world);
  return "the host refused this player: its files differ from the host's (" + JoinedLines(lines) + ")" +
         MismatchedFilesText(world, lines);
}

std::vector<std::string> FileMismatchLines(const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const TextLine& line : lines)
    if (line.text.rfind(kLobbyMismatchHead, 0) == 0) out.push_back(line.text);
  return out;
}

void NoteLobbyGameRead(const World& world, bool loaded, const std::string& why) {
  g_lobbyFileCheck.read = world.campaignMessage.name[0] != '\0';
  g_lobbyFileCheck.loaded = g_lobbyFileCheck.read && loaded;
  g_lobbyFileCheck.readSetup = world.campaignMessage.word44;
  g_lobbyFileCheck.unreadable = g_lobbyFileCheck.loaded ? std::string() : why;
  // What the copy lacks is judged as it is read: the account and the
  // refusal both carry this.
  SaveCopy copy = SaveCopy::kSound;
  if (g_lobbyFileCheck.read && !g_lobbyFileCheck.loaded && LobbyOffersSave(world))
    copy = plat::GameFileExists(LobbySavePath(world)) ? SaveCopy::kUnreadable : SaveCopy::kMissing;
  g_lobbyFileCheck.copy = copy;
}

std::string LobbyGameUnreadable(const World& world) {
  return LobbyGameRead(world) && !g_lobbyFileCheck.loaded ? g_lobbyFileCheck.unreadable : std::string();
}

bool LobbyGameRead(const World& world) {
  const LobbyFileCheck& c = g_lobbyFileCheck;
  return c.read && c.readSetup == world.campaignMessage.word44 && world.campaignMessage.name[0];
}

bool LobbyGameLoaded(const World& world) { return LobbyGameRead(world) && g_lobbyFileCheck.loaded; }

void SendLobbyAccountWhenDue(NetSession& session, const World& world, plat::CriticalSection* worldLock) {
  LobbyFileCheck& c = g_lobbyFileCheck;
  std::optional<std::vector<uint8_t>> record;
  int32_t region = 0;
  {
    std::optional<plat::CriticalSectionLock> hold;
    if (worldLock) hold.emplace(*worldLock);
    if (session.isHost || !session.inSession || !LobbyGameRead(world)) return;
    region = LobbyOwnRegion(session);
    // The host takes an account only from a region's player.
    if (region <= 0 || region >= kMaxPlayers) return;
    if (c.sent && c.sentRegion == region && c.sentSetup == c.readSetup) return;
    record = LobbyAccount(world);
  }
  SendLobbyRecord(session, *record, static_cast<uint8_t>(region), c.readSetup);
  c.sent = true;
  c.sentRegion = static_cast<uint8_t>(region);
  c.sentSetup = c.readSetup;
}

void CheckLobbyAccount(NetSession& session, const World& world, const SessionMessage& message,
                       plat::CriticalSection* worldLock) {
  if (!session.isHost) return;
  if (message.payloadLength < kSyncInfoSize || !message.payload) {
    LogWrite(g_platform, "NetStage: an account of files of %u bytes from player %u ignored\n",
             static_cast<unsigned>(message.payloadLength), static_cast<unsigned>(message.from));
    return;
  }
  const int slot = FindSlotOfPlayer(session, message.from);
  if (slot <= static_cast<int>(kNetHostSlot) || slot >= kMaxPlayers) return;
  SyncInfo ours;
  {
    std::optional<plat::CriticalSectionLock> hold;
    if (worldLock) hold.emplace(*worldLock);
    if (message.value != world.campaignMessage.word44 || !world.campaignMessage.name[0]) return;
    ours = LobbySyncInfo(world);
  }
  std::string name;
  uint32_t players[kMaxPlayers] = {};
  {
    plat::CriticalSectionLock hold(session.slotLock);
    name = FieldText(SessionSlots(session)[slot].name);
    for (int s = 0; s < kMaxPlayers; ++s) players[s] = SessionSlots(session)[s].playerId;
  }
  // The lines and the kick go out with the world's lock let go.
  const SyncInfo theirs = DecodeSyncInfo(message.payload);
  const std::vector<std::string> lines =
      CheckLobbyJoiner(session, static_cast<uint32_t>(slot), message.from, theirs, ours);
  LobbyFileCheck& c = g_lobbyFileCheck;
  if (lines.empty()) {
    c.alikePlayer[slot] = message.from;
    c.alikeSetup[slot] = message.value;
    return;
  }
  c.alikePlayer[slot] = 0;
  std::optional<plat::CriticalSectionLock> hold;
  if (worldLock) hold.emplace(*worldLock);
  // A joiner without a sound copy of the offered save was told what its
  // copy lacks: the host reads the same.
  const SaveCopy copy = LobbyOffersSave(world) ? AccountSaveCopy(theirs) : SaveCopy::kSound;
  const std::string why = copy == SaveCopy::kUnreadable ? AccountReason(message) : std::string();
  if (copy != SaveCopy::kSound)
    c.refusal = name + " dropped: " + SaveCopyText(LobbySavePath(world), copy) + (why.empty() ? "" : ": " + why);
  else
    c.refusal = name + " " + OtherFilesText(lines) + ": dropped" + MismatchedFilesText(world, lines);
  std::copy(std::begin(players), std::end(players), std::begin(c.refusalPlayers));
  LogWrite(g_platform, "NetStage: %s\n", c.refusal.c_str());
}

void ForgetRefusalOnNewJoiner(const NetSlot* table) {
  LobbyFileCheck& c = g_lobbyFileCheck;
  for (int s = static_cast<int>(kNetHostSlot) + 1; s < kMaxPlayers && !c.refusal.empty(); ++s)
    if (table[s].state == kSlotHuman && table[s].playerId != c.refusalPlayers[s]) c.refusal.clear();
}

bool LobbyFilesAlike(NetSession& session, const World& world, int slot) {
  const NetSlot* slots = SessionSlots(session);
  if (!slots || slot <= 0 || slot >= kMaxPlayers) return false;
  uint32_t player = 0;
  {
    plat::CriticalSectionLock hold(session.slotLock);
    player = slots[slot].playerId;
  }
  const LobbyFileCheck& c = g_lobbyFileCheck;
  return player != 0 && c.alikePlayer[slot] == player && c.alikeSetup[slot] == world.campaignMessage.word44;
}
