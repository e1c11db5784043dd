/*
 * Writes a game world to the game-file image, reads it back, and checks that both sides agree. It
 * uses BuildGameImage, WriteGamFile, ReadGamFile, StageGameImage and
 * CheckStagedUnitsAgainstClasses. The fixture's MakeGame builds a world with every kind of record.
 * A written image must read back to the same world and rewrite byte for byte, and its blocks must
 * sit at the offsets ImageLayout pins. Truncated, corrupted or out-of-range copies must be refused
 * without touching a world already loaded, which Fingerprint captures. Pending commands pass
 * through g_testLog, which the fixture installs as the game's command log, so each read starts
 * from an emptied log and is inspected after.
 */
#include "world/game_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/fpenv.h"
#include "records/unit_record.h"
#include "support/global_guard.h"
#include "world/unit_class_flags.h"
#include "world/unit_ring.h"
#include "world/command_log_access.h"
#include "world/data_checksum.h"
#include "world/data_file_test_support.h"
#include "world/game_speed.h"
#include "world/id_lookups.h"
#include "records/le_bytes.h"
#include "world/list_holder.h"
#include "world/post_load.h"
#include "world/region_figures.h"
#include "records/text_field.h"
#include "world/text/policy_fields.h"
#include "world/world.h"

namespace {

// A route's 64-byte image.
uint8_t* RouteBytes(PathRequest& route) { return reinterpret_cast<uint8_t*>(static_cast<PathRequestImage*>(&route)); }

using filetest::DataRootScope;
using filetest::Lcg;
using filetest::ReadBack;

// A command log of the test's own: the commands in the order filed.
std::vector<PendingCommandImage> g_testLog;

// Returns g_testLog by value, so a caller cannot change the log through the result; with
// InsertTestLog it forms the CommandLogAccess the fixture installs.
std::vector<PendingCommandImage> CollectTestLog(World&) { return g_testLog; }
// Appends in arrival order, so a read that files commands one by one leaves them in g_testLog in
// file order, which EverythingComesBack checks by index.
void InsertTestLog(World&, PendingCommandImage&& command) { g_testLog.push_back(std::move(command)); }

// NewUnit takes each id's top byte as the owner: A and B belong to player 1, while C, D and the
// removed unit belong to player 2.
constexpr uint32_t kIdA = 0x01000001;
constexpr uint32_t kIdB = 0x01000002;
constexpr uint32_t kIdC = 0x02000005;
constexpr uint32_t kIdD = 0x02000009;
constexpr uint32_t kIdGone = 0x0200000C;
// No unit is made with this id, so D's fire target names nothing; the links test expects the load
// to clear it to 0.
constexpr uint32_t kIdNowhere = 0x0500FFFF;

// Makes a zeroed unit whose owner is the id's top byte (0x01000001 gives owner 1), with strength
// 0.75 and the id's low byte in bytes40[3], and links it into the world's unit ring.
UnitRecord* NewUnit(World& w, uint32_t id, int16_t classIndex) {
  auto* unit = new UnitRecord{};
  unit->id = id;
  unit->owner = static_cast<uint8_t>(id >> 24);
  unit->classIndex = classIndex;
  unit->strength = 0.75f;
  unit->bytes40[3] = static_cast<uint8_t>(id);
  InsertUnitInRing(w, *unit);
  return unit;
}

// Frees whatever the slot held and stores a strdup copy or null, so the slot must hold malloc
// memory or null; the message text slots are filled this way.
void ReplaceText(char*& slot, const char* text) {
  std::free(slot);
  slot = text ? strdup(text) : nullptr;
}

// Each test gets a fresh World and an empty g_testLog, with the command log pointed at g_testLog
// for the fixture's lifetime.
class GameFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<World>();
    g_testLog.clear();
  }
  void TearDown() override {
    // Resets the network hook that the network-game test replaces, so a replaced inNetworkGame
    // never carries into the next test.
    g_gameSpeedNetwork = GameSpeedNetwork{};
    g_testLog.clear();
  }

  // A game with a bit of everything: three regions, five units (one of them
  // removed, which the file leaves out) with routes, names and links, two
  // recurring items, three pending commands (two with payloads), the rows,
  // player items, messages with texts, projects and unit groups.
  void MakeGame(World& w) {
    NewGameData(w);
    GameState& s = w.gameState;
    s.playerCount = 3;
    s.highestPlayer = 2;
    s.localPlayer = 2;
    // designRowBytes and techCount size the rows set further down: 32 rows of 8 design bytes and
    // 32 × 4 tech entries.
    s.designRowBytes = 8;
    s.techCount = 4;
    s.currentTick = 12345;
    s.gameSpeed = 40;
    s.bytes484[7] = 0x5A;  // a byte nobody names survives
    // Fills the economy with floats from 0.125 to 8 that repeat every 256 bytes; for the word at
    // byte 100, 100 % 256 / 4 + 1 = 26 and 26 / 8 = 3.25, the figure later tests read back.
    for (size_t i = 0; i < w.worldEconomy.size(); i += 4)
      le::StoreF32(w.worldEconomy.data() + i, static_cast<float>(i % 256 / 4 + 1) / 8.0f);
    // Player 0 is the world record and players 1 and 2 are computer regions; each gets a name, a
    // treasury of 0, 1000 or 2000 and a marker byte at bytes14084[p].
    for (int p = 0; p < 3; ++p) {
      PlayerRecord& r = w.players[p];
      r.kind = p == 0 ? kKindWorld : kKindComputer;
      r.number = static_cast<uint8_t>(p);
      r.govtype = static_cast<uint8_t>(p + 1);
      SetFieldText(r.name, "Region " + std::to_string(p));
      r.treasury = 1000.0f * static_cast<float>(p);
      r.bytes14084[p] = 0x11;
    }

    // Classes 3 to 5 are the units'; a file naming a class past the
    // table is not written.
    w.unitClasses.resize(6);
    // All five units go into the ring; A, C and the removed unit use class 3, B class 4 and D
    // class 5, all inside the six-entry table.
    UnitRecord* a = NewUnit(w, kIdA, 3);
    UnitRecord* b = NewUnit(w, kIdB, 4);
    UnitRecord* c = NewUnit(w, kIdC, 3);
    UnitRecord* d = NewUnit(w, kIdD, 5);
    UnitRecord* gone = NewUnit(w, kIdGone, 3);
    // The gone flag keeps this unit in the ring here but leaves it out of the written file, so the
    // image holds four unit slots.
    gone->unitFlags = kUnitGone;
    a->carrier = kIdB;                   // carried by B
    a->orders[kFireUnit] = kIdC;    // orders naming C
    c->ordersShown[kLeaderUnit] = kIdA;
    d->fireTarget = kIdNowhere;             // a unit that is no more
    b->cargoNext = kIdGone;                // a removed unit is not written
    // A gets both routes: bytes 1 to 60 in the first and 200 down to 141 in the second, set in the
    // first 60 of each image's 64 bytes.
    a->route = std::make_unique<PathRequest>();
    a->route2 = std::make_unique<PathRequest>();
    for (int k = 0; k < 60; ++k) {
      RouteBytes(*a->route)[k] = static_cast<uint8_t>(k + 1);
      RouteBytes(*a->route2)[k] = static_cast<uint8_t>(200 - k);
    }
    c->route = std::make_unique<PathRequest>();  // only the first route
    RouteBytes(*c->route)[0] = 0x77;
    // The buffers hold the text plus its terminator (7 + 1 and 5 + 1); in the image the names go
    // into the pool, which is why pool offsets later count 8 and 6 bytes for them.
    a->customName = std::make_unique<char[]>(8);
    std::strcpy(a->customName.get(), "Lancers");
    d->customName = std::make_unique<char[]>(6);
    std::strcpy(d->customName.get(), "Fleet");

    // Two recurring items with ids 0x100 and 0x101; item i's fields hold i * 50 + k, so item 1
    // starts with 50. The first becomes the list head and the next is appended to it.
    for (int i = 0; i < 2; ++i) {
      auto* item = NewZeroed<RecurringItem>();
      for (size_t k = 0; k < kRecurringFieldsSize; ++k) item->fields[k] = static_cast<uint8_t>(i * 50 + k);
      SetRecurringItemId(*item, 0x100 + static_cast<uint32_t>(i));
      if (w.recurringItems)
        w.recurringItems->Append(item);
      else
        w.recurringItems = item;
    }

    // Three pending commands placed straight into g_testLog, the log the writer collects from;
    // each has 64 at offset 4, distinct words at 8, 12 and 28, and its payload length at 56: 8, 0
    // and 1 bytes.
    for (int i = 0; i < 3; ++i) {
      PendingCommandImage command;
      le::Store32(command.bytes, kCommandHeaderWord);
      le::Store32(command.bytes + 4, 64);
      le::Store32(command.bytes + 8, 272 + static_cast<uint32_t>(i));
      le::Store32(command.bytes + 12, 12400 + static_cast<uint32_t>(i));
      command.bytes[16] = 1;
      le::Store32(command.bytes + 28, 0xC0DE0000u + static_cast<uint32_t>(i));
      if (i == 0) command.payload = {'D', 'I', 'P', 0, 1, 2, 0, 9};  // raw bytes, zeros and all
      if (i == 2) command.payload = {'X'};
      le::Store32(command.bytes + 56, static_cast<uint32_t>(command.payload.size()));
      g_testLog.push_back(command);
    }

    // 32 rows of designRowBytes (8) bytes holding i % 7; an accepted read must leave exactly 32 ×
    // designRowBytes design bytes.
    w.designRows.resize(32 * 8);
    for (size_t i = 0; i < w.designRows.size(); ++i) w.designRows[i] = static_cast<uint8_t>(i % 7);
    w.techRows.resize(32 * 4);
    for (size_t i = 0; i < w.techRows.size(); ++i) w.techRows[i].known = static_cast<uint8_t>(i % 3);

    // Items 0 and 1 go to player 1's list and item 2 to player 2's, giving the counts 2 and 1 that
    // ImageLayout reads.
    for (int i = 0; i < 3; ++i) {
      auto* item = NewZeroed<PlayerItem>();
      item->words[0] = 0xAA00 + static_cast<uint32_t>(i);
      item->bytes[2] = 9;
      item->lastWord = 2;
      w.playerItemLists[i == 2 ? 2 : 1].Append(item);
    }
    // Two messages for player 1; the second has no third text, which must read back as null.
    for (int i = 0; i < 2; ++i) {
      auto* m = NewZeroed<PlayerMessage>();
      m->typeId = 40 + static_cast<uint32_t>(i);
      m->day = 2455400;
      m->recipientMasks[0] = 2;
      m->owner = 1;
      m->params[3] = 0xFEED;
      m->flags = 0x81;
      ReplaceText(m->texts[0], i == 0 ? "Subject" : "Re: Subject");
      ReplaceText(m->texts[1], "Body text");
      ReplaceText(m->texts[2], i == 0 ? "DIPOFFER 1" : nullptr);
      w.messageLists[1].Append(m);
    }
    // Adds a project to a player's list; simFlags keeps only the low bit of the flags, so 3 gives
    // 1 and 0x80000000 gives 0.
    auto project = [&](int player, uint8_t kind, uint32_t index, uint32_t flags, uint32_t id) {
      auto* e = NewZeroed<ProjectEntry>();
      e->kind = kind;
      e->index = index;
      e->displayFlags = flags;
      e->simFlags = flags & 1;
      e->remainingCost = 12.5f;
      e->id = id;
      w.projectLists[player].Append(e);
    };
    project(1, kProjectTechnology, 2, 3, 0x01000010);
    project(1, kProjectDesign, 5, 1, 0x01000011);
    project(2, kProjectTechnology, 1, 0x80000000u, 0x02000020);
    // The marks the projects stand for are already in the rows.
    w.techRows[1 * 4 + 2].projectFlags |= 0x30;
    w.designRows[1 * 8 + 5] |= 0x10;

    // Groups are indexed [player][group]: A then C in player 1's group 0, D in its group 9, B in
    // player 2's group 3; the file stores one count per group, then the member ids in this order,
    // A, C, D, B.
    NewListItem28(a, true, 0, w.unitGroups.groups[1][0]);
    NewListItem28(c, true, 0, w.unitGroups.groups[1][0]);
    NewListItem28(d, true, 0, w.unitGroups.groups[1][9]);
    NewListItem28(b, true, 0, w.unitGroups.groups[2][3]);
  }

  // What a refused read must leave alone.
  std::string Fingerprint(const World& w) const {
    // Joins the state's raw bytes, the economy, the names, the unit ids in ring order, the design
    // rows and, per player, the message and project counts and group 0's size; a refused read that
    // changed any of these gives a different string.
    std::string f(reinterpret_cast<const char*>(&w.gameState), sizeof(GameState));
    f.append(w.worldEconomy.begin(), w.worldEconomy.end());
    for (int p = 0; p < 3; ++p) f.append(w.players[p].name, 16);
    // Walks the ring once from its head, stopping on return to the head or on a null link.
    for (UnitRecord* u = w.units; u;) {
      f += std::to_string(u->id) + ",";
      u = u->next;
      if (u == w.units) break;
    }
    f.append(w.designRows.begin(), w.designRows.end());
    for (int p = 0; p < 3; ++p) {
      // Counts nodes until the walk returns to the list's own head or meets a null next, so an
      // empty list adds nothing.
      for (const ListNode* n = w.messageLists[p].next(); n && n != &w.messageLists[p]; n = n->next()) f += "m";
      for (const ListNode* n = w.projectLists[p].next(); n && n != &w.projectLists[p]; n = n->next()) f += "p";
      f += std::to_string(w.unitGroups.groups[p][0].count);
    }
    return f;
  }

  // Reads into a new world after emptying the log, so g_testLog afterwards holds only this image's
  // commands; the read must succeed.
  std::unique_ptr<World> ReadInto(const std::vector<uint8_t>& image) {
    auto w = std::make_unique<World>();
    g_testLog.clear();
    EXPECT_EQ(ReadGamFile(*w, "x", image), 0);
    return w;
  }

  // Declared before world_, so it is built first and destroyed last; the writes and ReadBack calls
  // in the round-trip test work under it.
  DataRootScope root_;
  std::unique_ptr<World> world_;
  // For the fixture's lifetime the game's command log is g_testLog, collected and filled through
  // the two functions above.
  GlobalGuard<CommandLogAccess> access_{g_commandLogAccess, CommandLogAccess{CollectTestLog, InsertTestLog}};
};

// Writes the game, reads it into a second world and writes that again; the images must match byte
// for byte, in memory and through real files under MAPS.
TEST_F(GameFileTest, WriteReadWriteIsByteIdentical) {
  MakeGame(*world_);
  const auto first = BuildGameImage(*world_);
  auto other = ReadInto(first);
  EXPECT_EQ(BuildGameImage(*other), first);

  // Through real files as well, with the checksum taken on the read.
  ASSERT_EQ(WriteGamFile(*world_, "ROUND"), 0);
  const auto onDisk = ReadBack("MAPS\\ROUND.GAM");
  EXPECT_EQ(onDisk, first);
  World fromDisk;
  g_testLog.clear();
  ASSERT_EQ(ReadGamFile(fromDisk, "ROUND"), 0);
  // The checksum is taken over the bytes as stored, and the stored word at byte 4 reads 0.
  EXPECT_EQ(fromDisk.gameState.checksum, DataFileChecksum(onDisk.data(), onDisk.size()));
  EXPECT_EQ(le::Load32(onDisk.data() + 4), 0u);
  fromDisk.unitClasses.resize(6);  // read from their own file
  // The writer leaves out units whose class is past the table (see MakeGame), so the table is
  // sized as there before the second write.
  ASSERT_EQ(WriteGamFile(fromDisk, "AGAIN"), 0);
  EXPECT_EQ(ReadBack("MAPS\\AGAIN.GAM"), first);
}

// A full round trip: counts, version 113, file flags 1, local player, names, economy, unit names
// and routes, commands and payloads, recurring items, messages, projects and groups all come back.
TEST_F(GameFileTest, EverythingComesBack) {
  MakeGame(*world_);
  auto w = ReadInto(BuildGameImage(*world_));
  EXPECT_EQ(w->gameState.unitCount, 4);  // the removed unit is not written
  EXPECT_EQ(w->gameState.recurringCount, 2);
  EXPECT_EQ(w->gameState.commandCount, 3);
  EXPECT_EQ(w->gameState.version, 113u);
  EXPECT_EQ(w->gameState.fileFlags, 1u);
  EXPECT_EQ(w->localPlayerRecord, &w->players[2]);
  EXPECT_STREQ(w->players[1].name, "Region 1");
  EXPECT_EQ(le::LoadF32(w->worldEconomy.data() + 100), 3.25f);

  UnitRecord* a = FindUnitById(*w, kIdA);
  UnitRecord* c = FindUnitById(*w, kIdC);
  UnitRecord* d = FindUnitById(*w, kIdD);
  ASSERT_TRUE(a && c && d);
  EXPECT_EQ(FindUnitById(*w, kIdGone), nullptr);
  EXPECT_STREQ(a->customName.get(), "Lancers");
  EXPECT_STREQ(d->customName.get(), "Fleet");
  EXPECT_EQ(c->customName, nullptr);
  ASSERT_TRUE(a->route && a->route2);
  EXPECT_EQ(RouteBytes(*a->route)[59], 60);
  EXPECT_EQ(RouteBytes(*a->route2)[0], 200);
  ASSERT_TRUE(c->route);
  EXPECT_FALSE(c->route2);
  EXPECT_EQ(RouteBytes(*c->route)[0], 0x77);
  // savedSelf holds the unit's own id, the word ImageLayout finds at byte 348 of its slot.
  EXPECT_EQ(a->savedSelf, kIdA);
  EXPECT_EQ(w->units, a);  // the ring from the lowest id
  // The ring is circular in id order, so the head's prev is the highest id, D.
  EXPECT_EQ(a->prev->id, kIdD);

  // Commands come back in file order with their payloads cut out of the pool, zero bytes included,
  // and the empty payload stays empty.
  ASSERT_EQ(g_testLog.size(), 3u);
  EXPECT_EQ(g_testLog[0].payload, (std::vector<uint8_t>{'D', 'I', 'P', 0, 1, 2, 0, 9}));
  EXPECT_TRUE(g_testLog[1].payload.empty());
  EXPECT_EQ(g_testLog[2].payload, std::vector<uint8_t>{'X'});
  EXPECT_EQ(le::Load32(g_testLog[2].bytes + 8), 274u);
  EXPECT_EQ(le::Load32(g_testLog[0].bytes + 60), 0u);  // no address crosses a file

  ASSERT_NE(FindRecurringItemById(*w, 0x101), nullptr);
  EXPECT_EQ(FindRecurringItemById(*w, 0x101)->fields[0], 50);

  // Messages keep their list order; the second one's null third text stays null.
  const auto* m = static_cast<const PlayerMessage*>(w->messageLists[1].next());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->typeId, 40u);
  EXPECT_STREQ(m->texts[0], "Subject");
  EXPECT_STREQ(m->texts[2], "DIPOFFER 1");
  m = static_cast<const PlayerMessage*>(m->next());
  EXPECT_STREQ(m->texts[0], "Re: Subject");
  EXPECT_EQ(m->texts[2], nullptr);
  EXPECT_EQ(m->params[3], 0xFEEDu);
  EXPECT_EQ(m->flags, 0x81u);

  ProjectEntry* e = FindProjectById(*w, 0x01000011);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->index, 5u);
  EXPECT_EQ(e->remainingCost, 12.5f);

  // Group members keep their order and point at the units read into this world.
  const ListHolder& group = w->unitGroups.groups[1][0];
  ASSERT_NE(group.first, nullptr);
  EXPECT_EQ(static_cast<ListItem28*>(group.first)->object, a);
  EXPECT_EQ(static_cast<ListItem28*>(group.first->next())->object, c);
  EXPECT_EQ(static_cast<ListItem28*>(w->unitGroups.groups[1][9].first)->object, d);
  EXPECT_EQ(static_cast<ListItem28*>(w->unitGroups.groups[2][3].first)->object, FindUnitById(*w, kIdB));
}

// After CheckUnitsAfterLoad, each link stored as an id names the same unit as before, and links to
// units absent from the file are 0.
TEST_F(GameFileTest, LinksResolveToTheSameUnitsAfterTheLoad) {
  MakeGame(*world_);
  auto w = ReadInto(BuildGameImage(*world_));
  // Gives CheckUnitsAfterLoad six named classes with strength per size 1, covering the units'
  // classes 3 to 5.
  w->unitClasses.assign(6, UnitClassRecord{});
  for (UnitClassRecord& c : w->unitClasses) {
    std::strcpy(c.name, "Class");
    c.strengthPerSize = 1;
  }
  CheckUnitsAfterLoad(*w);
  UnitRecord* a = FindUnitById(*w, kIdA);
  UnitRecord* b = FindUnitById(*w, kIdB);
  UnitRecord* c = FindUnitById(*w, kIdC);
  UnitRecord* d = FindUnitById(*w, kIdD);
  ASSERT_TRUE(a && b && c && d);
  EXPECT_EQ(FindUnitById(*w, a->carrier), b);
  EXPECT_EQ(FindUnitById(*w, a->orders[kFireUnit]), c);
  EXPECT_EQ(FindUnitById(*w, c->ordersShown[kLeaderUnit]), a);
  EXPECT_STREQ(FindUnitById(*w, c->ordersShown[kLeaderUnit])->customName.get(), "Lancers");
  EXPECT_EQ(d->fireTarget, 0u);  // its unit is gone
  EXPECT_EQ(b->cargoNext, 0u);  // the removed unit was not written
}

// Pins the image layout: a 1024-byte header, the economy at 1024, three 16384-byte player slots
// from 2048, then 512-byte units, 256-byte recurring items, 64-byte commands, the rows, three
// count tables, groups and ids, and last the pool.
TEST_F(GameFileTest, ImageLayout) {
  MakeGame(*world_);
  const auto f = BuildGameImage(*world_);
  // The first header word is 580 and bytes 580 to 1023 are zero; the word at 8 is the version and
  // the word at 16 the unit count, 4.
  EXPECT_EQ(le::Load32(f.data()), 580u);
  EXPECT_EQ(le::Load32(f.data() + 8), 113u);
  EXPECT_EQ(le::Load32(f.data() + 16), 4u);
  EXPECT_EQ(le::Load32(f.data() + 564), 1u);
  for (size_t k = 580; k < 1024; ++k) ASSERT_EQ(f[k], 0) << k;
  EXPECT_EQ(le::LoadF32(f.data() + 1024 + 100), 3.25f);
  const size_t players = 2048;
  // Player 1's slot starts at 2048 + 16384 with its name 8 bytes in; comparing 9 bytes takes in
  // the terminator.
  EXPECT_EQ(std::memcmp(f.data() + players + 16384 + 8, "Region 1", 9), 0);
  for (size_t k = 14584; k < 16384; ++k) ASSERT_EQ(f[players + k], 0) << k;
  // 2048 + 3 × 16384 = 51200, the first unit slot.
  const size_t units = players + 3 * 16384;
  // Unit slots in id order: A, B, C, D.
  EXPECT_EQ(le::Load32(f.data() + units + 24), kIdA);
  EXPECT_EQ(le::Load32(f.data() + units + 348), kIdA);  // its saved-self word
  EXPECT_EQ(le::Load32(f.data() + units + 4), 0u);
  // A's name word at 324 holds 1, because the pool opens with one zero byte and the first name
  // follows it.
  EXPECT_EQ(le::Load32(f.data() + units + 324), 1u);  // the first name in the pool
  EXPECT_EQ(f[units + 448], 1);                        // first route at 448
  EXPECT_EQ(f[units + 384], 200);                      // second route at 384
  const size_t slotC = units + 2 * 512;
  EXPECT_EQ(le::Load32(f.data() + slotC + 24), kIdC);
  EXPECT_EQ(f[slotC + 448], 0x77);
  for (size_t k = 384; k < 448; ++k) ASSERT_EQ(f[slotC + k], 0) << k;  // no second route
  EXPECT_EQ(le::Load32(f.data() + slotC + 296), 0u);
  // Recurring items follow the four unit slots; item 0's bytes 0 to 11 are zero and byte 13 reads
  // 1, and item 1's id 0x101 sits at byte 64 of its 256-byte slot.
  const size_t recurring = units + 4 * 512;
  for (size_t k = 0; k < 12; ++k) EXPECT_EQ(f[recurring + k], 0);
  EXPECT_EQ(f[recurring + 12 + 1], 1);
  EXPECT_EQ(le::Load32(f.data() + recurring + 256 + 64), 0x101u);
  // Commands follow the two recurring slots; command 0's payload length 8 sits at 56 and its pool
  // offset at 60.
  const size_t commands = recurring + 2 * 256;
  EXPECT_EQ(le::Load32(f.data() + commands), 0x20001u);
  EXPECT_EQ(le::Load32(f.data() + commands + 56), 8u);
  // The pool: a zero byte, the names "Lancers" and "Fleet", then the payloads.
  EXPECT_EQ(le::Load32(f.data() + commands + 60), 1u + 8 + 6);
  EXPECT_EQ(le::Load32(f.data() + commands + 64 + 60), 0u);
  // Command 1 has no payload and stores 0; command 2's payload starts after the zero byte, both
  // names and command 0's payload: 1 + 8 + 6 + 8 = 23.
  EXPECT_EQ(le::Load32(f.data() + commands + 128 + 60), 1u + 8 + 6 + 8);
  // Design rows follow the three 64-byte commands; byte 8 + 5 is row 1's byte 5, (13 % 7) | 0x10 =
  // 0x16.
  const size_t design = commands + 3 * 64;
  EXPECT_EQ(f[design + 8 + 5], static_cast<uint8_t>((13 % 7) | 0x10));
  const size_t tech = design + 32 * 8;
  // The tech rows take 32 × 4 entries of 8 bytes; in the item count table after them, the word at
  // 4 is player 1's 2 items and the word at 8 player 2's 1.
  const size_t itemCounts = tech + 32 * 4 * 8;
  EXPECT_EQ(le::Load32(f.data() + itemCounts + 4), 2u);
  EXPECT_EQ(le::Load32(f.data() + itemCounts + 8), 1u);
  // Each count table is 128 bytes followed by its records: 3 items of 48 bytes, 2 messages of 96,
  // 3 projects of 48.
  const size_t messageCounts = itemCounts + 128 + 3 * 48;
  EXPECT_EQ(le::Load32(f.data() + messageCounts + 4), 2u);
  const size_t projectCounts = messageCounts + 128 + 2 * 96;
  EXPECT_EQ(le::Load32(f.data() + projectCounts + 8), 1u);
  // The group table opens with the word 10, then 32 × 10 counts indexed player × 10 + group: index
  // 10 is player 1 group 0 (A and C), index 19 is player 1 group 9 (D).
  const size_t groupWord = projectCounts + 128 + 3 * 48;
  EXPECT_EQ(le::Load32(f.data() + groupWord), 10u);
  EXPECT_EQ(le::Load32(f.data() + groupWord + 4 + 4 * 10), 2u);       // player 1 group 0
  EXPECT_EQ(le::Load32(f.data() + groupWord + 4 + 4 * 19), 1u);       // player 1 group 9
  const size_t ids = groupWord + 4 + 32 * 10 * 4;
  EXPECT_EQ(le::Load32(f.data() + ids), kIdA);
  EXPECT_EQ(le::Load32(f.data() + ids + 4), kIdC);
  EXPECT_EQ(le::Load32(f.data() + ids + 8), kIdD);
  EXPECT_EQ(le::Load32(f.data() + ids + 12), kIdB);
  const size_t pool = ids + 16;
  // The pool's size is the header word at 440; the pool ends the file and its size is a multiple
  // of 256.
  const uint32_t poolSize = le::Load32(f.data() + 440);
  EXPECT_EQ(f.size(), pool + poolSize);
  EXPECT_EQ(poolSize % 256, 0u);
  EXPECT_EQ(f[pool], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(f.data() + pool + 1), "Lancers");
  EXPECT_STREQ(reinterpret_cast<const char*>(f.data() + pool + 9), "Fleet");
  // Command 0's 8 payload bytes sit at 15 and command 2's X at 23, and the message texts follow,
  // starting with Subject at 24.
  EXPECT_EQ(std::memcmp(f.data() + pool + 15, "DIP\0\1\2\0\x09X", 9), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(f.data() + pool + 24), "Subject");
}

// With two players and no units, items or commands, the design rows follow player 1's slot at 2048
// + 2 × 16384 and read back as the same 128 bytes.
TEST_F(GameFileTest, AnEmptyGameHasItsRowsAfterTheLastRegion) {
  NewGameData(*world_);
  world_->gameState.playerCount = 2;
  world_->gameState.designRowBytes = 4;
  world_->designRows.assign(32 * 4, 0xD5);
  g_testLog.clear();
  const auto f = BuildGameImage(*world_);
  const size_t rows = 2048 + 2 * 16384;
  EXPECT_EQ(f[rows], 0xD5);
  EXPECT_EQ(f[rows + 127], 0xD5);
  EXPECT_EQ(le::Load32(f.data() + rows + 128), 0u);  // the item counts follow
  auto w = ReadInto(f);
  EXPECT_EQ(w->units, nullptr);
  EXPECT_EQ(w->designRows, std::vector<uint8_t>(128, 0xD5));
}

// The stored flags are 1 normally and 3 when inNetworkGame reports a network game at write time;
// the hook is reset before the read.
TEST_F(GameFileTest, AGameWrittenInANetworkGameReadsBackWithFlags3) {
  MakeGame(*world_);
  g_gameSpeedNetwork.inNetworkGame = [] { return true; };
  const auto f = BuildGameImage(*world_);
  g_gameSpeedNetwork = GameSpeedNetwork{};
  EXPECT_EQ(le::Load32(f.data() + 564), 3u);
  auto w = ReadInto(f);
  EXPECT_EQ(w->gameState.fileFlags, 3u);
}

// With its last argument true, ReadGamFile fills only the players and the economy, files no
// commands and leaves units, items, rows, messages and groups empty.
TEST_F(GameFileTest, PlayersOnlyFillsThePlayersAndTheEconomy) {
  MakeGame(*world_);
  const auto f = BuildGameImage(*world_);
  World w;
  g_testLog.clear();
  ASSERT_EQ(ReadGamFile(w, "x", f, true), 0);
  EXPECT_STREQ(w.players[2].name, "Region 2");
  EXPECT_EQ(le::LoadF32(w.worldEconomy.data() + 100), 3.25f);
  EXPECT_EQ(w.units, nullptr);
  EXPECT_EQ(w.recurringItems, nullptr);
  EXPECT_TRUE(g_testLog.empty());
  EXPECT_TRUE(w.designRows.empty());
  EXPECT_EQ(w.messageLists[1].next(), nullptr);
  EXPECT_EQ(w.unitGroups.groups[1][0].first, nullptr);
  // Only the regions need to be there.
  World cut;
  // That read needs only the header, economy and three player slots, 2048 + 3 × 16384 bytes; one
  // byte fewer is refused.
  EXPECT_EQ(ReadGamFile(cut, "x", std::span<const uint8_t>(f.data(), 2048 + 3 * 16384), true), 0);
  EXPECT_EQ(ReadGamFile(cut, "x", std::span<const uint8_t>(f.data(), 2048 + 3 * 16384 - 1), true), plat::kFail);
}

// A version below 110 is refused and 110 reads like 113; a count word of 0xFFFFFFFF, 0x7FFFFFFF or
// 33 at any listed offset is refused, and neither these refusals nor a missing file change the
// loaded world's fingerprint.
TEST_F(GameFileTest, OldVersionsAndBadCountsAreRefused) {
  MakeGame(*world_);
  const auto good = BuildGameImage(*world_);
  World w;
  ASSERT_EQ(ReadGamFile(w, "x", good), 0);
  const std::string before = Fingerprint(w);
  auto f = good;
  le::Store32(f.data() + 8, 109);
  EXPECT_EQ(ReadGamFile(w, "x", f), plat::kFail);
  le::Store32(f.data() + 8, 110);
  g_testLog.clear();
  World old;
  EXPECT_EQ(ReadGamFile(old, "x", f), 0);  // 110 to 113 are read alike
  // Each copy starts again from the good image, so exactly one word is wrong at a time.
  for (size_t at : {12u, 16u, 20u, 52u, 56u, 60u, 308u}) {
    for (uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, 33u}) {
      f = good;
      le::Store32(f.data() + at, value);
      EXPECT_EQ(ReadGamFile(w, "x", f), plat::kFail) << at << " " << value;
    }
  }
  EXPECT_EQ(Fingerprint(w), before);
  EXPECT_EQ(ReadGamFile(w, "NOSUCH"), plat::kFail);
  EXPECT_EQ(Fingerprint(w), before);
}

// Every length short of the full image is refused; the fingerprint is compared at every 509th
// length, at each of the last 300 lengths and once more at the end.
TEST_F(GameFileTest, TruncatedCopiesAreRefusedAndChangeNothing) {
  MakeGame(*world_);
  const auto good = BuildGameImage(*world_);
  World w;
  ASSERT_EQ(ReadGamFile(w, "x", good), 0);
  const std::string before = Fingerprint(w);
  for (size_t length = 0; length < good.size(); ++length) {
    ASSERT_EQ(ReadGamFile(w, "x", std::span<const uint8_t>(good.data(), length)), plat::kFail) << length;
    if (length % 509 == 0 || length + 300 > good.size()) {
      ASSERT_EQ(Fingerprint(w), before) << length;
    }
  }
  EXPECT_EQ(Fingerprint(w), before);
}

// Corrupted copies: bit flips through the header, the counts and the texts'
// and payloads' offsets, and random words anywhere. Each is refused with the
// game unchanged, or read into a game whose parts hang together.
TEST_F(GameFileTest, CorruptedCopiesAreRefusedCleanly) {
  MakeGame(*world_);
  const auto good = BuildGameImage(*world_);
  World w;
  ASSERT_EQ(ReadGamFile(w, "x", good), 0);
  int refused = 0;
  int read = 0;
  // Reads each copy into the same world: a refusal must leave the fingerprint and the log as they
  // were, and an accepted copy must give a ring no longer than unitCount, names shorter than the
  // file, payloads no larger than it and 32 × designRowBytes design bytes.
  auto check = [&](const std::vector<uint8_t>& copy) {
    g_testLog.clear();
    const std::string before = Fingerprint(w);
    if (ReadGamFile(w, "x", copy) != 0) {
      ++refused;
      ASSERT_EQ(Fingerprint(w), before);
      ASSERT_TRUE(g_testLog.empty());
      return;
    }
    ++read;
    int units = 0;
    for (UnitRecord* u = w.units; u;) {
      ++units;
      if (u->customName) {
        ASSERT_LT(std::strlen(u->customName.get()), copy.size());
      }
      u = u->next;
      if (u == w.units) break;
    }
    ASSERT_LE(units, w.gameState.unitCount);
    for (const PendingCommandImage& c : g_testLog) ASSERT_LE(c.payload.size(), copy.size());
    ASSERT_EQ(w.designRows.size(), 32u * static_cast<uint32_t>(w.gameState.designRowBytes));
  };
  // The words that place or count things: the state's counts, the units'
  // route and name words, the commands' payload words, every count of the
  // extended part, the messages' text words and the group ids.
  const size_t units = 2048 + 3 * 16384;
  // The offsets repeat ImageLayout's arithmetic for the same game.
  const size_t commands = units + 4 * 512 + 2 * 256;
  const size_t itemCounts = commands + 3 * 64 + 32 * 8 + 32 * 4 * 8;
  const size_t messageCounts = itemCounts + 128 + 3 * 48;
  const size_t projectCounts = messageCounts + 128 + 2 * 96;
  const size_t groupWord = projectCounts + 128 + 3 * 48;
  std::vector<size_t> bytes;
  // The first 72 header bytes and the words around 304, 436 and 560, which take in the pool size
  // at 440 and the flags at 564.
  for (size_t k = 0; k < 72; ++k) bytes.push_back(k);
  for (size_t k = 304; k < 316; ++k) bytes.push_back(k);
  for (size_t k = 436; k < 448; ++k) bytes.push_back(k);
  for (size_t k = 560; k < 572; ++k) bytes.push_back(k);
  for (size_t u = 0; u < 4; ++u)
    for (size_t k : {292u, 296u, 324u, 325u, 326u, 327u}) bytes.push_back(units + u * 512 + k);
  for (size_t c = 0; c < 3; ++c)
    for (size_t k = 56; k < 64; ++k) bytes.push_back(commands + c * 64 + k);
  for (size_t k = 0; k < 16; ++k) {
    bytes.push_back(itemCounts + k);
    bytes.push_back(messageCounts + k);
    bytes.push_back(projectCounts + k);
  }
  // Bytes 76 to 87 of each 96-byte message record.
  for (size_t m = 0; m < 2; ++m)
    for (size_t k = 76; k < 88; ++k) bytes.push_back(messageCounts + 128 + m * 96 + k);
  // The group table's first word and its first 12 counts, then the first four member ids.
  for (size_t k = 0; k < 4 + 4 * 12; ++k) bytes.push_back(groupWord + k);
  for (size_t k = 0; k < 16; ++k) bytes.push_back(groupWord + 4 + 32 * 10 * 4 + k);
  // Every single-bit flip of each chosen byte, one flip per copy.
  for (size_t at : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      auto copy = good;
      copy[at] ^= static_cast<uint8_t>(1u << bit);
      check(copy);
    }
  }
  // The fixed seed makes the 400 rounds the same on every run; each round stores one to three
  // word-aligned words, about half fully random and half below 64.
  Lcg rng(4242);
  for (int round = 0; round < 400; ++round) {
    auto copy = good;
    const int words = 1 + static_cast<int>(rng.Next() % 3);
    for (int k = 0; k < words; ++k) {
      const size_t at = (rng.Next() % (good.size() / 4)) * 4;
      const uint32_t value = (rng.Next() & 1) ? rng.Next() : rng.Next() % 64;
      le::Store32(copy.data() + at, value);
    }
    check(copy);
  }
  // Requires more than 1000 refusals and more than 100 accepted copies, so both branches of check
  // run many times.
  EXPECT_GT(refused, 1000) << read;
  EXPECT_GT(read, 100);
}

// A figure outside the range its field holds in play is refused, the field
// named: every word of the world economy, the region record's approvals,
// shares, rates and people, and 0xFF over the settings blocks' reals. The
// figures at the edges of their ranges are read.
TEST_F(GameFileTest, FiguresOutsideTheirRangesAreRefusedByName) {
  MakeGame(*world_);
  const auto good = BuildGameImage(*world_);
  std::string why;
  // StageGameImage takes only the bytes and returns null with a reason in why when a figure is out
  // of range; the good image must pass.
  ASSERT_TRUE(StageGameImage(good, false, why)) << why;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN in any economy word is refused, and the reason names the world economy.
  for (size_t at = 0; at < kGamEconomyBlock; at += 4) {
    auto f = good;
    le::StoreF32(f.data() + kGamHeaderBlock + at, nan);
    EXPECT_FALSE(StageGameImage(f, false, why)) << "economy word at " << at;
    EXPECT_TRUE(why.starts_with("the world economy: its ") && why.ends_with("that is not a finite number")) << why;
  }
  const size_t economy = kGamHeaderBlock;
  // Region 1 is the second player slot after the header and economy blocks.
  const size_t region = kGamHeaderBlock + kGamEconomyBlock + kGamPlayerSlot;
  struct Row {
    size_t at;
    float value;
    const char* refusal;  // null: read
  };
  // Each row stores one float; a null refusal means the figure lies on its bound and must read,
  // otherwise why must match exactly. Bounds are inclusive: primeRate 10 reads, 11 is refused, and
  // one float step above 1 for a tax rate is refused and printed as 1.0000001.
  const Row rows[] = {
      {economy + 0, 1e7f, "the world economy: its product 0 price of 1e+07, outside 0 to 1e+06"},
      {economy + 64 * 3 + 40, -0.5f, "the world economy: its product 3 consumerWeight of -0.5, outside 0 to 100"},
      {economy + 780, 10.0f, nullptr},
      {economy + 780, 11.0f, "the world economy: its primeRate of 11, outside 0 to 10"},
      {region + offsetof(PlayerRecord, approval), 1e12f, "region 1: its approval of 1e+12, outside 0 to 1"},
      {region + offsetof(PlayerRecord, approval), 1.0f, nullptr},
      {region + offsetof(PlayerRecord, standing), 65536.0f, "region 1: its standing of 65536, outside 0 to 1"},
      {region + offsetof(PlayerRecord, population), -1.0f, "region 1: its population of -1, outside 0 to 1e+10"},
      {region + offsetof(PlayerRecord, population), 0.0f, nullptr},
      {region + offsetof(PlayerRecord, population), 1e10f, nullptr},
      {region + offsetof(PlayerRecord, soldiers), -1.0f, "region 1: its soldiers of -1, outside 0 to 1e+10"},
      {region + offsetof(PlayerRecord, dayPopulation), -1.0f, "region 1: its dayPopulation of -1, outside 0 to 1e+10"},
      {region + offsetof(PlayerRecord, unemployment), 1.5f, "region 1: its unemployment of 1.5, outside 0 to 1"},
      {region + offsetof(PlayerRecord, partyShare) + 4, 2.0f, "region 1: its partyShare[1] of 2, outside 0 to 1"},
      {region + offsetof(PlayerRecord, dayApproval), 2.0f, nullptr},
      {region + RegionFloatAt(kRegionPrimeRate), 50.0f, "region 1: its primeRate of 50, outside -1 to 10"},
      {region + offsetof(PlayerRecord, simPolicy) + offsetof(PlayerPolicyBlock, taxRates) + 8, nan,
       "region 1: its simPolicy taxRates[2] that is not a finite number"},
      {region + offsetof(PlayerRecord, civilAttitude) + 8, nan,
       "region 1: its civilAttitude[2] that is not a finite number"},
      {region + offsetof(PlayerRecord, simPolicy) + offsetof(PlayerPolicyBlock, taxRates), std::nextafter(1.0f, 2.0f),
       "region 1: its simPolicy taxRates[0] of 1.0000001, outside 0 to 1"},
  };
  for (const Row& row : rows) {
    auto f = good;
    le::StoreF32(f.data() + row.at, row.value);
    const bool read = StageGameImage(f, false, why) != nullptr;
    EXPECT_EQ(read, row.refusal == nullptr) << row.at << " " << row.value << ": " << why;
    if (row.refusal) {
      EXPECT_EQ(why, row.refusal);
    }
  }
  // 0xFF over the sim settings' reals and product settings, 64 bytes at a
  // time, as a damaged scenario file holds them.
  const size_t settings = region + offsetof(PlayerRecord, simPolicy);
  // Four 0xFF bytes form a NaN float, so each 64-byte block from milResearch up to productionFlags
  // is refused under the simPolicy name.
  for (size_t at = offsetof(PlayerPolicyBlock, milResearch); at + 64 <= offsetof(PlayerPolicyBlock, productionFlags);
       at += 64) {
    auto f = good;
    std::fill_n(f.begin() + static_cast<ptrdiff_t>(settings + at), 64, 0xFF);
    EXPECT_FALSE(StageGameImage(f, false, why)) << at;
    EXPECT_TRUE(why.starts_with("region 1: its simPolicy ")) << why;
  }
}

// A unit is held to its class: at most the merge ceiling times the class's
// full strength and none below 0; a stock (a count of weapons) and a unit
// of a class without a strength keep the general bound.
TEST_F(GameFileTest, AUnitIsHeldToItsClassStrength) {
  MakeGame(*world_);
  world_->unitClasses.resize(6);
  world_->unitClasses[3].strengthPerSize = 10;  // units A and C
  world_->unitClasses[4].strengthPerSize = 1;   // unit B, a stock
  world_->unitClasses[4].flags = kClassStock;
  // With class 3's strength per size 10, A's strength is bounded at 17.5 and its target strength
  // at 1.75, and the next float above either is refused. B's stock class and D's class 5, with no
  // strength set here, both accept 65535.
  const auto good = BuildGameImage(*world_);
  // A is the first unit slot after the three player slots; B is one slot further and D two beyond
  // B.
  const size_t a = kGamHeaderBlock + kGamEconomyBlock + 3 * kGamPlayerSlot + offsetof(UnitImage, strength);
  const size_t b = a + kGamUnitSlot, d = b + 2 * kGamUnitSlot, size = offsetof(UnitImage, targetStrength);
  // 16777217 is kIdA, 0x01000001, printed in decimal.
  const std::string unitA = "unit 0 (id 16777217): its ";
  for (const auto& [at, value, refusal] :
       {std::tuple{a, 17.5f, std::string()},
        {a, std::nextafter(17.5f, 18.0f), unitA + "strength of 17.500002, outside 0 to 17.5"},
        {a - offsetof(UnitImage, strength) + size, 1.7500001f, unitA + "targetStrength of 1.7500001, outside 0 to 1.75"},
        {b, 65535.0f, ""},
        {d, 65535.0f, ""}}) {
    auto f = good;
    le::StoreF32(f.data() + at, value);
    std::string why;
    const auto staged = StageGameImage(f, false, why);
    // A copy passes only if it stages and its units pass the class check; the empty string then
    // means acceptance, otherwise the reason is compared.
    EXPECT_EQ(staged && CheckStagedUnitsAgainstClasses(*staged, world_->unitClasses, why) ? "" : why, refusal);
  }
}

// Each word of region 1, of the world economy and of a unit set to 1e30
// finds its figure's bound in the refusal. The bounds other than the
// general one are these, by name (the settings block, entry and index
// left out); every figure is read on its bound and refused one step
// outside it, named with a figure that reads back as the one refused.
TEST_F(GameFileTest, EveryFigureIsReadOnItsBoundAndRefusedOneStepOutside) {
  // The expected ranges by field key; a key not listed here must carry the general bound of -1e18
  // to 1e18.
  const std::pair<std::pair<float, float>, const char*> groups[] = {
      {{0, 1}, "overdraftRate standing approval unemployment partyShare policyAppEconomic policyAppMilitary policyAppSocial "
               "policyAppForeign ageUnder18 ageOver65 popProfessional popSkilled popUnskilled popAtHome userfees "
               "intelspendforfocus taxRates"},
      {{0, 2}, "tradeOpenness dayApproval socialLevels"},
      {{0, 5}, "secondRating daySecondRating uispend welfspend pensspend socialspend"},
      {{0, 10}, "qualityTarget qualityInput detectionValue gdpInput1 gdpInput2 gdpInput3 gdpInput4 gdpInput5 gdpInput6 gdpInput9 gdpInput10 efficiency "
                "serviceAdd researchEfficiency product_perCapitaUse milspendsalary milspendmaint milspendintel "
                "milspendresearch productPolicy_domesticMargin productPolicy_subsidy productPolicy_productionCap "
                "productPolicy_autoSellSurplusPercent productPolicy_autoSellMargin productPolicy_entrySwitch "
                "productPolicy_targetRatio world_primeRate unit_efficiency"},
      {{0, 100}, "creditRating costFactor militarySpendIndex avgChildren uiSpendRecom welfSpendRecom pensSpendRecom "
                 "techMil buyingPower milEffMod world_product_needFor8 world_product_needFor9 world_product_needFor10 "
                 "world_product_need4 world_product_consumerWeight world_product_marginAnchor"},
      {{0, 1000}, "gdpInput7 ageAvg lifeExp"},
      {{-1, 1}, "growthRate"},
      {{-1, 10}, "primeRate bondRate tbillRate inflation"},
      {{0, 500}, "techLevel"},
      {{0, 1e4f}, "world_product_energyContent"},
      {{0, 1e5f}, "gdpPerCapita baseGdpPerCapita yesterdayGdpPerCapita immigrationtax"},
      {{0, 1e6f}, "world_product_price world_product_share world_product_importPrice"},
      {{0, 1e7f}, "productPolicy_askPrice productPolicy_purchaseMax productPolicy_autoBuyMax"},
      {{0, 1e8f}, "dayCapacityByKind dayKind1Strength capacityByKind"},
      {{0, 1e9f}, "turnBuildSpending buildSpent turnSum world_product_outputWeight world_minGdpPerHead world_gdpPerHead "
                  "world_previousGdpPerHead"},
      {{0, 1e10f}, "dayExtraDeaths casualties casualtiesD population soldiers ruralPopulation dayPopulation dayRuralPopulation turnBestHexValue popRefugee "
                   "popPow popReserve salaryBaseCost maintenanceBaseCost intelBaseCost"},
      {{0, 1e11f}, "valueDE yearlyCostFacilities yearlyCostHexLead yearlyCostC yearlyCostD"},
      {{0, 1e12f}, "product_output productPolicy_stockTarget productPolicy_sellAmount productPolicy_wantedAmount productPolicy_target "
                   "world_product_used world_product_marketLimit world_product_demandLimit"},
      {{0, 1e18f}, "world_product_word_56 world_product_word_60"},
      {{0, 65535}, "slotLimit unit_strength unit_targetStrength"}};
  std::map<std::string, std::pair<float, float>> bounds;
  for (const auto& [range, names] : groups) {
    std::istringstream in(names);
    for (std::string name; in >> name;) bounds[name] = range;
  }
  MakeGame(*world_);
  const auto good = BuildGameImage(*world_);
  const size_t economy = kGamHeaderBlock, region = economy + kGamEconomyBlock + kGamPlayerSlot;
  const size_t unit = region + 2 * kGamPlayerSlot;
  // A refusal ends ": its NAME of FIGURE, outside LOW to HIGH": m[1] to m[4].
  using Refusal = std::array<std::string, 5>;
  // Splits at the last ': its ' and the last ', outside '; region 1: its primeRate of 50, outside
  // -1 to 10 gives primeRate, 50, -1 and 10. Figure and bounds must be single tokens, and a reason
  // that fails to parse counts as no refusal.
  const auto parse = [](const std::string& why, Refusal& m) {
    const size_t its = why.rfind(": its ");
    if (its == std::string::npos) return false;
    const std::string rest = why.substr(its + 6);
    const size_t outside = rest.rfind(", outside ");
    const size_t of = outside == std::string::npos ? outside : rest.rfind(" of ", outside);
    if (of == std::string::npos) return false;
    const std::string range = rest.substr(outside + 10);
    const size_t to = range.find(" to ");
    if (to == std::string::npos) return false;
    m = {"", rest.substr(0, of), rest.substr(of + 4, outside - of - 4), range.substr(0, to), range.substr(to + 4)};
    for (size_t i = 2; i < m.size(); ++i)
      if (m[i].empty() || m[i].find(' ') != std::string::npos) return false;
    return true;
  };
  // True only when the image with v stored at that word is refused with a reason that parses.
  const auto refused = [&](size_t at, float v, Refusal& m, std::string& why) {
    auto f = good;
    le::StoreF32(f.data() + at, v);
    return !StageGameImage(f, false, why) && parse(why, m);
  };
  // Figures are compared by parsing the printed text back, so each printed figure must round-trip
  // to the exact float.
  const auto Read = [](const std::string& figure) { return plat::ParseFloat(figure.c_str(), nullptr); };
  // The table's key of a field: no policy copy, no index, no unit number,
  // words joined by '_'.
  const auto keyOf = [](std::string name) {
    for (const char* copy : {"displayPolicy ", "simPolicy "})
      if (name.starts_with(copy)) name.erase(0, std::strlen(copy));
    std::vector<std::string> words;
    std::istringstream in(name);
    for (std::string word; in >> word;) {
      // Drops each bracketed index, so taxRates[2] becomes taxRates.
      for (size_t open; (open = word.find('[')) != std::string::npos;) word.erase(open, word.find(']', open) - open + 1);
      words.push_back(word);
    }
    std::string key;
    // For world product 3 price the words are world, product, 3 and price; the 3 lies between
    // words and is dropped, giving world_product_price, while a last number stays, as in
    // world_product_word_56.
    for (size_t i = 0; i < words.size(); ++i) {
      const bool number = !words[i].empty() && words[i].find_first_not_of("0123456789") == std::string::npos;
      if (number && i > 0 && i + 1 < words.size()) continue;
      key += (key.empty() ? "" : "_") + words[i];
    }
    return key;
  };
  std::set<std::string> seen;
  // Sweeps the economy block, region 1's record and unit A's image; the owner prefix makes economy
  // and unit keys begin with world_ and unit_.
  for (const auto& [from, to, owner] : {std::tuple{economy, region - kGamPlayerSlot, "world "},
                                        std::tuple{region, region + sizeof(PlayerRecord), ""},
                                        std::tuple{unit, unit + sizeof(UnitImage), "unit "}}) {
    for (size_t at = from; at < to; at += 4) {
      Refusal m;
      std::string why;
      // 1e30 lies past every bound; a word counts as a figure only when its refusal prints 1e30
      // back, so other words, and refusals about another field, are skipped.
      if (!refused(at, 1e30f, m, why) || Read(m[2]) != 1e30f) continue;  // not a figure, or not this one
      const std::string name = m[1];
      const std::string key = keyOf(owner + name);
      seen.insert(key);
      const auto it = bounds.find(key);
      const auto [low, high] = it != bounds.end() ? it->second : std::pair{-1e18f, 1e18f};
      EXPECT_TRUE(Read(m[3]) == low && Read(m[4]) == high) << key << ": " << why;
      // Each bound must read, and the next float beyond it must be refused under the same name and
      // printed as exactly that float.
      for (const float v : {low, high, std::nextafter(low, -INFINITY), std::nextafter(high, INFINITY)}) {
        const bool inside = v >= low && v <= high;
        EXPECT_EQ(refused(at, v, m, why), !inside) << name << " " << v << ": " << why;
        if (!inside) {
          EXPECT_TRUE(m[1] == name && Read(m[2]) == v) << why;
        }
      }
    }
  }
  // Every key in the table must match some swept word, so a listed name with no field fails.
  for (const auto& [key, range] : bounds) EXPECT_TRUE(seen.contains(key)) << key << " has no figure";
}

}  // namespace
