/*
 * Handles the game's keyboard shortcuts: opening a department screen, passing the local seat to
 * the next player who takes part, opening the industry and unit-detail pop-ups, Escape, Backspace
 * and Space, and driving the map zoom slider and the unit filter. Handlers that read or change the
 * world take the simulation lock first; those that only move panels and pop-ups act on the screen
 * set and the manager passed in. Zoom changes go through the minimap bar's slider when its form
 * exists, so the slider and the map agree, and straight to the map view otherwise.
 */
#include "screens/keys/key_actions.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/threads.h"
#include "records/hex_unit_stack.h"
#include "records/le_bytes.h"
#include "records/unit_record.h"
#include "screens/docked_panels.h"
#include "screens/frontend/game_menu.h"
#include "screens/common/frame/main_layout.h"
#include "screens/main/panels/main_panels.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/frame/map_popups.h"
#include "screens/common/frame/map_selection.h"
#include "screens/main/map/map_view.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/screen_reopen.h"
#include "ui/slide_bar.h"
#include "screens/common/units/unit_lists.h"
#include "world/unit_class.h"
#include "world/text/ui_options.h"
#include "world/world.h"


namespace {

// Hex (0, 0) stands for no selection.
bool HexSelected(const HexPosition& hex) { return hex.x != 0 || hex.y != 0; }

// The zoom slider that SIDEBAR0 binds; null while its form is missing.
SlideBarControl* ZoomSlider() {
  Control* form = g_screens.minimapBar.currentForm;
  Control* control = form ? FormFindControlByTag(form, "MAPZOOMSLDR") : nullptr;
  return control && control->kind == kKindSlideBar ? static_cast<SlideBarControl*>(control) : nullptr;
}

}  // namespace

// Docks at depth 1, marks the command bar as holding this panel, lays out the side screens, then
// drops any map selection and pop-ups before the department screen reopens over them.
void OpenDepartmentScreen(ScreenManager& ui, int32_t panel) {
  Screen& screen = MainPanelScreen(g_screens, panel);
  SetPanelDepth(1, 1, *ui.mapView);
  g_screens.cmdBar.dockedPanelMarker = 1;
  g_screens.cmdBar.id = panel;
  ApplySideScreensLayout(*ui.mapView);
  ClearMapSelection(g_screens);
  CloseMapPopups(g_screens);
  ReopenScreen(screen);
}

void NextPlayerKey(ScreenManager& ui) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  GameState& state = w.gameState;
  // While a seat change is pending the key only flips the toggle between 0 and 1; a toggle above 1
  // is left as it is.
  if (state.seatPending != 0) {
    if (state.seatToggle <= 1) state.seatToggle ^= 1u;
    return;
  }
  // The cap keeps every index the loop visits below kMaxPlayers.
  const int32_t count = std::min(state.playerCount, kMaxPlayers - 1);
  if (count < 1) return;
  // One full cycle at most: with nobody taking part the local player stays.
  int32_t player = state.localPlayer;
  bool found = false;
  for (int32_t step = 0; step < count && !found; ++step) {
    // Wraps past the last player to 1, for example with a count of 3: local 3 goes to 1, local 1
    // to 2, and local 0 to 1.
    player = (player < 1 || player >= count) ? 1 : player + 1;
    found = TakesPart(w.players[player]);
  }
  if (!found) return;
  state.localPlayer = player;
  PlayerRecord& record = w.players[player];
  w.localPlayerRecord = &record;
  // The new local player's shown policy starts from its simulated one.
  record.displayPolicy = record.simPolicy;
  Control* root = ui.rootForm;
  if (!root || (root->state & kStateHidden)) return;
  if (Screen* screen = root->owner) {
    // The deferred bit is cleared so this Refresh takes effect now.
    screen->refreshRequest &= ~kScreenRefreshDeferred;
    screen->Refresh();
  }
  RedrawChildRing(ui, root);
  // Clears the flag UnitsChanged sets, since the root and its children were just redrawn.
  std::atomic_ref<int32_t>(ui.modal).store(0, std::memory_order_relaxed);
}

void IndustryKey(ScreenManager&) {
  // With no selected production object the pop-up opens with kKeepScreenId.
  intptr_t page = kKeepScreenId;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitRecord* object = SelectedLocalObject();
    const UnitClassRecord* cls = object ? ClassRecordAt(g_world, object->classIndex) : nullptr;
    if (cls && (cls->flags & kClassProduction)) {
      page = 0;
      if ((cls->flags & kClassSpecialWeaponB) && cls->hasExtra) {
        // The first of the largest needs; none above 0 leaves page 0.
        float best = 0.0f;
        // Needs are little-endian floats four bytes apart; the strict comparison keeps the first
        // of equal needs, so needs of 0, 2.5 and 2.5 give page 1.
        for (int i = 0; i < kProductCount; ++i) {
          const float need = le::LoadF32(cls->extra.data() + 4 * static_cast<size_t>(i));
          if (need > best) {
            best = need;
            page = i;
          }
        }
      }
    }
  }
  // The pop-up opens after the lock is released.
  g_screens.industry.Popup(page, nullptr);
}

void UnitPopupKey(ScreenManager&) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  const HexPosition& hex = w.gameState.currentHex;
  // Returns when no hex is selected or its cell index is past the world's cells.
  if (!HexSelected(hex) || hex.cellIndex >= w.cells.size()) return;
  ScreenParameterList list;
  int32_t seen = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    list.entries = FillHexUnitList(hex.cellIndex);
    const int32_t local = w.gameState.localPlayer;
    const bool localValid = local >= 0 && local < kMaxPlayers;
    const HexUnitStack* stack = w.cells[hex.cellIndex].stack;
    // Walks up to four unit chains of the hex's stack.
    for (int chain = 0; stack && chain < 4; ++chain)
      for (const UnitRecord* unit = stack->chainA[chain]; unit; unit = unit->nextInChainA) {
        if (!IsUnitLive(*unit)) continue;
        const bool own = localValid && unit->owner == local;
        // A live unit counts if the local player owns it, or if it is not provisional and the
        // local player can see it.
        if (own || (!(unit->unitFlags & kUnitProvisional) && localValid && LocalPlayerSeesUnit(w, *unit))) ++seen;
      }
  }
  // The pop-up gets ids: the unit may be gone by the time a page shows.
  if (seen > 0 && !list.entries.empty()) g_screens.unitDetail.Popup(list.entries.front(), &list);
}

void EscapeKey(ScreenManager&, int32_t editor) {
  // Escape first undoes map state; only when nothing is undone and outside the editor does it open
  // the game menu's main page.
  if (!UndoMapState(g_screens) && !editor) GameMenuActivate(g_screens.gameMenu, kGameMenuMainPage);
}

void BackspaceKey(ScreenManager& ui) {
  // With panels open, one level closes, for example from depth 2 to 1; otherwise an open side
  // pop-up closes the mail window.
  if (ui.panelDepth > 0) {
    ClosePanelsAbove(ui, ui.panelDepth - 1, 0);
  } else if (ui.sidePopupOpen) {
    ClosePopup(ui, g_screens.mailWindow);
  }
}

void SpaceKey(ScreenManager& ui, int32_t editor) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const HexPosition& hex = g_world.gameState.currentHex;
  // Centring needs the option and a selected hex; it still applies in the editor.
  if (g_uiOptions.bspacecentre && HexSelected(hex)) CentreMapOnHex(*ui.mapView, PackHex(hex.x, hex.y));
  if (editor || !g_uiOptions.bspacepanels) return;
  // Space closes every open panel when any is open, and otherwise shows the main panel.
  if (ui.panelDepth > 0) {
    PopPopupsTo(ui, 0);
  } else {
    ShowMainPanel(1, 0, g_screens);
  }
}

float ZoomSliderValue() {
  if (SlideBarControl* slider = ZoomSlider()) return SliderGetValueFloat(slider);
  // Without the slider, the value is derived from the view, zoom less its minimum.
  return g_mapView.zoom - g_mapView.zoomMin;
}

// Through the slider's notifying setter, so the map follows at once; the
// map alone while the side bar has no form.
void SetZoomSlider(float value) {
  MapView& view = *g_ui.mapView;
  const float top = view.zoomMax - view.zoomMin;
  // Clamped to 0 up to zoomMax minus zoomMin, for example 0 to 1.5 for a range of 0.5 to 2; a
  // range of zero or less pins the value at 0.
  value = std::clamp(value, 0.0f, top > 0.0f ? top : 0.0f);
  if (SlideBarControl* slider = ZoomSlider()) {
    SliderSetValueFloatNotify(slider, value);
  } else {
    ApplyZoomSliderValue(view, value);
  }
  // Both redraw flags are set on either path.
  view.redrawPending = 1;
  view.minimapRedrawPending = 1;
}

// A step moves from the current value and then goes through the same clamp.
void ZoomSliderStep(float step) { SetZoomSlider(ZoomSliderValue() + step); }

void SetUnitFilter(ScreenManager&, int32_t digit) {
  g_mapView.altDigitFilter = digit;
  g_screens.filterBar->Refresh();
}

