/*
 * Reads and writes map images: a header, one 8-byte image per cell, optional side parts chosen by
 * the header's part flags, fixed label slots and a string pool of label texts. ReadMapFile takes
 * bytes from disk or from a caller's buffer. StageMapImage then has ParseMapImage check the whole
 * image and build cells, stacks and labels into a StagedMap. Only after that succeeds does
 * CommitStagedMap free the world's map and swap the staged vectors in, so a refused image leaves
 * the world as it was. BuildMapImage lays the world out in the same order the reader expects, and
 * WriteMapFile stores that image under the write folder.
 */
#include "world/map_file.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/app_object.h"
#include "app/log.h"
#include "platform/fpenv.h"
#include "platform/paths.h"
#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "world/data_checksum.h"
#include "world/hex_extra.h"
#include "records/le_bytes.h"
#include "world/map_data.h"
#include "world/map_folders.h"
#include "world/map_imagery.h"
#include "world/id_lookups.h"
#include "world/world.h"

// A map read but not yet in the world. Until it is handed over it owns the
// stacks and labels it made.
struct StagedMap {
  MapHeader header{};
  std::vector<HexCell> cells;
  // One byte per cell, 0xFF for each cell when the image has none.
  std::vector<uint8_t> cellBytes;
  // Always 32 bytes per cell once parsed, all zero when the image has no blocks.
  std::vector<uint8_t> cellBlocks;
  // One word per cell only when the image has summaries, otherwise empty.
  std::vector<uint32_t> cellSummary;

  StagedMap() = default;
  // Copies are deleted because the destructor frees the cells' stacks, and a copy would free them
  // twice.
  StagedMap(const StagedMap&) = delete;
  StagedMap& operator=(const StagedMap&) = delete;
  // On a refused parse this frees the stacks and labels already made; after a commit it frees
  // whatever the swap left in the staged cells.
  ~StagedMap() {
    for (HexCell& cell : cells) FreeHexStack(cell);
  }
};

namespace {

constexpr size_t kCellBlockSize = 32;

// The folder must end in its separator: "MAPS\\" and "EUROPE" give "MAPS\\EUROPE.MAP".
std::string MapPath(const char* folder, std::string_view name) {
  std::string path = folder;
  path += name;
  path += ".MAP";
  return path;
}

// Side parts sit in this order after the cell images; with all three flags a cell takes 1 + 32 + 4
// = 37 bytes more.
size_t SidePartBytesPerCell(uint8_t partFlags) {
  size_t n = 0;
  if (partFlags & kMapPartCellBytes) n += 1;
  if (partFlags & kMapPartCellBlocks) n += kCellBlockSize;
  if (partFlags & kMapPartSummaries) n += 4;
  return n;
}

// Copies exactly length bytes and adds the terminator itself.
char* CopyText(const char* text, size_t length) {
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

// The widest hex a map has, in kilometres: ranges, movement and a
// region's area count in it.
constexpr uint32_t kWidestHex = 75;
// No settlement holds more people than the world does.
constexpr float kMostLabelPeople = 1e10f;

std::string FigureText(float v) {
  char text[32];
  plat::FormatText(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// The header's own sizes and the figures the game computes with: a size
// word this reader does not share means another layout, and a scale that
// is not a number spreads to every range and area.
bool MapHeaderFiguresHold(const MapHeader& h, std::string& why) {
  // All three size words must match at once, or the offsets below would follow another layout.
  if (h.size != kMapHeaderSize || h.terrainRecordSize != kTerrainRecordSize || h.labelSize != kHexLabelSize) {
    why = "its header gives record sizes " + std::to_string(h.size) + ", " + std::to_string(h.terrainRecordSize) +
          " and " + std::to_string(h.labelSize) + ", not 672, 164 and 48";
    return false;
  }
  if (h.hexScale > kWidestHex) {
    why = "its hex scale " + std::to_string(h.hexScale) + " is outside 0 to " + std::to_string(kWidestHex);
    return false;
  }
  // The scale's bound is the widest hex squared over 400: 75 x 75 / 400 = 14.0625, so 14.0625
  // reads and anything above is refused.
  const struct {
    float value;
    const char* name;
    float high;
  } figures[] = {{h.scaleSquared, "scale", kWidestHex * kWidestHex / 400.0f},
                 {h.tuning[0], "temperature factor", 100.0f},
                 {h.tuning[1], "rainfall factor", 100.0f},
                 {h.tuning2[0], "value scale", 100.0f},
                 {h.tuning2[1], "population scale", 100.0f}};
  for (const auto& f : figures) {
    // A NaN fails isfinite here, since it would pass both comparisons.
    if (!std::isfinite(f.value) || f.value < 0.0f || f.value > f.high) {
      why = std::string("its ") + f.name + " " + FigureText(f.value) + " is outside 0 to " + FigureText(f.high);
      return false;
    }
  }
  return true;
}

// Checks the image and builds the map from it. On failure `why` says what is
// wrong and nothing outside `out` has changed.
bool ParseMapImage(std::span<const uint8_t> data, const UnitIdLookup& lookup, StagedMap& out, std::string& why) {
  // Offsets below are worked in 64 bits, so header counts near 2^32 cannot wrap past the file size
  // check.
  const uint64_t size = data.size();
  if (size < kMapHeaderBlock) {
    why = "shorter than its header";
    return false;
  }
  MapHeader& h = out.header;
  DecodeMapHeader(data.data(), h);
  if (h.version < kMapOldestVersion || h.version > kMapVersion) {
    why = "version " + std::to_string(h.version) + " is not one this program reads";
    return false;
  }
  if (h.cellSize != kMapCellImageSize) {
    why = "cell size " + std::to_string(h.cellSize) + " is not 8";
    return false;
  }
  // The product is taken in 64 bits: a width of 0x80000006 cannot wrap down to a small cell count.
  if (h.width <= 0 || h.height <= 0 || h.width > kMaxMapSide || h.height > kMaxMapSide ||
      static_cast<int64_t>(h.width) * h.height != h.cellCount) {
    why = "its size " + std::to_string(h.width) + " x " + std::to_string(h.height) + " does not match its " +
          std::to_string(h.cellCount) + " cells";
    return false;
  }
  if (h.labelCount < 0) {
    why = "negative label count";
    return false;
  }
  if (!MapHeaderFiguresHold(h, why)) return false;
  const uint64_t cellCount = static_cast<uint64_t>(h.cellCount);
  const uint64_t cellsAt = kMapHeaderBlock;
  const uint64_t sidesAt = cellsAt + cellCount * kMapCellImageSize;
  // For a 6 x 4 map with summaries only, cells start at 1024, side parts at 1024 + 24 x 8 = 1216
  // and labels at 1216 + 24 x 4 = 1312.
  const uint64_t labelsAt = sidesAt + cellCount * SidePartBytesPerCell(h.partFlags);
  const uint64_t labelsEnd = labelsAt + static_cast<uint64_t>(h.labelCount) * kHexLabelSlot;
  if (labelsEnd > size) {
    why = "its cells, side parts and labels run past the end of the file";
    return false;
  }
  const uint64_t poolAt = h.stringPoolOffset;
  const uint64_t poolSize = h.stringPoolSize;
  // Both are 32-bit words, so their sum cannot overflow 64 bits.
  if (poolAt + poolSize > size) {
    why = "its string pool runs past the end of the file";
    return false;
  }
  const uint8_t* pool = data.data() + poolAt;

  // Label texts first: a label that names text outside the pool spoils the file.
  for (int32_t i = 0; i < h.labelCount; ++i) {
    const uint32_t textAt = le::Load32(data.data() + labelsAt + static_cast<uint64_t>(i) * kHexLabelSlot);
    if (textAt == 0) continue;
    // Text offset 0 means no text. Any other offset must lie inside the pool with a zero byte
    // before the pool's end, so the strlen below stays within it. This runs before any cell is
    // built.
    if (textAt >= poolSize || !std::memchr(pool + textAt, 0, poolSize - textAt)) {
      why = "label " + std::to_string(i) + " has a text outside the string pool";
      return false;
    }
  }

  const size_t n = static_cast<size_t>(cellCount);
  // From here the stacks made belong to the staged map, and a later refusal leaves them to its
  // destructor.
  out.cells.assign(n, HexCell{});
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* image = data.data() + cellsAt + i * kMapCellImageSize;
    const uint32_t unitId = le::Load32(image);
    out.cells[i].word = le::Load32(image + 4);
    // A nonzero id always gets a stack, even when the lookup is empty or finds no unit; the lead
    // is then null.
    if (unitId != 0) MakeHexStack(out.cells[i])->lead = lookup ? lookup(unitId) : nullptr;
  }
  const uint8_t* side = data.data() + sidesAt;
  if (h.partFlags & kMapPartCellBytes) {
    out.cellBytes.assign(side, side + n);
    side += n;
  } else {
    out.cellBytes.assign(n, 0xFF);
  }
  out.cellBlocks.assign(n * kCellBlockSize, 0);
  if (h.partFlags & kMapPartCellBlocks) {
    std::memcpy(out.cellBlocks.data(), side, n * kCellBlockSize);
    side += n * kCellBlockSize;
  }
  // Without summaries cellSummary stays empty rather than zero-filled.
  if (h.partFlags & kMapPartSummaries) {
    out.cellSummary.resize(n);
    for (size_t i = 0; i < n; ++i) out.cellSummary[i] = le::Load32(side + i * 4);
  }

  // A refusal in this pass comes after cells are built; only the staged map holds them, so the
  // world is still untouched.
  for (int32_t i = 0; i < h.labelCount; ++i) {
    HexExtraImage image;
    DecodeHexExtra(data.data() + labelsAt + static_cast<uint64_t>(i) * kHexLabelSlot, image);
    // The settlement's people beyond its terrain's: they count into its
    // region's population every day.
    const float people = le::LoadF32(image.bytes4);
    if (!std::isfinite(people) || people < 0.0f || people > kMostLabelPeople) {
      why = "label " + std::to_string(i) + " holds " + FigureText(people) + " people, outside 0 to 1e+10";
      return false;
    }
    // Labels off the map are dropped; columns wrap.
    if (image.y < 0 || image.y >= h.height || image.x >= h.width) continue;
    const int32_t x = WrapX(image.x, h.width);
    HexCell& cell = out.cells[static_cast<size_t>(image.y) * static_cast<size_t>(h.width) + x];
    HexUnitStack* stack = MakeHexStack(cell);
    // Of two labels for one hex the later one stands.
    FreeHexExtra(stack->extra);
    auto* extra = new HexExtra{};
    // The image's text field holds a pool offset, so it is zeroed; the label's own text member
    // gets a heap copy of the string instead.
    static_cast<HexExtraImage&>(*extra) = image;
    extra->HexExtraImage::text = 0;
    extra->x = static_cast<int16_t>(x);
    if (image.text != 0) {
      const char* text = reinterpret_cast<const char*>(pool + image.text);
      extra->text = CopyText(text, std::strlen(text));
    }
    stack->extra = extra;
  }
  return true;
}

// Rounds half to even, whatever the floating-point mode.
int64_t RoundNearest(double v) {
  // Ties go to the even integer: 2.5 gives 2, 3.5 gives 4, and -0.5 floors to -1 with frac 0.5 and
  // odd i, so it gives 0.
  const double r = std::floor(v);
  const double frac = v - r;
  int64_t i = static_cast<int64_t>(r);
  if (frac > 0.5 || (frac == 0.5 && (i & 1))) ++i;
  return i;
}

// The low byte of the strength times 240, rounded.
uint32_t StrengthByte(float strength) {
  const double v = static_cast<double>(strength) * 240.0;
  // Values beyond this bound would make the conversion to int64 undefined, so they give 0 along
  // with NaN and infinity.
  if (!std::isfinite(v) || v >= 9.0e15 || v <= -9.0e15) return 0;
  // Only the low byte is kept: strength 0.5 gives 120 (0x78), and 1.0 gives 240 (0xF0).
  return static_cast<uint32_t>(RoundNearest(v)) & 0xFFu;
}

// What a map file keeps of a hex's lead unit, for units made again on load.
uint32_t CellSummaryOf(const UnitRecord& lead) {
  // The class goes in as a whole signed word: a class below 4000 fills the
  // upper bits too, and the loader then makes no unit for the hex.
  uint32_t summary = static_cast<uint32_t>(static_cast<int32_t>(lead.classIndex) - 4000);
  // Class 4005 with strength 0.5, heading 3 and an active unit gives 0x03007805.
  summary |= StrengthByte(lead.strength) << 8;
  const bool active = IsUnitLive(lead) && !(lead.orders[15] & kPostureInReserve);
  uint32_t marker = lead.heading & 0x0Fu;
  // The heading's low four bits form the marker, and bit 0 set means not active: heading 0x12 held
  // in reserve gives marker 3.
  if (!active) marker |= 1;
  summary |= marker << 24;
  return summary;
}

}  // namespace

std::string MapReadPath(std::string_view name) {
  // The editor both reads and writes CUSTOM; outside it a map may be read from CUSTOM but is
  // written to MAPS.
  const bool custom = ReadsCustomFolder();
  return MapPath(custom ? "CUSTOM\\" : "MAPS\\", name);
}

std::string MapWritePath(std::string_view name) {
  return MapPath(InMapEditor() ? "CUSTOM\\" : "MAPS\\", name);
}

plat::Status ReadMapFile(World& world, std::string_view name, std::span<const uint8_t> buffer) {
  // A null buffer means read from disk at the read path; otherwise the buffer is the image, and
  // name serves only in messages.
  const bool fromFile = buffer.data() == nullptr;
  const std::string path = fromFile ? MapReadPath(name) : std::string(name);
  std::optional<std::vector<uint8_t>> file;
  if (fromFile) {
    file = plat::ReadFileBytes(path);
    // An empty file is refused like one that cannot be read.
    if (!file || file->empty()) {
      std::string why = plat::FileReadRefusal(path);
      if (why.empty()) why = "the file cannot be read";
      LogWrite(g_platform, "Map file %s could not be read: %s.\n", path.c_str(), why.c_str());
      return plat::kFail;
    }
    // The span views the file's vector, which lives until this function returns.
    buffer = *file;
  }

  std::string why;
  StagedMapPtr staged = StageMapImage(buffer, [&world](uint32_t id) { return FindUnitById(world, id); }, why);
  if (!staged) {
    LogWrite(g_platform, "Map file %s refused: %s.\n", path.c_str(), why.c_str());
    return plat::kFail;
  }
  std::optional<uint32_t> checksum;
  // Only disk reads take a checksum; a buffer read keeps the header's word, which written images
  // store as 0.
  if (fromFile) checksum = DataFileChecksum(buffer.data(), buffer.size());
  CommitStagedMap(world, *staged, checksum);
  return plat::kOk;
}

void StagedMapDeleter::operator()(StagedMap* map) const { delete map; }

size_t StagedMapCellCount(const StagedMap& map) { return map.cells.size(); }
const MapHeader& StagedMapHeader(const StagedMap& map) { return map.header; }
std::span<const HexCell> StagedMapCells(const StagedMap& map) { return map.cells; }

StagedMapPtr StageMapImage(std::span<const uint8_t> image, const UnitIdLookup& lookup, std::string& why) {
  StagedMapPtr staged(new StagedMap);
  if (!ParseMapImage(image, lookup, *staged, why)) return nullptr;
  return staged;
}

void CommitStagedMap(World& world, StagedMap& staged, std::optional<uint32_t> fileChecksum) {
  // The world's map is freed only after parsing succeeded.
  FreeMapData(world);
  world.mapHeader = staged.header;
  world.cells.swap(staged.cells);
  world.cellBytes.swap(staged.cellBytes);
  world.cellBlocks.swap(staged.cellBlocks);
  world.cellSummary.swap(staged.cellSummary);
  if (fileChecksum) world.mapHeader.checksum = *fileChecksum;
  // A missing picture does not spoil the map.
  (void)LoadMapImagery(world.mapHeader);
  PrepareMapBuffers(world);
}

std::vector<uint8_t> BuildMapImage(World& world, bool forSaveGame) {
  // The lock is held for the whole build, so cells, stacks and labels are read in one consistent
  // state.
  WorldLockGuard writing(world, kLockRecurring);
  MapHeader& h = world.mapHeader;
  const size_t n = world.cells.size();

  if (forSaveGame) {
    // Save games carry cell bytes, and blocks when the world has them; map files carry summaries
    // only.
    h.partFlags = world.cellBlocks.empty() ? kMapPartCellBytes : kMapPartCellBytes | kMapPartCellBlocks;
  } else {
    h.partFlags = kMapPartSummaries;
    // Summaries are sized to the cell count here so the loop below can index every cell.
    if (world.cellSummary.size() != n) world.cellSummary.assign(n, 0);
  }
  const bool summaries = h.partFlags & kMapPartSummaries;

  std::vector<HexCellImage> cells(n);
  std::vector<const HexExtra*> labels;
  // The pool opens with one zero byte, so offset 0 can mean no text and the first text starts at
  // 1.
  std::vector<uint8_t> pool(1, 0);
  std::vector<uint8_t> labelSlots;
  {
    WorldLockGuard extras(world, kLockHexExtras);
    for (size_t i = 0; i < n; ++i) {
      const HexCell& cell = world.cells[i];
      cells[i] = {0, cell.word};
      if (summaries) world.cellSummary[i] = 0;
      const HexUnitStack* stack = cell.stack;
      if (!stack) continue;
      const UnitRecord* lead = stack->lead;
      if (lead && !(lead->unitFlags & kUnitGone)) {
        cells[i].leadUnitId = lead->id;
        if (summaries) world.cellSummary[i] = CellSummaryOf(*lead);
      }
      if (stack->extra) labels.push_back(stack->extra);
    }
    labelSlots.assign(labels.size() * kHexLabelSlot, 0);
    for (size_t i = 0; i < labels.size(); ++i) {
      HexExtraImage image = *labels[i];
      image.text = 0;
      if (labels[i]->text) {
        image.text = static_cast<uint32_t>(pool.size());
        const size_t length = std::strlen(labels[i]->text);
        pool.insert(pool.end(), labels[i]->text, labels[i]->text + length + 1);
      }
      EncodeHexExtra(image, labelSlots.data() + i * kHexLabelSlot);
    }
  }

  // The pool is stored rounded up to 256 bytes; the padding is zeros.
  const size_t poolSize = (pool.size() + 256) & ~size_t{0xFF};
  pool.resize(poolSize, 0);

  h.labelCount = static_cast<int32_t>(labels.size());
  h.saved = FileStampNow();
  h.stringPoolSize = static_cast<uint32_t>(poolSize);
  // The pool follows the header, the cell images with their side parts and the label slots: 1024 +
  // 24 x 12 + 3 x 256 for the 6 x 4 map with three labels.
  h.stringPoolOffset = static_cast<uint32_t>(kMapHeaderBlock + kHexLabelSlot * labels.size() +
                                             n * (kMapCellImageSize + SidePartBytesPerCell(h.partFlags)));
  SetMapHeaderSizes(h);

  std::vector<uint8_t> out(kMapHeaderBlock, 0);
  out.reserve(h.stringPoolOffset + poolSize);
  EncodeMapHeader(h, out.data());
  // A file cannot carry its own checksum: the loaded copy takes it on read,
  // and the file keeps 0 so that writing what was read gives the same bytes.
  le::Store32(out.data() + offsetof(MapHeader, checksum), 0);
  for (const HexCellImage& cell : cells) {
    uint8_t image[8];
    le::Store32(image, cell.leadUnitId);
    le::Store32(image + 4, cell.word);
    out.insert(out.end(), image, image + 8);
  }
  if (h.partFlags & kMapPartCellBytes) {
    // Fewer cell bytes than cells are padded with 0xFF, and any extra are cut off.
    const size_t have = world.cellBytes.size() < n ? world.cellBytes.size() : n;
    out.insert(out.end(), world.cellBytes.begin(), world.cellBytes.begin() + static_cast<ptrdiff_t>(have));
    out.insert(out.end(), n - have, 0xFF);
  }
  if (h.partFlags & kMapPartCellBlocks) {
    const size_t want = n * kCellBlockSize;
    // Missing block bytes are padded with zeros up to 32 per cell.
    const size_t have = world.cellBlocks.size() < want ? world.cellBlocks.size() : want;
    out.insert(out.end(), world.cellBlocks.begin(), world.cellBlocks.begin() + static_cast<ptrdiff_t>(have));
    out.insert(out.end(), want - have, 0);
  }
  if (summaries) {
    for (uint32_t summary : world.cellSummary) {
      uint8_t word[4];
      le::Store32(word, summary);
      out.insert(out.end(), word, word + 4);
    }
  }
  out.insert(out.end(), labelSlots.begin(), labelSlots.end());
  out.insert(out.end(), pool.begin(), pool.end());
  return out;
}

plat::Status WriteMapFile(World& world, std::string_view name) {
  const std::string path = MapWritePath(name);
  // A map file is always built without the save-game parts.
  const std::vector<uint8_t> image = BuildMapImage(world, false);
  const size_t slash = path.rfind('\\');
  // Creates the folders up to the last backslash before writing.
  if (slash != std::string::npos) plat::MakeGameDirectories(path.substr(0, slash));
  if (plat::Failed(plat::WriteFileReplacing(path, image.data(), image.size()))) {
    LogWrite(g_platform, "Map file %s could not be written.\n", path.c_str());
    return plat::kFail;
  }
  return plat::kOk;
}
