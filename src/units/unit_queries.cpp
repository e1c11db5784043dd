/*
 * Answers read-only questions about units and unit classes: whether a player may build a class,
 * what a unit and its cargo weigh, where the nearest base of a kind lies, and a class's displayed
 * statistics. Cargo is walked as a chain of unit ids that starts at a carrier's cargoNext, and
 * both load sums recurse into each counted cargo unit with every switch on. FindNearestBase scans
 * the owner's side first, then every other taking-part player whose bit the owner's access mask
 * for that base kind holds. Availability reads a per-player byte from world.designRows, laid out
 * as one row of designRowBytes per player.
 */
#include "units/unit_queries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game_math.h"
#include "records/le_bytes.h"
#include "records/player_kinds.h"
#include "records/unit_record.h"
#include "sim/sim_ui_link.h"
#include "units/class_fields.h"
#include "units/hex_geometry.h"
#include "world/unit_class.h"
#include "units/unit_player_fields.h"
#include "world/unit_tables.h"
#include "world/id_lookups.h"
#include "world/world.h"

namespace {

namespace cf = classfields;

bool Flag(const UnitClassRecord& c, int bit) { return ((c.flags >> bit) & 1u) != 0; }

// A rating byte above 150 counts for more: (b - 150) squared plus 150.
float SpottingReach(uint8_t b) {
  const int v = b;
  // Example: 150 gives 150, 160 gives 10*10+150 = 250, and 255 gives 105*105+150 = 11175.
  return static_cast<float>(v <= 150 ? v : (v - 150) * (v - 150) + 150);
}

// Whether a carried unit counts under the switches.
bool Counted(const UnitRecord& q, bool ordinary, bool stock) {
  // A unit with no strength left never counts, whatever the switches say.
  if (q.strength <= 0.0f) return false;
  const bool isStock = (q.unitFlags & kUnitStock) != 0;
  // Both switches on counts every unit; ordinary alone counts only non-stock units, and stock
  // alone only stock units.
  if (ordinary && stock) return true;
  return ordinary ? !isStock : isStock;
}

template <typename Fn>
void ForEachCargo(const World& world, const UnitRecord& unit, Fn&& fn) {
  // A unit that is itself aboard a carrier reports no cargo of its own.
  if (unit.carrier != 0) return;
  uint32_t next = unit.cargoNext;
  // The walk ends on a zero id, an id with no unit, a chain that leads back to the start unit, or
  // after 100000 steps. The next id is read before fn runs.
  for (int guard = 0; next != 0 && guard < 100000; ++guard) {
    const UnitRecord* q = FindUnitById(world, next);
    if (!q || q == &unit) return;
    next = q->cargoNext;
    fn(*q);
  }
}

int32_t BaseDistance(const World& world, uint32_t a, uint32_t b) { return HexRangeDistance(MapShape(world), a, b); }

}  // namespace

uint8_t ClassAvailabilityByte(const World& world, int player, int32_t classIndex) {
  const int32_t rowBytes = world.gameState.designRowBytes;
  // An out-of-range player or class index, or a place past the end of designRows, gives 0.
  // Example: player 2, rowBytes 300 and class 5 read byte 605.
  if (player < 0 || player >= kMaxPlayers || classIndex < 0 || classIndex >= rowBytes) return 0;
  const size_t at = static_cast<size_t>(player) * static_cast<size_t>(rowBytes) + static_cast<size_t>(classIndex);
  return at < world.designRows.size() ? world.designRows[at] : 0;
}

int BaseKindOf(const UnitClassRecord& c) {
  // The flags are tested haven first, then air base, then settlement, so a class with several of
  // them takes the first match. A settlement serves land units only when its loadable mask is
  // nonzero.
  if (c.flags & kClassHaven) return 2;
  if (c.flags & kClassAirBase) return 1;
  if ((c.flags & kClassSettlement) && c.loadableMask != 0) return 0;
  return -1;
}

float UnitLoadTotal(const World& world, const UnitRecord& unit, bool ownStores, bool ordinary, bool stock) {
  // Unlike UnitCarriedSum, the unit's own weight and ammo stay out of the total. Example: supply 2
  // plus one cargo unit with supply 4, weight 3, strength 0.5 and ammo 1 gives 2 + 4 + 1.5 + 1 =
  // 8.5.
  float total = ownStores ? unit.supply : 0.0f;
  if (!ordinary && !stock) return total;
  ForEachCargo(world, unit, [&](const UnitRecord& q) {
    if (!Counted(q, ordinary, stock)) return;
    const UnitClassRecord* cls = UnitClassOf(world, q);
    total += UnitLoadTotal(world, q, true, true, true) + (cls ? cls->weight : 0.0f) * q.strength + q.ammo;
  });
  return total;
}

float UnitCarriedSum(const World& world, const UnitRecord& unit, bool ownStores, bool ordinary, bool stock) {
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  float total = (cls ? cls->weight : 0.0f) * unit.strength + unit.ammo + (ownStores ? unit.supply : 0.0f);
  if (!ordinary && !stock) return total;
  ForEachCargo(world, unit, [&](const UnitRecord& q) {
    if (Counted(q, ordinary, stock)) total += UnitCarriedSum(world, q, true, true, true);
  });
  return total;
}

uint32_t FindNearestBase(const World& world, const UnitRecord& unit, int baseKind, uint32_t position,
                         bool ownSideOnly, bool requireLoadable) {
  // A negative base kind means the unit's own movement kind.
  const int kind = baseKind >= 0 ? baseKind : unit.moveKind;
  const PlayerRecord& owner = world.players[unit.owner & 31];
  const int side = owner.number & 31;
  uint32_t best = kNoHexPosition;
  int32_t bestDistance = 0;
  bool found = false;
  // Candidates of one player's table; only a strictly nearer one replaces
  // the one found first.
  auto scan = [&](int player) {
    const UnitTableArray* slot = world.unitTables.Slot(kUnitTableOnMap, player, kUnitCategoryFacility);
    if (!slot) return;
    // Entry 0 of each table is skipped; the candidates begin at index 1.
    for (int32_t i = 1; i < slot->Count(); ++i) {
      const UnitRecord* f = slot->At(i).unit;
      if (!f || !(f->unitFlags & kUnitFacility) || !IsUnitLive(*f) || (f->unitFlags & kUnitProvisional)) continue;
      if (InReserve(*f) || (f->owner & 31) != player) continue;
      const UnitClassRecord* cls = UnitClassOf(world, *f);
      if (!cls || cls->baseKind != 0 || (requireLoadable && cls->loadableMask == 0)) continue;
      if (BaseKindOf(*cls) != kind) continue;
      const uint32_t at = unitbytes::UnitPosition(*f);
      // Without a reference position every distance is 0, so the first candidate found is kept.
      const int32_t d = position != kNoHexPosition ? BaseDistance(world, position, at) : 0;
      // Only a strictly nearer candidate wins, so on a tie the own side's base, which is scanned
      // first, is kept.
      if (!found || d < bestDistance) {
        found = true;
        best = at;
        bestDistance = d;
      }
    }
  };
  scan(side);
  // When no base is found, kNoHexPosition comes back.
  if (ownSideOnly) return best;
  const uint32_t basing = unitfields::AccessMask(owner, kind);
  for (int p = 1; p < kMaxPlayers; ++p) {
    // Player 0 is never scanned. Others must hold a bit in the owner's access mask and take part.
    if (p == side || !((basing >> p) & 1u) || !TakesPart(world.players[p])) continue;
    scan(p);
  }
  return best;
}

int UnitClassAvailable(const World& world, int32_t classIndex, int wantedCategory, int level, int player,
                       bool checkSuccessor, int mode, const ClassListFilters* filters, int cargoKind,
                       int minCapacity, uint32_t categoryMask) {
  const UnitClassRecord* cls = ClassRecordAt(world, classIndex);
  if (!cls || cls->name[0] == 0 || (cls->flags & kClassFacility)) return 0;
  if ((cls->flags & kClassObsolete) && SimUiMode() == kSimUiInGame) return 0;
  if (cls->level > level) return 0;
  const bool hasPlayer = player >= 0 && player < kMaxPlayers;
  const uint8_t avail = hasPlayer ? ClassAvailabilityByte(world, player, classIndex) : 0;
  if (hasPlayer) {
    // Modes below 1 need the class's availability bits to overlap the player's class mask.
    if (mode < 1 && !(cls->availability & world.players[player].classMask)) return 0;
    if (mode == 0 || mode == 1) {
      // Bit 0 of the availability byte must equal the mode: mode 0 wants it clear and mode 1 wants
      // it set. Mode 0 also rejects bit 4.
      if ((avail & 1u) != static_cast<unsigned>(mode)) return 0;
      if (mode == 0 && (avail & 0x10u)) return 0;
    }
  }
  bool thresholdTest = true;
  if (filters) {
    // Bit 3 hides a class unless hidden classes are shown; onlyMarked needs bit 1.
    if (!filters->showHidden && (avail & 0x08u)) return 0;
    if (filters->onlyMarked && !(avail & 0x02u)) return 0;
    if (filters->ignoreSuccessor) checkSuccessor = false;
    thresholdTest = !filters->ignoreThreshold;
  }
  const uint8_t threshold = cls->buildThreshold;
  // A threshold of 0 sets no limit. Example: threshold 5 with tech level 6.7 truncates to 6, which
  // is above 5, so the class is refused.
  if (thresholdTest && hasPlayer && threshold > 0 && CheckedTrunc(world.players[player].techLevel) > threshold)
    return 0;
  const int16_t successor = cls->successor;
  if (checkSuccessor && successor > 0) {
    // A class whose successor passes the same test, without its own successor check or filters, is
    // refused. In mode 0, bit 0 or bit 4 set in the successor's byte also refuses it.
    if (UnitClassAvailable(world, successor, wantedCategory, level, player, false, mode, nullptr, 0, 0, 0)) return 0;
    if (mode == 0 && (ClassAvailabilityByte(world, player, successor) & 0x11u)) return 0;
  }
  if (minCapacity > 0) {
    int capacity = cls->cargoSlots;
    // Capacity is counted in tens when strengthPerSize is 1: 45 cargo slots give 4.
    if (cls->strengthPerSize == 1) capacity /= 10;
    if (minCapacity > capacity) return 0;
  }
  if (categoryMask != 0 && !((categoryMask >> (cls->kind & 31)) & 1u)) return 0;
  if (cls->flags & kClassStock) {
    // A stock class must hold the wanted category's bit in its loadable mask. cargoKind 1 excludes
    // special kinds, 2 keeps only them, and any other value does not filter.
    if (wantedCategory >= 0 && !((cls->loadableMask >> (wantedCategory & 7)) & 1u)) return 0;
    const bool special = (cls->flags & kClassSpecialKinds) != 0;
    if ((cargoKind == 1 && special) || (cargoKind == 2 && !special)) return 0;
  } else if (wantedCategory >= 0) {
    // Kind 3 is matched as category 2.
    const int category = cls->kind == 3 ? 2 : cls->kind;
    if (wantedCategory != category) return 0;
  }
  if (Flag(*cls, 31) && mode == 0) return 0;
  return 1;
}

float UnitClassStat(const World& world, int32_t classIndex, int statistic) {
  const UnitClassRecord* cls = ClassRecordAt(world, classIndex);
  if (!cls) return 0.0f;
  const UnitClassRecord& c = *cls;
  const int category = c.kind;
  auto bit = [&](int n) { return Flag(c, n) ? 1 : 0; };
  switch (statistic) {
    case 1: return c.sightDistance;
    case 2: return static_cast<float>(c.reloadFactor) * 10.0f;
    case 3: {
      // Example: a stockRange of 16 gives 8, or 12 with flags 28 and 30 both set.
      const float v = 2.0f * std::sqrt(std::max(0.0f, c.stockRange));
      return Flag(c, 28) && Flag(c, 30) ? v * 1.5f : v;
    }
    case 4: return static_cast<float>(c.speed) / 2.0f;
    case 5:
      switch (category) {
        case 0:
          // Each set flag bit adds its fixed weight to the category's score.
          return static_cast<float>((bit(29) + bit(18)) * 10 + bit(19) * bit(17) * 100 + bit(22) * 25 + bit(14) * 30 +
                                    bit(7) * 20);
        case 1: return static_cast<float>((bit(29) + bit(13) + bit(8)) * 10 + (bit(12) + bit(9)) * 20);
        case 2: {
          int v = bit(29) * 10 + bit(11) * 20 + bit(10) * 25;
          if (c.carryCapacity != 0.0f && !Flag(c, 23)) v += 30;
          return static_cast<float>(v);
        }
        case 3: return static_cast<float>(bit(29) * 10);
        default: return 0.0f;
      }
    case 6: return static_cast<float>(c.cargoSlots);
    case 15:
    case 16: return 0.0f;
    case 21: return SpottingReach(c.coveredAttack);
    case 22:
    case 66: return c.carryCapacity;
    // Example: valuePerPoint 4 gives 50.
    case 23: return 70.0f - static_cast<float>(c.valuePerPoint) * 5.0f;
    case 28: {
      const float m = Flag(c, 28) ? 40.0f : (category >= 1 && category <= 3 ? 2.0f : 20.0f);
      // Example: a cost of 2,000,000 on kind 0 without flag 28 uses m = 20 and gives 100 - 40 =
      // 60.
      return 100.0f - c.costPerElement / 1000000.0f * m;
    }
    case 29: {
      const float m = Flag(c, 28) ? 40.0f : (category == 2 || category == 3 ? 1.0f : 100.0f);
      return 100.0f - m * c.buildWorkPerPoint;
    }
    case 90: return static_cast<float>(c.level);
    default: break;
  }
  if (statistic >= 7 && statistic <= 14) {
    const float v = SpottingReach(c.attackValues[statistic - 7]);
    // Codes 7 to 14 read attack values 0 to 7; the value is scaled by 1.5 unless flag 25 is set.
    return Flag(c, 25) ? v : v * 1.5f;
  }
  if (statistic >= 17 && statistic <= 20) return SpottingReach(c.defenceValues[statistic - 17]);
  if (statistic >= 24 && statistic <= 27) return c.weaponRanges[statistic - 24];
  // Every code not handled above, for instance 0 or 40, falls to this formula.
  return 1000.0f - static_cast<float>(c.strengthPerSize) * c.buildWorkPerPoint;
}
