/*
 * Checks the text list table and the loader that fills the lists from a language INI file. The
 * table test pins the list count and the entry total, and checks that the lists sit back to back,
 * so list i starts at the sum of all earlier counts. The file tests write INI/LOCALEN.INI into a
 * temporary data root, load it by that name and read entries back. They cover short and long
 * lines, quoting, key matching, failed loads and reloads.
 */
#include "world/text/text_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/status.h"
#include "app/data_root_test_support.h"

namespace {

class TextListsFile : public ::testing::Test {
 protected:
  // Every file test loads the name "LOCALEN", so this is the file the loader opens; a later Write
  // replaces its whole text.
  void Write(const std::string& text) const { dir_.Write("INI/LOCALEN.INI", text); }

  TempDataRoot dir_;
};

TEST(TextListTable, HasTheListsInTheirOrderWithTheirCounts) {
  EXPECT_EQ(kTextListCount, 130);
  EXPECT_EQ(kTextListEntryCount, 1087);
  EXPECT_STREQ(TextListInfoOf(kListSocials).key, "socials");
  EXPECT_EQ(TextListInfoOf(kListSocials).first, 0);
  EXPECT_EQ(TextListInfoOf(kListCabinets).first, 7);
  EXPECT_STREQ(TextListInfoOf(kListMilranksArmy).key, "milranks-army");
  EXPECT_EQ(TextListInfoOf(kListEmailresponses).count, 60);
  EXPECT_EQ(TextListInfoOf(kListLocalphrases).count, 90);
  EXPECT_STREQ(TextListInfoOf(kListScortchtar).key, "scortchtar");
  EXPECT_EQ(TextListInfoOf(kListScortchtar).first + TextListInfoOf(kListScortchtar).count, 1087);
  // Running sum of the counts: socials starts at 0, so cabinets starting at 7 means socials holds
  // 7 entries, and the last list has to end at 1087.
  int next = 0;
  for (int i = 0; i < kTextListCount; ++i) {
    EXPECT_EQ(TextListInfoOf(static_cast<TextListId>(i)).first, next) << i;
    next += TextListInfoOf(static_cast<TextListId>(i)).count;
  }
}

TEST_F(TextListsFile, ShortLinesGiveEmptyEntriesAndMissingListsStayNull) {
  // Genders is given a third name past the end of its slots, and socials gets only five of its
  // seven.
  Write("genders\tMale, Female, Other\r\nsocials\tA, B, C, D, E\r\n");
  TextLists lists;
  ASSERT_EQ(LoadTextLists(lists, "LOCALEN"), plat::kOk);
  EXPECT_STREQ(TextListEntry(lists, kListGenders, 0), "Male");
  EXPECT_STREQ(TextListEntry(lists, kListGenders, 1), "Female");
  EXPECT_EQ(TextListEntry(lists, kListGenders, 2), nullptr);  // beyond the list
  EXPECT_EQ(TextListEntry(lists, kListPolitic, 0), nullptr);  // the list after genders is untouched
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(TextListEntry(lists, kListSocials, i), std::string(1, char('A' + i)).c_str());
  // Slots that a short line did not reach are set to empty text rather than left null, because the
  // list's line was found.
  ASSERT_NE(TextListEntry(lists, kListSocials, 5), nullptr);
  EXPECT_STREQ(TextListEntry(lists, kListSocials, 5), "");
  ASSERT_NE(TextListEntry(lists, kListSocials, 6), nullptr);
  EXPECT_STREQ(TextListEntry(lists, kListSocials, 6), "");
  // Weather has no line, so every slot stays null, and TextListText turns a null entry into empty
  // text.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(TextListEntry(lists, kListWeather, i), nullptr);
    EXPECT_STREQ(TextListText(lists, kListWeather, i), "");
  }
  // Indices outside the list, on either side, also give empty text.
  EXPECT_STREQ(TextListText(lists, kListWeather, -1), "");
  EXPECT_STREQ(TextListText(lists, kListWeather, 16), "");
}

TEST_F(TextListsFile, QuotedEntriesKeepTheirCommasAndEntriesStayOnTheirLine) {
  // A semicolon separates entries just as a comma does, and the CRLF ends the politic entries, so
  // "Right" is never added to that list.
  Write("politic\t\"Left, radical\";Centre\r\nRight\r\nweathertemp\t, Cold,\"\" ,Hot\r\n");
  TextLists lists;
  ASSERT_EQ(LoadTextLists(lists, "LOCALEN"), plat::kOk);
  EXPECT_STREQ(TextListEntry(lists, kListPolitic, 0), "Left, radical");
  EXPECT_STREQ(TextListEntry(lists, kListPolitic, 1), "Centre");
  EXPECT_STREQ(TextListEntry(lists, kListPolitic, 2), "");  // "Right" is on the next line
  // The separators right after the key are skipped with it.
  EXPECT_STREQ(TextListEntry(lists, kListWeathertemp, 0), "Cold");
  // The quoted "" makes entry 1 empty, and Hot still lands at index 2, so an empty quoted field
  // keeps its place.
  EXPECT_STREQ(TextListEntry(lists, kListWeathertemp, 1), "");
  EXPECT_STREQ(TextListEntry(lists, kListWeathertemp, 2), "Hot");
  // The line ran out after Hot, so the remaining slots of the list hold empty text.
  EXPECT_STREQ(TextListEntry(lists, kListWeathertemp, 3), "");
}

TEST_F(TextListsFile, AKeyAtTheTailOfALongerWordIsFoundThere) {
  // The keyword rule looks only at the character after a hit.
  Write("xgenders, One, Two\r\ngenders, Three, Four\r\n");
  TextLists lists;
  ASSERT_EQ(LoadTextLists(lists, "LOCALEN"), plat::kOk);
  // The first hit, inside "xgenders", is accepted because only the character after it is checked,
  // so entry 0 is One, not Three.
  EXPECT_STREQ(TextListEntry(lists, kListGenders, 0), "One");
  // "productsl" is not taken for "products", whose own line comes later.
  Write("productsl\tA\r\nproducts\tB\r\n");
  // The same lists are loaded again; the products hit inside "productsl" is followed by a letter,
  // so it is passed over.
  ASSERT_EQ(LoadTextLists(lists, "LOCALEN"), plat::kOk);
  EXPECT_STREQ(TextListEntry(lists, kListProductsl, 0), "A");
  EXPECT_STREQ(TextListEntry(lists, kListProducts, 0), "B");
}

TEST_F(TextListsFile, AMissingFileLeavesEveryListAsItWas) {
  Write("offon\tOff, On\r\n");
  TextLists lists;
  ASSERT_EQ(LoadTextLists(lists, "LOCALEN"), plat::kOk);
  // A name with no file fails, and the offon entries from the first load remain.
  EXPECT_EQ(LoadTextLists(lists, "NOSUCH"), plat::kFail);
  EXPECT_STREQ(TextListEntry(lists, kListOffon, 1), "On");
  // An empty file also counts as a failed load.
  Write("");
  EXPECT_EQ(LoadTextLists(lists, "LOCALEN"), plat::kFail);
  EXPECT_STREQ(TextListEntry(lists, kListOffon, 0), "Off");
  EXPECT_EQ(LoadTextLists(lists, nullptr), plat::kFail);
  // A reload replaces what a list held.
  Write("offon\tNo, Yes\r\n");
  ASSERT_EQ(LoadTextLists(lists, "LOCALEN"), plat::kOk);
  EXPECT_STREQ(TextListEntry(lists, kListOffon, 0), "No");
}

}  // namespace
