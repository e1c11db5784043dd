/*
 * Connects the UI layer to the game's screens and map. It fills the global hook table with the
 * screen set's shared objects and with small functions that draw the map, decide whether a frame
 * is needed, route keys to the tutorial window and release map textures. InstallUiScreenHooks must
 * run before the UI calls any hook, because it also points the screen manager at the global map
 * view that every map hook dereferences through ui.mapView. DrawMap clears the view's redraw flags
 * that MapWantsFrame reads.
 */
#include "screens/screen_hooks.h"

#include "platform/messages.h"
#include "screens/main/map_input/edge_scroll.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/frame_bars.h"
#include "screens/frontend/tutorial_window.h"
#include "screens/keys/key_table.h"
#include "screens/common/frame/main_layout.h"
#include "screens/main/map/map_draw.h"
#include "screens/main/map/map_effects.h"
#include "screens/main/map/map_grid_bake.h"
#include "screens/main/map/map_imagery_tiles.h"
#include "screens/main/map/map_view.h"
#include "screens/main/bars/minimap_box.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/screen_manager.h"
#include "ui/ui_screen_hooks.h"
#include "world/world.h"

namespace {

// While the tutorial window is open it takes every key and returns true, and Escape also closes
// it. With the window closed it returns false, so the key goes on to the rest of the UI.
bool TutorialKeyDown(uint32_t key) {
  TutorialWindow& tutorial = g_screens.tutorial;
  if (!TutorialWindowOpen(tutorial)) return false;
  if (key == plat::kVkEscape) CloseTutorialWindow(tutorial);
  return true;
}

void SetMapPanelDepth(ScreenManager& ui, int32_t depth) { SetPanelDepth(depth, 0, *ui.mapView); }

void RefreshTitleBarScreen() { g_screens.titleBar->Refresh(); }

void DrawMap(ScreenManager& ui) {
  MapView& view = *ui.mapView;
  // A pending side-screen layout is applied before centring and drawing, so the draw and the
  // minimap box both use the new panes.
  if (view.layoutPending) ApplySideScreensLayout(view);
  CentreOnPendingHex(view);
  DrawMapView(view, 0);
  SyncMinimapViewBox(view);
  // Both flags are cleared only after the draw. This lets MapWantsFrame return false next time
  // unless layout, a pending hex, a running clock or effects still want a frame.
  view.redrawPending = view.minimapRedrawPending = 0;
}

// Drawn again under an animation only: the minimap's box has not moved, so
// the minimap is not marked to be drawn again.
void DrawMapWithin(ScreenManager& ui) {
  MapView& view = *ui.mapView;
  Control* minimap = view.minimapPane.currentForm;
  // With no current minimap form there is nothing to save or restore, so both saved values are 0
  // and are never written back.
  const uint32_t state = minimap ? minimap->state : 0, flags = minimap ? minimap->flags : 0;
  DrawMapView(view, 0);
  if (minimap) minimap->state = state, minimap->flags = flags;
}

bool MapWantsFrame(ScreenManager& ui) {
  // The view's flags and the game speed are read while holding the simulation lock.
  plat::CriticalSectionLock lock(g_simulationLock);
  MapView& view = *ui.mapView;
  if (view.layoutPending || view.redrawPending || view.minimapRedrawPending || view.pendingCentreHex) return true;
  // A running clock moves units and ends days; a paused one leaves the map
  // as it is but for the effects still playing.
  return GameSpeedNow(g_world.gameState) != 0 || CountMapEffects(view) > 0;
}

void ReleaseMapTextures() {
  ReleaseMapImagery(g_mapImagery);
  ReleaseMapGridBake();
}

}  // namespace

void InstallUiScreenHooks(ScreenSet& screens, ScreenManager& ui) {
  UiScreenHooks& hooks = g_uiScreenHooks;
  hooks.popupFrames = &screens.popupFrames;
  hooks.tooltip = &screens.tooltip;
  hooks.pollRing = &screens.pollRing;
  hooks.keyRows = GameKeyRows;
  hooks.tutorialKeyDown = TutorialKeyDown;
  hooks.setPanelDepth = SetMapPanelDepth;
  hooks.frameRateChanged = RefreshTitleBarScreen;
  hooks.editorFrame = ScrollEditorPalettes;
  hooks.edgeScroll = EdgeScrollMap;
  hooks.drawMap = DrawMap;
  hooks.drawMapWithin = DrawMapWithin;
  hooks.mapWantsFrame = MapWantsFrame;
  hooks.drawEditorOverlay = DrawEditorBrush;
  hooks.releaseTextures = ReleaseMapTextures;
  // The map hooks dereference ui.mapView without a check, so it must be set here before any of
  // them runs.
  ui.mapView = &g_mapView;
}
