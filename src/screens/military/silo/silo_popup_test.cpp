// The silo pop-up on a small world: its stock against its capacity, its
// offline mark, the one choice shared by its two lists, and its Deploy.
#include "screens/military/silo/silo_popup.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "records/command_ids.h"
#include "records/order_words.h"
#include "records/unit_record.h"
#include "screens/military/silo/silo_test_world.h"
#include "screens/screen_set.h"
#include "sim/command_executor.h"
#include "sim/command_log.h"
#include "support/global_guard.h"
#include "ui/control_test_support.h"
#include "ui/list_control.h"
#include "ui/screen_manager.h"
#include "units/transport/carrier_boarding.h"
#include "units/transport/stock_loading.h"
#include "world/unit_tables.h"
#include "world/world.h"

namespace silo_popup_test {
namespace {

using namespace silotest;

// The local region's silo of a 20-point class on hex (2, 2) with three
// missiles of 4 points aboard.
class SiloPopupTest : public SiloWorldTest {
 protected:
  void SetUp() override {
    PlaceSilo(1.0f, {1.0f, 1.0f, 1.0f});
    g_world.unitClasses[kSiloClass].cargoSlots = 20;
    g_world.unitClasses[kMissileClass].slotSize = 4;
    popup_.cellIndex = kSiloCell;
    popup_.BindControls();
    panel_.BindControls();
  }
  void TearDown() override {
    ListHolderClear(popup_.stored);
    SiloWorldTest::TearDown();
  }

  SiloPopup& popup_ = g_screens.siloPopup;
  UnitRecord stored_[2]{};  // missiles in store, for Deploy
  SiloMissilePanel& panel_ = g_screens.siloMissiles;
  GlobalGuard<uint32_t> cell_{popup_.cellIndex};
  GlobalGuard<Control*> popupForm_{popup_.form}, popupCurrent_{popup_.currentForm};
  GlobalGuard<Control*> panelForm0_{panel_.form}, panelCurrent_{panel_.currentForm};
  GlobalGuard<ListBoxControl*> storedList_{popup_.storedList}, missileList_{panel_.list};
  GlobalGuard<Control*> statParent_{popup_.statParent}, misParent_{panel_.misParent2};
  controltest::PanelForm form_{
      popup_, "POPUP_SILO1", {"SILO1", "SILO2", "OFFLINE", "STOREDLIST", "DEPLOY", "ALL"}, {}, {"STOREDLIST"}};
  controltest::PanelForm panelForm_{panel_, "POPUP_SILO1g", {"LIST1", "ICBMHEADER"}, {}, {"LIST1"}};
};

TEST_F(SiloPopupTest, StockCapacityAndOfflineFollowTheSilo) {
  const struct {
    const char* name;
    float missileStrength, siloStrength;
    uint32_t posture;
    const char *stock, *capacity;
    bool offline;
  } rows[] = {
      {"missiles at half strength", 0.5f, 1.0f, 0, "6", "20", false},
      {"silo at half strength", 1.0f, 0.5f, 0, "12", "10", false},
      {"offline", 1.0f, 1.0f, kPostureInReserve, "12", "20", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    for (UnitRecord& m : missiles_) m.strength = r.missileStrength;
    silo_.strength = r.siloStrength;
    silo_.ordersShown[kPostureBits] = r.posture;
    popup_.Refresh();
    EXPECT_EQ(form_.Text("SILO1"), r.stock);
    EXPECT_EQ(form_.Text("SILO2"), r.capacity);
    EXPECT_EQ(form_.Shown("OFFLINE"), r.offline);
  }
}

TEST_F(SiloPopupTest, ChoosingAStoredUnitClearsTheMissileListsChoice) {
  panel_.Refresh();
  ListSetSelection(0, panel_.list, static_cast<int32_t>(kMissileIds[1]), 0);
  ASSERT_NE(ListNextSelected(panel_.list, nullptr), nullptr);
  popup_.OnControlChange(popup_.storedList, 7);
  EXPECT_EQ(ListNextSelected(panel_.list, nullptr), nullptr);
  EXPECT_EQ(panel_.list->selectedId, 0);
}

// Deploy (the chosen row), then Deploy all, load the stored missiles not
// loading yet into this silo, every point: the silo as carrier, a full
// count, no deployment asked for, the load mark. None is placed on the map.
// Run as the game runs them, the orders take every stored point aboard.
TEST_F(SiloPopupTest, DeployLoadsTheStoredMissilesIntoThisSilo) {
  const GlobalGuard<int32_t> mode{g_ui.mode};
  const GlobalGuard<std::vector<uint8_t>> levels{g_world.cellBytes, std::vector<uint8_t>(kSide * kSide, 1)};
  g_ui.mode = kUiInGame;
  g_world.unitClasses[kSiloClass].cargoSlots = 40;
  g_world.unitClasses[kMissileClass].loadableMask = kFacilityCarrierBit;
  g_world.unitClasses[kMissileClass].strengthPerSize = 1;
  const GlobalGuard<decltype(g_world.mapHeader)> header{g_world.mapHeader};
  const GlobalGuard<PlayerRecord> counter{g_world.players[0]};  // the ids of what is made aboard
  g_world.mapHeader.width = g_world.mapHeader.height = kSide;
  silo_.x = silo_.y = 2;
  silo_.unitFlags |= kUnitFacility;
  constexpr uint32_t kStored[2] = {0x03000011, 0x03000012};
  for (int i = 0; i < 2; ++i) {
    Unit(stored_[i], kStored[i], kMissileClass, 2.0f, 0, 0);
    stored_[i].unitFlags = kUnitStock;
    stored_[i].orders[kPostureBits] = stored_[i].ordersShown[kPostureBits] = kPostureInReserve;
    InsertUnitInRing(g_world, stored_[i]);
    Control* row = ListAddTextItem(popup_.storedList, "m", static_cast<int32_t>(kStored[i]), 0, 0, 0, 1);
    if (i == 1) ListSelectItem(1, popup_.storedList, row, 0);
  }
  for (const auto& [button, unit] : {std::pair{"DEPLOY", kStored[1]}, std::pair{"ALL", kStored[0]}}) {
    g_commandLog.Clear();
    popup_.OnCommand(form_[button], 0);  // refills the list from the world
    ListClear(popup_.storedList, 0);
    for (const uint32_t id : kStored) ListAddTextItem(popup_.storedList, "m", static_cast<int32_t>(id), 0, 0, 0, 1);
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> posted;
    for (const GameCommand& c : g_commandLog.Entries()) posted.emplace_back(c.id, c.arg28, c.arg32);
    EXPECT_EQ(posted, (decltype(posted){{kCmdUnitSetLeaderUnit, unit, kSiloId},
                                        {kCmdUnitSetOrderLevel, unit, 255},
                                        {kCmdUnitSetStateBits, unit, kStateDeployRefused},
                                        {kCmdAddOrderFlags, unit, kOrderLoadInto}}))
        << button;
    for (GameCommand c : g_commandLog.Entries()) ExecuteCommand(g_world, c, 1);  // as the simulation runs them
  }
  g_commandLog.Clear();

  // The stores' load orders take a point a step, into missiles made aboard.
  for (int step = 0; step < 8; ++step)
    for (UnitRecord& m : stored_) RunStockLoadOrder(g_world, m);
  float aboard = 0.0f;
  std::vector<UnitRecord*> made;  // freed as the world frees units
  for (UnitRecord* u = g_world.units; u; u = u->next == g_world.units ? nullptr : u->next)
    if (u->carrier == kSiloId) {
      aboard += u->strength;
      if (u->id < kMissileIds[0] || u->id > kMissileIds[2]) made.push_back(u);
    }
  EXPECT_EQ(aboard, 7.0f) << "the three aboard and every stored point";
  for (const UnitRecord& m : stored_) EXPECT_EQ(m.strength, 0.0f) << "nothing is left in store";
  for (UnitRecord* u : made) {
    DropUnitTableEntry(*u);
    RemoveUnitFromMap(g_world, *u);
    delete u;
  }
}

}  // namespace
}  // namespace silo_popup_test
