/*
 * Loads and saves the technology table as one binary image: a header, one fixed-size slot per
 * technology starting at kTtrRecordsAt, and after techCount + 4 slots a string pool holding the
 * names and texts that records point at by pool offset. Loading checks the whole image before it
 * replaces the world's table, turns each offset into an owned text and zeroes the offset. Building
 * does the reverse, appending each text to a fresh pool. After a load, the per-player technology
 * state rows are widened to the new count, and each player's existing rows are kept.
 */
#include "world/tech_file.h"

#include <algorithm>
#include <cstring>

#include "world/data_checksum.h"
#include "world/data_file_io.h"
#include "records/le_bytes.h"
#include "world/world.h"

namespace {

// A text at a pool offset: none for 0; false when it is not a whole text of the pool.
bool TechPoolText(const uint8_t* pool, uint64_t poolSize, uint32_t offset, TableText& out) {
  // Offset 0 stands for no text. BuildTtrImage starts every pool with a zero byte, so no text is
  // ever stored there.
  if (offset == 0) return true;
  if (offset >= poolSize) return false;
  // The text must end with its zero inside the pool. With a pool of 16 bytes, a text at 12 that
  // has no zero in bytes 12 to 15 is refused.
  const void* end = std::memchr(pool + offset, 0, static_cast<size_t>(poolSize - offset));
  if (!end) return false;
  out.assign(std::string_view(reinterpret_cast<const char*>(pool + offset),
                              static_cast<const uint8_t*>(end) - (pool + offset)));
  return true;
}

// Returns 0 for no text, which TechPoolText reads back as none. Otherwise it appends the text with
// its terminating zero and returns where it starts, so the first text of a fresh pool lands at
// offset 1.
uint32_t AppendText(std::vector<uint8_t>& pool, const TableText& text) {
  if (!text) return 0;
  const auto offset = static_cast<uint32_t>(pool.size());
  const char* s = text.get();
  pool.insert(pool.end(), s, s + std::strlen(s) + 1);
  return offset;
}

}  // namespace

plat::Status LoadTtrImage(World& world, std::span<const uint8_t> image, const std::string& source) {
  if (image.size() < sizeof(TechHeader)) {
    LogRefusedFile(source, "shorter than its header");
    return plat::kFail;
  }
  TechHeader header;
  std::memcpy(&header, image.data(), sizeof header);
  // Checked before the count is widened to 64 bits, where a negative value would wrap to a huge
  // one.
  if (header.techCount < 0) {
    LogRefusedFile(source, "negative technology count");
    return plat::kFail;
  }
  // The pool starts right after the same techCount + 4 slots that BuildTtrImage gives the header
  // and records. Both terms are 32-bit values held in 64 bits, so neither this product nor the sum
  // below can overflow.
  const uint64_t poolAt = (static_cast<uint64_t>(header.techCount) + 4) * kTtrSlot;
  const uint64_t poolSize = header.stringPoolSize;
  if (poolAt + poolSize > image.size()) {
    LogRefusedFile(source, "its " + std::to_string(header.techCount) + " technologies and string pool run past its end");
    return plat::kFail;
  }
  const uint8_t* pool = image.data() + poolAt;
  std::vector<TechRecord> techs(static_cast<size_t>(header.techCount));
  for (size_t i = 0; i < techs.size(); ++i) {
    TechRecord& t = techs[i];
    std::memcpy(static_cast<TechImage*>(&t), image.data() + kTtrRecordsAt + i * kTtrSlot, sizeof(TechImage));
    if (!TechPoolText(pool, poolSize, t.nameSlot, t.name) || !TechPoolText(pool, poolSize, t.textSlot, t.text)) {
      LogRefusedFile(source, "technology " + std::to_string(i) + " has a text outside the string pool");
      return plat::kFail;
    }
    // The texts are now owned by the record, so the offsets into this image are cleared.
    t.nameSlot = t.textSlot = 0;
  }

  // The world is touched only after every record has passed, so a refused image leaves the old
  // table in place.
  world.techs.swap(techs);
  world.techHeader = header;
  // The checksum is taken over the image exactly as read. BuildTtrImage stores 0 in that word.
  world.techHeader.checksum = DataFileChecksum(image.data(), image.size());
  GrowTechStateRows(world);
  return plat::kOk;
}

plat::Status ReadTtrFile(World& world, std::string_view name) {
  const std::string path = DataFileReadPath(name, ".TTR");
  const auto file = ReadDataFile(path);
  if (!file) return plat::kFail;
  return LoadTtrImage(world, *file, path);
}

std::vector<uint8_t> BuildTtrImage(World& world) {
  TechHeader& h = world.techHeader;
  const size_t count = world.techs.size();
  std::vector<uint8_t> out((count + 4) * kTtrSlot, 0);
  std::vector<uint8_t> pool(1, 0);
  for (size_t i = 0; i < count; ++i) {
    const TechRecord& t = world.techs[i];
    TechImage image = t;
    image.nameSlot = AppendText(pool, t.name);
    image.textSlot = AppendText(pool, t.text);
    std::memcpy(out.data() + kTtrRecordsAt + i * kTtrSlot, &image, sizeof image);
  }
  // The pool is stored rounded up to 256 bytes; the padding is zeros.
  pool.resize((pool.size() + 256) & ~size_t{0xFF}, 0);
  h.techCount = static_cast<int32_t>(count);
  h.saved = FileStampNow();
  h.stringPoolSize = static_cast<uint32_t>(pool.size());
  std::memcpy(out.data(), &h, sizeof h);
  le::Store32(out.data() + offsetof(TechHeader, checksum), 0);  // the loaded copy carries it
  out.insert(out.end(), pool.begin(), pool.end());
  return out;
}

plat::Status WriteTtrFile(World& world, std::string_view name) {
  return WriteDataFile(DataFileWritePath(name, ".TTR"), BuildTtrImage(world));
}

// Swapping with an empty vector releases the storage as well as the elements.
void FreeTechTable(World& world) { std::vector<TechRecord>().swap(world.techs); }

// Rows are laid out player by player, with the technology count as the stride. Growing from 2 to 3
// technologies moves player 1's rows from 2 to 3 over to 3 to 4, and leaves row 5 and every new
// row default.
void GrowTechStateRows(World& world) {
  const size_t count = world.techs.size();
  // A negative recorded count is taken as 0, so all old rows are dropped.
  const int32_t oldCount = world.gameState.techCount > 0 ? world.gameState.techCount : 0;
  // Never shrinks, and does nothing when the count is unchanged.
  if (static_cast<size_t>(oldCount) >= count) return;
  std::vector<PlayerTechState> rows(kMaxPlayers * count, PlayerTechState{});
  for (size_t p = 0; p < static_cast<size_t>(kMaxPlayers); ++p) {
    const size_t from = p * static_cast<size_t>(oldCount);
    // When techRows is shorter than kMaxPlayers times the old count, only the rows it holds are
    // copied.
    if (from >= world.techRows.size()) break;
    const size_t n = std::min(static_cast<size_t>(oldCount), world.techRows.size() - from);
    std::copy_n(world.techRows.begin() + static_cast<ptrdiff_t>(from), n,
                rows.begin() + static_cast<ptrdiff_t>(p * count));
  }
  world.techRows.swap(rows);
  // Records the new stride so that the next grow reads the rows correctly.
  world.gameState.techCount = static_cast<int32_t>(count);
}
