/*
 * Fills the military department's two side panels from MilitaryFigures: one with production and
 * missile capacity plus unit and missile counts, and one with the yearly cost lines and any
 * shortfall. The panel classes are local to this file, and callers get them as Screen objects
 * through the two factory functions. Each panel's Fill takes a locked snapshot through
 * LockedLocalMilitaryFigures and passes it to the matching free function, so the free functions
 * never touch the world themselves. The capacity panel passes withUsed as false, so its
 * used-capacity controls are left as they are.
 */
#include "screens/military/department/military_side_panels.h"

#include <algorithm>

#include "records/player_policy.h"
#include "screens/common/frame/side_panel.h"
#include "screens/common/product_period.h"
#include "screens/military/department/department_text.h"
#include "screens/military/department/military_figures.h"
#include "screens/screen_set.h"
#include "sim/player_services.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "world/world.h"

namespace {

// The missile kinds shown: nuclear, chemical and conventional (kind 1 is
// never shown).
constexpr int kShownMissileKinds[] = {0, 2, 3};
// These tag arrays are parallel to the figure arrays: entry k of unitCounts goes to kUnitTags[k].
// The loop counts in FillMilitaryCapacity match the array lengths.
constexpr const char* kUnitTags[] = {"LAND", "AIR", "SEA", "SUB"};
constexpr const char* kReserveTags[] = {"LANDRES", "AIRRES", "SEARES", "SUBRES"};
constexpr const char* kMissileReserveTags[] = {"NUKERES", "CHEMRES", "CONVRES"};
constexpr const char* kMissileTags[] = {"NUKE", "CHEM", "CONV"};

}  // namespace

void FillMilitaryCapacity(Control* form, const MilitaryFigures& f, bool withUsed) {
  auto at = [form](const char* tag) { return Tag(form, tag); };
  SetPressed(at("AUTOBUILD"), (f.militaryFlags & kMilitaryUnitAutoBuild) != 0);
  SetPressed(at("AUTOBUILD2"), (f.militaryFlags & kMilitaryMissileAutoBuild) != 0);
  SetInt(at("PRODCAPMAX"), f.productionCapacity);
  if (withUsed) {
    // Used production capacity is the sum of the three tracked entries, shown as one number.
    const int32_t used = f.productionCapacityUsed[0] + f.productionCapacityUsed[1] + f.productionCapacityUsed[2];
    SetInt(at("PRODCAPUSED"), used);
  }
  for (int k = 0; k < 4; ++k) SetFigure(at(kUnitTags[k]), f.unitCounts[k]);
  for (int k = 0; k < 4; ++k) SetFigure(at(kReserveTags[k]), f.reserveUnitCounts[k]);
  SetInt(at("MISMAX"), f.militaryCapacity);
  if (withUsed) SetInt(at("MISUSED"), f.militaryCapacityUsed);
  // k is mapped through kShownMissileKinds, so k = 1 reads kind 2 into CHEMRES. Kind 1 is never
  // read.
  for (int k = 0; k < 3; ++k) SetFigure(at(kMissileReserveTags[k]), f.missileReserveCounts[kShownMissileKinds[k]]);
  for (int k = 0; k < 3; ++k) SetFigure(at(kMissileTags[k]), f.missileCounts[kShownMissileKinds[k]]);
}

void FillMilitaryCosts(Control* form, const MilitaryFigures& f) {
  auto at = [form](const char* tag) { return Tag(form, tag); };
  // The research level paid for is capped by the root of the research
  // maximum.
  const float level = std::min(f.milspendresearch, f.researchLevelCap);
  // Salary is the government wage factor times the base cost times the spending setting. Example:
  // factor 1.2, base 100 and setting 0.5 give 60.
  const float salaries = GovernmentFactor(f.governmentType, kGovernmentWagesFactor) * f.salaryBaseCost * f.milspendsalary;
  const float intelligence = f.intelBaseCost * f.milspendintel;
  const float maintenance = f.maintenanceBaseCost * f.milspendmaint;
  const float research = f.researchBaseCost * level;
  const float preparation = f.readinessValue;
  // Lines whose base cost nothing sets are charged nothing: they give way.
  SetChargedMoney(at("COSTSAL"), salaries, IsCharged(f.salaryBaseCost));
  SetChargedMoney(at("COSTNEWEQ"), intelligence, IsCharged(f.intelBaseCost));
  SetChargedMoney(at("COSTMAIN"), maintenance, IsCharged(f.maintenanceBaseCost));
  SetMoneyShort(at("COSTRES"), research);
  SetMoneyShort(at("COSTPREP"), preparation);
  // Training and build costs are stored per day and shown for a year. They are not part of
  // COSTTOTAL.
  SetMoneyShort(at("COSTTRAIN"), f.trainingCostDaily * kDaysInYear);
  SetMoneyShort(at("COSTBUILD"), f.buildCostDaily * kDaysInYear);
  // The total adds only the five lines computed above.
  SetMoneyShort(at("COSTTOTAL"), salaries + intelligence + maintenance + research + preparation);
  // Hidden unless the shortfall is above 0; a NaN shortfall is also hidden, because the comparison
  // is false.
  SetHidden(at("SHORTBOX"), !(f.militaryShortageDaily > 0.0f));
  SetMoneyShort(at("SHORTAGE"), f.militaryShortageDaily * kDaysInYear);
}

namespace {

// Docked at the top. BindControls marks the screen flag through MarkScreenFlag1.
class MilitaryCapacitySidePanel : public SidePanel {
 public:
  MilitaryCapacitySidePanel()
      : SidePanel("MILITARY2", FormLookups{.tags = kMilitaryCapacityTags, .ids = {}}, kPanelTop) {}
  void BindControls() override { MarkScreenFlag1(*this); }
  // Passing false leaves PRODCAPUSED and MISUSED unwritten on this panel.
  void Fill() override { FillMilitaryCapacity(currentForm, LockedLocalMilitaryFigures(), false); }
};

class MilitaryCostSidePanel : public SidePanel {
 public:
  // Docked at the bottom, and it keeps the base BindControls.
  MilitaryCostSidePanel() : SidePanel("MILITARY3", FormLookups{.tags = kMilitaryCostTags, .ids = {}}, kPanelBottom) {}
  void Fill() override { FillMilitaryCosts(currentForm, LockedLocalMilitaryFigures()); }
};

}  // namespace

// The callers get owning pointers and see only the Screen interface.
std::unique_ptr<Screen> MakeMilitaryCapacitySidePanel() { return std::make_unique<MilitaryCapacitySidePanel>(); }

std::unique_ptr<Screen> MakeMilitaryCostSidePanel() { return std::make_unique<MilitaryCostSidePanel>(); }
