/*
 * Runs each settings command through `ExecuteCommand` on a region filled with random bytes and
 * compares the whole record, byte for byte, with an expected record. Each `Case` builds that
 * expected record from the old copy and picks arguments that change its field. `Cases` lists every
 * settings key at its first and last value, plus the ids that no key posts, and the coverage test
 * ties that list to `PolicyCommandEntry`. `PolicyEdges` pins down clamping, bit packing, launch
 * counts, out-of-range indexes and the split between passes. The `CommandChecks` tests give every
 * command id absurd argument words, and give chosen ids one faulty field each, and expect refusals
 * that name the field.
 */
#include "sim/policy_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "app/log.h"
#include "sim/command_checks.h"
#include "sim/command_counts.h"
#include "sim/command_executor.h"
#include "sim/command_test_world.h"
#include "sim/policy_block_fields.h"
#include "sim/sync_entries.h"
#include "records/hex_cell.h"
#include "world/map_header.h"
#include "world/text/player_settings.h"
#include "world/text/policy_fields.h"
#include "world/unit_class_flags.h"
#include "world/unit_create.h"
#include "support/absurd_commands.h"
#include "world/record_figures_check.h"

namespace {

// One settings command: given the old copy, it picks arguments that change
// the field and states what the copy must look like afterwards.
using CaseEffect = std::function<void(const PlayerPolicyBlock& old, GameCommand& c, PlayerPolicyBlock& want)>;
// One settings id and the effect it must have on a copy.
struct Case {
  uint32_t id;
  CaseEffect effect;
};

uint32_t BitsOf(float f) { return std::bit_cast<uint32_t>(f); }
// XOR with a mask that has bits in three bytes, so the result always differs from `old` wherever a
// field keeps those bytes.
uint32_t Flip(uint32_t old) { return old ^ 0x00C30001u; }

Case ProductValue(uint32_t id, int word, uint32_t product) {
  return {id, [word, product](const PlayerPolicyBlock& old, GameCommand& c, PlayerPolicyBlock& want) {
            // A value within the word's range other than the old one.
            FigureRange range;
            // The byte offset of the word inside the block: where the product table starts, plus
            // one entry per earlier product, plus 4 bytes per word.
            const size_t at = offsetof(PlayerPolicyBlock, productPolicy) + sizeof(ProductPolicy) * product + 4 * word;
            EXPECT_TRUE(PolicyFigureRange(at, range));
            c.arg28 = product;
            c.arg32 = BitsOf(range.high / 3.0f);
            // The fallback keeps the case from posting the value already stored, which the main
            // test would reject as a case that changes nothing.
            if (c.arg32 == ProductWord(old.productPolicy[product], word)) c.arg32 = BitsOf(range.high / 2.0f);
            SetProductWord(want.productPolicy[product], word, c.arg32);
          }};
}

Case ProductPlayerBit(uint32_t id, int word, uint32_t product, uint32_t player) {
  return {id, [=](const PlayerPolicyBlock& old, GameCommand& c, PlayerPolicyBlock& want) {
            // Flips the player's bit: a set bit is asked off with 0, a clear one on with 0x100.
            const uint32_t mask = ProductWord(old.productPolicy[product], word);
            const bool on = !(mask & (1u << player));
            c.arg28 = product;
            c.arg32 = player;
            c.arg36 = on ? 0x100u : 0u;
            SetProductWord(want.productPolicy[product], word, on ? (mask | (1u << player)) : (mask & ~(1u << player)));
          }};
}

// A settings key's command, with the words its key posts and a value that
// differs from the old one in every bit the key keeps. Region flags are
// added to, as the settings loader asks.
Case FromKey(const SettingKey& k, int i) {
  return {k.command, [&k, i](const PlayerPolicyBlock& old, GameCommand& c, PlayerPolicyBlock& want) {
            using Post = SettingKey::Post;
            // The keys that post two values in one command post the other as it is.
            uint32_t values[2] = {};
            // These keys post two values in one command, so both slots start as the old values and
            // only slot `i & 1` is replaced below.
            if (k.post == Post::kPair || k.post == Post::kCabinet)
              for (int j : {0, 1}) values[j] = SettingValue(old, k, (i & ~1) + j);
            // Inverting the old value changes every bit, whatever part of the word the key keeps.
            uint32_t v = ~SettingValue(old, k, i);
            // A real takes a value within its field's range, as the executor
            // refuses any other.
            FigureRange range;
            if (const int at = SettingRealOffset(k, i); at >= 0 && PolicyFigureRange(static_cast<size_t>(at), range)) {
              v = BitsOf(range.low + (range.high - range.low) / 4.0f);
              // Falls back to the midpoint when the quarter point equals the stored value, so the
              // command still changes the field.
              if (v == SettingValue(old, k, i)) v = BitsOf(range.low + (range.high - range.low) / 2.0f);
            }
            values[i & 1] = v;
            const uint32_t index = static_cast<uint32_t>(i);
            // Each posting layout puts the value, and any index or fixed argument, into the words
            // its key reads: `kCabinet` names the post as `i / 2` with both of its values.
            switch (k.post) {
              case Post::kOne: c.arg28 = v; break;
              case Post::kFixed: c.arg28 = k.arg, c.arg32 = v; break;
              case Post::kEach: c.arg28 = index, c.arg32 = v; break;
              case Post::kPair: c.arg28 = values[0], c.arg32 = values[1]; break;
              // Word 36 set to 1 asks to add the region's flag.
              case Post::kRegions: c.arg28 = v, c.arg32 = index, c.arg36 = 1; break;
              case Post::kCabinet: c.arg28 = index / 2, c.arg32 = values[0], c.arg36 = values[1]; break;
            }
            // A region flag is ORed into the old flags rather than replacing them, matching the
            // loader's add-only rule.
            SetSettingValue(want, k, i, k.post == Post::kRegions ? (v | SettingValue(old, k, i)) : v);
          }};
}

std::vector<Case> Cases() {
  using B = PlayerPolicyBlock;
  std::vector<Case> cases;
  // Every key of the settings table, at its first and its last value; the
  // defcon key is weighed against the hostile mask below.
  for (const SettingKey& k : SettingKeys())
    if (k.command != kCmdDefcon)
      for (int i : {0, k.count - 1}) cases.push_back(FromKey(k, i));
  // The settings ids that no key posts.
  cases.push_back(ProductValue(kCmdProdSellParam, kProductSellParam, 7));
  // Each id names a different product, so one case cannot mask another's write.
  cases.push_back(ProductValue(kCmdProdSellParam2, kProductSellParam2, 8));
  cases.push_back(ProductValue(kCmdProdBuyParam, kProductBuyParam, 9));
  cases.push_back(ProductPlayerBit(kCmdProdPlayerMask, kProductPlayerMask, 7, 31));
  cases.push_back(ProductPlayerBit(kCmdProdPlayerMask2, kProductPlayerMask2, 2, 0));
  cases.push_back({kCmdDefcon, [](const B& old, GameCommand& c, B& want) {
                     // Within 2..3 the value stands whatever the masks say.
                     c.arg28 = old.defcon == 2 ? 3u : 2u;
                     want.defcon = static_cast<int32_t>(c.arg28);
                   }});
  // Both directions of the swap: pairing a region and making it hostile.
  for (uint32_t friendly : {0u, 1u}) {
    cases.push_back({kCmdPairMaskSwap, [friendly](const B& old, GameCommand& c, B& want) {
                       // A player whose two bits the command changes.
                       uint32_t q = 0;
                       // A player changes when the command would move at least one of its two
                       // bits; the search stops at 31 if no lower player does.
                       auto changes = [&](uint32_t p) {
                         const bool paired = PairMask1(old) & (1u << p), hostile = old.hostileMask & (1u << p);
                         return friendly ? (!paired || hostile) : (paired || !hostile);
                       };
                       while (q < 31 && !changes(q)) ++q;
                       c.arg28 = q;
                       // Any non-zero word asks for the pair; 77 shows it need not be 1.
                       c.arg32 = friendly ? 77u : 0u;
                       const uint32_t pair = PairMask1(old);
                       SetPairMask1(want, friendly ? (pair | (1u << q)) : (pair & ~(1u << q)));
                       want.hostileMask = friendly ? (old.hostileMask & ~(1u << q)) : (old.hostileMask | (1u << q));
                     }});
  }
  cases.push_back({kCmdPairMask, [](const B& old, GameCommand& c, B& want) {
                     const bool on = !(PairMask2(old) & (1u << 12));
                     c.arg28 = 12;
                     // Toggles bit 12 so the second mask always changes.
                     c.arg32 = on ? 5u : 0u;
                     SetPairMask2(want, on ? (PairMask2(old) | (1u << 12)) : (PairMask2(old) & ~(1u << 12)));
                   }});
  cases.push_back({kCmdBuildListValue, [](const B& old, GameCommand& c, B& want) {
                     c.arg28 = kBuildListValues - 1;
                     // The last index tests the upper end of the list, and `Flip` guarantees a new
                     // value.
                     c.arg24 = Flip(static_cast<uint32_t>(BuildListValue(old, kBuildListValues - 1)));
                     SetBuildListValue(want, kBuildListValues - 1, static_cast<int32_t>(c.arg24));
                   }});
  cases.push_back({kCmdCabSetMask, [](const B& old, GameCommand& c, B& want) {
                     const uint32_t locks = CabinetLocks(old.cabinetPolicy[1]);
                     c.arg28 = 1;
                     // Clearing `locks | 0x40` clears every lock the post holds, so the expected
                     // locks are zero.
                     c.arg32 = locks | 0x40u;
                     c.arg36 = 0;
                     SetCabinetLocks(want.cabinetPolicy[1], locks & ~c.arg32);
                   }});
  cases.push_back({kCmdLaunchBit, [](const B& old, GameCommand& c, B& want) {
                     uint32_t bit = 0;
                     while (bit < 7 && (LaunchBits(old) & (1u << bit))) ++bit;
                     c.arg28 = bit;
                     SetLaunchBits(want, static_cast<uint8_t>(LaunchBits(old) | (1u << bit)));
                   }});
  cases.push_back({kCmdLaunchCount, [](const B& old, GameCommand& c, B& want) {
                     c.arg28 = 7;
                     c.arg32 = 3;
                     // The `uint8_t` cast wraps exactly as the handler keeps the low byte.
                     SetLaunchCount(want, 7, static_cast<uint8_t>(LaunchCount(old, 7) + 3));
                   }});
  return cases;
}

// A region record full of arbitrary bytes: every field has a value a
// command could overwrite by mistake.
void Scribble(PlayerRecord& r, std::mt19937& random) {
  auto* b = reinterpret_cast<uint8_t*>(&r);
  for (size_t i = 0; i < sizeof r; ++i) b[i] = static_cast<uint8_t>(random());
  // After the random fill these fields get fixed values; a pending count of 5 lets the expected
  // count move by one either way.
  r.kind = kKindComputer;
  r.commandCounter = 0x00FFFFF0;
  r.pendingCommands = 5;
}

// The record must be `want` in every byte, except the count of outstanding
// commands, which must have moved by `delta`.
void ExpectRecord(const PlayerRecord& got, PlayerRecord want, int delta, uint32_t id, int pass) {
  // Pass 0 adds one outstanding command and pass 1 takes one away; every other byte must match
  // `want`.
  want.pendingCommands = static_cast<int16_t>(want.pendingCommands + delta);
  const auto* g = reinterpret_cast<const uint8_t*>(&got);
  const auto* w = reinterpret_cast<const uint8_t*>(&want);
  // Reports only the first differing byte, so one bad write gives one failure line rather than
  // hundreds.
  for (size_t i = 0; i < sizeof got; ++i)
    if (g[i] != w[i]) {
      ADD_FAILURE() << "id " << id << " pass " << pass << ": record byte " << i << " is " << int{g[i]}
                    << ", should be " << int{w[i]};
      return;
    }
}

TEST(PolicyCommands, EachWritesExactlyItsFieldInTheCopyOfItsPass) {
  std::mt19937 random(1207);
  CommandTestWorld t;
  PlayerRecord& r = t.world->players[2];
  for (int round = 0; round < 3; ++round) {
    // Three rounds give every case three fresh random records in each pass.
    for (const Case& k : Cases()) {
      for (int pass = 0; pass < 2; ++pass) {
        Scribble(r, random);
        const PlayerRecord before = r;
        GameCommand c = MakeGameCommand(t.world->gameState, k.id, 2);
        PlayerRecord want = before;
        PlayerPolicyBlock& block = pass == 0 ? want.displayPolicy : want.simPolicy;
        k.effect(pass == 0 ? before.displayPolicy : before.simPolicy, c, block);
        // A case that changes nothing could not show a wrong or missing write, so it fails here.
        ASSERT_NE(std::memcmp(&want, &before, sizeof want), 0) << "case for id " << k.id << " changes nothing";
        ExecuteCommand(*t.world, c, pass);
        ExpectRecord(r, want, pass == 0 ? 1 : -1, k.id, pass);
      }
    }
  }
}

TEST(PolicyCommands, EverySettingsIdHasACaseAndEveryCaseIsASettingsId) {
  std::set<uint32_t> covered;
  for (const Case& k : Cases()) {
    // Every case must be a settings id, and the scan below checks the other direction over the
    // whole id range.
    EXPECT_NE(PolicyCommandEntry(k.id).run, nullptr) << k.id;
    covered.insert(k.id);
  }
  for (uint32_t id = kCommandIdFirst; id <= kCommandIdLast; ++id)
    if (PolicyCommandEntry(id).run) {
      EXPECT_TRUE(covered.count(id)) << "no case for settings id " << id;
    }
  // The case list holds each settings id at least once; duplicates such as the two swap cases
  // count once in the set.
  EXPECT_EQ(covered.size(), 101u) << "the settings ids of the command table";
}

class PolicyEdges : public ::testing::Test {
 protected:
  // Runs one command in pass 0 as region 2 and returns that region's display copy, so several runs
  // in a test build on each other.
  PlayerPolicyBlock& Run(uint32_t id, uint32_t a28, uint32_t a32 = 0, uint32_t a36 = 0) {
    GameCommand c = MakeGameCommand(t.world->gameState, id, 2);
    c.arg28 = a28;
    c.arg32 = a32;
    c.arg36 = a36;
    ExecuteCommand(*t.world, c, 0);
    return t.world->players[2].displayPolicy;
  }
  CommandTestWorld t;
};

TEST_F(PolicyEdges, DefconStaysAtLeastTwoAtWarAndAtMostThreeAtPeace) {
  PlayerPolicyBlock& b = t.world->players[2].displayPolicy;
  b.hostileMask = 0;
  EXPECT_EQ(Run(kCmdDefcon, 1).defcon, 1);
  EXPECT_EQ(Run(kCmdDefcon, 5).defcon, 3);
  b.hostileMask = 1u << 7;
  EXPECT_EQ(Run(kCmdDefcon, 1).defcon, 2);
  EXPECT_EQ(Run(kCmdDefcon, 5).defcon, 5);
  EXPECT_EQ(Run(kCmdDefcon, 2).defcon, 2);
  // The check refuses this level, so defcon keeps the 2 of the run before.
  EXPECT_EQ(Run(kCmdDefcon, static_cast<uint32_t>(-4)).defcon, 2) << "a level below 0 is refused";
  EXPECT_EQ(Run(kCmdDefcon, 6).defcon, 2) << "and one above 5";
}

TEST_F(PolicyEdges, RefugeeSettingTakesTwoBitsAndLeavesTheOthers) {
  t.world->players[2].displayPolicy.migrationFlags = 0xFFFFFFF3u;
  // Value 6 sets bit 3 and clears bit 2, and every other bit of the flags keeps its value, in a
  // word full of ones or mostly zero.
  EXPECT_EQ(Run(kCmdImRefugee, 6).migrationFlags, 0xFFFFFFFBu);
  t.world->players[2].displayPolicy.migrationFlags = 0x13u;
  EXPECT_EQ(Run(kCmdImRefugee, 6).migrationFlags, 0x1Bu);
}

TEST_F(PolicyEdges, LaunchCountsStopAtZeroAndKeepTheLowByte) {
  // The counts build on each other: 5, then 5 - 9 stores 0, then 0 + 300 stores 44, then 44 +
  // 0x7FFFFFFF keeps the low byte of the 64-bit sum.
  EXPECT_EQ(LaunchCount(Run(kCmdLaunchCount, 2, 5), 2), 5);
  EXPECT_EQ(LaunchCount(Run(kCmdLaunchCount, 2, static_cast<uint32_t>(-9)), 2), 0) << "5 - 9 stores 0";
  EXPECT_EQ(LaunchCount(Run(kCmdLaunchCount, 2, 300), 2), 300 & 0xFF);
  EXPECT_EQ(LaunchCount(Run(kCmdLaunchCount, 2, 0x7FFFFFFF), 2), (44 + 0x7FFFFFFFLL) & 0xFF) << "no overflow";
}

TEST_F(PolicyEdges, OutOfRangeIndexesChangeNothingButAreCounted) {
  struct Bad {
    uint32_t id, a28, a32, a36;
  };
  // Each row has an index one past its range, or far past it, in the word that id reads as an
  // index.
  const Bad bad[] = {{kCmdTaxRate, 12, 1, 0}, {kCmdTaxRate, 0xFFFFFFFF, 1, 0}, {kCmdSocialSpend, 7, 1, 0},
                     {kCmdDomesticMargin, 12, 1, 0}, {kCmdBAutoPurchase, 99, 1, 0}, {kCmdProdPlayerMask, 0, 32, 1},
                     {kCmdProdPlayerMask2, 12, 0, 1}, {kCmdMilResearch, 3, 1, 0}, {kCmdRoeRegionFlag, 1, 32, 1},
                     {kCmdPairMaskSwap, 32, 1, 0}, {kCmdPairMask, 0x80000000, 1, 0}, {kCmdBuildListValue, 16, 0, 0},
                     {kCmdCabSetSid, 6, 1, 1}, {kCmdCabSetControl, 6, 1, 0}, {kCmdCabSetPriorities, 7, 1, 0},
                     {kCmdCabSetLocks, 100, 1, 0}, {kCmdCabSetMask, 6, 1, 1}, {kCmdLaunchBit, 8, 0, 0},
                     {kCmdLaunchCount, 8, 1, 0}};
  std::mt19937 random(3);
  PlayerRecord& r = t.world->players[2];
  for (const Bad& b : bad) {
    for (int pass = 0; pass < 2; ++pass) {
      Scribble(r, random);
      const PlayerRecord before = r;
      GameCommand c = MakeGameCommand(t.world->gameState, b.id, 2);
      c.arg28 = b.a28;
      c.arg32 = b.a32;
      c.arg36 = b.a36;
      // Word 24 holds a value, so a build-list write that ignored its index would show up in the
      // record.
      c.arg24 = 5;
      ExecuteCommand(*t.world, c, pass);
      // The command still moves the pending count, so it was processed; only the settings bytes
      // must stay untouched.
      ExpectRecord(r, before, pass == 0 ? 1 : -1, b.id, pass);
    }
  }
}

TEST_F(PolicyEdges, APolicyCommandChangesTheSimulationCopyOnlyInItsSimulationPass) {
  GameCommand c = MakeGameCommand(t.world->gameState, kCmdUiSpend, 2);
  c.arg28 = BitsOf(0.25f);
  ExecuteCommand(*t.world, c, 0);
  // Pass 0 writes the display copy only, and the simulation copy stays at its old 0 until pass 1.
  EXPECT_EQ(t.world->players[2].displayPolicy.uispend, 0.25f);
  EXPECT_EQ(t.world->players[2].simPolicy.uispend, 0.0f);
  ExecuteCommand(*t.world, c, 1);
  EXPECT_EQ(t.world->players[2].simPolicy.uispend, 0.25f);
}

// The classes of the test world: 1 a unit of 100, 2 weapons kept in stock
// (a count), 3 a unit of 4.
void AddClasses(World& world) {
  // Class 0 is left as it is, so the absurd words can also name a class of no kind.
  world.unitClasses.resize(4);
  world.unitClasses[1].strengthPerSize = 100;
  world.unitClasses[2].strengthPerSize = 1;
  world.unitClasses[2].flags = kClassStock;
  world.unitClasses[3].strengthPerSize = 4;
}

// Each id with one absurd word at a time, in both passes as the local
// player's: no region or unit takes an absurd figure, every id that once
// broke a game refuses, and each refusal is one line of the simulation pass.
// Every id with a handler has its check beside it in the table.
TEST(CommandChecks, NoIdTakesAnAbsurdWordAndEachRefusalIsOneLine) {
  CommandTestWorld t;
  World& w = *t.world;
  AddClasses(w);
  std::FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  SetLogMirror(log);
  size_t refused = 0;
  std::set<uint32_t> refusing;
  uint32_t counter = 0;
  size_t handled = 0;
  for (uint32_t id : testsupport::AllCommandIds()) {
    // Counts ids that have a handler, to compare with the 101 settings ids after the loop.
    handled += CommandEntryOf(id).run != nullptr;
    EXPECT_TRUE(!CommandEntryOf(id).run || CommandEntryOf(id).check) << "id " << id << " has a handler and no check";
    for (int word = 0; word < 4; ++word) {
      for (uint32_t absurd : testsupport::kAbsurdWords) {
        GameCommand c = testsupport::SoundCommand(w, id, 1);
        testsupport::ArgWord(c, word) = absurd;
        // A new sequence for each command keeps a created unit's id from colliding with an earlier
        // one.
        c.sequence = MakeSequence(++counter, 1);  // a new unit's id, as posting stamps it
        // A non-empty defect means the command is refused; both passes still run it, so a refused
        // command must leave every figure sound.
        if (!CommandArgumentDefect(w, c).empty()) ++refused, refusing.insert(id);
        ExecuteCommand(w, c, 0);
        ExecuteCommand(w, c, 1);
      }
      // `AbsurdFigure` is checked after the absurd values of each word, so a failure names the id
      // and the argument word that let it in.
      ASSERT_EQ(testsupport::AbsurdFigure(w), "") << "id " << id << ", word " << 24 + 4 * word;
    }
  }
  SetLogMirror(nullptr);
  size_t lines = 0;
  std::rewind(log);
  // Mirrored log lines containing " refused: " are counted; each refusal must write exactly one
  // line, across both passes.
  for (char line[512]; std::fgets(line, sizeof line, log);) lines += std::strstr(line, " refused: ") != nullptr;
  std::fclose(log);
  EXPECT_EQ(lines, refused);
  EXPECT_GT(handled, 101u) << "the settings ids and more";
  // These ids must refuse at least one absurd word; the test fails for any that took them all.
  for (uint32_t id : {16u, 18u, 19u, 20u, 21u, 22u, 23u, 24u, 25u, 51u, 53u, 54u, 57u, 58u, 59u, 65u, 66u, 67u, 68u,
                      81u, 82u, 83u, 128u, 129u, 130u, 132u, 133u, 134u, 135u, 136u, 138u, 272u, 275u, 288u, 290u})
    EXPECT_TRUE(refusing.count(id)) << "id " << id << " took every absurd word";
}

// Each kind of fault is refused with its field named, and the same command
// with a sound word at the end of the field's range is taken.
TEST(CommandChecks, EachFaultNamesItsFieldAndTheEndsOfTheRangeAreTaken) {
  CommandTestWorld t;
  World& w = *t.world;
  AddClasses(w);
  // A NaN's bits, for the rows that expect "not a finite number".
  const uint32_t nan = BitsOf(__builtin_nanf(""));
  struct Row {
    uint32_t id;
    CommandArgWords bad, good;
    const char* field;
    // A map whose parts disagree while the bad words are judged: a header
    // of another width, the cells cut to so many.
    int32_t headerWidth = 0;
    size_t cells = 0;
  };
  // The hexes that the good words use belong to the sender, region 1, so those rows pass the
  // ownership checks.
  StoreCellOwner(w.cells[0], 1), StoreCellOwner(w.cells[5 * 8], 1);  // the sound rows' hexes are the sender's
  StoreCellOwner(w.cells[5 * 8 + 7], 1);
  // A facility of region 2 leads (4, 2), one of the sender's (5, 2).
  for (const auto& [x, region] : {std::pair{4, 2}, std::pair{5, 1}}) {
    HexCell& cell = w.cells[2 * 8 + x];
    StoreCellOwner(cell, region);
    // Region 2's site gets sequence 40, which is 0x28, the unit 0x02000028 named in the expected
    // text.
    UnitRecord* site = EnsureHexFacility(w, cell, MakeSequence(40, static_cast<uint32_t>(region)), false);
    ASSERT_NE(site, nullptr);
    // Class 3 is the unit of 4 that `AddClasses` sets up.
    SetUnitClass(w, *site, false, 3);
  }
  const Row rows[] = {
      {kCmdUserFees, {.arg28 = nan}, {.arg28 = BitsOf(0.0f)}, "userfees that is not a finite number"},
      {kCmdPensSpend, {.arg28 = BitsOf(1e30f)}, {.arg28 = BitsOf(5.0f)}, "pensspend of 1e+30, outside 0 to 5"},
      {kCmdTaxRate, {.arg28 = 12, .arg32 = 0}, {.arg28 = 11, .arg32 = BitsOf(1.0f)}, "index 12, which names none"},
      {kCmdSocialSpend, {.arg28 = 7}, {.arg28 = 6, .arg32 = BitsOf(5.0f)}, "socialspend index 7, outside 0 to 6"},
      {kCmdSubsidy, {.arg32 = BitsOf(-1.0f)}, {.arg32 = BitsOf(10.0f)}, "productPolicy 0 subsidy of -1, outside 0 to 10"},
      {kCmdProdSellParam2, {.arg28 = 3, .arg32 = nan}, {.arg28 = 3, .arg32 = BitsOf(1e7f)}, "productPolicy 3 askPrice"},
      {kCmdDefcon, {.arg28 = 6}, {.arg28 = 5}, "defcon 6, outside 0 to 5"},
      {kCmdCreateUnit, {.arg24 = 0xFFFFFFFFu, .arg28 = 3, .arg32 = BitsOf(1.0f)},
       {.arg24 = PackHex(7, 5), .arg28 = 3, .arg32 = BitsOf(1.75f)}, "hex (-1, -1) off the 8 x 6 map"},
      {kCmdCreateUnit, {.arg28 = 4, .arg32 = BitsOf(1.0f)}, {.arg28 = 1}, "class 4, not one units are made of"},
      {kCmdCreateUnit, {.arg24 = PackHex(4, 2), .arg28 = 3, .arg32 = BitsOf(1.0f)},
       {.arg24 = PackHex(5, 2), .arg28 = 3, .arg32 = BitsOf(1.0f)}, "unit 0x02000028 of region 2, not the sender's"},
      {kCmdCreateUnit, {.arg24 = PackHex(6, 5), .arg28 = 3, .arg32 = BitsOf(1.0f)},
       {.arg24 = PackHex(7, 5), .arg28 = 3, .arg32 = BitsOf(1.0f)}, "hex (6, 5) of region 0, not the sender's"},
      // The site is the cell of the map the position is bounded by, 6 * 8 + 6
      // of region 0, not cell 6 * 9 + 6 of a header one column wider (past
      // the cells); and a hex of that map with no cell is no site.
      {kCmdCreateUnit, {.arg24 = PackHex(6, 5), .arg28 = 3, .arg32 = BitsOf(1.0f)},
       {.arg24 = PackHex(7, 5), .arg28 = 3, .arg32 = BitsOf(1.0f)}, "hex (6, 5) of region 0, not the sender's", 9},
      {kCmdCreateUnit, {.arg24 = PackHex(7, 5), .arg28 = 3, .arg32 = BitsOf(1.0f)},
       {.arg24 = PackHex(7, 5), .arg28 = 3, .arg32 = BitsOf(1.0f)}, "hex (7, 5) with no cell of the map", 0, 47},
      {kCmdCreateUnitAt, {.arg28 = 2, .arg32 = 70000}, {.arg28 = 2, .arg32 = 65535},
       "targetStrength of 70000, outside 0 to 65535"},
      {kCmdSetFacilityOutput, {.arg32 = BitsOf(1e30f)}, {.arg32 = BitsOf(1.75f)}, "level of 1e+30, outside 0 to 1.75"},
      {kCmdHexStack292, {.arg24 = PackHex(2, 6)}, {.arg24 = PackHex(8, 5)}, "hex (2, 6) off the 8 x 6 map"},
      {kCmdDeclareWar, {.arg28 = 32}, {.arg28 = 31}, "region 32, outside 0 to 31"},
      {kCmdBuildListValue, {.arg28 = 0xFFFFFFFFu}, {.arg28 = 0}, "build list 4294967295, outside 0 to"},
      {kCmdHexStack291, {.arg24 = PackHex(3, 3)}, {.arg24 = PackHex(-8, 5)}, "hex (3, 3) of region 0, not the sender's"},
      {kCmdAvailabilityBit, {.arg28 = MakeSequence(9, 4)}, {.arg28 = MakeSequence(9, 1)},
       "project 0x04000009 of region 4, not the sender's"},
      {kCmdSyncCheck, {.arg28 = kSyncUnused}, {.arg28 = kSyncUnits}, "sync entry type 5, not one the peers exchange"},
  };
  for (const Row& row : rows) {
    GameCommand c = MakeGameCommand(w.gameState, row.id, 1);
    SetArgWords(c, row.bad);
    const MapHeader header = w.mapHeader;
    const std::vector<HexCell> cells = w.cells;
    // The map is distorted only while the bad words are judged and is restored before the good
    // words, so each good row is judged on the full 8 x 6 map.
    if (row.headerWidth) w.mapHeader.width = row.headerWidth;
    if (row.cells) w.cells.resize(row.cells);
    const std::string defect = CommandArgumentDefect(w, c);
    w.mapHeader = header;
    w.cells = cells;
    // The expected text may be a prefix of the message, as in the build-list row, which leaves the
    // range's upper end open.
    EXPECT_NE(defect.find(row.field), std::string::npos) << row.id << ": " << defect;
    SetArgWords(c, row.good);
    // The good words, often the end of a range, must pass with no defect at all.
    EXPECT_EQ(CommandArgumentDefect(w, c), "") << row.id;
  }
}

}  // namespace
