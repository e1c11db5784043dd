/*
 * Decides whether a facility or a hex site may be built on a hex, and builds it.
 * CheckFacilityBuild and ProcessUnitStack run the same chain: RefusalBeforeRecord checks the hex
 * owner, what already stands there and the class. GroundVerdict then weighs what the hex can feed
 * the class (HexSiteSupply over HexSiteResources and the neighbourhood spill), shrinks the size to
 * that, and applies PlacementRefusal, the supply level and the park check. Pass 0 is the display
 * pass and marks what it makes provisional; pass 1 is the simulation pass. BuildHexSite fills one
 * of the hex's two site slots instead of a facility record.
 */
#include "units/facilities/facility_build.h"

#include <algorithm>
#include <cmath>

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/le_bytes.h"
#include "records/unit_record.h"
#include "sim/command_counts.h"
#include "units/hex_state.h"
#include "units/class_fields.h"
#include "units/facilities/hex_facility_state.h"
#include "units/hex_geometry.h"
#include "units/hex_stack_commands.h"
#include "world/day_tallies.h"
#include "world/owner_class_scale.h"
#include "world/unit_class.h"
#include "world/unit_create.h"
#include "units/unit_orders.h"
#include "world/hex_extra.h"
#include "world/map_folders.h"
#include "world/record_helpers.h"
#include "world/region_figures.h"
#include "world/terrain_flags.h"
#include "world/world.h"
#include "world/hex_stack_chains.h"

namespace {

namespace cf = classfields;

// Resource count per terrain; only the first kSpills of them spill over from neighbours, and the
// rest get a spill of 0.
constexpr int kResources = 11;
constexpr int kSpills = 8;
// Byte offset into worldEconomy read by WorldFloat; its value scales both need and supply in
// HexSiteSupply.
constexpr size_t kWorldGoodsScale = 804;
constexpr int32_t kLabelClass = 4127;
// PlacementRefusal refuses a carried size below this as kGroundShort.
constexpr float kSmallestSize = 0.02f;
constexpr int kLowestLevel = 2;

bool Provisional(const UnitRecord& u) { return (u.unitFlags & kUnitProvisional) != 0; }

// The cell array is row-major, so the index splits into column and row. Width 10 and index 23 give
// column 3, row 2. The width is raised to 1 so the modulo and division never see zero.
uint32_t CellPosition(const World& world, const HexCell& cell) {
  const auto index = static_cast<size_t>(&cell - world.cells.data());
  const auto width = static_cast<size_t>(std::max(world.mapHeader.width, 1));
  return MakeHexPos(static_cast<int32_t>(index % width), static_cast<int32_t>(index / width));
}

// Returns null when the neighbour falls off the map, so callers treat edge hexes as having fewer
// neighbours.
const HexCell* NeighbourCell(const World& world, const HexCell& cell, int d) {
  const HexMapShape map = MapShape(world);
  const int64_t i = HexCellIndex(map, HexNeighbour(map, CellPosition(world, cell), d));
  return i < 0 || static_cast<size_t>(i) >= world.cells.size() ? nullptr : &world.cells[static_cast<size_t>(i)];
}

uint32_t TerrainFlagsOf(const World& world, const HexCell& cell) {
  const TerrainRecord* t = TerrainOf(world, cell);
  return t ? TerrainFlags(*t) : 0;
}

// An offset past the end of worldEconomy reads as 0, which zeroes any need or supply weighted by
// it.
float WorldFloat(const World& world, size_t at) {
  return at + 4 <= world.worldEconomy.size() ? le::LoadF32(world.worldEconomy.data() + at) : 0.0f;
}

// The hex's live facility as the pass sees it: the simulation pass, which
// every peer runs alike, leaves out a provisional one that only the peer
// whose display pass made it holds.
UnitRecord* BuildSiteLiveLead(const HexCell& cell, int pass) { return GetActiveObject(&cell, pass == 1); }

// The pass's flag byte of site i.
uint8_t& SiteByte(HexExtra& e, int i, int pass) { return pass == 0 ? HexSlotDisplayFlags(e, i) : HexSlotSimFlags(e, i); }

// The checks run in a fixed order and the first one that fails names the refusal. The size test
// comes last, so a badly placed class reports its placement fault even when it is also too small.
BuildRefusal PlacementRefusal(const World& world, const HexCell& cell, int pass, const UnitClassRecord& cls,
                              float size) {
  const uint32_t flags = cls.flags;
  // When bit 0 of word600 is set, two special-weapon-A facilities may not stand side by side, as
  // seen by the same pass.
  if ((world.mapHeader.word600 & 1u) && (flags & kClassSpecialWeaponA)) {
    for (int d = 0; d < 6; ++d) {
      const HexCell* n = NeighbourCell(world, cell, d);
      const UnitRecord* f = n ? BuildSiteLiveLead(*n, pass) : nullptr;
      const UnitClassRecord* fc = f ? UnitClassOf(world, *f) : nullptr;
      if (fc && (fc->flags & kClassSpecialWeaponA)) return BuildRefusal::kBesideItsKind;
    }
  }
  if (flags & kClassHaven) {
    int neighbours = 0, water = 0;
    for (int d = 0; d < 6; ++d)
      if (const HexCell* n = NeighbourCell(world, cell, d)) {
        ++neighbours;
        water += (TerrainFlagsOf(world, *n) & kTerrainWater) ? 1 : 0;
      }
    // The neighbours > 0 guard keeps a hex with no on-map neighbours from counting as surrounded
    // by water.
    if (neighbours > 0 && water == neighbours) return BuildRefusal::kWaterAllAround;
  }
  const TerrainRecord* own = TerrainOf(world, cell);
  const bool onWater = (TerrainFlagsOf(world, cell) & kTerrainWater) != 0;
  const bool waterClass = (flags & (kClassLandsOnCarrier | kClassBuildsWorks)) != 0;
  if (onWater && !waterClass) return BuildRefusal::kOnWater;
  // Terrain with no record or a movement value of 0 gives no footing, except for classes that land
  // on carriers or build works.
  if ((!own || cf::TerrainMovement(*own, 0) == 0) && !waterClass) return BuildRefusal::kNoFooting;
  if ((flags & kClassLandsOnCarrier) && !onWater) return BuildRefusal::kOnlyOnWater;
  // For example, a size of 0.015 after supply shrinking is refused, while 0.02 passes.
  return size >= kSmallestSize ? BuildRefusal::kNone : BuildRefusal::kGroundShort;
}

// Steps that come before the facility record is made: whose hex it is,
// what stands there, and the class.
BuildRefusal RefusalBeforeRecord(const World& world, const HexCell& cell, int pass, int32_t classIndex,
                                 bool localOnly) {
  const int owner = CellOwner(cell.word);
  const int local = world.gameState.localPlayer & 31;
  if (localOnly && owner != local) return BuildRefusal::kNotOwnHex;
  // A standing lead refuses the build unless it is provisional. In the display pass even a
  // provisional lead on the local player's own hex refuses.
  if (UnitRecord* lead = BuildSiteLiveLead(cell, 0)) {
    if (!Provisional(*lead) || (pass == 0 && owner == local)) return BuildRefusal::kBuiltOn;
  }
  // Callers dereference ClassRecordAt right after a kNone result, so a positive index that has a
  // record is required here.
  return classIndex > 0 && ClassRecordAt(world, classIndex) ? BuildRefusal::kNone : BuildRefusal::kNoClass;
}

// The ground's steps: what the hex can feed the class (the size it carries
// comes back in verdict.size), where the class may stand, the supply level
// and a hex kept free.
BuildVerdict GroundVerdict(const World& world, const HexCell& cell, int pass, const UnitClassRecord& cls,
                           int32_t classIndex, float size) {
  BuildVerdict out;
  const SiteSupply s = HexSiteSupply(world, cell, cls, classIndex, CellOwner(cell.word));
  out.scarcest = s.scarcest;
  // No need to weigh and a supply below nothing: the hex feeds nothing.
  if (!(s.need * size > 0.0f) && s.supply < 0.0f) {
    out.refusal = BuildRefusal::kGroundShort;
    return out;
  }
  // The size is cut to the supply share before PlacementRefusal, so the kSmallestSize test applies
  // to what the hex can actually carry.
  out.size = SupplyCarriedSize(s, size);
  out.refusal = PlacementRefusal(world, cell, pass, cls, out.size);
  if (out.refusal != BuildRefusal::kNone) return out;
  // Road classes skip both the supply-level check and the park check.
  const bool anyLevel = (cls.flags & kClassRoad) != 0;
  // The editor places facilities where no supply reaches yet: a new map's
  // levels are all 0 until towns stand on it.
  if (!InMapEditor() && HexLevelByte(world, cell) < kLowestLevel && !anyLevel &&
      !((cls.flags & kClassFortifies) && EngineerEffort(world, cell) > 1.0f))
    out.refusal = BuildRefusal::kNoSupply;
  else if (HexUnitStack* stack = LoadHexStack(cell); stack && stack->extra && !anyLevel &&
           (SiteByte(*stack->extra, 0, pass) & kSlotNoYield))
    out.refusal = BuildRefusal::kPark;
  return out;
}

// An unused slot reports kind 0; otherwise the kind comes from the slot's class byte.
int32_t SiteKind(HexExtra& e, int i, int pass) {
  if (!(SiteByte(e, i, pass) & kSlotInUse)) return 0;
  return SlotImprovementClass(HexSlotClass(e, i));
}

// BuildHexSite uses this to require a site on a water hex to join a neighbouring site of the same
// kind.
bool NeighbourHasSite(const World& world, const HexCell& cell, int32_t kind, int pass) {
  for (int d = 0; d < 6; ++d) {
    const HexCell* n = NeighbourCell(world, cell, d);
    HexUnitStack* stack = n ? LoadHexStack(*n) : nullptr;
    if (!stack || !stack->extra) continue;
    for (int i = 0; i < 2; ++i)
      if (SiteKind(*stack->extra, i, pass) == kind) return true;
  }
  return false;
}

}  // namespace

// The level bytes run parallel to the cells; a cell past their end reads as level 0.
uint8_t HexLevelByte(const World& world, const HexCell& cell) {
  const auto index = static_cast<size_t>(&cell - world.cells.data());
  return index < world.cellBytes.size() ? world.cellBytes[index] : 0;
}

// Walks the six neighbours and then the hex itself (d == 6). Only stacks flagged for repair
// presence count. Each fortifying unit that has not moved and is on no mission adds morale ×
// efficiency × strength × (1 − disruption, floored at 0) / 50 to a base of 1. For example, morale
// 1, efficiency 1, strength 50 and disruption 0 add 1, for a total of 2.
float EngineerEffort(const World& world, const HexCell& cell) {
  float s = 1.0f;
  for (int d = 0; d <= 6; ++d) {
    const HexCell* c = d == 6 ? &cell : NeighbourCell(world, cell, d);
    const HexUnitStack* stack = c ? LoadHexStack(*c) : nullptr;
    if (!stack || !stack->extra || !(HexPresenceFlags(*stack->extra) & kPresenceRepair)) continue;
    for (const UnitRecord* u = stack->chainA[0]; u; u = u->nextInChainA) {
      const UnitClassRecord* cls = UnitClassOf(world, *u);
      if (!cls || !(cls->flags & kClassFortifies) || (u->unitFlags & kUnitMoved) ||
          (u->orders[kOrderFlags] & kOrderMissionBits))
        continue;
      s = s + u->morale * u->efficiency * u->strength * std::max(0.0f, 1.0f - u->disruption) / 50.0f;
    }
  }
  return s;
}

// Averages the level over 125, sup and 1. Level 250 with sup 1 gives (2 + 1 + 1) / 3 ≈ 1.33.
float SupplyLevelFactor(uint8_t level, float sup) {
  return (static_cast<float>(level) / 125.0f + sup + 1.0f) / 3.0f;
}

// The own terrain counts twice and each neighbour once, over a fixed divisor of 8. A missing
// neighbour therefore lowers the spill rather than being averaged away. With own 1 and all six
// neighbours 1: (2 + 6) / 8 = 1.
void NeighbourhoodSpill(const TerrainRecord& own, const TerrainRecord* const (&around)[6], float (&spill)[11]) {
  for (int k = 0; k < kResources; ++k) spill[k] = 0.0f;
  for (int k = 0; k < kSpills; ++k) {
    float sum = 2.0f * cf::TerrainSpill(own, k);
    for (const TerrainRecord* t : around)
      if (t) sum = sum + cf::TerrainSpill(*t, k);
    spill[k] = sum / 8.0f;
  }
}

// A hex without a terrain record leaves every spill at 0.
void HexAreaSpill(const World& world, const HexCell& cell, float (&spill)[11]) {
  for (float& v : spill) v = 0.0f;
  const TerrainRecord* own = TerrainOf(world, cell);
  if (!own) return;
  const TerrainRecord* around[6] = {};
  for (int d = 0; d < 6; ++d)
    if (const HexCell* n = NeighbourCell(world, cell, d)) around[d] = TerrainOf(world, *n);
  NeighbourhoodSpill(*own, around, spill);
}

// Available is the hex's own resource when that exceeds the spill; otherwise it is the spill
// capped at 1. Own 0.2 with spill 0.5 gives available 0.5 and used 0.2. Used drops to 0 when the
// simulation flags of slot 0 mark the hex as yielding nothing.
SiteSupply HexSiteResources(const World& world, const HexCell& cell) {
  SiteSupply out;
  const TerrainRecord* own = TerrainOf(world, cell);
  if (!own) return out;
  float spill[kResources];
  HexAreaSpill(world, cell, spill);
  bool noOwnUse = false;
  if (const HexUnitStack* s = LoadHexStack(cell); s && s->extra)
    noOwnUse = (HexSlotSimFlags(*s->extra, 0) & kSlotNoYield) != 0;
  for (int i = 0; i < kResources; ++i) {
    const float resource = cf::TerrainResource(*own, i);
    out.available[i] = resource > spill[i] ? resource : std::min(spill[i], 1.0f);
    out.used[i] = noOwnUse ? 0.0f : resource;
  }
  return out;
}

// If the class has no product values or the hex no terrain, only the raw resources come back.
// Otherwise need and supply are summed over all resources, each weighted by its world output
// weight and the goods scale; need is also scaled by q.
SiteSupply HexSiteSupply(const World& world, const HexCell& cell, const UnitClassRecord& cls, int32_t classIndex,
                         int techOwner) {
  SiteSupply out = HexSiteResources(world, cell);
  float needs[kResources];
  if (!cf::ProductValues(cls, needs) || !TerrainOf(world, cell)) return out;
  const float q = OwnerClassScale(world, techOwner, classIndex);
  const float scale = WorldFloat(world, kWorldGoodsScale);
  float shortest = 0.0f;
  for (int i = 0; i < kResources; ++i) {
    const ResourceShare share =
        SiteResourceShare(q, needs[i], out.available[i], out.used[i], (cls.flags & kClassFullAvailability) != 0);
    const float u = share.usable;
    // Because shortest starts at 0, scarcest changes only for a resource with a real shortfall,
    // and it ends at the largest one.
    if (share.cap > 0.0f && share.cap - u > shortest) shortest = share.cap - u, out.scarcest = i;
    const float weight = WorldFloat(world, kWorldProductBytes * static_cast<size_t>(i) + product::kWorldOutputWeight);
    out.need = out.need + needs[i] * weight * scale * q;
    out.supply = out.supply + u * weight * scale;
  }
  return out;
}

// Needing 0.5 at q = 1 with 0.5 available and 0.2 used gives a cap of 0.5 and a usable share of
// 0.3. Usable goes negative when used exceeds available.
ResourceShare SiteResourceShare(float q, float need, float available, float used, bool fullAvailability) {
  ResourceShare out;
  out.cap = std::min(q * need, 1.0f);
  const float d = (fullAvailability ? 1.0f : available) - used;
  out.usable = d < out.cap ? d : out.cap;
  return out;
}

// Scales the size down by supply over wanted when supply falls short. Need 2, size 1 and supply 1
// give 0.5. A non-positive want leaves the size unchanged.
float SupplyCarriedSize(const SiteSupply& s, float size) {
  const float wanted = s.need * size;
  if (!(wanted > 0.0f) || !(s.supply < wanted)) return size;
  return s.supply / wanted * size;
}

// Works only on the stack's lead. The display pass never reclasses a real, non-provisional
// facility. Ownership follows the hex owner, and the provisional flag marks which pass made the
// record.
void RemakeFacility(World& world, HexCell& cell, int pass, float size, int32_t classIndex) {
  HexUnitStack* stack = LoadHexStack(cell);
  UnitRecord* f = stack ? stack->lead : nullptr;
  if (!f) return;
  if (pass == 0 && f->classIndex != 0 && !Provisional(*f)) return;
  const int owner = CellOwner(cell.word);
  f->owner = f->controller = static_cast<uint8_t>(owner);
  NoteUnitOwnerChange(world);
  SetUnitClass(world, *f, pass == 1, classIndex);
  if (pass == 0)
    f->unitFlags |= kUnitProvisional;
  else
    f->unitFlags &= ~kUnitProvisional;
  PassOrders(*f, pass)[kPostureBits] &= ~kPostureInReserve;
  const UnitClassRecord* cls = UnitClassOf(world, *f);
  // Production classes are reweighed against the hex. One that can carry nothing keeps its record
  // but loses its class. Otherwise strength is capped at the requested size, and a requested size
  // of 0 is weighed as 1.
  if (cls && (cls->flags & kClassProduction)) {
    const float wanted = size > 0.0f ? size : 1.0f;
    const SiteSupply s = HexSiteSupply(world, cell, *cls, classIndex, owner);
    const float wanted2 = s.need * wanted;
    // With no need to weigh, a supply below nothing feeds nothing.
    const float carried = !(wanted2 > 0.0f) && s.supply < 0.0f ? 0.0f : SupplyCarriedSize(s, wanted);
    if (!(carried > 0.0f)) {
      const bool wasLive = IsUnitLive(*f);
      f->classIndex = 0;
      NoteUnitLiveChange(world, *f, wasLive);
    } else {
      LeadUnitSetTargetStrength(world, cell, pass, carried);
      LeadUnitSetStrength(world, cell, pass, std::min(size, carried));
      if (size == 0.0f) SetStackUnitState(world, cell, pass, 1);
    }
  }
  CountUnitOrder(world, *f, pass);
}

// Makes no changes; it gives the same verdict that ProcessUnitStack acts on.
BuildVerdict CheckFacilityBuild(const World& world, const HexCell& cell, int pass, int32_t classIndex, float size,
                                bool localOnly) {
  BuildVerdict out;
  out.refusal = RefusalBeforeRecord(world, cell, pass, classIndex, localOnly);
  if (out.refusal != BuildRefusal::kNone) return out;
  return GroundVerdict(world, cell, pass, *ClassRecordAt(world, classIndex), classIndex, size);
}

// Returns 1 on success and 0 on refusal. Unless checkOnly, the facility record is ensured before
// the ground check, so a ground refusal still recounts that record's orders.
int ProcessUnitStack(World& world, HexCell& cell, int pass, uint32_t id, int32_t classIndex, float size, bool checkOnly,
                     bool complete, bool localOnly) {
  if (RefusalBeforeRecord(world, cell, pass, classIndex, localOnly) != BuildRefusal::kNone) return 0;
  UnitRecord* f = nullptr;
  if (!checkOnly) {
    f = EnsureHexFacility(world, cell, id, false);
    if (!f) return 0;
  }
  const BuildVerdict verdict = GroundVerdict(world, cell, pass, *ClassRecordAt(world, classIndex), classIndex, size);
  if (verdict.refusal != BuildRefusal::kNone) {
    if (f) CountUnitOrder(world, *f, pass);
    return 0;
  }
  size = verdict.size;
  if (checkOnly) return 1;
  RemakeFacility(world, cell, pass, size, classIndex);
  LeadUnitSetTargetStrength(world, cell, pass, size);
  // A complete build starts at full strength with both modes 0. Otherwise it starts at strength 0
  // with mode A set to 1.
  if (complete) {
    LeadUnitSetStrength(world, cell, pass, size);
    LeadUnitSetModeA(world, cell, pass, 0);
    SetFacilityModeB(world, *f, pass, 0);
  } else {
    LeadUnitSetStrength(world, cell, pass, 0.0f);
    LeadUnitSetModeA(world, cell, pass, 1);
  }
  CountUnitOrder(world, *f, pass);
  return 1;
}

// Refuses when a held-free slot of the same kind already reaches the direction value. The first
// reach sits in the low 3 bits of the class byte and the second in the next 3 bits.
int BuildHexSite(World& world, HexCell& cell, int pass, uint32_t id, int32_t siteKind, int value, bool checkOnly,
                 bool mark, bool localOnly) {
  const int owner = CellOwner(cell.word);
  if (localOnly && owner != (world.gameState.localPlayer & 31)) return 0;
  HexUnitStack* stack = LoadHexStack(cell);
  HexExtra* e = stack ? stack->extra : nullptr;
  if (e) {
    for (int i = 0; i < 2; ++i) {
      if (SiteKind(*e, i, pass) != siteKind) continue;
      const uint8_t b = SiteByte(*e, i, pass);
      if (b & (kSlotHeld | kSlotRemoving)) continue;
      const uint8_t cb = HexSlotClass(*e, i);
      const int first = (b & kSlotReach0) ? (cb & 7) : kNoDirection;
      const int second = (b & kSlotReach1) ? ((cb >> 3) & 7) : kNoDirection;
      if (first == value || second == value) return 0;
    }
  }
  int slot = -1;
  // Slot 1 is tried before slot 0. The display pass also needs the slot free in the simulation
  // flags, so it never takes a slot the simulation holds.
  for (int i = 1; i >= 0 && slot < 0; --i) {
    if (!e) {
      slot = i;
      break;
    }
    const bool freeHere = !(SiteByte(*e, i, pass) & kSlotInUse);
    const bool freeThere = pass == 1 || !(HexSlotSimFlags(*e, i) & kSlotInUse);
    if (freeHere && freeThere) slot = i;
  }
  if (slot < 0) return 0;
  // This water-hex check runs even with checkOnly; the slot count is refreshed only on a real
  // attempt that has an extra record.
  if ((TerrainFlagsOf(world, cell) & kTerrainWater) && !NeighbourHasSite(world, cell, siteKind, pass)) {
    if (!checkOnly && e) HexStateCount(*e, pass);
    return 0;
  }
  if (checkOnly) return 1;
  if (!e) e = GetHexExtra(world, cell);
  if (!e) return 0;
  HexStateSetMode(*e, slot, pass, siteKind);
  HexStateSetSlot(*e, slot, 0, pass, value & 7, false);
  const TerrainRecord* own = TerrainOf(world, cell);
  // On footless terrain with no live facility, a size-1, incomplete facility of kLabelClass is
  // made to go with the site.
  if (own && cf::TerrainMovement(*own, 0) == 0 && !BuildSiteLiveLead(cell, pass))
    ProcessUnitStack(world, cell, pass, id, kLabelClass, 1.0f, false, false);
  // A marked site starts with progress 1 and flag2 cleared.
  if (mark) {
    HexStateSetFlag2(*e, slot, pass, false);
    SetHexSlotProgress(*e, slot, 1.0f);
  }
  HexStateCount(*e, pass);
  return 1;
}
