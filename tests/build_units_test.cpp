// The whole program on the sample scenario as Westholm: the base pop-up of
// its army base lists the classes it may build; two units of a land class
// ordered there belong to the player the next day, and the unit list draws
// the names of units without orders in yellow.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/gfx/renderer.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "support/play_days.h"
#include "support/sample_game.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "world/game_speed.h"
#include "world/id_lookups.h"
#include "world/world.h"

namespace build_units_test {
namespace {


// Walks the unit ring from w.units to the unit whose next is the head again and counts the local
// player's units of class cls; an empty ring gives 0. Callers hold g_simulationLock while it
// walks.
int32_t CountOwned(int32_t cls) {
  const World& w = g_world;
  int32_t n = 0;
  const UnitRecord* head = w.units;
  for (const UnitRecord* u = head; u; u = u->next == head ? nullptr : u->next)
    n += u->classIndex == cls && u->owner == w.gameState.localPlayer ? 1 : 0;
  return n;
}

TEST(BuildUnits, TwoUnitsOrderedAtTheArmyBaseBelongToThePlayer) {
  SampleGame game;
  ASSERT_NO_FATAL_FAILURE(game.Start());
  ScreenSet& s = g_screens;
  World& w = g_world;
  const UnitRecord* base = nullptr;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    SetGameSpeed(w.gameState, 0);
    // The base is looked up under the lock and used after it is released, so the clock is stopped
    // first at speed 0.
    base = OwnUnitOfClass(kSampleArmyBaseClass);
  }
  ASSERT_NE(base, nullptr) << "Westholm has an army base";
  OpenBasePopup(s, base);
  SampleGame::Pump();
  BaseBuildListPanel& panel = s.baseBuildList;
  ASSERT_NE(panel.list, nullptr) << "POPUP_BASE1f is shown in SUBPARENT4";
  ASSERT_NE(panel.list->firstRow, nullptr) << "the base offers land classes";
  // The class ordered is the first row's value, and row 0 is the row clicked next, so cls is what
  // the BUILD order makes.
  const auto cls = static_cast<int32_t>(ListRowValue(panel.list->firstRow));
  SampleGame::ClickControl(panel.list, 0);
  SampleGame::ClickControl(FormFindControlByTag(panel.currentForm, "PLUSBUT"));
  // A single PLUSBUT click must leave the order at two units, the number checked after a day.
  ASSERT_EQ(panel.state.quantity, 2);
  int32_t before = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    // Units of the class that already exist are counted first, so only the two new ones make the
    // difference.
    before = CountOwned(cls);
  }
  const uint32_t today = w.gameState.currentDay;
  SampleGame::ClickControl(FormFindControlByTag(panel.currentForm, "BUILD"));
  ASSERT_TRUE(PlayUntilDay(today + 1));
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    // The clock is stopped again after the day, so the count does not change while it is checked.
    SetGameSpeed(w.gameState, 0);
    EXPECT_EQ(CountOwned(cls), before + 2);
  }

  // Idle units' names are yellow in their box (descenders reach below it), others' not.
  s.basePopup.Close(0);
  s.unitList.Popup(kKeepScreenId, nullptr);
  SampleGame::Pump();
  ListBoxControl* list = s.unitList.list;
  const Control* nameText = FormFindControlById(s.unitListRow.currentForm, 2);
  ASSERT_TRUE(list && nameText);
  std::vector<uint32_t> frame;
  uint32_t width = 0, height = 0;
  // The drawn frame is read back as 32-bit pixels, width by height, to test the names' colour.
  ASSERT_EQ(g_renderer.device->ReadBackBuffer(&frame, &width, &height), plat::kOk);
  const plat::Rect shown = ListGetClientRect(list), name = nameText->rect;
  bool seen[2] = {};  // busy, idle
  for (Control* row = list->firstRow; row; row = ListNextRow(list, row)) {
    const plat::Rect on = ListRowScreenRect(list, row);
    const int32_t left = on.left, top = on.top;
    // Only unselected rows lying wholly inside the list's client rectangle are checked.
    if (row->Selected() || top < shown.top || top + Height(row) > shown.bottom) continue;
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* u = FindUnitById(w, static_cast<uint32_t>(row->id));
    ASSERT_NE(u, nullptr);
    const OrderBlock& o = u->ordersShown;
    // A unit is idle when its order flags word and order word 1 are zero and bit 30 of its state
    // flags is clear.
    const bool idle = o[kOrderFlags] == 0 && o[1] == 0 && !(o[kStateFlags] & (1u << 30));
    int yellow = 0;
    // Pixels of the name box whose low 24 bits equal the yellow value are counted, clipped to the
    // frame's size.
    for (int32_t y = top + name.top; y < top + name.bottom && y < static_cast<int32_t>(height); ++y)
      for (int32_t x = left + name.left; x < left + name.right && x < static_cast<int32_t>(width); ++x)
        yellow += (frame[static_cast<size_t>(y) * width + static_cast<size_t>(x)] & 0xFFFFFFu) == 0xFFFF64u;
    // seen[0] records a busy row and seen[1] an idle one.
    seen[idle] = true;
    EXPECT_EQ(yellow > 0, idle) << "unit " << row->id;
  }
  // Both kinds must appear, or each colour has only been checked one way.
  EXPECT_TRUE(seen[0] && seen[1]) << "the list shows units with and without orders";
}

}  // namespace
}  // namespace build_units_test
