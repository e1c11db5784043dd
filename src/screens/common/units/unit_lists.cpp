/*
 * Filters the world's units and facilities into ListHolder reference lists and shows them in list
 * boxes. CollectUnits walks the unit ring, or a hex's chain B, and tests each unit with Passes;
 * AddUnit adds each unit that passes, either by a sort key or appended. Each item keeps the unit
 * id in callerWord, and FillUnitList turns items back into live units through RefUnit before
 * adding text rows or progress row forms. CollectFacilityUnits sorts matching facilities into a
 * temporary list, then copies each one once into the result list with a position row. The pass
 * helpers call it repeatedly and clear only on the first call.
 */
#include "screens/common/units/unit_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/game_math.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/player_relations.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/units/unit_list_fields.h"
#include "screens/common/units/unit_tab_figures.h"
#include "screens/screen_set.h"
#include "net/command_network.h"
#include "sim/simulation_lock.h"
#include "ui/bitmap_control.h"
#include "ui/control_bits.h"
#include "ui/list_control.h"
#include "ui/screen_manager.h"
#include "sim/game_command.h"
#include "units/combat/fire_sight.h"
#include "world/hex_stack_chains.h"
#include "world/unit_class.h"
#include "world/unit_create.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/local_player.h"
#include "world/player_names.h"
#include "world/text/ui_options.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

using namespace listfields;

// Never listed: facilities' units and removed ones.
constexpr uint32_t kUnitNeverListed = kUnitFacility | kUnitGone;
// The longest cargo chain walked; a chain that loops ends there.
constexpr uint32_t kGreyRow = 0xFFC8C8C8u;
// What a form row leaves free at the list's right for its scroll bar.
constexpr int32_t kListScrollBarRoom = 16;

bool LocalUnit(const World& world, const UnitRecord& unit) { return unit.owner == world.gameState.localPlayer; }

// Bit 0 of posture word: the local player's units by their display copy.
bool OrderStatusBit(const World& world, const UnitRecord& unit) {
  // Passes and the stock-flag test both read the status bit through this choice, so a local unit's
  // pending display copy decides its listing.
  const OrderBlock& o = LocalUnit(world, unit) ? unit.ordersShown : unit.orders;
  return (o[kPostureBits] & 1u) != 0;
}

// Follows cargoNext links, up to kCargoChainLimit steps. The walk stops at a zero id, at an id
// with no unit, or at a link back to the carrier itself, so a chain closed on its carrier is
// visited once.
template <class Fn>
void ForEachCargo(const World& world, const UnitRecord& carrier, Fn fn) {
  uint32_t id = carrier.cargoNext;
  for (int n = 0; id != 0 && n < kCargoChainLimit; ++n) {
    const UnitRecord* cargo = FindUnitById(world, id);
    if (!cargo || cargo == &carrier) return;
    fn(*cargo);
    id = cargo->cargoNext;
  }
}

// Free room is the smaller of the slot limit and the strength-scaled capacity minus what the cargo
// uses. Example: cargoSlots 20, strength 1.5, one cargo of slotSize 4 and strength 2 gives used 8
// and free trunc(30 - 8) = 22, so the result is 20. With strengthPerSize 1 and a non-zero kind,
// the limit is 20 / 10 = 2 and the result is 2.
int32_t CargoRoomOf(const World& world, const UnitRecord& unit, const UnitClassRecord& cls) {
  int32_t limit = cls.cargoSlots;
  if (cls.strengthPerSize == 1 && cls.kind != 0) limit /= 10;
  float used = 0.0f;
  ForEachCargo(world, unit, [&](const UnitRecord& cargo) {
    if (const UnitClassRecord* c = UnitClassOf(world, cargo)) used += static_cast<float>(c->slotSize) * cargo.strength;
  });
  const int32_t free = CheckedTrunc(static_cast<float>(cls.cargoSlots) * unit.strength - used);
  return std::min(limit, free);
}

// Returns 1, 4 or 8 so the kinds combine as mask bits. The special-weapon flags are tested before
// the immune flag.
uint32_t MissileKindOf(const UnitClassRecord& cls) {
  if (cls.flags & (kClassSpecialWeaponA | kClassSpecialWeaponB)) return 1;
  if (cls.flags & kClassSpecialImmune) return 4;
  return 8;
}

// A unit that is itself aboard a carrier reports no load.
uint32_t LoadKinds(const World& world, const UnitRecord& unit) {
  if (unit.carrier != 0) return 0;
  int32_t amount[9] = {};
  ForEachCargo(world, unit, [&](const UnitRecord& cargo) {
    const UnitClassRecord* c = UnitClassOf(world, cargo);
    // Only stock cargo of strength at least 1 counts; the amounts add up by kind. The array has 9
    // slots so that kinds 1, 4 and 8 index it directly.
    if (c && (cargo.unitFlags & kUnitStock) && cargo.strength >= 1.0f)
      amount[MissileKindOf(*c)] += CheckedTrunc(cargo.strength);
  });
  uint32_t mask = 0;
  // Example: one cargo of kind 4 with strength 2.7 adds 2 to amount[4], and the mask is 4.
  for (uint32_t k : {1u, 4u, 8u})
    if (amount[k] != 0) mask |= k;
  return mask;
}

// Applies every filter of the args in turn; the first one that fails rejects the unit. The cheap
// flag tests run before the cargo walks.
bool Passes(const World& world, const UnitRecord& u, const CollectUnitsArgs& a, int32_t category) {
  if ((u.unitFlags & kUnitNeverListed) || u.classIndex == 0) return false;
  const UnitClassRecord* cls = UnitClassOf(world, u);
  if (!cls || (cls->flags & kClassFacility)) return false;
  const bool stock = (cls->flags & kClassStock) != 0;
  const OrderBlock& shown = u.ordersShown;
  if (category >= 0) {
    // For stock classes the category picks a bit of loadableMask (category 2 needs value 4). Other
    // units need their kind to equal the category.
    if (stock ? !((cls->loadableMask >> (category & 31)) & 1u) : u.kind != category) return false;
  }
  // Any stock value other than 1 keeps only non-stock classes.
  if ((a.stock == 1) != stock) return false;
  if (a.subType != -1 && u.unitType != a.subType) return false;
  if (a.viewingPlayer >= 0 && a.relationMask != 15 && !(UnitRelationCode(world, u, a.viewingPlayer) & a.relationMask))
    return false;
  // Only the values 0 and 1 filter here: 1 keeps units whose shown posture bit 1 is clear, 0 keeps
  // those with it set. Other values still make AddUnit sort.
  if (a.orderBit1AndSorting == 0 || a.orderBit1AndSorting == 1) {
    if (a.orderBit1AndSorting != ((shown[kPostureBits] & 2u) ? 0 : 1)) return false;
  }
  const bool status = OrderStatusBit(world, u);
  // orderStatus 1 keeps units whose status bit is clear, 0 keeps those whose bit is set; any other
  // value skips the test.
  if (a.orderStatus == 1 && status) return false;
  if (a.orderStatus == 0 && !status) return false;
  if (a.word12Bit31 != -1 && static_cast<int32_t>(shown[kStateFlags] >> 31) != a.word12Bit31) return false;
  if (a.classGroup != -1 && cls->typeByte != a.classGroup) return false;
  // When the shown order flags carry bit 28, any value of flag bit 14 passes.
  if (a.flagBit14 != -1 && !(shown[kOrderFlags] & (1u << 28)) &&
      static_cast<int32_t>((u.unitFlags >> 14) & 1u) != a.flagBit14)
    return false;
  // kind & 7 picks the bit: kind 3 needs value 8 in categoryBits.
  if (a.categoryBits && !((a.categoryBits >> (u.kind & 7)) & 1u)) return false;
  if (a.hex && PackHex(u.x, u.y) != *a.hex) return false;
  if (stock && !(u.strength > 0.0f)) return false;
  // A unit flagged as stock is listed only while its status bit is set.
  if ((u.unitFlags & kUnitStock) && !status) return false;
  if (shown[kStateFlags] & kStateModeC) return false;
  // A stock class passes when the asked room holds its slot size. A carrier passes when its class
  // has cargo slots and CargoRoomOf is at least the asked room.
  if (a.cargoRoom != -1) {
    if (stock) {
      if (a.cargoRoom < cls->slotSize) return false;
    } else if (cls->cargoSlots == 0 || a.cargoRoom > CargoRoomOf(world, u, *cls)) {
      return false;
    }
  }
  if (a.missileLoadKinds != -1) {
    const uint32_t load = stock ? MissileKindOf(*cls) : LoadKinds(world, u);
    const uint32_t want = static_cast<uint32_t>(a.missileLoadKinds);
    // For stock units the class kind must share a bit with the wanted mask, so a wanted mask of 0
    // rejects them. For carriers, 0 asks for an empty load and any other mask needs a shared bit.
    if (stock || want != 0 ? !(load & want) : load != 0) return false;
  }
  // The negated comparison also rejects a NaN product. Example: firepower 3 × strength 2.5 = 7.5
  // passes a minimum of 7.
  if (a.minimumFirepower != 0.0f && !(cls->firepower * u.strength >= a.minimumFirepower)) return false;
  // Without a local player, visibleOnly has no effect.
  if (a.visibleOnly && LocalPlayerIndex(world) >= 0 && !SideListsUnit(world, u, LocalPlayerIndex(world))) return false;
  if (a.excludeInBase && (u.unitFlags & kUnitInBase)) return false;
  return true;
}

// A non-zero orderBit1AndSorting inserts by the key classIndex + CategorySortBase(kind), passing
// the reverse flag along. Otherwise the item is appended. A null item from creation is returned as
// it is.
ListItem28* AddUnit(ListHolder& list, UnitRecord& unit, const CollectUnitsArgs& a) {
  ListItem28* item;
  if (a.orderBit1AndSorting != 0) {
    const float key = static_cast<float>(unit.classIndex) + CategorySortBase(unit.kind);
    item = NewListNode(&unit, key, a.reverse != 0, 0, list);
  } else {
    item = NewListItem28(&unit, true, 0, list);
    if (item && a.reverse) list.first = item;  // the tail of a ring is one step from its head
  }
  // The id lets RefUnit look the unit up again instead of relying on the stored pointer.
  if (item) item->callerWord = static_cast<intptr_t>(unit.id);
  return item;
}

// The one list that CollectHexStackUnits refills and HexStackList hands out; each collection
// clears it first.
ListHolder g_hexStackList{};

}  // namespace

// Both the viewer and the owner are masked to 0-31 before they index players.
uint32_t UnitRelationCode(const World& world, const UnitRecord& unit, int32_t viewer) {
  return RelationClassOf(world.players[viewer & 31], 0, unit.owner & 31);
}

// With no local player (index below 0), every unit counts as seen.
bool LocalPlayerSeesUnit(const World& world, const UnitRecord& unit) {
  const int32_t local = LocalPlayerIndex(world);
  return local < 0 || SideSeesUnit(world, unit, local);
}

int32_t CollectUnits(World& world, const CollectUnitsArgs& args) {
  // Category 5 means the same as -1: any category.
  const int32_t category = args.category == 5 ? -1 : args.category;
  // clearFirst without a result list does nothing; the walk only counts.
  if (args.clearFirst && args.resultList) ListHolderClear(*args.resultList);
  UnitRecord* start = args.start ? args.start : world.units;
  int32_t passed = 0;
  UnitRecord* unit = start;
  while (unit) {
    if (Passes(world, *unit, args, category)) {
      ++passed;
      if (args.resultList) AddUnit(*args.resultList, *unit, args);
    }
    // The walk ends at a null link or on returning to its start, so both the unit ring and an open
    // chain B terminate.
    unit = args.chainB ? ChainLink(unit->nextInChainB) : unit->next;
    if (unit == start) break;
  }
  return passed;
}

ListHolder& HexStackList() { return g_hexStackList; }

// Columns wrap and rows do not. With width 100, column -3 becomes 97 and column 205 becomes 5; a
// row outside the map leaves the list empty.
void CollectHexStackUnits(World& world, uint32_t packedHex, int32_t viewer, uint32_t relationMask) {
  ListHolder& list = HexStackList();
  ListHolderClear(list);
  const int32_t width = world.mapWidth, height = world.mapHeight;
  if (width <= 0 || height <= 0) return;
  int32_t x = PackedHexColumn(packedHex) % width;
  if (x < 0) x += width;
  const int32_t y = PackedHexRow(packedHex);
  if (y < 0 || y >= height) return;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  if (index >= world.cells.size() || !world.cells[index].stack) return;
  const HexUnitStack& stack = *world.cells[index].stack;
  int32_t seen = 0;
  // Checks whether any chain holds a unit the viewer sees and whose relation fits the mask. The
  // break stops each chain at its first such unit, since one is enough.
  for (UnitRecord* head : stack.chainB)
    for (const UnitRecord* u = ChainLink(head); u; u = ChainLink(u->nextInChainB)) {
      if (u->unitFlags & kUnitGone) continue;
      if (viewer >= 0 && !SideSeesUnit(world, *u, viewer)) continue;
      if (viewer >= 0 && relationMask != 15 && !(UnitRelationCode(world, *u, viewer) & relationMask)) continue;
      ++seen;
      break;
    }
  // When no such unit exists, the list stays empty.
  if (seen == 0) return;
  // Runs one sorted walk per non-empty chain. All walks insert into the same list, so units of all
  // chains share one order. Visibility here is the local player's, through visibleOnly.
  for (UnitRecord* head : stack.chainB) {
    UnitRecord* first = ChainLink(head);
    if (!first) continue;
    CollectUnitsArgs a;
    a.resultList = &list;
    a.viewingPlayer = viewer;
    a.relationMask = relationMask;
    a.orderBit1AndSorting = 1;
    a.orderStatus = 1;
    a.start = first;
    a.chainB = 1;
    a.visibleOnly = 1;
    CollectUnits(world, a);
  }
}

// Prefers the id, since the unit record may have been replaced. Falls back to the object pointer
// only for items that store no id.
UnitRecord* RefUnit(const World& world, const ListItem28& item) {
  UnitRecord* unit = item.callerWord != 0 ? FindUnitById(world, static_cast<uint32_t>(item.callerWord))
                                          : static_cast<UnitRecord*>(item.object);
  return unit && IsUnitLive(*unit) ? unit : nullptr;
}

void FillUnitList(World& world, ListBoxControl* list, ListHolder& units, bool clear, bool greyBusy, int32_t rowStyle) {
  // -1 takes the option; form rows are switched on before any clearing.
  if (rowStyle == -1) rowStyle = g_uiOptions.bshowallulistob;
  if (rowStyle != 0) ListUseFormRows(list);
  if (clear && list) ListClear(list, 1);
  // The holder records the list control even when it is null.
  units.listControl = list;
  if (!list) return;
  // Form rows span the list beside its scroll bar; their height is the
  // row form's own.
  const int32_t rowWidth = std::max(Width(list) - kListScrollBarRoom, 0);
  const int32_t local = world.gameState.localPlayer;
  for (ListItem28* item = FirstInHolder(units); item; item = NextInHolder(units, item)) {
    UnitRecord* unit = RefUnit(world, *item);
    // The first item whose unit is no longer live ends the filling; items after it are not shown.
    if (!unit) break;
    if (rowStyle != 0) {
      // Stock units get the missile progress form and others the military one; the unit id is the
      // row's value.
      Screen* row = (unit->unitFlags & kUnitStock) ? static_cast<Screen*>(&g_screens.missileProgress)
                                                   : static_cast<Screen*>(&g_screens.militaryProgress);
      ListAddIconItem(list, row, rowWidth, 0, static_cast<int32_t>(unit->id), 0, 0, 0);
      continue;
    }
    const std::string name = UnitDisplayName(world, *unit);
    Control* row = ListAddTextItem(list, name.c_str(), static_cast<int32_t>(unit->id), static_cast<intptr_t>(unit->id),
                                   0, 0, 0);
    const OrderBlock& o = unit->ordersShown;
    const uint32_t relation = UnitRelationCode(world, *unit, local);
    // A text row is greyed when the shown state has bit 30 set, or when an own or friendly unit
    // has any order flags or order mask set. With greyBusy, it is also greyed for posture bit 1,
    // order flag bit 28 or state bit 26.
    bool grey = (o[kStateFlags] & (1u << 30)) != 0;
    if ((o[kOrderFlags] != 0 || o[kOrderMask] != 0) && (relation == kRelationSelf || relation == kRelationFriendly))
      grey = true;
    if (greyBusy && ((o[kPostureBits] & 2u) || (o[kOrderFlags] & (1u << 28)) || (o[kStateFlags] & (1u << 26))))
      grey = true;
    if (grey && row) static_cast<ListTextRow*>(row)->textColour = kGreyRow;
  }
  ListLayoutRows(list);
}

// The first matching flag wins, so the population flag yields 0 before any other test. Example: a
// class with both the road and production flags is kind 1. A settlement that meets none of the
// three sub-tests also yields 0.
int32_t FacilityKindOf(const World& world, int32_t classIndex) {
  const UnitClassRecord* cls = ClassRecordAt(world, classIndex);
  if (!cls) return 0;
  const uint32_t f = cls->flags;
  if (f & kClassSettlementPopulation) return 0;
  if (f & kClassRoad) return 1;
  if (f & kClassProduction) return 5;
  if (f & kClassBuildsWorks) return 2;
  if (f & kClassSettlement) {
    if (listfields::FacilityTypeByte(*cls) != 0) return 6;
    if (cls->loadableMask != 0 || (f & (kClassHaven | kClassAirBase))) return 4;
    if (cls->carryCapacity > 0.0f) return 7;
  }
  return 0;
}

void CollectFacilityUnits(World& world, const CollectFacilityArgs& a) {
  if (!a.resultList) return;
  if (a.rowStyle != 0) ListUseFormRows(a.list);
  if (a.clearFirst) {
    ListHolderClear(*a.resultList);
    if (a.list) ListClear(a.list, 1);
  }
  a.resultList->listControl = a.list;
  // A temporary holder keyed by class index; it is cleared before returning.
  ListHolder sorted{};
  if (UnitRecord* start = world.units) {
    UnitRecord* u = start;
    do {
      const UnitClassRecord* cls = UnitClassOf(world, *u);
      if (cls && (cls->flags & kClassFacility) && !(u->unitFlags & kUnitGone) && u->classIndex != 0) {
        // Havens have domain 2; other facilities take flag bit 10, so 0 or 1.
        const int32_t domain = (cls->flags & kClassHaven) ? 2 : static_cast<int32_t>((cls->flags >> 10) & 1u);
        const int32_t mask = cls->loadableMask;
        // available has no "any" value: 1 keeps facilities whose shown posture bit 0 is clear, 0
        // keeps those with it set. stockMaskTest 1 needs a non-zero loadable mask and 0 needs a
        // zero one.
        const bool ok = (a.owner == -1 || u->owner == a.owner) && (a.domain == -1 || domain == a.domain) &&
                        (a.facilityKind == -1 || FacilityKindOf(world, u->classIndex) == a.facilityKind) &&
                        (a.stockMaskTest == -1 || (mask != 0) == (a.stockMaskTest == 1)) &&
                        a.available == ((u->ordersShown[kPostureBits] & 1u) ? 0 : 1) &&
                        (a.facilityType == -1 || listfields::FacilityTypeByte(*cls) == a.facilityType);
        if (ok) {
          if (ListItem28* item = NewListNode(u, static_cast<float>(u->classIndex), true, 0, sorted))
            item->callerWord = static_cast<intptr_t>(u->id);
        }
      }
      u = u->next;
    } while (u && u != start);
  }
  for (ListItem28* item = FirstInHolder(sorted); item; item = NextInHolder(sorted, item)) {
    auto* unit = static_cast<UnitRecord*>(item->object);
    bool held = false;
    // A linear search keeps a facility already added by an earlier pass from being added twice.
    for (ListItem28* r = FirstInHolder(*a.resultList); r && !held; r = NextInHolder(*a.resultList, r))
      held = r->object == unit;
    if (held) continue;
    if (ListItem28* added = NewListItem28(unit, true, 0, *a.resultList)) added->callerWord = item->callerWord;
    if (!a.list) continue;
    // Rows name the hex's label, else its column and row.
    char text[48];
    const HexUnitStack* stack = nullptr;
    // A unit off the map gets no stack and falls back to its coordinates.
    if (unit->x >= 0 && unit->y >= 0 && unit->x < world.mapWidth && unit->y < world.mapHeight) {
      const size_t index = static_cast<size_t>(unit->y) * static_cast<size_t>(world.mapWidth) + static_cast<size_t>(unit->x);
      if (index < world.cells.size()) stack = world.cells[index].stack;
    }
    const char* label = stack && stack->extra && stack->extra->text && stack->extra->text[0] ? stack->extra->text : nullptr;
    // "%.47s" caps the label to fit the 48-byte buffer. The fallback turns x 7, y 42 into "X:007
    // Y:042".
    if (label)
      std::snprintf(text, sizeof text, "%.47s", label);
    else
      std::snprintf(text, sizeof text, "X:%03d Y:%03d", unit->x, unit->y);
    Control* row = ListAddTextItem(a.list, text, static_cast<int32_t>(unit->id), static_cast<intptr_t>(unit->id), 0, 0, 0);
    // Rows of the unavailable pass are greyed.
    if (row && a.available == 0) static_cast<ListTextRow*>(row)->textColour = kGreyRow;
  }
  ListHolderClear(sorted);
  if (a.list) ListLayoutRows(a.list);
}

// Takes player bits below kMaxPlayers in order. The length is checked after each name and after
// each person part, and an over-long text is cut to its first 1003 characters with an ellipsis
// added.
std::string PlayerMaskNamesText(const World& world, uint32_t mask) {
  constexpr size_t kLimit = 1003;
  std::string text;
  const bool networked = IsNetworkGame(g_commandNet);
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (!((mask >> p) & 1u)) continue;
    if (!text.empty()) text += "; ";
    text += LookupLocalizedName(world, world.players[p]);
    if (text.size() > kLimit) return text.substr(0, kLimit) + " ...";
    if (networked) {
      text += " (";
      text += GetPlayerDisplayName(world, world.players[p]);
      text += ")";
      if (text.size() > kLimit) return text.substr(0, kLimit) + "...";
    }
  }
  return text;
}

// There are 126 cells, 63 per sheet, laid out 7 across in cells of 70 × 56. Example: index 75
// gives sheet 1 and cell 12, so column 5, row 1: left 350, top 56, right 420, bottom 112.
bool IconCellOf(int32_t index, IconCell& cell) {
  if (index < 0 || index >= 126) return false;
  cell.sheet = index / 63;
  const int32_t at = index % 63;
  cell.left = (at % 7) * 70;
  cell.top = (at / 7) * 56;
  cell.right = cell.left + 70;
  cell.bottom = cell.top + 56;
  return true;
}

void IconCellRect(int32_t index, Control* bitmap, Control* caption) {
  // The lock is held for the whole call. An index outside the range returns before either control
  // is touched.
  plat::CriticalSectionLock lock(g_simulationLock);
  IconCell cell;
  if (!IconCellOf(index, cell)) return;
  if (bitmap && bitmap->kind == kKindBitmap) {
    auto* b = static_cast<BitmapControl*>(bitmap);
    // Sheet 0 uses the cabinet bitmap and sheet 1 the avatar bitmap. Every image of the control
    // takes the same source rectangle.
    b->pictureSlot = cell.sheet == 0 ? &g_ui.bitmaps.cabinet : &g_ui.bitmaps.avatar;
    for (BitmapImage& image : b->images) image.source = plat::Rect{cell.left, cell.top, cell.right, cell.bottom};
    b->state |= kStateDirty;
  }
  // Index below the count: the table has no entry at the count itself. The
  // name is the entry's last 16 bytes, as the people importer writes it.
  constexpr size_t kPeopleNameAt = 40, kPeopleNameSize = 16;
  const World& w = g_world;
  if (!caption || index >= static_cast<int32_t>(w.peopleHeader.peopleCount)) return;
  const size_t at = static_cast<size_t>(index) * kPeopleEntrySize;
  // An entry that would run past the people bytes sets no caption.
  if (at + kPeopleEntrySize > w.people.size()) return;
  // The 17-byte zeroed buffer keeps the name terminated even when all 16 bytes are used.
  char name[kPeopleNameSize + 1] = {};
  std::memcpy(name, &w.people[at + kPeopleNameAt], kPeopleNameSize);
  ControlSetText(caption, name);
}

// walk is taken by value, so the caller's args stay unchanged. With no passes, the result list is
// left as it was.
void CollectFacilityPasses(World& world, CollectFacilityArgs walk, std::span<const FacilityPass> passes) {
  bool first = true;
  for (const FacilityPass& pass : passes) {
    walk.facilityKind = pass.facilityKind;
    walk.available = pass.available;
    walk.stockMaskTest = pass.stockMaskTest;
    walk.facilityType = pass.facilityType;
    walk.clearFirst = first ? 1 : 0;
    CollectFacilityUnits(world, walk);
    first = false;
  }
}

// The first call, available 1, clears the list; the second, available 0, adds the unavailable
// facilities after them, greyed, and skips any already held.
void CollectFacilitiesAvailableFirst(World& world, CollectFacilityArgs filters) {
  for (int32_t available : {1, 0}) {
    filters.available = available;
    filters.clearFirst = available;
    CollectFacilityUnits(world, filters);
  }
}
