/*
 * Reads the news-item table from a CSV text. A MAXNUM line gives the highest id, then each
 * numbered row's 45 cells are parsed by column kind into NewsRowCells and moved into the
 * MessageTypeRecord at that id. Text cells are heap strings owned by NewsRowCells until FillRecord
 * takes them. The new table replaces table.records only after every line has been scanned, and
 * every player's message state is first reset to the new size.
 */
#include "world/text/message_types.h"

#include <string>

#include "world/text/csv_frame.h"

namespace {

// The 45 cells after a row's id, by column (1 = the first after the id).
struct NewsRowCells {
  // Indexed by column number 1..45; index 0 is unused. Each column fills only the array of its own
  // kind.
  int32_t number[46] = {};
  char* text[46] = {};
  float real[46] = {};
  // Frees any text still held. After FillRecord has taken every text column, all slots are null
  // and this frees nothing.
  ~NewsRowCells() {
    for (char*& t : text) FreeAndClear(t);
  }
};

// Columns 9 to 13 and 36 to 41 hold text, which is exactly the set FillRecord takes.
bool IsTextColumn(int c) { return (c >= 9 && c <= 13) || (c >= 36 && c <= 41); }
bool IsRealColumn(int c) { return c >= 42 && c <= 45; }
bool IsRecipientColumn(int c) { return c == 19 || c == 20; }
bool IsShortColumn(int c) { return c >= 22 && c <= 25; }

// Reals whose use no rule bounds more closely.
constexpr float kLargestReal = 1.0e9f;

void ReadRow(TextTokenizer& t, NewsRowCells& cells) {
  // Cells are read strictly in column order, so each cell's kind is decided by its position alone.
  for (int c = 1; c <= 45; ++c) {
    if (IsTextColumn(c)) {
      cells.text[c] = ReadFieldString(t, "");
    } else if (IsRealColumn(c)) {
      cells.real[c] = ReadRealCell(t, 0.0f, -kLargestReal, kLargestReal);
    } else if (c == 8) {
      // Column 8 is the only yes/no cell.
      cells.number[c] = ReadFieldBool(t, 0);
    } else if (IsRecipientColumn(c)) {
      // Recipients are 0..32. RecipientBit gives no bit for 0.
      cells.number[c] = ReadIntCell(t, 0, 0, 32);
    } else if (IsShortColumn(c)) {
      cells.number[c] = ReadIntCell(t, 0, INT16_MIN, INT16_MAX);
    } else {
      // Every column not named above is read as a byte cell.
      cells.number[c] = ReadByteCell(t);
    }
  }
}

// Keeps the low 8 bits; for example, 300 becomes 44.
uint8_t Byte(int32_t v) { return static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu); }
// Keeps the low 16 bits as a signed value; for example, 40000 becomes -25536.
int16_t Short(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu)); }

// An empty template is no template.
char* NullWhenEmpty(char*& text) {
  // Ownership leaves the cell, which is left null. An empty string is freed here, so the record
  // gets nullptr in its place.
  char* taken = text;
  text = nullptr;
  if (taken && taken[0] == '\0') FreeAndClear(taken);
  return taken;
}

// Moves ownership without the empty check, so the subject and reply texts keep empty strings where
// the templates would get null.
char* Take(char*& text) {
  char* taken = text;
  text = nullptr;
  return taken;
}

// Recipient v (1..32) is bit v - 1; other values name nobody.
uint32_t RecipientBit(int32_t v) { return v >= 1 && v <= 32 ? 1u << (v - 1) : 0u; }

// Fields are filled from their columns, not in column order. Because reset() frees any earlier
// string, a second row with the same id replaces the first row's texts.
void FillRecord(MessageTypeRecord& r, NewsRowCells& c) {
  r.flags = Byte(c.number[1]);
  r.department = Byte(c.number[5]);
  r.enabled = Byte(c.number[2]);
  r.priority = Byte(c.number[7]);
  r.screenSetting = Byte(c.number[6]);
  r.frequencyKind = Byte(c.number[3]);
  r.frequencyParam = Byte(c.number[4]);
  // Only the values 2 and 0 are stored.
  r.muteFlags = c.number[8] ? 2 : 0;
  r.subject.reset(Take(c.text[9]));
  for (int i = 0; i < 3; ++i) r.bodyTemplates[i].reset(NullWhenEmpty(c.text[11 + i]));
  r.statusTemplate.reset(NullWhenEmpty(c.text[10]));
  for (int i = 0; i < 6; ++i) r.replyCodes[i] = Byte(c.number[30 + i]);
  r.replySet = Byte(c.number[21]);
  r.attachmentKind = Byte(c.number[18]);
  for (int i = 0; i < 6; ++i) r.replyTexts[i].reset(Take(c.text[36 + i]));
  for (int i = 0; i < 4; ++i) r.paramKinds[i] = Byte(c.number[14 + i]);
  for (int i = 0; i < 3; ++i) r.values[i] = Short(c.number[22 + i]);
  r.sound = Short(c.number[25]);
  for (int i = 0; i < 4; ++i) r.reals[i] = c.real[42 + i];
  for (int i = 0; i < 4; ++i) r.bytes[i] = Byte(c.number[26 + i]);
  // The two recipient columns are ORed together. Recipients 3 and 5 give bits 2 and 4, so the mask
  // is 0x14.
  r.recipientMask = RecipientBit(c.number[19]);
  r.recipientMask |= RecipientBit(c.number[20]);
}

}  // namespace

int32_t LoadNewsItems(MessageTypeTable& table, const char* name) {
  TextTokenizer t;
  if (LoadCsvText(t, "INI\\", name, ".CSV") < 0) return plat::kFail;
  char* value = FindKeyword(t, "MAXNUM", false);
  if (!value) {
    LogMissingKeyword(t, "MAXNUM");
    return plat::kFail;
  }
  t.cursor = value;
  const int32_t maxId = ReadFieldInt32(t, 0);
  // Ids run from 1 to maxId. Slot 0 is allocated but no row can fill it.
  if (maxId <= 0 || maxId > kMaxMessageTypeId) {
    LogTextWarning(t, value, "MAXNUM is not 1 to " + std::to_string(kMaxMessageTypeId) + "; the table is not read.");
    return plat::kFail;
  }
  SkipLine(t);

  const size_t count = static_cast<size_t>(maxId) + 1;
  std::vector<MessageTypeRecord> records(count);
  // Each player's state is cleared and sized to the new count before any row is read.
  for (auto& state : table.playerMessageState) state.assign(count, PlayerMessageState{});
  while (!AtEndOfText(t)) {
    int32_t id = 0;
    // A line that does not start a row with an id in 1..maxId is skipped, not refused. 46 counts
    // the id and its 45 cells.
    if (BeginNumberedRow(t, 46, 1, maxId, id) == RowStart::kRow) {
      NewsRowCells cells;
      ReadRow(t, cells);
      FillRecord(records[static_cast<size_t>(id)], cells);
    }
    SkipLine(t);
  }
  table.records = std::move(records);
  return plat::kOk;
}
