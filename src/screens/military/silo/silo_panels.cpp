/*
 * Builds the silo panels of the map screen: the silo panel listing the missiles it holds with
 * stored and capacity figures, the missile target panel, the launch schedule panel and the two
 * stored-missile stock panels. Each panel reads the world under g_simulationLock and rebuilds its
 * lists, keeping the selected row and scroll. Button presses go through OnSiloCommand, which
 * either shows another panel or posts unit commands. SiloMissileList is shared: FillMissileHeader
 * refills it from the silo's cargo chain and OnSiloListEvent reads it so the missile pop-up can
 * browse the same missiles. A launch is posted only when SiloLaunchBar finds no bar.
 */
#include "screens/military/silo/silo_panels.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fpenv.h"
#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/order_words.h"
#include "records/player_record.h"
#include "records/unit_flags.h"
#include "records/unit_record.h"
#include "screens/docked_panels.h"
#include "screens/common/frame/side_bars.h"
#include "screens/common/units/launch_verdict_lines.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/frame/map_view_state.h"
#include "screens/common/frame/map_click.h"
#include "screens/common/units/class_icon.h"
#include "screens/common/facilities/facility_header.h"
#include "screens/common/frame/main_layout.h"
#include "screens/common/units/unit_tab_figures.h"
#include "screens/common/frame/map_popups.h"
#include "screens/common/facilities/object_popups.h"
#include "screens/common/units/unit_lists.h"
#include "screens/military/production/production_lists.h"
#include "screens/screen_set.h"
#include "sim/game_command.h"
#include "sim/simulation_lock.h"
#include "sim/unit_order_args.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "units/transport/launch_verdict.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/player_names.h"
#include "world/text/text_lists.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// The launch orders: allowed to launch, at level 1, launching at the
// hex's facility.
constexpr uint32_t kLaunchOrderFlags = kOrderLaunchCargo | kOrderHexFacility;
// Pins the combined flag word, so a change to either flag constant shows at build time.
static_assert(kLaunchOrderFlags == 0xA00u);
constexpr uint32_t kLaunchLevel = 1;
// UNLOAD raises a stored missile's order level by this much.
constexpr uint32_t kUnloadLevelStep = 1;
// A cargo chain longer than this is broken.
// As much of a hex's name as the target box shows.
constexpr size_t kTargetNameMax = 47;
// The control the missile page of the military screen marks.
constexpr int32_t kMissilePageMark = 204;
// Shown for classes without a special kind, and unless a class has a
// special weapon.
constexpr int32_t kConventionalMark = 665;
constexpr int32_t kSpecialWeaponMark = 666;
// BASEDETAILS lets the silo's picture show through.
constexpr uint32_t kDetailsFirstAlpha = 0x4B;
// The release bits of a region's rules of engagement.
constexpr uint32_t kReleaseSpecialWeapons = kRoeLaunchSpecialWeapons;
constexpr uint32_t kReleaseFirstSpecialKind = kRoeLaunchFirstSpecialKind;
// The set's calendar kept for the launch schedule, and its class sheet
// kept for the stock panels.
constexpr size_t kSiloScheduleCalendar = 1;
constexpr size_t kStockClassSheet = 0;
// The diplomatic relations the target box names ("diprel").
enum TargetRelation : int32_t { kRelationOwn = 0, kRelationAlly = 1, kRelationNeutral = 2, kRelationEnemy = 3 };

void ShowId(Control* form, int32_t id, bool shown) { SetHidden(form ? FormFindControlById(form, id) : nullptr, !shown); }

// strnlen stops at the field's end, so a name filling the whole field is read without needing a
// terminator.
std::string SiloClassName(const UnitClassImage& cls) { return std::string(cls.name, strnlen(cls.name, sizeof cls.name)); }

// A local player out of range, such as -1, gives no release bits, so every special class then
// reads as unauthorised.
uint32_t LocalReleaseBits(const World& world) {
  const int32_t local = world.gameState.localPlayer;
  return local >= 0 && local < kMaxPlayers ? world.players[local].displayPolicy.roeFlags : 0u;
}

// What a button needs to know of a missile, read under the lock.
struct MissileState {
  bool live = false;
  uint32_t target = 0;  // 0 when it has none on the map
  bool ordered = false;
  float strength = 0.0f;
  uint32_t classFlags = 0;
};

// The lock is held only for the read, so callers act on the copy and post commands without it. An
// id of 0 or a dead unit gives the default state with live false; a fire hex is kept only when
// MissileTargetCell finds it on the map, so an off-map hex reads as no target.
MissileState ReadMissile(uint32_t id) {
  MissileState m;
  plat::CriticalSectionLock lock(g_simulationLock);
  const UnitRecord* unit = id != 0 ? LiveTabUnit(static_cast<intptr_t>(id)) : nullptr;
  if (!unit) return m;
  m.live = true;
  const uint32_t target = unit->ordersShown[kFireHex];
  if (MissileTargetCell(g_world, target) >= 0) m.target = target;
  m.ordered = (unit->ordersShown[kOrderFlags] & kOrderLaunchCargo) != 0;
  m.strength = unit->strength;
  if (const UnitClassRecord* cls = ClassRecordAt(g_world, unit->classIndex)) m.classFlags = cls->flags;
  return m;
}

// Visits each unit aboard the silo (along its cargo chain).
template <class Visit>
void ForEachStored(const World& world, const UnitRecord& silo, Visit visit) {
  uint32_t next = silo.cargoNext;
  // The guard stops the walk after kCargoChainLimit units, so a chain that loops back on itself
  // cannot spin forever; a unit that cannot be found ends it early.
  for (int guard = 0; next != 0 && guard < kCargoChainLimit; ++guard) {
    const UnitRecord* aboard = FindUnitById(world, next);
    if (!aboard) return;
    next = aboard->cargoNext;
    visit(*aboard);
  }
}

// The list's row whose id is the item, when there is one.
Control* RowOfItem(const ListBoxControl* list, int32_t item) {
  // An item of 0 matches nothing, so a list with no kept selection returns null at once.
  for (Control* row = ListNextRow(list, nullptr); item != 0 && row; row = ListNextRow(list, row))
    if (row->id == item) return row;
  return nullptr;
}

// The panel's missile list: the list box made over its LIST1 placeholder.
ListBoxControl* MissileListOf(Screen& panel) {
  // The silo panel keeps its list in a member; other panels look the placeholder up by tag on
  // their current form.
  if (auto* silo = dynamic_cast<SiloPanel*>(&panel)) return silo->list;
  return TagAs<ListBoxControl>(panel.currentForm, "LIST1");
}

// The panel is told of its list's current item again, as if picked anew.
void HandBackCurrentItem(Screen& panel) {
  // For the silo panel this re-enters its OnCommand with LIST1 and the selected id, which reopens
  // the target panel on that missile; an id of 0 does nothing there.
  if (ListBoxControl* list = MissileListOf(panel)) panel.OnCommand(list, list->selectedId);
}

// The screen docked in the third level (the second BOTBAR2), when shown.
void RefreshThirdDockLevel() {
  Control* bar = g_ui.bottomBoxes[kDockLevelThird];
  // Refreshes only when the dock reaches the third level and the bar is shown with an owned first
  // child, so a closed level is left alone.
  if (g_ui.panelDepth >= kDockLevelThird && bar && !bar->Hidden() && bar->firstChild && bar->firstChild->owner)
    bar->firstChild->owner->Refresh();
}

// Shows the HIDE2 hint, closes every pop-up and map pop-up so the map is free to click, then
// starts the map pick for this missile's target.
void EnterTargetPick(Control* form, uint32_t missile) {
  ShowTag(form, "HIDE2", true);
  CloseAllPopups(g_ui, 1);
  PopPopupsTo(g_ui, 0);
  CloseMapPopups(g_screens);
  BeginUnitTargetPick(g_screens, missile);
}

// The missile's reach and what its launch at its target would strike, or
// why it would not go: "REACH" and "STRIKES" of the target box.
void FillLaunchVerdict(World& w, Control* form, const UnitRecord* unit, uint32_t target) {
  if (!unit) {
    EnterText(Tag(form, "REACH"), "");
    EnterText(Tag(form, "STRIKES"), "");
    return;
  }
  // With no target the fire unit passed is 0 and only REACH gets text; STRIKES stays empty.
  const LaunchVerdict v = JudgeLaunch(w, *unit, target, target != 0 ? unit->ordersShown[kFireUnit] : 0, true);
  EnterText(Tag(form, "REACH"), LaunchReachLine(v).c_str());
  EnterText(Tag(form, "STRIKES"), target == 0 ? "" : LaunchStrikesLine(w, v).c_str());
}

}  // namespace

// Three outcomes in order: kNoMissile for id 0 or a dead unit, kNoTarget when the fire hex is 0 or
// off the map, else the bar JudgeLaunch gives for the fire hex and fire unit; kNone means the
// launch may go.
LaunchBar SiloLaunchBar(uint32_t missile) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  const UnitRecord* unit = missile != 0 ? LiveTabUnit(static_cast<intptr_t>(missile)) : nullptr;
  if (!unit) return LaunchBar::kNoMissile;
  const uint32_t target = unit->ordersShown[kFireHex];
  if (MissileTargetCell(w, target) < 0) return LaunchBar::kNoTarget;
  return JudgeLaunch(w, *unit, target, unit->ordersShown[kFireUnit], true).bar;
}

LaunchBar LaunchSiloMissile(uint32_t missile) {
  const LaunchBar bar = SiloLaunchBar(missile);
  // Posts only when no bar stands; the bar is returned either way so the caller can show its text.
  if (bar == LaunchBar::kNone) PostSiloOrder(missile);
  return bar;
}

// Shared list of the silo's stock missiles: FillMissileHeader refills it and OnSiloListEvent reads
// it.
ObjectRefList& SiloMissileList() { return g_screens.workingLists[kSiloMissileListIndex]; }

bool LaunchUnauthorised(uint32_t classFlags, uint32_t releaseBits) {
  // Special weapon A or B needs the special-weapons release bit; otherwise the special-immune flag
  // needs the first-special-kind bit; any other class is never barred. A class with both A and the
  // immune flag is judged by the first rule only.
  if (classFlags & (kClassSpecialWeaponA | kClassSpecialWeaponB)) return !(releaseBits & kReleaseSpecialWeapons);
  if (classFlags & kClassSpecialImmune) return !(releaseBits & kReleaseFirstSpecialKind);
  return false;
}

int32_t SiloStoredPoints(const World& world, const UnitRecord& silo) {
  float points = 0.0f;
  // Sums slot size times strength over the chain and truncates once at the end: slot size 3 at
  // strengths 1.0 and 0.5 gives 4.5, shown as 4.
  ForEachStored(world, silo, [&](const UnitRecord& aboard) {
    if (const UnitClassRecord* cls = ClassRecordAt(world, aboard.classIndex))
      points += static_cast<float>(cls->slotSize) * aboard.strength;
  });
  return static_cast<int32_t>(points);
}

int32_t SiloCapacityPoints(const UnitClassImage& silo, float strength) {
  // Cargo slots scaled by the silo's strength and truncated: 10 slots at 0.75 gives 7.
  return static_cast<int32_t>(static_cast<float>(silo.cargoSlots) * strength);
}

int64_t MissileTargetCell(const World& world, uint32_t packedTarget, int32_t* column, int32_t* row) {
  const int32_t width = world.mapWidth, height = world.mapHeight;
  // A packed target of 0 is no target; an empty map also gives -1, which keeps the modulo below
  // from dividing by zero.
  if (packedTarget == 0 || width <= 0 || height <= 0) return -1;
  // Columns wrap around the map: with width 40, column -3 gives -3 % 40 = -3, then 37.
  int32_t x = PackedHexColumn(packedTarget) % width;
  if (x < 0) x += width;
  const int32_t y = PackedHexRow(packedTarget);
  // A row off the map names no hex: nothing is read for it.
  if (y < 0 || y >= height) return -1;
  // Row-major index: row 2, column 37 on a 40-wide map gives 2*40+37 = 117; the size check refuses
  // an index past the cell array.
  const int64_t index = static_cast<int64_t>(y) * width + x;
  if (static_cast<uint64_t>(index) >= world.cells.size()) return -1;
  // The outputs are written only for a cell that exists, so callers keep their own defaults
  // whenever -1 comes back.
  if (column) *column = x;
  if (row) *row = y;
  return index;
}

// A yield of 15.0 on a class with a special-weapons flag reads "15.0 kt Nuc"; any other class
// shows its warhead label from the weaptype text list.
void MissileYieldText(char* out, size_t size, const UnitClassImage& cls) {
  // Only a nuclear warhead is reckoned in kilotons; a conventional or
  // chemical missile with a yield would read as nuclear beside its own kind.
  if (cls.strikeYield > 0.0f && (cls.flags & kClassSpecialWeapons))
    plat::FormatText(out, size, "%.1f kt Nuc", static_cast<double>(cls.strikeYield));
  else
    std::snprintf(out, size, "%s", TextListText(kListWeaptype, WarheadLabel(cls.flags)));
}

void FillMissileHeader(ListBoxControl* list, Control* form) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  const uint32_t cell = SelectedFacilityCell(w);
  const FacilityHeader head = ReadFacilityHeader(w, cell);
  const UnitRecord* silo = HeaderFacility(w, cell);
  // Active needs both a facility in the selected cell and the header's active state.
  const bool active = silo && head.active;
  // The header mark follows active even when no list is given, so callers without a list still
  // update it.
  if (Control* header = Tag(form, "ICBMHEADER")) header->SetSelected(active ? 1 : 0);
  if (!list) return;
  // Selection and scroll are saved before the clear so the refill can put the player back on the
  // same missile.
  const int32_t keptItem = list->selectedId;
  const int32_t keptScroll = list->scrollOffset;
  ListPrepareRows(list);
  ListClear(list, 0);
  // An inactive or absent silo shows its base status text instead of missiles.
  if (!active) {
    FormatBaseStatusText(list, head);
    ListLayoutRows(list);
    return;
  }
  ObjectRefList& missiles = SiloMissileList();
  // Emptied before the refill so missiles no longer aboard drop out; only units with strength
  // above 0 and the stock flag are listed.
  ListHolderClear(missiles);
  ForEachStored(w, *silo, [&](const UnitRecord& aboard) {
    if (aboard.strength > 0.0f && (aboard.unitFlags & kUnitStock))
      NewListItem28(const_cast<UnitRecord*>(&aboard), false, static_cast<intptr_t>(aboard.id), missiles);
  });
  FillUnitList(w, list, missiles, false, false, -1);
  // The kept row is picked again only if the same missile is still listed.
  if (Control* row = RowOfItem(list, keptItem)) ListSelectItem(0, list, row, 0);
  ListLayoutRows(list);
  // The saved scroll is put back after the layout pass.
  list->scrollOffset = keptScroll;
  // An empty silo gets a single "No Missiles" text row added with 0 in the id place; the list
  // handlers ignore value 0.
  if (!list->firstRow) ListAddTextItem(list, "No Missiles", 0, 0, 0, 0, 1);
}

void DrawSiloMissileRow(Control* control, Control* form, uint32_t missile) {
  // Only a LIST1 change redraws. MISPARENT2, UNLOAD and TARGET follow whether the missile is
  // alive, and the three launch buttons start hidden so none stays from the previous row.
  if (!Is(control, "LIST1")) return;
  const MissileState m = ReadMissile(missile);
  for (const char* tag : {"MISPARENT2", "UNLOAD", "TARGET"}) ShowTag(form, tag, m.live);
  for (const char* tag : {"LAUNCH", "GRIDLAUNCH", "CANCLAUNCH"}) ShowTag(form, tag, false);
  if (!m.live) return;
  // With a target, LAUNCH and NOLAUNCH show before an order is given and CANCLAUNCH after.
  if (m.target != 0) {
    ShowTag(form, "CLEARTARG", true);
    ShowTag(form, "CENTRE", true);
    // The pick's hint has done its work once a target is set.
    ShowTag(form, "HIDE2", false);
    ShowTag(form, "TARGET", false);
    ShowTag(form, "AUTOTARGET", false);
    ShowTag(form, "CANCLAUNCH", m.ordered);
    ShowTag(form, "LAUNCH", !m.ordered);
    ShowTag(form, "NOLAUNCH", !m.ordered);
    bool unauthorised = false;
    {
      // Taken just for the release bits, since ReadMissile has already released the lock.
      plat::CriticalSectionLock lock(g_simulationLock);
      unauthorised = LaunchUnauthorised(m.classFlags, LocalReleaseBits(g_world));
    }
    // GRIDLAUNCH joins LAUNCH only while no order is given and the release rules bar this class.
    ShowTag(form, "GRIDLAUNCH", !m.ordered && unauthorised);
  } else {
    // Without a target every launch and target control is hidden except TARGET.
    for (const char* tag : {"HIDE1", "CLEARTARG", "CENTRE", "AUTOTARGET", "CANCLAUNCH", "LAUNCH", "GRIDLAUNCH",
                            "NOLAUNCH"})
      ShowTag(form, tag, false);
    ShowTag(form, "TARGET", true);
  }
}

// Fills the target box in one pass under the lock: class name, reach and strike lines, the target
// hex's name, owner and relation, the buttons, then yield and marks. A dead or zero missile shows
// "No Target" and blank yield fields.
void FillMissileTarget(Control* form, uint32_t missile) {
  plat::CriticalSectionLock lock(g_simulationLock);
  World& w = g_world;
  const UnitRecord* unit = missile != 0 ? LiveTabUnit(static_cast<intptr_t>(missile)) : nullptr;
  const UnitClassRecord* cls = unit ? ClassRecordAt(w, unit->classIndex) : nullptr;
  EnterText(Tag(form, "MISSILE"), cls ? SiloClassName(*cls).c_str() : "");
  int32_t column = 0, row = 0;
  // column and row are set only when the cell is found, so they are read only on that branch.
  const int64_t cell = unit ? MissileTargetCell(w, unit->ordersShown[kFireHex], &column, &row) : -1;
  FillLaunchVerdict(w, form, unit, cell >= 0 ? unit->ordersShown[kFireHex] : 0);
  if (cell >= 0) {
    const bool ordered = (unit->ordersShown[kOrderFlags] & kOrderLaunchCargo) != 0;
    const HexCell& target = w.cells[static_cast<size_t>(cell)];
    ShowTag(form, "HIDE1", true);
    // Zero-filled and one longer than kTargetNameMax, so strncpy of at most 47 characters always
    // leaves a terminator.
    char name[kTargetNameMax + 1] = {};
    const HexUnitStack* stack = LoadHexStack(target);
    if (stack && stack->extra && stack->extra->text) std::strncpy(name, stack->extra->text, kTargetNameMax);
    // A hex with no name text shows its coordinates: column 5, row 12 reads "X:005 Y:012".
    if (!name[0]) std::snprintf(name, sizeof name, "X:%03d Y:%03d", column, row);
    EnterText(Tag(form, "TARGNAME"), name);
    const int32_t owner = CellOwner(target.word);
    const int32_t local = w.gameState.localPlayer;
    EnterText(Tag(form, "OWNER"), LookupLocalizedName(w, w.players[owner]));
    // Own when the owner is the local player; otherwise the friendly mask is checked before the
    // hostile mask, so an owner in both reads as ally; neither, or no valid local player, leaves
    // neutral.
    int32_t relation = kRelationNeutral;
    if (owner == local) {
      relation = kRelationOwn;
    } else if (local >= 0 && local < kMaxPlayers) {
      const PlayerPolicyBlock& policy = w.players[local].displayPolicy;
      if (policy.friendlyMask & (1u << owner)) relation = kRelationAlly;
      else if (policy.hostileMask & (1u << owner)) relation = kRelationEnemy;
    }
    EnterText(Tag(form, "RELATION"), TextListText(kListDiprel, relation));
    ShowTag(form, "CLEARTARG", true);
    ShowTag(form, "CENTRE", true);
    // The pick's hint has done its work once a target is set.
    ShowTag(form, "HIDE2", false);
    ShowTag(form, "TARGET", false);
    ShowTag(form, "AUTOTARGET", false);
    ShowTag(form, "CANCLAUNCH", ordered);
    ShowTag(form, "LAUNCH", !ordered);
    ShowTag(form, "NOLAUNCH", !ordered);
  } else {
    ShowTag(form, "HIDE1", false);
    EnterText(Tag(form, "TARGNAME"), "No Target");
    EnterText(Tag(form, "OWNER"), "");
    EnterText(Tag(form, "RELATION"), "");
    for (const char* tag : {"CLEARTARG", "CENTRE", "AUTOTARGET", "CANCLAUNCH", "LAUNCH", "NOLAUNCH"})
      ShowTag(form, tag, false);
    ShowTag(form, "TARGET", true);
  }
  if (!cls) {
    EnterText(Tag(form, "YIELD"), "");
    EnterText(Tag(form, "YIELD2"), "");
    return;
  }
  char yield[48];
  MissileYieldText(yield, sizeof yield, *cls);
  EnterText(Tag(form, "YIELD"), yield);
  EnterText(Tag(form, "YIELD2"), TextListText(kListWeaptype, WarheadLabel(cls->flags)));
  // The conventional mark shows for classes with no special-kind bit, the special mark for weapon
  // A or B.
  ShowId(form, kConventionalMark, !(cls->flags & kClassSpecialKinds));
  ShowId(form, kSpecialWeaponMark, (cls->flags & (kClassSpecialWeaponA | kClassSpecialWeaponB)) != 0);
}

// Launches at the missile's own stored fire hex.
void PostSiloOrder(uint32_t missile) { PostSiloOrderAt(missile, ReadMissile(missile).target); }

void PostSiloOrderAt(uint32_t missile, uint32_t target) {
  const MissileState m = ReadMissile(missile);
  // Needs a live missile, a nonzero target and strength of at least 1.0; the negated form refuses
  // a NaN strength too.
  if (!m.live || target == 0 || !(m.strength >= 1.0f)) return;
  {
    plat::CriticalSectionLock lock(g_simulationLock);
    // The lock covers only the on-map check and is dropped before posting.
    if (MissileTargetCell(g_world, target) < 0) return;
  }
  // Posted in this order: destination and fire hex to the target, the launch-allowed header bit,
  // order level 1, then the launch and hex-facility order flags.
  PostArgs(kCmdUnitSetDestination, OrderHexArgs{.unit = missile, .hex = target});
  PostArgs(kCmdUnitSetFireHex, OrderHexArgs{.unit = missile, .hex = target});
  PostArgs(kCmdUnitSetOrdersHeaderBits, OrderBitsArgs{.unit = missile, .bits = kHeaderLaunchAllowed, .set = 1});
  PostArgs(kCmdUnitSetOrderLevel, OrderValueArgs{.unit = missile, .value = kLaunchLevel});
  PostArgs(kCmdAddOrderFlags, OrderFlagsArgs{.unit = missile, .flags = kLaunchOrderFlags, .mask = 0});
}

// Dispatches on the control's tag. screens says which panels exist: without targetPanel, TARGET
// starts the map pick on form and LIST1 fills the target box on form; without launch, LAUNCH tries
// an immediate launch; without refresh nothing is redrawn. Commands that need a missile return on
// 0.
void OnSiloCommand(const SiloCommandScreens& screens, uint32_t missile, Control* control, Control* form,
                   int32_t value) {
  if (!control) return;
  const auto refresh = [&] {
    if (screens.refresh) screens.refresh->Refresh();
  };
  const auto showWithMissile = [&](Screen* screen) { screen->Show(static_cast<intptr_t>(missile), nullptr); };
  if (Is(control, "UNLOAD")) {
    if (missile != 0) {
      // Raises the order level by one step and marks the unload as due.
      PostArgs(kCmdUnitAddOrderLevel, OrderValueArgs{.unit = missile, .value = kUnloadLevelStep});
      PostArgs(kCmdAddOrderFlags, OrderFlagsArgs{.unit = missile, .flags = kOrderUnloadDue, .mask = 0});
    }
    RefreshThirdDockLevel();
    if (screens.refresh) {
      // The current item is handed back before Refresh, so the target panel follows the selected
      // missile.
      HandBackCurrentItem(*screens.refresh);
      screens.refresh->Refresh();
    }
  } else if (Is(control, "BUILD")) {
    if (screens.build) screens.build->Show(kKeepScreenId, nullptr);
  } else if (Is(control, "DEPLOY")) {
    if (screens.stock) screens.stock->Show(kKeepScreenId, nullptr);
  } else if (Is(control, "TARGET")) {
    if (missile == 0) return;
    if (screens.targetPanel) showWithMissile(screens.targetPanel);
    else EnterTargetPick(form, missile);
  } else if (Is(control, "LAUNCH")) {
    // With a schedule panel and a missile, the schedule opens instead of a launch; with missile 0
    // the direct path refuses with the kNoMissile text.
    if (screens.launch && missile != 0) {
      showWithMissile(screens.launch);
    } else {
      // A launch that cannot go is refused here, its reason on the panel.
      const LaunchBar bar = LaunchSiloMissile(missile);
      if (bar != LaunchBar::kNone) {
        EnterText(Tag(form, "STRIKES"), LaunchBarText(bar));
        return;
      }
      refresh();
    }
  } else if (Is(control, "CANCLAUNCH")) {
    if (missile == 0) return;
    // Read before the cancel is posted, so the target given back is the one shown now.
    const MissileState m = ReadMissile(missile);
    PostArgs(kCmdUnitCancelOrders, OrderUnitArgs{.unit = missile});
    // Cancelling clears every order; the target is given back.
    if (m.target != 0) PostArgs(kCmdUnitSetFireHex, OrderHexArgs{.unit = missile, .hex = m.target});
    refresh();
  } else if (Is(control, "NOLAUNCH")) {
    if (screens.refresh) HandBackCurrentItem(*screens.refresh);
  } else if (Is(control, "AUTOTARGET")) {
    return;
  } else if (Is(control, "CLEARTARG")) {
    if (missile == 0) return;
    PostArgs(kCmdUnitSetFireHex, OrderHexArgs{.unit = missile, .hex = 0});
    refresh();
  } else if (Is(control, "CENTRE")) {
    // CENTRE does nothing when the missile has no target.
    const MissileState m = ReadMissile(missile);
    if (m.target == 0) return;
    CloseAllPopups(g_ui, 1);
    PopPopupsTo(g_ui, 0);
    GotoHexPacked(m.target);
    CentreMapOnHex(g_mapView, m.target);
  } else if (Is(control, "LIST1") && value != 0) {
    if (screens.targetPanel) screens.targetPanel->Show(value, nullptr);
    else FillMissileTarget(form, static_cast<uint32_t>(value));
  }
}

// A LIST1 activation on a nonzero missile opens the missile pop-up on it, with every missile in
// SiloMissileList as the browse set in list order. The set is only as fresh as the last
// FillMissileHeader call.
void OnSiloListEvent(Control* control, int32_t value) {
  if (!Is(control, "LIST1") || value == 0) return;
  ScreenParameterList browse;
  const ObjectRefList& missiles = SiloMissileList();
  for (const ListItem28* item = FirstInHolder(missiles); item; item = NextInHolder(missiles, item))
    browse.entries.push_back(item->callerWord);
  browse.current = value;
  g_screens.missiles.Popup(value, &browse);
}

void SiloPanel::BindControls() {
  DockInBotbar2(*this);
  list = MakeListBox("LIST1", 0, currentForm, kListIndicators, this);
  if (Control* details = Tag(currentForm, "BASEDETAILS")) {
    // The first fill keeps kDetailsFirstAlpha; the second and third are set to alpha 0.
    SetAlpha(details->fills[0], kDetailsFirstAlpha);
    SetAlpha(details->fills[1], 0);
    SetAlpha(details->fills[2], 0);
  }
}

void SiloPanel::OnOpen() { ScreenSlotResetMapMode(g_screens); }

void SiloPanel::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const World& w = g_world;
  const uint32_t cell = SelectedFacilityCell(w);
  const FacilityHeader head = ReadFacilityHeader(w, cell);
  const UnitRecord* silo = HeaderFacility(w, cell);
  FillFacilityHeader(currentForm, head);
  FillMissileHeader(list, currentForm);
  // OFFLINE shows unless there is a silo and its header is active.
  ShowTag(currentForm, "OFFLINE", !(silo && head.active));
  // A silo gone since the panel opened leaves the figures as they were.
  if (!silo) return;
  const UnitClassRecord* cls = ClassRecordAt(w, silo->classIndex);
  char text[16];
  // SILO1 is the points stored aboard, SILO2 the silo's capacity, 0 when its class cannot be
  // found; 16 chars hold any int32.
  std::snprintf(text, sizeof text, "%d", SiloStoredPoints(w, *silo));
  EnterText(Tag(currentForm, "SILO1"), text);
  std::snprintf(text, sizeof text, "%d", cls ? SiloCapacityPoints(*cls, silo->strength) : 0);
  EnterText(Tag(currentForm, "SILO2"), text);
  if (Control* picture = Tag(currentForm, "INDPIC"))
    DrawUnitClassIcon(silo->classIndex, nullptr, cls, picture, true, -1);
}

void SiloPanel::OnCommand(Control* control, int32_t value) {
  if (!control) return;
  // A released toggle closes the panels above; a list (single-select, so
  // with the same style bit) only picks a row.
  if ((control->flags & kCtlRadio) && control->kind != kKindListBox && !control->Selected()) {
    PopPopupsTo(g_ui, kDockLevelSecond);
    return;
  }
  MapScreen& map = g_screens.mapScreen;
  if (Is(control, "BASEDETAILS")) {
    // Held while the pop-up takes the facility: the turn thread may free it.
    plat::CriticalSectionLock lock(g_simulationLock);
    OpenSiloPopup(g_screens, HeaderFacility(g_world, SelectedFacilityCell(g_world)));
  } else if (control->id == kSiloActionsButton) {
    map.facilityActions.Show(kKeepScreenId, nullptr);
  } else if (control->id == kSiloMissilePageButton) {
    Screen& page = g_screens.unitClassList;
    page.Show(kKeepScreenId, nullptr);
    // After the unit class page is shown, the control with id kMissilePageMark on its form, if it
    // has one, is ticked.
    if (Control* mark = page.currentForm ? FormFindControlById(page.currentForm, kMissilePageMark) : nullptr)
      SetControlFlag(mark, kStateSelected, 1);
  } else {
    // The list's rows carry unit ids, so the selected id is the missile; 0 with no list.
    const uint32_t missile = list ? static_cast<uint32_t>(list->selectedId) : 0u;
    // All four panels are passed here, so TARGET and list picks open the target panel and LAUNCH
    // opens the schedule panel when one exists.
    OnSiloCommand({.targetPanel = &g_screens.siloMissileTarget,
                   .refresh = this,
                   .stock = g_screens.siloStoredMissiles.get(),
                   .launch = g_screens.siloLaunchSchedule.get()},
                  missile, control, currentForm, value);
  }
}

void SiloPanel::OnControlChange(Control* control, int32_t value) {
  // value is the missile under the changed row; the launch buttons are redrawn for it.
  DrawSiloMissileRow(control, currentForm, static_cast<uint32_t>(value));
}

void SiloMissileSubPanel::KeepMissile() {
  // kKeepScreenId means shown again without a new missile, so the one kept from the last show
  // stays.
  if (id != kKeepScreenId) missile = static_cast<uint32_t>(id);
}

void SiloMissileSubPanel::OnCommand(Control* control, int32_t value) {
  // With no panels given, TARGET starts the map pick on this form, LAUNCH tries an immediate
  // launch, LIST1 fills this form's target box, and nothing is refreshed.
  OnSiloCommand({}, missile, control, currentForm, value);
}

void MissileTargetPanel::BindControls() { DockInSecondBotbar2(*this); }

void MissileTargetPanel::OnOpen() {
  KeepMissile();
  // The pick hint starts hidden; EnterTargetPick shows it and a set target hides it again.
  ShowTag(currentForm, "HIDE2", false);
  ScreenSlotSelectMapMode(g_screens);
}

namespace {

class LaunchSchedulePanel : public SiloMissileSubPanel {
 public:
  LaunchSchedulePanel() : SiloMissileSubPanel("MAP1_ss8d", FormLookups{.tags = kLaunchScheduleTags, .ids = {}}) {}
  void BindControls() override {
    DockInSecondBotbar2(*this);
    // Found at bind time so OnOpen can place the calendar under it.
    calendarParent = Tag(currentForm, "CALPARENT");
  }
  void OnOpen() override {
    KeepMissile();
    // The calendar the set keeps for the silo's schedule.
    g_screens.diplomacySchedule[kSiloScheduleCalendar].Show(0, calendarParent);
    ScreenSlotSelectMapMode(g_screens);
  }

  Control* calendarParent = nullptr;
};

}  // namespace

std::unique_ptr<Screen> MakeLaunchSchedulePanel() { return std::make_unique<LaunchSchedulePanel>(); }

// Refills the stock panel's holder with the units collected for the local player as viewer; the
// stock panel calls it on every Refresh.
void CollectStoredMissiles(World& w, ListHolder& into) {
  CollectUnits(w, CollectUnitsArgs{.resultList = &into,
                                   .category = 4,
                                   .stock = 1,
                                   .viewingPlayer = w.gameState.localPlayer,
                                   .relationMask = 1,
                                   .orderBit1AndSorting = 1,
                                   .orderStatus = 0,
                                   .clearFirst = 1,
                                   .missileLoadKinds = 15,
                                   .classGroup = 8});
}

namespace {

class StoredMissilesPanel : public Screen {
 public:
  StoredMissilesPanel() : StoredMissilesPanel("MAP1_ss8c", kStoredMissilesTags) {}
  // The stock holder's items are released with the panel.
  ~StoredMissilesPanel() override { ListHolderClear(stock); }
  void BindControls() override {
    DockInSecondBotbar2(*this);
    statParent = Tag(currentForm, "STATPARENT");
    storedList = MakeListBox("STOREDLIST", 0, currentForm, kListIndicators, this);
    // Only the second form has LIST1, so on the first siloList stays null and every siloList
    // branch is skipped.
    if (Tag(currentForm, "LIST1")) siloList = MakeListBox("LIST1", 0, currentForm, kListIndicators, this);
  }
  void OnOpen() override {
    // The class sheet stays hidden until a stored missile is picked.
    SetHidden(statParent, true);
    ScreenSlotSelectMapMode(g_screens);
  }
  void Refresh() override {
    // Rebuilt under the lock, keeping selection and scroll the same way FillMissileHeader does.
    if (storedList) {
      plat::CriticalSectionLock lock(g_simulationLock);
      World& w = g_world;
      const int32_t keptItem = storedList->selectedId;
      const int32_t keptScroll = storedList->scrollOffset;
      ListClear(storedList, 0);
      CollectStoredMissiles(w, stock);
      FillUnitList(w, storedList, stock, false, false, -1);
      if (Control* row = RowOfItem(storedList, keptItem)) ListSelectItem(0, storedList, row, 0);
      ListLayoutRows(storedList);
      storedList->scrollOffset = keptScroll;
    }
    // Also refills SiloMissileList, which the silo panel's list shares.
    if (siloList) FillMissileHeader(siloList, currentForm);
  }
  void OnCommand(Control* control, int32_t value) override {
    if (!control) return;
    if (Is(control, "UNLOAD")) {
      // The missile picked in the silo's own list comes out of it.
      const uint32_t missile = siloList && siloList->selectedId > 0 ? static_cast<uint32_t>(siloList->selectedId) : 0u;
      if (missile != 0) OnSiloCommand({.refresh = this}, missile, control, currentForm, value);
      return;
    }
    // Any control other than the two lists goes to the production-list handler, with the class
    // sheet and sell and scrap confirmations opening under statParent.
    if (control != storedList && control != siloList) {
      OnProductionListCommand(currentForm, control, value,
                              ProductionListHosts{.classSheet = &g_screens.unitPicturePanels[kStockClassSheet],
                                                  .classSheetParent = statParent,
                                                  .sell = &g_screens.unitSaleOffers[0],
                                                  .scrap = &g_screens.unitScrapOffers[0],
                                                  .confirmParent = statParent});
      return;
    }
    // Beyond here only a stored-list pick with a row goes on.
    if (control != storedList || value == 0) return;
    int32_t classIndex = 0;
    {
      plat::CriticalSectionLock lock(g_simulationLock);
      // The class index is read under the lock; 0, for a gone unit or class 0, shows nothing.
      if (const UnitRecord* unit = LiveTabUnit(value)) classIndex = unit->classIndex;
    }
    if (classIndex == 0) return;
    SetHidden(statParent, false);
    g_screens.unitPicturePanels[kStockClassSheet].Show(classIndex, statParent);
  }
  void OnControlChange(Control* control, int32_t value) override {
    // UNLOAD shows only while a silo-list row with a nonzero value is chosen.
    if (control && control == siloList) ShowTag(currentForm, "UNLOAD", value != 0);
  }
  // A stock row opens the missile pop-up on it.
  void OnActivate(Control* control, int32_t value) override {
    if (control && control == storedList)
      OnProductionListEvent(currentForm, control, value, nullptr, nullptr, kProductionSiloBase);
  }

  ListBoxControl* storedList = nullptr;
  ListBoxControl* siloList = nullptr;  // MAP1_ss8c2 only
  Control* statParent = nullptr;
  // Holder the stored list is filled from; refilled on each Refresh.
  ObjectRefList stock{};

 protected:
  StoredMissilesPanel(const char* formName, std::span<const char* const> tags)
      : Screen(formName, FormLookups{.tags = tags, .ids = {}}) {}
};

// Differs from the first panel only by its form and tag table, which add the silo's own LIST1.
class StoredMissilesPanel2 : public StoredMissilesPanel {
 public:
  StoredMissilesPanel2() : StoredMissilesPanel("MAP1_ss8c2", kStoredMissiles2Tags) {}
};

}  // namespace

std::unique_ptr<Screen> MakeStoredMissilesPanel() { return std::make_unique<StoredMissilesPanel>(); }
std::unique_ptr<Screen> MakeStoredMissilesPanel2() { return std::make_unique<StoredMissilesPanel2>(); }
