// The unit build pop-up over a small world: which panel a design gets, the
// research figures, BEGIN and the player's own design marks.
#include "screens/military/production/unit_build_popup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/command_ids.h"
#include "records/player_record.h"
#include "screens/common/local_region_fixture.h"
#include "screens/common/military_test_support.h"
#include "screens/common/posted_command_rows.h"
#include "sim/command_log.h"
#include "sim/daily/research_fields.h"
#include "sim/sim_ui_link.h"
#include "support/global_guard.h"
#include "ui/control_bits.h"
#include "ui/screen_manager.h"
#include "world/data_tables.h"
#include "world/list_items.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace unit_build_popup_test {
namespace {

using militarytest::TestSheet;
using paneltest::Log;
using paneltest::Posted;

// The local player's index; Bits() uses it to pick that player's row of design bytes.
constexpr int kLocal = 1;
// Class index of the design under test; SetUp names it "Tanks" and every table row edits this one
// class.
constexpr int32_t kTanks = 3;
// Bytes per player row in designRows and the class count given to the fixture, so a class index
// equal to it is one past the last class.
constexpr int32_t kClasses = 6;

// Each test sees local player 1 with tech level 5 and region mask 0x4, and a Tanks class of level
// 3 available in regions 0x6, so the two masks share bit 0x4.
class UnitBuildPopupTest : public militarytest::LocalRegionTest<kLocal, kClasses> {
 protected:
  void SetUp() override {
    LocalRegionTest::SetUp();
    World& w = g_world;
    // Keeps the world's row width equal to the stride Bits() uses.
    w.gameState.designRowBytes = kClasses;
    w.gameState.techCount = 0;
    // Thirty-two zeroed rows of six bytes, so every design starts with no marks and no open
    // project.
    w.designRows.assign(32 * kClasses, 0);
    w.players[kLocal] = PlayerRecord{};
    w.players[kLocal].techLevel = 5.0f;
    w.players[kLocal].classMask = 0x4;
    UnitClassRecord& c = w.unitClasses[kTanks];
    std::strncpy(c.name, "Tanks", sizeof c.name - 1);
    c.level = 3;
    c.availability = 0x6;
  }
  void TearDown() override {
    ListNode& head = g_world.projectLists[kLocal];
    while (head.next() && head.next() != &head) DeleteZeroed(static_cast<ProjectEntry*>(head.next()));
    LocalRegionTest::TearDown();
  }
  // The local player's byte for Tanks: row 1 of width 6, column 3, index 9.
  static uint8_t& Bits() { return g_world.designRows[kLocal * kClasses + kTanks]; }

  // Bound to designRows when the fixture is constructed, which gtest does before SetUp replaces
  // the table.
  GlobalGuard<std::vector<uint8_t>> rows_{g_world.designRows};
};

TEST_F(UnitBuildPopupTest, PanelFollowsTheDesignState) {
  const struct {
    const char* what;
    uint8_t bits;
    uint32_t flags;
    uint8_t obsoleteLevel;
    uint32_t regions;
    int player;
    DesignPanel panel;
  } rows[] = {
      {"available", kDesignAvailable, 0, 0, 0x6, kLocal, DesignPanel::kBuildSite},
      {"available though past its levels", kDesignAvailable, 0, 2, 0x1, kLocal, DesignPanel::kBuildSite},
      {"under research", kRowProjectOpen, 0, 0, 0x6, kLocal, DesignPanel::kResearch},
      {"researchable", 0, 0, 0, 0x6, kLocal, DesignPanel::kResearch},
      {"within the top level", 0, 0, 5, 0x6, kLocal, DesignPanel::kResearch},
      {"a facility", 0, kClassFacility, 0, 0x6, kLocal, DesignPanel::kNone},
      {"above the top level", 0, 0, 4, 0x6, kLocal, DesignPanel::kNone},
      {"outside the regions", 0, 0, 0, 0x1, kLocal, DesignPanel::kNone},
      {"barred from research", 0, 1u << 31, 0, 0x6, kLocal, DesignPanel::kNone},
      {"no player: below its level", 0, 0, 0, 0x6, -1, DesignPanel::kNone},
  };
  // Rows share one class record and one byte, and each row writes flags, buildThreshold,
  // availability and the byte again, so nothing carries over. Availability 0x1 shares no bit with
  // the player's 0x4 and gives no panel, yet the second row with the same 0x1 still gets the build
  // site because the design is already available.
  for (const auto& r : rows) {
    UnitClassRecord& c = g_world.unitClasses[kTanks];
    c.flags = r.flags, c.buildThreshold = r.obsoleteLevel, c.availability = r.regions;
    Bits() = r.bits;
    EXPECT_EQ(ChooseDesignPanel(g_world, r.player, kTanks), r.panel) << r.what;
  }
}

TEST_F(UnitBuildPopupTest, ResearchPanelShowsCostTimeAndState) {
  const struct {
    uint8_t domain;
    float rate;
    float weight;
    uint8_t bits;
    const char *cost, *time;
    bool unknown, header;
  } rows[] = {
      {1, 0.5f, 5.0f, 0, "$ 2,001", "204 Days", false, false},
      {1, 0.0f, 5.0f, kRowProjectOpen, "$ 2,001", "UNKNOWN", true, true},
      // 0.5 a day for (10 x 39.5 + 1) x 1 = 396: 792 days.
      {3, 0.5f, 39.5f, 0, "$ 1,000", "2.2 Years", false, false},
  };
  // Ten elements at 100 each stay fixed; rows vary only the class kind, the work weight, the
  // research spent today and the design byte. A zero rate gives UNKNOWN with the field selected,
  // and kRowProjectOpen selects HEADER1.
  for (const auto& r : rows) {
    UnitClassRecord& c = g_world.unitClasses[kTanks];
    c.strengthPerSize = 10, c.costPerElement = 100.0f, c.buildWorkPerPoint = r.weight, c.kind = r.domain;
    SetRecordF32(g_world.players[kLocal], kResearchSpentToday, r.rate);
    Bits() = r.bits;
    // A fresh sheet each row holds the six text controls the panel writes, so no text survives
    // from the row before.
    TestSheet sheet;
    sheet.Texts({"COST", "RESTIME", "RUNITNAME", "HEADER1", "TECH1", "TECH2"});
    UnitResearchPanel panel("TESTFORM");
    // The panel is pointed at the sheet by hand instead of being opened, so Refresh writes
    // straight into these controls.
    panel.currentForm = sheet.root;
    panel.id = kTanks;
    panel.Refresh();
    EXPECT_EQ(sheet.Text("COST"), r.cost) << r.domain;
    EXPECT_EQ(sheet.Text("RESTIME"), r.time) << r.rate;
    EXPECT_EQ(sheet.Find("RESTIME")->Selected(), r.unknown) << r.rate;
    EXPECT_EQ(sheet.Find("HEADER1")->Selected(), r.header) << int{r.bits};
    // SetUp sets techCount to 0, so the first tech line reads None and the second is hidden.
    EXPECT_EQ(sheet.Text("TECH1"), "None");
    EXPECT_TRUE(sheet.Find("TECH2")->Hidden());
    // The form pointer is cleared while the sheet still exists, so the panel never ends the row
    // pointing at it.
    panel.currentForm = nullptr;
  }
}

TEST_F(UnitBuildPopupTest, BeginAsksForTheDesignOnlyForALocalPlayer) {
  const struct {
    int local;
    size_t posted;
  } rows[] = {{kLocal, 1}, {-1, 0}};
  for (const auto& r : rows) {
    // With localPlayer -1 there is no local player, and BEGIN posts nothing.
    g_world.gameState.localPlayer = r.local;
    TestSheet sheet;
    Control* begin = sheet.Add("BEGIN");
    UnitResearchPanel panel("TESTFORM");
    panel.id = kTanks;
    // No form is set here: BEGIN needs only the panel's id.
    panel.OnCommand(begin, 0);
    const auto log = Log();
    ASSERT_EQ(log.size(), r.posted) << r.local;
    if (r.posted) {
      EXPECT_EQ(log[0], (Posted{kCmdProjectCreate, kProjectDesign, kTanks, 0u}));
      // The project the pop-up's project panel shows, and the research panel it keeps.
      EXPECT_NE(FindDesignProject(g_world, kLocal, kTanks), nullptr);
      // A design whose project is open keeps the research panel, as the under-research row of the
      // first test also shows.
      EXPECT_EQ(ChooseDesignPanel(g_world, kLocal, kTanks), DesignPanel::kResearch);
    }
    // Cleared so the next row counts only its own commands.
    g_commandLog.Clear();
  }
}

TEST_F(UnitBuildPopupTest, MarksAreWrittenOnlyForALocalPlayersKnownClass) {
  const struct {
    int local;
    intptr_t cls;
    uint8_t bits;
  } rows[] = {
      {kLocal, kTanks, kDesignFiltered | kDesignFavourite | kDesignAvailable},
      {-1, kTanks, kDesignAvailable},
      {kLocal, kClasses, kDesignAvailable},
  };
  // FILTER and FAV both start ticked, and pressing FAV writes the filtered and favourite marks
  // beside kDesignAvailable. With no local player, or with class index 6 (one past the last), the
  // Tanks byte keeps kDesignAvailable alone.
  for (const auto& r : rows) {
    g_world.gameState.localPlayer = r.local;
    // Reset each row, so the first row's marks cannot satisfy the later rows.
    Bits() = kDesignAvailable;
    TestSheet sheet;
    SetControlFlag(sheet.Add("FILTER"), kStateSelected, 1);
    SetControlFlag(sheet.Add("FAV"), kStateSelected, 1);
    UnitBuildFilterPanel panel;
    panel.currentForm = sheet.root;
    panel.id = r.cls;
    panel.OnCommand(sheet.Find("FAV"), 0);
    EXPECT_EQ(int{Bits()}, int{r.bits}) << r.local << " " << r.cls;
    panel.currentForm = nullptr;
  }
}

TEST_F(UnitBuildPopupTest, TypedQuantityKeepsToOneOrder) {
  const struct {
    const char* typed;
    int32_t quantity;
  } rows[] = {{"0", 1}, {"-3", 1}, {"4", 4}, {"40", 9}};
  // Typed text is clamped to 1..9: "0" and "-3" become 1, "4" stays 4, and "40" becomes 9.
  for (const auto& r : rows) {
    TestSheet sheet;
    SetControlText(sheet.Add("QTY"), r.typed);
    UnitBuildSitePanel panel;
    panel.currentForm = sheet.root;
    panel.OnControlChange(sheet.Find("QTY"), 0);
    EXPECT_EQ(panel.state.quantity, r.quantity) << r.typed;
    panel.currentForm = nullptr;
  }
}

TEST_F(UnitBuildPopupTest, TheQueueRowHoldsResumesAndCancelsTheDesignsProject) {
  TestSheet sheet;
  sheet.Texts({"BEGIN", "HOLD", "UNPAUSE", "CANCEL"});
  UnitResearchPanel panel("TESTFORM");
  panel.id = kTanks;
  panel.currentForm = sheet.root;
  // BEGIN creates the project and Refresh then looks it up, which sets projectId for the rows
  // below.
  panel.OnCommand(sheet.Find("BEGIN"), 0);
  panel.Refresh();
  const uint32_t project = panel.projectId;
  ASSERT_NE(project, 0u) << "the refresh finds the design's project";
  const struct {
    const char* button;
    Posted want;
  } rows[] = {{"HOLD", {kCmdAvailabilityBit, project, kProjectHeld, 1u}},
              {"UNPAUSE", {kCmdAvailabilityBit, project, kProjectHeld, 0u}},
              {"CANCEL", {kCmdProjectClose, project, 0u, 0u}}};
  // Rows run in order on the same project: HOLD sets kProjectHeld, UNPAUSE clears it, and CANCEL
  // closes it. The log is cleared before each press, so log[0] is that button's command.
  for (const auto& r : rows) {
    g_commandLog.Clear();
    panel.OnCommand(sheet.Find(r.button), 0);
    const auto log = Log();
    ASSERT_FALSE(log.empty()) << r.button;
    EXPECT_EQ(log[0], r.want) << r.button;
  }
  panel.currentForm = nullptr;
}

}  // namespace
}  // namespace unit_build_popup_test
