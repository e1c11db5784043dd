/*
 * Sets up the fixture. SetUp fills g_world with a square map whose every hex is owned by and loyal
 * to kLocal, a class table with production, settlement and domestic-site classes, and the local
 * player. Facility adds a unit to the ring and makes it the lead of its hex's stack. Figure writes
 * one product figure for kLocal. TearDown clears the chosen-facility holder and frees the stacks,
 * and the guard members restore the globals they wrap when the fixture is destroyed.
 */
#pragma once
// A small world of facilities for the facility lists' tests (the economy's
// product sources and domestic page, the military facility page): a local
// region's hexes, facility classes of a product, and facilities placed on
// the map one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/le_bytes.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "screens/common/military_test_support.h"
#include "screens/screen_set.h"
#include "sim/command_log.h"
#include "sim/daily/product_fields.h"
#include "support/global_guard.h"
#include "support/unit_ring.h"
#include "support/world_map_guard.h"
#include "ui/control_test_support.h"
#include "ui/list_control.h"
#include "world/hex_extra.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace facilitylisttest {

// kSide is the map's side, kLocal and kOther are region numbers, and kProduct is the product slot
// the production classes yield.
inline constexpr int kSide = 16, kLocal = 1, kOther = 2, kProduct = 3;
inline constexpr int16_t kBase = 3, kAirfield = 4, kClinic = 5;
// Unit ids for the tests' facilities.
inline constexpr int32_t kA = 0x01000001, kB = 0x01000002, kC = 0x01000003, kD = 0x01000004;

using militarytest::RowIds;

class FacilityListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World& w = g_world;
    w.mapWidth = w.mapHeight = kSide;
    // Owner equals loyalty on every hex, so HexSupplierRate does not return 0 here.
    w.cells.assign(kSide * kSide, HexCell{nullptr, WithCellLoyalTo(WithCellOwner(0, kLocal), kLocal)});
    // Every hex's level byte is 250, the top of the range BuildPreview's level field gives.
    w.cellBytes.assign(kSide * kSide, 250);
    // 4130 entries, so that class indices 4020 and 4021 fit.
    w.unitClasses.assign(4130, UnitClassRecord{});
    w.worldEconomy.assign(1024, 0);
    w.gameState.localPlayer = kLocal;
    w.players[kLocal] = PlayerRecord{};
    w.players[kLocal].number = kLocal;
    for (int32_t c : {4020, 4021}) {
      UnitClassRecord& cls = w.unitClasses[static_cast<size_t>(c)];
      cls.flags = kClassFacility | kClassProduction | kClassSpecialWeaponB;
      cls.hasExtra = true;
      // Stores a weight of 1.0 as a little-endian float at slot kProduct of the class's extra
      // bytes.
      le::StoreF32(cls.extra.data() + 4 * kProduct, 1.0f);
    }
    w.unitClasses[0].baseSlots = 7;
    w.unitClasses[kBase].flags = w.unitClasses[kAirfield].flags = w.unitClasses[kClinic].flags =
        kClassFacility | kClassSettlement;
    w.unitClasses[kBase].loadableMask = 1;
    w.unitClasses[kAirfield].flags |= kClassAirBase;
    w.unitClasses[kClinic].baseKind = kDomesticSiteKind;
    // The current hex is (5, 5), with cell index 5 * 16 + 5 = 85.
    w.gameState.currentHex = {5, 5, 5 * kSide + 5, 0};
    // Status words "word0" to "word6", so tests can match a status text to its index.
    for (int i = 0; i < 7; ++i) words_.Set(kListUgstatus, i, "word" + std::to_string(i));
    g_screens.productScreen.graphTimeScale = 1.0f;
    g_commandLog.Clear();
  }
  void TearDown() override {
    g_commandLog.Clear();
    ListHolderClear(g_screens.workingLists[kCurrentObjectListIndex]);
    // Frees the stacks that Facility made on the hexes.
    for (HexCell& c : g_world.cells) FreeHexStack(c);
  }
  // No bounds check: x and y must lie in 0 to kSide - 1. The unit becomes the lead of that hex's
  // stack.
  UnitRecord& Facility(int32_t id, int16_t cls, int16_t x, int16_t y, float strength, uint32_t posture = 0) {
    UnitRecord& u = ring_.Add(static_cast<uint32_t>(id), kLocal, cls);
    u.x = x, u.y = y, u.strength = strength;
    u.ordersShown[kPostureBits] = posture;
    MakeHexStack(g_world.cells[static_cast<size_t>(y * kSide + x)])->lead = &u;
    return u;
  }
  static void Figure(int32_t product, size_t field, float value) {
    product::Set(g_world.players[kLocal], product, field, value);
  }

  // The guards restore the wrapped globals when the fixture is destroyed, so tests do not leak
  // into each other.
  WorldMapGuard map_;
  GlobalGuard<std::vector<uint8_t>> economy_{g_world.worldEconomy};
  GlobalGuard<PlayerRecord> local_{g_world.players[kLocal]};
  GlobalGuard<float> period_{g_screens.productScreen.graphTimeScale};
  militarytest::TextPatch words_;
  testsupport::UnitRing ring_;
  controltest::RecordingScreen owner_;
};

}  // namespace facilitylisttest
