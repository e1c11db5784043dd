/*
 * Matches weapons and other loadable units with the platforms that can carry them, for panels that
 * own the form and lists and pass them in. FillMissileList and FillMissileClassList fill the
 * platform list (LIST5) with silos or with platforms or classes picked by a category mask, and
 * return the silo-mode flag that callers hand back to OnMissileListSelect and
 * RefreshMissileLoadPanel. RefreshMissileLoadPanel sets which buttons and marks show after a list
 * selection changes, filling the cargo list (MISSILELIST) through FillPlatformCargoList and the
 * load figures through PlatformLoadOf. MissilePanelCommand turns each button into posted unit
 * commands, then refreshes the panel's screens. World reads happen under g_simulationLock, and
 * unit data is copied out or looked up again by id rather than kept as pointers.
 */
#include "screens/military/inventory/missile_load_lists.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/game_math.h"
#include "records/command_ids.h"
#include "records/order_words.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/common/frame/map_click.h"
#include "screens/common/frame/unit_selection.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/common/units/unit_lists.h"
#include "screens/common/units/unit_tab_figures.h"
#include "screens/military/inventory/unit_offer_panel.h"
#include "screens/military/production/production_lists.h"
#include "screens/screen_set.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "sim/unit_order_args.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/local_player.h"
#include "units/unit_queries.h"
#include "world/id_lookups.h"
#include "world/list_holder.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/unit_create.h"
#include "world/world.h"

namespace {

// Amount one LOAD press adds to a weapon's order level; LOADFILL sets kLoadCountFill instead.
constexpr uint32_t kCountOne = 1;
// The silo category as a bit of a class's loadableMask; with kPlatformSilo at 4 this is 16.
constexpr uint8_t kSiloBit = 1u << kPlatformSilo;
// Mask with all eight category bits, used when no weapon is named and the category is outside 0 to
// kPlatformSilo, for example kPlatformAny or -1.
constexpr uint32_t kAnyCategory = 0xFF;
// The level every class is within.
// The facility kind and type of a silo.
constexpr int32_t kSiteFacility = 6, kSiloType = 2;
// Category buttons carry their category as value minus 200, so button 203 picks category 3.
constexpr int32_t kFirstCategoryButton = 200, kLastCategoryButton = 205;
// The two payload marks are found by control id, not by tag.
constexpr int32_t kSpecialIndicator = 1666, kImmuneIndicator = 1667;

// True when either special-weapon class bit is set; callers test it before ImmunePayload, so a
// class with both counts only as special.
bool SpecialPayload(const UnitClassRecord& cls) {
  return (cls.flags & (kClassSpecialWeaponA | kClassSpecialWeaponB)) != 0;
}
bool ImmunePayload(const UnitClassRecord& cls) { return (cls.flags & kClassSpecialImmune) != 0; }

// Posts a command that sets or clears bits in the unit's orders header, rather than writing the
// record directly.
void SetBits(uint32_t unit, uint32_t bits, uint32_t on) {
  PostArgs(kCmdUnitSetOrdersHeaderBits, OrderBitsArgs{.unit = unit, .bits = bits, .set = on});
}
void PostAddOrderFlags(uint32_t unit, uint32_t bits) {
  PostArgs(kCmdAddOrderFlags, OrderFlagsArgs{.unit = unit, .flags = bits, .mask = 0});
}

// What the panels read of a unit, copied under the lock.
struct UnitView {
  // word11 is copied from ordersShown[kOrderFlags], where callers test kOrderLoadInto; word13 from
  // ordersShown[kOrdersHeader], where they test kHeaderLaunchAllowed and kHeaderNoStockLoading.
  uint32_t id = 0;
  uint32_t word11 = 0, word13 = 0;
  uint32_t carrier = 0;
  int32_t classIndex = 0;
  // True when the unit's owner is the local player.
  bool local = false;
};
// Id 0 or an unknown unit gives a default view with id 0, which callers read as nothing picked;
// the lock is released on return, so the view is a snapshot.
UnitView UnitViewOf(uint32_t id) {
  if (id == 0) return {};
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* u = FindUnitById(g_world, id);
  if (!u) return {};
  return {u->id, u->ordersShown[kOrderFlags], u->ordersShown[kOrdersHeader], u->carrier, u->classIndex,
          u->owner == LocalPlayerIndex(g_world)};
}

// Ids of the selected rows in list order, or of every row when allWhenNone is set and nothing is
// selected; rows with id 0 or below are skipped, and a null list gives an empty vector.
std::vector<uint32_t> SelectedUnitIds(ListBoxControl* list, bool allWhenNone) {
  std::vector<uint32_t> out;
  if (!list) return out;
  for (Control* row = ListNextSelected(list, nullptr); row; row = ListNextSelected(list, row))
    if (row->id > 0) out.push_back(static_cast<uint32_t>(row->id));
  if (out.empty() && allWhenNone)
    for (Control* row = list->firstRow; row; row = ListNextRow(list, row))
      if (row->id > 0) out.push_back(static_cast<uint32_t>(row->id));
  return out;
}

// Refreshes the form's own screen, then hosts.refresh unless it is that same screen, each only
// while it has a current form, so no screen refreshes twice.
void RefreshAfter(Control* form, const MissilePanelHosts& hosts) {
  Screen* own = form ? form->owner : nullptr;
  if (own && own->currentForm) own->Refresh();
  if (hosts.refresh && hosts.refresh != own && hosts.refresh->currentForm) hosts.refresh->Refresh();
}

// LOAD and LOADFILL for the panel's own weapon.
void LoadMissile(Control* form, uint32_t missile, uint32_t platform, bool fill) {
  // Names the platform as the weapon's leader before posting the count and the load flag; LOAD
  // adds one to the existing level, so two presses post two additions, while LOADFILL sets 255.
  PostArgs(kCmdUnitSetLeaderUnit, OrderTargetArgs{.unit = missile, .target = platform});
  // With no AUTHBOX on the form, the launch bit is left as it is.
  if (Control* box = Tag(form, "AUTHBOX")) SetBits(missile, kHeaderLaunchAllowed, box->Selected() ? 1 : 0);
  if (fill) {
    PostArgs(kCmdUnitSetOrderLevel, OrderValueArgs{.unit = missile, .value = kLoadCountFill});
  } else {
    PostArgs(kCmdUnitAddOrderLevel, OrderValueArgs{.unit = missile, .value = kCountOne});
  }
  PostAddOrderFlags(missile, kOrderLoadInto);
}

void ShowOffer(Control* form, uint32_t missile, UnitOfferPanel* panel, const MissilePanelHosts& hosts) {
  // The platform selection is cleared even when no offer can show for lack of a container or
  // panel.
  if (ListBoxControl* platforms = TagAs<ListBoxControl>(form, "LIST5")) ListDeselectAll(platforms);
  if (!hosts.container || !panel) return;
  ShowTag(form, "HIDEBOX2", false);
  Show(hosts.container, true);
  panel->rowList = hosts.rowList;
  panel->Show(static_cast<intptr_t>(missile), hosts.container);
}

// The local region's working silos as the list's rows. The list was just
// emptied: a silo the holder kept from the last fill would be taken as shown
// and get no row, so the holder starts empty too.
void FillSiloRows(World& w, ListBoxControl* list) {
  // The lock covers both the clearing and the collection, so the holder and the rows come from one
  // state of the world.
  plat::CriticalSectionLock lock(g_simulationLock);
  ListHolder& silos = g_screens.workingLists[kSiloListIndex];
  ListHolderClear(silos);
  CollectFacilityUnits(w, CollectFacilityArgs{.resultList = &silos,
                                              .list = list,
                                              .facilityKind = kSiteFacility,
                                              .owner = LocalPlayerIndex(g_world),
                                              .available = 1,
                                              .stockMaskTest = 0,
                                              .facilityType = kSiloType});
}

// The platform categories a named missile may board (none when its class is
// gone); with no missile, the category asked for, or any.
uint32_t LoadableCategories(bool named, const UnitClassRecord* missileClass, int32_t category) {
  // A named weapon's class mask is used as it is, and a missing class gives 0. With no weapon,
  // category 2 gives 1u << 2 = 4, while 5 or -1 gives kAnyCategory.
  if (named) return missileClass ? missileClass->loadableMask : 0;
  return category >= 0 && category <= kPlatformSilo ? 1u << category : kAnyCategory;
}

// A panel with no weapon of its own and no list of loadable units loads the
// weapons chosen on the stored weapons page: its load buttons show when
// one of them may board the platform, or the pending mark and Stop when
// their load is under way.
void ShowStoredLoadButtons(Control* form, uint32_t platform, bool siloMode) {
  // Reads all state under the lock, then changes visibility after the lock is released.
  bool fits = false, pending = false;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    const World& w = g_world;
    const UnitRecord* p = FindUnitById(w, platform);
    // Silo mode forces the silo category; otherwise the low three bits of the platform's kind give
    // 0 to 7. A missing platform gives 0, but every stored unit is then skipped.
    const uint32_t category = siloMode ? kPlatformSilo : p ? (p->kind & 7u) : 0u;
    // Only selected stored units count, so with none selected every load button and the pending
    // mark are hidden.
    for (uint32_t id : SelectedUnitIds(g_screens.unitInventory.storedList, false)) {
      const UnitRecord* stored = FindUnitById(w, id);
      const UnitClassRecord* cls = stored ? UnitClassOf(w, *stored) : nullptr;
      if (!p || !cls || !((cls->loadableMask >> category) & 1u)) continue;
      fits = true;
      // One selected unit with a load under way is enough to swap LOAD and LOADFILL for GRIDLOAD1
      // and LOADSTOP.
      pending = pending || (stored->ordersShown[kOrderFlags] & kOrderLoadInto) != 0;
    }
  }
  ShowTag(form, "LOAD", fits && !pending);
  ShowTag(form, "LOADFILL", fits && !pending);
  ShowTag(form, "GRIDLOAD1", pending);
  ShowTag(form, "LOADSTOP", pending);
}

}  // namespace

PayloadTotals FillPlatformCargoList(ListBoxControl* cargo, uint32_t platform) {
  PayloadTotals totals;
  if (!cargo) return totals;
  // Scroll offset and selection are kept across the clear and put back once the rows are laid out.
  const int32_t keptScroll = cargo->scrollOffset;
  ListSaveSelection(cargo);
  ListClear(cargo, 0);
  // A silo's missiles are its cargo as a ship's are: the box lists them
  // rather than standing empty beside a silo that holds some.
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    World& w = g_world;
    ListHolder& shown = g_screens.workingLists[kCargoListIndex];
    ListHolderClear(shown);
    const UnitRecord* p = FindUnitById(w, platform);
    // A platform that is itself aboard a carrier lists no cargo.
    uint32_t next = p && p->carrier == 0 ? p->cargoNext : 0;
    // Follows the cargoNext chain for at most kCargoChainLimit steps, stopping at an unknown unit
    // or when the chain leads back to the platform.
    for (int n = 0; next != 0 && n < kCargoChainLimit; ++n) {
      UnitRecord* aboard = FindUnitById(w, next);
      if (!aboard || aboard == p) break;
      // The next link is read before the filters, so a skipped unit still moves the walk on.
      next = aboard->cargoNext;
      const UnitClassRecord* cls = UnitClassOf(w, *aboard);
      // Only stock units whose strength is at least 1 are listed; the negated comparison also
      // rejects NaN.
      if (!cls || !(aboard->unitFlags & kUnitStock) || !(aboard->strength >= 1.0f)) continue;
      if (ListItem28* item = NewListItem28(aboard, false, 0, shown)) item->callerWord = static_cast<intptr_t>(aboard->id);
      // Strength truncates to whole items, so 2.7 counts as 2.
      const int32_t items = CheckedTrunc(aboard->strength);
      if (SpecialPayload(*cls)) {
        totals.special += items;
      } else if (ImmunePayload(*cls)) {
        totals.immune += items;
      }
    }
    FillUnitList(w, cargo, shown, false, false, 0);
  }
  ListLayoutRows(cargo);
  cargo->scrollOffset = keptScroll;
  return totals;
}

// Capacity is cargoSlots times strength, truncated: 10 slots at strength 0.5 give 5. Unlike the
// cargo list, every unit aboard counts toward used, whether or not it is whole stock.
PlatformLoad PlatformLoadOf(const World& world, uint32_t carrier) {
  PlatformLoad load;
  const UnitRecord* p = FindUnitById(world, carrier);
  if (!p) return load;
  if (const UnitClassRecord* cls = UnitClassOf(world, *p))
    load.capacity = CheckedTrunc(static_cast<float>(cls->cargoSlots) * p->strength);
  float used = 0.0f;
  uint32_t next = p->cargoNext;
  for (int n = 0; next != 0 && n < kCargoChainLimit; ++n) {
    const UnitRecord* aboard = FindUnitById(world, next);
    if (!aboard || aboard == p) break;
    next = aboard->cargoNext;
    if (const UnitClassRecord* cls = UnitClassOf(world, *aboard))
      used += static_cast<float>(cls->slotSize) * aboard->strength;
  }
  // Truncated once after summing, so three units of slot size 1 at strength 0.4 give 1.2 and then
  // 1, rather than 0 each.
  load.used = CheckedTrunc(used);
  return load;
}

int32_t FillMissileList(ListBoxControl* list, uint32_t missile, int32_t category, int32_t kind) {
  if (!list) return 0;
  // The selected id is restored after the refill only when it is above 0.
  const int32_t keptId = list->selectedId;
  const int32_t keptScroll = list->scrollOffset;
  ListPrepareRows(list);
  ListClear(list, 0);
  int32_t siloMode = 0;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    World& w = g_world;
    // A nonzero missile id whose unit is gone leaves m null, so the list falls back to the
    // category as if no weapon were named.
    const UnitRecord* m = missile ? FindUnitById(w, missile) : nullptr;
    const UnitClassRecord* mc = m ? UnitClassOf(w, *m) : nullptr;
    siloMode = (mc && (mc->loadableMask & kSiloBit)) || category == kPlatformSilo ? 1 : 0;
    if (siloMode) {
      FillSiloRows(w, list);
    } else {
      // The weapon's slot size is the cargo room asked of each platform; with no class it is 0.
      const int32_t weight = mc ? mc->slotSize : 0;
      // Kinds 0, 1 and 2 map to their filter values, and any other kind, including kNoCargoKind,
      // passes -1.
      const int32_t kindFilter = kind == 0 ? 8 : kind == 1 ? 7 : kind == 2 ? 15 : -1;
      const uint32_t mask = LoadableCategories(m != nullptr, mc, category);
      ListHolder& platforms = g_screens.workingLists[kPlatformListIndex];
      ListHolderClear(platforms);
      // A weapon no category may carry has no platform.
      if (mask != 0)
        CollectUnits(w, CollectUnitsArgs{.resultList = &platforms,
                                         .category = category,
                                         .stock = 0,
                                         .viewingPlayer = LocalPlayerIndex(g_world),
                                         .relationMask = 1,
                                         .orderBit1AndSorting = 1,
                                         .orderStatus = 1,
                                         .cargoRoom = weight,
                                         .missileLoadKinds = kindFilter,
                                         .categoryBits = static_cast<uint8_t>(mask)});
      // Runs even when the mask is 0, so the list is filled from the cleared holder and shows no
      // rows.
      FillUnitList(w, list, platforms, false, false, 0);
    }
  }
  ListLayoutRows(list);
  if (keptId > 0) ListSetSelection(0, list, keptId, 0);
  list->scrollOffset = keptScroll;
  return siloMode;
}

// Same choice over unit classes. Each row's name comes from the class record, and the class index
// is passed for the row. Unlike FillMissileList, the kept id is restored even when it is 0.
int32_t FillMissileClassList(ListBoxControl* list, const UnitClassRecord* missileClass, int32_t category) {
  if (!list) return 0;
  const int32_t keptId = list->selectedId;
  const int32_t keptScroll = list->scrollOffset;
  ListClear(list, 0);
  // The bool converts to 1 for silo mode and 0 otherwise.
  const int32_t siloMode = (missileClass && (missileClass->loadableMask & kSiloBit)) || category == kPlatformSilo;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    World& w = g_world;
    if (siloMode) {
      FillSiloRows(w, list);
    } else {
      const uint32_t mask = LoadableCategories(missileClass != nullptr, missileClass, category);
      std::vector<int32_t> classes;
      if (mask != 0) CollectUnitClasses(w, LocalPlayerIndex(g_world), mask, missileClass ? missileClass->slotSize : 0, classes);
      for (int32_t index : classes)
        ListAddTextItem(list, ClassRecordAt(w, index)->name, index, index, 0, 0, 0);
    }
  }
  ListLayoutRows(list);
  ListSetSelection(0, list, keptId, 0);
  list->scrollOffset = keptScroll;
  return siloMode;
}

// Unit 0 opens nothing. In silo mode a LIST5 row opens the silo pop-up; otherwise LIST5 and
// MISSILELIST rows open a detail pop-up that receives the list's rows and the list control.
void OnMissileListSelect(Control* list, uint32_t unit, int32_t siloMode) {
  auto* box = dynamic_cast<ListBoxControl*>(list);
  if (Is(list, "LIST5")) {
    if (unit == 0) return;
    if (siloMode) {
      const UnitRecord* silo = nullptr;
      {
        plat::CriticalSectionLock lock(g_simulationLock);
        silo = FindUnitById(g_world, unit);
      }
      if (silo) OpenSiloPopup(g_screens, silo, 0);
      return;
    }
    ScreenParameterList platforms = ListRowsToStep(box);
    platforms.listControl = list;
    g_screens.unitDetail.Popup(static_cast<intptr_t>(unit), &platforms);
  } else if (Is(list, "MISSILELIST")) {
    if (unit == 0) return;
    ScreenParameterList cargo = ListRowsToStep(box);
    cargo.listControl = list;
    g_screens.missileStockView.Popup(static_cast<intptr_t>(unit), &cargo);
  }
}

// Buttons that post unit orders fall through to RefreshAfter, while those that only change the
// form or open something return early.
void MissilePanelCommand(Control* form, uint32_t missile, uint32_t* platform, Control* control, int32_t value,
                         const MissilePanelHosts& hosts) {
  if (!control) return;
  // The platform the list shows chosen, should the panel have let its own
  // field go on a refresh.
  uint32_t p = platform ? *platform : 0;
  // Falls back to the unit on LIST5's current row.
  if (p == 0) p = ListCurrentUnit(TagAs<ListBoxControl>(form, "LIST5"));
  const uint32_t m = missile;
  ListBoxControl* cargo = TagAs<ListBoxControl>(form, "MISSILELIST");
  // AUTHBOX acts on the host's selected rows when there is a row list, otherwise on the panel's
  // own weapon.
  if (Is(control, "AUTHBOX")) {
    const uint32_t on = control->Selected() ? 1 : 0;
    if (hosts.rowList) {
      for (uint32_t id : SelectedUnitIds(hosts.rowList, false)) SetBits(id, kHeaderLaunchAllowed, on);
    } else if (m) {
      SetBits(m, kHeaderLaunchAllowed, on);
    }
    return;
  }
  if (Is(control, "CENTRE")) {
    if (p == 0) return;
    plat::CriticalSectionLock lock(g_simulationLock);
    if (const UnitRecord* u = FindUnitById(g_world, p)) GotoMapObject(u);
    return;
  }
  if (Is(control, "OFFLOAD")) {
    // Both unload buttons first post the platform's no-stock-loading bit.
    if (p) SetBits(p, kHeaderNoStockLoading, 1);
    if (cargo) {
      // With a cargo list, orders go through its rows; without one, the weapon gets one more level
      // and the auto-deploy flag.
      PostBaseUnitOrders(cargo, false, 0, -1, false, true);
    } else if (m) {
      PostArgs(kCmdUnitAddOrderLevel, OrderValueArgs{.unit = m, .value = kCountOne});
      PostAddOrderFlags(m, kLoadAutoDeploy);
    }
  } else if (Is(control, "UNLOADALL")) {
    if (p) SetBits(p, kHeaderNoStockLoading, 1);
    PostBaseUnitOrders(cargo, SelectedUnitIds(cargo, false).empty(), 0, -1, false, false);
  } else if (Is(control, "LOAD") || Is(control, "LOADFILL")) {
    const bool fill = Is(control, "LOADFILL");
    // AUTHBOX is passed as 1 or 0, or -1 when the form has none; the last flag is true for LOAD
    // and false for LOADFILL. Lacking both a weapon and a platform, nothing is posted and nothing
    // refreshes.
    if (hosts.rowList && p) {
      Control* box = Tag(form, "AUTHBOX");
      PostBaseUnitOrders(hosts.rowList, false, p, box ? (box->Selected() ? 1 : 0) : -1, true, !fill);
    } else if (m && p) {
      LoadMissile(form, m, p, fill);
    } else {
      return;
    }
  } else if (Is(control, "LOADSTOP")) {
    if (hosts.rowList) {
      for (uint32_t id : SelectedUnitIds(hosts.rowList, false)) PostArgs(kCmdUnitCancelOrders, OrderUnitArgs{.unit = id});
    } else if (m) {
      PostArgs(kCmdUnitCancelOrders, OrderUnitArgs{.unit = m});
    }
  } else if (Is(control, "SELL") || Is(control, "SCRAPU")) {
    // SELL shows hosts.sale and SCRAPU shows hosts.scrap; neither refreshes the screens.
    ShowOffer(form, m, Is(control, "SELL") ? hosts.sale : hosts.scrap, hosts);
    return;
  } else if (Is(control, "DEPLOYAUTO")) {
    if (m) {
      // Posts the same level and flag as LOADFILL, but without naming a platform or touching the
      // launch bit.
      PostArgs(kCmdUnitSetOrderLevel, OrderValueArgs{.unit = m, .value = kLoadCountFill});
      PostAddOrderFlags(m, kOrderLoadInto);
    }
  } else if (Is(control, "UNITORDER")) {
    if (p) OrderUnitOnMap(g_screens, static_cast<int32_t>(p));
    return;
  } else if (value >= kFirstCategoryButton && value <= kLastCategoryButton) {
    if (hosts.category) *hosts.category = value - kFirstCategoryButton;
  } else if (Is(control, "MISSILELIST")) {
    const UnitView u = UnitViewOf(static_cast<uint32_t>(value));
    // AUTHBOX mirrors the launch bit of the cargo unit just picked.
    if (u.id) SetControlFlag(Tag(form, "AUTHBOX"), kStateSelected, (u.word13 & kHeaderLaunchAllowed) ? 1 : 0);
    return;
  } else if (Is(control, "NOLOAD")) {
    const uint32_t on = control->Selected() ? 1 : 0;
    // When LIST5 exists, only its selected platforms change, so with none selected nothing is
    // posted; the panel's platform is used only when there is no LIST5.
    if (ListBoxControl* platforms = TagAs<ListBoxControl>(form, "LIST5")) {
      for (uint32_t id : SelectedUnitIds(platforms, false)) SetBits(id, kHeaderNoStockLoading, on);
    } else if (p) {
      SetBits(p, kHeaderNoStockLoading, on);
    }
    return;
  } else {
    return;
  }
  RefreshAfter(form, hosts);
}

void RefreshMissileLoadPanel(Control* form, Control* changed, Control* container, uint32_t missile,
                             uint32_t* platform, uint32_t picked, int32_t siloMode, Screen* classPanel,
                             Screen* siloPanel) {
  // The lock is held for the whole re-lay, and a change to any other list does nothing.
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!changed) return;
  const UnitView u = UnitViewOf(picked);
  const bool has = u.id != 0;
  Control* special = Id(form, kSpecialIndicator);
  Control* immune = Id(form, kImmuneIndicator);
  const UnitClassRecord* cls = has ? ClassRecordAt(g_world, u.classIndex) : nullptr;
  // A cargo pick clears the AVAILABLE selection and sets the marks' selected state from the picked
  // unit's class.
  if (Is(changed, "MISSILELIST")) {
    ShowTag(form, "OFFLOAD", has);
    ShowTag(form, "HIDEAUTH", has);
    SetControlFlag(special, kStateSelected, 0);
    SetControlFlag(immune, kStateSelected, 0);
    if (!has) return;
    if (ListBoxControl* available = TagAs<ListBoxControl>(form, "AVAILABLE")) ListDeselectAll(available);
    if (cls && SpecialPayload(*cls)) SetControlFlag(special, kStateSelected, 1);
    if (cls && ImmunePayload(*cls)) SetControlFlag(immune, kStateSelected, 1);
  } else if (Is(changed, "AVAILABLE")) {
    // Every load button is hidden first, then LOAD and LOADFILL or LOADSTOP show according to
    // whether the picked unit has a load under way.
    for (const char* tag : {"LOAD", "LOADFILL", "LOADSTOP", "GRIDLOAD2"}) ShowTag(form, tag, false);
    Show(special, false);
    Show(immune, false);
    ShowTag(form, "AUTHHIDE", has);
    if (!has) return;
    const bool pending = (u.word11 & kOrderLoadInto) != 0;
    ShowTag(form, "LOAD", !pending);
    ShowTag(form, "LOADFILL", !pending);
    ShowTag(form, "LOADSTOP", pending);
    if (ListBoxControl* cargo = TagAs<ListBoxControl>(form, "MISSILELIST")) ListDeselectAll(cargo);
    SetControlFlag(Tag(form, "AUTHBOX"), kStateSelected, (u.word13 & kHeaderLaunchAllowed) ? 1 : 0);
    Show(special, cls && SpecialPayload(*cls));
    Show(immune, cls && ImmunePayload(*cls));
  } else if (Is(changed, "LIST5")) {
    // Resets the name, load buttons and marks before filling them in for the picked platform.
    for (const char* tag : {"HIDELOAD", "HIDEAUTH", "CENTRE", "HIDEBOX", "HIDEBOX2"}) ShowTag(form, tag, has);
    if (has) ShowTag(form, "MPARENT2", false);
    SetControlText(Tag(form, "PLATFORMNAM"), "None Selected");
    for (const char* tag : {"LOAD", "LOADFILL", "GRIDLOAD1", "GRIDLOAD2"}) ShowTag(form, tag, false);
    Show(special, false);
    Show(immune, false);
    ShowTag(form, "NOLOAD", has);
    if (!has) {
      // With no platform, the cargo list is emptied and its selection saved.
      if (ListBoxControl* cargo = TagAs<ListBoxControl>(form, "MISSILELIST")) {
        ListSaveSelection(cargo);
        ListClear(cargo, 0);
      }
      return;
    }
    // Stores the pick in the panel's own platform field.
    if (platform) *platform = u.id;
    PlatformLoad load;
    std::string name;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      // PlatformLoadOf needs the simulation lock, which is held here.
      load = PlatformLoadOf(g_world, u.id);
      if (!siloMode)
        if (const UnitRecord* p = FindUnitById(g_world, u.id)) name = UnitDisplayName(g_world, *p);
    }
    if (!siloMode) {
      SetControlText(Tag(form, "PLATFORMNAM"), name.c_str());
      if (classPanel && container && cls) classPanel->Show(u.classIndex, container);
    } else {
      // The silo chosen is named as its row names it, never "None Selected"
      // beside a lit row.
      auto* silos = dynamic_cast<ListBoxControl*>(changed);
      const Control* row = silos ? ListNextSelected(silos, nullptr) : nullptr;
      if (row && !row->text.empty()) SetControlText(Tag(form, "PLATFORMNAM"), row->text.c_str());
      if (siloPanel && container) siloPanel->Show(static_cast<intptr_t>(u.id), container);
    }
    SetInt(Tag(form, "CAP1"), load.used);
    SetInt(Tag(form, "CAP2"), load.capacity);
    SetControlFlag(Tag(form, "NOLOAD"), kStateSelected, (u.word13 & kHeaderNoStockLoading) ? 1 : 0);
    // The cargo list is filled first, so UNLOADALL shows only when at least one row results.
    const PayloadTotals totals = FillPlatformCargoList(TagAs<ListBoxControl>(form, "MISSILELIST"), u.id);
    ListBoxControl* cargo = TagAs<ListBoxControl>(form, "MISSILELIST");
    ShowTag(form, "UNLOADALL", cargo && cargo->firstRow);
    // The marks say what the listed cargo carries.
    Show(special, totals.special != 0);
    Show(immune, totals.immune != 0);
    // With a panel weapon, LOAD and LOADFILL follow its pending flag, and GRIDLOAD1, hidden above,
    // comes back only while a load is under way.
    if (missile) {
      const bool pending = (UnitViewOf(missile).word11 & kOrderLoadInto) != 0;
      ShowTag(form, "LOAD", !pending);
      ShowTag(form, "LOADFILL", !pending);
      if (pending) ShowTag(form, "GRIDLOAD1", true);
    } else if (!Tag(form, "AVAILABLE")) {
      ShowStoredLoadButtons(form, u.id, siloMode != 0);
    }
  }
}
