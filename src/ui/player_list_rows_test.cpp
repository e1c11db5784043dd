/*
 * Tests FillPlayerListRow, which appends one list row per listed player for a viewing player. The
 * fixture builds seven player records with kinds, numbers and names. It makes player 1 the viewer,
 * with different relation masks on its display and simulation policies. Each test fills the list
 * box and reads back the row ids and texts in list order through ListNextRow. The cases cover the
 * default filter, a table of option sets (relation masks, extra kinds, the policy copy, a player
 * mask), picture rows, appending after existing rows, and a highest-player bound outside the
 * table.
 */
#include "ui/player_list_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ui/list_control.h"
#include "records/player_record.h"
#include "world/text/text_list_test_support.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

class PlayerListRows : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<World>();
    World& w = *world_;
    // The highest player is 5, so human player 6 stays out of the default listing.
    w.gameState.highestPlayer = 5;
    // The index is the player number: 0 is the world, 2 is a computer, 4 is out and the rest are
    // human.
    const int kinds[7] = {kKindWorld, kKindHuman, kKindComputer, kKindHuman, kKindOut, kKindHuman, kKindHuman};
    const char* names[7] = {"Zero", "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"};
    for (int p = 0; p < 7; ++p) {
      w.players[p].kind = kinds[p];
      w.players[p].number = static_cast<uint8_t>(p);
      std::strcpy(w.players[p].name, names[p]);
    }
    // The viewer, player 1: 3 is a friend and 5 an enemy on the display
    // copy; on the simulation copy 3 has turned hostile.
    PlayerRecord& v = w.players[1];
    // On the display copy, 3 is friendly and 5 is hostile; on the simulation copy only 3 is
    // hostile, so 5 is neutral there.
    v.displayPolicy.friendlyMask = 1u << 3;
    v.displayPolicy.hostileMask = 1u << 5;
    v.simPolicy.hostileMask = 1u << 3;
    // Registers the relation words under kListDiprel in the order Self, Ally, None, Enemy;
    // showRelation appends them as in "Gamma (Ally)". The fixture holds them for the whole test.
    words_ = std::make_unique<ListWords>(kListDiprel, std::vector<const char*>{"Self", "Ally", "None", "Enemy"});
  }
  std::vector<intptr_t> Values() const {
    std::vector<intptr_t> out;
    // Collects each row's id; the first test checks that it equals ListRowValue, the player number
    // or 100 for player 0.
    for (Control* r = ListNextRow(list_.get(), nullptr); r; r = ListNextRow(list_.get(), r)) out.push_back(r->id);
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (Control* r = ListNextRow(list_.get(), nullptr); r; r = ListNextRow(list_.get(), r)) out.push_back(r->text);
    return out;
  }
  void Fill(const PlayerListOptions& o) {
    // Clears first so that each Fill in the options table starts from an empty list.
    ListClear(list_.get(), 1);
    FillPlayerListRow(*world_, world_->players[1], list_.get(), o);
  }
  std::unique_ptr<World> world_;
  std::unique_ptr<ListBoxControl> list_{ListBoxConstruct(0, 0, 200, 100, 0, 1, nullptr)};
  std::unique_ptr<ListWords> words_;
};

TEST_F(PlayerListRows, PeopleLedRegionsByNameInNumberOrder) {
  // Kinds 2 only: 1, 3 and 5; 4 is out of the game, 6 above the highest.
  Fill(PlayerListOptions{});
  EXPECT_EQ(Values(), (std::vector<intptr_t>{1, 3, 5}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha", "Gamma", "Epsilon"}));
  for (Control* r = ListNextRow(list_.get(), nullptr); r; r = ListNextRow(list_.get(), r)) {
    // Text rows are string controls whose value is the player number.
    EXPECT_EQ(r->kind, kKindString);
    EXPECT_EQ(ListRowValue(r), r->id);
  }
}

TEST_F(PlayerListRows, TheOptionsChooseTheRegionsListedAndTheirWords) {
  constexpr uint32_t kNotTheViewer = kRelationFriendly | kRelationNeutral | kRelationHostile;
  struct Row {
    const char* name;
    PlayerListOptions options;
    std::vector<intptr_t> values;
    std::vector<std::string> texts = {};  // checked where given
  };
  const Row rows[] = {
      {"the relation word follows the name", {.showRelation = true}, {1, 3, 5},
       {"Alpha (Self)", "Gamma (Ally)", "Epsilon (Enemy)"}},
      // 0 (kind 1, neutral) as 100, 2 (kind 3, neutral), 3 friendly, 5 hostile.
      {"other kinds", {.relationMask = kNotTheViewer, .includeKind1 = true, .includeKind3 = true}, {100, 2, 3, 5}},
      {"neutral regions only", {.relationMask = kRelationNeutral, .includeKind1 = true, .includeKind3 = true},
       {100, 2}},
      {"hostile on the display copy", {.relationMask = kRelationHostile}, {5}},
      {"on the simulation copy 3 is the enemy and 5 neutral", {.relationMask = kRelationHostile, .copy = 1}, {3}},
      {"the player mask leaves out 3", {.playerMask = ~(1u << 3)}, {1, 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fill(row.options);
    EXPECT_EQ(Values(), row.values);
    if (!row.texts.empty()) {
      EXPECT_EQ(Texts(), row.texts);
    }
  }
  // Relation to 5 on copy 1 is neutral, because only 3 is in the simulation hostile mask; the
  // viewer relates to itself as self.
  EXPECT_EQ(RelationClassOf(world_->players[1], 1, 5), kRelationNeutral);
  EXPECT_EQ(RelationClassOf(world_->players[1], 1, 1), kRelationSelf);
}

TEST_F(PlayerListRows, PictureRowsShowTheRegionsFlag) {
  PlayerListOptions o;
  o.pictureRows = true;
  o.showRelation = true;  // pictures carry no text
  o.includeKind3 = true;
  Fill(o);
  // includeKind3 adds computer player 2, listed between 1 and 3 in number order.
  ASSERT_EQ(Values(), (std::vector<intptr_t>{1, 2, 3, 5}));
  for (Control* r = ListNextRow(list_.get(), nullptr); r; r = ListNextRow(list_.get(), r)) {
    // Picture rows are boxes with empty text, even with showRelation set.
    EXPECT_EQ(r->kind, kKindBox);
    EXPECT_TRUE(r->text.empty());
  }
}

TEST_F(PlayerListRows, RowsAreAppendedToWhatTheListHolds) {
  ListAddTextItem(list_.get(), "header", 7, 7, 0, 0, 1);
  FillPlayerListRow(*world_, world_->players[1], list_.get(), PlayerListOptions{});
  // The header row with id 7 stays first; player rows go after it.
  EXPECT_EQ(Values(), (std::vector<intptr_t>{7, 1, 3, 5}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"header", "Alpha", "Gamma", "Epsilon"}));
  ListAddTextItem(list_.get(), nullptr, 8, 8, 0, 0, 1);
  // An item added with null text reads back as an empty string.
  EXPECT_EQ(Texts().back(), "");
  ListClear(list_.get(), 1);
  // Clearing also removes rows that were not added by FillPlayerListRow.
  EXPECT_EQ(ListNextRow(list_.get(), nullptr), nullptr);
}

TEST_F(PlayerListRows, AHighestPlayerOutsideTheTableStopsAtTheLastRecord) {
  world_->gameState.highestPlayer = 1000;
  world_->players[31].kind = kKindHuman;
  world_->players[31].number = 31;
  std::strcpy(world_->players[31].name, "Last");
  Fill(PlayerListOptions{});
  // With a bound of 1000, the walk stops at record 31, and player 6 now falls inside the bound; a
  // bound of -1 lists nobody.
  EXPECT_EQ(Values(), (std::vector<intptr_t>{1, 3, 5, 6, 31}));
  world_->gameState.highestPlayer = -1;
  Fill(PlayerListOptions{});
  EXPECT_EQ(ListNextRow(list_.get(), nullptr), nullptr);
}

}  // namespace
