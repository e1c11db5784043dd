/*
 * Runs the map editor's file menu and its information panels. The menu maps item ids to load,
 * save, save as, a new world, quit and CSV table imports, and writes a backup of the map and game
 * first for load, new and quit. The scenario, map and files screens each attach to one box of the
 * info-modes screen in BindControls and show values from g_world, and the files panel also shows
 * the last region import's report. The commands and refreshes take g_simulationLock, and they take
 * it again inside nested calls, so the lock must let the same thread enter it again.
 */
#include "editor/editor_file_menu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/calendar.h"
#include "app/log.h"
#include "app/number_text.h"
#include "editor/editor_log.h"
#include "editor/editor_palette.h"
#include "editor/editor_screens.h"
#include "platform/paths.h"
#include "records/hex_cell.h"
#include "records/text_field.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "sim/game_stop.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"
#include "ui/panel_helpers.h"
#include "ui/scenario_file_set.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/game_file.h"
#include "world/map_file.h"
#include "world/people_file.h"
#include "world/tech_file.h"
#include "world/terrain_file.h"
#include "world/post_load.h"
#include "world/text/editor_imports.h"
#include "world/text/player_settings.h"
#include "world/text/people_bio.h"
#include "world/text/text_lists.h"
#include "world/text/ui_options.h"
#include "world/text/world_economy_table.h"
#include "world/unit_class_file.h"
#include "world/world.h"

namespace {

// Size of the blank world that LoadNewWorld builds for a new scenario.
constexpr int32_t kNewWorldWidth = 240;
constexpr int32_t kNewWorldHeight = 120;
constexpr const char* kMenuTags[] = {"MENULOAD", "MENUSAVE", "MENUNEW", "MENUQUIT"};
// Holds every MenuItem value; OnCommand passes any positive id on to MapEditorMenuCommand.
constexpr int32_t kMenuIds[] = {1, 3, 4, 5, 6, 11, 12, 13, 14};

// Ids 11 to 14 are the table imports handled in ImportTables; MapEditorMenuCommand handles the
// rest itself.
enum MenuItem : int32_t {
  kItemLoad = 1,
  kItemSaveAs = 3,
  kItemNew = 4,
  kItemQuit = 5,
  kItemSave = 6,
  kItemPeople = 11,
  kItemUnits = 12,
  kItemTech = 13,
  kItemTerrain = 14,
};

// A blank world, then the setup of a new scenario.
void MakeNewWorld() {
  BuildBlankEditorWorld();
  if (g_editorScreens.setupPopup) g_editorScreens.setupPopup->Popup(1, nullptr);
}

// An import that failed leaves the table as it was: the file keeps it too.
void ImportTables(int32_t id) {
  // Each import reads its CSV into the world and, only when that succeeds, writes the table file
  // named in the map header. People also reload their biographies, and terrain has its derived map
  // data recalculated when that screen exists.
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  const MapHeader& h = w.mapHeader;
  switch (id) {
    case kItemPeople:
      if (ImportPeopleCsv(w, "PPLFILE") < 0) return;
      LoadPeopleBio(g_peopleBio, "PeopleBio");
      WritePplFile(w, FieldText(h.peopleFileName));
      break;
    case kItemUnits:
      if (ImportUnitsCsv(w, "VDUNITS") >= 0) WriteUniFile(w, FieldText(h.unitFileName));
      break;
    case kItemTech:
      if (ImportTechTreeCsv(w, "TECHTREE") >= 0) WriteTtrFile(w, FieldText(h.techFileName));
      break;
    case kItemTerrain:
      if (ImportTerrainCsv(w, "TERFILE") < 0) return;
      WriteTerFile(w, FieldText(h.terrainFileName));
      if (g_editorScreens.derivedData) RecalcDerivedMapData(*g_editorScreens.derivedData);
      break;
    // Other ids change nothing here, though MapEditorMenuCommand still refreshes the panels
    // afterwards.
    default: break;
  }
}

// Refresh shows the first five tags, and OnCommand handles the last four as buttons.
constexpr const char* kScn1Tags[] = {"SCNNAME", "STARTDATE", "TEMPAVG", "RAINAVG", "LEVELM",
                                     "UOWNER",  "UPGLAYER",  "PVARS",   "LOGFILE"};
constexpr const char* kMap1Tags[] = {"MAPNAME", "HEXWIDTH", "MAPX", "MAPY", "MAPAREA", "LEVELM"};

constexpr const char* kFilesTags[] = {"GAMFNAME", "SCNFNAME", "MAPFNAME", "TERFNAME", "REGSOUGHT", "REGFOUND"};
// OnCommand handles these: 15 imports the regions, 24 opens the setup popup and 34 the map popup.
constexpr int32_t kFilesIds[] = {15, 24, 34};

// What the last region import looked for and what it found, shown under its
// button until a new map or a load makes it another scenario's.
RegionImportReport g_lastRegionImport;

// Through the toolkit's setter, which draws the line again: a result line
// given new text by a second press shows it at once.
void ShowText(Control* form, const char* tag, const std::string& text) {
  SetText(form ? FormFindControlByTag(form, tag) : nullptr, text);
}

// Shows a tuning factor as a whole percentage in a width of 3: 1.25 gives "125 %" and 0.5 gives "
// 50 %".
std::string PercentText(float factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%3.0f %%", static_cast<double>(factor) * 100.0);
  return text;
}

}  // namespace

MapEditorMenu::MapEditorMenu(const char* tag) : Screen(tag, FormLookups{.tags = kMenuTags, .ids = kMenuIds}) {}

void MapEditorMenu::BindControls() {
  // Box 0 of the info-modes screen; hostLink stays as it was when that screen does not exist. The
  // other panels take boxes 2, 3 and 1.
  if (g_editorScreens.infoModes) hostLink = &g_editorScreens.infoModes->boxes[0];
}

void MapEditorMenu::OnCommand(Control*, int32_t id) {
  if (id > 0) MapEditorMenuCommand(id);
}

// The region report is cleared before the lock is taken. The new world is 240 by 120 cells, and
// localPlayerRecord is set to players[0] to match localPlayer 0.
void BuildBlankEditorWorld() {
  g_lastRegionImport = {};
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  ResetWorldDataTables(w);
  NewGameData(w);
  LoadNewWorld(kNewWorldWidth, kNewWorldHeight);
  w.gameState.localPlayer = 0;
  w.localPlayerRecord = &w.players[0];
}

// Both writers get the same base path under BACKUPS, so one backup is a map file and a game file
// of the same name.
void WriteEditorBackup(const char* name) {
  plat::CriticalSectionLock lock(g_simulationLock);
  const std::string base = std::string("BACKUPS\\") + name;
  WriteMapFile(g_world, base);
  WriteGamFile(g_world, base);
}

// The control tree is redrawn only in game mode with a root form, and a panel without a current
// form is skipped.
void RefreshEditorInfoPanels() {
  ScreenManager& ui = g_ui;
  if (ui.mode == kUiInGame && ui.rootForm) RedrawControlTree(ui, ui.rootForm, 1, 0);
  if (g_editorScreens.showMapTitle) g_editorScreens.showMapTitle();
  MapEditorBSs00* info = g_editorScreens.infoModes;
  if (!info) return;
  // Map, scenario, files: the order the panels depend on one another.
  for (int i : {3, 2, 1})
    if (info->infoPanels[i] && info->infoPanels[i]->currentForm) info->infoPanels[i]->Refresh();
}

// The lock covers the whole command and the panel refresh at its end; quit returns before that
// refresh, after switching screens.
void MapEditorMenuCommand(int32_t id) {
  plat::CriticalSectionLock lock(g_simulationLock);
  switch (id) {
    // The world about to be replaced is backed up, and its region report cleared, before the load
    // dialog opens.
    case kItemLoad:
      g_lastRegionImport = {};
      WriteEditorBackup("AUTOBACKUPL");
      if (g_editorScreens.openFileDialog) g_editorScreens.openFileDialog(kEditorLoadDialog);
      break;
    case kItemSaveAs:
      if (g_editorScreens.openFileDialog) g_editorScreens.openFileDialog(kEditorSaveAsDialog);
      break;
    case kItemNew:
      WriteEditorBackup("AUTOBACKUPN");
      MakeNewWorld();
      break;
    case kItemQuit:
      WriteEditorBackup("AUTOBACKUPQ");
      SwitchGameScreen(&g_ui, false);
      return;
    case kItemSave: {
      // A scenario that has no usable name yet is saved through Save as,
      // which asks for one.
      const std::string name = FieldText(g_world.gameState.scenarioName);
      if (!UsableScenarioName(name)) {
        if (g_editorScreens.openFileDialog) g_editorScreens.openFileDialog(kEditorSaveAsDialog);
        break;
      }
      // A save that fails asks for another name, saying why.
      if (SaveScenarioFiles(name.c_str()) != 0 && g_editorScreens.openFileDialog)
        g_editorScreens.openFileDialog(kEditorSaveFailedDialog);
      break;
    }
    // Every other id, the imports included, goes to ImportTables.
    default: ImportTables(id); break;
  }
  RefreshEditorInfoPanels();
}

MapEditorScn1::MapEditorScn1(const char* tag) : Screen(tag, FormLookups{.tags = kScn1Tags, .ids = {}}) {}

void MapEditorScn1::BindControls() {
  if (g_editorScreens.infoModes) hostLink = &g_editorScreens.infoModes->boxes[2];
}

void MapEditorScn1::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  ShowText(currentForm, "SCNNAME", FieldText(w.gameState.scenarioName));
  GameDate date;
  // startDay is a day number turned into a date; the month name is entry month - 1 of the months
  // list, and a missing entry prints as empty.
  DateFromDayNumber(static_cast<int32_t>(w.mapHeader.startDay), &date);
  const char* month = TextListEntry(g_textLists, kListMonthsinyearl, date.month - 1);
  char text[64];
  std::snprintf(text, sizeof text, "%s %d, %d", month ? month : "", date.day, date.year);
  ShowText(currentForm, "STARTDATE", text);
  ShowText(currentForm, "TEMPAVG", PercentText(w.mapHeader.tuning[0]));
  ShowText(currentForm, "RAINAVG", PercentText(w.mapHeader.tuning[1]));
  ShowText(currentForm, "LEVELM", std::to_string(w.mapHeader.newMapWord));
}

void MapEditorScn1::OnCommand(Control* control, int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!control) return;
  if (ControlTagMatches(control->tag, "UOWNER")) {
    GiveUnitsTheirHexOwners(g_world);
  } else if (ControlTagMatches(control->tag, "UPGLAYER")) {
    // A selected UPGLAYER turns facility icons off and a cleared one turns them on.
    g_uiOptions.showFacilityIcons = (control->state & kStateSelected) ? 0 : 1;
  } else if (ControlTagMatches(control->tag, "PVARS")) {
    if (g_editorScreens.derivedData) g_editorScreens.derivedData->Popup(g_world.gameState.localPlayer, nullptr);
  } else if (ControlTagMatches(control->tag, "LOGFILE")) {
    WriteMapEditLog(g_world, g_ui.mode == kUiInGame);
  }
}

// Walks the unit list, which ends at a null next or when next comes back to the head. A unit takes
// the owner stored in its cell as both owner and controller only when it is live, not provisional,
// inside the map and not at (0, 0), which is treated as unplaced. A map of width 0 or less changes
// nothing.
void GiveUnitsTheirHexOwners(World& world) {
  if (world.mapWidth <= 0) return;
  for (UnitRecord* unit = world.units; unit;) {
    const bool placed = unit->x != 0 || unit->y != 0;
    const bool onMap = unit->x >= 0 && unit->x < world.mapWidth && unit->y >= 0 && unit->y < world.mapHeight;
    if (IsUnitLive(*unit) && !(unit->unitFlags & kUnitProvisional) && placed && onMap) {
      // The index is computed in size_t so y * width cannot overflow int.
      const size_t cell = static_cast<size_t>(unit->y) * static_cast<size_t>(world.mapWidth) + static_cast<size_t>(unit->x);
      const auto owner = static_cast<uint8_t>(CellOwner(world.cells[cell].word));
      unit->owner = owner;
      unit->controller = owner;
    }
    unit = unit->next;
    if (unit == world.units) break;
  }
}

MapEditorMap1::MapEditorMap1(const char* tag) : Screen(tag, FormLookups{.tags = kMap1Tags, .ids = {}}) {}

void MapEditorMap1::BindControls() {
  if (g_editorScreens.infoModes) hostLink = &g_editorScreens.infoModes->boxes[3];
}

void MapEditorMap1::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const MapHeader& h = g_world.mapHeader;
  ShowText(currentForm, "MAPNAME", FieldText(h.gameTitle));
  ShowText(currentForm, "HEXWIDTH", std::to_string(h.hexScale));
  ShowText(currentForm, "MAPX", std::to_string(h.width));
  ShowText(currentForm, "MAPY", std::to_string(h.height));
  ShowText(currentForm, "LEVELM", std::to_string(h.newMapWord));
  // The area's groups need room; a box too small for them shows nothing.
  Control* area = currentForm ? FormFindControlByTag(currentForm, "MAPAREA") : nullptr;
  // Only a string control with a buffer of at least 3 gets the area text.
  if (area && IsStringKind(area) && static_cast<StringControl*>(area)->bufferSize >= 3) {
    char text[kNumberTextSize];
    ControlSetText(area, FormatNumberText(text, 0, 0, "", 0, "", 0, static_cast<double>(h.areaWord)));
  }
}

MapEditorFiles::MapEditorFiles(const char* tag) : Screen(tag, FormLookups{.tags = kFilesTags, .ids = kFilesIds}) {}

void MapEditorFiles::BindControls() {
  if (g_editorScreens.infoModes) hostLink = &g_editorScreens.infoModes->boxes[1];
}

void MapEditorFiles::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  ShowText(currentForm, "GAMFNAME", FieldText(w.gameState.scenarioName));
  // SCNFNAME is emptied on every refresh, while GAMFNAME shows the scenario name.
  ShowText(currentForm, "SCNFNAME", "");
  ShowText(currentForm, "MAPFNAME", FieldText(w.gameState.mapName));
  ShowText(currentForm, "TERFNAME", FieldText(w.mapHeader.terrainFileName));
  ShowText(currentForm, "REGSOUGHT", g_lastRegionImport.sought);
  ShowText(currentForm, "REGFOUND", g_lastRegionImport.found);
}

void MapEditorFiles::OnCommand(Control*, int32_t id) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (id <= 0) return;
  switch (id) {
    // The new report replaces the old one, so the refresh below shows the latest import.
    case 15: g_lastRegionImport = ImportScenarioRegions(g_world); break;
    case 24:
      if (g_editorScreens.setupPopup) g_editorScreens.setupPopup->Popup(0, nullptr);
      break;
    case 34:
      if (g_editorScreens.mapPopup) g_editorScreens.mapPopup->Popup(0, nullptr);
      break;
    default: break;
  }
  RefreshEditorInfoPanels();
}

// Reads CUSTOM\\<scenario name>.CSV into the player table and reports what it looked for and what
// it found, also writing both to the log. Display-policy slot 12 of players 1 to the player count,
// capped at kMaxPlayers - 1, is saved first. After CVars2 and the Default player settings load,
// both policy copies get the saved value back before RestorePlayerPolicies runs.
RegionImportReport ImportScenarioRegions(World& world) {
  const int players = std::min(world.gameState.playerCount, kMaxPlayers - 1);
  uint32_t kept[kMaxPlayers] = {};
  for (int i = 1; i <= players; ++i) kept[i] = world.players[i].displayPolicy.pointerSlot12;
  const std::string name = FieldText(world.gameState.scenarioName);
  const std::string sheet = "CUSTOM\\" + name + ".CSV";
  RegionImportReport report{"Looked for " + sheet, {}};
  std::string why;
  if (name.empty()) {
    // The sheet goes by the scenario's name: without one there is none.
    report = {"No sheet to look for:", "The scenario has no name yet."};
  } else if (ReadPlayerCsv(world, name.c_str(), &why) == 0) {
    // The range runs back from highestPlayer over consecutive human players, stopping at 1. With
    // highestPlayer 5 and players 3 and 4 human, it reads "Read regions 3 to 5."
    const int32_t last = world.gameState.highestPlayer;
    int32_t first = last;
    while (first > 1 && world.players[first - 1].kind == kKindHuman) --first;
    report.found = "Read regions " + std::to_string(first) + " to " + std::to_string(last) + ".";
  } else if (!plat::GameFileExists(sheet)) {
    // The map maker's most likely case: a new scenario's sheet is not made
    // yet. Without regions every game of it ends on its first day.
    report.found = "Not there: no regions read.";
  } else {
    // The reader's reason, with its line, goes to the log whole.
    const size_t at = why.find(" line ");
    report.found = "Not read: " + (at == std::string::npos ? why : why.substr(at + 1));
  }
  LogWrite(g_platform, "Region import: %s %s\n", report.sought.c_str(), report.found.c_str());
  // These loads run whatever the import's outcome, a missing name included.
  LoadCVars2Table(world, "CVars2");
  LoadDefaultPlayerSettings(world, "Default");
  for (int i = 1; i <= players; ++i)
    world.players[i].simPolicy.pointerSlot12 = world.players[i].displayPolicy.pointerSlot12 = kept[i];
  RestorePlayerPolicies(world);
  return report;
}
