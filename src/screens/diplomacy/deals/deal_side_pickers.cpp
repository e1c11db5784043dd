/*
 * Drives two pickers for a deal. The area picker shows one hex-area tag: only that tag's box,
 * drawn in the tag's player colour, is visible. The map overlay is limited to that tag, the map is
 * centred on its first hex, and the panel shows the tag's population, area and hex count. The
 * region picker resets its list on open and clears the REGIONPICK text when the list's selection
 * goes back to none.
 */
#include "screens/diplomacy/deals/deal_side_pickers.h"

#include "app/number_text.h"
#include "screens/diplomacy/areas/hex_area.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/frame/map_view_state.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace {

// Ids outside 0..kDealAreaTagsShown-1 fall back to tag 0.
int32_t AreaTagOf(intptr_t id) { return id >= 0 && id < kDealAreaTagsShown ? static_cast<int32_t>(id) : 0; }

void CentreOnTag(int32_t tag) {
  const uint32_t first = PackedFirstHex(g_screens.hexAreas.tags[tag]);
  // (0, 0) is also an empty tag's first hex: nothing to show then.
  if (first != 0 && g_ui.mapView) CentreMapOnHex(*g_ui.mapView, first);
}

}  // namespace

void DealAreaPicker::BindControls() {
  // Each tag's box in the colours the map draws that tag in.
  for (int32_t t = 0; t < kDealAreaTagsShown; ++t)
    if (Control* box = FormFindControlById(currentForm, t + 1))
      for (uint32_t& colour : box->outlines) colour = g_uiOptions.playercolor[t + 1];
}

void DealAreaPicker::OnOpen() {
  const int32_t tag = AreaTagOf(id);
  // Only the box of the current tag stays visible.
  for (int32_t t = 0; t < kDealAreaTagsShown; ++t) SetHidden(FormFindControlById(currentForm, t + 1), t != tag);
  RecountHexAreas(g_screens);
  g_uiOptions.areaTagOverlay = 1;
  // A mask with a single bit, e.g. tag 2 gives 0b100, so the overlay draws that tag alone.
  g_uiOptions.areaTagMask = static_cast<uint8_t>(1u << tag);
  CentreOnTag(tag);
}

void DealAreaPicker::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const AreaTagRecord& r = g_screens.hexAreas.tags[AreaTagOf(id)];
  // hexScale is widened to 64 bits before squaring, as the next line needs.
  const int64_t hexKm = g_world.mapHeader.hexScale;
  SetFigure(FormFindControlByTag(currentForm, "POP"), r.population);
  // Hexes times the hex's square kilometres passes 32 bits on a large map.
  SetFigure(FormFindControlByTag(currentForm, "AREA"), static_cast<double>(r.hexCount * hexKm * hexKm));
  // The population, area and hex count all come from the same tag record, read under the
  // simulation lock.
  SetFigure(FormFindControlByTag(currentForm, "HEXES"), r.hexCount);
}

void DealAreaPicker::OnCommand(Control* control, int32_t) {
  if (control && ControlTagMatches(control->tag, "CENTER")) CentreOnTag(AreaTagOf(id));
}

void DealRegionPicker::BindControls() {
  regions = MakeListBox("REGIONLIST", 0, currentForm, kListIndicators, this);
}

void DealRegionPicker::OnOpen() {
  if (!regions) return;
  // Each open starts the list with no region picked and at the top.
  regions->selectedId = 0;
  regions->scrollOffset = 0;
}

void DealRegionPicker::OnControlChange(Control* control, int32_t) {
  // Only a change that leaves the region list with no selection clears the pick text.
  if (control != regions || !regions || regions->selectedId != 0) return;
  if (Control* pick = FormFindControlByTag(currentForm, "REGIONPICK")) pick->SetText("");
}
