/*
 * Carries out the hex stack commands. Each checks that the sender owns the hex, either by the low
 * five bits of the player or by the owner's player number, finds the hex's lead facility, and
 * changes its mode, state bits, sites, label, class or strength on one of two passes: 0 for the
 * display copy and 1 for the simulation copy. Strength and target strength change only on the
 * simulation pass, and each change re-derives whether the facility is still under construction.
 * Most order-changing commands end with CountUnitOrder on the same pass, while withdrawal and
 * conversion settle the outstanding count themselves.
 */
#include "units/hex_stack_commands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <atomic>
#include <bit>
#include <cmath>

#include "records/hex_unit_stack.h"
#include "sim/command_counts.h"
#include "units/hex_state.h"
#include "units/class_fields.h"
#include "units/facilities/facility_build.h"
#include "units/facilities/hex_facility_state.h"
#include "world/day_tallies.h"
#include "world/unit_class.h"
#include "units/unit_orders.h"
#include "records/unit_record.h"
#include "records/hex_cell.h"
#include "world/hex_extra.h"
#include "world/record_helpers.h"
#include "world/world.h"

namespace {

// Index of the destination word in a pass's copy of the orders.
constexpr int kDestinationWord = 3;
// Above this strength a road facility's sites are taken up as finished rather than still building.
constexpr float kFullStrength = 0.99f;
// The least work a conversion is charged, before the cap at the new class's own work per point.
constexpr float kLeastConversionWork = 5.0f;
// The only two class indexes that command 289 builds as hex sites.
constexpr int32_t kSiteKindA = 4128;
constexpr int32_t kSiteKindB = 4129;

}  // namespace


namespace {

// The hex's facility when it is live and, in the simulation pass, confirmed.
UnitRecord* LeadFacility(HexCell& cell, int simulationPass) {
  HexUnitStack* stack = LoadHexStack(cell);
  UnitRecord* facility = stack ? stack->lead : nullptr;
  if (!facility || !IsUnitLive(*facility)) return nullptr;
  // Any nonzero pass counts as the simulation pass here, and on it a provisional facility is
  // skipped.
  if (simulationPass && (facility->unitFlags & kUnitProvisional)) return nullptr;
  return facility;
}

// Completes the facility when strength reaches the target, else marks the
// work still to do.
void SettleConstruction(const World& world, UnitRecord& facility) {
  const UnitClassRecord* cls = UnitClassOf(world, facility);
  // A facility whose class is not found costs no work per point, so its outstanding work reads 0
  // even while it is still building.
  const float perPoint = cls ? cls->buildWorkPerPoint : 0.0f;
  // Reaching the target clears the construction bit in both order copies. Short of it, the bit is
  // set in both and the work left is the gap times the work per point: target 10, strength 6 and 2
  // per point give 8.
  if (facility.strength >= facility.targetStrength) {
    facility.orders[kPostureBits] &= ~kPostureUnderConstruction;
    facility.ordersShown[kPostureBits] &= ~kPostureUnderConstruction;
    facility.buildWork = 0.0f;
  } else {
    facility.orders[kPostureBits] |= kPostureUnderConstruction;
    facility.ordersShown[kPostureBits] |= kPostureUnderConstruction;
    facility.buildWork = (facility.targetStrength - facility.strength) * perPoint;
  }
}

}  // namespace

// Each lead command maps any nonzero simulationPass to pass 1, because the callee's pass selects
// one of two copies.
void LeadUnitSetModeC(World& world, HexCell& cell, int simulationPass, int on, int extra) {
  if (UnitRecord* facility = LeadFacility(cell, simulationPass))
    SetFacilityModeC(world, *facility, simulationPass ? 1 : 0, on, extra);
}

void LeadUnitSetModeA(World& world, HexCell& cell, int simulationPass, int on) {
  if (UnitRecord* facility = LeadFacility(cell, simulationPass))
    SetFacilityModeA(world, *facility, simulationPass ? 1 : 0, on);
}

void LeadUnitSetStateBit(World& world, HexCell& cell, int simulationPass, int on) {
  if (UnitRecord* facility = LeadFacility(cell, simulationPass))
    UnitSetStateBits(world, *facility, simulationPass ? 1 : 0, kStateDeployDue, on ? 1u : 0u);
}

// Only word 3 of the chosen pass's order copy is written; the other copy is left as it is.
void LeadUnitSetDestination(World&, HexCell& cell, int simulationPass, uint32_t position) {
  if (UnitRecord* facility = LeadFacility(cell, simulationPass))
    PassOrders(*facility, simulationPass ? 1 : 0)[kDestinationWord] = position;
}

// The facility is always looked up as on the simulation pass, so a provisional lead gives -1. The
// sum is done in 64 bits and clamped to a byte: 250 plus 10 stores 255, 3 minus 5 stores 0. The
// stored value is returned.
int LeadUnitAddValue(World&, HexCell& cell, int delta) {
  UnitRecord* facility = LeadFacility(cell, 1);
  if (!facility) return -1;
  facility->leadValue = static_cast<uint8_t>(std::clamp(int64_t{facility->leadValue} + delta, int64_t{0}, int64_t{255}));
  return facility->leadValue;
}

// Calls on the display pass do nothing; the new strength then decides, through SettleConstruction,
// whether the facility is complete.
void LeadUnitSetStrength(World& world, HexCell& cell, int simulationPass, float value) {
  if (!simulationPass) return;
  UnitRecord* facility = LeadFacility(cell, 1);
  if (!facility) return;
  facility->strength = value;
  SettleConstruction(world, *facility);
}

// The same holds for the target; lowering it to the present strength, as command 292 does,
// completes the facility.
void LeadUnitSetTargetStrength(World& world, HexCell& cell, int simulationPass, float value) {
  if (!simulationPass) return;
  UnitRecord* facility = LeadFacility(cell, 1);
  if (!facility) return;
  facility->targetStrength = value;
  SettleConstruction(world, *facility);
}

void HexStackCommand304(World& world, HexCell& cell, int player, const std::vector<uint8_t>& text) {
  const int owner = CellOwner(cell.word);
  // Only the player whose number is in the hex owner's record may set the hex label.
  if (world.players[owner].number != player) return;
  // The label runs to the first zero byte or to the end of the text, is cut at kMaxHexLabel bytes,
  // and is copied into a fresh terminated buffer; an empty text gives an empty label.
  const auto end = std::find(text.begin(), text.end(), uint8_t{0});
  const size_t length = std::min<size_t>(static_cast<size_t>(end - text.begin()), kMaxHexLabel);
  char* label = static_cast<char*>(std::malloc(length + 1));
  if (!label) return;
  if (length) std::memcpy(label, text.data(), length);
  label[length] = '\0';
  HexExtra* extra = GetHexExtra(world, cell);
  // Without a state block the copy is freed and the old label stays.
  if (!extra) {
    std::free(label);
    return;
  }
  // The old label is freed and replaced while the hex-extras lock is held.
  WorldLockGuard hold(world, kLockHexExtras);
  std::free(extra->text);
  extra->text = label;
}

namespace {

bool IsStackProvisional(const UnitRecord& u) { return (u.unitFlags & kUnitProvisional) != 0; }

// The hex's facility when the sender may act on it: the hex is the
// sender's, the facility live with a class; a provisional one is the
// simulation's to leave alone and, on the display pass, only its local
// owner's to change.
UnitRecord* Guard(World& world, HexCell& cell, int pass, int player) {
  // Only the low five bits of the sender are compared with the owner.
  if (CellOwner(cell.word) != (player & 31)) return nullptr;
  HexUnitStack* stack = LoadHexStack(cell);
  UnitRecord* f = stack ? stack->lead : nullptr;
  // A class index of 0 or below counts as no facility.
  if (!f || !IsUnitLive(*f) || f->classIndex <= 0) return nullptr;
  // A provisional facility is refused on pass 1, and on pass 0 unless the sender is the local
  // player.
  if (IsStackProvisional(*f) && (pass == 1 || player != (world.gameState.localPlayer & 31))) return nullptr;
  return f;
}

// A class a peer may name: one in the table with a name.
const UnitClassRecord* NamedClass(const World& world, uint32_t classIndex) {
  // Only indexes 1 to 0x7FFF are accepted, and a class record with an empty name is refused as
  // well.
  if (classIndex == 0 || classIndex > 0x7FFF) return nullptr;
  const UnitClassRecord* cls = ClassRecordAt(world, static_cast<int32_t>(classIndex));
  return cls && cls->name[0] != '\0' ? cls : nullptr;
}

// The hex's state block, when it has one and the sender owns the hex.
HexExtra* OwnedBlock(HexCell& cell, int player) {
  if (CellOwner(cell.word) != (player & 31)) return nullptr;
  HexUnitStack* stack = LoadHexStack(cell);
  // The state block hangs off the stack, so a hex without a stack has none.
  return stack ? stack->extra : nullptr;
}

// Pass 0 picks slot i's display flags; any other pass picks its simulation flags.
uint8_t& StackSiteByte(HexExtra& e, int i, int pass) { return pass == 0 ? HexSlotDisplayFlags(e, i) : HexSlotSimFlags(e, i); }

void SetSiteBit(HexExtra& e, int i, int pass, uint8_t bit, bool on) {
  uint8_t& b = StackSiteByte(e, i, pass);
  b = on ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit);
  // Each bit change is followed by a recount of the block's state on the same pass.
  HexStateCount(e, pass);
}

// The facility of the hex when it counts for the site commands: live and,
// on the simulation pass, confirmed.
UnitRecord* SiteFacility(HexCell& cell, int pass) {
  HexUnitStack* stack = LoadHexStack(cell);
  UnitRecord* f = stack ? stack->lead : nullptr;
  // Unlike LeadFacility, only a pass of exactly 1 skips a provisional facility.
  if (!f || !IsUnitLive(*f) || (pass == 1 && IsStackProvisional(*f))) return nullptr;
  return f;
}

// 295's work: the sites are given up and a road facility runs down.
void GiveUpSites(World& world, HexCell& cell, int pass, int player) {
  HexExtra* e = OwnedBlock(cell, player);
  if (!e) return;
  // Only the two slots in use are marked for removal; empty ones are left alone.
  for (int i = 0; i < 2; ++i)
    if (StackSiteByte(*e, i, pass) & kSlotInUse) SetSiteBit(*e, i, pass, kSlotRemoving, true);
  UnitRecord* f = SiteFacility(cell, pass);
  const UnitClassRecord* cls = f ? UnitClassOf(world, *f) : nullptr;
  // A road facility that is not of the settlement-population kind also gets stack state 1 and mode
  // C switched on with extra 1.
  if (cls && (cls->flags & kClassRoad) && !(cls->flags & kClassSettlementPopulation)) {
    SetStackUnitState(world, cell, pass, 1);
    SetFacilityModeC(world, *f, pass, 1, 1);
  }
}

// 296's work: the sites are taken up again, still building unless the
// facility stands complete.
void TakeUpSites(HexCell& cell, int pass, int player) {
  HexExtra* e = OwnedBlock(cell, player);
  if (!e) return;
  const UnitRecord* f = SiteFacility(cell, pass);
  // With no facility, or at strength 0.99 or less, the sites come back as building; above 0.99
  // they come back finished.
  const bool building = !f || f->strength <= kFullStrength;
  for (int i = 0; i < 2; ++i) {
    if (!(StackSiteByte(*e, i, pass) & kSlotInUse)) continue;
    SetSiteBit(*e, i, pass, kSlotRemoving, false);
    SetSiteBit(*e, i, pass, kSlotBuilding, building);
  }
}

// Command arguments carry floats as their raw 32-bit pattern.
float FloatOf(uint32_t bits) { return std::bit_cast<float>(bits); }

}  // namespace

void HexStackCommand288(World& world, HexCell& cell, int pass, uint32_t sequence, uint32_t classIndex,
                        uint32_t sizeBits, int player) {
  // Ownership is checked by the low five bits, and the size arrives as float bits.
  if (CellOwner(cell.word) != (player & 31) || !NamedClass(world, classIndex)) return;
  ProcessUnitStack(world, cell, pass, sequence, static_cast<int32_t>(classIndex), FloatOf(sizeBits), false, false);
}

void HexStackCommand289(World& world, HexCell& cell, int pass, uint32_t sequence, int player, uint32_t classIndex,
                        uint32_t direction) {
  // This command checks ownership through the owner's player number, not through the low bits.
  if (world.players[CellOwner(cell.word)].number != player) return;
  if (classIndex != kSiteKindA && classIndex != kSiteKindB) return;
  // Only the low three bits of direction are used, giving 0 to 7.
  BuildHexSite(world, cell, pass, sequence, static_cast<int32_t>(classIndex), static_cast<int>(direction & 7u), false,
               false);
}

void HexStackCommand290(World& world, HexCell& cell, int pass, uint32_t levelBits, int player) {
  SetFacilityOutput(world, cell, pass, FloatOf(levelBits), player);
}

void SetFacilityOutput(World& world, HexCell& cell, int pass, float level, int player) {
  // NaN, infinite and negative levels are ignored before any state changes.
  if (!std::isfinite(level) || level < 0.0f) return;
  UnitRecord* f = Guard(world, cell, pass, player);
  if (!f) return;
  SetFacilityModeC(world, *f, pass, 0, 0);
  SetStateBit30(world, *f, pass, 0);
  const UnitClassRecord* cls = UnitClassOf(world, *f);
  // The size the hex's supply can carry at this level decides the branch. A facility already that
  // strong is switched on directly; a weaker one is stopped, set to building with mode A on, and
  // given that size as its target, which on the simulation pass re-settles its construction.
  const float achievable = SupplyCarriedSize(HexSiteSupply(world, cell, *cls, f->classIndex, f->owner & 31), level);
  if (f->strength >= achievable) {
    SetFacilityModeA(world, *f, pass, 0);
    ActivateStackUnit(world, cell, pass);
  } else {
    SetStackUnitState(world, cell, pass, 0);
    SetFacilityModeA(world, *f, pass, 1);
    LeadUnitSetTargetStrength(world, cell, pass, achievable);
  }
  // Roads take their sites up again after the output change.
  if (IsUnitLive(*f) && (cls->flags & kClassRoad)) TakeUpSites(cell, pass, player);
  CountUnitOrder(world, *f, pass);
}

void HexStackCommand291(World& world, HexCell& cell, int pass, int player, uint32_t) {
  UnitRecord* f = Guard(world, cell, pass, player);
  if (!f) return;
  const UnitClassRecord* cls = UnitClassOf(world, *f);
  // The facility is stopped: stack state 1 and mode C on.
  SetStackUnitState(world, cell, pass, 1);
  SetFacilityModeC(world, *f, pass, 1, 0);
  const TerrainRecord* t = TerrainOf(world, cell);
  // A road on terrain whose movement value 0 reads as 0 also gives up its sites.
  if ((cls->flags & kClassRoad) && t && classfields::TerrainMovement(*t, 0) == 0) GiveUpSites(world, cell, pass, player);
  // On the simulation pass, a settlement class of base kind 0 that is not among the excluded
  // kinds, and that has a nonzero loadable mask or is an air base or haven, runs the stack side
  // effects with -1.
  if (pass == 1 && !(cls->flags & kClassExcludedKinds) && (cls->flags & kClassSettlement) &&
      cls->baseKind == 0 &&
      (cls->loadableMask != 0 || (cls->flags & (kClassAirBase | kClassHaven))))
    StackSideEffects(world, cell, 1, 1, -1);
  CountUnitOrder(world, *f, pass);
}

void HexStackCommand292(World& world, HexCell& cell, int pass, int player) {
  UnitRecord* f = Guard(world, cell, pass, player);
  if (!f) return;
  const UnitClassRecord* cls = UnitClassOf(world, *f);
  // A production facility resumes: mode A off, activated, mode C off, and its target lowered to
  // its present strength so that it counts as complete. Any other facility short of its target is
  // stopped and set to building.
  if (cls->flags & kClassProduction) {
    SetFacilityModeA(world, *f, pass, 0);
    ActivateStackUnit(world, cell, pass);
    SetFacilityModeC(world, *f, pass, 0, 0);
    LeadUnitSetTargetStrength(world, cell, pass, f->strength);
  } else if (f->strength < f->targetStrength) {
    SetStackUnitState(world, cell, pass, 0);
    SetFacilityModeA(world, *f, pass, 1);
  }
  CountUnitOrder(world, *f, pass);
}

void HexStackCommand293(World& world, HexCell& cell, int pass, int player, uint32_t on) {
  UnitRecord* f = Guard(world, cell, pass, player);
  if (!f) return;
  SetStackUnitState(world, cell, pass, on != 0 ? 1 : 0);
  CountUnitOrder(world, *f, pass);
}

void HexStackCommand294(World& world, HexCell& cell, int pass, int player, uint32_t value) {
  UnitRecord* f = Guard(world, cell, pass, player);
  if (!f) return;
  // Bit 30 is set for a zero value and cleared otherwise, the opposite sense to command 297.
  SetStateBit30(world, *f, pass, value == 0 ? 1 : 0);
  CountUnitOrder(world, *f, pass);
}

void HexStackCommand295(World& world, HexCell& cell, int pass, int player) { GiveUpSites(world, cell, pass, player); }

void HexStackCommand296(World&, HexCell& cell, int pass, int player) { TakeUpSites(cell, pass, player); }

void HexStackCommand297(World& world, HexCell& cell, int pass, int player, uint32_t paused) {
  UnitRecord* f = Guard(world, cell, pass, player);
  if (!f) return;
  // Bit 30 is set when paused is nonzero.
  SetStateBit30(world, *f, pass, paused != 0 ? 1 : 0);
  CountUnitOrder(world, *f, pass);
}

void HexStackCommand299(World& world, HexCell& cell, int pass, int player, uint32_t deployDue) {
  UnitRecord* f = Guard(world, cell, pass, player);
  if (!f) return;
  UnitSetStateBits(world, *f, pass, kStateDeployDue, deployDue);
  CountUnitOrder(world, *f, pass);
}

void WithdrawHexStackCommand(World& world, HexCell& cell, uint32_t sequence) {
  HexUnitStack* stack = LoadHexStack(cell);
  if (!stack) return;
  UnitRecord* f = stack->lead;
  // Only a provisional lead whose id matches sequence is detached and marked gone, while the
  // hex-extras lock is held.
  if (f && IsStackProvisional(*f) && f->id == sequence) {
    // As a refused unit does, the record stays in the unit list, gone.
    WorldLockGuard hold(world, kLockHexExtras);
    stack->lead = nullptr;
    MarkUnitGone(world, *f);
    f = nullptr;
  }
  // The display pass's count of changes is not known here, and the
  // simulation copies are what every peer holds: nothing is left
  // outstanding, and the count's own step shows them (as a conversion does).
  if (f && !IsStackProvisional(*f)) {
    // A confirmed facility has its pending count cleared atomically and is then counted on pass 1.
    std::atomic_ref<int16_t>(f->pendingOrders).store(0);
    CountUnitOrder(world, *f, 1);
  }
  if (HexExtra* e = stack->extra) {
    // The block's pending count is cleared and its state recounted on pass 1.
    HexPendingCount(*e) = 0;
    HexStateCount(*e, 1);
  }
}

void HexStackCommand301(World& world, HexCell& cell, int pass, uint32_t classIndex, int player) {
  // This command only checks that the class is named; ConvertFacility does the rest.
  if (!NamedClass(world, classIndex)) return;
  ConvertFacility(world, cell, pass, static_cast<int32_t>(classIndex), player);
}

void ConvertFacility(World& world, HexCell& cell, int pass, int32_t classIndex, int player) {
  // A nonpositive or unnamed class stops the conversion before the guard is consulted.
  const UnitClassRecord* next = classIndex > 0 ? NamedClass(world, static_cast<uint32_t>(classIndex)) : nullptr;
  if (!next) return;
  UnitRecord* f = Guard(world, cell, pass, player);
  if (!f) return;
  const UnitClassRecord* old = UnitClassOf(world, *f);
  const float o = old ? old->buildWorkPerPoint : 0.0f;
  // The facility is stopped and set to building in the pass's copy, with bit 24 set.
  SetFacilityModeC(world, *f, pass, 0, 0);
  SetStateBit30(world, *f, pass, 0);
  SetStackUnitState(world, cell, pass, 0);
  SetFacilityModeA(world, *f, pass, 1);
  SetStateBit24(world, *f, pass, 1);
  // Only the simulation pass changes the class, and NoteUnitLiveChange is told whether the
  // facility was live before.
  if (pass == 1) {
    const bool wasLive = IsUnitLive(*f);
    f->classIndex = static_cast<int16_t>(classIndex);
    NoteUnitLiveChange(world, *f, wasLive);
  }
  const float n = next->buildWorkPerPoint;
  // A class that takes no work to build costs no strength to convert to.
  if (n > 0.0f) {
    // Strength drops by x / n, which is at most 1. Old 2 and new 10 per point give m = 13 and x =
    // 10, a drop of 1; old 20 and new 10 give m = 5 and x = 5, a drop of 0.5. The result is
    // floored at 0, and because LeadUnitSetStrength ignores the display pass, only the simulation
    // copy loses strength.
    const float m = std::max(n - o + kLeastConversionWork, kLeastConversionWork);
    const float x = std::min(n, m);
    LeadUnitSetStrength(world, cell, pass, std::max(0.0f, f->strength - x / n));
  }
  // The conversion settles the orders: the simulation pass drops whatever
  // was outstanding and shows its copy (the count below copies it under the
  // command-log lock); the display pass counts itself once more.
  if (pass == 1)
    std::atomic_ref<int16_t>(f->pendingOrders).store(0);
  else
    CountUnitOrder(world, *f, pass);
  // This count runs on both passes, so the display pass is counted twice.
  CountUnitOrder(world, *f, pass);
}
