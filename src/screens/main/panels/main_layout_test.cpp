// The main screen's layout: the map under the title bar, the dock's depth,
// the main panel, the side screens and the zoom slider.
#include "screens/common/frame/main_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/app_object.h"
#include "screens/main/panels/main_panels.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/main/map/map_view.h"
#include "screens/screen_set.h"
#include "support/global_guard.h"
#include "support/root_controls.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "world/game_state.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace main_layout_test {
namespace {

// Sound numbers recorded by the popup sound hook, so tests can check which sounds played.
std::vector<int32_t> g_sounds;

class MainLayoutTest : public ::testing::Test {
 protected:
  // Every test starts in game on a 1280 x 1024 client area with fresh root controls, the dock
  // closed, no hex selected and an empty sound log.
  void SetUp() override {
    SetScreen(1280, 1024);
    root_.emplace();
    g_ui.mode = kUiInGame;
    g_ui.panelDepth = 0;
    // No hex selected: the map screen would open a side panel for it.
    g_world.gameState.currentHex = HexPosition{};
    g_sounds.clear();
    // Captureless, so it records into the global log rather than into the fixture.
    g_popupSounds.uiSound = [](int32_t n) { g_sounds.push_back(n); };
  }
  // Clears the sound hook and the layout links a test may set, and returns to the front end.
  void TearDown() override {
    g_popupSounds.uiSound = nullptr;
    g_mainLayoutLinks = {};
    g_ui.mode = kUiFrontEnd;
  }
  static void SetScreen(int32_t w, int32_t h) { g_platform.clientRect = {0, 0, w, h}; }

  // Restore the client rectangle and the options after each test.
  GlobalGuard<plat::Rect> client_{g_platform.clientRect};
  GlobalGuard<UiOptions> options_{g_uiOptions};
  // Optional so SetUp can build the root controls anew for each test.
  std::optional<RootControlsForTest> root_;
};

using Quad = std::array<int32_t, 4>;

// Checks the map pane and viewport against the title bar, border and side-screen options, and that
// a screen under 1024 pixels wide turns the side screens off.
TEST_F(MainLayoutTest, TheMapFillsTheScreenUnderTheTitleBarInsideItsBorder) {
  // 1280 x 1024: h = 1000 under the 24-pixel bar; the border takes 3 at the
  // left and top, 4 at the right and bottom; the side screens take 224 at the
  // right; below 1024 pixels they are off, and the option with them.
  struct Row {
    // Worked through: side screens on at 1280 leave 1280 - 224 = 1056 for the map, and the
    // border's 4 at the right brings the viewport to 1052; a transparent bar lets the map start at
    // 0 while the border still adds 3.
    int32_t width, transparent, noBorder, sideScreens;
    Quad map, viewport;
    int32_t sideScreensAfter;
  } rows[] = {
      {1280, 0, 0, 0, {0, 24, 1280, 1024}, {3, 27, 1276, 1020}, 0},
      {1280, 1, 0, 0, {0, 0, 1280, 1024}, {3, 3, 1276, 1020}, 0},
      {1280, 0, 1, 0, {0, 24, 1280, 1024}, {0, 24, 1280, 1024}, 0},
      {1280, 0, 0, 1, {0, 24, 1056, 1024}, {3, 27, 1052, 1020}, 1},
      {1000, 0, 0, 1, {0, 24, 1000, 1024}, {3, 27, 996, 1020}, 0},
  };
  for (const Row& r : rows) {
    SetScreen(r.width, 1024);
    g_uiOptions.btitlebartransp = r.transparent;
    g_uiOptions.bnomapbord = r.noBorder;
    g_uiOptions.sidescreens = r.sideScreens;
    // May change the side-screens option itself, then lays out the map pane, viewport, right
    // column and border.
    ApplySideScreensLayout(g_mapView);
    const plat::Rect m = ControlAbsoluteRect(g_ui.mapArea);
    const MapView& v = g_mapView;
    EXPECT_EQ((Quad{m.left, m.top, m.right, m.bottom}), r.map) << r.width << r.transparent << r.noBorder;
    EXPECT_EQ((Quad{v.viewLeft, v.viewTop, v.viewRight, v.viewBottom}), r.viewport) << r.width;
    EXPECT_EQ(g_uiOptions.sidescreens, r.sideScreensAfter) << r.width;
    EXPECT_EQ(g_ui.rightColumn->Hidden(), r.sideScreensAfter == 0);
    EXPECT_EQ(ControlAbsoluteRect(g_ui.bottomBar).bottom, 1024);  // the dock sits on the map's foot
    EXPECT_EQ(g_screens.mapBorder->id, r.noBorder ? 0 : 1);
  }
}

// Moves the dock between depths and checks the depth, the dock's width, the sounds and which bar
// toggles stay selected.
TEST_F(MainLayoutTest, TheDockOpensAndClosesItsLevels) {
  // A change plays sound 8; the same depth only releases bar 1 or 2; going
  // down with release frees the bars above the new depth but never bar 3.
  struct Row {
    // Depths 0 to 3 give dock widths 60, 360, 580 and 800; a target of -1 leaves the depth
    // unchanged and plays nothing.
    int32_t from, to, release;
    int32_t width, sounds;
    std::array<bool, 3> stillSelected;  // the toggle on bars 1, 2, 3
  } rows[] = {
      {0, 1, 1, 360, 1, {true, true, true}},   {1, 2, 1, 580, 1, {true, true, true}},
      {2, 3, 1, 800, 1, {true, true, true}},   {3, 0, 1, 60, 1, {false, false, true}},
      {3, 1, 1, 360, 1, {false, false, true}},  {2, 0, 0, 60, 1, {true, true, true}},
      {2, 2, 1, 60, 0, {true, false, true}},   {1, 1, 1, 60, 0, {false, true, true}},
      {3, 3, 1, 60, 0, {true, true, true}},    {0, 0, 1, 60, 0, {true, true, true}},
      {2, -1, 1, 580, 0, {true, true, true}},
  };
  for (const Row& r : rows) {
    g_ui.panelDepth = 1;
    // Starts each row from a closed dock, then writes the starting depth straight into the UI
    // state.
    SetPanelDepth(0, 0, g_mapView);  // the dock closed, 60 wide
    g_ui.panelDepth = r.from;
    std::array<Control*, 3> toggles{};
    for (int level = 1; level <= 3; ++level) {
      // One selected radio button per bar, so a release shows in its state.
      toggles[level - 1] = ControlAddChild(g_ui.bottomBoxes[level],
                                           new Control(ControlInit{.flags = kCtlRadio | kCtlButton, .state = kStateSelected}));
    }
    g_sounds.clear();
    SetPanelDepth(r.to, r.release, g_mapView);
    // A negative target keeps the starting depth.
    const int32_t depth = r.to < 0 ? r.from : r.to;
    EXPECT_EQ(g_ui.panelDepth, depth) << r.from << "->" << r.to;
    EXPECT_EQ(g_ui.bottomBar->rect.right, r.width) << r.from << "->" << r.to;
    EXPECT_EQ(g_sounds, std::vector<int32_t>(r.sounds, kSoundSidePopup)) << r.from << "->" << r.to;
    for (int level = 1; level <= 3; ++level) {
      EXPECT_EQ(toggles[level - 1]->Selected(), r.stillSelected[level - 1]) << r.from << "->" << r.to << " bar " << level;
      // A bar box hides when the depth did not change or lies below the bar's level, e.g. going
      // from 3 to 1 hides boxes 2 and 3.
      EXPECT_EQ(g_ui.bottomBoxes[level]->Hidden(), r.from == r.to || depth < level);
      delete toggles[level - 1];
    }
  }
}

// Each panel number opens its named screen on the command bar; panel 10 with depth kept shows the
// map form at depth 0, panel 3 with depth kept opens without the docked marker, and the orders
// screen with no selected unit closes again without closing the map popups.
TEST_F(MainLayoutTest, EachPanelNumberShowsItsScreen) {
  struct Row {
    int32_t panel, keepDepth;
    const char* form;
    int32_t depth, opened, popupsClosed;
  } rows[] = {
      {0, 0, "MAP1", 1, 1, 1},     {10, 1, "MAP1", 0, 0, 1},     {1, 0, "MAP1", 1, 1, 1},
      {2, 0, "OPS1", 1, 1, 1},     {3, 1, "MILITARY1", 1, 0, 1}, {4, 0, "DIPLOMACY1", 1, 1, 1},
      {5, 0, "ECONOMY1", 1, 1, 1}, {6, 0, "PRODUCT1", 1, 1, 1},  {7, 0, "DOMPOLICY1", 1, 1, 1},
      {8, 0, "STATUS1", 1, 1, 1},
      // No unit selected: the orders screen has none to list and closes.
      {9, 0, "ORDERS1", 0, 0, 0},
  };
  // Static so the captureless lambda assigned to the link can count into it.
  static int32_t closed;
  g_mainLayoutLinks.closeMapPopups = [](ScreenSet&) { ++closed; };
  for (const Row& r : rows) {
    g_ui.panelDepth = 0;
    closed = 0;
    ShowMainPanel(r.panel, r.keepDepth, g_screens);
    EXPECT_STREQ(MainPanelScreen(g_screens, r.panel).formName, r.form);
    EXPECT_EQ(g_screens.cmdBar.id, r.panel);
    EXPECT_EQ(g_screens.cmdBar.dockedPanelMarker, r.opened) << r.panel;
    EXPECT_EQ(g_ui.panelDepth, r.depth) << r.panel;
    EXPECT_EQ(closed, r.popupsClosed) << r.panel;
  }
}

// RefreshSelection always clears the click mode, the pending selection panel and the pick flag,
// but asks for a redraw only when a click mode was set.
TEST_F(MainLayoutTest, LeavingTheMapModesRequestsARedrawOnlyForAClickMode) {
  for (const int32_t mode : {0, 2}) {
    g_screens.mapClickMode = mode;
    g_screens.selectionPanelPending = 1;
    g_mapView.pickHex = 1;
    g_mapView.redrawPending = 0;
    RefreshSelection(g_screens);
    EXPECT_EQ(g_mapView.redrawPending, mode ? 1 : 0);
    EXPECT_EQ(g_screens.mapClickMode + g_screens.selectionPanelPending + g_mapView.pickHex, 0);
  }
}

// Slider 0 gives zoom 0.3, 0.7 gives 1.0 and 1.2 gives 1.5; the visible extent is the 1000-pixel
// view times the zoom plus 6, so 1.5 gives 1506.
TEST_F(MainLayoutTest, TheZoomSliderRunsFromTheMinimumToTheMaximum) {
  MapView view;
  view.viewRight = 1000, view.viewBottom = 600;
  InitMapViewGeometry(view, 100, 50, false, 0, 0);  // the map would allow 1.76: the maximum stays 1.5
  struct Row {
    float value, zoom;
  } rows[] = {{0.0f, 0.3f}, {0.7f, 1.0f}, {1.2f, 1.5f}};
  for (const Row& r : rows) {
    ApplyZoomSliderValue(view, r.value);
    EXPECT_FLOAT_EQ(view.zoom, r.zoom);
    EXPECT_EQ(view.visibleExtentX, static_cast<int32_t>(1000.0f * view.zoom) + 6);
  }
}

// The status form keeps its 400-pixel width, sits 32 pixels in from the screen's right edge or
// from the 224-pixel side screens (right at 1248 or 1024), and ends 230 pixels above the foot, at
// 794.
TEST_F(MainLayoutTest, TheStatusLinesKeepClearOfTheEdgeAndTheSideScreens) {
  Control* form = new Control(ControlInit{.tag = "STATMAP", .width = 400, .height = 90});
  ControlAddChild(g_ui.rootPanel, form);
  g_screens.statMap.currentForm = form;
  for (const int32_t side : {0, 1}) {
    g_uiOptions.sidescreens = side;
    LayoutStatusOverlay();
    const plat::Rect r = ControlAbsoluteRect(form);
    EXPECT_EQ(r.right, 1280 - 32 - 224 * side);
    EXPECT_EQ(r.bottom, 1024 - 230);
    EXPECT_EQ(r.right - r.left, 400);
  }
  g_screens.statMap.currentForm = nullptr;
  delete form;
}

// With border id 1, eight of the nine pieces show; with id 0 none show, yet the pieces are still
// placed around the 1280 x 1000 pane and the form spans its width.
TEST_F(MainLayoutTest, TheBorderFramesTheMapPaneWhileItIsOn) {
  // The map pane 1280 x 1000: the corners 56 wide, the sides 4 thick.
  g_uiOptions.sidescreens = 0;
  ApplySideScreensLayout(g_mapView);
  Control* form = new Control(ControlInit{.tag = "MAPBORD", .width = 1024, .height = 768});
  for (int32_t id = 1; id <= 9; ++id) ControlAddChild(form, new Control(ControlInit{.id = id}));
  Screen& border = *g_screens.mapBorder;
  border.currentForm = form;
  struct Row {
    int32_t id, shown;
    Quad piece6, piece9;
  } rows[] = {{1, 8, {1276, 0, 1280, 996}, {1224, 996, 1280, 1000}}, {0, 0, {1276, 0, 1280, 996}, {1224, 996, 1280, 1000}}};
  for (const Row& r : rows) {
    border.id = r.id;
    border.OnOpen();
    int32_t shown = 0;
    for (int32_t id = 1; id <= 9; ++id) shown += FormFindControlById(form, id)->Hidden() ? 0 : 1;
    EXPECT_EQ(shown, r.shown);
    const plat::Rect six = FormFindControlById(form, 6)->rect, nine = FormFindControlById(form, 9)->rect;
    EXPECT_EQ((Quad{six.left, six.top, six.right, six.bottom}), r.piece6);
    EXPECT_EQ((Quad{nine.left, nine.top, nine.right, nine.bottom}), r.piece9);
    EXPECT_EQ(form->rect.right, 1280);
  }
  border.currentForm = nullptr;
  delete form;
}

// With side screens on and the dock closing, the right column's second box takes the filter bar
// whenever it is shown, else the combat odds while selection orders show, else the hex info popup.
TEST_F(MainLayoutTest, TheSidePanelBoxShowsTheFilterTheOddsOrTheHex) {
  // The dock closing to depth 0 beside the side screens.
  ScreenSet& s = g_screens;
  std::array<Screen*, 3> screens{s.filterBar.get(), &s.combatOdds, &s.hexInfoPopup};
  // Bare forms so the box can hold each screen's form; they are deleted and unhooked at the end.
  for (Screen* screen : screens) screen->form = new Control(ControlInit{.tag = screen->formName});
  struct Row {
    int32_t filterShown, ordersShown;
    Screen* shown;
  } rows[] = {{1, 1, s.filterBar.get()}, {0, 1, &s.combatOdds}, {0, 0, &s.hexInfoPopup}, {1, 0, s.filterBar.get()}};
  g_uiOptions.sidescreens = 1;
  for (const Row& r : rows) {
    s.minimapBar.filterShown = r.filterShown;
    s.selectionOrdersShown = r.ordersShown;
    g_ui.panelDepth = 1;
    SetPanelDepth(0, 1, g_mapView);
    EXPECT_EQ(g_ui.rightBoxes[1]->firstChild, r.shown->form) << r.filterShown << r.ordersShown;
  }
  s.minimapBar.filterShown = s.selectionOrdersShown = 0;
  for (Screen* screen : screens) {
    delete screen->form;
    screen->form = screen->currentForm = nullptr;
  }
}

// The dock's deselection of its radio buttons.
TEST(DockRadioButtons, OnlySelectedRadioButtonsAreDeselected) {
  // Only a control flagged both radio and button loses its selected bit; the hidden bit stays, and
  // the dirty bit the call may set is masked out of the check.
  struct Row {
    uint32_t flags, state, wantState;
  };
  const Row rows[] = {
      {kCtlRadio | kCtlButton, kStateSelected, 0},
      {kCtlRadio | kCtlButton, kStateSelected | kStateHidden, kStateHidden},
      {kCtlRadio | kCtlButton, kStateHidden, kStateHidden},
      {kCtlRadio, kStateSelected, kStateSelected},
      {kCtlButton, kStateSelected, kStateSelected},
  };
  for (const Row& r : rows) {
    Control control;
    control.flags = r.flags;
    control.state = r.state;
    UnselectToggleControl(&control);
    EXPECT_EQ(control.state & ~kStateDirty, r.wantState) << std::hex << r.flags << " " << r.state;
  }
  // A null control must be accepted without crashing.
  UnselectToggleControl(nullptr);
}

}  // namespace
}  // namespace main_layout_test
