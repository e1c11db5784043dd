// The launch keypad: entering and checking the code, and what ABORT and
// LAUNCH do to the region's authorisation and the missile.
#include "screens/military/silo/launch_keypad.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_record.h"
#include "screens/screen_set.h"
#include "sim/command_log.h"
#include "sim/game_command.h"
#include "support/global_guard.h"
#include "ui/control_test_support.h"
#include "ui/screen_manager.h"
#include "world/id_lookups.h"
#include "world/unit_ring.h"
#include "world/world.h"

namespace launch_keypad_test {
namespace {

// The local player's index; SetUp resets its record and points localPlayerRecord at it.
constexpr int kLocal = 2;
// The missile's unit id, used for the fixture unit and to tell its commands from others in the
// log.
constexpr uint32_t kMissile = 0x03000010;
using Digits = std::vector<int32_t>;

// A 6 x 6 map with a full-strength missile aimed at hex (4, 1).
class LaunchKeypadTest : public ::testing::Test {
 protected:
  // Rebuilds the map as 36 empty cells, empties the unit ring and inserts only the fixture's
  // missile, so lookups find that one unit.
  void SetUp() override {
    g_world.mapWidth = g_world.mapHeight = 6;
    g_world.cells.assign(36, HexCell{});
    g_world.players[kLocal] = PlayerRecord{};
    g_world.localPlayerRecord = &g_world.players[kLocal];
    g_world.units = nullptr;
    missile_.id = kMissile;
    missile_.owner = kLocal;
    missile_.strength = 1.0f;
    missile_.ordersShown[kFireHex] = PackHex(4, 1);
    InsertUnitInRing(g_world, missile_);
    g_commandLog.Clear();
    // The four digit fields are found by their tags "21" to "24" and given those numbers as ids,
    // which Shown() reads back.
    for (int32_t id = 21; id <= 24; ++id) form_[std::to_string(id).c_str()]->id = id;
    // The expected code is kept so that Code() can return it or a copy with one wrong digit.
    const auto c = LaunchKeypad::CodeForTests();
    code_.assign(c.begin(), c.end());
  }
  void TearDown() override {
    g_commandLog.Clear();
    // missile_ is a fixture member, so the ring is emptied and reindexed before it goes away.
    g_world.units = nullptr;
    ReindexUnits(g_world);
  }
  // Buttons are pressed by tag, with control id 0.
  void Press(const char* tag) { keypad_.OnCommand(form_[tag], 0); }
  void Enter(const Digits& digits) {
    // The zero key is control 10 of the digit ids 1 to 10, so a 0 in the code is sent as 10 and
    // every other digit as itself.
    for (int32_t d : digits) keypad_.OnCommand(form_[d == 0 ? 10 : d], d == 0 ? 10 : d);
  }
  // The default wrongAt of 4 returns the code unchanged. An index from 0 to 3 adds one to that
  // digit modulo 10, so 9 becomes 0 and the result always differs in exactly that place.
  Digits Code(size_t wrongAt = 4) const {
    Digits d = code_;
    if (wrongAt < 4) d[wrongAt] = (d[wrongAt] + 1) % 10;
    return d;
  }
  // INCORRECT, BACKSPACE and LAUNCH shown (their first letters), then the four fields.
  std::string Shown() const {
    std::string s;
    // Each flag shows as its tag's first letter when shown, else as '-'.
    for (const char* tag : {"INCORRECT", "BACKSPACE", "LAUNCH"}) s += form_.Shown(tag) ? tag[0] : '-';
    for (int32_t id = 21; id <= 24; ++id) s += form_[id]->text;
    return s;
  }

  // Members are built before SetUp, so these guards bind to the globals before the fixture changes
  // them.
  GlobalGuard<int32_t> width_{g_world.mapWidth}, height_{g_world.mapHeight};
  GlobalGuard<std::vector<HexCell>> cells_{g_world.cells};
  GlobalGuard<PlayerRecord> local_{g_world.players[kLocal]};
  GlobalGuard<PlayerRecord*> localRecord_{g_world.localPlayerRecord};
  GlobalGuard<UnitRecord*> ring_{g_world.units};
  GlobalGuard<uint8_t> popups_{g_ui.popupCount}, popupFlags_{g_ui.lastPopupFlags};
  UnitRecord missile_{};
  Digits code_;
  LaunchKeypad keypad_;
  // The keypad form with its named controls and the digit buttons 1 to 10.
  controltest::PanelForm form_{keypad_, "POPUP_KEYPAD",
                               {"BACKSPACE", "ABORT", "LAUNCH", "INCORRECT", "21", "22", "23", "24"},
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
};

// Shows the first n digits and blanks the rest: with digits 1 2 3 4 and n = 2 the text is "12__".
std::string Text(const Digits& d, size_t n) {
  std::string s;
  for (size_t i = 0; i < 4; ++i) s += i < n ? std::to_string(d[i]) : "_";
  return s;
}

TEST_F(LaunchKeypadTest, DigitsAreCheckedOnceFourAreIn) {
  const Digits right = Code(), wrongLast = Code(3);
  const struct {
    const char* name;
    Digits keys;
    int backspaces;
    Digits more;
    std::string shown;
  } rows[] = {
      {"opened", {}, 0, {}, "---____"},
      {"two digits", {right[0], right[1]}, 0, {}, "-B-" + Text(right, 2)},
      {"right code", right, 0, {}, "--L" + Text(right, 4)},
      {"last digit wrong", wrongLast, 0, {}, "IB-" + Text(wrongLast, 4)},
      {"a fifth digit re-checks the same four", wrongLast, 0, {right[3]}, "IB-" + Text(wrongLast, 4)},
      {"wrong, one taken back", wrongLast, 1, {}, "-B-" + Text(wrongLast, 3)},
      {"the only digit taken back", {right[0]}, 1, {}, "---____"},
      {"wrong, taken back and mended", wrongLast, 1, {right[3]}, "--L" + Text(right, 4)},
  };
  // OnOpen resets the keypad before each row, as the "opened" row shows: nothing is shown and all
  // four fields are blank. Digits are checked once four are in: a right code shows only LAUNCH, a
  // wrong one shows INCORRECT and BACKSPACE, a fifth digit is ignored, and one backspace clears
  // INCORRECT and the last field.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    keypad_.OnOpen();
    Enter(r.keys);
    for (int i = 0; i < r.backspaces; ++i) Press("BACKSPACE");
    Enter(r.more);
    EXPECT_EQ(Shown(), r.shown);
  }
}

TEST_F(LaunchKeypadTest, AbortAndLaunchSetTheAuthorisationAndLaunchOnlyAsEntered) {
  const std::vector<uint32_t> launch = {kCmdUnitSetDestination, kCmdUnitSetFireHex, kCmdUnitSetOrdersHeaderBits,
                                        kCmdUnitSetOrderLevel, kCmdAddOrderFlags};
  const struct {
    const char* name;
    Digits keys;
    const char* button;
    uint32_t missile, flagsBefore, flagsAfter;
    std::vector<uint32_t> posted;
  } rows[] = {
      {"abort after the right code", Code(), "ABORT", kMissile, 0, 0, {}},
      {"abort keeps an earlier authorisation", Code(2), "ABORT", kMissile, 1, 1, {}},
      {"launch after a wrong code", Code(2), "LAUNCH", kMissile, 0, 0, {}},
      {"launch without a missile", Code(), "LAUNCH", 0, 0, 1, {}},
      {"launch with a targeted missile", Code(), "LAUNCH", kMissile, 0, 1, launch},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    g_commandLog.Clear();
    // Set per row; a 1 here is the earlier authorisation that the second row keeps.
    g_world.players[kLocal].flags56 = r.flagsBefore;
    keypad_.id = static_cast<intptr_t>(r.missile);
    // With no missile the list is empty; LAUNCH then still sets the authorisation but posts
    // nothing.
    keypad_.missiles = r.missile ? std::vector<uint32_t>{r.missile} : std::vector<uint32_t>{};
    keypad_.target = 0;
    keypad_.OnOpen();
    Enter(r.keys);
    Press(r.button);
    EXPECT_EQ(g_world.players[kLocal].flags56, r.flagsAfter);
    std::vector<uint32_t> posted;
    // A command for any other unit is logged as 0, so only the five launch orders on the missile,
    // in this order, satisfy the last row.
    for (const GameCommand& c : g_commandLog.Entries()) posted.push_back(c.arg28 == kMissile ? c.id : 0);
    EXPECT_EQ(posted, r.posted);
  }
}


TEST_F(LaunchKeypadTest, TheKeypadOpensOnlyWhileLaunchesAreNotAuthorised) {
  // The shared keypad that the open function fills in; its id is guarded because the test writes
  // to it.
  LaunchKeypad& shared = g_screens.launchKeypad;
  const GlobalGuard<intptr_t> id(shared.id);
  for (const auto& [flags, opens] : {std::pair{0u, true}, std::pair{kPlayerLaunchAuthorised, false}}) {
    // Reset each pass, so the second pass cannot see the missile id left by the first.
    shared.id = 0;
    g_world.players[kLocal].flags56 = flags;
    // With flags 0 the keypad opens and takes the missile id; with kPlayerLaunchAuthorised already
    // set it stays shut and id stays 0.
    EXPECT_EQ(OpenLaunchKeypad({kMissile}, 0), opens);
    EXPECT_EQ(shared.id, opens ? static_cast<intptr_t>(kMissile) : 0);
  }
}

}  // namespace
}  // namespace launch_keypad_test
