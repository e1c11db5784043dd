#include "sim/command_checks.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "records/command_ids.h"
#include "records/hex_cell.h"
#include "records/path_request.h"
#include "records/player_record.h"
#include "records/unit_record.h"
#include "sim/facility_command_args.h"
#include "sim/command_executor.h"
#include "sim/command_pass.h"
#include "sim/game_command.h"
#include "sim/network_command_args.h"
#include "sim/policy_block_fields.h"
#include "sim/policy_command_args.h"
#include "sim/relation_command_args.h"
#include "sim/sync_entries.h"
#include "sim/unit_command_args.h"
#include "sim/unit_order_args.h"
#include "units/hex_geometry.h"
#include "world/record_figures_check.h"
#include "world/text/player_settings.h"
#include "world/text/policy_fields.h"
#include "world/hex_extra.h"
#include "world/id_lookups.h"
#include "world/record_helpers.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

std::string Text(const char* field, int64_t value, int64_t last) {
  return std::string(field) + " " + std::to_string(value) + ", outside 0 to " + std::to_string(last);
}

// An index of a table of `count` entries; else false with it named.
bool IndexInRange(uint32_t index, int count, const char* field, std::string& why) {
  if (index < static_cast<uint32_t>(count)) return true;
  why = Text(field, index, count - 1);
  return false;
}

bool RegionInRange(uint32_t region, std::string& why) { return IndexInRange(region, kMaxPlayers, "region", why); }

std::string HexText(uint32_t packed) {
  return "hex (" + std::to_string(PackedHexColumn(packed)) + ", " + std::to_string(PackedHexRow(packed)) + ")";
}

std::string OffMap(const World& world, uint32_t packed) {
  return HexText(packed) + " off the " + std::to_string(world.mapWidth) + " x " + std::to_string(world.mapHeight) +
         " map";
}

// A hex a command acts on: its row on the map (a column past either side
// stands for the one it wraps to).
bool RowOnMap(const World& world, uint32_t packed, std::string& why) {
  const int32_t row = PackedHexRow(packed);
  if (world.mapWidth > 0 && row >= 0 && row < world.mapHeight) return true;
  why = OffMap(world, packed);
  return false;
}

// A place a unit heads for: none, or a hex of the map (its column wrapped
// onto a map that wraps).
bool HexOnMap(const World& world, uint32_t packed, std::string& why) {
  if (HexCellIndex(MapShape(world), packed) >= 0 || packed == kNoHexPosition) return true;
  why = OffMap(world, packed);
  return false;
}

// A route payload: a whole route image whose points are each none or a hex
// of the map and whose waypoint index names one of its eight waypoints.
bool RouteValid(const World& world, const std::vector<uint8_t>& payload, std::string& why) {
  if (payload.size() != sizeof(PathRequestImage)) {
    why = "route of " + std::to_string(payload.size()) + " bytes, not " + std::to_string(sizeof(PathRequestImage));
    return false;
  }
  PathRequestImage route;
  std::memcpy(&route, payload.data(), sizeof route);
  if (route.waypointIndex < 0 || route.waypointIndex > 7) {
    why = Text("route waypoint", route.waypointIndex, 7);
    return false;
  }
  for (uint32_t p : route.waypoints)
    if (!HexOnMap(world, p, why)) return false;
  return HexOnMap(world, route.start, why) && HexOnMap(world, route.end, why) &&
         HexOnMap(world, route.current, why);
}

// A unit of the class at the size ordered: the strength and ordered size
// it starts with within the bounds a loaded unit of that class is held to.
bool SizeFitsClass(const World& world, int32_t classIndex, float size, std::string& why) {
  const UnitClassRecord* cls = ClassRecordAt(world, classIndex);
  if (!cls) {
    why = "class " + std::to_string(classIndex) + ", not in the table";
    return false;
  }
  // One record per thread, filled anew for each check: a record made and
  // freed here would tell every holder of a unit that one was freed.
  thread_local UnitRecord unit;
  unit.classIndex = static_cast<int16_t>(classIndex);
  unit.targetStrength = size;
  unit.strength = ClassFullStrength(*cls) * size;
  return UnitFiguresInRange(unit, why) && UnitStrengthFitsClass(unit, world.unitClasses, why);
}

// A new unit: of a class units are made of, at a size that fits it.
bool NewUnitFits(const World& world, uint32_t classIndex, float size, std::string& why) {
  const auto index = static_cast<int32_t>(classIndex);
  if (!UnitClassOrderable(world, index)) {
    why = "class " + std::to_string(index) + ", not one units are made of";
    return false;
  }
  return SizeFitsClass(world, index, size, why);
}

// A settings command: the index it names, and each real it writes finite
// and within the range of its field.
bool SettingValid(const GameCommand& c, std::string& why) {
  const SettingTarget t = FindSettingTarget(c.id, c.arg28, c.arg32, c.arg36);
  if (!t.key) {
    why = "command " + std::to_string(c.id) + ", which names no setting";
    return false;
  }
  const SettingKey& k = *t.key;
  if (t.count == 0) {
    const auto index = static_cast<int32_t>(t.index[0]);
    if (k.post == SettingKey::Post::kFixed) {
      why = "index " + std::to_string(index) + ", which names none of its settings";
      return false;
    }
    const int entries = k.post == SettingKey::Post::kCabinet ? k.count / 2 : k.count;
    why = std::string(k.key) + " index " + std::to_string(index) + ", outside 0 to " + std::to_string(entries - 1);
    return false;
  }
  if (k.command == kCmdDefcon) {
    const auto level = static_cast<int32_t>(t.value[0]);
    if (level >= kLowestDefcon && level <= kHighestDefcon) return true;
    why = "defcon " + std::to_string(level) + ", outside " + std::to_string(kLowestDefcon) + " to " +
          std::to_string(kHighestDefcon);
    return false;
  }
  for (int j = 0; j < t.count; ++j) {
    const int offset = SettingRealOffset(k, static_cast<int>(t.index[j]));
    if (offset >= 0 && !PolicyFigureInRange(static_cast<size_t>(offset), std::bit_cast<float>(t.value[j]), why))
      return false;
  }
  return true;
}

// The product settings that no key of a settings file posts: a product and
// a real word of its settings.
bool ProductValueValid(const GameCommand& c, int word, std::string& why) {
  if (!IndexInRange(c.arg28, kPolicyProducts, "product", why)) return false;
  const size_t offset = offsetof(PlayerPolicyBlock, productPolicy) + sizeof(ProductPolicy) * c.arg28 + 4 * size_t(word);
  return PolicyFigureInRange(offset, std::bit_cast<float>(c.arg32), why);
}

bool IsPlayerKind(int32_t kind) {
  return kind == kKindEmpty || kind == kKindWorld || kind == kKindHuman || kind == kKindComputer || kind == kKindOut;
}

std::string IdText(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", id);
  return text;
}

// The unit with that id, found under the units lock as the handlers find it.
const UnitRecord* UnitOf(const World& world, uint32_t id) {
  WorldLockGuard hold(const_cast<World&>(world), kLockUnits);
  return FindUnitById(world, id);
}

// A unit the command makes act: none with that id (the command then does
// nothing), or one of the sender's.
bool UnitIsSenders(const World& world, const GameCommand& c, uint32_t id, std::string& why) {
  const UnitRecord* unit = UnitOf(world, id);
  if (!unit || (unit->owner & 31) == c.player) return true;
  why = "unit " + IdText(id) + " of region " + std::to_string(unit->owner & 31) + ", not the sender's";
  return false;
}

// The cell a hex command acts on, as the hex handlers find it: its row on
// the map, its column wrapped.
const HexCell* CommandCellOf(const World& world, uint32_t packed) {
  const int32_t width = world.mapHeader.width, height = world.mapHeader.height, row = PackedHexRow(packed);
  if (width <= 0 || row < 0 || row >= height) return nullptr;
  const size_t index = static_cast<size_t>(row) * static_cast<size_t>(width) +
                       static_cast<size_t>(WrapX(PackedHexColumn(packed), width));
  return index < world.cells.size() ? &world.cells[index] : nullptr;
}

}  // namespace

bool TakesAnyArguments(const World&, const GameCommand&, std::string&) { return true; }

bool CheckSetting(const World&, const GameCommand& c, std::string& why) { return SettingValid(c, why); }

bool CheckProductValue(const World&, const GameCommand& c, std::string& why) {
  switch (c.id) {
    case kCmdProdSellParam: return ProductValueValid(c, kProductSellParam, why);
    case kCmdProdSellParam2: return ProductValueValid(c, kProductSellParam2, why);
    case kCmdProdBuyParam: return ProductValueValid(c, kProductBuyParam, why);
    default: break;
  }
  why = "command " + std::to_string(c.id) + ", no product value";
  return false;
}

bool CheckTradeRefusal(const World&, const GameCommand& c, std::string& why) {
  const auto a = ArgsOf<TradeRefusalArgs>(c);
  return IndexInRange(a.product, kPolicyProducts, "product", why) && RegionInRange(a.region, why);
}

bool CheckPairMask(const World&, const GameCommand& c, std::string& why) {
  return RegionInRange(ArgsOf<PairMaskArgs>(c).region, why);
}

bool CheckBuildListValue(const World&, const GameCommand& c, std::string& why) {
  return IndexInRange(c.arg28, kBuildListValues, "build list", why);
}

bool CheckCabinetLock(const World&, const GameCommand& c, std::string& why) {
  return IndexInRange(ArgsOf<CabinetLockArgs>(c).post, kCabinetPosts, "cabinet post", why);
}

bool CheckLaunchBit(const World&, const GameCommand& c, std::string& why) {
  return IndexInRange(ArgsOf<LaunchBitArgs>(c).bit, 8, "launch bit", why);
}

bool CheckLaunchCount(const World&, const GameCommand& c, std::string& why) {
  return IndexInRange(ArgsOf<LaunchCountArgs>(c).index, kLaunchCounts, "launch count", why);
}

bool CheckRegionAt28(const World&, const GameCommand& c, std::string& why) {
  return RegionInRange(ArgsOf<RegionArgs>(c).region, why);
}

bool CheckSurrender(const World&, const GameCommand& c, std::string& why) {
  const uint32_t winner = ArgsOf<SurrenderArgs>(c).winner;
  if (winner != 0) return RegionInRange(winner, why);
  why = "winner 0, the world's own slot";
  return false;
}

bool CheckEndTreaty(const World&, const GameCommand& c, std::string& why) {
  const auto a = ArgsOf<EndTreatyArgs>(c);
  return IndexInRange(a.type, kTreatyMaskTypes, "treaty type", why) && RegionInRange(a.partner, why);
}

bool CheckTargetHex(const World& world, const GameCommand& c, std::string& why) { return RowOnMap(world, c.arg24, why); }

bool CheckNewUnitArguments(const World& world, const GameCommand& c, std::string& why) {
  const auto a = ArgsOf<NewUnitArgs>(c);
  // Column and row: a unit is placed where it stands, not wrapped.
  const int32_t column = PackedHexColumn(a.position), row = PackedHexRow(a.position);
  if (column < 0 || column >= world.mapWidth || row < 0 || row >= world.mapHeight) {
    why = OffMap(world, a.position);
    return false;
  }
  return NewUnitFits(world, a.classIndex, a.size, why);
}

bool CheckNewUnit(const World& world, const GameCommand& c, std::string& why) {
  if (!CheckNewUnitArguments(world, c, why)) return false;
  // A unit is made at a site of the sender's: on a hex another region's
  // facility leads, or on another's land with no facility, it would stand
  // on that region's land, ready to deploy. The cell is found on the map
  // the position was bounded by; a hex of it with no cell is no site.
  const uint32_t position = ArgsOf<NewUnitArgs>(c).position;
  const size_t index = static_cast<size_t>(PackedHexRow(position)) * static_cast<size_t>(world.mapWidth) +
                       static_cast<size_t>(PackedHexColumn(position));
  if (index >= world.cells.size()) {
    why = HexText(position) + " with no cell of the map";
    return false;
  }
  // A provisional lead is one peer's display of an order not yet run: the
  // site is judged by what every peer holds.
  const HexCell& cell = world.cells[index];
  if (const UnitRecord* site = GetActiveObject(&cell, true)) return UnitIsSenders(world, c, site->id, why);
  if (CellOwner(cell.word) == c.player) return true;
  why = HexText(position) + " of region " + std::to_string(CellOwner(cell.word)) + ", not the sender's";
  return false;
}

bool CheckOrderedUnit(const World& world, const GameCommand& c, std::string& why) {
  const auto a = ArgsOf<OrderedUnitArgs>(c);
  return NewUnitFits(world, a.classIndex, static_cast<float>(a.size), why);
}

bool CheckOwnUnit(const World& world, const GameCommand& c, std::string& why) {
  return UnitIsSenders(world, c, ArgsOf<UnitArgs>(c).unit, why);
}

bool CheckDeployment(const World& world, const GameCommand& c, std::string& why) {
  const uint32_t id = ArgsOf<UnitArgs>(c).unit;
  if (!UnitIsSenders(world, c, id, why)) return false;
  // A stock is placed onto the hex it stands on; one with none (a missile
  // built into the store) would leave the store for no place at all.
  const UnitRecord* unit = UnitOf(world, id);
  if (!unit || !(unit->unitFlags & kUnitStock)) return true;
  const uint32_t at = MakeHexPos(unit->x, unit->y);
  if (at != kNoHexPosition && HexCellIndex(MapShape(world), at) >= 0) return true;
  why = "stock unit " + IdText(id) + " with no hex to go to";
  return false;
}

bool CheckOwnProject(const World&, const GameCommand& c, std::string& why) {
  // A project's id is the sequence word of the command that made it: its
  // top byte is the region whose list holds it.
  const uint32_t project = ArgsOf<ProjectBitsArgs>(c).project, region = SequencePlayer(project);
  if (project == 0 || region == c.player) return true;
  why = "project " + IdText(project) + " of region " + std::to_string(region) + ", not the sender's";
  return false;
}

bool CheckUnitOrder(const World& world, const GameCommand& c, std::string& why) {
  if (!UnitIsSenders(world, c, ArgsOf<OrderUnitArgs>(c).unit, why)) return false;
  switch (c.id) {
    case kCmdUnitSetDestination:
    case kCmdUnitSetFireHex:
    case kCmdUnitSetSecondHex: return HexOnMap(world, ArgsOf<OrderHexArgs>(c).hex, why);
    case kCmdAssignUnitRoute: return RouteValid(world, c.payload, why);
    case kCmdUnitSetOrderSetting: return IndexInRange(ArgsOf<OrderSettingArgs>(c).field, 16, "order field", why);
    // The target or partner a unit fires at or follows may be anyone's.
    default: return true;
  }
}

bool CheckHexCommand(const World& world, const GameCommand& c, std::string& why) {
  const uint32_t hex = ArgsOf<HexArgs>(c).hex;
  if (!RowOnMap(world, hex, why)) return false;
  const HexCell* cell = CommandCellOf(world, hex);
  if (!cell) return true;
  if (c.id == kCmdLeadUnitSetDestination) {
    // The facility that leads the hex's stack is what the order moves; a
    // provisional one is no peer's but the one that shows it.
    const UnitRecord* lead = GetActiveObject(cell, true);
    if (lead && (lead->owner & 31) != c.player) {
      why = "unit " + IdText(lead->id) + " of region " + std::to_string(lead->owner & 31) + ", not the sender's";
      return false;
    }
  } else if (CellOwner(cell->word) != c.player) {
    why = HexText(hex) + " of region " + std::to_string(CellOwner(cell->word)) + ", not the sender's";
    return false;
  }
  switch (c.id) {
    case kCmdHexStack288: {
      const auto a = ArgsOf<HexPlaceArgs>(c);
      return SizeFitsClass(world, static_cast<int32_t>(a.classIndex), a.size, why);
    }
    case kCmdSetFacilityOutput:
      // The level becomes the facility's ordered size, which no unit of any
      // class holds beyond the merge ceiling.
      return NamedFigureInRange(ArgsOf<HexOutputArgs>(c).level, 0.0f, kMergeCeiling, "level", why);
    case kCmdLeadUnitSetDestination: return HexOnMap(world, ArgsOf<HexDestinationArgs>(c).destination, why);
    default: return true;
  }
}

bool CheckSyncEntry(const World&, const GameCommand& c, std::string& why) {
  const auto type = static_cast<int32_t>(c.arg28);
  if (IsSyncExchanged(type)) return true;
  why = "sync entry type " + std::to_string(type) + ", not one the peers exchange";
  return false;
}

bool CheckPlayerKind(const World&, const GameCommand& c, std::string& why) {
  const int32_t kind = ArgsOf<PlayerKindArgs>(c).kind;
  if (IsPlayerKind(kind)) return true;
  why = "player kind " + std::to_string(kind);
  return false;
}

std::string CommandArgumentDefect(const World& world, const GameCommand& command) {
  const CommandEntry entry = CommandEntryOf(command.id);
  if (!entry.run) return {};
  std::string why;
  if (!entry.check) return "command " + std::to_string(command.id) + " has no check";
  if (entry.check(world, command, why)) return {};
  return why.empty() ? "arguments out of range" : why;
}
