// The upgrade preview shows the upgrade class's statistics sheet in its
// STATPARENT, for the class it previews.
#include "screens/military/units/unit_refit_panels.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "screens/screen_set.h"
#include "support/global_guard.h"
#include "ui/control_test_support.h"
#include "world/world.h"

namespace unit_refit_panels_test {
namespace {

TEST(UnitUpgradePreview, ShowsTheClassSheetInItsStatParent) {
  const GlobalGuard<std::vector<UnitClassRecord>> classes(g_world.unitClasses);
  const GlobalGuard<GameState> state(g_world.gameState);
  // Eight blank classes, so the previewed ids 5 and 6 fall inside the class table.
  g_world.unitClasses.assign(8, UnitClassRecord{});
  g_world.gameState.localPlayer = 1;
  Screen& panel = *g_screens.unitUpgrade;
  // Panel 14 of unitPicturePanels is the sheet the preview is expected to reuse.
  Screen& sheet = g_screens.unitPicturePanels[14];
  const GlobalGuard<intptr_t> id(panel.id), sheetId(sheet.id);
  controltest::PanelForm form(panel, "POPUP_MILITARY1A5", {"COST", "TIME", "UPGNAME", "STATPARENT"}, {},
                              {"STATPARENT"});
  controltest::PanelForm sheetForm(sheet, "MILITARY1_ss4a1", {"UNITPIC"}, {}, {"UNITPIC"});
  // For each id, Refresh must hand the sheet the same id and move the sheet's root under
  // STATPARENT.
  for (intptr_t shown : {5, 6}) {
    panel.id = shown;
    panel.Refresh();
    EXPECT_EQ(sheet.id, shown);
    EXPECT_EQ(sheetForm.root->parent, form["STATPARENT"]);
  }
  // This takes the sheet's root back out of the panel's tree it was moved into, so each form is
  // torn down with only its own controls.
  sheetForm.root->Unlink();
}

}  // namespace
}  // namespace unit_refit_panels_test
