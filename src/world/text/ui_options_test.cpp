/*
 * Tests loading and saving UiOptions against files in a temporary data root's INI folder. Files
 * are read back byte for byte and split on CRLF, so the blank last line and the trailing zero byte
 * each show up as a line of their own. The tests pin the default values and their exact saved
 * text. They check that save, load, save gives the same text and that a file with every value
 * changed loads each key from its own line. They also cover switch words, short lists, number
 * bases, similar keys and failure cases.
 */
#include "world/text/ui_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/status.h"
#include "app/data_root_test_support.h"

namespace {

class UiOptionsFile : public ::testing::Test {
 protected:
  // Makes sure the INI folder exists before the first save.
  void SetUp() override { dir_.Write("INI/.keep", ""); }

  std::string Read(const std::string& name) const {
    // Binary mode keeps each CR and the final zero byte as written.
    std::ifstream in(dir_.path() + "/INI/" + name + ".INI", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& text) const { dir_.Write("INI/" + name + ".INI", text); }

  TempDataRoot dir_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // The piece after the last CRLF is always added. Text ending in CRLF therefore gives an empty
  // last line, and a trailing zero byte gives a line holding just that byte.
  lines.push_back(text.substr(start));
  return lines;
}

// Every value of every line changed: switches flipped, numbers moved by one
// or more, colours and floats changed, so each key must come from its own line.
std::string ChangeEveryValue(const std::string& text) {
  // n counts value fields across the whole file, so neighbouring keys are changed by different
  // amounts.
  const std::vector<std::string> lines = Lines(text);
  std::string out;
  int n = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t tab = line.find('\t');
    // Lines without a tab, the blank line and the zero-byte line, are copied unchanged. Only the
    // last one gets no CRLF, so the end of the text stays as saved.
    if (tab == std::string::npos) {
      out += line;
      if (i + 1 < lines.size()) out += "\r\n";
      continue;
    }
    std::string changed = line.substr(0, tab + 1);
    std::stringstream values(line.substr(tab + 1));
    std::string value;
    while (std::getline(values, value, ',')) {
      while (!value.empty() && value[0] == ' ') value.erase(0, 1);
      if (value.empty()) continue;
      ++n;
      if (value.rfind("0x", 0) == 0) {
        const unsigned long v = std::stoul(value, nullptr, 16);
        char buffer[16];
        // Each byte is XORed with the same value from 1 to 7, so every byte changes: with n = 8, n
        // % 7 + 1 is 2 and 0xFF646464 becomes 0xFD666666.
        std::snprintf(buffer, sizeof buffer, "0x%lX", (v ^ (0x01010101ul * static_cast<unsigned long>(n % 7 + 1))) & 0xFFFFFFFFul);
        value = buffer;
      } else if (value.find('.') != std::string::npos) {
        // Floats gain 0.25 to 1.25 and are written by std::to_string with six decimals, the same
        // form the save uses.
        value = std::to_string(std::stof(value) + 0.25f * static_cast<float>(n % 5 + 1));
      } else {
        const long v = std::stol(value);
        // Zeros and ones swap, which flips every switch; other integers grow by n % 40 + 1, that
        // is by 1 to 40.
        value = std::to_string(v == 0 ? 1 : v == 1 ? 0 : v + n % 40 + 1);
      }
      changed += value + ", ";
    }
    out += changed + "\r\n";
  }
  return out;
}

TEST_F(UiOptionsFile, MissingFileGivesEveryDefault) {
  UiOptions o;
  o.tabstay = 7;
  o.playercolor[5] = 1;
  // The load fails but still resets, replacing the 7 and the changed colour with their defaults.
  EXPECT_EQ(LoadUIOptions(o, "Options"), plat::kFail);
  EXPECT_EQ(o.tabstay, 0);
  EXPECT_EQ(o.tabturnstay, 1);
  EXPECT_EQ(o.popupalpha, 150);
  EXPECT_EQ(o.playercolor[0], 0xFF646464u);
  EXPECT_EQ(o.playercolor[5], 0xFFFF7D00u);
  EXPECT_EQ(o.playercolor[31], 0xFF7D3C00u);
  EXPECT_EQ(o.unitcolor[2], 0xFF64FF64u);
  EXPECT_EQ(o.pathcolordim[1], 0xC8BE4B4Bu);
  EXPECT_EQ(o.mapbackground, 0xFF285028u);
  EXPECT_EQ(o.maploscolor, 0x60000000u);
  EXPECT_EQ(o.emailfiltmask, 0x1Fu);
  EXPECT_EQ(o.chatshowtime, 10000);
  EXPECT_EQ(o.opturnlength, 1440);
  EXPECT_EQ(o.opdifficulty, 2);
  EXPECT_FLOAT_EQ(o.mapscrollspeed, 1.0f);
  EXPECT_FLOAT_EQ(o.gammalevel, 1.0f);
  const int32_t slices[4] = {0, 20, 40, 80};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(o.speedrateslices[i], slices[i]);
  // 74 is 0 1 0 0 1 0 1 0, the eight overlay switches at their defaults, most significant first.
  EXPECT_EQ(o.overlayMask, 74);
  EXPECT_EQ(PackOverlayMask(o), 74);
  EXPECT_EQ(o.ovshowunsaved, 0);
  EXPECT_EQ(o.screenStateOn, 1);
}

TEST_F(UiOptionsFile, DefaultsAreWrittenKeyByKeyWithATrailingZeroByte) {
  UiOptions o;
  ResetUiOptions(o);
  ASSERT_EQ(SaveUIOptions(o, "Options"), plat::kOk);
  const std::string text = Read("Options");
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 167u);  // 165 keys, the blank line, and the zero byte
  EXPECT_EQ(lines[0], "tabstay\t0, ");
  EXPECT_EQ(lines[1], "tabturnstay\t1, ");
  EXPECT_EQ(lines[91], "popupalpha\t150, ");
  EXPECT_EQ(lines[94],
            "playercolor\t0xFF646464, 0xFF0064FF, 0xFFE63C3C, 0xFFFFFF00, 0xFF6EFF6E, 0xFFFF7D00, 0xFFFF00FF, "
            "0xFF001996, 0xFFAA0AD2, 0xFF4BAFFF, 0xFFBE6464, 0xFFA0DC00, 0xFF148C14, 0xFFE1B400, 0xFF3C5A78, "
            "0xFF7DA0BE, 0xFF00FFFF, 0xFF3CFFAF, 0xFF7D0000, 0xFF969600, 0xFF3CAA82, 0xFFC8A05A, 0xFF64644B, "
            "0xFFA0786E, 0xFF006464, 0xFF5A2828, 0xFF462864, 0xFF780AAA, 0xFF3C3C3C, 0xFFE6E6E6, 0xFF000000, "
            "0xFF7D3C00, ");
  EXPECT_EQ(lines[95], "unitcolor\t0xFFFFFF64, 0xFFAAAAAA, 0xFF64FF64, ");
  EXPECT_EQ(lines[98], "mapbackground\t0xFF285028, ");
  EXPECT_EQ(lines[106], "fontmaincol\t0x0, ");
  EXPECT_EQ(lines[124], "mapscrollspeed\t1.000000, ");
  EXPECT_EQ(lines[125], "repeatbutms\t0xFA, ");
  // outlogdef is a kYesNoByte switch, written from its low byte as a plain 1.
  EXPECT_EQ(lines[135], "outlogdef\t1, ");
  EXPECT_EQ(lines[163], "gammalevel\t1.000000, ");
  EXPECT_EQ(lines[164], "speedrateslices\t0, 20, 40, 80, ");
  EXPECT_EQ(lines[165], "");
  EXPECT_EQ(lines[166], std::string(1, '\0'));
}

TEST_F(UiOptionsFile, SaveLoadSaveGivesIdenticalText) {
  UiOptions o;
  ResetUiOptions(o);
  ASSERT_EQ(SaveUIOptions(o, "A"), plat::kOk);
  const std::string first = Read("A");
  ASSERT_EQ(LoadUIOptions(o, "A"), plat::kOk);
  ASSERT_EQ(SaveUIOptions(o, "B"), plat::kOk);
  // The loaded values must write back to the same bytes, including hex case, float digits and the
  // trailing zero byte.
  EXPECT_EQ(Read("B"), first);
}

TEST_F(UiOptionsFile, EveryKeyIsReadFromItsOwnLine) {
  UiOptions o;
  ResetUiOptions(o);
  ASSERT_EQ(SaveUIOptions(o, "A"), plat::kOk);
  const std::string changed = ChangeEveryValue(Read("A"));
  // Guards against ChangeEveryValue leaving the text as it was, which would let the comparison
  // below pass without checking anything.
  ASSERT_NE(changed, Read("A"));
  Write("C", changed);
  ASSERT_EQ(LoadUIOptions(o, "C"), plat::kOk);
  ASSERT_EQ(SaveUIOptions(o, "D"), plat::kOk);
  const std::vector<std::string> want = Lines(changed);
  const std::vector<std::string> got = Lines(Read("D"));
  // Saving what was loaded must reproduce the changed text line by line, so a key read from
  // another key's line shows up as a differing line.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
}

TEST_F(UiOptionsFile, UnitColoursComeFromTheirOwnLineNotFromBunitcolor) {
  // bunitcolor comes first and also ends in "unitcolor", so a search that accepted tail hits would
  // read the colours from the switch line.
  Write("Options", "bunitcolor\t1, \r\nunitcolor\t0x11, 0x22, 0x33, \r\n");
  UiOptions o;
  ASSERT_EQ(LoadUIOptions(o, "Options"), plat::kOk);
  EXPECT_EQ(o.bunitcolor, 1);
  EXPECT_EQ(o.unitcolor[0], 0x11u);
  EXPECT_EQ(o.unitcolor[1], 0x22u);
  EXPECT_EQ(o.unitcolor[2], 0x33u);

  // Only bunitcolor in the file: the unit colours keep their defaults.
  Write("Options", "bunitcolor\t0, \r\n");
  ASSERT_EQ(LoadUIOptions(o, "Options"), plat::kOk);
  EXPECT_EQ(o.unitcolor[0], 0xFFFFFF64u);
  // The general rule still finds a key at the tail of a longer word elsewhere.
  Write("Options", "xbsoundmute\t1, \r\n");
  ASSERT_EQ(LoadUIOptions(o, "Options"), plat::kOk);
  EXPECT_EQ(o.bsoundmute, 1);
}

TEST_F(UiOptionsFile, SwitchWordsReadAsTheFirstCharacterSays) {
  struct Case {
    const char* value;
    int32_t expected;
  } cases[] = {{"No", 0}, {"no", 0}, {"0", 0}, {"False", 0}, {"f", 0}, {"Yes", 1}, {"2", 1}, {"1", 1}, {"", 1}, {"x", 1}};
  for (const Case& c : cases) {
    // The value sits right after the tab. For the empty case it begins at the CR, which is not one
    // of the off letters, so it reads as on.
    Write("Options", std::string("bsoundmute\t") + c.value + "\r\nbmusicmute\t1, \r\n");
    UiOptions o;
    ASSERT_EQ(LoadUIOptions(o, "Options"), plat::kOk);
    EXPECT_EQ(o.bsoundmute, c.expected) << "value '" << c.value << "'";
  }
  // A key with nothing after it at the very end of the text reads as on.
  Write("Options", "bsoundmute");
  UiOptions o;
  ASSERT_EQ(LoadUIOptions(o, "Options"), plat::kOk);
  EXPECT_EQ(o.bsoundmute, 1);
}

TEST_F(UiOptionsFile, ChangingThreePlayerColoursChangesExactlyThoseValues) {
  UiOptions o;
  ResetUiOptions(o);
  ASSERT_EQ(SaveUIOptions(o, "A"), plat::kOk);
  o.playercolor[2] = 0x12345678;
  o.playercolor[17] = 0xFFFFFFFF;
  o.playercolor[31] = 0;
  ASSERT_EQ(SaveUIOptions(o, "B"), plat::kOk);
  const std::vector<std::string> a = Lines(Read("A"));
  const std::vector<std::string> b = Lines(Read("B"));
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    ++differing;
    ASSERT_EQ(a[i].rfind("playercolor\t", 0), 0u);
    // 12 skips "playercolor" and its tab, so field n of the split is colour n.
    std::stringstream sa(a[i].substr(12)), sb(b[i].substr(12));
    std::string va, vb;
    std::vector<int> changed;
    for (int n = 0; std::getline(sa, va, ',') && std::getline(sb, vb, ','); ++n)
      if (va != vb) changed.push_back(n);
    EXPECT_EQ(changed, (std::vector<int>{2, 17, 31}));
  }
  EXPECT_EQ(differing, 1);
  UiOptions back;
  ASSERT_EQ(LoadUIOptions(back, "B"), plat::kOk);
  EXPECT_EQ(back.playercolor[2], 0x12345678u);
  EXPECT_EQ(back.playercolor[17], 0xFFFFFFFFu);
  EXPECT_EQ(back.playercolor[31], 0u);
  // An untouched neighbour keeps its default after the round trip.
  EXPECT_EQ(back.playercolor[3], 0xFFFFFF00u);
}

TEST_F(UiOptionsFile, ShortListsKeepTheRestAndEmptyFieldsKeepTheirValue) {
  Write("Options", "playercolor\t0x1, 0x2, 0x3, \r\nspeedrateslices\t5, , 7\r\n");
  UiOptions o;
  ASSERT_EQ(LoadUIOptions(o, "Options"), plat::kOk);
  EXPECT_EQ(o.playercolor[0], 1u);
  EXPECT_EQ(o.playercolor[1], 2u);
  EXPECT_EQ(o.playercolor[2], 3u);
  EXPECT_EQ(o.playercolor[3], 0xFFFFFF00u);
  EXPECT_EQ(o.playercolor[31], 0xFF7D3C00u);
  EXPECT_EQ(o.speedrateslices[0], 5);
  // The empty field keeps the default 20, because each element's old value is passed as the
  // fallback.
  EXPECT_EQ(o.speedrateslices[1], 20);
  EXPECT_EQ(o.speedrateslices[2], 7);
  EXPECT_EQ(o.speedrateslices[3], 80);
}

TEST_F(UiOptionsFile, LongerKeysAreNotTakenForShorterOnes) {
  // Each longer key comes before the shorter key it begins with. fontchat is still read from its
  // own line, because the character after the hit inside "fontchatcol" is a letter.
  Write("Options",
        "fontchatcol\t0x5, \r\nfontchat\t9, \r\npathcolordim\t0x7, \r\npathcolor\t0x8, \r\n"
        "mapbackground\t4281880616, \r\npopupalpha\t300, \r\nemailfiltmask\t010, \r\n");
  UiOptions o;
  ASSERT_EQ(LoadUIOptions(o, "Options"), plat::kOk);
  EXPECT_EQ(o.fontchatcol, 5u);
  EXPECT_EQ(o.fontchat, 9);
  EXPECT_EQ(o.pathcolordim[0], 7u);
  EXPECT_EQ(o.pathcolor[0], 8u);
  EXPECT_EQ(o.mapbackground, 0xFF385028u);  // 4281880616 in decimal
  EXPECT_EQ(o.popupalpha, 44);              // low 8 bits of 300
  EXPECT_EQ(o.emailfiltmask, 8u);           // a leading 0 is octal
}

TEST_F(UiOptionsFile, OverlayMaskFollowsItsSwitches) {
  // The middle bits come from ovshowunsaved and the three hidden switches. The key table never
  // reads them, so they keep their defaults 0, 1, 0 and 1.
  Write("Options", "ovshowownership\t1, \r\novshowborders\t0, \r\novshowsupply\t1, \r\novshowgrid\t1, \r\n");
  UiOptions o;
  ASSERT_EQ(LoadUIOptions(o, "Options"), plat::kOk);
  // 1 0 0 1 1 0 1 1, most significant first.
  EXPECT_EQ(o.overlayMask, 0x9B);
}

TEST_F(UiOptionsFile, EmptyFileAndUnwritableFolderFail) {
  Write("Options", "");
  UiOptions o;
  o.tabstay = 3;
  EXPECT_EQ(LoadUIOptions(o, "Options"), plat::kFail);
  // The failed load still resets, so the 3 becomes the default 0.
  EXPECT_EQ(o.tabstay, 0);
  EXPECT_EQ(LoadUIOptions(o, nullptr), plat::kFail);
  // There is no such folder in the data root, so the file cannot be created.
  EXPECT_EQ(SaveUIOptions(o, "NoSuchFolder\\Options"), plat::kFail);
}

}  // namespace
