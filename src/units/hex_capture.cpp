/*
 * Changes a hex's owner and settles what follows from it. CaptureHex checks its arguments and runs
 * one Capture object. Run may first pass over the six neighbours; that pass can capture them by
 * calling CaptureHex again with neighbours off, so the capture spreads only one ring. Run then
 * checks water, owner, rules of engagement and loyalty, and looks up a live lead facility.
 * TakeFacility handles that facility by its class, and Finish moves stocks, people, counts and the
 * owner. oldOwner_ and earlier_ are set in Run, and f_ and phi_ are set in TakeFacility. Later
 * steps read all four, so the steps must run in this order.
 */
#include "units/hex_capture.h"

#include <algorithm>
#include <bit>

#include "sim/command_counts.h"
#include "world/capital_hex.h"
#include "units/hex_state.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "units/ai_event_queue.h"
#include "units/class_fields.h"
#include "units/facilities/hex_facility_state.h"
#include "units/hex_geometry.h"
#include "units/hex_owner.h"
#include "units/hex_stack_commands.h"
#include "records/hex_unit_stack.h"
#include "world/unit_class.h"
#include "units/unit_destroy.h"
#include "units/unit_orders.h"
#include "units/unit_player_fields.h"
#include "records/unit_record.h"
#include "world/unit_ring.h"
#include "world/unit_tables.h"
#include "world/hex_extra.h"
#include "records/le_bytes.h"
#include "world/record_helpers.h"
#include "world/region_figures.h"
#include "world/world.h"
#include "world/hex_stack_chains.h"

namespace {

namespace cf = classfields;
namespace uf = unitfields;

// Byte offset in the world economy block of the float that scales both Q and P in ProductShare. An
// offset past the block's end reads as 0.
constexpr size_t kCaptureWorldGoodsScale = 804;
// First column of the per-player techEffects row that ProductShare uses for the best product:
// product k reads column 72 + k.
constexpr int kTechValueFactors = 72;

bool IsCaptureProvisional(const UnitRecord& u) { return (u.unitFlags & kUnitProvisional) != 0; }
// Exists, not gone, a class, not provisional.
bool IsCaptureFacilityLive(const UnitRecord* f) { return f && IsUnitLive(*f) && !IsCaptureProvisional(*f); }

// Masking with 31 keeps the shift inside 32 bits. For example, player 5 gives 0x20 and player 37
// also gives 0x20.
uint32_t CapturePlayerBit(int player) { return 1u << (player & 31); }

// Caps only from above; values at or below one, negatives included, pass through unchanged.
float CappedAtOne(float v) { return v > 1.0f ? 1.0f : v; }

// A hex without a terrain record reads as 0, so Run treats it as closed.
uint8_t MovementColumn(const World& world, const HexCell& cell) {
  const TerrainRecord* t = TerrainOf(world, cell);
  return t ? cf::TerrainMovement(*t, 0) : 0;
}

// One capture of one hex. Each constructed object serves a single Run, because count_, oldOwner_,
// earlier_, f_ and phi_ carry over between its steps.
class Capture {
 public:
  // index_ comes from pointer arithmetic, so the cell must lie inside world.cells; CaptureHex
  // checks this. position_ is built after index_ because index_ is declared first.
  Capture(World& world, HexCell& cell, int newOwner, int allowNeighbours, uint32_t mask, int category, int forced)
      : w_(world),
        cell_(cell),
        map_(MapShape(world)),
        index_(static_cast<size_t>(&cell - world.cells.data())),
        position_(CellPosition()),
        newOwner_(newOwner & 31),
        allowNeighbours_(allowNeighbours),
        mask_(mask),
        category_(category),
        forced_(forced) {}

  int Run();

 private:
  // Turns the row-major index into x and y: with width 6, index 14 gives x 2 and y 2. A
  // non-positive width gives position 0.
  uint32_t CellPosition() const {
    const int32_t width = w_.mapHeader.width;
    if (width <= 0) return 0;
    return unitbytes::PackPosition(static_cast<int16_t>(index_ % static_cast<size_t>(width)),
                                   static_cast<int16_t>(index_ / static_cast<size_t>(width)));
  }
  // A zero position from HexNeighbour yields no cell; the raw position is still written to at.
  HexCell* Neighbour(uint32_t position, int d, uint32_t* at = nullptr) {
    const uint32_t n = HexNeighbour(map_, position, d);
    if (at) *at = n;
    return n ? HexCellAt(w_, map_, n) : nullptr;
  }
  UnitRecord* Lead(HexCell& c) {
    HexUnitStack* s = LoadHexStack(c);
    return s ? s->lead : nullptr;
  }
  // Events are always queued at the captured hex, never at a neighbour.
  void Event(int player, int kind, int ms, int count) {
    QueueStackEvent(count, w_, player, kind, ms, position_, 0);
  }
  // Bit 8 of the mask is the code RelationCode gives to hostile players. Only unforced captures
  // that include hostile relations send news, cut strength or change ratings.
  bool Loud() const { return !forced_ && (mask_ & 8u); }

  int NeighbourPass();
  bool EnemyNear(HexCell& n, uint32_t at);
  bool FriendNear(uint32_t at, int nOwner);
  bool Allowed(int present) const;
  void TakeFacility(UnitRecord* f, const UnitClassRecord* cls, bool closed, bool guarded);
  void StrengthCut(UnitRecord& f, int optionBit);
  void MoveTreasuryShare(bool withNews, bool withBase);
  void ProductShare(UnitRecord* f, const UnitClassRecord& cls, int best);
  void Finish(UnitRecord* f);

  World& w_;
  HexCell& cell_;
  HexMapShape map_;
  size_t index_;
  uint32_t position_;
  int newOwner_;
  // Owner before the capture, set in Run.
  int oldOwner_ = 0;
  // Player the hex is loyal to, read from the cell word in Run.
  int earlier_ = 0;
  int allowNeighbours_;
  uint32_t mask_;
  int category_;
  int forced_;
  // Strength factors for StrengthCut. TakeFacility sets both before use, and phi_ never exceeds
  // f_.
  float f_ = 0.9f;
  float phi_ = 0.9f;
  // Hexes taken, counting neighbours taken in NeighbourPass and this hex.
  int count_ = 0;
};

int Capture::Run() {
  if (w_.mapHeader.width <= 0 || index_ >= w_.cells.size()) return 0;
  // The neighbour pass runs before this hex's own checks, so neighbours can change hands even when
  // this hex then returns unchanged. With a mask of 8 and neighbours off, the pass only sends
  // settlement and capital notices.
  if (allowNeighbours_ || mask_ == 8u) count_ += NeighbourPass();

  oldOwner_ = CellOwner(cell_.word);
  const TerrainRecord* terrain = TerrainOf(w_, cell_);
  // An unowned water hex is never taken, and category 2 takes only water hexes.
  const bool water = terrain && (TerrainFlags(*terrain) & kTerrainWater);
  if (water && oldOwner_ == 0) return count_;
  if (!water && category_ == 2) return count_;
  // Taking one's own hex changes nothing hands.
  if (oldOwner_ == newOwner_) return count_;
  // A mask of 15 covers every code RelationCode returns (1, 2, 4, 8) and skips the
  // rules-of-engagement check.
  if (mask_ != 15u && !Allowed(oldOwner_)) return count_;

  earlier_ = CellLoyalTo(cell_.word);
  // If the captor is friendly with the player the hex is loyal to, the hex goes to that player
  // instead. For example, captor 3 friendly with 2 on a hex loyal to 2 hands the hex to player 2.
  if (!forced_ && mask_ != 15u && (w_.players[newOwner_].simPolicy.friendlyMask & CapturePlayerBit(earlier_))) newOwner_ = earlier_;
  if (newOwner_ == oldOwner_) return count_;

  // A lead that is gone, classless or provisional counts as no facility.
  UnitRecord* f = Lead(cell_);
  if (!IsCaptureFacilityLive(f)) f = nullptr;
  const UnitClassRecord* cls = f ? UnitClassOf(w_, *f) : nullptr;
  // Zero movement closes the hex, but a facility class that pays terrain cost with a nonzero
  // hexMoveCost reopens it.
  bool closed = MovementColumn(w_, cell_) == 0;
  if (closed && cls && !(cls->flags & kClassNoTerrainCost) && cls->hexMoveCost != 0) closed = false;
  // Guarded only when closed and every on-map neighbour also has zero movement.
  bool guarded = closed;
  for (int d = 0; guarded && d < 6; ++d) {
    // A neighbour off the map is no hex and guards nothing either way.
    if (HexCell* n = Neighbour(position_, d)) guarded = MovementColumn(w_, *n) == 0;
  }

  if (!f || !cls) {
    if (Loud()) {
      if (guarded)
        Event(oldOwner_, 7, 2000, 2);
      else if (!closed)
        Event(oldOwner_, 15, 2800, 1);
    }
  } else {
    TakeFacility(f, cls, closed, guarded);
  }
  // Finish gets the facility only when its class was found, so it is refiled only then.
  Finish(f && cls ? f : nullptr);
  return count_;
}

// Builds a mask of owners the captor may take from. The captor's own bit is always set first, then
// the access, war and other players are added by the rules-of-engagement bits. Bit 0 follows rule
// bit 8 alone. Category 3 uses the access mask of category 2. The present owner must then also
// have a relation code inside the capture mask.
bool Capture::Allowed(int present) const {
  const PlayerRecord& q = w_.players[newOwner_];
  const uint32_t roe = q.simPolicy.roeFlags;
  const uint32_t access = uf::AccessMask(q, category_ == 3 ? 2 : category_);
  const uint32_t war = q.simPolicy.hostileMask;
  uint32_t allowed = CapturePlayerBit(newOwner_);
  if (roe & (1u << 5)) allowed |= access;
  if (roe & (1u << 7)) allowed |= war;
  if (roe & (1u << 6)) allowed |= ~(access | war);
  if (roe & (1u << 8))
    allowed |= 1u;
  else
    allowed &= ~1u;
  if (!(allowed & CapturePlayerBit(present)) || present == newOwner_) return false;
  return (static_cast<uint32_t>(RelationCode(w_, newOwner_, present)) & mask_) != 0;
}

// For each neighbour, a live active settlement of a matching relation is not taken. Instead it
// raises side effects, a message and three events with count e + 1 and time (e + 1) × 1000, where
// e is the loadableMask: a mask of 2 gives count 3 over 3000. The holder's capital is not taken
// either and only raises news. Any other neighbour is taken only when neighbours are allowed and
// no ground-taking enemy or visible friend stands near.
int Capture::NeighbourPass() {
  int taken = 0;
  for (int d = 0; d < 6; ++d) {
    uint32_t at = 0;
    HexCell* n = Neighbour(position_, d, &at);
    if (!n) continue;
    const int nOwner = CellOwner(n->word);
    if (nOwner == newOwner_ || !(static_cast<uint32_t>(RelationCode(w_, newOwner_, nOwner)) & mask_)) continue;
    PlayerRecord& holder = w_.players[nOwner];
    UnitRecord* lead = Lead(*n);
    const UnitClassRecord* cls = IsCaptureFacilityLive(lead) ? UnitClassOf(w_, *lead) : nullptr;
    if (cls && !InReserve(*lead) && (cls->flags & kClassSettlement) && !(cls->flags & kClassExcludedKinds) &&
        cls->baseKind == 0 && cls->loadableMask != 0) {
      const int e = cls->loadableMask;
      StackSideEffects(w_, *n, 0, 0, -1);
      PostPlayerMessage(w_, holder, nOwner, kMsgSettlementTaken, nullptr,
                        MessageParams{static_cast<uint32_t>(newOwner_), static_cast<uint32_t>(lead->classIndex), at});
      for (int kind : {1, 8, 4}) QueueStackEvent(e + 1, w_, nOwner, kind, (e + 1) * 1000, at, 0);
      continue;
    }
    const CapitalPosition capital = CapitalHex(holder.simPolicy);
    if (unitbytes::PackPosition(capital.x, capital.y) == at) {
      BroadcastPlayerMessage(w_, holder, kMsgCapitalAttackedNews, kMsgCapitalAttackedNews, kMsgCapitalAttackedNews,
                             kMsgCapitalAttackedNews, nullptr,
                             MessageParams{static_cast<uint32_t>(newOwner_), static_cast<uint32_t>(nOwner), at});
      QueueStackEvent(7, w_, nOwner, 1, 10000, at, 0);
      QueueStackEvent(7, w_, nOwner, 8, 10000, at, 0);
      QueueStackEvent(6, w_, nOwner, 4, 10000, at, 0);
      continue;
    }
    if (!allowNeighbours_ || EnemyNear(*n, at) || FriendNear(at, nOwner)) continue;
    // The recursive call turns neighbours off and is unforced, so the spread stops after one ring.
    taken += CaptureHex(w_, *n, newOwner_, 0, mask_, category_, 0);
  }
  return taken;
}

// A unit able to take ground of a player the captor is at war with, on the
// hex or beside it.
bool Capture::EnemyNear(HexCell& n, uint32_t at) {
  // d = -1 checks the neighbour hex itself before its six neighbours. Code 8 means hostile from
  // the captor's side.
  for (int d = -1; d < 6; ++d) {
    HexCell* c = d < 0 ? &n : Neighbour(at, d);
    HexUnitStack* s = c ? LoadHexStack(*c) : nullptr;
    if (!s) continue;
    for (UnitRecord* head : s->chainA)
      for (UnitRecord* u = head; u; u = u->nextInChainA)
        if (IsUnitLive(*u) && !InReserve(*u) && RelationCode(w_, newOwner_, u->owner) == 8 &&
            UnitCanTakeGround(w_, *u))
          return true;
  }
  return false;
}

// A unit of the neighbour's owner's side beside it that can take ground and
// that the owner sees.
bool Capture::FriendNear(uint32_t at, int nOwner) {
  // Looks only at the six hexes around the neighbour, not the hex itself. It accepts codes 1 and
  // 2, the holder itself or a friendly player.
  const PlayerRecord& holder = w_.players[nOwner];
  const uint32_t shared = uf::SharedSightMask(holder);
  const uint32_t rules = w_.scenario.head.gameFlags;
  // With fog and unit sight both on, another player's unit counts only when the holder shares
  // sight with that player or the unit was seen by the holder or a sharer.
  const bool ownSight = (rules & kGameFlagFog) && (rules & kGameFlagUnitSight);
  for (int d = 0; d < 6; ++d) {
    HexCell* c = Neighbour(at, d);
    HexUnitStack* s = c ? LoadHexStack(*c) : nullptr;
    if (!s) continue;
    for (UnitRecord* head : s->chainA)
      for (UnitRecord* u = head; u; u = u->nextInChainA) {
        if (!IsUnitLive(*u) || InReserve(*u) || !UnitCanTakeGround(w_, *u)) continue;
        const int code = RelationCode(w_, nOwner, u->owner);
        if (code != 1 && code != 2) continue;
        if (ownSight && u->owner != nOwner && !(shared & CapturePlayerBit(u->owner)) && !(u->seenBy & (CapturePlayerBit(nOwner) | shared)))
          continue;
        return true;
      }
  }
  return false;
}

// Multiplies strength by f_, or by phi_ when the old owner has rule bit 4 and the scorched option
// bit; an optionBit of -1 never selects phi_. Falling below target marks the facility under
// construction. For example, strength 10 × 0.9 gives 9 against a target of 10, so buildWork
// becomes 1 × buildWorkPerPoint.
void Capture::StrengthCut(UnitRecord& f, int optionBit) {
  const PlayerRecord& old = w_.players[oldOwner_];
  float v = f_;
  if (optionBit >= 0 && (old.simPolicy.roeFlags & (1u << 4)) && (old.simPolicy.roescorchedtype & (1u << optionBit)))
    v = phi_;
  const float value = v * f.strength;
  f.strength = value;
  const UnitClassRecord* cls = UnitClassOf(w_, f);
  const float perPoint = cls ? cls->buildWorkPerPoint : 0.0f;
  if (value >= f.targetStrength) {
    f.orders[kPostureBits] &= ~kPostureUnderConstruction;
    f.ordersShown[kPostureBits] &= ~kPostureUnderConstruction;
    f.buildWork = 0.0f;
  } else {
    f.orders[kPostureBits] |= kPostureUnderConstruction;
    f.ordersShown[kPostureBits] |= kPostureUnderConstruction;
    f.buildWork = (f.targetStrength - value) * perPoint;
  }
}

// Moves half the old owner's treasury, scaled by the hex's share of its people, plus a tenth of
// the treasury when withBase is set. For example, treasury 1000, hex weight 50 and population 500
// give 50, or 150 with the base. A treasury that is not positive moves nothing.
void Capture::MoveTreasuryShare(bool withNews, bool withBase) {
  PlayerRecord& old = w_.players[oldOwner_];
  PlayerRecord& gainer = w_.players[newOwner_];
  const float value = old.treasury;
  if (!(value > 0.0f)) return;
  const float h = HexPeopleWeight(w_, cell_);
  // A region without people to share among gives the whole.
  const float part = old.population > 0.0f ? h / old.population : 1.0f;
  float share = part * value * 0.5f;
  if (withBase) share = share + value * 0.1f;
  ChargeTreasury(w_, old, Ledger::kForeignExpense, share);
  CreditTreasury(w_, gainer, Ledger::kForeignIncome, share);
  if (!withNews) return;
  // The message carries the float's bits as an unsigned word.
  const uint32_t bits = std::bit_cast<uint32_t>(share);
  PostPlayerMessage(w_, gainer, newOwner_, kMsgPopulationGained, nullptr,
                    MessageParams{static_cast<uint32_t>(oldOwner_), bits});
  PostPlayerMessage(w_, old, oldOwner_, kMsgPopulationLost, nullptr,
                    MessageParams{bits, static_cast<uint32_t>(newOwner_)});
}

void Capture::TakeFacility(UnitRecord* f, const UnitClassRecord* cls, bool closed, bool guarded) {
  PlayerRecord& old = w_.players[oldOwner_];
  PlayerRecord& gainer = w_.players[newOwner_];
  // The factor is 0.98 when the hex was loyal to the captor, else 0.9. When loyal to the old
  // owner, g is 1 − wsum/2 but at least 0.5; otherwise g is 1 − wsum/10 but at least 0.8. For
  // example, wsum 0.6 with loyalty to the old owner gives g 0.7, so phi_ = 0.7.
  f_ = earlier_ == newOwner_ ? 0.98f : 0.9f;
  const float wsum = old.secondRating + old.militarySpendIndex;
  const float g = earlier_ == oldOwner_ ? std::max(0.5f, 1.0f - wsum / 2.0f) : std::max(0.8f, 1.0f - wsum / 10.0f);
  phi_ = std::min(f_, g);
  // Taken before the stack state changes, so ProductShare runs only for a facility that was active
  // before the capture.
  const bool wasActive = !InReserve(*f);
  // Paired with the state calls at the end of this method.
  SetStackUnitState(w_, cell_, 0, 1);

  const uint32_t flags = cls->flags;
  const uint32_t classNumber = static_cast<uint32_t>(f->classIndex);
  uint8_t& oldByte = uf::Bytes(old)[uf::kHoldOutLevel];
  uint8_t& newByte = uf::Bytes(gainer)[uf::kHoldOutLevel];
  // Raises only while below the limit and lowers only while above, so a step can overshoot. For
  // example, 195 + 20 gives 215 against a limit of 200.
  auto holdOut = [](uint8_t& b, int delta, int limit) {
    if (delta > 0 && b < limit) b = static_cast<uint8_t>(b + delta);
    if (delta < 0 && b > limit) b = static_cast<uint8_t>(b + delta);
  };
  const CapitalPosition capital = CapitalHex(old.simPolicy);
  // A capital at (0, 0) is no capital: the corner hex is not one.
  const bool isCapital = !(capital == CapitalPosition{}) && unitbytes::PackPosition(capital.x, capital.y) == position_;

  if (isCapital) {
    if (!forced_) {
      Event(oldOwner_, 8, 10000, 7);
      Event(oldOwner_, 4, 10000, 6);
      Event(oldOwner_, 12, 10000, 6);
      if (mask_ & 8u) {
        BroadcastPlayerMessage(w_, old, kMsgCapitalFallsNews, kMsgCapitalFallsNews, kMsgCapitalFallsNews,
                               kMsgCapitalFallsNews, nullptr,
                               MessageParams{static_cast<uint32_t>(oldOwner_), position_});
        PostPlayerMessage(w_, old, oldOwner_, kMsgCapitalThreatened, nullptr,
                          MessageParams{static_cast<uint32_t>(newOwner_), position_});
        old.approval *= 0.8f;
        old.secondRating *= 0.9f;
        gainer.approval = CappedAtOne(gainer.approval * 1.1f);
        gainer.secondRating = CappedAtOne(gainer.secondRating * 1.1f);
        holdOut(oldByte, 20, 200);
        holdOut(newByte, -40, 50);
      }
    }
    // The treasury share moves even for a forced capital capture.
    MoveTreasuryShare(true, true);
  } else if (!(flags & kClassExcludedKinds) && (flags & kClassSettlement) && cls->baseKind == 0 &&
             (cls->loadableMask != 0 || (flags & (kClassAirBase | kClassHaven)))) {
    ReleaseHexReserve(w_, cell_, newOwner_);
    f->orders[kDestination] = 0;
    LeadUnitSetStateBit(w_, cell_, 1, 0);
    CountUnitOrder(w_, *f, 1);
    // Option bit 11, or 13 for a haven, or 12 for an air base; haven is checked first.
    if (Loud()) StrengthCut(*f, 11 + ((flags & kClassHaven) ? 2 : (flags & kClassAirBase) ? 1 : 0));
    // A dead facility, or one left below strength 1, switches the lead to mode A.
    if (!IsUnitLive(*f) || f->strength < 1.0f) LeadUnitSetModeA(w_, cell_, 1, 1);
    if (Loud()) {
      f->fuel = f->ammo = f->supply = 0.0f;
      f->unitFlags &= ~kUnitFullySupplied;
      BroadcastPlayerMessage(w_, old, kMsgFacilityCapturedNews, kMsgFacilityCapturedNews, kMsgFacilityCapturedNews,
                             kMsgFacilityCapturedNews, nullptr,
                             MessageParams{static_cast<uint32_t>(newOwner_), static_cast<uint32_t>(oldOwner_),
                                           classNumber, position_});
      // Example: an active live facility with loadableMask 3 gives an event of count 5 over 4000
      // and multiplies old approval by 0.97.
      const int e = IsUnitLive(*f) && !InReserve(*f) ? cls->loadableMask : 0;
      Event(oldOwner_, 13, (e + 1) * 1000, e + 2);
      const float ef = static_cast<float>(e);
      old.approval *= 1.0f - ef / 100.0f;
      old.secondRating *= 0.99f - ef / 100.0f;
      gainer.approval = CappedAtOne(gainer.approval * 1.01f);
      gainer.secondRating = CappedAtOne(gainer.secondRating * 1.02f);
      holdOut(oldByte, 10, 180);
      holdOut(newByte, -20, 50);
    }
  } else if (flags & kClassProduction) {
    float values[kProductCount];
    // Index of the largest positive product value, with the first one kept on ties. It stays -1
    // when none is positive or the class has no product values, and then StrengthCut never uses
    // phi_.
    int best = -1;
    if (cf::ProductValues(*cls, values)) {
      float top = 0.0f;
      for (int k = 0; k < kProductCount; ++k)
        if (values[k] > top) top = values[k], best = k;
    }
    if (Loud()) StrengthCut(*f, best);
    if (IsUnitLive(*f) && (f->orders[kPostureBits] & kPostureUnderConstruction) && (f->orders[kStateFlags] & kStateHeldSlot))
      LeadUnitSetModeA(w_, cell_, 1, 0);
    if (Loud()) {
      PostPlayerMessage(w_, old, oldOwner_, kMsgFacilityLost, nullptr,
                        MessageParams{static_cast<uint32_t>(oldOwner_), classNumber, position_,
                                      static_cast<uint32_t>(newOwner_)});
      // Event time is 3000 per strength point: strength 2 gives 6000 and count 8.
      const int t = IsUnitLive(*f) ? static_cast<int>(f->strength * 3000.0f) : 0;
      if (guarded)
        Event(oldOwner_, 7, t, t / 1000 + 2);
      else if (!closed)
        Event(oldOwner_, 14, t, t / 1000 + 1);
      holdOut(oldByte, 1, 160);
      holdOut(newByte, -2, 50);
    }
    if (wasActive) ProductShare(f, *cls, best);
  } else if (flags & kClassSettlementPopulation) {
    if (Loud()) {
      BroadcastPlayerMessage(w_, old, kMsgPopulationFledNews, kMsgPopulationFledNews, kMsgPopulationFledNews,
                             kMsgPopulationFledNews, nullptr,
                             MessageParams{static_cast<uint32_t>(oldOwner_), classNumber, position_,
                                           static_cast<uint32_t>(newOwner_)});
      // Example: reach 0.3 with loyalty to the old owner and morale 0.5 gives x = 0.4, so the
      // event lasts 3600 with count 4.
      float x = cls->reach;
      if (earlier_ == oldOwner_) {
        const float m = IsUnitLive(*f) ? f->morale : old.efficiency;
        x = std::min(1.0f, 0.2f * m + x);
      }
      const int ms = static_cast<int>(x * 9000.0f);
      Event(oldOwner_, 12, ms, ms / 1000 + 1);
      old.approval *= 0.995f - x / 100.0f;
      old.secondRating *= 0.99f - x / 100.0f;
      if (earlier_ == newOwner_) {
        const float m = IsUnitLive(*f) ? f->morale : gainer.efficiency;
        x = std::min(1.0f, m + x);
      }
      // Gainer approval rises only while below 0.75.
      if (gainer.approval < 0.75f) gainer.approval = CappedAtOne(gainer.approval * (1.0f + x / 100.0f));
      gainer.secondRating = CappedAtOne(gainer.secondRating * (1.01f + x / 100.0f));
      holdOut(oldByte, 1, 200);
      holdOut(newByte, -2, 50);
    }
    MoveTreasuryShare(false, false);
  } else {
    if (Loud()) {
      // Roads keep full strength; for listed classes the scorched option bit can lower the factor
      // to phi_.
      float v = (flags & kClassRoad) ? 1.0f : f_;
      int bit = -1;
      switch (f->classIndex) {
        case 4036:
        case 4048: bit = 11; break;
        case 4037: bit = 15; break;
        case 4038: bit = 14; break;
        case 4039: bit = 18; break;
        case 4046: bit = 16; break;
        case 4047: bit = 17; break;
        case 4127: bit = 19; break;
        default: break;
      }
      if (bit >= 0 && (old.simPolicy.roeFlags & (1u << 4)) && (old.simPolicy.roescorchedtype & (1u << bit))) v = phi_;
      if (v < 1.0f) f->strength = v * f->strength;
    }
    if (!IsUnitLive(*f) || f->strength < 1.0f) LeadUnitSetModeA(w_, cell_, 1, 1);
    if (Loud()) {
      // Adds 500 for each of the two slots in use, giving 0, 500 or 1000. A guarded event needs
      // both slots free.
      int b = 0;
      if (HexUnitStack* s = LoadHexStack(cell_); s && s->extra)
        for (int i = 0; i < 2; ++i)
          if (HexSlotSimFlags(*s->extra, i) & kSlotInUse) b += 500;
      if (guarded && b == 0)
        Event(oldOwner_, 7, 2500, 2);
      else if (!closed)
        Event(oldOwner_, 15, 1000 + b, (1000 + b) / 1000 + 1);
    }
  }

  if (IsUnitLive(*f)) SetStateBit30(w_, *f, 1, 0);
  LeadUnitSetModeC(w_, cell_, 1, 0, 0);
  SetStackUnitState(w_, cell_, 1, 1);
}

// Moves part of the old owner's stock of the best product to the gainer. s averages the spill of
// each of the first eight products: the own hex counts twice, plus six neighbours, over 8, so
// off-map neighbours lower it. Q weighs the class's output and P the part the hex can use. When Q
// × S exceeds P, r becomes P/Q. For example, S 4, Q 2 and P 4 give r 2.
void Capture::ProductShare(UnitRecord* f, const UnitClassRecord& cls, int best) {
  float o[kProductCount];
  if (!cf::ProductValues(cls, o)) return;
  PlayerRecord& old = w_.players[oldOwner_];
  PlayerRecord& gainer = w_.players[newOwner_];
  const TerrainRecord* own = TerrainOf(w_, cell_);
  if (!own) return;
  float s[kProductCount] = {};
  for (int k = 0; k < 8; ++k) {
    float sum = 2.0f * cf::TerrainSpill(*own, k);
    for (int d = 0; d < 6; ++d)
      if (HexCell* n = Neighbour(position_, d))
        if (const TerrainRecord* t = TerrainOf(w_, *n)) sum += cf::TerrainSpill(*t, k);
    s[k] = sum / 8.0f;
  }
  bool noOwnUse = false;
  if (HexUnitStack* st = LoadHexStack(cell_); st && st->extra) noOwnUse = (HexSlotSimFlags(*st->extra, 0) & kSlotNoYield) != 0;
  float m = 1.0f;
  if (f->classIndex >= 4024 && f->classIndex <= 4047) m = w_.techEffects[oldOwner_][f->classIndex - 3988];
  auto worldFloat = [&](size_t at) {
    return at + 4 <= w_.worldEconomy.size() ? le::LoadF32(w_.worldEconomy.data() + at) : 0.0f;
  };
  const float G = worldFloat(kCaptureWorldGoodsScale);
  float Q = 0.0f, P = 0.0f;
  for (int k = 0; k < kProductCount; ++k) {
    const float resource = cf::TerrainResource(*own, k);
    const float a = resource > s[k] ? resource : std::min(s[k], 1.0f);
    const float b = noOwnUse ? 0.0f : resource;
    const float W = worldFloat(kWorldProductBytes * static_cast<size_t>(k) + product::kWorldOutputWeight);
    // Usable share: availability, or 1 for full-availability classes, minus the own-use resource,
    // capped by the tech-scaled output and by 1.
    const float u = std::min(((cls.flags & kClassFullAvailability) ? 1.0f : a) - b, std::min(m * o[k], 1.0f));
    Q += G * o[k] * W * m;
    P += G * u * W;
  }
  const float S = f->strength;
  float r = S;
  if (Q * S > P) r = (P / (Q * S)) * S;
  const float level = index_ < w_.cellBytes.size() ? static_cast<float>(w_.cellBytes[index_]) : 0.0f;
  const float l = earlier_ == oldOwner_ ? (IsUnitLive(*f) ? f->morale : old.efficiency) : 0.0f;
  // Blends the cell level over 125, the old side's morale when the hex was loyal to it, and 1 in
  // thirds, then weighs the result by r and Q.
  float V = ((level / 125.0f + l + 1.0f) / 3.0f) * (r - (1.0f - r) * r * 0.3f) * Q;
  if (best >= 0)
    V = V * uf::ProductReal(old, best, kProductEfficiencyAt) * w_.techEffects[oldOwner_][kTechValueFactors + best];
  const int k = best >= 0 ? best : 0;
  const float R = uf::ProductReal(old, k, kProductOutputAt);
  const float T = uf::ProductReal(old, k, kProductStockAt);
  if (R > 0.0f && V > 0.0f && T > 0.0f) {
    // If V equals R, half of T is taken times 0.9, so 45% of the old stock moves.
    const float moved = V / (V + R) * T * 0.9f;
    uf::SetProductReal(old, k, kProductStockAt, T - moved);
    uf::SetProductReal(gainer, k, kProductStockAt, uf::ProductReal(gainer, k, kProductStockAt) + moved);
  }
}

void Capture::Finish(UnitRecord* f) {
  PlayerRecord& old = w_.players[oldOwner_];
  PlayerRecord& gainer = w_.players[newOwner_];
  HexUnitStack* stack = LoadHexStack(cell_);
  if (HexExtra* e = stack ? stack->extra : nullptr) {
    // Each slot in use loses the removing and held flags and gets building if unfinished. Each one
    // also lowers the pending count, and display flags are copied once pending reaches zero.
    for (int i = 0; i < 2; ++i) {
      uint8_t& sim = HexSlotSimFlags(*e, i);
      if (!(sim & kSlotInUse)) continue;
      sim &= static_cast<uint8_t>(~(kSlotRemoving | kSlotHeld));
      if (HexSlotProgress(*e, i) < 1.0f) sim |= kSlotBuilding;
      uint8_t& pending = HexPendingCount(*e);
      if (pending > 0) --pending;
      if (pending == 0)
        for (int j = 0; j < 2; ++j) HexSlotDisplayFlags(*e, j) = HexSlotSimFlags(*e, j);
    }
  }

  const uint8_t level = index_ < w_.cellBytes.size() ? w_.cellBytes[index_] : 0;
  const float v = static_cast<float>(level);
  // Moves supply up to the cell level and fuel up to four times it: level 5 moves at most 5 supply
  // and 20 fuel.
  const float supply = std::min(v, uf::SupplyStock(old));
  if (supply > 0.0f) {
    uf::SetSupplyStock(old, std::max(0.0f, uf::SupplyStock(old) - supply));
    uf::SetSupplyStock(gainer, uf::SupplyStock(gainer) + supply);
  }
  const float fuel = std::min(4.0f * v, uf::FuelStock(old));
  if (fuel > 0.0f) {
    uf::SetFuelStock(old, std::max(0.0f, uf::FuelStock(old) - fuel));
    uf::SetFuelStock(gainer, uf::FuelStock(gainer) + fuel);
  }

  const float p = HexPeopleWeight(w_, cell_);
  const float total = gainer.population;
  // Without people on either side the average stays as it is.
  if (p + total != 0.0f)
    gainer.gdpPerCapita = ((gainer.gdpPerCapita * total + old.gdpPerCapita * p) / (p + total) + gainer.gdpPerCapita) / 2.0f;
  gainer.population = total + p;
  // Soldiers shrink in proportion to the people lost, all of them when the hex holds at least the
  // whole population. Population never drops below 1.
  const float s = p >= old.population ? 1.0f : p / old.population;
  old.soldiers = std::max(0.0f, old.soldiers - s * old.soldiers);
  old.population = std::max(1.0f, old.population - p);

  // The cell level resets to 1 and the two low bits of the cell word are cleared before the marks
  // are recomputed.
  if (index_ < w_.cellBytes.size()) w_.cellBytes[index_] = 1;
  cell_.word &= ~3u;
  RecomputeHexMarks(w_, cell_);

  ++count_;
  ApplyPlayerGainLoss(old, -1);
  ApplyPlayerGainLoss(gainer, 1);
  StoreCellOwner(cell_, newOwner_);

  // The facility's owner and controller change, and it is filed in the gainer's on-map facility
  // table. orders are copied to ordersShown last so the shown copy matches.
  if (!f) return;
  f->owner = static_cast<uint8_t>(newOwner_);
  NoteUnitOwnerChange(w_);
  f->controller = static_cast<uint8_t>(newOwner_);
  AppendUnitPtr(w_, kUnitTableOnMap, newOwner_, kUnitCategoryFacility, *f);
  if (IsUnitLive(*f)) {
    UnitSetStateBits(w_, *f, 1, kStateDeployDue, 0);
    CountUnitOrder(w_, *f, 1);
    f->orders[kDestination] = 0;
  }
  SetStackUnitState(w_, cell_, 0, 0);
  SetStackUnitState(w_, cell_, 1, 0);
  f->ordersShown = f->orders;
}

}  // namespace

// Returns 1 for the same player, 8 for hostile, 2 for friendly and 4 otherwise. Hostility is
// checked first, so a player in both masks reads 8.
int RelationCode(const World& world, int a, int b) {
  if (a == b) return 1;
  const PlayerRecord& r = world.players[a & 31];
  if (r.simPolicy.hostileMask & CapturePlayerBit(b)) return 8;
  if (r.simPolicy.friendlyMask & CapturePlayerBit(b)) return 2;
  return 4;
}

// Adds the magnitude to the three ints of the loss or gain block, and never lets hexCount fall
// below 0.
void ApplyPlayerGainLoss(PlayerRecord& region, int amount) {
  const size_t stats = amount < 0 ? uf::kHexLossStats : uf::kHexGainStats;
  const int magnitude = amount < 0 ? -amount : amount;
  for (int i = 0; i < 3; ++i) uf::SetInt(region, stats + 4 * i, uf::Int(region, stats + 4 * i) + magnitude);
  region.hexCount = std::max(0, region.hexCount + amount);
}

// Only land units with ground attack 0 or 1, or sea units with attack 6, qualify, unless their
// class never surrenders. A no-capture header needs a take-ground order. A unit short of a quarter
// of per-shot ammo times strength qualifies only on its owner's hex: ammoPerShot 2 and strength 8
// need 4.
bool UnitCanTakeGround(World& world, const UnitRecord& unit) {
  const UnitClassRecord* cls = UnitClassOf(world, unit);
  if (!cls || (cls->flags & kClassNeverSurrenders)) return false;
  const int kind = cls->kind;
  const bool attacks = (kind == 0 && (cls->attackValues[0] || cls->attackValues[1])) ||
                       (kind == 2 && cls->attackValues[6]);
  if (!attacks) return false;
  if ((unit.orders[kOrdersHeader] & kHeaderNoCapture) && !(unit.orders[kOrderFlags] & kOrderTakeGround))
    return false;
  if (unit.ammo < cls->ammoPerShot * unit.strength / 4.0f) {
    HexCell* cell = UnitHexCell(world, unit);
    if (!cell || CellOwner(cell->word) != unit.owner) return false;
  }
  return true;
}

// Rejects owners outside the player range and cells that do not lie in world.cells, returning 0
// hexes taken.
int CaptureHex(World& world, HexCell& cell, int newOwner, int allowNeighbours, uint32_t relationMask,
               int category, int forced) {
  if (newOwner < 0 || newOwner >= kMaxPlayers) return 0;
  if (world.cells.empty() || &cell < world.cells.data() || &cell >= world.cells.data() + world.cells.size()) return 0;
  Capture capture(world, cell, newOwner, allowNeighbours, relationMask, category, forced);
  return capture.Run();
}
