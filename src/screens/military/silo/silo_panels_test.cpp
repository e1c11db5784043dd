// The silo panel on a small world: its missile list and storage figures,
// a missile's row and target box, and the orders its buttons post.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/military_test_support.h"
#include "screens/military/silo/silo_panels.h"
#include "screens/military/silo/silo_test_world.h"
#include "sim/command_log.h"
#include "sim/game_command.h"
#include "support/global_guard.h"
#include "ui/control.h"
#include "ui/control_test_support.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/string_control.h"
#include "world/hex_extra.h"
#include "world/text/text_lists.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace silo_panels_test {
namespace {

using namespace silotest;
using militarytest::NamedClass;
using militarytest::RowTexts;

// Player index of the region that owns the town at (4, 1). The target box test sets or clears bit
// 5 of the local player's friendly and hostile masks to change how that region stands to the
// viewer.
constexpr int kOther = 5;

// Holds the five fields of a logged command that these tests check. The defaulted equality lets
// one EXPECT_EQ compare whole vectors, so a wrong order, a missing command or an extra one all
// fail.
struct Cmd {
  uint32_t id, arg24, arg28, arg32, arg36;
  bool operator==(const Cmd&) const = default;
};
// Copies the command log in posting order. Each test clears the log first, so the result holds
// only what the call under test posted.
std::vector<Cmd> Logged() {
  std::vector<Cmd> got;
  for (const GameCommand& c : g_commandLog.Entries()) got.push_back({c.id, c.arg24, c.arg28, c.arg32, c.arg36});
  return got;
}

using TestForm = controltest::PanelForm;


// A 6 x 6 map whose hex (2, 2) holds the local region's silo with three
// missiles aboard (strength 1, 0.5 and 0), and (4, 1) a town of another
// region named "Harbour".
class SiloPanelsTest : public SiloWorldTest {
 protected:
  // The silo gets strength 0.75, and its class gets 40 cargo slots. Each missile takes 10 slots
  // and has a yield of 15. The text lists are filled by index, because the panels look their
  // labels up by index. The log is cleared last so setup's own postings never reach a test.
  void SetUp() override {
    PlaceSilo(0.75f, {1.0f, 0.5f, 0.0f});
    World& w = g_world;
    w.cells[Cell(4, 1)].word = WithCellOwner(0, kOther);
    // 40 slots at the silo's 0.75 strength give the capacity of 30 that the panel test expects in
    // SILO2.
    NamedClass(kSiloClass, "Missile Silo", kClassFacility | kClassSettlement).cargoSlots = 40;
    UnitClassRecord& nuclear = NamedClass(kMissileClass, "Nuclear Missile", kClassStock | kClassSpecialWeaponA);
    nuclear.slotSize = 10;
    nuclear.strikeYield = 15.0f;
    w.players[kOther] = PlayerRecord{};
    std::strcpy(w.players[kOther].name, "Oren Vale");

    // The name is heap-copied because TearDown frees it. The hex finds it through the stack's
    // extra record.
    townExtra_.text = strdup("Harbour");
    townStack_.extra = &townExtra_;
    w.cells[Cell(4, 1)].stack = &townStack_;
    texts_.Set(kListUgstatus, 0, "Active");
    texts_.Set(kListUgstatus, 1, "Inactive");
    const char* weapons[] = {"Nuclear", "Biological", "Chemical", "Conventional"};
    for (int i = 0; i < 4; ++i) texts_.Set(kListWeaptype, i, weapons[i]);
    // The order here is the relation index: 0 Own, 1 Ally, 2 Neutral, 3 Enemy. The target box rows
    // rely on it, for example an unowned hex showing "Own".
    const char* relations[] = {"Own", "Ally", "Neutral", "Enemy"};
    for (int i = 0; i < 4; ++i) texts_.Set(kListDiprel, i, relations[i]);
    g_commandLog.Clear();
  }
  void TearDown() override {
    g_commandLog.Clear();
    SiloWorldTest::TearDown();
    // The pointer is reset after freeing so the fixture keeps no pointer to freed text.
    std::free(townExtra_.text);
    townExtra_.text = nullptr;
  }

  // As a member, the guard is built before SetUp overwrites the other player's record.
  GlobalGuard<PlayerRecord> other_{g_world.players[kOther]};
  HexUnitStack townStack_;
  HexExtra townExtra_{};
  militarytest::TextPatch texts_;
};

// A launch is all or nothing. When it goes ahead, the same five commands are posted in this order.
// Each later row breaks exactly one condition: strength just under 1, a packed target of 0, a row
// at kSide (one past the last row), or an id that names no missile.
TEST_F(SiloPanelsTest, PostSiloOrderPostsTheFiveLaunchOrdersOnlyForAFullMissileWithATarget) {
  const uint32_t target = PackHex(4, 1);
  const std::vector<Cmd> launch = {
      {kCmdUnitSetDestination, target, kMissileIds[0], 0, 0},
      {kCmdUnitSetFireHex, target, kMissileIds[0], 0, 0},
      {kCmdUnitSetOrdersHeaderBits, 0, kMissileIds[0], 0x2000, 1},
      {kCmdUnitSetOrderLevel, 0, kMissileIds[0], 1, 0},
      {kCmdAddOrderFlags, 0, kMissileIds[0], 0xA00, 0},
  };
  const struct {
    const char* name;
    float strength;
    uint32_t target;
    uint32_t missile;
    bool posts;
  } rows[] = {
      {"full, targeted", 1.0f, target, kMissileIds[0], true},
      {"strength 0.99", 0.99f, target, kMissileIds[0], false},
      {"target (0, 0)", 1.0f, 0, kMissileIds[0], false},
      {"target row off the map", 1.0f, PackHex(4, kSide), kMissileIds[0], false},
      {"no such missile", 1.0f, target, 0x03000099, false},
  };
  // Every row sets both the strength and the fire hex of missile 0, so nothing left over from an
  // earlier row changes the result.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    missiles_[0].strength = r.strength;
    missiles_[0].ordersShown[kFireHex] = r.target;
    g_commandLog.Clear();
    PostSiloOrder(r.missile);
    EXPECT_EQ(Logged(), r.posts ? launch : std::vector<Cmd>{});
  }
}

// CANCLAUNCH cancels the orders and then posts the target again when there is one, so the target
// survives. CLEARTARG posts fire hex 0. UNLOAD adds an order level plus flag 0x4000000. With an
// empty host set and a null form, AUTOTARGET and LAUNCH post nothing.
TEST_F(SiloPanelsTest, TheButtonsPostTheirOrders) {
  const uint32_t target = PackHex(4, 1);
  const uint32_t m = kMissileIds[0];
  const struct {
    const char* tag;
    uint32_t target;
    std::vector<Cmd> log;
  } rows[] = {
      {"CANCLAUNCH", target, {{kCmdUnitCancelOrders, 0, m, 0, 0}, {kCmdUnitSetFireHex, target, m, 0, 0}}},
      {"CANCLAUNCH", 0, {{kCmdUnitCancelOrders, 0, m, 0, 0}}},
      {"CLEARTARG", target, {{kCmdUnitSetFireHex, 0, m, 0, 0}}},
      {"UNLOAD", 0, {{kCmdUnitAddOrderLevel, 0, m, 1, 0}, {kCmdAddOrderFlags, 0, m, 0x4000000, 0}}},
      {"AUTOTARGET", target, {}},
      {"LAUNCH", 0, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.tag);
    missiles_[0].ordersShown[kFireHex] = r.target;
    // OnSiloCommand picks its action from the button's tag, so a bare control with that tag is
    // enough.
    Control button(controltest::Init(r.tag, nullptr, 0, 0, 20, 12));
    g_commandLog.Clear();
    OnSiloCommand({}, m, &button, nullptr, 0);
    EXPECT_EQ(Logged(), r.log);
  }
}

TEST_F(SiloPanelsTest, TheSiloPanelShowsItsMissilesAndStorage) {
  // Missiles of size 10 at 1.0, 0.5 and 0: 15 points, two listed; a
  // capacity of 40 at strength 0.75: 30. Inactive: its status line alone.
  const struct {
    const char* name;
    uint32_t posture;
    float firstStrength;
    std::vector<std::string> rows;
    bool offline;
    const char* stored;
  } rows[] = {
      {"active", 0, 1.0f, {"", ""}, false, "15"},
      {"inactive", kPostureInReserve, 1.0f, {"Inactive"}, true, "15"},
      {"only empty missiles", 0, 0.0f, {"No Missiles"}, false, "0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // kPostureInReserve is the posture that makes the panel report the silo as inactive.
    silo_.ordersShown[kPostureBits] = r.posture;
    missiles_[0].strength = r.firstStrength;
    // In the empty-missiles row the second missile follows the first down to 0. The third is
    // already 0, so no missile is worth listing and the list shows "No Missiles".
    missiles_[1].strength = r.firstStrength == 0.0f ? 0.0f : 0.5f;
    SiloPanel panel;
    // The form holds every tag the panel binds. BindControls must run after the form exists, and
    // the ASSERT stops the row before Refresh could run with a null list.
    TestForm form(panel, "FORM", {"LIST1", "ICBMHEADER", "SILO1", "SILO2", "OFFLINE", "NOTE", "CONDITION"});
    panel.BindControls();
    ASSERT_NE(panel.list, nullptr);
    panel.Refresh();
    std::vector<std::string> texts = RowTexts(panel.list);
    // Missile rows carry the missiles' names, which the test does not fix.
    for (std::string& t : texts)
      if (t != "Inactive" && t != "No Missiles") t.clear();
    EXPECT_EQ(texts, r.rows);
    EXPECT_EQ(form.Shown("OFFLINE"), r.offline);
    EXPECT_EQ(form["ICBMHEADER"]->Selected(), !r.offline);
    EXPECT_EQ(form.Text("SILO1"), r.stored);
    // The capacity and the " 75 %" condition depend only on the silo's slots and strength, so they
    // are the same in every row.
    EXPECT_EQ(form.Text("SILO2"), "30");
    EXPECT_EQ(form.Text("CONDITION"), " 75 %");
  }
}

// The relation comes from the local player's masks: the friendly bit gives Ally, the hostile bit
// gives Enemy, and neither gives Neutral. A hex past the width wraps, so kSide + 3 becomes column
// 3. That hex is unnamed and unowned, so it shows "X:003 Y:002", no owner and "Own". Only the
// first special weapon with a yield shows kilotons ("15.0 kt Nuc"). Every other class shows its
// weapon-type text, even when it has a yield.
TEST_F(SiloPanelsTest, TheTargetBoxNamesTheHexItsOwnerAndTheWarhead) {
  const struct {
    const char* name;
    uint32_t target;
    uint32_t otherRelation;  // 1 friendly mask, 2 war mask
    uint32_t classFlags;
    float yield;
    const char* targetName;
    const char* owner;
    const char* relation;
    const char* yieldText;
  } rows[] = {
      {"named hex", PackHex(4, 1), 0, kClassStock | kClassSpecialWeaponA, 15.0f, "Harbour", "Oren Vale", "Neutral",
       "15.0 kt Nuc"},
      {"ally", PackHex(4, 1), 1, kClassStock | kClassSpecialWeaponB, 0.0f, "Harbour", "Oren Vale", "Ally", "Nuclear"},
      {"enemy", PackHex(4, 1), 2, kClassStock | kClassSpecialImmune, 0.0f, "Harbour", "Oren Vale", "Enemy",
       "Chemical"},
      {"column past the width", PackHex(kSide + 3, 2), 0, kClassStock, 0.0f, "X:003 Y:002", "", "Own",
       "Conventional"},
      {"no target", 0, 0, kClassStock, 0.0f, "No Target", "", "", "Conventional"},
      {"conventional with a yield", 0, 0, kClassStock, 0.8f, "No Target", "", "", "Conventional"},
      {"chemical with a yield", 0, 0, kClassStock | kClassSpecialImmune, 2.0f, "No Target", "", "", "Chemical"},
      {"row off the map", PackHex(3, -1), 0, kClassStock, 0.0f, "No Target", "", "", "Conventional"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Both masks are set on every row, so a relation from an earlier row cannot carry over.
    PlayerPolicyBlock& policy = g_world.players[kLocal].displayPolicy;
    policy.friendlyMask = r.otherRelation == 1 ? 1u << kOther : 0u;
    policy.hostileMask = r.otherRelation == 2 ? 1u << kOther : 0u;
    g_world.unitClasses[kMissileClass].flags = r.classFlags;
    g_world.unitClasses[kMissileClass].strikeYield = r.yield;
    missiles_[0].ordersShown[kFireHex] = r.target;
    MissileTargetPanel panel;
    TestForm form(panel, "FORM", {"MISSILE", "HIDE1", "TARGNAME", "OWNER", "RELATION", "YIELD", "TARGET", "CLEARTARG"});
    FillMissileTarget(form.root, kMissileIds[0]);
    EXPECT_EQ(form.Text("MISSILE"), "Nuclear Missile");
    EXPECT_EQ(form.Text("TARGNAME"), r.targetName);
    EXPECT_EQ(form.Text("OWNER"), r.owner);
    EXPECT_EQ(form.Text("RELATION"), r.relation);
    EXPECT_EQ(form.Text("YIELD"), r.yieldText);
    // HIDE1 and CLEARTARG show, and TARGET hides, exactly when the box names a target.
    const bool targeted = std::string(r.targetName) != "No Target";
    EXPECT_EQ(form.Shown("HIDE1"), targeted);
    EXPECT_EQ(form.Shown("TARGET"), !targeted);
    EXPECT_EQ(form.Shown("CLEARTARG"), targeted);
  }
}

TEST_F(SiloPanelsTest, AMissilesRowShowsTheLaunchControlsItsOrdersAllow) {
  // GRIDLAUNCH covers the launch of a missile whose warhead is not released
  // until its launch is ordered; then only CANCLAUNCH shows. The special
  // weapons' bit decides before the first special kind's.
  const struct {
    const char* name;
    uint32_t classFlags;
    uint32_t release;
    bool ordered;
    bool targeted;
    bool launch, grid, cancel, target;
  } rows[] = {
      {"nuclear, released", kClassSpecialWeaponA, kRoeLaunchSpecialWeapons, false, true, true, false, false, false},
      {"nuclear, withheld", kClassSpecialWeaponA, kRoeLaunchFirstSpecialKind, false, true, true, true, false, false},
      {"first kind, withheld", kClassSpecialImmune, kRoeLaunchSpecialWeapons, false, true, true, true, false, false},
      {"conventional", 0, 0, false, true, true, false, false, false},
      {"every kind, bit 1 only", kClassSpecialKinds, kRoeLaunchSpecialWeapons, false, true, true, false, false, false},
      {"withheld, ordered", kClassSpecialWeaponB, 0, true, true, false, false, true, false},
      {"no target", kClassSpecialWeaponA, 0, false, false, false, false, false, true},
  };
  // The "every kind" row has all special bits set but only the weapons release bit. It still shows
  // no GRIDLAUNCH, because that bit is checked first. Once kOrderLaunchCargo is set, only
  // CANCLAUNCH remains. Without a target, only TARGET shows. UNLOAD shows for any real missile.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // kClassStock is kept on every row, so only the special bits change from row to row.
    g_world.unitClasses[kMissileClass].flags = kClassStock | r.classFlags;
    g_world.players[kLocal].displayPolicy.roeFlags = r.release;
    missiles_[0].ordersShown[kOrderFlags] = r.ordered ? kOrderLaunchCargo : 0u;
    missiles_[0].ordersShown[kFireHex] = r.targeted ? PackHex(4, 1) : 0u;
    SiloPanel panel;
    TestForm form(panel, "FORM", {"LIST1", "MISPARENT2", "LAUNCH", "GRIDLAUNCH", "CANCLAUNCH", "TARGET", "UNLOAD"});
    DrawSiloMissileRow(form["LIST1"], form.root, kMissileIds[0]);
    EXPECT_EQ(form.Shown("LAUNCH"), r.launch);
    EXPECT_EQ(form.Shown("GRIDLAUNCH"), r.grid);
    EXPECT_EQ(form.Shown("CANCLAUNCH"), r.cancel);
    EXPECT_EQ(form.Shown("TARGET"), r.target);
    EXPECT_TRUE(form.Shown("UNLOAD"));
    // Row id 0 stands for no missile. It hides the missile's sub-panel host and the TARGET button.
    DrawSiloMissileRow(form["LIST1"], form.root, 0);
    EXPECT_FALSE(form.Shown("MISPARENT2"));
    EXPECT_FALSE(form.Shown("TARGET"));
  }
}

// Columns wrap round the map both ways; rows off the map are no hex.
TEST(SiloFigures, TargetCellsWrapColumnsAndRefuseRowsOffTheMap) {
  // The guards put back the world's size and cells that this test replaces with a 10 x 5 map.
  GlobalGuard<int32_t> width(g_world.mapWidth), height(g_world.mapHeight);
  GlobalGuard<std::vector<HexCell>> cells(g_world.cells);
  g_world.mapWidth = 10;
  g_world.mapHeight = 5;
  g_world.cells.assign(50, HexCell{});
  // A cell index is row * width + column. Trace (13, 2): column 13 wraps to 3, so the cell is 2 *
  // 10 + 3 = 23. Trace (-1, 1): column 9, cell 19. The corner (9, 4) is the last cell, 49. A
  // packed 0 and rows 5 and -2 return -1.
  const struct {
    int32_t x, y;
    int64_t cell;
    int32_t column;
  } rows[] = {{13, 2, 23, 3}, {-1, 1, 19, 9}, {0, 0, -1, 0}, {4, 5, -1, 0}, {4, -2, -1, 0}, {9, 4, 49, 9}};
  for (const auto& r : rows) {
    int32_t column = 0, row = 0;
    EXPECT_EQ(MissileTargetCell(g_world, PackHex(r.x, r.y), &column, &row), r.cell) << r.x << "," << r.y;
    // The column is checked only when a cell is found, because a refused row says nothing about
    // it.
    if (r.cell >= 0) {
      EXPECT_EQ(column, r.column) << r.x;
    }
  }
}

}  // namespace
}  // namespace silo_panels_test
