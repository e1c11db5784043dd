// The unit-class import: the class table from one line per class, the
// record's fields in the order of its layout.
#include <algorithm>
#include <cstring>
#include <vector>

#include "records/le_bytes.h"
#include "world/text/editor_imports.h"
#include "world/text/import_reader.h"
#include "world/unit_class_file.h"
#include "world/world.h"

namespace {

// Layout of the name buffer: the name starts at byte 0 and the short name at byte 16. Each copy
// stops one byte short of its area (15 and 7 bytes), so the last byte of each area is never
// written by the copy.
constexpr size_t kDesignNameSize = 16;
constexpr size_t kShortNameAt = 16;
constexpr size_t kShortNameSize = 8;
// The type byte indexes the 26 unit types of the text lists.
constexpr int kUnitTypes = 26;
// Number of floats in the optional extra block that follows the columns.
constexpr int kExtraReals = 12;

// How a column's cell is parsed and how many bytes it takes in the record. kFlags takes 28 cells
// for one 32-bit word.
enum class ClassCell { kU8, kI16, kU16, kF32, kWord, kFlags, kSecondFlag };
// One column: its cell kind, its byte offset in the record image, and the name given to the reader
// for messages.
struct ClassColumn {
  ClassCell cell;
  size_t at;
  const char* what;
};

// The columns after number, name and short name, in the record's order.
constexpr ClassColumn kUnitClassColumns[] = {
    {ClassCell::kU8, 24, "type"},
    {ClassCell::kU8, 25, "class byte"},
    {ClassCell::kU8, 26, "level"},
    {ClassCell::kU8, 27, "byte 27"},
    {ClassCell::kI16, 28, "strength per size"},
    {ClassCell::kU16, 30, "value per strength point"},
    {ClassCell::kI16, 32, "successor"},
    {ClassCell::kI16, 34, "upgrade class"},
    {ClassCell::kI16, 36, "rubble class"},
    {ClassCell::kI16, 38, "value at 38"},
    {ClassCell::kI16, 40, "first technology"},
    {ClassCell::kI16, 42, "second technology"},
    {ClassCell::kF32, 44, "build work per strength point"},
    {ClassCell::kF32, 48, "cost per element"},
    {ClassCell::kF32, 52, "reach"},
    {ClassCell::kWord, 56, "availability"},
    {ClassCell::kI16, 64, "sweep mode"},
    {ClassCell::kI16, 66, "speed"},
    {ClassCell::kU8, 68, "sweep low"},
    {ClassCell::kU8, 69, "sweep high"},
    {ClassCell::kU8, 70, "base byte"},
    {ClassCell::kU8, 71, "movement type"},
    {ClassCell::kFlags, 72, "class flag"},
    {ClassCell::kSecondFlag, 76, "second flag"},
    {ClassCell::kF32, 80, "fuel use"},
    {ClassCell::kF32, 84, "fuel capacity"},
    {ClassCell::kF32, 88, "ammunition per shot"},
    {ClassCell::kF32, 92, "ammunition capacity"},
    {ClassCell::kU16, 96, "cargo slots"},
    {ClassCell::kU8, 98, "movement cost"},
    {ClassCell::kU8, 99, "sea movement cost"},
    {ClassCell::kF32, 100, "cost"},
    {ClassCell::kF32, 104, "weight per strength point"},
    {ClassCell::kF32, 108, "carrying capacity"},
    {ClassCell::kU8, 112, "target type"},
    {ClassCell::kU8, 113, "category"},
    {ClassCell::kU8, 114, "fire rate"},
    {ClassCell::kU8, 115, "build-queue threshold"},
    {ClassCell::kU16, 116, "size"},
    {ClassCell::kU16, 118, "spotting strength"},
    {ClassCell::kU8, 120, "attack 0"},
    {ClassCell::kU8, 121, "attack 1"},
    {ClassCell::kU8, 122, "attack 2"},
    {ClassCell::kU8, 123, "attack 3"},
    {ClassCell::kU8, 124, "attack 4"},
    {ClassCell::kU8, 125, "attack 5"},
    {ClassCell::kU8, 126, "attack 6"},
    {ClassCell::kU8, 127, "byte 127"},
    {ClassCell::kU8, 128, "byte 128"},
    {ClassCell::kU8, 129, "byte 129"},
    {ClassCell::kU8, 130, "byte 130"},
    {ClassCell::kU8, 131, "byte 131"},
    {ClassCell::kU8, 132, "attack against cover"},
    {ClassCell::kU8, 133, "loadable mask"},
    {ClassCell::kU8, 134, "slot size"},
    {ClassCell::kU8, 135, "byte 135"},
    {ClassCell::kU8, 136, "defence 0"},
    {ClassCell::kU8, 137, "defence 1"},
    {ClassCell::kU8, 138, "defence 2"},
    {ClassCell::kU8, 139, "defence 3"},
    {ClassCell::kF32, 140, "strike yield"},
    {ClassCell::kF32, 144, "range 0"},
    {ClassCell::kF32, 148, "range 1"},
    {ClassCell::kF32, 152, "range 2"},
    {ClassCell::kF32, 156, "range 3"},
    {ClassCell::kF32, 160, "stock range"},
    {ClassCell::kF32, 164, "spotting range"},
    {ClassCell::kF32, 168, "value at 168"},
    {ClassCell::kF32, 172, "value at 172"},
    {ClassCell::kF32, 176, "value at 176"},
    {ClassCell::kU8, 180, "carrier capacity"},
    {ClassCell::kU8, 181, "byte 181"},
    {ClassCell::kU8, 182, "byte 182"},
    {ClassCell::kU8, 183, "byte 183"},
    {ClassCell::kU8, 184, "byte 184"},
    {ClassCell::kU8, 185, "byte 185"},
    {ClassCell::kI16, 186, "turret marker"},
    {ClassCell::kU8, 188, "fire sound"},
    {ClassCell::kU8, 189, "impact sound"},
    {ClassCell::kU8, 190, "launch sound"},
    {ClassCell::kU8, 191, "loss sound"},
    {ClassCell::kI16, 192, "icon"},
    {ClassCell::kI16, 194, "second icon"},
    {ClassCell::kF32, 196, "value at 196"},
};

// The 28 class-flag columns set these bits of the flags word, in order.
// Bits 4, 5, 15 and 29 have no column.
constexpr int kFlagBits[28] = {0,  1,  2,  3,  6,  7,  8,  9,  10, 11, 12, 13, 14, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31};
// Lines up index by index with kFlagBits. Entry f names the cell that sets bit kFlagBits[f].
constexpr const char* kFlagNames[28] = {
    "flag bit 0",  "flag bit 1",  "flag bit 2",  "flag bit 3",  "flag bit 6",  "flag bit 7",  "flag bit 8",
    "flag bit 9",  "flag bit 10", "flag bit 11", "flag bit 12", "flag bit 13", "flag bit 14", "flag bit 16",
    "flag bit 17", "flag bit 18", "flag bit 19", "flag bit 20", "flag bit 21", "flag bit 22", "flag bit 23",
    "flag bit 24", "flag bit 25", "flag bit 26", "flag bit 27", "flag bit 28", "flag bit 30", "flag bit 31"};

// Fills a record from one row: first the name and short name, then each column of
// kUnitClassColumns in table order, then twelve optional reals. A row therefore has 27 more cells
// than the column table has entries, because the flag column alone reads 28. It returns false at
// the first cell that fails.
bool ReadClass(ImportReader& in, UnitClassRecord& c) {
  // Writes go through the record's UnitClassImage base as raw bytes, so every column offset is a
  // byte offset into that image and multi-byte values are stored little-endian.
  auto* image = reinterpret_cast<uint8_t*>(static_cast<UnitClassImage*>(&c));
  std::string name;
  std::string shortName;
  if (!in.Text("name", name) || !in.Text("short name", shortName)) return false;
  // A name that is too long is cut rather than refused. A 20-character name keeps its first 15
  // bytes.
  std::memcpy(c.name, name.data(), std::min(name.size(), kDesignNameSize - 1));
  std::memcpy(c.name + kShortNameAt, shortName.data(), std::min(shortName.size(), kShortNameSize - 1));
  for (const ClassColumn& col : kUnitClassColumns) {
    int64_t v = 0;
    switch (col.cell) {
      case ClassCell::kU8:
        // Byte columns accept only 0..255, so a value such as 300 fails the row instead of
        // wrapping.
        if (!in.Int(col.what, 0, 255, v)) return false;
        image[col.at] = static_cast<uint8_t>(v);
        break;
      case ClassCell::kI16:
        if (!in.Int(col.what, INT16_MIN, INT16_MAX, v)) return false;
        le::StoreI16(image + col.at, static_cast<int16_t>(v));
        break;
      case ClassCell::kU16:
        if (!in.Int(col.what, 0, UINT16_MAX, v)) return false;
        le::Store16(image + col.at, static_cast<uint16_t>(v));
        break;
      case ClassCell::kF32: {
        float f = 0.0f;
        if (!in.Real(col.what, f)) return false;
        le::StoreF32(image + col.at, f);
        break;
      }
      case ClassCell::kWord: {
        uint32_t w = 0;
        if (!in.Word(col.what, w)) return false;
        le::Store32(image + col.at, w);
        break;
      }
      case ClassCell::kFlags: {
        uint32_t flags = 0;
        // Cell f sets bit kFlagBits[f]. For example, the fifth cell (f = 4) sets bit 6, and bits
        // 4, 5, 15 and 29 stay clear.
        for (int f = 0; f < 28; ++f) {
          bool on = false;
          if (!in.Bool(kFlagNames[f], on)) return false;
          if (on) flags |= 1u << kFlagBits[f];
        }
        le::Store32(image + col.at, flags);
        break;
      }
      case ClassCell::kSecondFlag: {
        bool on = false;
        if (!in.Bool(col.what, on)) return false;
        // The second flag fills a whole 32-bit word with 0 or 1.
        le::Store32(image + col.at, on ? 1u : 0u);
        break;
      }
    }
  }
  // Every value starts at 0, and all twelve cells are always read.
  float extra[kExtraReals] = {};
  bool anyExtra = false;
  for (float& value : extra) {
    bool present = false;
    // present tells whether the cell held a value. One present cell is enough to turn on the whole
    // block.
    if (!in.Real("extra block", value, &present)) return false;
    anyExtra = anyExtra || present;
  }
  c.hasExtra = anyExtra;
  // hasExtra and extraSlot are set together, to true/1 or false/0.
  c.extraSlot = anyExtra ? 1u : 0u;
  if (anyExtra)
    for (int i = 0; i < kExtraReals; ++i) le::StoreF32(c.extra.data() + 4 * static_cast<size_t>(i), extra[i]);
  // A type beyond the 26 cannot be shown or built: the class is left unnamed.
  if (c.typeByte >= kUnitTypes) std::memset(c.name, 0, sizeof c.name);
  return true;
}

}  // namespace

int32_t ImportUnitsCsv(World& world, const char* name, std::string* error) {
  ImportReader in;
  if (in.Load(name) < 0) return in.Refuse(error);
  if (!in.FindLineKey("MAXNUM")) {
    in.Fail("there is no MAXNUM line");
    return in.Refuse(error);
  }
  // The table is written whole into a file of (count + 4) x 256 bytes.
  constexpr int64_t kMostClasses = 65536;
  int64_t count = 0;
  // MAXNUM here is the number of classes, from 1 to 65536. Rows then carry class numbers
  // 0..count-1.
  if (!in.Int("MAXNUM", 1, kMostClasses, count)) return in.Refuse(error);
  if (!in.FindLineKey("ID#")) {
    in.Fail("there is no ID# heading");
    return in.Refuse(error);
  }
  // Moves three lines on from the ID# heading before the first row.
  for (int i = 0; i < 3; ++i) in.NextLine();

  // A class with no row stays as constructed. seen records which numbers a row has already filled.
  std::vector<UnitClassRecord> classes(static_cast<size_t>(count));
  std::vector<bool> seen(static_cast<size_t>(count), false);
  while (!in.AtEnd()) {
    if (in.LineIsBlank()) {
      in.NextLine();
      continue;
    }
    in.BeginLine();
    int64_t id = 0;
    // Each row carries its own class number, so rows may come in any order. A number outside
    // 0..count-1 refuses the import.
    if (!in.Int("class number", 0, count - 1, id)) return in.Refuse(error);
    const size_t i = static_cast<size_t>(id);
    // A repeated number, such as two rows both numbered 5, refuses the whole import rather than
    // letting the later row win.
    if (seen[i]) {
      in.Fail("class " + std::to_string(id) + " is given twice");
      return in.Refuse(error);
    }
    seen[i] = true;
    if (!ReadClass(in, classes[i])) return in.Refuse(error);
    in.NextLine();
  }

  world.unitClasses = std::move(classes);
  world.unitClassHeader.classCount = static_cast<int32_t>(count);
  world.unitClassHeader.version = kUnitClassVersion;
  // Called after the class table and count have been replaced, so it sees the new count.
  GrowDesignBitRows(world);
  return plat::kOk;
}
