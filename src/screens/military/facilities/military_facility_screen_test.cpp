// The military facility page over a small world: its order of bases, a
// row's status word and progress, the condition of an empty hex.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/order_words.h"
#include "screens/common/facilities/facility_list_test_world.h"
#include "screens/military/facilities/military_facility_screen.h"
#include "ui/control_test_support.h"
#include "world/world.h"

namespace military_facility_screen_test {
namespace {

using namespace facilitylisttest;

TEST_F(FacilityListsTest, MilitaryPageWorkingBasesThenOfflineOnesThenBasesWithoutRoom) {
  Facility(kA, kAirfield, 1, 1, 1.0f);
  Facility(kB, kBase, 2, 1, 1.0f, 1);
  Facility(kC, kBase, 3, 1, 1.0f);
  std::unique_ptr<Screen> page = MakeMilitaryFacilityScreen();
  // Only FACILLIST is given to the form, so the page's other tag lookups find nothing and those
  // steps are skipped.
  controltest::PanelForm form(*page, "MILITARY1_ss", {"FACILLIST"}, {}, {"FACILLIST"});
  page->BindControls();
  page->Refresh();
  // Rows come out in the order of the page's passes, not the order the facilities were made.
  EXPECT_EQ(RowIds(form.List("FACILLIST")), (std::vector<int32_t>{kC, kB, kA}));
}

// One status case: the supply byte put into the facility's cell, its posture word, its build work,
// and the expected STATUS and STATUS2 texts.
struct StatusCase {
  uint8_t supply;
  uint32_t posture;
  float work;
  std::string status, progress;
};

TEST_F(FacilityListsTest, StatusRowWordAndProgress) {
  const StatusCase cases[] = {
      {0, 0, 0.0f, "word6", ""}, {250, 0, 0.0f, "word0", ""}, {250, 3, 9.0f, "word2", "9 Days"}};
  UnitRecord& u = Facility(kA, kBase, 2, 1, 1.0f);
  std::unique_ptr<Screen> fill = MakeBaseStatusFill();
  controltest::PanelForm form(*fill, "Military1_ss", {"BASENAME", "OFFLINE", "HIDEPAR", "STATUS", "STATUS2"});
  // The fill reports on unit kA, so each OnOpen re-reads the same facility after the case's
  // changes.
  fill->id = kA;
  for (const StatusCase& c : cases) {
    g_world.cellBytes[kSide + 2] = c.supply;
    u.ordersShown[kPostureBits] = c.posture;
    u.ordersShown[kStateFlags] = c.posture & 2u ? kStateHeldSlot : 0u;
    u.buildWork = c.work;
    fill->OnOpen();
    EXPECT_EQ(form.Text("STATUS"), c.status) << int{c.supply} << " " << c.posture;
    EXPECT_EQ(form.Text("STATUS2"), c.progress) << c.posture;
    // An empty progress text must also mean STATUS2 is hidden.
    EXPECT_EQ(form.Shown("STATUS2"), !c.progress.empty()) << c.posture;
  }
}

TEST_F(FacilityListsTest, ConditionOfAnEmptySelectedHex) {
  std::unique_ptr<Screen> panel = MakeBaseConditionPanel();
  controltest::PanelForm form(*panel, "Military1_ss", {"CONDITION", "QUEUE", "CAPACITY"});
  // No hex is selected, so the panel shows the empty-hex fallbacks; the capacity of 7 comes from
  // class 0 of the test world.
  panel->Refresh();
  EXPECT_EQ(form.Text("CONDITION"), "  0 %");
  EXPECT_EQ(form.Text("QUEUE"), "0");
  EXPECT_EQ(form.Text("CAPACITY"), "7");
}

}  // namespace
}  // namespace military_facility_screen_test
