// The domestic policy panels' commands and figures for a local region.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/audio/sound_system.h"
#include "records/command_ids.h"
#include "records/player_record.h"
#include "screens/common/owned_test_form.h"
#include "screens/common/posted_command_rows.h"
#include "screens/economy/policy/domestic_policy_screen.h"
#include "screens/screen_set.h"
#include "sim/command_log.h"
#include "sim/player_services.h"
#include "support/global_guard.h"
#include "ui/control_test_support.h"
#include "ui/control_tree.h"
#include "ui/popups.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace policy_panels_test {
namespace {

// The local player's number. SetUp makes g_world.players[kLocal] a blank record with this number,
// so every panel that looks up the local player reads this region.
constexpr int kLocal = 2;

// Each Part becomes one child of a Form: kText makes a StringControl, kSlider a SlideBarControl
// and kButton a plain Control. The tag and the id are the two keys the Form's lookups use.
enum class Kind { kText, kButton, kSlider };
struct Part {
  const char* tag;
  int32_t id = 0;
  Kind kind = Kind::kText;
};

// A form of texts, buttons and sliders for one panel.
class Form : public OwnedTestForm {
 public:
  // Builds a 220 by 194 root owned by the panel, then adds each part as a 40 by 12 child. The
  // part's id is assigned after the control is constructed.
  Form(Screen& owner, std::initializer_list<Part> parts)
      : OwnedTestForm(owner, new Control(controltest::Init("ROOT", &owner, 0, 0, 220, 194))) {
    for (const Part& p : parts) {
      const ControlInit init = controltest::Init(p.tag, &owner, 0, 0, 40, 12);
      Control* c = p.kind == Kind::kText     ? new StringControl(init, {})
                   : p.kind == Kind::kSlider ? static_cast<Control*>(new SlideBarControl(init, {}))
                                             : new Control(init);
      c->id = p.id;
      ControlAddChild(root, c);
    }
  }
  // Looks up by tag when one is given, otherwise by id, and casts without a check, so the control
  // must have been declared Kind::kSlider.
  SlideBarControl* Slider(const char* tag, int32_t id = 0) const {
    return static_cast<SlideBarControl*>(tag ? (*this)[tag] : (*this)[id]);
  }
};

using paneltest::Log;
using paneltest::Posted;
// Commands carry levels as raw 32-bit words, so expectations compare bit patterns for an exact
// match rather than within a tolerance.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// Filled through the popup sound seam installed by sounds_. Each test and each row clears it
// before acting.
std::vector<int32_t> g_sounds;

class PolicyPanelsTest : public ::testing::Test {
 protected:
  // Every test starts with an empty command log, no recorded sounds, sidescreens off and a blank
  // local record, so all figures come from what the test writes.
  void SetUp() override {
    g_world.gameState.localPlayer = kLocal;
    Region() = PlayerRecord{};
    Region().number = kLocal;
    g_uiOptions.sidescreens = 0;
    g_sounds.clear();
    g_commandLog.Clear();
  }
  void TearDown() override { g_commandLog.Clear(); }
  static PlayerRecord& Region() { return g_world.players[kLocal]; }

  // Each guard covers one global the tests change. muted_ is given 0, and sounds_ is given a seam
  // whose callback appends each sound number to g_sounds.
  GlobalGuard<PlayerRecord> region_{g_world.players[kLocal]};
  GlobalGuard<GameState> state_{g_world.gameState};
  GlobalGuard<UiOptions> options_{g_uiOptions};
  GlobalGuard<float> period_{g_screens.productScreen.graphTimeScale};
  GlobalGuard<uint32_t> muted_{g_sound.muted, 0u};
  GlobalGuard<PopupSoundSeam> sounds_{g_popupSounds, PopupSoundSeam{[](int32_t n) { g_sounds.push_back(n); }, nullptr}};
  GlobalGuard<int32_t> depth_{g_ui.panelDepth};
  GlobalGuard<intptr_t> service_{g_screens.policyScreen.serviceHeader.id};
};

TEST_F(PolicyPanelsTest, TheMasterSliderScalesEveryLevelOrSetsThemOutright) {
  struct Row {
    const char* name;
    float services[7];
    float cost;      // each service's yearly cost at level 1
    float insurance; // the three funds' level
    float overall;   // B
    float value;
    float posted[10];  // seven services, then the three funds
  };
  // In the first row, Refresh finds an overall level of 1, so moving to 2 doubles each level: 0.5
  // posts 1, 1.5 would become 3 and is capped at 2, and the funds' 1 posts 2. In the other two
  // rows the overall level is 0, so every level is set outright to 0.8.
  const Row rows[] = {
      {"scaled, capped", {0.5f, 1.5f, 1, 1, 1, 1, 1}, 100.0f, 1.0f, 1.0f, 2.0f, {1, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
      {"all at 0", {0, 0, 0, 0, 0, 0, 0}, 100.0f, 0.0f, 0.0f, 0.8f,
       {0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f}},
      {"nothing recommended", {1, 1, 1, 1, 1, 1, 1}, 0.0f, 1.0f, 0.0f, 0.8f,
       {0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f}},
  };
  InvestmentPanel panel;
  Form form(panel, {{"INVESTSLDR", 0, Kind::kSlider}, {"INVEST"}, {"BPC"}, {"RECCOST"}});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PlayerPolicyBlock& b = Region().displayPolicy;
    for (int i = 0; i < 7; ++i) {
      b.socialspend[i] = r.services[i];
      Region().socialCosts[i] = r.cost;
    }
    b.uispend = b.welfspend = b.pensspend = r.insurance;
    // Refresh computes panel.overall from the costs and levels just written;
    // PostOverallSocialLevel scales against that figure rather than a fresh one.
    panel.Refresh();
    EXPECT_FLOAT_EQ(panel.overall, r.overall);
    // Cleared after Refresh so the log holds only the ten level commands.
    g_commandLog.Clear();
    PostOverallSocialLevel(b, panel.overall, r.value);
    const std::vector<GameCommand> log = g_commandLog.Entries();
    ASSERT_EQ(log.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      const GameCommand& c = log[i];
      // Service commands hold their index in arg28 and the level in arg32; the three fund commands
      // carry the level in arg28.
      const uint32_t level = i < 7 ? c.arg32 : c.arg28;
      // The fund commands are expected at consecutive ids starting at kCmdUiSpend, in the order
      // kCmdUiSpend, kCmdWelfSpend, kCmdPensSpend.
      EXPECT_EQ(c.id, i < 7 ? kCmdSocialSpend : kCmdUiSpend + static_cast<uint32_t>(i - 7)) << i;
      EXPECT_EQ(c.arg24, 0u);
      if (i < 7) {
        EXPECT_EQ(c.arg28, static_cast<uint32_t>(i));
      }
      // Dividing by a zero overall level would show up here as a non-finite level.
      EXPECT_TRUE(std::isfinite(std::bit_cast<float>(level))) << i;
      EXPECT_EQ(level, Bits(r.posted[i])) << i << ": " << std::bit_cast<float>(level);
    }
  }
}

TEST_F(PolicyPanelsTest, ClicksPostTheirCommands) {
  DomesticPolicyScreen& d = g_screens.policyScreen;
  struct Row {
    const char* name;
    std::function<void()> click;
    std::vector<Posted> posted;
    std::vector<int32_t> sounds;
  };
  const Row rows[] = {
      {"service slider, matching already off",
       [&] {
         // The form lives only for this click, so each row builds its own controls;
         // serviceHeader.id selects the service the slider belongs to.
         Form form(d.serviceHeader, {{nullptr, 13, Kind::kSlider}, {nullptr, 14}});
         d.serviceHeader.id = 2;
         SliderSetMaxFloat(form.Slider(nullptr, 13), 2.0f);
         // With a maximum of 2, position 7500 is three quarters of the track, which gives a level
         // of 1.5.
         SliderSetPosition(form.Slider(nullptr, 13), 7500);  // 1.5
         d.serviceHeader.OnControlChange(form.Slider(nullptr, 13), 13);
       },
       {{kCmdSocialSpend, 2, Bits(1.5f), 0}, {kCmdBMatchSocials, 0, 0, 0}},
       {}},
      {"LOCK of service 3",
       [&] {
         Form form(d.serviceHeader, {{"LOCK", 0, Kind::kButton}});
         d.serviceHeader.id = 3;
         // When selected, the lock posts state 1 with the service's bit, 1 << 3 = 8, and plays
         // sound 9.
         form["LOCK"]->state |= kStateSelected;
         d.serviceHeader.OnCommand(form["LOCK"], 0);
       },
       {{kCmdCabSetMask, 5, 8, 1}},
       {9}},
      {"LOCK while muted",
       [&] {
         // Not selected and muted: the post carries 0 and no sound is recorded.
         Form form(d.serviceHeader, {{"LOCK", 0, Kind::kButton}});
         d.serviceHeader.id = 3;
         g_sound.muted = 1;
         d.serviceHeader.OnCommand(form["LOCK"], 0);
       },
       {{kCmdCabSetMask, 5, 8, 0}},
       {}},
      {"WEALTHYBUT, no MAJCRIMBUT",
       [&] {
         // Only WEALTHYBUT is selected. The panel posts all eight emigration settings on each
         // click, and a button absent from the form, such as MAJCRIMBUT, posts 0.
         Form form(d.groupPolicy, {{"WEALTHYBUT", 0, Kind::kButton}, {"SCIENTBUT", 0, Kind::kButton}});
         form["WEALTHYBUT"]->state |= kStateSelected;
         d.groupPolicy.OnCommand(form["WEALTHYBUT"], 0);
       },
       {{kCmdEmDissidents, 0, 0, 0}, {kCmdEmScientists, 0, 0, 0}, {kCmdEmStudents, 0, 0, 0},
        {kCmdEmLabourers, 0, 0, 0}, {kCmdEmSkilled, 0, 0, 0}, {kCmdEmWealthy, 1, 0, 0},
        {kCmdEmExileOpp, 0, 0, 0}, {kCmdEmExileCrime, 0, 0, 0}},
       {}},
      {"LIMITBUT",
       [&] {
         // Clicking LIMITBUT posts the full set of seven immigration settings; MEDBUT's selection
         // gives kCmdImMedic 1.
         Form form(d.immigrationRules, {{"LIMITBUT", 0, Kind::kButton}, {"MEDBUT", 0, Kind::kButton}});
         form["MEDBUT"]->state |= kStateSelected;
         d.immigrationRules.OnCommand(form["LIMITBUT"], 0);
       },
       {{kCmdImWealth, 0, 0, 0}, {kCmdImSkills, 0, 0, 0}, {kCmdImEduc, 0, 0, 0}, {kCmdImEthnic, 0, 0, 0},
        {kCmdImMedic, 1, 0, 0}, {kCmdImRefugeeInt, 0, 0, 0}, {kCmdImRefugee, 1, 0, 0}},
       {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    g_commandLog.Clear();
    g_sounds.clear();
    // Reset for each row because the muted row leaves the sound muted.
    g_sound.muted = 0;
    r.click();
    EXPECT_EQ(Log(), r.posted);
    EXPECT_EQ(g_sounds, r.sounds);
  }
}

TEST_F(PolicyPanelsTest, TheFeeSliderAtThreeQuartersPostsItsPowerCurvesFee) {
  MigrationPanel& panel = g_screens.policyScreen.migration;
  Form form(panel, {{"IMMFEESLDR", 0, Kind::kSlider}});
  panel.Refresh();
  // Position 7500 is three quarters of the fee slider's track; the posted fee must come out at
  // 28125, within 0.05.
  SliderSetPosition(form.Slider("IMMFEESLDR"), 7500);
  panel.OnControlChange(form["IMMFEESLDR"], 0);
  const std::vector<GameCommand> log = g_commandLog.Entries();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].id, kCmdImmigrationTax);
  EXPECT_NEAR(std::bit_cast<float>(log[0].arg28), 28125.0f, 0.05f);
}

// A service costing 365,000 a year at level 1 shows as 1,000 a day in per-day mode. The fee of
// 365,000 and the tax of 730,000 read the same in both modes, and ANNDAYTEXT1 is pressed only in
// per-day mode.
TEST_F(PolicyPanelsTest, PerDayAmountsAreDividedButTheFeesStayYearly) {
  Region().socialCosts[0] = 365000.0f;
  Region().displayPolicy.socialspend[0] = 1.0f;
  Region().displayPolicy.immigrationtax = 365000.0f;
  SetBlockReal(Region().displayPolicy, kBudgetTaxRevenueWord + 13, 730000.0f);
  DomesticPolicyScreen& d = g_screens.policyScreen;
  Form summary(d, {{"SOCIALCOST"}, {"ANNDAYTEXT1", 0, Kind::kButton}});
  Form migration(d.migration, {{"IMMFEE"}, {"IMMTAX"}});
  // Both modes are checked in turn, so a figure divided in one mode and not the other is caught.
  for (const bool perDay : {true, false}) {
    SetProductPeriod(perDay);
    d.Refresh();
    d.migration.Refresh();
    EXPECT_EQ(summary["SOCIALCOST"]->text, perDay ? "$ 1,000" : "$ 365,000");
    EXPECT_EQ(summary["ANNDAYTEXT1"]->Selected(), perDay);
    EXPECT_EQ(migration["IMMFEE"]->text, "$ 365,000");
    EXPECT_EQ(migration["IMMTAX"]->text, "$ 730,000");
  }
}

}  // namespace
}  // namespace policy_panels_test
