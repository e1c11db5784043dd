/*
 * Checks the circular doubly linked ring of unit records, its ordering by unsigned id and its head
 * after removal. It also checks how a unit's x and y pick a hex cell. The helpers put heap records
 * into the ring with InsertUnitInRing and read it back by walking `next` from the world's head, so
 * each test sees the ring as the game would.
 */
#include "world/unit_ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "world/world.h"

namespace {

// Walks `next` from the head until it comes round to the head again. A null head gives an empty
// list.
std::vector<uint32_t> RingIds(const World& w) {
  std::vector<uint32_t> ids;
  for (UnitRecord* u = w.units; u;) {
    ids.push_back(u->id);
    u = u->next;
    if (u == w.units) break;
  }
  return ids;
}

// The record lives on the heap and is linked in place, and the returned pointer lets a test
// inspect its links afterwards.
UnitRecord* AddToRing(World& w, uint32_t id) {
  auto* u = new UnitRecord{};
  u->id = id;
  InsertUnitInRing(w, *u);
  return u;
}

TEST(UnitRing, KeptInAscendingIdOrderFromTheHead) {
  auto w = std::make_unique<World>();
  for (uint32_t id : {5u, 3u, 9u, 4u}) AddToRing(*w, id);
  EXPECT_EQ(RingIds(*w), (std::vector<uint32_t>{3, 4, 5, 9}));
  EXPECT_EQ(w->units->prev->id, 9u);
  // Ids compare unsigned; an equal id goes after the one already there.
  UnitRecord* high = AddToRing(*w, 0x80000000u);
  // A second 5 lands behind the first: its `prev` is the older 5, and not itself.
  UnitRecord* again = AddToRing(*w, 5);
  EXPECT_EQ(RingIds(*w), (std::vector<uint32_t>{3, 4, 5, 5, 9, 0x80000000u}));
  EXPECT_EQ(again->prev->id, 5u);
  EXPECT_NE(again->prev, again);
  // The head's `prev` is the largest id. 0x80000000 sorts last because the comparison is unsigned;
  // as a signed value it would have come first.
  EXPECT_EQ(w->units->prev, high);
}

TEST(UnitRing, RemovalMovesTheHeadAndEmptiesTheHex) {
  auto w = std::make_unique<World>();
  w->mapHeader.width = 4;
  w->mapHeader.height = 3;
  w->cells.assign(12, HexCell{});
  UnitRecord* a = AddToRing(*w, 7);
  UnitRecord* b = AddToRing(*w, 8);
  a->x = 1;
  a->y = 2;
  auto* stack = new HexUnitStack{};
  stack->lead = a;
  // The cell index is y * width + x: 2 * 4 + 1 = 9, the hex of unit `a` at (1, 2).
  w->cells[2 * 4 + 1].stack = stack;
  const uint32_t epoch = g_unitRecordEpoch.load();
  RemoveUnitFromMap(*w, *a);
  EXPECT_TRUE(a->unitFlags & kUnitGone);
  EXPECT_EQ(stack->lead, nullptr);
  EXPECT_EQ(w->units, b);
  EXPECT_EQ(RingIds(*w), std::vector<uint32_t>{8});
  EXPECT_EQ(a->next, nullptr);
  // Removing a unit moves the record epoch on.
  EXPECT_NE(g_unitRecordEpoch.load(), epoch);
  delete a;
  RemoveUnitFromMap(*w, *b);
  // Removing the only unit left leaves the ring empty, with a null head.
  EXPECT_EQ(w->units, nullptr);
  delete b;
}

TEST(UnitRing, HexOfAUnitWrapsColumnsAndNotRows) {
  auto w = std::make_unique<World>();
  w->mapHeader.width = 4;
  w->mapHeader.height = 3;
  w->cells.assign(12, HexCell{});
  UnitRecord u{};
  EXPECT_EQ(UnitHexCell(*w, u), nullptr);  // (0, 0) is no position
  u.x = -1;
  u.y = 1;
  // A column of -1 wraps to the last column: row 1, column 3, index 7.
  EXPECT_EQ(UnitHexCell(*w, u), &w->cells[1 * 4 + 3]);
  u.x = 4;
  EXPECT_EQ(UnitHexCell(*w, u), &w->cells[1 * 4 + 0]);
  u.y = 3;
  // A y of 3 equals the height. Rows do not wrap, so there is no cell.
  EXPECT_EQ(UnitHexCell(*w, u), nullptr);
}

}  // namespace
