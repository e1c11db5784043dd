#include "sim/command_executor.h"

#include <array>
#include <string>

#include "app/app_object.h"
#include "app/log.h"
#include "sim/command_checks.h"
#include "sim/command_counts.h"
#include "records/command_ids.h"
#include "net/command_network.h"
#include "sim/command_pass.h"
#include "sim/game_command.h"
#include "sim/hex_commands.h"
#include "sim/policy_commands.h"
#include "sim/relation_commands.h"
#include "sim/system_commands.h"
#include "sim/unit_commands.h"
#include "records/net_slot.h"
#include "world/world.h"

namespace {

// The ids that make units and projects run their display pass everywhere,
// so every peer makes the same record under the command's sequence word.
bool MakesObject(uint32_t id) { return id == kCmdCreateUnit || id == kCmdCreateUnitAt || id == kCmdProjectCreate; }

CommandEntry FindEntry(uint32_t id) {
  for (CommandEntry (*group)(uint32_t) : {&PolicyCommandEntry, &RelationCommandEntry, &UnitCommandEntry,
                                          &HexCommandEntry, &SystemCommandEntry})
    if (const CommandEntry e = group(id); e.run) return e;
  return {};
}

// The table of ids 16 to 386; ids with no entry do nothing but count.
const std::array<CommandEntry, kCommandIdLast - kCommandIdFirst + 1>& Table() {
  static const auto table = [] {
    std::array<CommandEntry, kCommandIdLast - kCommandIdFirst + 1> t{};
    for (uint32_t id = kCommandIdFirst; id <= kCommandIdLast; ++id) t[id - kCommandIdFirst] = FindEntry(id);
    return t;
  }();
  return table;
}

// What a display pass held to its id's display check finds wrong.
std::string DisplayDefect(const World& world, const GameCommand& command, CommandCheck check) {
  std::string why;
  if (check(world, command, why)) return {};
  return why.empty() ? "arguments out of range" : why;
}

}  // namespace

CommandEntry CommandEntryOf(uint32_t id) {
  if (id >= kCommandIdFirst && id <= kCommandIdLast) return Table()[id - kCommandIdFirst];
  return SystemCommandEntry(id);
}

bool DisplayPassLinksRecords(uint32_t id) {
  if (MakesObject(id)) return true;
  return id >= kCmdHexStack288 && id <= kCmdNameHex && id != kCmdRelationSet298;
}

bool RunsDisplayPass(const World& world, const GameCommand& command) {
  if (MakesObject(command.id)) return true;
  if (static_cast<int32_t>(command.player) == world.gameState.localPlayer) return true;
  const PlayerRecord& player = world.players[command.player];
  if (!TakesPart(player)) return false;
  if (!IsNetworkGame(g_commandNet)) return true;
  if (g_commandNet.role != kNetGameHost) return false;
  const uint32_t slot = player.networkSlot;
  return !(slot != 0 && slot < static_cast<uint32_t>(kMaxPlayers) && world.slotTable[slot].state == kSlotHuman);
}

void ExecuteCommand(World& world, GameCommand& command, int pass) {
  if (command.player >= kMaxPlayers || !IsKnownCommandId(command.id)) {
    LogWrite(g_platform, "Command %u of player %u dropped in pass %d: no such %s\n", command.id,
             static_cast<unsigned>(command.player), pass, command.player >= kMaxPlayers ? "player" : "command");
    return;
  }
  if (pass == 0 && !RunsDisplayPass(world, command)) return;
  PlayerRecord& player = world.players[command.player];
  CatchUpCommandCounter(player, SequenceCounter(command.sequence));

  CommandPass run{world, command, player, pass, pass == 0 ? player.displayPolicy : player.simPolicy};
  // Refused alike on every peer and in both passes, and counted as any
  // command is, so the counts stay balanced; the simulation pass, which
  // runs once on every peer, says so, and takes back what the display pass
  // made or changed on each machine that ran it.
  const CommandEntry entry = CommandEntryOf(command.id);
  const std::string defect = pass == 0 && entry.displayCheck ? DisplayDefect(world, command, entry.displayCheck)
                                                             : CommandArgumentDefect(world, command);
  if (!defect.empty()) {
    if (pass == 1) {
      LogWrite(g_platform, "Command %u of player %u refused: %s\n", command.id, static_cast<unsigned>(command.player),
               defect.c_str());
      if (entry.withdraw && RunsDisplayPass(world, command)) entry.withdraw(run);
    }
  } else if (entry.run) {
    entry.run(run);
  }

  if (pass == 0)
    AddPendingCommand(player);
  else if (run.refreshesDisplay)
    PendingCommandCount(world, player, 1);
  else
    DropPendingCommand(player);
}
