/*
 * Drives three social spending panels for the local region: an investment panel whose master
 * slider scales every service and fund level at once, a header showing one service's detail and
 * slider, and a panel that sets the three insurance funds to one level. Each Refresh reads the
 * local player's displayPolicy under g_simulationLock, divides money by AmountsDivisor for the
 * per-day or yearly view, and fills sliders and texts. Each slider or button change posts commands
 * through PostArgs, with levels passed through LevelBits, then refreshes the side panel and the
 * related panels. InvestmentPanel::overall is set by Refresh and read by OnControlChange, so a
 * Refresh must come before a master slider move.
 */
#include "screens/economy/policy/social_spending_panels.h"

#include <bit>
#include <cmath>

#include "app/number_text.h"
#include "records/command_ids.h"
#include "records/player_record.h"
#include "screens/economy/policy/policy_figures.h"
#include "screens/common/frame/side_bars.h"
#include "screens/screen_set.h"
#include "sim/game_command.h"
#include "sim/policy_command_args.h"
#include "sim/simulation_lock.h"
#include "ui/bitmap_control.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "world/local_player.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

// Service bars show achieved levels and top out at 1.2, while set levels use kTopSpendingLevel as
// their top.
constexpr float kBarTop = 1.2f;  // the achieved levels' bars
// The bars use ids 18 to 18 + kServices: one per service, then one more for the funds' mean level.
constexpr int32_t kFirstServiceBar = 18;
// Ids 1 to kServices open a service's header; this id opens the fund panel instead.
constexpr int32_t kInsuranceButton = 8;
// The service form and the fund form both put their slider at id 13.
constexpr int32_t kServiceSlider = 13;
constexpr int32_t kFundSlider = 13;

// A level as a command carries it: never above the top, never negative, and
// a level that is no number at all (a broken record) posts as 0.
uint32_t LevelBits(float level) {
  // Example, with a top of 2: 1.5 posts 1.5, 3 posts 2, -1 posts 0, and NaN fails the >= test and
  // posts 0.
  const float capped = level >= 0.0f ? std::fmin(level, kTopSpendingLevel) : 0.0f;
  return std::bit_cast<uint32_t>(capped);
}

// A null or non-slider control is skipped. The maximum is set before the value so that the value
// is placed on the new range.
void SetSlider(Control* c, float maximum, float value) {
  SlideBarControl* bar = AsSlideBar(c);
  if (!bar) return;
  SliderSetMaxFloat(bar, maximum);
  SliderSetValueFloat(bar, value);
}

// A control that is not a slider reads 0, which then posts as level 0.
float SliderValue(Control* c) {
  const SlideBarControl* bar = AsSlideBar(c);
  return bar ? SliderGetValueFloat(bar) : 0.0f;
}

// Gives the caption of a bar's matching button: a StringControl's own text when it is one, the
// control's text otherwise, and an empty string for null.
const char* ButtonText(Control* c) {
  if (!c) return "";
  if (auto* s = dynamic_cast<StringControl*>(c)) return s->GetText();
  return c->text.c_str();
}

// Presses the per-day toggle only when amounts are shown per day, so the toggle matches the
// divisor used for money.
void ShowPeriod(Control* c) { Press(c, AmountsPerDay()); }

DomesticPolicyScreen& PolicyScreen() { return g_screens.policyScreen; }

}  // namespace

// The ratio of current to recommended cost; for example, 350 against 700 gives 0.5. A
// recommendation that is zero, negative or NaN gives 0, and so does a ratio that is not finite.
float OverallSocialLevel(float current, float recommended) {
  if (!(recommended > 0.0f)) return 0.0f;
  const float level = current / recommended;
  return std::isfinite(level) ? level : 0.0f;
}

// When overall is zero, negative, NaN or infinite, there is no ratio to scale by, so every level
// is set to value outright. Otherwise each level is multiplied by value / overall: overall 1 and
// value 2 turn 0.5 into 1 and 1.5 into 3, which LevelBits caps. The services post first, index by
// index, then the three funds.
void PostOverallSocialLevel(const PlayerPolicyBlock& block, float overall, float value) {
  // Copies first: each post changes the block under us.
  const PlayerPolicyBlock levels = block;
  const bool outright = !(overall > 0.0f) || !std::isfinite(overall);
  const float factor = outright ? 1.0f : value / overall;
  auto scaled = [&](float level) { return LevelBits(outright ? value : factor * level); };
  for (int32_t i = 0; i < kServices; ++i)
    PostArgs(kCmdSocialSpend, IndexedSettingArgs{.index = static_cast<uint32_t>(i),
                                                 .value = scaled(levels.socialspend[i])});
  PostArgs(kCmdUiSpend, SettingArgs{.value = scaled(levels.uispend)});
  PostArgs(kCmdWelfSpend, SettingArgs{.value = scaled(levels.welfspend)});
  PostArgs(kCmdPensSpend, SettingArgs{.value = scaled(levels.pensspend)});
}

// Refreshes the side panel, the screen and its three social panels, in that order, after levels
// change.
void RefreshSocialPanels() {
  RefreshPolicySidePanel();
  DomesticPolicyScreen& d = PolicyScreen();
  d.Refresh();
  d.investment.Refresh();
  d.serviceHeader.Refresh();
  d.funds.Refresh();
}

void InvestmentPanel::BindControls() { DockInBotbar2(*this); }

// On opening, clears the selection of control 1 and resets the map mode.
void InvestmentPanel::OnOpen() {
  ControlClearSelection(Id(*this, 1), 0);
  ScreenSlotResetMapMode(g_screens);
}

// The period toggles are set before the lock is taken, so they update even when there is no local
// player. overall is kept on the panel because OnControlChange scales from it.
void InvestmentPanel::Refresh() {
  ShowPeriod(Tag(*this, "ANNDAYTEXT1"));
  ShowPeriod(Tag(*this, "ANNDAYTEXT2"));
  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerRecord* r = LocalPlayer(g_world);
  if (!r) return;
  const PlayerPolicyBlock& b = r->displayPolicy;
  const float recommended = RecommendedSocialCost(*r);
  const float current = SocialCost(*r, b);
  overall = OverallSocialLevel(current, recommended);
  const float divisor = AmountsDivisor();
  SetSlider(Tag(*this, "INVESTSLDR"), kTopSpendingLevel, overall);
  SetMoneyShort(Tag(*this, "INVEST"), current / divisor);
  // One bar per service comes from the achieved levels, plus a last bar for the mean of the three
  // fund levels; funds at 1, 1 and 0.4 give 0.8.
  float bars[kServices + 1];
  for (int32_t i = 0; i < kServices; ++i) bars[i] = r->socialLevels[i];
  bars[kServices] = (b.uispend + b.welfspend + b.pensspend) / 3.0f;
  for (int32_t k = 0; k <= kServices; ++k) {
    Control* bar = Id(*this, kFirstServiceBar + k);
    SetSlider(bar, k < kServices ? kBarTop : kTopSpendingLevel, bars[k]);
    if (!bar) continue;
    char caption[kNumberTextSize];
    // The caption is the matching button's text, then the level times 100 and a percent sign, so a
    // level of 0.85 reads 85.
    FormatNumberText(caption, 0, 0, ButtonText(Id(*this, k + 1)), 0, "%", 0, static_cast<double>(bars[k] * 100.0f));
    ControlSetText(bar, caption);
  }
  const float expenses = b.budgetSpending;
  // A budget with no positive spending shows 0 instead of dividing by it.
  SetPercent(Tag(*this, "BPC"), "%2.1f %%", expenses > 0.0f ? current / expenses : 0.0f);
  SetMoneyShort(Tag(*this, "RECCOST"), recommended / divisor);
  Press(Tag(*this, "LOCK"), PolicyLocked(*r, kLockInvestment));
}

// LOCK is tested first, so a LOCK control is never taken as a service button, whatever its id.
// Service buttons 1 to kServices open the header with the zero-based index id - 1.
void InvestmentPanel::OnCommand(Control* control, int32_t id) {
  if (Is(control, "LOCK")) {
    ClickPolicyLock(control, kLockInvestment);
  } else if (id >= 1 && id <= kServices) {
    PolicyScreen().serviceHeader.Show(id - 1, nullptr);
  } else if (id == kInsuranceButton) {
    PolicyScreen().funds.Show(kKeepScreenId, nullptr);
  } else if (Is(control, "REC")) {
    // REC moves the master slider to 1.0, the recommended level, through the notifying setter, so
    // the move is reported as a change.
    if (SlideBarControl* bar = AsSlideBar(Tag(*this, "INVESTSLDR"))) SliderSetValueFloatNotify(bar, 1.0f);
  }
}

// Only INVESTSLDR acts. Scaling uses overall from the last Refresh, and RefreshSocialPanels then
// refreshes every social panel, which computes overall again.
void InvestmentPanel::OnControlChange(Control* control, int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!Is(control, "INVESTSLDR")) return;
  const PlayerRecord* r = LocalPlayer(g_world);
  if (!r) return;
  PostOverallSocialLevel(r->displayPolicy, overall, SliderValue(control));
  RefreshSocialPanels();
}

// Fills one service's detail form: ids 11 and 14 get the service's cost, 12 its cost at level 1
// from socialCosts, the slider its set level, and 15 its achieved level. A null form or player, or
// an index outside 0 to kServices - 1, leaves the form untouched.
void RefreshSocialServiceDetail(Control* form, int32_t k) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerRecord* r = LocalPlayer(g_world);
  if (!form || !r || k < 0 || k >= kServices) return;
  const float divisor = AmountsDivisor();
  const float cost = ServiceCost(*r, r->displayPolicy, k);
  Press(FormFindControlByTag(form, "ANNDAYTEXT"), AmountsPerDay());
  SetMoneyShort(FormFindControlById(form, 11), cost / divisor);
  SetMoneyShort(FormFindControlById(form, 12), r->socialCosts[k] / divisor);
  SetSlider(FormFindControlById(form, kServiceSlider), kTopSpendingLevel, r->displayPolicy.socialspend[k]);
  SetMoneyShort(FormFindControlById(form, 14), cost / divisor);
  SetPercent(FormFindControlById(form, 15), "%3.0f %%", r->socialLevels[k]);
}

// Posts the slider's level for service k, capped by LevelBits, and shows the cost at id 14 in full
// rather than in short form. Only the side panel, the screen and the investment panel are
// refreshed afterwards, not the header.
void ApplySocialServiceSlider(Control* form, int32_t k) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerRecord* r = LocalPlayer(g_world);
  if (!form || !r || k < 0 || k >= kServices) return;
  PostArgs(kCmdSocialSpend, IndexedSettingArgs{.index = static_cast<uint32_t>(k),
                                               .value = LevelBits(SliderValue(FormFindControlById(form, kServiceSlider)))});
  SetMoney(FormFindControlById(form, 14), ServiceCost(*r, r->displayPolicy, k) / AmountsDivisor());
  // A level set by hand ends matching the socials to the recommendation.
  PostArgs(kCmdBMatchSocials, SettingArgs{.value = 0});
  RefreshPolicySidePanel();
  PolicyScreen().Refresh();
  PolicyScreen().investment.Refresh();
}

void SocialSpendingHeader::BindControls() {
  DockInSecondBotbar2(*this);
  // The picture control is looked up once here; Refresh uses it to show the service's icon.
  picture = Tag(*this, "POLICYPIC");
}

void SocialSpendingHeader::OnOpen() { ScreenSlotSelectMapMode(g_screens); }

void SocialSpendingHeader::Refresh() {
  // id holds the service index that the investment panel passes to Show (its button id minus 1);
  // any other value leaves the header as it is.
  const int32_t k = static_cast<int32_t>(id);
  if (k < 0 || k >= kServices) return;
  SetControlText(Tag(*this, "SPENDHEADR"), TextListEntry(g_textLists, kListSocials, k));
  auto* icon = dynamic_cast<BitmapControl*>(Id(PolicyScreen().investment, k + 1));
  // The picture takes the three images of the matching investment button, so the header shows the
  // same icon as the button that was clicked.
  if (auto* shown = dynamic_cast<BitmapControl*>(picture); shown && icon) {
    for (int look = 0; look < 3; ++look) shown->images[look] = icon->images[look];
    shown->Invalidate();
  }
  plat::CriticalSectionLock lock(g_simulationLock);
  RefreshSocialServiceDetail(currentForm, k);
  // Service k's lock is bit 1 << k; service 3 uses 8.
  ShowPolicyLock(*this, 1u << k);
}

void SocialSpendingHeader::OnCommand(Control* control, int32_t) {
  const int32_t k = static_cast<int32_t>(id);
  // k is range-checked first, so the shift stays within the services' bits.
  if (Is(control, "LOCK") && k >= 0 && k < kServices) ClickPolicyLock(control, 1u << k);
}

void SocialSpendingHeader::OnControlChange(Control*, int32_t controlId) {
  // Only the service slider posts; the form's other controls are ignored.
  if (controlId == kServiceSlider) ApplySocialServiceSlider(currentForm, static_cast<int32_t>(id));
}

void FundInvestmentPanel::BindControls() { DockInSecondBotbar2(*this); }

void FundInvestmentPanel::OnOpen() { ScreenSlotSelectMapMode(g_screens); }

void FundInvestmentPanel::Refresh() {
  ShowPeriod(Tag(*this, "ANNDAYTEXT"));
  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerRecord* r = LocalPlayer(g_world);
  if (!r) return;
  const PlayerPolicyBlock& b = r->displayPolicy;
  // Each fund shows its current figure as its recommended rate times its level, and the rate alone
  // as the recommendation.
  const float rates[3] = {UiRecommendedRate(*r), WelfareRecommendedRate(*r), PensionRecommendedRate(*r)};
  const float levels[3] = {b.uispend, b.welfspend, b.pensspend};
  const char* current[3] = {"EICUR", "WELCUR", "PENCUR"};
  const char* recommended[3] = {"EIREC", "WELREC", "PENREC"};
  for (int i = 0; i < 3; ++i) {
    SetPercent(Tag(*this, current[i]), "%3.0f %%", rates[i] * levels[i]);
    SetPercent(Tag(*this, recommended[i]), "%3.0f %%", rates[i]);
  }
  const float divisor = AmountsDivisor();
  // The current amount is costed from simPolicy and the investment amount from displayPolicy, so
  // the two figures read different policy blocks.
  SetMoneyShort(Tag(*this, "CURINVAMNT"), InsuranceCost(*r, r->simPolicy) / divisor);
  SetMoneyShort(Tag(*this, "RCMDINVAMNT"), RecommendedInsuranceCost(*r) / divisor);
  SetMoneyShort(Tag(*this, "INVESTAMNT"), InsuranceCost(*r, b) / divisor);
  // The slider shows the mean of the three levels.
  SetSlider(Tag(*this, "INVESTSLDR"), kTopSpendingLevel, (levels[0] + levels[1] + levels[2]) / 3.0f);
  Press(Tag(*this, "LOCK"), PolicyLocked(*r, kLockInsurance));
}

void FundInvestmentPanel::OnCommand(Control* control, int32_t) {
  if (Is(control, "IAACCPBUT")) {
    // IAACCPBUT returns to the investment panel and keeps the screen's id.
    PolicyScreen().investment.Show(kKeepScreenId, nullptr);
  } else if (Is(control, "LOCK")) {
    ClickPolicyLock(control, kLockInsurance);
  }
}

// For example, levels of 0.5, 1 and 1.5 with the slider moved to 1.2 all post 1.2. This panel's
// own Refresh runs last, after the screen and the investment panel.
void FundInvestmentPanel::OnControlChange(Control* control, int32_t controlId) {
  if (controlId != kFundSlider) return;
  // One level for all three funds, whatever their mix was.
  const uint32_t level = LevelBits(SliderValue(control));
  PostArgs(kCmdUiSpend, SettingArgs{.value = static_cast<uint32_t>(level)});
  PostArgs(kCmdWelfSpend, SettingArgs{.value = static_cast<uint32_t>(level)});
  PostArgs(kCmdPensSpend, SettingArgs{.value = static_cast<uint32_t>(level)});
  RefreshPolicySidePanel();
  PolicyScreen().Refresh();
  PolicyScreen().investment.Refresh();
  Refresh();
}
