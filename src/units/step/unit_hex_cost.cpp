/*
 * Works out what a hex costs a unit to stand on or to leave. Each cost starts from a terrain
 * column and can be lowered by the hex's lead facility, a crossing mark or an active works site,
 * with 0 always meaning closed. StandingHexCost prices the unit's own hex and, when that stays
 * closed, falls back on FacingHexCost. FacingHexCost walks the neighbours in facing order and asks
 * TryFacingHex whether the unit can pass through each one towards the hex beyond it.
 * UnitCrossingCost prices a single step, with a separate path for ships.
 */
#include "units/step/unit_hex_cost.h"

#include <cstring>

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/unit_record.h"
#include "units/hex_geometry.h"
#include "units/hex_state.h"
#include "units/paths/move_cost.h"
#include "world/movement_rates.h"
#include "world/unit_class.h"
#include "world/unit_class_flags.h"
#include "world/hex_extra.h"
#include "world/world.h"

namespace {

// Gives the terrain's cost byte for column m, where 0 means the hex is closed to that column; a
// terrain index past the table, or m outside 0..7, also gives 0.
uint32_t HexCostColumn(const World& world, const HexCell& cell, int m) {
  const auto t = static_cast<size_t>(CellTerrain(cell.word));
  return t < world.terrains.size() && m >= 0 && m < 8 ? world.terrains[t].bytes[120 + m] : 0;
}

// Keeps the cheapest open cost and treats 0 as closed: c 0 with k 7 gives 7, c 4 with k 7 stays 4,
// and k 0 never changes c.
void MergeHexCost(uint32_t& c, uint32_t k) {
  if (k != 0 && (c == 0 || k < c)) c = k;
}

const uint8_t* Extra(const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  return stack && stack->extra ? HexExtraBytes(*stack->extra) : nullptr;
}

const UnitRecord* Lead(const HexCell& cell) {
  const HexUnitStack* stack = LoadHexStack(cell);
  return stack ? stack->lead : nullptr;
}

// The cost a facility or works class gives a hex for movement type t.
uint32_t HexFacilityCost(const UnitClassRecord* cls, int t) {
  if (!cls) return 0;
  if (t == kSeaMode) return cls->hexSeaMoveCost;
  // Only types 0 to 4 have class costs here, so any other type gives 0 and the class then opens
  // nothing.
  return t >= 0 && t <= 4 ? ClassMoveCost(cls, t) : 0;
}

// A works slot in use, usable and under way, and its class and ends.
struct Site {
  bool active = false;
  int endA = kNoMove, endB = kNoMove;
  int worksClass = kWorksClassA;
};

Site SiteOf(const uint8_t* e, int i) {
  Site s;
  const uint8_t mode = e[kHexSlotClassByte + i], flags = e[kHexSlotSimFlagsByte + i];
  float progress;
  std::memcpy(&progress, e + kHexSlotProgressAt + 4 * i, 4);
  // A slot counts only with at least one end bit (0x10 or 0x20) set, neither 0x08 nor 0x02 set,
  // and nonzero progress. An end whose bit is clear stays kNoMove and so matches no direction.
  s.active = (flags & 0x30) && !(flags & 0x0A) && progress != 0.0f;
  if (flags & 0x10) s.endA = mode & 7;
  if (flags & 0x20) s.endB = (mode >> 3) & 7;
  s.worksClass = (mode & 0x40) ? kWorksClassB : kWorksClassA;
  return s;
}

// The facility of a hex that serves the facing-hex rule: live, confirmed,
// and in service unless it is a haven.
const UnitClassRecord* ServingClass(const World& world, const HexCell& cell) {
  const UnitRecord* lead = Lead(cell);
  if (!lead || !IsUnitLive(*lead) || (lead->unitFlags & kUnitProvisional)) return nullptr;
  const UnitClassRecord* cls = UnitClassOf(world, *lead);
  if (!cls) return nullptr;
  // A facility in reserve still serves when its class is a haven.
  if ((lead->orders[kPostureBits] & kPostureInReserve) && !(cls->flags & kClassHaven)) return nullptr;
  return cls;
}

// The cost of the first site of a hex leading towards direction d.
uint32_t SiteCostTowards(const World& world, const HexCell& cell, int t, int d) {
  const uint8_t* e = Extra(cell);
  if (!e) return 0;
  // Slot 1 is looked at before slot 0, so when both lead towards d with a cost, slot 1's cost is
  // returned.
  for (int i = 1; i >= 0; --i) {
    const Site s = SiteOf(e, i);
    const uint32_t k = s.active ? HexFacilityCost(ClassRecordAt(world, s.worksClass), t) : 0;
    if (k > 0 && (s.endA == d || s.endB == d)) return k;
  }
  return 0;
}

// One try of the facing-hex rule: the cost of B for a unit leaving through
// it towards E, or 0 when it cannot.
uint32_t TryFacingHex(const World& world, const UnitRecord& unit, const UnitClassRecord& cls, const HexCell& b,
                      const HexCell& e, int d) {
  const int t = cls.movementType;
  const UnitClassRecord* mark = ClassRecordAt(world, kCrossingMarkClass);
  // Ships take B's sea cost as it stands, which may itself be 0. They also need E to be sea, or a
  // haven on B together with an E open to the class's own type.
  if (unit.moveKind == 2) {
    const uint32_t cost = HexCostColumn(world, b, kSeaMode);
    const UnitClassRecord* facility = ServingClass(world, b);
    if (HexCostColumn(world, e, kSeaMode) != 0 ||
        (t < 5 && facility && (facility->flags & kClassHaven) && HexCostColumn(world, e, t) != 0))
      return cost;
    return 0;
  }
  uint32_t cb = HexCostColumn(world, b, t), cc = HexCostColumn(world, e, t);
  // An amphibious class also gets the cheaper of its own and column 2 costs, but only when B or E
  // is already open to its own type.
  if ((cls.flags & kClassAmphibious) && (cb || cc)) {
    MergeHexCost(cb, HexCostColumn(world, b, 2));
    MergeHexCost(cc, HexCostColumn(world, e, 2));
  }
  if (t < 5) {
    if (const UnitClassRecord* facility = ServingClass(world, b)) {
      const uint32_t k = HexFacilityCost(facility, t);
      // A road only lowers B's cost, while a haven with a cost replaces it outright, even a
      // cheaper terrain cost.
      if (facility->flags & kClassRoad)
        MergeHexCost(cb, k);
      else if ((facility->flags & kClassHaven) && k != 0)
        cb = k;
    }
    const uint8_t* extra = Extra(b);
    if (extra && (extra[kHexPresenceByte] & 1)) MergeHexCost(cb, HexFacilityCost(mark, t));
    // A works site leading out of B towards d also opens E through E's own site facing back the
    // opposite way, but only when E's terrain is closed.
    if (const uint32_t k = SiteCostTowards(world, b, t, d)) {
      MergeHexCost(cb, k);
      if (cc == 0) cc = SiteCostTowards(world, e, t, OppositeDirection(d));
    }
  }
  // An E closed by terrain can still be entered through a road or haven facility, or through the
  // presence mark, that has a cost for the type.
  if (cc == 0) {
    const UnitClassRecord* facility = ServingClass(world, e);
    const uint8_t* extra = Extra(e);
    const bool open = (facility && (facility->flags & (kClassRoad | kClassHaven)) && HexFacilityCost(facility, t)) ||
                      (extra && (extra[kHexPresenceByte] & 1) && HexFacilityCost(mark, t));
    if (!open) return 0;
  }
  // B's own cost wins; with none, the crossing mark's cost for the type is used, and that may also
  // be 0.
  return cb != 0 ? cb : HexFacilityCost(mark, t);
}

}  // namespace

// Takes the cheapest of terrain, lead facility, mark and sites on the unit's own hex, and falls
// back on FacingHexCost when all are closed. The full value is returned but costByte is capped:
// 300 returns 300 and stores 255.
uint32_t StandingHexCost(World& world, UnitRecord& unit) {
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  const HexMapShape map = MapShape(world);
  const uint32_t at = MakeHexPos(unit.x, unit.y);
  const HexCell* cell = HexCellAt(world, map, at);
  uint32_t c = 0;
  if (cls && cell) {
    const int m = cls->movementType;
    c = HexCostColumn(world, *cell, m);
    const uint32_t a = HexCostColumn(world, *cell, 2);
    if ((cls->flags & kClassAmphibious) && a != 0) {
      // On ground closed to its own type, an amphibious unit takes the column 2 cost only when
      // some neighbour on the map is open to that type.
      if (c == 0) {
        // A neighbour off the map is no hex and gives no way out.
        for (int d = 0; d < 6 && c == 0; ++d) {
          const HexCell* n = HexCellAt(world, map, HexNeighbour(map, at, d));
          if (n && HexCostColumn(world, *n, m) != 0) c = a;
        }
      } else if (a < c) {
        c = a;
      }
    }
    const UnitRecord* lead = Lead(*cell);
    if (m < 6 && lead && IsUnitLive(*lead) && !(lead->unitFlags & kUnitProvisional)) {
      const UnitClassRecord* lc = UnitClassOf(world, *lead);
      const uint32_t state = lead->orders[kPostureBits], mode = lead->orders[kStateFlags];
      // A facility in reserve counts only if it is a haven not in mode C and, when under
      // construction, without a held slot.
      const bool counts = !(state & kPostureInReserve) ||
                          (lc && (lc->flags & kClassHaven) && !(mode & kStateModeC) &&
                           (!(state & kPostureUnderConstruction) || !(mode & kStateHeldSlot)));
      if (counts) MergeHexCost(c, HexFacilityCost(lc, m));
    }
    const uint8_t* extra = Extra(*cell);
    if (m < 5 && extra) {
      if (extra[kHexPresenceByte] & 1) MergeHexCost(c, ClassMoveCost(ClassRecordAt(world, kCrossingMarkClass), m));
      // Every active site lowers the cost here whatever its ends, unlike SiteCostTowards, which
      // needs an end towards a direction.
      for (int i = 1; i >= 0; --i) {
        const Site s = SiteOf(extra, i);
        if (s.active) MergeHexCost(c, ClassMoveCost(ClassRecordAt(world, s.worksClass), m));
      }
    }
  }
  if (c == 0) c = FacingHexCost(world, unit);
  unit.costByte = static_cast<uint8_t>(c > 255 ? 255 : c);
  return c;
}

// Returns 0 to refuse the step: no class, an entry MayEnterHex turns down, a ship with no way out,
// or kRefused from CrossingCost.
uint32_t UnitCrossingCost(World& world, const UnitRecord& unit, uint32_t entryMask, const HexCell& from,
                          const HexCell& to, int d) {
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  if (!cls) return 0;
  const int m = cls->movementType;
  if (!MayEnterHex(world, entryMask, m, from, to)) return 0;
  if (unit.moveKind == 2) {
    // Ships cross by the sea column; a haven lets them out onto land water.
    uint32_t cost = HexCostColumn(world, from, kSeaMode);
    if (HexCostColumn(world, to, kSeaMode) == 0) {
      const UnitClassRecord* haven = nullptr;
      const UnitRecord* lead = Lead(from);
      if (lead && IsUnitLive(*lead) && !(lead->unitFlags & kUnitProvisional)) haven = UnitClassOf(world, *lead);
      const bool serves = haven && (haven->flags & kClassHaven);
      // Leaving the sea needs a live, confirmed haven leading the from stack, a type below 5, and
      // a destination open to that type.
      if (m >= 5 || !serves || HexCostColumn(world, to, m) == 0) return 0;
    }
    // A ship with no sea cost on its own hex pays the crossing mark's cost instead.
    if (cost == 0) cost = HexFacilityCost(ClassRecordAt(world, kCrossingMarkClass), m);
    return cost;
  }
  const int32_t cost = CrossingCost(world, m, (cls->flags & kClassAmphibious) != 0, from, to, d);
  return cost == kRefused ? 0 : static_cast<uint32_t>(cost);
}

// Fills order with the six directions, starting from the one the facing points at and turning
// alternately to each side. For example, facing 0 gives d0 1, the turns give 1,2,0,3,5,4, and the
// swap below makes 1,2,0,5,3,4. Facings 0 to 2, 23 and any above 23 start at 1.
void FacingTryOrder(int facing, int order[6]) {
  int d0 = 1;
  if (facing >= 3 && facing <= 6) d0 = 2;
  else if (facing >= 7 && facing <= 10) d0 = 5;
  else if (facing >= 11 && facing <= 14) d0 = 4;
  else if (facing >= 15 && facing <= 18) d0 = 3;
  else if (facing >= 19 && facing <= 22) d0 = 0;
  static constexpr int kTurns[6] = {0, 1, -1, 2, -2, 3};
  for (int k = 0; k < 6; ++k) {
    int d = ((d0 + kTurns[k]) % 6 + 6) % 6;
    // These lines swap 3 and 5 when the start is below 3, and swap 0 and 2 when it is above 2.
    if (d0 < 3 && d > 2) d = 8 - d;
    if (d0 > 2 && d < 3) d = 2 - d;
    order[k] = d;
  }
}

// Returns the first nonzero TryFacingHex cost over the neighbours B in facing order, writing B to
// way when way is given. It gives 0 for no class, an empty map, or when no B passes.
uint32_t FacingHexCost(World& world, const UnitRecord& unit, uint32_t* way) {
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  if (!cls || world.cells.empty()) return 0;
  const HexMapShape map = MapShape(world);
  const uint32_t at = MakeHexPos(unit.x, unit.y);
  int order[6];
  FacingTryOrder(unit.heading, order);
  for (int d : order) {
    const uint32_t b = HexNeighbour(map, at, d);
    const HexCell* cb = HexCellAt(world, map, b);
    if (!cb) continue;
    // A unit cannot leave B towards a hex beyond the map: there is none.
    const HexCell* ce = HexCellAt(world, map, HexNeighbour(map, b, d));
    if (!ce) continue;
    const uint32_t cost = TryFacingHex(world, unit, *cls, *cb, *ce, d);
    if (cost > 0) {
      if (way) *way = b;
      return cost;
    }
  }
  return 0;
}
