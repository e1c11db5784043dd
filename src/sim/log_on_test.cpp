/*
 * Tests the log-on path: the float check, the game log's name and first lines, how day and view
 * are settled, which regions get computer-player threads, and how new and loaded games set their
 * state. The fixture builds a 24 by 10 map and names the local person Tester before each test.
 * After each test it stops the session and clears that name. Tests that call LogOn write real log
 * files and start real game threads, and TearDown stops those threads.
 */
#include "sim/log_on.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/net_session.h"
#include "platform/fpenv.h"
#include "platform/paths.h"
#include "sim/game_session_test_support.h"
#include "sim/game_stop.h"
#include "records/text_field.h"
#include "world/object_hex_test_support.h"

namespace {

// Each line gets its newline back, so checks compare whole lines as they were written. A missing
// file gives an empty vector, not a failure.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line + "\n");
  return lines;
}

class LogOnTest : public GameSessionTest {
 protected:
  void SetUp() override {
    GameSessionTest::SetUp();
    // With 24 columns and 10 rows there are 240 cells, so the centre hex is (12, 5) and
    // visibilitySteps comes to 240 / 120 + 1 = 3.
    BuildWorld(24, 10, 3);
    // Outside a network game GameLogFileName takes its player part from this name.
    std::snprintf(g_netSession.identity.playerName, sizeof g_netSession.identity.playerName, "%s", "Tester");
  }
  void TearDown() override {
    // Stops the threads LogOn started, so none of them runs on into the next test.
    StopGameSession(nullptr);
    g_netSession.identity.playerName[0] = '\0';
    GameSessionTest::TearDown();
  }
  // Where a log named by the game lies on disk.
  static std::string OnDisk(const std::string& name) { return plat::DataRoot() + "/" + name; }
  GameState& s = g_world.gameState;
};

TEST(FloatTest, ValuesInTheGamesRoundingMode) {
  // Worked out with exact rational arithmetic rounded toward zero to single
  // precision at every step: the second value would overflow to infinity
  // under round-to-nearest, and stops at the largest float instead.
  float first = 0.0f;
  float second = 0.0f;
  FloatTestValues(true, first, second);
  // Equality is exact: a different rounding mode on this thread would change the low bits, and
  // these are what the log line shows.
  EXPECT_EQ(first, 29.157419204711914f);
  EXPECT_EQ(second, 65535.9921875f);
  // With the log off every input is zero, so every product and root stays zero.
  FloatTestValues(false, first, second);
  EXPECT_EQ(first, 0.0f);
  EXPECT_EQ(second, 0.0f);
}

TEST_F(LogOnTest, TheGameLogBeginsWithTheLogOnLines) {
  ASSERT_GE(LogOn(nullptr, 0, 0), 0);
  // No folder comes before the name, because this world's save path is empty.
  EXPECT_STREQ(g_platform.logFileName, "LOG-Tester-Region1.log");
  const std::string path = OnDisk("LOG-Tester-Region1.log");
  const std::vector<std::string> lines = ReadLines(path);
  // Three lines: the version, the current player and the float line, each with the logger's VDLOG:
  // prefix.
  ASSERT_EQ(lines.size(), 3u) << path;
  EXPECT_EQ(lines[0], "VDLOG: Log On.  VD Version 0.2.0 \n");
  EXPECT_EQ(lines[1], "VDLOG: Current Player 1 (Region1)\n");
  char expected[128];
  // The control word is read back at check time; only the float values are fixed.
  std::snprintf(expected, sizeof expected, "VDLOG: _controlfp %X : Float Tests 29.157419, 65535.992188\n",
                plat::ReadFloatControl());
  EXPECT_EQ(lines[2], expected);
}

TEST_F(LogOnTest, WithTheLogOffNothingIsWrittenAndTheLastGamesLogIsLeftAlone) {
  // A first game with the log on leaves a three-line file to watch.
  ASSERT_GE(LogOn(nullptr, 0, 0), 0);
  StopGameSession(nullptr);
  const std::string path = OnDisk("LOG-Tester-Region1.log");
  const size_t before = ReadLines(path).size();
  ASSERT_EQ(before, 3u);

  // An options file with the log switched off, in a data root of our own.
  TempDir root;
  const std::string oldRoot = plat::DataRoot();
  plat::SetDataRoot(root.path());
  root.Write("INI/.keep", "");
  UiOptions quiet;
  quiet.outlogdef = 0;
  ASSERT_EQ(SaveUIOptions(quiet, "QUIET"), 0);
  char oldOptions[sizeof g_app.optionsFile];
  // The global options name is kept aside and put back, so later tests read their own options.
  std::memcpy(oldOptions, g_app.optionsFile, sizeof oldOptions);
  std::snprintf(g_app.optionsFile, sizeof g_app.optionsFile, "%s", "QUIET");
  // Loaded from a save, so the census is not taken again; StartGameLog finds outlogdef off and
  // points the log at no file.
  const int32_t result = LogOn(nullptr, 1, 0);
  // The globals are restored before the asserts, because a failing ASSERT returns at once and
  // would leave them pointing into the temporary root.
  std::memcpy(g_app.optionsFile, oldOptions, sizeof oldOptions);
  plat::SetDataRoot(oldRoot);
  ASSERT_GE(result, 0);
  EXPECT_EQ(g_platform.logEnabled, 0);
  // Had the old log target stayed, this line would have gone into the last game's file and its
  // line count would grow.
  LogWrite(g_platform, "a line of the new game\n");
  EXPECT_EQ(ReadLines(path).size(), before);
}

TEST_F(LogOnTest, LogNamesFromPeersCannotLeaveTheSaveFolder) {
  // As a client the player part comes from the slot table's name for the local player's slot.
  g_commandNet.role = kNetGameClient;
  PlayerRecord& local = g_world.players[1];
  local.networkSlot = 4;
  g_world.slotTable[4].state = kSlotHuman;
  SetFieldText(g_world.slotTable[4].name, "../..\\x:y");
  std::snprintf(local.name, sizeof local.name, "%s", "a/b\x01");
  const std::string tail = GameLogFileName(g_world);
  // Slashes, backslashes, colons and the control byte become underscores, and so does one dot of
  // each pair, so the result holds no ".." at all.
  EXPECT_EQ(tail, "LOG-_.__._x_y-a_b_.log");
  EXPECT_EQ(tail.find(".."), std::string::npos);
  EXPECT_EQ(tail.find('/'), std::string::npos);
  EXPECT_EQ(tail.find('\\'), std::string::npos);
}

TEST_F(LogOnTest, LogPlayerTextByNetworkSlot) {
  g_commandNet.role = kNetGameHost;
  PlayerRecord& local = g_world.players[1];
  const std::string folder;
  local.networkSlot = 0;
  // As host, a region with no network slot is named AI.
  EXPECT_EQ(GameLogFileName(g_world), folder + "LOG-AI-Region1.log");
  local.networkSlot = 3;
  g_world.slotTable[3].state = kSlotComputer;
  EXPECT_EQ(GameLogFileName(g_world), folder + "LOG-AI-Region1.log");
  // A slot state that is neither human nor computer gives an empty player part, which leaves two
  // dashes together.
  g_world.slotTable[3].state = 9;
  EXPECT_EQ(GameLogFileName(g_world), folder + "LOG--Region1.log");
  g_commandNet.role = kNetGameNone;
  // Outside a network game the fixture's own name is used, whatever the slot.
  EXPECT_EQ(GameLogFileName(g_world), folder + "LOG-Tester-Region1.log");
  g_world.gameState.localPlayer = 2;  // the log is the local region's
  EXPECT_EQ(GameLogFileName(g_world), folder + "LOG-Tester-Region2.log");
}

TEST_F(LogOnTest, ANewGameSettlesItsState) {
  g_world.scenario.head.commandLead = 25;
  g_world.scenario.head.setupWord = 77;
  // sqrt(40 / 10) = 2 for both scales, and a quarter of that is 0.5.
  g_world.mapHeader.hexScale = 40;
  // A region marked out is emptied, so it gets no thread.
  g_world.players[3].kind = kKindOut;
  g_world.players[2].politic = 50;
  // A preset election day is kept; region 1 had none and is given one four years on.
  g_world.players[2].electionDay = 2460000;
  s.currentTick = 10;
  // Both zeros get replaced: the steps from the cell count, and the LFSR seed with 1, since a zero
  // LFSR state never leaves zero.
  s.visibilitySteps = 0;
  s.visibilityLfsr = 0;
  ASSERT_GE(LogOn(nullptr, 0, 0), 0);
  EXPECT_EQ(s.commandLead, 25u);
  EXPECT_EQ(s.setupWord, 77u);
  EXPECT_EQ(s.currentTick, 11u);
  EXPECT_EQ(s.dayLength, 1439);
  EXPECT_EQ(s.daysPerTurn, 1);
  EXPECT_EQ(s.visibilitySteps, 240 / 120 + 1);
  EXPECT_EQ(s.visibilityLfsr, 1u);
  EXPECT_FLOAT_EQ(s.mapScaleA, 2.0f);
  EXPECT_FLOAT_EQ(s.mapScaleQuarter, 0.5f);
  // With no current hex the view starts at the map centre: (24 / 2, 10 / 2) = (12, 5), and the
  // cell index is 5 * 24 + 12 = 132.
  EXPECT_EQ(s.currentHex.x, 12);
  EXPECT_EQ(s.currentHex.y, 5);
  EXPECT_EQ(s.currentHex.cellIndex, 5u * 24u + 12u);
  EXPECT_EQ(g_world.players[3].kind, kKindEmpty);
  EXPECT_EQ(g_world.players[2].rulingParty, 2);
  EXPECT_EQ(g_world.players[2].electionDay, 2460000u);
  // 1 January 2000 + 4 years = 1 January 2004.
  EXPECT_EQ(g_world.players[1].electionDay, 2453005u);
  EXPECT_EQ(s.startDay, s.currentDay);
  EXPECT_NE(g_gameThreads.turnThread, nullptr);
  EXPECT_NE(g_gameThreads.aiThreads[1], nullptr) << "the local region always has one";
  EXPECT_NE(g_gameThreads.aiThreads[2], nullptr);
  EXPECT_EQ(g_gameThreads.aiThreads[3], nullptr) << "an empty region has none";
  EXPECT_EQ(g_gameThreads.aiThreads[0], nullptr);
}

TEST_F(LogOnTest, ScenarioDaysAndGameLength) {
  ScenarioSettings& sc = g_world.scenario;
  sc.startDay = 2451608;  // 5 March 2000
  sc.head.svictorycond = 3;
  // Victory kind 3 with no victory day and no length gets length 2, so the end falls 6 * 2 = 12
  // months after the start.
  SettleNewGameDays(g_world);
  EXPECT_EQ(s.currentDay, 2451608u);
  EXPECT_EQ(sc.head.gamelength, 2) << "victory kind 3 without an end gets two half-years";
  EXPECT_EQ(s.endDay, 2451608u + 365u) << "5 March 2001";

  // Once the length is zeroed, the victory day is used as the end.
  sc.head.gamelength = 0;
  sc.victoryDay = 2452000;
  SettleNewGameDays(g_world);
  EXPECT_EQ(s.endDay, 2452000u);

  // Kind 1 with neither a day nor a length leaves the end day at 0.
  sc.victoryDay = 0;
  sc.head.svictorycond = 1;
  SettleNewGameDays(g_world);
  EXPECT_EQ(s.endDay, 0u);
}

TEST_F(LogOnTest, StartViewIsBroughtOntoTheWrappingMap) {
  // -1 wraps to 24 - 1 = 23; row 3 lies on the map and is kept.
  g_world.scenario.victoryHexX = -1;
  g_world.scenario.victoryHexY = 3;
  SettleStartView(g_world);
  EXPECT_EQ(s.startViewX, 23);
  EXPECT_EQ(s.startViewY, 3);
  g_world.scenario.victoryHexX = 30;
  // 30 wraps to 30 - 24 = 6; row 10 equals the height, one past the last row, so it becomes row 0.
  g_world.scenario.victoryHexY = 10;
  SettleStartView(g_world);
  EXPECT_EQ(s.startViewX, 6);
  EXPECT_EQ(s.startViewY, 0);
}

TEST_F(LogOnTest, ComputerPlayerThreadsByGameKind) {
  World& w = g_world;
  w.gameState.highestPlayer = 4;
  w.players[4].kind = kKindComputer;
  w.players[4].networkSlot = 2;
  w.slotTable[2].state = kSlotHuman;
  // Outside a network game the slot is never looked at, so regions 1 to 4 are all set and region
  // 0, being empty, is not.
  EXPECT_EQ(ComputerPlayerThreadMask(w), 0b11110u);
  g_commandNet.role = kNetGameClient;
  EXPECT_EQ(ComputerPlayerThreadMask(w), 0b00010u) << "a client runs only its own region's";
  g_commandNet.role = kNetGameHost;
  // As host, region 4 drops out because its slot is held by a person.
  EXPECT_EQ(ComputerPlayerThreadMask(w), 0b01110u) << "the host leaves out regions people play";
}

TEST_F(LogOnTest, ALoadedGameKeepsItsCurrentHex) {
  // Records the cell that PrepareLoadedGame publishes for the kept current hex.
  RecordPublishedHexes published;
  s.currentHex.x = 3;
  s.currentHex.y = 2;
  s.currentHex.cellIndex = 2 * 24 + 3;
  g_world.scenario.head.gameFlags = kGameFlagCheated;
  ASSERT_GE(LogOn(nullptr, 1, 0), 0);
  EXPECT_EQ(s.currentHex.x, 3);
  EXPECT_EQ(s.currentHex.y, 2);
  EXPECT_EQ(published->cell, &g_world.cells[2 * 24 + 3]);
  EXPECT_EQ(g_world.scenario.head.gameFlags & kGameFlagCheated, 0u);
}

}  // namespace
