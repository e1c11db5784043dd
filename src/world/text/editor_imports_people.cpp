// The people import: the 256 entries of the people block, one a line.
#include <algorithm>
#include <cstring>
#include <vector>

#include "records/le_bytes.h"
#include "world/text/editor_imports.h"
#include "world/text/import_reader.h"
#include "world/world.h"

namespace {

// The name occupies 16 bytes from byte 40 of an entry. At most 15 are copied, so the last byte
// keeps the zero of the freshly zeroed block.
constexpr size_t kPersonNameAt = 40;
constexpr size_t kPersonNameSize = 16;

// The cells after the name, in column order. A byte cell is 0 to 255; the
// "kept as a byte" cell takes a signed or unsigned byte's range; the three
// spare numbers are checked but the entry has no place for them.
enum class PersonCell { kByte, kBool, kSignedByte, kSpare, kShort };
struct PersonColumn {
  PersonCell cell;
  size_t at;
  const char* what;
};
// The columns are listed in the order the cells stand on a line, and `at` is the byte offset
// within the entry. That order is not offset order (byte 19 is read before byte 16, value 32
// before value 30), so a new column goes where its cell stands in the file. Spare cells carry
// offset 0 but write nothing.
constexpr PersonColumn kPersonColumns[] = {
    {PersonCell::kByte, 1, "byte 1"},       {PersonCell::kByte, 2, "byte 2"},       {PersonCell::kBool, 4, "flag at 4"},
    {PersonCell::kSignedByte, 8, "byte 8"}, {PersonCell::kByte, 9, "byte 9"},       {PersonCell::kByte, 11, "byte 11"},
    {PersonCell::kByte, 12, "byte 12"},     {PersonCell::kByte, 13, "byte 13"},     {PersonCell::kByte, 14, "byte 14"},
    {PersonCell::kByte, 15, "byte 15"},     {PersonCell::kSpare, 0, "spare"},       {PersonCell::kByte, 17, "byte 17"},
    {PersonCell::kByte, 19, "byte 19"},     {PersonCell::kByte, 16, "byte 16"},     {PersonCell::kByte, 18, "byte 18"},
    {PersonCell::kByte, 20, "byte 20"},     {PersonCell::kByte, 21, "byte 21"},     {PersonCell::kSpare, 0, "spare"},
    {PersonCell::kByte, 26, "byte 26"},     {PersonCell::kByte, 24, "byte 24"},     {PersonCell::kByte, 25, "byte 25"},
    {PersonCell::kByte, 22, "byte 22"},     {PersonCell::kByte, 23, "byte 23"},     {PersonCell::kByte, 27, "byte 27"},
    {PersonCell::kSpare, 0, "spare"},       {PersonCell::kShort, 28, "value at 28"}, {PersonCell::kShort, 32, "value at 32"},
    {PersonCell::kShort, 30, "value at 30"},
};

// Reads the name and then every column in list order, and stops at the first cell the reader
// rejects. The entry may then be partly written, but the caller refuses the whole import, so
// nothing reaches the world.
bool ReadPerson(ImportReader& in, uint8_t* entry) {
  std::string name;
  if (!in.Text("name", name)) return false;
  std::memcpy(entry + kPersonNameAt, name.data(), std::min(name.size(), kPersonNameSize - 1));
  for (const PersonColumn& c : kPersonColumns) {
    int64_t v = 0;
    switch (c.cell) {
      case PersonCell::kByte:
        if (!in.Int(c.what, 0, 255, v)) return false;
        entry[c.at] = static_cast<uint8_t>(v);
        break;
      case PersonCell::kSignedByte:
        if (!in.Int(c.what, -128, 255, v)) return false;
        // Both signs map onto one byte: -1 and 255 are each stored as 0xFF.
        entry[c.at] = static_cast<uint8_t>(v & 0xFF);
        break;
      case PersonCell::kBool: {
        bool on = false;
        if (!in.Bool(c.what, on)) return false;
        entry[c.at] = on ? 1 : 0;
        break;
      }
      case PersonCell::kSpare:
        // Any 32-bit value is accepted and dropped, so only a malformed spare cell fails the row.
        if (!in.Int(c.what, INT32_MIN, INT32_MAX, v)) return false;
        break;
      case PersonCell::kShort:
        if (!in.Int(c.what, INT16_MIN, INT16_MAX, v)) return false;
        le::StoreI16(entry + c.at, static_cast<int16_t>(v));
        break;
    }
  }
  return true;
}

}  // namespace

// The whole block is built in a zeroed vector and moved into the world only after the last line
// has been read. Any refusal returns before the world changes. Indices never given stay all zero.
int32_t ImportPeopleCsv(World& world, const char* name, std::string* error) {
  ImportReader in;
  if (in.Load(name) < 0) return in.Refuse(error);

  std::vector<uint8_t> people(kPeopleBlockSize, 0);
  std::vector<bool> seen(kPeopleEntries, false);
  bool firstRow = true;
  while (!in.AtEnd()) {
    // Blank rows, and a heading row at the top, are passed over.
    if (in.LineIsBlank()) {
      in.NextLine();
      continue;
    }
    // Only the first non-blank line may be a heading. After it, a line that is not blank must
    // start with an index.
    const bool heading = firstRow && in.LineIsHeading();
    firstRow = false;
    if (heading) {
      in.NextLine();
      continue;
    }
    in.BeginLine();
    int64_t index = 0;
    // The index is limited to 0..kPeopleEntries-1, so `seen` and the entry offset `i *
    // kPeopleEntrySize` follow from it.
    if (!in.Int("index", 0, static_cast<int64_t>(kPeopleEntries) - 1, index)) return in.Refuse(error);
    const size_t i = static_cast<size_t>(index);
    // A repeated index refuses the file rather than letting the later line silently win.
    if (seen[i]) {
      in.Fail("person " + std::to_string(index) + " is given twice");
      return in.Refuse(error);
    }
    seen[i] = true;
    if (!ReadPerson(in, people.data() + i * kPeopleEntrySize)) return in.Refuse(error);
    in.NextLine();
  }

  world.people = std::move(people);
  // The count is always the full number of entries, however many lines the file gave.
  world.peopleHeader.peopleCount = kPeopleEntries;
  return plat::kOk;
}
