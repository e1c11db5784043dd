/*
 * Routes each unit and project command to the code that runs it in each pass, and hands out those
 * handlers with their checks. A command runs twice: pass 0, the display pass, when it is posted,
 * and pass 1, the simulation pass, at its due tick. Order finds the unit named in the command and
 * hands the pass to one setter. Creation makes units and projects in pass 0 and confirms or
 * pursues them in pass 1. UnitCommandEntry pairs each handler with its checks, and every order id
 * shares one entry through its id range.
 */
#include "sim/unit_commands.h"

#include <cmath>

#include "sim/availability.h"
#include "sim/command_checks.h"
#include "sim/command_counts.h"
#include "sim/unit_command_args.h"
#include "sim/unit_order_args.h"
#include "records/command_ids.h"
#include "units/order_cancel.h"
#include "units/research_projects.h"
#include "world/unit_class.h"
#include "units/unit_command_handlers.h"
#include "units/unit_deploy.h"
#include "world/unit_create.h"
#include "units/unit_orders.h"
#include "records/unit_record.h"
#include "world/id_lookups.h"
#include "world/list_items.h"
#include "world/world.h"

namespace {


// The units lock covers only the lookup, and callers here treat a null result as no such unit.
UnitRecord* FindUnit(World& world, uint32_t id) {
  WorldLockGuard hold(world, kLockUnits);
  return FindUnitById(world, id);
}

// The order commands: the unit named at 28.
void Order(CommandPass& run) {
  World& w = run.world;
  GameCommand& c = run.command;
  const int pass = run.pass;
  UnitRecord* unit = FindUnit(w, ArgsOf<OrderUnitArgs>(c).unit);
  if (!unit) return;
  UnitRecord& u = *unit;
  // The argument readers are lambdas, so each case reads the command only through the layout it
  // needs; the cases view the same argument words in different ways.
  const auto hex = [&c] { return ArgsOf<OrderHexArgs>(c).hex; };
  const auto bits = [&c] { return ArgsOf<OrderBitsArgs>(c); };
  const auto value = [&c] { return ArgsOf<OrderValueArgs>(c).value; };
  // A target id of 0 means no target and skips the lookup. An id no unit has also gives null,
  // which the setters store as none: a fire unit that is not found leaves word 7 at 0.
  const auto target = [&w, &c]() -> UnitRecord* {
    const uint32_t id = ArgsOf<OrderTargetArgs>(c).target;
    return id ? FindUnit(w, id) : nullptr;
  };
  switch (c.id) {
    // The cancel cases and unknown ids return instead of breaking, so the payload length and the
    // order count below are not touched for them here.
    case kCmdUnitCancelOrders:
      CancelAllOrders(w, u, pass);
      return;
    case kCmdUnitCancelMove: CancelUnitMovement(w, u, pass); return;
    case kCmdUnitCancelTask: CancelUnitTarget(w, u, pass); return;
    case kCmdAddOrderFlags: {
      const auto a = ArgsOf<OrderFlagsArgs>(c);
      AddOrderFlags(w, u, pass, a.flags, a.mask);
      break;
    }
    case kCmdUnitSetStateBits: UnitSetStateBits(w, u, pass, bits().bits, bits().set); break;
    case kCmdUnitSetDestination: UnitSetDestination(w, u, pass, hex()); break;
    case kCmdAssignUnitRoute: AssignUnitRoute(w, u, pass, c.payload); break;
    case kCmdAssignRouteSteps: AssignRouteSteps(w, u, pass, c.payload); break;
    case kCmdUnitSetFireHex: UnitSetFireHex(w, u, pass, hex()); break;
    case kCmdUnitSetFireUnit: UnitSetFireUnit(w, u, pass, target()); break;
    case kCmdUnitSetLeaderUnit: UnitSetLeaderUnit(w, u, pass, target()); break;
    case kCmdUnitSetSecondHex: UnitSetSecondHex(w, u, pass, hex()); break;
    case kCmdUnitSetOrdersHeaderBits: UnitSetOrdersHeaderBits(w, u, pass, bits().bits, bits().set); break;
    case kCmdUnitSetOrdersHeader: UnitSetOrdersHeader(w, u, pass, value()); break;
    case kCmdUnitSetOrderSetting: {
      const auto a = ArgsOf<OrderSettingArgs>(c);
      UnitSetOrderSetting(w, u, pass, a.field, a.value);
      break;
    }
    case kCmdUnitSetOrderLevel: UnitSetOrderLevel(w, u, pass, value()); break;
    case kCmdUnitAddOrderLevel: UnitAddOrderLevel(w, u, pass, static_cast<int32_t>(value())); break;
    case kCmdUnitSetOrderId: UnitSetOrderId(w, u, pass, value()); break;
    case kCmdUnitSetOrdersWord: UnitSetOrdersWord(w, u, pass, value()); break;
    case kCmdUnitSetNoAutoDeploy: UnitSetNoAutoDeploy(w, u, pass, value()); break;
    default: return;
  }
  // The length is set again after the handler because a route handler may take the payload. Once
  // the unit has taken it, the length becomes 0.
  c.payloadLength = static_cast<uint32_t>(c.payload.size());
  // The count is reached only after a setter has run. An order naming no existing unit returned
  // earlier and is not counted on any unit.
  CountUnitOrder(w, u, pass);
}

// A unit of a class in the table and of a size a unit can have, under an id
// no unit has.
bool CanMakeUnit(World& world, uint32_t id, int32_t classIndex, float size) {
  // The finite test turns away infinities, which would pass size >= 0. The id lookup comes last,
  // so it takes the lock only for arguments that passed every other test.
  return id != 0 && std::isfinite(size) && size >= 0.0f && UnitClassOrderable(world, classIndex) &&
         !FindUnit(world, id);
}

void Creation(CommandPass& run) {
  World& w = run.world;
  const GameCommand& c = run.command;
  const int player = c.player;
  switch (c.id) {
    // The command's sequence word is the new unit's id. Pass 0 makes the unit only when
    // CanMakeUnit agrees, and pass 1 hands that same id to ConfirmNewUnit.
    case kCmdCreateUnit:
      if (run.pass == 0) {
        const auto a = ArgsOf<NewUnitArgs>(c);
        const auto classIndex = static_cast<int32_t>(a.classIndex);
        if (CanMakeUnit(w, c.sequence, classIndex, a.size))
          CreateUnit(w, run.player, c.sequence, classIndex, a.size, a.position, 0, a.flags);
      } else {
        ConfirmNewUnit(w, run.player, c.sequence, ArgsOf<NewUnitArgs>(c).flags);
      }
      break;
    case kCmdDisbandUnit:
      // Disbanding waits for the simulation pass; the display pass leaves the unit as it is.
      if (run.pass == 1) DisbandUnit(w, ArgsOf<UnitArgs>(c).unit, -1, run.player);
      break;
    case kCmdScheduleUnit:
      // Scheduling runs in both passes, with the pass passed on, and only for a unit that exists.
      if (UnitRecord* unit = FindUnit(w, ArgsOf<UnitArgs>(c).unit)) ScheduleUnit(w, *unit, run.pass);
      break;
    case kCmdCreateUnitAt: {
      const auto a = ArgsOf<OrderedUnitArgs>(c);
      if (run.pass == 0) {
        // Only a non-negative size makes a unit. Pass 1 passes the size on as an unsigned value.
        if (a.size >= 0) CreateUnitAt(w, run.player, c.sequence, static_cast<int32_t>(a.classIndex), a.size, a.flags);
      } else {
        ConfirmOrderedUnit(w, c.sequence, run.player, a.classIndex, static_cast<uint32_t>(a.size), a.flags);
      }
      break;
    }
    // Pass 0 makes the project under the command's sequence word, and pass 1 pursues that same id.
    case kCmdProjectCreate:
      if (run.pass == 0) {
        const auto a = ArgsOf<NewProjectArgs>(c);
        CreateProject(w, player, c.sequence, a.kind, a.index, a.flags);
      } else {
        PursueProject(w, player, c.sequence);
      }
      break;
    case kCmdProjectClose: CloseProject(w, player, run.pass, ArgsOf<ProjectArgs>(c).project, true); break;
    case kCmdAvailabilityBit: {
      const auto a = ArgsOf<ProjectBitsArgs>(c);
      // The projects lock covers both the lookup and the bit change. SetMaskBit receives the pass,
      // so each pass changes its own flag word.
      WorldLockGuard hold(w, kLockProjects);
      if (ProjectEntry* entry = FindProjectById(w, a.project)) SetMaskBit(*entry, run.pass, a.bits, a.set);
      break;
    }
    default: break;
  }
}

// 272 refused at its due tick: the unit its display pass made goes.
void WithdrawCreation(CommandPass& run) { WithdrawNewUnit(run.world, run.player, run.command.sequence); }

}  // namespace

// Returns the pass handler followed by the checks for an id. Only kCmdCreateUnit also carries an
// argument check and a withdraw handler. An empty entry means the id is none of these commands.
CommandEntry UnitCommandEntry(uint32_t id) {
  switch (id) {
    // Its display pass runs on every peer as the command reaches it: the
    // site, which a capture may change meanwhile, waits for the due tick.
    case kCmdCreateUnit: return {&Creation, &CheckNewUnit, &CheckNewUnitArguments, &WithdrawCreation};
    case kCmdDisbandUnit: return {&Creation, &CheckOwnUnit};
    case kCmdScheduleUnit: return {&Creation, &CheckDeployment};
    case kCmdCreateUnitAt: return {&Creation, &CheckOrderedUnit};
    // A project is made in, and closed from, the sender's own list, and its
    // kind and index are bounded by CreateProject.
    case kCmdProjectCreate:
    case kCmdProjectClose: return {&Creation, &TakesAnyArguments};
    case kCmdAvailabilityBit: return {&Creation, &CheckOwnProject};
    default: break;
  }
  // The whole order id range goes to Order, and Order drops any id its switch does not name,
  // without a count.
  if (id >= kCmdUnitCancelOrders && id <= kCmdUnitSetNoAutoDeploy) return {&Order, &CheckUnitOrder};
  return {};
}
