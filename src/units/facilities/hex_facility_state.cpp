/*
 * Switches the unit at the head of a hex stack in and out of service on two passes. Pass 0 works
 * on the ordersShown copy and pass 1 on orders. It also settles the units a facility holds when
 * the facility changes state or changes hands. The ModeA, ModeB and ModeC setters each cancel or
 * edit one pass's order block and then count the order. Switching a settlement also moves its
 * weight between the owner's soldiers, forces on map and pending deployments. StackSideEffects
 * walks the reserve, on-map and on-order tables filed at the facility's position, deploying,
 * handing on or disbanding units; ReleaseHexReserve picks between handing on and disbanding.
 */
#include "units/facilities/hex_facility_state.h"

#include <algorithm>

#include "app/game_math.h"
#include "records/order_words.h"
#include "sim/command_counts.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "units/class_fields.h"
#include "units/deployment_weight.h"
#include "records/hex_unit_stack.h"
#include "units/order_cancel.h"
#include "world/unit_class.h"
#include "units/unit_command_handlers.h"
#include "units/unit_deploy.h"
#include "units/unit_destroy.h"
#include "units/unit_orders.h"
#include "units/unit_player_fields.h"
#include "records/unit_record.h"
#include "world/unit_ring.h"
#include "world/unit_tables.h"
#include "units/unit_transfer.h"
#include "world/hex_extra.h"
#include "world/record_helpers.h"
#include "world/world.h"

namespace {

namespace cf = classfields;
namespace uf = unitfields;

// Once this many reserve units have stayed put, later units in the same walk are no longer
// scheduled, only kept or disbanded.
constexpr int kMostStaying = 8;

bool IsStateProvisional(const UnitRecord& u) { return (u.unitFlags & kUnitProvisional) != 0; }

void RecomputeMarksOf(World& world, UnitRecord& facility) {
  if (HexCell* cell = UnitHexCell(world, facility)) RecomputeHexMarks(world, *cell);
}

float Weight(const World& world, const UnitRecord& u) {
  const UnitClassRecord* cls = UnitClassOf(world, u);
  // Weight in soldiers is value per point times strength, so a class worth 50 at strength 2 weighs
  // 100. A unit without a class weighs 0.
  return (cls ? static_cast<float>(cls->valuePerPoint) : 0.0f) * u.strength;
}

void Disband(World& world, UnitRecord& unit, int player) {
  DisbandUnit(world, unit.id, player, world.players[unit.owner & 31]);
}

// A unit that left the reserve starts from clean orders.
void ResetDeployedOrders(World& world, UnitRecord& unit) { CancelAllOrders(world, unit, 1); }

// Deploys a reserve unit within its owner's budget; returns true when it
// counts as one that stayed.
bool TryDeploy(World& world, UnitRecord& unit, int disband, int player, int stayed) {
  // Below the cap the unit is scheduled on both passes and its in-base flag is dropped. Whether it
  // left the reserve is read right after.
  if (stayed < kMostStaying) {
    ScheduleUnit(world, unit, 0);
    ScheduleUnit(world, unit, 1);
    unit.unitFlags &= ~kUnitInBase;
  }
  // A unit still in reserve is disbanded and not counted when disband is set; otherwise it counts
  // as one that stayed.
  if (InReserve(unit)) {
    if (disband) {
      Disband(world, unit, player);
      return false;
    }
    return true;
  }
  ResetDeployedOrders(world, unit);
  return false;
}

// The owner's order to switch the facility on was refused: it needs more
// troops from the force reserve than the reserve holds.
void TellUnstaffed(World& world, const UnitRecord& f, float staff, float reserve) {
  MessageParams p;
  p.p1 = static_cast<uint32_t>(f.classIndex);
  p.p2 = unitbytes::UnitPosition(f);
  p.p3 = static_cast<uint32_t>(CheckedTrunc(staff));
  // A negative reserve is reported as 0.
  p.p4 = static_cast<uint32_t>(std::max(0, CheckedTrunc(reserve)));
  PostPlayerMessage(world, world.players[f.owner & 31], f.owner & 31, kMsgFacilityUnstaffed, nullptr, p);
}

}  // namespace

// Puts one pass's copy into building: orders are cancelled, the posture is set to in reserve and
// under construction, and the slot is held. Switching off leaves the in-reserve posture set, so
// the unit stays out of service.
void SetFacilityModeA(World& world, UnitRecord& f, int pass, int on) {
  if (on) {
    CancelAllOrders(world, f, pass);
    OrderBlock& o = PassOrders(f, pass);
    o[kPostureBits] |= kPostureInReserve | kPostureUnderConstruction;
    o[kStateFlags] |= kStateHeldSlot;
  } else {
    OrderBlock& o = PassOrders(f, pass);
    o[kStateFlags] &= ~(kStateHeldSlot | kStateBit24);
    o[kPostureBits] &= ~kPostureUnderConstruction;
  }
  CountUnitOrder(world, f, pass);
}

// Plain in and out of service. On cancels the orders and sets in reserve, zeroing disruption on
// the simulation pass. Off clears both posture bits plus the held-slot and bit-24 states, and on
// pass 1 it also resets the stepped flag and the table countdown.
void SetFacilityModeB(World& world, UnitRecord& f, int pass, int on) {
  if (on) {
    CancelAllOrders(world, f, pass);
    PassOrders(f, pass)[kPostureBits] |= kPostureInReserve;
    if (pass == 1) f.disruption = 0.0f;
  } else {
    OrderBlock& o = PassOrders(f, pass);
    o[kStateFlags] &= ~(kStateHeldSlot | kStateBit24);
    o[kPostureBits] &= ~(kPostureInReserve | kPostureUnderConstruction);
    if (pass == 1) {
      f.unitFlags &= ~kUnitStepped;
      if (f.tableEntry) f.tableEntry->countdown = 0;
    }
  }
  CountUnitOrder(world, f, pass);
  // The hex's marks count only facilities in service.
  if (on && pass == 1) RecomputeMarksOf(world, f);
}

// Like switching on with ModeB, but it also sets the ModeC state, sets or clears the extra bit to
// match extra, and takes the copy out of building. Off clears only the two ModeC bits and leaves
// the posture as it was.
void SetFacilityModeC(World& world, UnitRecord& f, int pass, int on, int extra) {
  if (on) {
    CancelAllOrders(world, f, pass);
    OrderBlock& o = PassOrders(f, pass);
    o[kStateFlags] |= kStateModeC;
    if (extra)
      o[kStateFlags] |= kStateModeCExtra;
    else
      o[kStateFlags] &= ~kStateModeCExtra;
    o[kPostureBits] = (o[kPostureBits] | kPostureInReserve) & ~kPostureUnderConstruction;
  } else {
    PassOrders(f, pass)[kStateFlags] &= ~(kStateModeC | kStateModeCExtra);
  }
  CountUnitOrder(world, f, pass);
  if (on && pass == 1) RecomputeMarksOf(world, f);
}

// Sets or clears one state bit on one pass's copy and counts the order; nothing else changes.
void SetStateBit30(World& world, UnitRecord& f, int pass, int on) {
  OrderBlock& o = PassOrders(f, pass);
  if (on)
    o[kStateFlags] |= kStatePausedBuild;
  else
    o[kStateFlags] &= ~kStatePausedBuild;
  CountUnitOrder(world, f, pass);
}

void SetStateBit24(World& world, UnitRecord& f, int pass, int on) {
  OrderBlock& o = PassOrders(f, pass);
  if (on)
    o[kStateFlags] |= kStateBit24;
  else
    o[kStateFlags] &= ~kStateBit24;
  CountUnitOrder(world, f, pass);
}

void SetStackUnitState(World& world, HexCell& cell, int pass, int inactive) {
  UnitRecord* f = GetActiveObject(&cell, false);
  // A provisional unit is skipped on the simulation pass only; its display copy may still change.
  if (!f || (pass == 1 && IsStateProvisional(*f))) return;
  const bool wantOff = inactive != 0;
  const bool isOff = (PassOrders(*f, pass)[kPostureBits] & kPostureInReserve) != 0;
  // A unit already in the wanted state is not cancelled, counted or charged.
  if (isOff == wantOff) return;
  const UnitClassRecord* cls = UnitClassOf(world, *f);
  const uint32_t flags = cls ? cls->flags : 0;
  if (!(flags & kClassSettlement)) {
    // A weak road facility that is not a populated settlement is built up rather than switched on.
    if ((flags & kClassRoad) && !(flags & kClassSettlementPopulation) && !wantOff && f->strength < 1.0f)
      SetFacilityModeA(world, *f, pass, 1);
    else
      SetFacilityModeB(world, *f, pass, wantOff);
    return;
  }
  PlayerRecord& owner = world.players[f->owner & 31];
  const int player = f->owner & 31;
  const float pending = PendingDeployments(world, player);
  if (wantOff) {
    // Switching off returns strength times value per point. At value 50 and strength 2 the display
    // pass books −100 pending. The simulation pass then adds 100 to soldiers (1000 → 1100), takes
    // it from forces on map (500 → 400) and books +100, cancelling the display entry.
    const float c = static_cast<float>(cls->valuePerPoint) * f->strength;
    if (pass == 0) {
      AddPendingDeployments(world, player, -c);
      SetFacilityModeB(world, *f, 0, 1);
      return;
    }
    owner.soldiers += c;
    uf::SetReal(owner, uf::kForcesOnMap, uf::Real(owner, uf::kForcesOnMap) - c);
    AddPendingDeployments(world, player, c);
    SetFacilityModeB(world, *f, 1, 1);
    // With the settlement off, its held reserve units are deployed or disbanded; player −1 hands
    // none on.
    StackSideEffects(world, cell, 0, 1, -1);
    return;
  }
  // Below one point, a settlement goes into building instead of being staffed, and no soldiers
  // move.
  if (f->strength < 1.0f) {
    SetFacilityModeA(world, *f, pass, 1);
    return;
  }
  // Switching on costs one point's value, not the whole strength.
  const float c = static_cast<float>(cls->valuePerPoint);
  if (pass == 1) {
    // The test is strictly less-than, so a budget exactly equal to one point's weight refuses.
    // With value 50, soldiers 1000 and pending 50, the result is 950 soldiers, 550 on map and 0
    // pending.
    if (c < owner.soldiers) {
      owner.soldiers -= c;
      uf::SetReal(owner, uf::kForcesOnMap, uf::Real(owner, uf::kForcesOnMap) + c);
      AddPendingDeployments(world, player, -c);
      SetFacilityModeB(world, *f, 1, 0);
    }
    // Whether or not staffing succeeded, the display copy's in-reserve bit is made to match the
    // simulation copy.
    f->ordersShown[kPostureBits] =
        (f->ordersShown[kPostureBits] & ~kPostureInReserve) | (f->orders[kPostureBits] & kPostureInReserve);
    return;
  }
  // The display pass also leaves room for deployments already pending. With value 50 and 10
  // pending, 55 soldiers refuse (50 < 45 fails) and 70 accept, raising pending to 60.
  if (c < owner.soldiers - pending) {
    AddPendingDeployments(world, player, c);
    SetFacilityModeB(world, *f, 0, 0);
  }
}

void ActivateStackUnit(World& world, HexCell& cell, int pass) {
  SetStackUnitState(world, cell, pass, 0);
  UnitRecord* f = GetActiveObject(&cell, false);
  const UnitClassRecord* cls = f ? UnitClassOf(world, *f) : nullptr;
  // Only a settlement on the simulation pass can be refused for want of staff; a missing unit or
  // class ends here.
  if (pass != 1 || !cls || !(cls->flags & kClassSettlement) || IsStateProvisional(*f)) return;
  // Off and not building: the force budget could not staff it.
  if ((f->orders[kPostureBits] & (kPostureInReserve | kPostureUnderConstruction)) == kPostureInReserve)
    TellUnstaffed(world, *f, static_cast<float>(cls->valuePerPoint), world.players[f->owner & 31].soldiers);
}

void StackSideEffects(World& world, HexCell& cell, int release, int disband, int player) {
  HexUnitStack* stack = LoadHexStack(cell);
  UnitRecord* f = stack ? stack->lead : nullptr;
  int served[2] = {-1, -1};
  if (f && IsUnitLive(*f) && !IsStateProvisional(*f)) {
    // Only a live, non-provisional lead of base kind 0 serves anyone. A haven serves categories 2
    // and 3, an air base serves 1, and a settlement with any loadable mask serves 0. Anything else
    // leaves both entries at −1, and no unit is walked.
    if (const UnitClassRecord* cls = UnitClassOf(world, *f); cls && cls->baseKind == 0) {
      if (cls->flags & kClassHaven) {
        served[0] = 2;
        served[1] = 3;
      } else if (cls->flags & kClassAirBase) {
        served[0] = 1;
      } else if ((cls->flags & kClassSettlement) && cls->loadableMask != 0) {
        served[0] = 0;
      }
    }
  }
  const int owner = CellOwner(cell.word);
  const uint32_t here = f ? unitbytes::UnitPosition(*f) : 0;
  // Budget checks against reserve units use the hex owner's soldiers, not the receiving player's.
  PlayerRecord& holder = world.players[owner];
  auto filedHere = [&](int table, int category, auto&& fn) {
    // (0, 0) is no place: the units filed without one are held nowhere.
    if (here == 0) return;
    UnitTableArray* slot = world.unitTables.Slot(table, owner, category);
    if (!slot) return;
    // Units handed on or deployed leave holes behind them; only this slot's
    // entries as they stood are walked.
    const int32_t count = slot->Count();
    // Stopping at the count taken before the walk keeps a unit re-filed at the end of this same
    // array from being met twice. The second bound stops early if the array shrinks.
    for (int32_t i = 1; i < count && i < slot->Count(); ++i) {
      UnitTableEntry& entry = slot->At(i);
      if (entry.unit && entry.position == here) fn(*entry.unit);
    }
  };

  int stayed = 0;
  for (int category : served) {
    if (category < 0) continue;
    filedHere(kUnitTableReserve, category, [&](UnitRecord& u) {
      // Within the hex owner's budget the unit tries to deploy. If too heavy, it is disbanded,
      // kept (player < 0), or handed to player and tried again against the new owner's budget if
      // it still exists.
      if (Weight(world, u) <= holder.soldiers) {
        if (TryDeploy(world, u, disband, player, stayed)) ++stayed;
        return;
      }
      if (disband) {
        Disband(world, u, player);
        return;
      }
      if (player < 0) return;
      TransferUnit(world, u, player, 0, 0);
      if (!(u.unitFlags & kUnitGone) && Weight(world, u) <= world.players[u.owner & 31].soldiers &&
          TryDeploy(world, u, disband, player, stayed))
        ++stayed;
    });
  }
  for (int category : served) {
    if (category < 0) continue;
    // Units on the map filed here lose their in-base flag.
    filedHere(kUnitTableOnMap, category, [&](UnitRecord& u) { u.unitFlags &= ~kUnitInBase; });
  }
  for (int category : served) {
    if (category < 0) continue;
    // Units still on order are disbanded on release; otherwise they are handed to player when
    // there is one.
    filedHere(kUnitTableOnOrder, category, [&](UnitRecord& u) {
      if (release)
        Disband(world, u, player);
      else if (player >= 0)
        TransferUnit(world, u, player, 0, 0);
    });
  }
  // Release zeroes the lead's value only after all three tables have been walked.
  if (release && f && IsUnitLive(*f) && !IsStateProvisional(*f)) unitbytes::LeadValue(*f) = 0;
}

void ReleaseHexReserve(World& world, HexCell& cell, int player) {
  const int owner = CellOwner(cell.word);
  bool friendly = false;
  // Player 0, out-of-range players and the hex's own owner never count as friendly, so for them
  // the held units are disbanded.
  if (player > 0 && player < kMaxPlayers && player != owner) {
    const PlayerRecord& p = world.players[player];
    const uint32_t bit = 1u << owner;
    // Friendly means the owner's bit is in the player's friendly mask and not in its hostile mask.
    friendly = (p.simPolicy.friendlyMask & bit) && !(p.simPolicy.hostileMask & bit);
  }
  // Release always happens here: a friendly captor receives the held units, and for anyone else
  // they are disbanded.
  StackSideEffects(world, cell, 1, friendly ? 0 : 1, player);
}
