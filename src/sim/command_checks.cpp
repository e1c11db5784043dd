#include "sim/command_checks.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "records/command_ids.h"
#include "records/path_request.h"
#include "records/player_record.h"
#include "records/unit_record.h"
#include "sim/facility_command_args.h"
#include "sim/game_command.h"
#include "sim/network_command_args.h"
#include "sim/policy_block_fields.h"
#include "sim/policy_command_args.h"
#include "sim/relation_command_args.h"
#include "sim/unit_command_args.h"
#include "sim/unit_order_args.h"
#include "units/hex_geometry.h"
#include "world/record_figures_check.h"
#include "world/text/player_settings.h"
#include "world/text/policy_fields.h"
#include "world/unit_class.h"
#include "world/world.h"

namespace {

std::string Text(const char* field, int64_t value, int64_t last) {
  return std::string(field) + " " + std::to_string(value) + ", outside 0 to " + std::to_string(last);
}

// An index of a table of `count` entries; else false with it named.
bool IndexInRange(uint32_t index, int count, const char* field, std::string& why) {
  if (index < static_cast<uint32_t>(count)) return true;
  why = Text(field, static_cast<int32_t>(index), count - 1);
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
  if (!t.key) return true;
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

bool Valid(const World& world, const GameCommand& c, std::string& why) {
  if (IsSettingCommand(c.id)) return SettingValid(c, why);
  switch (c.id) {
    case kCmdProdSellParam: return ProductValueValid(c, kProductSellParam, why);
    case kCmdProdSellParam2: return ProductValueValid(c, kProductSellParam2, why);
    case kCmdProdBuyParam: return ProductValueValid(c, kProductBuyParam, why);
    case kCmdProdPlayerMask:
    case kCmdProdPlayerMask2: {
      const auto a = ArgsOf<TradeRefusalArgs>(c);
      return IndexInRange(a.product, kPolicyProducts, "product", why) && RegionInRange(a.region, why);
    }
    case kCmdPairMaskSwap:
    case kCmdPairMask: return RegionInRange(ArgsOf<PairMaskArgs>(c).region, why);
    case kCmdBuildListValue: return IndexInRange(c.arg28, kBuildListValues, "build list", why);
    case kCmdCabSetMask: return IndexInRange(ArgsOf<CabinetLockArgs>(c).post, kCabinetPosts, "cabinet post", why);
    case kCmdLaunchBit: return IndexInRange(ArgsOf<LaunchBitArgs>(c).bit, 8, "launch bit", why);
    case kCmdLaunchCount: return IndexInRange(ArgsOf<LaunchCountArgs>(c).index, kLaunchCounts, "launch count", why);
    case kCmdDeclareWar: return RegionInRange(ArgsOf<RegionArgs>(c).region, why);
    case kCmdDipOffer: return RegionInRange(c.arg28, why);
    case kCmdSurrender: {
      const uint32_t winner = ArgsOf<SurrenderArgs>(c).winner;
      if (winner != 0) return RegionInRange(winner, why);
      why = "winner 0, the world's own slot";
      return false;
    }
    case kCmdDeleteAgreement: {
      const auto a = ArgsOf<EndTreatyArgs>(c);
      return IndexInRange(a.type, kTreatyMaskTypes, "treaty type", why) && RegionInRange(a.partner, why);
    }
    case kCmdAgreementUpdate: return RegionInRange(c.arg28, why);
    case kCmdRelationSet298: return RowOnMap(world, c.arg24, why);
    case kCmdCreateUnit: {
      const auto a = ArgsOf<NewUnitArgs>(c);
      // Column and row: a unit is placed where it stands, not wrapped.
      const int32_t column = PackedHexColumn(a.position), row = PackedHexRow(a.position);
      if (column < 0 || column >= world.mapWidth || row < 0 || row >= world.mapHeight) {
        why = OffMap(world, a.position);
        return false;
      }
      return NewUnitFits(world, a.classIndex, a.size, why);
    }
    case kCmdCreateUnitAt: {
      const auto a = ArgsOf<OrderedUnitArgs>(c);
      return NewUnitFits(world, a.classIndex, static_cast<float>(a.size), why);
    }
    case kCmdHexStack288: {
      const auto a = ArgsOf<HexPlaceArgs>(c);
      return RowOnMap(world, a.hex, why) && SizeFitsClass(world, static_cast<int32_t>(a.classIndex), a.size, why);
    }
    case kCmdSetFacilityOutput: {
      // The level becomes the facility's ordered size, which no unit of any
      // class holds beyond the merge ceiling.
      const auto a = ArgsOf<HexOutputArgs>(c);
      if (!RowOnMap(world, a.hex, why)) return false;
      return NamedFigureInRange(a.level, 0.0f, kMergeCeiling, "level", why);
    }
    case kCmdLeadUnitSetDestination: {
      const auto a = ArgsOf<HexDestinationArgs>(c);
      return RowOnMap(world, a.hex, why) && HexOnMap(world, a.destination, why);
    }
    case kCmdUnitSetDestination:
    case kCmdUnitSetFireHex:
    case kCmdUnitSetSecondHex: return HexOnMap(world, ArgsOf<OrderHexArgs>(c).hex, why);
    case kCmdAssignUnitRoute: return RouteValid(world, c.payload, why);
    case kCmdUnitSetOrderSetting: return IndexInRange(ArgsOf<OrderSettingArgs>(c).field, 16, "order field", why);
    case kCmdSetPlayerKind: {
      const int32_t kind = ArgsOf<PlayerKindArgs>(c).kind;
      if (IsPlayerKind(kind)) return true;
      why = "player kind " + std::to_string(kind);
      return false;
    }
    default: break;
  }
  if (c.id >= kCmdHexStack288 && c.id <= kCmdNameHex) return RowOnMap(world, c.arg24, why);
  return true;
}

}  // namespace

std::string CommandArgumentDefect(const World& world, const GameCommand& command) {
  std::string why;
  if (Valid(world, command, why)) return {};
  return why.empty() ? "arguments out of range" : why;
}
