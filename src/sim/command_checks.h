#pragma once
// Whether a game command can run. A command may come from any peer, and one
// absurd figure in a region's settings or a unit (a spending level of 1e30,
// a tax rate that is not a number, a unit off the map or of 70,000 times its
// class) spreads to every sum a day makes and leaves a world no save can
// hold; one that names another region's unit, hex or project would let a
// player command what is not its own. So each command is held, where it runs
// and before its handler, to the bounds a loaded file is held to (a real
// finite and in its field's range, a hex on the map, a region, product,
// post, tax or list index in range, a class that exists and a size within
// it) and to its sender's own: the units it orders, builds from or
// disbands, the hexes whose facilities it runs and the projects it changes
// are the sender's. Others' units may be its targets, never its actors.
//
// Each command group pairs every id it handles with one of the checks below
// (sim/command_pass.h); the executor asks the pair's check before the
// handler. A check reads the command, the world's fixed tables (map size,
// classes) and the owner of what the command names, which only the
// simulation pass changes, so every peer decides alike at the due tick. A
// display pass that every peer runs (the ones that make units) runs as the
// command reaches each peer, a different world on each: it is held only to
// what no simulation pass changes (CommandEntry's displayCheck).
#include <cstdint>
#include <string>

struct World;
struct GameCommand;

// Empty when the command can run; else what is wrong with it, its field
// named ("userfees that is not a finite number", "hex (-1, -1) off the
// 60 x 40 map", "region 32, outside 0 to 31", "unit 0x07000049 of region 7,
// not the sender's"). An id with a handler and no check is refused.
std::string CommandArgumentDefect(const World& world, const GameCommand& command);

// The range of alert levels a region can be set to: the game names levels
// 0 (stand down) to 4 (war footing), and one beyond is taken as the
// highest. The day's readiness cost grows with the square of the level.
inline constexpr int32_t kLowestDefcon = 0;
inline constexpr int32_t kHighestDefcon = 5;

// The checks the command groups pair with their handlers. Each returns
// whether the command can run, with the fault in `why` when not.

// Any words: the handler reads none, or bounds what it reads itself and
// acts only on the sender's own records (a loan term, a loan of its own, a
// government type, a membership bit, a project of its own list).
bool TakesAnyArguments(const World& world, const GameCommand& command, std::string& why);

// Settings (the settings file's keys and the product, trade, pair-mask,
// build-list, cabinet and launch words of the sender's settings).
bool CheckSetting(const World& world, const GameCommand& command, std::string& why);
bool CheckProductValue(const World& world, const GameCommand& command, std::string& why);  // 65, 66, 67
bool CheckTradeRefusal(const World& world, const GameCommand& command, std::string& why);  // 71, 72
bool CheckPairMask(const World& world, const GameCommand& command, std::string& why);      // 164, 165
bool CheckBuildListValue(const World& world, const GameCommand& command, std::string& why);
bool CheckCabinetLock(const World& world, const GameCommand& command, std::string& why);
bool CheckLaunchBit(const World& world, const GameCommand& command, std::string& why);
bool CheckLaunchCount(const World& world, const GameCommand& command, std::string& why);

// Relations: the region named at 28 (war, an offer accepted, treaties
// ended), the surrender's winner, the treaty ended, the region's target hex.
bool CheckRegionAt28(const World& world, const GameCommand& command, std::string& why);
bool CheckSurrender(const World& world, const GameCommand& command, std::string& why);
bool CheckEndTreaty(const World& world, const GameCommand& command, std::string& why);
bool CheckTargetHex(const World& world, const GameCommand& command, std::string& why);

// Units and projects: a new unit at a hex (272) or ordered (275); a unit of
// the sender's to disband (273) or deploy (274: a stock with no hex stays
// in store); a project of the sender's (386).
bool CheckNewUnit(const World& world, const GameCommand& command, std::string& why);
// 272 without its site: the position on the map, the class and the size.
bool CheckNewUnitArguments(const World& world, const GameCommand& command, std::string& why);
bool CheckOrderedUnit(const World& world, const GameCommand& command, std::string& why);
bool CheckOwnUnit(const World& world, const GameCommand& command, std::string& why);
bool CheckDeployment(const World& world, const GameCommand& command, std::string& why);
bool CheckOwnProject(const World& world, const GameCommand& command, std::string& why);

// Unit orders (336 to 355): the ordered unit is the sender's, and the hex,
// route or order field each id reads is sound.
bool CheckUnitOrder(const World& world, const GameCommand& command, std::string& why);

// Hex commands (288 to 304): a hex of the sender's on the map, and the
// class, size, level or destination each id reads.
bool CheckHexCommand(const World& world, const GameCommand& command, std::string& why);

// System: a sync-check entry of a type the peers exchange; a player kind.
bool CheckSyncEntry(const World& world, const GameCommand& command, std::string& why);
bool CheckPlayerKind(const World& world, const GameCommand& command, std::string& why);
