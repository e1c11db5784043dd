// The facility lists over a small world: a product's sources and the
// industry pop-up, the domestic page's view and condition.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/le_bytes.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "screens/common/facilities/facility_list_services.h"
#include "screens/common/facilities/facility_list_test_world.h"
#include "screens/economy/industry/industry_popup.h"
#include "screens/economy/industry/product_facility_list.h"
#include "screens/economy/policy/policy_facility_list.h"
#include "screens/common/military_test_support.h"
#include "screens/screen_set.h"
#include "sim/command_log.h"
#include "sim/daily/product_fields.h"
#include "support/global_guard.h"
#include "support/unit_ring.h"
#include "support/world_map_guard.h"
#include "ui/control_bits.h"
#include "ui/control_test_support.h"
#include "ui/list_control.h"
#include "ui/scroller.h"
#include "world/hex_extra.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace facility_lists_test {
namespace {

using namespace facilitylisttest;

// Each case sets the product's total, terrain and city output and lists the summary rows expected,
// terrain before city.
struct SummaryCase {
  float capacity, terrain, city;
  std::vector<int32_t> rows;
};

TEST_F(FacilityListsTest, SummaryRowsOnlyAboveUnitCapacity) {
  // The first case gets no rows even with 500 from terrain and city, because a capacity of 1.0 is
  // not above the threshold. At 1.01 only terrain's 500 clears it and city's 0.5 does not. The
  // third case lists both rows.
  const SummaryCase cases[] = {{1.0f, 500.0f, 500.0f, {}},
                               {1.01f, 500.0f, 0.5f, {kTerrainOutputRow}},
                               {2.0f, 3.0f, 3.0f, {kTerrainOutputRow, kCityOutputRow}}};
  std::unique_ptr<ListBoxControl> list(ListBoxConstruct(0, 0, 100, 100, 0, 0, &owner_));
  for (const SummaryCase& c : cases) {
    Figure(kProduct, product::kOutput, c.capacity);
    Figure(kProduct, product::kRawOutput, c.terrain);
    Figure(kProduct, product::kCityOutput, c.city);
    // No count pointers are passed, so only rows are built; the list is cleared on each call, so
    // each case's rows stand alone.
    BuildProductFacilityList(g_world, list.get(), kProduct, g_screens.industryTypeFill, nullptr, nullptr, true);
    EXPECT_EQ(RowIds(list.get()), c.rows) << c.capacity;
  }
}

TEST_F(FacilityListsTest, FacilitiesStrongestTypeFirstOwnHexesOnly) {
  // Rows sort by class index times 100 plus strength, highest first: kB keys 402100.2, kA 402001
  // and kC 402000.5, hence kB, kA, kC despite kB's low strength.
  Facility(kA, 4020, 1, 1, 1.0f);
  Facility(kB, 4021, 2, 1, 0.2f);
  Facility(kC, 4020, 3, 1, 0.5f, 1);
  Facility(kD, 4021, 4, 1, 1.0f);
  // Handing the cell kD stands on to another player drops kD, since only hexes the local player
  // owns are listed.
  g_world.cells[kSide + 4].word = WithCellOwner(g_world.cells[kSide + 4].word, kOther);
  std::unique_ptr<ListBoxControl> list(ListBoxConstruct(0, 0, 100, 100, 0, 0, &owner_));
  // Both counters start at zero because the builder only increments them.
  int32_t working = 0, total = 0;
  BuildProductFacilityList(g_world, list.get(), kProduct, g_screens.industryTypeFill, &working, &total, true);
  EXPECT_EQ(RowIds(list.get()), (std::vector<int32_t>{kB, kA, kC}));
  // Three facilities on own hexes are counted; kC, made with the trailing 1, is the one not
  // counted as working.
  EXPECT_EQ(working, 2);
  EXPECT_EQ(total, 3);
}

// Wires an IndustryPopup to a test form holding its tagged controls and binds them, so the popup's
// list and picture pointers are set before any open.
class IndustryPopupTest : public FacilityListsTest {
 protected:
  IndustryPopupTest()
      : form_(popup_, "POPUP_INDUS",
              {"FACILLIST", "RAWLIST", "USELIST", "INDPIC", "SUPPLY", "STOCK", "FACIL", "NEXTBUT", "PREVBUT",
               "UPGBUT", "CONFBUT", "HIDEBOX1", "HIDEBOX2", "ACTION"},
              {}, {"FACILLIST", "RAWLIST", "USELIST", "INDPIC", "HIDEBOX1", "HIDEBOX2"}) {
    popup_.BindControls();
  }
  // Mirrors the popup's own Reopen: set the product, fill the static parts, then the figures.
  void Open(int32_t product) {
    popup_.id = product;
    popup_.OnOpen();
    popup_.Refresh();
  }
  IndustryPopup popup_;
  controltest::PanelForm form_;
};

TEST_F(IndustryPopupTest, FiguresPerDayAndFacilityCount) {
  // With a 365-day time scale, 730 a year shows as 2 a day and the yearly demand as 60, while
  // stock shows as 50 undivided.
  Figure(kProduct, product::kProduction, 730.0f);
  Figure(kProduct, product::kStock, 50.0f);
  Figure(kProduct, product::kDemand, 60.0f * 365.0f);
  Facility(kA, 4020, 1, 1, 1.0f, 1);
  g_screens.productScreen.graphTimeScale = 365.0f;
  Open(kProduct);
  EXPECT_EQ(form_.Text("SUPPLY"), "2");
  EXPECT_EQ(form_.Text("STOCK"), "50");
  // kA, built with the trailing 1, counts toward the total but not as working.
  EXPECT_EQ(form_.Text("FACIL"), "0 / 1");
  EXPECT_TRUE(popup_.indPic->flags & kCtlTintFrame) << "a day's demand of 60 against 2 + 50 + 1";
  EXPECT_EQ(popup_.indPic->fills[0], kShortTint);
  // The next product has no figures or facilities, so it must drop the tint and get back the fill
  // captured at binding.
  Open(kProduct + 1);
  EXPECT_EQ(form_.Text("FACIL"), "0 / 0");
  EXPECT_FALSE(popup_.indPic->flags & kCtlTintFrame);
  EXPECT_EQ(popup_.indPic->fills[0], popup_.indPicFill) << "the next product's picture keeps no red behind it";
  EXPECT_NE(popup_.indPicFill, kShortTint);
  // A product falling short while the pop-up shows it is tinted at the
  // next frame, and untinted when it recovers.
  for (const float demand : {60.0f * 365.0f, 0.0f}) {
    Figure(kProduct + 1, product::kDemand, demand);
    // The dirty bit is cleared first so the check sees whether this refresh itself asked for a
    // redraw.
    popup_.indPic->state &= ~kStateDirty;
    popup_.Refresh();
    EXPECT_EQ((popup_.indPic->flags & kCtlTintFrame) != 0, demand > 0.0f) << demand;
    EXPECT_TRUE(popup_.indPic->state & kStateDirty) << demand;
  }
}

struct ConfirmCase {
  int32_t action;
  bool posts;
};

TEST_F(IndustryPopupTest, ConfirmedActionPostsOnTheFacilitysHex) {
  Facility(kA, 4020, 7, 12, 1.0f);
  // The action is planted as the button's id, which ShowConfirm records; 28 expects no post, so
  // only actions the switch posts for send a command.
  for (const ConfirmCase c : {ConfirmCase{kIndustryUpgrade, true}, ConfirmCase{28, false}}) {
    Open(kProduct);
    ListSetSelection(0, popup_.facilList, kA, 0);
    form_["UPGBUT"]->id = c.action;
    popup_.OnCommand(form_["UPGBUT"], 0);
    EXPECT_TRUE(form_.Shown("HIDEBOX2"));
    popup_.OnCommand(form_["CONFBUT"], 0);
    // The log is copied and then cleared, so the next case counts only its own commands.
    const std::vector<GameCommand> log = g_commandLog.Entries();
    g_commandLog.Clear();
    EXPECT_TRUE(form_.Shown("HIDEBOX1")) << c.action;
    EXPECT_FALSE(form_.Shown("HIDEBOX2")) << c.action;
    ASSERT_EQ(log.size(), c.posts ? 1u : 0u) << c.action;
    if (!c.posts) continue;
    EXPECT_EQ(log[0].id, kCmdSetFacilityOutput);
    // The facility at x 7, y 12 is expected packed as 0x000C0007, and the level 1.0f as its bit
    // pattern 0x3F800000.
    EXPECT_EQ(log[0].arg24, 0x000C0007u);
    EXPECT_EQ(log[0].arg28, 0u);
    EXPECT_EQ(log[0].arg32, 0x3F800000u);
  }
}

struct StepCase {
  const char* tag;
  bool activate;
  int32_t from, item, to;
};

TEST_F(IndustryPopupTest, StepsAndListsReopenOnlyRealProducts) {
  // From 10 NEXTBUT wraps to 0, and from 0 PREVBUT wraps to 10, so 10 is the last product. List
  // rows carry product plus one, so item 11 opens 10 and item 1 opens 0. Item 12 lies past the
  // last product and leaves 3 open.
  const StepCase cases[] = {{"NEXTBUT", false, 10, 0, 0},  {"PREVBUT", false, 0, 0, 10}, {"NEXTBUT", false, 4, 0, 5},
                            {"USELIST", true, 3, 12, 3},   {"RAWLIST", true, 3, 12, 3},  {"RAWLIST", true, 3, 11, 10},
                            {"USELIST", true, 3, 1, 0}};
  for (const StepCase& c : cases) {
    Open(c.from);
    Control* control = form_[c.tag];
    // OnActivate matches against the popup's own list pointers, so the list is taken from the
    // popup rather than the form.
    if (c.activate) control = c.tag[0] == 'U' ? popup_.useList : popup_.rawList;
    if (c.activate) popup_.OnActivate(control, c.item);
    else popup_.OnCommand(control, c.item);
    EXPECT_EQ(popup_.Product(), c.to) << c.tag << " " << c.item;
    EXPECT_EQ(popup_.id, c.to) << c.tag << " " << c.item;
  }
}

TEST_F(FacilityListsTest, DomesticPageRefreshKeepsItsView) {
  // A full row of kSide clinics at y 2 gives the list enough rows to scroll.
  for (int16_t x = 0; x < kSide; ++x) Facility(kA + x, kClinic, x, 2, 1.0f);
  PolicyFacilityListPanel panel;
  controltest::PanelForm form(panel, "DOMPOLICY1_S", {"FACILLIST"}, {}, {"FACILLIST"});
  panel.BindControls();
  panel.Refresh();
  ListBoxControl* list = panel.facilList;
  ListSetSelection(0, list, kA + 3, 0);
  list->scrollOffset = 60;
  ScrollerSetPosition(list->scroller, 4000);
  // The position is read back rather than assumed, as the scroller may keep a value other than
  // 4000.
  const int32_t position = ScrollerPosition(list->scroller);
  // The second refresh rebuilds the rows; selection, offset and scroller position must come
  // through it unchanged.
  panel.Refresh();
  EXPECT_EQ(RowIds(list).size(), static_cast<size_t>(kSide));
  EXPECT_EQ(list->selectedId, kA + 3);
  EXPECT_EQ(list->scrollOffset, 60);
  EXPECT_EQ(ScrollerPosition(list->scroller), position);
}

TEST_F(FacilityListsTest, DomesticPageListsTheCentresByTheirSiteKind) {
  struct Row {
    uint32_t flags;
    uint8_t siteKind;
    bool listed;
  };
  // Only the site kind decides: a facility class is listed with or without the settlement flag
  // when its site kind is the domestic one, and not for the next kind or zero.
  const Row rows[] = {{kClassFacility | kClassSettlement, kDomesticSiteKind, true},
                      {kClassFacility, kDomesticSiteKind, true},
                      {kClassFacility | kClassSettlement, kDomesticSiteKind + 1, false},
                      {kClassFacility | kClassSettlement, 0, false}};
  Facility(kA, kClinic, 1, 1, 1.0f);
  PolicyFacilityListPanel panel;
  controltest::PanelForm form(panel, "DOMPOLICY1_S", {"FACILLIST"}, {}, {"FACILLIST"});
  panel.BindControls();
  for (const Row& row : rows) {
    g_world.unitClasses[kClinic].flags = row.flags;
    g_world.unitClasses[kClinic].baseKind = row.siteKind;
    panel.Refresh();
    EXPECT_EQ(RowIds(panel.facilList), row.listed ? std::vector<int32_t>{kA} : std::vector<int32_t>{})
        << row.flags << " " << int{row.siteKind};
  }
}

TEST_F(FacilityListsTest, DomesticConditionOfTheFacilityInHand) {
  // A strength above 1 shows as 100 %, and 0.456 rounds to 46, padded to three places.
  const std::pair<float, std::string> cases[] = {{1.3f, "100 %"}, {0.456f, " 46 %"}};
  UnitRecord& u = Facility(kA, kClinic, 1, 1, 1.0f);
  FacilityConditionPanel panel;
  controltest::PanelForm form(panel, "DOMPOLICY1_S", {"CONDITION"});
  panel.Refresh();
  // Before any facility is made current, the condition reads as zero.
  EXPECT_EQ(form.Text("CONDITION"), "  0 %");
  for (const auto& [strength, text] : cases) {
    u.strength = strength;
    // The facility is set current again after each change of strength, before the refresh.
    SetCurrentFacility(g_screens, g_world, kA);
    panel.Refresh();
    EXPECT_EQ(form.Text("CONDITION"), text) << strength;
  }
}

}  // namespace
}  // namespace facility_lists_test
