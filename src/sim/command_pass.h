#pragma once
// What a command handler is given: the world, the command, the issuing
// player's record and the pass, with the player's settings copy of that
// pass. The command groups (settings, relations, units, hexes, system)
// each name the handler of each of their ids with the check that guards
// it; the executor holds the table.
#include <cstdint>
#include <string>

#include "sim/game_command.h"
#include "records/player_record.h"

struct World;

struct CommandPass {
  World& world;
  GameCommand& command;
  PlayerRecord& player;
  int pass;                  // 0 display, 1 simulation
  PlayerPolicyBlock& block;  // the display copy in pass 0, the simulation copy in pass 1
  // Set by the handlers that refresh the display settings themselves: their
  // pass-1 count copies the simulation block over the display block when no
  // command of the player is left outstanding.
  bool refreshesDisplay = false;
};

using CommandHandler = void (*)(CommandPass&);

// Whether a command may run: its arguments are ones its handler can take,
// and what it acts on is its sender's; else false with the fault named in
// `why`. It reads the command, the world's fixed tables and the owners of
// what the command names, so every peer decides alike.
using CommandCheck = bool (*)(const World& world, const GameCommand& command, std::string& why);

// An id's handler and its check. Every id with a handler has a check (one
// that reads no argument says so with TakesAnyArguments): an id without
// one is refused, and a test fails.
struct CommandEntry {
  CommandHandler run = nullptr;
  CommandCheck check = nullptr;
  // For an id whose display pass every peer runs as the command reaches it
  // (a unit made at a site): what that pass is held to, the part of `check`
  // no simulation pass changes. The whole check is judged at the due tick,
  // where every peer holds the same world.
  CommandCheck displayCheck = nullptr;
  // A command refused at its due tick has what its display pass made or
  // changed taken back by `withdraw`, on each machine that ran that pass.
  CommandHandler withdraw = nullptr;
};

