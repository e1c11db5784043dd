/*
 * Decides, for one unit class, whether the local player can build it at a site, research it, or
 * neither, and shows the matching panel inside a pop-up. UnitBuildPopup takes the class index as
 * its id, opens the class sheet, stats, extras and filter panels in its host controls, and on each
 * Refresh asks ChooseDesignPanel which panel belongs in panelHost. The build site panel lists the
 * local player's production facilities and passes its commands to the shared build list code; the
 * filter panel writes the player's filtered and favourite bits; the research panel shows cost,
 * time, prerequisites and pursued design projects, and starts research. World reads are made under
 * g_simulationLock, and project lists are walked under the world's projects lock as well.
 */
#include "screens/military/production/unit_build_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/duration_text.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/frame/map_selection.h"
#include "screens/common/hex_cell_lookup.h"
#include "screens/common/units/class_icon.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/common/research_queue.h"
#include "screens/common/units/unit_lists.h"
#include "screens/common/units/build_item_row.h"
#include "screens/common/units/unit_header.h"
#include "screens/screen_set.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "sim/research_path.h"
#include "sim/sim_ui_link.h"
#include "sim/simulation_lock.h"
#include "ui/bitmap_control.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/list_refill.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "units/unit_queries.h"
#include "world/data_tables.h"
#include "world/id_lookups.h"
#include "world/list_holder.h"
#include "world/list_items.h"
#include "world/record_helpers.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"
#include "world/local_player.h"

namespace {

constexpr uint32_t kBuildMarkAlpha = 0x8C000000u;
constexpr uint32_t kMarkColour = 0xFF007D00u;
// Research slower than this a day gives no useful estimate.
constexpr float kSlowestResearchRate = 0.01f;
constexpr int32_t kProductionFacility = 4;

// Tag names the FormLookups resolve for each screen's form; Tag() calls below use these names.
constexpr const char* kPopupTags[] = {"SUBPARENT2", "SUBPARENT3", "SUBPARENT4", "SUBPARENT4B",
                                      "SUBPARENT5", "PAR3C",      "UNITPIC",    "NEXTBUT",
                                      "PREVBUT",    "CLOSEBUT"};
constexpr const char* kSiteTags[] = {"LIST5", "BASEPIC", "QTY", "BUILD", "HIDEBASE", "STATUS", "QUEUE", "CAPACITY"};
constexpr const char* kFilterTags[] = {"FILTER", "FAV"};
constexpr const char* kResearchTags[] = {"LIST1", "GRIDTECH", "COST", "RESTIME", "RUNITNAME",
                                         "HEADER1", "TECH1", "TECH2", "BEGIN"};


// Null when there is no cell or the cell has no unit stack.
const UnitRecord* Lead(const HexCell* cell) {
  const HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  return stack ? stack->lead : nullptr;
}

// A hex's lead counts as a facility present: not gone and of a class.
bool Present(const UnitRecord* lead) { return lead && !(lead->unitFlags & kUnitGone) && lead->classIndex != 0; }

// The site list's row values are unit ids. This maps the selected id to that unit's map cell, and
// gives null when nothing is selected, the id is unknown or the unit is gone.
const HexCell* SiteCell(ListBoxControl* sites) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!sites || sites->selectedValue == 0) return nullptr;
  const UnitRecord* u = FindUnitById(g_world, static_cast<uint32_t>(sites->selectedValue));
  return u && !(u->unitFlags & kUnitGone) ? UnitCellOnMap(g_world, *u) : nullptr;
}

// Linear scan that selects the first row carrying the value. If no row matches, the selection is
// left as it was.
void Select(ListBoxControl* list, intptr_t value) {
  for (Control* row = list->firstRow; row; row = ListNextRow(list, row)) {
    if (ListRowValue(row) == value) {
      ListSelectItem(0, list, row, 0);
      return;
    }
  }
}

}  // namespace

// Checks that a design can still be newly researched. The player's tech level is truncated before
// comparing: 3.7 becomes 3, so a class of level 4 fails and one of level 3 passes. A
// buildThreshold of 0 sets no upper limit; a threshold of 2 rejects a player at level 3. With no
// valid player the level is 0, so only level-0 classes pass, and they return true before any mask
// checks.
bool DesignResearchable(const World& world, int32_t player, int32_t classIndex) {
  const UnitClassRecord* cls = ClassRecordAt(world, classIndex);
  if (!cls || cls->name[0] == 0 || (cls->flags & kClassFacility)) return false;
  if ((cls->flags & kClassObsolete) && SimUiMode() == kSimUiInGame) return false;
  if ((cls->flags >> 31) & 1u) return false;  // the class's top bit bars it from research
  const bool hasPlayer = player >= 0 && player < kMaxPlayers;
  const float level = hasPlayer ? std::trunc(world.players[player].techLevel) : 0.0f;
  if (level < static_cast<float>(cls->level)) return false;
  if (!hasPlayer) return true;
  // The class's availability bits must overlap the player's class mask.
  if (!(cls->availability & world.players[player].classMask)) return false;
  // A design that is already buildable, or already has an open project, is not offered for
  // research again.
  if (ClassAvailabilityByte(world, player, classIndex) & (kDesignAvailable | kRowProjectOpen)) return false;
  return cls->buildThreshold == 0 || level <= static_cast<float>(cls->buildThreshold);
}

// Precedence: an available design always gets the build site panel, even if a project is also
// open. Otherwise an open project, or a design that can still be researched, gets the research
// panel. An out-of-range player reads as no bits.
DesignPanel ChooseDesignPanel(const World& world, int32_t player, int32_t classIndex) {
  const uint8_t bits = player >= 0 && player < kMaxPlayers ? ClassAvailabilityByte(world, player, classIndex) : 0;
  if (bits & kDesignAvailable) return DesignPanel::kBuildSite;
  if (bits & kRowProjectOpen) return DesignPanel::kResearch;
  return DesignResearchable(world, player, classIndex) ? DesignPanel::kResearch : DesignPanel::kNone;
}

// Walks the player's circular project list from the entry after the head until it returns to the
// head or hits null, and returns the first design project for the class. Callers in this file hold
// the projects lock while calling it.
const ProjectEntry* FindDesignProject(const World& world, int32_t player, int32_t classIndex) {
  if (player < 0 || player >= kMaxPlayers || classIndex < 0) return nullptr;
  const ListNode& head = world.projectLists[player];
  for (const ListNode* node = head.next(); node && node != &head; node = node->next()) {
    const auto* entry = static_cast<const ProjectEntry*>(node);
    if (entry->kind == kProjectDesign && entry->index == static_cast<uint32_t>(classIndex)) return entry;
  }
  return nullptr;
}

bool DesignUnderResearch(const World& world, int32_t player, int32_t classIndex) {
  return player >= 0 && (ClassAvailabilityByte(world, player, classIndex) & kRowProjectOpen);
}

// Takes the projects lock for the walk. Returns 0 when the player has no design project for the
// class.
uint32_t DesignProjectId(World& world, int32_t player, int32_t classIndex) {
  WorldLockGuard hold(world, kLockProjects);
  const ProjectEntry* entry = FindDesignProject(world, player, classIndex);
  return entry ? entry->id : 0;
}

// ---- the pop-up ----

UnitBuildPopup::UnitBuildPopup() : Screen("POPUP_MILITARY2", FormLookups{.tags = kPopupTags, .ids = {}}) {}

// Host controls that the docked screens are shown into, in OnOpen and Refresh.
void UnitBuildPopup::BindControls() {
  sheetHost = Tag(currentForm, "SUBPARENT2");
  statsHost = Tag(currentForm, "SUBPARENT3");
  panelHost = Tag(currentForm, "SUBPARENT4");
  filterHost = Tag(currentForm, "SUBPARENT4B");
  projectHost = Tag(currentForm, "SUBPARENT5");
  extraHost = Tag(currentForm, "PAR3C");
  BindUnitPictureAndStepping(currentForm);
}

// Marking parameterList's current entry lets the next and previous buttons step from this class.
void UnitBuildPopup::OnOpen() {
  if (parameterList) parameterList->current = id;
  SetHidden(Tag(currentForm, "NEXTBUT2"), true);
  SetHidden(Tag(currentForm, "PREVBUT2"), true);
  // The pop-up's id is the class index, and the docked panels receive it.
  classIndex = static_cast<int32_t>(id);
  g_screens.unitClassSheet.Show(classIndex, sheetHost);
  g_screens.unitClassStats.classIndex = classIndex;
  // The stats panel reads its class from the field set above, so it is shown with id 0.
  g_screens.unitClassStats.Show(0, statsHost);
  g_screens.unitExtraFill.Show(classIndex, extraHost);
  g_screens.unitBuildFilter.Show(classIndex, filterHost);
  // Clearing this makes the next Refresh open the chosen panel afresh for the new class.
  shownPanel = nullptr;
}

// The panel choice is made under the lock; the controls are changed after it is released.
void UnitBuildPopup::Refresh() {
  if (!currentForm) return;
  DesignPanel panel = DesignPanel::kNone;
  bool underResearch = false;
  uint32_t project = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const int32_t local = LocalPlayerIndex(g_world);
    panel = ChooseDesignPanel(g_world, local, classIndex);
    underResearch = DesignUnderResearch(g_world, local, classIndex);
    // A project id is looked up only for the research panel, and only while a project is open.
    // techProgress is shown just when an id was found.
    if (panel == DesignPanel::kResearch && underResearch) project = DesignProjectId(g_world, local, classIndex);
  }
  SetHidden(panelHost, panel == DesignPanel::kNone);
  Screen* shown = nullptr;
  if (panel == DesignPanel::kBuildSite) {
    SetHidden(filterHost, false);
    SetHidden(projectHost, true);
    shown = &g_screens.unitBuildSite;
  } else if (panel == DesignPanel::kResearch) {
    SetHidden(filterHost, true);
    SetHidden(projectHost, !underResearch);
    if (project != 0) g_screens.techProgress->Show(static_cast<intptr_t>(project), projectHost);
    shown = &g_screens.unitResearch[0];
  }
  // A panel is opened when it comes into the host; opening it again on every
  // refresh would lose its site selection and hide its BUILD each time.
  if (shown && shown != shownPanel) {
    // The build site panel gets id 0 because its OnOpen reads the class from
    // g_screens.unitBuild.classIndex.
    shown->Show(shown == &g_screens.unitBuildSite ? 0 : classIndex, panelHost);
  } else if (shown) {
    shown->Refresh();
  }
  // Remembered so that the next Refresh can tell whether the panel changed.
  shownPanel = shown;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    if (const UnitClassRecord* cls = ClassRecordAt(g_world, classIndex)) FillUnitHeader(currentForm, nullptr, *cls, nullptr);
  }
  UpdateNextPrevButtons(parameterList, currentForm);
}

// Both button pairs step by one row through parameterList, although OnOpen hides NEXTBUT2 and
// PREVBUT2.
void UnitBuildPopup::OnCommand(Control* control, int32_t) {
  if (Is(control, "CLOSEBUT")) {
    Close(0);
  } else if (Is(control, "NEXTBUT") || Is(control, "NEXTBUT2")) {
    SelectListItem(*this, 1);
  } else if (Is(control, "PREVBUT") || Is(control, "PREVBUT2")) {
    SelectListItem(*this, -1);
  }
}

// ---- the build site panel ----

UnitBuildSitePanel::UnitBuildSitePanel() : Screen("POPUP_MILITARY2a", FormLookups{.tags = kSiteTags, .ids = {}}) {}

// Defaults of one unit at full strength, set before any open.
void UnitBuildSitePanel::BindControls() {
  sites = MakeListBox("LIST5", 0, currentForm, kListIndicators, this);
  picture = Tag(currentForm, "BASEPIC");
  state.quantity = 1;
  state.strength = 1.0f;
}

// If the class cannot be found, state.selected stays null and Refresh does nothing.
void UnitBuildSitePanel::OnOpen() {
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    state.selected = ClassRecordAt(g_world, g_screens.unitBuild.classIndex);
  }
  ShowBuildOptions(currentForm);
  OpenBuildList(currentForm, state, 0, nullptr);
}

// Rebuilds the site list on every refresh, restoring the scroll position and the saved selection
// so the player's choice survives.
void UnitBuildSitePanel::Refresh() {
  if (!currentForm || !state.selected) return;
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  const UnitClassRecord& cls = *state.selected;
  DrawBuildItemRow(currentForm, 0, cls, &state.strength, 0);
  if (!sites) return;
  const int32_t scroll = sites->scrollOffset;
  ListPrepareRows(sites);
  ListHolder found{};
  // Class kind 3 searches domain 2; every other kind is its own domain. For example, kind 3 gives
  // 2 and kind 1 gives 1.
  const int32_t domain = cls.kind == 3 ? 2 : cls.kind;
  CollectFacilitiesAvailableFirst(w, CollectFacilityArgs{.resultList = &found,
                                                         .list = sites,
                                                         .domain = domain,
                                                         .facilityKind = kProductionFacility,
                                                         .owner = LocalPlayerIndex(g_world)});
  // found is only a scratch holder, and it is emptied right after the collection.
  ListHolderClear(found);
  if (sites->savedSelection) ListApplyToItems(sites, *sites->savedSelection);
  sites->scrollOffset = scroll;
  ListLayoutRows(sites);
  // With no site chosen, the facility on the map's selected hex is picked when one is present
  // there.
  if (sites->selectedValue == 0) {
    const UnitRecord* lead = Lead(SelectedHexCell());
    if (Present(lead)) Select(sites, static_cast<intptr_t>(lead->id));
  }
  // BUILD stays hidden until a site is selected.
  SetHidden(Tag(currentForm, "BUILD"), sites->selectedValue == 0);
}

// Commands are ignored until a site is chosen. The site cell may still be null if the unit is
// gone, and it is passed on as is.
void UnitBuildSitePanel::OnCommand(Control* control, int32_t controlId) {
  if (!sites || sites->selectedValue == 0 || !control) return;
  const HexCell* site = nullptr;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    site = SiteCell(sites);
  }
  // For the list itself the value is the selected unit id; for any other control it is that
  // control's id.
  const int32_t value = control == sites ? static_cast<int32_t>(sites->selectedValue) : control->id;
  (void)controlId;
  OnBuildListCommand(currentForm, state, site, control, value, &g_screens.unitBuild, this);
}

// Strength and quantity edits go to the shared build list. Only a change of selection in the site
// list updates the site details.
void UnitBuildSitePanel::OnControlChange(Control* control, int32_t) {
  if (!control || !currentForm) return;
  if (Is(control, "STRSLDR") || Is(control, "QTY")) {
    // The shared list clamps a typed quantity to what one order may hold.
    OnBuildListChange(control, currentForm, state, 0, BuildListChange{});
    return;
  }
  if (control != sites) return;
  const bool selected = sites->selectedValue != 0;
  SetHidden(Tag(currentForm, "HIDEBASE"), !selected);
  if (!selected) return;
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  const HexCell* cell = SiteCell(sites);
  const UnitRecord* lead = Lead(cell);
  const int32_t local = LocalPlayerIndex(g_world);
  const bool present = Present(lead);
  // The lead's class is used when the facility sits on a cell the local player owns, or when it is
  // not provisional. For example, a provisional facility on another owner's cell shows a class-0
  // icon and a capacity of 0.
  const bool counts =
      present && cell && (CellOwner(cell->word) == local || !(lead->unitFlags & kUnitProvisional));
  const UnitClassRecord* kind = counts ? ClassRecordAt(w, lead->classIndex) : nullptr;
  // The lowest posture bit marks the facility as offline. STATUS is lit only for a present
  // facility that is online.
  const bool offline = present && (lead->ordersShown[kPostureBits] & 1u);
  SetControlFlag(Tag(currentForm, "STATUS"), kStateSelected, present && !offline ? 1 : 0);
  SetHidden(Tag(currentForm, "OFFLINE"), !offline);
  // The queue figure is shown only for a facility that is not provisional; otherwise it reads 0.
  const bool queue = counts && !(lead->unitFlags & kUnitProvisional);
  SetFormatted(Tag(currentForm, "QUEUE"), "%d", queue ? lead->leadValue : 0);
  SetFormatted(Tag(currentForm, "CAPACITY"), "%d", kind ? kind->baseSlots : 0);
  DrawUnitClassIcon(counts ? lead->classIndex : 0, nullptr, kind, picture, false, -1);
  SetHidden(Tag(currentForm, "BUILD"), false);
}

// Activating a site row opens that base's own pop-up, if its unit can still be found.
void UnitBuildSitePanel::OnActivate(Control* control, int32_t) {
  if (!control || control != sites || sites->selectedValue == 0) return;
  const UnitRecord* base = nullptr;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    base = FindUnitById(g_world, static_cast<uint32_t>(sites->selectedValue));
  }
  if (base) OpenBasePopup(g_screens, base, 0);
}

// ---- the filter panel ----

UnitBuildFilterPanel::UnitBuildFilterPanel() : Screen("POPUP_MILITARY2b", FormLookups{.tags = kFilterTags, .ids = {}}) {}

void UnitBuildFilterPanel::BindControls() {}

// Mirrors the stored bits into the two toggles. With no local player, or a class index outside the
// design row, both toggles are shown off.
void UnitBuildFilterPanel::OnOpen() {
  uint8_t bits = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const int32_t local = LocalPlayerIndex(g_world);
    if (local >= 0 && id >= 0 && id < g_world.gameState.designRowBytes)
      bits = ClassAvailabilityByte(g_world, local, static_cast<int32_t>(id));
  }
  SetControlFlag(Tag(currentForm, "FILTER"), kStateSelected, (bits & kDesignFiltered) ? 1 : 0);
  SetControlFlag(Tag(currentForm, "FAV"), kStateSelected, (bits & kDesignFavourite) ? 1 : 0);
}

// Any command rewrites both bits from the toggles' pressed state: both are cleared, then each
// pressed one is set again.
void UnitBuildFilterPanel::OnCommand(Control*, int32_t) {
  // The player's own marks: kept in the local copy, with no command.
  plat::CriticalSectionLock lock(g_simulationLock);
  const int32_t local = LocalPlayerIndex(g_world);
  if (local < 0 || id < 0 || id >= g_world.gameState.designRowBytes) return;
  uint8_t* row = DesignRow(g_world, local);
  if (!row) return;
  uint8_t& bits = row[id];
  bits = static_cast<uint8_t>(bits & ~(kDesignFiltered | kDesignFavourite));
  if (Pressed(Tag(currentForm, "FILTER"))) bits |= kDesignFiltered;
  if (Pressed(Tag(currentForm, "FAV"))) bits |= kDesignFavourite;
}

// ---- the research panel ----

UnitResearchPanel::UnitResearchPanel(const char* formName)
    : Screen(formName, FormLookups{.tags = kResearchTags, .ids = {}}) {}

// Keeps the low three bytes of the grid's first fill and replaces its top byte with
// kBuildMarkAlpha. The third fill copies the result, and text controls get the mark colour.
void UnitResearchPanel::BindControls() {
  projects = MakeListBox("LIST1", 0, currentForm, kListIndicators, this);
  if (Control* grid = Tag(currentForm, "GRIDTECH")) {
    grid->fills[0] = (grid->fills[0] & 0x00FFFFFFu) | kBuildMarkAlpha;
    grid->fills[2] = grid->fills[0];
    grid->flags |= kCtlShowFocus;
    if (IsStringKind(grid)) static_cast<StringControl*>(grid)->textColour = kMarkColour;
  }
}

namespace {

// The design's cost, time, prerequisites and the list of design projects;
// remembers the design's own project.
void FillResearchPanel(UnitResearchPanel& panel) {
  // The panel's id is the class index. An unknown class leaves every control untouched.
  Control* currentForm = panel.currentForm;
  ListBoxControl* projects = panel.projects;
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  const int32_t classIndex = static_cast<int32_t>(panel.id);
  const UnitClassRecord* cls = ClassRecordAt(w, classIndex);
  if (!cls) return;
  const int32_t local = LocalPlayerIndex(g_world);
  SetControlNumberText(1, 0, "", 1, "", 0, static_cast<double>(DesignResearchCost(*cls)), Tag(currentForm, "COST"));
  if (Control* time = Tag(currentForm, "RESTIME")) {
    const float rate = local >= 0 ? ResearchRate(w.players[local]) : 0.0f;
    // The negated comparison also treats a NaN rate as unknown. For example, a rate of 0.005 shows
    // UNKNOWN with RESTIME lit.
    const bool unknown = !(rate >= kSlowestResearchRate);
    SetControlText(time, unknown ? "UNKNOWN" : FormatDuration(DesignResearchDays(*cls, rate)).c_str());
    SetControlFlag(time, kStateSelected, unknown ? 1 : 0);
  }
  SetControlText(Tag(currentForm, "RUNITNAME"), cls->name);
  const uint8_t bits = local >= 0 ? ClassAvailabilityByte(w, local, classIndex) : 0;
  SetControlFlag(Tag(currentForm, "HEADER1"), kStateSelected, (bits & kRowProjectOpen) ? 1 : 0);
  // A tech index is named only when it is positive, below techCount, inside the techs table and
  // has non-empty text; otherwise the label reads "None". The second label is hidden for index 0,
  // but the first is always shown.
  for (int i = 0; i < 2; ++i) {
    const int16_t tech = cls->requiredTechs[i];
    const bool named = tech > 0 && tech < w.gameState.techCount && static_cast<size_t>(tech) < w.techs.size() &&
                       w.techs[static_cast<size_t>(tech)].name.get() && w.techs[static_cast<size_t>(tech)].name.c_str()[0];
    Control* c = Tag(currentForm, i == 0 ? "TECH1" : "TECH2");
    SetControlText(c, named ? w.techs[static_cast<size_t>(tech)].name.c_str() : "None");
    if (i == 1) SetHidden(c, tech == 0);
  }
  // The projects lock is held from here to the end, covering both the lookup and the list refill.
  WorldLockGuard hold(w, kLockProjects);
  const ProjectEntry* own = FindDesignProject(w, local, classIndex);
  panel.projectId = own ? own->id : 0;
  if (!projects) return;
  // The rows are rebuilt between these two calls so that the selection survives the refill.
  const ListPlace place = ClearKeepingSelections(projects);
  if (local >= 0) {
    const ListNode& head = w.projectLists[local];
    for (const ListNode* node = head.next(); node && node != &head; node = node->next()) {
      const auto* entry = static_cast<const ProjectEntry*>(node);
      // Only design projects that are pursued and not closed are listed. Each row's value is the
      // project's class index.
      if (entry->kind != kProjectDesign || !(entry->displayFlags & kProjectPursued) ||
          (entry->displayFlags & kProjectClosed))
        continue;
      const UnitClassRecord* k = ClassRecordAt(w, static_cast<int32_t>(entry->index));
      ListAddTextItem(projects, k ? k->name : "", static_cast<int32_t>(entry->index),
                      static_cast<intptr_t>(entry->index), 0, 0, 0);
    }
  }
  RestoreSelections(projects, place);
}

}  // namespace

// FillResearchPanel must run first, because it sets projectId for the queue row.
void UnitResearchPanel::Refresh() {
  if (!currentForm) return;
  FillResearchPanel(*this);
  // The queue row of the design's project: hold, resume, cancel, order.
  ResearchQueueListEvent(currentForm, projectId, static_cast<int32_t>(id), kProjectDesign);
}

// Lets the parent screens and the docked panels pick up the change.
void UnitResearchPanel::RefreshOwners() {
  NotifyParentScreenStates(this);
  RefreshDockedPanels(g_screens, 1);
}

void UnitResearchPanel::OnCommand(Control* control, int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!control) return;
  // Every control other than BEGIN is a queue button, and it acts only when the design has a
  // project.
  if (!Is(control, "BEGIN")) {
    if (projectId != 0) ResearchQueueButton(control, projectId, projects);
    RefreshOwners();
    return;
  }
  const int32_t local = LocalPlayerIndex(g_world);
  if (local < 0) return;  // no player of ours to research for
  const int32_t classIndex = static_cast<int32_t>(id);
  uint8_t group = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitClassRecord* cls = ClassRecordAt(g_world, classIndex);
    if (!cls) return;
    group = cls->typeByte;
    // Asks for the research path to this design for the local player.
    RequestResearchPath(g_world, local, static_cast<uint32_t>(classIndex), kProjectDesign);
  }
  RefreshOwners();
  // The news item carries the class index and the class's group byte.
  AddLocalNewsItem(g_world, g_world.players[local], kMsgDesignResearchBegun, 0,
                   MessageParams{.p1 = static_cast<uint32_t>(classIndex), .p2 = group});
}

// Activating a listed project opens that class: stock classes in the missile design view, other
// classes in the unit build pop-up.
void UnitResearchPanel::OnActivate(Control* control, int32_t) {
  if (!control || control != projects || projects->selectedValue == 0) return;
  const int32_t classIndex = static_cast<int32_t>(projects->selectedValue);
  bool stock = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const UnitClassRecord* cls = ClassRecordAt(g_world, classIndex);
    if (!cls) return;
    stock = (cls->flags & kClassStock) != 0;
  }
  Screen& popup = stock ? static_cast<Screen&>(g_screens.missileDesignView) : static_cast<Screen&>(g_screens.unitBuild);
  popup.Popup(classIndex, nullptr);
}
