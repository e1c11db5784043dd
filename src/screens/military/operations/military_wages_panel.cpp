/*
 * Fills the military wages and costs page from a MilitaryFigures snapshot and turns its two level
 * bars into posted spending commands. Refresh reads the local figures and the product-period
 * divisor and passes them to FillMilitaryWages, which writes every cost line divided by that
 * divisor, then shows the wages lock. Moving a bar posts its level as a real setting, rewrites
 * that bar's own cost line from freshly read figures and refreshes the military cost side panel.
 * The MILLOCK button, when switched on, sets both bars back to 1.0 through the notifying setter,
 * so each posts just as a user move would. MilitaryLocked reads the local player's cabinet lock
 * bits under the simulation lock.
 */
#include "screens/military/operations/military_wages_panel.h"

#include <algorithm>
#include <bit>

#include "records/command_ids.h"
#include "records/player_record.h"
#include "screens/common/policy_lock.h"
#include "screens/common/product_period.h"
#include "screens/common/frame/side_bars.h"
#include "screens/military/department/department_text.h"
#include "screens/military/department/military_figures.h"
#include "screens/military/department/military_screen.h"
#include "screens/screen_set.h"
#include "sim/game_command.h"
#include "sim/player_services.h"
#include "sim/policy_command_args.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "world/text/policy_fields.h"
#include "world/world.h"

namespace {

// Top of both level bars; 1.0 is the standard level that MILLOCK restores.
constexpr float kLevelTop = 4.0f;

// Yearly salary bill: government wage factor × base cost × level; a factor of 1, base 100,000 and
// level 1.0 give 100,000.
float Salaries(const MilitaryFigures& f) {
  return GovernmentFactor(f.governmentType, kGovernmentWagesFactor) * f.salaryBaseCost * f.milspendsalary;
}

// Only slide bars are set; a null or other control is skipped. The top is set before the value so
// the value sits on the 0 to 4 scale.
void SetLevel(Control* control, float level) {
  if (auto* bar = dynamic_cast<SlideBarControl*>(control)) {
    SliderSetMaxFloat(bar, kLevelTop);
    SliderSetValueFloat(bar, level);
  }
}

// Goes back to the military page by re-running its open and refresh.
void ReturnToMilitaryPage() {
  MilitaryScreen& page = g_screens.militaryScreen;
  page.AttachForm(nullptr);
  page.OnOpen();
  page.Refresh();
}

}  // namespace

// Writes every figure divided by divisor: 1 leaves yearly sums, 365 turns 730,000 a year into
// 2,000 a day. A null form writes nothing.
void FillMilitaryWages(Control* form, const MilitaryFigures& f, float divisor) {
  if (!form) return;
  auto at = [form](const char* tag) { return Tag(form, tag); };
  auto money = [&](const char* tag, float yearly) { SetMoneyShort(at(tag), static_cast<double>(yearly / divisor)); };
  // The annual/daily label is selected whenever figures are per period rather than per year.
  if (Control* c = at("ANNDAYTEXT")) c->SetSelected(divisor > 1.0f);
  const float salaryFactor = GovernmentFactor(f.governmentType, kGovernmentWagesFactor);
  // Every cost reads, nought included: the page is where the player learns
  // what each level costs, and a bar with no figure beside it says nothing.
  money("MILWAGES", salaryFactor * f.salaryBaseCost);
  money("MILEFF", f.maintenanceBaseCost);
  SetLevel(at("WAGESLDR"), f.milspendsalary);
  SetLevel(at("EFFSLDR"), f.milspendmaint);
  const float wages = Salaries(f);
  const float maintenance = f.maintenanceBaseCost * f.milspendmaint;
  const float intelligence = f.milspendintel * f.intelBaseCost;
  // Research spending is charged at most up to the research level cap.
  const float research = f.researchBaseCost * std::min(f.milspendresearch, f.researchLevelCap);
  money("NEWMILWAGES", wages);
  money("NEWMILEFF", maintenance);
  money("COSTNEWEQ", intelligence);
  money("COSTRES", research);
  money("COSTPREP", f.readinessValue);
  // Training and building come as daily costs and are shown as yearly ones: 100 a day reads
  // 36,500.
  money("COSTTRAIN", f.trainingCostDaily * kDaysInYear);
  money("COSTBUILD", f.buildCostDaily * kDaysInYear);
  // Training and building are shown but left out of the total: 100,000 wages + 10,000 maintenance
  // + 5,000 readiness make 115,000.
  money("COSTTOTAL", research + maintenance + intelligence + wages + f.readinessValue);
  // Written as a negated comparison, so a NaN shortage also hides the box.
  SetHidden(at("SHORTBOX"), !(f.militaryShortageDaily > 0.0f));
  money("SHORTAGE", f.militaryShortageDaily * kDaysInYear);
}

// True when bit is set among the local player's military cabinet locks; a local index outside
// 0..kMaxPlayers-1 reads as unlocked.
bool MilitaryLocked(uint32_t bit) {
  // The player record is shared with the simulation, so it is read under its lock.
  plat::CriticalSectionLock lock(g_simulationLock);
  const int32_t local = g_world.gameState.localPlayer;
  if (local < 0 || local >= kMaxPlayers) return false;
  return (CabinetLocks(g_world.players[local].displayPolicy.cabinetPolicy[kMilitaryLockGroup]) & bit) != 0;
}

namespace {

class MilitaryWagesPanel : public Screen {
 public:
  MilitaryWagesPanel() : Screen("MILITARY1_ss6", FormLookups{.tags = kMilitaryWagesTags, .ids = {}}) {}
  void BindControls() override { DockInBotbar2(*this); }
  void OnOpen() override { ScreenSlotResetMapMode(g_screens); }
  void Refresh() override {
    // Figures and divisor are read fresh on every refresh, so the page follows the period setting.
    FillMilitaryWages(currentForm, LockedLocalMilitaryFigures(), ProductPeriodDivisor());
    if (Control* lock = Tag(currentForm, "LOCK")) lock->SetSelected(MilitaryLocked(kLockWages));
  }
  void OnCommand(Control* control, int32_t) override {
    if (Is(control, "MILLOCK")) {
      // Switching the standard button off posts nothing; only switching it on resets the bars.
      if (!control->Selected()) return;
      // Both bars back to the standard level, each posting as a move would.
      for (const char* tag : {"WAGESLDR", "EFFSLDR"})
        SliderSetValueFloatNotify(dynamic_cast<SlideBarControl*>(Tag(currentForm, tag)), 1.0f);
    } else if (Is(control, "RETURNBUT")) {
      ReturnToMilitaryPage();
    } else if (Is(control, "LOCK")) {
      // The lock button toggles the wages bit in the military lock group.
      ClickPolicyLock(control, kLockWages, kMilitaryLockGroup);
    }
  }
  // Each bar posts its level; every change refreshes the cost side panel.
  void OnControlChange(Control* control, int32_t) override {
    // Null for anything but a slide bar, so the tag checks below act only on bars.
    auto* bar = dynamic_cast<SlideBarControl*>(control);
    const bool wages = bar && Is(control, "WAGESLDR");
    if (wages || (bar && Is(control, "EFFSLDR"))) {
      // Posts the value read back from the bar, which may differ slightly from the level set
      // because of the bar's step.
      PostArgs(wages ? kCmdMilSpendSalary : kCmdMilSpendMaint, RealSettingArgs{.value = SliderGetValueFloat(bar)});
      // Figures are read after the post, then the changed line alone is rewritten in the current
      // period.
      const MilitaryFigures f = LockedLocalMilitaryFigures();
      const float yearly = wages ? Salaries(f) : f.maintenanceBaseCost * f.milspendmaint;
      SetMoneyShort(Tag(currentForm, wages ? "NEWMILWAGES" : "NEWMILEFF"),
                    static_cast<double>(yearly / ProductPeriodDivisor()));
    }
    // The cost side panel refreshes on every change, including controls other than the two bars.
    g_screens.militaryCostSide->Refresh();
  }
};

}  // namespace

// Factory handing the page to the screen set.
std::unique_ptr<Screen> MakeMilitaryWagesPanel() { return std::make_unique<MilitaryWagesPanel>(); }
