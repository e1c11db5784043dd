/*
 * Brings the world back to a state with no commands in flight, working in the order hexes,
 * players, units, log, derived data. ResetHexes frees every map lead that is no facility,
 * recomputes each stack's presence flags and clears bits 16 to 23 of every cell word. ResetPlayers
 * zeroes the command counters and fills in technologies and facility designs. ResetUnits then
 * renumbers every unit from those restarted counters, remaps the id links, resets facilities and
 * rebuilds the ring in id order, so players must be reset before units.
 */
#include "sim/command_reset.h"

#include <algorithm>
#include <map>
#include <vector>

#include "sim/availability.h"
#include "sim/command_log.h"
#include "sim/hex_refresh.h"
#include "records/hex_unit_stack.h"
#include "world/owner_class_scale.h"
#include "world/unit_class.h"
#include "world/unit_create.h"
#include "records/unit_record.h"
#include "world/unit_ring.h"
#include "records/hex_cell.h"
#include "world/id_lookups.h"
#include "world/hex_extra.h"
#include "records/le_bytes.h"
#include "sim/map_derived_data.h"
#include "units/deployment_weight.h"
#include "world/region_figures.h"
#include "world/world.h"
#include "world/hex_stack_chains.h"

namespace {

// Facility designs are granted only from this class index up; lower entries of each design row are
// left as they are.
constexpr int kFirstFacilityDesign = 4000;

// Gives 0 when UnitClassOf finds no class, so callers can test bits without a null check.
uint32_t ResetClassFlags(const World& w, const UnitRecord& u) {
  const UnitClassRecord* k = UnitClassOf(w, u);
  return k ? k->flags : 0;
}
bool IsPresent(const UnitRecord& u) { return !(u.unitFlags & kUnitGone); }

// The terrain record holds one float per product, four bytes apart; a terrain index past the
// table, as on a map with no terrains loaded, yields 0.
float TerrainYield(const World& w, const HexCell& cell, int product) {
  const size_t t = static_cast<size_t>(CellTerrain(cell.word));
  if (t >= w.terrains.size()) return 0.0f;
  return le::LoadF32(w.terrains[t].bytes + 4 * product);
}

// Each product takes 64 bytes of the economy block with its price at offset 4, so product 2 is
// read at 132; a block too short for it gives price 0.
float ResetWorldPrice(const World& w, int product) {
  const size_t at = 64 * static_cast<size_t>(product) + 4;
  return at + 4 <= w.worldEconomy.size() ? le::LoadF32(w.worldEconomy.data() + at) : 0.0f;
}

// Columns wrap through WrapX, rows do not: a row outside 0 to height-1, a width of zero or less,
// or an index past the cell array gives null.
HexCell* ResetCell(World& w, int32_t x, int32_t y) {
  const int32_t width = w.mapHeader.width, height = w.mapHeader.height;
  if (width <= 0 || y < 0 || y >= height) return nullptr;
  const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(WrapX(x, width));
  return i < w.cells.size() ? &w.cells[i] : nullptr;
}

// The six neighbours of a hex; a neighbour past the top or bottom row is no
// hex (columns wrap).
std::vector<HexCell*> Neighbours(World& w, int32_t x, int32_t y) {
  // The row offsets of the six steps depend on whether the column is odd or even.
  const int* dy = (x & 1) ? kHexStepYOdd : kHexStepYEven;
  std::vector<HexCell*> out;
  for (int d = 0; d < 6; ++d)
    if (HexCell* n = ResetCell(w, x + kHexStepX[d], y + dy[d])) out.push_back(n);
  return out;
}

// Step 1.2: the presence flags of a hex from the units of its four chains
// and from its lead.
uint8_t PresenceFlags(const World& w, const HexUnitStack& stack) {
  // Value 2 comes from any unmoved unit of a fortifying class; value 1 from an unmoved
  // works-building unit carrying the works order, or from a present, classed, non-reserve lead
  // whose class builds both works and roads.
  uint8_t state = 0;
  for (const UnitRecord* first : stack.chainA)
    for (const UnitRecord* u = first; u; u = u->nextInChainA) {
      if (u->unitFlags & kUnitMoved) continue;
      const uint32_t cf = ResetClassFlags(w, *u);
      if (cf & kClassFortifies) state |= 2;
      if ((cf & kClassBuildsWorks) && (u->orders[kOrderFlags] & kOrderWorks)) state |= 1;
    }
  if (const UnitRecord* lead = stack.lead) {
    const uint32_t cf = ResetClassFlags(w, *lead);
    if (IsPresent(*lead) && lead->classIndex != 0 && !InReserve(*lead) &&
        (cf & kClassBuildsWorks) && (cf & kClassRoad))
      state |= 1;
  }
  return state;
}

// A unit about to be freed leaves every unit group that names it.
void TakeOutOfGroups(World& w, UnitRecord& unit) {
  // The recurring lock is held across every player's groups while items are removed.
  WorldLockGuard hold(w, kLockRecurring);
  for (auto& player : w.unitGroups.groups)
    for (ListHolder& group : player) {
      // Matches are collected first and unlinked afterwards, since unlinking during the walk would
      // change the next pointers and the head the walk stops at.
      std::vector<ListItem28*> doomed;
      if (ListNode* first = group.first) {
        ListNode* node = first;
        do {
          auto* item = static_cast<ListItem28*>(node);
          if (item->object == &unit) doomed.push_back(item);
          node = node->next();
        } while (node && node != first);
      }
      for (ListItem28* item : doomed) {
        ListNode* next = item->next();
        // When the first item goes, the head moves to the next item, or to null when the item was
        // the only one in the ring.
        if (group.first == item) group.first = (next && next != item) ? next : nullptr;
        item->Unlink();
        DeleteZeroed(item);
      }
    }
}

void ResetHexes(World& w) {
  const int32_t width = w.mapHeader.width;
  for (size_t i = 0; i < w.cells.size(); ++i) {
    HexCell& cell = w.cells[i];
    HexUnitStack* stack = LoadHexStack(cell);
    if (stack && stack->lead) {
      UnitRecord* lead = stack->lead;
      if (!(ResetClassFlags(w, *lead) & kClassFacility)) {
        // A lead that is no facility is taken off the map for good.
        UnitHexRefresh(w, *lead);
        // The stack's lead is cleared before the record is unlinked and deleted, so the cell no
        // longer names it.
        stack->lead = nullptr;
        RemoveUnitFromMap(w, *lead);
        TakeOutOfGroups(w, *lead);
        delete lead;
      } else if (width > 0) {
        // A facility lead takes the column and row of the cell it sits in: index 23 on a width-10
        // map gives x 3, y 2.
        const auto x = static_cast<int16_t>(static_cast<int64_t>(i) % width);
        const auto y = static_cast<int16_t>(static_cast<int64_t>(i) / width);
        if (lead->x != x || lead->y != y) {
          lead->x = x;
          lead->y = y;
        }
      }
    }
    if (stack) {
      const uint8_t state = PresenceFlags(w, *stack);
      // An extra is fetched, and so possibly made, only when the stack already has one or there is
      // a nonzero state to store.
      if (stack->extra || state != 0) {
        HexExtra* extra = GetHexExtra(w, cell);
        if (extra) extra->bytes10[1] = state;
      }
    }
    // Cleared on every cell, with or without a stack.
    cell.word &= ~0x00FF0000u;
  }
}

void ResetPlayers(World& w) {
  // ResetUnits draws the new ids from these counters, so they must reach zero here first.
  for (int p = 0; p < kMaxPlayers; ++p) {
    PlayerRecord& r = w.players[p];
    r.commandCounter = 0;
    r.pendingCommands = 0;
    // The weight reserved by deployments not yet settled: none are, once
    // the log is emptied.
    SetPendingDeployments(w, p, 0.0f);
    // A negative population reserve is raised to zero; zero and positive values are kept.
    if (LoadRegionFloat(r, kRegionPopReserve) < 0.0f) StoreRegionFloat(r, kRegionPopReserve, 0.0f);
    uint8_t* designs = DesignRow(w, p);
    // A player without a design row has neither its technologies nor its designs touched.
    if (!designs) continue;
    // Technology 0 stands for "none" and counts as known wherever it is
    // listed; its own entry starts cleared.
    ClearTechAndDependents(w, p, 0, false);
    if (PlayerTechState* techs = TechRow(w, p)) {
      const int count = std::min<int>(w.gameState.techCount, static_cast<int>(w.techs.size()));
      // Each known technology with a nonzero category pulls in every prerequisite in 1 to count-1
      // that the player lacks; zero and out-of-range entries are skipped.
      for (int t = 1; t < count; ++t) {
        if (!techs[t].known || w.techs[static_cast<size_t>(t)].category == 0) continue;
        for (int16_t need : w.techs[static_cast<size_t>(t)].prerequisites)
          if (need > 0 && need < count && !techs[need].known) GrantTechRecursive(w, p, need);
      }
    }
    const size_t width = static_cast<size_t>(w.gameState.designRowBytes);
    // The loop stops at the shorter of the class table and the row width; a qualifying class gets
    // bit 0 of its byte set, other bits kept.
    for (size_t k = kFirstFacilityDesign; k < w.unitClasses.size() && k < width; ++k) {
      const uint32_t cf = w.unitClasses[k].flags;
      if ((cf & kClassFacility) && !(cf & kClassNotDesign)) designs[k] |= 1;
    }
  }
}

// Step 3.4.1: the share of its full yield a yielding facility can reach on
// its hex.
float YieldShare(World& w, const UnitRecord& unit, const UnitClassRecord& k, HexCell& cell, int32_t x, int32_t y) {
  // A class without kClassSpecialWeaponB or without extra data reaches its full yield, share 1.
  if (!(k.flags & kClassSpecialWeaponB) || !k.hasExtra) return 1.0f;
  float scale = 1.0f;
  // Inside the owner-scaled class range the owner's tech effect multiplies the class's needs;
  // other classes use scale 1.
  if (unit.classIndex >= kOwnerScaledFirst && unit.classIndex <= kOwnerScaledLast && unit.owner < kMaxPlayers)
    scale = w.techEffects[unit.owner][kOwnerScaleEntry + (unit.classIndex - kOwnerScaledFirst)];
  const HexUnitStack* stack = LoadHexStack(cell);
  // With bit 0 of pairB set, the hex's own yield is not subtracted from what its surroundings
  // offer.
  const bool improved = stack && stack->extra && (stack->extra->pairB[0] & 1u);
  const std::vector<HexCell*> around = Neighbours(w, x, y);
  const float hexSize = static_cast<float>(w.mapHeader.hexScale);
  // hexScale 20 gives 20 x 20 / 400 = 1.
  const float hexArea = hexSize * hexSize / 400.0f;
  float full = 0.0f, reached = 0.0f;
  for (int p = 0; p < kProductCount; ++p) {
    // The hex counts twice and each existing neighbour once, so a hex on the top or bottom row has
    // less potential.
    float potential = 2.0f * TerrainYield(w, cell, p);
    for (HexCell* n : around) potential += TerrainYield(w, *n, p);
    const float own = improved ? 0.0f : TerrainYield(w, cell, p);
    const float c = std::min(scale * le::LoadF32(k.extra.data() + 4 * p), 1.0f);
    // The need is capped by the potential left after the hex's own yield, or by 1 minus that yield
    // under kClassFullAvailability; a negative remainder makes the reached amount negative.
    const float a = std::min(c, ((k.flags & kClassFullAvailability) ? 1.0f : potential) - own);
    const float price = ResetWorldPrice(w, p);
    full += c * price * hexArea;
    reached += a * price * hexArea;
  }
  // Each product is weighed by its price and the hex area; when nothing is needed or all of it is
  // reached the share is 1.
  return full > reached ? reached / full : 1.0f;
}

// The lead's strength limit and strength held to the share, with the repair
// owed and the repairing mark in both order copies.
void HoldLeadTo(World& w, UnitRecord& lead, float share) {
  // Without a class the cost per point is 0, so any work owed comes out as 0.
  const UnitClassRecord* k = UnitClassOf(w, lead);
  const float repairCost = k ? k->buildWorkPerPoint : 0.0f;
  // Sets or clears the under-construction posture bit in both order copies so they stay equal.
  auto mark = [&](bool on) {
    for (OrderBlock* o : {&lead.orders, &lead.ordersShown})
      (*o)[kPostureBits] = on ? ((*o)[kPostureBits] | kPostureUnderConstruction) : ((*o)[kPostureBits] & ~kPostureUnderConstruction);
  };
  // A target above the share is lowered to it; work is owed only while the strength is still below
  // the share.
  if (lead.targetStrength > share) {
    lead.targetStrength = share;
    const bool owed = lead.strength < share;
    lead.buildWork = owed ? (share - lead.strength) * repairCost : 0.0f;
    mark(owed);
  }
  // Strength is cut only when it exceeds the share by more than 0.05. Example: target 1, strength
  // 1, share 0.58 gives target 0.58, strength 0.58 and no work owed.
  if (lead.strength > share + 0.05f) {
    lead.strength = share;
    const bool owed = share < lead.targetStrength;
    lead.buildWork = owed ? (lead.targetStrength - share) * repairCost : 0.0f;
    mark(owed);
  }
}

void ResetFacility(World& w, UnitRecord& unit) {
  const UnitClassRecord* k = UnitClassOf(w, unit);
  const int32_t width = w.mapHeader.width;
  HexCell* cell = ResetCell(w, unit.x, unit.y);
  // Nothing changes for a unit with no class, off the map's rows, or on a map of width zero.
  if (!k || !cell || width <= 0) return;
  const int32_t x = WrapX(unit.x, width);
  if (k->flags & kClassProduction) {
    const float share = YieldShare(w, unit, *k, *cell, x, unit.y);
    // A share under 0.02 takes the unit's class away and skips the owner, variant and flag updates
    // below.
    if (share < 0.02f) {
      SetUnitClass(w, unit, true, 0);
      return;
    }
    HexUnitStack* stack = LoadHexStack(*cell);
    UnitRecord* lead = stack ? stack->lead : nullptr;
    // Only the hex's lead is held to the share, and only when it is present, classed and not
    // provisional.
    if (lead && IsPresent(*lead) && lead->classIndex != 0 && !(lead->unitFlags & kUnitProvisional)) HoldLeadTo(w, *lead, share);
  }
  // Owner and controller both become the owner stored in the cell word.
  unit.owner = unit.controller = static_cast<uint8_t>(CellOwner(cell->word));
  NoteUnitOwnerChange(w);
  const uint8_t bottom = k->sweepLower, top = k->sweepUpper;
  // The four bytes at offset 64 of the unit's image must lie in the class's range; the first being
  // out of range resets all four.
  uint8_t* variants = reinterpret_cast<uint8_t*>(static_cast<UnitImage*>(&unit)) + 64;
  if (variants[0] < bottom || variants[0] > top) {
    // The value is folded by modulo top+1 and falls back to the bottom if still outside: 9 with
    // range 4 to 7 gives 1, then 4.
    uint8_t v = static_cast<uint8_t>(variants[0] % (top + 1));
    if (v < bottom || v > top) v = bottom;
    for (int i = 0; i < 4; ++i) variants[i] = v;
  }
  // Set only when bit 0 of the map header's word600 and the class's kClassSpecialWeaponA flag are
  // both present; cleared otherwise.
  const bool mapOption = (w.mapHeader.word600 & 1u) && (k->flags & kClassSpecialWeaponA);
  unit.unitFlags = mapOption ? (unit.unitFlags | kUnitMapOption) : (unit.unitFlags & ~kUnitMapOption);
}

// The units of the ring, in ring order.
std::vector<UnitRecord*> RingUnits(World& w) {
  // A null head gives an empty list; the walk stops on returning to the head or on a null next.
  std::vector<UnitRecord*> units;
  if (UnitRecord* first = w.units) {
    UnitRecord* u = first;
    do {
      units.push_back(u);
      u = u->next;
    } while (u && u != first);
  }
  return units;
}

void Relink(World& w, std::vector<UnitRecord*>& units) {
  // Units with equal ids keep their ring order.
  std::stable_sort(units.begin(), units.end(), [](const UnitRecord* a, const UnitRecord* b) { return a->id < b->id; });
  WorldLockGuard hold(w, kLockUnits);
  // With one unit, next and prev both point at itself.
  const size_t n = units.size();
  for (size_t i = 0; i < n; ++i) {
    units[i]->next = units[(i + 1) % n];
    units[i]->prev = units[(i + n - 1) % n];
  }
  // An empty list leaves the world without a ring; the index is rebuilt after relinking.
  w.units = n ? units[0] : nullptr;
  ReindexUnits(w);
}

void ResetUnits(World& w) {
  // The ring is read after ResetHexes has freed the non-facility leads, so only surviving units
  // get new ids.
  std::vector<UnitRecord*> units = RingUnits(w);
  std::map<uint32_t, uint32_t> renamed;
  const int32_t width = w.mapHeader.width, height = w.mapHeader.height;
  for (UnitRecord* unit : units) {
    UnitRecord& u = *unit;
    // An owner outside the player table is numbered from player 0's counter.
    const int owner = u.owner < kMaxPlayers ? u.owner : 0;
    PlayerRecord& r = w.players[owner];
    // The low 24 bits of the counter with the owner in the top byte: the third unit of player 1
    // becomes 0x01000003.
    const uint32_t id = (++r.commandCounter & 0x00FFFFFFu) | (static_cast<uint32_t>(owner) << 24);
    // emplace keeps the first mapping, so if two units shared an old id, links to it follow the
    // first.
    renamed.emplace(u.id, id);
    u.id = id;
    // A unit off the map grid is marked gone and loses its class before the class is looked up.
    if (u.x < 0 || u.x >= width || u.y < 0 || u.y >= height) {
      u.unitFlags |= kUnitGone;
      u.classIndex = 0;
    }
    if (const UnitClassRecord* k = UnitClassOf(w, u)) {
      u.unitType = k->typeByte;
      u.kind = k->kind;
      // Kind 3 moves as kind 2; any other kind is copied.
      u.moveKind = k->kind == 3 ? 2 : k->kind;
      u.unitFlags = (k->flags & kClassFacility) ? (u.unitFlags | kUnitFacility) : (u.unitFlags & ~kUnitFacility);
      u.unitFlags = (k->flags & kClassStock) ? (u.unitFlags | kUnitStock) : (u.unitFlags & ~kUnitStock);
      if (k->flags & kClassFacility) ResetFacility(w, u);
    }
    // The shown orders become a copy of the simulation orders.
    u.ordersShown = u.orders;
    u.pendingOrders = 0;
    u.unitFlags &= ~kUnitProvisional;
  }
  // Links between units name ids: they follow their units to the new ids.
  for (UnitRecord* unit : units)
    for (size_t offset : kUnitLinkOffsets) {
      uint32_t& link = UnitLinkWord(*unit, offset);
      if (link == 0) continue;
      const auto found = renamed.find(link);
      // A link to an id no unit had is zeroed.
      link = found == renamed.end() ? 0 : found->second;
    }
  // The ring is rebuilt sorted by the new ids, so it runs owner by owner, each in renumbering
  // order.
  Relink(w, units);
}

}  // namespace

void ResyncCommands(World& world) {
  // The log is cleared only after units are renumbered, and derived map data is recomputed last
  // from the reset hexes and units.
  ResetHexes(world);
  ResetPlayers(world);
  ResetUnits(world);
  if (CommandLog* log = CommandLogOf(world)) log->Clear();
  RecalcDerivedMapData(world);
}
