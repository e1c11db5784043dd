/*
 * Maps the two system command ids to the System runner plus each id's check; System acts only in
 * pass 1, handing a sync-check payload to the network's check hook or setting the issuing player's
 * kind.
 */
#include "sim/system_commands.h"

#include <utility>

#include "net/command_network.h"
#include "sim/command_checks.h"
#include "sim/network_command_args.h"
#include "world/world.h"

namespace {

void System(CommandPass& run) {
  if (run.pass != 1) return;
  GameCommand& c = run.command;
  if (c.id == kCmdSyncCheck) {
    if (g_commandNet.checkSyncEntries)
      g_commandNet.checkSyncEntries(run.world, c.player, c.arg32, c.arg28, std::move(c.payload));
    // The payload may have been moved out, so it is emptied and its length zeroed to keep the two
    // consistent.
    c.payload.clear();
    c.payloadLength = 0;
  } else if (c.id == kCmdSetPlayerKind) {
    // The executor has refused kinds that are none.
    run.player.kind = ArgsOf<PlayerKindArgs>(c).kind;
  }
}

}  // namespace

CommandEntry SystemCommandEntry(uint32_t id) {
  if (id == kCmdSyncCheck) return {&System, &CheckSyncEntry};
  if (id == kCmdSetPlayerKind) return {&System, &CheckPlayerKind};
  // Any other id gets an empty entry.
  return {};
}
