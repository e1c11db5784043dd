/*
 * Tests the map editor's file writers against a temporary data root: the timed autosave, the
 * backups written before New and Quit, Save falling back to Save as, the edit log, and units
 * taking their hex owners. The fixture installs a clock whose time each test sets by hand, points
 * the data root at a fresh temporary folder, empties the editor screens and sizes the map to 100 x
 * 50. Guards put the touched globals back afterwards, and TearDown restores the old data root and
 * the default clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_object.h"
#include "app/log.h"
#include "editor/editor_autosave.h"
#include "editor/editor_file_menu.h"
#include "editor/editor_log.h"
#include "editor/editor_palette.h"
#include "editor/editor_screens.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "records/hex_cell.h"
#include "records/text_field.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "support/global_guard.h"
#include "support/temp_dir.h"
#include "support/world_map_guard.h"
#include "ui/screen_manager.h"
#include "world/map_data.h"
#include "world/world.h"

namespace {

// Drives the editor's timers: MonotonicMs returns whatever the test last stored in now, and
// SleepMs returns at once, so no call waits on real time.
struct TestClock : plat::ClockSource {
  uint64_t now = 0;
  uint64_t MonotonicMs() override { return now; }
  void SleepMs(uint32_t) override {}
  plat::LocalTime Now() override { return {}; }
};

// Records the id the setup dialog was popped up with.
struct SetupProbe : Screen {
  SetupProbe() : Screen("MAPEDITOR_POPUP2") {}
  // Stores the id and returns 0, so the test can check which setup page the New command opened.
  int32_t Popup(intptr_t id, const ScreenParameterList*) override { return opened = static_cast<int32_t>(id), 0; }
  int32_t opened = -1;
};

class EditorFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetClockSource(&clock_);
    oldRoot_ = plat::DataRoot();
    plat::SetDataRoot(dir_.path());
    g_editorScreens = EditorScreens{};
    // Every test here starts from a 100 x 50 map; the New command test relies on this to see the
    // map change to 240 x 120.
    ASSERT_EQ(ResizeMap(g_world, 100, 50), 0);
  }
  void TearDown() override {
    plat::SetDataRoot(oldRoot_);
    plat::SetClockSource(nullptr);
  }
  // The files of that name, wherever the writers put them.
  std::vector<std::filesystem::path> Files(const std::string& stem) const {
    std::vector<std::filesystem::path> found;
    // Matches on the stem alone, so neither the extension nor the folder of a written file
    // matters; the temporary folder starts empty, so every match was written by the test.
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir_.path()))
      if (f.path().stem() == stem) found.push_back(f.path());
    return found;
  }

  TestClock clock_;
  TempDir dir_;
  std::string oldRoot_;
  WorldMapGuard worldMap_;
  GlobalGuard<std::vector<uint16_t>> ranges_{g_world.rangeMap};
  GlobalGuard<EditorPaletteState> palette_{g_editorPalette};
  GlobalGuard<EditorScreens> screens_{g_editorScreens};
};

TEST_F(EditorFilesTest, TheAutosaveWaitsTenMinutesFromEntryOrTheLastSave) {
  SetFieldText(g_world.gameState.scenarioName, "../x");
  g_editorPalette.autosaveStart = 0;
  const struct {
    uint64_t tick;
    int32_t force;
    bool written;
  } kRows[] = {{599999, 0, false},  {600000, 0, true},   {1199999, 0, false}, {1200000, 0, true},
               {1500000, 1, false}, {2099999, 0, false}, {2100000, 0, true}};
  // Rows run in order on one clock. The first save comes 600000 ms after the start at 0 and the
  // next 600000 ms after that. The forced call at 1500000 leaves no file, yet the next save waits
  // until 2100000, another 600000 ms.
  for (const auto& row : kRows) {
    clock_.now = row.tick;
    EditorAutosave(g_ui, row.force);
    // The scenario name "../x" set above is written under the stem AUTOSAVE_._x.
    const auto files = Files("AUTOSAVE_._x");
    // Each save writes two files of that stem; removing them below lets each row count only its
    // own.
    EXPECT_EQ(files.size(), row.written ? 2u : 0u) << row.tick;
    // The user's scenario name stays inside the backups folder.
    for (const auto& f : files) {
      EXPECT_EQ(f.parent_path().filename(), "BACKUPS") << f;
      std::filesystem::remove(f);
    }
  }
}

TEST_F(EditorFilesTest, NewAndQuitWriteTheirBackupsFirst) {
  SetupProbe setup;
  g_editorScreens.setupPopup = &setup;
  // Command 4 acts as New: it writes the AUTOBACKUPN pair, resets the map from 100 x 50 to 240 x
  // 120 and pops up the setup dialog with id 1.
  MapEditorMenuCommand(4);
  EXPECT_EQ(Files("AUTOBACKUPN").size(), 2u);
  EXPECT_EQ(g_world.mapWidth, 240);
  EXPECT_EQ(g_world.mapHeight, 120);
  EXPECT_EQ(setup.opened, 1);
  // Command 5, Quit, writes its own AUTOBACKUPQ pair.
  MapEditorMenuCommand(5);
  EXPECT_EQ(Files("AUTOBACKUPQ").size(), 2u);
}

// Save with no usable scenario name asks for one through Save as and writes
// nothing under an empty name; a save that fails asks again, saying so, and
// leaves no file of its set.
TEST_F(EditorFilesTest, SaveWithoutANameOrThatFailsOpensSaveAs) {
  // Static so that the captureless lambda below, which converts to the dialog's function pointer,
  // can record the mode.
  static int32_t opened = -1;
  GlobalGuard<decltype(g_editorScreens.openFileDialog)> dialog{g_editorScreens.openFileDialog,
                                                               [](int32_t mode) { opened = mode; }};
  // A folder where the definition, the set's last file, goes.
  ASSERT_TRUE(plat::MakeGameDirectories("Scenario\\BLOCKED.GMC"));
  const struct {
    const char* name;
    int32_t dialog;
  } kRows[] = {{"", 3}, {"  ", 3}, {"../x", 3}, {"BLOCKED", 4}};
  // The unusable names expect mode 3, and the failed save expects mode 4.
  for (const auto& row : kRows) {
    opened = -1;
    SetFieldText(g_world.gameState.scenarioName, row.name);
    MapEditorMenuCommand(6);
    EXPECT_EQ(opened, row.dialog) << "the Save as dialog, for \"" << row.name << "\"";
    // Only folders may remain, the BLOCKED.GMC one included, so any file found means part of a set
    // was written.
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir_.path()))
      EXPECT_TRUE(f.is_directory()) << "written: " << f.path();
  }
}

TEST_F(EditorFilesTest, TheEditLogListsPlayersTechnologiesAndUnits) {
  GlobalGuard<std::vector<TechRecord>> techs{g_world.techs};
  GlobalGuard<std::vector<UnitClassRecord>> classes{g_world.unitClasses};
  GlobalGuard<UnitRecord*> units{g_world.units};
  GlobalGuard<decltype(g_app.saveGamePath)> folder{g_app.saveGamePath};
  // An empty save folder puts the log straight under the data root.
  g_app.saveGamePath[0] = 0;
  SetFieldText(g_world.gameState.scenarioName, "ISLES");
  // Eleven players give eleven log lines, counted below.
  g_world.gameState.playerCount = 11;
  g_world.techs.assign(1, TechRecord{});
  g_world.techs[0].category = 1;
  g_world.techs[0].name.assign("Basics");
  g_world.unitClasses.assign(2, UnitClassRecord{});
  UnitRecord unit{};
  // A single unit whose next points to itself forms a ring of one.
  unit.next = &unit, unit.classIndex = 1, unit.owner = 1, unit.x = 7, unit.y = 12;
  g_world.units = &unit;
  // Both writes must give the same line count, so a second write replaces the log rather than
  // adding to it.
  for (int press = 0; press < 2; ++press) {
    WriteMapEditLog(g_world, false);
    std::stringstream text;
    text << std::ifstream(plat::DataRoot() + "/MAPEDIT-ISLES.log").rdbuf();
    const std::string log = text.str();
    std::istringstream lines(log);
    int count = 0;
    // Every line, the blank one included, must start with "VDLOG: ".
    for (std::string line; std::getline(lines, line); ++count) EXPECT_EQ(line.rfind("VDLOG: ", 0), 0u) << line;
    // The technology's name is padded with spaces to 32 characters before its bracketed column.
    EXPECT_NE(log.find("Basics" + std::string(26, ' ') + " (123456789AB" + std::string(21, '-') + ")"), log.npos);
    // Unit coordinates are zero-padded to three digits.
    EXPECT_NE(log.find("@ X:007 Y:012"), std::string::npos) << log;
    // Players, a blank line, headings, the technology, the unit: afresh.
    EXPECT_EQ(count, 11 + 1 + 3 + 1 + 1) << press;
  }
  // A save folder not made yet is made for the log, not left unwritten.
  std::snprintf(g_app.saveGamePath, sizeof g_app.saveGamePath, "%s", "Savegame\\");
  // The folder is given with a backslash, yet the log lands in a Savegame folder made under the
  // data root.
  WriteMapEditLog(g_world, false);
  SetLogTarget(g_platform, "", false, false);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_.path() + "/Savegame/MAPEDIT-ISLES.log"));
}

TEST_F(EditorFilesTest, UnitsTakeTheirHexesOwnersExceptOffTheMap) {
  GlobalGuard<UnitRecord*> units{g_world.units};
  // Every hex is owned by player 5, while each unit starts owned and controlled by player 2.
  for (HexCell& c : g_world.cells) c.word = WithCellOwner(0, 5);
  const struct {
    int16_t x, y;
    uint32_t flags;
    uint8_t owner;  // both owner bytes afterwards
  } kRows[] = {{3, 4, 0, 5}, {0, 0, 0, 2}, {3, 4, kUnitGone, 2}, {3, 4, kUnitProvisional, 2}, {99, 49, 0, 5}};
  // The five records are linked into one ring in row order.
  UnitRecord ring[std::size(kRows)] = {};
  for (size_t i = 0; i < std::size(kRows); ++i) {
    ring[i].next = &ring[(i + 1) % std::size(kRows)], ring[i].classIndex = 1, ring[i].unitFlags = kRows[i].flags;
    ring[i].x = kRows[i].x, ring[i].y = kRows[i].y, ring[i].owner = ring[i].controller = 2;
  }
  g_world.units = ring;
  // Only the units at (3, 4) and at (99, 49), the last hex of the 100 x 50 map, take owner 5. The
  // unit at (0, 0) and those flagged gone or provisional keep 2 in both bytes.
  GiveUnitsTheirHexOwners(g_world);
  for (size_t i = 0; i < std::size(kRows); ++i) {
    EXPECT_EQ(ring[i].owner, kRows[i].owner) << i;
    EXPECT_EQ(ring[i].controller, kRows[i].owner) << i;
  }
}

}  // namespace
