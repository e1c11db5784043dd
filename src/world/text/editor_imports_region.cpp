// The region data import: the region records and the world economy from one
// spreadsheet, one key line per figure with a cell per region.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "world/data_file_io.h"
#include "records/le_bytes.h"
#include "world/region_figures.h"
#include "world/text/editor_imports.h"
#include "world/text/import_reader.h"
#include "world/text/policy_fields.h"
#include "world/world.h"

namespace {

// What the import builds before it replaces the world's records.
struct Staging {
  // Sized to kMaxPlayers when the import starts. Slot 0 is the world supplier; the file's regions
  // fill slots first to first + count - 1.
  std::vector<PlayerRecord> players;  // kMaxPlayers records
  std::vector<uint8_t> economy;
  // STARTPLAYER and NUMPLAYERSINFILE. Each key line supplies `count` cells, read into slots from
  // `first` on.
  int first = 0;  // S
  int count = 0;  // N
};

// Offsets from offsetof and FigureOffset are taken from the start of this byte view.
uint8_t* PlayerBytes(PlayerRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// How a key line's cells are stored.
enum class Kind {
  kByte,         // whole number 0..255 at the offset
  // For the Both kinds, `offset` is relative to a PlayerPolicyBlock, not to the record.
  kInt32Both,    // whole number into the offset in both policy copies (offset within the block)
  kByteBoth,     // 0..255 into the offset in both policy copies
  kBitBoth,      // lowest bit (yes/no for kBoolBitBoth) into bit `bit` of a policy word, both copies
  kBoolBitBoth,
  kReal,         // real at the offset
  kPercent,      // real given in percent, stored / 100
  // '@' (64) is bit 0, so "AC" sets bits 1 and 3.
  kMask,         // availability text: * all bits, letters from '@' up set bit c - 64
  kName,         // text into the 16-byte name
};

// `bit` is read only by the two bit kinds. The other keys leave it 0.
struct Key {
  const char* key;
  Kind kind;
  size_t offset;
  int bit = 0;
};

constexpr size_t FigureOffset(RegionFloat f) { return RegionFloatAt(f); }

// Each key names a line of the file. A key the file lacks leaves every chosen region's value as
// initialised. "loyalty;" is stored in efficiency as a percent.
const Key kPlayerKeys[] = {
    {"govtype;", Kind::kByte, offsetof(PlayerRecord, govtype)},
    {"loyalty;", Kind::kPercent, offsetof(PlayerRecord, efficiency)},
    {"worldavail;", Kind::kMask, kRegionWorldAvailAt},
    {"internalintegrity;", Kind::kReal, FigureOffset(kRegionInternalIntegrity)},
    {"externalintegrity;", Kind::kReal, FigureOffset(kRegionExternalIntegrity)},
    {"wmintegrity;", Kind::kReal, FigureOffset(kRegionWmIntegrity)},
    {"treatyintegrity;", Kind::kReal, FigureOffset(kRegionTreatyIntegrity)},
    {"aptitude;", Kind::kReal, FigureOffset(kRegionAptitude)},
    {"civapproval;", Kind::kReal, offsetof(PlayerRecord, approval)},
    {"milapproval;", Kind::kReal, offsetof(PlayerRecord, secondRating)},
    {"policyappeconomic;", Kind::kReal, FigureOffset(kRegionPolicyAppEconomic)},
    {"policyappmilitary;", Kind::kReal, FigureOffset(kRegionPolicyAppMilitary)},
    {"policyappsocial;", Kind::kReal, FigureOffset(kRegionPolicyAppSocial)},
    {"policyappforeign;", Kind::kReal, FigureOffset(kRegionPolicyAppForeign)},
    {"envrating;", Kind::kReal, FigureOffset(kRegionEnvRating)},
    {"subsidyrating;", Kind::kReal, FigureOffset(kRegionSubsidyRating)},
    {"creditrating;", Kind::kReal, offsetof(PlayerRecord, creditRating)},
    {"tourismrating;", Kind::kReal, FigureOffset(kRegionTourismRating)},
    {"literacy;", Kind::kReal, FigureOffset(kRegionLiteracy)},
    {"ageavg;", Kind::kReal, FigureOffset(kRegionAgeAvg)},
    {"lifeexp;", Kind::kReal, FigureOffset(kRegionLifeExp)},
    {"ageunder18;", Kind::kReal, FigureOffset(kRegionAgeUnder18)},
    {"ageover65;", Kind::kReal, FigureOffset(kRegionAgeOver65)},
    {"avgchildren;", Kind::kReal, FigureOffset(kRegionAvgChildren)},
    {"culturerating;", Kind::kReal, FigureOffset(kRegionCultureRating)},
    {"crimerate;", Kind::kReal, FigureOffset(kRegionCrimeRate)},
    {"popprofessional;", Kind::kReal, FigureOffset(kRegionPopProfessional)},
    {"popskilled;", Kind::kReal, FigureOffset(kRegionPopSkilled)},
    {"popunskilled;", Kind::kReal, FigureOffset(kRegionPopUnskilled)},
    {"popunemployed;", Kind::kReal, offsetof(PlayerRecord, unemployment)},
    {"popathome;", Kind::kReal, FigureOffset(kRegionPopAtHome)},
};

const Key kPlayerKeys2[] = {
    {"primerate;", Kind::kReal, FigureOffset(kRegionPrimeRate)},
    {"bondrate;", Kind::kReal, FigureOffset(kRegionBondRate)},
    {"tbillrate;", Kind::kReal, FigureOffset(kRegionTbillRate)},
    {"nationaldebtbase;", Kind::kReal, FigureOffset(kRegionNationalDebtBase)},
    {"uispendrecom;", Kind::kReal, FigureOffset(kRegionUiSpendRecom)},
    {"welfspendrecom;", Kind::kReal, FigureOffset(kRegionWelfSpendRecom)},
    {"pensspendrecom;", Kind::kReal, FigureOffset(kRegionPensSpendRecom)},
    {"inflation;", Kind::kReal, FigureOffset(kRegionInflation)},
    {"gdpservice;", Kind::kReal, offsetof(PlayerRecord, serviceAdd)},
    {"techmil;", Kind::kReal, FigureOffset(kRegionTechMil)},
    {"religionstate;", Kind::kByteBoth, offsetof(PlayerPolicyBlock, religionstate)},
};

const Key kPlayerKeys3[] = {
    {"pname[16];", Kind::kName, offsetof(PlayerRecord, name)},
    {"poprefugee;", Kind::kReal, FigureOffset(kRegionPopRefugee)},
    {"poppow;", Kind::kReal, FigureOffset(kRegionPopPow)},
    {"popreserve;", Kind::kReal, FigureOffset(kRegionPopReserve)},
    {"treasury;", Kind::kReal, offsetof(PlayerRecord, treasury)},
    {"gdpc;", Kind::kReal, offsetof(PlayerRecord, gdpPerCapita)},
    {"buyingpower;", Kind::kReal, FigureOffset(kRegionBuyingPower)},
    {"bwmmember;", Kind::kBoolBitBoth, offsetof(PlayerPolicyBlock, wageFlags), 2},
    {"defcon;", Kind::kInt32Both, offsetof(PlayerPolicyBlock, defcon)},
    {"bconscript;", Kind::kBitBoth, offsetof(PlayerPolicyBlock, militaryFlags), 0},
    {"mileffmod;", Kind::kReal, FigureOffset(kRegionMilEffMod)},
};

// The availability text: a star anywhere sets every bit; otherwise the
// leading characters from code 64 up set bit c - 64, up to the first one
// below 64. Characters past bit 31 cannot be stored and are refused.
bool ParseMask(const std::string& text, uint32_t& mask) {
  // A star wins wherever it stands: "AB*" sets all 32 bits.
  if (text.find('*') != std::string::npos) {
    mask = 0xFFFFFFFFu;
    return true;
  }
  mask = 0;
  for (const char c : text) {
    const int code = static_cast<unsigned char>(c);
    // The first character below '@' ends the text, so "A1B" sets only bit 1, and an empty text
    // gives 0.
    if (code < 64) break;
    // Codes above 95, such as lowercase letters, would shift past bit 31.
    if (code > 64 + 31) return false;
    mask |= 1u << (code - 64);
  }
  return true;
}

// Reads one cell of a key line into a region's record. False after an error.
bool ReadRegionCell(ImportReader& in, const Key& key, PlayerRecord& r) {
  uint8_t* bytes = PlayerBytes(r);
  // The record holds two policy copies, display and sim. The Both kinds write the same value into
  // each.
  uint8_t* display = reinterpret_cast<uint8_t*>(&r.displayPolicy);
  uint8_t* sim = reinterpret_cast<uint8_t*>(&r.simPolicy);
  bool present = false;
  switch (key.kind) {
    case Kind::kByte:
    case Kind::kByteBoth: {
      int64_t v = 0;
      if (!in.Int(key.key, 0, 255, v, &present)) return false;
      // When the reader reports no value for the cell, the record keeps what it had and reading
      // goes on.
      if (!present) return true;
      if (key.kind == Kind::kByte) {
        bytes[key.offset] = static_cast<uint8_t>(v);
      } else {
        display[key.offset] = static_cast<uint8_t>(v);
        sim[key.offset] = static_cast<uint8_t>(v);
      }
      return true;
    }
    case Kind::kInt32Both: {
      int64_t v = 0;
      if (!in.Int(key.key, INT32_MIN, INT32_MAX, v, &present)) return false;
      if (!present) return true;
      le::StoreI32(display + key.offset, static_cast<int32_t>(v));
      le::StoreI32(sim + key.offset, static_cast<int32_t>(v));
      return true;
    }
    case Kind::kBitBoth:
    case Kind::kBoolBitBoth: {
      bool on = false;
      if (key.kind == Kind::kBitBoth) {
        int64_t v = 0;
        // Any 32-bit integer is accepted and only its lowest bit counts: 3 turns the bit on, 2
        // turns it off.
        if (!in.Int(key.key, INT32_MIN, INT32_MAX, v, &present)) return false;
        on = (v & 1) != 0;
      } else if (!in.Bool(key.key, on, &present)) {
        return false;
      }
      if (!present) return true;
      // Each copy's word is loaded, changed and stored again, so the word's other bits are kept.
      for (uint8_t* block : {display, sim}) {
        uint32_t word = le::Load32(block + key.offset);
        word = on ? (word | (1u << key.bit)) : (word & ~(1u << key.bit));
        le::Store32(block + key.offset, word);
      }
      return true;
    }
    case Kind::kReal:
    case Kind::kPercent: {
      // The current value is handed to the reader in the cell's own units. For a percent, a stored
      // 0.85 goes in as 85, and a cell of 90 is stored as 0.9.
      float v = le::LoadF32(bytes + key.offset);
      if (key.kind == Kind::kPercent) v = v * 100.0f;
      if (!in.Real(key.key, v, &present)) return false;
      if (present) le::StoreF32(bytes + key.offset, key.kind == Kind::kPercent ? v / 100.0f : v);
      return true;
    }
    case Kind::kMask: {
      std::string text;
      if (!in.Text(key.key, text, &present)) return false;
      if (!present) return true;
      uint32_t mask = 0;
      if (!ParseMask(text, mask)) {
        in.FailColumn(key.key, "\"" + text + "\" names an availability beyond the 32 the mask holds");
        return false;
      }
      le::Store32(bytes + key.offset, mask);
      return true;
    }
    case Kind::kName: {
      std::string text;
      if (!in.Text(key.key, text, &present)) return false;
      if (!present) return true;
      char* name = reinterpret_cast<char*>(bytes + key.offset);
      // The buffer is cleared first, so a shorter new name leaves no tail of the old one, and at
      // most 15 bytes keep a terminating zero.
      std::memset(name, 0, sizeof r.name);
      std::memcpy(name, text.data(), std::min(text.size(), sizeof r.name - 1));
      return true;
    }
  }
  return true;
}

// A key line with a cell per chosen region; a missing key keeps the values.
bool ReadRegionKey(ImportReader& in, const Key& key, Staging& s) {
  // The key line gives one cell per chosen region, in slot order. The first rejected cell ends the
  // import.
  if (!in.FindLineKey(key.key)) return true;
  for (int p = s.first; p < s.first + s.count; ++p) {
    if (!ReadRegionCell(in, key, s.players[static_cast<size_t>(p)])) return false;
  }
  return true;
}

// Keys with an index: "stock[3];".
std::string Indexed(const char* stem, int index) { return std::string(stem) + "[" + std::to_string(index) + "];"; }

// The Key keeps the string's c_str pointer, so `key` must outlive the call, as it does here.
bool ReadRegionBytesKey(ImportReader& in, const std::string& key, Staging& s, size_t offset) {
  return ReadRegionKey(in, Key{key.c_str(), Kind::kByte, offset}, s);
}

// A per-product real of the region's product state.
bool ReadProductKey(ImportReader& in, const std::string& key, Staging& s, int product, size_t field, bool zeroIsOne,
                    size_t copyField) {
  // `copyField` lets one cell set two fields: efficiency is written into the base efficiency too.
  // With `zeroIsOne`, a cell of 0 is stored as 1.
  if (!in.FindLineKey(key.c_str())) return true;
  for (int p = s.first; p < s.first + s.count; ++p) {
    uint8_t* state = s.players[static_cast<size_t>(p)].products[product].bytes;
    float v = le::LoadF32(state + field);
    bool present = false;
    if (!in.Real(key.c_str(), v, &present)) return false;
    if (!present) continue;
    if (zeroIsOne && v == 0.0f) v = 1.0f;
    le::StoreF32(state + field, v);
    if (copyField != field) le::StoreF32(state + copyField, v);
  }
  return true;
}

// A world-market key: one real into the economy block.
bool ReadWorldKey(ImportReader& in, const std::string& key, Staging& s, size_t at, float scale, bool zeroIsOne,
                  size_t copyAt, PlayerRecord* marginCopy, int product) {
  // A single value for the world, not one per region. The block holds the value times `scale`, and
  // the current value is divided by it first. For wmproduction (scale 255), a cell of 2 is stored
  // as 510.
  if (!in.FindLineKey(key.c_str())) return true;
  float v = le::LoadF32(s.economy.data() + at) / scale;
  bool present = false;
  if (!in.Real(key.c_str(), v, &present)) return false;
  if (!present) return true;
  if (zeroIsOne && v == 0.0f) v = 1.0f;
  le::StoreF32(s.economy.data() + at, v * scale);
  if (copyAt != at) le::StoreF32(s.economy.data() + copyAt, v * scale);
  // Only the domestic margin passes a record. Its value is also set as the product's domestic
  // margin in both policy copies of that record, the world supplier.
  if (marginCopy) {
    for (PlayerPolicyBlock* block : {&marginCopy->displayPolicy, &marginCopy->simPolicy})
      SetProductReal(block->productPolicy[product], kProductDomesticMargin, v);
  }
  return true;
}

// Reads the key groups in a fixed sequence and stops at the first failure. It ends with in.ok(),
// so its result also reflects the reader's state after the last key.
bool ReadAll(ImportReader& in, Staging& s) {
  for (const Key& key : kPlayerKeys)
    if (!ReadRegionKey(in, key, s)) return false;
  // govtypeapprove[1] to [4] fill the four bytes from kRegionGovtypeApproveAt, and likewise for
  // govtypesuccess.
  for (int d = 1; d <= 4; ++d) {
    if (!ReadRegionBytesKey(in, Indexed("govtypeapprove", d), s, kRegionGovtypeApproveAt + static_cast<size_t>(d - 1)) ||
        !ReadRegionBytesKey(in, Indexed("govtypesuccess", d), s, kRegionGovtypeSuccessAt + static_cast<size_t>(d - 1)))
      return false;
  }
  for (int d = 0; d < kProductCount; ++d) {
    if (!ReadProductKey(in, Indexed("efficiency", d), s, d, kProductEfficiencyAt, false, kProductBaseEfficiencyAt) ||
        !ReadProductKey(in, Indexed("stock", d), s, d, kProductStockAt, false, kProductStockAt) ||
        !ReadProductKey(in, Indexed("demandppmod", d), s, d, kProductDemandPerPersonAt, true,
                        kProductDemandPerPersonAt))
      return false;
  }
  for (const Key& key : kPlayerKeys2)
    if (!ReadRegionKey(in, key, s)) return false;
  for (int d = 0; d < kRegionReligions; ++d) {
    // Each religion takes three bytes: percentpop, tolerance and fervor. Religion 2 uses bytes 6
    // to 8 past kRegionReligionsAt.
    const size_t at = kRegionReligionsAt + 3 * static_cast<size_t>(d);
    if (!ReadRegionBytesKey(in, Indexed("percentpop", d), s, at) ||
        !ReadRegionBytesKey(in, Indexed("tolerance", d), s, at + 1) ||
        !ReadRegionBytesKey(in, Indexed("fervor", d), s, at + 2))
      return false;
  }
  for (int d = 0; d < kSocialPrograms; ++d) {
    const std::string key = Indexed("socialrating", d);
    // The social ratings are consecutive 4-byte reals, one per program.
    if (!ReadRegionKey(in, Key{key.c_str(), Kind::kReal,
                               offsetof(PlayerRecord, socialLevels) + 4 * static_cast<size_t>(d)},
                       s))
      return false;
  }
  // Slot 0 is never among the regions read, since STARTPLAYER is at least 1. Its efficiency is set
  // here directly.
  s.players[0].efficiency = 1.0f;  // the world supplier is loyal to itself

  // The GDP per head is also written to its previous-value copy.
  if (!ReadWorldKey(in, "wmgdpc;", s, kWorldGdpPerHeadAt, 1.0f, false, kWorldPreviousGdpPerHeadAt, nullptr, 0) ||
      !ReadWorldKey(in, "wmprimerate;", s, kWorldPrimeRateAt, 1.0f, false, kWorldPrimeRateAt, nullptr, 0))
    return false;
  for (int d = 0; d < kProductCount; ++d) {
    // Each product has a 64-byte slot in the economy block. For product 2 the slot starts at 128,
    // and its production is at 132.
    const size_t at = static_cast<size_t>(d) * 64;
    if (!ReadWorldKey(in, Indexed("wmcost", d), s, at + 0, 1.0f, false, at + 0, nullptr, d) ||
        !ReadWorldKey(in, Indexed("wmproduction", d), s, at + 4, 255.0f, false, at + 4, nullptr, d) ||
        !ReadWorldKey(in, Indexed("wmprodperperson", d), s, at + 40, 1.0f, false, at + 40, nullptr, d) ||
        !ReadWorldKey(in, Indexed("wmprodmaxdemand", d), s, at + 36, 1.0f, false, at + 36, nullptr, d) ||
        !ReadWorldKey(in, Indexed("wmprodmaxmarket", d), s, at + 32, 1.0f, false, at + 32, nullptr, d) ||
        !ReadWorldKey(in, Indexed("wmdomesticmargin", d), s, at + 44, 1.0f, true, at + 44, &s.players[0], d) ||
        !ReadWorldKey(in, Indexed("wmprodoutput", d), s, at + 8, 255.0f, false, at + 8, nullptr, d) ||
        !ReadWorldKey(in, Indexed("wmprodused", d), s, at + 12, 1.0f, false, at + 12, nullptr, d))
      return false;
  }
  for (const Key& key : kPlayerKeys3)
    if (!ReadRegionKey(in, key, s)) return false;
  // The GDP per head's previous copy is its base.
  for (int p = s.first; p < s.first + s.count; ++p) {
    PlayerRecord& r = s.players[static_cast<size_t>(p)];
    // Copied after kPlayerKeys3, which holds gdpc, so the base takes the value just read.
    r.baseGdpPerCapita = r.gdpPerCapita;
  }
  return in.ok();
}

// Logs the refusal with the reader's path and message, and hands the message to the caller when it
// asked for one.
int32_t Refuse(ImportReader& in, std::string* error) {
  LogRefusedFile(in.path(), in.error());
  if (error) *error = in.error();
  return plat::kFail;
}

}  // namespace

// Reads the region count and start first, checks that they fit the game's records, then builds
// fresh staging and reads every key. Only after all of that succeeds are the world's records and
// economy replaced, so any refusal leaves the world as it was.
int32_t ReadPlayerCsv(World& world, const char* name, std::string* error) {
  ImportReader in;
  if (in.Load(name) < 0) return Refuse(in, error);

  Staging s;
  int64_t count = 0;
  int64_t first = 0;
  if (!in.FindLineKey("NUMPLAYERSINFILE")) {
    in.Fail("there is no NUMPLAYERSINFILE line");
    return Refuse(in, error);
  }
  // The range admits 0 so that an empty file gets its own message below.
  if (!in.Int("NUMPLAYERSINFILE", 0, kMaxPlayers, count)) return Refuse(in, error);
  if (count == 0) {
    in.Fail("NUMPLAYERSINFILE is 0: there is no region to read");
    return Refuse(in, error);
  }
  if (!in.FindLineKey("STARTPLAYER")) {
    in.Fail("there is no STARTPLAYER line");
    return Refuse(in, error);
  }
  // Slot 0 is excluded: it belongs to the world supplier.
  if (!in.Int("STARTPLAYER", 1, kMaxPlayers - 1, first)) return Refuse(in, error);
  const int recordCount = world.gameState.playerCount;
  // With STARTPLAYER 3 and NUMPLAYERSINFILE 5, regions 3 to 7 are read. Here 3 + 5 = 8, so
  // playerCount must be at least 8.
  if (first + count > recordCount) {
    in.Fail("regions " + std::to_string(first) + " to " + std::to_string(first + count - 1) +
            " do not fit the game's " + std::to_string(recordCount) + " region records");
    return Refuse(in, error);
  }
  s.first = static_cast<int>(first);
  s.count = static_cast<int>(count);

  // The table is rebuilt: fresh records and a fresh economy block.
  s.players.resize(kMaxPlayers);
  // Every record is zeroed and initialised, not only those in the range. Regions the file does not
  // cover lose their former values when the staging is copied in.
  std::memset(static_cast<void*>(s.players.data()), 0, sizeof(PlayerRecord) * s.players.size());
  for (PlayerRecord& record : s.players) PlayerRecordInit(record);
  s.economy.assign(kWorldEconomySize, 0);
  s.players[0].kind = kKindWorld;
  for (int p = s.first; p < s.first + s.count; ++p) {
    // Each region read is marked human and given its slot as its number.
    s.players[static_cast<size_t>(p)].kind = kKindHuman;
    s.players[static_cast<size_t>(p)].number = static_cast<uint8_t>(p);
  }

  if (!ReadAll(in, s)) return Refuse(in, error);

  // The whole staged array replaces world.players, slot 0 included.
  std::memcpy(static_cast<void*>(world.players), s.players.data(), sizeof world.players);
  world.worldEconomy = std::move(s.economy);
  // The loops over the regions run up to the highest player, so it is the
  // last region read, not the count (they differ when S is above 1).
  world.gameState.highestPlayer = s.first + s.count - 1;
  // The local player is always region 1, whatever STARTPLAYER was.
  world.gameState.localPlayer = 1;
  world.localPlayerRecord = &world.players[1];
  return plat::kOk;
}
