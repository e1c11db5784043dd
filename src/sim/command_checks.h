#pragma once
// Whether a game command's arguments are ones the game can take. A command
// may come from any peer, and one absurd figure in a region's settings or a
// unit (a spending level of 1e30, a tax rate that is not a number, a unit
// off the map or of 70,000 times its class) spreads to every sum a day
// makes and leaves a world no save can hold. So each command is held, where
// it runs and before its handler, to the bounds a loaded file is held to: a
// real finite and in its field's range, a hex on the map, a region, product,
// post, tax or list index in range, a class that exists and a size within
// it. The answer depends on the command and on the world's fixed tables
// alone (map size, classes), so every peer and both passes decide alike.
#include <cstdint>
#include <string>

struct World;
struct GameCommand;

// Empty when the command can run; else what is wrong with it, its field
// named ("userfees that is not a finite number", "hex (-1, -1) off the
// 60 x 40 map", "region 32, outside 0 to 31").
std::string CommandArgumentDefect(const World& world, const GameCommand& command);

// The range of alert levels a region can be set to: the game names levels
// 0 (stand down) to 4 (war footing), and one beyond is taken as the
// highest. The day's readiness cost grows with the square of the level.
inline constexpr int32_t kLowestDefcon = 0;
inline constexpr int32_t kHighestDefcon = 5;
