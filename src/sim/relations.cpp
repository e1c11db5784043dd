/*
 * Keeps the treaty masks between regions in a record's two policy copies (0 display, 1 simulation)
 * and carries out what each change brings: relation scores, reputation, news and messages.
 * SetTreaty binds a record to its index and hands one type, partner and state to Treaties::Set.
 * Set flips the bit, mirrors simulation-copy results into the display copy under the command-log
 * lock, applies the type's consequences, caps defcon and repeats for the rule table's follower
 * types. ApplyReputationChange and AdjustRelationScores move the figures the treaty changes touch,
 * and ResolveRelations reacts to a strike, possibly posting a declaration of war. ComputeElection
 * and FormatElectionResults work out and print party shares.
 */
#include "sim/relations.h"

#include <algorithm>
#include <optional>

#include "platform/fpenv.h"
#include "records/command_ids.h"
#include "sim/command_log.h"
#include "net/command_network.h"
#include "sim/command_post.h"
#include "sim/game_command.h"
#include "sim/message_ids.h"
#include "sim/player_messages.h"
#include "sim/policy_block_fields.h"
#include "world/relation_fields.h"
#include "records/player_record.h"
#include "world/region_figures.h"
#include "world/text/rule_tables.h"
#include "world/world.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// One bit per player index, so callers keep p below kMaxPlayers.
uint32_t RelationPlayerBit(int p) { return 1u << static_cast<unsigned>(p); }


// The record's index in the world, or -1 when it is none of its regions.
int IndexIn(const World& world, const PlayerRecord& record) {
  // A record outside the players array, such as a snapshot copy, gets -1, and every step that
  // needs another region is then skipped.
  if (&record < world.players || &record >= world.players + kMaxPlayers) return -1;
  return static_cast<int>(&record - world.players);
}

// Copy 0 is the display settings; any other value means the simulation ones.
PlayerPolicyBlock& RelationPolicyBlock(PlayerRecord& r, int copy) { return copy == 0 ? r.displayPolicy : r.simPolicy; }

// With no hostile partner left, defcon is held at 3 or below; a simulation-pass change also
// overwrites the display defcon so the two agree.
void CapDefcon(PlayerRecord& p, int copy) {
  PlayerPolicyBlock& b = RelationPolicyBlock(p, copy);
  if (b.hostileMask == 0) b.defcon = std::min(b.defcon, 3);
  if (copy == 1) p.displayPolicy.defcon = p.simPolicy.defcon;
}

void Broadcast(World& world, const PlayerRecord& subject, uint32_t type) {
  BroadcastPlayerMessage(world, subject, type, type, type, type, nullptr, MessageParams{});
}

// When the record is not in the world, world is null, Partner returns null and only the record's
// own masks change.
struct Treaties {
  World* world;  // null: only the record's own settings change
  PlayerRecord& p;
  int self;

  PlayerRecord* Partner(int q) { return world ? &world->players[q] : nullptr; }

  void Set(int copy, int t, bool on, int q, bool cascade, bool effects);
  void EndOfWar(int q, int copy);
  // Example for an alliance made: scoreOn -0.2 lowers the partner's belligerence toward self by
  // 0.2 (floored at 0), raising its civil attitude by 0.067 and diplomatic relation by 0.1; then
  // repOn 0.05 goes through the w1 weight alone.
  void Effects(int q, float scoreOn, float scoreOff, float repOn, float repOff, float w1, bool on) {
    PlayerRecord* partner = Partner(q);
    if (!partner || self < 0) return;
    AdjustRelationScores(self, *partner, on ? scoreOn : scoreOff);
    ApplyReputationChange(*world, p, on ? repOn : repOff, w1, 0, 0, 0, 0);
  }
};

// Clears the hostile bit, then turns off types 1, 30 and 12 with their followers; the news goes
// out only while the partner's simulation copy is still hostile toward self.
void Treaties::EndOfWar(int q, int copy) {
  PlayerPolicyBlock& b = RelationPolicyBlock(p, copy);
  b.hostileMask &= ~RelationPlayerBit(q);
  CapDefcon(p, copy);
  for (int t : {1, 30, 12}) Set(copy, t, false, q, true, true);
  if (copy == 1 && world && self >= 0 && (Partner(q)->simPolicy.hostileMask & RelationPlayerBit(self)))
    Broadcast(*world, p, kMsgWarEndedNews);
}

void Treaties::Set(int copy, int t, bool on, int q, bool cascade, bool effects) {
  // An unknown type or partner, or the record itself as partner, changes nothing.
  if (t < 0 || t >= kTreatyMaskTypes || q < 0 || q >= kMaxPlayers || q == self) return;
  copy = copy == 0 ? 0 : 1;
  PlayerPolicyBlock& b = RelationPolicyBlock(p, copy);
  const uint32_t mask = TreatyMask(b, t);
  // A bit already as asked returns here, which ends cascades and makes repeated requests harmless.
  if (((mask & RelationPlayerBit(q)) != 0) == on) return;
  // The display copy belongs to the posting threads, which write it under the
  // command-log lock; the simulation pass mirrors its results there.
  std::optional<WorldLockGuard> hold;
  // The lock is taken only when a simulation-pass change is about to be mirrored into the display
  // copy.
  if (copy == 1 && world) hold.emplace(*world, kLockCommandLog);
  SetTreatyMask(b, t, on ? (mask | RelationPlayerBit(q)) : (mask & ~RelationPlayerBit(q)));
  if (copy == 1) SetTreatyMask(p.displayPolicy, t, TreatyMask(b, t));
  // Scores and reputation move only in the simulation pass, and only when the caller asks.
  const bool withEffects = copy == 1 && effects;
  switch (t) {
    case 1:
      if (on) {
        // The alliance notice: the treaty itself is already made above.
        if (copy == 1 && world && self >= 0 && !(Partner(q)->simPolicy.friendlyMask & RelationPlayerBit(self)))
          Broadcast(*world, p, kMsgNewAllianceNews);
        b.friendlyMask |= RelationPlayerBit(q);
        b.hostileMask &= ~RelationPlayerBit(q);
      } else {
        b.friendlyMask &= ~RelationPlayerBit(q);
      }
      if (withEffects) Effects(q, -0.2f, 0.4f, 0.05f, -0.3f, 1.0f, on);
      if (copy == 1) {
        p.displayPolicy.friendlyMask = b.friendlyMask;
        p.displayPolicy.hostileMask = b.hostileMask;
      }
      break;
    // A ceasefire with a non-friend ends the war; lifting it makes that partner hostile again
    // unless the two are friends.
    case 3:
      if (on) {
        b.ceasefireMask |= RelationPlayerBit(q);
        if (!(b.friendlyMask & RelationPlayerBit(q))) {
          EndOfWar(q, copy);
          b.hostileMask &= ~RelationPlayerBit(q);
        }
      } else {
        b.ceasefireMask &= ~RelationPlayerBit(q);
        if (!(b.friendlyMask & RelationPlayerBit(q))) b.hostileMask |= RelationPlayerBit(q);
      }
      if (withEffects) Effects(q, -0.2f, 0.6f, 0.05f, -0.3f, 1.0f, on);
      if (copy == 1) p.displayPolicy.ceasefireMask = b.ceasefireMask;
      break;
    // Only making this type ends a war; ending it leaves hostility as it is.
    case 4:
      if (on && !(b.friendlyMask & RelationPlayerBit(q))) {
        EndOfWar(q, copy);
        b.hostileMask &= ~RelationPlayerBit(q);
      }
      if (withEffects) Effects(q, -0.2f, 0.6f, 0.05f, -0.3f, 1.0f, on);
      if (copy == 1) p.displayPolicy.hostileMask = b.hostileMask;
      break;
    // In the simulation pass these types also set or clear self's bit in the partner's reciprocal
    // word, so the partner's copy shows the arrangement.
    case 13:
    case 14:
    case 15:
    case 30:
      if (copy == 1 && world && self >= 0) {
        if (effects) {
          PlayerRecord& partner = *Partner(q);
          AdjustRelationScores(self, partner, on ? -0.01f : 0.05f);
          ApplyReputationChange(*world, p, on ? 0.05f : -0.3f, 0.1f, 0, 0, 0, 0);
        }
        PlayerPolicyBlock& theirs = Partner(q)->simPolicy;
        const int word = ReciprocalWord(t);
        const uint32_t r = ReciprocalMask(theirs, word);
        SetReciprocalMask(theirs, word, on ? (r | RelationPlayerBit(self)) : (r & ~RelationPlayerBit(self)));
      }
      break;
    case 18:
    case 21:
    case 24:
      // The message names the partner and the treaty.
      if (copy == 1 && world && self >= 0)
        PostPlayerMessage(*world, p, self,
                          t == 18   ? kMsgTreaty18Changed
                          : t == 21 ? kMsgTreaty21Changed
                                    : kMsgTreaty24Changed,
                          nullptr, MessageParams{static_cast<uint32_t>(q), static_cast<uint32_t>(t)});
      break;
    default: break;
  }
  // Run after every change, since any branch above may have cleared the last hostile bit.
  CapDefcon(p, copy);
  // Followers are every type whose table kind equals t, each set to the same state; the recursion
  // ends because each one stops at the check above once it is set.
  if (!cascade || t == 0) return;
  // Kind 0 is no class; a type is never its own follower. Each follower is
  // set once: a type already as asked stops at the check above.
  const TreatyTypeTable& table = g_ruleTables.rTreatyTypes;
  if (!table) return;
  for (int u = 1; u < kTreatyTypeCount; ++u)
    if (u != t && table[u].kind == t) Set(copy, u, on, q, true, true);
}

}  // namespace

// A record outside the world gets a world-less Treaties, so only its own masks change.
void SetTreaty(World& world, PlayerRecord& record, int copy, int type, bool on, int partner, bool cascade,
               bool withEffects) {
  const int self = IndexIn(world, record);
  Treaties treaties{self >= 0 ? &world : nullptr, record, self};
  treaties.Set(copy, type, on, partner, cascade, withEffects);
}

void SetTreaty(PlayerRecord& record, int copy, int type, bool on, int partner, bool cascade, bool withEffects) {
  SetTreaty(g_world, record, copy, type, on, partner, cascade, withEffects);
}

void ApplyReputationChange(World& world, PlayerRecord& p, float a, float w1, float w2, float w3, float w4,
                           float w5) {
  // Each weight is clamped to [0, 1] and scaled by a, so every branch moves at most one full step.
  a = std::clamp(a, -1.0f, 1.0f);
  const int self = IndexIn(world, p);
  float relationTotal = RecordFloat(p, kRecordRelationEventTotal);
  float scoreTotal = RecordFloat(p, kRecordScoreEventTotal);
  // Visits players 1 to the highest in play, skipping self and those not taking part; nothing runs
  // for a record outside the world.
  auto others = [&](auto&& change) {
    if (self < 0) return;
    const int highest = std::min(world.gameState.highestPlayer, kMaxPlayers - 1);
    for (int q = 1; q <= highest; ++q)
      if (q != self && TakesPart(world.players[q])) change(world.players[q]);
  };
  // Example: a 0.05, w1 1 gives d 0.05: integrity x becomes clamp(1.05x + 0.005), the credit
  // rating grows by 0.25%, and the relation and score totals rise by 5 and 2.5.
  if (w1 != 0.0f) {
    const float d = a * Clamp01(w1);
    StoreRegionFloat(p, kRegionWmIntegrity, Clamp01((1.0f + d) * LoadRegionFloat(p, kRegionWmIntegrity) + d / 10.0f));
    StoreRegionFloat(p, kRegionSubsidyRating,
                     Clamp01((1.0f + d / 3.0f) * LoadRegionFloat(p, kRegionSubsidyRating) + d / 20.0f));
    p.creditRating = std::max(0.0f, (1.0f + d / 20.0f) * p.creditRating);
    relationTotal += 100.0f * d;
    scoreTotal += 50.0f * d;
  }
  if (w2 != 0.0f) {
    const float e = a * Clamp01(w2);
    StoreRegionFloat(p, kRegionExternalIntegrity,
                     Clamp01((1.0f + e) * LoadRegionFloat(p, kRegionExternalIntegrity) + e / 10.0f));
    others([&](PlayerRecord& q) {
      q.diplomaticRelation[self] += e;
      q.civilAttitude[self] += e / 2.0f + a * w3 / 4.0f;
      q.belligerence[self] = std::max(0.0f, q.belligerence[self] - e / 50.0f);
    });
    relationTotal += 100.0f * e;
    scoreTotal += 40.0f * e;
  }
  if (w5 != 0.0f) {
    const float f = a * Clamp01(w5);
    others([&](PlayerRecord& q) { q.belligerence[self] = std::max(0.0f, q.belligerence[self] - f); });
  }
  if (w3 != 0.0f) {
    const float g = a * Clamp01(w3);
    // Approval is kept within [0.01, 1], so a large negative change never drives it to zero.
    p.approval = std::clamp((1.0f + g) * p.approval, 0.01f, 1.0f);
    SetRecordFloat(p, kRecordCivilEventTotal, RecordFloat(p, kRecordCivilEventTotal) + g);
    scoreTotal += 50.0f * g;
  }
  if (w4 != 0.0f) {
    const float h = a * Clamp01(w4);
    p.secondRating = std::clamp((1.0f + h) * p.secondRating, 0.01f, 1.0f);
    SetRecordFloat(p, kRecordMilitaryEventTotal, RecordFloat(p, kRecordMilitaryEventTotal) + h);
    scoreTotal += 20.0f * h;
  }
  SetRecordFloat(p, kRecordRelationEventTotal, relationTotal);
  SetRecordFloat(p, kRecordScoreEventTotal, scoreTotal);
}

// r's view of player q: belligerence rises by x (never below 0), civil attitude falls by x/3 and
// diplomatic relation by x/2; an index out of range is ignored.
void AdjustRelationScores(int q, PlayerRecord& r, float x) {
  if (q < 0 || q >= kMaxPlayers) return;
  r.belligerence[q] += x;
  if (r.belligerence[q] < 0.0f) r.belligerence[q] = 0.0f;
  r.civilAttitude[q] -= x / 3.0f;
  r.diplomaticRelation[q] -= x / 2.0f;
}

int ResolveRelations(World& world, PlayerRecord& r, int o, int kind) {
  const int self = IndexIn(world, r);
  if (self < 0 || o < 0 || o >= kMaxPlayers) return 0;
  PlayerRecord& striker = world.players[o];
  // An unprovoked strike, one from a region not already hostile to r, costs the striker reputation
  // and raises r's belligerence toward it by 0.4.
  if (!(striker.simPolicy.hostileMask & RelationPlayerBit(self))) {
    ApplyReputationChange(world, r, 0.05f, 1, 1, 0, 0, 1);
    AdjustRelationScores(o, r, 0.4f);
    ApplyReputationChange(world, striker, -0.1f, 1, 1, 0, 0, 0.1f);
  }
  if (kind == 2) SetRecordWord(r, kRecordAttackedByMaskA, RecordWord(r, kRecordAttackedByMaskA) | RelationPlayerBit(o));
  if (kind == 3) SetRecordWord(r, kRecordAttackedByMaskB, RecordWord(r, kRecordAttackedByMaskB) | RelationPlayerBit(o));
  const uint32_t both = r.simPolicy.hostileMask | r.simPolicy.friendlyMask;
  // Returns 0 unless the striker is someone else, neither hostile nor friendly already, and r's
  // diplomatic relation toward it is below zero.
  if (o == self || (both & RelationPlayerBit(o)) || !(r.diplomaticRelation[o] < 0.0f)) return 0;
  const bool local = self == world.gameState.localPlayer;
  // Another machine's region is answered here only when it takes part, the game is local or hosted
  // here, and it is run by the computer.
  if (!local) {
    if (!TakesPart(r)) return 0;
    if (IsNetworkGame(g_commandNet) && g_commandNet.role != kNetGameHost) return 0;
    if (r.kind == kKindHuman) return 0;  // a person's region on another machine answers itself
  }
  // Posts the declaration only if the display copy is not hostile yet; 1 is returned even when
  // nothing is posted.
  if (!(r.displayPolicy.hostileMask & RelationPlayerBit(o))) {
    if (CommandLog* log = CommandLogOf(world)) {
      GameCommand c = MakeGameCommand(world.gameState, kCmdDeclareWar, self);
      c.arg28 = static_cast<uint32_t>(o);
      PostCommand(*log, std::move(c), true);
    }
  }
  return 1;
}

int ComputeElection(PlayerRecord& p, float cabinetLeaningSum) {
  const int r = p.rulingParty < 4 ? p.rulingParty : 0;
  float* share = p.partyShare;
  const float civ = p.approval;
  // Example: approval 0.5, ruling party 1, other terms zero: shares 0.25, 0.5, 0.25, 0.083 sum to
  // 1.083 and normalize to 0.23, 0.46, 0.23, 0.08, so party 1 wins.
  for (int i = 0; i < 4; ++i) share[i] = (1.0f - civ) / 2.0f;
  if (r != 3) share[3] = (1.0f - civ) / 6.0f;
  share[r] = civ;
  const float s = cabinetLeaningSum / 10000.0f;
  // A positive leaning sum moves s from party 2 to the ruling party; a negative one moves |s| from
  // party 0 to it.
  if (s >= 0.0f) {
    share[2] -= s;
    share[r] += s;
  } else {
    share[0] += s;
    share[r] -= s;
  }
  // A second rating below 0.65 moves share from the ruling party to party 0; unemployment below
  // 0.1 moves share from party 2 to the ruling party.
  const float d = (0.65f - p.secondRating) / 10.0f;
  share[0] += d;
  share[r] -= d;
  const float e = (0.1f - p.unemployment) / 2.0f;
  share[2] -= e;
  share[r] += e;
  float sum = 0.0f;
  for (int i = 0; i < 4; ++i) {
    // The 0.02 floor keeps every party in the race and the sum positive before the division.
    share[i] = std::max(share[i], 0.02f);
    sum += share[i];
  }
  int winner = 0;
  for (int i = 0; i < 4; ++i) {
    share[i] /= sum;
    // Strict comparison keeps the lowest index on a tie.
    if (share[i] > share[winner]) winner = i;
  }
  return winner;
}

std::string FormatElectionResults(const PlayerRecord& p, const char* const (&names)[4]) {
  constexpr size_t kLimit = 1024;
  // An out-of-range ruling party is read as party 0, as in ComputeElection, and a null name prints
  // as empty.
  const int ruling = p.rulingParty < 4 ? p.rulingParty : 0;
  auto name = [&](int i) { return names[i] ? names[i] : ""; };
  std::string text;
  char line[256];
  // Shares are shown rounded to the nearest tenth, as players read them:
  // FormatText prints in round-to-nearest, and a share times 100 is exact in
  // double, so nothing here depends on the rounding mode of the caller.
  const auto percent = [&](int i) { return static_cast<double>(p.partyShare[i]) * 100.0; };
  plat::FormatText(line, sizeof line, "%3.1f%% - %s %s\n", percent(ruling), name(ruling), "  (Ruling Party)");
  text += line;
  for (int i = 0; i < 4; ++i) {
    if (i == ruling) continue;
    plat::FormatText(line, sizeof line, "%3.1f%% - %s\n", percent(i), name(i));
    text += line;
  }
  text += "\n";
  // The text is cut at 1024 bytes, even mid-line.
  if (text.size() > kLimit) text.resize(kLimit);
  return text;
}

