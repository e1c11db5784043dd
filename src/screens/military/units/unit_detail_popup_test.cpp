// The unit detail pop-up on a form of tagged controls: which panels fill
// its hosts for whose unit in which mode, its groups, the rename and the
// warhead markers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/order_words.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/local_region_fixture.h"
#include "screens/common/military_test_support.h"
#include "screens/military/production/production_lists.h"
#include "screens/military/units/unit_detail_popup.h"
#include "screens/screen_set.h"
#include "sim/command_log.h"
#include "support/global_guard.h"
#include "ui/edit_control.h"
#include "ui/screen_manager.h"
#include "world/id_lookups.h"
#include "world/unit_create.h"
#include "world/unit_groups.h"
#include "world/world.h"

namespace unit_detail_popup_test {
namespace {

constexpr int kLocal = 2;
const char* const kTags[] = {"SUBPARENT2", "SUBPARENT3", "SUBPARENT4", "SUBPARENT5", "SUBPARENT6", "PAR3C",
                             "RENUNITBUT", "UINFOBUT",   "TECHBUT",    "LOCK",       "DESTROYED",  "GROUPHIDE",
                             "BUILDFILTER", "AUTOBUT",   "CONTBUT",    "NUKE",       "CHEM",       "CENTRE"};

// The screens the pop-up shows keep where and with what they were shown.
struct ScreenKeep {
  // Saves the screen's host and id when constructed and writes them back when destroyed. The
  // panels the pop-up shows during one test therefore do not stay hosted on this test's form.
  explicit ScreenKeep(Screen& s) : screen(s), host(s.host), id(s.id) {}
  ~ScreenKeep() { screen.host = host, screen.id = id; }
  Screen& screen;
  Control* host;
  intptr_t id;
};

class UnitDetailPopupTest : public militarytest::LocalRegionTest<kLocal, 4> {
 protected:
  void SetUp() override {
    LocalRegionTest::SetUp();
    g_ui.mode = kUiInGame;
    // Each tag is added before BindControls runs, so every lookup by tag the pop-up makes finds a
    // control.
    for (const char* tag : kTags) form_.Add(tag);
    form_.Add<EditControl>("UNITNAME");
    // Ten untagged controls with ids 240 to 249 act as the group buttons.
    for (int32_t g = 240; g < 250; ++g) form_.Add(nullptr, g);
    // The form must be attached before BindControls, which reads its controls from currentForm.
    Popup().currentForm = form_.root;
    Popup().BindControls();
  }
  void TearDown() override {
    Popup().currentForm = nullptr;
    // Resetting the unit and clearing the local groups stops group entries and the open unit from
    // carrying into the next test.
    Popup().unit = 0;
    for (auto& group : g_world.unitGroups.groups[kLocal]) ListHolderClear(group);
    LocalRegionTest::TearDown();
  }
  static UnitDetailPopup& Popup() { return g_screens.unitDetail; }
  UnitRecord& Unit(uint32_t id, int owner = kLocal, int16_t cls = 1) {
    UnitRecord& u = ring_.Add(id, owner, cls);
    // Every unit stands at (3, 2) and belongs to class 1 unless the caller says otherwise.
    return u.x = 3, u.y = 2, u;
  }
  void Open(uint32_t id) {
    // Follows the order a real opening uses: set the id, then OnOpen, then Refresh.
    Popup().id = id;
    Popup().OnOpen();
    Popup().Refresh();
  }
  bool Hidden(const char* tag) const { return form_.Find(tag)->Hidden(); }

  // Restores the UI mode that SetUp and ModeTable overwrite.
  GlobalGuard<int32_t> mode_{g_ui.mode};
  ScreenKeep kept_[9] = {ScreenKeep(g_screens.unitCommands),  ScreenKeep(*g_screens.unitPriority),
                         ScreenKeep(*g_screens.unitHomeBase),  ScreenKeep(g_screens.unitDetailPanel),
                         ScreenKeep(g_screens.unitClassSheet), ScreenKeep(g_screens.unitAttributesPanel),
                         ScreenKeep(g_screens.unitClassStats),   ScreenKeep(g_screens.unitStrength),
                         ScreenKeep(g_screens.unitExtraFill)};
  militarytest::TestSheet form_;
};

// Rows: whose unit in which mode; which panel lands in the command host,
// the info host and the detail host, and what is hidden or pressed.
TEST_F(UnitDetailPopupTest, ModeTable) {
  ScreenSet& s = g_screens;
  // Rows cover, in order: another player's unit, an own unit that is gone, an own unit being built
  // with deployment refused, an own unit in play, the front end, and no local player.
  const struct {
    int32_t mode, local, owner;
    uint32_t flags, posture, options;
    Screen *command, *info, *detail;
    bool renameHidden, lockHidden, commandHidden, detailHidden, destroyed, groupsHidden, filterHidden, autoOn;
  } rows[] = {
      {kUiInGame, kLocal, 5, 0, 0, 0, s.unitPriority.get(), &s.unitClassSheet, nullptr,
       true, true, false, true, false, true, true, false},
      {kUiInGame, kLocal, kLocal, kUnitGone, 0, 0, s.unitPriority.get(), &s.unitClassSheet, nullptr,
       true, true, true, true, true, true, true, false},
      {kUiInGame, kLocal, kLocal, 0, kPostureUnderConstruction, kStateDeployRefused, s.unitHomeBase.get(),
       &s.unitDetailPanel, nullptr, false, false, false, true, false, true, false, true},
      {kUiInGame, kLocal, kLocal, 0, 0, kStateDeployRefused, &s.unitCommands, &s.unitDetailPanel, nullptr,
       false, false, false, false, false, false, true, false},
      {kUiFrontEnd, kLocal, kLocal, 0, 0, 0, &s.unitCommands, &s.unitDetailPanel, &s.unitAttributesPanel,
       false, true, true, false, false, true, true, false},
      {kUiInGame, -1, kLocal, 0, 0, 0, s.unitPriority.get(), &s.unitClassSheet, nullptr,
       true, true, false, true, false, true, true, false},
  };
  int row = 0;
  for (const auto& r : rows) {
    // SCOPED_TRACE gets the 0-based row, and after the increment row is 1-based, so the units get
    // distinct ids 11 to 16.
    SCOPED_TRACE(row++);
    // Hosts are cleared first, so each host checked afterwards was set while this row opened.
    for (ScreenKeep& k : kept_) k.screen.host = nullptr;
    g_ui.mode = r.mode;
    g_world.gameState.localPlayer = r.local;
    UnitRecord& u = Unit(10 + row, r.owner);
    u.unitFlags = r.flags;
    u.orders[kPostureBits] = u.ordersShown[kPostureBits] = r.posture;
    u.ordersShown[kStateFlags] = r.options;
    // Every group button is pressed and AUTOBUT is released beforehand, so the checks show what
    // the pop-up itself set.
    for (int32_t g = 240; g < 250; ++g) SetControlFlag(form_.Find(g), kStateSelected, 1);
    SetControlFlag(form_.Find("AUTOBUT"), kStateSelected, 0);
    Open(u.id);
    EXPECT_EQ(r.command->host, form_.Find("SUBPARENT6"));
    EXPECT_EQ(r.info->host, form_.Find("SUBPARENT2"));
    if (r.detail) {
      EXPECT_EQ(r.detail->host, form_.Find("SUBPARENT4"));
    }
    EXPECT_EQ(Hidden("RENUNITBUT"), r.renameHidden);
    EXPECT_EQ(Hidden("LOCK"), r.lockHidden);
    EXPECT_EQ(Hidden("UINFOBUT"), true);
    EXPECT_EQ(Hidden("SUBPARENT6"), r.commandHidden);
    EXPECT_EQ(Hidden("SUBPARENT4"), r.detailHidden);
    EXPECT_EQ(Hidden("SUBPARENT5"), r.destroyed);
    EXPECT_EQ(Hidden("DESTROYED"), !r.destroyed);
    EXPECT_EQ(Hidden("GROUPHIDE"), r.groupsHidden);
    EXPECT_EQ(Hidden("BUILDFILTER"), r.filterHidden);
    EXPECT_EQ(form_.Find("AUTOBUT")->Selected(), r.autoOn);
    // Not in any group, or no local player: every group button released.
    for (int32_t g = 240; g < 250; ++g) EXPECT_FALSE(form_.Find(g)->Selected()) << g;
  }
  // A unit taken out of the ring closes the pop-up at the next refresh.
  ring_.KeepFirst(ring_.size() - 1);
  Popup().Refresh();
  EXPECT_EQ(Popup().unit, 0u);
}

TEST_F(UnitDetailPopupTest, RenameGroupsAndWarheads) {
  UnitRecord& u = Unit(7);
  UnitRecord& nuke = Unit(8, kLocal, 2);
  UnitRecord& chem = Unit(9, kLocal, 3);
  // Classes 2 and 3 get different flag words, and the carried units differ in strength. The test
  // expects the NUKE marker shown and the CHEM marker hidden.
  g_world.unitClasses[2].flags = 0x4, g_world.unitClasses[3].flags = 0x2;
  // Cargo chain: u carries nuke, which links to chem.
  u.cargoNext = nuke.id, nuke.cargoNext = chem.id;
  nuke.unitFlags = chem.unitFlags = kUnitStock;
  nuke.strength = 2.6f, chem.strength = 0.9f;
  // Placing u in group 3 means button 243 should open pressed.
  NewListItem28(&u, false, static_cast<intptr_t>(u.id), g_world.unitGroups.groups[kLocal][3]);
  Open(u.id);
  EXPECT_FALSE(Hidden("NUKE"));
  EXPECT_TRUE(Hidden("CHEM"));
  Control* button = form_.Find(243);
  EXPECT_TRUE(button->Selected());
  // The release comes before the command, as a click would leave it, so the pop-up reads it as
  // leaving the group.
  SetControlFlag(button, kStateSelected, 0);
  Popup().OnCommand(button, 243);
  EXPECT_EQ(FirstInHolder(g_world.unitGroups.groups[kLocal][3]), nullptr);

  auto* name = static_cast<EditControl*>(form_.Find("UNITNAME"));
  const std::string generated = UnitDisplayName(g_world, u);
  // A non-empty name sets customName. An empty one clears it, and the name falls back to the
  // generated one.
  for (const char* text : {"Lancers", ""}) {
    name->sourceText = text;
    Popup().OnEndEdit(name, 0);
    EXPECT_EQ(UnitDisplayName(g_world, u), *text ? text : generated);
    EXPECT_EQ(u.customName != nullptr, *text != 0);
  }
  // No commands are posted to the log by either the group change or the rename.
  EXPECT_TRUE(g_commandLog.Empty());
}

}  // namespace
}  // namespace unit_detail_popup_test
