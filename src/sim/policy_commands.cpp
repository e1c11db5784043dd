/*
 * Maps each settings command id to a handler and a check, and applies the command to the settings
 * copy of the pass it runs in. `PolicyCommandEntry` pairs every id the settings table knows with
 * `CheckSetting`, and each remaining settings id with a check of its own. It returns an empty
 * entry for any other id. `Policy` handles a few ids itself: the three product words, the
 * per-region mask bits, defcon, the build list, cabinet locks and launch bits and counts. It hands
 * the rest, with their raw argument words, to `ApplySettingCommand`. The handler bounds every
 * index itself, so an index out of range changes nothing.
 */
#include "sim/policy_commands.h"

#include <algorithm>
#include <bit>

#include "records/command_ids.h"
#include "sim/command_checks.h"
#include "sim/policy_block_fields.h"
#include "sim/policy_command_args.h"
#include "sim/relation_command_args.h"
#include "sim/unit_command_args.h"
#include "world/text/player_settings.h"
#include "world/text/policy_fields.h"

namespace {

// The mask's bits are set when `on` is non-zero, else cleared.
uint32_t SetOrClear(uint32_t word, uint32_t mask, uint32_t on) { return on ? (word | mask) : (word & ~mask); }

// Every region index goes through this before it is used as the shift of a `1u << index` mask bit.
bool IsPlayerIndex(uint32_t v) { return v < static_cast<uint32_t>(kPolicyRegions); }

// The product-settings word of the three product ids that no settings key
// posts, or -1; the keys' own commands go by the key table.
int ProductValueWord(uint32_t id) {
  // These three ids write a raw 32-bit word into one product's settings entry, so they skip the
  // key table.
  switch (id) {
    case kCmdProdSellParam: return kProductSellParam;
    case kCmdProdSellParam2: return kProductSellParam2;
    case kCmdProdBuyParam: return kProductBuyParam;
    default: return -1;
  }
}

void Defcon(PlayerPolicyBlock& b, uint32_t a28) {
  // Read signed so the clamps compare a level as a number. At war an asked 1 becomes 2 and an
  // asked 5 stays 5; at peace an asked 5 becomes 3 and an asked 1 stays 1.
  const int32_t asked = static_cast<int32_t>(a28);
  // At war the region cannot stand down below 2; at peace it cannot go above 3.
  b.defcon = b.hostileMask != 0 ? std::max(asked, 2) : std::min(asked, 3);
}

void AddLaunchCount(PlayerPolicyBlock& b, uint32_t index, int32_t delta) {
  if (index >= static_cast<uint32_t>(kLaunchCounts)) return;
  // The sum is taken in 64 bits so a delta near the int32 limit cannot overflow. A sum below zero
  // stores 0, and any other sum keeps its low byte: 0 + 300 stores 44.
  const int64_t sum = int64_t{LaunchCount(b, static_cast<int>(index))} + delta;
  SetLaunchCount(b, static_cast<int>(index), sum < 0 ? uint8_t{0} : static_cast<uint8_t>(sum & 0xFF));
}

void Policy(CommandPass& run) {
  // `run.block` is the copy of the pass, display or simulation, so one command writes only one of
  // the two copies.
  PlayerPolicyBlock& b = run.block;
  const GameCommand& c = run.command;
  const uint32_t id = c.id;
  const uint32_t a28 = c.arg28, a32 = c.arg32, a36 = c.arg36;

  if (int word = ProductValueWord(id); word >= 0) {
    // A product index past the table is ignored.
    if (a28 < static_cast<uint32_t>(kPolicyProducts)) SetProductWord(b.productPolicy[a28], word, a32);
    return;
  }

  switch (id) {
    case kCmdProdPlayerMask:
    case kCmdProdPlayerMask2: {
      const auto a = ArgsOf<TradeRefusalArgs>(c);
      if (a.product < static_cast<uint32_t>(kPolicyProducts) && IsPlayerIndex(a.region)) {
        const int word = id == kCmdProdPlayerMask ? kProductPlayerMask : kProductPlayerMask2;
        ProductPolicy& entry = b.productPolicy[a.product];
        // The region's bit is set when `refuse` is non-zero and cleared when it is zero; the other
        // regions' bits keep their values.
        SetProductWord(entry, word, SetOrClear(ProductWord(entry, word), 1u << a.region, a.refuse));
      }
      break;
    }
    case kCmdDefcon: Defcon(b, ArgsOf<SettingArgs>(c).value); break;
    case kCmdPairMaskSwap: {
      const auto a = ArgsOf<PairMaskArgs>(c);
      if (IsPlayerIndex(a.region)) {
        const uint32_t bit = 1u << a.region;
        // The pair bit and the hostile bit of one region move opposite ways: setting pairs the
        // region and ends hostility, clearing does the reverse.
        SetPairMask1(b, SetOrClear(PairMask1(b), bit, a.set));
        b.hostileMask = SetOrClear(b.hostileMask, bit, a.set ? 0u : 1u);
      }
      break;
    }
    case kCmdPairMask: {
      const auto a = ArgsOf<PairMaskArgs>(c);
      if (IsPlayerIndex(a.region)) SetPairMask2(b, SetOrClear(PairMask2(b), 1u << a.region, a.set));
      break;
    }
    case kCmdBuildListValue:
      if (a28 < static_cast<uint32_t>(kBuildListValues))
        SetBuildListValue(b, static_cast<int>(a28), static_cast<int32_t>(c.arg24));
      break;
    case kCmdCabSetMask: {
      const auto a = ArgsOf<CabinetLockArgs>(c);
      if (a.post < static_cast<uint32_t>(kCabinetPosts)) {
        CabinetPolicy& post = b.cabinetPolicy[a.post];
        // `a.bits` may hold several lock bits; all of them are set or cleared together.
        SetCabinetLocks(post, SetOrClear(CabinetLocks(post), a.bits, a.set));
      }
      break;
    }
    // The settings keys' table places these; the words it reads are the
    // structs' own.
    case kCmdTaxRate: {
      const auto a = ArgsOf<TaxRateArgs>(c);
      // The rate's float bits travel as the value word, as the key table expects.
      ApplySettingCommand(b, id, a.tax, std::bit_cast<uint32_t>(a.rate), 0);
      break;
    }
    case kCmdCabSetSid: {
      const auto a = ArgsOf<CabinetSeatArgs>(c);
      ApplySettingCommand(b, id, a.post, a.first, a.second);
      break;
    }
    case kCmdCabSetControl:
    case kCmdCabSetPriorities:
    case kCmdCabSetLocks: {
      const auto a = ArgsOf<IndexedSettingArgs>(c);
      ApplySettingCommand(b, id, a.index, a.value, 0);
      break;
    }
    case kCmdLaunchBit: {
      const uint32_t bit = ArgsOf<LaunchBitArgs>(c).bit;
      // Launch bits are only ever added here, and bit 8 or above is ignored because the field
      // holds eight bits.
      if (bit < 8) SetLaunchBits(b, static_cast<uint8_t>(LaunchBits(b) | (1u << bit)));
      break;
    }
    case kCmdLaunchCount: {
      const auto a = ArgsOf<LaunchCountArgs>(c);
      AddLaunchCount(b, a.index, a.delta);
      break;
    }
    // Every other id goes to the key table with its three argument words, which fits whatever
    // layout the key posts.
    default: ApplySettingCommand(b, id, a28, a32, a36); break;
  }
}

}  // namespace

CommandEntry PolicyCommandEntry(uint32_t id) {
  // Ids the settings table knows are all checked by `CheckSetting`, so this test comes before the
  // switch.
  if (IsSettingCommand(id)) return {&Policy, &CheckSetting};
  // The settings ids that no key of a settings file posts.
  switch (id) {
    case kCmdProdSellParam:
    case kCmdProdSellParam2:
    case kCmdProdBuyParam: return {&Policy, &CheckProductValue};
    case kCmdProdPlayerMask:
    case kCmdProdPlayerMask2: return {&Policy, &CheckTradeRefusal};
    case kCmdPairMaskSwap:
    case kCmdPairMask: return {&Policy, &CheckPairMask};
    case kCmdBuildListValue: return {&Policy, &CheckBuildListValue};
    case kCmdCabSetMask: return {&Policy, &CheckCabinetLock};
    case kCmdLaunchBit: return {&Policy, &CheckLaunchBit};
    case kCmdLaunchCount: return {&Policy, &CheckLaunchCount};
    // An empty entry has no handler, which is how callers tell that an id is not a settings id.
    default: return {};
  }
}
