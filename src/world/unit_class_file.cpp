/*
 * Reads and writes the .UNI class table. A file image is checked and decoded into a header and a
 * vector of records apart from the world, and only a fully staged table is swapped into the world.
 * After the swap the per-player design rows are widened to the new class count. StageUniFile runs
 * the same staging on a named file but leaves the world untouched. BuildUniImage goes the other
 * way: it stamps the world's header and lays each record into its own 256-byte slot, with the
 * checksum field written as 0.
 */
#include "world/unit_class_file.h"

#include <algorithm>
#include <cstring>

#include "platform/paths.h"
#include "world/data_checksum.h"
#include "world/data_file_io.h"
#include "records/le_bytes.h"
#include "world/world.h"

namespace {

// Copies the raw header bytes first, then reloads the four numeric fields through le::LoadField so
// they hold the file's little-endian values. The caller must supply at least
// sizeof(UnitClassHeader) bytes.
void DecodeHeader(const uint8_t* image, UnitClassHeader& h) {
  std::memcpy(&h, image, sizeof h);
  le::LoadField(image, offsetof(UnitClassHeader, size), h.size);
  le::LoadField(image, offsetof(UnitClassHeader, checksum), h.checksum);
  le::LoadField(image, offsetof(UnitClassHeader, version), h.version);
  le::LoadField(image, offsetof(UnitClassHeader, classCount), h.classCount);
}

}  // namespace

bool StageUniImage(std::span<const uint8_t> image, UnitClassHeader& header, std::vector<UnitClassRecord>& classes,
                   std::string& why) {
  // Requiring the whole 1024-byte header area first also keeps DecodeHeader's fixed-size read in
  // bounds.
  if (image.size() < kUniRecordsAt) {
    why = "shorter than its header";
    return false;
  }
  DecodeHeader(image.data(), header);
  // Checks against the writer's layout of (count + 4) slots of 256 bytes, in 64 bits so a huge
  // count cannot wrap. For example, 10 classes need 14 × 256 = 3584 bytes, so a 3583-byte image is
  // refused, and so is a negative count.
  if (header.classCount < 0 ||
      (static_cast<uint64_t>(header.classCount) + 4) * kUniSlot > static_cast<uint64_t>(image.size())) {
    why = "its " + std::to_string(header.classCount) + " classes do not fit its " + std::to_string(image.size()) +
          " bytes";
    return false;
  }
  // Every record starts value-initialised, so a record with no extra block never keeps data left
  // in `classes` from an earlier use.
  classes.assign(static_cast<size_t>(header.classCount), UnitClassRecord{});
  for (size_t i = 0; i < classes.size(); ++i) {
    const uint8_t* slot = image.data() + kUniRecordsAt + i * kUniSlot;
    UnitClassRecord& c = classes[i];
    // Only the UnitClassImage base of the record comes from the slot; hasExtra and the extra block
    // are set from it below.
    std::memcpy(static_cast<UnitClassImage*>(&c), slot, sizeof(UnitClassImage));
    // A nonzero extraSlot word is what marks that the slot also carries the extra block at +208.
    c.hasExtra = c.extraSlot != 0;
    if (c.hasExtra) std::memcpy(c.extra.data(), slot + kUniExtraAt, kUnitClassExtraSize);
  }
  return true;
}

bool StageUniFile(std::string_view name, std::vector<UnitClassRecord>& classes, std::string* refusal) {
  const std::string path = DataFileReadPath(name, ".UNI");
  const auto file = plat::ReadFileBytes(path);
  UnitClassHeader header;
  std::string why;
  if (file && !file->empty() && StageUniImage(*file, header, classes, why)) return true;
  // A missing or empty file reports the platform's read refusal, falling back to a fixed text. A
  // file that was read but failed staging keeps StageUniImage's own reason.
  if (!file || file->empty()) {
    why = plat::FileReadRefusal(path);
    if (why.empty()) why = "the file cannot be read";
  }
  if (refusal) *refusal = path + ": " + why;
  return false;
}

plat::Status LoadUniImage(World& world, std::span<const uint8_t> image, const std::string& source) {
  UnitClassHeader header;
  std::vector<UnitClassRecord> classes;
  std::string why;
  if (!StageUniImage(image, header, classes, why)) {
    LogRefusedFile(source, why);
    return plat::kFail;
  }
  // The old table ends up in the local vector and is freed on return, so a failed staging above
  // leaves the world's table as it was.
  world.unitClasses.swap(classes);
  world.unitClassHeader = header;
  world.unitClassHeader.checksum = DataFileChecksum(image.data(), image.size());
  // Runs after the swap because the row width is taken from world.unitClasses.size().
  GrowDesignBitRows(world);
  return plat::kOk;
}

plat::Status ReadUniFile(World& world, std::string_view name) {
  const std::string path = DataFileReadPath(name, ".UNI");
  const auto file = ReadDataFile(path);
  // When the file cannot be read, kFail returns at once and the world is untouched.
  if (!file) return plat::kFail;
  return LoadUniImage(world, *file, path);
}

std::vector<uint8_t> BuildUniImage(World& world) {
  UnitClassHeader& h = world.unitClassHeader;
  // These two writes change the world's own header, so the stamp and the count stay in the world
  // after the image is built.
  h.saved = FileStampNow();
  h.classCount = static_cast<int32_t>(world.unitClasses.size());
  // The image is zero-filled, so the gap between the header and slot 4 and the unused tail of each
  // slot are written as 0. For example, 10 classes give 3584 bytes.
  std::vector<uint8_t> out((world.unitClasses.size() + 4) * kUniSlot, 0);
  std::memcpy(out.data(), &h, sizeof h);
  // A file cannot carry its own checksum: the loaded copy takes it on read,
  // and the file keeps 0 so that writing what was read gives the same bytes.
  le::Store32(out.data() + offsetof(UnitClassHeader, checksum), 0);
  for (size_t i = 0; i < world.unitClasses.size(); ++i) {
    const UnitClassRecord& c = world.unitClasses[i];
    uint8_t* slot = out.data() + kUniRecordsAt + i * kUniSlot;
    UnitClassImage image = c;
    // A record flagged hasExtra but holding extraSlot 0 is written as 1, so the reader's nonzero
    // test finds its block. A record without an extra block is written as 0 even if extraSlot
    // held, say, 5.
    image.extraSlot = c.hasExtra ? (c.extraSlot ? c.extraSlot : 1u) : 0u;
    std::memcpy(slot, &image, sizeof image);
    if (c.hasExtra) std::memcpy(slot + kUniExtraAt, c.extra.data(), kUnitClassExtraSize);
  }
  return out;
}

plat::Status WriteUniFile(World& world, std::string_view name) {
  return WriteDataFile(DataFileWritePath(name, ".UNI"), BuildUniImage(world));
}

// Swapping with an empty temporary releases the vector's storage, which clear() would keep.
void FreeUnitClassTable(World& world) { std::vector<UnitClassRecord>().swap(world.unitClasses); }

void GrowDesignBitRows(World& world) {
  const size_t count = world.unitClasses.size();
  // A negative stored width counts as 0, so there are no old bytes to carry over.
  const int32_t oldWidth = world.gameState.designRowBytes > 0 ? world.gameState.designRowBytes : 0;
  if (static_cast<size_t>(oldWidth) >= count) return;
  // Rounds up to a multiple of 4: 5 classes give 8, and 8 stay 8.
  const size_t width = (count + 3) & ~size_t{3};
  std::vector<uint8_t> rows(kMaxPlayers * width, 0);
  for (size_t p = 0; p < static_cast<size_t>(kMaxPlayers); ++p) {
    const size_t from = p * static_cast<size_t>(oldWidth);
    // Copying is bounded by the buffer's real size. If it is shorter than kMaxPlayers × oldWidth,
    // only the bytes it has are copied and the rest stay 0. For example, widening 4 to 8 moves
    // player 1's bytes 4–7 to 8–11.
    if (from >= world.designRows.size()) break;
    const size_t n = std::min(static_cast<size_t>(oldWidth), world.designRows.size() - from);
    std::memcpy(rows.data() + p * width, world.designRows.data() + from, n);
  }
  world.designRows.swap(rows);
  world.gameState.designRowBytes = static_cast<int32_t>(width);
}
