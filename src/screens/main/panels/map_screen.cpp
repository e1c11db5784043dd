/*
 * Shows the selected hex in a map header: its name or X/Y position, owner and loyalty, and the map
 * picture, which it draws itself. MapScreen builds on the header with tab buttons for build,
 * units, facility info and terrain, and each tab shows a side panel docked beside it. Refresh
 * shows or hides those tabs according to what the selected hex holds, read under the simulation
 * lock. When another hex is selected while a facility panel is docked, Refresh swaps in the right
 * facility panel. ChooseAutoSidePanel picks a panel from the tab the player last chose
 * (selectedTab) or from the hex's contents, presses that tab quietly and keeps its id in autoTab,
 * which any tab press by the player clears. A plain variant keeps only the header, centring on the
 * hex name and reshowing on tab ids.
 */
#include "screens/main/panels/map_screen.h"

#include <cstdio>
#include <cstring>

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/le_bytes.h"
#include "records/unit_record.h"
#include "screens/common/hex_cell_lookup.h"
#include "screens/common/region_row.h"
#include "screens/common/units/unit_list_fields.h"
#include "screens/docked_panels.h"
#include "screens/common/frame/command_bars.h"
#include "screens/main/panels/hex_closeup.h"
#include "screens/common/frame/main_layout.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/frame/map_selection.h"
#include "screens/common/frame/side_bars.h"
#include "screens/main/map/map_view.h"
#include "screens/screen_set.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/screen_reopen.h"
#include "ui/string_control.h"
#include "screens/common/units/unit_lists.h"
#include "world/unit_class.h"
#include "world/hex_extra.h"
#include "world/object_hex.h"
#include "world/text/ui_options.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {


// A current hex of (0,0) stands for no selection; any other coordinate counts as a selected hex.
bool AnyHexSelected() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const HexPosition& hex = g_world.gameState.currentHex;
  return hex.x != 0 || hex.y != 0;
}

// Only string and text controls carry a text colour; a null control or any other kind is left
// untouched.
void SetTextColour(Control* c, uint32_t colour) {
  if (c && (c->kind == kKindString || c->kind == kKindText)) static_cast<StringControl*>(c)->textColour = colour;
}

// Presses one of the tab buttons (without telling anyone); its id.
int32_t PressTab(Control* form, const char* tag) {
  Control* c = form ? FormFindControlByTag(form, tag) : nullptr;
  // Returns 0 when the form or the tagged control is missing, so autoTab then names no tab.
  if (!c) return 0;
  SetControlFlag(c, kStateSelected, 1);
  return c->id;
}

}  // namespace

// Class index of the lead the local player can see on the selected hex; Refresh treats 0 as no
// facility.
int32_t SelectedHexFacilityClass() {
  plat::CriticalSectionLock lock(g_simulationLock);
  return VisibleLeadClass(g_world, SelectedCell(g_world));
}

// Walks every chain that starts from the stack's chainB heads through nextInChainB, counting units
// not flagged gone that the local player can see; a missing cell or stack counts 0.
int32_t SelectedHexVisibleUnits() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  const HexCell* cell = SelectedCell(g_world);
  if (!cell || !cell->stack) return 0;
  int32_t count = 0;
  for (const UnitRecord* head : cell->stack->chainB)
    for (const UnitRecord* unit = head; unit; unit = unit->nextInChainB)
      if (!(unit->unitFlags & kUnitGone) && LocalPlayerSeesUnit(w, *unit)) ++count;
  return count;
}

// Sets the map view's second-level panel depth to 1, clears the command bar's docked-panel marker
// once no panel depth remains, and updates the mail bar's pop-up button.
void ScreenSlotResetMapMode(ScreenSet& screens) {
  SetPanelDepth(kDockLevelSecond, 1, g_mapView);
  if (g_ui.panelDepth == 0) screens.cmdBar.dockedPanelMarker = 0;
  UpdatePopupButton(screens.mailBar);
}

// With no form attached, every tag lookup returns null.
Control* MapHeaderScreen::Find(const char* tag) const {
  return currentForm ? FormFindControlByTag(currentForm, tag) : nullptr;
}

// Caches the header's controls by tag once a form is attached; any missing tag leaves its pointer
// null.
void MapHeaderScreen::BindControls() {
  ownerRow = Find("FLAG");
  loyaltyRow = Find("LFLAG");
  nameText = Find("HEXNAME");
  mapPicture = Find("HEXPIC");
  parentBox = Find("PARENT1");
  // Owner-drawn and always redrawn, so OnDrawControl repaints the map into the picture on every
  // pass.
  if (mapPicture) mapPicture->flags |= kCtlOwnerDraw | kCtlAlwaysRedraw;
}

void MapHeaderScreen::OnDrawControl(Control* control, int32_t) {
  // Only the cached map picture is drawn, filling the control's absolute rectangle with the map
  // view's base.
  if (!control || control != mapPicture) return;
  DrawMapBase(g_mapView, ControlAbsoluteRect(control));
}

// Scans tab ids from terrain down to build and keeps the first selected one, skipping the id
// passed in, so a tab that was pressed automatically is not recorded as the player's choice; if no
// tab is selected, selectedTab keeps its old value.
void MapHeaderScreen::RecordSelectedTab(int32_t ignored) {
  Control* f = currentForm;
  for (int32_t tab = kMapTabTerrain; tab >= kMapTabBuild; --tab) {
    if (tab == ignored) continue;
    // The form itself is tested when its own id is the tab id.
    Control* c = f && f->id == tab ? f : FormFindControlById(f, tab);
    if (c && c->Selected()) {
      selectedTab = tab;
      return;
    }
  }
}

bool MapHeaderScreen::FillHeader() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const HexCell* cell = SelectedCell(g_world);
  // Without a selected cell, the name, owner row and HIDEBOX are hidden and false is returned.
  if (!cell) {
    for (Control* c : {nameText, ownerRow, Find("HIDEBOX")}) SetHidden(c, true);
    return false;
  }
  const World& w = g_world;
  const int32_t owner = CellOwner(cell->word);
  FillRegionRow(ownerRow, "Owned by ", owner);
  // The buffer is zeroed and strncpy is capped at kHexNameMax, so the last byte stays a terminator
  // even when the stored name is long.
  char name[kHexNameMax + 1] = {};
  const HexExtra* extra = cell->stack ? cell->stack->extra : nullptr;
  if (extra && extra->text) std::strncpy(name, extra->text, kHexNameMax);
  const bool named = name[0] != 0;
  // An unnamed hex shows its position split from the cell index by map width: index 1234 on width
  // 100 gives X:034 Y:012. A width of 0 or less is read as 1.
  if (!named) {
    const uint32_t index = w.gameState.currentHex.cellIndex;
    const uint32_t width = w.mapWidth > 0 ? static_cast<uint32_t>(w.mapWidth) : 1;
    std::snprintf(name, sizeof name, "X:%03u Y:%03u", index % width, index / width);
  }
  if (nameText) {
    nameText->SetText(name);
    SetTextColour(nameText, named ? kHexNameColour : kHexPositionColour);
  }
  const int32_t loyalTo = CellLoyalTo(cell->word);
  // HIDEBOX hides the loyalty row when loyalty matches ownership; the loyalty row is only refilled
  // when they differ.
  SetHidden(Find("HIDEBOX"), loyalTo == owner);
  if (loyalTo != owner) FillRegionRow(loyaltyRow, "Loyal to ", loyalTo);
  SetHidden(nameText, false);
  SetHidden(ownerRow, false);
  return true;
}

MapScreen::MapScreen() : MapHeaderScreen("MAP1", FormLookups{.tags = kMapScreenTags, .ids = kMapScreenIds}) {
  // Hooks the screen into the bottom box of the main dock level.
  hostLink = &g_ui.bottomBoxes[kDockLevelMain];
}

void MapScreen::OnOpen() {
  // Passing autoTab keeps an automatically pressed tab from becoming the remembered choice. With
  // the bmapautopanel2 option the side panel is then chosen again from scratch.
  RecordSelectedTab(autoTab);
  if (g_uiOptions.bmapautopanel2) ChooseAutoSidePanel(1);
  Screen& hexPopup = g_screens.hexInfoPopup;
  ReopenScreen(hexPopup);
}

void MapScreen::ChooseAutoSidePanel(int32_t reset) {
  if (reset) currentSidePanel = nullptr;
  // While a map placement is active, the upgrade panel for the class being placed is shown and no
  // side panel is tracked.
  if (g_mapPlacement.active) {
    facilityUpgrade.Show(g_mapPlacement.classIndex, nullptr);
    currentSidePanel = nullptr;
    return;
  }
  if (!AnyHexSelected()) return;
  int32_t facility = 0, units = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    facility = SelectedHexFacilityClass();
    units = SelectedHexVisibleUnits();
  }
  // A remembered facility tab wins only if the hex has a facility, and a remembered terrain tab
  // always wins. Otherwise units come first, then facility, then terrain: with a remembered build
  // tab, 3 visible units and a facility, units are chosen.
  enum { kFacility, kUnits, kTerrain } choice;
  if (selectedTab == kMapTabFacility && facility) {
    choice = kFacility;
  } else if (selectedTab == kMapTabTerrain) {
    choice = kTerrain;
  } else {
    choice = units > 0 ? kUnits : facility ? kFacility : kTerrain;
  }
  if (choice == kFacility) {
    // The tab is pressed without notification and its id kept in autoTab, so the next OnOpen skips
    // it.
    autoTab = PressTab(currentForm, "UGINFOBUT");
    ShowFacilitySidePanel();
    return;
  }
  autoTab = PressTab(currentForm, choice == kUnits ? "UNITBUT" : "TERRAINBUT");
  Screen& target = choice == kUnits ? static_cast<Screen&>(this->units) : hexInfo;
  // A panel that is already tracked is refreshed in place instead of being shown again.
  if (currentSidePanel == &target) {
    target.Refresh();
  } else {
    target.Show(kKeepScreenId, nullptr);
    currentSidePanel = &target;
  }
}

// Clears the remembered panel and tab choices and deselects every tab from build to terrain, so a
// new game starts with no tab chosen.
void MapScreen::ForgetGame() {
  currentSidePanel = nullptr;
  selectedTab = 0;
  autoTab = 0;
  for (int32_t tab = kMapTabBuild; tab <= kMapTabTerrain; ++tab)
    if (Control* c = currentForm ? FormFindControlById(currentForm, tab) : nullptr) SetControlFlag(c, kStateSelected, 0);
}

// Returns null only when no cell is selected. The lead must be live, its class must open as a site
// and have some base room, slots or kind, and the local player must own the hex; then the panel
// follows the visible lead's base kind. Any other case, including a visible class with no record,
// gets the settlement panel.
Screen* MapScreen::FacilityPanelForSelectedHex() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const HexCell* cell = SelectedCell(g_world);
  if (!cell) return nullptr;
  const World& w = g_world;
  const UnitRecord* lead = cell->stack ? cell->stack->lead : nullptr;
  const UnitClassRecord* cls = lead && IsUnitLive(*lead) ? ClassRecordAt(w, lead->classIndex) : nullptr;
  const bool ownBase = cls && listfields::OpensAsSite(*cls) &&
                       (cls->baseRoom > 0.0f || cls->baseSlots || cls->baseKind) &&
                       CellOwner(cell->word) == w.gameState.localPlayer;
  const UnitClassRecord* visible = ownBase ? ClassRecordAt(w, VisibleLeadClass(w, cell)) : nullptr;
  if (!visible) return &settlement;
  switch (visible->baseKind) {
    case kBaseKindResearchCentre: return &researchCentre;
    case kBaseKindSilo: return &g_screens.siloSidePanel;
    case kBaseKindLaunchSite: return &launchSite;
    // An unlisted base kind goes to the base panel only when the class has base slots.
    default: return visible->baseSlots ? static_cast<Screen*>(&base) : &settlement;
  }
}

void MapScreen::ShowFacilitySidePanel() {
  if (g_mapPlacement.active) {
    facilityUpgrade.Show(g_mapPlacement.classIndex, nullptr);
    currentSidePanel = nullptr;
    return;
  }
  Screen* target = FacilityPanelForSelectedHex();
  // Tracks the shown panel as currentSidePanel, so FollowSelectedHex can replace it later.
  if (!target) return;
  target->Show(kKeepScreenId, nullptr);
  currentSidePanel = target;
}

void MapScreen::FollowSelectedHex() {
  Screen* shown = currentSidePanel;
  // Acts only when the tracked panel's form is docked in the second level's host and is one of the
  // five facility panels; unit and terrain panels are left to RefreshDockedPanels.
  if (!shown || g_mapPlacement.active || !shown->currentForm) return;
  if (shown->currentForm->parent != DockHost(g_screens, kDockLevelSecond)) return;
  const bool facilityPanel = shown == &settlement || shown == &base || shown == &researchCentre ||
                             shown == &launchSite || shown == &g_screens.siloSidePanel;
  if (!facilityPanel) return;
  Screen* wanted = FacilityPanelForSelectedHex();
  // The panel is replaced only when the new hex needs a different one.
  if (wanted && wanted != shown) ShowFacilitySidePanel();
}

void MapScreen::Refresh() {
  // Another hex chosen while a facility's panel is docked: the panel of
  // that hex's facility takes its place rather than being refilled.
  if (AnyHexSelected()) FollowSelectedHex();
  RefreshDockedPanels(g_screens, 0);
  static constexpr const char* kButtons[] = {"UPGRADEBUT", "UNITBUT", "UGINFOBUT", "TERRAINBUT"};
  // With no hex selected, all four tabs are hidden and FillHeader hides the header fields.
  if (!AnyHexSelected()) {
    for (const char* tag : kButtons) SetHidden(Find(tag), true);
    FillHeader();
    return;
  }
  int32_t facility = 0, units = 0;
  plat::CriticalSectionLock lock(g_simulationLock);
  facility = SelectedHexFacilityClass();
  units = SelectedHexVisibleUnits();
  // Build and terrain always show for a selected hex; facility info needs a facility class, and
  // units needs at least one visible unit.
  SetHidden(Find("UPGRADEBUT"), false);
  SetHidden(Find("UGINFOBUT"), facility == 0);
  SetHidden(Find("UNITBUT"), units <= 0);
  SetHidden(Find("TERRAINBUT"), false);
  FillHeader();
}

void MapScreen::OnCommand(Control* control, int32_t id) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!control) return;
  // Any tab press clears autoTab, so the current tab counts as the player's own choice.
  if (id >= kMapTabBuild && id <= kMapTabTerrain) autoTab = 0;
  // A radio control that is now unselected closes pop-ups down to the main dock level instead of
  // opening a panel.
  if ((control->flags & kCtlRadio) && !control->Selected()) {
    PopPopupsTo(g_ui, kDockLevelMain);
    return;
  }
  if (ControlTagMatches(control->tag, "UPGRADEBUT")) {
    buildList.Show(kKeepScreenId, nullptr);
  } else if (ControlTagMatches(control->tag, "UGINFOBUT")) {
    ShowFacilitySidePanel();
  } else if (ControlTagMatches(control->tag, "UNITBUT")) {
    units.Show(kKeepScreenId, nullptr);
  } else if (ControlTagMatches(control->tag, "TERRAINBUT")) {
    hexInfo.Show(kKeepScreenId, nullptr);
  } else if (ControlTagMatches(control->tag, "NAMEBUT")) {
    g_screens.nameHex->Popup(kKeepScreenId, nullptr);
    // Deselected right away, so the name button acts as a push button.
    SetControlFlag(control, kStateSelected, 0);
  } else if (ControlTagMatches(control->tag, "HEXNAME")) {
    const HexPosition& hex = g_world.gameState.currentHex;
    CentreMapOnHex(g_mapView, PackHex(hex.x, hex.y));
  } else if (id >= kMapTabBuild && id <= kMapTabTerrain) {
    Show(kKeepScreenId, nullptr);
  }
}

void MapScreen::OnControlChange(Control* control, int32_t) {
  // Unselecting the build tab while a placement is active cancels that placement.
  if (control && ControlTagMatches(control->tag, "UPGRADEBUT") && !control->Selected() && g_mapPlacement.active)
    CancelMapPlacement(g_screens);
}

namespace {

// Header-only map screen with no side panels: the hex name centres the map, and tab ids reshow the
// screen.
class PlainMapScreen : public MapHeaderScreen {
 public:
  PlainMapScreen() : MapHeaderScreen("MAP1", FormLookups{.tags = kPlainMapScreenTags, .ids = {}}) {
    hostLink = &g_ui.bottomBoxes[kDockLevelMain];
  }
  void OnOpen() override {
    RecordSelectedTab();
    auto* buttons = reinterpret_cast<Screen*>(id);
    if (buttons && id != kKeepScreenId) buttons->AttachForm(Find("BUTPARENT"));
  }
  void Refresh() override {
    plat::CriticalSectionLock lock(g_simulationLock);
    FillHeader();
  }
  void OnCommand(Control* control, int32_t id) override {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (!control) return;
    if (ControlTagMatches(control->tag, "HEXNAME")) {
      const HexPosition& hex = g_world.gameState.currentHex;
      CentreMapOnHex(g_mapView, PackHex(hex.x, hex.y));
    } else if (id >= kMapTabBuild && id <= kMapTabTerrain) {
      Show(kKeepScreenId, nullptr);
    }
  }
};

}  // namespace

std::unique_ptr<Screen> MakePlainMapScreen() { return std::make_unique<PlainMapScreen>(); }
