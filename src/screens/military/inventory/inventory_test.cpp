// The stored weapons' panels over a small world: the platform lists, the
// load buttons, a platform's cargo, deploy-all and the offers.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "records/command_ids.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_flags.h"
#include "screens/military/inventory/missile_load_lists.h"
#include "screens/military/silo/missile_silo_panels.h"
#include "screens/military/inventory/unit_inventory_panel.h"
#include "screens/military/inventory/unit_offer_panel.h"
#include "screens/military/units/unit_picture_panel.h"
#include "screens/common/military_test_support.h"
#include "screens/screen_set.h"
#include "sim/command_log.h"
#include "sim/game_command.h"
#include "support/global_guard.h"
#include "support/unit_ring.h"
#include "ui/list_control.h"
#include "ui/screen_manager.h"
#include "units/unit_texts.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace inventory_test {
namespace {

using militarytest::TestSheet;
using Posted = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>;

// Player number that owns every unit the fixture adds.
constexpr int kLocal = 2;
// Class indices set up in SetUp.
constexpr int16_t kCarrier = 1, kMissile = 2, kSiloMissile = 3, kSilo = 4, kOther = 5;
// Ids used for the missile unit (kM) and the platform or silo unit (kP).
constexpr uint32_t kM = 0x100, kP = 0x200;

// Runs each test on an 8 by 8 map with six classes. The GlobalGuard members put the touched
// globals back after each test; members are destroyed in reverse order, so ring_ goes before
// g_world.units is restored.
class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = g_world;
    w.mapWidth = w.mapHeight = 8;
    w.cells.assign(64, HexCell{});
    w.unitClasses.assign(6, UnitClassRecord{});
    w.gameState.localPlayer = kLocal;
    g_ui.mode = kUiInGame;
    // The carrier's 40 cargo slots are what CAP2 later shows.
    Class(kCarrier, 0).cargoSlots = 40;
    // Only the missile carries the special-weapon flag; its mask 0x1 is the one the silo-panel
    // test overwrites.
    Class(kMissile, kClassStock | kClassSpecialWeaponA).loadableMask = 0x1;
    Class(kSiloMissile, kClassStock).loadableMask = 0x10;
    // The silo is a facility and settlement with base kind 2, which the silo-mode list test relies
    // on.
    Class(kSilo, kClassFacility | kClassSettlement).baseKind = 2;
    Class(kOther, kClassStock | kClassSpecialImmune);
    // Each test starts with an empty log, so only its own commands are compared.
    g_commandLog.Clear();
  }
  void TearDown() override {
    g_commandLog.Clear();
    // Working lists that the panels fill are emptied so rows do not carry over to the next test.
    for (ListHolder& l : g_screens.workingLists) ListHolderClear(l);
  }
  // Every class gets slot size 10 and strength per size 1, so expected capacities depend only on
  // unit strengths.
  static UnitClassRecord& Class(int16_t c, uint32_t flags) {
    UnitClassRecord& r = militarytest::NamedClass(c, "Class", flags);
    r.slotSize = 10;
    r.strengthPerSize = 1;
    return r;
  }
  // Every unit belongs to kLocal and stands at hex (2, 3), so all of them share one position text.
  UnitRecord& Unit(uint32_t id, int16_t cls, float strength) {
    UnitRecord& u = ring_.Add(id, kLocal, cls);
    u.strength = strength;
    u.x = 2, u.y = 3;
    return u;
  }
  // Adds one row for each id and selects it, standing in for a user's multi-selection.
  static ListBoxControl* List(TestSheet& sheet, const char* tag, std::vector<uint32_t> selected = {}) {
    ListBoxControl* list = sheet.AddList(tag);
    for (uint32_t id : selected) ListSelectItem(1, list, ListAddTextItem(list, "u", static_cast<int32_t>(id), 0, 0, 0, 1), 0);
    return list;
  }
  // Returns the command id and its arguments at offsets 28, 32 and 36, then clears the log so the
  // next check sees only new commands.
  static std::vector<Posted> Log() {
    std::vector<Posted> out;
    for (const GameCommand& c : g_commandLog.Entries()) out.emplace_back(c.id, c.arg28, c.arg32, c.arg36);
    g_commandLog.Clear();
    return out;
  }

  GlobalGuard<int32_t> mode_{g_ui.mode};
  GlobalGuard<int32_t> width_{g_world.mapWidth}, height_{g_world.mapHeight};
  GlobalGuard<std::vector<HexCell>> cells_{g_world.cells};
  GlobalGuard<std::vector<UnitClassRecord>> classes_{g_world.unitClasses};
  GlobalGuard<GameState> state_{g_world.gameState};
  GlobalGuard<UnitRecord*> ring0_{g_world.units};
  testsupport::UnitRing ring_;
};

// Whether a missile is named or only the silo category is given, the list holds one silo labelled
// by its hex and no platform is named.
TEST_F(InventoryTest, SiloModeListsSilosByPositionAndNamesNoPlatform) {
  Unit(kP, kSilo, 1.0f);
  Unit(kM, kSiloMissile, 1.0f).unitFlags = kUnitStock;
  const struct {
    uint32_t missile;
    int32_t category;
  } rows[] = {{kM, 0}, {0, kPlatformSilo}};
  for (const auto& r : rows) {
    TestSheet sheet;
    sheet.Add("PLATFORMNAM");
    ListBoxControl* list = List(sheet, "LIST5");
    // The returned value, 1 here, is passed back as the silo argument of the panel refresh.
    const int32_t silo = FillMissileList(list, r.missile, r.category, kNoCargoKind);
    EXPECT_EQ(silo, 1) << r.category;
    ASSERT_NE(list->firstRow, nullptr);
    EXPECT_EQ(std::string(list->firstRow->text), HexPositionText(g_world, PackHex(2, 3)));
    RefreshMissileLoadPanel(sheet.root, list, nullptr, r.missile, nullptr, kP, silo, nullptr, nullptr);
    EXPECT_EQ(sheet.Text("PLATFORMNAM"), "None Selected");
  }
}

// LOAD with AUTHBOX selected posts four commands: leader, header bits 0x2000 with 1, add order
// level 1, and order flags. Without the box the header command is left out. LOADFILL sets the
// order level to 255 instead of adding 1.
TEST_F(InventoryTest, LoadButtonsPostTheOrdersInTurn) {
  Unit(kM, kMissile, 1.0f);
  Unit(kP, kCarrier, 1.0f);
  constexpr uint32_t kSet = kCmdUnitSetOrderLevel, kAdd = kCmdUnitAddOrderLevel;
  const struct {
    const char* button;
    bool authBox;
    std::vector<Posted> posted;
  } rows[] = {
      {"LOAD", true,
       {{kCmdUnitSetLeaderUnit, kM, kP, 0}, {kCmdUnitSetOrdersHeaderBits, kM, 0x2000, 1}, {kAdd, kM, 1, 0},
        {kCmdAddOrderFlags, kM, 0x10000000, 0}}},
      {"LOAD", false, {{kCmdUnitSetLeaderUnit, kM, kP, 0}, {kAdd, kM, 1, 0}, {kCmdAddOrderFlags, kM, 0x10000000, 0}}},
      {"LOADFILL", false,
       {{kCmdUnitSetLeaderUnit, kM, kP, 0}, {kSet, kM, 255, 0}, {kCmdAddOrderFlags, kM, 0x10000000, 0}}},
  };
  for (const auto& r : rows) {
    TestSheet sheet;
    Control* button = sheet.Add(r.button);
    if (r.authBox) sheet.Add("AUTHBOX")->SetSelected(1);
    uint32_t platform = kP;
    // The platform is passed by pointer because the panel may change which platform is current.
    MissilePanelCommand(sheet.root, kM, &platform, button, 0, {});
    EXPECT_EQ(Log(), r.posted) << r.button << r.authBox;
  }
  // Clicking AUTHBOX itself, while unselected, posts header bits with 0 for every selected stored
  // row, 7, 8 and 9 in list order.
  TestSheet sheet;
  Control* box = sheet.Add("AUTHBOX");
  ListBoxControl* rows3 = List(sheet, "STOREDLIST", {7, 8, 9});
  uint32_t platform = kP;
  MissilePanelCommand(sheet.root, kM, &platform, box, 0, MissilePanelHosts{.rowList = rows3});
  EXPECT_EQ(Log(), (std::vector<Posted>{{kCmdUnitSetOrdersHeaderBits, 7, 0x2000, 0},
                                        {kCmdUnitSetOrdersHeaderBits, 8, 0x2000, 0},
                                        {kCmdUnitSetOrdersHeaderBits, 9, 0x2000, 0}}));
}

// The platform carries a chain 11 -> 12, a half-strength missile and a double-strength other stock
// unit; CAP1 shows 25 with both counted.
TEST_F(InventoryTest, CargoListsWholeStockAndCountsAllInTheLoad) {
  UnitRecord& p = Unit(kP, kCarrier, 1.0f);
  UnitRecord& half = Unit(11, kMissile, 0.5f);
  UnitRecord& two = Unit(12, kOther, 2.0f);
  p.cargoNext = 11, half.cargoNext = 12;
  half.carrier = two.carrier = kP;
  half.unitFlags = two.unitFlags = kUnitStock;
  // When the platform is itself carried (0x999), the capacity figures are still filled but the
  // cargo list stays empty and UNLOADALL is hidden.
  for (uint32_t carrier : {0u, 0x999u}) {
    p.carrier = carrier;
    TestSheet sheet;
    sheet.Texts({"CAP1", "CAP2", "UNLOADALL"});
    // Untagged controls with ids 1666 and 1667 are looked up by id.
    sheet.Add(nullptr, 1666);
    sheet.Add(nullptr, 1667);
    ListBoxControl* list = List(sheet, "LIST5");
    ListBoxControl* cargo = List(sheet, "MISSILELIST");
    uint32_t platform = 0;
    RefreshMissileLoadPanel(sheet.root, list, nullptr, 0, &platform, kP, 0, nullptr, nullptr);
    EXPECT_EQ(platform, kP);
    EXPECT_EQ(sheet.Text("CAP1"), "25");
    EXPECT_EQ(sheet.Text("CAP2"), "40");
    if (carrier) {
      EXPECT_EQ(cargo->firstRow, nullptr);
      EXPECT_TRUE(sheet.Find("UNLOADALL")->Hidden());
      continue;
    }
    ASSERT_NE(cargo->firstRow, nullptr);
    // Only unit 12 is listed, while the load figure still counts unit 11.
    EXPECT_EQ(cargo->firstRow->id, 12);
    EXPECT_EQ(ListNextRow(cargo, cargo->firstRow), nullptr);
    EXPECT_TRUE(sheet.Find(1666)->Hidden());  // the half unit's special payload is not counted
    EXPECT_FALSE(sheet.Find(1667)->Hidden());
  }
}

// Unit 1 has a load pending, unit 2 is carried by kP and unit 3 is free.
TEST_F(InventoryTest, DeployAllSkipsOrCancelsPendingLoads) {
  Unit(1, kMissile, 1.0f).ordersShown[kOrderFlags] = kOrderLoadInto;
  Unit(2, kMissile, 1.0f).carrier = kP;
  Unit(3, kMissile, 1.0f);
  TestSheet sheet;
  // The stored list is guarded so the panel's global pointer is restored after this test.
  GlobalGuard<ListBoxControl*> stored{g_screens.unitInventory.storedList, List(sheet, "STOREDLIST", {})};
  for (uint32_t id : {1, 2, 3}) ListAddTextItem(g_screens.unitInventory.storedList, "u", static_cast<int32_t>(id), 0, 0, 0, 1);
  GlobalGuard<int32_t> depth{g_ui.panelDepth};
  constexpr uint32_t kSet = kCmdUnitSetOrderLevel;
  const struct {
    const char* button;
    std::vector<Posted> posted;
  } rows[] = {
      {"OK",
       {{kSet, 2, 255, 0}, {kCmdAddOrderFlags, 2, 0x4000000, 0}, {kSet, 3, 255, 0},
        {kCmdUnitSetStateBits, 3, 0x4000000, 1}, {kCmdAddOrderFlags, 3, 0x10000000, 0}}},
      {"CANCEL",
       {{kCmdUnitCancelOrders, 1, 0, 0}, {kSet, 2, 255, 0}, {kCmdAddOrderFlags, 2, 0x4000000, 0}, {kSet, 3, 255, 0},
        {kCmdAddOrderFlags, 3, 0x4000000, 0}}},
  };
  for (const auto& r : rows) {
    // Each button starts from unit 1 pending and unit 3 not, so the rows do not depend on each
    // other.
    ring_[0].ordersShown[kOrderFlags] = kOrderLoadInto;
    ring_[2].ordersShown[kOrderFlags] = 0;
    g_screens.deployAllConfirm->OnCommand(sheet.Add(r.button), 0);
    EXPECT_EQ(Log(), r.posted) << r.button;
  }
}

// Each row changes one input from "plain". A link of 0xFFFFFFFF drops resale 120 to 96 and the
// offer by the same 24. Sale flag 2 drops cost 848 to 824. Domain 2 lowers offer and salvaged to
// 140.025 and 8.01. No groups cuts salvaged to 0.81. Seller price 2 instead of 3 lowers cost by 16
// and the offer to 150.42.
TEST(UnitOffer, FiguresByHand) {
  const struct {
    const char* name;
    uint32_t link;
    uint8_t saleFlag, domain;
    int16_t group;
    float seller;
    float cost, resale, offer, salvaged;
  } rows[] = {
      {"plain", 0, 0, 0, 4, 3.0f, 848.0f, 120.0f, 158.025f, 15.21f},
      {"no link", 0xFFFFFFFFu, 0, 0, 4, 3.0f, 848.0f, 96.0f, 134.025f, 15.21f},
      {"sale flag 2", 0, 2, 0, 4, 3.0f, 824.0f, 120.0f, 158.025f, 15.21f},
      {"sea", 0, 0, 2, 4, 3.0f, 848.0f, 120.0f, 140.025f, 8.01f},
      {"no groups", 0, 0, 0, 0, 3.0f, 848.0f, 120.0f, 122.025f, 0.81f},
      {"seller cheaper", 0, 0, 0, 4, 2.0f, 832.0f, 120.0f, 150.42f, 15.21f},
  };
  for (const auto& r : rows) {
    UnitClassRecord cls;
    cls.costPerElement = 100.0f, cls.weight = 2.0f, cls.level = 5;
    cls.strengthPerSize = r.group, cls.kind = r.domain, cls.availability = r.link;
    const OfferFigures f = UnitOfferFigures(
        cls, OfferInputs{.strength = 8.0f, .saleFlag = r.saleFlag, .sellerPrice = r.seller, .worldPrice = 2.5f});
    EXPECT_FLOAT_EQ(f.cost, r.cost) << r.name;
    EXPECT_FLOAT_EQ(f.resaleBase, r.resale) << r.name;
    EXPECT_FLOAT_EQ(f.offer, r.offer) << r.name;
    EXPECT_FLOAT_EQ(f.salvaged, r.salvaged) << r.name;
  }
}

// A sold unit with byte18 0 gets order id 47, and one with byte18 1 gets 49.
TEST_F(InventoryTest, OkOnASaleOrdersTheUnitSold) {
  UnitOfferPanel& sale = g_screens.unitSaleOffers[0];
  GlobalGuard<uint32_t> unit{sale.unit};
  GlobalGuard<ListBoxControl*> rows{sale.rowList, nullptr};
  for (uint8_t flag : {0, 1}) {
    // Each pass adds a new unit, kM and then kM + 1, so the two cases use different ids.
    Unit(kM + flag, kMissile, 1.0f).byte18 = flag;
    sale.unit = kM + flag;
    TestSheet sheet;
    sale.OnCommand(sheet.Add("OK"), 0);
    uint32_t order = 0;
    for (const auto& [id, who, value, extra] : Log())
      if (id == kCmdUnitSetOrderId && who == kM + flag) order = value;
    EXPECT_EQ(order, flag ? 49u : 47u);
  }
}

// A sale costs the class's money and its goods at the seller's goods price
// (3), not at its cost factor (5) or its own price of them (7): 2 x 10 + 3 x
// 4 x 2 = 44.
TEST_F(InventoryTest, ASaleCostsTheGoodsAtTheSellersGoodsPrice) {
  UnitOfferPanel& sale = g_screens.unitSaleOffers[0];
  GlobalGuard<uint32_t> unit{sale.unit};
  GlobalGuard<ListBoxControl*> rows{sale.rowList, nullptr};
  GlobalGuard<Control*> form{sale.currentForm};
  GlobalGuard<PlayerRecord> seller{g_world.players[kLocal]};
  // The seller's goods price is set to 3 among other price fields with different values, so only
  // the right field yields 44.
  militarytest::SetGoodsPriceAmongDecoys(g_world.players[kLocal], 3.0f);
  Class(kCarrier, 0).costPerElement = 10.0f, Class(kCarrier, 0).weight = 4.0f;
  // A carrier of strength 2 with cost per element 10 and weight 4 gives the figures in the comment
  // above.
  sale.unit = Unit(kM, kCarrier, 2.0f).id;
  TestSheet sheet;
  sheet.Texts({"COST", "OFFER"});
  sale.currentForm = sheet.root;
  sale.Refresh();
  EXPECT_EQ(sheet.Text("COST"), "44");
}

// Bit c of the missile's mask hides control 300 + c. With 0x1 the press moves from 201 to 200;
// with 0x6, 201 stays pressed.
TEST_F(InventoryTest, ThePlatformKindsACarrierMaskRulesOutAreCovered) {
  MissileSiloPanel& panel = g_screens.missileSiloPanel;
  GlobalGuard<Control*> form{panel.currentForm};
  GlobalGuard<ListBoxControl*> platforms{panel.platforms};
  GlobalGuard<uint32_t> missile{panel.missile, kM};
  Unit(kM, kMissile, 1.0f).unitFlags = kUnitStock;
  const struct {
    uint8_t mask;
    bool pressedAfter[5];
  } rows[] = {{0x1, {true, false, false, false, false}}, {0x6, {false, true, false, false, false}}};
  for (const auto& r : rows) {
    g_world.unitClasses[kMissile].loadableMask = r.mask;
    TestSheet sheet;
    sheet.Texts({"MISSILE", "SILOHDR"});
    // Adds buttons 200 to 204, then the step of 96 at 204 jumps to 300 and adds 300 to 304.
    for (int32_t id = 200; id <= 304; id += id == 204 ? 96 : 1) sheet.Add(nullptr, id);
    // Button 201 starts pressed, so the test shows whether the refresh moves the press.
    sheet.Find(201)->SetSelected(1);
    panel.currentForm = sheet.root;
    panel.platforms = List(sheet, "LIST5");
    panel.Refresh();
    for (int32_t c = 0; c < 5; ++c) {
      EXPECT_EQ(sheet.Find(300 + c)->Hidden(), ((r.mask >> c) & 1u) != 0) << int(r.mask) << " " << c;
      EXPECT_EQ(sheet.Find(200 + c)->Selected(), r.pressedAfter[c]) << int(r.mask) << " " << c;
    }
  }
}

// With no stored units the list holds one "No Undeployed" row with id 0 and DEPALL is hidden.
TEST_F(InventoryTest, TheStoredListKeepsItsChoiceAndSaysWhenEmpty) {
  UnitInventoryPanel& panel = g_screens.unitInventory;
  GlobalGuard<Control*> form{panel.currentForm};
  GlobalGuard<ListBoxControl*> stored{panel.storedList};
  GlobalGuard<PlayerRecord> local{g_world.players[kLocal]};
  g_world.players[kLocal].number = kLocal;
  // The class type byte 8 matches the unitType given to the units below.
  g_world.unitClasses[kMissile].typeByte = 8;
  TestSheet sheet;
  sheet.Texts({"DEPALL", "MCAP1", "MCAP2"});
  panel.currentForm = sheet.root;
  panel.storedList = List(sheet, "STOREDLIST");
  panel.Refresh();
  ASSERT_NE(panel.storedList->firstRow, nullptr);
  EXPECT_EQ(std::string(panel.storedList->firstRow->text), "No Undeployed");
  EXPECT_EQ(panel.storedList->firstRow->id, 0);
  EXPECT_TRUE(sheet.Find("DEPALL")->Hidden());
  for (uint32_t id : {21u, 22u}) {
    UnitRecord& u = Unit(id, kMissile, 1.0f);
    // The units must be stock and in reserve to appear as undeployed.
    u.unitFlags = kUnitStock, u.unitType = 8, u.ordersShown[kPostureBits] = kPostureInReserve;
  }
  panel.Refresh();
  EXPECT_FALSE(sheet.Find("DEPALL")->Hidden());
  // After the first fill with real rows, the first row is selected.
  EXPECT_EQ(panel.storedList->selectedId, panel.storedList->firstRow->id);
  const int32_t second = ListNextRow(panel.storedList, panel.storedList->firstRow)->id;
  // A selection the user made survives the next refresh.
  ListSetSelection(0, panel.storedList, second, 0);
  panel.Refresh();
  EXPECT_EQ(panel.storedList->selectedId, second);
}

// UnitSpecItems reports whether a box is shown and fills four item numbers. Type 22 gives false
// and leaves the zeroed array, and type 24 yields the same items as type 3.
TEST(UnitSpecItems, ByTypeNoneForType22AndType3sPastTheTable) {
  const struct {
    int32_t type;
    bool box;
    std::array<int32_t, 4> items;
  } rows[] = {{0, true, {40, 41, 54, 53}}, {8, true, {42, 40, 41, 46}}, {22, false, {}},
              {3, true, {41, 50, 36, 37}}, {24, true, {41, 50, 36, 37}}, {17, true, {34, 46, 47, 39}}};
  for (const auto& r : rows) {
    std::array<int32_t, 4> items{};
    EXPECT_EQ(UnitSpecItems(r.type, items), r.box) << r.type;
    EXPECT_EQ(items, r.items) << r.type;
  }
}

}  // namespace
}  // namespace inventory_test
