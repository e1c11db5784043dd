/*
 * Runs the docked unit-class build list, with an optional filter and four category buttons. Kind()
 * turns the filter option into list mode 2 when it is on and 1 when it is off. Refresh copies the
 * filter option onto the WMDFILTER control and takes the category from the first pressed category
 * button. It then refills the list, using fill mode kRefreshFiltered when the filter is on.
 * OnCommand saves the filter, passes the command to the shared build-list handler and refreshes.
 * Activating a non-empty list row opens the unit build popup for that item.
 */
#include "screens/military/inventory/unit_class_list_panel.h"

#include "screens/common/facilities/object_popups.h"
#include "screens/common/units/build_lists.h"
#include "screens/military/production/production_lists.h"
#include "screens/screen_set.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_vocabulary.h"
#include "world/text/ui_options.h"

namespace {

// Fill mode handed to FillBuildList while the filter option is on; mode 1 is used otherwise.
constexpr int32_t kRefreshFiltered = 3;

// Checks the form itself when its id matches, and otherwise searches it for the id. Returns false
// for a null form or an id that is not found.
bool PressedById(Control* form, int32_t id) {
  const Control* c = form ? (form->id == id ? form : FormFindControlById(form, id)) : nullptr;
  return c && c->Selected();
}

}  // namespace

int32_t UnitClassListPanel::Kind() { return g_uiOptions.bfiltershownbc ? 2 : 1; }

void UnitClassListPanel::BindControls() {
  BindDockedBuildList(*this, state, list, statParent);
}

void UnitClassListPanel::OnOpen() {
  OpenDockedBuildList(currentForm, state, Kind(), nullptr);
  ScreenSlotSelectMapMode(g_screens);
}

void UnitClassListPanel::Refresh() {
  SetControlFlag(Tag(currentForm, "WMDFILTER"), kStateSelected, g_uiOptions.bfiltershownbc ? 1 : 0);
  state.category = 0;
  // Category 0 means no button is pressed. The first pressed button at index i gives i + 1, so
  // only the second button pressed gives category 2.
  for (int32_t i = 0; i < 4; ++i) {
    if (!PressedById(currentForm, kClassListCategoryButtons[i])) continue;
    state.category = i + 1;
    break;
  }
  FillBuildList(currentForm, state, 0, g_uiOptions.bfiltershownbc ? kRefreshFiltered : 1);
}

void UnitClassListPanel::OnCommand(Control* control, int32_t controlId) {
  if (!control) return;
  // The filter is the player's option, kept with the other options.
  if (ControlTagMatches(control->tag, "WMDFILTER")) g_uiOptions.bfiltershownbc = control->Selected() ? 1 : 0;
  // A command from the list carries the selected row's value; any other control carries its own
  // control id.
  const int32_t value = control == list ? static_cast<int32_t>(list->selectedValue) : controlId;
  OnBuildListCommand(currentForm, state, SelectedHexCell(), control, value, &g_screens.unitInventory, this);
  Refresh();
}

void UnitClassListPanel::OnActivate(Control* control, int32_t) {
  // Only the list reacts. A selected value of 0 means no item, so no popup opens.
  if (!control || control != list) return;
  if (const intptr_t item = list->selectedValue; item != 0) g_screens.unitBuild.Popup(item, &BuildListClasses());
}

void UnitClassListPanel::OnControlChange(Control* control, int32_t) {
  // Controls other than the list report a value of 0.
  const intptr_t value = control && control == list ? list->selectedValue : 0;
  OnBuildListChange(control, currentForm, state, value,
                    BuildListChange{.listMode = Kind(), .detailsParent = statParent});
}
