/*
 * Runs the map's list popups: an order menu, a hex menu with its sub-menus, a stack list for
 * choosing units, and a target picker, all built on HexListPopupBase. Opening places the form
 * inside the map view and records it in g_hexListMemory. OnOpen then fills the list under the
 * simulation lock, and FitHexListToRows sizes the list to its rows. A chosen row goes through
 * OnCommand to the popup's own Close, which closes the form and acts: it posts a command, reopens
 * the hex menu in a sub-menu's context at the same place, selects units, or orders the selection
 * at a target. Row ids below kUnitRowMinimum are menu actions; ids at or above it are unit ids.
 */
#include "screens/main/popups/hex_list_popups.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>

#include "app/app_object.h"
#include "app/game_math.h"
#include "platform/messages.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/facilities/build_classes.h"
#include "screens/common/shown_facility.h"
#include "screens/main/map_input/hex_links.h"
#include "screens/common/frame/map_popups.h"
#include "screens/common/frame/map_selection.h"
#include "screens/main/map/map_view.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/common/units/order_choice.h"
#include "screens/main/map_input/selection.h"
#include "screens/main/popups/hex_column_figures.h"
#include "screens/common/units/unit_list_fields.h"
#include "screens/common/units/unit_lists.h"
#include "screens/screen_set.h"
#include "records/command_ids.h"
#include "sim/facility_command_args.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/order_list.h"
#include "ui/panel_helpers.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "ui/text_fit.h"
#include "world/hex_stack_chains.h"
#include "world/unit_class.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/player_names.h"
#include "world/record_helpers.h"
#include "world/text/text_lists.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

// Form and place of the open popup, cleared on close; HexProductList::Close reads it first so that
// a sub-menu opens where its parent stood.
HexListMemory g_hexListMemory;
// Keeps the last opened popup's form and place; unlike g_hexListMemory it is not cleared on close.
HexListMemory g_hexListLastOpened;
// Holds an optional hook that the hex menu runs on the hex's units before some commands; an unset
// hook is skipped.
HexMenuLinks g_hexMenuLinks;

namespace {

using namespace listfields;

constexpr uint32_t kListColourA = 0xFF4B4B00u;
constexpr uint32_t kListColourB = 0xFF5A5A5Au;
constexpr uint32_t kPopupBackground = 0xAF000000u;
// Width of a narrow popup, and a third of the widest any menu may grow to (360).
constexpr int32_t kNarrowWidth = 120;
// Room beside a row's text for its indicator and a pixel either side.
constexpr int32_t kRowTextMargin = 8;
// Lists with this many rows or more keep their laid-out height and scroll.
constexpr int32_t kRowLimit = 10;
constexpr uint32_t kGreyMenuRow = 0xFFC8C8C8u;
constexpr uint32_t kPopupBesideOthers = 0x80;
// Rows of the hex menu.
constexpr int32_t kTitleRow = 99;
// A build row's id is this plus the class index, e.g. class 7 gives 1007; HexMenuAction subtracts
// it back.
constexpr int32_t kBuildClassBase = 1000;
// Row ids at or above this are unit ids; lower ids are menu actions, such as the stack list's
// all-units row with id 1.
constexpr int32_t kUnitRowMinimum = 0x10000;

void SetWidth(Control* c, int32_t w) { c->rect.right = c->rect.left + w; }

// A grey row is also disabled, so it shows information but cannot be picked.
Control* AddHexRow(ListBoxControl* list, const std::string& text, int32_t id, bool grey) {
  Control* row = ListAddTextItem(list, text.c_str(), id, id, 0, 0, 0);
  if (row && grey) {
    static_cast<ListTextRow*>(row)->textColour = kGreyMenuRow;
    row->state |= kStateDisabled;
  }
  return row;
}

// A missing entry gives an empty text, so callers can build strings and rows from it.
const char* Text(TextListId list, int index) {
  const char* t = TextListText(list, index);
  return t ? t : "";
}

// Unpacks the hex and indexes the cells row by row: on a map 100 wide, column 5 of row 3 is cell
// 305. Off-map hexes, and indexes past the cell array, give null.
HexCell* CellOfHex(World& world, uint32_t packed) {
  const int32_t x = PackedHexColumn(packed), y = PackedHexRow(packed);
  if (x < 0 || y < 0 || x >= world.mapWidth || y >= world.mapHeight) return nullptr;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(world.mapWidth) + static_cast<size_t>(x);
  return index < world.cells.size() ? &world.cells[index] : nullptr;
}

// The clicked hex: the last right click's, else the selected hex.
uint32_t MenuHex() {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (g_selection.clickedHex) return g_selection.clickedHex;
  const HexPosition& h = g_world.gameState.currentHex;
  return PackHex(h.x, h.y);
}

bool StatusBitClear(const UnitRecord& u) { return !(u.ordersShown[kPostureBits] & 1u); }

// The short status of a facility (an entry of ugstatshort).
int32_t ShortStatus(const UnitRecord& f, bool unsupplied) {
  const OrderBlock& o = f.ordersShown;
  const uint32_t w12 = o[kStateFlags];
  const bool w15b1 = (o[kPostureBits] & 2u) != 0;
  // The checks run in order and the first match wins. Being unsupplied gives 6 whatever the words
  // hold, and a clear posture bit 0 gives 0. State bit 29 gives 3 before bits 30 and 31 are looked
  // at. Status 5 is tested before 2 because 5 needs everything 2 needs plus bit 30, so bit 31 with
  // posture bit 1 and bit 30 clear gives 2.
  if (unsupplied) return 6;
  if (StatusBitClear(f)) return 0;
  if (w12 & (1u << 29)) return 3;
  if ((w12 & (1u << 30)) && (w12 & (1u << 31)) && w15b1) return 5;
  if ((w12 & (1u << 31)) && w15b1) return 2;
  return 1;
}

// A settlement class counts only when it can hold something: a carry capacity above 0, any
// loadable bit, or a facility type.
bool MilitaryWithStore(const UnitClassRecord& cls) {
  return (cls.flags & kClassSettlement) &&
         (cls.carryCapacity > 0.0f || cls.loadableMask != 0 || cls.facilityType != 0);
}

// Stops at the first build class that is open for the flag.
bool AnyBuildClassOpen(World& world, uint32_t classFlag) {
  for (int32_t c = kBuildClassFirst; c < kBuildClassEnd; ++c)
    if (BuildClassOpen(world, c, classFlag)) return true;
  return false;
}

// True when any transport class has a record in the world.
bool AnyTransportClass(World& world) {
  for (int32_t c : kTransportClasses)
    if (ClassRecordAt(world, c)) return true;
  return false;
}

// Adds one row per open class, named by the class and given the id kBuildClassBase plus the class
// index.
void FillBuildClasses(World& world, ListBoxControl* list, uint32_t classFlag) {
  for (int32_t c = kBuildClassFirst; c < kBuildClassEnd; ++c) {
    if (!BuildClassOpen(world, c, classFlag)) continue;
    const UnitClassRecord* cls = ClassRecordAt(world, c);
    AddHexRow(list, std::string(cls->name, strnlen(cls->name, sizeof cls->name)), kBuildClassBase + c, false);
  }
}

// The build menu's rows, each only while its own list would hold a class:
// an empty sub-menu would open as a bare box.
void FillBuildMenu(World& world, ListBoxControl* list) {
  const bool open[] = {AnyBuildClassOpen(world, kClassProduction), AnyBuildClassOpen(world, kClassSettlement),
                       AnyTransportClass(world)};
  for (int i = 0; i < 3; ++i)
    if (open[i]) AddHexRow(list, Text(kListHexmaprtpop, 18 + i), 11 + i, false);
}

// Returns at most the first 47 characters of the hex's label, the same limit the side column uses,
// or an empty text when the hex has no stack, extra or text.
std::string LabelOf(const HexCell& cell) {
  const HexExtra* extra = cell.stack ? cell.stack->extra : nullptr;
  if (!extra || !extra->text) return {};
  return std::string(extra->text).substr(0, 47);
}

// The text's first "%d" replaced by the figure's text (the text is data,
// never a format).
std::string WithFigure(std::string text, const std::string& figure) {
  // Only the first %d is replaced; a text without one is returned unchanged.
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, figure);
  return text;
}

// Starts with the owner's name in brackets as a greyed title; for a hex owned by another player,
// that title is the whole menu.
void FillMainContext(World& world, ListBoxControl* list, uint32_t hex) {
  HexCell* cell = CellOfHex(world, hex);
  if (!cell) return;
  const int owner = CellOwner(cell->word);
  AddHexRow(list, std::string("(") + LookupLocalizedName(world, world.players[owner]) + ")", kTitleRow, true);
  if (owner != world.gameState.localPlayer) return;
  if (UnitRecord* f = ShownFacility(world, *cell)) {
    const UnitClassRecord* cls = UnitClassOf(world, *f);
    // A settlement with population shows its label and people as greyed rows. Any other facility
    // shows its class name as row 20, which reopens the menu as the facility sub-menu, and then
    // its status.
    if (cls && (cls->flags & kClassSettlementPopulation)) {
      AddHexRow(list, LabelOf(*cell), 1, true);
      // The people the side column gives the hex, in its words.
      AddHexRow(list, WithFigure(Text(kListHexmaprtpop, 0), HexPeopleText(world, *cell)), 2, true);
    } else if (cls) {
      AddHexRow(list, std::string(cls->name, strnlen(cls->name, sizeof cls->name)), 20, false);
      char text[64];
      // Strength is a fraction shown as a whole percentage padded to three places: a status text S
      // with strength 0.5 gives "(S  50%)".
      std::snprintf(text, sizeof text, "(%s %3.0f%%)", Text(kListUgstatshort, ShortStatus(*f, false)),
                    static_cast<double>(f->strength * 100.0f));
      AddHexRow(list, text, 2, true);
    }
  }
  // Row 10 opens the build sub-menu and is offered only when one of its three lists would hold a
  // class.
  if (AnyBuildClassOpen(world, kClassProduction) || AnyBuildClassOpen(world, kClassSettlement) ||
      AnyTransportClass(world))
    AddHexRow(list, Text(kListHexmaprtpop, 1), 10, false);
}

// Builds the facility sub-menu from the hex's shown facility; with no facility or no class the
// list stays empty.
void FillFacilityContext(World& world, ListBoxControl* list, uint32_t hex) {
  HexCell* cell = CellOfHex(world, hex);
  UnitRecord* f = cell ? ShownFacility(world, *cell) : nullptr;
  const UnitClassRecord* cls = f ? UnitClassOf(world, *f) : nullptr;
  if (!cls) return;
  const bool industry = (cls->flags & kClassProduction) != 0;
  // Row 30 opens the object popup for the selected hex.
  if (industry || MilitaryWithStore(*cls)) AddHexRow(list, Text(kListHexmaprtpop, 21), 30, false);
  const int32_t s = ShortStatus(*f, false);
  // Units being made ready on the hex hold the facility's own rows back.
  bool preparing = false;
  // Walks every chain of the stack and stops at the first unit that counts: one that is not gone,
  // provisional or a facility, has a class, and has posture bit 0 set and bit 1 clear.
  for (UnitRecord* head : cell->stack->chainB)
    for (const UnitRecord* u = ChainLink(head); u && !preparing; u = ChainLink(u->nextInChainB))
      preparing = !(u->unitFlags & (kUnitGone | kUnitProvisional | kUnitFacility)) && u->classIndex != 0 &&
                  (u->ordersShown[kPostureBits] & 1u) && !(u->ordersShown[kPostureBits] & 2u);
  // With such a unit, a single greyed row stands in for the first rows. Otherwise status 0 offers
  // row 22 and also row 25, unless the facility is a road or a settlement that carries nothing;
  // any status but 3 offers row 22.
  if (preparing) {
    AddHexRow(list, Text(kListHexmaprtug, 3), 4, true);
  } else if (s == 0) {
    if (!(cls->flags & kClassRoad) && !((cls->flags & kClassSettlement) && cls->carryCapacity <= 0.0f))
      AddHexRow(list, Text(kListHexmaprtug, 0), 25, false);
    AddHexRow(list, Text(kListHexmaprtug, 2), 22, false);
  } else if (s != 3) {
    AddHexRow(list, Text(kListHexmaprtug, 2), 22, false);
  }
  // These rows follow the status whether or not units are being made ready.
  if (s == 2 || s == 6) {
    AddHexRow(list, Text(kListHexmaprtug, 4), 22, false);
    AddHexRow(list, Text(kListHexmaprtug, 5), 26, false);
  } else if (s == 3) {
    AddHexRow(list, Text(kListHexmaprtug, 6), 21, false);
  } else if (s == 5) {
    AddHexRow(list, Text(kListHexmaprtug, 7), 27, false);
  }
  // Industry offers row 24 once its status is above 0 and its strength is above 0, and row 21
  // while its status is 0 or 1. A military facility with a store offers row 24 only at status 1.
  if (industry) {
    if (s > 0 && f->strength > 0.0f) AddHexRow(list, Text(kListHexmaprtug, 8), 24, false);
    if (s < 2) AddHexRow(list, Text(kListHexmaprtug, 9), 21, false);
  } else if (MilitaryWithStore(*cls) && s == 1) {
    AddHexRow(list, Text(kListHexmaprtug, 8), 24, false);
  }
}

// Moves the point left and up so the form fits inside the map view's right and bottom edges, then
// stops at 0, so a form larger than the view keeps its left or top at 0 and overhangs. E.g. with
// viewRight 800 and a form 200 wide, x 700 becomes 600.
void PlaceInViewport(Control* form, int32_t& x, int32_t& y) {
  const MapView& view = g_mapView;
  if (x + Width(form) > view.viewRight) x = view.viewRight - Width(form);
  if (y + Height(form) > view.viewBottom) y = view.viewBottom - Height(form);
  x = std::max(x, 0);
  y = std::max(y, 0);
}

// Uses the attached form when there is one, else the bound form. The popup may open anywhere in
// the client area, and both memories record the clamped place.
void OpenAt(HexListPopupBase& popup, int32_t x, int32_t y) {
  Control* form = popup.currentForm ? popup.currentForm : popup.form;
  if (!form) return;
  PlaceInViewport(form, x, y);
  const plat::Rect whole{0, 0, g_platform.clientRect.right, g_platform.clientRect.bottom};
  OpenPopup(g_ui, form, kPopupBesideOthers, x, y, 1, whole);
  g_hexListMemory = HexListMemory{form, x, y};
  g_hexListLastOpened = g_hexListMemory;
}

// The memory is cleared even when no form was open.
void ClosePopupOf(HexListPopupBase& popup) {
  if (popup.currentForm) ClosePopupForm(g_ui, popup.currentForm, 1, 0);
  g_hexListMemory = HexListMemory{};
}

}  // namespace

// The list's height is taken before narrowing, and FitHexListToRows falls back to it for empty or
// long lists.
void HexListPopupBase::BindControls() {
  Control* root = currentForm ? currentForm : form;
  if (!root) return;
  root->fills[0] = kPopupBackground;
  list = MakeListBox("LIST", 0, root, kListIndicators, this);
  if (!list) return;
  for (int i = 0; i < 3; ++i) list->fills[i] = kListColourA;
  if (list->prototype)
    for (int i = 0; i < 3; ++i) list->prototype->fills[i] = kListColourB;
  laidOutHeight = Height(list);
  if (narrow_) {
    SetWidth(list, kNarrowWidth);
    SetWidth(root, kNarrowWidth);
  }
}

void HexListPopupBase::OnCommand(Control* control, int32_t id) {
  if (!control || control != list) return;
  // The selected row's id is preferred, and the command id stands in when no row is selected;
  // Close is the subclass's own, so each popup acts on the choice in its own way.
  chosenId = list->selectedId != 0 ? list->selectedId : id;
  Close(0);
}

// Focusing a unit row brings that unit to the front of its hex's stack. Menu rows, dead units,
// units off a chain and units at position (0,0) are left alone.
void HexListPopupBase::OnSetFocus(Control* control, int32_t) {
  if (!list || control != list) return;
  const int32_t rowId = list->selectedId;
  if (static_cast<uint32_t>(rowId) < kUnitRowMinimum) return;
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  UnitRecord* unit = FindUnitById(w, static_cast<uint32_t>(rowId));
  if (!unit || !IsUnitLive(*unit) || !unit->nextInChainB || (unit->x == 0 && unit->y == 0)) return;
  if (HexCell* cell = CellOfHex(w, PackHex(unit->x, unit->y))) HexStackMoveToFront(w, *cell, *unit);
}

void FitHexListToRows(Control* form, ListBoxControl* list, int32_t rowLimit, int32_t laidOutHeight) {
  if (!form || !list) return;
  const int32_t rows = static_cast<int32_t>(list->rowCount);
  // The rows' own heights: a text row is taller than the list's step, and
  // a list cut short hides rows behind its scroll arrow.
  int32_t rowsHeight = 0;
  for (Control* row = ListNextRow(list, nullptr); row; row = ListNextRow(list, row)) rowsHeight += Height(row);
  // Between 1 and rowLimit - 1 rows the list is exactly as tall as its rows, e.g. four rows of 18
  // give 72. An empty list, or one of rowLimit rows or more, keeps the laid-out height and
  // scrolls.
  const int32_t height = rows >= 1 && rows < rowLimit ? rowsHeight : laidOutHeight;
  list->rect.bottom = list->rect.top + height;
  // A row wider than the menu (a city of a million's people) widens the
  // menu, up to three times its own width, instead of losing its figure.
  int32_t widest = Width(list);
  for (Control* row = ListNextRow(list, nullptr); row; row = ListNextRow(list, row))
    if (const auto* text = dynamic_cast<const StringControl*>(row); text && !text->text.empty())
      widest = std::max(widest, TextWidth(text->Font(), text->text) + 2 * text->textInset + kRowTextMargin);
  // The widest text plus both insets and the margin sets the width, never below the list's own
  // width and never above 360.
  list->rect.right = list->rect.left + std::min(widest, 3 * kNarrowWidth);
  ListLayoutRows(list);
  // The list's rectangle is treated as relative to the form, so its bottom becomes the form's
  // height and its right the form's least width.
  form->rect.bottom = form->rect.top + list->rect.bottom;
  form->rect.right = form->rect.left + std::max(Width(form), list->rect.right);
  // Opened near the map's right edge, a widened menu moves left to stay on it.
  if (const int32_t over = form->rect.right - g_mapView.viewRight; over > 0 && form->rect.left - over >= 0) {
    form->rect.left -= over;
    form->rect.right -= over;
  }
}

// The order menu.
void HexListPopupA::OnOpen() {
  chosenId = 0;
  if (!list) return;
  ListClear(list, 1);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    // The selection is read under the lock and copied as const pointers for FillOrderList, which
    // is also given the menu's hex.
    const std::vector<UnitRecord*> units = SelectedUnits(g_world, g_screens);
    const std::vector<const UnitRecord*> selected(units.begin(), units.end());
    FillOrderList(g_world, list, selected, 0, MenuHex());
  }
  FitHexListToRows(currentForm, list, kRowLimit, laidOutHeight);
}

int32_t HexListPopupA::Close(int32_t) {
  ClosePopupOf(*this);
  // The form is closed before the choice runs; chosenId, reset in OnOpen, is 0 when nothing was
  // picked.
  ExecuteOrderChoice(g_screens, chosenId);
  return 0;
}

// The hex menu.
void HexProductList::OnOpen() {
  chosenId = 0;
  if (!list) return;
  ListClear(list, 1);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    World& w = g_world;
    const uint32_t hex = MenuHex();
    // Context picks the list: 0 the main menu, 10 the build menu, 11 to 13 a build list, and 20
    // the facility menu; any other value leaves the list empty.
    switch (context) {
      case 0: FillMainContext(w, list, hex); break;
      case 10: FillBuildMenu(w, list); break;
      case 11: FillBuildClasses(w, list, kClassProduction); break;
      case 12: FillBuildClasses(w, list, kClassSettlement); break;
      case 13:
        for (int32_t c : kTransportClasses)
          if (const UnitClassRecord* cls = ClassRecordAt(w, c))
            AddHexRow(list, std::string(cls->name, strnlen(cls->name, sizeof cls->name)), kBuildClassBase + c, false);
        break;
      case 20: FillFacilityContext(w, list, hex); break;
      default: break;
    }
  }
  // Context is reset so that a later open which does not set it shows the main menu.
  context = 0;
  FitHexListToRows(currentForm, list, kRowLimit, laidOutHeight);
}

int32_t HexProductList::Close(int32_t) {
  // The place is saved before ClosePopupOf clears the memory, so a sub-menu reopens exactly where
  // this menu stood.
  const HexListMemory at = g_hexListMemory;
  ClosePopupOf(*this);
  const int32_t id = chosenId;
  chosenId = 0;
  // These ids are the rows that open a sub-menu, and the id becomes the next context.
  if (id == 10 || id == 11 || id == 12 || id == 13 || id == 20) {
    ShowHexListPopupFor(*this, id, at.x, at.y);
    return 0;
  }
  // Any other id, 0 included, goes to HexMenuAction, which ignores ids it does not handle.
  HexMenuAction(g_screens, id, MenuHex());
  return 0;
}

void HexMenuAction(ScreenSet& screens, int32_t id, uint32_t hex) {
  // Runs the hooked action on the hex's units when a hook is set; only rows 22, 23 and 25 call it
  // before posting.
  auto apply = [&] {
    if (g_hexMenuLinks.applyToUnitsAtHex) g_hexMenuLinks.applyToUnitsAtHex(screens, hex);
  };
  // Build rows start placing that class on the map: row 1007 places class 7.
  if (id > kBuildClassBase) {
    BeginMapPlacement(id - kBuildClassBase);
    return;
  }
  switch (id) {
    case 21: PostArgs(kCmdSetFacilityOutput, HexOutputArgs{.hex = hex, .level = 1.0f}); break;
    case 22: apply(); PostArgs(kCmdHexStack291, HexValueArgs{.hex = hex, .value = 0}); break;
    case 23: apply(); PostArgs(kCmdHexStack291, HexValueArgs{.hex = hex, .value = 1}); break;
    case 24: {
      float setting = 0.0f;
      bool industry = false;
      {
        plat::CriticalSectionLock lock(g_simulationLock);
        HexCell* cell = CellOfHex(g_world, hex);
        UnitRecord* f = cell && cell->stack ? cell->stack->lead : nullptr;
        const UnitClassRecord* cls = f ? UnitClassOf(g_world, *f) : nullptr;
        industry = cls && (cls->flags & kClassProduction);
        // The ordered size is the facility's production setting.
        if (f) setting = f->targetStrength;
      }
      // Industry gets its own command; other facilities have their output set to their production
      // setting.
      if (industry)
        PostArgs(kCmdHexStack292, HexArgs{.hex = hex});
      else
        PostArgs(kCmdSetFacilityOutput, HexOutputArgs{.hex = hex, .level = setting});
      break;
    }
    case 25: apply(); PostArgs(kCmdHexStack293, HexValueArgs{.hex = hex, .value = 1}); break;
    case 26: PostArgs(kCmdHexStack297, HexValueArgs{.hex = hex, .value = 1}); break;
    case 27: PostArgs(kCmdHexStack297, HexValueArgs{.hex = hex, .value = 0}); break;
    case 28: PostArgs(kCmdHexStack296, HexArgs{.hex = hex}); break;
    case 29: PostArgs(kCmdHexStack295, HexArgs{.hex = hex}); break;
    case 30: OpenObjectPopup(screens, SelectedHexCell(), 0); break;
    default: break;
  }
}

// The stack list.
void HexListPopupB::OnOpen() {
  chosenId = 0;
  // Each open starts with no all-units row and in all mode, where the all row picks every unit
  // row.
  allUnitsRow = nullptr;
  allMode = 1;
  if (!list) return;
  ListClear(list, 1);
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    FillUnitList(g_world, list, HoverStackList(), false, false, 0);
  }
  // Rows are counted before the all row is added, so that row appears only for two units or more,
  // and only then may several rows be selected.
  const bool several = list->rowCount > 1;
  if (several) allUnitsRow = AddHexRow(list, Text(kListLocalwords, 3), 1, false);
  SetControlFlag(list, kListSingleSelect, several ? 0 : 1);
  FitHexListToRows(currentForm, list, kRowLimit, laidOutHeight);
}

void HexListPopupB::OnCommand(Control* control, int32_t id) {
  if (!control || control != list) return;
  chosenId = list->selectedId != 0 ? list->selectedId : id;
  // Control with a unit row changes the all row's text and leaves the popup open so that rows can
  // be gathered; host notice 1 then closes it, taking only the selected rows.
  if (allUnitsRow && chosenId != 1 && (g_ui.keyState & plat::kMkControl)) {
    ControlSetText(allUnitsRow, Text(kListLocalwords, 4));
    allMode = 0;
    return;
  }
  Close(0);
}

void HexListPopupB::OnHostNotify(int32_t code, int32_t) {
  // Only after that switch does notice 1 close the list.
  if (code != 1 || allMode) return;
  chosenId = 1;
  Close(0);
}

int32_t HexListPopupB::Close(int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  ClosePopupOf(*this);
  World& w = g_world;
  ScreenSet& s = g_screens;
  bool show = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    // Units' select flags are cleared on every close, even with nothing chosen; the selection list
    // is rebuilt only when something was chosen.
    ClearUnitSelectFlags(w);
    if (chosenId != 0 && list) {
      g_selection.fromList = 0;
      ListHolderClear(s.SelectionList());
      if (chosenId == 1) {
        for (Control* row = list->firstRow; row; row = ListNextRow(list, row)) {
          // In all mode every unit row is taken, otherwise only the selected rows; the all row
          // itself is skipped because its id is below kUnitRowMinimum.
          if (!allMode && !(row->state & kStateSelected)) continue;
          const auto value = static_cast<uint32_t>(static_cast<ListTextRow*>(row)->value);
          if (value < kUnitRowMinimum) continue;
          if (UnitRecord* u = FindUnitById(w, value); u && IsUnitLive(*u)) AddUnitRef(s.SelectionList(), *u);
        }
        g_selection.fromList = 1;
      } else if (UnitRecord* u = FindUnitById(w, static_cast<uint32_t>(chosenId)); u && IsUnitLive(*u)) {
        AddUnitRef(s.SelectionList(), *u);
      }
      // Orders are shown only when at least one live unit was added.
      if (s.SelectionList().first) {
        MarkStackUnits(w, s.SelectionList());
        show = true;
      }
    }
  }
  chosenId = 0;
  if (show) ShowSelectionOrders(s);
  return 0;
}

// The target picker.
void HexTargetList::OnOpen() {
  chosenId = 0;
  if (!list) return;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    // The target list is filled for the order stored when the picker opened.
    PickTarget(g_world, TargetList(), list, orderId);
  }
  FitHexListToRows(currentForm, list, kRowLimit, laidOutHeight);
}

int32_t HexTargetList::Close(int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  ClosePopupOf(*this);
  const int32_t id = chosenId;
  chosenId = 0;
  if (id != 0) {
    const HexPosition& h = g_world.gameState.currentHex;
    UnitRecord* target = nullptr;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      // Id -1 orders the selection with no target unit; any other id must name a live unit, or
      // nothing is issued. The order goes to the selected hex.
      if (id != -1) {
        target = FindUnitById(g_world, static_cast<uint32_t>(id));
        if (target && !IsUnitLive(*target)) target = nullptr;
      }
    }
    if (id == -1 || target) IssueOrderToSelection(g_screens, orderId, PackHex(h.x, h.y), target, false, 0);
  }
  // Map popups are closed whether or not an order was issued.
  CloseMapPopups(g_screens);
  return 0;
}

// Each popup lives in the screen set, and these accessors return it by role.
HexListPopupA& OrderMenu() { return g_screens.hexListA; }
HexProductList& HexMenu() { return g_screens.hexMenu; }
HexListPopupB& StackList() { return g_screens.stackList; }
HexTargetList& TargetPicker() { return g_screens.targetPicker; }

void OpenHexListA(ScreenSet& screens, int32_t x, int32_t y) {
  // When MenuHex gives 0, no menu opens.
  if (MenuHex() == 0) return;
  ShowHexListPopupAt(screens.hexListA, x, y);
  g_mapRoute.shown = 0;
}

void OpenHexProductList(ScreenSet& screens, int32_t x, int32_t y) {
  if (MenuHex() == 0) return;
  ShowHexListPopupFor(screens.hexMenu, 0, x, y);
}

// The form is placed and opened before OnOpen fills and sizes it, so placement clamps by the
// form's earlier size; the fit's own right-edge move covers a widened menu.
void ShowHexListPopupAt(HexListPopupBase& popup, int32_t x, int32_t y) {
  OpenAt(popup, x, y);
  popup.OnOpen();
  popup.Refresh();
}

void ShowHexListPopupFor(HexProductList& popup, int32_t context, int32_t x, int32_t y) {
  OpenAt(popup, x, y);
  // Context must be set before OnOpen, which reads it and then resets it to 0.
  popup.context = context;
  popup.OnOpen();
  popup.Refresh();
}

void OpenTargetPicker(int32_t orderId, int32_t x, int32_t y) {
  HexTargetList& picker = TargetPicker();
  picker.orderId = orderId;
  // The order is stored first because OnOpen reads it; the picker opens 4 pixels right of and 4
  // above the given point.
  ShowHexListPopupAt(picker, x + 4, y - 4);
}
