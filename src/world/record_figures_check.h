#pragma once
// Whether the figures a game file or save hands the simulation are numbers
// in the range a running game keeps them in. One infinite, not-a-number or
// absurd figure (a unit of a billion men, an unemployment of -1e30) spreads
// to every sum a day makes (the world's population, GDP and treasury), and
// the game would play on with them, so a file holding one is refused
// instead.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The highest technology level a region reaches: research stops there. The
// sample's regions start at 220 to 340 and gain a tenth of a level in three
// years; the research cost grows tenfold every 20 levels, to 1.3e27 at
// this level, and past 728 no float holds it.
inline constexpr float kTopTechLevel = 500.0f;

struct PlayerRecord;
struct UnitRecord;
struct UnitClassRecord;

// True when every floating-point figure of the record is finite and within
// its range (and a unit's next step one of its seven values); else false
// with the figure, its value and its range in `which` ("strength of 1e+09,
// outside ...").
bool RegionFiguresInRange(const PlayerRecord& record, std::string& which);
bool UnitFiguresInRange(const UnitRecord& unit, std::string& which);
// The same for a unit's strength and ordered size against its class in
// `classes`: none below 0, the strength at most the merge ceiling times the
// class's full strength and the size at most the merge ceiling. A class
// index the table does not hold is refused; a stock unit (a count of
// weapons), class 0 and a class without strength (which the post-load check
// takes off the map) keep the bounds UnitFiguresInRange gives them.
bool UnitStrengthFitsClass(const UnitRecord& unit, std::span<const UnitClassRecord> classes, std::string& which);
// The same for the world economy block (1 KB: twelve 64-byte product
// entries, then the world's figures), its words named in `which`
// ("product 3 price that is not a finite number").
bool EconomyFiguresInRange(std::span<const uint8_t> block, std::string& which);

// The range a loaded file holds the real at byte `offset` of a settings
// block in, and the real's name ("userfees", "taxRates[3]", "productPolicy
// 3 subsidy"); false where the block holds no real there (a mask, a byte,
// a bit set). A game command that writes a setting is held to the same.
struct FigureRange {
  float low = 0.0f;
  float high = 0.0f;
};
bool PolicyFigureRange(size_t offset, FigureRange& range, std::string* name = nullptr);
// Whether `value` may stand in that real: a finite number within its range
// (any finite number where the block holds no real the loader names). Else
// false with the real, the value and its range in `which`, as a refused
// file names them.
bool PolicyFigureInRange(size_t offset, float value, std::string& which);
// The one check every figure above passes, for a figure a caller names: a
// finite number within [low, high], else false with `which` saying so
// ("level of 100, outside 0 to 1.75").
bool NamedFigureInRange(float value, float low, float high, const std::string& name, std::string& which);
