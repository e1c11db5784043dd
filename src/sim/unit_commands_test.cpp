/*
 * Tests the unit, project and several other commands through the command executor. Post goes
 * through PostCommand, which runs the display pass at once and counts the command for its player.
 * DrainDueCommands runs the simulation pass of each command due by a given tick. ExecuteCommand
 * runs one chosen pass directly. The fixture's helpers make confirmed units of class 3 and read
 * hexes and their labels.
 */
#include "sim/unit_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "sim/command_counts.h"
#include "sim/command_executor.h"
#include "sim/command_post.h"
#include "sim/command_test_world.h"
#include "records/hex_unit_stack.h"
#include "world/unit_create.h"
#include "records/unit_record.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/list_items.h"

namespace {

class UnitCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Class 3 is the only class given a strength per size, and every unit these tests make is of
    // that class.
    t.world->unitClasses.resize(4);
    t.world->unitClasses[3].strengthPerSize = 4;
  }
  UnitRecord& MakeUnit(uint32_t id, int owner) {
    UnitRecord* u = CreateUnit(*t.world, t.world->players[owner], id, 3, 1.0f, 0x00020002, 0, 0);
    // Clearing the provisional flag gives a unit the simulation pass will act on; the last test
    // shows a provisional unit being left alone.
    u->unitFlags &= ~kUnitProvisional;
    return *u;
  }
  void Post(uint32_t id, int player, uint32_t a24, uint32_t a28, uint32_t a32 = 0, uint32_t a36 = 0) {
    GameCommand c = MakeGameCommand(t.world->gameState, id, player);
    c.arg24 = a24;
    c.arg28 = a28;
    c.arg32 = a32;
    c.arg36 = a36;
    PostCommand(*t.log, c, false);
  }
  // Each tick advance before a posting moves that command's due tick on by one, which gives 103,
  // 104 and 105 below.
  void NextTick() { ++t.world->gameState.currentTick; }
  PlayerRecord& P(int p) { return t.world->players[p]; }
  // Cells are stored by rows: (x, y) is y times the map width, plus x.
  HexCell& Cell(int x, int y) { return t.world->cells[static_cast<size_t>(y) * t.world->mapHeader.width + x]; }
  std::string Label(int x, int y) {
    HexUnitStack* s = LoadHexStack(Cell(x, y));
    return s && s->extra && s->extra->text ? s->extra->text : "";
  }

  CommandTestWorld t;
};

TEST_F(UnitCommands, DisplayOrdersFollowTheSimulationOnlyAfterTheLastOutstandingCommand) {
  UnitRecord& u = MakeUnit(0x01000100, 1);
  u.ordersShown[0] = 0x55;  // shown, not simulated: goes when the display copy is replaced
  Post(kCmdUnitSetOrderId, 1, 0, u.id, 7);            // order id, due 103
  NextTick();
  Post(kCmdUnitSetFireHex, 1, 0x00050004, u.id);      // fire hex, due 104
  NextTick();
  Post(kCmdUnitSetOrderLevel, 1, 0, u.id, 0x109);        // order level, due 105
  // Each posting counted one up in pass 0, and the display pass has already written its word. For
  // 0x109 the low byte, 9, lands in the top byte of word 10.
  EXPECT_EQ(UnitOutstanding(u), 3);
  EXPECT_EQ(u.ordersShown[2], 7u);
  EXPECT_EQ(u.ordersShown[5], 0x00050004u);
  EXPECT_EQ(u.ordersShown[10] >> 24, 9u);
  EXPECT_EQ(u.orders[2], 0u);
  // The first two due commands bring the count down to 1. While any command remains outstanding,
  // the display copy keeps its own words, 0x55 included.
  for (uint32_t tick = 103; tick <= 104; ++tick) {
    DrainDueCommands(*t.log, tick);
    EXPECT_EQ(u.ordersShown[0], 0x55u) << "still outstanding after tick " << tick;
    EXPECT_EQ(u.ordersShown[10] >> 24, 9u);
  }
  EXPECT_EQ(UnitOutstanding(u), 1);
  EXPECT_EQ(u.orders[10] >> 24, 0u);
  DrainDueCommands(*t.log, 105);
  EXPECT_EQ(UnitOutstanding(u), 0);
  // At zero the simulation copy replaces the display copy whole, so the word only the display copy
  // held is gone.
  EXPECT_EQ(std::memcmp(&u.ordersShown, &u.orders, sizeof(OrderBlock)), 0);
  EXPECT_EQ(u.ordersShown[0], 0u);
  EXPECT_EQ(u.orders[2], 7u);
  EXPECT_EQ(u.orders[5], 0x00050004u);
  EXPECT_EQ(u.orders[10] >> 24, 9u);
  EXPECT_EQ(PendingCommands(P(1)), 0);
}

TEST_F(UnitCommands, CancelAllCountsThreeTimesAndEndsWhereItBegan) {
  UnitRecord& u = MakeUnit(0x01000101, 1);
  u.pendingOrders = 2;
  u.orders[11] = 0xFFFFFFFF;
  u.ordersShown[11] = 0xFFFFFFFF;
  u.orders[13] = 0;
  P(1).displayPolicy.defsetadvorders[1] = 0x2000;
  P(1).simPolicy.defsetadvorders[1] = 0x1000;
  GameCommand c = MakeGameCommand(t.world->gameState, kCmdUnitCancelOrders, 1);
  c.arg28 = u.id;
  ExecuteCommand(*t.world, c, 0);
  // Two outstanding orders plus the three updates of pass 0 make 5, and pass 1 takes the three off
  // again.
  EXPECT_EQ(UnitOutstanding(u), 5);
  EXPECT_EQ(u.ordersShown[11], 0u);
  EXPECT_EQ(u.ordersShown[13] & 0x3000u, 0x2000u) << "the display settings' defaults in the display pass";
  ExecuteCommand(*t.world, c, 1);
  EXPECT_EQ(UnitOutstanding(u), 2);
  EXPECT_EQ(u.orders[13] & 0x3000u, 0x1000u) << "the simulation settings' defaults in the simulation pass";
}

TEST_F(UnitCommands, CancelMovementAndTaskClearTheirWordsAndTheUnitFieldsOnlyInTheSimulationPass) {
  UnitRecord& u = MakeUnit(0x01000102, 1);
  for (OrderBlock* o : {&u.orders, &u.ordersShown}) {
    (*o)[2] = 44;
    (*o)[3] = 0x00030003;
    (*o)[5] = 0x00040004;
    (*o)[7] = 0x01000999;
    (*o)[11] = (1u << 18) | (1u << 23) | (1u << 15);
    (*o)[12] = 0xFFFF;
  }
  u.x2 = 5;
  u.y2 = 6;
  u.unitFlags |= (1u << 18) | (1u << 19) | (1u << 22);
  u.fireTargetPos = 0x00070007;
  GameCommand move = MakeGameCommand(t.world->gameState, kCmdUnitCancelMove, 1);
  move.arg28 = u.id;
  ExecuteCommand(*t.world, move, 0);
  // In pass 0, cancelling movement clears destination word 3, keeps only bit 15 of word 11, and
  // clears the low byte of word 12 (0xFFFF becomes 0xFF00).
  EXPECT_EQ(u.ordersShown[3], 0u);
  EXPECT_EQ(u.ordersShown[11], 1u << 15);
  EXPECT_EQ(u.ordersShown[12], 0xFF00u);
  EXPECT_EQ(u.ordersShown[2], 0u) << "only bit 15 was left";
  EXPECT_EQ(u.x2, 5) << "unit fields wait for the simulation pass";
  // Only pass 1 touches the unit's own fields: the second position is zeroed and flags 18 and 22
  // are cleared.
  ExecuteCommand(*t.world, move, 1);
  EXPECT_EQ(u.x2, 0);
  EXPECT_EQ(u.y2, 0);
  EXPECT_EQ(u.unitFlags & ((1u << 18) | (1u << 22)), 0u);
  GameCommand task = MakeGameCommand(t.world->gameState, kCmdUnitCancelTask, 1);
  task.arg28 = u.id;
  // Cancelling the task clears words 5, 7 and 11, the fire target position and flag 19.
  ExecuteCommand(*t.world, task, 1);
  EXPECT_EQ(u.orders[5], 0u);
  EXPECT_EQ(u.orders[7], 0u);
  EXPECT_EQ(u.orders[11], 0u);
  EXPECT_EQ(u.fireTargetPos, 0u);
  EXPECT_EQ(u.unitFlags & (1u << 19), 0u);
}

TEST_F(UnitCommands, AnOrderForAUnitThatDoesNotExistChangesNothingButCountsForThePlayer) {
  UnitRecord& u = MakeUnit(0x01000103, 1);
  const UnitImage before = u;
  // Posting counts the command for player 1 even though no unit 0x01009999 exists, and the unit
  // image stays the same byte for byte.
  Post(kCmdUnitSetOrderId, 1, 0, 0x01009999, 7);
  EXPECT_EQ(PendingCommands(P(1)), 1);
  EXPECT_EQ(std::memcmp(static_cast<const UnitImage*>(&u), &before, sizeof(UnitImage)), 0);
  DrainDueCommands(*t.log, 1000);
  EXPECT_EQ(PendingCommands(P(1)), 0);
}

TEST_F(UnitCommands, OrderSettersWriteTheirFields) {
  UnitRecord& u = MakeUnit(0x01000104, 1);
  UnitRecord& other = MakeUnit(0x01000105, 1);
  // run executes only pass 1, so each check reads the simulation copy of the orders.
  auto run = [&](uint32_t id, uint32_t a24, uint32_t a32, uint32_t a36 = 0) {
    GameCommand c = MakeGameCommand(t.world->gameState, id, 1);
    c.arg24 = a24;
    c.arg28 = u.id;
    c.arg32 = a32;
    c.arg36 = a36;
    ExecuteCommand(*t.world, c, 1);
  };
  run(kCmdUnitSetDestination, 0x00010002, 0);
  EXPECT_EQ(u.orders[3], 0x00010002u);
  run(kCmdUnitSetFireUnit, 0, other.id);
  EXPECT_EQ(u.orders[7], other.id);
  run(kCmdUnitSetFireUnit, 0, 0x01777777);
  EXPECT_EQ(u.orders[7], 0u) << "a unit not found is none";
  u.unitFlags |= (1u << 24) | (1u << 20);
  run(kCmdUnitSetLeaderUnit, 0, other.id);
  EXPECT_EQ(u.orders[8], other.id);
  EXPECT_EQ(u.unitFlags & ((1u << 24) | (1u << 20)), 0u);
  run(kCmdUnitSetSecondHex, 0x00030004, 0);
  EXPECT_EQ(u.orders[6], 0x00030004u);
  u.orders[13] = 0x0F;
  // With set 1 the header bits are added (0x0F | 0x30 = 0x3F); with set 0 they are cleared (0x3F
  // without 0x05 is 0x3A).
  run(kCmdUnitSetOrdersHeaderBits, 0, 0x30, 1);
  EXPECT_EQ(u.orders[13], 0x3Fu);
  run(kCmdUnitSetOrdersHeaderBits, 0, 0x05, 0);
  EXPECT_EQ(u.orders[13], 0x3Au);
  run(kCmdUnitSetOrdersHeader, 0, 0x12);
  // Setting the header stores the value with bit 31 set as well, so 0x12 becomes 0x80000012.
  EXPECT_EQ(u.orders[13], 0x80000012u);
  u.orders[14] = 0xFFFFFFFF;
  run(kCmdUnitSetOrderSetting, 0, 3, 1);
  // Field 3 with value 1 leaves bit 7 of word 14 clear, so 0xFFFFFFFF becomes 0xFFFFFF7F.
  EXPECT_EQ(u.orders[14], 0xFFFFFF7Fu);
  run(kCmdUnitSetOrderSetting, 0, 16, 0);
  EXPECT_EQ(u.orders[14], 0xFFFFFF7Fu) << "there is no field 16";
  run(kCmdUnitSetOrderLevel, 0, 10);
  // The level stops at the ends of its byte: 10 plus 300 stops at 255, and 10 minus 20 stops at 0.
  run(kCmdUnitAddOrderLevel, 0, 300);
  EXPECT_EQ(u.orders[10] >> 24, 255u);
  run(kCmdUnitSetOrderLevel, 0, 10);
  run(kCmdUnitAddOrderLevel, 0, static_cast<uint32_t>(-20));
  EXPECT_EQ(u.orders[10] >> 24, 0u);
  run(kCmdUnitSetOrderId, 0, 251);
  EXPECT_EQ(u.orders[2], 251u);
  run(kCmdUnitSetOrdersWord, 0, 0xA5A5A5A5);
  EXPECT_EQ(u.orders[14], 0xA5A5A5A5u);
  // The value's low bit decides bit 2 of word 15: 3 sets it and 2 clears it.
  run(kCmdUnitSetNoAutoDeploy, 0, 3);
  EXPECT_EQ(u.orders[15] & 4u, 4u);
  run(kCmdUnitSetNoAutoDeploy, 0, 2);
  EXPECT_EQ(u.orders[15] & 4u, 0u);
  // Bits 29 and 30 of the state word move only while the unit is being built.
  u.orders[15] &= ~2u;
  u.orders[12] = 0;
  // With bit 1 of word 15 clear the request changes nothing, bit 0 included; with bit 1 set, both
  // bits land.
  run(kCmdUnitSetStateBits, 0, (1u << 30) | 1u, 1);
  EXPECT_EQ(u.orders[12], 0u);
  u.orders[15] |= 2u;
  run(kCmdUnitSetStateBits, 0, (1u << 30) | 1u, 1);
  EXPECT_EQ(u.orders[12], (1u << 30) | 1u);
  // The flags go into word 11, and the mask argument's bits go into word 1.
  run(kCmdAddOrderFlags, 0, 0x44, 0x2);
  EXPECT_EQ(u.orders[11] & 0x44u, 0x44u);
  EXPECT_EQ(u.orders[1] & 0x2u, 0x2u);
}

TEST_F(UnitCommands, ARouteInThePayloadPassesToTheUnitInTheSimulationPass) {
  UnitRecord& u = MakeUnit(0x01000106, 1);
  GameCommand c = MakeGameCommand(t.world->gameState, kCmdAssignUnitRoute, 1);
  c.arg28 = u.id;
  PathRequestImage sent{};
  sent.start = 0x00020002;
  sent.end = 0x00030005;
  sent.waypoints[0] = 0x00020002;
  sent.stepCount = 4;  // its steps stay with the sender
  sent.stepsSlot = 0x1234;
  c.payload.resize(sizeof sent);
  std::memcpy(c.payload.data(), &sent, sizeof sent);
  c.payloadLength = 64;
  ExecuteCommand(*t.world, c, 0);
  EXPECT_EQ(u.route, nullptr);
  EXPECT_EQ(c.payload.size(), 64u);
  // Pass 0 leaves the route alone. Pass 1 builds the unit's route from the image with its steps
  // slot and step count zeroed, and the payload length drops to 0 once the payload is taken.
  ExecuteCommand(*t.world, c, 1);
  ASSERT_NE(u.route, nullptr);
  EXPECT_EQ(u.route->start, 0x00020002u);
  EXPECT_EQ(u.route->stepsSlot, 0u);
  EXPECT_EQ(u.route->stepCount, 0u) << "it waits for a search of its way";
  EXPECT_TRUE(c.payload.empty()) << "the unit took it";
  EXPECT_EQ(c.payloadLength, 0u);
  // Its steps follow in 341 and belong to the route.
  GameCommand steps = MakeGameCommand(t.world->gameState, 341, 1);
  steps.arg28 = u.id;
  steps.payload = {5, 5, 4};
  steps.payloadLength = 3;
  // The steps likewise attach to the route only in the simulation pass.
  ExecuteCommand(*t.world, steps, 0);
  EXPECT_TRUE(u.route->steps.empty());
  ExecuteCommand(*t.world, steps, 1);
  EXPECT_EQ(u.route->steps, (std::vector<uint8_t>{5, 5, 4}));
}

TEST_F(UnitCommands, HexColumnsWrapAndRowsOffTheMapAreIgnoredButCounted) {
  const int w = t.world->mapHeader.width;
  P(0).number = 0;
  Cell(w - 1, 2).word = WithCellOwner(0, 1);
  Cell(0, 3).word = WithCellOwner(0, 1);
  auto name = [&](int x, int y, const char* text) {
    GameCommand c = MakeGameCommand(t.world->gameState, kCmdNameHex, 1);
    c.arg24 = PackHex(x, y);
    c.payload.assign(text, text + std::strlen(text) + 1);
    c.payloadLength = static_cast<uint32_t>(c.payload.size());
    PostCommand(*t.log, c, false);
  };
  // A column of -1 wraps to the last column, and a column equal to the width wraps to column 0.
  // Rows outside the map are dropped.
  name(-1, 2, "West");
  EXPECT_EQ(Label(w - 1, 2), "West");
  name(w, 3, "East");
  EXPECT_EQ(Label(0, 3), "East");
  const int16_t pending = P(1).pendingCommands;
  name(0, t.world->mapHeader.height, "Nowhere");
  name(0, -1, "Nowhere");
  EXPECT_EQ(P(1).pendingCommands, pending + 2) << "counted though ignored";
  // Neither dropped label lands on any hex of the map.
  for (int y = 0; y < t.world->mapHeader.height; ++y)
    for (int x = 0; x < w; ++x) EXPECT_NE(Label(x, y), "Nowhere");
  DrainDueCommands(*t.log, 1000);
  EXPECT_EQ(P(1).pendingCommands, 0);
}

TEST_F(UnitCommands, NameHexTakesOnlyTheOwnersTextAndOnlyInTheDisplayPass) {
  Cell(1, 1).word = WithCellOwner(0, 2);
  GameCommand c = MakeGameCommand(t.world->gameState, kCmdNameHex, 1);
  c.arg24 = PackHex(1, 1);
  c.payload = {'M', 'i', 'n', 'e', 0, 'X'};
  c.payloadLength = 6;
  // Player 1 does not own the hex, so nothing is named. The owner's simulation pass names nothing
  // either; only the owner's display pass names it.
  ExecuteCommand(*t.world, c, 0);
  EXPECT_EQ(Label(1, 1), "") << "player 1 does not own the hex";
  c.player = 2;
  ExecuteCommand(*t.world, c, 1);
  EXPECT_EQ(Label(1, 1), "") << "the simulation pass names nothing";
  ExecuteCommand(*t.world, c, 0);
  EXPECT_EQ(Label(1, 1), "Mine") << "up to the first NUL";
  // A 1,000-byte name with no NUL is cut to 255 characters.
  c.payload.assign(1000, 'a');
  c.payloadLength = 1000;
  ExecuteCommand(*t.world, c, 0);
  EXPECT_EQ(Label(1, 1), std::string(255, 'a'));
}

TEST_F(UnitCommands, UnitsMadeAtPostingAreConfirmedByTheSimulationPass) {
  // The unit takes the posting's sequence word, 0x02000001, as its id; the two refused creations
  // below leave their next two ids empty.
  Post(kCmdCreateUnitAt, 2, 0, 3, 1, 0);
  const uint32_t id = 0x02000001;
  UnitRecord* made = FindUnitById(*t.world, id);
  ASSERT_NE(made, nullptr);
  // The unit stays provisional and outstanding once until the simulation pass confirms it.
  EXPECT_TRUE(made->unitFlags & kUnitProvisional);
  EXPECT_EQ(made->targetStrength, 1.0f);
  EXPECT_EQ(UnitOutstanding(*made), 1);
  Post(kCmdCreateUnit, 2, 0, 99, std::bit_cast<uint32_t>(1.0f));  // a class not in the table
  Post(kCmdCreateUnit, 2, 0, 3, std::bit_cast<uint32_t>(-1.0f));  // no unit has a negative size
  EXPECT_EQ(FindUnitById(*t.world, 0x02000002), nullptr);
  EXPECT_EQ(FindUnitById(*t.world, 0x02000003), nullptr);
  DrainDueCommands(*t.log, 1000);
  EXPECT_FALSE(made->unitFlags & kUnitProvisional);
  EXPECT_EQ(UnitOutstanding(*made), 0);
  EXPECT_EQ(PendingCommands(P(2)), 0);
}

TEST_F(UnitCommands, ProjectsAreMadeUnderTheSequenceWordPursuedAndClosed) {
  t.world->gameState.techCount = 4;
  t.world->techRows.assign(kMaxPlayers * 4, PlayerTechState{});
  t.world->techs.resize(4);
  t.world->techs[2].category = 1;  // both in use
  t.world->techs[3].category = 1;
  t.world->techs[3].prerequisites[0] = 2;  // tech 3 needs tech 2
  t.world->techs[2].researchCost = 750.0f;
  // Pass 0 adds bit 0 to the display word, giving 0x3 from 0x2, while the simulation word keeps
  // 0x2 until the project is pursued.
  Post(kCmdProjectCreate, 2, 0, kProjectTechnology, 2, 0x2);
  Post(kCmdProjectCreate, 2, 0, kProjectTechnology, 3, 0x0);
  ProjectEntry* first = FindProjectById(*t.world, 0x02000001);
  ProjectEntry* second = FindProjectById(*t.world, 0x02000002);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->displayFlags, 0x3u);
  EXPECT_EQ(first->simFlags, 0x2u);
  EXPECT_EQ(first->remainingCost, 750.0f) << "a technology costs its research cost";
  // Making a technology project sets 0x10 in the player's tech row entry; closing it later clears
  // both 0x10 and 0x20.
  EXPECT_EQ(TechRow(*t.world, 2)[2].projectFlags & 0x10, 0x10);
  DrainDueCommands(*t.log, 1000);
  EXPECT_EQ(first->simFlags, 0x3u);
  EXPECT_EQ(second->simFlags, 0x1u);
  // Only pass 0 has run for this posting, so only the display word takes the bit.
  Post(kCmdAvailabilityBit, 2, 0, second->id, 0x20, 1);
  EXPECT_EQ(second->displayFlags, 0x21u);
  EXPECT_EQ(second->simFlags, 0x1u) << "nothing copies one flag word to the other";
  // In the display pass, closing reaches the project whose technology needs the closed one; the
  // simulation flags follow when the commands are drained.
  Post(kCmdProjectClose, 2, 0, first->id);
  EXPECT_TRUE(first->displayFlags & kProjectClosed);
  EXPECT_TRUE(second->displayFlags & kProjectClosed) << "the technology that needs it closes too";
  EXPECT_FALSE(first->simFlags & kProjectClosed);
  DrainDueCommands(*t.log, 1000);
  EXPECT_TRUE(first->simFlags & kProjectClosed);
  EXPECT_EQ(TechRow(*t.world, 2)[2].projectFlags & 0x30, 0);
  EXPECT_EQ(PendingCommands(P(2)), 0);
}

TEST_F(UnitCommands, SystemCommandsActOnlyInTheSimulationPass) {
  // The player kind changes only in pass 1, and kind 4, which no region has, is ignored.
  GameCommand kind = MakeGameCommand(t.world->gameState, kCmdSetPlayerKind, 4);
  kind.arg28 = kKindOut;
  ExecuteCommand(*t.world, kind, 0);
  EXPECT_EQ(P(4).kind, kKindComputer);
  ExecuteCommand(*t.world, kind, 1);
  EXPECT_EQ(P(4).kind, kKindOut);
  kind.arg28 = 4;  // no region has kind 4
  ExecuteCommand(*t.world, kind, 1);
  EXPECT_EQ(P(4).kind, kKindOut);
  GameCommand sync = MakeGameCommand(t.world->gameState, kCmdSyncCheck, 4);
  sync.payload.assign(40, 1);
  sync.payloadLength = 40;
  // The sync entries stay in the payload through pass 0 and are taken in pass 1.
  ExecuteCommand(*t.world, sync, 0);
  EXPECT_EQ(sync.payload.size(), 40u);
  ExecuteCommand(*t.world, sync, 1);
  EXPECT_TRUE(sync.payload.empty()) << "the check takes the entries";
  EXPECT_EQ(sync.payloadLength, 0u);
}

TEST_F(UnitCommands, TheHexLeadTakesADestinationWithoutCountingOnIt) {
  UnitRecord& lead = MakeUnit(0x01000107, 1);
  MakeHexStack(Cell(2, 2))->lead = &lead;
  GameCommand c = MakeGameCommand(t.world->gameState, kCmdLeadUnitSetDestination, 1);
  c.arg24 = PackHex(2, 2);
  c.arg28 = 0x00040005;
  // The destination reaches the lead of the hex's stack in the display pass without adding to its
  // outstanding count.
  ExecuteCommand(*t.world, c, 0);
  EXPECT_EQ(lead.ordersShown[3], 0x00040005u);
  EXPECT_EQ(UnitOutstanding(lead), 0);
  lead.unitFlags |= kUnitProvisional;
  ExecuteCommand(*t.world, c, 1);
  EXPECT_EQ(lead.orders[3], 0u) << "a provisional facility is left alone by the simulation pass";
}

}  // namespace
