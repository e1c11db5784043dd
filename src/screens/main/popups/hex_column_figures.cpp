/*
 * Computes the figures the hex columns display, from the world and one hex cell. The lookups of
 * cells and class records check their bounds, and the loyalty and yield figures read the owner,
 * the loyal-to region and the visible facility directly from the world, taking no lock themselves.
 * HexResourceYield combines three inputs: the area spill, the terrain's own resource values and a
 * visible production facility's scaled output. The industry tests all start from
 * StaffedOfNoSpecialKind and then differ only in base kind, base slots and the queue-base flags.
 */
#include "screens/main/popups/hex_column_figures.h"

#include <algorithm>

#include "app/number_text.h"

#include "records/hex_cell.h"
#include "records/hex_unit_stack.h"
#include "records/player_record.h"
#include "records/unit_record.h"
#include "screens/common/facilities/site_figures.h"
#include "screens/main/panels/hex_info_panel.h"
#include "units/hex_owner.h"
#include "units/hex_state.h"
#include "units/class_fields.h"
#include "units/facilities/facility_build.h"
#include "world/hex_extra.h"
#include "world/owner_class_scale.h"
#include "world/record_helpers.h"
#include "world/unit_class_flags.h"
#include "world/world.h"

namespace {

// Kinds of facility (the class's base kind): 0 a plain one.
constexpr uint8_t kPlainFacilityKind = 0;
// Either flag lets a class without base slots still count as holding a queue in HasIndustryQueue,
// though never as upgradable.
constexpr uint32_t kQueueBases = kClassAirBase | kClassHaven;

// The hex yields nothing of its own (the label's first flag).
bool HexYieldsNothing(const HexCell& cell) {
  // A hex without a stack or without its extra record counts as yielding. Only slot 0's sim flags
  // are consulted.
  const HexUnitStack* stack = LoadHexStack(cell);
  return stack && stack->extra && (HexSlotSimFlags(*stack->extra, 0) & kSlotNoYield) != 0;
}

// Needs the settlement flag and none of the excluded-kind flags. Every industry test below starts
// from this check.
bool StaffedOfNoSpecialKind(const UnitClassRecord& cls) {
  return (cls.flags & kClassSettlement) && !(cls.flags & kClassExcludedKinds);
}

}  // namespace

// The sign is tested before the unsigned compare, so a negative index gives null instead of
// wrapping to a huge value.
const HexCell* HexCellOf(const World& world, int64_t cellIndex) {
  return cellIndex >= 0 && static_cast<uint64_t>(cellIndex) < world.cells.size()
             ? &world.cells[static_cast<size_t>(cellIndex)]
             : nullptr;
}

// The > 0 test rejects index 0, so class 0 never resolves here, while KnownClass does return it.
const UnitClassRecord* HexClassOf(const World& world, int32_t classIndex) {
  return classIndex > 0 && static_cast<size_t>(classIndex) < world.unitClasses.size()
             ? &world.unitClasses[static_cast<size_t>(classIndex)]
             : nullptr;
}

const UnitClassRecord* KnownClass(const World& world, const HexCell& cell) {
  const UnitRecord* known = ShownUnit(world, cell);
  // Without a shown unit the index is 0. A negative classIndex becomes huge after the cast and
  // fails the bounds test, giving null.
  const auto index = static_cast<size_t>(known ? known->classIndex : 0);
  return index < world.unitClasses.size() ? &world.unitClasses[index] : nullptr;
}

std::string HexPeopleText(const World& world, const HexCell& cell) {
  char text[kNumberTextSize];
  // Formats into a fixed buffer of kNumberTextSize. The returned std::string copies it before the
  // buffer goes out of scope.
  FormatNumberText(text, 0, 0, "", 0, "", 0, HexPeopleWeight(world, cell));
  return text;
}

float HexLoyalty(const World& world, const HexCell& cell) {
  // An open facility's morale takes precedence. The region is otherwise chosen by the cell's
  // loyal-to field, not by its owner.
  if (const UnitRecord* facility = OpenUnit(cell)) return facility->morale;
  return world.players[CellLoyalTo(cell.word)].efficiency;
}

float HexWorkLoyalty(const World& world, const HexCell& cell) {
  // For example, a hex owned by region 2 but loyal to region 1 gives 0.0 whatever its facility's
  // morale.
  return CellOwner(cell.word) == CellLoyalTo(cell.word) ? HexLoyalty(world, cell) : 0.0f;
}

bool ClassOutputTable(const UnitClassRecord& cls, float (&out)[kHexProducts]) {
  return classfields::ProductValues(cls, out);
}

int GraphProduct(const UnitClassRecord& cls) {
  float out[kHexProducts];
  if (!ClassOutputTable(cls, out)) return 0;
  // Only a strictly greater value replaces best, so ties keep the lower index. A class without a
  // table returns 0, the same as product 0 winning.
  int best = 0;
  for (int k = 1; k < kHexProducts; ++k)
    if (out[k] > out[best]) best = k;
  return best;
}

HexYield HexResourceYield(const World& world, const HexCell& cell) {
  HexYield y;
  float potential[kHexProducts];
  HexAreaSpill(world, cell, potential);
  float own[kHexProducts] = {};
  if (const TerrainRecord* t = TerrainOf(world, cell))
    for (int k = 0; k < kHexProducts; ++k) own[k] = classfields::TerrainResource(*t, k);

  // What a working facility adds: its output at its effective strength.
  float added[kHexProducts] = {};
  const UnitRecord* facility = VisibleUnit(cell);
  const UnitClassRecord* cls = facility ? HexClassOf(world, facility->classIndex) : nullptr;
  float output[kHexProducts];
  // Both the production flag and an output table are needed; otherwise added stays zero and only
  // the marker's own part remains.
  if (cls && (cls->flags & kClassProduction) && ClassOutputTable(*cls, output)) {
    float s = EffectiveStrength(facility->strength);
    // The owner's multiplier for this class scales the effective strength; the multiply is skipped
    // when the multiplier is exactly 1.
    const float m = OwnerClassScale(world, CellOwner(cell.word), facility->classIndex);
    if (m != 1.0f) s = s * m;
    for (int k = 0; k < kHexProducts; ++k) added[k] = s * output[k];
    // Only full-availability classes raise the potential itself and so lift the shown bar. Other
    // classes raise only the marker, up to the shown value.
    if (cls->flags & kClassFullAvailability)
      for (int k = 0; k < kHexProducts; ++k) potential[k] = potential[k] + added[k];
  }
  const bool yieldsNothing = HexYieldsNothing(cell);
  for (int k = 0; k < kHexProducts; ++k) {
    // With an area of 0.525, own 0.4 and added 0.2, shown is 0.525 and mark is min(0.6, 0.525) =
    // 0.525. With full availability, shown is 0.725 and mark is 0.6. An own value of 0.7 is shown
    // as 0.7.
    y.shown[k] = own[k] > potential[k] ? own[k] : std::min(potential[k], 1.0f);
    // The marker never exceeds the shown value and is zero while the hex's no-yield flag is set.
    y.mark[k] = yieldsNothing ? 0.0f : std::min(own[k] + added[k], y.shown[k]);
  }
  return y;
}

bool IsUpgradableIndustry(const UnitClassRecord& cls) {
  // Differs from HasIndustryQueue only in that base-flagged classes without slots qualify there
  // but not here.
  return StaffedOfNoSpecialKind(cls) && cls.baseKind == kPlainFacilityKind && cls.baseSlots != 0;
}

bool HasIndustryQueue(const UnitClassRecord& cls) {
  return StaffedOfNoSpecialKind(cls) && cls.baseKind == kPlainFacilityKind &&
         (cls.baseSlots != 0 || (cls.flags & kQueueBases));
}

bool IsIndustrialHex(const World& world, const HexCell& cell) {
  // The present unit's class is tested first, under the broader rules. Failing that, the known
  // class qualifies only with a non-plain base kind, the opposite of the upgradable test.
  if (const UnitRecord* lead = PresentUnit(cell)) {
    const UnitClassRecord* cls = HexClassOf(world, lead->classIndex);
    if (cls && (IsUpgradableIndustry(*cls) || (cls->flags & (kClassSettlementPopulation | kClassProduction))))
      return true;
  }
  const UnitClassRecord* cls = KnownClass(world, cell);
  return cls && StaffedOfNoSpecialKind(*cls) && cls->baseKind != kPlainFacilityKind;
}
