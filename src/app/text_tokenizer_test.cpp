/*
 * Tests for the keyword-and-field text tokenizer. Each case fills a TextTokenizer with
 * InitTokenizer or LoadTextFile, then steps through it with FindKeyword, the ReadField readers,
 * SkipField and SkipLine. It checks the values returned and the cursor, notFound and endOfText
 * fields they leave behind. FindKeyword only returns a pointer to a keyword's value, so a caller
 * sets cursor from it before the readers take one comma- or semicolon-separated field per call.
 * Readers give their default where a field is empty, absent, past a line end or unusable, and some
 * cases mirror the log into a temporary file to check what each read reports.
 */
#include "app/text_tokenizer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include "app/log.h"
#include "platform/paths.h"
#include "app/data_root_test_support.h"

namespace {

// Copies a string the tokenizer allocated into a std::string, showing null as "<null>" so a
// missing result is visible in a failure message, and frees the original with FreeAndClear so each
// string ReadKeywordString and ReadFieldString returns is released.
std::string Take(char* text) {
  std::string result = text ? text : "<null>";
  FreeAndClear(text);
  return result;
}

// A keyword is found where the character after it ends the word; the
// value starts past the separators. A null rest: not found.
TEST(FindKeyword, PointsPastTheSeparatorsAtTheValue) {
  // notFound is the flag each row expects after its search; the "xspeed" row shows that a match
  // needs a word end after the keyword but none before it.
  const struct {
    const char* name;
    const char* text;
    const char* key;
    const char* rest;
    int notFound;
  } rows[] = {
      {"the value past the separators", "alpha 1\r\nspeed = 12, 13\r\n", "speed", "12, 13\r\n", 0},
      {"the start of a longer word is no match", "speedy 5", "speed", nullptr, 1},
      {"the end of a longer word is", "xspeed 7", "speed", "7", 0},
      {"the first hit is only a prefix: the search goes on to the real one", "speedy 1, speed;3", "speed", "3", 0},
      {"at a line end", "name\r\nother", "name", "\r\nother", 0},
      {"at the text end", "x -mapedit", "-mapedit", "", 0},
  };
  // One tokenizer serves all rows, so InitTokenizer must reset notFound: rows expecting 0 follow a
  // row that sets it to 1.
  TextTokenizer t;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    InitTokenizer(t, row.text);
    const char* value = FindKeyword(t, row.key, false);
    if (row.rest) {
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(value, row.rest);
    } else {
      EXPECT_EQ(value, nullptr);
    }
    EXPECT_EQ(t.notFound, row.notFound);
    EXPECT_EQ(t.cursor, t.text);  // never moves the cursor
  }
}

// With true the search starts at cursor, so moving cursor to a found value finds the next
// occurrence; with false it starts at the text's start whatever cursor holds, as the third search
// shows.
TEST(FindKeyword, FromTheCursor) {
  TextTokenizer t;
  InitTokenizer(t, "key 1\nkey 2\n");
  char* first = FindKeyword(t, "key", true);  // cursor at the start
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, '1');
  t.cursor = first;
  char* second = FindKeyword(t, "key", true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(*second, '2');
  EXPECT_EQ(*FindKeyword(t, "key", false), '1');
  t.cursor = second;
  // From the second value no later "key" follows, so the search fails and sets notFound.
  EXPECT_EQ(FindKeyword(t, "key", true), nullptr);
  EXPECT_EQ(t.notFound, 1);
}

// A quoted value ends at its closing quote and drops the rest of the line; an unquoted one runs to
// the line end, commas included. A missing key gives a copy of the default, or null when the
// default is null, and sets notFound.
TEST(ReadKeywordString, QuotedUnquotedAndDefault) {
  TextTokenizer t;
  InitTokenizer(t, "title \"My Game\", rest\r\nname Big Map, 3\r\n");
  EXPECT_EQ(Take(ReadKeywordString(t, "title", "x")), "My Game");
  EXPECT_EQ(Take(ReadKeywordString(t, "name", "x")), "Big Map, 3");
  EXPECT_EQ(Take(ReadKeywordString(t, "missing", "fallback")), "fallback");
  EXPECT_EQ(t.notFound, 1);
  EXPECT_EQ(ReadKeywordString(t, "missing", nullptr), nullptr);
}

// Integer fields one after another, each reader with its default.
TEST(FieldReaders, IntegersReadOneFieldAtATime) {
  // ReadFieldInt keeps the low byte: 300 is 0x12C, giving 0x2C = 44, and -1 gives 255; "12abc"
  // reads its leading digits and "x" none. ReadFieldInt32 clamps 99999999999 to INT32_MAX instead
  // of wrapping, and it accepts a leading blank and plus sign.
  const struct {
    const char* name;
    const char* text;
    int64_t (*read)(TextTokenizer&);
    std::vector<int64_t> values;
  } rows[] = {
      {"an empty middle field gives the default", "4,,6\r\n",
       [](TextTokenizer& t) -> int64_t { return ReadFieldInt32(t, 9); }, {4, 9, 6}},
      {"a byte keeps the low eight bits, and no digits read 0", "300,-1,12abc,x",
       [](TextTokenizer& t) -> int64_t { return ReadFieldInt(t, 1); }, {44, 255, 12, 0}},
      {"an int32 stops at the ends of its range", "99999999999,-99999999999,2147483647,-2147483648, +15",
       [](TextTokenizer& t) -> int64_t { return ReadFieldInt32(t, 0); },
       {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 15}},
  };
  for (const auto& row : rows) {
    // A fresh tokenizer for each row, so no field of one row is read by the next.
    TextTokenizer t;
    InitTokenizer(t, row.text);
    for (size_t i = 0; i < row.values.size(); ++i) EXPECT_EQ(row.read(t), row.values[i]) << row.name << ", field " << i;
  }
}

// The quotes hide the comma inside them, a semicolon separates like a comma, and once the fields
// run out the default comes back.
TEST(FieldReaders, QuotedCommaStaysInOneField) {
  TextTokenizer t;
  InitTokenizer(t, "\"a, b\",next;last\r\n");
  EXPECT_EQ(Take(ReadFieldString(t, "d")), "a, b");
  EXPECT_EQ(Take(ReadFieldString(t, "d")), "next");
  EXPECT_EQ(Take(ReadFieldString(t, "d")), "last");
  EXPECT_EQ(Take(ReadFieldString(t, "d")), "d");
}

// A reader stops at a line end instead of crossing it. The third and fourth reads meet \r and give
// the default while cursor stays there. Only SkipLine moves to the next line, and stepping past
// the last line sets endOfText, after which reads give the default.
TEST(FieldReaders, ReadsPastALineEndGiveDefaultsUntilSkipLine) {
  TextTokenizer t;
  InitTokenizer(t, "1, 2\r\n3\r\n");
  EXPECT_EQ(ReadFieldInt32(t, 7), 1);
  EXPECT_EQ(ReadFieldInt32(t, 7), 2);
  EXPECT_EQ(ReadFieldInt32(t, 7), 7);
  EXPECT_EQ(ReadFieldInt32(t, 7), 7);
  EXPECT_EQ(*t.cursor, '\r');
  SkipLine(t);
  EXPECT_EQ(ReadFieldInt32(t, 7), 3);
  EXPECT_EQ(t.endOfText, 0);
  SkipLine(t);
  EXPECT_EQ(t.endOfText, 1);
  EXPECT_EQ(ReadFieldInt32(t, 7), 7);
}

// Only ReadFieldLong takes the 0x and leading-0 octal prefixes. ReadFieldInt32 reads "0x1F" as 0,
// the digit before the x, and "010" as decimal 10. ReadFieldLong reads "010" as 8, and 0xFFFFFFFF
// comes back as -1.
TEST(FieldReaders, BasePrefixesOnlyForLong) {
  TextTokenizer t;
  InitTokenizer(t, "0x1F,0x1F,010,010,-0x10,0xFFFFFFFF,0x");
  EXPECT_EQ(ReadFieldLong(t, -1), 31);
  EXPECT_EQ(ReadFieldInt32(t, -1), 0);
  EXPECT_EQ(ReadFieldLong(t, -1), 8);
  EXPECT_EQ(ReadFieldInt32(t, -1), 10);
  EXPECT_EQ(ReadFieldLong(t, -1), -16);
  EXPECT_EQ(ReadFieldLong(t, 0), -1);  // the full 32-bit pattern of a colour word
  EXPECT_EQ(ReadFieldLong(t, -1), 0);  // "0x" without digits is the number 0
}

// A switch cell is on when its leading integer is not 0, else when it
// starts with T or Y; a cell that is not a plain switch is read so and named
// in the log, and an integer beyond 32 bits keeps the default (7 here).
TEST(FieldReaders, BoolReadsTheLeadingIntegerThenTheFirstLetter) {
  // value is the expected result and warned whether the log grows during the read. By these rows a
  // non-negative integer or the words yes, true, no and false in any case, blanks around allowed,
  // read silently. Negatives, text after the number or word, and other words such as ON or nan are
  // logged. An empty cell gives the default without a warning.
  const struct {
    const char* cell;
    int value;
    bool warned;
  } cells[] = {
      {"Yes", 1, false},  {"true", 1, false}, {"no", 0, false},       {"0", 0, false},
      {"5", 1, false},    {"False", 0, false}, {" t ", 1, false},     {"-1", 1, true},
      {"nan", 0, true},   {"Yes2", 1, true},  {"yes please", 1, true}, {"-2", 1, true},
      {"Tx", 1, true},    {"-inf", 0, true},  {"1.5", 1, true},       {"0.5", 0, true},
      {"ON", 0, true},    {"off", 0, true},   {"2147483648", 7, true}, {"-2147483649", 7, true},
      {"2147483647", 1, false}, {"-2147483648", 1, true}, {"", 7, false},
  };
  // The temporary file mirrors the log, so a warning shows as growth of its position between the
  // two ftell calls.
  std::FILE* log = std::tmpfile();
  SetLogMirror(log);
  for (const auto& row : cells) {
    TextTokenizer t;
    // The trailing comma makes each cell a field closed by a separator, not one ending the text.
    InitTokenizer(t, (std::string(row.cell) + ",").c_str());
    const long before = std::ftell(log);
    EXPECT_EQ(ReadFieldBool(t, 7), row.value) << '"' << row.cell << '"';
    EXPECT_EQ(std::ftell(log) != before, row.warned) << '"' << row.cell << '"';
  }
  SetLogMirror(nullptr);
  std::fclose(log);
  // Without a separator the last cell still reads, and the read after it finds nothing and gives
  // the default.
  TextTokenizer t;
  InitTokenizer(t, "1");
  EXPECT_EQ(ReadFieldBool(t, 7), 1);
  EXPECT_EQ(ReadFieldBool(t, 7), 7) << "no cell left";
}

// Only decimal forms are read: "0x10" stops after the 0, "7e" without exponent digits reads 7, and
// the seventh read is past the last field.
TEST(FieldReaders, FloatIsDecimalOnlyAndRoundsToNearest) {
  TextTokenizer t;
  // Tests run in round-toward-zero; 0.1 must still read as the nearest float.
  InitTokenizer(t, "1.5,-2.25e1,0.1,.5,0x10,7e");
  EXPECT_EQ(ReadFieldFloat(t, 9.0f), 1.5f);
  EXPECT_EQ(ReadFieldFloat(t, 9.0f), -22.5f);
  EXPECT_EQ(ReadFieldFloat(t, 9.0f), 0.1f);
  EXPECT_EQ(ReadFieldFloat(t, 9.0f), 0.5f);
  EXPECT_EQ(ReadFieldFloat(t, 9.0f), 0.0f);  // the leading 0 only
  EXPECT_EQ(ReadFieldFloat(t, 9.0f), 7.0f);
  EXPECT_EQ(ReadFieldFloat(t, 9.0f), 9.0f);
}

// A field that holds no usable number is not used: the default is, and the
// log names the file, line and column, so a damaged table never plays on
// silently with 0 or the float range's end.
TEST(FieldReaders, AnUnusableNumberGivesTheDefaultAndIsNamedInTheLog) {
  // LoadTextFile gives the tokenizer the file name that the warnings include. The lines end in a
  // lone LF, and the unusable cells are nan, inf, 1e39 and -1e39 beyond the float range, and abc
  // with no digits.
  TempDataRoot dir;
  dir.Write("T.CSV", "1,2.5,3\n4,nan,inf,1e39\n-1e39,abc,7\n");
  std::FILE* log = std::tmpfile();
  SetLogMirror(log);
  TextTokenizer t;
  ASSERT_EQ(LoadTextFile("", t, "T", ".CSV"), plat::kOk);
  // warning is the text expected in the log right after the file name; lines and columns count
  // from 1.
  const struct {
    float value;
    const char* warning;  // null: read as written
  } cells[] = {{1, nullptr},  {2.5f, nullptr},       {3, nullptr},          {4, nullptr},
               {9, "line 2 column 2: \"nan\""}, {9, "line 2 column 3: \"inf\""}, {9, "line 2 column 4: \"1e39\""},
               {9, "line 3 column 1: \"-1e39\""}, {9, "line 3 column 2: \"abc\""}, {7, nullptr}};
  for (const auto& cell : cells) {
    const long before = std::ftell(log);
    EXPECT_EQ(ReadFieldFloat(t, 9.0f), cell.value);
    // Takes only the bytes this read appended, by seeking back to the earlier position and reading
    // up to the current one.
    std::string written(static_cast<size_t>(std::ftell(log) - before), '\0');
    std::fseek(log, before, SEEK_SET);
    ASSERT_EQ(std::fread(written.data(), 1, written.size(), log), written.size());
    if (cell.warning) {
      EXPECT_NE(written.find("T.CSV " + std::string(cell.warning)), std::string::npos) << written;
    } else {
      EXPECT_EQ(written, "");
    }
    // The readers stop at the \n, so the loop steps to the next line itself once a line's last
    // field is read.
    if (t.cursor && *t.cursor == '\n') SkipLine(t);
  }
  SetLogMirror(nullptr);
  std::fclose(log);
}

// A string field keeps its blanks, a trailing one too. An empty field gives a copy of the default,
// and with a null default both an absent and an empty field give null.
TEST(FieldReaders, StringKeepsBlanksAndCopiesDefaults) {
  TextTokenizer t;
  InitTokenizer(t, "hello world ,,x\r\n");
  EXPECT_EQ(Take(ReadFieldString(t, "d")), "hello world ");
  EXPECT_EQ(Take(ReadFieldString(t, "d")), "d");
  EXPECT_EQ(Take(ReadFieldString(t, nullptr)), "x");
  EXPECT_EQ(ReadFieldString(t, nullptr), nullptr);  // absent, no default

  InitTokenizer(t, ",");
  EXPECT_EQ(ReadFieldString(t, nullptr), nullptr);  // empty, no default
}

// An unclosed quote takes the rest of the line but not its end, leaving cursor on \r for SkipLine.
TEST(FieldReaders, UnclosedQuoteEndsAtTheLineEnd) {
  TextTokenizer t;
  InitTokenizer(t, "\"open, text\r\n5");
  EXPECT_EQ(Take(ReadFieldString(t, "d")), "open, text");
  EXPECT_EQ(*t.cursor, '\r');
  SkipLine(t);
  EXPECT_EQ(ReadFieldInt32(t, 0), 5);
}

// SkipField passes the whole field, including a comma inside quotes, then the separator and the
// blanks and tabs after it, so cursor lands on "f". Skipping the last field leaves cursor on the
// terminator and sets endOfText.
TEST(SkipField, StepsOverQuotesSeparatorAndBlanks) {
  TextTokenizer t;
  InitTokenizer(t, "ab\"c,d\"e; \t f");
  SkipField(t);
  EXPECT_EQ(*t.cursor, 'f');
  EXPECT_EQ(t.endOfText, 0);
  SkipField(t);
  EXPECT_EQ(*t.cursor, '\0');
  EXPECT_EQ(t.endOfText, 1);

  // A default-constructed tokenizer has a null cursor.
  TextTokenizer none;
  SkipField(none);  // a null cursor is left alone
  SkipLine(none);
  EXPECT_EQ(none.cursor, nullptr);
  EXPECT_EQ(ReadFieldInt32(none, 3), 3);
}

// CRLF, a lone LF and a lone CR each end exactly one line, so the four lines' first characters
// come out in order.
TEST(SkipLine, CrLfLoneLfAndLoneCrEachEndOneLine) {
  TextTokenizer t;
  InitTokenizer(t, "a\r\nb\nc\rd");
  std::string firsts;
  for (int i = 0; i < 4; ++i) {
    firsts += *t.cursor;
    SkipLine(t);
  }
  EXPECT_EQ(firsts, "abcd");
  EXPECT_EQ(t.endOfText, 1);
}

// Changing the source after InitTokenizer has no effect on t.text. length counts the terminator,
// so it is 4 for "abc", and a null text becomes an empty string of length 1.
TEST(InitTokenizer, CopiesTheTextWithItsTerminatorCounted) {
  std::string source = "abc";
  TextTokenizer t;
  InitTokenizer(t, source.c_str());
  source[0] = 'x';
  EXPECT_STREQ(t.text, "abc");
  EXPECT_EQ(t.length, 4);
  EXPECT_EQ(t.cursor, t.text);
  InitTokenizer(t, nullptr);
  EXPECT_STREQ(t.text, "");
  EXPECT_EQ(t.length, 1);
}

// The file is written as lower-case "ini/options.ini" and asked for as "INI\\", "Options" and
// ".INI", yet the load succeeds. length is the file's 7 bytes, with no terminator counted, unlike
// InitTokenizer.
TEST(LoadTextFile, ReadsTheWholeFileIncludingItsLastCharacter) {
  TempDataRoot dir;
  dir.Write("ini/options.ini", "k 1,2,3");
  TextTokenizer t;
  ASSERT_EQ(LoadTextFile("INI\\", t, "Options", ".INI"), plat::kOk);
  EXPECT_EQ(t.length, 7);
  EXPECT_EQ(t.cursor, t.text);
  EXPECT_EQ(t.notFound, 0);
  EXPECT_EQ(t.endOfText, 0);
  t.cursor = FindKeyword(t, "k", false);
  EXPECT_EQ(ReadFieldInt32(t, 0), 1);
  EXPECT_EQ(ReadFieldInt32(t, 0), 2);
  EXPECT_EQ(ReadFieldInt32(t, 0), 3);
  // Reading the last field reaches the end of the text, which sets endOfText without a SkipLine.
  EXPECT_EQ(t.endOfText, 1);
}

// A failed load sets the earlier text to null instead of keeping it, and an empty file fails like
// a missing one; the reader and FindKeyword then give the default and null.
TEST(LoadTextFile, EmptyOrMissingFileFailsWithNoText) {
  TempDataRoot dir;
  dir.Write("INI/empty.ini", "");
  TextTokenizer t;
  InitTokenizer(t, "old");
  EXPECT_EQ(LoadTextFile("INI\\", t, "empty", ".ini"), plat::kFail);
  EXPECT_EQ(t.text, nullptr);
  EXPECT_EQ(t.cursor, nullptr);
  EXPECT_EQ(LoadTextFile("INI\\", t, "missing", ".ini"), plat::kFail);
  EXPECT_EQ(t.text, nullptr);
  EXPECT_EQ(ReadFieldInt32(t, 4), 4);
  EXPECT_EQ(FindKeyword(t, "x", false), nullptr);
}

// length counts all 11 bytes, but parsing stops at the zero byte: reading 5 sets endOfText, and a
// search from there finds no second key.
TEST(LoadTextFile, TextStopsAtAnEmbeddedZeroByte) {
  TempDataRoot dir;
  dir.Write("a.txt", std::string("key 5\0key 6", 11));
  TextTokenizer t;
  ASSERT_EQ(LoadTextFile("", t, "a", ".txt"), plat::kOk);
  EXPECT_EQ(t.length, 11);
  t.cursor = FindKeyword(t, "key", false);
  EXPECT_EQ(ReadFieldInt32(t, 0), 5);
  EXPECT_EQ(t.endOfText, 1);
  t.cursor = FindKeyword(t, "key", true);
  EXPECT_EQ(t.cursor, nullptr);
}

}  // namespace
