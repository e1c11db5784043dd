/*
 * Fills the military department's summary page from one snapshot of the local player's military
 * figures, and sends clicks from the page and from its row of department buttons to other screens.
 * MilitaryScreen docks itself as a child pop-up of department 3. BindControls finds BUTPARENT, and
 * OnOpen needs that control to show the button row inside it before it opens the capacity and cost
 * side panels. Refresh copies the figures while holding the simulation lock and fills the controls
 * after the lock is released. MilitaryCabinetLink picks a department page by control tag or by id,
 * and it first opens the summary page if its own form is not docked.
 */
#include "screens/military/department/military_screen.h"

#include <algorithm>

#include "screens/docked_panels.h"
#include "screens/common/frame/command_bars.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/units/class_icon.h"
#include "screens/common/units/unit_tab_figures.h"
#include "screens/military/department/department_text.h"
#include "screens/military/department/military_figures.h"
#include "screens/screen_set.h"
#include "sim/player_services.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "world/text/text_lists.h"
#include "world/world.h"

namespace {

// Used both as the child pop-up slot passed to OpenChildPopup and as the index into g_panelFlags,
// so both must refer to the same department.
constexpr int32_t kMilitaryDepartment = 3;
// Also the slider's maximum. DEFCON shows the value counted from the other end, so level 0 shows 5
// and level 4 shows 1.
constexpr int32_t kTopAlertLevel = 4;
// The alert-level bonuses: the build bonus starts above level 2, a tenth
// per level; efficiency gains a twentieth per level.
constexpr int32_t kBuildBonusFrom = 2;
constexpr float kBuildBonusStep = 0.1f;
constexpr float kEfficiencyStep = 0.05f;
// Selectors passed to GovernmentFactor together with the government type. The factor it returns
// scales the build bonus and the efficiency bonus.
constexpr int kBuildBonusFactor = 5;
constexpr int kEfficiencyBonusFactor = 6;
// The picture behind the department buttons.
constexpr int32_t kLinkPictureClass = 4054;
// Only the first of BASEBUT's three fills keeps this alpha; BindControls sets the other two to 0.
constexpr uint32_t kBaseButtonAlpha = 0x4B;

// What a military figure shows when it is not above 0.
double PositiveOrZero(float value) { return value > 0.0f ? static_cast<double>(value) : 0.0; }

// A grouped toggle that the click left released closes the panels above
// the depth and does nothing else.
bool ClosesAbove(const Control* control, int32_t depth) {
  // Returns false for a null control, for a control that is not a radio control, and for one that
  // is still selected after the click. Only a radio control that the click left unselected pops
  // the panels.
  if (!control || !(control->flags & kCtlRadio) || (control->state & kStateSelected)) return false;
  PopPopupsTo(g_ui, depth);
  return true;
}

}  // namespace

// Example: a stored 5 shows as 4 and a stored -1 shows as 0, so the text-list index and the slider
// value stay in range.
int32_t ShownAlertValue(int32_t defcon) { return std::clamp(defcon, 0, kTopAlertLevel); }

void FillAlertBonuses(Control* form, int32_t level, uint8_t governmentType) {
  // Example: level 4 gives (4-2)*0.1 = 0.2, and BUILD shows 1 + factor*0.2. Any level of 2 or less
  // shows exactly 1.0. For EFFPLUS, level 3 gives 3*factor*0.05.
  const float buildBonus = level > kBuildBonusFrom ? static_cast<float>(level - kBuildBonusFrom) * kBuildBonusStep : 0.0f;
  SetFractionText(Tag(form, "BUILD"), 1.0f + GovernmentFactor(governmentType, kBuildBonusFactor) * buildBonus);
  SetFractionText(Tag(form, "EFFPLUS"),
                  static_cast<float>(level) * GovernmentFactor(governmentType, kEfficiencyBonusFactor) * kEfficiencyStep);
}

void FillMilitarySummary(Control* form, const MilitaryFigures& f) {
  const int32_t level = ShownAlertValue(f.defcon);
  auto at = [form](const char* tag) { return Tag(form, tag); };
  SetFigure(at("TECHLEV"), static_cast<double>(f.techLevel));
  SetFractionText(at("TECHRANK"), f.militaryApproval);
  // Inverted display: level 0 shows 5 and level 4 shows 1.
  SetInt(at("DEFCON"), kTopAlertLevel + 1 - level);
  if (Control* c = at("CURDESC")) SetControlText(c, TextListText(kListDefcons, level));
  FillAlertBonuses(form, level, f.governmentType);
  if (auto* bar = dynamic_cast<SlideBarControl*>(at("DEFCONSLDR"))) {
    SliderSetMaxInt(bar, kTopAlertLevel);
    SliderSetValueInt(bar, level);
  }
  // Cleared on every refresh; nothing on this page writes a status into it.
  if (Control* c = at("BUILDSTATUS")) SetControlText(c, "");
  SetFractionText(at("EFF"), f.militaryEfficiency);
  // The initiative level is shifted by one before it indexes the text list.
  if (Control* c = at("MOR")) SetControlText(c, TextListText(kListOrdinitiative, InitiativeLevel(f.morale) + 1));
  SetFractionText(at("ALVL"), f.alertLevel);
  SetInt(at("KILLS"), f.kills);
  SetInt(at("LOSSES"), f.losses);
  // Drawn reserves count toward the active force. Each result shows as 0 when it is not above 0,
  // for example when more reserve was drawn than the pool holds.
  SetFigure(at("ACTFORCE"), PositiveOrZero(f.reserveDrawn + f.activeForce));
  SetFigure(at("RESFORCE"), PositiveOrZero(f.reservePool - f.reserveDrawn));
}

int32_t MilitaryScreen::AttachForm(Control*) {
  // Whatever OpenChildPopup returns becomes this screen's id. The method returns 0 in every case.
  id = OpenChildPopup(*this, kMilitaryDepartment);
  return 0;
}

void MilitaryScreen::BindControls() {
  g_panelFlags[kMilitaryDepartment] |= kPanelFlagMarked;
  buttonParent = Tag(currentForm, "BUTPARENT");
}

void MilitaryScreen::OnOpen() {
  ScreenSet& s = g_screens;
  s.militaryCabinetLink.Show(0, buttonParent);
  OpenSidePanels(*s.militaryCapacitySide, *s.militaryCostSide);
}

void MilitaryScreen::Refresh() {
  MilitaryFigures figures;
  {
    // The lock covers only the copy. Filling controls and looking up text happen after it is
    // released, so drawing never holds up the simulation.
    plat::CriticalSectionLock lock(g_simulationLock);
    figures = LocalMilitaryFigures(g_world);
  }
  FillMilitarySummary(currentForm, figures);
}

void MilitaryScreen::OnCommand(Control* control, int32_t) {
  ScreenSet& s = g_screens;
  if (Is(control, "SUMMARY")) {
    s.unitList.Popup(kKeepScreenId, nullptr);
  } else if (Is(control, "MISPOPUP")) {
    s.missiles.Popup(kKeepScreenId, nullptr);
  }
}

void MilitaryCabinetLink::BindControls() {
  basePicture = Tag(currentForm, "BASEPIC");
  if (Control* button = Tag(currentForm, "BASEBUT")) {
    // With the other two fills at 0, only the button's first fill is visible.
    SetAlpha(button->fills[0], kBaseButtonAlpha);
    SetAlpha(button->fills[1], 0);
    SetAlpha(button->fills[2], 0);
  }
}

void MilitaryCabinetLink::OnOpen() {
  DrawUnitClassIcon(kLinkPictureClass, nullptr, nullptr, basePicture, true, -1);
}

void MilitaryCabinetLink::OnCommand(Control* control, int32_t id) {
  ScreenSet& s = g_screens;
  // Clicked while the page is not docked (a key brought the buttons up):
  // the page comes first.
  if (currentForm && !currentForm->parent) {
    // The order matters: docking sets the id, OnOpen shows the buttons and side panels, and
    // Refresh fills the figures before the clicked page opens on top.
    s.militaryScreen.AttachForm(nullptr);
    s.militaryScreen.OnOpen();
    s.militaryScreen.Refresh();
  }
  // Ends the command here when it only released a grouped toggle; pages above depth 1 close, and
  // nothing else opens.
  if (ClosesAbove(control, 1)) return;
  // The military post's priorities in the cabinet.
  if (Is(control, "CABINET")) {
    s.cabinetPriorities.Show(kMilitaryCabinetPost, nullptr);
    return;
  }
  Screen* page = nullptr;
  // The cases are the values in kMilitaryLinkIds. Any other id opens nothing.
  switch (id) {
    case 2: page = &s.unitInventory; break;
    case 3: page = s.militaryWages.get(); break;
    case 4: page = s.forceSizePanel.get(); break;
    case 5: page = s.unitProduction.get(); break;
    case 6: page = s.facilityScreen.get(); break;
    default: break;
  }
  if (page) page->Show(kKeepScreenId, nullptr);
}
