// Arbitrary text never crashes a reader or sends it past the end of its
// text (the sanitizer build checks the reads).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "platform/paths.h"
#include "app/data_root_test_support.h"
#include "records/player_record.h"
#include "world/text/player_settings.h"
#include "world/text/scenario_def.h"
#include "world/text/scenario_text.h"
#include "world/text/text_lists.h"
#include "world/text/tutorial_table.h"
#include "world/text/ui_options.h"

namespace {

// No-op callbacks handed to the player loaders, so that only the readers themselves are exercised.
void Ignore(uint32_t, int32_t, uint32_t, uint32_t, uint32_t) {}
void IgnoreTreaty(PlayerRecord&, int, int, bool, int, bool, bool) {}

// Text built from the readers' own keywords, separators, numbers, quotes and
// stray bytes.
std::string RandomText(std::mt19937& random) {
  // Picks below the size of this table append a piece, so keywords, separators, line ends and edge
  // numbers such as 2147483648 and 1e39 meet in random order.
  static const char* const kPieces[] = {
      "&&PLAYER01", "&&PLAYER02", "01war:", "01treaties[2]:", "01armsavail:", "02belli:", "&&GROUPINGS",
      "&&REGIONS", "&&SCENNAME", "&&BRIEF", "&&NOTES", "&&CUSTOMNOTES", "&&EMAIL", "&&SCENWIN", "&&DESIGNERNOTES",
      "gamfile:", "winmaps:", "numwinchoice:", "startymd:", "fogofwar:", "playercolor", "unitcolor", "bsoundmute",
      "speedrateslices", "socials", "genders", "roeregionflag", "cabsetsid", "socialspend", "defcon", "999",
      "-1", "0x", "65536", "2147483648", "1e39", "\"", ",", ";", "\r\n", "\r", "\n", "\t", " ", "*", "&&"};
  std::string text;
  // From zero to 399 pieces, so an empty text is also tried.
  const int pieces = static_cast<int>(random() % 400);
  for (int i = 0; i < pieces; ++i) {
    const uint32_t pick = random() % 60;
    if (pick < sizeof kPieces / sizeof kPieces[0]) {
      text += kPieces[pick];
    } else if (pick < 55) {
      // Picks from the end of the table up to 54 append a small decimal number from -5 to 64.
      text += std::to_string(static_cast<int>(random() % 70) - 5);
    } else {
      // The last five picks add a raw byte, which may be a zero byte or a stray quote.
      text += static_cast<char>(random() % 256);
    }
  }
  return text;
}

TEST(TextReaders, RandomTextNeverBreaksAReader) {
  TempDataRoot dir;
  // A fixed seed makes every run see the same 80 texts, so any failure repeats.
  std::mt19937 random(777);
  auto options = std::make_unique<UiOptions>();
  auto lists = std::make_unique<TextLists>();
  auto players = std::make_unique<PlayerRecord[]>(32);
  std::memset(static_cast<void*>(players.get()), 0, sizeof(PlayerRecord) * 32);
  auto groupings = std::make_unique<ScenarioGroupings>();
  auto text = std::make_unique<ScenarioText>();
  ScenarioSettings settings;
  InitScenarioSettings(settings);
  TutorialStep* steps = nullptr;
  // Each round writes the same text under every reader's folder and extension and then runs all
  // the readers on it. Their return values are ignored, because only crashes, overreads and the
  // bounds below are checked.
  for (int round = 0; round < 80; ++round) {
    const std::string t = RandomText(random);
    dir.Write("INI/Fuzz.INI", t);
    dir.Write("PlayerSet/Fuzz.INI", t);
    dir.Write("Scenario/Fuzz.GMC", t);
    dir.Write("Localize/LOCALEN/Fuzz.GMT", t);
    dir.Write("Tutorials/Fuzz.CSV", t);
    LoadUIOptions(*options, "Fuzz");
    LoadTextLists(*lists, "Fuzz");
    LoadPlayerSettings(&players[1], 1, "Fuzz", nullptr, Ignore);
    LoadDefaultPlayerSettings(players.get(), 32, "Fuzz");
    LoadScenarioDef(settings, *groupings, nullptr, "Fuzz", false);
    LoadScenarioPlayers(players.get(), 31, settings, nullptr, "Fuzz", false, IgnoreTreaty);
    LoadScenarioText(*text, settings, *groupings, "LOCALEN", "Fuzz");
    LoadTutorialTable(steps, "Fuzz");
    // Whatever the text, the counts kept by the scenario reader must not exceed their limits.
    ASSERT_LE(settings.groupingCount, kMaxGroupings);
    ASSERT_LE(settings.numwinchoice, kScenarioMapLinks);
    ASSERT_LE(settings.numlosechoice, kScenarioMapLinks);
  }
  // The tutorial steps and settings are carried across all rounds and released once, at the end.
  FreeTutorialSteps(steps);
  ClearScenarioSettings(settings);
}

}  // namespace
