/*
 * Lists one region's settlements and shows the chosen one's details, and fills the card drawn for
 * each row of that list. CollectSettlements walks the world's circular unit list for the region's
 * facilities whose hex holds a standing settlement, giving each a key for the chosen sort, and
 * SortSettlementRows orders them by falling key. SettlementPopup reads the world only while
 * holding g_simulationLock, rebuilds its list on Refresh, and uses each row's cell index as the
 * row id. SettlementInfoPanel takes that same cell index as its id and fills one card from it.
 * Choosing or centring a row also writes the world's current hex.
 */
#include "screens/main/popups/settlement_popup.h"

#include <algorithm>
#include <cstring>

#include "app/number_text.h"
#include "platform/fpenv.h"
#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/player_record.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/region_row.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/main/map/map_view.h"
#include "screens/common/units/class_icon.h"
#include "screens/main/panels/hex_info_panel.h"
#include "screens/screen_set.h"
#include "sim/daily/elimination.h"
#include "sim/facility_command_args.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "units/hex_geometry.h"
#include "units/hex_owner.h"
#include "world/hex_extra.h"
#include "world/object_hex.h"
#include "world/scenario_settings.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"
#include "world/local_player.h"

namespace {

// Labels are read up to this many bytes, so a longer or unterminated label is cut here.
constexpr size_t kSettlementNameLimit = 47;

// Splits a cell index into its column; for example, with a width of 16, cell 89 is column 9 and
// row 5. A map width of zero or less gives 0 so that nothing divides by zero.
int32_t CellColumn(const World& world, uint32_t cellIndex) {
  return world.mapWidth > 0 ? static_cast<int32_t>(cellIndex % static_cast<uint32_t>(world.mapWidth)) : 0;
}
int32_t CellRow(const World& world, uint32_t cellIndex) {
  return world.mapWidth > 0 ? static_cast<int32_t>(cellIndex / static_cast<uint32_t>(world.mapWidth)) : 0;
}
uint32_t PackedHexOfCell(const World& world, uint32_t cellIndex) {
  return PackHex(CellColumn(world, cellIndex), CellRow(world, cellIndex));
}

// Gives null for a negative index or one past the cells, so callers can pass a row id or a
// computed index unchecked.
const HexCell* CellByIndex(const World& world, int64_t cellIndex) {
  return cellIndex >= 0 && static_cast<size_t>(cellIndex) < world.cells.size()
             ? &world.cells[static_cast<size_t>(cellIndex)]
             : nullptr;
}

// The hex's lead is a settlement that stands: not gone, with a class that
// holds people.
bool SettlementStandsOn(const World& world, const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  const UnitRecord* lead = stack ? stack->lead : nullptr;
  // A class index of 0 counts as no class and is turned away before the class lookup.
  if (!lead || (lead->unitFlags & kUnitGone) || lead->classIndex == 0) return false;
  const UnitClassRecord* cls = UnitClassOf(world, *lead);
  return cls && (cls->flags & kClassSettlementPopulation);
}

// Every key is read in falling order, so each case makes its first row the largest. Any sort value
// not listed falls to population.
double SortKey(const World& world, uint32_t cellIndex, int32_t sort) {
  const HexCell& cell = world.cells[cellIndex];
  switch (sort) {
    case kSortByName:
      return SettlementNameKey(SettlementName(world, cellIndex));
    case kSortByPosition:
      // The key is negated so that the smaller column comes first, then the smaller row: (1,9)
      // gives -10009 and (2,1) gives -20001, so (1,9) sorts ahead.
      return -(static_cast<double>(CellColumn(world, cellIndex)) * 10000.0 + CellRow(world, cellIndex));
    case kSortByLoyalty:
      return SettlementLoyalty(world, cell);
    default:
      return HexPeopleWeight(world, cell);
  }
}

}  // namespace

// A label with text gives the name; a hex without one is named by its position, so cell 199 on a
// 16-wide map reads "X:007 Y:012".
std::string SettlementName(const World& world, uint32_t cellIndex) {
  const HexCell* cell = CellByIndex(world, cellIndex);
  const HexUnitStack* stack = cell ? LoadHexStack(*cell) : nullptr;
  const HexExtra* label = stack ? stack->extra : nullptr;
  if (label && label->text && label->text[0]) return std::string(label->text, strnlen(label->text, kSettlementNameLimit));
  char text[32];
  plat::FormatText(text, sizeof text, "X:%03d Y:%03d", CellColumn(world, cellIndex), CellRow(world, cellIndex));
  return text;
}

// When OpenUnit finds a facility on the hex, its morale is the loyalty. Otherwise the efficiency
// of the region the hex is loyal to stands in for it.
float SettlementLoyalty(const World& world, const HexCell& cell) {
  if (const UnitRecord* facility = OpenUnit(cell)) return facility->morale;
  return world.players[CellLoyalTo(cell.word)].efficiency;
}

// Each byte is turned into 255 minus its value and weighted by 256 to the minus i, so names that
// come earlier in the alphabet give larger keys. For example, "A" gives 190 and "B" gives 189.
// Bytes are read as unsigned, so bytes above 127 sort after Z.
double SettlementNameKey(const std::string& name) {
  double key = 0.0, weight = 1.0;
  for (const char c : name) {
    key += (255.0 - static_cast<unsigned char>(c)) * weight;
    weight /= 256.0;
  }
  return key;
}

// Gives 0, which callers read as no capital, for any value that is not a player slot.
uint32_t RegionCapitalHex(const World& world, int32_t region) {
  if (!IsPlayerSlot(region)) return 0;
  const CapitalPosition c = CapitalHex(world.players[region].displayPolicy);
  return PackHex(c.x, c.y);
}

// Gives an empty list for a non-player region or a world with no units. The walk starts at
// world.units and stops on null or on coming back to the start. A hex that holds several of the
// region's facilities is listed once.
std::vector<SettlementRow> CollectSettlements(const World& world, int32_t region, int32_t sort) {
  std::vector<SettlementRow> rows;
  if (!IsPlayerSlot(region) || !world.units) return rows;
  const HexMapShape map = MapShape(world);
  const UnitRecord* unit = world.units;
  do {
    const int64_t index = HexCellIndex(map, MakeHexPos(unit->x, unit->y));
    const HexCell* cell = CellByIndex(world, index);
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [index](const SettlementRow& r) { return r.cellIndex == static_cast<uint32_t>(index); });
    if ((unit->unitFlags & kUnitFacility) && unit->owner == region && cell && !listed &&
        SettlementStandsOn(world, *cell))
      rows.push_back({static_cast<uint32_t>(index), SortKey(world, static_cast<uint32_t>(index), sort)});
    unit = unit->next;
  } while (unit && unit != world.units);
  return rows;
}

void SortSettlementRows(std::vector<SettlementRow>& rows) {
  // The sort is stable, so rows with equal keys keep the order in which they were collected.
  std::stable_sort(rows.begin(), rows.end(), [](const SettlementRow& a, const SettlementRow& b) { return a.key > b.key; });
}

namespace {

class SettlementPopup : public Screen {
 public:
  // The screen's id is the region it lists.
  SettlementPopup() : Screen("POPUP_SETTLEMENT", FormLookups{.tags = kSettlementListTags, .ids = {}}) {}
  // Makes the list and sorts it by population. Its rows are settlement
  // cards, one a hex, under the header's columns.
  void BindControls() override {
    list = MakeListBox("CITYLIST", 0, currentForm, kListIndicators, this);
    ListUseFormRows(list);
    sort = kSortByPopulation;
  }
  // Opens on the list's top with nothing chosen.
  void OnOpen() override {
    if (!list) return;
    ListClear(list, 1);
    ListResetScroll(list);
  }
  // Lists the settlements again, keeping the chosen row and the scroll; with
  // none chosen the selected hex's row, else the capital's, else the first.
  void Refresh() override {
    // The chosen row and the scroll are read before ListClear, which would otherwise lose them.
    if (!list) return;
    const int32_t region = static_cast<int32_t>(id);
    const int64_t kept = ChosenCell();
    const int32_t keptScroll = list->scrollOffset;
    ListClear(list, 1);
    uint32_t selectedHex = 0, capital = 0;
    int32_t local = 0;
    {
      // The lock covers only the world reads; list layout and selection run after it is released.
      plat::CriticalSectionLock lock(g_simulationLock);
      const World& world = g_world;
      local = world.gameState.localPlayer;
      std::vector<SettlementRow> rows = CollectSettlements(world, region, sort);
      SortSettlementRows(rows);
      // A row is its hex's cell index; hex (0,0) is the map's "no hex" and
      // holds no settlement.
      for (const SettlementRow& row : rows)
        if (row.cellIndex != 0)
          ListAddIconItem(list, g_screens.settlementCard.get(), Width(list), 0, static_cast<int32_t>(row.cellIndex), 0,
                          0, 0);
      const HexPosition& hex = world.gameState.currentHex;
      if (hex.x != 0 || hex.y != 0) selectedHex = PackHex(hex.x, hex.y);
      capital = RegionCapitalHex(world, local);
    }
    ListLayoutRows(list);
    // Takes the lock itself and is only called after the first lock has been released. Any hex
    // without a cell index above 0 gives 0, which no row carries.
    auto rowOfHex = [](uint32_t packed) -> int32_t {
      plat::CriticalSectionLock lock(g_simulationLock);
      if (packed == 0 || g_world.mapWidth <= 0) return 0;
      const int64_t index = HexCellIndex(MapShape(g_world), packed);
      return index > 0 ? static_cast<int32_t>(index) : 0;
    };
    // The selection is restored first, then the scroll, and the rows are laid out again with both
    // in place.
    if (kept > 0) ListSetSelection(0, list, static_cast<int32_t>(kept), 0);
    list->scrollOffset = keptScroll;
    ListLayoutRows(list);
    if (list->selectedId == 0) ListSetSelection(0, list, rowOfHex(selectedHex), 0);
    if (list->selectedId == 0) ListSetSelection(0, list, rowOfHex(capital), 0);
    if (list->selectedId == 0 && list->firstRow) ListSelectItem(0, list, list->firstRow, 0);
    // When even the first-row fallback leaves nothing chosen, the details fall back to "None
    // Selected".
    if (list->selectedId == 0) ShowDetails();
    // Only the local player can move their own capital, so another region's list hides both
    // capital controls.
    if (region != local) {
      SetHidden(FormFindControlByTag(currentForm, "CAPITALBUT"), true);
      SetHidden(FormFindControlByTag(currentForm, "GRIDCAP2"), true);
    }
  }
  // CLOSEBUT, CAPITALBUT (the capital to the chosen hex), CENTRE (the map
  // to it) and the header's sort buttons.
  void OnCommand(Control* control, int32_t commandId) override {
    // The list's own events arrive through OnActivate and OnControlChange instead.
    if (!control || control == list) return;
    if (ControlTagMatches(control->tag, "CLOSEBUT")) {
      Close(0);
    } else if (ControlTagMatches(control->tag, "CAPITALBUT")) {
      const int64_t chosen = ChosenCell();
      uint32_t hex = 0;
      if (chosen >= 0) {
        plat::CriticalSectionLock lock(g_simulationLock);
        World& world = g_world;
        hex = PackedHexOfCell(world, static_cast<uint32_t>(chosen));
        const int32_t local = world.gameState.localPlayer;
        // The editor has no turn to wait for: both copies at once.
        if (g_ui.mode == kUiMapEditor && IsPlayerSlot(local)) {
          const CapitalPosition at{static_cast<int16_t>(PackedHexColumn(hex)), static_cast<int16_t>(PackedHexRow(hex))};
          SetCapitalHex(world.players[local].displayPolicy, at);
          SetCapitalHex(world.players[local].simPolicy, at);
        }
      }
      // In a game, only a command is posted with the packed hex. The display copy keeps the old
      // capital until the command has been handled.
      if (hex != 0 && g_ui.mode != kUiMapEditor) PostArgs(kCmdRelationSet298, HexArgs{.hex = hex});
      Refresh();
    } else if (ControlTagMatches(control->tag, "CENTRE")) {
      if (const int64_t chosen = ChosenCell(); chosen >= 0) CentreOn(chosen);
    } else if (ControlTagMatches(control->tag, "HDR")) {
      // Each header button's command id is the sort base plus its order; ids outside name through
      // loyalty are ignored.
      const int32_t order = commandId - kSettlementSortBase;
      if (order < kSortByName || order > kSortByLoyalty) return;
      sort = order;
      Refresh();
    }
  }
  // An activated row centres the map on its hex.
  void OnActivate(Control* control, int32_t rowId) override {
    if (control && control == list && rowId > 0) CentreOn(rowId);
  }
  // A newly chosen row selects its hex and shows its details.
  void OnControlChange(Control* control, int32_t) override {
    if (control && control == list) ShowDetails();
  }

  ListBoxControl* list = nullptr;
  int32_t sort = kSortByPopulation;

 private:
  // The chosen row's cell index, or -1.
  int64_t ChosenCell() const { return list && list->selectedId > 0 ? static_cast<int64_t>(list->selectedId) : -1; }
  // Fills the detail fields for the chosen row and makes its hex the world's current hex.
  void ShowDetails() {
    Control* f = currentForm;
    if (!f) return;
    auto tagged = [f](const char* tag) { return FormFindControlByTag(f, tag); };
    const int64_t chosen = ChosenCell();
    // With nothing chosen, the name reads "None Selected" and the controls that need a hex are
    // hidden.
    if (chosen < 0) {
      SetText(tagged("NAME"), "None Selected");
      for (const char* tag : {"SOMETHING", "CENTRE", "CAPITAL"}) SetHidden(tagged(tag), true);
      return;
    }
    plat::CriticalSectionLock lock(g_simulationLock);
    World& world = g_world;
    const HexCell* cell = CellByIndex(world, chosen);
    // An index with no cell leaves the fields as they were.
    if (!cell) return;
    const uint32_t hex = PackedHexOfCell(world, static_cast<uint32_t>(chosen));
    // The chosen hex becomes the world's current hex, so the map's selection follows the list.
    SetObjectHex(world, CellColumn(world, static_cast<uint32_t>(chosen)), CellRow(world, static_cast<uint32_t>(chosen)),
                 world.gameState.currentHex);
    const int32_t local = world.gameState.localPlayer;
    const HexUnitStack* stack = LoadHexStack(*cell);
    if (const UnitRecord* lead = stack ? stack->lead : nullptr)
      DrawUnitClassIcon(lead->classIndex, nullptr, UnitClassOf(world, *lead), tagged("CITYPIC"), true, -1);
    SetText(tagged("NAME"), SettlementName(world, static_cast<uint32_t>(chosen)).c_str());
    const uint32_t localCapital = RegionCapitalHex(world, local);
    // The capital tested here is the local player's, whichever region is listed.
    const bool capital = localCapital != 0 && hex == localCapital;
    SetHidden(tagged("CAPITAL"), !capital);
    if (static_cast<int32_t>(id) == local) {
      SetHidden(tagged("CAPITALBUT"), capital);
      // GRIDCAP2 is hidden for the capital itself, and also whenever the scenario lacks
      // kGameFlagNoCapitalMove.
      SetHidden(tagged("GRIDCAP2"), capital || !(world.scenario.head.gameFlags & kGameFlagNoCapitalMove));
    }
    SetNumber(tagged("POPULATION"), HexPeopleWeight(world, *cell));
    // Loyalty is a fraction, so 0.9 shows as " 90 %".
    SetFormatted(tagged("LOYALTY"), "%3.0f %%", SettlementLoyalty(world, *cell) * 100.0f);
    SetHidden(tagged("SOMETHING"), false);
    SetHidden(tagged("CENTRE"), false);
    FillRegionRow(tagged("FLAG"), "Loyal to ", CellLoyalTo(cell->word));
    // The urban and rural shares come from the local player's record, or slot 0 when the local
    // player is not a slot.
    const PlayerRecord& region = world.players[IsPlayerSlot(local) ? local : 0];
    // A region without people has no rural share to speak of.
    if (region.population > 0.0f) {
      // For example, 250 rural out of 1000 shows 25.0 % rural and 75.0 % urban.
      const float f = region.ruralPopulation / region.population;
      SetFormatted(tagged("PERURB"), "%3.1f %%", (1.0f - f) * 100.0f);
      SetFormatted(tagged("PERRUR"), "%3.1f %%", f * 100.0f);
    } else {
      SetText(tagged("PERURB"), "-");
      SetText(tagged("PERRUR"), "-");
    }
  }
  // Makes the hex current and centres the map on it. The lock is released before the map view
  // moves.
  void CentreOn(int64_t cellIndex) {
    uint32_t hex = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      World& world = g_world;
      if (!CellByIndex(world, cellIndex)) return;
      const auto index = static_cast<uint32_t>(cellIndex);
      SetObjectHex(world, CellColumn(world, index), CellRow(world, index), world.gameState.currentHex);
      hex = PackedHexOfCell(world, index);
    }
    CentreMapOnHex(g_mapView, hex);
  }
};

}  // namespace

std::unique_ptr<Screen> MakeSettlementPopup() { return std::make_unique<SettlementPopup>(); }

namespace {

class SettlementInfoPanel : public Screen {
 public:
  SettlementInfoPanel()
      : Screen("POPUP_SETTLEMENTb", FormLookups{.tags = kSettlementCardTags, .ids = kSettlementCardIds}) {}
  // The screen's id is a cell index, the same id as the list row it is drawn for.
  void Refresh() override {
    Control* f = currentForm;
    if (!f) return;
    // The card's own fields only: the region row filled into FLAG brings
    // controls of its own, numbered as these are.
    auto child = [f](int32_t childId) { return FindControlById(f->firstChild, childId, 0, 1); };
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& world = g_world;
    const HexCell* cell = CellByIndex(world, static_cast<int64_t>(id));
    if (!cell) return;
    const auto index = static_cast<uint32_t>(id);
    // The capital is the hex owner's, not the local player's, so every region's card marks its own
    // capital.
    const uint32_t ownerCapital = RegionCapitalHex(world, CellOwner(cell->word));
    const bool capital = ownerCapital != 0 && PackedHexOfCell(world, index) == ownerCapital;
    SetText(child(kCardNameId), SettlementName(world, index).c_str());
    char text[32];
    plat::FormatText(text, sizeof text, "X:%03d Y:%03d", CellColumn(world, index), CellRow(world, index));
    SetText(child(kCardPositionId), text);
    SetHidden(child(kCardCapitalId), !capital);
    SetNumber(child(kCardPopulationId), HexPeopleWeight(world, *cell));
    SetFormatted(child(kCardLoyaltyId), "%3.0f %%", SettlementLoyalty(world, *cell) * 100.0f);
    FillRegionRow(FormFindControlByTag(f, "FLAG"), "Loyal To ", CellLoyalTo(cell->word));
    // The capital's figures stand out.
    for (const int32_t childId : {kCardNameId, kCardPositionId, kCardPopulationId, kCardLoyaltyId})
      if (Control* c = child(childId)) c->flags = capital ? c->flags | kCtlButton : c->flags & ~kCtlButton;
  }
};

}  // namespace

std::unique_ptr<Screen> MakeSettlementInfoPanel() { return std::make_unique<SettlementInfoPanel>(); }
