// The floating minimap's place and title font, and the skew slider's
// facility fade, which every opening of the bar resets.
#include "screens/main/bars/minimap_bar.h"

#include <gtest/gtest.h>

#include <cstring>

#include "screens/main/map/map_view.h"
#include "screens/screen_set.h"
#include "support/global_guard.h"
#include "ui/control_test_support.h"
#include "ui/control_tree.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace minimap_bar_test {
namespace {

TEST(MinimapBarTest, FloatsInTheMapsCornerAndItsSkewIsTheFacilityFade) {
  MinimapBar& bar = g_screens.minimapBar;
  // The bar belongs to the global screen set, so its form is saved here and put back at the end.
  Control* const savedForm = bar.form;
  const GlobalGuard<Control*> mapArea(g_ui.mapArea);
  const GlobalGuard<UiOptions> options(g_uiOptions);
  const GlobalGuard<MapHeader> header(g_world.mapHeader);

  // The map pane is 1000 x 700 at top 24, and the floating minimap is expected to be reparented
  // into it.
  auto* pane = new Control(controltest::Init("MAP", nullptr, 0, 24, 1000, 700));
  auto* form = new Control(controltest::Init("SIDEBAR0", &bar, 0, 0, 224, 125));
  ControlAddChild(form, new Control(controltest::Init("MINIMAPBOX", &bar, 16, 12, 192, 80)));
  auto* title = static_cast<StringControl*>(
      ControlAddChild(form, new StringControl(controltest::Init("MAPTITLE", &bar, 16, 0, 144, 12), {})));
  auto* skew = static_cast<SlideBarControl*>(
      ControlAddChild(form, new SlideBarControl(controltest::Init("MAPSKEWSLDR", &bar, 16, 108, 144, 12), {})));
  bar.form = bar.currentForm = form;
  g_ui.mapArea = pane;
  // The test runs with the side screens off.
  g_uiOptions.sidescreens = 0;

  // The pane is 1000 x 700 and the minimap 192 x 80: 24 from the right
  // (1000 - 192 - 24 = 784), 24 from the top or 40 above the bottom
  // (700 - 80 - 40 = 580); a title above 6 characters takes font 5.
  struct Row {
    int32_t floatTop;
    const char* title;
    int32_t wantX, wantY;
    uint32_t wantFont;
  };
  // "Narrow" has six characters and keeps font 2, while "Narrows" has seven and takes font 5;
  // floatTop 1 pins the bar at y 24 and 0 pins it at y 580.
  const Row rows[] = {{1, "Narrow", 784, 24, 2}, {0, "Narrows", 784, 580, 5}};
  for (const Row& r : rows) {
    g_uiOptions.minimapfloattop = r.floatTop;
    // Clearing the whole title first leaves no characters from the previous row's longer title
    // after the copy.
    std::memset(g_world.mapHeader.mapTitle, 0, sizeof g_world.mapHeader.mapTitle);
    std::strcpy(g_world.mapHeader.mapTitle, r.title);
    // OnOpen runs before AttachForm in each row, as it does when the bar is shown.
    bar.OnOpen();
    bar.AttachForm(nullptr);
    EXPECT_EQ(form->parent, pane);
    EXPECT_EQ(form->rect.left, r.wantX) << r.title;
    EXPECT_EQ(form->rect.top, r.wantY) << r.title;
    EXPECT_EQ(title->text, r.title);
    EXPECT_EQ(title->fontSlot, r.wantFont) << r.title;
  }

  SliderSetValueFloat(skew, 0.25f);
  // The slider change copies the slider's 0.25 into the map view's facility fade.
  bar.OnControlChange(skew, 0);
  EXPECT_NEAR(g_mapView.facilityFade, 0.25f, 0.001f);
  // Reopening resets the fade to 1 and moves the slider back to match.
  bar.OnOpen();
  EXPECT_EQ(g_mapView.facilityFade, 1.0f);
  EXPECT_NEAR(SliderGetValueFloat(skew), 1.0f, 0.001f);

  // The form is unlinked from the pane before both are deleted, and the saved pointers are
  // restored so later tests see the bar's own form.
  form->Unlink();
  delete form;
  delete pane;
  bar.form = savedForm;
  bar.currentForm = savedForm;
}

}  // namespace
}  // namespace minimap_bar_test
