// The intelligence panel's region list and the region pages' header; the
// budget bar's post.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "records/command_ids.h"
#include "records/player_kinds.h"
#include "records/player_record.h"
#include "screens/common/local_region_fixture.h"
#include "screens/common/military_test_support.h"
#include "screens/military/operations/intel_region_panels.h"
#include "screens/military/operations/intelligence_panel.h"
#include "screens/screen_set.h"
#include "sim/command_log.h"
#include "support/global_guard.h"
#include "ui/list_control.h"
#include "ui/slide_bar.h"
#include "world/world.h"

namespace intelligence_panel_test {
namespace {

using militarytest::TestSheet;
using militarytest::TextPatch;

// The local player's slot; the region list leaves it out and the header test reads it as self.
constexpr int kLocal = 1;

// Five slots with kinds world, human, computer, human and out; only the human and computer regions
// other than the local one should be listed.
TEST(IntelligencePanelTest, ListsOtherLedRegionsAndRetargetsTheRegionPages) {
  const GlobalGuard<GameState> state(g_world.gameState);
  const GlobalGuard<PlayerRecord> p0(g_world.players[0]), p1(g_world.players[1]), p2(g_world.players[2]),
      p3(g_world.players[3]), p4(g_world.players[4]);
  g_world.gameState.localPlayer = kLocal;
  // Bounds the region scan to slots 0 to 4, so the out slot 4 is reached and must be skipped by
  // its kind.
  g_world.gameState.highestPlayer = 4;
  const int kinds[5] = {kKindWorld, kKindHuman, kKindComputer, kKindHuman, kKindOut};
  for (int p = 0; p < 5; ++p) {
    g_world.players[p].kind = kinds[p];
    g_world.players[p].number = static_cast<uint8_t>(p);
  }
  TestSheet sheet;
  for (const char* tag : {"DESTABBUT", "INTELBUT", "COVERTBUT", "REVIEW", "TACTIVE"}) sheet.Add(tag);
  IntelligencePanel panel;
  panel.currentForm = sheet.root;
  std::unique_ptr<ListBoxControl> list(ListBoxConstruct(0, 0, 100, 100, 0, 1, &panel));
  panel.list = list.get();
  // With nothing picked yet, the page buttons stay hidden and the active count reads 0.
  panel.Refresh();
  std::vector<int32_t> rows;
  for (Control* r = ListNextRow(list.get(), nullptr); r; r = ListNextRow(list.get(), r)) rows.push_back(r->id);
  // Slot 0 (world), slot 1 (local) and slot 4 (out) are dropped, leaving ids 2 and 3 in slot
  // order.
  EXPECT_EQ(rows, (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(sheet.Find("REVIEW")->Hidden());
  EXPECT_EQ(sheet.Text("TACTIVE"), "0");
  ScreenSet& s = g_screens;
  // The three pages a region pick retargets; their ids are saved so the test can put them back.
  Screen* pages[] = {s.covertFunding.get(), s.intelResources.get(), s.agentBio.get()};
  std::vector<intptr_t> before;
  for (Screen* page : pages) before.push_back(page->id);
  // Picking row 3 must show all four page buttons and point each region page at region 3.
  ListSetSelection(0, list.get(), 3, 0);
  for (const char* tag : {"DESTABBUT", "INTELBUT", "COVERTBUT", "REVIEW"}) EXPECT_FALSE(sheet.Find(tag)->Hidden()) << tag;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pages[i]->id, 3) << i;
    // g_screens outlives the test, so each page id is put back after it is checked.
    pages[i]->id = before[i];
  }
  // The list and sheet die at the end of the test; the panel's pointers to them are cleared first.
  panel.list = nullptr;
  panel.currentForm = nullptr;
}

// Relation words are patched to rel0..rel3 so each case's word index can be read straight off the
// status text.
TEST(IntelligencePanelTest, TheHeaderShowsTheRelationAndIsEmptyOutsideTheTable) {
  TextPatch words;
  for (int i = 0; i < 4; ++i) words.Set(kListDiprel, i, "rel" + std::to_string(i));
  PlayerRecord viewer{};
  viewer.number = kLocal;
  // Region 2 is friendly and region 5 hostile; region 7 is in neither mask.
  viewer.displayPolicy.friendlyMask = 1u << 2;
  viewer.displayPolicy.hostileMask = 1u << 5;
  TestSheet sheet;
  sheet.Texts({"REGION", "FLAG", "STATUS"});
  struct Row { intptr_t region; const char* status; bool pressed; };
  // Hostile region 5 reads rel3 and is the only pressed status; friendly 2 reads rel1, unmarked 7
  // reads rel2, the viewer itself reads rel0; 0 and 32 lie outside the table and leave every text
  // empty.
  const Row rows[] = {{5, "rel3", true}, {2, "rel1", false}, {7, "rel2", false}, {kLocal, "rel0", false},
                      {0, "", false},    {32, "", false}};
  for (const Row& r : rows) {
    FillRegionHeader(sheet.root, viewer, r.region);
    EXPECT_EQ(sheet.Text("STATUS"), r.status) << r.region;
    EXPECT_EQ(sheet.Find("STATUS")->Selected(), r.pressed) << r.region;
    if (r.region == 0 || r.region == 32) {
      EXPECT_EQ(sheet.Text("REGION"), "") << r.region;
    }
  }
}

using IntelBudgetTest = militarytest::LocalRegionTest<kLocal, 0>;

// A base cost of 100,000 with the bar at its top of 2.0 should post 2.0 and show 200,000 as the
// current budget.
TEST_F(IntelBudgetTest, TheBudgetBarAtItsTopPostsTwice) {
  g_world.players[kLocal].intelBaseCost = 100000.0f;
  TestSheet sheet;
  sheet.Texts({"RECBUDGET", "CURBUDGET"});
  auto* bar = sheet.Add<SlideBarControl>("BUDGETSLDR");
  IntelBudgetPanel panel;
  panel.currentForm = sheet.root;
  SliderSetMaxFloat(bar, 2.0f);
  SliderSetValueFloat(bar, 2.0f);
  panel.OnControlChange(bar, 0);
  panel.currentForm = nullptr;
  // The argument is the float's bit pattern: 0x40000000 is 2.0f.
  EXPECT_EQ(militarytest::TakePosted(), (militarytest::Posted{{kCmdMilSpendIntel, 0u, 0x40000000u}}));
  // The recommended figure is the base cost at level 1.0; the current one is 2.0 × 100,000.
  EXPECT_EQ(sheet.Text("RECBUDGET"), "$ 100,000");
  EXPECT_EQ(sheet.Text("CURBUDGET"), "$ 200,000");
}

}  // namespace
}  // namespace intelligence_panel_test
